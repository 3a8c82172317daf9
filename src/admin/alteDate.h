#pragma once

#include "platform/ui/form.h"

class QPlainTextEdit;
class QPushButton;

// The free text printed in the supplier area of the invoice and delivery-note
// headers (telephone, e-mail, work point...). Documents started afterwards take it.
class TalteDateFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TalteDateFM(QWidget *parent = nullptr);
    ~TalteDateFM() override;

    QPlainTextEdit *alteDateMM = nullptr;
    QPushButton *BitBtn1 = nullptr; // "SALVEAZA"
    QPushButton *BitBtn2 = nullptr; // "IESIRE"

    void BitBtn1Click();
    void BitBtn2Click();

    void FormActivate() override;

protected:
    void FormShow() override;
};

TalteDateFM *alteDateFM();
