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
class LookupCombo;
}

// The issuing company's own bank accounts: added, shown on or hidden from the
// printed documents (three at most), closed, reopened and deleted while no
// document refers to them.
class TemiBancaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TemiBancaFM(QWidget *parent = nullptr);
    ~TemiBancaFM() override;

    platform::ui::LookupCombo *bancaLCB = nullptr;
    QLineEdit *codibanEB = nullptr;
    QLineEdit *dataInfiintareEB = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Afiseaza si conturile inchise"
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *salvBB = nullptr;
    QPushButton *bancaNouaBB = nullptr;
    QPushButton *iesBB = nullptr;
    // Hidden: the window returns nothing but the stored accounts.
    QPushButton *iesireBB = nullptr;
    QPushButton *continuaBB = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *afiseazaContMI = nullptr;
    QAction *nuAfiseazaContMI = nullptr;
    QAction *inchideContMI = nullptr;
    QAction *deschideContMI = nullptr;
    QAction *stergeContMI = nullptr;

    platform::Query *bancaQ = nullptr;
    platform::Query *conturiBancaQ = nullptr;

    void salvBBClick();
    void bancaNouaBBClick();
    void iesBBClick();
    void CheckBox1Click();
    // A click or a key in the activation date box: the date picker.
    void dataInfiintareEBClick();
    void afiseazaContMIClick();
    void nuAfiseazaContMIClick();
    void inchideContMIClick();
    void deschideContMIClick();
    void stergeContMIClick();
    // The commands of the pop-up menu that apply to the current row.
    void actualizeazaComenzi();
    void DBGrid2Enter();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void deschideConturi();
    // Accounts printed on the documents dated today.
    int conturiAfisate();
    void schimbaAfisarea(const QString &implicit);
    // A single statement on the current account; a database error shows the message.
    void actualizeazaCont(const QString &sql, const QString &mesajEroare);
    int idContCurent() const;
};

TemiBancaFM *emiBancaFM();

// The window shown modally the way every caller shows it.
void deschideConturiBancareEmitent();
