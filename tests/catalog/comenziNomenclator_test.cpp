// The main-menu commands of the catalogue open their windows.
#include "catalog/comenziNomenclator.h"

#include "app/principal.h"
#include "catalog/asociazaCodInternCodFirma.h"
#include "catalog/gestPrima.h"
#include "catalog/gestPrimaLocatii.h"
#include "catalog/nomenclator.h"
#include "catalog/prelAccize.h"
#include "catalog/prelGrupaProdus.h"
#include "catalog/modifCoeficientGrupaProdusFirma.h"
#include "catalog/modifCoeficientProdusGestFirma.h"
#include "catalog/prelBonusReperCantitateFirma.h"
#include "catalog/prelRepereTaxa.h"
#include "catalog/prelUM.h"
#include "catalog/preturiReperCantitate.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QDialog>

namespace {

using ComenziNomenclatorTest = NomenclatorTest;

// Runs each command by its menu name and compares the dialog it opens with the one its accessor
// returns. Equal pointers mean that the command uses the shared window and not a new copy.
TEST_F(ComenziNomenclatorTest, EachCommandShowsItsWindowModally)
{
    // The commands must be bound to the main window before they can be run by name.
    leagaComenziNomenclator();
    const QList<QPair<QString, QDialog *>> comenzi = {
        {QStringLiteral("Preluarenomenclatorproduse1"), nomenclatorFM()},
        {QStringLiteral("Gestiuni"), gestPrimaFM()},
        {QStringLiteral("locatiiInGestiune"), gestPrimaLocatiiFM()},
        {QStringLiteral("GrupeCategoriiproduse1"), prelGrupaProdusFM()},
        {QStringLiteral("Unitatidemasura1"), umFM()},
        {QStringLiteral("NomenclatorAccize1"), prelAccizeFM()},
        {QStringLiteral("Preluarepreturidiscountlacantitate1"), prelPreturiDiscountCantitateFM()},
        {QStringLiteral("SetareBonusCantitateProdusClient1"), prelBonusReperCantitateFirmaFM()},
        {QStringLiteral("PrelaureSetarediscountlaniveldeGestiuneFirmaProdus1"), modifCoeficientProdusGestFirmaFM()},
        {QStringLiteral("SetarediscountlaniveldeGrupaProdusFirma1"), modifCoeficientGrupaProdusFirmaFM()},
        {QStringLiteral("PreluareModificaretaxeprodusebonuslaproduse1"), prelRepereTaxaFM()},
        {QStringLiteral("Asocierecodproduscodprodusbeneficiar1"), asociazaCodInternCodFirmaFM()},
    };
    QDialog *aratata = nullptr;
    // Notes the window and returns at once, so the test does not wait for a user to close it.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        aratata = d;
        return 0;
    });
    for (const auto &c : comenzi) {
        // Cleared before each command; otherwise one that opens nothing would be compared with the
        // window of the previous one.
        aratata = nullptr;
        // Checked apart from the window, so that a name which is not bound can be told from one
        // bound to the wrong window.
        EXPECT_TRUE(principalFM()->esteComandaLegata(c.first)) << c.first.toStdString();
        principalFM()->executaComanda(c.first);
        EXPECT_EQ(aratata, c.second) << c.first.toStdString();
    }
}

} // namespace
