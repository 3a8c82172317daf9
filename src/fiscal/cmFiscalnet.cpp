/*
 * Writes receipts and X or Z reports as "^"-separated commands for the FiscalNet program, then
 * starts it or, in resident mode, leaves the file for the service. Each record is built in shared
 * fields that initializeazaLinieComanda resets and scrieComanda prints according to codComanda. A
 * receipt goes out in a set order: client fiscal code, sale lines with their long names and
 * percentages, receipt text, company message, payments. The file is closed before executaComanda,
 * which passes on to the base class in both modes.
 */
#include "fiscal/cmFiscalnet.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/ui/dialogs.h"

#include <QFile>

#include <cmath>

using platform::ui::Icon;

namespace {

QString separatorMii()
{
    return QString(principalFM()->separatorMii);
}

QString separatorZecimal()
{
    return QString(principalFM()->separatorZecimal);
}

// A whole number of units: 0,5 kg is 500 thousandths, not "0500".
QString faraZerouriInitiale(QString t)
{
    // The sign is set aside so that zeros behind it are found too: "-0050" gives "-50". The last
    // digit stays, so "000" gives "0".
    const bool minus = t.startsWith(QLatin1Char('-'));
    if (minus)
        t.remove(0, 1);
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return minus ? QLatin1Char('-') + t : t;
}

} // namespace

CMFiscalnet::CMFiscalnet(const SetariCasaMarcat &s)
    : CasaMarcat(s)
{
    // The serial settings belong to the FiscalNet program, not to this driver.
    portCom.clear();
    vitezaCom.clear();
    seriaFiscala.clear();
    departamentComanda = QStringLiteral("0");
    grupaComanda = QStringLiteral("0");
    grupaTvaComanda = QStringLiteral("1");
    maxLungimeProdus = s.maxLungimeProdus > 0 ? s.maxLungimeProdus : 22;
    // Must stay above zero: scrieTextPeLinii and scrieMesajPublicitar advance by this width, and a
    // step of 0 would never end their loops.
    maxLungimeMesajPublicitar = s.maxLungimeMesajPublicitar > 0 ? s.maxLungimeMesajPublicitar : 28;
}

// The fields outlive a record, so without this reset a unit, price or quantity from the previous
// line could slip into the next one. The code falls back to "S", therefore callers set theirs
// after this call.
void CMFiscalnet::initializeazaLinieComanda()
{
    codComanda = QStringLiteral("S");
    departamentComanda = QStringLiteral("0");
    grupaComanda = QStringLiteral("0");
    grupaTvaComanda = QStringLiteral("1");
    numarLogic.clear();
    textComanda.clear();
    umComanda.clear();
    pretComanda.clear();
    cantitateComanda.clear();
}

// Thousands separators go first, then the decimal one becomes a point; in the reverse order a "."
// for thousands would take the new decimal point with it. "1.234,50" passes through "1234.50" and
// ends as "123450".
QString CMFiscalnet::formateazaPret(const QString &valoare, const QString &separatorMii,
                                    const QString &separatorZecimal)
{
    QString t = valoare;
    if (!separatorMii.isEmpty())
        t.remove(separatorMii);
    if (!separatorZecimal.isEmpty())
        t.replace(separatorZecimal, QStringLiteral("."));
    // The point and a minus count towards the nine characters: "123456.78" still fits,
    // "1234567.89" does not.
    if (t.trimmed().size() > 9) {
        avertizeaza(QStringLiteral("Atentionare"),
                    QStringLiteral("ATENTIE!\r\nPretul produsului nu este corect!\r\nAre mai mult de 8 "
                                   "caractere.\r\nCorectati pretul pentru a putea fi emis bonul fiscal!"));
        return QStringLiteral("  ");
    }
    return faraZerouriInitiale(taieZecimale(t, QString(), QString(), 2).remove(QLatin1Char('.')));
}

// The minus is dropped because the "VS" code already marks a reversal: with three decimals "-1,25"
// gives "1250".
QString CMFiscalnet::formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                         const QString &separatorZecimal, int zecimale)
{
    QString t = valoare;
    t.remove(QLatin1Char('-'));
    return faraZerouriInitiale(taieZecimale(t, separatorMii, separatorZecimal, zecimale).remove(QLatin1Char('.')));
}

// Sales and reversals have fixed positions, so their empty fields are kept:
// "S^Paine^250^1000^BUC^1^1" is text, price, quantity, unit, VAT group and department. Discounts
// and surcharges take only a value, and reports end in a bare "^".
void CMFiscalnet::scrieComanda(int handleFisier, int)
{
    QString linie = codComanda;
    const QString sep = QStringLiteral("^");
    if (codComanda.trimmed().isEmpty()) {
        linie.clear();
    } else if (codComanda == QLatin1String("S") || codComanda == QLatin1String("VS")) {
        linie += sep + textComanda + sep + pretComanda + sep + cantitateComanda + sep + umComanda + sep
                 + grupaTvaComanda + sep + departamentComanda;
    } else if (codComanda == QLatin1String("DV") || codComanda == QLatin1String("MV")
               || codComanda == QLatin1String("DP") || codComanda == QLatin1String("MP")) {
        linie += sep + pretComanda;
    } else if (codComanda == QLatin1String("X") || codComanda == QLatin1String("Z")) {
        linie += sep;
    } else {
        // Payments and text lines land here, where a blank field is left out together with its
        // "^": "P^1^2500", "TL^text".
        if (!textComanda.trimmed().isEmpty())
            linie += sep + textComanda;
        if (!pretComanda.trimmed().isEmpty())
            linie += sep + pretComanda;
    }
    scrieTextInFisier(linie + QStringLiteral("\r\n"), handleFisier);
}

void CMFiscalnet::scrieTextPeLinii(int handleFisier)
{
    // Copied first, because the reset inside the loop clears textComanda. At a width of 28, a text
    // of 60 characters gives lines of 28, 28 and 4.
    QString sursa = textComanda.trimmed();
    while (!sursa.isEmpty()) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("TL");
        textComanda = sursa.left(maxLungimeMesajPublicitar);
        scrieComanda(handleFisier, 0);
        sursa = sursa.mid(maxLungimeMesajPublicitar);
    }
}

void CMFiscalnet::scrieMesajPublicitar(int handleFisier)
{
    const int n = citesteLungimeMesajBon();
    // Positions in the message count from 1: with 60 characters and a width of 28 the fragments
    // start at 1, 29 and 57.
    for (int p = 1; p <= n; p += maxLungimeMesajPublicitar) {
        QString fragment = citesteFragmentMesajBon(p, maxLungimeMesajPublicitar);
        fragment.replace(QLatin1Char(';'), QLatin1Char(','));
        // A line break left in the text would end the record early, since each command takes one
        // line.
        fragment.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        initializeazaLinieComanda();
        codComanda = QStringLiteral("TL");
        textComanda = fragment;
        scrieComanda(handleFisier, 0);
    }
}

bool CMFiscalnet::emiteBonFiscal(const BonFiscal &bon)
{
    bool partial = false;
    const int h = incepeBon(bon, partial);
    if (h < 0)
        return false;
    const QString mii = separatorMii();
    const QString zec = separatorZecimal();
    const auto departament = [](const LinieBonFiscal &l) {
        return l.numeDepartament.trimmed().isEmpty() ? QStringLiteral("1") : l.numeDepartament;
    };
    if (!bon.codFiscalClient.isEmpty())
        scrieTextInFisier(QStringLiteral("CF^") + bon.codFiscalClient + QStringLiteral("\r\n"), h);
    if (partial) {
        // value(0) gives an empty line when the receipt has none, where at(0) would be out of
        // range.
        const LinieBonFiscal prima = bon.linii.value(0);
        initializeazaLinieComanda();
        codComanda = QStringLiteral("S");
        textComanda = bon.textPeBon + QStringLiteral(" PLATA PARTIALA");
        umComanda = QStringLiteral("BUC");
        pretComanda = formateazaPret(sumaPlatilor(bon), mii, zec);
        cantitateComanda = formateazaCantitate(QStringLiteral("1"), mii, zec, 3);
        departamentComanda = departament(prima);
        grupaTvaComanda = grupaTVACasaMarcat(12, prima.cotaTva);
        scrieComanda(h, 0);
    } else {
        for (int i = 0; i < bon.linii.size(); ++i) {
            const LinieBonFiscal &l = bon.linii.at(i);
            initializeazaLinieComanda();
            grupaTvaComanda = grupaTVACasaMarcat(12, l.cotaTva);
            // Compared as text: "-1" sorts before "0" because "-" precedes the digits, and so does
            // an empty group, while "1" or "12" passes.
            if (grupaTvaComanda < QStringLiteral("0")) {
                mesajGrupaTvaLipsa(i + 1);
                inchideFisierComanda(h);
                return false;
            }
            const bool pretNegativ = l.pretCuTva.trimmed().startsWith(QLatin1Char('-'));
            const bool cantitateNegativa = l.cantitate.trimmed().startsWith(QLatin1Char('-'));
            // One negative sign makes the line a reversal; two would cancel each other, so the
            // receipt is refused and the program not started.
            if (pretNegativ && cantitateNegativa) {
                avertizeaza(QStringLiteral("Atentionare"),
                            QStringLiteral("ATENTIE!\r\nCANTITATEA si PRETUL la pozitia ") + QString::number(i)
                                + QStringLiteral(" sunt negative. Doar unul din cele doua pot fi "
                                                 "negative.\r\nEfectuati corectille necesare.\r\n\r\n"));
                inchideFisierComanda(h);
                return false;
            }
            const QString denumire = l.denumire.trimmed();
            // Only the start of a long name fits the sale record. The rest follows at once as "TL"
            // lines: 30 characters at a limit of 22 leave 8 for them.
            textComanda = denumire.size() > maxLungimeProdus ? l.denumire.left(maxLungimeProdus) : l.denumire;
            cantitateComanda = formateazaCantitate(l.cantitate, mii, zec, 3);
            departamentComanda = departament(l);
            if (!pretNegativ && !cantitateNegativa) {
                codComanda = QStringLiteral("S");
                umComanda = l.um.left(3).leftJustified(3, QLatin1Char(' '));
                pretComanda = formateazaPret(l.pretCuTva, mii, zec);
            } else {
                codComanda = QStringLiteral("VS");
                umComanda = l.um.left(3);
                // The reversal code replaces the sign, so the price must end up positive whichever
                // side was negative: -3,50 is turned round here, while 3,50 with a negative
                // quantity becomes -3,50 and loses its "-" in the next step. Both give 350.
                const double pret = -utilityFM()->textInNumarFaraSeparator(l.pretCuTva, mii);
                pretComanda = formateazaPret(scrieNumar(pret, 2), mii, zec).remove(QLatin1Char('-'));
            }
            scrieComanda(h, i);
            if (denumire.size() > maxLungimeProdus) {
                initializeazaLinieComanda();
                codComanda = QStringLiteral("TL");
                textComanda = denumire.mid(maxLungimeProdus);
                scrieTextPeLinii(h);
            }
            if (!l.coeficient.trimmed().isEmpty()) {
                const double coeficient = numar(l.coeficient);
                initializeazaLinieComanda();
                // The code tells the direction and the value is positive, in hundredths of a
                // percent: 10 gives "MP^1000" and -10 gives "DP^1000". Zero takes the "DP" side.
                codComanda = coeficient > 0 ? QStringLiteral("MP") : QStringLiteral("DP");
                pretComanda = formateazaPret(scrieNumar(std::fabs(coeficient), 2), mii, zec);
                scrieComanda(h, i);
            }
        }
    }
    if (!bon.textPeBon.trimmed().isEmpty()) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("TL");
        textComanda = bon.textPeBon;
        scrieTextPeLinii(h);
    }
    scrieMesajPublicitar(h);
    // One reset is enough for all payments, as a "P" record uses only the text and the price, and
    // both are set again on each pass.
    initializeazaLinieComanda();
    codComanda = QStringLiteral("P");
    for (const PlataBonFiscal &p : bon.plati) {
        const QString suma = p.suma.trimmed();
        if (p.codModPlata < 1 || suma.isEmpty() || suma == QLatin1String("0"))
            continue;
        textComanda = QString::number(p.codModPlata);
        pretComanda = formateazaPret(p.suma, mii, zec);
        scrieComanda(h, 0);
    }
    inchideFisierComanda(h);
    return executaComanda();
}

bool CMFiscalnet::executaComanda()
{
    // Only the non-resident mode starts the program, and a non-zero exit status ends there with
    // its output shown, before the base class takes over.
    if (modRezident != QLatin1String("1")) {
        if (!verificaProgramul())
            return false;
        if (!verificaArgumentele({}, {fisierPrint}))
            return false;
        QString linie;
        if (ruleazaProgram({fisierPrint}, &linie) != 0) {
            avertizeaza(QStringLiteral("Eroare"), textCasaMarcat::executieEronata(linie));
            return false;
        }
    }
    return CasaMarcat::executaComanda();
}

int CMFiscalnet::verificaRaspuns()
{
    // The wait fills a blank box with its default but leaves it hidden.
    const bool vizibil = timpRaspunsVizibil;
    asteaptaTimpRaspuns(4);
    timpRaspunsVizibil = vizibil;
    // Without an answer file name there is nothing to inspect, so the receipt is reported as
    // correct once the wait is over.
    if (fisierRaspuns.isEmpty()) {
        avertizeaza(QStringLiteral("SUCCES"), textCasaMarcat::bonCorect, Icon::Information);
        return 1;
    }
    return verificaFisierRaspuns(true);
}

// The kind is set after the reset, which would otherwise leave the sale code "S". "Z" gives the
// single line "Z^"; the outcome is not returned to the caller.
void CMFiscalnet::emiteRaport(const QString &tipRaport)
{
    const int h = deschideFisierComanda();
    initializeazaLinieComanda();
    codComanda = tipRaport;
    textComanda.clear();
    scrieComanda(h, 0);
    inchideFisierComanda(h);
    executaComanda();
}
