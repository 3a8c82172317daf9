// The checks in front of the save: each refusal shows its message (or asks
// its question) and writes nothing; the series counter does not move.
#include "facturaServSalvareFixtura.h"

#include <QCheckBox>
#include <QRadioButton>

#include <functional>

using testsupport::ScriptedDialogs;

namespace {

struct Refuz
{
    const char *nume;
    // Spoils an invoice that is otherwise valid. It should break one thing only, because a single
    // dialog is scripted for each case.
    std::function<void(FacturaSalvareTest &, TfacturaServFM *)> pregateste;
    const char *mesaj;
    // The answer that leads to the refusal. For most questions that is No, but the identity card
    // number case is refused with Yes.
    int raspuns;
};

} // namespace

// Gives every test a window that already holds one valid line, 100 plus 19 % VAT, so a refusal
// comes from what the test changes and not from an empty invoice.
class VerificariSalvareTest : public FacturaSalvareTest
{
protected:
    void SetUp() override
    {
        // Has to run first: the line is added to the window that the base fixture prepares.
        FacturaSalvareTest::SetUp();
        linie(QStringLiteral("Consultanta"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("19"),
              QStringLiteral("1"));
    }
    // Static, so that the case lambdas can call it without capturing the test.
    static void plata(TfacturaServFM *f, const QString &cod)
    {
        alege(f->DBLookupComboBox1, cod);
        bifeaza(f->preiaDocIncasareCB);
    }
    // A valid one-line invoice again, as after SetUp.
    void reseteaza()
    {
        // Left on, the typed number mode would make later cases stop at the missing number instead
        // of their own message.
        f->modNumarTastat = false;
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
                 f->factChi2X2CB, f->factChi3X3CB, f->blancoCB, f->preiaDocIncasareCB, f->autoRB, f->tastezRB})
            bifeaza(b, false);
        bifeaza(f->factChiCB);
        // Some cases show these controls to reach their check; left visible, they would bring the
        // same check into the cases that follow.
        for (QWidget *w : std::initializer_list<QWidget *>{f->autoRB, f->tastezRB, f->emiteBonFiscalBB})
            w->setVisible(false);
        for (QLineEdit *e : {f->nrFactEB, f->serieBuletinEB, f->nrBuletinEB, f->nrTranspEB, f->zileEB, f->valoarePlataEB,
                             f->sumaIncasataEB2, f->sumaIncasataEB3, f->sumaIncasataEB4, f->restDePlataEB, f->cursSchimbEB})
            scrie(e, QString());
        // The credit limit case writes 119,00 here, so the total goes back to zero.
        scrie(f->totalFactEB, QStringLiteral("0"));
        f->ListView2->clear();
        // Cases also spoil the date, the description, the buyer list, the payment method and the
        // delegate. None of these is restored by name above, so this call has to bring them back.
        pregatesteFereastra();
        linie(QStringLiteral("Consultanta"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("19"),
              QStringLiteral("1"));
    }
};

TEST_F(VerificariSalvareTest, EachCheckRefusesWithItsMessageAndWritesNothing)
{
    using T = FacturaSalvareTest;
    using F = TfacturaServFM;
    // The cases share one window and one database and run in this order. A new case must leave
    // behind only what reseteaza or the DELETE after the save undoes.
    const Refuz refuzuri[] = {
        {"data", [](T &, F *f) { T::scrie(f->dataEB, QString()); }, "Nu ati completat data facturii.", platform::ui::Ok},
        {"moneda", [](T &, F *f) {
             T::alege(f->monedaDBLCB, QStringLiteral("EUR"));
             T::alege(f->echivalentMonedaDBLCB, QStringLiteral("EUR"));
             // With both currencies on EUR, neither is RON; the equivalent one is shown so that it
             // counts as chosen.
             f->echivalentMonedaDBLCB->setVisible(true);
         }, "Selectati la moneda de facturare sau la cea echivalenta moneda RON !", platform::ui::Ok},
        {"alta zi", [](T &, F *f) { T::scrie(f->dataEB, QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"))); },
         "Data facturii difera de data calculatorului.", platform::ui::No},
        {"descriere", [](T &, F *f) { T::scrie(f->descrEB, QStringLiteral("  ")); }, "Completati si 'Descrierea facturii'.",
         platform::ui::Ok},
        {"cumparator", [](T &, F *f) { T::deschide(f->listaFirmeQ, QStringLiteral("SELECT * FROM firma WHERE false")); },
         "Nu este nici o firma selectata in lista de firme.", platform::ui::Ok},
        {"linii", [](T &, F *f) { f->ListView2->clear(); }, "Nu exista servicii preluate pentru aceasta factura.",
         platform::ui::Ok},
        {"mod plata", [](T &, F *f) { T::alege(f->DBLookupComboBox1, QString()); }, "Specificati modalitatea de plata.",
         platform::ui::Ok},
        {"tip chitanta", [](T &, F *f) {
             plata(f, QStringLiteral("2"));
             // Both choices are offered and neither is ticked, since reseteaza has cleared them.
             f->autoRB->setVisible(true);
             f->tastezRB->setVisible(true);
         }, "Nu ati selectat tipul de chitanta!", platform::ui::Ok},
        {"zile lipsa", [](T &, F *f) { plata(f, QStringLiteral("6")); },
         "Modalitatea de plata este 'Scadent la ... zile'. Completati nr. zile", platform::ui::Ok},
        {"zile text", [](T &, F *f) {
             plata(f, QStringLiteral("6"));
             T::scrie(f->zileEB, QStringLiteral(" 3x "));
         }, "Nr.zile trebuie sa contina un numar de zile", platform::ui::Ok},
        {"limita numerar", [](T &, F *f) {
             plata(f, QStringLiteral("2"));
             T::scrie(f->valoarePlataEB, QStringLiteral("6000"));
         }, "Operatiunea depaseste limita maxima admisa", platform::ui::No},
        {"serie document plata", [](T &, F *f) {
             plata(f, QStringLiteral("3"));
             f->panelPlata->setVisible(true);
             f->seriaDocPlataEB->setVisible(true);
         }, "Atentie! NU ati completat seria documentului de plata!", platform::ui::Ok},
        {"rest fara numerar", [](T &, F *f) {
             plata(f, QStringLiteral("99"));
             T::alege(f->DBLookupComboBox2, QStringLiteral("1"));
             // The change itself adds up, 150 - 119 = 31; it is refused because the method chosen
             // is a card.
             T::scrie(f->sumaIncasataEB2, QStringLiteral("150"));
             T::scrie(f->restDePlataEB, QStringLiteral("31"));
         }, "Nu puteti da rest la plata cu Card", platform::ui::Ok},
        {"curs", [](T &, F *f) {
             plata(f, QStringLiteral("3"));
             // The case two places back shows this field. With payment method 3 its missing series
             // would be reported too, so it is hidden to let the exchange rate message come up.
             f->seriaDocPlataEB->setVisible(false);
             T::alege(f->monedaDBLCB, QStringLiteral("EUR"));
             T::scrie(f->cursSchimbEB, QString());
             f->cursSchimbEB->setVisible(true);
         }, "Setati cursul de schimb sau completati valoarea corespunzatoare.", platform::ui::Ok},
        {"delegat", [](T &, F *f) { T::scrie(f->numeDelegEB, QString()); }, "Nu ati specificat Numele delegatului.",
         platform::ui::Ok},
        {"serie buletin", [](T &, F *f) { T::scrie(f->serieBuletinEB, QStringLiteral("1A")); },
         "Seria buletinului trebuie sa contina numai litere A - Z.", platform::ui::Ok},
        {"numar buletin", [](T &, F *f) { T::scrie(f->nrBuletinEB, QStringLiteral("12345")); },
         "Numarul buletinului nu contine 6 cifre.", platform::ui::Yes},
        {"transport", [](T &, F *f) { T::scrie(f->nrTranspEB, QStringLiteral("B 1 ABC")); },
         "Nu ati selectat tipul de transport.", platform::ui::Ok},
        {"numar tastat lipsa", [](T &, F *f) { f->modNumarTastat = true; }, "Completati numarul facturii.", platform::ui::Ok},
        {"numar tastat existent", [this](T &, F *f) {
             // Only the digits are typed; the root of the series is put in front, which gives the
             // FS7 inserted below.
             f->modNumarTastat = true;
             T::scrie(f->nrFactEB, QStringLiteral("7"));
             company.exec(QStringLiteral("INSERT INTO factura (tipdoc, nrfactura, datafactura) VALUES ('FM', 'FS7', CURRENT_DATE)"));
         }, "Numarul de document specificat (FS7) deja exista.", platform::ui::Ok},
        {"limita creditare", [this](T &, F *f) {
             // Existing credit 0 plus 119,00 is above the limit of 100 set below, so the question
             // comes up.
             T::scrie(f->totalFactEB, QStringLiteral("119,00"));
             company.exec(QStringLiteral("INSERT INTO limitacreditare (idfirma, valcreditare, codvaluta) VALUES (:f, 100, 'RON')"),
                         {{"f", idFirma}});
         }, "Limita de creditare este 100RON\r\nCredit existent 0\r\nValoare factura curenta 119,00", platform::ui::No},
        {"2/A4 cu coeficienti", [](T &, F *f) {
             T::bifeaza(f->factChi2X2CB);
             f->seteazaTextLinie(0, f->colProcentCoef, QStringLiteral("-10"));
         }, "ATENTIE! Formatul 2X2/A4 nu poate fi utilizat", platform::ui::Ok},
        {"autofacturare", [](T &, F *f) {
             T::alege(f->modTaxTVaDBLCB, QStringLiteral("5"));
             T::bifeaza(f->factChi3X3CB);
         }, "Pentru AUTOFACTURARE utilizati formatul clasic", platform::ui::Ok},
        {"factura blanco: Nu", [](T &, F *f) { T::bifeaza(f->blancoCB); }, "Contunati generarea unei FACTURI BLANCO ?",
         platform::ui::No},
        {"bon fiscal neemis: Nu", [](T &, F *f) {
             plata(f, QStringLiteral("99"));
             T::alege(f->DBLookupComboBox2, QStringLiteral("2"));
             // The amount collected covers the whole total, 100 + 19, and the visible button marks
             // a fiscal receipt that can still be issued.
             T::scrie(f->sumaIncasataEB2, QStringLiteral("119"));
             f->emiteBonFiscalBB->setVisible(true);
         }, "Bonul fiscal a fost emis?", platform::ui::No},
        {"numar tastat nenumeric", [](T &, F *f) {
             f->modNumarTastat = true;
             T::scrie(f->nrFactEB, QStringLiteral("12A"));
         }, "Factura nu a fost salvata.!", platform::ui::Ok},
    };
    for (const Refuz &r : refuzuri) {
        SCOPED_TRACE(r.nume);
        reseteaza();
        r.pregateste(*this, f);
        ScriptedDialogs dialogs;
        dialogs.expect(QString::fromLatin1(r.mesaj), r.raspuns);

        f->salveazaBBClick();

        dialogs.verify();
        // Removes what the cases inserted themselves. It has to come before the count, or the FS7
        // row of the existing number case would look like an invoice written by the save.
        company.exec(QStringLiteral("DELETE FROM factura WHERE tipdoc = 'FM'; DELETE FROM limitacreditare"));
        EXPECT_TEXT(randuriFactura(), "iesiri:0");
        // The counter starts at 10, so an unchanged 10 means the refused invoice used up no
        // number.
        EXPECT_TEXT(nrajuns(idSerie), "10");
        EXPECT_TRUE(tiparite.isEmpty());
    }
}

TEST_F(VerificariSalvareTest, LayoutRefusalsMoveTheInvoiceBackToTheClassicLayout)
{
    bifeaza(f->factChi2X2CB);
    // The classic layout is unticked by hand; otherwise the check at the end would pass without
    // the validation having moved anything.
    bifeaza(f->factChiCB, false);
    f->seteazaTextLinie(0, f->colProcentCoef, QStringLiteral("-10"));
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Formatul 2X2/A4"));

    // Calls the validation alone, without the save, because what matters here is the state of the
    // layout boxes after the refusal.
    EXPECT_FALSE(f->valideazaFactura());

    EXPECT_TRUE(f->factChiCB->isChecked());
    EXPECT_FALSE(f->factChi2X2CB->isChecked());
}

// With option 184 the first invoice of a series without warehouses binds the
// series to the warehouse of its first line, for good, and refuses the others.
TEST_F(VerificariSalvareTest, SeriesWithoutWarehousesIsBoundToTheFirstLineAndRefusesOthers)
{
    principalFM()->optiune184 = 1;
    const int alta = gestiune(QStringLiteral("G2"));
    // The line from SetUp has no product; it is removed so that a product line comes first and
    // decides the warehouse.
    f->ListView2->clear();
    linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusA, QStringLiteral("A1"));
    const int i = linie(QStringLiteral("Produs B"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"),
                        QStringLiteral("1"), idProdusB, QStringLiteral("B1"));
    // Moves only the second line to the other warehouse, so the first one binds the series and
    // position 2 is the one refused.
    f->seteazaTextLinie(i, f->colIdGestiune, QString::number(alta));
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Produsul din pozitia 2 Produs B"));

    f->salveazaBBClick();

    dialogs.verify();
    // The binding is there although the invoice was refused: it does not depend on the invoice
    // being saved, and a later invoice of this series will meet it.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT idseriedoc, idgestiune FROM seriedocgestiune")),
              QStringLiteral("%1|%2").arg(idSerie).arg(idGestiune));
    EXPECT_TEXT(randuriFactura(), "iesiri:0");
}
