/*
 * Finds the received line that a reversal will point to, using two linked queries. nirVechiQ holds
 * the documents of a date range that contain a matching line, and continutNirQR holds the lines of
 * the document it currently stands on. The preset ids are bound when afiseazaBBClick runs and
 * compared again in selecteazaBBClick, so they have to be set before the list is shown and left
 * alone until the choice is made. An accepted line is copied into the public members, so the
 * caller does not depend on the queries still being open.
 */
#include "stock/listaNirStorno.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TlistaNirStornoFM *listaNirStornoFM()
{
    return platform::ui::instance<TlistaNirStornoFM>();
}

namespace {

// Builds the pattern for a "contains" search: " abc " becomes "%ABC%". The upper case is needed
// because the SQL compares it with upper(column). An empty field would give "%%", so
// afiseazaBBClick tests for empty text before it uses this.
QString tiparListaNirStorno(const QLineEdit *e)
{
    return QLatin1Char('%') + e->text().trimmed().toUpper() + QLatin1Char('%');
}

} // namespace

TlistaNirStornoFM::TlistaNirStornoFM(QWidget *parent)
    : TlistaStornoFM({QStringLiteral("listaNirStornoFM"), QStringLiteral("Lista NIR-uri la care se face STORNO"),
                      QStringLiteral("Continut Document (dublu click pe reper pentru selectie sau apasati butonul "
                                     "selecteaza reper)"),
                      0},
                     parent)
{
}

TlistaNirStornoFM::~TlistaNirStornoFM() = default;

void TlistaNirStornoFM::documentSchimbat()
{
    // The lines of the document the operator clicks (or reaches by keys).
    if (isVisible())
        incarcaContinutNir();
}

void TlistaNirStornoFM::denumireSchimbata()
{
    // Typing in a filter refreshes a list that is already open. Before the first listing nothing
    // happens, so the operator is not asked for missing dates at each change.
    if (nirVechiQ->isActive())
        afiseazaBBClick();
}

void TlistaNirStornoFM::afiseazaBBClick()
{
    // Both queries are closed before the dates are checked, so a refused request leaves no rows
    // from an earlier search that could still be selected.
    nirVechiQ->close();
    continutNirQR->close();
    // Both ends of the interval are required. If both are missing, the message asks for the start
    // date first.
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        platform::ui::message(delaEB->text().trimmed().isEmpty()
                                  ? QStringLiteral("Alegeti data de pornire pentru intervalul in care doriti lista "
                                                   "nir-urilor.")
                                  : QStringLiteral("Alegeti data de final pentru intervalul in care doriti lista "
                                                   "nir-urilor."),
                              QStringLiteral("Mesaj"));
        return;
    }
    // Shared by the two halves of the UNION: the document must hold a line of this product in this
    // warehouse that is not itself the reversal of another line. As an EXISTS test it does not
    // multiply the document when several lines match.
    const QString linie = QStringLiteral("EXISTS (SELECT 1 FROM reperenir rn WHERE rn.iddoc = d.iddoc AND rn.idreper "
                                         "= :pidreper AND rn.idgestiune = :pidgestiune AND rn.idrepernirstorno IS NULL)");
    // Receipt notes of the preset supplier. The inner joins to doc_factura and factura mean that a
    // note without an invoice is not listed, and a note with two different invoices appears once
    // for each. BETWEEN includes both end dates.
    QString sql = QStringLiteral(
        "SELECT d.nrdoc, d.iddoc, d.idfirma, d.stare, d.datadoc, d.valdoc, d.obsnir, d.idang, f.adrfirma, j.denjudet, "
        "CASE WHEN d.stare = '2' THEN f.denfirma WHEN d.stare = 'A' THEN '** ANULAT **' END AS denfirma, "
        "d.neplatitortva, d.codvaluta, fa.nrfactura, fa.datafactura, tf.descrtipfact AS tipdoc "
        "FROM doc d JOIN doc_factura df ON df.iddoc = d.iddoc JOIN factura fa ON fa.idfactura = df.idfactura "
        "JOIN firma f ON f.idfirma = d.idfirma LEFT JOIN judet j ON j.codjudet = f.codjudet "
        "LEFT JOIN tipfactura tf ON tf.tipfactura = fa.tipdoc "
        "WHERE d.tipdoc = 'NIR' AND d.stare <> 'A' AND d.datadoc BETWEEN CAST(:pdela AS date) AND CAST(:ppanala AS "
        "date) AND d.idfirma = :pidfirma AND ")
        + linie;
    // The optional filters are added before the UNION, so they restrict the receipt notes only.
    // Transfer notes are listed whatever these two fields contain.
    if (!beneficiarEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(f.denfirma) LIKE :pbeneficiar");
    if (!observatiiEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(d.obsnir) LIKE :pobservatii");
    // UNION pairs columns by position, so this half must give the same 16 columns in the same
    // order, with NULL where a transfer note has no supplier or invoice data. The closing ORDER BY
    // sorts the combined result, newest date first. Both halves use the same parameter names, so
    // each value is set once.
    sql += QStringLiteral(
               " UNION SELECT d.nrdoc, d.iddoc, d.idfirma, d.stare, d.datadoc, d.valdoc, d.obsnir, d.idang, NULL, NULL, "
               "NULL, d.neplatitortva, d.codvaluta, NULL, NULL, "
               "(SELECT tf.tipdoc FROM tipfactura tf WHERE tf.tipdoc = d.tipdoc LIMIT 1) "
               "FROM doc d WHERE d.tipdoc = 'BT' AND d.stare <> 'A' AND d.idfirma IS NULL AND ")
        + linie
        + QStringLiteral(" AND d.datadoc BETWEEN CAST(:pdela AS date) AND CAST(:ppanala AS date) "
                         "ORDER BY datadoc DESC, iddoc DESC");
    nirVechiQ->setSql(sql);
    TutilityFM *u = utilityFM();
    nirVechiQ->setParam(QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text()));
    nirVechiQ->setParam(QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text()));
    nirVechiQ->setParam(QStringLiteral("pidfirma"), idFirma);
    nirVechiQ->setParam(QStringLiteral("pidreper"), idReper);
    nirVechiQ->setParam(QStringLiteral("pidgestiune"), idGestiune);
    // Repeats the tests that added the placeholders, so that a value is set only for a parameter
    // present in the text. Change both places together.
    if (!beneficiarEB->text().trimmed().isEmpty())
        nirVechiQ->setParam(QStringLiteral("pbeneficiar"), tiparListaNirStorno(beneficiarEB));
    if (!observatiiEB->text().trimmed().isEmpty())
        nirVechiQ->setParam(QStringLiteral("pobservatii"), tiparListaNirStorno(observatiiEB));
    nirVechiQ->open();
    DBGrid1->setDataset(nirVechiQ);
    DBGrid1->setColumns({QStringLiteral("nrdoc"), QStringLiteral("datadoc"), QStringLiteral("denfirma"),
                         QStringLiteral("tipdoc"), QStringLiteral("nrfactura"), QStringLiteral("datafactura")},
                        {QStringLiteral("Nr.doc."), QStringLiteral("Data"), QStringLiteral("Furnizor"),
                         QStringLiteral("Doc. furnizor"), QStringLiteral("Serie"), QStringLiteral("Data")});
}

// Every line of the current document, reversal lines included.
void TlistaNirStornoFM::incarcaContinutNir()
{
    // Closed first, so that when there is no current document the lines of the previous one do not
    // remain selectable.
    continutNirQR->close();
    if (!nirVechiQ->isActive() || nirVechiQ->isEmpty())
        return;
    continutNirQR->setSql(QStringLiteral("SELECT * FROM reperenir WHERE iddoc = :piddoc ORDER BY poznir"));
    // Takes the id from the row nirVechiQ stands on now, so this has to run again whenever that
    // row changes, which is what documentSchimbat does while the window is visible.
    continutNirQR->setParam(QStringLiteral("piddoc"), nirVechiQ->field(QStringLiteral("iddoc")).asInteger());
    continutNirQR->open();
    DBGrid2->setDataset(continutNirQR);
    DBGrid2->setColumns({QStringLiteral("poznir"), QStringLiteral("denprodus"), QStringLiteral("cantfurniz"),
                         QStringLiteral("cantrecep"), QStringLiteral("um"), QStringLiteral("pretftvafurniz"),
                         QStringLiteral("codvaluta"), QStringLiteral("stoc_ramas_recep"), QStringLiteral("lot"),
                         QStringLiteral("dataexpirare")},
                        {QStringLiteral("Poz"), QStringLiteral("Produs"), QStringLiteral("Cant. furnizata"),
                         QStringLiteral("Cant. receptionata"), QStringLiteral("UM"),
                         QStringLiteral("Pret fara TVA furnizor"), QStringLiteral("Moneda"), QStringLiteral("Stoc"),
                         QStringLiteral("Lot"), QStringLiteral("DataExpirare")});
}

void TlistaNirStornoFM::selecteazaBBClick()
{
    // The grid shows the whole document, so the current line may be of another product or
    // warehouse. The tests for a closed or empty query come first because the field reads after
    // them need a current row. On refusal the window stays open for another try.
    if (!continutNirQR->isActive() || continutNirQR->isEmpty()
        || continutNirQR->field(QStringLiteral("idreper")).asInteger() != idReper
        || continutNirQR->field(QStringLiteral("idgestiune")).asInteger() != idGestiune) {
        platform::ui::ask({QStringLiteral("ATENTIONARE"),
                           QStringLiteral("ATENTIE.\r\nAti selectat un reper diferit de cel preluat la "
                                          "STORNO.\r\nSelectati reperul corespunzator."),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    // Copied before close(), while both queries still stand on the chosen document and line.
    preiaReperSelectat();
    m_ales = true;
    close();
}

// Reads the current rows of both queries without checking them, so the caller must already have
// made sure there is a line, as selecteazaBBClick does. The document number comes from nirVechiQ
// and everything else from the line.
void TlistaNirStornoFM::preiaReperSelectat()
{
    const platform::Query *l = continutNirQR;
    idReperNir = l->field(QStringLiteral("idrepernir")).asInteger();
    nrDocNir = nirVechiQ->field(QStringLiteral("nrdoc")).asString();
    pozNir = l->field(QStringLiteral("poznir")).asInteger();
    pretFurnizor = l->field(QStringLiteral("pretftvafurniz")).asFloat();
    pretReceptie = l->field(QStringLiteral("pretftvarecep")).asFloat();
    // The lowest quantity a reversal may carry: with 12.5 left on the line it is -12.5.
    // Subtracting from 0 gives plain 0 for an exhausted line, where a unary minus would give -0.
    cantitateMinima = 0 - l->field(QStringLiteral("stoc_ramas_recep")).asFloat();
    lot = l->field(QStringLiteral("lot")).asString();
    const QDate expirare = l->field(QStringLiteral("dataexpirare")).asDate();
    // A line without an expiry date hands back an empty text, otherwise the form is day first,
    // such as 05.03.2024.
    dataExpirare = expirare.isValid() ? expirare.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// An idReperNir of 0 is the mark for "nothing chosen". The prices and cantitateMinima keep their
// previous values, so they mean something only while idReperNir is not 0.
void TlistaNirStornoFM::golesteSelectia()
{
    idReperNir = 0;
    nrDocNir.clear();
    pozNir = 0;
    lot.clear();
    dataExpirare.clear();
}
