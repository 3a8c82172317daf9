#pragma once

#include "platform/ui/form.h"

class QAction;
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
    QAction *Adaugapersoanecontactfirma1 = nullptr;
    QMenu *persoaneContactePM = nullptr;  // the contact grid's commands
    QAction *AdaugaPersoaneContact1 = nullptr;
    QAction *AtribuieCARD1 = nullptr;

    // Beside the list.
    platform::ui::DbGrid *DBGrid2 = nullptr; // bank accounts
    QPushButton *adaugContBB = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    platform::ui::DbGrid *persoaneContactDBG = nullptr;
    QCheckBox *afiseazaToatePersoaneleCB = nullptr;
    QPushButton *adaugaPersoanaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QPushButton *BitBtn2 = nullptr; // "Exporta lista de firme in fisier"
    QPushButton *BitBtn9 = nullptr; // "Exporta lista firme"
    QFrame *firmaBlocataPanel = nullptr;
    QPushButton *modifBB = nullptr; // "Completari date Firma"
    QAction *nuAfiseazaBlocataMI = nullptr;
    QAction *afiseazaBlocataMI = nullptr;
    QAction *schimbaZonaMI = nullptr;

    // The period panel of the accounting export.
    QFrame *perioadaPanel = nullptr;
    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QPushButton *BitBtn13 = nullptr;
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
    platform::ui::LookupCombo *judetLCB = nullptr;
    QLabel *contAnaliticLL = nullptr;
    QLineEdit *contAnaliticEB = nullptr;
    QPushButton *BitBtn8 = nullptr; // hides the panel
    QPlainTextEdit *Memo2 = nullptr; // page lines of the company look-up

    platform::Query *listaFirmeQ = nullptr;
    platform::Query *conturiBancaQ = nullptr;
    platform::Query *persoaneContactQ = nullptr;
    platform::Query *firmaTvaLaIncasareQ = nullptr;
    platform::Query *judetQ = nullptr;
    platform::Query *zonaQ = nullptr;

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

    void FormActivate() override;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void reiaListaDacaTextulCere(QLineEdit *caseta);
    void ascundePanouDetalii();
    void deschidePersoaneContact();
    void coloreazaControlActiv(QWidget *control);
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
};

TprelClientiFM *prelClientiFM();
