// The Partner driver: ";" lines, register codes, value and percent
// discounts, comments in pieces, the program's switches and its answer.

#include "fiscal/cmPartner.h"
#include "fixturaCasaMarcat.h"

using testsupport::ScriptedDialogs;

namespace {

// The second field is put together and cut at 13 characters: 123 + 57 + 999999 + "In" for the
// bread, where the receipt text fills what is left. Names are cut at 24 characters, numbers use a
// point, and quantities have three decimals. A D line carries no product code, so it has to come
// directly after the S line it belongs to.
const QByteArray kPartner = QByteArray("S;12357999999In;P\xE2ine alb\xE3;3.50;2.000;1;1;2;;\r\n"
                                       "D;2;10.00;;;;\r\n"
                                       "S;58999999Incas;Ciocolat\xE3 am\xE3ruie cu alu;42.90;0.755;2;1;1;;\r\n"
                                       "S;999999Incas.F;Suc portocale;12.00;1.000;1;1;3;;\r\n"
                                       "C;Incas.Fact. FS 12;;;;;\r\n"
                                       "T;1;30.00;;\r\n"
                                       "T;2;20.69;;\r\n");

class PartnerTest : public CasaMarcatTest
{
protected:
    // The two product codes are chosen to differ: 123 is short enough to enter the register code,
    // while the 13-digit one is left out and the line falls back on its idReper 58. modPlata comes
    // after the receipt is filled, since it works on that object.
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        grupeTva(5);
        bon = bonDeReferinta();
        bon.linii[0].codProdus = QStringLiteral("123");
        bon.linii[0].idReper = QStringLiteral("57");
        bon.linii[1].codProdus = QStringLiteral("5941234567890");
        bon.linii[1].idReper = QStringLiteral("58");
        modPlata(5, bon);
        standin("partner");
        // The reports write their switches to this file, which Reports reads back. The variable is
        // set for the whole process, so that a program started from the driver inherits it.
        qputenv("CASA_STANDIN_RAPORT", QFile::encodeName(dosar.filePath(QStringLiteral("raport.txt"))));
    }
    // A receipt of one plain line, paid in cash.
    static BonFiscal bonSimplu()
    {
        // This starts from a new reference receipt, not from the fixture's bon, so the codes set
        // in SetUp are absent and the register code is a bare 999999 when there is no text. The
        // second payment is reset as a whole, leaving 12,00 in cash equal to the total.
        BonFiscal b = bonDeReferinta();
        b.linii = {b.linii.at(2)};
        b.plati[0].suma = QStringLiteral("12,00");
        b.plati[1] = {};
        b.textPeBon.clear();
        b.total = QStringLiteral("12,00");
        return b;
    }
    BonFiscal bon;
};

TEST_F(PartnerTest, ReceiptLinesAnswerAndLog)
{
    auto casa = CasaMarcat::creeaza(setari(5));
    ASSERT_TRUE(dynamic_cast<CMPartner *>(casa.get()));
    ASSERT_TRUE(casa->emiteBonFiscal(bon));
    EXPECT_EQ(citeste(casa->fisierPrint), kPartner);
    // The log must be saved after the receipt is issued, because the row takes the answer of that
    // run. The answer is kept as it came, with its line end.
    const int id = casa->salveazaLogBonFiscal(bon);
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT idcmmodel || '|' || bonfiscalraspuns FROM cmlogbonfiscal "
                                              "WHERE idcmlogbonfiscal = %1")
                                   .arg(id)),
                QStringLiteral("5|OK\r\n"));
}

TEST_F(PartnerTest, RegisterCodes)
{
    struct Caz
    {
        const char *cod, *id, *text, *asteptat;
    };
    // The order is product code, idReper, 999999, then the text, cut at 13 characters. "ABC" is
    // dropped because it is not a number and the 13-digit code because it is too long. A short
    // result is not padded: 999999Fact 7 has 12 characters, while 12357999999 has room for just
    // "Fa".
    for (const Caz &c : {Caz{"123", "57", "", "12357999999"}, Caz{"ABC", "57", "", "57999999"},
                         Caz{"5941234567890", "57", "", "57999999"}, Caz{"", "", "", "999999"},
                         Caz{"", "", "Fact 7", "999999Fact 7"}, Caz{"123", "57", "Fact 7", "12357999999Fa"}}) {
        LinieBonFiscal l;
        l.codProdus = QString::fromLatin1(c.cod);
        l.idReper = QString::fromLatin1(c.id);
        EXPECT_TEXT(CMPartner::codCasaMarcat(l, QString::fromLatin1(c.text)), QString::fromLatin1(c.asteptat));
    }
}

TEST_F(PartnerTest, ReturnsPercentsCommentsAndPayments)
{
    CMPartner casa(setari(5));
    BonFiscal b = bonSimplu();
    LinieBonFiscal retur = b.linii.at(0);
    retur.cantitate = QStringLiteral("-1");
    retur.valoare = QStringLiteral("-12,00");
    LinieBonFiscal adaos = b.linii.at(0);
    adaos.coeficient = QStringLiteral("10");
    // The markup line comes first because the return produces no S line of its own. It gives
    // D;0;12.00, an amount without a sign, right after the D;3;10.00 of the markup.
    b.linii = {adaos, retur};
    // Pieces are 23 characters long and cut without regard to words: 51 characters give 23 + 23 +
    // 5. The first 7 also fill the register code, hence 999999Comanda.
    b.textPeBon = QStringLiteral("Comanda 4711 livrata la domiciliu, platita integral"); // three pieces
    b.plati[0].suma = QStringLiteral("0");
    b.total = QStringLiteral("0");
    ASSERT_TRUE(casa.emiteBonFiscal(b));
    // The returned item is only a value discount; "0" pays nothing: a bare "T;".
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("S;999999Comanda;Suc portocale;12.00;1.000;1;1;3;;\r\n"
                                                    "D;3;10.00;;;;\r\n"
                                                    "D;0;12.00;;;;\r\n"
                                                    "C;Comanda 4711 livrata la;;;;;\r\n"
                                                    "C; domiciliu, platita int;;;;;\r\n"
                                                    "C;egral;;;;;\r\n"
                                                    "T;\r\n"));

    // A comment of exactly two pieces gives two lines.
    b = bonSimplu();
    b.textPeBon = QStringLiteral("Comanda 4711 livrata la domiciliu, platita int");
    // The length guards the case itself: 46 is twice 23, the point where a loop that runs once too
    // often would add an empty C line. Changing the text without keeping this length would lose
    // the case.
    ASSERT_EQ(b.textPeBon.size(), 46);
    ASSERT_TRUE(casa.emiteBonFiscal(b));
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("S;999999Comanda;Suc portocale;12.00;1.000;1;1;3;;\r\n"
                                                    "C;Comanda 4711 livrata la;;;;;\r\n"
                                                    "C; domiciliu, platita int;;;;;\r\n"
                                                    "T;1;12.00;;\r\n"));
}

TEST_F(PartnerTest, NegativePriceAskedLineByLine)
{
    CMPartner casa(setari(5));
    BonFiscal b = bonSimplu();
    LinieBonFiscal corectie = b.linii.at(0);
    corectie.pretCuTva = QStringLiteral("-2,00");
    b.linii << corectie;
    {
        // No: that line is left out, the receipt goes on.
        ScriptedDialogs d;
        // The line number in the question counts from 1 and the price is shown with a point,
        // although it was entered as -2,00.
        d.answerNo(QStringLiteral("ATENTIE!\r\nLinia2 are valoare negativa la pret -2.00"));
        ASSERT_TRUE(casa.emiteBonFiscal(b));
    }
    EXPECT_EQ(citeste(casa.fisierPrint),
              QByteArray("S;999999;Suc portocale;12.00;1.000;1;1;3;;\r\nT;1;12.00;;\r\n"));
    ScriptedDialogs d;
    // The same receipt is sent again and the question returns, so the earlier No left the line in
    // b. With Yes the negative price reaches the S line unchanged.
    d.answerYes(QStringLiteral("are valoare negativa la pret -2.00"));
    ASSERT_TRUE(casa.emiteBonFiscal(b));
    EXPECT_TRUE(citeste(casa.fisierPrint).contains("S;999999;Suc portocale;-2.00;1.000;1;1;3;;\r\n"));
}

TEST_F(PartnerTest, AnswersOfTheProgram)
{
    const QString verifica = QStringLiteral("pentru identificarea erorii sau contactati suportul tehnic!");
    {
        // A device error: the exit status, with the answer file named.
        standin("partner", QStringLiteral("eroare:7"));
        CMPartner casa(setari(5));
        ScriptedDialogs d;
        d.expect(QStringLiteral("Executia comenzii de tiparire a bonului fiscal eronata!"), platform::ui::Ok,
                 QStringLiteral("Eroare"));
        EXPECT_FALSE(casa.emiteBonFiscal(bonSimplu()));
        // This looks for a second part of the message already expected above. value(0) gives an
        // empty text when no dialog was shown, so the check fails instead of reading past the
        // list.
        EXPECT_TRUE(d.seen().value(0).contains(verifica));
    }
    {
        // The answer file stays empty: the operator says it did not print.
        standin("partner", QStringLiteral("gol"));
        CMPartner casa(setari(5));
        ScriptedDialogs d;
        // An empty answer does not decide the result by itself. No from the operator turns it into
        // a failed receipt, and the error message follows.
        d.answerNo(QStringLiteral("Nu s-a generat raspunsul de la casa de marcat!"));
        d.expect(QStringLiteral("Bonul fiscal a fost generat cu erori!"));
        EXPECT_FALSE(casa.emiteBonFiscal(bonSimplu()));
    }
    // Resident mode: the program runs, then the wait on the command file.
    standin("partner");
    SetariCasaMarcat s = setari(5);
    // The setting is read from s when the driver is built, so it has to be set before casa is
    // made.
    s.modRezident = QStringLiteral("1");
    CMPartner casa(s);
    {
        ScriptedDialogs d;
        // Cancel ends the wait at once. The receipt counts as failed, and the command file is
        // deleted so that it is not left for a later run.
        d.expect(QStringLiteral("Bonul fiscal s-a finalizat de tiparit ?"), platform::ui::Cancel,
                 QStringLiteral("Eroare"));
        d.expect(QStringLiteral("Bonul fiscal a fost generat cu erori!"));
        EXPECT_FALSE(casa.emiteBonFiscal(bonSimplu()));
        EXPECT_FALSE(QFile::exists(s.fisierPrint));
    }
    EXPECT_TEXT(casa.timpRaspuns, QStringLiteral("8"));
    ScriptedDialogs d;
    // No asks the same question again and Yes leaves the wait. Yes to the warning that follows
    // accepts the receipt, and the command file is removed in this case too.
    d.answerNo(QStringLiteral("Bonul fiscal s-a finalizat de tiparit ?"));
    d.answerYes(QStringLiteral("Bonul fiscal s-a finalizat de tiparit ?"));
    d.answerYes(QStringLiteral("Tranzactia la casa de marcat nu s-a finalizat!"));
    EXPECT_TRUE(casa.emiteBonFiscal(bonSimplu()));
    EXPECT_FALSE(QFile::exists(s.fisierPrint));
}

TEST_F(PartnerTest, Reports)
{
    CMPartner casa(setari(5));
    const QString raport = dosar.filePath(QStringLiteral("raport.txt"));
    casa.emiteRaport(QStringLiteral("X"));
    // X runs without a question, while Z first asks for confirmation because it closes the day.
    EXPECT_EQ(citeste(raport), QByteArray("/report 10"));
    {
        ScriptedDialogs d;
        d.answerNo(QStringLiteral("Doriti scoaterea RAPORTLUI Z (inchidere zilnica)?"));
        // The X report has just written this file, so it must go before its absence can show that
        // No ran nothing.
        QFile::remove(raport);
        casa.emiteRaport(QStringLiteral("Z"));
        EXPECT_FALSE(QFile::exists(raport));
    }
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Doriti scoaterea RAPORTLUI Z (inchidere zilnica)?"));
        casa.emiteRaport(QStringLiteral("Z"));
        EXPECT_EQ(citeste(raport), QByteArray("/report 00"));
    }
    // A program that cannot be run.
    casa.caleFisierComanda = dosar.filePath(QStringLiteral("lipsa.exe"));
    ScriptedDialogs d;
    d.expect(QStringLiteral("Executia comenzii de generare a raportului X eronata!"), platform::ui::Ok,
             QStringLiteral("Eroare"));
    casa.emiteRaport(QStringLiteral("X"));
}

} // namespace
