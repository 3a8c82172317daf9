/*
 * Sets up the daily rate window on top of TcursValutarBaza, which does the editing and saving;
 * added here are the title, the listing command and, on activation, the registration of the window
 * and the check of the user's right to it.
 */
#include "admin/cursValutar.h"

#include "admin/cursVizualiz.h"
#include "common/utility.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

// Passing false makes the base use cursvalutar and leave out the group fields.
TcursValutarFM::TcursValutarFM(QWidget *parent)
    : TcursValutarBaza(false, parent)
{
    setObjectName(QStringLiteral("cursValutarFM"));
    setWindowTitle(QStringLiteral("Macheta pentru preluarea cursului valutar"));
    // Both rate windows list the daily rates, not the group rates.
    vizualizeazaCursuri = [] { platform::ui::showModal(cursVizualizFM()); };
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
