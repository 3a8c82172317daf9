#pragma once

#include "platform/ui/form.h"

class QAction;
class QByteArray;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The partner companies (clients and suppliers, companies and persons): the
// list with its search and filters, the current partner's accounts and
// contact persons, and the picker every document window uses.
//
// Picker: the opener may write Edit1 (the list opens filtered by it) or
// codFiscalEB, shows the window modally and, after it closes, reads the
// members below. There is no cancel: every close publishes the current row;
// with an empty list the members keep their earlier values and idFirmaCurenta is 0.
class TprelClientiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelClientiFM(QWidget *parent = nullptr);
    ~TprelClientiFM() override;

    // Published when the window closes, from the current list row.
    int idFirmaAleasa = 0;
    QString denFirmaAleasa;
    QString codFiscalFirmaAleasa;
    QString nrRegComFirmaAleasa;
    QString adresaFirmaAleasa;
    QString judetFirmaAleasa; // the county's name
    QString mesajFirmaAleasa;
    int idPunctLucruAles = 0; // 0 when the row has no work point
    QString denPunctLucruAles;
    QString codFiscalPunctLucruAles;
    QString nrRegComPunctLucruAles;
    QString adresaPunctLucruAles;
    QString codJudetPunctLucruAles;
    QString codTaraPunctLucruAles;
    // The partner of the current row, kept at every change of row (0 for an empty list).
    int idFirmaCurenta = 0;

    // Search area.
    QLineEdit *Edit1 = nullptr; // name or fiscal code (contains)
    QLineEdit *Edit2 = nullptr; // address (contains)
    QLineEdit *cautaPersoanaContactEB = nullptr;
    QLineEdit *cautaTelefonEB = nullptr;
    QLineEdit *cautaEmailEB = nullptr;
    QLineEdit *cautaCardEB = nullptr;
    QRadioButton *toateRB = nullptr;
    QRadioButton *furnizoriRB = nullptr;
    QRadioButton *clientiRB = nullptr;
    QCheckBox *firmeInchiseCB = nullptr;
    QCheckBox *dataNastereCB = nullptr;
    QCheckBox *afiseazaDataPreluareCB = nullptr;
    QPushButton *afiseazaBB = nullptr;
    QPushButton *adaugFirmaBB = nullptr;
    platform::ui::DbGrid *firmaTvaLaIncasareDBG = nullptr;

    // The list.
    QLabel *Label11 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu2 = nullptr;          // the list's commands
    QAction *FirmaNoua1 = nullptr;
    QAction *CorecteazaDenumirea1 = nullptr;
    QAction *CorecteazaAdresa1 = nullptr;
    QAction *CorecteazaNrRegCom1 = nullptr;
    QAction *CorecteazaCif1 = nullptr;
    QAction *Agendafirma1 = nullptr;
    QAction *Adaugapersoanecontactfirma1 = nullptr;
    QAction *Stabilesteordinea1 = nullptr;
    QAction *Stabilestelimita1 = nullptr;
    QAction *ContAnalitic1 = nullptr;
    QAction *StergeFirma1 = nullptr;
    QAction *InchideFirma1 = nullptr;
    QAction *DeschideFirma1 = nullptr;
    QAction *TvaIncasareStart1 = nullptr;
    QAction *TvaIncasareFinal1 = nullptr;
    QAction *TermenPlata1 = nullptr;
    QAction *AsociazaAgenti1 = nullptr;
    QAction *PuncteLucru1 = nullptr;
    QAction *SAGAexportlistafirme1 = nullptr;
    QMenu *persoaneContactePM = nullptr;  // the contact grid's commands
    QAction *AdaugaPersoaneContact1 = nullptr;
    QAction *NuAfisaPersoana1 = nullptr;
    QAction *AfiseazaPersoana1 = nullptr;
    QAction *AtribuieCARD1 = nullptr;
    QAction *NotificareSold1 = nullptr;
    QAction *ScoateNotificareSold1 = nullptr;
    QMenu *conturiBancaPM = nullptr;      // the account grid's commands
    QAction *StergeContBancar1 = nullptr;
    QMenu *tvaIncasarePM = nullptr;       // the VAT-period grid's commands
    QMenu *functionalitatiMM = nullptr;   // the window menu "Functionalitati in Fereastra"
    QAction *Help1 = nullptr;

    // Beside the list.
    platform::ui::DbGrid *DBGrid2 = nullptr; // bank accounts
    QPushButton *adaugContBB = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    platform::ui::LookupCombo *bancaLCB = nullptr;
    QPushButton *bancaNouaBB = nullptr;
    QLineEdit *contEB = nullptr;
    QPushButton *salvezContBB = nullptr;
    QPushButton *renuntaContBB = nullptr;
    platform::ui::DbGrid *persoaneContactDBG = nullptr;
    QCheckBox *afiseazaToatePersoaneleCB = nullptr;
    QPushButton *adaugaPersoanaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QPushButton *BitBtn2 = nullptr; // "Exporta lista de firme in fisier"
    QPushButton *BitBtn9 = nullptr; // "Exporta lista firme"
    QFrame *firmaBlocataPanel = nullptr;
    QPushButton *ascundeBlocataBB = nullptr; // "X" of firmaBlocataPanel
    QPushButton *modifBB = nullptr; // "Completari date Firma"
    QAction *nuAfiseazaBlocataMI = nullptr;
    QAction *afiseazaBlocataMI = nullptr;
    QAction *schimbaZonaMI = nullptr;

    // The period panel of the accounting export.
    QFrame *perioadaPanel = nullptr;
    QFrame *&panelSagaExportaFirmePerioada = perioadaPanel;
    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QPushButton *inFisierDBFSagaBB = nullptr;
    QPushButton *BitBtn11 = nullptr; // "In fisier Excel"
    QPushButton *BitBtn13 = nullptr;
    QPushButton *renuntaSAGABB = nullptr;
    platform::Query *firmeSagaClientiQ = nullptr;
    platform::Query *firmeSagaFurnizoriQ = nullptr;
    platform::ui::DbGrid *firmeSagaClientiDBG = nullptr;
    platform::ui::DbGrid *firmeSagaFurnizoriDBG = nullptr;

    // The detail panel of a new or incomplete partner.
    QFrame *panelJos = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *codFiscalEB = nullptr;
    QLineEdit *denClientEB = nullptr;
    QLineEdit *regComertEB = nullptr;
    QLineEdit *sediuEB = nullptr;
    QLineEdit *localitateaEB = nullptr;
    platform::ui::LookupCombo *taraLCB = nullptr;
    QAction *AdaugaTara1 = nullptr; // popup of the country lookup
    QLabel *Label4 = nullptr;       // "Judetul :"
    platform::ui::LookupCombo *judetLCB = nullptr;
    QLabel *zonaLL = nullptr;
    platform::ui::LookupCombo *zonaDBLCB = nullptr;
    QLabel *contAnaliticLL = nullptr;
    QLineEdit *contAnaliticEB = nullptr;
    QLineEdit *functiaEB = nullptr;
    QLineEdit *numeEB = nullptr;
    QLineEdit *telefonEB = nullptr;
    QLineEdit *emailEB = nullptr;
    QPushButton *BitBtn1 = nullptr; // the save; its caption names the mode
    QPushButton *BitBtn4 = nullptr; // look-up by fiscal code
    QPushButton *BitBtn5 = nullptr; // look-up by name
    QPushButton *BitBtn8 = nullptr; // hides the panel
    QPlainTextEdit *Memo2 = nullptr; // page lines of the company look-up

    platform::Query *listaFirmeQ = nullptr;
    platform::Query *conturiBancaQ = nullptr;
    platform::Query *persoaneContactQ = nullptr;
    platform::Query *firmaTvaLaIncasareQ = nullptr;
    platform::Query *judetQ = nullptr;
    platform::Query *taraQ = nullptr;
    platform::Query *zonaQ = nullptr;      // the zones of the detail panel
    platform::Query *zonaJudetQ = nullptr; // zone-county links
    platform::Query *bancaQ = nullptr;

    // The list statement, run by "Afiseaza / Cauta" and by the search events.
    void afiseazaBBClick();
    void afiseazaFirmaSelectata();
    void listaFirmeDSDataChange();
    // A click on a column title: the list in that column's order, without row limit.
    void DBGrid1TitleClick(int coloana);
    void DBGrid1DrawColumnCell(int rand, QFont &font, QColor &culoareText);
    void DBGrid1DblClick();
    void Edit1KeyUp();
    void Edit1Change();
    void Edit1DblClick();
    void Edit2KeyUp();
    void Edit2Change();
    void Edit2DblClick();
    void cautaPersoanaContactEBChange();
    void cautaTelefonEBChange();
    void cautaEmailEBChange();
    void cautaCardEBChange();
    void adaugFirmaBBClick();
    void BitBtn8Click();
    void adaugaPersoanaBBClick();
    void afiseazaToatePersoaneleCBClick();
    void iesireBBClick();
    void delaEBClick();
    void panalaEBClick();
    void BitBtn13Click();

    // Adding and completing a partner.
    void pregatesteFirmaNoua();
    void pregatesteZone();
    void modifBBClick();
    void BitBtn1Click();
    bool verificaDuplicateFirmaNoua();
    // Lists the partners whose column equals the compared value (ignoring case,
    // blanks and, for the fiscal code, the "RO" prefix) and asks whether to go
    // on. The column is "denfirma", "codfiscal" or "nrregcom"; kinds: 0 name,
    // 1 fiscal code, 2 registry number of a new partner, 3 at completion, 4 in
    // the registry-number correction (`valoare` then carries the typed number).
    bool verificaFirmeExistente(const QString &coloana, int tip, const QString &textIntro, const QString &titlu,
                                const QString &valoare = QString());
    QString formeazaRandFirmaGasita(const platform::Query &q, int tip);
    void taraLCBCloseUp();
    void AdaugaTara1Click();
    void judetDSDataChange();
    void alegeZonaDupaJudet();

    // Commands on the current partner.
    bool areCelMultCinciDocumente();
    void reimprospateazaListaFirme();
    void deschidePersoaneContact();
    void PopupMenu2Popup();
    void CorecteazaDenumirea1Click();
    void CorecteazaAdresa1Click();
    void CorecteazaNrRegCom1Click();
    void CorecteazaCif1Click();
    void ContAnalitic1Click();
    void SchimbaZona1Click();
    void InchideFirma1Click();
    void DeschideFirma1Click();
    void afiseazaBlocataMIClick();
    void nuAfiseazaBlocataMIClick();
    void firmaBlocataPanelClick();
    void StergeFirma1Click();
    void TvaIncasare1Click(bool final);
    void Stabilesteordinea1Click();
    void AsociazaAgenti1Click();
    void Agendafirma1Click();
    void PuncteLucru1Click();
    void adaugContBBClick();
    void bancaNouaBBClick();
    void contEBExit();
    void salvezContBBClick();
    void StergeContBancar1Click();
    void seteazaPersoana(const char *coloana, bool valoare);
    void persoaneContactePMPopup();
    void BitBtn9Click();
    void Help1Click();

    // Company look-up from the public company-information page.
    void BitBtn4Click();
    void BitBtn5Click();
    // Reads the captured page source into Memo2 and fills the detail boxes.
    void preiaDateFirmaDinSursa(const QByteArray &sursa);

    // Exports.
    void BitBtn2Click();
    void SAGAexportlistafirme1Click();
    void inFisierDBFSagaBBClick();
    void exportaFirmeSagaDbf();
    void renuntaSAGABBClick();

    void FormActivate() override;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void reiaListaDacaTextulCere(QLineEdit *caseta);
    void ascundePanouDetalii();
    // Reopens the contact grid of the current partner.
    void afiseazaPersoaneContact();
    void coloreazaControlActiv(QWidget *control);
    // Builders of the parts of the window, one per concern.
    QWidget *construiestePanouDetalii();
    void construiesteMeniuri();
    QWidget *construiestePanouPerioada();
    // The current partner's text column ("" on an empty list).
    QString campCurent(const char *camp) const;
    bool areFirmaCurenta() const;
    // Widths and hidden columns of the list, which every reopening resets.
    void aplicaColoaneLista();

    // The last list statement without its ordering and row limit.
    QString sqlListaFirme;
    // The box that holds the focus colour.
    QWidget *controlActiv = nullptr;
    // The fiscal code the row display last wrote into codFiscalEB; another
    // text found there at showing was written by the opener.
    QString m_codFiscalAfisat;
    bool m_cuZone = false;
    // The country shown in the detail panel is Romania.
    bool esteRomania() const;
};

TprelClientiFM *prelClientiFM();

// True when the partner has at most 5 documents and at most 5 issued
// invoices: a correction of its identity then reaches few documents.
bool firmaAreCelMultCinciDocumente(int idFirma);
