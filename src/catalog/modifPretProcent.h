#pragma once

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Raises or lowers stored sale prices by a percentage: the selected product
// in the warehouse, in every warehouse, every product of the warehouse, or
// every product everywhere.
class TmodifPretProcentFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifPretProcentFM(QWidget *parent = nullptr);
    ~TmodifPretProcentFM() override;

    int idReper = 0;
    int idGestiune = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QLineEdit *pretEB;
    QLabel *gestLL;
    QRadioButton *cuTvaRB;
    QRadioButton *faraTvaRB;
    QLabel *monedaLL;
    QLineEdit *procentEB;
    QLineEdit *Edit1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QRadioButton *RadioButton4;
    QPushButton *modifBB;
    QPushButton *iesireBB;

    void procentEBChange();
    void modifBBClick();
    void iesireBBClick();

protected:
    void FormShow() override;
    void FormActivate() override;
};

TmodifPretProcentFM *modifPretProcentFM();
