// The SQL console: what the administrator types runs and its rows fill the
// grid; errors are reported; other users are kept out.
#include "admin/consolaSql.h"
#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class ConsolaSql : public ::testing::Test
{
protected:
    // Level 0 is the administrator for the console. The connection and the level are set on the
    // shared main window before the console is fetched.
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->esteConectat = true;
        principalFM()->nivelDrept = 0;
        w = consolaSqlFM();
    }
    // TearDown runs before the company member is destroyed, so the windows go first and the
    // database they use goes last.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    testsupport::CompanyDatabase company;
    TconsolaSqlFM *w = nullptr;
};

} // namespace

TEST_F(ConsolaSql, RunsStatementsAndShowsTheRows)
{
    w->sqlMM->setPlainText(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 7 WHERE idsetaridiverse = 159"));
    w->executaBBClick();
    EXPECT_EQ(w->rezultatLL->text(), QStringLiteral("Comanda a fost executata."));
    // An UPDATE returns no rows, so there is nothing to export; the SELECT further down turns the
    // button on.
    EXPECT_FALSE(w->exportaBB->isEnabled());
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = 159")),
              QStringLiteral("7"));

    // ORDER BY 1 puts setting 2 in row 0 and setting 159 in row 1. The 7 stored above therefore
    // comes back as "7:" at row 1, column 1.
    w->sqlMM->setPlainText(QStringLiteral("SELECT idsetaridiverse AS nr, valoarecurenta::text || ':' AS v "
                                          "FROM setaridiverse WHERE idsetaridiverse IN (159, 2) ORDER BY 1"));
    w->executaBBClick();
    ASSERT_EQ(w->rezultatQ->recordCount(), 2);
    EXPECT_EQ(w->rezultatQ->fieldNames(), QStringList({QStringLiteral("nr"), QStringLiteral("v")}));
    EXPECT_EQ(w->rezultatQ->fieldAt(1, 1).asString(), QStringLiteral("7:"));
    EXPECT_EQ(w->rezultatLL->text(), QStringLiteral("Inregistrari: 2"));
    EXPECT_TRUE(w->exportaBB->isEnabled());

    testsupport::ScriptedDialogs dialoguri;
    // The expected text stops at the server's ERROR: prefix, so the wording that follows is not
    // pinned down.
    dialoguri.expect(QStringLiteral("Eroare la executarea comenzii!\r\nERROR:"));
    w->sqlMM->setPlainText(QStringLiteral("SELECT * FROM nu_exista"));
    w->executaBBClick();
}

TEST_F(ConsolaSql, OtherLevelsAreKeptOut)
{
    // The level changes after the window was fetched, so the check has to happen at the click.
    principalFM()->nivelDrept = 1;
    w->sqlMM->setPlainText(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 7 WHERE idsetaridiverse = 159"));
    testsupport::ScriptedDialogs dialoguri;
    dialoguri.expect(QStringLiteral("Numai utilizatorul cu drepturi de administrare are acces la consola SQL!"));
    w->executaBBClick();
    // The value is still 1, which shows that the refusal came before the UPDATE was run.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = 159")),
              QStringLiteral("1"));
}
