#pragma once

// Wires the administration windows into the main menu ("Administrare") and
// the helper module's opener of the filtered options window. Called once at
// start-up; calling it again changes nothing.
void leagaComenziAdministrare();
