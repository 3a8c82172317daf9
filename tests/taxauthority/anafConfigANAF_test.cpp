// The OAuth settings window and the token checks: a client's secret stored
// protected and never shown, the checks before a save, a token asked for,
// prolonged and revoked through the running connector; the expiry warning of
// the login and the active-token check; and the connector program started,
// probed and stopped from the window's commands.
#include "fixturaAnaf.h"

#include "common/utility.h"
#include "platform/db/datasetmodel.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "taxauthority/anafConfigANAF.h"
#include "taxauthority/conectorLocal.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <csignal>

namespace {

using AnafConfigTest = AnafTest;

TEST_F(AnafConfigTest, SavedClientKeepsItsSecretProtectedAndOutOfTheGrid)
{
    TanafConfigANAFFM *w = anafConfigANAFFM();
    w->show();
    EXPECT_EQ(w->callbackUrlEB->text(), "https://127.0.0.1:8443/factura");
    EXPECT_TRUE(w->panelClientSecretANAF->isHidden());
    // The secret's panel is hidden at first; a double click on the application name uncovers it,
    // and the field still masks what is typed.
    w->denumireAplicatieEBDblClick();
    EXPECT_FALSE(w->panelClientSecretANAF->isHidden());
    EXPECT_EQ(w->clientSecretEB->echoMode(), QLineEdit::Password);

    // The checks, in their order.
    {
        // Each expectation is added just before the click that raises it, because a dialog with
        // nothing left in the script fails the test. The script also fails at the end of the block
        // if a message did not come.
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Completati valoarea Client ID."));
        w->salveazaBBClick();
        w->clientIdEB->setText(stand.clientId);
        d.expect(QStringLiteral("Completati valoarea Client Secret."));
        w->salveazaBBClick();
        // The test has not filled in the secret yet, but after the change of service the message
        // expected is the one about CallbackURL.
        w->serviciuCB->setCurrentText(QStringLiteral("Altceva"));
        d.expect(QStringLiteral("Completati valoarea CallbackURL."));
        w->salveazaBBClick();
    }
    // The three refused saves wrote no row.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM anaf_config"), "0");

    w->serviciuCB->setCurrentText(QStringLiteral("E-Factura"));
    w->clientIdEB->setText(stand.clientId);
    w->clientSecretEB->setText(stand.clientSecret);
    w->delaEB->setText(QStringLiteral("01.12.2026"));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Adaugare efectuata cu SUCCES!"), platform::ui::Ok, QStringLiteral("SUCCES"));
        w->salveazaBBClick();
    }
    const QString stocat = company.scalar("SELECT client_secret FROM anaf_config");
    // Both checks are needed: a text that merely differs could also be a damaged one, so it must
    // decrypt back to what was typed.
    EXPECT_NE(stocat, stand.clientSecret);
    QString clar;
    ASSERT_TRUE(platform::sys::decryptSecret(stocat, &clar));
    EXPECT_EQ(clar, stand.clientSecret);
    // The date typed as 01.12.2026 is read day first and stored as 2026-12-01. The end date was
    // left empty, and without COALESCE its NULL would turn the whole joined text into NULL.
    EXPECT_EQ(company.scalar("SELECT COALESCE(data_start::text, '-') || '/' || COALESCE(data_end::text, '-') FROM anaf_config"),
              "2026-12-01/-");
    // Looks at the names of the grid's visible columns, so a column added later with the secret or
    // the client id in its name fails here.
    for (const QString &c : w->DBGrid1->datasetModel()->visibleFields())
        EXPECT_FALSE(c.contains(QStringLiteral("secret")) || c.contains(QStringLiteral("client_id"))) << c.toStdString();

    // Deleting asks nothing; with an empty grid it deletes nothing and says so all the same.
    testsupport::ScriptedDialogs d;
    d.expect(QStringLiteral("Stergere efectuata cu SUCCES!"), platform::ui::Ok, QStringLiteral("SUCCES"))
        .expect(QStringLiteral("Stergere efectuata cu SUCCES!"), platform::ui::Ok, QStringLiteral("SUCCES"));
    w->Stergeconfigurareaselectata1Click();
    w->Stergeconfigurareaselectata1Click();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM anaf_config"), "0");
}

TEST_F(AnafConfigTest, TokenIsAskedForProlongedAndRevokedThroughTheConnector)
{
    // The connector has to run before the window is shown, because conectorPornit is expected to
    // be true right after show().
    pornesteServer();
    configurare();
    TanafConfigANAFFM *w = anafConfigANAFFM();
    QString autorizare;
    // Catches the authorization address, so that the test can read its parameters and then play
    // the browser's part. It must be set before the token is asked for.
    w->deschideAutorizare = [&autorizare](const QString &a) { autorizare = a; };
    w->show();
    ASSERT_TRUE(w->conectorPornit);
    w->genereazaTokenBBClick();

    const QUrl adresa(autorizare);
    EXPECT_EQ(adresa.toString(QUrl::RemoveQuery), stand.adresa() + QStringLiteral("/anaf-oauth2/v1/authorize"));
    const QUrlQuery q(adresa);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("client_id")), stand.clientId);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("response_type")), "code");
    // The redirect address is a URL carried inside another URL's query, so it is compared in fully
    // decoded form.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded), stand.redirectUri);
    const QString stare = q.queryItemValue(QStringLiteral("state"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{10}$")).match(stare).hasMatch()) << stare.toStdString();
    // A state asked for again must be another one. Ten letters from a to z allow 26^10 values,
    // about 1.4e14, so an accidental repeat is not a practical concern.
    EXPECT_NE(stare, w->genereazaStare());

    // The tax authority sends the browser back to the connector.
    conector::Cerere redirect;
    QString motiv;
    // Returns the state taken from the authorization address together with the code, and waits up
    // to 20 seconds for the connector's answer.
    ASSERT_TRUE(redirect.trimiteSiAsteapta(QStringLiteral("/factura?code=") + stand.codAutorizare
                                               + QStringLiteral("&state=") + stare,
                                           20000, &motiv))
        << motiv.toStdString();
    // The token came in through the connector and not through the window, so the window has to
    // read its list again to show it.
    w->incarcaTokene();
    ASSERT_EQ(w->anaf_tokenQ->recordCount(), 1);
    EXPECT_EQ(w->anaf_tokenQ->field(QStringLiteral("status")).asString(), "Valid");
    for (const QString &c : w->anaf_tokenDBGrid->datasetModel()->visibleFields())
        EXPECT_FALSE(c.endsWith(QStringLiteral("_token")) || c.contains(QStringLiteral("secret"))) << c.toStdString();

    fotografiaza(w, "configurari-anaf");
    // Makes the token ten days old and reads it in again, so that the prolongation works on a
    // token not issued this very moment.
    company.exec(QStringLiteral("UPDATE anaf_token SET update_at = update_at - interval '10 days'"));
    w->incarcaTokene();
    {
        testsupport::ScriptedDialogs d;
        // The expected text stops before the date, which changes with the day of the run; a part
        // of the text is enough for a match.
        d.expect(QStringLiteral("Prelungirea duratei de utilizare a tokenului s-a facut cu SUCCES!\r\nTokenul expira la "),
                 platform::ui::Ok, QStringLiteral("SUCCES"));
        w->refreshTokenBBClick();
    }
    {
        testsupport::ScriptedDialogs d;
        // After No just the question may appear: the information message is not in the script yet,
        // so showing it here would fail the test.
        d.answerNo(QStringLiteral("Doriti blocarea token-ului selectat ?"));
        w->revokeTokenBBClick();
        d.answerYes(QStringLiteral("Doriti blocarea token-ului selectat ?"))
            .expect(QStringLiteral("Revocare token-ului o puteti verifica pe coloana Status dupa."), platform::ui::Ok,
                    QStringLiteral("INFO"));
        w->revokeTokenBBClick();
    }
    EXPECT_EQ(w->anaf_tokenQ->field(QStringLiteral("status")).asString(), "Expirat");
    // The button was pressed twice but one revocation arrived, so the click answered No sent
    // nothing to the authority.
    EXPECT_EQ(stand.tokeneRevocate, QStringList{QStringLiteral("acces-2")});
    EXPECT_EQ(utilityFM()->verificaTokenAnafActiv(QStringLiteral("E-Factura"), false), 1);

    // Nothing changes when the authority refuses: the window says the prolongation failed.
    {
        // The block ends before the click below, so the mutex is not held while the refresh
        // request is being answered.
        QMutexLocker blocare(&stand.mutex);
        stand.refreshCurent.clear();
    }
    testsupport::ScriptedDialogs d;
    d.expect(QStringLiteral("Prelungirea duratei de utilizare a token-ului nu a reusit!"), platform::ui::Ok,
             QStringLiteral("ERROR"));
    w->refreshTokenBBClick();
    EXPECT_TRUE(stand.greseli().isEmpty()) << stand.greseli().join(QStringLiteral("\n")).toStdString();
}

TEST_F(AnafConfigTest, TokenExpiryIsAnnouncedOnTheDaysBeforeItsEnd)
{
    // Tokens issued today, valid for so many days.
    const struct
    {
        // The warning belongs to certain days and not to a whole range: 31, 16 and 2 days warn,
        // while 20 and 1 do not.
        int zile;
        bool avertizare;
    } cazuri[] = {{31, true}, {20, false}, {16, true}, {2, true}, {1, false}, {0, false}, {-5, false}, {90, false}};
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.zile);
        // Leaves one token per case, so that the row of an earlier case cannot decide the result.
        company.exec(QStringLiteral("DELETE FROM anaf_token"));
        // The issue time is pinned to 01:00 of the current day, so the hour of the run does not
        // shift the count of days. For 2 days expires_in is 2 * 86400 = 172800 seconds.
        company.exec(QStringLiteral("INSERT INTO anaf_token (aplicatia, update_at, expires_in) VALUES ('e-factura', "
                                    "date_trunc('day', now()) + interval '1 hour', :s)"),
                     {{"s", c.zile * 86400}});
        testsupport::ScriptedDialogs d;
        if (c.avertizare)
            d.expect(QStringLiteral("Tokenul pentru E-Factura expira la "), platform::ui::Ok, QStringLiteral("ATENTIONARE"));
        // The result is 0 when the warning was shown and 1 otherwise. In the cases without a
        // warning the script is empty, so a message would fail the test. The token is stored as
        // 'e-factura', so letter case does not matter.
        EXPECT_EQ(utilityFM()->verificaExpirareTokenAnaf(QStringLiteral("E-Factura")), c.avertizare ? 0 : 1);
        EXPECT_EQ(utilityFM()->verificaExpirareTokenAnaf(QStringLiteral("E-Transport")), 1);
    }
}

TEST_F(AnafConfigTest, ActiveTokenIsOneIssuedWithinNinetyDaysAndNotRevoked)
{
    // Here 1 means that there is no active token and 0 that there is one.
    EXPECT_EQ(utilityFM()->verificaTokenAnafActiv(QString(), false), 1); // no token at all
    token(QStringLiteral("vechi"), 91);
    EXPECT_EQ(utilityFM()->verificaTokenAnafActiv(QStringLiteral("E-Factura"), false), 1);
    token(QStringLiteral("nou"), 89, 60); // its own validity is over; the 90 days are not
    EXPECT_EQ(utilityFM()->verificaTokenAnafActiv(QStringLiteral("E-FACTURA"), false), 0);
    // Zero marks a revoked token. The newer row is still 89 days old and was active with a
    // validity of 60 that had run out, so zero is judged apart from an expired validity.
    company.exec(QStringLiteral("UPDATE anaf_token SET expires_in = 0"));
    testsupport::ScriptedDialogs d;
    d.expect(QStringLiteral("Tokenul pentru E-Factura este expirat (nu aveti nici un token activ)"), platform::ui::Ok,
             QStringLiteral("ATENTIONARE"));
    EXPECT_EQ(utilityFM()->verificaTokenAnafActiv(QString(), true), 1);
}

// The connector processes of this user whose program is that file.
int procese(const QString &program)
{
    int n = 0;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        // The arguments in cmdline are separated by zero bytes and the first is the program's
        // path. Folders of /proc that are not processes, and processes that ended meanwhile, fail
        // to open and are passed over.
        if (f.open(QIODevice::ReadOnly) && f.readAll().split('\0').value(0) == program.toLocal8Bit())
            ++n;
    }
    return n;
}

TEST_F(AnafConfigTest, ConnectorProgramIsStartedOnceProbedAndStopped)
{
    // The company's connector program in the e-invoice folder.
    const QString program = dosar.filePath(QStringLiteral("efactura/Vireltum-12345678"));
    // QFile::copy does not create folders, so this one must exist before the program is copied
    // into it.
    QDir().mkpath(dosar.filePath(QStringLiteral("efactura")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MERIVALTO_VIRELTUM), program));
    // This setting holds the folder in which caleProgram() finds the program, as the check below
    // shows.
    company.exec(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :d WHERE idsetareedi = 4"),
                 {{"d", dosar.filePath(QStringLiteral("efactura"))}});
    EXPECT_EQ(conector::caleProgram(), program);
    // The token and the queued invoice are there before the program starts, so the send request
    // further down has something to work on.
    token(QStringLiteral("acces-test"));
    const int id = coada(QStringLiteral("P1"));

    TanafConfigANAFFM *w = anafConfigANAFFM();
    w->show();
    EXPECT_FALSE(w->conectorPornit);
    w->BitBtn1Click();
    ASSERT_TRUE(w->conectorPornit);
    EXPECT_FALSE(w->panelStatusServer->panelGreen->isHidden());
    EXPECT_TRUE(w->panelStatusServer->panelRed->isHidden());
    w->BitBtn1Click(); // a second start while one runs starts nothing
    EXPECT_EQ(procese(program), 1);
    EXPECT_TRUE(QFile::exists(platform::sys::connectorCertificateFile()));

    // The program works on the company database with the session's credentials.
    conector::Cerere cerere;
    QString motiv;
    EXPECT_TRUE(cerere.trimiteSiAsteapta(QStringLiteral("/trimiteFacturiVoid"), 30000, &motiv)) << motiv.toStdString();
    // The row changed in the test's own database, which shows that the separate process connected
    // to the right one.
    EXPECT_EQ(rand(id, "executionstatus"), "0");

    w->BitBtn2Click();
    EXPECT_FALSE(w->conectorPornit);
    EXPECT_FALSE(w->panelStatusServer->panelRed->isHidden());
    // The process may need a moment to end after the stop, so its disappearance is awaited for up
    // to 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&program] { return procese(program) == 0; }, 5000));
    // Probes again, so that the false above is confirmed by a fresh check and not just by what the
    // stop command left behind.
    w->verificaStatusBBClick();
    EXPECT_FALSE(w->conectorPornit);
}

} // namespace
