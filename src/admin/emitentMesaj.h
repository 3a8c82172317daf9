#pragma once

#include "platform/ui/form.h"

class QPlainTextEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The standing message of each document kind, placed in the observations of
// every document of that kind: written, replaced and removed.
class TemitentMesajFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TemitentMesajFM(QWidget *parent = nullptr);
    ~TemitentMesajFM() override;

    platform::ui::DbGrid *tipDocDBG = nullptr;
    QPlainTextEdit *mesajMM = nullptr;
    QPushButton *BitBtn1 = nullptr; // "SALVEAZA"
    QPushButton *BitBtn2 = nullptr; // "IESIRE"

    platform::Query *tipDocQR = nullptr;

    void BitBtn1Click();
    // The memo shows the stored message of the current kind.
    void afiseazaMesaj();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TemitentMesajFM *emitentMesajFM();
