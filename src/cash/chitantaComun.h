#pragma once

#include "cash/salvareChitanta.h"
#include "platform/ui/form.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
struct DateTiparireChitanta;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
}

// What the receipt windows share (one invoice or free text, several
// invoices): the partner search, the receipt series of the date's year and
// its next number, the cash desk, the currency and its rate, the checks every
// receipt passes, the save in one transaction, the print after the commit and
// the reset. Each window adds its own invoice fields and checks.
class TchitantaBazaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    // Set by the openers before showing.
    int modDeschidere = 0;          // 1: the partner and the fields were preset
    int idFirmaPreselectata = 0;
    bool chitantaPeTeren = false;   // the number of a hand-written receipt is typed

    QLineEdit *dataEB = nullptr;
    platform::ui::LookupCombo *seriaDBLCB = nullptr;
    QLabel *numarLL = nullptr;
    QLineEdit *nrChiEB = nullptr;
    QLabel *casierieLL = nullptr;
    platform::ui::LookupCombo *casierieDBLCB = nullptr;
    QPlainTextEdit *alteDateMM = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLabel *firmaLL = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QCheckBox *inclusivFirmeInchiseCB = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLineEdit *leiEB = nullptr;
    QLineEdit *reprezEB = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QLineEdit *cursSchimbEB = nullptr;
    QLabel *cursSchimbLL = nullptr;
    QLabel *cursSchimb2LL = nullptr;
    QPushButton *vizualizChiBB = nullptr;
    QCheckBox *ok1CB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QCheckBox *blancoCB = nullptr;
    QCheckBox *faraStampilaCB = nullptr;
    QCheckBox *tiparesteDateSuplimentareCB = nullptr;

    platform::Query *listaFirmeQ = nullptr;
    platform::Query *contbancaQ = nullptr;
    platform::Query *monedaQ = nullptr;
    platform::Query *serieQ = nullptr;
    platform::Query *casierieTT = nullptr;

    // Reopens the partner list on that one partner.
    void incarcaFirma(int idFirma);

    void incarcaSeriiLaData();
    void afiseazaNumarSerie();
    void afiseazaCursSchimb();
    void afiseazaBBClick();
    void dataEBClick();
    virtual void leiEBExit();
    void ok1CBClick();
    void salveazaBBClick();
    void vizualizChiBBClick();
    void iesireBBClick();
    void golesteFereastra();
    void tiparesteChitanta(int mod, int idDoc);

    // After a save: its result, for the caller and the tests.
    RezultatChitanta ultimaChitanta;

protected:
    TchitantaBazaFM(const QString &nume, const QString &titlu, QWidget *parent);

    // The window's own part between the partner grids and the buttons.
    void construieste(QWidget *zonaProprie);
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;

    // Every check, in the window's order; false stops.
    virtual bool verificaChitanta() = 0;
    // The checks 1 to 6 and the rate and typed-number checks; `gata` is set
    // when a blank receipt ends the checks there.
    bool verificaAntet(bool &gata, const QString &intrebareData);
    bool verificaNumarTastat();
    // The window's invoice rows of the save.
    virtual void completeazaFacturi(DateChitanta &date) = 0;
    virtual QString reprezentandTiparit() const;
    virtual void dupaSalvare() {}
    virtual void golesteCampuriProprii() {}
    virtual void firmaSchimbata();

    DateChitanta colecteazaDate();
    DateTiparireChitanta dateTiparire(int mod, int idDoc);
    bool refuza(const QString &text, const QString &titlu, QWidget *focus,
                int icon = 0 /* platform::ui::Icon::None */);

    int optiune26 = 0;

private:
    QString seriaAleasa;
};

// The amount written with the company's separators and two decimals.
QString formateazaSuma(double valoare);
