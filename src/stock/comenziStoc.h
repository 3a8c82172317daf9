#pragma once

// Wires the main-menu commands of the stock situation to their windows.
void leagaComenziStoc();
