/*
 * Drives Excel or Calc through automation to fill a new spreadsheet, with some text helpers for
 * the exports. pornesteProgramul comes first: it starts one of the programs and records which, and
 * obtineFoaia relies on that to create the document and reach its sheet. The Calc formatting
 * routines need that sheet, and elibereaza drops all the object references at the end.
 */
#include "common/office/officeAutomation.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

namespace office {

using platform::sheet::AutomationError;
using platform::sheet::Variant;

// Columns are numbered by character code, going on past Z: 65 is "A", 90 is "Z", 91 is "AA" and
// 168 is "CZ" (77 / 26 = 2 gives C, 77 % 26 = 25 gives Z). From 169 on the result is empty. Codes
// below 65 wrap round to the end of the alphabet, so 64 gives "Z".
QString calculeazaLiteraColoana(int codColoana)
{
    if (codColoana < 65)
        return QString(QChar(codColoana + 26));
    if (codColoana <= 90)
        return QString(QChar(codColoana));
    if (codColoana >= 169)
        return QString();
    const int dupaZ = codColoana - 91; // 0 = "AA"
    return QString(QChar(u'A' + dupaZ / 26)) + QChar(u'A' + dupaZ % 26);
}

QString eliminaCaracter(const QString &text, const QString &caracter)
{
    if (caracter.isEmpty())
        return text;
    QString rezultat = text;
    // Only the first character of caracter counts: ",." removes the commas and leaves the full
    // stops.
    return rezultat.remove(caracter.at(0));
}

QString inlocuiesteCaracter(const QString &text, const QString &caracter, const QString &inlocuire)
{
    if (caracter.isEmpty())
        return text;
    QString rezultat = text;
    // Here too only the first character is searched for, but the replacement may have any length,
    // and an empty one deletes the character.
    return rezultat.replace(caracter.at(0), inlocuire);
}

// The time comes from the database server, so documents generated on different computers follow
// one clock.
QDateTime citesteMomentServer()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT now() AS dataServer "));
    q.open();
    const QDateTime moment = q.field(QStringLiteral("dataServer")).asDateTime();
    q.close();
    return moment;
}

QString compuneTextDataGenerare()
{
    // "/" prints the date separator in force, ":" the computer's time separator.
    const QString separatorData(platform::formatSettings().dateSeparator);
    const QString tipar = QStringLiteral("dd") + separatorData + QStringLiteral("MM") + separatorData
        + QStringLiteral("yyyy hh:mm:ss");
    return QStringLiteral("Documentul a fost generat la ") + citesteMomentServer().toString(tipar);
}

bool FoaieDeCalcul::pornesteProgramul(bool calcIntai, const QString &mesajLipsa)
{
    // The list holds the Excel object name at position 0 and the Calc one at position 1; value()
    // gives an empty string for a missing entry.
    const QStringList &programe = utilityFM()->aplicatiiOle;
    const QString excel = programe.value(0);
    const QString calc = programe.value(1);
    const QString primul = calcIntai ? calc : excel;
    const QString alDoilea = calcIntai ? excel : calc;
    bool calcPornit = calcIntai;
    try {
        aplicatie = platform::sheet::createObject(primul);
    } catch (const AutomationError &) {
        try {
            aplicatie = platform::sheet::createObject(alDoilea);
            // Changed only once the second program has started. With calcIntai true and Calc
            // missing, Excel starts and this becomes false, so excelFolosit ends up true.
            calcPornit = !calcIntai;
        } catch (const AutomationError &) {
            platform::ui::message(
                !mesajLipsa.isEmpty()
                    ? mesajLipsa
                    : QStringLiteral("Nu aveti instalat nici un editor de texte Microsoft Excel sau OpenOffice(free) !\r\n"
                                     "Instalati unul din cele doua editoare de texte si incercati din nou. "),
                QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
            return false;
        }
    }
    // Exactly one of the two flags is true after a successful start; after a failed one they keep
    // their earlier values.
    calcFolosit = calcPornit;
    excelFolosit = !calcPornit;
    return true;
}

bool FoaieDeCalcul::obtineFoaia()
{
    if (excelFolosit) {
        registre = aplicatie.get(QStringLiteral("Workbooks"));
        // The added workbook becomes the active one, which is why it can be fetched through
        // ActiveWorkbook.
        registre.call(QStringLiteral("Add"));
        registru = aplicatie.get(QStringLiteral("ActiveWorkbook"));
        foaie = registru.get(QStringLiteral("ActiveSheet"));
        return true;
    }
    desktop = aplicatie.call(QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.frame.Desktop")});
    document = desktop.call(QStringLiteral("loadComponentFromURL"),
                            {QStringLiteral("private:factory/scalc"), QStringLiteral("_blank"), 0, QVariantList()});
    // Without a document there is no sheet to ask for, so the caller must not use foaie after
    // false.
    if (!document.isObject())
        return false;
    foi = document.call(QStringLiteral("getSheets"));
    foaie = foi.call(QStringLiteral("getByName"), {QStringLiteral("Sheet1")});
    return true;
}

void FoaieDeCalcul::coloreazaCelulaCalc(int rand, int codColoana)
{
    bool ok = false;
    // Base 0 lets toInt recognise the 0x prefix.
    const int galben = QStringLiteral("0x00FFFF00").toInt(&ok, 0);
    // Calc takes the column before the row, both counted from 0. Column code 67 ("C") becomes 2
    // and 91 ("AA") becomes 26; rand is passed on unchanged, so 0 is the first row.
    foaie.call(QStringLiteral("getCellByPosition"), {codColoana - 65, rand})
        .set(QStringLiteral("cellBackColor"), galben);
}

void FoaieDeCalcul::latimiColoaneCalc(int indexColoanaFixa)
{
    const Variant coloane = foaie.call(QStringLiteral("getColumns"));
    // Covers the first twenty columns, A to T. An indexColoanaFixa outside 0 to 19, such as -1,
    // leaves them all at optimal width.
    for (int index = 0; index <= 19; ++index) {
        const Variant coloana = coloane.call(QStringLiteral("getByIndex"), {index});
        if (index == indexColoanaFixa)
            coloana.set(QStringLiteral("width"), 3000);
        else
            coloana.set(QStringLiteral("optimalWidth"), true);
    }
}

void FoaieDeCalcul::afiseazaExcel()
{
    // Excel started through automation stays hidden until this is set.
    aplicatie.set(QStringLiteral("Visible"), true);
}

void FoaieDeCalcul::elibereaza()
{
    // Released from the sheet outwards, with the application last, so no inner object is still
    // held when the program's own reference goes.
    foaie.clear();
    foi.clear();
    document.clear();
    desktop.clear();
    registru.clear();
    registre.clear();
    aplicatie.clear();
}

} // namespace office
