#pragma once

#include "platform/report/reportform.h"

namespace platform {
class Query;
}

// The configurable shelf label: one detail band per product row of Query1
// holding the product's label up to three times across the row (copies "",
// "1" and "2" of each field). The stored layout (aplicaMachetaEticheta)
// moves, sizes and hides the fields; without it the design values hold.
class TrapEtichetaFM : public platform::report::ReportForm
{
public:
    TrapEtichetaFM();
    platform::Query *Query1;

    // The columns of a label row: the catalogue's product, its warehouse row
    // (price with and without VAT to 2 decimals, pack quantity and reference
    // price texts). `conditie` follows WHERE; `ordine` is the whole tail.
    static QString sqlEticheta(const QString &conditie, const QString &ordine);
};
