#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The text templates of the documents made from text (the sale contract):
// each template's text is viewed and, once unlocked, replaced.
class TseteazaFormularFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TseteazaFormularFM(QWidget *parent = nullptr);
    ~TseteazaFormularFM() override;

    platform::ui::DbGrid *DBGrid1 = nullptr;
    QPlainTextEdit *explicatiiMM = nullptr;
    QPlainTextEdit *parametriMM = nullptr;
    QPlainTextEdit *continutFormularMM = nullptr;
    QCheckBox *modificaCB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *BitBtn1 = nullptr; // "I E S I R E"
    QPushButton *BitBtn2 = nullptr; // "Vizualizeaza formularul selectat"

    platform::Query *formulareQ = nullptr;

    void salveazaBBClick();
    void modificaCBClick();
    // The memos show the current template.
    void afiseazaFormular();

protected:
    void FormShow() override;
};

TseteazaFormularFM *seteazaFormularFM();
