#pragma once

// Wires the main-menu command of the till to its window.
void leagaComenziBonFiscal();
