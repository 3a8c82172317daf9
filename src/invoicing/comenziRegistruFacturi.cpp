/*
 * Attaches the issued-invoice menu commands to their windows. Three of them open the same
 * fsVechiFM() window: the first passes no callback, the other two pass one that ticks a box on it.
 * The remaining commands open a window each and need no preparation.
 */
#include "invoicing/comenziRegistruFacturi.h"

#include "app/principal.h"
#include "invoicing/factServVechi.h"
#include "invoicing/blancoVechi.h"
#include "invoicing/listaFacturi.h"
#include "invoicing/listaFacturiCuDiscount.h"

#include <QCheckBox>

void leagaComenziRegistruFacturi()
{
    TprincipalFM *p = principalFM();
    p->leagaComanda(QStringLiteral("VizualizareAnulareFacturafaraavizeFactServiciietc1"), [] { return fsVechiFM(); });
    p->leagaComanda(QStringLiteral("VizualizareFacturapebazadeavizeFactMarfaetc1"), [] { return fsVechiFM(); }, [] {
        fsVechiFM()->facturiLaAvizeCB->setChecked(true);
        return true;
    });
    p->leagaComanda(QStringLiteral("VizualizareOFERTE1"), [] { return fsVechiFM(); }, [] {
        fsVechiFM()->oferteCB->setChecked(true);
        return true;
    });
    p->leagaComanda(QStringLiteral("Listafacturi1"), [] { return listaFacturiFM(); });
    p->leagaComanda(QStringLiteral("VizualizareAnulareDocumenteBlanco1"), [] { return blancoVechiFM(); });
    p->leagaComanda(QStringLiteral("ListaFacturicudiscount1"), [] { return listaFacturiCuDiscountFM(); });
}
