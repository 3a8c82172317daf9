#pragma once

// Wires the main-menu commands of the register of issued invoices: plain,
// with the invoices from delivery notes ticked, and with the offers ticked.
void leagaComenziRegistruFacturi();
