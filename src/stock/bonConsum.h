#pragma once

#include "platform/ui/form.h"

#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
}

// One line handed to the consumption-note window by another window (the
// goods-received-note register): what the entry fields would hold. Empty
// texts stay empty; the work order and the accounts are left for the operator.
struct PozitieBonConsum
{
    int idReper = 0;
    QString cod;
    QString denumire;
    QString cantitate;       // as shown, in the program's separators
    QString um;
    QString pret;            // as shown; empty: no price
    bool pretFaraTva = true; // the price is without VAT
    QString moneda;
    QString cotaTva;
    int idGestiune = 0;
    int idRepernir = 0;      // the entry line the goods come from; 0 none
    QString lot;
    int idRepernirLot = 0;   // the entry line of the lot; 0 none
    QString dataExpirare;    // "dd.mm.yyyy" or empty
};

// The consumption-note window: goods leave the stock of a warehouse, consumed
// for a work order, on one note of kind 'BC'. The note lives in the window
// (header in the controls, lines in ListView1) until "SALVEAZA si Genereaza
// BON CONSUM" writes it in one transaction.
//
// Another window fills the lines through adaugaPozitie (or, field by field,
// through the entry fields and adaugaPozitieInLista), sets idDocImportat to
// the goods-received note the lines came from and shows the window.
//
// bonConsum.cpp: the controls, show, header, series and warehouse, preview;
// bonConsumLinii.cpp: the line editor and its checks; bonConsumSalvare.cpp: the save.
class TbonConsumFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TbonConsumFM(QWidget *parent = nullptr);
    ~TbonConsumFM() override;

    // ------------------------------------------------------------ members
    bool numarTastat = false;          // typed-number mode (nrBCEB)
    bool vizualizareDeschisa = false;  // a preview of this window is open
    int idGestiuneConsum = 0;          // the warehouse accepted for the lines
    int idDocImportat = 0;             // goods-received note the lines came from
    int numarDocument = 0;
    QString nrDocDocument;
    QString selectSerii;

    // The print of the note (unsaved from reperetemp: id 0, mode 1; saved:
    // its id, mode 2) and the work-order list belong to other modules; until
    // they install themselves nothing is printed and the work orders are
    // chosen by their code.
    std::function<void(int idDoc, int mod)> tiparesteBonConsum;
    std::function<void()> alegeLucrare;

    // Sub-item index of each line field (the caption, the product id, is -1).
    int colIdReper = -1;
    int colCod = 0;
    int colDenumire = 1;
    int colCantitate = 2;
    int colUm = 3;
    int colPretFaraTva = 4;
    int colPretCuTva = 5;
    int colMoneda = 6;
    int colFaraTva = 7;
    int colCotaTva = 8;
    int colIdLucrare = 9;
    int colCodLucrare = 10;
    int colDescrLucrare = 11;
    int colContDebit = 12;
    int colContCredit = 13;
    int colIdMetodaStoc = 14;
    int colMetodaStoc = 15;
    int colIdGestiune = 16;
    int colIdRepernir = 17;
    int colLot = 18;
    int colDataExpirare = 19;
    int colIdRepernirLot = 20;
    int colFaraValidareStoc = 21;
    int colIdReperAvizStorno = 22;
    static constexpr int numarColoane = 24; // the caption column counted

    // ----------------------------------------------------------- header
    QLineEdit *dataEB;
    platform::ui::LookupCombo *seriaDBLCB;
    QLabel *numarLL;
    QLineEdit *nrBCEB;
    platform::ui::LookupCombo *gestDBLCB;
    platform::ui::LookupCombo *monedaDBLCB;
    QCheckBox *a5CB;
    QCheckBox *faraValoareCB;
    QCheckBox *afiseazaCodProdusCB;
    QCheckBox *inclusivTVACB;
    QPlainTextEdit *Memo1;
    QPlainTextEdit *alteDateMM;
    QCheckBox *ok1CB;
    QPushButton *salveazaBB;
    QPushButton *vizualizBB;
    QPushButton *iesireBB;
    QPushButton *BitBtn1;

    // ------------------------------------------------------ line editor
    QLineEdit *descrServEB;
    QPushButton *alegeMaterBB;
    QLabel *codReperLL;
    QLineEdit *codReperEB;
    QLineEdit *cantTransferEB;
    QLineEdit *pretEB;
    QRadioButton *cuTVARB;
    QRadioButton *faraTVARB;
    QLineEdit *tvaEB;
    QLineEdit *codLucrareEB;
    QPushButton *adprodDinNomBB;
    QLabel *descrLucrareLL;
    QLineEdit *contDebitEB;
    QLineEdit *contCreditEB;
    QLabel *lotLL;
    QLineEdit *lotEB;
    QLabel *dataExpirareLL;
    QLineEdit *dataExpirareEB;
    QLabel *stocLL;
    QLineEdit *stocEB;
    QLabel *umStocLL;
    QCheckBox *faraValidareStocCB;
    QLabel *umLL;
    QLabel *monedaLL;
    QLabel *idMetodaStocLL;
    QLineEdit *metodaStocEB;
    QLineEdit *idreperEB;
    QLineEdit *idGestEB;
    QLineEdit *idrepernirEB;
    QLineEdit *idrepernirLotEB;
    QLineEdit *idLucrareEB;
    QLineEdit *idreperavizstornoEB;
    QPushButton *adaugaBB;
    QLabel *pozTotalLL;
    platform::ui::ListView *ListView1;

    QMenu *PopupMenu1;
    QAction *Stergepozitiaselectata1;
    QAction *Refapozitiile1;
    QAction *SalveazaTemporar1;

    platform::Query *gestQ;
    platform::Query *monedaQ;
    platform::Query *serieQ;
    platform::Query *listaLucrariQ;

    // ---------------------------------------------------------- header
    void incarcaSeriiBonConsum();
    void propuneGestiuneDinSerie();
    void gestDBLCBCloseUp();
    void gestDBLCBExit();
    void afiseazaNumarSerie();
    void reinitializeazaCampuri();
    void reinitializeazaFereastra();
    void ok1CBClick();
    void iesireBBClick();
    void vizualizBBClick();
    bool pregatesteTabelaVizualizare();
    void copiazaObservatiiInRaport(QPlainTextEdit *memoRaport);

    // ----------------------------------------------------------- lines
    void alegeProdus();
    void alegeLot();
    bool valideazaPozitie();
    void adaugaBBClick();
    void adaugaPozitieInLista();
    // Fills the entry fields from the line, appends it without the checks of
    // the editor (as the goods-received-note register does) and resets the
    // entry fields.
    void adaugaPozitie(const PozitieBonConsum &pozitie);
    void incarcaPozitieInCampuri(int linie);
    void cautaLucrareDupaCod();
    bool codLucrareEBExit();
    void aplicaLucrareaPozitiilorFaraLucrare();
    void afiseazaStocProdus();
    void stergePozitiaSelectata();
    int numarLinii() const;
    QString textLinie(int linie, int coloana) const;

    // ------------------------------------------------------------ save
    bool valideazaBonConsum();
    void salveazaBBClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void construiesteControale();
    void leagaEvenimente();
};

TbonConsumFM *bonConsumFM();
