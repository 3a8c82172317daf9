/*
 * Ties command names to functions that return the window to open. Each lambda calls its accessor
 * only when it is itself invoked, so this registration asks for none of the windows. The names are
 * plain strings that the compiler cannot check against the menu, so a renamed command has to be
 * changed here too.
 */
#include "fiscal/comenziCasaMarcat.h"

#include "app/principal.h"
#include "fiscal/cmReperAsociere.h"
#include "fiscal/cmSertarIntroducereExtragere.h"
#include "fiscal/cmTastaturaBlocheazaDeblocheaza.h"
#include "fiscal/prelTombola.h"
#include "fiscal/setariCantar.h"
#include "fiscal/cmSetareCoduri.h"
#include "fiscal/listaBonuriFiscaleEmise.h"
#include "fiscal/listaVanzariBonuriFiscale.h"
#include "fiscal/cmSetariAfisajClient.h"
#include "fiscal/cmSetareNumarLogic.h"

void leagaComenziCasaMarcat()
{
    // The main window is fetched once for all the calls, so it has to be available before this
    // runs. The lambdas capture nothing and do not depend on this pointer afterwards.
    TprincipalFM *p = principalFM();
    p->leagaComanda(QStringLiteral("AsociereSetaricasademarcatCalculator1"), [] { return cmSetareNumarLogicFM(); });
    p->leagaComanda(QStringLiteral("AsociereSetariAfisajClient1"), [] { return cmSetariAfisajClientFM(); });
    // A second command name for the same window as the line above; a change to that form shows
    // under both.
    p->leagaComanda(QStringLiteral("SetariConfigurare1"), [] { return cmSetariAfisajClientFM(); });
    p->leagaComanda(QStringLiteral("ListaBonuriemise1"), [] { return listaBonuriFiscaleEmiseFM(); });
    p->leagaComanda(QStringLiteral("AsociereDepartamente1"), [] { return cmSetareDepartamenteFM(); });
    p->leagaComanda(QStringLiteral("AsociereSubgrupe1"), [] { return cmSetareGrupaFM(); });
    p->leagaComanda(QStringLiteral("AsociereModplata1"), [] { return cmSetareModPlataFM(); });
    p->leagaComanda(QStringLiteral("AsociereGrupeTVA1"), [] { return cmSetareGrupaTVAFM(); });
    p->leagaComanda(QStringLiteral("AsociereDepartamentService1"), [] { return cmSetareDepartamenteServiceFM(); });
    p->leagaComanda(QStringLiteral("Mesajpublicitar1"), [] { return cmSetareMesajPublicitarFM(); });
    p->leagaComanda(QStringLiteral("AsociereProduseDepartamente1"), [] { return cmReperAsociereFM(); });
    p->leagaComanda(QStringLiteral("SERTARIntroducereScoaterenumerar1"), [] { return cmSertarIntroducereExtragereFM(); });
    p->leagaComanda(QStringLiteral("TASTATURABlocheazaDeblocheaza1"), [] { return cmTastaturaBlocheazaDeblocheazaFM(); });
    p->leagaComanda(QStringLiteral("DefinesteConfigureazaTOMBOLA1"), [] { return prelTombolaFM(); });
    p->leagaComanda(QStringLiteral("SetariCantar1"), [] { return setariCantarFM(); });
    p->leagaComanda(QStringLiteral("Situatieproduseserviciilivratepebazabonurilorfiscaleemise1"),
                    [] { return listaVanzariBonuriFiscaleFM(); });
}
