// The newer Datecs registers: units, the buyer line and the closing total.

#include "fiscal/datecsModelNou.h"
#include "fixturaCasaMarcat.h"

namespace {

// Same layout and decimal amounts as the FPRINT file of the MP55 driver, with the unit added at
// the end of each S line and a K line with the buyer's code between the header and the first item.
const QByteArray kDatecsNou = QByteArray("H,1,______,_,__;\r\n"
                                         "K,1,______,_,__;RO123456;\r\n"
                                         "S,1,______,_,__;P\xE2ine alb\xE3;3.50;2.000;1;1;2;0;0;BUC;\r\n"
                                         "C,1,______,_,__;1;10.00;;;;;\r\n"
                                         "S,1,______,_,__;Ciocolat\xE3 am\xE3ruie cu a;42.90;0.755;2;1;1;0;0;KG;\r\n"
                                         "S,1,______,_,__;Suc portocale;12.00;1.000;1;1;3;0;0;L;\r\n"
                                         "P,1,______,_,__;Incas.Fact. FS 12;;;;;\r\n"
                                         "T,1,______,_,__;1;30.00;;;;\r\n"
                                         "T,1,______,_,__;2;20.69;;;;\r\n"
                                         "T,1,______,_,__;0;;;;;\r\n"
                                         "F,1,______,_,__;\r\n");

class DatecsModelNouTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        grupeTva(11);
        bon = bonDeReferinta();
        bon.codFiscalClient = QStringLiteral("RO123456");
        // Writes the new payment method ids into the receipt, so the receipt has to be built
        // before this call.
        modPlata(11, bon);
        standin("datecsnou");
    }
    BonFiscal bon;
};

TEST_F(DatecsModelNouTest, ReceiptAndReportFiles)
{
    auto casa = CasaMarcat::creeaza(setari(11));
    // The factory has to pick this class from idModel 11; a wrong choice stops the test here
    // instead of showing up as a difference in the file.
    ASSERT_TRUE(dynamic_cast<DatecsModelNou *>(casa.get()));
    ASSERT_TRUE(casa->emiteBonFiscal(bon)); // port, speed, file and series go to the program
    EXPECT_EQ(citeste(casa->fisierPrint), kDatecsNou);

    // A short buyer code writes no buyer line; a long unit is cut to three characters.
    bon.codFiscalClient = QStringLiteral("1234");
    bon.linii = {bon.linii.at(2)};
    bon.linii[0].um = QStringLiteral("BUCATI");
    // Empty amounts count as no payment: a bare T line takes the place of the method lines, and
    // the closing T line with 0 still follows.
    for (PlataBonFiscal &p : bon.plati)
        p.suma.clear();
    bon.total.clear();
    bon.textPeBon.clear();
    // The same driver object writes again, and the new file replaces the first one.
    ASSERT_TRUE(casa->emiteBonFiscal(bon));
    EXPECT_EQ(citeste(casa->fisierPrint), QByteArray("H,1,______,_,__;\r\n"
                                                     "S,1,______,_,__;Suc portocale;12.00;1.000;1;1;3;0;0;BUC;\r\n"
                                                     "T,1,______,_,__;\r\n"
                                                     "T,1,______,_,__;0;;;;;\r\n"
                                                     "F,1,______,_,__;\r\n"));

    DatecsModelNou raport(setari(11));
    raport.emiteRaport(QStringLiteral("Z"));
    // The report's H line has logical number 2 from setari(), while the receipts above have 1
    // there.
    EXPECT_EQ(citeste(raport.fisierPrint),
              QByteArray("H,2,______,_,__;\r\nA,1,______,_,__;;;Z;;;\r\nF,1,______,_,__;\r\n"));
}

} // namespace
