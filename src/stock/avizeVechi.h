#pragma once

#include "taxauthority/etransportRegistre.h"

#include "platform/ui/form.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QFrame;
class QVBoxLayout;
class QPushButton;
class TmodifTextDocumentFM;

namespace platform {
class Query;
}

namespace platform::ui {
class DbGrid;
class LookupCombo;
}

namespace avizevechi {

// A line of a note as the till takes it: the name it shows and its cells at
// the till's fixed positions, from 0.
struct LinieBon
{
    QString denumire;
    QStringList celule;
};

// The till the "Genereaza bon fiscal" commands send the selected note's
// lines to: it keeps its own lines when asked, adds these, shows itself and
// recomputes its totals. Set by the till's module when the program wires its
// windows; while it is empty the commands stay disabled.
using BonFiscalDinAviz = std::function<void(const QList<LinieBon> &linii, bool pastreazaLiniile)>;
BonFiscalDinAviz &bonFiscalDinAviz();

} // namespace avizevechi

// The register of issued delivery notes: found by number or by period and
// text filters, sorted and coloured; its current row is the note every
// command of its menu acts on.
//
// avizeVechi.cpp: the window, the list, the searches, the sort, the colours,
// the spreadsheet and the copies of a note's lines into other windows.
// avizeVechiComenzi.cpp: the context menu, its enabling, and the cancel,
// delete, stock, flag and date commands.
class TavizeVechiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TavizeVechiFM(QWidget *parent = nullptr);
    ~TavizeVechiFM() override;

    // --- The list ---
    platform::Query *avizeVechiQ = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QString textSelectCurent;
    int modCautare = 0; // 1 by number, 2 by period
    QColor culoareAviz = QColor(Qt::black);
    bool printareInSerie = false;

    // --- Searches and filters ---
    QLineEdit *avizEB = nullptr;
    QPushButton *okBB = nullptr;
    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QLineEdit *beneficiarEB = nullptr;
    QLineEdit *denProdusEB = nullptr;
    QLineEdit *adresaEB = nullptr;
    QLineEdit *observatiiEB = nullptr;
    QLineEdit *observatiiBeneficiarEB = nullptr;
    QLineEdit *adresapunctlucruEB = nullptr;
    QPushButton *BitBtn3 = nullptr;

    // --- Print options ---
    QCheckBox *inclusivTVACB = nullptr;
    QCheckBox *faraStampilaCB = nullptr;
    QCheckBox *afiseazaPretCB = nullptr;
    QCheckBox *afiseazaTotalCB = nullptr;
    QCheckBox *afiseazaUltimulPretFurnizorCB = nullptr;
    platform::Query *coloaneQ = nullptr;
    platform::ui::LookupCombo *limbaDBLCB = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *culoareLL = nullptr;
    QCheckBox *duplicatCB = nullptr;
    QLineEdit *duplicatEB = nullptr;

    // --- Buttons ---
    QPushButton *vizualiz2007BB = nullptr;
    QPushButton *printeazaInSerieBB = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // --- EDI: the package panel of the chain variant ---
    QFrame *panelColeteLeroy = nullptr;
    QLineEdit *unitpercoletEB = nullptr;
    platform::Query *PackageTypeQ = nullptr;
    platform::ui::LookupCombo *PackageTypeDBLCB = nullptr;
    QPushButton *BitBtn6 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    bool modEdiLeroy = false;

    // --- Menus ---
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr; // the language box's
    QMenuBar *MainMenu1 = nullptr;
    // The command of a component name; nullptr when none.
    QAction *comanda(const QString &componenta) const;
    // What the enabling rule decided for a command; a command whose work
    // belongs to a window the program has not registered stays disabled
    // whatever the rule says.
    static bool activDupaRegula(const QAction *comanda);

    // Printing a note: the preview, or the printer while printing in series.
    std::function<void(int idDoc)> tiparesteAviz;

    // --- The list (avizeVechi.cpp) ---
    QString textSelectAvize() const;
    void incarcaListaAvize();
    void okBBClick();
    void avizEBKeyPress(QChar &tasta);
    void avizEBDblClick();
    void delaEBClick();
    void panalaEBClick();
    void BitBtn3Click();
    void DBGrid1TitleClick(int coloana);
    struct CuloriRand
    {
        QColor fundal; // invalid: the grid's own
        QColor font;   // invalid: the grid's own
    };
    CuloriRand DBGrid1DrawColumnCell(int rand) const;
    void DBGrid1DblClick();
    void avizeVechiDSDataChange();
    void duplicatCBClick();
    void culoareLLClick();
    void BitBtn4Click();
    void BitBtn2Click();
    void vizualiz2007BBClick();
    void printeazaInSerieBBClick();
    void incarcaAvizInFereastraAviz();
    // The selected note's lines onto the till, after its own lines or in
    // their place.
    void incarcaAvizInBonFiscal(bool pastreazaLiniile);
    void Pastreazaproduseledejaincarcate1Click();
    void NUpastraproduseledejaincarcate1Click();
    // The list reopened on the same note.
    void reimprospateazaLista();

    // --- Commands (avizeVechiComenzi.cpp) ---
    void PopupMenu1Popup();
    bool poateModificaAviz();
    // E-transport: the declaration, its list, the note's UIT and the
    // declaration's data written onto the note.
    etransport::DocumentRegistru avizPentruETransport() const;
    void GenereazaDECLARATIEETransportlafacturaselectata1Click();
    void GenereazaDECLARATIEETransportfarapreluareautomatafacturilor1Click();
    void SituatieDECLARATIIETransport1Click();
    void seteazaUitAviz();
    void Scriepedocumentdatedeclaratietransport1Click();
    QString numeAngajatAviz();
    // EDI despatch advice (avizeVechiEdi.cpp).
    void GenereazafisierlEDIXML1Click();
    void genereazaFisierEdiXml();
    void BitBtn1Click();
    void BitBtn6Click();
    void AnuleazaAvuzulselectat1Click();
    void STERGEAVIZULselectat1Click();
    void ScadepozitiiledinAVIZdinSTOC1Click();
    void NUSCADEdinstocpozitiiledinAVIZ1Click();
    void Normal1Click();
    void RestranseNivel11Click();
    void FoarterestranseNivel21Click();
    void afiseazacutvaMIClick();
    void afiseazafaratvaMIClick();
    void inchisMIClick();
    void avizulNuSeFactureazaMIClick();
    void docinternMIClick();
    void Corecetazadataintocmiriiavizului1Click();
    void SchimbaformatavizA4A51Click();
    void Schimbafirmaclient1Click();
    void Exportavizulinfisier1Click();
    void Dictionar1Click();
    void DeschideDictionar1Click();
    void Schimbadelegat1Click();
    void Corecteazaobservatiilaavizsublistadeproduse1Click();
    void Corecteazainformatiiscrisesubrubricabeneficiar1Click();
    void CorecteazaDESCRIEREAVIZ1Click();
    void DuplicaAVIZ1Click();
    void DuplicaAVIZpreluareavizpeteren1Click();
    void Clickaicipenturavedeameniuriledisponibile1Click();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void construiesteMeniurile();
    void construiestePanelColeteLeroy(QVBoxLayout *radacina);
    void seteazaFlag(const QString &sql);
    void corecteazaText(TmodifTextDocumentFM *dialog, QString &tipDocument, int &idDocument,
                        const QString &coloana);
    int idDocSelectat() const;
    QString sqlBaza;      // the search's SQL before its ORDER BY
    int coloanaOrdonare = -1;
    bool ordonareDescrescatoare = false;
};

TavizeVechiFM *avizeVechiFM();
