/*
 * Binds a main-menu command to the shared delegate picker and, in the second callback, clears its
 * filter and shows the exit button that FormClose hides.
 */
#include "invoicing/comenziDelegat.h"

#include "app/principal.h"
#include "invoicing/delegat.h"

#include <QPushButton>

void leagaComenziDelegat()
{
    principalFM()->leagaComanda(QStringLiteral("ModificariDelegati1"), [] { return delegatFM(); },
                                [] {
                                    TdelegatFM *fereastra = delegatFM();
                                    fereastra->filtruDelegati.clear();
                                    fereastra->iesireBB->setVisible(true);
                                    return true;
                                });
}
