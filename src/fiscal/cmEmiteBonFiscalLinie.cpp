// The line editor of the till: checks and adds a receipt line, finds products
// by code, barcode, alternative code or weighed-article label, fills the
// editor, selects the register department and group, and adds the taxes sold
// with a product.

#include "fiscal/cmEmiteBonFiscal.h"
#include "fiscal/cmEmiteBonFiscalInterne.h"

#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "fiscal/liniiBonFiscal.h"
#include "fiscal/verificariBonFiscal.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/stocLaData.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

using platform::ui::DialogRequest;
using platform::ui::Icon;

namespace {

// Shows a yes/no question and returns the button chosen. implicitDa picks the default button, so
// Enter accepts the line or refuses it. Callers use two tests: `!= Yes` drops the line on anything
// but an explicit Yes, while `== No` goes on unless No is chosen.
int intreabaCmEmiteBonFiscalLinie(const QString &caption, const QString &text, Icon icon, bool implicitDa)
{
    DialogRequest r;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = implicitDa ? platform::ui::Yes : platform::ui::No;
    return platform::ui::ask(r);
}

// A plain number text with the program's decimal separator and no thousands.
QString simpluCmEmiteBonFiscalLinie(double v)
{
    // Six decimals are written first and the zeros then cut: 19 becomes "19.000000" and then "19",
    // and 0.5 becomes "0.5". The loop tests for the point on each pass, so it ends once the point
    // itself is cut and 10 keeps its zero.
    QString t = QString::number(v, 'f', 6);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t.replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator);
}

// Reads the receipt date from its field. Text that is not in dd.MM.yyyy form gives an invalid
// QDate, not an exception.
QDate dataBon(const QLineEdit *dataEB) { return QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy")); }

} // namespace

// Multiplies quantity by price for the value column. An empty quantity counts as 1, so the result
// is then the price itself. With quantity "2" and price "1,25" the product 2.5 is written as
// "2.50", cut to "2.5" and returned as "2,5".
QString TcmEmiteBonFiscalFM::calculeazaValoareLinie(const QString &cantitate, const QString &pret)
{
    const double p = fereastraBon::numar(pret);
    const double v = cantitate.trimmed().isEmpty() ? p : p * fereastraBon::numar(cantitate);
    // "#0.##": at most two decimals, trailing zeros dropped, no thousands.
    QString t = QString::number(std::round(v * 100.0) / 100.0, 'f', 2);
    // No test for the point is needed here: the text has exactly two decimals, so the loop stops
    // at the point at the latest. "10.00" becomes "10." and the next step drops the point.
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A tiny negative product rounds to negative zero: -0.004 is printed as "-0.00", is cut to
    // "-0" by the steps above, and is turned into a plain zero here.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Runs the checks in order and stops at the first that fails or that the operator declines, mostly
// after moving the focus to the field to correct. It trims the quantity, price and VAT fields in
// place, and adaugaBBClick later reads those same fields. Nothing is written to the receipt list
// here, so a refusal leaves the list as it was.
bool TcmEmiteBonFiscalFM::verificaLinie()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();

    // Quantity.
    cantEB->setText(cantEB->text().trimmed());
    double cantitate = 0;
    // An empty quantity is not refused yet. It stays 0 through the price and sign checks, where a
    // zero product counts as not negative, and is reported further down.
    if (!cantEB->text().isEmpty()) {
        try {
            cantitate = fereastraBon::numar(cantEB->text());
        } catch (const std::invalid_argument &) {
            fereastraBon::mesaj(QString(), QStringLiteral("Eroare Cantitate !"));
            return false;
        }
    }
    // Price.
    if (pretEB->text().trimmed().isEmpty()) {
        // Some warehouses are flagged so that the price is not filled in. For them an empty price
        // is the normal state after a look-up, so no message is shown and the cursor simply goes
        // to the price field. Note that locate moves the current row of denGestQ.
        const bool nuCompleta = denGestQ->isActive() && !denGestQ->isEmpty() &&
                                denGestQ->locate(QStringLiteral("idgestiune"), idGestEB->text().trimmed()) &&
                                denGestQ->field(QStringLiteral("nucompletapret")).asInteger() == 1;
        if (!nuCompleta)
            fereastraBon::mesaj(QString(), QStringLiteral("Completati pretul! "));
        pretEB->setFocus();
        return false;
    }
    pretEB->setText(pretEB->text().trimmed());
    double pret = 0;
    try {
        pret = fereastraBon::numar(pretEB->text());
    } catch (const std::invalid_argument &) {
        fereastraBon::mesaj(QString(), QStringLiteral("Eroare Pret ! Verificati daca pretul este scris corect."));
        pretEB->setFocus();
        return false;
    }
    // A zero price is allowed, but only after an explicit Yes; the default button is No.
    if (pret == 0 &&
        intreabaCmEmiteBonFiscalLinie(QStringLiteral("Atentionare"),
                 QStringLiteral("Pretul preluat este 0,00 (zero).\r\nAdaugati produsul la vanzare cu pret 0,00 ?"),
                 Icon::Question, false) != platform::ui::Yes)
        return false;
    // Two negatives would multiply to a positive value, so the line would not reduce the total as
    // a discount or return has to. One negative factor is enough.
    if (cantitate < 0 && pret < 0) {
        fereastraBon::mesaj(
            QStringLiteral("Atentie"),
            QStringLiteral("Nu se poate sa fie si cantitatea si pretul negative;\nNumai una din valori poate avea "
                           "valoare negativa, pentru a obtine total cu minus."));
        return false;
    }
    // A negative product marks a discount or a returned item. It has to follow another line, so it
    // cannot open the receipt.
    if (cantitate * pret < 0) {
        const int n = ListView2->itemCount();
        if (n == 0) {
            fereastraBon::mesaj(
                QStringLiteral("Atentionare"),
                QStringLiteral("Nu puteti avea prima pozitie din bonul fiscal discount sau storno (cantitate sau pret "
                               "cu minus)."),
                Icon::Warning);
            return false;
        }
        // The reduction is compared with the value of the last line in the list, not with the
        // receipt total. If that line is worth 10,00, a new line of 1 x -12 gives 10 < 12 and asks
        // the operator, while 1 x -8 passes without a question.
        if (fereastraBon::numar(celulaBon(ListView2, n - 1, colValoare)) < -(cantitate * pret)
            && intreabaCmEmiteBonFiscalLinie(
                   QStringLiteral("Atentionare"),
                   QStringLiteral("Nu puteti avea discount valoric/storno mai mare decat valoarea pozitiei "
                                  "anterioare.\r\nContinuate sa adaugati pozitia in bonul fiscal ? Aceasta poate "
                                  "avea ca efect emiterea unui bon fiscal eronat.\r\n\r\nYES - Adaug pozita in bonul "
                                  "fiscal\r\nNO - nu adaug pozitia in bonul fiscal"),
                   Icon::Warning, false)
                   != platform::ui::Yes)
            return false;
    }
    if (cantEB->text().isEmpty()) {
        fereastraBon::mesaj(QStringLiteral("Atentie"), QStringLiteral("Completati campul cantitate."));
        cantEB->setFocus();
        return false;
    }
    // Typed text such as "0" ends here, as the empty field was caught just above. When the scale
    // button is on screen it gets the focus, so the weight can be taken right away.
    if (cantitate == 0) {
        fereastraBon::mesaj(QStringLiteral("Atentie"), QStringLiteral("Cantitatea este zero. Preluati cantitatea"));
        if (cantarBB->isVisible())
            cantarBB->setFocus();
        else
            cantEB->setFocus();
        return false;
    }
    if (umLCB->currentText().trimmed().isEmpty()) {
        fereastraBon::mesaj(QStringLiteral("Atentie"), QStringLiteral("Selectati unitatea de masura."));
        umLCB->setFocus();
        return false;
    }
    // VAT rate.
    tvaEB->setText(tvaEB->text().trimmed());
    if (!tvaEB->text().isEmpty()) {
        // The number itself is not kept; the conversion is done only to catch text that is not
        // numeric before the rate is used in calculations.
        try {
            fereastraBon::numar(tvaEB->text());
        } catch (const std::invalid_argument &) {
            fereastraBon::mesaj(QStringLiteral("Atentionare"), QStringLiteral("TVA-ul trebuie sa fie numeric !"));
            tvaEB->setFocus();
            return false;
        }
    } else {
        fereastraBon::mesaj(QStringLiteral("Atentionare"), QStringLiteral("TVA-ul nu are completata valoarea !"));
        tvaEB->setFocus();
        return false;
    }
    // A rate that is not valid for the receipt date can still be used. Unlike most questions in
    // this method the default button is Yes, and just an explicit No sends the operator back to
    // the rate.
    if (!u->esteCotaTvaValabila(tvaEB->text(), dataEB->text()) &&
        intreabaCmEmiteBonFiscalLinie(QStringLiteral("Atentionare"),
                 QStringLiteral("Cota de TVA completata ne se regaseste in COTELE de TVA predefinite !\n\nCota de TVA "
                                "preluata este CORECTA ?"),
                 Icon::Warning, true) == platform::ui::No) {
        tvaEB->setFocus();
        return false;
    }
    // Same product twice.
    if (!adaugareTaxaInCurs) {
        // The duplicate check is skipped for a tax line, because that line is added by the program
        // and the same tax may already stand on the receipt for another product.
        const QString nume = descrServEB->text().trimmed().toUpper();
        const QString idReper = idreperEB->text().trimmed();
        // With option 45 on and option 167 off the loop below does not run, so the same product
        // can be entered repeatedly without a question. In the other combinations the operator is
        // asked once for each matching row.
        const bool intreabaDublura = p->optiune167 || !p->optiune45;
        for (int r = 0; r < ListView2->itemCount() && intreabaDublura; ++r) {
            const QString idRand = celulaBon(ListView2, r, colIdReper).trimmed();
            // Two rows count as the same product when the names match regardless of case, or when
            // both have a product id and the ids are equal. Lines without an id are thus compared
            // by name alone.
            const bool acelasi = celulaBon(ListView2, r, colProdus).trimmed().toUpper() == nume ||
                                 (!idReper.isEmpty() && !idRand.isEmpty() && idReper == idRand);
            if (acelasi && intreabaCmEmiteBonFiscalLinie(QStringLiteral("Atentionare"),
                                    QStringLiteral("Acest produs este deja in lista.\r\nAdaugati de mai multe ori acelasi "
                                                   "produs pe document?"),
                                    Icon::Question, false) != platform::ui::Yes)
                return false;
        }
    }
    // Mandatory lot.
    StocLaData stocuri(p->facturareDB, p->optiune3);
    // A missing lot cannot be overridden by a question: the line is refused. The focus moves to
    // the lot field only when that field is on screen.
    if (denGestQ->isActive() && stocuri.verificaLotObligatoriu(idreperEB->text().trimmed(), idGestEB->text().trimmed()) &&
        lotEB->text().trimmed().isEmpty()) {
        fereastraBon::mesaj(
            QStringLiteral("Atentionare"),
            QStringLiteral("Pentru acest produs la gestiunea selectata trebuie completat lotul produsului."));
        if (lotEB->isVisible())
            lotEB->setFocus();
        return false;
    }
    // Stock.
    const QString idReper = idreperEB->text().trimmed();
    // The stock check needs a product id and a visible stock field, and the operator can switch it
    // off for the line with the checkbox. A line typed by hand without a product has no stock to
    // compare with.
    if ((p->optiune2 || p->optiune105) && stocEB->isVisible() && !idReper.isEmpty() &&
        !faraValidareStocCB->isChecked()) {
        // With option 91 the stock is multiplied by the product's fraction, so that it is counted
        // in the same small units as the quantity sold. Without the option the factor is 1.
        const bool cuFractie = p->optiune91 && !fractieLL->text().trimmed().isEmpty();
        const double disponibil = std::round(fereastraBon::numar(stocEB->text())
                                             * (cuFractie ? fereastraBon::numar(fractieLL->text()) : 1) * 100);
        // Both sides are compared in whole hundredths, which keeps binary rounding noise from
        // refusing an exact match. For example, stock 5 with fraction 10 gives 5000; a quantity of
        // 3 gives 300, and 48 already on the receipt adds 4800, so 5100 > 5000 refuses the line.
        double necesar = std::round(cantitate * 100);
        int pozitie = 0;
        for (int r = 0; r < ListView2->itemCount(); ++r)
            if (celulaBon(ListView2, r, colIdReper).trimmed() == idReper) {
                // Rows of the same product already on the receipt use up the same stock, so their
                // quantities are added. pozitie ends as the number, counted from 1, of the last
                // such row and is named in the message.
                necesar += std::round(fereastraBon::numar(celulaBon(ListView2, r, colCantitate)) * 100);
                pozitie = r + 1;
            }
        if (necesar > disponibil) {
            QString text = QStringLiteral("Nu exista pe stoc cantitatea dorita.\rDaca dorit sa aduagati produsul "
                                          "bifati 'Fara validare stoc' .");
            if (pozitie > 0)
                text += QStringLiteral("\r\nProdusul mai este adaugat in bonul fiscal la pozitia ") +
                        QString::number(pozitie);
            fereastraBon::mesaj(QStringLiteral("Mesaj atentionare"), text, Icon::Warning);
            cantEB->setFocus();
            return false;
        }
    }
    // Lot stock.
    const QString lot = lotEB->text().trimmed();
    // Lot stock is looked up only when lot, product and warehouse are all known. Unlike the
    // product stock above, a shortage here leads to a question and the operator may go on.
    if (lotEB->isVisible() && !lot.isEmpty() && !idReper.isEmpty() && !idGestEB->text().trimmed().isEmpty()) {
        const double s = stocuri.calculeazaStocLot(lot, idReper.toInt(), idGestEB->text().trimmed().toInt(),
                                                   idrepernirLotEB->text().trimmed());
        const QString textStoc = fereastraBon::cuZecimale(s, 2);
        const QString sfat =
            QStringLiteral("\r\nModificati cantitatea care se livreaza corespunzator stocului existent pentru lotul "
                           "specificat, modificati lotul sau selectati produsul corect.") +
            QStringLiteral("\r\n\r\nContinuati sa adaugati produsul in lista ?");
        QString intrebare;
        // Two cases build a question: a positive stock smaller than the quantity, and a stock of
        // zero or less. With 4 in stock, selling 5 asks; selling 4 leaves intrebare empty and
        // passes in silence. Values are scaled to hundredths before the comparison.
        if (s > 0 && corecteazaRotunjire(cantitate * 100) > corecteazaRotunjire(s * 100))
            intrebare = QStringLiteral("ATENTIE! Stocul pentru lotul ") + lot + QStringLiteral(" este ") + textStoc +
                        QStringLiteral(" mai mic decat cantitatea care doriti sa o livrati.") + sfat;
        else if (s <= 0)
            intrebare = QStringLiteral("ATENTIE! Stocul pentru lotul ") + lot + QStringLiteral(" este ") + textStoc + sfat;
        if (!intrebare.isEmpty() &&
            intreabaCmEmiteBonFiscalLinie(QStringLiteral("Atentionare"), intrebare, Icon::Warning, false) != platform::ui::Yes)
            return false;
    }
    // Registers that refuse negative lines.
    if (idModelCasa() == 7 && citesteSetareText(QStringLiteral("tipdriver")).trimmed() == QLatin1String("2013") &&
        (cantitate < 0 || pret < 0) &&
        intreabaCmEmiteBonFiscalLinie(QStringLiteral("Atentie"),
                 QStringLiteral("Acest driver nu suporta emiterea de bonuri fiscale cu valoare sau cantitate "
                                "negativa.\r\nEste posibil ca produsul sa nu fie inregistrat in casa de marcat sau pot sa "
                                "apara erori la emiterea bonului fiscal.\r\nContinuati sa adaugati produsul in lista cu "
                                "minus ?\r\n\r\nYES - adaugati produsul in lista pentru emiterea bonului\r\nNO - nu "
                                "adaugati produsul in lista"),
                 Icon::Warning, false) != platform::ui::Yes) {
        // Quantity and price cannot both be negative at this point, since that pair was refused
        // earlier, so the focus goes to the one that caused the question.
        if (cantitate < 0)
            cantEB->setFocus();
        else if (pret < 0)
            pretEB->setFocus();
        return false;
    }
    // Price under the last purchase price.
    if (!u->verificaPretPesteAchizitie(idGestEB->text().trimmed(), idReper, idrepernirEB->text().trimmed(),
                                       pretEB->text().trimmed(), faraTvaRB->isChecked()) &&
        intreabaCmEmiteBonFiscalLinie(QStringLiteral("Atentionare"),
                 QStringLiteral("ATENTIE! Pretul de vanzare este sub ultimul pret de intrare!\r\n") +
                     QStringLiteral("Pentru a vedea ultimele preturi de intrare dati click dreapta pe casuta de pret "
                                    "vanzare.\r\n") +
                     QStringLiteral("\r\n\r\nContinuati sa adaugati produsul in lista ?"),
                 Icon::Warning, false) != platform::ui::Yes) {
        // The check was given the price together with the VAT mode, so it must run before
        // adaugaBBClick rewrites a price without VAT into one with VAT.
        pretEB->setFocus();
        return false;
    }
    return true;
}

// Turns the editor fields into a receipt row: check, build the cells, add the row, add the tax
// sold with the product, then clear the editor and refresh totals. It can run nested:
// adaugaTaxeProdus loads the tax into the same fields and calls this method again, with
// adaugareTaxaInCurs stopping a second level.
void TcmEmiteBonFiscalFM::adaugaBBClick()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    if (descrServEB->text().trimmed().isEmpty()) {
        // With option 45 the operator works by code, so an empty description is no error: the
        // focus goes to the code field, or to the description when a code is already there.
        if (p->optiune45) {
            if (codReperEB->text().trimmed().isEmpty())
                codReperEB->setFocus();
            else
                descrServEB->setFocus();
        } else {
            fereastraBon::mesaj(QStringLiteral("Atentionare"),
                                QStringLiteral("Nu ati completat denumirea produsului/serviciului!"));
            descrServEB->setFocus();
        }
        return;
    }
    // The conversions of price and VAT rate below have no error handling of their own. They rely
    // on this call having refused empty or non-numeric text in both fields.
    if (!verificaLinie())
        return;
    // The count is taken before the row is added, so it also serves as the new row's zero-based
    // position.
    const int n = ListView2->itemCount();
    if (citesteSetareCamp(30, QStringLiteral("valoarecurenta")) < n &&
        intreabaCmEmiteBonFiscalLinie(QStringLiteral("ATENTIONARE"),
                 QStringLiteral("ATENTIE! Ati depasit numarul de pozitii permise in factura.\r\nContinuati sa adaugati "
                                "si aceasta pozitie?"),
                 Icon::Warning, true) == platform::ui::No)
        return;

    // A promotion text becomes part of the printed name, joined by a hyphen. The description field
    // is left unchanged.
    QString nume = descrServEB->text();
    if (!promoLL->text().trimmed().isEmpty())
        nume += QLatin1Char('-') + promoLL->text().trimmed();
    // The receipt works with prices that include VAT, so a price without it is converted first:
    // 100 at a rate of 19 becomes 100 x 1.19 = 119. The radio button is switched as well, so that
    // field and mode still agree for whatever reads them next.
    if (faraTvaRB->isChecked()) {
        cuTvaRB->setChecked(true);
        const double cuTva = fereastraBon::numar(pretEB->text()) * (fereastraBon::numar(tvaEB->text()) * 0.01 + 1);
        pretEB->setText(u->formateazaNumar(fereastraBon::cuZecimale(cuTva, 2), 2));
    }
    // Read after the conversion above, so this is the price with VAT in both modes; the value
    // column and both price columns are built from it.
    const QString pret = pretEB->text().trimmed();
    const QString cod = codReperEB->text().trimmed();
    const double cota = fereastraBon::numar(tvaEB->text());

    // The list starts with one empty text per column, so a column that is not assigned below, such
    // as the coefficient, is an empty cell and not a missing one.
    QStringList c(coloanaBon::Numar);
    c[colCantitate] = cantEB->text().trimmed();
    c[colUm] = umLCB->currentText();
    c[colPretNomenclator] = pret;
    c[colValoare] = calculeazaValoareLinie(cantEB->text(), pret);
    c[colPozitie] = QString::number(n);
    c[colCotaTva] = tvaEB->text();
    c[colIdReper] = idreperEB->text();
    // For register model 5 a product without a code is sent under its product id, so the code cell
    // is not left empty when an id exists.
    c[colCodReper] = idModelCasa() == 5 && cod.isEmpty() ? idreperEB->text() : codReperEB->text();
    c[colIdGestiune] = idGestEB->text();
    c[colGestiune] = denGestDBLCB->currentText();
    // The price without VAT is worked back from the one with VAT: 119 / (1 + 19 x 0.01) = 100,
    // rounded to the number of decimals in optiune3.
    c[colPretFaraTva] = u->formateazaNumar(
        fereastraBon::cuZecimale(fereastraBon::numar(pret) / (1 + cota * 0.01), p->optiune3), p->optiune3);
    c[colPretCuTva] = u->formateazaNumar(pret, 2);
    c[colFaraTva] = QStringLiteral("0");
    c[colIdAcciza] = idaccizaEB->text();
    c[colAcciza] = valaccizaEB->text();
    c[colStocDisponibil] = stocEB->text();
    c[colIdReperNir] = idrepernirEB->text();
    // A hidden checkbox is stored as "1", the same as a ticked one: where the operator is not
    // offered the stock check, the row is marked as not validated.
    c[colFaraValidareStoc] =
        faraValidareStocCB->isChecked() || !faraValidareStocCB->isVisible() ? QStringLiteral("1") : QStringLiteral("0");
    c[colIdReperAvizStorno] = idreperavizstornoEB->text();
    c[colTaxareInversa] = repereTaxareInversaCB->isChecked() ? QStringLiteral("1") : QString();
    c[colDepartament] = departamentLL->text();
    c[colNrDepartament] = departamentDBLCB->currentText();
    c[colGrupa] = grupaLL->text();
    c[colNrGrupa] = grupaDBLCB->currentText();
    // The register ids are kept only while their selectors are on screen. A selector that is
    // hidden may still hold an old key, which must not reach the row.
    c[colIdDepartament] = departamentDBLCB->isVisible() ? departamentDBLCB->keyValue() : QString();
    c[colIdGrupa] = grupaDBLCB->isVisible() ? grupaDBLCB->keyValue() : QString();
    // isHidden reflects whether the field itself was hidden, while isVisible would also be false
    // when a parent or the window is not shown. The lot is therefore kept even if the row is added
    // while the window is off screen.
    const bool lotVizibil = !lotEB->isHidden();
    c[colLot] = lotVizibil ? lotEB->text().trimmed() : QString();
    c[colDataExpirare] = !dataExpirareEB->isHidden() ? dataExpirareEB->text().trimmed() : QString();
    // This id belongs to the lot, so it is stored only together with a lot text; otherwise the row
    // would point to a lot it does not name.
    c[colIdReperNirLot] = lotVizibil && !c[colLot].isEmpty() ? idrepernirLotEB->text().trimmed() : QString();
    c[colFractie] = p->optiune91 && !fractieLL->isHidden() && !fractieLL->text().trimmed().isEmpty()
                        ? fractieLL->text()
                        : QStringLiteral("1");
    c[colCodAlternativ] = codAlternativReperEB->text().trimmed();
    // The code is added to the name in brackets, as in "Paine (123)", only when its checkbox is
    // offered and ticked and a code exists.
    const QString caption = !afiseazaCodProdusCB->isHidden() && afiseazaCodProdusCB->isChecked() && !cod.isEmpty()
                                ? nume + QStringLiteral(" (") + cod + QLatin1Char(')')
                                : nume;
    ListView2->addItem(caption, c);
    const int rand = ListView2->itemCount() - 1;

    // Automatic coefficient of the product and warehouse.
    if (p->optiune109 && !idGestEB->text().trimmed().isEmpty() && !idreperEB->text().trimmed().isEmpty()) {
        // The coefficient id comes back as text and is converted; 0 or less means that none
        // applies to this product in this warehouse.
        const int idCoef = static_cast<int>(
            fereastraBon::numar(u->citesteCoeficientAplicabil(idreperEB->text().toInt(), 0, idGestEB->text().toInt())));
        if (idCoef > 0) {
            // The list's own column numbers are one higher than the cell constants, hence the + 1.
            // The two columns are given a width here, when there is something to show in them.
            ListView2->setColumnWidth(colCoeficient + 1, 50);
            ListView2->setColumnWidth(colDescriereCoeficient + 1, 66);
            scrieCelulaBon(ListView2, rand, colCoeficient, u->citesteProcentCoeficient(QString::number(idCoef)));
            scrieCelulaBon(ListView2, rand, colDescriereCoeficient,
                           u->citesteDescriereCoeficient(QString::number(idCoef)));
        }
    }
    // The new line gets the focus mark; the list follows it downwards, or
    // sideways with option 97 (by the list's height plus the rows above the view).
    if (p->optiune97) {
        // The vertical position is read before the row is selected, and automatic scrolling is off
        // during the selection, so that selecting the row does not move the view. The earlier
        // scrolling mode is put back afterwards.
        const int sus = ListView2->verticalScrollBar()->value();
        const bool autoScroll = ListView2->hasAutoScroll();
        ListView2->setAutoScroll(false);
        ListView2->selectRow(rand);
        ListView2->setAutoScroll(autoScroll);
        QScrollBar *lateral = ListView2->horizontalScrollBar();
        lateral->setValue(lateral->value() + ListView2->viewport()->height() + sus);
    } else {
        ListView2->selectRow(rand);
        ListView2->scrollToBottom();
    }
    // The list is saved when its length hits the threshold exactly: with a threshold of 5 it
    // happens after the fifth row, not after the sixth. Zero or less turns this off. If a row is
    // deleted and another added, the threshold is met again and the list is saved again.
    const int prag = citesteSetareCamp(28, QStringLiteral("valoarecurenta"));
    if (prag > 0 && prag == ListView2->itemCount())
        u->salveazaListaInTemporara(QStringLiteral("bf"), ListView2);

    // The tax search reads product, warehouse and quantity from the editor, so it has to come
    // before the fields are cleared below. In a nested call the flag is set and this step is
    // skipped, otherwise a tax could bring in its own tax without end.
    if (!adaugareTaxaInCurs) {
        // The product row is already in the list at this point. An exception from the tax step is
        // swallowed so that the clearing and the refresh of the total below still take place.
        try {
            adaugaTaxeProdus();
        } catch (...) {
        }
    }
    // Needed when the nested call refused the tax line: it then returned early with the flag still
    // set, and the next product would be treated as a tax.
    adaugareTaxaInCurs = false;
    initializeazaCampuriLinie();
    if (p->optiune45)
        codReperEB->setFocus();
    else
        descrServEB->setFocus();
    completeazaListaPozitii();
    recalculeazaTotalBon();
    afiseazaUltimaLiniePeAfisaj();
}

// Takes over ready-made lines as pairs of caption and cells. They go straight into the list
// without verificaLinie, so the caller answers for their content. With pastreazaLiniile set they
// are added after the lines already there.
void TcmEmiteBonFiscalFM::preiaLiniiAviz(const QList<QPair<QString, QStringList>> &linii, bool pastreazaLiniile)
{
    // The opening keeps these lines.
    bonPentruAviz = true;
    if (!pastreazaLiniile)
        ListView2->clear();
    for (const auto &[denumire, celule] : linii) {
        QStringList c = celule;
        // Short rows are filled up with empty cells, so that code reading a later column finds a
        // cell in each row. Longer rows are left as they are.
        while (c.size() < coloanaBon::Numar)
            c << QString();
        ListView2->addItem(denumire, c);
    }
    completeazaListaPozitii();
    show();
    raise();
    activateWindow();
    recalculeazaTotalBon();
}

// Returns the editor to its state for a new line. adaugaBBClick calls it after the row and its tax
// are in the list, since both are built from these fields. With option 45 the code field is shown
// and editable; without it the field is hidden and read-only.
void TcmEmiteBonFiscalFM::initializeazaCampuriLinie()
{
    TprincipalFM *p = principalFM();
    adaugareTaxaInCurs = false;
    for (QLineEdit *e : {descrServEB, codReperEB, cantEB, pretEB, stocEB, lotEB, dataExpirareEB, codAlternativReperEB,
                         idreperEB, idGestEB, idaccizaEB, valaccizaEB, idrepernirEB, idreperavizstornoEB,
                         idrepernirLotEB, pretReferintaEB})
        e->clear();
    denumireProdusAles.clear(); // the VAT rate stays for the next line
    promoLL->clear();
    umLCB->setCurrentIndex(-1);
    cuTvaRB->setChecked(true);
    nuCompletaAutomatCantitateaCB->setVisible(false);
    if (p->optiune45) {
        codReperEB->setVisible(true);
        codReperEB->setReadOnly(false);
        nuCompletaAutomatCantitateaCB->setVisible(true);
        afiseazaCampStoc();
    } else {
        codReperEB->setVisible(false);
        codReperEB->setReadOnly(true);
        if (descrServEB->isVisible())
            descrServEB->setFocus();
    }
    adaugaBB->setText(QStringLiteral("Adauga"));
    Panel5->setVisible(false);
    afiseazaCodProdusCB->setVisible(false);
    // The tick is removed for each new line, so skipping the stock check has to be chosen again
    // for the next product.
    faraValidareStocCB->setVisible(p->optiune2 || p->optiune106);
    faraValidareStocCB->setChecked(false);
    repereTaxareInversaCB->setChecked(false);
    // A fraction of 1 is neutral: the stock check multiplies by it, so a line without a product
    // fraction keeps its stock unchanged.
    fractieLL->setText(QStringLiteral("1"));
    afiseazaFractieCB->setChecked(false);
    codAlternativReperEB->setVisible(false);
    produsCantaribil = false;
}

// Removes the selected row; without rows or a selection nothing happens. The position list, the
// numbering and the total are refreshed whatever the delete call returns, and its result decides
// only whether the focus goes back to the entry field.
void TcmEmiteBonFiscalFM::stergeLinieSelectata()
{
    if (ListView2->itemCount() == 0 || ListView2->selectedRow() < 0)
        return;
    if (utilityFM()->stergeElementSelectat(ListView2) == 0) {
        if (principalFM()->optiune45)
            codReperEB->setFocus();
        else
            descrServEB->setFocus();
    }
    completeazaListaPozitii();
    renumeroteazaPozitii();
    recalculeazaTotalBon();
}

// --- Product look-up by code ---

void TcmEmiteBonFiscalFM::codReperEBExit()
{
    // Moving the focus from inside the look-up leaves the code field again.
    if (m_inCautareCod)
        return;
    // Set before anything that can move the focus. Without it, a focus change inside the look-up
    // would fire this handler again, and the same product could be searched or added twice.
    m_inCautareCod = true;
    // The destructor clears the flag on each way out: the early returns, the automatic add and an
    // exception. A flag left set would block later code look-ups.
    struct Gata
    {
        bool &f;
        ~Gata() { f = false; }
    } gata{m_inCautareCod};
    TprincipalFM *p = principalFM();
    codReperEB->setText(codReperEB->text().trimmed());
    if (codReperEB->text().isEmpty())
        return; // leaving an empty code field looks nothing up
    // A quantity of 1 is filled in before the search, so that a scanned code can be added without
    // typing. It needs option 45, an empty quantity and the checkbox offered but not ticked. A
    // weighed-article label found below replaces this 1 with its weight.
    if (cantEB->text().trimmed().isEmpty() && p->optiune45 && !nuCompletaAutomatCantitateaCB->isHidden() &&
        !nuCompletaAutomatCantitateaCB->isChecked())
        cantEB->setText(QStringLiteral("1"));
    if (!cautaProdusDupaCod()) {
        // The beep is for a code that matched nothing while no description is present. If a
        // description is there, the line can go on as one typed by hand.
        if (descrServEB->text().trimmed().isEmpty() && !codReperEB->text().trimmed().isEmpty()) {
            QApplication::beep();
            descrServEB->setFocus();
        }
        fractieLL->setText(QStringLiteral("1"));
        return;
    }
    incarcaGestiuni(idreperEB->text().trimmed());
    // When the look-up left no warehouse, the first one loaded is used, so that the selector and
    // the later checks have a warehouse to work with.
    if (!denGestQ->isEmpty() && idGestEB->text().trimmed().isEmpty()) {
        denGestQ->first();
        idGestEB->setText(denGestQ->field(QStringLiteral("idgestiune")).asString());
    }
    denGestDBLCB->setKeyValue(idGestEB->text());
    idrepernirEB->setText(QStringLiteral("0"));
    const bool nuCompleta = denGestQ->locate(QStringLiteral("idgestiune"), idGestEB->text().trimmed()) &&
                            denGestQ->field(QStringLiteral("nucompletapret")).asInteger() == 1;
    // The price found by the look-up is removed again, either by the operator's checkbox or by the
    // flag of the warehouse. In the second case an automatic add below ends in verificaLinie,
    // which sees the empty price and moves the cursor there without a message.
    if (nuCompletaPretulCB->isChecked() || nuCompleta)
        pretEB->clear();
    if (!codReperEB->text().trimmed().isEmpty() && p->optiune45) {
        // The fast path for scanning: the line is added at once. It is left out for weighed
        // products, which need a quantity, and when the operator has chosen to type prices.
        if (!nuCompletaAutomatCantitateaCB->isHidden() && !nuCompletaAutomatCantitateaCB->isChecked() &&
            !produsCantaribil && !nuCompletaPretulCB->isChecked()) {
            adaugaBBClick();
            return;
        }
        // A weighed product starts with an empty quantity, so the 1 filled in above cannot be sold
        // as a weight. The scale button is then clicked if it can be used; otherwise the cursor
        // waits in the quantity field.
        if (produsCantaribil)
            cantEB->clear();
        if (cantarBB->isVisible() && cantarBB->isEnabled()) {
            cantarBB->setFocus();
            cantarBB->click();
        } else {
            cantEB->setFocus();
        }
    }
}

// Looks up the code field in three steps: test that the code exists, otherwise read it as a
// weighed-article label, then load product, warehouse and price. It returns false when nothing was
// found, and true also when several rows match and the choice is left to the operator, in which
// case the product fields are not filled.
bool TcmEmiteBonFiscalFM::cautaProdusDupaCod()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    const QString cod = codReperEB->text().trimmed();
    if (cod.isEmpty())
        return false;
    const auto gasit = [&](const QString &c) {
        platform::Query q(p->facturareDB);
        q.setSql(QStringLiteral(
            "SELECT count(*) AS nr FROM nomenclator n WHERE trim(upper(n.cod))=trim(upper(:pcodreper)) OR "
            "trim(upper(n.codbare))=trim(upper(:pcodreper)) \tUNION \t  SELECT count(*) AS nr FROM "
            "nomenclatorcodalternativ AS nca \t  WHERE trim(upper(nca.codalternativ))=trim(upper(:pcodreper)) \t"));
        q.setParam(QStringLiteral("pcodreper"), c);
        q.open();
        // UNION merges equal rows, so the number of rows matters too. Counts 1 and 0 differ and
        // give two rows, which means a match. Counts 0 and 0 give one row holding 0, no match.
        // Counts 1 and 1 give one row holding 1, a match, which is why the value is tested in the
        // one-row case.
        return q.recordCount() == 2 || (q.recordCount() == 1 && q.field(QStringLiteral("nr")).asInteger() > 0);
    };
    // Used when the search fails: warehouses are loaded without a product id, so that a line can
    // still be typed by hand. A warehouse already chosen is kept, otherwise the first one is
    // taken.
    const auto toateGestiunile = [&] {
        incarcaGestiuni(QString());
        if (idGestEB->text().trimmed().isEmpty() && !denGestQ->isEmpty()) {
            denGestQ->first();
            idGestEB->setText(denGestQ->field(QStringLiteral("idgestiune")).asString());
        }
        denGestDBLCB->setKeyValue(idGestEB->text());
    };
    const auto afiseazaCod = [&] {
        afiseazaCodProdusCB->setVisible(true);
        afiseazaCodProdusCB->setChecked(u->citesteSetare(8));
    };

    QString codCautat = cod;
    if (!gasit(cod)) {
        // A weighed-article label: prefix (2), article code, weight, check character.
        const int lungimeGreutate = p->optiune186;
        const int n = cod.size();
        if (u->citesteSetare(53) && n > 8) {
            // Two characters are cut at the front and six at the end. With weight length 5, the 13
            // characters "2600123012345" give article "00123", weight "01234" and the last
            // character "5", which is not used.
            const QString codArticol = cod.mid(2, n - 8);
            if (gasit(codArticol)) {
                QString greutate = cod.mid(n - 6, lungimeGreutate);
                // The weight has two digits before the comma: "01234" becomes "01,234". Leading
                // zeros are then removed as long as two characters stand before the comma, giving
                // "1,234", while "00,234" stops at "0,234" and keeps its zero.
                greutate.insert(2, QLatin1Char(','));
                while (greutate.startsWith(QLatin1Char('0')) && greutate.indexOf(QLatin1Char(',')) >= 2)
                    greutate.remove(0, 1);
                cantEB->setText(greutate);
                // The label is replaced by the article code it contains, so that later steps and
                // the receipt row work with the article and not with the whole label.
                codReperEB->setText(codArticol);
                codCautat = codArticol;
            } else {
                codCautat.clear();
            }
        } else {
            codCautat.clear();
        }
        if (codCautat.isEmpty()) {
            // Clearing the description matters to codReperEBExit, which beeps for an unknown code
            // only when the description is empty. The name of an earlier product would hide the
            // failure.
            if (p->optiune45)
                descrServEB->clear();
            toateGestiunile();
            afiseazaCod();
            return false;
        }
    }

    // The query gives one row for each product and warehouse pair; DISTINCT folds the repeats
    // caused by several alternative codes. Warehouses with nucasamarcat filled in are left out.
    // The inner codalternativ is filled only if the searched text is itself an alternative code,
    // so it stays empty for a match by code or barcode.
    QString sql = QStringLiteral(
        "SELECT DISTINCT n.idreper, n.iddenreper, n.cod, n.codbare, n.um, n.idcotatva, n.idacciza, n.valacciza, "
        "n.nuafisa, denreper_ro, gn.idgestiune, gn.*, \t\t (SELECT cotatva FROM cotatva WHERE idcotatva = n.idcotatva) "
        "AS cotatva, cantaribil, n.fractie, \t\t (SELECT codalternativ FROM nomenclatorcodalternativ AS nca \t\t  WHERE "
        "n.idreper = nca.idreper AND trim(upper(nca.codalternativ)) = trim(upper(:pcodreper))) AS codalternativ \t\t "
        "FROM denreper dr,nomenclator n \t\t LEFT OUTER JOIN gest_nom AS gn ON  n.idreper=gn.idreper \t\t LEFT JOIN "
        "gestiune AS g ON gn.idgestiune = g.idgestiune \t\t LEFT OUTER JOIN nomenclatorcodalternativ AS nca ON "
        "n.idreper = nca.idreper \t\t WHERE (trim(upper(n.cod)) = trim(upper(:pcodreper)) OR trim(upper(n.codbare)) = "
        "trim(upper(:pcodreper))  OR trim(upper(nca.codalternativ)) = trim(upper(:pcodreper)) ) \t\t  AND  "
        "n.iddenreper = dr.iddenreper AND g.nucasamarcat IS NULL ");
    platform::Query q(p->facturareDB);
    q.setSql(sql);
    q.setParam(QStringLiteral("pcodreper"), codCautat);
    q.open();
    // When the result is not a single row, the search is repeated for the warehouse selected on
    // screen, which usually settles a product kept in several. The text ends inside its WHERE
    // clause, so one more condition can be appended; the parameters are set again for the new
    // text.
    if (q.recordCount() != 1 && denGestQ->isActive() && !denGestDBLCB->isHidden() &&
        !denGestDBLCB->currentText().isEmpty()) {
        q.close();
        q.setSql(sql + QStringLiteral(" AND gn.idgestiune = :pidgestiune "));
        q.setParam(QStringLiteral("pcodreper"), codCautat);
        q.setParam(QStringLiteral("pidgestiune"), denGestDBLCB->keyValue().toInt());
        q.open();
    }
    // The code exists, yet no row may be left, for instance when its warehouse is excluded by the
    // query. This is handled like an unknown code.
    if (q.isEmpty()) {
        toateGestiunile();
        afiseazaCod();
        return false;
    }
    if (q.recordCount() > 1) {
        // Several warehouses hold the code: the operator picks in the catalogue.
        denGestDBLCB->setVisible(true);
        // True is returned although no product was loaded: the selector stays on screen for the
        // choice, and the caller goes on without treating the code as unknown.
        afiseazaCod();
        return true;
    }
    if (idGestEB->text().isEmpty())
        idGestEB->setText(q.field(QStringLiteral("idgestiune")).asString());
    codAlternativReperEB->setText(q.field(QStringLiteral("codalternativ")).asString());
    // The field is shown only when the product was found by an alternative code;
    // initializeazaCampuriLinie hides it again for the next line.
    codAlternativReperEB->setVisible(!codAlternativReperEB->text().isEmpty());
    produsCantaribil = q.field(QStringLiteral("cantaribil")).asInteger() == 1;
    idaccizaEB->setText(q.field(QStringLiteral("idacciza")).asString());
    const int fractie = q.field(QStringLiteral("fractie")).asInteger();
    fractieLL->setText(QString::number(fractie > 0 ? fractie : 1)); // a product without a fraction sells whole units
    // The excise value has a meaning only with an excise id, so it stays empty without one.
    valaccizaEB->setText(idaccizaEB->text().trimmed().isEmpty() ? QString()
                                                                 : simpluCmEmiteBonFiscalLinie(q.field(QStringLiteral("valacciza")).asFloat()));
    const bool faraTva = q.field(QStringLiteral("faratva")).asInteger() == 1;
    faraTvaRB->setChecked(faraTva);
    cuTvaRB->setChecked(!faraTva);
    tvaEB->setText(simpluCmEmiteBonFiscalLinie(q.field(QStringLiteral("cotatva")).asFloat()));
    completeazaProdusInLinie(q.field(QStringLiteral("idreper")).asString(), q.field(QStringLiteral("cod")).asString(),
                             q.field(QStringLiteral("denreper_ro")).asString(), q.field(QStringLiteral("um")).asString(),
                             q.field(QStringLiteral("pret")).asFloat(), q.field(QStringLiteral("codvaluta")).asString(),
                             q.field(QStringLiteral("faratva")).asString(), q.field(QStringLiteral("idcotatva")).asInteger(),
                             q.field(QStringLiteral("idgestiune")).asString());
    descrServEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
    // The stock is read for the warehouse selected in the list, which completeazaProdusInLinie has
    // just set to that of the found row. Moving this line above that call would read the stock of
    // the earlier selection.
    stocEB->setText(simpluCmEmiteBonFiscalLinie(u->stocLaData(q.field(QStringLiteral("idreper")).asInteger(),
                                         denGestDBLCB->keyValue().toInt(), dataBon(dataEB))));
    afiseazaCod();
    return true;
}

// Fills the editor with one product: ids, name, unit, price in the receipt's terms, VAT mode and
// rate. A price of 0 leaves the price field as it is. The stock and the fraction are not set here,
// so cautaProdusDupaCod handles them around its call.
void TcmEmiteBonFiscalFM::completeazaProdusInLinie(const QString &idReper, const QString &cod, const QString &denumire,
                                                   const QString &um, double pret, const QString &codValuta,
                                                   const QString &faraTva, int idCotaTva, const QString &idGestiune)
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    idreperEB->setText(idReper);
    idGestEB->setText(idGestiune);
    denGestDBLCB->setKeyValue(idGestiune);
    codReperEB->setText(cod.trimmed());
    if (cod.trimmed().isEmpty()) {
        afiseazaCodProdusCB->setVisible(false);
        afiseazaCodProdusCB->setChecked(false);
    } else {
        afiseazaCodProdusCB->setVisible(true);
        afiseazaCodProdusCB->setChecked(u->citesteSetare(8));
    }
    descrServEB->setText(denumire);
    denumireProdusAles = denumire;
    umLCB->setKeyValue(um);
    idrepernirEB->setText(QStringLiteral("0"));
    // This takes the focus away from the code field and can fire codReperEBExit; during a look-up
    // m_inCautareCod makes that second call return at once.
    cantEB->setFocus();
    if (pret != 0) {
        const QString monedaBon = monedaDBLCB->keyValue();
        double p0 = pret;
        // A receipt in a foreign currency takes over only prices kept in that same currency. With
        // a receipt in EUR and a price in USD, p0 becomes 0 and no price is filled in, while a
        // receipt in RON goes on to the conversion.
        if (codValuta != monedaBon && monedaBon != QLatin1String("RON"))
            p0 = 0;
        const double convertit =
            p0 == 0 ? 0
                    : curs::convertesteCuCursulDocumentului(p0, QStringLiteral("RON"), codValuta.isEmpty() ? QStringLiteral("RON") : codValuta,
                                                      cursSchimbEB->text(), dataEB->text());
        // When the conversion gives 0 the field is not touched, so the operator sees no misleading
        // zero price. Otherwise the price is rounded to the decimals in optiune3.
        if (nuCompletaPretulCB->isChecked())
            pretEB->clear();
        else if (convertit != 0)
            pretEB->setText(fereastraBon::cuZecimale(convertit, p->optiune3));
    }
    faraTvaRB->setChecked(faraTva == QLatin1String("1"));
    cuTvaRB->setChecked(faraTva != QLatin1String("1"));
    platform::Query q(p->facturareDB);
    q.setSql(QStringLiteral("select * from cotatva where idcotatva=:pidcotatva"));
    q.setParam(QStringLiteral("pidcotatva"), idCotaTva);
    q.open();
    // The rate is read by its id. If the id is not in the table, the rate already in the field
    // stays.
    if (!q.isEmpty())
        tvaEB->setText(simpluCmEmiteBonFiscalLinie(q.field(QStringLiteral("cotatva")).asFloat()));
}

// Preselects the register department and group for the product in the editor. Each half works only
// if its selector is not hidden: it looks for an association with the product, falls back to the
// full list of the register model, and puts the first row in the selector and its number in the
// label.
void TcmEmiteBonFiscalFM::asociazaDepartamentGrupa()
{
    TprincipalFM *p = principalFM();
    // -1 stands for a line without a product, so that the queries find no association and the
    // fallback lists are used.
    const int idReper = idreperEB->text().trimmed().isEmpty() ? -1 : idreperEB->text().trimmed().toInt();
    const int idModel = idModelCasa();
    if (!departamentDBLCB->isHidden()) {
        departamentQ->close();
        departamentQ->setSql(QStringLiteral(
            "SELECT * \t\t\tFROM cmreperdepartament AS cmrd \t\t\tLEFT OUTER JOIN cmdepartamentecasa AS cmdc ON "
            "cmrd.idcmdepartamentecasa = cmdc.idcmdepartamentecasa \t\t\tWHERE cmrd.idcmmodel = :pidcmmodel AND "
            "cmrd.idreper = :pidreper AND (cmrd.idgestiune = :pidgestiune OR cmrd.idgestiune IS NULL) \t\t\tORDER BY "
            "idgestiune DESC "));
        departamentQ->setParam(QStringLiteral("pidcmmodel"), idModel);
        departamentQ->setParam(QStringLiteral("pidreper"), idReper);
        // Without a warehouse a null integer is sent. In SQL a comparison with NULL is not true,
        // so just the associations that are valid without a warehouse remain.
        departamentQ->setParam(QStringLiteral("pidgestiune"), denGestQ->isActive() && !idGestEB->text().isEmpty()
                                                                  ? QVariant(idGestEB->text().toInt())
                                                                  : QVariant(QMetaType(QMetaType::Int)));
        departamentQ->open();
        if (departamentQ->isEmpty()) {
            const QString nume = descrServEB->text().trimmed();
            // The warning is held back while the editor is empty or still shows its prompt text,
            // because no product has been chosen then. Any value of option 112 other than 0
            // silences it.
            if (p->optiune112 == 0 && (!nume.isEmpty() || !codReperEB->text().trimmed().isEmpty()) &&
                nume != QLatin1String("Selecteaza / Scrie produs"))
                fereastraBon::mesaj(
                    QStringLiteral("Mesaj atentionare"),
                    QStringLiteral("Atentie! Produsul selectat nu are asociat departament casa marcat!\r\n\r\nPentru "
                                   "ca acest mesaj sa nu mai apara activati optiunea 112 din Administrare>Configurare "
                                   "APLICATIE\r\nPentru asociere departament intrati in meniul Casa "
                                   "Marcat->Setari->asociere Articole-Departamente casa de marcat"));
            // With no association, all departments of the model are offered, so the operator can
            // still choose one and the first is preselected.
            departamentQ->close();
            departamentQ->setSql(QStringLiteral("SELECT * FROM cmdepartamentecasa WHERE idcmmodel = :pidcmmodel"));
            departamentQ->setParam(QStringLiteral("pidcmmodel"), idModel);
            departamentQ->open();
        }
        // The selector is reloaded before its key is set, since the key has to belong to the rows
        // just read.
        departamentDBLCB->reload();
        if (!departamentQ->isEmpty()) {
            departamentQ->first();
            departamentDBLCB->setKeyValue(departamentQ->field(QStringLiteral("idcmdepartamentecasa")).asString());
            departamentLL->setText(departamentQ->field(QStringLiteral("nrdepartamentcasa")).asString());
        }
    }
    if (!grupaDBLCB->isHidden()) {
        grupaQ->close();
        grupaQ->setSql(QStringLiteral("SELECT * \t\t\tFROM cmrepergrupa As cmrg \t\t\tLEFT OUTER JOIN cmgrupacasa AS "
                                      "cmdc ON cmrg.idcmgrupacasa = cmdc.idcmgrupacasa \t\t\tWHERE cmrg.idcmmodel = "
                                      ":pidcmmodel AND idreper = :pidreper"));
        grupaQ->setParam(QStringLiteral("pidcmmodel"), idModel);
        grupaQ->setParam(QStringLiteral("pidreper"), idReper);
        grupaQ->open();
        // Same fallback as for departments, but without a warning and without regard to the
        // warehouse.
        if (grupaQ->isEmpty()) {
            grupaQ->close();
            grupaQ->setSql(QStringLiteral("SELECT * FROM cmgrupacasa WHERE idcmmodel = :pidcmmodel"));
            grupaQ->setParam(QStringLiteral("pidcmmodel"), idModel);
            grupaQ->open();
        }
        grupaDBLCB->reload();
        // If the model has no groups at all, neither the key nor the label is changed here.
        if (!grupaQ->isEmpty()) {
            grupaQ->first();
            grupaDBLCB->setKeyValue(grupaQ->field(QStringLiteral("idcmgrupacasa")).asString());
            grupaLL->setText(grupaQ->field(QStringLiteral("nrgrupacasa")).asString());
        }
    }
}

// --- Taxes sold with a product ---

void TcmEmiteBonFiscalFM::adaugaTaxeProdus()
{
    TprincipalFM *p = principalFM();
    // The product comes from the editor, so this must run while the line just added is still in
    // the fields. A line typed by hand has no id and no tax.
    const QString idReper = idreperEB->text().trimmed();
    if (idReper.isEmpty())
        return;
    platform::Query q(p->facturareDB);
    // Looks for a tax tied to this product and this warehouse that is in force on the receipt
    // date; an empty end date means that it has no end.
    const QString cuGestiune = QStringLiteral(
        "SELECT * FROM reperetaxe AS rt LEFT JOIN nomenclator AS n ON rt.idrepertaxa = n.idreper LEFT JOIN denreper AS "
        "dr ON n.iddenreper = dr.iddenreper LEFT OUTER JOIN gestiune AS g ON rt.idgestiune = g.idgestiune WHERE "
        "rt.idreper = :pidreper AND rt.idgestiune = :pidgestiune \t\tand datastart <= :pdata and (datafinal >= :pdata "
        "OR datafinal IS NULL) ");
    const QString faraGestiune = QStringLiteral(
        "SELECT * FROM reperetaxe AS rt \tLEFT JOIN nomenclator AS n ON rt.idrepertaxa = n.idreper \tLEFT JOIN "
        "denreper AS dr ON n.iddenreper = dr.iddenreper \tLEFT OUTER JOIN gestiune AS g ON rt.idgestiune = "
        "g.idgestiune \tWHERE rt.idreper = :pidreper  \t\t\tand datastart <= :pdata and (datafinal >= :pdata OR "
        "datafinal IS NULL) ");
    const QDate data = dataBon(dataEB);
    q.setSql(cuGestiune);
    q.setParam(QStringLiteral("pidreper"), idReper.toInt());
    q.setParam(QStringLiteral("pidgestiune"), idGestEB->text().trimmed().toInt());
    q.setParam(QStringLiteral("pdata"), data);
    q.open();
    // The second search drops the warehouse condition and finds at least what the first one did.
    // It helps when the first found nothing; when the first found two, the second also finds two
    // or more, and the method ends without adding a tax.
    if (q.recordCount() != 1) {
        q.close();
        q.setSql(faraGestiune);
        q.setParam(QStringLiteral("pidreper"), idReper.toInt());
        q.setParam(QStringLiteral("pdata"), data);
        q.open();
    }
    if (q.recordCount() != 1)
        return;
    // Must be set before the nested adaugaBBClick. It turns off the question about duplicate
    // products and the search for further taxes. The nested call clears it on success, and the
    // outer one does so after a refusal.
    adaugareTaxaInCurs = true;
    idreperEB->setText(q.field(QStringLiteral("idrepertaxa")).asString());
    codReperEB->setText(q.field(QStringLiteral("cod")).asString());
    descrServEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
    denumireProdusAles = descrServEB->text();
    umLCB->setKeyValue(q.field(QStringLiteral("um")).asString());
    incarcaGestiuni(idreperEB->text());
    idGestEB->setText(q.field(QStringLiteral("idgestiune")).asString());
    denGestDBLCB->setKeyValue(idGestEB->text());
    // The quantity field still holds the quantity of the product, and raport is the number of
    // taxes per unit: 3 products with a ratio of 2 give 6 taxes, written with the decimals in
    // optiune29.
    cantEB->setText(fereastraBon::cuZecimale(
        fereastraBon::numar(cantEB->text()) * q.field(QStringLiteral("raport")).asFloat(), p->optiune29));
    // These fields, like the lot fields below, still belong to the product sold and would
    // otherwise be copied into the tax row.
    idaccizaEB->clear();
    idrepernirEB->clear();
    valaccizaEB->clear();
    // A tax kept without VAT is only marked here; the nested call then converts its price to one
    // with VAT, as for a typed line.
    const bool faraTva = q.field(QStringLiteral("faratva")).asInteger() == 1;
    faraTvaRB->setChecked(faraTva);
    cuTvaRB->setChecked(!faraTva);
    pretEB->setText(fereastraBon::cuZecimale(q.field(QStringLiteral("valoaretaxa")).asFloat(), p->optiune3));
    tvaEB->setText(simpluCmEmiteBonFiscalLinie(q.field(QStringLiteral("cotatva")).asFloat()));
    lotEB->clear();
    idrepernirLotEB->clear();
    dataExpirareEB->clear();
    // adaugaBBClick returns nothing, so the row count tells whether the tax was accepted. Without
    // this comparison a refused tax would put the discount below on the product's own row.
    const int inainte = ListView2->itemCount();
    adaugaBBClick();
    if (ListView2->itemCount() == inainte + 1) {
        const int r = ListView2->itemCount() - 1;
        // The editor is already cleared by the nested call, so the discount is taken from the
        // query, which is still open. It replaces a coefficient the nested call may have written
        // under option 109. The outer adaugaBBClick recomputes the total afterwards, so the
        // discount is in the row by then.
        scrieCelulaBon(ListView2, r, colCoeficient, simpluCmEmiteBonFiscalLinie(q.field(QStringLiteral("discountprocent")).asFloat()));
        scrieCelulaBon(ListView2, r, colDescriereCoeficient, QStringLiteral("REDUCERE"));
        ListView2->setColumnWidth(colCoeficient + 1, 50);
        ListView2->setColumnWidth(colDescriereCoeficient + 1, 70);
    }
}

// --- Lines parked for later ---

void TcmEmiteBonFiscalFM::SalveazaTEMPORARpozitiiledinFACTURApentruacontinuapreluareamaitarziu1Click()
{
    // Uses the same "bf" key as the automatic save in adaugaBBClick, so the restore command below
    // reads under the key that both write.
    utilityFM()->salveazaListaInTemporara(QStringLiteral("bf"), ListView2);
}

void TcmEmiteBonFiscalFM::Refaprelaureadinsalvareatemporara1Click()
{
    // The rows come back straight from the saved list, without verificaLinie, so the total and the
    // position list have to be rebuilt here.
    utilityFM()->refaceListaDinTemporara(QStringLiteral("bf"), ListView2);
    recalculeazaTotalBon();
    completeazaListaPozitii();
    // Sets the timer period to one second; in Qt this alone does not start a timer that is
    // stopped.
    Timer1->setInterval(1000);
}
