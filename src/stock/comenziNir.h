#pragma once

// Wires the main-menu commands that draw up goods-received notes to their
// window.
void leagaComenziNir();
