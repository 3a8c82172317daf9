#pragma once

#include "catalog/rapEtichetaSloturi.h"

// Three products across a row: the name over a large price.
class TrapEtichetaModel3FM : public TrapEtichetaSloturiFM
{
public:
    TrapEtichetaModel3FM();
};
