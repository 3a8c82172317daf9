#include "invoicing/facturaServ.h"

// Placeholder: filled in by its module.

void TfacturaServFM::initLoturi()
{
}

void TfacturaServFM::alegeLot()
{
}

void TfacturaServFM::afiseazaBonusCantitate()
{
}

QString TfacturaServFM::citestePretFurnizorUltimaReceptie(const QString &idReper)
{
    Q_UNUSED(idReper); return QString();
}
