// The Daisy driver: products by register code, names as text lines, the run
// of the maker's program and its resident mode.

#include "fiscal/cmDaisy.h"
#include "fixturaCasaMarcat.h"

using testsupport::ScriptedDialogs;

namespace {

// Checks the rows the Daisy driver writes for a receipt, both when it runs the maker's program
// itself and when a resident program takes the file. SetUp fills the table of register codes
// first, because a sale row carries a code found there and the product name goes in P rows before
// it. A long name takes two P rows: the first holds 26 characters and the second starts with the
// space that followed them. Payment rows come last and a bare T row closes the file.
const QByteArray kDaisy = QByteArray("P,1,______,_,__;P\xE2ine alb\xE3;;;;;\r\n"
                                     "R,1,______,_,__;11;2.000;0;-10.000;3.50;;\r\n"
                                     "C,1,______,_,__;\r\n"
                                     "P,1,______,_,__;Ciocolat\xE3 am\xE3ruie cu alune;;;;;\r\n"
                                     "P,1,______,_,__; \xEEntregi \xBAi stafide;;;;;\r\n"
                                     "R,1,______,_,__;22;0.755;0;;42.90;;\r\n"
                                     "P,1,______,_,__;Suc portocale;;;;;\r\n"
                                     "R,1,______,_,__;33;1.000;0;;12.00;;\r\n"
                                     "P,1,______,_,__;Incas.Fact. FS 12;;;;;\r\n"
                                     "39,1,______,_,__;RO123456;\r\n"
                                     "T,1,______,_,__;1;30.00;\r\n"
                                     "T,1,______,_,__;2;20.69;\r\n"
                                     "T,1,______,_,__;\r\n");

class DaisyTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        // Model 10 ties together the VAT groups, the codes inserted below, the payment modes and
        // the settings, so all of them must use the same number. Two codes share 19 % and KG; the
        // expected file has 22, the one with a department, and not 21.
        grupeTva(10);
        // Register product codes: by rate, unit and department, by rate and
        // unit, by rate alone.
        company.exec(QStringLiteral("INSERT INTO cmcodprodusumtva (idcmmodel, cotatva, um, codprodus, "
                                    "departament) "
                                    "VALUES (10, 9, 'BUC', 11, NULL), (10, 19, 'KG', 21, NULL), "
                                    "(10, 19, 'KG', 22, 2), (10, 5, 'BUC', 33, NULL)"));
        bon = bonDeReferinta();
        bon.codFiscalClient = QStringLiteral("RO123456");
        modPlata(10, bon);
        standin("daisy");
    }
    BonFiscal bon;
};

TEST_F(DaisyTest, ReceiptFileMatchesTheRegisterSyntax)
{
    CMDaisy casa(setari(10));
    ASSERT_TRUE(casa.emiteBonFiscal(bon));
    EXPECT_EQ(citeste(casa.fisierPrint), kDaisy);
    EXPECT_EQ(citeste(casa.fisierRaspuns), QByteArray("OK\r\n"));
}

TEST_F(DaisyTest, ReturnedItemJoinsThePreviousSaleAndUnknownProductsAreAnnounced)
{
    LinieBonFiscal retur = bon.linii.at(2);
    retur.denumire = QStringLiteral("Retur sticla");
    retur.cantitate = QStringLiteral("-1");
    retur.valoare = QStringLiteral("-0,50");
    // The return has to stand right after a sale, since its value goes into the last field of that
    // sale's row: -0,50 becomes -0.50 after the price 12.00. It gets a name row but no R row of
    // its own.
    bon.linii = {bon.linii.at(2), retur, bon.linii.at(0)};
    // Without the coefficient the bread row has an empty percent field, and no C row follows it.
    bon.linii[2].coeficient.clear();
    bon.linii[2].um = QStringLiteral("KG"); // no code for 9 % in kilograms
    // Code 11 is the only one for 9 %. Left in the table, it could still be found by rate alone in
    // spite of the changed unit.
    company.exec(QStringLiteral("DELETE FROM cmcodprodusumtva WHERE codprodus = 11"));
    // With no sums there are no payment rows, and the file ends in two bare T rows.
    for (PlataBonFiscal &p : bon.plati)
        p.suma.clear();
    bon.total = QStringLiteral("0");
    bon.textPeBon.clear();
    bon.codFiscalClient.clear();
    CMDaisy casa(setari(10));
    {
        ScriptedDialogs d;
        // The position counts receipt lines, the return included, so the bread is number 3
        // although it has only the second R row.
        d.expect(QStringLiteral("Produsul din pozitia 3 nu are asociata cotata de TVA"), platform::ui::Ok,
                 QStringLiteral("Eroare identificare produs in CASA DE MARCAT"));
        // An unknown product does not stop the receipt; its row is written with code -1.
        ASSERT_TRUE(casa.emiteBonFiscal(bon));
    }
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("P,1,______,_,__;Suc portocale;;;;;\r\n"
                                                    "P,1,______,_,__;Retur sticla;;;;;\r\n"
                                                    "R,1,______,_,__;33;1.000;0;;12.00;-0.50;\r\n"
                                                    "P,1,______,_,__;P\xE2ine alb\xE3;;;;;\r\n"
                                                    "R,1,______,_,__;-1;2.000;0;;3.50;;\r\n"
                                                    "T,1,______,_,__;\r\n"
                                                    "T,1,______,_,__;\r\n"));
}

TEST_F(DaisyTest, ReportAndResidentMode)
{
    {
        CMDaisy casa(setari(10));
        casa.emiteRaport(QStringLiteral("2"));
        EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("X,1,______,_,__;XZREPORT;2;;\r\n"));
    }
    // Shortens the driver's second to 150 ms so that its waits pass quickly.
    CasaMarcat::milisecundePeSecunda = 150;
    SetariCasaMarcat s = setari(10);
    s.modRezident = QStringLiteral("1");
    // The delay of 1000 ms is more than six shortened seconds, so the driver asks its question
    // before the file is taken.
    pornesteRezident(s.fisierPrint, 1000);
    CMDaisy casa(s);
    {
        ScriptedDialogs d;
        // No means the receipt is not finished yet, and the driver goes on waiting until the file
        // is gone.
        d.expect(QStringLiteral("Bonul fiscal s-a finalizat de tiparit ?"), platform::ui::No);
        ASSERT_TRUE(casa.emiteBonFiscal(bon));
    }
    // The resident program leaves the file it took under this name, so the content can still be
    // compared.
    EXPECT_EQ(citeste(s.fisierPrint + QStringLiteral(".preluat")), kDaisy);
    const int id = casa.salveazaLogBonFiscal(bon);
    // In resident mode this fixed text is logged as sent, in place of the receipt rows.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT bonfiscaltrimis FROM cmlogbonfiscal "
                                              "WHERE idcmlogbonfiscal = %1")
                                   .arg(id)),
                QStringLiteral("ResidentModeOK\r\n"));
}

TEST_F(DaisyTest, DeviceErrorWithoutAnswerIsLeftToTheOperator)
{
    standin("daisy", QStringLiteral("eroare:4"));
    CMDaisy casa(setari(10));
    ScriptedDialogs d;
    d.expect(QStringLiteral("Executia comenzii de tiparire"));
    // The operator's No decides the result: the receipt counts as not printed and the call returns
    // false.
    d.answerNo(QStringLiteral("Nu s-a generat raspunsul de la casa de marcat!"));
    d.expect(QStringLiteral("Bonul fiscal a fost generat cu erori!"));
    EXPECT_FALSE(casa.emiteBonFiscal(bon));
}

} // namespace
