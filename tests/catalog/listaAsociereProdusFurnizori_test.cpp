// Links between products and suppliers: the list with the last supplier, the
// list-wide links in one transaction, and the deletions after a question.
#include "catalog/listaAsociereProdusFurnizori.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

// P1 has two receipts from different suppliers and P2 has none, which separates the products that
// have a last supplier from those that do not. No links exist at the start, so each test builds
// its own.
class ProdusFurnizoriTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        const int g = gestiune(QStringLiteral("M"));
        alfa = company.insertRow(QStringLiteral("firma"), {{"denfirma", "ALFA SRL"}}, "idfirma").toInt();
        beta = company.insertRow(QStringLiteral("firma"), {{"denfirma", "BETA SRL"}}, "idfirma").toInt();
        p1 = produs(QStringLiteral("P1"), QStringLiteral("Unu"), g);
        p2 = produs(QStringLiteral("P2"), QStringLiteral("Doi"), g);
        // The id is not kept: this product exists only to be absent from the list, which must
        // count two rows and not three.
        produs(QStringLiteral("P3"), QStringLiteral("Fara stoc"), g, QStringLiteral("1"), 0, {{"farastoc", 1}});
        // P1 was received last from BETA, before that from ALFA.
        for (const auto &[firma, data] : {std::pair{alfa, "2024-01-05"}, std::pair{beta, "2024-03-01"}}) {
            // The supplier and the date are on the document and the product is on its line, so the
            // last supplier of P1 comes from the two together: BETA on 2024-03-01 is later than
            // ALFA on 2024-01-05.
            const int doc = company.insertRow(QStringLiteral("doc"), {{"idfirma", firma}, {"tipdoc", "N"},
                                                                      {"datadoc", data}},
                                              "iddoc")
                                .toInt();
            company.insertRow(QStringLiteral("reperenir"), {{"iddoc", doc}, {"idreper", p1}, {"idgestiune", g}});
        }
    }
    // Repeated links stay visible because nothing is made distinct, and the order by code and
    // company keeps the text stable. With no links string_agg gives NULL, which is shown as "-".
    QString legaturi()
    {
        return company.scalar(QStringLiteral(
            "SELECT COALESCE(string_agg(n.cod || '=' || f.denfirma, ' ' ORDER BY n.cod, f.denfirma), '-') FROM "
            "reperfurnizori r JOIN nomenclator n ON n.idreper = r.idreper JOIN firma f ON f.idfirma = r.idfirma"));
    }

    int alfa = 0, beta = 0, p1 = 0, p2 = 0;
};

TEST_F(ProdusFurnizoriTest, LinksTheChosenCompanyOrTheLastSupplier)
{
    TlistaAsociereProdusFurnizoriFM *w = listaAsociereProdusFurnizoriFM();
    w->show();
    ASSERT_EQ(w->Query1->recordCount(), 2) << "products kept without stock are left out";
    ASSERT_TRUE(w->Query1->locate(QStringLiteral("cod"), QStringLiteral("P1")));
    EXPECT_EQ(w->Query1->field(QStringLiteral("denfirmafurnizorultim")).asString(), "BETA SRL");
    w->asociazaUltimulFurnizorInLista(); // P2 was never received: nothing for it
    EXPECT_EQ(legaturi(), "P1=BETA SRL");
    w->DBLookupComboBox1->setKeyValue(QString::number(alfa));
    // P1 already has BETA from the step before, so only P2 receives ALFA.
    w->asociazaFirmaLaProduseleFaraFurnizor();
    EXPECT_EQ(legaturi(), "P1=BETA SRL P2=ALFA SRL");
    ASSERT_TRUE(w->Query1->locate(QStringLiteral("cod"), QStringLiteral("P1")));
    // Works on the current row, hence the locate before it. P1 gains ALFA beside BETA, and the
    // list then has P1 twice and P2 once, three rows.
    w->asociazaFirmaLaProdus();
    EXPECT_EQ(w->Query1->recordCount(), 3) << "a product with two links is listed twice";

    w->cuFurnizorRB->setChecked(true);
    w->codProdusEB->setText(QStringLiteral("p1"));
    // The option and the typed code narrow the list without an explicit reload. Both rows of P1
    // remain, and the lower-case "p1" matches the code P1.
    EXPECT_EQ(w->Query1->recordCount(), 2);
    w->DBLookupComboBox1->setKeyValue(QString::number(beta));
    // The two rows shown are P1 with ALFA and P1 with BETA. Each is replaced by BETA, which gives
    // the same link twice, while P2 is outside the filter and keeps ALFA.
    w->asociazaFirmaLaToateProdusele();
    EXPECT_EQ(legaturi(), "P1=BETA SRL P1=BETA SRL P2=ALFA SRL") << "the shown links replaced, one per row";

    // A failure midway leaves none of the new links.
    company.exec(QStringLiteral("ALTER TABLE reperfurnizori ADD CONSTRAINT nu_alfa CHECK (idfirma <> %1) NOT VALID")
                     .arg(alfa));
    // NOT VALID lets the constraint be added although P2 is still linked to ALFA: PostgreSQL skips
    // the stored rows but checks each new one.
    w->codProdusEB->clear();
    w->toateRB->setChecked(true);
    w->incarcaLista();
    company.exec(QStringLiteral("DELETE FROM reperfurnizori"));
    // The links were deleted directly in the database, so the list is read again to show both
    // products without a supplier before the command runs over it.
    w->incarcaLista();
    w->DBLookupComboBox1->setKeyValue(QString::number(alfa));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Eroare la salvarea asocierii!\r\n", platform::ui::Ok, "Eroare salvare");
        w->asociazaFirmaLaProduseleFaraFurnizor();
    }
    EXPECT_EQ(legaturi(), "-");
    w->close();
}

TEST_F(ProdusFurnizoriTest, DeletionsAskFirst)
{
    // ALFA is linked to both products and BETA only to P2, so deleting by company must leave
    // exactly one link for the later delete-all step.
    for (const auto &[p, f] : {std::pair{p1, alfa}, std::pair{p2, alfa}, std::pair{p2, beta}})
        company.insertRow(QStringLiteral("reperfurnizori"), {{"idreper", p}, {"idfirma", f}});
    TlistaAsociereProdusFurnizoriFM *w = listaAsociereProdusFurnizoriFM();
    w->show();
    w->DBLookupComboBox1->setKeyValue(QString::number(alfa));
    testsupport::ScriptedDialogs dialogs;
    // The same question is scripted twice, first with No and then with Yes, so the order of the
    // calls below has to follow the order of these answers.
    dialogs.answerNo("Se vor sterge toate asocierile la firma selectata.")
        .answerYes("Se vor sterge toate asocierile la firma selectata.")
        .answerYes("Se vor sterge toate asocierile. Continuati stergerea lor?");
    w->stergeAsocierileFirmei();
    // After the No all three links are still there, including the two of the selected company.
    EXPECT_EQ(legaturi(), "P1=ALFA SRL P2=ALFA SRL P2=BETA SRL");
    w->stergeAsocierileFirmei();
    EXPECT_EQ(legaturi(), "P2=BETA SRL");
    w->stergeToateAsocierile();
    EXPECT_EQ(legaturi(), "-");
    dialogs.verify();
    w->close();
}

} // namespace
