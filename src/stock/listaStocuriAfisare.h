#pragma once

#include "stock/listaStocuri.h"

#include <functional>

// What the two stock windows do alike with their warehouse list and their
// stock list (defined beside the rest of the list's window side, in
// situatieStocuriLista.cpp).
namespace listaStocuri {

// A column of a list shown at the width given, hidden at width 0.
void latimeColoana(platform::ui::ListView *lista, int coloana, int latime);
// Ticks every warehouse of the list when none is ticked.
void bifeazaToateDacaNiciuna(platform::ui::ListView *gestiuni);
// The ticked warehouses for a title: `toate` when none or all are ticked,
// else the name of each ticked one after three spaces.
QString textGestiuniBifate(platform::ui::ListView *gestiuni, const QString &toate);
// Computes stocuritemp for the request and fills the list from it;
// `inainteDeUmplere` runs once the list query is open. An error is shown and
// leaves false.
bool afiseazaListaStocuri(const Cerere &c, platform::ui::ListView *lista, const QList<int> &pozitii,
                          const std::function<void()> &inainteDeUmplere = {});

} // namespace listaStocuri
