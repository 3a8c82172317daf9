#pragma once

#include "common/culoareLinieDocument.h"
#include "platform/ui/form.h"

#include <QList>
#include <QString>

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
class QTimer;
class QWidget;

struct BonFiscal;
namespace calcultva {
struct Rezultat;
}
namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
}

// The invoice entry window: composes one invoice for services or goods, a
// proforma invoice, an offer, or an invoice already written on paper in the
// field (typed number), without delivery notes. It lives for the whole run
// and is shown modally, from the main menu or by a window that has loaded one
// of its own documents into it (set a fill mode, load the lines through the
// column members, pick the buyer, then show it).
//
// The code is split by concern: facturaServForm.cpp builds the controls,
// facturaServ.cpp holds the lifecycle (show, reset, activation, the
// "Factura corecta" gate, close), facturaServLinii.cpp the line list,
// facturaServTotaluri.cpp the totals and VAT modes, facturaServAntet.cpp the
// series, number, dates, currency and issuer account, facturaServCumparator.cpp
// the buyer, facturaServLoturi.cpp lots, bonus, price history and markup,
// facturaServProdus.cpp the product lookup, facturaServAdaugare.cpp the
// entry of a line, facturaServSalvare*.cpp the save and
// facturaServTiparire*.cpp the printing.
class TfacturaServFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TfacturaServFM(QWidget *parent = nullptr);
    ~TfacturaServFM() override;

    // ---------------------------------------------------------------- state
    QString sqlListaFirme;
    QString denumireProdusIncarcat;
    QString numarFacturaText;        // series and number of the invoice being saved
    QString textSerieNumarFactura;   // "Seria " + series + " nr. " + number
    int numarFacturaAlocat = 0;
    bool listareAnterioaraIncheiata = true;
    QString monedaLaIntrare;
    bool modDocumentPreluat = false;
    bool modComandaService = false;
    int idComandaService = 0;
    QString textCursSchimb;
    bool modNumarTastat = false;
    platform::Query *setariCasaMarcat = nullptr;
    bool afiseazaDataLivrare = false;
    int nrZecimalePret = 2;
    bool limiteazaZecimaleCasa = false;
    int idBonFiscalEmis = 0; // receipt-log id of the fiscal receipt printed for this invoice
    int &idLogBonFiscal = idBonFiscalEmis;
    int idModelCasaMarcat = 0;
    QString sqlSeriiDocument;
    QString sqlSeriiChitanta;
    bool previzualizareDeschisa = false;
    bool alegereProdusCuSageata = false;
    bool areDepartamenteCasa = false;
    bool areGrupeCasa = false;
    QString portAfisajClient;
    int nrLiniiAfisajClient = 0;
    int nrCaractereAfisajClient = 0;
    QString mesajAfisajClient;
    int timpStingereAfisajClient = 0;
    bool afisajClientDisponibil = false;
    bool afisajClientInAsteptare = false;
    QWidget *controlEvidentiat = nullptr;
    QWidget *ultimulControlIntrat = nullptr;
    bool plataBonFiscalLaIncarcare = false;
    bool plataBonFiscalCurenta = false;
    QString textClientBonFiscal;
    bool seAdaugaLinieTaxa = false;
    bool existaAfisajClient = false;

    // Sub-item index of each column of the line list (the caption is -1).
    // Other windows use them on lists laid out the same way: never change.
    int colDenumire = -1;
    int colCantitate = 0;
    int colUm = 1;
    int colPretNomenclator = 2;
    int colValoareFaraTva = 3;
    int colPoz = 4;
    int colProcentCoef = 5;
    int colDescriereCoef = 6;
    int colCotaTva = 7;
    int colIdReper = 8;
    int colCodReper = 9;
    int colIdGestiune = 10;
    int colGestiune = 11;
    int colPretFaraTva = 12;
    int colPretCuTva = 13;
    int colFaraTva = 14;
    int colIdAcciza = 15;
    int colAcciza = 16;
    int colCoefInPret = 17;
    int colStocDisp = 18;
    int colIdReperNir = 19;
    int colFaraValidareStoc = 20;
    int colIdReperAvizStorno = 21;
    int colTaxareInversa = 22;
    int colDep = 23;
    int colDep2 = 24;
    int colGrupa = 25;
    int colGrupa2 = 26;
    int colIdDepartament = 27;
    int colIdGrupa = 28;
    int colLot = 29;
    int colDataExpirare = 30;
    int colIdReperNirLot = 31;
    int colBonus = 32;
    int colFractie = 33;
    int colTvaCoeficient = 34;
    int colIdLucrareService = 35;
    int colCodAlternativ = 36;
    static constexpr int numarColoaneLinie = 38;

    // ------------------------------------------------------------ controls
    // Header group "D a t e   F a c t u r a   E m i t e n t"
    QGroupBox *GroupBox2;
    QLineEdit *dataEB;
    QLineEdit *descrEB;
    platform::ui::LookupCombo *seriaDBLCB;
    QLabel *numarLL;
    QLineEdit *nrFactEB;
    platform::ui::LookupCombo *monedaDBLCB;
    platform::ui::LookupCombo *echivalentMonedaDBLCB;
    QLabel *cursSchimbLL;
    QLineEdit *cursSchimbEB;
    platform::ui::LookupCombo *modTaxTVaDBLCB;
    QCheckBox *tvaDiferitCB;
    QCheckBox *proformaCB;
    QCheckBox *ofertaCB;
    QCheckBox *afiseazaValoareInRONCB;
    platform::ui::LookupCombo *emiContBancaDBLCB1;
    QLabel *emiBancaLL;
    QPlainTextEdit *alteDateMM;
    QLabel *Image1;

    // Lines group
    QGroupBox *GroupBox1;
    QWidget *panelTop;
    // entry fields of a line
    QLineEdit *descrServEB;
    QLineEdit *cantEB;
    platform::ui::LookupCombo *umLCB;
    QLineEdit *pretEB;
    QRadioButton *cuTvaRB;
    QRadioButton *faraTvaRB;
    QLineEdit *tvaEB;
    QLabel *pozLL;
    QLineEdit *pozEB;
    QLineEdit *idreperEB;
    QLabel *codReperLL;
    QLineEdit *codReperEB;
    QLineEdit *codAlternativReperEB;
    QLineEdit *idGestEB;
    QLineEdit *denGestEB;
    platform::ui::LookupCombo *denGestDBLCB;
    QLabel *stocLL;
    QLineEdit *stocEB;
    QLabel *stocMinimLL;
    QLineEdit *valaccizaEB;
    QLineEdit *idaccizaEB;
    QLineEdit *idrepernirEB;
    QLineEdit *idrepernirLotEB;
    QLineEdit *idreperavizstornoEB;
    QLineEdit *tvadiscountEB;
    QLabel *lotLL;
    QLineEdit *lotEB;
    QLabel *dataExpirareLL;
    QLineEdit *dataExpirareEB;
    QLabel *observatiiPretLL;
    QCheckBox *faraValidareStocCB;
    QCheckBox *repereTaxareInversaCB;
    QCheckBox *completeazaAutomatDenumireaCB;
    QCheckBox *nuCompletaAutomatCantitateaCB;
    QPushButton *adaugaBB;
    QPushButton *adprodDinNomBB;
    QWidget *Panel5;
    QLabel *coef2LL;
    QLabel *coef3LL;
    QLineEdit *coefEB;
    QLineEdit *descrCoefEB;
    platform::ui::LookupCombo *coefLCB;
    QLabel *coefLL;
    // cash-register department and group of the line
    QLabel *depLL;
    QLabel *departamentLL;
    platform::ui::LookupCombo *departamentDBLCB;
    QLabel *grLL;
    QLabel *grupaLL;
    platform::ui::LookupCombo *grupaDBLCB;
    // bonus, supplier price and markup
    QCheckBox *bonusCB;
    QWidget *bonusPanel;
    QLineEdit *cantitateAjunsaEB;
    QLineEdit *marjaCantitateEB;
    QLineEdit *bonusCantitateEB;
    QLineEdit *bonusRecomandatEB;
    QWidget *infoFurnizorPanel;
    QLineEdit *ultimulPretFurnizorEB;
    QLabel *adaosLL;
    QLineEdit *adaosProcentualEB;
    QLineEdit *valoareVanzareEB;
    QPushButton *tombolaBB;
    // the line list
    platform::ui::ListView *ListView2;
    // discount panel
    QWidget *panelCoeficienti;
    QPushButton *BitBtn5;
    QListWidget *pozitiiLB;
    QLabel *pozTotalLL;
    QLabel *nuPermiteDiscountLL;
    QPushButton *okCoefBB;
    QPushButton *anulareCoefBB;
    QPushButton *BitBtn4;
    QCheckBox *includeInPretCB;
    QPushButton *aplicaDiscountCardBB;
    // totals
    QLineEdit *totalFactEB;

    // Buyer panel
    QWidget *Panel1;
    QLineEdit *Edit1; // name
    QLineEdit *Edit2; // fiscal code
    QLineEdit *Edit3; // locality
    QLineEdit *Edit4; // address
    QLineEdit *Edit5;
    QPushButton *afiseazaBB;
    QLabel *firmaLL;
    QLabel *beneficiarLL;
    platform::ui::DbGrid *DBGrid1;
    platform::ui::DbGrid *DBGrid2; // the buyer's bank accounts
    QWidget *firmaBlocataPanel;
    QPushButton *BitBtn3;
    QWidget *panelTiparesteSold;
    QCheckBox *tiparesteSoldCB;
    QPlainTextEdit *Memo3;

    // Remarks
    QWidget *Panel10;
    QPlainTextEdit *Memo1;
    QPlainTextEdit *Memo2;

    // Payment
    QWidget *Panel3;
    platform::ui::LookupCombo *DBLookupComboBox1;
    QPushButton *modPlBB;
    QLabel *dataScadentaLL;
    QWidget *panelPlata;     // the payment document received
    QWidget *bonfiscalPanel; // the fiscal receipt's payment types
    QLabel *restDePlataLL;
    QCheckBox *preiaDocIncasareCB;
    QLabel *Label26;
    QLabel *Label27;
    QRadioButton *autoRB;
    QRadioButton *tastezRB;
    platform::ui::LookupCombo *serieChiDBLCB;
    QLabel *Label15;
    QLineEdit *zileEB;
    QLineEdit *dataScadentaEB;
    QLabel *valChiLL;
    QLabel *valChi2LL;
    QLineEdit *valChiEB;
    QLineEdit *seriaDocPlataEB;
    QLineEdit *dataDocPlataEB;
    QLineEdit *valoarePlataEB;
    platform::ui::LookupCombo *DBLookupComboBox2;
    platform::ui::LookupCombo *DBLookupComboBox3;
    platform::ui::LookupCombo *DBLookupComboBox4;
    QLineEdit *sumaIncasataEB2;
    QLineEdit *sumaIncasataEB3;
    QLineEdit *sumaIncasataEB4;
    QLineEdit *restDePlataEB;

    // Delegate
    QGroupBox *GroupBox3;
    QLineEdit *numeDelegEB;
    QLineEdit *prenDelegEB;
    QLineEdit *serieBuletinEB;
    QLineEdit *nrBuletinEB;
    platform::ui::LookupCombo *transportLCB;
    QLineEdit *nrTranspEB;
    QPushButton *BitBtn2; // delegate list
    QLabel *dataLivrareLL;
    QLineEdit *dataLivrareEB;
    QLabel *oraLivrareLL;
    QLineEdit *oraLivrareME;
    QCheckBox *nuModificaOraCB;

    // Actions
    QWidget *Panel6;
    QPushButton *vizualizFactBB;
    QCheckBox *ok1CB;
    QPushButton *iesireBB;
    QPushButton *salveazaBB;
    QPushButton *emiteBonFiscalBB;
    QCheckBox *maiMulteCB;
    QRadioButton *niv1RB;
    QRadioButton *niv2RB;
    QCheckBox *afiseazaCodProdusCB;

    // Layout
    QGroupBox *controalePN;
    QCheckBox *a5CB;
    QCheckBox *factChiCB;
    QCheckBox *factChi3X3CB;
    QCheckBox *factChi2X2CB;
    QCheckBox *faraStampilaCB;
    QCheckBox *blancoCB;

    // Others
    QCheckBox *tvaLaIncasareCB;
    QWidget *panelCardFidelitate;
    QLineEdit *cardFidelitateEB;
    QLineEdit *cardFidelitateCotaDiscountEB;
    QLabel *Image2;
    QTimer *Timer1;
    QTimer *TimerStandBy;
    QTimer *timerTiparesteSold;

    // Menus
    QMenu *umPM;
    QMenu *agendaFirmaPM;
    QMenu *listaPM; // context menu of the line list

    // ------------------------------------------------------------- queries
    platform::Query *listaFirmeQ;
    platform::Query *contbancaQ;
    platform::Query *serieQ;
    platform::Query *serieChiQ;
    platform::Query *monedaQ;
    platform::Query *echivalentMonedaQ;
    platform::Query *modTaxTVaQ;
    platform::Query *emiContBancaQ;
    platform::Query *modplataQ;
    platform::Query *umQ;
    platform::Query *denGestQ;
    platform::Query *coefQ;
    platform::Query *mijlTranspQ;
    platform::Query *departamentQ;
    platform::Query *grupaQ;
    platform::Query *modPlataBFQ2;
    platform::Query *modPlataBFQ3;
    platform::Query *modPlataBFQ4;

    // ----------------------------------------------- line list access
    // Text of a column of a line, addressed by the column members above.
    QString textLinie(int linie, int coloana) const;
    void seteazaTextLinie(int linie, int coloana, const QString &text);
    // Appends a line with an empty text in every column; returns its index.
    int adaugaLinieGoala(const QString &denumire = QString());
    int numarLinii() const;

    // ----------------------------------------- lifecycle (facturaServ.cpp)
    void reinitializeazaFereastra();
    // The part of the reset that reads nothing from the database: the lines,
    // the remarks and the line editor emptied (the lines and remarks kept
    // while the window is filled from another document).
    void golesteFereastraDupaSalvare();
    void golesteEditorLinie();
    bool verificaListareAnterioara();
    void aplicaSetariAfisare();
    void aplicaFormatImplicit();
    void completeazaAlteDateEmitent();
    void aplicaMarimeFont();
    void afiseazaCampStoc();
    void actualizeazaEticheteFormat(bool cuChitanta);
    void reincarcaPozitiiPlataBonFiscal();
    void ok1CBClick();
    void iesireBBClick();
    // The condensed-line options (maiMulteCB, niv1RB, niv2RB) are enabled
    // unless the 2/A4, 3/A4 or BLANCO layout is ticked.
    void activeazaOptiuniCondensare();
    // A fill mode is set: the caller has loaded a document.
    bool esteModUmplere() const;
    // Code of the payment method the payment box shows; "" when it shows none.
    QString codModPlataCurent() const;
    // "Seria <root> nr. <number>" of the number the chosen series gives next,
    // for the preview of an invoice not saved yet.
    QString textUrmatorulNumarFactura() const;

private:
    void citesteAfisajClient();
    void selecteazaMonedeleListelor();
    void selecteazaPrimulContEmitent();
    void afiseazaCampuriLot();
    void afiseazaCampuriLivrare();
    void latimiColoaneCasa();
    // The background of a box that takes (true) or leaves the focus.
    static void coloreazaFundal(QWidget *control, bool evidentiat);

public:

    // ---------------------------------------- line list (facturaServLinii.cpp)
    void renumeroteazaPozitii();
    void completeazaListaPozitii();
    void incarcaLinieSelectata();
    void initializeazaCampuriLinie();
    void adapteazaFormatLaNumarulDeLinii();
    // Context menu of the line list (listaPM) and the spreadsheet export buttons.
    QAction *StergePozitiaCurenta1 = nullptr;
    QAction *AnuleazaCoeficientPozitie1 = nullptr; // disabled until the discounts module connects it
    QAction *AnuleazaCoeficientiToate1 = nullptr;  // disabled until the discounts module connects it
    QAction *SalveazaTemporar1 = nullptr;
    QAction *RefaDinTemporar1 = nullptr;
    QAction *ImportFactura1 = nullptr;             // no import window here: always disabled
    QAction *SetareColoane1 = nullptr;
    QAction *SalveazaLatimeColoane1 = nullptr;
    QPushButton *exportExcelBB = nullptr;
    QPushButton *exportExcel2BB = nullptr;
    // "Sterge Pozitia Curenta" of the context menu and of the main menu:
    // refused while the previous invoice's preview is open.
    void StergePozitiaCurenta1Click();
    // Key Delete in the list: deletes without that check, then loads the line now selected.
    void ListView2KeyDelete();
    // Click on a column title; the column as the list numbers it (0 = the caption).
    void ListView2ColumnClick(int coloana);
    void SalveazaTemporar1Click();
    void RefaDinTemporar1Click();
    void SetareColoane1Click();
    void SalveazaLatimeColoane1Click();
    void exportExcelBBClick();
    void exportExcel2BBClick();
    // Order of two lines by their VAT rate when option 44 is on (negative,
    // 0, positive); 0 for every pair otherwise. A rate that is not a whole
    // number raises std::invalid_argument.
    int comparaLiniiDupaTva(int linie1, int linie2);
    // The line indexes in the order that comparison gives (stable): the
    // unsaved preview copies the lines in this order; the list is not changed.
    QList<int> ordineLiniiDupaTva();
    // How a line is drawn: a product line checked for stock, a product line
    // sold without stock check (red on the red tint), a free-text line (green
    // on the info-tip background).
    using CuloareLinie = CuloareLinieDocument;
    CuloareLinie culoareLinie(int linie) const;

    // ------------------------------------------ totals (facturaServTotaluri.cpp)
    void afiseazaTotaluri();
    // Totals of the invoice as texts with 2 decimals; mode 1 on screen and at
    // saving, mode 2 while a report form is being filled.
    void calculeazaTotaluriFactura(QString &baza, QString &tva, QString &total, int mod);
    // The values of every line, per rate and in total, from the line list:
    // the one computation behind the totals shown, saved and printed.
    calcultva::Rezultat calculeazaValoriTva();
    void calculeazaTotalAcciza(QString &totalAcciza);
    bool existaCoeficientiPePozitii();
    // Mode 2 of the totals: the report writers run while coeftemp and
    // totaluripartialetvatemp hold the rows of the invoice, right before each
    // table is dropped. The printing module installs them (normally
    // completeazaLiniiCoeficientiRaport / completeazaTotaluriPartialeTvaRaport,
    // with formularInCompletare set); when empty, mode 2 builds and drops the
    // tables without writing report lines.
    std::function<void()> scrieCoeficientiInRaport;
    std::function<void()> scrieTotaluriPartialeInRaport;
    // Parts of the totals: coefficient amounts (base and VAT as texts) and the
    // per-rate rows (mode 2 only).
    void calculeazaTotaluriCoeficienti(QString &bazaCoeficienti, QString &tvaCoeficienti, int mod);
    void calculeazaTotaluriPartialeTva(int mod);
    // The two temporary tables of the connection (same columns).
    void stergeTabelaCoeficienti();
    bool creeazaTabelaCoeficienti();
    bool adaugaCoeficientTemporar(const QString &descriere, const QString &pozitie, const QString &baza,
                                  const QString &tva, double cotaTva, double coeficient);
    void stergeTabelaTotaluriPartialeTva();
    bool creeazaTabelaTotaluriPartialeTva();
    bool adaugaTotalPartialTva(const QString &descriere, const QString &pozitie, const QString &baza,
                               const QString &tva, double cotaTva, double coeficient);
    // Handlers of the VAT-mode combo and boxes.
    void tvaDiferitCBClick();
    void modTaxTVaDBLCBCloseUp();
    void modTaxTVaDBLCBKeyUp();
    void modTaxTVaDSDataChange();
    void tvaLaIncasareCBClick();
    // Id of the invoice-wide VAT mode (0: none chosen).
    int idModTva() const;

    // ------------- series, number, dates, currency, issuer (facturaServAntet.cpp)
    void incarcaSeriiFactura();
    void afiseazaCursEchivalent();
    void adaugaCursFacturareInObservatii();
    void stergeTabelaRepereTemp();
    // Handlers of the header, currency, issuer-account and delegate controls.
    void dataEBClick();
    void dataEBExit();
    void dataEBChange();
    void seriaDBLCBCloseUp();
    void seriaDSDataChange();
    void proformaCBClick();
    void ofertaCBClick();
    void DefinesteSerieNoua1Click();
    void StergeCorelareSerieGestiune1Click();
    void tastezRBClick();
    void autoRBClick();
    void serieChiDBLCBCloseUp();
    void monedaDBLCBCloseUp();
    void echivalentMonedaDBLCBCloseUp();
    void afiseazaValoareInRONCBClick();
    void cursSchimbEBKeyPress(QChar &tasta);
    void cursSchimbEBChange();
    void PreluareCursValutar1Click();
    void VizualizareCursValutar1Click();
    void VizualizeazaCursBNR1Click();
    void ConvertestePret1Click();
    void emiContBancaDBLCB1Click();
    void BitBtn2Click();
    void dataLivrareEBClick();
    void nuModificaOraCBClick();
    void afiseazaCodProdusCBClick();
    // Context menus of the series combo, the currency controls and the price box.
    QMenu *seriaPM = nullptr;
    QMenu *monedaPM = nullptr;
    QAction *DefinesteSerieNoua1 = nullptr;
    QAction *StergeCorelareSerieGestiune1 = nullptr;
    QAction *PreluareCursValutar1 = nullptr;
    QAction *VizualizareCursValutar1 = nullptr;
    QAction *VizualizeazaCursBNR1 = nullptr;
    QAction *ConvertestePret1 = nullptr;

    // -------------------------------------------- buyer (facturaServCumparator.cpp)
    void compuneSqlListaFirme();
    void afiseazaBBClick();
    void completeazaTermenPlata();
    void pornesteNotaSold();
    // compuneSqlListaFirme() leaves the buyer list's statement (no ORDER BY) in sqlListaFirme.
    platform::Query *reduceriGrupeQ = nullptr;       // the buyer's discount coefficients per product group
    platform::ui::DbGrid *reduceriGrupeDBG = nullptr; // shown only while it has rows
    QPushButton *Button1 = nullptr;                   // "X" of firmaBlocataPanel
    QAction *Agendafirma1 = nullptr;                  // items of agendaFirmaPM
    QAction *Stabilestelimitadecreditare1 = nullptr;
    QAction *Seteazatermendeplatapentrufacturilaclienti1 = nullptr;
    QAction *Situatieincasarifacturiemise1 = nullptr;
    QAction *Definestecoeficientdiscountlaniveldefirma1 = nullptr;
    // idfirma of the buyer row, 0 when the list is closed or empty.
    int idFirmaCumparator() const;
    // The buyer change: everything on the window that follows the current buyer row.
    void listaFirmeDSDataChange();
    void Edit1KeyPress(QChar &key);
    void Edit2KeyPress(QChar &key);
    void EditCautareDblClick(); // Edit1, Edit2, Edit5
    void DBGrid1TitleClick(int coloana);
    void DBGrid1MouseUp();      // also a key released in the grid
    bool esteRandPunctLucru(int rand) const; // rows drawn in bold
    void BitBtn3Click();
    void Agendafirma1Click();
    void Stabilestelimitadecreditare1Click();
    void Seteazatermendeplatapentrufacturilaclienti1Click();
    void Situatieincasarifacturiemise1Click();
    void Definestecoeficientdiscountlaniveldefirma1Click();
    void tiparesteSoldCBClick();
    void Button1Click();
    void timerTiparesteSoldTimer();

    // ----------------- lots, bonus, price history, markup (facturaServLoturi.cpp)
    void alegeLot();
    void afiseazaBonusCantitate();
    QString citestePretFurnizorUltimaReceptie(const QString &idReper);
    QMenu *verificaStocLotPM = nullptr; // context menu of lotEB
    QAction *SelecteazaLOT1 = nullptr;
    QAction *VerificaSTOCLOT1 = nullptr;
    QPushButton *BitBtn1 = nullptr;     // "X" of bonusPanel
    // Commands added to the context menus of descrServEB, pretEB and cantEB.
    QAction *BonusCantitate1 = nullptr;
    QAction *Selecteazapretdinlivrarileanterioare1 = nullptr;
    QAction *Afiseazalistacuultimelepreturi1 = nullptr;
    QAction *AfiseazaPreturiDiscount1 = nullptr; // cantEB
    QAction *AfiseazaPreturiDiscount2 = nullptr; // pretEB
    void VerificaSTOCLOT1Click();
    void dataExpirareEBClick();
    void dataExpirareEBKeyPress(QChar &key);
    void dataExpirareEBKeyUp(int key);
    void BonusCantitate1Click();
    void BitBtn1Click();
    void Selecteazapretdinlivrarileanterioare1Click();
    void Afiseazaultimelepreturideintraredelafurnizoripentruprodusulselectat1Click();
    void AfiseazaPreturiDiscount1Click();
    void AfiseazaPreturiDiscount2Click();
    // Markup of a price over the supplier price and the price from a markup, as
    // texts; empty when a text is missing or unreadable, or on a division by zero.
    QString calculeazaAdaosProcentual(const QString &pret, const QString &pretFurnizor, const QString &cotaTva,
                                      bool cuTva);
    QString calculeazaPretDinAdaos(const QString &adaos, const QString &pretFurnizor, const QString &cotaTva,
                                   bool cuTva);
    void adaosProcentualEBEnter();
    void adaosProcentualEBExit();
    void adaosProcentualEBKeyPress(QChar &key);
    void ultimulPretFurnizorEBEnter();
    void ultimulPretFurnizorEBExit();
    void ultimulPretFurnizorEBKeyPress(QChar &key);
    void cuTvaRBClick();
    void faraTvaRBClick();
    // Leaving pretEB in an offer: the markup of the typed price over the supplier price.
    void actualizeazaAdaosDinPret();

    // ----------------------------------------- product lookup (facturaServProdus.cpp)
    bool cautaProdusDupaCod();
    void cautaProdusDupaDenumire();
    void alegeProdusDinNomenclator();
    void completeazaCampuriProdus(const QString &idReper, const QString &cod, const QString &denumire,
                                  const QString &um, double pret, const QString &codValuta,
                                  const QString &faraTva, int idCotaTva, int idGestiune);
    void codReperEBExit();
    void descrServEBExit();
    void completeazaAutomatDenumireaCBClick();
    // The picker button and the menu items: start the picker on the
    // warehouse it was left on, then pick.
    void adprodDinNomBBClick();
    // Opens the picker by name or by code with a search text; a warehouse
    // above 0 is the one the picker opens on.
    void deschideAlegereProdus(bool dupaDenumire, const QString &text, int idGestiune = 0);
    // Ctrl+F in the entry fields: the picker with an empty search text.
    void cautaProdusInNomenclator();
    void afiseazaDepartamentGrupaCasa();
    void idreperEBChange();
    void denGestDSDataChange();
    // Reopens the warehouses of the product in idreperEB at the invoice date.
    void redeschideGestiuniProdus();
    // Reloads the units of measure of umLCB.
    void incarcaUnitatiMasura();
    void cantEBKeyPress(QChar &tasta);
    // A negative quantity asks whether the line reverses an issued one.
    void cantEBExit();
    void propuneStorno();
    // " (Storno la ...)" for a line reversing an issued one, else empty.
    QString textStornoLinie() const;
    void aplicaPretCantitate();
    void adaugaTaxaProdus();
    void pretEBKeyPress(QChar &tasta);
    void tvaEBKeyPress(QChar &tasta);
    bool descrServEBKeyDown(int tasta, Qt::KeyboardModifiers modificatori);
    bool codReperEBKeyDown(int tasta, Qt::KeyboardModifiers modificatori);
    bool cantEBKeyDown(int tasta, Qt::KeyboardModifiers modificatori);
    bool pretEBKeyDown(int tasta, Qt::KeyboardModifiers modificatori);
    bool tvaEBKeyDown(int tasta, Qt::KeyboardModifiers modificatori);
    bool umLCBKeyDown(int tasta, Qt::KeyboardModifiers modificatori);
    void descrServEBDblClick();
    void codReperEBDblClick();
    // A value as a fixed text with thousand separators and exactly that many
    // decimals, and as a plain number (no grouping, only the decimals it has),
    // both in the process-wide separators.
    QString textNumarFix(double valoare, int zecimale) const;
    QString textNumarSimplu(double valoare) const;

    // ---------------------------------------------- payment zone (facturaServPlata.cpp)
    // The method's change: the caption, the blank-invoice box, the price
    // decimals and VAT on collection, then the layout of the zone.
    void modplataDSDataChange();
    void afiseazaControalePlata();
    // The payment-document panel shown or not; the due fields by the tick.
    void afiseazaDocumentPlata(bool arata);
    void ascundeControaleChitanta();
    // The receipt number under code 2: typed, or proposed from a series.
    void afiseazaControaleChitanta();
    void DBLookupComboBox1CloseUp();
    void DBLookupComboBox1Exit();
    void modPlBBClick();
    void GenereazaSERIEDECHITANTA1Click();
    void preiaDocIncasareCBClick();
    void zileEBKeyPress(QChar &tasta);
    void zileEBKeyUp();
    void zileEBExit();
    void dataScadentaEBClick();
    void dataDocPlataEBClick();
    void modPlataBFDS2DataChange();
    // Collected minus total, coloured blue (more), green (even) or red (short).
    void calculeazaRestDePlata();
    // Under payment by fiscal receipt the payment value never exceeds the total.
    void restDePlataEBChange();
    // The current method's code is that one (the list open and a method chosen).
    bool esteCodModPlata(int cod) const;
    // Code 99 with its name shown.
    bool estePlataBonFiscal() const;
    // Cash registers take prices with at most two decimals: warns about a
    // price with more (non-zero) decimals and answers whether it warned.
    bool verificaZecimalePretCasa(const QString &pret, int pozitie);
    QAction *GenereazaSERIEDECHITANTA1 = nullptr; // context menu of the receipt controls and main menu

    // ------------------------------------ fiscal receipt (facturaServBonFiscal.cpp)
    // "Emite Bon Fiscal si Factura": the checks of the save, the receipt printed
    // through this computer's register driver and logged with its lines, then
    // the save, which links the receipt to the invoice.
    void emiteBonFiscalBBClick();
    // The receipt as the drivers take it: lines, payment types and amounts, total, currency.
    BonFiscal bonFiscalFactura() const;
    // "Rd0" + fiscal code, name and address of the buyer, padded to 18, 48 and 158 characters.
    QString compuneTextClientBonFiscal() const;

    // ------------------------------- line-entry field behaviour (facturaServCampuri.cpp)
    // The minimum-stock label (and warning) for the stock shown.
    void stocEBChange();
    // The customer display and the markup label of the price typed.
    void pretEBChange();
    // A field of the entry written to the customer display ("Produs ",
    // "Cantitate ", "Pret "): on entering it, or on a change while it has the
    // focus or is the highlighted one.
    void scrieCampPeAfisaj(QLineEdit *camp, bool laIntrare = false);
    // Two texts to the customer display; the result says whether the next
    // failure is announced again.
    void scrieAfisajClient(const QString &text1, const QString &text2);
    void Timer1Timer();
    void TimerStandByTimer();
    void pretEBExit();
    void tvaEBExit();
    void descrServEBKeyPress(QChar &tasta);
    QAction *AdaugaUM1 = nullptr;             // umPM, also in the main menu
    QAction *RepercuTAXAREINVERSA1 = nullptr; // context menu of tvaEB, also in the main menu
    void AdaugaUM1Click();
    void RepercuTAXAREINVERSA1Click();

    // ------------------------------------------ adding a line (facturaServAdaugare.cpp)
    void adaugaBBClick();
    QString calculeazaValoareLinie(const QString &cantitate, const QString &pret);
    // Checks the line-entry fields before they become a line; false when
    // refused (its message shown or the focus moved).
    bool verificaLinie();
    // True when a line of this value (with VAT) would take the invoice total
    // past what its stored totals hold.
    bool depasesteTotalulMaxim(double valoareLinie);

    // ------------------------------------------------ saving (facturaServSalvare*.cpp)
    // "SALVEAZA si genereaza FACTURA": checks, one transaction, then printing
    // and the reset (facturaServSalvare.cpp; the rows are written by
    // SalvareFacturaServ, facturaServSalvare.h).
    void salveazaBBClick();
    // The checks before a save, a fiscal receipt or a preview; false after
    // the message that refused (facturaServSalvareVerificari.cpp).
    bool valideazaFactura();
    void maiMulteCBClick();
    void ActiveazaValidareadeStoc1Click();
    // The print sequence after a committed save, given the invoice's document
    // id and the receipt document id (0 when none). Set by the printing
    // module; tests replace it. Its failures never undo the save.
    std::function<void(int idDoc, int idDocChitanta)> tiparesteFacturaSalvata;
    // Ids written by the last successful save (0 for a blank invoice).
    int idDocFacturaSalvata = 0;
    int idFacturaSalvata = 0;
    int idDocChitantaSalvata = 0;

    // ---------------------------------------------- printing (facturaServTiparire*.cpp)
    void aranjeazaFormatFactura();
    // Printing the invoice (facturaServTiparire*.cpp). The fill helpers that
    // take report components are in TiparireFacturaServ (facturaServTiparire.h).
    //
    // The report form being filled while a fill routine asks for the totals
    // in mode 2 (null otherwise): completeazaLiniiCoeficientiRaport and
    // completeazaTotaluriPartialeTvaRaport write into its summary memos
    // QRMemo1 (texts), QRMemo2 (amounts without VAT) and QRMemo3 (VAT).
    QObject *formularInCompletare = nullptr;
    // "Vizualizare FACTURA NESALVATA".
    void vizualizFactBBClick();
    // The print after a committed save (installed into tiparesteFacturaSalvata).
    void tiparesteDupaSalvare(int idDocFactura, int idDocChitanta);
    void genereazaContractDupaSalvare(int idDocFactura);
    // The layout the window's boxes and options choose (saved or unsaved).
    enum class FormularFactura {
        FacturaChitanta,
        TreiFacturiChitante,
        TreiFacturiPePagina,
        DouaFacturiChitante,
        DouaFacturiPePagina,
        ClientDedicat,
        DouaCoduri,
        Standard
    };
    FormularFactura alegeFormularFactura(bool nesalvata);
    void tiparesteFactura(int idDocFactura);
    void tiparesteFacturaDouaCoduri(int idDocFactura);
    void vizualizeazaFacturaNesalvata();
    void vizualizeazaFacturaNesalvataDouaCoduri();
    // Layouts with several copies, with the receipt, or of the one customer:
    // filled by their own modules.
    void tiparesteFacturaChitanta(int mod, int idDocChitanta);
    void tiparesteTreiFacturiChitante(int mod);
    void tiparesteTreiFacturiPePagina(int mod);
    void tiparesteDouaFacturiChitante(int mod);
    void tiparesteDouaFacturiPePagina(int mod);
    // The two- or three-copy page, with or without the receipt beside each copy.
    void tiparesteFacturiPePagina(int mod, int copii, bool cuChitanta);
    void tiparesteFacturaClientDedicat(int idDocFactura);
    void vizualizeazaFacturaNesalvataClientDedicat();
    // The receipt issued with the invoice: mode 1 unsaved preview (id 0), 2 saved.
    void tiparesteChitanta(int mod, int idDocChitanta);
    void completeazaEmitentChitanta();
    void completeazaIntocmitChitanta();
    // The lines of an unsaved invoice in the temporary table reperetemp.
    bool creeazaTabelaRepereTemp();
    // Discount lines (from coeftemp) and per-rate subtotals (from
    // totaluripartialetvatemp) into the summary memos of formularInCompletare;
    // called by the totals in mode 2 while those tables hold the rows.
    void completeazaLiniiCoeficientiRaport();
    void completeazaTotaluriPartialeTvaRaport();
    // Texts of the invoice as printed and stored.
    QString compuneTextModPlata();
    // The remarks memo on one line, every line preceded by a blank.
    QString compuneTextObservatii();
    QString compuneTextCotaTva(bool pentruRaport);
    // Page geometry of the standard form being filled, A4 or A5
    // (aranjeazaFormatFactura() takes "Factura A5" from the window).
    void aranjeazaFormatFactura(bool a5);
    // The page of the customer's own layout: always A4 (the flag is not used).
    void aranjeazaFormatFacturaClientDedicat(bool a5);
    // The TOTAL row of the customer's own layout moved up for the equivalent
    // row, its bar silver.
    void aranjeazaTotaluriRaportClientDedicat();

    // ------------------------------------------- discounts and coefficients
    // (facturaServCoeficienti.cpp)
    QMenuBar *MainMenu1 = nullptr; // facturaServMeniu.cpp
    QAction *AnuleazacoeficientlaPOZITIACURENTA1 = nullptr; // main menu
    QAction *Stergecoeficientpozitie1 = nullptr;            // main menu
    void BitBtn5Click();
    void BitBtn4Click();
    void coefLCBCloseUp();
    void coefLCBKeyUp();
    void okCoefBBClick();
    void anulareCoefBBClick();
    void Stergecoeficientpozitie1Click();
    void AnuleazacoeficientlaPOZITIACURENTA1Click();
    void descrCoefEBChange();
    void includeCoeficientInPret();
    void anuleazaCoeficientiToatePozitiile();
    void anuleazaCoeficientPozitie(int linie);
    void verificaFormatCuCoeficienti();
    void cardFidelitateEBKeyPress(QChar &tasta);
    void aplicaDiscountCardBBClick();
    void totalFactEBChange();
    void tombolaBBClick();
    void adaugaProdusTombola();
    // A line reached by a discount pass: "%Coef.", its description and VAT.
    void ataseazaCoeficientLinie(int linie, const QString &procent, const QString &descriere);
    // Lines whose position is chosen in the positions list (blocked ones
    // skipped and announced).
    QList<int> liniiAlese(bool &existaBlocate);

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormCloseQuery(bool &canClose) override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void creeazaControale();
    // Each module prepares its own controls once, after they are created.
    void initStare();
    void initLinii();
    void initTotaluri();
    void initAntet();
    void initCumparator();
    void initLoturi();
    void initProdus();
    void initCampuri();
    void initPlata();
    void initBonFiscal();
    void initAdaugare();
    void initSalvare();
    void initTiparire();
    void initCoeficienti();
    void initMeniu();

};

TfacturaServFM *facturaServFM();
