#pragma once

#include "stock/situatieStocFirme.h"

class QAction;
class QCheckBox;
class QRadioButton;

// "Stocuri marfa": the stock of products at a date beside their minimum and
// maximum, coloured when outside them, with sales and the last supplier; the
// limits are edited from a row.
class TsituatieStocAtentionareFM : public TsituatieStocFirmeFM
{
    Q_OBJECT

public:
    explicit TsituatieStocAtentionareFM(QWidget *parent = nullptr);
    ~TsituatieStocAtentionareFM() override;

    QCheckBox *doarCeleCuSetareCB;
    QRadioButton *stocDepasitRB;
    QRadioButton *stocSubMinimRB;
    QRadioButton *nuEsteInLimiteRB;
    QRadioButton *toateRB;
    QRadioButton *toateFirmeleRB;
    QRadioButton *doarFirmaSelectataRB;
    QAction *Seteazastocminimmaximlaprodusulselectat1;

    void afiseazaBBClick() override;
    void creeazaTabelaStocTmp();
    void incarcaSituatieStoc();
    void deschideModificareStocMinim();
    void doarCeleCuSetareCBClick();
    // The row's colour: red under its minimum, fuchsia over its maximum.
    QColor culoareRand(int rand) const;

private:
    QString conditieGestiuni() const;
};

TsituatieStocAtentionareFM *situatieStocAtentionareFM();
