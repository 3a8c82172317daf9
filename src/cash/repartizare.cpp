/*
 * Spreads a received or paid sum over the invoice rows of a list, top to bottom, and checks that
 * spread before saving. The list itself is the shared state: the check box in column 0 selects an
 * invoice, DeIncasat holds what is due and SeAchita what is being paid, both as text. The two
 * repartizeaza functions go through imparte, then intreabaSurplus for money left over, then
 * coloreazaRanduri. verificaRepartizare compares the sum with the checked rows and may start a new
 * spread itself.
 */
#include "cash/repartizare.h"
#include "cash/chitantaComun.h"

#include "common/utility.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QBrush>
#include <QColor>

#include <cmath>
#include <functional>

namespace repartizare {

namespace {

// An answer other than Yes counts as a refusal.
bool intreaba(const QString &text)
{
    return platform::ui::ask({QStringLiteral("Atentie"), text, platform::ui::Icon::Warning,
                              platform::ui::Yes | platform::ui::No, platform::ui::No})
        == platform::ui::Yes;
}

// Amounts are compared in whole hundredths to avoid floating point noise: 0.1 + 0.2 is slightly
// above 0.3 as a double, yet both give 30. A remainder of 0.004 counts as 0.
long long sute(double v)
{
    return std::llround(v * 100);
}

} // namespace

// The strings are, in order, the prefix and the fallback text for compuneTextReprezentand and the
// question put by intreabaSurplus. The object is built on first use and shared by reference
// afterwards.
const Texte &texteIncasare()
{
    static const Texte t{QStringLiteral("Incasare factura "), QStringLiteral("Incasare multipla"),
                         QStringLiteral("Atentie!\r\n\r\nSuma incasata este MAI MARE decat totalul de incasat la facturile "
                                        "selectate.\r\nDoriti repartizarea sumei incasate suplimentar la ultima factura "
                                        "bifata ?\rDA - suma incasata la ultima factura va fi mai mare decat valoarea "
                                        "facturii\r\nNU - suma nu va fi repartizata, corectati valoarea incasata")};
    return t;
}

const Texte &textePlata()
{
    static const Texte t{QStringLiteral("Plata factura "), QStringLiteral("Plata multipla "),
                         QStringLiteral("Atentie!\r\n\r\nSuma achitata este MAI MARE decat totalul de achitat la facturile "
                                        "selectate.\r\nDoriti repartizarea sumei achitate suplimentar la ultima factura "
                                        "bifata ?\rDA - suma achitata la ultima factura va fi mai mare decat valoarea "
                                        "facturii\r\nNU - suma nu va fi repartizata, corectati valoarea platita")};
    return t;
}

bool bifat(platform::ui::ListView *lista, int rand)
{
    return lista->item(rand)->checkState(0) == Qt::Checked;
}

void bifeaza(platform::ui::ListView *lista, int rand, bool b)
{
    lista->item(rand)->setCheckState(0, b ? Qt::Checked : Qt::Unchecked);
}

double valoare(platform::ui::ListView *lista, int rand, int coloana)
{
    return utilityFM()->textInNumar(lista->text(rand, coloana));
}

// Clears the payment of unchecked rows and fills a blank one on checked rows with the full amount
// due, keeping amounts already entered. Checked rows of 100 due with a blank and 80 due with 30
// entered give 100 + 30 = 130.
double calculeazaSumaBifate(platform::ui::ListView *lista)
{
    double suma = 0;
    for (int r = 0; r < lista->itemCount(); ++r) {
        if (!bifat(lista, r)) {
            lista->setText(r, SeAchita, QString());
            continue;
        }
        if (lista->text(r, SeAchita).trimmed().isEmpty())
            lista->setText(r, SeAchita, lista->text(r, DeIncasat));
        suma += valoare(lista, r, SeAchita);
    }
    coloreazaRanduri(lista);
    return suma;
}

// Tries ever shorter texts until one has fewer than 250 characters: numbers with dates, then
// numbers alone, then the fixed text for several invoices. With nothing checked the result is
// empty.
QString compuneTextReprezentand(platform::ui::ListView *lista, const Texte &texte)
{
    QStringList cuData;
    QStringList numere;
    for (int r = 0; r < lista->itemCount(); ++r) {
        if (!bifat(lista, r))
            continue;
        cuData << lista->text(r, Factura) + QLatin1Char('/') + lista->text(r, Data);
        numere << lista->text(r, Factura);
    }
    if (cuData.isEmpty())
        return QString();
    const QString text = texte.inceput + cuData.join(QStringLiteral("; "));
    if (text.trimmed().size() < 250)
        return text;
    const QString scurt = texte.inceput + numere.join(QStringLiteral("; "));
    if (scurt.trimmed().size() < 250)
        return scurt;
    return texte.multipla;
}

namespace {

// Gives the amount to the rows the filter lets take part, in display order.
// Returns the row that received money last (-1 none) and leaves the rest in `ramas`.
int imparte(platform::ui::ListView *lista, double &ramas, const std::function<bool(int)> &participa,
            bool bifeazaInainte)
{
    int ultimul = -1;
    for (int r = 0; r < lista->itemCount(); ++r) {
        const bool ia = participa(r);
        if (!ia && bifeazaInainte)
            continue; // another currency: left as it is
        if (bifeazaInainte)
            bifeaza(lista, r, true);
        // Once the money has run out, the remaining rows are unchecked as well as cleared.
        // Spreading 150 over dues of 100, 80 and 40 gives 100 and 50, unchecks the third row and
        // returns index 1.
        if (!bifat(lista, r) || sute(ramas) <= 0) {
            lista->setText(r, SeAchita, QString());
            bifeaza(lista, r, false);
            continue;
        }
        const double rest = valoare(lista, r, DeIncasat);
        if (sute(ramas) < sute(rest)) {
            lista->setText(r, SeAchita, formateazaSuma(ramas));
            ramas = 0;
        } else {
            lista->setText(r, SeAchita, lista->text(r, DeIncasat));
            // A negative amount due is taken whole and raises the remainder: 50 left and a due of
            // -20 leave 70 for the rows below.
            ramas -= rest;
        }
        ultimul = r;
    }
    return ultimul;
}

// With 200 paid on dues of 100 and 80, 20 is left; on Yes the second row goes from 80 to 100, more
// than its due. If no row received money (-1), the surplus stays unassigned whatever the answer.
void intreabaSurplus(platform::ui::ListView *lista, double ramas, int ultimul, const Texte &texte)
{
    if (sute(ramas) <= 0 || !intreaba(texte.surplus))
        return;
    if (ultimul >= 0)
        lista->setText(ultimul, SeAchita, formateazaSuma(valoare(lista, ultimul, SeAchita) + ramas));
}

} // namespace

void repartizeazaLaFacturileBifate(platform::ui::ListView *lista, double suma, const Texte &texte)
{
    double ramas = suma;
    const int ultimul = imparte(lista, ramas, [](int) { return true; }, false);
    intreabaSurplus(lista, ramas, ultimul, texte);
    coloreazaRanduri(lista);
}

// Ignores the user's own selection: the checks are removed first, then imparte checks the rows in
// the given currency for as long as money remains.
void repartizeazaInOrdineaAfisarii(platform::ui::ListView *lista, double suma, const QString &moneda, const Texte &texte)
{
    for (int r = 0; r < lista->itemCount(); ++r)
        bifeaza(lista, r, false);
    double ramas = suma;
    const int ultimul = imparte(
        lista, ramas, [&](int r) { return lista->text(r, Moneda).trimmed() == moneda.trimmed(); }, true);
    intreabaSurplus(lista, ramas, ultimul, texte);
    coloreazaRanduri(lista);
}

// Returns whether saving may go on, and may rewrite the SeAchita column on the way. With no
// invoice checked the user can still agree to save the sum unattached.
bool verificaRepartizare(platform::ui::ListView *lista, double suma)
{
    int bifate = 0;
    double alocat = 0;
    double deIncasat = 0;
    for (int r = 0; r < lista->itemCount(); ++r) {
        if (!bifat(lista, r))
            continue;
        ++bifate;
        alocat += valoare(lista, r, SeAchita);
        deIncasat += valoare(lista, r, DeIncasat);
    }
    if (bifate == 0)
        return intreaba(QStringLiteral(
            "Atentie!\r\n\r\nNu ati bifat nici o factura la care suma incasata sa fie distribuita.\r\nContinuati salvarea "
            "incasarii?\r\n\r\nYES - se salveaza incasarea fara sa fie atasata e o factura\r\nNO - nu se salveaza incasarea "
            "(bifez facturile la care se repartieaza incasarea)"));
    // Truncation toward zero makes a difference smaller than one hundredth count as equal.
    const long long d = static_cast<long long>(std::trunc(suma * 100 - deIncasat * 100));
    // A sum below the total due passes untouched if the row amounts add up to it: 150 on dues of
    // 100 and 80 is accepted as 100 + 50. If the rows still say 100 + 80, the sum is spread again,
    // after a question when several rows are checked and without one for a single row.
    if (d < 0 && sute(suma) != sute(alocat)) {
        if (bifate > 1
            && !intreaba(QStringLiteral("Atentie!\r\n\r\nSuma achitata este MAI MICA decat total de incasat la facturile "
                                        "selectate si difera de valoarea care se achita la fiecare factura.\r\nDoriti "
                                        "repartizarea sumei incasate la facturile selectate?\r\n(Recalculeaza coloana \"Se "
                                        "achita\" din lista)")))
            return false;
        repartizeazaLaFacturileBifate(lista, suma);
        return true;
    }
    if (d > 0) {
        if (!intreaba(QStringLiteral("Atentie!\r\n\r\nSuma achitata este MAI MARE decat total de incasat la facturile "
                                     "selectate.\r\nDoriti ca ultima factura bifata sa fie achitata suplimentar?")))
            return false;
        repartizeazaLaFacturileBifate(lista, suma);
        return true;
    }
    return true;
}

// Grey marks a partial payment, green an exact one and magenta an overpayment: for 80 due, paying
// 50, 80 or 100. If either amount is blank the empty brush removes an earlier colour.
void coloreazaRanduri(platform::ui::ListView *lista)
{
    for (int r = 0; r < lista->itemCount(); ++r) {
        QTreeWidgetItem *item = lista->item(r);
        QBrush fundal;
        if (!lista->text(r, DeIncasat).trimmed().isEmpty() && !lista->text(r, SeAchita).trimmed().isEmpty()) {
            const long long rest = sute(valoare(lista, r, DeIncasat));
            const long long achitat = sute(valoare(lista, r, SeAchita));
            fundal = QBrush(rest > achitat ? QColor(192, 192, 192) : rest == achitat ? QColor(0, 255, 0) : QColor(255, 0, 255));
        }
        for (int c = 0; c < lista->columnCount(); ++c)
            item->setBackground(c, fundal);
    }
}

} // namespace repartizare
