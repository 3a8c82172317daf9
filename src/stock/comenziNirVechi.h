#pragma once

// Wires the main-menu command of the register of goods-received notes.
void leagaComenziNirVechi();
