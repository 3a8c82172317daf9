#include "app/comenzi.h"

#include "admin/comenziAdministrare.h"

void leagaComenzileFerestrelor()
{
    leagaComenziAdministrare();
}
