#pragma once

// Inside of the two automation stand-ins: the program instance and the base of
// their objects.

#include "platform/sheet/automation.h"
#include "platform/sheet/workbook.h"

#include <QVector>

#include <vector>

namespace platform::sheet::detail {

// One running instance of a spreadsheet program with its workbooks.
class Program
{
public:
    Program(const QString &programId, bool excel);

    QString id;
    bool excel;
    bool visible = false;

    struct Book
    {
        std::unique_ptr<Workbook> workbook;
        bool handedOver = false;
    };
    std::vector<Book> books;
    int activeBook = -1;
    int liveReferences = 0;

    Workbook &addWorkbook();
    // Writes every workbook not yet shown and shows it with the desktop's program.
    void handOver();
    // The last reference went: Calc shows its documents, an invisible Excel drops them.
    void lastReferenceGone(bool mayThrow);

    // Raises for a failure planned for the call; true when the call is to return nothing.
    bool checkFault(CallPath path, const QString &member);
    struct Fault
    {
        CallPath path;
        QString member;
        int times;
        Failure failure;
    };
    QVector<Fault> faults;
};

// Base of every object of the stand-ins: properties and methods by name.
class Node
{
public:
    explicit Node(std::shared_ptr<Program> program)
        : program(std::move(program))
    {
    }
    virtual ~Node() = default;

    virtual Variant get(const QString &name, const QVariantList &args);
    virtual void set(const QString &name, const QVariantList &args, const QVariant &value);
    virtual Variant call(const QString &name, const QVariantList &args);
    virtual const Workbook *workbook() const { return nullptr; }
    virtual QString typeName() const = 0;

    std::shared_ptr<Program> program;

protected:
    [[noreturn]] void unknown(const QString &name) const;
    [[noreturn]] void cannotSet(const QString &name, const QString &why = QString()) const;
};

inline bool is(const QString &name, const char *expected)
{
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

template <class T, class... A>
Variant makeObject(A &&...args)
{
    return Variant(std::make_shared<T>(std::forward<A>(args)...));
}

// Conversions of argument values, raising "Type mismatch" as automation does.
int toInt(const QVariant &v);
double toDouble(const QVariant &v);
bool toBool(const QVariant &v);
QString toText(const QVariant &v);
QVariant argument(const QVariantList &args, int index);

// The value of a cell as the program takes it: a text, a number or, with
// formulas on, a text starting with "=" taken as a formula.
void assignValue(Sheet &sheet, int row, int column, const QVariant &value, bool textFormulas);
void assignFormula(Sheet &sheet, int row, int column, const QString &formula);
QVariant cellValue(const Sheet &sheet, int row, int column);
QString cellFormula(const Sheet &sheet, int row, int column);

Variant makeExcelApplication(std::shared_ptr<Program> program);
Variant makeCalcServiceManager(std::shared_ptr<Program> program);

} // namespace platform::sheet::detail
