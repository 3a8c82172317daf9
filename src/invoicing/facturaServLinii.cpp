#include "invoicing/facturaServ.h"

// Placeholder: filled in by its module.

void TfacturaServFM::initLinii()
{
}

void TfacturaServFM::renumeroteazaPozitii()
{
}

void TfacturaServFM::completeazaListaPozitii()
{
}

void TfacturaServFM::incarcaLinieSelectata()
{
}

void TfacturaServFM::initializeazaCampuriLinie()
{
}

void TfacturaServFM::adapteazaFormatLaNumarulDeLinii()
{
}
