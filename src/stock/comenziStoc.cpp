#include "stock/comenziStoc.h"

#include "app/principal.h"
#include "stock/situatieStocuri.h"
#include "stock/situatieStocuriUserStoc.h"
#include "stock/situatieStocAtentionare.h"
#include "stock/situatieStocFurnizori.h"

void leagaComenziStoc()
{
    TprincipalFM *principal = principalFM();
    principal->leagaComanda(QStringLiteral("STOCURI1"), [] { return situatieStocuriFM(); });
    principal->leagaComanda(QStringLiteral("StocuricantitativelaniveldeGESTIUNE1"),
                            [] { return situatieStocuriUserStocFM(); });
    principal->leagaComanda(QStringLiteral("Situatiestocuripefurnizori1"), [] { return situatieStocFurnizoriFM(); });
    principal->leagaComanda(QStringLiteral("Alertastocuri1"), [] { return situatieStocAtentionareFM(); });
}
