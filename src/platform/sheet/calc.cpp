// The stand-in for Calc's automation objects: the service manager, the
// desktop, the spreadsheet document, its sheets, cells and cell ranges, and the
// columns. Cells are reached by zero-based position (column, row).

#include "platform/sheet/automation_p.h"

#include <QLocale>

#include <cmath>

namespace platform::sheet::detail {

namespace {

// Width in hundredths of a millimetre to characters of the default font
// (a character 7 pixels, 5 pixels of margin, 96 pixels to the inch).
double widthInCharacters(double hundredthsOfMm)
{
    // The width is hundredths of a millimetre, so dividing by 100 and 25.4 gives inches, and 96
    // pixels make an inch. 1984 comes to about 74.99 pixels.
    const double pixels = hundredthsOfMm / 100.0 / 25.4 * 96.0;
    // Takes off the margin and rounds to two decimals: 74.99 pixels give 10.0 characters. A width
    // below the 5-pixel margin would come out negative and is held at 0.
    return qMax(0.0, std::round((pixels - 5.0) / 7.0 * 100.0) / 100.0);
}

// Inverse of widthInCharacters, rounded to a whole unit: 10 characters are 75 pixels, which is
// 1984. Zero characters still give 132, the margin alone.
double widthInHundredthsOfMm(double characters)
{
    return std::round((characters * 7.0 + 5.0) / 96.0 * 25.4 * 100.0);
}

// Base of the objects that belong to one workbook. They share the Program and remember the
// workbook by its index in program->books, so the index given here must be that of an existing
// entry; it is not checked.
class CalcNode : public Node
{
public:
    CalcNode(std::shared_ptr<Program> p, int book)
        : Node(std::move(p))
        , m_book(book)
    {
    }
    // The pointer stays owned by the Program's book entry. book() below dereferences the same
    // pointer without a test, so the entry must still hold its workbook whenever a property or
    // method is used.
    const Workbook *workbook() const override { return program->books[m_book].workbook.get(); }

protected:
    Workbook &book() const { return *program->books[m_book].workbook; }
    int m_book;
};

// A cell or a block of cells; rows and columns inside are 1-based as on the sheet.
class CellRangeNode : public CalcNode
{
public:
    // The range is taken as it is. SpreadsheetNode has already moved zero-based positions to
    // 1-based ones and refused invalid ranges before it gets here.
    CellRangeNode(std::shared_ptr<Program> p, int book, int sheet, const Range &range)
        : CalcNode(std::move(p), book)
        , m_sheet(sheet)
        , m_range(range)
    {
    }
    QString typeName() const override { return QStringLiteral("ScCellObj"); }

    // Reads look at the top left cell alone, also for a block: on A1:C3 every property answers for
    // A1. Writes in set() reach the whole block.
    Variant get(const QString &name, const QVariantList &) override
    {
        const Sheet &s = sheet();
        const CellFormat &f = s.format(m_range.top, m_range.left);
        if (is(name, "String"))
            return Variant(s.displayText(m_range.top, m_range.left));
        if (is(name, "Value"))
            return Variant(s.numericValue(m_range.top, m_range.left).number);
        if (is(name, "Formula"))
            return Variant(cellFormula(s, m_range.top, m_range.left));
        if (is(name, "CharHeight"))
            return Variant(f.fontSize);
        // Bold is stored as a flag, so a weight does not come back as written: after setting 200
        // this reads 150, after 120 it reads 100.
        if (is(name, "CharWeight"))
            return Variant(f.bold ? 150.0 : 100.0);
        if (is(name, "CellBackColor"))
            return Variant(f.fillRgb);
        if (is(name, "IsTextWrapped"))
            return Variant(f.wrapText);
        unknown(name);
    }

    // Values are converted and checked before the sheet is touched, so a type mismatch or a number
    // out of range raises with the cells unchanged.
    void set(const QString &name, const QVariantList &, const QVariant &value) override
    {
        Sheet &s = sheet();
        if (is(name, "String")) {
            // A string stays text, "=" and digits included.
            const QString text = toText(value);
            // The false keeps text formulas off: "=A1" is stored as those three characters and is
            // not calculated.
            forEachCell([&](int r, int c) { assignValue(s, r, c, text, false); });
        } else if (is(name, "Value")) {
            const double d = toDouble(value);
            forEachCell([&](int r, int c) { assignValue(s, r, c, d, false); });
        } else if (is(name, "Formula")) {
            const QString text = toText(value);
            // Text that starts with "=" and has something after it becomes a formula, such as
            // "=A1+1". A lone "=" or a text like "12" goes in as plain text. Each cell of a block
            // is handed the same formula text; no reference is shifted here.
            forEachCell([&](int r, int c) {
                if (text.startsWith(QLatin1Char('=')) && text.size() > 1)
                    assignFormula(s, r, c, text);
                else
                    assignValue(s, r, c, text, false);
            });
        } else if (is(name, "CharHeight")) {
            // Sizes from 1 to 409 are accepted, both ends included. cannotSet does not return, so
            // the change below is reached with a size in range.
            const double h = toDouble(value);
            if (h < 1 || h > 409)
                cannotSet(name);
            s.changeFormat(m_range, [h](CellFormat &f) { f.fontSize = h; });
        } else if (is(name, "CharWeight")) {
            // 150 is bold; 100 normal.
            const bool bold = toDouble(value) >= 150;
            // The weight is reduced to a yes or no at 150: 149 gives normal, 150 and 200 give
            // bold.
            s.changeFormat(m_range, [bold](CellFormat &f) { f.bold = bold; });
        } else if (is(name, "CellBackColor")) {
            // Accepts -1 besides the 24-bit colours 0 to 0xFFFFFF; other numbers raise.
            const int rgb = toInt(value);
            if (rgb < -1 || rgb > 0xFFFFFF)
                cannotSet(name);
            // The format holds a colour index next to the RGB value. It is reset together with the
            // new colour, or an index set earlier would remain beside an RGB value it does not
            // belong to.
            s.changeFormat(m_range, [rgb](CellFormat &f) {
                f.fillRgb = rgb;
                f.fillColorIndex = xl::None;
            });
        } else if (is(name, "IsTextWrapped")) {
            const bool wrap = toBool(value);
            s.changeFormat(m_range, [wrap](CellFormat &f) { f.wrapText = wrap; });
        } else {
            unknown(name);
        }
    }

    Variant call(const QString &name, const QVariantList &args) override
    {
        // Cutting the first three letters turns the method into its property, "setString" into
        // "String", and set() does the work. Both comparisons ignore case, so "setstring" works as
        // well.
        if (is(name, "setString") || is(name, "setValue") || is(name, "setFormula")) {
            set(name.mid(3), {}, argument(args, 0));
            return Variant();
        }
        if (is(name, "getString") || is(name, "getValue") || is(name, "getFormula"))
            return get(name.mid(3), {});
        // The property name is the first argument and the value the second. It goes through the
        // same set() as a direct assignment, so the same checks apply and an unknown name raises.
        if (is(name, "setPropertyValue")) {
            set(toText(argument(args, 0)), {}, argument(args, 1));
            return Variant();
        }
        if (is(name, "getPropertyValue"))
            return get(toText(argument(args, 0)), {});
        // One method does both directions: a true argument merges the block, a false one splits it
        // again.
        if (is(name, "merge")) {
            if (toBool(argument(args, 0)))
                sheet().merge(m_range);
            else
                sheet().unmerge(m_range);
            return Variant();
        }
        unknown(name);
    }

private:
    // The sheet is looked up by index at each use, so the node keeps no reference to a Sheet
    // between calls.
    Sheet &sheet() const { return book().sheet(m_sheet); }
    // Goes row by row, with both ends of the range included, so a single cell gets exactly one
    // call.
    void forEachCell(const std::function<void(int, int)> &fn)
    {
        for (int r = m_range.top; r <= m_range.bottom; ++r) {
            for (int c = m_range.left; c <= m_range.right; ++c)
                fn(r, c);
        }
    }

    int m_sheet;
    Range m_range;
};

// One column of a sheet. m_column counts from 1, as the Sheet methods expect; ColumnsNode converts
// the caller's zero-based index.
class ColumnNode : public CalcNode
{
public:
    ColumnNode(std::shared_ptr<Program> p, int book, int sheet, int column)
        : CalcNode(std::move(p), book)
        , m_sheet(sheet)
        , m_column(column)
    {
    }
    QString typeName() const override { return QStringLiteral("ScTableColumnObj"); }

    Variant get(const QString &name, const QVariantList &) override
    {
        // The sheet keeps widths in characters, so a width can come back slightly changed: 2000 is
        // stored as 10.08 characters and reads as 1999.
        if (is(name, "Width"))
            return Variant(widthInHundredthsOfMm(book().sheet(m_sheet).columnWidth(m_column)));
        unknown(name);
    }

    // Width and OptimalWidth can be assigned, but get() answers for Width alone. An OptimalWidth
    // of false is accepted and leaves the column as it is.
    void set(const QString &name, const QVariantList &, const QVariant &value) override
    {
        Sheet &s = book().sheet(m_sheet);
        if (is(name, "Width")) {
            const double w = toDouble(value);
            // Zero is allowed. A width smaller than the margin, up to about 132, is stored as 0
            // characters.
            if (w < 0)
                cannotSet(name);
            s.setColumnWidth(m_column, widthInCharacters(w));
        } else if (is(name, "OptimalWidth")) {
            // Fits the column to the cells written so far.
            if (toBool(value))
                s.autoFitColumns(Range::columns(m_column, m_column));
        } else {
            unknown(name);
        }
    }

    Variant call(const QString &name, const QVariantList &args) override
    {
        if (is(name, "setPropertyValue")) {
            set(toText(argument(args, 0)), {}, argument(args, 1));
            return Variant();
        }
        if (is(name, "getPropertyValue"))
            return get(toText(argument(args, 0)), {});
        unknown(name);
    }

private:
    int m_sheet;
    int m_column;
};

class ColumnsNode : public CalcNode
{
public:
    ColumnsNode(std::shared_ptr<Program> p, int book, int sheet)
        : CalcNode(std::move(p), book)
        , m_sheet(sheet)
    {
    }
    QString typeName() const override { return QStringLiteral("ScTableColumnsObj"); }

    Variant call(const QString &name, const QVariantList &args) override
    {
        if (is(name, "getByIndex")) {
            const int index = toInt(argument(args, 0));
            // Valid indexes run from 0 to kMaxColumns - 1. The check comes first because
            // ColumnNode takes its column unchecked.
            if (index < 0 || index >= kMaxColumns)
                throw AutomationError(QStringLiteral("IndexOutOfBoundsException: column %1").arg(index));
            // Moves from the zero-based index to the sheet's 1-based column: index 0 is column A,
            // stored as 1.
            return makeObject<ColumnNode>(program, m_book, m_sheet, index + 1);
        }
        if (is(name, "getCount"))
            return Variant(kMaxColumns);
        unknown(name);
    }

private:
    int m_sheet;
};

// One sheet, from which cells, blocks and columns are reached. m_sheet is the zero-based index
// SheetsNode found, so it names a position in the workbook and not a sheet name.
class SpreadsheetNode : public CalcNode
{
public:
    SpreadsheetNode(std::shared_ptr<Program> p, int book, int sheet)
        : CalcNode(std::move(p), book)
        , m_sheet(sheet)
    {
    }
    QString typeName() const override { return QStringLiteral("ScTableSheetObj"); }

    Variant get(const QString &name, const QVariantList &args) override
    {
        if (is(name, "Name"))
            return Variant(book().sheet(m_sheet).name());
        // Columns as a property and getColumns as a method lead to the same code, so either
        // spelling gives an equal object.
        if (is(name, "Columns"))
            return call(QStringLiteral("getColumns"), args);
        unknown(name);
    }

    Variant call(const QString &name, const QVariantList &args) override
    {
        if (is(name, "getCellByPosition")) {
            // The column comes before the row, the reverse of the order in Range: arguments (1, 0)
            // mean column B, row 1. The cell is then a block whose two corners are the same.
            const int column = toInt(argument(args, 0));
            const int row = toInt(argument(args, 1));
            return cellRange(column, row, column, row);
        }
        if (is(name, "getCellRangeByPosition")) {
            // The order is left, top, right, bottom, so (0, 0, 2, 4) is the block A1:C5.
            return cellRange(toInt(argument(args, 0)), toInt(argument(args, 1)), toInt(argument(args, 2)),
                             toInt(argument(args, 3)));
        }
        if (is(name, "getCellRangeByName")) {
            const auto r = Range::parse(toText(argument(args, 0)));
            // Whole columns and whole rows parse as ranges but are refused, so CellRangeNode works
            // on bounded blocks.
            if (!r || r->wholeColumns() || r->wholeRows())
                throw AutomationError(QStringLiteral("RuntimeException: no cell range '%1'").arg(toText(args.at(0))));
            return makeObject<CellRangeNode>(program, m_book, m_sheet, *r);
        }
        if (is(name, "getColumns"))
            return makeObject<ColumnsNode>(program, m_book, m_sheet);
        if (is(name, "getName"))
            return get(QStringLiteral("Name"), {});
        unknown(name);
    }

private:
    Variant cellRange(int left, int top, int right, int bottom)
    {
        // Positions from 0: column 0 is "A", row 0 the sheet's first row.
        const Range r{top + 1, left + 1, bottom + 1, right + 1};
        if (!r.isValid())
            throw AutomationError(QStringLiteral("IndexOutOfBoundsException: (%1, %2)").arg(left).arg(top));
        return makeObject<CellRangeNode>(program, m_book, m_sheet, r);
    }

    int m_sheet;
};

class SheetsNode : public CalcNode
{
public:
    using CalcNode::CalcNode;
    QString typeName() const override { return QStringLiteral("ScTableSheetsObj"); }

    Variant call(const QString &name, const QVariantList &args) override
    {
        if (is(name, "getByName")) {
            const QString sheetName = toText(argument(args, 0));
            const int index = book().sheetIndex(sheetName);
            // The name must match exactly, case included, whatever spelling sheetIndex accepts:
            // asking for "data" does not return a sheet named "Data".
            if (index < 0 || book().sheet(index).name() != sheetName)
                throw AutomationError(QStringLiteral("NoSuchElementException: %1").arg(sheetName));
            return makeObject<SpreadsheetNode>(program, m_book, index);
        }
        if (is(name, "getByIndex")) {
            const int index = toInt(argument(args, 0));
            if (index < 0 || index >= book().sheetCount())
                throw AutomationError(QStringLiteral("IndexOutOfBoundsException: sheet %1").arg(index));
            return makeObject<SpreadsheetNode>(program, m_book, index);
        }
        if (is(name, "hasByName")) {
            // Applies the same exact comparison as getByName, so a true here means that getByName
            // finds the sheet.
            const int index = book().sheetIndex(toText(argument(args, 0)));
            return Variant(index >= 0 && book().sheet(index).name() == toText(args.at(0)));
        }
        if (is(name, "getCount"))
            return Variant(book().sheetCount());
        unknown(name);
    }
};

class DocumentNode : public CalcNode
{
public:
    using CalcNode::CalcNode;
    QString typeName() const override { return QStringLiteral("ScModelObj"); }

    Variant get(const QString &name, const QVariantList &args) override
    {
        if (is(name, "Sheets"))
            return call(QStringLiteral("getSheets"), args);
        unknown(name);
    }

    Variant call(const QString &name, const QVariantList &) override
    {
        // The collection carries no state beyond the workbook's index, so a new object can be made
        // for each request.
        if (is(name, "getSheets"))
            return makeObject<SheetsNode>(program, m_book);
        unknown(name);
    }
};

class DesktopNode : public Node
{
public:
    using Node::Node;
    QString typeName() const override { return QStringLiteral("Desktop"); }

    Variant call(const QString &name, const QVariantList &args) override
    {
        if (is(name, "loadComponentFromURL")) {
            // Only new spreadsheets: the program opens no file of the user's.
            const QString url = toText(argument(args, 0));
            // The URL is compared with its case, unlike method names. Further arguments, such as
            // the target frame, are ignored.
            if (url != QLatin1String("private:factory/scalc"))
                throw AutomationError(QStringLiteral("IllegalArgumentException: unsupported URL '%1'").arg(url));
            // The workbook must be added before activeBook is read, since the document object is
            // bound to that index. A later change of activeBook does not move the document to
            // another workbook.
            program->addWorkbook();
            return makeObject<DocumentNode>(program, program->activeBook);
        }
        unknown(name);
    }
};

class ServiceManagerNode : public Node
{
public:
    using Node::Node;
    QString typeName() const override { return QStringLiteral("ServiceManager"); }

    Variant call(const QString &name, const QVariantList &args) override
    {
        if (is(name, "createInstance")) {
            const QString service = toText(argument(args, 0));
            // Service names are case-sensitive here, and the desktop is the one service on offer.
            if (service != QLatin1String("com.sun.star.frame.Desktop"))
                throw AutomationError(QStringLiteral("The service %1 is not available").arg(service));
            return makeObject<DesktopNode>(program);
        }
        unknown(name);
    }
};

} // namespace

// Entry point of the object chain: service manager, desktop, document, sheets, sheet, then cells
// or columns. Each object passes the same shared Program on to the ones it creates.
Variant makeCalcServiceManager(std::shared_ptr<Program> program)
{
    return makeObject<ServiceManagerNode>(std::move(program));
}

} // namespace platform::sheet::detail
