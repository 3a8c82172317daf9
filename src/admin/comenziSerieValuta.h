#pragma once

// Wires the main-menu commands of the document series, the issuing company,
// the VAT rates, the currencies and the currency groups to their windows.
void leagaComenziSerieValuta();
