// The stock card of the stock situation window: the movements of the
// selected product over a period, between its opening and closing stock,
// with the totals of the entries and of the other movements.
#include "stock/situatieStocuri.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/motorStoc.h"
#include "stock/stocLaData.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The 23 cells of a movement row after its caption (idreper), by result name.
const char *const campuriFisa[] = {
    "idgestiune", "den", "datadoc", "operatiune", "cantitate", "um", "pretfurnizor", "pretintrare", "pretiesire",
    "codvaluta", "descrtipdoc", "nrdoc", "denfirma", "denlocgestiune", "dengrupaprodus", "lot", "dataexpirare",
    "serie", "nr", "acciza", "nrfactura", "codlucrare", "descrlucrare",
};

// Starts with the operator because inPerioada puts the column in front; the placeholder repeats
// that column for the upper bound.
const QString perioada = QStringLiteral(" >= :pdatastart AND %1 <= :pdatafinal ");

// For "m.datadoc" it returns " AND m.datadoc >= :pdatastart AND m.datadoc <= :pdatafinal ", so
// both end days belong to the period. The sections repeat the two parameters, but the caller binds
// each of them once.
QString inPerioada(const QString &coloana)
{
    return QStringLiteral(" AND ") + coloana + perioada.arg(coloana);
}

// The columns every section shares after its own first eight.
QString coloaneComune(const QString &pretFurnizor, const QString &pretIntrare, const QString &pretIesire,
                      const QString &valuta, const QString &tipDoc, const QString &nrDoc, const QString &firma,
                      const QString &idDoc, const QString &linie, const QString &locatie, const QString &grupa,
                      const QString &serie, const QString &nr, const QString &cantitateAcciza,
                      const QString &facturaFurnizor, const QString &lucrare, const QString &descriereLucrare)
{
    // The casts give each section of the UNION the same column types; a bare NULL or '' has none
    // of its own, and the entries section, which comes first, already passes NULL as its exit
    // price. Each of the three pieces has its own arg call and numbers its placeholders from %1
    // again. Adding, removing or moving a column here shifts the positions used by the final ORDER
    // BY.
    return QStringLiteral(", CAST(%1 AS numeric) AS pretfurnizor, CAST(%2 AS numeric) AS pretintrare, "
                          "CAST(%3 AS numeric) AS pretiesire, CAST(%4 AS text) AS codvaluta, CAST(%5 AS text) AS "
                          "descrtipdoc, CAST(%6 AS text) AS nrdoc, CAST(%7 AS text) AS denfirma, CAST(%8 AS integer) "
                          "AS iddoc, ")
               .arg(pretFurnizor, pretIntrare, pretIesire, valuta, tipDoc, nrDoc, firma, idDoc)
           + QStringLiteral("CAST(%1.lot AS text) AS lot, %1.dataexpirare, CAST(%2 AS text) AS denlocgestiune, "
                            "CAST(%3 AS text) AS dengrupaprodus, CAST(%4 AS text) AS serie, CAST(%5 AS text) AS nr, ")
                 .arg(linie, locatie, grupa, serie, nr)
           + QStringLiteral("%1 * (SELECT valacciza FROM nomenclator AS nom1 WHERE nom1.idreper = nom.idreper) AS "
                            "acciza, CAST(%2 AS text) AS nrfactura, CAST(g.den AS text) AS den, CAST(%3 AS text) AS "
                            "codlucrare, CAST(%4 AS text) AS descrlucrare ")
                 .arg(cantitateAcciza, facturaFurnizor, lucrare, descriereLucrare);
}

// Refers to alias d, so it fits only sections that join doc; the fiscal receipt sections pass a
// constant instead.
const QString firmaDoc = QStringLiteral("(select f.denfirma from firma f where f.idfirma=d.idfirma)");
// Exit price without tax. A price flagged faratva = 1 is taken as it is, otherwise the tax is
// divided out and rounded to 2 decimals: 119 at a rate of 19 gives 100.00, and 10 gives 8.40.
const QString pretNetRa = QStringLiteral(
    "case when ra.faratva=1 then ra.pretfaratva else round(ra.pretfaratva/(1+ ra.cotatva/100),2) end");
// Same rule for fiscal receipt lines, under alias rbf.
const QString pretNetRbf = QStringLiteral(
    "case when rbf.faratva=1 then rbf.pretfaratva else round(rbf.pretfaratva/(1+ rbf.cotatva/100),2) end");
// Works only in sections where the delivery line has the alias ra.
const QString grupaRa = QStringLiteral("(SELECT dengrupaprodus FROM grupaprodus WHERE idgrupaprodus = ra.idgrupaprodus)");

} // namespace

// Builds one UNION of three sections: entries, exits by delivery lines (repereaviz) and exits by
// fiscal receipt lines (reperebonfiscal). The exits come in two forms: one row per line, or, when
// entry prices or a single batch are wanted, one row per allocation in miscarestoc. The caller
// must bind :pidreper, :pdatastart and :pdatafinal, and :pidgestiune only when `cumulat` is false,
// since the cumulative text does not contain it. Sections are matched by column position, so a
// change to one has to be made in the others.
QString TsituatieStocuriFM::compuneInterogareFisa(bool cumulat, bool nivelFirma, bool doarLot, bool preturiIntrare,
                                                  int idRepernir) const
{
    // The warehouse clause of a section whose line alias is `linie`.
    const QString lista = construiesteListaGestiuniBifate();
    // For a single warehouse both the movement and its document line must belong to it. The
    // cumulative form tests the movement alone, against the ticked list.
    auto gestiune = [&](const QString &linie) {
        if (!cumulat)
            return QStringLiteral(" AND m.idgestiune = :pidgestiune AND %1.idgestiune = :pidgestiune ").arg(linie);
        // No warehouse ticked: every warehouse.
        return lista.isEmpty() ? QString() : QStringLiteral(" AND m.idgestiune IN") + lista;
    };
    // Limits the company-level card to four document types. It tests d.tipdoc, so it is added only
    // to the sections that join doc and not to the fiscal receipt ones.
    const QString firma = nivelFirma ? QStringLiteral(" AND d.tipdoc IN ('F', 'BC', 'NIR', 'BT') ") : QString();
    // Written into the text as the digits of an int instead of a parameter, so there is nothing
    // more to bind when the card is not limited to a batch.
    const QString lot = QString::number(idRepernir);
    // Only miscarestoc ties an exit to the entry it consumed. Both options need that tie: one to
    // find the entry's prices, the other to keep just the exits taken from the batch.
    const bool peAlocare = preturiIntrare || doarLot;
    // Both allocation modes keep to the batch of a batch card.
    const QString clauzaAlocare =
        doarLot ? QStringLiteral(" AND ms.idmiscare_intrare IN (SELECT idmiscare FROM miscare WHERE idrepernir = ")
                           + lot + QStringLiteral(" )")
                     : QString();
    // A missing idmiscarestorno fails the comparison and falls to the plain 'IESIRE'. The totals
    // and the sorting depend on these captions.
    const QString operatiuneIesire =
        QStringLiteral("CASE WHEN m.idmiscarestorno > 0 THEN 'IESIRE-STORNARE' ELSE 'IESIRE' END AS operatiune");
    // The placeholder is the alias that supplies the product id, which differs from section to
    // section.
    const QString denumire = QStringLiteral(" LEFT JOIN nomenclator AS nom ON %1.idreper = nom.idreper LEFT JOIN "
                                            "denreper AS dr ON nom.iddenreper = dr.iddenreper ");

    // Entries. An inventory entry names an inventory line, not a receipt line.
    QString sql =
        QStringLiteral("SELECT rn.idrepernir AS idmiscare, rn.idgestiune, rn.idreper, rn.cantrecep AS cantitate, nom.um, "
                       "dr.denreper_ro AS denreper, CASE WHEN m.idmiscarestorno > 0 THEN 'INTRARE-STORNARE' ELSE "
                       "'INTRARE' END AS operatiune, d.datadoc")
        + coloaneComune(QStringLiteral("rn.pretftvafurniz"), QStringLiteral("rn.pretftvarecep"), QStringLiteral("NULL"),
                        QStringLiteral("rn.codvaluta"), QStringLiteral("td.descrtipdoc"), QStringLiteral("d.nrdoc"),
                        firmaDoc, QStringLiteral("d.iddoc"), QStringLiteral("rn"),
                        QStringLiteral("(SELECT denlocgestiune FROM locgestiune AS lg WHERE rn.idlocgestiune = "
                                       "lg.idlocgestiune)"),
                        QStringLiteral("(SELECT dengrupaprodus FROM grupaprodus WHERE idgrupaprodus = rn.idgrupaprodus)"),
                        QStringLiteral("d.serie"), QStringLiteral("d.nr"), QStringLiteral("rn.cantrecep"),
                        QStringLiteral("(select string_agg(nrfactura || '/' || to_char(datafactura, 'DD.MM.YYYY'), "
                                       "', ') from factura where idfactura in (select idfactura from doc_factura where "
                                       "iddoc = d.iddoc))"),
                        QStringLiteral("''"), QStringLiteral("''"))
        + QStringLiteral(" FROM miscare AS m LEFT JOIN reperenir AS rn ON m.idrepernir = rn.idrepernir")
        + denumire.arg(QStringLiteral("rn"))
        + QStringLiteral(" LEFT JOIN doc AS d ON rn.iddoc = d.iddoc AND d.datadoc >= :pdatastart AND d.datadoc <= "
                         ":pdatafinal LEFT JOIN tipdoc AS td ON d.tipdoc = td.tipdoc LEFT JOIN gestiune AS g ON "
                         "m.idgestiune = g.idgestiune WHERE rn.idreper = :pidreper")
        + inPerioada(QStringLiteral("m.datadoc"))
        + QStringLiteral(" AND m.idrepernir IS NOT NULL AND m.idtipmiscare = 1 AND (m.inventar IS NULL OR m.inventar <> "
                         "1) AND d.tipdoc = td.tipdoc AND d.stare <> 'A' ")
        + gestiune(QStringLiteral("rn")) + firma
        + (doarLot ? QStringLiteral(" AND rn.idrepernir = ") + lot : QString());

    // Exits split by allocation: an exit of 8 that took 5 from one receipt and 3 from another
    // becomes two rows, each able to show its own entry prices.
    if (peAlocare) {
        // A batch card without entry prices also comes through here, and its two entry price
        // columns stay empty.
        const QString pf = preturiIntrare ? QStringLiteral("rn.pretftvafurniz") : QStringLiteral("NULL");
        const QString pi = preturiIntrare ? QStringLiteral("rn.pretftvarecep") : QStringLiteral("NULL");
        // Leads from the allocation to the entry movement and on to its receipt line. The outer
        // join keeps an exit whose entry has no receipt line, only without entry prices. The
        // placeholder takes an extra condition for the section that has a document alias to test.
        const QString intrareAlocare = QStringLiteral(
            " LEFT JOIN miscare AS m1 ON ms.idmiscare_intrare = m1.idmiscare LEFT OUTER JOIN reperenir AS rn ON "
            "(m1.idrepernir = rn.idrepernir AND m.idgestiune = rn.idgestiune AND m.idreper = rn.idreper AND "
            "ms.idmiscare_intrare = m1.idmiscare AND m1.iddoc = rn.iddoc%1) ");
        // Allocations consumed by delivery lines. Conditions placed in the ON parts of outer joins
        // only leave columns empty; it is the WHERE tests on m, repeated at the end, that remove
        // allocations of other products or other dates. The test that idreperbonfiscal is NULL
        // separates this section from the next one, so that no allocation appears in both.
        sql += QStringLiteral(" UNION SELECT m.idmiscare, m.idgestiune, m.idreper, ms.cantitate_iesire AS cantitate, nom.um, "
                              "dr.denreper_ro, ")
               + operatiuneIesire + QStringLiteral(", d.datadoc")
               + coloaneComune(pf, pi, pretNetRa, QStringLiteral("(SELECT codvaluta FROM doc WHERE iddoc = ra.iddoc)"),
                               QStringLiteral("td.descrtipdoc"), QStringLiteral("d.nrdoc"), firmaDoc,
                               QStringLiteral("d.iddoc"), QStringLiteral("ra"), QStringLiteral("NULL"), grupaRa,
                               QStringLiteral("d.serie"), QStringLiteral("d.nr"), QStringLiteral("ms.cantitate_iesire"),
                               QStringLiteral("''"),
                               preturiIntrare ? QStringLiteral("''")
                                              : QStringLiteral("(SELECT codlucrare FROM lucrare WHERE idlucrare = "
                                                               "ra.idlucrare)"),
                               preturiIntrare ? QStringLiteral("''")
                                              : QStringLiteral("(SELECT descrlucrare FROM lucrare WHERE idlucrare = "
                                                               "ra.idlucrare)"))
               + QStringLiteral(" FROM miscarestoc AS ms LEFT JOIN miscare AS m ON m.idmiscare = ms.idmiscare_iesire AND "
                                "m.idreperbonfiscal IS NULL")
               + inPerioada(QStringLiteral("m.datadoc"))
               + QStringLiteral(" LEFT JOIN gestiune AS g ON m.idgestiune = g.idgestiune LEFT JOIN repereaviz AS ra ON "
                                "m.idreperaviz = ra.idreperaviz")
               + denumire.arg(QStringLiteral("m"))
               + QStringLiteral(" LEFT JOIN doc AS d ON ra.iddoc = d.iddoc AND d.datadoc >= :pdatastart AND d.datadoc <= "
                                ":pdatafinal LEFT JOIN tipdoc AS td ON d.tipdoc = td.tipdoc")
               + intrareAlocare.arg(QStringLiteral(" AND d.stare <> 'A'"))
               + QStringLiteral(" WHERE m.idreper = :pidreper AND m.idreperbonfiscal IS NULL")
               + inPerioada(QStringLiteral("m.datadoc")) + gestiune(QStringLiteral("ra")) + firma + clauzaAlocare;
        // Allocations consumed by fiscal receipt lines, recognised by idreperbonfiscal > 0. No
        // document is joined, so type, partner and currency are constants and number, series and
        // location stay empty.
        sql += QStringLiteral(" UNION SELECT m.idmiscare, m.idgestiune, m.idreper, ms.cantitate_iesire, nom.um, "
                              "dr.denreper_ro, ")
               + operatiuneIesire + QStringLiteral(", rbf.datadoc")
               + coloaneComune(pf, pi, pretNetRbf, QStringLiteral("'RON'"), QStringLiteral("'Bon fiscal'"),
                               QStringLiteral("''"), QStringLiteral("'DIVERSI'"), QStringLiteral("rbf.iddoc"),
                               QStringLiteral("rbf"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                               QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("ms.cantitate_iesire"),
                               QStringLiteral("''"), QStringLiteral("''"), QStringLiteral("''"))
               + QStringLiteral(" FROM miscarestoc AS ms LEFT JOIN miscare AS m ON m.idmiscare = ms.idmiscare_iesire AND "
                                "m.idreperbonfiscal > 0")
               + inPerioada(QStringLiteral("m.datadoc"))
               + QStringLiteral(" LEFT JOIN gestiune AS g ON m.idgestiune = g.idgestiune LEFT JOIN reperebonfiscal AS rbf "
                                "ON m.idreperbonfiscal = rbf.idreperbonfiscal AND rbf.datadoc >= :pdatastart AND "
                                "rbf.datadoc <= :pdatafinal")
               + denumire.arg(QStringLiteral("m")) + intrareAlocare.arg(QString())
               + QStringLiteral(" WHERE m.idreper = :pidreper AND m.idreperbonfiscal > 0")
               + inPerioada(QStringLiteral("m.datadoc")) + gestiune(QStringLiteral("rbf")) + clauzaAlocare;
    } else {
        // One row per delivery line, without entry prices. The quantity is negated because the
        // totals simply add what they get: an entry of 10 and a delivery of 4 must sum to 6. The
        // line id in the first column matters although it is not displayed: UNION removes
        // identical rows, and the id keeps apart two lines that are otherwise alike.
        sql += QStringLiteral(" UNION SELECT ra.idreperaviz, ra.idgestiune, ra.idreper, -ra.cantitate, nom.um, "
                              "dr.denreper_ro, ")
               + operatiuneIesire + QStringLiteral(", d.datadoc")
               + coloaneComune(QStringLiteral("NULL"), QStringLiteral("NULL"), pretNetRa,
                               QStringLiteral("(SELECT codvaluta FROM doc WHERE iddoc = ra.iddoc)"),
                               QStringLiteral("td.descrtipdoc"), QStringLiteral("d.nrdoc"), firmaDoc,
                               QStringLiteral("d.iddoc"), QStringLiteral("ra"), QStringLiteral("NULL"), grupaRa,
                               QStringLiteral("d.serie"), QStringLiteral("d.nr"), QStringLiteral("ra.cantitate"),
                               QStringLiteral("''"),
                               QStringLiteral("(SELECT codlucrare FROM lucrare WHERE idlucrare = ra.idlucrare)"),
                               QStringLiteral("(SELECT descrlucrare FROM lucrare WHERE idlucrare = ra.idlucrare)"))
               + QStringLiteral(" FROM miscare AS m LEFT JOIN repereaviz AS ra ON m.idreperaviz = ra.idreperaviz")
               + denumire.arg(QStringLiteral("ra"))
               + QStringLiteral(" LEFT JOIN doc AS d ON ra.iddoc = d.iddoc AND d.datadoc >= :pdatastart AND d.datadoc <= "
                                ":pdatafinal LEFT JOIN tipdoc AS td ON d.tipdoc = td.tipdoc LEFT JOIN gestiune AS g ON "
                                "ra.idgestiune = g.idgestiune WHERE ra.idreper = :pidreper")
               + inPerioada(QStringLiteral("m.datadoc"))
               + QStringLiteral(" AND d.stare <> 'A' AND m.idreperaviz IS NOT NULL") + gestiune(QStringLiteral("ra"))
               + firma;
        // One row per fiscal receipt line, negated in the same way. Lines that carry an iddoc are
        // left out, and the period is tested on the line's own date because no document is joined.
        sql += QStringLiteral(" UNION SELECT rbf.idreperbonfiscal, rbf.idgestiune, rbf.idreper, -rbf.cantitate, nom.um, "
                              "dr.denreper_ro, ")
               + operatiuneIesire + QStringLiteral(", rbf.datadoc")
               + coloaneComune(QStringLiteral("NULL"), QStringLiteral("NULL"), pretNetRbf, QStringLiteral("'RON'"),
                               QStringLiteral("'Bon fiscal'"), QStringLiteral("''"), QStringLiteral("'DIVERSI'"),
                               QStringLiteral("rbf.iddoc"), QStringLiteral("rbf"), QStringLiteral("NULL"),
                               QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                               QStringLiteral("rbf.cantitate"), QStringLiteral("''"), QStringLiteral("''"),
                               QStringLiteral("''"))
               + QStringLiteral(" FROM miscare AS m LEFT JOIN reperebonfiscal AS rbf ON rbf.idreperbonfiscal = "
                                "m.idreperbonfiscal")
               + denumire.arg(QStringLiteral("rbf"))
               + QStringLiteral(" LEFT JOIN gestiune AS g ON rbf.idgestiune = g.idgestiune WHERE rbf.idreper = :pidreper "
                                "AND rbf.iddoc IS NULL AND m.idreperbonfiscal IS NOT NULL")
               + inPerioada(QStringLiteral("rbf.datadoc")) + gestiune(QStringLiteral("rbf"));
    }
    // Positions count the columns of the first SELECT: date, operation, product name, document
    // type, document id. Descending operation puts the 'INTRARE' captions before the 'IESIRE'
    // ones, so on the same day goods come in before they go out.
    return sql + QStringLiteral(" ORDER BY 8, 7 DESC, 6, 13, 16");
}

// Rows are appended in display order, so the order of the calls is the layout: opening stock,
// movements, separator, closing stock, totals. With no row selected it shows a message and
// returns, leaving the product label empty and the previous card in place.
void TsituatieStocuriFM::afiseazaFisaMagazie()
{
    denProdusLL->clear();
    const int rand = stocLV->selectedRow();
    if (rand < 0) {
        platform::ui::message(QStringLiteral("Selectati produsul pentru care doriti sa afisati fisa de magazie"), QString());
        return;
    }
    denProdusLL->setText(stocLV->text(rand, pozitieColoana.at(cProdus)));
    fisaMagazieLV->clear();
    const bool cumulat = cumulatCB->isChecked();
    // A hidden check box keeps its tick, so a tick counts only while the box is visible.
    // adaugaRandStocLaData makes the same tests; the two must agree, or the opening and closing
    // stock would be computed for other options than the movements.
    const bool nivelFirma = laNivelDeFirmaCB->isVisible() && laNivelDeFirmaCB->isChecked();
    const bool doarLot = doarPentruNIRSelectatCB->isVisible() && doarPentruNIRSelectatCB->isChecked();
    const bool preturiIntrare = inclusivPretIntrareCB->isChecked();
    // The ids come from the cells of the selected row, and a blank cell reads as 0. The batch id
    // is used only when the card is limited to a batch.
    const int idReper = celulaSelectata(cIdReper).toInt();
    const int idGestiune = celulaSelectata(cIdGestiune).toInt();
    const int idRepernir = celulaSelectata(cIdRepernir).toInt();

    platform::Query q(principalFM()->facturareDB);
    q.setSql(compuneInterogareFisa(cumulat, nivelFirma, doarLot, preturiIntrare, idRepernir));
    q.setParam(QStringLiteral("pidreper"), idReper);
    // The cumulative query has no such placeholder.
    if (!cumulat)
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    // A date that cannot be converted is reported here and ends the card, which has already been
    // cleared. This comes before adaugaRandStocLaData, which parses the same texts outside any try
    // block.
    try {
        q.setParam(QStringLiteral("pdatastart"), utilityFM()->convertesteDataPentruSql(dataStartEB->text()));
        q.setParam(QStringLiteral("pdatafinal"), utilityFM()->convertesteDataPentruSql(dataFinalEB->text()));
    } catch (const std::invalid_argument &e) {
        platform::ui::error(QString::fromStdString(e.what()));
        return;
    }
    // Has to precede the movements, because the row goes to the end of the list.
    adaugaRandStocLaData(idReper, idGestiune, dataStartEB->text(), false);
    q.open();
    // The totals are members and still hold the previous card; an empty unit marks a free slot.
    for (int i = 0; i < 30; ++i) {
        umFisa[i].clear();
        cantitatiFisa[i] = 0;
    }
    // Adds a quantity to its unit within the block of ten slots starting at `primul`. The first
    // free slot is taken by a new unit, so slots fill without gaps: with BUC first and KG second,
    // block 20 uses slots 20 and 21. Quantities in different units are never added together. Once
    // ten units are in use, a further one is not counted.
    auto aduna = [this](int primul, const QString &um, double cantitate) {
        for (int i = primul; i < primul + 10; ++i) {
            if (umFisa[i].isEmpty()) {
                umFisa[i] = um;
                cantitatiFisa[i] = cantitate;
                return;
            }
            if (umFisa[i] == um) {
                cantitatiFisa[i] += cantitate;
                return;
            }
        }
    };
    // Collected first and handed over in a single call, so the widget is not updated for each
    // movement. The tree widget then owns the items.
    QList<QTreeWidgetItem *> randuri;
    for (q.first(); !q.eof(); q.next()) {
        // idreper comes first, followed by the names in campuriFisa, 24 cells in all. Their order
        // fixes the cell numbers used for the extra rows: 3 is the date, 4 the operation, 5 the
        // quantity and 6 the unit.
        QStringList celule{q.field(QStringLiteral("idreper")).asString()};
        for (const char *camp : campuriFisa) {
            QString t = q.field(QString::fromLatin1(camp)).asString();
            // Text made up only of blanks is shown as an empty cell; other values keep their
            // spaces.
            if (t.trimmed().isEmpty())
                t.clear();
            celule << t;
        }
        randuri << new QTreeWidgetItem(celule);
        const QString um = q.field(QStringLiteral("um")).asString();
        // Parsed from the exact text of the field, not from the string shown in the cell.
        const double cantitate = CantitateStoc::dinText(q.field(QStringLiteral("cantitate")).asExactText()).valoare();
        // Each movement is counted twice: in the overall block and in one of the other two. Only
        // the exact caption 'INTRARE' goes to the entries; a reversed entry is counted with the
        // exits. An entry of 10, an exit of -4 and an 'INTRARE-STORNARE' of -2 give 10 entered, -6
        // in the second block and 4 overall.
        aduna(20, um, cantitate);
        aduna(q.field(QStringLiteral("operatiune")).asString() == QLatin1String("INTRARE") ? 0 : 10, um, cantitate);
    }
    fisaMagazieLV->addTopLevelItems(randuri);

    // Builds a row with the same 24 cells as a movement, so that dates, quantities and units line
    // up under the same columns.
    auto randFisa = [this](const QString &data, const QString &operatiune, const QString &cantitate,
                           const QString &um) {
        QStringList celule(24, QString());
        celule[3] = data;
        celule[4] = operatiune;
        celule[5] = cantitate;
        celule[6] = um;
        fisaMagazieLV->addTopLevelItem(new QTreeWidgetItem(celule));
    };
    randFisa(QString(), QString(), QStringLiteral("------------"), QStringLiteral("----------"));
    // Closing stock at the end date, computed separately and not derived from the rows above.
    adaugaRandStocLaData(idReper, idGestiune, dataFinalEB->text(), true);
    // Number of decimals for the totals only; the movement rows show quantities as the database
    // returns them.
    const int zecimale = principalFM()->optiune29;
    // One row per unit. Since a block fills from its first slot without gaps, the first empty unit
    // ends it.
    for (int i = 0; i < 10 && !umFisa[i].isEmpty(); ++i)
        randFisa(QStringLiteral("TOTAL"), QStringLiteral("Intrat"), formateazaCantitate(cantitatiFisa[i], zecimale),
                 umFisa[i]);
    for (int i = 10; i < 20 && !umFisa[i].isEmpty(); ++i)
        randFisa(QString(), QStringLiteral("Iesit"), formateazaCantitate(cantitatiFisa[i], zecimale), umFisa[i]);
    // The sum of the period's movements alone; the opening stock is not part of it.
    for (int i = 20; i < 30 && !umFisa[i].isEmpty(); ++i)
        randFisa(QStringLiteral("DIFERENTA"), QString(), formateazaCantitate(cantitatiFisa[i], zecimale), umFisa[i]);
}

// Adds the opening (`inchidere` false) or closing (true) stock to the card. One of three
// calculations is chosen by the window's options, and its result is then read from the temporary
// table stocCantitativLaDataTMP.
void TsituatieStocuriFM::adaugaRandStocLaData(int idReper, int idGestiune, const QString &data, bool inchidere)
{
    platform::Database &db = principalFM()->facturareDB;
    StocLaData stoc(db, principalFM()->optiune3);
    // Throws std::invalid_argument on a malformed date, before any calculation is started.
    const QDate zi = dataDinText(data);
    const bool cumulat = cumulatCB->isChecked();
    // Company level is tested first and so wins over the batch option. It gets warehouse 0 in
    // cumulative mode, and the ticked warehouses with blanks removed: " ( 1 , 2 ) " becomes
    // "(1,2)", and none ticked gives an empty text. The batch calculation is used only for a
    // single warehouse, because it needs both ids from the selected row.
    if (laNivelDeFirmaCB->isVisible() && laNivelDeFirmaCB->isChecked())
        stoc.calculeazaStocCantitativGestiuniLaData(idReper, cumulat ? 0 : idGestiune, zi, inchidere,
                                                    construiesteListaGestiuniBifate().remove(QLatin1Char(' ')));
    else if (doarPentruNIRSelectatCB->isVisible() && doarPentruNIRSelectatCB->isChecked() && !cumulat)
        stoc.calculeazaStocCantitativLotLaData(idReper, idGestiune, zi, inchidere, celulaSelectata(cIdRepernir).toInt());
    else
        stoc.calculeazaStocCantitativLaData(idReper, idGestiune, zi, inchidere);
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM stocCantitativLaDataTMP"));
    q.open();
    // Writes one card row for each row of the result, so an empty result adds none.
    for (q.first(); !q.eof(); q.next()) {
        QStringList celule(24, QString());
        // The caption sits in the date column and includes the date as it was typed.
        celule[3] = (inchidere ? QStringLiteral("Stoc final la ") : QStringLiteral("Stoc inceput la ")) + data;
        // An empty stock value is shown as "0", so the row never has a blank quantity.
        const QString cantitate = q.field(QStringLiteral("stoc")).asString();
        celule[5] = cantitate.trimmed().isEmpty() ? QStringLiteral("0") : cantitate;
        celule[6] = q.field(QStringLiteral("um")).asString();
        fisaMagazieLV->addTopLevelItem(new QTreeWidgetItem(celule));
    }
    // The card calls this method twice, for the opening and the closing stock, and both results go
    // under the same table name. Dropping it here keeps the first result from reaching the second
    // reading.
    q.setSql(QStringLiteral("DROP TABLE IF EXISTS stocCantitativLaDataTMP"));
    q.exec();
}
