/*
 * Opens the e-transport windows for a register's selected document and fills them from a
 * DocumentRegistru. The functions keep no state here: data goes one way, from the document into
 * the window or on to utilityFM.
 */
#include "taxauthority/etransportRegistre.h"

#include "common/utility.h"
#include "platform/ui/dialogs.h"
#include "taxauthority/anafPrelRoTransport.h"
#include "taxauthority/anaf_DeclaratiiETransport.h"
#include "taxauthority/modifUITFactura.h"

#include <QLabel>
#include <QLineEdit>

namespace etransport {

void genereazaDeclaratie(const DocumentRegistru &d, bool gol)
{
    TanafPrelRoTransportFM *w = anafPrelRoTransportFM();
    if (gol) {
        arataDeclaratieGoala();
        return;
    }
    // idFactura alone picks the kind: 15 gives an invoice (20), while 0 or the default -1 gives a
    // delivery note (30).
    const bool factura = d.idFactura > 0;
    w->preseteazaDinDocument(factura ? 20 : 30, factura ? QStringLiteral("Factura ") : QStringLiteral("Avizul "),
                             d.numar, d.nrDoc, d.data, d.idDoc, d.denFirma, d.uit);
}

void arataDeclaratieGoala()
{
    TanafPrelRoTransportFM *w = anafPrelRoTransportFM();
    w->show();
    w->raise();
}

void arataListaDeclaratii()
{
    anaf_DeclaratiiETransportFM()->show();
    anaf_DeclaratiiETransportFM()->raise();
}

void modificaUit(const DocumentRegistru &d, const QString &eticheta)
{
    TmodifUITFacturaFM *u = modifUITFacturaFM();
    u->Label1->setText(eticheta);
    // Both ids are set before showModal, which hands control to the dialog.
    u->idFactura = d.idFactura;
    u->idDoc = d.idDoc;
    u->uitEB->setText(d.uit);
    platform::ui::showModal(u);
}

void scrieDatePeDocument(const QString &uit)
{
    utilityFM()->scrieDateETransportPeDocument(uit, true);
}

} // namespace etransport
