#pragma once

#include <QString>

// Removing a product from a warehouse, and hiding from the lists (and showing
// again) a product that documents refer to and so cannot be removed. Each
// routine asks and tells the user itself.

// Removes the product from the warehouse after asking; a product with stock
// there is refused; a product on documents only leaves a warehouse when it
// stays in another; the last warehouse of a product on no document takes the
// product with it (name, product and EDI rows).
void stergeReperDinGestiune(int idReper, int idGestiune, const QString &cod, const QString &denGestiune,
                            const QString &denReper);

// Excludes the product from every list after asking, unless it has stock in
// a warehouse. True when it was excluded.
bool excludeReperDinLista(int idReper, int idGestiune, const QString &cod, const QString &denGestiune,
                          const QString &denReper);

// Shows the product, or every excluded product, in the lists again.
void afiseazaReperExclus(int idReper);
void afiseazaToateRepereleExcluse();
