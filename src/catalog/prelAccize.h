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

// The excise-duty names: add one, delete one no product carries.
class TprelAccizeFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelAccizeFM(QWidget *parent = nullptr);
    ~TprelAccizeFM() override;

    QLineEdit *denAccizaEB;
    platform::ui::DbGrid *accizeDBG;
    QMenu *PopupMenu1;
    QAction *Stergeaccizadacanuesteatasatalaunprodus1;
    QPushButton *salveazaBB;
    QPushButton *BitBtn1;

    // The table of excise names; it stays open between showings.
    platform::Query *accizeTT;

    void salveazaBBClick();
    void Stergeaccizadacanuesteatasatalaunprodus1Click();
    bool accizaNeatasata();
    void BitBtn1Click();
    void accizeDBGEnter();
    void denAccizaEBKeyPress(QChar &tasta);

protected:
    void FormShow() override;
};

TprelAccizeFM *prelAccizeFM();
