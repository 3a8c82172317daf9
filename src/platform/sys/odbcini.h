#pragma once

#include <QString>
#include <QStringList>

namespace platform::odbc {

// Values of an ODBC data source (Servername, Port, Database, driver options),
// read and written through the driver manager's profile functions, so the
// files that ODBCINI / ODBCSYSINI name are the ones used.
QString readValue(const QString &dataSource, const QString &key, const QString &fallback = QString());
bool writeValue(const QString &dataSource, const QString &key, const QString &value);

// Creates or rewrites a data source with the given driver and values.
bool writeDataSource(const QString &dataSource, const QString &driver,
                     const QList<QPair<QString, QString>> &values);
bool removeDataSource(const QString &dataSource);

// Every data source name known to the driver manager.
QStringList dataSources();
// Those whose name ends with the suffix (case-insensitive), in file order.
QStringList dataSourcesEndingWith(const QString &suffix);

} // namespace platform::odbc
