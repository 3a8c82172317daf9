#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// The one error type of the database layer: the database's own message, the
// statement that raised it and the server's five-character state code
// (SQLSTATE, "" when the driver gave none). Windows show their sentence,
// "\r\n" and message().
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &sql = QString(), const QString &sqlState = QString());

    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    QString sqlState() const { return m_sqlState; }

    // A deadlock or a serialization failure: nothing of the transaction is
    // kept and running it again from the start may succeed.
    bool canRetry() const;
    // The wait for a row locked by another connection passed lock_timeout.
    bool isLockTimeout() const { return m_sqlState == QLatin1String("55P03"); }

private:
    QString m_message;
    QString m_sql;
    QString m_sqlState;
};

} // namespace platform
