// The company-level (accounting) view of the stock situation window: the
// stock at the date spread over each product's newest receipts.
#include "stock/situatieStocuri.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/motorStoc.h"
#include "stock/stocLaData.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <QHash>

namespace {

// Creating, filling and reading the receipts all go through this one name. The table outlives a
// refresh on the same connection, which is why each run begins by dropping it.
const QString tabelaIntrari = QStringLiteral("stocIntrariLaDataGlobal");

// One receipt line read back from the temporary table, joined with its product, document and
// warehouse texts. Prices are held twice: the text goes into the cell as the database gives it,
// the number is multiplied by the allocated quantity.
struct Intrare
{
    int idGestiune = 0;
    int idReper = 0;
    QString denreper, cod, codbare, um, nrdoc, data, lot, dataExpirare, den, pretRecep, pretFurniz;
    // The received quantity net of the reversals dated up to the stock date, so it can be smaller
    // than on the document.
    double cantitate = 0;
    double pretRecepValoare = 0;
    double pretFurnizValoare = 0;
};

// Fixed-width CHAR columns, such as denreper CHAR(254) and lot CHAR(30) in the temporary table,
// come back padded with blanks; trimming keeps the padding out of the cells. `camp` is a result
// column name.
QString textCampStoc(const platform::Query &q, const char *camp)
{
    return q.field(QString::fromLatin1(camp)).asString().trimmed();
}

} // namespace

// The statement has no IF NOT EXISTS, so a table left from an earlier refresh makes it fail;
// callers drop the table first. On a database error it drops the name again and returns false
// without a message, and the caller has to stop.
bool TsituatieStocuriFM::creeazaTabelaIntrariLaData(const QString &tabela)
{
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("create temporary table ") + tabela
                 + QStringLiteral(" (operatiune CHAR(200), idreper INTEGER, denreper CHAR(254), pretftvarecep "
                                  "DECIMAL(15,5), pretftvafurniz DECIMAL(15,5), datadoc DATE, iddoc INTEGER, cantrecep "
                                  "DECIMAL(15,5), valrecep DECIMAL(15,2), lot CHAR(30), dataexpirare DATE, idgestiune "
                                  "INTEGER DEFAULT NULL)"));
        q.exec();
    } catch (const platform::DbError &) {
        utilityFM()->stergeTabelaTemporara(tabela);
        return false;
    }
    return true;
}

// Fills the table with the receipts that can still explain stock at `data`, under the product and
// warehouse filters of the window. A database error is shown to the user and reported as false;
// the table then must not be read as a complete set.
bool TsituatieStocuriFM::incarcaTabelaIntrariLaData(const QString &tabela, const QString &data,
                                                    const QString &operatorData)
{
    // The operator is pasted into the SQL text, so it is reduced to one of two values: "<" leaves
    // out the day itself, and whatever else is passed counts as "<=".
    const QString op = operatorData == QLatin1String("<") ? operatorData : QStringLiteral("<=");
    // Reversal lines are not stored as rows of their own (idrepernirstorno IS NULL); their
    // quantities are added to the receipt they point to, if dated within the limit. A receipt of
    // 10 with a reversal line of -3 is stored as 7. The CASE is needed because a sum over no rows
    // is NULL and would turn the whole quantity into NULL. With cumulatCB ticked each row gets
    // warehouse 0, so the receipts of different warehouses fall under one key per product.
    QString sql =
        QStringLiteral("INSERT INTO ") + tabela
        + QStringLiteral(" (operatiune, idreper, denreper, pretftvarecep, pretftvafurniz, datadoc, iddoc, cantrecep, "
                         "valrecep, lot, dataexpirare, idgestiune) SELECT '1-INTRARE' AS operatiune, rn.idreper, "
                         "dr.denreper_ro, rn.pretftvarecep, rn.pretftvafurniz, d.datadoc, d.iddoc, cantrecep + (select "
                         "CASE WHEN sum(cantrecep) IS NULL THEN 0 ELSE sum(cantrecep) END FROM reperenir AS rnst LEFT "
                         "JOIN doc AS d1 ON rnst.iddoc = d1.iddoc WHERE rn.idrepernir = rnst.idrepernirstorno AND "
                         "d1.datadoc ")
        + op
        + QStringLiteral(" :pdata), cantrecep*pretftvarecep, rn.lot, rn.dataexpirare")
        + (cumulatCB->isChecked() ? QStringLiteral(", 0 AS idgestiune ") : QStringLiteral(", m.idgestiune "))
        + QStringLiteral(" FROM miscare AS m INNER JOIN reperenir AS rn ON m.idrepernir = rn.idrepernir INNER JOIN doc "
                         "AS d ON rn.iddoc = d.iddoc LEFT JOIN nomenclator AS nom ON rn.idreper = nom.idreper LEFT "
                         "JOIN denreper AS dr ON nom.iddenreper = dr.iddenreper WHERE m.idtipmiscare = 1 AND "
                         "(m.inventar IS NULL OR m.inventar <> 1) AND d.datadoc ")
        + op
        + QStringLiteral(" :pdata AND (d.tipdoc = 'NIR' OR d.tipdoc = 'BT') AND (d.stare <> 'A' OR d.stare IS NULL) "
                         "AND rn.idrepernirstorno IS NULL AND cantrecep > 0 AND nom.farastoc IS NULL ");
    // Both filters must stay the same as those of the product query in incarcaStocNivelFirma;
    // otherwise a listed product would lack its receipts and look as if it had none.
    const QString cod = codProdusEB->text().trimmed();
    const QString den = denProdusEB->text().trimmed();
    if (!cod.isEmpty())
        sql += QStringLiteral("AND ( upper(nom.cod) LIKE upper(:pcod)")
               + (principalFM()->optiune151 ? QStringLiteral(" OR upper(nom.codbare) LIKE upper(:pcod)") : QString())
               + QStringLiteral(") ");
    // Blanks in the typed name become wildcards: "ulei motor" is bound as "%ulei motor%" and
    // compared as "%ULEI%MOTOR%", which also finds "ULEI DE MOTOR".
    if (!den.isEmpty())
        sql += QStringLiteral("AND upper(dr.denreper_ro) LIKE replace(upper(:pdenreper), ' ', '%') ");
    // With no warehouse ticked the clause is empty and receipts of every warehouse are taken.
    const QString gestiuni = construiesteConditieGestiuniBifate(QStringLiteral("m."));
    if (!gestiuni.isEmpty())
        sql += QStringLiteral(" AND ") + gestiuni;
    // The reader sorts again with its own ORDER BY, so the allocation does not depend on this
    // insertion order.
    sql += QStringLiteral(" ORDER BY rn.idgestiune, rn.idreper, operatiune,d.datadoc DESC, rn.idrepernir DESC");
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(sql);
        // A parameter is bound only if its placeholder was put in the text, hence the same
        // emptiness tests as above.
        q.setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(data));
        if (!cod.isEmpty())
            q.setParam(QStringLiteral("pcod"), QString(QStringLiteral("%") + cod + QStringLiteral("%")));
        if (!den.isEmpty())
            q.setParam(QStringLiteral("pdenreper"), QString(QStringLiteral("%") + den + QStringLiteral("%")));
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la incarcarea datelor in tabela ") + tabela + QStringLiteral("\r\n")
                                  + e.message(),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        return false;
    }
    return true;
}

// Switches the window between the company view and the other ones. The list is emptied because its
// rows were built for the previous mode. The batch option is cleared and locked in the company
// view, since rows built by incarcaStocNivelFirma leave cIdRepernir blank and the stock card would
// have no batch to follow. Unticking unlocks the option but does not tick it again.
void TsituatieStocuriFM::laNivelDeFirmaCBClick()
{
    const bool bifat = laNivelDeFirmaCB->isChecked();
    GroupBox2->setVisible(conformSetariRB->isChecked() && !bifat);
    stocLV->clear();
    if (bifat)
        doarPentruNIRSelectatCB->setChecked(false);
    doarPentruNIRSelectatCB->setEnabled(!bifat);
    asiguraGestiuniBifate();
}

// Works as FIFO seen from the end: if the oldest goods leave first, what remains comes from the
// newest receipts. Stock is loaded per warehouse and product, receipts are loaded newest first,
// and each product's stock is then handed out receipt by receipt. A stock of 12 with receipts of
// 5, 4 and 10, newest first, gives rows of 5, 4 and 3.
void TsituatieStocuriFM::incarcaStocNivelFirma()
{
    // Drop, create, fill: each step needs the one before it. A failure in the last two returns
    // before the list is cleared below.
    utilityFM()->stergeTabelaTemporara(tabelaIntrari);
    if (!creeazaTabelaIntrariLaData(tabelaIntrari))
        return;
    if (!incarcaTabelaIntrariLaData(tabelaIntrari, dataEB->text(), QStringLiteral("<=")))
        return;
    platform::Database &db = principalFM()->facturareDB;
    const QString data = utilityFM()->convertesteDataPentruSql(dataEB->text());
    const QString lista = construiesteListaGestiuniBifate();
    const bool cumulat = cumulatCB->isChecked();
    const bool stocZero = stocZeroCB->isChecked();
    const QString cod = codProdusEB->text().trimmed();
    const QString den = denProdusEB->text().trimmed();

    // The stock of every product (and warehouse) at the date.
    platform::Query stocQ(db);
    // The typed code and name are not applied here. The map may hold more products than will be
    // listed; the product query further down decides which are looked up.
    stocQ.setSql(StocLaData::construiesteSelectStocLaData(QString(), true, lista, cumulat));
    stocQ.setParam(QStringLiteral("pdata"), data);
    stocQ.open();
    struct Stoc
    {
        double stoc = 0;
        QString den, denprodus, cod, codbare, um, idgestiune;
    };
    // Keyed by warehouse and product. The product query and the receipts use warehouse 0 in
    // cumulative mode, so the stock rows must carry the same number there or the lookup finds
    // nothing.
    QHash<QPair<int, int>, Stoc> stocuri;
    for (stocQ.first(); !stocQ.eof(); stocQ.next()) {
        Stoc s{stocQ.field(QStringLiteral("stoc")).asFloat(), textCampStoc(stocQ, "den"),
               textCampStoc(stocQ, "denprodus"), textCampStoc(stocQ, "cod"), textCampStoc(stocQ, "codbare"),
               textCampStoc(stocQ, "um"), textCampStoc(stocQ, "idgestiune")};
        stocuri.insert({stocQ.field(QStringLiteral("idgestiune")).asInteger(), stocQ.field(QStringLiteral("idreper")).asInteger()},
                       s);
    }
    stocLV->clear();

    // Drives the list: a product appears only if this query returns it. Catalogue prices are
    // derived both ways from the one stored price, depending on gn.faratva. At a rate of 19, a
    // stored 119 that includes the tax gives 100 without it, and a stored 100 that excludes it
    // gives 119 with it.
    QString sqlProduse = QStringLiteral("SELECT DISTINCT ")
                         + (cumulat ? QStringLiteral("0 AS idgestiune") : QStringLiteral("gn.idgestiune"))
                         + QStringLiteral(
                             ", nom.idreper, dr.denreper_ro, CASE WHEN gn.faratva = 1 THEN gn.pret ELSE gn.pret / (1 + "
                             "(SELECT cotatva FROM cotatva WHERE idcotatva = nom.idcotatva)/100) END AS "
                             "pretnomenclatorftva, CASE WHEN gn.faratva = 0 THEN gn.pret ELSE gn.pret * (1 + (SELECT "
                             "cotatva FROM cotatva WHERE idcotatva = nom.idcotatva)/100) END AS pretnomenclatorcutva, "
                             "(SELECT cotatva FROM cotatva WHERE idcotatva = nom.idcotatva) AS cotatvanomenclator FROM "
                             "nomenclator AS nom LEFT JOIN gest_nom AS gn ON nom.idreper = gn.idreper LEFT JOIN "
                             "denreper AS dr ON nom.iddenreper = dr.iddenreper WHERE nom.farastoc IS NULL ");
    // The product must have moved in a ticked warehouse, and the later condition on gn.idgestiune
    // also keeps only the catalogue prices of ticked warehouses. With none ticked neither
    // condition is added.
    if (!lista.isEmpty())
        sqlProduse += QStringLiteral("AND nom.idreper IN (SELECT DISTINCT idreper FROM miscare WHERE idgestiune IN") + lista
                      + QStringLiteral(") ");
    if (!cod.isEmpty())
        sqlProduse += QStringLiteral("AND ( upper(nom.cod) LIKE upper(:pcod)")
                      + (principalFM()->optiune151 ? QStringLiteral(" OR upper(nom.codbare) LIKE upper(:pcod)") : QString())
                      + QStringLiteral(") ");
    if (!den.isEmpty())
        sqlProduse += QStringLiteral("AND upper(dr.denreper_ro) LIKE replace(upper(:pdenreper), ' ', '%') ");
    if (!lista.isEmpty())
        sqlProduse += QStringLiteral("AND gn.idgestiune IN") + lista;
    // Products whose first movement is later than the date are left out, even when zero stock is
    // asked for. ORDER BY 1 sorts by the warehouse column, which is the constant 0 in cumulative
    // mode.
    sqlProduse += QStringLiteral(" AND nom.idreper IN (SELECT idreper FROM miscare WHERE datadoc <= :pdata) ORDER BY 1, "
                                 "denreper_ro");
    platform::Query produse(db);
    produse.setSql(sqlProduse);
    produse.setParam(QStringLiteral("pdata"), data);
    if (!cod.isEmpty())
        produse.setParam(QStringLiteral("pcod"), QString(QStringLiteral("%") + cod + QStringLiteral("%")));
    if (!den.isEmpty())
        produse.setParam(QStringLiteral("pdenreper"), QString(QStringLiteral("%") + den + QStringLiteral("%")));
    produse.open();

    platform::Query intrariQ(db);
    // The allocation loop needs this order: the receipts of one warehouse and product must stand
    // together, newest first. Changing it would cut groups short or assign the stock to older
    // receipts.
    intrariQ.setSql(QStringLiteral("SELECT sildg.*, nom.cod, nom.codbare, nom.um, d.nrdoc, g.den FROM ") + tabelaIntrari
                    + QStringLiteral(" AS sildg LEFT JOIN nomenclator AS nom ON sildg.idreper = nom.idreper LEFT JOIN doc "
                                     "AS d ON sildg.iddoc = d.iddoc LEFT JOIN gestiune AS g ON sildg.idgestiune = "
                                     "g.idgestiune ORDER BY sildg.idgestiune, nom.idreper, d.datadoc desc, d.iddoc desc"));
    intrariQ.open();
    QList<Intrare> intrari;
    for (intrariQ.first(); !intrariQ.eof(); intrariQ.next()) {
        Intrare i;
        i.idGestiune = intrariQ.field(QStringLiteral("idgestiune")).asInteger();
        i.idReper = intrariQ.field(QStringLiteral("idreper")).asInteger();
        i.denreper = textCampStoc(intrariQ, "denreper");
        i.cod = textCampStoc(intrariQ, "cod");
        i.codbare = textCampStoc(intrariQ, "codbare");
        i.um = textCampStoc(intrariQ, "um");
        i.nrdoc = textCampStoc(intrariQ, "nrdoc");
        i.data = intrariQ.field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
        i.lot = textCampStoc(intrariQ, "lot");
        const QDate expira = intrariQ.field(QStringLiteral("dataexpirare")).asDate();
        i.dataExpirare = expira.isValid() ? expira.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        // Warehouse 0 marks cumulated receipts, which belong to no single warehouse, so the name
        // stays blank.
        i.den = i.idGestiune == 0 ? QString() : textCampStoc(intrariQ, "den");
        i.cantitate = intrariQ.field(QStringLiteral("cantrecep")).asFloat();
        i.pretRecep = intrariQ.field(QStringLiteral("pretftvarecep")).asString();
        i.pretRecepValoare = intrariQ.field(QStringLiteral("pretftvarecep")).asFloat();
        i.pretFurniz = intrariQ.field(QStringLiteral("pretftvafurniz")).asString();
        i.pretFurnizValoare = intrariQ.field(QStringLiteral("pretftvafurniz")).asFloat();
        intrari << i;
    }
    // Index of the newest receipt of each key. Walking backwards lets the smallest index win,
    // because insert replaces the earlier value: for rows 4, 5 and 6 of one product it stores 6,
    // then 5, then 4.
    QHash<QPair<int, int>, int> primaIntrare;
    for (int k = intrari.size() - 1; k >= 0; --k)
        primaIntrare.insert({intrari.at(k).idGestiune, intrari.at(k).idReper}, k);

    // Appends a blank row, fills in its product and returns its index, which the cell writers
    // below need.
    auto rand = [this](const QString &produs) {
        utilityFM()->adaugaRandGol(stocLV);
        const int r = stocLV->itemCount() - 1;
        stocLV->setText(r, pozitieColoana.at(cProdus), produs);
        return r;
    };
    auto scrie = [this](int r, ColoanaStoc c, const QString &t) { stocLV->setText(r, pozitieColoana.at(c), t); };
    for (produse.first(); !produse.eof(); produse.next()) {
        const int w = produse.field(QStringLiteral("idgestiune")).asInteger();
        const int p = produse.field(QStringLiteral("idreper")).asInteger();
        const QString nomF = produse.field(QStringLiteral("pretnomenclatorftva")).asString();
        const QString nomC = produse.field(QStringLiteral("pretnomenclatorcutva")).asString();
        const QString nomT = produse.field(QStringLiteral("cotatvanomenclator")).asString();
        // Catalogue columns are the same for each row of a product, whichever case below writes
        // it.
        auto catalog = [&](int r) {
            scrie(r, cPretNomenclatorFTVA, nomF);
            scrie(r, cPretNomenclatorCuTVA, nomC);
            scrie(r, cCotaTVANomenclator, nomT);
        };
        // A key missing from the map yields a default Stoc with quantity 0.
        const Stoc s = stocuri.value({w, p});
        const auto gasit = primaIntrare.constFind({w, p});
        // No receipt up to the date: the stock, negative ones included, is shown without document,
        // price or value. A zero is listed only with stocZeroCB ticked.
        if (gasit == primaIntrare.constEnd()) {
            if (s.stoc != 0 || stocZero) {
                const int r = rand(s.denprodus);
                scrie(r, cCodProdus, s.cod);
                scrie(r, cCodBare, s.codbare);
                scrie(r, cIdGestiune, s.idgestiune);
                scrie(r, cGestiune, s.den);
                scrie(r, cStoc, formateazaCantitate(s.stoc, 3));
                scrie(r, cUm, s.um);
                scrie(r, cIdReper, QString::number(p));
                scrie(r, cMoneda, QStringLiteral("RON"));
                scrie(r, cMetodaStoc, QStringLiteral("FIFO"));
                catalog(r);
            }
            continue;
        }
        const Intrare &noua = intrari.at(*gasit);
        double rest = s.stoc;
        // A negative stock cannot be shared out among receipts. It gets a single row that names
        // the newest receipt's document and date but carries no price or value, and is coloured
        // once its stock cell is filled.
        if (rest < 0) {
            const int r = rand(s.denprodus);
            scrie(r, cCodProdus, s.cod);
            scrie(r, cCodBare, s.codbare);
            scrie(r, cIdGestiune, s.idgestiune);
            scrie(r, cGestiune, s.den);
            scrie(r, cStoc, formateazaCantitate(rest, 2));
            scrie(r, cUm, s.um);
            scrie(r, cIdReper, QString::number(p));
            scrie(r, cMoneda, QStringLiteral("RON"));
            scrie(r, cMetodaStoc, QStringLiteral("FIFO"));
            scrie(r, cDocument, noua.nrdoc);
            scrie(r, cData, noua.data);
            catalog(r);
            coloreazaRand(r);
            continue;
        }
        // Starts at the product's newest receipt and goes towards older ones.
        for (int k = *gasit; k < intrari.size(); ++k) {
            const Intrare &i = intrari.at(k);
            // Once the stock is used up the loop ends, unless zero stock is wanted: then the older
            // receipts of the product are listed too, each with 0.
            if (!(rest > 0 || (rest == 0 && stocZero)))
                break;
            // Rows are sorted by key, so the first foreign row means this product has no more
            // receipts.
            if (i.idReper != p || i.idGestiune != w)
                break;
            // A receipt covers at most its own net quantity: with 7 left and a receipt of 4 it
            // takes 4, and the 3 remaining pass to the next one.
            const double atribuit = rest > i.cantitate ? i.cantitate : rest;
            const int r = rand(i.denreper);
            scrie(r, cCodProdus, i.cod);
            scrie(r, cCodBare, i.codbare);
            scrie(r, cIdGestiune, QString::number(i.idGestiune));
            scrie(r, cGestiune, i.den);
            scrie(r, cStoc, formateazaCantitate(atribuit, 2));
            scrie(r, cUm, i.um);
            scrie(r, cIdReper, QString::number(p));
            // Valued on the allocated part, not on the whole receipt: 3 units at 2.50 give 7.50
            // even if 10 were received.
            scrie(r, cValoare, formateazaCantitate(i.pretRecepValoare * atribuit, 2));
            scrie(r, cPretFaraTva, i.pretRecep);
            scrie(r, cMoneda, QStringLiteral("RON"));
            scrie(r, cMetodaStoc, QStringLiteral("FIFO"));
            scrie(r, cDocument, i.nrdoc);
            scrie(r, cData, i.data);
            scrie(r, cLot, i.lot);
            scrie(r, cDataExpirare, i.dataExpirare);
            scrie(r, cPretFurnizor, i.pretFurniz);
            scrie(r, cTotalFurnizor, formateazaCantitate(i.pretFurnizValoare * atribuit, 2));
            catalog(r);
            // The remainder is cut to exactly 0 when the receipt covers it, so the equality test
            // at the loop's head holds despite floating point.
            rest = rest > i.cantitate ? rest - i.cantitate : 0;
        }
        // Stock of 12 against receipts of 5 and 4 leaves 3 here. The remainder is shown on a row
        // of its own, under warehouse 0 and price 0 with an error caption, so that the listed
        // quantities still add up to the stock. The product's texts are borrowed from its newest
        // receipt.
        if (rest > 0) {
            // The receipts up to the date cannot account for this much stock.
            const int r = rand(noua.denreper);
            scrie(r, cCodProdus, noua.cod);
            scrie(r, cCodBare, noua.codbare);
            scrie(r, cIdGestiune, QStringLiteral("0"));
            scrie(r, cGestiune, QStringLiteral("FIRMA - DEPASIRE STOC - EROARE"));
            scrie(r, cStoc, formateazaCantitate(rest, 2));
            scrie(r, cUm, noua.um);
            scrie(r, cIdReper, QString::number(p));
            scrie(r, cPretFaraTva, QStringLiteral("0"));
            scrie(r, cMoneda, QStringLiteral("RON"));
            catalog(r);
        }
    }
}
