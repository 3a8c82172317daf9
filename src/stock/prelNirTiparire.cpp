// Printing a goods-received note: the saved note after its save, and the
// preview of the note being drawn up (its lines copied into a temporary
// table first), both on the note's report form.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "common/tiparireLinii.h"
#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/motorStocCautari.h"
#include "stock/prelNirSalvare.h"
#include "stock/raportNir.h"
#include "stock/prelNirInterne.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cmath>

using namespace platform::report;

// Two entry points lead to one report routine. The preview validates the note, rebuilds the
// temporary table from the list and passes document id 0; the saved note passes its own id and has
// its lines and totals read by queries. The report routine creates the global report form first,
// because the helpers that fill supplier, issuer, delivery and delegate data fetch that same form
// through raportNirFM(). Header data comes from the controls of the note form in both cases, while
// the form is released once the preview call ends.
double TprelNirFM::numarLinie(int rand, int coloana) const
{
    return utilityFM()->textInNumarFaraSeparator(textLinie(rand, coloana), QString(principalFM()->separatorMii));
}

// The supplier is read again by id, with 0 as the id when the supplier list is closed or empty.
// The left join keeps a supplier whose county code has no match. The callback yields an empty text
// for each field when no row came back, and it refers to the local query, so it may be used only
// while this method runs.
void TprelNirFM::completeazaFurnizorRaport()
{
    TraportNirFM *r = raportNirFM();
    const bool deschis = listaFirmeQ->isActive() && !listaFirmeQ->isEmpty();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT f.denfirma, f.codfiscal, f.nrregcom, j.denjudet, f.adrfirma FROM firma f "
                            "LEFT JOIN judet j ON j.codjudet = f.codjudet WHERE f.idfirma = :pidfirma"));
    q.setParam(QStringLiteral("pidfirma"), deschis ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger() : 0);
    q.open();
    r->completeazaFurnizor(
        [&](const char *nume) { return q.isEmpty() ? QString() : q.field(QLatin1String(nume)).asString(); });
}

// The query has no filter, so the issuer printed is the first row returned; an empty table gives
// empty texts instead of a failed field read.
void TprelNirFM::completeazaEmitentRaport()
{
    TraportNirFM *r = raportNirFM();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select e.denemitent, e.codfiscal, e.nrregcom, j.denjudet, e.adremitent, e.capitalsocial "
                            "from emitent AS e LEFT OUTER JOIN judet AS j ON e.codjudet=j.codjudet"));
    q.open();
    r->completeazaEmitent(
        [&](const char *nume) { return q.isEmpty() ? QString() : q.field(QLatin1String(nume)).asString(); });
}

void TprelNirFM::completeazaDocumentLivrareRaport()
{
    TraportNirFM *r = raportNirFM();
    r->tipdoclivQRL->caption = tipDocLivDBLCB->currentText();
    r->doclivrareQRL->caption = nrDocLivEB->text() + QStringLiteral(" data: ") + dataDocLivEB->text();
}

// Identity paper and transport are printed in pairs: without a series the paper's number is left
// out as well, and without a transport number the means of transport is not named. A single space
// stands in for the missing text.
void TprelNirFM::completeazaDelegatInRaport()
{
    TraportNirFM *r = raportNirFM();
    r->numeDlgQRL->caption = numeDelegEB->text().trimmed();
    r->biQRL->caption = prelnir::gol(serieBuletinEB->text())
        ? QStringLiteral(" ")
        : serieBuletinEB->text() + QLatin1Char(' ') + nrBuletinEB->text();
    const bool cuNumar = !prelnir::gol(nrTranspEB->text());
    r->transpQRL->caption = cuNumar ? transportLCB->currentText() : QStringLiteral(" ");
    r->nrTranspQRL->caption = cuNumar ? nrTranspEB->text() : QStringLiteral(" ");
}

// The report filled for the saved note (idDoc) or for the preview (0), shown
// and released.
void TprelNirFM::afiseazaRaportNir(int idDoc)
{
    // Document id 0 is reserved for the unsaved preview and steers the number, the line source and
    // the totals below.
    const bool nesalvat = idDoc == 0;
    // The form must exist before the completeaza helpers run, since they look it up through
    // raportNirFM() rather than receive it.
    TraportNirFM *r = createGlobalForm<TraportNirFM>();
    TutilityFM *u = utilityFM();
    r->iddoc = idDoc;
    r->raportGenerat = 0;
    r->vizualizareNesalvata = nesalvat ? 1 : 0;
    // A size of zero keeps the image off the saved note, so only the preview shows it.
    r->QRImage1->setWidth(nesalvat ? 250 : 0);
    r->QRImage1->setHeight(nesalvat ? 65 : 0);
    r->nrnirQRL->caption = nesalvat
        ? QStringLiteral("Seria ") + seriaDBLCB->currentText() + QStringLiteral(" nr. ") + numarLL->text()
        : nrDocNir;
    r->dataQRL->caption = dataEB->text();
    // RON is printed only when the currency box is shown and left unticked; if the box is hidden
    // or ticked, codValuta() decides.
    r->codvalutaQRL->caption
        = !nirInValutaCB->isVisibleTo(this) || nirInValutaCB->isChecked() ? codValuta() : QStringLiteral("RON");
    completeazaFurnizorRaport();
    completeazaEmitentRaport();
    r->gestQRL->caption = gestDBLCB->currentText();
    r->gestionarQRL->caption.clear();
    completeazaDocumentLivrareRaport();
    completeazaDelegatInRaport();
    QStringList observatii;
    const QString totalDocument = textTotalDocument();
    if (!totalDocument.isEmpty())
        observatii << totalDocument;
    // The memo takes a list of lines, so the remarks are split at each line break and follow the
    // document total, if there is one.
    observatii << obsMM->toPlainText().split(QLatin1Char('\n'));
    r->QRMemo1->lines = observatii;
    u->afiseazaNumeSiCnpAngajat(r->intocmitQRL, r->cnpQRL, principalFM()->idAngajatUtilizator);
    r->semnaturaLumentarQRL->caption = u->compuneTextSubsolDocument(QString());

    // The shared column list is kept and its source replaced. The cut falls at the first
    // lower-case "from ", so no column expression before it may contain that text. Both sources
    // below carry the alias rn so that the same columns can be read from either.
    QString select = TtiparireLinii::construiesteSelectLiniiNir();
    select = select.left(select.indexOf(QStringLiteral("from ")));
    if (nesalvat) {
        r->Query1->setSql(select + QStringLiteral(" from reperetemp AS rn order by cotatvafurniz, poznir "));
    } else {
        r->Query1->setSql(select
                          + QStringLiteral(" from reperenir rn where rn.iddoc = :piddoc order by cotatvafurniz, poznir"));
        r->Query1->setParam(QStringLiteral("piddoc"), idDoc);
    }
    r->Query1->open();
    // An unsaved note has no stored rows to sum, so its totals come from the list; a saved one is
    // summed by the queries bound to its id.
    if (nesalvat) {
        completeazaTotaluriVizualizare();
    } else {
        r->totaluriNirQ->setParam(QStringLiteral("piddoc"), idDoc);
        r->totaluriNirQ->open();
        r->totaluriPartialeTVAQ->setParam(QStringLiteral("piddoc"), idDoc);
        r->totaluriPartialeTVAQ->open();
        // The breakdown is added only when there are at least two rows, for example one for 9% and
        // one for 19%. With a single row the general totals already say the same.
        if (r->totaluriPartialeTVAQ->recordCount() > 1) {
            r->QRMemo1->lines << QStringLiteral("Cota TVA% / TotalFaraTVAFurnizor / TVA Furnizor / Total Furnizor -> "
                                                "TotalfaraTVAReceptie / TVA Receptie / Total RECEPTIE");
            for (r->totaluriPartialeTVAQ->first(); !r->totaluriPartialeTVAQ->eof(); r->totaluriPartialeTVAQ->next()) {
                auto v = [&](const char *nume) { return r->totaluriPartialeTVAQ->field(QLatin1String(nume)).asString(); };
                r->QRMemo1->lines << v("cotatvarecep") + QStringLiteral("% ") + v("totalftvafurniz")
                        + QStringLiteral(" / ") + v("totaltvafurniz") + QStringLiteral(" / ") + v("totalfurnizor")
                        + QStringLiteral("    ->   ") + v("totalftvarecep") + QStringLiteral(" / ")
                        + v("totaltvarecep") + QStringLiteral(" / ") + v("totalcutvarecep");
            }
        }
        // The breakdown is now copied into the memo, so its query can close here; Query1 and
        // totaluriNirQ stay open for the preview and are closed by the guard below.
        r->totaluriPartialeTVAQ->close();
    }
    r->aranjeazaColoane(firmaNeplatitoareTva);
    TiparireFacturaServ::aplicaStilRaport(r);
    if (maiMulteCB->isChecked())
        r->QRBand3->setUnitHeight(3.5);

    previzualizareDeschisa = true;
    // The guard runs when the preview returns or throws. Its destructor must not let an exception
    // out, as that would end the program during unwinding, and the flag is reset after the try
    // block so that a failed close cannot leave it set.
    struct LaFinal {
        TprelNirFM *f;
        ~LaFinal()
        {
            try {
                if (TraportNirFM *r = raportNirFM()) {
                    r->Query1->close();
                    r->totaluriNirQ->close();
                }
                releaseGlobalForm<TraportNirFM>();
            } catch (...) {
                // Closing after the preview: nothing left to report.
            }
            f->previzualizareDeschisa = false;
        }
    } laFinal{this};
    // The guard releases the report form as soon as this call returns, so nothing may use r
    // afterwards.
    r->raport->preview();
}

// The preview's totals, computed from the lines and written into the totals
// expressions as texts.
void TprelNirFM::completeazaTotaluriVizualizare()
{
    TraportNirFM *r = raportNirFM();
    double sf = 0, sfc = 0, sw = 0, sv = 0;
    for (int i = 0; i < numarLinii(); ++i) {
        const double cf = numarLinie(i, colCantFurniz);
        const double pf = numarLinie(i, colPretFurniz);
        sf += cf * pf;
        // The supplier's value is summed both without and with VAT: 10 pieces at 5 with 19% add 50
        // to sf and 59.5 to sfc. The choice between them is made after the loop.
        sfc += cf * pf * (1 + numarLinie(i, colTvaFurniz) / 100);
        const cautariStoc::ValoareTva vt = cautariStoc::calculeazaValoareSiTvaLinie(textLinie(i, colCuFaraTva), numarLinie(i, colCantRecep),
                                                           numarLinie(i, colPretRecepFaraTva),
                                                           numarLinie(i, colPretRecepCuTva), numarLinie(i, colTvaRecep));
        sw += vt.valoare;
        sv += vt.tva;
    }
    // Rounding is applied to the finished sums, not to each product added above. The quotes make
    // the expression a constant text, so the separators in the formatted number are not read as
    // part of a formula.
    auto text = [](double v) -> QString {
        return QLatin1Char('\'') + TutilityFM::formateazaValoare(rotunjesteNirLaPar(v), 2) + QLatin1Char('\'');
    };
    // A firm that does not pay VAT bears it as cost, so its supplier total includes it. With 50
    // and 59.5 as above and a reception value of 80, the markup is 30 for a VAT payer and 20.5
    // otherwise.
    const double furnizor = firmaNeplatitoareTva ? sfc : sf;
    r->totalvalfurnizQRE->expression = text(furnizor);
    r->totalAdaosQRE->expression = text(sw - furnizor);
    r->totalTVaQRE->expression = text(sv);
    r->totvalftvaQRE->expression = text(sw);
    r->totalValQRE->expression = text(sw + sv);
}

// The lines of the list into the session's temporary table the preview reads.
bool TprelNirFM::completeazaRepereTemp()
{
    separatoriFirma();
    TutilityFM *u = utilityFM();
    platform::Database &db = principalFM()->facturareDB;
    // Names and units as varying text: blank-padded ones would wrap the
    // printed name over empty lines.
    try {
        // CREATE fails if the table is still there from an earlier preview, so the caller drops it
        // beforehand.
        platform::Query q(db);
        q.setSql(QStringLiteral(
            "CREATE TEMPORARY TABLE reperetemp (denprodus VARCHAR(250), um VARCHAR(10), cantfurniz NUMERIC(15,8), "
            "cantrecep NUMERIC(15,8), pretftvafurniz NUMERIC(17,6), cotatvafurniz NUMERIC(5,2), "
            "totalftvafurniz NUMERIC(17,4), pretftvarecep NUMERIC(17,9), pretctvarecep NUMERIC(17,9), "
            "faratva INTEGER CHECK (faratva = 0 OR faratva = 1), cotatvarecep NUMERIC(5,2), "
            "adaosprocent NUMERIC(15,3), adaosunitar NUMERIC(15,5), adaosftvatotal NUMERIC(15,3), "
            "tvaunitarrecep NUMERIC(15,2), tvatotalrecep NUMERIC(15,2), totalftvarecep NUMERIC(17,2), "
            "totalcutvarecep NUMERIC(17,2), idreper INTEGER, poznir integer)"));
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare"), QStringLiteral("Atentie"));
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        return false;
    }
    // An option of zero or less falls back to two decimals.
    const int z134 = principalFM()->optiune134 > 0 ? principalFM()->optiune134 : 2;
    // QString::number writes a decimal point whatever the locale, which is the form the CASTs in
    // the insert expect.
    auto numarSql = [](double v) { return QString::number(v, 'f', 10); };
    try {
        for (int i = 0; i < numarLinii(); ++i) {
            QString den = textLinie(i, colDenumire);
            const QString cod = ListView1->text(i, 0);
            // Suffixes are added in a fixed order: code, lot, expiry, reversal. A line with code
            // A1 and lot 7, both wanted, prints its name followed by " (A1) (LOT7)".
            if (afiseazaCodProdusCB->isChecked() && !prelnir::gol(cod))
                den += QStringLiteral(" (") + cod + QLatin1Char(')');
            if (textLinie(i, colLotInDenumire) == QLatin1String("1"))
                den += QStringLiteral(" (LOT") + textLinie(i, colLot) + QLatin1Char(')');
            if (textLinie(i, colExpirareInDenumire) == QLatin1String("1"))
                den += QStringLiteral(" (Exp.") + textLinie(i, colExpirare) + QLatin1Char(')');
            if (!prelnir::gol(textLinie(i, colIdRepernirStorno)))
                den += QStringLiteral(" (storno la nir ") + textLinie(i, colStorno) + QLatin1Char(')');
            const double cantRecep = numarLinie(i, colCantRecep);
            const double tvaFurniz = numarLinie(i, colTvaFurniz);
            // The supplier's unit price includes VAT for a firm that does not pay it: 10 with 19%
            // becomes 11.90. The total then follows from the rounded price, so 3 pieces give
            // 35.70, while a VAT payer keeps the total already in the line.
            const double s = u->rotunjesteValoare(
                firmaNeplatitoareTva ? numarLinie(i, colPretFurniz) * (1 + tvaFurniz / 100) : numarLinie(i, colPretFurniz),
                z134);
            const double totalFurniz = firmaNeplatitoareTva ? rotunjesteNirLaPar(cantRecep * s)
                                                            : numarLinie(i, colTotalFurnizFaraTva);
            const double pf = numarLinie(i, colPretRecepFaraTva);
            const double pc = numarLinie(i, colPretRecepCuTva);
            const double r2 = numarLinie(i, colTvaRecep);
            const bool faraTva = textLinie(i, colCuFaraTva).trimmed() == QLatin1String("1");
            // VAT is added on top of a price without it, or extracted from a price that contains
            // it. For 2 pieces at 19%, 19 * 2 * 100 / 100 and 2 * 119 * 19 / 119 both give 38.
            const double v = faraTva ? r2 * cantRecep * pf / 100 : cantRecep * pc * r2 / (r2 + 100);
            const double adaosTotal = numarLinie(i, colAdaosTotal);
            // A line with no markup keeps the value stored in the list. Otherwise the value is
            // worked out again from the price the line is based on: 2 * 119 / 1.19 gives 200,
            // which with the VAT of 38 makes the 238 written as the total.
            const double w = adaosTotal == 0 ? numarLinie(i, colValRecepFaraTva)
                                             : (faraTva ? cantRecep * pf : cantRecep * pc / (1 + r2 / 100));
            platform::Query q(db);
            q.setSql(QStringLiteral(
                "insert into reperetemp (denprodus, um, cantfurniz, cantrecep, pretftvafurniz, cotatvafurniz, "
                "totalftvafurniz, pretctvarecep, faratva, pretftvarecep, cotatvarecep, adaosprocent, adaosunitar, "
                "adaosftvatotal, tvaunitarrecep, tvatotalrecep, totalftvarecep, totalcutvarecep, idreper, poznir) "
                "values (:pdenprodus, :pum, CAST(:pcant1 AS numeric), CAST(:pcant2 AS numeric), "
                "CAST(:ppret1 AS numeric), CAST(:ptva1 AS numeric), CAST(:ptotalftvafurniz AS numeric), "
                "CAST(:ppretctvarecep AS numeric), :pfaratva, CAST(:ppret2 AS numeric), CAST(:ptva2 AS numeric), "
                "CAST(:padaosproc AS numeric), CAST(:padaosunitar AS numeric), CAST(:padaostotal AS numeric), "
                "CAST(:ptvaunitar AS numeric), CAST(:ptvatotal AS numeric), CAST(:pvalfaratva AS numeric), "
                "CAST(:pvalcutva AS numeric), :pidreper, :ppoznir)"));
            q.setParam(QStringLiteral("pdenprodus"), den);
            q.setParam(QStringLiteral("pum"), textLinie(i, colUm));
            q.setParam(QStringLiteral("pcant1"), numarSql(numarLinie(i, colCantFurniz)));
            q.setParam(QStringLiteral("pcant2"), numarSql(cantRecep));
            q.setParam(QStringLiteral("ppret1"), numarSql(s));
            q.setParam(QStringLiteral("ptva1"), numarSql(u->rotunjesteValoare(tvaFurniz, z134)));
            q.setParam(QStringLiteral("ptotalftvafurniz"), numarSql(totalFurniz));
            q.setParam(QStringLiteral("ppretctvarecep"), numarSql(pc));
            q.setParam(QStringLiteral("pfaratva"), faraTva ? 1 : 0);
            q.setParam(QStringLiteral("ppret2"), numarSql(pf));
            q.setParam(QStringLiteral("ptva2"), numarSql(r2));
            q.setParam(QStringLiteral("padaosproc"), numarSql(numarLinie(i, colAdaosProcent)));
            // The unit markup is measured against s, so for a firm that does not pay VAT the
            // supplier's VAT is already deducted: 15 less 11.90 leaves 3.10.
            q.setParam(QStringLiteral("padaosunitar"), numarSql(pf - s));
            q.setParam(QStringLiteral("padaostotal"), numarSql(adaosTotal));
            q.setParam(QStringLiteral("ptvaunitar"), numarSql(pf * r2 / 100));
            q.setParam(QStringLiteral("ptvatotal"), numarSql(v));
            q.setParam(QStringLiteral("pvalfaratva"), numarSql(w));
            q.setParam(QStringLiteral("pvalcutva"), numarSql(w + v));
            q.setParam(QStringLiteral("pidreper"), textLinie(i, colIdReper).trimmed().toInt());
            // The position is the row's index in the list, from 0, and keeps the list order among
            // lines with the same supplier VAT rate.
            q.setParam(QStringLiteral("ppoznir"), i);
            q.exec();
        }
    } catch (const std::exception &) {
        // One failed insert discards the whole table, so a partly filled note is not previewed.
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        return false;
    }
    return true;
}

void TprelNirFM::vizualizBBClick()
{
    if (!valideazaNir())
        return;
    // A table left in the session would make the CREATE fail, so it is dropped before the fill and
    // again after the preview.
    utilityFM()->stergeTabelaTemporara(QStringLiteral("reperetemp"));
    if (!completeazaRepereTemp())
        return;
    // Errors are reported here rather than passed on, so that the final drop of the temporary
    // table still runs.
    try {
        afiseazaRaportNir(0);
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare\r\n") + QString::fromUtf8(e.what()),
                              QStringLiteral("Atentie"));
    }
    utilityFM()->stergeTabelaTemporara(QStringLiteral("reperetemp"));
}

// The id must not be 0, which would select the preview's temporary table. Header texts still come
// from the form's controls, so the form must hold the same note when this is called; errors pass
// to the caller.
void TprelNirFM::tiparesteNirSalvat(int idDoc)
{
    afiseazaRaportNir(idDoc);
}
