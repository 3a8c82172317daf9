// Removing a product from a warehouse and excluding it from the lists: the
// stock test (under 0.01 counts as none), products on documents, the last
// warehouse taking the product with it, and the warehouses named when stock
// stops an exclusion.
#include "catalog/stergereReper.h"

#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

namespace {

// Removes products from warehouses and excludes them from the lists, checking both the dialogs
// shown and the rows left in the database. Each test builds products, warehouse links and stock
// movements with the inherited fixture, queues the answers on a ScriptedDialogs object, then calls
// sterge or exclude. The script must be filled before the call and in the order the dialogs
// appear. Inner blocks end one script before the data changes and the next one starts, so the
// steps of a test build on the rows left by the earlier ones.
const char *const kIntrebareStergere = "Doriti sa stergeti de la gestiunea ";
const char *const kIntrebareExcludere = "Doriti sa excludeti din lista reperul";

class StergereReperTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        // This SetUp replaces the inherited one, so without this call the base preparation would
        // not run before the warehouses are added.
        NomenclatorTest::SetUp();
        a = gestiune(QStringLiteral("A"), QStringLiteral("Alfa"));
        b = gestiune(QStringLiteral("B"), QStringLiteral("Beta"));
        c = gestiune(QStringLiteral("C"), QStringLiteral("Gama"));
    }
    void sterge(int idReper, int idGestiune)
    {
        // The texts are fixed while the ids vary. "G" is no warehouse code here, yet the right
        // links disappear, so the ids choose the row.
        stergeReperDinGestiune(idReper, idGestiune, QStringLiteral("P"), QStringLiteral("G"), QStringLiteral("Prod"));
    }
    bool exclude(int idReper, int idGestiune)
    {
        return excludeReperDinLista(idReper, idGestiune, QStringLiteral("P"), QStringLiteral("G"),
                                    QStringLiteral("Prod"));
    }
    QString gestiuniProdus(int idReper)
    {
        // string_agg over no rows gives NULL, which becomes "-". A product in A and B gives "A,B",
        // sorted by code, so the comparison does not depend on the order of insertion.
        return company.scalar(QStringLiteral("SELECT COALESCE(string_agg(g.cod, ',' ORDER BY g.cod), '-') FROM "
                                             "gest_nom gn JOIN gestiune g ON g.idgestiune = gn.idgestiune WHERE "
                                             "gn.idreper = :r"),
                              {{"r", idReper}});
    }

    int a = 0, b = 0, c = 0;
};

TEST_F(StergereReperTest, StockUnderAHundredthCountsAsNone)
{
    const int p = produs(QStringLiteral("P"), QStringLiteral("Prod"), a);
    inGestiune(p, b);
    // The two quantities lie on either side of the 0.01 limit: 0.05 blocks the removal from A,
    // while 0.004 lets the link to B go.
    miscare(p, a, QStringLiteral("0.05"));
    miscare(p, b, QStringLiteral("0.004"));
    {
        testsupport::ScriptedDialogs dialogs;
        // The question comes before the stock test, so the removal from A takes a question and a
        // refusal, and the removal from B takes a question only.
        dialogs.answerYes(kIntrebareStergere)
            .expect("Acest produs nu poate fi sters de la gestiunea selectata deoarece are stoc. ", platform::ui::Ok,
                    "Atentionare")
            .answerYes(kIntrebareStergere);
        sterge(p, a);
        sterge(p, b);
    }
    EXPECT_EQ(gestiuniProdus(p), "A");
    {
        testsupport::ScriptedDialogs dialogs;
        // Answering No ends the removal before the stock test: A still holds 0.05, yet no refusal
        // is scripted.
        dialogs.answerNo(kIntrebareStergere);
        sterge(p, a);
    }
    EXPECT_EQ(gestiuniProdus(p), "A");
}

TEST_F(StergereReperTest, AProductOnDocumentsLeavesAWarehouseOnlyWhileItStaysInAnother)
{
    const int p = produs(QStringLiteral("P"), QStringLiteral("Prod"), a);
    // The received quantity is 0, so the row ties the product to a document without giving it
    // stock, and the refusal below is about the document.
    company.insertRow(QStringLiteral("reperenir"), {{"idreper", p}, {"idgestiune", a}, {"cantrecep", "0"}});
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(kIntrebareStergere).expect("Acest reper este atasat la cel putin un document");
        sterge(p, a);
    }
    EXPECT_EQ(gestiuniProdus(p), "A");
    // With a second link the same removal goes through, because the product keeps its place in B
    // and its row in nomenclator.
    inGestiune(p, b);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(kIntrebareStergere);
        sterge(p, a);
    }
    EXPECT_EQ(gestiuniProdus(p), "B");
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM nomenclator WHERE idreper = :r"), {{"r", p}}), "1");
}

TEST_F(StergereReperTest, TheLastWarehouseOfAProductOnNoDocumentTakesTheProductWithIt)
{
    const int p = produs(QStringLiteral("P"), QStringLiteral("Prod"), a);
    // The second product shares warehouse A and shows at the end that the deletion touched only
    // the rows of the first one.
    const int altul = produs(QStringLiteral("Q"), QStringLiteral("Altul"), a);
    inGestiune(p, b);
    company.insertRow(QStringLiteral("nomenclatoredi"), {{"idreper", p}});
    testsupport::ScriptedDialogs dialogs;
    // One question for each of the two calls; deleting the product itself brings no further
    // dialog.
    dialogs.answerYes(kIntrebareStergere).answerYes(kIntrebareStergere);
    sterge(p, a);
    EXPECT_EQ(gestiuniProdus(p), "B");
    // The nomenclatoredi row outlives the first removal because the product is still in B; it goes
    // only together with the product.
    EXPECT_EQ(numarRanduri(QStringLiteral("nomenclatoredi")), "1");
    sterge(p, b);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM nomenclator WHERE idreper = :r"), {{"r", p}}), "0");
    EXPECT_EQ(numarRanduri(QStringLiteral("nomenclatoredi")), "0");
    // Only the other product's name is left, so the names of the deleted one went too.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(denreper_ro, ',') FROM denreper")), "Altul");
    EXPECT_EQ(gestiuniProdus(altul), "A");
}

TEST_F(StergereReperTest, StockStopsAnExclusionAndNamesTheWarehouses)
{
    const int p = produs(QStringLiteral("P"), QStringLiteral("Prod"), a);
    inGestiune(p, b);
    inGestiune(p, c);
    // Stock lies in A and C, while the exclusion is asked from B, which has none. The test
    // therefore covers every warehouse of the product, not just the one passed in.
    miscare(p, a, QStringLiteral("1"));
    miscare(p, c, QStringLiteral("2"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(kIntrebareExcludere)
            .expect(QStringLiteral("Acest produs nu poate fi exclus din lista deoarece are stoc in urmatoarele "
                                   "gestiuni: ")
                    + QStringLiteral("   Alfa   ") + QStringLiteral("   Gama   "));
        EXPECT_FALSE(exclude(p, b));
    }
    // 1 - 1 leaves A with nothing, so only Gama still blocks, and the message changes to its
    // wording for a single warehouse.
    miscare(p, a, QStringLiteral("-1"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(kIntrebareExcludere)
            .expect("Acest produs nu poate fi exclus din lista deoarece are stoc la gestiunea    Gama   ", platform::ui::Ok,
                    "Mesaj");
        EXPECT_FALSE(exclude(p, b));
    }
    // 2 - 2 empties C as well. With no stock left, only the user's answer decides: No returns
    // false, Yes excludes the product.
    miscare(p, c, QStringLiteral("-2"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerNo(kIntrebareExcludere);
        EXPECT_FALSE(exclude(p, b));
    }
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(kIntrebareExcludere).expect("Produsul a fost exclus din lista.");
        EXPECT_TRUE(exclude(p, b));
    }
    // Exclusion sets a flag and keeps the product's row.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT nuafisa FROM nomenclator WHERE idreper = :r"), {{"r", p}}), "1");
}

TEST_F(StergereReperTest, AProductInOneWarehouseWithStockIsNotExcludedAndShowingAgainAsksNothing)
{
    const int p = produs(QStringLiteral("P"), QStringLiteral("Prod"), a);
    // These two start out excluded, so that one can be shown again alone and the other by the call
    // for all.
    const int q = produs(QStringLiteral("Q"), QStringLiteral("Q"), a, QStringLiteral("1"), 0, {{"nuafisa", 1}});
    const int r = produs(QStringLiteral("R"), QStringLiteral("R"), a, QStringLiteral("1"), 0, {{"nuafisa", 1}});
    miscare(p, a, QStringLiteral("3"));
    {
        testsupport::ScriptedDialogs dialogs;
        // A product linked to a single warehouse gets a shorter refusal that names no warehouse.
        dialogs.answerYes(kIntrebareExcludere)
            .expect("Acest produs nu poate fi exclus din lista deoarece are stoc. ", platform::ui::Ok, "Atentionare");
        EXPECT_FALSE(exclude(p, a));
    }
    // The empty script covers both calls below, which have to finish without a dialog.
    testsupport::ScriptedDialogs niciunul;
    afiseazaReperExclus(q);
    // Two were excluded and one was brought back, so the remaining 1 is the product R.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM nomenclator WHERE nuafisa = 1")), "1");
    afiseazaToateRepereleExcluse();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM nomenclator WHERE nuafisa = 1")), "0");
    Q_UNUSED(r);
}

} // namespace
