/*
 * Extracts a company's data from the HTML source of a lookup page. The bytes go through
 * liniiPagina, which yields lines, and citestePagina then searches these for fixed labels and
 * reads each value a set number of lines further down. Most texts pass through
 * inlocuiesteDiacritice, which turns special letter sequences into plain letters. The page
 * addresses come from an ini file, with built-in defaults.
 */
#include "catalog/cautareFirmaPagina.h"

#include "catalog/utilityNomenclator.h"
#include "platform/sys/host.h"

#include <QByteArray>
#include <QSettings>

#include <limits>

namespace cautareFirma {

namespace {

// Bytes as characters of the 8-bit page text.
QString octeti(std::initializer_list<unsigned char> b)
{
    QByteArray a;
    for (unsigned char c : b)
        a.append(char(c));
    // Latin-1 maps each byte to the character of the same code, exactly as liniiPagina does with
    // the page, so these sequences can match its text.
    return QString::fromLatin1(a);
}

// One replacement; tabelA puts it in the set used when optiune141 is true, tabelB in the set used
// when it is false.
struct Inlocuire
{
    QString gasit;
    QString inlocuire;
    bool tabelA;
    bool tabelB;
};

const QList<Inlocuire> &inlocuiri()
{
    static const QList<Inlocuire> lista = {
        {octeti({0xC3, 0x85, 0xC2, 0xA3}), QStringLiteral("t"), false, true},
        {octeti({0xC3, 0x85, 0xC2, 0xA2}), QStringLiteral("T"), true, true},
        {octeti({0xC3, 0x84, 0xC6, 0x92}), QStringLiteral("a"), true, true},
        {octeti({0xC3, 0x84, 0x66}), QStringLiteral("a"), true, true},
        {octeti({0xC3, 0x84, 0x80, 0x9A}), QStringLiteral("A"), true, true},
        {octeti({0xC3, 0x85, 0xC5, 0xBE}), QStringLiteral("S"), true, true},
        {octeti({0xC3, 0x85, 0xC5, 0xB8}), QStringLiteral("s"), true, true},
        {octeti({0xC3, 0x83, 0x80, 0x9A}), QStringLiteral("A"), true, true},
        {octeti({0xC4, 0x82, 0xC5, 0xBD}), QStringLiteral("A"), true, true},
        {octeti({0xC3, 0x83, 0xC5, 0xBD}), QStringLiteral("I"), true, true},
        {octeti({0xC4, 0xB9, 0xC5, 0xBE}), QStringLiteral("S"), true, true},
        {octeti({0xC4, 0xB9, 0xC5, 0x81}), QStringLiteral("t"), true, false},
        {octeti({0xC4, 0xB9, 0xCB, 0x98}), QStringLiteral("T"), true, true},
        {octeti({0xC4, 0xB9, 0xC5, 0xBA}), QStringLiteral("s"), true, true},
        {octeti({0xC5, 0x9E}), QStringLiteral("S"), true, true},
        {octeti({0xC5, 0x9F}), QStringLiteral("s"), true, true},
        {octeti({0xC5, 0xA3}), QStringLiteral("t"), true, true},
        {octeti({0xC5, 0xA2}), QStringLiteral("T"), true, true},
    };
    return lista;
}

// Gives an empty text outside the list, so citestePagina can step past the last line without
// checking first.
QString linie(const QStringList &linii, int i)
{
    return i >= 0 && i < linii.size() ? linii.at(i) : QString();
}

// The line from after its first ">" (the whole line when it has none).
QString dupaPrimulMaiMare(const QString &text)
{
    const int p = text.indexOf(QLatin1Char('>'));
    return p < 0 ? text : text.mid(p + 1);
}

// The default applies when the ini file is not found, the key is absent or its value is blank.
QString setare(const char *cheie, const QString &implicit)
{
    const QString fisier = platform::host::findFileCaseInsensitive(QStringLiteral("merivalto.ini"));
    if (fisier.isEmpty())
        return implicit;
    QSettings s(fisier, QSettings::IniFormat);
    const QString valoare = s.value(QLatin1String(cheie)).toString().trimmed();
    return valoare.isEmpty() ? implicit : valoare;
}

} // namespace

QStringList liniiPagina(const QByteArray &sursa)
{
    if (sursa.isEmpty())
        return {};
    QString text = QString::fromLatin1(sursa);
    // Pairs go first: turning the lone "\r" of a "\r\n" into "\n" would add an empty line and
    // shift the fixed line distances citestePagina counts on.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linii = text.split(QLatin1Char('\n'));
    // A final line break makes split return an extra empty entry: "a\nb\n" gives "a", "b" and "",
    // of which two are kept.
    if (!linii.isEmpty() && linii.last().isEmpty())
        linii.removeLast();
    return linii;
}

QString inlocuiesteDiacritice(const QString &text, bool optiune141)
{
    QString rezultat = text;
    for (const Inlocuire &r : inlocuiri()) {
        if (optiune141 ? r.tabelA : r.tabelB)
            rezultat = inlocuiesteText(rezultat, r.gasit, r.inlocuire);
    }
    // These two replacements apply with either table. The spaces in the pattern restrict it to a
    // separate word: "A null B" becomes "A B".
    rezultat = inlocuiesteText(rezultat, QStringLiteral(" null "), QStringLiteral(" "));
    return inlocuiesteText(rezultat, QStringLiteral("&AMP;"), QStringLiteral("&"));
}

// Each are... flag tells that the matching field was set. The tests are separate ifs on a shared
// i: after a value is read, the line where i stopped is still tested for the labels further down
// in this same pass.
DateFirma citestePagina(const QStringList &linii, Tinta tinta, const QString &codFiscalActual, bool optiune141)
{
    DateFirma d;
    const bool firma = tinta == Tinta::Firma;
    const int n = linii.size();
    // Starting from the caller's code lets the VAT step add the prefix even when no code was read
    // from the page before it.
    QString codFiscal = codFiscalActual;
    // The first 100 lines are never searched, so a page of 100 lines or fewer returns no fields.
    for (int i = 100; i < n && (!firma || i < 100000); ++i) {
        if (linie(linii, i).contains(QLatin1String("CODUL UNIC DE IDENTIFICARE"))) {
            const QString l = linie(linii, i);
            // In "IDENTIFICARE:123</b>" p is 1 and q is 17, so mid(13, 3) gives "123"; the one
            // character after the label is dropped. Without "</b" q is 0 and the value is empty.
            const int p = l.indexOf(QLatin1String("IDENTIFICARE")) + 1;
            const int q = l.indexOf(QLatin1String("</b")) + 1;
            // Characters p+13 .. q-1 (1-based); empty when q is not past p+13.
            const QString valoare = q > p + 13 ? l.mid(p + 12, q - 1 - (p + 12)) : QString();
            codFiscal = inlocuiesteDiacritice(valoare.trimmed(), optiune141);
            d.areCodFiscal = true;
            d.codFiscal = codFiscal;
        }
        if (linie(linii, i).contains(QLatin1String("platitor:"))) {
            i += firma ? 2 : 3;
            d.areDenumire = true;
            d.denumire = inlocuiesteDiacritice(linie(linii, i).trimmed(), optiune141);
        }
        if (linie(linii, i).contains(QLatin1String("Comertului:"))) {
            i += 3;
            QString valoare = linie(linii, i).trimmed();
            ++i;
            // The number may be split over several lines, which are joined without a separator
            // until one holds a tag: "J40/1" and "23" give "J40/123".
            while (i < n && !linie(linii, i).contains(QLatin1Char('<'))) {
                valoare += linie(linii, i).trimmed();
                ++i;
            }
            d.areNrRegCom = true;
            d.nrRegCom = valoare.trimmed();
        }
        if (linie(linii, i).contains(QLatin1String("Taxa pe valoarea adaugata (data luarii in evidenta):"))) {
            i += 4;
            if (linie(linii, i).trimmed() != QLatin1String("NU")) {
                // A plain 32-bit number takes "RO"; "RO..." or other text stays.
                const QString cod = codFiscal.trimmed();
                bool numar = false;
                cod.toInt(&numar);
                // With "12345678" the code becomes "RO12345678"; one that already starts with "RO"
                // fails the conversion, so the prefix is not doubled.
                if (numar) {
                    codFiscal = QStringLiteral("RO") + cod;
                    d.areCodFiscal = true;
                    d.codFiscal = codFiscal;
                }
                d.arePlatitorTva = true;
            }
        }
        if (linie(linii, i).contains(QLatin1String("Adresa:"))) {
            i += 2;
            QString valoare = dupaPrimulMaiMare(linie(linii, i)).trimmed();
            ++i;
            const QLatin1String sfarsit = firma ? QLatin1String("</div>") : QLatin1String("</tr>");
            // The line limit is repeated because this loop advances i by itself; the end of the
            // list also stops it when the closing tag is not found.
            while (i < n && !linie(linii, i).contains(sfarsit) && (!firma || i < 100000)) {
                valoare += linie(linii, i).trimmed();
                ++i;
            }
            // Markup is removed before the letters are replaced, leaving plain text for the
            // address.
            valoare = inlocuiesteText(valoare.trimmed(), QStringLiteral("</font></td>"), QString());
            valoare = inlocuiesteText(valoare, QStringLiteral("&nbsp;"), QStringLiteral(" "));
            d.areAdresa = true;
            d.adresa = inlocuiesteDiacritice(valoare, optiune141);
        }
        if (linie(linii, i).contains(QLatin1String("Judetul:"))) {
            i += 2;
            const QString l = firma ? linie(linii, i) : dupaPrimulMaiMare(linie(linii, i));
            QString judet = inlocuiesteDiacritice(l.trimmed(), optiune141);
            // Tested after the letters are replaced, so the plain spelling can match; longer forms
            // such as "MUNICIPIUL BUCURESTI" are reduced to the bare name.
            if (judet.contains(QLatin1String("BUCURESTI")))
                judet = QStringLiteral("BUCURESTI");
            d.areJudet = true;
            d.judet = judet;
        }
    }
    return d;
}

QString adresaCautareCodFiscal()
{
    // The slash separates section and key in QSettings: adresaCodFiscal under [cautareFirme] in
    // the ini file overrides this address.
    return setare("cautareFirme/adresaCodFiscal", QStringLiteral("https://www.mfinante.gov.ro/apps/infocodfiscal.html"));
}

QString adresaCautareDenumire()
{
    return setare("cautareFirme/adresaDenumire", QStringLiteral("https://www.mfinante.gov.ro/apps/agenticod.html"));
}

} // namespace cautareFirma
