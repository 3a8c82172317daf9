// The receipts-and-payments register: cash and bank movements in four
// columns between balances counted from the first of January, over one
// hand-worked fixture (takings, dispositions, cash-only, bank-only and
// double-flagged documents, a document without partner, a bank payment, last
// year's movements), its delete and its print.
#include "fixturaIncasari.h"
#include "support/poza.h"

#include "cash/alteDocPlataSalvare.h"
#include "cash/monetarSalvare.h"
#include "cash/registruIncasariPlati.h"
#include "cash/salvareChitanta.h"
#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>

using testsupport::ScriptedDialogs;

namespace {

// Fills the database once per test with documents that each probe one rule of the register, then
// compares the listed rows and the print with amounts worked out by hand. The documents are
// written directly by their save classes, and only the register itself is driven through its
// window. The listed period is 10 to 11 January, so earlier documents of the year show up solely
// in the opening balance. Each change to the fixture therefore moves the expected balances in both
// tests.
class RegistruIncasariPlatiTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        IncasariTest::SetUp();
        // Renames an existing row; the insert after it adds one only if the table was empty, so
        // either way the heading has the expected company.
        company.exec(QStringLiteral("UPDATE emitent SET denemitent = 'FIRMA MEA SRL', codfiscal = 'RO999'"));
        company.exec(QStringLiteral("INSERT INTO emitent (denemitent, codfiscal) SELECT 'FIRMA MEA SRL', 'RO999' "
                                    "WHERE NOT EXISTS (SELECT 1 FROM emitent)"));
        const int di = serie(QStringLiteral("DI"), QStringLiteral("DI"), 0);
        const int op = serie(QStringLiteral("OP"), QStringLiteral("OP"), 0);
        const int idCasa = company.insertRow(QStringLiteral("casierie"), {{"dencasierie", "CASA"}}, "idcasierie").toInt();
        const int idAng = company.insertRow(QStringLiteral("angajat"), {{"nume", "A"}, {"prenume", "B"}}, "idang").toInt();

        altDocument(QStringLiteral("VECHI"), 1, 1, 0, 1000, QDate(an - 1, 12, 20)); // last year: not counted
        // Falls before the listed period and so feeds the opening balance: 200 here less the 50
        // paid by bank the same day gives 150.
        altDocument(QStringLiteral("C5"), 1, 1, 0, 200, QDate(an, 1, 5));
        altDocument(QStringLiteral("FARA"), 2, 0, 1, 50, QDate(an, 1, 5), false); // no partner: balances only
        takings(300, QDate(an, 1, 10), true, idCasa, idAng);
        // Not flagged for the register, so these takings neither get a row nor change a balance,
        // while the 300 above do both.
        takings(77, QDate(an, 1, 10), false, idCasa, idAng);
        plata(QStringLiteral("DI"), 31, di, 100, QDate(an, 1, 10));
        altDocument(QStringLiteral("CP"), 2, 1, 0, 40, QDate(an, 1, 10));
        altDocument(QStringLiteral("BI"), 1, 0, 1, 500, QDate(an, 1, 11));
        // Flagged for both cash and bank, this collection stays out of the rows, the totals and
        // the closing balance; counting it would add 999.
        altDocument(QStringLiteral("AMBELE"), 1, 1, 1, 999, QDate(an, 1, 11));
        plata(QStringLiteral("OP"), 3, op, 60, QDate(an, 1, 11)); // a bank method: never in this register
    }

    // Saves a fiscal receipt where operation 1 is a collection and 2 a payment. The cash and bank
    // flags are independent, and a flag of 0 leaves the field at its default instead of writing a
    // zero.
    void altDocument(const QString &serie, int operatiune, int casa, int banca, double valoare, const QDate &data,
                     bool cuFirma = true)
    {
        DateAltDocPlata d;
        d.document.idOperatiune = operatiune;
        // The operation is given for cash and for bank alike, so the flags alone settle where the
        // document belongs.
        d.document.idOperatiuneBanca = operatiune;
        d.document.tipDoc = QStringLiteral("BF");
        d.document.serieDoc = serie;
        d.document.descriere = QStringLiteral("doc ") + serie;
        d.document.dataSql = data.toString(Qt::ISODate);
        d.document.codValuta = QStringLiteral("RON");
        d.document.valoare = valoare;
        d.document.cursSchimb = 1.0;
        if (casa)
            d.document.docCasa = 1;
        if (banca)
            d.document.docBanca = 1;
        if (cuFirma)
            d.document.idFirma = idFirma;
        SalvareAltDocPlata::salveaza(company.fixture(), d);
    }

    void takings(double total, const QDate &data, bool inRegistru, int idCasa, int idAng)
    {
        DateMonetar d;
        d.tipDoc = QStringLiteral("M");
        d.serie = QStringLiteral("MON");
        // The number is taken from the total, so takings of 300 appear as MON300 and different
        // totals get different numbers.
        d.numar = int(total);
        d.dataSql = data.toString(Qt::ISODate);
        d.idCasierie = idCasa;
        d.idCasierPredator = idAng;
        d.idCasierPrimitor = idAng;
        d.total = total;
        d.codValuta = QStringLiteral("RON");
        d.docCasa = inRegistru;
        d.linii = {{1, 1}};
        SalvareMonetar::salveaza(company.fixture(), d);
    }

    // The payment method is what separates the two uses: 31 for the disposition that is listed and
    // 3 for the bank order that is not. The operation is 1 for both.
    void plata(const QString &tip, int modPlata, int idSerie, double valoare, const QDate &data)
    {
        DateChitanta d;
        d.tipDoc = tip;
        d.codModPlata = modPlata;
        d.idOperatiune = 1;
        d.idSerie = idSerie;
        d.radacina = tip;
        d.data = data.toString(QStringLiteral("dd.MM.yyyy"));
        d.dataSql = data.toString(Qt::ISODate);
        d.idFirma = idFirma;
        d.reprezentand = tip;
        d.valoare = valoare;
        d.codValuta = QStringLiteral("RON");
        d.utilizator = QStringLiteral("ana");
        SalvareChitanta::salveaza(company.fixture(), d);
    }

    // Opens the register and lists 10 to 11 January in RON, both days included.
    TregistruIncasariPlatiFM *registru()
    {
        TregistruIncasariPlatiFM *r = registruIncasariPlatiFM();
        r->show();
        r->dataStartEB->setText(QDate(an, 1, 10).toString(QStringLiteral("dd.MM.yyyy")));
        r->dataFinalEB->setText(QDate(an, 1, 11).toString(QStringLiteral("dd.MM.yyyy")));
        r->valutaDBLCB->setKeyValue(QStringLiteral("RON"));
        r->afiseazaBBClick();
        return r;
    }

    // Caption, then data, document, seria, firma and the four amounts.
    static QStringList linii(TregistruIncasariPlatiFM *r)
    {
        QStringList l;
        for (int i = 0; i < r->ListView1->itemCount(); ++i) {
            const QString caption = r->ListView1->text(i, 0);
            // Captions other than the three fixed ones become "D", so the expected rows do not
            // depend on what a document's caption contains.
            QStringList c{caption == QLatin1String("S") || caption == QLatin1String("T") || caption == QLatin1String("0")
                              ? caption
                              : QStringLiteral("D")};
            // Column 4 is left out of the comparison; 6 to 9 are cash and bank collections, then
            // cash and bank payments.
            for (int k : {1, 2, 3, 5, 6, 7, 8, 9})
                c << r->ListView1->text(i, k);
            // The current year is replaced by "AN", which keeps the expected rows valid from one
            // year to the next.
            l << c.join(QLatin1Char('|')).replace(QString::number(QDate::currentDate().year()), QStringLiteral("AN"));
        }
        return l;
    }
};

// The opening balance is 200 - 50 = 150. The period adds 300 + 100 in cash and 500 by bank and
// takes out 40, so it closes at 150 + 900 - 40 = 1010, cash and bank together.
TEST_F(RegistruIncasariPlatiTest, ListsCashAndBankInFourColumnsBetweenBalancesOfTheYear)
{
    TregistruIncasariPlatiFM *r = registru();
    const QStringList asteptat{
        "S|10.01.AN| SOLD|||150,00|||",
        "0|10.01.AN|Monetar|MON300|FIRMA MEA SRL|300,00|||",
        "D|10.01.AN|Dispozitie de incasare|DI1|CLIENT SRL|100,00|||",
        "D|10.01.AN|Bon fiscal|CP|CLIENT SRL||||",
        "D|11.01.AN|Bon fiscal|BI|CLIENT SRL||500,00||",
        "T||Total Perioada 10.01.AN - 11.01.AN|||400,00|500,00|40,00|0,00",
        "T||Total Cumulat Incasari Plati Perioada 10.01.AN - 11.01.AN|||900,00||40,00|",
        "S|11.01.AN| SOLD|||1.010,00|||",
    };
    const QStringList l = linii(r);
    // A differing count stops the test here, before the loop indexes both lists by the same
    // position.
    ASSERT_EQ(l.size(), asteptat.size()) << l.join(QLatin1Char('\n')).toStdString();
    // Row 3, the cash payment, is left to the separate column checks that follow.
    for (int i = 0; i < l.size(); ++i)
        if (i != 3)
            EXPECT_EQ(l[i].toStdString(), asteptat[i].toStdString());
    // The cash-only payment: "Plata Numerar" only.
    EXPECT_TEXT(r->ListView1->text(3, TregistruIncasariPlatiFM::colPlataNumerar), "40,00");
    // These column constants index the widget directly, without the shift by one that the cash
    // book's constants need.
    EXPECT_TRUE(r->ListView1->text(3, TregistruIncasariPlatiFM::colIncasareNumerar).isEmpty());
    EXPECT_TEXT(r->ListView1->text(3, TregistruIncasariPlatiFM::colSeria), "CP");
    testsupport::salveazaPoza(r);

    // Delete is offered for other documents only.
    r->ListView1->selectRow(1);
    // Row 1 holds the takings and row 3 the receipt CP, one document of each kind for the
    // comparison.
    r->ListView1Click();
    EXPECT_FALSE(r->N1->isVisible());
    r->ListView1->selectRow(3);
    r->ListView1Click();
    EXPECT_TRUE(r->N1->isVisible());
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("vor fi sterse"));
        d.expect(QStringLiteral("Documentul a fost sters!"));
        r->N1Click();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM alte_doc_plata WHERE seriedoc = 'CP'")), "0");
    // The list is read without another request, so the delete has to refresh it by itself. Without
    // the payment of 40 the closing balance rises from 1.010,00 to 1.050,00.
    EXPECT_EQ(linii(r).last().toStdString(), "S|11.01.AN| SOLD|||1.050,00|||");
}

TEST_F(RegistruIncasariPlatiTest, PrintsTheJournalInLeiOnly)
{
    TregistruIncasariPlatiFM *r = registru();
    QList<platform::report::Document> pagini;
    // The hook lives to the end of the test and so also covers the second print attempt, where a
    // preview would be recorded if one opened.
    testsupport::ModalHookGuard hook([&](QDialog *dialog) {
        if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
            pagini << p->document();
        return int(QDialog::Accepted);
    });
    r->BitBtn2Click();
    ASSERT_EQ(pagini.size(), 1);
    // The heading's company row is bold, caption and value; the rows under it are not.
    ASSERT_FALSE(pagini.first().pages.isEmpty());
    const platform::report::Page &intai = pagini.first().pages.first();
    for (const auto &[nume, ingrosat] : {std::pair{"QRLabelAntet1", true}, std::pair{"firmaQRL", true},
                                         std::pair{"QRLabelAntet2", false}, std::pair{"cifQRL", false}}) {
        const platform::report::PageItem *e = intai.find(QLatin1String(nume));
        // Stops before the font is read through a null pointer when the page has no item of that
        // name.
        ASSERT_NE(e, nullptr) << nume;
        EXPECT_EQ(e->font.bold(), ingrosat) << nume;
    }
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("incasari-plati.pdf"));
    platform::report::writePdf(pagini.first(), cale);
    const auto rez = platform::host::runAndWait(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cale, QStringLiteral("-")});
    // The layout option pads columns with blanks; simplified reduces each run of white space to
    // one blank, so titles of several words can be matched.
    const QString text = QString::fromUtf8(rez.standardOutput).simplified();
    for (const char *t : {"REGISTRU - JURNAL DE INCASARI PLATI", "FIRMA MEA SRL", "SOLD", "MON300", "DI1", "BI",
                          "Total General", "Total Pagina"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(t))) << t << "\n" << text.toStdString();
    // The balances print as collections: 150 + 400 + 1010 in cash, 500 in bank.
    EXPECT_TRUE(text.contains(QStringLiteral("1.560,00"))) << text.toStdString();
    // The table filled for the print must not outlive it.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'rapregincasariplati'")), "0");

    // Another currency prints nothing.
    company.exec(QStringLiteral("UPDATE alte_doc_plata SET codvaluta = 'EUR' WHERE seriedoc = 'BI'"));
    r->close();
    r->show();
    r->valutaDBLCB->setKeyValue(QStringLiteral("EUR"));
    // The receipt BI now gives the euro listing a document of its own, so the missing print is not
    // due to a currency without any movement.
    r->afiseazaBBClick();
    // Drops the first preview, so that the last check speaks only for the euro attempt.
    pagini.clear();
    r->BitBtn2Click();
    EXPECT_TRUE(pagini.isEmpty());
}

} // namespace
