#include "invoicing/facturaServ.h"

// Placeholder: filled in by its module.

void TfacturaServFM::initTiparire()
{
}

void TfacturaServFM::aranjeazaFormatFactura()
{
}
