#pragma once

#include "platform/ui/form.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
struct TotaluriNir;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// Corrects the lines of a saved goods-received note: a line added at a
// position or put in place of another, a line deleted, a line left out of
// stock entered later, its lot, the note's observations and totals.
//
// modifRepNir.cpp: the window, the grid and its menu, deletion, stock entry,
// lot, totals and observations.
// modifRepNirLinie.cpp: the line panel, its checks and the save of a line.
class TmodifRepNirFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifRepNirFM(QWidget *parent = nullptr);

    // Written by the opener.
    int iddoc = 0;
    int idgestiune = 0;
    int idfirma = 0;
    QLabel *nrNirLL = nullptr;
    QLabel *dataNirLL = nullptr;
    QLabel *gestLL = nullptr;
    QLabel *firmaLL = nullptr;
    QLabel *codValutaNirLL = nullptr;
    QLabel *esteNeplatitorTvaLL = nullptr;
    QPlainTextEdit *obsMM = nullptr;

    // The supplier document and the totals.
    QLabel *tipDocLL = nullptr;
    QLabel *nrDocLivLL = nullptr;
    QLabel *dataDocLivLL = nullptr;
    QLabel *codValutaDocLivLL = nullptr;
    QLabel *valfTVaLL = nullptr;
    QLabel *valTVaLL = nullptr;
    QLabel *valDocLivLL = nullptr;
    QLabel *valFurnizFaraTVaLL = nullptr;
    QLabel *totalAdaosLL = nullptr;
    QLabel *valReceptieFaraTVaLL = nullptr;
    QLabel *tvaLL = nullptr;
    QLabel *valReceptieCuTVaLL = nullptr;
    QLabel *valFurnizFaraTVaNouLL = nullptr;
    QLabel *totalAdaosNouLL = nullptr;
    QLabel *valReceptieFaraTVaNouLL = nullptr;
    QLabel *tvaNouLL = nullptr;
    QLabel *valReceptieCuTVaNouLL = nullptr;

    // The lines.
    platform::Query *reperenirQ = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *stergeBB = nullptr;
    QPushButton *modifObsBB = nullptr;
    QPushButton *salveazaObservatiiBB = nullptr;
    QPushButton *vizualizBB = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *iesireBB = nullptr;

    // The lot panel.
    QGroupBox *panelModificaLot = nullptr;
    QLineEdit *lotCurentEB = nullptr;
    QLineEdit *lotNouEB = nullptr;

    // The line panel.
    QGroupBox *Panel1 = nullptr;
    QLineEdit *denEB = nullptr;
    platform::Query *umQ = nullptr;
    platform::ui::LookupCombo *umLCB = nullptr;
    QLineEdit *codEB = nullptr;
    QLineEdit *idreperEB = nullptr;
    QLineEdit *idgestEB = nullptr;
    QCheckBox *salveazaProdusCB = nullptr;
    QLineEdit *cant1EB = nullptr;
    QLineEdit *cant2EB = nullptr;
    QLineEdit *pret1EB = nullptr;
    QLineEdit *totalFaraTVAFurnizEB = nullptr;
    QLineEdit *tva1EB = nullptr;
    QRadioButton *cuTvaRB = nullptr;
    QRadioButton *faraTvaRB = nullptr;
    QLineEdit *pret2EB = nullptr;
    QLineEdit *tva2EB = nullptr;
    QLineEdit *adaosEB = nullptr;
    QLineEdit *lotEB = nullptr;
    QCheckBox *lotCB = nullptr;
    QLabel *dataExpirareLL = nullptr;
    QLineEdit *dataExpirareEB = nullptr;
    QCheckBox *dataExpirareCB = nullptr;
    QLabel *locatieLL = nullptr;
    platform::Query *locatieQ = nullptr;
    platform::ui::LookupCombo *locatieDBLCB = nullptr;
    QLabel *grupaProdusLL = nullptr;
    platform::Query *grupaProdusQ = nullptr;
    platform::ui::LookupCombo *grupaProdusDBLCB = nullptr;
    QCheckBox *afiseazaCodProdusCB = nullptr;
    // Prices in the supplier document's currency and its rate, shown for a
    // document in another currency than RON.
    QLineEdit *pretValutaFEB = nullptr;
    QLineEdit *pretValutaREB = nullptr;
    QLineEdit *cursSchimbEB = nullptr;
    QCheckBox *actualizeazaPretCB = nullptr;
    QRadioButton *adaugaRB = nullptr;
    QRadioButton *inlocuiesteRB = nullptr;
    QLineEdit *pozNirEB = nullptr;
    QPushButton *salvBB = nullptr;

    // Shows the note (the opener calls it through show()).
    void incarcaNir();
    QString textLinii() const;
    void afiseazaTotaluriNoi(const TotaluriNir &t);

    // --- Grid and commands (modifRepNir.cpp) ---
    void PopupMenu1Popup();
    bool esteLinieInStoc(int rand) const;
    void stergeBBClick();
    void AdaugapozitiaselectatainSTOC1Click();
    void ModificaLOTproduslapozitiaselectata1Click();
    void salveazaLotClick();
    void Modificadataexpirareproduslapozitiaselectata1Click();
    void Recalculeazatotalurile1Click();
    void modifObsBBClick();
    void salveazaObservatii();
    void BitBtn4Click();
    void afiseazaObservatii(bool vizibil);

    // --- Line panel (modifRepNirLinie.cpp) ---
    void BitBtn3Click();
    void golesteCampuri();
    void codEBExit();
    void completeazaProdus(int idReper);
    // A name typed as the catalogue knows it (case aside) fills the panel
    // from that product.
    void cautaProdusDupaDenumire();
    void pozNirEBExit();
    void calculeazaAdaos();
    bool valideazaPozitie();
    bool verificaAdaos();
    // The optional fields of the panel by the options (lot, location, group,
    // expiry), the location list of the note's warehouse.
    void aranjeazaCampuriOptionale();
    // The stored name: the name with the code, lot and expiry when asked.
    QString denumireDecorata() const;
    void salvBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void construiestePanouLinie(QWidget *parinte);
    int idLinieCurenta() const;
    void reincarcaLinii();
};

TmodifRepNirFM *modifRepNirFM();
