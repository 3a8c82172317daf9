// Printing the invoice: the layout the window's boxes and options choose,
// the print that follows a committed save, and the preview of the unsaved
// invoice.
#include "invoicing/facturaServ.h"
#include "invoicing/facturaServTiparire.h"

#include "app/principal.h"
#include "common/tiparireFisiere.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

namespace {

// Picks the page layout from the window's boxes, options and payment method, then routes printing
// for a saved invoice or a preview of an unsaved one. The init step connects the preview button
// and installs the hooks that lead here. After a save, a failed single-invoice print becomes a
// message, and the receipt and contract steps still follow; layouts that combine copies or include
// the receipt end the path early. The preview validates first and shares the same layout choice.
QString textEroareFacturaServTiparire(const std::exception &e)
{
    if (const auto *bd = dynamic_cast<const platform::DbError *>(&e))
        return bd->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// Call this once per window: a second call would connect the button again and run the preview
// twice per click. The hooks capture the window itself, so they must not be called after it is
// destroyed.
void TfacturaServFM::initTiparire()
{
    connect(vizualizFactBB, &QPushButton::clicked, this, [this] { vizualizFactBBClick(); });
    tiparesteFacturaSalvata = [this](int idDoc, int idDocChitanta) { tiparesteDupaSalvare(idDoc, idDocChitanta); };
    scrieCoeficientiInRaport = [this] { completeazaLiniiCoeficientiRaport(); };
    scrieTotaluriPartialeInRaport = [this] { completeazaTotaluriPartialeTvaRaport(); };
}

// The tests run in priority order and the first match wins. A ticked invoice-with-receipt box
// without a receipt payment does not stop the search, so a ticked three- or two-copy box, the
// customer layout or the two-code layout can still be chosen.
TfacturaServFM::FormularFactura TfacturaServFM::alegeFormularFactura(bool nesalvata)
{
    // Visibility is asked relative to this window, so a tick left in a box that is now hidden does
    // not count, while a window not yet shown does not hide its boxes.
    auto bifatVizibil = [this](QCheckBox *c) { return c->isVisibleTo(this) && c->isChecked(); };
    // The method settled by a receipt, read from the current row of the list.
    int codPlata = DBLookupComboBox1->keyValue().toInt();
    // The current row of an open, non-empty list overrides the key read from the combo box.
    if (modplataQ->isActive() && !modplataQ->isEmpty())
        codPlata = modplataQ->field(QStringLiteral("codmodplata")).asInteger();
    // A receipt layout needs both payment code 2 and the automatic button; code 2 without that
    // button gives the plain multi-copy layout.
    const bool chitanta = codPlata == 2 && autoRB->isChecked();

    if (bifatVizibil(factChiCB) && chitanta)
        return FormularFactura::FacturaChitanta;
    if (bifatVizibil(factChi3X3CB))
        return chitanta ? FormularFactura::TreiFacturiChitante : FormularFactura::TreiFacturiPePagina;
    if (bifatVizibil(factChi2X2CB))
        return chitanta ? FormularFactura::DouaFacturiChitante : FormularFactura::DouaFacturiPePagina;
    // An unsaved invoice on A5 skips the customer layout and falls through to the tests below;
    // once saved, the same invoice may use it.
    if ((!nesalvata || !a5CB->isChecked()) && utilityFM()->citesteSetare(31)
        && TiparireFacturaServ::esteFirmaClientDedicat())
        return FormularFactura::ClientDedicat;
    if (principalFM()->optiune99 != 0)
        return FormularFactura::DouaCoduri;
    return FormularFactura::Standard;
}

void TfacturaServFM::tiparesteDupaSalvare(int idDocFactura, int idDocChitanta)
{
    FormularFactura formular = FormularFactura::Standard;
    // Tells the handler below whether an exception passes through to the caller. It is still false
    // while the layout is being chosen, so a failure there is shown as a message.
    bool faraGarda = false;
    try {
        formular = alegeFormularFactura(false);
        faraGarda = true;
        // The layouts with several copies or with the receipt report their own failures.
        switch (formular) {
        case FormularFactura::FacturaChitanta:
            tiparesteFacturaChitanta(2, idDocChitanta);
            break;
        case FormularFactura::TreiFacturiChitante:
            tiparesteTreiFacturiChitante(2);
            break;
        case FormularFactura::TreiFacturiPePagina:
            tiparesteTreiFacturiPePagina(2);
            break;
        case FormularFactura::DouaFacturiChitante:
            tiparesteDouaFacturiChitante(2);
            break;
        case FormularFactura::DouaFacturiPePagina:
            tiparesteDouaFacturiPePagina(2);
            break;
        default:
            faraGarda = false;
            break;
        }
        // These layouts end here: the contract is generated and the separate receipt print below
        // is skipped. An exception from the contract step on this path is rethrown, since the flag
        // is still true.
        if (faraGarda) {
            genereazaContractDupaSalvare(idDocFactura);
            return;
        }
        if (formular == FormularFactura::ClientDedicat)
            tiparesteFacturaClientDedicat(idDocFactura);
        else if (formular == FormularFactura::DouaCoduri)
            tiparesteFacturaDouaCoduri(idDocFactura);
        else
            tiparesteFactura(idDocFactura);
    } catch (const std::exception &e) {
        if (faraGarda)
            throw;
        // The print state is put back so that the window does not go on believing a preview is
        // open or a form is being filled. The total helpers look up labels through
        // formularInCompletare, so it must not keep pointing at the failed form.
        previzualizareDeschisa = false;
        listareAnterioaraIncheiata = true;
        formularInCompletare = nullptr;
        platform::ui::message(QStringLiteral("Factura ESTE salvata.\nA aparut o eroare la vizualizarea documentului.\n"
                                             "Pentru listare/vizualizare mergeti in meniul de vizualizare facturi!"
                                             "\r\n\r\n")
                                  + textEroareFacturaServTiparire(e),
                              QStringLiteral("Eroare vizualizare factura"));
    }

    // Reached even when the invoice print failed, because its handler returns normally. The
    // receipt has a handler of its own, so its failure does not stop the contract either.
    if (DBLookupComboBox1->keyValue().toInt() == 2 && autoRB->isChecked() && preiaDocIncasareCB->isChecked()) {
        try {
            tiparesteChitanta(2, idDocChitanta);
        } catch (const std::exception &e) {
            previzualizareDeschisa = false;
            platform::ui::message(QStringLiteral("A aparut o eroare la vizualizarea Chitantei.\n"
                                                 "Pentru listare/vizualizare mergeti in meniul de vizualizare chitante!"
                                                 "\r\n\r\n")
                                      + textEroareFacturaServTiparire(e),
                                  QStringLiteral("Eroare vizualizare chitanta"));
        }
    }
    // Runs outside both handlers, so an exception from it goes to the caller.
    genereazaContractDupaSalvare(idDocFactura);
}

// Option 147: the sale-purchase contract of the saved invoice's document.
void TfacturaServFM::genereazaContractDupaSalvare(int idDocFactura)
{
    if (principalFM()->optiune147 != 0)
        TtiparireFisiere::genereazaContractDinDocument(idDocFactura);
}

// Validation comes first, and a rejected invoice opens nothing. The layouts that hold several
// copies or the receipt return straight away; the single-invoice ones break out of the switch, so
// that the receipt preview can follow when the automatic button is set.
void TfacturaServFM::vizualizFactBBClick()
{
    if (!valideazaFactura())
        return;
    switch (alegeFormularFactura(true)) {
    case FormularFactura::FacturaChitanta:
        tiparesteFacturaChitanta(1, 0);
        return;
    case FormularFactura::TreiFacturiChitante:
        tiparesteTreiFacturiChitante(1);
        return;
    case FormularFactura::TreiFacturiPePagina:
        tiparesteTreiFacturiPePagina(1);
        return;
    case FormularFactura::DouaFacturiChitante:
        tiparesteDouaFacturiChitante(1);
        return;
    case FormularFactura::DouaFacturiPePagina:
        tiparesteDouaFacturiPePagina(1);
        return;
    case FormularFactura::ClientDedicat:
        vizualizeazaFacturaNesalvataClientDedicat();
        break;
    case FormularFactura::DouaCoduri:
        vizualizeazaFacturaNesalvataDouaCoduri();
        break;
    case FormularFactura::Standard:
        vizualizeazaFacturaNesalvata();
        break;
    }
    if (autoRB->isChecked())
        tiparesteChitanta(1, 0);
}
