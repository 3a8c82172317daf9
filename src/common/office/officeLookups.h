#pragma once

// Small lookups of the helper module and the refresh of a dataset that keeps
// the user's place.

#include <QString>

namespace platform {
class Query;
}

namespace office {

// Reads the dataset again from the database and goes back to the record that
// was current; when that record cannot be reached any more the dataset stays on
// its first record. A closed dataset is open afterwards. Errors of reading go
// to the caller.
void reimprospateazaSetDate(platform::Query *setDate);

// The county's name; "" when no county has the code.
QString citesteDenumireJudet(const QString &codJudet);
// The employee id of an application user, the name compared without regard
// to letter case; 0 when there is none.
int citesteIdAngajatUtilizator(const QString &numeUtilizator);
// The supplier VAT rate of the product's latest goods-received line; option 85
// when the product was never received, has no rate or the id is blank.
QString citesteUltimaCotaTvaFurnizor(const QString &idReper);
// Called by the invoice windows after a save; it changes nothing.
void recalculeazaTotaluriTvaFactura(int idFactura);

} // namespace office
