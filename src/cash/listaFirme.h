#pragma once

#include <QString>

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The partner list of the receipt, collection and payment windows: name,
// register number, fiscal code, address, id, county and country codes and
// names, end date.
namespace listaFirme {

// Partners whose name and fiscal code contain the typed texts (blanks match
// anything; a partner without a fiscal code is never listed), closed ones
// only when asked, ordered by name.
void cauta(platform::Query *q, const QString &denumire, const QString &codFiscal, bool inclusivInchise);
// That one partner (the closed ones only when asked).
void deschide(platform::Query *q, int idFirma, bool inclusivInchise = true);
void coloane(platform::ui::DbGrid *grila);
// The current partner's id, 0 for an empty list.
int idFirmaCurenta(platform::Query *q);
// The LIKE pattern of a typed name or fiscal code: "%text%" upper-cased,
// every blank matching anything.
QString tipar(const QString &text);

} // namespace listaFirme
