// The stock rebuild: charges done again in date order, batch balances from
// the result, and all of it undone when the rebuild fails.
#include "support/fixturaStoc.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/ui/instances.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

class RefacereStocTest : public ::testing::Test
{
protected:
    void TearDown() override { platform::ui::destroyAllInstances(); }

    void refa(int g, const QDate &data = zi(1, 1), bool inclusivSelectiv = true)
    {
        platform::Transaction t(f.db);
        motor.refaStocGestiune(g, data, inclusivSelectiv);
        t.commit();
    }
    QString id(int n) const { return QString::number(n); }

    FixturaStoc f;
    testsupport::ScriptedDialogs dialogs;
    MotorStoc motor{f.db, true};
};

TEST_F(RefacereStocTest, ExitsAreChargedAgainInDateOrderToTheEntriesThatExistedAtTheirDate)
{
    // Entry A of 10 (1 Feb), exits of 4 (2 Feb) and 8 (3 Feb), entry B of 5
    // (dated 10 Feb, or back-dated to 2 Feb), exit of 2 (11 Feb); nothing charged yet.
    struct Case
    {
        int ziB;
        QStringList x1, x2, x3;
        QString soldA, soldB;
    };
    const QList<Case> cases = {
        // The 8 exit keeps 2 uncharged: B did not exist at its date.
        {10, {"A:-4:6:1"}, {"A:-6:0:1"}, {"B:-2:3:1"}, "0", "3"},
        // B back-dated before the 8 exit covers its rest.
        {2, {"A:-4:6:1"}, {"A:-6:0:1", "B:-2:3:1"}, {"B:-2:1:1"}, "0", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ziB);
        const int g = f.gestiune("G");
        const int p = f.produs("P");
        const auto a = f.receptie(g, p, "10", zi(1));
        const auto x1 = f.iesire(g, p, "4", zi(2));
        const auto x2 = f.iesire(g, p, "8", zi(3));
        const auto b = f.receptie(g, p, "5", zi(c.ziB));
        const auto x3 = f.iesire(g, p, "2", zi(11));
        refa(g);
        auto numit = [&](QStringList l) {
            l.replaceInStrings(QStringLiteral("A:"), id(a.idMiscare) + QLatin1Char(':'));
            l.replaceInStrings(QStringLiteral("B:"), id(b.idMiscare) + QLatin1Char(':'));
            return l;
        };
        EXPECT_EQ(f.alocari(x1.idMiscare), numit(c.x1));
        EXPECT_EQ(f.alocari(x2.idMiscare), numit(c.x2));
        EXPECT_EQ(f.alocari(x3.idMiscare), numit(c.x3));
        EXPECT_EQ(f.sold(a.idRepernir), c.soldA);
        EXPECT_EQ(f.sold(b.idRepernir), c.soldB);

        // A second rebuild, from any date, changes nothing.
        for (const QDate &d : {zi(1, 1), zi(3), zi(11)}) {
            refa(g, d);
            EXPECT_EQ(f.alocari(x2.idMiscare), numit(c.x2));
            EXPECT_EQ(f.alocari(x3.idMiscare), numit(c.x3));
            EXPECT_EQ(f.sold(b.idRepernir), c.soldB);
        }
    }
}

TEST_F(RefacereStocTest, ReversalsCancelledNotesAndChosenBatches)
{
    const int g = f.gestiune("G");
    const int p = f.produs("P");
    // A of 10 used up by an exit of 10, then goods given back (+3) and an exit of 2.
    const auto a = f.receptie(g, p, "10", zi(1));
    const auto x = f.iesire(g, p, "10", zi(2));
    const auto r = f.iesire(g, p, "-3", zi(3), 0, QString(), x.idMiscare);
    const auto y = f.iesire(g, p, "2", zi(4));
    // B of 6 reversed by 2 on a later note; C of 5 on a note cancelled after
    // an exit was charged to it.
    const auto b = f.receptie(g, p, "6", zi(5));
    const auto bStorno = f.receptie(g, p, "-2", zi(6));
    f.company.exec("UPDATE reperenir SET idrepernirstorno = :b WHERE idrepernir = :s",
                   {{"b", b.idRepernir}, {"s", bStorno.idRepernir}});
    f.company.exec("UPDATE miscare SET idmiscarestorno = :b WHERE idmiscare = :s",
                   {{"b", b.idMiscare}, {"s", bStorno.idMiscare}});
    const auto c = f.receptie(g, p, "5", zi(6));
    const auto z = f.iesire(g, p, "3", zi(7));
    motor.descarcaIesireDinStoc(c.idRepernir, z.idMiscare, -3.0, MetodaSelectiv);
    f.stergeMiscariDocument(c.idDoc);
    // A chosen-batch exit from B.
    const auto s = f.iesire(g, p, "1", zi(8));
    motor.descarcaIesireDinStoc(b.idRepernir, s.idMiscare, -1.0, MetodaSelectiv);

    // With chosen batches kept, B's chosen exit stays and is deducted first.
    refa(g, zi(1, 1), false);
    EXPECT_EQ(f.alocari(x.idMiscare), QStringList({id(a.idMiscare) + ":-10:0:1"}));
    EXPECT_EQ(f.alocari(r.idMiscare), QStringList({id(a.idMiscare) + ":3:3:1"}));
    EXPECT_EQ(f.alocari(y.idMiscare), QStringList({id(a.idMiscare) + ":-2:1:1"}));
    EXPECT_EQ(f.alocari(s.idMiscare), QStringList({id(b.idMiscare) + ":-1:5:4"}));
    // The exit charged to the cancelled note goes to what is left: A's 1, then B.
    EXPECT_EQ(f.alocari(z.idMiscare), QStringList({id(a.idMiscare) + ":-1:0:1", id(b.idMiscare) + ":-2:1:1"}));
    EXPECT_EQ(f.sold(a.idRepernir), "0");
    EXPECT_EQ(f.sold(b.idRepernir), "1");
    EXPECT_EQ(f.sold(bStorno.idRepernir), "0");
    EXPECT_EQ(f.sold(c.idRepernir), "");

    // Including chosen batches, the chosen exit is charged oldest first too.
    refa(g, zi(1, 1), true);
    EXPECT_EQ(f.alocari(s.idMiscare), QStringList({id(b.idMiscare) + ":-1:1:1"}));
    EXPECT_EQ(f.alocari(z.idMiscare), QStringList({id(a.idMiscare) + ":-1:0:1", id(b.idMiscare) + ":-2:2:1"}));
    EXPECT_EQ(f.sold(b.idRepernir), "1");
}

TEST_F(RefacereStocTest, ProductsWithAndWithoutGoodsGivenBackInOneRebuild)
{
    // P gives goods back (replayed exit by exit); Q does not (charged by the
    // one statement), with a reversal line, a cancelled note and a chosen
    // batch. Each keeps the other's charges and balances out of its way.
    const int g = f.gestiune("G");
    const int p = f.produs("P");
    const int q = f.produs("Q");
    const auto a = f.receptie(g, p, "10", zi(1));
    const auto x = f.iesire(g, p, "10", zi(2));
    const auto r = f.iesire(g, p, "-3", zi(3), 0, QString(), x.idMiscare);
    const auto y = f.iesire(g, p, "2", zi(4));
    const auto b = f.receptie(g, q, "6", zi(5));
    const auto bStorno = f.receptie(g, q, "-2", zi(6));
    f.company.exec("UPDATE reperenir SET idrepernirstorno = :b WHERE idrepernir = :s",
                   {{"b", b.idRepernir}, {"s", bStorno.idRepernir}});
    const auto c = f.receptie(g, q, "5", zi(6));
    const auto z = f.iesire(g, q, "3", zi(7));
    motor.descarcaIesireDinStoc(c.idRepernir, z.idMiscare, -3.0, MetodaSelectiv);
    f.stergeMiscariDocument(c.idDoc);
    const auto s = f.iesire(g, q, "1", zi(8));
    motor.descarcaIesireDinStoc(b.idRepernir, s.idMiscare, -1.0, MetodaSelectiv);
    // An exit of Q dated before every line of Q stays uncharged; goods given
    // back of a product without lines are recorded without an entry.
    const auto w = f.iesire(g, q, "1", zi(4));
    const auto fara = f.iesire(g, f.produs("R"), "-2", zi(4));

    struct Case
    {
        bool inclusivSelectiv;
        QStringList z, s;
    };
    const QList<Case> cases = {
        // The chosen batch kept as it was and deducted first: B holds 6 - 2 - 1.
        {false, {"B:-3:0:1"}, {"B:-1:5:4"}},
        {true, {"B:-3:1:1"}, {"B:-1:0:1"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.inclusivSelectiv);
        refa(g, zi(1, 1), k.inclusivSelectiv);
        EXPECT_EQ(f.alocari(x.idMiscare), QStringList({id(a.idMiscare) + ":-10:0:1"}));
        EXPECT_EQ(f.alocari(r.idMiscare), QStringList({id(a.idMiscare) + ":3:3:1"}));
        EXPECT_EQ(f.alocari(y.idMiscare), QStringList({id(a.idMiscare) + ":-2:1:1"}));
        QStringList zs = k.z + k.s;
        zs.replaceInStrings(QStringLiteral("B:"), id(b.idMiscare) + QLatin1Char(':'));
        EXPECT_EQ(f.alocari(z.idMiscare) + f.alocari(s.idMiscare), zs);
        EXPECT_TRUE(f.alocari(w.idMiscare).isEmpty());
        EXPECT_EQ(f.alocari(fara.idMiscare), QStringList({"-:2:0:1"}));
        EXPECT_EQ(f.sold(a.idRepernir), "1");
        EXPECT_EQ(f.sold(b.idRepernir), "0");
        EXPECT_EQ(f.sold(bStorno.idRepernir), "0");
        EXPECT_EQ(f.sold(c.idRepernir), "");
    }
}

TEST_F(RefacereStocTest, OneProductAloneAndOnlyWithStockKeepingOn)
{
    const int g = f.gestiune("G");
    const int p = f.produs("P");
    const int q = f.produs("Q");
    f.receptie(g, p, "5", zi(1));
    const auto e = f.receptie(g, q, "5", zi(1));
    const auto xp = f.iesire(g, p, "1", zi(2));
    const auto xq = f.iesire(g, q, "1", zi(2));
    {
        platform::Transaction t(f.db);
        MotorStoc(f.db, false).refaStocProdus(g, p, zi(1, 1), true);
        t.commit();
    }
    EXPECT_TRUE(f.alocari(xp.idMiscare).isEmpty());
    {
        platform::Transaction t(f.db);
        motor.refaStocProdus(g, q, zi(1, 1), true);
        t.commit();
    }
    EXPECT_TRUE(f.alocari(xp.idMiscare).isEmpty());
    EXPECT_EQ(f.alocari(xq.idMiscare), QStringList({id(e.idMiscare) + ":-1:4:1"}));
    EXPECT_EQ(f.sold(e.idRepernir), "4");
}

TEST_F(RefacereStocTest, ChargesOfAnExitThatIsGoneNoLongerWeighOnTheirEntry)
{
    // An exit of 4 charged to A, then deleted without the undo: its charge
    // stays behind and holds 4 of A. A rebuild from after its date, which
    // does not replay it, still frees them for the exit that follows.
    const int g = f.gestiune("G");
    const int p = f.produs("P");
    const auto a = f.receptie(g, p, "10", zi(1));
    const auto x = f.iesire(g, p, "4", zi(2));
    refa(g);
    ASSERT_EQ(f.sold(a.idRepernir), "6");
    f.company.exec("DELETE FROM miscare WHERE idmiscare = :m", {{"m", x.idMiscare}});
    const auto y = f.iesire(g, p, "9", zi(5));
    refa(g, zi(4));
    EXPECT_TRUE(f.alocari(x.idMiscare).isEmpty());
    EXPECT_EQ(f.alocari(y.idMiscare), QStringList({id(a.idMiscare) + ":-9:1:1"}));
    EXPECT_EQ(f.sold(a.idRepernir), "1");
}

TEST_F(RefacereStocTest, AFailureMidwayLeavesTheOldChargesAndBalances)
{
    const int g = f.gestiune("G");
    const int p = f.produs("P");
    const auto a = f.receptie(g, p, "10", zi(1));
    const auto x1 = f.iesire(g, p, "4", zi(2));
    motor.descarcaIesireDinStoc(0, x1.idMiscare, -4.0, MetodaLifo);
    const auto b = f.receptie(g, p, "5", zi(1));
    const auto x2 = f.iesire(g, p, "3", zi(3));
    const auto x3 = f.iesire(g, p, "7", zi(4));
    motor.descarcaIesireDinStoc(0, x2.idMiscare, -3.0, MetodaFifo);
    const QStringList inainte = f.alocari(x1.idMiscare) + f.alocari(x2.idMiscare);
    ASSERT_EQ(inainte.size(), 2);
    // The third exit's first charge fails, after the old charges are deleted
    // and the first two exits charged again.
    f.company.exec(QStringLiteral(
        "CREATE FUNCTION refuza() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.idmiscare_iesire = %1 THEN RAISE EXCEPTION 'oprit'; END IF; RETURN NEW; END $$")
                       .arg(x3.idMiscare));
    f.company.exec("CREATE TRIGGER refuza BEFORE INSERT ON miscarestoc FOR EACH ROW EXECUTE FUNCTION refuza()");
    EXPECT_THROW(refa(g), platform::DbError);
    EXPECT_EQ(f.alocari(x1.idMiscare) + f.alocari(x2.idMiscare), inainte);
    EXPECT_TRUE(f.alocari(x3.idMiscare).isEmpty());
    EXPECT_EQ(f.sold(a.idRepernir), "3");
    EXPECT_EQ(f.sold(b.idRepernir), "5");

    f.company.exec("DROP TRIGGER refuza ON miscarestoc");
    refa(g);
    EXPECT_EQ(f.alocari(x1.idMiscare), QStringList({id(a.idMiscare) + ":-4:6:1"}));
    EXPECT_EQ(f.sold(a.idRepernir), "0");
    EXPECT_EQ(f.sold(b.idRepernir), "1");
}

} // namespace
