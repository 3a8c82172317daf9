// The stock rebuild of the stock engine: charges of a warehouse (or of one
// product in it) done again in date order with the same statement a save
// uses, then the batch balances from the result.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"

namespace {

// " AND <alias>.idreper = :pidreper" when the rebuild is of one product.
QString conditieProdus(const QString &alias, int idReper)
{
    return idReper > 0 ? QStringLiteral(" AND %1.idreper = :pidreper").arg(alias) : QString();
}

void parametri(platform::Query &q, int idGestiune, int idReper)
{
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    if (idReper > 0)
        q.setParam(QStringLiteral("pidreper"), idReper);
}

} // namespace

QDate MotorStoc::citesteDataPrimeiIesiriNealocate(const QDate &data)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT m.datadoc FROM miscare AS m   LEFT OUTER JOIN miscarestoc AS ms ON m.idmiscare = "
                            "ms.idmiscare_iesire   WHERE  idtipmiscare = 2 AND ms.idmiscare_iesire IS NULL   ORDER BY "
                            "datadoc ASC   LIMIT 1 "));
    q.open();
    return q.isEmpty() ? data : q.field(QStringLiteral("datadoc")).asDate();
}

void MotorStoc::refaStocGestiune(int idGestiune, const QDate &data, bool inclusivSelectiv)
{
    refaStoc(idGestiune, 0, data, inclusivSelectiv);
}

void MotorStoc::refaStocProdus(int idGestiune, int idReper, const QDate &data, bool inclusivSelectiv)
{
    if (!m_validareStoc)
        return;
    refaStoc(idGestiune, idReper, data, inclusivSelectiv);
}

QDate MotorStoc::inceputRefacere(int idGestiune, int idReper, const QDate &data)
{
    // The oldest exit whose charges a replay from `data` would not reach
    // although they are wrong: not charged in full (left over by a save that
    // found too little, its entry cancelled under it, or its document saved
    // with stock keeping off), or charged to an entry dated after it, or to
    // an entry movement that no longer exists.
    platform::Query q(m_db);
    q.setSql(QStringLiteral(
                 "SELECT min(m.datadoc) AS inceput FROM miscare AS m WHERE m.idgestiune = :pidgestiune%1 "
                 "AND m.idtipmiscare = 2 AND m.datadoc < :pdata AND ("
                 "m.cantitate <> COALESCE((SELECT sum(ms.cantitate_iesire) FROM miscarestoc AS ms "
                 "WHERE ms.idmiscare_iesire = m.idmiscare), 0) "
                 "OR EXISTS (SELECT 1 FROM miscarestoc AS ms LEFT JOIN miscare AS me ON me.idmiscare = ms.idmiscare_intrare "
                 "WHERE ms.idmiscare_iesire = m.idmiscare AND ms.idmiscare_intrare IS NOT NULL "
                 "AND (me.idmiscare IS NULL OR me.datadoc > m.datadoc)))")
                 .arg(conditieProdus(QStringLiteral("m"), idReper)));
    parametri(q, idGestiune, idReper);
    q.setParam(QStringLiteral("pdata"), data);
    q.open();
    const QDate inceput = q.isEmpty() ? QDate() : q.field(QStringLiteral("inceput")).asDate();
    return inceput.isValid() && inceput < data ? inceput : data;
}

void MotorStoc::refaStoc(int idGestiune, int idReper, const QDate &data, bool inclusivSelectiv)
{
    const QString produsRn = conditieProdus(QStringLiteral("rn"), idReper);
    const QString produsM = conditieProdus(QStringLiteral("m"), idReper);

    // 1. Every receipt line of the warehouse (product), in the order every
    //    save locks them: a save charging these products waits for the
    //    rebuild and then sees its result.
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT rn.idrepernir FROM reperenir AS rn WHERE rn.idgestiune = :pidgestiune%1 "
                            "ORDER BY rn.idreper, rn.idrepernir FOR UPDATE")
                 .arg(produsRn));
    parametri(q, idGestiune, idReper);
    q.open();

    const QDate inceput = inceputRefacere(idGestiune, idReper, data);

    // 2. Charges whose exit is gone (its document deleted without the undo)
    //    still weigh on their entry: they go first.
    q.setSql(QStringLiteral("DELETE FROM miscarestoc AS ms USING miscare AS me WHERE me.idmiscare = ms.idmiscare_intrare "
                            "AND me.idgestiune = :pidgestiune%1 AND NOT EXISTS "
                            "(SELECT 1 FROM miscare AS mx WHERE mx.idmiscare = ms.idmiscare_iesire)")
                 .arg(conditieProdus(QStringLiteral("me"), idReper)));
    parametri(q, idGestiune, idReper);
    q.exec();

    // 3. The charges of the exits from the start on; a receipt reversal's
    //    row (its "exit" is an entry movement) is not a charge of an exit.
    //    A chosen batch kept is kept only while its entry still exists.
    q.setSql(QStringLiteral("DELETE FROM miscarestoc AS ms USING miscare AS m WHERE m.idmiscare = ms.idmiscare_iesire "
                            "AND m.idgestiune = :pidgestiune%1 AND m.idtipmiscare = 2 AND m.datadoc >= :pinceput%2")
                 .arg(produsM, inclusivSelectiv
                                   ? QString()
                                   : QStringLiteral(" AND (ms.idmetodastoc <> 4 OR NOT EXISTS (SELECT 1 FROM miscare "
                                                    "AS me WHERE me.idmiscare = ms.idmiscare_intrare))")));
    parametri(q, idGestiune, idReper);
    q.setParam(QStringLiteral("pinceput"), inceput);
    q.exec();

    // 4. Balances as the charges kept leave them.
    recalculeazaStocRamasReceptii(idGestiune, idReper);

    // 5. The exits left without charge, in date order, each with the
    //    statement a save uses, reaching only the entries dated on or before it.
    q.setSql(QStringLiteral("SELECT m.idmiscare, m.idreper, m.cantitate, m.datadoc FROM miscare AS m "
                            "WHERE m.idgestiune = :pidgestiune%1 AND m.idtipmiscare = 2 AND m.datadoc >= :pinceput "
                            "AND NOT EXISTS (SELECT 1 FROM miscarestoc AS ms WHERE ms.idmiscare_iesire = m.idmiscare) "
                            "ORDER BY m.datadoc, m.idmiscare")
                 .arg(produsM));
    parametri(q, idGestiune, idReper);
    q.setParam(QStringLiteral("pinceput"), inceput);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        descarcaPeLoturi(q.field(QStringLiteral("idmiscare")).asInteger(),
                         CantitateStoc::dinText(q.field(QStringLiteral("cantitate")).asExactText()), MetodaFifo,
                         q.field(QStringLiteral("idreper")).asInteger(), idGestiune,
                         q.field(QStringLiteral("datadoc")).asDate());
    }
}

void MotorStoc::recalculeazaStocRamasReceptii(int idGestiune, int idReper)
{
    const QString produsRn = conditieProdus(QStringLiteral("rn"), idReper);
    // A line stands for a batch when an entry movement names it (an
    // inventory entry names an inventory line instead).
    const QString cuIntrare =
        QStringLiteral(" AND EXISTS (SELECT 1 FROM miscare AS me WHERE me.idrepernir = rn.idrepernir "
                       "AND me.idtipmiscare = 1 AND (me.inventar IS NULL OR me.inventar <> 1))");
    platform::Query q(m_db);
    // Received, plus the reversals of live documents, plus the charges of exits.
    q.setSql(QStringLiteral(
                 "UPDATE reperenir AS rn SET stoc_ramas_recep = rn.cantrecep "
                 "+ COALESCE((SELECT sum(r2.cantrecep) FROM reperenir AS r2 INNER JOIN doc AS d2 ON d2.iddoc = r2.iddoc "
                 "WHERE r2.idrepernirstorno = rn.idrepernir AND d2.stare <> 'A'), 0) "
                 "+ COALESCE((SELECT sum(ms.cantitate_iesire) FROM miscare AS me "
                 "INNER JOIN miscarestoc AS ms ON ms.idmiscare_intrare = me.idmiscare "
                 "INNER JOIN miscare AS mx ON mx.idmiscare = ms.idmiscare_iesire "
                 "WHERE me.idrepernir = rn.idrepernir AND me.idtipmiscare = 1 AND (me.inventar IS NULL OR me.inventar <> 1) "
                 "AND mx.idtipmiscare = 2), 0) "
                 "FROM doc AS d WHERE d.iddoc = rn.iddoc AND d.stare <> 'A' AND rn.idgestiune = :pidgestiune%1 "
                 "AND rn.idreper > 0 AND rn.cantrecep >= 0 AND COALESCE(rn.idrepernirstorno, 0) <= 0%2")
                 .arg(produsRn, cuIntrare));
    parametri(q, idGestiune, idReper);
    q.exec();

    q.setSql(QStringLiteral("UPDATE reperenir AS rn SET stoc_ramas_recep = 0 WHERE rn.idgestiune = :pidgestiune%1 "
                            "AND (rn.cantrecep < 0 OR rn.idrepernirstorno > 0) AND rn.iddoc IN "
                            "(SELECT iddoc FROM doc WHERE stare <> 'A')")
                 .arg(produsRn));
    parametri(q, idGestiune, idReper);
    q.exec();

    q.setSql(QStringLiteral("UPDATE reperenir AS rn SET stoc_ramas_recep = NULL WHERE rn.idgestiune = :pidgestiune%1 "
                            "AND rn.idreper > 0 AND rn.iddoc IN (SELECT iddoc FROM doc WHERE stare = 'A')")
                 .arg(produsRn));
    parametri(q, idGestiune, idReper);
    q.exec();
}
