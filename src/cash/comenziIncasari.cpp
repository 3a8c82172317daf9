/*
 * Binds the receipt, collection and payment commands to their windows, and gives the invoice
 * window two functions for opening windows of this area. Where one window serves several modes,
 * the binding carries a second function that writes the mode into public fields of the window.
 * Such a command sets its own mode instead of counting on a default, since a value left by another
 * command could otherwise carry over.
 */
#include "cash/comenziIncasari.h"

#include "app/principal.h"
#include "cash/chiVechi.h"
#include "cash/chitanta.h"
#include "cash/chitantaMultipla.h"
#include "cash/incasare.h"
#include "cash/incasareMultipla.h"
#include "cash/dispozitiepi.h"
#include "cash/dispozitiepiVechi.h"
#include "cash/limitaCreditareFirma.h"
#include "cash/setariTermenPlataClienti.h"
#include "cash/situatieIncasariPeGrupe.h"
#include "cash/situatiePlati.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>

namespace {

// The buyer-panel commands of the invoice window that open windows of this area.
void leagaFerestreFactura()
{
    // f is a reference, so the assignments land in the object that ferestreExterne() keeps; with a
    // local copy both handlers would be lost on return.
    facturaserv::FerestreExterne &f = facturaserv::ferestreExterne();
    f.limitaCreditareFirma = [](const QString &denFirma) {
        // The name goes in before showModal, because a modal call returns only once the window has
        // been closed.
        limitaCreditareFirmaFM()->Edit1->setText(denFirma);
        platform::ui::showModal(limitaCreditareFirmaFM());
    };
    f.setariTermenPlataClienti = [] { platform::ui::showModal(setariTermenPlataClientiFM()); };
}

} // namespace

void leagaComenziIncasari()
{
    TprincipalFM *p = principalFM();
    p->leagaComanda(QStringLiteral("EmiteChitantalaosingurafactura1"), [] { return chitantaFM(); }, [] {
        chitantaFM()->chitantaPeTeren = false;
        chitantaFM()->modDeschidere = 0;
        return true;
    });
    p->leagaComanda(QStringLiteral("EmiteChitantaMultipla1"), [] { return chitantaMultiplaFM(); }, [] {
        chitantaMultiplaFM()->chitantaPeTeren = false;
        chitantaMultiplaFM()->modDeschidere = 0;
        return true;
    });
    // Same window as EmiteChitantaMultipla1; chitantaPeTeren alone tells the two commands apart.
    p->leagaComanda(QStringLiteral("Chitanteemisepeteren1"), [] { return chitantaMultiplaFM(); }, [] {
        chitantaMultiplaFM()->chitantaPeTeren = true;
        chitantaMultiplaFM()->modDeschidere = 0;
        return true;
    });
    p->leagaComanda(QStringLiteral("VizualizareChitante1"), [] { return chiVechiFM(); });
    p->leagaComanda(QStringLiteral("PreluareDocumentdeIncasare1"), [] { return incasareFM(); }, [] {
        incasareFM()->modDeschidere = 0;
        return true;
    });
    p->leagaComanda(QStringLiteral("PreluareDocumentdeIncasareMultipla1"), [] { return incasareMultiplaFM(); }, [] {
        incasareMultiplaFM()->modDeschidere = 0;
        return true;
    });
    p->leagaComanda(QStringLiteral("Plati1"), [] { return situatiePlatiFM(); });
    p->leagaComanda(QStringLiteral("EmitereDPDI1"), [] { return dispozitiepiFM(); }, [] {
        dispozitiepiFM()->dispozitiePeTeren = false;
        return true;
    });
    // TdispozitiepiFM::FormShow reads dispozitiePeTeren to show or hide the typed number field, so
    // the flag has to be set before the window is shown.
    p->leagaComanda(QStringLiteral("PreluareDPDIemisepeteren1"), [] { return dispozitiepiFM(); }, [] {
        dispozitiepiFM()->dispozitiePeTeren = true;
        return true;
    });
    p->leagaComanda(QStringLiteral("VizualizareSituatii1"), [] { return dispozitiepiVechiFM(); });
    p->leagaComanda(QStringLiteral("Seteazatermendeplatafacturilaclienti1"), [] { return setariTermenPlataClientiFM(); });
    p->leagaComanda(QStringLiteral("Limitacreditarefirme1"), [] { return limitaCreditareFirmaFM(); });
    p->leagaComanda(QStringLiteral("Situatiaincasarilorpegrupe1"), [] { return situatieIncasariPeGrupeFM(); });
    leagaFerestreFactura();
}
