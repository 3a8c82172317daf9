/*
 * Lets the user go through the issued receipts and act on them, with listaBonuriQ holding the
 * receipts and bonQ the lines of the selected one. The delete and whole-receipt stock commands
 * work on the current row of listaBonuriQ, the single-line ones on the current row of bonQ, and
 * they do nothing while that query is closed or empty. For a transfer note,
 * GenereazaBONTRANSFER1Click opens gestQ and shows the panel, then BitBtn1Click walks bonQ and
 * passes the lines on through adaugaLinieInBonTransfer. BitBtn1Click and BitBtn3Click both close
 * gestQ and hide the panel.
 */
#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
}

// The fiscal receipts sent in a period, one row per receipt or per day and
// payment-method combination, the lines of the selected one, and the commands
// that delete a receipt or move its lines out of or back into stock.
class TlistaBonuriFiscaleEmiseFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlistaBonuriFiscaleEmiseFM(QWidget *parent = nullptr);
    ~TlistaBonuriFiscaleEmiseFM() override;

    QLineEdit *delaEB;
    QLineEdit *panalaEB;
    QRadioButton *distinctRB;
    QRadioButton *peZileRB;
    QCheckBox *inclusivSterseCB;
    QComboBox *semnCBX;
    QLineEdit *valoareBonEB;
    QLineEdit *denprodusEB;
    QLineEdit *cardFidelitateEB;
    QPushButton *afiseazaBB;
    QPushButton *BitBtn4;
    QPushButton *BitBtn2;
    QLabel *listaGestiuniLL;
    platform::ui::ListView *listaGestiuniLV;
    platform::ui::DbGrid *DBGrid1;
    platform::ui::DbGrid *bonDBG;
    platform::Query *listaBonuriQ;
    platform::Query *bonQ;
    platform::Query *listaGestiuniQ;
    // Must exist before construiestePanelTransfer runs, which moves it into the transfer panel.
    // Its text is the date up to which nuAreStocLaData adds up the stock.
    QLineEdit *dataBTEB;

    // The transfer note of the lines taken out of stock
    // (listaBonuriFiscaleEmiseTransfer.cpp).
    QWidget *panelGenereazaBonTransfer;
    platform::ui::LookupCombo *gestDBLCB;
    platform::Query *gestQ;
    QCheckBox *stocNegativCB;
    QCheckBox *existaProdusInGestiuneCB;
    QPushButton *BitBtn1;
    QPushButton *BitBtn3;

    QMenu *PopupMenu1;
    QAction *stergeBonMI;
    QAction *NUSCADEdinstocproduseledinfacturaselectata1;
    QAction *SCADEDINSTOCproduseledinfacturaselectata1;
    QMenu *PopupMenu2;
    QAction *NUSCADEdinstocPRODUSULSELECTATdinBONULFISCAL1;
    QAction *SCADEdinstocPRODUSULSELECTATdinBONULFISCAL1;
    QAction *NUSCADEdinstocproduseledinBONULFISCALselectat1;
    QAction *SCADEDINSTOCproduseledinBONULFISCALselectata1;
    QAction *GenereazaBONTRANSFER1;

    void afiseazaBBClick();
    void distinctRBClick();
    void peZileRBClick();
    void listaBonuriDSDataChange();
    void incarcaListaGestiuni();
    QString filtruGestiuniSelectate() const;
    void BitBtn4Click();
    void BitBtn2Click();
    void PopupMenu1Popup();
    void PopupMenu2Popup();

    // Delete and stock commands (listaBonuriFiscaleEmiseStoc.cpp).
    void stergeBonMIClick();
    // These four come in pairs: scade... inserts the missing exit movements and anuleaza...
    // deletes them, for the whole receipt or for one line. The receipt lines themselves stay as
    // they are, so a pair can be run back and forth.
    void scadeStocBon();
    void anuleazaScadereStocBon();
    void scadeStocLinie();
    void anuleazaScadereStocLinie();

    void GenereazaBONTRANSFER1Click();
    void BitBtn1Click();
    void BitBtn3Click();
    void dataBTEBClick();
    void adaugaLinieInBonTransfer();
    bool nuAreStocLaData(int idReper, int idGestiune);
    bool existaInGestiune(int idReper, int idGestiune);

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void memento();
    QWidget *construiestePanelTransfer();
    bool m_incarcare = false;
};

TlistaBonuriFiscaleEmiseFM *listaBonuriFiscaleEmiseFM();
