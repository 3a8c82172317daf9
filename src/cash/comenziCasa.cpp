/*
 * Hands the main window pairs of a command name and a function that returns the window to show.
 * The windows are passed as functions rather than as pointers, so nothing in this code needs one
 * to exist yet. None of these commands sets a mode first, unlike several of those for receipts and
 * collections.
 */
#include "cash/comenziCasa.h"

#include "app/principal.h"
#include "cash/asociazaSerieDocumentCasa.h"
#include "cash/listaDocPrelCasa.h"
#include "cash/prelBanca.h"
#include "cash/prelCasa.h"
#include "cash/prelCasierii.h"
#include "cash/prelGrupa.h"
#include "cash/monetarVechi.h"
#include "cash/prelMonetar.h"
#include "cash/registruBanca.h"
#include "cash/registruCasa.h"
#include "cash/registruIncasariPlati.h"

void leagaComenziCasa()
{
    TprincipalFM *p = principalFM();
    // Two command names lead to the same window, so a change to one binding normally has to be
    // made to both.
    p->leagaComanda(QStringLiteral("Casierii1"), [] { return prelCasieriiFM(); });
    p->leagaComanda(QStringLiteral("CasieriiRGZ1"), [] { return prelCasieriiFM(); });
    p->leagaComanda(QStringLiteral("AsociereSerieChitanteEmiseCasa1"), [] { return asociazaSerieDocumentCasaFM(); });
    p->leagaComanda(QStringLiteral("NomenclatorGrupeDocumenteCasa1"), [] { return prelGrupaFM(); });
    p->leagaComanda(QStringLiteral("PreluareDocumenteCASABANCA1"), [] { return prelCasaFM(); });
    p->leagaComanda(QStringLiteral("RegistruldeCASA1"), [] { return registruCasaFM(); });
    p->leagaComanda(QStringLiteral("Banci1"), [] { return prelBancaFM(); });
    p->leagaComanda(QStringLiteral("PreluareMonetarzilnic1"), [] { return prelMonetarFM(); });
    p->leagaComanda(QStringLiteral("VizualizareMonetare1"), [] { return monetarVechiFM(); });
    p->leagaComanda(QStringLiteral("RegistruBANCA1"), [] { return registruBancaFM(); });
    p->leagaComanda(QStringLiteral("RegistruINCASARIPLATI1"), [] { return registruIncasariPlatiFM(); });
    p->leagaComanda(QStringLiteral("DocumentePreluate1"), [] { return listaDocPrelCasaFM(); });
}
