#pragma once

// A statement of the stock documents with its parameters given as a list of
// (name, value) pairs, every value bound by name.

#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <exception>

namespace sqlstoc {

using Parametri = QList<QPair<QString, QVariant>>;

inline void legaParametri(platform::Query &q, const Parametri &parametri)
{
    for (const auto &p : parametri)
        q.setParam(p.first, p.second);
}

inline void pregateste(platform::Query &q, const QString &sql, const Parametri &parametri)
{
    q.setSql(sql);
    legaParametri(q, parametri);
}

// Runs the statement; the number of rows it touched.
inline int executa(platform::Database &db, const QString &sql, const Parametri &parametri = {})
{
    platform::Query q(db);
    pregateste(q, sql, parametri);
    return q.exec();
}

// A number bound with its 15 significant digits.
inline QVariant numar(double valoare)
{
    return QString::number(valoare, 'g', 15);
}

// A LIKE pattern: the trimmed text anywhere.
inline QString tiparContine(const QString &text)
{
    return QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
}

// What a failed command shows: the database's message, else the exception's text.
inline QString textEroare(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace sqlstoc
