#pragma once

// Binds the main-menu commands of the delivery-note window.
void leagaComenziAviz();
