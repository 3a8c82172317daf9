#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}
class ColoaneLista;

// The product catalogue: the products of one warehouse with their prices,
// stock and settings, searched as the user types; the edit panel above the
// list shows the chosen product and takes a new one. Also a picker: the row
// current when the window closes is left in the output members.
//
// The window is split by concern: nomenclator.cpp (the window, the list and
// its commands), nomenclatorPanou.cpp (the edit panel) and
// nomenclatorSalvare.cpp (saving a product).
class TnomenclatorFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TnomenclatorFM(QWidget *parent = nullptr);
    ~TnomenclatorFM() override;

    // --- Set by the opener before showing; cleared at close ---
    QString denumireCautata;
    QString codCautat;

    // --- The row current at close (0 and "" for an empty list) ---
    int idReperSelectat = 0;
    QString codSelectat;
    QString codBareSelectat;
    QString denumireSelectata;
    QString umSelectata;
    double pretFaraTvaSelectat = 0;
    double cotaTvaSelectata = 0;
    int idCotaTvaSelectata = 0;
    int faraTvaSelectat = 0;
    QString codValutaSelectata;
    double greutateSelectata = 0;
    int idCodTaricSelectat = 0;
    QString codTaricSelectat;
    QString denCodTaricSelectat;
    int idGestiuneSelectata = 0;
    QString denGestiuneSelectata;

    // --- Edit panel ---
    QWidget *panelSus;
    QLineEdit *codEB;
    QLineEdit *codBareEB;
    QLineEdit *denEB;
    platform::ui::LookupCombo *gestLCB;
    platform::ui::LookupCombo *umLCB;
    QPushButton *adaugaUMBB;
    QLineEdit *pretFaraTVaEB;
    QRadioButton *cuTvaRB;
    QRadioButton *faraTvaRB;
    platform::ui::LookupCombo *monedaDBLCB;
    platform::ui::LookupCombo *tvaDBLCB;
    QPushButton *adaugTvaBB;
    QCheckBox *accizeCB;
    platform::ui::LookupCombo *accizeDBLCB;
    QLabel *accizaLL;
    QLineEdit *accizaEB;
    QPushButton *adaugaAccizaBB;
    QLabel *fractieLL;
    QLineEdit *fractieEB;
    platform::ui::LookupCombo *umFractieDBLCB;
    QLabel *greutateLL;
    QLineEdit *greutateEB;
    QLabel *greutateBrutaLL;
    QLineEdit *greutateBrutaEB;
    QLineEdit *cantPachetEB;
    QLineEdit *cantReferintaEB;
    platform::ui::LookupCombo *umReferintaDBLCB;
    QLineEdit *pretReferintaEB;
    QPlainTextEdit *obsnomenclatorMM;
    QPlainTextEdit *etichetaMM;
    QWidget *stocMinimPanel;
    QLineEdit *stocMinimEB;
    QLineEdit *stocMaximEB;
    QWidget *grupaProdusPanel;
    platform::ui::LookupCombo *grupaProdusDBLCB;
    QPushButton *adaugaGrupaBB;
    QWidget *locGestiunePanel;
    platform::ui::LookupCombo *locGestiuneDBLCB;
    QPushButton *adaugaLocGestiuneBB;
    QLabel *existaLaAltaGestLL;
    QPushButton *salvezBB;
    // Labels enabled with the editable boxes.
    QLabel *umLL;
    QLabel *pretLL;
    QLabel *monedaLL;
    QLabel *tvaLL;
    QLabel *tva2LL;
    QLabel *obsnomenclatorLL;

    // --- The rest of the window ---
    QLabel *stocLL;
    QPushButton *BitBtn3;
    QPushButton *listaGestBB;
    QPushButton *BitBtn2;
    QPushButton *BitBtn1;
    QCheckBox *CheckBox1;
    platform::ui::DbGrid *nomenclatorCodAlternativDBG;
    QLabel *Label12;
    platform::ui::DbGrid *DBGrid1;
    QWidget *panelArticoleSagaPerioada;
    QMenuBar *MainMenu1;
    QAction *Functionalitatiinfereastra1;
    QAction *Help1;
    QMenu *PopupMenu1;
    QMenu *PopupMenu2;
    QAction *AdaugaCursValutar1;
    QAction *VizualizareCursValutar1;

    // Items of PopupMenu1 whose state follows the current row and the options.
    QAction *Afiseazareperulinlistadacaafostexclus1;
    QAction *Excludereperuldinlistapentrureperelecarenupotfisterse1;
    QAction *N9;
    QAction *ModificaFractie1;
    QAction *ProdusCUSTOC1;
    QAction *ProdusFARASTOC1;
    QAction *ModificagreutateaprodusuluiUM1;
    QAction *CompleteazaOBLIGATORIULOTlaprodus1;
    QAction *NUcompleteazaOBLIGATORIULOTlaprodus1;
    QAction *permiteDiscountMI;
    QAction *nupermiteDiscountMI;
    QAction *N14;
    QAction *InformatiiINTRASTAT2;
    QAction *Inlocuiesteprodusulselectatcuunaltprodusdinlista1;
    QAction *N7;
    QAction *Produscantaribil1;
    QAction *AsociazaModificaGrupaCursValutar1;

    platform::Query *repereQ;
    platform::Query *gestQ;
    platform::Query *umQ;
    platform::Query *umReferintaQ;
    platform::Query *umFractieQ;
    platform::Query *tvaQ;
    platform::Query *monedaQ;
    platform::Query *accizeQR;
    platform::Query *grupaProdusQ;
    platform::Query *locGestiuneQ;
    platform::Query *nomenclatorCodAlternativQ;

    // --- The list (nomenclator.cpp) ---
    void incarcaListaRepere();
    void reincarcaListaGestiune();
    void afiseazaStocProdus();
    void repereQDataChange();
    void DBGrid1TitleClick(const QString &titlu);
    void CheckBox1Click();
    void PopupMenu1Popup();
    void BitBtn2Click();
    void BitBtn3Click();
    void listaGestBBClick();
    void gestLCBSchimbat();
    void codEBKeyUp(int tasta);
    void denEBKeyUp(int tasta);
    void DBGrid1CellClick();
    // A key or mouse button released over the list: the panel shows the row.
    void DBGrid1KeyUp();
    void DBGrid1DblClick();
    void DBGrid1Enter();
    void monedaDBLCBEnter();
    void AdaugaCursValutar1Click();
    void VizualizareCursValutar1Click();
    void Functionalitatiinfereastra1Click();
    void Help1Click();

    // --- Edit panel (nomenclatorPanou.cpp) ---
    void completeazaPanouDinLista();
    void seteazaModProdusNou(bool nou);
    void cautaDenumireDupaCod();
    void incarcaProdusDupaDenumire();
    void verificaProdusInGestiune();
    void arataCampuriAcciza(bool vizibil);
    void ascundeButoaneAdaugare(bool ascunde);
    void accizeCBClick();
    void calculeazaPretReferintaPanou();
    void adaugaUMBBClick();
    void adaugTvaBBClick();
    void adaugaAccizaBBClick();
    void adaugaGrupaBBClick();
    void adaugaLocGestiuneBBClick();

    // --- Commands of the list's menu (nomenclatorComenzi.cpp) ---
    void Stergereperdinnomenclator1Click();
    void Excludereperuldinlistapentrureperelecarenupotfisterse1Click();
    void Afiseazareperulinlistadacaafostexclus1Click();
    void AfiseazaTOATErepereexclusedinlista1Click();
    void AsociazaincarcareautomataCotadiscountFirmaProdusGestiune1Click();
    void Modificapretul1Click();
    void ModificaPretulcuunanumnitprocentlaprodusulselectatsaulatoateprodusele1Click();
    void Rotunjestepreturilefunctiedevaloare1Click();
    void ModificaGrupaCategorieProdus1Click();
    void ModificaLoculProdusuluiinGestiune1Click();
    void SeteazaSTOCMINIMdeatentionare1Click();
    void Produscantaribil1Click();
    void ProdusFARASTOC1Click();
    void ProdusCUSTOC1Click();
    void permiteDiscountMIClick();
    void nupermiteDiscountMIClick();
    void CompleteazaOBLIGATORIULOTlaprodus1Click();
    void NUcompleteazaOBLIGATORIULOTlaprodus1Click();
    void AsociazaModificaGrupaCursValutar1Click();
    void Adaugaproduseleintoategestiunile1Click();
    void Adaugaproduseledingestiuneaselectatasiincelelaltegestiuni1Click();
    void Corecteazadenumireareperului1Click();
    void SeteazaCorecteazaEtichetaprodus1Click();
    void ModificaFractie1Click();
    void ModificagreutateaprodusuluiUM1Click();
    void Corecteazaobservatiilareper1Click();
    void ModificaUMlaprodusulselectat1Click();
    void ModificaTVAulreperuluiselectat1Click();
    void Modificaaccizareperuluiselectat1Click();
    void Adaugacodurialternativelaprodusulselectat1Click();
    void Inlocuiesteprodusulselectatcuunaltprodusdinlista1Click();

    // --- Price labels (nomenclatorEtichete.cpp) ---
    void SeteazaformatETICHETA1Click();
    void GenereazaETICHETA2Click();
    void GenereazaETICHETApentrutoatalistadeproduse1Click();
    void GenereazaETICHETACODBAR1Click();
    void FormatPretlangaDenumire1Click();
    void FormatPretsubDenumire1Click();
    void FormatPretlangaDenumire2Click();
    void FormatPretsubDenumire2Click();
    void Model32Click();
    void Model31Click();
    void Model41Click();
    void Model42Click();

    // --- Exports (nomenclatorExport.cpp) ---
    void BitBtn1Click();
    void SAGAexportanomenclatorarticole1Click();
    void delaEBClick();
    void panalaEBClick();
    void renuntaSAGABBClick();
    void BitBtn5Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void incarcaArticoleSagaPerioada();
    void completeazaFisierArticoleSaga();
    // The SAGA panel.
    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn6 = nullptr;
    QPushButton *renuntaSAGABB = nullptr;
    platform::ui::DbGrid *repereSagaDBG = nullptr;
    platform::Query *repereSagaQ = nullptr;

    // --- Saving (nomenclatorSalvare.cpp) ---
    void salvezBBClick();
    // True when a product with exactly this code has a row in the warehouse.
    bool verificaCodLaGestiune(const QString &cod, int idGestiune);

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void construiestePanoul(QWidget *parinte);
    void construiesteMeniurile();
    void leagaComenziLista();
    void leagaComenziEtichete();
    void construiestePanouSaga();
    // Sets and opens the label query of the current product, or of the whole
    // list as the catalogue shows it (the warehouse taken from the list's own
    // parameter or from the warehouse box).
    void pregatesteInterogareEticheta(platform::Query *q, bool gestiuneDinLista, bool toataLista);
    void legaTastelePanoului();
    int idGestiuneAleasa() const;
    void deschideListe();
    void deschideLocatii();
    void deschideGrupe();
    // The session's separators become the program-wide ones.
    static void seteazaSeparatori();
    void golesteDupaSalvare();

    // The list SELECT last built, whether excluded products are hidden (1)
    // or shown too (-1), and the ORDER BY clause.
    QString sqlListaRepere;
    int stareExcluse = 1;
    QString ordonareLista = QStringLiteral(" ORDER BY denreper_ro ");
    ColoaneLista *m_coloane = nullptr;
    bool m_avertizatCodAlternativ = false;
    bool m_predat = false;
};

TnomenclatorFM *nomenclatorFM();
