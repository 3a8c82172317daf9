// The Euro 50 Mini driver: its records and the exit status of the program.

#include "fiscal/cmEuro50Mini.h"
#include "fixturaCasaMarcat.h"

using testsupport::ScriptedDialogs;

namespace {

const QByteArray kEuro50 = QByteArray("SI;P\xE2ine alb\xE3;3.50;2;1;*;2.000;\r\n"
                                      "-%;10\r\n"
                                      "SI;Ciocolat\xE3 am\xE3ruie ;42.90;1;1;*;0.755;\r\n"
                                      "SI;Suc portocale;12.00;3;1;*;1.000;\r\n"
                                      "PV;30.00;cash;national\r\n"
                                      "PV;20.69;credit;national\r\n");

class Euro50Test : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        grupeTva(8);
        bon = bonDeReferinta();
        modPlata(8, bon);
        standin("euro50");
    }
    BonFiscal bon;
};

TEST_F(Euro50Test, ReceiptRecordsAndTheProgramsStatus)
{
    auto casa = CasaMarcat::creeaza(setari(8));
    ASSERT_TRUE(dynamic_cast<CMEURO50MINI *>(casa.get()));
    ASSERT_TRUE(casa->emiteBonFiscal(bon));
    EXPECT_EQ(citeste(casa->fisierPrint), kEuro50);

    // A returned item is one void record of its value, without its coefficient.
    bon.linii = {bon.linii.at(0)};
    bon.linii[0].cantitate = QStringLiteral("-1");
    bon.linii[0].pretFaraTva = QStringLiteral("10,50");
    bon.linii[0].cotaTva = QStringLiteral("19");
    bon.linii[0].faraTva = QStringLiteral("1");
    for (PlataBonFiscal &p : bon.plati)
        p.suma.clear();
    bon.total.clear();
    ASSERT_TRUE(casa->emiteBonFiscal(bon));
    EXPECT_EQ(citeste(casa->fisierPrint), QByteArray("-V;12,5\r\nPV;\r\n"));

    // A device error: the status decides, no question is asked.
    standin("euro50", QStringLiteral("eroare:2"));
    ScriptedDialogs d;
    d.expect(QStringLiteral("Posibile cauze :"), platform::ui::Ok, QStringLiteral("Eroare"));
    EXPECT_FALSE(casa->emiteBonFiscal(bon));
}

} // namespace
