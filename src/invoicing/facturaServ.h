#pragma once

#include "platform/ui/form.h"

#include <QString>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;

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
// facturaServProdus.cpp the product lookup and facturaServAdaugare.cpp the
// entry of a line.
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
    platform::Query *casaMarcatQ = nullptr;
    bool afiseazaDataLivrare = false;
    int nrZecimalePret = 2;
    bool limiteazaZecimaleCasa = false;
    int idLogBonFiscal = 0;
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
    // @section stare (members added by the lifecycle module go here)
    // @end stare

    // ---------------------------------------- line list (facturaServLinii.cpp)
    void renumeroteazaPozitii();
    void completeazaListaPozitii();
    void incarcaLinieSelectata();
    void initializeazaCampuriLinie();
    void adapteazaFormatLaNumarulDeLinii();
    // @section linii
    // @end linii

    // ------------------------------------------ totals (facturaServTotaluri.cpp)
    void afiseazaTotaluri();
    // Totals of the invoice as texts with 2 decimals; mode 1 on screen and at
    // saving, mode 2 while a report form is being filled.
    void calculeazaTotaluriFactura(QString &baza, QString &tva, QString &total, int mod);
    void calculeazaTotalAcciza(QString &totalAcciza);
    bool existaCoeficientiPePozitii();
    // @section totaluri
    // @end totaluri

    // ------------- series, number, dates, currency, issuer (facturaServAntet.cpp)
    void incarcaSeriiFactura();
    void afiseazaCursEchivalent();
    void adaugaCursFacturareInObservatii();
    // @section antet
    // @end antet

    // -------------------------------------------- buyer (facturaServCumparator.cpp)
    void compuneSqlListaFirme();
    void afiseazaBBClick();
    void completeazaTermenPlata();
    void pornesteNotaSold();
    // @section cumparator
    // @end cumparator

    // ----------------- lots, bonus, price history, markup (facturaServLoturi.cpp)
    void alegeLot();
    void afiseazaBonusCantitate();
    QString citestePretFurnizorUltimaReceptie(const QString &idReper);
    // @section loturi
    // @end loturi

    // ----------------------------------------- product lookup (facturaServProdus.cpp)
    bool cautaProdusDupaCod();
    void cautaProdusDupaDenumire();
    void alegeProdusDinNomenclator();
    void completeazaCampuriProdus(const QString &idReper, const QString &cod, const QString &denumire,
                                  const QString &um, double pret, const QString &codValuta,
                                  const QString &faraTva, int idCotaTva, int idGestiune);
    // @section produs
    // @end produs

    // ------------------------------------------ adding a line (facturaServAdaugare.cpp)
    void adaugaBBClick();
    QString calculeazaValoareLinie(const QString &cantitate, const QString &pret);
    // @section adaugare
    // @end adaugare

    // ------------------------------------------------ saving (facturaServSalvare*.cpp)
    // @section salvare
    // @end salvare

    // ---------------------------------------------- printing (facturaServTiparire*.cpp)
    void aranjeazaFormatFactura();
    // @section tiparire
    // @end tiparire

protected:
    void FormShow() override;
    void FormActivate() override;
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
    void initAdaugare();
    void initSalvare();
    void initTiparire();
};

TfacturaServFM *facturaServFM();
