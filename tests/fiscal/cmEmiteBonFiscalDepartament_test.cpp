// The department printer ticket of the till: the ticket and the day's log
// byte for byte, the site's print script run on the ticket, its failure, a
// missing folder, and the clear button.

#include "fixturaTejghea.h"

#include "common/office/officeAutomation.h"
#include "support/poza.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class DepartamentTest : public TejgheaTest
{
protected:
    void SetUp() override
    {
        TejgheaTest::SetUp();
        principalFM()->denumireEmitent = QStringLiteral("Magazinul Nostru SRL");
        dosarInainte = TcmEmiteBonFiscalFM::dosarImprimantaDepartament;
        TcmEmiteBonFiscalFM::dosarImprimantaDepartament = dosar.filePath(QStringLiteral("imprimantaDepartament"));
        QDir().mkpath(TcmEmiteBonFiscalFM::dosarImprimantaDepartament + QStringLiteral("/log"));
        // The site's script: "prints" the ticket by copying it.
        script(QStringLiteral("cat bon.txt >> imprimanta.txt\n"));
    }
    void TearDown() override
    {
        TcmEmiteBonFiscalFM::dosarImprimantaDepartament = dosarInainte;
        TejgheaTest::TearDown();
    }
    void script(const QString &text)
    {
        QFile f(cale(QStringLiteral("tiparesteBon.bat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toLatin1());
    }
    static QString cale(const QString &nume)
    {
        return TcmEmiteBonFiscalFM::dosarImprimantaDepartament + QLatin1Char('/') + nume;
    }
    static QString logulZilei()
    {
        return cale(QStringLiteral("log/") + office::citesteMomentServer().toString(QStringLiteral("yyyyMMdd")));
    }
    // The file with each server moment replaced by "<moment>".
    static QByteArray faraMoment(const QString &fisier)
    {
        QString t = QString::fromLatin1(citeste(fisier));
        t.replace(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d")),
                  QStringLiteral("<moment>"));
        return t.toLatin1();
    }
    QString dosarInainte;
};

// The values are the list's own texts, as it shows them.
const QByteArray kBon = "Magazinul Nostru SRL\r\n"
                        "------------------------\r\n"
                        "PROFORMA\r\n"
                        "Apa\r\n"
                        "     1 BUC X 11,90 = 11,9\r\n"
                        "Paine\r\n"
                        "     1 BUC X 10,90 = 10,9\r\n"
                        "-------------------\r\n"
                        "Total de plata : 22,80\r\n"
                        "\r\n"
                        "Va multumim!\r\n"
                        "<moment>\r\n\r\n\r\n\r\n.\r\n\r\n ";

const QByteArray kLog = "Apa@1@BUC@11,90@11,9@casier@<moment>\r\n"
                        "Paine@1@BUC@10,90@10,9@casier@<moment>\r\n"
                        "@@@@@casier@<moment>@Total de plata@22,80\r\n"
                        "-------------------\r\n";

TEST_F(DepartamentTest, TicketAndLogAsWrittenAndPrintedBySiteScript)
{
    TcmEmiteBonFiscalFM *w = compune({QStringLiteral("A1"), QStringLiteral("P1")});
    EXPECT_FALSE(w->stergeProduseleBB->isVisible());
    QTest::keyClick(w->codReperEB, Qt::Key_F9);
    EXPECT_TEXT(faraMoment(cale(QStringLiteral("bon.txt"))), kBon);
    EXPECT_TEXT(faraMoment(logulZilei()), kLog);
    EXPECT_EQ(citeste(cale(QStringLiteral("imprimanta.txt"))), citeste(cale(QStringLiteral("bon.txt"))));
    EXPECT_TRUE(w->stergeProduseleBB->isVisible());
    EXPECT_EQ(w->focusWidget(), w->stergeProduseleBB);
    testsupport::salveazaPoza(w);

    // F9 on the clear button prints the same ticket again: the ticket file
    // holds it once, the day's log and the printer twice.
    QTest::keyClick(w->stergeProduseleBB, Qt::Key_F9);
    EXPECT_TEXT(faraMoment(cale(QStringLiteral("bon.txt"))), kBon);
    EXPECT_TEXT(faraMoment(logulZilei()), kLog + kLog);
    EXPECT_TEXT(faraMoment(cale(QStringLiteral("imprimanta.txt"))), kBon + kBon);

    // The clear button empties the list for the next customer, totals stay.
    w->stergeProduseleBB->click();
    EXPECT_EQ(w->ListView2->itemCount(), 0);
    EXPECT_FALSE(w->stergeProduseleBB->isVisible());
    EXPECT_TEXT(w->totalFactEB->text(), "22,80");
    EXPECT_EQ(w->focusWidget(), w->codReperEB);
}

TEST_F(DepartamentTest, EmptyListFailingScriptAndMissingFolder)
{
    // An empty list: the header and the total; the log has the total line only.
    TcmEmiteBonFiscalFM *w = compune({});
    script(QStringLiteral("exit 3\n"));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Executia comenzii de printare!\r\nComanda executata este\r\n/bin/sh ")
                     + QDir::toNativeSeparators(cale(QStringLiteral("tiparesteBon.bat"))),
                 platform::ui::Ok, QStringLiteral("Eroare"));
        w->cantEB->setText(QStringLiteral("5"));
        QTest::keyClick(w->descrServEB, Qt::Key_F9);
    }
    EXPECT_TEXT(QString::fromLatin1(faraMoment(cale(QStringLiteral("bon.txt")))),
                QStringLiteral("Magazinul Nostru SRL\r\n------------------------\r\nPROFORMA\r\n-------------------\r\n"
                               "Total de plata : %1\r\n\r\nVa multumim!\r\n<moment>\r\n\r\n\r\n\r\n.\r\n\r\n ")
                    .arg(w->totalFactEB->text()));
    EXPECT_TEXT(QString::fromLatin1(faraMoment(logulZilei())),
                QStringLiteral("@@@@@casier@<moment>@Total de plata@%1\r\n-------------------\r\n")
                    .arg(w->totalFactEB->text()));
    EXPECT_TEXT(w->cantEB->text(), "");
    EXPECT_EQ(w->focusWidget(), w->cantEB);

    // No folder: the message, nothing written, the list kept.
    w->close();
    w = compune({QStringLiteral("A1")});
    TcmEmiteBonFiscalFM::dosarImprimantaDepartament = dosar.filePath(QStringLiteral("lipsa"));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Eroare generare fisier!"), platform::ui::Ok)
            .expect(QStringLiteral("Eroare generare fisier!"), platform::ui::Ok)
            .expect(QStringLiteral("Nu s-a generat fisierul ") + QDir::toNativeSeparators(cale(QStringLiteral("bon.txt"))),
                    platform::ui::Ok, QStringLiteral("Atentie"));
        QTest::keyClick(w->ListView2, Qt::Key_F9);
    }
    EXPECT_FALSE(QDir(dosar.filePath(QStringLiteral("lipsa"))).exists());
    EXPECT_EQ(w->ListView2->itemCount(), 1);
}

} // namespace
