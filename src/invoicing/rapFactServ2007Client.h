#pragma once

#include "invoicing/rapFactServ2007.h"

// The invoice layout made for one customer company: the standard layout with
// a taller header in rounded frames, a footer with the payment details and
// the dispatch data in rounded frames and the payment note at the bottom; no
// stamp, page number, delivery-date text or transport code.
class TrapFactServ2007ClientFM : public TrapFactServ2007FM
{
public:
    TrapFactServ2007ClientFM();

    platform::report::RoundRect *QRRoundRect1;
    platform::report::RoundRect *QRRoundRect2;
    platform::report::RoundRect *QRRoundRect3;
    platform::report::RoundRect *QRRoundRect4;
};

TrapFactServ2007ClientFM *rapFactServ2007ClientFM();
