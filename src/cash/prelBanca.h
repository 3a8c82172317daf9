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

// The banks at which the company and its partners hold accounts: searched,
// added and deleted while no account names them. The windows with a
// "Banca noua" button show it and afterwards choose idBancaAleasa in their
// own bank list.
class TprelBancaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelBancaFM(QWidget *parent = nullptr);
    ~TprelBancaFM() override;

    // The bank of the current row when the window was left with "IESIRE"
    // (unchanged when it is closed otherwise).
    int idBancaAleasa = 0;
    int &idBancaSelectata = idBancaAleasa;

    QLineEdit *Edit1 = nullptr;
    QPushButton *afiseazaBB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *denBancaEB = nullptr;
    QPushButton *adaugaBancaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *StergeBanca1 = nullptr;
    platform::Query *bancaQ = nullptr;

    void afiseazaBBClick();
    void Edit1KeyUp();
    void Edit1DblClick();
    void adaugaBancaBBClick();
    void StergeBanca1Click();
    void iesireBBClick();
    void denBancaEBDblClick();

protected:
    void FormShow() override;

private:
    QWidget *m_casetaColorata = nullptr;
};

TprelBancaFM *prelBancaFM();
