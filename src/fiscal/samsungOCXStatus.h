#pragma once

#include "platform/ui/form.h"

class IAC260;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;

// Tests the AC260 register by hand through the control of the register form:
// connection, state queries, a non-fiscal receipt, a test sale with
// discount, text, subtotal and payment, and the day, report and drawer
// commands. Every action is written to the log on the left.
class TsamsungOCXStatusFM : public platform::ui::Form
{
    Q_OBJECT

public:
    TsamsungOCXStatusFM();

    QSplitter *Splitter1;
    QPlainTextEdit *Memo1;
    QPushButton *Button1;
    QWidget *Panel12;
    QPushButton *BitBtn17, *BitBtn11, *BitBtn14, *BitBtn1, *BitBtn6, *BitBtn9, *BitBtn5, *BitBtn4, *BitBtn2,
        *BitBtn10, *BitBtn8, *BitBtn7, *BitBtn3, *BitBtn18;
    QWidget *Panel3;
    QPushButton *BitBtn12, *BitBtn13, *BitBtn21, *BitBtn15, *BitBtn22, *BitBtn19, *BitBtn20, *BitBtn16;
    QLineEdit *tariffEB, *vatEB, *quantityEB, *q_unitEB, *unit_priceEB, *descEB, *valueEB, *subtotalEB;
    QLineEdit *discountEB, *mesajPeBonEB, *paid_valueEB, *owingEB, *changeEB;
    QRadioButton *pozitieRB, *subtotalRB, *numerarRB, *cecRB, *creditRB;

    void Button1Click();
    void BitBtn17Click();
    void BitBtn11Click();
    void BitBtn14Click();
    void BitBtn1Click();
    void BitBtn6Click();
    void BitBtn9Click();
    void BitBtn5Click();
    void BitBtn4Click();
    void BitBtn2Click();
    void BitBtn10Click();
    void BitBtn8Click();
    void BitBtn7Click();
    void BitBtn3Click();
    void BitBtn18Click();
    void BitBtn12Click();
    void BitBtn13Click();
    void BitBtn21Click();
    void BitBtn15Click();
    void BitBtn22Click();
    void BitBtn19Click();
    void BitBtn20Click();
    void BitBtn16Click();

protected:
    void FormShow() override;

private:
    // One block of the log (its "\r\n" are line breaks).
    void adaugaInJurnal(const QString &text);
    IAC260 &control();
    // The register form connects; false after the not-connected warning.
    bool conecteaza();
};

TsamsungOCXStatusFM *samsungOCXStatusFM();
