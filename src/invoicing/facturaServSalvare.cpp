#include "invoicing/facturaServ.h"

// Placeholder: filled in by its module.

void TfacturaServFM::initSalvare()
{
}
