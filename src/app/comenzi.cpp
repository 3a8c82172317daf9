/*
 * Gathers the menu wiring of the separate program areas in one function, so that start-up needs a
 * single call and does not have to know the areas.
 */
#include "app/comenzi.h"

#include "admin/comenziAdministrare.h"
#include "admin/comenziSerieValuta.h"
#include "cash/comenziCasa.h"
#include "cash/comenziIncasari.h"
#include "catalog/comenziNomenclator.h"
#include "catalog/comenziParteneri.h"
#include "fiscal/comenziBonFiscal.h"
#include "fiscal/comenziCasaMarcat.h"
#include "invoicing/comenziDelegat.h"
#include "invoicing/comenziFactura.h"
#include "invoicing/comenziRegistruFacturi.h"
#include "invoicing/comenziSablonFact.h"
#include "invoicing/comenziSituatieIncasari.h"
#include "orders/comenziComenzi.h"
#include "reports/comenziPreturiIntrare.h"
#include "stock/comenziNir.h"
#include "stock/comenziNirVechi.h"
#include "stock/comenziAviz.h"
#include "stock/comenziStoc.h"
#include "taxauthority/comenziAnaf.h"

// A new area needs both its include above and its call here; without the call its commands are not
// wired by this function. The calls run in sequence, so an exception from one would leave the
// later ones undone.
void leagaComenzileFerestrelor()
{
    leagaComenziAdministrare();
    leagaComenziSerieValuta();
    leagaComenziParteneri();
    leagaComenziNomenclator();
    leagaComenziFactura();
    leagaComenziDelegat();
    leagaComenziRegistruFacturi();
    leagaComenziSablonFact();
    leagaComenziNir();
    leagaComenziNirVechi();
    leagaComenziIncasari();
    leagaComenziCasa();
    leagaComenziAviz();
    leagaComenziStoc();
    leagaComenziAnaf();
    leagaComenziBonFiscal();
    leagaComenziSituatieIncasari();
    leagaComenziCasaMarcat();
    leagaComenziComenzi();
    leagaComenziPreturiIntrare();
}
