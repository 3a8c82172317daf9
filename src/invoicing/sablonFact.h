#pragma once

#include "platform/ui/form.h"

#include <QList>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TrapFactServ2007FM;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// The designer of invoice layout templates for pre-printed invoice forms: a
// position for every printed field of the standard invoice, a width for the
// buyer's name, the buyer's address and the product name, and the heights
// of the header and the footer. The working values are the captions of the
// value labels beside each field; "Seteaza" copies the boxes into them, the
// sample preview places the invoice's fields from them, and the save writes
// them to the template store, new or changed, in one transaction. One
// template can be made the active one.
class TsablonFactFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsablonFactFM(QWidget *parent = nullptr);
    ~TsablonFactFM() override;

    // One configurable field of the invoice and its labels on the window.
    struct Rand
    {
        int numar = 0;            // 1..39
        QString numeEticheta;     // field label, e.g. "emitentLL"
        QString componenta;       // the invoice's component; "" for rows 28, 39
        QString numeStocat;       // dencamp in the store
        bool areLatime = false;   // rows 9, 11, 20
        bool esteBanda = false;   // rows 37, 38: x is the band's left, y its height
        QLabel *camp = nullptr;
        QLabel *x = nullptr;
        QLabel *y = nullptr;
        QLabel *w = nullptr;
    };

    // Top band
    QRadioButton *configRB;
    platform::ui::LookupCombo *sablonDBLCB;
    QRadioButton *sablNouRB;
    QWidget *Panel3;
    QLabel *Label21;
    QLineEdit *denSablonEB;
    // Middle area
    QLabel *Label12;
    QLabel *Label9;
    QLabel *Label2;
    QFrame *Panel1;
    QFrame *Panel4;
    // Editing block
    QLabel *Label3;
    QLabel *Label7;
    QLineEdit *xEB;
    QLabel *Label4;
    QLabel *Label8;
    QLineEdit *yEB;
    QLabel *Label15;
    QLabel *Label16;
    QLineEdit *wEB;
    QLabel *denCampLL;
    QPushButton *okXYBB;
    QCheckBox *afisXYCB;
    QPushButton *vizualizareBB;
    // Activation panel
    QFrame *actiP;
    QLabel *actiLL;
    QPushButton *actiBB;
    QPushButton *dezactiBB;
    // Bottom band
    QPushButton *salveazaBB;
    QPushButton *iesireBB;

    platform::Query *listaSabloaneQ;

    // The invoice form the designer works on; created when the window shows,
    // released when it closes.
    TrapFactServ2007FM *raport() const { return m_raport; }

    QList<Rand> &randuri() { return m_randuri; }
    // The row of a stored name (or of a field label's name); nullptr when none.
    Rand *rand(const QString &nume);
    // The chosen template's id in configure mode; 0 otherwise.
    int idSablonAles() const;

    void incarcaValoriCampuri();
    QString afiseazaPozitieCamp(Rand &r);
    QString afiseazaPozitieSiLatimeCamp(Rand &r);
    // A click on a field label or one of its value labels.
    void campClick(const QString &numeEticheta);
    void selecteazaCamp(Rand &r);
    void selecteazaCampCuLatime(Rand &r);
    void reseteazaCulori();
    bool lipsesteSablonSelectat();

    void okXYBBClick();
    void aplicaXY(Rand &r);
    void aplicaXYW(Rand &r);
    void afisXYCBClick();
    void afiseazaEticheteXY();
    void ascundeEticheteXY();
    void xEBKeyPress(QChar &tasta);
    void yEBKeyPress(QChar &tasta);
    void xEBExit();
    void yEBExit();
    void wEBExit();

    void configRBClick();
    void sablNouRBClick();
    void denSablonEBEnter();
    void sablonDBLCBCloseUp();
    void arataSablonActiv();
    void arataSablonInactiv();
    void actiBBClick();
    void dezactiBBClick();

    void vizualizareBBClick();
    void stergeLiniiDemo();
    bool creeazaLiniiDemo();
    void completeazaTexteDemo();
    void salveazaBBClick();

    void iesireBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construiesteRanduri();
    QWidget *celula(Rand &r);
    double valoareCurenta(const Rand &r, const char *proprietate) const;
    double valoareStocata(const Rand &r, const char *proprietate) const;
    void arataPanouActivare();
    void deschideListaSabloane();
    void modConfigurare(bool configurare);
    void tasteCaseta(QLineEdit *caseta, QWidget *urmatorul, QChar &tasta);

    QList<Rand> m_randuri;
    TrapFactServ2007FM *m_raport = nullptr;
};

TsablonFactFM *sablonFactFM();
