#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

// The net and gross weight (KG per unit) of a product.
class TmodifGreutateProdusFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifGreutateProdusFM(QWidget *parent = nullptr);
    ~TmodifGreutateProdusFM() override;

    int idReper = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QLineEdit *accizaEB;            // current NET
    QLineEdit *greutateBrutaEB;     // current BRUT
    QLineEdit *umEB;
    QLineEdit *accizaNouEB;         // new NET
    QLineEdit *greutateBrutaNouaEB; // new BRUT
    QPushButton *modifBB;
    QPushButton *iesireBB;

    void modifBBClick();

protected:
    void FormShow() override;
};

TmodifGreutateProdusFM *modifGreutateProdusFM();
