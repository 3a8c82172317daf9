#pragma once

#include "platform/ui/form.h"

#include <QList>
#include <QPair>
#include <QVariant>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QWidget;

namespace platform {
class Field;
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
}

// "Situatie Incasare Facturi Emise": the issued invoices with what was
// collected on each, the rest and a collection state, built by the server into
// the connection's table situatieIncasariTMP; below, the invoice's
// collections, the partner's unattached collections and the status tabs.
// The actions live in situatieFacturiEmiseActiuni.cpp, the balance reminders
// in situatieFacturiEmiseNotificare.cpp, the spreadsheets in
// situatieFacturiEmiseExcel.cpp.
class TsituatieFacturiEmiseFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsituatieFacturiEmiseFM(QWidget *parent = nullptr);
    ~TsituatieFacturiEmiseFM() override;

    // Written by the opener: 0 period list, 1 search by the number in Edit1.
    int modDeschidere = 0;
    // 0 first showing, 1 search by number, 2 period list, 3 alert.
    int modLista = 0;
    QString sqlSituatie;
    bool existaZone = false;

    // Filters.
    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QLineEdit *delaScadentaEB = nullptr;
    QLineEdit *panalaScadentaEB = nullptr;
    QLineEdit *denFirmaEB = nullptr;
    QLineEdit *denFacturaEB = nullptr;
    QLineEdit *usernameEB = nullptr;
    QLineEdit *agentEB = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QCheckBox *doarIncasarileDinPerioadaCB = nullptr;
    QCheckBox *inclusivProformeCB = nullptr;
    QCheckBox *afiseazaNeachitateCB = nullptr;
    QCheckBox *afiseazaExcluseCB = nullptr;
    platform::ui::ListView *zonaLV = nullptr;
    QCheckBox *toateZonaCB = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QLabel *mesajLL = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *cautareExactaCB = nullptr;
    QPushButton *okBB = nullptr;
    QLabel *totalNeincasatLL = nullptr;
    QPushButton *excelBB = nullptr;
    QCheckBox *detaliiCB = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *alertaFacturiBB = nullptr;
    QCheckBox *trimiteNotificareCB = nullptr;
    QPushButton *iesireBB = nullptr;

    // The list and the details.
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLabel *detaliiLL = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *ataseazaBB = nullptr;
    QPushButton *detaseazaBB = nullptr;
    QTabBar *TabSet1 = nullptr;
    QStackedWidget *zonaTab = nullptr;
    platform::ui::DbGrid *alteIncasariClientDBG = nullptr;
    QWidget *explicatiiPanel = nullptr;
    QLineEdit *observatiiEB = nullptr;
    QPushButton *salveazaExplicatiiBB = nullptr;
    platform::ui::DbGrid *DBGrid3 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    platform::ui::LookupCombo *DBLookupComboBox1 = nullptr;
    QLineEdit *dataStatusEB = nullptr;
    QPlainTextEdit *obsStatusMM = nullptr;
    QPushButton *salveazaStatusBB = nullptr;
    platform::ui::DbGrid *DBGrid4 = nullptr;
    QPlainTextEdit *DBMemo2 = nullptr;
    platform::ui::LookupCombo *DBLookupComboBox2 = nullptr;
    QLineEdit *dataStatusIncasareEB = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *stalveazaStatusIncasareBB = nullptr;

    // The balance reminder panel.
    QWidget *panelNotificare = nullptr;
    QLineEdit *persoanaFromEB = nullptr;
    QLineEdit *emailFromEB = nullptr;
    QLineEdit *userEB = nullptr;
    QLineEdit *passEB = nullptr;
    QLineEdit *emailreplytoEB = nullptr;
    QLineEdit *emailccEB = nullptr;
    QLineEdit *subiectEmailEB = nullptr;
    QLineEdit *emailToEB = nullptr;
    QPlainTextEdit *antetMM = nullptr;
    QRadioButton *notificareDoarLaClientRB = nullptr;
    QRadioButton *notificareLaToataListaRB = nullptr;
    QPushButton *trimiteNotificareBB = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *configureazaEmailBB = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // Menus.
    QMenu *PopupMenu2 = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Modificazonafirma1 = nullptr;
    QAction *Modificazonafirma2 = nullptr;
    QAction *marcheazaRI = nullptr;
    QAction *demarcheazaRI = nullptr;
    QAction *marcheazaRI2 = nullptr;
    QAction *demarcheazaRI2 = nullptr;
    QAction *Stergeincasarea1 = nullptr;

    platform::Query *fsVechiQ = nullptr;
    platform::Query *listaPlatiFacturaQ = nullptr;
    platform::Query *alteIncasariClientQ = nullptr;
    platform::Query *statusIstoricQ = nullptr;
    platform::Query *statusIstoricIncasareQ = nullptr;
    platform::Query *statusQ = nullptr;
    platform::Query *monedaQ = nullptr;
    platform::Query *frazaEmailConfigQ = nullptr;

    // The builder.
    void incarcaSituatia();
    QString construiesteSqlSituatie(QList<QPair<QString, QVariant>> &parametri);
    QString construiesteSqlCautare(QList<QPair<QString, QVariant>> &parametri);
    // The conditions both lists end with (marks, zones, currency); the statement is kept in sqlSituatie.
    QString incheieSqlSituatie(QString sql, QList<QPair<QString, QVariant>> &parametri);
    QString construiesteFiltruZone(QList<QPair<QString, QVariant>> &parametri) const;
    QString textZoneSelectate() const;
    void calculeazaTotalNeincasat();

    // The window.
    void BitBtn2Click();
    void okBBClick();
    void alertaFacturiBBClick();
    void BitBtn4Click();
    void afiseazaIncasariFactura();
    void afiseazaIncasariNeatasate();
    void TabSet1Click();
    void ordoneaza(const QString &camp);

    // The actions.
    void preiaIncasareFactura();
    void emiteChitantaFactura();
    void emiteChitantaMaiMulteFacturi();
    // The till, preset with the invoice and a line for what is left to collect.
    void EmiteBONFISCALlafacturaselectata1Click();
    // The status nomenclature, then the statuses read again.
    void PreluareCorectienomenclatorSTATUS1Click();
    void preiaIncasareMaiMulteFacturi();
    void stergeIncasareSelectata();
    void ataseazaIncasareLaFactura(bool redeschideLista);
    void scoateIncasareDeLaFactura();
    void Modificadescrierefactura1Click();
    bool areDreptModificareFactura();
    QString numeAutorFactura();
    void Modificazonafirma1Click();
    void ModificaDatascadenta1Click();
    void marcheazaRIClick();
    void demarcheazaRIClick();
    void MarcheazatoatefacturileINCASATEINTEGRALsanumaiaparainlista1Click();
    // The selected invoice previewed on the standard invoice form, read from
    // the database; nothing for an empty list, and an error ends it quietly.
    void tiparesteFactura();

    // Statuses and explanations.
    void salveazaStatusBBClick();
    void stalveazaStatusIncasareBBClick();
    void ModificaExplicatii1Click();
    void salveazaExplicatiiBBClick();

    // The balance reminders.
    void trimiteNotificareCBClick();
    void emailToEBChange();
    void trimiteNotificareBBClick();

    // The spreadsheets.
    void excelBBClick();
    void GenereazainfisierExceltoateincasarileneatasatelaofacturapentrutoatefirmele1Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    QList<QPair<QString, QVariant>> parametriLista;
    QString sqlLista;

    void deschideLista();
    void redeschideLaRand();
    void redeschideIncasariFactura();
    void actualizeazaMarcaje();
    // Marks the selected invoice as collected, or takes the mark off.
    void marcheazaSelectata(bool incasata);
    void deschideStatusuri();
    bool salveazaStatus(const QString &coloana, int id, platform::ui::LookupCombo *combo, QLineEdit *data,
                        QPlainTextEdit *observatii);
    void mesajReincarcare();
    int idFacturaCurenta() const;
    int idPlataCurenta() const;
    // A column of the selected invoice's row of the snapshot.
    platform::Field campSnapshot(const QString &nume) const;
    QString camp(const QString &nume) const;
    QString dataCamp(const QString &nume) const;
};

TsituatieFacturiEmiseFM *situatieFacturiEmiseFM();
