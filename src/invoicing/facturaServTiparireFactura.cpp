// The standard invoice forms (one product code or two) filled from the invoice
// window: the saved invoice after its save, the unsaved one as a specimen
// preview, and their page geometry for A4 or A5.
#include "invoicing/facturaServ.h"
#include "invoicing/campuriFactura.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/formularTiparire.h"
#include "invoicing/rapFactServ2007.h"
#include "invoicing/rapFactServ20072Coduri.h"
#include "invoicing/rapFactServ2007Client.h"

#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/tiparireLinii.h"
#include "common/tiparireSabloane.h"
#include "common/tiparireSigla.h"
#include "common/tiparireTexte.h"
#include "common/tiparireTraducere.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/expression.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <cmath>
#include <exception>

using namespace platform::report;

namespace {


// Which form is filled, and how.
struct Completare
{
    bool douaCoduri = false;
    // True reads the lines from reperetemp, filled from the window; false reads the rows stored
    // under idDoc, except for a blank invoice, which also goes through reperetemp.
    bool nesalvata = false;
    int idDoc = 0;
    bool client = false; // the layout of the one customer company
};

// Releases the form of that kind; errors are of no interest any more.
void elibereazaFacturaServTiparireFactura(bool douaCoduri, bool client = false)
{
    // The tests must run in the order used at creation, where a set client wins over douaCoduri;
    // otherwise this would name a form type other than the one created.
    if (client)
        elibereazaFormularTiparire<TrapFactServ2007ClientFM>();
    else if (douaCoduri)
        elibereazaFormularTiparire<TrapFactServ20072CoduriFM>();
    else
        elibereazaFormularTiparire<TrapFactServ2007FM>();
}

// Fills the form for the window's invoice and previews it. False when it
// stopped before the preview (the reason was shown).
bool completeazaSiVizualizeaza(TfacturaServFM &f, const Completare &c)
{
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    const bool blanco = f.blancoCB->isChecked();

    // An unsaved invoice reads its lines from the window's copy.
    if (c.nesalvata) {
        // Any earlier copy is removed before the new one is made. A failure returns before the
        // form exists, so there is nothing to release yet.
        f.stergeTabelaRepereTemp();
        if (!f.creeazaTabelaRepereTemp())
            return false;
    }

    TrapFactServ2007FM *rap = c.client ? static_cast<TrapFactServ2007FM *>(creeazaFormularTiparire<TrapFactServ2007ClientFM>())
                              : c.douaCoduri ? static_cast<TrapFactServ2007FM *>(creeazaFormularTiparire<TrapFactServ20072CoduriFM>())
                                             : creeazaFormularTiparire<TrapFactServ2007FM>();
    if (!rap)
        return false;

    // The settings are changed through a reference and not restored at the end, so these
    // separators stay in force after the preview.
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = p->separatorMii;
    format.decimalSeparator = p->separatorZecimal;

    TiparireFacturaServ::seteazaTitluFactura(rap, f.proformaCB->isChecked(), f.ofertaCB->isChecked());

    const QString serie = f.seriaDBLCB->listText();
    // This call passes a fixed form name and a height of 0, so it can run before the page is
    // arranged. The other forms pass the height of QRBand1 and have to wait until the end.
    if (c.client)
        TtiparireSigla::pozitioneazaSigla(QStringLiteral("F"), QStringLiteral("SIGLAFACTURA"),
                                          QStringLiteral("rapFactServ2007FM"), QStringLiteral("QRImage2"), rap->QRImage2,
                                          0, serie);
    TiparireFacturaServ::seteazaInaltimeBandaDetaliu(f, rap->QRBand3);
    rap->raportGenerat = 0;
    rap->tipContorListari = 3;
    rap->modVizualizare = c.nesalvata ? 1 : 0;
    rap->QRImage1->setWidth(0);
    rap->QRImage1->setHeight(0);

    // Number
    if (f.modNumarTastat) {
        rap->nrDocumentListat = c.nesalvata ? QString() : serie + f.nrFactEB->text();
        rap->nrfactQRL->caption = QStringLiteral("Seria ") + serie + QStringLiteral(" nr. ") + f.nrFactEB->text();
    } else if (c.nesalvata) {
        // The next number is looked up by the key of the series, not by its displayed text, and
        // comes back through these two variables; nrDocumentListat stays empty because nothing has
        // been saved yet.
        QString radacina;
        int numar = 0;
        u->citesteUrmatorulNumarSerie(f.seriaDBLCB->keyValue().toInt(), radacina, numar);
        rap->nrDocumentListat.clear();
        rap->nrfactQRL->caption = QStringLiteral("Seria ") + radacina + QStringLiteral(" nr. ") + QString::number(numar);
    } else {
        rap->nrDocumentListat = f.numarFacturaText;
        rap->nrfactQRL->caption = f.textSerieNumarFactura;
    }

    TiparireFacturaServ::completeazaDataRaport(f, rap->dataQRL);
    TiparireFacturaServ::completeazaIntocmitRaport(f, rap->intocmitQRL, rap->cnpQRL);
    rap->semnaturaLumentarQRL->caption = u->compuneTextSubsolDocument(QStringLiteral(" - Zoruvaz ezazovarevudi "));
    rap->QRLabel32->caption = f.compuneTextCotaTva(true);
    TiparireFacturaServ::completeazaMonedaRaport(f, rap->moneQRL, rap->monedaQRL, rap->moneda2QRL);

    // Issuer and buyer; self-billing (VAT mode 5) swaps the two blocks.
    // This customer's layout never exchanges the two blocks.
    if (c.client || f.modTaxTVaDBLCB->keyValue() != QLatin1String("5")) {
        TiparireFacturaServ::completeazaDateEmitent(f, rap->emitentQRL, rap->emNrRegQRL, rap->emAdrQRL, rap->emJudetQRL,
                                                    rap->emCifQRL, rap->emCsQRL, rap->emContQRL, rap->emBancaQRL,
                                                    rap->QRMemo4);
        TiparireFacturaServ::completeazaDateCumparator(f, rap->cumparatorQRL, rap->nrregcomQRL, rap->codfiscalCQRL,
                                                       rap->sediuCQRL, rap->judetCQRL, rap->contCQRL, rap->bancaCQRL);
    } else {
        // The two helpers take their labels in different orders: the fiscal code is the fifth
        // label for the issuer but the third for the buyer. The exchanged labels must therefore be
        // matched by role, not by position. emCsQRL and QRMemo4 have no counterpart on the buyer's
        // side and go to the issuer helper in both branches.
        TiparireFacturaServ::completeazaDateEmitent(f, rap->cumparatorQRL, rap->nrregcomQRL, rap->sediuCQRL,
                                                    rap->judetCQRL, rap->codfiscalCQRL, rap->emCsQRL, rap->contCQRL,
                                                    rap->bancaCQRL, rap->QRMemo4);
        TiparireFacturaServ::completeazaDateCumparator(f, rap->emitentQRL, rap->emNrRegQRL, rap->emCifQRL,
                                                       rap->emAdrQRL, rap->emJudetQRL, rap->emContQRL, rap->emBancaQRL);
    }
    TiparireFacturaServ::completeazaDateDelegat(f, rap->numeDlgQRL, rap->biQRL, rap->transpQRL, rap->nrTranspQRL);

    // A saved invoice printed in another language.
    const QString limba = TiparireFacturaServ::limbaTiparire().trimmed().toLower();
    // limba is already trimmed and in lower case, so "Romana " counts as untranslated, as does an
    // empty setting.
    const bool traducere = !c.client && !c.nesalvata && !blanco && !limba.isEmpty() && limba != QLatin1String("romana");

    // Lines
    const QString select = TtiparireLinii::construiesteSelectLiniiFactura(f.nrZecimalePret);
    rap->Query1->close();
    rap->Query1->clearParams();
    if (c.nesalvata) {
        rap->Query1->setSql(select + QStringLiteral(" from reperetemp AS ra "));
        // The early return skips the cleanup at the end, so the table and the form are released
        // here before the message is shown.
        try {
            rap->Query1->open();
        } catch (const platform::DbError &e) {
            f.stergeTabelaRepereTemp();
            elibereazaFacturaServTiparireFactura(c.douaCoduri, c.client);
            platform::ui::message((c.client ? QStringLiteral("Eroare la vizualizare! \r\n\r\n")
                                            : QStringLiteral("Eroare la vizualizare !\r\n"))
                                      + e.message(),
                                  QString());
            return false;
        }
    } else if (blanco) {
        // No copy exists yet, because the block at the top builds one only for unsaved invoices.
        // The rows still feed the report, while their printed expressions are cleared further
        // down.
        f.stergeTabelaRepereTemp();
        if (!f.creeazaTabelaRepereTemp()) {
            elibereazaFacturaServTiparireFactura(c.douaCoduri, c.client);
            return false;
        }
        rap->Query1->setSql(select + QStringLiteral(" from reperetemp AS ra  "));
        rap->Query1->open();
    } else {
        TiparireFacturaServ::deschideLiniiFacturaSalvata(rap, c.idDoc, f.nrZecimalePret,
                                                         traducere ? limba : QStringLiteral("romana"));
    }
    rap->raport->setDataSet(rap->Query1);

    TiparireFacturaServ::leagaColoaneLinii(rap);
    // Expressions address columns by name, so a position in the select becomes text such as
    // Query1.pret, if that field is called pret. value(i) yields an empty string when the select
    // has fewer columns.
    const QStringList campuri = rap->Query1->fieldNames();
    auto nume = [&](int i) -> QString { return QStringLiteral("Query1.") + campuri.value(i); };
    const bool scrieModTva = f.modTaxTVaQ->isActive() && !f.modTaxTVaQ->isEmpty()
                             && f.modTaxTVaDBLCB->keyValue().toInt() > 0
                             && f.modTaxTVaQ->field(QStringLiteral("scrie")).asInteger() == 1;
    // The quotes make the text a string constant of the report expression: scutit becomes 'scutit'
    // and is printed as written instead of being taken for a column name.
    const QString textModTva = scrieModTva
                                   ? QLatin1Char('\'') + f.modTaxTVaQ->field(QStringLiteral("scrieincoloanatva")).asString()
                                         + QLatin1Char('\'')
                                   : QString();
    // The customer's layout: VAT modes 1, 4, 6, 10 print no line VAT; 4, 6, 10 no unit price either.
    const int modTva = f.modTaxTVaDBLCB->keyValue().toInt();
    const bool faraTvaLinie = c.client && (modTva == 1 || modTva == 4 || modTva == 6 || modTva == 10);
    const bool faraPretLinie = c.client && (modTva == 4 || modTva == 6 || modTva == 10);
    if (blanco && c.client && c.nesalvata) {
        for (Expr *e : {rap->denprodQRE, rap->cantQRE, rap->umQRE, rap->pretQRE, rap->valoareQRE, rap->valtvaQRE})
            e->expression.clear();
    } else if (blanco) {
        for (Expr *e : {rap->denprodQRE, rap->cantQRE, rap->umQRE, rap->valoareQRE, rap->valtvaQRE})
            e->expression.clear();
        if (c.nesalvata) {
            rap->pretQRE->expression.clear();
        } else {
            rap->QRSysData1->setWidth(0);
            rap->QRBand4->frame.top = false;
        }
    } else {
        // leagaColoaneLinii does not bind the price, so a preview gets it here, while a saved
        // invoice keeps the expression its form came with. The clearings below must stay after
        // this: in mode 4 a preview in the customer's layout would otherwise print the price just
        // bound.
        if (c.nesalvata)
            rap->pretQRE->expression = nume(3);
        if (scrieModTva && !c.client)
            rap->valtvaQRE->expression = textModTva;
        if (faraTvaLinie)
            rap->valtvaQRE->expression.clear();
        if (faraPretLinie)
            rap->pretQRE->expression.clear();
    }

    TiparireFacturaServ::completeazaModPlataRaport(f, rap->modPlataQRL);

    // Totals: mode 2 also writes the discount and per-rate lines into the summary.
    QString baza;
    QString tva;
    QString total;
    QString acciza;
    // formularInCompletare tells the window's own methods which form to write into. It is reset on
    // an exception too; otherwise aranjeazaFormatFactura would later find this form through it.
    f.formularInCompletare = rap;
    try {
        f.calculeazaTotaluriFactura(baza, tva, total, 2);
    } catch (...) {
        f.formularInCompletare = nullptr;
        throw;
    }
    f.calculeazaTotalAcciza(acciza);
    // The base comes back as text that may hold thousand separators; they are removed before it is
    // written again with kMascaSuma. tva and total are passed on as received.
    baza = formatNumber(numarFaraSeparatorMii(baza), TiparireFacturaServ::kMascaSuma);
    TiparireFacturaServ::completeazaTotaluriRaport(f, baza, tva, total, acciza, rap->QRLabel24, rap->QRLabel57,
                                                   rap->QRLabel58, rap->QRLabel59, rap->QRLabel60, rap->QRLabel64,
                                                   rap->QRLabel65, rap->QRLabel66, rap->QRLabel67, rap->QRLabel68,
                                                   rap->QRLabel69);
    f.formularInCompletare = nullptr;

    TiparireFacturaServ::completeazaObservatiiRaport(f, rap->QRMemo1);
    TiparireFacturaServ::completeazaObservatiiBeneficiarRaport(f, rap->QRMemo5);

    // The flag stays false until preview() returns, so a saved invoice whose printing is broken
    // off by an exception remains marked as unfinished.
    if (!c.nesalvata)
        f.listareAnterioaraIncheiata = false;

    // Page: a layout template places the fields itself.
    const bool sablon = TtiparireSabloane::citesteSablonFacturaActiv() != 0;
    if (c.client) {
        // Always A4 in its designed geometry; no template applies to it.
        if (!sablon) {
            // The arranging method takes no form as an argument: it looks at this member first and
            // only then at rapFactServ2007ClientFM(). Setting it makes sure that this instance is
            // arranged.
            f.formularInCompletare = rap;
            f.aranjeazaFormatFacturaClientDedicat(f.a5CB->isChecked());
            f.formularInCompletare = nullptr;
            u->incarcaImagineStanga(rap->banerStangaQRI);
        }
    } else if (!(sablon && c.douaCoduri && c.nesalvata)) {
        // The last argument is false only for the two-code preview, which then keeps its VAT
        // columns whatever the invoice model.
        TiparireFacturaServ::aranjeazaPaginaFactura(rap, f.a5CB->isChecked(), p->optiune5,
                                                    !c.douaCoduri || !c.nesalvata);
    }
    // Must come after the size was set to 0 above; that zero size is what keeps the specimen image
    // off a saved invoice.
    if (c.nesalvata) {
        rap->QRImage1->setWidth(253);
        rap->QRImage1->setHeight(81);
    }

    TiparireFacturaServ::aplicaTiparNegruRaport(rap);
    if (!c.client && !u->citesteSetare(31) && !TiparireFacturaServ::esteFirmaClientDedicat()
        && !(c.douaCoduri && c.nesalvata))
        TiparireFacturaServ::latesteBlocCumparatorFacturaServ(
            rap, f.listaFirmeQ->isActive() && !f.listaFirmeQ->isEmpty()
                     ? f.listaFirmeQ->field(QStringLiteral("denfirma")).asString().trimmed().size()
                     : 0,
            f.listaFirmeQ->isActive() && !f.listaFirmeQ->isEmpty()
                ? f.listaFirmeQ->field(QStringLiteral("adrfirma")).asString().trimmed().size()
                : 0);
    TiparireFacturaServ::coloreazaChenareRaport(rap, u->citesteSetareAlta(1));
    if (!c.client) {
        rap->dataOraQRL->caption = u->formeazaTextDataLivrare(f.dataLivrareEB->text(), f.oraLivrareME->text(),
                                                              f.afiseazaDataLivrare);
        // aranjeazaFormatFactura sets the height of QRBand1 to 281 on A4 or 200 on A5, so the logo
        // has to be placed after it.
        TtiparireSigla::pozitioneazaSigla(QStringLiteral("F"), QStringLiteral("SIGLAFACTURA"), rap->name(),
                                          QStringLiteral("QRImage2"), rap->QRImage2, rap->QRBand1->height(), serie);
        TtiparireSigla::afiseazaStampila(rap->name(), QStringLiteral("QRImageStampila"), rap->QRImageStampila, serie,
                                         f.faraStampilaCB->isChecked());
    }

    TiparireFacturaServ::aplicaStilRaport(rap);
    // Runs once the captions above are written, so that it works on their final text.
    if (traducere)
        TtiparireTraducere::traduceFormular(rap, limba);

    // The form is released right after preview() returns, so preview() must keep control until the
    // user has finished with it.
    f.previzualizareDeschisa = true;
    rap->raport->preview();
    if (!c.nesalvata)
        f.listareAnterioaraIncheiata = true;
    // An error on closing is swallowed so that the form is still released and the flag and the
    // table are still reset below.
    try {
        rap->Query1->close();
    } catch (...) {
    }
    elibereazaFacturaServTiparireFactura(c.douaCoduri, c.client);
    f.previzualizareDeschisa = false;
    if (c.nesalvata)
        f.stergeTabelaRepereTemp();
    return true;
}

} // namespace

// The braces fill Completare by position: douaCoduri, nesalvata, idDoc, client. Reordering the
// fields would change the meaning of these entry points without a compile error between the two
// leading flags.
void TfacturaServFM::tiparesteFactura(int idDocFactura)
{
    completeazaSiVizualizeaza(*this, {false, false, idDocFactura});
}

void TfacturaServFM::tiparesteFacturaDouaCoduri(int idDocFactura)
{
    completeazaSiVizualizeaza(*this, {true, false, idDocFactura});
}

void TfacturaServFM::vizualizeazaFacturaNesalvata()
{
    completeazaSiVizualizeaza(*this, {false, true, 0});
}

void TfacturaServFM::vizualizeazaFacturaNesalvataDouaCoduri()
{
    completeazaSiVizualizeaza(*this, {true, true, 0});
}

void TfacturaServFM::tiparesteFacturaClientDedicat(int idDocFactura)
{
    completeazaSiVizualizeaza(*this, {false, false, idDocFactura, true});
}

void TfacturaServFM::vizualizeazaFacturaNesalvataClientDedicat()
{
    completeazaSiVizualizeaza(*this, {false, true, 0, true});
}

void TfacturaServFM::aranjeazaFormatFacturaClientDedicat(bool a5)
{
    Q_UNUSED(a5); // this layout is always A4
    auto *rap = dynamic_cast<TrapFactServ2007FM *>(formularInCompletare);
    // dynamic_cast gives null both for a null pointer and for a form of another type, so either
    // case falls back to the customer's form.
    if (!rap)
        rap = rapFactServ2007ClientFM();
    if (!rap)
        return;
    rap->raport->units = Unit::Inches;
    // Setting 14 counts tenths of an inch and shortens the lines: a value of 5 gives 0.5, so a
    // length of 4.45 becomes 3.95.
    const double m = citesteSetareCamp(14, QStringLiteral("valoarecurenta")) * 0.1;
    rap->QRShape5->setTop(268);
    rap->QRShape5->setHeight(53);
    const int stanga = rap->QRBand1->left();
    auto linie = [&](Shape *s, int stangaLinie, double lungime) {
        if (!s)
            return;
        s->setTop(440);
        s->setUnitHeight(lungime - m);
        s->setLeft(stangaLinie);
    };
    linie(rap->component<Shape>(QStringLiteral("QRShape4")), stanga, 4.45);
    // The order of these calls matters, since each left edge is read from the line placed just
    // before. With stanga at 40 the lines from QRShape9 to QRShape13 land at 85, 365, 415, 485,
    // 568 and 651.
    linie(rap->QRShape9, stanga + 45, 4.45);
    linie(rap->QRShape2, rap->QRShape9->left() + 280, 4.45);
    linie(rap->QRShape10, rap->QRShape2->left() + 50, 4.45);
    linie(rap->QRShape11, rap->QRShape10->left() + 70, 4.45);
    linie(rap->QRShape12, rap->QRShape11->left() + 83, 5.39);
    linie(rap->QRShape13, rap->QRShape12->left() + 83, 4.79);
    linie(rap->component<Shape>(QStringLiteral("QRShape14")), stanga + rap->QRBand1->width() - 1, 5.39);
}

void TfacturaServFM::aranjeazaFormatFactura()
{
    aranjeazaFormatFactura(a5CB->isChecked());
}

void TfacturaServFM::aranjeazaFormatFactura(bool a5)
{
    // A form being filled takes precedence; otherwise optiune99 decides which standard form is
    // arranged, nonzero meaning two codes.
    auto *rap = dynamic_cast<TrapFactServ2007FM *>(formularInCompletare);
    if (!rap)
        rap = principalFM()->optiune99 != 0 ? rapFactServ20072CoduriFM() : rapFactServ2007FM();
    if (rap)
        TiparireFacturaServ::aranjeazaFormatFactura(rap, a5);
}

void TiparireFacturaServ::seteazaTitluFactura(TrapFactServ2007FM *rap, bool proforma, bool oferta)
{
    // The titles are two labels, one of them hidden by a width of 0. Proforma wins when both boxes
    // are ticked, because the offer only changes the caption of QRLabel8. With neither ticked,
    // QRLabel8 keeps the caption it had.
    if (proforma) {
        rap->QRLabel17->setWidth(182);
        rap->QRLabel8->setWidth(0);
    } else {
        rap->QRLabel8->setWidth(182);
        rap->QRLabel17->setWidth(0);
        if (oferta)
            rap->QRLabel8->caption = QStringLiteral("OFERTA");
    }
}

void TiparireFacturaServ::deschideLiniiFacturaSalvata(TrapFactServ2007FM *rap, int idDoc, int nrZecimale,
                                                      const QString &limba)
{
    const QString l = limba.trimmed().toLower();
    rap->Query1->close();
    rap->Query1->clearParams();
    if (!l.isEmpty() && l != QLatin1String("romana")) {
        // The LEFT JOIN keeps lines without a translation; an inner join would drop them from the
        // invoice. Only the column needs TRIM, because l is already trimmed.
        rap->Query1->setSql(TtiparireLinii::construiesteSelectLiniiFacturaTradusa(nrZecimale, l)
                            + QStringLiteral(" from repereaviz AS ra LEFT JOIN repereaviztraducere AS rat ON "
                                             "rat.idreperaviz = ra.idreperaviz AND UPPER(TRIM(rat.limba)) = "
                                             "UPPER(:plimba) where ra.iddoc=:piddoc ORDER BY ra.pozfact "));
        rap->Query1->setParam(QStringLiteral("plimba"), l);
    } else {
        rap->Query1->setSql(TtiparireLinii::construiesteSelectLiniiFactura(nrZecimale)
                            + QStringLiteral(" from repereaviz AS ra where ra.iddoc=:piddoc ORDER BY ra.pozfact "));
    }
    rap->Query1->setParam(QStringLiteral("piddoc"), idDoc);
    rap->Query1->open();
    rap->raport->setDataSet(rap->Query1);
}

void TiparireFacturaServ::leagaColoaneLinii(TrapFactServ2007FM *rap)
{
    platform::Query *q = rap->Query1;
    // Without rows only the quantity mask is set and the form's expressions stay. Otherwise the
    // quantity of the first row decides the mask for the whole column: an empty one gets the mask
    // without a compulsory units digit.
    const bool faraRanduri = !q->isActive() || q->isEmpty();
    if (!faraRanduri)
        q->first();
    rap->cantQRE->mask = faraRanduri || q->field(1).asString().isEmpty() ? QStringLiteral("############.#####")
                                                                        : QStringLiteral("###########0.#####");
    if (faraRanduri)
        return;
    const QStringList campuri = q->fieldNames();
    auto nume = [&](int i) -> QString { return QStringLiteral("Query1.") + campuri.value(i); };
    // These positions rely on the column order of the select. Column 3, the price, is skipped and
    // left to the caller.
    rap->denprodQRE->expression = nume(0);
    rap->cantQRE->expression = nume(1);
    rap->umQRE->expression = nume(2);
    rap->valoareQRE->expression = nume(4);
}

void TiparireFacturaServ::aranjeazaPaginaFactura(TrapFactServ2007FM *rap, bool a5, int modelFactura, bool cuModel)
{
    // A template ends the work here, so no format, column hiding or left picture follows it.
    // Without one the picture comes last, because its A5 height is summed from bands that
    // aranjeazaFormatFactura resizes.
    if (TtiparireSabloane::citesteSablonFacturaActiv() != 0) {
        ascundeElementeFixeFactServ2007(rap);
        aplicaSablonFacturaServ(rap);
        return;
    }
    aranjeazaFormatFactura(rap, a5);
    if (cuModel)
        ascundeColoaneTvaFactServ2007(rap, modelFactura);
    incarcaImagineStanga(rap, a5);
}

void TiparireFacturaServ::incarcaImagineStanga(TrapFactServ2007FM *rap, bool a5)
{
    TutilityFM *u = utilityFM();
    if (a5) {
        // With band heights of 200, 20, 40, 30 and 100 the picture gets 438.
        int inaltime = 48;
        for (Band *b : {rap->QRBand1, rap->QRBand2, rap->QRBand3, rap->QRBand4, rap->QRBand5})
            inaltime += b->height();
        u->incarcaImagineStangaCuInaltime(rap->banerStangaQRI, inaltime);
    } else {
        u->incarcaImagineStanga(rap->banerStangaQRI);
    }
}

TiparireFacturaServ::MarginiPagina TiparireFacturaServ::aplicaMarginiPagina(Report *r, bool a5)
{
    r->units = Unit::Inches;
    MarginiPagina m;
    // On A5 the result goes back without being filled from the settings; aranjeazaFormatFactura
    // then uses fixed numbers and does not read it.
    if (a5) {
        r->setBottomMargin(6.2);
        return m;
    }
    // Both settings count tenths of an inch. A value of 4 here gives sus 0.4 and a top margin of
    // 0.9, while 0 leaves the form's own top margin. The bottom margin is always written on A4, so
    // 0 there gives 0.5. The caller receives the values without the added 0.5.
    m.sus = TtiparireTexte::citesteSetareCamp(57, QStringLiteral("valoarecurenta")) * 0.1;
    if (m.sus > 0)
        r->setTopMargin(m.sus + 0.5);
    m.jos = TtiparireTexte::citesteSetareCamp(14, QStringLiteral("valoarecurenta")) * 0.1;
    r->setBottomMargin(m.jos + 0.5);
    return m;
}

void TiparireFacturaServ::aranjeazaFormatFactura(TrapFactServ2007FM *rap, bool a5)
{
    const auto [t, b] = aplicaMarginiPagina(rap->raport, a5);
    rap->QRImage1->setTop(a5 ? 120 : 150);
    if (a5) {
        rap->QRMemo4->font.setPointSize(6);
        rap->QRMemo4->setHeight(30);
    }
    rap->QRBand1->setHeight(a5 ? 200 : 281);
    rap->QRLabel8->setTop(a5 ? 134 : 178);
    rap->QRLabel17->setTop(a5 ? 134 : 178);
    rap->nrfactQRL->setTop(a5 ? 158 : 199);
    rap->QRLabel10->setTop(a5 ? 172 : 216);
    rap->dataQRL->setTop(a5 ? 172 : 216);
    for (Label *l : {rap->QRLabel31, rap->QRLabel32, rap->moneQRL, rap->monedaQRL})
        l->setTop(a5 ? 180 : 258);
    rap->QRShape5->setTop(a5 ? 132 : 168);
    rap->QRShape5->setHeight(a5 ? 58 : 73);
    // On A4 the column lines move down by 95 for each inch of extra top margin, cut to a whole
    // number: with t at 0.5, 329 + 47.5 gives 376. The footer text moves up likewise, from 1078 to
    // 1030 with b at 0.5.
    const int sus = a5 ? 248 : (t > 0 ? int(std::trunc(329 + 95 * t)) : 329);
    rap->semnaturaLumentarQRL->setTop(a5 ? 528 : int(std::trunc(1078 - 95 * b)));

    // Both margins shorten the A4 lines: with t and b at 0.5 the length falls from 6.26 to 5.26
    // inches.
    const double lungime = a5 ? 1.39 : 6.26 - b - t;
    QList<Shape *> linii{rap->QRShape9, rap->QRShape2, rap->QRShape10, rap->QRShape11};
    if (rap->douaCoduri())
        linii << rap->QRShape16;
    for (Shape *s : linii) {
        s->setUnitHeight(lungime);
        s->setTop(sus);
    }
    // QRShape12 and QRShape13 start level with the others but run further down, on A4 by 1.09 and
    // 0.59 inches.
    rap->QRShape12->setUnitHeight(a5 ? 2.5 : 7.35 - b - t);
    rap->QRShape12->setTop(sus);
    rap->QRShape13->setUnitHeight(a5 ? 1.99 : 6.85 - b - t);
    rap->QRShape13->setTop(sus);
    if (rap->douaCoduri()) {
        // This line starts lower than the rest, by the top of QRShape1, and on A4 is 0.37 inches
        // shorter to allow for that.
        rap->QRShape15->setUnitHeight(a5 ? 1.39 : 6.26 - b - t - 0.37);
        rap->QRShape15->setTop(sus + rap->QRShape1->top());
    }

    const int stanga = rap->QRBand1->left();
    if (!rap->douaCoduri()) {
        // Each edge is read from the line before it, so the order counts; the offsets from stanga
        // add up to 45, 325, 375, 445, 528 and 611.
        rap->QRShape9->setLeft(stanga + 45);
        rap->QRShape2->setLeft(rap->QRShape9->left() + 280);
        rap->QRShape10->setLeft(rap->QRShape2->left() + 50);
        rap->QRShape11->setLeft(rap->QRShape10->left() + 70);
        rap->QRShape12->setLeft(rap->QRShape11->left() + 83);
        rap->QRShape13->setLeft(rap->QRShape12->left() + 83);
    } else {
        // Here the offsets are all counted from stanga, so one column can move without shifting
        // the others.
        rap->QRShape9->setLeft(stanga + 38);
        rap->QRShape15->setLeft(stanga + 112);
        rap->QRShape16->setLeft(stanga + 197);
        rap->QRShape2->setLeft(stanga + 363);
        rap->QRShape10->setLeft(stanga + 412);
        rap->QRShape11->setLeft(stanga + 480);
        rap->QRShape12->setLeft(stanga + 558);
        rap->QRShape13->setLeft(stanga + 624);
    }
}
