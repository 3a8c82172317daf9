/*
 * Ties one main-menu command to the window that nirVechiFM supplies.
 */
#include "stock/comenziNirVechi.h"

#include "app/principal.h"
#include "stock/nirVechi.h"

void leagaComenziNirVechi()
{
    principalFM()->leagaComanda(QStringLiteral("VizualizareNIR2"), [] { return nirVechiFM(); });
}
