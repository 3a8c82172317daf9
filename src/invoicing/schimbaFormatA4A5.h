#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Schimba Formatul Facturii": the layout an issued invoice is printed again
// on (one, two or three to an A4 page, with or without the receipt, or A5)
// and the condense level of its lines.
class TschimbaFormatFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TschimbaFormatFM(QWidget *parent = nullptr);
    ~TschimbaFormatFM() override;

    // Set by the caller before showing.
    int idFactura = 0;
    int codModPlata = 0;

    QLabel *Label1 = nullptr;
    QLineEdit *dataFactEB = nullptr;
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
    QPushButton *salveazaModificariBB = nullptr;
    QPushButton *BitBtn1 = nullptr;

    QString citesteFormatFactura(int idFactura);
    void seteazaEticheteFormat(int codModPlata);
    void citesteNivelRestrangere();
    bool existaNivelRestrangere();
    void salveazaModificariBBClick();
    void maiMulteCBClick();

protected:
    void FormShow() override;

private:
    void arataRestrangere(bool vizibil);
};

TschimbaFormatFM *schimbaFormatFM();
