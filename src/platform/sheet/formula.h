#pragma once

#include <QString>

namespace platform::sheet {

class Sheet;
struct FormulaValue;

// The formulas the stand-ins understand: numbers, cell references ("B3",
// "$B$3"), ranges inside functions ("B3:B9"), + - * / ^, parentheses, and the
// functions SUM, MIN, MAX, AVERAGE, COUNT, ROUND and ABS, with "," or ";"
// between arguments. formula starts with "=".
bool checkFormula(const QString &formula, QString *error);
FormulaValue evaluateFormula(const Sheet &sheet, const QString &formula);
// The formula as the file keeps it: no "=", "," between arguments.
QString fileFormula(const QString &formula);

} // namespace platform::sheet
