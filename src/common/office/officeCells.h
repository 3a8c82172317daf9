#pragma once

// The cell operations every spreadsheet writer uses on the sheet of an export:
// rows from 1, columns by the character code of their letter ('A' = 65).
//
// Excel operations take first the writer's prepared property-get "Range" and
// property-set "Value" commands, which serve only to retry a range lookup or a
// value assignment that failed along the direct path. Calc operations take the
// row as the zero-based row index, so a Calc layout stands one row lower.

#include <QString>

namespace platform::sheet {
class Command;
class Variant;
}

namespace office {

using platform::sheet::Command;
using platform::sheet::Variant;

// Excel: "B1" for row 1, column code 66.
QString adresaCelulaExcel(int rand, int codColoana);

void scrieTextCelulaExcel(const Command &comandaRange, const Command &comandaValue, const Variant &foaie, int rand,
                          int codColoana, const QString &text, int aliniere, int dimensiune);
void scrieTextCelulaExcelStil(const Command &comandaRange, const Command &comandaValue, const Variant &foaie,
                              int rand, int codColoana, const QString &text, int aliniere, int dimensiune,
                              const QString &stil);
void scrieNumarCelulaExcel(const Command &comandaRange, const Command &comandaValue, const Variant &foaie, int rand,
                           int codColoana, double numar, int aliniere, int dimensiune);
void scrieNumarCelulaExcelStil(const Command &comandaRange, const Command &comandaValue, const Variant &foaie,
                               int rand, int codColoana, double numar, int aliniere, int dimensiune,
                               const QString &stil);
// "true"/"false" as booleans, other texts as their integer value, else the text itself.
void seteazaProprietateCelulaExcel(const Command &comandaRange, const Command &comandaValue, const Variant &foaie,
                                   int rand, int codColoana, const QString &proprietate, const QString &valoare);
// As above on a range; the three number formats of the program go to NumberFormat.
void seteazaProprietateDomeniuExcel(const Command &comandaRange, const Command &comandaValue, const Variant &foaie,
                                    const QString &adresa, const QString &proprietate, const QString &valoare);
void seteazaLatimeColoanaExcel(const Command &comandaRange, const Command &comandaValue, const Variant &foaie,
                               const QString &adresaColoana, int latime);
void coloreazaDomeniuExcel(const Command &comandaRange, const Command &comandaValue, const Variant &foaie,
                           const QString &adresa, int culoare);
void autoDimensioneazaColoaneExcel(const Command &comandaRange, const Variant &foaie, int codColoanaStart,
                                   int randStart, int codColoanaFinal, int randFinal);
void autoDimensioneazaColoaneExcelAdresa(const Command &comandaRange, const Variant &foaie, const QString &adresa);
void aplicaFiltruAutomatExcel(const Command &comandaRange, const Command &comandaValue, const Variant &foaie,
                              const QString &adresa);
void traseazaBorduriExcel(const Command &comandaRange, const Command &comandaValue, const Variant &foaie,
                          const QString &adresa, int indexBordura, int stilLinie, int grosime, int culoare);

void scrieCelulaCalc(const Variant &foaie, int rand, int codColoana, const QString &text, int inaltime);
// As scrieCelulaCalc; "Bold" (exactly) also makes the cell bold.
void scrieCelulaCalcIngrosat(const Variant &foaie, int rand, int codColoana, const QString &text, int inaltime,
                             const QString &stil);

} // namespace office
