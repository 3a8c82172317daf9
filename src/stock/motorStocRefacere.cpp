// The stock rebuild of the stock engine: charges of a warehouse (or of one
// product in it) done again in date order as a save's charge statement does
// them, replayed in memory and written back in blocks, then the batch
// balances from the result.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"

#include <QHash>
#include <QList>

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


// Array literal for a bound parameter: "{1,2,NULL}".
template<typename T, typename F>
QString tablou(const QList<T> &valori, F text)
{
    QString s;
    s.reserve(valori.size() * 12 + 2);
    s += QLatin1Char('{');
    for (qsizetype i = 0; i < valori.size(); ++i) {
        if (i > 0)
            s += QLatin1Char(',');
        s += text(valori.at(i));
    }
    s += QLatin1Char('}');
    return s;
}

QString textId(int id)
{
    return id > 0 ? QString::number(id) : QStringLiteral("NULL");
}

QString textCantitate(CantitateStoc c)
{
    return c.text();
}

// An entry line the replay may charge: a line of a live goods-received note
// or transfer of the warehouse that has a balance.
struct LinieIntrare
{
    int idRepernir = 0;
    int idMiscareIntrare = 0; // its entry movement; 0 when it has none
    CantitateStoc sold;
    QDate data;
    bool primesteRetur = false; // a received line, not a reversal
    bool modificata = false;
};

// The charges the replay writes, as columns.
struct Alocari
{
    QList<int> intrari, iesiri;
    QList<CantitateStoc> cantitati, solduri;

    void adauga(int intrare, int iesire, CantitateStoc cantitate, CantitateStoc sold)
    {
        intrari.append(intrare);
        iesiri.append(iesire);
        cantitati.append(cantitate);
        solduri.append(sold);
    }
    qsizetype size() const { return iesiri.size(); }
};

// The replay's charges, in blocks, in the order they were made.
void scrieAlocari(platform::Database &db, const Alocari &alocari)
{
    constexpr qsizetype bloc = 20000;
    platform::Query q(db);
    q.setSql(QStringLiteral("INSERT INTO miscarestoc (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas, "
                            "idmetodastoc) SELECT v.intrare, v.iesire, v.cantitate, v.sold, :pidmetodastoc "
                            "FROM unnest(CAST(:pintrari AS integer[]), CAST(:piesiri AS integer[]), "
                            "CAST(:pcantitati AS numeric[]), CAST(:psolduri AS numeric[])) "
                            "WITH ORDINALITY AS v(intrare, iesire, cantitate, sold, ordine) ORDER BY v.ordine"));
    q.setParam(QStringLiteral("pidmetodastoc"), int(MetodaFifo));
    for (qsizetype i = 0; i < alocari.size(); i += bloc) {
        q.setParam(QStringLiteral("pintrari"), tablou(alocari.intrari.mid(i, bloc), textId));
        q.setParam(QStringLiteral("piesiri"), tablou(alocari.iesiri.mid(i, bloc), textId));
        q.setParam(QStringLiteral("pcantitati"), tablou(alocari.cantitati.mid(i, bloc), textCantitate));
        q.setParam(QStringLiteral("psolduri"), tablou(alocari.solduri.mid(i, bloc), textCantitate));
        q.exec();
    }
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

    // 5. The exits left without charge, in date order, charged again as a
    //    save in date order would have charged them.
    reiaIesirile(idGestiune, idReper, inceput);
}

void MotorStoc::reiaIesirile(int idGestiune, int idReper, const QDate &inceput)
{
    // The warehouse's entry lines with their balances as the kept charges
    // leave them, per product in the order a save consumes them (oldest
    // first), and the exits to charge in date order. The replay runs in
    // memory with what a save's charge statement does, exit by exit; the
    // charges and balances go back in a few statements.
    platform::Query q(m_db);
    q.setSql(QStringLiteral(
                 "SELECT rn.idrepernir, rn.idreper, d.datadoc, rn.stoc_ramas_recep, "
                 "CASE WHEN rn.cantrecep > 0 AND COALESCE(rn.idrepernirstorno, 0) <= 0 THEN 1 ELSE 0 END AS retur, "
                 "(SELECT me.idmiscare FROM miscare AS me WHERE me.idrepernir = rn.idrepernir AND me.idtipmiscare = 1 "
                 "AND (me.inventar IS NULL OR me.inventar <> 1) ORDER BY me.idmiscare LIMIT 1) AS idmiscare_intrare "
                 "FROM reperenir AS rn INNER JOIN doc AS d ON rn.iddoc = d.iddoc "
                 "WHERE rn.idgestiune = :pidgestiune%1 AND d.tipdoc IN ('NIR', 'BT') AND d.stare <> 'A' "
                 "AND rn.stoc_ramas_recep IS NOT NULL ORDER BY rn.idreper, d.datadoc, d.iddoc, rn.idrepernir")
                 .arg(conditieProdus(QStringLiteral("rn"), idReper)));
    parametri(q, idGestiune, idReper);
    q.open();
    QList<LinieIntrare> linii;
    linii.reserve(q.recordCount());
    QHash<int, QPair<qsizetype, qsizetype>> liniiProdus; // product -> [first, end) in linii
    for (q.first(); !q.eof(); q.next()) {
        LinieIntrare l;
        l.idRepernir = q.field(QStringLiteral("idrepernir")).asInteger();
        l.idMiscareIntrare = q.field(QStringLiteral("idmiscare_intrare")).asInteger();
        l.sold = CantitateStoc::dinText(q.field(QStringLiteral("stoc_ramas_recep")).asExactText());
        l.data = q.field(QStringLiteral("datadoc")).asDate();
        l.primesteRetur = q.field(QStringLiteral("retur")).asInteger() == 1;
        const int produs = q.field(QStringLiteral("idreper")).asInteger();
        auto it = liniiProdus.find(produs);
        if (it == liniiProdus.end())
            liniiProdus.insert(produs, {linii.size(), linii.size() + 1});
        else
            it->second = linii.size() + 1;
        linii.append(l);
    }

    q.setSql(QStringLiteral("SELECT m.idmiscare, m.idreper, m.cantitate, m.datadoc FROM miscare AS m "
                            "WHERE m.idgestiune = :pidgestiune%1 AND m.idtipmiscare = 2 AND m.datadoc >= :pinceput "
                            "AND NOT EXISTS (SELECT 1 FROM miscarestoc AS ms WHERE ms.idmiscare_iesire = m.idmiscare) "
                            "ORDER BY m.datadoc, m.idmiscare")
                 .arg(conditieProdus(QStringLiteral("m"), idReper)));
    parametri(q, idGestiune, idReper);
    q.setParam(QStringLiteral("pinceput"), inceput);
    q.open();

    Alocari alocari;
    for (q.first(); !q.eof(); q.next()) {
        const int idMiscare = q.field(QStringLiteral("idmiscare")).asInteger();
        const CantitateStoc cantitate = CantitateStoc::dinText(q.field(QStringLiteral("cantitate")).asExactText());
        const QDate data = q.field(QStringLiteral("datadoc")).asDate();
        if (cantitate.esteZero())
            continue;
        const auto interval = liniiProdus.value(q.field(QStringLiteral("idreper")).asInteger(), {0, 0});
        // The product's lines dated on or before the exit: a prefix.
        qsizetype sfarsit = interval.first;
        while (sfarsit < interval.second && linii.at(sfarsit).data <= data)
            ++sfarsit;

        if (cantitate > CantitateStoc()) {
            // Goods given back: to the oldest line that holds stock, else to
            // the newest line, else recorded without an entry.
            qsizetype aleasa = -1;
            for (qsizetype i = interval.first; i < sfarsit && aleasa < 0; ++i) {
                if (linii.at(i).sold > CantitateStoc())
                    aleasa = i;
            }
            for (qsizetype i = sfarsit - 1; i >= interval.first && aleasa < 0; --i) {
                if (linii.at(i).primesteRetur)
                    aleasa = i;
            }
            if (aleasa < 0) {
                alocari.adauga(0, idMiscare, cantitate, CantitateStoc());
                continue;
            }
            LinieIntrare &l = linii[aleasa];
            l.sold += cantitate;
            l.modificata = true;
            alocari.adauga(l.idMiscareIntrare, idMiscare, cantitate, l.sold);
            continue;
        }

        // An exit takes from the oldest lines until it is covered; what they
        // cannot cover stays unallocated.
        CantitateStoc necesar = -cantitate;
        for (qsizetype i = interval.first; i < sfarsit && necesar > CantitateStoc(); ++i) {
            LinieIntrare &l = linii[i];
            if (l.sold <= CantitateStoc())
                continue;
            const CantitateStoc luat = std::min(l.sold, necesar);
            l.sold -= luat;
            l.modificata = true;
            necesar -= luat;
            alocari.adauga(l.idMiscareIntrare, idMiscare, -luat, l.sold);
        }
    }

    scrieAlocari(m_db, alocari);

    QList<int> idLinii;
    QList<CantitateStoc> solduri;
    for (const LinieIntrare &l : std::as_const(linii)) {
        if (l.modificata) {
            idLinii.append(l.idRepernir);
            solduri.append(l.sold);
        }
    }
    constexpr qsizetype bloc = 20000;
    q.setSql(QStringLiteral("UPDATE reperenir AS rn SET stoc_ramas_recep = v.sold FROM unnest(CAST(:pid AS integer[]), "
                            "CAST(:psold AS numeric[])) AS v(idrepernir, sold) WHERE rn.idrepernir = v.idrepernir"));
    for (qsizetype i = 0; i < idLinii.size(); i += bloc) {
        q.setParam(QStringLiteral("pid"), tablou(idLinii.mid(i, bloc), textId));
        q.setParam(QStringLiteral("psold"), tablou(solduri.mid(i, bloc), textCantitate));
        q.exec();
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
