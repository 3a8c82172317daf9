// The refresh of a dataset that keeps the user's place, and the small lookups
// of the helper module.
#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/testdb.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class OfficeLookupsTest : public ::testing::Test
{
protected:
    void SetUp() override { company.connect(principalFM()->facturareDB); }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    testsupport::CompanyDatabase company;
};

TEST_F(OfficeLookupsTest, RefreshKeepsTheUsersPlace)
{
    company.exec("CREATE TABLE proba (id integer, den text)");
    company.exec("INSERT INTO proba SELECT g, 'rand ' || g FROM generate_series(1, 5) AS g");
    platform::Query q(principalFM()->facturareDB);
    q.setSql("SELECT * FROM proba ORDER BY id");
    q.open();
    platform::ui::DbGrid grid;
    grid.setDataset(&q);

    // The fourth record, edited meanwhile, is current again and the grid shows it.
    q.setRecNo(3);
    company.exec("UPDATE proba SET den = 'schimbat' WHERE id = 4");
    QSignalSpy reopened(&q, &platform::Query::reopened);
    office::reimprospateazaSetDate(&q);
    EXPECT_EQ(reopened.count(), 1); // read again, not kept
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_EQ(q.field("den").asString(), "schimbat");
    EXPECT_EQ(grid.currentIndex().row(), 3);

    // A record that can no longer be reached: the first record, no error.
    q.setRecNo(4);
    company.exec("DELETE FROM proba WHERE id >= 4");
    office::reimprospateazaSetDate(&q);
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // An empty dataset is read again and stays empty.
    company.exec("DELETE FROM proba");
    office::reimprospateazaSetDate(&q);
    EXPECT_TRUE(q.isActive());
    EXPECT_TRUE(q.isEmpty());
    office::reimprospateazaSetDate(&q);
    EXPECT_TRUE(q.isEmpty());

    // A closed dataset is open afterwards, on its first record.
    company.exec("INSERT INTO proba VALUES (7, 'sapte'), (8, 'opt')");
    q.close();
    office::reimprospateazaSetDate(&q);
    EXPECT_TRUE(q.isActive());
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_EQ(q.field("id").asInteger(), 7);

    // Errors of reading go to the caller.
    company.exec("DROP TABLE proba");
    EXPECT_THROW(office::reimprospateazaSetDate(&q), platform::DbError);
}

TEST_F(OfficeLookupsTest, CountyEmployeeAndSupplierVat)
{
    company.exec("INSERT INTO judet (codjudet, denjudet) VALUES ('ZZ', 'Judetul Proba') "
                 "ON CONFLICT (codjudet) DO UPDATE SET denjudet = EXCLUDED.denjudet");
    EXPECT_EQ(office::citesteDenumireJudet("ZZ"), "Judetul Proba");
    EXPECT_EQ(office::citesteDenumireJudet("Q9"), "");
    EXPECT_EQ(office::citesteDenumireJudet("zz"), ""); // the code compares exactly

    company.exec("INSERT INTO dreptprog (username, drept, idang) VALUES ('Ion.Popescu', 1, 42), ('fara', 1, NULL)");
    EXPECT_EQ(office::citesteIdAngajatUtilizator("ion.POPESCU"), 42);
    EXPECT_EQ(office::citesteIdAngajatUtilizator("fara"), 0);
    EXPECT_EQ(office::citesteIdAngajatUtilizator("nimeni' OR '1'='1"), 0);

    principalFM()->optiune85 = 19;
    company.exec("INSERT INTO reperenir (idreper, cotatvafurniz) VALUES (501, 19), (501, 9), (502, 5), (502, NULL)");
    const struct
    {
        const char *id;
        const char *rate;
    } cases[] = {
        {"501", "9"},   // the latest line of the product
        {" 502 ", "19"}, // a latest line without a rate
        {"503", "19"},  // never received
        {"   ", "19"},  // blank
    };
    for (const auto &c : cases)
        EXPECT_EQ(office::citesteUltimaCotaTvaFurnizor(c.id), QString::fromLatin1(c.rate)) << c.id;
    EXPECT_THROW(office::citesteUltimaCotaTvaFurnizor("5x"), std::invalid_argument);

    // A blank id asks nothing of the database.
    principalFM()->facturareDB.close();
    EXPECT_EQ(office::citesteUltimaCotaTvaFurnizor(""), "19");
    office::recalculeazaTotaluriTvaFactura(1);
}

} // namespace
