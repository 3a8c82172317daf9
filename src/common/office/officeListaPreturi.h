#pragma once

// Price lists for shelves written to a new workbook from row 5: one product
// (the given price and name) or, when the price text is blank, every row of
// the dataset (its `pretcutva` and `denreper_ro`, from the first row). Excel
// is tried first, Calc when Excel cannot start.

#include <QString>

namespace platform {
class Query;
}

namespace office {

// The price (large, bold) in column A, "RON" in B, the name in C.
void exportaListaPreturiPretLangaDenumire(platform::Query *setDate, const QString &pret, const QString &denumire);
// The name in column A, the price with "RON" beside it on the row under it.
void exportaListaPreturiPretSubDenumire(platform::Query *setDate, const QString &pret, const QString &denumire);

} // namespace office
