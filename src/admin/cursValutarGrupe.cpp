/*
 * Sets up the product-group variant of the shared rate window: it passes true to the base
 * constructor, sets its own name and title, and replaces the base's listing callback;
 * cursValutarGrupeFM() hands out the window instance.
 */
#include "admin/cursValutarGrupe.h"

#include "admin/cursVizualiz.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

TcursValutarGrupeFM::TcursValutarGrupeFM(QWidget *parent)
    : TcursValutarBaza(true, parent)
{
    setObjectName(QStringLiteral("cursValutarGrupeFM"));
    setWindowTitle(QStringLiteral("Macheta pentru preluarea cursului valutar pe grupe de produs"));
    // Both rate windows list the daily rates, not the group rates.
    vizualizeazaCursuri = [] { platform::ui::showModal(cursVizualizFM()); };
}

TcursValutarGrupeFM::~TcursValutarGrupeFM() = default;

TcursValutarGrupeFM *cursValutarGrupeFM()
{
    return platform::ui::instance<TcursValutarGrupeFM>();
}
