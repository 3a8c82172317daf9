#pragma once

#include "catalog/rapEtichetaSloturi.h"

// Four products across a row: the name over the price and the currency.
class TrapEtichetaModel4FM : public TrapEtichetaSloturiFM
{
public:
    TrapEtichetaModel4FM();
};
