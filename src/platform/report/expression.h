#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform {
class Field;
}

namespace platform::report {

// A value computed by an expression. A field keeps the text it shows
// (Field::asString) beside its number, so "00123" prints as stored.
struct Value
{
    enum class Type { Null, Number, Text, Boolean };

    Type type = Type::Null;
    double number = 0.0;
    QString text; // the shown text of a field or a literal
    bool boolean = false;

    static Value fromNumber(double n);
    static Value fromText(const QString &t);
    static Value fromBoolean(bool b);
    static Value fromField(const Field &field);

    bool isNumber() const { return type == Type::Number; }
    // The text as printed without a mask.
    QString display() const;
};

// Looks up the names an expression uses: ("Query1", "cantitate") for a field
// of a data set, ("", "semn") for a field of the report's own data set,
// ("", "PAGENUMBER") for what the report knows. Throws ReportError for an unknown name.
using NameResolver = std::function<Value(const QString &qualifier, const QString &name)>;

// An expression of a report component, parsed once.
class Expression
{
public:
    // Throws ReportError when the text is not a valid expression.
    explicit Expression(const QString &text);
    ~Expression();
    Expression(const Expression &) = delete;
    Expression &operator=(const Expression &) = delete;

    Value evaluate(const NameResolver &names) const;

    // SUM() and COUNT() take in the current row.
    void accumulate(const NameResolver &names);
    void resetTotals();
    bool hasTotals() const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

// A number written through a mask such as "###,###,###,##0.00": "0" digits
// always shown, "#" digits only when needed, "," asks for thousand groups,
// "." is the decimal point; written with the program's separators. Halves are
// rounded away from zero.
QString formatNumber(double value, const QString &mask);

} // namespace platform::report
