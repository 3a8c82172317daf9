#include "invoicing/facturaServ.h"

// Placeholder: filled in by its module.

void TfacturaServFM::initTotaluri()
{
}

void TfacturaServFM::afiseazaTotaluri()
{
}

void TfacturaServFM::calculeazaTotaluriFactura(QString &baza, QString &tva, QString &total, int mod)
{
    Q_UNUSED(mod); baza = tva = total = QStringLiteral("0,00");
}

void TfacturaServFM::calculeazaTotalAcciza(QString &totalAcciza)
{
    totalAcciza.clear();
}

bool TfacturaServFM::existaCoeficientiPePozitii()
{
    return false;
}
