#pragma once

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// The currencies in use (code, and code with description to show), in their
// order, attached to a currency box of the receipt, collection and payment
// windows. The caller chooses the box's currency.
namespace listaMonede {

void deschide(platform::Query *q, platform::ui::LookupCombo *moneda);
// The same, keeping the box's currency while it is listed, else the first.
void redeschide(platform::Query *q, platform::ui::LookupCombo *moneda);

} // namespace listaMonede
