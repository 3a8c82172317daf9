#include "fiscal/comenziBonFiscal.h"

#include "app/principal.h"
#include "fiscal/cmEmiteBonFiscal.h"

void leagaComenziBonFiscal()
{
    principalFM()->leagaComanda(QStringLiteral("emitebonfiscal1"), [] { return cmEmiteBonFiscalFM(); });
}
