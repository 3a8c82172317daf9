/*
 * Registers the partner-company menu commands on the main window, each name paired with a lambda
 * that returns its window. The accessor runs inside the lambda, so registering a command does not
 * ask for its window; principalFM() must already be usable when this is called.
 */
#include "catalog/comenziParteneri.h"

#include "app/principal.h"
#include "catalog/agendaFirma.h"
#include "catalog/asociereFirmaAgent.h"
#include "catalog/asociereZonaJudet.h"
#include "catalog/prelClienti.h"
#include "catalog/prelClientiPunctLucru.h"
#include "catalog/prelTara.h"
#include "catalog/preluareZona.h"

void leagaComenziParteneri()
{
    TprincipalFM *p = principalFM();
    p->leagaComanda(QStringLiteral("Firme1"), [] { return prelClientiFM(); });
    p->leagaComanda(QStringLiteral("Tari1"), [] { return prelTaraFM(); });
    p->leagaComanda(QStringLiteral("PuncteLucruFirme"), [] { return prelClientiPunctLucruFM(); });
    p->leagaComanda(QStringLiteral("Agendafirme1"), [] { return agendaFirmaFM(); });
    p->leagaComanda(QStringLiteral("DefinireZone1"), [] { return preluareZonaFM(); });
    p->leagaComanda(QStringLiteral("AsociereZoneJudete1"), [] { return asociereZonaJudetFM(); });
    p->leagaComanda(QStringLiteral("AsociereAgentiFirme1"), [] { return asociereFirmaAgentFM(); });
}
