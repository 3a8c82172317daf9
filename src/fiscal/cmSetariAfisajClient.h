#pragma once

#include "platform/ui/form.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The customer display of each computer: model, port, size, stand-by time and
// welcome message (cmafisajclientsetari), and a test on the display.
class TcmSetariAfisajClientFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcmSetariAfisajClientFM(QWidget *parent = nullptr);
    ~TcmSetariAfisajClientFM() override;

    platform::Query *cmModelQ;
    platform::Query *cmAsociereQ;
    platform::ui::LookupCombo *cmModelDBLCB;
    platform::ui::DbGrid *DBGrid1;
    QMenu *PopupMenu1;
    QAction *Stergeasociere1;
    QLineEdit *ipEB;
    QLineEdit *computerNameEB;
    QComboBox *comCB;
    QLineEdit *numarliniiEB;
    QLineEdit *numarcaracterepelinieEB;
    QLineEdit *standByEB;
    QLineEdit *mesajDisplayClientEB;
    QPlainTextEdit *text2MM;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *mesajSetariDiverse140LL; // a red text that opens the options
    QPushButton *iesireBB;

    void cmModelDSDataChange();
    void BitBtn1Click();
    void BitBtn2Click();
    void Stergeasociere1Click();
    void mesajSetariDiverse140LLClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    bool m_incarcare = false;
};

TcmSetariAfisajClientFM *cmSetariAfisajClientFM();
