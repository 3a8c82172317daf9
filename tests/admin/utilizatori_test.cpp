// The users window: users created as roles that log in with their password
// and get their level's menus, names that are not plain identifiers refused
// (and quoted by the server when they reach it), changes and removal, the
// rights of a user as the document windows then see them, and the window
// kept to administrators.
#include "admin/utilizatori.h"
#include "admin/utilizatoriRoluri.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/firmatest.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Drives the users window, held in w, against a company database and the server's real roles.
// SetUp signs the main window in at level 0 by writing its fields directly; creeaza then fills in
// the form and saves, and logheaza replaces that session with a real login as the created user.
// Roles belong to the whole server rather than to the company database, so their names are
// collected in roluri and dropped in TearDown. The text of an expected message box is queued
// before the click that raises it.
class Utilizatori : public ::testing::Test
{
protected:
    void SetUp() override
    {
        firma.configureaza();
        conecteazaAdministrator();
        // Fetched last, when the main window is already connected and at level 0.
        w = utilizatoriFM();
    }
    void TearDown() override
    {
        // The main window is a shared instance reached through principalFM(), so session fields
        // changed by one test, such as nivelDrept, must not reach the next one.
        platform::ui::destroyAllInstances();
        // IF EXISTS is needed because a test may have deleted the role itself, or may list a name
        // that should never have become a role. Doubling the quotes keeps an odd name inside its
        // identifier: x" LOGIN is sent as "x"" LOGIN".
        for (const QString &rol : roluri)
            testsupport::serverExec(
                QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(QString(rol).replace(QLatin1Char('"'), QLatin1String("\"\""))));
    }

    // The main window as the server's administrator, level 0 in the company.
    void conecteazaAdministrator()
    {
        // No login dialog runs here; the connection and the three session fields are set by hand,
        // so a new session field that the users window relies on has to be set here too.
        TprincipalFM *p = principalFM();
        firma.company.connect(p->facturareDB);
        p->esteConectat = true;
        p->numeUtilizator = testsupport::Server::get().adminUser;
        p->nivelDrept = 0;
    }

    // A user created through the window.
    QString creeaza(int nivel, const QString &parola)
    {
        // A fixed name could collide with a role that already exists on the server, even one made
        // for another database.
        const QString nume = numeUnic(QStringLiteral("unou"));
        // Noted before the save, so TearDown drops the role even if a later step of the test
        // fails.
        roluri << nume;
        w->adaugaBBClick();
        w->utilizatorEB->setText(nume);
        w->parolaEB->setText(parola);
        w->confirmareParolaEB->setText(parola);
        // The level doubles as the index in the list, so the entries must stay in level order:
        // index 0 is level 0, the administrator.
        w->nivelCB->setCurrentIndex(nivel);
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Modificare efectuata"));
        w->salveazaBBClick();
        return nume;
    }

    // Swaps the session by closing the connection under the main window and logging in again
    // through autentifica. The user must already exist, and afterwards the main window works with
    // his rights, no longer the administrator's.
    void logheaza(const QString &nume, const QString &parola)
    {
        TprincipalFM *p = principalFM();
        p->esteConectat = false;
        p->facturareDB.close();
        p->incarcaFirme();
        // The company is found by its code in the list, which is why incarcaFirme comes first;
        // findText gives -1 for a code that is not there, which selects nothing.
        p->bazaCB->setCurrentIndex(p->bazaCB->findText(firma.cod));
        autentifica(nume, parola);
    }

    // The statement must return a single number and call its parameter :pu, the name bound here.
    // Text that is not a number becomes 0.
    int numara(const QString &sql, const QString &nume)
    {
        return firma.company.scalar(sql, {{QStringLiteral("pu"), nume}}).toInt();
    }

    // Asks the server itself by opening a separate connection, so the answer does not depend on
    // what the windows show or on the session in the main window. A DbError on opening counts as a
    // refusal.
    bool seConecteaza(const QString &nume, const QString &parola)
    {
        platform::Database bd(QStringLiteral("incercare"));
        bd.setParams(firma.sursaDate, nume, parola);
        try {
            bd.open();
        } catch (const platform::DbError &) {
            return false;
        }
        return true;
    }

    // Reloads the list first, since the user may have been added after it was last filled, then
    // selects the row whose first column equals the name. A missing name records a failure but
    // does not stop the test.
    void selecteaza(const QString &nume)
    {
        w->incarcaUtilizatori();
        for (int r = 0; r < w->utilizatoriLV->itemCount(); ++r) {
            if (w->utilizatoriLV->text(r, 0) == nume) {
                w->selecteazaUtilizator(r);
                return;
            }
        }
        ADD_FAILURE() << "user not listed: " << nume.toStdString();
    }

    // Ticks the first row whose text in the given column matches exactly. A row that is not
    // offered records a failure and the test goes on.
    static void bifeaza(platform::ui::ListView *lista, const QString &text, int coloana = 0)
    {
        for (int r = 0; r < lista->itemCount(); ++r) {
            if (lista->text(r, coloana) == text) {
                // The check box sits in column 0 whichever column was searched.
                lista->item(r)->setCheckState(0, Qt::Checked);
                return;
            }
        }
        ADD_FAILURE() << "row not offered: " << text.toStdString();
    }

    FirmaTest firma;
    TutilizatoriFM *w = nullptr;
    // A test that creates a role without creeaza must add the name here itself, or the role stays
    // on the server.
    QStringList roluri;
};

} // namespace

TEST_F(Utilizatori, ANewUserLogsInWithHisPasswordAndGetsHisLevelsMenus)
{
    // Quotes, a semicolon, a brace and a space would each be able to break an SQL literal or a
    // connection string if the password were pasted in unescaped.
    const QString parola = QStringLiteral("P'a;r}o\"la 1");
    const struct
    {
        int nivel;
        // Expected both for the role's right to create roles and for the administration menu; of
        // the three levels only 0 has it.
        bool administrare;
    } cazuri[] = {{1, false}, {0, true}, {2, false}};
    QStringList nume;
    // The users are all created before the first login, because logheaza takes the administrator's
    // session away from the window.
    for (const auto &c : cazuri)
        nume << creeaza(c.nivel, parola);

    for (int i = 0; i < nume.size(); ++i) {
        SCOPED_TRACE(nume[i].toStdString());
        EXPECT_EQ(numara(QStringLiteral("SELECT drept FROM dreptprog WHERE username = :pu"), nume[i]), cazuri[i].nivel);
        // The level must show on the server role as well as in dreptprog: the count is 1 for level
        // 0 and 0 for levels 1 and 2.
        EXPECT_EQ(numara(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = :pu AND rolcreaterole"),
                         nume[i]),
                  cazuri[i].administrare ? 1 : 0);
        logheaza(nume[i], parola);
        TprincipalFM *p = principalFM();
        ASSERT_TRUE(p->esteConectat);
        EXPECT_EQ(p->numeUtilizator, nume[i]);
        EXPECT_EQ(p->nivelDrept, cazuri[i].nivel);
        EXPECT_EQ(p->actiune(QStringLiteral("Administrare1"))->isVisible(), cazuri[i].administrare);
        p->Logoff1Click();
    }
    // A server that accepted any password would let the logins above pass too; this refusal shows
    // that the password is really checked.
    EXPECT_FALSE(seConecteaza(nume[0], QStringLiteral("alta parola")));
}

TEST_F(Utilizatori, NamesThatAreNotPlainIdentifiersAreRefused)
{
    // This role can appear only if the tail of the fourth name below runs as SQL: its quote closes
    // the identifier, CREATE ROLE follows, and the dashes comment out the rest.
    const QString canar = numeUnic(QStringLiteral("canar"));
    // One name per reason for refusal: a space, a capital letter, an apostrophe, embedded SQL, a
    // leading digit and an empty name.
    const QStringList nume{QStringLiteral("ion pop"), QStringLiteral("Ion"), QStringLiteral("a'b"),
                           QStringLiteral("x\" LOGIN; CREATE ROLE ") + canar + QStringLiteral("; --"),
                           QStringLiteral("1ion"), QString()};
    for (const QString &n : nume) {
        SCOPED_TRACE(n.toStdString());
        w->adaugaBBClick();
        w->utilizatorEB->setText(n);
        w->parolaEB->setText(QStringLiteral("parola"));
        w->confirmareParolaEB->setText(QStringLiteral("parola"));
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Numele utilizatorului poate contine numai litere mici"));
        w->salveazaBBClick();
        EXPECT_EQ(numara(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = :pu"), n.trimmed()), 0);
    }
    // The session in SetUp is set by hand and adds no row, so a single refused name that was saved
    // after all would make this count differ from 0.
    EXPECT_EQ(firma.company.scalar(QStringLiteral("SELECT count(*) FROM dreptprog")), QStringLiteral("0"));
    EXPECT_EQ(numara(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = :pu"), canar), 0);
}

TEST_F(Utilizatori, ANameThatReachesTheServerIsQuotedNeverExecuted)
{
    const QString canar = numeUnic(QStringLiteral("canar"));
    const QString nume = QStringLiteral("x\" LOGIN; CREATE ROLE ") + canar + QStringLiteral("; --");
    // The canary is listed too, so that it is dropped should the quoting ever fail.
    roluri << nume << canar;
    platform::Database &bd = principalFM()->facturareDB;
    // Called directly to get past the window's check on names, leaving the quoting as the only
    // protection. The password carries a closing quote and a statement of its own.
    creeazaRolUtilizator(bd, nume, QStringLiteral("p'; DROP ROLE x; --"), false);
    EXPECT_TRUE(existaRol(bd, nume));
    EXPECT_TRUE(esteMembruGrupUtilizatori(bd, nume));
    EXPECT_FALSE(existaRol(bd, canar));
    // Dropping must quote the name as well; otherwise the role would stay or the embedded
    // statement would run.
    stergeRol(bd, nume);
    EXPECT_FALSE(existaRol(bd, nume));
}

TEST_F(Utilizatori, ChangesPasswordAndLevelAndKeepsTheAdministratorFromLockingHimselfOut)
{
    const QString nume = creeaza(2, QStringLiteral("prima"));
    selecteaza(nume);
    w->parolaEB->setText(QStringLiteral("a doua"));
    w->confirmareParolaEB->setText(QStringLiteral("a doua"));
    // Raises the user from level 2 to 0 in the same save that changes the password.
    w->nivelCB->setCurrentIndex(0);
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Modificare efectuata"));
        w->salveazaBBClick();
    }
    EXPECT_TRUE(w->parolaEB->text().isEmpty());
    // Both halves matter: the old password must stop working and the new one must open a
    // connection.
    EXPECT_FALSE(seConecteaza(nume, QStringLiteral("prima")));
    EXPECT_TRUE(seConecteaza(nume, QStringLiteral("a doua")));
    EXPECT_EQ(numara(QStringLiteral("SELECT drept FROM dreptprog WHERE username = :pu"), nume), 0);
    // Raising the level has to alter the role on the server, not just the row in dreptprog.
    EXPECT_EQ(numara(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = :pu AND rolcreaterole"), nume), 1);

    // Mismatched confirmation: nothing changes.
    w->parolaEB->setText(QStringLiteral("a treia"));
    // The two boxes now differ, so the save must be refused and "a doua" must remain the password.
    w->confirmareParolaEB->setText(QStringLiteral("alta"));
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("nu coincid"));
        w->salveazaBBClick();
    }
    EXPECT_TRUE(seConecteaza(nume, QStringLiteral("a doua")));

    // The user logged in is neither demoted nor deleted by himself.
    principalFM()->numeUtilizator = nume;
    // Only the name of the signed-in user was changed above; the connection is still the server
    // administrator's, so the server would allow both actions and the refusals have to come from
    // the window.
    w->nivelCB->setCurrentIndex(1);
    {
        testsupport::ScriptedDialogs dialoguri;
        // Queued in the order of the clicks: the first message answers the save, the second the
        // deletion.
        dialoguri.expect(QStringLiteral("Nu va puteti retrage singur drepturile de administrare!"));
        dialoguri.expect(QStringLiteral("Nu puteti sterge utilizatorul cu care sunteti conectat!"));
        w->salveazaBBClick();
        w->stergeBBClick();
    }
    EXPECT_EQ(numara(QStringLiteral("SELECT drept FROM dreptprog WHERE username = :pu"), nume), 0);
}

TEST_F(Utilizatori, DeletingAUserRemovesHisRoleAndRights)
{
    const QString nume = creeaza(1, QStringLiteral("parola"));
    // A granted series and a warehouse bearing his name give the deletion something to clean up
    // and something to ask about.
    firma.company.exec(QStringLiteral("INSERT INTO dreptseriedocuser (username, idseriedoc) VALUES (:pu, 1)"),
                       {{QStringLiteral("pu"), nume}});
    firma.company.exec(QStringLiteral("INSERT INTO gestiune (den, username) VALUES ('Magazin', :pu)"),
                       {{QStringLiteral("pu"), nume}});
    selecteaza(nume);
    testsupport::ScriptedDialogs dialoguri;
    // The 1 in the question is the single warehouse inserted above; the deletion goes ahead only
    // after the yes.
    dialoguri.answerYes(QStringLiteral("Utilizatorul a adaugat sau modificat 1 gestiuni."));
    w->stergeBBClick();
    EXPECT_EQ(numara(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = :pu"), nume), 0);
    EXPECT_EQ(numara(QStringLiteral("SELECT count(*) FROM dreptprog WHERE username = :pu"), nume), 0);
    EXPECT_EQ(numara(QStringLiteral("SELECT count(*) FROM dreptseriedocuser WHERE username = :pu"), nume), 0);
}

TEST_F(Utilizatori, GrantedSeriesAndWarehousesLimitWhatTheUserSees)
{
    // One warehouse will be granted for documents, another for stock and the third for neither, so
    // mixing up the two lists would show in the results.
    firma.company.exec(QStringLiteral("INSERT INTO gestiune (idgestiune, cod, den, ordine) VALUES "
                                      "(1, 'G1', 'Magazin', 1), (2, 'G2', 'Depozit', 2), (3, 'G3', 'Atelier', 3)"));
    // AB and AV are of different types and both get granted; XY shares its type with AB but is
    // not, so a filter by type alone would let it through.
    firma.company.exec(QStringLiteral("INSERT INTO seriedoc (idseriedoc, tipfactura, radacinaserie, anul) VALUES "
                                      "(101, 'FIN', 'AB', 2024), (102, 'AL', 'AV', 2024), (103, 'FIN', 'XY', 2024)"));
    const QString parola = QStringLiteral("parola");
    const QString nume = creeaza(1, parola);
    selecteaza(nume);
    bifeaza(w->seriiLV, QStringLiteral("AB"));
    bifeaza(w->seriiLV, QStringLiteral("AV"));
    bifeaza(w->gestiuniLV, QStringLiteral("Depozit"));
    bifeaza(w->gestiuniStocLV, QStringLiteral("Atelier"));
    // The option is looked up by its key column rather than by the text shown, so rewording its
    // label does not disturb the test.
    bifeaza(w->optiuniLV, QStringLiteral("121"), TutilizatoriFM::kColoanaCheie);
    w->nrZileEB->setText(QStringLiteral("5"));
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Modificare efectuata"));
        w->salveazaDrepturiBBClick();
    }
    EXPECT_EQ(numara(QStringLiteral("SELECT nrzile FROM dreptdatauser WHERE username = :pu"), nume), 5);

    // The rights are saved before this login, and the filters are then read from the new session.
    logheaza(nume, parola);
    TprincipalFM *p = principalFM();
    ASSERT_TRUE(p->esteConectat);
    // The filter is a piece of SQL added after a condition, so it must begin with AND or be empty;
    // WHERE 1 = 1 gives it something to follow.
    const QString serii = firma.company.scalar(
        QStringLiteral("SELECT string_agg(radacinaserie, ',' ORDER BY radacinaserie) FROM seriedoc WHERE 1 = 1 ")
        + p->filtruSeriiUtilizator);
    EXPECT_EQ(serii, QStringLiteral("AB,AV"));
    platform::ui::ListView gestiuni;
    gestiuni.setColumns({QStringLiteral("Gestiune"), QStringLiteral("Cod")});
    utilityFM()->incarcaGestiuniInLista(&gestiuni);
    // Stops the test here if the count is wrong, because the next line reads row 0.
    ASSERT_EQ(gestiuni.itemCount(), 1);
    EXPECT_EQ(gestiuni.text(0, 0), QStringLiteral("Depozit"));
    // The stock filter is separate from the list above: the same user sees Depozit in documents
    // and Atelier in stock.
    EXPECT_EQ(firma.company.scalar(QStringLiteral("SELECT string_agg(den, ',') FROM gestiune WHERE idgestiune > 0 ")
                                   + utilityFM()->construiesteFiltruGestiuniStoc()),
              QStringLiteral("Atelier"));
    EXPECT_EQ(p->optiune121, 1);
    p->Logoff1Click();
}

TEST_F(Utilizatori, OnlyAnAdministratorWorksInTheWindow)
{
    // Only the level in the main window drops; the connection keeps the server administrator's
    // rights, so it is the window that must refuse, not the server.
    principalFM()->nivelDrept = 1;
    w->adaugaBBClick();
    w->utilizatorEB->setText(QStringLiteral("ionpop"));
    w->parolaEB->setText(QStringLiteral("parola"));
    w->confirmareParolaEB->setText(QStringLiteral("parola"));
    testsupport::ScriptedDialogs dialoguri;
    dialoguri.expect(QStringLiteral("Numai utilizatorul cu drepturi de administrare"));
    w->salveazaBBClick();
    EXPECT_EQ(firma.company.scalar(QStringLiteral("SELECT count(*) FROM dreptprog")), QStringLiteral("0"));
}
