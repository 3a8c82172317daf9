#include "app/comenzi.h"

#include "admin/comenziAdministrare.h"
#include "admin/comenziSerieValuta.h"
#include "catalog/comenziNomenclator.h"
#include "catalog/comenziParteneri.h"

void leagaComenzileFerestrelor()
{
    leagaComenziAdministrare();
    leagaComenziSerieValuta();
    leagaComenziParteneri();
    leagaComenziNomenclator();
}
