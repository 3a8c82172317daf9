#include "catalog/comenziParteneri.h"

#include "app/principal.h"
#include "catalog/prelClienti.h"

void leagaComenziParteneri()
{
    principalFM()->leagaComanda(QStringLiteral("Firme1"), [] { return prelClientiFM(); });
}
