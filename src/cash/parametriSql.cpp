/*
 * Binds named values to queries, runs single statements with them, and turns typed filter text
 * into a LIKE pattern.
 */
#include "cash/parametriSql.h"

#include "platform/db/query.h"

void legaParametri(platform::Query &q, const ParametriSql &parametri)
{
    for (const auto &p : parametri)
        q.setParam(p.first, p.second);
}

void executaSql(platform::Database &db, const QString &sql, const ParametriSql &parametri)
{
    platform::Query q(db);
    q.setSql(sql);
    legaParametri(q, parametri);
    q.exec();
}

QString tiparCautare(const QString &text, bool blancuri)
{
    // An empty filter becomes "%%"; "ion pop" with `blancuri` ends as "%ION%POP%".
    QString t = QStringLiteral("%") + text.trimmed() + QStringLiteral("%");
    if (blancuri)
        t.replace(QLatin1Char(' '), QLatin1Char('%'));
    return t.toUpper();
}
