#pragma once

#include "invoicing/rapFactServ2007.h"

// The standard invoice with two more columns under "Cod produs conform": the
// product's own code and the buyer's code for it (Query1.cod,
// Query1.codreperfirma); every other component as on the standard form.
class TrapFactServ20072CoduriFM : public TrapFactServ2007FM
{
public:
    TrapFactServ20072CoduriFM();
};

// The live global instance (null when none is being printed).
TrapFactServ20072CoduriFM *rapFactServ20072CoduriFM();
