#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// The one error type of the database layer: the database's own message and the
// statement that raised it. Windows show their sentence, "\r\n" and message().
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &sql = QString());

    QString message() const { return m_message; }
    QString sql() const { return m_sql; }

private:
    QString m_message;
    QString m_sql;
};

} // namespace platform
