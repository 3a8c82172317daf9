#pragma once

// Wires the main-menu commands of the orders area to their windows.
void leagaComenziComenzi();
