// Reading the invoice window into the data of one save, and the payment and
// VAT-rate texts of the invoice header.
#include "invoicing/facturaServ.h"
#include "invoicing/campuriFactura.h"
#include "invoicing/facturaServSalvare.h"

#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "common/tiparireTexte.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>

namespace {

// Shown on the window (the window itself need not be on screen).
bool vizibil(const QWidget *w, const TfacturaServFM &f)
{
    // isVisible() would answer false for the controls of a hidden form; isVisibleTo looks no
    // higher than the form, so a control on a hidden panel still counts as hidden.
    return w->isVisibleTo(&f);
}

// A tick left on a box that has since been hidden counts as unticked, so an option the window has
// withdrawn does not reach the save.
bool bifatSiVizibil(const QAbstractButton *b, const TfacturaServFM &f)
{
    return b->isChecked() && vizibil(b, f);
}

// The key chosen in a lookup combo; the list's current row when the combo
// holds no choice.
QString cheie(const platform::ui::LookupCombo *combo, const platform::Query *lista, const QString &camp)
{
    // The fallback needs an open list that has rows and holds the column; without these the empty
    // key goes back, and callers that apply toInt() get 0 from it.
    const QString k = combo->keyValue();
    if (!k.isEmpty() || !lista->isActive() || lista->isEmpty() || !lista->hasField(camp))
        return k;
    return lista->field(camp).asString();
}

// A field of the row of the list whose key is the combo's choice.
QString campAles(const platform::ui::LookupCombo *combo, const platform::Query *lista, const QString &campCheie,
                 const QString &camp)
{
    // The choice is resolved through cheie, so with nothing chosen the list's current row decides
    // here too. The rows are searched by index, and a key matches in either its exact or its
    // display text. The first match wins. A missing column or key gives an empty string, which the
    // callers' comparison with "1" takes as no.
    if (!lista->isActive() || !lista->hasField(camp))
        return QString();
    const QString k = cheie(combo, lista, campCheie);
    const int cc = lista->fieldIndex(campCheie);
    const int cv = lista->fieldIndex(camp);
    for (int r = 0; r < lista->recordCount(); ++r)
        if (lista->fieldAt(r, cc).asExactText() == k || lista->fieldAt(r, cc).asString() == k)
            return lista->fieldAt(r, cv).asString();
    return QString();
}

// Blank text counts as 0, and text that esteIntreg refuses throws, which ends the collecting of
// the invoice. Where blank has to differ from a typed 0, the caller tests for it first, as
// intregSauNul does.
int intregFacturaServSalvareDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    if (!esteIntreg(t))
        throw std::invalid_argument("'" + t.toStdString() + "' is not a valid integer value");
    return t.toInt();
}

// A null variant becomes NULL when Insert::camp writes it, so blank text is not stored as an empty
// string. Other text is kept without its outer blanks.
QVariant textSauNul(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Keeps blank apart from zero: "" gives a null variant, "0" gives 0, and text that is not a whole
// number throws.
QVariant intregSauNul(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(intregFacturaServSalvareDate(text));
}

QString textLinii(const QPlainTextEdit *memo)
{
    return memo->toPlainText();
}

// The remarks joined into one line, each line preceded by one blank.
QString observatiiPeUnRand(const QPlainTextEdit *memo)
{
    // "a" and "b" on two lines give " a b"; an empty memo still gives one blank, because split
    // returns one empty item.
    QString text;
    const QStringList linii = memo->toPlainText().split(QLatin1Char('\n'));
    for (const QString &l : linii)
        text += QLatin1Char(' ') + l;
    return text;
}

// Copies the payment controls with their visibility, so that the questions asked later of
// PlataFacturaServ need no window. Amounts are kept both as typed and as numbers. The callers
// complete the result: optiune31 is set by both of them, the SQL dates by colecteazaDateFactura
// alone.
PlataFacturaServ citestePlata(TfacturaServFM &f)
{
    TutilityFM *u = utilityFM();
    const QString mii = QString(principalFM()->separatorMii);
    PlataFacturaServ p;
    p.codModPlata = cheie(f.DBLookupComboBox1, f.modplataQ, QStringLiteral("codmodplata")).toInt();
    p.denumireModPlata = f.DBLookupComboBox1->currentText();
    // The flag belongs to the row of the chosen payment mode, not to the row the list happens to
    // stand on; a value other than "1", or a list without the column, gives false.
    p.docBanca = campAles(f.DBLookupComboBox1, f.modplataQ, QStringLiteral("codmodplata"), QStringLiteral("docbanca"))
        == QLatin1String("1");
    p.preiaDocument = f.preiaDocIncasareCB->isChecked();
    p.chitantaAutomata = f.autoRB->isChecked();
    p.chitantaAutomataVizibila = vizibil(f.autoRB, f);
    p.idSerieChitanta = cheie(f.serieChiDBLCB, f.serieChiQ, QStringLiteral("idseriedoc")).toInt();
    p.radacinaChitanta = f.serieChiDBLCB->currentText();
    p.numarChitanta = f.zileEB->text();
    p.zileVizibil = vizibil(f.zileEB, f);
    p.dataScadenta = f.dataScadentaEB->text();
    p.dataScadentaVizibila = vizibil(f.dataScadentaEB, f);
    p.valoareChitanta = f.valChiEB->text();
    p.valoareChitantaNumar = u->textInNumarFaraSeparator(p.valoareChitanta, mii);
    p.seriaDocPlata = f.seriaDocPlataEB->text();
    p.dataDocPlata = f.dataDocPlataEB->text();
    p.valoarePlataText = f.valoarePlataEB->text();
    p.valoarePlata = u->textInNumarFaraSeparator(p.valoarePlataText, mii);
    const platform::ui::LookupCombo *moduriBf[3] = {f.DBLookupComboBox2, f.DBLookupComboBox3, f.DBLookupComboBox4};
    const QLineEdit *sumeBf[3] = {f.sumaIncasataEB2, f.sumaIncasataEB3, f.sumaIncasataEB4};
    // The question is put to p itself, so it comes after the fields read above. When the answer is
    // no, the three sums and the rest to pay keep the initial values of the struct.
    if (p.esteBonFiscal()) {
        for (int i = 0; i < 3; ++i) {
            p.denumireModPlataBf[i] = moduriBf[i]->currentText();
            // Tells an empty box from a typed 0, which the number on the next line cannot do.
            p.areSumaBf[i] = !sumeBf[i]->text().trimmed().isEmpty();
            p.sumaIncasataBf[i] = u->textInNumar(sumeBf[i]->text());
        }
        p.restDePlata = u->textInNumar(f.restDePlataEB->text());
    }
    p.butonBonFiscalVizibil = vizibil(f.emiteBonFiscalBB, f);
    p.contBancarEmitent = f.emiContBancaDBLCB1->currentText();
    return p;
}

} // namespace

// Reads the window afresh, so the text can be composed without collecting a whole invoice.
QString compuneTextModPlataFactura(TfacturaServFM &f)
{
    PlataFacturaServ p = citestePlata(f);
    // The same condition stands in colecteazaDateFactura; change both together, or this text and
    // the saved payment will follow different rules. Setting 31 is read last, when the two cheaper
    // conditions already hold.
    p.optiune31 = !p.preiaDocument && p.docBanca && utilityFM()->citesteSetare(31);
    const QString codValuta = cheie(f.monedaDBLCB, f.monedaQ, QStringLiteral("codvaluta"));
    return SalvareFacturaServ::compuneTextModPlata(p, f.dataEB->text(), codValuta);
}

// The text is built from up to three parts: the rates found on the lines, the name of the chosen
// VAT mode, and the mention of VAT on collection. The first part can be empty, so the mode's name
// may stand alone.
QString compuneTextCotaTvaFactura(TfacturaServFM &f, bool cuTvaLaIncasare)
{
    if (f.blancoCB->isChecked())
        return QStringLiteral("................");
    const QString k = cheie(f.modTaxTVaDBLCB, f.modTaxTVaQ, QStringLiteral("idtiptva"));
    const int idTipTva = k.toInt();
    const bool scrie = campAles(f.modTaxTVaDBLCB, f.modTaxTVaQ, QStringLiteral("idtiptva"), QStringLiteral("scrie"))
        == QLatin1String("1");
    QString text;
    // With no mode chosen the rates are written. With a mode, its "scrie" column must be "1", and
    // mode 10 is left out even then. So mode 3 with "scrie" 1 gives the rates followed by its
    // name, while mode 10 gives its name alone.
    if ((idTipTva <= 0 || scrie) && idTipTva != 10) {
        // One rate on every line: that rate; every line reverse-charged:
        // "TaxareInversa"; several: none here, each printed line shows its own.
        text = TtiparireTexte::compuneTextCoteTvaTaxareInversa(f.ListView2, f.colCotaTva, f.colTaxareInversa);
    }
    if (!k.isEmpty() && idTipTva != 0)
        text += f.modTaxTVaDBLCB->currentText();
    // The caller decides whether the mention may appear: colecteazaDateFactura passes false and
    // carries the choice separately in tvaLaIncasare.
    if (cuTvaLaIncasare && bifatSiVizibil(f.tvaLaIncasareCB, f))
        text += QStringLiteral(" TVA LA INCASARE");
    return text;
}

// Gathers the window into one DateFacturaServ, which the writers then read as m_date instead of
// the controls. The order matters: the currency, date and rate texts read early are used for the
// payment, the totals and the equivalents further down. Text that is not a whole number where one
// is needed throws, and no data is returned. The reading can also change the window, since the
// remarks may be rewritten in Memo1.
DateFacturaServ colecteazaDateFactura(TfacturaServFM &f)
{
    TutilityFM *u = utilityFM();
    TprincipalFM *pr = principalFM();
    const QString mii = QString(pr->separatorMii);
    DateFacturaServ d;

    // Kind, series and number
    d.blanco = f.blancoCB->isChecked();
    d.proforma = f.proformaCB->isChecked();
    d.oferta = f.ofertaCB->isChecked();
    d.numarTastat = f.modNumarTastat;
    d.numarTastatText = f.nrFactEB->text().trimmed();
    // Called for its exception, the result being dropped: a typed number that is not whole stops
    // the collecting here, while an empty one passes as 0.
    if (d.numarTastat && !d.blanco)
        intregFacturaServSalvareDate(d.numarTastatText); // the number is stored as a whole number
    d.idSerie = cheie(f.seriaDBLCB, f.serieQ, QStringLiteral("idseriedoc")).toInt();
    d.radacinaSerie = f.seriaDBLCB->currentText();
    d.data = f.dataEB->text().trimmed();
    d.dataSql = u->convertesteDataPentruSql(d.data);
    // Parsed from the SQL form rather than from the typed text, so that dataSql and dataFactura
    // describe the same day. Text that does not fit the pattern gives an invalid QDate.
    d.dataFactura = QDate::fromString(d.dataSql, QStringLiteral("yyyy-M-d"));

    // Remarks: the 2/A4 and 3/A4 layouts print them on one line.
    const bool soldTiparit = f.tiparesteSoldCB->isChecked() && vizibil(f.panelTiparesteSold, f)
        && !f.Memo3->toPlainText().trimmed().isEmpty();
    // These three flags are needed just below, where the layout decides how the remarks are
    // joined, and again when factChi is chosen.
    d.factChiCuChitanta = bifatSiVizibil(f.factChiCB, f);
    d.factChi2X2 = bifatSiVizibil(f.factChi2X2CB, f);
    d.factChi3X3 = bifatSiVizibil(f.factChi3X3CB, f);
    // Without a completed line in Memo1 and without a printed balance, the remarks keep their
    // initial value.
    if (areLinieCompletata(f.Memo1) || soldTiparit) {
        if (d.factChi2X2 || d.factChi3X3)
            f.Memo1->setPlainText(observatiiPeUnRand(f.Memo1));
        // Read after the joining above, so the saved remarks are the ones the memo now shows.
        d.observatii = textLinii(f.Memo1);
        // The balance follows directly, with its line breaks removed and no separator added:
        // remarks " a b" and a balance of "Sold" and "100" on two lines give " a bSold100".
        if (soldTiparit)
            d.observatii += f.Memo3->toPlainText().remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).trimmed();
    }
    d.observatiiBeneficiar = textLinii(f.Memo2);
    d.descriere = f.descrEB->text();

    // Buyer, currency, VAT mode
    d.idFirma = f.listaFirmeQ->isActive() && !f.listaFirmeQ->isEmpty()
        ? f.listaFirmeQ->field(QStringLiteral("idfirma")).asInteger()
        : 0;
    // The column is tested first because the list may be open without it. Blank, zero or negative
    // values leave idFirmaPunctLucru at its initial value.
    if (f.listaFirmeQ->isActive() && !f.listaFirmeQ->isEmpty() && f.listaFirmeQ->hasField(QStringLiteral("idfirmapunctlucru"))) {
        const QString pl = f.listaFirmeQ->field(QStringLiteral("idfirmapunctlucru")).asString().trimmed();
        if (!pl.isEmpty() && intregFacturaServSalvareDate(pl) > 0)
            d.idFirmaPunctLucru = intregFacturaServSalvareDate(pl);
    }
    d.codValuta = cheie(f.monedaDBLCB, f.monedaQ, QStringLiteral("codvaluta"));
    d.codValutaEchivalent = cheie(f.echivalentMonedaDBLCB, f.echivalentMonedaQ, QStringLiteral("codvaluta"));
    d.cursSchimbText = f.cursSchimbEB->text();
    const bool alteMonede = d.codValutaEchivalent.compare(d.codValuta, Qt::CaseInsensitive) != 0;
    // An equivalent in the invoice's own currency needs no rate, so both numbers stay at their
    // initial values whatever the rate box holds. cursSchimbLinii is the rate later written on the
    // lines of an invoice without delivery notes.
    if (alteMonede) {
        d.cursSchimb = utilityFM()->textInNumar(d.cursSchimbText);
        d.cursSchimbLinii = utilityFM()->textInNumarFaraSeparator(d.cursSchimbText, mii);
    }
    // This test is against RON, not against the equivalent currency: an invoice in EUR with its
    // equivalent also in EUR has a payment rate but no cursSchimb.
    if (d.codValuta.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0)
        d.cursSchimbPlata = u->textInNumarFaraSeparator(d.cursSchimbText, mii);
    d.idTipTva = cheie(f.modTaxTVaDBLCB, f.modTaxTVaQ, QStringLiteral("idtiptva")).toInt();
    // The lines store NULL rather than 0 when no VAT mode is chosen.
    d.idTipTvaLinii = d.idTipTva >= 1 ? QVariant(d.idTipTva) : QVariant();
    // Mode 1: not a VAT payer; 4, 6 and 10 their own states; any other "D"
    // (also when the hidden "TVA Diferit" box was left unticked by a reset).
    if (d.idTipTva == 4)
        d.stare = QStringLiteral("I");
    else if (d.idTipTva == 6 || d.idTipTva == 10)
        d.stare = QString::number(d.idTipTva);
    else if (f.tvaDiferitCB->isChecked())
        d.stare = QStringLiteral("D");
    else
        d.stare = d.idTipTva == 1 ? QStringLiteral("X") : QStringLiteral("D");
    d.tvaLaIncasare = bifatSiVizibil(f.tvaLaIncasareCB, f);
    if (f.afiseazaDataLivrare) {
        d.dataLivrare = dataSqlSauNul(f.dataLivrareEB->text());
        d.oraLivrare = f.oraLivrareME->text().trimmed();
    }
    d.idEmiContBanca = cheie(f.emiContBancaDBLCB1, f.emiContBancaQ, QStringLiteral("idemicontbanca")).toInt();
    d.alteDate = f.alteDateMM->toPlainText();
    d.a5 = f.a5CB->isChecked();
    d.modelFactura = pr->optiune5;
    d.maiMulte = f.maiMulteCB->isChecked();
    d.nivel1 = f.niv1RB->isChecked();
    d.nivel2 = f.niv2RB->isChecked();

    // Payment
    d.plata = citestePlata(f);
    // Completes what citestePlata left open. The rule for optiune31 is the one used by
    // compuneTextModPlataFactura.
    d.plata.optiune31 = !d.plata.preiaDocument && d.plata.docBanca && u->citesteSetare(31);
    d.plata.dataScadentaSql = dataSqlSauNul(d.plata.dataScadenta);
    // An empty payment document date takes the invoice's own date.
    d.plata.dataDocPlataSql = d.plata.dataDocPlata.trimmed().isEmpty() ? QVariant(d.dataSql)
                                                                       : dataSqlSauNul(d.plata.dataDocPlata);
    if (d.plata.genereazaChitanta())
        intregFacturaServSalvareDate(d.plata.numarChitanta); // a receipt numbered from its series
    const bool cuChitanta = d.plata.codModPlata == 2 && d.plata.chitantaAutomata;
    // The first matching case wins. Payment mode 2 with an automatic receipt gives 1, 3 or 2 for
    // the three boxes in the order tested; without such a receipt the first box has no effect and
    // the others give 4 and 5. With both 3X3 and 2X2 ticked and a receipt, the result is 3.
    if (d.factChiCuChitanta && cuChitanta)
        d.factChi = 1;
    else if (d.factChi3X3)
        d.factChi = cuChitanta ? 3 : 4;
    else if (d.factChi2X2)
        d.factChi = cuChitanta ? 2 : 5;

    // Totals and texts of the header
    QString acciza;
    const calcultva::Rezultat valori = f.calculeazaValoriTva();
    f.calculeazaTotalAcciza(acciza);
    // The totals come in hundredths: 11900 becomes 119.00. The totals per rate are handed on
    // undivided, and salveazaTotaluriTva turns them into text.
    d.baza = valori.baza / 100.0;
    d.tva = valori.tva / 100.0;
    d.total = valori.total() / 100.0;
    d.totaluriPeCote = valori.peCote;
    if (!acciza.trimmed().isEmpty())
        d.acciza = u->textInNumarFaraSeparator(acciza, mii);
    d.cotaTvaText = compuneTextCotaTvaFactura(f, false);
    const bool echivalent = bifatSiVizibil(f.afiseazaValoareInRONCB, f);
    // The rate and its currency are set together, so the header does not get one without the
    // other.
    if (!f.textCursSchimb.trimmed().isEmpty() && echivalent) {
        d.rataSchimb = u->textInNumar(f.textCursSchimb);
        d.codValutaEchivalentFactura = d.codValutaEchivalent;
    }
    if (echivalent) {
        const auto converteste = [&](double suma) {
            return SalvareFacturaServ::rotunjesteLaPar(curs::convertesteCuCursulDocumentului(
                suma, d.codValutaEchivalent, d.codValuta, d.cursSchimbText, d.data));
        };
        // Base and VAT are converted and rounded separately, then kept as text with two decimals:
        // 12.5 becomes "12.50".
        d.bazaEchivalent = QString::number(converteste(d.baza), 'f', 2);
        d.tvaEchivalent = QString::number(converteste(d.tva), 'f', 2);
    }
    if (f.afiseazaValoareInRONCB->isChecked())
        d.codValutaEchivalentTotaluri = d.codValutaEchivalent;

    // Lines
    d.afiseazaCodProdus = f.afiseazaCodProdusCB->isChecked();
    d.zecimalePret = f.nrZecimalePret;
    d.cardFidelitate = textSauNul(f.cardFidelitateEB->text());
    d.cardFidelitateCotaDiscount = intregSauNul(f.cardFidelitateCotaDiscountEB->text());
    d.linii.reserve(f.numarLinii());
    // The order of the window's lines is kept in the list; salveazaRepereFactura derives each
    // line's position on the invoice from it.
    for (int i = 0; i < f.numarLinii(); ++i) {
        auto t = [&](int col) { return f.textLinie(i, col); };
        LinieFacturaServ l;
        l.denumire = t(f.colDenumire);
        l.cod = t(f.colCodReper).trimmed();
        const QString cantitate = t(f.colCantitate);
        // A blank quantity also reads as a number, so this flag is what lets the writer leave the
        // quantity and unit columns out.
        l.areCantitate = !cantitate.trimmed().isEmpty();
        l.cantitate = u->textInNumar(cantitate);
        l.um = t(f.colUm);
        l.pret = u->textInNumarFaraSeparator(t(f.colPretNomenclator), mii);
        l.faraTva = t(f.colFaraTva);
        const QString cota = t(f.colCotaTva);
        l.areCotaTva = !cota.trimmed().isEmpty();
        l.cotaTva = u->textInNumar(cota);
        // The value is calculated again from the texts of the quantity, price and rate, not taken
        // from a cell of the line. The formula depends on faraTva being exactly "1", and the
        // result is rounded to two decimals.
        l.valoare = u->rotunjesteValoare(l.faraTva == QLatin1String("1")
                                             ? u->calculeazaValoareFaraTva(cantitate, t(f.colPretNomenclator), cota,
                                                                          QStringLiteral("1"))
                                             : u->calculeazaValoareCuTva(cantitate, t(f.colPretNomenclator), cota, l.faraTva),
                                         2);
        const QString coef = t(f.colProcentCoef);
        l.areCoeficient = !coef.trimmed().isEmpty();
        l.coeficient = u->textInNumar(coef);
        l.descriereCoeficient = t(f.colDescriereCoef);
        if (!t(f.colTvaCoeficient).trimmed().isEmpty())
            l.cotaTvaCoeficient = u->textInNumar(t(f.colTvaCoeficient));
        // A line without a product keeps the initial ids, and the writers treat an idReper of 0 or
        // less as having no stock. A product with a blank warehouse cell gets warehouse 0.
        if (!t(f.colIdReper).trimmed().isEmpty()) {
            l.idReper = intregFacturaServSalvareDate(t(f.colIdReper));
            l.idGestiune = intregFacturaServSalvareDate(t(f.colIdGestiune));
        }
        l.idReperAvizStorno = intregSauNul(t(f.colIdReperAvizStorno));
        l.idAcciza = intregSauNul(t(f.colIdAcciza));
        if (!t(f.colAcciza).trimmed().isEmpty())
            l.valAcciza = u->textInNumar(t(f.colAcciza));
        l.taxareInversa = intregSauNul(t(f.colTaxareInversa));
        // Kept in both forms: the text goes into the printed name, the converted date into its own
        // column.
        l.dataExpirareText = t(f.colDataExpirare).trimmed();
        l.dataExpirare = dataSqlSauNul(l.dataExpirareText);
        l.lot = textSauNul(t(f.colLot));
        l.idReperNirLot = intregSauNul(t(f.colIdReperNirLot));
        // The presence of text is what counts, not its value, so a cell holding "0" also marks a
        // bonus line.
        l.bonus = !t(f.colBonus).trimmed().isEmpty();
        l.codAlternativ = textSauNul(t(f.colCodAlternativ));
        // A product line without a chosen receipt line holds "0"; a blank counts the same.
        l.idReperNir = intregFacturaServSalvareDate(t(f.colIdReperNir));
        // Trimmed because the stock code compares it exactly with "0". A blank cell is not "0", so
        // such a line is left out of batch locking and allocation.
        l.faraValidareStoc = t(f.colFaraValidareStoc).trimmed();
        d.linii.append(l);
    }

    // Side rows
    if (f.contbancaQ->isActive() && !f.contbancaQ->isEmpty()) {
        d.areContBancar = true;
        d.nrContBancar = f.contbancaQ->field(QStringLiteral("nrcont")).asString();
        d.idContBancar = f.contbancaQ->field(QStringLiteral("idcontbanca")).asInteger();
    }
    d.numeDelegat = f.numeDelegEB->text();
    d.prenumeDelegat = f.prenDelegEB->text();
    d.serieBuletin = f.serieBuletinEB->text();
    d.numarBuletin = f.nrBuletinEB->text();
    // Read without the fallback of cheie: no choice means 0 here, not the current row of a list.
    d.idMijlocTransport = f.transportLCB->keyValue().toInt();
    d.numarTransport = u->eliminaSpatii(f.nrTranspEB->text().trimmed());
    d.idLogBonFiscal = f.idBonFiscalEmis;
    d.comandaService = f.modComandaService;
    d.idComandaService = f.idComandaService;

    // Session
    d.numeUtilizator = pr->numeUtilizator;
    d.idAngajat = pr->idAngajatUtilizator;
    d.numeCalculator = pr->numeCalculator();
    // The options are copied once, so the whole save works with the same settings even if they
    // change in the meantime.
    d.validareStoc = pr->optiune2 != 0;
    d.numeCuLot = pr->optiune70 != 0;
    d.numeCuDataExpirare = pr->optiune71 != 0;
    d.numeCuCodBare = pr->optiune149 != 0;
    return d;
}
