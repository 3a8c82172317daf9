// The amount in Romanian words, as printed under "Adica:" on receipts and cash
// documents: the words run together, the currency code right after the words
// of the integer part, then "si", the fraction in words and the subunit.
#include "common/utility.h"

#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// The gender of what is counted: the currency (masculine: lei, euro, bani),
// thousands (feminine: mii), millions and billions (neuter: milioane, miliarde).
enum class Gen { Masculin, Feminin, Neutru };

// Only 1 and 2 change with gender. Zero gives an empty string, so callers must deal with it
// beforehand.
QString unitate(int n, Gen gen)
{
    switch (n) {
    case 1: return gen == Gen::Feminin ? QStringLiteral("una") : QStringLiteral("unu");
    case 2: return gen == Gen::Masculin ? QStringLiteral("doi") : QStringLiteral("doua");
    case 3: return QStringLiteral("trei");
    case 4: return QStringLiteral("patru");
    case 5: return QStringLiteral("cinci");
    case 6: return QStringLiteral("sase");
    case 7: return QStringLiteral("sapte");
    case 8: return QStringLiteral("opt");
    case 9: return QStringLiteral("noua");
    default: return QString();
    }
}

// 1 .. 99
QString subOSuta(int n, Gen gen)
{
    static const char *const sprezece[]
        = {"zece",          "unsprezece",  "doisprezece",   "treisprezece", "paisprezece",
           "cincisprezece", "saisprezece", "saptesprezece", "optsprezece",  "nouasprezece"};
    static const char *const zeci[]
        = {"", "", "douazeci", "treizeci", "patruzeci", "cincizeci", "saizeci", "saptezeci", "optzeci", "nouazeci"};
    if (n < 10)
        return unitate(n, gen);
    if (n < 20) {
        // Among the teens only 12 has a second form: "doisprezece" for lei, "douasprezece" for mii
        // and milioane.
        if (n == 12 && gen != Gen::Masculin)
            return QStringLiteral("douasprezece");
        return QLatin1String(sprezece[n - 10]);
    }
    QString text = QLatin1String(zeci[n / 10]);
    // The gender matters only for the last digit: 42 gives "patruzecisidoi" for lei and
    // "patruzecisidoua" for mii.
    if (n % 10 != 0)
        text += QStringLiteral("si") + unitate(n % 10, gen);
    return text;
}

// 1 .. 999
QString subOMie(int n, Gen gen)
{
    QString text;
    // The hundreds are counted in the feminine whatever gen says, because "suta" is feminine: 200
    // lei starts with "douasute". The gender passed in applies only to the remainder below 100.
    const int sute = n / 100;
    if (sute == 1)
        text = QStringLiteral("osuta");
    else if (sute > 1)
        text = unitate(sute, Gen::Feminin) + QStringLiteral("sute");
    if (n % 100 != 0)
        text += subOSuta(n % 100, gen);
    return text;
}

// "douazeci de mii", "o suta de lei", but "doisprezece mii", "o suta unu lei".
bool cereDe(int n)
{
    // The last two digits decide: 20 to 99 need "de" and 1 to 19 do not. Zero needs it only for a
    // full hundred, so 100 and 300 do and a plain 0 does not.
    const int ultimele = n % 100;
    return ultimele == 0 ? n >= 100 : ultimele >= 20;
}

QString grupa(int n, const QString &unu, const QString &plural, Gen gen)
{
    // One has its own fused form with an article, such as "omie", which the general path would not
    // produce. For 21 thousands that path gives "douazecisiuna", "de" and "mii".
    if (n == 1)
        return unu;
    return subOMie(n, gen) + (cereDe(n) ? QStringLiteral("de") : QString()) + plural;
}

// A whole number of at most 12 digits.
QString intregInLitere(qlonglong n)
{
    if (n == 0)
        return QStringLiteral("zero");
    // The number is cut into groups of three digits, and groups of zero are skipped: 2000005 gives
    // "douamilioanecinci". With at most 12 digits the top group stays below 1000, as subOMie
    // expects.
    const int miliarde = static_cast<int>(n / 1000000000LL);
    const int milioane = static_cast<int>(n / 1000000LL % 1000);
    const int mii = static_cast<int>(n / 1000 % 1000);
    const int unitati = static_cast<int>(n % 1000);
    QString text;
    if (miliarde > 0)
        text += grupa(miliarde, QStringLiteral("unmiliard"), QStringLiteral("miliarde"), Gen::Neutru);
    if (milioane > 0)
        text += grupa(milioane, QStringLiteral("unmilion"), QStringLiteral("milioane"), Gen::Neutru);
    if (mii > 0)
        text += grupa(mii, QStringLiteral("omie"), QStringLiteral("mii"), Gen::Feminin);
    if (unitati > 0)
        text += subOMie(unitati, Gen::Masculin);
    return text;
}

// The subunit of a currency, singular and plural; empty for currencies without one.
QPair<QString, QString> subunitate(const QString &moneda)
{
    const QString cod = moneda.trimmed().toUpper();
    if (cod == QLatin1String("LEI") || cod == QLatin1String("RON"))
        return {QStringLiteral("ban"), QStringLiteral("bani")};
    if (cod == QLatin1String("EUR"))
        return {QStringLiteral("eurocent"), QStringLiteral("eurocent")};
    if (cod == QLatin1String("USD"))
        return {QStringLiteral("cent"), QStringLiteral("cent")};
    if (cod == QLatin1String("GBP"))
        return {QStringLiteral("pound"), QStringLiteral("pound")};
    return {};
}

// Adds one unit at the last digit of a digit string.
QString adaugaUnuUtilitySumaLitere(QString cifre)
{
    // The carry runs leftwards through the nines: "1299" becomes "1300". If every digit was a
    // nine, the loop ends and a leading 1 makes the string longer: "999" becomes "1000".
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

} // namespace

// Works on digit strings instead of floating point, so no cents are lost to binary rounding. For
// "1.234,56" and "LEI" the result is "omiedouasutetreizecisipatruLEIsicincizecisisasedebani". An
// empty sum counts as zero; other text that is not a number throws std::invalid_argument.
QString transformaSumaInLitere(const QString &suma, const QString &moneda)
{
    // This is a reference to the shared settings, so the separators set here stay in force after
    // the call.
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = QLatin1Char('.');
    format.decimalSeparator = QLatin1Char(',');

    static const QRegularExpression forma(QStringLiteral("^([+-]?)(\\d*)(?:,(\\d*))?$"));
    // Dots are only thousand separators here and are dropped before matching: "1.234,50" is
    // matched as "1234,50".
    const QString text = QString(suma).remove(QLatin1Char('.')).trimmed();
    const QRegularExpressionMatch m = forma.match(text);
    // The pattern alone would accept a lone sign or comma, hence the extra check for at least one
    // digit.
    if (!m.hasMatch() || (!text.isEmpty() && m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        throw std::invalid_argument(QStringLiteral("'%1' nu este un numar valid").arg(suma).toStdString());

    QString intreg = m.captured(2);
    QString fractie = m.captured(3);
    // Money has two decimals: "1,5" is 1 and 50 bani; a longer fraction is rounded (halves up).
    if (fractie.size() > 2) {
        const bool inSus = fractie.at(2) >= QLatin1Char('5');
        // Both parts are joined so that a carry can pass from the fraction into the integer part:
        // "9,996" becomes "999", then "1000", and splits again into 10 and 00.
        QString cifre = (intreg.isEmpty() ? QStringLiteral("0") : intreg) + fractie.left(2);
        if (inSus)
            cifre = adaugaUnuUtilitySumaLitere(cifre);
        intreg = cifre.left(cifre.size() - 2);
        fractie = cifre.right(2);
    }
    fractie = fractie.leftJustified(2, QLatin1Char('0'));
    // Leading zeros go before the length check, so that they do not count towards the 12 digits.
    // One digit is kept for zero.
    while (intreg.size() > 1 && intreg.startsWith(QLatin1Char('0')))
        intreg.remove(0, 1);

    // Checked after rounding, since 999999999999,995 grows to 13 digits. The caller then gets a
    // single space, not an empty string.
    if (intreg.size() > 12) {
        platform::ui::message(QStringLiteral("Nu poate transforma in litere valori ce depasesc sute de miliarde."),
                              QStringLiteral("Atentie"), platform::ui::Icon::Warning);
        return QStringLiteral(" ");
    }

    const qlonglong valoare = intreg.toLongLong();
    const int bani = fractie.toInt();
    QString litere;
    // The sign is judged on the rounded amount, so "-0,001" gives no "minus".
    if (m.captured(1) == QLatin1String("-") && (valoare != 0 || bani != 0))
        litere = QStringLiteral("minus");
    litere += intregInLitere(valoare) + moneda;
    if (bani == 0)
        return litere;

    const QPair<QString, QString> sub = subunitate(moneda);
    litere += QStringLiteral("si");
    // A currency without a known subunit gets the fraction in words with no unit after it.
    if (sub.first.isEmpty())
        return litere + subOSuta(bani, Gen::Masculin);
    if (bani == 1)
        return litere + QStringLiteral("un") + sub.first;
    return litere + subOSuta(bani, Gen::Masculin) + (cereDe(bani) ? QStringLiteral("de") : QString()) + sub.second;
}
