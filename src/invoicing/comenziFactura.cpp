/*
 * Registers the menu commands that open the invoice, offer, coefficient and payment-mode windows.
 * Several commands share one window, so each of those passes a callback that puts the window in
 * its own mode and returns true. The offer command also passes a step that undoes its changes, and
 * its two steps share the captions kept in titluriSalvate().
 */
#include "invoicing/comenziFactura.h"

#include "app/principal.h"
#include "invoicing/coef.h"
#include "invoicing/modPlata.h"
#include "invoicing/facturaFM.h"
#include "invoicing/facturaServ.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Automatic number (false) or the number typed from the paper invoice (true).
void pregatesteNumerotarea(bool numarTastat)
{
    TfacturaServFM *f = facturaServFM();
    f->modDocumentPreluat = false;
    // The box is shown only for a typed number; modNumarTastat carries the same choice as a flag,
    // so both must change together.
    f->nrFactEB->setVisible(numarTastat);
    f->modNumarTastat = numarTastat;
}

// The captions the offer command changes, as they were before it.
struct TitluriFactura
{
    QString fereastra;
    QString articole;
    QString antet;
    QString corecta;
    QString discount;
};

// Static storage keeps the captions alive between inainteDeOferta, which fills them, and
// dupaOferta, which reads them.
TitluriFactura &titluriSalvate()
{
    static TitluriFactura titluri;
    return titluri;
}

bool inainteDeOferta()
{
    TfacturaServFM *f = facturaServFM();
    // Taken before the first setWindowTitle or setTitle below; later they would already be the
    // offer's captions and dupaOferta would restore those.
    titluriSalvate() = {f->windowTitle(), f->GroupBox1->title(), f->GroupBox2->title(), f->ok1CB->text(),
                        f->BitBtn5->text()};
    pregatesteNumerotarea(false);
    f->setWindowTitle(QStringLiteral("Genereaza OFERTA"));
    f->GroupBox1->setTitle(QStringLiteral("Articole din OFERTA"));
    f->GroupBox2->setTitle(QStringLiteral("D a t e  O F E R T A  E m i t e n t"));
    f->ok1CB->setText(QStringLiteral("OFERTA Corecta"));
    f->BitBtn5->setText(QStringLiteral("Discount / Coeficient OFERTA"));
    f->proformaCB->setVisible(false);
    f->ofertaCB->setChecked(true);
    f->descrEB->setText(QStringLiteral("OFERTA"));
    return true;
}

void dupaOferta()
{
    TfacturaServFM *f = facturaServFM();
    const TitluriFactura &t = titluriSalvate();
    f->setWindowTitle(t.fereastra);
    f->GroupBox1->setTitle(t.articole);
    f->GroupBox2->setTitle(t.antet);
    f->ok1CB->setText(t.corecta);
    f->BitBtn5->setText(t.discount);
    // Reverses the hidden proforma box and the ticked offer box, as pregatesteNumerotarea touches
    // neither of them.
    f->proformaCB->setVisible(true);
    f->ofertaCB->setChecked(false);
}

} // namespace

void leagaComenziFactura()
{
    TprincipalFM *principal = principalFM();
    auto fereastra = [] { return facturaServFM(); };
    principal->leagaComanda(QStringLiteral("EmiteFacturafaraavize1"), fereastra, [] {
        pregatesteNumerotarea(false);
        return true;
    });
    principal->leagaComanda(QStringLiteral("Facturifaraavizeemisepeteren1"), fereastra, [] {
        pregatesteNumerotarea(true);
        return true;
    });
    principal->leagaComanda(QStringLiteral("GenereazaOFERTA1"), fereastra, inainteDeOferta, dupaOferta);

    // The invoice of delivery notes: the number from the series, or typed
    // from the paper invoice issued in the field.
    auto facturaAvize = [] { return facturaFM(); };
    // Returns a callback that holds its own copy of teren, so two commands can share facturaFM()
    // and differ only in how the number is given.
    auto modNumar = [](bool teren) {
        return [teren] {
            facturaFM()->emisaPeTeren = teren;
            facturaFM()->nrFactEB->setVisible(teren);
            return true;
        };
    };
    principal->leagaComanda(QStringLiteral("Factura1"), facturaAvize, modNumar(false));
    principal->leagaComanda(QStringLiteral("N24"), facturaAvize, modNumar(true));
    principal->leagaComanda(QStringLiteral("Coeficienti1"), [] { return coefFM(); });
    principal->leagaComanda(QStringLiteral("PreluareSetareModalitatideIncasarePlata1"), [] { return modPlataFM(); });
}
