/*
 * Checks and computes cell formulas by parsing their text anew on each call, with no syntax tree
 * kept in between. One parser serves both jobs: given a sheet it computes while it reads, and
 * without one it only looks for syntax errors. Each grammar level calls the next tighter one, from
 * sums down to numbers, references and functions. Syntax errors are kept in the parser, while
 * errors of calculation such as a division by zero travel inside the values. References lead back
 * to the sheet, whose cells may hold formulas themselves, so a per-thread depth counter ends
 * circular chains.
 */
#include "platform/sheet/formula.h"

#include "platform/sheet/workbook.h"

#include <QLocale>

#include <cmath>

namespace platform::sheet {

namespace {

// Recursive descent over the formula text; with no sheet it only checks the syntax.
class Parser
{
public:
    // The text comes without its leading "=". The sheet is not owned and must outlive the parser.
    Parser(const QString &text, const Sheet *sheet)
        : m_text(text)
        , m_sheet(sheet)
    {
    }

    // Meant to be called once per parser, since the position is not reset.
    FormulaValue run()
    {
        FormulaValue v = expression();
        skipSpaces();
        // A complete expression may be followed by leftovers: "1 2" yields 1 and stops at the 2,
        // which is reported here. When an error is already known, its message is kept.
        if (m_syntaxError.isEmpty() && m_pos < m_text.size())
            fail(QStringLiteral("unexpected '%1'").arg(m_text.at(m_pos)));
        if (!m_syntaxError.isEmpty())
            return {0, QStringLiteral("#NAME?")};
        return v;
    }

    QString syntaxError() const { return m_syntaxError; }

private:
    static FormulaValue error(const QString &e) { return {0, e}; }

    // Keeps the first message only, as later ones are mere consequences. Moving to the end of the
    // text makes every further take() fail, so all open loops and recursions wind down without
    // exceptions.
    void fail(const QString &why)
    {
        if (m_syntaxError.isEmpty())
            m_syntaxError = why;
        m_pos = m_text.size();
    }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Skips spaces even when the character does not match, which does no harm because spaces carry
    // no meaning between tokens.
    bool take(QChar c)
    {
        skipSpaces();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // An error in an operand becomes the result, the left one first, so 1/0+2 stays "#DIV/0!".
    static FormulaValue combine(const FormulaValue &a, const FormulaValue &b, QChar op)
    {
        if (!a.ok())
            return a;
        if (!b.ok())
            return b;
        switch (op.unicode()) {
        case '+': return {a.number + b.number, {}};
        case '-': return {a.number - b.number, {}};
        case '*': return {a.number * b.number, {}};
        case '/': return b.number == 0 ? error(QStringLiteral("#DIV/0!")) : FormulaValue{a.number / b.number, {}};
        default: {
            // Reached for "^" only. A result that is not finite, such as 0^-1 or (-8)^0.5, becomes
            // "#NUM!".
            const double r = std::pow(a.number, b.number);
            return std::isfinite(r) ? FormulaValue{r, {}} : error(QStringLiteral("#NUM!"));
        }
        }
    }

    FormulaValue expression()
    {
        FormulaValue v = term();
        // Folding as it reads makes operators of one level group from the left: 7-2-1 is (7-2)-1 =
        // 4.
        for (;;) {
            if (take(QLatin1Char('+')))
                v = combine(v, term(), QLatin1Char('+'));
            else if (take(QLatin1Char('-')))
                v = combine(v, term(), QLatin1Char('-'));
            else
                return v;
        }
    }

    FormulaValue term()
    {
        FormulaValue v = power();
        for (;;) {
            if (take(QLatin1Char('*')))
                v = combine(v, power(), QLatin1Char('*'));
            else if (take(QLatin1Char('/')))
                v = combine(v, power(), QLatin1Char('/'));
            else
                return v;
        }
    }

    // Powers also group from the left, so 2^3^2 is 8^2 = 64. The operands are unary(), so a sign
    // binds tighter than "^": -2^2 is (-2)^2 = 4, and 2^-1 works too.
    FormulaValue power()
    {
        FormulaValue v = unary();
        while (take(QLatin1Char('^')))
            v = combine(v, unary(), QLatin1Char('^'));
        return v;
    }

    FormulaValue unary()
    {
        if (take(QLatin1Char('-'))) {
            // Signs may be stacked, as in --3. Only the number is negated; an error in the value
            // is carried on untouched.
            FormulaValue v = unary();
            v.number = -v.number;
            return v;
        }
        if (take(QLatin1Char('+')))
            return unary();
        return primary();
    }

    // A reference "$B$3" at the current position; false (position unchanged) when there is none.
    bool reference(int *row, int *column)
    {
        // Works on a local position and stores it at the very end, so a failed try consumes
        // nothing. For "$B$3" it passes "$", reads B as column 2, passes "$" and reads 3. It does
        // not skip spaces; the caller does that first.
        int p = m_pos;
        if (p < m_text.size() && m_text.at(p) == QLatin1Char('$'))
            ++p;
        const int lettersStart = p;
        while (p < m_text.size() && m_text.at(p).isLetter() && m_text.at(p).unicode() < 128)
            ++p;
        const int c = columnNumber(QStringView(m_text).mid(lettersStart, p - lettersStart));
        if (p < m_text.size() && m_text.at(p) == QLatin1Char('$'))
            ++p;
        const int digitsStart = p;
        while (p < m_text.size() && m_text.at(p).isDigit())
            ++p;
        // Rejects text without a column or a row number, and also names that merely begin like a
        // reference: in "LOG10(" the bracket shows that a function is meant.
        if (c == 0 || p == digitsStart
            || (p < m_text.size() && (m_text.at(p).isLetter() || m_text.at(p) == QLatin1Char('('))))
            return false;
        // Row numbers too long for an int come out as 0 and are refused together with row 0.
        const int r = QStringView(m_text).mid(digitsStart, p - digitsStart).toInt();
        if (r < 1 || r > kMaxRows)
            return false;
        *row = r;
        *column = c;
        m_pos = p;
        return true;
    }

    FormulaValue cellValue(int row, int column) const
    {
        // During a syntax check a reference counts as a default value, which is enough because
        // only the syntax error is looked at then.
        return m_sheet ? m_sheet->numericValue(row, column) : FormulaValue{};
    }

    FormulaValue primary()
    {
        skipSpaces();
        if (m_pos >= m_text.size()) {
            fail(QStringLiteral("the formula ends too early"));
            return {};
        }
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('(')) {
            ++m_pos;
            FormulaValue v = expression();
            if (!take(QLatin1Char(')')))
                fail(QStringLiteral("')' expected"));
            return v;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            const int start = m_pos;
            while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.')))
                ++m_pos;
            // The exponent is taken only if a digit follows it: "2E3" and "2E-3" are read whole,
            // while in "2E" the E is left over and reported later as unexpected.
            if (m_pos < m_text.size()
                && (m_text.at(m_pos) == QLatin1Char('e') || m_text.at(m_pos) == QLatin1Char('E'))) {
                int p = m_pos + 1;
                if (p < m_text.size() && (m_text.at(p) == QLatin1Char('+') || m_text.at(p) == QLatin1Char('-')))
                    ++p;
                if (p < m_text.size() && m_text.at(p).isDigit()) {
                    m_pos = p;
                    while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
                        ++m_pos;
                }
            }
            bool ok = false;
            const double d = QLocale::c().toDouble(QStringView(m_text).mid(start, m_pos - start), &ok);
            // The scan above lets several dots through, so "1.2.3" is caught here.
            if (!ok)
                fail(QStringLiteral("bad number"));
            return {d, {}};
        }
        int row = 0;
        int column = 0;
        // Tried before names, because "A1" would pass as a name as well.
        if (reference(&row, &column))
            return cellValue(row, column);
        if (c.isLetter()) {
            const int start = m_pos;
            while (
                m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('.')))
                ++m_pos;
            const QString name = m_text.mid(start, m_pos - start).toUpper();
            // There are no named cells, so a name has to be followed by a bracket; take() has
            // already passed it when function() starts.
            if (!take(QLatin1Char('('))) {
                fail(QStringLiteral("unknown name %1").arg(name));
                return {};
            }
            return function(name);
        }
        fail(QStringLiteral("unexpected '%1'").arg(c));
        return {};
    }

    // Arguments of a function: each a range or an expression.
    FormulaValue function(const QString &name)
    {
        static const QStringList known{QStringLiteral("SUM"),   QStringLiteral("MIN"),
                                       QStringLiteral("MAX"),   QStringLiteral("AVERAGE"),
                                       QStringLiteral("COUNT"), QStringLiteral("ROUND"),
                                       QStringLiteral("ABS")};
        if (!known.contains(name)) {
            fail(QStringLiteral("unknown function %1").arg(name));
            return {};
        }
        // values collects the numbers of all arguments, and a range may add many or none.
        // arguments gets one entry per argument, so the count check further down is not misled by
        // the size of a range.
        QVector<double> values;
        QVector<FormulaValue> arguments;
        QString firstError;
        if (!take(QLatin1Char(')'))) {
            do {
                skipSpaces();
                // An argument such as A1+1 starts like a range. When no ":" and second reference
                // follow, the position goes back here and the whole argument is read as an
                // expression.
                const int save = m_pos;
                int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
                if (reference(&r1, &c1) && take(QLatin1Char(':')) && (skipSpaces(), reference(&r2, &c2))) {
                    // A range: numbers count, texts and empty cells do not.
                    for (int r = qMin(r1, r2); m_sheet && r <= qMax(r1, r2); ++r) {
                        // The corners may come in any order: B3:A1 covers the same cells as A1:B3.
                        // Without a sheet the outer loop does not run at all.
                        for (int c = qMin(c1, c2); c <= qMax(c1, c2); ++c) {
                            const Cell *cell = m_sheet->cell(r, c);
                            if (!cell || (cell->kind != Cell::Kind::Number && cell->kind != Cell::Kind::Formula))
                                continue;
                            const FormulaValue v = m_sheet->numericValue(r, c);
                            if (!v.ok() && firstError.isEmpty())
                                firstError = v.error;
                            values.append(v.number);
                        }
                    }
                    arguments.append(FormulaValue{});
                } else {
                    m_pos = save;
                    const FormulaValue v = expression();
                    if (!v.ok() && firstError.isEmpty())
                        firstError = v.error;
                    values.append(v.number);
                    arguments.append(v);
                }
            } while (take(QLatin1Char(',')) || take(QLatin1Char(';')));
            if (!take(QLatin1Char(')'))) {
                fail(QStringLiteral("')' expected"));
                return {};
            }
        }
        const bool oneArgument = name == QLatin1String("ABS");
        const bool twoArguments = name == QLatin1String("ROUND");
        if ((oneArgument && arguments.size() != 1) || (twoArguments && arguments.size() != 2)) {
            fail(QStringLiteral("%1 takes %2 argument(s)").arg(name).arg(oneArgument ? 1 : 2));
            return {};
        }
        // The first error in reading order decides the result, and it is tested only after the
        // syntax of all arguments has been checked.
        if (!firstError.isEmpty())
            return error(firstError);
        if (name == QLatin1String("ABS"))
            return {std::fabs(values.value(0)), {}};
        if (name == QLatin1String("ROUND")) {
            // The number of digits is cut to a whole number and may be negative: ROUND(1234,-2)
            // scales by 0.01 to 12.34, rounds to 12 and gives 1200. Halves are rounded away from
            // zero.
            const double scale = std::pow(10.0, std::trunc(values.value(1)));
            return {std::round(values.value(0) * scale) / scale, {}};
        }
        if (name == QLatin1String("COUNT"))
            return {double(values.size()), {}};
        double result = 0;
        if (name == QLatin1String("SUM") || name == QLatin1String("AVERAGE")) {
            for (double v : values)
                result += v;
            if (name == QLatin1String("AVERAGE")) {
                // An average over no numbers would divide by zero, whereas SUM, MIN and MAX give 0
                // for them.
                if (values.isEmpty())
                    return error(QStringLiteral("#DIV/0!"));
                result /= values.size();
            }
            return {result, {}};
        }
        if (values.isEmpty())
            return {0, {}};
        result = values.front();
        for (double v : values)
            result = name == QLatin1String("MIN") ? qMin(result, v) : qMax(result, v);
        return {result, {}};
    }

    QString m_text;
    const Sheet *m_sheet;
    int m_pos = 0;
    QString m_syntaxError;
};

// Counts the evaluations nested in one another on this thread, so threads do not disturb each
// other's count.
thread_local int t_depth = 0;

} // namespace

// The error pointer may be null. When given, it is also written on success, and is then empty.
bool checkFormula(const QString &formula, QString *error)
{
    if (!formula.startsWith(QLatin1Char('=')) || formula.size() < 2) {
        if (error)
            *error = QStringLiteral("a formula starts with '='");
        return false;
    }
    Parser p(formula.mid(1), nullptr);
    // The value is ignored: "=1/A1" comes out as a division by zero here, yet it is correct syntax
    // and passes.
    p.run();
    if (error)
        *error = p.syntaxError();
    return p.syntaxError().isEmpty();
}

FormulaValue evaluateFormula(const Sheet &sheet, const QString &formula)
{
    // A formula that reaches itself through its references has no value.
    if (t_depth > 200)
        return {0, QStringLiteral("#REF!")};
    // Raised before parsing, because the parser may come back here through numericValue() for a
    // cell with a formula, and lowered after it, so that neighbouring references do not add up.
    ++t_depth;
    Parser p(formula.mid(1), &sheet);
    const FormulaValue v = p.run();
    --t_depth;
    return v;
}

QString fileFormula(const QString &formula)
{
    QString f = formula.startsWith(QLatin1Char('=')) ? formula.mid(1) : formula;
    // The parser takes both separators and knows no text literals, so in a formula it accepts a
    // semicolon can only separate arguments: "=SUM(A1;B1)" becomes "SUM(A1,B1)".
    f.replace(QLatin1Char(';'), QLatin1Char(','));
    return f;
}

} // namespace platform::sheet
