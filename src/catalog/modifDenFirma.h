/*
 * Adds a single name box to the shared partner dialog; the partner's id, the save button and the
 * UPDATE logic are inherited.
 */
#pragma once

#include "catalog/modifFirmaBaza.h"

class QLabel;
class QLineEdit;

// Corrects the name of a saved partner.
class TmodifDenFirmaFM : public TmodifFirmaBaza
{
    Q_OBJECT

public:
    explicit TmodifDenFirmaFM(QWidget *parent = nullptr);

    QLineEdit *modifDenFirmaEB = nullptr;
    void salvezBBClick();

protected:
    void FormClose(platform::ui::CloseAction &action) override;
};

TmodifDenFirmaFM *modifDenFirmaFM();
