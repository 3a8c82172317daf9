// The options window: filters, saving within the limits and by an
// administrator only, the main window's members after a save, the per-user
// exceptions, the effects of some options and the wiring into the program.
#include "admin/comenziAdministrare.h"
#include "admin/setariDiverse.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// A test usually filters the list, moves Query1 to an option, sets the check box or the edit box
// and calls salv2BBClick. It then compares two copies of the option: the row in setaridiverse and
// the optiune member of the main window, which a save refreshes for some options and not for
// others. The user name and level are taken from the main window when they are needed, so a test
// may change them after SetUp has created the window. Modal openings are caught by a hook.
class SetariDiverse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        TprincipalFM *p = principalFM();
        p->esteConectat = true;
        p->numeUtilizator = QStringLiteral("ana");
        p->nivelDrept = 0;
        w = setariDiverseFM();
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    QStringList listate()
    {
        QStringList id;
        // Walks the rows by number instead of stepping through the query; column 0 holds the
        // option's id.
        for (int r = 0; r < w->Query1->recordCount(); ++r)
            id << w->Query1->fieldAt(r, 0).asString();
        return id;
    }
    // The row made current here is the one the boxes show and salv2BBClick saves.
    void selecteaza(int id) { ASSERT_TRUE(w->Query1->locate(QStringLiteral("idsetaridiverse"), id)); }
    QString valoare(int id)
    {
        // Asks the database and not the window's query, so a value that was typed but not saved is
        // not seen.
        return company.scalar(QStringLiteral("SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = :id"),
                              {{QStringLiteral("id"), id}});
    }

    testsupport::CompanyDatabase company;
    TsetariDiverseFM *w = nullptr;
};

} // namespace

TEST_F(SetariDiverse, FiltersByNumberOrWordOfTheText)
{
    // Changing the text is enough to filter the list. The number must match whole, since 138
    // leaves exactly one row.
    w->Edit1->setText(QStringLiteral("138"));
    EXPECT_EQ(listate(), QStringList{QStringLiteral("138")});
    // Emptied so that the word alone decides what is listed.
    w->Edit1->clear();
    w->Edit2->setText(QStringLiteral("stoc"));
    const QStringList stoc = listate();
    EXPECT_TRUE(stoc.contains(QStringLiteral("2")));
    EXPECT_GT(stoc.size(), 2);
    for (int r = 0; r < w->Query1->recordCount(); ++r)
        EXPECT_TRUE(w->Query1->fieldAt(r, 1).asString().contains(QStringLiteral("STOC"), Qt::CaseInsensitive));
}

TEST_F(SetariDiverse, TheOptionsTextTakesTheWidthLeftByTheNumberAndTheValue)
{
    w->show();
    // Filtering reopens the list, which rebuilds its columns.
    w->Edit2->setText(QStringLiteral("stoc"));
    // Runs the events still waiting after the list was reopened, so the widths are measured once
    // the columns have settled.
    QCoreApplication::sendPostedEvents();
    EXPECT_LE(w->width(), 1366);
    EXPECT_LE(w->height(), 728);
    // With a viewport 800 wide the text column needs at least 800 - 50 - 90 - 4 = 656. Below 744
    // the fixed minimum of 600 on the next line is the stricter one.
    EXPECT_GE(w->DBGrid1->columnWidth(1), w->DBGrid1->viewport()->width() - 50 - 90 - 4);
    EXPECT_GE(w->DBGrid1->columnWidth(1), 600);
    w->close();
}

TEST_F(SetariDiverse, SavesYesNoAndValueOptionsWithinTheirLimitsAndReloadsTheMainWindow)
{
    // Opens the list with both filter boxes empty, so that any option can be located.
    w->aplicaFiltru();
    selecteaza(81);
    w->valoareCB->setChecked(true);
    w->salv2BBClick();
    EXPECT_EQ(valoare(81), QStringLiteral("1"));
    EXPECT_EQ(principalFM()->optiune81, 1);

    // Option 159 allows 1..3.
    selecteaza(159);
    // One value just under the range, one just over it and one that is no number; the first case
    // also checks that the message names both limits.
    const struct
    {
        const char *text;
        const char *mesaj;
    } refuzate[] = {{"0", "Valoarea nu este permisa pentru aceasta optiune (minim 1, maxim 3)!"},
                    {"4", "Valoarea nu este permisa"},
                    {"x", "Completati o valoare numerica"}};
    // Each attempt gets its own script, so every refused value has to bring its own message.
    for (const auto &r : refuzate) {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QLatin1String(r.mesaj));
        w->valoareEB->setText(QLatin1String(r.text));
        w->salv2BBClick();
    }
    EXPECT_EQ(valoare(159), QStringLiteral("1"));
    w->valoareEB->setText(QStringLiteral("3"));
    w->salv2BBClick();
    EXPECT_EQ(valoare(159), QStringLiteral("3"));
    EXPECT_EQ(principalFM()->optiune159, 3);

    // The invoice model is read at login only.
    selecteaza(5);
    w->valoareEB->setText(QStringLiteral("1"));
    w->salv2BBClick();
    EXPECT_EQ(valoare(5), QStringLiteral("1"));
    // Table and member differ here by design: the row already holds 1 while the running program
    // goes on with 0.
    EXPECT_EQ(principalFM()->optiune5, 0);
}

TEST_F(SetariDiverse, OnlyAnAdministratorChangesTheOptions)
{
    // Lowered after the window was created, so the right has to be checked at the save itself.
    principalFM()->nivelDrept = 1;
    w->aplicaFiltru();
    selecteaza(81);
    w->valoareCB->setChecked(true);
    testsupport::ScriptedDialogs dialoguri;
    dialoguri.expect(QStringLiteral("Numai utilizatorul cu drepturi de administrare"));
    w->salv2BBClick();
    EXPECT_EQ(valoare(81), QStringLiteral("0"));
}

TEST_F(SetariDiverse, AnExceptionInvertsTheOptionForThatUserOnly)
{
    // The stored value is 0 for everybody. The exception row turns it into 1 for 'ana', while
    // 'ion' has no such row and reads 0.
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 0 WHERE idsetaridiverse = 121"));
    company.exec(QStringLiteral("INSERT INTO dreptsetaridiverseuser (username, idsetaridiverse) VALUES ('ana', 121)"));
    TprincipalFM *p = principalFM();
    const struct
    {
        const char *utilizator;
        bool activa;
    } cazuri[] = {{"ana", true}, {"ion", false}};
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.utilizator);
        // The name must be set before the options are loaded, because the load applies the
        // exceptions of the current user.
        p->numeUtilizator = QLatin1String(c.utilizator);
        TsetariDiverseFM::incarcaSetariAplicatie();
        EXPECT_EQ(p->optiune121, c.activa ? 1 : 0);
        // Reading a single option directly must agree with the member filled by the load,
        // exception included.
        EXPECT_EQ(utilityFM()->citesteSetare(121), c.activa);
    }
}

TEST_F(SetariDiverse, SavingOption27ShowsTheCatalogueImportCommand)
{
    leagaComenziAdministrare();
    QAction *import = principalFM()->actiune(QStringLiteral("ImportNOMENCLATOR1"));
    ASSERT_NE(import, nullptr);
    import->setVisible(false);
    w->aplicaFiltru();
    selecteaza(27);
    w->valoareCB->setChecked(true);
    w->salv2BBClick();
    EXPECT_TRUE(import->isVisible());
    // The option is not selected again: the first save leaves the list on option 27, so this one
    // switches the same option off.
    w->valoareCB->setChecked(false);
    w->salv2BBClick();
    EXPECT_FALSE(import->isVisible());
}

TEST_F(SetariDiverse, WiredIntoTheMenuAndOpenedFilteredByTheStockReminder)
{
    leagaComenziAdministrare();
    EXPECT_TRUE(principalFM()->esteComandaLegata(QStringLiteral("ConfigurareAPLICATIE1")));
    // An unset callback stops the test here instead of failing at the call below.
    ASSERT_TRUE(static_cast<bool>(utilityFM()->deschideSetariFiltrate));

    QStringList vazute;
    // Stands in for the modal loop. The list is copied while the window is open, and the window
    // must be the shared one from SetUp.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        EXPECT_EQ(d, w);
        w->aplicaFiltru();
        vazute = listate();
        return int(QDialog::Rejected);
    });
    utilityFM()->deschideSetariFiltrate(QStringLiteral("STOC"));
    EXPECT_TRUE(vazute.contains(QStringLiteral("2")));
    // Option 81 does not match the word, so its absence shows that the filter was really applied.
    EXPECT_FALSE(vazute.contains(QStringLiteral("81")));
}
