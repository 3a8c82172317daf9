#pragma once

#include "platform/ui/form.h"

#include <QColor>
#include <QString>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QBoxLayout;
class QPushButton;
class QRadioButton;
struct NirSelectat;

namespace platform {
class Query;
}

namespace platform::ui {
class DbGrid;
class ListView;
}

// The register of saved goods-received notes: listed by period and filters
// or found by number, coloured by state; its current row is the note every
// command of its menus acts on.
//
// nirVechi.cpp: the window, the list, its filters and colours, the print
// density and the grid export.
// nirVechiComenzi.cpp: the menus and the cancel, delete, number, date,
// warehouse and correction-window commands.
// nirVechiTiparire.cpp: the printed note, singly or in series.
// nirVechiExcel.cpp: the detailed list written to a spreadsheet.
class TnirVechiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TnirVechiFM(QWidget *parent = nullptr);
    ~TnirVechiFM() override;

    bool tiparireDirecta = false;
    bool cautareDupaNumar = false;

    // --- The list ---
    platform::Query *nirVechiQ = nullptr;
    platform::Query *listaGestiuniQ = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;

    // --- Filters ---
    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QRadioButton *dataNIRRB = nullptr;
    QRadioButton *dataDocRB = nullptr;
    QLineEdit *beneficiarEB = nullptr;
    QLineEdit *denProdusEB = nullptr;
    QLineEdit *observatiiEB = nullptr;
    QLineEdit *nrDocFurnizorEB = nullptr;
    platform::ui::ListView *listaGestiuniLV = nullptr;
    QPushButton *afiseazaBB = nullptr;
    QLineEdit *nrNIREB = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // --- Scanned documents of the note (nirVechiScanate.cpp) ---
    platform::Query *docScanateQ = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    QPushButton *vizualizeazaDocumentScanatBB = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    void BitBtn5Click();
    void vizualizeazaDocumentScanatBBClick();
    void Stergedocumentscanatatasat1Click();

    // --- Buttons ---
    QPushButton *BitBtn1 = nullptr; // "Obtine lista detaliata in Excel"
    QPushButton *BitBtn4 = nullptr; // "Exporta lista in fisier EXCEL"
    QPushButton *vizualizBB = nullptr;
    QPushButton *printeazaInSerieBB = nullptr;
    QPushButton *iesireBB = nullptr;

    // --- Menus ---
    QMenu *PopupMenu1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    // The command of a component name; nullptr when none.
    QAction *comanda(const QString &componenta) const;

    // Where the printed note goes: the preview, or the printer while
    // printing in series. Tests catch the filled form here.
    std::function<void(bool laImprimanta)> afiseazaRaport;

    // The id of the current note; 0 for an empty list.
    int idDocSelectat() const;
    // The list reopened on the same note.
    void reimprospateazaLista();

    // --- The list (nirVechi.cpp) ---
    QString textSelectNir() const;
    void incarcaListaGestiuni();
    QString compuneFiltruGestiuniBifate() const;
    QString compuneTextGestiuniBifate() const;
    void afiseazaBBClick();
    void BitBtn2Click();
    void delaEBClick();
    void panalaEBClick();
    void nirVechiDSDataChange();
    struct CuloriRand
    {
        QColor fundal; // invalid: the grid's own
        QColor font;
    };
    CuloriRand DBGrid1DrawColumnCell(int rand) const;
    void seteazaRestrangere(int nivel);
    void Normal1Click() { seteazaRestrangere(0); }
    void Nivel1derestrangere1Click() { seteazaRestrangere(1); }
    void Foartecondensat1Click() { seteazaRestrangere(2); }
    void BitBtn4Click();

    // --- Printing (nirVechiTiparire.cpp) ---
    void vizualizBBClick();
    void DBGrid1DblClick() { vizualizBBClick(); }
    void printeazaInSerieBBClick();
    void afiseazaDateFurnizor(int idDoc);
    void afiseazaDateEmitent();
    void afiseazaGestiune(int idDoc);
    void afiseazaDocumentFurnizor(int idDoc);
    void afiseazaDelegat(int idDoc);
    void afiseazaObservatii(int idDoc);

    // --- Spreadsheet (nirVechiExcel.cpp) ---
    void BitBtn1Click();
    bool creeazaTabelaListaNirExcel();
    bool incarcaListaNirExcel();

    // --- Commands (nirVechiComenzi.cpp) ---
    void PopupMenu1Popup();
    void AnuleazaNIRulselectat1Click();
    void StergeNIRulselectat1Click();
    void DeplaseazacuounitatenumereleinsereazaNIR1Click() { deplaseazaNumarNir(1); }
    void DeplaseazacuounitatetoatenumereleinsereazaNIRinclusivNIRulselectat1Click() { deplaseazaNumarNir(-1); }
    void deplaseazaNumarNir(int pas);
    void CorecteazadataintocmireNIR1Click();
    void ModificagestiuneapenturcaresaintocmitNIRul1Click();
    void CorecteazaobservatiilaNIR1Click();
    void AdaugareStergerereperdinNIR1Click();
    void incarcaPozitiiInNirNou();
    void PreluareNIRemispeTEREN1Click();
    void SchimbafirmaFurnizor1Click();
    void ConfigurareAPLICATIE1Click();
    void Help1Click();
    void GenereazaNIRcuaceleasiproduseDUPLICANIR1Click();
    // A consumption note of what the selected note brought in.
    void GenereazaBonConsumdinNIRulselectat1Click();
    void ActualizeazapreturileinnomenclatorlaproduseledinNIRulselectat1Click();
    void ActualizeazalaproduseledinNIRcodurileTARIC1Click();
    void ActualizeazalaproduseledinTOATENIRuriledinlistacodurileTARIC1Click();
    void AdauganomenclatorulcuproduseledingestiuneaNIRuluiincelelaltegestiuni1Click();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void construiesteMeniurile();
    void construiestePanouScanate(QBoxLayout *radacina);
    NirSelectat nirSelectat() const;
    bool perioadaCompletata() const;
    QString dataPerioada(QLineEdit *camp) const;
    void tiparesteNir();
};

TnirVechiFM *nirVechiFM();
