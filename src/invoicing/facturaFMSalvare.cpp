// "SALVEAZA datele si genereaza FACTURA" of the invoice-from-notes window:
// the checks before saving, the window read once into the data of the save,
// the one transaction of the invoice save (shared with the invoice window),
// then the print and the reset.
#include "invoicing/facturaFM.h"
#include "invoicing/facturaServSalvare.h"
#include "invoicing/facturaServSalvareInterne.h"

#include "app/principal.h"
#include "common/tiparireFisiere.h"
#include "common/utility.h"
#include "invoicing/calculTva.h"
#include "invoicing/campuriFactura.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>

using salvarefactura::textEroare;

namespace {

// Shows a message with a single OK button and returns false in every case, so a failed check can
// warn, move the focus and refuse the save in one return statement. The focus moves after the
// message is closed; without a widget it stays where it was.
bool avertizeaza(const QString &text, const QString &titlu, platform::ui::Icon icon, QWidget *focus = nullptr)
{
    platform::ui::ask({titlu, text, icon, platform::ui::Ok, platform::ui::Ok});
    if (focus)
        focus->setFocus();
    return false;
}

// True only when Yes is pressed; another answer counts as No. daImplicit picks the preselected
// button. The callers pass the answer that stops the save: No for a different invoice date, Yes
// for going back to correct the identity card.
bool intreaba(const QString &text, bool daImplicit)
{
    return platform::ui::ask({QStringLiteral("Atentie"), text, platform::ui::Icon::Warning,
                              platform::ui::Yes | platform::ui::No, daImplicit ? platform::ui::Yes : platform::ui::No})
        == platform::ui::Yes;
}

} // namespace

// Call it once per window: Qt keeps repeated connections, so a second call would run the whole
// save twice for one click.
void TfacturaFM::initSalvare()
{
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
}

// Runs the checks from top to bottom and stops at the first one that fails, so the user deals with
// one message at a time. True means the window may be read by colecteazaDate. It writes nothing to
// the database, but it can trim zileEB, and an exception from its query is left to
// salveazaBBClick.
bool TfacturaFM::valideazaFactura()
{
    using platform::ui::Icon;
    TutilityFM *u = utilityFM();
    // The payment method is compared by its key as text. Keys 2, 3 and 6 have rules of their own
    // below, and 6 is the one due in a number of days.
    const QString m = DBLookupComboBox1->keyValue();
    // tiparesteFactura holds this flag while the preview is open, because the report form is still
    // in use then. A second save has to wait until the preview is closed.
    if (previzualizareDeschisa)
        return avertizeaza(QStringLiteral("ATENTIE!\r\nDeja aveti documentul deschis in vizualizare. Inchideti fereastra "
                                          "de vizualizare a documentului si apoi puteti continua.\r\nVerificati daca "
                                          "fereatra in care este vizualizat documentul este minimizata. O maximizati si "
                                          "apoi puteti inchide fereastra."),
                           QStringLiteral("Mesaj atentionare"), Icon::Warning);
    if (dataEB->text().trimmed().isEmpty())
        return avertizeaza(QStringLiteral("Nu este completata data facturii"),
                           QStringLiteral("Nu este completata data facturii"), Icon::Warning, dataEB);
    // A date other than today is allowed, but it has to be confirmed. The preselected answer is
    // No, so pressing Enter without reading does not save with an unexpected date.
    if (!u->esteDataCurenta(dataEB->text().trimmed())
        && !intreaba(QStringLiteral("Data facturii difera de data calculatorului. \r\nContinuati salvarea documentului "
                                    "cu data specificata ?"),
                     false)) {
        dataEB->setFocus();
        return false;
    }
    if (dataLivEB->text().trimmed().isEmpty())
        return avertizeaza(QStringLiteral("Nu este completata data livrarii"),
                           QStringLiteral("Nu este completata data livrarii"), Icon::Warning, dataLivEB);
    if (descrEB->text().trimmed().isEmpty())
        return avertizeaza(QStringLiteral("Completati si 'Descrierea facturii'."), QStringLiteral("Atentie"),
                           Icon::Warning, descrEB);
    // The query must be open before it is asked whether it has rows, so the order of the two tests
    // matters. A closed query is refused just like an empty one.
    if (!emiContBancaQ->isActive() || emiContBancaQ->isEmpty())
        return avertizeaza(QStringLiteral("Nu exista un cont bancar valid pentru Emitent.\r\n\r\nDaca stiti ca aveti "
                                          "conturi bancare adaugate VERIFICATI data calculatorului. "),
                           QStringLiteral("Cod IBAN Emitent"), Icon::Warning, emiContBancaDBLCB);
    if (numarLinii() == 0)
        return avertizeaza(QStringLiteral("Nu exista produse in lista de produse! Selectati cel putin un aviz!"),
                           QStringLiteral("Nu exista produse in lista de produse"), Icon::Warning, ListView3);
    // This applies to payment method 2 when a payment document is taken over too. It returns false
    // directly, without a message from this method.
    if (m == QLatin1String("2") && preiaDocIncasareCB->isChecked()
        && !u->verificaLimitaNumerar(numarFaraSeparatorMii(valoarePlataEB->text())))
        return false;
    if (DBLookupComboBox1->currentText().trimmed().isEmpty())
        return avertizeaza(QStringLiteral("Specificati modalitatea de plata. "), QStringLiteral("Atentie"), Icon::None,
                           DBLookupComboBox1);
    // From here to the end of the block the checks concern the receipt or payment document, so
    // they are skipped when none is taken over.
    if (preiaDocIncasareCB->isChecked()) {
        // isVisibleTo asks whether the button would show inside this window, whatever the state of
        // the window itself. If at least one of the two buttons is offered, one of them must be
        // chosen.
        if ((tastezRB->isVisibleTo(this) || autoRB->isVisibleTo(this)) && !tastezRB->isChecked() && !autoRB->isChecked())
            return avertizeaza(QStringLiteral("Nu ati selectat tipul de chitanta!"), QStringLiteral("Atentie"),
                               Icon::None, tastezRB);
        // zileEB has two uses: the receipt number when the receipt is typed, and the number of
        // days for a payment with a term. That explains why the same field is checked again below
        // with another message.
        if (tastezRB->isChecked() && zileEB->text().trimmed().isEmpty())
            return avertizeaza(QStringLiteral("Nu ati selectat seria chitantei!"), QStringLiteral("Atentie"), Icon::None,
                               zileEB);
        if (m == QLatin1String("6") && zileEB->text().trimmed().isEmpty())
            return avertizeaza(QStringLiteral("Modalitatea de plata este 'Scadent la ... zile'. Completati nr. zile"),
                               QStringLiteral("Atentie"), Icon::None, zileEB);
        if ((m == QLatin1String("3") || m == QLatin1String("6")) && !zileEB->text().trimmed().isEmpty()) {
            // The trimmed text is written back because colecteazaDate and compuneTextModPlata read
            // the field again without trimming it.
            zileEB->setText(zileEB->text().trimmed());
            if (!esteIntreg(zileEB->text()))
                return avertizeaza(QStringLiteral("Nr.zile trebuie sa contina un numar de zile"),
                                   QStringLiteral("Atentie"), Icon::None);
        }
        // The fields of the panel are required only while the panel is offered. A hidden panel
        // must not block the save over fields the user cannot reach.
        if (panelPlata->isVisibleTo(this)) {
            if (seriaDocPlataEB->text().trimmed().isEmpty())
                return avertizeaza(QStringLiteral("Atentie! NU ati completat seria documentului de plata!"),
                                   QStringLiteral("Atentie"), Icon::Warning, seriaDocPlataEB);
            if (dataDocPlataEB->text().trimmed().isEmpty())
                return avertizeaza(QStringLiteral("Completati data documentului de plata!"), QStringLiteral("Atentie"),
                                   Icon::None, dataDocPlataEB);
            if (valoarePlataEB->text().trimmed().isEmpty())
                return avertizeaza(QStringLiteral("Completati valoarea documentului de plata!"),
                                   QStringLiteral("Atentie"), Icon::None, valoarePlataEB);
        }
        if (m == QLatin1String("2") && valoarePlataEB->text().trimmed().isEmpty())
            return avertizeaza(QStringLiteral("Completati valoarea documentului de plata!"), QStringLiteral("Atentie"),
                               Icon::None, valChiEB);
    }
    if (numeDelegEB->text().trimmed().isEmpty())
        return avertizeaza(QStringLiteral("Nu ati specificat Numele delegatului."), QStringLiteral("Atentie"),
                           Icon::Warning, numeDelegEB);
    const QString serieBi = serieBuletinEB->text().trimmed();
    if (!serieBi.isEmpty()) {
        // Only capital letters without diacritics pass, so "xr" is refused and "XR" is accepted.
        auto litera = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
        // A series shorter than two characters is refused like a wrong one.
        if (serieBi.size() < 2 || !litera(serieBi.at(0)) || !litera(serieBi.at(1)))
            return avertizeaza(QStringLiteral("Seria buletinului trebuie sa contina numai litere A - Z. "),
                               QStringLiteral("Atentie"), Icon::Warning);
    }
    const QString nrBi = nrBuletinEB->text().trimmed();
    if (!nrBi.isEmpty()) {
        // The number of the identity card is a soft check: Yes goes back to the field, No
        // continues the save. "12345" raises this question only, "12345A" has six characters and
        // raises the next one only, and "12A" can raise both.
        if (nrBi.size() != 6
            && intreaba(QStringLiteral("Numarul buletinului nu contine 6 cifre.\r\nCorectati datele din buletin?"), true)) {
            nrBuletinEB->setFocus();
            return false;
        }
        if (!esteIntreg(nrBi)
            && intreaba(QStringLiteral("Numarul buletinului este corect?\r\nTrebuie sa contina numai cifre 0 - 9.\r\n"
                                       "Corectati seria buletinului? "),
                        true)) {
            nrBuletinEB->setFocus();
            return false;
        }
    }
    // The vehicle number is optional, but once it is filled the type of transport has to be chosen
    // as well.
    if (!nrTranspEB->text().trimmed().isEmpty() && transportLCB->currentText().trimmed().isEmpty())
        return avertizeaza(QStringLiteral("Nu ati selectat tipul de transport."), QStringLiteral("Atentie"),
                           Icon::Warning, nrTranspEB);
    // The meaning is reversed compared with the checks above: true from verificaTvaPozitii stops
    // the save.
    if (verificaTvaPozitii())
        return false;
    // The remaining checks concern a number typed by the user for an invoice already issued in the
    // field. For other invoices the number is handed back by the save, so there is nothing to
    // compare yet.
    if (!emisaPeTeren)
        return true;
    if (nrFactEB->text().trimmed().isEmpty())
        return avertizeaza(QStringLiteral("Ati intrat pentru a prelua o factura care a fost emisa pe teren.\n\nCompletati "
                                          "numarul facturii."),
                           QString(), Icon::Warning, nrFactEB);
    // The number is searched as series and number joined without a separator: series "ABC" and
    // number "15" give "ABC15".
    const QString numarTiparit = serieDBLCB->currentText() + nrFactEB->text();
    const QDate data = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    platform::Query q(principalFM()->facturareDB);
    // The same number may exist in another year, so the search is limited to the year of the
    // invoice. FM and FS are the two document types colecteazaDate can give an invoice of this
    // window.
    q.setSql(QStringLiteral("SELECT count(*) FROM factura WHERE nrfactura = :pnrfactura AND EXTRACT(year FROM "
                            "datafactura) = :pan AND tipdoc IN ('FM', 'FS')"));
    q.setParam(QStringLiteral("pnrfactura"), numarTiparit);
    // A date that cannot be read gives year 0, which matches no invoice. It does not slip through,
    // since colecteazaDate refuses such a date.
    q.setParam(QStringLiteral("pan"), data.isValid() ? data.year() : 0);
    q.open();
    if (q.field(0).asInteger() > 0)
        return avertizeaza(QStringLiteral("Ati intrat pentru a prelua o factura care a fost emisa pe teren.\n\nNumarul de "
                                          "document specificat (")
                               + numarTiparit + QStringLiteral(") deja exista."),
                           QString(), Icon::Warning);
    return true;
}

// Copies the window into one DateFacturaServ, so that the save works from this copy and not from
// the widgets. Values that cannot be read raise std::invalid_argument, which salveazaBBClick
// reports as an invoice that was not saved. Call it after valideazaFactura has returned true.
DateFacturaServ TfacturaFM::colecteazaDate()
{
    TutilityFM *u = utilityFM();
    TprincipalFM *pr = principalFM();
    // The separators are written through a reference into the shared settings, so they remain set
    // after this method returns. Do this before amounts are read or formatted below.
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = pr->separatorMii;
    format.decimalSeparator = pr->separatorZecimal;
    DateFacturaServ d;
    d.laAvize = true;
    d.numarTastat = emisaPeTeren;
    d.numarTastatText = nrFactEB->text().trimmed();
    // The text is checked only when the user gave the number himself; in the other case the
    // content of the field does not matter.
    if (d.numarTastat && !esteIntreg(d.numarTastatText))
        throw std::invalid_argument("'" + d.numarTastatText.toStdString() + "' is not a valid integer value");
    d.idSerie = serieDBLCB->keyValue().toInt();
    d.radacinaSerie = serieDBLCB->currentText();
    d.data = dataEB->text().trimmed();
    d.dataSql = u->convertesteDataPentruSql(d.data);
    d.dataFactura = QDate::fromString(d.data, QStringLiteral("dd.MM.yyyy"));
    d.dataAjuns = dataSqlSauNul(dataLivEB->text());
    // The invoice date must match dd.MM.yyyy. A delivery date that was recognised must also be ten
    // characters long: 05.03.2024 passes, while 5.3.2024 has eight and is refused.
    if (!d.dataFactura.isValid() || (d.dataAjuns.isValid() && dataLivEB->text().trimmed().size() != 10))
        throw std::invalid_argument("the invoice or delivery date is not a date");

    // Remarks, with the unpaid balance when it is printed.
    const bool soldTiparit = tiparesteSoldCB->isChecked() && panelTiparesteSold->isVisibleTo(this);
    if (areLinieCompletata(explicMM) || soldTiparit) {
        // The balance text follows the remarks directly, with no separator added. When there are
        // neither remarks nor a balance, both fields keep their initial value.
        d.observatii = explicMM->toPlainText() + (soldTiparit ? Memo3->toPlainText() : QString());
        d.obs = d.observatii;
    }
    d.observatiiBeneficiar = Memo2->toPlainText();
    if (areLinieCompletata(Memo2))
        d.obsBeneficiarFactura = Memo2->toPlainText();
    d.descriere = descrEB->text();

    d.idFirma = citesteIdFirma();
    // The work point of the invoice: the lines' one, when they all share it.
    const QString punct = numarLinii() > 0 ? textLinie(0, colPozIdPunctLucru).trimmed() : QString();
    bool acelasiPunct = !punct.isEmpty();
    for (int i = 0; i < numarLinii() && acelasiPunct; ++i)
        acelasiPunct = textLinie(i, colPozIdPunctLucru).trimmed() == punct;
    if (acelasiPunct)
        d.idFirmaPunctLucru = punct.toInt();
    d.codValuta = citesteCodValuta();
    d.codValutaEchivalent = d.codValuta;
    d.cursSchimbText = cursSchimbEB->text();
    // RON is recognised in capital or small letters and leaves the exchange fields at their
    // initial values. For an EUR invoice the rate goes into the three rate fields and RON becomes
    // codValutaEchivalentFactura, while codValutaEchivalent remains EUR.
    if (d.codValuta.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0) {
        const double curs = numarFaraSeparatorMii(d.cursSchimbText);
        d.cursSchimb = curs;
        d.rataSchimb = curs;
        d.codValutaEchivalentFactura = QStringLiteral("RON");
        d.cursSchimbPlata = curs;
    }
    d.stare = QStringLiteral("D");
    // FS needs both boxes ticked and the second one visible; every other combination gives FM.
    d.tipFactura = nuSeFactureazaCB->isChecked() && avizInternCB->isChecked() && avizInternCB->isVisibleTo(this)
        ? QStringLiteral("FS")
        : QStringLiteral("FM");
    // This flag decides the stock movement: with it salveazaBBClick calls pregatesteStocFactura,
    // and the lines with an item are marked for it further down.
    d.iesiriDinFactura = nuSeFactureazaCB->isChecked();
    d.tvaLaIncasare = tvaLaIncasareCB->isChecked() && tvaLaIncasareCB->isVisibleTo(this);
    if (afiseazaDataLivrare) {
        d.dataLivrare = dataSqlSauNul(dataLivrareEB->text());
        d.oraLivrare = oraLivrareME->text().trimmed();
    }
    d.idEmiContBanca = emiContBancaDBLCB->keyValue().toInt();
    d.alteDate = alteDateMM->toPlainText();
    d.a5 = a5CB->isChecked();
    d.modelFactura = pr->optiune5;
    d.maiMulte = maiMulteCB->isChecked();
    d.nivel1 = niv1RB->isChecked();
    d.nivel2 = niv2RB->isChecked();

    // Payment
    PlataFacturaServ &p = d.plata;
    p.codModPlata = DBLookupComboBox1->keyValue().toInt();
    p.denumireModPlata = DBLookupComboBox1->currentText();
    p.preiaDocument = preiaDocIncasareCB->isChecked();
    p.chitantaAutomata = autoRB->isChecked();
    // This flag and the two similar ones below are constants here; the widgets are not asked
    // whether they are visible.
    p.chitantaAutomataVizibila = true;
    p.idSerieChitanta = serieChiDBLCB->keyValue().toInt();
    p.radacinaChitanta = serieChiDBLCB->currentText();
    p.numarChitanta = zileEB->text();
    p.zileVizibil = true;
    p.dataScadenta = dataScadentaEB->text();
    p.dataScadentaVizibila = true;
    p.valoareChitanta = valChiEB->text();
    // Amounts are kept twice, as the text typed by the user and as a number read with the
    // separators set above.
    p.valoareChitantaNumar = numarFaraSeparatorMii(p.valoareChitanta);
    p.seriaDocPlata = seriaDocPlataEB->text();
    p.dataDocPlata = dataDocPlataEB->text();
    p.valoarePlataText = valoarePlataEB->text();
    p.valoarePlata = numarFaraSeparatorMii(p.valoarePlataText);
    p.contBancarEmitent = emiContBancaDBLCB->currentText();
    p.dataScadentaSql = dataSqlSauNul(p.dataScadenta);
    // An empty document date falls back to the date of the invoice. The explicit QVariant gives
    // both branches the same type.
    p.dataDocPlataSql = p.dataDocPlata.trimmed().isEmpty() ? QVariant(d.dataSql) : dataSqlSauNul(p.dataDocPlata);
    // Method 6 depends on a due date, so it cannot go on without one. For the other methods a
    // missing due date is accepted.
    if (p.codModPlata == 6 && p.dataScadentaSql.isNull())
        throw std::invalid_argument("the due date is not a date");
    // The number must be whole only when a receipt will really be generated. Otherwise the same
    // field may be empty or hold a number of days.
    if (p.genereazaChitanta() && !esteIntreg(p.numarChitanta.trimmed()))
        throw std::invalid_argument("'" + p.numarChitanta.toStdString() + "' is not a valid integer value");

    // Totals
    double baza = 0;
    QString tva;
    QString total;
    // Fills the three variables. The base comes back as a number, VAT and total as formatted texts
    // that have to be read back into numbers below.
    calculeazaTotaluriFactura(baza, tva, total);
    QList<calcultva::Linie> linii;
    for (int i = 0; i < numarLinii(); ++i) {
        calcultva::Linie l;
        l.cantitate = numarFaraSeparatorMii(textLinie(i, colPozCantitate));
        l.pret = numarFaraSeparatorMii(textLinie(i, colPozPret));
        l.cota = numarFaraSeparatorMii(textLinie(i, colPozCotaTva));
        // 0 marks a price that already contains VAT. At a rate of 20, a price of 120 marked 0
        // means 100 without VAT, whereas marked 1 it is itself the price without VAT.
        l.faraTva = textLinie(i, colPozFaraTva).trimmed() != QLatin1String("0");
        l.coeficient = numarFaraSeparatorMii(textLinie(i, colPozCoef));
        l.cotaCoeficient = l.cota;
        linii << l;
    }
    // Only the split by rate is taken from this calculation; base, VAT and total come from
    // calculeazaTotaluriFactura.
    d.totaluriPeCote = calcultva::calculeaza(linii, calcultva::Regim()).peCote;
    const bool faraTva = verificaLiniiFaraTva();
    d.baza = baza;
    // When all lines have rate 0, VAT is set to zero and the total equals the base, whatever the
    // two texts contain.
    d.tva = faraTva ? 0.0 : numarFaraSeparatorMii(tva);
    d.total = faraTva ? baza : numarFaraSeparatorMii(total);
    const QString acciza = calculeazaTotalAcciza();
    // An empty text means that no line has excise. The field then stays unset, which differs from
    // an excise that adds up to zero.
    if (!acciza.trimmed().isEmpty())
        d.acciza = numarFaraSeparatorMii(acciza);
    // This call does more than build a text: with several rates it also switches on options 160
    // and 161, and here that happens before the save.
    d.cotaTvaText = compuneTextCotaTva();
    for (int i = 0; i < ListView2->itemCount(); ++i)
        d.alteTaxe.append({ListView2->text(i, 0), numarFaraSeparatorMii(ListView2->text(i, 1)), numarFaraSeparatorMii(ListView2->text(i, 2))});

    // Lines and the notes they come from
    d.zecimalePret = principalFM()->optiune133 > 0 ? principalFM()->optiune133 : 2;
    const QString card = cardFidelitateEB->text().trimmed();
    // A missing card, or a discount that is not a whole number, becomes an empty QVariant, so it
    // can be told apart from an empty text or a discount of 0.
    d.cardFidelitate = card.isEmpty() ? QVariant() : QVariant(card);
    bool intreg = false;
    const int cotaCard = cardFidelitateCotaDiscountEB->text().trimmed().toInt(&intreg);
    d.cardFidelitateCotaDiscount = intreg ? QVariant(cotaCard) : QVariant();
    for (int i = 0; i < numarLinii(); ++i) {
        auto t = [&](int col) { return textLinie(i, col); };
        LinieFacturaServ l;
        l.denumire = t(colPozDenProdus);
        l.cod = t(colPozCod);
        l.areCantitate = true;
        l.cantitate = numarFaraSeparatorMii(t(colPozCantitate));
        l.um = t(colPozUm);
        l.pret = numarFaraSeparatorMii(t(colPozPret));
        l.faraTva = t(colPozFaraTva).trimmed();
        // The value follows the kind of price: 1 takes the column without VAT, anything else the
        // column with VAT.
        l.valoare = numarFaraSeparatorMii(l.faraTva == QLatin1String("1") ? t(colPozValFaraTva) : t(colPozValCuTva));
        l.areCotaTva = true;
        l.cotaTva = numarFaraSeparatorMii(t(colPozCotaTva));
        const QString coef = t(colPozCoef).trimmed();
        if (!coef.isEmpty()) {
            l.areCoeficient = true;
            l.coeficient = u->textInNumar(coef);
            l.descriereCoeficient = t(colPozDescrCoef);
            l.cotaTvaCoeficient = l.cotaTva;
        }
        const QString idReper = t(colPozIdReper).trimmed();
        // 0 stands for a line without an item, and the stock flag below relies on it.
        l.idReper = esteIntreg(idReper) ? idReper.toInt() : 0;
        const QString idGestiune = t(colPozIdGestiune).trimmed();
        l.idGestiune = esteIntreg(idGestiune) ? idGestiune.toInt() : 0;
        if (!t(colPozIdAcciza).trimmed().isEmpty()) {
            l.idAcciza = t(colPozIdAcciza).trimmed().toInt();
            l.valAcciza = numarFaraSeparatorMii(t(colPozAcciza));
        }
        // Lines whose notes left the goods in the warehouse leave the stock
        // here, allocated like any other exit; the others moved none.
        l.idReperNir = 0;
        // Both conditions are needed: a line with item 15 gets "0" when the goods leave through
        // the invoice, while a line without an item keeps "1" even then.
        l.faraValidareStoc = d.iesiriDinFactura && l.idReper > 0 ? QStringLiteral("0") : QStringLiteral("1");
        l.idReperAviz = t(colPozIdReperAviz).toInt();
        l.cantitateRamasaIncarcata = numarFaraSeparatorMii(t(colPozCantitateRamasa));
        l.pozAviz = esteIntreg(t(colPozPozAviz).trimmed()) ? QVariant(t(colPozPozAviz).trimmed().toInt()) : QVariant();
        if (!t(colPozCursSchimb).trimmed().isEmpty())
            l.cursSchimbLinie = numarFaraSeparatorMii(t(colPozCursSchimb));
        if (!t(colPozNrComandaClient).trimmed().isEmpty())
            l.nrComandaClient = t(colPozNrComandaClient);
        l.dataComandaClient = dataSqlSauNul(t(colPozDataComandaClient));
        d.linii.append(l);
        // Several lines may come from the same note, yet each note is listed once, in the order
        // met: lines of notes 12, 12, 15 give 12, 15.
        const int idAviz = t(colPozIdDoc).trimmed().toInt();
        if (!d.idDocAvize.contains(idAviz))
            d.idDocAvize.append(idAviz);
    }

    // Side rows
    if (!contbancarLL->text().trimmed().isEmpty()) {
        d.areContBancar = true;
        d.nrContBancar = contbancarLL->text();
        d.idContBancar = idcontbancaLL->text().toInt();
    }
    d.numeDelegat = numeDelegEB->text();
    d.prenumeDelegat = prenDelegEB->text();
    d.serieBuletin = serieBuletinEB->text();
    d.numarBuletin = nrBuletinEB->text();
    d.idMijlocTransport = transportLCB->keyValue().toInt();
    d.numarTransport = u->eliminaSpatii(nrTranspEB->text().trimmed());

    d.numeUtilizator = pr->numeUtilizator;
    d.idAngajat = pr->idAngajatUtilizator;
    d.numeCalculator = pr->numeCalculator();
    d.validareStoc = pr->optiune2 != 0;
    return d;
}

// Errors are treated in two ways, divided by the call to SalvareFacturaServ::salveaza. Until it
// returns, a failure tells the user that nothing was saved and leaves the window filled in for
// another try. After it, the print, the reset and the refresh of the series handle their own
// errors.
void TfacturaFM::salveazaBBClick()
{
    // Created before colecteazaDate and tiparesteFactura change the shared format settings, and
    // kept alive until the method ends on whichever path.
    const TutilityFM::SetariMemorate setari;
    auto nesalvata = [](const std::exception &e) {
        platform::ui::ask({QStringLiteral("Eroare salvare factura"),
                           QStringLiteral("Factura nu a fost salvata.\r\n") + textEroare(e), platform::ui::Icon::Warning,
                           platform::ui::Ok, platform::ui::Ok});
    };
    DateFacturaServ date;
    try {
        utilityFM()->verificaConexiunea();
        // No message here, because the check that failed has already dealt with the user.
        if (!valideazaFactura())
            return;
        date = colecteazaDate();
        // Needed only when the goods leave the stock through this invoice. It comes after the
        // window is read, since it works on the collected lines, and false ends the click before
        // the save starts.
        if (date.iesiriDinFactura && !pregatesteStocFactura(principalFM()->facturareDB, date))
            return;
    } catch (const std::exception &e) {
        nesalvata(e);
        return;
    }

    RezultatSalvareFactura rezultat;
    platform::Database &db = principalFM()->facturareDB;
    try {
        rezultat = SalvareFacturaServ::salveaza(db, date);
    } catch (const std::exception &e) {
        // The postponed messages are shown on failure too, before the error itself, so they are
        // not lost or left over for a later save.
        salvarefactura::arataMesajeAmanate();
        nesalvata(e);
        return;
    }

    // Committed: nothing from here on is told as a failed save.
    salvarefactura::arataMesajeAmanate();
    // The print reads nrFactura and textSerieNumar from these members, so they have to be set
    // before it.
    numarFactura = rezultat.numarFactura;
    nrFactura = rezultat.nrFactura;
    textSerieNumar = rezultat.textSerieNumar;
    idFacturaSalvata = rezultat.idFactura;
    idDocFacturaSalvata = rezultat.idDoc;
    idDocChitantaSalvata = rezultat.idDocChitanta;
    // The receipt number given by the save goes back into the field because compuneTextModPlata
    // reads it from there for the printed payment text. This must stay ahead of the print.
    if (date.plata.genereazaChitanta())
        zileEB->setText(rezultat.numarChitanta);
    try {
        // When a handler is set it replaces the built-in print; otherwise option 99 chooses the
        // form with two codes.
        if (tiparesteFacturaSalvata)
            tiparesteFacturaSalvata(rezultat.idFactura, rezultat.idDocChitanta);
        else
            tiparesteFactura(rezultat.idFactura, principalFM()->optiune99 != 0);
    } catch (const std::exception &) {
        platform::ui::ask({QStringLiteral("Eroare vizualizare factura"),
                           QStringLiteral("Factura ESTE salvata.\nA aparut o eroare la vizualizarea documentului.\nPentru "
                                          "listare/vizualizare mergeti in meniul de vizualizare facturi!"),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
    }
    // Option 147: the sale-purchase contract of the invoice.
    if (principalFM()->optiune147 != 0)
        TtiparireFisiere::genereazaContractDinFactura(rezultat.idFactura);
    // The reset comes after the print, which still reads the widgets. If it fails, the message
    // gives the number of the saved invoice, so the user does not save it again.
    try {
        reinitializeazaFereastra();
    } catch (const std::exception &e) {
        platform::ui::warning(QStringLiteral("Factura ") + rezultat.nrFactura
                                  + QStringLiteral(" a fost salvata.\r\nFereastra nu a putut fi pregatita pentru factura "
                                                   "urmatoare:\r\n")
                                  + textEroare(e),
                              QStringLiteral("Atentie"));
    }
    try {
        // The selected series is remembered before the list is reloaded, then selected again both
        // in the box and in the query, so that the next number is read from the right row. With
        // nrajuns 41 the label shows 42.
        const QString cheie = serieDBLCB->keyValue();
        serieQ->refresh();
        serieDBLCB->reload();
        serieDBLCB->setKeyValue(cheie);
        serieQ->locate(QStringLiteral("idseriedoc"), cheie);
        if (!serieQ->isEmpty())
            numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
    } catch (const std::exception &) {
    }
}
