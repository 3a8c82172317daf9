#pragma once

// Wires the main-menu commands of the collection situations of issued
// invoices to their windows, and the invoice window's command that opens the
// situation of a partner.
void leagaComenziSituatieIncasari();
