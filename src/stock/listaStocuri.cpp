// The stock list at a date shared by the stock windows: the stock of the
// ticked warehouses in the temporary table stocuritemp (which the stock
// files read too), valued at one price per product and warehouse or batch
// by batch, and the query that lists it.
#include "stock/listaStocuri.h"

#include <QHash>
#include <QStringList>

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "stock/sqlCuParametri.h"

namespace listaStocuri {

namespace {

// Declared ahead because incarcaStocuriLaData passes the batch valuation to it, while its
// definition stands further down, in the same unnamed namespace.
bool incarcaStocuriFifoLaData(const Cerere &c);

// The columns of stocuritemp in their order, with their types and defaults.
struct Coloana
{
    // Also the key under which a fill gives its expression. A key that matches no column here
    // raises no error: it is ignored and the column it was meant for gets its default.
    const char *nume;
    // Placed as text both in the CREATE TABLE of the empty table and in the CAST of a fill, so the
    // two ways of making stocuritemp give the same types.
    const char *tip;
    const char *implicit; // DEFAULT of the column, nullptr for none
};

// The one description of stocuritemp, used to create it empty, to build the select list of a fill
// and to restore the defaults after a fill. A column added here reaches all three, holding its
// default until a fill supplies an expression. At least one entry must keep a default, since
// executaUmplere joins them into an ALTER TABLE that cannot be empty.
constexpr Coloana coloaneStocuri[] = {
    {"idreper", "INTEGER", nullptr},
    {"denprodus", "VARCHAR(250)", nullptr},
    {"cod", "VARCHAR(50)", nullptr},
    {"um", "VARCHAR(10)", nullptr},
    {"idgestiune", "INTEGER", nullptr},
    {"dengestiune", "VARCHAR(80)", nullptr},
    {"cantitate", "DECIMAL(15,8)", nullptr},
    {"pretfaratva", "DECIMAL(18,9)", nullptr},
    {"pretcutva", "DECIMAL(18,9)", nullptr},
    {"codvaluta", "VARCHAR(3)", nullptr},
    {"cotatva", "DECIMAL(5,2)", nullptr},
    {"idmetodastoc", "INTEGER", nullptr},
    {"metodastoc", "VARCHAR(10)", nullptr},
    {"nrdoc", "VARCHAR(30)", nullptr},
    {"datadoc", "DATE", nullptr},
    {"idrepernir", "INTEGER", "0"},
    {"lot", "VARCHAR(30)", "NULL"},
    {"dataexpirare", "VARCHAR(16)", "NULL"},
    {"dengrupaprodus", "VARCHAR(50)", "NULL"},
    {"denlocgestiune", "VARCHAR(50)", "NULL"},
    {"denfirma", "VARCHAR(250)", "NULL"},
    {"pretftvafurniz", "DECIMAL(15,6)", nullptr},
    {"totalftvafurniz", "DECIMAL(15,5)", nullptr},
};

// The select list of a fill: every column of stocuritemp in its order, cast
// to its type, from the fill's expression for it or else its default (NULL).
QString coloaneSelectie(const QHash<QString, QString> &expresii)
{
    QStringList lista;
    for (const Coloana &c : coloaneStocuri) {
        const QString nume = QString::fromLatin1(c.nume);
        // In a fill, a missing default and the text "NULL" come to the same thing. They differ
        // only in whether the table gets a DEFAULT clause.
        const QString expresie = expresii.value(
            nume, c.implicit ? QString::fromLatin1(c.implicit) : QStringLiteral("NULL"));
        // For example "CAST(s.cantitate AS DECIMAL(15,8)) AS cantitate", or "CAST(0 AS INTEGER) AS
        // idrepernir" when the fill gives nothing for it. The casts are needed because CREATE
        // TABLE AS takes its column types from the query, and a bare NULL or a sum would not get
        // the declared type. The three texts go in through one arg() call, so a percent sign
        // inside an expression is not taken for a place marker.
        lista << QStringLiteral("CAST(%1 AS %2) AS %3").arg(expresie, QString::fromLatin1(c.tip), nume);
    }
    return lista.join(QStringLiteral(", "));
}

// Creates stocuritemp from the fill's query (q holds the "CREATE TEMPORARY
// TABLE stocuritemp AS ..." statement): created from the query rather than
// filled by INSERT ... SELECT, so the server may read the ledger with
// parallel workers. The query reads millions of rows once, for which
// compiling the plan to machine code costs more than it saves. In a
// transaction of its own, so the setting ends with it and a failed fill
// leaves the empty table as it was.
void executaUmplere(platform::Query &q)
{
    platform::Database &db = principalFM()->facturareDB;
    // Runs the helper statements on a query of their own, so that q keeps its text and its
    // parameter values until it is executed.
    auto executa = [&db](const QString &sql) {
        platform::Query c(db);
        c.setSql(sql);
        c.exec();
    };
    // The three steps depend on their order: the old table must go before q can create one of the
    // same name, and the defaults can be set only once the new one exists.
    const auto umple = [&] {
        executa(QStringLiteral("DROP TABLE IF EXISTS stocuritemp"));
        q.exec();
        // CREATE TABLE AS carries over column types but no defaults. They are set again here so
        // that a row inserted later without, say, idrepernir gets 0 as it would in the table made
        // by creeazaTabelaStocuriTemp.
        QStringList implicite;
        for (const Coloana &c : coloaneStocuri)
            if (c.implicit)
                implicite << QStringLiteral("ALTER COLUMN %1 SET DEFAULT %2")
                                 .arg(QString::fromLatin1(c.nume), QString::fromLatin1(c.implicit));
        executa(QStringLiteral("ALTER TABLE stocuritemp ") + implicite.join(QStringLiteral(", ")));
    };
    // Inside a caller's transaction the fill joins it and leaves jit alone, because SET LOCAL
    // would last until the caller's transaction ends. Commit and rollback then remain with the
    // caller.
    if (db.inTransaction()) {
        umple();
        return;
    }
    // DROP and CREATE are transactional in PostgreSQL, so the old table is really replaced only at
    // the commit. An exception from any step leaves the function before that point.
    platform::Transaction tr(db);
    executa(QStringLiteral("SET LOCAL jit = off"));
    umple();
    tr.commit();
}

} // namespace

// Turns warehouses 3 and 7 with the prefix "m." into " ( m.idgestiune = 3 OR m.idgestiune = 7 ) ".
// The brackets keep the OR chain together when it is joined with AND to other conditions. An empty
// list gives an empty text, and the caller must decide what that means: incarcaStocuriLaData puts
// "false" in its place, pregatesteInterogareLista leaves the condition out.
QString conditieGestiuni(const QList<int> &gestiuni, const QString &prefix)
{
    QString text;
    for (int id : gestiuni)
        text += (text.trimmed().isEmpty() ? QStringLiteral(" ( ") : QStringLiteral(" OR ")) + prefix
                + QStringLiteral("idgestiune = ") + QString::number(id);
    return text.isEmpty() ? text : text + QStringLiteral(" ) ");
}

// Gives " ( 3 , 7 ) " for use after IN. For an empty list it returns an empty text, because "IN (
// )" is not valid SQL, so the caller has to leave out the word IN as well.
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
    // A temporary table lasts as long as the connection, so one left from an earlier use would
    // make the CREATE below fail.
    utilityFM()->stergeTabelaTemporara(QStringLiteral("stocuritemp"));
    try {
        QStringList coloane;
        // Produces entries such as "um VARCHAR(10)" and "idrepernir INTEGER DEFAULT 0".
        for (const Coloana &c : coloaneStocuri)
            coloane << QString::fromLatin1(c.nume) + QLatin1Char(' ') + QString::fromLatin1(c.tip)
                           + (c.implicit ? QStringLiteral(" DEFAULT ") + QString::fromLatin1(c.implicit) : QString());
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("CREATE TEMPORARY TABLE stocuritemp (") + coloane.join(QStringLiteral(", "))
                 + QLatin1Char(')'));
        q.exec();
    } catch (const platform::DbError &) {
        // Failure is reported only through the result. No message is shown here, so telling the
        // user is up to the caller.
        utilityFM()->stergeTabelaTemporara(QStringLiteral("stocuritemp"));
        return false;
    }
    return true;
}

// Replaces the contents of stocuritemp with the stock at c.data. The batch valuation has a query
// of its own; the others share one here and differ only in the price expressions and the joins
// that supply them. Rows with zero stock are kept at this stage, since pregatesteInterogareLista
// decides whether to show them. A database error in the shared query is shown to the user and
// gives false.
bool incarcaStocuriLaData(const Cerere &c)
{
    if (c.evaluare == Evaluare::Fifo)
        return incarcaStocuriFifoLaData(c);
    // Used as the number of decimals when a price is converted between its forms with and without
    // VAT.
    const int d = principalFM()->optiune3;
    const QString dz = QString::number(d);
    // Columns common to the single-price valuations. Those not named here or below, such as nrdoc,
    // lot and denfirma, belong to a batch and get their defaults.
    QHash<QString, QString> expresii{
        {QStringLiteral("idreper"), QStringLiteral("s.idreper")},
        {QStringLiteral("denprodus"), QStringLiteral("rtrim(dr.denreper_ro)")},
        {QStringLiteral("cod"), QStringLiteral("rtrim(n.cod)")},
        {QStringLiteral("um"), QStringLiteral("rtrim(n.um)")},
        {QStringLiteral("idgestiune"), QStringLiteral("s.idgestiune")},
        {QStringLiteral("dengestiune"), QStringLiteral("rtrim(g.den)")},
        {QStringLiteral("cantitate"), QStringLiteral("s.cantitate")},
    };
    QString legaturi;
    if (c.evaluare == Evaluare::Nomenclator) {
        // gest_nom holds one price per product and warehouse, and faratva = 1 marks it as a price
        // without VAT. The form that is stored is used unchanged and the other is calculated. With
        // 2 decimals and a rate of 19.00, a stored price of 119 with VAT gives round(119/1.19, 2)
        // = 100.00 without.
        expresii.insert(QStringLiteral("pretfaratva"),
                        QStringLiteral("CASE when gn.faratva =1 then gn.pret else round(gn.pret/(1+(ctva.cotatva/100)),%1) end")
                            .arg(dz));
        expresii.insert(QStringLiteral("pretcutva"),
                        QStringLiteral("CASE WHEN gn.faratva =0 THEN gn.pret ELSE round(gn.pret*(1+(ctva.cotatva/100)),%1) END")
                            .arg(dz));
        expresii.insert(QStringLiteral("codvaluta"), QStringLiteral("rtrim(gn.codvaluta)"));
        expresii.insert(QStringLiteral("cotatva"), QStringLiteral("ctva.cotatva"));
        // Left joins, so stock without a catalogue price or a VAT rate is still listed, with NULL
        // in the price columns.
        legaturi = QStringLiteral(" LEFT JOIN cotatva AS ctva ON n.idcotatva = ctva.idcotatva "
                                  " LEFT JOIN gest_nom AS gn ON s.idreper = gn.idreper  AND s.idgestiune = gn.idgestiune ");
    } else {
        // The newest receipt line of the product in the warehouse dated on
        // or before the date gives every price column, so the prices with
        // and without VAT, the currency and the rate belong together.
        const bool intrare = c.evaluare == Evaluare::Intrare;
        // Price and rate must come from the same side of the receipt line, both as received or
        // both as invoiced by the supplier. Mixing them would give a wrong price with VAT.
        const QString pret = intrare ? QStringLiteral("rn.pretftvarecep") : QStringLiteral("rn.pretftvafurniz");
        const QString cota = intrare ? QStringLiteral("rn.cotatvarecep") : QStringLiteral("rn.cotatvafurniz");
        // u is the subquery joined below, with one row per product and warehouse. Among the lines
        // dated by the date, DISTINCT ON keeps the one with the highest iddoc and, within that
        // document, the highest idrepernir: of documents 40 and 55, the line comes from 55. A
        // product with no receipt line there keeps its stock row with NULL prices.
        expresii.insert(QStringLiteral("pretfaratva"), QStringLiteral("u.pret"));
        // A price of 100 at a rate of 19.00 gives round(100*1.19, 2) = 119.00 when 2 decimals are
        // set.
        expresii.insert(QStringLiteral("pretcutva"), QStringLiteral("round(u.pret*(1+(u.cota/100)),%1)").arg(dz));
        expresii.insert(QStringLiteral("codvaluta"), QStringLiteral("rtrim(u.codvaluta)"));
        expresii.insert(QStringLiteral("cotatva"), QStringLiteral("u.cota"));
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
    // The sum is a balance because movements are added with their sign, leaving out those dated
    // after the date. An empty warehouse list turns the condition into "false", so the statement
    // is still valid and creates the table with all its columns and no rows.
    const QString cantitati = QStringLiteral("SELECT m.idreper, m.idgestiune, sum(m.cantitate) AS cantitate FROM miscare m WHERE ")
                + (gestiuni.isEmpty() ? QStringLiteral(" false ") : gestiuni)
                + QStringLiteral(" AND m.datadoc <= :pdata GROUP BY m.idreper, m.idgestiune");
    // The stock is already grouped in s, and each join is meant to add at most one row to it: a
    // join that matched twice would list the same stock twice. WHERE true lets each optional
    // filter below begin with AND.
    QString sql = QStringLiteral("CREATE TEMPORARY TABLE stocuritemp AS SELECT ") + coloaneSelectie(expresii)
                  + QStringLiteral(" FROM (") + cantitati
                  + QStringLiteral(") AS s LEFT JOIN nomenclator AS n ON s.idreper=n.idreper LEFT JOIN denreper AS dr "
                                   "ON dr.iddenreper=n.iddenreper LEFT JOIN gestiune AS g ON g.idgestiune = s.idgestiune ")
                  + legaturi + QStringLiteral(" WHERE true ");
    const QString cod = c.cod.trimmed();
    const QString den = c.denumire.trimmed();
    if (!cod.isEmpty())
        sql += QStringLiteral(" AND upper(n.cod) LIKE upper(:pcod)");
    // Blanks in the searched name become wildcards, so "teava cupru" also finds "TEAVA DE CUPRU".
    if (!den.isEmpty())
        sql += QStringLiteral(" AND upper(dr.denreper_ro) LIKE replace(upper(:pdenreper), ' ', '%') ");
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(sql);
        q.setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(c.data));
        // The same tests as above decide which parameters are set, so cod and den must not change
        // between building the text and this point.
        if (!cod.isEmpty())
            q.setParam(QStringLiteral("pcod"), sqlstoc::tiparContine(cod));
        if (!den.isEmpty())
            q.setParam(QStringLiteral("pdenreper"), sqlstoc::tiparContine(den));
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
    // With no warehouse given, the condition is left out and the batches of every warehouse are
    // taken, whereas the single-price valuations then produce no rows. The filters on code and
    // name are not applied in this fill, only later in pregatesteInterogareLista.
    const QString inGestiuni = gestiuni.isEmpty() ? QString() : QStringLiteral(" AND me.idgestiune IN ") + gestiuni;
    // Supplies every column of stocuritemp. Missing texts become empty and missing numbers 0,
    // because most of the tables are left-joined. A price stored without VAT is multiplied up by
    // the rate, otherwise the line's own price with VAT is used. The stock method is that of the
    // batch's latest exit, then the one set for the product in the warehouse, then the warehouse's
    // own, and finally 0.
    const QHash<QString, QString> expresii{
        {QStringLiteral("cantitate"), QStringLiteral("b.cantitate")},
        {QStringLiteral("idreper"), QStringLiteral("b.idreper")},
        {QStringLiteral("idgestiune"), QStringLiteral("b.idgestiune")},
        {QStringLiteral("denprodus"), QStringLiteral("rtrim(COALESCE(dr.denreper_ro, ''))")},
        {QStringLiteral("cod"), QStringLiteral("rtrim(COALESCE(nom.cod, ''))")},
        {QStringLiteral("um"), QStringLiteral("rtrim(COALESCE(b.um, nom.um, ''))")},
        {QStringLiteral("dengestiune"), QStringLiteral("rtrim(COALESCE(g.den, ''))")},
        {QStringLiteral("pretfaratva"), QStringLiteral("COALESCE(b.pretftvarecep, 0)")},
        {QStringLiteral("pretcutva"), QStringLiteral("COALESCE(case when b.faratva = 1 then "
                                                     "b.pretftvarecep*round((1+b.cotatvarecep/100),2) else "
                                                     "b.pretctvarecep end, 0)")},
        {QStringLiteral("codvaluta"), QStringLiteral("rtrim(COALESCE(b.codvaluta, b.codvalutalinie, ''))")},
        {QStringLiteral("cotatva"), QStringLiteral("COALESCE(b.cotatvarecep, 0)")},
        {QStringLiteral("idmetodastoc"), QStringLiteral("COALESCE(b.metoda, mr.idmetodastoc, mg.idmetodastoc, 0)")},
        {QStringLiteral("metodastoc"), QStringLiteral("rtrim(COALESCE(mt.metodastoc, ''))")},
        {QStringLiteral("nrdoc"), QStringLiteral("rtrim(COALESCE(b.nrdoc, ''))")},
        {QStringLiteral("datadoc"), QStringLiteral("b.datadoc")},
        {QStringLiteral("idrepernir"), QStringLiteral("b.idrepernir")},
        {QStringLiteral("lot"), QStringLiteral("rtrim(COALESCE(b.lot, ''))")},
        {QStringLiteral("dataexpirare"), QStringLiteral("COALESCE(to_char(b.dataexpirare, 'DD.MM.YYYY'), '')")},
        {QStringLiteral("dengrupaprodus"), QStringLiteral("rtrim(COALESCE(gp.dengrupaprodus, ''))")},
        {QStringLiteral("denlocgestiune"), QStringLiteral("rtrim(COALESCE(lg.denlocgestiune, ''))")},
        {QStringLiteral("denfirma"), QStringLiteral("rtrim(COALESCE(f.denfirma, ''))")},
        {QStringLiteral("pretftvafurniz"), QStringLiteral("COALESCE(b.pretftvafurniz, 0)")},
        {QStringLiteral("totalftvafurniz"), QStringLiteral("COALESCE(b.totalftvafurniz, 0)")},
    };
    // In the SQL, a sums the exits charged to each receipt movement and st sums the reversals of
    // each receipt line. Grouping them before the join keeps one row per batch: two exits and two
    // reversals joined directly would give four. Both sums carry a minus sign, so 100 received,
    // -10 reversed and -35 issued leave 55. COALESCE is needed because a batch with no exits or no
    // reversals would otherwise get a NULL quantity. Reversal lines are no batches of their own,
    // as st has already counted them.
    const QString sql = QStringLiteral(
        "CREATE TEMPORARY TABLE stocuritemp AS WITH a AS (SELECT ms.idmiscare_intrare, sum(ms.cantitate_iesire) AS luat, "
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
        "SELECT %4 "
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
                                         + gestiuni,
                                 coloaneSelectie(expresii));
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    // The one date limits the receipts, the exits and the reversals alike, so a batch shows its
    // balance as of that day even if it was charged later.
    q.setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(c.data));
    // A database error leaves from here as an exception, since nothing in this function catches
    // it. The result is therefore true whenever the function returns.
    executaUmplere(q);
    return true;
}

} // namespace

// Writes the listing query into q and sets its parameters without opening it. It reads
// stocuritemp, so a fill must have run before q is opened, and q must use the same connection
// because a temporary table is visible only there. The cumulated form merges the warehouses,
// showing -1 and "TOATE" in place of the warehouse and fixed values in place of the batch details.
void pregatesteInterogareLista(const Cerere &c, platform::Query &q)
{
    const bool cumulat = c.cumulat;
    // Follows the 25 columns of either select list, so codbare is column 26 and the three
    // catalogue columns are 27 to 29. The GROUP BY below counts on these positions. The prices
    // refer to gn, joined in the FROM part.
    const QString catalog = !c.coloaneNomenclator ? QStringLiteral(", nom.codbare ") : QStringLiteral(
        ", nom.codbare, CASE WHEN gn.faratva = 1 THEN gn.pret ELSE ROUND(gn.pret / (1 + (SELECT cotatva FROM cotatva "
        "WHERE idcotatva = nom.idcotatva)/100), 3) END AS pretnomenclatorftva, CASE WHEN gn.faratva = 0 THEN gn.pret "
        "ELSE ROUND(gn.pret * (1 + (SELECT cotatva FROM cotatva WHERE idcotatva = nom.idcotatva)/100), 2) END AS "
        "pretnomenclatorcutva, (SELECT cotatva FROM cotatva WHERE idcotatva = nom.idcotatva) AS cotatvanomenclator ");
    QString sql;
    // The detailed form rounds the value of each row, while the cumulated form adds first and
    // rounds once. Two rows worth 0.004 each show 0.00 and 0.00 in detail but 0.01 when cumulated,
    // so the totals of the two forms can differ slightly.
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
    // Products marked farastoc = 1 are left out. The IS NULL test is needed because NULL <> 1 is
    // not true in SQL, so products without the mark, or missing from nomenclator, would disappear
    // too.
    sql += QStringLiteral(" FROM stocuritemp AS stmp  LEFT JOIN nomenclator AS nom ON stmp.idreper = nom.idreper "
                          " LEFT JOIN gest_nom AS gn ON stmp.idreper = gn.idreper AND stmp.idgestiune = gn.idgestiune "
                          " WHERE (nom.farastoc IS NULL OR nom.farastoc <> 1) ");
    // Tested row by row in the detailed form only. The cumulated form checks the sum instead, in
    // the HAVING clause below. Negative stock passes both tests.
    if (!cumulat && !c.stocZero)
        sql += QStringLiteral(" AND stmp.cantitate <> 0 ");
    // Applied again to the filled table, so a narrower choice of warehouses takes effect without a
    // new fill. With an empty list, everything in stocuritemp is listed.
    const QString gestiuni = conditieGestiuni(c.gestiuni, QStringLiteral("stmp."));
    if (!gestiuni.isEmpty())
        sql += QStringLiteral(" AND ") + gestiuni;
    const QString cod = c.cod.trimmed();
    const QString den = c.denumire.trimmed();
    const QString furnizor = c.furnizor.trimmed();
    // When the barcode is searched too, :pcod appears twice in the text but is still one
    // parameter, set once below. The brackets keep the OR from loosening the conditions before it.
    if (!cod.isEmpty())
        sql += cumulat && principalFM()->optiune151
                   ? QStringLiteral(" AND (upper(stmp.cod) LIKE upper(:pcod) OR upper(nom.codbare) LIKE upper(:pcod)) ")
                   : QStringLiteral(" AND upper(stmp.cod) LIKE upper(:pcod) ");
    if (!den.isEmpty())
        sql += QStringLiteral(" AND upper(stmp.denprodus) LIKE replace(upper(:pdenreper), ' ', '%') ");
    // denfirma is filled only by the batch valuation. After a single-price fill it is NULL in each
    // row, so a supplier filter then finds nothing.
    if (!furnizor.isEmpty())
        sql += QStringLiteral(" AND upper(stmp.denfirma) LIKE replace(upper(:pfurnizor), ' ', '%') ");
    if (cumulat) {
        // The numbers are positions in the select list: all of them except 7, 11 and 23, which are
        // the sums. Adding or moving a column there means renumbering here. Since currency, stock
        // method and any catalogue prices are grouped as well, a product that has two of one of
        // these takes two rows.
        sql += QStringLiteral(" group by 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, "
                              "26")
               + (c.coloaneNomenclator ? QStringLiteral(", 27, 28, 29 ") : QStringLiteral(" "));
        // Works on the total across rows, so 5 in one warehouse and -5 in another cancel out and
        // the product is hidden unless zero stock is asked for.
        if (!c.stocZero)
            sql += QStringLiteral(" HAVING sum(cantitate) <> 0 ");
    }
    // Also by position: 2 is the product name, 3 the code and 6 the warehouse name, the same in
    // both select lists. In the cumulated form column 6 is the constant "TOATE" and has no effect
    // on the order.
    if (c.ordonare == Ordonare::Produs)
        sql += QStringLiteral(" order by 2,6, 3 ");
    else if (c.ordonare == Ordonare::Cod)
        sql += QStringLiteral(" order by 3, 6 ");
    else if (c.ordonare == Ordonare::Gestiune)
        sql += QStringLiteral(" order by 6, 2, 3 ");
    else
        sql += QStringLiteral(" order by 2, 3 ");

    q.setSql(sql);
    // Each value is set under the same test that put its placeholder in the text, so a filter left
    // blank has neither. The caller only has to open q.
    if (!cod.isEmpty())
        q.setParam(QStringLiteral("pcod"), sqlstoc::tiparContine(cod));
    if (!den.isEmpty())
        q.setParam(QStringLiteral("pdenreper"), sqlstoc::tiparContine(den));
    if (!furnizor.isEmpty())
        q.setParam(QStringLiteral("pfurnizor"), sqlstoc::tiparContine(furnizor));
}

} // namespace listaStocuri
