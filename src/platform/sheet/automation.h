#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <stdexcept>

namespace platform::sheet {

class Workbook;

// An error the spreadsheet program raised for a call.
class AutomationError : public std::runtime_error
{
public:
    explicit AutomationError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A command prepared once by name and executed on any object later: a property
// read, a property assignment (the value is the last argument) or a method.
class Command
{
public:
    enum Kind { PropertyGet, PropertySet, Method };

    Command(Kind kind, const QString &name)
        : m_kind(kind)
        , m_name(name)
    {
    }
    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }

private:
    Kind m_kind;
    QString m_name;
};

namespace detail {
class Node;
}

// A value or an object of a spreadsheet program, reached by late binding:
// properties and methods by name, as automation reaches them.
//
//     Variant range = sheet.get("Range", {"B1"});
//     range.set("Value", text);
//     range.get("Font").set("Size", 10);
//
// A program shows its workbook to the user once the workbook is complete: Excel
// when its Visible property becomes true, Calc when the last reference to any of
// its objects is released.
class Variant
{
public:
    Variant() = default;
    Variant(const QVariant &value); // NOLINT: a plain value converts implicitly
    Variant(const Variant &other);
    Variant(Variant &&other) noexcept;
    Variant &operator=(const Variant &other);
    Variant &operator=(Variant &&other) noexcept;
    ~Variant();

    bool isObject() const { return m_node != nullptr; }
    bool isEmpty() const { return !m_node && !m_value.isValid(); }
    QVariant value() const { return m_value; }

    Variant get(const QString &property, const QVariantList &arguments = {}) const;
    void set(const QString &property, const QVariant &value) const;
    Variant call(const QString &method, const QVariantList &arguments = {}) const;
    Variant exec(const Command &command, const QVariantList &arguments = {}) const;

    // Releases this reference. When it was the program's last one, the program
    // may show its workbook now, and an error of that reaches the caller here
    // (in the destructor it is only logged).
    void clear();

    // The stand-ins build their objects with this.
    explicit Variant(std::shared_ptr<detail::Node> node);
    detail::Node *node() const { return m_node.get(); }

private:
    void release(bool mayThrow);

    std::shared_ptr<detail::Node> m_node;
    QVariant m_value;
};

// Starts a new instance of the spreadsheet program behind a program identifier,
// "Excel.Application" or "com.sun.star.ServiceManager"; never attaches to one
// already running. Raises AutomationError when the program cannot start here.
Variant createObject(const QString &programId);

// The workbook an object of a program works on; nullptr when it has none.
const Workbook *workbookOf(const Variant &object);

// Makes the next `times` calls of `member` ("" = any member) of a program fail,
// along the direct path or the prepared commands: they raise, as a busy program
// refuses a call, or return nothing where an object was expected.
enum class CallPath { Direct, Command };
enum class Failure { Raises, ReturnsNothing };
void failCalls(const Variant &object, CallPath path, const QString &member, int times,
               Failure failure = Failure::Raises);

} // namespace platform::sheet
