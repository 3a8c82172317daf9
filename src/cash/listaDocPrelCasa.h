#pragma once

#include "platform/ui/form.h"

#include <QColor>

class QAction;
class QCheckBox;
class QFrame;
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
class ListView;
class LookupCombo;
}

// "Lista documente preluate prin CASA/BANCA": the other cash and bank
// documents of a period with what is left to pay on each; below, the
// payments taken against the selected document and its scanned files. A
// payment is taken in a floating panel and stored as a row that points back
// to its document.
class TlistaDocPrelCasaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlistaDocPrelCasaFM(QWidget *parent = nullptr);
    ~TlistaDocPrelCasaFM() override;

    // Option 26 (one cash book per cash desk), read when the payment panel opens.
    int optiuneMaiMulteCasierii = 0;

    platform::Query *listaDocQR = nullptr;
    platform::Query *platiIncasariQR = nullptr;
    platform::Query *docScanateQ = nullptr;
    platform::Query *operatiuneQ = nullptr;
    platform::Query *modPlataQ = nullptr;
    platform::Query *casierieTT = nullptr;
    platform::Query *emiContBancaQ = nullptr;

    // Filters.
    QCheckBox *operatiuneCB = nullptr;
    platform::ui::LookupCombo *operatiuneDBLCB = nullptr;
    QCheckBox *firmaCB = nullptr;
    QLineEdit *firmaEB = nullptr;
    QCheckBox *serieDocCB = nullptr;
    QLineEdit *serieDocEB = nullptr;
    QCheckBox *codGrupaCB = nullptr;
    QLineEdit *codGrupaEB = nullptr;
    QCheckBox *denumireGrupaCB = nullptr;
    QLineEdit *denumireGrupaEB = nullptr;
    QCheckBox *dataCB = nullptr;
    QLineEdit *dataEB = nullptr;
    QLineEdit *dataStartEB = nullptr;
    QLineEdit *dataFinalEB = nullptr;
    QPushButton *BitBtn1 = nullptr;

    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::ui::DbGrid *platiIncasariDBG = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *vizualizeazaDocumentScanatBB = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;

    // The payment panel.
    QFrame *Panel2 = nullptr;
    QLineEdit *valDocPlataEB = nullptr;
    QLineEdit *dataDocPlataEB = nullptr;
    QLineEdit *serieDocPlataEB = nullptr;
    platform::ui::LookupCombo *modPlataDBLCB = nullptr;
    QLabel *registruLL = nullptr;
    platform::ui::ListView *registruCasaBancaLV = nullptr;
    QFrame *bancaPanel = nullptr;
    platform::ui::LookupCombo *emiContBancaDBLCB = nullptr;
    QLabel *emiBancaLL = nullptr;
    QLabel *casierieLL = nullptr;
    platform::ui::LookupCombo *casierieDBLCB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *BitBtn4 = nullptr;

    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QMenu *PopupMenu3 = nullptr;

    QString construiesteSqlLista() const;
    // The font colour of a row of the list.
    QColor culoareRand(int rand) const;
    void seteazaParametriLista(platform::Query *q) const;
    void afiseazaLista();
    void stergeDocument();
    void stergePlata();
    void preiaPlata();
    void salveazaPlata();
    void bifeazaRegistre(int docCasa, int docBanca);
    void afiseazaRegistre();
    void registruCasaBancaLVClick();
    void operatiuneCBClick();
    void listaDocDSDataChange();
    void dataDocPlataEBChange();
    void valDocPlataEBExit();
    void ataseazaDocumentScanat();
    void vizualizeazaDocumentScanatBBClick();
    void stergeDocumentScanat();
    void BitBtn2Click();

    bool bifaCasa() const;
    bool bifaBanca() const;
    void seteazaBifaCasa(bool bifat);
    void seteazaBifaBanca(bool bifat);

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void alegeData(QLineEdit *camp);
    void deschideContBanca(const QString &data);
    void redeschideListaLa(int id);
    int idDocumentSelectat() const;
    int campModPlata(const QString &camp) const;
    // The width of the cash-desk column: 70 when cash desks exist.
    int latimeCasa = 0;
};

TlistaDocPrelCasaFM *listaDocPrelCasaFM();
