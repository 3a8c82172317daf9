// First run of a company: LogON on a database without an issuing company runs
// the setup, which creates the administrator and exactly the rows the company
// needs, then the administrator logs in.
#include "support/firmatest.h"

#include "app/dateAdm.h"
#include "app/logare.h"
#include "app/principal.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Plays the first login to a company that has no issuer yet. Logon1Click opens its dialogs one
// after another, and a hook fills in and closes each, telling login from setup by the dialog's
// type. completeaza enters one set of valid data, and the failing tests then change a field or two
// to make the save stop at a chosen point. Results are read back through firma's own connection,
// both from the company tables and from the server's roles, which are not part of the company
// database.
class DateAdmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name becomes a role on the server, where it must not clash with one that already
        // exists.
        administrator = numeUnic(QStringLiteral("adm"));
        // The setup chooses a bank by its key, so one has to be in the table before the window
        // opens; its id is kept to select it and to check the saved account.
        idBanca = firma.company.insertRow(QStringLiteral("banca"), {{QStringLiteral("denbanca"), QStringLiteral("BANCA UNU")}},
                                          QStringLiteral("idbanca"));
        TprincipalFM *p = principalFM();
        p->incarcaFirme();
        // LogON works on the company selected here, so the selection must precede every
        // Logon1Click.
        p->bazaCB->setCurrentIndex(p->bazaCB->findText(firma.cod));
    }

    void TearDown() override
    {
        platform::ui::destroyAllInstances();
        // The name goes in without quotes, so it has to remain a plain lower-case identifier. Not
        // every test ends up creating the role, hence IF EXISTS.
        testsupport::serverExec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(administrator));
    }

    // Enters data that the setup accepts as it stands. A test that needs a refusal changes fields
    // after this call, since calling it again would overwrite them.
    void completeaza(TdateAdmFM *d)
    {
        d->utilizatorEB->setText(administrator);
        d->parolaEB->setText(parolaAdministrator);
        d->confirmareParolaEB->setText(parolaAdministrator);
        d->denumireEB->setText(QStringLiteral("FIRMA NOUA SRL"));
        d->adresaEB->setText(QStringLiteral("Str. Noua 2"));
        d->judetLCB->setKeyValue(QStringLiteral("CJ"));
        d->codFiscalEB->setText(QStringLiteral("RO") + firma.cod);
        d->platitorTvaCB->setChecked(false);
        d->bancaLCB->setKeyValue(idBanca);
        // Typed in small letters on purpose, like the invoice series below: the saved rows are
        // expected in capitals.
        d->codibanEB->setText(QStringLiteral("ro49aaaa1b31007593840000"));
        // Takes the bank and number from the two fields above into the list of accounts, so both
        // must be filled in first.
        d->adaugaContBBClick();
        d->serieFacturaEB->setText(QStringLiteral("fnx"));
        // Differs from the 1 used for the other series, so swapped start numbers would show in the
        // saved rows.
        d->nrFacturaEB->setText(QStringLiteral("100"));
        d->serieAvizEB->setText(QStringLiteral("AVZ"));
        d->nrAvizEB->setText(QStringLiteral("1"));
    }

    FirmaTest firma;
    QString administrator;
    // Both kinds of quotes and a piece of SQL: the same text must survive the creation of the role
    // and the login that follows.
    QString parolaAdministrator = QStringLiteral("Adm'in \"parola\" ' OR '1'='1");
    QString idBanca;
};

} // namespace

TEST_F(DateAdmTest, FirstRunCreatesTheAdministratorAndTheCompanyRowsThenHeLogsIn)
{
    const testsupport::Server &s = testsupport::Server::get();
    testsupport::ScriptedDialogs dialogs; // any message fails the test
    // Counts the dialogs: 1 is the server administrator's login, 2 the setup, 3 the login of the
    // new administrator.
    int pas = 0;
    // Called for each modal dialog in place of a person; it presses the buttons and hands back the
    // dialog's own result, so an accepted or refused click reaches the caller unchanged.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        ++pas;
        if (auto *logare = qobject_cast<TlogareFM *>(d)) {
            if (pas == 1) {
                // The person who set up the database server logs in first.
                logare->utilizatorEB->setText(s.adminUser);
                logare->parolaEB->setText(s.adminPassword);
            } else {
                // Then the administrator the setup created, proposed by the dialog.
                EXPECT_EQ(logare->utilizatorEB->text(), administrator);
                EXPECT_TRUE(logare->parolaEB->text().isEmpty());
                logare->parolaEB->setText(parolaAdministrator);
            }
            logare->okBBClick();
            return logare->result();
        }
        auto *setare = qobject_cast<TdateAdmFM *>(d);
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a result.
        EXPECT_TRUE(setare);
        EXPECT_EQ(pas, 2);
        completeaza(setare);
        setare->salveazaBBClick();
        return setare->result();
    });
    principalFM()->Logon1Click();
    // Fewer than three would mean a skipped step, more a repeated login.
    EXPECT_EQ(pas, 3);

    TprincipalFM *p = principalFM();
    ASSERT_TRUE(p->esteConectat);
    EXPECT_EQ(p->numeUtilizator, administrator);
    EXPECT_EQ(p->nivelDrept, 0);
    EXPECT_TRUE(p->actiune(QStringLiteral("Administrare1"))->isVisible());
    // The setting in force in the session; the saved row with id 4 is checked further down.
    EXPECT_EQ(p->optiune4, 1);

    testsupport::CompanyDatabase &c = firma.company;
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM emitent")), QStringLiteral("1"));
    // Fields left blank in the setup must be stored as NULL, not as empty text. They are tested
    // with IS NULL because joining a NULL into the string would turn the whole result into NULL.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT denemitent || '|' || adremitent || '|' || codjudet || '|' || codfiscal || '|' "
                                      "|| (pctlucru IS NULL) || '|' || (nrregcom IS NULL) || '|' || (capitalsocial IS NULL) "
                                      "FROM emitent")),
              QStringLiteral("FIRMA NOUA SRL|Str. Noua 2|CJ|RO%1|true|true|true").arg(firma.cod));
    const QString an = QString::number(QDate::currentDate().year());
    // The last number used starts one below the first to be issued: a start of 100 gives 99 and a
    // start of 1 gives 0. The order by type puts AL before FIN, so the text compared is stable.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT string_agg(tipfactura || ':' || radacinaserie || ':' || nrstart || ':' "
                                      "|| nrajuns || ':' || anul, ',' ORDER BY tipfactura) FROM seriedoc")),
              QStringLiteral("AL:AVZ:1:0:%1,FIN:FNX:100:99:%1").arg(an));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = 4")),
              QStringLiteral("1"));
    // The only account becomes the default one and is valid from today, by the server's own date.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT string_agg(idbanca || ':' || nrcont || ':' || implicit || ':' "
                                      "|| (startdate = current_date), ',') FROM emicontbanca")),
              QStringLiteral("%1:RO49AAAA1B31007593840000:1:true").arg(idBanca));
    // Without a filter, so a second user with rights, such as the server administrator who ran the
    // setup, would make the text differ.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT string_agg(username || ':' || drept, ',') FROM dreptprog")),
              administrator + QStringLiteral(":0"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT pg_has_role(:pu, 'merivalto_users', 'MEMBER')"),
                       {{QStringLiteral("pu"), administrator}}),
              QStringLiteral("1"));
    // The password reached the server only as its verifier.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT left(rolpassword, 14) FROM pg_authid WHERE rolname = :pu"),
                       {{QStringLiteral("pu"), administrator}}),
              QStringLiteral("SCRAM-SHA-256$"));
}

TEST_F(DateAdmTest, ARefusedOrFailedSetupLeavesNothingAndOpensNoSession)
{
    const testsupport::Server &s = testsupport::Server::get();
    // The administrator's name is taken already: the setup refuses before saving.
    testsupport::serverExec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(administrator));
    testsupport::ScriptedDialogs dialogs;
    // Expected in this order: the first save meets the name already taken, the second the
    // differing passwords.
    dialogs.expect(QStringLiteral("exista deja"), platform::ui::Ok, QStringLiteral("Atentionare"))
        .expect(QStringLiteral("Parola si confirmarea parolei nu coincid!"));
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        if (auto *logare = qobject_cast<TlogareFM *>(d)) {
            logare->utilizatorEB->setText(s.adminUser);
            logare->parolaEB->setText(s.adminPassword);
            logare->okBBClick();
            return logare->result();
        }
        auto *setare = qobject_cast<TdateAdmFM *>(d);
        completeaza(setare);
        setare->salveazaBBClick();
        EXPECT_FALSE(setare->salvat);
        // A free name gets the second save past the first refusal, so that the password check is
        // what stops it.
        setare->utilizatorEB->setText(administrator + QStringLiteral("b"));
        setare->confirmareParolaEB->setText(QStringLiteral("alta"));
        setare->salveazaBBClick();
        EXPECT_FALSE(setare->salvat);
        setare->renuntaBBClick();
        return setare->result();
    });
    principalFM()->Logon1Click();
    dialogs.verify();

    EXPECT_FALSE(principalFM()->esteConectat);
    // The server administrator did log in before the setup, so giving up has to close a connection
    // that was already open.
    EXPECT_FALSE(principalFM()->facturareDB.isOpen());
    testsupport::CompanyDatabase &c = firma.company;
    // Counts cannot be negative, so a sum of 0 means that each of the four tables is empty.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM emitent) + (SELECT count(*) FROM seriedoc) "
                                      "+ (SELECT count(*) FROM emicontbanca) + (SELECT count(*) FROM dreptprog)")),
              QStringLiteral("0"));
    // Only the second name is looked up; the first exists because the test created it.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = :pu"),
                       {{QStringLiteral("pu"), QString(administrator + QStringLiteral("b"))}}),
              QStringLiteral("0"));
}

TEST_F(DateAdmTest, AFailingStepRollsBackTheRoleAndEveryRow)
{
    const testsupport::Server &s = testsupport::Server::get();
    // An account number longer than the column: the last insert fails.
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Eroare la salvarea datelor firmei!\r\n"), platform::ui::Ok, QStringLiteral("Eroare"));
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        if (auto *logare = qobject_cast<TlogareFM *>(d)) {
            logare->utilizatorEB->setText(s.adminUser);
            logare->parolaEB->setText(s.adminPassword);
            logare->okBBClick();
            return logare->result();
        }
        auto *setare = qobject_cast<TdateAdmFM *>(d);
        completeaza(setare);
        // completeaza has already added a valid account. The bank is chosen again and a number of
        // 60 digits added as a second one, so the save gets through its earlier steps before it
        // fails.
        setare->bancaLCB->setKeyValue(idBanca);
        setare->codibanEB->setText(QString(60, QLatin1Char('1')));
        setare->adaugaContBBClick();
        setare->salveazaBBClick();
        EXPECT_FALSE(setare->salvat);
        setare->renuntaBBClick();
        return setare->result();
    });
    principalFM()->Logon1Click();
    dialogs.verify();

    testsupport::CompanyDatabase &c = firma.company;
    // Setting 4 is counted only when its value is 1, so a row that is there with another value
    // does not disturb the sum; a setting switched on and not rolled back would.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM emitent) + (SELECT count(*) FROM seriedoc) "
                                      "+ (SELECT count(*) FROM emicontbanca) + (SELECT count(*) FROM dreptprog) "
                                      "+ (SELECT count(*) FROM setaridiverse WHERE idsetaridiverse = 4 AND valoarecurenta = 1)")),
              QStringLiteral("0"));
    // PostgreSQL creates roles inside the transaction, so the rollback must take back the new role
    // together with the rows.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = :pu"),
                       {{QStringLiteral("pu"), administrator}}),
              QStringLiteral("0"));
}

TEST_F(DateAdmTest, EscapeWithTypedDataAsksBeforeDroppingIt)
{
    // The setup window is opened directly here, without LogON, so the main window's connection has
    // to be made by hand.
    firma.company.connect(principalFM()->facturareDB);
    TdateAdmFM *d = dateAdmFM();
    d->pregateste(QStringLiteral("cineva"));
    d->show();
    // Nothing typed: Escape closes at once.
    {
        testsupport::ScriptedDialogs dialogs; // any question fails the test
        QTest::keyClick(d, Qt::Key_Escape);
    }
    EXPECT_FALSE(d->isVisible());

    // The same window is shown again after closing, this time with data to lose.
    d->show();
    completeaza(d);
    const QString intrebare = QStringLiteral("Datele firmei nu au fost salvate.");
    {
        testsupport::ScriptedDialogs dialogs;
        // Two refusals for two ways out: Escape takes the first and the cancel button the second.
        dialogs.answerNo(intrebare).answerNo(intrebare);
        QTest::keyClick(d, Qt::Key_Escape);
        d->renuntaBBClick();
    }
    // After both refusals the window must still be open with what was typed, the password
    // included.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->denumireEB->text(), QStringLiteral("FIRMA NOUA SRL"));
    EXPECT_EQ(d->parolaEB->text(), parolaAdministrator);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        QTest::keyClick(d, Qt::Key_Escape);
    }
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->salvat);
    // Leaving must clear the password, since the window object lives on after it closes.
    EXPECT_TRUE(d->parolaEB->text().isEmpty());
}
