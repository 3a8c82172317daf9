#pragma once

#include <functional>

class QWidget;

namespace platform::ui {
class ListView;
}

// The register list of the other cash and bank windows: two ticked items,
// the cash book first and the bank register second, captioned by the
// direction of the document; and the check that cash desks exist when option
// 26 keeps one cash book per cash desk.
namespace registreCasaBanca {

// The list with its designed captions, both items unticked.
platform::ui::ListView *creeazaLista(QWidget *parinte);
bool bifaCasa(const platform::ui::ListView *lista);
bool bifaBanca(const platform::ui::ListView *lista);
void seteazaBifaCasa(platform::ui::ListView *lista, bool bifat);
void seteazaBifaBanca(platform::ui::ListView *lista, bool bifat);
// The captions for a collection (true) or a payment document and the cash tick.
void scrieEtichete(platform::ui::ListView *lista, bool incasare);

// While `faraCasierii` holds: warn and show the cash-desk window (then
// `redeschide` the caller's list), up to three times; from the fourth pass
// on the user is first offered to go on without cash desks. False when the
// user chose to go on without them.
bool asiguraCasierii(const std::function<bool()> &faraCasierii, const std::function<void()> &redeschide);

} // namespace registreCasaBanca
