// The stock list at a date shared by the stock windows: the stock of the
// ticked warehouses in the temporary table stocuritemp (which the stock
// files read too), valued at one price per product and warehouse or batch
// by batch, and the query that lists it.
#include "stock/listaStocuri.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

namespace listaStocuri {

namespace {

QString tipar(const QString &text)
{
    return QStringLiteral("%") + text.trimmed() + QStringLiteral("%");
}

bool incarcaStocuriFifoLaData(const Cerere &c);

// Runs a fill of the list: a statement that reads millions of rows once, for
// which compiling the plan to machine code costs more than it saves. In a
// transaction of its own, so the setting ends with it.
void executaUmplere(platform::Query &q)
{
    platform::Database &db = principalFM()->facturareDB;
    if (db.inTransaction()) {
        q.exec();
        return;
    }
    platform::Transaction tr(db);
    platform::Query setare(db);
    setare.setSql(QStringLiteral("SET LOCAL jit = off"));
    setare.exec();
    q.exec();
    tr.commit();
}

} // namespace

QString conditieGestiuni(const QList<int> &gestiuni, const QString &prefix)
{
    QString text;
    for (int id : gestiuni)
        text += (text.trimmed().isEmpty() ? QStringLiteral(" ( ") : QStringLiteral(" OR ")) + prefix
                + QStringLiteral("idgestiune = ") + QString::number(id);
    return text.isEmpty() ? text : text + QStringLiteral(" ) ");
}

QString listaGestiuni(const QList<int> &gestiuni)
{
    QStringList ids;
    for (int id : gestiuni)
        ids << QString::number(id);
    return ids.isEmpty() ? QString() : QStringLiteral(" ( ") + ids.join(QStringLiteral(" , ")) + QStringLiteral(" ) ");
}

// The texts are variable-length and filled without trailing blanks: padded
// to a fixed width, every row took about four times the bytes to write,
// while sorting, grouping and the LIKE filters compare trimmed texts just as
// they compared the padded ones.
bool creeazaTabelaStocuriTemp()
{
    utilityFM()->stergeTabelaTemporara(QStringLiteral("stocuritemp"));
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral(
            "CREATE TEMPORARY TABLE stocuritemp (idreper INTEGER, denprodus VARCHAR(250), cod VARCHAR(50), "
            "um VARCHAR(10), idgestiune INTEGER, dengestiune VARCHAR(80), cantitate DECIMAL(15,8), pretfaratva "
            "DECIMAL (18,9), pretcutva DECIMAL (18,9), codvaluta VARCHAR(3), cotatva DECIMAL (5,2), idmetodastoc "
            "INTEGER, metodastoc VARCHAR(10), nrdoc VARCHAR(30), datadoc date, idrepernir INTEGER DEFAULT 0, lot "
            "VARCHAR(30) DEFAULT NULL, dataexpirare VARCHAR(16) DEFAULT NULL, dengrupaprodus VARCHAR(50) DEFAULT "
            "NULL, denlocgestiune VARCHAR(50) DEFAULT NULL, denfirma VARCHAR(250) DEFAULT NULL, pretftvafurniz "
            "DECIMAL (15,6), totalftvafurniz DECIMAL (15,5))"));
        q.exec();
    } catch (const platform::DbError &) {
        utilityFM()->stergeTabelaTemporara(QStringLiteral("stocuritemp"));
        return false;
    }
    return true;
}

bool incarcaStocuriLaData(const Cerere &c)
{
    if (c.evaluare == Evaluare::Fifo)
        return incarcaStocuriFifoLaData(c);
    const int d = principalFM()->optiune3;
    const QString dz = QString::number(d);
    QString preturi;
    QString legaturi;
    if (c.evaluare == Evaluare::Nomenclator) {
        preturi = QStringLiteral("CASE when gn.faratva =1 then gn.pret else round(gn.pret/(1+(ctva.cotatva/100)),%1) "
                                 "end AS pretfaratva, CASE WHEN gn.faratva =0 THEN gn.pret ELSE "
                                 "round(gn.pret*(1+(ctva.cotatva/100)),%1) END AS pretcutva, rtrim(gn.codvaluta), "
                                 "ctva.cotatva")
                      .arg(dz);
        legaturi = QStringLiteral(" LEFT JOIN cotatva AS ctva ON n.idcotatva = ctva.idcotatva "
                                  " LEFT JOIN gest_nom AS gn ON s.idreper = gn.idreper  AND s.idgestiune = gn.idgestiune ");
    } else {
        // The newest receipt line of the product in the warehouse dated on
        // or before the date gives every price column, so the prices with
        // and without VAT, the currency and the rate belong together.
        const bool intrare = c.evaluare == Evaluare::Intrare;
        const QString pret = intrare ? QStringLiteral("rn.pretftvarecep") : QStringLiteral("rn.pretftvafurniz");
        const QString cota = intrare ? QStringLiteral("rn.cotatvarecep") : QStringLiteral("rn.cotatvafurniz");
        preturi = QStringLiteral("u.pret AS pretfaratva, round(u.pret*(1+(u.cota/100)),%1) AS pretcutva, "
                                 "rtrim(u.codvaluta), u.cota AS cotatva")
                      .arg(dz);
        // One pass over the receipt lines of the listed warehouses (a look-up
        // per product and warehouse costs three times as much on large ledgers).
        legaturi = QStringLiteral(" LEFT JOIN (SELECT DISTINCT ON (rn.idreper, rn.idgestiune) rn.idreper, rn.idgestiune, "
                                  "%1 AS pret, %2 AS cota, rn.codvaluta FROM reperenir AS rn "
                                  "INNER JOIN doc AS d1 ON rn.iddoc = d1.iddoc WHERE %3 AND d1.datadoc <= :pdata "
                                  "ORDER BY rn.idreper, rn.idgestiune, d1.iddoc DESC, rn.idrepernir DESC) AS u "
                                  "ON u.idreper = s.idreper AND u.idgestiune = s.idgestiune ")
                       .arg(pret, cota, c.gestiuni.isEmpty() ? QStringLiteral("false")
                                                             : conditieGestiuni(c.gestiuni, QStringLiteral("rn.")));
    }
    // The quantities first (one pass over the ledger), then one price look-up
    // per product and warehouse.
    // With no warehouse to list there is nothing to count.
    const QString gestiuni = conditieGestiuni(c.gestiuni, QStringLiteral("m."));
    const QString cantitati = QStringLiteral("SELECT m.idreper, m.idgestiune, sum(m.cantitate) AS cantitate FROM miscare m WHERE ")
                + (gestiuni.isEmpty() ? QStringLiteral(" false ") : gestiuni)
                + QStringLiteral(" AND m.datadoc <= :pdata GROUP BY m.idreper, m.idgestiune");
    QString sql = QStringLiteral("insert into stocuritemp(  cantitate, idreper, idgestiune, denprodus, cod, um, "
                                 "dengestiune, pretfaratva, pretcutva, codvaluta, cotatva, idrepernir, lot, "
                                 "dataexpirare, dengrupaprodus, denlocgestiune, denfirma, pretftvafurniz, "
                                 "totalftvafurniz ) SELECT s.cantitate, s.idreper, s.idgestiune, "
                                 "rtrim(dr.denreper_ro), rtrim(n.cod), rtrim(n.um), rtrim(g.den) AS dengestiune, ")
                  + preturi
                  + QStringLiteral(", 0 AS idrepernir, NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM (") + cantitati
                  + QStringLiteral(") AS s LEFT JOIN nomenclator AS n ON s.idreper=n.idreper LEFT JOIN denreper AS dr "
                                   "ON dr.iddenreper=n.iddenreper LEFT JOIN gestiune AS g ON g.idgestiune = s.idgestiune ")
                  + legaturi + QStringLiteral(" WHERE true ");
    const QString cod = c.cod.trimmed();
    const QString den = c.denumire.trimmed();
    if (!cod.isEmpty())
        sql += QStringLiteral(" AND upper(n.cod) LIKE upper(:pcod)");
    if (!den.isEmpty())
        sql += QStringLiteral(" AND upper(dr.denreper_ro) LIKE replace(upper(:pdenreper), ' ', '%') ");
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(sql);
        q.setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(c.data));
        if (!cod.isEmpty())
            q.setParam(QStringLiteral("pcod"), tipar(cod));
        if (!den.isEmpty())
            q.setParam(QStringLiteral("pdenreper"), tipar(den));
        executaUmplere(q);
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la incarcarea datelor din NIR!\r\n") + e.message(),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        return false;
    }
    return true;
}

namespace {

bool incarcaStocuriFifoLaData(const Cerere &c)
{
    // One row per receipt line (batch) entered by the date: what it received,
    // with its reversals and the charges of the exits dated by the date.
    // Summed rather than read from the last charge's running balance, which
    // is only right while the charges were made in date order.
    // The batch carries the columns of its line and note, so each is read
    // once (joining them again for the names doubled the work).
    const QString gestiuni = listaGestiuni(c.gestiuni);
    const QString inGestiuni = gestiuni.isEmpty() ? QString() : QStringLiteral(" AND me.idgestiune IN ") + gestiuni;
    const QString sql = QStringLiteral(
        "WITH a AS (SELECT ms.idmiscare_intrare, sum(ms.cantitate_iesire) AS luat, "
        "(array_agg(ms.idmetodastoc ORDER BY mx.datadoc DESC, mx.idmiscare DESC))[1] AS metoda "
        "FROM miscarestoc AS ms INNER JOIN miscare AS mx ON mx.idmiscare = ms.idmiscare_iesire%3 "
        "WHERE mx.idtipmiscare = 2 AND mx.datadoc <= :pdata GROUP BY ms.idmiscare_intrare), "
        "st AS (SELECT r2.idrepernirstorno, sum(r2.cantrecep) AS cant FROM reperenir AS r2 "
        "INNER JOIN doc AS d2 ON d2.iddoc = r2.iddoc WHERE r2.idrepernirstorno > 0 AND d2.datadoc <= :pdata "
        "AND d2.stare <> 'A' GROUP BY r2.idrepernirstorno), "
        "b AS (SELECT me.idgestiune, rn.idrepernir, rn.idreper, rn.idgestiune AS gestiunelinie, rn.um, "
        "rn.pretftvarecep, rn.pretctvarecep, rn.faratva, rn.cotatvarecep, rn.codvaluta AS codvalutalinie, rn.lot, "
        "rn.dataexpirare, rn.idgrupaprodus, rn.idlocgestiune, rn.pretftvafurniz, rn.totalftvafurniz, d.codvaluta, "
        "d.nrdoc, d.datadoc, d.idfirma, rn.cantrecep + COALESCE(st.cant, 0) "
        "+ COALESCE(a.luat, 0) AS cantitate, a.metoda FROM miscare AS me "
        "INNER JOIN reperenir AS rn ON rn.idrepernir = me.idrepernir INNER JOIN doc AS d ON d.iddoc = rn.iddoc "
        "LEFT JOIN a ON a.idmiscare_intrare = me.idmiscare LEFT JOIN st ON st.idrepernirstorno = rn.idrepernir "
        "WHERE me.idtipmiscare = 1 AND (me.inventar IS NULL OR me.inventar <> 1) AND me.datadoc <= :pdata "
        "AND d.stare <> 'A' AND d.tipdoc NOT IN ('FP') AND COALESCE(rn.idrepernirstorno, 0) <= 0 "
        "AND rn.idreper IS NOT NULL%1) "
        "INSERT INTO stocuritemp (cantitate, idreper, idgestiune, denprodus, cod, um, dengestiune, pretfaratva, "
        "pretcutva, codvaluta, cotatva, idmetodastoc, metodastoc, nrdoc, datadoc, idrepernir, lot, dataexpirare, "
        "dengrupaprodus, denlocgestiune, denfirma, pretftvafurniz, totalftvafurniz) "
        "SELECT b.cantitate, b.idreper, b.idgestiune, rtrim(COALESCE(dr.denreper_ro, '')), "
        "rtrim(COALESCE(nom.cod, '')), rtrim(COALESCE(b.um, nom.um, '')), rtrim(COALESCE(g.den, '')), "
        "COALESCE(b.pretftvarecep, 0), "
        "COALESCE(case when b.faratva = 1 then b.pretftvarecep*round((1+b.cotatvarecep/100),2) else "
        "b.pretctvarecep end, 0), rtrim(COALESCE(b.codvaluta, b.codvalutalinie, '')), COALESCE(b.cotatvarecep, 0), "
        "COALESCE(b.metoda, mr.idmetodastoc, mg.idmetodastoc, 0), rtrim(COALESCE(mt.metodastoc, '')), "
        "rtrim(COALESCE(b.nrdoc, '')), b.datadoc, b.idrepernir, "
        "rtrim(COALESCE(b.lot, '')), COALESCE(to_char(b.dataexpirare, 'DD.MM.YYYY'), ''), "
        "rtrim(COALESCE(gp.dengrupaprodus, '')), rtrim(COALESCE(lg.denlocgestiune, '')), "
        "rtrim(COALESCE(f.denfirma, '')), "
        "COALESCE(b.pretftvafurniz, 0), COALESCE(b.totalftvafurniz, 0) "
        "FROM b LEFT JOIN nomenclator AS nom ON nom.idreper = b.idreper "
        "LEFT JOIN denreper AS dr ON dr.iddenreper = nom.iddenreper "
        "LEFT JOIN gestiune AS g ON g.idgestiune = b.gestiunelinie LEFT JOIN firma AS f ON f.idfirma = b.idfirma "
        "LEFT JOIN grupaprodus AS gp ON gp.idgrupaprodus = b.idgrupaprodus "
        "LEFT JOIN locgestiune AS lg ON lg.idlocgestiune = b.idlocgestiune "
        "LEFT JOIN LATERAL (SELECT idmetodastoc FROM metodastocreper WHERE idreper = b.idreper "
        "AND idgestiune = b.idgestiune AND idmetodastoc > 0 LIMIT 1) AS mr ON true "
        "LEFT JOIN LATERAL (SELECT idmetodastoc FROM metodastocgestiune WHERE idgestiune = b.idgestiune "
        "AND idmetodastoc > 0 LIMIT 1) AS mg ON true "
        "LEFT JOIN metodastoc AS mt ON mt.idmetodastoc = COALESCE(b.metoda, mr.idmetodastoc, mg.idmetodastoc)%2")
                            .arg(inGestiuni,
                                 c.stocZero ? QString() : QStringLiteral(" WHERE b.cantitate <> 0"),
                                 // only the charges of the listed warehouses' entries
                                 gestiuni.isEmpty() ? QString()
                                                    : QStringLiteral(" INNER JOIN miscare AS mi ON mi.idmiscare = "
                                                                     "ms.idmiscare_intrare AND mi.idgestiune IN ")
                                         + gestiuni);
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(c.data));
    executaUmplere(q);
    return true;
}

} // namespace

void pregatesteInterogareLista(const Cerere &c, platform::Query &q)
{
    const bool cumulat = c.cumulat;
    const QString catalog = !c.coloaneNomenclator ? QStringLiteral(", nom.codbare ") : QStringLiteral(
        ", nom.codbare, CASE WHEN gn.faratva = 1 THEN gn.pret ELSE ROUND(gn.pret / (1 + (SELECT cotatva FROM cotatva "
        "WHERE idcotatva = nom.idcotatva)/100), 3) END AS pretnomenclatorftva, CASE WHEN gn.faratva = 0 THEN gn.pret "
        "ELSE ROUND(gn.pret * (1 + (SELECT cotatva FROM cotatva WHERE idcotatva = nom.idcotatva)/100), 2) END AS "
        "pretnomenclatorcutva, (SELECT cotatva FROM cotatva WHERE idcotatva = nom.idcotatva) AS cotatvanomenclator ");
    QString sql;
    if (!cumulat)
        sql = QStringLiteral(
                  "SELECT stmp.idreper, stmp.denprodus, stmp.cod, stmp.um, stmp.idgestiune, stmp.dengestiune, "
                  "stmp.cantitate AS stoc, stmp.pretfaratva, stmp.pretcutva, stmp.codvaluta, "
                  "round(cantitate*pretfaratva,2) AS total, stmp.cotatva, stmp.idmetodastoc, stmp.metodastoc, "
                  "stmp.nrdoc, stmp.datadoc, stmp.idrepernir, stmp.lot, stmp.dataexpirare, stmp.denlocgestiune, "
                  "stmp.denfirma, stmp.pretftvafurniz, round(pretftvafurniz*cantitate,2) AS totalftvafurniz, "
                  "(SELECT dengrupaprodus FROM grupaprodus WHERE idgrupaprodus = gn.idgrupaprodus) AS dengrupaprodus, "
                  "stmp.cantitate * nom.valacciza AS acciza")
              + catalog;
    else
        sql = QStringLiteral("SELECT stmp.idreper, stmp.denprodus, stmp.cod, stmp.um, -1 AS idgestiune, 'TOATE' AS "
                             "dengestiune, sum(cantitate) AS stoc, 0 AS pretfaratva, 0 AS pretcutva, stmp.codvaluta, "
                             "round(sum(cantitate*pretfaratva),2) AS total, null AS cotatva, stmp.idmetodastoc, "
                             "stmp.metodastoc, '-' AS nrdoc, NULL AS datadoc, 0 AS idrepernir, '' AS lot, NULL AS "
                             "dataexpirare, NULL AS denlocgestiune, NULL AS denfirma, 0 AS pretftvafurniz, "
                             "round(sum(pretftvafurniz*cantitate),2) AS totalftvafurniz, NULL AS dengrupaprodus, "
                             "NULL AS acciza")
              + catalog;
    sql += QStringLiteral(" FROM stocuritemp AS stmp  LEFT JOIN nomenclator AS nom ON stmp.idreper = nom.idreper "
                          " LEFT JOIN gest_nom AS gn ON stmp.idreper = gn.idreper AND stmp.idgestiune = gn.idgestiune "
                          " WHERE (nom.farastoc IS NULL OR nom.farastoc <> 1) ");
    if (!cumulat && !c.stocZero)
        sql += QStringLiteral(" AND stmp.cantitate <> 0 ");
    const QString gestiuni = conditieGestiuni(c.gestiuni, QStringLiteral("stmp."));
    if (!gestiuni.isEmpty())
        sql += QStringLiteral(" AND ") + gestiuni;
    const QString cod = c.cod.trimmed();
    const QString den = c.denumire.trimmed();
    const QString furnizor = c.furnizor.trimmed();
    if (!cod.isEmpty())
        sql += cumulat && principalFM()->optiune151
                   ? QStringLiteral(" AND (upper(stmp.cod) LIKE upper(:pcod) OR upper(nom.codbare) LIKE upper(:pcod)) ")
                   : QStringLiteral(" AND upper(stmp.cod) LIKE upper(:pcod) ");
    if (!den.isEmpty())
        sql += QStringLiteral(" AND upper(stmp.denprodus) LIKE replace(upper(:pdenreper), ' ', '%') ");
    if (!furnizor.isEmpty())
        sql += QStringLiteral(" AND upper(stmp.denfirma) LIKE replace(upper(:pfurnizor), ' ', '%') ");
    if (cumulat) {
        sql += QStringLiteral(" group by 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, "
                              "26")
               + (c.coloaneNomenclator ? QStringLiteral(", 27, 28, 29 ") : QStringLiteral(" "));
        if (!c.stocZero)
            sql += QStringLiteral(" HAVING sum(cantitate) <> 0 ");
    }
    if (c.ordonare == Ordonare::Produs)
        sql += QStringLiteral(" order by 2,6, 3 ");
    else if (c.ordonare == Ordonare::Cod)
        sql += QStringLiteral(" order by 3, 6 ");
    else if (c.ordonare == Ordonare::Gestiune)
        sql += QStringLiteral(" order by 6, 2, 3 ");
    else
        sql += QStringLiteral(" order by 2, 3 ");

    q.setSql(sql);
    if (!cod.isEmpty())
        q.setParam(QStringLiteral("pcod"), tipar(cod));
    if (!den.isEmpty())
        q.setParam(QStringLiteral("pdenreper"), tipar(den));
    if (!furnizor.isEmpty())
        q.setParam(QStringLiteral("pfurnizor"), tipar(furnizor));
}

} // namespace listaStocuri
