// The stand-in for Excel's automation objects: Application, Workbooks,
// Workbook, Worksheet, Range, Font, Interior, Borders, Border and PageSetup.
// Cells are addressed by text ("B1", "A3:F3", "B:B"), rows and columns from 1.

#include "platform/sheet/automation_p.h"

#include <QLocale>
#include <QPair>

namespace platform::sheet::detail {

namespace {

// Base of the nodes that belong to one workbook. The book is kept as an index into program->books
// rather than as a pointer, so a node does not depend on where the list stores its entries when
// Workbooks.Add makes it grow. The index is used without a bounds check, so whoever builds a node
// must pass one that exists.
class ExcelNode : public Node
{
public:
    ExcelNode(std::shared_ptr<Program> p, int book)
        : Node(std::move(p))
        , m_book(book)
    {
    }
    const Workbook *workbook() const override { return program->books[m_book].workbook.get(); }

protected:
    Workbook &book() const { return *program->books[m_book].workbook; }
    int m_book;
};

// A block of cells of one sheet; `columnsView` is the block's Columns collection.
class RangeNode : public ExcelNode, public std::enable_shared_from_this<RangeNode>
{
public:
    // The range is taken as it is, so the caller checks it first, as Worksheet.Range, Cells and
    // Columns do. The node must be owned by a shared_ptr, because get() calls shared_from_this()
    // for the objects that hang on a range.
    RangeNode(std::shared_ptr<Program> p, int book, int sheet, const Range &range, bool columnsView = false)
        : ExcelNode(std::move(p), book)
        , m_sheet(sheet)
        , m_range(range)
        , m_columnsView(columnsView)
    {
    }
    QString typeName() const override { return QStringLiteral("Range"); }

    Variant get(const QString &name, const QVariantList &args) override;
    void set(const QString &name, const QVariantList &args, const QVariant &value) override;
    Variant call(const QString &name, const QVariantList &args) override;

    Sheet &sheet() const { return book().sheet(m_sheet); }
    const Range &range() const { return m_range; }
    // Reading a format property answers for the top left cell alone, even when other cells of the
    // block differ, while changeFormat() writes to the whole block.
    const CellFormat &firstFormat() const { return sheet().format(m_range.top, m_range.left); }
    void changeFormat(const std::function<void(CellFormat &)> &change) { sheet().changeFormat(m_range, change); }

private:
    // Value and Formula reach every cell: not whole columns or rows.
    void forEachCell(const QString &name, const std::function<void(int, int)> &fn)
    {
        // Checked before the loop, so a refused block has none of its cells changed. The loop
        // below counts on cannotSet() not returning.
        if (m_range.wholeColumns() || m_range.wholeRows())
            cannotSet(name, QStringLiteral("too many cells"));
        // Goes row by row with both ends included: A1:B2 gives (1,1), (1,2), (2,1), (2,2).
        for (int r = m_range.top; r <= m_range.bottom; ++r) {
            for (int c = m_range.left; c <= m_range.right; ++c)
                fn(r, c);
        }
    }

    int m_sheet;
    Range m_range;
    // Matters only to AutoFit, which refuses a block of cells unless it was reached through
    // Columns.
    bool m_columnsView;
};

// Holds no format of its own: reads and writes go through the shared RangeNode to the sheet.
// Because it shares ownership of that node, a Font object stays usable after the caller has
// dropped the Range it came from.
class FontNode : public Node
{
public:
    // The base is initialised before m_range, so range->program is read before range is moved
    // from. The Interior, Border and Borders nodes rely on the same order.
    explicit FontNode(std::shared_ptr<RangeNode> range)
        : Node(range->program)
        , m_range(std::move(range))
    {
    }
    QString typeName() const override { return QStringLiteral("Font"); }
    const Workbook *workbook() const override { return m_range->workbook(); }

    Variant get(const QString &name, const QVariantList &) override
    {
        const CellFormat &f = m_range->firstFormat();
        if (is(name, "Size"))
            return Variant(f.fontSize);
        if (is(name, "Bold"))
            return Variant(f.bold);
        if (is(name, "Italic"))
            return Variant(f.italic);
        if (is(name, "Name"))
            return Variant(f.fontName);
        if (is(name, "FontStyle")) {
            // Builds the same words that set() accepts: bold and italic give "Bold Italic", italic
            // alone gives "Italic" without a leading space, and neither leaves the text empty,
            // which is reported as "Regular".
            QString style = f.bold ? QStringLiteral("Bold") : QString();
            if (f.italic)
                style += style.isEmpty() ? QStringLiteral("Italic") : QStringLiteral(" Italic");
            return Variant(style.isEmpty() ? QStringLiteral("Regular") : style);
        }
        // No return follows, so unknown() must not come back; the other get() methods end the same
        // way.
        unknown(name);
    }

    void set(const QString &name, const QVariantList &, const QVariant &value) override
    {
        if (is(name, "Size")) {
            const double size = toDouble(value);
            // Both ends are allowed. The check stands before changeFormat(), so a refused size
            // leaves the block as it was.
            if (size < 1 || size > 409)
                cannotSet(name);
            m_range->changeFormat([size](CellFormat &f) { f.fontSize = size; });
        } else if (is(name, "Bold")) {
            const bool b = toBool(value);
            m_range->changeFormat([b](CellFormat &f) { f.bold = b; });
        } else if (is(name, "Italic")) {
            const bool b = toBool(value);
            m_range->changeFormat([b](CellFormat &f) { f.italic = b; });
        } else if (is(name, "Name")) {
            const QString n = toText(value).trimmed();
            m_range->changeFormat([n](CellFormat &f) { f.fontName = n; });
        } else if (is(name, "FontStyle")) {
            // "Regular", "Normal", "Bold", "Italic", "Bold Italic", in any letter case.
            bool bold = false;
            // Both flags start as false and both are written at the end, so a style replaces the
            // old one as a whole: "Italic" on a bold cell makes it italic and no longer bold.
            bool italic = false;
            const QStringList words = toText(value).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Blank text yields no words, since empty parts are skipped, and is refused rather
            // than read as "Regular".
            if (words.isEmpty())
                cannotSet(name);
            // All words are checked before any format changes, so "Bold Wide" changes nothing.
            // "Regular" and "Normal" are accepted but clear nothing: "Regular Bold" still ends up
            // bold.
            for (const QString &w : words) {
                if (is(w, "Bold"))
                    bold = true;
                else if (is(w, "Italic") || is(w, "Oblique"))
                    italic = true;
                else if (!is(w, "Regular") && !is(w, "Normal"))
                    cannotSet(name, w);
            }
            m_range->changeFormat([bold, italic](CellFormat &f) {
                f.bold = bold;
                f.italic = italic;
            });
        } else {
            unknown(name);
        }
    }

private:
    std::shared_ptr<RangeNode> m_range;
};

// Shared by Interior and Border, which is why the message takes the class name from the node. The
// two special values None and Automatic pass without a palette entry; any other index needs one,
// and a negative paletteRgb() marks an index that has none.
int checkedColorIndex(const Node &node, const QVariant &value)
{
    const int index = toInt(value);
    if (index != xl::None && index != xl::Automatic && paletteRgb(index) < 0)
        throw AutomationError(
            QStringLiteral("Unable to set the ColorIndex property of the %1 class").arg(node.typeName()));
    return index;
}

class InteriorNode : public Node
{
public:
    explicit InteriorNode(std::shared_ptr<RangeNode> range)
        : Node(range->program)
        , m_range(std::move(range))
    {
    }
    QString typeName() const override { return QStringLiteral("Interior"); }
    const Workbook *workbook() const override { return m_range->workbook(); }

    Variant get(const QString &name, const QVariantList &) override
    {
        if (is(name, "ColorIndex"))
            return Variant(m_range->firstFormat().fillColorIndex);
        unknown(name);
    }

    void set(const QString &name, const QVariantList &, const QVariant &value) override
    {
        if (!is(name, "ColorIndex"))
            unknown(name);
        const int index = checkedColorIndex(*this, value);
        // Index and colour are written together so that they cannot disagree; code that changes
        // one of them must change the other too.
        m_range->changeFormat([index](CellFormat &f) {
            f.fillColorIndex = index;
            f.fillRgb = paletteRgb(index);
        });
    }

private:
    std::shared_ptr<RangeNode> m_range;
};

// One of the lines of a block: 1 to 4 the left, right, top and bottom of every
// cell (also -4131, -4152, -4160, -4107), 7 to 10 the block's own left, top,
// bottom and right edge, 11 and 12 the lines between its columns and its rows.
class BorderNode : public Node
{
public:
    BorderNode(std::shared_ptr<RangeNode> range, int index)
        : Node(range->program)
        , m_range(std::move(range))
        , m_index(index)
    {
        // The index is checked when the object is made, so a bad one such as 0, 5 or 6 fails at
        // Borders(5) already and not at the later assignment. parts() can then rely on a known
        // index.
        const bool known = (index >= 1 && index <= 4) || (index >= 7 && index <= 12) || index == -4131
            || index == -4152 || index == -4160 || index == -4107;
        if (!known)
            throw AutomationError(
                QStringLiteral("Unable to get the Item property of the Borders class: %1").arg(index));
    }
    QString typeName() const override { return QStringLiteral("Border"); }
    const Workbook *workbook() const override { return m_range->workbook(); }

    void set(const QString &name, const QVariantList &, const QVariant &value) override
    {
        // The value is converted and checked first and kept as a small function; the loop below
        // then applies it to the right side of the right cells. A bad value or name therefore
        // throws before any border is touched.
        std::function<void(Border &)> change;
        if (is(name, "LineStyle")) {
            const int code = toInt(value);
            change = [code](Border &b) { b.lineStyle = code; };
        } else if (is(name, "Weight")) {
            const int code = toInt(value);
            change = [code](Border &b) { b.weight = code; };
        } else if (is(name, "ColorIndex")) {
            const int code = checkedColorIndex(*this, value);
            change = [code](Border &b) { b.colorIndex = code; };
        } else {
            unknown(name);
        }
        // Goes to the sheet directly, because a part is often smaller than the node's own range.
        // The callback holds change by reference, so changeFormat() has to run it before
        // returning. With no parts the assignment quietly does nothing.
        for (const auto &part : parts()) {
            const BorderSide side = part.second;
            m_range->sheet().changeFormat(part.first, [&change, side](CellFormat &f) { change(f.borders[side]); });
        }
    }

private:
    // Translates the line index into the cells to change and the side of each cell that carries
    // the line. For B2:D4, index 7 gives the left side of B2:B4 and index 10 the right side of
    // D2:D4, while index 1 gives the left side of all nine cells.
    QVector<QPair<Range, BorderSide>> parts() const
    {
        const Range r = m_range->range();
        Range first = r;
        switch (m_index) {
        case 1: case -4131: return {{r, LeftSide}};
        case 2: case -4152: return {{r, RightSide}};
        case 3: case -4160: return {{r, TopSide}};
        case 4: case -4107: return {{r, BottomSide}};
        case 7: first.right = r.left; return {{first, LeftSide}};
        case 8: first.bottom = r.top; return {{first, TopSide}};
        case 9: first.top = r.bottom; return {{first, BottomSide}};
        case 10: first.left = r.right; return {{first, RightSide}};
        // An inner line is stored once, as the left side of the cell to its right. For B2:D4 the
        // block shrinks to C2:D4, whose left sides are the lines B|C and C|D. A single column has
        // no inner line, and without the early return the block would start right of its own end.
        case 11:
            if (r.left == r.right)
                return {};
            first.left = r.left + 1;
            return {{first, LeftSide}};
        // The same idea for rows: B2:D4 shrinks to B3:D4 and the top sides are drawn, and a single
        // row gives nothing.
        case 12:
            if (r.top == r.bottom)
                return {};
            first.top = r.top + 1;
            return {{first, TopSide}};
        default: return {};
        }
    }

    std::shared_ptr<RangeNode> m_range;
    int m_index;
};

class BordersNode : public Node
{
public:
    explicit BordersNode(std::shared_ptr<RangeNode> range)
        : Node(range->program)
        , m_range(std::move(range))
    {
    }
    QString typeName() const override { return QStringLiteral("Borders"); }
    const Workbook *workbook() const override { return m_range->workbook(); }

    Variant get(const QString &name, const QVariantList &args) override
    {
        if (is(name, "Item"))
            return makeObject<BorderNode>(m_range, toInt(argument(args, 0)));
        unknown(name);
    }
    // Lets Item work whether it arrives as a property read or as a method call.
    Variant call(const QString &name, const QVariantList &args) override { return get(name, args); }

private:
    std::shared_ptr<RangeNode> m_range;
};

// Properties with a single value are answered from the top left cell of the block; Address and the
// child objects stand for the whole block.
Variant RangeNode::get(const QString &name, const QVariantList &args)
{
    Sheet &s = sheet();
    if (is(name, "Value"))
        return Variant(cellValue(s, m_range.top, m_range.left));
    if (is(name, "Formula"))
        return Variant(cellFormula(s, m_range.top, m_range.left));
    if (is(name, "Text"))
        return Variant(s.displayText(m_range.top, m_range.left));
    // The default format is stored as an empty string and shown as "General"; set() does the
    // reverse, so the two must stay in step.
    if (is(name, "NumberFormat"))
        return Variant(firstFormat().numberFormat.isEmpty() ? QStringLiteral("General") : firstFormat().numberFormat);
    if (is(name, "HorizontalAlignment"))
        return Variant(firstFormat().horizontalAlignment);
    if (is(name, "WrapText"))
        return Variant(firstFormat().wrapText);
    if (is(name, "ColumnWidth"))
        return Variant(s.columnWidth(m_range.left));
    if (is(name, "MergeCells")) {
        // Only the top left cell is tested: the answer is true when that cell lies in some merged
        // block, even if the rest of the range does not.
        for (const Range &m : s.merges()) {
            if (m.contains(m_range.top, m_range.left))
                return Variant(true);
        }
        return Variant(false);
    }
    if (is(name, "Address"))
        return Variant(m_range.address());
    if (is(name, "Row"))
        return Variant(m_range.top);
    if (is(name, "Column"))
        return Variant(m_range.left);
    // The child objects keep this node alive through the shared pointer, so they can be used after
    // the temporary Range is gone.
    auto self = shared_from_this();
    if (is(name, "Font"))
        return makeObject<FontNode>(self);
    if (is(name, "Interior"))
        return makeObject<InteriorNode>(self);
    if (is(name, "Borders")) {
        // Borders(7) gives one Border at once, the same object kind as Borders.Item(7); without an
        // argument the collection itself is returned.
        if (!args.isEmpty())
            return makeObject<BorderNode>(self, toInt(args.at(0)));
        return makeObject<BordersNode>(self);
    }
    // The same cells again, but marked as columns, so that Range("A3:F3").Columns.AutoFit is
    // accepted where Range("A3:F3").AutoFit is refused.
    if (is(name, "Columns"))
        return makeObject<RangeNode>(program, m_book, m_sheet, m_range, true);
    unknown(name);
}

void RangeNode::set(const QString &name, const QVariantList &, const QVariant &value)
{
    Sheet &s = sheet();
    if (is(name, "Value")) {
        // One value is written to every cell of the block; lists of values are not spread over the
        // cells here.
        forEachCell(name, [&](int r, int c) { assignValue(s, r, c, value, true); });
    } else if (is(name, "Formula")) {
        // Without "=" a formula is a constant: a number when it reads as one.
        const QString text = toText(value);
        forEachCell(name, [&](int r, int c) {
            // The size test sends a lone "=" down the constant path, where it is stored as text.
            // For a real formula each cell is handed the same text, with no shifting of references
            // at this point.
            if (text.startsWith(QLatin1Char('=')) && text.size() > 1) {
                assignFormula(s, r, c, text);
                return;
            }
            // The C locale makes "1.5" a number whatever the user's regional settings are. Spaces
            // are trimmed only for this test: " 12 " becomes the number 12, but text that is no
            // number keeps its spaces.
            bool ok = false;
            const double d = QLocale::c().toDouble(text.trimmed(), &ok);
            assignValue(s, r, c, ok ? QVariant(d) : QVariant(text), false);
        });
    } else if (is(name, "NumberFormat")) {
        const QString code = toText(value);
        changeFormat([code](CellFormat &f) {
            // "general" in any letter case is stored as the empty default, so there is just one
            // stored form of it and get() reads it back as "General".
            f.numberFormat = code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? QString() : code;
        });
    } else if (is(name, "HorizontalAlignment")) {
        // The codes 1 to 7, or the named constants of left, centre, right and justify.
        int code = toInt(value);
        // The named constants are folded into the small codes before the range check, so only 1 to
        // 7 are ever stored. Setting -4152 stores 4, and reading the property back then gives 4,
        // not -4152.
        switch (code) {
        case -4131: code = xl::AlignLeft; break;
        case -4108: code = xl::AlignCenter; break;
        case -4152: code = 4; break;
        case -4130: code = 6; break;
        default: break;
        }
        if (code < 1 || code > 7)
            cannotSet(name);
        changeFormat([code](CellFormat &f) { f.horizontalAlignment = code; });
    } else if (is(name, "WrapText")) {
        const bool wrap = toBool(value);
        changeFormat([wrap](CellFormat &f) { f.wrapText = wrap; });
    } else if (is(name, "ColumnWidth")) {
        const double width = toDouble(value);
        // Widths from 0 to 255 are accepted. Blocks of whole rows are refused, while whole columns
        // are allowed here, unlike for Value, because the loop below runs over columns only.
        if (width < 0 || width > 255 || m_range.wholeRows())
            cannotSet(name);
        for (int c = m_range.left; c <= m_range.right; ++c)
            s.setColumnWidth(c, width);
    } else if (is(name, "MergeCells")) {
        if (toBool(value))
            s.merge(m_range);
        else
            s.unmerge(m_range);
    } else {
        unknown(name);
    }
}

Variant RangeNode::call(const QString &name, const QVariantList &args)
{
    Sheet &s = sheet();
    if (is(name, "AutoFit")) {
        // Without this test a plain cell block would be fitted too; the caller has to say that
        // columns are meant, by Columns or by an address such as "B:D".
        if (!m_columnsView && !m_range.wholeColumns())
            throw AutomationError(QStringLiteral("AutoFit method of Range class failed"));
        s.autoFitColumns(m_range);
        return Variant(true);
    }
    if (is(name, "AutoFilter")) {
        // Without arguments it switches the filter arrows on, or off when the sheet has them.
        if (!args.isEmpty())
            throw AutomationError(QStringLiteral("AutoFilter method of Range class failed"));
        // A pure toggle on the sheet, not on this range: if a filter is set on A1:C1, a call on
        // A3:F3 removes it and does not move it; the next call sets A3:F3. The explicit optional
        // gives both branches of the conditional a common type.
        s.setAutoFilter(s.autoFilter() ? std::nullopt : std::optional<Range>(m_range));
        return Variant(true);
    }
    if (is(name, "Merge")) {
        s.merge(m_range);
        return Variant();
    }
    if (is(name, "UnMerge")) {
        s.unmerge(m_range);
        return Variant();
    }
    unknown(name);
}

// Keeps only the sheet's position and looks the sheet up on every access, so each read sees the
// current settings and each write lands in the workbook at once.
class PageSetupNode : public ExcelNode
{
public:
    PageSetupNode(std::shared_ptr<Program> p, int book, int sheet)
        : ExcelNode(std::move(p), book)
        , m_sheet(sheet)
    {
    }
    QString typeName() const override { return QStringLiteral("PageSetup"); }

    Variant get(const QString &name, const QVariantList &) override
    {
        if (is(name, "PaperSize"))
            return Variant(book().sheet(m_sheet).paperSize);
        if (is(name, "Orientation"))
            return Variant(book().sheet(m_sheet).orientation);
        unknown(name);
    }

    void set(const QString &name, const QVariantList &, const QVariant &value) override
    {
        const int code = toInt(value);
        if (is(name, "PaperSize")) {
            // Checked before the assignment, so a refused code leaves the old paper size in place.
            if (code < 1 || code > 118)
                cannotSet(name);
            book().sheet(m_sheet).paperSize = code;
        } else if (is(name, "Orientation")) {
            if (code != 1 && code != 2)
                cannotSet(name);
            book().sheet(m_sheet).orientation = code;
        } else {
            unknown(name);
        }
    }

private:
    int m_sheet;
};

class WorksheetNode : public ExcelNode
{
public:
    WorksheetNode(std::shared_ptr<Program> p, int book, int sheet)
        : ExcelNode(std::move(p), book)
        , m_sheet(sheet)
    {
    }
    QString typeName() const override { return QStringLiteral("Worksheet"); }

    Variant get(const QString &name, const QVariantList &args) override
    {
        if (is(name, "Range")) {
            // Range("A1:B2") or Range("A1", "B2").
            QString address = toText(argument(args, 0));
            // The two-argument form is reduced to the one-argument form: "A1" and "B2" become
            // "A1:B2", so one parser and one error message serve both.
            if (args.size() > 1)
                address += QLatin1Char(':') + toText(args.at(1));
            const auto range = Range::parse(address);
            if (!range)
                throw AutomationError(
                    QStringLiteral("Method 'Range' of object '_Worksheet' failed: '%1'").arg(address));
            return makeObject<RangeNode>(program, m_book, m_sheet, *range);
        }
        if (is(name, "Cells")) {
            const int row = toInt(argument(args, 0));
            const int column = toInt(argument(args, 1));
            // Row and column count from 1 and the row comes first: Cells(3, 2) is B3. Positions
            // outside the sheet come back as an invalid range and are refused before a node is
            // built on them.
            const Range r = Range::cell(row, column);
            if (!r.isValid())
                throw AutomationError(QStringLiteral("Unable to get the Item property of the Range class"));
            return makeObject<RangeNode>(program, m_book, m_sheet, r);
        }
        if (is(name, "Columns")) {
            // Columns("B"), Columns("B:D"), Columns(2); all columns without an argument.
            Range r = Range::columns(1, kMaxColumns);
            if (!args.isEmpty()) {
                const QVariant a = args.at(0);
                // Stays empty for anything that cannot be read as columns, such as the number 0,
                // so the single check below covers both the text and the number form.
                std::optional<Range> parsed;
                if (a.metaType().id() == QMetaType::QString) {
                    const QString t = a.toString().trimmed();
                    // A single letter is doubled to make an address of whole columns: "B" becomes
                    // "B:B", while "B:D" is used as it stands.
                    parsed = Range::parse(t.contains(QLatin1Char(':')) ? t : t + QLatin1Char(':') + t);
                } else {
                    const int c = toInt(a);
                    if (c >= 1 && c <= kMaxColumns)
                        parsed = Range::columns(c, c);
                }
                // Text such as "A1:B2" may parse well and still name cells, so wholeColumns() is
                // asked as well; parsed is tested first because it may be empty.
                if (!parsed || !parsed->wholeColumns())
                    throw AutomationError(QStringLiteral("Unable to get the Columns property of the Worksheet class"));
                r = *parsed;
            }
            return makeObject<RangeNode>(program, m_book, m_sheet, r, true);
        }
        if (is(name, "PageSetup"))
            return makeObject<PageSetupNode>(program, m_book, m_sheet);
        if (is(name, "Name"))
            return Variant(book().sheet(m_sheet).name());
        unknown(name);
    }

private:
    int m_sheet;
};

class WorkbookNode : public ExcelNode
{
public:
    using ExcelNode::ExcelNode;
    QString typeName() const override { return QStringLiteral("Workbook"); }

    Variant get(const QString &name, const QVariantList &args) override
    {
        // The active sheet is taken to be the first one; no other choice is tracked here.
        if (is(name, "ActiveSheet"))
            return makeObject<WorksheetNode>(program, m_book, 0);
        if (is(name, "Worksheets") || is(name, "Sheets")) {
            const QVariant a = argument(args, 0);
            int index = -1;
            // Text is looked up as a sheet name and anything else as a position from 1.
            // Worksheets("1") therefore seeks a sheet named 1, while Worksheets(1) gives index 0,
            // the first sheet.
            if (a.metaType().id() == QMetaType::QString)
                index = book().sheetIndex(a.toString());
            else
                index = toInt(a) - 1;
            // One check for both ways: a name that yields a negative index and a position of 0 or
            // beyond the last sheet end in the same error.
            if (index < 0 || index >= book().sheetCount())
                throw AutomationError(QStringLiteral("Subscript out of range"));
            return makeObject<WorksheetNode>(program, m_book, index);
        }
        unknown(name);
    }
};

class WorkbooksNode : public Node
{
public:
    using Node::Node;
    QString typeName() const override { return QStringLiteral("Workbooks"); }

    Variant get(const QString &name, const QVariantList &args) override
    {
        if (is(name, "Count"))
            return Variant(static_cast<int>(program->books.size()));
        if (is(name, "Item")) {
            // Callers count from 1 and the list from 0, so Item(1) is books[0] and Item(0) becomes
            // -1 and is refused.
            const int index = toInt(argument(args, 0)) - 1;
            if (index < 0 || index >= static_cast<int>(program->books.size()))
                throw AutomationError(QStringLiteral("Subscript out of range"));
            return makeObject<WorkbookNode>(program, index);
        }
        unknown(name);
    }

    Variant call(const QString &name, const QVariantList &args) override
    {
        if (is(name, "Add")) {
            // The new node is built from activeBook, so addWorkbook() must leave that index on the
            // book it has just added.
            program->addWorkbook();
            return makeObject<WorkbookNode>(program, program->activeBook);
        }
        // Other names fall back to the properties, so Item(1) also works as a method call.
        return get(name, args);
    }
};

class ApplicationNode : public Node
{
public:
    using Node::Node;
    QString typeName() const override { return QStringLiteral("Application"); }
    const Workbook *workbook() const override
    {
        // A negative activeBook means that no workbook is open; callers must expect a null pointer
        // then.
        return program->activeBook >= 0 ? program->books[program->activeBook].workbook.get() : nullptr;
    }

    Variant get(const QString &name, const QVariantList &) override
    {
        if (is(name, "Workbooks"))
            return makeObject<WorkbooksNode>(program);
        if (is(name, "Visible"))
            return Variant(program->visible);
        if (is(name, "ActiveWorkbook") || is(name, "ActiveSheet")) {
            // Must come before the nodes below are made, since they use the index without checking
            // it again.
            if (program->activeBook < 0)
                throw AutomationError(QStringLiteral("Object variable not set: no workbook is open"));
            if (is(name, "ActiveWorkbook"))
                return makeObject<WorkbookNode>(program, program->activeBook);
            return makeObject<WorksheetNode>(program, program->activeBook, 0);
        }
        unknown(name);
    }

    void set(const QString &name, const QVariantList &, const QVariant &value) override
    {
        if (!is(name, "Visible"))
            unknown(name);
        // The flag is stored before handOver() runs, so that code already sees the program as
        // visible. Each assignment of true calls handOver() again, even when the flag was true
        // before; false only clears the flag.
        program->visible = toBool(value);
        if (program->visible)
            program->handOver();
    }
};

} // namespace

// Entry point of the object tree. Every node made from here on passes the shared Program along, so
// it lives as long as any object a caller still holds.
Variant makeExcelApplication(std::shared_ptr<Program> program)
{
    return makeObject<ApplicationNode>(std::move(program));
}

} // namespace platform::sheet::detail
