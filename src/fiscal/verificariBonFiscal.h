#pragma once

#include <QString>

// Checks of a receipt before it goes to the register.

// Registers take prices with at most 2 decimals: warns (and answers true)
// when the price text, read with a decimal comma, has more significant
// decimals. `pozitie` is the line's 1-based position named in the warning.
bool verificaZecimalePretCasa(const QString &pret, int pozitie);

// The value nudged up by 0.00001 before a comparison of quantities.
double corecteazaRotunjire(double x);
