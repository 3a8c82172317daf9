/*
 * Declares the form that changes a product's excise type and amount, with its widgets public so
 * that other code can fill them.
 */
#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// The excise duty of a product and its amount per unit.
class TmodifAccizaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifAccizaFM(QWidget *parent = nullptr);
    ~TmodifAccizaFM() override;

    // Key of the nomenclator row that modifBBClick updates; it has to be set before saving.
    int idReper = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QLineEdit *accizaEB;
    platform::ui::LookupCombo *accizeDBLCB;
    QPushButton *BitBtn1;
    QLineEdit *accizaNouEB;
    QPushButton *modifBB;
    QPushButton *iesireBB;
    platform::Query *accizeQR;

    void deschideAccize();
    void modifBBClick();

protected:
    void FormShow() override;
};

TmodifAccizaFM *modifAccizaFM();
