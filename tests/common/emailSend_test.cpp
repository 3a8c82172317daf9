// Sending through the helper module's e-mail routines to an SMTP server of the
// test's own: plain, STARTTLS and implicit TLS (with a self-signed certificate
// the client is told to trust), and the emaillog row of every message.
#include "common/utility.h"

#include "app/principal.h"
#include "emailSmtpSink.h"
#include "platform/net/smtp.h"
#include "platform/sys/secret.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using emailtest::SmtpSink;
using platform::net::SmtpClient;

namespace {

// Sends messages to a local SMTP server and checks three results: what the server received, which
// dialogs appeared and what emaillog holds. A test normally starts a SmtpSink, writes an account
// with its port, connects a SmtpClient through one of the two connect routines, and passes the
// same client to trimiteEmail and deconecteazaSmtp. Account values replace whatever the caller
// leaves empty or gives in an invalid form. The key folder must be set before the account is
// written, because the password is encrypted at that moment. The last test uses SmtpClient
// directly, without account or log.
const QString connectionFailed = QStringLiteral("Nu s-a putut realiza conexiunea la serverul de email!\r\n");

class EmailSendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("MERIVALTO_SECRET_DIR", QFile::encodeName(keyDir.path()));
        company.connect(principalFM()->facturareDB);
    }
    void TearDown() override
    {
        // The shared modules go first, while the database they were connected to and the key
        // folder still exist.
        platform::ui::destroyAllInstances();
        qunsetenv("MERIVALTO_SECRET_DIR");
    }

    // The sending account, pointing at a local port; the password is stored
    // encrypted, as the account window stores it.
    void writeAccount(int port, const QVariantMap &changes = {})
    {
        QString pass;
        // Uses the key of the folder set at the time of the call, which is how one test below
        // stores a password that cannot be read later.
        ASSERT_TRUE(platform::sys::encryptSecret(QStringLiteral("parola-cont"), &pass));
        QVariantMap row{{"name", "Firma Test"},
                        {"fromemail", "office@firma.ro"},
                        {"username", "office"},
                        {"pass", pass},
                        {"emailreplyto", "raspuns@firma.ro"},
                        {"emailcc", "arhiva@firma.ro"},
                        {"usessl", 0},
                        {"outgoingmailserver", "127.0.0.1"},
                        {"outgoingserverport", port},
                        {"method", "sslvSSLv23"},
                        {"semnaturaemail", "Cu stima,\r\nFirma Test"}};
        // A key already in the row is replaced and a new one is added, so a test names only what
        // differs, for example {"usessl", 1}.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            row[it.key()] = it.value();
        company.insertRow(QStringLiteral("emailconfigclient"), row);
    }

    // The log, one "|"-joined line per row in insertion order (body left out).
    QStringList logRows()
    {
        // concat_ws skips NULL values, which would shift the later fields; coalesce keeps them as
        // empty ones, so the result is always the eighth field when idfirma is set. ctid separates
        // rows logged at the same moment.
        const QString all = company.scalar(QStringLiteral(
            "SELECT string_agg(concat_ws('|', idfirma, coalesce(emailfromname, ''), coalesce(emailfrom, ''), "
            "coalesce(emailto, ''), coalesce(emailcc, ''), coalesce(emailreplyto, ''), coalesce(subject, ''), "
            "coalesce(rezultat, '')), E'\\n' ORDER BY moment, ctid) FROM emaillog"));
        // Splitting an empty text would give a list with one empty line, so an empty log is
        // returned as an empty list.
        return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
    }

    // Tests the condition at once and then every 20 ms, giving up after about 5 seconds. It is
    // meant for things the server may record only after the client's call has returned.
    static bool waitFor(const std::function<bool()> &condition)
    {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.elapsed() > 5000)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    QTemporaryDir keyDir;
    testsupport::CompanyDatabase company;
};

TEST_F(EmailSendTest, PlainSessionSendsWithTheAccountWhereTheCallerGaveNothingValid)
{
    SmtpSink sink;
    writeAccount(sink.port());
    testsupport::ScriptedDialogs dialogs; // nothing may be shown
    SmtpClient smtp;

    // An empty user and a password of blanks both count as not given, so the login is the
    // account's "office" and its decrypted password.
    ASSERT_TRUE(utilityFM()->conecteazaSmtpFaraSsl(smtp, QString(), QStringLiteral("  ")));
    EXPECT_TRUE(smtp.isConnected());
    // "gresit" is no address, so the sender falls back to the account, and the name "Cineva" is
    // dropped along with it. "x" is refused as a reply address and the empty cc takes the
    // account's.
    EXPECT_TRUE(utilityFM()->trimiteEmail(smtp, 7, QStringLiteral("gresit"), QStringLiteral("Cineva"),
                                          QStringLiteral("ana@client.ro; dan@client.ro"), QString(),
                                          QStringLiteral("x"), QStringLiteral("Sold facturi"),
                                          QStringLiteral("Stimate client,\r\nSold: 100"), QString(), QString()));
    utilityFM()->deconecteazaSmtp(smtp);
    EXPECT_FALSE(smtp.isConnected());

    ASSERT_EQ(sink.messages().size(), 1);
    const emailtest::ReceivedMail mail = sink.messages().first();
    EXPECT_EQ(mail.user, "office");
    EXPECT_EQ(mail.password, "parola-cont"); // decrypted from the account
    EXPECT_FALSE(mail.encrypted);
    EXPECT_EQ(mail.from, "office@firma.ro");
    // The cc address is a recipient of the session too, after the two split at the semicolon.
    EXPECT_EQ(mail.recipients, QStringList({"ana@client.ro", "dan@client.ro", "arhiva@firma.ro"}));
    EXPECT_EQ(mail.header("From"), "\"Firma Test\" <office@firma.ro>");
    EXPECT_EQ(mail.header("To"), "ana@client.ro, dan@client.ro");
    EXPECT_EQ(mail.header("Cc"), "arhiva@firma.ro");
    EXPECT_EQ(mail.header("Reply-To"), "raspuns@firma.ro");
    EXPECT_EQ(mail.header("Subject"), "Sold facturi");
    // The account's signature follows the text on a new line.
    EXPECT_EQ(mail.body(), "Stimate client,\r\nSold: 100\r\nCu stima,\r\nFirma Test");

    // The log keeps the recipients as the caller wrote them, with the semicolon, while the header
    // joins them with a comma.
    EXPECT_EQ(logRows(), QStringList({"7|Firma Test|office@firma.ro|ana@client.ro; dan@client.ro|arhiva@firma.ro|"
                                      "raspuns@firma.ro|Sold facturi|OK"}));
    EXPECT_EQ(company.scalar("SELECT emailbody FROM emaillog"), mail.body());

    // Connecting, sending and disconnecting is one session of the server.
    ASSERT_TRUE(waitFor([&] { return sink.commands().contains("QUIT"); }));
    // A single EHLO shows that trimiteEmail used the open connection instead of making another.
    EXPECT_EQ(sink.commands().count("EHLO"), 1);
}

TEST_F(EmailSendTest, ImplicitTlsSessionUsesTheCallersLoginAndAddresses)
{
    SmtpSink sink(SmtpSink::Mode::ImplicitTls);
    writeAccount(sink.port(), {{"usessl", 1}, {"method", "sslvTLSv1"}});
    testsupport::ScriptedDialogs dialogs;
    SmtpClient smtp;
    // The certificate is self-signed, so it must be named as trusted before connecting; the next
    // test leaves this out and is refused.
    smtp.setCaFile(SmtpSink::certificateFile());

    ASSERT_TRUE(utilityFM()->conecteazaSmtpSsl(smtp, QStringLiteral("vanzari"), QStringLiteral("alta parola")));
    // The sender is valid here, so the caller's address and name are both kept, and the given cc
    // replaces the account's instead of being added to it.
    EXPECT_TRUE(utilityFM()->trimiteEmail(smtp, 0, QStringLiteral("vanzari@firma.ro"), QStringLiteral("Vânzări"),
                                          QStringLiteral("ana@client.ro"), QStringLiteral("sef@firma.ro"),
                                          QStringLiteral("nu"), QStringLiteral("Situație plăți"),
                                          QStringLiteral("Corp"), QStringLiteral("vanzari"),
                                          QStringLiteral("alta parola")));
    utilityFM()->deconecteazaSmtp(smtp);

    ASSERT_EQ(sink.messages().size(), 1);
    const emailtest::ReceivedMail mail = sink.messages().first();
    EXPECT_TRUE(mail.encrypted);
    EXPECT_EQ(mail.user, "vanzari");
    EXPECT_EQ(mail.password, "alta parola");
    EXPECT_EQ(mail.from, "vanzari@firma.ro");
    EXPECT_EQ(mail.recipients, QStringList({"ana@client.ro", "sef@firma.ro"}));
    EXPECT_EQ(mail.header("From"), "Vânzări <vanzari@firma.ro>");
    EXPECT_EQ(mail.header("Reply-To"), "raspuns@firma.ro"); // "nu" is refused: the account's
    EXPECT_EQ(mail.header("Subject"), "Situație plăți");
    EXPECT_EQ(mail.body(), "Corp\r\nCu stima,\r\nFirma Test");
    // The id 0 is logged as it is, and the reply address is the one really used, not the refused
    // "nu".
    EXPECT_EQ(logRows(), QStringList({"0|Vânzări|vanzari@firma.ro|ana@client.ro|sef@firma.ro|raspuns@firma.ro|"
                                      "Situație plăți|OK"}));
}

TEST_F(EmailSendTest, TlsConnectionRefusesAnUntrustedCertificate)
{
    SmtpSink sink(SmtpSink::Mode::ImplicitTls);
    writeAccount(sink.port(), {{"usessl", 1}});
    testsupport::ScriptedDialogs dialogs;
    // The scripted text is only the beginning of the message; the shown one goes on with the
    // reason.
    dialogs.expect(connectionFailed, platform::ui::Ok, QStringLiteral("Mesaj"));
    SmtpClient smtp; // trusts the system's authorities only

    EXPECT_FALSE(utilityFM()->conecteazaSmtpSsl(smtp, QString(), QString()));
    EXPECT_FALSE(smtp.isConnected());
    dialogs.verify();
    // The certificate is refused before the login, so no user name or password reaches the server.
    EXPECT_FALSE(sink.commands().contains("AUTH"));
}

TEST_F(EmailSendTest, RefusedConnectionIsReportedAndTheMessageLogged)
{
    // Nothing listens on this port, so the connection itself fails.
    writeAccount(SmtpSink::closedPort());
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(connectionFailed, platform::ui::Ok, QStringLiteral("Mesaj"));
    SmtpClient smtp;

    EXPECT_FALSE(utilityFM()->conecteazaSmtpFaraSsl(smtp, QString(), QString()));
    dialogs.verify();
    // value(0) gives an empty text if no dialog was seen, so the check below fails instead of
    // reading past the end of the list.
    const QString shown = dialogs.seen().value(0);
    // The seen text starts with the window title, "Mesaj: ", which is 7 characters; anything
    // longer than title and fixed text together is the reason.
    EXPECT_GT(shown.size(), QStringLiteral("Mesaj: ").size() + connectionFailed.size()) << shown.toStdString(); // with the reason

    // Sending on the unconnected client tries again, fails, and says so in the log only.
    EXPECT_FALSE(utilityFM()->trimiteEmail(smtp, 3, QStringLiteral("office@firma.ro"), QStringLiteral("Firma"),
                                           QStringLiteral("ana@client.ro"), QString(), QString(),
                                           QStringLiteral("Sold"), QStringLiteral("Corp"), QString(), QString()));
    const QStringList rows = logRows();
    ASSERT_EQ(rows.size(), 1);
    // The prefix says "WithSSL" although the account has usessl 0 and the plain routine was used,
    // so it tells nothing about the kind of connection.
    EXPECT_TRUE(rows[0].startsWith("3|Firma|office@firma.ro|ana@client.ro|arhiva@firma.ro|raspuns@firma.ro|Sold|"
                                   "WithSSL - NOK - "))
        << rows[0].toStdString();
    // Fields are counted from 0, so number 7 is the result; it has to hold more than the fixed
    // prefix.
    EXPECT_GT(rows[0].section('|', 7).size(), QStringLiteral("WithSSL - NOK - ").size());
}

TEST_F(EmailSendTest, EveryOutcomeOfASendIsLogged)
{
    SmtpSink sink;
    // "nimic" is no address and the reply address is empty, so neither the caller nor the account
    // supplies one, and both fields stay empty in the log.
    writeAccount(sink.port(), {{"emailcc", "nimic"}, {"emailreplyto", ""}});
    testsupport::ScriptedDialogs dialogs;
    SmtpClient smtp;
    ASSERT_TRUE(utilityFM()->conecteazaSmtpFaraSsl(smtp, QString(), QString()));
    // Only the recipient and the subject vary; the subject tells the three log rows apart.
    auto send = [&](const QString &to, const QString &subject) {
        return utilityFM()->trimiteEmail(smtp, 5, QStringLiteral("office@firma.ro"), QStringLiteral("Firma"), to,
                                         QString(), QString(), subject, QStringLiteral("Corp"), QString(), QString());
    };

    // A blank recipient returns true although nothing is sent. Only the log shows it, with
    // "nedefinit" as the address and its own result text.
    EXPECT_TRUE(send(QStringLiteral("  "), QStringLiteral("Fara adresa")));
    // The server turns this recipient down, so the call returns false, but the connection stays
    // usable for the next message.
    EXPECT_FALSE(send(QStringLiteral("ana@refuzat.ro"), QStringLiteral("Refuzat")));
    EXPECT_TRUE(send(QStringLiteral("ana@client.ro"), QStringLiteral("Trimis"))); // the session goes on
    utilityFM()->deconecteazaSmtp(smtp);

    // Three calls give one delivered message but three log rows.
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.messages().first().recipients, QStringList({"ana@client.ro"})); // no cc: none passes
    EXPECT_EQ(sink.messages().first().header("Cc"), "");
    const QStringList rows = logRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], "5|Firma|office@firma.ro|nedefinit|||Fara adresa|Nu s-a trimis email");
    EXPECT_TRUE(rows[1].startsWith("5|Firma|office@firma.ro|ana@refuzat.ro|||Refuzat|WithSSL - NOK - "));
    // The server's reply code is carried into the logged reason.
    EXPECT_TRUE(rows[1].contains("550")) << rows[1].toStdString();
    EXPECT_EQ(rows[2], "5|Firma|office@firma.ro|ana@client.ro|||Trimis|OK");
}

TEST_F(EmailSendTest, PasswordOfAnotherKeyIsNotUsed)
{
    SmtpSink sink;
    {
        // The other key exists only inside this block; its folder is deleted at the end, while the
        // password encrypted with it stays in the account.
        QTemporaryDir otherKey;
        qputenv("MERIVALTO_SECRET_DIR", QFile::encodeName(otherKey.path()));
        writeAccount(sink.port());
        // Back to the test's own key before connecting, so that reading the password fails because
        // of the key.
        qputenv("MERIVALTO_SECRET_DIR", QFile::encodeName(keyDir.path()));
    }
    testsupport::ScriptedDialogs dialogs;
    // The reason follows the general text in the same dialog.
    dialogs.expect(connectionFailed + QStringLiteral("The password of the e-mail account cannot be read"));
    SmtpClient smtp;
    EXPECT_FALSE(utilityFM()->conecteazaSmtpFaraSsl(smtp, QString(), QString()));
    dialogs.verify();
    // The unreadable password stops the attempt before a single command reaches the server.
    EXPECT_TRUE(sink.commands().isEmpty());

    // A password typed by the user still connects.
    EXPECT_TRUE(utilityFM()->conecteazaSmtpFaraSsl(smtp, QString(), QStringLiteral("tastata")));
    // The typed password is passed again here; with the connection already open, the message goes
    // out under the login made with it.
    EXPECT_TRUE(utilityFM()->trimiteEmail(smtp, 1, QStringLiteral("office@firma.ro"), QString(),
                                          QStringLiteral("ana@client.ro"), QString(), QString(),
                                          QStringLiteral("S"), QStringLiteral("C"), QString(),
                                          QStringLiteral("tastata")));
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.messages().first().password, "tastata");
}

// Works on the client alone, so it needs no fixture. The host, port, TLS mode, trusted certificate
// and login are all set before connect. The first server offers STARTTLS and must see it before
// the login; the second does not offer it, and the client has to give up.
TEST(EmailSmtpClient, StartTlsUpgradesTheSessionOrRefusesAServerWithoutIt)
{
    SmtpSink tlsSink(SmtpSink::Mode::StartTls);
    SmtpClient smtp;
    smtp.setHost(QStringLiteral("127.0.0.1"));
    smtp.setPort(tlsSink.port());
    smtp.setTlsMode(SmtpClient::TlsMode::StartTls);
    smtp.setCaFile(SmtpSink::certificateFile());
    smtp.setUserName(QStringLiteral("u"));
    smtp.setPassword(QStringLiteral("p"));
    ASSERT_TRUE(smtp.connect()) << smtp.errorText().toStdString();
    // send returns the error text, so an empty string means success. A line with a single dot ends
    // a message in SMTP, so the client has to escape it for the third line to arrive; bare line
    // feeds arrive as CR LF.
    EXPECT_EQ(smtp.send(QStringLiteral("office@firma.ro"), QStringLiteral("Firma"), {QStringLiteral("ana@client.ro")},
                        {}, QString(), QStringLiteral("Subiect"), QStringLiteral("Linia 1\n.\nLinia 3")),
              QString());
    smtp.disconnect();
    ASSERT_EQ(tlsSink.messages().size(), 1);
    const emailtest::ReceivedMail mail = tlsSink.messages().first();
    EXPECT_TRUE(mail.encrypted);
    EXPECT_EQ(mail.password, "p");
    EXPECT_EQ(mail.body(), "Linia 1\r\n.\r\nLinia 3");
    const QStringList commands = tlsSink.commands();
    // indexOf gives -1 for a missing command, which would also be less than the position of AUTH.
    // The check that follows rules this out.
    EXPECT_LT(commands.indexOf("STARTTLS"), commands.indexOf("AUTH"));
    EXPECT_GE(commands.indexOf("STARTTLS"), 0);

    SmtpSink plainSink;
    // Only the port changes, so the client still demands STARTTLS, now from a server without it.
    smtp.setPort(plainSink.port());
    EXPECT_FALSE(smtp.connect());
    EXPECT_FALSE(smtp.errorText().isEmpty());
    EXPECT_FALSE(plainSink.commands().contains("AUTH")); // the password never went out in clear
}

} // namespace
