// The scale test window on a pseudo-terminal pair: the window reads one end
// as the scale's port, the test writes the scale's output into the other.

#include "fiscal/testeazaCantar.h"
#include "perechePty.h"
#include "platform/serial/portSerial.h"
#include "platform/ui/instances.h"
#include "support/poza.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

class TesteazaCantarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString cantar = dosar.filePath(QStringLiteral("cantar"));
        const QString test = dosar.filePath(QStringLiteral("test"));
        ASSERT_TRUE(pty.porneste(cantar, test));
        TtesteazaCantarFM::dispozitive.insert(QStringLiteral("COM3"), cantar);
        ASSERT_TRUE(capat.deschide(test));
        w = testeazaCantarFM();
        w->show();
    }
    void TearDown() override
    {
        platform::ui::destroyAllInstances();
        capat.inchide();
        pty.opreste();
        TtesteazaCantarFM::dispozitive.clear();
    }
    // Serves the window's events until the condition holds (3 s at most).
    static bool asteapta(const std::function<bool()> &conditie)
    {
        QElapsedTimer t;
        t.start();
        while (!conditie()) {
            if (t.elapsed() > 3000)
                return false;
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        return true;
    }
    void cantarul(const QByteArray &octeti) { capat.scrie(octeti); }
    QString jurnal() const { return w->Memo1->toPlainText(); }

    QTemporaryDir dosar;
    PerechePty pty;
    platform::serial::PortSerial capat; // the scale's side
    TtesteazaCantarFM *w = nullptr;
};

TEST_F(TesteazaCantarTest, ManualReadsAndPortChoice)
{
    EXPECT_TRUE(jurnal().startsWith(QStringLiteral("Selectati portul de comunicatie cu cantarul")));
    w->citesteManualBTClick();
    EXPECT_TEXT(w->connectionStatusLL->text(), QStringLiteral("Connection ERROR")) << "no port chosen";

    w->comCBX->setCurrentText(QStringLiteral("COM3"));
    EXPECT_TEXT(w->connectionStatusLL->text(), QStringLiteral("Connected OK"));
    w->Memo1->clear();
    cantarul("ST,GS,+0001.250kg\r\n");
    w->citesteManualBTClick();
    EXPECT_TRUE(jurnal().startsWith(QStringLiteral("ST,GS,+0001.250kg"))) << jurnal().toStdString();

    // No answer: nothing added, and the read gives up quickly.
    const QString inainte = jurnal();
    QElapsedTimer t;
    t.start();
    w->citesteManualBTClick();
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(jurnal(), inainte);

    // 120 bytes at once: three reads of 50, 50 and 20.
    w->Memo1->clear();
    cantarul(QByteArray(120, 'x'));
    QThread::msleep(50);
    for (const int lungime : {50, 100, 120}) {
        w->citesteManualBTClick();
        EXPECT_EQ(jurnal().size(), lungime);
    }

    // A port that cannot be opened.
    w->comCBX->setCurrentText(QStringLiteral("COM19"));
    EXPECT_TEXT(w->connectionStatusLL->text(), QStringLiteral("Connection ERROR"));
    EXPECT_EQ(w->portCantar, nullptr);
}

TEST_F(TesteazaCantarTest, ReaderThread)
{
    // Ticked with no port: no reader, the status untouched, no manual reads.
    w->citesteAutomatCB->setChecked(true);
    w->citesteAutomatCBClick();
    EXPECT_EQ(w->firCitireCantar, nullptr);
    EXPECT_TEXT(w->connectionStatusLL->text(), QStringLiteral("NOT CONNECTED"));
    EXPECT_FALSE(w->citesteManualBT->isEnabled());
    w->citesteAutomatCB->setChecked(false);
    w->citesteAutomatCBClick();
    EXPECT_TRUE(w->citesteManualBT->isEnabled());

    w->comCBX->setCurrentText(QStringLiteral("COM3"));
    w->Memo1->clear();
    w->citesteAutomatCB->setChecked(true);
    w->citesteAutomatCBClick();
    ASSERT_NE(w->firCitireCantar, nullptr);
    // A frame cut in two arrives whole; garbage bytes follow as they came.
    cantarul("ST,GS,");
    QThread::msleep(150);
    cantarul("+0001.250kg\r\n");
    cantarul(QByteArray("\x01\xff?", 3));
    EXPECT_TRUE(asteapta([&] { return jurnal().contains(QStringLiteral("ST,GS,+0001.250kg")); }))
        << jurnal().toStdString();
    EXPECT_TRUE(asteapta([&] { return jurnal().endsWith(QStringLiteral("?")); }));

    // Keys typed in the log go to the scale; "~" is not shown, Enter is.
    QChar tilda = QLatin1Char('~'), enter = QLatin1Char('\r');
    w->Memo1KeyPress(tilda);
    w->Memo1KeyPress(enter);
    EXPECT_TRUE(tilda.isNull());
    EXPECT_EQ(enter, QLatin1Char('\r'));
    QByteArray primit;
    EXPECT_TRUE(asteapta([&] {
        primit += capat.citeste(50, 10);
        return primit.size() >= 2;
    }));
    EXPECT_EQ(primit, QByteArray("~\r"));
    testsupport::salveazaPoza(w);

    // Unticked: the reader ends by itself after its current read.
    w->citesteAutomatCB->setChecked(false);
    w->citesteAutomatCBClick();
    EXPECT_TRUE(asteapta([&] { return w->firCitireCantar == nullptr; }));
    EXPECT_TRUE(w->citesteManualBT->isEnabled());
    // Nothing is read while no reader runs; a manual read then takes it.
    cantarul("ST,GS,+0002.000kg\r\n");
    QThread::msleep(200);
    EXPECT_FALSE(jurnal().contains(QStringLiteral("+0002.000kg")));
    w->citesteManualBTClick();
    EXPECT_TRUE(jurnal().contains(QStringLiteral("+0002.000kg")));

    // Unticked and ticked again at once, then a port change while it reads:
    // the reader is stopped before the port is closed.
    w->citesteAutomatCB->setChecked(true);
    w->citesteAutomatCBClick();
    w->citesteAutomatCB->setChecked(false);
    w->citesteAutomatCBClick();
    w->citesteAutomatCB->setChecked(true);
    w->citesteAutomatCBClick();
    ASSERT_NE(w->firCitireCantar, nullptr);
    cantarul("ST,GS,+0003.000kg\r\n");
    EXPECT_TRUE(asteapta([&] { return jurnal().contains(QStringLiteral("+0003.000kg")); }));
    w->comCBX->setCurrentText(QStringLiteral("-"));
    EXPECT_EQ(w->firCitireCantar, nullptr);
    EXPECT_TEXT(w->connectionStatusLL->text(), QStringLiteral("Connection ERROR"));
}

} // namespace
