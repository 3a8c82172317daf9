#include "stock/comenziAviz.h"

#include "app/principal.h"
#include "exchange/ediSetariCaleFisiere.h"
#include "stock/avizExp2.h"
#include "stock/avizeVechi.h"
#include "stock/listaAvizeNefacturate.h"
#include "stock/tiparireAviz.h"

#include <QCheckBox>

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
    // After a committed save the note is previewed from its stored rows; a
    // paper print from that preview counts as a copy.
    f->tiparesteAvizSalvat = [f](int idDoc) {
        OptiuniTiparireAviz o;
        o.inclusivTva = f->inclusivTVACB->isChecked();
        o.faraStampila = f->faraStampilaCB->isChecked();
        o.ultimulPretFurnizor = f->afiseazaUltimulPretFurnizorCB->isChecked();
        o.numaraCopiile = true;
        o.doiCoduri = principalFM()->optiune99 != 0;
        tiparesteAvizEmis(idDoc, o, previzualizeazaAviz);
    };
    f->previzualizeazaAvizNesalvat = [f] { tiparesteAvizNesalvat(*f, false, previzualizeazaAviz); };
    f->tiparesteAvizBlanco = [f] { tiparesteAvizNesalvat(*f, true, previzualizeazaAviz); };
    return true;
}

} // namespace

void leagaComenziAviz()
{
    TprincipalFM *principal = principalFM();
    auto fereastra = [] { return avizExp2FM(); };
    principal->leagaComanda(QStringLiteral("Preluareavize"), fereastra, [] { return pregatesteAviz(false); });
    principal->leagaComanda(QStringLiteral("Avizeemisepeteren1"), fereastra, [] { return pregatesteAviz(true); });
    principal->leagaComanda(QStringLiteral("VizualizareAnulareAvizdeExpeditie1"), [] { return avizeVechiFM(); });
    principal->leagaComanda(QStringLiteral("SituatgieAVIZENEFACTURATECUSTODII1"), [] { return listaAvizeNefacturateFM(); });
    // The folders of the message files, the despatch advice's among them.
    principal->leagaComanda(QStringLiteral("Setaricalefisierexml1"), [] { return EDI_setariCaleFisiereFM(); });
}
