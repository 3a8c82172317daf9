#pragma once

#include "fiscal/casaMarcat.h"
#include "platform/ui/form.h"

class QLabel;
class QPushButton;
class QRadioButton;

// Locks or unlocks the keyboard of this computer's register: one command to
// the register per click, always in the Datecs file syntax; nothing is stored.
class TcmTastaturaBlocheazaDeblocheazaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcmTastaturaBlocheazaDeblocheazaFM(QWidget *parent = nullptr);
    ~TcmTastaturaBlocheazaDeblocheazaFM() override;

    QRadioButton *deblocheazaTastaturaCB;
    QRadioButton *blocheazaTastaturaCB;
    QLabel *Image1;
    QPushButton *okBB;
    QPushButton *iesBB;

    // This computer's register, read at show.
    SetariCasaMarcat casaMarcatQ;

    void okBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void arataImagine(const QString &fisier);
    void debifeaza();
};

TcmTastaturaBlocheazaDeblocheazaFM *cmTastaturaBlocheazaDeblocheazaFM();
