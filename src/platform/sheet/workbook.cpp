/*
 * Keeps a workbook in memory, with its sheets, cells, formats, widths and merged blocks, and turns
 * addresses such as "B3" into numbers and back. A cell does not hold its format but an id in its
 * sheet's format table, which intern() fills so that equal formats share one entry. Cells come
 * into being through touch(), which changeFormat() and merge() also use. For display,
 * displayText() reads a cell, has a formula worked out afresh and passes the number through
 * formatNumber(). Rows and columns count from 1, while the vectors behind them count from 0.
 */
#include "platform/sheet/workbook.h"

#include "platform/sheet/formula.h"

#include <QHash>

#include <cmath>

namespace platform::sheet {

// --- Addresses ---

bool Range::isValid() const
{
    // Together these tests bound all four edges: top is at least 1 and at most bottom, which is at
    // most kMaxRows, and the columns likewise.
    return top >= 1 && left >= 1 && top <= bottom && left <= right && bottom <= kMaxRows && right <= kMaxColumns;
}

bool Range::contains(int row, int column) const
{
    return row >= top && row <= bottom && column >= left && column <= right;
}

// Two blocks overlap when each starts no later than the other ends, in both directions. A1:B2 and
// B2:C3 share B2 and count; A1 and B1 do not, because column 2 <= 1 fails.
bool Range::intersects(const Range &o) const
{
    return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
}

QString Range::address() const
{
    // Columns are tested before rows, so the whole sheet, which is both, comes out as "A:XFD".
    if (wholeColumns())
        return columnLetters(left) + QLatin1Char(':') + columnLetters(right);
    if (wholeRows())
        return QString::number(top) + QLatin1Char(':') + QString::number(bottom);
    const QString first = columnLetters(left) + QString::number(top);
    if (top == bottom && left == right)
        return first;
    return first + QLatin1Char(':') + columnLetters(right) + QString::number(bottom);
}

QString columnLetters(int column)
{
    if (column < 1 || column > kMaxColumns)
        return QString();
    QString letters;
    // Letters are digits from 1 to 26 with no zero, hence the column - 1 in both steps. For 28, 27
    // % 26 = 1 gives "B" and 27 / 26 = 1 leaves column 1, which gives "A": "AB".
    while (column > 0) {
        const int r = (column - 1) % 26;
        letters.prepend(QChar(u'A' + r));
        column = (column - 1) / 26;
    }
    return letters;
}

int columnNumber(QStringView letters)
{
    // Three letters reach past the last column "XFD", and the limit also keeps n far from
    // overflow. "AB" gives 1 * 26 + 2 = 28, while "XFE" gives 16385 and is turned down at the end.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u - u'A' + 1);
    }
    return n <= kMaxColumns ? n : 0;
}

namespace {

// One end of an address: letters, digits or both, each optionally after "$".
struct End
{
    int row = 0;    // 0 = none
    int column = 0; // 0 = none
};

// Reads from left to right and must use up the whole text: "$B$3" gives column 2 and row 3, "B"
// gives column 2 and row 0. Numbers outside the sheet yield nullopt, so a returned End is within
// its limits.
std::optional<End> parseEnd(QStringView text)
{
    End e;
    int p = 0;
    if (p < text.size() && text[p] == u'$')
        ++p;
    const int lettersStart = p;
    while (p < text.size() && text[p].isLetter())
        ++p;
    if (p > lettersStart) {
        e.column = columnNumber(text.mid(lettersStart, p - lettersStart));
        if (e.column == 0)
            return std::nullopt;
        if (p < text.size() && text[p] == u'$')
            ++p;
    } else if (p > 0) {
        // "$3" alone is no address
        return std::nullopt;
    }
    const int digitsStart = p;
    while (p < text.size() && text[p].isDigit())
        ++p;
    // Anything left over makes the address invalid. This is also what rejects a second colon,
    // since "A1:B2:C3" hands "B2:C3" to the second call.
    if (p != text.size())
        return std::nullopt;
    if (p > digitsStart) {
        bool ok = false;
        e.row = text.mid(digitsStart).toInt(&ok);
        if (!ok || e.row < 1 || e.row > kMaxRows)
            return std::nullopt;
    }
    if (e.row == 0 && e.column == 0)
        return std::nullopt;
    return e;
}

} // namespace

std::optional<Range> Range::parse(const QString &address)
{
    const QString text = address.trimmed();
    const int colon = text.indexOf(QLatin1Char(':'));
    const auto a = parseEnd(QStringView(text).left(colon < 0 ? text.size() : colon));
    if (!a)
        return std::nullopt;
    // Without a colon both ends are the same, so "B3" becomes a block of one cell and "B" one
    // whole column.
    End b = *a;
    if (colon >= 0) {
        const auto second = parseEnd(QStringView(text).mid(colon + 1));
        if (!second)
            return std::nullopt;
        b = *second;
    }
    const bool aColumnOnly = a->row == 0;
    const bool aRowOnly = a->column == 0;
    const bool bColumnOnly = b.row == 0;
    const bool bRowOnly = b.column == 0;
    // Both ends must be of the same kind: "A1:C3", "B:D" and "3:5" pass, "A1:C" and "A:3" do not.
    if (aColumnOnly != bColumnOnly || aRowOnly != bRowOnly)
        return std::nullopt;
    if (aRowOnly && colon < 0)
        return std::nullopt; // "3" alone is no address
    Range r;
    // Each case sorts its ends, so "C3:A1" gives the same block as "A1:C3". Missing rows or
    // columns are filled up to the sheet's limits, which is how wholeColumns() and wholeRows()
    // recognise the result.
    if (aColumnOnly) {
        r = Range::columns(qMin(a->column, b.column), qMax(a->column, b.column));
    } else if (aRowOnly) {
        r = {qMin(a->row, b.row), 1, qMax(a->row, b.row), kMaxColumns};
    } else {
        r = {qMin(a->row, b.row), qMin(a->column, b.column), qMax(a->row, b.row), qMax(a->column, b.column)};
    }
    return r;
}

// --- Formats ---

bool CellFormat::operator==(const CellFormat &o) const
{
    // Every field takes part, because intern() uses this comparison to decide that two cells may
    // share an entry. A field left out would let one cell take on another's format.
    for (int s = 0; s < SideCount; ++s) {
        if (!(borders[s] == o.borders[s]))
            return false;
    }
    return fontSize == o.fontSize && bold == o.bold && italic == o.italic
        && horizontalAlignment == o.horizontalAlignment && wrapText == o.wrapText
        && fillColorIndex == o.fillColorIndex && fillRgb == o.fillRgb && fontName == o.fontName
        && numberFormat == o.numberFormat;
}

// Hashes the same fields that operator== compares, as QHash needs equal keys to have equal hashes.
// A new field that is compared may be added here, but one that is not compared must stay out.
size_t qHash(const CellFormat &f, size_t seed)
{
    seed = qHashMulti(seed, f.fontName, f.fontSize, (f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.wrapText ? 4 : 0),
                      f.horizontalAlignment, f.numberFormat, f.fillColorIndex, f.fillRgb);
    for (const Border &b : f.borders)
        seed = qHashMulti(seed, b.lineStyle, b.weight, b.colorIndex);
    return seed;
}

QString fileNumberFormat(const QString &format)
{
    // "0,00" is a writer's regional form of "0.00": a comma between two zeros,
    // and no point anywhere. "#,##0" keeps its thousand separator.
    if (!format.contains(QLatin1Char('.')) && format.contains(QLatin1String("0,0"))) {
        QString f = format;
        return f.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return format;
}

QString formatNumber(double value, const QString &format)
{
    // Just the first section of the format is used, for negative numbers as well, after a decimal
    // comma has become a point.
    const QString code = fileNumberFormat(format).section(QLatin1Char(';'), 0, 0);
    if (code.isEmpty() || code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
        || code == QLatin1String("@")) {
        QString t = QString::number(value, 'g', 10);
        return t;
    }
    const int point = code.indexOf(QLatin1Char('.'));
    // Counts the places after the point: "0" must be shown, "#" only when it is not a trailing
    // zero. "0.0#" gives required 1 and optional 1.
    int required = 0;
    int optional = 0;
    if (point >= 0) {
        for (int i = point + 1; i < code.size(); ++i) {
            if (code.at(i) == QLatin1Char('0'))
                ++required;
            else if (code.at(i) == QLatin1Char('#'))
                ++optional;
            else
                break;
        }
    }
    // The number is rounded to the most places allowed, then loses its spare zeros. With
    // "#,##0.0#", 1234.5 becomes "1234.50", is cut back to the minimum length of 6 as "1234.5",
    // and ends as "1,234.5".
    QString t = QString::number(value, 'f', required + optional);
    if (optional > 0) {
        const int minimum = t.indexOf(QLatin1Char('.')) + 1 + required;
        while (t.size() > minimum && t.endsWith(QLatin1Char('0')))
            t.chop(1);
        // With no required places the point can be left bare: "0.##" turns 3 into "3.00", then
        // "3.", then "3".
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (code.contains(QLatin1Char(','))) {
        const int end = t.indexOf(QLatin1Char('.')) < 0 ? t.size() : t.indexOf(QLatin1Char('.'));
        // Goes from right to left so that inserted commas do not shift the places still to come. A
        // minus sign moves the lower limit to 1, which keeps -123 from becoming "-,123".
        for (int i = end - 3; i > (t.startsWith(QLatin1Char('-')) ? 1 : 0); i -= 3)
            t.insert(i, QLatin1Char(','));
    }
    return t;
}

int paletteRgb(int colorIndex)
{
    static const int palette[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
    };
    // The table starts with index 1. Codes such as xl::None and xl::Automatic lie outside it and
    // give -1.
    return (colorIndex >= 1 && colorIndex <= 56) ? palette[colorIndex - 1] : -1;
}

// --- Sheet ---

Sheet::Sheet(const QString &name, double fontSize)
    : m_name(name)
{
    // Format 0 is the sheet's base format. Cells without any other format fall back to id 0, and
    // defaultFontSize() reads the first entry, so the table must never be empty.
    CellFormat base;
    base.fontSize = fontSize;
    m_formats.push_back(base);
    m_formatIds.insert(base, 0);
}

// Rows differ in length, each reaching to its furthest touched cell, so both limits are tested.
// The pointer holds only until touch() next enlarges the storage.
const Cell *Sheet::cell(int row, int column) const
{
    if (row < 1 || row > lastRow() || column < 1)
        return nullptr;
    const std::vector<Cell> &cells = m_rows[row - 1];
    return column <= static_cast<int>(cells.size()) ? &cells[column - 1] : nullptr;
}

// A block answers with its top left cell, and a column such as "B" with its cell in row 1.
const Cell *Sheet::cell(const QString &address) const
{
    const auto r = Range::parse(address);
    return r ? cell(r->top, r->left) : nullptr;
}

// A row's format wins over the column's where they cross; with neither, the base format 0 applies.
int Sheet::baseFormat(int row, int column) const
{
    const auto r = m_rowFormats.constFind(row);
    if (r != m_rowFormats.constEnd())
        return r.value();
    return m_columnFormats.value(column, 0);
}

// Row and column must be at least 1. Every cell between the row's old end and the new column is
// created too, empty and with the row or column format in force now: touching D2 after A2 also
// makes B2 and C2. Later calls can move the cells, so do not keep the reference across them.
Cell &Sheet::touch(int row, int column)
{
    if (row > lastRow())
        m_rows.resize(row);
    std::vector<Cell> &cells = m_rows[row - 1];
    if (column > static_cast<int>(cells.size())) {
        const int from = static_cast<int>(cells.size());
        cells.resize(column);
        for (int c = from; c < column; ++c)
            cells[c].format = baseFormat(row, c + 1);
    }
    m_lastColumn = qMax(m_lastColumn, column);
    return cells[column - 1];
}

const CellFormat &Sheet::format(int row, int column) const
{
    const Cell *c = cell(row, column);
    return m_formats[c ? c->format : baseFormat(row, column)];
}

const CellFormat &Sheet::format(const QString &address) const
{
    const auto r = Range::parse(address);
    return r ? format(r->top, r->left) : m_formats.front();
}

// Entries are added but never removed or reordered, so ids held by cells stay good. Adding one can
// move the table, which ends references obtained from format().
int Sheet::intern(const CellFormat &format)
{
    const auto it = m_formatIds.constFind(format);
    if (it != m_formatIds.constEnd())
        return it.value();
    const int id = static_cast<int>(m_formats.size());
    m_formats.push_back(format);
    m_formatIds.insert(format, id);
    return id;
}

void Sheet::changeFormat(const Range &range, const std::function<void(CellFormat &)> &change)
{
    // Cells that share a format share its changed form too.
    QHash<int, int> changed;
    auto changedId = [&](int id) {
        const auto it = changed.constFind(id);
        if (it != changed.constEnd())
            return it.value();
        // Works on a copy, because other cells may keep the old format and intern() may move
        // m_formats while adding the new one.
        CellFormat f = m_formats[id];
        change(f);
        const int newId = intern(f);
        changed.insert(id, newId);
        return newId;
    };
    // The whole sheet counts as the columns in use.
    if (range.wholeColumns()) {
        const int last = range.wholeRows() ? qMax(m_lastColumn, 1) : range.right;
        for (int c = range.left; c <= last; ++c)
            m_columnFormats[c] = changedId(m_columnFormats.value(c, 0));
    } else if (range.wholeRows()) {
        for (int r = range.top; r <= range.bottom; ++r)
            m_rowFormats[r] = changedId(m_rowFormats.value(r, 0));
    }
    // Existing cells carry their own format ids, so a new column or row default does not reach
    // them and each one in the range is changed here.
    const int lastR = qMin(range.bottom, lastRow());
    for (int r = range.top; r <= lastR; ++r) {
        std::vector<Cell> &cells = m_rows[r - 1];
        const int lastC = qMin(range.right, static_cast<int>(cells.size()));
        for (int c = range.left; c <= lastC; ++c)
            cells[c - 1].format = changedId(cells[c - 1].format);
        if (!range.wholeColumns() && !range.wholeRows()) {
            // Cells never written get their own format.
            for (int c = qMax(lastC + 1, range.left); c <= range.right; ++c) {
                // touch() gives the new cell its row or column format first, and the change is
                // applied on top of that.
                Cell &cell = touch(r, c);
                cell.format = changedId(cell.format);
            }
        }
    }
    if (!range.wholeColumns() && !range.wholeRows()) {
        // Rows below the last stored one do not exist yet. For B2:C5 with three rows stored, this
        // loop covers rows 4 and 5. Whole columns and rows skip it, which avoids creating cells
        // down to the sheet's end.
        for (int r = qMax(lastR + 1, range.top); r <= range.bottom; ++r) {
            for (int c = range.left; c <= range.right; ++c) {
                Cell &cell = touch(r, c);
                cell.format = changedId(cell.format);
            }
        }
    }
}

// Nothing is cached, so each call evaluates the formula against the present cells. A cell that is
// no formula gives 0 without an error.
FormulaValue Sheet::formulaValue(int row, int column) const
{
    const Cell *c = cell(row, column);
    if (!c || c->kind != Cell::Kind::Formula)
        return {};
    return evaluateFormula(*this, c->text);
}

FormulaValue Sheet::numericValue(int row, int column) const
{
    const Cell *c = cell(row, column);
    if (!c)
        return {};
    switch (c->kind) {
    case Cell::Kind::Number: return {c->number, {}};
    case Cell::Kind::Formula: return formulaValue(row, column);
    default: return {};
    }
}

// A formula that fails shows its error text in place of a number, without applying the number
// format.
QString Sheet::displayText(int row, int column) const
{
    const Cell *c = cell(row, column);
    if (!c)
        return QString();
    switch (c->kind) {
    case Cell::Kind::Text: return c->text;
    case Cell::Kind::Number: return formatNumber(c->number, m_formats[c->format].numberFormat);
    case Cell::Kind::Formula: {
        const FormulaValue v = formulaValue(row, column);
        return v.ok() ? formatNumber(v.number, m_formats[c->format].numberFormat) : v.error;
    }
    default: return QString();
    }
}

double Sheet::columnWidth(int column) const
{
    return m_widths.value(column, kDefaultColumnWidth);
}

void Sheet::setColumnWidth(int column, double width)
{
    m_widths[column] = width;
}

void Sheet::autoFitColumns(const Range &range)
{
    // Characters of the default font, scaled by the cell's font; merged cells do not count.
    const int lastR = qMin(range.bottom, lastRow());
    const int lastC = qMin(range.right, m_lastColumn);
    for (int c = range.left; c <= lastC; ++c) {
        // -1 means that no cell has counted yet; a column that stays so keeps its present width.
        double widest = -1;
        for (int r = range.top; r <= lastR; ++r) {
            const Cell *cell = this->cell(r, c);
            if (!cell || cell->kind == Cell::Kind::Empty)
                continue;
            bool merged = false;
            for (const Range &m : m_merges)
                merged = merged || m.contains(r, c);
            if (merged)
                continue;
            const CellFormat &f = m_formats[cell->format];
            int longest = 0;
            const QStringList lines = displayText(r, c).split(QLatin1Char('\n'));
            for (const QString &line : lines)
                longest = qMax(longest, static_cast<int>(line.size()));
            // One character of padding is added at the end: five bold characters at size 11 give 5
            // * 1 * 1.1 + 1 = 6.5, and five plain ones at size 22 give 11.
            const double w = longest * (f.fontSize / 11.0) * (f.bold ? 1.1 : 1.0) + 1.0;
            widest = qMax(widest, w);
        }
        if (widest >= 0)
            m_widths[c] = qMin(255.0, std::round(widest * 100) / 100);
    }
}

void Sheet::merge(const Range &range)
{
    // Overlapping blocks go first, so blocks in m_merges never share a cell.
    unmerge(range);
    m_merges.append(range);
    // Only the top left cell keeps its value.
    for (int r = range.top; r <= qMin(range.bottom, lastRow()); ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            if (r == range.top && c == range.left)
                continue;
            // Only cells that exist are emptied, so touch() creates nothing here. The format id is
            // left alone, and fills and borders survive the merge.
            if (cell(r, c)) {
                Cell &cell = touch(r, c);
                cell.kind = Cell::Kind::Empty;
                cell.text.clear();
                cell.number = 0;
            }
        }
    }
}

// A block that shares even one cell with the range is dropped whole. Values cleared by merge() do
// not come back.
void Sheet::unmerge(const Range &range)
{
    m_merges.removeIf([&](const Range &m) { return m.intersects(range); });
}

// --- Workbook ---

Workbook::Workbook(double fontSize)
    : m_fontSize(fontSize)
{
}

// The reference lasts only until the next addSheet(), which may move the sheets; sheet(index)
// fetches it again.
Sheet &Workbook::addSheet(const QString &name)
{
    m_sheets.emplace_back(name, m_fontSize);
    return m_sheets.back();
}

// Upper and lower case count as equal, and the first match wins. The index counts from 0, as
// sheet() expects.
int Workbook::sheetIndex(const QString &name) const
{
    for (int i = 0; i < sheetCount(); ++i) {
        if (m_sheets[i].name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace platform::sheet
