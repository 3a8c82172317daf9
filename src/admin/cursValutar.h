#pragma once

#include "admin/cursValutarComun.h"

// The daily exchange rates: one rate per currency, reference currency and day
// (cursvalutar), typed or taken from the central bank's feed.
class TcursValutarFM : public TcursValutarBaza
{
    Q_OBJECT

public:
    explicit TcursValutarFM(QWidget *parent = nullptr);
    ~TcursValutarFM() override;

    void FormActivate() override;
};

TcursValutarFM *cursValutarFM();
