#pragma once

#include <QString>
#include <QSqlDatabase>

#include <functional>

namespace platform {

// Limits every connection of the program sets on its session, so that a
// computer that freezes or loses its network in the middle of a save cannot
// keep other operators waiting on the rows it locked. 0 leaves a limit off.
struct SessionLimits
{
    int lockTimeoutMs = 20000;         // waiting for a row another connection holds
    int statementTimeoutMs = 600000;   // one statement (long reports included)
    int idleInTransactionMs = 60000;   // a transaction open without any statement
    int keepaliveIdleS = 30;           // TCP keepalives, both ends
    int keepaliveIntervalS = 10;
    int keepaliveCount = 3;
};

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
    // For a helper program of this session (the local connector) only.
    QString password() const { return m_password; }

    // The session limits; they take effect at the next open().
    void setLimits(const SessionLimits &limits) { m_limits = limits; }
    SessionLimits limits() const { return m_limits; }

    // Throws DbError with the driver's message when the connection fails.
    // The password travels quoted and a user name with ";", "{" or "}" is
    // refused, so neither can add a key to the connection string.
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
    void applyLimits();

    QString m_connectionName;
    QString m_dataSource;
    QString m_userName;
    QString m_password;
    SessionLimits m_limits;
    bool m_inTransaction = false;
};

// Runs `work` inside one transaction and commits it. On a deadlock or a
// serialization failure the transaction is rolled back and `work` runs again
// from the start, up to `attempts` times in all, after a short random pause;
// when every attempt fails that way, a DbError says so in plain words. Any
// other error rolls back and is raised as it is. `work` must take everything
// it writes from data read before (never from a window) and may run more
// than once.
void runTransaction(Database &db, const std::function<void()> &work, int attempts = 4);

// The text an operator is shown for a database error: the server's message,
// or plain words for a lost connection, a deadlock and the session limits.
QString plainErrorText(const QString &serverText, const QString &sqlState);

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
