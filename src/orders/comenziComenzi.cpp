/*
 * Ties the menu command STATUSdocumente1 to the document status window.
 */
#include "orders/comenziComenzi.h"

#include "app/principal.h"
#include "orders/prelSTATUS.h"

void leagaComenziComenzi()
{
    principalFM()->leagaComanda(QStringLiteral("STATUSdocumente1"), [] { return prelStatusFM(); });
}
