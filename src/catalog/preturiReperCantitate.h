/*
 * The window keeps three lasting queries, for the product grid and the two combos, while warehouse
 * prices and breaks are copied into list views by short-lived ones. Loading and adding rely on two
 * private helpers that settle the current product and warehouse.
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
class LookupCombo;
}

// Prices by delivered quantity: per product and warehouse, a price that
// applies from a minimum quantity on. Lists, adds and deletes them.
class TprelPreturiDiscountCantitateFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelPreturiDiscountCantitateFM(QWidget *parent = nullptr);
    ~TprelPreturiDiscountCantitateFM() override;

    QRadioButton *denRB;
    QRadioButton *codRB;
    QLineEdit *denmatEB;
    QPushButton *cautaBB;
    platform::ui::DbGrid *DBGrid1;
    QLabel *denumireProdusLL;
    QLabel *denumireProdusLL1;
    platform::ui::ListView *preturiGestiuneLV;
    platform::ui::ListView *preturiPreferentialeLV;
    QMenu *PopupMenu1;
    QAction *Stergepretulselectat1;
    QLineEdit *cantitateEB;
    QLineEdit *pretEB;
    platform::ui::LookupCombo *codvalutaDBLCB;
    platform::ui::LookupCombo *umDBLCB;
    QCheckBox *faratvaCB;
    QCheckBox *toateGestiunileCB;
    QPushButton *adaugaBB;
    QPushButton *BitBtn3;

    // Children of the window, which deletes them with itself. They are open only between FormShow
    // and FormClose.
    platform::Query *listaMatQ;
    platform::Query *monedaQ;
    platform::Query *umQ;

    void cautaBBClick();
    void listaMatDSDataChange();
    void preturiGestiuneLVClick();
    void adaugaBBClick();
    void Stergepretulselectat1Click();
    void cantitateEBEnter();
    void cantitateEBExit();
    void pretEBExit();
    void BitBtn3Click();

    // Takes the warehouse from preturiGestiuneLV, so the result depends on what that list holds
    // and has selected at the time of the call.
    void incarcaPreturiPreferentiale();
    void incarcaPreturiGestiuni();
    void reimprospateazaListaProduse();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    int idReperCurent() const;
    QString idGestiuneAfisata() const;
    // Call it after a write, with the number of breaks that were listed before it.
    void dupaModificare(int randuriInainte);
};

TprelPreturiDiscountCantitateFM *prelPreturiDiscountCantitateFM();
