#include "stock/comenziStoc.h"

#include "app/principal.h"
#include "stock/situatieStocuri.h"

void leagaComenziStoc()
{
    principalFM()->leagaComanda(QStringLiteral("STOCURI1"), [] { return situatieStocuriFM(); });
}
