// The Eltrade driver: its command file taken by the resident program (a
// stand-in service), the answer and error files, and the reports.

#include "fiscal/cmEltrade.h"
#include "fixturaCasaMarcat.h"

#include "platform/db/query.h"

using testsupport::ScriptedDialogs;

namespace {

// Sends receipts as a command file that a separate resident process picks up, then checks what the
// driver makes of the answer file, the error file or silence. A driver object is created first,
// because the service needs its file paths, and the service must be running before the receipt is
// sent. Where no clear answer comes, scripted dialogs play the operator, whose choice settles the
// result. In the file below, price and quantity are whole numbers (3.50 is 350, 2.000 is 2000)
// while payments keep their point: #E130.00 is payment type 1 with 30.00.
const QByteArray kEltrade = QByteArray("%1^P\xE2ine alb\xE3^350^2000^2\r\n"
                                       "#P-1000\r\n"
                                       "%2^Ciocolat\xE3 am\xE3ruie ^4290^0755^1\r\n"
                                       "%3^Suc portocale^1200^1000^3\r\n"
                                       ":Incas.Fact. FS 12\r\n"
                                       "#E130.00\r\n"
                                       "#E220.69\r\n"
                                       "#E1\r\n");

class EltradeTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        // One driver second lasts 100 ms here, which keeps the cases that wait for a missing
        // service short.
        CasaMarcat::milisecundePeSecunda = 100;
        grupeTva(4);
        bon = bonDeReferinta();
        modPlata(4, bon);
    }
    // The stand-in service answers next to the print file.
    void serviciu(CMEltrade &casa, const QString &mod, int intarziereMs = 100)
    {
        // A child process gets its environment when it starts, so these variables must be set
        // before pornesteRezident().
        qputenv("CASA_STANDIN_MODEL", "eltrade");
        qputenv("CASA_STANDIN_MOD", mod.toLatin1());
        qputenv("CASA_STANDIN_RASPUNS", QFile::encodeName(casa.fisierRaspuns));
        qputenv("CASA_STANDIN_EROARE", QFile::encodeName(casa.fisierEroare));
        pornesteRezident(casa.fisierPrint, intarziereMs);
    }
    BonFiscal bon;
};

TEST_F(EltradeTest, ResidentProgramPrintsTheReceiptFile)
{
    CMEltrade casa(setari(4));
    // Both names come from the print file's name, with only the extension changed.
    EXPECT_TRUE(casa.fisierRaspuns.endsWith(QLatin1String("/bon.rep")));
    EXPECT_TRUE(casa.fisierEroare.endsWith(QLatin1String("/bon.err")));
    serviciu(casa, QStringLiteral("ok"));
    ASSERT_TRUE(casa.emiteBonFiscal(bon));
    EXPECT_EQ(citeste(casa.fisierPrint + QStringLiteral(".preluat")), kEltrade);
    EXPECT_TEXT(casa.timpRaspuns, QStringLiteral("8"));

    const int id = casa.salveazaLogBonFiscal(bon);
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM cmlogbonfiscal WHERE idcmlogbonfiscal = :id"));
    q.setParam(QStringLiteral("id"), id);
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("idcmmodel")).asInteger(), 4);
    // The file holds bytes in a one-byte code page and the log holds text, so the expected bytes
    // are decoded before comparing.
    EXPECT_TEXT(q.field(QStringLiteral("bonfiscaltrimis")).asString(), CasaMarcat::decodifica(kEltrade));
    EXPECT_TEXT(q.field(QStringLiteral("bonfiscalraspuns")).asString(), QStringLiteral("OK\r\n"));
}

TEST_F(EltradeTest, OutcomesOfTheResidentProgram)
{
    struct Caz
    {
        const char *nume;
        QString mod; // empty: no service runs
        // Text to look for and the button to press, in the order the dialogs appear.
        QList<QPair<QString, int>> dialoguri;
        bool tiparit;
        // Compared only in the cases that count as printed; there it is empty, as no valid answer
        // was read.
        QString raspunsLogat;
    };
    // The three buttons lead to different ends: No waits and asks again, Cancel gives up, and Yes
    // treats the receipt as printed after further confirmation.
    const QString finalizat = QStringLiteral("Bonul fiscal s-a finalizat de tiparit ?");
    const QList<Caz> cazuri = {
        {"device error in the error file",
         QStringLiteral("eroare:7"),
         {{QStringLiteral("3 - produsele au erori!"), platform::ui::No},
          {QStringLiteral("Bonul fiscal a fost generat cu erori!"), platform::ui::Ok}},
         false,
         {}},
        {"device error, operator saw it printed",
         QStringLiteral("eroare:7"),
         {{QStringLiteral("3 - produsele au erori!"), platform::ui::Yes},
          {QStringLiteral("nu a putut fi generat sau au fost erori"), platform::ui::Ok},
          {QStringLiteral("nu a putut fi generat sau au fost erori"), platform::ui::Yes}},
         true,
         QString()},
        {"empty answer refused",
         QStringLiteral("gol"),
         {{QStringLiteral("Nu s-a generat raspunsul"), platform::ui::No},
          {QStringLiteral("Bonul fiscal a fost generat cu erori!"), platform::ui::Ok}},
         false,
         {}},
        {"no service: the operator waits, then gives up",
         QString(),
         {{finalizat, platform::ui::No},
          {finalizat, platform::ui::Cancel},
          {QStringLiteral("Bonul fiscal a fost generat cu erori!"), platform::ui::Ok}},
         false,
         {}},
        {"no service: the operator says it printed",
         QString(),
         {{finalizat, platform::ui::Yes},
          {QStringLiteral("Tranzactia la casa de marcat nu s-a finalizat!"), platform::ui::Yes},
          {QStringLiteral("nu a putut fi generat sau au fost erori"), platform::ui::Ok},
          {QStringLiteral("nu a putut fi generat sau au fost erori"), platform::ui::Yes}},
         true,
         QString()},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // A new driver for each case, so that no answer text or state carries over from the one
        // before.
        CMEltrade casa(setari(4));
        if (!c.mod.isEmpty())
            serviciu(casa, c.mod);
        ScriptedDialogs d;
        for (const auto &m : c.dialoguri)
            d.expect(m.first, m.second);
        EXPECT_EQ(casa.emiteBonFiscal(bon), c.tiparit);
        d.verify();
        // Holds even where no service ran. A file left there could be printed later, after the
        // operator had already settled the receipt.
        EXPECT_FALSE(QFile::exists(casa.fisierPrint));
        if (c.tiparit)
            EXPECT_TEXT(casa.textRaspuns, c.raspunsLogat);
        // The next case uses the same paths, and a service still running could take its file or
        // write a late answer.
        for (QProcess *p : rezidenti)
            p->waitForFinished(5000);
    }
}

// A blank register group stops the receipt; the resident program would
// print a file left behind, so it is removed.
TEST_F(EltradeTest, LineWithBlankVatGroupRemovesTheUnfinishedFile)
{
    // A rate of 0 gets a group made of one space: the row exists, but its group is blank.
    const QString id = company.insertRow(QStringLiteral("cotatva"), {{"cotatva", 0}}, "idcotatva");
    company.insertRow(QStringLiteral("cmgrupatva"), {{"idcmmodel", 4}, {"grupatva", " "}, {"idcotatva", id.toInt()}});
    // Index 2 is the third line, hence position 3 in the message.
    bon.linii[2].cotaTva = QStringLiteral("0");
    CMEltrade casa(setari(4));
    ScriptedDialogs d;
    d.expect(QStringLiteral("La pozitia 3 din bonul fiscal"));
    EXPECT_FALSE(casa.emiteBonFiscal(bon));
    EXPECT_FALSE(QFile::exists(casa.fisierPrint));
}

TEST_F(EltradeTest, ReportsWriteOneCommandAndDoNotWait)
{
    CMEltrade casa(setari(4));
    casa.emiteRaportX();
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("$FI\r\n"));
    // Removed so that the check after the refused Z report cannot find the file of the X report.
    QFile::remove(casa.fisierPrint);
    {
        ScriptedDialogs d;
        // The Z report closes the day, so it asks first, and after a No nothing is written.
        d.answerNo(QStringLiteral("SE VA EMITE RAPORTUL Z DE INCHIDERE CASA!"));
        casa.emiteRaportZ();
    }
    EXPECT_FALSE(QFile::exists(casa.fisierPrint));
    ScriptedDialogs d;
    d.answerYes(QStringLiteral("SE VA EMITE RAPORTUL Z DE INCHIDERE CASA!"));
    casa.emiteRaportZ();
    // No service is running and no waiting dialog is expected, so the report must return as soon
    // as the file is written.
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("$FI\r\n"));
}

TEST_F(EltradeTest, NumberFormats)
{
    const QString m = QStringLiteral("."), z = QStringLiteral(",");
    // Extra decimals are cut, not rounded: 7,899 gives 789 and not 790.
    EXPECT_TEXT(CMEltrade::formateazaPret(QStringLiteral("7,899"), m, z), QStringLiteral("789"));
    EXPECT_TEXT(CMEltrade::formateazaPret(QStringLiteral("-3"), m, z), QStringLiteral("-300"));
    // Three decimals are filled in and the separator is dropped, but the leading zero stays: 0,5
    // becomes 0,500 and then 0500.
    EXPECT_TEXT(CMEltrade::formateazaCantitate(QStringLiteral("0,5"), m, z), QStringLiteral("0500"));
    // The thousands point goes, the decimal comma becomes a point, and zeros fill up the two
    // decimals asked for.
    EXPECT_TEXT(CMEltrade::formateazaZecimale(QStringLiteral("1.234,5"), m, z, 2), QStringLiteral("1234.50"));
}

} // namespace
