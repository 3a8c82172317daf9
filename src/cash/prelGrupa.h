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

// The operation groups (accounts) of the other cash and bank documents: listed
// and added; a group is never deleted.
class TprelGrupaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelGrupaFM(QWidget *parent = nullptr);
    ~TprelGrupaFM() override;

    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *codGrupaEB = nullptr;
    QLineEdit *denGrupaEB = nullptr;
    QPushButton *adaugaBancaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *StergeGrupa1 = nullptr;
    platform::Query *grupaQ = nullptr;

    void adaugaBancaBBClick();
    void iesireBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void deschideLista();
};

TprelGrupaFM *prelGrupaFM();
