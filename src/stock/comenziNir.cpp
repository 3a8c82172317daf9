#include "stock/comenziNir.h"

#include "app/principal.h"
#include "stock/prelNir.h"

#include <QLineEdit>

namespace {

// Automatic number (false) or the number typed from a note drawn up in the
// field (true).
bool pregatesteNumerotarea(bool numarTastat)
{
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
}
