#pragma once

// Reading what is typed in the boxes and list columns of the invoice windows
// (the free invoice and the invoice from delivery notes).

#include <QString>
#include <QVariant>

class QPlainTextEdit;

// The number a box or column shows, the company's thousand separator removed.
double numarFaraSeparatorMii(const QString &text);

// A whole number of at most nine digits, a sign allowed before it, no blanks.
bool esteIntreg(const QString &text);

// A date box in the form the database takes; NULL when the box is blank.
QVariant dataSqlSauNul(const QString &text);

// True when some line of the memo holds more than blanks.
bool areLinieCompletata(const QPlainTextEdit *memo);
