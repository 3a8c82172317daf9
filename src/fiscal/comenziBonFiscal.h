#pragma once

// Wires the main-menu commands of the till and of its loyalty-card thresholds to their windows.
void leagaComenziBonFiscal();
