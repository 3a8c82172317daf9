#pragma once

#include "platform/ui/form.h"

#include <QStringList>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
}
namespace conector {
class Cerere;
class PanouStatus;
}

// What tells the e-invoice list from the e-transport list: its table, its
// texts and the connector's paths.
struct TexteListaAnaf
{
    QString obiect;            // objectName of the window
    QString titlu;             // caption
    QString antet;             // heading over the list
    QString grupFiltru;
    QString sqlLista;          // start of the list query
    QString filtruText;        // condition of the text box, with :ptext
    QString filtruIndex;       // condition of the index box, with :pindex
    bool filtruDataFactura = false;
    QString ordine;
    QString etichetaIndex;
    QString tabela;            // anaf_efactura / rot_anaf_etransport
    QString sqlAudit;
    QStringList coloane, titluriColoane;
    QStringList coloaneAudit, titluriAudit;
    QString textTrimiteToate, caleTrimiteToate;
    QString textStatus, caleStatus;
    QString textTrimiteSelectat, asteptareSelectat;
    QString campRand;          // the field that names a row in questions
    // Pop-up texts and messages (factura / declaratia).
    QString blocheaza, blocheazaIndiciu, deblocheaza, deblocheazaIndiciu, sterge, dejaBlocata;
    QString intrebareBlocare, intrebareDeblocare, intrebareStergere, trimisaNuSeSterge;
    QString prefixIntrebareBlocare, prefixIntrebareDeblocare, prefixIntrebareStergere;
};

// The list of documents queued for the tax authority: filtered by queuing
// date, text, index, invoice date and states; sent, followed, blocked and
// deleted through the local connector, with each row's audit below.
class ListaTrimitereAnaf : public platform::ui::Form
{
    Q_OBJECT

public:
    ListaTrimitereAnaf(const TexteListaAnaf &texte, QWidget *parent);
    ~ListaTrimitereAnaf() override;

    bool conectorPornit = false;
    bool operatieInCurs = false;

    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QLineEdit *beneficiarEB = nullptr;
    QLineEdit *indexEB = nullptr;
    QLineEdit *dataEmiteredelaEB = nullptr;
    QLineEdit *dataEmiterepanalaEB = nullptr;
    QPushButton *afiseazaBB = nullptr;
    QPushButton *BitBtn4 = nullptr;
    platform::ui::ListView *stareTrimitereLV = nullptr;
    platform::ui::ListView *statusTrimitereLV = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *blocheazaMI = nullptr;
    QAction *deblocheazaMI = nullptr;
    QAction *stergeMI = nullptr;
    QAction *trimiteSelectatMI = nullptr;
    QPushButton *trimiteFacturiBB = nullptr;
    QPushButton *actualizeazaStatusBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QWidget *panelMesaj = nullptr;
    QLabel *mesajLL = nullptr;
    QLabel *auditTrimiteriLL = nullptr;
    platform::ui::DbGrid *auditDBG = nullptr;
    conector::PanouStatus *panelStatusServer = nullptr;
    platform::Query *listaQ = nullptr;
    platform::Query *auditQ = nullptr;
    // The hidden browser: the request to the connector.
    conector::Cerere *CppWebBrowser1 = nullptr;

    void afiseazaBBClick();
    void BitBtn4Click();
    void listaDSDataChange();
    void trimiteFacturiBBClick();
    void actualizeazaStatusBBClick();
    void trimiteSelectatClick();
    void CppWebBrowser1NavigateComplete2();
    void CppWebBrowser1NavigateError(const QString &motiv);
    void BitBtn3Click();
    void BitBtn1Click();
    void verificaStatusBBClick();
    void blocheazaClick();
    void deblocheazaClick();
    void stergeClick();
    void PopupMenu1Popup();

    QString pregatesteInterogareLista();
    void afiseazaAudit();
    void seteazaOperatieInCurs(bool inCurs);
    void blocheaza(bool blocat);
    void stergeDinLista();

protected:
    void FormShow() override;
    // The title and subtitle of the list's spreadsheet.
    virtual void exportaLista() = 0;
    // The address of the send-selected action for the current row.
    virtual QString adresaTrimiteSelectat() = 0;
    // Runs between the waiting check and the request of "send all".
    virtual void inainteDeTrimiteToate() {}
    virtual QString titluAudit() = 0;

    QString camp(const QString &nume) const;
    bool listaGoala() const;
    QMenuBar *meniu = nullptr;
    QGroupBox *grupFiltru = nullptr;
    QWidget *randDataFactura = nullptr;
    TexteListaAnaf t;

private:
    void actiuneConector(const QString &cale, const QString &asteptare, bool faraVerificare = false);
    void alegeData(QLineEdit *caseta);
    bool intreaba(const QString &text);
};
