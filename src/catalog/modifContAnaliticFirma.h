#pragma once

#include "catalog/modifFirmaBaza.h"

class QLabel;
class QLineEdit;

// Sets or changes the analytic account of a saved partner (empty: none).
class TmodifContAnaliticFirmaFM : public TmodifFirmaBaza
{
    Q_OBJECT

public:
    explicit TmodifContAnaliticFirmaFM(QWidget *parent = nullptr);

    QLabel *adrFirmaLL = nullptr;
    QLabel *nrRegComLL = nullptr;
    QLabel *contAnaliticLL = nullptr;
    QLineEdit *contAnaliticNouEB = nullptr;
    void salvezBBClick();

protected:
    void FormClose(platform::ui::CloseAction &action) override;
};

TmodifContAnaliticFirmaFM *modifContAnaliticFirmaFM();
