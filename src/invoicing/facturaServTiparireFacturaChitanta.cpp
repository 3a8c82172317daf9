// The invoice and the receipt of its cash payment on one A4 page, filled from
// the invoice window for the preview of the unsaved invoice and after the save.
#include "invoicing/facturaServ.h"
#include "invoicing/campuriFactura.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/formularTiparire.h"
#include "invoicing/rapFacturaChitanta.h"

#include "app/principal.h"
#include "common/tiparireLinii.h"
#include "common/tiparireSabloane.h"
#include "common/tiparireSigla.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/expression.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <exception>

using namespace platform::report;

namespace {

// The column lines of the invoice part end at its totals, above the receipt:
// the value and VAT columns reach through the totals, the others stop above.
void aranjeazaLiniiRaportFacturaChitanta(TrapFacturaChitantaFM *rap)
{
    // Set before the heights, which are given in inches. Only the lengths change here; the lines
    // keep the positions they have in the form.
    rap->raport->units = Unit::Inches;
    for (Shape *s : {rap->QRShape9, rap->QRShape2, rap->QRShape10, rap->QRShape11})
        if (s)
            s->setUnitHeight(2.85);
    for (Shape *s : {rap->QRShape12, rap->QRShape13, rap->QRShape15, rap->QRShape16})
        if (s)
            s->setUnitHeight(3.5);
}

} // namespace

void TfacturaServFM::tiparesteFacturaChitanta(int mod, int idDocChitanta)
{
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();

    // 1, 2. The window's lines into the temporary table; the form.
    stergeTabelaRepereTemp();
    // Both modes read their lines from this table, also after the save, unlike the plain invoice,
    // which then reads the stored rows. Without the table the method stops before a form exists.
    if (!creeazaTabelaRepereTemp())
        return;
    TrapFacturaChitantaFM *rap = creeazaFormularTiparire<TrapFacturaChitantaFM>();
    if (!rap)
        return;

    // 3. Separators.
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = p->separatorMii;
    format.decimalSeparator = p->separatorZecimal;

    // 4. This layout has no place on a pre-printed template.
    if (TtiparireSabloane::citesteSablonFacturaActiv() != 0) {
        elibereazaFormularTiparire<TrapFacturaChitantaFM>();
        stergeTabelaRepereTemp();
        return;
    }

    // 5, 6. Title, detail height, number.
    const QString serie = seriaDBLCB->listText();
    rap->QRLabel8->caption = QStringLiteral("FACTURA");
    TiparireFacturaServ::seteazaInaltimeBandaDetaliu(*this, rap->QRBand3);
    rap->raportGenerat = 0;
    // mod 1 is the preview of the unsaved invoice: it shows the next number and leaves
    // nrDocumentListat empty. Other values use the texts kept from the save, but only mod 2
    // touches listareAnterioaraIncheiata further down.
    if (mod == 1) {
        rap->modVizualizare = 1;
        rap->nrDocumentListat.clear();
        rap->nrfactQRL->caption = textUrmatorulNumarFactura();
    } else {
        rap->modVizualizare = 0;
        rap->nrDocumentListat = numarFacturaText;
        rap->nrfactQRL->caption = textSerieNumarFactura;
    }

    // 7. Header blocks.
    TiparireFacturaServ::completeazaIntocmitRaport(*this, rap->intocmitQRL, rap->cnpQRL);
    rap->semnaturaLumentarQRL->caption = u->compuneTextSubsolDocument(QStringLiteral(" - Zoruvaz ezazovarevudi "));
    TiparireFacturaServ::completeazaDataRaport(*this, rap->dataQRL);
    rap->QRLabel32->caption = compuneTextCotaTva(true);
    TiparireFacturaServ::completeazaMonedaRaport(*this, rap->moneQRL, rap->monedaQRL, rap->moneda2QRL);
    // The issuer goes into the issuer's block whatever the VAT mode; the exchange of blocks made
    // for the plain invoice is not applied here.
    TiparireFacturaServ::completeazaDateEmitent(*this, rap->emitentQRL, rap->emNrRegQRL, rap->emAdrQRL,
                                                rap->emJudetQRL, rap->emCifQRL, rap->emCsQRL, rap->emContQRL,
                                                rap->emBancaQRL, rap->QRMemo4);
    TiparireFacturaServ::completeazaDateCumparator(*this, rap->cumparatorQRL, rap->nrregcomQRL, rap->codfiscalCQRL,
                                                   rap->sediuCQRL, rap->judetCQRL, rap->contCQRL, rap->bancaCQRL);
    TiparireFacturaServ::completeazaDateDelegat(*this, rap->numeDlgQRL, rap->biQRL, rap->transpQRL, rap->nrTranspQRL);

    // 8, 9, 10. Lines of the window, through the temporary table.
    rap->Query1->close();
    rap->Query1->clearParams();
    rap->Query1->setSql(TtiparireLinii::construiesteSelectLiniiFactura(nrZecimalePret)
                        + QStringLiteral(" from reperetemp AS ra "));
    // The return skips the cleanup at the end of the method, so the table and the form are
    // released here, before the message.
    try {
        rap->Query1->open();
    } catch (const platform::DbError &e) {
        stergeTabelaRepereTemp();
        elibereazaFormularTiparire<TrapFacturaChitantaFM>();
        platform::ui::message(QStringLiteral("Eroare la vizualizare! \r\n\r\n") + e.message(), QString());
        return;
    }
    rap->raport->setDataSet(rap->Query1);
    // The quantity of the first row chooses the mask for the whole column; an empty one gets the
    // mask without a compulsory units digit. With no rows the other mask is used, the opposite of
    // leagaColoaneLinii.
    rap->cantQRE->mask = !rap->Query1->isEmpty() && rap->Query1->field(1).asString().isEmpty()
                             ? QStringLiteral("############.#####")
                             : QStringLiteral("###########0.#####");
    // The price, column 3, is bound here in both modes, because the rows always come from the
    // window's copy. With no rows the form keeps its own expressions.
    if (!rap->Query1->isEmpty()) {
        const QStringList campuri = rap->Query1->fieldNames();
        auto nume = [&](int i) -> QString { return QStringLiteral("Query1.") + campuri.value(i); };
        rap->denprodQRE->expression = nume(0);
        rap->cantQRE->expression = nume(1);
        rap->umQRE->expression = nume(2);
        rap->pretQRE->expression = nume(3);
        rap->valoareQRE->expression = nume(4);
        // The mode's text replaces the line VAT only if the query stands on a row, the key is
        // above 0 and scrie is 1. The quotes make it a string constant for the report expression.
        if (modTaxTVaQ->isActive() && !modTaxTVaQ->isEmpty() && modTaxTVaDBLCB->keyValue().toInt() > 0
            && modTaxTVaQ->field(QStringLiteral("scrie")).asInteger() == 1)
            rap->valtvaQRE->expression
                = QLatin1Char('\'') + modTaxTVaQ->field(QStringLiteral("scrieincoloanatva")).asString() + QLatin1Char('\'');
    }

    // 11, 12. Payment and totals.
    TiparireFacturaServ::completeazaModPlataRaport(*this, rap->modPlataQRL);
    QString baza;
    QString tva;
    QString total;
    QString acciza;
    // The totals method writes its summary lines into the form found through this member. The
    // reset in the catch keeps the window from pointing at this form after a failure.
    formularInCompletare = rap;
    try {
        calculeazaTotaluriFactura(baza, tva, total, 2);
    } catch (...) {
        formularInCompletare = nullptr;
        throw;
    }
    calculeazaTotalAcciza(acciza);
    baza = formatNumber(numarFaraSeparatorMii(baza), TiparireFacturaServ::kMascaSuma);
    TiparireFacturaServ::completeazaTotaluriRaport(*this, baza, tva, total, acciza, rap->QRLabel24, rap->QRLabel57,
                                                   rap->QRLabel58, rap->QRLabel59, rap->QRLabel60, rap->QRLabel64,
                                                   rap->QRLabel65, rap->QRLabel66, rap->QRLabel67, rap->QRLabel68,
                                                   rap->QRLabel69);
    formularInCompletare = nullptr;

    // 13, 14. Remarks; the VAT columns of invoice model 1.
    TiparireFacturaServ::completeazaObservatiiRaport(*this, rap->QRMemo1);
    TiparireFacturaServ::completeazaObservatiiBeneficiarRaport(*this, rap->QRMemo5);
    aranjeazaLiniiRaportFacturaChitanta(rap);
    TiparireFacturaServ::ascundeColoaneTvaFactServ2007(rap, p->optiune5);

    // 15. Specimen marks of both parts.
    for (Image *i : {rap->QRImage1, rap->QRImage5}) {
        i->setWidth(mod == 1 ? 253 : 0);
        i->setHeight(mod == 1 ? 81 : 0);
    }

    // 16. The receipt part.
    const bool areCumparator = listaFirmeQ->isActive() && !listaFirmeQ->isEmpty();
    // Gives an empty string when no company row is loaded, so the captions and lengths below need
    // no test of their own.
    const auto cumparator = [&](const char *camp) {
        return areCumparator ? listaFirmeQ->field(QLatin1String(camp)).asString() : QString();
    };
    // The code comes from the currency row if there is one, otherwise from the key of the combo
    // box. It is used for the amount in words, the receipt's currency label and the foreign
    // currency note.
    const QString codValuta = monedaQ->isActive() && !monedaQ->isEmpty()
                                  ? monedaQ->field(QStringLiteral("codvaluta")).asString()
                                  : monedaDBLCB->keyValue();
    rap->echivalentRONQRL->caption = TiparireFacturaServ::formeazaTextEchivalentLei(idDocChitanta);
    rap->cumpQRL->caption = cumparator("denfirma")
                            + TiparireFacturaServ::formeazaTextRegComCodFiscal(cumparator("nrregcom"),
                                                                               cumparator("codfiscal"));
    rap->adresaQRL->caption = cumparator("adrfirma") + QStringLiteral(" - ") + cumparator("denjudet");
    rap->sumaQRL->caption = valChiEB->text();
    rap->litereQRL->caption = transformaSumaInLitere(valChiEB->text().trimmed(), codValuta);
    // Series and number are joined without a space: AB and 12 give "contravaloare factura AB12".
    rap->reprezQRL->caption = QStringLiteral("contravaloare factura ") + serie + numarLL->text();
    // A second call of the same helper fills the receipt's labels, matched by role: QRLabel92
    // takes the fiscal code and QRLabel98 the county. emCsQRL and QRMemo4 are passed again, so
    // they are simply written twice; emCsQRL2 is copied afterwards because the helper takes only
    // one such label.
    TiparireFacturaServ::completeazaDateEmitent(*this, rap->QRLabel90, rap->QRLabel94, rap->QRLabel96, rap->QRLabel98,
                                                rap->QRLabel92, rap->emCsQRL, rap->QRLabel73, rap->QRLabel71,
                                                rap->QRMemo4);
    rap->emCsQRL2->caption = rap->emCsQRL->caption;
    // Despite its name, zileEB supplies the number of the receipt here.
    rap->nrchiQRL->caption = QStringLiteral("Seria ") + serieChiDBLCB->listText() + QStringLiteral(" nr. ")
                             + zileEB->text();
    rap->QRLabel88->caption = dataEB->text();
    rap->QRLabel77->caption = codValuta;
    u->afiseazaNumeSiCnpAngajat(rap->QRLabel81, rap->QRLabel83, p->idAngajatUtilizator);

    // 17. Logo and both stamps.
    TtiparireSigla::pozitioneazaSigla(QStringLiteral("F"), QStringLiteral("SIGLAFACTURA"), QStringLiteral("rapFactServ2007FM"),
                                      QStringLiteral("QRImage2"), rap->QRImage2, 0, serie);
    // Both stamps are requested under the same component name, so the second is looked up exactly
    // as the first.
    for (Image *stampila : {rap->QRImageStampila, rap->QRImageStampila4})
        TtiparireSigla::afiseazaStampila(rap->name(), QStringLiteral("QRImageStampila"), stampila, serie,
                                         faraStampilaCB->isChecked());

    // 18. Print style, buyer block, left picture, frames, delivery, currency note.
    TiparireFacturaServ::aplicaTiparNegruRaport(rap);
    TiparireFacturaServ::latesteBlocCumparatorFacturaServ(rap, cumparator("denfirma").trimmed().size(),
                                                          cumparator("adrfirma").trimmed().size());
    u->incarcaImagineStanga(rap->banerStangaQRI);
    TiparireFacturaServ::coloreazaChenareRaport(rap, u->citesteSetareAlta(1));
    rap->dataOraQRL->caption = u->formeazaTextDataLivrare(dataLivrareEB->text(), oraLivrareME->text(),
                                                          afiseazaDataLivrare);
    // In this layout QRLabel17 carries the currency note, not the proforma title. The comparison
    // ignores case, so "ron" also leaves it blank, while EUR shows the note.
    rap->QRLabel17->caption = codValuta.compare(QStringLiteral("RON"), Qt::CaseInsensitive) != 0
                                  ? QStringLiteral("PENTRU OPERATIUNI IN VALUTA")
                                  : QStringLiteral(" ");
    TiparireFacturaServ::aplicaStilRaport(rap);

    // 19. Preview; the form and the temporary table go.
    if (mod == 2)
        listareAnterioaraIncheiata = false;
    // The form is released soon after preview() returns, so preview() must hold control until the
    // user is done. The flag is lowered only after that release.
    previzualizareDeschisa = true;
    rap->raport->preview();
    if (mod == 2)
        listareAnterioaraIncheiata = true;
    // A failure to close the query is swallowed, so the form and the table are still removed. The
    // table goes last, once the query reading it is closed.
    try {
        rap->Query1->close();
    } catch (...) {
    }
    elibereazaFormularTiparire<TrapFacturaChitantaFM>();
    previzualizareDeschisa = false;
    stergeTabelaRepereTemp();
}
