/*
 * Declares a form that exposes its widgets, menus, actions and four database queries as public raw
 * pointers, so code that holds the form can reach them directly. The click handlers are ordinary
 * public methods, not Qt slots, so each has to be connected explicitly. Just the date change and
 * one state flag are private.
 */
#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
// Forward declarations are enough because the class only holds pointers to these types; code that
// calls into them must include their full headers.
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
}

// Discount coefficients that the documents put on a line by themselves: a
// coefficient for a product (or every product) of a warehouse, for chosen
// partners (or every partner), optionally until a date.
class TmodifCoeficientProdusGestFirmaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifCoeficientProdusGestFirmaFM(QWidget *parent = nullptr);
    ~TmodifCoeficientProdusGestFirmaFM() override;

    // None of these pointers has a default value, so the constructor must assign each one before
    // it is read.
    QLineEdit *codEB;
    QLineEdit *denEB;
    QCheckBox *afiseazaToateProduseleCB;
    platform::ui::LookupCombo *gestiuneDBLCB;
    platform::ui::DbGrid *nomenclatorDBG;
    platform::ui::LookupCombo *coeficientiDBLCB;
    QMenu *PopupMenu2;
    QAction *Definestecoeficient1;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;
    QCheckBox *afiseazaToateFirmeleCB;
    platform::ui::ListView *listaFirmeLV;
    QLineEdit *dataEB;
    QCheckBox *toateFirmeleCB;
    QCheckBox *toateProduseleCB;
    QPushButton *modifBB;
    platform::ui::DbGrid *listaAsocieriDBG;
    QLineEdit *Edit5;
    QLineEdit *Edit6;
    QLineEdit *Edit7;
    QLineEdit *Edit8;
    QLineEdit *Edit9;
    QCheckBox *afiseazaToateAsocierileCB;
    QMenu *PopupMenu1;
    QAction *Stergeasocierea1;
    QAction *Schimbadatadevalabilitate1;
    QAction *Permanentfaradata1;
    QPushButton *BitBtn4;
    QPushButton *iesireBB;

    // Like the widgets, the queries start without a value and must be created in the constructor
    // before a method uses them.
    platform::Query *gestiuneQ;
    platform::Query *nomenclatorQ;
    platform::Query *coeficientiQ;
    platform::Query *listaAsocieriQ;

    void deschideListe(bool deschide);
    void incarcaListaFirme();
    void incarcaListaProduse();
    void activeazaFiltreToate();
    void incarcaListaAsocieri();
    void gestiuneDSDataChange();
    void modifBBClick();
    void Stergeasocierea1Click();
    void Schimbadatadevalabilitate1Click();
    void Permanentfaradata1Click();
    void Definestecoeficient1Click();
    void BitBtn4Click();
    void iesireBBClick();

protected:
    void FormShow() override;

private:
    // A QVariant can carry a null as well as a date, so "no end date" needs no special marker
    // value.
    void schimbaDataEnd(const QVariant &data);
    bool m_deschisa = false;
};

TmodifCoeficientProdusGestFirmaFM *modifCoeficientProdusGestFirmaFM();
