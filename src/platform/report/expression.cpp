/*
 * Parses the text of a report expression into a tree, computes that tree to a Value, and writes
 * numbers through a mask. Constructing an Expression runs Parser over the text; the functions
 * whose names end in Node then walk the finished tree, asking the caller's NameResolver for each
 * name they evaluate. SUM and COUNT nodes keep their running totals inside the tree, so a row has
 * to go through accumulate before evaluate can show it, and resetTotals starts the totals again.
 * Text that cannot be parsed or computed ends in a ReportError. formatNumber works apart from the
 * tree on a plain double, and shares with Value::display the separators from formatSettings().
 */
#include "platform/report/expression.h"

#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"

#include <cmath>
#include <vector>

namespace platform::report {

// ---- values ----

Value Value::fromNumber(double n)
{
    Value v;
    v.type = Type::Number;
    v.number = n;
    return v;
}

Value Value::fromText(const QString &t)
{
    Value v;
    v.type = Type::Text;
    v.text = t;
    return v;
}

Value Value::fromBoolean(bool b)
{
    Value v;
    v.type = Type::Boolean;
    v.boolean = b;
    return v;
}

// The type follows the content, not the column: a text field holding "00123" becomes the number
// 123 with "00123" kept as its shown text. It therefore adds and compares as 123 but prints as
// stored.
Value Value::fromField(const Field &field)
{
    if (field.isNull())
        return Value();
    const QVariant raw = field.value();
    // Dates and times stay text in the form the field shows, so they are compared as text and not
    // as points in time.
    const int type = raw.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime)
        return fromText(field.asString());
    bool ok = false;
    const double n = raw.toString().toDouble(&ok);
    if (ok && std::isfinite(n)) {
        Value v = fromNumber(n);
        v.text = field.asString();
        return v;
    }
    return fromText(field.asString());
}

QString Value::display() const
{
    switch (type) {
    case Type::Null:
        return QString();
    case Type::Text:
        return text;
    case Type::Boolean:
        return boolean ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Number:
        break;
    }
    // Only a number made by fromField carries text. A computed number has none and is written from
    // its value.
    if (!text.isEmpty())
        return text;
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows as 0.3. From 1e15 upwards
    // the 'g' format switches to an exponent.
    return QString::number(number, 'g', 15).replace(QLatin1Char('.'), formatSettings().decimalSeparator);
}

// ---- the parsed tree ----

struct Expression::Node
{
    // The kind fixes how many args a node has: If three (condition, then, else), Binary two,
    // Negate, Not and Sum one, Literal, Name and Count none. The evaluator indexes args without
    // checking, so a new kind must be built complete by the parser.
    enum class Kind { Literal, Name, Negate, Not, Binary, If, Sum, Count };

    Kind kind = Kind::Literal;
    Value literal;
    QString qualifier;
    QString name;
    // For a Binary node, the operator as evaluateNode compares it: a symbol, or AND and OR in
    // capitals however they were typed.
    QString op;
    std::vector<std::unique_ptr<Node>> args;
    // Running state of Sum and Count nodes. It lives in the tree, so everyone using the same
    // Expression sees the same totals.
    double total = 0.0;
    int count = 0;
};

namespace {

using Node = Expression::Node;

// Null counts as 0, so an empty field leaves a sum unchanged. Text must read as a number or the
// whole evaluation stops with a ReportError.
double toNumber(const Value &v)
{
    switch (v.type) {
    case Value::Type::Null:
        return 0.0;
    case Value::Type::Number:
        return v.number;
    case Value::Type::Boolean:
        return v.boolean ? 1.0 : 0.0;
    case Value::Type::Text:
        break;
    }
    bool ok = false;
    QString t = v.text.trimmed();
    // The point is tried first, then the program's own decimal separator: with a comma as
    // separator, both "12.5" and "12,5" give 12.5.
    double n = t.toDouble(&ok);
    if (!ok)
        n = t.replace(formatSettings().decimalSeparator, QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        throw ReportError(QStringLiteral("'%1' is not a number").arg(v.text));
    return n;
}

// Null is false, a number is true unless 0, and a text is true unless empty, so the text '0' is
// true.
bool isTrue(const Value &v)
{
    switch (v.type) {
    case Value::Type::Null:
        return false;
    case Value::Type::Boolean:
        return v.boolean;
    case Value::Type::Number:
        return v.number != 0.0;
    case Value::Type::Text:
        break;
    }
    return !v.text.isEmpty();
}

// One text operand is enough to compare both sides as shown text, case-sensitively: '10' < '9' is
// true, while 10 < 9 is false. Null shows as an empty text there and counts as 0 against a number.
Value compare(const QString &op, const Value &a, const Value &b)
{
    int c = 0;
    if (a.type == Value::Type::Text || b.type == Value::Type::Text) {
        c = QString::compare(a.display(), b.display());
    } else {
        const double x = toNumber(a);
        const double y = toNumber(b);
        c = x < y ? -1 : (x > y ? 1 : 0);
    }
    if (op == QLatin1String("="))
        return Value::fromBoolean(c == 0);
    if (op == QLatin1String("<>"))
        return Value::fromBoolean(c != 0);
    if (op == QLatin1String("<"))
        return Value::fromBoolean(c < 0);
    if (op == QLatin1String(">"))
        return Value::fromBoolean(c > 0);
    if (op == QLatin1String("<="))
        return Value::fromBoolean(c <= 0);
    // The last case stands for ">=", so a new comparison operator needs its own test above this
    // line.
    return Value::fromBoolean(c >= 0);
}

Value evaluateNode(const Node &n, const NameResolver &names)
{
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.literal;
    case Node::Kind::Name:
        return names(n.qualifier, n.name);
    case Node::Kind::Negate:
        return Value::fromNumber(-toNumber(evaluateNode(*n.args[0], names)));
    case Node::Kind::Not:
        return Value::fromBoolean(!isTrue(evaluateNode(*n.args[0], names)));
    case Node::Kind::If:
        // Only the chosen branch is evaluated, so IF(q = 0, 0, a / q) does not divide by zero when
        // q is 0 or null.
        return isTrue(evaluateNode(*n.args[0], names)) ? evaluateNode(*n.args[1], names)
                                                        : evaluateNode(*n.args[2], names);
    case Node::Kind::Sum:
        // Totals are only read here. Evaluating the same expression twice for one row does not
        // count the row twice.
        return Value::fromNumber(n.total);
    case Node::Kind::Count:
        return Value::fromNumber(n.count);
    case Node::Kind::Binary:
        break;
    }
    if (n.op == QLatin1String("AND"))
        return Value::fromBoolean(isTrue(evaluateNode(*n.args[0], names)) && isTrue(evaluateNode(*n.args[1], names)));
    if (n.op == QLatin1String("OR"))
        return Value::fromBoolean(isTrue(evaluateNode(*n.args[0], names)) || isTrue(evaluateNode(*n.args[1], names)));
    const Value a = evaluateNode(*n.args[0], names);
    const Value b = evaluateNode(*n.args[1], names);
    // The first character is enough to tell the arithmetic operators apart, as no comparison
    // starts with one of them. AND and OR have already returned.
    const QChar c = n.op.at(0);
    if (c == QLatin1Char('+')) {
        // A text on either side joins the shown forms: 'Nr. ' + 5 gives "Nr. 5". The other
        // arithmetic operators convert text to a number instead.
        if (a.type == Value::Type::Text || b.type == Value::Type::Text)
            return Value::fromText(a.display() + b.display());
        return Value::fromNumber(toNumber(a) + toNumber(b));
    }
    if (c == QLatin1Char('-'))
        return Value::fromNumber(toNumber(a) - toNumber(b));
    if (c == QLatin1Char('*'))
        return Value::fromNumber(toNumber(a) * toNumber(b));
    if (c == QLatin1Char('/')) {
        const double d = toNumber(b);
        if (d == 0.0)
            throw ReportError(QStringLiteral("Division by zero"));
        return Value::fromNumber(toNumber(a) / d);
    }
    return compare(n.op, a, b);
}

// Takes the current row into each total it reaches, without computing the expression itself. For
// SUM(a) / COUNT() it adds a to one node and 1 to the other; the division happens in evaluateNode.
void accumulateNode(Node &n, const NameResolver &names)
{
    if (n.kind == Node::Kind::Sum) {
        n.total += toNumber(evaluateNode(*n.args[0], names));
        return;
    }
    if (n.kind == Node::Kind::Count) {
        ++n.count;
        return;
    }
    // All arguments are walked, those of an IF included, so totals in the branch not chosen keep
    // counting too.
    for (auto &a : n.args)
        accumulateNode(*a, names);
}

void resetNode(Node &n)
{
    n.total = 0.0;
    n.count = 0;
    for (auto &a : n.args)
        resetNode(*a);
}

bool hasTotalsNode(const Node &n)
{
    if (n.kind == Node::Kind::Sum || n.kind == Node::Kind::Count)
        return true;
    for (const auto &a : n.args) {
        if (hasTotalsNode(*a))
            return true;
    }
    return false;
}

// ---- parser ----

struct Token
{
    // End is the default type, so a freshly reset token means that the text is used up.
    enum class Type { End, Number, String, Ident, Op };
    Type type = Type::End;
    QString text;
};

// A recursive descent parser with one token of look-ahead: m_token is the token not yet consumed
// and m_pos the place just after it. Each level calls the next tighter one, from OR through AND,
// NOT, comparison, + and -, * and /, and signs down to single values.
class Parser
{
public:
    explicit Parser(const QString &text)
        : m_text(text)
    {
        // The parse methods expect a current token, so the first one is read here. This can
        // already throw, for instance on a text that is not closed.
        advance();
    }

    std::unique_ptr<Node> parseAll()
    {
        auto node = parseOr();
        // Whatever is left after a complete expression is an error; without this test "a b" would
        // be taken as just a.
        if (m_token.type != Token::Type::End)
            fail(QStringLiteral("unexpected '%1'").arg(m_token.text));
        return node;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw ReportError(QStringLiteral("Invalid expression \"%1\": %2").arg(m_text, what));
    }

    void advance()
    {
        const int n = m_text.size();
        while (m_pos < n && m_text.at(m_pos).isSpace())
            ++m_pos;
        // Reset before the end test, so that running out of text leaves an End token and not the
        // previous one.
        m_token = Token();
        if (m_pos >= n)
            return;
        const QChar c = m_text.at(m_pos);
        if (c.isDigit() || (c == QLatin1Char('.') && m_pos + 1 < n && m_text.at(m_pos + 1).isDigit())) {
            const int start = m_pos;
            while (m_pos < n && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.')))
                ++m_pos;
            m_token = {Token::Type::Number, m_text.mid(start, m_pos - start)};
        } else if (c == QLatin1Char('\'')) {
            QString s;
            ++m_pos;
            for (;;) {
                if (m_pos >= n)
                    fail(QStringLiteral("a text is not closed"));
                if (m_text.at(m_pos) == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
                    if (m_pos + 1 < n && m_text.at(m_pos + 1) == QLatin1Char('\'')) {
                        s += QLatin1Char('\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s += m_text.at(m_pos++);
            }
            m_token = {Token::Type::String, s};
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = m_pos;
            while (m_pos < n && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_')))
                ++m_pos;
            m_token = {Token::Type::Ident, m_text.mid(start, m_pos - start)};
        } else {
            // The two-character operators are tried first; otherwise "<=" would be split into "<"
            // and "=".
            static const char *const twoChar[] = {"<>", "<=", ">="};
            for (const char *op : twoChar) {
                if (QStringView(m_text).mid(m_pos, 2) == QLatin1String(op)) {
                    m_token = {Token::Type::Op, QLatin1String(op)};
                    m_pos += 2;
                    return;
                }
            }
            if (!QStringLiteral("+-*/=<>(),.").contains(c))
                fail(QStringLiteral("unexpected '%1'").arg(c));
            m_token = {Token::Type::Op, QString(c)};
            ++m_pos;
        }
    }

    bool isOp(const char *op) const
    {
        // The type is tested as well as the text, so the quoted text '(' is not mistaken for a
        // parenthesis.
        return m_token.type == Token::Type::Op && m_token.text == QLatin1String(op);
    }

    bool isWord(const char *word) const
    {
        return m_token.type == Token::Type::Ident && m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    void expect(const char *op)
    {
        if (!isOp(op))
            fail(QStringLiteral("'%1' expected").arg(QLatin1String(op)));
        advance();
    }

    static std::unique_ptr<Node> binary(const QString &op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (isWord("OR")) {
            advance();
            // The tree built so far becomes the left operand, which makes equal operators group
            // from the left. The other loops of this kind do the same, so 10 - 3 - 2 is (10 - 3) -
            // 2 = 5.
            left = binary(QStringLiteral("OR"), std::move(left), parseAnd());
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (isWord("AND")) {
            advance();
            left = binary(QStringLiteral("AND"), std::move(left), parseNot());
        }
        return left;
    }

    // NOT binds looser than a comparison: NOT a = b means NOT (a = b).
    std::unique_ptr<Node> parseNot()
    {
        if (isWord("NOT")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Not;
            n->args.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }

    // Takes at most one comparison. In 1 < x < 5 the second "<" is left over and reported as
    // unexpected; it has to be written 1 < x AND x < 5.
    std::unique_ptr<Node> parseComparison()
    {
        auto left = parseAdditive();
        for (const char *op : {"=", "<>", "<=", ">=", "<", ">"}) {
            if (isOp(op)) {
                advance();
                return binary(QLatin1String(op), std::move(left), parseAdditive());
            }
        }
        return left;
    }

    std::unique_ptr<Node> parseAdditive()
    {
        auto left = parseTerm();
        while (isOp("+") || isOp("-")) {
            // Copied before advance() replaces the token; parseTerm does the same.
            const QString op = m_token.text;
            advance();
            left = binary(op, std::move(left), parseTerm());
        }
        return left;
    }

    std::unique_ptr<Node> parseTerm()
    {
        auto left = parseUnary();
        while (isOp("*") || isOp("/")) {
            const QString op = m_token.text;
            advance();
            left = binary(op, std::move(left), parseUnary());
        }
        return left;
    }

    // A sign binds tighter than * and /, so -a * b is (-a) * b. A leading plus leaves no node, and
    // its operand keeps its type.
    std::unique_ptr<Node> parseUnary()
    {
        if (isOp("-")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Negate;
            n->args.push_back(parseUnary());
            return n;
        }
        if (isOp("+")) {
            advance();
            return parseUnary();
        }
        return parsePrimary();
    }

    std::unique_ptr<Node> parsePrimary()
    {
        auto n = std::make_unique<Node>();
        switch (m_token.type) {
        case Token::Type::End:
            // fail() does not return, so this case cannot run on into the next one.
            fail(QStringLiteral("the expression ends too early"));
        case Token::Type::Number: {
            bool ok = false;
            n->literal = Value::fromNumber(m_token.text.toDouble(&ok));
            if (!ok)
                fail(QStringLiteral("'%1' is not a number").arg(m_token.text));
            advance();
            return n;
        }
        case Token::Type::String:
            n->literal = Value::fromText(m_token.text);
            advance();
            return n;
        case Token::Type::Op:
            if (!isOp("("))
                fail(QStringLiteral("unexpected '%1'").arg(m_token.text));
            advance();
            // Parentheses leave no node of their own; the inner tree takes the place of the empty
            // node made above.
            n = parseOr();
            expect(")");
            return n;
        case Token::Type::Ident:
            break;
        }
        const QString word = m_token.text;
        advance();
        // Only a following parenthesis makes a word a function. SUM without one is an ordinary
        // name for the resolver.
        if (isOp("(")) {
            advance();
            const QString fn = word.toUpper();
            if (fn == QLatin1String("IF")) {
                n->kind = Node::Kind::If;
                n->args.push_back(parseOr());
                expect(",");
                n->args.push_back(parseOr());
                expect(",");
                n->args.push_back(parseOr());
            } else if (fn == QLatin1String("SUM")) {
                n->kind = Node::Kind::Sum;
                n->args.push_back(parseOr());
            } else if (fn == QLatin1String("COUNT")) {
                // COUNT takes no argument: COUNT() is accepted, COUNT(x) fails at the closing
                // parenthesis expected below.
                n->kind = Node::Kind::Count;
            } else {
                fail(QStringLiteral("unknown function %1").arg(word));
            }
            expect(")");
            return n;
        }
        if (word.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
            n->literal = Value::fromBoolean(true);
            return n;
        }
        if (word.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
            n->literal = Value::fromBoolean(false);
            return n;
        }
        n->kind = Node::Kind::Name;
        if (isOp(".")) {
            advance();
            if (m_token.type != Token::Type::Ident)
                fail(QStringLiteral("a field name is missing after %1.").arg(word));
            n->qualifier = word;
            n->name = m_token.text;
            advance();
        } else {
            // With no qualifier given, the resolver receives an empty one.
            n->name = word;
        }
        return n;
    }

    QString m_text;
    int m_pos = 0;
    Token m_token;
};

// Digits of |value| rounded half away from zero to `decimals` places, read
// from its 15 significant digits (so 2.675 rounds to 2.68, as it is written).
void roundedDigits(double absValue, int decimals, QString *intDigits, QString *fracDigits)
{
    if (absValue == 0.0) {
        *intDigits = QStringLiteral("0");
        *fracDigits = QString(decimals, QLatin1Char('0'));
        return;
    }
    // Yields one digit, a point, 14 more digits and an exponent. For 2.675 this is
    // 2.67500000000000e+00, although the stored double lies slightly below 2.675.
    const QString e = QString::number(absValue, 'e', 14);
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos).remove(QLatin1Char('.'));
    int pointPos = e.mid(ePos + 1).toInt() + 1; // digits before the decimal point
    // A value below 1 gets leading zeros so that one digit stands before the point: 0.05 has the
    // exponent -2, pointPos is -1, two zeros go in front and the digits read 005 with pointPos 1.
    if (pointPos <= 0) {
        digits.prepend(QString(1 - pointPos, QLatin1Char('0')));
        pointPos = 1;
    }
    // The number of digits to keep; the one at index keep decides the rounding. The padding below
    // makes sure that it exists.
    const int keep = pointPos + decimals;
    if (digits.size() < keep + 1)
        digits.append(QString(keep + 1 - digits.size(), QLatin1Char('0')));
    const bool up = digits.at(keep) >= QLatin1Char('5');
    digits.truncate(keep);
    if (up) {
        // Carries the one leftwards through nines. For 9.996 with two decimals, 999 becomes 000,
        // the loop runs off the front, and the 1 put before it gives 1000 with pointPos 2, that is
        // 10.00.
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++pointPos;
        }
    }
    *intDigits = digits.left(pointPos);
    *fracDigits = digits.mid(pointPos);
}

// The characters that make up the number part of a mask. formatNumber copies what stands before
// the first and after the last of them as plain text.
bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

} // namespace

// A failed parse throws out of the constructor, so an Expression that exists has a root, and the
// methods below use it without a test.
Expression::Expression(const QString &text)
{
    Parser parser(text);
    m_root = parser.parseAll();
}

// Defined here because unique_ptr needs the complete Node to delete it, and the header only
// declares that type.
Expression::~Expression() = default;

Value Expression::evaluate(const NameResolver &names) const
{
    return evaluateNode(*m_root, names);
}

void Expression::accumulate(const NameResolver &names)
{
    accumulateNode(*m_root, names);
}

void Expression::resetTotals()
{
    resetNode(*m_root);
}

bool Expression::hasTotals() const
{
    return hasTotalsNode(*m_root);
}

// Splits the mask into prefix, number part and suffix, rounds the value to the decimals the mask
// has room for, then trims or pads the digits to what it asks for. With "." and "," as separators,
// 1234.5 through "###,##0.00" gives 1,234.50.
QString formatNumber(double value, const QString &mask)
{
    int first = 0;
    while (first < mask.size() && !isPlaceholder(mask.at(first)))
        ++first;
    int last = mask.size() - 1;
    // A mask without placeholders ends up wholly in the prefix, with an empty number part; the
    // value then follows it, rounded to a whole number.
    while (last >= first && !isPlaceholder(mask.at(last)))
        --last;
    const QString prefix = mask.left(first);
    const QString suffix = mask.mid(last + 1);
    const QString body = mask.mid(first, last - first + 1);

    const int point = body.indexOf(QLatin1Char('.'));
    const QString intMask = point < 0 ? body : body.left(point);
    const QString fracMask = point < 0 ? QString() : body.mid(point + 1);

    int minInt = 0;
    const int firstZero = intMask.indexOf(QLatin1Char('0'));
    if (firstZero >= 0) {
        for (int i = firstZero; i < intMask.size(); ++i) {
            // From the first "0" on, "#" counts as a required digit too: "#,0##" asks for at least
            // three digits, so 7 becomes 007.
            if (intMask.at(i) == QLatin1Char('0') || intMask.at(i) == QLatin1Char('#'))
                ++minInt;
        }
    }
    int minFrac = 0;
    int maxFrac = 0;
    for (const QChar c : fracMask) {
        if (c == QLatin1Char('0'))
            minFrac = ++maxFrac;
        else if (c == QLatin1Char('#'))
            ++maxFrac;
    }

    QString intDigits;
    QString fracDigits;
    roundedDigits(std::fabs(value), maxFrac, &intDigits, &fracDigits);
    // Drops the zero that roundedDigits puts before the point, so that the mask alone decides
    // about it: 0.5 is .50 through "#.00" and 0.50 through "0.00". A zero through "#" leaves no
    // digits at all.
    while (intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    if (intDigits.size() < minInt)
        intDigits.prepend(QString(minInt - intDigits.size(), QLatin1Char('0')));
    while (fracDigits.size() > minFrac && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);

    auto hasNonZero = [](const QString &d) {
        for (const QChar c : d) {
            if (c != QLatin1Char('0'))
                return true;
        }
        return false;
    };
    // Tested on the rounded digits and before grouping, since a thousand separator would count as
    // a character other than 0.
    const bool nonZero = hasNonZero(intDigits) || hasNonZero(fracDigits);

    const FormatSettings &fs = formatSettings();
    if (intMask.contains(QLatin1Char(','))) {
        // Working from the right keeps the positions still to come valid: 1234567 gets its
        // separators at 4 and then at 1. Only the presence of a comma in the mask matters, not its
        // place.
        for (int i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, fs.thousandSeparator);
    }
    QString out = prefix;
    // No minus is written when rounding leaves only zeros: -0.001 through "0.00" gives 0.00 and
    // not -0.00.
    if (value < 0 && nonZero)
        out += QLatin1Char('-');
    out += intDigits;
    if (!fracDigits.isEmpty())
        out += fs.decimalSeparator + fracDigits;
    return out + suffix;
}

} // namespace platform::report
