#pragma once

#include "platform/ui/form.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What the windows that change the page of an issued document share: the
// bold title, the document line (Label1, set by the opener) in the same
// font, the document's date (read only), the save and exit buttons, the
// layout around the window's own choices and the messages of the save.
class TschimbaFormatBazaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    ~TschimbaFormatBazaFM() override;

    QLabel *Label1 = nullptr;
    QLineEdit *dataFactEB = nullptr;
    QPushButton *salveazaModificariBB = nullptr;
    QPushButton *BitBtn1 = nullptr;

    virtual void salveazaModificariBBClick() = 0;

protected:
    // The title and the document line; the window's own controls follow.
    TschimbaFormatBazaFM(QWidget *parent, const QString &numeObiect, const QString &titlu);
    // The save and exit buttons, after the window's own controls.
    void creeazaButoane();
    // The title, the document line, the window's grid and the buttons.
    void aseazaFereastra(QGridLayout *grila);
    // A message of the save, with no title.
    static void anunta(const QString &text);

private:
    QLabel *m_titlu = nullptr;
};
