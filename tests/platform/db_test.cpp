#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/serverprepared.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using platform::Database;
using platform::DbError;
using platform::Query;

namespace {

class DbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(db);
        company.exec("CREATE TABLE proba (id serial PRIMARY KEY, den varchar(50) NOT NULL, "
                     "suma numeric(15,2), cant decimal(15,8), data date, marcat integer)");
    }

    testsupport::CompanyDatabase company;
    Database db;
};

TEST(QueryText, NamedParametersBecomePositional)
{
    struct Case
    {
        const char *sql;
        const char *positional;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM firma WHERE idfirma = :pidfirma", "SELECT * FROM firma WHERE idfirma = ?", {"pidfirma"}},
        {"SELECT :pa + :PA", "SELECT ? + ?", {"pa", "pa"}},
        {"SELECT x::numeric, ':nu' FROM t WHERE a = :pa", "SELECT x::numeric, ':nu' FROM t WHERE a = ?", {"pa"}},
        {"SELECT \"a:b\" -- :c\n, $$ :d $$, 1 /* :e */ WHERE b=:pb",
         "SELECT \"a:b\" -- :c\n, $$ :d $$, 1 /* :e */ WHERE b=?", {"pb"}},
        {"SELECT a[1:2], '10:30'", "SELECT a[1:2], '10:30'", {}},
    };
    for (const Case &c : cases) {
        QStringList names;
        EXPECT_EQ(Query::toPositional(QString::fromUtf8(c.sql), &names).toStdString(), c.positional);
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

TEST_F(DbTest, NamedParameterUsedTwiceAndStringsAgainstIntegers)
{
    Query q(db);
    q.setSql("INSERT INTO proba (den, marcat) VALUES (:pden, :pmarcat)");
    q.setParam("pden", "A");
    q.setParam("pmarcat", "1"); // windows pass numbers as text
    q.exec();
    q.setSql("SELECT den FROM proba WHERE den = :pden OR marcat = :pmarcat AND den <> :pden");
    q.setParam("pden", "A");
    q.setParam("pmarcat", 1);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("den").asString(), "A");

    q.setSql("SELECT id FROM proba WHERE id = :pid");
    q.setParam("pid", company.scalar("SELECT min(id) FROM proba"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

// The driver takes a text parameter of exactly five bytes for a boolean
// shown as text and asks the server for the statement's parameter types
// first: a round trip more, and a failure where the server cannot tell the
// type of a parameter ("Error while preparing parameters").
TEST_F(DbTest, TextsOfAnyLengthRunWhereTheServerCannotTellTheParameterType)
{
    const QString values[] = {"abcd", "abcde", "abcdef", "ab?de", "a'$b\\", "$1$$x", QString::fromUtf8("\xc4\x83" "bcd"),
                              "12345", ""};
    Query q(db);
    for (const QString &v : values) {
        q.setSql("SELECT :pv IS NULL AS gol, :pv AS v, octet_length(:pv) AS n");
        q.setParam("pv", v);
        ASSERT_NO_THROW(q.open()) << v.toStdString();
        EXPECT_FALSE(q.field("gol").asBoolean()) << v.toStdString();
        EXPECT_EQ(q.field("v").asString(), v);
        EXPECT_EQ(q.field("n").asInteger(), v.toUtf8().size());
    }
    // Still an untyped literal: a five-digit text against a number and a
    // five-letter one against a boolean, inside a transaction that commits.
    db.startTransaction();
    q.setSql("INSERT INTO proba (den, marcat) VALUES (:pden, :pm) RETURNING marcat, CAST(:pb AS boolean) AS b");
    q.setParam("pden", "abcde");
    q.setParam("pm", "12345");
    q.setParam("pb", "false");
    q.open();
    EXPECT_EQ(q.field("marcat").asInteger(), 12345);
    EXPECT_FALSE(q.field("b").asBoolean());
    db.commit();
    EXPECT_EQ(company.scalar("SELECT den FROM proba WHERE marcat = 12345"), "abcde");
    q.setSql("SELECT :pnu");
    q.clearParams();
    EXPECT_THROW(q.open(), DbError);
}

// A statement kept prepared on the server: prepared once per connection
// (again after a reconnect, still there after a rollback), run with the
// values of every run, NULL and texts included.
TEST_F(DbTest, StatementKeptPreparedOnTheServerRunsWithEachRunsValues)
{
    const QString sql = "INSERT INTO proba (den, suma, marcat) VALUES (:pden, CAST(:psuma AS numeric) * 2, :pmarcat) "
                        "RETURNING id, den, suma, marcat";
    const QList<QPair<QString, QString>> types = {{"psuma", "numeric"}, {"pden", "varchar"}, {"pmarcat", "integer"}};
    auto pregatite = [this] {
        Query n(db);
        n.setSql("SELECT count(*) FROM pg_prepared_statements");
        n.open();
        return n.field(0).asInteger();
    };
    struct Case
    {
        QVariant den, suma, marcat;
        const char *row;
    } cases[] = {
        {"abcde", "1.25", 7, "abcde|2.50|7"},
        {"o'Brien $1 ?", 3, QVariant(), "o'Brien $1 ?|6.00|~"},
        {QString::fromUtf8("\xc8\x9b" "a"), "0", "12", "\xc8\x9b" "a|0.00|12"},
    };
    Query q(db);
    for (int run = 0; run < 2; ++run) {
        if (run == 1)
            db.reopen();
        for (const Case &c : cases) {
            platform::setServerPrepared(db, q, sql, types);
            q.setParam("pden", c.den);
            q.setParam("psuma", c.suma);
            q.setParam("pmarcat", c.marcat);
            q.open();
            QStringList v;
            for (const char *f : {"den", "suma", "marcat"})
                v << (q.field(f).isNull() ? QString("~") : q.field(f).asExactText());
            EXPECT_EQ(v.join('|'), QString::fromUtf8(c.row));
        }
        EXPECT_EQ(pregatite(), 1) << "run " << run;
    }
    db.startTransaction();
    platform::setServerPrepared(db, q, "SELECT CAST(:pa AS integer) + 1 AS b", {{"pa", "integer"}});
    q.setParam("pa", 1);
    q.open();
    db.rollback();
    platform::setServerPrepared(db, q, "SELECT CAST(:pa AS integer) + 1 AS b", {{"pa", "integer"}});
    q.setParam("pa", 41);
    q.open();
    EXPECT_EQ(q.field("b").asInteger(), 42);
    EXPECT_EQ(pregatite(), 2);
    EXPECT_EQ(company.scalar("SELECT count(*) FROM proba"), "6");
    EXPECT_THROW(platform::setServerPrepared(db, q, "SELECT :pa, :pb", {{"pa", "integer"}}), DbError);
}

TEST_F(DbTest, MoneyAndQuantitiesReadBackExactly)
{
    struct Case
    {
        const char *stored;
        const char *exact;
        const char *shown;
    } cases[] = {
        {"9999999999999.99", "9999999999999.99", "9999999999999,99"},
        {"0.005", "0.01", "0,01"}, // numeric(15,2) rounds half away from zero on the server
        {"-12.50", "-12.50", "-12,5"},
        {"0", "0.00", "0"},
    };
    Query q(db);
    for (const Case &c : cases) {
        q.setSql("INSERT INTO proba (den, suma) VALUES ('x', :psuma) RETURNING suma");
        q.setParam("psuma", QString::fromLatin1(c.stored));
        q.open();
        EXPECT_EQ(q.field("suma").asExactText().toStdString(), c.exact) << c.stored;
        EXPECT_EQ(q.field("suma").asString().toStdString(), c.shown) << c.stored;
    }
    q.setSql("SELECT CAST(:pc AS decimal(15,8)) AS c, CAST(0.005 AS numeric(15,3)) AS m");
    q.setParam("pc", "1234567.12345678");
    q.open();
    EXPECT_EQ(q.field("c").asExactText(), "1234567.12345678");
    EXPECT_EQ(q.field("m").asExactText(), "0.005");
    EXPECT_DOUBLE_EQ(q.field("m").asFloat(), 0.005);
}

TEST_F(DbTest, DiacriticsRoundTrip)
{
    const QString text = QStringLiteral("Îngheţată şi ţuică – ĂÂÎȘȚ ășț");
    Query q(db);
    q.setSql("INSERT INTO proba (den) VALUES (:pden)");
    q.setParam("pden", text);
    q.exec();
    q.setSql("SELECT den, length(den) AS n FROM proba WHERE den = :pden");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("den").asString(), text);
    EXPECT_EQ(q.field("n").asInteger(), text.size());
}

TEST_F(DbTest, TwoRowTransactionCommits)
{
    {
        platform::Transaction t(db);
        Query q(db);
        q.setSql("INSERT INTO proba (den) VALUES (:pden)");
        q.setParam("pden", "unu");
        q.exec();
        q.setParam("pden", "doi");
        q.exec();
        t.commit();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(company.scalar("SELECT count(*) FROM proba"), "2");
}

TEST_F(DbTest, ALastStatementThatCommitsEndsTheTransactionOnlyWhenItSucceeds)
{
    // Committed when the statement returns, before the program's own commit.
    {
        platform::Transaction t(db);
        Query q(db);
        q.setSql("INSERT INTO proba (den) VALUES ('unu')");
        q.exec();
        q.setSql("UPDATE proba SET marcat = 1 WHERE den = :pden RETURNING id, den");
        q.setParam("pden", "unu");
        q.openCommitting();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.field(1).asString(), "unu");
        EXPECT_EQ(company.scalar("SELECT count(*) FROM proba WHERE marcat = 1"), "1");
        t.commit();
    }
    EXPECT_FALSE(db.inTransaction());

    // A failing statement commits nothing, the earlier ones included.
    try {
        platform::Transaction t(db);
        Query q(db);
        q.setSql("INSERT INTO proba (den) VALUES ('doi')");
        q.exec();
        q.setSql("UPDATE proba SET marcat = 1 / (marcat - 1) RETURNING id");
        q.openCommitting();
        t.commit();
        FAIL() << "the division by zero should fail";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), "22012");
    }
    EXPECT_EQ(company.scalar("SELECT string_agg(den, ',' ORDER BY id) FROM proba"), "unu");

    // The driver knows the transaction is over: the next one begins afresh
    // and rolls back whole.
    {
        platform::Transaction t(db);
        Query q(db);
        q.setSql("INSERT INTO proba (den) VALUES ('trei')");
        q.exec();
    }
    EXPECT_EQ(company.scalar("SELECT count(*) FROM proba"), "1");

    // Outside a transaction there is nothing to commit.
    Query q(db);
    q.setSql("SELECT 1");
    EXPECT_THROW(q.openCommitting(), DbError);
}

TEST_F(DbTest, FailedStatementLeavesNothingBehind)
{
    QString message;
    try {
        platform::Transaction t(db);
        Query q(db);
        q.setSql("INSERT INTO proba (den) VALUES (:pden)");
        q.setParam("pden", "unu");
        q.exec();
        q.setParam("pden", QVariant()); // den is NOT NULL
        q.exec();
        t.commit();
        FAIL() << "the second insert should fail";
    } catch (const DbError &e) {
        message = e.message();
    }
    EXPECT_TRUE(message.contains("null value", Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM proba"), "0");
    // A commit after a failed statement must not save the statements before it.
    db.startTransaction();
    Query q(db);
    q.setSql("INSERT INTO proba (den) VALUES ('unu')");
    q.exec();
    q.setSql("INSERT INTO proba (den) VALUES (NULL)");
    EXPECT_THROW(q.exec(), DbError);
    try {
        db.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(company.scalar("SELECT count(*) FROM proba"), "0");
    // Outside a transaction every statement commits by itself.
    q.setSql("INSERT INTO proba (den) VALUES ('trei')");
    q.exec();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM proba"), "1");
}

TEST_F(DbTest, DatasetNavigationLocateAndRefresh)
{
    company.exec("INSERT INTO proba (den, data, marcat) VALUES ('a', '2026-01-31', 1), ('b', NULL, NULL), "
                 "('c', '2026-12-17', 1)");
    Query q(db);
    q.setSql("SELECT id, den, data, marcat FROM proba ORDER BY den");
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_FALSE(q.eof());
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.field("den").asString();
    EXPECT_EQ(seen, QStringList({"a", "b", "c"}));
    q.last();
    EXPECT_EQ(q.field("DEN").asString(), "c");
    EXPECT_EQ(q.field("data").asString(), "17.12.2026");
    EXPECT_EQ(q.field("data").asDate(), QDate(2026, 12, 17));
    q.prior();
    EXPECT_TRUE(q.field("data").isNull());
    EXPECT_EQ(q.field("data").asString(), "");
    EXPECT_EQ(q.field("marcat").asInteger(), 0);
    EXPECT_TRUE(q.locate("den", "a"));
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_FALSE(q.locate("den", "zzz"));
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_THROW(q.field("nuexista"), DbError);

    q.setRecNo(2);
    company.exec("UPDATE proba SET den = 'c2' WHERE den = 'c'");
    q.refresh();
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(q.field("den").asString(), "c2");

    q.setSql("SELECT den FROM proba WHERE den = :pden");
    EXPECT_THROW(q.open(), DbError) << "a parameter without a value is an error";
}

TEST_F(DbTest, ErrorCarriesTheDatabaseMessageAndConnectionReopens)
{
    Query q(db);
    q.setSql("SELECT * FROM tabelainexistenta");
    try {
        q.open();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("tabelainexistenta")) << e.message().toStdString();
        EXPECT_TRUE(e.sql().contains("tabelainexistenta"));
    }
    // The server ends the session; reopening with the stored credentials works.
    q.setSql("SELECT pg_terminate_backend(pg_backend_pid())");
    EXPECT_THROW(q.open(), DbError);
    QString error;
    ASSERT_TRUE(db.reopen(&error)) << error.toStdString();
    q.setSql("SELECT 1 AS x");
    q.open();
    EXPECT_EQ(q.field("x").asInteger(), 1);

    Database bad(QStringLiteral("bad"));
    bad.setParams(company.dataSource(), QStringLiteral("postgres"), QStringLiteral("wrong password"));
    try {
        bad.open();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("password", Qt::CaseInsensitive)) << e.message().toStdString();
    }
}

// The data sources ask the driver for the protocol under which a failed
// statement aborts the transaction on the server: nothing after it runs or is
// committed, and a savepoint undoes the failure alone.
TEST_F(DbTest, AfterAFailedStatementTheTransactionRefusesMoreAndSavepointsWork)
{
    Query q(db);
    db.startTransaction();
    q.setSql("INSERT INTO proba (den) VALUES ('inainte')");
    q.exec();
    q.setSql("INSERT INTO proba (den) VALUES (NULL)");
    EXPECT_THROW(q.exec(), DbError);
    // A caller that swallows the error and goes on gets refused...
    q.setSql("INSERT INTO proba (den) VALUES ('dupa')");
    try {
        q.exec();
        ADD_FAILURE() << "a statement after a failed one ran inside the same transaction";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), "25P02") << e.message().toStdString();
    }
    try {
        db.commit();
    } catch (const DbError &) {
    }
    // ...and its commit keeps nothing, neither before nor after the error.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM proba"), "0");

    db.startTransaction();
    q.setSql("INSERT INTO proba (den) VALUES ('unu')");
    q.exec();
    q.setSql("SAVEPOINT legatura");
    q.exec();
    q.setSql("INSERT INTO proba (den) VALUES (NULL)");
    EXPECT_THROW(q.exec(), DbError);
    q.setSql("ROLLBACK TO SAVEPOINT legatura");
    EXPECT_NO_THROW(q.exec());
    q.setSql("INSERT INTO proba (den) VALUES ('doi')");
    EXPECT_NO_THROW(q.exec());
    db.commit();
    EXPECT_EQ(company.scalar("SELECT string_agg(den, ',' ORDER BY id) FROM proba"), "unu,doi");
}

// A transaction left open by a computer that froze is ended by the server at
// the idle limit: the rows it locked are free again for everybody else, and
// the frozen side learns that nothing was saved.
TEST_F(DbTest, ATransactionLeftIdleEndsAtTheLimitAndFreesItsRows)
{
    company.exec("INSERT INTO proba (den) VALUES ('serie')");
    platform::SessionLimits limite;
    limite.idleInTransactionMs = 1000;
    Database blocat(QStringLiteral("blocat"));
    blocat.setLimits(limite);
    company.connect(blocat);
    blocat.startTransaction();
    Query q(blocat);
    q.setSql("UPDATE proba SET den = 'blocat' WHERE den = 'serie'");
    q.exec();

    // The other operator; a statement limit of its own so that a missing
    // idle limit fails here instead of waiting for ever.
    Query altul(db);
    altul.setSql("SET statement_timeout = 8000");
    altul.exec();
    QElapsedTimer ceas;
    ceas.start();
    altul.setSql("UPDATE proba SET den = 'altul' WHERE den = 'serie'");
    EXPECT_NO_THROW(altul.exec());
    EXPECT_LT(ceas.elapsed(), 6000);
    EXPECT_EQ(company.scalar("SELECT den FROM proba"), "altul");

    q.setSql("SELECT 1");
    try {
        q.open();
        ADD_FAILURE() << "the idle transaction went on";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.message().trimmed().isEmpty());
    }
    blocat.rollback();
    ASSERT_TRUE(blocat.reopen());
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

} // namespace

// The login's user name cannot add keys to the connection string: a name
// that would end or quote its value is refused before anything connects.
TEST(DbLogin, AUserNameCannotAddKeysToTheConnection)
{
    testsupport::CompanyDatabase company;
    const QString prefix = QStringLiteral("roluser%1").arg(QCoreApplication::applicationPid());
    // The plain role exists: were the name cut at ";", the login would
    // succeed as that role on the other database.
    testsupport::serverExec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'p1'").arg(prefix));
    const QStringList nume = {prefix + ";Database=postgres", prefix + ";Port=1", prefix + "{x};Database=postgres"};
    for (const QString &n : nume) {
        Database db(QStringLiteral("user-") + n);
        db.setParams(company.dataSource(), n, QStringLiteral("p1"));
        try {
            db.open();
            Query q(db);
            q.setSql("SELECT current_database()");
            q.open();
            ADD_FAILURE() << n.toStdString() << " logged in, on " << q.field(0).asString().toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), "Numele de utilizator nu poate contine caracterele ; { }") << n.toStdString();
        }
        db.close();
    }
    testsupport::serverExec(QStringLiteral("DROP ROLE %1").arg(prefix));
}

TEST(DbLogin, PasswordsWithSeparatorsAndBracesLogIn)
{
    testsupport::CompanyDatabase company;
    const QStringList passwords = {"a;b=c", "p%41x", "{acolade}", "ab}}c{", "simpla"};
    int i = 0;
    for (const QString &password : passwords) {
        const QString role = QStringLiteral("rolparola%1_%2").arg(QCoreApplication::applicationPid()).arg(i++);
        testsupport::serverExec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, password));
        Database db(QStringLiteral("login") + role);
        db.setParams(company.dataSource(), role, password);
        EXPECT_NO_THROW(db.open()) << password.toStdString();
        db.setParams(company.dataSource(), role, password + "x");
        EXPECT_THROW(db.open(), DbError) << password.toStdString();
        db.close();
        testsupport::serverExec(QStringLiteral("DROP ROLE %1").arg(role));
    }
}
