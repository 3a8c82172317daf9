/*
 * Turns a receipt into a text file of ";"-separated command lines and runs an external program on
 * it. emiteBonFiscal resets and fills the inherited command fields for one line at a time, and
 * scrieComanda turns their current content into text. Once the file is closed, executaComanda
 * starts the program and then hands over to the base class. Reports need no command file:
 * emiteRaport passes a switch and a code straight to the program.
 */
#include "fiscal/cmPartner.h"

#include "common/utility.h"
#include "platform/ui/dialogs.h"

using platform::ui::Icon;

namespace {

// Text that can't be read as a number counts as 0, so an empty quantity or price doesn't make a
// line look like a return in emiteBonFiscal.
double numarSauZero(const QString &text)
{
    try {
        return utilityFM()->textInNumarFaraSeparator(text, QStringLiteral("."));
    } catch (const std::invalid_argument &) {
        return 0;
    }
}

} // namespace

CMPartner::CMPartner(const SetariCasaMarcat &s)
    : CasaMarcat(s)
{
    valoriImplicite(s, 24, 23);
}

// The two separators passed in are ignored: prices are read with "." for thousands and "," for
// decimals, and cut to two decimals. formateazaCantitate does honour its separators.
QString CMPartner::formateazaPret(const QString &valoare, const QString &, const QString &)
{
    return taieZecimale(valoare, QStringLiteral("."), QStringLiteral(","), 2);
}

QString CMPartner::formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                       const QString &separatorZecimal, int zecimale)
{
    return taieZecimale(valoare, separatorMii, separatorZecimal, zecimale);
}

// The product code goes in when it parses as an int; letters or a 13-digit barcode, too big for an
// int, drop it. With code "12", idReper "345" and receipt text "BON77" the parts give
// "12345999999BON77", cut to the 13 characters "12345999999BO".
QString CMPartner::codCasaMarcat(const LinieBonFiscal &l, const QString &textPeBon)
{
    bool intreg = false;
    l.codProdus.trimmed().toInt(&intreg);
    QString cod = (intreg ? l.codProdus.trimmed() : QString()) + l.idReper.trimmed() + QStringLiteral("999999");
    if (!textPeBon.trimmed().isEmpty())
        cod += textPeBon;
    return cod.left(13);
}

void CMPartner::scrieComanda(int handleFisier, int indexLinie)
{
    // Codes that don't take the general body below. C, T and A get their own layouts further down;
    // H and F end up as the bare code and ";".
    static const QStringList faraCorp = {QStringLiteral("H"), QStringLiteral("A"), QStringLiteral("F"),
                                         QStringLiteral("C"), QStringLiteral("T")};
    QString linie = codComanda + QLatin1Char(';');
    if (!faraCorp.contains(codComanda) && !textComanda.trimmed().isEmpty()) {
        // A sale's text is the register code, ";" and the name: the name is cut.
        const int p = textComanda.indexOf(QLatin1Char(';')) + 1;
        // Without a ";" in the text indexOf gives -1, so p is 0 and the whole text is cut to
        // maxLungimeProdus. With one, the code before it is kept whole and doesn't use up the
        // name's length.
        linie += textComanda.left(p + maxLungimeProdus);
        linie += QLatin1Char(';') + pretComanda + QLatin1Char(';');
        if (codComanda == QLatin1String("S")) {
            if (pretComanda.trimmed().toDouble() < 0
                && !intrebaDaNu(QStringLiteral("Atentionare"),
                                textCasaMarcat::pretNegativ(indexLinie + 1, pretComanda)))
                return;
            if (cantitateComanda.trimmed().toDouble() < 0
                && !intrebaDaNu(
                    QStringLiteral("Atentionare"),
                    textCasaMarcat::cantitateNegativa(indexLinie + 1, cantitateComanda, QStringLiteral("REDUCERE"))))
                return;
            // A full sale looks like "S;123;Paine;4.50;2.000;1;1;1;;". The other codes that get
            // here leave the quantity, department, group and VAT fields empty, as in
            // "D;0;5.00;;;;".
            linie += cantitateComanda + QLatin1Char(';') + departamentComanda + QLatin1Char(';') + grupaComanda
                     + QLatin1Char(';') + grupaTvaComanda + QStringLiteral(";;");
        } else {
            linie += QStringLiteral(";;;");
        }
    }
    if (codComanda == QLatin1String("C") && !textComanda.trimmed().isEmpty()) {
        const int l = maxLungimeMesajPublicitar;
        // Splits a long message into several C lines within one write. With a limit of 30, 65
        // characters give pieces of 30, 30 and 5; 60 characters also reach k = 2, where the empty
        // piece is skipped. The limit must not be 0, since it is the divisor.
        for (int k = 0; textComanda.size() / l >= k; ++k) {
            const QString bucata = textComanda.mid(k * l, l);
            if (bucata.trimmed().isEmpty())
                continue;
            if (k > 0)
                linie += QStringLiteral("\r\nC;");
            linie += bucata + QStringLiteral(";;;;;");
        }
    }
    if (codComanda == QLatin1String("T") && !textComanda.trimmed().isEmpty())
        linie += textComanda + QLatin1Char(';') + pretComanda + QStringLiteral(";;");
    else if (codComanda == QLatin1String("A") && !textComanda.trimmed().isEmpty())
        linie += textComanda;
    scrieTextInFisier(linie + QStringLiteral("\r\n"), handleFisier);
}

bool CMPartner::emiteBonFiscal(const BonFiscal &bon)
{
    bool partial = false;
    const int h = incepeBon(bon, partial);
    if (h < 0)
        return false;
    const QString mii = QStringLiteral(".");
    const QString zec = QStringLiteral(",");
    const auto implicitUnu = [](const QString &t) { return t.trimmed().isEmpty() ? QStringLiteral("1") : t; };
    if (partial) {
        // value(0) gives a default line when the receipt has none, so the department and group
        // fall back to "1" through implicitUnu.
        const LinieBonFiscal prima = bon.linii.value(0);
        initializeazaLinieComanda();
        codComanda = QStringLiteral("S");
        // A partial payment replaces the item lines with one sale, quantity 1, priced at the sum
        // of the payments.
        textComanda = QStringLiteral("999;PLATA PARTIALA");
        pretComanda = formateazaPret(sumaPlatilor(bon), mii, zec);
        cantitateComanda = formateazaCantitate(QStringLiteral("1"), mii, zec, 3);
        departamentComanda = implicitUnu(prima.departament);
        grupaComanda = implicitUnu(prima.grupa);
        grupaTvaComanda = grupaTVACasaMarcat(5, prima.cotaTva);
        scrieComanda(h, 0);
        initializeazaLinieComanda();
        codComanda = QStringLiteral("C");
        textComanda = bon.textPeBon + QStringLiteral(" PLATA PARTIALA");
        scrieComanda(h, 0);
    } else {
        for (int i = 0; i < bon.linii.size(); ++i) {
            const LinieBonFiscal &l = bon.linii.at(i);
            initializeazaLinieComanda();
            if (numarSauZero(l.cantitate) < 0 || numarSauZero(l.pretNomenclator) < 0) {
                // A returned item: a value discount of the line's value.
                codComanda = QStringLiteral("D");
                textComanda = QStringLiteral("0");
                // The sign is dropped because the D code already marks the line as a discount. The
                // continue then skips both the sale and the percentage below.
                pretComanda = formateazaPret(l.valoare, mii, zec).remove(QLatin1Char('-'));
                scrieComanda(h, i);
                continue;
            }
            codComanda = QStringLiteral("S");
            textComanda = codCasaMarcat(l, bon.textPeBon) + QLatin1Char(';') + l.denumire;
            pretComanda = formateazaPret(l.pretCuTva, mii, zec);
            cantitateComanda = formateazaCantitate(l.cantitate, mii, zec, 3);
            departamentComanda = implicitUnu(l.departament);
            grupaComanda = implicitUnu(l.grupa);
            grupaTvaComanda = grupaTVACasaMarcat(5, l.cotaTva);
            scrieComanda(h, i);
            if (!l.coeficient.trimmed().isEmpty()) {
                const double procent = numar(l.coeficient);
                initializeazaLinieComanda();
                codComanda = QStringLiteral("D");
                // The type field carries the sign: "3" for a positive coefficient, "2" for zero or
                // a negative one. A coefficient of -10 gives "D;2;10.00;;;;", written right after
                // its sale.
                textComanda = procent > 0 ? QStringLiteral("3") : QStringLiteral("2");
                pretComanda = formateazaCantitate(l.coeficient, mii, zec, 2).remove(QLatin1Char('-'));
                scrieComanda(h, i);
            }
        }
    }
    if (!bon.textPeBon.trimmed().isEmpty()) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("C");
        textComanda = bon.textPeBon;
        scrieComanda(h, 0);
    }
    scriePlati(h, bon, QStringLiteral("T"), QStringLiteral("T"), [&](const PlataBonFiscal &p) {
        textComanda = QString::number(p.codModPlata);
        pretComanda = formateazaPret(p.suma, mii, zec);
    });
    // The file has to be closed before the program is started on it.
    inchideFisierComanda(h);
    return executaComanda();
}

bool CMPartner::executaComanda()
{
    if (!verificaProgramul())
        return false;
    if (!verificaArgumentele({}, {fisierPrint, fisierRaspuns}))
        return false;
    // The run line's echo leaves the answer file, empty, before the program starts.
    creeazaFisierRaspunsGol();
    QString linie;
    // A non-zero exit code stops here with a warning that shows the command line. On zero the base
    // class version takes over; its qualified name keeps the call from coming back to this
    // override.
    if (ruleazaProgram({QStringLiteral("/file"), fisierPrint}, &linie) != 0) {
        avertizeaza(QStringLiteral("Eroare"), textCasaMarcat::executieEronata(linie)
                                                  + QStringLiteral("\r\n\r\nVerificati fisierul ") + fisierRaspuns
                                                  + QStringLiteral(" pentru identificarea erorii sau contactati "
                                                                   "suportul tehnic!"));
        return false;
    }
    return CasaMarcat::executaComanda();
}

int CMPartner::verificaRaspuns()
{
    // In resident mode the answer is looked at after the wait for the pickup succeeds; a failed
    // wait is reported as -1.
    if (modRezident == QLatin1String("1") && !asteaptaPreluareaRezidenta(8, QStringLiteral("Eroare")))
        return -1;
    return verificaFisierRaspuns(false);
}

void CMPartner::emiteRaport(const QString &tipRaport)
{
    QStringList argumente{QStringLiteral("/report")};
    if (tipRaport == QLatin1String("Z")) {
        // No is the default button, so pressing Enter by reflex doesn't run the Z report.
        if (intreaba(QStringLiteral("Atentionare"),
                     QStringLiteral("Doriti scoaterea RAPORTLUI Z (inchidere zilnica)?"), Icon::Question,
                     platform::ui::Yes | platform::ui::No, platform::ui::No)
            != platform::ui::Yes)
            return;
        argumente << QStringLiteral("00");
    } else if (tipRaport == QLatin1String("X")) {
        argumente << QStringLiteral("10");
    } else if (tipRaport == QLatin1String("G")) {
        argumente << QStringLiteral("01");
    }
    if (!verificaArgumentele({}, {fisierRaspuns}))
        return;
    creeazaFisierRaspunsGol();
    QString linie;
    // The outcome is judged by the exit code alone, and the caller gets no result back, just the
    // warning on screen.
    if (ruleazaProgram(argumente, &linie) != 0)
        avertizeaza(QStringLiteral("Eroare"),
                    QStringLiteral("Executia comenzii de generare a raportului ") + tipRaport
                        + QStringLiteral(" eronata!\r\n") + QStringLiteral("Comanda executata este\r\n") + linie
                        + QStringLiteral("\r\n\r\nVerificati fisierul ") + fisierRaspuns
                        + QStringLiteral(" pentru identificarea erorii sau contactati suportul tehnic!"));
}
