#pragma once

#include <functional>

#include "platform/ui/form.h"

#include <QColor>
#include <QDate>
#include <QSet>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

class TmodifTextDocumentFM;

namespace efactura {
class SesiuneExport;
}

namespace platform {
class Query;
}

namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The register of issued invoices: every invoice without and with delivery
// notes, proforma and offer of the company, filtered by period and texts,
// searched by number, sorted and coloured; its selected row is the invoice
// every register command acts on.
//
// factServVechi.cpp: the window, the list, the filters, the search, the sort
// and the colours. factServVechiComenzi.cpp: the menus, their enabling, the
// condense levels and the print options. factServVechiEFactura.cpp: the
// e-invoice export commands and look-ups. factServVechiAnulare.cpp: cancelling
// and deleting the selected invoice. factServVechiCorectii.cpp: the guards of
// the corrections and the commands that open their dialogs.
class TfsVechiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TfsVechiFM(QWidget *parent = nullptr);
    ~TfsVechiFM() override;

    // --- The list ---
    platform::Query *fsVechiQ = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QString sqlLista;
    QString sqlListaFiltrata;
    int modLista = 0;
    QColor culoareFactura = QColor(Qt::black);
    bool existaEchivalente = false;
    bool tiparireInSerie = false;
    bool exportEdiInSerie = false;
    // Set while a series command walks the list: the panels that follow the
    // selected row are left alone until it is done.
    bool parcurgereSerie = false;

    // --- Filters ---
    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QLineEdit *beneficiarEB = nullptr;
    QLineEdit *observatiiEB = nullptr;
    QLineEdit *denProdusEB = nullptr;
    QLineEdit *delegatEB = nullptr;
    QLineEdit *nrTransportEB = nullptr;
    QLineEdit *adresaEB = nullptr;
    QLineEdit *usernameEB = nullptr;
    QLineEdit *agentEB = nullptr;
    QLineEdit *observatiibeneficiarEB = nullptr;
    QLineEdit *adresapunctlucruEB = nullptr;
    QLineEdit *nrAvizEB = nullptr;
    QLabel *nrAvizLL = nullptr;
    QCheckBox *facturiFaraAvizeCB = nullptr;
    QCheckBox *facturiLaAvizeCB = nullptr;
    QCheckBox *facturiProformeCB = nullptr;
    QCheckBox *oferteCB = nullptr;
    QLineEdit *valoareBonEB = nullptr;
    QComboBox *semnCBX = nullptr;
    QRadioButton *pfRB = nullptr;
    QRadioButton *pjRB = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QCheckBox *neexportateEFacturaCB = nullptr;
    QCheckBox *defalcatCB = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *okBB = nullptr;
    QCheckBox *cautareExactaCB = nullptr;
    QPushButton *iesireBB = nullptr;

    // --- Print options read by reprinting ---
    QCheckBox *duplicatCB = nullptr;
    QLineEdit *duplicatEB = nullptr;
    platform::Query *coloaneQ = nullptr;
    platform::ui::LookupCombo *limbaDBLCB = nullptr;
    QLabel *culoareLL = nullptr;
    QLabel *Label7 = nullptr;
    QCheckBox *faraStampilaCB = nullptr;
    QCheckBox *scrieAvizCB = nullptr;
    QCheckBox *nuAfisaValoareaInRONCB = nullptr;

    // --- Buttons of other registers' commands ---
    QPushButton *vizualizareFacturaBB = nullptr;
    QPushButton *borderouFacturiPostaRomanaBB = nullptr;
    QPushButton *exportInCIELBB = nullptr;
    QPushButton *exportInCIELXLSBB = nullptr;

    // --- Status history and scans ---
    QTabWidget *PageControl1 = nullptr; // the tab set (TabSet1)
    QTabWidget *&TabSet1 = PageControl1;
    platform::Query *statusIstoricQ = nullptr;
    platform::Query *docScanateQ = nullptr;
    platform::Query *statusQ = nullptr;
    QWidget *istoricStatusPanel = nullptr;
    platform::ui::DbGrid *DBGrid3 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    QWidget *statusPanel = nullptr;
    platform::ui::LookupCombo *statusDBLCB = nullptr;
    QLineEdit *dataStatusEB = nullptr;
    QPlainTextEdit *obsStatusMM = nullptr;
    QPushButton *salveazaStatusBB = nullptr;
    QWidget *PanelDocScanate = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QPlainTextEdit *DBMemo2 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *vizualizeazaDocumentScanatBB = nullptr;
    QMenu *PopupMenu3 = nullptr;

    QTabWidget *construiesteTaburiStatus();
    void TabSet1Click();
    void SituatiaincasarilorlaFacturaSelectata1Click();
    void SituatiaincasarilorlaFacturaSelectata2Click();
    void afiseazaMemoStatus();
    void salveazaStatusBBClick();
    void dataStatusEBClick();
    void vizualizeazaDocumentScanatBBClick();
    void DBGrid2DblClick();
    void BitBtn5Click();
    void Ataseazadocumentscanata1Click();
    void Stergedocumentscanatatasat1Click();
    void Genereazacontractvanzarecumpararelafacturaselectata1Click();
    void TiparestefacturalaIMPRIMANTAMOBILA1Click();
    // "Vizualizare Factura ": the selected invoice on the layout it was issued
    // on; invoices issued on the standard layout only, for now.
    void vizualizBBClick();

    // --- Menus ---
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    // The command of a component name (either menu); nullptr when none.
    QAction *comanda(const QString &componenta) const;
    // What the enabling rule decided for a command; a command whose work
    // belongs to a window not built yet stays disabled whatever the rule says.
    static bool activDupaRegula(const QAction *comanda);

    // --- Handlers of the list (factServVechi.cpp) ---
    void iesireBBClick();
    void BitBtn2Click();
    void okBBClick();
    void Edit1KeyPress(QChar &key);
    void Edit1DblClick();
    void delaEBClick();
    void panalaEBClick();
    void facturiFaraAvizeCBClick();
    void facturiLaAvizeCBClick();
    void facturiProformeCBClick();
    void RadioButton3Click();
    void pjRBClick();
    void pfRBClick();
    void scrieAvizCBClick();
    void faraStampilaCBClick();
    void defalcatCBClick();
    void valoareBonEBKeyPress(QChar &key);
    void DBGrid1TitleClick(int coloana);
    void DBGrid1DblClick();

    // The colours of a row of the list.
    struct CuloriRand
    {
        QColor fundal; // invalid: the grid's own
        QColor font;   // invalid: the grid's own
    };
    CuloriRand DBGrid1DrawColumnCell(int rand) const;

    void construiesteSqlLista();
    void verificaEchivalente();
    bool areIncasari(int idFactura);
    void filtreazaListaFacturi();

    // --- Commands (factServVechiComenzi.cpp) ---
    void PopupMenu1Popup();
    void fsVechiDSDataChange();
    void Normal1Click();
    void Restransenivel11Click();
    void FoarterestranseNivel21Click();
    void Normal2Click();
    void Restransenivel12Click();
    void FoarterestranseNivel22Click();
    void duplicatCBClick();
    void Label7Click();
    void culoareLLClick();
    int calculeazaInaltimeBandaDetaliu();

    // --- E-invoice (factServVechiEFactura.cpp) ---
    void ExportaFacturainXMLformatUBL1Click();
    void ExportainSERIEDOARFACTURILESELECTATEinXMLformatUBL1Click();
    void ExportainSERIETOATEFacturiledinlistainXMLformatUBI1Click();
    QString scrieFacturaUBL();
    // The files of the list's rows (of those in `selectate` only, when
    // given), one result line each, in one run of the session.
    QString exportaListaUBL(efactura::SesiuneExport &sesiune, const QSet<int> *selectate);
    void scrieRaportExportUBL(const QString &text);
    bool esteFacturaTrimisaANAF(QObject *owner, const QString &nrFactura, const QString &codFiscal,
                                const QDate &dataFactura);
    QString citesteCodModPlataUBL(QString &cod, QString &descriere);
    QString citesteCodUMUBL(const QString &um);
    // "--" and "Definire date furnizor (initializare fisier XML)" of both
    // "Configurari" menus: the supplier-data window of the e-invoice template,
    // shown modally (factServVechiComenzi.cpp).
    void N28Click();
    void Definiredatefurnizor1Click();
    // The print dictionary (modal) and the product-name translations.
    void raducereFacturaSeteazamodificaDictionar1Click();
    void Traducerenomenclatorproduse1Click();
    // The folder of the e-invoice files (EDI setting 4), chosen by the user.
    void SeteazaDosarEFactura1Click();
    // The windows of the exchange with the tax authority.
    void SituatieTrimitereFacturiANAF1Click();
    void AsociereUMaplicatiecodUMROFactura1Click();
    void AsocierimodplataprogramcodplataROFactura1Click();
    void INTRASTATpreluaredefinirecoduriTARIC1Click();
    void ParametriANAF1Click();
    void SituatieDECLARATIIETransport1Click();
    // E-transport: a declaration from the selected invoice, the empty
    // declaration window, the invoice's UIT and the declaration's data on it.
    void GenereazaDECLARATIEETransportlafacturaselectata1Click();
    void initializeazafisierETransport1Click();
    void modificaUITFactura();
    void Scriepedocumentdatedeclaratietransport1Click();
    // The folder picker of that command; tests replace it.
    std::function<QString(const QString &actual)> alegeDosarEFactura;

    // --- Cancel and delete (factServVechiAnulare.cpp) ---
    // "Anuleaza Factura Selectata" of the context menu and of the window menu.
    void Anularefactura1Click();
    void AnuleazaFacturaSelectata1Click();
    void anuleazaFactura();
    void anuleazaFacturaLaAvize();
    // "Sterge Factura Selectata" of the context menu and of the window menu.
    void StergeFacturaselectata1Click();
    void StergeFacturaselectata2Click();
    void stergeFactura();
    void stergeFacturaLaAvize();

    // --- Corrections (factServVechiCorectii.cpp) ---
    // The current user issued the selected invoice or is an administrator.
    bool poateCorectaFactura();
    // "nume prenume" of the employee behind the user who issued the selected invoice.
    QString citesteNumeAngajatUtilizator();
    // The guards of a correction in their order (empty list, tax-authority
    // lock, right to correct), each telling its refusal; true: go on.
    bool verificaCorectie(bool testListaGoala, bool testANAF, bool testDrept);
    // True (and the refusal told, "Nu poate fi " + actiune) when the tax
    // authority has accepted the selected invoice.
    bool esteFacturaSelectataBlocataANAF(const QString &actiune);
    void Corectiilafactura1Click();
    void Schimbafirma1Click();
    void Schimbadelegatullafactura1Click();
    void CorecteazaModalitateadePlatainscrisapeFactura1Click();
    void ModificaFormatulFacturiiA4A52X23X31Click();

    // New invoice from the selected one, filled into the invoice window.
    void GenereazaFacturapebazauneiFacturiProforme1Click();
    void GenereazaFacturapebazauneiFacturiProforme2Click();
    void facturaFpMeniuClick();
    void GenereazaFacturaPeTerenpebazauneiFacturiProforme1Click();
    void GenereazaFacturacuacelasicontinutDUPLICAFacturaClick();
    void GenereazaFacturacuacelasicontinutDUPLICAFactura2Click();
    void GenereazaFacturacuacelasicontinutDUPLICAFactura1Click();
    void GenereazaFacturaPeTerencuacelasicontinutDUPLICAFactura1Click();
    void incarcaPozitiiInFactura(int idDoc);
    void preiaCumparatorInFactura();
    QString citesteCodProdus(const QString &idReper);
    QString citesteDenumireGestiune(const QString &idGestiune);
    void genereazaFacturaDinSelectata(bool peTeren);

    // Stock exits of the selected invoice removed or written again.
    void Nuscoateproduseledinstoc1Click();
    void SCADEDINSTOCproduseledinfacturaselectata1Click();
    void completeazaObservatii1Click();
    void Modificaobservatiilabeneficiarfacturasubdatebeneficiarfactura1Click();
    void Modificadescrierefactura1Click();
    void Corecteazaaltedateinantetfacturapunctdelucruetc1Click();
    void Corecteazadataintocmiriifacturii1Click();
    void ScriepefacturaTVALAINCASARE1Click();
    void NUscriepefacturaTVALAINCASARE1Click();
    void Modificaconturilebancarepefactura1Click();
    void Modificagestiuneadincaresauscosprodusele1Click();
    // The payment text of an invoice as printed; sets codModPlataFactura.
    QString citesteModalitatePlataFactura(int idFactura);
    int codModPlataFactura = 0;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void corecteazaObservatii(TmodifTextDocumentFM *dialog, QString &tipDocument, int &idDocument,
                              const QString &coloana);
    void seteazaTvaLaIncasare(bool scrie);
    // The text of the last search by number (the sort of a searched list uses it).
    QString sqlCautare;

    QWidget *construiestePanouFiltre();
    QWidget *construiestePanouOptiuni();
    void construiesteMeniurile();
    // The status nomenclature, then the statuses offered read again.
    void PreluareCorectienomenclatorSTATUS1Click();
    QAction *adaugaComanda(QMenu *meniu, const QString &componenta, const QString &text,
                           void (TfsVechiFM::*handler)() = nullptr);
    void seteazaActiv(const QString &componenta, bool activ);
    void evidentiazaSiAfiseaza();
    void alegeData(QLineEdit *camp);
public:
    // Reopens the list on the same invoice (after a command changed stored data).
    void reimprospateazaLista();

private:
    void seteazaCuloareEsantion();
    void aplicaVizibilitateEchivalente();
    QString conditieTipuri(bool cuOferte) const;
};

// The register, created on first use.
TfsVechiFM *fsVechiFM();
