/*
 * Declares a window that puts a per-client summary beside two detail lists, invoices and
 * collections, and lets the user read or add statuses for a row of either. The summary depends on
 * a working table that is created, then filled, before it can be shown. Invoices and collections
 * run as parallel sets of widgets, queries and handlers. The private helpers join the two sets
 * through a bool that picks the side, so a change to one side usually needs its twin checked.
 */
#pragma once

#include "platform/ui/form.h"

// Forward declarations are enough because these types appear here only as pointers; code that
// dereferences one needs the full header.
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// "Situatie Sintetica Incasari Facturi Emise": per client the unpaid balance
// when the period begins, the period's invoiced and collected sums and the
// balance at its end (the connection's table situatieTMP), beside the client's
// invoices and collections of their own periods. The spreadsheets live in
// situatieFacturiEmiseSinteticaExcel.cpp.
class TsituatieFacturiEmiseSinteticaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsituatieFacturiEmiseSinteticaFM(QWidget *parent = nullptr);
    ~TsituatieFacturiEmiseSinteticaFM() override;

    // Period bounds are typed as free text here and in the two later pairs, so they can be empty
    // or malformed until parsed.
    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QLineEdit *denFirmaEB = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLabel *mesajLL = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *facturidelaEB = nullptr;
    QLineEdit *facturipanalaEB = nullptr;
    QLabel *totalFacturatLL = nullptr;
    QPushButton *excelBB = nullptr;
    QCheckBox *inclusivFacturiIntrareCB = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QLineEdit *incasaridelaEB = nullptr;
    QLineEdit *incasaripanalaEB = nullptr;
    QLabel *totalIncasariLL = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QCheckBox *inclusivPlatileCB = nullptr;
    platform::ui::DbGrid *DBGrid3 = nullptr;
    QPushButton *iesireBB = nullptr;

    // Statuses of the selected invoice and collection.
    QTabBar *statusFacturaTabSet = nullptr;
    // The numbers in the grid names don't follow the sides: DBGrid5 sits with the invoice history,
    // DBGrid4 with the collection history.
    QWidget *istoricStatusFacturaPanel = nullptr;
    platform::ui::DbGrid *DBGrid5 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    QWidget *statusFacturaPanel = nullptr;
    platform::ui::LookupCombo *DBLookupComboBox1 = nullptr;
    QLineEdit *dataStatusEB = nullptr;
    QPlainTextEdit *obsStatusMM = nullptr;
    QPushButton *salveazaStatusBB = nullptr;
    QTabBar *statusIncasareTabSet = nullptr;
    QWidget *istoricStatusIncasarePanel = nullptr;
    platform::ui::DbGrid *DBGrid4 = nullptr;
    QPlainTextEdit *DBMemo2 = nullptr;
    QWidget *statusIncasarePanel = nullptr;
    platform::ui::LookupCombo *DBLookupComboBox2 = nullptr;
    QLineEdit *dataStatusIncasareEB = nullptr;
    // Counterpart of obsStatusMM on the collection side.
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *salveazaStatusIncasareBB = nullptr;

    QMenu *PopupMenu5 = nullptr;
    QAction *Marcheazafacturacaincasata1 = nullptr;
    QAction *EmiteBONFISCALlafacturaselectata1 = nullptr;
    QMenu *PopupMenu4 = nullptr;
    QAction *separatorBonFiscal = nullptr;
    QAction *Demarcheazafacturacaincasata1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    platform::Query *situatieQ = nullptr;
    platform::Query *facturiQ = nullptr;
    platform::Query *incasariQ = nullptr;
    platform::Query *totalFacturiQ = nullptr;
    platform::Query *totalIncasariQ = nullptr;
    platform::Query *statusQ = nullptr;
    platform::Query *statusIstoricQ = nullptr;
    platform::Query *statusIstoricIncasareQ = nullptr;

    void BitBtn2Click();
    // Must succeed before completeazaTabelaSituatie, which needs the table to exist; the bool lets
    // the caller stop in between. The table belongs to one connection, so its readers must use
    // that same connection.
    bool creeazaTabelaSituatie();
    bool completeazaTabelaSituatie();
    void afiseazaFacturiClient();
    void afiseazaIncasariClient();
    void construiesteInterogareFacturi();
    void construiesteInterogareIncasari();

    // Actions on the selected invoice and collection.
    void emiteChitantaFactura();
    void preiaIncasareFactura();
    // The till, preset with the selected invoice.
    void EmiteBONFISCALlafacturaselectata1Click();
    // The status nomenclature, then the statuses read again.
    void PreluareCorectienomenclatorSTATUS1Click();
    void PopupMenu5Popup();
    void Marcheazafacturacaincasata1Click();
    void Demarcheazafacturacaincasata1Click();
    void STATUSFactura1Click();
    void PreiaSTATUSIncasare1Click();
    void AscundeSTATUS1Click();
    void salveazaStatusBBClick();
    void salveazaStatusIncasareBBClick();

    // The spreadsheets.
    void BitBtn3Click();
    void excelBBClick();
    void BitBtn1Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void reimprospateazaSituatia();
    // The argument is the state to set: true marks the invoice as collected, false undoes it.
    void marcheaza(bool incasata);
    // In this and the next two helpers, true selects the collection side and false the invoice
    // side.
    void afiseazaIstoric(bool incasare);
    void schimbaTab(bool incasare);
    // The result tells the caller whether the status was saved.
    bool salveazaStatus(bool incasare);
    void exportaLista(bool incasari);
};

TsituatieFacturiEmiseSinteticaFM *situatieFacturiEmiseSinteticaFM();
