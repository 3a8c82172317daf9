#include "invoicing/facturaServ.h"

// Placeholder: filled in by its module.

void TfacturaServFM::initProdus()
{
}

bool TfacturaServFM::cautaProdusDupaCod()
{
    return false;
}

void TfacturaServFM::cautaProdusDupaDenumire()
{
}

void TfacturaServFM::alegeProdusDinNomenclator()
{
}

void TfacturaServFM::completeazaCampuriProdus(const QString &, const QString &, const QString &, const QString &, double, const QString &, const QString &, int, int)
{
}
