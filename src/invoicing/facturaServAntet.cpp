#include "invoicing/facturaServ.h"

// Placeholder: filled in by its module.

void TfacturaServFM::initAntet()
{
}

void TfacturaServFM::incarcaSeriiFactura()
{
}

void TfacturaServFM::afiseazaCursEchivalent()
{
}

void TfacturaServFM::adaugaCursFacturareInObservatii()
{
}
