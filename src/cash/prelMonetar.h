/*
 * Holds the entry form's working state together with the handlers that act on it. The queries,
 * widgets and document fields are public members that the methods share instead of passing them
 * around, so code outside the class can reach them too. Denomination lines travel as Cupiura and
 * LinieMonetar values. Printing stands apart from the entry: vizualizeazaMonetar is static and
 * needs just the id of a saved document, not an open form.
 */
#pragma once

#include "cash/monetarSalvare.h"
#include "platform/ui/form.h"

// Forward declarations are enough here because the header handles these classes through pointers;
// a source file that calls into them must include their headers itself.
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
}

// "MONETAR - Incasari zilnice": the cash of one day handed over at a cash desk,
// counted by denomination (automatically from the amount or line by line),
// numbered in a takings series and printed after the save.
class TprelMonetarFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelMonetarFM(QWidget *parent = nullptr);
    ~TprelMonetarFM() override;

    // Columns of the list: the caption holds the pieces.
    static constexpr int colCupiura = 1;
    static constexpr int colMoneda = 2;
    static constexpr int colTotal = 3;
    static constexpr int colFractie = 4;
    static constexpr int colIdCupiura = 5;

    QString nrdoc;
    QString radacinaSerie;
    int numar = 0;
    int idMonetarSalvat = 0;

    // The pointers start as null, here and in the widgets below, so a method that uses one must
    // run after it has been assigned.
    platform::Query *monedaQ = nullptr;
    platform::Query *serieQ = nullptr;
    platform::Query *cupiuraQ = nullptr;
    platform::Query *casieriaQ = nullptr;
    platform::Query *casierPredatorQ = nullptr;
    platform::Query *casierPrimitorQ = nullptr;

    QLineEdit *dataEB = nullptr;
    platform::ui::LookupCombo *serieDBLCB = nullptr;
    QLineEdit *numarEB = nullptr;
    QCheckBox *modificaCB = nullptr;
    platform::ui::LookupCombo *casieriaDBLCB = nullptr;
    QLineEdit *totalEB = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QCheckBox *genereazaMonetarCB = nullptr;
    QFrame *Panel1 = nullptr;
    platform::ui::LookupCombo *cupiuraDBLCB = nullptr;
    QLineEdit *bucatiEB = nullptr;
    QPushButton *adaugaBB = nullptr;
    platform::ui::ListView *ListView1 = nullptr;
    QLabel *totalLL = nullptr;
    QLineEdit *ambalajeEB = nullptr;
    QLineEdit *explicEB = nullptr;
    QLineEdit *tvaEB = nullptr;
    platform::ui::LookupCombo *casierPredatorDBLCB = nullptr;
    platform::ui::LookupCombo *casierPrimitorDBLCB = nullptr;
    QCheckBox *doccasaCB = nullptr;
    QRadioButton *a41RB = nullptr;
    QRadioButton *a42RB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QMenu *casieriePM = nullptr;
    QMenu *listaPM = nullptr;
    QMenu *angajatPM = nullptr;

    void incarcaSeriaSiNumarul();
    void reincarcaCasieriile();
    void genereazaCupiuri();
    void calculeazaTotalMonetar();
    bool verificaDateMonetar();
    void compuneNumarDocument();
    void pregatesteMonetarNou();

    // The handlers are ordinary methods, not declared as slots, so they have to be connected by
    // member pointer; a SLOT() string would not find them.
    void dataEBClick();
    void serieDBLCBCloseUp();
    void modificaCBClick();
    void genereazaMonetarCBClick();
    void totalEBKeyUp();
    void cupiuraDBLCBCloseUp();
    void adaugaBBClick();
    void Stergepozitiaselectata1Click();
    void Golestemonetarul1Click();
    void PreiaCasierie1Click();
    void Preiaangajat1Click();
    void salveazaBBClick();
    void iesireBBClick();

    // The printed document of a saved takings document: one copy on the page
    // or two side by side.
    static void vizualizeazaMonetar(int idMonetar, bool unExemplar);

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    // The key comes by reference, so the filter can change the typed character for its caller.
    void filtruSuma(QChar &tasta, const QString &mesaj, const QString &titlu);
    void laIntrareSuma();
    bool refuza(const QString &text, QWidget *focus, bool cuIcoana = true);
    void redeschideAngajati();
    QList<Cupiura> cupiuriMonedei();
    void adaugaLinie(const LinieMonetar &linie);
    // Starts false; it is a plain member, so code that sets it must also clear it on each way out.
    bool incarcand = false;
};

TprelMonetarFM *prelMonetarFM();
