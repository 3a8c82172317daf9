// The rate listings written to a workbook: the period of the date boxes in
// date and currency order whatever the grid shows, the layout of the sheet,
// the group column, the refusals, and the file as the spreadsheet program
// reads it back.
#include "admin/cursVizualiz.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "platform/sys/host.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::sheet::Sheet;

// Drives the two rate windows through their boxes and buttons, then inspects the sheet that a fake
// desktop caught in place of a spreadsheet program. The first test checks cells and formats in
// memory, then lets soffice, where installed, convert the written file and compares the result
// with a database query. The second exports the group listing and follows with two refusals, which
// must leave the count of started programs where the first export put it. Both start from the
// three currencies and four rates of SetUp, so the row numbers and filter ranges follow from
// those.
class CursExcelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        platform::formatSettings() = utilityFM()->setariFormat;
        // The "=" inside the dollar's description is there to be dropped by the export; the sheet
        // must read "Dolar american".
        company.exec("INSERT INTO valuta (codvaluta, descrvaluta) VALUES ('EUR', 'Euro'), ('USD', 'Dolar =american'), "
                     "('CHF', 'Franc elvetian')");
        // 4.97456 has a fifth decimal so that rounding to 4.9746 can be seen, and the rate of
        // 04.03 lies outside the exported period.
        company.exec("INSERT INTO cursvalutar VALUES ('EUR', '2024-03-01', 4.97456, 'RON'), "
                     "('USD', '2024-03-01', 4.58, 'RON'), ('CHF', '2024-03-03', 5.2, 'RON'), "
                     "('EUR', '2024-03-04', 4.95, 'RON')");
    }
    // The windows come from shared accessors, not from the fixture. They go here, before the
    // fixture's members are destructed, so the database and the fake desktop still exist while the
    // windows close down.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Blank cells stay as empty pieces: five of them give "||||". Reading one column past the last
    // heading therefore ends in "|", which shows that nothing stands there.
    static QString rand(const Sheet &s, int r, int ultimaColoana)
    {
        QStringList t;
        for (int c = 1; c <= ultimaColoana; ++c)
            t << s.displayText(r, c);
        return t.join('|');
    }

    testsupport::CompanyDatabase company;
    // New with each test's fixture, but its lists grow within a test, so a refusal is checked by a
    // count that stays at 1.
    sheettest::FakeDesktop desktop;
};

TEST_F(CursExcelTest, ThePeriodOfTheBoxesInDateAndCurrencyOrderAsTheSpreadsheetReadsIt)
{
    TcursVizualizFM *w = cursVizualizFM();
    w->show();
    ASSERT_TRUE(w->excelBB->isEnabled());
    // The grid shows another period; the export takes the boxes as they are now.
    w->delaEB->setText("04.03.2024");
    w->panalaEB->setText("04.03.2024");
    w->afiseazaBBClick();
    w->delaEB->setText("01.03.2024");
    w->panalaEB->setText("03.03.2024");
    {
        testsupport::ScriptedDialogs dialogs;
        w->excelBBClick();
    }
    // An ASSERT, because back() on an empty list is undefined; the test has to stop here if
    // nothing was shown.
    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_EQ(desktop.shown.back().programId, "Excel.Application");
    const Sheet &s = desktop.lastSheet();
    EXPECT_EQ(s.displayText(1, 1), "Cursul Valutar in perioada 01.03.2024 - 03.03.2024");
    EXPECT_EQ(s.format(1, 1).fontSize, 14);
    EXPECT_EQ(rand(s, 5, 6), "Data curs|Moneda|Descriere moneda|Valoare|Moneda referinta|");
    EXPECT_TRUE(s.format(5, 5).bold);
    EXPECT_EQ(s.format(5, 5).fillColorIndex, 36);
    EXPECT_EQ(s.format(5, 1).fontSize, 12);
    // Headings stand in row 5 and data starts in row 7; the blank row between them is where the
    // filter range begins.
    EXPECT_EQ(rand(s, 6, 5), "||||");
    // Rate date, then description; four decimals; "=" dropped.
    // Dates and rates are numbers shown through the column formats.
    EXPECT_EQ(s.cell(7, 1)->kind, platform::sheet::Cell::Kind::Number);
    // Dates are stored as days counted from 30.12.1899, so 01.03.2024 is 45352 and 03.03.2024 is
    // 45354.
    EXPECT_EQ(s.cell(7, 1)->number, QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1)));
    EXPECT_EQ(s.format(7, 1).numberFormat, "[$-409]d-mmm-yyyy;@");
    // The format carries the application's own decimal separator; with a point it is "0.0000",
    // which shows 4.58 as 4.5800.
    EXPECT_EQ(s.format(7, 4).numberFormat, "0" + principalFM()->textSeparatorZecimal + "0000");
    // section('|', 1) leaves out the date, checked above as a number. USD comes before EUR on the
    // same day because "Dolar" sorts before "Euro"; sorting by code would turn them round.
    EXPECT_EQ(rand(s, 7, 5).section('|', 1).toStdString(), "USD|Dolar american|4.5800|RON");
    EXPECT_EQ(rand(s, 8, 5).section('|', 1).toStdString(), "EUR|Euro|4.9746|RON");
    EXPECT_EQ(rand(s, 9, 5).section('|', 1).toStdString(), "CHF|Franc elvetian|5.2000|RON");
    EXPECT_EQ(s.cell(9, 1)->number, QDate(1899, 12, 30).daysTo(QDate(2024, 3, 3)));
    EXPECT_EQ(s.lastRow(), 9);
    EXPECT_EQ(s.format(9, 3).fontSize, 10);
    ASSERT_TRUE(s.autoFilter());
    // The range ends one row below the data: three rates fill rows 7 to 9, so it closes at E10.
    EXPECT_EQ(s.autoFilter()->address(), "A6:E10");
    EXPECT_EQ(s.columnWidth(1), 15);
    EXPECT_EQ(s.columnWidth(3), 26);
    EXPECT_EQ(s.columnWidth(5), 18);
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(s.format(7, c).horizontalAlignment, platform::sheet::xl::AlignCenter) << c;
    EXPECT_EQ(s.format(1, 1).horizontalAlignment, platform::sheet::xl::AlignCenter);

    // The written file, opened by the spreadsheet program and saved as text.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "the spreadsheet program (soffice) is not installed here";
    QTemporaryDir dir;
    // A profile folder of its own keeps the conversion apart from a spreadsheet program the user
    // may have open, which could otherwise take over the command.
    const auto r = platform::host::runAndWait(
        soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profil")),
                  QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                  QStringLiteral("csv"), QStringLiteral("--outdir"), dir.path(), desktop.shown.back().fileName});
    ASSERT_EQ(r.exitCode, 0) << r.standardError.toStdString();
    // The converter keeps the input's name and changes the extension, so just the last suffix is
    // cut off.
    QFile csv(dir.filePath(QFileInfo(desktop.shown.back().fileName).completeBaseName() + QStringLiteral(".csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
    const QStringList linii = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Title, headings and three rates make five lines at least; this also keeps the start index of
    // mid() below from going negative.
    ASSERT_GE(linii.size(), 5);
    EXPECT_TRUE(linii.at(0).startsWith("Cursul Valutar in perioada 01.03.2024 - 03.03.2024"));
    // Each data row against the database, in the export's order.
    const QString dinBaza = company.scalar(
        "SELECT string_agg(to_char(c.datacurs, 'MM/DD/YYYY') || ',' || c.codvaluta || ',' || "
        "replace(v.descrvaluta, '=', '') || ',' || to_char(round(c.valoare, 4), 'FM999990.9999') || ',' || c.codreferinta, "
        "'|' ORDER BY c.datacurs, replace(v.descrvaluta, '=', '')) FROM cursvalutar c JOIN valuta v "
        "ON v.codvaluta = c.codvaluta WHERE c.datacurs BETWEEN '2024-03-01' AND '2024-03-03'");
    QStringList dinFisier;
    for (const QString &l : linii.mid(linii.size() - 3))
        dinFisier << l.trimmed();
    EXPECT_EQ(dinFisier.join('|').toStdString(), dinBaza.toStdString());
}

TEST_F(CursExcelTest, GroupColumnStaysLeftAndTheRefusals)
{
    company.exec("INSERT INTO grupacurs (idgrupacurs, dengrupacurs) VALUES (1, 'Import =Asia')");
    // cursvalutar has no rate on 02.03, so a row on this sheet can come only from the group table.
    company.exec("INSERT INTO cursvalutargrupe VALUES ('EUR', '2024-03-02', 5.1, 'RON', 1)");
    TcursVizualizGrupeFM *w = cursVizualizGrupeFM();
    w->show();
    w->delaEB->setText("02.03.2024");
    w->panalaEB->setText("02.03.2024");
    w->excelBBClick();
    ASSERT_EQ(desktop.shown.size(), 1u);
    const Sheet &s = desktop.lastSheet();
    EXPECT_EQ(rand(s, 5, 6), "Data curs|Moneda|Descriere moneda|Valoare|Moneda referinta|Grupa curs schimb");
    EXPECT_EQ(rand(s, 7, 6).section('|', 1).toStdString(), "EUR|Euro|5.1000|RON|Import Asia");
    EXPECT_EQ(s.format(7, 6).horizontalAlignment, platform::sheet::xl::AlignLeft);
    EXPECT_EQ(s.format(5, 6).fillColorIndex, 36);
    // One rate in row 7 plus the extra row gives 8, and the sixth column moves the right edge to
    // F.
    EXPECT_EQ(s.autoFilter()->address(), "A6:F8");

    // No rate in the period: said, and no program started.
    w->delaEB->setText("01.01.2020");
    w->panalaEB->setText("02.01.2020");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Nu exista inregistrari.", platform::ui::Ok, "Atentie");
        w->excelBBClick();
    }
    EXPECT_EQ(desktop.startedPrograms.size(), 1);

    // A description longer than its column: the copy fails.
    company.exec("UPDATE valuta SET descrvaluta = 'Euro moneda unica europeana' WHERE codvaluta = 'EUR'");
    w->delaEB->setText("02.03.2024");
    w->panalaEB->setText("02.03.2024");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Eroare la incarcarea datelor", platform::ui::Ok, "Mesaj");
        w->excelBBClick();
    }
    EXPECT_EQ(desktop.startedPrograms.size(), 1);
    // The failed copy leaves the group rates as they were.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cursvalutargrupe"), "1");
}

} // namespace
