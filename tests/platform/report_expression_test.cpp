// Expressions and number masks of report components, without a database.
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/expression.h"

#include <QHash>
#include <gtest/gtest.h>

using platform::report::Expression;
using platform::report::formatNumber;
using platform::report::ReportError;
using platform::report::Value;

namespace {

// Fields of a current row as the database layer gives them (numbers as exact text).
class Row
{
public:
    // A numeric column (exact text) and a text column.
    Row &num(const QString &name, const QVariant &value)
    {
        // Names are stored in lower case and looked up the same way, so case does not matter.
        // Inserting an existing name replaces its value, which lets a test change one field of a
        // copied row. The flag marks the field as a number.
        m_fields.insert(name.toLower(), {value, true});
        return *this;
    }
    Row &str(const QString &name, const QVariant &value)
    {
        // The false flag keeps digits as text, which is why "00123" does not become 123.
        m_fields.insert(name.toLower(), {value, false});
        return *this;
    }

    platform::report::NameResolver resolver(int page = 1) const
    {
        // The function keeps a pointer to this Row, so the Row must outlive it, and it sees values
        // set after it was made.
        return [this, page](const QString &qualifier, const QString &name) -> Value {
            // Tested before the fields, and only for a bare name: Query1.PAGENUMBER would be
            // looked up as a field.
            if (qualifier.isEmpty() && name.compare(QLatin1String("PAGENUMBER"), Qt::CaseInsensitive) == 0)
                return Value::fromNumber(page);
            // A bare name passes here and is searched among the same fields as a Query1 name.
            if (!qualifier.isEmpty() && qualifier != QLatin1String("Query1"))
                throw ReportError(QStringLiteral("Unknown data set ") + qualifier);
            auto it = m_fields.constFind(name.toLower());
            if (it == m_fields.constEnd())
                throw ReportError(QStringLiteral("Unknown field ") + name);
            return Value::fromField(platform::Field(name, it->first, it->second));
        };
    }

private:
    QHash<QString, std::pair<QVariant, bool>> m_fields;
};

QString shown(const QString &expression, const Row &row, const QString &mask = QString())
{
    // Every expression shown here is evaluated as on page 3.
    const Value v = Expression(expression).evaluate(row.resolver(3));
    // The mask applies only to a number. When IF yields the text ' ', it is displayed as it
    // stands, even though the case has a mask.
    if (v.isNumber() && !mask.isEmpty())
        return formatNumber(v.number, mask);
    return v.display();
}

TEST(ReportExpression, TheFormsExpressionsOnTextAndReverseChargeRows)
{
    Row goods;
    goods.num("cantitate", "2.000").num("pretfaratva", "12.50").num("valfaratva", "25.00").num("valtva", "4.75");
    goods.num("taxareinversa", "0").str("op", "INCASARE").str("cod", "00123").str("denprodus", QVariant());
    // A copy, so only the quantity and the reverse charge flag differ from goods.
    Row text = goods;
    text.num("cantitate", "0").num("taxareinversa", "1");

    struct Case
    {
        const char *expression;
        const Row &row;
        const char *mask;
        const char *expected;
    } cases[] = {
        {"IF(Query1.cantitate = 0,' ', Query1.cantitate)", goods, "###,###,###,###.###", "2"},
        {"IF(Query1.cantitate = 0,' ', Query1.cantitate)", text, "###,###,###,###.###", " "},
        {"IF(Query1.cantitate = 0,' ', Query1.pretfaratva)", goods, "###,###,###,##0.00###", "12,50"},
        {"IF(Query1.taxareinversa = 1,'TaxareInversa ', Query1.valtva)", text, "###,###,###,##0.00",
         "TaxareInversa "},
        {"IF(Query1.taxareinversa = 1,'TaxareInversa ', Query1.valtva)", goods, "###,###,###,##0.00", "4,75"},
        {"Query1.valfaratva+Query1.valtva", goods, "###,###,###,##0.00", "29,75"},
        {"Query1.valfaratva+Query1.valtva", goods, "", "29,75"},
        {"'Total' + ' ' + Query1.op", goods, "", "Total INCASARE"},
        {"'Pagina ' + PAGENUMBER", goods, "", "Pagina 3"},
        {"Query1.cod", goods, "", "00123"},          // a code keeps its zeros
        {"Query1.pretfaratva", goods, "", "12,5"},   // a number without a mask, as the grids show it
        {"Query1.denprodus", goods, "", ""},         // NULL prints nothing
        {"cantitate * -(2 + 1) / 2", goods, "", "-3"}, // a bare name is a field of the report's data set
        {"IF(NOT (Query1.cantitate > 1 AND Query1.op <> 'PLATA') OR FALSE, 'da', 'nu')", goods, "", "nu"},
        {"IF(Query1.pretfaratva >= 12.5, 'da', 'nu')", goods, "", "da"},
    };
    // Traced on goods: 2 * -(2 + 1) / 2 gives -3. In the NOT case, 2 > 1 and INCASARE <> PLATA are
    // both true, NOT makes that false, and OR FALSE leaves it false, so "nu" is chosen.
    for (const Case &c : cases) {
        EXPECT_EQ(shown(QString::fromUtf8(c.expression), c.row, QString::fromUtf8(c.mask)).toStdString(),
                  c.expected)
            << c.expression;
    }
}

TEST(ReportExpression, TotalsAddUpTheRowsTheyAreGiven)
{
    Expression total("IF(SUM(Query1.cantitate * Query1.pret) = 0, '....', sum(Query1.cantitate * Query1.pret))");
    Expression count("COUNT");
    EXPECT_TRUE(total.hasTotals());
    EXPECT_FALSE(Expression("Query1.pret").hasTotals());
    Row row;
    // The row has no fields yet and its resolver throws on unknown names, so evaluating must use
    // the sums gathered so far, here zero, without looking up the names inside SUM.
    EXPECT_EQ(total.evaluate(row.resolver()).display(), "....");
    for (const char *pret : {"1.10", "2.20", "3.30"}) {
        row.num("cantitate", "2").num("pret", pret);
        // Called once for each row, after its values are set: 2 * 1.10 + 2 * 2.20 + 2 * 3.30 =
        // 13.20.
        total.accumulate(row.resolver());
    }
    EXPECT_EQ(formatNumber(total.evaluate(row.resolver()).number, "###,###,###,##0.00"), "13,20");
    // After the reset the sum is zero again, and IF returns to the dots.
    total.resetTotals();
    EXPECT_EQ(total.evaluate(row.resolver()).display(), "....");
}

TEST(ReportExpression, MistakesAreReportedWithTheExpression)
{
    // These fail while being parsed: the constructor alone must throw, without any row.
    for (const char *bad : {"IF(Query1.a = 1, 'x')", "'not closed", "Query1.", "FOO(1)", "1 +", "(1"}) {
        EXPECT_THROW(Expression{QString::fromUtf8(bad)}, ReportError) << bad;
    }
    Row row;
    // From here on the texts parse well and fail only when evaluated. The first two errors come
    // from the resolver of Row, the other two from the arithmetic itself.
    EXPECT_THROW(Expression("Query1.lipsa").evaluate(row.resolver()), ReportError);
    EXPECT_THROW(Expression("Alta.camp").evaluate(row.resolver()), ReportError);
    row.num("x", "0");
    EXPECT_THROW(Expression("1 / Query1.x").evaluate(row.resolver()), ReportError);
    EXPECT_THROW(Expression("'abc' * 2").evaluate(row.resolver()), ReportError);
}

TEST(ReportMask, NumbersAreWrittenAsTheMaskAsks)
{
    // In a mask the comma groups thousands and the point marks the decimals, but the output swaps
    // them, as in 1.234,50. A 0 forces a digit, so 7 under "0000" gives 0007. A # drops a needless
    // zero, so 0.5 gives ",5" and zero gives an empty text.
    struct Case
    {
        double value;
        const char *mask;
        const char *expected;
    } cases[] = {
        {1234567.891, "###,###,###,##0.00", "1.234.567,89"},
        {0.0, "###,###,###,##0.00", "0,00"},
        {-0.004, "###,###,###,##0.00", "0,00"}, // no minus on a rounded zero
        {-1234.5, "###,###,###,##0.00", "-1.234,50"},
        {2.675, "###,###,###,##0.00", "2,68"}, // halves away from zero, as written
        {-2.675, "###,###,###,##0.00", "-2,68"},
        {12.5, "###,###,###,##0.00###", "12,50"},
        {12.123456, "###,###,###,##0.00###", "12,12346"},
        {0.5, "###,###,###,###.###", ",5"},
        {0.0, "###,###,###,###.###", ""},
        {3.0, "###,###,###,##0.##", "3"},
        {999.995, "###,###,###,##0.00", "1.000,00"},
        {1234.5, "###########0.#####", "1234,5"},
        {7.0, "0000", "0007"},
        {19.0, "#0.## %", "19 %"},
    };
    // Two cases guard the rounding. 2.675 is stored in binary slightly below its written value, so
    // rounding the stored value would give 2,67. 999.995 must carry into a new thousands group.
    for (const Case &c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.mask)).toStdString(), c.expected) << c.value << " " << c.mask;
}

} // namespace
