#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace platform {
class Database;
}

namespace testsupport {

// The PostgreSQL server of this test run (started by scripts/test).
struct Server
{
    QString host;
    QString port;
    QString adminUser;
    QString adminPassword;
    QString templateName;

    static const Server &get();
    bool available() const { return !port.isEmpty(); }
};

// Writes the data source of a database of the test server into this process's
// private odbc.ini and returns its name ("<db>PGSQLDSN").
QString writeDataSource(const QString &database);

// Runs statements on the server's maintenance database as the administrator
// (roles, databases). Fails the test on error.
void serverExec(const QString &sql);

// A company database of its own for one test: a copy of the template built
// from db/ for this run, with its data source. Dropped when the test ends.
class CompanyDatabase
{
public:
    CompanyDatabase();
    ~CompanyDatabase();
    CompanyDatabase(const CompanyDatabase &) = delete;
    CompanyDatabase &operator=(const CompanyDatabase &) = delete;

    QString name() const { return m_name; }
    QString dataSource() const { return m_dataSource; }

    // Opens the connection on this database with the administrator's credentials.
    void connect(platform::Database &db) const;
    // A connection of the test's own for fixtures and checks (named "fixture").
    platform::Database &fixture();

    // Runs a statement on the fixture connection; fails the test on error.
    void exec(const QString &sql, const QVariantMap &params = {});
    // First column of the first row ("" when no row).
    QString scalar(const QString &sql, const QVariantMap &params = {});
    // Inserts one row and returns the value of the returned column (the id).
    QString insertRow(const QString &table, const QVariantMap &values, const QString &returning = QString());
    // The first row of a query, its columns joined by "|" (NULL as "~");
    // "<none>" when there is no row.
    QString row(const QString &sql);
    // Every row of a query written so, rows separated by ";".
    QString rows(const QString &sql);

private:
    QString m_name;
    QString m_dataSource;
    std::unique_ptr<platform::Database> m_fixture;
};

} // namespace testsupport
