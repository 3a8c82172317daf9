// The export of a data grid or a list view to a new workbook: the layout in
// Excel and in Calc, cell by cell, and in the written file; the program
// chosen by option 121 with its fallback; the progress steps; the time taken.
#include "app/principal.h"
#include "app/progress.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeProgress.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/sheet/automation.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>

using platform::sheet::Cell;
using platform::sheet::Sheet;

namespace {

const QString kExcel = QStringLiteral("Excel.Application");
const QString kCalc = QStringLiteral("com.sun.star.ServiceManager");
const QString kTitlu = QStringLiteral("Lista PROBA cu un titlu mai lung decat orice coloana");
const QString kSubtitlu = QStringLiteral("Perioada 01.01.2024 - 31.12.2024");

TEST(OfficeProgress, StepsForRowsAndPixels)
{
    // The bar's position after each written row.
    const struct
    {
        int rows;
        int width;
        int step;
        QVector<int> positions;
    } cases[] = {
        {3, 10, 3, {3, 6, 9}},                  // fewer rows than pixels: W div N per row
        {2, 5, 2, {2, 4}},
        {1, 307, 307, {307}},
        {4, 4, 1, {1, 2, 3, 4}},
        {6, 4, 1, {1, 2, 2, 3, 3, 4}},          // re-spread over the rows left after each advance
        {10, 4, 1, {0, 1, 1, 2, 2, 2, 3, 3, 3, 4}},
        {5, 2, 1, {0, 1, 1, 1, 2}},
        {7, 3, 1, {0, 1, 1, 2, 2, 2, 3}},
    };
    for (const auto &c : cases) {
        office::PasiProgres p(c.rows, c.width);
        EXPECT_EQ(p.maxim(), c.width);
        EXPECT_EQ(p.pas(), c.step) << c.rows << "x" << c.width;
        QVector<int> positions;
        for (int r = 0; r < c.rows; ++r) {
            p.randScris();
            positions.append(p.pozitie());
        }
        EXPECT_EQ(positions, c.positions) << c.rows << " rows, " << c.width << " pixels";
    }
    // 1000 rows on 307 pixels: one pixel every 3 rows at first, the bar full at the end.
    office::PasiProgres p(1000, 307);
    EXPECT_EQ(p.randuriPePas(), 3);
    int advances = 0;
    for (int r = 0; r < 1000; ++r)
        advances += p.randScris() ? 1 : 0;
    EXPECT_EQ(p.pozitie(), 307);
    EXPECT_EQ(advances, 307);
    // No rows: nothing divides by zero and the bar stays empty.
    office::PasiProgres empty(0, 307);
    EXPECT_EQ(empty.pozitie(), 0);
}

class OfficeExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        platform::formatSettings() = utilityFM()->setariFormat;
        principalFM()->textSeparatorZecimal = QStringLiteral(",");
        company.exec("CREATE TABLE proba_export (id integer, denumire text, data date, valoare numeric(15,2), "
                     "cantitate float8, observatii text, ascuns text)");
        company.exec(QStringLiteral(
            "INSERT INTO proba_export VALUES "
            "(1, 'Ștefan Țăran SRL', '2024-05-01', 1234.50, 2.5, 'urgent', 'x'), "
            "(2, 'Îngheţată & <Co>', '2024-12-31', 0.10, NULL, NULL, 'y'), "
            "(3, '=SUMA falsa', NULL, -15000.00, 1000, '', 'z'), "
            "(4, NULL, '2023-01-15', NULL, 0, 'ultimul', 'w')"));
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // The fixture's rows in a grid; the column "ascuns" hidden between two shown ones.
    void openGrid(const QString &sql = QStringLiteral("SELECT * FROM proba_export ORDER BY id"))
    {
        query = std::make_unique<platform::Query>(principalFM()->facturareDB);
        query->setSql(sql);
        query->open();
        grid = std::make_unique<platform::ui::DbGrid>();
        grid->setDataset(query.get());
        grid->setColumns({"id", "denumire", "data", "valoare", "ascuns", "cantitate", "observatii"},
                         {"Nr.", "Denumire", "Data", "Valoare", "Ascuns", "Cantitate", "Observatii"});
        grid->setColumnHidden(4, true);
        query->setRecNo(1);
    }

    testsupport::CompanyDatabase company;
    sheettest::FakeDesktop desktop;
    std::unique_ptr<platform::Query> query;
    std::unique_ptr<platform::ui::DbGrid> grid;
};

// Test failures show texts as texts.
std::string str(const QString &s)
{
    return s.toStdString();
}

TEST_F(OfficeExportTest, GridInExcelCellByCellAndInTheFile)
{
    openGrid();
    // The footer shows the server's clock: the session's time zone is half a day off the computer's.
    platform::Query zona(principalFM()->facturareDB);
    zona.setSql("SET TIME ZONE 'Pacific/Kiritimati'");
    zona.exec();
    principalFM()->optiune121 = 0;
    office::exportaGridInExcel(grid.get(), kTitlu, kSubtitlu);

    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_EQ(desktop.shown[0].programId, kExcel);
    const Sheet &s = desktop.lastSheet();

    // Title and subtitle in column B.
    EXPECT_EQ(s.cell("B1")->text, kTitlu);
    EXPECT_EQ(s.format("B1").fontSize, 14);
    EXPECT_EQ(s.format("B1").horizontalAlignment, 1);
    EXPECT_FALSE(s.format("B1").bold);
    EXPECT_FALSE(s.format("B1").wrapText);
    EXPECT_EQ(s.cell("B2")->text, kSubtitlu);
    EXPECT_EQ(s.format("B2").fontSize, 10);

    // Captions in row 4, the hidden column left out, coloured and wrapped.
    const QStringList captions{"Nr.", "Denumire", "Data", "Valoare", "Cantitate", "Observatii"};
    for (int c = 0; c < captions.size(); ++c) {
        const QString ref = platform::sheet::columnLetters(c + 1) + "4";
        EXPECT_EQ(s.cell(ref)->text, captions[c]) << str(ref);
        EXPECT_TRUE(s.format(ref).bold) << str(ref);
        EXPECT_EQ(s.format(ref).horizontalAlignment, 3) << str(ref);
        EXPECT_EQ(s.format(ref).fillRgb, 0xFFFF99) << str(ref);
        EXPECT_TRUE(s.format(ref).wrapText) << str(ref);
    }
    EXPECT_EQ(s.format("G4").fillRgb, -1);
    EXPECT_EQ(s.cell("A3"), nullptr);
    EXPECT_EQ(s.cell("A5"), nullptr);

    // Rows 6 to 9: floating-point fields as numbers (alignment 1), the rest as texts (alignment 2).
    struct Expected
    {
        const char *ref;
        Cell::Kind kind;
        QString text;
        double number;
    };
    const Expected cells[] = {
        {"A6", Cell::Kind::Text, "1", 0},
        {"B6", Cell::Kind::Text, QStringLiteral("Ștefan Țăran SRL"), 0},
        {"C6", Cell::Kind::Text, "01.05.2024", 0},
        {"D6", Cell::Kind::Number, {}, 1234.5},
        {"E6", Cell::Kind::Number, {}, 2.5},
        {"F6", Cell::Kind::Text, "urgent", 0},
        {"B7", Cell::Kind::Text, QStringLiteral("Îngheţată & <Co>"), 0},
        {"D7", Cell::Kind::Number, {}, 0.1},
        {"E7", Cell::Kind::Number, {}, 0}, // a null number is 0
        {"F7", Cell::Kind::Empty, {}, 0},
        {"B8", Cell::Kind::Text, "SUMA falsa", 0}, // never a formula
        {"C8", Cell::Kind::Empty, {}, 0},
        {"D8", Cell::Kind::Number, {}, -15000},
        {"E8", Cell::Kind::Number, {}, 1000},
        {"A9", Cell::Kind::Text, "4", 0},
        {"B9", Cell::Kind::Empty, {}, 0},
        {"C9", Cell::Kind::Text, "15.01.2023", 0},
        {"D9", Cell::Kind::Number, {}, 0},
        {"F9", Cell::Kind::Text, "ultimul", 0},
    };
    for (const Expected &e : cells) {
        const Cell *c = s.cell(e.ref);
        ASSERT_NE(c, nullptr) << e.ref;
        EXPECT_EQ(c->kind, e.kind) << e.ref;
        if (e.kind == Cell::Kind::Text) {
            EXPECT_EQ(c->text, e.text) << e.ref;
        }
        if (e.kind == Cell::Kind::Number) {
            EXPECT_DOUBLE_EQ(c->number, e.number) << e.ref;
        }
        EXPECT_EQ(s.format(e.ref).horizontalAlignment, e.kind == Cell::Kind::Number ? 1 : 2) << e.ref;
        EXPECT_EQ(s.format(e.ref).fontSize, 10) << e.ref;
        EXPECT_FALSE(s.format(e.ref).bold) << e.ref;
    }
    EXPECT_EQ(s.cell("A10"), nullptr);

    // Widths fitted from the captions to the row after the data; the title does not widen B.
    EXPECT_DOUBLE_EQ(s.columnWidth(1), 4);     // "Nr." bold at 10 points
    EXPECT_DOUBLE_EQ(s.columnWidth(2), 15.55); // 16 characters at 10 points
    EXPECT_DOUBLE_EQ(s.columnWidth(4), 8);     // "Valoare" bold is wider than "-15000"
    EXPECT_DOUBLE_EQ(s.columnWidth(7), platform::sheet::kDefaultColumnWidth);
    // Six shown columns: the filter covers A to C, from the empty row under the captions.
    ASSERT_TRUE(s.autoFilter());
    EXPECT_EQ(s.autoFilter()->address(), "A5:C10");

    // Two empty rows, then the footer with the server's moment.
    EXPECT_EQ(s.cell("A11"), nullptr);
    const Cell *footer = s.cell("A12");
    ASSERT_NE(footer, nullptr);
    const QRegularExpression form("^Documentul a fost generat la (\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d)$");
    const auto m = form.match(footer->text);
    ASSERT_TRUE(m.hasMatch()) << str(footer->text);
    EXPECT_EQ(s.format("A12").horizontalAlignment, 2);
    EXPECT_EQ(s.format("A12").fontSize, 10);
    const QDateTime shownMoment = QDateTime::fromString(m.captured(1), "dd.MM.yyyy hh:mm:ss");
    const QDateTime server = QDateTime::fromString(
        company.scalar("SELECT to_char(now() AT TIME ZONE 'Pacific/Kiritimati', 'DD.MM.YYYY HH24:MI:SS')"),
        "dd.MM.yyyy hh:mm:ss");
    EXPECT_LE(qAbs(shownMoment.secsTo(server)), 10);
    const QDateTime computer = QDateTime::currentDateTime();
    if (qAbs(computer.offsetFromUtc() - 14 * 3600) > 3600) {
        EXPECT_GT(qAbs(shownMoment.secsTo(computer)), 3600);
    }

    // The grid's dataset stands after its last record.
    EXPECT_TRUE(query->eof());
    EXPECT_EQ(query->recNo(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 3);

    // The written file holds the same values and formats.
    const sheettest::FileSheet f = sheettest::readXlsx(desktop.shown[0].fileName);
    ASSERT_TRUE(f.error.isEmpty()) << str(f.error);
    EXPECT_EQ(f.text("B1"), kTitlu);
    EXPECT_EQ(f.text("B6"), QStringLiteral("Ștefan Țăran SRL"));
    EXPECT_EQ(f.text("B7"), QStringLiteral("Îngheţată & <Co>"));
    EXPECT_EQ(f.text("C6"), "01.05.2024");
    EXPECT_EQ(f.cells.value("D6").type, "");
    EXPECT_EQ(f.text("D6"), "1234.5");
    EXPECT_EQ(f.text("D8"), "-15000");
    EXPECT_EQ(f.text("E7"), "0");
    EXPECT_EQ(f.text("A12"), footer->text);
    EXPECT_TRUE(f.style("A4").bold);
    EXPECT_EQ(f.style("A4").fill, "FFFFFF99");
    EXPECT_EQ(f.style("A4").align, "center");
    EXPECT_EQ(f.style("B6").align, "left");
    EXPECT_EQ(f.style("B1").size, 14);
    EXPECT_EQ(f.autoFilter, "A5:C10");
    EXPECT_DOUBLE_EQ(f.widths.value(2), sheettest::fileWidth(15.55));
}

TEST_F(OfficeExportTest, GridInCalcStandsOneRowLower)
{
    openGrid();
    principalFM()->optiune121 = 1;
    office::exportaGridInExcel(grid.get(), kTitlu, kSubtitlu);

    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_EQ(desktop.shown[0].programId, kCalc);
    const Sheet &s = desktop.lastSheet();
    EXPECT_EQ(s.cell("B1"), nullptr); // the first row stays empty
    EXPECT_EQ(s.cell("B2")->text, kTitlu);
    EXPECT_EQ(s.format("B2").fontSize, 14);
    EXPECT_EQ(s.cell("B3")->text, kSubtitlu);
    EXPECT_EQ(s.format("B3").fontSize, 14);
    EXPECT_EQ(s.cell("A5")->text, "Nr.");
    EXPECT_EQ(s.cell("F5")->text, "Observatii");
    EXPECT_TRUE(s.format("F5").bold);
    EXPECT_EQ(s.format("F5").fillRgb, 0xFFFF00);
    // Every value a string, as the grid shows it; a null number stays empty.
    EXPECT_EQ(s.cell("A7")->text, "1");
    EXPECT_EQ(s.cell("D7")->kind, Cell::Kind::Text);
    EXPECT_EQ(s.cell("D7")->text, "1234,5");
    EXPECT_EQ(s.cell("E8")->kind, Cell::Kind::Empty);
    EXPECT_EQ(s.cell("B9")->text, "=SUMA falsa"); // Calc keeps the "="
    EXPECT_EQ(s.format("B9").fontSize, 10);
    EXPECT_EQ(s.cell("F10")->text, "ultimul");
    // Column B fixed at 3000, the others fitted; no filter.
    EXPECT_NEAR(s.columnWidth(2), 15.48, 0.01);
    EXPECT_DOUBLE_EQ(s.columnWidth(4), 8); // "Valoare" bold
    EXPECT_FALSE(s.autoFilter());
    EXPECT_TRUE(s.cell("A13")->text.startsWith("Documentul a fost generat la "));
    EXPECT_EQ(s.format("A13").fontSize, 10);
    EXPECT_EQ(sheettest::readXlsx(desktop.shown[0].fileName).text("B9"), "=SUMA falsa");
}

TEST_F(OfficeExportTest, FallbackAndNoProgramAtAll)
{
    openGrid();
    testsupport::ScriptedDialogs dialogs;

    // Option 121 off, Excel missing: Calc.
    principalFM()->optiune121 = 0;
    desktop.absent = {kExcel};
    office::exportaGridInExcel(grid.get(), "Lista", "");
    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_EQ(desktop.shown[0].programId, kCalc);

    // Option 121 on, Calc missing: Excel.
    principalFM()->optiune121 = 1;
    desktop.absent = {kCalc};
    office::exportaGridInExcel(grid.get(), "Lista", "");
    ASSERT_EQ(desktop.shown.size(), 2u);
    EXPECT_EQ(desktop.shown[1].programId, kExcel);
    // A subtitle of blanks: the captions stand in row 3.
    EXPECT_EQ(desktop.lastSheet().cell("A3")->text, "Nr.");
    EXPECT_EQ(desktop.lastSheet().cell("B2"), nullptr);

    // Neither: one message, nothing written, no progress window left.
    desktop.absent = {kExcel, kCalc};
    dialogs.expect("Nu aveti instalat nici un editor de texte Microsoft Excel sau OpenOffice(free) !\r\n"
                   "Instalati unul din cele doua editoare de texte si incercati din nou. ",
                   platform::ui::Ok, "Mesaj");
    office::exportaGridInExcel(grid.get(), "Lista", "");
    dialogs.verify();
    EXPECT_EQ(desktop.shown.size(), 2u);
    EXPECT_FALSE(progressFM()->isVisible());

    // The Calc document cannot be created: the export ends without a word.
    desktop.absent.clear();
    desktop.onStart = [](const platform::sheet::Variant &root) {
        platform::sheet::failCalls(root, platform::sheet::CallPath::Direct, "loadComponentFromURL", 1,
                                   platform::sheet::Failure::ReturnsNothing);
    };
    principalFM()->optiune121 = 1;
    office::exportaGridInExcel(grid.get(), "Lista", "");
    EXPECT_EQ(desktop.shown.size(), 2u);
    EXPECT_FALSE(progressFM()->isVisible());
}

TEST_F(OfficeExportTest, CellsThatCannotBeWrittenAreReportedAndTheExportGoesOn)
{
    company.exec("UPDATE proba_export SET cantitate = 'NaN' WHERE id = 3");
    company.exec("UPDATE proba_export SET observatii = repeat('x', 40000) WHERE id = 2");
    openGrid();
    principalFM()->optiune121 = 0;
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Eroare coloana Observatii\r\n", platform::ui::Ok, "Atentionare");
    dialogs.expect("Eroare coloana Cantitate\r\n'NaN'", platform::ui::Ok, "Atentionare");
    office::exportaGridInExcel(grid.get(), "Lista", "");
    dialogs.verify();

    ASSERT_EQ(desktop.shown.size(), 1u);
    const Sheet &s = desktop.lastSheet();
    auto empty = [&s](const char *ref) { return !s.cell(ref) || s.cell(ref)->kind == Cell::Kind::Empty; };
    EXPECT_TRUE(empty("E7")); // the number that does not parse leaves its cell empty
    EXPECT_TRUE(empty("F6")); // so does the text too long for a cell
    EXPECT_EQ(s.cell("E5")->number, 2.5);
    EXPECT_EQ(s.cell("F5")->text, "urgent");
    EXPECT_TRUE(s.cell("A11")->text.startsWith("Documentul"));
}

TEST_F(OfficeExportTest, FilterRangeFollowsTheNumberOfShownColumns)
{
    principalFM()->optiune121 = 0;
    const struct
    {
        QStringList fields;
        const char *filter;
    } cases[] = {
        {{"id"}, "A4:X9"},
        {{"id", "denumire"}, "A4:Y9"},
        {{"id", "denumire", "data"}, "A4:Z9"},
        {{"id", "denumire", "data", "valoare"}, "A4:A9"},
    };
    openGrid();
    for (const auto &c : cases) {
        grid->setColumns(c.fields);
        office::exportaGridInExcel(grid.get(), "Lista", "");
        EXPECT_EQ(desktop.lastSheet().autoFilter()->address(), c.filter) << c.fields.size();
    }
}

TEST_F(OfficeExportTest, ListViewNumbersAndMissingSubItems)
{
    platform::ui::ListView list;
    list.setColumns({"Document", "Suma", "Cod", "Ascunsa"}, {120, 80, 60, 0});
    list.addItem("Chitanta 12", {"1.234,50", "12A", "x"});
    list.addItem("Plata", {"-7,5", "", "y"});
    list.addItem("Scurt", {});
    principalFM()->optiune121 = 0;
    office::exportaListViewInExcel(&list, "Registru", "Casa 1");

    ASSERT_EQ(desktop.shown.size(), 1u);
    const Sheet &s = desktop.lastSheet();
    EXPECT_EQ(s.cell("C4")->text, "Cod");
    EXPECT_EQ(s.cell("D4"), nullptr); // a column of no width is not shown
    EXPECT_EQ(s.cell("A6")->text, "Chitanta 12");
    EXPECT_EQ(s.cell("B6")->kind, Cell::Kind::Number);
    EXPECT_EQ(s.cell("B6")->number, 1234.5);
    EXPECT_EQ(s.format("B6").horizontalAlignment, 2); // every list cell is left-aligned
    EXPECT_EQ(s.cell("C6")->text, "12A");
    EXPECT_EQ(s.cell("B7")->number, -7.5);
    EXPECT_EQ(s.cell("C7")->kind, Cell::Kind::Empty);
    EXPECT_EQ(s.cell("B8")->text, "CAMP NEDEFINIT");
    EXPECT_EQ(s.cell("C8")->text, "CAMP NEDEFINIT");
    EXPECT_EQ(s.autoFilter()->address(), "A5:Z9");
    EXPECT_TRUE(s.cell("A11")->text.startsWith("Documentul a fost generat la "));
    EXPECT_EQ(list.itemCount(), 3);
}

TEST_F(OfficeExportTest, EmptyDatasetGivesTitleCaptionsAndFooter)
{
    openGrid("SELECT * FROM proba_export WHERE id < 0");
    principalFM()->optiune121 = 0;
    office::exportaGridInExcel(grid.get(), "Lista", "");
    const Sheet &s = desktop.lastSheet();
    EXPECT_EQ(s.cell("F3")->text, "Observatii");
    EXPECT_EQ(s.cell("A5"), nullptr);
    EXPECT_TRUE(s.cell("A7")->text.startsWith("Documentul"));
}

TEST_F(OfficeExportTest, TenThousandRowsOfTenColumns)
{
    query = std::make_unique<platform::Query>(principalFM()->facturareDB);
    query->setSql("SELECT g AS nr, 'Produs ' || g AS denumire, 'BUC' AS um, "
                  "CAST(g * 1.25 AS numeric(15,2)) AS pret, CAST(g % 97 AS numeric(15,3)) AS cantitate, "
                  "CAST(g * 1.19 AS numeric(15,2)) AS total, DATE '2024-01-01' + g % 365 AS data, "
                  "'Gestiunea ' || g % 7 AS gestiune, CAST(g / 3.0 AS float8) AS raport, "
                  "'Ștefan Țăran ' || g AS observatii "
                  "FROM generate_series(1, 10000) AS g");
    query->open();
    grid = std::make_unique<platform::ui::DbGrid>();
    grid->setDataset(query.get());
    principalFM()->optiune121 = 0;
    desktop.keepCopies = false;

    QElapsedTimer timer;
    timer.start();
    office::exportaGridInExcel(grid.get(), "Lista", "Zece mii de randuri");
    const qint64 ms = timer.elapsed();
    std::printf("[ figure ] export of 10000 rows x 10 columns: %lld ms\n", static_cast<long long>(ms));
    RecordProperty("export_ms", static_cast<int>(ms));

    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_GT(QFileInfo(desktop.shown[0].fileName).size(), 100000);
    // A guard against a gross slow-down only: the figure above is the measure,
    // and machines running the tests in parallel vary a lot.
    EXPECT_LT(ms, 30000);
}

} // namespace
