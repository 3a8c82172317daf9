#pragma once

// Small statement helpers shared by the writers of the invoice save
// (facturaServSalvare*.cpp only).

#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <exception>

namespace salvarefactura {

using Parametri = QList<QPair<QString, QVariant>>;

inline void pregateste(platform::Query &q, const QString &sql, const Parametri &parametri)
{
    q.setSql(sql);
    for (const auto &p : parametri)
        q.setParam(p.first, p.second);
}

inline int executa(platform::Database &db, const QString &sql, const Parametri &parametri = {})
{
    platform::Query q(db);
    pregateste(q, sql, parametri);
    return q.exec();
}

// Runs an INSERT ... RETURNING <id> and gives the new id (the serial this
// statement drew, on this connection).
inline int insereazaCuId(platform::Database &db, const QString &sql, const Parametri &parametri)
{
    platform::Query q(db);
    pregateste(q, sql, parametri);
    q.open();
    return q.field(0).asInteger();
}

// A number bound with its 15 significant digits.
inline QVariant numar(double valoare)
{
    return QString::number(valoare, 'g', 15);
}

inline QVariant nulDacaGol(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A message of a writer (the writers' messages have no icon unless given).
// No box may open while the transaction holds its locks: the message waits
// in the save's list and is shown once the transaction has ended.
struct MesajAmanat
{
    QString text;
    QString titlu;
    platform::ui::Icon icon = platform::ui::Icon::None;
};

// The messages of the save running on this thread.
QList<MesajAmanat> &mesajeAmanate();

inline void mesaj(const QString &text, const QString &titlu, platform::ui::Icon icon = platform::ui::Icon::None)
{
    mesajeAmanate().append({text, titlu, icon});
}

// Shows, in order, the messages left by the last save and empties the list.
void arataMesajeAmanate();

// The error's own text, as the messages append it.
QString textEroare(const std::exception &e);

// An insert statement built column by column.
class Insert
{
public:
    explicit Insert(const QString &tabela)
        : m_tabela(tabela)
    {
    }
    // The column with a bound parameter named "p" + column (NULL written as such).
    Insert &camp(const QString &coloana, const QVariant &valoare)
    {
        if (valoare.isNull())
            return expresie(coloana, QStringLiteral("NULL"));
        m_coloane << coloana;
        m_valori << QLatin1Char(':') + QStringLiteral("p") + coloana;
        m_parametri.append({QStringLiteral("p") + coloana, valoare});
        return *this;
    }
    // The column with an SQL expression of its own (may use bound parameters).
    Insert &expresie(const QString &coloana, const QString &sql)
    {
        m_coloane << coloana;
        m_valori << sql;
        return *this;
    }
    Insert &parametru(const QString &nume, const QVariant &valoare)
    {
        m_parametri.append({nume, valoare});
        return *this;
    }
    QString sql(const QString &intoarce = QString()) const
    {
        QString s = QStringLiteral("INSERT INTO ") + m_tabela + QStringLiteral(" (") + m_coloane.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + m_valori.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (!intoarce.isEmpty())
            s += QStringLiteral(" RETURNING ") + intoarce;
        return s;
    }
    const Parametri &parametri() const { return m_parametri; }

private:
    QString m_tabela;
    QStringList m_coloane;
    QStringList m_valori;
    Parametri m_parametri;
};

} // namespace salvarefactura
