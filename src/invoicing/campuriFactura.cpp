/*
 * Turns text from edit boxes and list columns into numbers, database dates and yes/no checks,
 * taking the thousand separator from the main form.
 */
#include "invoicing/campuriFactura.h"

#include "app/principal.h"
#include "common/utility.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

double numarFaraSeparatorMii(const QString &text)
{
    return utilityFM()->textInNumarFaraSeparator(text, QString(principalFM()->separatorMii));
}

bool esteIntreg(const QString &text)
{
    // Nine digits at most keep the value within a 32-bit int: 999999999 is below 2147483647.
    static const QRegularExpression cifre(QStringLiteral("^[+-]?\\d{1,9}$"));
    return cifre.match(text).hasMatch();
}

QVariant dataSqlSauNul(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(utilityFM()->convertesteDataPentruSql(text.trimmed()));
}

bool areLinieCompletata(const QPlainTextEdit *memo)
{
    for (const QString &l : memo->toPlainText().split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            return true;
    return false;
}
