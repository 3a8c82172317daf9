#pragma once

#include "common/culoareLinieDocument.h"
#include "platform/ui/form.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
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
class ListView;
class LookupCombo;
}

// The delivery-note entry window: the operator draws up one delivery note
// (client and work point, date, series and number, currency, lines, delegate
// and transport, print options), ticks "Aviz corect" and saves it. Until the
// save the lines live only in the line list ListView1.
//
// The window lives for the whole run and is shown modally, by the main menu
// (golesteLaAfisare 1: a new note) or by a window that first put lines into
// the list through the column members (golesteLaAfisare 0).
//
// The code is split by concern: avizExp2Form.cpp builds the controls,
// avizExp2.cpp holds the lifecycle and the header (show, reset, client,
// delegate, series, currency, dates, the "Aviz corect" gate, exit),
// avizExp2Linii.cpp the line editor, the line checks and the totals,
// avizExp2Verificari.cpp the checks before a save or a preview, and
// avizExp2Salvare*.cpp the save.
class TavizExp2FM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TavizExp2FM(QWidget *parent = nullptr);
    ~TavizExp2FM() override;

    // ------------------------------------------- members set by openers
    int golesteLaAfisare = 1;      // 1: showing resets the window for a new note
    bool avizEmisPeTeren = false;  // the number is typed in nrAvizEB
    int idNirImportat = 0;         // goods-received note the lines came from (docimport)
    bool adaugaLinieTaxa = false;
    bool listareFinalizata = true; // false while a preview opened here is open

    // ------------------------------------------------- save results
    int numarAviz = 0;
    QString nrDocAviz;
    QString textSerieNumarAviz;
    QString fisierComandaEdi;
    QString monedaLaIntrare;
    QString sqlBazaSerii;
    QString denumireProdusNomenclator;

    // Printing after the commit and the unsaved preview belong to the print
    // module; until it installs them the save prints nothing.
    std::function<void(int idDoc)> tiparesteAvizSalvat;
    std::function<void()> tiparesteAvizBlanco;
    std::function<void()> previzualizeazaAvizNesalvat;
    // Reading an EDI order file into the lines (mode, document id -1) belongs
    // to the EDI exchange; until it installs itself the import item is disabled.
    std::function<void(const QString &fisier, int mod, int idDoc)> importaComandaEdiXml;
    // The delivery-note import from a delimited text file, and the list of
    // goods-received notes that leaves the chosen note's id in idNirImportat:
    // their modules install them; until then their items are disabled.
    std::function<void()> importaContinutAviz;
    std::function<void()> alegeNirPentruImport;

    // Lines the print fill of the standard layout writes under the note's
    // lines: texts (its first summary memo) and amounts (its second), filled
    // by calculeazaTotaluriCoeficienti and calculeazaTotaluriPartialeTva.
    QStringList textePeRaport;
    QStringList valoriPeRaport;
    bool ignoraIesireDenumire = false;

    // Sub-item index of each column of the line list (the caption is -1).
    // Windows that fill the list use them: never change.
    int colNrCrt = -1;
    int colDenumire = 0;
    int colCod = 1;
    int colUm = 2;
    int colCantitate = 3;
    int colCoef = 4;
    int colDescriereCoef = 5;
    int colCoefInPret = 6;
    int colPretFaraTva = 7;
    int colValFaraTva = 8;
    int colDepozit = 9;
    int colIdGest = 10;
    int colIdReper = 11;
    int colPret = 12;
    int colCotaTva = 13;
    int colFaraTva = 14;
    int colStocDisponibil = 15;
    int colIdRepernir = 16;
    int colFaraValidareStoc = 17;
    int colLot = 18;
    int colDataExpirare = 19;
    int colIdRepernirLot = 20;
    int colIdReperavizStorno = 21;
    int colCoeficientInPret = 22;
    int colTvaCoeficient = 23;
    int colComandaClient = 24;
    int colDataComandaClient = 25;
    int colBonus = 26;
    static constexpr int numarColoaneLinie = 28; // the caption column counted

    // Sub-item index of each column of the client list.
    int colFirmaDenumire = -1;
    int colFirmaCodFiscal = 0;
    int colFirmaNrRegCom = 1;
    int colFirmaAdresa = 2;
    int colFirmaJudet = 3;
    int colFirmaId = 4;
    int colPunctLucruDenumire = 5;
    int colPunctLucruAdresa = 6;
    int colPunctLucruCodFiscal = 7;
    int colPunctLucruJudet = 8;
    int colPunctLucruTara = 9;
    int colPunctLucruId = 10;
    static constexpr int numarColoaneFirma = 12;

    // ------------------------------------------------------------ controls
    // header
    QGroupBox *panelData;
    QLineEdit *dataEB;
    platform::ui::LookupCombo *serieDBLCB;
    QLabel *numarLL;
    QLineEdit *nrAvizEB;
    platform::ui::LookupCombo *monedaDBLCB;
    QLineEdit *descrEB;
    QPlainTextEdit *alteDateMM;
    // client
    QGroupBox *panelCumparator;
    QPushButton *alegeFirmaBB;
    platform::ui::ListView *ListView3;
    QLabel *bancaLL;
    QLabel *nrcontLL;
    QLabel *idbancaLL;
    QLabel *idcontbancaLL;
    platform::ui::DbGrid *reduceriGrupeDBG;
    // line editor
    QGroupBox *panelDenumireProdus;
    QLineEdit *denEB;
    QPushButton *alegeMaterBB;
    QLabel *codReperLL;
    QLineEdit *codReperEB;
    QCheckBox *completeazaAutomatDenumireaCB;
    QCheckBox *nuCompletaAutomatCantitateaCB;
    QLabel *denGestLL;
    QLineEdit *denGestEB;
    platform::ui::LookupCombo *denGestDBLCB;
    platform::ui::LookupCombo *umLCB;
    QLineEdit *cantEB;
    QLineEdit *pretEB;
    QRadioButton *cuTvaRB;
    QRadioButton *faraTvaRB;
    QLineEdit *tvaEB;
    QLabel *stocLL;
    QLineEdit *stocEB;
    QLabel *observatiiPretLL;
    QLabel *lotLL;
    QLineEdit *lotEB;
    QLabel *dataExpirareLL;
    QLineEdit *dataExpirareEB;
    QLineEdit *idreperEB;
    QLineEdit *idGestEB;
    QLineEdit *idrepernirEB;
    QLineEdit *idrepernirLotEB;
    QLineEdit *idreperavizstornoEB;
    QLineEdit *pozEB;
    QLabel *pozLL;
    QLabel *coef2LL;
    QLabel *coef3LL;
    QLineEdit *coefEB;
    QLineEdit *descrCoefEB;
    QLineEdit *tvadiscountEB;
    QLineEdit *comandaClientEB;
    QLineEdit *dataComandaClientEB;
    QCheckBox *bonusCB;
    QWidget *bonusPanel;
    QCheckBox *faraValidareStocCB;
    QPushButton *adaugProdBB;
    // lines
    platform::ui::ListView *ListView1;
    QMenu *PopupMenu1;
    QAction *Stergeprodusulselectat1 = nullptr;
    QAction *N1 = nullptr; // " Sterge toate produsele incarcate"
    QAction *AnuleazaCoeficientlaPOZITIACURENTA1 = nullptr;
    QAction *AnuleazaCoeficientilaTOATEPOZITIILEdindocument1 = nullptr;
    QAction *RefapozitiileinAVIZdinultimasalvaretemporara1 = nullptr;
    QAction *SalveazaTEMPORARpozitiiledinAVIZ1 = nullptr;
    QAction *ImportacontinutAVIZ1 = nullptr;
    QAction *ImportaproduseleinAVIZdinNIR1 = nullptr;
    QAction *Preiaautomatultimulpret1 = nullptr;
    QAction *ImportcomandaEDIXML1 = nullptr;
    QAction *Seteazavizibilitateacoloanelor1 = nullptr;
    QAction *Salveazalatimeacoloanelor1 = nullptr;
    QLabel *pozTotalLL;
    QPushButton *BitBtn6; // export of the lines to a spreadsheet
    // main menu "Functionalitati in Fereastra" and "Help"
    QMenuBar *MainMenu1;
    QMenu *meniuFunctionalitati;
    QAction *Produsbonus1 = nullptr;
    QAction *StergecorelareSERIEAVIZGestiune1 = nullptr;
    QAction *Help1 = nullptr;
    // popup menus of the entry fields
    QMenu *PopupMenu4;       // currency
    QMenu *pretPM;           // price sources
    QMenu *umPM;             // "Adauga unitate de masura"
    QMenu *cantPM;           // "Activeaza Validarea de Stoc"
    QMenu *verificaStocLotPM;
    QPushButton *Image1;     // options shortcut
    // bonus panel
    QLineEdit *cantitateAjunsaEB;
    QLineEdit *marjaCantitateEB;
    QLineEdit *bonusCantitateEB;
    QLineEdit *bonusRecomandatEB;
    QPushButton *BitBtn3;
    QLabel *comandaClientLL;
    QLabel *totvalftvaLL;
    QLabel *totvalcutvaLL;
    // discount panel (the coefficient commands fill it)
    QPushButton *BitBtn5; // shows and hides the discount panel
    QWidget *panelSelectieDiscount;
    QListWidget *pozitiiLB;
    platform::ui::LookupCombo *coefLCB;
    QLabel *coefLL;
    QPushButton *okCoefBB;
    QPushButton *anulareCoefBB;
    QPushButton *BitBtn4;
    QCheckBox *includeInPretCB;
    // delegate
    QGroupBox *panelDelegat;
    QLineEdit *numeDelegEB;
    QLineEdit *prenDelegEB;
    QLineEdit *serieBuletinEB;
    QLineEdit *nrBuletinEB;
    platform::ui::LookupCombo *transportLCB;
    QLineEdit *nrTranspEB;
    QPushButton *BitBtn1;
    QPlainTextEdit *Memo1;
    QPlainTextEdit *Memo2;
    // options and actions
    QGroupBox *panelJos;
    QCheckBox *a5CB;
    QCheckBox *nuAfiseazaPreturileCB;
    QCheckBox *nuAfiseazaTotalurileCB;
    QCheckBox *afiseazaCodProdusCB;
    QCheckBox *inclusivTVACB;
    QCheckBox *blancoCB;
    QCheckBox *avizInternCB;
    QCheckBox *avizulNuSeFactureazaCB;
    QCheckBox *maiMulteCB;
    QRadioButton *niv1RB;
    QRadioButton *niv2RB;
    QCheckBox *faraStampilaCB;
    QCheckBox *afiseazaUltimulPretFurnizorCB;
    QLabel *dataLivrareLL;
    QLineEdit *dataLivrareEB;
    QLabel *oraLivrareLL;
    QLineEdit *oraLivrareME;
    QCheckBox *nuModificaOraCB;
    QPushButton *vizualizBB;
    QCheckBox *ok1CB;
    QPushButton *salvezBB;
    QPushButton *iesireBB;

    // ------------------------------------------------------------- queries
    platform::Query *serieQ;
    platform::Query *monedaQ;
    platform::Query *mijlTranspQ;
    platform::Query *umQ;
    platform::Query *denGestQ;
    platform::Query *coefQ;
    platform::Query *reduceriGrupeQ;

    // ------------------------------------------------ line list access
    QString textLinie(int linie, int coloana) const;
    void seteazaTextLinie(int linie, int coloana, const QString &text);
    // Appends a row with one empty text per column; returns its index.
    int adaugaLinieGoala();
    int numarLinii() const;
    QString textFirma(int coloana) const; // "" without a client
    int idFirma() const;                  // 0 without a client

    // ------------------------------------------- lifecycle (avizExp2.cpp)
    void reinitializeazaAviz();
    void incarcaSeriiAnAviz();
    void alegeFirmaBBClick();
    // The client row from a partner's fields (what the partner picker hands back).
    void incarcaFirma(int idFirma, const QString &denumire, const QString &codFiscal, const QString &nrRegCom,
                      const QString &adresa, const QString &judet, const QString &mesaj, int idPunctLucru,
                      const QString &denPunctLucru, const QString &adresaPunctLucru,
                      const QString &codFiscalPunctLucru, const QString &judetPunctLucru,
                      const QString &taraPunctLucru);
    void afiseazaContBancarFirma(int idFirma);
    void BitBtn1Click();
    void dataEBClick();
    void dataEBChange();
    void serieDSDataChange();
    void monedaDBLCBEnter();
    void monedaDBLCBCloseUp();
    void avizulNuSeFactureazaCBClick();
    void maiMulteCBClick();
    void nuModificaOraCBClick();
    void ok1CBClick();
    void iesireBBClick();
    void vizualizBBClick();
    bool verificaListareFinalizata();

    // ------------------------------- line editor and totals (avizExp2Linii.cpp)
    void golesteCampuriLinie();
    void alegeMaterBBClick();
    void alegeProdus();
    bool verificaPozitieAviz();
    bool verificaCantitateStornare();
    void preiaLinieStorno();
    void adaugProdBBClick();
    void calculeazaTotalAviz();
    void completeazaListaPozitii();
    void verificaBonusProdus();
    void Stergeprodusulselectat1Click();
    void N1Click();
    void renumeroteazaPozitii();
    void incarcaLinieCurenta();
    int citesteGestiuneAviz() const;
    void cantEBKeyPress(QChar &tasta);
    void cantEBExit();
    void pretEBKeyPress(QChar &tasta);
    void pretEBExit();
    bool completeazaRepereTemp();

    // ------------------- product look-ups and price sources (avizExp2Produs.cpp)
    bool cautaProdusDupaCod();
    void completeazaCampuriProdus(const QString &idReper, const QString &cod, const QString &denumire,
                                  const QString &um, double pret, const QString &codValuta, const QString &faraTva,
                                  int idCotaTva, int idGestiune);
    void cautaProdusDupaDenumire();
    void completeazaAutomatDenumireaCBClick();
    void codReperEBExit();
    void codReperEBKeyUp();
    void denEBKeyPress(QChar &tasta);
    void denEBKeyDown();
    void denEBDblClick();
    void denEBEnter();
    void denEBExit();
    void umLCBKeyPress(QChar &tasta);
    // Entering a box: its menu pops up by itself when option 15 asks for it;
    // the number boxes take the company's separators.
    void umLCBEnter();
    void cantEBEnter();
    void pretEBEnter();
    void tvaEBEnter();
    void ListView1Enter();
    void pozitiiLBEnter();
    void pozitiiLBExit();
    void tvaEBKeyPress(QChar &tasta);
    void Adaugaunitatedemasura1Click();
    void denGestDSDataChange();
    void denGestDBLCBCloseUp();
    void redeschideGestiuniProdus();
    void Convertestepretdinaltamoneda1Click();
    void Selecteazapretdinlivrarileanterioare1Click();
    void Afiseazaultimelepreturideintraredelafurnizoripentruprodusulselectat1Click();
    void AfiseazaPreturiDiscount2Click();
    void Preiaautomatlaproduseultmulpretdelivrarelafirmaspecificata1Click();

    // ------------------- coefficients and VAT subtotals (avizExp2Coeficienti.cpp)
    void BitBtn5Click();
    void BitBtn4Click();
    void okCoefBBClick();
    void anulareCoefBBClick();
    void includeCoeficientInPret();
    void anuleazaCoeficientiToatePozitiile();
    void anuleazaCoeficientPozitie(int linie);
    void coefDSDataChange();
    void Definestecoeficientdiscountlaniveldefirma1Click();
    void calculeazaTotaluriCoeficienti();
    void calculeazaTotaluriPartialeTva();
    bool creeazaTabelaCoeficienti();
    bool adaugaCoeficientTemporar(const QString &descriere, const QString &pozitie, const QString &v1,
                                  const QString &v2, double cotaTva, double coeficient);
    void stergeTabelaCoeficienti();
    void completeazaLiniiCoeficientiRaport();
    bool creeazaTabelaTotaluriPartialeTva();
    bool adaugaTotalPartialTva(const QString &descriere, const QString &pozitie, const QString &v1,
                               const QString &v2, double cotaTva, double coeficient);
    void stergeTabelaTotaluriPartialeTva();
    void completeazaTotaluriPartialeTvaRaport();

    // ------------- taxes, bonus, imports and series bindings (avizExp2Import.cpp)
    void adaugaTaxeProdus();
    void BitBtn3Click();
    void ProdusBONUS1Click();
    bool verificaMonedaAleasa();
    void ImportaproduseleinAVIZdinNIR1Click();
    void importaProduseDinNir();
    void ImportcomandaEDIXML1Click();
    void StergecorelareSERIEAVIZGestiune1Click();
    double citesteStocTotalProdus(int idReper);

    // ---------------- lines list, menus and column layout (avizExp2Meniu.cpp)
    using CuloareLinie = CuloareLinieDocument;
    CuloareLinie culoareLinie(int linie) const;
    void ListView1Click();
    void ListView1KeyDown();
    void ListView1MouseUp();
    void ListView1ColumnClick(int coloana);
    void RefapozitiileinAVIZdinultimasalvaretemporara1Click();
    void SalveazaTEMPORARpozitiiledinAVIZpentruacontinuapreluareamaitarziu1Click();
    void ImportacontinutAVIZ1Click();
    void Seteazavizibilitateacoloanelorsilatimealor1Click();
    void Salveazalatimeacoloanelordinlistaasacumsuntacum1Click();
    void BitBtn6Click();
    void aplicaMarimeFontListe();
    void afiseazaColoaneLot();
    void alegeLot();
    void VerificaSTOCLOT1Click();
    void Preluarecursvalutar1Click();
    void Vizualizarecursvalutar1Click();
    void ActiveazaValidareadeStoc1Click();
    void Image1Click();
    void serieDBLCBCloseUp();
    void comandaClientEBChange();
    void dataComandaClientEBChange();
    void Help1Click();
    // The calendar's date into a date box, then the focus where the box sends it.
    void alegeDataCalendar(QLineEdit *camp);

    // -------------------------------------- checks (avizExp2Verificari.cpp)
    bool verificaAvizInainteDeSalvare();

    // ------------------------------------------ save (avizExp2Salvare.cpp)
    void salvezBBClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void creeazaControale();
    void creeazaMeniuri();
    void conecteaza();
    void conecteazaMeniuri();
    void afiseazaCampuriLotSiLivrare();
};

TavizExp2FM *avizExp2FM();
