#pragma once

// Wires the commands of the exchange with the tax authority: the main menu's
// tariff codes, declaration 394 and the catalogue's "Seteaza/Modifica Cod TARIC / Tara de ORIGINE".
void leagaComenziAnaf();
