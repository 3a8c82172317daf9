#include "fiscal/comenziBonFiscal.h"

#include "app/principal.h"
#include "fiscal/cmEmiteBonFiscal.h"
#include "fiscal/limiteCardFidelitate.h"

void leagaComenziBonFiscal()
{
    principalFM()->leagaComanda(QStringLiteral("emitebonfiscal1"), [] { return cmEmiteBonFiscalFM(); });
    principalFM()->leagaComanda(QStringLiteral("DefinireLIMITEDISCOUNTCARD1"), [] { return limiteCardFidelitateFM(); });
}
