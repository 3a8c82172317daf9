/*
 * Finds issued documents for one buyer within a date range, shows the lines of the current one
 * with the quantity already reversed, and hands the chosen line back through public fields. The
 * opener sets the searched ids first; afiseazaBBClick then builds and opens nirVechiQ, and
 * afiseazaPozitiiFactura reloads continutNirQR from its current row. A change of document or of
 * the product text goes through that same reload. selecteazaBBClick checks the current line before
 * preiaPozitiaSelectata copies it, so the current rows of the two queries are the state that the
 * methods share.
 */
#include "invoicing/listaFacturaStorno.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TlistaFacturaStornoFM *listaFacturaStornoFM()
{
    return platform::ui::instance<TlistaFacturaStornoFM>();
}

namespace {

void atentionareStorno(const QString &text)
{
    platform::ui::ask({QStringLiteral("ATENTIONARE"), text, platform::ui::Icon::Warning, platform::ui::Ok,
                       platform::ui::Ok});
}

// Builds a "contains" pattern in capitals, because the queries compare it with upper(column): "
// surub m8 " becomes "%SURUB M8%". Blank text would give "%%", so the callers test for it first
// and leave the condition out.
QString tipar(const QString &text)
{
    return QLatin1Char('%') + text.trimmed().toUpper() + QLatin1Char('%');
}

} // namespace

TlistaFacturaStornoFM::TlistaFacturaStornoFM(QWidget *parent)
    : TlistaStornoFM({QStringLiteral("listaFacturaStornoFM"), QStringLiteral("Lista FACTURI EMISE la care se face STORNO"),
                      QStringLiteral("(dublu click pe reper pentru selectie sau apasati butonul selecteaza reper)"), 60,
                      true},
                     parent)
{
    DBGrid1->setDataset(nirVechiQ);
    DBGrid1->setColumns({QStringLiteral("nrdoc"), QStringLiteral("datadoc"), QStringLiteral("denfirma"),
                         QStringLiteral("tipdoc"), QStringLiteral("nrfactura"), QStringLiteral("datafactura"),
                         QStringLiteral("tipdoc")},
                        {QStringLiteral("Nr.doc."), QStringLiteral("Data"), QStringLiteral("Beneficiar"),
                         QStringLiteral("Doc. beneficiar"), QStringLiteral("Serie"), QStringLiteral("Data"),
                         QStringLiteral("TipDoc")});
    // cantitate_rand and stornat are not table columns but aliases computed in
    // afiseazaPozitiiFactura, so a rename there must be repeated here.
    DBGrid2->setDataset(continutNirQR);
    DBGrid2->setColumns({QStringLiteral("pozfact"), QStringLiteral("denprodus"), QStringLiteral("cantitate_rand"),
                         QStringLiteral("um"), QStringLiteral("pretfaratva"), QStringLiteral("stornat")},
                        {QStringLiteral("Poz"), QStringLiteral("Produs"), QStringLiteral("Cantitate"), QStringLiteral("UM"),
                         QStringLiteral("Pret Vanzare"), QStringLiteral("Stornat")});
    // The choice is read from the current row, so the grids select whole rows and never open an
    // editor.
    for (platform::ui::DbGrid *g : {DBGrid1, DBGrid2}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    // The stretch goes in first and the label is then inserted before it, which leaves the label
    // at the far left of the row.
    randDenumire()->insertStretch(0, 1);
    randDenumire()->insertWidget(0, new QLabel(QStringLiteral("Continut FACTURA/AVIZ"), this));
}

TlistaFacturaStornoFM::~TlistaFacturaStornoFM() = default;

// Both dates are required because they are the bounds of BETWEEN. The SQL text is put together
// first and the parameters are bound later under the same tests, so an optional placeholder and
// its value must be added or removed together.
void TlistaFacturaStornoFM::afiseazaBBClick()
{
    if (delaEB->text().trimmed().isEmpty()) {
        platform::ui::message(
            QStringLiteral("Alegeti data de pornire pentru intervalul in care doriti lista FACTURILOR/AVIZELOR."));
        return;
    }
    if (panalaEB->text().trimmed().isEmpty()) {
        platform::ui::message(
            QStringLiteral("Alegeti data de final pentru intervalul in care doriti lista FACTURILOR/AVIZELOR."));
        return;
    }
    // These conditions apply to the lines inside the EXISTS below. A document made up only of
    // reversing lines is therefore not listed, and an id of 0 means that the product or warehouse
    // is not filtered.
    QString liniiFiltru = QStringLiteral("ra.idreperavizstorno IS NULL");
    if (idReperCautat > 0)
        liniiFiltru += QStringLiteral(" AND ra.idreper = :pidreper");
    if (idGestiuneCautata > 0)
        liniiFiltru += QStringLiteral(" AND ra.idgestiune = :pidgestiune");
    // EXISTS keeps a document with three matching lines from appearing three times. The NULL test
    // on d.stare is needed because NULL <> 'A' is not true and would drop documents without a
    // state.
    QString sql = QStringLiteral(
        "SELECT d.nrdoc, d.iddoc, d.idfirma, d.stare, d.datadoc, d.valdoc, d.obsnir, d.idang, f.adrfirma, j.denjudet, "
        "f.denfirma, d.neplatitortva, d.codvaluta, fac.nrfactura, fac.datafactura, tf.descrtipfact AS tipdoc "
        "FROM doc AS d JOIN doc_factura AS df ON df.iddoc = d.iddoc JOIN factura AS fac ON fac.idfactura = df.idfactura "
        "LEFT JOIN tipfactura AS tf ON tf.tipfactura = fac.tipdoc LEFT JOIN firma AS f ON f.idfirma = d.idfirma "
        "LEFT JOIN judet AS j ON j.codjudet = f.codjudet "
        "WHERE d.tipdoc = 'F' AND (d.stare IS NULL OR d.stare <> 'A') AND d.idfirma = :pidfirma "
        "AND d.datadoc BETWEEN CAST(:pdela AS date) AND CAST(:ppanala AS date) "
        "AND EXISTS (SELECT 1 FROM repereaviz AS ra WHERE ra.iddoc = d.iddoc AND ")
        + liniiFiltru + QLatin1Char(')');
    if (!beneficiarEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(f.denfirma) LIKE :pbeneficiar");
    if (!observatiiEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(d.obsnir) LIKE :pobservatii");
    sql += QStringLiteral(" ORDER BY d.datadoc DESC, d.iddoc DESC");
    // The line query is closed too, since its rows belong to the list being replaced. Clearing the
    // parameters drops values whose optional placeholders may be absent from the new text.
    nirVechiQ->close();
    continutNirQR->close();
    nirVechiQ->clearParams();
    nirVechiQ->setSql(sql);
    TutilityFM *u = utilityFM();
    nirVechiQ->setParam(QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text()));
    nirVechiQ->setParam(QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text()));
    nirVechiQ->setParam(QStringLiteral("pidfirma"), idFirmaCautata);
    if (idReperCautat > 0)
        nirVechiQ->setParam(QStringLiteral("pidreper"), idReperCautat);
    if (idGestiuneCautata > 0)
        nirVechiQ->setParam(QStringLiteral("pidgestiune"), idGestiuneCautata);
    if (!beneficiarEB->text().trimmed().isEmpty())
        nirVechiQ->setParam(QStringLiteral("pbeneficiar"), tipar(beneficiarEB->text()));
    if (!observatiiEB->text().trimmed().isEmpty())
        nirVechiQ->setParam(QStringLiteral("pobservatii"), tipar(observatiiEB->text()));
    nirVechiQ->open();
    nirVechiQ->first();
    // Loads the lines of the first document; when nothing was found, the line query simply stays
    // closed.
    afiseazaPozitiiFactura();
}

// With the list closed there is no current document to take iddoc from, so the notice is ignored.
void TlistaFacturaStornoFM::nirVechiDSDataChange()
{
    if (nirVechiQ->isActive())
        afiseazaPozitiiFactura();
}

void TlistaFacturaStornoFM::denprodusEBChange()
{
    if (nirVechiQ->isActive())
        afiseazaPozitiiFactura();
}

// Rebuilds the line query for the current document. Closing it before the early return matters:
// selecteazaBBClick then sees no row instead of lines left from another document.
void TlistaFacturaStornoFM::afiseazaPozitiiFactura()
{
    continutNirQR->close();
    continutNirQR->clearParams();
    if (!nirVechiQ->isActive() || nirVechiQ->isEmpty())
        return;
    // Reversed so far: the reversing lines of documents that are not cancelled.
    const QString stornat = QStringLiteral(
        "COALESCE((SELECT -sum(s.cantitate) FROM repereaviz AS s LEFT JOIN doc AS ds ON ds.iddoc = s.iddoc "
        "WHERE s.idreperavizstorno = ra.idreperaviz AND (ds.stare IS NULL OR ds.stare <> 'A')), 0) AS stornat");
    // With lots on, a line is split by the stock movements that served it: 10 pieces taken as 6
    // and 4 from two lots give two rows. Exit quantities are negated to become positive. A line
    // without such a movement keeps its full quantity and gets lot id 0.
    const bool loturi = principalFM()->optiune2 != 0;
    QString sql = QStringLiteral("SELECT ra.*, ") + stornat + QStringLiteral(", ra.idrepernir AS idrepernirstorno, ");
    if (loturi)
        sql += QStringLiteral("ms.idmiscare_intrare, CASE WHEN ms.idmiscare_iesire IS NULL THEN ra.cantitate ELSE "
                              "-ms.cantitate_iesire END AS cantitate_rand, COALESCE(me.idrepernir, 0) AS idrepernir_lot "
                              "FROM repereaviz AS ra JOIN doc AS d ON d.iddoc = ra.iddoc "
                              "LEFT JOIN miscare AS m ON m.idreperaviz = ra.idreperaviz "
                              "LEFT JOIN miscarestoc AS ms ON ms.idmiscare_iesire = m.idmiscare "
                              "LEFT JOIN miscare AS me ON me.idmiscare = ms.idmiscare_intrare ");
    else
        sql += QStringLiteral("ra.cantitate AS cantitate_rand, 0 AS idrepernir_lot "
                              "FROM repereaviz AS ra JOIN doc AS d ON d.iddoc = ra.iddoc ");
    // Lines that are themselves reversals cannot be picked; both NULL and 0 in idreperavizstorno
    // mark an ordinary line.
    sql += QStringLiteral("WHERE ra.iddoc = :piddoc AND (d.stare IS NULL OR d.stare <> 'A') "
                          "AND (ra.idreperavizstorno IS NULL OR ra.idreperavizstorno = 0)");
    if (!denprodusEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(ra.denprodus) LIKE :pdenprodus");
    sql += QStringLiteral(" ORDER BY ra.pozfact");
    continutNirQR->setSql(sql);
    continutNirQR->setParam(QStringLiteral("piddoc"), nirVechiQ->field(QStringLiteral("iddoc")).asInteger());
    if (!denprodusEB->text().trimmed().isEmpty()) {
        QString t = tipar(denprodusEB->text());
        // Spaces become wildcards, so "surub m8" searches for "%SURUB%M8%" and also finds "SURUB
        // ZINCAT M8". The words must still come in the typed order.
        t.replace(QLatin1Char(' '), QLatin1Char('%'));
        continutNirQR->setParam(QStringLiteral("pdenprodus"), t);
    }
    continutNirQR->open();
}

void TlistaFacturaStornoFM::DBGrid2DblClick()
{
    selecteazaBBClick();
}

// Closes the window only when the current line has the product and warehouse that were asked for.
// Without a row both ids count as 0, so the warning appears unless both searched ids are 0 as
// well.
void TlistaFacturaStornoFM::selecteazaBBClick()
{
    const bool areRand = continutNirQR->isActive() && !continutNirQR->isEmpty();
    if (areRand) {
        // A line is used up when the reversed quantity reaches its own: 5 sold and 5 reversed is
        // refused, while 5 sold and 3 reversed goes on with 2 left.
        const platform::Field stornat = continutNirQR->field(QStringLiteral("stornat"));
        if (!stornat.isNull() && continutNirQR->field(QStringLiteral("cantitate_rand")).asFloat() <= stornat.asFloat()) {
            atentionareStorno(QStringLiteral("ATENTIE.\r\nAcest produs deja a fost stornat la factura selectata.\r\n"
                                       "Selectati reperul de la alta factura."));
            return;
        }
    }
    const int idReper = areRand ? continutNirQR->field(QStringLiteral("idreper")).asInteger() : 0;
    const int idGestiune = areRand ? continutNirQR->field(QStringLiteral("idgestiune")).asInteger() : 0;
    if (idReper != idReperCautat || idGestiune != idGestiuneCautata) {
        atentionareStorno(QStringLiteral("ATENTIE.\r\nAti selectat un reper diferit de cel preluat la STORNO.\r\nSelectati "
                                   "reperul corespunzator."));
        return;
    }
    if (areRand) {
        // The fields are filled before m_ales is raised and the window closes.
        preiaPozitiaSelectata();
        m_ales = true;
    }
    close();
}

// Reads the current rows of both queries, so both must be open and not empty; selecteazaBBClick
// makes sure of it through areRand.
void TlistaFacturaStornoFM::preiaPozitiaSelectata()
{
    const platform::Query *l = continutNirQR;
    idReperAvizAles = l->field(QStringLiteral("idreperaviz")).asInteger();
    // Comes from the entry movement of the lot and is 0 when lots are off, unlike
    // idReperNirLotAles below, which takes the idrepernir stored on the line itself.
    idReperNirAles = l->field(QStringLiteral("idrepernir_lot")).asInteger();
    nrDocAles = nirVechiQ->field(QStringLiteral("nrdoc")).asString();
    dataDocAles = nirVechiQ->field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    tipDocFactura = nirVechiQ->field(QStringLiteral("tipdoc")).asString();
    pozitieAleasa = l->field(QStringLiteral("pozfact")).asInteger();
    pretAles = l->field(QStringLiteral("pretfaratva")).asFloat();
    faraTvaAles = l->field(QStringLiteral("faratva")).asInteger();
    umAleasa = l->field(QStringLiteral("um")).asString();
    // What can still be reversed: a row of 10 with 4 reversed gives 6. The check in
    // selecteazaBBClick keeps this above zero.
    cantitateDeStornat = l->field(QStringLiteral("cantitate_rand")).asFloat() - l->field(QStringLiteral("stornat")).asFloat();
    idReperNirLotAles = l->field(QStringLiteral("idrepernirstorno")).asString();
    lotAles = l->field(QStringLiteral("lot")).asString();
    const QDate expirare = l->field(QStringLiteral("dataexpirare")).asDate();
    // A missing expiry date is handed back as empty text.
    dataExpirareAleasa = expirare.isValid() ? expirare.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Setting idReperAvizAles to 0 is what tells the opener that nothing was chosen. The date,
// document type, price and faraTvaAles keep their last values, so they may be read only when that
// id is 1 or more.
void TlistaFacturaStornoFM::golesteSelectia()
{
    idReperAvizAles = 0;
    idReperNirAles = 0;
    pozitieAleasa = 0;
    cantitateDeStornat = 0;
    nrDocAles.clear();
    umAleasa.clear();
    idReperNirLotAles.clear();
    lotAles.clear();
    dataExpirareAleasa.clear();
}
