#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// Corrects the name, the main code and the secondary code of a saved product;
// on request the new name is also written on the product's document lines.
class TmodifDenReperFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifDenReperFM(QWidget *parent = nullptr);
    ~TmodifDenReperFM() override;

    int idDenReper = 0;

    QLineEdit *codEB;
    QLineEdit *codBareEB;
    QLineEdit *denEB;
    QLineEdit *idreperEB;
    QLineEdit *codReperCorectaEB;
    QLineEdit *codBareCorectaEB;
    QLineEdit *denReperCorectaEB;
    QCheckBox *inlocuiesteCB;
    QPushButton *modifBB;
    QPushButton *iesireBB;

    void modifBBClick();

protected:
    void FormShow() override;
};

TmodifDenReperFM *modifDenReperFM();
