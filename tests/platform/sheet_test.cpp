// The two spreadsheet stand-ins: Excel's objects addressed by text, Calc's by
// zero-based position, both filling the same workbook model; the prepared
// commands and refused calls; formulas with their values; the hand-over of a
// finished workbook as a new .xlsx file.
#include "platform/sheet/automation.h"
#include "platform/sheet/desktop.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet/xlsxfile.h"
#include "platform/sheet_support.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using platform::sheet::AutomationError;
using platform::sheet::CallPath;
using platform::sheet::Cell;
using platform::sheet::Command;
using platform::sheet::Failure;
using platform::sheet::Range;
using platform::sheet::Sheet;
using platform::sheet::Variant;
using platform::sheet::Workbook;

namespace {

// These ids are passed to createObject and also key the desktop's absent set, the command table
// and the programId of each workbook shown.
const QString kExcel = QStringLiteral("Excel.Application");
const QString kCalc = QStringLiteral("com.sun.star.ServiceManager");

// Range::parse is checked both ways: accepted texts must give the exact block, and refused ones
// must give no value at all.
TEST(SheetAddress, ExcelAddressesAsUsersTypeThem)
{
    // The range field matters only in rows with ok set; refused rows leave it empty and it is
    // never compared.
    struct Case
    {
        const char *text;
        bool ok;
        // A Range is written top, left, bottom, right, counted from one, so B1 is row 1, column 2:
        // {1, 2, 1, 2}.
        Range range;
    } cases[] = {
        {"B1", true, {1, 2, 1, 2}},
        {"$B$1", true, {1, 2, 1, 2}},
        {"a1:c3", true, {1, 1, 3, 3}},
        {"C3:A1", true, {1, 1, 3, 3}},
        {"B:B", true, Range::columns(2, 2)},
        {"B", true, Range::columns(2, 2)},
        {"A:AD", true, Range::columns(1, 30)},
        {"3:4", true, {3, 1, 4, platform::sheet::kMaxColumns}},
        {"XFD1048576", true, {1048576, 16384, 1048576, 16384}},
        {"", false, {}},
        {"5", false, {}},   // the letters of a column code beyond "CZ" are empty
        {"A0", false, {}},
        {"1A", false, {}},
        {"XFE1", false, {}},
        {"A1:B", false, {}},
        {"A1048577", false, {}},
    };
    // The presence check is an ASSERT because the line after it dereferences the result for every
    // accepted text.
    for (const Case &c : cases) {
        const auto r = Range::parse(QString::fromLatin1(c.text));
        ASSERT_EQ(r.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_TRUE(*r == c.range) << c.text << " gave " << r->address().toStdString();
        }
    }
    // Column letters have no zero digit, so 26 is still the single letter Z and 27 starts again at
    // AA. The last column, 16384, is 24 * 676 + 6 * 26 + 4, which reads XFD.
    EXPECT_EQ(platform::sheet::columnLetters(1), "A");
    EXPECT_EQ(platform::sheet::columnLetters(26), "Z");
    EXPECT_EQ(platform::sheet::columnLetters(27), "AA");
    EXPECT_EQ(platform::sheet::columnLetters(16384), "XFD");
    EXPECT_EQ(Range::parse("A3:F3")->address(), "A3:F3");
    EXPECT_EQ(Range::parse("B:B")->address(), "B:B");
}

// The desktop is declared before the two program objects, so it is destroyed after them. That
// order matters because dropping the last reference to a Calc document shows the workbook on the
// desktop.
class SheetTest : public ::testing::Test
{
protected:
    // A new Excel with a new workbook; returns its active sheet.
    Variant newExcelSheet()
    {
        excel = platform::sheet::createObject(kExcel);
        // The workbook has to be added first, since ActiveWorkbook and its ActiveSheet are read
        // straight afterwards.
        excel.get("Workbooks").call("Add");
        return excel.get("ActiveWorkbook").get("ActiveSheet");
    }

    Variant newCalcSheet()
    {
        // Only calc and the returned sheet outlive this method; the frames and document objects go
        // at its end. A test that wants the workbook handed over must therefore release both of
        // the remaining ones.
        calc = platform::sheet::createObject(kCalc);
        Variant frames = calc.call("createInstance", {"com.sun.star.frame.Desktop"});
        Variant document =
            frames.call("loadComponentFromURL", {"private:factory/scalc", "_blank", 0, QVariantList()});
        return document.call("getSheets").call("getByName", {"Sheet1"});
    }

    sheettest::FakeDesktop desktop;
    Variant excel;
    Variant calc;
};

TEST_F(SheetTest, ExcelCellsFormatsAndColumns)
{
    Variant sheet = newExcelSheet();
    // The reference is taken once, before anything is written, and reads the live workbook: each
    // later change made through the sheet object shows up in it.
    const Sheet &model = platform::sheet::workbookOf(sheet)->sheet(0);

    Variant title = sheet.get("Range", {"B1"});
    title.set("Value", QStringLiteral("Situație stoc"));
    title.set("HorizontalAlignment", 1);
    title.get("Font").set("Size", 14);
    Variant number = sheet.get("Range", {"C3"});
    number.set("Value", 1234.5);
    number.get("Font").set("FontStyle", "Bold");
    number.set("HorizontalAlignment", -4108); // the named constant of "centred"
    // A block of one cell, C3:C3, addresses the same cell as C3, so the format joins the number
    // and the bold font set above.
    sheet.get("Range", {"C3:C3"}).set("NumberFormat", "0,00");
    sheet.get("Range", {"A3"}).set("Value", "=C3*2");
    // An empty text leaves a cell that exists but has kind Empty, so the check below can
    // dereference it.
    sheet.get("Range", {"D3"}).set("Value", "");
    sheet.get("Range", {"A5:C5"}).get("Interior").set("ColorIndex", 36);
    // The flag is given as the text "True" and must be understood as a boolean.
    sheet.get("Range", {"A5:C5"}).set("WrapText", "True");

    EXPECT_EQ(model.cell("B1")->text, QStringLiteral("Situație stoc"));
    EXPECT_EQ(model.format("B1").fontSize, 14);
    EXPECT_EQ(model.format("B1").horizontalAlignment, 1);
    EXPECT_EQ(model.cell("C3")->kind, Cell::Kind::Number);
    EXPECT_EQ(model.cell("C3")->number, 1234.5);
    EXPECT_TRUE(model.format("C3").bold);
    EXPECT_EQ(model.format("C3").horizontalAlignment, 3);
    EXPECT_EQ(model.format("C3").numberFormat, "0,00");
    EXPECT_EQ(model.cell("A3")->kind, Cell::Kind::Formula); // a Value starting with "=" is a formula
    // Reading Value back gives the computed result, 1234.5 * 2 = 2469, and not the formula text.
    EXPECT_EQ(sheet.get("Range", {"A3"}).get("Value").value().toDouble(), 2469.0);
    EXPECT_EQ(model.cell("D3")->kind, Cell::Kind::Empty);
    EXPECT_EQ(model.format("B5").fillRgb, 0xFFFF99);
    EXPECT_TRUE(model.format("C5").wrapText);
    // D5 lies just right of A5:C5, so this shows that the block's format does not spill over its
    // edge.
    EXPECT_FALSE(model.format("D5").wrapText);

    // Whole columns keep their format for the cells written later.
    sheet.get("Columns", {"B:B"}).set("ColumnWidth", 20);
    // The column format is set before E7 is written, because the point is that a cell written
    // later takes it over.
    sheet.get("Range", {"E:E"}).set("NumberFormat", "@");
    sheet.get("Range", {"E7"}).set("Value", "0012");
    EXPECT_EQ(model.columnWidth(2), 20);
    EXPECT_EQ(model.format("E7").numberFormat, "@");
    EXPECT_EQ(model.cell("E7")->text, "0012"); // texts stay texts

    // Frames: 3 is the top of every cell of the block, 9 the block's bottom edge.
    Variant frame = sheet.get("Range", {"A10:B11"});
    // A border is reached here through the collection's Item and below through an argument to
    // Borders; both ways must lead to the same model.
    Variant top = frame.get("Borders").get("Item", {3});
    top.set("LineStyle", 1);
    top.set("Weight", 3);
    top.set("ColorIndex", 1);
    frame.get("Borders", {9}).set("LineStyle", 1);
    using platform::sheet::TopSide;
    using platform::sheet::BottomSide;
    // B11 is in the second row of A10:B11, so a top line there proves that index 3 reaches every
    // cell and not just the block's upper edge.
    EXPECT_EQ(model.format("B11").borders[TopSide].lineStyle, 1);
    EXPECT_EQ(model.format("B11").borders[TopSide].weight, 3);
    EXPECT_EQ(model.format("A10").borders[TopSide].colorIndex, 1);
    EXPECT_EQ(model.format("A11").borders[BottomSide].lineStyle, 1);
    // A10 has A11 below it inside the block, so index 9 must leave its bottom side without a line.
    EXPECT_EQ(model.format("A10").borders[BottomSide].lineStyle, platform::sheet::xl::None);

    // What Excel refuses, the stand-in refuses.
    EXPECT_THROW(sheet.get("Range", {"5"}), AutomationError);
    EXPECT_THROW(sheet.get("Range", {"A1"}).set("HorizontalAlignment", 9), AutomationError);
    // Style names are matched in English only; the Italian word for bold is refused.
    EXPECT_THROW(sheet.get("Range", {"A1"}).get("Font").set("FontStyle", "Grassetto"), AutomationError);
    // Excel's palette ends at 56, so 57 is the first index past it.
    EXPECT_THROW(sheet.get("Range", {"A1"}).get("Interior").set("ColorIndex", 57), AutomationError);
    // Excel holds at most 32767 characters in a cell, and 40000 is well over that.
    EXPECT_THROW(sheet.get("Range", {"A1"}).set("Value", QString(40000, QLatin1Char('x'))), AutomationError);
    // AutoFit belongs to the Columns of a range; called on the plain range it is refused.
    EXPECT_THROW(sheet.get("Range", {"A1"}).call("AutoFit"), AutomationError);
    EXPECT_THROW(sheet.get("Range", {"A1"}).set("Colour", 1), AutomationError);
}

TEST_F(SheetTest, ExcelAutoFitFilterMergeAndPage)
{
    Variant sheet = newExcelSheet();
    const Sheet &model = platform::sheet::workbookOf(sheet)->sheet(0);
    sheet.get("Range", {"A1"}).set("Value", "Un titlu foarte lung, in afara tabelului");
    sheet.get("Range", {"A3"}).set("Value", "Cod");
    sheet.get("Range", {"A4"}).set("Value", "ABCDEFGHIJ");
    sheet.get("Range", {"B3"}).set("Value", "Denumire");
    sheet.get("Range", {"B3"}).get("Font").set("FontStyle", "Bold");

    // Only the cells inside the range count: the title row stays out.
    sheet.get("Range", {"A3:C5"}).get("Columns").call("AutoFit");
    // A4 is the longest text of column A inside A3:C5: 10 + 1 = 11. The much longer title in A1
    // would have given a wider column.
    EXPECT_DOUBLE_EQ(model.columnWidth(1), 11);        // 10 characters and the margin
    // Bold characters count a tenth wider: 8 * 1.1 + 1 = 9.8.
    EXPECT_DOUBLE_EQ(model.columnWidth(2), 9.8);       // 8 bold characters
    // Column C has nothing written in the range, so fitting leaves it at the default width.
    EXPECT_DOUBLE_EQ(model.columnWidth(3), platform::sheet::kDefaultColumnWidth);

    // AutoFilter without arguments switches the arrows on, and off again.
    sheet.get("Range", {"A4:Y9"}).call("AutoFilter");
    // This must stop the test on failure, because the next line dereferences the filter.
    ASSERT_TRUE(model.autoFilter());
    EXPECT_EQ(model.autoFilter()->address(), "A4:Y9");
    sheet.get("Range", {"A4:Y9"}).call("AutoFilter");
    EXPECT_FALSE(model.autoFilter());

    // Both cells hold a text here: "Cod" in A3 survives the merge and "Denumire" in B3 is dropped.
    sheet.get("Range", {"A3:B3"}).call("Merge");
    EXPECT_EQ(model.merges().size(), 1);
    EXPECT_EQ(model.cell("B3")->kind, Cell::Kind::Empty); // only the top left value stays
    // B3 is not the top left cell, yet it must report that it belongs to a merged block.
    EXPECT_TRUE(sheet.get("Range", {"B3"}).get("MergeCells").value().toBool());

    Variant page = sheet.get("PageSetup");
    page.set("PaperSize", 9);
    page.set("Orientation", 2);
    EXPECT_EQ(model.paperSize, 9);
    EXPECT_EQ(model.orientation, 2);
}

TEST_F(SheetTest, CalcCellsByZeroBasedPosition)
{
    Variant sheet = newCalcSheet();
    const Sheet &model = platform::sheet::workbookOf(sheet)->sheet(0);

    // Column 0, row 1 is the sheet's A2.
    Variant cell = sheet.call("getCellByPosition", {0, 1});
    // Properties are set directly here and through setPropertyValue with a capital first letter
    // further down; both spellings have to arrive at the same cell format.
    cell.set("charHeight", 14);
    cell.set("String", "=SUM(A1)");
    Variant bold = sheet.call("getCellByPosition", {1, 4});
    bold.set("String", "1234,50");
    // Weight 150 counts as bold, while the 100 given to C5 below does not.
    bold.set("charWeight", 150);
    bold.set("cellBackColor", 0xFFFF00);
    sheet.call("getCellByPosition", {2, 4}).call("setPropertyValue", {"CharWeight", 100});

    // Writing to row index 1 must not create a cell in A1, which is what mixing up zero-based and
    // one-based rows would do.
    EXPECT_EQ(model.cell("A1"), nullptr);
    EXPECT_EQ(model.cell("A2")->kind, Cell::Kind::Text); // a string stays text, "=" included
    EXPECT_EQ(model.cell("A2")->text, "=SUM(A1)");
    EXPECT_EQ(model.format("A2").fontSize, 14);
    EXPECT_EQ(model.format("A3").fontSize, 10); // Calc's own size
    EXPECT_EQ(model.cell("B5")->text, "1234,50");
    EXPECT_TRUE(model.format("B5").bold);
    EXPECT_EQ(model.format("B5").fillRgb, 0xFFFF00);
    EXPECT_FALSE(model.format("C5").bold);

    // Width in hundredths of a millimetre; optimal width fits what is written.
    Variant columns = sheet.call("getColumns");
    // Index 1 is the second column, so the model is asked for column 2. The 3000 units are 30 mm,
    // about 15.48 characters.
    columns.call("getByIndex", {1}).set("width", 3000);
    columns.call("getByIndex", {0}).set("optimalWidth", true);
    EXPECT_NEAR(model.columnWidth(2), 15.48, 0.01);
    // The font size scales the text against 11 points: 8 characters * 14 / 11 + 1 is about 11.18.
    EXPECT_NEAR(model.columnWidth(1), 8 * 14.0 / 11 + 1, 0.01); // "=SUM(A1)" at 14 points

    // The arguments run left, top, right, bottom from zero, unlike Range's top, left, bottom,
    // right from one. {0, 6, 2, 6} is columns A to C of row 7.
    sheet.call("getCellRangeByPosition", {0, 6, 2, 6}).call("merge", {true});
    EXPECT_EQ(model.merges().value(0).address(), "A7:C7");

    EXPECT_THROW(sheet.call("getCellByPosition", {-1, 0}), AutomationError); // a code below 65
    EXPECT_THROW(calc.call("createInstance", {"com.sun.star.frame.Bureau"}), AutomationError);
    Variant frames = calc.call("createInstance", {"com.sun.star.frame.Desktop"});
    // Asking for an existing file by its address is refused, while the factory address used by
    // newCalcSheet opens a new document.
    EXPECT_THROW(frames.call("loadComponentFromURL", {"file:///etc/passwd", "_blank", 0, QVariantList()}),
                 AutomationError);
}

TEST_F(SheetTest, FormulasKeepTheirComputedValue)
{
    Variant sheet = newExcelSheet();
    const Sheet &model = platform::sheet::workbookOf(sheet)->sheet(0);
    // A Command holds just the kind of call and the member name, so one object can be run on any
    // number of ranges.
    const Command formulaSet(Command::PropertySet, "Formula");
    const Command formulaGet(Command::PropertyGet, "Formula");
    // B1 to B3 become 1.5, 3 and 4.5, which add up to 9; the expected values in the table follow
    // from these.
    for (int r = 1; r <= 3; ++r)
        sheet.get("Range", {QStringLiteral("B%1").arg(r)}).set("Value", r * 1.5);
    // The text sits inside B1:B4 on purpose: SUM and COUNT must pass over it, giving 9 and 3.
    sheet.get("Range", {"B4"}).set("Value", "text in a total");

    // Worked values: C5 is 9 / 7 = 1.2857, rounded to 1.29; D5 is 9 - 4.5 * 2 + 1.5 = 1.5; E5 is 3
    // + 3 = 6. In F5 the minus binds first, so (-4.5)^2 is positive. G5 divides by an empty cell
    // and H5 refers to itself.
    struct Case
    {
        const char *cell;
        const char *formula;
        double value;
        const char *error;
    } cases[] = {
        {"B5", "=SUM(B1:B4)", 9, ""},
        {"C5", "=ROUND(B5/7;2)", 1.29, ""},
        {"D5", "=B5-MAX(B1:B3)*2+MIN($B$1:B3)", 1.5, ""},
        {"E5", "=AVERAGE(B1:B3)+COUNT(B1:B4)", 6, ""},
        {"F5", "=-(B1+B2)^2", 20.25, ""}, // the sign before the power, as spreadsheets read it
        {"G5", "=B5/B9", 0, "#DIV/0!"},
        {"H5", "=H5+1", 0, "#REF!"},
    };
    // All formulas are entered before any result is read, as most of them build on the one in B5.
    for (const Case &c : cases)
        sheet.get("Range", {c.cell}).exec(formulaSet, {c.formula});
    for (const Case &c : cases) {
        Variant range = sheet.get("Range", {c.cell});
        // The formula comes back exactly as typed, separators and dollar signs included.
        EXPECT_EQ(range.exec(formulaGet).value().toString(), c.formula);
        const Range at = *Range::parse(c.cell);
        const auto v = model.formulaValue(at.top, at.left);
        EXPECT_EQ(v.error, c.error) << c.formula;
        // A row that expects an error has only its error text compared; its value of 0 is a
        // filler.
        if (v.ok()) {
            EXPECT_NEAR(v.number, c.value, 1e-9) << c.formula;
        }
    }
    // A formula without "=" is a constant; one the program cannot read is refused.
    sheet.get("Range", {"A1"}).exec(formulaSet, {"12.5"});
    EXPECT_EQ(model.cell("A1")->number, 12.5);
    // An unknown function name is refused on entry, and so is the missing closing bracket on the
    // next line, instead of being stored as an error value.
    EXPECT_THROW(sheet.get("Range", {"A2"}).exec(formulaSet, {"=SUMA(B1:B3)"}), AutomationError);
    EXPECT_THROW(sheet.get("Range", {"A2"}).exec(formulaSet, {"=SUM(B1:B3"}), AutomationError);
}

TEST_F(SheetTest, PreparedCommandsReachWhatTheDirectPathCannot)
{
    Variant sheet = newExcelSheet();
    const Sheet &model = platform::sheet::workbookOf(sheet)->sheet(0);
    const Command rangeGet(Command::PropertyGet, "Range");
    const Command valueSet(Command::PropertySet, "Value");
    const Command valueGet(Command::PropertyGet, "Value");

    // Exactly one direct call of Range is set to fail. The prepared command right after it still
    // works, which shows that the two paths fail independently.
    platform::sheet::failCalls(sheet, CallPath::Direct, "Range", 1);
    EXPECT_THROW(sheet.get("Range", {"A1"}), AutomationError);
    Variant range = sheet.exec(rangeGet, {"A1"});
    range.exec(valueSet, {"prin comenzi"});
    EXPECT_EQ(range.exec(valueGet).value().toString(), "prin comenzi");
    EXPECT_NO_THROW(sheet.get("Range", {"A1"})); // one refusal only

    // The two refusals are used up by different members on different objects: Range on the sheet,
    // then Value on the range.
    platform::sheet::failCalls(sheet, CallPath::Command, "", 2);
    EXPECT_THROW(sheet.exec(rangeGet, {"A2"}), AutomationError);
    EXPECT_THROW(range.exec(valueSet, {"x"}), AutomationError);
    // A refused write leaves the earlier text in place.
    EXPECT_EQ(model.cell("A1")->text, "prin comenzi");

    // This kind of failure does not throw; the call returns something that is not an object, so a
    // caller has to test isObject before going on.
    platform::sheet::failCalls(sheet, CallPath::Direct, "Range", 1, Failure::ReturnsNothing);
    EXPECT_FALSE(sheet.get("Range", {"A3"}).isObject());
    EXPECT_THROW(Variant().get("Value"), AutomationError);
}

TEST_F(SheetTest, WorkbookGoesToTheUserOnceComplete)
{
    // Excel: when it becomes visible; an Excel never made visible shows nothing.
    {
        Variant sheet = newExcelSheet();
        sheet.get("Range", {"A1"}).set("Value", "vizibil");
        // Filling cells alone shows nothing; the workbook is handed over only by the Visible call
        // that follows.
        EXPECT_TRUE(desktop.shown.empty());
        excel.set("Visible", true);
        ASSERT_EQ(desktop.shown.size(), 1u);
        EXPECT_EQ(desktop.shown[0].programId, kExcel);
        EXPECT_EQ(desktop.lastSheet().cell("A1")->text, "vizibil");
        // Releasing an Excel that was already shown must not hand its workbook over a second time.
        sheet.clear();
        excel.clear();
        EXPECT_EQ(desktop.shown.size(), 1u);
    }
    {
        Variant sheet = newExcelSheet();
        sheet.get("Range", {"A1"}).set("Value", "invizibil");
    }
    // The sheet object has already gone with its block, so this drops the last reference; a
    // workbook never made visible is discarded without being shown.
    excel.clear();
    EXPECT_EQ(desktop.shown.size(), 1u);

    // Calc: when the last reference goes, whichever it is.
    {
        Variant sheet = newCalcSheet();
        sheet.call("getCellByPosition", {0, 0}).set("String", "calc");
        // The sheet still holds the document, so releasing the service manager first shows
        // nothing. The end of the block releases the sheet and triggers the hand-over.
        calc.clear();
        EXPECT_EQ(desktop.shown.size(), 1u);
    }
    ASSERT_EQ(desktop.shown.size(), 2u);
    EXPECT_EQ(desktop.shown[1].programId, kCalc);
    EXPECT_EQ(desktop.lastSheet().cell("A1")->text, "calc");

    // Two exports, two files; both stay.
    EXPECT_NE(desktop.shown[0].fileName, desktop.shown[1].fileName);
    // The files must still exist after the objects that produced them are gone, since the user's
    // program opens them by name.
    EXPECT_TRUE(QFileInfo::exists(desktop.shown[0].fileName));
    EXPECT_TRUE(QFileInfo::exists(desktop.shown[1].fileName));
    EXPECT_EQ(QFileInfo(desktop.shown[0].fileName).absolutePath(), QDir(desktop.folder()).absolutePath());

    // A program that does not start reaches the caller of the release.
    desktop.failShow = true;
    Variant sheet = newCalcSheet();
    // The sheet is released first so that calc holds the last reference. In the other order the
    // error would be thrown here, outside the EXPECT_THROW.
    sheet.clear();
    EXPECT_THROW(calc.clear(), AutomationError);
}

TEST_F(SheetTest, MissingProgramCannotBeCreated)
{
    // A program marked absent fails as soon as it is created, not later when a workbook is handed
    // over.
    desktop.absent.insert(kCalc);
    EXPECT_THROW(platform::sheet::createObject(kCalc), AutomationError);
    EXPECT_THROW(platform::sheet::createObject("Word.Application"), AutomationError);
    EXPECT_NO_THROW(platform::sheet::createObject(kExcel));
    // Only the successful creation is recorded; neither the absent program nor the unknown id
    // leaves an entry.
    EXPECT_EQ(desktop.startedPrograms, QStringList{kExcel});
}

TEST(SheetFile, NeverReplacesAFileAlreadyThere)
{
    QTemporaryDir folder;
    Workbook book;
    book.addSheet("Sheet1").touch(1, 1) = Cell{Cell::Kind::Text, "nou", 0, 0};
    // Files the user saved under the names the next exports would take.
    QStringList taken;
    const QDateTime now = QDateTime::currentDateTime();
    // Three consecutive seconds are covered because the clock may move on before the export picks
    // its name. For each second both the plain name and the one ending in _2 are occupied, so the
    // writer has to look past its second choice too.
    for (int s = 0; s < 3; ++s) {
        const QString stem = "Export_" + now.addSecs(s).toString("yyyyMMdd_hhmmss");
        for (const QString &name : QStringList{stem + ".xlsx", stem + "_2.xlsx"}) {
            // The file object closes at the end of each pass, so the content is on disk before the
            // export runs.
            QFile f(folder.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("salvat de utilizator");
            taken.append(f.fileName());
        }
    }
    const QString written = platform::sheet::writeNewWorkbookFile(book, folder.path());
    EXPECT_FALSE(taken.contains(written));
    EXPECT_TRUE(written.endsWith(".xlsx"));
    for (const QString &name : taken) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The content is compared as well as the name, since an overwritten file would still exist
        // under it.
        EXPECT_EQ(f.readAll(), "salvat de utilizator");
    }
    EXPECT_EQ(sheettest::readXlsx(written).text("A1"), "nou");
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), taken.size() + 1);
}

TEST(SheetFile, WrittenWorkbookHoldsValuesFormatsAndLayout)
{
    Workbook book;
    Sheet &s = book.addSheet("Sheet1");
    // Writes a cell straight into the model without any automation object, so the test covers the
    // file writer alone. The number stays 0 for texts and formulas.
    auto set = [&](const char *ref, Cell::Kind kind, const QString &text, double number = 0) {
        const Range r = *Range::parse(ref);
        Cell &c = s.touch(r.top, r.left);
        c.kind = kind;
        c.text = text;
        c.number = number;
    };
    set("B1", Cell::Kind::Text, QStringLiteral("Listă ȘTEFĂNESCU & <Țara>"));
    set("A3", Cell::Kind::Number, {}, 1234.5);
    set("A4", Cell::Kind::Number, {}, -2);
    set("A5", Cell::Kind::Formula, "=SUM(A3:A4)");
    set("B5", Cell::Kind::Formula, "=A5/0");
    // The format is changed through a callback that edits only the fields it names, here for the
    // three cells of column A.
    s.changeFormat(*Range::parse("A3:A5"), [](platform::sheet::CellFormat &f) { f.numberFormat = "0,00"; });
    s.changeFormat(*Range::parse("B1"), [](platform::sheet::CellFormat &f) {
        f.bold = true;
        f.fontSize = 14;
        f.horizontalAlignment = 3;
        f.fillRgb = 0xFFFF99;
        f.wrapText = true;
    });
    s.setColumnWidth(2, 20);
    s.setAutoFilter(Range::parse("A4:Y9"));
    s.merge(*Range::parse("C1:D1"));

    QTemporaryDir folder;
    const QString file = folder.filePath("proba.xlsx");
    platform::sheet::writeXlsx(book, file);
    const sheettest::FileSheet f = sheettest::readXlsx(file);
    // An unreadable file ends the test here with its reason, before the comparisons below could
    // fail one after another.
    ASSERT_TRUE(f.error.isEmpty()) << f.error.toStdString();
    EXPECT_EQ(f.text("B1"), QStringLiteral("Listă ȘTEFĂNESCU & <Țara>"));
    EXPECT_EQ(f.text("A3"), "1234.5");
    // The file stores a formula without its leading "=", although the model keeps it.
    EXPECT_EQ(f.cells.value("A5").formula, "SUM(A3:A4)");
    EXPECT_EQ(f.text("A5"), "1232.5"); // the computed value travels with the formula
    EXPECT_EQ(f.cells.value("B5").formula, "A5/0");
    // A failed formula still carries a value in the file, namely its error text.
    EXPECT_EQ(f.text("B5"), "#DIV/0!");
    EXPECT_EQ(f.style("A3").numberFormat, "0.00"); // the regional comma as the file writes it
    EXPECT_TRUE(f.style("B1").bold);
    EXPECT_EQ(f.style("B1").size, 14);
    EXPECT_EQ(f.style("B1").align, "center");
    EXPECT_TRUE(f.style("B1").wrap);
    // The file puts an opaque FF in front of the colour, so 0xFFFF99 becomes FFFFFF99.
    EXPECT_EQ(f.style("B1").fill, "FFFFFF99");
    EXPECT_DOUBLE_EQ(f.widths.value(2), sheettest::fileWidth(20));
    EXPECT_EQ(f.autoFilter, "A4:Y9");
    EXPECT_EQ(f.merges, QStringList{"C1:D1"});
}

TEST(SheetDesktop, ProgramsStartFromTheirCommandLine)
{
    QTemporaryDir folder;
    const QString log = folder.filePath("opened.txt");
    const QString script = folder.filePath("open-sheet");
    {
        // The inner block closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script appends its arguments to the log, which makes the command line it was started
        // with readable afterwards.
        f.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(log).toUtf8());
    }
    // The owner's execute right is needed, as a newly written file does not have it.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    platform::sheet::ProgramDesktop programs;
    programs.setCommand(kExcel, {script, "--sheet"});
    // A command is a list with the program first and its own arguments after it. A full path that
    // does not exist is tried here, and a bare name looked up on the path further down.
    programs.setCommand(kCalc, {folder.filePath("no-such-program")});
    QString why;
    EXPECT_TRUE(programs.canStart(kExcel, &why)) << why.toStdString();
    EXPECT_FALSE(programs.canStart(kCalc, &why));
    EXPECT_FALSE(why.isEmpty());
    programs.setCommand(kCalc, {"no-such-program-on-the-path"});
    EXPECT_FALSE(programs.canStart(kCalc, &why));

    Workbook book;
    // The workbook file is never created; only its name is passed on to the program.
    ASSERT_TRUE(programs.show({kExcel, "/tmp/Export_1.xlsx", book}, &why));
    QElapsedTimer t;
    t.start();
    // The program runs on its own, so the log is polled every 20 ms and given up after 5 seconds;
    // the ASSERT below then reports the missing file.
    while (!QFileInfo::exists(log) && t.elapsed() < 5000)
        QThread::msleep(20);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file name comes last, after the command's own arguments; trimming removes the line end
    // written by echo.
    EXPECT_EQ(f.readAll().trimmed(), "--sheet /tmp/Export_1.xlsx");
}

} // namespace
