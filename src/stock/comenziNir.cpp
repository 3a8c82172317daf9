#include "stock/comenziNir.h"

#include "app/principal.h"
#include "catalog/gestPrima.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "stock/factIntrate.h"
#include "stock/prelNir.h"

#include <QLineEdit>

namespace {

// Automatic number (false) or the number typed from a note drawn up in the
// field (true). Without a warehouse to receive into, the warehouses window
// comes first; the note window opens only once there is one.
bool pregatesteNumerotarea(bool numarTastat)
{
    auto numarGestiuni = [] {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT count(*) FROM gestiune WHERE desfiintare IS NULL"));
        q.open();
        return q.field(0).asInteger();
    };
    if (numarGestiuni() == 0) {
        platform::ui::ask({QStringLiteral("Atentie"),
                           QStringLiteral("Pentru a prelua si genera NIR-uri, trebuie sa selectati gestiunea in care "
                                          "incarcati.\nIn macheta care se va deschide incarcati o gestiune!"),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        platform::ui::showModal(gestPrimaFM());
        if (numarGestiuni() == 0)
            return false;
    }
    prelNirFM()->nrNIREB->setVisible(numarTastat);
    return true;
}

} // namespace

void leagaComenziNir()
{
    TprincipalFM *principal = principalFM();
    auto fereastra = [] { return prelNirFM(); };
    principal->leagaComanda(QStringLiteral("IntocmesteNIR1"), fereastra, [] { return pregatesteNumerotarea(false); });
    principal->leagaComanda(
        QStringLiteral("PreluareNIRemispeTEREN1"), fereastra, [] { return pregatesteNumerotarea(true); },
        [] { prelNirFM()->nrNIREB->setVisible(false); });
    principal->leagaComanda(QStringLiteral("Facturiintrate1"), [] { return factIntrateFM(); });
}
