#pragma once

// Puts the window of a product's last receipt and sale prices behind the
// command that the document windows offer on their price boxes. Called once
// at start-up, before any document window is created.
void leagaComenziPreturiIntrare();
