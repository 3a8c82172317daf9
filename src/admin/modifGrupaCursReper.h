#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// Puts one product, or every product, into a currency group or out of it.
// The product picker fills the product boxes and idReper before showing it.
class TmodifGrupaCursReperFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifGrupaCursReperFM(QWidget *parent = nullptr);
    ~TmodifGrupaCursReperFM() override;

    int idReper = 0;

    QLineEdit *codEB = nullptr;
    QLineEdit *denEB = nullptr;
    QLineEdit *grupaCursEB = nullptr;
    platform::ui::LookupCombo *grupaCursDBLCB = nullptr;
    QCheckBox *stergeAsociereaCB = nullptr;
    QCheckBox *toateCB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *grupaQ = nullptr;

    void salveazaBBClick();
    void iesireBBClick();
    void stergeAsociereaCBClick();
    void toateCBClick();

protected:
    void FormShow() override;
};

TmodifGrupaCursReperFM *modifGrupaCursReperFM();
