#pragma once

#include "fiscal/casaMarcat.h"
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// Cash put into or taken out of the drawer of this computer's register: one
// command to the register per click; nothing is stored.
class TcmSertarIntroducereExtragereFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcmSertarIntroducereExtragereFM(QWidget *parent = nullptr);
    ~TcmSertarIntroducereExtragereFM() override;

    QRadioButton *introducereNumerarCB;
    QRadioButton *extragereNumerarCB;
    platform::ui::LookupCombo *DBLookupComboBox1;
    QLineEdit *sumaEB;
    QLabel *reprezintaLL;
    QLineEdit *reprezintaEB;
    QPushButton *okBB;
    QPushButton *iesBB;

    platform::Query *modPlataBFQ1;
    // This computer's register, read at show.
    SetariCasaMarcat casaMarcat;

    void sumaEBExit();
    void okBBClick();
    // F8: the next payment mode, after the last the first.
    void urmatorulModPlata();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    // Neither cash in nor cash out chosen, and no amount.
    void golesteOperatia();
    // The same and no description.
    void goleste();
};

TcmSertarIntroducereExtragereFM *cmSertarIntroducereExtragereFM();
