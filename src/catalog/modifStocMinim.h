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

// The minimum and maximum stock of a product below and above which the stock
// alerts warn, in one warehouse or in every warehouse that holds it.
class TmodifStocMinimFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifStocMinimFM(QWidget *parent = nullptr);
    ~TmodifStocMinimFM() override;

    int idReper = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    platform::ui::LookupCombo *gestLCB;
    QLineEdit *stocMinimEB;
    QLineEdit *stocMaximEB;
    QLineEdit *stocMinimNouEB;
    QLineEdit *stocMaximNouEB;
    QLineEdit *umFractieEB;
    QCheckBox *toateCB;
    QPushButton *modifBB;
    QPushButton *iesireBB;
    platform::Query *gestQ;

    void deschideGestiuni();
    void gestDSDataChange();
    void modifBBClick();

protected:
    void FormShow() override;
};

TmodifStocMinimFM *modifStocMinimFM();
