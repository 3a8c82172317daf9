#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace platform {
class Database;
class Query;
}

// The named parameters of a statement built piece by piece, bound in order.
using ParametriSql = QList<QPair<QString, QVariant>>;

void legaParametri(platform::Query &q, const ParametriSql &parametri);
// One statement with its parameters, in the caller's transaction if one is open.
void executaSql(platform::Database &db, const QString &sql, const ParametriSql &parametri);
// "%text%" of a typed filter, trimmed and upper-cased for an UPPER(column)
// LIKE; with `blancuri` every blank matches anything too.
QString tiparCautare(const QString &text, bool blancuri = true);
