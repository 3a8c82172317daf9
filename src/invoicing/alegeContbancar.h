#pragma once

#include "platform/ui/form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// "Alege cont bancar pentru firma": the open bank accounts of one partner,
// with the entry of a new one; the account current when the window closes
// is handed back (empty and 0 for none).
class TalegeContbancarFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TalegeContbancarFM(QWidget *parent = nullptr);
    ~TalegeContbancarFM() override;

    int idFirma = 0; // set by the opener
    int idBanca = 0;
    QString nrCont;
    QString denBanca;
    int idContBanca = 0;

    platform::Query *conturiBancaQ = nullptr;
    platform::Query *bancaQ = nullptr;
    QLabel *firmaLL = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *adaugContBB = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    platform::ui::LookupCombo *bancaLCB = nullptr;
    QPushButton *bancaNouaBB = nullptr;
    QLineEdit *contEB = nullptr;
    QPushButton *BitBtn6 = nullptr;

    void adaugContBBClick();
    void bancaNouaBBClick();
    void BitBtn6Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void deschideConturi();
};

TalegeContbancarFM *alegeContbancarFM();
