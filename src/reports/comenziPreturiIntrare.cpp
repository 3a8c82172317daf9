/*
 * Stores in ferestreExterne() a function that fills the shared price window and shows it; idReper
 * is set before arata(), whose queries read it.
 */
#include "reports/comenziPreturiIntrare.h"

#include "invoicing/facturaServFerestre.h"
#include "reports/listaPreturiIntrare.h"

#include <QLabel>

void leagaComenziPreturiIntrare()
{
    facturaserv::ferestreExterne().listaPreturiIntrare = [](const QString &denProdus, int idReper) {
        TlistaPreturiIntrareFM *w = listaPreturiIntrareFM();
        w->denprodusEB->setText(denProdus);
        w->idReper = idReper;
        w->arata();
    };
}
