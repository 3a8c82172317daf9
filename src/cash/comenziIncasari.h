#pragma once

// Wires the main-menu commands of receipts, collections and payments to their windows.
void leagaComenziIncasari();
