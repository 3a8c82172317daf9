/*
 * Converts quantities between double, text and a signed count of whole units, unitate of them to
 * one. Plain decimal text is read digit by digit, so it never passes through a double; only
 * exponent notation does.
 */
#include "stock/cantitateStoc.h"

#include <cmath>

CantitateStoc CantitateStoc::dinDouble(double valoare)
{
    return dinUnitati(std::llround(valoare * unitate));
}

CantitateStoc CantitateStoc::dinText(const QString &text, bool *ok)
{
    if (ok)
        *ok = true;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool valid = false;
        const double d = t.toDouble(&valid);
        if (!valid && ok)
            *ok = false;
        return valid ? dinDouble(d) : CantitateStoc();
    }
    int i = 0;
    bool negativ = false;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+')) {
        negativ = t.at(0) == QLatin1Char('-');
        ++i;
    }
    qint64 intreg = 0;
    qint64 fractie = 0;
    int cifreFractie = 0;
    bool rotunjesteInSus = false;
    bool punct = false;
    bool cifre = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.') && !punct) {
            punct = true;
            continue;
        }
        if (!c.isDigit()) {
            if (ok)
                *ok = false;
            return {};
        }
        cifre = true;
        const int cifra = c.digitValue();
        if (!punct) {
            intreg = intreg * 10 + cifra;
            // Checked after every digit, so intreg cannot overflow however long the text is.
            if (intreg > 90000000000LL) { // beyond what the columns hold
                if (ok)
                    *ok = false;
                return {};
            }
        } else if (cifreFractie < zecimale) {
            fractie = fractie * 10 + cifra;
            ++cifreFractie;
        } else if (cifreFractie == zecimale) {
            // Only the first digit past the kept decimals decides the rounding; the counter then
            // moves on, so later ones are checked but ignored.
            rotunjesteInSus = cifra >= 5;
            ++cifreFractie;
        }
    }
    if (!cifre) {
        if (ok)
            *ok = false;
        return {};
    }
    for (int k = qMin(cifreFractie, int(zecimale)); k < zecimale; ++k)
        fractie *= 10;
    // The carry may spill into the whole part. Applying the sign last rounds halves away from
    // zero, as llround does in dinDouble.
    qint64 unitati = intreg * unitate + fractie + (rotunjesteInSus ? 1 : 0);
    return dinUnitati(negativ ? -unitati : unitati);
}

QString CantitateStoc::text() const
{
    // The sign is added at the end because the whole part of -0.5 is 0 and would lose it.
    const qint64 absolut = m_unitati < 0 ? -m_unitati : m_unitati;
    QString s = QString::number(absolut / unitate);
    qint64 fractie = absolut % unitate;
    if (fractie != 0) {
        // Left padding restores leading zeros: with four decimals, 50 units become "0050", then
        // "005" once trimmed.
        QString f = QString::number(fractie).rightJustified(zecimale, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return m_unitati < 0 ? QLatin1Char('-') + s : s;
}
