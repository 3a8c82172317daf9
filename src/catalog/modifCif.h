/*
 * Declares the form that replaces a partner's fiscal code, with public labels and box that the
 * opener can fill.
 */
#pragma once

#include "catalog/modifFirmaBaza.h"

class QLabel;
class QLineEdit;

// Corrects the fiscal code of a saved partner.
class TmodifCifFM : public TmodifFirmaBaza
{
    Q_OBJECT

public:
    explicit TmodifCifFM(QWidget *parent = nullptr);

    QLabel *adrFirmaLL = nullptr;
    QLabel *nrRegComLL = nullptr;
    QLabel *cifLL = nullptr;
    QLineEdit *cifNouEB = nullptr;
    void salvezBBClick();

protected:
    void FormClose(platform::ui::CloseAction &action) override;
};

TmodifCifFM *modifCifFM();
