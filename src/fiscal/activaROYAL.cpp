/*
 * Adapts the new-model driver by overwriting its inherited fields after the base constructor has
 * run.
 */
#include "fiscal/activaROYAL.h"

#include <limits>

ActivaROYAL::ActivaROYAL(const SetariCasaMarcat &setari)
    : ActivaModelNou(setari, 24)
{
    codVanzare = QStringLiteral("*");
    cuUnitate = false;
    codMaximQ = 3;
    lungimeLinieText = std::numeric_limits<int>::max();
    codComanda = codVanzare;
}
