/*
 * Fetches and reads the central bank's exchange rates and looks up one currency in them.
 * preiaCursuri downloads the content and hands it to citesteCursuri, which checks the XML and
 * turns each Rate into a Curs with a value for one unit. Callers must look at ok before using the
 * rows. ultimulCurs searches those rows, while cautaCursInTabelHtml works on the lines of an HTML
 * page instead.
 */
#include "admin/cursBnr.h"

#include "platform/net/http.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace bnr {

namespace {

// "1.2409" for 100 units is "0.012409" for one: the decimal point moves left
// by the multiplier's zeros, so no digit is lost to floating point.
QString valoarePeUnitate(const QString &valoare, int multiplicator)
{
    // Counts the zeros by dividing by ten: 100 gives 2 with m left at 1, while 50 stops at m = 5.
    int zerouri = 0;
    int m = multiplicator;
    while (m > 1 && m % 10 == 0) {
        m /= 10;
        ++zerouri;
    }
    // Not a power of ten, so shifting the point cannot work; the value is divided in floating
    // point and written with up to 15 significant digits.
    if (m != 1)
        return QString::number(valoare.toDouble() / multiplicator, 'g', 15);

    QString intreg = valoare.section(QLatin1Char('.'), 0, 0);
    QString zecimale = valoare.section(QLatin1Char('.'), 1);
    // Pads until one digit more than the shift is there, so a digit remains before the point. For
    // 1.2409 and 100, "1" becomes "001", its last two digits go in front of "2409", and "0" with
    // "012409" is left.
    while (intreg.size() <= zerouri)
        intreg.prepend(QLatin1Char('0'));
    zecimale = intreg.right(zerouri) + zecimale;
    intreg.chop(zerouri);
    while (intreg.size() > 1 && intreg.startsWith(QLatin1Char('0')))
        intreg.remove(0, 1);
    // Trailing zeros go, so 4.9700 becomes 4.97 and 5.00 becomes plain 5.
    while (zecimale.endsWith(QLatin1Char('0')))
        zecimale.chop(1);
    return zecimale.isEmpty() ? intreg : intreg + QLatin1Char('.') + zecimale;
}

} // namespace

Cursuri citesteCursuri(const QByteArray &continut)
{
    static const QRegularExpression numar(QStringLiteral("^\\d+(\\.\\d+)?$"));
    Cursuri rezultat;
    // Stored before parsing, so the text is available even when the content turns out not to be
    // the feed.
    rezultat.text = QString::fromUtf8(continut);

    QXmlStreamReader xml(continut);
    bool esteFlux = false;
    // The day of the latest Cube, applied to the Rate elements after it. It starts invalid, so a
    // Rate before the first Cube is refused below.
    QDate zi;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView nume = xml.name();
        if (!esteFlux) {
            if (nume != QLatin1String("DataSet")) {
                rezultat.eroare = QStringLiteral("Raspunsul nu este fisierul cursurilor de referinta.");
                return rezultat;
            }
            esteFlux = true;
        } else if (nume == QLatin1String("Cube")) {
            zi = QDate::fromString(xml.attributes().value(QLatin1String("date")).toString(), Qt::ISODate);
            if (!zi.isValid()) {
                rezultat.eroare = QStringLiteral("Data cursului nu poate fi citita: ")
                                  + xml.attributes().value(QLatin1String("date")).toString();
                return rezultat;
            }
        } else if (nume == QLatin1String("Rate")) {
            Curs curs;
            curs.data = zi;
            curs.moneda = xml.attributes().value(QLatin1String("currency")).toString().trimmed();
            const QString multiplicator = xml.attributes().value(QLatin1String("multiplier")).toString().trimmed();
            bool ok = true;
            // A missing multiplier means 1 and leaves ok true; text that is not an integer sets ok
            // to false.
            curs.multiplicator = multiplicator.isEmpty() ? 1 : multiplicator.toInt(&ok);
            // Reading the text moves the parser to the end tag, so the attributes have to be read
            // before this line.
            curs.valoarePublicata = xml.readElementText().trimmed();
            if (!zi.isValid() || curs.moneda.isEmpty() || !ok || curs.multiplicator < 1
                || !numar.match(curs.valoarePublicata).hasMatch()) {
                rezultat.eroare = QStringLiteral("Cursul ") + curs.moneda + QStringLiteral(" nu poate fi citit: ")
                                  + curs.valoarePublicata;
                return rezultat;
            }
            curs.valoare = valoarePeUnitate(curs.valoarePublicata, curs.multiplicator);
            rezultat.cursuri.append(curs);
        }
    }
    // The loop also ends on malformed XML. Rows read up to that point are discarded, so a
    // truncated file does not pass for a complete one.
    if (xml.hasError()) {
        rezultat.eroare = esteFlux ? xml.errorString()
                                   : QStringLiteral("Raspunsul nu este fisierul cursurilor de referinta.");
        rezultat.cursuri.clear();
        return rezultat;
    }
    if (rezultat.cursuri.isEmpty()) {
        rezultat.eroare = QStringLiteral("Fisierul nu contine cursuri de schimb.");
        return rezultat;
    }
    rezultat.ok = true;
    return rezultat;
}

Cursuri preiaCursuri(const QString &adresa)
{
    if (adresa.trimmed().isEmpty()) {
        Cursuri rezultat;
        rezultat.eroare = QStringLiteral("Adresa cursurilor BNR nu este configurata.");
        return rezultat;
    }
    const platform::net::HttpResult raspuns = platform::net::get(adresa.trimmed(), 30);
    if (!raspuns.ok) {
        Cursuri rezultat;
        rezultat.eroare = raspuns.errorText;
        return rezultat;
    }
    return citesteCursuri(raspuns.body);
}

const Curs *ultimulCurs(const QList<Curs> &cursuri, const QString &moneda)
{
    const Curs *gasit = nullptr;
    for (const Curs &c : cursuri) {
        // With >= the later of two rows for the same day wins. The result points into the caller's
        // list and is valid only while that list lives unchanged.
        if (c.moneda == moneda && (!gasit || c.data >= gasit->data))
            gasit = &c;
    }
    return gasit;
}

QString cautaCursInTabelHtml(const QStringList &linii, const QString &moneda)
{
    static const QString inceputCod = QStringLiteral("</TH><TD>");
    static const QString sfarsitCelula = QStringLiteral("</TD>");
    static const QString inceputValoare = QStringLiteral("class=\"bold\">");
    QString valoare;
    for (int i = 0; i < linii.size(); ++i) {
        const QString &linie = linii.at(i);
        const int start = linie.indexOf(inceputCod);
        if (start < 0)
            continue;
        const int dupaCod = start + inceputCod.size();
        const int sfarsit = linie.indexOf(sfarsitCelula, dupaCod);
        if (sfarsit < 0)
            continue;
        if (linie.mid(dupaCod, sfarsit - dupaCod).compare(moneda, Qt::CaseInsensitive) != 0)
            continue;
        // A code on the line with index 10 has its value on index 15; near the end of the page
        // that line may not exist.
        if (i + 5 >= linii.size())
            continue;
        const QString &linieValoare = linii.at(i + 5);
        const int startValoare = linieValoare.indexOf(inceputValoare);
        if (startValoare < 0)
            continue;
        const int dupaValoare = startValoare + inceputValoare.size();
        const int sfarsitValoare = linieValoare.indexOf(sfarsitCelula, dupaValoare);
        if (sfarsitValoare < 0)
            continue;
        // The search goes on after a hit, so a later complete match replaces this value, while an
        // incomplete one leaves it as it is.
        valoare = linieValoare.mid(dupaValoare, sfarsitValoare - dupaValoare);
    }
    return valoare;
}

} // namespace bnr
