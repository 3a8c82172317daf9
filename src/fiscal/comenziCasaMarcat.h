#pragma once

// Wires the main menu's cash-register commands to their windows.
void leagaComenziCasaMarcat();
