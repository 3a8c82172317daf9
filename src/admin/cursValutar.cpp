#include "admin/cursValutar.h"

#include "common/utility.h"
#include "platform/ui/instances.h"

TcursValutarFM::TcursValutarFM(QWidget *parent)
    : TcursValutarBaza(false, parent)
{
    setObjectName(QStringLiteral("cursValutarFM"));
    setWindowTitle(QStringLiteral("Macheta pentru preluarea cursului valutar"));
}

TcursValutarFM::~TcursValutarFM() = default;

TcursValutarFM *cursValutarFM()
{
    return platform::ui::instance<TcursValutarFM>();
}

void TcursValutarFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(QStringLiteral("cursValutarFM"),
                                        QStringLiteral("Preluare/Actualizare curs valutar zilnic"), windowTitle(), 1,
                                        QString());
    utilityFM()->verificaDreptFereastra(this);
}
