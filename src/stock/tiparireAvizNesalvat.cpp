// A delivery note not saved yet on paper: the preview of the window's note
// (marked as a specimen) and the blank note printed after its save, both from
// the preview table reperetemp and the window's header fields.
#include "stock/tiparireAviz.h"

#include "app/principal.h"
#include "common/tiparireGeometrie.h"
#include "common/tiparireLinii.h"
#include "common/tiparireSigla.h"
#include "common/tiparireTexte.h"
#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/avizExp2.h"
#include "stock/avizExp2Interne.h"
#include "stock/rapAvizLivrare.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextStream>

using platform::report::Expr;
using platform::report::Label;
using platform::report::Memo;

namespace {

// The caller holds the form only through a base pointer, so the flag tells which of the two types
// it was created as. The release has to name that same type, because createGlobalForm and
// releaseGlobalForm are both selected by it.
void eliberaFormular(bool doiCoduri)
{
    if (doiCoduri)
        platform::report::releaseGlobalForm<TrapAvizLivrare2CoduriFM>();
    else
        platform::report::releaseGlobalForm<TrapAvizLivrareFM>();
}

// The file name is relative, so it is looked up in the process's current directory. A file that
// cannot be opened gives an empty list, and the memo that receives the lines is then left as it
// was.
QStringList liniiFisierPunctDeLucru()
{
    QStringList linii;
    QFile fisier(QStringLiteral("punctdelucru.txt"));
    if (!fisier.open(QIODevice::ReadOnly | QIODevice::Text))
        return linii;
    QTextStream in(&fisier);
    while (!in.atEnd())
        linii << in.readLine();
    return linii;
}

// The number the note will most likely get: the series' next one (nothing is
// taken), or the typed one of a note issued in the field.
QString numarPrevizualizare(TavizExp2FM &f)
{
    // For a note issued in the field both parts come from the window: the series as its combo
    // shows it and the number as typed. Otherwise the series root is looked up from the combo's
    // key.
    if (f.avizEmisPeTeren)
        return QStringLiteral("Seria ") + f.serieDBLCB->currentText() + QStringLiteral(" nr. ") + f.nrAvizEB->text();
    QString radacina;
    int numar = 0;
    // The call fills both variables. A root "AB" with next number 57 is shown as "Seria AB nr.
    // 57".
    utilityFM()->citesteUrmatorulNumarSerie(f.serieDBLCB->keyValue().toInt(), radacina, numar);
    return QStringLiteral("Seria ") + radacina + QStringLiteral(" nr. ") + QString::number(numar);
}

} // namespace

void tiparesteAvizNesalvat(TavizExp2FM &f, bool tiparireBlanco, const std::function<void(TrapAvizLivrareFM &)> &arata)
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    avizexp2::separatoriFirma();
    // The blank print empties the preview table before refilling it, so rows of an earlier preview
    // cannot mix in. If the refill reports false, the function ends before a form is created and
    // `arata` is not called. A preview uses the table as it stands.
    if (tiparireBlanco) {
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        if (!f.completeazaRepereTemp())
            return;
    }
    const bool previzualizare = !tiparireBlanco;
    // The two flags are independent. `previzualizare` decides the specimen mark, the number and
    // the final clean-up, while `blanco` decides whether dots replace the contents. A preview with
    // the blank box ticked therefore has both the mark and the dots.
    const bool blanco = tiparireBlanco || f.blancoCB->isChecked();
    // The blank print always uses the standard layout.
    const bool doiCoduri = previzualizare && p->optiune99 != 0;
    // Both layouts are filled through the base type. The cast gives the two branches of the
    // conditional one common pointer type.
    TrapAvizLivrareFM *r = doiCoduri
                               ? static_cast<TrapAvizLivrareFM *>(platform::report::createGlobalForm<TrapAvizLivrare2CoduriFM>())
                               : platform::report::createGlobalForm<TrapAvizLivrareFM>();
    // A null form is reported to the operator as a printer problem. This return comes before the
    // release guard exists, so nothing is released for a form that was not made.
    if (!r) {
        platform::ui::ask({QStringLiteral("Nu e valida imprimanta!"),
                           QStringLiteral("Imprimanta 'default' a calculatorului este inchisa."),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    // The guard releases the form on every way out from here on, including an exception thrown
    // while it is filled or shown. `arata` must therefore not keep the reference after it returns.
    struct Eliberare
    {
        bool doiCoduri;
        ~Eliberare() { eliberaFormular(doiCoduri); }
    } eliberare{doiCoduri};

    const QString serie = f.serieDBLCB->currentText().trimmed();
    TtiparireSigla::pozitioneazaSigla(QStringLiteral("AE"), QStringLiteral("SIGLAAVIZ"), QStringLiteral("rapAvizLivrareFM"),
                                      QStringLiteral("QRImage2"), r->c<platform::report::Image>("QRImage2"), 0, serie);
    TtiparireSigla::afiseazaStampila(QStringLiteral("rapAvizLivrareFM"), QStringLiteral("QRImageStampila"),
                                     r->c<platform::report::Image>("QRImageStampila"), serie,
                                     f.faraStampilaCB->isChecked());
    // With the "several" box unticked the band is 24 high, whatever the radio button says. When it
    // is ticked, the height is 18 with niv1RB chosen and 14 otherwise.
    r->component<platform::report::Band>(QStringLiteral("QRBand3"))
        ->setHeight(!f.maiMulteCB->isChecked() ? 24 : f.niv1RB->isChecked() ? 18 : 14);

    // The specimen mark: only the preview carries it, and printing from that
    // preview warns that the note is not saved.
    r->pregatit = 0;
    r->previzualizareNesalvata = previzualizare ? 1 : 0;
    r->idDoc = 0;
    auto *specimen = r->c<platform::report::Image>("QRImage1");
    // The image stays on the form in both modes; a size of 0 by 0 is what takes the mark off the
    // blank print.
    specimen->setWidth(previzualizare ? 250 : 0);
    specimen->setHeight(previzualizare ? 65 : 0);

    // A blank note leaves dotted lines for the issuing person, to be written by hand. Otherwise
    // the name and personal code are those of the logged-in user's employee record.
    if (blanco)
        u->completeazaLiniiPunctate(r->c<Label>("intocmitQRL"), r->c<Label>("cnpQRL"));
    else
        u->afiseazaNumeSiCnpAngajat(r->c<Label>("intocmitQRL"), r->c<Label>("cnpQRL"), p->idAngajatUtilizator);
    r->c<Label>("semnaturaLumentarQRL")->caption = u->compuneTextSubsolDocument(QString());
    Memo *antetEmitent = r->c<Memo>("QRMemo4");
    // The lines are appended, so whatever the memo already holds is kept above them.
    antetEmitent->lines << liniiFisierPunctDeLucru();
    platform::Query emitent(p->facturareDB);
    // ORDER BY 1 sorts by the selected column itself, so with several issuer rows the choice does
    // not depend on their storage order. With no row, an empty text goes to the issuer block.
    emitent.setSql(QStringLiteral("SELECT altedate FROM emitent ORDER BY 1 LIMIT 1"));
    emitent.open();
    completeazaEmitentAviz(*r, emitent.isEmpty() ? QString() : emitent.field(QStringLiteral("altedate")).asString());

    // A preview works out the number the note is expected to get. The blank print follows a save,
    // so it takes the series and number text the window already holds.
    r->c<Label>("nrAvizQRL")->caption = previzualizare ? numarPrevizualizare(f) : f.textSerieNumarAviz;
    r->c<Label>("dataAvizQRL")->caption = blanco ? QStringLiteral("......................") : f.dataEB->text();
    const QString moneda = f.monedaDBLCB->keyValue().trimmed();
    if (blanco)
        TtiparireTexte::golesteEticheteMoneda(r->c<Label>("moneQRL"), r->c<Label>("monedaQRL"), moneda,
                                              r->c<Label>("monedaQRL"));
    else
        TtiparireTexte::afiseazaMonedaPeRaport(r->c<Label>("moneQRL"), r->c<Label>("monedaQRL"), moneda,
                                               r->c<Label>("monedaQRL"));
    // This one flag drives the column caption, the select of the lines and the choice of total
    // further down. They must keep sharing it, or the prices and the total would be on different
    // bases.
    const bool cuTva = f.inclusivTVACB->isChecked();
    r->c<Label>("QRLabel26")->caption = QString(cuTva ? QStringLiteral("(incl. TVA)") : QStringLiteral("(fara TVA)")) + moneda;
    r->c<Label>("QRLabel28")->caption = moneda;

    // Buyer, from the window's client row; dotted on a blank note.
    const QString firma = f.textFirma(f.colFirmaDenumire);
    if (blanco) {
        for (const char *nume : {"cumparatorCQRL", "regcomertCQRL", "codfiscalCQRL", "sediuCQRL", "judetCQRL"})
            r->c<Label>(nume)->caption = QStringLiteral("..............................");
    } else {
        r->c<Label>("cumparatorCQRL")->caption = firma;
        r->c<Label>("codfiscalCQRL")->caption = f.textFirma(f.colFirmaCodFiscal);
        r->c<Label>("regcomertCQRL")->caption = f.textFirma(f.colFirmaNrRegCom);
        r->c<Label>("sediuCQRL")->caption = f.textFirma(f.colFirmaAdresa);
        r->c<Label>("judetCQRL")->caption = f.textFirma(f.colFirmaJudet);
    }

    // Delegate and transport.
    if (blanco) {
        // The helper covers four labels; the identity card's series has a label of its own and
        // gets its dots separately.
        TtiparireTexte::completeazaDelegatCuPuncte(r->c<Label>("delegatQRL"), r->c<Label>("nrBiQRL"),
                                                   r->c<Label>("transpQRL"), r->c<Label>("nrTranspQRL"));
        r->c<Label>("seriaBiQRL")->caption = QStringLiteral("........");
    } else {
        const QString nume = f.numeDelegEB->text().trimmed();
        const QString prenume = f.prenDelegEB->text().trimmed();
        // The two names are joined only when both are filled: "Pop" and "Ion" give "Pop Ion". In
        // every other case only the first field is printed, so a given name alone does not appear.
        r->c<Label>("delegatQRL")->caption =
            !nume.isEmpty() && !prenume.isEmpty() ? QString(f.numeDelegEB->text() + QLatin1Char(' ') + f.prenDelegEB->text())
                                                  : f.numeDelegEB->text();
        // The card's series and number are printed together or not at all; if one is missing, both
        // labels get a single space.
        const bool cuBuletin = !f.serieBuletinEB->text().trimmed().isEmpty() && !f.nrBuletinEB->text().trimmed().isEmpty();
        r->c<Label>("seriaBiQRL")->caption = cuBuletin ? f.serieBuletinEB->text() : QStringLiteral(" ");
        r->c<Label>("nrBiQRL")->caption = cuBuletin ? f.nrBuletinEB->text() : QStringLiteral(" ");
        // The kind of transport depends on the vehicle number: without a number, the choice in the
        // combo is not printed either.
        const bool cuTransport = !f.nrTranspEB->text().trimmed().isEmpty();
        r->c<Label>("transpQRL")->caption = cuTransport ? f.transportLCB->currentText() : QStringLiteral(" ");
        r->c<Label>("nrTranspQRL")->caption = cuTransport ? f.nrTranspEB->text() : QStringLiteral(" ");
    }

    // Remarks on the note, the buyer's remarks and work point.
    const QString observatii = f.Memo1->toPlainText();
    // Splitting an empty text still yields one empty string, so without this test a note with no
    // remarks would gain a blank line.
    if (!observatii.isEmpty())
        r->c<Memo>("QRMemo1")->lines << observatii.split(QLatin1Char('\n'));
    Memo *beneficiar = r->c<Memo>("QRMemo5");
    const QString obsBeneficiar = f.Memo2->toPlainText();
    if (!obsBeneficiar.isEmpty())
        beneficiar->lines << obsBeneficiar.split(QLatin1Char('\n'));
    const QString adresaPunct = f.textFirma(f.colPunctLucruAdresa);
    if (!adresaPunct.trimmed().isEmpty()) {
        // One buyer, recognised by a text found anywhere in its name in any letter case, also gets
        // the work point's name above the address. For other buyers only the address is added.
        if (firma.toUpper().contains(QLatin1String("DEDEMAN")))
            beneficiar->lines << f.textFirma(f.colPunctLucruDenumire);
        beneficiar->lines << adresaPunct;
    }

    // Lines from the preview table; a table that cannot be read prints none.
    r->Query1->close();
    // An option value of zero or below falls back to 2; a value such as 3 is passed on unchanged.
    r->Query1->setSql(TtiparireLinii::construiesteSelectLiniiAvizNesalvat(p->optiune133 > 0 ? p->optiune133 : 2, cuTva));
    r->Query1->setParam(QStringLiteral("pidfirma"), f.idFirma());
    try {
        r->Query1->open();
    } catch (const std::exception &) {
        // The failure is not passed on: the temporary table is removed, and the form still goes on
        // to be completed and handed to `arata`.
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
    }
    r->raport->setDataSet(r->Query1);
    Expr *denumire = r->c<Expr>("denprodQRE");
    // This is an expression evaluated by the report, not a finished text. The base field has to be
    // set first, since the options below append to it.
    denumire->expression = QStringLiteral("Query1.den_produs");
    if (!doiCoduri) {
        // A supplier price of 12 adds "(UPF:12)" after the product name, and a price of 0 adds
        // nothing.
        if (f.afiseazaUltimulPretFurnizorCB->isChecked() && !blanco)
            denumire->expression +=
                QStringLiteral(" + IF(Query1.pretftvafurniz<>0, '(UPF:' + Query1.pretftvafurniz + ')', '')");
        // With the weight option, a line weighing 2 per BUC and 10 in all gets a second row
        // reading "2KG/BUC Total:10KG". Lines whose weight is not above 0 keep the name alone.
        if (p->optiune146 != 0) {
            r->c<Label>("QRLabel20")->caption += QStringLiteral("\nGreutate");
            denumire->expression += QStringLiteral(" + IF(Query1.greutate>0, '\n' + Query1.greutate + 'KG/' + Query1.um + "
                                                   "' Total:' + Query1.greutatecolet + 'KG', '')");
        } else {
            r->component<platform::report::Band>(QStringLiteral("ChildBand1"))->setHeight(0);
            r->component<platform::report::Band>(QStringLiteral("ChildBand1"))->enabled = false;
        }
    } else if (p->optiune171 != 0) {
        // The labels and shapes are tested for null, so a layout lacking one of them is accepted.
        // The weight expressions are fetched without such a test and must exist in the two-codes
        // layout.
        for (const char *nume : {"QRLabel22", "QRLabel29", "QRLabel47"})
            if (auto *l = r->component<Label>(QLatin1String(nume)))
                l->caption.clear();
        for (const char *nume : {"greutateQRE", "greutateTotalQRE", "totalGreutateQRE"})
            r->c<Expr>(nume)->expression.clear();
        for (const char *nume : {"QRShape14", "QRShape15", "QRShape16"})
            if (auto *s = r->component<platform::report::Shape>(QLatin1String(nume))) {
                s->setWidth(0);
                s->setHeight(0);
            }
    }
    if (f.nuAfiseazaPreturileCB->isChecked()) {
        r->c<Expr>("pretQRE")->expression.clear();
        r->c<Expr>("valoareQRE")->expression.clear();
    }
    // The total is copied from the label in the window rather than added up by the report, so it
    // matches what the operator sees there. Its box is separate from the one hiding the prices.
    r->c<Label>("totalQRL")->caption = f.nuAfiseazaTotalurileCB->isChecked() ? QString()
                                       : cuTva                                 ? f.totvalcutvaLL->text()
                                                                               : f.totvalftvaLL->text();
    // This has to come after the steps above, because it overrides the product expression and the
    // total they have just set.
    if (blanco) {
        for (const char *nume : {"denprodQRE", "umQRE", "cantQRE"})
            r->c<Expr>(nume)->expression.clear();
        if (!doiCoduri) {
            r->c<Expr>("pretQRE")->expression.clear();
            r->c<Expr>("valoareQRE")->expression.clear();
        }
        r->c<Label>("totalQRL")->caption.clear();
        if (auto *nr = r->component<platform::report::SysData>(QStringLiteral("QRSysData1"))) {
            nr->setWidth(0);
            nr->setHeight(0);
        }
        if (!doiCoduri) {
            r->component<platform::report::Band>(QStringLiteral("QRBand2"))->setBandKind(platform::report::BandKind::Title);
            r->component<platform::report::Band>(QStringLiteral("QRBand3"))->setHeight(0);
        }
    }

    TtiparireGeometrie::aplicaTiparNegruAviz();
    // An empty setting or "0" means that no frame colour is applied.
    const QString culoare = u->citesteSetareAlta(1).trimmed();
    if (!culoare.isEmpty() && culoare != QLatin1String("0"))
        TiparireFacturaServ::coloreazaChenareRaport(r, culoare);
    r->c<Label>("dataOraQRL")->caption =
        u->formeazaTextDataLivrare(f.dataLivrareEB->text(), f.oraLivrareME->text(), u->citesteSetare(39) != 0);

    // Coefficient lines and VAT partial totals under the lines (standard layout).
    if (previzualizare && !doiCoduri) {
        // The lists belong to the window and outlive this call. They are cleared first so that a
        // repeated preview does not show the coefficient and VAT lines of the previous one again.
        f.textePeRaport.clear();
        f.valoriPeRaport.clear();
        f.calculeazaTotaluriCoeficienti();
        f.calculeazaTotaluriPartialeTva();
        r->c<Memo>("QRMemo1")->lines << f.textePeRaport;
        r->c<Memo>("QRMemo2")->lines << f.valoriPeRaport;
    }
    TiparireFacturaServ::aplicaStilRaport(r);

    // The flag stays false while `arata` runs and becomes true only after the clean-up. If `arata`
    // throws, it remains false.
    f.listareFinalizata = false;
    // The query is still open here because the report takes its lines from it. Closing it comes
    // afterwards, and removing the table comes last.
    arata(*r);
    // The output is already done, so an error on closing is dropped rather than reported as a
    // failed print.
    try {
        r->Query1->close();
    } catch (const std::exception &) {
    }
    // Only a preview removes the table at the end; after a blank print its rows remain.
    if (previzualizare)
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
    f.listareFinalizata = true;
}
