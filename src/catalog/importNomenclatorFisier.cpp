/*
 * Turns the raw bytes of an import file into rows of checked text values, or into one message
 * naming the line at fault. The bytes go through decodeaza and the typed separator through
 * delimitator, and both results feed citesteFisier. That function has imparte split the text into
 * records, then checks each field against the column at the same position, sending numbers through
 * numar. No state is kept between calls. The first fault ends the reading, so a caller that finds
 * eroare empty holds the complete file.
 */
#include "catalog/importNomenclatorFisier.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace importnomenclator {

QString decodeaza(const QByteArray &octeti)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error too. The
    // decoding runs when the result is turned into a QString, so hasError must be asked after that
    // assignment.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(octeti);
    if (utf8.hasError())
        text = QStringDecoder("windows-1250").decode(octeti);
    // A mark left here would become part of the first field, and a quote after it would no longer
    // open that field.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString delimitator(const QString &tastat)
{
    // The tab is looked for in the untrimmed text, because trimming removes it.
    const QString t = tastat.trimmed();
    if (tastat.contains(QLatin1Char('\t')) || t.compare(QLatin1String("TAB"), Qt::CaseInsensitive) == 0
        || t == QLatin1String("\\t"))
        return QStringLiteral("\t");
    // Only the first character counts: "||" gives "|". An empty result makes citesteFisier read
    // the file as CSV.
    return t.left(1);
}

namespace {

// The fields of every line; quoted fields may hold the delimiter, quotes
// ("") and line breaks. Returns false with the line of an unclosed quote.
bool imparte(const QString &text, QChar delimitator, QList<QPair<int, QList<Camp>>> &linii, int &linieEroare)
{
    QList<Camp> campuri;
    Camp camp;
    bool intreGhilimele = false;
    bool aFostCitat = false;
    int linie = 1;
    int inceputLinie = 1;
    bool linieGoala = true;
    auto inchideCamp = [&] {
        // Tells a quoted empty field, which is an empty text, from a field with nothing in it.
        camp.nul = camp.text.isEmpty() && !aFostCitat;
        campuri.append(camp);
        camp = Camp();
        aFostCitat = false;
    };
    auto inchideLinie = [&] {
        inchideCamp();
        // A blank line gives no record but still counts in the numbering. A line holding just ""
        // or one delimiter is kept.
        if (!(linieGoala && campuri.size() == 1 && campuri.first().nul))
            linii.append({inceputLinie, campuri});
        campuri.clear();
        linieGoala = true;
    };
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (intreGhilimele) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    camp.text += c;
                    ++i;
                } else {
                    intreGhilimele = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++linie;
                camp.text += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a field, so 5" keeps its quote. Text after
        // the closing quote joins the field: "ab"c gives abc.
        if (c == QLatin1Char('"') && camp.text.isEmpty() && !aFostCitat) {
            intreGhilimele = true;
            aFostCitat = true;
            linieGoala = false;
        } else if (c == delimitator) {
            inchideCamp();
            linieGoala = false;
        } else if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
            // The line feed that follows closes the line. A carriage return standing alone stays
            // in the field.
            continue;
        } else if (c == QLatin1Char('\n')) {
            inchideLinie();
            ++linie;
            inceputLinie = linie;
        } else {
            camp.text += c;
            linieGoala = false;
        }
    }
    if (intreGhilimele) {
        linieEroare = inceputLinie;
        return false;
    }
    // Closes a last line that has no line break. After a final break nothing is pending and no
    // extra record appears.
    if (!linieGoala || !camp.text.isEmpty() || !campuri.isEmpty())
        inchideLinie();
    return true;
}

// A number as the temporary table stores it, or an empty text with the reason.
QString numar(const QString &text, const ColoanaFisier &c, QString &motiv)
{
    // "5." and ".5" pass, "1,5" and "1e3" do not.
    static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!forma.match(t).hasMatch()) {
        motiv = QStringLiteral("valoarea \"%1\" a coloanei %2 nu este un numar").arg(text.left(40), c.nume);
        return QString();
    }
    const bool negativ = t.startsWith(QLatin1Char('-'));
    QString cifre = t;
    if (cifre.startsWith(QLatin1Char('+')) || cifre.startsWith(QLatin1Char('-')))
        cifre.remove(0, 1);
    const qsizetype punct = cifre.indexOf(QLatin1Char('.'));
    QString intregi = punct < 0 ? cifre : cifre.left(punct);
    QString zecimale = punct < 0 ? QString() : cifre.mid(punct + 1);
    // Rounded to the column's decimals, half away from zero, on the digits themselves.
    if (zecimale.size() > c.zecimale) {
        const bool urca = zecimale.at(c.zecimale) >= QLatin1Char('5');
        zecimale.truncate(c.zecimale);
        if (urca) {
            // The carry runs through both parts as one string of digits. For 9.996 kept to two
            // decimals, 999 becomes 000 with a 1 put in front, and 1000 is cut again into 10 and
            // 00.
            QString tot = intregi + zecimale;
            int i = int(tot.size()) - 1;
            while (i >= 0 && tot.at(i) == QLatin1Char('9')) {
                tot[i] = QLatin1Char('0');
                --i;
            }
            if (i < 0)
                tot.prepend(QLatin1Char('1'));
            else
                tot[i] = QChar(tot.at(i).unicode() + 1);
            intregi = tot.left(tot.size() - zecimale.size());
            zecimale = tot.right(zecimale.size());
        }
    }
    while (intregi.size() > 1 && intregi.startsWith(QLatin1Char('0')))
        intregi.remove(0, 1);
    if (intregi.isEmpty())
        intregi = QStringLiteral("0");
    // Measured after rounding and without leading zeros: 007 counts one digit, while 999.5 rounded
    // to no decimals is 1000 and counts four.
    if (intregi.size() > c.cifreIntregi) {
        motiv = QStringLiteral("valoarea \"%1\" a coloanei %2 are mai mult de %3 cifre inainte de virgula")
                    .arg(text.left(40), c.nume)
                    .arg(c.cifreIntregi);
        return QString();
    }
    return (negativ ? QStringLiteral("-") : QString()) + intregi
           + (zecimale.isEmpty() ? QString() : QStringLiteral(".") + zecimale);
}

} // namespace

bool imparteCampuri(const QString &text, QChar delimitator, QList<QPair<int, QList<Camp>>> &linii, int &linieEroare)
{
    return imparte(text, delimitator, linii, linieEroare);
}

Rezultat citesteFisier(const QString &text, const QString &delimitator, const QList<ColoanaFisier> &coloane)
{
    Rezultat r;
    const bool csv = delimitator.isEmpty();
    const QChar separator = csv ? QLatin1Char(',') : delimitator.at(0);
    QList<QPair<int, QList<Camp>>> linii;
    int linieEroare = 0;
    if (!imparte(text, separator, linii, linieEroare)) {
        r.eroare = QStringLiteral("Linia %1: ghilimelele deschise nu sunt inchise").arg(linieEroare);
        return r;
    }
    for (const auto &[linie, campuri] : std::as_const(linii)) {
        auto refuz = [&](const QString &motiv) {
            // Rows accepted from earlier lines are dropped as well, so a partial file is never
            // handed on.
            r.randuri.clear();
            r.eroare = QStringLiteral("Linia %1: %2").arg(linie).arg(motiv);
            return r;
        };
        if (campuri.size() != coloane.size())
            return refuz(QStringLiteral("are %1 campuri in loc de %2").arg(campuri.size()).arg(coloane.size()));
        QStringList valori;
        for (int i = 0; i < coloane.size(); ++i) {
            const ColoanaFisier &c = coloane.at(i);
            const Camp &camp = campuri.at(i);
            if (c.tip == TipColoana::Text) {
                // The text is measured and stored untrimmed, so surrounding spaces count towards
                // the width.
                if (camp.text.size() > c.latime)
                    return refuz(QStringLiteral("textul coloanei %1 are %2 caractere, cel mult %3")
                                     .arg(c.nume)
                                     .arg(camp.text.size())
                                     .arg(c.latime));
                valori << camp.text;
                continue;
            }
            // Quoted blanks count as empty too. CSV takes them as zero, an explicit delimiter
            // refuses them.
            if (camp.text.trimmed().isEmpty()) {
                if (!csv)
                    return refuz(QStringLiteral("coloana %1 nu are valoare").arg(c.nume));
                valori << QStringLiteral("0");
                continue;
            }
            QString motiv;
            const QString v = numar(camp.text, c, motiv);
            if (v.isEmpty())
                return refuz(motiv);
            valori << v;
        }
        r.randuri.append(valori);
    }
    return r;
}

} // namespace importnomenclator
