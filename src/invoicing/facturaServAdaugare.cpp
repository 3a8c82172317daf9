#include "invoicing/facturaServ.h"

// Placeholder: filled in by its module.

void TfacturaServFM::initAdaugare()
{
}

void TfacturaServFM::adaugaBBClick()
{
}

QString TfacturaServFM::calculeazaValoareLinie(const QString &cantitate, const QString &pret)
{
    Q_UNUSED(cantitate); Q_UNUSED(pret); return QString();
}
