#pragma once

#include "catalog/modifPretDomeniu.h"

class QLabel;
class QLineEdit;

// Raises or lowers stored sale prices by a percentage: the selected product
// in the warehouse, in every warehouse, every product of the warehouse, or
// every product everywhere.
class TmodifPretProcentFM : public TmodifPretDomeniuFM
{
    Q_OBJECT

public:
    explicit TmodifPretProcentFM(QWidget *parent = nullptr);
    ~TmodifPretProcentFM() override;

    QLineEdit *procentEB;

    void procentEBChange();
    void modifBBClick();

protected:
    void FormShow() override;
    void FormActivate() override;
};

TmodifPretProcentFM *modifPretProcentFM();
