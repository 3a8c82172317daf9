/*
 * Binds one main-menu command to the window returned by sablonFactFM(), with no preparation
 * callback.
 */
#include "invoicing/comenziSablonFact.h"

#include "app/principal.h"
#include "invoicing/sablonFact.h"

void leagaComenziSablonFact()
{
    principalFM()->leagaComanda(QStringLiteral("StabilestesiconfigureazaincadrareainformulartipizatdeFACTURA1"),
                                [] { return sablonFactFM(); });
}
