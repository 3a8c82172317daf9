// The Aclas driver in both versions of the maker's driver.

#include "fiscal/cmAclas.h"
#include "fixturaCasaMarcat.h"

using testsupport::ScriptedDialogs;

namespace {

const QByteArray kAclas2012 = QByteArray("S;P\xE2ine alb\xE3;2.000;3.50;15;2\r\n"
                                         "D;-10.00;0\r\n"
                                         "S;Ciocolat\xE3 am\xE3ruie cu a;0.755;42.90;;1\r\n"
                                         "S;Suc portocale;1.000;12.00;;3\r\n"
                                         "P;1;30.00;\r\n"
                                         "P;2;20.69;\r\n");

// Numbers lose their decimal point here: 2.000 becomes 2000 and 3.50 becomes 350. The VAT group
// comes before the product code, the other way round from 2012, and with two payments a zero
// payment row ends the file.
const QByteArray kAclas2013 = QByteArray("S;P\xE2ine alb\xE3;2000;350;2;15\r\n"
                                         "D;1000;\r\n"
                                         "S;Ciocolat\xE3 am\xE3ruie cu a;0755;4290;1;\r\n"
                                         "S;Suc portocale;1000;1200;3;\r\n"
                                         "T;Incas.Fact. FS 12;\r\n"
                                         "P;1;3000;\r\n"
                                         "P;2;2069;\r\n"
                                         "P;0;0000;\r\n");

class AclasTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        grupeTva(7);
        bon = bonDeReferinta();
        // A numeric code reaches the file as 15, while A12 below leaves its field empty in both
        // layouts.
        bon.linii[0].codProdus = QStringLiteral("15");
        bon.linii[1].codProdus = QStringLiteral("A12");
        modPlata(7, bon);
        standin("aclas");
    }
    // The driver as the receipt windows make it, with the version of the settings.
    std::unique_ptr<CasaMarcat> casa(const QString &versiune)
    {
        SetariCasaMarcat s = setari(7);
        s.tipDriver = versiune;
        qputenv("CASA_STANDIN_VERSIUNE", versiune.trimmed().toLatin1());
        return CasaMarcat::creeaza(s);
    }
    BonFiscal bon;
};

TEST_F(AclasTest, ReceiptFilesOfBothDriverVersions)
{
    // The spaces around 2013 check that a padded setting still selects the 2013 layout.
    const QList<QPair<QString, QByteArray>> cazuri = {{QStringLiteral("2012"), kAclas2012},
                                                      {QStringLiteral(" 2013 "), kAclas2013}};
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.first.toStdString());
        auto driver = casa(c.first);
        ASSERT_TRUE(driver->emiteBonFiscal(bon));
        EXPECT_EQ(citeste(driver->fisierPrint), c.second);
        EXPECT_EQ(citeste(driver->fisierRaspuns), QByteArray("OK\r\n"));
    }
    // Version 2013 logs its fixed answer.
    auto driver = casa(QStringLiteral("2013"));
    ASSERT_TRUE(driver->emiteBonFiscal(bon));
    const int id = driver->salveazaLogBonFiscal(bon);
    // The logged text differs from the answer file, which holds OK for this version too.
    EXPECT_TEXT(company.scalar(
                    QStringLiteral("SELECT bonfiscalraspuns FROM cmlogbonfiscal WHERE idcmlogbonfiscal = %1").arg(id)),
                QStringLiteral("Bon fiscal emis corect"));
}

TEST_F(AclasTest, NegativeQuantityAndSinglePaymentAndReports)
{
    bon.linii = {bon.linii.at(2)};
    // A negative quantity turns the S row into a V row with the quantity written as positive: -2
    // gives 2000 or 2.000.
    bon.linii[0].cantitate = QStringLiteral("-2");
    bon.plati[1] = {};
    bon.plati[0].suma = QStringLiteral("50");
    bon.total = QStringLiteral("-24,00");
    {
        auto driver = casa(QStringLiteral("2013"));
        ASSERT_TRUE(driver->emiteBonFiscal(bon));
        // Version 2013 writes the single payment as 0000 although its sum is 50, and no closing
        // P;0 row follows.
        EXPECT_EQ(citeste(driver->fisierPrint),
                  QByteArray("V;Suc portocale;2000;1200;3;\r\nT;Incas.Fact. FS 12;\r\nP;1;0000;\r\n"));
    }
    {
        auto driver = casa(QStringLiteral("2012"));
        ASSERT_TRUE(driver->emiteBonFiscal(bon));
        // Version 2012 keeps the 50.00 and has no row for the receipt text.
        EXPECT_EQ(citeste(driver->fisierPrint), QByteArray("V;Suc portocale;2.000;12.00;;3\r\nP;1;50.00;\r\n"));
    }
    for (const QString tip : {QStringLiteral("X"), QStringLiteral("Z"), QStringLiteral("I")}) {
        CMAclas raport(setari(7));
        raport.emiteRaport(tip);
        EXPECT_EQ(citeste(raport.fisierPrint), (tip + QStringLiteral(";\r\n")).toLatin1());
        EXPECT_EQ(citeste(raport.fisierRaspuns), QByteArray("OK\r\n"));
    }
}

TEST_F(AclasTest, DeviceErrorIsNotPrinted)
{
    standin("aclas", QStringLiteral("eroare:9"));
    auto driver = casa(QStringLiteral("2012"));
    ScriptedDialogs d;
    d.expect(QStringLiteral("Fisierul de raspuns de la casa de marcat nu a putut fi generat!"));
    d.expect(QStringLiteral("Bonul fiscal a fost generat cu erori!"));
    EXPECT_FALSE(driver->emiteBonFiscal(bon));
}

} // namespace
