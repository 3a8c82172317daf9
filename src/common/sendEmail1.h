#pragma once

#include "platform/ui/form.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The e-mail account (the one row of emailconfigclient): sender, server,
// login, TLS and signature. Shown without waiting. The password is kept
// encrypted with the user's key; the window never shows it: the box stays
// empty and, left empty, keeps the stored password.
class TsendEmail1FM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsendEmail1FM(QWidget *parent = nullptr);
    ~TsendEmail1FM() override;

    QLineEdit *numeEB;
    QLineEdit *emailFromEB;
    QLineEdit *userEB;
    QLineEdit *passEB;
    QLineEdit *emailreplytoEB;
    QLineEdit *emailccEB;
    QLineEdit *serverEB;
    QLineEdit *portEB;
    QCheckBox *usesslCB;
    QComboBox *metodaCB;
    QPlainTextEdit *semnaturaMM;
    QPushButton *salveazaBB;
    QPushButton *iesireBB;

    // Fills the boxes from the stored account.
    void incarcaCont();
    void salveazaBBClick();
    void iesireBBClick();

protected:
    void FormShow() override;
};

TsendEmail1FM *sendEmail1FM();
