#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The texts of the document importers: the lines of pasted text or of a
// file split into fields, the value a field is staged as, and the reading of
// a staged number.
namespace importdocument {

struct LinieText
{
    int numar = 0;       // the line's number in the source, from 1, blank lines counted
    QStringList bucati;  // its fields, untrimmed
};

// Pasted text: every line that is not blank, split at every occurrence of
// the delimiter text (an empty delimiter leaves the line whole).
QList<LinieText> imparteTextLipit(const QString &text, const QString &delimitator);

// A file's text. A delimiter that is empty or blank reads the file as CSV
// (commas, fields optionally in double quotes); any other splits each line
// that is not blank at every occurrence of the delimiter, as pasted text is
// split. Every line must hold exactly `coloane` fields; false with the
// reason ("Linia N: ...") of the first line that does not.
bool imparteFisier(const QString &text, const QString &delimitator, int coloane, QList<LinieText> &linii,
                   QString &eroare);

// The value a raw field is staged as. The first column: its trimmed text.
// A later column: when it reads as a number written the program's way
// (decimal comma, no grouping), that number's text with a decimal point
// ("147,50" -> "147.5", "00123" -> "123"); otherwise its trimmed text. A NULL
// stays NULL.
QVariant valoareStagiata(const QVariant &bruta, bool primaColoana);

// A staged number: every "," dropped, "." the decimal point, an empty text 0.
// False when the text is not a number ("1.2.3", "12a").
bool citesteNumar(const QString &text, double &valoare);
double numar(const QString &text); // 0 when not a number

} // namespace importdocument
