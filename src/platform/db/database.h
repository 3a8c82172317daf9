#pragma once

#include <QString>
#include <QSqlDatabase>

namespace platform {

// The one company connection. It opens through an ODBC data source with the
// user's own credentials; outside a transaction every statement commits by
// itself.
class Database
{
public:
    explicit Database(const QString &connectionName = QStringLiteral("facturareDB"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Connection parameters; they take effect at the next open().
    void setParams(const QString &dataSource, const QString &userName, const QString &password);
    QString dataSource() const { return m_dataSource; }
    QString userName() const { return m_userName; }

    // Throws DbError with the driver's message when the connection fails.
    void open();
    void close();
    bool isOpen() const;
    // Closes and opens again with the stored credentials; false when it fails.
    bool reopen(QString *error = nullptr);

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    QSqlDatabase handle() const;
    QString connectionName() const { return m_connectionName; }

private:
    QString m_connectionName;
    QString m_dataSource;
    QString m_userName;
    QString m_password;
    bool m_inTransaction = false;
};

// Scope guard of a multi-row save: begins in the constructor, rolls back in the
// destructor unless commit() was called.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace platform
