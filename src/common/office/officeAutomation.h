#pragma once

// The machinery every spreadsheet export shares: which program is started and
// how the other one serves as fallback, the empty sheet, the prepared
// commands, the generation footer and the hand-over of the finished workbook.

#include "platform/sheet/automation.h"

#include <QDateTime>
#include <QString>

namespace office {

// The column letters of a column code, the character code of its letter
// ('A' = 65): 65-90 "A"-"Z", 91-116 "AA"-"AZ", 117-142 "BA"-"BZ",
// 143-168 "CA"-"CZ", 169 and above ""; below 65 the letter 26 codes higher.
QString calculeazaLiteraColoana(int codColoana);
// The text with every occurrence of the character removed.
QString eliminaCaracter(const QString &text, const QString &caracter);
// The text with every occurrence of the character replaced (an empty replacement removes it).
QString inlocuiesteCaracter(const QString &text, const QString &caracter, const QString &inlocuire);

// The database server's current date and time.
QDateTime citesteMomentServer();
// "Documentul a fost generat la " and the server's moment, "dd.mm.yyyy hh:mm:ss".
QString compuneTextDataGenerare();

// The six named commands every writer prepares at its start.
struct ComenziAutomatizare
{
    platform::sheet::Command rangeGet{platform::sheet::Command::PropertyGet, QStringLiteral("Range")};
    platform::sheet::Command columnsGet{platform::sheet::Command::PropertyGet, QStringLiteral("Columns")};
    platform::sheet::Command valueSet{platform::sheet::Command::PropertySet, QStringLiteral("Value")};
    platform::sheet::Command valueGet{platform::sheet::Command::PropertyGet, QStringLiteral("Value")};
    platform::sheet::Command formulaSet{platform::sheet::Command::PropertySet, QStringLiteral("Formula")};
    platform::sheet::Command formulaGet{platform::sheet::Command::PropertyGet, QStringLiteral("Formula")};
};

// The state of one export, held by the writer for its duration.
class FoaieDeCalcul
{
public:
    // Excel: the application, its workbook collection, the workbook, the sheet.
    // Calc: the service manager, the desktop, the document, its sheets, the sheet.
    platform::sheet::Variant aplicatie;
    platform::sheet::Variant registre;
    platform::sheet::Variant registru;
    platform::sheet::Variant desktop;
    platform::sheet::Variant document;
    platform::sheet::Variant foi;
    platform::sheet::Variant foaie;
    bool excelFolosit = false;
    bool calcFolosit = false;
    ComenziAutomatizare comenzi;

    // Starts a new program: Calc first when calcIntai (option 121 on), Excel
    // first otherwise, the other one when the first cannot start. When neither
    // starts, shows the message and returns false.
    // `mesajLipsa` replaces the usual message when a writer has its own.
    bool pornesteProgramul(bool calcIntai, const QString &mesajLipsa = QString());
    // Adds the workbook and reaches its sheet; false when the Calc document
    // could not be created.
    bool obtineFoaia();
    // Calc: the yellow background of a header cell.
    void coloreazaCelulaCalc(int rand, int codColoana);
    // Calc: the first twenty columns at optimal width, the one of the index fixed at 3000.
    void latimiColoaneCalc(int indexColoanaFixa);
    // Excel: shows the application with its workbook.
    void afiseazaExcel();
    // Releases every reference; a Calc document goes to the user now.
    void elibereaza();
};

} // namespace office
