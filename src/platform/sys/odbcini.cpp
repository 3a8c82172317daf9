#include "platform/sys/odbcini.h"

#include <QByteArray>

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

namespace platform::odbc {

namespace {

const char *kOdbcIni = "odbc.ini";

// Every read and write goes to the system file (ODBCSYSINI/odbc.ini or the file
// ODBCINI names): a user-mode write could create a partial data source that
// shadows the real one.
struct SystemMode
{
    UWORD previous = ODBC_BOTH_DSN;
    SystemMode()
    {
        SQLGetConfigMode(&previous);
        SQLSetConfigMode(ODBC_SYSTEM_DSN);
    }
    ~SystemMode() { SQLSetConfigMode(previous); }
};


} // namespace

QString readValue(const QString &dataSource, const QString &key, const QString &fallback)
{
    SystemMode mode;
    QByteArray buffer(4096, '\0');
    const QByteArray ds = dataSource.toLocal8Bit();
    const QByteArray k = key.toLocal8Bit();
    const QByteArray def = fallback.toLocal8Bit();
    const int n = SQLGetPrivateProfileString(ds.constData(), k.constData(), def.constData(), buffer.data(),
                                             buffer.size(), kOdbcIni);
    if (n <= 0)
        return fallback;
    return QString::fromLocal8Bit(buffer.constData(), n);
}

bool writeValue(const QString &dataSource, const QString &key, const QString &value)
{
    SystemMode mode;
    return SQLWritePrivateProfileString(dataSource.toLocal8Bit().constData(), key.toLocal8Bit().constData(),
                                        value.toLocal8Bit().constData(), kOdbcIni);
}

bool writeDataSource(const QString &dataSource, const QString &driver,
                     const QList<QPair<QString, QString>> &values)
{
    if (!writeValue(dataSource, QStringLiteral("Driver"), driver))
        return false;
    for (const auto &kv : values) {
        if (!writeValue(dataSource, kv.first, kv.second))
            return false;
    }
    return true;
}

bool removeDataSource(const QString &dataSource)
{
    SystemMode mode;
    // A null key removes the whole section.
    return SQLWritePrivateProfileString(dataSource.toLocal8Bit().constData(), nullptr, nullptr, kOdbcIni);
}

QStringList dataSources()
{
    SystemMode mode;
    // With a null section the driver manager lists the section names, each
    // ending with a NUL.
    QByteArray buffer(65536, '\0');
    const int n = SQLGetPrivateProfileString(nullptr, nullptr, "", buffer.data(), buffer.size(), kOdbcIni);
    QStringList names;
    if (n <= 0)
        return names;
    for (const QByteArray &part : buffer.left(n).split('\0')) {
        const QString name = QString::fromLocal8Bit(part).trimmed();
        if (!name.isEmpty() && name.compare(QLatin1String("ODBC Data Sources"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) != 0 && !names.contains(name))
            names.append(name);
    }
    return names;
}

QStringList dataSourcesEndingWith(const QString &suffix)
{
    QStringList result;
    for (const QString &name : dataSources()) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            result.append(name);
    }
    return result;
}

} // namespace platform::odbc
