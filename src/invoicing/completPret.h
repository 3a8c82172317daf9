#pragma once

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// Fills in the missing price of the lines of an issued delivery or custody
// note. Only lines without a price can be completed; the price is stored as
// typed, in the line's own price convention, and no total is recomputed.
class TcompletPretFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcompletPretFM(QWidget *parent = nullptr);
    ~TcompletPretFM() override;

    int idDoc = 0; // the note whose lines are shown, preset by the opener

    QLabel *nravizLL;
    QLabel *dataavizLL;
    platform::ui::DbGrid *DBGrid1;
    QWidget *Panel1; // entry panel, shown for a line without a price
    QLabel *Label7;  // code
    QLabel *Label8;  // name
    QLabel *Label9;  // quantity
    QLabel *idreperavizLL; // hidden: the line being completed
    QLineEdit *Edit1;      // "Pret fara TVA"
    QPushButton *BitBtn1;  // "Completeaza"
    QPushButton *BitBtn2;  // "I e s i r e"

    platform::Query *repavizQ;

    void afiseazaLiniaSelectata();
    void BitBtn1Click();
    void BitBtn2Click();

    void FormActivate() override;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TcompletPretFM *completPretFM();
