/*
 * Declares a window built around one query and one grid, with the entry boxes, the popup menu
 * actions and the buttons as public members, so that other code can reach them directly. The Qt
 * widgets and platform types appear only as pointers or references to names declared ahead, so a
 * file that includes this one must include their headers itself before using them.
 */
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

// The customs tariff (TARIC) codes of the company: added, corrected,
// activated and deactivated; the customs authority's browsing page can be
// opened beside them.
class TprelCoduriTaricFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelCoduriTaricFM(QWidget *parent = nullptr);
    ~TprelCoduriTaricFM() override;

    QLineEdit *gnEB = nullptr;
    QLineEdit *gn2EB = nullptr;
    QPushButton *gnokBB = nullptr;
    QCheckBox *modificaCB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ActiveazaMI = nullptr;
    QAction *DezactiveazaMI = nullptr;
    QAction *StergeMI = nullptr;
    QLineEdit *adresaTaricEB = nullptr;
    QPushButton *CoduriTaricBB = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *coduriTaricQ = nullptr;

    void gnokBBClick();
    bool verificaDuplicat();
    void preiaCodSelectat();
    void schimbaStareCod();
    void PopupMenu1Popup();
    void DBGrid1TitleClick(int coloana);
    void CoduriTaricBBClick();

protected:
    void FormShow() override;
    void FormActivate() override;
};

TprelCoduriTaricFM *prelCoduriTaricFM();
