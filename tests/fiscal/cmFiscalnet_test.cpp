// The FiscalNet driver: "^" commands in whole hundredths, the answer file
// whose presence decides, the resident service and the reports.

#include "fiscal/cmFiscalnet.h"
#include "fixturaCasaMarcat.h"

using testsupport::ScriptedDialogs;

namespace {

// Expected commands, with each amount in whole units: 3,50 is 350, 0,755 is 755 thousandths and a
// 10% discount is 1000. A product name is cut after 22 characters and its rest follows on a TL
// line, while text lines break after 28. The letters are single bytes written as hex escapes; such
// an escape swallows any hex digit after it, so a letter from a to f directly behind one needs a
// split literal.
const QByteArray kFiscalnet = QByteArray("CF^RO123456\r\n"
                                         "S^P\xE2ine alb\xE3^350^2000^BUC^2^1\r\n"
                                         "DP^1000\r\n"
                                         "S^Ciocolat\xE3 am\xE3ruie cu a^4290^755^KG ^1^1\r\n"
                                         "TL^lune \xEEntregi \xBAi stafide\r\n"
                                         "S^Suc portocale^1200^1000^L  ^3^Bauturi\r\n"
                                         "TL^Incas.Fact. FS 12\r\n"
                                         "TL^Va multumim, reveniti cu dra\r\n"
                                         "TL^g!\r\n"
                                         "P^1^3000\r\n"
                                         "P^2^2069\r\n");

class FiscalnetTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        grupeTva(12);
        bon = bonDeReferinta();
        // The client's tax code produces the leading CF line; without it that command is absent,
        // as the later tests show.
        bon.codFiscalClient = QStringLiteral("RO123456");
        // A department name replaces the number in the last field of the sale, so this line ends
        // in Bauturi where the others end in 1.
        bon.linii[2].numeDepartament = QStringLiteral("Bauturi");
        modPlata(12, bon);
        // Chosen for two effects at once: the semicolon must come out as a comma, and the 30
        // characters must split into 28 and 2.
        mesajBon(QStringLiteral("Va multumim; reveniti cu drag!"));
        standin("fiscalnet");
    }
    BonFiscal bon;
};

TEST_F(FiscalnetTest, ReceiptCommandsAnswerAndLog)
{
    auto casa = CasaMarcat::creeaza(setari(12));
    ASSERT_TRUE(dynamic_cast<CMFiscalnet *>(casa.get()));
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Bon fiscal generat corect!"), platform::ui::Ok, QStringLiteral("SUCCES"));
        ASSERT_TRUE(casa->emiteBonFiscal(bon));
    }
    EXPECT_EQ(citeste(casa->fisierPrint), kFiscalnet);
    // The wait filled the blank response time but left the box hidden.
    EXPECT_TEXT(casa->timpRaspuns, QStringLiteral("4"));
    EXPECT_FALSE(casa->timpRaspunsVizibil);

    const int id = casa->salveazaLogBonFiscal(bon);
    // The log row is expected to carry the model number and the raw answer, including its line
    // end, so the text read from the answer file must reach the log untrimmed.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT idcmmodel || '|' || bonfiscalraspuns FROM cmlogbonfiscal "
                                              "WHERE idcmlogbonfiscal = %1")
                                   .arg(id)),
                QStringLiteral("12|OK\r\n"));
}

TEST_F(FiscalnetTest, VoidLinesPartialPaymentAndRefusedReceipts)
{
    CMFiscalnet casa(setari(12));
    bon.codFiscalClient.clear();
    bon.textPeBon.clear();
    mesajBon(QString());
    bon.plati[1].suma.clear();
    bon.plati[2] = {QStringLiteral("Tichete"), 0, 0, QStringLiteral("5,00")}; // register code 0: no payment line
    // A returned item, by its quantity or by its price: unsigned numbers.
    for (const auto &[cantitate, pret] : {std::pair{"-2", "3,00"}, std::pair{"2", "-3,00"}}) {
        // Taken afresh from the reference receipt, so the department is the number 1 again and no
        // sign from the previous round is left.
        bon.linii = {bonDeReferinta().linii.at(2)};
        bon.linii[0].cantitate = QString::fromLatin1(cantitate);
        bon.linii[0].pretCuTva = QString::fromLatin1(pret);
        bon.total = QStringLiteral("-6,00");
        ScriptedDialogs d;
        d.expect(QStringLiteral("Bon fiscal generat corect!"));
        ASSERT_TRUE(casa.emiteBonFiscal(bon)) << cantitate;
        // The VS command carries the direction, so price and quantity are both positive: -2 at
        // 3,00 and 2 at -3,00 give the same 300 and 2000. The unit is not padded here, unlike in a
        // sale, where L takes three characters. The cash payment is still written.
        EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("VS^Suc portocale^300^2000^L^3^1\r\nP^1^3000\r\n"));
    }

    // Paid short and accepted as partial: one line for what was paid.
    bon = bonDeReferinta();
    // Paying 20,00 of 50,69 is what brings up the partial payment question.
    bon.plati[0].suma = QStringLiteral("20");
    bon.plati[1].suma.clear();
    mesajBon(QString());
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Documentul este achitat partial?"));
        d.expect(QStringLiteral("Bon fiscal generat corect!"));
        ASSERT_TRUE(casa.emiteBonFiscal(bon));
    }
    // The three products collapse into one piece (1000 thousandths) priced at the sum paid, 2000.
    // Its name stays whole at 32 characters, although product names on a full receipt are cut
    // after 22.
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("S^Incas.Fact. FS 12 PLATA PARTIALA^2000^1000^BUC^2^1\r\n"
                                                    "TL^Incas.Fact. FS 12\r\n"
                                                    "P^1^2000\r\n"));

    // Refused before anything is run: both signs negative, a rate without a
    // register VAT group.
    struct Caz
    {
        const char *cantitate, *pret, *cota, *mesaj;
    };
    for (const Caz &c : {Caz{"-1", "-12,00", "5", "CANTITATEA si PRETUL la pozitia 0 sunt negative."},
                         Caz{"1", "12,00", "0", "La pozitia 1 din bonul fiscal cota de tva nu este corecta"}}) {
        // The receipts printed earlier in this test left an answer behind. It has to go first, or
        // its presence at the end would say nothing about whether the program ran.
        QFile::remove(casa.fisierRaspuns);
        bon = bonDeReferinta();
        bon.linii = {bon.linii.at(2)};
        bon.linii[0].cantitate = QString::fromLatin1(c.cantitate);
        bon.linii[0].pretCuTva = QString::fromLatin1(c.pret);
        bon.linii[0].cotaTva = QString::fromLatin1(c.cota);
        bon.plati = {};
        bon.total = QStringLiteral("0");
        ScriptedDialogs d;
        d.expect(QString::fromLatin1(c.mesaj), platform::ui::Ok, QStringLiteral("Atentionare"));
        EXPECT_FALSE(casa.emiteBonFiscal(bon)) << c.mesaj;
        EXPECT_FALSE(QFile::exists(casa.fisierRaspuns)) << c.mesaj;
    }
}

TEST_F(FiscalnetTest, NumberFields)
{
    const QString mii = QStringLiteral("."), zec = QStringLiteral(",");
    // Extra decimals are cut, not rounded: 15,999 gives 1599. Missing ones are filled with zeros,
    // the leading zero of 0,50 is dropped and a minus sign stays.
    for (const auto &[valoare, asteptat] : {std::pair{"15", "1500"}, std::pair{"15,5", "1550"},
                                            std::pair{"15,999", "1599"}, std::pair{"123.456,78", "12345678"},
                                            std::pair{"-3,50", "-350"}, std::pair{"0,50", "50"}})
        EXPECT_TEXT(CMFiscalnet::formateazaPret(QString::fromLatin1(valoare), mii, zec), QString::fromLatin1(asteptat));
    {
        // Ten characters once the separator is a point: refused, a blank field.
        ScriptedDialogs d;
        d.expect(QStringLiteral("Pretul produsului nu este corect!"), platform::ui::Ok, QStringLiteral("Atentionare"));
        EXPECT_TEXT(CMFiscalnet::formateazaPret(QStringLiteral("1.234.567,89"), mii, zec), QStringLiteral("  "));
    }
    // With three decimals, 0,5 becomes 500 and 1.234,5678 is cut to 1234567. Unlike a price, a
    // quantity loses its minus sign.
    for (const auto &[valoare, asteptat] :
         {std::pair{"0,5", "500"}, std::pair{"-2", "2000"}, std::pair{"1.234,5678", "1234567"}})
        EXPECT_TEXT(CMFiscalnet::formateazaCantitate(QString::fromLatin1(valoare), mii, zec, 3),
                    QString::fromLatin1(asteptat));
}

TEST_F(FiscalnetTest, LongNamesAndTheReceiptMessageOnTextLines)
{
    SetariCasaMarcat s = setari(12);
    // The 26 characters of the name divide exactly into 10 on the sale line and two text lines of
    // 8, so no empty TL line may follow.
    s.maxLungimeProdus = 10;
    s.maxLungimeMesajPublicitar = 8;
    qputenv("CASA_STANDIN_LATIME", "8");
    CMFiscalnet casa(s);
    bon = bonDeReferinta();
    bon.linii = {bon.linii.at(2)};
    bon.linii[0].denumire = QStringLiteral("Suc de portocale la sticla");
    bon.plati[1].suma.clear();
    bon.total = QStringLiteral("12,00");
    bon.textPeBon.clear();
    mesajBon(QStringLiteral("Multumim!")); // one character more than a line
    ScriptedDialogs d;
    d.expect(QStringLiteral("Bon fiscal generat corect!"));
    ASSERT_TRUE(casa.emiteBonFiscal(bon));
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("S^Suc de por^1200^1000^L  ^3^1\r\n"
                                                    "TL^tocale l\r\n"
                                                    "TL^a sticla\r\n"
                                                    "TL^Multumim\r\n"
                                                    "TL^!\r\n"
                                                    "P^1^3000\r\n"));
}

TEST_F(FiscalnetTest, AnswersOfTheProgram)
{
    struct Caz
    {
        const char *mod;
        QStringList mesaje;
    };
    const QList<Caz> cazuri = {
        // A device error: the exit status fails the receipt, the answer is not read.
        {"eroare:5", {QStringLiteral("Executia comenzii de tiparire a bonului fiscal eronata!")}},
        // No answer file after the run.
        {"gol",
         {QStringLiteral("Fisierul de raspuns de la casa de marcat nu a putut fi generat!"),
          QStringLiteral("Bonul fiscal a fost generat cu erori!")}},
        // The program never ends: stopped at the time limit.
        {"tacere", {QStringLiteral("Executia comenzii de tiparire a bonului fiscal eronata!")}},
    };
    // Each case gets a new driver and its own script. A failed exit status or a timeout gives a
    // single dialog, while a missing answer file gives two.
    for (const Caz &c : cazuri) {
        standin("fiscalnet", QString::fromLatin1(c.mod));
        CMFiscalnet casa(setari(12));
        ScriptedDialogs d;
        for (const QString &m : c.mesaje)
            d.expect(m);
        EXPECT_FALSE(casa.emiteBonFiscal(bon)) << c.mod;
        d.verify();
    }
    // Without an answer file set up, the receipt counts as printed after the wait.
    SetariCasaMarcat s = setari(12);
    s.fisierRaspuns.clear();
    standin("fiscalnet");
    CMFiscalnet casa(s);
    ScriptedDialogs d;
    d.expect(QStringLiteral("Bon fiscal generat corect!"), platform::ui::Ok, QStringLiteral("SUCCES"));
    EXPECT_TRUE(casa.emiteBonFiscal(bon));
}

TEST_F(FiscalnetTest, ResidentServiceOnTimeAndLate)
{
    SetariCasaMarcat s = setari(12);
    s.modRezident = QStringLiteral("1");
    // With a path that does not exist, a success can only come from the resident service and not
    // from a started program.
    s.caleFisierComanda = dosar.filePath(QStringLiteral("lipsa.exe")); // nothing is run
    {
        // Started before the receipt is issued, because the driver waits for the answer inside the
        // call. Its 100 ms delay is well within the 400 ms allowed.
        pornesteRezident(s.fisierPrint, 100);
        CMFiscalnet casa(s);
        casa.timpRaspuns = QStringLiteral("20"); // 400 ms here
        ScriptedDialogs d;
        d.expect(QStringLiteral("Bon fiscal generat corect!"));
        ASSERT_TRUE(casa.emiteBonFiscal(bon));
        // The service has taken the print file, so the commands are read under the name it leaves
        // behind. They must equal those of the mode that runs a program.
        EXPECT_EQ(citeste(s.fisierPrint + QStringLiteral(".preluat")), kFiscalnet);
    }
    // The service takes the file after the response time: not printed.
    pornesteRezident(s.fisierPrint, 1500);
    CMFiscalnet casa(s);
    // By the scale above, one unit is about 20 ms, far less than the 1500 ms the service takes, so
    // the wait ends without an answer.
    casa.timpRaspuns = QStringLiteral("1");
    ScriptedDialogs d;
    d.expect(QStringLiteral("Fisierul de raspuns de la casa de marcat nu a putut fi generat!"));
    d.expect(QStringLiteral("Bonul fiscal a fost generat cu erori!"));
    EXPECT_FALSE(casa.emiteBonFiscal(bon));
}

TEST_F(FiscalnetTest, Reports)
{
    CMFiscalnet casa(setari(12));
    for (const char *tip : {"X", "Z"}) {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Bon fiscal generat corect!"));
        casa.emiteRaport(QString::fromLatin1(tip));
        // A report is a single command with an empty parameter. The second round also shows that
        // the print file is replaced, since nothing of the X report remains before the Z.
        EXPECT_EQ(citeste(casa.fisierPrint), QByteArray(tip) + "^\r\n");
        EXPECT_EQ(citeste(casa.fisierRaspuns), QByteArray("OK\r\n"));
    }
}

} // namespace
