#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
}

// What two stock situations share: the partners above, searched by fiscal
// code or name as the search box is typed in (the closed ones on request),
// the warehouses, the date of the situation picked from the calendar and the
// stock list below, emptied when another partner is selected. Each window
// lays these out and lists its own partners (afiseazaBBClick).
class TsituatieStocFirmeFM : public platform::ui::Form
{
    Q_OBJECT

public:
    ~TsituatieStocFirmeFM() override;

    QLineEdit *Edit1 = nullptr;
    QPushButton *afiseazaBB = nullptr;
    QCheckBox *firmeInchiseCB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::Query *listaFirmeQ = nullptr;
    platform::ui::ListView *gestiuniLV = nullptr;
    QLineEdit *dataEB = nullptr;
    QLineEdit *codProdusEB = nullptr;
    QLineEdit *denumireProdusEB = nullptr;
    QRadioButton *cumulatRB = nullptr;
    QRadioButton *detaliatRB = nullptr;
    QPushButton *afiseazaStocBB = nullptr;
    QPushButton *BitBtn1 = nullptr;
    platform::ui::DbGrid *stocDBG = nullptr;
    platform::Query *stocQ = nullptr;
    QMenu *PopupMenu1 = nullptr;

    virtual void afiseazaBBClick() = 0;

protected:
    // Makes the search box, its button, the closed-partners box, the
    // partners' query and grid, in this order.
    explicit TsituatieStocFirmeFM(QWidget *parent);

    // The search row: its caption, the box, "(contine)" and the button.
    QHBoxLayout *randCautareFirme();
    // The reactions of the search, the date box and the partners' list; called
    // once dataEB and stocQ exist.
    void leagaCautareFirme();
    void FormShow() override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;
};
