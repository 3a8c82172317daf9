#pragma once

#include "fiscal/bonFiscal.h"
#include "platform/ui/form.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QAction;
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
class CasaMarcat;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
}

// The till: the operator composes a fiscal receipt line by line (typed,
// scanned or weighed codes), takes up to three payments, and the save prints
// it on this computer's cash register and writes its log, payments, lines and
// stock exits.
class TcmEmiteBonFiscalFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcmEmiteBonFiscalFM(QWidget *parent = nullptr);
    ~TcmEmiteBonFiscalFM() override;

    // --- Receipt lines: column members (the caption is -1) ---
    int colProdus, colCantitate, colUm, colPretNomenclator, colValoare, colPozitie, colCoeficient,
        colDescriereCoeficient, colCotaTva, colIdReper, colCodReper, colIdGestiune, colGestiune, colPretFaraTva,
        colPretCuTva, colFaraTva, colIdAcciza, colAcciza, colCoefInPret, colStocDisponibil, colIdReperNir,
        colFaraValidareStoc, colIdReperAvizStorno, colTaxareInversa, colDepartament, colNrDepartament, colGrupa,
        colNrGrupa, colIdDepartament, colIdGrupa, colLot, colDataExpirare, colIdReperNirLot, colBonus, colFractie,
        colIdNomenclatorLucrariService, colCodAlternativ;

    // --- Members set by callers before showing ---
    bool bonPentruAviz = false;
    bool bonPentruComandaService = false;
    int idComandaService = 0;
    bool pastreazaPozitiile = false;

    // --- Window state ---
    QWidget *campEvidentiat = nullptr;
    QWidget *campCurent = nullptr;
    QString denumireProdusAles;
    bool produsCantaribil = false;
    int ultimaTastaApasata = 0;
    bool adaugareTaxaInCurs = false;
    QString totalUltimulBon;
    QString codFiscalClientBon;
    QString dateClientBon;

    // Customer display of this computer (cmEmiteBonFiscalAfisaj.cpp).
    bool afisajClientActiv = false; // a display row and option 140
    QString portAfisajClient;
    int numarLiniiAfisaj = 0;
    int numarCaracterePeLinieAfisaj = 0;
    int intervalInchidereAfisaj = 0; // stand-by after this many ms; 0 never
    QString mesajAfisajClient;
    bool afisajClientConectat = true; // the state the last write returned
    bool afisajClientInStandBy = false;
    QTimer *TimerStandBy = nullptr;
    QCheckBox *dezactiveazaTimerCB = nullptr;
    void construiesteAfisaj();
    void incarcaSetariAfisaj();
    void scrieAfisaj(const QString &linia1, const QString &linia2);
    void afiseazaBonPeAfisaj();
    void afiseazaLinieSelectataPeAfisaj();
    void afiseazaUltimaLiniePeAfisaj();
    void Timer1Timer();
    void TimerStandByTimer();
    void Inchideafisajulclient1Click();
    void inchideAfisaj();
    // Runs `f` each time `w` receives the focus.
    void laIntrare(QWidget *w, std::function<void()> f);
    // Runs `f` each time `w` changes size.
    void laRedimensionare(QWidget *w, std::function<void()> f);

    // Weighing scale of this computer, read again at every activation.
    bool cantarConectatDirect = false;
    QString portCantar;
    int linieCantitateCantar = 0;
    int lungimeUmCantar = 0;
    bool citireAutomataCantar = false;
    QString umCantar;
    QString serialCantar;
    QString caleProgramCantar;
    QString caleRaspunsCantar;
    QString caleEroriCantar;
    QString separatorZecimalCantar;
    bool depanareCantar = false;
    QString comandaCantar; // the command line of the last reading through the maker's program

    // --- Queries ---
    platform::Query *setariCasaMarcatQ = nullptr;
    platform::Query *cmModelQ = nullptr;
    platform::Query *monedaQ = nullptr;
    platform::Query *umQ = nullptr;
    platform::Query *coefQ = nullptr;
    platform::Query *modPlataBFQ1 = nullptr;
    platform::Query *modPlataBFQ2 = nullptr;
    platform::Query *modPlataBFQ3 = nullptr;
    platform::Query *departamentQ = nullptr;
    platform::Query *grupaQ = nullptr;
    platform::Query *denGestQ = nullptr;

    // --- Line editor ---
    QLineEdit *descrServEB, *codReperEB, *cantEB, *pretEB, *tvaEB, *stocEB, *lotEB, *dataExpirareEB,
        *codAlternativReperEB;
    QLineEdit *idreperEB, *idGestEB, *idaccizaEB, *valaccizaEB, *idrepernirEB, *idreperavizstornoEB,
        *idrepernirLotEB, *pretReferintaEB, *cursSchimbEB;
    platform::ui::LookupCombo *umLCB, *denGestDBLCB, *departamentDBLCB, *grupaDBLCB;
    QRadioButton *cuTvaRB, *faraTvaRB;
    QCheckBox *faraValidareStocCB, *repereTaxareInversaCB, *afiseazaCodProdusCB, *nuCompletaPretulCB,
        *nuCompletaAutomatCantitateaCB;
    QLabel *departamentLL, *depLL, *grupaLL, *grLL, *fractieLL, *promoLL, *stocLL, *lotLL, *dataExpirareLL;
    QLabel *fractieLLLabel, *adaosLL;
    QCheckBox *afiseazaFractieCB;
    QPushButton *adaugaBB, *cantarBB, *adprodDinNomBB;
    QLabel *cantitateLL;
    QPlainTextEdit *debugCantarMM; // "Status cantar :"
    QMenu *debugCantarPM;
    QAction *activeazaDebugCantarMI, *dezactiveazaDebugCantarMI;
    // Pop-up of the price field: earlier sale prices, prices by quantity.
    QMenu *pretPM;
    QMenu *verificaStocLotPM; // of the lot field

    // --- Receipt lines and positions ---
    platform::ui::ListView *ListView2;
    QListWidget *pozitiiLB;
    QLabel *pozitiiInBonLL, *f12LL;

    // --- Coefficients ---
    QWidget *Panel5;
    platform::ui::LookupCombo *coefLCB;
    QLabel *coefLL;
    QCheckBox *includeInPretCB;
    QPushButton *BitBtn5, *BitBtn4, *okCoefBB, *anulareCoefBB;

    // --- Header, payments, save ---
    QLineEdit *dataEB, *timpRaspunsEB, *totalFactEB, *sumaIncasataEB1, *sumaIncasataEB2, *sumaIncasataEB3,
        *restDePlataEB;
    platform::ui::LookupCombo *monedaDBLCB, *DBLookupComboBox1, *DBLookupComboBox2, *DBLookupComboBox3;
    QLabel *cmModelLL, *restDePlataLL;
    QCheckBox *ok1CB, *salveazaFaraBonFiscalCB, *emiteDoarBonFiscalCB;
    QPushButton *salveazaBB, *iesireBB;
    QPushButton *Image1; // the gear: the program's options

    // --- Brand title: drawn twice, 2 pixels apart, at the bottom of the payments panel ---
    QWidget *Panel4 = nullptr;
    QLabel *labelMerivalto1LL = nullptr, *labelMerivalto2LL = nullptr;
    // Their size by the invoice panel (smaller while it is open) and their
    // place above the panel's bottom.
    void aseazaTitlu();

    // --- Invoice and customer ---
    QCheckBox *bfLaFacturaCB;
    QWidget *facturaPanel;
    QLineEdit *seriaFacturaEB, *numarFacturaEB, *textPeBonEB;
    QLabel *idfacturaLL, *idfirmaLL, *explicatiiFacturaLL, *beneficiarLL;
    QPushButton *selecteazaFirmaBT;

    // --- Loyalty card (cleared with every receipt) and raffle ---
    QWidget *panelCardFidelitate;
    QLineEdit *cardFidelitateEB, *cardFidelitateCotaDiscountEB, *valoareVanzareEB;
    QPushButton *aplicaDiscountCardBB, *tombolaBB;

    QTimer *Timer1;

    // --- Department printer ticket ---
    QPushButton *stergeProduseleBB = nullptr;
    // Folder of the ticket, its daily log ("log/yyyymmdd") and the site's print script.
    static QString dosarImprimantaDepartament;
    void tiparesteBonImprimantaDepartament();
    void stergeProduseleBBClick();

    // --- Opening and closing ---
    void iesireBBClick();
    // The options window, then the F5 and F6 boxes as its options say.
    void Image1Click();
    void initializeazaBonNou();

    // --- Lines ---
    void adaugaBBClick();
    bool verificaLinie();
    QString calculeazaValoareLinie(const QString &cantitate, const QString &pret);
    void initializeazaCampuriLinie();
    void codReperEBExit();
    bool cautaProdusDupaCod();
    void completeazaProdusInLinie(const QString &idReper, const QString &cod, const QString &denumire,
                                  const QString &um, double pret, const QString &codValuta, const QString &faraTva,
                                  int idCotaTva, const QString &idGestiune);
    void asociazaDepartamentGrupa();
    void adaugaTaxeProdus();
    void stergeLinieSelectata();

    // --- Line editor fields ---
    void alegeProdusDinNomenclator();
    // Presets the catalogue picker (by name or by code, with a search text) and opens it.
    void deschideAlegereProdus(bool dupaDenumire, const QString &text);
    void afiseazaCampStoc();
    void completeazaPretDupaCantitate();
    // Enter in the quantity: the price by quantity, then the price or the adding of the line.
    void confirmaCantitatea();
    // The price and stock of the line editor by whole units or by fractions (F9).
    void comutaAfisareFractie();
    // The price typed: "PROMO" goes, the markup over the last supplier price shows (option 177).
    void pretEBChange();
    void descrServEBDblClick();
    void descrServEBExit();
    void codReperEBDblClick();
    void cantEBExit();
    void pretEBExit();
    void tvaEBExit();
    void Selecteazapretdinlivrarileanterioare1Click();
    void AfiseazaPreturiDiscount2Click();
    void Stergepozitiacurenta1Click();
    // The lot picker for the line's product and warehouse; the lot stock check.
    void selecteazaLot();
    void VerificaSTOCLOT1Click();

    // --- Weighing scale ---
    void citesteSetariCantar();
    void cantarBBClick();
    void activeazaDebugCantarMIClick();
    void dezactiveazaDebugCantarMIClick();
    // The two commands of the lines list's pop-up menu (key "bf").
    void SalveazaTEMPORARpozitiiledinFACTURApentruacontinuapreluareamaitarziu1Click();
    void Refaprelaureadinsalvareatemporara1Click();

    // Lines a delivery note sends, each a name and its cells by the list's
    // fixed positions: after the lines already here or in their place; the
    // window shows (not modally) with its totals recomputed.
    void preiaLiniiAviz(const QList<QPair<QString, QStringList>> &linii, bool pastreazaLiniile);

    // --- Totals ---
    void recalculeazaTotalBon();
    void completeazaListaPozitii();
    void renumeroteazaPozitii();
    void calculeazaTotaluriBon(QString &totalFaraTva, QString &totalTva, QString &total);
    void calculeazaTotaluriBonModel3(QString &totalFaraTva, QString &totalTva, QString &total);
    void ok1CBClick();

    // --- Coefficients ---
    void okCoefBBClick();
    // A new coefficient defined in the coefficients window, then chosen here.
    void BitBtn4Click();
    void anulareCoefBBClick();
    void includeCoeficientInPret();
    void anuleazaCoeficienti();
    void calculeazaValoareCoeficienti(QString &valoare, QString &tva);
    void calculeazaValoareCoeficientiModel3(QString &valoareFaraTva, QString &valoare);

    // --- Payments ---
    void calculeazaRestDePlata();
    void sumaIncasataChange(int n);
    void sumaIncasataExit(int n);
    void sumaIncasataEB1Enter();
    void totalFactEBChange();

    // --- Loyalty card and raffle ---
    void cautaCardFidelitate(); // Enter in the card number: the card's holder, purchases and discount
    void aplicaDiscountCardBBClick();
    void adaugaProdusTombola();

    // --- Invoice and customer ---
    void bfLaFacturaCBClick();
    void cautaFacturaDupaSerieNumar();
    void selecteazaFirmaBTClick();

    // --- Keys and save ---
    void emiteBonDinTastatura();
    bool verificaInainteDeSalvare();
    void salveazaBBClick();
    void salveazaPlatiBon(int idLog);
    void salveazaPozitiiBon(int idLog);
    void salveazaPozitiiDoarBon(int idLog);
    void salveazaIesireStoc(int rand, int idReperBonFiscal);

    // The model id of this computer's register (0 when none is set up).
    int idModelCasa() const;
    // True while a receipt that the register printed is not yet saved: the
    // next save writes it without printing it again.
    bool areBonTiparitNesalvat() const { return m_bonTiparit != nullptr; }

    // --- Register operations (cmEmiteBonFiscalCasa.cpp) ---
    // One top-level menu per register model; only that of this computer's model is shown.
    QMenuBar *MainMenu1 = nullptr;
    QMenu *DatecsMI = nullptr, *ActivaMI = nullptr, *EltradeMI = nullptr, *PartnerMI = nullptr,
          *SamsungMI = nullptr, *ACLASMI = nullptr, *DAISYMI = nullptr, *DatecsMIModelNou = nullptr,
          *FiscalnetMI = nullptr;
    QLabel *timpRaspunsLL = nullptr;
    QPushButton *conecteazaCMSamsungOCXBB = nullptr;
    void construiesteMeniuCasa();
    // Shows the menu of the register model and the response-time pair of the register row.
    void aplicaCasaMarcat(int idModel);
    // A report of the file-driven models: "X"/"Z" (Datecs, Aclas, Fiscalnet, Partner), "I"
    // (Aclas forced close), "2"/"0" (Daisy); `intreabaZ` asks before a Z report.
    void emiteRaportCasa(const QString &tipRaport, bool intreabaZ);
    void deschideSertarCasa();
    void conecteazaCMSamsungOCXBBClick();
    void afiseazaTimpRaspuns();
    void timpRaspunsEBChange();

    // --- Product search, stock warnings and the lines list (cmEmiteBonFiscalCautare.cpp) ---
    QLabel *stocMinimLL = nullptr;
    QPushButton *stergePozitieDinBonBB = nullptr, *BitBtn7 = nullptr, *BitBtn12 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    void construiesteCautare();
    void cautaProdusDupaDenumire();
    // Several hits: the product picker preset on the typed name.
    void alegeProdusDupaDenumire(const QString &nume);
    void continuaDupaCantitate();
    // The quantity price break of the product in the warehouse, with the "PROMO" label.
    void aplicaPretCantitate();
    void idreperEBChange();
    void stocEBChange();
    void ListView2Click();
    void stergePozitieDinBonBBClick();
    void BitBtn7Click();
    void seteazaColoaneLista();
    void aplicaMarimeFontLista();

    // --- On-screen keypad (cmEmiteBonFiscalTastatura.cpp) ---
    QCheckBox *touchscreenCB = nullptr;
    QWidget *panelTastatura = nullptr;
    QWidget *Panel2 = nullptr, *Panel9 = nullptr, *Panel10 = nullptr, *Panel11 = nullptr, *Panel12 = nullptr,
            *Panel13 = nullptr, *Panel14 = nullptr;
    void construiesteTastatura();
    // A character key: its character into the keypad's field.
    void unuBBClick(const QString &caracter);
    void afiseazaTastaturaTouchscreen();
    void aplicaOptiuniF5F6();
    QPushButton *f5BB = nullptr;
    QPushButton *f6BB = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;
    void FormCloseQuery(bool &canClose) override;
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers) override;

private:
    struct BonTiparit;

    void construiesteFereastra();
    QWidget *construiesteEditorLinie();
    QWidget *construiestePlati();
    QWidget *construiestePanelCard(QWidget *parinte);
    void conecteazaTaste();
    void conecteazaCampuriLinie();
    void conecteazaCantar();
    void citesteCantarDirect();
    void citesteCantarPrinProgram();
    // Moves the highlight to the field entered.
    void evidentiazaCamp(QWidget *camp, bool devineEvidentiat);
    // F9 in the quantity, the price or the fraction box: the fraction display.
    bool tastaFractie(int tasta);
    void construiesteImprimantaDepartament();
    bool tastaCamp(QWidget *camp, int tasta);
    void urmatorulModPlata(int k);
    void incarcaGestiuni(const QString &idReper);
    void incarcaDepartamenteGrupe();
    void coloreazaLinii();
    QString citesteSetareText(const QString &camp) const;
    // A positive coefficient on a register driver that can only lower prices
    // (model 7, driver 2013) is set only when the operator confirms it.
    bool confirmaCoeficientul(const QString &procent);
    bool estePozitieSelectata(int rand) const;
    bool esteLinieBlocata(int rand);
    BonFiscal bonPentruCasa(const QString &textPeBon) const;
    QString textPeBon(int idModel) const;
    void salveazaBonTiparit();
    QLineEdit *sumaIncasata(int n) const;
    platform::ui::LookupCombo *comboModPlata(int n) const;
    platform::Query *modPlataQ(int n) const;

    // A receipt already printed (or recorded) whose rows are not all saved.
    std::unique_ptr<BonTiparit> m_bonTiparit;
    bool m_inSalvare = false;
    bool m_inCautareCod = false;
};

TcmEmiteBonFiscalFM *cmEmiteBonFiscalFM();
