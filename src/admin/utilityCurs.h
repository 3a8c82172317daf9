#pragma once

// The exchange-rate lookups and conversions every document uses. A rate says
// that one unit of codvaluta is worth valoare units of codreferinta on
// datacurs. Converting from the price currency to the document's currency
// multiplies by the direct rate (price currency to document currency) or,
// when there is none on or before the date, divides by the inverse one; no
// rate is derived through a third currency. A conversion that finds no rate
// tells the user and returns 0; the calling window then offers the rate windows.
//
// Dates are texts "dd.mm.yyyy"; an empty or malformed date given to a
// conversion raises std::invalid_argument. Database errors reach the caller.

#include <QString>

namespace curs {

// At the newest stored rate, whatever its date.
double convertesteLaUltimulCurs(double suma, const QString &monedaFactura, const QString &monedaPret);
// At the newest rate on or before the date.
double convertesteLaCursulDinData(double suma, const QString &monedaFactura, const QString &monedaPret,
                                  const QString &data);
// With the rate typed on the document (always multiplied, only between RON and
// another currency), or at the date when the typed rate is empty.
double convertesteCuCursulDocumentului(double suma, const QString &monedaFactura, const QString &monedaPret,
                                       const QString &cursDocument, const QString &data);
// The newest rate of the currency against RON on or before the date, as text
// in the company's decimal separator; "" when none. An older rate is shown to
// the user with its date.
QString citesteCursLaData(const QString &moneda, const QString &data);
// The same against any reference currency, from the direct rate or else from
// the inverse one (rounded to 7 decimals).
QString citesteCursFataDeMoneda(const QString &moneda, const QString &data, const QString &referinta);
// The product's currency group; 0 when it has none.
int citesteGrupaCursProdus(int idReper);
QString citesteDenumireGrupaCurs(int idGrupaCurs);
// The newest rate of the group on or before the date, whatever its currencies; 0 when none.
double citesteCursGrupaLaData(int idGrupaCurs, const QString &data);

// A rate as the readers return it: at most 15 significant digits, no
// thousands separator, no trailing zeros, the company's decimal separator.
QString textCurs(double valoare);

} // namespace curs
