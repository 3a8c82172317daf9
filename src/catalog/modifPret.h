#pragma once

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// A new sale price, its VAT basis and its currency for one product in one
// warehouse. The opener presets the product, the warehouse and the boxes.
class TmodifPretFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifPretFM(QWidget *parent = nullptr);
    ~TmodifPretFM() override;

    int idReper = 0;
    int idGestiune = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QLabel *gestLL;
    QLineEdit *pretEB;
    QLineEdit *pretNouEB;
    QRadioButton *cuTvaRB;
    QRadioButton *faraTvaRB;
    platform::ui::LookupCombo *monedaDBLCB;
    QPushButton *modifBB;
    QPushButton *iesireBB;
    platform::Query *monedaQ;

    // Opens the currency list (the openers do it before showing).
    void deschideMonede();
    void modifBBClick();
    void pretNouEBExit();
    void iesireBBClick();

protected:
    void FormShow() override;
};

TmodifPretFM *modifPretFM();
