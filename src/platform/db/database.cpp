#include "platform/db/database.h"

#include "platform/db/dberror.h"
#include "platform/sys/odbcini.h"

#include <QSqlError>
#include <QSqlQuery>

namespace platform {

DbError::DbError(const QString &message, const QString &sql)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sql(sql)
{
}

namespace {
QString errorText(const QSqlError &e)
{
    QString text = e.databaseText().trimmed();
    const QString driver = e.driverText().trimmed();
    if (text.isEmpty())
        return driver;
    return text;
}
} // namespace

Database::Database(const QString &connectionName)
    : m_connectionName(connectionName)
{
    if (!QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
}

Database::~Database()
{
    close();
    // The handle must be gone before the connection is removed.
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::setParams(const QString &dataSource, const QString &userName, const QString &password)
{
    m_dataSource = dataSource;
    m_userName = userName;
    m_password = password;
}

void Database::open()
{
    QSqlDatabase db = handle();
    if (db.isOpen())
        db.close();
    m_inTransaction = false;
    // The password travels in the driver's connection string in braces, so
    // ";", "=" and "}" (doubled) stay inside it. The server key makes Qt pass
    // the string through as it stands.
    auto braced = [](QString v) -> QString { return QLatin1Char('{') + v.replace(QLatin1Char('}'), QLatin1String("}}")) + QLatin1Char('}'); };
    const QString server = odbc::readValue(m_dataSource, QStringLiteral("Servername"));
    db.setDatabaseName(QStringLiteral("DSN=%1;SERVER=%2;UID=%3;PWD=%4")
                           .arg(m_dataSource, server, m_userName, braced(m_password)));
    db.setUserName(QString());
    db.setPassword(QString());
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=10"));
    if (!db.open()) {
        const QString text = errorText(db.lastError());
        throw DbError(text.isEmpty() ? QStringLiteral("connection failed") : text);
    }
}

void Database::close()
{
    m_inTransaction = false;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase db = handle();
    if (db.isOpen())
        db.close();
}

bool Database::isOpen() const
{
    return handle().isOpen();
}

bool Database::reopen(QString *error)
{
    try {
        close();
        open();
        return true;
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

void Database::startTransaction()
{
    if (m_inTransaction)
        throw DbError(QStringLiteral("a transaction is already active"));
    QSqlDatabase db = handle();
    if (!db.transaction())
        throw DbError(errorText(db.lastError()));
    m_inTransaction = true;
}

void Database::commit()
{
    QSqlDatabase db = handle();
    m_inTransaction = false;
    if (!db.commit())
        throw DbError(errorText(db.lastError()));
}

void Database::rollback()
{
    QSqlDatabase db = handle();
    m_inTransaction = false;
    if (!db.rollback())
        throw DbError(errorText(db.lastError()));
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_db.startTransaction();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (const DbError &) {
        // The connection may be gone; nothing was committed either way.
    }
}

void Transaction::commit()
{
    m_done = true;
    m_db.commit();
}

} // namespace platform
