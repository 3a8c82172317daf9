// Adding a line to the invoice: the checks of the entry, the credit-limit
// warning and the remarks of the first line, and the line itself (a new last
// line, or the rewrite of the line loaded into the entry).
#include "invoicing/facturaServ.h"

#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "invoicing/calculTva.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/stocLaData.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

// Carries the product typed into the entry fields over to the invoice list. adaugaBBClick is the
// way in: it has verificaLinie vet the entry, asks about the credit limit while the list is empty,
// then writes either a new last line or the line named by pozEB. That field is the state shared by
// the steps: empty means a new line, otherwise it holds the zero-based position being rewritten. A
// refused check or a No returns before any column is written. After the write the entry is reset
// and the totals are shown again.
const QString atentionare = QStringLiteral("Atentionare");
const QString atentie = QStringLiteral("Atentie");
const QString continuati = QStringLiteral("\r\n\r\nContinuati sa adaugati produsul in lista ?");

// Anything but an explicit Yes counts as a refusal, and No is the default button unless implicitDa
// is set. Callers use it as "check failed and not confirmed", so the question appears just when
// the check fails.
bool intreabaFacturaServAdaugare(const QString &text, const QString &titlu, bool implicitDa = false,
              platform::ui::Icon icon = platform::ui::Icon::Warning)
{
    return platform::ui::ask({titlu, text, icon, platform::ui::Yes | platform::ui::No,
                              implicitDa ? platform::ui::Yes : platform::ui::No})
           == platform::ui::Yes;
}

// Tests by converting and dropping the result. Only std::invalid_argument means "not a number"; an
// exception of another type passes through to the caller.
bool esteNumar(const QString &text)
{
    try {
        utilityFM()->textInNumar(text);
        return true;
    } catch (const std::invalid_argument &) {
        return false;
    }
}

// Conversion without a guard: textInNumar's std::invalid_argument reaches the caller, so typed
// text goes through esteNumar first.
double numarFacturaServAdaugare(const QString &text)
{
    return utilityFM()->textInNumar(text);
}

// The value as the general number-to-text conversion writes it: up to 15
// significant digits, "." before the decimals.
QString textGeneral(double valoare)
{
    // Fifteen significant digits hide the binary noise of a product: 1.005, held as
    // 1.00499999999999989, is written "1.005". verificaZecimala5 relies on this to see the digit a
    // person would see.
    QString text = QString::number(valoare, 'g', 15);
    // Very small or very large values come out with an exponent, such as "1.5e-05", where the
    // digits after the point are not the real decimals. Fixed notation puts them back in their
    // places.
    if (text.contains(QLatin1Char('e')))
        text = QString::number(valoare, 'f', 15);
    return text;
}

// 5 when the k-th digit after the decimal point of the written value is 5.
int verificaZecimala5(double valoare, int k)
{
    // Works on the written text, since the binary value may show 4999 where the text shows 5. For
    // 1.005 and k = 3 the point is at index 1, so index 4 is read and gives 5. A value with fewer
    // than k decimals, or with no point, gives 0.
    const QString text = textGeneral(valoare);
    const int punct = text.indexOf(QLatin1Char('.'));
    if (punct < 0 || text.size() <= punct + k)
        return 0;
    return text.at(punct + k) == QLatin1Char('5') ? 5 : 0;
}

} // namespace

void TfacturaServFM::initAdaugare()
{
    // Passing this as context ends the connection together with the form. Call it once per form: a
    // second call would connect the button again, and one click would then run the add twice.
    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
}

// ------------------------------------------------------------ line value

QString TfacturaServFM::calculeazaValoareLinie(const QString &cantitate, const QString &pret)
{
    // An empty quantity counts as one piece, so the value is the price itself. Both texts must
    // already be numeric, or the conversion throws.
    const double p = numarFacturaServAdaugare(pret);
    double v = cantitate.trimmed().isEmpty() ? p : numarFacturaServAdaugare(cantitate) * p;
    // Pushes a third decimal of 5 clear of the rounding border. Quantity 1 at price 1.005 gives a
    // value held just under 1.005, which could round down to 1.00; with 0.001 added it is 1.006
    // and becomes 1.01.
    if (verificaZecimala5(v, 3) == 5)
        v += 0.001;
    // At most two decimals, rounded half away from zero, without grouping.
    const platform::FormatSettings &format = platform::formatSettings();
    // Fixed notation never brings an exponent, and its point is exchanged for the separator in
    // force, so that the text handed to formateazaNumar follows the current format settings.
    QString text = QString::number(v, 'f', 12);
    text.replace(QLatin1Char('.'), format.decimalSeparator);
    QString rezultat = utilityFM()->formateazaNumar(text, 2);
    if (!format.thousandSeparator.isNull())
        rezultat.remove(format.thousandSeparator);
    // Zeros are cut only behind a decimal separator: "12,50" becomes "12,5" and "12,00" becomes
    // "12", while a plain "100" must keep its zeros.
    if (rezultat.contains(format.decimalSeparator)) {
        while (rezultat.endsWith(QLatin1Char('0')))
            rezultat.chop(1);
        if (rezultat.endsWith(format.decimalSeparator))
            rezultat.chop(1);
    }
    // A tiny negative value can round to zero and keep its sign; the list should show a plain 0.
    if (rezultat == QLatin1String("-0"))
        rezultat = QStringLiteral("0");
    return rezultat;
}

// ------------------------------------------------------------ line check

bool TfacturaServFM::depasesteTotalulMaxim(double valoareLinie)
{
    // The other lines as they stand (a line loaded back for editing is
    // replaced, so it does not count), each with its VAT and coefficient.
    const QString editata = pozEB->text().trimmed();
    // The amounts come in hundredths, hence the division by 100 below: a net of 10000 with a VAT
    // of 1900 adds 119.00. Result i is taken to belong to list line i, and the loop stops at the
    // shorter of the two.
    const calcultva::Rezultat valori = calculeazaValoriTva();
    double total = valoareLinie;
    for (int i = 0; i < valori.linii.size() && i < numarLinii(); ++i) {
        if (!editata.isEmpty() && textLinie(i, colPoz).trimmed() == editata)
            continue;
        const calcultva::LinieCalculata &l = valori.linii.at(i);
        // Absolute values are summed, so a negative line does not make room for a positive one.
        // The caller must likewise pass valoareLinie as an absolute value with its VAT included.
        total += (std::llabs(l.linie.net + l.linie.tva) + std::llabs(l.coeficient.net + l.coeficient.tva)) / 100.0;
    }
    // 1e13 is the first value with 14 digits before the decimal point.
    return total >= 1e13;
}

// Runs the checks in order and stops at the first one refused, usually with the focus on the field
// to correct. Some checks refuse outright, others let the user go on. Later steps convert text
// that earlier ones have proved numeric, so moving a step up can make a conversion throw. It also
// changes the form: it trims the fields and may tick faraValidareStocCB.
bool TfacturaServFM::verificaLinie()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    // These settings are shared, and calculeazaValoareLinie reads them when the line is written
    // later. Step 16 may replace them with the program's own separators.
    platform::formatSettings().thousandSeparator = QLatin1Char('.');
    platform::formatSettings().decimalSeparator = QLatin1Char(',');
    cantEB->setText(cantEB->text().trimmed());
    const QString idReper = idreperEB->text().trimmed();
    const QString idGestiune = idGestEB->text().trimmed();

    // 1. The invoice series may serve only its warehouses.
    if (p->optiune184 != 0 && idGestiune.toInt() > 0) {
        const int idSerie = seriaDBLCB->keyValue().toInt();
        u->adaugaSerieLaGestiune(idSerie, idGestiune.toInt());
        if (!u->verificaSerieInGestiune(idSerie, idGestiune.toInt(), true)) {
            platform::ui::message(
                QStringLiteral("Gestiunea produsului nu corespunde gestiunii pentru care este seria de factura "
                               "utilizata. \r\nNu este validata corelarea intre serie factura si gestiunea produselor "
                               "de pe factura. Dezactivati optiunea de corelare serie factura - gestiune 184 daca "
                               "doriti adaugarea prodului pe factura. "),
                atentie);
            return false;
        }
    }
    // 2.
    if (!cantEB->text().isEmpty() && !esteNumar(cantEB->text())) {
        platform::ui::message(QStringLiteral("Eroare Cantitate !"), QString());
        return false;
    }
    // 3.
    const QString ron = QStringLiteral("RON");
    // The key of the equivalent currency is preferred, with the shown text as fallback. Invoicing
    // in EUR with USD as equivalent is refused, EUR with RON passes, and a hidden equivalent field
    // is not checked.
    QString echivalent = echivalentMonedaDBLCB->keyValue();
    if (echivalent.isEmpty())
        echivalent = echivalentMonedaDBLCB->currentText();
    if (monedaDBLCB->keyValue().trimmed().compare(ron, Qt::CaseInsensitive) != 0
        && echivalentMonedaDBLCB->isVisibleTo(this) && echivalent.trimmed().compare(ron, Qt::CaseInsensitive) != 0) {
        platform::ui::message(QStringLiteral("Selectati la moneda de facturare sau la cea echivalenta moneda RON !"),
                              QString());
        monedaDBLCB->setFocus();
        return false;
    }
    // 4.
    if (pretEB->text().trimmed().isEmpty()) {
        // optiune45 silences only the message; a missing price is refused either way.
        if (p->optiune45 == 0)
            platform::ui::message(QStringLiteral("Completati pretul! "), QString());
        pretEB->setFocus();
        return false;
    }
    pretEB->setText(pretEB->text().trimmed());
    // 5.
    if (!esteNumar(pretEB->text())) {
        platform::ui::message(QStringLiteral("Eroare Pret !"), QString());
        return false;
    }
    // 6.
    const double cantitate = numarFacturaServAdaugare(cantEB->text());
    const double pret = numarFacturaServAdaugare(pretEB->text());
    // Two negatives would multiply into a positive value, so at most one of them may carry the
    // minus sign.
    if (cantitate < 0 && pret < 0) {
        platform::ui::message(QStringLiteral("Nu se poate sa fie si cantitatea si pretul negative;\nNumai una din "
                                             "valori poate avea valoare negativa, pentru a obtine total cu minus."),
                              atentie);
        return false;
    }
    // A reversal takes back at most what is left of the reversed line: its
    // quantity less the reversals of documents not cancelled and those
    // already on this invoice.
    const int idStorno = idreperavizstornoEB->text().trimmed().toInt();
    if (idStorno > 0 && cantitate < 0) {
        platform::Query q(p->facturareDB);
        // Reversals are stored with negative quantities, so -sum gives the amount already taken
        // back, and COALESCE makes it 0 when there are none. A reversal whose document is not
        // found, or has no state, still counts. For an original of 10 with one reversal of -3 the
        // result is 7.
        q.setSql(QStringLiteral(
            "SELECT ra.cantitate - COALESCE((SELECT -sum(s.cantitate) FROM repereaviz AS s LEFT JOIN doc AS ds ON "
            "ds.iddoc = s.iddoc WHERE s.idreperavizstorno = ra.idreperaviz AND (ds.stare IS NULL OR ds.stare <> "
            "'A')), 0) AS ramas FROM repereaviz AS ra WHERE ra.idreperaviz = :pidreperaviz"));
        q.setParam(QStringLiteral("pidreperaviz"), idStorno);
        q.open();
        // If the reversed line is not found, nothing is left and any negative quantity is refused.
        double ramas = q.isEmpty() ? 0.0 : q.field(QStringLiteral("ramas")).asFloat();
        const QString pozitieEditata = pozEB->text().trimmed();
        // Adds this invoice's own reversals, which are negative too: 7 left with a line of -2
        // gives 5. The line being edited is skipped, because its old quantity is about to be
        // replaced.
        for (int i = 0; i < numarLinii(); ++i)
            if (textLinie(i, colIdReperAvizStorno).trimmed().toInt() == idStorno
                && (pozitieEditata.isEmpty() || textLinie(i, colPoz).trimmed() != pozitieEditata))
                ramas += numarFacturaServAdaugare(textLinie(i, colCantitate));
        // With 5 left, -5 passes and -6 is refused. The margin of 1e-9 keeps rounding noise in the
        // subtraction from refusing an exact full reversal.
        if (-cantitate > ramas + 1e-9) {
            platform::ui::message(QStringLiteral("Cantitatea stornata depaseste cantitatea ramasa de stornat de pe "
                                                 "pozitia facturii initiale (")
                                      + u->formateazaNumarGeneral(std::max(ramas, 0.0)) + QStringLiteral(")."),
                                  atentie);
            cantEB->setFocus();
            return false;
        }
    }
    // What the stored columns cannot hold is refused here, not at the save:
    // quantities keep 8 decimals and 7 digits before them, unit prices 6.
    if (std::fabs(cantitate) >= 1e7) {
        platform::ui::message(QStringLiteral("Cantitatea este prea mare! Cantitatea poate avea cel mult 7 cifre "
                                             "inainte de virgula."),
                              atentie);
        cantEB->setFocus();
        return false;
    }
    // A quantity that would be stored as zero is refused: 0.000000004 times 1e8 is 0.4, which
    // rounds to 0. An exact 0 is let through. The size check before this one keeps the product
    // within what llround can return.
    if (cantitate != 0 && std::llround(cantitate * 1e8) == 0) {
        platform::ui::message(QStringLiteral("Cantitatea este prea mica! Cantitatea se pastreaza cu cel mult 8 "
                                             "zecimale."),
                              atentie);
        cantEB->setFocus();
        return false;
    }
    if (std::fabs(pret) >= 1e6) {
        platform::ui::message(QStringLiteral("Pretul este prea mare! Pretul unitar poate avea cel mult 6 cifre "
                                             "inainte de virgula."),
                              atentie);
        pretEB->setFocus();
        return false;
    }
    // Calendar validity is tested as well as the form, so 30.2.2024 is refused. An empty date is
    // let through here.
    if (!dataEB->text().trimmed().isEmpty()
        && !QDate::fromString(dataEB->text().trimmed(), QStringLiteral("d.M.yyyy")).isValid()) {
        platform::ui::message(QStringLiteral("Data facturii nu este o data valida! Completati data in forma "
                                             "zz.ll.aaaa."),
                              atentie);
        dataEB->setFocus();
        return false;
    }
    // 7.
    if (cantEB->text().isEmpty()) {
        platform::ui::message(QStringLiteral("Completati campul cantitate."), atentie);
        cantEB->setFocus();
        return false;
    }
    // 8.
    if (umLCB->currentText().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Selectati unitatea de masura."), atentie);
        umLCB->setFocus();
        return false;
    }
    // 9. and 10.
    tvaEB->setText(tvaEB->text().trimmed());
    if (!tvaEB->text().isEmpty() && !esteNumar(tvaEB->text())) {
        platform::ui::message(QStringLiteral("TVA-ul trebuie sa fie numeric !"), atentionare);
        tvaEB->setFocus();
        return false;
    }
    // An empty rate is not read as zero; a line without VAT needs 0 written in the field.
    if (tvaEB->text().isEmpty()) {
        platform::ui::message(QStringLiteral("TVA-ul nu are completata valoarea !"), atentionare);
        tvaEB->setFocus();
        return false;
    }
    // The invoice's stored totals keep 13 digits before the decimal point:
    // a line that would take the total, with its VAT, past them is refused
    // here rather than failing at the save.
    if (depasesteTotalulMaxim(std::fabs(cantitate * pret) * (1 + std::fabs(numarFacturaServAdaugare(tvaEB->text())) / 100))) {
        platform::ui::message(QStringLiteral("Valoarea facturii este prea mare! Totalul facturii poate avea cel mult "
                                             "13 cifre inainte de virgula."),
                              atentie);
        cantEB->setFocus();
        return false;
    }
    // 11.
    if (!u->esteCotaTvaValabila(tvaEB->text(), dataEB->text())
        && !intreabaFacturaServAdaugare(QStringLiteral("Cota de TVA completata ne se regaseste in COTELE de TVA predefinite sau nu este "
                                    "valida pentru data documentului !\n\nCota de TVA preluata este CORECTA ? Data "
                                    "este corecta ?"),
                     atentionare)) {
        tvaEB->setFocus();
        return false;
    }
    // 12.
    if (denGestQ->isActive()) {
        // When the lookup has no key, the current record of the warehouse query decides which
        // warehouse is asked about the lot.
        QString gestiuneLista = denGestDBLCB->keyValue();
        if (gestiuneLista.isEmpty() && !denGestQ->isEmpty())
            gestiuneLista = denGestQ->field(QStringLiteral("idgestiune")).asExactText();
        if (StocLaData::principal().verificaLotObligatoriu(idReper, gestiuneLista)
            && lotEB->text().trimmed().isEmpty()) {
            platform::ui::message(
                QStringLiteral("Pentru acest produs la gestiunea selectata trebuie completat lotul produsului."),
                atentionare);
            if (lotEB->isVisibleTo(this))
                lotEB->setFocus();
            return false;
        }
    }
    const bool linieNoua = pozEB->text().trimmed().isEmpty();
    // 13.
    if (linieNoua && !seAdaugaLinieTaxa && p->optiune45 == 0) {
        const QString denumire = descrServEB->text().trimmed();
        for (int i = 0; i < numarLinii(); ++i) {
            const QString idLinie = textLinie(i, colIdReper).trimmed();
            // The same name, ignoring case, or the same product id is enough; two empty ids do not
            // count as equal. The question comes once for each matching line, and the first No
            // ends the add.
            const bool aceeasi = textLinie(i, colDenumire).trimmed().compare(denumire, Qt::CaseInsensitive) == 0
                                 || (!idReper.isEmpty() && !idLinie.isEmpty() && idReper == idLinie);
            if (aceeasi
                && !intreabaFacturaServAdaugare(QStringLiteral("Acest produs este deja in lista.\r\nAdaugati de mai multe ori acelasi "
                                            "produs pe document?"),
                             atentionare, false, platform::ui::Icon::Question))
                return false;
        }
    }
    // 14.
    if (!modNumarTastat && !ofertaCB->isChecked() && (p->optiune2 != 0 || p->optiune106 != 0)
        && stocEB->isVisibleTo(this) && !idReper.isEmpty() && faraValidareStocCB->isVisibleTo(this)
        && !faraValidareStocCB->isChecked()) {
        // A new line is compared together with what the list already takes of the same product: 4
        // entered, with lines of 3 and 5, needs 12, so a stock of 10 raises the question.
        double necesar = cantitate;
        int pozitie = 0;
        if (linieNoua) {
            for (int i = 0; i < numarLinii(); ++i) {
                if (textLinie(i, colIdReper).trimmed() != idReper)
                    continue;
                // With optiune106 off, lines count together only if they also share the
                // colIdReperNir value; with it on, the product id is enough.
                if (p->optiune106 == 0
                    && textLinie(i, colIdReperNir).trimmed() != idrepernirEB->text().trimmed())
                    continue;
                necesar += numarFacturaServAdaugare(textLinie(i, colCantitate));
                // Kept one-based for the message, and overwritten at each match, so the last
                // matching line is the one named.
                pozitie = i + 1;
            }
        }
        if (necesar > numarFacturaServAdaugare(stocEB->text())) {
            QString text = QStringLiteral("Nu exista pe stoc cantitatea dorita. ");
            if (pozitie > 0)
                text += QStringLiteral("\r\nProdusul mai este adaugat in bonul fiscalpe factura la pozitia ")
                        + QString::number(pozitie);
            text += QStringLiteral("\r\nDoriti sa adaugati acest produs in factura chiar daca nu exista pe stoc?");
            if (!intreabaFacturaServAdaugare(text, QStringLiteral("Mesaj atentionare"))) {
                cantEB->setFocus();
                return false;
            }
            // Records the user's consent: the tick is later written to colFaraValidareStoc as "1"
            // for this line.
            faraValidareStocCB->setChecked(true);
        }
    }
    // 15.
    const int modTva = modTaxTVaDBLCB->keyValue().toInt();
    if (modTva != 0 && modTva != 1 && modTva != 5 && numarFacturaServAdaugare(tvaEB->text()) != 0
        && !intreabaFacturaServAdaugare(QStringLiteral("Atentie! Cota de TVA este diferita de 0 (zero). \nPentru optiunea selectata la "
                                    "taxarea TVA, cota de TVA trebuie sa fie 0.\nAdaugati produsul cu cota de TVA "
                                    "diferita de 0(zero)?"),
                     atentionare, true)) {
        tvaEB->setFocus();
        return false;
    }
    // 16.
    const QString lot = lotEB->text().trimmed();
    // The stock of a lot is looked up by lot, product and warehouse together, so the check is
    // skipped when one of them is empty or the lot field is hidden.
    if (lotEB->isVisibleTo(this) && !lot.isEmpty() && !idReper.isEmpty() && !idGestiune.isEmpty()) {
        const double stocLot = StocLaData::principal().calculeazaStocLot(lot, idReper.toInt(), idGestiune.toInt(),
                                                                         idrepernirLotEB->text().trimmed());
        platform::formatSettings().thousandSeparator = p->separatorMii;
        platform::formatSettings().decimalSeparator = p->separatorZecimal;
        const QString textStoc = textNumarFix(stocLot, 2);
        const QString sfat = QStringLiteral(
            "\r\nModificati cantitatea care se factureaza corespunzator stocului existent pentru lotul specificat, "
            "modificati lotul sau selectati produsul corect.");
        // The two conditions exclude each other, so at most one question appears. A lot with stock
        // is questioned only when the quantity exceeds it: 5 in stock passes 5 and asks at 6. An
        // empty or negative lot stock is questioned whatever the quantity.
        if (stocLot > 0 && cantitate > stocLot
            && !intreabaFacturaServAdaugare(QStringLiteral("ATENTIE! Stocul pentru lotul ") + lot + QStringLiteral(" este ") + textStoc
                             + QStringLiteral(" mai mic decat cantitatea care doriti sa o facturati.") + sfat
                             + continuati,
                         atentionare))
            return false;
        if (stocLot <= 0
            && !intreabaFacturaServAdaugare(QStringLiteral("ATENTIE! Stocul pentru lotul ") + lot + QStringLiteral(" este ") + textStoc
                             + sfat + continuati,
                         atentionare))
            return false;
    }
    // 17.
    if (!u->verificaPretPesteAchizitie(idGestiune, idReper, idrepernirEB->text().trimmed(), pretEB->text().trimmed(),
                                       faraTvaRB->isChecked())
        && !intreabaFacturaServAdaugare(QStringLiteral("ATENTIE! Pretul de vanzare este sub ultimul pret de intrare!Pentru a vedea "
                                    "ultimele preturi de intrare dati click dreapta pe casuta de pret vanzare.\r\n")
                         + continuati,
                     atentionare)) {
        pretEB->setFocus();
        return false;
    }
    // 18.
    if (numarLinii() > 49
        && !intreabaFacturaServAdaugare(QStringLiteral("ATENTIE! Sunt deja 50 de pozitii in factura!\r\nDaca doriti sa trimiteti facturile "
                                    "prin site-ul ANAF E-factura este posibil ca acestea sa nu poata fi trimise "
                                    "automat din program.\r\nFisierul XML se va genera, dar va trebui incarcat manual "
                                    "pe site-ul ANAF E-Factura.\r\nEste recomandat sa adagati urmatoarele produse pe "
                                    "o alta factura.")
                         + continuati,
                     atentionare)) {
        pretEB->setFocus();
        return false;
    }
    return true;
}

// ------------------------------------------------------------ adding

namespace {

struct Cumparator
{
    // Stays 0 when no buyer record is available, and is passed on like that to the limit, balance
    // and coefficient lookups.
    int idFirma = 0;
    QString mesaj;
};

Cumparator cumparatorCurent(platform::Query *listaFirme)
{
    Cumparator c;
    if (!listaFirme->isActive() || listaFirme->isEmpty())
        return c;
    c.idFirma = listaFirme->field(QStringLiteral("idfirma")).asInteger();
    // The message column is optional in the buyer query; without it the text stays empty.
    if (listaFirme->hasField(QStringLiteral("mesajfirma")))
        c.mesaj = listaFirme->field(QStringLiteral("mesajfirma")).asString();
    return c;
}

} // namespace

// The order matters. Checks and questions come first, then the price conversion, because the
// columns are filled from the entry fields it changes; the entry is cleared only after the line is
// written. The list count is taken before the line is added, so n is also the index of the new
// line.
void TfacturaServFM::adaugaBBClick()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    if (!verificaListareAnterioara())
        return;
    if (descrServEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat denumirea produsului/serviciului!"), atentionare,
                              platform::ui::Icon::Warning);
        descrServEB->setFocus();
        return;
    }
    if (!verificaLinie())
        return;

    const Cumparator cumparator = cumparatorCurent(listaFirmeQ);
    if (numarLinii() == 0) {
        // The buyer's credit limit, before the first line.
        QString moneda;
        if (monedaQ->isActive() && !monedaQ->isEmpty() && monedaQ->hasField(QStringLiteral("codvaluta")))
            moneda = monedaQ->field(QStringLiteral("codvaluta")).asString();
        // The currency picked in the lookup wins over the current record of the currency query.
        if (!monedaDBLCB->keyValue().isEmpty())
            moneda = monedaDBLCB->keyValue();
        const int limita = u->citesteLimitaCreditare(cumparator.idFirma, moneda);
        // The balance loses its decimals before the comparison: 1000.99 counts as 1000, which
        // reaches a limit of 1000 but not one of 1001. A limit of 0 or less raises no question.
        const qlonglong sold = static_cast<qlonglong>(std::trunc(u->calculeazaSoldFirma(cumparator.idFirma, moneda)));
        if (limita > 0 && sold >= limita
            && !intreabaFacturaServAdaugare(QStringLiteral("ATENTIE! Pentru firma selectata s-a depasit limita de creditare!\r\nLimita de "
                                        "creditare este ")
                             + QString::number(limita) + moneda + QStringLiteral("\r\nCredit existent ")
                             + QString::number(sold) + QStringLiteral("\r\n\r\nContinuati emiterea facturii?"),
                         QString()))
            return;
        // Remarks are loaded only after the credit question is passed, and not when either of
        // these two modes is set.
        if (!modDocumentPreluat && !modComandaService) {
            u->incarcaMesajFirmaInMemo(Memo1, cumparator.mesaj, cumparator.idFirma);
            const QString tip = proformaCB->isChecked() ? QStringLiteral("FP")
                                : ofertaCB->isChecked() ? QStringLiteral("OF")
                                                        : QStringLiteral("F");
            u->incarcaMesajEmitentInMemo(Memo1, tip);
            adaugaCursFacturareInObservatii();
        }
    }

    const bool linieNoua = pozEB->text().trimmed().isEmpty();
    int linie = -1;
    const int n = numarLinii();
    if (linieNoua) {
        // The label counts from one while colPoz counts from zero: for the third line n is 2, the
        // label shows 3 and the column receives 2.
        pozLL->setText(QString::number(n + 1));
        if (citesteSetareCamp(30, QStringLiteral("valoarecurenta")) < n
            && !intreabaFacturaServAdaugare(QStringLiteral("ATENTIE! Ati depasit numarul de pozitii permise in factura.\r\nContinuati sa "
                                        "adaugati si aceasta pozitie?"),
                         QStringLiteral("ATENTIONARE"), true))
            return;
    } else {
        // The line whose index is the position loaded into the entry; none
        // when the position is not one of the list.
        const double pozitie = esteNumar(pozEB->text()) ? numarFacturaServAdaugare(pozEB->text()) : -1;
        if (pozitie >= 0 && pozitie < n && pozitie == std::floor(pozitie))
            linie = static_cast<int>(pozitie);
    }

    const int zecimale = linieNoua ? p->optiune133 : nrZecimalePret;
    // An invoice paid through a fiscal receipt holds prices with VAT.
    if (modplataQ->isActive() && !modplataQ->isEmpty() && modplataQ->hasField(QStringLiteral("codmodplata"))
        && modplataQ->field(QStringLiteral("codmodplata")).asInteger() == 99
        && !DBLookupComboBox1->currentText().trimmed().isEmpty() && !cuTvaRB->isChecked()) {
        // The text is taken before the switch, because setChecked signals at once and a connected
        // slot could alter the field. The converted price then goes back into pretEB, from which
        // the code below reads it.
        const QString pretFaraTva = pretEB->text();
        cuTvaRB->setChecked(true);
        pretEB->setText(u->calculeazaPretCuTvaZecimale(pretFaraTva, tvaEB->text(), zecimale));
    }

    const QString cotaTva = tvaEB->text();
    const QString pretText = pretEB->text();
    QString pretFaraTva;
    QString pretCuTva;
    // The price of the selected kind comes from the entry and the other is derived from it with
    // the VAT rate. A new line has both formatted; the typed price uses optiune133 decimals, while
    // the derived price with VAT uses nrZecimalePret when the entry is without VAT. A rewritten
    // line keeps the typed text as it is.
    if (linieNoua) {
        if (cuTvaRB->isChecked()) {
            pretFaraTva = u->formateazaNumar(u->calculeazaPretFaraTvaZecimale(pretText, cotaTva, p->optiune133),
                                             p->optiune133);
            pretCuTva = u->formateazaNumar(pretText, p->optiune133);
        } else {
            pretFaraTva = u->formateazaNumar(pretText, p->optiune133);
            pretCuTva = u->formateazaNumar(u->calculeazaPretCuTvaZecimale(pretText, cotaTva, nrZecimalePret),
                                           nrZecimalePret);
        }
    } else if (cuTvaRB->isChecked()) {
        pretFaraTva = u->calculeazaPretFaraTvaZecimale(pretText, cotaTva, nrZecimalePret);
        pretCuTva = pretText;
    } else {
        pretFaraTva = pretText;
        pretCuTva = u->calculeazaPretCuTvaZecimale(pretText, cotaTva, nrZecimalePret);
    }


    // The reversal text is appended to the name only when the line is created; a rewrite stores
    // the name just as the entry shows it. The list's own columns lie one to the right of the col
    // constants, hence the + 1.
    if (linieNoua)
        linie = adaugaLinieGoala(descrServEB->text() + textStornoLinie());
    else if (linie >= 0)
        ListView2->setText(linie, colDenumire + 1, descrServEB->text());

    // With no matching line nothing is written, but the steps after this block still run and reset
    // the entry.
    if (linie >= 0) {
        auto scrie = [&](int coloana, const QString &text) { seteazaTextLinie(linie, coloana, text); };
        const auto vizibil = [this](QWidget *w) { return w->isVisibleTo(this); };
        scrie(colCantitate, linieNoua ? cantEB->text().trimmed() : cantEB->text());
        scrie(colUm, linieNoua ? umLCB->currentText() : umLCB->keyValue());
        scrie(colPretNomenclator, linieNoua ? pretEB->text().trimmed() : pretEB->text());
        // Built on the price as it stands in the entry, so the value includes VAT when cuTvaRB is
        // on. colFaraTva records which kind it is: "0" with VAT, "1" without.
        scrie(colValoareFaraTva, calculeazaValoareLinie(cantEB->text().trimmed(), pretEB->text().trimmed()));
        scrie(colPoz, linieNoua ? QString::number(n) : pozEB->text());
        scrie(colProcentCoef, linieNoua ? QString() : coefEB->text());
        scrie(colDescriereCoef, linieNoua ? QString() : descrCoefEB->text());
        scrie(colCotaTva, cotaTva);
        scrie(colIdReper, idreperEB->text());
        scrie(colCodReper, codReperEB->text());
        scrie(colIdGestiune, idGestEB->text());
        scrie(colGestiune, denGestDBLCB->currentText());
        scrie(colPretFaraTva, pretFaraTva);
        scrie(colPretCuTva, pretCuTva);
        scrie(colFaraTva, cuTvaRB->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
        scrie(colIdAcciza, idaccizaEB->text());
        scrie(colAcciza, valaccizaEB->text());
        // A rewritten line keeps its former value in this column, as it does in
        // colIdLucrareService.
        if (linieNoua)
            scrie(colCoefInPret, QString());
        scrie(colStocDisp, stocEB->text());
        scrie(colIdReperNir, idrepernirEB->text());
        // When the checkbox is hidden the line is marked "1", the same as when it is ticked.
        scrie(colFaraValidareStoc, faraValidareStocCB->isChecked() || !vizibil(faraValidareStocCB)
                                       ? QStringLiteral("1")
                                       : QStringLiteral("0"));
        scrie(colIdReperAvizStorno, idreperavizstornoEB->text());
        scrie(colTaxareInversa, repereTaxareInversaCB->isChecked() ? QStringLiteral("1") : QString());
        // A hidden department field writes "1" and two blanks, so nothing left over in the control
        // gets into the line. The group below follows the same pattern.
        const bool departament = vizibil(departamentDBLCB);
        scrie(colDep, departament ? departamentLL->text() : QStringLiteral("1"));
        scrie(colDep2, departament ? departamentDBLCB->currentText() : QString());
        scrie(colIdDepartament, departament ? departamentDBLCB->keyValue() : QString());
        const bool grupa = vizibil(grupaDBLCB);
        scrie(colGrupa, grupa ? grupaLL->text() : QStringLiteral("1"));
        scrie(colGrupa2, grupa ? grupaDBLCB->currentText() : QString());
        scrie(colIdGrupa, grupa ? grupaDBLCB->keyValue() : QString());
        const QString lot = lotEB->text().trimmed();
        // The lot and its colIdReperNirLot value are stored together or not at all; a lot field
        // that is hidden counts as empty.
        const bool cuLot = vizibil(lotEB) && !lot.isEmpty();
        scrie(colLot, cuLot ? lot : QString());
        const QString expirare = dataExpirareEB->text().trimmed();
        scrie(colDataExpirare, vizibil(dataExpirareEB) && !expirare.isEmpty() ? expirare : QString());
        scrie(colIdReperNirLot, cuLot ? idrepernirLotEB->text().trimmed() : QString());
        scrie(colBonus, bonusCB->isChecked() && vizibil(bonusCB) ? QStringLiteral("X") : QString());
        scrie(colFractie, QStringLiteral("1"));
        scrie(colTvaCoeficient, linieNoua ? QString() : tvadiscountEB->text());
        if (linieNoua)
            scrie(colIdLucrareService, QString());
        scrie(colCodAlternativ, codAlternativReperEB->text());

        // The buyer's discount coefficient for the product and warehouse.
        const QString idReper = idreperEB->text().trimmed();
        const QString idGestiune = idGestEB->text().trimmed();
        if (!idReper.isEmpty() && !idGestiune.isEmpty()) {
            // The exclusion is asked about only for new lines; a rewritten line has its
            // coefficient looked up again without it.
            const bool blocat = linieNoua && u->esteProdusFaraDiscount(idReper, n + 1, true);
            if (!blocat) {
                const QString idCoef = u->citesteCoeficientAplicabil(idReper.toInt(), cumparator.idFirma,
                                                                     idGestiune.toInt());
                // The coefficient id comes as text; an empty or non-numeric one converts to 0 and
                // means that no coefficient applies.
                if (idCoef.trimmed().toDouble() > 0) {
                    const std::pair<int, int> latimi[] = {{colProcentCoef, 50}, {colDescriereCoef, 66}};
                    for (const auto &[coloana, latime] : latimi) {
                        // Shows the two coefficient columns and gives them a width as soon as a
                        // line needs them.
                        ListView2->setColumnHidden(coloana + 1, false);
                        ListView2->setColumnWidth(coloana + 1, latime);
                    }
                    // Replaces the blank, or the entry's own percentage, written to these columns
                    // earlier.
                    scrie(colProcentCoef, u->citesteProcentCoeficient(idCoef));
                    scrie(colDescriereCoef, u->citesteDescriereCoeficient(idCoef));
                }
            }
            // The percentage was blanked for a new line, so text here means a coefficient has just
            // been found. Its VAT rate is then the rate of the line itself.
            if (linieNoua && !textLinie(linie, colProcentCoef).isEmpty()
                && !u->esteProdusFaraDiscount(idReper, n + 2, false))
                scrie(colTvaCoeficient, textLinie(linie, colCotaTva));
        }
        if (linieNoua) {
            ListView2->setCurrentItem(ListView2->item(linie));
            ListView2->scrollToItem(ListView2->item(linie));
        }
    }

    const int salvareTemporara = citesteSetareCamp(28, QStringLiteral("valoarecurenta"));
    // Saves only when the list holds exactly the set number of lines: with 5, the add that brings
    // the fifth line saves and the sixth does not. Rewriting a line while there are five saves
    // again, and 0 turns this off.
    if (salvareTemporara > 0 && salvareTemporara == numarLinii())
        u->salveazaListaInTemporara(QStringLiteral("fs"), ListView2);
    if (numarLinii() == 1)
        pornesteNotaSold();
    // The tax line a product brings along: a failure there leaves the product line.
    if (linieNoua && !seAdaugaLinieTaxa) {
        try {
            adaugaTaxaProdus();
        } catch (const std::exception &) {
        }
    }

    // Lowered once the add is complete, so that the next product goes through the duplicate check
    // and may bring its tax line.
    seAdaugaLinieTaxa = false;
    initializeazaCampuriLinie();
    adaugaBB->setText(QStringLiteral("Adauga"));
    if (p->optiune45 != 0)
        codReperEB->setFocus();
    else
        descrServEB->setFocus();
    completeazaListaPozitii();
    // Ends the editing state: with the position empty, the next press adds a new line instead of
    // rewriting the same one.
    pozEB->clear();
    afiseazaTotaluri();
}
