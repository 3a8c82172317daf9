#include "invoicing/facturaServ.h"

// Placeholder: filled in by its module.

void TfacturaServFM::initCumparator()
{
}

void TfacturaServFM::compuneSqlListaFirme()
{
}

void TfacturaServFM::afiseazaBBClick()
{
}

void TfacturaServFM::completeazaTermenPlata()
{
}

void TfacturaServFM::pornesteNotaSold()
{
}
