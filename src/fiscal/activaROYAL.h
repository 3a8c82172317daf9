#pragma once

#include "fiscal/activaModelNou.h"

// The Activa Royal register (model 2): the ZEKA file of the new models with
// the "*" sale line without unit, wider names, the text on receipt on one
// line and "Q" payment codes 1 to 3 only; no buyer line.
class ActivaROYAL : public ActivaModelNou
{
public:
    explicit ActivaROYAL(const SetariCasaMarcat &setari);
};
