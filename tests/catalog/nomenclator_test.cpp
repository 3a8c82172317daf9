// The catalogue window: the list of a warehouse with its derived prices and
// stock, its filters and order, what it hands back, the edit panel's
// look-ups and the saving of a product.
#include "catalog/nomenclator.h"

#include "app/principal.h"
#include "support/fixturaNomenclator.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Drives the catalogue window through its widgets and handlers, then checks the rows of repereQ or
// the tables themselves. Each test starts with two warehouses, and the tests that choose none work
// on the first one, "A Magazin". A test usually sets options and creates products before it opens
// the window, fills boxes, calls the handler by hand and reads the outcome through coloana or SQL.
// The order matters: the list shows what the last rebuild read, so text put in a box counts once
// its handler has run.
class NomenclatorFereastraTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        // The leading A and B fix the order of the two names. The shop comes first and is the
        // warehouse listed when a test selects nothing; its id is also the lower one, which the
        // ordered id list in a later test relies on.
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("A Magazin"));
        depozit = gestiune(QStringLiteral("D"), QStringLiteral("B Depozit"));
    }

    // The column of every listed row, joined.
    static QString coloana(TnomenclatorFM *w, const char *camp)
    {
        // An empty cell keeps its place between the bars, so "3|||1,5" is four rows with nothing
        // in the second and third. An empty result is ambiguous: no rows at all and one row with
        // an empty cell both give "". Values are trimmed, so blanks at their ends do not show
        // here.
        QStringList l;
        const int c = w->repereQ->fieldIndex(QString::fromLatin1(camp));
        for (int r = 0; r < w->repereQ->recordCount(); ++r)
            l << w->repereQ->fieldAt(r, c).asString().trimmed();
        return l.join(QLatin1Char('|'));
    }

    void alegeGestiunea(TnomenclatorFM *w, int id)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the test would go
        // on with the previous warehouse selected.
        ASSERT_TRUE(w->gestLCB->setKeyValue(QString::number(id)));
        w->gestLCBSchimbat();
    }

    // A complete new product in the edit panel.
    void completeaza(TnomenclatorFM *w, const QString &cod, const QString &den)
    {
        // Fills what a save demands, except the warehouse, which stays the one selected in
        // gestLCB. The weights, the secondary code, the excise and the fraction are not touched
        // either, so a test that needs them empty has to clear them itself. The price is typed
        // with a decimal comma and is stored as 12.5.
        w->codEB->setText(cod);
        w->denEB->setText(den);
        w->umLCB->setKeyValue(QStringLiteral("BUC"));
        w->tvaDBLCB->setKeyValue(QString::number(idTva19));
        w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
        w->pretFaraTVaEB->setText(QStringLiteral("12,5"));
        w->cuTvaRB->setChecked(true);
    }

    static void iese(QWidget *camp)
    {
        // The event is sent directly, so the box reacts as if it had lost focus even when it never
        // had it. sendEvent returns after the event is handled, which is why an event on the stack
        // is enough.
        QFocusEvent e(QEvent::FocusOut);
        QCoreApplication::sendEvent(camp, &e);
    }

    int magazin = 0;
    int depozit = 0;
};

// The four products each cover another way to a price or a stock. The last plain argument of
// produs says how the price is meant: 1 for a price without VAT, 0 for one that includes it.
TEST_F(NomenclatorFereastraTest, ListsAWarehousesProductsWithDerivedPricesStockAndReferencePrice)
{
    // With 19% VAT, 100 without VAT becomes 119. The same product costs 50 in the second
    // warehouse, so a price taken from the wrong warehouse would show.
    const int a = produs(QStringLiteral("A"), QStringLiteral("A fara TVA"), magazin, QStringLiteral("100"), 1);
    inGestiune(a, depozit, QStringLiteral("50"), 1);
    produs(QStringLiteral("B"), QStringLiteral("B cu TVA"), magazin, QStringLiteral("119"), 0);
    // The price of 10 includes VAT, so the price without it is 10 / 1.19 = 8.40. The reference
    // price is 10 / 2 * 1 = 5 RON for one L.
    produs(QStringLiteral("C"), QStringLiteral("C referinta"), magazin, QStringLiteral("10"), 0,
           {{"cantpachet", "2"}, {"cantreferinta", "1"}, {"umreferinta", "L"}});
    // A fraction of 6 turns the stock of 1.5 into 9 in stocfractie. The package quantity of 0 must
    // give an empty reference price instead of a division by zero.
    const int d = produs(QStringLiteral("D"), QStringLiteral("D fractii"), magazin, QStringLiteral("1"), 0,
                         {{"fractie", 6}, {"cantpachet", "0"}});
    // Stock is the sum of the movements in the listed warehouse: 5 - 2 = 3 in the shop, while the
    // 7 belongs to the other warehouse and must not be added.
    miscare(a, magazin, QStringLiteral("5"));
    miscare(a, magazin, QStringLiteral("-2"));
    miscare(a, depozit, QStringLiteral("7"));
    miscare(d, magazin, QStringLiteral("1.5"));

    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    EXPECT_EQ(coloana(w, "cod"), "A|B|C|D");
    EXPECT_EQ(coloana(w, "pretfaratva"), "100|100|8,4|0,84");
    EXPECT_EQ(coloana(w, "pretcutva"), "119|119|10|1");
    // B and C have no movements, and their stock is empty rather than 0.
    EXPECT_EQ(coloana(w, "stoc"), "3|||1,5");
    EXPECT_EQ(coloana(w, "stocfractie"), "3|||9");
    EXPECT_EQ(coloana(w, "sirpretreferinta"), "||5 RON / L|"); // only C has a package quantity
    // In this query den is the name of the warehouse, not of the product.
    EXPECT_EQ(coloana(w, "den"), "A Magazin|A Magazin|A Magazin|A Magazin");

    alegeGestiunea(w, depozit);
    EXPECT_EQ(coloana(w, "cod"), "A");
    // 50 without VAT gives 50 * 1.19 = 59.5, from the price of this warehouse.
    EXPECT_EQ(coloana(w, "pretcutva"), "59,5");
    EXPECT_EQ(coloana(w, "stoc"), "7");
}

// One window serves all the cases, so each one sets the three boxes again before it searches. The
// expected codes follow the order of the product names, and the bar at the end of a result stands
// for PAINE ALBA, which has no code.
TEST_F(NomenclatorFereastraTest, FiltersMatchWordsAnywhereAndLetProductsWithoutCodesThrough)
{
    produs(QStringLiteral("A1"), QStringLiteral("APA MINERALA"), magazin, QStringLiteral("1"), 0,
           {{"codbare", "5941"}});
    produs(QStringLiteral("B7"), QStringLiteral("Bere"), magazin);
    produs(QString(), QStringLiteral("PAINE ALBA"), magazin);
    produs(QStringLiteral("X"), QStringLiteral("Ascuns"), magazin, QStringLiteral("1"), 0, {{"nuafisa", 1}});
    TnomenclatorFM *w = nomenclatorFM();
    w->show();

    struct Caz
    {
        const char *cod;
        const char *codBare;
        const char *den;
        int optiune156;
        const char *coduri;
    };
    // "ap min" finds APA MINERALA because each word is looked for by itself and letter case does
    // not count. In the fourth case the expected "" is still one row, the product without a code:
    // A1 and B7 have codes that do not match 5941. With option 156 on, A1 is found through its
    // secondary code.
    const Caz cazuri[] = {
        {"", "", "ap min", 0, "A1"},
        {"", "", "", 0, "A1|B7|"},
        {"b7", "", "", 0, "B7|"},      // a product without a code passes the code filter
        {"5941", "", "", 0, ""},       // secondary codes only with option 156
        {"5941", "", "", 1, "A1|"},
        {"", "594", "", 0, "A1|B7|"},  // and without a secondary code, that filter
    };
    for (const Caz &c : cazuri) {
        // The option changes while the window is open, so the search has to read it each time and
        // not keep the value found at opening.
        principalFM()->optiune156 = c.optiune156;
        w->codEB->setText(QString::fromUtf8(c.cod));
        w->codBareEB->setText(QString::fromUtf8(c.codBare));
        w->denEB->setText(QString::fromUtf8(c.den));
        w->BitBtn2Click();
        EXPECT_EQ(coloana(w, "cod"), QString::fromUtf8(c.coduri)) << c.cod << "/" << c.codBare << "/" << c.den;
    }

    // The last case left 594 in the secondary code box, which would go on filtering the lists
    // below.
    w->codEB->clear();
    w->codBareEB->clear();
    w->denEB->clear();
    // The handler is called without touching the tick box, and each call turns over whether
    // products marked nuafisa are listed. Ascuns then takes its place by name, between APA
    // MINERALA and Bere.
    w->CheckBox1Click();
    EXPECT_EQ(coloana(w, "cod"), "A1|X|B7|");
    w->CheckBox1Click();
    EXPECT_EQ(coloana(w, "cod"), "A1|B7|");
}

TEST_F(NomenclatorFereastraTest, TypingANameRebuildsTheListOnlyPastOption189OrWhenCleared)
{
    produs(QStringLiteral("A"), QStringLiteral("Apa"), magazin);
    produs(QStringLiteral("B"), QStringLiteral("Bere"), magazin);
    // With a limit of 2, the two letters of "ap" leave the list as it was, and the three of "apa"
    // rebuild it. An empty box is below the limit too, but it must rebuild, or the old filter
    // would stay on the list with no text to explain it.
    principalFM()->optiune189 = 2;
    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    w->denEB->setText(QStringLiteral("ap"));
    w->denEBKeyUp(Qt::Key_P);
    EXPECT_EQ(coloana(w, "cod"), "A|B");
    w->denEB->setText(QStringLiteral("apa"));
    w->denEBKeyUp(Qt::Key_A);
    EXPECT_EQ(coloana(w, "cod"), "A");
    w->denEB->clear();
    w->denEBKeyUp(Qt::Key_Backspace);
    EXPECT_EQ(coloana(w, "cod"), "A|B");
}

// The window is closed without choosing a row, so what it hands back comes from the row the query
// stands on, here the single one listed.
TEST_F(NomenclatorFereastraTest, ClosingHandsBackTheCurrentRowAndAPresetNameFiltersTheFirstList)
{
    const int apa = produs(QStringLiteral("A"), QStringLiteral("Apa"), magazin, QStringLiteral("100"), 1,
                           {{"greutate", "1.5"}});
    produs(QStringLiteral("B"), QStringLiteral("Bere"), magazin);
    TnomenclatorFM *w = nomenclatorFM();
    // The preset name filters the list without being written in the name box, and it is emptied
    // after use so that the next opening does not inherit it.
    w->denumireCautata = QStringLiteral("ap");
    w->show();
    EXPECT_EQ(w->denEB->text(), "");
    EXPECT_EQ(coloana(w, "cod"), "A");
    w->close();
    EXPECT_EQ(w->idReperSelectat, apa);
    EXPECT_EQ(w->codSelectat, "A");
    EXPECT_EQ(w->denumireSelectata, "Apa");
    EXPECT_EQ(w->umSelectata, "BUC");
    EXPECT_DOUBLE_EQ(w->pretFaraTvaSelectat, 100);
    EXPECT_DOUBLE_EQ(w->cotaTvaSelectata, 19);
    EXPECT_EQ(w->idCotaTvaSelectata, idTva19);
    EXPECT_EQ(w->faraTvaSelectat, 1);
    EXPECT_EQ(w->codValutaSelectata, "RON");
    EXPECT_DOUBLE_EQ(w->greutateSelectata, 1.5);
    EXPECT_EQ(w->idGestiuneSelectata, magazin);
    EXPECT_EQ(w->denGestiuneSelectata, "A Magazin");
    EXPECT_EQ(w->denumireCautata, "");

    // Both products have codes, so neither slips through the code filter and the list is really
    // empty. Closing must then reset the results; otherwise the caller would receive Apa from the
    // previous opening.
    w->codCautat = QStringLiteral("NIMIC");
    w->show();
    EXPECT_EQ(w->repereQ->recordCount(), 0);
    w->close();
    EXPECT_EQ(w->idReperSelectat, 0);
    EXPECT_EQ(w->denumireSelectata, "");
}

TEST_F(NomenclatorFereastraTest, ATitleClickOrdersByThatColumn)
{
    // Prices fall while names rise, so the order by price, C|B|A, cannot be mistaken for the order
    // by name.
    produs(QStringLiteral("A"), QStringLiteral("Apa"), magazin, QStringLiteral("30"));
    produs(QStringLiteral("B"), QStringLiteral("Bere"), magazin, QStringLiteral("20"));
    produs(QStringLiteral("C"), QStringLiteral("Cafea"), magazin, QStringLiteral("10"));
    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    w->DBGrid1TitleClick(QStringLiteral("Pret CU TVA"));
    EXPECT_EQ(coloana(w, "cod"), "C|B|A");
    w->DBGrid1TitleClick(QStringLiteral("Cod Secundar")); // any other title: by name
    EXPECT_EQ(coloana(w, "cod"), "A|B|C");
}

TEST_F(NomenclatorFereastraTest, AUserLimitedToSomeWarehousesChoosesOnlyAmongThem)
{
    // The restriction is a piece of SQL condition and has to be set before the window loads its
    // warehouses. The shop would come first by name, yet the window must open on the one warehouse
    // left and list its products.
    principalFM()->filtruGestiuniUtilizator = QStringLiteral(" AND idgestiune IN ( 0,%1) ").arg(depozit);
    produs(QStringLiteral("A"), QStringLiteral("Apa"), magazin);
    produs(QStringLiteral("B"), QStringLiteral("Bere"), depozit);
    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    EXPECT_EQ(w->gestLCB->count(), 1);
    EXPECT_EQ(w->gestLCB->keyValue(), QString::number(depozit));
    EXPECT_EQ(coloana(w, "cod"), "B");
}

// --- Saving a product ---

TEST_F(NomenclatorFereastraTest, SavesANewProductWithItsNameAndWarehouseRows)
{
    // Covers a full save: the values typed, the ones the save fills in itself, and the ones it
    // drops because their condition is not met.
    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    completeaza(w, QStringLiteral("N1"), QStringLiteral("Suc de mere"));
    w->codBareEB->setText(QStringLiteral("5940001"));
    w->etichetaMM->setPlainText(QStringLiteral(" Eticheta "));
    w->obsnomenclatorMM->setPlainText(QStringLiteral("Note"));
    w->greutateEB->setText(QStringLiteral("2"));
    w->cantPachetEB->setText(QStringLiteral("2"));
    w->cantReferintaEB->setText(QStringLiteral("1"));
    w->umReferintaDBLCB->setKeyValue(QStringLiteral("L"));
    w->accizeCB->setChecked(true); // without a value: no excise
    w->fractieEB->setText(QStringLiteral("5")); // option 91 off: no fraction
    w->salvezBBClick();

    // concat_ws skips NULLs, so the coalesce calls keep the places of the excise and the fraction
    // visible as "-". The gross weight was left empty and takes the net one, 2. The label is
    // stored without its outer blanks, and the 0 before the last currency is the price marked as
    // including VAT.
    EXPECT_EQ(company.scalar("SELECT concat_ws('|', dr.denreper_ro, dr.eticheta, n.cod, n.codbare, n.um, "
                             "n.idcotatva, n.codvaluta, n.obsnomenclator, n.greutate, n.greutatebruta, "
                             "n.cantpachet::float, n.cantreferinta::float, n.umreferinta, "
                             "coalesce(n.idacciza::text, '-'), coalesce(n.fractie::text, '-'), gn.idgestiune, "
                             "gn.pret::float, gn.faratva, gn.codvaluta) "
                             "FROM nomenclator n JOIN denreper dr ON dr.iddenreper = n.iddenreper "
                             "JOIN gest_nom gn ON gn.idreper = n.idreper"),
              QStringLiteral("Suc de mere|Eticheta|N1|5940001|BUC|%1|RON|Note|2.0000|2.0000|2|1|L|-|-|%2|12.5|0|RON")
                  .arg(idTva19)
                  .arg(magazin));
    // The panel is ready for the next product, the list shows the saved one.
    EXPECT_EQ(w->codEB->text(), "");
    EXPECT_EQ(w->denEB->text(), "");
    EXPECT_EQ(w->pretFaraTVaEB->text(), "");
    // The fraction goes back to 1 and not to empty, while the secondary code stays in its box.
    EXPECT_EQ(w->fractieEB->text(), "1");
    EXPECT_EQ(w->codBareEB->text(), "5940001");
    EXPECT_EQ(coloana(w, "cod"), "N1");
}

// Each case starts from a product that could be saved and spoils one thing, so the message can
// come from that check alone. The single existing product gives the count of 1 that all three
// tables must keep.
TEST_F(NomenclatorFereastraTest, RefusalsBeforeWritingLeaveTheDatabaseUntouched)
{
    produs(QStringLiteral("X1"), QStringLiteral("Existent"), magazin);
    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    struct Caz
    {
        // The change runs inside the loop, after the panel has been filled, since filling it would
        // otherwise overwrite the spoiled field.
        std::function<void()> strica;
        const char *mesaj;
    };
    const QList<Caz> cazuri = {
        {[&] { w->codEB->setText(QStringLiteral("X1")); }, "Acest cod exista in nomenclator la gestiunea selectata"},
        {[&] { w->gestLCB->setCurrentIndex(-1); }, "Nu a fost selectata gestiunea"},
        {[&] { w->denEB->setText(QStringLiteral("   ")); }, "Specificati denumirea produsului"},
        {[&] { w->umLCB->setCurrentIndex(-1); }, "Nu ati selectat unitatea de masura"},
        {[&] { w->tvaDBLCB->setCurrentIndex(-1); }, "Nu ati selectat TVA-ul"},
        {[&] { w->pretFaraTVaEB->setText(QStringLiteral(" ")); }, "Nu ati preluat pretul produsului"},
        {[&] {
             w->greutateEB->setText(QStringLiteral("2"));
             w->greutateBrutaEB->setText(QStringLiteral("1,5"));
         },
         "Greutatea BRUTA este mai mica decat greutatea NETA!\r\nModificati una dintre greutati"},
    };
    for (const Caz &c : cazuri) {
        // One case empties the warehouse, and completeaza does not set it, so it is chosen again
        // for each case. The weights are cleared below for the same reason.
        w->gestLCB->setKeyValue(QString::number(magazin));
        completeaza(w, QStringLiteral("N1"), QStringLiteral("Nou"));
        w->greutateEB->clear();
        w->greutateBrutaEB->clear();
        c.strica();
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QString::fromUtf8(c.mesaj), platform::ui::Ok, QStringLiteral("Mesaj"));
        w->salvezBBClick();
    }
    EXPECT_EQ(numarRanduri(QStringLiteral("denreper")), "1");
    EXPECT_EQ(numarRanduri(QStringLiteral("nomenclator")), "1");
    EXPECT_EQ(numarRanduri(QStringLiteral("gest_nom")), "1");
}

// Which tables get a row depends on three things: whether the name exists, whether the code
// matches the product that has it, and whether that product is already in the selected warehouse.
TEST_F(NomenclatorFereastraTest, ANameThatExistsAddsItsProductToAnotherWarehouseOrIsRefused)
{
    const int apa = produs(QStringLiteral("X1"), QStringLiteral("Apa"), magazin);
    produs(QString(), QStringLiteral("Paine"), magazin);
    TnomenclatorFM *w = nomenclatorFM();
    w->show();

    // The same product (name in other letter case, same code) in a second warehouse.
    alegeGestiunea(w, depozit);
    completeaza(w, QStringLiteral("X1"), QStringLiteral("APA"));
    w->salvezBBClick();
    // One more warehouse row is the whole effect: the product and name counts stay at 2, because
    // the existing product is reused.
    EXPECT_EQ(company.scalar("SELECT string_agg(idgestiune::text, ',' ORDER BY idgestiune) FROM gest_nom "
                             "WHERE idreper = :r",
                             {{"r", apa}}),
              QStringLiteral("%1,%2").arg(magazin).arg(depozit));
    EXPECT_EQ(numarRanduri(QStringLiteral("nomenclator")), "2");
    EXPECT_EQ(numarRanduri(QStringLiteral("denreper")), "2");

    alegeGestiunea(w, magazin);
    testsupport::ScriptedDialogs dialogs;
    // The messages are scripted in the order of the two saves below. Paine is already in the shop
    // and has no code to compare, so the warehouse row stops it; Apa typed with code Z9 is stopped
    // because the name already belongs to X1.
    dialogs.expect("Produsul exista in gestiunea selectata!", platform::ui::Ok, "Atentionare")
        .expect("Aceasta denumire este in nomenclator cu codul X1", platform::ui::Ok, "Mesaj");
    completeaza(w, QString(), QStringLiteral("Paine")); // no code: the warehouse row refuses it
    w->salvezBBClick();
    completeaza(w, QStringLiteral("Z9"), QStringLiteral("Apa"));
    w->salvezBBClick();
    dialogs.verify();
    // Two rows from the products created at the start and one from the second warehouse; the
    // refused saves add none.
    EXPECT_EQ(numarRanduri(QStringLiteral("gest_nom")), "3");

    // A trailing blank makes another name.
    completeaza(w, QStringLiteral("Z9"), QStringLiteral("Apa "));
    w->salvezBBClick();
    EXPECT_EQ(numarRanduri(QStringLiteral("denreper")), "3");
    // The highest id is the newest name, and the brackets make its trailing blank visible.
    EXPECT_EQ(company.scalar("SELECT '[' || denreper_ro || ']' FROM denreper ORDER BY iddenreper DESC LIMIT 1"),
              "[Apa ]");
}

TEST_F(NomenclatorFereastraTest, AFailedProductRowUndoesTheNewNameRow)
{
    // The constraint lets the name row be written and makes the product row fail, which depends on
    // it. The database starts without products, so a count of 0 proves that the name row was
    // undone.
    company.exec(QStringLiteral("ALTER TABLE nomenclator ADD CONSTRAINT cod_refuzat CHECK (cod <> 'RAU')"));
    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    completeaza(w, QStringLiteral("RAU"), QStringLiteral("Produs nou"));
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Eroare la salvarea codului de produs!\r\n", platform::ui::Ok, "Erorare");
    w->salvezBBClick();
    dialogs.verify();
    EXPECT_EQ(numarRanduri(QStringLiteral("denreper")), "0");
    EXPECT_EQ(w->denEB->text(), "Produs nou"); // nothing is emptied
}

TEST_F(NomenclatorFereastraTest, ExciseAndFractionAreStoredWhenGivenAndAllowed)
{
    // insertRow returns the new id as text, ready to be used as the key of the excise list.
    const QString acciza = company.insertRow(QStringLiteral("accize"), {{"descracciza", "Alcool"}}, "idacciza");
    principalFM()->optiune91 = 1;
    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    completeaza(w, QStringLiteral("V1"), QStringLiteral("Vin"));
    w->accizeCB->setChecked(true);
    w->accizeCBClick();
    w->accizeDBLCB->setKeyValue(acciza);
    w->accizaEB->setText(QStringLiteral("1,25"));
    w->fractieEB->setText(QStringLiteral("6"));
    w->umFractieDBLCB->setKeyValue(QStringLiteral("L"));
    // Here the net weight is left empty and takes the gross one, so both are stored as 3. Together
    // with the save of a new product, this shows that either weight can fill in the other.
    w->greutateBrutaEB->setText(QStringLiteral("3"));
    w->salvezBBClick();
    EXPECT_EQ(company.scalar("SELECT concat_ws('|', idacciza, valacciza, fractie, umfractie, greutate, greutatebruta) "
                             "FROM nomenclator"),
              acciza + "|1.250|6|L|3.0000|3.0000");
}

// --- The edit panel ---

TEST_F(NomenclatorFereastraTest, LeavingTheNameBoxBringsAProductOfAnotherWarehouseToAddHere)
{
    // Lapte exists in the other warehouse alone, and Apa in the selected one, so the same look-up
    // must offer to save the first and refuse the second.
    const int lapte = produs(QStringLiteral("L1"), QStringLiteral("Lapte"), depozit, QStringLiteral("7"), 1);
    produs(QStringLiteral("A1"), QStringLiteral("Apa"), magazin);
    TnomenclatorFM *w = nomenclatorFM();
    w->show();

    w->denEB->setText(QStringLiteral("lapte"));
    w->incarcaProdusDupaDenumire();
    EXPECT_EQ(w->denEB->text(), "Lapte");
    EXPECT_EQ(w->codEB->text(), "L1");
    EXPECT_EQ(w->umLCB->currentText(), "BUC");
    EXPECT_EQ(w->pretFaraTVaEB->text(), "7");
    EXPECT_TRUE(w->faraTvaRB->isChecked());
    // isHidden reports the state of the widget itself, whereas isVisible would also depend on its
    // parents being shown.
    EXPECT_FALSE(w->existaLaAltaGestLL->isHidden());
    EXPECT_FALSE(w->salvezBB->isHidden());
    EXPECT_FALSE(w->umLCB->isEnabled()); // read-only panel
    w->salvezBBClick();
    // The new warehouse row takes over both the price and the way it is meant: 7 without VAT, as
    // in the other warehouse.
    EXPECT_EQ(company.scalar("SELECT concat_ws('|', pret::float, faratva) FROM gest_nom WHERE idreper = :r "
                             "AND idgestiune = :g",
                             {{"r", lapte}, {"g", magazin}}),
              "7|1");
    EXPECT_EQ(numarRanduri(QStringLiteral("nomenclator")), "2");

    w->denEB->setText(QStringLiteral("Apa"));
    w->incarcaProdusDupaDenumire();
    EXPECT_TRUE(w->salvezBB->isHidden());
    EXPECT_TRUE(w->existaLaAltaGestLL->isHidden());

    // A new name: the panel takes a new product and keeps what it held.
    w->codEB->setText(QStringLiteral("K1"));
    w->greutateEB->setText(QStringLiteral("3"));
    w->denEB->setText(QStringLiteral("Produs nou"));
    w->incarcaProdusDupaDenumire();
    EXPECT_FALSE(w->salvezBB->isHidden());
    EXPECT_TRUE(w->umLCB->isEnabled());
    EXPECT_EQ(w->codEB->text(), "K1");
    EXPECT_EQ(w->greutateEB->text(), "3");
}

TEST_F(NomenclatorFereastraTest, LeavingTheCodeBoxFindsTheNameOfAnyProductWithThatCode)
{
    // The product is in a warehouse that is not selected and is marked nuafisa, and the code is
    // typed in small letters; none of these may stop the look-up.
    produs(QStringLiteral("EX1"), QStringLiteral("Exclus"), depozit, QStringLiteral("1"), 0, {{"nuafisa", 1}});
    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    w->codEB->setText(QStringLiteral("ex1"));
    w->cautaDenumireDupaCod();
    EXPECT_EQ(w->denEB->text(), "Exclus");
}

TEST_F(NomenclatorFereastraTest, ThePriceIsRewrittenWithTheSaleDecimalsAndTheExciseHidesWhenUnticked)
{
    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    // The point separates thousands and the comma decimals, so the box holds 1234.5 and is
    // rewritten with two decimals.
    w->pretFaraTVaEB->setText(QStringLiteral("1.234,5"));
    iese(w->pretFaraTVaEB);
    EXPECT_EQ(w->pretFaraTVaEB->text(), "1.234,50");
    w->cantPachetEB->setText(QStringLiteral("2"));
    w->cantReferintaEB->setText(QStringLiteral("1"));
    // 1234.5 / 2 * 1 = 617.25. No handler is called for the two quantities: changing their text is
    // enough to work out the reference price again.
    EXPECT_EQ(w->pretReferintaEB->text(), "617,25");

    w->accizeCB->setChecked(true);
    w->accizeCBClick();
    w->accizaEB->setText(QStringLiteral("2"));
    EXPECT_FALSE(w->accizaEB->isHidden());
    // Unticking must empty the value and the chosen excise as well as hide them, or a later save
    // could pick up data the user no longer sees.
    w->accizeCB->setChecked(false);
    w->accizeCBClick();
    EXPECT_TRUE(w->accizaEB->isHidden());
    EXPECT_EQ(w->accizaEB->text(), "");
    EXPECT_EQ(w->accizeDBLCB->keyValue(), "");
}

TEST_F(NomenclatorFereastraTest, ChoosingARowShowsItReadOnlyWithItsStock)
{
    const int a = produs(QStringLiteral("A"), QStringLiteral("Apa"), magazin, QStringLiteral("2.5"), 0,
                         {{"codbare", "594"}, {"obsnomenclator", "rece"}});
    miscare(a, magazin, QStringLiteral("1234.5"));
    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    w->repereQ->first();
    // Both ways of choosing a row run one after the other and must leave the panel in the same
    // state.
    w->DBGrid1CellClick();
    w->DBGrid1KeyUp();
    // The stock is written with three decimals and a thousands point, so 1234.5 becomes 1.234,500.
    EXPECT_EQ(w->stocLL->text(), "Stoc = 1.234,500");
    EXPECT_FALSE(w->stocLL->isHidden());
    EXPECT_EQ(w->codBareEB->text(), "594");
    EXPECT_EQ(w->tvaDBLCB->currentText(), "19");
    EXPECT_EQ(w->obsnomenclatorMM->toPlainText(), "rece");
    EXPECT_TRUE(w->cuTvaRB->isChecked());
    EXPECT_TRUE(w->salvezBB->isHidden());
    EXPECT_FALSE(w->pretFaraTVaEB->isEnabled());
}

} // namespace
