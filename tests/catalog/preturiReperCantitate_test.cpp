// Prices by delivered quantity: adding a break to the shown warehouse or to
// every warehouse of the product, the refusal of a repeated quantity, the
// delete, and the window the invoice window opens through its registry.
#include "catalog/preturiReperCantitate.h"

#include "catalog/comenziNomenclator.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

namespace {

// Tests the window that keeps a product's prices by minimum quantity, one set per warehouse. The
// product list follows the search text, the warehouse list follows the product, and the breaks
// shown follow the selected warehouse, so the tests search, select a warehouse row and then add or
// delete. randuri() gives the stored breaks as one text, and arepreturidiscount on the product row
// is checked against them. The last test reaches the same window through the registry used by the
// invoice window.
const char *const kRepetat = "Cantitate deja propusa este deja in lista de discounturi.";

class PreturiReperCantitateTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        // The conflict clause lets the setup run whether or not the currencies are already in the
        // database.
        company.exec(QStringLiteral("INSERT INTO valuta (codvaluta, descrvaluta, ordine) VALUES ('RON', 'lei', 1), "
                                    "('EUR', 'euro', 2) ON CONFLICT DO NOTHING"));
        a = gestiune(QStringLiteral("A"), QStringLiteral("A magazin"));
        b = gestiune(QStringLiteral("B"), QStringLiteral("B depozit"));
        c = gestiune(QStringLiteral("C"), QStringLiteral("C en-gros"));
        surub = produs(QStringLiteral("S1"), QStringLiteral("Surub"), a, QStringLiteral("1"), 1);
        // Surub is in all three warehouses and Piulita just in A, which gives one product for the
        // all-warehouses add and one for the simple case.
        inGestiune(surub, b);
        inGestiune(surub, c);
        piulita = produs(QStringLiteral("P1"), QStringLiteral("Piulita"), a);
    }

    // The filter is set before show(), so the first list read is already narrowed to the product.
    TprelPreturiDiscountCantitateFM *deschide(const QString &filtru)
    {
        TprelPreturiDiscountCantitateFM *w = prelPreturiDiscountCantitateFM();
        w->denmatEB->setText(filtru);
        w->show();
        return w;
    }
    // Adds one break as a user would. Entering the empty quantity box comes first because it fills
    // in unit and currency; quantity and price are typed after it. toate chooses between the shown
    // warehouse and all warehouses of the product.
    void adauga(TprelPreturiDiscountCantitateFM *w, const QString &cant, const QString &pret, bool toate)
    {
        w->cantitateEB->clear();
        w->cantitateEBEnter(); // takes the product's unit and currency
        w->cantitateEB->setText(cant);
        w->pretEB->setText(pret);
        w->faratvaCB->setChecked(true);
        w->toateGestiunileCB->setChecked(toate);
        w->adaugaBBClick();
    }
    // Describes a break as warehouse:quantity=price, currency, unit and the faratva flag, so
    // A:2=4.5RONBUC1 is 4.5 lei per BUC without VAT from 2 pieces in warehouse A. Sorting by code
    // and quantity makes the text independent of the order of insertion.
    QString randuri()
    {
        return company.scalar(QStringLiteral(
            "SELECT string_agg(g.cod || ':' || p.cantminima::float || '=' || p.pret::float || p.codvaluta || p.um "
            "|| p.faratva, ' ' ORDER BY g.cod, p.cantminima) FROM preturirepercantitate p LEFT JOIN gestiune g ON "
            "g.idgestiune = p.idgestiune"));
    }

    int a = 0, b = 0, c = 0, surub = 0, piulita = 0;
};

TEST_F(PreturiReperCantitateTest, AddsToTheShownWarehouseTruncatingTheQuantityAndRefusesARepeat)
{
    TprelPreturiDiscountCantitateFM *w = deschide(QStringLiteral("surub"));
    ASSERT_EQ(w->listaMatQ->recordCount(), 1);
    EXPECT_EQ(w->preturiGestiuneLV->itemCount(), 3);
    adauga(w, QStringLiteral("2,75"), QStringLiteral("4,5"), false); // no row selected: the first warehouse
    w->preturiGestiuneLV->selectRow(1);
    // Selecting the row in code is followed by the click handler, which makes B the shown
    // warehouse for the next add.
    w->preturiGestiuneLVClick();
    adauga(w, QStringLiteral("0,5"), QStringLiteral("5"), false);
    // Quantities lose their decimals: 2,75 is stored as 2 and 0,5 as 0.
    EXPECT_EQ(randuri(), "A:2=4.5RONBUC1 B:0=5RONBUC1");
    EXPECT_EQ(w->preturiPreferentialeLV->itemCount(), 1) << "the breaks of the selected warehouse";
    EXPECT_EQ(w->preturiPreferentialeLV->text(0, 3), "5");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(kRepetat, platform::ui::Ok, "Atentionare");
        // Typed as 0, it meets the 0 left from 0,5, so the comparison is made on the truncated
        // quantity.
        adauga(w, QStringLiteral("0"), QStringLiteral("9"), false);
    }
    EXPECT_EQ(randuri(), "A:2=4.5RONBUC1 B:0=5RONBUC1");
    // The field counts the product's breaks over its warehouses, one in A and one in B.
    EXPECT_EQ(w->listaMatQ->field(QStringLiteral("arepreturidiscount")).asInteger(), 2)
        << "the product row is marked red";
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture
    // (used for the documentation).
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty())
        w->grab().save(QString::fromLocal8Bit(ecran));
    w->close();
}

TEST_F(PreturiReperCantitateTest, ForEveryWarehouseReplacesTheQuantityEverywhereAllOrNothing)
{
    // A break tied to no warehouse, next to one for B with the same quantity but another price.
    // Neither may block the add for all warehouses.
    company.insertRow(QStringLiteral("preturirepercantitate"),
                      {{"idreper", surub}, {"cantminima", "10"}, {"pret", "7"}, {"codvaluta", "RON"}, {"faratva", 0}});
    company.insertRow(QStringLiteral("preturirepercantitate"), {{"idreper", surub}, {"idgestiune", b},
                                                                 {"cantminima", "10"}, {"pret", "6"}, {"faratva", 0}});
    TprelPreturiDiscountCantitateFM *w = deschide(QStringLiteral("S1"));
    // S1 is a code, so the search is switched to codes and run again after opening.
    w->codRB->setChecked(true);
    w->cautaBBClick();
    adauga(w, QStringLiteral("10"), QStringLiteral("3"), true);
    // B goes from 6 to 3 and the other two warehouses receive the same break. Adding everywhere
    // replaces an equal quantity where adding to one warehouse refuses it.
    EXPECT_EQ(randuri(), "A:10=3RONBUC1 B:10=3RONBUC1 C:10=3RONBUC1");

    // A failure on the last warehouse leaves the earlier breaks as they were.
    company.exec(QStringLiteral("ALTER TABLE preturirepercantitate ADD CONSTRAINT nu_c CHECK (idgestiune <> %1) NOT VALID")
                     .arg(c));
    {
        testsupport::ScriptedDialogs dialogs;
        // The insert for C now breaks the constraint, and the failure is reported with the same
        // text as a repeated quantity. NOT VALID let the constraint be added although a row for C
        // already exists; new rows are still checked.
        dialogs.expect(kRepetat);
        adauga(w, QStringLiteral("10"), QStringLiteral("2"), true);
    }
    // The price is still 3 in A and B, so the work done there before the failure on C was undone
    // with it.
    EXPECT_EQ(randuri(), "A:10=3RONBUC1 B:10=3RONBUC1 C:10=3RONBUC1");
    w->close();
}

TEST_F(PreturiReperCantitateTest, DeletingTheLastBreakAndAProductInNoWarehouse)
{
    // Warehouse 0 means the product is placed in none.
    const int orfan = produs(QStringLiteral("O1"), QStringLiteral("Orfan"), 0);
    company.insertRow(QStringLiteral("preturirepercantitate"),
                      {{"idreper", orfan}, {"cantminima", "5"}, {"pret", "1"}, {"faratva", 0}});
    TprelPreturiDiscountCantitateFM *w = deschide(QStringLiteral("orfan"));
    EXPECT_EQ(w->preturiGestiuneLV->itemCount(), 0);
    ASSERT_EQ(w->preturiPreferentialeLV->itemCount(), 1) << "a break without warehouse is listed";
    adauga(w, QStringLiteral("7"), QStringLiteral("1"), false); // nowhere to add it
    // Adding everywhere first deletes the breaks of that quantity and then inserts one per
    // warehouse. With no warehouse there is nothing to insert, so the old break just disappears.
    adauga(w, QStringLiteral("5"), QStringLiteral("1"), true);  // removes the rows of that quantity
    EXPECT_EQ(numarRanduri(QStringLiteral("preturirepercantitate")), "0");

    w->denmatEB->setText(QStringLiteral("piulita"));
    w->cautaBBClick();
    adauga(w, QStringLiteral("3"), QStringLiteral("1"), false);
    EXPECT_EQ(w->listaMatQ->field(QStringLiteral("arepreturidiscount")).asInteger(), 1);
    w->preturiPreferentialeLV->selectRow(0);
    // Deletes the selected break; the count on the product row must fall from 1 to 0 with it.
    w->Stergepretulselectat1Click();
    EXPECT_EQ(numarRanduri(QStringLiteral("preturirepercantitate")), "0");
    EXPECT_EQ(w->listaMatQ->field(QStringLiteral("arepreturidiscount")).asInteger(), 0);
    w->close();
}

TEST_F(PreturiReperCantitateTest, TheInvoiceWindowOpensItFilteredOnTheLineProduct)
{
    // Connects the registry to the catalogue windows; it has to run before the call through
    // ferestreExterne() below.
    leagaComenziNomenclator();
    // No list can have -1 records, so a hook that did not run is told apart from an empty list.
    int produse = -1;
    // Takes the place of the modal run: it shows the window itself, notes the number of products
    // while it is open, and closes it.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        auto *w = static_cast<TprelPreturiDiscountCantitateFM *>(d);
        w->show();
        produse = w->listaMatQ->recordCount();
        w->close();
        return 0;
    });
    facturaserv::ferestreExterne().preturiDiscountCantitate(QStringLiteral("Piul"));
    // "Piul" is part of a name and finds Piulita alone, so the text passed by the caller did reach
    // the filter.
    EXPECT_EQ(produse, 1);
}

} // namespace
