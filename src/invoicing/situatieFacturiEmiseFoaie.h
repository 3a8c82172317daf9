#pragma once

// What the spreadsheets of the two issued-invoice situations (collections
// and the synthetic one) write alike.

#include <QString>

namespace office {
class FoaieDeCalcul;
}
namespace platform {
class Query;
}

// A column of the current row as trimmed text; "" for a column the query
// does not have.
QString textCampSituatie(const platform::Query &q, const QString &camp);
// The sheet's page: paper size 1, landscape.
void paginaSituatie(const office::FoaieDeCalcul &f);
// The caption row at `adresa`: centred, bold, wrapped, in the given size.
void antetSituatie(const office::FoaieDeCalcul &f, const QString &adresa, int marime);
