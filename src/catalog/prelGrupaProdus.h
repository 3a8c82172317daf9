/*
 * Declares a form built around one query, grupaQ, which is open while the form is shown and is
 * reopened whenever the list may have changed.
 */
#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The product groups (categories): add one, delete one that no received line carries.
class TprelGrupaProdusFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelGrupaProdusFM(QWidget *parent = nullptr);
    ~TprelGrupaProdusFM() override;

    QLabel *Label1;
    platform::ui::DbGrid *DBGrid1;
    QLineEdit *codGrupaEB;
    QLineEdit *denGrupaEB;
    QPushButton *adaugaBancaBB;
    QCheckBox *toateCB;
    QMenu *PopupMenu1;
    QAction *StergeTara1;
    QPushButton *iesireBB;

    // Created with the form as its parent, so Qt deletes it together with the form.
    platform::Query *grupaQ;

    void adaugaBancaBBClick();
    void StergeTara1Click();
    void toateCBClick();
    void DBGrid1Enter();
    void codGrupaEBKeyUp(int tasta);
    void denGrupaEBKeyUp(int tasta);

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    // Opens grupaQ with a filter taken from toateCB; close the query first if it is already open.
    void deschideGrupe();
};

TprelGrupaProdusFM *prelGrupaProdusFM();
