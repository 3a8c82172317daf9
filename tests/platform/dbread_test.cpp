// Reading rows: every column type arrives as the same value of the same type,
// NULLs as they always came, long texts arrive whole, and row order and
// counts survive reading in blocks.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using platform::Database;
using platform::DbError;
using platform::Query;

namespace {

// googletest builds a new fixture object for each test and runs SetUp before its body, so every
// test starts with its own company and a freshly connected db.
class DbReadTest : public ::testing::Test
{
protected:
    void SetUp() override { company.connect(db); }

    // Declared before db on purpose: members are destroyed in reverse order, so db goes away while
    // the company database object it was connected through still exists.
    testsupport::CompanyDatabase company;
    Database db;
};

TEST_F(DbReadTest, EveryColumnTypeKeepsItsValueTypeAndItsNulls)
{
    // Both letters take two bytes in UTF-8, so 5,001 characters make 10,002 bytes. The last case
    // has the server build the same text.
    const QString longText = QString(5000, QChar(0x0219)) + QStringLiteral("ă"); // 10,002 bytes
    struct Case
    {
        const char *sql;
        // Checked for NULLs too: a NULL integer must still say Int, while a NULL text or numeric
        // carries no type at all.
        QMetaType::Type type;
        QVariant value; // invalid: NULL
    } cases[] = {
        {"5::integer", QMetaType::Int, 5},
        {"-7::smallint", QMetaType::Int, -7},
        {"NULL::integer", QMetaType::Int, QVariant()},
        {"NULL::smallint", QMetaType::Int, QVariant()},
        {"1.5::real", QMetaType::QString, QStringLiteral("1.5")},
        {"true", QMetaType::QString, QStringLiteral("1")},
        {"9000000000::bigint", QMetaType::LongLong, Q_INT64_C(9000000000)},
        {"NULL::bigint", QMetaType::LongLong, QVariant()},
        // numbers travel as the server's exact text
        {"1.50::numeric(15,3)", QMetaType::QString, QStringLiteral("1.500")},
        {"-0.1::numeric", QMetaType::QString, QStringLiteral("-0.1")},
        {"1.5::float8", QMetaType::QString, QStringLiteral("1.5")},
        {"NULL::numeric(15,2)", QMetaType::UnknownType, QVariant()}, // texts and numbers: no type
        {"date '2025-01-02'", QMetaType::QDate, QDate(2025, 1, 2)},
        {"NULL::date", QMetaType::QDate, QVariant()},
        {"timestamp '2025-01-02 03:04:05.678'", QMetaType::QDateTime, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 678))},
        {"NULL::timestamp", QMetaType::QDateTime, QVariant()},
        {"time '03:04:05'", QMetaType::QTime, QTime(3, 4, 5)},
        {"'Îngheţată ȘȚ'::varchar(30)", QMetaType::QString, QStringLiteral("Îngheţată ȘȚ")},
        {"'abc'::char(5)", QMetaType::QString, QStringLiteral("abc  ")},
        {"''::text", QMetaType::QString, QString(QLatin1String(""))},
        {"NULL::text", QMetaType::UnknownType, QVariant()},
        {"repeat('ș', 5000) || 'ă'", QMetaType::QString, longText},
    };
    QStringList columns;
    // Each case becomes one column of a single SELECT, named c0, c1 and so on, as the size is read
    // before the append. Column i therefore belongs to cases[i], which the checking loop relies
    // on.
    for (const Case &c : cases)
        columns << QString::fromUtf8(c.sql) + QStringLiteral(" AS c%1").arg(columns.size());
    Query q(db);
    q.setSql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    for (int i = 0; i < columns.size(); ++i) {
        const Case &c = cases[i];
        const QVariant v = q.valueAt(0, i);
        // The type needs its own check because QVariant compares numbers across types: a LongLong
        // 5 equals an Int 5, so the value comparison below would let a changed type through.
        EXPECT_EQ(v.metaType().id(), c.type) << c.sql << " came as " << v.metaType().name();
        if (!c.value.isValid()) {
            EXPECT_TRUE(v.isNull()) << c.sql;
            EXPECT_TRUE(q.field(i).isNull()) << c.sql;
        } else {
            EXPECT_FALSE(v.isNull()) << c.sql;
            EXPECT_EQ(v, c.value) << c.sql << " came as " << v.toString().left(40).toStdString();
        }
    }
}

TEST_F(DbReadTest, BytesComeAsBytesBesideOtherColumns)
{
    Query q(db);
    // The three rows are alike, and the checks read the last one, so the bytes column must not
    // disturb its neighbours in later rows either.
    q.setSql("SELECT 'x'::bytea AS b, 5 AS i, 'ș'::text AS t FROM generate_series(1, 3)");
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.valueAt(2, 0), QVariant(QByteArray("x")));
    EXPECT_EQ(q.valueAt(2, 1), QVariant(5));
    EXPECT_EQ(q.valueAt(2, 2), QVariant(QStringLiteral("ș")));
}

TEST_F(DbReadTest, ManyRowsArriveInOrderWithLongTextsWhole)
{
    // Long texts on a few rows far apart, diacritics across any boundary;
    // texts all distinct beside texts repeated, empty and NULL among them.
    Query q(db);
    // The long texts fall on rows 997, 1994, 2991, 3988 and 4985. A pair of letters is three
    // bytes, so row 997 holds 3,997 pairs, or 11,991 bytes. The last CASE has no branch for
    // remainder 2, which makes those rows NULL.
    q.setSql("SELECT i, 'R' || i AS den, CASE WHEN i % 997 = 0 THEN repeat('ăb', 3000 + i) END AS lung, "
             "date '2025-01-01' + i AS data, i / 100.0 AS suma, CASE i % 3 WHEN 0 THEN '' WHEN 1 THEN 'ș' || i % 7 "
             "END AS rep FROM generate_series(1, 5000) AS i ORDER BY i");
    q.open();
    ASSERT_EQ(q.recordCount(), 5000);
    // Rows count from 0 but the series from 1. ASSERT ends the test at the first wrong row instead
    // of reporting thousands that follow from it.
    for (int r = 0; r < q.recordCount(); ++r) {
        const int i = r + 1;
        ASSERT_EQ(q.fieldAt(r, 0).asInteger(), i);
        ASSERT_EQ(q.fieldAt(r, 1).asString(), QStringLiteral("R%1").arg(i));
        if (i % 997 == 0)
            ASSERT_EQ(q.fieldAt(r, 2).asString(), QStringLiteral("ăb").repeated(3000 + i)) << i;
        else
            ASSERT_TRUE(q.fieldAt(r, 2).isNull()) << i;
        // Adding an integer to a date adds days, so row 1 holds 2025-01-02.
        ASSERT_EQ(q.fieldAt(r, 3).asDate(), QDate(2025, 1, 1).addDays(i));
        ASSERT_DOUBLE_EQ(q.fieldAt(r, 4).asFloat(), i / 100.0);
        const QVariant rep = q.valueAt(r, 5);
        // Empty and NULL must stay apart: row 3 gives a valid empty string, row 4 gives "ș4", and
        // row 5 gives an invalid QVariant.
        if (i % 3 == 2)
            ASSERT_FALSE(rep.isValid()) << i;
        else
            ASSERT_EQ(rep, QVariant(i % 3 == 0 ? QString(QLatin1String("")) : QStringLiteral("ș%1").arg(i % 7))) << i;
    }
    // The same Query is given new SQL and opened again. With no rows it must still be active and
    // know its column names.
    q.setSql("SELECT 1 AS x WHERE false");
    q.open();
    EXPECT_TRUE(q.isActive());
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.fieldNames(), QStringList{QStringLiteral("x")});
}

TEST_F(DbReadTest, AFailureWhileRowsAreProducedIsRaised)
{
    Query q(db);
    // The divisor reaches zero at i = 3000, after 2,999 good rows, so the error arises in the
    // middle of the result and not when the statement is parsed.
    q.setSql("SELECT 10 / (i - 3000) AS x FROM generate_series(1, 5000) AS i");
    try {
        q.open();
        // FAIL records the failure and returns from the test, so the checks after the catch are
        // not reached when no error comes.
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("division by zero"))) << e.message().toStdString();
    }
    EXPECT_FALSE(q.isActive());
    // The same query and connection must work again. PostgreSQL refuses statements inside an
    // aborted transaction, so this would fail if the error had left one open.
    q.setSql("SELECT 1 AS x");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

} // namespace
