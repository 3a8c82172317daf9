#include "platform/db/database.h"

#include "platform/db/dberror.h"
#include "platform/db/serverprepared.h"
#include "platform/db/sqlstate.h"
#include "platform/sys/odbcini.h"

#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QThread>

#include <sql.h>
#include <sqlext.h>

namespace platform {

DbError::DbError(const QString &message, const QString &sql, const QString &sqlState)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sql(sql)
    , m_sqlState(sqlState)
{
}

bool DbError::canRetry() const
{
    return m_sqlState == QLatin1String("40P01") || m_sqlState == QLatin1String("40001");
}

namespace detail {

namespace {

QString diagnosticState(SQLSMALLINT type, SQLHANDLE handle)
{
    if (!handle)
        return QString();
    for (SQLSMALLINT i = 1; i < 10; ++i) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {0};
        SQLINTEGER native = 0;
        SQLCHAR text[8];
        SQLSMALLINT length = 0;
        const SQLRETURN r = SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &length);
        if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
            break;
        const QString code = QString::fromLatin1(reinterpret_cast<const char *>(state)).trimmed();
        // Warnings (class 01) and the driver's general error say nothing of the cause.
        if (code.size() == 5 && !code.startsWith(QLatin1String("01")) && code != QLatin1String("HY000"))
            return code;
    }
    return QString();
}

SQLHANDLE handleOf(const QVariant &v)
{
    if (!v.isValid() || v.metaType().sizeOf() != sizeof(SQLHANDLE))
        return nullptr;
    return *static_cast<const SQLHANDLE *>(v.constData());
}

// The server's words for the failures the program tells in its own.
QString stateFromText(const QString &message)
{
    static const struct {
        const char *text;
        const char *state;
    } known[] = {
        {"deadlock detected", "40P01"},
        {"could not serialize access", "40001"},
        {"due to lock timeout", "55P03"},
        {"due to statement timeout", "57014"},
        {"idle-in-transaction timeout", "25P03"},
        {"current transaction is aborted", "25P02"},
    };
    for (const auto &k : known)
        if (message.contains(QLatin1String(k.text), Qt::CaseInsensitive))
            return QString::fromLatin1(k.state);
    return QString();
}

} // namespace

QString sqlStateOf(const QSqlQuery &query, const QString &message)
{
    QString state;
    if (const QSqlResult *r = query.result())
        state = diagnosticState(SQL_HANDLE_STMT, handleOf(r->handle()));
    return state.isEmpty() ? stateFromText(message) : state;
}

void *statementHandle(const QSqlQuery &query)
{
    const QSqlResult *r = query.result();
    return r ? handleOf(r->handle()) : nullptr;
}

QString statementMessage(void *statement, QString *state)
{
    SQLCHAR code[SQL_SQLSTATE_SIZE + 1] = {0};
    SQLINTEGER native = 0;
    SQLCHAR text[1024] = {0};
    SQLSMALLINT length = 0;
    SQLGetDiagRec(SQL_HANDLE_STMT, statement, 1, code, &native, text, sizeof text, &length);
    const QString message = QString::fromUtf8(reinterpret_cast<const char *>(text)).trimmed();
    if (state) {
        *state = diagnosticState(SQL_HANDLE_STMT, statement);
        if (state->isEmpty())
            *state = stateFromText(message);
    }
    return message;
}

QString sqlStateOf(const QSqlDatabase &db, const QString &message)
{
    QString state;
    if (db.driver())
        state = diagnosticState(SQL_HANDLE_DBC, handleOf(db.driver()->handle()));
    return state.isEmpty() ? stateFromText(message) : state;
}

} // namespace detail

QString plainErrorText(const QString &serverText, const QString &sqlState)
{
    if (sqlState == QLatin1String("40P01") || sqlState == QLatin1String("40001"))
        return QStringLiteral("Alt calculator salva in acelasi timp aceleasi date si salvarea nu a putut fi "
                              "dusa la capat. Nimic nu a fost salvat: incercati din nou.");
    if (sqlState == QLatin1String("55P03"))
        return QStringLiteral("Datele sunt ocupate de salvarea altui calculator de prea mult timp. "
                              "Nimic nu a fost salvat: incercati din nou peste cateva momente.");
    if (sqlState == QLatin1String("57014"))
        return QStringLiteral("Operatia a depasit timpul permis de server si a fost oprita.");
    if (sqlState == QLatin1String("25P03"))
        return QStringLiteral("Serverul a inchis legatura dupa o asteptare prea lunga in mijlocul unei salvari. "
                              "Nimic nu a fost salvat.");
    if (serverText.trimmed().isEmpty() || sqlState.startsWith(QLatin1String("08")))
        return QStringLiteral("Legatura cu serverul de baze de date s-a intrerupt (retea sau server oprit).")
            + (serverText.trimmed().isEmpty() ? QString() : QStringLiteral("\r\n") + serverText.trimmed());
    return serverText;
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

DbError connectionError(const QSqlDatabase &db)
{
    const QString text = errorText(db.lastError());
    const QString state = detail::sqlStateOf(db, text);
    return DbError(plainErrorText(text, state), QString(), state);
}

// A value for the connection string in braces: ";", "=" and "}" (doubled)
// stay inside it.
QString braced(QString v)
{
    return QLatin1Char('{') + v.replace(QLatin1Char('}'), QLatin1String("}}")) + QLatin1Char('}');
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
    detail::forgetServerPrepared(*this);
    // User name and password (the operator's typing) travel in the driver's
    // connection string in braces, so ";", "=" and "}" (doubled) stay inside them. The server key
    // makes Qt pass the string through as it stands. The driver's keepalives
    // notice a server that went away while a statement waits.
    const QString server = odbc::readValue(m_dataSource, QStringLiteral("Servername"));
    // The driver takes no braces around the user name: a name with a
    // character that would end or quote the value is refused.
    if (m_userName.contains(QLatin1Char(';')) || m_userName.contains(QLatin1Char('{'))
        || m_userName.contains(QLatin1Char('}')))
        throw DbError(QStringLiteral("Numele de utilizator nu poate contine caracterele ; { }"));
    QString connection = QStringLiteral("DSN=%1;SERVER=%2;UID=%3;PWD=%4")
                             .arg(m_dataSource, server, m_userName, braced(m_password));
    if (m_limits.keepaliveIdleS > 0)
        connection += QStringLiteral(";KeepaliveTime=%1;KeepaliveInterval=%2")
                          .arg(m_limits.keepaliveIdleS)
                          .arg(qMax(1, m_limits.keepaliveIntervalS));
    db.setDatabaseName(connection);
    db.setUserName(QString());
    db.setPassword(QString());
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=10"));
    if (!db.open())
        throw connectionError(db);
    applyLimits();
}

void Database::applyLimits()
{
    // The server's side of the limits, in one round trip. The server ends a
    // session whose transaction stays idle past the limit, which frees the
    // rows it locked; its keepalives find a computer that vanished.
    // Compiling a large list's plan to machine code costs the server up to
    // seconds before the first row, more than it ever saves on the
    // program's lists and reports: plans run as they are.
    const SessionLimits &l = m_limits;
    QSqlQuery q(handle());
    const QString sql =
        QStringLiteral("SELECT set_config('lock_timeout', '%1', false), set_config('statement_timeout', '%2', false), "
                       "set_config('idle_in_transaction_session_timeout', '%3', false), "
                       "set_config('tcp_keepalives_idle', '%4', false), set_config('tcp_keepalives_interval', '%5', false), "
                       "set_config('tcp_keepalives_count', '%6', false), set_config('jit', 'off', false)")
            .arg(qMax(0, l.lockTimeoutMs))
            .arg(qMax(0, l.statementTimeoutMs))
            .arg(qMax(0, l.idleInTransactionMs))
            .arg(qMax(0, l.keepaliveIdleS))
            .arg(qMax(0, l.keepaliveIntervalS))
            .arg(qMax(0, l.keepaliveCount));
    if (!q.exec(sql)) {
        const QString text = errorText(q.lastError());
        handle().close();
        throw DbError(plainErrorText(text, QString()), sql);
    }
}

void Database::close()
{
    m_inTransaction = false;
    detail::forgetServerPrepared(*this);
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
        throw connectionError(db);
    m_inTransaction = true;
}

// After a committing statement the driver knows the transaction is over: the
// calls below send nothing and only turn autocommit back on.
void Database::commit()
{
    QSqlDatabase db = handle();
    m_inTransaction = false;
    if (!db.commit())
        throw connectionError(db);
}

void Database::rollback()
{
    QSqlDatabase db = handle();
    m_inTransaction = false;
    if (!db.rollback())
        throw connectionError(db);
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

void runTransaction(Database &db, const std::function<void()> &work, int attempts)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(db);
            work();
            t.commit();
            return;
        } catch (const DbError &e) {
            if (!e.canRetry())
                throw;
            if (attempt >= attempts)
                throw DbError(plainErrorText(e.message(), e.sqlState()), e.sql(), e.sqlState());
        }
        // The other transaction goes on meanwhile; a random pause keeps two
        // retries from meeting again at the same moment.
        QThread::msleep(10 * attempt + QRandomGenerator::global()->bounded(40));
    }
}

} // namespace platform
