/*
 * Writes a receipt as semicolon-separated records in a command file, then starts the register's
 * program on that file. The records go through shared fields: emiteBonFiscal fills codComanda,
 * textComanda, pretComanda and the rest, and scrieComanda turns whatever they hold into one line,
 * so they must be reset and set before each call. Sale lines come first and payments after them,
 * and the file is closed before executaComanda hands its path to the program. Only the program's
 * exit status tells whether that run succeeded.
 */
#include "fiscal/cmEuro50Mini.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

#include <QLocale>

#include <cmath>

namespace {

// The value with at most two decimals, trailing zeros dropped, no grouping
// ("#######0.##") and the program's decimal separator.
QString faraZerouri(double valoare)
{
    // 12.50 gives "12.5" and 3.00 gives "3". The loop stops once the point is gone, so 100.00 ends
    // as "100" and keeps its own zeros; the separator is swapped last because the loop looks for
    // ".".
    QString t = QString::number(valoare, 'f', 2);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t.replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator);
}

// The nearest hundredth of a value of 0 or more, a tie going to the even
// hundredth; counted in ten-thousandths so that 12.495 is a tie.
double rotunjesteParCmEuro50Mini(double valoare)
{
    // 12.495 becomes 124950, that is 1249 hundredths with a rest of 50: a tie on an odd count, so
    // it goes up to 12.50. 12.485 becomes 124850, a tie on the even 1248, and stays 12.48.
    const long long m = std::llround(valoare * 10000.0);
    long long sute = m / 100;
    const long long rest = m % 100;
    if (rest > 50 || (rest == 50 && sute % 2 != 0))
        ++sute;
    return static_cast<double>(sute) / 100.0;
}

} // namespace

CMEURO50MINI::CMEURO50MINI(const SetariCasaMarcat &s)
    : CasaMarcat(s)
{
    portCom = QStringLiteral("COM") + s.com;
    valoriImplicite(s, 18, 17);
    captionStergere = QStringLiteral("Eroare");
    stergereCuAvertizare = true;
}

// Serves prices and payment amounts as well as quantities; the caller picks the number of
// decimals, 2 or 3.
QString CMEURO50MINI::formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                          const QString &separatorZecimal, int zecimale)
{
    return taieZecimale(valoare, separatorMii, separatorZecimal, zecimale);
}

// A sale reads "SI;text;price;group;1;*;quantity;", a correction "-V;7" or "+%;10", a payment
// "PV;amount;cash;national". With a blank textComanda, only the code and its semicolon are
// written.
void CMEURO50MINI::scrieComanda(int handleFisier, int)
{
    QString linie = codComanda + QLatin1Char(';');
    // A semicolon inside a product name would shift the fields after it. The removal changes the
    // member itself, not a copy.
    textComanda.remove(QLatin1Char(';'));
    const bool areText = !textComanda.trimmed().isEmpty();
    if (codComanda == QLatin1String("SI") && areText)
        linie += textComanda.left(maxLungimeProdus) + QLatin1Char(';') + pretComanda + QLatin1Char(';')
                 + grupaTvaComanda + QStringLiteral(";1;*;") + cantitateComanda + QLatin1Char(';');
    else if ((codComanda.startsWith(QLatin1Char('-')) || codComanda.startsWith(QLatin1Char('+'))) && areText)
        linie += textComanda;
    else if (codComanda == QLatin1String("PV") && areText)
        linie += textComanda + QLatin1Char(';') + pretComanda + QStringLiteral(";national");
    scrieTextInFisier(linie + QStringLiteral("\r\n"), handleFisier);
}

bool CMEURO50MINI::emiteBonFiscal(const BonFiscal &bon)
{
    bool partial = false;
    const int h = incepeBon(bon, partial);
    if (h < 0)
        return false;
    const QString mii = QStringLiteral(".");
    const QString zec = QStringLiteral(",");
    // A partial payment is one sale of quantity 1 priced at the sum of the payments; the receipt's
    // own lines are not written, and the first of them only lends its VAT group.
    if (partial) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("SI");
        textComanda = bon.textPeBon + QStringLiteral(" PLATA PARTIALA");
        pretComanda = formateazaCantitate(sumaPlatilor(bon), mii, zec, 3);
        cantitateComanda = formateazaCantitate(QStringLiteral("1"), mii, zec, 3);
        if (!bon.linii.isEmpty())
            grupaTvaComanda = grupaTVACasaMarcat(8, bon.linii.first().cotaTva);
        scrieComanda(h, 0);
    } else {
        const QString separatorMii(principalFM()->separatorMii);
        for (int i = 0; i < bon.linii.size(); ++i) {
            const LinieBonFiscal &l = bon.linii.at(i);
            initializeazaLinieComanda();
            // A negative quantity is written as a value reduction instead of a sale: -2 at 3,50
            // gives 7.00 and the record "-V;7". The continue also skips the VAT group check and
            // the coefficient for this line.
            if (l.cantitate.contains(QLatin1Char('-'))) {
                const auto citeste = [&](const QString &t) {
                    return utilityFM()->textInNumarFaraSeparator(t, separatorMii);
                };
                const double cantitate = std::fabs(citeste(l.cantitate));
                // With faraTva "1" the VAT is added here: 2 at a net 10 with 19% gives 23.80.
                const double valoare = l.faraTva == QLatin1String("1")
                                           ? cantitate * citeste(l.pretFaraTva) * (1.0 + citeste(l.cotaTva) / 100.0)
                                           : cantitate * citeste(l.pretCuTva);
                codComanda = QStringLiteral("-V");
                textComanda = faraZerouri(rotunjesteParCmEuro50Mini(valoare));
                scrieComanda(h, i);
                continue;
            }
            codComanda = QStringLiteral("SI");
            textComanda = l.denumire;
            pretComanda = formateazaCantitate(l.pretCuTva, mii, zec, 2);
            cantitateComanda = formateazaCantitate(l.cantitate, mii, zec, 3);
            grupaTvaComanda = grupaTVACasaMarcat(8, l.cotaTva);
            // A refused group abandons the whole receipt: the file is closed, but the program is
            // not started.
            if (grupaTvaRefuzata(grupaTvaComanda)) {
                mesajGrupaTvaLipsa(i + 1);
                CasaMarcat::inchideFisierComanda(h);
                return false;
            }
            scrieComanda(h, i);
            // The code carries the sign, so the text loses it: "+10" becomes "+%;10" and "-5"
            // becomes "-%;5".
            if (!l.coeficient.trimmed().isEmpty()) {
                initializeazaLinieComanda();
                if (numar(l.coeficient) > 0) {
                    codComanda = QStringLiteral("+%");
                    textComanda = QString(l.coeficient).remove(QLatin1Char('+'));
                } else {
                    codComanda = QStringLiteral("-%");
                    textComanda = QString(l.coeficient).remove(QLatin1Char('-'));
                }
                scrieComanda(h, i);
            }
        }
    }
    // The amount travels in textComanda and the kind of payment in pretComanda, the order
    // scrieComanda expects for "PV". A name other than these three leaves pretComanda untouched
    // here.
    scriePlati(h, bon, QStringLiteral("PV"), QStringLiteral("PV"), [&](const PlataBonFiscal &p) {
        textComanda = formateazaCantitate(p.suma, mii, zec, 2);
        const QString nume = p.denumire.trimmed().toUpper();
        if (nume == QLatin1String("NUMERAR"))
            pretComanda = QStringLiteral("cash");
        else if (nume == QLatin1String("CEC"))
            pretComanda = QStringLiteral("check");
        else if (nume == QLatin1String("CARD"))
            pretComanda = QStringLiteral("credit");
    });
    CasaMarcat::inchideFisierComanda(h);
    return executaComanda();
}

bool CMEURO50MINI::executaComanda()
{
    // In resident mode the written file is the whole job, so success here says nothing about
    // printing.
    if (modRezident == QLatin1String("1"))
        return true;
    if (!verificaProgramul())
        return false;
    if (!verificaArgumentele({}, {fisierPrint}))
        return false;
    const QStringList argumente{QStringLiteral("/receipt:registration:sale"), QStringLiteral("/file:") + fisierPrint};
    QString linie;
    // A failed run may have printed part of the receipt, so the message has the operator finish it
    // on the register and issue a new one with the remaining products; sending everything again
    // would repeat the printed ones.
    if (ruleazaProgram(argumente, &linie) != 0) {
        avertizeaza(
            QStringLiteral("Eroare"),
            textCasaMarcat::executieEronata(linie) + QStringLiteral("\r\nPosibile cauze :")
                + QStringLiteral("1 - setari incorecte (corepsondenta casa de marcat - program)\r\n")
                + QStringLiteral("2 - erori in timpul generarii bonului (bon tiparit partial), apasati TOTAL la "
                                 "casa de marcat si verificati produsele tiparite apoi generati un bon cu produsele "
                                 "ramase de tiparit.\r\n"));
        return false;
    }
    return true;
}
