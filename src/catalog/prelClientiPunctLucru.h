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

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The work points of partners (shops, warehouses, delivery addresses) with
// their contact persons, and the EDI identities (GLN and postal address) of
// partners and of their work points. The partner list repeats a set of the
// partner window's commands.
class TprelClientiPunctLucruFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelClientiPunctLucruFM(QWidget *parent = nullptr);
    ~TprelClientiPunctLucruFM() override;

    // Partner part.
    QLineEdit *Edit1 = nullptr; // name or fiscal code (contains)
    QLineEdit *Edit2 = nullptr; // address (contains)
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QGroupBox *panelEDI = nullptr;
    QLineEdit *stradaEDIEB = nullptr;
    QLineEdit *localitateaEDIEB = nullptr;
    QLineEdit *numarEDIEB = nullptr;
    QLineEdit *codPostalEDIEB = nullptr;
    QLineEdit *glnEDIEB = nullptr;
    QCheckBox *permitePreluareEDICB = nullptr;
    QPushButton *salveazaEDIBB = nullptr;

    // Work-point part.
    QLabel *punctDeLucruLL = nullptr;
    QPushButton *Button1 = nullptr; // "Adaugare / Corectie punct lucru"
    QPushButton *BitBtn3 = nullptr; // export of the work points
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Completeazacampurile1 = nullptr;
    QAction *Stergepunctuldelucruselectat1 = nullptr;
    QAction *inchidePunctLucruMI = nullptr;
    QAction *deschidePunctLucruMI = nullptr;
    QLabel *persoaneContactLL = nullptr;
    QCheckBox *doarPersoaneDeLaPunctulDeLucruCB = nullptr;
    QPushButton *adaugarePersoaneBB = nullptr;
    platform::ui::DbGrid *persoaneContactDBG = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Completeazacampuripersoanacontact1 = nullptr;
    QAction *Stergeperosanadecontactselectata1 = nullptr;
    QGroupBox *panelEDIPL = nullptr;
    QLineEdit *stradaEDIEBPL = nullptr;
    QLineEdit *localitateaEDIEBPL = nullptr;
    QLineEdit *numarEDIEBPL = nullptr;
    QLineEdit *codPostalEDIEBPL = nullptr;
    QLineEdit *glnEDIEBPL = nullptr;
    QCheckBox *permitePreluareEDICBPL = nullptr;
    QPushButton *salveazaEDIBBPL = nullptr;

    // The work-point panel.
    QGroupBox *panelPunctLucru = nullptr;
    QLineEdit *codFiscalEB = nullptr;
    QLineEdit *denClientEB = nullptr;
    QLineEdit *regComertEB = nullptr;
    QLineEdit *sediuEB = nullptr;
    platform::ui::LookupCombo *taraLCB = nullptr;
    QLabel *judetLL = nullptr;
    platform::ui::LookupCombo *judetLCB = nullptr;
    QPushButton *BitBtn4 = nullptr; // company look-up by fiscal code
    QCheckBox *modifPunctLucruCB = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Salvez punctul de lucru"
    QPlainTextEdit *Memo2 = nullptr;

    // The contact panel.
    QGroupBox *panelPersoaneContact = nullptr;
    QLineEdit *functiaEB = nullptr;
    QLineEdit *numeEB = nullptr;
    QLineEdit *telefonEB = nullptr;
    QLineEdit *emailEB = nullptr;
    QCheckBox *modifDatePersoanaCB = nullptr;
    QPushButton *BitBtn2 = nullptr; // "Salvez persoana contact"
    QPushButton *iesireBB = nullptr;

    platform::Query *listaFirmeQ = nullptr;
    platform::Query *listaPunctLucruQ = nullptr;
    platform::Query *persoaneContactQ = nullptr;
    platform::Query *taraQ = nullptr;
    platform::Query *judetQ = nullptr;

    void afiseazaListaFirme();
    void afiseazaPuncteLucru();
    void afiseazaPersoaneContact();
    void completeazaCampuriPunctLucru();
    void afiseazaEDIFirma();
    void afiseazaEDIPunctLucru();
    void activeazaEDIFirma(bool activ);
    void activeazaEDIPunctLucru(bool activ);
    void listaFirmeDSDataChange();
    void listaPunctLucruDSDataChange();
    void taraLCBCloseUp();
    void Button1Click();
    void BitBtn1Click();
    bool verificaDuplicatePunctLucruNou();
    bool verificaPuncteLucruExistente(const QString &coloana, const QString &valoare, const QString &textIntro,
                                      const QString &titlu);
    void modifPunctLucruCBClick();
    void Completeazacampurile1Click();
    void Stergepunctuldelucruselectat1Click();
    void inchidePunctLucruMIClick();
    void deschidePunctLucruMIClick();
    void PopupMenu1Popup();
    void BitBtn3Click();
    void BitBtn4Click();
    void preiaDateFirmaDinSursa(const QByteArray &sursa);
    void adaugarePersoaneBBClick();
    void BitBtn2Click();
    void modifDatePersoanaCBClick();
    void Completeazacampuripersoanacontact1Click();
    void Stergeperosanadecontactselectata1Click();
    void salveazaEDIBBClick();
    void salveazaEDIBBPLClick();
    bool areCelMultCinciDocumente();

protected:
    void FormShow() override;

private:
    void construiesteMeniuFirme();
    int idFirmaSelectata() const;
    int idPunctLucruSelectat() const;
    void salveazaEDI(bool punctLucru);
    // The country and county lists read again.
    void deschideTariJudete();
    // The selected firm's country, county, fiscal code, name and register
    // number in the boxes of a new point of work.
    void completeazaDinFirma();
};

TprelClientiPunctLucruFM *prelClientiPunctLucruFM();

// The contact person's boxes bound to :pfunctia, :pnumeprenume, :ptelefon and
// :pemail, each trimmed, an empty one NULL.
void legaPersoanaContact(platform::Query &q, const QLineEdit *functia, const QLineEdit *nume,
                         const QLineEdit *telefon, const QLineEdit *email);
