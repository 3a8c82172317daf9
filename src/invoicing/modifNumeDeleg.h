#pragma once

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Correction of a delegate's name, opened from the delegate picker; the
// given name is not touched.
class TmodifNumeDelegFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifNumeDelegFM(QWidget *parent = nullptr);
    ~TmodifNumeDelegFM() override;

    int idDelegat = 0;

    QLabel *Label2;       // identity card series and number
    QLineEdit *numeEB;
    QPushButton *BitBtn1; // "Salvez"
    QPushButton *BitBtn2; // "Iesire"

    void BitBtn1Click();
    void BitBtn2Click();
};

TmodifNumeDelegFM *modifNumeDelegFM();
