/*
 * Creates company databases on a real test server and checks their names, their schema, the error
 * text and what remains after a failure. server() turns the shared test server settings into the
 * account that is passed in, and uniqueName() gives each test its own database. A test that ends
 * up with a database drops it itself, so the order of create, inspect and drop matters. The
 * failure test feeds its own schema folder, written by writeFile(), instead of the default one.
 */
#include "admin/bazaDateFirma.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

ContServerBazeDate server()
{
    const auto &s = testsupport::Server::get();
    return {s.host, s.port, s.adminUser, s.adminPassword};
}

QString uniqueName()
{
    // Id128 gives 32 hex digits without braces or hyphens. The first ten keep the name free of
    // characters that would need quoting in the DROP DATABASE below.
    return QStringLiteral("dbtest%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(10));
}

void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(BazaDateFirma, NameComesFromTheDigitsOfTheFiscalCode)
{
    EXPECT_EQ(numeBazaDateFirma("RO 123-456"), "db123456");
    EXPECT_EQ(numeBazaDateFirma("12345678"), "db12345678");
}

TEST(BazaDateFirma, CreatesTheWholeSchemaAndRefusesAnExistingDatabase)
{
    const QString name = uniqueName();
    QString error;
    ASSERT_TRUE(creeazaBazaDateFirma(server(), name, &error)) << error.toStdString();
    {
        platform::Database db(QStringLiteral("creata"));
        const auto &s = testsupport::Server::get();
        db.setParams(testsupport::writeDataSource(name), s.adminUser, s.adminPassword);
        db.open();
        platform::Query q(db);
        q.setSql("SELECT count(*) AS n FROM information_schema.tables WHERE table_schema = 'public'");
        q.open();
        // A lower bound instead of an exact count lets tables be added without touching this test.
        EXPECT_GT(q.field("n").asInteger(), 200);
        q.setSql("SELECT count(*) AS n FROM setaridiverse");
        q.open();
        EXPECT_GT(q.field("n").asInteger(), 150);
    }
    EXPECT_FALSE(creeazaBazaDateFirma(server(), name, &error));
    EXPECT_TRUE(error.contains("exista deja")) << error.toStdString();
    testsupport::serverExec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
}

TEST(BazaDateFirma, AFailingFileLeavesNoDatabaseBehind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("schema"));
    writeFile(dir.filePath("schema/01_a.sql"), "CREATE TABLE a (id integer);\n");
    // The INSERT fails because 'x' is no integer, after 01_a.sql and the CREATE TABLE before it
    // have run.
    writeFile(dir.filePath("schema/02_b.sql"), "CREATE TABLE b (id integer);\nINSERT INTO b VALUES ('x');\n");
    const QString name = uniqueName();
    QString error;
    EXPECT_FALSE(creeazaBazaDateFirma(server(), name, &error, dir.path()));
    EXPECT_TRUE(error.contains("invalid input syntax")) << error.toStdString();
    // Creating it again with good files works: nothing was left behind.
    writeFile(dir.filePath("schema/02_b.sql"), "CREATE TABLE b (id integer);\n");
    EXPECT_TRUE(creeazaBazaDateFirma(server(), name, &error, dir.path())) << error.toStdString();
    testsupport::serverExec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));

    EXPECT_FALSE(creeazaBazaDateFirma(server(), "db1; DROP DATABASE postgres", &error));
    EXPECT_TRUE(error.startsWith("Nume de baza de date invalid"));
}

} // namespace
