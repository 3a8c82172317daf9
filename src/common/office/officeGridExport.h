#pragma once

// The export of whatever a data grid or a list view shows (its shown columns,
// in order, with their captions, and all its rows) to a new workbook under a
// title and an optional subtitle.

#include <QString>

namespace platform::ui {
class DbGrid;
class ListView;
}

namespace office {

// Walks the grid's dataset from its first record to its end (the grid follows);
// the dataset is left at its end.
void exportaGridInExcel(platform::ui::DbGrid *grid, const QString &titlu, const QString &subtitlu);
// The list view is only read.
void exportaListViewInExcel(platform::ui::ListView *lista, const QString &titlu, const QString &subtitlu);

} // namespace office
