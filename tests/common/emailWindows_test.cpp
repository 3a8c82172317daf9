// The e-mail account window and the window of sent e-mails.
#include "common/sendEmail1.h"
#include "common/situatieEmailuriTrimise.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/sys/secret.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test its own key directory and company database, with the windows working on that
// database through principalFM()->facturareDB.
class EmailWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before any window opens and kept until TearDown(), so that saving a password and
        // decrypting it in storedPassword() run with the same directory.
        qputenv("MERIVALTO_SECRET_DIR", QFile::encodeName(keyDir.path()));
        company.connect(principalFM()->facturareDB);
    }
    void TearDown() override
    {
        // The windows go while the database is still there: the fixture's members are destroyed
        // only after TearDown().
        platform::ui::destroyAllInstances();
        qunsetenv("MERIVALTO_SECRET_DIR");
    }

    // Reads the password column and decrypts it. A failed decryption is reported with its error
    // text but does not stop the test.
    QString storedPassword()
    {
        QString plain;
        QString error;
        const QString stored = company.scalar("SELECT pass FROM emailconfigclient");
        EXPECT_TRUE(platform::sys::decryptSecret(stored, &plain, &error)) << error.toStdString();
        return plain;
    }

    QTemporaryDir keyDir;
    testsupport::CompanyDatabase company;
};

// Saves the account four times and follows its single row: a first save, a save with the password
// box empty, one with a new password, and one without a user.
TEST_F(EmailWindowsTest, AccountIsSavedWithThePasswordEncryptedAndNeverShown)
{
    const QString saved = QStringLiteral("Configurarea emailului a fost salvata cu SUCCES!");
    TsendEmail1FM *w = sendEmail1FM();
    w->show();
    EXPECT_EQ(w->emailFromEB->text(), ""); // no account yet

    w->numeEB->setText("Firma Test");
    w->emailFromEB->setText("office@firma.ro");
    w->userEB->setText("office");
    w->passEB->setText("parola cont");
    w->emailreplytoEB->setText("raspuns@firma.ro");
    w->emailccEB->setText("arhiva@firma.ro");
    w->serverEB->setText("smtp.firma.ro");
    w->portEB->setText("465");
    w->usesslCB->setChecked(true);
    w->metodaCB->setCurrentText("sslvTLSv1");
    w->semnaturaMM->setPlainText("Cu stima,\nFirma Test");
    {
        testsupport::ScriptedDialogs dialogs;
        // The message is announced before the click that brings it up.
        dialogs.expect(saved);
        w->salveazaBBClick();
    }
    // One string checks the number of rows and all the values together. concat_ws() skips nulls,
    // so a column left null would shorten the string and fail the comparison.
    EXPECT_EQ(company.scalar("SELECT concat_ws('|', count(*), min(name), min(fromemail), min(username), "
                             "min(emailreplyto), min(emailcc), min(usessl), min(outgoingmailserver), "
                             "min(outgoingserverport), min(method), min(semnaturaemail)) FROM emailconfigclient"),
              "1|Firma Test|office@firma.ro|office|raspuns@firma.ro|arhiva@firma.ro|1|smtp.firma.ro|465|sslvTLSv1|"
              "Cu stima,\nFirma Test");
    // The raw column must not hold even the first word of the password; the next check shows that
    // it still decrypts to the whole.
    EXPECT_FALSE(company.scalar("SELECT pass FROM emailconfigclient").contains("parola"));
    EXPECT_EQ(storedPassword(), "parola cont");
    EXPECT_EQ(w->passEB->text(), "");

    // Shown again: everything but the password; an empty password box keeps it.
    w->close();
    w->show();
    EXPECT_EQ(w->serverEB->text(), "smtp.firma.ro");
    EXPECT_EQ(w->portEB->text(), "465");
    EXPECT_TRUE(w->usesslCB->isChecked());
    EXPECT_EQ(w->passEB->text(), "");
    EXPECT_EQ(w->passEB->echoMode(), QLineEdit::Password);
    // Only the server changes here, so the save runs with the empty password box just checked.
    w->serverEB->setText("mail.firma.ro");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(saved);
        w->salveazaBBClick();
    }
    // A count of 1 shows that the second save changed the row and did not add another.
    EXPECT_EQ(company.scalar("SELECT count(*) || '|' || min(outgoingmailserver) FROM emailconfigclient"),
              "1|mail.firma.ro");
    EXPECT_EQ(storedPassword(), "parola cont");

    // A typed password replaces it; with no user there is no password to keep.
    w->passEB->setText("noua");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(saved);
        w->salveazaBBClick();
    }
    EXPECT_EQ(storedPassword(), "noua");
    w->userEB->clear();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(saved);
        w->salveazaBBClick();
    }
    // The coalesce() accepts a null as well as an empty text for the missing password.
    EXPECT_EQ(company.scalar("SELECT coalesce(pass, '') FROM emailconfigclient"), "");
}

// Logs three mails, checks the list the window opens with and the body shown beside it, then runs
// a table of filter combinations.
TEST_F(EmailWindowsTest, SentMailsAreListedByPeriodPartnerAndText)
{
    const QString alfa = company.insertRow("firma", {{"denfirma", "Alfa SRL"}}, "idfirma");
    const QString beta = company.insertRow("firma", {{"denfirma", "Beta SA"}}, "idfirma");
    // Dates each row by the server's clock. The ages of 0, 1 and 40 days lie well away from the
    // limits of 7 and 60 days used below.
    auto log = [&](const QString &idfirma, int daysAgo, const QString &subject, const QString &body) {
        company.exec("INSERT INTO emaillog (idfirma, emailto, subject, emailbody, rezultat, moment) VALUES "
                     "(:idfirma, 'x@client.ro', :subject, :body, 'OK', now() - make_interval(days => :days))",
                     {{"idfirma", idfirma.toInt()}, {"subject", subject}, {"body", body}, {"days", daysAgo}});
    };
    log(alfa, 0, "Sold facturi Alfa SRL", "Corp alfa");
    log(beta, 1, "Raport notificari", "Corp beta");
    log(alfa, 40, "Sold vechi", "Corp vechi");

    testsupport::ScriptedDialogs dialogs;
    TsituatieEmailuriTrimiseFM *w = situatieEmailuriTrimiseFM();
    // Set before show(), so the first list already covers seven days: the mails of 0 and 1 days
    // are in, the one of 40 days is out.
    w->dataStartDE->setDate(QDate::currentDate().addDays(-7));
    w->show();
    EXPECT_EQ(w->emailuriQ->recordCount(), 2);
    EXPECT_EQ(w->emailuriQ->field("subject").asString(), "Sold facturi Alfa SRL"); // newest first
    EXPECT_EQ(w->corpMM->toPlainText(), "Corp alfa");
    w->emailuriQ->next();
    // Calls the handler directly, in place of a mouse click on the row.
    w->DBGrid1CellClick();
    EXPECT_EQ(w->corpMM->toPlainText(), "Corp beta");

    // Each case sets every filter anew, so none depends on the one before. "SOLD" must find
    // "Sold", whatever the case of the letters.
    const struct
    {
        int daysBack;
        QString firma; // "" all
        QString text;
        QStringList subjects;
    } cases[] = {
        {7, "", "", {"Sold facturi Alfa SRL", "Raport notificari"}},
        {60, "", "", {"Sold facturi Alfa SRL", "Raport notificari", "Sold vechi"}},
        {60, alfa, "", {"Sold facturi Alfa SRL", "Sold vechi"}},
        {60, "", "SOLD", {"Sold facturi Alfa SRL", "Sold vechi"}},
        {60, "", "beta", {"Raport notificari"}},      // the partner's name
        {60, beta, "sold", {}},
        {60, "", "50%", {}},                          // typed text is not a pattern
    };
    for (const auto &c : cases) {
        w->dataStartDE->setDate(QDate::currentDate().addDays(-c.daysBack));
        w->toateFirmeleCB->setChecked(c.firma.isEmpty());
        // A Qt check box emits no clicked() signal on setChecked(), so the handler is called by
        // hand.
        w->toateFirmeleCBClick();
        w->firmaDBLCB->setKeyValue(c.firma);
        w->textEB->setText(c.text);
        w->afiseazaBBClick();
        QStringList subjects;
        // Collects the subjects in list order, so the comparison checks the sorting as well as the
        // selection.
        for (w->emailuriQ->first(); !w->emailuriQ->eof(); w->emailuriQ->next())
            subjects << w->emailuriQ->field("subject").asString();
        EXPECT_EQ(subjects, c.subjects) << c.daysBack << " " << c.firma.toStdString() << " " << c.text.toStdString();
    }
    // The last case lists nothing, so the body box must be empty and not keep the text of an
    // earlier mail.
    EXPECT_EQ(w->corpMM->toPlainText(), "");
}

} // namespace
