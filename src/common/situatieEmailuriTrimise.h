#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The sent e-mails (emaillog) of a period, optionally of one partner and
// holding a text; the body of the selected message below the list. Shown
// without waiting.
class TsituatieEmailuriTrimiseFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsituatieEmailuriTrimiseFM(QWidget *parent = nullptr);
    ~TsituatieEmailuriTrimiseFM() override;

    QDateEdit *dataStartDE;
    QDateEdit *dataFinalDE;
    QCheckBox *toateFirmeleCB;
    platform::ui::LookupCombo *firmaDBLCB;
    QLineEdit *textEB;
    QPushButton *afiseazaBB;
    platform::ui::DbGrid *DBGrid1;
    QPlainTextEdit *corpMM;
    QPushButton *iesireBB;

    platform::Query *firmeQ;
    platform::Query *emailuriQ;

    void afiseazaBBClick();
    void toateFirmeleCBClick();
    // Shows the body of the selected message.
    void DBGrid1CellClick();
    void iesireBBClick();

protected:
    void FormShow() override;

private:
    bool m_afisat = false;
};

TsituatieEmailuriTrimiseFM *situatieEmailuriTrimiseFM();
