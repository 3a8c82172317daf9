// The customer display on a serial port, driven through a pseudo-terminal
// pair whose other end the test reads: the bytes of each display command,
// the unplugged display, and the settings window that keeps and tests it.

#include "fiscal/cmSetariAfisajClient.h"
#include "fixturaCasaMarcat.h"
#include "perechePty.h"
#include "common/utilityAfisajClient.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>


namespace {

// Sends text to a customer display through a pseudo-terminal and checks the exact bytes that
// arrive. The fixture switches option 140 on, points the port directory at a temporary one and
// starts the pair, so that "COM7" is found there; primit then returns what was written. The first
// tests call the afisajClient functions directly, and the last goes through the settings window,
// from refused input to saved rows and a test display.
class AfisajTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        principalFM()->optiune140 = 1;
        afisajClient::dosarPorturi = dosar.path();
        ASSERT_TRUE(afisajPty.porneste(dosar.filePath(QStringLiteral("COM7")), dosar.filePath(QStringLiteral("citire"))));
    }
    void TearDown() override
    {
        // The terminal pair lives in the temporary directory, so it is stopped first. The port
        // directory and the option are shared by the whole process and are reset so that later
        // tests don't inherit them.
        afisajPty.opreste();
        afisajClient::dosarPorturi.clear();
        principalFM()->optiune140 = 0;
        CasaMarcatTest::TearDown();
    }
    QByteArray primit() { return afisajPty.primit(); }

    AfisajPty afisajPty;
};

TEST_F(AfisajTest, TwoTextsOnATwoByTwentyDisplay)
{
    struct Caz
    {
        QString a, b;
        QByteArray octeti;
    };
    const QString a25 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    const QString b20 = QStringLiteral("abcdefghijklmnopqrst");
    const QString a50 = a25 + a25.toLower();
    // A display of 2 x 20 holds 40 characters after the form feed, with one space between the
    // texts. 25 + 1 + 10 fits whole; 25 + 1 + 20 does not, so the first text is cut to 20 and the
    // second to 19. With a blank second text the first may use all 40, but an empty one still
    // leaves the space.
    for (const Caz &c : {Caz{QStringLiteral("Total "), QStringLiteral("12,50"), "\fTotal  12,50"},
                         Caz{a25, b20.left(10), "\f" + a25.toLatin1() + " " + b20.left(10).toLatin1()},
                         Caz{a25, b20, "\f" + a25.left(20).toLatin1() + " " + b20.left(19).toLatin1()},
                         Caz{a50, QStringLiteral("  "), "\f" + a50.left(40).toLatin1()},
                         Caz{QStringLiteral("P\u00e2ine"), QString(), QByteArray("\fP\xe2ine ")}}) {
        SCOPED_TRACE(c.a.toStdString());
        EXPECT_TRUE(afisajClient::scrieAfisajClient(c.a, c.b, QStringLiteral("COM7"), 2, 20, true));
        EXPECT_EQ(primit(), c.octeti);
    }
}

TEST_F(AfisajTest, LongerTextIsCutAtTheSeparatorAndClearSendsCrFf)
{
    // The text has 11 characters for a display of 2 x 4 = 8. The expected bytes are the whole text
    // followed by the piece before the separator, without a second form feed.
    EXPECT_EQ(afisajClient::scrieTextAfisajClient(QStringLiteral("@"), QStringLiteral("abcdefghij@"),
                                                 QStringLiteral("COM7"), 2, 4, true),
              1);
    EXPECT_EQ(primit(), QByteArray("\fabcdefghij@abcdefghij"));
    // Lines of the point of sale: CR LF between them, each line feed goes out as CR LF.
    EXPECT_EQ(afisajClient::scrieTextAfisajClient(QStringLiteral("@"), QStringLiteral("Paine\r\nLapte"),
                                                 QStringLiteral("COM7"), 2, 20, false),
              1);
    // The CR already in the text stays and the line feed adds its own, so the pair arrives as CR
    // CR LF.
    EXPECT_EQ(primit(), QByteArray("\fPaine\r\r\nLapte"));
    EXPECT_EQ(afisajClient::golesteAfisajClient(QStringLiteral("COM7")), 1);
    EXPECT_EQ(primit(), QByteArray("\r\f"));
}

TEST_F(AfisajTest, AMissingDisplayOrOption140Off)
{
    testsupport::ScriptedDialogs d;
    // No COM9 exists in the port directory, so the display counts as unplugged. The last argument
    // decides whether the user is told.
    EXPECT_FALSE(afisajClient::scrieAfisajClient(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("COM9"), 2,
                                                20, false)); // no warning asked for
    d.expect("Afisajul client este deconectat!\r\nVerificati setarile din program (COMnn) pentru afisajul client sau "
             "dezactivati optiunea 140 din Administrare->Configurare APLICATIE.",
             platform::ui::Ok, "Atentionare");
    EXPECT_EQ(afisajClient::scrieTextAfisajClient(QStringLiteral("@"), QStringLiteral("x"), QStringLiteral("COM9"), 2,
                                                 20, true),
              0);
    // Clearing returns 1 even without a display; its 0 below means that the option is off.
    EXPECT_EQ(afisajClient::golesteAfisajClient(QStringLiteral("COM9")), 1); // nothing said
    d.verify();

    principalFM()->optiune140 = 0;
    EXPECT_FALSE(afisajClient::scrieAfisajClient(QStringLiteral("a"), QString(), QStringLiteral("COM7"), 2, 20, true));
    EXPECT_EQ(afisajClient::golesteAfisajClient(QStringLiteral("COM7")), 0);
    // COM7 is connected here, so the silence comes from the option alone.
    EXPECT_EQ(primit(), QByteArray());
}

TEST_F(AfisajTest, SettingsWindowSavesChecksDeletesAndTestsOnTheDisplay)
{
    // The window's model list needs these keys to select from; rows that are already there are
    // kept.
    company.exec(QStringLiteral("INSERT INTO cmafisajclient VALUES (1, 'Pole'), (2, 'Alt') ON CONFLICT DO NOTHING"));
    TcmSetariAfisajClientFM *w = cmSetariAfisajClientFM();
    w->show();
    ASSERT_TRUE(w->cmModelDBLCB->setKeyValue(QStringLiteral("1")));
    EXPECT_FALSE(w->mesajSetariDiverse140LL->isVisible());
    testsupport::ScriptedDialogs d;
    struct Refuz
    {
        // A pointer to member lets one loop blank a different box of the same window for each
        // message.
        QLineEdit *TcmSetariAfisajClientFM::*camp;
        const char *mesaj;
    };
    for (const Refuz &r :
         {Refuz{&TcmSetariAfisajClientFM::ipEB, "Atentie! Nu ati setat IP-ul calculatorului!."},
          Refuz{&TcmSetariAfisajClientFM::standByEB,
                "Atentie! Nu ati setat timpul (in minute) de intrare in stand by a afisajului client!\r\n.0 = afisajul "
                "nu se inchide"},
          Refuz{&TcmSetariAfisajClientFM::numarliniiEB,
                "Atentie! Nu ati specificat numarul de linii al afisajului client !"},
          Refuz{&TcmSetariAfisajClientFM::numarcaracterepelinieEB,
                "Atentie! Nu ati specificat numarul de caractere pe linie al afisajului client !"}}) {
        // The old text is put back after the refusal so that the next round fails only on its own
        // box. The single space shows that a blank entry counts as missing. The port is also unset
        // during these rounds, yet only the box's message appears, so the boxes are checked before
        // the port and the first failure ends the save.
        const QString vechi = (w->*r.camp)->text();
        (w->*r.camp)->setText(QStringLiteral(" "));
        d.expect(r.mesaj, platform::ui::Ok, "Atentionare");
        w->BitBtn1Click();
        (w->*r.camp)->setText(vechi);
    }
    d.expect("Atentie! Nu ati setat portul de comunicatie intre calculator si afisajul client!.", platform::ui::Ok,
             "Atentionare");
    w->BitBtn1Click(); // the port is still "-"
    d.verify();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmafisajclientsetari"), "0");

    w->comCB->setCurrentText(QStringLiteral("COM7"));
    // Zero is a valid stand-by time, meaning that the display is not switched off; only a blank
    // box is refused.
    w->standByEB->setText(QStringLiteral("0"));
    w->BitBtn1Click();
    w->BitBtn1Click(); // every save adds a row
    EXPECT_EQ(w->cmAsociereQ->recordCount(), 2);
    // Both saves stored the same values, so LIMIT 1 needs no ordering. The address, the message
    // and the 2 x 20 size were never typed in this test; they are what the window offers at the
    // start.
    EXPECT_TEXT(company.scalar("SELECT concat_ws('|', ip, idcmafisajclient, com, mesajpedisplay, timpinchidereafisaj, "
                               "numarlinii, numarcaracterepelinie) FROM cmafisajclientsetari LIMIT 1"),
                "127.0.0.1|1|COM7|BINE ATI VENIT !|0|2|20");
    // Only one of the two identical rows goes, so the deletion does not work by matching values.
    w->Stergeasociere1Click();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmafisajclientsetari"), "1");

    w->text2MM->setPlainText(QStringLiteral("test"));
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture
    // (used for the documentation).
    if (const QByteArray ecran = qgetenv("MERIVALTO_ECRAN"); !ecran.isEmpty())
        w->grab().save(QString::fromLocal8Bit(ecran));
    w->BitBtn2Click();
    // The stored message is the first text and text2MM the second: 16 + 1 + 4 characters, within
    // the 40 of the display, so nothing is cut.
    EXPECT_EQ(primit(), QByteArray("\fBINE ATI VENIT ! test"));
}

} // namespace
