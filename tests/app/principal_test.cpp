// The main window's session: companies of this computer, LogON with good and
// bad credentials, the session members, menus by right level, LogOFF and the
// automatic login.
#include "support/firmatest.h"

#include "app/logare.h"
#include "app/comenzi.h"
#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "platform/sys/odbcini.h"
#include "platform/ui/form.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A company with one user at level 1, tied to an employee and already selected in the main window,
// but not logged in. Tests add their own rows first and then log in, because login is what reads
// them.
class PrincipalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        firma.configureaza();
        // The user's employee and right level.
        const QString idang = firma.company.insertRow(
            QStringLiteral("angajat"), {{QStringLiteral("nume"), QStringLiteral("Popescu")}, {QStringLiteral("prenume"), QStringLiteral("Ion")}},
            QStringLiteral("idang"));
        // The right level and the employee are both found through the user name, so this row is
        // what links the server role to the person.
        firma.company.exec(QStringLiteral("INSERT INTO dreptprog (username, drept, idang) VALUES (:pu, 1, :pid)"),
                           {{QStringLiteral("pu"), rol.nume}, {QStringLiteral("pid"), idang.toInt()}});
        // Kept to compare with the employee the session finds at login.
        idAngajat = idang.toInt();
        selecteazaFirma();
    }

    // TearDown runs before the fixture's members are destroyed, so the windows are gone while the
    // company and the role still exist.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    void selecteazaFirma()
    {
        TprincipalFM *p = principalFM();
        p->incarcaFirme();
        p->bazaCB->setCurrentIndex(p->bazaCB->findText(firma.cod));
        // findText gives -1 for an unknown code, and the box would then have no company; stopping
        // here is clearer than a failed login later.
        ASSERT_EQ(p->bazaCB->currentText(), firma.cod);
    }

    // Changes the level in the database only; a session that is already open keeps its own, so
    // call it before logging in.
    void nivel(int drept)
    {
        firma.company.exec(QStringLiteral("UPDATE dreptprog SET drept = :pd WHERE username = :pu"),
                           {{QStringLiteral("pd"), drept}, {QStringLiteral("pu"), rol.nume}});
    }

    FirmaTest firma;
    RolTest rol;
    int idAngajat = 0;
};

// Remembers how a wired window was shown.
struct FereastraProba
{
    platform::ui::Form window;
    int modFereastra = 0;          // set by the command before showing
    bool principalVizibil = true;  // main window while the window was shown
    int afisari = 0;
};

} // namespace

TEST(Firme, CompaniesComeFromTheDataSourcesOfThisComputer)
{
    // Unique codes keep these sources apart from the ones the computer may really have.
    const QString a = numeUnic(QStringLiteral("7")).remove(QLatin1Char('x'));
    const QString b = numeUnic(QStringLiteral("7")).remove(QLatin1Char('x'));
    const QString c = numeUnic(QStringLiteral("7")).remove(QLatin1Char('x'));
    // Company a has both kinds of source, b only the network one and c only the local one. The
    // last two must be ignored: one has the wrong prefix, the other lacks the suffix.
    const QStringList surse{QStringLiteral("db") + a + QStringLiteral("PGSQLDSN_IP"),
                            QStringLiteral("db") + a + QStringLiteral("PGSQLDSN"),
                            QStringLiteral("db") + b + QStringLiteral("PGSQLDSN_IP"),
                            QStringLiteral("db") + c + QStringLiteral("PGSQLDSN"),
                            QStringLiteral("alta") + c + QStringLiteral("PGSQLDSN"),
                            QStringLiteral("db") + c};
    for (const QString &s : surse)
        platform::odbc::writeDataSource(s, QStringLiteral("PostgreSQL ANSI"), {{QStringLiteral("Servername"), QStringLiteral("srv1")}});

    QList<QPair<QString, QString>> gasite;
    // The computer may have other companies, so only the test's own are compared.
    for (const auto &f : TprincipalFM::firmeleCalculatorului()) {
        if (f.first == a || f.first == b || f.first == c)
            gasite.append(f);
    }
    // One entry per company; the computer's own data source wins over the network one.
    const QList<QPair<QString, QString>> asteptate{{a, surse[1]}, {b, surse[2]}, {c, surse[3]}};
    EXPECT_EQ(gasite, asteptate);

    // The window is created after the sources are written and fills its list by itself;
    // incarcaFirme is not called here.
    TprincipalFM *p = principalFM();
    const int index = p->bazaCB->findText(b);
    ASSERT_GE(index, 0);
    // Choosing a company is enough to set the data source, the database name and the server,
    // without logging in.
    p->bazaCB->setCurrentIndex(index);
    EXPECT_EQ(p->facturareDB.dataSource(), surse[2]);
    EXPECT_EQ(p->numeBazaDate, QStringLiteral("db") + b);
    EXPECT_EQ(p->numeServer(), QStringLiteral("srv1"));
    // The driver options are written for every company at start.
    EXPECT_EQ(platform::odbc::readValue(surse[2], QStringLiteral("Protocol")), QStringLiteral("7.4-0"));
    EXPECT_EQ(platform::odbc::readValue(surse[3], QStringLiteral("UseServerSidePrepare")), QStringLiteral("0"));
    // The source with the wrong prefix belongs to another program, so the options must not be
    // written into it.
    EXPECT_EQ(platform::odbc::readValue(surse[4], QStringLiteral("Protocol")), QString());

    // Data sources outlive the test process, so they are removed by hand; the windows too, since
    // this test has no fixture to do it.
    for (const QString &s : surse)
        platform::odbc::removeDataSource(s);
    platform::ui::destroyAllInstances();
}

TEST_F(PrincipalTest, BadCredentialsSayWhyAndOpenNoSession)
{
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Autentificare esuata!\r\n"), platform::ui::Ok, QStringLiteral("Eroare"));
    autentifica(rol.nume, QStringLiteral("parola-gresita-123"));
    dialogs.verify();
    // Under the program's sentence, the server's own reason.
    EXPECT_TRUE(dialogs.seen().value(0).contains(QStringLiteral("Verificati numele utilizatorului si parola")));

    TprincipalFM *p = principalFM();
    // A failed login has to leave the window as it was: no connection, no user name, and the
    // company list and LogON still usable for another try.
    EXPECT_FALSE(p->esteConectat);
    EXPECT_FALSE(p->facturareDB.isOpen());
    EXPECT_TRUE(p->numeUtilizator.isEmpty());
    EXPECT_TRUE(p->bazaCB->isEnabled());
    EXPECT_TRUE(p->actiune(QStringLiteral("Logon1"))->isEnabled());
    // The server's text is shown to the user, so each message is searched to make sure the typed
    // password is not repeated in it.
    for (const QString &d : dialogs.seen())
        EXPECT_FALSE(d.contains(QStringLiteral("parola-gresita-123"))) << d.toStdString();
}

TEST_F(PrincipalTest, AFailedLoginShowsTheLoginWindowAgainWithTheUserName)
{
    TprincipalFM *p = principalFM();
    QStringList propuse;
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        // The hook sees every modal dialog; those other than the login window are answered as
        // cancelled.
        auto *logare = qobject_cast<TlogareFM *>(d);
        if (!logare)
            return int(QDialog::Rejected);
        // The fields are noted before anything is typed, so the list holds what the window itself
        // proposed: "|" at first, then the user name and an empty password.
        propuse << logare->utilizatorEB->text() + QLatin1Char('|') + logare->parolaEB->text();
        EXPECT_FALSE(p->esteConectat);
        if (propuse.size() == 1) {
            logare->utilizatorEB->setText(rol.nume);
            logare->parolaEB->setText(QStringLiteral("parola-gresita-123"));
        } else {
            // The name stays; the password is typed again.
            logare->parolaEB->setText(rol.parola);
        }
        // The button sets the dialog's result, which the hook passes on as if the operator had
        // closed the window.
        logare->okBBClick();
        return logare->result();
    });
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Autentificare esuata!"));
    // One click covers both attempts: the command itself opens the login window again after the
    // failure, and the single scripted message belongs to the first one.
    p->Logon1Click();
    dialogs.verify();

    EXPECT_EQ(propuse, (QStringList{QStringLiteral("|"), rol.nume + QLatin1Char('|')}));
    EXPECT_TRUE(p->esteConectat);
    EXPECT_EQ(p->numeUtilizator, rol.nume);
}

TEST_F(PrincipalTest, GoodCredentialsSetUpTheSession)
{
    // Series 9 is inserted before 5 on purpose; the filter below lists them in ascending order.
    firma.company.exec(QStringLiteral("INSERT INTO dreptseriedocuser (username, idseriedoc) VALUES (:pu, 9), (:pu, 5)"),
                       {{QStringLiteral("pu"), rol.nume}});
    firma.company.exec(QStringLiteral("INSERT INTO dreptgestiuneuser (username, idgestiune) VALUES (:pu, 2)"),
                       {{QStringLiteral("pu"), rol.nume}});
    firma.company.exec(QStringLiteral("UPDATE emitent SET capitalsocial = NULL, nrregcom = 'J12/1/2020'"));
    // Options: a yes/no with the user's exception, a value with an exception
    // row (values are never inverted), and the two values corrected at loading.
    firma.company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = CASE idsetaridiverse "
                                      "WHEN 121 THEN 1 WHEN 2 THEN 1 WHEN 85 THEN 19 WHEN 3 THEN 4 WHEN 159 THEN 7 "
                                      "WHEN 182 THEN 10 WHEN 5 THEN 1 END "
                                      "WHERE idsetaridiverse IN (121, 2, 85, 3, 159, 182, 5)"));
    // Exceptions for options 121 and 85: the first is a yes/no and is turned round for this user,
    // the second is a value and must stay as it is.
    firma.company.exec(QStringLiteral("INSERT INTO dreptsetaridiverseuser (username, idsetaridiverse) VALUES (:pu, 121), (:pu, 85)"),
                       {{QStringLiteral("pu"), rol.nume}});
    // A single product with a barcode is enough for the session to work with barcodes.
    firma.company.exec(QStringLiteral("INSERT INTO nomenclator (cod, codbare) VALUES ('P1', '5940000000001')"));
    // Two registers: the operator chooses the one of this computer.
    firma.company.exec(QStringLiteral("INSERT INTO cmnumarlogic (ip, ipname, idcmmodel) VALUES "
                                      "('127.0.0.1', 'Casa 1', 3), ('10.9.9.9', 'Casa 2', 4)"));

    autentifica(rol.nume, rol.parola);

    TprincipalFM *p = principalFM();
    ASSERT_TRUE(p->esteConectat);
    EXPECT_EQ(p->numeUtilizator, rol.nume);
    EXPECT_EQ(p->nivelDrept, 1);
    EXPECT_EQ(p->idAngajatUtilizator, idAngajat);
    EXPECT_TRUE(p->windowTitle().contains(QStringLiteral("FIRMA TEST SRL"))) << p->windowTitle().toStdString();
    EXPECT_TRUE(p->windowTitle().contains(QStringLiteral("Popescu Ion"))) << p->windowTitle().toStdString();
    // The filter is a ready piece of SQL that begins with AND, so it can be added only after an
    // existing condition. A 0 stands in front of the user's own series.
    EXPECT_EQ(p->filtruSeriiUtilizator, QStringLiteral(" AND idseriedoc IN ( 0 ,5,9) "));
    EXPECT_EQ(p->filtruGestiuniUtilizator, QStringLiteral(" AND idgestiune IN ( 0,2) "));
    EXPECT_EQ(p->denumireEmitent, QStringLiteral("FIRMA TEST SRL"));
    EXPECT_EQ(p->codFiscalEmitent, QStringLiteral("RO") + firma.cod);
    EXPECT_EQ(p->nrRegComEmitent, QStringLiteral("J12/1/2020"));
    EXPECT_EQ(p->judetEmitent, QStringLiteral("CLUJ"));
    // A missing share capital is shown as a dash, so the documents do not have to deal with NULL.
    EXPECT_EQ(p->capitalSocialEmitent, QStringLiteral("-"));
    // Option 121 is 1 in the table and 0 here because of the user's exception, while option 85
    // keeps its 19 in spite of one.
    EXPECT_EQ(p->optiune121, 0);
    EXPECT_EQ(p->optiune2, 1);
    EXPECT_EQ(p->optiune85, 19);
    EXPECT_EQ(p->optiune3, 4);
    // The two corrected values: 7 becomes 1 for option 159, and 10 becomes 150 for option 182.
    EXPECT_EQ(p->optiune159, 1);
    EXPECT_EQ(p->optiune182, 150);
    EXPECT_EQ(p->optiune5, 1);
    EXPECT_TRUE(p->cuCoduriDeBare);
    EXPECT_EQ(p->culoareRandAlternant, 0xD2D2D2);
    EXPECT_TRUE(p->momentServerLaLogare.isValid());
    // The company cannot be changed while a session is open on its database.
    EXPECT_FALSE(p->bazaCB->isEnabled());
    EXPECT_TRUE(p->casaMarcatCurentaQ->isActive());
    EXPECT_FALSE(p->casaMarcatCurentaDBLCB->isHidden());
    EXPECT_EQ(p->idModelCasaMarcatCurenta, 3);
    // The e-invoice files get a folder under the user's documents, and the
    // company list its name.
    EXPECT_TRUE(firma.company.scalar(QStringLiteral("SELECT valoaresetareedi FROM edisetari WHERE idsetareedi = 4"))
                    .endsWith(QStringLiteral("/Merivalto/E-Factura")));
    EXPECT_EQ(platform::odbc::readValue(firma.sursaDate, QStringLiteral("Description")), QStringLiteral("FIRMA TEST SRL"));

    // Reloading after the options window saves keeps option 5 as read at login.
    firma.company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 0 WHERE idsetaridiverse IN (5, 2)"));
    // Both rows are now 0, but only option 2 follows; option 5 stays 1 until the next login.
    p->incarcaOptiuni();
    EXPECT_EQ(p->optiune5, 1);
    EXPECT_EQ(p->optiune2, 0);
}

TEST_F(PrincipalTest, MenusFollowTheRightLevelAndTheOptions)
{
    // A command without a window stays disabled whatever the user's level, so the windows are
    // wired before the menus are checked.
    leagaComenzileFerestrelor();
    TprincipalFM *p = principalFM();
    // Before login every command is disabled, LogON is not.
    EXPECT_FALSE(p->actiune(QStringLiteral("Nomenclatoare1"))->isEnabled());
    EXPECT_TRUE(p->actiune(QStringLiteral("Logon1"))->isEnabled());
    EXPECT_FALSE(p->actiune(QStringLiteral("Logoff1"))->isEnabled());

    // Level 0 alone is expected to see the administration menu.
    struct Caz
    {
        int drept;
        bool administrare;
    };
    for (const Caz &c : {Caz{0, true}, Caz{1, false}, Caz{2, false}}) {
        SCOPED_TRACE(c.drept);
        nivel(c.drept);
        // The two options are switched on only in the pass for level 0, so the tests on c.drept ==
        // 0 further down check the options, not the level.
        firma.company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = :pv WHERE idsetaridiverse IN (7, 72)"),
                           {{QStringLiteral("pv"), c.drept == 0 ? 1 : 0}});
        autentifica(rol.nume, rol.parola);
        ASSERT_TRUE(p->esteConectat);
        EXPECT_EQ(p->actiune(QStringLiteral("Administrare1"))->isVisible(), c.administrare);
        EXPECT_EQ(p->actiune(QStringLiteral("Administrare1"))->isEnabled(), c.administrare);
        EXPECT_TRUE(p->actiune(QStringLiteral("Nomenclatoare1"))->isEnabled());
        // Field documents follow option 7, warehouse locations option 72.
        EXPECT_EQ(p->actiune(QStringLiteral("Preluaredocumenteemisepeteren1"))->isVisible(), c.drept == 0);
        EXPECT_EQ(p->actiune(QStringLiteral("N24"))->isVisible(), c.drept == 0);
        EXPECT_EQ(p->actiune(QStringLiteral("locatiiInGestiune"))->isVisible(), c.drept == 0);
        EXPECT_FALSE(p->actiune(QStringLiteral("ImportNOMENCLATOR1"))->isVisible());
        // A submenu none of whose entries has a window is disabled, and so is
        // a menu whose every entry is.
        for (QMenu *m : p->menuBar()->findChildren<QMenu *>()) {
            bool activa = false;
            // A menu counts as active if it has at least one entry that is visible and enabled;
            // separators do not count.
            for (QAction *a : m->actions())
                activa = activa || (!a->isSeparator() && a->isVisible() && a->isEnabled());
            // Only visible menus are checked, and only in one direction: nothing active inside
            // means the menu itself must be disabled.
            if (!activa && m->menuAction()->isVisible())
                EXPECT_FALSE(m->menuAction()->isEnabled()) << m->title().toStdString();
        }
        EXPECT_FALSE(p->actiune(QStringLiteral("Logon1"))->isEnabled());
        EXPECT_TRUE(p->actiune(QStringLiteral("Logoff1"))->isEnabled());
        // Levels and options are read at login, so each pass ends its session to let the next one
        // start with new values.
        p->Logoff1Click();
        EXPECT_FALSE(p->actiune(QStringLiteral("Administrare1"))->isVisible());
    }
}

TEST_F(PrincipalTest, CommandsHideTheMainWindowShowTheirWindowAndComeBack)
{
    TprincipalFM *p = principalFM();
    // The main window must be visible at first, or its hiding and coming back could not be told
    // apart.
    p->show();
    FereastraProba modal;
    FereastraProba nemodal;
    // Not wired yet: in the menu, disabled, and running it does nothing.
    autentifica(rol.nume, rol.parola);
    ASSERT_TRUE(p->esteConectat);
    EXPECT_FALSE(p->actiune(QStringLiteral("STOCURI1"))->isEnabled());

    // The third argument is a step run before the window is shown; it sets the window up and
    // returns true to let the showing go on.
    p->leagaComanda(
        QStringLiteral("STOCURI1"), [&] { return &modal.window; },
        [&] {
            modal.modFereastra = 5;
            return true;
        });
    p->leagaComanda(QStringLiteral("Situatiestocuripefurnizori1"), [&] { return &nemodal.window; });
    EXPECT_TRUE(p->actiune(QStringLiteral("STOCURI1"))->isEnabled());

    // The hook runs in place of the modal loop, so this is where the state during the command can
    // be seen: main window hidden, preparation already done.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        EXPECT_EQ(d, &modal.window);
        modal.principalVizibil = p->isVisible();
        EXPECT_EQ(modal.modFereastra, 5);
        ++modal.afisari;
        return int(QDialog::Accepted);
    });
    // Started through the menu action, the way a user does it, so the link between the action and
    // the command is tested as well.
    p->actiune(QStringLiteral("STOCURI1"))->trigger();
    EXPECT_EQ(modal.afisari, 1);
    EXPECT_FALSE(modal.principalVizibil);
    // The main window is back as soon as the modal window has closed.
    EXPECT_TRUE(p->isVisible());

    // A modeless command leaves the main window shown.
    p->Situatiestocuripefurnizori1Click();
    EXPECT_TRUE(nemodal.window.isVisible());
    EXPECT_TRUE(p->isVisible());
    nemodal.window.hide();

    // After log-off no command runs.
    p->Logoff1Click();
    // The slot is called directly, past the disabled menu entry. The count staying at 1 shows that
    // the command itself checks for a session.
    p->STOCURI1Click();
    EXPECT_EQ(modal.afisari, 1);
    EXPECT_FALSE(p->actiune(QStringLiteral("STOCURI1"))->isEnabled());
    p->hide();
}

TEST_F(PrincipalTest, LogOffResetsTheSessionAndShowsTheCompanySelector)
{
    // All three options start at 1, so the log-off shows which of them it writes back: 23 and 27
    // go to 0 in the table and 121 is left alone.
    firma.company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 1 WHERE idsetaridiverse IN (23, 27, 121)"));
    firma.company.exec(QStringLiteral("INSERT INTO dreptseriedocuser (username, idseriedoc) VALUES (:pu, 3)"),
                       {{QStringLiteral("pu"), rol.nume}});
    firma.company.exec(QStringLiteral("INSERT INTO cmnumarlogic (ip, ipname, idcmmodel) VALUES ('127.0.0.1', 'Casa 1', 3)"));
    autentifica(rol.nume, rol.parola);
    TprincipalFM *p = principalFM();
    ASSERT_TRUE(p->esteConectat);
    // These are preconditions: without values other than the defaults, the reset checked after
    // log-off would prove nothing.
    ASSERT_EQ(p->optiune121, 1);
    ASSERT_EQ(p->idModelCasaMarcatCurenta, 3);
    // The options window showed the import command during the session.
    p->actiune(QStringLiteral("ImportNOMENCLATOR1"))->setVisible(true);

    p->Logoff1Click();

    // The main window's connection is closed by now, so the table is read through the test's own.
    EXPECT_EQ(firma.company.scalar(QStringLiteral("SELECT string_agg(idsetaridiverse || '=' || valoarecurenta, ',' "
                                                  "ORDER BY idsetaridiverse) FROM setaridiverse "
                                                  "WHERE idsetaridiverse IN (23, 27, 121)")),
              QStringLiteral("23=0,27=0,121=1"));
    EXPECT_FALSE(p->esteConectat);
    EXPECT_FALSE(p->facturareDB.isOpen());
    EXPECT_TRUE(p->facturareDB.userName().isEmpty());
    EXPECT_TRUE(p->numeUtilizator.isEmpty());
    // With nobody logged in the level goes back to 2, not 0, which is the administrator's.
    EXPECT_EQ(p->nivelDrept, 2);
    EXPECT_EQ(p->idAngajatUtilizator, 0);
    EXPECT_TRUE(p->filtruSeriiUtilizator.isEmpty());
    EXPECT_TRUE(p->denumireEmitent.isEmpty());
    // Only the member is reset; the row still holds 1, and the login at the end reads it again.
    EXPECT_EQ(p->optiune121, 0);
    EXPECT_FALSE(p->casaMarcatCurentaQ->isActive());
    // -1 stands for no register chosen.
    EXPECT_EQ(p->idModelCasaMarcatCurenta, -1);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Merivalto"));
    EXPECT_TRUE(p->bazaCB->isEnabled());
    EXPECT_FALSE(p->actiune(QStringLiteral("ImportNOMENCLATOR1"))->isVisible());
    EXPECT_TRUE(p->actiune(QStringLiteral("Logon1"))->isEnabled());
    EXPECT_FALSE(p->actiune(QStringLiteral("Nomenclatoare1"))->isEnabled());

    // The next login starts clean.
    autentifica(rol.nume, rol.parola);
    EXPECT_TRUE(p->esteConectat);
    EXPECT_EQ(p->optiune121, 1);
}

TEST_F(PrincipalTest, AutomaticLoginNeedsTheMarkerAndTakesThePasswordFromThePasswordFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The directory and PGPASSFILE belong to the whole process; both old values are kept so that
    // later tests find them unchanged.
    const QString anterior = QDir::currentPath();
    const QByteArray pgpassAnterior = qgetenv("PGPASSFILE");
    QDir::setCurrent(dir.path());
    {
        QFile ini(dir.filePath(QStringLiteral("merivalto.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The company is given with "RO " in front, while the list holds the bare code; the login
        // has to find it all the same.
        ini.write(QStringLiteral("[conectare]\nfirma=RO %1\nutilizator=%2\n").arg(firma.cod, rol.nume).toUtf8());
        QFile pgpass(dir.filePath(QStringLiteral("pgpass")));
        ASSERT_TRUE(pgpass.open(QIODevice::WriteOnly));
        // The fields are host, port, database, user and password; the stars match any server, so
        // only the user name decides.
        pgpass.write(QStringLiteral("*:*:*:%1:%2\n").arg(rol.nume, rol.parola).toUtf8());
        // On Unix the PostgreSQL client library ignores a password file that the group or others
        // can read.
        pgpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    qputenv("PGPASSFILE", QFile::encodeName(dir.filePath(QStringLiteral("pgpass"))));

    TprincipalFM *p = principalFM();
    // No marker: nothing happens.
    EXPECT_FALSE(p->conecteazaAutomat());
    EXPECT_FALSE(p->esteConectat);

    QFile marcaj(dir.filePath(QStringLiteral("conexiune.txt")));
    // The marker is left empty: that it exists is enough.
    ASSERT_TRUE(marcaj.open(QIODevice::WriteOnly));
    marcaj.close();
    // The password is in neither the settings file nor this call; it is found through PGPASSFILE
    // when the connection opens.
    EXPECT_TRUE(p->conecteazaAutomat());
    EXPECT_TRUE(p->esteConectat);
    EXPECT_EQ(p->numeUtilizator, rol.nume);
    EXPECT_EQ(p->bazaCB->currentText(), firma.cod);
    EXPECT_TRUE(p->windowTitle().contains(QStringLiteral("FIRMA TEST SRL")));
    // Logged in already: nothing more to do.
    EXPECT_TRUE(p->conecteazaAutomat());

    // A company the computer does not know is reported.
    p->Logoff1Click();
    {
        QFile ini(dir.filePath(QStringLiteral("merivalto.ini")));
        // Truncate drops the earlier contents, so the old company and user lines cannot remain
        // behind the new ones.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[conectare]\nfirma=1\nutilizator=%1\n").arg(rol.nume).toUtf8());
    }
    testsupport::ScriptedDialogs dialogs;
    // The marker is still in place, so this time the login is tried and fails on the company, with
    // a message instead of silence.
    dialogs.expect(QStringLiteral("din fisierul de configurare nu exista pe acest calculator"));
    EXPECT_FALSE(p->conecteazaAutomat());
    dialogs.verify();

    QDir::setCurrent(anterior);
    // qgetenv gives an empty value for a variable that was not set, so in that case it is removed
    // again instead of being left set to an empty text.
    if (pgpassAnterior.isEmpty())
        qunsetenv("PGPASSFILE");
    else
        qputenv("PGPASSFILE", pgpassAnterior);
}
