// Numbers in the company's separators: reading, writing, the money rounding
// rule, the VAT and price computations, and the small text helpers.
#include "common/utility.h"

#include "app/principal.h"
#include "platform/formatsettings.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// A number as decimal digits: sign, the digits before the point (no leading
// zeros, "0" at least) and those after it (no trailing zeros).
struct NumarZecimal {
    // May stay true after rounding has brought all digits to zero, so scrieNumar asks esteZero
    // before it writes a minus.
    bool negativ = false;
    QString intreg = QStringLiteral("0");
    QString fractie;
};

// The value taken to 15 significant digits (the precision of the program's
// number texts).
NumarZecimal descompune(double valoare)
{
    NumarZecimal n;
    // NaN and infinity come out as plain zero too, since their printed form has no digits to
    // split. A number written through scrieNumar therefore shows them as 0.
    if (valoare == 0.0 || !std::isfinite(valoare))
        return n;
    n.negativ = valoare < 0;
    char text[64];
    // Gives one digit, the point and 14 more digits. 1234.5 prints as 1.23450000000000e+03, so
    // inainte is 4 and the parts become "1234" and "5". Working on these digits hides the binary
    // error: 1.005 is held slightly below its value, yet its digits end in a true 5 and round up.
    std::snprintf(text, sizeof text, "%.14e", std::fabs(valoare));
    const QString s = QString::fromLatin1(text);
    const int e = s.indexOf(QLatin1Char('e'));
    const QString cifre = s.left(e).remove(QLatin1Char('.')); // 15 digits
    const int inainte = s.mid(e + 1).toInt() + 1; // digits before the point
    // For values under 0.1 the zeros after the point must be put back. 0.05 has exponent -2, so
    // inainte is -1 and one zero goes before the digits, giving the fraction "05" after trimming.
    if (inainte <= 0) {
        n.intreg = QStringLiteral("0");
        n.fractie = QString(-inainte, QLatin1Char('0')) + cifre;
    } else if (inainte >= cifre.size()) {
        // Beyond 15 digits the rest is filled with zeros, as the lower digits are not kept.
        n.intreg = cifre + QString(inainte - cifre.size(), QLatin1Char('0'));
    } else {
        n.intreg = cifre.left(inainte);
        n.fractie = cifre.mid(inainte);
    }
    while (n.fractie.endsWith(QLatin1Char('0')))
        n.fractie.chop(1);
    return n;
}

// Adds one unit at the last digit of a digit string.
QString adaugaUnu(QString cifre)
{
    // Carries from right to left: "129" becomes "130". When all digits are 9 the text grows by
    // one, "99" to "100", so callers must split the result counting from the right.
    for (int i = cifre.size() - 1; i >= 0; --i) {
        if (cifre[i] == QLatin1Char('9')) {
            cifre[i] = QLatin1Char('0');
        } else {
            cifre[i] = QChar(cifre[i].unicode() + 1);
            return cifre;
        }
    }
    return QLatin1Char('1') + cifre;
}

// Rounds to that many decimals, halves away from zero.
NumarZecimal rotunjeste(NumarZecimal n, int zecimale)
{
    zecimale = qMax(0, zecimale);
    // A short fraction is filled with zeros, so the result has exactly zecimale digits after the
    // point in both branches.
    if (n.fractie.size() <= zecimale) {
        n.fractie += QString(zecimale - n.fractie.size(), QLatin1Char('0'));
        return n;
    }
    // Only the first dropped digit decides. The sign is held apart, so negative values round away
    // from zero in the same way.
    const bool inSus = n.fractie.at(zecimale) >= QLatin1Char('5');
    // Both parts are joined so that a carry can cross the point. 9.995 at two decimals gives
    // "999", then "1000", which is split from the right into "10" and "00".
    QString cifre = n.intreg + n.fractie.left(zecimale);
    if (inSus)
        cifre = adaugaUnu(cifre);
    n.intreg = cifre.left(cifre.size() - zecimale);
    n.fractie = cifre.right(zecimale);
    while (n.intreg.size() > 1 && n.intreg.startsWith(QLatin1Char('0')))
        n.intreg.remove(0, 1);
    return n;
}

bool esteZero(const NumarZecimal &n)
{
    // The pattern also matches empty text, so a number without a fraction can count as zero.
    static const QRegularExpression zerouri(QStringLiteral("^0*$"));
    return zerouri.match(n.intreg).hasMatch() && zerouri.match(n.fractie).hasMatch();
}

} // namespace

// --- Private number helpers ---

double TutilityFM::citesteNumar(const QString &text, QChar separatorZecimal)
{
    // Accepts forms such as "12", "12.", ".5" and "-1e3". Inner blanks, thousand separators and
    // words such as "nan" do not match.
    static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    QString t = text.trimmed();
    bool valid = !t.isEmpty();
    // When the decimal separator is not the point, a point in the text is refused before the
    // replacement. Otherwise "1.234" would pass as a little over one in a comma format.
    if (valid && separatorZecimal != QLatin1Char('.')) {
        valid = !t.contains(QLatin1Char('.'));
        t.replace(separatorZecimal, QLatin1Char('.'));
    }
    bool ok = false;
    // The C locale keeps the reading independent of the system's settings. ok stays false when the
    // text is refused earlier, so the one test below covers all failures.
    const double valoare = valid && forma.match(t).hasMatch() ? QLocale::c().toDouble(t, &ok) : 0.0;
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' nu este un numar valid").arg(text).toStdString());
    return valoare;
}

QString TutilityFM::scrieNumar(double valoare, int zecimale, QChar separatorMii, QChar separatorZecimal)
{
    const NumarZecimal n = rotunjeste(descompune(valoare), zecimale);
    QString intreg = n.intreg;
    // Groups are marked from the right, so each insertion leaves the positions still to come
    // unchanged: "1234567" becomes "1234.567", then "1.234.567". A null separator means no
    // grouping.
    if (!separatorMii.isNull())
        for (int i = intreg.size() - 3; i > 0; i -= 3)
            intreg.insert(i, separatorMii);
    // The minus is dropped when nothing is left after rounding: -0.004 at two decimals is "0.00"
    // and not "-0.00".
    QString text = (n.negativ && !esteZero(n)) ? QStringLiteral("-") + intreg : intreg;
    if (zecimale > 0)
        text += separatorZecimal + n.fractie;
    return text;
}

bool TutilityFM::esteIntreg(double valoare)
{
    // Judged on 15 significant digits, so 3.0000000000000004 left by a computation still counts as
    // whole.
    return descompune(valoare).fractie.isEmpty();
}

QVariant TutilityFM::valoareCheie(const QString &valoare)
{
    // Eighteen digits always fit a 64-bit integer, so the conversion cannot overflow. Other keys
    // go back as the text received, with their blanks.
    static const QRegularExpression intreg(QStringLiteral("^[+-]?\\d{1,18}$"));
    const QString t = valoare.trimmed();
    if (intreg.match(t).hasMatch())
        return t.toLongLong();
    return valoare;
}

QVariant TutilityFM::numarSql(double valoare)
{
    // Writes a point whatever the format settings are, and 15 digits cut off binary noise: 0.1 +
    // 0.2 is sent as "0.3".
    return QString::number(valoare, 'g', 15);
}

// --- Numbers ---

double TutilityFM::textInNumar(const QString &text)
{
    const platform::FormatSettings &format = platform::formatSettings();
    QString t = text;
    // Separators are removed wherever they stand, with no check of the groups. With a point for
    // thousands, "1.234,50" reads as 1234.5 and "1.5" as 15. Blank text counts as 0; other
    // unreadable text throws from citesteNumar.
    if (!format.thousandSeparator.isNull())
        t.remove(format.thousandSeparator);
    t = t.trimmed();
    if (t.isEmpty())
        return 0.0;
    return citesteNumar(t, format.decimalSeparator);
}

double TutilityFM::textInNumarFaraSeparator(const QString &text, const QString &separator)
{
    // Only the thousand separator comes from the caller; the decimal one is still that of the
    // format settings, so the two must not be the same character.
    QString t = text;
    if (!separator.isEmpty())
        t.remove(separator);
    t = t.trimmed();
    if (t.isEmpty())
        return 0.0;
    return citesteNumar(t, platform::formatSettings().decimalSeparator);
}

QString TutilityFM::formateazaNumar(const QString &text, int zecimale)
{
    if (text.trimmed().isEmpty())
        return QString();
    double valoare = 0.0;
    // Unreadable text gives an empty result here, where the other callers of textInNumar let the
    // exception pass.
    try {
        valoare = textInNumar(text);
    } catch (const std::invalid_argument &) {
        return QString();
    }
    const platform::FormatSettings &format = platform::formatSettings();
    // Whole values lose their decimals: with two decimals asked, "1234" becomes "1.234" but
    // "1234,5" becomes "1.234,50" in a point and comma format. The test looks at the value before
    // rounding, so 2.001 shows as "2,00".
    return scrieNumar(valoare, esteIntreg(valoare) ? 0 : zecimale, format.thousandSeparator, format.decimalSeparator);
}

QString TutilityFM::formateazaValoare(double valoare, int zecimale)
{
    const platform::FormatSettings &format = platform::formatSettings();
    return scrieNumar(valoare, zecimale, format.thousandSeparator, format.decimalSeparator);
}

double TutilityFM::rotunjesteValoare(double valoare, int zecimale)
{
    if (zecimale == 2) {
        // A third decimal of exactly 5 first moves the value 0.001 away from zero.
        const NumarZecimal n = descompune(valoare);
        // The length is tested first because trailing zeros are trimmed: 2.5 has a single decimal
        // and no third one to read.
        if (n.fractie.size() >= 3 && n.fractie.at(2) == QLatin1Char('5'))
            valoare += valoare > 0 ? 0.001 : -0.001;
    }
    // Rounds by writing the number and reading it back, so the result has the same digits as the
    // printed text. The fixed point and the missing thousand separator keep it free of the format
    // settings.
    return citesteNumar(scrieNumar(valoare, zecimale, QChar(), QLatin1Char('.')), QLatin1Char('.'));
}

double TutilityFM::calculeazaValoareFaraTva(const QString &cantitate, const QString &pret, const QString &cotaTva,
                                            const QString &pretFaraTva)
{
    const QString mii = QString(principalFM()->separatorMii);
    const double q = textInNumarFaraSeparator(cantitate, mii);
    const double p = textInNumarFaraSeparator(pret, mii);
    const double r = textInNumarFaraSeparator(cotaTva, mii);
    // "1" marks a price that has no VAT in it, so the product is already the result. Otherwise the
    // VAT is taken out: 2 pieces at 119 with rate 19 give 238 / 1.19 = 200. Rounding comes once,
    // at the end.
    if (pretFaraTva == QLatin1String("1"))
        return rotunjesteValoare(q * p, 2);
    return rotunjesteValoare(q * p / (1 + r / 100), 2);
}

double TutilityFM::calculeazaValoareCuTva(const QString &cantitate, const QString &pret, const QString &cotaTva,
                                          const QString &pretFaraTva)
{
    // The settings are changed before the texts are read, since the reading takes its decimal
    // separator from them. They stay changed after the return, for the other methods that read or
    // write numbers too.
    platform::formatSettings().thousandSeparator = QLatin1Char('.');
    platform::formatSettings().decimalSeparator = QLatin1Char(',');
    const QString mii = QString(principalFM()->separatorMii);
    const double q = textInNumarFaraSeparator(cantitate, mii);
    const double p = textInNumarFaraSeparator(pret, mii);
    const double r = textInNumarFaraSeparator(cotaTva, mii);
    // The reverse of the choice in calculeazaValoareFaraTva: 2 at 100 with rate 19 give 238 for a
    // price without VAT, while a price that includes it is only multiplied.
    if (pretFaraTva == QLatin1String("1"))
        return rotunjesteValoare(q * p * (1 + r / 100), 2);
    return rotunjesteValoare(q * p, 2);
}

QString TutilityFM::calculeazaPretCuTva(const QString &valoare, const QString &procent)
{
    return calculeazaPretCuTvaZecimale(valoare, procent, principalFM()->optiune3);
}

QString TutilityFM::calculeazaPretCuTvaZecimale(const QString &valoare, const QString &procent, int zecimale)
{
    // A blank price reads as 0 and is written as a zero with decimals, whereas
    // calculeazaPretFaraTvaZecimale returns empty text for it.
    const double v = textInNumar(valoare);
    const double p = textInNumar(procent);
    const platform::FormatSettings &format = platform::formatSettings();
    return scrieNumar(v * (1 + p / 100), zecimale, format.thousandSeparator, format.decimalSeparator);
}

QString TutilityFM::calculeazaPretFaraTva(const QString &valoare, const QString &procent)
{
    return calculeazaPretFaraTvaZecimale(valoare, procent, principalFM()->optiune3);
}

QString TutilityFM::calculeazaPretFaraTvaZecimale(const QString &valoare, const QString &procent, int zecimale)
{
    if (valoare.trimmed().isEmpty())
        return QString();
    const double v = textInNumar(valoare);
    const double p = textInNumar(procent);
    const platform::FormatSettings &format = platform::formatSettings();
    return scrieNumar(v / (1 + p / 100), zecimale, format.thousandSeparator, format.decimalSeparator);
}

QString TutilityFM::calculeazaPretReferinta(const QString &pret, const QString &cantitatePachet,
                                            const QString &cantitateReferinta)
{
    if (pret.trimmed().isEmpty() || cantitatePachet.trimmed().isEmpty() || cantitateReferinta.trimmed().isEmpty())
        return QString();
    const double p = textInNumar(pret);
    const double pachet = textInNumar(cantitatePachet);
    const double referinta = textInNumar(cantitateReferinta);
    // Brings the package price to the reference quantity: 12 for a package of 400 and a reference
    // of 1000 gives 12 * 1000 / 400 = 30. A zero package is caught before it can divide.
    const double rezultat = (p == 0 || pachet == 0 || referinta == 0) ? 0.0 : p * referinta / pachet;
    const platform::FormatSettings &format = platform::formatSettings();
    return scrieNumar(rezultat, 2, format.thousandSeparator, format.decimalSeparator);
}

QString TutilityFM::insereazaSpatiuDupaMoneda(const QString &moneda, const QString &text)
{
    // Searching for an empty text would succeed at position 0, so an empty currency is treated as
    // not found. Not found returns empty text, not the original.
    const int pozitie = moneda.isEmpty() ? -1 : text.indexOf(moneda);
    if (pozitie < 0)
        return QString();
    QString rezultat = text;
    // Only the first occurrence gets the space: "EUR12" becomes "EUR 12".
    rezultat.insert(pozitie + moneda.size(), QLatin1Char(' '));
    return rezultat;
}

// --- Texts and codes ---

QString TutilityFM::eliminaSpatii(const QString &text)
{
    QString rezultat = text;
    return rezultat.remove(QLatin1Char(' '));
}

QString TutilityFM::codNumericFirma(const QString &codFiscal)
{
    QString cod = codFiscal.trimmed().toUpper();
    if (cod.isEmpty())
        return QStringLiteral("0");
    // Drops the leading characters up to the first digit or underscore: "ro123" becomes "123". A
    // code with neither ends up empty, while a blank one gives "0" above.
    while (!cod.isEmpty() && !cod.at(0).isDigit() && cod.at(0) != QLatin1Char('_'))
        cod.remove(0, 1);
    return cod;
}

QString TutilityFM::codificaTextXml(const QString &text)
{
    QString rezultat = text;
    // Must come first, because the replacements below insert ampersands of their own that would be
    // turned into underscores.
    rezultat.replace(QLatin1Char('&'), QLatin1Char('_'));
    rezultat.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    rezultat.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    rezultat.replace(QLatin1Char('\''), QStringLiteral("&rsquo;"));
    return rezultat;
}

QString TutilityFM::curataNumeFisier(const QString &text)
{
    static const QString interzise = QStringLiteral("/:*<>\\&\"'");
    QString rezultat = text;
    // Each forbidden character is replaced by one underscore, so the length stays the same:
    // "a/b:c" becomes "a_b_c".
    for (QChar &c : rezultat)
        if (interzise.contains(c))
            c = QLatin1Char('_');
    return rezultat;
}

QString TutilityFM::compuneTextSubsolDocument(const QString &sufix)
{
    Q_UNUSED(sufix);
    return textSubsolDocument;
}
