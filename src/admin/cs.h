#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

// The issuing company's share capital, printed in the header of documents.
class TcsFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcsFM(QWidget *parent = nullptr);
    ~TcsFM() override;

    QLineEdit *csEB = nullptr;
    QPushButton *BitBtn1 = nullptr; // "SALVEAZA"
    QPushButton *BitBtn2 = nullptr; // "IESIRE"

    void BitBtn1Click();
    void BitBtn2Click();

    void FormActivate() override;

protected:
    void FormShow() override;
};

TcsFM *csFM();
