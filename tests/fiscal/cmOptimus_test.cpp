// The Optimus driver: "q;" records, the closing amounts and the empty answer.

#include "fiscal/cmOptimus.h"
#include "fixturaCasaMarcat.h"

using testsupport::ScriptedDialogs;

namespace {

// Prices and values go out in hundredths and quantities in thousandths: 3.50 by 2.000 becomes
// 350;2000;700. Names and the receipt text are cut at 18 characters, so "Ciocolată amăruie " keeps
// its trailing space. Letters are single bytes here, and a hex escape also swallows hex digits
// that follow it, so mind the next character when editing a name.
const QByteArray kOptimus = QByteArray("q;1;P\xE2ine alb\xE3;B;350;2000;700;;;\r\n"
                                       "q;5;1000;;;\r\n"
                                       "q;1;Ciocolat\xE3 am\xE3ruie ;A;4290;755;3238;;;\r\n"
                                       "q;1;Suc portocale;C;1200;1000;1200;;;\r\n"
                                       "q;E;Fact Incas.Fact. F;;\r\n"
                                       "q;4;5069;;3000;2069;;;;\r\n");

class OptimusTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        grupeTva(3);
        // The receipt must be filled before modPlata works on it. Assigning bon anew calls for
        // modPlata again, as the underpaid case does.
        bon = bonDeReferinta();
        modPlata(3, bon);
        standin("optimus");
    }
    BonFiscal bon;
};

TEST_F(OptimusTest, ReceiptRecordsAndTheEmptyAnswer)
{
    auto casa = CasaMarcat::creeaza(setari(3));
    ASSERT_TRUE(dynamic_cast<CMOptimus *>(casa.get()));
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Bon fiscal generat corect!"), platform::ui::Ok, QStringLiteral("SUCCES"));
        ASSERT_TRUE(casa->emiteBonFiscal(bon));
    }
    EXPECT_EQ(citeste(casa->fisierPrint), kOptimus);

    // A device error in the answer, refused by the operator.
    standin("optimus", QStringLiteral("eroare:3"));
    ScriptedDialogs d;
    d.answerNo(QStringLiteral("Atentie! Bonul fiscal a fost generat cu erori!"));
    d.expect(QStringLiteral("Bonul fiscal a fost generat cu erori!"), platform::ui::Ok, QStringLiteral("Eroare"));
    EXPECT_FALSE(casa->emiteBonFiscal(bon));
}

TEST_F(OptimusTest, ReturnsShortNamesAndUnderpayment)
{
    // A returned item is a void sale with unsigned numbers.
    bon.linii = {bon.linii.at(2)};
    bon.linii[0].cantitate = QStringLiteral("-1");
    bon.plati[0].suma.clear();
    bon.plati[1].suma.clear();
    bon.total = QStringLiteral("0,00");
    bon.textPeBon.clear();
    auto casa = CasaMarcat::creeaza(setari(3));
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Bon fiscal generat corect!"));
        ASSERT_TRUE(casa->emiteBonFiscal(bon));
    }
    // Record 2 takes the place of record 1 for the quantity -1, and 12.00 by 1 stays
    // 1200;1000;1200 without a sign. With both amounts blank the closing record carries just the
    // total 0.
    EXPECT_EQ(citeste(casa->fisierPrint), QByteArray("q;2;Suc portocale;C;1200;1000;1200;;;\r\nq;4;0;;;;;;;\r\n"));

    // A one-character name stops the receipt.
    bon.linii[0].denumire = QStringLiteral("X");
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("La pozitia 1 din bonul fiscal denumirea produsului are un singur caracter!"));
        EXPECT_FALSE(casa->emiteBonFiscal(bon));
    }
    // Underpaid: the operator goes back; nothing is run.
    bon = bonDeReferinta();
    modPlata(3, bon);
    bon.plati[1].codModPlata = 7; // a code the register does not have
    // An answer file left by the successful receipt above would fail the last check even though
    // nothing ran.
    QFile::remove(casa->fisierRaspuns);
    ScriptedDialogs d;
    // The 20.69 on the unknown code does not count, which leaves 30.00 against 50.69. Yes means
    // going back, so the call returns false.
    d.answerYes(QStringLiteral("Valoarea achitata este mai mica decat valoarea bonului fiscal!"));
    EXPECT_FALSE(casa->emiteBonFiscal(bon));
    EXPECT_FALSE(QFile::exists(casa->fisierRaspuns));
}

} // namespace
