/*
 * Answers stock questions at a date and batch questions from SQL, on the one connection it is
 * given. Quantities by date come from summing movements up to the date, with the date itself
 * counted when inchidere is set. Batch listings and batch balances are read from the document
 * lines instead. Methods either return their answer or leave it in a temporary table on that
 * connection, so a caller must read the table there before the next calculation drops it. Values
 * travel as bound parameters, while table names and warehouse lists, which cannot be bound that
 * way, are checked against a pattern before they are pasted into the text.
 */
#include "stock/stocLaData.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "stock/cantitateStoc.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Gives the date as ISO text, for example 2024-03-09, which the database reads the same way under
// any day and month order.
QString dataSqlStocLaData(const QDate &data)
{
    // An invalid QDate would turn into empty text and fail later inside the database, so it is
    // stopped here with a message that names the cause.
    if (!data.isValid())
        throw platform::DbError(QStringLiteral("data nu este valida"));
    return data.toString(QStringLiteral("yyyy-MM-dd"));
}

// Turns an id received as text into a number for binding. Blanks around it are accepted; empty
// text, letters, decimals or a value beyond the range of int throw DbError quoting the text as it
// came.
int intregStocLaData(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw platform::DbError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return n;
}

// Pieces pasted into the stock-list SQL: a list of warehouse ids in brackets
// and a table name, never anything else.
void verificaListaGestiuni(const QString &lista)
{
    // Accepts "(1,2,5)" or " ( 7 ) " and refuses "()", "1,2" and "(1,)". Blank text passes because
    // it means no restriction on warehouses, and callers test for it separately. The expression is
    // static, so it is compiled once.
    static const QRegularExpression re(QStringLiteral("^\\s*\\(\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*\\)\\s*$"));
    if (!lista.trimmed().isEmpty() && !re.match(lista).hasMatch())
        throw platform::DbError(QStringLiteral("lista de gestiuni nu este valida: ") + lista);
}

// Accepts one plain identifier: no schema prefix, quotes or second word. Blank passes and means
// that the rows are returned rather than stored.
void verificaNumeTabela(const QString &tabela)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*$"));
    if (!tabela.trimmed().isEmpty() && !re.match(tabela).hasMatch())
        throw platform::DbError(QStringLiteral("numele tabelei nu este valid: ") + tabela);
}

// Runs a statement that has no parameters and gives no rows to read, such as the drops and the
// table creation below.
void executaStocLaData(platform::Database &db, const QString &sql)
{
    platform::Query q(db);
    q.setSql(sql);
    q.exec();
}

// The stock-list text; doarUnProdus adds the condition on :pidreper, for the
// callers that read one product's rows only.
//
// The quantities come from one grouped pass over the movements joined to the
// catalogue, not from a sub-select per product and warehouse: the rows are
// the same (the stock of a pair without movements stays empty), at the cost
// of one scan instead of one index walk per pair. Per warehouse, a product has
// one row per gest_nom row (its primary key keeps them distinct); cumulated,
// one row per product.
QString selectStocLaData(const QString &tabela, bool inchidere, const QString &listaGestiuni, bool cumulat,
                         bool doarUnProdus)
{
    // Both checks must stay ahead of the concatenations, since the two texts enter the statement
    // as they are.
    verificaNumeTabela(tabela);
    verificaListaGestiuni(listaGestiuni);
    const bool cuLista = !listaGestiuni.trimmed().isEmpty();
    // The column order and names are the same in both forms of the list. The cumulated form fills
    // idgestiune and den with the constants 0 and 'CUMULAT', so a reader needs no separate
    // handling.
    QString sql = QStringLiteral("SELECT nom.idreper, nom.cod, nom.codbare, dr.denreper_ro AS denprodus, nom.um, "
                                 "s.stoc ");
    sql += cumulat ? QStringLiteral(" , 0 AS idgestiune, 'CUMULAT' AS den ")
                   : QStringLiteral(" , gn.idgestiune AS idgestiune, g.den ");
    // INTO has to stand between the column list and FROM, hence its place here.
    if (!tabela.trimmed().isEmpty())
        sql += QStringLiteral(" INTO TEMPORARY ") + tabela.trimmed();
    sql += QStringLiteral(" FROM nomenclator AS nom ");
    // The cumulated form leaves out the warehouse joins; with them a product would repeat once per
    // gest_nom row, each time with the full total.
    if (!cumulat) {
        sql += QStringLiteral(" LEFT JOIN gest_nom AS gn ON nom.idreper = gn.idreper "
                              "LEFT JOIN gestiune AS g ON gn.idgestiune = g.idgestiune ");
    }
    sql += QStringLiteral(" LEFT JOIN denreper AS dr ON nom.iddenreper = dr.iddenreper ");
    sql += cumulat ? QStringLiteral(" LEFT JOIN (SELECT m.idreper, sum(m.cantitate) AS stoc ")
                   : QStringLiteral(" LEFT JOIN (SELECT m.idreper, m.idgestiune, sum(m.cantitate) AS stoc ");
    // The date and warehouse conditions sit inside the grouped query. In the outer WHERE they
    // would remove the products without movements, which must stay with an empty stoc. With +10 on
    // 3 May, -4 on 5 May and the date 5 May, closing gives 6 and the start of the day gives 10.
    sql += QStringLiteral(" FROM miscare AS m WHERE m.datadoc ")
           + (inchidere ? QStringLiteral(" <= ") : QStringLiteral(" < ")) + QStringLiteral(" :pdata ");
    if (cuLista)
        sql += QStringLiteral(" AND m.idgestiune IN ") + listaGestiuni;
    // This condition narrows the movements that are summed; its pair on nom.idreper further down
    // narrows the rows. Without the second, the other products would still come out, with empty
    // stock.
    if (doarUnProdus)
        sql += QStringLiteral(" AND m.idreper = :pidreper ");
    // The join keys must match the grouping. Per warehouse the sum is attached through gn, so
    // movements in a warehouse where the product has no gest_nom row find no row to land on.
    sql += cumulat ? QStringLiteral(" GROUP BY m.idreper) AS s ON s.idreper = nom.idreper ")
                   : QStringLiteral(" GROUP BY m.idreper, m.idgestiune) AS s ON s.idreper = nom.idreper "
                                    "AND s.idgestiune = gn.idgestiune ");
    // A product takes part while farastoc is NULL; any stored value, 0 included, leaves it out.
    sql += QStringLiteral(" WHERE nom.farastoc IS NULL ");
    // With a list, a product is kept when it has a gest_nom row in at least one of the listed
    // warehouses, whether or not it moved there.
    if (cuLista)
        sql += QStringLiteral(" AND nom.idreper IN (SELECT idreper FROM gest_nom WHERE idgestiune IN ")
               + listaGestiuni + QStringLiteral(") ");
    if (doarUnProdus)
        sql += QStringLiteral(" AND nom.idreper = :pidreper ");
    sql += cumulat ? QStringLiteral(" ORDER BY nom.idreper ") : QStringLiteral(" ORDER BY gn.idgestiune, nom.idreper ");
    return sql;
}

} // namespace

// The database is kept by reference and must outlive this object; the number of decimals is
// copied.
StocLaData::StocLaData(platform::Database &db, int zecimalePret)
    : m_db(db)
    , m_zecimalePret(zecimalePret)
{
}

// Option 3 is read at the moment of the call, so an object kept for longer does not follow a later
// change of the option.
StocLaData StocLaData::principal()
{
    TprincipalFM *p = principalFM();
    return StocLaData(p->facturareDB, p->optiune3);
}

namespace {

// The movements of a product summed per unit, at the start of the day or at
// its close; into the scratch table or returned.
void pregatesteStocCantitativ(platform::Query &q, int idReper, int idGestiune, const QDate &data, bool inchidere,
                              bool inTabela)
{
    // Grouping by um gives one row per unit found on the movements, so 10 of one unit and 2 of
    // another stay apart. A product without movements in the period gives no row at all, not a
    // zero.
    QString sql = QStringLiteral("SELECT sum(cantitate) AS stoc, um ")
                  + (inTabela ? QStringLiteral("INTO TEMPORARY stocCantitativLaDataTMP ") : QString())
                  + QStringLiteral("FROM miscare WHERE idreper = :pidreper AND datadoc ")
                  + (inchidere ? QStringLiteral("<= :pdata") : QStringLiteral("< :pdata"));
    // An id of 0 or below means all warehouses, and the condition is then left out of the text
    // together with its parameter.
    if (idGestiune > 0) {
        sql += QStringLiteral(" AND idgestiune = :pidgestiune ");
        // The parameter is set before the text, so this relies on the query keeping its parameters
        // when setSql is called.
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    }
    sql += QStringLiteral(" GROUP BY um ORDER BY um");
    q.setSql(sql);
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.setParam(QStringLiteral("pdata"), dataSqlStocLaData(data));
}

} // namespace

// Leaves the result of the shared query in stocCantitativLaDataTMP.
void StocLaData::calculeazaStocCantitativLaData(int idReper, int idGestiune, const QDate &data, bool inchidere)
{
    // SELECT INTO fails when its target exists, so the table of the previous calculation goes
    // first. An invalid date is noticed after this drop, and then no table is left behind.
    executaStocLaData(m_db, QStringLiteral("DROP TABLE IF EXISTS stocCantitativLaDataTMP"));
    platform::Query q(m_db);
    pregatesteStocCantitativ(q, idReper, idGestiune, data, inchidere, true);
    q.exec();
}

// Runs the same query without the INTO part, so its figures agree with the table variant and the
// scratch table of an earlier calculation is left alone.
QList<StocLaData::StocPeUm> StocLaData::citesteStocCantitativLaData(int idReper, int idGestiune, const QDate &data,
                                                                     bool inchidere)
{
    platform::Query q(m_db);
    pregatesteStocCantitativ(q, idReper, idGestiune, data, inchidere, false);
    q.open();
    QList<StocPeUm> randuri;
    for (q.first(); !q.eof(); q.next()) {
        // The sum is taken as exact text, so it is not rounded through a double on its way into
        // CantitateStoc.
        randuri.append({CantitateStoc::dinText(q.field(QStringLiteral("stoc")).asExactText()),
                        q.field(QStringLiteral("um")).asString()});
    }
    return randuri;
}

// Finds the last exit charged to a receipt line and takes the balance stored with that charge,
// instead of summing movements. The result replaces the per-unit table under the same name but
// with other columns, so a reader must know which variant ran last.
void StocLaData::calculeazaStocCantitativLotLaData(int idReper, int idGestiune, const QDate &data, bool inchidere,
                                                   int idRepernir)
{
    executaStocLaData(m_db, QStringLiteral("DROP TABLE IF EXISTS stocCantitativLaDataTMP"));
    // The "exit" of a receipt-reversal row is the reversal's entry movement,
    // which names its own receipt line: hence idrepernir of the exit.
    platform::Query q(m_db);
    // Mind the aliases: me is the entry movement of the receipt line and mi is the exit charged to
    // it. Product, warehouse and date are tested on the exit. With exits on 2 May leaving 7 and on
    // 4 May leaving 3, the date 4 May gives 3 at closing and 7 at the start of the day. The
    // movement ids in the ORDER BY settle exits of the same day, so LIMIT 1 picks the same row
    // each time.
    q.setSql(QStringLiteral(
                 "SELECT ms.idmiscare_intrare, ms.idmiscare_iesire, ms.stoc_ramas AS stoc, mi.um, "
                 "ms.cantitate_iesire AS cantitate, mi.datadoc, mi.idrepernir "
                 "INTO TEMPORARY stocCantitativLaDataTMP "
                 "FROM miscarestoc AS ms INNER JOIN miscare AS me ON ms.idmiscare_intrare = me.idmiscare "
                 "INNER JOIN miscare AS mi ON ms.idmiscare_iesire = mi.idmiscare "
                 "WHERE me.idrepernir = :pidrepernir AND me.idtipmiscare = 1 "
                 "AND (me.inventar IS NULL OR me.inventar <> 1) "
                 "AND mi.idreper = :pidreper AND mi.idgestiune = :pidgestiune AND mi.datadoc ")
             + (inchidere ? QStringLiteral("<= :pdata") : QStringLiteral("< :pdata"))
             + QStringLiteral(" ORDER BY mi.datadoc DESC, ms.idmiscare_intrare DESC, ms.idmiscare_iesire DESC "
                              "LIMIT 1"));
    q.setParam(QStringLiteral("pidrepernir"), idRepernir);
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.setParam(QStringLiteral("pdata"), dataSqlStocLaData(data));
    q.exec();
}

QString StocLaData::construiesteSelectStocLaData(const QString &tabela, bool inchidere, const QString &listaGestiuni,
                                                 bool cumulat)
{
    return selectStocLaData(tabela, inchidere, listaGestiuni, cumulat, false);
}

// Works in two steps: the cumulated stock list for the one product goes into its own table, then
// that table is summed by unit into the one callers read.
void StocLaData::calculeazaStocCantitativGestiuniLaData(int idReper, int idGestiune, const QDate &data,
                                                        bool inchidere, const QString &listaGestiuni)
{
    // A single warehouse takes precedence over the list: id 7 becomes " (7) " and listaGestiuni is
    // ignored. With no id and a blank list, the sum covers all warehouses.
    const QString lista = idGestiune > 0 ? QStringLiteral(" (") + QString::number(idGestiune) + QStringLiteral(") ")
                                         : listaGestiuni;
    // The text is built before the drops, so a malformed list throws while the tables of the
    // previous calculation are still there.
    const QString sql = selectStocLaData(QStringLiteral("tabelaStocCantitativLaDataTMP"), inchidere, lista, true,
                                         true);
    executaStocLaData(m_db, QStringLiteral("DROP TABLE IF EXISTS stocCantitativLaDataTMP"));
    executaStocLaData(m_db, QStringLiteral("DROP TABLE IF EXISTS tabelaStocCantitativLaDataTMP"));
    platform::Query q(m_db);
    q.setSql(sql);
    q.setParam(QStringLiteral("pdata"), dataSqlStocLaData(data));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.exec();
    // The unit here is the catalogue's, carried over from the stock list. A stocked product
    // without movements gives a row with an empty stoc, whereas the per-unit variant gives no row.
    // The product id bound above serves this statement too.
    q.setSql(QStringLiteral("SELECT sum(stoc) AS stoc, um INTO TEMPORARY stocCantitativLaDataTMP "
                            "FROM tabelaStocCantitativLaDataTMP WHERE idreper = :pidreper GROUP BY um ORDER BY um"));
    q.exec();
}

// Copies receipt lines with remaining stock into a freshly created table, completed with
// catalogue, warehouse, valuation method, location and group. The column cantitate starts equal to
// the remaining stock and pret equal to the receipt price without VAT. The catalogue price is
// given both ways at the line's VAT rate: 119 stored with VAT at 19% gives 100 and 119.
void StocLaData::incarcaLoturiStocGestiune(int idGestiune, const QString &filtru, bool dupaDenumire, bool incepeCu)
{
    executaStocLaData(m_db, QStringLiteral("DROP TABLE IF EXISTS stocuriTEMP"));
    try {
        // The table is declared in full instead of being made by SELECT INTO, which fixes the
        // column types whatever the query yields. The column fractie refuses NULL, hence the
        // COALESCE to 1 in the insert. A new column must be added here, in the insert list and in
        // the select, at the same position in the last two.
        executaStocLaData(m_db, QStringLiteral(
                          "CREATE TEMPORARY TABLE stocuriTEMP (idreper integer, denreper_ro char(250), cod char(50), "
                          "codbare char(50), um char(10), idgestiune integer, den char(80), "
                          "stoc_ramas decimal(15,5), stocminim integer, stocmaxim integer, cantitate decimal(15,5), "
                          "pret decimal(15,5), pretfaratva decimal(15,9), pretcutva decimal(15,9), "
                          "pretfaratvanomenclator decimal(15,9), pretcutvanomenclator decimal(15,9), "
                          "codvaluta char(3), idcotatva integer, cotatva decimal(5,2), faratva integer, "
                          "idmetodastoc integer, metodastoc char(10), iddoc integer, nrdoc char(30), "
                          "idrepernir integer, datadoc date, idacciza integer, descracciza char(50), "
                          "valacciza decimal(10,3), pretftvafurniz decimal(15,6), cotatvafurniz decimal(5,2), "
                          "denlocgestiune char(30), idlocgestiune integer, dengrupaprodus char(50), "
                          "idgrupaprodus integer, lot char(50), dataexpirare date, cantaribil integer DEFAULT NULL, "
                          "obsnomenclator text DEFAULT NULL, fractie integer NOT NULL DEFAULT 1, "
                          "farastoc integer DEFAULT NULL)"));
    } catch (const platform::DbError &) {
        try {
            executaStocLaData(m_db, QStringLiteral("drop table if exists stocuriTEMP"));
        } catch (const platform::DbError &) {
        }
        // When the table cannot be created, the load ends without raising an error and nothing is
        // inserted.
        return;
    }
    executaStocLaData(m_db, QStringLiteral("DROP TABLE IF EXISTS miscareTMP"));

    // Location and product group: the line's own when set, else the
    // product's in the warehouse; the method: the product's in the warehouse
    // when set, else the warehouse's.
    QString sql = QStringLiteral(
        "INSERT INTO stocuriTEMP (idreper, denreper_ro, cod, codbare, um, idgestiune, den, stoc_ramas, stocminim, "
        "stocmaxim, cantitate, pret, pretfaratva, pretcutva, pretfaratvanomenclator, pretcutvanomenclator, codvaluta, "
        "idcotatva, cotatva, faratva, idmetodastoc, metodastoc, iddoc, nrdoc, idrepernir, datadoc, idacciza, "
        "descracciza, valacciza, pretftvafurniz, cotatvafurniz, denlocgestiune, idlocgestiune, dengrupaprodus, "
        "idgrupaprodus, lot, dataexpirare, cantaribil, obsnomenclator, fractie, farastoc) "
        "SELECT x.idreper, x.denreper_ro, x.cod, x.codbare, x.um, x.idgestiune, x.den, x.stoc_ramas, x.stocminim, "
        "x.stocmaxim, x.stoc_ramas, x.pretftvarecep, x.pretftvarecep, x.pretctvarecep, "
        "round(CASE WHEN x.gnfaratva = 1 THEN x.gnpret ELSE x.gnpret / (1 + x.cotatvarecep / 100) END, "
        ":pzecimale), "
        "round(CASE WHEN x.gnfaratva = 0 THEN x.gnpret ELSE x.gnpret * (1 + x.cotatvarecep / 100) END, "
        ":pzecimale), "
        "x.codvaluta, (SELECT min(ct.idcotatva) FROM cotatva AS ct WHERE ct.cotatva = x.cotatvarecep), "
        "x.cotatvarecep, x.faratva, x.idmetodastoc, (SELECT mst.metodastoc FROM metodastoc AS mst "
        "WHERE mst.idmetodastoc = x.idmetodastoc), x.iddoc, x.nrdoc, x.idrepernir, x.datadoc, x.idacciza, "
        "a.descracciza, x.valacciza, x.pretftvafurniz, x.cotatvafurniz, lg.denlocgestiune, x.idlocgestiune, "
        "gp.dengrupaprodus, x.idgrupaprodus, x.lot, x.dataexpirare, x.cantaribil, x.obsnomenclator, "
        "COALESCE(x.fractie, 1), x.farastoc "
        "FROM (SELECT rn.idreper, dr.denreper_ro, nom.cod, nom.codbare, rn.um, rn.idgestiune, g.den, "
        "rn.stoc_ramas_recep AS stoc_ramas, gn.stocminim, gn.stocmaxim, rn.pretftvarecep, rn.pretctvarecep, "
        "gn.pret AS gnpret, gn.faratva AS gnfaratva, rn.cotatvarecep, d.codvaluta, rn.faratva, "
        "CASE WHEN (SELECT msr.idmetodastoc FROM metodastocreper AS msr WHERE msr.idreper = rn.idreper "
        "AND msr.idgestiune = rn.idgestiune LIMIT 1) > 0 "
        "THEN (SELECT msr.idmetodastoc FROM metodastocreper AS msr WHERE msr.idreper = rn.idreper "
        "AND msr.idgestiune = rn.idgestiune LIMIT 1) "
        "ELSE (SELECT msg.idmetodastoc FROM metodastocgestiune AS msg WHERE msg.idgestiune = rn.idgestiune LIMIT 1) "
        "END AS idmetodastoc, d.iddoc, d.nrdoc, rn.idrepernir, d.datadoc, nom.idacciza, nom.valacciza, "
        "rn.pretftvafurniz, rn.cotatvafurniz, "
        "CASE WHEN rn.idlocgestiune > 0 THEN rn.idlocgestiune ELSE gn.idlocgestiune END AS idlocgestiune, "
        "CASE WHEN rn.idgrupaprodus > 0 THEN rn.idgrupaprodus ELSE gn.idgrupaprodus END AS idgrupaprodus, "
        "rn.lot, rn.dataexpirare, nom.cantaribil, nom.obsnomenclator, nom.fractie, nom.farastoc "
        "FROM reperenir AS rn INNER JOIN doc AS d ON rn.iddoc = d.iddoc "
        "LEFT JOIN nomenclator AS nom ON rn.idreper = nom.idreper "
        "LEFT JOIN denreper AS dr ON nom.iddenreper = dr.iddenreper "
        "LEFT JOIN gestiune AS g ON rn.idgestiune = g.idgestiune "
        "LEFT JOIN gest_nom AS gn ON rn.idreper = gn.idreper AND rn.idgestiune = gn.idgestiune "
        "WHERE rn.idgestiune = :pidgestiune AND d.tipdoc IN ('BT', 'NIR') AND d.stare <> 'A' "
        "AND stoc_ramas_recep > 0 AND (nom.nuafisa IS NULL OR nom.nuafisa <> 1) ");
    // The filter belongs to the WHERE of the inner query, so it has to be appended before the
    // bracket of x is closed below. A blank filter adds neither condition nor parameter.
    const QString text = filtru.trimmed();
    if (!text.isEmpty()) {
        sql += dupaDenumire ? QStringLiteral(" AND upper(dr.denreper_ro) LIKE replace(upper(:pfiltru), ' ', '%')")
                            : QStringLiteral(" AND upper(nom.cod) LIKE replace(upper(:pfiltru), ' ', '%')");
    }
    // These lookups wait for the outer level because the location and group ids are chosen by CASE
    // inside x.
    sql += QStringLiteral(") AS x LEFT JOIN accize AS a ON x.idacciza = a.idacciza "
                          "LEFT JOIN locgestiune AS lg ON x.idlocgestiune = lg.idlocgestiune "
                          "LEFT JOIN grupaprodus AS gp ON x.idgrupaprodus = gp.idgrupaprodus");
    platform::Query q(m_db);
    q.setSql(sql);
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.setParam(QStringLiteral("pzecimale"), m_zecimalePret);
    if (!text.isEmpty()) {
        // The pattern is completed by the SQL, which raises it to capitals and turns blanks into
        // %. "ulei rafinat" with incepeCu becomes "ULEI%RAFINAT%", and without it also gets a
        // leading %. A % or _ typed by the user acts as a wildcard too.
        const QString tipar = incepeCu ? QString(text + QLatin1Char('%'))
                                       : QString(QLatin1Char('%') + text + QLatin1Char('%'));
        q.setParam(QStringLiteral("pfiltru"), tipar);
    }
    q.exec();
}

// Computes the balance from document lines, not from movements: received, minus delivery notes,
// minus fiscal receipts. With 20 received, 5 delivered and 3 sold on receipts, the answer is 12.
double StocLaData::calculeazaStocLot(const QString &lot, int idReper, int idGestiune, const QString &idRepernir)
{
    const bool cuLinie = !idRepernir.trimmed().isEmpty();
    // The line id is converted before any query runs, so text that is not a number throws at once.
    const int idLinie = cuLinie ? intregStocLaData(idRepernir) : 0;
    // The column and table names are pasted into the text, so they must stay literals from the
    // three calls below. A sum without GROUP BY gives exactly one row, which is why the field is
    // read without testing for an empty result.
    auto suma = [&](const QString &coloana, const QString &tabela) {
        platform::Query q(m_db);
        QString sql = QStringLiteral("SELECT sum(") + coloana + QStringLiteral(") AS cant FROM ") + tabela
                      + QStringLiteral(" WHERE upper(lot) = upper(:plot) AND idreper = :pidreper "
                                       "AND idgestiune = :pidgestiune "
                                       "AND iddoc IN (SELECT iddoc FROM doc WHERE stare <> 'A' )");
        if (cuLinie) {
            sql += QStringLiteral(" AND idrepernir = :pidrepernirLot ");
            q.setParam(QStringLiteral("pidrepernirLot"), idLinie);
        }
        q.setSql(sql);
        q.setParam(QStringLiteral("plot"), lot);
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
        q.open();
        return CantitateStoc::dinText(q.field(QStringLiteral("cant")).asExactText());
    };
    const CantitateStoc intrat = suma(QStringLiteral("cantrecep"), QStringLiteral("reperenir"));
    const CantitateStoc iesit = suma(QStringLiteral("cantitate"), QStringLiteral("repereaviz"));
    const CantitateStoc bonuri = suma(QStringLiteral("cantitate"), QStringLiteral("reperebonfiscal"));
    // The subtraction is done on CantitateStoc values and the conversion to double comes last.
    return (intrat - iesit - bonuri).valoare();
}

// A blank id means that nothing has been chosen yet and answers false without a query; text that
// is neither blank nor a number throws. A product without a gest_nom row in the warehouse also
// answers false.
bool StocLaData::verificaLotObligatoriu(const QString &idReper, const QString &idGestiune)
{
    if (idReper.trimmed().isEmpty() || idGestiune.trimmed().isEmpty())
        return false;
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT lotobligatoriu FROM gest_nom WHERE idreper = :pidreper "
                            "AND idgestiune = :pidgestiune"));
    q.setParam(QStringLiteral("pidreper"), intregStocLaData(idReper));
    q.setParam(QStringLiteral("pidgestiune"), intregStocLaData(idGestiune));
    q.open();
    return !q.isEmpty() && q.field(QStringLiteral("lotobligatoriu")).asInteger() == 1;
}

// No gest_nom row for the pair counts as a minimum of 0.
double StocLaData::citesteStocMinim(int idReper, int idGestiune)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT stocminim FROM gest_nom WHERE idreper = :pidreper AND idgestiune = :pidgestiune"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.open();
    return q.isEmpty() ? 0.0 : q.field(QStringLiteral("stocminim")).asFloat();
}
