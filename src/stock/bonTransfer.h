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
// bonTransferSalvare.cpp: the save.
class TbonTransferFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TbonTransferFM(QWidget *parent = nullptr);
    ~TbonTransferFM() override;

    // ------------------------------------------------------------ members
    int idGestiuneIesire = 0;          // the source accepted for the list (0 none)
    bool vizualizareDeschisa = false;  // a preview of this window is open
    bool numarTastat = false;          // typed-number mode (nrBTEB)
    bool pastreazaPozitii = false;     // the next show keeps the lines
    bool &pozitiiPreincarcate = pastreazaPozitii;
    bool afiseazaCuTva = false;
    int numarDocument = 0;
    QString nrDocDocument;
    QString selectSerii;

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

    // ----------------------------------------------------------- header
    QLineEdit *dataEB;
    platform::ui::LookupCombo *seriaDBLCB;
    QLabel *numarLL;
    QLineEdit *nrBTEB;
    platform::ui::LookupCombo *gestDBLCB;
    platform::ui::LookupCombo *gest2DBLCB;
    QCheckBox *inclusivTVACB;
    QCheckBox *a5CB;
    QCheckBox *genereazaNirLaBTCB;
    QCheckBox *afiseazaCodProdusCB;
    QPlainTextEdit *Memo1;
    QPlainTextEdit *alteDateMM;
    QCheckBox *ok1CB;
    QPushButton *salveazaBB;
    QPushButton *vizualizBB;
    QPushButton *iesireBB;
    QPushButton *BitBtn6;

    // ------------------------------------------------------ line editor
    QLineEdit *descrServEB;
    QLabel *codReperLL;
    QLineEdit *codReperEB;
    QLineEdit *idreperEB;
    QLineEdit *idGestEB;
    QLineEdit *idrepernirEB;
    QLabel *stocLL;
    QLineEdit *stocEB;
    QLabel *umLL;
    QLabel *umStocLL;
    QLineEdit *cantTransferEB;
    QLineEdit *pretIesireEB;
    QRadioButton *cuTVAIesireRB;
    QRadioButton *faraTVAIesireRB;
    QLabel *monedaLL;
    QLineEdit *pretTransferEB;
    QRadioButton *cuTvaRB;
    QRadioButton *faraTvaRB;
    platform::ui::LookupCombo *monedaDBLCB;
    QLineEdit *tvaEB;
    QLabel *idMetodaStocLL;
    QLineEdit *metodaStocEB;
    QLabel *lotLL;
    QLineEdit *lotEB;
    QLineEdit *idrepernirLotEB;
    QLabel *dataExpirareLL;
    QLineEdit *dataExpirareEB;
    QCheckBox *faraValidareStocCB;
    QCheckBox *actualizeazaPretInNomenclatorCB;
    QCheckBox *gestiuneCuCasaMarcatCB;
    QPushButton *alegeMaterBB;
    QPushButton *adaugaBB;
    QLabel *pozTotalLL;
    platform::ui::ListView *ListView1;

    QMenu *PopupMenu2;
    QAction *Stergepozitiaselectata1;
    QAction *Refapozitiile1;
    QAction *SalveazaTemporar1;

    platform::Query *gestQ;
    platform::Query *gest2Q;
    platform::Query *serieQ;
    platform::Query *monedaQ;

    // ---------------------------------------------------------- header
    void incarcaSeriiBonTransfer();
    void propuneGestiuneDinSerie();
    void verificaSchimbareGestiuneIesire();
    void reinitializeazaFereastra();
    void afiseazaNumarSerie();
    void dataEBExit();
    void gestDBLCBExit();
    void gest2DSDataChange();
    void ok1CBClick();
    void iesireBBClick();
    void vizualizBBClick();
    bool pregatesteTabelaVizualizare();
    void copiazaObservatiiInRaport(QPlainTextEdit *memoRaport);

    // ----------------------------------------------------------- lines
    void adaugaBBClick();
    bool valideazaPozitie();
    void alegeProdus();
    void alegeLot();
    void golesteCampuriPozitie();
    void incarcaPozitieInCampuri(int linie);
    void afiseazaStocProdus();
    void calculeazaPretIntrareCasaMarcat();
    void stergePozitiaSelectata();
    int numarLinii() const;
    QString textLinie(int linie, int coloana) const;

    // ------------------------------------------------------------ save
    bool valideazaBonTransfer();
    void salveazaBBClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void construiesteControale();
    void leagaEvenimente();
};

TbonTransferFM *bonTransferFM();
