#include "stock/comenziAviz.h"

#include "app/principal.h"
#include "stock/avizExp2.h"

#include <QLineEdit>

namespace {

// A new note from the main menu: automatic number, or the number typed from
// the paper note issued in the field.
bool pregatesteAviz(bool emisPeTeren)
{
    TavizExp2FM *f = avizExp2FM();
    f->golesteLaAfisare = 1;
    f->avizEmisPeTeren = emisPeTeren;
    f->nrAvizEB->setVisible(emisPeTeren);
    return true;
}

} // namespace

void leagaComenziAviz()
{
    TprincipalFM *principal = principalFM();
    auto fereastra = [] { return avizExp2FM(); };
    principal->leagaComanda(QStringLiteral("Preluareavize"), fereastra, [] { return pregatesteAviz(false); });
    principal->leagaComanda(QStringLiteral("Avizeemisepeteren1"), fereastra, [] { return pregatesteAviz(true); });
}
