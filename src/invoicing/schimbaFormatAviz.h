#pragma once

#include "invoicing/schimbaFormatBaza.h"

class QCheckBox;
class QFrame;
class QRadioButton;

// "Schimba Formatul Avizului": the page a delivery note prints on, A4 or A5.
// The opener sets Label1, idDoc, the date box and the radio button of the
// stored format, shows the window modally and refreshes its list afterwards.
class TschimbaFormatAvizFM : public TschimbaFormatBazaFM
{
    Q_OBJECT

public:
    explicit TschimbaFormatAvizFM(QWidget *parent = nullptr);
    ~TschimbaFormatAvizFM() override;

    int idDoc = 0;
    int &idDocument = idDoc;

    QRadioButton *a4RB = nullptr;
    QRadioButton *a5RB = nullptr;
    QCheckBox *maiMulteCB = nullptr; // kept hidden
    QFrame *Panel2 = nullptr;        // kept hidden

    void salveazaModificariBBClick() override;
    void BitBtn1Click();
};

TschimbaFormatAvizFM *schimbaFormatAvizFM();
