// The series left out of the daily management report: listed by (part of)
// the year, excluded and included again, with the menu and the red rows.
#include "admin/seteazaSerieDocRaportZilnicDeGestiune.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/testdb.h"

#include <QAction>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The window is fetched after the connection is made, and is destroyed after each test so that the
// next one does not inherit its filter or its selected row.
class SeriiRaportZilnicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        w = seteazaSerieDocRaportZilnicDeGestiuneFM();
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // The exclusion column is left out of the insert, so a new series starts with whatever the
    // table gives it. The id comes back as text, hence the toInt calls in the test.
    QString serie(const char *radacina, int anul)
    {
        return company.insertRow("seriedoc", {{"tipfactura", "FIN"}, {"anul", anul}, {"radacinaserie", radacina},
                                              {"nrstart", 1}, {"nrajuns", 0}},
                                 "idseriedoc");
    }
    // Joins the root and the exclusion mark of the listed rows, so an excluded AA reads "AAX". The
    // walk moves the query's cursor and ends on the first row, so a test must locate its row again
    // before it uses the menu.
    QString listate()
    {
        QStringList r;
        for (w->serieDocQ->first(); !w->serieDocQ->eof(); w->serieDocQ->next())
            r << w->serieDocQ->field("radacinaserie").asString() + w->serieDocQ->field("xexclusadinrzg").asString();
        w->serieDocQ->first();
        return r.join(',');
    }
    testsupport::CompanyDatabase company;
    TseteazaSerieDocRaportZilnicDeGestiuneFM *w = nullptr;
};

TEST_F(SeriiRaportZilnicTest, ASeriesIsExcludedAndIncludedAgainAndTheYearFiltersByPart)
{
    const QString a = serie("AA", 2023);
    serie("BB", 2024);
    serie("CC", 2124);
    // Set before show, so the first list is already filtered: 2024 leaves out both 2023 and 2124.
    w->anulEB->setText("2024");
    w->show();
    EXPECT_EQ(listate(), "BB");
    // Part of a year lists every year that contains it; an empty box lists all.
    w->anulEB->setText("24");
    EXPECT_EQ(listate(), "BB,CC");
    w->anulEB->setText("");
    EXPECT_EQ(listate(), "AA,BB,CC");

    ASSERT_TRUE(w->serieDocQ->locate("idseriedoc", a.toInt()));
    // The handler is called by hand because no menu is opened here. It sets the two actions from
    // the selected row, so it has to run again after a change.
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->excludeMI->isEnabled());
    EXPECT_FALSE(w->includeMI->isEnabled());
    w->excludeMIClick();
    EXPECT_EQ(company.scalar("SELECT exclusadinrzg FROM seriedoc WHERE idseriedoc = :id", {{"id", a.toInt()}}), "1");
    EXPECT_EQ(listate(), "AAX,BB,CC");
    ASSERT_TRUE(w->serieDocQ->locate("idseriedoc", a.toInt()));
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->excludeMI->isEnabled());
    EXPECT_TRUE(w->includeMI->isEnabled());
    w->includeMIClick();
    // A null and a 0 both count as included, so the check accepts either way of clearing the mark.
    EXPECT_EQ(company.scalar("SELECT coalesce(exclusadinrzg, 0) FROM seriedoc WHERE idseriedoc = :id",
                             {{"id", a.toInt()}}),
              "0");
    EXPECT_EQ(listate(), "AA,BB,CC");
}

} // namespace
