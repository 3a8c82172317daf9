/*
 * Binds main-menu commands to stock windows: four only name the window to open, and four note
 * commands also pass a step that prepares it. The two commands of a pair share one window, so each
 * sets numarTastat itself and does not rely on what the other left there.
 */
#include "stock/comenziStoc.h"

#include "app/principal.h"
#include "stock/bonConsum.h"
#include "stock/bonTransfer.h"
#include "stock/situatieStocuri.h"
#include "stock/situatieStocuriUserStoc.h"
#include "stock/situatieStocAtentionare.h"
#include "stock/situatieStocFurnizori.h"

#include <QLineEdit>

void leagaComenziStoc()
{
    TprincipalFM *principal = principalFM();
    principal->leagaComanda(QStringLiteral("STOCURI1"), [] { return situatieStocuriFM(); });
    principal->leagaComanda(QStringLiteral("StocuricantitativelaniveldeGESTIUNE1"),
                            [] { return situatieStocuriUserStocFM(); });
    principal->leagaComanda(QStringLiteral("Situatiestocuripefurnizori1"), [] { return situatieStocFurnizoriFM(); });
    principal->leagaComanda(QStringLiteral("Alertastocuri1"), [] { return situatieStocAtentionareFM(); });

    // Transfer and consumption notes: automatic number, or the number typed
    // from a paper note issued in the field.
    auto transfer = [] { return bonTransferFM(); };
    // The answer of this step decides whether the window opens; there is nothing to refuse here,
    // so it is true.
    principal->leagaComanda(QStringLiteral("EmiteBonTransfer1"), transfer, [] {
        bonTransferFM()->numarTastat = false;
        return true;
    });
    principal->leagaComanda(QStringLiteral("PreluareBonTransfer1"), transfer, [] {
        bonTransferFM()->nrBTEB->setVisible(true);
        bonTransferFM()->numarTastat = true;
        return true;
    });
    auto consum = [] { return bonConsumFM(); };
    principal->leagaComanda(QStringLiteral("EmiteBonconsum1"), consum, [] {
        bonConsumFM()->numarTastat = false;
        // Both consumption commands set this to 0, so an id left in the shared window does not
        // carry over into the new note.
        bonConsumFM()->idDocImportat = 0;
        return true;
    });
    principal->leagaComanda(QStringLiteral("PreluareBonConsum1"), consum, [] {
        bonConsumFM()->nrBCEB->setVisible(true);
        bonConsumFM()->numarTastat = true;
        bonConsumFM()->idDocImportat = 0;
        return true;
    });
}
