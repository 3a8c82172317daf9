#pragma once

#include "platform/ui/form.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The units of measure: add one, delete one no line and no product uses.
// Hands back the unit under the cursor at close in umSelectata.
class TumFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TumFM(QWidget *parent = nullptr);
    ~TumFM() override;

    // The unit current in the list when the window last closed; "" for an empty list.
    QString umSelectata;

    QLineEdit *umEB;
    platform::ui::DbGrid *DBGrid1;
    QMenu *PopupMenu1;
    QAction *Stergeunitatedemasura1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn1;

    platform::Query *umQ;

    void BitBtn2Click();
    void Stergeunitatedemasura1Click();
    bool poateStergeUM();
    void BitBtn1Click();
    void DBGrid1Enter();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    bool m_predat = false;
};

TumFM *umFM();
