#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

namespace platform::sheet {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxTextLength = 32767;
constexpr double kDefaultColumnWidth = 8.43;

// The spreadsheet program's codes that have a name in the code.
namespace xl {
constexpr int None = -4142;      // no colour, no line
constexpr int Automatic = -4105; // the program's own colour
constexpr int Continuous = 1;
constexpr int Hairline = 1;
constexpr int Thin = 2;
constexpr int Medium = -4138;
constexpr int Thick = 4;
constexpr int AlignGeneral = 1;
constexpr int AlignLeft = 2;
constexpr int AlignCenter = 3;
} // namespace xl

// A block of cells, 1-based and inclusive. Whole columns run from row 1 to the
// last row of the sheet, whole rows from column A to the last column.
struct Range
{
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    bool isValid() const;
    bool contains(int row, int column) const;
    bool intersects(const Range &other) const;
    bool wholeColumns() const { return top == 1 && bottom == kMaxRows; }
    bool wholeRows() const { return left == 1 && right == kMaxColumns; }
    int rowCount() const { return bottom - top + 1; }
    int columnCount() const { return right - left + 1; }
    // "A1", "A1:C3", "B:B", "3:3".
    QString address() const;
    bool operator==(const Range &o) const
    {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
    }

    static Range cell(int row, int column) { return {row, column, row, column}; }
    static Range columns(int first, int last) { return {1, first, kMaxRows, last}; }
    // An address as a user types it: "B1", "$B$1", "A1:C3", "B:B", "B", "3:3".
    static std::optional<Range> parse(const QString &address);
};

// 1 -> "A", 27 -> "AA"; "" outside the sheet.
QString columnLetters(int column);
// "A" -> 1; 0 when the text is not column letters of the sheet.
int columnNumber(QStringView letters);

// One side of a cell's frame, in the program's codes.
struct Border
{
    int lineStyle = xl::None;
    int weight = xl::Thin;
    int colorIndex = xl::Automatic;
    bool operator==(const Border &o) const
    {
        return lineStyle == o.lineStyle && weight == o.weight && colorIndex == o.colorIndex;
    }
};

enum BorderSide { LeftSide, RightSide, TopSide, BottomSide, SideCount };

struct CellFormat
{
    QString fontName; // "" = the program's font
    double fontSize = 11;
    bool bold = false;
    bool italic = false;
    int horizontalAlignment = xl::AlignGeneral; // 1 general, 2 left, 3 centred, 4 right, 5 fill, 6 justify, 7 across
    bool wrapText = false;
    QString numberFormat; // as the writer gave it; "" = general
    int fillColorIndex = xl::None; // palette index of the fill, when it was given as one
    int fillRgb = -1;              // 0xRRGGBB of the fill; -1 = none
    Border borders[SideCount];

    bool operator==(const CellFormat &o) const;
    bool operator!=(const CellFormat &o) const { return !(*this == o); }
};
size_t qHash(const CellFormat &format, size_t seed = 0);

struct Cell
{
    enum class Kind : unsigned char { Empty, Text, Number, Formula };
    Kind kind = Kind::Empty;
    QString text; // the text, or the formula with its "="
    double number = 0;
    int format = 0; // index in the sheet's format table
};

// The outcome of a formula: a number, or the program's error text ("#DIV/0!").
struct FormulaValue
{
    double number = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

class Sheet
{
public:
    Sheet(const QString &name, double fontSize);

    QString name() const { return m_name; }
    double defaultFontSize() const { return m_formats.front().fontSize; }

    // Cells by row and column from 1; nullptr for a cell never touched.
    const Cell *cell(int row, int column) const;
    const Cell *cell(const QString &address) const;
    Cell &touch(int row, int column);
    int lastRow() const { return static_cast<int>(m_rows.size()); }
    int lastColumn() const { return m_lastColumn; }

    // The format a cell shows (its own, or its row's or column's for a cell never written).
    const CellFormat &format(int row, int column) const;
    const CellFormat &format(const QString &address) const;
    const CellFormat &formatAt(int id) const { return m_formats[id]; }
    int formatCount() const { return static_cast<int>(m_formats.size()); }
    int intern(const CellFormat &format);
    // Changes the format of every cell of the range; whole columns and rows also
    // keep the change for the cells written there later.
    void changeFormat(const Range &range, const std::function<void(CellFormat &)> &change);
    const QMap<int, int> &columnFormats() const { return m_columnFormats; }
    const QMap<int, int> &rowFormats() const { return m_rowFormats; }

    // The value of a formula cell, worked out from the cells it names.
    FormulaValue formulaValue(int row, int column) const;
    // A number for arithmetic: numbers, formulas' results, 0 for texts and empty cells.
    FormulaValue numericValue(int row, int column) const;
    // The text the program shows for the cell.
    QString displayText(int row, int column) const;

    // Widths in characters of the default font.
    double columnWidth(int column) const;
    void setColumnWidth(int column, double width);
    const QMap<int, double> &columnWidths() const { return m_widths; }
    // Each column of the range takes the width of its widest text inside the range.
    void autoFitColumns(const Range &range);

    std::optional<Range> autoFilter() const { return m_autoFilter; }
    void setAutoFilter(std::optional<Range> range) { m_autoFilter = range; }
    const QVector<Range> &merges() const { return m_merges; }
    void merge(const Range &range);
    void unmerge(const Range &range);

    int paperSize = 0;   // the program's paper codes (9 = A4); 0 = not set
    int orientation = 0; // 1 portrait, 2 landscape; 0 = not set

private:
    int baseFormat(int row, int column) const;

    QString m_name;
    std::vector<std::vector<Cell>> m_rows; // m_rows[row - 1][column - 1]
    int m_lastColumn = 0;
    std::vector<CellFormat> m_formats;
    QHash<CellFormat, int> m_formatIds;
    QMap<int, int> m_columnFormats;
    QMap<int, int> m_rowFormats;
    QMap<int, double> m_widths;
    std::optional<Range> m_autoFilter;
    QVector<Range> m_merges;
};

// A workbook as the spreadsheet program holds it while a writer fills it.
class Workbook
{
public:
    explicit Workbook(double fontSize = 11);

    Sheet &addSheet(const QString &name);
    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    Sheet &sheet(int index) { return m_sheets[index]; }
    const Sheet &sheet(int index) const { return m_sheets[index]; }
    // -1 when there is no sheet of that name.
    int sheetIndex(const QString &name) const;

private:
    double m_fontSize;
    std::vector<Sheet> m_sheets;
};

// The number format a writer gave, in the file's notation: formats written with
// the regional decimal comma ("0,00", "0,00###") get the point.
QString fileNumberFormat(const QString &format);
// A number as a cell of that format shows it.
QString formatNumber(double value, const QString &format);
// The RGB colour of a palette index (1 to 56); -1 for other indexes.
int paletteRgb(int colorIndex);

} // namespace platform::sheet
