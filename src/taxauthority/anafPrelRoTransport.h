#pragma once

#include "platform/ui/form.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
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
namespace conector {
class Cerere;
class PanouStatus;
}

// "RO E-Transport - generare declaratie ANAF": one road transport of goods
// declared to the tax authority (operation, partner, carrier, vehicle, route,
// accompanying documents and goods), checked, saved, written as its XML file
// and, when asked, handed to the local connector while its UIT is awaited.
class TanafPrelRoTransportFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TanafPrelRoTransportFM(QWidget *parent = nullptr);
    ~TanafPrelRoTransportFM() override;

    // --- header ---
    QLineEdit *tipOperatiuneEB = nullptr;
    platform::Query *tipOperatiuneQ = nullptr;
    platform::ui::DbGrid *tipOperatiuneDBG = nullptr;
    QLineEdit *cautaPartenerComercialEB = nullptr;
    platform::Query *partenerComercialQ = nullptr;
    platform::ui::DbGrid *partenerComercialDBG = nullptr;
    QLineEdit *cautaTransportatorEB = nullptr;
    platform::Query *transportatorQ = nullptr;
    platform::ui::DbGrid *transportatorDBG = nullptr;
    QLineEdit *nrAutoEB = nullptr;
    QLineEdit *remorca1EB = nullptr;
    QLineEdit *remorca2EB = nullptr;
    QLineEdit *dataTransportEB = nullptr;
    QWidget *panelBirouVamal = nullptr;
    QLineEdit *birouVamalEB = nullptr;
    platform::Query *birouVamalQ = nullptr;
    platform::ui::DbGrid *birouVamalDBG = nullptr;
    QWidget *panelPTF = nullptr;
    QLineEdit *ptfEB = nullptr;
    platform::Query *ptfQ = nullptr;
    platform::ui::DbGrid *ptfDBG = nullptr;

    // A loading or unloading place: county lookup and the nine boxes.
    struct Loc
    {
        QWidget *panel = nullptr;
        platform::Query *judetQ = nullptr;
        platform::ui::LookupCombo *judetDBLCB = nullptr;
        QLineEdit *localitateEB = nullptr;
        QLineEdit *stradaEB = nullptr;
        QLineEdit *codPostalEB = nullptr;
        QLineEdit *nrEB = nullptr;
        QLineEdit *blocEB = nullptr;
        QLineEdit *scaraEB = nullptr;
        QLineEdit *etajEB = nullptr;
        QLineEdit *apartamentEB = nullptr;
        QLineEdit *alteInfoEB = nullptr;
    };
    Loc incarcare;
    Loc descarcare;
    QWidget *&panelIncarcare = incarcare.panel;
    QWidget *&panelDescarcare = descarcare.panel;
    platform::ui::LookupCombo *&judetIncarcareDBLCB = incarcare.judetDBLCB;
    platform::ui::LookupCombo *&judetDescarcareDBLCB = descarcare.judetDBLCB;

    QLineEdit *notificareAnterioaraEB = nullptr;
    QLineEdit *observatiiNotificareAnterioaraEB = nullptr;
    QLineEdit *referintaInternaEB = nullptr;
    QWidget *panelUITCorectie = nullptr;
    QLineEdit *uitCorectieEB = nullptr;

    QCheckBox *trimiteCB = nullptr;
    QCheckBox *preluareCorectaCB = nullptr;
    QCheckBox *corectieCB = nullptr;
    QCheckBox *pastreazaLocIncarcareCB = nullptr;
    QCheckBox *transportatorPartenerComercialCB = nullptr;

    // --- documents ---
    platform::ui::ListView *listaDocumenteLV = nullptr;
    platform::Query *tipDocumentQ = nullptr;
    platform::ui::LookupCombo *tipDocumentDBLCB = nullptr;
    QLineEdit *serieNrDocumentEB = nullptr;
    QLineEdit *dataDocumentEB = nullptr;
    QLineEdit *observatiiDocumentEB = nullptr;
    QLineEdit *iddocEB = nullptr;
    QLineEdit *idfacturaEB = nullptr;
    QCheckBox *identificaDocumentCB = nullptr;
    QPushButton *adaugaDocumentBB = nullptr;

    // --- goods ---
    platform::ui::ListView *listaProduseLV = nullptr;
    QLineEdit *descrServEB = nullptr;
    QLineEdit *codReperEB = nullptr;
    QLineEdit *idreperEB = nullptr;
    QLineEdit *cantEB = nullptr;
    QComboBox *umLCB = nullptr;
    QLineEdit *pretEB = nullptr;
    QLineEdit *totalEB = nullptr;
    QLineEdit *greutateNetaEB = nullptr;
    QLineEdit *greutateBrutaEB = nullptr;
    QLineEdit *totalGreutateNetaEB = nullptr;
    QLineEdit *totalGreutateBrutaEB = nullptr;
    QLineEdit *codTarifarEB = nullptr;
    QLineEdit *denumireCodTarifarEB = nullptr;
    platform::Query *codTaricQ = nullptr;
    platform::ui::DbGrid *codTaricDBG = nullptr;
    QLineEdit *scopOperatiuneEB = nullptr;
    QLineEdit *denumireScopOperatiuneEB = nullptr;
    platform::Query *scopOperatiuneQ = nullptr;
    platform::ui::DbGrid *scopOperatiuneDBG = nullptr;
    QCheckBox *greutateEgalaCB = nullptr;
    QCheckBox *pastreazaCodTarifarCB = nullptr;
    QCheckBox *pastreazaScopOperatiuneCB = nullptr;
    QPushButton *adaugaProdusBB = nullptr;
    QLineEdit *totalNetEB = nullptr;
    QLineEdit *totalBrutEB = nullptr;
    QLabel *pozTotalLL = nullptr;

    // --- generation and sending ---
    QPushButton *salveazaSiGenereazaFisierBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QPlainTextEdit *rezultatGenerareMM = nullptr;
    conector::PanouStatus *panelStatusServer = nullptr;
    conector::Cerere *CppWebBrowser1 = nullptr;
    QTimer *Timer1 = nullptr;

    int idDeclaratieTrimisa = 0;
    int incercariUIT = 0;
    bool conectorPornit = false;
    bool inlocuiestePozitieExistenta = false;
    QWidget *controlAnterior = nullptr;

    // Goods list columns (the item caption is column 0).
    static constexpr int colIdReper = 0, colDenumire = 1, colCod = 2, colCant = 3, colUm = 4, colPret = 5,
                         colTotal = 6, colGrNeta = 7, colGrBruta = 8, colTotGrNeta = 9, colTotGrBruta = 10,
                         colCodTarifar = 11, colDenCodTarifar = 12, colCodScop = 13, colDenScop = 14;
    // Document list columns.
    static constexpr int colDocCod = 0, colDocTip = 1, colDocSerieNr = 2, colDocData = 3, colDocObs = 4,
                         colDocIdDoc = 5, colDocIdFactura = 6;

    // Window preparation (laAfisare: from the show event).
    void initializeazaListe(bool laAfisare);
    void afiseazaPanouriOperatiune();
    void cautaTipOperatiune();
    void cautaBirouVamal();
    void cautaPtf();
    void cautaPartenerComercial();
    void cautaTransportator();
    void cautaScopOperatiune();
    void cautaCodTaric();
    // The chosen row written into its box (description, one space, code).
    void preiaTipOperatiune();
    void preiaBirouVamal();
    void preiaPtf();
    void preiaPartenerComercial();
    void preiaTransportator();
    void preiaScopOperatiune();
    void preiaCodTaric();

    // Documents and goods.
    QString verificaDocument();
    void scrieDocumentInLista();
    void adaugaDocumentBBClick() { scrieDocumentInLista(); }
    QString identificaDocument();
    void incarcaDocumentSelectat();
    QString verificaProdus();
    void scrieProdusInLista(bool cuVerificari);
    void incarcaProdusSelectat();
    void recalculeazaValoriSiGreutati(QWidget *focus);
    void incarcaProduseDocument(int idDoc);
    void golesteCampuriProdus();
    void golesteFereastra();
    void golesteLocIncarcare();
    void golesteLocDescarcare();
    void calculeazaTotalGreutati();
    QString sumaColoanaProduse(int coloana);

    // Check, save, file, sending and follow-up.
    QString valideazaDeclaratie();
    int salveazaDeclaratie();
    void genereazaXMLDeclaratie(int id);
    int creeazaFisierDeclaratie(const QString &cale);
    void salveazaSiGenereazaFisierBBClick();
    void verificaUIT();
    void Timer1Timer();
    void trimiteCBClick();
    void verificaStatusConector(bool cuMesaje);

    // A register presets the window from one of its documents (delivery note:
    // type 30 and "Avizul "; invoice: type 20 and "Factura ") and shows it;
    // false when the operator declined because the document has a UIT.
    // `numar` names the document in the question, `nrDoc` is its series and number.
    bool preseteazaDinDocument(int tipDocument, const QString &prefix, const QString &numar, const QString &nrDoc,
                               const QString &dataDoc, int idDoc, const QString &denFirma, const QString &uit,
                               int idFactura = 0);

    // Numbers and unloading places used before, the window's menu
    // (anafPrelRoTransportListe.cpp).
    platform::Query *autoQ = nullptr;
    platform::ui::DbGrid *autoDBG = nullptr;
    bool tintaNrAuto = false;
    bool tintaRemorca1 = false;
    bool tintaRemorca2 = false;
    platform::Query *locDescarcareQ = nullptr;
    platform::ui::DbGrid *locDescarcareDBG = nullptr;
    QPushButton *BitBtn2 = nullptr;
    void afiseazaListaAuto(QLineEdit *tinta, bool focus);
    // The catalogue picker; its product fills the goods row.
    void alegeProdusDinNomenclator();
    void reincarcaUnitati();
    void preiaNumarAuto();
    void afiseazaLocuriDescarcare();
    void preiaLocDescarcare();

    // Path of the last XML file written.
    QString ultimulFisier;

protected:
    void FormShow() override;

private:
    void construiesteAntet(QWidget *parinte);
    void construiesteDocumente(QWidget *parinte);
    void construiesteProduse(QWidget *parinte);
    void construiesteListeAnterioare();
    void construiesteMeniu();
    void leagaCautare(QLineEdit *caseta, platform::ui::DbGrid *grila, std::function<void()> cauta,
                      std::function<void()> preia);
    void adaugaMemo(const QString &linie);
    QString numar(double valoare) const;
    double citesteNumarLista(const QString &text) const;
    QString sqlTipOperatiune;
};

TanafPrelRoTransportFM *anafPrelRoTransportFM();
