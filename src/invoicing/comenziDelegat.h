#pragma once

// Wires the main-menu command "Modificari Delegati" to the delegate picker,
// opened without a partner filter and with its "Iesire" button shown.
void leagaComenziDelegat();
