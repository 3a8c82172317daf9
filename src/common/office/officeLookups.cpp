/*
 * Reads single values through short-lived queries on principalFM's database and reopens a caller's
 * dataset in place. Each lookup binds its argument as a parameter and turns an empty result into a
 * default. Database errors are not caught here, so they reach the caller.
 */
#include "common/office/officeLookups.h"

#include "app/principal.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace office {

void reimprospateazaSetDate(platform::Query *setDate)
{
    // The place is the current record's position: a record that is no longer
    // there (the list became shorter) leaves the dataset on its first record.
    const bool areSemn = setDate->isActive() && !setDate->isEmpty() && setDate->recNo() >= 0;
    // Read before close(), while the dataset still has a current record. Only a position is kept,
    // so rows added or removed ahead of it make another record current.
    const int semn = setDate->recNo();
    setDate->close();
    setDate->open();
    // Positions count from 0: a saved 4 is restored among 5 records but not among 4.
    if (areSemn && semn < setDate->recordCount())
        setDate->setRecNo(semn);
}

QString citesteDenumireJudet(const QString &codJudet)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select denjudet from judet where codjudet=:pcodj"));
    q.setParam(QStringLiteral("pcodj"), codJudet);
    q.open();
    const QString denumire = q.isEmpty() ? QString() : q.field(QStringLiteral("denjudet")).asString();
    q.close();
    return denumire;
}

int citesteIdAngajatUtilizator(const QString &numeUtilizator)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT idang FROM dreptprog WHERE upper(username) = upper(:puser) "));
    q.setParam(QStringLiteral("puser"), numeUtilizator);
    q.open();
    const int id = q.isEmpty() ? 0 : q.field(QStringLiteral("idang")).asInteger();
    q.close();
    return id;
}

QString citesteUltimaCotaTvaFurnizor(const QString &idReper)
{
    const QString implicita = QString::number(principalFM()->optiune85);
    if (idReper.trimmed().isEmpty())
        return implicita;
    bool ok = false;
    const int id = idReper.trimmed().toInt(&ok);
    // Blank text has already returned the default, so only text that is not a whole number throws,
    // such as "12a".
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(idReper).toStdString());
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral(
        "SELECT cotatvafurniz FROM reperenir WHERE idreper = :pidreper ORDER BY idrepernir DESC LIMIT 1"));
    q.setParam(QStringLiteral("pidreper"), id);
    q.open();
    const QString cota = q.isEmpty() ? QString() : q.field(QStringLiteral("cotatvafurniz")).asString();
    q.close();
    // Only the newest line counts: when its rate is blank the default is returned, even if an
    // older line has a rate.
    return cota.trimmed().isEmpty() ? implicita : cota;
}

void recalculeazaTotaluriTvaFactura(int)
{
}

} // namespace office
