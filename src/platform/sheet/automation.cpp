/*
 * Imitates the automation objects of Excel and Calc over in-memory workbooks. A Variant holds
 * either a plain value or a node of a program; its calls first pass checkFault(), which can inject
 * a failure, and then reach the node by name. Each Variant with a node counts in the program's
 * liveReferences, and when the last one goes the workbooks are written to files and shown on the
 * desktop. The functions at the end convert loosely typed values and move them in and out of
 * cells.
 */
#include "platform/sheet/automation.h"

#include "platform/sheet/automation_p.h"
#include "platform/sheet/desktop.h"
#include "platform/sheet/formula.h"

#include <QDate>
#include <QDebug>
#include <QLocale>

#include <cmath>

namespace platform::sheet {

AutomationError::AutomationError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

// --- Variant ---

Variant::Variant(const QVariant &value)
    : m_value(value)
{
}

// Keeps the rule the hand-over depends on: liveReferences equals the number of Variants holding a
// node of the program. A constructor or assignment that breaks it would hand over too early or not
// at all.
Variant::Variant(std::shared_ptr<detail::Node> node)
    : m_node(std::move(node))
{
    if (m_node)
        ++m_node->program->liveReferences;
}

Variant::Variant(const Variant &other)
    : m_node(other.m_node)
    , m_value(other.m_value)
{
    if (m_node)
        ++m_node->program->liveReferences;
}

// The reference changes hands, so the count stays the same.
Variant::Variant(Variant &&other) noexcept
    : m_node(std::move(other.m_node))
    , m_value(std::move(other.m_value))
{
    other.m_node.reset();
}

Variant &Variant::operator=(const Variant &other)
{
    if (this != &other) {
        // The copy raises the count, and the move assignment then releases the old reference, so
        // the counting stays in one place.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant &Variant::operator=(Variant &&other) noexcept
{
    if (this != &other) {
        // `other` still holds its reference here, so if both belong to one program the count
        // cannot reach zero midway.
        release(false);
        m_node = std::move(other.m_node);
        m_value = std::move(other.m_value);
        other.m_node.reset();
    }
    return *this;
}

Variant::~Variant()
{
    // A destructor must not throw, so a failed hand-over is only logged; a caller who needs to
    // know of it calls clear() first.
    release(false);
}

void Variant::clear()
{
    release(true);
}

void Variant::release(bool mayThrow)
{
    m_value = QVariant();
    if (!m_node)
        return;
    // The node keeps the program alive until the hand-over is done.
    std::shared_ptr<detail::Node> node = std::move(m_node);
    // This Variant is already empty when the hand-over runs, so it stays empty even if that
    // throws.
    m_node.reset();
    // With an application and one of its sheets held, the count goes from 2 to 1 and then to 0,
    // and only the last step hands over.
    if (--node->program->liveReferences == 0)
        node->program->lastReferenceGone(mayThrow);
}

Variant Variant::get(const QString &property, const QVariantList &arguments) const
{
    if (!m_node)
        throw AutomationError(QStringLiteral("Object required: %1").arg(property));
    // An injected failure either throws inside checkFault() or makes the call return an empty
    // Variant without reaching the node.
    if (m_node->program->checkFault(CallPath::Direct, property))
        return Variant();
    return m_node->get(property, arguments);
}

void Variant::set(const QString &property, const QVariant &value) const
{
    if (!m_node)
        throw AutomationError(QStringLiteral("Object required: %1").arg(property));
    if (!m_node->program->checkFault(CallPath::Direct, property))
        m_node->set(property, {}, value);
}

Variant Variant::call(const QString &method, const QVariantList &arguments) const
{
    if (!m_node)
        throw AutomationError(QStringLiteral("Object required: %1").arg(method));
    if (m_node->program->checkFault(CallPath::Direct, method))
        return Variant();
    return m_node->call(method, arguments);
}

// Reaches the same node methods as get(), set() and call(), but under CallPath::Command, so a
// fault set for direct calls does not hit it.
Variant Variant::exec(const Command &command, const QVariantList &arguments) const
{
    if (!m_node)
        throw AutomationError(QStringLiteral("Object required: %1").arg(command.name()));
    if (m_node->program->checkFault(CallPath::Command, command.name()))
        return Variant();
    switch (command.kind()) {
    case Command::PropertyGet:
        return m_node->get(command.name(), arguments);
    case Command::PropertySet: {
        if (arguments.isEmpty())
            throw AutomationError(QStringLiteral("Argument not optional: %1").arg(command.name()));
        // The last argument is the value and those before it are the property's own arguments: (2,
        // 3, "x") sets "x" with arguments 2 and 3.
        m_node->set(command.name(), arguments.mid(0, arguments.size() - 1), arguments.last());
        return Variant();
    }
    case Command::Method:
        return m_node->call(command.name(), arguments);
    }
    return Variant();
}

Variant createObject(const QString &programId)
{
    const bool excel = programId.compare(QLatin1String("Excel.Application"), Qt::CaseInsensitive) == 0;
    const bool calc = programId.compare(QLatin1String("com.sun.star.ServiceManager"), Qt::CaseInsensitive) == 0;
    if (!excel && !calc)
        throw AutomationError(QStringLiteral("Invalid class string: %1").arg(programId));
    // Asked before the program exists, so a refusal leaves nothing to clean up.
    QString reason;
    if (!desktop()->canStart(programId, &reason))
        throw AutomationError(QStringLiteral("%1 cannot be started: %2").arg(programId, reason));
    auto program = std::make_shared<detail::Program>(programId, excel);
    Variant root = excel ? detail::makeExcelApplication(program) : detail::makeCalcServiceManager(program);
    desktop()->started(programId, root);
    return root;
}

const Workbook *workbookOf(const Variant &object)
{
    return object.node() ? object.node()->workbook() : nullptr;
}

void failCalls(const Variant &object, CallPath path, const QString &member, int times, Failure failure)
{
    // An empty member matches any name. Faults are tried in the order they were added, and one
    // with `times` 2 is used up after two matching calls.
    if (object.node())
        object.node()->program->faults.append({path, member, times, failure});
}

namespace detail {

// --- Program ---

Program::Program(const QString &programId, bool excel)
    : id(programId)
    , excel(excel)
{
}

// Adds a workbook with one sheet and makes it the active one. The workbook lives on the heap, so
// the returned reference survives later growth of `books`.
Workbook &Program::addWorkbook()
{
    // Excel's sheets use its 11-point font, Calc's its 10-point one.
    Book book{std::make_unique<Workbook>(excel ? 11 : 10), false};
    book.workbook->addSheet(QStringLiteral("Sheet1"));
    books.push_back(std::move(book));
    activeBook = static_cast<int>(books.size()) - 1;
    return *books.back().workbook;
}

void Program::handOver()
{
    for (Book &book : books) {
        if (book.handedOver)
            continue;
        // Marked before the file is written, so a workbook is handed over at most once, even if
        // writing or showing it fails.
        book.handedOver = true;
        const QString file = writeNewWorkbookFile(*book.workbook, exportFolder());
        QString reason;
        if (!desktop()->show({id, file, *book.workbook}, &reason))
            throw AutomationError(QStringLiteral("The workbook %1 could not be shown: %2").arg(file, reason));
    }
}

// Called when liveReferences reaches zero. The visibility test concerns Excel only; a Calc program
// hands over regardless.
void Program::lastReferenceGone(bool mayThrow)
{
    if (excel && !visible)
        return; // an Excel never made visible keeps its workbooks to itself
    if (mayThrow) {
        handOver();
        return;
    }
    try {
        handOver();
    } catch (const std::exception &e) {
        // The message goes through "%s" because a percent sign in it would otherwise be read as a
        // format.
        qWarning("%s", e.what());
    }
}

bool Program::checkFault(CallPath path, const QString &member)
{
    for (int i = 0; i < faults.size(); ++i) {
        Fault &f = faults[i];
        if (f.path != path || (!f.member.isEmpty() && f.member.compare(member, Qt::CaseInsensitive) != 0))
            continue;
        // Copied first, because removeAt() below leaves `f` dangling.
        const Failure failure = f.failure;
        if (--f.times <= 0)
            faults.removeAt(i);
        if (failure == Failure::ReturnsNothing)
            return true;
        throw AutomationError(QStringLiteral("Call was rejected by callee: %1").arg(member));
    }
    return false;
}

// --- Node ---

Variant Node::get(const QString &name, const QVariantList &)
{
    unknown(name);
}

void Node::set(const QString &name, const QVariantList &, const QVariant &)
{
    unknown(name);
}

Variant Node::call(const QString &name, const QVariantList &)
{
    unknown(name);
}

void Node::unknown(const QString &name) const
{
    throw AutomationError(QStringLiteral("Unknown name: %1.%2").arg(typeName(), name));
}

void Node::cannotSet(const QString &name, const QString &why) const
{
    throw AutomationError(QStringLiteral("Unable to set the %1 property of the %2 class%3")
                              .arg(name, typeName(), why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

// --- Values ---

namespace {

[[noreturn]] void typeMismatch(const QVariant &v)
{
    throw AutomationError(QStringLiteral("Type mismatch: '%1'").arg(v.toString()));
}

// Bool is left out on purpose, as the callers give it a meaning of their own.
bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

double toDouble(const QVariant &v)
{
    if (isNumber(v))
        return v.toDouble();
    // True is -1, as in Visual Basic; assignValue() stores 1 in a cell instead.
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    bool ok = false;
    // Text is read with a decimal point whatever the user's locale; empty text is a type mismatch.
    const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
    if (!ok || !std::isfinite(d))
        typeMismatch(v);
    return d;
}

int toInt(const QVariant &v)
{
    const double d = toDouble(v);
    // Checked before the conversion, which could not represent a larger value. lround() then takes
    // halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (d < -2147483648.0 || d > 2147483647.0)
        typeMismatch(v);
    return static_cast<int>(std::lround(d));
}

bool toBool(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Other text must be a number: "0" is false, "2" is true, and "yes" throws.
    return toDouble(v) != 0;
}

QString toText(const QVariant &v)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 becomes "0.3".
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (!v.canConvert<QString>())
        typeMismatch(v);
    return v.toString();
}

QVariant argument(const QVariantList &args, int index)
{
    if (index >= args.size())
        throw AutomationError(QStringLiteral("Argument not optional"));
    return args.at(index);
}

// Picks the cell kind from the value's type. Text starting with "=" becomes a formula only if
// textFormulas is set and something follows the sign, so a lone "=" stays text.
void assignValue(Sheet &sheet, int row, int column, const QVariant &value, bool textFormulas)
{
    Cell::Kind kind = Cell::Kind::Empty;
    QString text;
    double number = 0;
    if (!value.isValid() || value.isNull()) {
        kind = Cell::Kind::Empty;
    } else if (value.metaType().id() == QMetaType::Bool) {
        number = value.toBool() ? 1 : 0;
        kind = Cell::Kind::Number;
    } else if (isNumber(value)) {
        number = toDouble(value);
        if (!std::isfinite(number))
            typeMismatch(value);
        kind = Cell::Kind::Number;
    } else if (value.metaType().id() == QMetaType::QString || value.metaType().id() == QMetaType::QByteArray) {
        text = value.toString();
        if (textFormulas && text.startsWith(QLatin1Char('=')) && text.size() > 1) {
            assignFormula(sheet, row, column, text);
            return;
        }
        if (text.size() > kMaxTextLength)
            throw AutomationError(QStringLiteral("A cell holds at most %1 characters").arg(kMaxTextLength));
        kind = text.isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
    } else {
        typeMismatch(value);
    }
    // Reached only after the checks, so a rejected value leaves the cell as it was. Writing all
    // three fields clears what an earlier kind left behind.
    Cell &cell = sheet.touch(row, column);
    cell.kind = kind;
    cell.text = text;
    cell.number = number;
}

void assignFormula(Sheet &sheet, int row, int column, const QString &formula)
{
    QString why;
    // An invalid formula throws before the cell is touched.
    if (!checkFormula(formula, &why))
        throw AutomationError(QStringLiteral("The formula %1 is not valid: %2").arg(formula, why));
    Cell &cell = sheet.touch(row, column);
    cell.kind = Cell::Kind::Formula;
    cell.text = formula;
    // No result is stored; cellValue() asks the sheet for it when the cell is read.
    cell.number = 0;
}

QVariant cellValue(const Sheet &sheet, int row, int column)
{
    const Cell *c = sheet.cell(row, column);
    if (!c)
        return QVariant();
    switch (c->kind) {
    case Cell::Kind::Text: return c->text;
    case Cell::Kind::Number: return c->number;
    case Cell::Kind::Formula: {
        const FormulaValue v = sheet.formulaValue(row, column);
        // A formula that fails yields its error as the value instead of throwing.
        return v.ok() ? QVariant(v.number) : QVariant(v.error);
    }
    default: return QVariant();
    }
}

// Gives what was entered rather than the result: a formula's own text, or a number in up to 15
// digits, so 2.50 reads "2.5".
QString cellFormula(const Sheet &sheet, int row, int column)
{
    const Cell *c = sheet.cell(row, column);
    if (!c)
        return QString();
    switch (c->kind) {
    case Cell::Kind::Text:
    case Cell::Kind::Formula: return c->text;
    case Cell::Kind::Number: return QString::number(c->number, 'g', 15);
    default: return QString();
    }
}

} // namespace detail

} // namespace platform::sheet
