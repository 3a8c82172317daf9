// The goods-received note window and the catalogue around the line being
// entered: the product's price in the chosen warehouse with its price-change
// window, a typed name completed from the catalogue, the warehouse location
// and the product group of the line, the last prices of the product.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "catalog/cautareProdus.h"
#include "catalog/gestPrimaLocatii.h"
#include "catalog/modifPret.h"
#include "catalog/prelGrupaProdus.h"
#include "common/utility.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The code is trimmed and compared without regard to case, so " ron" counts as the leu. An empty
// code does not.
bool esteLeu(const QString &moneda)
{
    return moneda.trimmed().compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0;
}

} // namespace

// ------------------------------------------------------- catalogue price

void TprelNirFM::afiseazaPretNomenclator()
{
    // Works in two steps. The VAT fields are set for a foreign-currency invoice even when
    // catalogue prices are switched off; then the price of idreperEB in the chosen warehouse is
    // looked up and shown. Without a product or a warehouse it stops with the price boxes hidden.
    TprincipalFM *p = principalFM();
    const bool valutaFaraTva = p->optiune110 != 0 && monedaQ->isActive() && !monedaQ->isEmpty()
        && !esteLeu(monedaDBLCB->keyValue());
    // A foreign-currency invoice is received without VAT at option 111's rate.
    auto faraTvaValuta = [&] {
        faraTvaRB->setChecked(true);
        tva1EB->setText(QString::number(p->optiune111));
        tva2EB->setText(QString::number(p->optiune111));
    };
    if (valutaFaraTva)
        faraTvaValuta();
    if (!arataPretNomenclator)
        return;
    // Hiding and clearing come before the checks below, so an early return cannot leave the
    // previous product's price on screen.
    for (QWidget *w : {static_cast<QWidget *>(pretNomenclatorLL), static_cast<QWidget *>(pretNomenclatorEB),
                       static_cast<QWidget *>(monedaNomenclatorEB)})
        w->setVisible(false);
    pretNomenclatorEB->clear();
    monedaNomenclatorEB->clear();
    // Text that is not a number converts to 0, so the warehouse test also rejects an empty
    // selection.
    const QString idReper = idreperEB->text().trimmed();
    if (idReper.isEmpty() || !gestQ->isActive() || gestDBLCB->keyValue().toInt() <= 0)
        return;
    int faraTva = 0;
    QString moneda;
    const double pret =
        utilityFM()->citestePretGestiune(idReper.toInt(), gestDBLCB->keyValue().toInt(), faraTva, moneda);
    separatoriFirma();
    pretNomenclatorEB->setText(formateaza(pret, p->optiune3));
    monedaNomenclatorEB->setText(moneda);
    for (QWidget *w : {static_cast<QWidget *>(pretNomenclatorLL), static_cast<QWidget *>(pretNomenclatorEB),
                       static_cast<QWidget *>(monedaNomenclatorEB)})
        w->setVisible(true);
    if (valutaFaraTva) {
        // A price that includes VAT is brought to its net value before it goes into the reception
        // price: 119 at a rate of 19 gives 119 / 1.19 = 100. When faraTva is not 0, pret2EB keeps
        // what it held.
        if (faraTva == 0)
            pret2EB->setText(formateaza(pret / (1 + p->optiune111 / 100.0), p->optiune3));
        faraTvaValuta();
    }
}

void TprelNirFM::ModificapretinNOMECLATOR1Click()
{
    if (idreperEB->text().trimmed().isEmpty())
        return;
    // The price window is filled from the current line, with the old and new price starting equal.
    // Its currency list has to be open before the window shows and is closed afterwards; the price
    // is then read again so that this window displays the result.
    TmodifPretFM *w = modifPretFM();
    w->idReper = idreperEB->text().trimmed().toInt();
    w->idGestiune = gestDBLCB->keyValue().toInt();
    w->gestLL->setText(gestDBLCB->listText());
    w->codEB->setText(codEB->text());
    w->denEB->setText(denEB->text());
    w->pretEB->setText(pretNomenclatorEB->text());
    w->pretNouEB->setText(pretNomenclatorEB->text());
    (faraTvaRB->isChecked() ? w->faraTvaRB : w->cuTvaRB)->setChecked(true);
    w->deschideMonede();
    platform::ui::showModal(w);
    w->monedaQ->close();
    afiseazaPretNomenclator();
}

void TprelNirFM::pretNomenclatorEBKeyPress(QChar &tasta)
{
    // Reacts only to control character 6, which is Ctrl+F in ASCII; other keys pass through
    // unchanged. The character is blanked through the reference before the product search starts
    // with an empty name.
    if (tasta != QChar(6))
        return;
    tasta = QChar();
    alegeMaterialFM()->denmatEB->clear();
    alegeMaterBBClick();
}

// ------------------------------------------------------ name completion

void TprelNirFM::completeazaDenumireDinNomenclator()
{
    // One match fills the line, several open the picker with the typed name, and none leaves the
    // line as typed.
    if (!completeazaAutomatDenumireaCB->isChecked() || denEB->text().trimmed().isEmpty())
        return;
    const QString tipar = QLatin1Char('%') + denEB->text().trimmed() + QLatin1Char('%');
    platform::Query q(principalFM()->facturareDB);
    cautareprodus::deschideDupaDenumire(q, tipar);
    // The first search covers the catalogue without a warehouse. It is narrowed only if the chosen
    // warehouse appears among the rows. With rows in warehouses 1, 2 and 2, choosing 2 searches
    // again for that warehouse, while choosing 5 keeps the three rows and leads to the picker.
    const int idGestiune = gestDBLCB->keyValue().toInt();
    if (gestQ->isActive() && !gestDBLCB->currentText().isEmpty() && idGestiune > 0
        && q.locate(QStringLiteral("idgestiune"), idGestiune))
        cautareprodus::deschideDupaDenumire(q, tipar, idGestiune);
    if (q.recordCount() == 1) {
        q.first();
        const QString faraTva = q.field(QStringLiteral("faratva")).asExactText();
        (faraTva == QLatin1String("1") ? faraTvaRB : cuTvaRB)->setChecked(true);
        const QString denumire = q.field(QStringLiteral("denreper_ro")).asString();
        completeazaProdus(q.field(QStringLiteral("idreper")).asExactText(), q.field(QStringLiteral("cod")).asString(),
                          denumire, q.field(QStringLiteral("um")).asString(), q.field(QStringLiteral("pret")).asFloat(),
                          q.field(QStringLiteral("codvaluta")).asString(), faraTva,
                          q.field(QStringLiteral("idcotatva")).asInteger(),
                          q.field(QStringLiteral("idgestiune")).asInteger());
        // Written after completeazaProdus, so the rate and name from the catalogue replace
        // whatever that call put in the two boxes.
        tva2EB->setText(utilityFM()->formateazaNumar(q.field(QStringLiteral("cotatva")).asString(), 0));
        denEB->setText(denumire);
    } else if (q.recordCount() > 1) {
        // Raised before the picker call, so whatever that call sets off already sees the flag.
        alegereDinDenumire = true;
        cautaInPicker(true, denEB->text());
    }
}

void TprelNirFM::completeazaAutomatDenumireaCBClick()
{
    if (!denEB->text().trimmed().isEmpty())
        denEBExit();
}

// ----------------------------------------------------- location and group

void TprelNirFM::deschideLocatiiSiGrupe()
{
    // Each list is opened only if its option is on; otherwise its combo is bound to a closed
    // query. Locations depend on the selected warehouse, so this has to run again when the
    // warehouse changes. Both selections are lost on each run.
    TprincipalFM *p = principalFM();
    locatieQ->close();
    if (p->optiune72 != 0) {
        locatieQ->setSql(QStringLiteral("SELECT * FROM locgestiune WHERE activa=1 AND idgestiune = :pidgestiune"));
        locatieQ->setParam(QStringLiteral("pidgestiune"), gestDBLCB->keyValue().toInt());
        locatieQ->open();
    }
    locatieDBLCB->setDataset(locatieQ, QStringLiteral("idlocgestiune"), QStringLiteral("denlocgestiune"));
    locatieDBLCB->setCurrentIndex(-1);
    grupaProdusQ->close();
    if (p->optiune73 != 0) {
        grupaProdusQ->setSql(QStringLiteral("SELECT * FROM grupaprodus WHERE activ=1"));
        grupaProdusQ->open();
    }
    grupaProdusDBLCB->setDataset(grupaProdusQ, QStringLiteral("idgrupaprodus"), QStringLiteral("dengrupaprodus"));
    grupaProdusDBLCB->setCurrentIndex(-1);
}

void TprelNirFM::AdaugaLocatieinGestiune1Click()
{
    platform::ui::showModal(gestPrimaLocatiiFM());
    // The key is saved first because deschideLocatiiSiGrupe resets both combos to no selection.
    // Only the location is put back here, so a chosen group is cleared.
    const QString id = locatieDBLCB->keyValue();
    deschideLocatiiSiGrupe();
    locatieDBLCB->setKeyValue(id);
}

void TprelNirFM::AdaugaGrupaCategorieProdus1Click()
{
    platform::ui::showModal(prelGrupaProdusFM());
    // Mirror case of the location handler: the group survives the reload and the location
    // selection does not.
    const QString id = grupaProdusDBLCB->keyValue();
    deschideLocatiiSiGrupe();
    grupaProdusDBLCB->setKeyValue(id);
}

// ------------------------------------------------------------ last prices

bool TprelNirFM::existaListaPreturiIntrare()
{
    // Tells whether a price list window has been registered in the shared hooks; the click handler
    // below makes the same test before calling it.
    return static_cast<bool>(facturaserv::ferestreExterne().listaPreturiIntrare);
}

void TprelNirFM::Afiseazaultimelepreturideintraredelafurnizoripentruprodusulselectat1Click()
{
    // A line without a catalogue id passes 0 as the id, along with the name.
    if (auto &lista = facturaserv::ferestreExterne().listaPreturiIntrare)
        lista(denEB->text(), idreperEB->text().trimmed().toInt());
}
