/*
 * Declares a form that pairs two search lists, each with its own text box, choice of search field
 * and selection label, and gathers the terms of an association in edit boxes. Widgets and queries
 * are public pointers on the form, so code elsewhere can read or fill them directly.
 */
#pragma once

#include "platform/ui/form.h"

// Forward declarations are enough here because the header only holds pointers to these types. A
// source file that calls their members needs the full headers.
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
class LookupCombo;
}

// Tax items (or bonus products) that the documents add by themselves beside a
// product: the item, its quantity per unit sold, value, VAT rate, warehouse,
// percent and period. Sets, lists, ends and deletes the associations.
class TprelRepereTaxaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelRepereTaxaFM(QWidget *parent = nullptr);
    ~TprelRepereTaxaFM() override;

    // These pointers have no initialisers, so the constructor has to assign each of them before
    // anything reads it.
    QRadioButton *denRB;
    QRadioButton *codRB;
    QLineEdit *denMatEB;
    QCheckBox *coreleazaDenMatCB;
    platform::ui::DbGrid *DBGrid1;
    QLabel *denProdusSelectatLL;
    QRadioButton *denTaxaRB;
    QRadioButton *codTaxaRB;
    QLineEdit *denTaxaEB;
    QCheckBox *coreleazaDenTaxaCB;
    platform::ui::LookupCombo *denGestDBLCB;
    platform::ui::DbGrid *listaTaxaDBG;
    QLabel *denTaxaSelectatLL;
    QLineEdit *valoareTaxaEB;
    QLabel *monedaTaxaLL;
    QRadioButton *cuTvaRB;
    QRadioButton *faraTvaRB;
    QLineEdit *raportTaxaEB;
    platform::ui::LookupCombo *umDBLCB;
    QLineEdit *cotaTvaEB;
    QLineEdit *discountProcentEB;
    QLineEdit *dataStartEB;
    QLineEdit *dataFinalEB;
    QCheckBox *initCB;
    QPushButton *seteazaBB;
    platform::ui::DbGrid *DBGrid2;
    QMenu *PopupMenu1;
    QAction *Stergeasociereaselectata1;
    QAction *Numaiaplicataxaincepandcudata1;
    QPushButton *BitBtn1;
    QPushButton *iesireBB;

    platform::Query *listaMatQ;
    platform::Query *denGestQ;
    platform::Query *listaTaxaQ;
    platform::Query *repereTaxeQ;
    platform::Query *umQ;

    // Ordinary member functions, not declared as slots, so connect them by function pointer or
    // lambda; a string-based SLOT() lookup would not find them.
    void cautaBBClick();
    void cautaTaxaBBClick();
    void cautaRepereTaxeBBClick();
    void listaMatDSDataChange();
    void listaTaxaDSDataChange();
    void coreleazaDenMatCBClick();
    void coreleazaDenTaxaCBClick();
    void seteazaBBClick();
    void Stergeasociereaselectata1Click();
    void Numaiaplicataxaincepandcudata1Click();
    void BitBtn1Click();
    void iesireBBClick();
    void initializeazaCampuri();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TprelRepereTaxaFM *prelRepereTaxaFM();
