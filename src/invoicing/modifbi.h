#pragma once

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Correction of a delegate's identity card (series and number), opened from
// the delegate picker. The current values are not shown: saving always
// writes both.
class TmodifbiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifbiFM(QWidget *parent = nullptr);
    ~TmodifbiFM() override;

    int idDelegat = 0;

    QLabel *Label4;      // name of the delegate
    QLineEdit *serieEB;  // 2 letters
    QLineEdit *nrEB;     // 6 digits
    QPushButton *BitBtn1; // "Salvez"
    QPushButton *BitBtn2; // "Iesire"

    void serieEBKeyPress(QChar &tasta);
    void nrEBKeyPress(QChar &tasta);
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
};

TmodifbiFM *modifbiFM();
