#pragma once

#include "invoicing/rapFactServ2007.h"

// The invoice with its receipt on one A4 page ("1X1"): the standard layout
// with a shorter header and, in a taller page footer under a rule, the
// receipt part with its issuer block, number, payer, amount in figures and
// words, purpose, prepared-by block, specimen mark and stamp.
class TrapFacturaChitantaFM : public TrapFactServ2007FM
{
public:
    TrapFacturaChitantaFM();

    // Receipt part
    platform::report::Label *QRLabel90; // issuer name
    platform::report::Label *QRLabel92;
    platform::report::Label *QRLabel94;
    platform::report::Label *QRLabel96;
    platform::report::Label *QRLabel98;
    platform::report::Label *emCsQRL2;
    platform::report::Label *QRLabel71;
    platform::report::Label *QRLabel73;
    platform::report::Label *nrchiQRL;
    platform::report::Label *QRLabel88; // receipt date
    platform::report::Label *echivalentRONQRL;
    platform::report::Label *cumpQRL;
    platform::report::Label *adresaQRL;
    platform::report::Label *sumaQRL;
    platform::report::Label *QRLabel77; // the currency after the amount
    platform::report::Label *litereQRL;
    platform::report::Label *reprezQRL;
    platform::report::Label *QRLabel81; // prepared by
    platform::report::Label *QRLabel82; // "CNP:"
    platform::report::Label *QRLabel83;
    platform::report::Image *QRImage5;
    platform::report::Image *QRImageStampila4;
};

TrapFacturaChitantaFM *rapFacturaChitantaFM();
