#pragma once

// Wires the main-menu commands that open the invoice window: the invoice
// without delivery notes, the invoice issued in the field (typed number) and
// the offer.
void leagaComenziFactura();
