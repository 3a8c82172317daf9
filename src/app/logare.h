#pragma once

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: the user name and password typed are the credentials of
// the company database connection itself.
class TlogareFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlogareFM(QWidget *parent = nullptr);
    ~TlogareFM() override;

    // Before showing: the company to log into and the user to propose; the
    // password box is always empty.
    void pregateste(const QString &firma, const QString &utilizator);

    void okBBClick();
    void renuntaBBClick();

    QLabel *firmaLL = nullptr;
    QLineEdit *utilizatorEB = nullptr;
    QLineEdit *parolaEB = nullptr;
    QPushButton *okBB = nullptr;
    QPushButton *renuntaBB = nullptr;

protected:
    void FormShow() override;
};

TlogareFM *logareFM();
