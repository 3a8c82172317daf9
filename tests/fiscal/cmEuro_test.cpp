// The Euro driver: its records, the program's switches and its error file.

#include "fiscal/cmEuro.h"
#include "fixturaCasaMarcat.h"

using testsupport::ScriptedDialogs;

namespace {

// The driver's bytes for the reference receipt, with prices in hundredths and quantities in
// thousandths: 3,50 becomes 350 and 2 pieces become 2000. The payments must match the goods: 7,00
// less 10% is 6,30, plus 32,39 and 12,00 gives 50,69, paid as 3000 and 2069.
const QByteArray kEuro = QByteArray("1;P\xE2ine alb\xE3;0;1;2;350;2000;0;1\r\n"
                                    "7;0;1;-1000;0\r\n"
                                    "1;Ciocolat\xE3 am\xE3ruie cu a;0;2;1;4290;755;0;1\r\n"
                                    "1;Suc portocale;0;1;3;1200;1000;0;1\r\n"
                                    "1;Incas.Fact. FS 12;8;0;0;0;1;0;1\r\n"
                                    "5;3000;1;0;0\r\n"
                                    "5;2069;2;0;0\r\n");

// Model number 9 must be the same for the VAT groups, the payment modes and the settings passed to
// the driver, so change it everywhere together.
class EuroTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        grupeTva(9);
        bon = bonDeReferinta();
        modPlata(9, bon);
        standin("euro");
    }
    BonFiscal bon;
};

TEST_F(EuroTest, ReceiptRecordsAndTheOkAnswer)
{
    auto casa = CasaMarcat::creeaza(setari(9));
    // The cast proves that the factory picks this driver for model 9; the later tests build the
    // class directly.
    ASSERT_TRUE(dynamic_cast<CMEuro *>(casa.get()));
    ASSERT_TRUE(casa->emiteBonFiscal(bon));
    EXPECT_EQ(citeste(casa->fisierPrint), kEuro);
    EXPECT_EQ(citeste(casa->fisierRaspuns), QByteArray("0 OK\r\n"));
}

TEST_F(EuroTest, DeviceErrorInTheErrorFileIsLeftToTheOperator)
{
    standin("euro", QStringLiteral("eroare:12"));
    CMEuro casa(setari(9));
    ScriptedDialogs d;
    // Answering no is what makes the receipt fail here, so the second dialog follows and the call
    // returns false.
    d.answerNo(QStringLiteral("A aparut o eroare la emiterea bonului fiscal!"));
    d.expect(QStringLiteral("Bonul fiscal a fost generat cu erori!"));
    EXPECT_FALSE(casa.emiteBonFiscal(bon));
}

// The answer of an earlier receipt is removed before the next one, so a run
// that leaves no answer is never taken for a printed receipt.
TEST_F(EuroTest, EarlierOkAnswerDoesNotVouchForAReceiptWithoutAnswer)
{
    QFile vechi(dosar.filePath(QStringLiteral("raspuns.txt")));
    ASSERT_TRUE(vechi.open(QIODevice::WriteOnly));
    // These are the same bytes as a successful answer, so a file left in place would look like a
    // printed receipt.
    vechi.write("0 OK\r\n");
    vechi.close();
    standin("euro", QStringLiteral("tacere"));
    CMEuro casa(setari(9));
    ScriptedDialogs d;
    d.answerNo(QStringLiteral("Nu s-a generat raspunsul de la casa de marcat!"));
    d.expect(QStringLiteral("Bonul fiscal a fost generat cu erori!"));
    EXPECT_FALSE(casa.emiteBonFiscal(bon));
}

} // namespace
