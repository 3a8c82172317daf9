#pragma once

#include <QString>

namespace platform::sheet {

class Workbook;

// Writes the workbook to an .xlsx file (replacing that file): values, formulas
// with their computed values, fonts, alignment, number formats, fills, borders,
// merged cells, column widths, the auto filter and the page setup. Raises
// AutomationError when the file cannot be written.
void writeXlsx(const Workbook &workbook, const QString &fileName);

} // namespace platform::sheet
