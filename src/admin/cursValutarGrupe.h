#pragma once

#include "admin/cursValutarComun.h"

// The rates of the product currency groups (cursvalutargrupe), which replace
// the daily rates for the products of a group while option 46 is on. The
// window takes no part in the window rights.
class TcursValutarGrupeFM : public TcursValutarBaza
{
    Q_OBJECT

public:
    explicit TcursValutarGrupeFM(QWidget *parent = nullptr);
    ~TcursValutarGrupeFM() override;
};

TcursValutarGrupeFM *cursValutarGrupeFM();
