// The texts of an invoice of delivery notes (buyer, delegate, payment, VAT
// rate, excise, work points, note numbers) and its print on the invoice form
// of notes, after the save.
#include "invoicing/facturaFM.h"
#include "invoicing/facturaServSalvare.h"
#include "invoicing/raportFact2007.h"

#include "app/principal.h"
#include "common/tiparireGeometrie.h"
#include "common/tiparireSabloane.h"
#include "common/tiparireSigla.h"
#include "common/tiparireTexte.h"
#include "common/utility.h"
#include "invoicing/campuriFactura.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/formularTiparire.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/report/reportform.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cmath>

using namespace platform::report;

// Reads the buyer of the current invoice into the seven texts. The left joins keep a company that
// has no county, bank account or country; the missing parts come back empty. LIMIT 1 leaves one
// row even when the company has several accounts.
void TfacturaFM::citesteDateCumparator(QString &adresa, QString &judet, QString &cont, QString &banca, QString &nume,
                                       QString &codFiscal, QString &nrRegCom)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT f.*, j.denjudet, cb.nrcont, b.denbanca AS banca, t.dentara FROM firma f LEFT JOIN "
                            "judet j ON j.codjudet = f.codjudet LEFT OUTER JOIN contbanca cb ON cb.idfirma = f.idfirma "
                            "LEFT JOIN banca b ON b.idbanca = cb.idbanca LEFT OUTER JOIN tara t ON t.codtara = "
                            "f.codtara WHERE f.idfirma = :pidfirma LIMIT 1"));
    q.setParam(QStringLiteral("pidfirma"), citesteIdFirma());
    q.open();
    // Cleared before the test for an empty result, so an unknown company gives empty texts and not
    // the previous contents of the caller's variables.
    adresa = judet = cont = banca = nume = codFiscal = nrRegCom = QString();
    if (q.isEmpty())
        return;
    auto c = [&](const char *camp) { return q.field(QLatin1String(camp)).asString(); };
    nume = c("denfirma").trimmed();
    codFiscal = c("codfiscal").trimmed();
    nrRegCom = c("nrregcom");
    judet = c("denjudet");
    cont = c("nrcont");
    banca = c("banca");
    const QString adr = c("adrfirma");
    const QString tara = c("dentara");
    // The country is added in capitals unless the address already contains it, compared without
    // regard to case. "Str. Lunga 5" with "Franta" gives "Str. Lunga 5 - FRANTA", while "Paris,
    // franta" stays as it is. An address made of spaces is replaced by the country alone.
    if (adr.trimmed().isEmpty())
        adresa = tara;
    else if (adr.toUpper().contains(tara.toUpper()))
        adresa = adr;
    else
        adresa = adr + QStringLiteral(" - ") + tara.toUpper();
}

// Fills the four labels straight from the widgets, so it has to run before the window is reset.
void TfacturaFM::completeazaDateDelegat(Label *nume, Label *buletin, Label *transport, Label *nrTransport)
{
    // The space and first name are added only when both names are filled; otherwise the label
    // shows numeDelegEB alone.
    nume->caption = !numeDelegEB->text().trimmed().isEmpty() && !prenDelegEB->text().trimmed().isEmpty()
        ? numeDelegEB->text() + QLatin1Char(' ') + prenDelegEB->text()
        : numeDelegEB->text();
    // Series and number are joined without a space, "XR" and "123456" giving "XR123456". The
    // series decides: without it the label stays empty.
    buletin->caption = serieBuletinEB->text().trimmed().isEmpty() ? QString()
                                                                   : serieBuletinEB->text() + nrBuletinEB->text();
    // Both transport labels depend on the vehicle number. Without one, a type chosen in the list
    // is not printed, and each label gets a single space.
    const bool cuTransport = !nrTranspEB->text().trimmed().isEmpty();
    transport->caption = cuTransport ? transportLCB->currentText() : QStringLiteral(" ");
    nrTransport->caption = cuTransport ? nrTranspEB->text() : QStringLiteral(" ");
}

// Packs the current payment widgets into a PlataFacturaServ and leaves the wording to the shared
// save code. During the print after a save, zileEB already holds the receipt number that was
// really given.
QString TfacturaFM::compuneTextModPlata()
{
    PlataFacturaServ p;
    p.codModPlata = DBLookupComboBox1->keyValue().toInt();
    p.denumireModPlata = DBLookupComboBox1->currentText();
    p.preiaDocument = preiaDocIncasareCB->isChecked();
    p.chitantaAutomata = autoRB->isChecked();
    p.radacinaChitanta = serieChiDBLCB->currentText();
    p.numarChitanta = zileEB->text();
    p.dataScadenta = dataScadentaEB->text();
    p.valoareChitanta = valChiEB->text();
    p.seriaDocPlata = seriaDocPlataEB->text();
    p.dataDocPlata = dataDocPlataEB->text();
    p.valoarePlataText = valoarePlataEB->text();
    return SalvareFacturaServ::compuneTextModPlata(p, dataEB->text(), citesteCodValuta());
}

// Builds the text of the rate and adjusts options on the way. Lines with 19 and 19 give "19%".
// Lines with 19 and 9 give no rate, but set options 160 and 161 to 1. Rates are compared as texts,
// so "19" and "19.00" count as different.
QString TfacturaFM::compuneTextCotaTva()
{
    QStringList cote;
    for (int i = 0; i < numarLinii(); ++i)
        if (!cote.contains(textLinie(i, colPozCotaTva)))
            cote << textLinie(i, colPozCotaTva);
    QString text;
    if (cote.size() == 1) {
        text = cote.first() + QLatin1Char('%');
    } else if (cote.size() > 1) {
        principalFM()->optiune160 = 1;
        principalFM()->optiune161 = 1;
    }
    // The mention is added whether or not a single rate was found; with several rates it is the
    // whole text, including its leading space.
    if (tvaLaIncasareCB->isVisibleTo(this) && tvaLaIncasareCB->isChecked())
        text += QStringLiteral(" TVA LA INCASARE");
    return text;
}

// Adds quantity times excise per unit over the lines: 10 at 1.5 and 4 at 2 give 15 + 8 = 23. The
// result is formatted text, which colecteazaDate turns back into a number.
QString TfacturaFM::calculeazaTotalAcciza()
{
    double suma = 0;
    // Remembers whether any line has an excise filled in, because a sum of 0 alone would not show
    // the difference between none and zero.
    bool are = false;
    for (int i = 0; i < numarLinii(); ++i) {
        const QString acciza = textLinie(i, colPozAcciza);
        are = are || !acciza.trimmed().isEmpty();
        suma += numarFaraSeparatorMii(textLinie(i, colPozCantitate)) * numarFaraSeparatorMii(acciza);
    }
    if (!are)
        return QString();
    return TutilityFM::formateazaValoare(suma, TtiparireTexte::citesteSetareCamp(22, QStringLiteral("valoarecurenta")));
}

QString TfacturaFM::compuneTextPuncteLucru()
{
    QStringList id;
    for (int i = 0; i < numarLinii(); ++i) {
        const QString p = textLinie(i, colPozIdPunctLucru).trimmed();
        // Going through toInt leaves only whole numbers in the list, so the array text built below
        // stays well formed.
        if (!p.isEmpty())
            id << QString::number(p.toInt());
    }
    // Without a work point the database is not asked at all.
    if (id.isEmpty())
        return QString();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT DISTINCT denfirmapunctlucru, adrfirmapunctlucru FROM firmapunctlucru WHERE "
                            "idfirmapunctlucru = ANY (CAST(:pid AS integer[])) ORDER BY denfirmapunctlucru"));
    // All the ids travel in one parameter, written as a PostgreSQL array such as {7,7,9}. Repeated
    // ids do no harm, since ANY only tests membership and the query returns distinct rows.
    q.setParam(QStringLiteral("pid"), QString(QLatin1Char('{') + id.join(QLatin1Char(',')) + QLatin1Char('}')));
    q.open();
    QString text;
    for (q.first(); !q.eof(); q.next()) {
        // The separator goes before every point except the first, giving for example "Depozit/Str.
        // Lunga 5; Magazin" when the second point has no address.
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += q.field(0).asString().trimmed();
        if (!q.field(1).asString().trimmed().isEmpty())
            text += QLatin1Char('/') + q.field(1).asString().trimmed();
    }
    return text;
}

// Adds to what numereAvize already holds, so the caller has to empty it first. The text ends with
// a space, which the caller trims when printing.
void TfacturaFM::colecteazaNumereAvize()
{
    for (int i = 0; i < numarLinii(); ++i) {
        const QString nr = textLinie(i, colPozNrAviz);
        if (!numereAvize.contains(nr))
            numereAvize += nr + QLatin1Char(' ');
    }
}

// Stops at the first line with a rate other than 0. With no lines the answer is true.
// colecteazaDate uses it to force VAT to zero.
bool TfacturaFM::verificaLiniiFaraTva() const
{
    for (int i = 0; i < numarLinii(); ++i)
        if (numarFaraSeparatorMii(textLinie(i, colPozCotaTva)) != 0)
            return false;
    return true;
}

// ------------------------------------------------------------------ print

void TfacturaFM::tiparesteFactura(int idFactura, bool douaCoduri)
{
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = p->separatorMii;
    format.decimalSeparator = p->separatorZecimal;
    // The form with two codes derives from the simple one, so the rest of the method fills both
    // through the same pointer.
    TraportFact2007FM *rap = douaCoduri
                                 ? static_cast<TraportFact2007FM *>(creeazaFormularTiparire<TraportFact20072CoduriFM>())
                                 : creeazaFormularTiparire<TraportFact2007FM>();
    // Without a form the print ends quietly; the invoice is already saved at this point.
    if (!rap)
        return;
    // The form must be released under the type it was created with, hence the captured flag. It is
    // called on both ways out of the preview.
    const auto elibereaza = [douaCoduri] {
        if (douaCoduri)
            elibereazaFormularTiparire<TraportFact20072CoduriFM>();
        else
            elibereazaFormularTiparire<TraportFact2007FM>();
    };

    // The texts the window composes, read before the reset empties it.
    numereAvize.clear();
    colecteazaNumereAvize();
    // An invoice issued in the field is headed by the series and number typed in the window, any
    // other by the text the save returned.
    TiparireFacturaServ::completeazaAntetRaportFactura2007(
        rap, false, 24, 0, 0, nrFactura,
        emisaPeTeren ? QStringLiteral("Seria ") + serieDBLCB->currentText() + QStringLiteral(" nr. ") + nrFactEB->text()
                     : textSerieNumar,
        dataEB->text(), dataLivEB->text(), numereAvize.trimmed(), p->idAngajatUtilizator);
    rap->QRLabel32->caption = compuneTextCotaTva();

    // Issuer: its row, the first printed account on the labels, the second
    // and third and its other information in the memo.
    platform::Query em(p->facturareDB);
    em.setSql(QStringLiteral("SELECT e.*, j.denjudet FROM emitent e LEFT JOIN judet j ON j.codjudet = e.codjudet LIMIT 1"));
    em.open();
    // If there is no issuer row, the labels keep the captions they have in the form.
    if (!em.isEmpty()) {
        auto c = [&](const char *camp) { return em.field(QLatin1String(camp)).asString(); };
        rap->emitentQRL->caption = c("denemitent");
        rap->emNrRegQRL->caption = c("nrregcom");
        rap->emAdrQRL->caption = c("adremitent");
        rap->emJudetQRL->caption = c("denjudet");
        rap->emCifQRL->caption = c("codfiscal");
        rap->emCsQRL->caption = c("capitalsocial").trimmed().isEmpty() ? QStringLiteral("-") : c("capitalsocial");
    }
    if (emiContBancaQ->isActive() && !emiContBancaQ->isEmpty()) {
        emiContBancaQ->first();
        rap->emContQRL->caption = emiContBancaQ->field(QStringLiteral("nrcont")).asString();
        rap->emBancaQRL->caption = emiContBancaQ->field(QStringLiteral("denbanca")).asString();
    }
    rap->QRMemo4->lines = alteDateMM->toPlainText().split(QLatin1Char('\n'));

    QString adresa, judet, cont, banca, nume, codFiscal, nrRegCom;
    citesteDateCumparator(adresa, judet, cont, banca, nume, codFiscal, nrRegCom);
    rap->cumparatorQRL->caption = nume;
    rap->nrregcomQRL->caption = nrRegCom;
    rap->codfiscalCQRL->caption = codFiscal;
    rap->sediuCQRL->caption = adresa;
    rap->judetCQRL->caption = judet;
    // Account and bank are taken from the window's labels, not from the cont and banca just read,
    // so the paper shows the same account number that colecteazaDate saved.
    rap->contCQRL->caption = contbancarLL->text();
    rap->bancaCQRL->caption = bancaLL->text();
    rap->QRMemo5->lines = Memo2->toPlainText().split(QLatin1Char('\n'));
    const QString puncte = compuneTextPuncteLucru();
    // The work points go on a line of their own after the remarks for the buyer, and nothing is
    // added when there are none.
    if (!puncte.isEmpty())
        rap->QRMemo5->lines << puncte;
    completeazaDateDelegat(rap->numeDlgQRL, rap->biQRL, rap->transpQRL, rap->nrTranspQRL);
    rap->modPlataQRL->caption = compuneTextModPlata();
    rap->dataOraQRL->caption = u->formeazaTextDataLivrare(dataLivrareEB->text(), oraLivrareME->text(),
                                                          afiseazaDataLivrare);

    // Other taxes, one summary line each.
    for (int i = 0; i < ListView2->itemCount(); ++i) {
        // The three memos form the columns of one table: each tax adds one line to every memo, so
        // name, second column and fourth column of the list stay level.
        rap->QRMemo1->lines << ListView2->text(i, 0) + QStringLiteral(" (cota TVA ") + ListView2->text(i, 2)
                + QStringLiteral("%)");
        rap->QRMemo2->lines << TutilityFM::formateazaValoare(u->textInNumar(ListView2->text(i, 1)), 2);
        rap->QRMemo3->lines << TutilityFM::formateazaValoare(u->textInNumar(ListView2->text(i, 3)), 2);
    }
    // The remarks must come after the taxes. Placed earlier, they would push the names down and
    // out of line with the amounts in the other two memos.
    rap->QRMemo1->lines << explicMM->toPlainText().split(QLatin1Char('\n'));

    // Totals as stored with the invoice.
    platform::Query tot(p->facturareDB);
    tot.setSql(QStringLiteral("SELECT v5, v6, total, acciza FROM totaluri WHERE idfactura = :pidfactura"));
    tot.setParam(QStringLiteral("pidfactura"), idFactura);
    tot.open();
    if (!tot.isEmpty()) {
        rap->QRLabel57->caption = TutilityFM::formateazaValoare(tot.field(0).asFloat(), 2);
        rap->QRLabel58->caption = TutilityFM::formateazaValoare(tot.field(1).asFloat(), 2);
        rap->QRLabel59->caption = TutilityFM::formateazaValoare(tot.field(2).asFloat(), 2);
        // An excise stored as null is left blank and not printed as 0.
        rap->QRLabel24->caption = tot.field(3).isNull() ? QString() : TutilityFM::formateazaValoare(tot.field(3).asFloat(), 2);
    }
    rap->monedaQRL->caption = citesteCodValuta();
    rap->moneda2QRL->caption = citesteCodValuta();

    rap->Query1->close();
    // Prices are printed without VAT whichever way they were entered. At rate 20 with faratva 0, a
    // value of 240 gives 240 / 1.2 = 200 and VAT 240 * 20 / 120 = 40. Otherwise 200 stays 200,
    // with VAT 200 * 20 / 100 = 40. A null rate counts as 0.
    rap->Query1->setSql(QStringLiteral(
        "SELECT trim(ra.denprodus) AS denprodus, ra.um, ra.cantitate, CASE WHEN ra.faratva = 0 THEN ra.pretfaratva / "
        "(1 + COALESCE(ra.cotatva, 0) / 100) ELSE ra.pretfaratva END AS pretfaratva, round(CASE WHEN ra.faratva = 0 "
        "THEN ra.valfaratva / (1 + COALESCE(ra.cotatva, 0) / 100) ELSE ra.valfaratva END, 2) AS valoare, "
        "round(CASE WHEN ra.faratva = 0 THEN ra.valfaratva * COALESCE(ra.cotatva, 0) / (100 + COALESCE(ra.cotatva, 0)) "
        "ELSE ra.valfaratva * COALESCE(ra.cotatva, 0) / 100 END, 2) AS valtva, ra.pozfact FROM repereaviz ra WHERE "
        "ra.idfactura = :pidfactura ORDER BY ra.pozfact"));
    rap->Query1->setParam(QStringLiteral("pidfactura"), idFactura);
    rap->Query1->open();
    rap->raport->setDataSet(rap->Query1);
    // The names after "Query1." are the column aliases of the statement above, so the two have to
    // be changed together.
    rap->denprodQRE->expression = QStringLiteral("Query1.denprodus");
    rap->umQRE->expression = QStringLiteral("Query1.um");
    rap->cantQRE->expression = QStringLiteral("Query1.cantitate");
    rap->pretQRE->expression = QStringLiteral("Query1.pretfaratva");
    rap->valoareQRE->expression = QStringLiteral("Query1.valoare");
    // No VAT column when every line of the invoice has rate 0.
    platform::Query cote(p->facturareDB);
    // The check is made on the saved lines, with a null rate taken as 0. An aggregate without
    // grouping returns one row, so the field can be read directly.
    cote.setSql(QStringLiteral("SELECT bool_and(COALESCE(cotatva, 0) = 0) FROM repereaviz WHERE idfactura = :pidfactura"));
    cote.setParam(QStringLiteral("pidfactura"), idFactura);
    cote.open();
    rap->valtvaQRE->expression = cote.field(0).asBoolean() ? QString() : QStringLiteral("Query1.valtva");

    // The page: a layout template places the fields itself.
    if (TtiparireSabloane::citesteSablonFacturaActiv() != 0) {
        TiparireFacturaServ::ascundeElementeFixeFactura2007(rap);
        TiparireFacturaServ::aplicaSablonFacturaDinAvize(rap);
    } else {
        TtiparireGeometrie::aranjeazaLiniiFactura2007(rap, a5CB->isChecked());
        // aranjeazaFormatFactura has no parameter for the form and takes it from this member. It
        // is emptied right after the call, since the form is released at the end of this method
        // and the pointer must not outlive it.
        formularInCompletare = rap;
        aranjeazaFormatFactura(a5CB->isChecked());
        formularInCompletare = nullptr;
        TtiparireGeometrie::ascundeColoaneTva(rap, p->optiune5);
        TiparireFacturaServ::incarcaImagineStanga(rap, a5CB->isChecked());
    }
    TtiparireGeometrie::aplicaTiparNegruFacturaDinAvize();
    TiparireFacturaServ::coloreazaChenareRaport(rap, u->citesteSetareAlta(1));
    const QString serie = serieDBLCB->currentText();
    // The logo placement stored for the free-invoice form serves these forms too.
    TtiparireSigla::pozitioneazaSigla(QStringLiteral("F"), QStringLiteral("SIGLAFACTURA"),
                                      QStringLiteral("rapFactServ2007FM"), QStringLiteral("QRImage2"), rap->QRImage2,
                                      rap->QRBand1->height(), serie);
    TtiparireSigla::afiseazaStampila(QStringLiteral("raportFact2007FM"), QStringLiteral("QRImageStampila"),
                                     rap->QRImageStampila, serie, faraStampilaCB->isChecked());
    TiparireFacturaServ::aplicaStilRaport(rap);

    // Set for as long as the preview runs; valideazaFactura reads it to refuse another save
    // meanwhile.
    previzualizareDeschisa = true;
    try {
        rap->raport->preview();
    } catch (...) {
        // The flag has to be cleared on failure too, or every later save would be refused. The
        // form is released, then the error goes on to the caller, which tells the user that the
        // invoice is saved but could not be shown.
        previzualizareDeschisa = false;
        elibereaza();
        throw;
    }
    previzualizareDeschisa = false;
    elibereaza();
}

// Moves the fixed fields of the form to their places for the small page (a5) or the large one. It
// works on the form being filled by tiparesteFactura or, when there is none, on the one that
// option 99 selects; with neither it does nothing.
void TfacturaFM::aranjeazaFormatFactura(bool a5)
{
    TraportFact2007FM *rap = formularInCompletare;
    if (!rap)
        rap = principalFM()->optiune99 != 0 ? raportFact20072CoduriFM() : raportFact2007FM();
    if (!rap)
        return;
    // t and b are the page margins applied to the report. On the large page they shift the
    // positions and shorten the vertical lines below.
    const auto [t, b] = TiparireFacturaServ::aplicaMarginiPagina(rap->raport, a5);
    rap->QRImage1->setTop(a5 ? 120 : 144);
    rap->QRMemo4->font.setPointSize(6);
    rap->QRMemo4->setHeight(30);
    rap->QRBand1->setHeight(a5 ? 200 : 281);
    rap->QRLabel8->setTop(a5 ? 134 : 158);
    rap->nrfactQRL->setTop(a5 ? 158 : 182);
    rap->QRLabel10->setTop(a5 ? 172 : 200);
    rap->dataQRL->setTop(a5 ? 172 : 200);
    // These four labels share one row, so they get the same top.
    for (Label *l : {rap->QRLabel31, rap->QRLabel32, rap->moneQRL, rap->monedaQRL})
        l->setTop(a5 ? 180 : 258);
    rap->QRLabel17->setTop(a5 ? 160 : 242);
    rap->datalivrariiQRL->setTop(a5 ? 160 : 242);
    rap->QRShape5->setTop(a5 ? 132 : 149);
    rap->QRShape5->setHeight(a5 ? 58 : 73);
    // The top of the vertical lines moves down with the top margin on the large page: t = 0.5
    // gives 330 + 47.5, cut to 377. Without a top margin it stays 330, and a5 has a fixed 248.
    const int sus = a5 ? 248 : (t > 0 ? int(std::trunc(330 + 95 * t)) : 330);
    // On the large page the bottom margin pulls this label up: b = 0.5 gives 1078 - 47.5, cut to
    // 1030.
    rap->semnaturaLumentarQRL->setTop(a5 ? 528 : int(std::trunc(1078 - 95 * b)));
    if (a5) {
        rap->QRShape2->setTop(110);
        // The positions are chained: docQRL is placed from QRShape5, whose top was set above, and
        // nravizQRL from docQRL. Changing the order would place them from old coordinates.
        rap->docQRL->setTop(rap->QRShape5->top());
        rap->docQRL->setLeft(rap->QRShape5->left() + rap->QRShape5->width() + 20);
        rap->nravizQRL->setTop(rap->docQRL->top());
        rap->nravizQRL->setLeft(rap->docQRL->left() + rap->docQRL->width() + 3);
        rap->nravizQRL->setWidth(120);
    }
    // On the large page both margins are taken off the length of each line: with t and b at 0.5,
    // 6.25 becomes 5.25. The lines then start lower and still end above the bottom margin's space.
    // On a5 the lengths are fixed.
    const QList<std::pair<Shape *, double>> linii{{rap->QRShape9, a5 ? 1.39 : 6.25 - b - t},
                                                  {rap->QRShape10, a5 ? 1.39 : 6.25 - b - t},
                                                  {rap->QRShape11, a5 ? 1.39 : 6.25 - b - t},
                                                  {rap->QRShape12, a5 ? 1.39 : 6.25 - b - t},
                                                  {rap->QRShape13, a5 ? 2.53 : 7.35 - b - t},
                                                  {rap->QRShape15, a5 ? 1.99 : 6.85 - b - t}};
    for (const auto &[linie, lungime] : linii) {
        // A form may lack one of these shapes; it is passed over and the others are still
        // arranged.
        if (!linie)
            continue;
        // The length and the top are on different scales, 5.25 against 377 in the example with
        // margins of 0.5, so they go through different setters.
        linie->setUnitHeight(lungime);
        linie->setTop(sus);
    }
}
