// The per-warehouse settings of a product: its group (in one warehouse or in
// all), its location, and its minimum and maximum stock.
#include "catalog/modifGrupaProdus.h"
#include "catalog/modifLocGestiune.h"
#include "catalog/modifStocMinim.h"

#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Tests three small windows that change how a product is kept in a warehouse: its group, its
// location and its stock limits. Each window is given the product, and where needed the warehouse,
// through public fields, then its lists are opened, values are chosen and modifBBClick() saves
// them. The product sits in two warehouses, so each result shows both the row that should change
// and the one that should not. All results are read from gest_nom with coloana().
class SetariGestiuneProdusTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        a = gestiune(QStringLiteral("A"), QStringLiteral("Alfa"));
        b = gestiune(QStringLiteral("B"), QStringLiteral("Beta"));
        p = produs(QStringLiteral("P"), QStringLiteral("Prod"), a);
        // Places the product in the second warehouse too, giving it a second gest_nom row.
        inGestiune(p, b);
    }
    // Returns one column for both warehouses as text, with "-" for NULL: "-,5" means nothing for
    // Alfa and 5 for Beta. Ordering by idgestiune keeps the positions fixed. The column name goes
    // in through arg() because it cannot be a bound parameter.
    QString coloana(const QString &camp)
    {
        return company.scalar(QStringLiteral("SELECT string_agg(COALESCE(%1::text, '-'), ',' ORDER BY idgestiune) "
                                             "FROM gest_nom WHERE idreper = :r")
                                  .arg(camp),
                              {{"r", p}});
    }

    int a = 0, b = 0, p = 0;
};

TEST_F(SetariGestiuneProdusTest, GroupInOneWarehouseOrInAll)
{
    const int g1 = company.insertRow(QStringLiteral("grupaprodus"), {{"codgrupaprodus", "1"}, {"dengrupaprodus", "Unu"}},
                                     "idgrupaprodus")
                       .toInt();
    const int g2 = company.insertRow(QStringLiteral("grupaprodus"), {{"codgrupaprodus", "2"}, {"dengrupaprodus", "Doi"}},
                                     "idgrupaprodus")
                       .toInt();
    TmodifGrupaProdusFM *w = modifGrupaProdusFM();
    w->idReper = p;
    w->idGestiune = b;
    w->deschideGrupe();
    w->show();
    w->grupaProdusDBLCB->setKeyValue(QString::number(g1));
    w->modifBBClick();
    // Only Beta was chosen, so Alfa's entry stays NULL.
    EXPECT_EQ(coloana(QStringLiteral("idgrupaprodus")), QStringLiteral("-,%1").arg(g1));
    w->deschideGrupe();
    w->show();
    // idGestiune still holds Beta, yet with this box ticked the group is written for Alfa as well,
    // replacing g1 in Beta.
    w->toateCB->setChecked(true);
    w->grupaProdusDBLCB->setKeyValue(QString::number(g2));
    w->modifBBClick();
    EXPECT_EQ(coloana(QStringLiteral("idgrupaprodus")), QStringLiteral("%1,%1").arg(g2));
    w->toateCB->setChecked(false);
}

TEST_F(SetariGestiuneProdusTest, LocationOfTheWarehouseOnly)
{
    const int raft = company.insertRow(QStringLiteral("locgestiune"),
                                       {{"idgestiune", a}, {"denlocgestiune", "Raft 1"}, {"activa", 1}},
                                       "idlocgestiune")
                         .toInt();
    // A location of the other warehouse, there to show that the list leaves it out.
    company.insertRow(QStringLiteral("locgestiune"), {{"idgestiune", b}, {"denlocgestiune", "Alt raft"}, {"activa", 1}});
    TmodifLocGestiuneFM *w = modifLocGestiuneFM();
    w->idReper = p;
    w->idGestiune = a;
    w->deschideLocatii(a);
    EXPECT_EQ(w->locGestiuneDBLCB->count(), 1) << "the locations of the warehouse";
    w->show();
    w->locGestiuneDBLCB->setKeyValue(QString::number(raft));
    w->modifBBClick();
    // The product's row in Beta keeps no location.
    EXPECT_EQ(coloana(QStringLiteral("idlocgestiune")), QStringLiteral("%1,-").arg(raft));
}

TEST_F(SetariGestiuneProdusTest, MinimumAndMaximumStockAsWholeNumbersOrEmpty)
{
    // Gives Beta a stored minimum and leaves its maximum NULL, so the window has both a value and
    // an empty one to show.
    company.exec(QStringLiteral("UPDATE gest_nom SET stocminim = 5 WHERE idgestiune = :g"), {{"g", b}});
    TmodifStocMinimFM *w = modifStocMinimFM();
    w->idReper = p;
    w->deschideGestiuni();
    w->gestLCB->setKeyValue(QString::number(b));
    EXPECT_EQ(w->stocMinimEB->text(), "5") << "the chosen warehouse's stored values";
    EXPECT_EQ(w->stocMaximEB->text(), "");
    w->show();
    // Zero and empty are different: the 0 replaces the stored 5, while the cleared box is saved as
    // NULL.
    w->stocMinimNouEB->setText(QStringLiteral("0"));
    w->stocMaximNouEB->clear();
    w->modifBBClick();
    EXPECT_EQ(coloana(QStringLiteral("stocminim")), "-,0");
    EXPECT_EQ(coloana(QStringLiteral("stocmaxim")), "-,-");

    w->deschideGestiuni();
    w->show();
    w->stocMinimNouEB->setText(QStringLiteral("1-0"));
    // Text that is not a whole number raises an exception out of the handler, so a caller has to
    // be ready for it. The window still takes new values and saves them afterwards.
    EXPECT_THROW(w->modifBBClick(), std::invalid_argument);
    w->stocMinimNouEB->setText(QStringLiteral("30"));
    w->stocMaximNouEB->setText(QStringLiteral("20"));
    // No warehouse is picked this time; the ticked box sends both limits to the two rows.
    w->toateCB->setChecked(true);
    w->modifBBClick();
    EXPECT_EQ(coloana(QStringLiteral("stocminim")), "30,30") << "a minimum above the maximum is stored as typed";
    EXPECT_EQ(coloana(QStringLiteral("stocmaxim")), "20,20");
    w->toateCB->setChecked(false);
}

} // namespace
