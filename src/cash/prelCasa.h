/*
 * Declares a Qt input form whose widgets and data queries are public members, shared by its
 * methods and reachable from outside. The entered values are gathered into a DateAltDocPlata, and
 * the outcome of the last save stays on the form as a RezultatAltDocPlata. Because that result is
 * held by value, its full definition must be included here, while the widgets and queries, held by
 * pointer, need only forward declarations.
 */
#pragma once

#include "cash/alteDocPlataSalvare.h"
#include "platform/ui/form.h"

// Source files that call into these widgets must include the Qt headers themselves; a forward
// declaration only allows pointers and references.
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
}

// "Preluare operatiuni in Registru CASA / Registru BANCA / Alte operatiuni":
// one other cash or bank operation at a time, with its partner, operation,
// kind, group, currency, values and, optionally, its payment taken on the
// spot; the ticks say in which registers it is listed.
class TprelCasaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    // explicit stops a plain QWidget pointer from being converted silently into a new form.
    explicit TprelCasaFM(QWidget *parent = nullptr);
    ~TprelCasaFM() override;

    int optiuneMaiMulteCasierii = 0;

    // The query pointers start null and must be assigned before anything dereferences them.
    platform::Query *listaFirmeQ = nullptr;
    platform::Query *operatiuneQ = nullptr;
    platform::Query *casierieTT = nullptr;
    platform::Query *tipdocQ = nullptr;
    platform::Query *grupaQ = nullptr;
    platform::Query *monedaQ = nullptr;
    platform::Query *modPlataQ = nullptr;
    platform::Query *emiContBancaQ = nullptr;

    // The widget pointers also start null, so code that runs early in construction must not touch
    // a control that has not been created yet.
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *cifEB = nullptr;
    QLineEdit *denEB = nullptr;
    QLabel *denFurnizLL = nullptr;
    QPushButton *adaugaFirmaBB = nullptr;
    platform::ui::LookupCombo *operatiuneDBLCB = nullptr;
    QLabel *modalitateLL = nullptr;
    QLabel *casierieLL = nullptr;
    platform::ui::LookupCombo *casierieDBLCB = nullptr;
    platform::ui::LookupCombo *tipdocDBLCB = nullptr;
    platform::ui::LookupCombo *DBLookupComboBox1 = nullptr;
    QPushButton *adaugaGrupaBB = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QLabel *modPlataLL = nullptr;
    platform::ui::LookupCombo *modPlataDBLCB = nullptr;
    QPushButton *adaugaModPlataBB = nullptr;
    QLineEdit *serieFactEB = nullptr;
    QLineEdit *descrFactEB = nullptr;
    QLineEdit *dataFactEB = nullptr;
    QLineEdit *valFactEB = nullptr;
    QLabel *cotaTVaLL = nullptr;
    QLineEdit *cotaTVaEB = nullptr;
    QLabel *valFaraTVaLL = nullptr;
    QLineEdit *valFaraTVaEB = nullptr;
    QLabel *valoareTVaLL = nullptr;
    QLineEdit *valoareTVaEB = nullptr;
    QLabel *cursSchimbLL = nullptr;
    QLineEdit *cursSchimbEB = nullptr;
    QLabel *cursSchimb2LL = nullptr;
    QLabel *dataScadentaLL = nullptr;
    QLineEdit *dataScadentaEB = nullptr;
    QCheckBox *preiaPlataCB = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *serieDocPlataLL = nullptr;
    QLineEdit *serieDocPlataEB = nullptr;
    QLabel *dataDocPlataLL = nullptr;
    QLineEdit *dataDocPlataEB = nullptr;
    QLineEdit *valDocPlataEB = nullptr;
    QLabel *registruLL = nullptr;
    platform::ui::ListView *registruCasaBancaLV = nullptr;
    QFrame *bancaPanel = nullptr;
    platform::ui::LookupCombo *emiContBancaDBLCB = nullptr;
    QLabel *emiBancaLL = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QMenu *casieriePM = nullptr;

    // These handlers are ordinary methods, not declared as slots, so connect them by function
    // pointer or lambda; the string-based SLOT() form would not find them.
    void salveazaBBClick();
    bool verificaDocument();
    bool verificaRegistruCasa();
    bool verificaRegistruBanca();
    void afiseazaBBClick();
    void preiaPlataCBClick();
    void tipdocDSDataChange();
    void modPlataSchimbata();
    void operatiuneSchimbata();
    void afiseazaCursSchimb();
    void schimbaEtichetePlata();
    void dataFactSchimbata();
    void golesteCampuri();
    // Both parameters are int, so swapping the cash and bank values compiles without complaint;
    // keep cash first.
    void bifeazaRegistre(int docCasa, int docBanca);
    void afiseazaRegistre();
    void afiseazaCampuriTva(bool vizibil);
    void afiseazaFirmaSelectata();
    void valFactEBExit();
    void cotaTVaEBExit();
    void valFaraTVaEBExit();
    void valDocPlataEBExit();
    void registruCasaBancaLVClick();
    void adaugaGrupaBBClick();
    void definesteCasierie();
    // The window menu's "Defineste Casierie", with the advice about option 26.
    void DefinesteCasierie2Click();
    void ConfigurareAPLICATE1Click();
    void iesireBBClick();

    // A flag of the chosen kind and of the chosen payment method (0 when none).
    int campTip(const QString &camp) const;
    // The 0 for no choice equals a flag stored as 0, so the result alone cannot tell the two cases
    // apart.
    int campModPlata(const QString &camp) const;
    bool bifaCasa() const;
    bool bifaBanca() const;
    void seteazaBifaCasa(bool bifat);
    void seteazaBifaBanca(bool bifat);

    // The last document saved.
    RezultatAltDocPlata ultimulDocument;

protected:
    void FormShow() override;
    // The action is passed by reference, so a value written to it here reaches the caller.
    void FormClose(platform::ui::CloseAction &action) override;

private:
    DateAltDocPlata colecteazaDate();
    // A field of the row of `q` whose key the combo holds; an invalid value
    // when nothing is chosen.
    QVariant campAles(platform::Query *q, platform::ui::LookupCombo *combo, const QString &cheie,
                      const QString &camp) const;
    // Returns a plain int, whereas campAles can report a missing choice as an invalid QVariant;
    // toInt() on such a value gives 0.
    int flagTip(const QString &camp) const;
    int flagModPlata(const QString &camp) const;
    bool listaModPlataAfisata() const;
    bool refuza(const QString &text, const QString &titlu, QWidget *focus);
    bool intreaba(const QString &text, const QString &titlu, bool implicitDa);
    void deschideCasierii();
    void deschideContBanca();
    // Takes the key by reference, so a change made to it is seen by the caller.
    void filtruNumar(QChar &tasta);
    void alegeData(QLineEdit *camp, QWidget *urmator);
};

TprelCasaFM *prelCasaFM();
