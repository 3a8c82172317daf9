#pragma once

// Wires the main-menu commands of the product catalogue and the warehouses
// (products, warehouses, locations, groups, units, excise duties) to their windows.
void leagaComenziNomenclator();
