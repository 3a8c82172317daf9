// The till's customer display, on a pseudo-terminal pair whose other end the
// test reads: what the cashier types, the selected line, the whole receipt,
// the welcome text and total of the timer, stand-by, and nothing at all
// while option 140 is off.

#include "fixturaFereastraBon.h"
#include "perechePty.h"

#include "common/utilityAfisajClient.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>


// Drives the receipt window and reads the bytes it sends to a customer display, with a
// pseudo-terminal in place of the serial port. Option 140, the port folder and the settings row
// must be in place before the window opens, as the tests read the chosen port and the active flag
// right after opening. Reading takes the bytes away, so the tests often read once just to drop
// earlier output before the step they check. This macro compares as std::string, which keeps
// control bytes such as form feed and shows them in a failure message.
#define EXPECT_OCTETI(a, b) EXPECT_EQ(QByteArray(a).toStdString(), QByteArray(b).toStdString())

namespace {

class AfisajBonTest : public FereastraBonTest
{
protected:
    void SetUp() override
    {
        FereastraBonTest::SetUp();
        principalFM()->optiune140 = 1;
        // Port names are looked up in the test's own folder, so COM7 opens the pseudo-terminal
        // made below and not a real port.
        afisajClient::dosarPorturi = dosar.path();
        ASSERT_TRUE(afisajPty.porneste(dosar.filePath(QStringLiteral("COM7")), dosar.filePath(QStringLiteral("citire"))));
        casa(1, "datecs");
    }
    void TearDown() override
    {
        // Option 140 and the port folder are shared by the whole program and would otherwise leak
        // into later tests.
        afisajPty.opreste();
        afisajClient::dosarPorturi.clear();
        principalFM()->optiune140 = 0;
        FereastraBonTest::TearDown();
    }
    void afisaj(const QString &ip, const QString &port, int linii, int minuteStandBy = 0)
    {
        // Must be called before the window is opened. Zero stand-by minutes means that the display
        // is not cleared.
        company.insertRow(QStringLiteral("cmafisajclientsetari"), {{"ip", ip},
                                                                    {"com", port},
                                                                    {"numarlinii", linii},
                                                                    {"numarcaracterepelinie", 20},
                                                                    {"mesajpedisplay", "Bine ati venit"},
                                                                    {"timpinchidereafisaj", minuteStandBy}});
    }
    QByteArray primit() { return afisajPty.primit(); }

    AfisajPty afisajPty;
};

TEST_F(AfisajBonTest, TypingTheSelectedLineAndTheTotalAreEchoedButNotWhatTheProgramFills)
{
    afisaj(QStringLiteral("127.0.0.1"), QStringLiteral("COM7"), 2);
    TcmEmiteBonFiscalFM *w = deschideActiva();
    ASSERT_TRUE(w->afisajClientActiv);
    primit();

    // The focus comes first, because a field is echoed only while the cashier is in it.
    w->descrServEB->setFocus();
    w->descrServEB->setText(QStringLiteral("Paine "));
    // Form feed clears the display, then come the label and the text without its trailing space.
    EXPECT_OCTETI(primit(), QByteArray("\fProdus  Paine"));
    w->cantEB->setFocus();
    w->cantEB->setText(QStringLiteral("2"));
    EXPECT_OCTETI(primit(), QByteArray("\fCantitate  2"));
    // Filled by the program while the quantity has the focus: not shown.
    w->descrServEB->setText(QStringLiteral("Lapte"));
    EXPECT_OCTETI(primit(), QByteArray());

    linie(w, QStringLiteral("Paine"), QStringLiteral("2"), QStringLiteral("3"));
    primit();
    w->ListView2->selectRow(0);
    // Selecting a row in code is not a click, so the signal is sent by hand.
    Q_EMIT w->ListView2->itemClicked(w->ListView2->item(0), 0);
    // The line, then (option 140) the whole receipt.
    EXPECT_OCTETI(primit(), QByteArray("\fPaine 2BUCX3=6") + "\fPaine\r\r\n2BUCX3=6\r\r\n\r\r\nTotal = 6,00");

    // Entering the total field is enough to show it; nothing is typed.
    w->totalFactEB->setFocus();
    EXPECT_OCTETI(primit(), QByteArray("\fTotal  6,00"));
}

TEST_F(AfisajBonTest, TimersWelcomeTotalAndStandBy)
{
    afisaj(QStringLiteral("127.0.0.1"), QStringLiteral("COM7"), 2, 3);
    TcmEmiteBonFiscalFM *w = deschide();
    primit();
    // Stand-by after 3 minutes; the total timer runs only with the box unticked.
    EXPECT_TRUE(w->TimerStandBy->isActive());
    // 3 minutes x 60 x 1000 ms.
    EXPECT_EQ(w->TimerStandBy->interval(), 180000);
    EXPECT_TRUE(w->dezactiveazaTimerCB->isChecked());
    EXPECT_FALSE(w->Timer1->isActive());
    w->dezactiveazaTimerCB->click();
    EXPECT_TRUE(w->Timer1->isActive());

    // The handlers are called directly, so the test does not have to wait for the timers.
    w->Timer1Timer();
    EXPECT_OCTETI(primit(), "\fBine ati venit " + w->dataEB->text().toLatin1());
    // With no lines the welcome text is shown and the next tick is about 17 minutes away; once
    // there is a total it comes after 15 seconds.
    EXPECT_EQ(w->Timer1->interval(), 1000000);
    linie(w, QStringLiteral("Paine"), QStringLiteral("1"), QStringLiteral("3"));
    primit();
    w->Timer1Timer();
    EXPECT_OCTETI(primit(), QByteArray("\fTotal 3,00 "));
    EXPECT_EQ(w->Timer1->interval(), 15000);

    w->TimerStandByTimer();
    EXPECT_OCTETI(primit(), QByteArray("\r\f"));
    EXPECT_TRUE(w->afisajClientInStandBy);
    // About 28 hours, which in practice keeps the timer from writing over the cleared display.
    EXPECT_EQ(w->Timer1->interval(), 100000000);
    // A display cleared stays blank when the window closes.
    w->close();
    EXPECT_OCTETI(primit(), QByteArray());
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_FALSE(w->TimerStandBy->isActive());
}

TEST_F(AfisajBonTest, ClosingWritesTheWelcomeTextAndStandByZeroNeverClears)
{
    afisaj(QStringLiteral("127.0.0.1"), QStringLiteral("COM7"), 2, 0);
    TcmEmiteBonFiscalFM *w = deschide();
    primit();
    EXPECT_FALSE(w->TimerStandBy->isActive());
    w->close();
    // Outside stand-by, closing leaves the welcome text and the date for the next customer.
    EXPECT_OCTETI(primit(), "\fBine ati venit " + w->dataEB->text().toLatin1());
}

TEST_F(AfisajBonTest, AFourLineDisplayShowsTheLastThreeLinesAndTheTotal)
{
    afisaj(QStringLiteral("127.0.0.1"), QStringLiteral("COM7"), 4);
    TcmEmiteBonFiscalFM *w = deschide();
    // Five lines of 1 x 2 make the total 10,00, although only three of them fit.
    for (int i = 1; i <= 5; ++i)
        linie(w, QStringLiteral("Produs numarul %1 cu nume lung").arg(i), QStringLiteral("1"), QStringLiteral("2"));
    primit();
    w->afiseazaBonPeAfisaj();
    QByteArray asteptat = "\f";
    for (int i = 3; i <= 5; ++i)
        asteptat += QStringLiteral("Produs numarul %1 cu nume lung").arg(i).left(20).toLatin1() +
                    "\r\r\n1BUCX2=2\r\r\n";
    EXPECT_OCTETI(primit(), asteptat + "\r\r\nTotal = 10,00");
}

TEST_F(AfisajBonTest, TheRowWithTheLongerAddressIsUsedAndOption140OffWritesNothing)
{
    const QString ip = utilityFM()->citesteAdresaIpLocala();
    afisaj(QStringLiteral("127.0.0.1"), QStringLiteral("COM7"), 2);
    // On a machine whose own address is the loopback one, a second row would have the same
    // address, so it is left out.
    if (ip != QLatin1String("127.0.0.1"))
        afisaj(ip, QStringLiteral("COM9"), 2);
    {
        TcmEmiteBonFiscalFM *w = deschide();
        EXPECT_EQ(w->portAfisajClient, ip.size() > 9 ? QStringLiteral("COM9") : QStringLiteral("COM7")) << ip.toStdString();
        w->close();
        primit();
    }
    // Leaves the row whose port the test can read, so that silence below is due to option 140 and
    // not to another port.
    company.exec(QStringLiteral("DELETE FROM cmafisajclientsetari WHERE ip <> '127.0.0.1'"));
    principalFM()->optiune140 = 0;
    TcmEmiteBonFiscalFM *w = deschideActiva();
    EXPECT_FALSE(w->afisajClientActiv);
    EXPECT_TRUE(w->dezactiveazaTimerCB->isHidden());
    w->descrServEB->setFocus();
    w->descrServEB->setText(QStringLiteral("Paine"));
    w->Timer1Timer();
    w->TimerStandByTimer();
    w->close();
    // One read covers the typing, both timers and the closing.
    EXPECT_OCTETI(primit(), QByteArray());
}

} // namespace

namespace {

// Each line added shows on the display: its name, then quantity, unit, price
// with VAT and value without spaces.
TEST_F(AfisajBonTest, AnAddedLineIsEchoedWithItsQuantityPriceAndValue)
{
    afisaj(QStringLiteral("127.0.0.1"), QStringLiteral("COM7"), 2);
    TcmEmiteBonFiscalFM *w = deschide();
    primit();
    // 10 without VAT at 19% becomes 11,90 with VAT.
    w->faraTvaRB->setChecked(true);
    linie(w, QStringLiteral("Paine"), QStringLiteral("2"), QStringLiteral("10"));
    ASSERT_EQ(w->ListView2->itemCount(), 1);
    // The value is 2 x 11,90 = 23,80 and loses its last zero, while the price keeps both decimals.
    EXPECT_OCTETI(primit(), QByteArray("\fPaine 2BUCX11,90=23,8"));
}

} // namespace
