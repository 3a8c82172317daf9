// The catalogue's exports: the list to a spreadsheet, the articles used in a
// period, and the catalogue list written into the accounting program's
// dBase article table (read back with the dBase library).
#include "catalog/nomenclator.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "platform/sys/odbcini.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <shapefil.h>

using testsupport::ScriptedDialogs;

namespace {

// Exercises the three ways products leave the catalogue: into the dBase article table, into a list
// of articles used in a period, and into a sheet of the list on screen. Two stores are created so
// that tests can tell what belongs to the chosen store from what does not, and catalog() opens the
// window on the first one. For the dBase route tabelaArticole() must run before the export, as it
// creates the table and registers the data source that leads to it; citeste() then reads the
// result back.
class ExportNomenclatorTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("Magazin"));
        depozit = gestiune(QStringLiteral("D"), QStringLiteral("Depozit"));
    }
    void TearDown() override
    {
        // Removes the source for tests that did not create it too, so none is carried into the
        // next test.
        platform::odbc::removeDataSource(QStringLiteral("sagaDBF"));
        NomenclatorTest::TearDown();
    }

    // The catalogue window showing the shop's list.
    TnomenclatorFM *catalog()
    {
        TnomenclatorFM *w = nomenclatorFM();
        w->show();
        // The key is set as text, and the change handler is called explicitly so that the list
        // follows the new store before the window is returned.
        w->gestLCB->setKeyValue(QString::number(magazin));
        w->gestLCBSchimbat();
        return w;
    }

    // The accounting program's article table with `vechi` old records.
    QString tabelaArticole(int vechi)
    {
        // Lies in the fixture's temporary folder, the same one the data source points to, so the
        // export and citeste() work on one file.
        const QString cale = dosar.filePath(QStringLiteral("ARTICOLE.DBF"));
        DBFHandle h = DBFCreate(QFile::encodeName(cale).constData());
        DBFAddField(h, "COD", FTString, 16, 0);
        DBFAddField(h, "DENUMIRE", FTString, 60, 0);
        DBFAddField(h, "UM", FTString, 5, 0);
        // Two decimals, which is why a rate of 19 reads back as 19.00.
        DBFAddField(h, "TVA", FTDouble, 6, 2);
        DBFAddField(h, "TIP", FTString, 2, 0);
        DBFAddField(h, "DEN_TIP", FTString, 36, 0);
        // Appends records that hold a code and nothing else; none of them may survive the export.
        for (int r = 0; r < vechi; ++r)
            DBFWriteStringAttribute(h, r, 0, "VECHI");
        // The table must be written out and closed before the export opens it through the data
        // source.
        DBFClose(h);
        platform::odbc::writeDataSource(QStringLiteral("sagaDBF"), QStringLiteral("dBase"),
                                        {{QStringLiteral("DefaultDir"), dosar.path()}});
        return cale;
    }

    // Returns the records in file order, the values joined by '|'. The test data is plain ASCII,
    // so Latin-1 is enough to decode it. A file that cannot be opened gives an empty list.
    static QStringList citeste(const QString &cale)
    {
        QStringList randuri;
        DBFHandle h = DBFOpen(QFile::encodeName(cale).constData(), "rb");
        for (int r = 0; h && r < DBFGetRecordCount(h); ++r) {
            QStringList v;
            for (int f = 0; f < DBFGetFieldCount(h); ++f)
                v << QString::fromLatin1(DBFReadStringAttribute(h, r, f)).trimmed();
            randuri << v.join('|');
        }
        if (h)
            DBFClose(h);
        return randuri;
    }

    // Created anew for each test and deleted together with the fixture.
    QTemporaryDir dosar;
    // The store that catalog() selects.
    int magazin = 0;
    // A second store, whose products must stay out of the shop's list.
    int depozit = 0;
};

// Runs the export once with a data source and once without, so the second run can show that a
// failure leaves the filled table untouched.
TEST_F(ExportNomenclatorTest, DbfExportRefillsTheArticleTableWithTheListedProducts)
{
    const int apa = produs(QStringLiteral("A1"), QStringLiteral("APA"), magazin);
    // Clears the VAT rate reference, to check that a product without a rate is exported with 0.00
    // and not skipped.
    const int fara = produs(QStringLiteral("F1"), QStringLiteral("FARA TVA"), magazin, QStringLiteral("1"), 0,
                            {{"idcotatva", QVariant()}});
    produs(QStringLiteral("D1"), QStringLiteral("DOAR IN DEPOZIT"), depozit);
    const QString cale = tabelaArticole(3);
    TnomenclatorFM *w = catalog();
    // Moves off the first record, so that the check after the export can tell a restored position
    // from one merely reset to the start.
    w->repereQ->setRecNo(1);
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("A fost completat fisierul \"articole\"  (articole) !"), platform::ui::Ok,
                       QStringLiteral("Mesaj"));
        w->BitBtn4Click();
    }
    // The product id as the code, the rate 0 for a product without one; only the shop's list.
    EXPECT_EQ(citeste(cale), QStringList({QStringLiteral("%1|APA|BUC|19.00|01|01-MARFURI-GENERIC").arg(apa),
                                          QStringLiteral("%1|FARA TVA|BUC|0.00|01|01-MARFURI-GENERIC").arg(fara)}));
    // The export must leave the user on the record that was current before it.
    EXPECT_EQ(w->repereQ->recNo(), 1);

    // No data source: the error is told and nothing is written.
    platform::odbc::removeDataSource(QStringLiteral("sagaDBF"));
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("sagaDBF"));
    w->BitBtn4Click();
    // Still the two rows of the first run: the table was neither emptied nor filled twice.
    EXPECT_EQ(citeste(cale).size(), 2);
}

// Collects products from receptions, deliveries and receipts, with dates on both edges of March
// 2024, then checks the sheet title and a date that does not exist.
TEST_F(ExportNomenclatorTest, PeriodListHoldsProductsReceivedDeliveredOrSoldOnReceiptsInThePeriod)
{
    const int nir = produs(QStringLiteral("N1"), QStringLiteral("RECEPTIONAT"), magazin);
    // Kept in the other store on purpose: the period list is expected to include it although the
    // window shows the shop.
    const int aviz = produs(QStringLiteral("V1"), QStringLiteral("LIVRAT"), depozit);
    // Flagged with nuafisa, yet expected in the list because it was sold on a receipt in the
    // period.
    const int bon = produs(QStringLiteral("B1"), QStringLiteral("PE BON"), magazin, QStringLiteral("10"), 0,
                           {{"nuafisa", 1}});
    // Is received and sold, but on 1 April both times, so it must be missing from the result.
    const int inafara = produs(QStringLiteral("X1"), QStringLiteral("IN AFARA"), magazin);
    const int d1 = document(QStringLiteral("NIR"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2024-03-01"));
    const int d2 = document(QStringLiteral("AE"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2024-03-31"));
    const int d3 = document(QStringLiteral("NIR"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2024-04-01"));
    company.exec(QStringLiteral("INSERT INTO reperenir (iddoc, idreper) VALUES (:d1, :n), (:d3, :x)"),
                 {{"d1", d1}, {"n", nir}, {"d3", d3}, {"x", inafara}});
    // The received product is also delivered. It must still appear once, so the sources have to be
    // merged without duplicates.
    company.exec(QStringLiteral("INSERT INTO repereaviz (iddoc, idreper) VALUES (:d2, :v), (:d2, :n)"),
                 {{"d2", d2}, {"v", aviz}, {"n", nir}});
    // Receipts carry a time of day. The one at 23:50 on the last day counts and the one at
    // midnight the next day does not, so the period has to cover the whole of its last day.
    company.exec(QStringLiteral("INSERT INTO reperebonfiscal (idreper, moment) VALUES (:b, '2024-03-31 23:50:00'), "
                                "(:x, '2024-04-01 00:00:00')"),
                 {{"b", bon}, {"x", inafara}});

    sheettest::FakeDesktop desktop;
    TnomenclatorFM *w = catalog();
    w->SAGAexportanomenclatorarticole1Click();
    EXPECT_TRUE(w->panelArticoleSagaPerioada->isVisibleTo(w));
    EXPECT_FALSE(w->delaEB->text().isEmpty());
    // The panel opens with both dates filled in and equal, a period of one day.
    EXPECT_EQ(w->delaEB->text(), w->panalaEB->text());
    w->delaEB->setText(QStringLiteral("01.03.2024"));
    w->panalaEB->setText(QStringLiteral("31.03.2024"));
    w->BitBtn5Click();
    QStringList randuri;
    // Read directly from the query behind the list. Here the first column is the product's code,
    // not its id as in the dBase table, and the rate shows as 19 without decimals.
    for (int r = 0; r < w->repereSagaQ->recordCount(); ++r) {
        QStringList v;
        for (int c = 0; c < w->repereSagaQ->fieldCount(); ++c)
            v << w->repereSagaQ->fieldAt(r, c).asString().trimmed();
        randuri << v.join('|');
    }
    // Sorted because the order of the list is not what this test checks.
    randuri.sort();
    EXPECT_EQ(randuri, QStringList({"B1|PE BON|BUC|19|01|01-MARFURI-GENERIC", "N1|RECEPTIONAT|BUC|19|01|01-MARFURI-GENERIC",
                                    "V1|LIVRAT|BUC|19|01|01-MARFURI-GENERIC"}));

    w->BitBtn6Click();
    ASSERT_EQ(desktop.shown.size(), 1u);
    // The title repeats the two dates as typed in the boxes.
    EXPECT_EQ(desktop.lastSheet().cell("B1")->text, "Lista Articole in perioada 01.03.2024 - 31.03.2024");

    // A text that is no date: the list stays closed.
    w->panalaEB->setText(QStringLiteral("31.02.2024"));
    {
        ScriptedDialogs dialogs;
        // February has no 31st day, so the text is refused and the message quotes it.
        dialogs.expect(QStringLiteral("31.02.2024"));
        w->BitBtn5Click();
    }
    // The list from the earlier search is closed as well, so old rows are not left standing beside
    // a rejected period.
    EXPECT_FALSE(w->repereSagaQ->isActive());
    w->renuntaSAGABBClick();
    EXPECT_FALSE(w->panelArticoleSagaPerioada->isVisibleTo(w));
}

// Checks the sheet made from the list on screen: title in row 1, headers in row 3 and products
// from row 5 on.
TEST_F(ExportNomenclatorTest, CatalogueSheetHoldsTheShownColumnsAndTheListIsReadAgain)
{
    produs(QStringLiteral("A1"), QStringLiteral("APA"), magazin, QStringLiteral("2.5"));
    produs(QStringLiteral("B1"), QStringLiteral("BERE"), magazin, QStringLiteral("4"));
    sheettest::FakeDesktop desktop;
    TnomenclatorFM *w = catalog();
    w->BitBtn1Click();
    ASSERT_EQ(desktop.shown.size(), 1u);
    const platform::sheet::Sheet &s = desktop.lastSheet();
    // Turns a cell that was not written into a visible marker, so a missing cell fails the
    // comparison with a readable text instead of a null pointer being followed.
    auto celula = [&](const QString &ref) {
        const auto *c = s.cell(ref);
        return c ? c->text : QStringLiteral("<nimic>");
    };
    EXPECT_EQ(celula("B1"), "Nomenclator");
    QStringList antet;
    // Columns are counted from 1, so this reads A3 to F3.
    for (int c = 1; c <= 6; ++c)
        antet << celula(platform::sheet::columnLetters(c) + "3");
    EXPECT_EQ(antet, QStringList({"Cod", "Cod Secundar", "Denumire reper", "Stoc", "UM", "Pret FARA TVA"}));
    EXPECT_EQ(celula("A5"), "A1");
    // The second product follows directly in row 6, with its name in the third column.
    EXPECT_EQ(celula("C6"), "BERE");
    EXPECT_EQ(w->repereQ->recNo(), 1);
}

} // namespace
