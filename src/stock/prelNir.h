#pragma once

#include "platform/ui/form.h"

#include <QString>
#include <functional>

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
    // Options the window works by, read when it is shown and again after the
    // options window was used from it (incarcaSetariFereastra).
    bool totalDocumentInObservatii = false; // 36
    bool optiune37 = false;
    bool optiune42 = false;
    int pozitiiSalvareTemporara = 0; // 28
    bool validareStoc = false;       // 2
    int nrZecimalePret = 2;          // 1
    int nrZecimalePretFurnizor = 2;  // 1
    int nrZecimalePretReceptie = 2;  // 134
    int setareNeplatitorTva = 0;     // 4
    bool preiaUltimulPretFurnizor = false;      // 20
    bool copiazaPretFurnizorLaReceptie = false; // 55
    bool arataPretNomenclator = false;          // 56
    // The price and markup texts as they were when their box was entered: a
    // box left unchanged recomputes nothing.
    QString textPret1LaIntrare;
    QString textPret2LaIntrare;
    QString textAdaosLaIntrare;
    // The invoice discount has been applied to the line being entered.
    bool discountAplicat = false;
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
    platform::Query *locatieQ = nullptr;
    platform::Query *grupaProdusQ = nullptr;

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
    QPushButton *cautaFirmaBB = nullptr;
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
    QWidget *repartizeazaCheltuieliTransportPanel = nullptr;
    QLabel *monedaTransportLL = nullptr;
    QLabel *echivalentLL = nullptr;
    QLabel *echivalentRONLL = nullptr;
    QLabel *ronLL = nullptr;
    QCheckBox *incluseCB = nullptr;
    QLabel *cheltuieliTransportMesajMM = nullptr;
    // Invoice discount
    QWidget *panelDiscount = nullptr;
    QLineEdit *discountFacturaEB = nullptr;
    QCheckBox *amAplicatDiscountCB = nullptr;
    // Payment
    QWidget *Panel2 = nullptr;
    platform::ui::LookupCombo *modPlataDBLCB = nullptr;
    QCheckBox *preiaDocPlataCB = nullptr;
    QWidget *Panel8 = nullptr;
    QLabel *infoModPlataLL = nullptr;
    QLabel *dataPlataLL = nullptr;
    QLabel *valPlatitaLL = nullptr;
    QLabel *scadentZileLL = nullptr;
    QLabel *scadentDataLL = nullptr;
    QLineEdit *infoModPlataEB = nullptr;
    QLineEdit *dataPlataEB = nullptr;
    QLineEdit *valPlatitaEB = nullptr;
    QLineEdit *scadentZileEB = nullptr;
    QLineEdit *scadentDataEB = nullptr;
    // Delegate and transport
    QPushButton *delegBB = nullptr;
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
    QLabel *locatieLL = nullptr;
    platform::ui::LookupCombo *locatieDBLCB = nullptr;
    QLabel *grupaProdusLL = nullptr;
    platform::ui::LookupCombo *grupaProdusDBLCB = nullptr;
    // The product's price in the chosen warehouse (option 56).
    QLabel *pretNomenclatorLL = nullptr;
    QLineEdit *pretNomenclatorEB = nullptr;
    QLineEdit *monedaNomenclatorEB = nullptr;
    QCheckBox *completeazaAutomatDenumireaCB = nullptr;
    QLineEdit *codAlternativReperEB = nullptr;
    QLineEdit *transportUnitarEB = nullptr;
    QLineEdit *transportTotalEB = nullptr;
    QCheckBox *salveazaProdusCB = nullptr;
    QCheckBox *actualizeazaPretCB = nullptr;
    QCheckBox *afiseazaCodProdusCB = nullptr;
    QPushButton *adaugProdBB = nullptr;
    QPushButton *alegeMaterBB = nullptr;
    // Menus popped up beside a field when it is entered (option 15), and the
    // calculator's popup of the reception price and markup boxes.
    QMenu *PopupMenuSerie = nullptr;
    QMenu *PopupMenuGestiune = nullptr;
    QMenu *PopupMenuModPlata = nullptr;
    QMenu *PopupMenuDenumire = nullptr;
    QMenu *PopupMenuUm = nullptr;
    QMenu *PopupMenuMoneda = nullptr;
    QMenu *PopupMenuLista = nullptr;
    QMenu *PopupMenu4 = nullptr;
    QMenu *PopupMenu7 = nullptr;
    QMenu *PopupMenuLocatie = nullptr;
    QMenu *PopupMenuGrupa = nullptr;
    QMenu *PopupMenuPretFurnizor = nullptr;
    QAction *ImportSTOCURINIR1 = nullptr;
    QPushButton *Image1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QPushButton *BitBtn4 = nullptr;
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
    QPushButton *vizualizBB = nullptr;
    QCheckBox *maiMulteCB = nullptr;
    QCheckBox *pastreazaFurnizorulCB = nullptr;
    QCheckBox *actualizeazaPreturiImportCB = nullptr;

    // ------------------------------------------ lifecycle and header
    // (prelNir.cpp)
    void citesteSetariFereastra();
    void incarcaSetariFereastra();
    void Image1Click();
    // Field menus
    void seriaDBLCBEnter();
    void modPlataDBLCBEnter();
    void denEBEnter();
    void umLCBEnter();
    void ListView1Enter();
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
    // Enter (Qt::Key_Return) or any other key released in the fiscal-code box.
    void cifFurnizEBKeyUp(int tasta);
    int cautaFirmaDupaCodFiscal(const QString &text);
    void corecteazaCodFiscalFurnizor();
    void adaugaFirmaFurnizor();
    void cautaFirmaBBClick();
    void nrDocLivEBKeyPress(QChar &tasta);
    void delegBBClick();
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
    void ListView1AdvancedCustomDrawItem(int rand) { coloreazaLinie(rand); }
    QString textTotalDocument() const;
    // The reception prices into the warehouse's catalogue rows.
    void actualizeazaPretNomenclatorProdusCurent();
    void actualizeazaPreturiNomenclatorPozitii();

    // ------------------- price calculator, discount and transport spread
    // (prelNirCalculator.cpp)
    // Mode 1: the markup from the two prices; 2: the reception price without
    // VAT from the supplier price and the markup; 3: the same with VAT.
    void calculeazaAdaosSiPret(int mod);
    bool verificaAdaos();
    void recalculeazaLinie(int mod);
    void pret1EBEnter();
    void pret1EBExit();
    void pret1EBChange();
    void pret2EBEnter();
    void pret2EBExit();
    void tva1EBExit();
    void tva2EBExit();
    void adaosEBEnter();
    void adaosEBExit();
    void cuTvaRBClick();
    void faraTvaRBClick();
    void pretValutaFEBExit();
    void totalFaraTVAFurnizEBExit();
    void totalFaraTVAFurnizEBChange();
    void recalculeazaTotalSiPreturi(int mod);
    // Mode 1: the supplier total from price and quantity; 2: the price from
    // the total.
    void calculeazaTotalSauPretFurnizor(int mod);
    void totalFaraTVAFurnizEBEnter();
    // The price, VAT rate and currency prices of the product on the
    // supplier's newest note (option 20).
    void completeazaUltimulPretFurnizor();
    void recalculeazaPretDinTotal();
    void discountFacturaEBExit();
    void amAplicatDiscountCBClick();
    // Transport costs spread into the supplier price of the line.
    void afiseazaPanouTransport(bool arata);
    void Repartizeazacheltuielitransport1Click();
    void cheltuieliTransportEBChange();
    void cheltuieliTransportEBExit();
    void reinitializeazaTransportPozitie();
    void afiseazaRepartizareTransport() { reinitializeazaTransportPozitie(); }
    void repartizeazaBBClick();
    void repartizeazaTransport();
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

    // ---------------- frame, list commands and line aids (prelNirMeniu.cpp)
    void Setazavizibilitateacoloanelorsilatimealor1Click();
    void Salveazalatimeacoloanelordinlistaasacumsuntacum1Click();
    void ListView1ColumnClick(int coloana);
    // The line list into a spreadsheet.
    void BitBtn4Click();
    // The lines parked in the user's store and brought back.
    void SalveazatemporarpozitiiledinNIRpentruacontinuapreluareamaitarziu1Click();
    // "Import STOCURI / Factura - Aviz intrare": the file importer, then the
    // totals and positions of the lines.
    void ImportSTOCURINIR1Click();
    void RefapozitiileinNIRdinultimasalvaretemporara1Click();
    void actualizeazaPretNomenclatorPozitie(int rand);
    void Actualizeazapretinnomenclatorlaprodusulselectat1Click();
    void Actualizeazapretinnomenclatorlatoateprodusele1Click();
    void CalculeazapretulfurnizorfaraTVA1Click();
    void cant1EBKeyUp();
    void pret1EBKeyUp();
    void pretValutaFEBKeyUp();
    void dataExpirareEBClick();
    // The product picker opened searching by name (or by code) for the text.
    void cautaInPicker(bool dupaDenumire, const QString &text);

    // ------------------- the catalogue around the line (prelNirCatalog.cpp)
    void afiseazaPretNomenclator();
    void ModificapretinNOMECLATOR1Click();
    void pretNomenclatorEBKeyPress(QChar &tasta);
    void completeazaDenumireDinNomenclator();
    void completeazaAutomatDenumireaCBClick();
    // The location list of the chosen warehouse (option 72) and the group
    // list (option 73), nothing chosen.
    void deschideLocatiiSiGrupe();
    void AdaugaLocatieinGestiune1Click();
    void AdaugaGrupaCategorieProdus1Click();
    // The last-prices window is there to be opened.
    static bool existaListaPreturiIntrare();
    void Afiseazaultimelepreturideintraredelafurnizoripentruprodusulselectat1Click();

    // ------------------------------- payment and due date (prelNirPlata.cpp)
    void conecteazaPlata();
    void preiaDocPlataCBClick();
    void aranjeazaPanouPlata();
    void afiseazaCampuriPlata() { aranjeazaPanouPlata(); }
    void scadentZileEBKeyUp();
    void scadentZileEBExit();
    void scadentDataEBClick();
    void dataPlataEBClick();
    void infoModPlataEBKeyUp();
    void infoModPlataEBExit();
    void valPlatitaEBExit();
    void Modalitatenoua1Click();

    // --------------------------------------- reversal lines (prelNirStorno.cpp)
    void verificaPozitieStorno();
    void stornoEBClick() { verificaPozitieStorno(); }

    // ------------------------------------------- checks (prelNirVerificari.cpp)
    bool verificaPozitie();
    bool valideazaNir();

    // ---------------------------------------------- save
    // (prelNirSalvareDate.cpp)
    void salveazaBBClick();

    // ------------------------------------------ printing (prelNirTiparire.cpp)
    // The saved note previewed on its report form (the default of tiparesteNir).
    void tiparesteNirSalvat(int idDoc);
    void vizualizBBClick();
    bool completeazaRepereTemp();
    void completeazaFurnizorRaport();
    void completeazaEmitentRaport();
    void completeazaDocumentLivrareRaport();
    void completeazaDelegatInRaport();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void construiesteControale();
    void conecteazaHandlere();
    void conecteazaCalculator();
    // The user came into a box (not the focus coming back from a message or
    // a popup).
    void onEnter(QWidget *camp, std::function<void()> handler);
    void conecteazaMeniuriCampuri();
    void construiesteMeniuPrincipal();
    void conecteazaAjutoareLinie();
    void construiestePanouTransport(QWidget *parinte);
    void deschideListe();
    // The company's separators into the program-wide number format.
    static void separatoriFirma();
    QString formateaza(double valoare, int zecimale) const;
    // A cell of the line list as a number (thousands separators removed).
    double numarLinie(int rand, int coloana) const;
    void afiseazaRaportNir(int idDoc);
    void completeazaTotaluriVizualizare();
};

TprelNirFM *prelNirFM();
