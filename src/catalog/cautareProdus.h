#pragma once

#include <QString>

namespace platform {
class Query;
}

// Catalogue look-ups of the document windows' line entry: by code or bar
// code, and by name with the warehouse rows of each product.
namespace cautareprodus {

// Products whose code or bar code, trimmed and case ignored, is the text.
int numaraProduseCuCod(const QString &cod);

// Opens q on the products whose code or bar code is the text, one row per
// warehouse still open after the date ("yyyy-mm-dd"), in warehouse order:
// the catalogue columns, denreper_ro, the gest_nom columns (idgestiune, pret,
// codvaluta, faratva) and cotatva.
void deschideDupaCod(platform::Query &q, const QString &cod, const QString &dataSql);

// Opens q on the products whose name holds the words of the pattern in their
// order (case ignored, every blank matches any run), one row per warehouse
// (or one with empty warehouse columns), ordered by warehouse; only that
// warehouse's rows when idGestiune > 0.
void deschideDupaDenumire(platform::Query &q, const QString &tipar, int idGestiune = 0);

} // namespace cautareprodus
