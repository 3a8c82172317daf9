#pragma once

#include "platform/ui/form.h"

#include <QString>

#include <functional>

class TraportFact2007FM;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;
class QWidget;
struct DateFacturaServ;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
}
namespace platform::report {
class Label;
class Memo;
}

// The window that invoices delivery notes: the operator ticks not yet
// invoiced notes of one buyer and one currency, edits the lines they loaded
// (quantity, price, VAT, coefficients, other taxes), sets payment, receipt,
// delegate and accounts, and saves one invoice ("FM") that lowers the
// quantity left to invoice on every note line it takes. It lives for the
// whole run and is shown modally from the main menu.
//
// The code is split by concern: facturaFM.cpp builds the controls and holds
// the lifecycle, the series and the notes list; facturaFMLinii.cpp the lines
// of the ticked notes, their edits, the totals, the other taxes and the
// coefficients; facturaFMPlata.cpp payment, receipt, due date, delegate and
// bank accounts; facturaFMSalvare.cpp the checks and the save;
// facturaFMTiparire.cpp the texts and the print of the invoice.
class TfacturaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TfacturaFM(QWidget *parent = nullptr);
    ~TfacturaFM() override;

    // ---------------------------------------------------------------- state
    bool emisaPeTeren = false;          // number typed from the paper invoice
    bool afiseazaDataLivrare = false;   // option 38
    QString sqlSerii;
    bool incarcaAutomatAvize = true;
    bool previzualizareDeschisa = false;
    QWidget *controlEvidentiat = nullptr;
    int numarFactura = 0;
    QString nrFactura;
    QString textSerieNumar;
    QString numereAvize;
    int idFacturaSalvata = 0;
    int idDocFacturaSalvata = 0;
    int idDocChitantaSalvata = 0;
    // The print after a committed save; tests put their own in its place.
    std::function<void(int idFactura, int idDocChitanta)> tiparesteFacturaSalvata;

    // Sub-item indexes of the notes list (-1 is the caption "Nr. aviz").
    int colAvizData = 0, colAvizValoare = 1, colAvizMoneda = 2, colAvizDenFirma = 3, colAvizCodFiscal = 4,
        colAvizIdFirma = 5, colAvizAdresa = 6, colAvizIdDoc = 7, colAvizDenJudet = 8, colAvizInchis = 9,
        colAvizDenPunctLucru = 10, colAvizCodFiscalPunctLucru = 11, colAvizJudetPunctLucru = 12,
        colAvizAdresaPunctLucru = 13, colAvizIdPunctLucru = 14, colAvizTaraPunctLucru = 15;
    // Sub-item indexes of the lines list (-1 is the caption "Nr.crt.").
    int colPozDenProdus = 0, colPozUm = 1, colPozCantitate = 2, colPozPretFaraTva = 3, colPozValFaraTva = 4,
        colPozCotaTva = 5, colPozValTva = 6, colPozNrAviz = 7, colPozCoef = 8, colPozDescrCoef = 9,
        colPozIdReperAviz = 10, colPozIdReper = 11, colPozPret = 12, colPozFaraTva = 13, colPozCantitateRamasa = 14,
        colPozIdDoc = 15, colPozPozAviz = 16, colPozIdGestiune = 17, colPozIdAcciza = 18, colPozAcciza = 19,
        colPozCoefInPret = 20, colPozCursSchimb = 21, colPozValCuTva = 22, colPozCotaTvaCoef = 23, colPozCod = 24,
        colPozIdPunctLucru = 25, colPozDenPunctLucru = 26, colPozAdresaPunctLucru = 27, colPozNrComandaClient = 28,
        colPozDataComandaClient = 29;

    // ------------------------------------------------------------- queries
    platform::Query *serieQ = nullptr;
    platform::Query *monedaQ = nullptr;
    platform::Query *avizeFaraFacturiQ = nullptr;
    platform::Query *mijlTranspQ = nullptr;
    platform::Query *modplataQ = nullptr;
    platform::Query *emiContBancaQ = nullptr;
    platform::Query *tvaQ = nullptr;
    platform::Query *coefQ = nullptr;
    platform::Query *serieChiQ = nullptr;

    // ------------------------------------------------------------ controls
    // header
    QLineEdit *dataEB = nullptr;
    QLineEdit *descrEB = nullptr;
    QLineEdit *dataLivEB = nullptr;
    platform::ui::LookupCombo *emiContBancaDBLCB = nullptr;
    QLabel *emiBancaLL = nullptr;
    platform::ui::LookupCombo *serieDBLCB = nullptr;
    QLabel *numarLL = nullptr;
    QLineEdit *nrFactEB = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QLineEdit *cursSchimbEB = nullptr;
    QCheckBox *a5CB = nullptr;
    QCheckBox *faraStampilaCB = nullptr;
    QPushButton *Image1 = nullptr;
    // notes
    platform::ui::ListView *ListView3 = nullptr;
    QLineEdit *firmaEB = nullptr;
    QLineEdit *nrdocEB = nullptr;
    QLineEdit *denprodusEB = nullptr;
    QCheckBox *punctLucruCB = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *nuSeFactureazaCB = nullptr;
    QCheckBox *afiseazaExcluseCB = nullptr;
    QCheckBox *stornoDistinctCB = nullptr;
    QCheckBox *pastreazaProduseleCB = nullptr;
    QCheckBox *incarcaIarAvizulCB = nullptr;
    QPushButton *incarcaListaAvizeBB = nullptr;
    QLineEdit *idfirmaxEB = nullptr;
    QLineEdit *codvalutaxEB = nullptr;
    QLineEdit *codfiscalfirmaxEB = nullptr;
    QWidget *Panel1 = nullptr;
    QCheckBox *avizLaClientCB = nullptr;
    QCheckBox *avizInternCB = nullptr;
    QWidget *Panel19 = nullptr;
    QLabel *bancaLL = nullptr;
    QLabel *contbancarLL = nullptr;
    QLabel *idbancaLL = nullptr;
    QLabel *idcontbancaLL = nullptr;
    QPushButton *altCodibanBB = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *excludeMI = nullptr;
    QAction *nuexcludeMI = nullptr;
    // lines
    QGroupBox *GroupBox1 = nullptr;
    platform::ui::ListView *ListView1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *importCantitatiMI = nullptr;
    QLineEdit *cantitateEB = nullptr;
    QLineEdit *pretEB = nullptr;
    QRadioButton *cuTvaRB = nullptr;
    QRadioButton *faraTvaRB = nullptr;
    QLineEdit *tvaEB = nullptr;
    QPushButton *modificaCantitateBB = nullptr;
    QLabel *pozTotalLL = nullptr;
    QLabel *bifateLL = nullptr;
    QLabel *faratvaLL = nullptr;
    QLabel *tvaLL = nullptr;
    QLabel *totalFactLL = nullptr;
    QPushButton *exportExcelBB = nullptr;
    // coefficients
    QPushButton *coefSuplimBB = nullptr;
    QWidget *Panel10 = nullptr;
    platform::ui::LookupCombo *coefLCB = nullptr;
    QLabel *coefLL = nullptr;
    QListWidget *pozitiiLB = nullptr;
    QCheckBox *includeInPretCB = nullptr;
    QPushButton *atasezCoefBB = nullptr;
    QPushButton *anulezCoefBB = nullptr;
    // other taxes
    QLineEdit *taxaEB = nullptr;
    QLineEdit *valTaxaEB = nullptr;
    platform::ui::LookupCombo *tvaDBLCB = nullptr;
    platform::ui::ListView *ListView2 = nullptr;
    QPushButton *okTaxeBB = nullptr;
    // loyalty card
    QWidget *panelCardFidelitate = nullptr;
    QLineEdit *cardFidelitateEB = nullptr;
    QLineEdit *cardFidelitateCotaDiscountEB = nullptr;
    QLineEdit *valoareVanzareEB = nullptr;
    QLabel *beneficiarLL = nullptr;
    QPushButton *aplicaDiscountCardBB = nullptr;
    QPushButton *Image2 = nullptr;
    // remarks
    QPlainTextEdit *explicMM = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QPlainTextEdit *alteDateMM = nullptr;
    QWidget *panelTiparesteSold = nullptr;
    QCheckBox *tiparesteSoldCB = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    // payment
    platform::ui::LookupCombo *DBLookupComboBox1 = nullptr;
    QPushButton *modPlBB = nullptr;
    QCheckBox *preiaDocIncasareCB = nullptr;
    QRadioButton *autoRB = nullptr;
    QRadioButton *tastezRB = nullptr;
    platform::ui::LookupCombo *serieChiDBLCB = nullptr;
    QLabel *Label15 = nullptr;
    QLineEdit *zileEB = nullptr;
    QLabel *dataScadentaLL = nullptr;
    QLineEdit *dataScadentaEB = nullptr;
    QLabel *valChiLL = nullptr;
    QLabel *valChi2LL = nullptr;
    QLineEdit *valChiEB = nullptr;
    QWidget *panelPlata = nullptr;
    QLineEdit *seriaDocPlataEB = nullptr;
    QLineEdit *dataDocPlataEB = nullptr;
    QLineEdit *valoarePlataEB = nullptr;
    QCheckBox *tvaLaIncasareCB = nullptr;
    // delegate and delivery
    QLineEdit *numeDelegEB = nullptr;
    QLineEdit *prenDelegEB = nullptr;
    QLineEdit *serieBuletinEB = nullptr;
    QLineEdit *nrBuletinEB = nullptr;
    platform::ui::LookupCombo *transportLCB = nullptr;
    QPushButton *delegBB = nullptr;
    QMenu *PopupMenuEmiBanca = nullptr;
    QLineEdit *nrTranspEB = nullptr;
    QLineEdit *dataLivrareEB = nullptr;
    QLineEdit *oraLivrareME = nullptr;
    QCheckBox *nuModificaOraCB = nullptr;
    QCheckBox *maiMulteCB = nullptr;
    QRadioButton *niv1RB = nullptr;
    QRadioButton *niv2RB = nullptr;
    QCheckBox *ok2CB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;

    // ------------------------------------------------ opening, notes list
    void selecteazaSerieFactura();
    void incarcaListaAvize();
    // A note's tick changed by the operator (the tick holds its new state).
    void bifeazaAviz(int rand);
    void nuSeFactureazaCBClick();
    void excludeAviz(bool exclude);
    void reinitializeazaFereastra();
    int citesteIdFirma() const;
    QString citesteCodValuta() const;
    QString citesteValutaAvizBifat() const;

    // -------------------------------------------------------------- lines
    void incarcaPozitiiAviz(const QString &nrAviz, const QString &idDoc);
    void stergePozitiiAviz(const QString &nrAviz, const QString &idDoc);
    void renumeroteazaPozitii();
    bool pozitieNeincarcata(const QString &idReperAviz) const;
    bool avizNeincarcat(const QString &nrAviz, const QString &idDoc) const;
    bool avizAreLiniiIncarcate(const QString &nrAviz, const QString &idDoc) const;
    void adaugaObservatiiAviz(QPlainTextEdit *memo, const QString &observatii);
    void numaraPozitiiBifate();
    void stergePozitiiDupaBifa(bool bifate);
    void afiseazaPozitieSelectata();
    void modificaCantitateBBClick();
    void aplicaCotaTva(bool toateLiniile, double cota);
    // The VAT-rate picker, its rate applied to the selected line or to all.
    void alegeCotaTva(bool toateLiniile);
    // Ticks or unticks every line of the selected line's note.
    void bifeazaPozitiiAviz(bool bifa);
    void seteazaColoaneLinii();
    // "Import lista de facturat - Facturi la avize": the client's list of
    // quantities spread over the listed notes of one client.
    void importCantitatiMIClick();
    bool verificaTvaPozitii();
    void okTaxeBBClick();
    void stergeTaxaSelectata();
    void stergePozitiaCurenta();
    void calculeazaTotaluriFactura(double &baza, QString &tva, QString &total);
    void afiseazaTotaluri();
    void adaugaCursSchimbInExplicatii();
    void monedaSchimbata();
    // coefficients
    void coefSuplimBBClick();
    void atasezCoefBBClick();
    void anulezCoefBBClick();
    void calculeazaTotaluriCoeficienti(double &baza, double &tva);
    void aplicaDiscountCardBBClick();
    void completeazaListaPozitii();
    QString textLinie(int rand, int coloana) const;
    void seteazaTextLinie(int rand, int coloana, const QString &text);
    int numarLinii() const;

    // ------------------------------------------------------------ payment
    void schimbaModPlata();
    void afiseazaCampuriPlata(bool arataPanou);
    void ascundeControaleChitanta();
    void tastezRBClick();
    void autoRBClick();
    void zileEBKeyUp();
    void aplicaTermenPlataFirma(int idFirma);
    void incarcaContBancarClient();
    void afiseazaSoldNeincasat();
    void ok2CBClick();
    void modPlBBClick();
    void delegBBClick();
    void altCodibanBBClick();
    void AdaugaunnoucontbancarpentrufirmaemitentaFClick();
    // A date box that opens the calendar on a click or any key.
    void leagaCalendar(QLineEdit *camp, std::function<void()> dupaAlegere);
    void dataLivEBChange();
    void maiMulteCBClick();

    // --------------------------------------------------------- checks, save
    bool valideazaFactura();
    void salveazaBBClick();
    DateFacturaServ colecteazaDate();

    // ------------------------------------------------------ texts and print
    void citesteDateCumparator(QString &adresa, QString &judet, QString &cont, QString &banca, QString &nume,
                               QString &codFiscal, QString &nrRegCom);
    QString compuneTextModPlata();
    QString compuneTextCotaTva();
    QString calculeazaTotalAcciza();
    QString compuneTextPuncteLucru();
    void colecteazaNumereAvize();
    bool verificaLiniiFaraTva() const;
    void completeazaDateDelegat(platform::report::Label *nume, platform::report::Label *buletin,
                                platform::report::Label *transport, platform::report::Label *nrTransport);
    void tiparesteFactura(int idFactura, bool douaCoduri);
    // The page of the form being printed (the one of option 99 when none is)
    // for A4 or A5: margins, header positions, column lines.
    void aranjeazaFormatFactura(bool a5);
    TraportFact2007FM *formularInCompletare = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    // The issuer's bank accounts window (its exit button only); the accounts
    // are read again when it closes.
    void deschideConturiEmitent();
    // The first of the issuer's accounts chosen and its bank shown.
    void alegePrimulContEmitent();
    void creeazaControale();
    void initAvize();
    void initLinii();
    void initPlata();
    void initSalvare();
    void golesteCumparator();
    bool verificaPuncteLucruDiferite();
    QTreeWidgetItem *itemAviz(int rand) const;
    int kColoaneLiniiNumar() const;
    bool m_bifareInCurs = false;
};

TfacturaFM *facturaFM();
