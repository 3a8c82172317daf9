// Two computers selling the same product at the same moment.
#include "support/fixturaStoc.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace {

TEST(ConcurentaStoc, TwoConnectionsNeverConsumeTheSameRemainingQuantityTwice)
{
    FixturaStoc f;
    testsupport::ScriptedDialogs dialogs; // a negative-stock stop in either worker fails the test
    const int g = f.gestiune("Magazin");
    const int p = f.produs("P");
    for (int i = 0; i < 20; ++i)
        f.receptie(g, p, "10", zi(1 + i % 5));

    // Each worker saves 40 exits of 2.5, one transaction each, on its own
    // connection: together exactly the 200 in stock, and the line boundaries
    // fall inside exits, where a stale balance would be taken twice.
    constexpr int iesiriPeFir = 40;
    std::latch start(2);
    auto lucreaza = [&](int fir, QString *eroare) {
        platform::Database db(QStringLiteral("fir%1").arg(fir));
        f.company.connect(db);
        MotorStoc motor(db, true);
        start.arrive_and_wait();
        try {
            for (int i = 0; i < iesiriPeFir; ++i) {
                platform::Transaction t(db);
                platform::Query q(db);
                q.setSql("INSERT INTO miscare (idgestiune, idreper, cantitate, um, datadoc, idtipmiscare) "
                         "VALUES (:g, :p, -2.5, 'BUC', '2024-02-10', 2) RETURNING idmiscare");
                q.setParam("g", g);
                q.setParam("p", p);
                q.open();
                motor.descarcaIesireDinStoc(0, q.field(0).asInteger(), -2.5, MetodaFifo);
                t.commit();
            }
        } catch (const platform::DbError &e) {
            *eroare = e.message();
        }
    };
    QString eroare1, eroare2;
    std::thread a(lucreaza, 1, &eroare1);
    std::thread b(lucreaza, 2, &eroare2);
    a.join();
    b.join();
    EXPECT_EQ(eroare1.toStdString(), "");
    EXPECT_EQ(eroare2.toStdString(), "");

    testsupport::CompanyDatabase &c = f.company;
    EXPECT_EQ(c.scalar("SELECT count(*) FROM miscare WHERE idtipmiscare = 2").toInt(), 2 * iesiriPeFir);
    // Every exit charged in full, every line emptied exactly.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM miscare AS m WHERE idtipmiscare = 2 AND m.cantitate <> "
                       "(SELECT coalesce(sum(cantitate_iesire), 0) FROM miscarestoc WHERE idmiscare_iesire = m.idmiscare)").toInt(),
              0);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM reperenir WHERE stoc_ramas_recep <> 0").toInt(), 0);
    // What each line gave equals what it received, and no two charges of a
    // line left it at the same balance (a quantity taken twice would).
    EXPECT_EQ(c.scalar("SELECT count(*) FROM reperenir AS rn INNER JOIN miscare AS me ON me.idrepernir = rn.idrepernir "
                       "WHERE rn.cantrecep + (SELECT sum(cantitate_iesire) FROM miscarestoc "
                       "WHERE idmiscare_intrare = me.idmiscare) <> 0").toInt(),
              0);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM (SELECT idmiscare_intrare, stoc_ramas FROM miscarestoc "
                       "GROUP BY 1, 2 HAVING count(*) > 1) AS x").toInt(),
              0);
    EXPECT_TRUE(dialogs.seen().isEmpty()) << dialogs.seen().join(" | ").toStdString();
}

} // namespace
