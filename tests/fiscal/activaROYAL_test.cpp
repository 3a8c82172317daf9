// The Activa Royal driver: the ZEKA file in its own sale-line form.

#include "fiscal/activaROYAL.h"
#include "fixturaCasaMarcat.h"

using testsupport::ScriptedDialogs;

namespace {

// Checks the Activa Royal form of the ZEKA file against the same reference receipt. Its sale lines
// start with "*", give the product name 24 characters and carry no unit, while the discount, text
// and payment lines look as in the reference here. The driver comes from the CasaMarcat factory,
// and one instance then issues a second, altered receipt over the first file.
const QByteArray kRoyal = QByteArray("ZEKA\r\n"
                                     "*P\xE2ine alb\xE3              000003502000002000200\r\n"
                                     "-0000007022\r\n"
                                     "*Ciocolat\xE3 am\xE3ruie cu alu000042902000000755120\r\n"
                                     "*Suc portocale           000012002000001000300\r\n"
                                     "PIncas.Fact. FS 12\r\n"
                                     "PV\xE3 mul\xFEumim, V\xE3 mai a\r\n"
                                     "P\xBAtept\xE3m!\r\n"
                                     "RQ1Numerar   000030002\r\n"
                                     "RQ2Card      000020692\r\n"
                                     "T0000010000  CASH\r\n"
                                     "END ZEKA\r\n");

class ActivaRoyalTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        grupeTva(2);
        mesajBon(QStringLiteral("V\u0103 mul\u021bumim;\r\nV\u0103 mai a\u0219tept\u0103m!"));
        bon = bonDeReferinta();
        modPlata(2, bon);
        standin("royal");
    }
    BonFiscal bon;
};

TEST_F(ActivaRoyalTest, ReceiptFileMatchesTheRegisterSyntax)
{
    auto casa = CasaMarcat::creeaza(setari(2));
    // Makes sure that model 2 selects this driver before its output is compared.
    ASSERT_TRUE(dynamic_cast<ActivaROYAL *>(casa.get()));
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Bon fiscal generat corect!"));
        ASSERT_TRUE(casa->emiteBonFiscal(bon));
    }
    EXPECT_EQ(citeste(casa->fisierPrint), kRoyal);

    // The text on receipt stays on one line; a payment code above 3 has no "Q";
    // a buyer line is never written.
    bon.textPeBon = QString(50, QLatin1Char('x'));
    bon.plati[1].codModPlata = 4;
    bon.linieClient = QStringLiteral("Rd0RO123");
    mesajBon(QString());
    ScriptedDialogs d;
    d.expect(QStringLiteral("Bon fiscal generat corect!"));
    ASSERT_TRUE(casa->emiteBonFiscal(bon));
    const QList<QByteArray> l = citeste(casa->fisierPrint).split('\n');
    EXPECT_EQ(l.at(1).left(1), QByteArray("*"));
    EXPECT_EQ(l.at(5), "P" + QByteArray(50, 'x') + "\r");
    // Code 4 leaves out the "Q" and the digit, where code 2 in the reference gives "RQ2Card".
    EXPECT_EQ(l.at(7), QByteArray("RCard      000020692\r"));
}

} // namespace
