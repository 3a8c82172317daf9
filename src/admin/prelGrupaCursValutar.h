#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The currency groups of products: added, renamed and deleted (their
// products then have no group; their rates stay).
class TprelGrupaCursValutarFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelGrupaCursValutarFM(QWidget *parent = nullptr);
    ~TprelGrupaCursValutarFM() override;

    QLineEdit *gn2EB = nullptr;
    QCheckBox *modificaCB = nullptr;
    QPushButton *salvezBB = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Stergegrupaselectata1 = nullptr;
    platform::Query *grupaQ = nullptr;

    void salvezBBClick();
    void iesireBBClick();
    void Stergegrupaselectata1Click();
    // A click or a key released in the grid: the group's name into the box.
    void DBGrid1CellClick();
    void DBGrid1Enter();

    // The group last clicked in the grid.
    int idGrupaSelectata = 0;

protected:
    void FormShow() override;
};

TprelGrupaCursValutarFM *prelGrupaCursValutarFM();
