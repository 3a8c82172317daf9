#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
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

// The product picker of every document window. Lists catalogue rows (one per
// product and warehouse, with the sale price and the warehouse's stock) or,
// with dinStocCB ticked, batch rows (one per received line with stock left,
// oldest first), and hands back the row under the cursor however it closes.
//
// Calling order:
//   1. optionally tick denRB (by name) or codRB (by code), then put the text
//      into denmatEB (ticking a search kind empties the text);
//   2. set idGestiuneInitiala and modAlegere (doarGestiuniCasaMarcat at the
//      point of sale); optionally tick dinStocCB; widen the first column
//      with latimeColoanaGrupaCurs() and show AsociazaModificaGrupaCursSchimb1
//      where the caller needs them;
//   3. platform::ui::showModal(alegeMaterialFM());
//   4. test idReper (non-zero) or denumireReper (non-empty), read the members.
// The window lives for the whole run: members keep their values between uses.
class TalegeMaterialFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TalegeMaterialFM(QWidget *parent = nullptr);
    ~TalegeMaterialFM() override;

    // --- Preset by the caller ---
    // Warehouse chosen when the window opens; 0: the first of the list.
    int idGestiuneInitiala = 0;
    // 0: products of the chosen warehouse; 1: also those of other warehouses
    // not yet in it (goods-received windows); the warehouse box locks at the first search.
    int modAlegere = 0;
    // Only warehouses open to the cash register; cleared at close.
    bool doarGestiuniCasaMarcat = false;

    // --- Handed back at close ---
    int idReper = 0;
    QString codReper;
    QString denumireReper;
    QString umReper;
    int idGestiune = 0;
    QString denumireGestiune;
    int faraTva = 0;            // 1: pret is without VAT
    double pret = 0;
    double pretNomenclator = 0; // the catalogue sale price
    double pretFurnizor = 0;
    double cotaTva = 0;
    int idCotaTva = 0;
    QString codValuta;
    double valoareAcciza = 0;
    QString textValoareAcciza;  // "" when the product has no excise value
    int idAcciza = 0;
    int fractie = 1;
    double stocDisponibil = 0;
    double stocFractie = 0;
    int idGestiuneAleasa = 0;   // the warehouse of the warehouse box
    int idReperNir = 0;         // the received line of a batch row, else 0
    QString lot;
    QString dataExpirare;       // "dd.mm.yyyy", only after the year 2000
    int faraStoc = 0;
    // Set when the stock panel is refreshed: 4 for a batch row, else the
    // product's method in the warehouse (its own, else the warehouse's), 1 when none.
    int idMetodaStoc = 1;

    // The chosen batch into an editor's boxes: the batch and its received
    // line, both emptied for a row without a batch, and its expiry date.
    void completeazaLot(QLineEdit *lotEB, QLineEdit *idRepernirLotEB, QLineEdit *dataExpirareEB) const;

    // --- Internal state ---
    int modAlegereInitial = 0;
    bool cautareModificata = false;
    bool alesPrinDubluClick = false;
    bool cautareAutomata = true;
    QWidget *controlEditareCurent = nullptr;
    QWidget *controlCurent = nullptr;

    // --- Components ---
    QLineEdit *denmatEB;
    QRadioButton *denRB;
    QRadioButton *codRB;
    QRadioButton *incepeCuRB;
    QRadioButton *contineRB;
    QCheckBox *cautareAutomataCB;
    QCheckBox *dinStocCB;
    QCheckBox *doarCuStocCB;
    QCheckBox *afiseazaStocuriCB;
    QCheckBox *afiseazaStocGeneralCB;
    QCheckBox *toateCB;
    platform::ui::LookupCombo *DBLookupComboBox1;
    QLabel *obsnomenclatorLL;
    QLineEdit *obsnomenclatorEB;
    QPlainTextEdit *obsnomenclatorMM;
    platform::ui::DbGrid *DBGrid1;
    QWidget *stocPanel;
    QLineEdit *stocEB;
    QLabel *umLL;
    QLabel *stocFractieLL;
    QLineEdit *stocFractieEB;
    QLabel *umFractieLL;
    QLineEdit *metodaStocEB;
    QLabel *idMetodaStocLL;
    QWidget *stocGeneralPanel;
    QLineEdit *stocGeneralEB;
    QLabel *preturiAfisateLL;
    QPushButton *cautaBB;
    QPushButton *iesireBB;
    QPushButton *BitBtn3;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QMenu *cautarePM;
    QAction *DezactiveazacautareAUTOMATA1;
    QAction *ActiveazacautareAUTOMATA1;
    QMenu *PopupMenu1;
    QAction *N7;
    QAction *Produscantaribil1;
    QAction *ModificaFractie1;
    QAction *AsociazaModificaGrupaCursSchimb1;
    // Corrections of the product under the cursor (alegeMaterialComenzi.cpp).
    QAction *Modificapretulreperuluiselectat1 = nullptr;
    QAction *ModificaTVAulreperuluiselectat1 = nullptr;
    QAction *Stergereperulselectatdinnomenclator1 = nullptr;
    QAction *AdaugaCursulValutar1 = nullptr;
    QAction *VizualizareCursValutar1 = nullptr;
    QAction *ActiveazaValidareadeStoc1 = nullptr;
    QAction *Modificaalteinformatiidesprereperulselectat1 = nullptr;
    QAction *ProdusfaraSTOC1 = nullptr;
    QAction *ProdusCUSTOC1 = nullptr;
    QAction *permiteDiscountMI = nullptr;
    QAction *nupermiteDiscountMI = nullptr;
    QMenu *obsnomenclatorPM = nullptr;
    QAction *Modificaalteiformatiidesprereperulselectat1 = nullptr;
    // The on-screen keyboard.
    QCheckBox *touchscreenCB = nullptr;
    QWidget *panelTastatura = nullptr;

    platform::Query *depozitQ;
    platform::Query *listaMatQ;

    // Width of the list's first column ("Grupa Curs Valutar"); 0 hides it.
    void latimeColoanaGrupaCurs(int latime);

    void pregatesteCautarea();
    void cautaProduse();
    void afiseazaColoaneLot(bool vizibil);
    void afiseazaStocReper();
    void adaugaProdusInNomenclator();
    void seteazaFontLista();

    void cautaBBClick();
    void iesireBBClick();
    void BitBtn3Click();
    void denRBClick();
    void codRBClick();
    void incepeCuRBClick();
    void contineRBClick();
    void denmatEBChange();
    void denmatEBKeyPress(QChar &tasta);
    void denmatEBDblClick();
    void denmatEBEnter();
    void obsnomenclatorEBEnter();
    void cautareAutomataCBClick();
    void DezactiveazacautareAUTOMATA1Click();
    void ActiveazacautareAUTOMATA1Click();
    void doarCuStocCBClick();
    void dinStocCBClick();
    void afiseazaStocuriCBClick();
    void afiseazaStocGeneralCBClick();
    void toateCBClick();
    void DBLookupComboBox1CloseUp();
    void DBLookupComboBox1KeyPress(QChar &tasta);
    void BitBtn1Click();
    void BitBtn2Click();
    void DBGrid1DblClick();
    void DBGrid1KeyPress(QChar &tasta);
    void DBGrid1Enter();
    void listaMatDSDataChange();

    void construiesteComenziProdus();
    void PopupMenu1Popup();
    void Modificapretulreperuluiselectat1Click();
    void ModificaTVAulreperuluiselectat1Click();
    void Stergereperulselectatdinnomenclator1Click();
    void ActiveazaValidareadeStoc1Click();
    void AsociazaModificaGrupaCursSchimb1Click();
    void Modificaalteinformatiidesprereperulselectat1Click();
    void Produscantaribil1Click();
    void ModificaFractie1Click();
    void ProdusfaraSTOC1Click();
    void ProdusCUSTOC1Click();
    void permiteDiscountMIClick();
    void nupermiteDiscountMIClick();
    void touchscreenCBClick();
    void afiseazaTastaturaTactila();
    // A key of the on-screen keyboard, by its caption.
    void apasaTastaTactila(const QString &tasta);

protected:
    void FormCreate();
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    bool areRanduri() const;
    bool modLoturi() const;
    void reseteazaRezultat();
    void cautaDupaText();
    QString construiesteSelectNomenclator() const;
    QString construiesteSelectLoturi() const;
    void deschideDepozite();
    void coloreazaCamp(QWidget *camp);

    ColoaneLista *m_coloane = nullptr;
    QWidget *m_campEditatAnterior = nullptr;
    // The row was handed back at this closing (closing runs its handler once).
    bool m_predat = false;
};

TalegeMaterialFM *alegeMaterialFM();
