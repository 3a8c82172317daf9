// Product lookup of the invoice window: by code and bar code, weighed-article
// codes, by name, picked from the catalogue (lot, stock, last sale price,
// currency), and the key filters of the numeric entry boxes.
#include "invoicing/facturaServ.h"

#include "admin/cursValutar.h"
#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>

#include <functional>

namespace {

// Each test works on the window that facturaServFM() returns, writing into its boxes and calling
// its exit, click and change handlers or sending it key and focus events. SetUp fixes the options,
// the invoice date and the currency, so a test states only what differs from them.
class FacturaServProdusTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the statements below already use its database
        // connection and catalogue helpers.
        NomenclatorTest::SetUp();
        TprincipalFM *p = principalFM();
        // These options sit on the object behind principalFM(), not in the fixture, so they are
        // put back to known values before each test whatever ran earlier.
        p->optiune2 = p->optiune45 = p->optiune106 = p->optiune95 = 0;
        p->optiune133 = 2;
        // No WHERE here: every VAT rate is made to start in 2000, well before the invoice date set
        // below.
        company.exec(QStringLiteral("UPDATE cotatva SET datastart = '2000-01-01'"));
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("Magazin"));
        w = facturaServFM();
        // Expected prices are written with two decimals because of this: 4.5 in the catalogue must
        // read "4,50" in the box.
        w->nrZecimalePret = 2;
        // A fixed date keeps the stock tests independent of the day they run: movements of
        // 2024-02-01 fall before it, those of 2024-03-01 after it.
        w->dataEB->setText(QStringLiteral("10.02.2024"));
        moneda(QStringLiteral("RON"));
    }
    void TearDown() override
    {
        // Options are cleared while the base fixture is still up, so the next test class does not
        // inherit them.
        TprincipalFM *p = principalFM();
        p->optiune2 = p->optiune45 = p->optiune106 = 0;
        NomenclatorTest::TearDown();
    }

    // The invoice currency as the header module lists it.
    void moneda(const QString &cod)
    {
        // SetUp has already opened this query with RON, and a test may call again with another
        // currency, so it is closed before its text changes.
        w->monedaQ->close();
        // The UNION lists the requested code even when the valuta table lacks it, and drops the
        // duplicate when the table has it. The CAST gives the parameter a definite type.
        w->monedaQ->setSql(QStringLiteral("SELECT codvaluta FROM valuta UNION SELECT CAST(:c AS varchar(3))"));
        w->monedaQ->setParam(QStringLiteral("c"), cod);
        w->monedaQ->open();
        // The combo is bound to the open query before the key is set, since the key is picked from
        // the listed rows.
        w->monedaDBLCB->setDataset(w->monedaQ, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
        w->monedaDBLCB->setKeyValue(cod);
    }
    void optiune(int id, int valoare)
    {
        // This changes the stored setting, unlike the optiune fields of principalFM(). It is a
        // plain UPDATE, so an id with no row in setaridiverse changes nothing.
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = CAST(:v AS integer) "
                                    "WHERE idsetaridiverse = CAST(:i AS integer)"),
                     {{"v", valoare}, {"i", id}});
    }
    // A stock movement dated in the invoice's month.
    void stoc(int idReper, int idGestiune, const QString &cantitate, const QString &data = QStringLiteral("2024-02-01"))
    {
        // Each call adds a movement, so calls for one product and warehouse add up, and a negative
        // quantity takes stock out.
        company.insertRow(QStringLiteral("miscare"), {{"idreper", idReper},
                                                      {"idgestiune", idGestiune},
                                                      {"cantitate", cantitate},
                                                      {"um", "BUC"},
                                                      {"datadoc", data}});
    }

    // Any message a test does not expect fails it; so does any modal window
    // when the test has not set laFereastra to play it.
    testsupport::ScriptedDialogs dialoguri;
    // Tests store lambdas here that hold their local variables by reference, so no window may be
    // opened once the test body has ended. The value returned becomes the result of the window.
    std::function<int(QDialog *)> laFereastra;
    // Declared after laFereastra, so it is destroyed before it and the hook cannot call a function
    // that is already gone.
    testsupport::ModalHookGuard ferestre{[this](QDialog *d) {
        if (laFereastra)
            return laFereastra(d);
        // ADD_FAILURE marks the test failed without stopping it, and the 0 returned next lets the
        // window code carry on as after a cancelled window.
        ADD_FAILURE() << "unexpected window " << d->objectName().toStdString();
        return 0;
    }};
    // Borrowed from facturaServFM() in SetUp; the fixture does not delete it.
    TfacturaServFM *w = nullptr;
    int magazin = 0;
};

// ------------------------------------------------------------- by code

TEST_F(FacturaServProdusTest, CodeOrBarCodeFillsTheEntryWithStockAtTheInvoiceDate)
{
    const int id = produs(QStringLiteral("Ap-1"), QStringLiteral("APA PLATA 2L"), magazin, QStringLiteral("4.5"), 1,
                          {{"codbare", "5940000000012"}, {"um", "KG"}});
    // 10 - 3 leaves 7 at the invoice date. If the March movement were counted too, the stock box
    // would show 6.
    stoc(id, magazin, QStringLiteral("10"));
    stoc(id, magazin, QStringLiteral("-3"));
    stoc(id, magazin, QStringLiteral("-1"), QStringLiteral("2024-03-01")); // after the invoice date

    // The first round differs from the stored "Ap-1" in letter case, the second is the bar code
    // with spaces around it. Both must find the product.
    for (const QString &cod : {QStringLiteral("ap-1"), QStringLiteral(" 5940000000012 ")}) {
        SCOPED_TRACE(cod.toStdString());
        w->codReperEB->setText(cod);
        // The exit handler is called directly, so the result does not depend on real keyboard
        // focus.
        w->codReperEBExit();
        EXPECT_EQ(w->idreperEB->text(), QString::number(id));
        // Whatever was typed, the box ends up with the code as the catalogue spells it, even after
        // a bar code.
        EXPECT_EQ(w->codReperEB->text(), QStringLiteral("Ap-1"));
        EXPECT_EQ(w->descrServEB->text(), QStringLiteral("APA PLATA 2L"));
        EXPECT_EQ(w->denumireProdusIncarcat, QStringLiteral("APA PLATA 2L"));
        EXPECT_EQ(w->umLCB->currentText(), QStringLiteral("KG"));
        EXPECT_EQ(w->pretEB->text(), QStringLiteral("4,50"));
        EXPECT_TRUE(w->faraTvaRB->isChecked());
        EXPECT_EQ(w->tvaEB->text(), QStringLiteral("19"));
        EXPECT_EQ(w->idGestEB->text(), QString::number(magazin));
        EXPECT_EQ(w->denGestDBLCB->currentText(), QStringLiteral("Magazin"));
        EXPECT_EQ(w->stocEB->text(), QStringLiteral("7"));
        EXPECT_EQ(w->idrepernirEB->text(), QStringLiteral("0"));
    }
}

TEST_F(FacturaServProdusTest, LeavingTheCodeBoxLooksTheProductUpButAnotherWindowTakingTheFocusDoesNot)
{
    const int id = produs(QStringLiteral("K1"), QStringLiteral("CHEI"), magazin);
    w->codReperEB->setText(QStringLiteral("k1"));
    // The event is built by hand because the handler has to tell the reasons apart. sendEvent
    // delivers it at once, so the boxes can be checked on the next line.
    QFocusEvent altaFereastra(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(w->codReperEB, &altaFereastra);
    EXPECT_TRUE(w->idreperEB->text().isEmpty());
    // Same box and same text as before; only the focus reason differs, so the reason alone decides
    // whether the lookup runs.
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w->codReperEB, &tab);
    EXPECT_EQ(w->idreperEB->text(), QString::number(id));
    EXPECT_EQ(w->descrServEB->text(), QStringLiteral("CHEI"));
}

TEST_F(FacturaServProdusTest, WeighedArticleCodeCarriesTheProductCodeAndTheQuantity)
{
    // Weighed-article codes are read as such under setting 53, so it is switched on before any
    // code is typed.
    optiune(53, 1);
    const int id = produs(QStringLiteral("12345"), QStringLiteral("SUNCA"), magazin, QStringLiteral("30"));
    // After the leading 22 come the product code 12345 and then 012345, which is expected back as
    // the quantity 1,2345.
    w->codReperEB->setText(QStringLiteral("2212345012345"));
    w->codReperEBExit();
    EXPECT_EQ(w->idreperEB->text(), QString::number(id));
    EXPECT_EQ(w->codReperEB->text(), QStringLiteral("12345"));
    EXPECT_EQ(w->cantEB->text(), QStringLiteral("1,2345"));

    // An inner code that is not in the catalogue: nothing found, and quick
    // entry by code empties the name.
    principalFM()->optiune45 = 1;
    w->initializeazaCampuriLinie();
    // The product found above is removed, so an empty id at the end can only mean that this second
    // lookup found nothing.
    w->idreperEB->clear();
    // Some text has to be in the name box, otherwise finding it empty later would prove nothing.
    w->descrServEB->setText(QStringLiteral("ceva"));
    // Same layout as the code above, but the inner code 99999 belongs to no product.
    w->codReperEB->setText(QStringLiteral("2299999012345"));
    EXPECT_FALSE(w->cautaProdusDupaCod());
    EXPECT_TRUE(w->idreperEB->text().isEmpty());
    EXPECT_TRUE(w->descrServEB->text().isEmpty());
}

TEST_F(FacturaServProdusTest, CodeInTwoWarehousesOpensThePickerByCodeAndFillsNothingWithoutAPick)
{
    const int depozit = gestiune(QStringLiteral("D"), QStringLiteral("Depozit"));
    const int id = produs(QStringLiteral("X1"), QStringLiteral("SURUB"), magazin);
    // The same product now has two warehouse rows, so the code alone no longer points to a single
    // one.
    inGestiune(id, depozit);
    QString cautat;
    bool dupaCod = false;
    // Starts at -1 so that the 0 expected below must have been read from the picker and cannot be
    // the starting value.
    int gestiuneInitiala = -1;
    laFereastra = [&](QDialog *d) {
        auto *a = qobject_cast<TalegeMaterialFM *>(d);
        if (!a)
            return 0;
        cautat = a->denmatEB->text();
        dupaCod = a->codRB->isChecked();
        gestiuneInitiala = a->idGestiuneInitiala;
        // No product id together with result 0 plays an operator who closes the picker without
        // choosing.
        a->idReper = 0;
        return 0;
    };
    w->redeschideGestiuniProdus(); // no product yet: nothing to list
    w->codReperEB->setText(QStringLiteral("x1"));
    w->codReperEBExit();
    // The picker receives the text as it was typed, "x1", not the catalogue spelling "X1".
    EXPECT_EQ(cautat, QStringLiteral("x1"));
    EXPECT_TRUE(dupaCod);
    EXPECT_EQ(gestiuneInitiala, 0);
    EXPECT_TRUE(w->idreperEB->text().isEmpty());
    EXPECT_TRUE(w->pretEB->text().isEmpty());
}

TEST_F(FacturaServProdusTest, QuickEntryAddsTheLineAsSoonAsTheCodeIsFound)
{
    principalFM()->optiune45 = 1;
    w->nuCompletaAutomatCantitateaCB->show();
    const int id = produs(QStringLiteral("Q1"), QStringLiteral("PAINE"), magazin, QStringLiteral("3"));
    w->codReperEB->setText(QStringLiteral("Q1"));
    w->codReperEBExit();
    // ASSERT rather than EXPECT, because the checks that follow read row 0 and need it to exist.
    ASSERT_EQ(w->numarLinii(), 1);
    EXPECT_EQ(w->textLinie(0, w->colDenumire), QStringLiteral("PAINE"));
    // Nobody typed a quantity here, so the 1 was filled in by the window.
    EXPECT_EQ(w->textLinie(0, w->colCantitate), QStringLiteral("1"));
    EXPECT_EQ(w->textLinie(0, w->colIdReper), QString::number(id));

    // With "nu completa cantitatea" ticked the operator types the quantity.
    w->nuCompletaAutomatCantitateaCB->setChecked(true);
    // Emptied so that a quantity found afterwards could only have been filled in by the lookup.
    w->cantEB->clear();
    w->codReperEB->setText(QStringLiteral("Q1"));
    w->codReperEBExit();
    // Still the single line from the first part: the same code was entered again but added
    // nothing.
    EXPECT_EQ(w->numarLinii(), 1);
    EXPECT_TRUE(w->cantEB->text().isEmpty());
}

// ------------------------------------------------------------- by name

TEST_F(FacturaServProdusTest, NameLookupMatchesWordsInOrderAndOnlyWhenSwitchedOn)
{
    const int id = produs(QStringLiteral("U1"), QStringLiteral("ULEI DE FLOAREA SOARELUI"), magazin,
                          QStringLiteral("9.99"));
    struct Caz
    {
        const char *text;
        bool proforma;
        bool completeaza;
        bool gasit;
    };
    // Words may have others between them ("DE" is skipped) but must keep their order. On an
    // invoice the lookup runs when the box is ticked; on a proforma the box works the other way
    // round, so the name is found when it is not ticked.
    const Caz cazuri[] = {
        {"ulei floarea", false, true, true},  {"floarea ulei", false, true, false},
        {"ulei floarea", false, false, false}, {"ulei floarea", true, true, false},
        {"ulei floarea", true, false, true},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(std::string(c.text) + (c.proforma ? " proforma" : "") + (c.completeaza ? " completeaza" : ""));
        // One window serves all the rows, so the entry, the product id, the price and the
        // remembered name are emptied before each; a hit from the first row would otherwise show
        // up in the later ones.
        w->initializeazaCampuriLinie();
        w->idreperEB->clear();
        w->pretEB->clear();
        w->denumireProdusIncarcat.clear();
        // Both boxes are set before the exit handler runs, because it decides by them whether to
        // search.
        w->proformaCB->setChecked(c.proforma);
        w->completeazaAutomatDenumireaCB->setChecked(c.completeaza);
        w->descrServEB->setText(QString::fromLatin1(c.text));
        w->descrServEBExit();
        // For a miss the expected value is a null QString, which Qt compares as equal to the empty
        // text of the box.
        EXPECT_EQ(w->idreperEB->text(), c.gasit ? QString::number(id) : QString());
        EXPECT_EQ(w->descrServEB->text(),
                  c.gasit ? QStringLiteral("ULEI DE FLOAREA SOARELUI") : QString::fromLatin1(c.text));
        EXPECT_EQ(w->pretEB->text(), c.gasit ? QStringLiteral("9,99") : QString());
    }
}

TEST_F(FacturaServProdusTest, NameFoundInSeveralWarehousesUsesTheOneShownInTheCombo)
{
    const int depozit = gestiune(QStringLiteral("D"), QStringLiteral("Depozit"));
    const int id = produs(QStringLiteral("Z1"), QStringLiteral("ZAHAR TOS"), magazin, QStringLiteral("5"));
    // The product costs 5 in the first warehouse and 6 in the second, and only the second has
    // stock, so price and stock tell which row was used.
    inGestiune(id, depozit, QStringLiteral("6"));
    stoc(id, depozit, QStringLiteral("4"));
    w->completeazaAutomatDenumireaCB->setChecked(true);
    // The id is set just long enough for redeschideGestiuniProdus() to list the product's
    // warehouses; without it the combo would have no second warehouse to select.
    w->idreperEB->setText(QString::number(id));
    w->redeschideGestiuniProdus();
    w->denGestDBLCB->setKeyValue(QString::number(depozit));
    // Cleared again so that the id checked below comes from the name lookup, while the combo keeps
    // the second warehouse.
    w->idreperEB->clear();
    w->descrServEB->setText(QStringLiteral("zahar"));
    w->descrServEBExit();
    EXPECT_EQ(w->idreperEB->text(), QString::number(id));
    EXPECT_EQ(w->idGestEB->text(), QString::number(depozit));
    EXPECT_EQ(w->pretEB->text(), QStringLiteral("6,00"));
    EXPECT_EQ(w->stocEB->text(), QStringLiteral("4"));
}

TEST_F(FacturaServProdusTest, EditingTheNameOfACatalogueProductMakesAFreeTextLine)
{
    produs(QStringLiteral("C1"), QStringLiteral("CAFEA"), magazin);
    w->codReperEB->setText(QStringLiteral("C1"));
    w->codReperEBExit();
    ASSERT_FALSE(w->idreperEB->text().isEmpty());
    w->pozEB->setText(QStringLiteral("3"));
    w->adaugaBB->setText(QStringLiteral("Modifica"));

    // The space at the end is deliberate: the name is expected back trimmed.
    w->descrServEB->setText(QStringLiteral("CAFEA macinata "));
    w->descrServEBExit();
    EXPECT_EQ(w->descrServEB->text(), QStringLiteral("CAFEA macinata"));
    for (QLineEdit *camp : {w->idreperEB, w->codReperEB, w->idGestEB, w->stocEB, w->pozEB, w->idrepernirEB})
        EXPECT_TRUE(camp->text().isEmpty()) << camp->objectName().toStdString();
    // -1 is the combo's index when nothing is selected, so the warehouse goes together with the
    // product.
    EXPECT_EQ(w->denGestDBLCB->currentIndex(), -1);
    EXPECT_EQ(w->adaugaBB->text(), QStringLiteral("Adauga"));
}

TEST_F(FacturaServProdusTest, DownArrowOpensThePickerByNameAndTheNextExitSkipsTheLookup)
{
    const int id = produs(QStringLiteral("M1"), QStringLiteral("MIERE"), magazin);
    w->completeazaAutomatDenumireaCB->setChecked(true);
    int deschideri = 0;
    laFereastra = [&](QDialog *d) {
        auto *a = qobject_cast<TalegeMaterialFM *>(d);
        EXPECT_TRUE(a && a->denRB->isChecked());
        EXPECT_EQ(a ? a->denmatEB->text() : QString(), QStringLiteral("mie"));
        ++deschideri;
        // EXPECT does not stop the handler when the window is of another type, so the pointer is
        // checked again before it is written through.
        if (a)
            a->idReper = 0;
        return 0;
    };
    w->descrServEB->setText(QStringLiteral("mie"));
    // The picker is played inside the key press, so the counter is already up to date on the next
    // line.
    QTest::keyClick(w->descrServEB, Qt::Key_Down);
    EXPECT_EQ(deschideri, 1);
    w->descrServEB->setText(QStringLiteral("mie"));
    // This first exit after the picker uses up the skip and leaves the product empty.
    w->descrServEBExit();
    EXPECT_TRUE(w->idreperEB->text().isEmpty());
    // Nothing changed since the previous exit, yet now the lookup runs and "mie" finds MIERE. The
    // earlier miss was therefore the skip and not the text.
    w->descrServEBExit();
    EXPECT_EQ(w->idreperEB->text(), QString::number(id));
}

// ------------------------------------------------------------- picker

struct Ales
{
    int idReper = 0;
    int idGestiune = 0;
    // 0 stands for a product without a catalogue price, the case in which the last sale may be
    // used instead.
    double pret = 0;
    int faraTva = 0;
    // Same currency as the invoice set up by the fixture, so a price is converted only when a test
    // changes this.
    QString codValuta = QStringLiteral("RON");
    QString lot;
    // Ends up in the box idrepernirLotEB, next to the lot.
    int idReperNir = 0;
    QString dataExpirare;
    // 1 ticks faraValidareStocCB on the entry.
    int faraStoc = 0;
    double stoc = 0;
};

// Plays the operator picking one row in the product picker.
std::function<int(QDialog *)> alege(const Ales &r)
{
    // The row is captured by copy. Changing an Ales later does not affect a handler already made,
    // so a test has to call alege() again after each change.
    return [r](QDialog *d) {
        auto *a = qobject_cast<TalegeMaterialFM *>(d);
        if (!a)
            return 0;
        a->idReper = r.idReper;
        // Code and name are built from the id and differ from the catalogue's, which shows that
        // the entry took them from the picker.
        a->codReper = QStringLiteral("COD") + QString::number(r.idReper);
        a->denumireReper = QStringLiteral("PRODUS ") + QString::number(r.idReper);
        a->umReper = QStringLiteral("BUC");
        a->idGestiune = r.idGestiune;
        a->denumireGestiune = QStringLiteral("Magazin");
        a->pret = r.pret;
        a->faraTva = r.faraTva;
        a->codValuta = r.codValuta;
        // The lookup by code gives 19 for a catalogue product, so a 9 in the VAT box can only come
        // from the picker.
        a->cotaTva = 9;
        a->idAcciza = 0;
        a->textValoareAcciza.clear();
        a->lot = r.lot;
        a->idReperNir = r.idReperNir;
        a->dataExpirare = r.dataExpirare;
        a->faraStoc = r.faraStoc;
        a->stocDisponibil = r.stoc;
        // 1 is QDialog::Accepted, the result of a confirmed choice; the 0 above is what any other
        // window gets.
        return 1;
    };
}

TEST_F(FacturaServProdusTest, PickedProductFillsTheEntryWithItsLotAndStock)
{
    principalFM()->optiune2 = 1;
    const int id = produs(QStringLiteral("L1"), QStringLiteral("LAPTE"), magazin, QStringLiteral("7"));
    Ales r;
    r.idReper = id;
    r.idGestiune = magazin;
    // The catalogue price is 7 and the picked one 7.5, so "7,50" proves that the picker's price
    // wins.
    r.pret = 7.5;
    r.faraTva = 1;
    r.lot = QStringLiteral("LOT-7");
    r.idReperNir = 41;
    r.dataExpirare = QStringLiteral("30.06.2024");
    r.faraStoc = 1;
    r.stoc = 12.5;
    // The database holds the same 12.5 as the picked row, so the expected stock does not depend on
    // which of them the window reads.
    stoc(id, magazin, QStringLiteral("12.5"));
    laFereastra = alege(r);
    w->adprodDinNomBBClick();
    EXPECT_EQ(w->idreperEB->text(), QString::number(id));
    EXPECT_EQ(w->descrServEB->text(), QStringLiteral("PRODUS %1").arg(id));
    EXPECT_EQ(w->pretEB->text(), QStringLiteral("7,50"));
    EXPECT_TRUE(w->faraTvaRB->isChecked());
    EXPECT_EQ(w->tvaEB->text(), QStringLiteral("9"));
    EXPECT_EQ(w->lotEB->text(), QStringLiteral("LOT-7"));
    EXPECT_EQ(w->idrepernirLotEB->text(), QStringLiteral("41"));
    EXPECT_EQ(w->dataExpirareEB->text(), QStringLiteral("30.06.2024"));
    EXPECT_EQ(w->stocEB->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(w->faraValidareStocCB->isChecked());
    EXPECT_EQ(w->denGestDBLCB->currentText(), QStringLiteral("Magazin"));
}

TEST_F(FacturaServProdusTest, PickedPriceFollowsCurrencyLastSaleAndWarehouse)
{
    const int id = produs(QStringLiteral("E1"), QStringLiteral("PIESA"), magazin);
    const int firma = company.insertRow(QStringLiteral("firma"), {{"denfirma", "CLIENT SRL"}}, "idfirma").toInt();
    // The buyer's row has to be open in listaFirmeQ, since the last sale is searched for the buyer
    // of the invoice.
    w->listaFirmeQ->setSql(QStringLiteral("SELECT idfirma, mesajfirma FROM firma WHERE denfirma = 'CLIENT SRL'"));
    w->listaFirmeQ->open();
    const int doc = document(QStringLiteral("F"));
    // There is no WHERE, so all documents get this buyer; the line inserted next makes the one
    // created above a sale of the product to him at 8.25 without VAT.
    company.exec(QStringLiteral("UPDATE doc SET idfirma = CAST(:f AS integer)"), {{"f", firma}});
    company.insertRow(QStringLiteral("repereaviz"),
                      {{"iddoc", doc}, {"idreper", id}, {"pretfaratva", "8.25"}, {"faratva", 1}, {"cantitate", "1"}});

    // A price in euro on an invoice in lei, at the rate typed on the invoice.
    Ales r;
    r.idReper = id;
    r.idGestiune = magazin;
    r.pret = 10;
    r.codValuta = QStringLiteral("EUR");
    w->echivalentMonedaDBLCB->addItem(QStringLiteral("EUR"), QStringLiteral("EUR"));
    w->echivalentMonedaDBLCB->setCurrentIndex(0);
    // 10 EUR at 4,97 gives 49,70 RON, the price expected below.
    w->cursSchimbEB->setText(QStringLiteral("4,97"));
    laFereastra = alege(r);
    w->adprodDinNomBBClick();
    EXPECT_EQ(w->pretEB->text(), QStringLiteral("49,70"));

    // No price in the catalogue, option 52: the last sale to the buyer.
    optiune(52, 1);
    // With 10 left in place the catalogue price would be used, and the last sale would not be
    // needed.
    r.pret = 0;
    r.codValuta = QStringLiteral("RON");
    laFereastra = alege(r);
    w->adprodDinNomBBClick();
    EXPECT_EQ(w->pretEB->text(), QStringLiteral("8,25"));
    EXPECT_TRUE(w->faraTvaRB->isChecked());
    EXPECT_EQ(w->observatiiPretLL->text(), QStringLiteral("Ultimul pret vanzare client"));

    // A warehouse that never proposes prices.
    optiune(52, 0);
    company.exec(QStringLiteral("UPDATE gestiune SET nucompletapret = 1"));
    // A price is offered again, so the empty box below comes from the warehouse flag and not from
    // a missing price.
    r.pret = 10;
    laFereastra = alege(r);
    w->adprodDinNomBBClick();
    EXPECT_EQ(w->idreperEB->text(), QString::number(id));
    EXPECT_TRUE(w->pretEB->text().isEmpty());
}

TEST_F(FacturaServProdusTest, PickingWithoutInvoiceDateIsRefused)
{
    {
        // Signals are blocked while the date is emptied, so no change handler reacts to it. The
        // block ends before the click, which must run normally.
        const QSignalBlocker faraSemnale(w->dataEB);
        w->dataEB->clear();
    }
    // The message opens during the click, so it is announced beforehand. laFereastra stays empty,
    // which means that a picker opening anyway would fail the test.
    dialoguri.expect(QStringLiteral("Selectati data emiterii facturii!"), platform::ui::Ok,
                     QStringLiteral("Atentionare"));
    w->adprodDinNomBBClick();
    EXPECT_TRUE(w->idreperEB->text().isEmpty());
}

TEST_F(FacturaServProdusTest, ProductPricedInAnotherForeignCurrencyOpensTheRatesAndFillsNoPrice)
{
    // The invoice is in USD and the product in EUR, so the price would have to go from one foreign
    // currency to another.
    moneda(QStringLiteral("USD"));
    const int id = produs(QStringLiteral("F1"), QStringLiteral("FILTRU"), magazin, QStringLiteral("12"));
    company.exec(QStringLiteral("UPDATE gest_nom SET codvaluta = 'EUR'"));
    w->cursSchimbEB->setText(QStringLiteral("4,97"));
    bool cursuri = false;
    laFereastra = [&](QDialog *d) {
        // Keeps the result once the rates window has been seen, so another window opening after it
        // cannot reset it.
        cursuri = cursuri || qobject_cast<TcursValutarFM *>(d) != nullptr;
        return 0;
    };
    w->codReperEB->setText(QStringLiteral("F1"));
    w->codReperEBExit();
    // Only the price is held back; the product itself is still filled in.
    EXPECT_EQ(w->idreperEB->text(), QString::number(id));
    EXPECT_TRUE(cursuri);
    EXPECT_TRUE(w->pretEB->text().isEmpty());
}

// ------------------------------------------------------------- keys

// Every numeric box the operator types into on the entry panel, the markup
// of offers included.
TEST_F(FacturaServProdusTest, NumericBoxesRefuseOtherKeysWithTheirMessageAndKeepTheirText)
{
    struct Caz
    {
        // Points at the window's own boxes, which the test does not own.
        QLineEdit *camp;
        const char *mesaj;
        const char *titlu;
    };
    const Caz cazuri[] = {
        {w->cantEB, "Cantitatea accepta numai CIFRE !", "Mesaj"},
        {w->pretEB, "Pretul accepta numai CIFRE !", "Mesaj"},
        {w->tvaEB, "TVA-ul accepta numai CIFRE !", "Mesaj atentionare"},
        {w->adaosProcentualEB, "TVA-ul accepta numai CIFRE !", "Mesaj atentionare"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.camp->objectName().toStdString());
        c.camp->setText(QStringLiteral("12"));
        // The caret goes after "12", so the characters accepted later are added at the end.
        c.camp->setCursorPosition(2);
        // The first wrong key of a visit to the box says why; the following
        // ones are refused without a new message.
        dialoguri.expect(QString::fromLatin1(c.mesaj), platform::ui::Ok, QString::fromLatin1(c.titlu));
        // All five keys are tried against one announced message, so a second message would fail
        // the test. 'E' is among them because a number check that allows exponents would let it
        // through.
        for (char tasta : {'a', ' ', '+', '/', 'E'}) {
            QTest::keyClicks(c.camp, QString(QLatin1Char(tasta)));
            EXPECT_EQ(c.camp->text(), QStringLiteral("12")) << tasta;
        }
        // Checked for each box, so a message that never came is reported under the right one and
        // is not left over for the next.
        dialoguri.verify();
        // Digits, the decimal comma ("." typed becomes one), minus and Backspace pass.
        QTest::keyClicks(c.camp, QStringLiteral(".5-"));
        EXPECT_EQ(c.camp->text(), QStringLiteral("12,5-"));
        QTest::keyClick(c.camp, Qt::Key_Backspace);
        EXPECT_EQ(c.camp->text(), QStringLiteral("12,5"));
    }
    // None of the typing above may have added a line.
    EXPECT_EQ(w->numarLinii(), 0);
}

TEST_F(FacturaServProdusTest, EnterInTheQuantityPriceOrVatBoxAddsTheLine)
{
    struct Caz
    {
        // A pointer to member lets the table name a box without the window; it is applied to w in
        // the loop.
        QLineEdit *TfacturaServFM::*camp;
        bool codRapid;     // option 45
        bool tvaDiferit;   // "TVA Diferit" ticked
        bool adauga;
    };
    const Caz cazuri[] = {
        {&TfacturaServFM::tvaEB, false, true, true},
        {&TfacturaServFM::pretEB, false, false, true},
        {&TfacturaServFM::pretEB, false, true, false}, // goes on to the VAT rate
        {&TfacturaServFM::cantEB, true, true, true},
        {&TfacturaServFM::cantEB, false, true, false}, // goes on to the unit
    };
    // Lines stay in the list from one case to the next, so the expected count is a running total:
    // 1, 2, 2, 3, 3.
    int linii = 0;
    for (const Caz &c : cazuri) {
        SCOPED_TRACE((w->*c.camp)->objectName().toStdString());
        principalFM()->optiune45 = c.codRapid ? 1 : 0;
        w->tvaDiferitCB->setChecked(c.tvaDiferit);
        // The running count keeps the names of the added lines different, and being free text they
        // need no product in the catalogue.
        w->descrServEB->setText(QStringLiteral("SERVICIU %1").arg(linii));
        // The whole entry is filled again in each round, so no case depends on what the previous
        // one left in the boxes.
        w->cantEB->setText(QStringLiteral("1"));
        w->umLCB->setKeyValue(QStringLiteral("BUC"));
        w->pretEB->setText(QStringLiteral("5"));
        w->tvaEB->setText(QStringLiteral("19"));
        QTest::keyClick(w->*c.camp, Qt::Key_Return);
        linii += c.adauga ? 1 : 0;
        EXPECT_EQ(w->numarLinii(), linii);
        EXPECT_FALSE((w->*c.camp)->text().contains(QLatin1Char('\r')));
    }
}

TEST_F(FacturaServProdusTest, ProductBringsItsCashRegisterDepartmentAndGroupIntoTheLine)
{
    const int id = produs(QStringLiteral("D1"), QStringLiteral("DETERGENT"), magazin);
    auto departament = [&](int nr, const char *den) {
        return company.insertRow(QStringLiteral("cmdepartamentecasa"),
                                 {{"idcmmodel", 7}, {"nrdepartamentcasa", nr}, {"dendepartamentcasa", den}},
                                 "idcmdepartamentecasa");
    };
    departament(1, "Alimente");
    const QString nealimentare = departament(2, "Nealimentare");
    // The product is tied to department 2, not to the first one, so the default cannot pass for
    // its own department.
    company.insertRow(QStringLiteral("cmreperdepartament"),
                      {{"idcmmodel", 7}, {"idreper", id}, {"idcmdepartamentecasa", nealimentare}});
    // The group is the only one of the model and is not tied to the product, yet it is expected on
    // the line.
    const QString grupa = company.insertRow(QStringLiteral("cmgrupacasa"),
                                            {{"idcmmodel", 7}, {"nrgrupacasa", 4}, {"dengrupa", "Diverse"}},
                                            "idcmgrupacasa");
    // The same 7 as in the department and group rows above; the lists are chosen by this model.
    w->idModelCasaMarcat = 7;
    w->areDepartamenteCasa = true;
    w->areGrupeCasa = true;

    // A free-text line takes the model's first department.
    w->descrServEB->setText(QStringLiteral("MANOPERA"));
    w->descrServEBExit();
    EXPECT_EQ(w->departamentDBLCB->currentText(), QStringLiteral("Alimente"));
    EXPECT_EQ(w->departamentLL->text(), QStringLiteral("1"));

    w->completeazaAutomatDenumireaCB->setChecked(true);
    w->descrServEB->setText(QStringLiteral("detergent"));
    w->descrServEBExit();
    EXPECT_EQ(w->departamentDBLCB->keyValue(), nealimentare);
    EXPECT_EQ(w->departamentLL->text(), QStringLiteral("2"));
    EXPECT_EQ(w->grupaDBLCB->keyValue(), grupa);
    w->cantEB->setText(QStringLiteral("1"));
    // By now the entry holds the department and group brought by the name lookup, and the click
    // has to copy number, name and id of both into the line.
    w->adaugaBBClick();
    ASSERT_EQ(w->numarLinii(), 1);
    EXPECT_EQ(w->textLinie(0, w->colDep), QStringLiteral("2"));
    EXPECT_EQ(w->textLinie(0, w->colDep2), QStringLiteral("Nealimentare"));
    EXPECT_EQ(w->textLinie(0, w->colIdDepartament), nealimentare);
    EXPECT_EQ(w->textLinie(0, w->colGrupa), QStringLiteral("4"));
    EXPECT_EQ(w->textLinie(0, w->colGrupa2), QStringLiteral("Diverse"));
    EXPECT_EQ(w->textLinie(0, w->colIdGrupa), grupa);
}

TEST_F(FacturaServProdusTest, CatalogueProductLocksPriceAndVatUnderOption95)
{
    principalFM()->optiune95 = 1;
    const int id = produs(QStringLiteral("B1"), QStringLiteral("BERE"), magazin);
    // Setting the id is enough to lock the boxes, because the change handler of this box runs on
    // setText.
    w->idreperEB->setText(QString::number(id));
    EXPECT_FALSE(w->pretEB->isEnabled());
    EXPECT_FALSE(w->tvaEB->isEnabled());
    EXPECT_FALSE(w->cuTvaRB->isEnabled());
    w->ofertaCB->setChecked(true);
    // The handler is called by hand so that the lock is worked out again with the offer box
    // ticked; an offer leaves the price editable even for a catalogue product.
    w->idreperEBChange();
    EXPECT_TRUE(w->pretEB->isEnabled());
    w->ofertaCB->setChecked(false);
    // With no product the price can be typed again, although option 95 is still on.
    w->idreperEB->clear();
    EXPECT_TRUE(w->pretEB->isEnabled());
    EXPECT_TRUE(w->faraTvaRB->isEnabled());
    // TearDown does not touch option 95, so the test switches it off itself.
    principalFM()->optiune95 = 0;
}

} // namespace
