#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// Changes the VAT rate of a product, or of every product of the same rate,
// keeping the price with VAT, the price without VAT, or the stored price.
class TmodifTvaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifTvaFM(QWidget *parent = nullptr);
    ~TmodifTvaFM() override;

    int idReper = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QLineEdit *tvaEB;
    platform::ui::LookupCombo *tvaDBLCB;
    QPushButton *BitBtn4;
    QCheckBox *toateCB;
    QRadioButton *pretCuTVARB;
    QRadioButton *pretFaraTVARB;
    QRadioButton *pretCuFaraTVA;
    QPushButton *modifBB;
    QPushButton *iesireBB;
    platform::Query *tvaQ;

    void deschideTva();
    void modifBBClick();

protected:
    void FormClose(platform::ui::CloseAction &action) override;
};

TmodifTvaFM *modifTvaFM();
