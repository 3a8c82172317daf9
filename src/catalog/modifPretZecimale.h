#pragma once

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Rounds stored sale prices up to a number of decimals (negative: to tens,
// hundreds...), with the scopes of the percent window and, over all products,
// an optional price range. Prices below zero are left as they are.
class TmodifPretZecimaleFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifPretZecimaleFM(QWidget *parent = nullptr);
    ~TmodifPretZecimaleFM() override;

    int idReper = 0;
    int idGestiune = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QLineEdit *pretEB;
    QLabel *gestLL;
    QRadioButton *cuTvaRB;
    QRadioButton *faraTvaRB;
    QLabel *monedaLL;
    QLineEdit *zecimaleEB;
    QLineEdit *Edit1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QRadioButton *RadioButton4;
    QLabel *Label10;
    QLabel *Label11;
    QLabel *Label12;
    QLineEdit *pretMinimEB;
    QLineEdit *pretMaximEB;
    QPushButton *modifBB;
    QPushButton *iesireBB;

    void zecimaleEBChange();
    void activeazaInterval(bool activ);
    void modifBBClick();
    void iesireBBClick();

    // The price rounded up to `zecimale` decimals, in decimal arithmetic
    // (2.345 to 2 decimals is 2.35, 0.7 to 1 decimal stays 0.7).
    static double rotunjesteInSus(double pret, int zecimale);

protected:
    void FormShow() override;
    void FormActivate() override;
};

TmodifPretZecimaleFM *modifPretZecimaleFM();
