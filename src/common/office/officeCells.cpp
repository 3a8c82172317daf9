/*
 * Writes values and formatting into a spreadsheet by naming properties and methods at run time.
 * The Excel functions turn a row and a column code into an address, or take one ready-made, fetch
 * that range and set properties on it; several repeat a failed lookup through the caller's
 * prepared command, and an error in the repeat reaches the caller. The Calc functions fetch a cell
 * by numeric position and make no second attempt. No state is kept between calls, as the sheet and
 * the commands come in as arguments.
 */
#include "common/office/officeCells.h"

#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "platform/sheet/automation.h"

namespace office {

using platform::sheet::AutomationError;

namespace {

const QString kRange = QStringLiteral("Range");

// The range of an address: direct access first, the prepared command when that fails.
Variant domeniuCuReluare(const Command &comandaRange, const Variant &foaie, const QString &adresa)
{
    try {
        return foaie.get(kRange, {adresa});
    } catch (const AutomationError &) {
        return foaie.exec(comandaRange, {adresa});
    }
}

// The range of a cell with its value: both done once more through the prepared
// commands when either fails along the direct path.
Variant scrieValoareCuReluare(const Command &comandaRange, const Command &comandaValue, const Variant &foaie,
                              const QString &adresa, const QVariant &valoare)
{
    // Lookup and assignment share one try block, so a failure of the assignment alone also fetches
    // the range anew before the value is set again.
    try {
        Variant domeniu = foaie.get(kRange, {adresa});
        domeniu.set(QStringLiteral("Value"), valoare);
        return domeniu;
    } catch (const AutomationError &) {
        Variant domeniu = foaie.exec(comandaRange, {adresa});
        domeniu.exec(comandaValue, {valoare});
        return domeniu;
    }
}

// Shared body of the text and number writers. The value goes in first, so an error raised while
// aligning or sizing leaves the cell filled but only partly formatted. The font is returned so
// that the styled variants can set the style on it without a second lookup.
Variant scrieCelulaExcel(const Command &comandaRange, const Command &comandaValue, const Variant &foaie, int rand,
                         int codColoana, const QVariant &valoare, int aliniere, int dimensiune)
{
    const Variant domeniu =
        scrieValoareCuReluare(comandaRange, comandaValue, foaie, adresaCelulaExcel(rand, codColoana), valoare);
    const Variant font = domeniu.get(QStringLiteral("Font"));
    domeniu.set(QStringLiteral("HorizontalAlignment"), aliniere);
    font.set(QStringLiteral("Size"), dimensiune);
    return font;
}

void seteazaStil(const Variant &font, const QString &stil)
{
    try {
        font.set(QStringLiteral("FontStyle"), stil);
    } catch (const AutomationError &) {
        font.set(QStringLiteral("FontStyle"), stil);
    }
}

// "true" and "false" become booleans, any other text its integer value; when
// that is no integer or the assignment fails, the property gets the text.
void seteazaProprietate(const Variant &domeniu, const QString &proprietate, const QString &valoare)
{
    // Stays invalid for a text that is neither boolean nor integer, which sends it straight to the
    // text assignment at the end. For example "36" is assigned as the number 36, while "0.00"
    // fails toInt and is assigned as text.
    QVariant convertita;
    if (valoare == QLatin1String("true")) {
        convertita = true;
    } else if (valoare == QLatin1String("false")) {
        convertita = false;
    } else {
        bool ok = false;
        const int numar = valoare.toInt(&ok);
        if (ok)
            convertita = numar;
    }
    if (convertita.isValid()) {
        try {
            domeniu.set(proprietate, convertita);
            return;
        } catch (const AutomationError &) {
        }
    }
    domeniu.set(proprietate, valoare);
}

} // namespace

// Column codes run on past 'Z', so row 7 with code 91 gives "AA7". From code 169 on the letters
// are empty and the result is just the row number, so callers have to stay at 168 or below.
QString adresaCelulaExcel(int rand, int codColoana)
{
    return calculeazaLiteraColoana(codColoana) + QString::number(rand);
}

void scrieTextCelulaExcel(const Command &comandaRange, const Command &comandaValue, const Variant &foaie, int rand,
                          int codColoana, const QString &text, int aliniere, int dimensiune)
{
    // No text written here is ever taken as a formula.
    scrieCelulaExcel(comandaRange, comandaValue, foaie, rand, codColoana, eliminaCaracter(text, QStringLiteral("=")),
                     aliniere, dimensiune);
}

// Equal signs are removed wherever they stand, so "a=b" is stored as "ab". The style is set last,
// on the font that scrieCelulaExcel hands back.
void scrieTextCelulaExcelStil(const Command &comandaRange, const Command &comandaValue, const Variant &foaie,
                              int rand, int codColoana, const QString &text, int aliniere, int dimensiune,
                              const QString &stil)
{
    const Variant font = scrieCelulaExcel(comandaRange, comandaValue, foaie, rand, codColoana,
                                          eliminaCaracter(text, QStringLiteral("=")), aliniere, dimensiune);
    seteazaStil(font, stil);
}

// The number travels as a double, not as text, so its decimal mark does not depend on the
// separator in force.
void scrieNumarCelulaExcel(const Command &comandaRange, const Command &comandaValue, const Variant &foaie, int rand,
                           int codColoana, double numar, int aliniere, int dimensiune)
{
    scrieCelulaExcel(comandaRange, comandaValue, foaie, rand, codColoana, numar, aliniere, dimensiune);
}

void scrieNumarCelulaExcelStil(const Command &comandaRange, const Command &comandaValue, const Variant &foaie,
                               int rand, int codColoana, double numar, int aliniere, int dimensiune,
                               const QString &stil)
{
    const Variant font =
        scrieCelulaExcel(comandaRange, comandaValue, foaie, rand, codColoana, numar, aliniere, dimensiune);
    seteazaStil(font, stil);
}

void seteazaProprietateCelulaExcel(const Command &comandaRange, const Command &, const Variant &foaie, int rand,
                                   int codColoana, const QString &proprietate, const QString &valoare)
{
    const Variant domeniu = domeniuCuReluare(comandaRange, foaie, adresaCelulaExcel(rand, codColoana));
    seteazaProprietate(domeniu, proprietate, valoare);
}

void seteazaProprietateDomeniuExcel(const Command &, const Command &, const Variant &foaie, const QString &adresa,
                                    const QString &proprietate, const QString &valoare)
{
    const Variant domeniu = foaie.get(kRange, {adresa});
    const QString d = principalFM()->textSeparatorZecimal;
    const bool formatNumeric = valoare == QLatin1String("0.00")
        || valoare == QStringLiteral("0") + d + QStringLiteral("00###")
        || valoare == QStringLiteral("0") + d + QStringLiteral("00");
    if (formatNumeric) {
        // A number format goes to NumberFormat whatever property the caller named; the named
        // property gets it only when NumberFormat refuses the text.
        try {
            domeniu.set(QStringLiteral("NumberFormat"), valoare);
        } catch (const AutomationError &) {
            domeniu.set(proprietate, valoare);
        }
        return;
    }
    seteazaProprietate(domeniu, proprietate, valoare);
}

void seteazaLatimeColoanaExcel(const Command &comandaRange, const Command &, const Variant &foaie,
                               const QString &adresaColoana, int latime)
{
    // Both steps are inside the try, so a refused width also leads to the Range lookup. The
    // address therefore has to suit Columns and Range alike, as "B:B" does.
    try {
        const Variant coloane = foaie.get(QStringLiteral("Columns"), {adresaColoana});
        coloane.set(QStringLiteral("ColumnWidth"), latime);
    } catch (const AutomationError &) {
        const Variant coloane = foaie.exec(comandaRange, {adresaColoana});
        coloane.set(QStringLiteral("ColumnWidth"), latime);
    }
}

void coloreazaDomeniuExcel(const Command &comandaRange, const Command &, const Variant &foaie, const QString &adresa,
                           int culoare)
{
    const Variant domeniu = domeniuCuReluare(comandaRange, foaie, adresa);
    domeniu.get(QStringLiteral("Interior")).set(QStringLiteral("ColorIndex"), culoare);
}

void autoDimensioneazaColoaneExcel(const Command &comandaRange, const Variant &foaie, int codColoanaStart,
                                   int randStart, int codColoanaFinal, int randFinal)
{
    autoDimensioneazaColoaneExcelAdresa(comandaRange, foaie,
                                        adresaCelulaExcel(randStart, codColoanaStart) + QLatin1Char(':')
                                            + adresaCelulaExcel(randFinal, codColoanaFinal));
}

void autoDimensioneazaColoaneExcelAdresa(const Command &comandaRange, const Variant &foaie, const QString &adresa)
{
    const Variant domeniu = domeniuCuReluare(comandaRange, foaie, adresa);
    // AutoFit on the columns of a range measures just the cells inside it, so a long text above or
    // below the range does not widen its column.
    domeniu.get(QStringLiteral("Columns")).call(QStringLiteral("AutoFit"));
}

void aplicaFiltruAutomatExcel(const Command &comandaRange, const Command &, const Variant &foaie,
                              const QString &adresa)
{
    const Variant domeniu = domeniuCuReluare(comandaRange, foaie, adresa);
    // Without arguments AutoFilter switches the arrows on or off, so a second call on a sheet that
    // already shows them takes them away.
    domeniu.call(QStringLiteral("AutoFilter"));
}

void traseazaBorduriExcel(const Command &comandaRange, const Command &, const Variant &foaie, const QString &adresa,
                          int indexBordura, int stilLinie, int grosime, int culoare)
{
    const Variant domeniu = domeniuCuReluare(comandaRange, foaie, adresa);
    const QString borduri = QStringLiteral("Borders");
    const QString element = QStringLiteral("Item");
    domeniu.get(borduri).get(element, {indexBordura}).set(QStringLiteral("LineStyle"), stilLinie);
    domeniu.get(borduri).get(element, {indexBordura}).set(QStringLiteral("Weight"), grosime);
    domeniu.get(borduri).get(element, {indexBordura}).set(QStringLiteral("ColorIndex"), culoare);
}

void scrieCelulaCalc(const Variant &foaie, int rand, int codColoana, const QString &text, int inaltime)
{
    // Calc takes the column before the row, both from zero: code 66 gives column 1, which is B,
    // and row 1 is the sheet's second row. Codes past 'Z' need no letters, as 91 simply gives
    // column 26.
    const Variant celula = foaie.call(QStringLiteral("getCellByPosition"), {codColoana - 65, rand});
    celula.set(QStringLiteral("charHeight"), inaltime);
    // Setting String stores the characters as text, so neither an equal sign nor digits are
    // interpreted and nothing has to be removed first as for Excel.
    celula.set(QStringLiteral("String"), text);
}

void scrieCelulaCalcIngrosat(const Variant &foaie, int rand, int codColoana, const QString &text, int inaltime,
                             const QString &stil)
{
    const Variant celula = foaie.call(QStringLiteral("getCellByPosition"), {codColoana - 65, rand});
    celula.set(QStringLiteral("charHeight"), inaltime);
    celula.set(QStringLiteral("String"), text);
    if (stil == QLatin1String("Bold"))
        celula.set(QStringLiteral("charWeight"), 150);
}

} // namespace office
