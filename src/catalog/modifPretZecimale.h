#pragma once

#include "catalog/modifPretDomeniu.h"

class QLabel;
class QLineEdit;

// Rounds stored sale prices up to a number of decimals (negative: to tens,
// hundreds...), with the scopes of the percent window and, over all products,
// an optional price range. Prices below zero are left as they are.
class TmodifPretZecimaleFM : public TmodifPretDomeniuFM
{
    Q_OBJECT

public:
    explicit TmodifPretZecimaleFM(QWidget *parent = nullptr);
    ~TmodifPretZecimaleFM() override;

    QLineEdit *zecimaleEB;
    QLabel *Label10;
    QLabel *Label11;
    QLabel *Label12;
    QLineEdit *pretMinimEB;
    QLineEdit *pretMaximEB;

    void zecimaleEBChange();
    void activeazaInterval(bool activ);
    void modifBBClick();

    // The price rounded up to `zecimale` decimals, in decimal arithmetic
    // (2.345 to 2 decimals is 2.35, 0.7 to 1 decimal stays 0.7).
    static double rotunjesteInSus(double pret, int zecimale);

protected:
    void FormShow() override;
    void FormActivate() override;
};

TmodifPretZecimaleFM *modifPretZecimaleFM();
