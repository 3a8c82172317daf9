#pragma once

// Wires the main-menu command of the partner companies to its window.
void leagaComenziParteneri();
