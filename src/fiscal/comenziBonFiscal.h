#pragma once

// Wires the main-menu commands of the till and of its loyalty-card thresholds to their windows,
// and the delivery-note register's commands that send a note's lines to the till.
void leagaComenziBonFiscal();
