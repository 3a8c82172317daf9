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
namespace platform::ui {
class LookupCombo;
}

// The transfer-note window: goods leave one warehouse (the source) and enter
// another (the destination) on one note of kind 'BT'. The note lives in the
// window (header in the controls, lines in ListView1) until "SALVEAZA si
// Genereaza BON Transfer" writes it in one transaction.
//
// Other windows (the issued-receipts list, the printing-shop orders) append
// lines through the column members, preset the source (gestDBLCB, idGestEB),
// set pastreazaPozitii and show the window.
//
// bonTransfer.cpp: the controls, show, header, series and warehouses, preview;
// bonTransferLinii.cpp: the line editor, its checks and the list commands;
// bonTransferSalvare.cpp: the save; bonIntern.cpp: what it shares with the
// consumption note's window.
class TbonTransferFM : public TbonInternFM
{
    Q_OBJECT

public:
    explicit TbonTransferFM(QWidget *parent = nullptr);
    ~TbonTransferFM() override;

    // ------------------------------------------------------------ members
    int idGestiuneIesire = 0;          // the source accepted for the list (0 none)
    bool pastreazaPozitii = false;     // the next show keeps the lines
    bool &pozitiiPreincarcate = pastreazaPozitii;
    bool afiseazaCuTva = false;

    // The print of the note (unsaved from reperetemp: id 0, mode 1; saved:
    // its id, mode 2) belongs to the print module; until it installs itself
    // nothing is printed.
    std::function<void(int idDoc, int mod)> tiparesteBonTransfer;

    // Sub-item index of each line field (the caption, the product id, is -1).
    int colIdReper = -1;
    int colCod = 0;
    int colDenumire = 1;
    int colCantitate = 2;
    int colUm = 3;
    int colPretFaraTvaIesire = 4;
    int colPretCuTvaIesire = 5;
    int colMonedaIesire = 6;
    int colFaraTvaIesire = 7;
    int colPretFaraTvaIntrare = 8;
    int colPretCuTvaIntrare = 9;
    int colMonedaIntrare = 10;
    int colFaraTvaIntrare = 11;
    int colCotaTva = 12;
    int colIdMetodaStoc = 13;
    int colMetodaStoc = 14;
    int colIdGestiune = 15;
    int colIdRepernir = 16;
    int colLot = 17;
    int colDataExpirare = 18;
    int colIdRepernirLot = 19;
    int colFaraValidareStoc = 20;
    int colActualizeazaPret = 21;
    static constexpr int numarColoane = 23; // the caption column counted
    ColoaneStocBon coloaneStoc() const
    {
        return {colIdMetodaStoc, colMetodaStoc,    colIdGestiune,    colIdRepernir,
                colLot,          colDataExpirare,  colIdRepernirLot, colFaraValidareStoc};
    }

    // ----------------------------------------------------------- header
    QLineEdit *nrBTEB;                 // the typed number (numarTastat)
    platform::ui::LookupCombo *gest2DBLCB;
    QCheckBox *genereazaNirLaBTCB;
    QPushButton *BitBtn6;

    // ------------------------------------------------------ line editor
    QLineEdit *pretIesireEB;
    QRadioButton *cuTVAIesireRB;
    QRadioButton *faraTVAIesireRB;
    QLineEdit *pretTransferEB;
    QRadioButton *cuTvaRB;
    QRadioButton *faraTvaRB;
    QCheckBox *actualizeazaPretInNomenclatorCB;
    QCheckBox *gestiuneCuCasaMarcatCB;

    QMenu *PopupMenu2;

    platform::Query *gest2Q;

    // ---------------------------------------------------------- header
    void propuneGestiuneDinSerie();
    void verificaSchimbareGestiuneIesire();
    void reinitializeazaFereastra();
    void dataEBExit();
    void gest2DSDataChange();
    void ok1CBClick() override;
    void vizualizBBClick() override;
    bool pregatesteTabelaVizualizare();

    // ----------------------------------------------------------- lines
    void adaugaBBClick() override;
    bool valideazaPozitie();
    void alegeProdus() override;
    void golesteCampuriPozitie();
    void incarcaPozitieInCampuri(int linie) override;
    void calculeazaPretIntrareCasaMarcat();

    // ------------------------------------------------------------ save
    bool valideazaBonTransfer();
    void salveazaBBClick() override;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void construiesteControale();
    void leagaEvenimente();
};

TbonTransferFM *bonTransferFM();
