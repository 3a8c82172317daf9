#pragma once

// The state code (SQLSTATE) of the last failure, read from the driver's
// diagnostics (platform/db only).

#include <QString>

class QSqlQuery;
class QSqlDatabase;

namespace platform::detail {

QString sqlStateOf(const QSqlQuery &query, const QString &message);
QString sqlStateOf(const QSqlDatabase &db, const QString &message);
// The driver's statement handle of an executed query (null when there is none).
void *statementHandle(const QSqlQuery &query);
// The driver's message and state of the last failure on a statement handle.
QString statementMessage(void *statement, QString *state);

} // namespace platform::detail
