#include "admin/cursValutarGrupe.h"

#include "platform/ui/instances.h"

TcursValutarGrupeFM::TcursValutarGrupeFM(QWidget *parent)
    : TcursValutarBaza(true, parent)
{
    setObjectName(QStringLiteral("cursValutarGrupeFM"));
    setWindowTitle(QStringLiteral("Macheta pentru preluarea cursului valutar pe grupe de produs"));
}

TcursValutarGrupeFM::~TcursValutarGrupeFM() = default;

TcursValutarGrupeFM *cursValutarGrupeFM()
{
    return platform::ui::instance<TcursValutarGrupeFM>();
}
