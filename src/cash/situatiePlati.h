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
class QStackedWidget;
class QTabBar;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
}

// "Situatia Platilor la Facturile Intrate": the received invoices with their
// value, the sum paid on each, the rest and a payment state, filtered by
// period, due dates, payments period, supplier, warehouses, currency and
// marks; below, the invoice's payments, the supplier's unattached payments,
// the goods-received notes and the status histories. The actions that change
// data (taking, deleting, attaching and detaching payments, due date, marks,
// statuses) live in situatiePlatiActiuni.cpp.
class TsituatiePlatiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsituatiePlatiFM(QWidget *parent = nullptr);
    ~TsituatiePlatiFM() override;

    // 0 nothing listed since shown, 1 search by number, 2 list by filters, 3 unpaid alert.
    int modAfisare = 0;
    QString sqlLista;

    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QLineEdit *denFirmaEB = nullptr;
    QCheckBox *scadentCB = nullptr;
    QLineEdit *scadentdelaEB = nullptr;
    QLineEdit *scadentpanalaEB = nullptr;
    QLineEdit *plataDelaEB = nullptr;
    QLineEdit *plataPanalaEB = nullptr;
    QCheckBox *doarPlatileDinPerioadaCB = nullptr;
    QCheckBox *afiseazaExcluseCB = nullptr;
    QCheckBox *afiseazaNeachitateCB = nullptr;
    platform::ui::ListView *listaGestiuniLV = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *okBB = nullptr;
    QPushButton *alertaFacturiBB = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *iesireBB = nullptr;
    QLabel *totalDePlataLL = nullptr;
    QLabel *totalFacturiLL = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QTabBar *TabSet1 = nullptr;
    QStackedWidget *zonaTab = nullptr;
    platform::ui::DbGrid *altePlatiFurnizoriDBG = nullptr;
    QPushButton *ataseazaBB = nullptr;
    QPushButton *detaseazaBB = nullptr;
    platform::ui::DbGrid *avizeNirDBG = nullptr;
    platform::ui::DbGrid *statusIstoricDBG = nullptr;
    QPlainTextEdit *obsIstoricMM = nullptr;
    platform::ui::DbGrid *statusIstoricPlataDBG = nullptr;
    QPlainTextEdit *obsIstoricPlataMM = nullptr;
    // "Seteaza STATUS Factura"
    platform::ui::LookupCombo *DBLookupComboBox1 = nullptr;
    QLineEdit *dataStatusEB = nullptr;
    QPlainTextEdit *obsStatusMM = nullptr;
    QPushButton *salveazaStatusBB = nullptr;
    // "Seteaza STATUS Plata"
    platform::ui::LookupCombo *DBLookupComboBox2 = nullptr;
    QLineEdit *dataStatusIncasareEB = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *stalveazaStatusIncasareBB = nullptr;

    QMenu *meniuFacturi = nullptr;
    QAction *PreiaPlataFactura1 = nullptr;
    QAction *PreiaPlataMultipla1 = nullptr;
    QAction *StergeFactura1 = nullptr;
    QAction *ModificaDataScadenta1 = nullptr;
    QAction *MarcheazaPlatita1 = nullptr;
    QAction *MarcheazaNeplatita1 = nullptr;
    QMenu *meniuPlati = nullptr;
    QAction *PreiaPlataDinPlati1 = nullptr;
    QAction *StergePlata1 = nullptr;
    QMenu *meniuNeatasate = nullptr;
    QAction *Ataseaza1 = nullptr;

    platform::Query *fsVechiQ = nullptr;
    platform::Query *listaPlatiFacturaQ = nullptr;
    platform::Query *altePlatiFurnizoriQ = nullptr;
    platform::Query *avizeNirQ = nullptr;
    platform::Query *statusIstoricQ = nullptr;
    platform::Query *statusIstoricPlataQ = nullptr;
    platform::Query *statusQ = nullptr;
    platform::Query *statusPlataQ = nullptr;
    platform::Query *monedaQ = nullptr;

    // The list.
    void BitBtn2Click();
    void okBBClick();
    void alertaFacturiBBClick();
    void BitBtn3Click();
    void incarcaListaGestiuni();
    QString filtruGestiuni(QList<QPair<QString, QVariant>> &parametri) const;
    void incarcaListaFiltrata();
    QString construiesteSqlFiltre(QList<QPair<QString, QVariant>> &parametri) const;
    QString construiesteSqlCautare(QList<QPair<QString, QVariant>> &parametri) const;
    // The due-date conditions when the due dates are asked for.
    QString filtruScadenta(QList<QPair<QString, QVariant>> &parametri) const;
    void calculeazaTotaluri();
    void incarcaDetaliiFactura();
    void afiseazaTabSelectat();
    void ordoneaza(const QString &camp);

    // The spreadsheet table of the list (platitmp).
    bool creeazaTabelaPlatiTemporara(QObject *proprietar);
    bool completeazaSituatiaPlatilor();

    // The actions.
    void preiaPlataFacturaSelectata(bool cuTotaluri);
    void preiaPlataMaiMulteFacturi();
    void stergeFacturaSelectata();
    void stergePlata();
    void modificaDataScadenta();
    void marcheazaFactura(bool incasata);
    void ataseazaPlata();
    void detaseazaPlata();
    void salveazaStatusBBClick();
    void stalveazaStatusIncasareBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    QList<QPair<QString, QVariant>> parametriLista;
    // The statement that filled situatiePlatiTMP, run again when the list is reopened.
    QString sqlTabela;
    QList<QPair<QString, QVariant>> parametriTabela;
    bool schimbareProgram = false;

    void deschideLista();
    void redeschideLaRand();
    void redeschidePlatiFactura();
    void schimbarePerioada(QLineEdit *factura, QLineEdit *plata);
    void deschideStatusuri(platform::Query *q, platform::ui::LookupCombo *combo);
    bool salveazaStatus(const QString &coloana, int id, QLineEdit *data, QPlainTextEdit *observatii);
    int idFacturaCurenta() const;
    int idPlataCurenta() const;
    QString camp(const QString &nume) const;
};

TsituatiePlatiFM *situatiePlatiFM();
