/*
 * Declares a form made of text fields, a partner list, two data grids and their menus, with three
 * queries held beside the widgets. Widgets, queries and handlers are public, so code that has a
 * pointer to the form can reach them directly, while the show hook stays protected. A free
 * function at the end hands out the form pointer.
 */
#pragma once

#include "platform/ui/form.h"

// Forward declarations are enough here because these types appear only as pointers; code that
// calls their members must include the real headers itself.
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
class ListView;
class LookupCombo;
}

// Discount coefficients granted to partners for a whole product group, from a
// date and optionally until a date; the documents show them beside the buyer.
class TmodifCoeficientGrupaProdusFirmaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifCoeficientGrupaProdusFirmaFM(QWidget *parent = nullptr);
    ~TmodifCoeficientGrupaProdusFirmaFM() override;

    platform::ui::LookupCombo *coeficientiDBLCB;
    QMenu *PopupMenu2;
    QAction *Definestecoeficient1;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;
    QCheckBox *afiseazaToateFirmeleCB;
    platform::ui::ListView *listaFirmeLV;
    platform::ui::DbGrid *grupaProdusDBG;
    QLineEdit *dataStartEB;
    QLineEdit *dataEndEB;
    QPushButton *BitBtn1;
    QLineEdit *denFirmaEB;
    QLineEdit *adresaEB;
    QLineEdit *denJudetEB;
    QLineEdit *codFiscalEB;
    QLineEdit *grupaEB;
    platform::ui::DbGrid *listaAsocieriDBG;
    QMenu *PopupMenu1;
    QAction *Stergeasociereaselectata1;
    QPushButton *BitBtn2;
    QPushButton *iesireBB;

    platform::Query *coeficientiQ;
    platform::Query *grupaProdusQ;
    platform::Query *listaAsocieriQ;

    void deschideListe(bool deschide);
    void incarcaListaFirme();
    void incarcaListaAsocieri();
    void BitBtn1Click();
    void BitBtn2Click();
    void Stergeasociereaselectata1Click();
    void Definestecoeficient1Click();
    void iesireBBClick();

protected:
    void FormShow() override;
};

TmodifCoeficientGrupaProdusFirmaFM *modifCoeficientGrupaProdusFirmaFM();
