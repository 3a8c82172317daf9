#pragma once

#include "platform/ui/form.h"

#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
} // namespace platform::ui

// "Intocmeste NIR": the window in which a goods-received note is drawn up: the
// goods that enter one warehouse from one supplier document, with supplier
// quantities and prices, received quantities and reception prices. It lives
// for the whole run and is shown modally.
//
// The code is split by concern: prelNirForm.cpp builds the controls,
// prelNir.cpp holds the lifecycle, the header (date, series, warehouse), the
// supplier document and the currency, prelNirLinii.cpp the line list and the
// product look-up, prelNirVerificari.cpp the checks of a line and of the
// note, prelNirSalvareDate.cpp reads the window for the save
// (prelNirSalvare.cpp writes it).
class TprelNirFM : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TprelNirFM(QWidget *parent = nullptr);
    ~TprelNirFM() override;

    // ---------------------------------------------------------------- state
    QString sqlSerii = QStringLiteral("SELECT * FROM seriedoc ");
    QString monedaAnterioara;
    QString gestiuneAnterioara;
    bool pastreazaPozitiile = false;
    bool firmaNeplatitoareTva = false;
    bool optiune36 = false;
    bool optiune37 = false;
    bool optiune42 = false;
    int optiune28 = 0;
    bool validareStoc = false;
    int nrZecimalePret = 2; // option 1
    QString denumireNomenclator;
    bool alegereDinDenumire = false;
    bool previzualizareDeschisa = false;
    int numarNir = 0;
    QString serieNumarNir;
    QString nrDocNir;
    int idDocSalvat = 0;
    // Prints a saved note (the print form is a window of its own); a failure
    // is reported as such, the note stays saved.
    std::function<void(int idDoc)> tiparesteNir;

    // Sub-item index of each column of the line list (the code is the item
    // caption, -1). Every reader and writer goes through them.
    int colDenumire = 0;
    int colUm = 1;
    int colCantFurniz = 2;
    int colCantRecep = 3;
    int colPretFurniz = 4;
    int colTvaFurniz = 5;
    int colPretRecepFaraTva = 6;
    int colTvaRecep = 7;
    int colPretRecepCuTva = 8;
    int colAdaosProcent = 9;
    int colAdaosTotal = 10;
    int colPretValutaFurnizor = 11;
    int colIdReper = 12;
    int colCuFaraTva = 13;
    int colPoz = 14;
    int colIdGest = 15;
    int colSalveaza = 16;
    int colAfiseazaCod = 17;
    int colIdRepernirStorno = 18;
    int colStorno = 19;
    int colTvaRecepTotal = 20;
    int colValRecepFaraTva = 21;
    int colValRecepCuTva = 22;
    int colTotalFurnizFaraTva = 23;
    int colPretValutaReceptie = 24;
    int colLot = 25;
    int colLotInDenumire = 26;
    int colLocatie = 27;
    int colIdLocGestiune = 28;
    int colGrupa = 29;
    int colIdGrupaProdus = 30;
    int colExpirare = 31;
    int colExpirareInDenumire = 32;
    int colTransportUnitar = 33;
    int colTransportTotal = 34;
    int colDinNirVechi = 35;
    int colCodAlternativ = 36;

    // ------------------------------------------------------------ queries
    platform::Query *serieQ = nullptr;
    platform::Query *gestQ = nullptr;
    platform::Query *umQ = nullptr;
    platform::Query *tipdocQ = nullptr;
    platform::Query *monedaQ = nullptr;
    platform::Query *listaFirmeQ = nullptr;
    platform::Query *modplataQ = nullptr;
    platform::Query *mijlTranspQ = nullptr;

    // ----------------------------------------------------------- controls
    // Header
    QLineEdit *dataEB = nullptr;
    platform::ui::LookupCombo *seriaDBLCB = nullptr;
    QLabel *numarLL = nullptr;
    QLineEdit *nrNIREB = nullptr;
    platform::ui::LookupCombo *gestDBLCB = nullptr;
    // Supplier document
    QWidget *Panel5 = nullptr;
    platform::ui::LookupCombo *tipDocLivDBLCB = nullptr;
    QLineEdit *descrDocLivEB = nullptr;
    QLineEdit *nrDocLivEB = nullptr;
    QLineEdit *dataDocLivEB = nullptr;
    QLineEdit *cifFurnizEB = nullptr;
    QLabel *denFurnizLL = nullptr;
    QLineEdit *codTaraEB = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QLabel *cursSchimbLL = nullptr;
    QLineEdit *cursSchimbEB = nullptr;
    QLabel *cursSchimb2LL = nullptr;
    QCheckBox *nirInValutaCB = nullptr;
    QLineEdit *valfaratvaEB = nullptr;
    QLineEdit *tvaEB = nullptr;
    QLineEdit *totalEB = nullptr;
    QCheckBox *tvaLaIncasareCB = nullptr;
    QLineEdit *cheltuieliTransportEB = nullptr;
    QLineEdit *tvaTransportEB = nullptr;
    QLineEdit *totalTransportEB = nullptr;
    QPushButton *repartizeazaBB = nullptr;
    // Payment
    QWidget *Panel2 = nullptr;
    platform::ui::LookupCombo *modPlataDBLCB = nullptr;
    QCheckBox *preiaDocPlataCB = nullptr;
    QLabel *infoModPlataLL = nullptr;
    QLineEdit *infoModPlataEB = nullptr;
    QLineEdit *dataPlataEB = nullptr;
    QLineEdit *valPlatitaEB = nullptr;
    QLineEdit *scadentZileEB = nullptr;
    QLineEdit *scadentDataEB = nullptr;
    // Delegate and transport
    QLineEdit *numeDelegEB = nullptr;
    QLineEdit *serieBuletinEB = nullptr;
    QLineEdit *nrBuletinEB = nullptr;
    platform::ui::LookupCombo *transportLCB = nullptr;
    QLineEdit *nrTranspEB = nullptr;
    // Line entry
    QLabel *codLL = nullptr;
    QLineEdit *codEB = nullptr;
    QLineEdit *denEB = nullptr;
    platform::ui::LookupCombo *umLCB = nullptr;
    QLineEdit *cant1EB = nullptr;
    QLineEdit *cant2EB = nullptr;
    QLineEdit *pret1EB = nullptr;
    QLineEdit *totalFaraTVAFurnizEB = nullptr;
    QLineEdit *tva1EB = nullptr;
    QLabel *Label10 = nullptr;
    QLineEdit *pret2EB = nullptr;
    QLineEdit *tva2EB = nullptr;
    QRadioButton *cuTvaRB = nullptr;
    QRadioButton *faraTvaRB = nullptr;
    QLineEdit *adaosEB = nullptr;
    QLabel *pretValuta1LL = nullptr;
    QLabel *pretValuta2LL = nullptr;
    QLineEdit *pretValutaFEB = nullptr;
    QLabel *pretValuta3LL = nullptr;
    QLineEdit *pretValutaREB = nullptr;
    QLineEdit *idreperEB = nullptr;
    QLineEdit *idgestEB = nullptr;
    QLineEdit *pozEB = nullptr;
    QLabel *stornoLL = nullptr;
    QLineEdit *stornoEB = nullptr;
    QLineEdit *idrepernirStornoEB = nullptr;
    QLabel *lotLL = nullptr;
    QLineEdit *lotEB = nullptr;
    QCheckBox *lotCB = nullptr;
    QLabel *dataExpirareLL = nullptr;
    QLineEdit *dataExpirareEB = nullptr;
    QCheckBox *dataExpirareCB = nullptr;
    QLineEdit *codAlternativReperEB = nullptr;
    QLineEdit *transportUnitarEB = nullptr;
    QLineEdit *transportTotalEB = nullptr;
    QCheckBox *salveazaProdusCB = nullptr;
    QCheckBox *actualizeazaPretCB = nullptr;
    QCheckBox *afiseazaCodProdusCB = nullptr;
    QPushButton *adaugProdBB = nullptr;
    QPushButton *alegeMaterBB = nullptr;
    // Lines and totals
    platform::ui::ListView *ListView1 = nullptr;
    QLabel *totalFurnizLL = nullptr;
    QLabel *totalTVAFurnizLL = nullptr;
    QLabel *totalAdaosLL = nullptr;
    // Bottom
    QPlainTextEdit *obsMM = nullptr;
    QCheckBox *ok1CB = nullptr;
    QPushButton *iesireBB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QCheckBox *maiMulteCB = nullptr;
    QCheckBox *pastreazaFurnizorulCB = nullptr;
    QCheckBox *actualizeazaPreturiImportCB = nullptr;

    // ------------------------------------------ lifecycle and header
    // (prelNir.cpp)
    void citesteSetariFereastra();
    void reinitializeazaFereastra();
    void dataEBExit();
    void seriaDBLCBCloseUp();
    void selecteazaGestiuneaSeriei(int mod);
    bool verificaAntetNir();
    void gestDBLCBEnter();
    void gestDBLCBExit();
    void gestDBLCBCloseUp();
    void descrDocLivEBKeyPress(QChar &tasta);
    void GenereazaserienouadeNIR1Click();
    void ok1CBClick();
    void iesireBBClick();
    void cifFurnizEBExit();
    void incarcaFurnizor(int idFirma);
    void verificaTvaLaIncasare();
    void cifFurnizEBDblClick();
    void completeazaTotalDocumentLivrare();
    void aranjeazaPanouDocumentLivrare();
    // Currency
    void schimbaMoneda();
    bool verificaNirInValuta();
    bool esteNirInValuta() { return verificaNirInValuta(); }
    void nirInValutaCBClick();
    void convertestePretValutaFurnizor();
    void convertestePretValutaReceptie();
    void calculeazaPretValutaReceptie();
    QString codValuta() const;

    // ------------------------------------------------ lines (prelNirLinii.cpp)
    int numarLinii() const;
    QString textLinie(int rand, int coloana) const;
    void seteazaTextLinie(int rand, int coloana, const QString &text);
    void adaugProdBBClick();
    void completeazaPozitieInLista(int rand, int pozitie);
    double calculeazaTotalAdaos();
    double calculeazaTotalFurnizor();
    void actualizeazaTotaluri();
    void Stergepozitiacurenta1Click();
    void golesteCampuriProdus();
    void renumeroteazaPozitii();
    void incarcaPozitieInCampuri(int rand);
    void calculeazaValoareFurnizor();
    void coloreazaLinie(int rand);
    QString textTotalDocument() const;
    // The reception prices into the warehouse's catalogue rows.
    void actualizeazaPretNomenclatorProdusCurent();
    void actualizeazaPreturiNomenclatorPozitii();
    void calculeazaAdaos();
    // Product look-up
    void alegeMaterBBClick();
    void cautaProdusDupaCod();
    void denEBExit();
    void cautaProdusDupaDenumire();
    void completeazaProdus(const QString &idReper, const QString &cod, const QString &denumire, const QString &um,
                           double pret, const QString &codValutaPret, const QString &faraTva, int idCotaTva,
                           int idGestiune);
    bool existaProdusInGestiuneCurenta(const QString &idReper);
    void arataStareCatalog(bool inGestiune, bool bifeazaSalvarea);

    // ------------------------------------------- checks (prelNirVerificari.cpp)
    bool verificaPozitie();
    bool valideazaNir();

    // ---------------------------------------------- save
    // (prelNirSalvareDate.cpp)
    void salveazaBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void construiesteControale();
    void conecteazaHandlere();
    void deschideListe();
    // The company's separators into the program-wide number format.
    static void separatoriFirma();
    QString formateaza(double valoare, int zecimale) const;
};

TprelNirFM *prelNirFM();
