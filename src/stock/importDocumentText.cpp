/*
 * Turns the text of an imported list into numbered rows of fields, and raw fields into staged
 * values and numbers. Pasted text and files go through the same line splitting, except that a file
 * with a blank delimiter is read as CSV. Number handling has two stages with different
 * conventions: valoareStagiata reads a decimal comma and writes a point, while citesteNumar
 * expects that point and drops commas. A raw "147,50" must therefore be staged first, since read
 * directly it would become 14750.
 */
#include "stock/importDocumentText.h"

#include "catalog/importNomenclatorFisier.h"

#include <QRegularExpression>

namespace importdocument {

namespace {

// The "\r\n" pairs are folded before lone "\r" characters; in the other order each Windows line
// end would become two, adding blank lines and shifting the line numbers reported to the user.
QStringList liniiText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

QList<LinieText> imparteTextLipit(const QString &text, const QString &delimitator)
{
    QList<LinieText> rezultat;
    const QStringList linii = liniiText(text);
    for (int i = 0; i < linii.size(); ++i) {
        const QString &linie = linii.at(i);
        if (linie.trimmed().isEmpty())
            continue;
        LinieText l;
        l.numar = i + 1;
        l.bucati = delimitator.isEmpty() ? QStringList{linie} : linie.split(delimitator);
        rezultat.append(l);
    }
    return rezultat;
}

bool imparteFisier(const QString &text, const QString &delimitator, int coloane, QList<LinieText> &linii,
                   QString &eroare)
{
    linii.clear();
    // The test trims, so a tab or a space given as delimiter also selects the CSV reading.
    if (delimitator.trimmed().isEmpty()) {
        QList<QPair<int, QList<importnomenclator::Camp>>> campuri;
        int linieEroare = 0;
        if (!importnomenclator::imparteCampuri(text, QLatin1Char(','), campuri, linieEroare)) {
            eroare = QStringLiteral("Linia %1: ghilimelele deschise nu sunt inchise").arg(linieEroare);
            return false;
        }
        for (const auto &[numar, c] : std::as_const(campuri)) {
            LinieText l;
            l.numar = numar;
            for (const importnomenclator::Camp &camp : c)
                l.bucati << camp.text;
            linii.append(l);
        }
    } else {
        linii = imparteTextLipit(text, delimitator);
    }
    for (const LinieText &l : std::as_const(linii)) {
        if (l.bucati.size() != coloane) {
            eroare = QStringLiteral("Linia %1: are %2 campuri in loc de %3").arg(l.numar).arg(l.bucati.size()).arg(coloane);
            // The list is emptied so that a failed call never hands back rows that were only
            // partly checked.
            linii.clear();
            return false;
        }
    }
    return true;
}

QVariant valoareStagiata(const QVariant &bruta, bool primaColoana)
{
    if (bruta.isNull() || !bruta.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    const QString t = bruta.toString().trimmed();
    if (primaColoana)
        return t;
    // A number as the program writes it: a decimal comma and no grouping.
    static const QRegularExpression forma(QStringLiteral("^([+-]?)0*(\\d*)(?:,(\\d*))?$"));
    static const QRegularExpression cuExponent(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)[eE][+-]?\\d+$"));
    const QRegularExpressionMatch m = forma.match(t);
    // The pattern also matches an empty text or a lone sign or comma; requiring a digit leaves
    // those as text.
    const bool areCifre = t.contains(QRegularExpression(QStringLiteral("\\d")));
    if (m.hasMatch() && areCifre) {
        QString intregi = m.captured(2);
        QString zecimale = m.captured(3);
        while (zecimale.endsWith(QLatin1Char('0')))
            zecimale.chop(1);
        if (intregi.isEmpty())
            intregi = QStringLiteral("0");
        QString rezultat = intregi + (zecimale.isEmpty() ? QString() : QLatin1Char('.') + zecimale);
        // The sign is dropped for zero, so "-0,00" is staged as "0".
        if (m.captured(1) == QLatin1String("-") && rezultat != QLatin1String("0"))
            rezultat.prepend(QLatin1Char('-'));
        return rezultat;
    }
    // Exponent notation is expanded where 15 digits allow: "1,5e3" becomes "1500".
    if (cuExponent.match(t).hasMatch())
        return QString::number(QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), 'g', 15);
    return t;
}

bool citesteNumar(const QString &text, double &valoare)
{
    static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    // Commas are taken as grouping here: "1,234.5" reads as 1234.5.
    const QString t = QString(text).remove(QLatin1Char(',')).trimmed();
    if (t.isEmpty()) {
        valoare = 0;
        return true;
    }
    if (!forma.match(t).hasMatch())
        return false;
    valoare = t.toDouble();
    return true;
}

double numar(const QString &text)
{
    double v = 0;
    return citesteNumar(text, v) ? v : 0;
}

} // namespace importdocument
