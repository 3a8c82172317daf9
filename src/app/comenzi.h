#pragma once

// Wires every window that has been built into the main menu. Called once at
// start-up, after the main window exists.
void leagaComenzileFerestrelor();
