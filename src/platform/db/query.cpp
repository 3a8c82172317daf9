#include "platform/db/query.h"

#include "platform/db/database.h"
#include "platform/db/serverprepared.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlstate.h"
#include "platform/formatsettings.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlRecord>

#include <functional>

namespace platform {

namespace {

bool isNumericType(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// "12.500" -> "12.5", "3.000" -> "3", "-0.00" -> "0"
QString trimDecimalText(QString text)
{
    if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool looksNumeric(const QString &text)
{
    if (text.isEmpty())
        return false;
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

QString sqlErrorText(const QSqlError &e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    return text;
}

QString positionalText(const QString &sql, QStringList *names,
                       const std::function<QString(const QString &name)> &inlineValue);

// A text of exactly five bytes travels inside the statement rather than
// bound. The driver binds text as VARCHAR of its byte length, and takes a
// VARCHAR of length 5 for a boolean shown as text ("false"): it asks the
// server for the statement's parameter types first, one more round trip.
// The driver would write the value into the statement as a literal anyway;
// here it is dollar-quoted with a tag longer than the value, so no value can
// end it, and it stays an untyped literal exactly as the driver writes it.
QString textInStatement(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString || value.isNull())
        return QString();
    const QString text = value.toString();
    if (text.toUtf8().size() != 5 || text.contains(QChar(0)))
        return QString();
    static const QString tag = QStringLiteral("$merivalto$");
    return QLatin1Char(' ') + tag + text + tag + QLatin1Char(' ');
}

// The failure of a statement with its state code; a lost connection, a
// deadlock or a session limit in plain words.
DbError statementError(const QSqlQuery &q, const QString &sql)
{
    const QString text = sqlErrorText(q.lastError());
    const QString state = detail::sqlStateOf(q, text);
    return DbError(plainErrorText(text, state), sql, state);
}

} // namespace

Field::Field(const QString &name, const QVariant &value, bool numeric)
    : m_name(name)
    , m_value(value)
    , m_numeric(numeric || isNumericType(value))
{
}

bool Field::isNull() const
{
    return !m_value.isValid() || m_value.isNull();
}

QString Field::asExactText() const
{
    if (isNull())
        return QString();
    if (m_value.metaType().id() == QMetaType::Double)
        return QString::number(m_value.toDouble(), 'g', 15);
    return m_value.toString();
}

QString Field::asString() const
{
    if (isNull())
        return QString();
    const FormatSettings &fs = formatSettings();
    switch (m_value.metaType().id()) {
    case QMetaType::QDate:
        return m_value.toDate().toString(fs.shortDateFormat);
    case QMetaType::QDateTime: {
        const QDateTime dt = m_value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(fs.shortDateFormat);
        return dt.toString(fs.shortDateFormat + QLatin1Char(' ') + fs.timeFormat);
    }
    case QMetaType::QTime:
        return m_value.toTime().toString(fs.timeFormat);
    case QMetaType::Double:
        return QString::number(m_value.toDouble(), 'g', 15).replace(QLatin1Char('.'), fs.decimalSeparator);
    case QMetaType::QString: {
        // Numeric columns arrive as exact text; show them as numbers are shown.
        const QString text = m_value.toString();
        if (m_numeric)
            return trimDecimalText(text).replace(QLatin1Char('.'), fs.decimalSeparator);
        return text;
    }
    default:
        return m_value.toString();
    }
}

int Field::asInteger() const
{
    return static_cast<int>(asLargeInt());
}

qlonglong Field::asLargeInt() const
{
    if (isNull())
        return 0;
    bool ok = false;
    const qlonglong n = m_value.toLongLong(&ok);
    if (ok)
        return n;
    const double d = m_value.toString().trimmed().toDouble(&ok);
    if (ok)
        return static_cast<qlonglong>(d);
    throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(m_value.toString()));
}

double Field::asFloat() const
{
    if (isNull())
        return 0.0;
    bool ok = false;
    const double d = m_value.toString().trimmed().toDouble(&ok);
    if (ok)
        return d;
    if (isNumericType(m_value))
        return m_value.toDouble();
    throw DbError(QStringLiteral("'%1' is not a valid floating point value").arg(m_value.toString()));
}

bool Field::asBoolean() const
{
    if (isNull())
        return false;
    const QString t = m_value.toString().trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("t");
}

QDate Field::asDate() const
{
    if (isNull())
        return QDate();
    if (m_value.metaType().id() == QMetaType::QDate)
        return m_value.toDate();
    if (m_value.metaType().id() == QMetaType::QDateTime)
        return m_value.toDateTime().date();
    const QString t = m_value.toString().trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), formatSettings().shortDateFormat);
    return d;
}

QDateTime Field::asDateTime() const
{
    if (isNull())
        return QDateTime();
    if (m_value.metaType().id() == QMetaType::QDateTime)
        return m_value.toDateTime();
    if (m_value.metaType().id() == QMetaType::QDate)
        return QDateTime(m_value.toDate(), QTime(0, 0));
    return QDateTime::fromString(m_value.toString().trimmed(), Qt::ISODate);
}

Query::Query(Database &db, QObject *parent)
    : QObject(parent)
    , m_db(db)
{
}

Query::~Query() = default;

void Query::setSql(const QString &sql)
{
    close();
    m_sql = QStringList{sql};
}

void Query::addSql(const QString &line)
{
    m_sql.append(line);
}

void Query::clearSql()
{
    close();
    m_sql.clear();
}

QString Query::sql() const
{
    return m_sql.join(QLatin1Char('\n'));
}

void Query::setParam(const QString &name, const QVariant &value)
{
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    m_params.insert(key, value);
}

QVariant Query::param(const QString &name) const
{
    return m_params.value(name.toLower());
}

void Query::clearParams()
{
    m_params.clear();
}

QStringList Query::paramNames() const
{
    QStringList names;
    toPositional(sql(), &names);
    names.removeDuplicates();
    return names;
}

QString Query::toPositional(const QString &sql, QStringList *names)
{
    return positionalText(sql, names, {});
}

namespace {

// inlineValue gives the text written in place of a parameter, or "" to bind it.
QString positionalText(const QString &sql, QStringList *names,
                       const std::function<QString(const QString &name)> &inlineValue)
{
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    auto isIdentStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isIdent = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = sql.indexOf(c, i + 1);
            const int stop = end < 0 ? n : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('$')) {
            // Dollar quoting: $$ ... $$ or $tag$ ... $tag$
            int j = i + 1;
            while (j < n && isIdent(sql.at(j)))
                ++j;
            if (j < n && sql.at(j) == QLatin1Char('$')
                && (j == i + 1 || isIdentStart(sql.at(i + 1)))) {
                const QString tag = sql.mid(i, j - i + 1);
                const int end = sql.indexOf(tag, j + 1);
                const int stop = end < 0 ? n : end + tag.size();
                out += QStringView(sql).mid(i, stop - i);
                i = stop;
            } else {
                out += c;
                ++i;
            }
        } else if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
                out += QLatin1String("::");
                i += 2;
            } else if (i + 1 < n && isIdentStart(sql.at(i + 1))) {
                int j = i + 1;
                while (j < n && isIdent(sql.at(j)))
                    ++j;
                const QString name = sql.mid(i + 1, j - i - 1).toLower();
                const QString literal = inlineValue ? inlineValue(name) : QString();
                if (!literal.isEmpty()) {
                    out += literal;
                } else {
                    if (names)
                        names->append(name);
                    out += QLatin1Char('?');
                }
                i = j;
            } else {
                out += c;
                ++i;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

void Query::open()
{
    run(true);
}

int Query::exec()
{
    run(false);
    return m_pos; // run() leaves the count of affected rows there for exec
}

void Query::run(bool fetchRows)
{
    close();
    const QString text = sql();
    QStringList names;
    const QString positional = positionalText(text, &names, [this](const QString &name) {
        const auto it = m_params.constFind(name);
        return it == m_params.constEnd() ? QString() : textInStatement(it.value());
    });

    QSqlQuery q(m_db.handle());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = false;
    if (names.isEmpty()) {
        ok = q.exec(positional);
    } else {
        if (!q.prepare(positional))
            throw statementError(q, text);
        for (const QString &name : std::as_const(names)) {
            auto it = m_params.constFind(name);
            if (it == m_params.constEnd())
                throw DbError(QStringLiteral("Parameter '%1' not found").arg(name), text);
            QVariant v = it.value();
            if (!v.isValid())
                v = QVariant(QMetaType(QMetaType::QString));
            q.addBindValue(v);
        }
        ok = q.exec();
    }
    if (!ok)
        throw statementError(q, text);

    if (!fetchRows) {
        const int affected = q.numRowsAffected();
        m_pos = affected;
        m_eof = m_bof = true;
        return;
    }

    if (q.isSelect()) {
        const QSqlRecord rec = q.record();
        for (int c = 0; c < rec.count(); ++c) {
            m_fieldNames.append(rec.fieldName(c));
            const int type = rec.field(c).metaType().id();
            m_numeric.append(type == QMetaType::Double || type == QMetaType::Float);
        }
        while (q.next()) {
            QVector<QVariant> row(rec.count());
            for (int c = 0; c < rec.count(); ++c)
                row[c] = q.value(c);
            m_rows.append(std::move(row));
        }
        if (q.lastError().isValid())
            throw statementError(q, text);
    }
    m_active = true;
    m_pos = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    Q_EMIT reopened();
}

void Query::close()
{
    const bool wasActive = m_active;
    m_active = false;
    m_fieldNames.clear();
    m_numeric.clear();
    m_rows.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    if (wasActive)
        Q_EMIT closed();
}

void Query::refresh()
{
    const int keep = m_pos;
    open();
    if (keep >= 0 && !m_rows.isEmpty())
        setRecNo(qMin(keep, static_cast<int>(m_rows.size()) - 1));
}

void Query::setRecNo(int row)
{
    if (m_rows.isEmpty())
        return;
    m_pos = qBound(0, row, static_cast<int>(m_rows.size()) - 1);
    m_bof = m_eof = false;
    Q_EMIT moved();
}

void Query::first()
{
    m_pos = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    Q_EMIT moved();
}

void Query::next()
{
    if (m_rows.isEmpty() || m_pos >= m_rows.size() - 1) {
        m_eof = true;
        return;
    }
    ++m_pos;
    m_bof = false;
    Q_EMIT moved();
}

void Query::prior()
{
    if (m_rows.isEmpty() || m_pos <= 0) {
        m_bof = true;
        return;
    }
    --m_pos;
    m_eof = false;
    Q_EMIT moved();
}

void Query::last()
{
    m_pos = m_rows.isEmpty() ? -1 : static_cast<int>(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    Q_EMIT moved();
}

bool Query::locate(const QString &fieldName, const QVariant &value, bool caseInsensitive)
{
    const int col = fieldIndex(fieldName);
    if (col < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(fieldName), sql());
    const QString wanted = value.toString();
    for (int r = 0; r < m_rows.size(); ++r) {
        const Field f(fieldName, m_rows[r][col], m_numeric[col]);
        const QString have = f.isNull() ? QString() : f.asExactText();
        if (have.compare(wanted, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0
            || (looksNumeric(have) && looksNumeric(wanted) && have.toDouble() == wanted.toDouble())) {
            setRecNo(r);
            return true;
        }
    }
    return false;
}

int Query::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Field Query::field(const QString &name) const
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name), sql());
    return field(col);
}

Field Query::field(int index) const
{
    if (index < 0 || index >= m_fieldNames.size())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index), sql());
    const QVariant v = (m_pos >= 0 && m_pos < m_rows.size()) ? m_rows[m_pos][index] : QVariant();
    return Field(m_fieldNames[index], v, m_numeric[index]);
}

QVariant Query::valueAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fieldNames.size())
        return QVariant();
    return m_rows[row][column];
}

} // namespace platform

namespace platform {

Field Query::fieldAt(int row, int column) const
{
    if (column < 0 || column >= m_fieldNames.size())
        return Field(QString(), QVariant());
    return Field(m_fieldNames[column], valueAt(row, column), m_numeric[column]);
}

} // namespace platform

namespace platform {

namespace {

// Statements prepared on each open connection, by their SQL text; the names
// are shared by every connection of the process.
struct PreparedRegistry
{
    QMutex mutex;
    QHash<QString, QString> names;                      // SQL text -> statement name
    QHash<QString, QSet<QString>> prepared;             // names prepared, by connection name
};

PreparedRegistry &preparedRegistry()
{
    static PreparedRegistry r;
    return r;
}

} // namespace

namespace detail {

void forgetServerPrepared(const Database &db)
{
    PreparedRegistry &r = preparedRegistry();
    const QMutexLocker lock(&r.mutex);
    r.prepared.remove(db.connectionName());
}

} // namespace detail

void setServerPrepared(Database &db, Query &q, const QString &sql, const QList<QPair<QString, QString>> &types)
{
    PreparedRegistry &r = preparedRegistry();
    QString name;
    bool ready = false;
    {
        const QMutexLocker lock(&r.mutex);
        name = r.names.value(sql);
        if (name.isEmpty()) {
            name = QStringLiteral("merivalto_%1").arg(r.names.size() + 1);
            r.names.insert(sql, name);
        }
        ready = r.prepared.value(db.connectionName()).contains(name);
    }
    // $n in place of each :name, numbered in the order the names first
    // appear; the values never enter this text.
    QHash<QString, QString> typeOf;
    for (const auto &t : types)
        typeOf.insert(t.first.toLower(), t.second);
    QStringList order;
    QStringList unknown;
    const QString body = positionalText(sql, &unknown, [&order, &typeOf](const QString &param) {
        if (!typeOf.contains(param))
            return QString();
        if (!order.contains(param))
            order << param;
        return QStringLiteral("$%1").arg(order.indexOf(param) + 1);
    });
    if (!unknown.isEmpty())
        throw DbError(QStringLiteral("Parameter '%1' has no type").arg(unknown.first()), sql);
    if (!ready) {
        QStringList typeList;
        for (const QString &param : std::as_const(order))
            typeList << typeOf.value(param);
        const QString declared = typeList.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(typeList.join(QStringLiteral(", ")));
        QSqlQuery prepare(db.handle());
        if (!prepare.exec(QStringLiteral("PREPARE %1%2 AS %3").arg(name, declared, body)))
            throw statementError(prepare, sql);
        const QMutexLocker lock(&r.mutex);
        r.prepared[db.connectionName()].insert(name);
    }
    QStringList arguments;
    for (const QString &param : std::as_const(order))
        arguments << QLatin1Char(':') + param;
    q.setSql(arguments.isEmpty() ? QStringLiteral("EXECUTE %1").arg(name)
                                 : QStringLiteral("EXECUTE %1 (%2)").arg(name, arguments.join(QStringLiteral(", "))));
}

} // namespace platform
