// Totals of the invoice window: every line walked from its texts, the
// coefficient amounts summed unrounded, the VAT modes without VAT, the
// rounding gap put into the VAT, and the rows a printed invoice reads from
// the temporary tables.
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/facturaServ.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One invoice line as the entry writes it.
struct Linie
{
    // Amounts are texts as the user types them, with a comma for decimals and a dot for thousands:
    // "1.000" is one thousand. An empty text is allowed and has its own cases.
    QString cantitate;
    QString pret;
    QString cotaTva;
    QString faraTva;            // "1": price without VAT
    QString coeficient = {};    // "%Coef."
    QString tvaCoeficient = {}; // "TVA coeficient"
    QString descriere = {};     // "Descriere coeficient"
    QString acciza = {};
};

// Gives the tests a window on a test database. Lines go in through adauga, the VAT mode through
// alegeModTva, and totaluri returns what the window computes from them.
class TotaluriFactura : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        TprincipalFM *p = principalFM();
        p->numeUtilizator = QStringLiteral("ana");
        p->esteConectat = true;
        // The texts in the cases and in the expected results depend on these separators; with
        // others, "1.234,5" would not be read as 1234.5.
        p->separatorMii = QLatin1Char('.');
        p->separatorZecimal = QLatin1Char(',');
        p->optiune163 = 0;
        platform::formatSettings() = utilityFM()->setariFormat;
        f = facturaServFM();
        f->ListView2->clear();
    }
    // Runs before the members are destroyed, so the windows go away while the company database
    // they use still exists. The pointer f must not be used after this.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Appends to the lines already in the window, so a test that runs several cases clears the
    // list before each call.
    void adauga(const std::vector<Linie> &linii)
    {
        for (const Linie &l : linii) {
            const int i = f->adaugaLinieGoala(QStringLiteral("Produs"));
            f->seteazaTextLinie(i, f->colCantitate, l.cantitate);
            f->seteazaTextLinie(i, f->colPretNomenclator, l.pret);
            f->seteazaTextLinie(i, f->colCotaTva, l.cotaTva);
            f->seteazaTextLinie(i, f->colFaraTva, l.faraTva);
            f->seteazaTextLinie(i, f->colProcentCoef, l.coeficient);
            f->seteazaTextLinie(i, f->colTvaCoeficient, l.tvaCoeficient);
            f->seteazaTextLinie(i, f->colDescriereCoef, l.descriere);
            f->seteazaTextLinie(i, f->colAcciza, l.acciza);
        }
    }

    // The query is opened first so that the key can be found among its rows. The assertion stops
    // only this helper, not the test that called it.
    void alegeModTva(int id)
    {
        f->modTaxTVaQ->open();
        ASSERT_TRUE(f->modTaxTVaDBLCB->setKeyValue(QString::number(id)));
    }

    // Mode 1 computes the amounts and nothing more; mode 2 also fills the temporary tables for
    // printing. The result is base, VAT, total, in the order of CazTotaluri::asteptat.
    QStringList totaluri(int mod = 1)
    {
        QString b, v, t;
        f->calculeazaTotaluriFactura(b, v, t, mod);
        return {b, v, t};
    }

    testsupport::CompanyDatabase company;
    TfacturaServFM *f = nullptr;
};

struct CazTotaluri
{
    const char *nume;
    std::vector<Linie> linii;
    // Key of the VAT mode. Modes 0 and 2 compute VAT; modes 1 and 4 give none, and a price that
    // includes VAT is still reduced to its base: 119 becomes 100,00.
    int modTva;
    QStringList asteptat; // base, VAT, total
};

// VAT is rounded line by line: seven lines of 0,07 at 19 % give 7 x 0,01 = 0,07, while 19 % of the
// 0,49 base would give 0,09. The total is then base plus VAT, 0,56.
TEST_F(TotaluriFactura, TotalsOfEveryKindOfLineAndVatMode)
{
    // Coefficients are summed before rounding: -0,333 - 0,333 - 0,334 is exactly -1, so the base
    // is 9,00, where rounding each to cents would give 9,01. In the case of 0,05 %, the half cent
    // on 10 goes up to 0,01. In the currency case 12.345,60 + 2.752,29 makes 15.097,89.
    const std::vector<CazTotaluri> cazuri = {
        {"no lines", {}, 0, {"0,00", "0,00", "0,00"}},
        {"price with VAT", {{"2", "10,05", "19", "0"}}, 0, {"16,89", "3,21", "20,10"}},
        {"third decimal 5 goes up", {{"1", "1,235", "19", "1"}}, 0, {"1,24", "0,23", "1,47"}},
        {"reversal goes away from zero", {{"-1", "1,235", "19", "1"}}, 0, {"-1,24", "-0,23", "-1,47"}},
        {"empty quantity or price adds nothing", {{"", "10", "19", "1"}, {"3", "", "19", "1"}}, 0,
         {"0,00", "0,00", "0,00"}},
        {"several rates, with and without VAT",
         {{"2", "50", "19", "1"}, {"1", "119", "19", "0"}, {"3", "10", "9", "1"}, {"1", "10,90", "5", "0"}}, 0,
         {"240,38", "41,22", "281,60"}},
        {"coefficients summed unrounded, rounded once",
         {{"1", "3,33", "19", "1", "-10", "19", "Discount"},
          {"1", "3,33", "19", "1", "-10", "19", "Discount"},
          {"1", "3,34", "19", "1", "-10", "19", "Discount"}},
         0, {"9,00", "1,70", "10,70"}},
        {"coefficient without VAT moves the base only",
         {{"2", "50", "19", "1", "-10", "0", "Discount"}}, 0, {"90,00", "19,00", "109,00"}},
        {"markup coefficient raises the totals", {{"1", "200", "9", "1", "5", "9", "Transport"}}, 0,
         {"210,00", "18,90", "228,90"}},
        {"coefficient amounts read back at cents", {{"1", "10", "19", "1", "0,05", "19", "Rotunjire"}}, 0,
         {"10,01", "1,90", "11,91"}},
        {"many small lines: the total is base plus VAT to the cent",
         std::vector<Linie>(7, Linie{"1", "0,07", "19", "1"}), 0, {"0,49", "0,07", "0,56"}},
        {"mode 1: no VAT, also on coefficients", {{"2", "50", "19", "1", "-10", "19", "Discount"}}, 1,
         {"90,00", "0,00", "90,00"}},
        {"mode 4: no VAT", {{"1", "119", "19", "0"}}, 4, {"100,00", "0,00", "100,00"}},
        {"mode 2: VAT as usual", {{"1", "119", "19", "0"}}, 2, {"100,00", "19,00", "119,00"}},
        {"foreign-currency invoice with thousands", {{"1.000", "12,3456", "19", "1"}, {"2", "1.500", "9", "0"}}, 0,
         {"15.097,89", "2.593,37", "17.691,26"}},
    };
    for (const CazTotaluri &caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        f->ListView2->clear();
        adauga(caz.linii);
        alegeModTva(caz.modTva);
        EXPECT_EQ(totaluri(), caz.asteptat);
        // Nothing accumulates between two computations.
        EXPECT_EQ(totaluri(), caz.asteptat);
    }
}

TEST_F(TotaluriFactura, TextThatIsNotANumberStopsAndKeepsTheShownTotal)
{
    adauga({{"2", "10", "19", "1"}});
    f->afiseazaTotaluri();
    ASSERT_EQ(f->totalFactEB->text(), QStringLiteral("23,80"));
    // The error must surface before any field is written: the total stays at the 23,80 of the
    // valid line (20 + 3,80) instead of showing a partly computed amount.
    f->seteazaTextLinie(0, f->colCantitate, QStringLiteral("doi"));
    EXPECT_THROW(f->afiseazaTotaluri(), std::invalid_argument);
    EXPECT_EQ(f->totalFactEB->text(), QStringLiteral("23,80"));
}

TEST_F(TotaluriFactura, ShownTotalFillsThePaymentAmounts)
{
    // With no lines the first amount received follows the total as "0,00", while the other two are
    // reset to a plain "0".
    f->afiseazaTotaluri();
    EXPECT_EQ(f->totalFactEB->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->sumaIncasataEB2->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->sumaIncasataEB3->text(), QStringLiteral("0"));
    EXPECT_EQ(f->sumaIncasataEB4->text(), QStringLiteral("0"));

    // Cash with a receipt (code 2): the receipt value follows the total too.
    f->DBLookupComboBox1->addItem(QStringLiteral("Numerar"), QStringLiteral("2"));
    f->DBLookupComboBox1->setCurrentIndex(0);
    // 1.234,50 with VAT of 234,555, rounded to 234,56, makes 1.469,06. That text must appear alike
    // in the four fields checked below.
    adauga({{"1", "1.234,5", "19", "1"}});
    f->afiseazaTotaluri();
    for (QLineEdit *e : {f->totalFactEB, f->valoarePlataEB, f->valChiEB, f->sumaIncasataEB2})
        EXPECT_EQ(e->text(), QStringLiteral("1.469,06")) << e->objectName().toStdString();
    EXPECT_EQ(f->pozTotalLL->text(), QStringLiteral("Pozitii in document 1 "));
}

// No excise text on any line gives an empty result, while a typed 0 gives "0,00". In the last case
// 2 x 1,5 + 1.000 x 0,125 = 128,00, and the line without excise adds nothing.
TEST_F(TotaluriFactura, ExciseTotal)
{
    struct Caz
    {
        const char *nume;
        std::vector<Linie> linii;
        QString asteptat;
    };
    const std::vector<Caz> cazuri = {
        {"no excise text", {{"2", "10", "19", "1"}}, QString()},
        {"a zero excise counts", {{"2", "10", "19", "1", {}, {}, {}, "0"}}, QStringLiteral("0,00")},
        {"quantity times excise, summed",
         {{"2", "10", "19", "1", {}, {}, {}, "1,5"}, {"1.000", "1", "19", "1", {}, {}, {}, "0,125"},
          {"4", "1", "19", "1"}},
         QStringLiteral("128,00")},
    };
    for (const Caz &caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        f->ListView2->clear();
        adauga(caz.linii);
        // Starts from a marker text, so an empty result proves that the call cleared the variable
        // and did not just leave it alone.
        QString acciza = QStringLiteral("neatins");
        f->calculeazaTotalAcciza(acciza);
        EXPECT_EQ(acciza, caz.asteptat);
    }
}

TEST_F(TotaluriFactura, VatModeChangeTicksTheHiddenBoxAndAddsTheLegalReference)
{
    adauga({{"1", "100", "19", "1"}});
    testsupport::ScriptedDialogs dialoguri;
    alegeModTva(2);
    // Called twice to show that in mode 2 each closing of the list adds the legal reference again,
    // even when the mode has not changed; the memo then holds it on two lines.
    f->modTaxTVaDBLCBCloseUp();
    f->modTaxTVaDBLCBCloseUp();
    const QString referinta = QStringLiteral("Taxare TVA conform ART. ... paragraf ... aliniat ... din COD FISCAL.");
    EXPECT_EQ(f->Memo1->toPlainText(), referinta + QLatin1Char('\n') + referinta);
    EXPECT_TRUE(f->tvaDiferitCB->isChecked());
    EXPECT_EQ(f->totalFactEB->text(), QStringLiteral("119,00"));
    EXPECT_EQ(f->modTaxTVaDBLCB->toolTip(), QStringLiteral("Tip TVA : Scutit cu drept de deducere"));

    // Mode 1 unticks the hidden box and takes the VAT out of the shown total, which drops from
    // 119,00 to 100,00.
    alegeModTva(1);
    f->modTaxTVaDBLCBCloseUp();
    EXPECT_FALSE(f->tvaDiferitCB->isChecked());
    EXPECT_EQ(f->totalFactEB->text(), QStringLiteral("100,00"));

    // Mode 0 ticks the box again and restores the VAT but adds no reference, so the memo keeps the
    // two lines from mode 2.
    alegeModTva(0);
    f->modTaxTVaDBLCBCloseUp();
    EXPECT_TRUE(f->tvaDiferitCB->isChecked());
    EXPECT_EQ(f->totalFactEB->text(), QStringLiteral("119,00"));
    EXPECT_EQ(f->Memo1->toPlainText(), referinta + QLatin1Char('\n') + referinta);
}

// ------------------------------------------------ mode 2: the printed rows

class TotaluriRaport : public TotaluriFactura
{
protected:
    void SetUp() override
    {
        // Must come first, because the base class sets f, on which the callbacks are placed.
        TotaluriFactura::SetUp();
        // The callbacks stand in for the report writers and copy the rows while the temporary
        // tables still exist; after the computation the tables are gone. Rows are appended, so a
        // second computation adds to the first.
        f->scrieCoeficientiInRaport = [this] { coeficienti += citeste(QStringLiteral("coeftemp")); };
        f->scrieTotaluriPartialeInRaport = [this] { partiale += citeste(QStringLiteral("totaluripartialetvatemp")); };
    }

    // The rows as the report writers find them: description, position, v1, v2, rate, percent.
    QStringList citeste(const QString &tabela)
    {
        // Uses the connection of the window, because a PostgreSQL temporary table is visible only
        // in the session that created it.
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT rtrim(descrcoef) || '|' || pozfact || '|' || v1 || '|' || v2 || '|' || "
                                "cotatva || '|' || coeficient AS rand FROM ")
                 + tabela + QStringLiteral(" ORDER BY pozfact"));
        q.open();
        QStringList randuri;
        for (q.first(); !q.eof(); q.next())
            randuri << q.field(QStringLiteral("rand")).asString();
        return randuri;
    }

    bool existaTabela(const QString &tabela)
    {
        platform::Query q(principalFM()->facturareDB);
        // to_regclass gives NULL for a missing table instead of an error, and the pg_temp prefix
        // keeps an ordinary table of the same name from counting.
        q.setSql(QStringLiteral("SELECT to_regclass(:ptabela) IS NOT NULL AS exista"));
        q.setParam(QStringLiteral("ptabela"), QString(QStringLiteral("pg_temp.") + tabela));
        q.open();
        return q.field(QStringLiteral("exista")).asBoolean();
    }

    QStringList coeficienti;
    QStringList partiale;
};

TEST_F(TotaluriRaport, PrintModeWritesCoefficientAndPerRateRowsThenDropsTheTables)
{
    adauga({{"2", "50", "19", "1", "-10", "19", "Discount fidelitate"},
            {"1", "119", "19", "0"},
            {"1", "10,90", "9", "0", "-10", "0", "Discount fara TVA"},
            {"3", "1", "", "1"}});
    const QStringList asteptat = totaluri(1);
    EXPECT_TRUE(coeficienti.isEmpty()) << "mode 1 touches no table";
    EXPECT_TRUE(partiale.isEmpty());

    EXPECT_EQ(totaluri(2), asteptat);
    // Rows exist only for lines with a coefficient, and they keep the line's position on the
    // invoice: 1 and 3, not 1 and 2.
    EXPECT_EQ(coeficienti, (QStringList{"Discount fidelitate|1|-10.000|-1.900|19.00|-10.00",
                                        "Discount fara TVA|3|-1.000|0.000|0.00|-10.00"}));
    // The per-rate rows carry the amounts of the totals: a coefficient that
    // bears no VAT adds none there either (they used to give it VAT at the
    // line's rate, so that the printed rows contradicted the invoice's VAT).
    EXPECT_EQ(partiale, (QStringList{"Cota TVA 19 %|1|90.000|17.100|19.00|0.00",
                                     "Cota TVA 19 %|2|100.000|19.000|19.00|0.00",
                                     "Cota TVA 9 %|3|9.000|0.900|9.00|0.00",
                                     "Cota TVA  %|4|3.000|0.000|0.00|0.00"}));
    EXPECT_FALSE(existaTabela(QStringLiteral("coeftemp")));
    EXPECT_FALSE(existaTabela(QStringLiteral("totaluripartialetvatemp")));

    // Option 163 leaves the per-rate rows out; the coefficient rows stay.
    coeficienti.clear();
    // Both lists are emptied because the callbacks append; otherwise the rows of the earlier run
    // would be counted again.
    partiale.clear();
    principalFM()->optiune163 = 1;
    EXPECT_EQ(totaluri(2), asteptat);
    EXPECT_EQ(coeficienti.size(), 2);
    EXPECT_TRUE(partiale.isEmpty());
    EXPECT_FALSE(existaTabela(QStringLiteral("totaluripartialetvatemp")));
}

TEST_F(TotaluriRaport, CoefficientRowThatCannotBeWrittenLeavesTheTotalsWhole)
{
    // A description longer than the table's column cannot be stored.
    adauga({{"1", "100", "19", "1", "-10", "19", QString(300, QLatin1Char('D'))}});
    // Mode 1 writes no table, so the long description does no harm and the result can serve as
    // reference: 100 - 10 = 90,00 and 19 - 1,90 = 17,10.
    const QStringList asteptat = totaluri(1);
    ASSERT_EQ(asteptat, (QStringList{"90,00", "17,10", "107,10"}));
    testsupport::ScriptedDialogs dialoguri;
    // The message has to be announced before the computation that raises it.
    dialoguri.expect(QStringLiteral("A aparut o eroare la calcularea coeficientilor"), platform::ui::Ok,
                     QStringLiteral("Mesaj eroare"));
    // The failed row costs the report its coefficient lines and nothing else: the totals match
    // mode 1, the per-rate row is still delivered, and the temporary table is dropped on this path
    // too.
    EXPECT_EQ(totaluri(2), asteptat);
    EXPECT_TRUE(coeficienti.isEmpty()) << "no partial coefficient lines on the report";
    EXPECT_EQ(partiale.size(), 1);
    EXPECT_FALSE(existaTabela(QStringLiteral("coeftemp")));
}

} // namespace
