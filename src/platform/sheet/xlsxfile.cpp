/*
 * Writes a workbook held in memory to an xlsx file through libxlsxwriter and reports failures as
 * AutomationError. Writer opens the library's workbook when constructed, write() adds the sheets
 * in turn and closes it, and the destructor removes the file if that close was never reached.
 * Within a sheet the order matters: column and row defaults and merged blocks come first, then the
 * cells, which fill in the top left of each merge. Library formats are made on demand and
 * remembered per sheet, because a format id has meaning only in its own sheet.
 */
#include "platform/sheet/xlsxfile.h"

#include "platform/sheet/automation.h"
#include "platform/sheet/formula.h"
#include "platform/sheet/workbook.h"

#include <QFile>

#include <xlsxwriter.h>

#include <vector>

namespace platform::sheet {

namespace {

// General alignment and unknown codes give LXW_ALIGN_NONE, which is 0, so format() can skip the
// call with a plain test.
uint8_t alignment(int code)
{
    switch (code) {
    case xl::AlignLeft: return LXW_ALIGN_LEFT;
    case xl::AlignCenter: return LXW_ALIGN_CENTER;
    case 4: return LXW_ALIGN_RIGHT;
    case 5: return LXW_ALIGN_FILL;
    case 6: return LXW_ALIGN_JUSTIFY;
    case 7: return LXW_ALIGN_CENTER_ACROSS;
    default: return LXW_ALIGN_NONE;
    }
}

// The program's line style and weight codes as one line of the file.
uint8_t borderStyle(const Border &b)
{
    // Weight matters only to some styles: a dash of weight xl::Medium becomes a medium dash,
    // whereas dotted and double lines ignore it.
    const bool medium = b.weight == xl::Medium || b.weight == 3;
    switch (b.lineStyle) {
    case xl::None:
    case 0: return LXW_BORDER_NONE;
    case -4115: return medium ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;  // dash
    case -4118: return LXW_BORDER_DOTTED;                                      // dot
    case -4119: return LXW_BORDER_DOUBLE;                                      // double
    case 4: return medium ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;  // dash dot
    case 5: return medium ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case 13: return LXW_BORDER_SLANT_DASH_DOT;
    default: break; // continuous, and the other codes drawn as it
    }
    // Reached by continuous lines and codes without a case above, where weight alone decides. The
    // default weight xl::Thin ends at the last return.
    if (b.weight == xl::Hairline)
        return LXW_BORDER_HAIR;
    if (medium)
        return LXW_BORDER_MEDIUM;
    if (b.weight == xl::Thick)
        return LXW_BORDER_THICK;
    return LXW_BORDER_THIN;
}

class Writer
{
public:
    explicit Writer(const QString &fileName)
        : m_fileName(fileName)
    {
        lxw_workbook_options options{};
        // All rows must stay in memory, because merged blocks are written before the cell loop
        // starts again at row 1. The library's constant memory mode requires rows in rising order.
        options.constant_memory = LXW_FALSE;
        options.use_zip64 = LXW_FALSE;
        m_book = workbook_new_opt(QFile::encodeName(fileName).constData(), &options);
        // Throwing here skips the destructor, as the object was never completed.
        if (!m_book)
            throw AutomationError(QStringLiteral("The workbook %1 cannot be created").arg(fileName));
    }

    ~Writer()
    {
        // m_book is still set only when an exception left write() before its close. Closing also
        // frees the library's workbook, so it comes before the removal.
        if (m_book) {
            // Leave no half-written file behind an error.
            workbook_close(m_book);
            QFile::remove(m_fileName);
        }
    }

    void write(const Workbook &workbook)
    {
        for (int i = 0; i < workbook.sheetCount(); ++i)
            writeSheet(workbook.sheet(i));
        const lxw_error e = workbook_close(m_book);
        // workbook_close() frees the workbook even when it fails, so the pointer is cleared before
        // the throw; otherwise the destructor would close it a second time.
        m_book = nullptr;
        if (e != LXW_NO_ERROR)
            throw AutomationError(QStringLiteral("The workbook %1 cannot be written: %2")
                                      .arg(m_fileName, QString::fromUtf8(lxw_strerror(e))));
    }

private:
    // Row and column count from 1 here, unlike in the library calls, so that the message names the
    // cell as a user knows it.
    void check(lxw_error e, const Sheet &sheet, int row, int column)
    {
        if (e != LXW_NO_ERROR)
            throw AutomationError(QStringLiteral("The cell %1 of %2 cannot be written: %3")
                                      .arg(Range::cell(row, column).address(), sheet.name(),
                                           QString::fromUtf8(lxw_strerror(e))));
    }

    // Turns a format id of the current sheet into a library format, made at first use. nullptr
    // means the file's default format; ids outside the table give it too, which lets callers pass
    // -1 for "none".
    lxw_format *format(const Sheet &sheet, int id)
    {
        if (id < 0 || id >= static_cast<int>(m_formats.size()))
            return nullptr;
        if (m_formats[id] || m_plain[id])
            return m_formats[id];
        const CellFormat &f = sheet.formatAt(id);
        // Compared with a default CellFormat, whose size is 11. In a workbook made with size 10,
        // even format 0 differs and gets an entry of its own.
        if (f == CellFormat()) {
            m_plain[id] = true;
            return nullptr;
        }
        lxw_format *x = workbook_add_format(m_book);
        if (!f.fontName.isEmpty())
            format_set_font_name(x, f.fontName.toUtf8().constData());
        format_set_font_size(x, f.fontSize);
        if (f.bold)
            format_set_bold(x);
        if (f.italic)
            format_set_italic(x);
        if (const uint8_t a = alignment(f.horizontalAlignment))
            format_set_align(x, a);
        if (f.wrapText)
            format_set_text_wrap(x);
        if (!f.numberFormat.isEmpty())
            format_set_num_format(x, fileNumberFormat(f.numberFormat).toUtf8().constData());
        if (f.fillRgb >= 0) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            format_set_bg_color(x, static_cast<lxw_color_t>(f.fillRgb));
        }
        using SetStyle = void (*)(lxw_format *, uint8_t);
        using SetColor = void (*)(lxw_format *, lxw_color_t);
        const SetStyle styles[SideCount] = {format_set_left, format_set_right, format_set_top, format_set_bottom};
        const SetColor colors[SideCount] = {format_set_left_color, format_set_right_color, format_set_top_color,
                                            format_set_bottom_color};
        for (int s = 0; s < SideCount; ++s) {
            const uint8_t style = borderStyle(f.borders[s]);
            if (style == LXW_BORDER_NONE)
                continue;
            styles[s](x, style);
            const int rgb = paletteRgb(f.borders[s].colorIndex);
            // Index 1, black, gives 0 and automatic gives -1; both leave the line in the library's
            // default colour.
            if (rgb > 0)
                colors[s](x, static_cast<lxw_color_t>(rgb));
        }
        m_formats[id] = x;
        return x;
    }

    void writeSheet(const Sheet &sheet)
    {
        lxw_worksheet *ws = workbook_add_worksheet(m_book, sheet.name().toUtf8().constData());
        if (!ws)
            throw AutomationError(QStringLiteral("The sheet %1 cannot be added").arg(sheet.name()));
        // Ids start again from 0 in each sheet, so formats remembered from the sheet before must
        // be dropped.
        m_formats.assign(sheet.formatCount(), nullptr);
        m_plain.assign(sheet.formatCount(), false);

        // Columns: width and the format of cells written there later.
        QMap<int, double> widths = sheet.columnWidths();
        // The library sets a column's width and format in one call, so columns that have only a
        // format join the list with the default width.
        for (auto it = sheet.columnFormats().constBegin(); it != sheet.columnFormats().constEnd(); ++it) {
            if (!widths.contains(it.key()))
                widths.insert(it.key(), LXW_DEF_COL_WIDTH);
        }
        for (auto it = widths.constBegin(); it != widths.constEnd(); ++it) {
            const lxw_col_t c = static_cast<lxw_col_t>(it.key() - 1);
            // A column with a width but no format looks up -1, and format() answers with nullptr.
            check(worksheet_set_column(ws, c, c, it.value(), format(sheet, sheet.columnFormats().value(it.key(), -1))),
                  sheet, 1, it.key());
        }
        for (auto it = sheet.rowFormats().constBegin(); it != sheet.rowFormats().constEnd(); ++it)
            check(worksheet_set_row(
                      ws, static_cast<lxw_row_t>(it.key() - 1), LXW_DEF_ROW_HEIGHT, format(sheet, it.value())),
                sheet, it.key(), 1);

        // Merged blocks first: the file keeps the top left value written below.
        for (const Range &m : sheet.merges()) {
            // A top left cell that was never touched lends the block format 0.
            const Cell *first = sheet.cell(m.top, m.left);
            check(worksheet_merge_range(ws, m.top - 1, m.left - 1, m.bottom - 1, m.right - 1, "",
                                        format(sheet, first ? first->format : 0)),
                  sheet, m.top, m.left);
        }

        for (int r = 1; r <= sheet.lastRow(); ++r) {
            for (int c = 1; c <= sheet.lastColumn(); ++c) {
                const Cell *cell = sheet.cell(r, c);
                // A row's cells are stored without gaps, so the first missing one ends the row.
                if (!cell)
                    break;
                const lxw_row_t row = r - 1;
                const lxw_col_t col = c - 1;
                lxw_format *fmt = format(sheet, cell->format);
                switch (cell->kind) {
                case Cell::Kind::Text:
                    check(worksheet_write_string(ws, row, col, cell->text.toUtf8().constData(), fmt), sheet, r, c);
                    break;
                case Cell::Kind::Number:
                    check(worksheet_write_number(ws, row, col, cell->number, fmt), sheet, r, c);
                    break;
                case Cell::Kind::Formula: {
                    // With its value, for programs that do not work formulas out on opening.
                    const FormulaValue v = sheet.formulaValue(r, c);
                    const QByteArray f = fileFormula(cell->text).toUtf8();
                    // An error text is stored as a string result and a number as a numeric one, to
                    // match what the formula gave.
                    if (v.ok())
                        check(worksheet_write_formula_num(ws, row, col, f.constData(), fmt, v.number), sheet, r, c);
                    else
                        check(worksheet_write_formula_str(ws, row, col, f.constData(), fmt,
                                                          v.error.toUtf8().constData()),
                              sheet, r, c);
                    break;
                }
                case Cell::Kind::Empty:
                    // An empty cell matters only for its format. Those inside a merge were already
                    // written with the block's format, and a blank with the cell's own would
                    // replace it.
                    if (fmt && !inMerge(sheet, r, c))
                        check(worksheet_write_blank(ws, row, col, fmt), sheet, r, c);
                    break;
                }
            }
        }

        if (const auto filter = sheet.autoFilter()) {
            // The library counts from 0, so a filter over whole columns ends at row 1048575.
            const int bottom = qMin(filter->bottom, kMaxRows);
            check(worksheet_autofilter(ws, filter->top - 1, filter->left - 1, bottom - 1, filter->right - 1), sheet,
                  filter->top, filter->left);
        }
        if (sheet.paperSize > 0)
            worksheet_set_paper(ws, static_cast<uint8_t>(sheet.paperSize));
        // Portrait (1) and not set (0) need no call, as portrait is the library's default.
        if (sheet.orientation == 2)
            worksheet_set_landscape(ws);
    }

    static bool inMerge(const Sheet &sheet, int row, int column)
    {
        for (const Range &m : sheet.merges()) {
            if (m.contains(row, column))
                return true;
        }
        return false;
    }

    QString m_fileName;
    lxw_workbook *m_book = nullptr;
    std::vector<lxw_format *> m_formats;
    std::vector<bool> m_plain;
};

} // namespace

// The Writer lives just for this call, so an exception from write() runs its destructor before
// reaching the caller.
void writeXlsx(const Workbook &workbook, const QString &fileName)
{
    Writer writer(fileName);
    writer.write(workbook);
}

} // namespace platform::sheet
