#pragma once

#include "stock/corectieNirSalvat.h"

class QPlainTextEdit;

// Rewrites the observations of a saved goods-received note while the note is
// inside the correction interval (option 16).
class TcorectieNIRObsFM : public TcorectieNirSalvatFM
{
    Q_OBJECT

public:
    explicit TcorectieNIRObsFM(QWidget *parent = nullptr);

    QPlainTextEdit *obsMM = nullptr;

    void incarcaDateNir(int idDoc);
    void salveazaObservatii();
    void BitBtn1Click() override;

protected:
    void FormShow() override;
    void FormActivate() override;
};

TcorectieNIRObsFM *corectieNIRObsFM();
