#pragma once

#include "catalog/modifFirmaBaza.h"

class QLabel;
class QLineEdit;

// Corrects the trade-register number of a saved partner, after listing the partners that already carry it.
class TmodifNrRegComFM : public TmodifFirmaBaza
{
    Q_OBJECT

public:
    explicit TmodifNrRegComFM(QWidget *parent = nullptr);

    QLabel *adrFirmaLL = nullptr;
    QLabel *nrRegComLL = nullptr;
    QLineEdit *nrRegComEB = nullptr;
    void salvezBBClick();

protected:
    void FormClose(platform::ui::CloseAction &action) override;
};

TmodifNrRegComFM *modifNrRegComFM();
