#include "cash/comenziIncasari.h"

#include "app/principal.h"
#include "cash/chiVechi.h"
#include "cash/chitanta.h"
#include "cash/chitantaMultipla.h"
#include "cash/incasare.h"
#include "cash/incasareMultipla.h"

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
}
