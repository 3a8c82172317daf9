// The product picker: searches by name, code and bar code, the warehouses a
// user may see, the catalogue and batch rows it hands back, mode 1 and the
// stock panel.
#include "catalog/alegeMaterial.h"

#include "app/principal.h"
#include "support/fixturaNomenclator.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class AlegeMaterialTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("A Magazin"));
        depozit = gestiune(QStringLiteral("D"), QStringLiteral("B Depozit"));
    }

    // Opens the picker on a warehouse and in a mode, both set before show(). Closing is left to
    // the test, because close() is what fills the result fields from the row under the cursor.
    TalegeMaterialFM *deschide(int idGestiune = 0, int mod = 0)
    {
        TalegeMaterialFM *w = alegeMaterialFM();
        w->idGestiuneInitiala = idGestiune;
        w->modAlegere = mod;
        w->show();
        return w;
    }

    // Chooses name or code, and "starts with" or "contains", then types the text and runs the
    // search as the button would.
    void cauta(TalegeMaterialFM *w, bool dupaDenumire, bool incepe, const QString &text)
    {
        (dupaDenumire ? w->denRB : w->codRB)->setChecked(true);
        (incepe ? w->incepeCuRB : w->contineRB)->setChecked(true);
        w->denmatEB->setText(text);
        w->cautaBBClick();
    }

    // Joins one column of the list, row by row, with '|', so that one comparison checks both the
    // rows and their order. An empty value leaves an empty piece, as in "A|B|"; a list without
    // rows gives an empty text.
    static QString coloana(TalegeMaterialFM *w, const char *camp)
    {
        QStringList l;
        const int c = w->listaMatQ->fieldIndex(QString::fromLatin1(camp));
        for (int r = 0; r < w->listaMatQ->recordCount(); ++r)
            l << w->listaMatQ->fieldAt(r, c).asString().trimmed();
        return l.join(QLatin1Char('|'));
    }

    // A received line of a goods-received note with its remaining quantity.
    int linieNir(int idReper, int idGestiune, int idDoc, const QString &ramas, const QVariantMap &altele = {})
    {
        // The defaults fit together: 10 without VAT at 19% is 11.9 with it, and the supplier's
        // price of 8 is different so that the two cannot be confused.
        QVariantMap v{{"iddoc", idDoc},           {"idreper", idReper},       {"idgestiune", idGestiune},
                      {"cantrecep", "10"},        {"stoc_ramas_recep", ramas}, {"um", "BUC"},
                      {"pretftvarecep", "10"},    {"pretctvarecep", "11.9"},   {"cotatvarecep", "19"},
                      {"faratva", 0},             {"pretftvafurniz", "8"},    {"cotatvafurniz", "19"}};
        // insert() replaces a value already under the same key, so a test passes only the columns
        // in which its line differs.
        for (auto it = altele.begin(); it != altele.end(); ++it)
            v.insert(it.key(), it.value());
        return company.insertRow(QStringLiteral("reperenir"), v, "idrepernir").toInt();
    }

    int magazin = 0;
    int depozit = 0;
};

TEST_F(AlegeMaterialTest, FindsProductsByNameCodeAndBarCode)
{
    produs(QStringLiteral("100"), QStringLiteral("APA MINERALA PLATA"), magazin, QStringLiteral("1"), 0,
           {{"codbare", "5941234"}});
    produs(QStringLiteral("200"), QStringLiteral("Apa plata"), magazin);
    produs(QStringLiteral("3100"), QStringLiteral("SUC"), magazin);
    // Its name starts with APA too, but it is in the other warehouse and must stay out of the
    // results below.
    produs(QStringLiteral("400"), QStringLiteral("APA ALTUNDEVA"), depozit);
    TalegeMaterialFM *w = deschide(magazin);
    EXPECT_EQ(coloana(w, "cod"), "100|200|3100");

    struct Caz
    {
        bool dupaDenumire;
        bool incepe;
        const char *text;
        const char *coduri;
    };
    // "plata" starts no name but is contained in two; "31" starts only 3100, while "00" is inside
    // all three codes of this warehouse.
    const Caz cazuri[] = {
        {true, true, "apa", "100|200"},
        {true, true, "plata", ""},
        {true, false, "plata", "100|200"},
        {true, false, "min pla", "100"}, // the words in this order, anything between them
        {false, true, "100", "100"},
        {false, true, "5941", "100"},    // the bar code answers the code search
        {false, true, "31", "3100"},
        {false, false, "00", "100|200|3100"},
    };
    for (const Caz &c : cazuri) {
        cauta(w, c.dupaDenumire, c.incepe, QString::fromUtf8(c.text));
        EXPECT_EQ(coloana(w, "cod"), QString::fromUtf8(c.coduri)) << c.text;
    }
}

TEST_F(AlegeMaterialTest, AUserLimitedToSomeWarehousesSeesOnlyThose)
{
    produs(QStringLiteral("A"), QStringLiteral("Apa"), magazin);
    produs(QStringLiteral("B"), QStringLiteral("Bere"), depozit);
    produs(QStringLiteral("C"), QStringLiteral("Cafea"), 0); // in no warehouse
    TalegeMaterialFM *w = deschide(depozit);
    w->toateCB->setChecked(true);
    w->toateCBClick();
    EXPECT_EQ(coloana(w, "cod"), "A|B|C");
    // In this list "den" is the name of the warehouse. The last piece is empty because Cafea has
    // none.
    EXPECT_EQ(coloana(w, "den"), "A Magazin|B Depozit|");
    w->close();

    // The limit is a piece of SQL that begins with AND, ready to be added to a condition. It is
    // set while the picker is closed and counts from the next opening.
    principalFM()->filtruGestiuniUtilizator = QStringLiteral(" AND idgestiune IN ( 0,%1) ").arg(magazin);
    w = deschide(depozit); // not allowed: the first allowed one is chosen
    EXPECT_EQ(w->depozitQ->recordCount(), 1);
    EXPECT_EQ(w->DBLookupComboBox1->keyValue(), QString::number(magazin));
    // Cafea, which is in no warehouse, is gone as well, although the limit lists 0.
    EXPECT_EQ(coloana(w, "cod"), "A"); // "all warehouses" is still ticked
    w->close();
    // Mode 1 normally adds the products of other warehouses; the user's limit still holds there.
    w = deschide(magazin, 1); // nor do other warehouses' products show in mode 1
    EXPECT_EQ(coloana(w, "cod"), "A");
}

TEST_F(AlegeMaterialTest, OffersOpenWarehousesAndAtThePointOfSaleOnlyThoseOpenToTheCashRegister)
{
    // With this mark the warehouse is kept from the cash register, but it remains open for other
    // uses.
    company.exec(QStringLiteral("UPDATE gestiune SET nucasamarcat = 1 WHERE cod = 'D'"));
    gestiune(QStringLiteral("I"), QStringLiteral("C Inchisa"));
    gestiune(QStringLiteral("V"), QStringLiteral("D Se inchide"));
    company.exec(QStringLiteral("UPDATE gestiune SET desfiintare = CURRENT_DATE - 1 WHERE cod = 'I'"));
    // One warehouse closed yesterday and one closes tomorrow: a closing date hides a warehouse
    // only once it has come.
    company.exec(QStringLiteral("UPDATE gestiune SET desfiintare = CURRENT_DATE + 1 WHERE cod = 'V'"));
    TalegeMaterialFM *w = alegeMaterialFM();
    w->doarGestiuniCasaMarcat = true;
    w->show();
    EXPECT_EQ(w->DBLookupComboBox1->count(), 2); // A Magazin, D Se inchide
    w->close();
    // close() takes the restriction off, so it must be set again before each opening that needs
    // it. The second show() therefore offers three warehouses, B Depozit among them.
    EXPECT_FALSE(w->doarGestiuniCasaMarcat);
    w->show();
    EXPECT_EQ(w->DBLookupComboBox1->count(), 3);
}

TEST_F(AlegeMaterialTest, HandsBackTheCatalogueRowWithItsPriceExciseAndStock)
{
    principalFM()->optiune2 = 1;
    const QString acciza = company.insertRow(QStringLiteral("accize"), {{"descracciza", "Alcool"}}, "idacciza");
    // Price 100 with VAT mode 1, an excise value of 1.5 and 6 fractions to a unit; these come back
    // below through the result fields.
    const int vin = produs(QStringLiteral("V"), QStringLiteral("Vin"), magazin, QStringLiteral("100"), 1,
                           {{"idacciza", acciza}, {"valacciza", "1.5"}, {"fractie", 6}});
    // The VAT mode is NULL here, not 0, which is the case checked in the second part.
    const int bere = produs(QStringLiteral("B"), QStringLiteral("Bere"), magazin, QStringLiteral("100"), QVariant());
    const int anulat = document(QStringLiteral("AE"), QStringLiteral("A"));
    miscare(vin, magazin, QStringLiteral("10"));
    miscare(vin, magazin, QStringLiteral("-2"), anulat); // a cancelled exit: not in the panel
    company.insertRow(QStringLiteral("miscare"), {{"idreper", vin},
                                                  {"idgestiune", magazin},
                                                  {"cantitate", "-1"},
                                                  {"iddoc", anulat},
                                                  {"um", "BUC"},
                                                  {"idreperbonfiscal", 5}}); // a receipt's: counted
    TalegeMaterialFM *w = deschide(magazin);
    ASSERT_TRUE(w->listaMatQ->locate(QStringLiteral("idreper"), vin));
    // The list adds up all three movements: 10 - 2 - 1 = 7. The available stock handed back below
    // is 9, because it leaves out the cancelled exit of 2 but keeps the receipt's 1.
    EXPECT_EQ(w->listaMatQ->field(QStringLiteral("stoc_ramas")).asString(), "7");
    // The result fields are read only after close(), which copies the current row into them.
    w->close();
    EXPECT_EQ(w->idReper, vin);
    EXPECT_EQ(w->codReper, "V");
    EXPECT_EQ(w->denumireReper, "Vin");
    EXPECT_EQ(w->umReper, "BUC");
    EXPECT_EQ(w->idGestiune, magazin);
    EXPECT_EQ(w->denumireGestiune, "A Magazin");
    EXPECT_EQ(w->faraTva, 1);
    EXPECT_DOUBLE_EQ(w->pret, 100);
    EXPECT_DOUBLE_EQ(w->pretNomenclator, 100);
    EXPECT_DOUBLE_EQ(w->cotaTva, 19);
    EXPECT_EQ(w->idCotaTva, idTva19);
    EXPECT_EQ(w->codValuta, "RON");
    EXPECT_EQ(w->idAcciza, acciza.toInt());
    // The excise value is handed back as text, with the decimal comma of the format settings.
    EXPECT_EQ(w->textValoareAcciza, "1,5");
    EXPECT_EQ(w->fractie, 6);
    EXPECT_DOUBLE_EQ(w->stocDisponibil, 9);
    // The stock in fractions is 9 available units times 6, so 54.
    EXPECT_DOUBLE_EQ(w->stocFractie, 54);
    // A catalogue row is not tied to a received line, so the line's id is 0 and the lot is empty.
    EXPECT_EQ(w->idReperNir, 0);
    EXPECT_EQ(w->lot, "");
    EXPECT_EQ(w->idGestiuneAleasa, magazin);

    // A price stored without its VAT mode comes back with VAT added.
    w = deschide(magazin);
    ASSERT_TRUE(w->listaMatQ->locate(QStringLiteral("idreper"), bere));
    w->close();
    EXPECT_EQ(w->faraTva, 0);
    // 100 plus 19% VAT gives 119, and faraTva comes back as 0 to say that VAT is included.
    EXPECT_DOUBLE_EQ(w->pret, 119);
    EXPECT_EQ(w->textValoareAcciza, "");

    // An empty list: nothing chosen; the excise and the warehouse stay as they were.
    w->idAcciza = 77;
    w = deschide(depozit);
    w->close();
    EXPECT_EQ(w->idReper, 0);
    EXPECT_EQ(w->denumireReper, "");
    // Without a product the fraction is 1 and not 0, while the id and the price are 0.
    EXPECT_EQ(w->fractie, 1);
    EXPECT_DOUBLE_EQ(w->pret, 0);
    EXPECT_EQ(w->idAcciza, 77);
    // Still the warehouse of the previous choice, although the picker was opened on the other one.
    EXPECT_EQ(w->idGestiuneAleasa, magazin);
}

TEST_F(AlegeMaterialTest, BatchRowsAreTheReceivedLinesWithStockOldestFirst)
{
    principalFM()->optiune2 = 1;
    const int suc = produs(QStringLiteral("S"), QStringLiteral("Suc"), magazin, QStringLiteral("15"), 0);
    const int vechi = document(QStringLiteral("NIR"), QStringLiteral("2"), QStringLiteral("N1"), "2024-01-10");
    const int nou = document(QStringLiteral("NIR"), QStringLiteral("2"), QStringLiteral("N2"), "2024-02-10");
    const int anulat = document(QStringLiteral("NIR"), QStringLiteral("A"), QStringLiteral("N3"), "2024-01-01");
    // The newer line is inserted first, so the order expected below has to come from the document
    // dates and not from the ids.
    const int linieNoua = linieNir(suc, magazin, nou, QStringLiteral("4"),
                                   {{"lot", "L2"}, {"dataexpirare", "2025-03-01"}, {"pretftvafurniz", "7"}});
    linieNir(suc, magazin, vechi, QStringLiteral("2.5"), {{"lot", "L1"}, {"dataexpirare", "2000-12-31"}});
    linieNir(suc, magazin, vechi, QStringLiteral("0"), {{"lot", "L0"}});
    // This line has stock and the oldest date, so it would head the list if its cancelled document
    // did not keep it out.
    linieNir(suc, magazin, anulat, QStringLiteral("9"), {{"lot", "LA"}});

    TalegeMaterialFM *w = alegeMaterialFM();
    w->idGestiuneInitiala = magazin;
    w->dinStocCB->setChecked(true);
    w->show();
    // show() must keep the tick set before it, or the list would hold catalogue rows without lots.
    ASSERT_TRUE(w->dinStocCB->isChecked());
    EXPECT_EQ(coloana(w, "lot"), "L1|L2");
    EXPECT_EQ(coloana(w, "nrdoc"), "N1|N2");
    // Record numbers start at 0, so this is the older line, L1.
    w->listaMatQ->setRecNo(0);
    w->close();
    EXPECT_EQ(w->dataExpirare, ""); // not after the year 2000
    EXPECT_EQ(w->lot, "L1");

    // Shown again without new settings: the batch tick and the warehouse are still those of the
    // first opening.
    w->show();
    w->listaMatQ->setRecNo(1);
    EXPECT_EQ(w->idMetodaStoc, 4);
    w->close();
    EXPECT_EQ(w->idReper, suc);
    // The id names the exact received line, so the caller can tell apart two batches of the same
    // product.
    EXPECT_EQ(w->idReperNir, linieNoua);
    EXPECT_EQ(w->lot, "L2");
    EXPECT_EQ(w->dataExpirare, "01.03.2025");
    EXPECT_DOUBLE_EQ(w->stocDisponibil, 4);
    EXPECT_DOUBLE_EQ(w->pret, 11.9); // the reception price with VAT
    EXPECT_DOUBLE_EQ(w->pretNomenclator, 15);
    // The 7 given to this line, not the default 8, so the value was read from the chosen row.
    EXPECT_DOUBLE_EQ(w->pretFurnizor, 7);
    EXPECT_EQ(w->denumireReper, "Suc");
    EXPECT_EQ(w->denumireGestiune, "A Magazin");

    // The same row is chosen once more; only the option differs, and the price goes from 11.9 to
    // 15.
    principalFM()->optiune143 = 1; // the catalogue price instead
    w->show();
    w->listaMatQ->setRecNo(1);
    w->close();
    EXPECT_DOUBLE_EQ(w->pret, 15);
}

TEST_F(AlegeMaterialTest, ModeOneOffersOtherWarehousesProductsAndLocksTheWarehouse)
{
    produs(QStringLiteral("A"), QStringLiteral("Apa"), magazin);
    const int bere = produs(QStringLiteral("B"), QStringLiteral("Bere"), depozit);
    TalegeMaterialFM *w = deschide(magazin, 1);
    EXPECT_EQ(coloana(w, "cod"), "A|B");
    EXPECT_FALSE(w->DBLookupComboBox1->isEnabled());
    ASSERT_TRUE(w->listaMatQ->locate(QStringLiteral("idreper"), bere));
    w->close();
    // The two fields differ on purpose: idGestiune is the warehouse of the product,
    // idGestiuneAleasa the one the picker was opened on.
    EXPECT_EQ(w->idGestiune, depozit);
    EXPECT_EQ(w->idGestiuneAleasa, magazin);
    // close() unlocks the box, since the same window is used again in mode 0.
    EXPECT_TRUE(w->DBLookupComboBox1->isEnabled());
}

TEST_F(AlegeMaterialTest, OnlyWithStockKeepsNegativeStockAndDropsProductsThatNeverMoved)
{
    const int plus = produs(QStringLiteral("P"), QStringLiteral("Plus"), magazin);
    const int minus = produs(QStringLiteral("N"), QStringLiteral("Minus"), magazin);
    const int zero = produs(QStringLiteral("Z"), QStringLiteral("Zero"), magazin);
    produs(QStringLiteral("F"), QStringLiteral("Fara miscari"), magazin);
    miscare(plus, magazin, QStringLiteral("2"));
    miscare(minus, magazin, QStringLiteral("-1"));
    // One in and one out make a stock of 0, a different case from the product with no movements at
    // all. Both have to disappear.
    miscare(zero, magazin, QStringLiteral("1"));
    miscare(zero, magazin, QStringLiteral("-1"));
    TalegeMaterialFM *w = deschide(magazin);
    w->doarCuStocCB->setChecked(true);
    w->doarCuStocCBClick();
    // Minus stays with its stock of -1: the filter asks for a stock other than zero, not for a
    // positive one.
    EXPECT_EQ(coloana(w, "cod"), "N|P");
}

TEST_F(AlegeMaterialTest, TellsWhenTheWarehouseHasNoProductsAndLimitsCodesTo32Characters)
{
    TalegeMaterialFM *w = deschide(magazin);
    {
        testsupport::ScriptedDialogs dialogs;
        // The message belongs to the search by code below; the window was opened on the empty
        // warehouse before anything was scripted.
        dialogs.expect("Nu exista produse preluate la aceasta gestiune. Click 'Adauga Produs in Nomenclator'",
                       platform::ui::Ok, "Mesaj");
        w->codRB->setChecked(true);
        w->cautaBBClick();
    }
    w->denmatEB->setText(QString(32, QLatin1Char('9')));
    // The handler takes the key by reference and swallows it by setting it to null. With 32
    // characters in the box a digit is swallowed, but Backspace passes, or a full box could no
    // longer be corrected.
    QChar tasta = QLatin1Char('1');
    w->denmatEBKeyPress(tasta);
    EXPECT_TRUE(tasta.isNull());
    tasta = QLatin1Char('\b');
    w->denmatEBKeyPress(tasta);
    EXPECT_EQ(tasta, QLatin1Char('\b'));
}

} // namespace
