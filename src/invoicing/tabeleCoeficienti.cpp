/*
 * Creates, fills and drops temporary tables on the facturareDB connection, turning database errors
 * into a bool or ignoring them. The create statement has no "if not exists", so a table left from
 * an earlier use has to go through sterge first, then creeaza, then adaugaRand for its rows. Table
 * names are joined into the SQL, since a name cannot be a bound parameter, and must be plain
 * identifiers; row values are bound.
 */
#include "invoicing/tabeleCoeficienti.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <cmath>
#include <stdexcept>

namespace tabelecoeficienti {

namespace {

void executa(const QString &sql)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.exec();
}

} // namespace

void sterge(const QString &tabela)
{
    try {
        executa(QStringLiteral("drop table if exists ") + tabela);
    } catch (const platform::DbError &) {
    }
}

bool creeaza(const QString &tabela)
{
    try {
        executa(QStringLiteral("create temporary table ") + tabela
                + QStringLiteral(" ( descrcoef CHAR(250), coeficient NUMERIC(11,2), pozfact INTEGER, v1 NUMERIC(11, "
                                 "3), v2 NUMERIC(11, 3), cotatva NUMERIC(5, 2) )"));
        return true;
    } catch (const platform::DbError &) {
        return false;
    }
}

bool adaugaRand(const QString &tabela, const QString &descriere, const QString &pozitie, const QString &v1,
                const QString &v2, double cotaTva, double coeficient)
{
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("insert into ") + tabela
                 + QStringLiteral("( descrcoef, coeficient, pozfact, v1, v2, cotatva) "
                                  "values( :pdescr, :pcoeficient, :ppozfact, :pv1, :pv2, :pcotatva )"));
        q.setParam(QStringLiteral("pdescr"), descriere);
        q.setParam(QStringLiteral("pcoeficient"), coeficient);
        // A position that is not an integer becomes 0 and the row is still written.
        q.setParam(QStringLiteral("ppozfact"), pozitie.trimmed().toInt());
        // An invalid_argument raised while the values are prepared makes the call return false
        // before the insert runs.
        q.setParam(QStringLiteral("pv1"), utilityFM()->textInNumar(v1));
        q.setParam(QStringLiteral("pv2"), utilityFM()->textInNumar(v2));
        // Rates are kept to the cent, halves to even.
        q.setParam(QStringLiteral("pcotatva"), std::nearbyint(cotaTva / 0.01) * 0.01);
        q.exec();
        return true;
    } catch (const platform::DbError &) {
        return false;
    } catch (const std::invalid_argument &) {
        return false;
    }
}

} // namespace tabelecoeficienti
