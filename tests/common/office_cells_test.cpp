// The cell operations of the spreadsheet writers on the two stand-ins: what
// reaches the cell, the formats, and the retry through the prepared commands.
#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "platform/sheet/automation.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "platform/ui/instances.h"

#include <gtest/gtest.h>

using platform::sheet::AutomationError;
using platform::sheet::CallPath;
using platform::sheet::Cell;
using platform::sheet::Sheet;
using platform::sheet::Variant;

namespace {

// Codes start at 65 for "A" and run on past "Z": 91 is "AA", 117 "BA" and 143 "CA", so 116 = 91 +
// 25 is "AZ". Codes from 169 on give an empty text, and those just under 65 count back from "Z".
TEST(OfficeText, ColumnLettersOfColumnCodes)
{
    const struct
    {
        int code;
        const char *letters;
    } cases[] = {
        {65, "A"},  {66, "B"},  {90, "Z"},  {91, "AA"}, {116, "AZ"}, {117, "BA"}, {142, "BZ"},
        {143, "CA"}, {168, "CZ"}, {169, ""}, {200, ""}, {64, "Z"},  {63, "Y"},   {62, "X"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(office::calculeazaLiteraColoana(c.code), QString::fromLatin1(c.letters)) << c.code;
    // The row comes first, then the column code: 92 is one past "AA", so row 12 gives "AB12".
    EXPECT_EQ(office::adresaCelulaExcel(1, 65), "A1");
    EXPECT_EQ(office::adresaCelulaExcel(12, 92), "AB12");
}

TEST(OfficeText, CharactersRemovedAndReplaced)
{
    // Every occurrence goes, at the start and at the end alike. An empty search text, as two lines
    // below, changes nothing.
    EXPECT_EQ(office::eliminaCaracter("=SUM(A1:A3)==", "="), "SUM(A1:A3)");
    EXPECT_EQ(office::eliminaCaracter("fara egal", "="), "fara egal");
    EXPECT_EQ(office::eliminaCaracter("a=b", ""), "a=b");
    EXPECT_EQ(office::inlocuiesteCaracter("1.234.567,5", ".", ""), "1234567,5");
    EXPECT_EQ(office::inlocuiesteCaracter("a/b/c", "/", " - "), "a - b - c");
    // A named string shows that the function returns a new text and leaves its argument alone.
    const QString original = "x;y";
    EXPECT_EQ(office::inlocuiesteCaracter(original, ";", ","), "x,y");
    EXPECT_EQ(original, "x;y");
}

// Opens a workbook in the fake desktop for each test. Tests write through the automation object
// and check the outcome in the workbook model behind it.
class OfficeCellsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        excel = platform::sheet::createObject("Excel.Application");
        excel.get("Workbooks").call("Add");
        sheet = excel.get("ActiveWorkbook").get("ActiveSheet");
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // The model of the first sheet, looked up anew at each call from the same automation object
    // the writers use.
    const Sheet &model() const { return platform::sheet::workbookOf(sheet)->sheet(0); }

    // Declared first, so it exists before SetUp() creates the application and outlives the two
    // automation values below.
    sheettest::FakeDesktop desktop;
    // Holds the prepared range and value commands. The writers receive them as the second way to
    // reach a cell when the direct call fails.
    office::ComenziAutomatizare k;
    Variant excel;
    Variant sheet;
};

TEST_F(OfficeCellsTest, TextsNumbersAndStyles)
{
    // The arguments after the sheet are row, column code, value, alignment and font size: row 1
    // and code 66 mean B1, aligned 2, at 10 points.
    office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, sheet, 1, 66, "=SUM(A1:A3)", 2, 10);
    office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, sheet, 3, 65, QStringLiteral("Cantitate în stoc"), 3, 10,
                                     "Bold");
    office::scrieNumarCelulaExcel(k.rangeGet, k.valueSet, sheet, 4, 67, 1234.5, 1, 9);
    office::scrieNumarCelulaExcelStil(k.rangeGet, k.valueSet, sheet, 5, 67, -0.25, 1, 10, "Normal");

    // No text written through the writers is ever a formula.
    EXPECT_EQ(model().cell("B1")->kind, Cell::Kind::Text);
    // The leading "=" is gone from the stored text.
    EXPECT_EQ(model().cell("B1")->text, "SUM(A1:A3)");
    EXPECT_EQ(model().format("B1").horizontalAlignment, 2);
    EXPECT_EQ(model().format("B1").fontSize, 10);
    EXPECT_EQ(model().cell("A3")->text, QStringLiteral("Cantitate în stoc"));
    EXPECT_TRUE(model().format("A3").bold);
    EXPECT_EQ(model().format("A3").horizontalAlignment, 3);
    EXPECT_EQ(model().cell("C4")->kind, Cell::Kind::Number);
    EXPECT_EQ(model().cell("C4")->number, 1234.5);
    EXPECT_EQ(model().format("C4").fontSize, 9);
    EXPECT_FALSE(model().format("C4").bold);
    EXPECT_EQ(model().cell("C5")->number, -0.25);
    EXPECT_TRUE(model().format("C5").numberFormat.isEmpty()); // numbers get no format of their own
}

// Passes each property value as text and checks what the cell makes of it: a truth value, an
// integer or a number format.
TEST_F(OfficeCellsTest, PropertiesFromTheirTexts)
{
    principalFM()->textSeparatorZecimal = ",";
    struct Case
    {
        const char *address;
        const char *property;
        const char *value;
        bool wrap;
        const char *numberFormat;
        // In the cases that do not set the alignment, 1 is what the untouched cell reports.
        int alignment;
    } cases[] = {
        {"A1:A1", "WrapText", "true", true, "", 1},
        {"A2:A2", "WrapText", "True", true, "", 1}, // no integer: assigned as the word, which the program reads
        {"A3:A3", "WrapText", "false", false, "", 1},
        {"A4:A4", "HorizontalAlignment", "3", false, "", 3},
        {"A5:A5", "Oricare", "0.00", false, "0.00", 1}, // a number format goes to NumberFormat, whatever the name
        {"A6:A6", "NumberFormat", "0,00###", false, "0,00###", 1},
        {"A7:A7", "NumberFormat", "0,00", false, "0,00", 1},
        {"A8:A8", "NumberFormat", "#,##0", false, "#,##0", 1},
    };
    // All cases are applied before the first check, so a call that changed the cell of another
    // case would be caught.
    for (const Case &c : cases)
        office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, sheet, c.address, c.property, c.value);
    for (const Case &c : cases) {
        // Cuts "A1:A1" down to "A1", since format() is asked for a single cell.
        const platform::sheet::CellFormat &f = model().format(QString::fromLatin1(c.address).section(':', 0, 0));
        EXPECT_EQ(f.wrapText, c.wrap) << c.address;
        EXPECT_EQ(f.numberFormat, c.numberFormat) << c.address;
        EXPECT_EQ(f.horizontalAlignment, c.alignment) << c.address;
    }
    // The date format is no integer: the cell gets it as text.
    office::seteazaProprietateCelulaExcel(k.rangeGet, k.valueSet, sheet, 9, 65, "NumberFormat", "[$-409]d-mmm-yyyy;@");
    EXPECT_EQ(model().format("A9").numberFormat, "[$-409]d-mmm-yyyy;@");
    // A property the program does not have reaches the caller.
    EXPECT_THROW(office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, sheet, "A1", "Culoare", "3"),
                 AutomationError);
}

TEST_F(OfficeCellsTest, WidthsColoursFramesFitAndFilter)
{
    // Puts texts of 8, 10 and 12 characters into A4, A5 and A6, so that the fitted width shows
    // which rows were measured.
    for (int r = 4; r <= 6; ++r)
        office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, sheet, r, 65, QString(r * 2, QLatin1Char('x')), 2, 11);
    office::seteazaLatimeColoanaExcel(k.rangeGet, k.valueSet, sheet, "B:B", 25);
    office::coloreazaDomeniuExcel(k.rangeGet, k.valueSet, sheet, "A3:C3", 36);
    office::traseazaBorduriExcel(k.rangeGet, k.valueSet, sheet, "A4:C6", 3, 3, 3, 1);
    // Here the column code comes before the row: 65, 4 and 66, 5 mean A4:B5. The 10 characters in
    // A5 decide the width, not the 12 in A6.
    office::autoDimensioneazaColoaneExcel(k.rangeGet, sheet, 65, 4, 66, 5);
    office::aplicaFiltruAutomatExcel(k.rangeGet, k.valueSet, sheet, "A4:Z7");

    EXPECT_EQ(model().columnWidth(2), 25);
    EXPECT_EQ(model().format("C3").fillRgb, 0xFFFF99);
    EXPECT_EQ(model().format("C3").fillColorIndex, 36);
    // B5 lies inside the framed A4:C6, so its top border shows that the inner lines are drawn too
    // and not just the outline.
    const platform::sheet::Border top = model().format("B5").borders[platform::sheet::TopSide];
    EXPECT_EQ(top.lineStyle, 3);
    EXPECT_EQ(top.weight, 3);
    EXPECT_EQ(top.colorIndex, 1);
    EXPECT_DOUBLE_EQ(model().columnWidth(1), 11); // row 6 lies outside A4:B5
    EXPECT_EQ(model().autoFilter()->address(), "A4:Z7");
}

// Makes chosen calls fail a set number of times, by name and by path. A single refusal on the
// direct path must go unnoticed by the caller, except for the parts that are not retried.
TEST_F(OfficeCellsTest, FailedLookupOrValueIsMadeOnceMoreThroughTheCommands)
{
    // The direct range lookup refused once, then the direct assignment of the value.
    platform::sheet::failCalls(sheet, CallPath::Direct, "Range", 1);
    // The refusal hits the direct lookup, so the cell is reached through the prepared range
    // command; value and font size must still arrive.
    office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, sheet, 1, 65, "dupa reluare", 2, 10);
    EXPECT_EQ(model().cell("A1")->text, "dupa reluare");
    EXPECT_EQ(model().format("A1").fontSize, 10);

    Variant range = sheet.get("Range", {"A2"});
    // Now the lookup works and the assignment of the value is refused, which tests the other
    // prepared command.
    platform::sheet::failCalls(sheet, CallPath::Direct, "Value", 1);
    office::scrieNumarCelulaExcel(k.rangeGet, k.valueSet, sheet, 2, 65, 7.5, 1, 10);
    EXPECT_EQ(model().cell("A2")->number, 7.5);

    // A refused font style is made once more.
    platform::sheet::failCalls(sheet, CallPath::Direct, "FontStyle", 1);
    office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, sheet, 3, 65, "gros", 2, 10, "Bold");
    EXPECT_TRUE(model().format("A3").bold);

    // A column width whose direct lookup fails is set through the prepared range command.
    platform::sheet::failCalls(sheet, CallPath::Direct, "Columns", 1);
    office::seteazaLatimeColoanaExcel(k.rangeGet, k.valueSet, sheet, "D:D", 14);
    EXPECT_EQ(model().columnWidth(4), 14);

    // When the second attempt fails too, the caller gets the error.
    platform::sheet::failCalls(sheet, CallPath::Direct, "Range", 1);
    // With both paths refused once, no attempt is left.
    platform::sheet::failCalls(sheet, CallPath::Command, "Range", 1);
    EXPECT_THROW(office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, sheet, 4, 65, "nu", 2, 10), AutomationError);
    // A null cell shows that nothing was written before the error came out.
    EXPECT_EQ(model().cell("A4"), nullptr);

    // Font and alignment are not protected.
    platform::sheet::failCalls(sheet, CallPath::Direct, "Font", 1);
    // A single refusal is enough here, as no second attempt follows it.
    EXPECT_THROW(office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, sheet, 5, 65, "x", 2, 10), AutomationError);
}

// The Calc writers take the row as an index from 0, while the column codes still start at 65: row
// 1 with code 65 lands in A2, row 3 with code 66 in B4.
TEST(OfficeCalcCells, RowNumbersAreZeroBasedIndexes)
{
    sheettest::FakeDesktop desktop;
    Variant calc = platform::sheet::createObject("com.sun.star.ServiceManager");
    // Follows the route of the real program: service manager, then desktop, then a new empty
    // spreadsheet.
    Variant document = calc.call("createInstance", {"com.sun.star.frame.Desktop"})
                           .call("loadComponentFromURL", {"private:factory/scalc", "_blank", 0, QVariantList()});
    Variant sheet = document.call("getSheets").call("getByName", {"Sheet1"});
    const Sheet &model = platform::sheet::workbookOf(sheet)->sheet(0);

    office::scrieCelulaCalc(sheet, 1, 65, "=A1 ramane", 12);
    office::scrieCelulaCalcIngrosat(sheet, 3, 66, "Antet", 10, "Bold");
    // The same call as above but for the small "b", which must leave the cell without bold.
    office::scrieCelulaCalcIngrosat(sheet, 3, 67, "Antet", 10, "bold");

    EXPECT_EQ(model.cell("A1"), nullptr); // the first row of the sheet stays empty
    // Unlike the Excel writers, this one keeps the leading "=" in the text.
    EXPECT_EQ(model.cell("A2")->text, "=A1 ramane");
    EXPECT_EQ(model.format("A2").fontSize, 12);
    EXPECT_TRUE(model.format("B4").bold);
    EXPECT_FALSE(model.format("C4").bold); // only "Bold" exactly
    // Without a fixture the test clears the instances itself, while the fake desktop still exists.
    platform::ui::destroyAllInstances();
}

} // namespace
