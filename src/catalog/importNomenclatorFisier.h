#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reading of a catalogue import file: a delimited text file without a header
// line, one product per line, its fields in the order of the chosen columns.
// The program reads the file itself (the operator's own file, with the
// operator's rights), so the database server never opens a path.
namespace importnomenclator {

enum class TipColoana { Text, Numar };

struct ColoanaFisier
{
    QString nume;     // of the temporary table ("cod", "pret_3")
    TipColoana tip;
    int latime;       // texts: characters at most
    int cifreIntregi; // numbers: digits before the point at most
    int zecimale;     // numbers: decimals kept (the rest rounded)
};

// The field of one line: a text, or nothing (an empty unquoted CSV field).
struct Camp
{
    QString text;
    bool nul = false;
};

struct Rezultat
{
    // One row per line, every value as the temporary table takes it: texts
    // as they stand (an empty field an empty text), numbers as plain decimal
    // texts with a point ("0" for an empty number of a CSV file).
    QList<QStringList> randuri;
    // Empty when the whole file was read; else "Linia N: ..." of the first
    // fault, and `randuri` is empty.
    QString eroare;
};

// The text of the file: UTF-8 (a leading byte-order mark dropped) when the
// bytes are valid UTF-8, else the Windows Central European code page (1250).
QString decodeaza(const QByteArray &octeti);

// The delimiter typed in the window: one character, or "TAB" / "\t" for a
// tabulator (which cannot be typed into the box); blanks alone are nothing.
QString delimitator(const QString &tastat);

// Splits and checks the file. An empty delimiter reads the file as CSV
// (commas, fields optionally in double quotes, "" inside quotes a quote, an
// empty unquoted field nothing). A delimiter character separates the fields
// in its place; double quotes are honoured the same way, and an empty number
// field is refused. Each line must have exactly one field per column.
Rezultat citesteFisier(const QString &text, const QString &delimitator, const QList<ColoanaFisier> &coloane);

// The fields of every line that is not empty, with the line's number (from
// 1): fields separated by the delimiter, optionally in double quotes ("" a
// quote inside them; a quoted field may hold the delimiter and line breaks).
// False, with the line of the quote, when a quote is not closed.
bool imparteCampuri(const QString &text, QChar delimitator, QList<QPair<int, QList<Camp>>> &linii, int &linieEroare);

} // namespace importnomenclator
