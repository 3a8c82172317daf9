/*
 * Runs SQL with named parameters through Qt's ODBC driver and keeps the whole result in memory,
 * where a cursor moves over it and Field converts single values. open(), openCommitting() and
 * exec() meet in run(): positionalText turns each bound :name into "?", the values are bound in
 * that order, and BlockReader copies the rows in blocks, or QSqlQuery one by one when BlockReader
 * declines. setServerPrepared gives a Query the EXECUTE of a statement prepared on its connection,
 * using a registry the whole process shares under a mutex. Failed statements, unknown fields and
 * unreadable numbers throw DbError.
 */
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

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <functional>

namespace platform {

namespace {

// Goes by the type of the value, so a number that arrived as exact text does not count here; for
// those Field carries its own numeric flag.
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
    // Zeros are cut only behind a decimal point, so "100" stays whole. Text with an exponent is
    // left alone, because "1.5e10" would otherwise turn into "1.5e1".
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
    // The length is counted in UTF-8 bytes, as the driver counts it: "café" has four letters but
    // five bytes and is written inline, too.
    if (text.toUtf8().size() != 5 || text.contains(QChar(0)))
        return QString();
    static const QString tag = QStringLiteral("$merivalto$");
    // The spaces keep the opening tag apart from a word right before it. PostgreSQL allows "$"
    // inside identifiers, so LIKE:name would otherwise run together with the tag into one word.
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

// Reads the rows of an executed statement straight from the driver, a block
// of rows per call into buffers bound once, instead of asking for every value
// on its own. Each value arrives as the driver writes it (numbers, dates) or
// as UTF-8 text and becomes the value, of the type, the SQL layer would give.
// A text longer than its buffer is read again whole. Columns of bytes are left
// and the rarer small numbers are left to the SQL layer: false, before any
// row is read.
class BlockReader
{
public:
    // Chooses for each column the C type the driver shall write and the bytes one value takes. The
    // statement itself is not touched until bind().
    BlockReader(SQLHSTMT statement, const QSqlRecord &record)
        : m_stmt(statement)
    {
        for (int c = 0; c < record.count(); ++c) {
            const QSqlField f = record.field(c);
            Column col;
            col.type = f.metaType().id();
            switch (col.type) {
            case QMetaType::Short: // read as a whole number, as the SQL layer does
                // value() picks its branch by this type, so it has to agree with the SQLINTEGER
                // the buffer holds.
                col.type = QMetaType::Int;
                col.cType = SQL_C_SLONG;
                col.width = sizeof(SQLINTEGER);
                break;
            case QMetaType::Int:
                col.cType = SQL_C_SLONG;
                col.width = sizeof(SQLINTEGER);
                break;
            case QMetaType::UInt:
                col.cType = SQL_C_ULONG;
                col.width = sizeof(SQLUINTEGER);
                break;
            case QMetaType::LongLong:
                col.cType = SQL_C_SBIGINT;
                col.width = sizeof(SQLBIGINT);
                break;
            case QMetaType::ULongLong:
                col.cType = SQL_C_UBIGINT;
                col.width = sizeof(SQLUBIGINT);
                break;
            case QMetaType::QDate:
                col.cType = SQL_C_DATE;
                col.width = sizeof(DATE_STRUCT);
                break;
            case QMetaType::QTime:
                col.cType = SQL_C_TIME;
                col.width = sizeof(TIME_STRUCT);
                break;
            case QMetaType::QDateTime:
                col.cType = SQL_C_TIMESTAMP;
                col.width = sizeof(TIMESTAMP_STRUCT);
                break;
            case QMetaType::QByteArray:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                // One such column sends the whole result to the SQL layer, since bind() then
                // returns false before it uses any width.
                m_usable = false;
                break;
            default:
                // Texts, and numbers as the server's exact text: room for the
                // declared length in UTF-8, within bounds; longer ones are
                // read again.
                col.cType = SQL_C_CHAR;
                // Two bytes per declared character and one for the closing zero, kept between 48
                // and 256: length 10 gives 21 and is raised to 48, length 60 gives 121, length 200
                // gives 401 and is lowered to 256. An unknown length takes 256.
                col.width = f.length() > 0 ? qBound(SQLLEN(48), SQLLEN(f.length()) * 2 + 1, SQLLEN(256)) : SQLLEN(256);
                break;
            }
            m_rowWidth += col.width;
            m_columns.append(col);
        }
    }

    ~BlockReader() { unbind(); }

    // The driver holds the addresses of m_fetched, m_status and the column buffers while they are
    // bound, so a copy would not be the object being written to.
    BlockReader(const BlockReader &) = delete;
    BlockReader &operator=(const BlockReader &) = delete;

    // Binds the buffers; false leaves the statement untouched for the SQL layer.
    bool bind()
    {
        if (!m_stmt || !m_usable || m_columns.isEmpty())
            return false;
        // As many rows as fit in 256 KiB, but from 16 to 1024: a row of 300 bytes gives 873 rows,
        // one of 100 bytes would give 2621 and gets 1024, one of 20000 would give 13 and gets 16.
        m_block = qBound(SQLULEN(16), SQLULEN(256 * 1024 / qMax(SQLLEN(1), m_rowWidth)), SQLULEN(1024));
        if (!SQL_SUCCEEDED(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(m_block), 0)))
            return false;
        // Set before the other attributes, so that unbind() takes everything back when a column
        // fails to bind further down.
        m_bound = true;
        m_status.resize(m_block);
        SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_BIND_TYPE, SQL_BIND_BY_COLUMN, 0);
        SQLSetStmtAttr(m_stmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0);
        SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_STATUS_PTR, m_status.data(), 0);
        for (int c = 0; c < m_columns.size(); ++c) {
            Column &col = m_columns[c];
            // The buffers get their final size before SQLBindCol takes their addresses. Resizing
            // or sharing them while bound could move the data away from where the driver writes.
            col.data.resize(col.width * m_block);
            col.lengths.resize(m_block);
            if (!SQL_SUCCEEDED(SQLBindCol(m_stmt, SQLUSMALLINT(c + 1), col.cType, col.data.data(), col.width,
                                          col.lengths.data()))) {
                unbind();
                return false;
            }
        }
        return true;
    }

    // Appends every row; throws DbError when the driver fails.
    void readAll(QVector<QVector<QVariant>> &rows, const QString &sql)
    {
        // Each fetch overwrites the buffers, so a block is turned into values before the next one
        // is asked for. With blocks of 873, a result of 1000 rows comes as 873 and 127 rows, and
        // the third fetch reports SQL_NO_DATA.
        for (;;) {
            m_fetched = 0;
            const SQLRETURN r = SQLFetch(m_stmt);
            if (r == SQL_NO_DATA)
                return;
            if (!SQL_SUCCEEDED(r))
                throw failure(sql);
            for (SQLULEN i = 0; i < m_fetched; ++i) {
                // A fetch can succeed as a whole while a single row of it failed; the buffers of
                // that row hold nothing usable.
                if (m_status[i] == SQL_ROW_ERROR)
                    throw failure(sql);
                QVector<QVariant> row(m_columns.size());
                for (int c = 0; c < m_columns.size(); ++c)
                    row[c] = value(c, i, sql);
                rows.append(std::move(row));
            }
        }
    }

private:
    // One result column: type is what value() returns, cType what the driver writes. data holds
    // one value of width bytes per row of the block, back to back, and lengths the byte length or
    // null mark of each. texts maps the UTF-8 bytes already met to the string they share.
    struct Column
    {
        int type = QMetaType::QString;
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLLEN width = 0;
        QByteArray data;
        QVector<SQLLEN> lengths;
        bool shareTexts = true;
        QHash<QByteArray, QString> texts;
    };

    // Limit of the lookup table of one column, so that a column of mostly different texts does not
    // keep a second set of keys for the whole result.
    static constexpr int distinctTexts = 4096;

    // The statement as the SQL layer left it, before the buffers go.
    void unbind()
    {
        if (!m_bound)
            return;
        // Cleared first, so the destructor does nothing more after bind() has already undone a
        // failed attempt.
        m_bound = false;
        SQLFreeStmt(m_stmt, SQL_UNBIND);
        SQLSetStmtAttr(m_stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        // With a larger array size left in place, each single-row fetch of the SQL layer would
        // move on by a whole block.
        SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
    }

    // Reads the message from the statement handle. ODBC replaces the diagnostics of a handle with
    // its next call, so this has to come directly after the call that failed.
    DbError failure(const QString &sql) const
    {
        QString state;
        const QString text = detail::statementMessage(m_stmt, &state);
        return DbError(plainErrorText(text, state), sql, state);
    }

    QVariant value(int c, SQLULEN i, const QString &sql)
    {
        const Column &col = m_columns[c];
        const SQLLEN length = col.lengths[i];
        // The values of a column lie width bytes apart: with width 48, row 3 of the block starts
        // at byte 144.
        const char *p = col.data.constData() + col.width * SQLLEN(i);
        // Tested before anything else, because for a null the driver only sets the length and the
        // buffer may still hold the value of an earlier block.
        if (length == SQL_NULL_DATA) {
            // As the SQL layer gives them: texts and numbers without a type.
            if (col.cType == SQL_C_CHAR)
                return QVariant();
            return QVariant(QMetaType(col.type));
        }
        switch (col.type) {
        case QMetaType::Int:
            return int(*reinterpret_cast<const SQLINTEGER *>(p));
        case QMetaType::UInt:
            return uint(*reinterpret_cast<const SQLUINTEGER *>(p));
        case QMetaType::LongLong:
            return qlonglong(*reinterpret_cast<const SQLBIGINT *>(p));
        case QMetaType::ULongLong:
            return qulonglong(*reinterpret_cast<const SQLUBIGINT *>(p));
        case QMetaType::QDate: {
            const auto *d = reinterpret_cast<const DATE_STRUCT *>(p);
            return QDate(d->year, d->month, d->day);
        }
        case QMetaType::QTime: {
            const auto *t = reinterpret_cast<const TIME_STRUCT *>(p);
            return QTime(t->hour, t->minute, t->second);
        }
        case QMetaType::QDateTime: {
            // The fraction counts nanoseconds and QTime takes milliseconds: 123456000 becomes 123.
            const auto *t = reinterpret_cast<const TIMESTAMP_STRUCT *>(p);
            return QDateTime(QDate(t->year, t->month, t->day),
                             QTime(t->hour, t->minute, t->second, int(t->fraction / 1000000)));
        }
        default:
            break;
        }
        // The length leaves out the closing zero, so a buffer of 48 holds texts up to 47 bytes; a
        // length of 48 or more means the text was cut. SQL_NO_TOTAL is a negative number and would
        // pass the size test, hence its own check.
        if (length != SQL_NO_TOTAL && length < col.width)
            return text(m_columns[c], p, length);
        return QString::fromUtf8(wholeText(c, i, sql));
    }

    // A text of a column: the values a column repeats (a partner's name, a
    // currency, a state) share one string instead of one copy per row. A
    // column with more distinct values than the cap is not looked up again.
    static QString text(Column &col, const char *p, SQLLEN length)
    {
        if (!col.shareTexts)
            return QString::fromUtf8(p, length);
        // The lookup key only points into the driver's buffer and costs no copy. The key stored
        // below is a real copy, because the next fetch overwrites that buffer.
        const auto it = col.texts.constFind(QByteArray::fromRawData(p, length));
        if (it != col.texts.constEnd())
            return it.value();
        QString t = QString::fromUtf8(p, length);
        if (col.texts.size() < distinctTexts) {
            col.texts.insert(QByteArray(p, length), t);
        } else {
            // Reached with the 4097th distinct text: the table is dropped and later rows are
            // decoded one by one. Strings already handed out stay valid, as each QString shares
            // ownership of its data.
            col.shareTexts = false;
            col.texts.clear();
        }
        return t;
    }

    // A text that did not fit its buffer, read again from the row.
    QByteArray wholeText(int c, SQLULEN i, const QString &sql)
    {
        // SQLGetData reads from the current row, and after a block fetch that is the first of the
        // block. Rows count from 1 here, so index i is row i + 1.
        if (!SQL_SUCCEEDED(SQLSetPos(m_stmt, SQLSETPOSIROW(i + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
            throw failure(sql);
        QByteArray text;
        char chunk[8192];
        for (;;) {
            SQLLEN length = 0;
            const SQLRETURN r = SQLGetData(m_stmt, SQLUSMALLINT(c + 1), SQL_C_CHAR, chunk, sizeof chunk, &length);
            if (r == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(r))
                throw failure(sql);
            if (length == SQL_NULL_DATA)
                break;
            // The length is what was left before this call, and a full chunk gives up its last
            // byte to the closing zero. A text of 20000 bytes comes as 8191, 8191 and 3618. A
            // character may be split between two chunks, so the caller decodes UTF-8 only once the
            // parts are joined.
            const bool more = length == SQL_NO_TOTAL || length >= SQLLEN(sizeof chunk);
            text.append(chunk, more ? int(sizeof chunk) - 1 : int(length));
            if (!more)
                break;
        }
        return text;
    }

    SQLHSTMT m_stmt;
    QVector<Column> m_columns;
    QVector<SQLUSMALLINT> m_status;
    SQLLEN m_rowWidth = 0;
    SQLULEN m_block = 1;
    SQLULEN m_fetched = 0;
    bool m_usable = true;
    bool m_bound = false;
};

} // namespace

// The flag marks text that came from a numeric column. asString() trims and localizes such text,
// while "1.50" from a text column is shown as it is.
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

// Text for comparing rather than showing: a decimal point whatever the format settings say, and
// trailing zeros of exact numbers kept. Fifteen digits hide binary rounding, so 0.1 + 0.2 reads
// "0.3".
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
        // A time of exactly midnight is taken as a plain date and is not shown.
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
    // Exact text such as "12.75" is no whole number to toLongLong, so it is read as a double and
    // loses its fraction, giving 12. Text that is no number at all throws.
    const double d = m_value.toString().trimmed().toDouble(&ok);
    if (ok)
        return static_cast<qlonglong>(d);
    throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(m_value.toString()));
}

// Null counts as 0. The text is parsed with a decimal point whatever the format settings say, so
// "1,5" throws.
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

// Accepts "1", "t" and "true" in any letter case. Everything else is false without an error, "yes"
// and "2" included.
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
    // The first ten characters suffice for "2024-03-15 10:30:00". The display format is tried
    // second, and text that fits neither gives an invalid date, not an exception.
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
    // Only ISO text is read here, without the display format asDate() falls back to; other text
    // gives an invalid QDateTime.
    return QDateTime::fromString(m_value.toString().trimmed(), Qt::ISODate);
}

Query::Query(Database &db, QObject *parent)
    : QObject(parent)
    , m_db(db)
{
}

Query::~Query() = default;

// Drops the old result but keeps the parameters, so values may be set before or after the text.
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
    // The line breaks matter: a "--" comment in one added line ends there and does not swallow the
    // next.
    return m_sql.join(QLatin1Char('\n'));
}

// Names are stored in lower case without the colon, the form positionalText looks them up in, so
// ":Id" and "ID" set the same parameter.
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

// names gets one entry per "?", repeats included: "a = :X or b = :x" becomes "a = ? or b = ?" with
// x, x. run() relies on this to bind one value for each mark.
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
        // Quoted parts are copied whole, so a colon inside them starts no parameter. A doubled
        // quote, as in 'it''s', is read as two quoted parts in a row, which copies the same text.
        // Without a closing quote the rest is copied.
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
            // A tag may be empty but may not begin with a digit, which leaves a placeholder such
            // as $1 outside this branch. In "$body$ :x $body$" everything up to the second tag is
            // copied and :x stays as it is.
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
            // Both colons of a cast are taken in one step. Otherwise the second colon of "x::date"
            // would start a parameter named date.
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
                // A colon with no name behind it, as in the array slice [1:2], is ordinary text.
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

void Query::openCommitting()
{
    // Checked before run(), so a refused call sends nothing and leaves the present result open.
    if (!m_db.inTransaction())
        throw DbError(QStringLiteral("no transaction is open to commit"), sql());
    run(true, true);
}

int Query::exec()
{
    run(false);
    return m_pos; // run() leaves the count of affected rows there for exec
}

void Query::run(bool fetchRows, bool commit)
{
    // Comes before anything can fail, so after an error the query is closed and does not look as
    // if the old result were still current.
    close();
    const QString text = sql();
    QStringList names;
    // A parameter that was never set yields an empty text here, stays a "?" and is reported by
    // name in the binding loop below.
    QString positional = positionalText(text, &names, [this](const QString &name) {
        const auto it = m_params.constFind(name);
        return it == m_params.constEnd() ? QString() : textInStatement(it.value());
    });
    // Sent as one message: the server runs the commit only when the
    // statement succeeded, and the driver sees the transaction end.
    if (commit)
        positional += QStringLiteral(";\nCOMMIT");

    QSqlQuery q(m_db.handle());
    // The rows are copied into m_rows anyway, so the SQL layer need not keep them for moving
    // backwards. High precision makes it deliver decimals as text, which keeps digits a double
    // would lose.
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
            // A QVariant without a type gives the driver nothing to bind by, so it goes out as a
            // null text.
            if (!v.isValid())
                v = QVariant(QMetaType(QMetaType::QString));
            q.addBindValue(v);
        }
        ok = q.exec();
    }
    if (!ok)
        throw statementError(q, text);

    // No result is opened here: m_active stays false and reopened() is not emitted. m_pos only
    // lends its place to the count, which is -1 when the driver cannot tell, and the next close()
    // resets it.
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
            // Exact decimals arrive as text, so the value no longer shows that it is a number; the
            // declared type of the column does. Whole numbers keep a numeric type, which Field
            // recognizes by itself.
            m_numeric.append(type == QMetaType::Double || type == QMetaType::Float);
        }
        // Declared after q and so destroyed before it, which lets the reader release its buffers
        // while the statement handle still exists.
        BlockReader reader(static_cast<SQLHSTMT>(detail::statementHandle(q)), rec);
        if (reader.bind()) {
            reader.readAll(m_rows, text);
        } else {
            while (q.next()) {
                QVector<QVariant> row(rec.count());
                for (int c = 0; c < rec.count(); ++c)
                    row[c] = q.value(c);
                m_rows.append(std::move(row));
            }
            // next() returns false both at the end and on a failure; only the error tells a
            // complete result from one cut short.
            if (q.lastError().isValid())
                throw statementError(q, text);
        }
    }
    // Set once the rows are all in memory, so listeners of reopened() find a complete result on
    // its first row. With no rows the position is -1 and both end marks are true.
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
    // Emitted after the state is cleared, and only when a result was open, so the close() at the
    // start of a first run stays silent.
    if (wasActive)
        Q_EMIT closed();
}

// Returns to the row number, not to the same record. From row 7, a result that now has 5 rows
// leaves the cursor on row 4, the last one.
void Query::refresh()
{
    const int keep = m_pos;
    open();
    if (keep >= 0 && !m_rows.isEmpty())
        setRecNo(qMin(keep, static_cast<int>(m_rows.size()) - 1));
}

// A number out of range lands on the nearest row. Both end marks are cleared even on the first or
// last row, because they tell how the cursor got there and not just where it is.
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

// On the last row the cursor stays and only m_eof is set, without moved(). A loop that runs until
// the end mark therefore sees every row: with 3 rows, the third next() ends it.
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

// Ignores letter case. When a join returns two columns of the same name, the first one is found.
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
    // Without a current row, as in an empty result, a known field reads as null; only an unknown
    // column throws.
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

// Reads any row without moving the cursor. Unlike field(), it answers a column out of range with a
// nameless null field and does not throw.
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

// Prepared statements end with their server session. The names themselves stay in the registry, so
// the next setServerPrepared() on this connection prepares the text again under its old name.
void forgetServerPrepared(const Database &db)
{
    PreparedRegistry &r = preparedRegistry();
    const QMutexLocker lock(&r.mutex);
    r.prepared.remove(db.connectionName());
}

} // namespace detail

// Finds or creates the name for this text, prepares it on the connection if that has not been
// done, and leaves in q an EXECUTE that still has the :name parameters. The caller sets their
// values on q and runs it as any other query.
void setServerPrepared(Database &db, Query &q, const QString &sql, const QList<QPair<QString, QString>> &types)
{
    PreparedRegistry &r = preparedRegistry();
    QString name;
    bool ready = false;
    {
        const QMutexLocker lock(&r.mutex);
        name = r.names.value(sql);
        if (name.isEmpty()) {
            // Entries of names are never removed, so the size plus one is a number not used
            // before.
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
    // Trace with x and y typed: "a = :x and b = :y or c = :x" becomes "a = $1 and b = $2 or c =
    // $1", and order holds x, y. A name without a type returns an empty text, which makes
    // positionalText list it in unknown.
    const QString body = positionalText(sql, &unknown, [&order, &typeOf](const QString &param) {
        if (!typeOf.contains(param))
            return QString();
        if (!order.contains(param))
            order << param;
        return QStringLiteral("$%1").arg(order.indexOf(param) + 1);
    });
    if (!unknown.isEmpty())
        throw DbError(QStringLiteral("Parameter '%1' has no type").arg(unknown.first()), sql);
    // PREPARE runs without the lock, so a slow server does not hold up other threads. The name is
    // recorded only after it succeeded; after a failure the next call tries again.
    if (!ready) {
        QStringList typeList;
        for (const QString &param : std::as_const(order))
            typeList << typeOf.value(param);
        // Without parameters the parentheses are left out, as PostgreSQL does not accept an empty
        // type list.
        const QString declared = typeList.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(typeList.join(QStringLiteral(", ")));
        QSqlQuery prepare(db.handle());
        if (!prepare.exec(QStringLiteral("PREPARE %1%2 AS %3").arg(name, declared, body)))
            throw statementError(prepare, sql);
        const QMutexLocker lock(&r.mutex);
        r.prepared[db.connectionName()].insert(name);
    }
    QStringList arguments;
    // Same order as the $n numbers, so for x and y the text ends in (:x, :y) and the first value
    // reaches $1.
    for (const QString &param : std::as_const(order))
        arguments << QLatin1Char(':') + param;
    q.setSql(arguments.isEmpty() ? QStringLiteral("EXECUTE %1").arg(name)
                                 : QStringLiteral("EXECUTE %1 (%2)").arg(name, arguments.join(QStringLiteral(", "))));
}

} // namespace platform
