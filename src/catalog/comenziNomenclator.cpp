#include "catalog/comenziNomenclator.h"

#include "app/principal.h"
#include "catalog/gestPrima.h"
#include "catalog/gestPrimaLocatii.h"
#include "catalog/nomenclator.h"
#include "catalog/prelAccize.h"
#include "catalog/prelGrupaProdus.h"
#include "catalog/prelUM.h"

void leagaComenziNomenclator()
{
    TprincipalFM *p = principalFM();
    p->leagaComanda(QStringLiteral("Preluarenomenclatorproduse1"), [] { return nomenclatorFM(); });
    // Both "Gestiuni" entries of the main menu run this command.
    p->leagaComanda(QStringLiteral("Gestiuni"), [] { return gestPrimaFM(); });
    p->leagaComanda(QStringLiteral("locatiiInGestiune"), [] { return gestPrimaLocatiiFM(); });
    p->leagaComanda(QStringLiteral("GrupeCategoriiproduse1"), [] { return prelGrupaProdusFM(); });
    p->leagaComanda(QStringLiteral("Unitatidemasura1"), [] { return umFM(); });
    p->leagaComanda(QStringLiteral("NomenclatorAccize1"), [] { return prelAccizeFM(); });
}
