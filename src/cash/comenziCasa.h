#pragma once

// Wires the main-menu commands of the cash desks, banks and operation groups to their windows.
void leagaComenziCasa();
