#pragma once

// The state code (SQLSTATE) of the last failure, read from the driver's
// diagnostics (platform/db only).

#include <QString>

class QSqlQuery;
class QSqlDatabase;

namespace platform::detail {

QString sqlStateOf(const QSqlQuery &query, const QString &message);
QString sqlStateOf(const QSqlDatabase &db, const QString &message);

} // namespace platform::detail
