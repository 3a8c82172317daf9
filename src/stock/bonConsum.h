#pragma once

#include "stock/bonIntern.h"

#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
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
// bonConsumLinii.cpp: the line editor and its checks; bonConsumSalvare.cpp: the save;
// bonIntern.cpp: what it shares with the transfer note's window.
class TbonConsumFM : public TbonInternFM
{
    Q_OBJECT

public:
    explicit TbonConsumFM(QWidget *parent = nullptr);
    ~TbonConsumFM() override;

    // ------------------------------------------------------------ members
    int idGestiuneConsum = 0;          // the warehouse accepted for the lines
    int idDocImportat = 0;             // goods-received note the lines came from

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
    ColoaneStocBon coloaneStoc() const
    {
        return {colIdMetodaStoc, colMetodaStoc,    colIdGestiune,    colIdRepernir,
                colLot,          colDataExpirare,  colIdRepernirLot, colFaraValidareStoc};
    }

    // ----------------------------------------------------------- header
    QLineEdit *nrBCEB;                 // the typed number (numarTastat)
    QCheckBox *faraValoareCB;
    QPushButton *BitBtn1;

    // ------------------------------------------------------ line editor
    QLineEdit *pretEB;
    QRadioButton *cuTVARB;
    QRadioButton *faraTVARB;
    QLineEdit *codLucrareEB;
    QPushButton *adprodDinNomBB;
    QLabel *descrLucrareLL;
    QLineEdit *contDebitEB;
    QLineEdit *contCreditEB;
    QLineEdit *idLucrareEB;
    QLineEdit *idreperavizstornoEB;

    QMenu *PopupMenu1;

    platform::Query *listaLucrariQ;

    // ---------------------------------------------------------- header
    void propuneGestiuneDinSerie();
    void gestDBLCBCloseUp();
    void reinitializeazaCampuri();
    void reinitializeazaFereastra();
    void vizualizBBClick() override;
    bool pregatesteTabelaVizualizare();

    // ----------------------------------------------------------- lines
    void alegeProdus() override;
    bool valideazaPozitie();
    void adaugaBBClick() override;
    void adaugaPozitieInLista();
    // Fills the entry fields from the line, appends it without the checks of
    // the editor (as the goods-received-note register does) and resets the
    // entry fields.
    void adaugaPozitie(const PozitieBonConsum &pozitie);
    void incarcaPozitieInCampuri(int linie) override;
    void cautaLucrareDupaCod();
    bool codLucrareEBExit();
    void aplicaLucrareaPozitiilorFaraLucrare();

    // ------------------------------------------------------------ save
    bool valideazaBonConsum();
    void salveazaBBClick() override;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void construiesteControale();
    void leagaEvenimente();
};

TbonConsumFM *bonConsumFM();
