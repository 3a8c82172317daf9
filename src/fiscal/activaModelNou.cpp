/*
 * Turns a fiscal receipt into the text file of commands a cash register's program reads, then runs
 * that program. The fields of the current command (code, text, unit, price, quantity, groups) are
 * shared state: a method resets them with initializeazaLinieComanda, fills those it needs, and
 * scrieComanda joins them into one line. emiteBonFiscal drives the order: items with their
 * discounts or surcharges, free text, advertising message, payments, closing line. Only a file
 * completed that way is passed to executaComanda; a refused item closes the file without running
 * anything.
 */
#include "fiscal/activaModelNou.h"

#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

#include <cmath>
#include <stdexcept>

namespace {

// True when a number text of the line is below 0; a text that is no number
// counts as negative when it holds a minus sign.
bool esteNegativ(const QString &text, const QString &deEliminat)
{
    QString t = text;
    if (!deEliminat.isEmpty())
        t.remove(deEliminat);
    try {
        return CasaMarcat::numar(t) < 0;
    } catch (const std::invalid_argument &) {
        // Zero padding can leave the sign inside the text: a price of -12.50 is padded to
        // "000-1250". Such a text may not convert, so the minus sign alone decides.
        return t.contains(QLatin1Char('-'));
    }
}

} // namespace

ActivaModelNou::ActivaModelNou(const SetariCasaMarcat &s)
    : ActivaModelNou(s, 20)
{
}

ActivaModelNou::ActivaModelNou(const SetariCasaMarcat &s, int latimeImplicitaProdus)
    : CasaMarcat(s)
{
    // Neutral values for the command fields, so that they are defined before the first
    // initializeazaLinieComanda.
    codComanda = QStringLiteral("*");
    departamentComanda = QStringLiteral("0");
    grupaComanda = QStringLiteral("0");
    grupaTvaComanda = QStringLiteral("1");
    // The port column holds the port's number.
    portCom = s.com.isEmpty() ? QString() : QStringLiteral("COM") + s.com;
    // Until the settings are read in full the lengths hold the defaults.
    maxLungimeProdus = latimeImplicitaProdus;
    maxLungimeMesajPublicitar = 22;
    // Without a fiscal serial the port is cleared too and the settings' lengths are not read. The
    // object still exists; executaComanda hands both values to verificaArgumentele before running
    // anything.
    if (seriaFiscala.isEmpty()) {
        portCom.clear();
        avertizeaza(QStringLiteral("Atentionare"),
                    QStringLiteral("ATENTIE!\r\nNu aveti setata seria casei fiscale pe care o "
                                   "utilizati.\r\nContactati suportul tehnic al aplicatiei."));
        return;
    }
    if (portCom.isEmpty()) {
        avertizeaza(QStringLiteral("Atentionare"),
                    QStringLiteral("ATENTIE!\r\nNu aveti setata calea de comunicatie intre "
                                   "calculator si casa de "
                                   "marcat.\r\nContactati suportul tehnic al aplicatiei."));
        return;
    }
    // A length of 0 or less in the settings means not set: the message falls back to 22 and the
    // product name to the width the constructor was given.
    maxLungimeMesajPublicitar = s.maxLungimeMesajPublicitar > 0 ? s.maxLungimeMesajPublicitar : 22;
    maxLungimeProdus = s.maxLungimeProdus > 0 ? s.maxLungimeProdus : latimeImplicitaProdus;
}

QString ActivaModelNou::mii() const
{
    return QString(platform::formatSettings().thousandSeparator);
}

QString ActivaModelNou::zecimal() const
{
    return QString(platform::formatSettings().decimalSeparator);
}

// Must run before the fields of a new command are filled, as scrieComanda does not clear them and
// a leftover text or quantity would end up in the next line. The code goes back to the sale code,
// the VAT group to "1", the department and group to "0".
void ActivaModelNou::initializeazaLinieComanda()
{
    codComanda = codVanzare;
    numarLogic.clear();
    textComanda.clear();
    umComanda.clear();
    pretComanda.clear();
    cantitateComanda.clear();
    departamentComanda = QStringLiteral("0");
    grupaComanda = QStringLiteral("0");
    grupaTvaComanda = QStringLiteral("1");
}

// Gives an amount in hundredths as 8 digits padded with zeros, without a separator. With "." for
// thousands and "," for decimals, "1.234,50" becomes "1234.50", then "123450", then "00123450".
// The thousands separator has to go first: where it is a point, removing it later would also
// remove the new decimal point.
QString ActivaModelNou::formateazaPret(const QString &valoare, const QString &separatorMii,
                                       const QString &separatorZecimal)
{
    QString t = valoare;
    if (!separatorMii.isEmpty())
        t.remove(separatorMii);
    if (!separatorZecimal.isEmpty())
        t.replace(separatorZecimal, QStringLiteral("."));
    // Nine characters are the 8 digits and the point, as in "999999.99". A longer text is reported
    // and comes back as two blanks.
    if (t.trimmed().size() > 9) {
        avertizeaza(QStringLiteral("Atentionare"),
                    QStringLiteral("ATENTIE!\r\nPretul produsului nu este corect!\r\nAre mai mult de 8 "
                                   "caractere.\r\nCorectati pretul pentru a putea fi emis bonul fiscal!"));
        return QStringLiteral("  ");
    }
    // The separators are passed empty because the text is already in plain form with a point.
    t = taieZecimale(t, QString(), QString(), 2);
    t.remove(QLatin1Char('.'));
    while (t.size() < 8)
        t.prepend(QLatin1Char('0'));
    return t;
}

// Gives the quantity as at least 9 digits without sign or separator. With 3 decimals and a decimal
// comma, "1,250" becomes "1.250", then "1250", then "000001250".
QString ActivaModelNou::formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                            const QString &separatorZecimal, int zecimale)
{
    QString t = valoare;
    t.remove(QLatin1Char('-'));
    t = taieZecimale(t, separatorMii, separatorZecimal, zecimale);
    t.remove(QLatin1Char('.'));
    while (t.size() < 9)
        t.prepend(QLatin1Char('0'));
    return t;
}

// Makes a field exactly as wide as asked, cutting longer text as well as padding shorter: "Paine"
// at 8 gets three blanks. Fields are joined without a delimiter, so a different width would shift
// those behind it.
QString ActivaModelNou::completeazaCuSpatii(const QString &text, int latime)
{
    return text.size() >= latime ? text.left(latime) : text.leftJustified(latime, QLatin1Char(' '));
}

int ActivaModelNou::deschideFisierComanda()
{
    const int h = CasaMarcat::deschideFisierComanda();
    if (h < 0)
        return h;
    // The header is written through scrieComanda, which takes its text from codComanda; the
    // caller's code is put back afterwards.
    const QString cod = codComanda;
    codComanda = QStringLiteral("ZEKA");
    scrieComanda(h, 0);
    codComanda = cod;
    return h;
}

void ActivaModelNou::inchideFisierComanda(int handleFisier)
{
    codComanda = QStringLiteral("END ZEKA");
    scrieComanda(handleFisier, 0);
    CasaMarcat::inchideFisierComanda(handleFisier);
}

// Writes the current fields as one line, with the layout chosen by the code. A one-character code,
// or "Rp" where units are used, is followed by fields; a longer one, such as "ZEKA", is written
// alone.
void ActivaModelNou::scrieComanda(int handleFisier, int indexLinie)
{
    const QString cod = codComanda.trimmed();
    QString linie;
    if (cod.size() == 1 || (cuUnitate && codComanda == QLatin1String("Rp"))) {
        if (codComanda == codVanzare) {
            // Answering no to either question leaves out this one line; the method returns
            // nothing, so the caller carries on with the next command.
            if (esteNegativ(pretComanda, mii())
                && !intrebaDaNu(
                    QStringLiteral("Atentionare"),
                    textCasaMarcat::valoareNegativaAdunata(indexLinie + 1, QStringLiteral("pret"), pretComanda)))
                return;
            if (esteNegativ(cantitateComanda, QStringLiteral("."))
                && !intrebaDaNu(QStringLiteral("Atentionare"),
                                textCasaMarcat::valoareNegativaAdunata(indexLinie + 1, QStringLiteral("cantitate"),
                                                                       cantitateComanda)))
                return;
            // Name, optional unit after a backtick, price, "2", quantity, VAT group, department,
            // group. A price of 5.00 and a quantity of 2 with the default groups give
            // "000005002000002000100" after the name.
            linie = codVanzare + textComanda + (cuUnitate ? QLatin1Char('`') + umComanda : QString()) + pretComanda
                    + QLatin1Char('2') + cantitateComanda + grupaTvaComanda + departamentComanda + grupaComanda;
        } else if (codComanda == QLatin1String("-") || codComanda == QLatin1String("+")) {
            // A discount or surcharge carries only amount and VAT group, so text and quantity are
            // ignored even when filled.
            linie = codComanda + pretComanda + QLatin1Char('2') + grupaTvaComanda;
        } else if (codComanda == QLatin1String("P") || codComanda == QLatin1String("T")) {
            linie = codComanda + textComanda + pretComanda;
        } else {
            linie = codComanda + textComanda + pretComanda + QLatin1Char('2');
        }
    } else {
        linie = codComanda;
    }
    scrieTextInFisier(linie + QStringLiteral("\r\n"), handleFisier);
}

// Cuts the text into "P" lines: 50 characters at a length of 20 give pieces of 20, 20 and 10. The
// length must be above 0, as it is the loop's step.
void ActivaModelNou::scrieTextInLinii(int handle, const QString &text, int lungime)
{
    for (int p = 0; p < text.size(); p += lungime) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("P");
        textComanda = text.mid(p, lungime);
        scrieComanda(handle, 0);
    }
}

void ActivaModelNou::scrieMesajPublicitar(int handleFisier)
{
    const int l = citesteLungimeMesajBon();
    const int n = maxLungimeMesajPublicitar;
    // Positions count from 1: a message of 50 characters with a length of 22 is read from 1, 23
    // and 45. The check on n keeps a zero step from looping forever.
    for (int p = 1; n > 0 && p <= l; p += n) {
        QString bucata = citesteFragmentMesajBon(p, n);
        bucata.replace(QLatin1Char(';'), QLatin1Char(','));
        bucata.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        initializeazaLinieComanda();
        codComanda = QStringLiteral("P");
        textComanda = bucata;
        scrieComanda(handleFisier, 0);
    }
}

// Turns an item with a minus into a discount, if the user agrees; on no it returns false and
// emiteBonFiscal gives up the receipt. The caller must have set the VAT group already, since the
// "-" line prints it.
bool ActivaModelNou::transformaInRabat(const LinieBonFiscal &linie, int pozitie, bool pretNegativ)
{
    const QString text = QStringLiteral("ATENTIE!\r\n")
                         + (pretNegativ ? QStringLiteral("PRETUL") : QStringLiteral("CANTITATEA"))
                         + QStringLiteral(" la pozitia ") + QString::number(pozitie)
                         + QStringLiteral(" este NEGATIV (cu minus)!\r\nPrin casa de marcat NU SE "
                                          "POT prelua produse cu minus decat daca "
                                          "aceastea ")
                         + (cuUnitate ? QStringLiteral("reprezinta") : QStringLiteral("reprezin"))
                         + QStringLiteral(" RABAT (DISCOUNT).\r\n\r\n")
                         + QStringLiteral("Pozitia specificata reprezinta RABAT (DISCOUNT) sau "
                                          "doriti ca sa fie transformata in RABAT "
                                          "?\r\rIn acest caz valoarea va fi scazuta din bonul "
                                          "fiscal.\r\n\r\n")
                         + QStringLiteral("YES - pozitia este transformata in RABAT\r\nNO - nu se "
                                          "va emite bonul fiscal si se revine in "
                                          "preluare");
    if (!intrebaDaNu(QStringLiteral("Atentie"), text))
        return false;
    codComanda = QStringLiteral("-");
    // The sign is turned because the "-" code already means subtraction: a price of -2.50 and a
    // quantity of 3 give 7.50, written "00000750".
    const double valoare = -(numar(linie.pretCuTva) * numar(linie.cantitate));
    pretComanda = formateazaPret(scrieNumar(valoare, 2), mii(), zecimal());
    return true;
}

// Fills text and amount for one payment and leaves the code to the caller. False means the payment
// gets no line: its code is below 1, or its amount is blank or the text "0".
bool ActivaModelNou::pregatestePlata(const PlataBonFiscal &plata)
{
    const QString suma = plata.suma.trimmed();
    if (plata.codModPlata < 1 || suma.isEmpty() || suma == QLatin1String("0"))
        return false;
    // Codes up to codMaximQ are written as "Q" and the number before the padded name, so code 2
    // with "Card" starts "Q2Card"; higher codes give the name alone.
    textComanda =
        (plata.codModPlata <= codMaximQ ? QStringLiteral("Q") + QString::number(plata.codModPlata) : QString())
        + completeazaCuSpatii(plata.denumire, lungimeNumePlata);
    pretComanda = formateazaPret(plata.suma, mii(), zecimal());
    return true;
}

bool ActivaModelNou::emiteBonFiscal(const BonFiscal &bon)
{
    bool partial = false;
    const int h = incepeBon(bon, partial);
    if (h < 0)
        return false;
    if (cuUnitate && !bon.linieClient.trimmed().isEmpty())
        scrieTextInFisier(bon.linieClient + QStringLiteral("\r\n"), h);

    // Ends a receipt that cannot go on: the file still gets its end line and is closed, but the
    // program is not run.
    const auto opreste = [&] {
        inchideFisierComanda(h);
        return false;
    };
    // A part payment is sold as a single item worth the sum of the payments, with the VAT group of
    // the receipt's first line; the receipt's own items are not listed.
    if (partial) {
        initializeazaLinieComanda();
        grupaTvaComanda = grupaTVACasaMarcat(idModel(), bon.linii.isEmpty() ? QString() : bon.linii.first().cotaTva);
        codComanda = codVanzare;
        textComanda = completeazaCuSpatii(bon.textPeBon + QStringLiteral(" PLATA PARTIALA"), maxLungimeProdus);
        umComanda = QStringLiteral("BUC");
        pretComanda = formateazaPret(sumaPlatilor(bon), mii(), zecimal());
        // A quantity of 1 with three decimals, in the form formateazaCantitate gives.
        cantitateComanda = QStringLiteral("000001000");
        scrieComanda(h, 0);
    } else {
        for (int i = 0; i < bon.linii.size(); ++i) {
            const LinieBonFiscal &l = bon.linii.at(i);
            const int k = i + 1;
            initializeazaLinieComanda();
            grupaTvaComanda = grupaTVACasaMarcat(idModel(), l.cotaTva);
            // A text comparison: an empty group and one such as "-1" both sort before "0", and
            // either stops the receipt.
            if (grupaTvaComanda < QStringLiteral("0")) {
                mesajGrupaTvaLipsa(k);
                return opreste();
            }
            if (l.pretCuTva.trimmed().startsWith(QLatin1Char('-'))) {
                if (!transformaInRabat(l, k, true))
                    return opreste();
            } else if (l.cantitate.trimmed().startsWith(QLatin1Char('-'))) {
                if (!transformaInRabat(l, k, false))
                    return opreste();
            } else {
                codComanda = codVanzare;
                textComanda = completeazaCuSpatii(l.denumire, maxLungimeProdus);
                umComanda = completeazaCuSpatii(l.um.left(3), 3);
                pretComanda = formateazaPret(l.pretCuTva, mii(), zecimal());
                cantitateComanda = formateazaCantitate(l.cantitate, mii(), zecimal(), 3);
                if (!l.departament.trimmed().isEmpty())
                    departamentComanda = l.departament;
            }
            scrieComanda(h, 0);
            // The coefficient is a percentage of the line's value, written as a command of its own
            // right after the item. For -10 on a price of 5.00 and a quantity of 2 the amount is
            // 1.00, so "00000100" under "-"; the code carries the sign, hence the absolute value.
            if (!l.coeficient.trimmed().isEmpty()) {
                initializeazaLinieComanda();
                codComanda = numar(l.coeficient) > 0 ? QStringLiteral("+") : QStringLiteral("-");
                const double v = std::fabs(numar(l.coeficient) * 0.01 * numar(l.pretCuTva) * numar(l.cantitate));
                pretComanda = formateazaPret(scrieNumar(v, 2), mii(), zecimal());
                // The reset above put the group back to "1", so the item's own group is set again.
                grupaTvaComanda = grupaTVACasaMarcat(idModel(), l.cotaTva);
                scrieComanda(h, 0);
            }
        }
    }
    if (!bon.textPeBon.trimmed().isEmpty())
        scrieTextInLinii(h, bon.textPeBon, lungimeLinieText);
    scrieMesajPublicitar(h);

    initializeazaLinieComanda();
    // One reset serves all payments: the code stays "R", and pregatestePlata overwrites text and
    // price for each one that is written.
    codComanda = QStringLiteral("R");
    for (const PlataBonFiscal &p : bon.plati)
        if (pregatestePlata(p))
            scrieComanda(h, 0);
    initializeazaLinieComanda();
    codComanda = QStringLiteral("T");
    textComanda = QStringLiteral("0000010000  ");
    pretComanda = QStringLiteral("CASH");
    scrieComanda(h, 0);
    inchideFisierComanda(h);
    return executaComanda();
}

// Checks the program and its arguments, then runs it with the file, the serial and the port, in
// that order. A status other than 0 is shown with the command line that was run and gives false;
// only after 0 does the base class continue.
bool ActivaModelNou::executaComanda()
{
    if (!verificaProgramul())
        return false;
    if (!verificaArgumentele({seriaFiscala, portCom}, {fisierPrint}))
        return false;
    QString linie;
    const int stare = ruleazaProgram({fisierPrint, seriaFiscala, portCom}, &linie);
    if (stare != 0) {
        avertizeaza(QStringLiteral("Eroare"), textCasaMarcat::executieEronata(linie));
        return false;
    }
    return CasaMarcat::executaComanda();
}

int ActivaModelNou::verificaRaspuns()
{
    // With no response file name there is nothing to read, and the answer is 1.
    if (fisierRaspuns.trimmed().isEmpty())
        return 1;
    return verificaFisierRaspuns(true);
}
