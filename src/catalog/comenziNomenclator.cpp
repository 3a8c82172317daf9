/*
 * Connects menu command names to the catalogue windows and gives the invoice window its hooks into
 * them. leagaComenziNomenclator registers one lambda per command on the main window, then
 * leagaFerestreFactura fills the record from facturaserv::ferestreExterne() with lambdas that show
 * a window modally and, for lots, return the choice. The window accessors are called inside the
 * lambdas, so the wiring itself asks for no window but principalFM().
 */
#include "catalog/comenziNomenclator.h"

#include "app/principal.h"
#include "catalog/asociazaCodInternCodFirma.h"
#include "catalog/gestPrima.h"
#include "catalog/gestPrimaLocatii.h"
#include "catalog/importNomenclator.h"
#include "catalog/modifCoeficientGrupaProdusFirma.h"
#include "catalog/modifCoeficientProdusGestFirma.h"
#include "catalog/nomenclator.h"
#include "catalog/prelAccize.h"
#include "catalog/prelBonusReperCantitateFirma.h"
#include "catalog/prelGrupaProdus.h"
#include "catalog/prelRepereTaxa.h"
#include "catalog/prelUM.h"
#include "catalog/preturiReperCantitate.h"
#include "catalog/selecteazaLot.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>

namespace {

// The pickers and price windows of the catalogue that the invoice window opens.
void leagaFerestreFactura()
{
    facturaserv::FerestreExterne &f = facturaserv::ferestreExterne();
    // The filter values go in before the window is shown, and the choice is read after showModal
    // returns. The order matters, because fields of the same window object carry both.
    f.selecteazaLot = [](const QString &lot, int idReper, int idGestiune) {
        TselecteazaLotFM *w = selecteazaLotFM();
        w->idReperFiltru = idReper;
        // Emptied so that an id left from an earlier choice is not returned as the new one.
        w->idReperNirAles.clear();
        w->idGestiuneFiltru = idGestiune;
        w->lotEB->setText(lot);
        // A blank lot, spaces included, runs the filter explicitly, after both ids and the box are
        // set.
        if (lot.trimmed().isEmpty())
            w->filtreazaLoturi();
        platform::ui::showModal(w);
        return facturaserv::LotAles{w->lotAles, w->idReperNirAles, w->dataExpirareAleasa};
    };
    f.preturiDiscountCantitate = [](const QString &denProdus) {
        TprelPreturiDiscountCantitateFM *w = prelPreturiDiscountCantitateFM();
        w->denmatEB->setText(denProdus);
        platform::ui::showModal(w);
    };
    f.coeficientiGrupaProdusFirma = [] { platform::ui::showModal(modifCoeficientGrupaProdusFirmaFM()); };
}

} // namespace

void leagaComenziNomenclator()
{
    // The strings are the keys under which the main window finds its commands, so they must stay
    // the same as the names used there.
    TprincipalFM *p = principalFM();
    p->leagaComanda(QStringLiteral("Preluarenomenclatorproduse1"), [] { return nomenclatorFM(); });
    // Both "Gestiuni" entries of the main menu run this command.
    p->leagaComanda(QStringLiteral("Gestiuni"), [] { return gestPrimaFM(); });
    p->leagaComanda(QStringLiteral("locatiiInGestiune"), [] { return gestPrimaLocatiiFM(); });
    p->leagaComanda(QStringLiteral("GrupeCategoriiproduse1"), [] { return prelGrupaProdusFM(); });
    p->leagaComanda(QStringLiteral("Unitatidemasura1"), [] { return umFM(); });
    p->leagaComanda(QStringLiteral("NomenclatorAccize1"), [] { return prelAccizeFM(); });
    p->leagaComanda(QStringLiteral("Preluarepreturidiscountlacantitate1"),
                    [] { return prelPreturiDiscountCantitateFM(); });
    p->leagaComanda(QStringLiteral("SetareBonusCantitateProdusClient1"),
                    [] { return prelBonusReperCantitateFirmaFM(); });
    p->leagaComanda(QStringLiteral("PrelaureSetarediscountlaniveldeGestiuneFirmaProdus1"),
                    [] { return modifCoeficientProdusGestFirmaFM(); });
    p->leagaComanda(QStringLiteral("SetarediscountlaniveldeGrupaProdusFirma1"),
                    [] { return modifCoeficientGrupaProdusFirmaFM(); });
    p->leagaComanda(QStringLiteral("PreluareModificaretaxeprodusebonuslaproduse1"), [] { return prelRepereTaxaFM(); });
    p->leagaComanda(QStringLiteral("Asocierecodproduscodprodusbeneficiar1"), [] { return asociazaCodInternCodFirmaFM(); });
    p->leagaComanda(QStringLiteral("ImportNOMENCLATOR1"), [] { return importNomenclatorFM(); });
    leagaFerestreFactura();
}
