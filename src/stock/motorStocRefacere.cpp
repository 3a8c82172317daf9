// The stock rebuild of the stock engine: charges of a warehouse (or of one
// product in it) done again in date order as a save's charge statement does
// them, then the batch balances from the result. Products whose exits only
// take are charged by one set-based statement; those with goods given back
// are replayed in memory and written back in blocks.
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

// " AND <alias>'s product is one of :pproduse" when only some products are
// replayed in memory (a line or exit without product counts as product 0).
QString conditieProduse(const QString &alias, const QList<int> *produse)
{
    return produse ? QStringLiteral(" AND COALESCE(%1.idreper, 0) = ANY(CAST(:pproduse AS integer[]))").arg(alias)
                   : QString();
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

QString textProduse(const QList<int> &produse)
{
    return tablou(produse, [](int id) { return QString::number(id); });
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

// The common table expressions of the warehouse's receipt lines (`cond`
// narrows them): l the lines, me their entry movements, e the first entry
// movement of each, a the charges of exits left on them, s their live
// reversals.
QString sqlLinii(const QString &cond)
{
    return QStringLiteral(
               "l AS MATERIALIZED (SELECT rn.idrepernir, rn.idreper, rn.iddoc, rn.cantrecep, rn.idrepernirstorno, "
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
               "WHERE r2.idrepernirstorno > 0 AND d2.stare <> 'A' GROUP BY r2.idrepernirstorno)")
        .arg(cond);
}

// The warehouse's (product's) receipt lines, per product in the order a
// save consumes them (oldest first), with the balances that their received
// quantity, their live reversals and the charges left give them: received
// plus reversals plus charges for a received line that has its entry
// movement, 0 for reversal and negative lines, none for lines of cancelled
// documents; other lines keep what they have. `produse` gets every
// product's [first, end) range in the list.
QList<LinieIntrare> incarcaLinii(platform::Database &db, int idGestiune, int idReper,
                                 QHash<int, LiniiProdus> *produse, const QList<int> *doarProduse = nullptr)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("WITH ") + sqlLinii(conditieProdus(QStringLiteral("rn"), idReper)
                                                 + conditieProduse(QStringLiteral("rn"), doarProduse))
             + QStringLiteral(
                 " SELECT l.idrepernir, l.idreper, l.cantrecep, COALESCE(l.idrepernirstorno, 0) AS storno, "
                 "l.stoc_ramas_recep, d.iddoc, d.tipdoc, d.stare, d.datadoc, e.intrare, a.luat, s.cant AS stornat "
                 "FROM l LEFT JOIN doc AS d ON d.iddoc = l.iddoc LEFT JOIN e ON e.idrepernir = l.idrepernir "
                 "LEFT JOIN a ON a.idrepernir = l.idrepernir LEFT JOIN s ON s.idrepernir = l.idrepernir "
                 "ORDER BY l.idreper, d.datadoc, d.iddoc, l.idrepernir"));
    parametri(q, idGestiune, idReper);
    if (doarProduse)
        q.setParam(QStringLiteral("pproduse"), textProduse(*doarProduse));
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
                  QList<LinieIntrare> &linii, QHash<int, LiniiProdus> &liniiProdus, const QList<int> *doarProduse)
{
    // Exit by exit, what a save's charge statement does, in memory; the
    // charges go back in a few statements.
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT m.idmiscare, m.idreper, m.cantitate, m.datadoc FROM miscare AS m "
                            "WHERE m.idgestiune = :pidgestiune%1 AND m.idtipmiscare = 2 AND m.datadoc >= :pinceput "
                            "AND NOT EXISTS (SELECT 1 FROM miscarestoc AS ms WHERE ms.idmiscare_iesire = m.idmiscare) "
                            "ORDER BY m.datadoc, m.idmiscare")
                 .arg(conditieProdus(QStringLiteral("m"), idReper) + conditieProduse(QStringLiteral("m"), doarProduse)));
    parametri(q, idGestiune, idReper);
    if (doarProduse)
        q.setParam(QStringLiteral("pproduse"), textProduse(*doarProduse));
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

// The exits of the warehouse (product) from `inceput` on that have no
// charge, charged in one statement for every product none of whose exits
// gives goods back, and the balances of those products' lines written; it
// returns the products left to the replay in memory (those with lines and
// goods given back). An exit takes from the oldest lines dated on or before
// it, so a product's lines with stock laid end to end in their order make
// one axis: with A the stock of the lines up to an exit's date and Q the
// running total of the exits, the exits up to it have taken
// C = Q + min(0, min(A - Q) so far) (what the lines of its date could not
// cover stays unallocated); each exit takes the stretch from the previous
// exit's C to its own, and a charge is where that stretch meets a line's.
QList<int> reiaIesirileFaraRetur(platform::Database &db, int idGestiune, int idReper, const QDate &inceput)
{
    platform::Query q(db);
    q.setSql(
        QStringLiteral("WITH ") + sqlLinii(conditieProdus(QStringLiteral("rn"), idReper))
        + QStringLiteral(
            // The lines with the balance the charges kept give them, as
            // incarcaLinii gives it; `oferta`: a line with stock to give.
            ", k AS (SELECT l.idrepernir, COALESCE(l.idreper, 0) AS idreper, l.stoc_ramas_recep AS citit, d.datadoc, "
            "d.iddoc, e.intrare, d.iddoc IS NOT NULL AND d.stare IS DISTINCT FROM 'A' AS viu, "
            "COALESCE(l.cantrecep, 0) AS primit, COALESCE(l.idrepernirstorno, 0) > 0 AS storno, "
            "COALESCE(btrim(d.tipdoc) IN ('NIR', 'BT'), false) AS tip, COALESCE(s.cant, 0) AS stornat, "
            "COALESCE(a.luat, 0) AS luat FROM l LEFT JOIN doc AS d ON d.iddoc = l.iddoc "
            "LEFT JOIN e ON e.idrepernir = l.idrepernir LEFT JOIN a ON a.idrepernir = l.idrepernir "
            "LEFT JOIN s ON s.idrepernir = l.idrepernir), "
            "k2 AS (SELECT k.idrepernir, k.idreper, k.citit, k.datadoc, k.iddoc, k.intrare, k.viu, k.tip, "
            "CASE WHEN k.viu AND k.idreper > 0 AND k.primit >= 0 AND NOT k.storno AND k.intrare IS NOT NULL "
            "THEN k.primit + k.stornat + k.luat WHEN k.viu AND (k.primit < 0 OR k.storno) THEN 0 "
            "WHEN k.iddoc IS NOT NULL AND NOT k.viu AND k.idreper > 0 THEN NULL ELSE k.citit END AS sold FROM k), "
            "b AS MATERIALIZED (SELECT k2.*, COALESCE(k2.viu AND k2.tip AND k2.sold > 0 AND k2.datadoc IS NOT NULL, "
            "false) AS oferta FROM k2), "
            // The exits to charge; r the products with lines and goods given back.
            "x AS MATERIALIZED (SELECT m.idmiscare, COALESCE(m.idreper, 0) AS idreper, m.datadoc, m.cantitate "
            "FROM miscare AS m WHERE m.idgestiune = :pidgestiune%1 AND m.idtipmiscare = 2 AND m.datadoc >= :pinceput "
            "AND m.cantitate <> 0 AND NOT EXISTS (SELECT 1 FROM miscarestoc AS ms WHERE ms.idmiscare_iesire = m.idmiscare)), "
            "r AS MATERIALIZED (SELECT DISTINCT x.idreper FROM x WHERE x.cantitate > 0 "
            "AND EXISTS (SELECT 1 FROM b WHERE b.idreper = x.idreper)), "
            // The other products' lines with stock, each ending at `sus` on
            // its product's axis, numbered across products in that order.
            "p AS MATERIALIZED (SELECT b.idreper, b.idrepernir, b.intrare, b.datadoc, b.iddoc, b.sold, b.citit, "
            "sum(b.sold) OVER (PARTITION BY b.idreper ORDER BY b.datadoc, b.iddoc, b.idrepernir ROWS UNBOUNDED PRECEDING) "
            "AS sus, row_number() OVER (ORDER BY b.idreper, b.datadoc, b.iddoc, b.idrepernir) AS nr FROM b "
            "WHERE b.oferta AND NOT EXISTS (SELECT 1 FROM r WHERE r.idreper = b.idreper)), "
            // Lines and exits in date order, a line before the exits of its
            // date: A - Q and Q, then C, then the previous exit's C (the C
            // of the row before: a line row leaves it as it is).
            "ev AS (SELECT p.idreper, p.datadoc, 0 AS fel, p.iddoc AS k1, p.idrepernir AS k2, p.sold AS oferta, "
            "0 AS cerere FROM p UNION ALL SELECT x.idreper, x.datadoc, 1, 0, x.idmiscare, 0, -x.cantitate FROM x "
            "WHERE x.cantitate < 0), "
            "w1 AS (SELECT ev.idreper, ev.datadoc, ev.fel, ev.k1, ev.k2, sum(ev.oferta) OVER w - sum(ev.cerere) OVER w "
            "AS liber, sum(ev.cerere) OVER w AS cerut FROM ev WINDOW w AS (PARTITION BY ev.idreper "
            "ORDER BY ev.datadoc, ev.fel, ev.k1, ev.k2 ROWS UNBOUNDED PRECEDING)), "
            "w2 AS (SELECT w1.idreper, w1.datadoc, w1.fel, w1.k1, w1.k2, w1.cerut + LEAST(0, min(w1.liber) OVER w) AS pana "
            "FROM w1 WINDOW w AS (PARTITION BY w1.idreper ORDER BY w1.datadoc, w1.fel, w1.k1, w1.k2 "
            "ROWS UNBOUNDED PRECEDING)), "
            "w3 AS (SELECT w2.idreper, w2.fel, w2.k2, w2.pana, lag(w2.pana, 1, 0) OVER (PARTITION BY w2.idreper "
            "ORDER BY w2.datadoc, w2.fel, w2.k1, w2.k2) AS dela FROM w2), "
            "xc AS MATERIALIZED (SELECT w3.idreper, w3.k2 AS idmiscare, w3.pana, w3.dela FROM w3 WHERE w3.fel = 1), "
            // The exits that take something, numbered across products.
            "xn AS MATERIALIZED (SELECT xc.idreper, xc.idmiscare, xc.pana, row_number() OVER (ORDER BY xc.idreper, "
            "xc.pana) AS nr FROM xc WHERE xc.pana > xc.dela), "
            // Where a line or an exit ends, in axis order: the stretch since
            // the end before is one charge, of the line and of the exit that
            // end there or next (while an exit of the product is left).
            "cap AS (SELECT p.idreper, p.sus AS poz, 0 AS fel FROM p UNION ALL SELECT xn.idreper, xn.pana, 1 FROM xn), "
            "seg AS (SELECT cap.poz, lag(cap.poz, 1, 0) OVER pp AS dela, count(*) FILTER (WHERE cap.fel = 1) OVER "
            "(PARTITION BY cap.idreper) - count(*) FILTER (WHERE cap.fel = 1) OVER pp + cap.fel AS urmeaza, "
            "count(*) FILTER (WHERE cap.fel = 0) OVER o + cap.fel AS nrlinie, "
            "count(*) FILTER (WHERE cap.fel = 1) OVER o + 1 - cap.fel AS nriesire FROM cap "
            "WINDOW pp AS (PARTITION BY cap.idreper ORDER BY cap.poz, cap.fel ROWS UNBOUNDED PRECEDING), "
            "o AS (ORDER BY cap.idreper, cap.poz, cap.fel ROWS UNBOUNDED PRECEDING)), "
            "ins AS (INSERT INTO miscarestoc (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas, "
            "idmetodastoc) SELECT p.intrare, xn.idmiscare, seg.dela - seg.poz, p.sus - seg.poz, :pidmetodastoc "
            "FROM seg INNER JOIN p ON p.nr = seg.nrlinie INNER JOIN xn ON xn.nr = seg.nriesire "
            "WHERE seg.urmeaza > 0 AND seg.poz > seg.dela "
            // Goods given back of a product without lines: without an entry.
            "UNION ALL SELECT NULL, x.idmiscare, x.cantitate, 0, :pidmetodastoc FROM x WHERE x.cantitate > 0 "
            "AND NOT EXISTS (SELECT 1 FROM b WHERE b.idreper = x.idreper)), "
            // The balances where they change: what the exits left of the lines.
            "fin AS (SELECT xc.idreper, max(xc.pana) AS pana FROM xc GROUP BY xc.idreper), "
            "f AS (SELECT b.idrepernir, b.citit, b.sold FROM b WHERE NOT b.oferta "
            "AND NOT EXISTS (SELECT 1 FROM r WHERE r.idreper = b.idreper) UNION ALL SELECT p.idrepernir, p.citit, "
            "LEAST(p.sold, GREATEST(0, p.sus - COALESCE(fin.pana, 0))) FROM p LEFT JOIN fin ON fin.idreper = p.idreper), "
            "u AS (UPDATE reperenir AS rn SET stoc_ramas_recep = f.sold FROM f WHERE rn.idrepernir = f.idrepernir "
            "AND f.sold IS DISTINCT FROM f.citit) "
            "SELECT r.idreper FROM r ORDER BY r.idreper")
              .arg(conditieProdus(QStringLiteral("m"), idReper)));
    parametri(q, idGestiune, idReper);
    q.setParam(QStringLiteral("pinceput"), inceput);
    q.setParam(QStringLiteral("pidmetodastoc"), int(MetodaFifo));
    q.open();
    QList<int> cuRetur;
    for (q.first(); !q.eof(); q.next())
        cuRetur.append(q.field(0).asInteger());
    return cuRetur;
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
    //    without charge charged on them in date order, as a save in date
    //    order would have charged them; then what changed is written. One
    //    statement does it for the products whose exits only take; goods
    //    given back go to a line chosen by the balances of the moment, so
    //    those products are replayed exit by exit.
    const QList<int> cuRetur = reiaIesirileFaraRetur(m_db, idGestiune, idReper, inceput);
    if (cuRetur.isEmpty())
        return;
    QHash<int, LiniiProdus> produse;
    QList<LinieIntrare> linii = incarcaLinii(m_db, idGestiune, idReper, &produse, &cuRetur);
    reiaIesirile(m_db, idGestiune, idReper, inceput, linii, produse, &cuRetur);
    scrieSolduri(m_db, linii);
}

void MotorStoc::recalculeazaStocRamasReceptii(int idGestiune, int idReper)
{
    QHash<int, LiniiProdus> produse;
    scrieSolduri(m_db, incarcaLinii(m_db, idGestiune, idReper, &produse));
}
