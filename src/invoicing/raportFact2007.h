#pragma once

#include "invoicing/rapFactServ2007.h"

// The invoice made from delivery notes: the standard layout with the numbers
// of the invoiced notes ("Nr. aviz") and the delivery date in the header,
// "COTA" for the VAT rate, no page number, no proforma caption and no
// equivalent-currency row; its lines read Query1.valoare. Its prints are
// counted on the delivery notes (tipContorListari 2).
class TraportFact2007FM : public TrapFactServ2007FM
{
public:
    TraportFact2007FM();

    platform::report::Label *docQRL;
    platform::report::Label *nravizQRL;
    platform::report::Label *datalivrariiQRL;

protected:
    TraportFact2007FM(const QString &nume, bool douaCoduri);
};

// The same with the two product-code columns.
class TraportFact20072CoduriFM : public TraportFact2007FM
{
public:
    TraportFact20072CoduriFM();
};

TraportFact2007FM *raportFact2007FM();
TraportFact20072CoduriFM *raportFact20072CoduriFM();
