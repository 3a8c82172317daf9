// Charging exits to entry lines, and giving the charges back.
#include "support/fixturaStoc.h"

#include "platform/db/database.h"
#include "platform/ui/instances.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

class MotorStocTest : public ::testing::Test
{
protected:
    void TearDown() override { platform::ui::destroyAllInstances(); }

    FixturaStoc f;
    testsupport::ScriptedDialogs dialogs;
    MotorStoc motor{f.db, true};
};

QString id(int n)
{
    return QString::number(n);
}

// Entries of 4 (1 Feb) and 8 (10 Feb) of one product; the newer note was
// written first, so document ids run against the dates. Lines that are never
// candidates stand beside them: a cancelled note, a price-change report, the
// same product in another warehouse and another product.
struct DouaIntrari
{
    explicit DouaIntrari(FixturaStoc &f)
    {
        g = f.gestiune("Magazin");
        alta = f.gestiune("Depozit");
        p = f.produs("P1");
        const int q = f.produs("P2");
        noua = f.receptie(g, p, "8", zi(10));
        veche = f.receptie(g, p, "4", zi(1));
        anulata = f.receptie(g, p, "50", zi(1));
        f.stergeMiscariDocument(anulata.idDoc);
        pvm = f.receptie(g, p, "50", zi(1), "PVM");
        f.company.exec("DELETE FROM miscare WHERE iddoc = :p", {{"p", pvm.idDoc}});
        altaGestiune = f.receptie(alta, p, "50", zi(1));
        altProdus = f.receptie(g, q, "50", zi(1));
    }
    void neatinse(FixturaStoc &f) const
    {
        for (const auto &i : {anulata, pvm, altaGestiune, altProdus})
            EXPECT_EQ(f.sold(i.idRepernir), "50");
    }
    int g = 0, alta = 0, p = 0;
    FixturaStoc::Intrare noua, veche, anulata, pvm, altaGestiune, altProdus;
};

TEST_F(MotorStocTest, ExitWithoutBatchConsumesEntryLinesInTheMethodsOrder)
{
    struct Case
    {
        int metoda;
        bool ceaMaiVecheIntai;
    } cases[] = {{MetodaFifo, true}, {MetodaLifo, false}, {MetodaCmp, true}, {MetodaSelectiv, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metoda);
        FixturaStoc f;
        MotorStoc motor(f.db, true);
        DouaIntrari s(f);
        const auto x = f.iesire(s.g, s.p, "10", zi(12));
        motor.descarcaIesireDinStoc(0, x.idMiscare, -10.0, c.metoda);
        const QString m = id(c.metoda);
        if (c.ceaMaiVecheIntai) {
            EXPECT_EQ(f.alocari(x.idMiscare), QStringList({id(s.noua.idMiscare) + ":-6:2:" + m,
                                                           id(s.veche.idMiscare) + ":-4:0:" + m}));
            EXPECT_EQ(f.sold(s.veche.idRepernir), "0");
            EXPECT_EQ(f.sold(s.noua.idRepernir), "2");
        } else {
            EXPECT_EQ(f.alocari(x.idMiscare), QStringList({id(s.noua.idMiscare) + ":-8:0:" + m,
                                                           id(s.veche.idMiscare) + ":-2:2:" + m}));
            EXPECT_EQ(f.sold(s.veche.idRepernir), "2");
            EXPECT_EQ(f.sold(s.noua.idRepernir), "0");
        }
        // A partly consumed line goes on being consumed; an empty one is no candidate.
        const auto y = f.iesire(s.g, s.p, "1.5", zi(13));
        motor.descarcaIesireDinStoc(0, y.idMiscare, -1.5, c.metoda);
        const auto &rest = c.ceaMaiVecheIntai ? s.noua : s.veche;
        EXPECT_EQ(f.alocari(y.idMiscare), QStringList({id(rest.idMiscare) + ":-1.5:0.5:" + m}));
        s.neatinse(f);
    }
}

TEST_F(MotorStocTest, ExitLargerThanTheEntryLinesTakesWhatTheyHoldAndLeavesTheRestUnallocated)
{
    DouaIntrari s(f);
    const auto x = f.iesire(s.g, s.p, "15", zi(12));
    motor.descarcaIesireDinStoc(0, x.idMiscare, -15.0, MetodaFifo);
    EXPECT_EQ(f.alocari(x.idMiscare), QStringList({id(s.noua.idMiscare) + ":-8:0:1", id(s.veche.idMiscare) + ":-4:0:1"}));
    EXPECT_EQ(f.sold(s.veche.idRepernir), "0");
    EXPECT_EQ(f.sold(s.noua.idRepernir), "0");
    s.neatinse(f);

    // Nothing left at all: the exit stays unallocated, and no error stops the save.
    const auto y = f.iesire(s.g, s.p, "1", zi(13));
    motor.descarcaIesireDinStoc(0, y.idMiscare, -1.0, MetodaFifo);
    EXPECT_TRUE(f.alocari(y.idMiscare).isEmpty());
    EXPECT_TRUE(dialogs.seen().isEmpty());
}

TEST_F(MotorStocTest, ChosenBatchIsChargedWholeAndABatchGoingNegativeStopsTheSave)
{
    DouaIntrari s(f);
    // The chosen (newer) line is charged even though FIFO would take the older one.
    const auto x = f.iesire(s.g, s.p, "6", zi(12));
    {
        platform::Transaction t(f.db);
        motor.descarcaIesireDinStoc(s.noua.idRepernir, x.idMiscare, -6.0, MetodaSelectiv);
        t.commit();
    }
    EXPECT_EQ(f.alocari(x.idMiscare), QStringList({id(s.noua.idMiscare) + ":-6:2:4"}));
    EXPECT_EQ(f.sold(s.noua.idRepernir), "2");
    EXPECT_EQ(f.sold(s.veche.idRepernir), "4");

    // 5 from a batch holding 2: an error carrying the warning (no box while
    // the transaction holds its locks), and the whole save rolls back.
    const auto y = f.iesire(s.g, s.p, "5", zi(13));
    {
        platform::Transaction t(f.db);
        try {
            motor.descarcaIesireDinStoc(s.noua.idRepernir, y.idMiscare, -5.0, MetodaSelectiv);
            ADD_FAILURE() << "the batch went below 0 without an error";
        } catch (const EroareStocNegativ &e) {
            EXPECT_EQ(e.message(), "ATENTIE! Stocul este negativ pentru cantitatea -5,00000");
        }
    }
    EXPECT_TRUE(dialogs.seen().isEmpty());
    EXPECT_EQ(f.sold(s.noua.idRepernir), "2");
    EXPECT_TRUE(f.alocari(y.idMiscare).isEmpty());
}

TEST_F(MotorStocTest, UndoOfACancelledDocumentRestoresEveryBalanceAndTheLaterCharges)
{
    DouaIntrari s(f);
    // Document D: two exits, the first spread over both lines.
    const auto d1 = f.iesire(s.g, s.p, "5", zi(11));
    const auto d2 = f.iesire(s.g, s.p, "1", zi(11), d1.idDoc);
    motor.descarcaIesireDinStoc(0, d1.idMiscare, -5.0, MetodaFifo);
    motor.descarcaIesireDinStoc(0, d2.idMiscare, -1.0, MetodaFifo);
    // A later document E charged to the same newer line.
    const auto e = f.iesire(s.g, s.p, "2", zi(12));
    motor.descarcaIesireDinStoc(0, e.idMiscare, -2.0, MetodaFifo);
    ASSERT_EQ(f.alocari(e.idMiscare), QStringList({id(s.noua.idMiscare) + ":-2:4:1"}));
    EXPECT_TRUE(motor.existaAlocariPeDocument(s.noua.idDoc));
    EXPECT_FALSE(motor.existaAlocariPeDocument(d1.idDoc));

    {
        platform::Transaction t(f.db);
        motor.anuleazaAlocariStocDocument(d1.idDoc);
        t.commit();
    }
    f.stergeMiscariDocument(d1.idDoc);
    EXPECT_TRUE(f.alocari(d1.idMiscare).isEmpty());
    EXPECT_TRUE(f.alocari(d2.idMiscare).isEmpty());
    EXPECT_EQ(f.sold(s.veche.idRepernir), "4");
    EXPECT_EQ(f.sold(s.noua.idRepernir), "6");
    // E's row now tells what the line would hold after E alone.
    EXPECT_EQ(f.alocari(e.idMiscare), QStringList({id(s.noua.idMiscare) + ":-2:6:1"}));
    s.neatinse(f);

    // Undoing again finds nothing; with stock keeping off nothing is touched at all.
    motor.anuleazaAlocariStocDocument(d1.idDoc);
    MotorStoc(f.db, false).anuleazaAlocariStocDocument(e.idDoc);
    EXPECT_EQ(f.alocari(e.idMiscare), QStringList({id(s.noua.idMiscare) + ":-2:6:1"}));
    EXPECT_EQ(f.sold(s.noua.idRepernir), "6");
}

TEST_F(MotorStocTest, UndoLeavesReceiptLinesAloneForChargesWithoutAReceiptLine)
{
    DouaIntrari s(f);
    // An inventory entry whose inventory-line id happens to equal the newer
    // receipt line's id, charged (as the rebuild does) by an exit.
    const int inv = f.document("INV", zi(2));
    const int idInventar =
        f.company.insertRow("miscare", {{"iddoc", inv}, {"idgestiune", s.g}, {"idreper", s.p}, {"cantitate", "3"},
                                        {"datadoc", "2024-02-02"}, {"idtipmiscare", 1},
                                        {"idrepernir", s.noua.idRepernir}, {"inventar", 1}},
                           "idmiscare")
            .toInt();
    const auto x = f.iesire(s.g, s.p, "3", zi(12));
    f.company.exec("INSERT INTO miscarestoc (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas, "
                   "idmetodastoc) VALUES (:e, :x, -3, 0, 1)",
                   {{"e", idInventar}, {"x", x.idMiscare}});
    // A reversal giving 2 back when no receipt line has a balance goes back
    // to the newest line, which the last exits emptied. The candidates are
    // emptied first.
    motor.descarcaIesireDinStoc(0, f.iesire(s.g, s.p, "12", zi(12)).idMiscare, -12.0, MetodaFifo);
    const auto r = f.iesire(s.g, s.p, "-2", zi(12), x.idDoc);
    motor.descarcaIesireDinStoc(0, r.idMiscare, 2.0, MetodaFifo);
    EXPECT_EQ(f.alocari(r.idMiscare), QStringList({id(s.noua.idMiscare) + ":2:2:1"}));
    EXPECT_EQ(f.sold(s.noua.idRepernir), "2");

    motor.anuleazaAlocariStocDocument(x.idDoc);
    EXPECT_TRUE(f.alocari(x.idMiscare).isEmpty());
    EXPECT_TRUE(f.alocari(r.idMiscare).isEmpty());
    EXPECT_EQ(f.sold(s.noua.idRepernir), "0");
    EXPECT_EQ(f.sold(s.veche.idRepernir), "0");
}

TEST_F(MotorStocTest, ReversalLinesGiveBackToTheLineTheyName)
{
    const int g = f.gestiune("Magazin");
    const int p = f.produs("P1");
    const auto a = f.receptie(g, p, "10", zi(1));
    const auto b = f.receptie(g, p, "10", zi(2));

    // A delivery note took 3 from the newer line; its reversal line (-2 on the
    // note, +2 on the movement) names that line and the exit it reverses.
    const auto x = f.iesire(g, p, "3", zi(5));
    motor.descarcaIesireDinStoc(b.idRepernir, x.idMiscare, -3.0, MetodaSelectiv);
    const auto storno = f.iesire(g, p, "-2", zi(6), 0, QString(), x.idMiscare);
    motor.descarcaIesireDinStoc(b.idRepernir, storno.idMiscare, 2.0, MetodaSelectiv);
    EXPECT_EQ(f.alocari(storno.idMiscare), QStringList({id(b.idMiscare) + ":2:9:4"}));
    EXPECT_EQ(f.sold(b.idRepernir), "9");
    EXPECT_EQ(f.sold(a.idRepernir), "10");

    // A goods-received line of -4 reversing the older line: the older line
    // goes down, charged against its own entry with the reversal's entry as exit.
    const auto r = f.receptie(g, p, "-4", zi(7));
    f.company.exec("UPDATE reperenir SET idrepernirstorno = :a, stoc_ramas_recep = 0 WHERE idrepernir = :r",
                   {{"a", a.idRepernir}, {"r", r.idRepernir}});
    f.company.exec("UPDATE miscare SET idmiscarestorno = :a WHERE idmiscare = :r",
                   {{"a", a.idMiscare}, {"r", r.idMiscare}});
    motor.descarcaStornoReceptie(a.idRepernir, r.idMiscare, CantitateStoc::dinText("-4"));
    EXPECT_EQ(f.alocari(r.idMiscare), QStringList({id(a.idMiscare) + ":-4:6:4"}));
    EXPECT_EQ(f.sold(a.idRepernir), "6");
    EXPECT_EQ(f.sold(r.idRepernir), "0");

    // A FIFO exit afterwards sees 6 on the older line.
    const auto y = f.iesire(g, p, "7", zi(8));
    motor.descarcaIesireDinStoc(0, y.idMiscare, -7.0, MetodaFifo);
    EXPECT_EQ(f.alocari(y.idMiscare), QStringList({id(a.idMiscare) + ":-6:0:1", id(b.idMiscare) + ":-1:8:1"}));

    // Cancelling the reversal note gives the 4 back and raises the later charge's balance.
    motor.anuleazaAlocariStocDocument(r.idDoc);
    EXPECT_TRUE(f.alocari(r.idMiscare).isEmpty());
    EXPECT_EQ(f.sold(a.idRepernir), "4");
    EXPECT_EQ(f.alocari(y.idMiscare), QStringList({id(a.idMiscare) + ":-6:4:1", id(b.idMiscare) + ":-1:8:1"}));
    // Cancelling the reversal delivery note takes the 2 back out.
    motor.anuleazaAlocariStocDocument(storno.idDoc);
    EXPECT_EQ(f.sold(b.idRepernir), "6");
}

TEST_F(MotorStocTest, NothingIsChargedWhileStockKeepingIsOff)
{
    DouaIntrari s(f);
    MotorStoc oprit(f.db, false);
    const auto x = f.iesire(s.g, s.p, "5", zi(12));
    oprit.descarcaIesireDinStoc(0, x.idMiscare, -5.0, MetodaFifo);
    oprit.descarcaIesireDinStoc(s.veche.idRepernir, x.idMiscare, -5.0, MetodaSelectiv);
    EXPECT_TRUE(f.alocari(x.idMiscare).isEmpty());
    EXPECT_EQ(f.sold(s.veche.idRepernir), "4");
}

TEST_F(MotorStocTest, SmallReadersOfTheLedger)
{
    DouaIntrari s(f);
    const auto x = f.iesire(s.g, s.p, "11.995", zi(12));
    EXPECT_EQ(motor.citesteIdMiscare(s.p, s.g, x.idDoc), x.idMiscare);
    EXPECT_EQ(motor.citesteIdMiscare(s.p, s.alta, x.idDoc), 0);
    EXPECT_DOUBLE_EQ(motor.citesteStocRamasReceptie(s.veche.idRepernir), 4.0);
    EXPECT_DOUBLE_EQ(motor.citesteStocRamasReceptie(999999), 0.0);

    // 0.005 left in stock counts as none; 0.01 does not, and the message shows.
    EXPECT_TRUE(motor.verificaFaraStoc(s.p, s.g, "Acest produs nu poate fi sters"));
    const auto y = f.iesire(s.g, s.p, "-0.005", zi(13));
    (void)y;
    dialogs.expect("Acest produs nu poate fi sters", platform::ui::Ok, "Atentionare");
    EXPECT_FALSE(motor.verificaFaraStoc(s.p, s.g, "Acest produs nu poate fi sters"));
    EXPECT_TRUE(motor.verificaFaraStoc(s.p, f.gestiune("Goala"), "x"));
}

TEST_F(MotorStocTest, TheFirstExitOfAProductSetsItsMethodFromTheWarehouse)
{
    const int g = f.gestiune("Magazin");
    const int p = f.produs("P1");
    const int q = f.produs("P2");
    dialogs.expect("S-a setat automat metoda FIFO (primul intrat primul iesit) de scadere a stocului pentru gestiunea "
                   "Magazin !",
                   platform::ui::Ok, "Atentie");
    EXPECT_EQ(citesteMetodaStocProdus(f.db, p, g, zi(5)), MetodaFifo);
    dialogs.verify();
    EXPECT_EQ(citesteMetodaStocProdus(f.db, p, g, zi(6)), MetodaFifo);
    EXPECT_EQ(citesteMetodaStocProdus(f.db, q, g, zi(6)), MetodaFifo);
    EXPECT_EQ(f.company.scalar("SELECT count(*) FROM metodastocgestiune WHERE idgestiune = :g", {{"g", g}}), "1");
    EXPECT_EQ(f.company.scalar("SELECT an::text FROM metodastocreper WHERE idreper = :p", {{"p", p}}), "2024-02-05");

    // A warehouse on method 4: the product takes 4 too, without a message.
    const int h = f.gestiune("Depozit");
    f.company.exec("INSERT INTO metodastocgestiune (idgestiune, idmetodastoc, an) VALUES (:g, 4, '2024-01-01')",
                   {{"g", h}});
    EXPECT_EQ(citesteMetodaStocProdus(f.db, p, h, zi(5)), MetodaSelectiv);
    EXPECT_EQ(f.company.scalar("SELECT idmetodastoc FROM metodastocreper WHERE idreper = :p AND idgestiune = :g",
                               {{"p", p}, {"g", h}}),
              "4");
}

} // namespace
