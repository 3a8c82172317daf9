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

// The sales zones (regions of distribution and sale): added, renamed and
// deleted; deleting a zone takes it from its partners and its counties.
class TpreluareZonaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TpreluareZonaFM(QWidget *parent = nullptr);
    ~TpreluareZonaFM() override;

    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Stergezonaselectata1 = nullptr;
    QLineEdit *gn2EB = nullptr;
    QCheckBox *modificaCB = nullptr;
    QPushButton *gnokBB = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *zonaQ = nullptr;

    void gnokBBClick();
    void Stergezonaselectata1Click();
    void DBGrid1MouseUp();

    void FormActivate() override;

protected:
    void FormShow() override;
};

TpreluareZonaFM *preluareZonaFM();
