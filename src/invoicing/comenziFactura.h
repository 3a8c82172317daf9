#pragma once

// Wires the main-menu commands that open the invoice windows: the invoice
// without delivery notes, the invoice issued in the field (typed number), the
// offer, and the invoice of delivery notes (number from the series or typed).
void leagaComenziFactura();
