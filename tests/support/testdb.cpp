/*
 * Gives a test its own PostgreSQL database and short helpers to run SQL on it. Statements on whole
 * databases go through serverExec() and a driver connection to the maintenance database, while the
 * test's own SQL goes through a platform::Database over the ODBC data source written for the copy.
 * Both take the server's address and credentials from Server::get(), filled from the environment
 * at first use. A CompanyDatabase creates the database, then its data source, then the fixture
 * connection on demand, and its destructor undoes these in reverse.
 */
#include "support/testdb.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/sys/odbcini.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// Compares just the user field and takes the first line that matches, whatever its host, port and
// database. An unreadable file or an absent user gives a null string.
QString passwordFromPassFile(const QString &path, const QString &user)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // host:port:database:user:password
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        int colon = -1;
        // Steps to the fourth colon, so that a password with colons stays whole: for h:1:d:u:a:b
        // it stops at index 7 and the text after it is a:b. A line with fewer than four colons
        // leaves -1 and is skipped.
        for (int i = 0; i < 4 && (colon = line.indexOf(':', colon + 1)) >= 0; ++i) {
        }
        const QList<QByteArray> parts = line.split(':');
        if (colon > 0 && parts.size() >= 5 && QString::fromUtf8(parts[3]) == user)
            return QString::fromUtf8(line.mid(colon + 1)).trimmed();
    }
    return QString();
}

// A direct connection (no data source) to a database of the test server.
QSqlDatabase adminConnection(const QString &database)
{
    const Server &s = Server::get();
    const QString name = QStringLiteral("testadmin-") + database;
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    if (!db.isOpen()) {
        db.setDatabaseName(QStringLiteral("Driver={PostgreSQL ANSI};Servername=%1;Port=%2;Database=%3;")
                               .arg(s.host, s.port, database));
        db.setUserName(s.adminUser);
        db.setPassword(s.adminPassword);
        if (!db.open())
            ADD_FAILURE() << "cannot connect to " << database.toStdString() << ": "
                          << db.lastError().text().toStdString();
    }
    return db;
}

} // namespace

const Server &Server::get()
{
    static const Server server = [] {
        Server s;
        s.host = env("MERIVALTO_TEST_PGHOST");
        s.port = env("MERIVALTO_TEST_PGPORT");
        s.adminUser = QStringLiteral("postgres");
        s.adminPassword = passwordFromPassFile(env("MERIVALTO_TEST_PGPASSFILE"), s.adminUser);
        s.templateName = env("MERIVALTO_TEST_TEMPLATE");
        return s;
    }();
    return server;
}

QString writeDataSource(const QString &database)
{
    const Server &s = Server::get();
    const QString dsn = database + QStringLiteral("PGSQLDSN");
    // The driver name has to be a section of odbcinst.ini; the test main writes that section.
    platform::odbc::writeDataSource(dsn, QStringLiteral("PostgreSQL ANSI"),
                                    {{QStringLiteral("Servername"), s.host},
                                     {QStringLiteral("Port"), s.port},
                                     {QStringLiteral("Database"), database},
                                     {QStringLiteral("Protocol"), QStringLiteral("7.4-0")},
                                     {QStringLiteral("UseServerSidePrepare"), QStringLiteral("0")}});
    return dsn;
}

void serverExec(const QString &sql)
{
    // A session cannot drop the database it is connected to, so these statements run from postgres
    // instead.
    QSqlQuery q(adminConnection(QStringLiteral("postgres")));
    if (!q.exec(sql))
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

CompanyDatabase::CompanyDatabase()
{
    const Server &s = Server::get();
    // ADD_FAILURE does not stop the test. The name stays empty, which tells the destructor that
    // there is nothing to remove.
    if (!s.available()) {
        ADD_FAILURE() << "no test database server: run the tests with scripts/test";
        return;
    }
    static QAtomicInt counter;
    // For example t4711_0_9f3c21ab: the process id separates test programs running at once, the
    // counter the databases of one program, and the random part a process id used again later.
    // Letters, digits and underscores need no quoting in SQL.
    m_name = QStringLiteral("t%1_%2_%3")
                 .arg(QCoreApplication::applicationPid())
                 .arg(counter.fetchAndAddRelaxed(1))
                 .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    serverExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_name, s.templateName));
    m_dataSource = writeDataSource(m_name);
}

CompanyDatabase::~CompanyDatabase()
{
    if (m_name.isEmpty())
        return;
    m_fixture.reset();
    platform::odbc::removeDataSource(m_dataSource);
    // Connections the test left open are ended with the database.
    serverExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
}

void CompanyDatabase::connect(platform::Database &db) const
{
    const Server &s = Server::get();
    db.setParams(m_dataSource, s.adminUser, s.adminPassword);
    db.open();
}

platform::Database &CompanyDatabase::fixture()
{
    if (!m_fixture) {
        // Made at the first use. The database name in the argument keeps two CompanyDatabase
        // objects alive together apart.
        m_fixture = std::make_unique<platform::Database>(QStringLiteral("fixture-") + m_name);
        connect(*m_fixture);
    }
    return *m_fixture;
}

void CompanyDatabase::exec(const QString &sql, const QVariantMap &params)
{
    platform::Query q(fixture());
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    try {
        q.exec();
    } catch (const platform::DbError &e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.message().toStdString();
    }
}

QString CompanyDatabase::scalar(const QString &sql, const QVariantMap &params)
{
    platform::Query q(fixture());
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    try {
        q.open();
    } catch (const platform::DbError &e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.message().toStdString();
        // A null string also stands for no row, so the recorded failure is what tells an error
        // apart.
        return QString();
    }
    return q.isEmpty() ? QString() : q.field(0).asExactText();
}

QString CompanyDatabase::insertRow(const QString &table, const QVariantMap &values, const QString &returning)
{
    QStringList columns;
    QStringList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << it.key();
        params << QLatin1Char(':') + it.key();
    }
    // With the keys a and b this gives INSERT INTO t (a, b) VALUES (:a, :b). Names go into the
    // text as they are; the values are bound.
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1String(", ")),
                                                                       params.join(QLatin1String(", ")));
    if (returning.isEmpty())
        return exec(sql, values), QString();
    return scalar(sql + QStringLiteral(" RETURNING ") + returning, values);
}

namespace {

QString textRandCurent(const platform::Query &q)
{
    QStringList v;
    // A NULL and an empty text stay distinct: x, NULL and '' give x|~| with nothing after the last
    // bar.
    for (int c = 0; c < q.fieldCount(); ++c)
        v << (q.field(c).isNull() ? QStringLiteral("~") : q.field(c).asExactText());
    return v.join(QLatin1Char('|'));
}

} // namespace

QString CompanyDatabase::row(const QString &sql)
{
    platform::Query q(fixture());
    q.setSql(sql);
    // Unlike in scalar(), an error is not caught here, so the DbError leaves the method.
    q.open();
    return q.isEmpty() ? QStringLiteral("<none>") : textRandCurent(q);
}

QString CompanyDatabase::rows(const QString &sql)
{
    platform::Query q(fixture());
    q.setSql(sql);
    q.open();
    QStringList r;
    for (q.first(); !q.eof(); q.next())
        r << textRandCurent(q);
    return r.join(QLatin1Char(';'));
}

} // namespace testsupport
