/*
 * Writes receipts, reports and single commands as lines of a command file, then runs the maker's
 * program on it. Callers fill the shared line fields (code, text, price, quantity, groups) and
 * scrieComanda composes a line from them, so the fields are reset between lines. Opening the file
 * already writes the "H" line and closing it writes "F", preceded in some FPRINT setups by a "T"
 * line. The program is recognised by its path, which decides the price form and the arguments.
 */
#include "fiscal/datecsMP55.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/ui/dialogs.h"

DatecsMP55::DatecsMP55(const SetariCasaMarcat &s)
    : CasaMarcat(s)
{
    portCom = QStringLiteral("COM") + s.com;
    valoriImplicite(s, 22, 17);
    captionStergere = QStringLiteral("Eroare");
    stergereCuAvertizare = true;
}

bool DatecsMP55::esteFprint() const
{
    // Looks for the name anywhere in the path, in any letter case, so a folder name counts as
    // well.
    return caleFisierComanda.toUpper().contains(QLatin1String("FPRINT"));
}

bool DatecsMP55::esteDatprint() const
{
    return caleFisierComanda.toUpper().contains(QLatin1String("DATPRINT"));
}

void DatecsMP55::initializeazaLinieComanda()
{
    CasaMarcat::initializeazaLinieComanda();
    umComanda.clear();
}

QString DatecsMP55::formateazaPret(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal)
{
    QString t = taieZecimale(valoare, separatorMii, separatorZecimal, 2);
    // Dropping the point leaves the price in hundredths: 12.50 becomes 1250. pretPeLinie relies on
    // the last two digits being decimals when it puts the point back.
    t.remove(QLatin1Char('.'));
    return t;
}

QString DatecsMP55::formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                        const QString &separatorZecimal, int zecimale)
{
    return taieZecimale(valoare, separatorMii, separatorZecimal, zecimale);
}

QString DatecsMP55::prefix() const
{
    // With code S and logical number 1 this gives "S,1,______,_,__;".
    return codComanda + QLatin1Char(',') + numarLogic + QStringLiteral(",______,_,__;");
}

QString DatecsMP55::pretPeLinie(const QString &pret, bool vanzare) const
{
    // For FPRINT "1250" becomes "12.50". Prices under two characters pass unchanged, and so does a
    // price of spaces on a line that is not a sale.
    if (esteFprint() && (vanzare || !pret.trimmed().isEmpty()) && pret.size() >= 2)
        return pret.left(pret.size() - 2) + QLatin1Char('.') + pret.right(2);
    return pret;
}

bool DatecsMP55::cuLinieTotal() const
{
    return esteFprint() && !utilityFM()->citesteSetare(60);
}

// Composes the line from the current fields, the code choosing the layout. With a blank text,
// codes other than "P" give the bare prefix.
void DatecsMP55::scrieComanda(int handleFisier, int indexLinie)
{
    QString linie = prefix();
    const bool areText = !textComanda.trimmed().isEmpty();
    const QString produs = textComanda.left(maxLungimeProdus);
    if (codComanda == QLatin1String("H") || codComanda == QLatin1String("F")) {
        // header and end: the prefix alone
    } else if (codComanda == QLatin1String("A")) {
        if (areText)
            linie += textComanda;
    } else if (codComanda == QLatin1String("P")) {
        const int l = maxLungimeMesajPublicitar;
        // A text of 50 characters at width 22 gives pieces of 22, 22 and 6, each on its own line
        // with its own prefix. At 44 the last pass finds an empty piece and skips it.
        for (int j = 0; j <= textComanda.size() / l; ++j) {
            const QString bucata = textComanda.mid(j * l, l);
            if (bucata.trimmed().isEmpty())
                continue;
            if (j > 0)
                linie += QStringLiteral("\r\n") + prefix();
            linie += bucata + QStringLiteral(";;;;;");
        }
    } else if (codComanda == QLatin1String("T")) {
        if (areText)
            linie += textComanda + QLatin1Char(';') + pretPeLinie(pretComanda, false) + QStringLiteral(";;;;");
    } else if (codComanda == QLatin1String("S")) {
        if (areText) {
            // The field itself is overwritten, so it must be filled again before another sale
            // line: a second pass would turn "12.50" into "12..50".
            pretComanda = pretPeLinie(pretComanda, true);
            // Answering no leaves before the write, so this line does not reach the file; the
            // caller gets no sign of it.
            if (numar(pretComanda) < 0
                && !intrebaDaNu(QStringLiteral("Atentionare"),
                                textCasaMarcat::pretNegativ(indexLinie + 1, pretComanda)))
                return;
            if (utilityFM()->textInNumarFaraSeparator(cantitateComanda, QStringLiteral(".")) < 0
                && !intrebaDaNu(
                    QStringLiteral("Atentionare"),
                    textCasaMarcat::cantitateNegativa(indexLinie + 1, cantitateComanda, QStringLiteral("CORECTIE"))))
                return;
            linie += produs + QLatin1Char(';') + pretComanda + QLatin1Char(';') + cantitateComanda + QLatin1Char(';')
                     + departamentComanda + QLatin1Char(';') + grupaComanda + QLatin1Char(';') + grupaTvaComanda
                     + QStringLiteral(";0;0;") + sfarsitVanzare();
        }
    } else if (areText) {
        // The "C" lines of emiteBonFiscal end up here, with "0" or "1" as their text.
        linie += produs + QLatin1Char(';') + pretComanda + QLatin1Char(';') + QStringLiteral(";;;;");
    }
    scrieTextInFisier(linie + QStringLiteral("\r\n"), handleFisier);
}

int DatecsMP55::deschideFisierComanda()
{
    const int h = CasaMarcat::deschideFisierComanda();
    if (h < 0)
        return h;
    codComanda = QStringLiteral("H");
    // Every file opened through this method starts with the header, so callers write only what
    // follows. codComanda stays "H" until they set it.
    scrieComanda(h, 0);
    return h;
}

void DatecsMP55::inchideFisierComanda(int handleFisier)
{
    // The total must come before "F". Its text is "0" and its price is empty, which gives "0;;;;;"
    // after the prefix.
    if (cuLinieTotal()) {
        codComanda = QStringLiteral("T");
        textComanda = QStringLiteral("0");
        pretComanda.clear();
        scrieComanda(handleFisier, 0);
    }
    codComanda = QStringLiteral("F");
    scrieComanda(handleFisier, 0);
    CasaMarcat::inchideFisierComanda(handleFisier);
}

QStringList DatecsMP55::argumente() const
{
    QStringList a;
    // The order is positional. FPRINT with a fiscal series gets port, speed, command file and
    // series; DATPRINT gets the command file and then the answer file.
    const bool serial = esteFprint() && !seriaFiscala.isEmpty();
    if (serial)
        a << portCom << vitezaCom;
    a << fisierPrint;
    if (esteDatprint())
        a << fisierRaspuns;
    if (serial)
        a << seriaFiscala;
    return a;
}

bool DatecsMP55::executaComanda()
{
    return executaProgramSerial(argumente());
}

int DatecsMP55::verificaRaspuns()
{
    // In resident mode the file must first be picked up; a result other than 1 is returned at once
    // and the answer file is not checked.
    if (modRezident == QLatin1String("1")) {
        const int preluat = asteaptaPreluareaFisierului(4);
        if (preluat != 1)
            return preluat;
    }
    return verificaFisierRaspuns(false);
}

QString DatecsMP55::textTrimisPentruLog() const
{
    if (modRezident == QLatin1String("1"))
        return QStringLiteral("ResidentMode") + citesteFisierText(fisierRaspuns);
    return CasaMarcat::textTrimisPentruLog();
}

bool DatecsMP55::emiteBonFiscal(const BonFiscal &bon)
{
    bool partial = false;
    const int h = incepeBon(bon, partial);
    if (h < 0)
        return false;
    scrieAntetBon(h, bon);
    const QString mii = QStringLiteral(".");
    const QString zec = QStringLiteral(",");
    TprincipalFM *p = principalFM();
    const bool optiune127 = p->optiune127 != 0;
    // Decided by the first line for the whole receipt: if its department is blank, the swap below
    // is not applied to the later lines either.
    const bool primaCuDepartament = !bon.linii.isEmpty() && !bon.linii.first().departament.trimmed().isEmpty();

    const auto departamentSiGrupe = [&](const LinieBonFiscal &l) {
        departamentComanda = l.departament.trimmed().isEmpty() ? QStringLiteral("1") : l.departament;
        grupaComanda = l.grupa.trimmed().isEmpty() ? QStringLiteral("1") : l.grupa;
        umComanda = l.um.trimmed().isEmpty() ? QString() : l.um;
        grupaTvaComanda = grupaTVACasaMarcat(modelGrupeTva(), l.cotaTva);
        // With the option on, department 3 is sent as VAT group 3 in department 1. It runs after
        // the group is worked out from the VAT rate, which it replaces.
        if (optiune127 && primaCuDepartament && departamentComanda.trimmed().toInt() > 1) {
            grupaTvaComanda = departamentComanda;
            departamentComanda = QStringLiteral("1");
        }
    };

    if (partial) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("S");
        textComanda = bon.textPeBon + QStringLiteral(" PLATA PARTIALA");
        // A partial payment is written as one sale line of quantity 1 for the sum of the payments,
        // with the department and groups of the first line, instead of the lines themselves.
        pretComanda = formateazaPret(sumaPlatilor(bon), mii, zec);
        cantitateComanda = formateazaCantitate(QStringLiteral("1"), mii, zec, 3);
        if (!bon.linii.isEmpty())
            departamentSiGrupe(bon.linii.first());
        scrieComanda(h, 0);
    } else {
        for (int i = 0; i < bon.linii.size(); ++i) {
            const LinieBonFiscal &l = bon.linii.at(i);
            initializeazaLinieComanda();
            codComanda = QStringLiteral("S");
            textComanda = l.denumire;
            pretComanda = formateazaPret(l.pretCuTva, mii, zec);
            cantitateComanda = formateazaCantitate(l.cantitate, mii, zec, 3);
            // Moves the minus from quantity to price: -2 at 1000 becomes 2 at -1000. A price that
            // was already negative stays negative, as its own sign is removed first.
            if (optiune127 && numar(QString(l.cantitate).remove(p->separatorMii)) < 0) {
                cantitateComanda.remove(QLatin1Char('-'));
                pretComanda.remove(QLatin1Char('-'));
                pretComanda.prepend(QLatin1Char('-'));
            }
            departamentSiGrupe(l);
            if (grupaTvaRefuzata(grupaTvaComanda)) {
                mesajGrupaTvaLipsa(i + 1);
                // Closing releases the file, but returning before executaComanda means the receipt
                // is not run.
                inchideFisierComanda(h);
                return false;
            }
            scrieComanda(h, i);
            if (!l.coeficient.trimmed().isEmpty()) {
                initializeazaLinieComanda();
                codComanda = QStringLiteral("C");
                // The sign travels in the text and the size in the price: a coefficient of -10
                // gives text "1" and an amount without its minus, a positive one gives "0". This
                // line must directly follow its sale line.
                textComanda = numar(l.coeficient) > 0 ? QStringLiteral("0") : QStringLiteral("1");
                pretComanda = formateazaCantitate(l.coeficient, mii, zec, 2).remove(QLatin1Char('-'));
                scrieComanda(h, i);
            }
        }
    }
    if (!bon.textPeBon.trimmed().isEmpty()) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("P");
        textComanda = bon.textPeBon;
        scrieComanda(h, 0);
    }
    // The lambda fills in the text and price of a payment: the payment code as text, the amount in
    // hundredths.
    scriePlati(h, bon, QStringLiteral("T"), QStringLiteral("T"), [&](const PlataBonFiscal &pl) {
        textComanda = QString::number(pl.codModPlata);
        pretComanda = formateazaPret(pl.suma, mii, zec);
    });
    codComanda = QStringLiteral("F");
    inchideFisierComanda(h);
    return executaComanda();
}

void DatecsMP55::emiteRaport(const QString &tipRaport)
{
    const int h = deschideFisierComanda();
    if (h < 0)
        return;
    initializeazaLinieComanda();
    codComanda = QStringLiteral("A");
    textComanda = QStringLiteral(";;") + tipRaport + QStringLiteral(";;;");
    scrieComanda(h, 0);
    initializeazaLinieComanda();
    codComanda = QStringLiteral("F");
    scrieComanda(h, 0);
    // The base close is called directly because "F" is already written; this class's own close
    // would write it again and might put a total line into a report.
    CasaMarcat::inchideFisierComanda(h);
    executaComanda();
}
