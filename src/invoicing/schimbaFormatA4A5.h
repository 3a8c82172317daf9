#pragma once

#include "invoicing/schimbaFormatBaza.h"

class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;

// "Schimba Formatul Facturii": the layout an issued invoice is printed again
// on (one, two or three to an A4 page, with or without the receipt, or A5)
// and the condense level of its lines.
class TschimbaFormatFM : public TschimbaFormatBazaFM
{
    Q_OBJECT

public:
    explicit TschimbaFormatFM(QWidget *parent = nullptr);
    ~TschimbaFormatFM() override;

    // Set by the caller before showing.
    int idFactura = 0;
    int codModPlata = 0;

    QLabel *Label8 = nullptr;
    QLabel *modPlataLL = nullptr;
    QRadioButton *factChiRB = nullptr;
    QRadioButton *a5RB = nullptr;
    QRadioButton *factChi2X2RB = nullptr;
    QRadioButton *factChi3X3RB = nullptr;
    QRadioButton *fact1chi3RB = nullptr;
    QCheckBox *maiMulteCB = nullptr;
    QFrame *Panel2 = nullptr;
    QRadioButton *niv1RB = nullptr;
    QRadioButton *niv2RB = nullptr;

    QString citesteFormatFactura(int idFactura);
    void seteazaEticheteFormat(int codModPlata);
    void citesteNivelRestrangere();
    bool existaNivelRestrangere();
    void salveazaModificariBBClick() override;
    void maiMulteCBClick();

protected:
    void FormShow() override;

private:
    void arataRestrangere(bool vizibil);
};

TschimbaFormatFM *schimbaFormatFM();
