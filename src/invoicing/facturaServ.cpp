#include "invoicing/facturaServ.h"

// Placeholder: filled in by its module.

void TfacturaServFM::initStare()
{
}

void TfacturaServFM::FormShow()
{
}

void TfacturaServFM::FormActivate()
{
}

void TfacturaServFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
}

void TfacturaServFM::reinitializeazaFereastra()
{
}

bool TfacturaServFM::verificaListareAnterioara()
{
    return listareAnterioaraIncheiata;
}

void TfacturaServFM::aplicaSetariAfisare()
{
}

void TfacturaServFM::aplicaFormatImplicit()
{
}

void TfacturaServFM::completeazaAlteDateEmitent()
{
}

void TfacturaServFM::aplicaMarimeFont()
{
}

void TfacturaServFM::afiseazaCampStoc()
{
}

void TfacturaServFM::actualizeazaEticheteFormat(bool cuChitanta)
{
    Q_UNUSED(cuChitanta);
}

void TfacturaServFM::reincarcaPozitiiPlataBonFiscal()
{
}

void TfacturaServFM::ok1CBClick()
{
}

void TfacturaServFM::iesireBBClick()
{
}
