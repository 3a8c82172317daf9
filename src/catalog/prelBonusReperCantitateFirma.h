/*
 * Declares a bonus window: its widgets, two queries and the handlers that serve them are public
 * members, and a free function hands out the form. The widget and query classes are used here only
 * through pointers, so forward declarations are enough.
 */
#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLabel;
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

// Quantity bonuses: for so many units of a product sold to a partner (or to
// every partner) in a period, so many units free. Sets, lists and deletes them.
class TprelBonusReperCantitateFirmaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelBonusReperCantitateFirmaFM(QWidget *parent = nullptr);
    ~TprelBonusReperCantitateFirmaFM() override;

    QString sqlListaBonusuri;
    QString ordineListaBonusuri;

    // None of these pointers has an initial value here, so nothing may read one before the
    // constructor has assigned it.
    QRadioButton *denRB;
    QRadioButton *codRB;
    QLineEdit *denmatEB;
    platform::ui::DbGrid *DBGrid1;
    QLabel *denProdusSelectatLL;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;
    QCheckBox *afiseazaToateFirmeleCB;
    platform::ui::ListView *listaFirmeLV;
    QLineEdit *cantitateVandutaEB;
    QLabel *umVandutaLL;
    QLineEdit *cantitateBonusEB;
    QLabel *umBonusLL;
    QLineEdit *dataStartEB;
    QLineEdit *dataFinalEB;
    QPushButton *adaugaBB;
    platform::ui::DbGrid *repereBonusDBG;
    QMenu *PopupMenu1;
    QAction *Stergeasociereaselectata1;
    QPushButton *BitBtn3;

    platform::Query *listaMatQ;
    platform::Query *repereBonusQ;

    // These are plain methods, not declared slots, so a text-based SIGNAL/SLOT connection cannot
    // find them; connect through a lambda or a member pointer.
    void cautaBBClick();
    void listaMatDSDataChange();
    void EditKeyUp();
    void adaugaBBClick();
    void Stergeasociereaselectata1Click();
    void BitBtn3Click();

    void incarcaListaFirme();
    void activeazaAfisareToateFirmele();
    void reimprospateazaListaProduse();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TprelBonusReperCantitateFirmaFM *prelBonusReperCantitateFirmaFM();
