// The scale at the till: this computer's settings, a direct reading from a
// pseudo-terminal pair (the test writes the scale's output into one end),
// and a reading through a small stand-in of the scale maker's program.

#include "fiscal/cmEmiteBonFiscal.h"
#include "fiscal/testeazaCantar.h"
#include "fixturaCasaMarcat.h"
#include "perechePty.h"
#include "platform/serial/portSerial.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

using testsupport::ScriptedDialogs;

class CantarBonFiscalTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        principalFM()->esteConectat = true;
        principalFM()->optiune45 = 1;
        principalFM()->optiune142 = 1;
        company.insertRow(QStringLiteral("cantar"), {{"idcantar", idCantar}, {"dencantar", "Cantar magazin"}});
        w = cmEmiteBonFiscalFM();
        w->show();
    }
    void TearDown() override
    {
        CasaMarcatTest::TearDown();
        capat.inchide();
        pty.opreste();
        TtesteazaCantarFM::dispozitive.clear();
    }

    void setariCantar(const QVariantMap &v)
    {
        company.exec(QStringLiteral("DELETE FROM cantarsetari"));
        QVariantMap rand{{"ip", "127.0.0.1"}, {"idcantar", idCantar}};
        for (auto it = v.begin(); it != v.end(); ++it)
            rand.insert(it.key(), it.value());
        company.insertRow(QStringLiteral("cantarsetari"), rand);
        w->citesteSetariCantar();
    }

    // The scale on COM7: a pseudo-terminal whose other end the test writes.
    void conecteazaCantar()
    {
        const QString cantar = dosar.filePath(QStringLiteral("cantar"));
        const QString test = dosar.filePath(QStringLiteral("test"));
        ASSERT_TRUE(pty.porneste(cantar, test));
        TtesteazaCantarFM::dispozitive.insert(QStringLiteral("COM7"), cantar);
        ASSERT_TRUE(capat.deschide(test));
    }

    // The scale maker's program: checks its arguments, refuses to run over
    // an answer left behind, writes the weight after two empty lines.
    QString programCantar()
    {
        const QString cale = dosar.filePath(QStringLiteral("cantar.sh"));
        QFile f(cale);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n"
                "[ $# -eq 4 ] && [ \"$1\" = COM2 ] && [ \"$3\" = CHEIE-9 ] && [ \"$4\" = kg ] || exit 3\n"
                "[ -e \"$2\" ] && exit 4\n"
                "printf '\\r\\n   \\r\\n 0.755\\r\\n1.000\\r\\n' > \"$2\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return cale;
    }

    const int idCantar = 4;
    TcmEmiteBonFiscalFM *w = nullptr;
    PerechePty pty;
    platform::serial::PortSerial capat;
};

TEST_F(CantarBonFiscalTest, SettingsOfThisComputer)
{
    struct Caz
    {
        const char *raspuns, *erori;
    };
    const Caz cazuri[] = {
        {"d:\\scale\\out.txt", "d:\\scale\\out.err"},
        {"d:\\scale.nou\\out.txt", "d:\\scale.err"}, // the first dot decides
        {"", "cantar.err"},
        {"raspuns", "err"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.raspuns);
        setariCantar({{"cantarcalefisierraspuns", c.raspuns}});
        EXPECT_TEXT(w->caleEroriCantar, c.erori);
    }

    // Not direct: the line and unit length are not taken.
    setariCantar({{"cantardirect", 0}, {"liniecantitate", 3}, {"caractereum", 2}, {"rezidentmode", 1},
                  {"com", "COM2"}, {"separatorzecimal", "."}});
    EXPECT_FALSE(w->cantarConectatDirect);
    EXPECT_EQ(w->linieCantitateCantar, 0);
    EXPECT_EQ(w->lungimeUmCantar, 0);
    EXPECT_FALSE(w->citireAutomataCantar);
    EXPECT_TEXT(w->portCantar, "COM2");
    EXPECT_TEXT(w->cantarBB->toolTip(), "Preia greutatea din Cantar magazin");
    EXPECT_TEXT(w->cantitateLL->text(), "Cant");

    setariCantar({{"cantardirect", 1}, {"liniecantitate", 3}, {"caractereum", 2}, {"rezidentmode", 1}});
    EXPECT_TRUE(w->cantarConectatDirect);
    EXPECT_EQ(w->linieCantitateCantar, 3);
    EXPECT_EQ(w->lungimeUmCantar, 2);
    EXPECT_TRUE(w->citireAutomataCantar);

    // No row at all, or a scale model that does not exist.
    company.exec(QStringLiteral("DELETE FROM cantarsetari"));
    w->citesteSetariCantar();
    EXPECT_FALSE(w->cantarConectatDirect);
    EXPECT_TEXT(w->portCantar, "");
    EXPECT_TEXT(w->cantarBB->toolTip(),
                "Model cantar neidentificat! Verificati setarile pentru cantar in program.");
    setariCantar({{"idcantar", idCantar + 100}});
    EXPECT_TEXT(w->cantarBB->toolTip(),
                "Model cantar neidentificat! Verificati setarile pentru cantar in program.");
}

// The weight on its line, the unit and the carriage return cut off, the
// scale's decimal point turned into the program's comma, blanks kept.
TEST_F(CantarBonFiscalTest, DirectReadingTakesTheWeightFromItsLine)
{
    conecteazaCantar();
    struct Caz
    {
        int linie;
        QByteArray cantarul;
        const char *cantitate;
    };
    const Caz cazuri[] = {
        {1, "  1.250 kg\r\n", "  1,250"},
        {0, "  1.250 kg\r\n", ""},                   // no line chosen: no weight
        {2, "  0.000 kg\r\n##  2.500 kg\r\n", "  2,500"}, // each piece 3 characters after the last
        {3, "  1.250 kg\r\n", ""},                   // fewer lines than asked
        {1, "", ""},                                 // the scale sent nothing
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.cantarul.constData());
        setariCantar({{"cantardirect", 1}, {"com", "COM7"}, {"liniecantitate", c.linie}, {"caractereum", 4},
                      {"separatorzecimal", "."}});
        if (!c.cantarul.isEmpty())
            capat.scrie(c.cantarul);
        QThread::msleep(30);
        w->cantarBB->click();
        EXPECT_TEXT(w->cantEB->text(), c.cantitate);
        EXPECT_TRUE(w->debugCantarMM->toPlainText().contains(QStringLiteral("Connected OK")));
        EXPECT_TRUE(w->debugCantarMM->toPlainText().endsWith(QStringLiteral("am inchis conexiunea cu succes")));
        EXPECT_TRUE(w->debugCantarMM->isHidden()); // shown only while debugging
    }

    // A port that does not open: no message box, the memo says why.
    w->activeazaDebugCantarMIClick();
    setariCantar({{"cantardirect", 1}, {"com", "COM19"}, {"liniecantitate", 1}});
    w->cantEB->setText(QStringLiteral("3"));
    w->cantarBB->click();
    EXPECT_TEXT(w->cantEB->text(), "");
    EXPECT_TRUE(w->debugCantarMM->toPlainText().endsWith(QStringLiteral("Connection ERROR")));
    EXPECT_TRUE(w->debugCantarMM->isVisible());
}

// Through the maker's program: its arguments, the first non-empty line of the
// answer, the answer of the last reading deleted first, and a failed run.
TEST_F(CantarBonFiscalTest, ReadingThroughTheMakersProgram)
{
    const QString raspuns = dosar.filePath(QStringLiteral("greutate.txt"));
    setariCantar({{"cantardirect", 0}, {"com", "COM2"}, {"cantarcalefisiercomanda", programCantar()},
                  {"cantarcalefisierraspuns", raspuns}, {"cantarserial", "CHEIE-9"}, {"cantarum", "kg"},
                  {"separatorzecimal", "."}});
    for (int citire = 1; citire <= 2; ++citire) {
        SCOPED_TRACE(citire);
        w->cantEB->clear();
        w->cantarBB->click();
        EXPECT_TEXT(w->cantEB->text(), " 0,755");
    }

    company.exec(QStringLiteral("UPDATE cantarsetari SET cantarum = 'g'"));
    w->citesteSetariCantar();
    ScriptedDialogs &d = *faraDialoguri;
    d.expect(QStringLiteral("Executia comenzii de citire din cantar!"), platform::ui::Ok, QStringLiteral("Eroare"));
    w->cantarBB->click();
    d.verify();
    EXPECT_TEXT(w->cantEB->text(), "");
    ASSERT_FALSE(d.seen().isEmpty());
    const QString text = d.seen().constLast();
    EXPECT_TRUE(text.contains(QStringLiteral("COM2 \"") + raspuns + QStringLiteral("\" *** g"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("CHEIE-9"))); // the program's key is not shown
    EXPECT_TRUE(text.contains(QStringLiteral("Deschideti fisierul ") + dosar.filePath(QStringLiteral("greutate.err"))));
}
