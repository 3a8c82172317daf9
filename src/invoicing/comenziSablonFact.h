#pragma once

// Wires the main-menu command "Stabileste si configureaza incadrarea in
// formular tipizat de FACTURA" to the invoice layout template designer.
void leagaComenziSablonFact();
