// Quantities at a date, batch balances and the batches of a warehouse.
#include "support/fixturaStoc.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "stock/stocLaData.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

// Checks StocLaData against a small real register. A test seeds receipts and outflows through f,
// asks stoc for a calculation, then reads the temporary table it filled and compares the rows as
// text. Reading has to go through f.db, the connection stoc works on, because a temporary table is
// visible only to the session that made it. Registru supplies the shared set of movements; the
// batch tests at the end build their own.
class StocLaDataTest : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so the instances go while f and its connection still
    // exist.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Rows of a table of the engine's connection (temporary tables live there),
    // each "col1 col2 ..." with numbers in their plain form.
    QStringList randuri(const QString &sql)
    {
        platform::Query q(f.db);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (int c = 0; c < q.fieldCount(); ++c) {
                // A cell that parses as a number is normalised, so the scale of a numeric column
                // does not matter. An empty cell does not parse and stays empty, which is why an
                // absent stock shows as " BUC" and not "0 BUC".
                const platform::Field field = q.field(c);
                bool ok = false;
                field.asExactText().toDouble(&ok);
                cells << (ok ? CantitateStoc::dinText(field.asExactText()).text() : field.asExactText().trimmed());
            }
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

    // Must stay above stoc, whose initialiser uses f.db; members are built in this order and
    // destroyed in reverse.
    FixturaStoc f;
    testsupport::ScriptedDialogs dialogs;
    StocLaData stoc{f.db, 2};
};

// Product p: 10 BUC in g1 on 5 Feb, 3 out of g1 on 10 Feb, 7 BUC in g2 and
// 2 KG in g1 on 10 Feb. Product k is listed in g1 without movements.
struct Registru
{
    explicit Registru(FixturaStoc &f)
    {
        g1 = f.gestiune("Magazin");
        g2 = f.gestiune("Depozit");
        g3 = f.gestiune("Alta");
        p = f.produs("P");
        k = f.produs("K");
        for (int g : {g1, g2})
            f.company.insertRow("gest_nom", {{"idreper", p}, {"idgestiune", g}});
        // K gets a listing but no movement, to tell "listed with nothing" from "not listed".
        f.company.insertRow("gest_nom", {{"idreper", k}, {"idgestiune", g1}});
        // Both results are kept because the receipt line test needs their movement ids; the later
        // receipts are only needed as quantities.
        intrare = f.receptie(g1, p, "10", zi(5));
        iesire = f.iesire(g1, p, "3", zi(10));
        f.receptie(g2, p, "7", zi(10));
        // Same product, other unit: it forms its own row when stock is split by unit, and is added
        // in when it is not.
        f.receptie(g1, p, "2", zi(10), "NIR", QString(), 0, "KG");
        // A product kept without stock never shows in the stock list.
        const int s = f.produs("S");
        f.company.exec("UPDATE nomenclator SET farastoc = 1 WHERE idreper = :p", {{"p", s}});
        f.company.insertRow("gest_nom", {{"idreper", s}, {"idgestiune", g1}});
        // A product listed only outside the warehouses asked for.
        const int o = f.produs("O");
        f.company.insertRow("gest_nom", {{"idreper", o}, {"idgestiune", g3}});
        f.receptie(g3, o, "1", zi(1));
    }
    // Already in the bracketed form that goes after IN; g3 is left out on purpose, so product O
    // must not appear.
    QString lista() const { return QStringLiteral("(%1,%2)").arg(g1).arg(g2); }
    int g1 = 0, g2 = 0, g3 = 0, p = 0, k = 0;
    FixturaStoc::Intrare intrare;
    FixturaStoc::Iesire iesire;
};

TEST_F(StocLaDataTest, QuantityPerUnitBeforeOnAndAfterAMovementsDate)
{
    Registru r(f);
    struct Case
    {
        int gestiune; // 0: every warehouse
        int ziua;
        // True counts the movements dated ziua itself, false stops before them. On 5 Feb, g1
        // therefore has 10 BUC with true and no row with false.
        bool inchidere;
        QStringList asteptat;
    } cases[] = {
        {r.g1, 4, true, {}},
        {r.g1, 5, false, {}},
        {r.g1, 5, true, {"10 BUC"}},
        {r.g1, 10, false, {"10 BUC"}},
        {r.g1, 10, true, {"7 BUC", "2 KG"}},
        {r.g1, 11, false, {"7 BUC", "2 KG"}},
        {0, 10, true, {"14 BUC", "2 KG"}},
        {r.g2, 10, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.gestiune).arg(c.ziua).arg(c.inchidere).toStdString());
        // Runs once per case on the same object, so rows left over from the previous case would
        // make the next comparison fail. For all warehouses on 10 Feb the pieces are 10 - 3 + 7 =
        // 14, with the 2 KG apart.
        stoc.calculeazaStocCantitativLaData(r.p, c.gestiune, zi(c.ziua), c.inchidere);
        EXPECT_EQ(randuri("SELECT stoc, um FROM stocCantitativLaDataTMP"), c.asteptat);
        QStringList direct;
        // The variant that returns its rows must agree with the table, in content and in order.
        for (const auto &rand : stoc.citesteStocCantitativLaData(r.p, c.gestiune, zi(c.ziua), c.inchidere))
            direct << rand.stoc.text() + " " + rand.um;
        EXPECT_EQ(direct, c.asteptat);
    }
    // The table belongs to this connection: another computer sees none.
    EXPECT_EQ(f.company.scalar("SELECT count(*) FROM pg_tables WHERE tablename = 'stoccantitativladatatmp' "
                               "AND schemaname = 'public'"),
              "0");
}

TEST_F(StocLaDataTest, QuantityOverAListOfWarehouses)
{
    Registru r(f);
    struct Case
    {
        // 0 leaves the choice to the list passed below; an id narrows the result to that
        // warehouse.
        int gestiune;
        int ziua;
        bool inchidere;
        QStringList asteptat;
    } cases[] = {
        {0, 10, true, {"16 BUC"}}, // summed over both warehouses, whatever the movement's unit
        {0, 10, false, {"10 BUC"}},
        {r.g2, 10, true, {"7 BUC"}},
        {0, 4, true, {" BUC"}}, // listed, no movement yet
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.gestiune).arg(c.ziua).arg(c.inchidere).toStdString());
        // Unlike the split by unit, this gives one row even without movements. On 10 Feb the sum
        // is 10 - 3 + 7 + 2 = 16; without that day's movements only the first 10 remain.
        stoc.calculeazaStocCantitativGestiuniLaData(r.p, c.gestiune, zi(c.ziua), c.inchidere, r.lista());
        EXPECT_EQ(randuri("SELECT stoc, um FROM stocCantitativLaDataTMP"), c.asteptat);
    }
}

TEST_F(StocLaDataTest, StockListAtADatePerWarehouseAndCumulated)
{
    Registru r(f);
    platform::Query q(f.db);
    // Set once and used by both statements, since the builder leaves the date as a parameter
    // instead of writing it into the text.
    q.setParam("pdata", "2024-02-10");
    // With no table name the text is a plain query to open. Here P in g1 is 10 - 3 + 2 = 9, the
    // kilograms included.
    q.setSql(StocLaData::construiesteSelectStocLaData(QString(), true, r.lista(), false));
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << q.field("idgestiune").asExactText() + ":" + q.field("idreper").asExactText() + ":"
                    + CantitateStoc::dinText(q.field("stoc").asExactText()).text() + ":" + q.field("den").asString();
    EXPECT_EQ(rows, QStringList({QStringLiteral("%1:%2:9:Magazin").arg(r.g1).arg(r.p),
                                 QStringLiteral("%1:%2:0:Magazin").arg(r.g1).arg(r.k),
                                 QStringLiteral("%1:%2:7:Depozit").arg(r.g2).arg(r.p)}));

    // With a table name the statement fills that table, so it is executed and then read back. The
    // cumulated form has one row per product with warehouse 0, and the movements of 10 Feb are
    // left out, so P is back at 10.
    q.setSql(StocLaData::construiesteSelectStocLaData("listaTMP", false, r.lista(), true));
    q.exec();
    EXPECT_EQ(randuri("SELECT idreper, stoc, idgestiune, den FROM listaTMP ORDER BY idreper"),
              QStringList({QStringLiteral("%1 10 0 CUMULAT").arg(r.p), QStringLiteral("%1  0 CUMULAT").arg(r.k)}));

    // Only a list of ids and a name are ever pasted into the text.
    EXPECT_THROW(StocLaData::construiesteSelectStocLaData(QString(), true, "(1); DROP TABLE doc; --", false),
                 platform::DbError);
    // The builder itself throws here, so the text never reaches a query.
    EXPECT_THROW(StocLaData::construiesteSelectStocLaData("x; DROP TABLE doc", true, QString(), false),
                 platform::DbError);
}

TEST_F(StocLaDataTest, BalanceOfAReceiptLineAtADateFollowsItsCharges)
{
    Registru r(f);
    MotorStoc motor(f.db, true);
    // The balance comes from charges, so an outflow has to be charged to a receipt before it can
    // show. FIFO starts with the oldest receipt, and the 10 pieces of 5 Feb cover both this 3 and
    // the 2 below.
    motor.descarcaIesireDinStoc(0, r.iesire.idMiscare, -3.0, MetodaFifo);
    const auto doua = f.iesire(r.g1, r.p, "2", zi(12));
    motor.descarcaIesireDinStoc(0, doua.idMiscare, -2.0, MetodaFifo);
    struct Case
    {
        int ziua;
        bool inchidere;
        // One row describes the last charge up to the date: receipt movement, outflow movement,
        // what is left after it, then the charge's quantity and date. The balance goes 10 - 3 = 7
        // and then 7 - 2 = 5. Before the first charge there is no row, although the receipt
        // exists.
        QStringList asteptat;
    } cases[] = {
        {10, false, {}},
        {10, true, {QStringLiteral("%1 %2 7 BUC -3 2024-02-10").arg(r.intrare.idMiscare).arg(r.iesire.idMiscare)}},
        {12, false, {QStringLiteral("%1 %2 7 BUC -3 2024-02-10").arg(r.intrare.idMiscare).arg(r.iesire.idMiscare)}},
        {12, true, {QStringLiteral("%1 %2 5 BUC -2 2024-02-12").arg(r.intrare.idMiscare).arg(doua.idMiscare)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.ziua).arg(c.inchidere).toStdString());
        stoc.calculeazaStocCantitativLotLaData(r.p, r.g1, zi(c.ziua), c.inchidere, r.intrare.idRepernir);
        EXPECT_EQ(randuri("SELECT idmiscare_intrare, idmiscare_iesire, stoc, um, cantitate, datadoc::text "
                          "FROM stocCantitativLaDataTMP"),
                  c.asteptat);
    }
}

TEST_F(StocLaDataTest, BatchesOfAWarehouseWithStock)
{
    const int g = f.gestiune("Magazin");
    const int h = f.gestiune("Depozit");
    auto produs = [&](const QString &cod, const QString &den) {
        const int id = f.produs(cod);
        f.company.exec("UPDATE denreper SET denreper_ro = :d WHERE iddenreper = "
                       "(SELECT iddenreper FROM nomenclator WHERE idreper = :p)",
                       {{"d", den}, {"p", id}});
        // The list price includes VAT (faratva 0), so at 19% the net price expected at the end is
        // 11.9 / 1.19 = 10.
        f.company.insertRow("gest_nom", {{"idreper", id}, {"idgestiune", g}, {"pret", "11.9"}, {"faratva", 0},
                                         {"stocminim", 3}, {"lotobligatoriu", 1}});
        return id;
    };
    const int amaruie = produs("C1", "Ciocolata amaruie");
    const int lapte = produs("C2", "Ciocolata cu lapte");
    const int cafea = produs("K1", "Cafea boabe");
    const int ascuns = produs("H1", "Ciocolata ascunsa");
    f.company.exec("UPDATE nomenclator SET nuafisa = 1 WHERE idreper = :p", {{"p", ascuns}});
    // Gives g its stock method for the year; the last check expects it back as 1 and FIFO.
    f.company.exec("INSERT INTO metodastocgestiune (idgestiune, idmetodastoc, an) VALUES (:g, 1, '2024-01-01')",
                   {{"g", g}});
    const auto l1 = f.receptie(g, amaruie, "5", zi(1), "NIR", "L1");
    const auto l2 = f.receptie(g, lapte, "4", zi(2), "BT");
    // From here on each receipt must stay out for a reason of its own: no quantity, cancelled
    // document, PVM document, hidden product, other warehouse.
    f.receptie(g, cafea, "0", zi(1));
    f.company.exec("UPDATE doc SET stare = 'A' WHERE iddoc = :d", {{"d", f.receptie(g, amaruie, "9", zi(1)).idDoc}});
    f.receptie(g, amaruie, "9", zi(1), "PVM");
    f.receptie(g, ascuns, "9", zi(1));
    f.receptie(h, amaruie, "9", zi(1));

    struct Case
    {
        QString filtru;
        bool dupaDenumire;
        bool incepeCu;
        // In ascending id order, matching the ORDER BY used to read the table.
        QList<int> linii;
    } cases[] = {
        {"", true, false, {l1.idRepernir, l2.idRepernir}},
        {"ciocolata lapte", true, false, {l2.idRepernir}},
        {"lapte", true, true, {}},
        {"CIOC", true, true, {l1.idRepernir, l2.idRepernir}},
        {"c2", false, true, {l2.idRepernir}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filtru.toStdString());
        // Words are matched separately: "ciocolata lapte" finds "Ciocolata cu lapte", which does
        // not contain that phrase. With incepeCu the name must begin with the text, so "lapte"
        // finds nothing. Case is ignored.
        stoc.incarcaLoturiStocGestiune(g, c.filtru, c.dupaDenumire, c.incepeCu);
        QList<int> linii;
        for (const QString &row : randuri("SELECT idrepernir FROM stocuriTEMP ORDER BY idrepernir"))
            linii << row.toInt();
        EXPECT_EQ(linii, c.linii);
    }

    stoc.incarcaLoturiStocGestiune(g, "amaruie", true, false);
    EXPECT_EQ(randuri("SELECT cod, denreper_ro, um, den, stoc_ramas, cantitate, stocminim, pret, pretcutva, "
                      "pretfaratvanomenclator, pretcutvanomenclator, cotatva, idmetodastoc, metodastoc, lot, "
                      "fractie, datadoc::text FROM stocuriTEMP"),
              QStringList({"C1 Ciocolata amaruie BUC Magazin 5 5 3 10 11.9 10 11.9 19 1 FIFO L1 1 2024-02-01"}));
}

TEST_F(StocLaDataTest, BatchNumberBalanceAndTheGestNomReaders)
{
    const int g = f.gestiune("Magazin");
    const int p = f.produs("P");
    f.company.insertRow("gest_nom", {{"idreper", p}, {"idgestiune", g}, {"stocminim", 5}, {"lotobligatoriu", 1}});
    // The number is written in different cases on purpose; LOT7, Lot7 and lot7 must count as one
    // batch, while ALT stays out.
    const auto linie = f.receptie(g, p, "10", zi(1), "NIR", "LOT7");
    f.receptie(g, p, "4", zi(1), "NIR", "ALT");
    const auto x = f.iesire(g, p, "3", zi(2), 0, "Lot7");
    (void)x;
    f.stergeMiscariDocument(f.iesire(g, p, "4", zi(2), 0, "LOT7").idDoc); // cancelled: not counted
    f.iesire(g, p, "-1", zi(3), 0, "LOT7");                               // a reversal line adds back
    // Quantities on fiscal receipts sit in their own table and must reduce the batch too.
    const int bon = f.document("BF", zi(3));
    f.company.insertRow("reperebonfiscal",
                        {{"iddoc", bon}, {"idreper", p}, {"idgestiune", g}, {"cantitate", "2"}, {"lot", "lot7"}});

    EXPECT_DOUBLE_EQ(stoc.calculeazaStocLot("lot7", p, g, ""), 10 - 3 + 1 - 2);
    // Given a receipt line, the answer is that line's own 10; the outflows above are not taken off
    // it.
    EXPECT_DOUBLE_EQ(stoc.calculeazaStocLot("lot7", p, g, QString::number(linie.idRepernir)), 10);
    EXPECT_DOUBLE_EQ(stoc.calculeazaStocLot("nimic", p, g, ""), 0);
    EXPECT_THROW(stoc.calculeazaStocLot("lot7", p, g, "x1"), platform::DbError);

    EXPECT_TRUE(stoc.verificaLotObligatoriu(QString::number(p), QString::number(g)));
    // A blank warehouse simply answers no, whereas a product that is not a number throws.
    EXPECT_FALSE(stoc.verificaLotObligatoriu(QString::number(p), " "));
    EXPECT_FALSE(stoc.verificaLotObligatoriu(QString::number(p), QString::number(g + 1)));
    EXPECT_THROW(stoc.verificaLotObligatoriu("abc", QString::number(g)), platform::DbError);
    EXPECT_DOUBLE_EQ(stoc.citesteStocMinim(p, g), 5);
    // No gest_nom row means a minimum of 0, not an error.
    EXPECT_DOUBLE_EQ(stoc.citesteStocMinim(p, g + 1), 0);
}

} // namespace
