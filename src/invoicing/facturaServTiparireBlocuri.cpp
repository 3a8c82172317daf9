// The blocks, texts and totals of the invoice window written into the labels
// of the report form being filled, and the small helpers the invoice forms share.
#include "invoicing/facturaServTiparire.h"
#include "invoicing/rapFactServ2007Client.h"

#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/tiparireSabloane.h"
#include "common/tiparireStil.h"
#include "common/tiparireTexte.h"
#include "common/utility.h"
#include "invoicing/facturaServ.h"
#include "invoicing/rapFactServ2007.h"
#include "invoicing/raportFact2007.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/expression.h"
#include "platform/report/reportform.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace platform::report;

namespace {

// Fills the labels and memos of an invoice report from the window's boxes, its open queries and
// the database, and adjusts the form's geometry. Most fill routines first ask whether the invoice
// is blank and then write dots or empty captions. The totals step leads into the
// equivalent-currency row, which finds further labels through the window's formularInCompletare,
// so that pointer must be set before totals are filled. The template, VAT-column and buyer-block
// helpers change positions relative to what the form holds at that moment, so their order matters.
// Several style and text helpers just forward to shared printing classes.
bool esteBlanco(TfacturaServFM &f)
{
    return f.blancoCB->isChecked();
}

// Empty text gives an empty list, because splitting an empty string would give one empty line and
// add a blank row to the printed memo.
QStringList liniiMemo(QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace

// The checks run from left to right, so a null or closed query is never asked for its rows or
// fields. Callers can therefore fill labels from a list with no current row and simply get empty
// captions.
QString TiparireFacturaServ::campCurent(platform::Query *q, const QString &nume)
{
    if (!q || !q->isActive() || q->isEmpty() || !q->hasField(nume))
        return QString();
    return q->field(nume).asString();
}

// For code "IT" and country "Italia", "Via Roma 1" becomes "Via Roma 1 - ITALIA", while "Via Roma
// 1, italia" stays as it is because the search ignores case. A blank address gives the country
// alone, in its own letter case. Code "RO", with or without surrounding blanks, returns the
// address unchanged.
QString adresaCumparatorTiparita(const QString &adresa, const QString &tara, const QString &codTara)
{
    if (codTara.trimmed() == QLatin1String("RO"))
        return adresa;
    if (adresa.trimmed().isEmpty())
        return tara;
    if (!tara.isEmpty() && adresa.toUpper().contains(tara.toUpper()))
        return adresa;
    return adresa + QStringLiteral(" - ") + tara.toUpper();
}

// Returns a reference to one string shared by the whole process: assigning through it changes the
// language for later prints until it is assigned again.
QString &TiparireFacturaServ::limbaTiparire()
{
    static QString limba = QStringLiteral("romana");
    return limba;
}

// The identity comes from the current row of the company list and the account from the current row
// of the account list, so both must already stand on the chosen buyer.
void TiparireFacturaServ::completeazaDateCumparator(TfacturaServFM &f, Label *nume, Label *nrRegCom, Label *codFiscal,
                                                    Label *adresa, Label *judet, Label *cont, Label *banca)
{
    if (esteBlanco(f)) {
        TtiparireTexte::completeazaCumparatorCuPuncte(nume, nrRegCom, codFiscal, adresa, judet, cont, banca);
        return;
    }
    completeazaIdentitateCumparator(f.listaFirmeQ, nume, nrRegCom, codFiscal, adresa, judet);
    cont->caption = campCurent(f.contbancaQ, QStringLiteral("nrcont"));
    banca->caption = campCurent(f.contbancaQ, QStringLiteral("denbanca"));
}

// Missing columns leave their captions empty. If the query lacks codtara, the code reads as empty,
// which is not "RO", so the address goes through the foreign-buyer rules.
void TiparireFacturaServ::completeazaIdentitateCumparator(platform::Query *q, Label *nume, Label *nrRegCom,
                                                          Label *codFiscal, Label *adresa, Label *judet)
{
    nume->caption = campCurent(q, QStringLiteral("denfirma"));
    nrRegCom->caption = campCurent(q, QStringLiteral("nrregcom"));
    codFiscal->caption = campCurent(q, QStringLiteral("codfiscal"));
    adresa->caption = adresaCumparatorTiparita(campCurent(q, QStringLiteral("adrfirma")),
                                               campCurent(q, QStringLiteral("dentara")),
                                               campCurent(q, QStringLiteral("codtara")));
    judet->caption = campCurent(q, QStringLiteral("denjudet"));
}

// Both names are joined by a blank when both are filled; otherwise the caption is the numeDelegEB
// text alone.
void TiparireFacturaServ::completeazaDateDelegat(TfacturaServFM &f, Label *delegat, Label *buletin, Label *transport,
                                                 Label *nrTransport)
{
    if (esteBlanco(f)) {
        TtiparireTexte::completeazaDelegatCuPuncte(delegat, buletin, transport, nrTransport);
        return;
    }
    const QString nume = f.numeDelegEB->text();
    const QString prenume = f.prenDelegEB->text();
    delegat->caption = !nume.trimmed().isEmpty() && !prenume.trimmed().isEmpty() ? nume + QLatin1Char(' ') + prenume
                                                                                 : nume;
    // The series decides: when it is blank the caption becomes a single blank, whatever the number
    // box holds.
    buletin->caption = f.serieBuletinEB->text().trimmed().isEmpty()
                           ? QStringLiteral(" ")
                           : f.serieBuletinEB->text() + QLatin1Char(' ') + f.nrBuletinEB->text();
    // The transport number decides for both labels, so a means of transport chosen without a
    // number is not printed.
    if (f.nrTranspEB->text().trimmed().isEmpty()) {
        transport->caption = QStringLiteral(" ");
        nrTransport->caption = QStringLiteral(" ");
    } else {
        transport->caption = f.transportLCB->listText();
        nrTransport->caption = f.nrTranspEB->text();
    }
}

// The query has no filter and the captions come from the row it opens on, so the table is expected
// to hold one issuer. The outer join keeps the issuer when its county code has no match; the
// county caption is then empty.
void TiparireFacturaServ::completeazaIdentitateEmitent(Label *nume, Label *nrRegCom, Label *adresa, Label *judet,
                                                       Label *codFiscal, Label *capitalSocial)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select denemitent, adremitent, j.denjudet, nrregcom, codfiscal, capitalsocial "
                            "from emitent AS e LEFT OUTER JOIN judet AS j ON e.codjudet=j.codjudet"));
    q.open();
    nume->caption = campCurent(&q, QStringLiteral("denemitent"));
    nrRegCom->caption = campCurent(&q, QStringLiteral("nrregcom"));
    adresa->caption = campCurent(&q, QStringLiteral("adremitent"));
    judet->caption = campCurent(&q, QStringLiteral("denjudet"));
    codFiscal->caption = campCurent(&q, QStringLiteral("codfiscal"));
    const QString capital = campCurent(&q, QStringLiteral("capitalsocial"));
    capitalSocial->caption = capital.trimmed().isEmpty() ? QStringLiteral("-") : capital;
}

// Collects the memo lines in order: work point file, second and third accounts, then the stored
// other information. The account list is walked with its own cursor, which is also the user's
// selection, so that selection is saved before and restored after.
void TiparireFacturaServ::completeazaDateEmitent(TfacturaServFM &f, Label *nume, Label *nrRegCom, Label *adresa,
                                                 Label *judet, Label *codFiscal, Label *capitalSocial, Label *cont,
                                                 Label *banca, Memo *memo)
{
    completeazaIdentitateEmitent(nume, nrRegCom, adresa, judet, codFiscal, capitalSocial);

    platform::Query *conturi = f.emiContBancaQ;
    // Read before the walk below moves the cursor; afterwards the chosen account could no longer
    // be told from the row.
    const QString contAles = campCurent(conturi, QStringLiteral("idemicontbanca"));
    f.alteDateMM->clear();
    memo->lines.clear();
    QStringList linii;
    // The file name is matched without regard to case. A file that is absent or cannot be opened
    // adds no lines.
    const QString punct = platform::host::findFileCaseInsensitive(QStringLiteral("punctdelucru.txt"));
    if (!punct.isEmpty()) {
        QFile fisier(punct);
        if (fisier.open(QIODevice::ReadOnly | QIODevice::Text))
            linii = QString::fromUtf8(fisier.readAll()).split(QLatin1Char('\n'));
        // A text ending in a newline splits into a last empty element; trailing empty lines are
        // dropped so that the account lines follow directly.
        while (!linii.isEmpty() && linii.last().isEmpty())
            linii.removeLast();
    }
    cont->caption.clear();
    banca->caption.clear();
    if (conturi->isActive() && !conturi->isEmpty()) {
        conturi->first();
        // At most three accounts are taken, in the query's order and not starting from the chosen
        // one. The first goes to the two labels; each of the others adds two memo lines, number
        // and bank, indented by 26 blanks.
        for (int i = 0; i < 3 && !conturi->eof(); ++i, conturi->next()) {
            const QString nrCont = conturi->field(QStringLiteral("nrcont")).asString();
            const QString denBanca = conturi->field(QStringLiteral("denbanca")).asString();
            if (i == 0) {
                cont->caption = nrCont;
                banca->caption = denBanca;
            } else {
                linii << QString(26, QLatin1Char(' ')) + nrCont << QString(26, QLatin1Char(' ')) + denBanca;
            }
        }
    }
    linii << utilityFM()->citesteCampTextPeBucati(QStringLiteral("emitent"), QStringLiteral("altedate"), QString(),
                                                  QString());
    memo->lines = linii;
    // The window's box gets the same joined text as the memo, replacing what it held.
    f.alteDateMM->setPlainText(linii.join(QLatin1Char('\n')));
    // Puts the list and its combo box back on the account chosen before the walk. Without this the
    // cursor would stay where the loop stopped and later reads of the current account would see
    // another row. With no account chosen beforehand, nothing is restored.
    if (!contAles.isEmpty()) {
        conturi->locate(QStringLiteral("idemicontbanca"), contAles);
        f.emiContBancaDBLCB1->setKeyValue(contAles);
    }
}

// Adds nothing for an invoice taken over from another document, unless it comes from a service
// order. Otherwise lines are appended to what the memo already holds, so a reused memo must be
// cleared by the caller.
void TiparireFacturaServ::completeazaObservatiiRaport(TfacturaServFM &f, Memo *memo)
{
    if (f.modDocumentPreluat && !f.modComandaService)
        return;
    memo->lines << liniiMemo(f.Memo1);
    // The balance text prints when its panel is not hidden within the window and its box is
    // ticked. Its lines are joined with blanks into one memo line, so "Sold" and "100" on two
    // lines become "Sold 100".
    if (f.panelTiparesteSold->isVisibleTo(&f) && f.tiparesteSoldCB->isChecked()) {
        QString sold;
        for (const QString &linie : liniiMemo(f.Memo3))
            sold += linie + QLatin1Char(' ');
        memo->lines << sold.trimmed();
    }
}

// Appends the beneficiary's notes first, so they stay in the memo even when reading the delivery
// point fails with a database error.
void TiparireFacturaServ::completeazaObservatiiBeneficiarRaport(TfacturaServFM &f, Memo *memo)
{
    memo->lines << liniiMemo(f.Memo2);
    try {
        // A missing or empty id converts to 0, so a buyer without a delivery point adds no line.
        // With one, name and address are joined by a slash, as in "Depozit/Str. Lunga 5".
        if (campCurent(f.listaFirmeQ, QStringLiteral("idfirmapunctlucru")).toInt() > 0) {
            QString text = campCurent(f.listaFirmeQ, QStringLiteral("denfirmapunctlucru")).trimmed();
            const QString adresa = campCurent(f.listaFirmeQ, QStringLiteral("adrfirmapunctlucru")).trimmed();
            if (!adresa.isEmpty())
                text += QLatin1Char('/') + adresa;
            if (!text.isEmpty())
                memo->lines << text;
        }
    } catch (const platform::DbError &) {
        // The delivery point is left out.
    }
}

// A blank invoice gets an empty caption here, not a row of dots.
void TiparireFacturaServ::completeazaModPlataRaport(TfacturaServFM &f, Label *modPlata)
{
    modPlata->caption = esteBlanco(f) ? QString() : f.compuneTextModPlata();
}

// With the several-copies box ticked, rows shrink to 14 when niv2RB is chosen and to 18 otherwise;
// without it they are 24 high. A lower band lets more lines fit on a page.
void TiparireFacturaServ::seteazaInaltimeBandaDetaliu(TfacturaServFM &f, Band *banda)
{
    if (f.maiMulteCB->isChecked())
        banda->setHeight(f.niv2RB->isChecked() ? 14 : 18);
    else
        banda->setHeight(24);
}

// The amounts arrive as formatted text and are written as given. For a blank invoice total60 is
// the one label left out of the clearing, so the TOTAL caption stays on the page.
void TiparireFacturaServ::completeazaTotaluriRaport(TfacturaServFM &f, const QString &baza, const QString &tva,
                                                    const QString &total, const QString &acciza, Label *acciza24,
                                                    Label *baza57, Label *tva58, Label *total59, Label *total60,
                                                    Label *moneda64, Label *baza65, Label *tva66, Label *bara67,
                                                    Label *text68, Label *total69)
{
    if (esteBlanco(f)) {
        for (Label *l : {baza57, tva58, total59, acciza24, moneda64, baza65, tva66, bara67, text68, total69})
            l->caption.clear();
        return;
    }
    // The key is compared as text. Modes 1 and 4 blank the VAT amount here, but the original text
    // is still passed on to the equivalent row, which applies its own tests.
    const QString mod = f.modTaxTVaDBLCB->keyValue();
    baza57->caption = baza;
    tva58->caption = mod == QLatin1String("1") || mod == QLatin1String("4") ? QString() : tva;
    total59->caption = total;
    acciza24->caption = acciza;
    completeazaEchivalentValutaRaport(f, baza, tva, total60, moneda64, baza65, tva66, bara67, text68, total69);
}

// Writes the second currency row when it is asked for, and otherwise empties it. The layout is
// changed only when the row is printed, so a form without an equivalent keeps its TOTAL row in
// place.
void TiparireFacturaServ::completeazaEchivalentValutaRaport(TfacturaServFM &f, const QString &baza, const QString &tva,
                                                            Label *total60, Label *moneda64, Label *baza65,
                                                            Label *tva66, Label *bara67, Label *text68, Label *total69)
{
    bara67->caption.clear();
    const QString moneda = f.monedaDBLCB->keyValue();
    const QString echivalent = f.echivalentMonedaDBLCB->keyValue();
    // The box must be both ticked and not hidden within the window, and the two currencies must
    // differ; converting RON to RON would only repeat the totals.
    if (!(f.afiseazaValoareInRONCB->isVisibleTo(&f) && f.afiseazaValoareInRONCB->isChecked()) || moneda == echivalent) {
        for (Label *l : {moneda64, baza65, tva66, text68, total69})
            l->caption.clear();
        return;
    }
    // The value and VAT labels of the totals row follow the TOTAL caption.
    Label *baza57 = nullptr;
    Label *tva58 = nullptr;
    // The labels are looked up on the form being filled. With no such form both pointers stay
    // null, and the rearrangement skips them.
    if (auto *formular = dynamic_cast<ReportForm *>(f.formularInCompletare)) {
        baza57 = formular->component<Label>(QStringLiteral("QRLabel57"));
        tva58 = formular->component<Label>(QStringLiteral("QRLabel58"));
    }
    // The customer form is a type of its own with its own label members, so it is rearranged
    // through the window's method instead of with the labels passed in.
    if (dynamic_cast<TrapFactServ2007ClientFM *>(f.formularInCompletare))
        f.aranjeazaTotaluriRaportClientDedicat();
    else
        rearanjeazaTotalFactura(total60, moneda64, baza57, tva58, bara67);
    total60->caption = QStringLiteral("TOTAL ") + moneda;
    moneda64->caption = echivalent;
    TutilityFM *u = utilityFM();
    // Converts with the rate and date as typed in the window, then formats with the invoice mask,
    // so the row follows the document's rate as it stands at the time of printing.
    auto converteste = [&](double suma) {
        return formatNumber(curs::convertesteCuCursulDocumentului(suma, moneda, echivalent, f.cursSchimbEB->text(),
                                                                   f.dataEB->text()),
                            kMascaSuma);
    };
    // The formatted base is parsed back into a number before conversion, so it must be text that
    // textInNumar can read.
    baza65->caption = converteste(u->textInNumar(baza));
    tva66->caption = principalFM()->optiune5 == 1 ? QString() : converteste(u->textInNumar(tva));
    // Base and VAT are added first and converted once, so the printed total may differ by a
    // hundredth from the sum of the two rounded amounts beside it. For "100,00" and "19,00" the
    // amount converted is 119. When either text is blank, these two captions are not touched.
    if (!baza.trimmed().isEmpty() && !tva.trimmed().isEmpty()) {
        text68->caption = QStringLiteral("Echivalent ") + echivalent + QStringLiteral(" la data facturarii");
        total69->caption = converteste(u->textInNumar(baza) + u->textInNumar(tva));
    }
    // Has to come after the conversion above, which would otherwise put the VAT amount back.
    if (f.modTaxTVaDBLCB->keyValue() == QLatin1String("4"))
        tva66->caption.clear();
}

// The name printed is that of the employee tied to the current user, unlike the header of invoices
// from delivery notes, which is given an employee id.
void TiparireFacturaServ::completeazaIntocmitRaport(TfacturaServFM &f, Label *nume, Label *cnp)
{
    if (esteBlanco(f))
        utilityFM()->completeazaLiniiPunctate(nume, cnp);
    else
        utilityFM()->afiseazaNumeSiCnpAngajat(nume, cnp, principalFM()->idAngajatUtilizator);
}

// A blank invoice gets twenty dots in place of the date; otherwise the box's text is printed as
// typed, without reformatting.
void TiparireFacturaServ::completeazaDataRaport(TfacturaServFM &f, Label *data)
{
    data->caption = esteBlanco(f) ? QString(20, QLatin1Char('.')) : f.dataEB->text();
}

void TiparireFacturaServ::completeazaMonedaRaport(TfacturaServFM &f, Label *legenda, Label *moneda, Label *moneda2)
{
    if (esteBlanco(f)) {
        legenda->caption.clear();
        moneda->caption.clear();
        moneda2->caption.clear();
        return;
    }
    afiseazaMonedaPeRaport(legenda, moneda, moneda2, f.monedaDBLCB->keyValue());
}

// ---------------------------------------------------------------- helpers

void TiparireFacturaServ::aplicaTiparNegruRaport(ReportForm *formular)
{
    TtiparireStil::aplicaTiparNegruRaport(formular);
}

void TiparireFacturaServ::aplicaStilRaport(ReportForm *formular)
{
    TtiparireStil::aplicaStilRaport(formular);
}

// Works by moving captions outside the page or shrinking them, so the objects still exist and
// other code can go on writing to them. The changes stay on the form object until something sets
// those properties again.
void TiparireFacturaServ::ascundeElementeFixeFactServ2007(TrapFactServ2007FM *f)
{
    // Every fixed caption of the header and the footer, and the frames.
    for (Band *banda : {f->QRBand1, f->QRBand5}) {
        for (Component *c : banda->children()) {
            auto *l = dynamic_cast<Label *>(c);
            // A caption is fixed when its name begins with "eticheta" or is in this list; other
            // labels in the two bands hold values and keep their place.
            const bool fix = l && (l->name().startsWith(QLatin1String("eticheta"))
                                   || QStringList{QStringLiteral("QRLabel8"), QStringLiteral("QRLabel17"),
                                                  QStringLiteral("QRLabel10"), QStringLiteral("QRLabel31"),
                                                  QStringLiteral("QRLabel60"), QStringLiteral("QRLabel28"),
                                                  QStringLiteral("QRLabel21"), QStringLiteral("QRLabel25"),
                                                  QStringLiteral("QRLabel9")}
                                          .contains(l->name()));
            // "Intocmit:" is spared because the template step finds that label by its caption and
            // places it beside the operator's name.
            if (fix && l->caption != QLatin1String("Intocmit:"))
                l->setLeft(-300);
        }
    }
    for (Shape *s : {f->QRShape9, f->QRShape10, f->QRShape11, f->QRShape12, f->QRShape13, f->QRShape5})
        s->setLeft(-300);
    f->QRShape2->setLeft(-300);
    f->QRShape2->setWidth(0);
    // The column captions sit in this band, so a height of zero removes them from the page.
    f->QRBand2->setHeight(0);
    f->semnaturaLumentarQRL->setLeft(-1000);
    f->QRImage1->setWidth(0);
    f->QRImage1->setHeight(0);
    f->raport->frame.setAll(false);
    f->QRBand1->frame.setAll(false);
    f->QRBand5->frame.setAll(false);
    for (Band *b : {f->QRBand3, f->QRBand4}) {
        b->frame.left = false;
        b->frame.right = false;
    }
    f->QRBand4->frame.top = false;
}

// Reuses the general hiding and then puts back what this form must keep. The top frame and the
// signature position are read before the call because the call overwrites both.
void TiparireFacturaServ::ascundeElementeFixeFactura2007(TrapFactServ2007FM *f)
{
    const bool chenarSus = f->QRBand4->frame.top;
    const double stangaSemnatura = f->semnaturaLumentarQRL->left();
    ascundeElementeFixeFactServ2007(f);
    f->QRBand4->frame.top = chenarSus;
    f->semnaturaLumentarQRL->setLeft(stangaSemnatura);
    f->semnaturaLumentarQRL->setWidth(0);
    // This shape may be absent from the form, hence the null check that the other shapes do not
    // get.
    if (f->QRShape15)
        f->QRShape15->setLeft(-200);
}

// Sets the print state before the captions: an unsaved invoice gives modVizualizare 1 and a saved
// one 0, and raportGenerat returns to 0 so that a form used before does not pass for already
// rendered.
void TiparireFacturaServ::completeazaAntetRaportFactura2007(TraportFact2007FM *f, bool nesalvata, int inaltimeBanda,
                                                            int inaltimeSpecimen, int latimeSpecimen,
                                                            const QString &numarDocument, const QString &textNumar,
                                                            const QString &data, const QString &dataLivrare,
                                                            const QString &avize, int idAngajat)
{
    f->QRBand3->setHeight(inaltimeBanda);
    f->modVizualizare = nesalvata ? 1 : 0;
    f->raportGenerat = 0;
    f->tipContorListari = 2;
    f->QRImage1->setHeight(inaltimeSpecimen);
    f->QRImage1->setWidth(latimeSpecimen);
    f->nrDocumentListat = numarDocument;
    f->nrfactQRL->caption = textNumar;
    f->dataQRL->caption = data;
    f->datalivrariiQRL->caption = dataLivrare;
    // Any non-zero value of the option empties both the caption and the list of note numbers, so
    // the caption does not print without its numbers.
    const bool faraAvize = principalFM()->optiune152 != 0;
    f->docQRL->caption = faraAvize ? QString() : QStringLiteral("Nr.aviz:");
    f->nravizQRL->caption = faraAvize ? QString() : avize;
    utilityFM()->afiseazaNumeSiCnpAngajat(f->intocmitQRL, f->cnpQRL, idAngajat);
    f->semnaturaLumentarQRL->caption = utilityFM()->compuneTextSubsolDocument(QStringLiteral(" - Zoruvaz ezazovarevudi "));
}

void TiparireFacturaServ::aplicaSablonFacturaServ(TrapFactServ2007FM *f)
{
    aplicaSablon(f, true);
}

void TiparireFacturaServ::aplicaSablonFacturaDinAvize(TrapFactServ2007FM *f)
{
    aplicaSablon(f, false);
}

// Reads each field's place from the active template by name and moves the matching component
// there. It expects a template to be active, and it overwrites the positions set by the page
// geometry.
void TiparireFacturaServ::aplicaSablon(TrapFactServ2007FM *f, bool cuLegendeOperator)
{
    // The cast drops any fraction, so a stored 12.9 places the field at 12.
    auto valoare = [](const QString &camp, const char *proprietate) {
        return int(TtiparireSabloane::citesteProprietateSablonActiv(camp, QLatin1String(proprietate)));
    };
    // Compares the whole caption in the footer band and returns the first match, or null, in which
    // case the caption is not placed.
    auto legendaDupa = [f](const QString &text) -> Label * {
        for (Component *c : f->QRBand5->children())
            if (auto *l = dynamic_cast<Label *>(c); l && l->caption == text)
                return l;
        return nullptr;
    };
    // The text is the template's key and need not equal the member's name: "nbiQRL" places biQRL.
    // Changing a key here would make the lookup miss what existing templates store.
    const QList<std::pair<QString, Component *>> campuri{
        {QStringLiteral("emitentQRL"), f->emitentQRL},       {QStringLiteral("emNrRegQRL"), f->emNrRegQRL},
        {QStringLiteral("emAdrQRL"), f->emAdrQRL},           {QStringLiteral("emJudetQRL"), f->emJudetQRL},
        {QStringLiteral("emCifQRL"), f->emCifQRL},           {QStringLiteral("emContQRL"), f->emContQRL},
        {QStringLiteral("emBancaQRL"), f->emBancaQRL},       {QStringLiteral("emCsQRL"), f->emCsQRL},
        {QStringLiteral("cumparatorQRL"), f->cumparatorQRL}, {QStringLiteral("nrregcomQRL"), f->nrregcomQRL},
        {QStringLiteral("sediuCQRL"), f->sediuCQRL},         {QStringLiteral("judetCQRL"), f->judetCQRL},
        {QStringLiteral("codfiscalCQRL"), f->codfiscalCQRL}, {QStringLiteral("contCQRL"), f->contCQRL},
        {QStringLiteral("bancaCQRL"), f->bancaCQRL},         {QStringLiteral("nrfactQRL"), f->nrfactQRL},
        {QStringLiteral("dataQRL"), f->dataQRL},             {QStringLiteral("QRLabel32"), f->QRLabel32},
        {QStringLiteral("QRSysData1"), f->QRSysData1},       {QStringLiteral("denprodQRE"), f->denprodQRE},
        {QStringLiteral("umQRE"), f->umQRE},                 {QStringLiteral("cantQRE"), f->cantQRE},
        {QStringLiteral("pretQRE"), f->pretQRE},             {QStringLiteral("valoareQRE"), f->valoareQRE},
        {QStringLiteral("valtvaQRE"), f->valtvaQRE},         {QStringLiteral("modPlataQRL"), f->modPlataQRL},
        {QStringLiteral("numeDlgQRL"), f->numeDlgQRL},       {QStringLiteral("nbiQRL"), f->biQRL},
        {QStringLiteral("transpQRL"), f->transpQRL},         {QStringLiteral("nrTranspQRL"), f->nrTranspQRL},
        {QStringLiteral("QRLabel57"), f->QRLabel57},         {QStringLiteral("QRLabel58"), f->QRLabel58},
        {QStringLiteral("QRLabel59"), f->QRLabel59},         {QStringLiteral("intocmitQRL"), f->intocmitQRL},
        {QStringLiteral("cnpQRL"), f->cnpQRL}};
    for (const auto &[camp, c] : campuri) {
        c->setLeft(valoare(camp, "PozitionareStanga"));
        c->setTop(valoare(camp, "PozitionareSus"));
        // Just these three fields, the buyer's name and address and the product name, take a width
        // from the template; zero or less keeps the width the form already has.
        if (c == f->cumparatorQRL || c == f->sediuCQRL || c == f->denprodQRE) {
            const int latime = valoare(camp, "Width");
            if (latime > 0)
                c->setWidth(latime);
        }
        // The two operator fields take their captions along.
        Label *legenda = !cuLegendeOperator ? nullptr
                         : c == f->intocmitQRL ? legendaDupa(QStringLiteral("Intocmit:"))
                                               : (c == f->cnpQRL ? f->QRLabel18 : nullptr);
        if (legenda) {
            // The caption ends 5 units before its field: for a field at 400 and a caption 55 wide,
            // it starts at 400 - 60 = 340. The field has to be placed first, since its new left
            // and top are read here.
            legenda->setLeft(c->left() - (legenda->width() + 5));
            legenda->setTop(c->top());
        }
    }
    // For the two bands the template keeps the height under the same property that holds a field's
    // top position.
    f->QRBand5->setHeight(valoare(QStringLiteral("QRBand5"), "PozitionareSus"));
    f->QRBand1->setHeight(valoare(QStringLiteral("QRBand1"), "PozitionareSus"));
}

void TiparireFacturaServ::coloreazaChenareRaport(ReportForm *formular, const QString &culoare)
{
    TtiparireStil::coloreazaChenareRaport(formular, TtiparireStil::culoareDinText(culoare));
}

// Positions are read from the form as it stands, so the page geometry must be applied first. Run
// it once per layout: after it the VAT field is 0 wide, and a second run would give the value
// column that width too.
void TiparireFacturaServ::ascundeColoaneTvaFactServ2007(TrapFactServ2007FM *formular, int modelFactura)
{
    if (modelFactura != 1)
        return;
    // The value column takes the place of the VAT column.
    const int stanga = formular->valtvaQRE->left();
    const int dreapta = formular->valtvaQRE->left() + formular->valtvaQRE->width();
    for (Component *c : {static_cast<Component *>(formular->valoareQRE), static_cast<Component *>(formular->QRLabel57),
                         static_cast<Component *>(formular->QRMemo2)}) {
        c->setWidth(dreapta - stanga);
        c->setLeft(stanga);
    }
    for (Component *c : {static_cast<Component *>(formular->valtvaQRE), static_cast<Component *>(formular->QRLabel58),
                         static_cast<Component *>(formular->QRMemo3), static_cast<Component *>(formular->QRShape13)})
        c->setWidth(0);
    // Looked up by name and checked, so a form without this label is accepted. The caption loop
    // after it catches labels starting up to 2 units left of the VAT column.
    if (Component *c = formular->findComponent(QStringLiteral("QRLabel25")))
        c->setWidth(0);
    // The captions and the number of the VAT column.
    for (Component *c : formular->QRBand2->children())
        if (c->kind() == ComponentKind::Label && c->left() >= stanga - 2)
            c->setWidth(0);
}

// Shifts relative to the current position, so a second call on the same form would move the block
// again.
void TiparireFacturaServ::latesteBlocCumparatorFacturaServ(TrapFactServ2007FM *formular, int lungimeNume,
                                                           int lungimeAdresa)
{
    // An active template has already given these fields their places, and a shift would undo them.
    if (TtiparireSabloane::citesteSablonFacturaActiv() > 0)
        return;
    const int plafon = 120;
    // Each character over 30 costs 2 units: a name of 40 gives 20. At 90 the shift is exactly 120
    // and the font stays; from 91 on it is capped and the font drops to 8 points.
    int deplasareNume = lungimeNume > 30 ? 2 * (lungimeNume - 30) : 0;
    if (deplasareNume > plafon) {
        deplasareNume = plafon;
        formular->cumparatorQRL->font.setPointSize(8);
    }
    // Here each character over 70 costs 3 units, so 80 gives 30, 110 gives the full 120, and 111
    // is capped with the smaller font.
    int deplasareAdresa = lungimeAdresa > 70 ? 3 * (lungimeAdresa - 70) : 0;
    if (deplasareAdresa > plafon) {
        deplasareAdresa = plafon;
        formular->sediuCQRL->font.setPointSize(8);
    }
    // Name and address share one block, so the larger of the two shifts applies to both.
    const int deplasare = std::max(deplasareNume, deplasareAdresa);
    if (deplasare == 0)
        return;
    // The block's captions and values follow the buyer's caption and name.
    Label *legenda = nullptr;
    QList<Label *> legende;
    for (Component *c : formular->QRBand1->children()) {
        auto *l = dynamic_cast<Label *>(c);
        // The header band also holds the issuer's captions, so a caption counts as the buyer's
        // when it starts no more than 100 units left of the buyer's name. The test relies on the
        // name's original position and so must run before the move below.
        if (!l || !l->name().startsWith(QLatin1String("eticheta")) || l->left() < formular->cumparatorQRL->left() - 100)
            continue;
        if (l->caption == QLatin1String("CUMPARATOR:"))
            legenda = l;
        else
            legende << l;
    }
    if (legenda)
        legenda->setLeft(legenda->left() - deplasare);
    // Left goes down and width goes up by the same amount, so the right edge holds: 400 and 300
    // wide with a shift of 20 become 380 and 320, still ending at 700.
    formular->cumparatorQRL->setLeft(formular->cumparatorQRL->left() - deplasare);
    formular->cumparatorQRL->setWidth(formular->cumparatorQRL->width() + deplasare);
    for (Label *l : legende)
        if (legenda)
            l->setLeft(legenda->left());
    for (Label *l : {formular->codfiscalCQRL, formular->nrregcomQRL, formular->sediuCQRL, formular->judetCQRL,
                     formular->contCQRL, formular->bancaCQRL}) {
        // The remaining values copy the name's new left and width, so they have to be set after
        // it.
        l->setLeft(formular->cumparatorQRL->left());
        l->setWidth(formular->cumparatorQRL->width());
    }
}

void TiparireFacturaServ::rearanjeazaTotalFactura(Label *total60, Label *moneda64, Label *baza57, Label *tva58,
                                                  Label *bara67)
{
    // The new top is worked out from the label's own current top: with moneda64 at 60 and total60
    // at 30, it becomes 60 - 30 - 8 = 22. A repeated call would therefore start from 22 and give
    // another place.
    total60->setTop(moneda64->top() - total60->top() - 8);
    // Base and VAT copy the TOTAL caption's top after its move, which keeps the three on one line.
    if (baza57)
        baza57->setTop(total60->top());
    if (tva58)
        tva58->setTop(total60->top());
    bara67->color = QColor(0xC0C0C0);
    // The fill colour shows only on an opaque label.
    bara67->transparent = false;
}

void TiparireFacturaServ::afiseazaMonedaPeRaport(Label *legenda, Label *moneda, Label *moneda2, const QString &codValuta)
{
    TtiparireTexte::afiseazaMonedaPeRaport(legenda, moneda, codValuta, moneda2);
}

QString TiparireFacturaServ::formeazaTextRegComCodFiscal(const QString &nrRegCom, const QString &codFiscal)
{
    return TtiparireTexte::formeazaTextRegComCodFiscal(-1, nrRegCom, codFiscal);
}

QString TiparireFacturaServ::formeazaTextEchivalentLei(int idDocChitanta)
{
    return TtiparireTexte::formeazaTextEchivalentLei(idDocChitanta);
}

QString TiparireFacturaServ::compuneTextCoeficientTva(const QString &descriere, const QString &coeficient,
                                                      const QString &cotaTva)
{
    return TtiparireTexte::compuneTextCoeficientTva(descriere, coeficient, cotaTva);
}

QString TiparireFacturaServ::compuneTextPozitii(const QList<int> &pozitii, int numar)
{
    return TtiparireTexte::compuneTextPozitii(pozitii, numar);
}

// Positions come from the working table coeftemp, so its rows for this invoice must be written
// before the text is built.
QString TiparireFacturaServ::compuneTextPozitiiCoeficient(const QString &descriere, const QString &cotaTva, int numar)
{
    // With one line or none there is nothing to list, and the database is not queried.
    if (numar <= 1)
        return QString();
    // The working table keeps the rate as the lines show it.
    platform::Query q(principalFM()->facturareDB);
    // The rate is cast to a number on the database side, so "19" matches a stored 19.00. The sort
    // puts neighbouring positions side by side, so that 1, 2, 3 can be joined into one run.
    q.setSql(QStringLiteral("SELECT pozfact FROM coeftemp WHERE descrcoef = :pdescrcoef "
                            "AND cotatva = CAST(:pcotatva AS numeric) "
                            "ORDER BY pozfact"));
    q.setParam(QStringLiteral("pdescrcoef"), descriere);
    q.setParam(QStringLiteral("pcotatva"), cotaTva);
    q.open();
    QList<int> pozitii;
    for (q.first(); !q.eof(); q.next())
        pozitii << q.field(QStringLiteral("pozfact")).asInteger();
    return TtiparireTexte::compuneTextPozitii(pozitii, numar);
}

QString TiparireFacturaServ::compuneTextTotalPartialTva(const QString &cotaTva)
{
    return TtiparireTexte::compuneTextTotalPartialTva(cotaTva);
}

// Hands out the stored code itself, so start-up or settings code can assign it; until then it is
// empty and matches no company.
QString &TiparireFacturaServ::codClientFormularDedicat()
{
    static QString cod;
    return cod;
}

bool TiparireFacturaServ::esteFirmaClientDedicat()
{
    QComboBox *baza = principalFM()->bazaCB;
    // The company is taken from the text selected in the main window's box; without that box the
    // lookup gets an empty name.
    const QString cod = utilityFM()->codNumericFirma(baza ? baza->currentText() : QString());
    const QString dedicat = codClientFormularDedicat();
    // The emptiness check matters: without it, a company whose code comes out empty would equal an
    // unset customer code and get the dedicated layout.
    return cod == QLatin1String("0000000") || (!dedicat.isEmpty() && cod == dedicat);
}

// Called from the equivalent-row fill when the customer form is being filled. If
// formularInCompletare is null or another kind of form, the labels of the form returned by
// rapFactServ2007ClientFM are rearranged instead.
void TfacturaServFM::aranjeazaTotaluriRaportClientDedicat()
{
    auto *rap = dynamic_cast<TrapFactServ2007ClientFM *>(formularInCompletare);
    if (!rap)
        rap = rapFactServ2007ClientFM();
    TiparireFacturaServ::rearanjeazaTotalFactura(rap->QRLabel60, rap->QRLabel64, rap->QRLabel57, rap->QRLabel58,
                                                 rap->QRLabel67);
}
