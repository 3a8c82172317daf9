#pragma once

#include "platform/ui/form.h"

#include <QString>

#include <functional>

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
    int idDocumentSursa = 0;       // goods-received note the lines came from (docimport)
    bool adaugareLinieTaxa = false;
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
    QMenu *listaPM;
    QAction *Stergeprodusulselectat1 = nullptr;
    QAction *N1 = nullptr; // " Sterge toate produsele incarcate"
    QLabel *totvalftvaLL;
    QLabel *totvalcutvaLL;
    // discount panel (the coefficient commands fill it)
    QWidget *panelSelectieDiscount;
    QListWidget *pozitiiLB;
    platform::ui::LookupCombo *coefLCB;
    QLabel *coefLL;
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
    void reumplePozitiiDiscount();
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

    // -------------------------------------- checks (avizExp2Verificari.cpp)
    bool verificaAvizInainteDeSalvare();

    // ------------------------------------------ save (avizExp2Salvare.cpp)
    void salvezBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void creeazaControale();
    void conecteaza();
    void afiseazaCampuriLotSiLivrare();
};

TavizExp2FM *avizExp2FM();
