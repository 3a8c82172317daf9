/*
 * Ties commands to the windows they open. Two go through the main window's leagaComanda; the third
 * belongs to a window that may not exist yet, so an application-wide event filter waits for it to
 * show.
 */
#include "taxauthority/comenziAnaf.h"

#include "app/principal.h"
#include "catalog/nomenclator.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "taxauthority/declaratia394.h"
#include "taxauthority/modifCodTARIC.h"
#include "taxauthority/prelCoduriTaric.h"

#include <QAction>
#include <QApplication>
#include <QEvent>

namespace {

void deschideCodTaricProdus()
{
    TnomenclatorFM *n = nomenclatorFM();
    if (!n->repereQ->isActive() || n->repereQ->isEmpty())
        return;
    TmodifCodTARICFM *w = modifCodTARICFM();
    w->pregateste(n->repereQ->field(QStringLiteral("idreper")).asInteger());
    platform::ui::showModal(w);
}

// The catalogue window is made when first used: its command is tied to the
// product's tariff window the first time it shows.
class LegaturaNomenclator : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override
    {
        if (eveniment->type() == QEvent::Show) {
            // Show comes again at each opening; the legatTaric property keeps the action from
            // being connected twice, which would open the tariff window twice per click.
            if (auto *n = qobject_cast<TnomenclatorFM *>(obiect); n && !n->property("legatTaric").toBool()) {
                n->setProperty("legatTaric", true);
                QObject::connect(n->InformatiiINTRASTAT2, &QAction::triggered, n, [] { deschideCodTaricProdus(); });
            }
        }
        return false;
    }
};

} // namespace

void leagaComenziAnaf()
{
    principalFM()->leagaComanda(QStringLiteral("CoduriTARIC1"), [] { return prelCoduriTaricFM(); });
    principalFM()->leagaComanda(QStringLiteral("Declaratia3941"), [] { return declaratia394FM(); });
    static LegaturaNomenclator *legatura = nullptr;
    // The static pointer keeps a repeated call from installing a second filter. Without an
    // application object the filter is left for a later call.
    if (!legatura && qApp) {
        legatura = new LegaturaNomenclator(qApp);
        qApp->installEventFilter(legatura);
    }
}
