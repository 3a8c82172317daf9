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

#include <algorithm>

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

// Where a product's lines lie in the list: [inceput, sfarsit); before
// primulCuSold no line has stock to give; before panaLa the lines are dated
// on or before the last exit replayed (exits come in date order).
struct LiniiProdus
{
    qsizetype inceput = 0, sfarsit = 0, primulCuSold = 0, panaLa = 0;
};

// A receipt line of the warehouse with the balance it has and the balance
// the rebuild gives it.
struct LinieIntrare
{
    int idRepernir = 0;
    int idMiscareIntrare = 0; // its entry movement; 0 when it has none
    QDate data;
    CantitateStoc soldCitit, sold;
    bool soldCititNul = true, soldNul = true;
    bool candidat = false;      // a line of a live goods-received note or transfer with a balance
    bool primesteRetur = false; // a received line, not a reversal
};

// The warehouse's (product's) receipt lines, per product in the order a
// save consumes them (oldest first), with the balances that their received
// quantity, their live reversals and the charges left give them: received
// plus reversals plus charges for a received line that has its entry
// movement, 0 for reversal and negative lines, none for lines of cancelled
// documents; other lines keep what they have. `produse` gets every
// product's [first, end) range in the list.
QList<LinieIntrare> incarcaLinii(platform::Database &db, int idGestiune, int idReper,
                                 QHash<int, LiniiProdus> *produse)
{
    platform::Query q(db);
    q.setSql(QStringLiteral(
                 "WITH l AS MATERIALIZED (SELECT rn.idrepernir, rn.idreper, rn.iddoc, rn.cantrecep, rn.idrepernirstorno, "
                 "rn.stoc_ramas_recep FROM reperenir AS rn WHERE rn.idgestiune = :pidgestiune%1), "
                 "me AS MATERIALIZED (SELECT me.idrepernir, me.idmiscare FROM l "
                 "INNER JOIN miscare AS me ON me.idrepernir = l.idrepernir WHERE me.idtipmiscare = 1 "
                 "AND (me.inventar IS NULL OR me.inventar <> 1)), "
                 "e AS (SELECT me.idrepernir, min(me.idmiscare) AS intrare FROM me GROUP BY me.idrepernir), "
                 "a AS (SELECT me.idrepernir, sum(ms.cantitate_iesire) AS luat FROM me "
                 "INNER JOIN miscarestoc AS ms ON ms.idmiscare_intrare = me.idmiscare "
                 "INNER JOIN miscare AS mx ON mx.idmiscare = ms.idmiscare_iesire WHERE mx.idtipmiscare = 2 "
                 "GROUP BY me.idrepernir), "
                 "s AS (SELECT r2.idrepernirstorno AS idrepernir, sum(r2.cantrecep) AS cant FROM reperenir AS r2 "
                 "INNER JOIN doc AS d2 ON d2.iddoc = r2.iddoc INNER JOIN l ON l.idrepernir = r2.idrepernirstorno "
                 "WHERE r2.idrepernirstorno > 0 AND d2.stare <> 'A' GROUP BY r2.idrepernirstorno) "
                 "SELECT l.idrepernir, l.idreper, l.cantrecep, COALESCE(l.idrepernirstorno, 0) AS storno, "
                 "l.stoc_ramas_recep, d.iddoc, d.tipdoc, d.stare, d.datadoc, e.intrare, a.luat, s.cant AS stornat "
                 "FROM l LEFT JOIN doc AS d ON d.iddoc = l.iddoc LEFT JOIN e ON e.idrepernir = l.idrepernir "
                 "LEFT JOIN a ON a.idrepernir = l.idrepernir LEFT JOIN s ON s.idrepernir = l.idrepernir "
                 "ORDER BY l.idreper, d.datadoc, d.iddoc, l.idrepernir")
                 .arg(conditieProdus(QStringLiteral("rn"), idReper)));
    parametri(q, idGestiune, idReper);
    q.open();

    const auto col = [&q](const char *camp) { return q.fieldIndex(QString::fromLatin1(camp)); };
    const int cIdRepernir = col("idrepernir"), cIdReper = col("idreper"), cPrimit = col("cantrecep"),
              cStorno = col("storno"), cSold = col("stoc_ramas_recep"), cIdDoc = col("iddoc"), cTip = col("tipdoc"),
              cStare = col("stare"), cData = col("datadoc"), cIntrare = col("intrare"), cLuat = col("luat"),
              cStornat = col("stornat");
    auto cantitate = [&q](int c) { return CantitateStoc::dinText(q.field(c).asExactText()); };
    QList<LinieIntrare> linii;
    linii.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        LinieIntrare l;
        l.idRepernir = q.field(cIdRepernir).asInteger();
        l.idMiscareIntrare = q.field(cIntrare).asInteger();
        l.data = q.field(cData).asDate();
        l.soldCititNul = q.field(cSold).isNull();
        l.soldCitit = cantitate(cSold);
        l.sold = l.soldCitit;
        l.soldNul = l.soldCititNul;

        const int produs = q.field(cIdReper).asInteger();
        const CantitateStoc primit = cantitate(cPrimit);
        const bool storno = q.field(cStorno).asInteger() > 0;
        const bool areDocument = !q.field(cIdDoc).isNull();
        const bool anulat = q.field(cStare).asString() == QLatin1String("A");
        if (areDocument && !anulat) {
            if (produs > 0 && primit >= CantitateStoc() && !storno && l.idMiscareIntrare > 0) {
                l.sold = primit + cantitate(cStornat) + cantitate(cLuat);
                l.soldNul = false;
            } else if (primit < CantitateStoc() || storno) {
                l.sold = CantitateStoc();
                l.soldNul = false;
            }
        } else if (areDocument && produs > 0) {
            l.soldNul = true;
        }
        const QString tip = q.field(cTip).asString().trimmed();
        l.candidat = areDocument && !anulat && !l.soldNul && (tip == QLatin1String("NIR") || tip == QLatin1String("BT"));
        l.primesteRetur = primit > CantitateStoc() && !storno;

        auto it = produse->find(produs);
        if (it == produse->end())
            produse->insert(produs, {linii.size(), linii.size() + 1, linii.size(), linii.size()});
        else
            it->sfarsit = linii.size() + 1;
        linii.append(l);
    }
    return linii;
}

// Writes the balances that changed, in blocks.
void scrieSolduri(platform::Database &db, const QList<LinieIntrare> &linii)
{
    QList<int> idLinii;
    QList<QString> solduri;
    for (const LinieIntrare &l : linii) {
        if (l.soldNul != l.soldCititNul || (!l.soldNul && l.sold != l.soldCitit)) {
            idLinii.append(l.idRepernir);
            solduri.append(l.soldNul ? QStringLiteral("NULL") : l.sold.text());
        }
    }
    constexpr qsizetype bloc = 50000;
    platform::Query q(db);
    q.setSql(QStringLiteral("UPDATE reperenir AS rn SET stoc_ramas_recep = v.sold FROM unnest(CAST(:pid AS integer[]), "
                            "CAST(:psold AS numeric[])) AS v(idrepernir, sold) WHERE rn.idrepernir = v.idrepernir"));
    for (qsizetype i = 0; i < idLinii.size(); i += bloc) {
        q.setParam(QStringLiteral("pid"), tablou(idLinii.mid(i, bloc), textId));
        q.setParam(QStringLiteral("psold"), tablou(solduri.mid(i, bloc), [](const QString &t) { return t; }));
        q.exec();
    }
}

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
    constexpr qsizetype bloc = 50000;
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

// The exits of the warehouse (product) from `inceput` on that have no
// charge, in date order, charged on the lines as a save in date order would
// have charged them.
void reiaIesirile(platform::Database &db, int idGestiune, int idReper, const QDate &inceput,
                  QList<LinieIntrare> &linii, QHash<int, LiniiProdus> &liniiProdus)
{
    // Exit by exit, what a save's charge statement does, in memory; the
    // charges go back in a few statements.
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT m.idmiscare, m.idreper, m.cantitate, m.datadoc FROM miscare AS m "
                            "WHERE m.idgestiune = :pidgestiune%1 AND m.idtipmiscare = 2 AND m.datadoc >= :pinceput "
                            "AND NOT EXISTS (SELECT 1 FROM miscarestoc AS ms WHERE ms.idmiscare_iesire = m.idmiscare) "
                            "ORDER BY m.datadoc, m.idmiscare")
                 .arg(conditieProdus(QStringLiteral("m"), idReper)));
    parametri(q, idGestiune, idReper);
    q.setParam(QStringLiteral("pinceput"), inceput);
    q.open();

    const int cIdMiscare = q.fieldIndex(QStringLiteral("idmiscare")), cIdReper = q.fieldIndex(QStringLiteral("idreper")),
              cCantitate = q.fieldIndex(QStringLiteral("cantitate")), cData = q.fieldIndex(QStringLiteral("datadoc"));
    Alocari alocari;
    for (q.first(); !q.eof(); q.next()) {
        const int idMiscare = q.field(cIdMiscare).asInteger();
        const CantitateStoc cantitate = CantitateStoc::dinText(q.field(cCantitate).asExactText());
        const QDate data = q.field(cData).asDate();
        if (cantitate.esteZero())
            continue;
        auto produs = liniiProdus.find(q.field(cIdReper).asInteger());
        if (produs == liniiProdus.end()) {
            if (cantitate > CantitateStoc())
                alocari.adauga(0, idMiscare, cantitate, CantitateStoc());
            continue;
        }
        LiniiProdus &p = *produs;
        // The product's lines dated on or before the exit: a prefix.
        while (p.panaLa < p.sfarsit && linii.at(p.panaLa).data.isValid() && linii.at(p.panaLa).data <= data)
            ++p.panaLa;
        auto areSold = [&linii](qsizetype i) { return linii.at(i).candidat && linii.at(i).sold > CantitateStoc(); };

        if (cantitate > CantitateStoc()) {
            // Goods given back: to the oldest line that holds stock, else to
            // the newest line, else recorded without an entry.
            qsizetype aleasa = -1;
            for (qsizetype i = p.primulCuSold; i < p.panaLa && aleasa < 0; ++i) {
                if (areSold(i))
                    aleasa = i;
            }
            for (qsizetype i = p.panaLa - 1; i >= p.inceput && aleasa < 0; --i) {
                if (linii.at(i).candidat && linii.at(i).primesteRetur)
                    aleasa = i;
            }
            if (aleasa < 0) {
                alocari.adauga(0, idMiscare, cantitate, CantitateStoc());
                continue;
            }
            LinieIntrare &l = linii[aleasa];
            l.sold += cantitate;
            alocari.adauga(l.idMiscareIntrare, idMiscare, cantitate, l.sold);
            p.primulCuSold = std::min(p.primulCuSold, aleasa);
            continue;
        }

        // An exit takes from the oldest lines until it is covered; what they
        // cannot cover stays unallocated.
        CantitateStoc necesar = -cantitate;
        for (qsizetype i = p.primulCuSold; i < p.panaLa && necesar > CantitateStoc(); ++i) {
            if (!areSold(i))
                continue;
            LinieIntrare &l = linii[i];
            const CantitateStoc luat = std::min(l.sold, necesar);
            l.sold -= luat;
            necesar -= luat;
            alocari.adauga(l.idMiscareIntrare, idMiscare, -luat, l.sold);
        }
        while (p.primulCuSold < p.sfarsit && !areSold(p.primulCuSold))
            ++p.primulCuSold;
    }

    scrieAlocari(db, alocari);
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

    // Whole-warehouse statements: no compiling of plans that run once (for
    // this transaction only). The server's memory per sort and hash stays as
    // it is: with room for hash tables of a hundred megabytes the reading and
    // deleting statements here ran about twice as slow.
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SET LOCAL jit = off"));
    q.exec();

    // 1. Every receipt line of the warehouse (product), in the order every
    //    save locks them: a save charging these products waits for the
    //    rebuild and then sees its result.
    q.setSql(QStringLiteral("SELECT rn.idrepernir FROM reperenir AS rn WHERE rn.idgestiune = :pidgestiune%1 "
                            "ORDER BY rn.idreper, rn.idrepernir FOR UPDATE")
                 .arg(produsRn));
    parametri(q, idGestiune, idReper);
    q.open();

    const QDate inceput = inceputRefacere(idGestiune, idReper, data);

    // 2. The charges of the exits from the start on; a receipt reversal's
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

    // 3. Charges whose exit is gone (its document deleted without the undo)
    //    still weigh on their entry. After the deletes of step 2, which
    //    leave fewer charges to look through (the two sets do not meet: those
    //    had their exit).
    q.setSql(QStringLiteral("DELETE FROM miscarestoc AS ms USING miscare AS me WHERE me.idmiscare = ms.idmiscare_intrare "
                            "AND me.idgestiune = :pidgestiune%1 AND NOT EXISTS "
                            "(SELECT 1 FROM miscare AS mx WHERE mx.idmiscare = ms.idmiscare_iesire)")
                 .arg(conditieProdus(QStringLiteral("me"), idReper)));
    parametri(q, idGestiune, idReper);
    q.exec();

    // 4. The balances as the charges kept leave them, and the exits left
    //    without charge replayed on them in date order, as a save in date
    //    order would have charged them; then what changed is written.
    QHash<int, LiniiProdus> produse;
    QList<LinieIntrare> linii = incarcaLinii(m_db, idGestiune, idReper, &produse);
    reiaIesirile(m_db, idGestiune, idReper, inceput, linii, produse);
    scrieSolduri(m_db, linii);
}

void MotorStoc::recalculeazaStocRamasReceptii(int idGestiune, int idReper)
{
    QHash<int, LiniiProdus> produse;
    scrieSolduri(m_db, incarcaLinii(m_db, idGestiune, idReper, &produse));
}
