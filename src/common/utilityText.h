#pragma once

#include <QByteArray>
#include <QString>

// Texts cleaned before they go into register command files, SQL, exports and
// prints, and whole text files read back.
namespace utilityText {

// The text without any occurrence of the character.
QString eliminaCaracter(QString text, const QString &caracter);
// Every occurrence of the character replaced, left to right, the search going
// on after each replacement.
QString inlocuiesteCaracter(QString text, const QString &caracter, const QString &inlocuire);
// Every occurrence of the searched text, whatever its case, replaced.
QString inlocuiesteText(QString text, const QString &cautat, const QString &inlocuire);
// The whole text of a file (line ends as line feeds, in the registers' code
// page); "nu exista fisierul " + the path when it cannot be read.
QString citesteFisierText(const QString &cale);

// Texts in the Central European 8-bit code page of the registers and their
// files; comma-below letters become their cedilla forms and anything else
// outside the code page "?".
QByteArray codificaCp1250(const QString &text);
QString decodificaCp1250(const QByteArray &octeti);

} // namespace utilityText
