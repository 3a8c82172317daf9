/*
 * Declares the window that gathers the data of one disposition and keeps the result of saving it.
 * Widgets, queries and the values that steer the window are public, so outside code can reach them
 * through the accessor at the end; the refresh, checking and gathering steps stay private. The
 * last result is held by value, so its full type has to be known here and a forward declaration
 * would not do.
 */
#pragma once

#include "cash/salvareChitanta.h"
#include "platform/ui/form.h"

// Forward declarations suffice because the class holds these types by pointer. Code that uses the
// members must include the full headers.
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// "Emitere DISPOZITIE PLATA/INCASARE": the cash desk's payment (DP) and
// collection (DI) dispositions, numbered in their kind's series or typed
// from a paper form written out in the field, or a blank form.
class TdispozitiepiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TdispozitiepiFM(QWidget *parent = nullptr);
    ~TdispozitiepiFM() override;

    bool dispozitiePeTeren = false;
    QString tipDocument;
    int optiuneCasierie = 0;
    QString numarDocument;
    int numarDispozitie = 0;

    platform::ui::LookupCombo *tipDocDBLCB = nullptr;
    QLineEdit *dataEB = nullptr;
    platform::ui::LookupCombo *seriaDBLCB = nullptr;
    QLabel *numarLL = nullptr;
    QLineEdit *nrChiEB = nullptr;
    QLabel *casierieLL = nullptr;
    platform::ui::LookupCombo *casierieDBLCB = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *firmaLL = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QCheckBox *inclusivFirmeInchiseCB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLineEdit *functiaEB = nullptr;
    QLineEdit *leiEB = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QLabel *cursSchimbLL = nullptr;
    QLineEdit *cursSchimbEB = nullptr;
    QLabel *cursSchimb2LL = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *reprezEB = nullptr;
    QLineEdit *actidentitateEB = nullptr;
    QLineEdit *serieBIEB = nullptr;
    QCheckBox *blancoCB = nullptr;
    QCheckBox *ok1CB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *vizualizChiBB = nullptr;
    QPushButton *iesireBB = nullptr;

    platform::Query *tipDocQ = nullptr;
    platform::Query *serieQ = nullptr;
    platform::Query *casierieTT = nullptr;
    platform::Query *listaFirmeQ = nullptr;
    platform::Query *contbancaQ = nullptr;
    platform::Query *monedaQ = nullptr;

    // The own company's name on the disposition form being printed.
    static void completeazaDenumireEmitent();

    // Ordinary methods, not declared as slots, so a string-based SLOT() connection cannot find
    // them; connect through a lambda or a method pointer.
    void tipDocSchimbat();
    void dataEBClick();
    void afiseazaBBClick();
    void ok1CBClick();
    void vizualizChiBBClick();
    void salveazaBBClick();
    void iesireBBClick();

    // After a save: its result.
    RezultatChitanta ultimaDispozitie;

protected:
    // Hooks of the base form. canClose comes by reference, so the override hands its decision back
    // through it.
    void FormShow() override;
    void FormActivate() override;
    void FormCloseQuery(bool &canClose) override;

private:
    void incarcaSeriiLaData();
    void afiseazaNumarSerie();
    void afiseazaCasieria();
    void afiseazaCursSchimb();
    void firmaSchimbata();
    void golesteFereastra();
    bool verificaDispozitie();
    bool refuza(const QString &text, const QString &titlu, QWidget *focus, bool avertizare = false);
    DateChitanta colecteazaDate();
    void tiparesteDispozitieNesalvata(bool blancoSalvat = false);
    QString seriaAleasa;
};

TdispozitiepiFM *dispozitiepiFM();
