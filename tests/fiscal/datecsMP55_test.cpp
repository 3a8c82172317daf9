// The Datecs MP55 driver: its command file for the DATPRINT and FPRINT
// programs, the resident service, reports, and the receipt log.

#include "fiscal/datecsMP55.h"
#include "fixturaCasaMarcat.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"

using testsupport::ScriptedDialogs;

namespace {

// Expected command file for the reference receipt under DATPRINT. Prices and payments are whole
// hundredths (3,50 becomes 350, 30,00 becomes 3000), while quantities keep a dot and three
// decimals. After the quantity come the department, a 1 and the VAT group, so the second item,
// department 2 at 19 %, has 2;1;1. Its name is cut to 22 characters, and each diacritic is one
// byte. The -10 coefficient becomes a C line, unsigned, straight after its item.
const QByteArray kDatprint = QByteArray("H,1,______,_,__;\r\n"
                                        "S,1,______,_,__;P\xE2ine alb\xE3;350;2.000;1;1;2;0;0;\r\n"
                                        "C,1,______,_,__;1;10.00;;;;;\r\n"
                                        "S,1,______,_,__;Ciocolat\xE3 am\xE3ruie cu a;4290;0.755;2;1;1;0;0;\r\n"
                                        "S,1,______,_,__;Suc portocale;1200;1.000;1;1;3;0;0;\r\n"
                                        "P,1,______,_,__;Incas.Fact. FS 12;;;;;\r\n"
                                        "T,1,______,_,__;1;3000;;;;\r\n"
                                        "T,1,______,_,__;2;2069;;;;\r\n"
                                        "F,1,______,_,__;\r\n");

// The same receipt under FPRINT: amounts have a dot and two decimals (3.50, 30.00), and one more T
// line, with 0 and no amount, follows the payments.
const QByteArray kFprint = QByteArray("H,1,______,_,__;\r\n"
                                      "S,1,______,_,__;P\xE2ine alb\xE3;3.50;2.000;1;1;2;0;0;\r\n"
                                      "C,1,______,_,__;1;10.00;;;;;\r\n"
                                      "S,1,______,_,__;Ciocolat\xE3 am\xE3ruie cu a;42.90;0.755;2;1;1;0;0;\r\n"
                                      "S,1,______,_,__;Suc portocale;12.00;1.000;1;1;3;0;0;\r\n"
                                      "P,1,______,_,__;Incas.Fact. FS 12;;;;;\r\n"
                                      "T,1,______,_,__;1;30.00;;;;\r\n"
                                      "T,1,______,_,__;2;20.69;;;;\r\n"
                                      "T,1,______,_,__;0;;;;;\r\n"
                                      "F,1,______,_,__;\r\n");

class DatecsTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        grupeTva(1);
        bon = bonDeReferinta();
        modPlata(1, bon);
        standin("datecs");
    }
    BonFiscal bon;
};

TEST_F(DatecsTest, ReceiptFilesOfBothProgramsMatchTheirSyntax)
{
    struct Caz
    {
        QString program;
        QByteArray fisier;
    };
    // Only the name of the link differs between the two rounds, and from it the driver picks the
    // syntax.
    for (const Caz &c : {Caz{QStringLiteral("DATPRINT.EXE"), kDatprint}, Caz{QStringLiteral("FPRINT.EXE"), kFprint}}) {
        SCOPED_TRACE(c.program.toStdString());
        DatecsMP55 casa(setari(1, c.program));
        ASSERT_TRUE(casa.emiteBonFiscal(bon)); // the stand-in answered, no question
        EXPECT_EQ(citeste(casa.fisierPrint), c.fisier);
        EXPECT_EQ(citeste(casa.fisierRaspuns), QByteArray("OK\r\n"));
    }
}

TEST_F(DatecsTest, ReportFileCarriesTheLogicalNumberInItsHeader)
{
    // setari() gives logical number 2, which goes into the H line alone; the A and F lines keep 1,
    // and a receipt has 1 even in its H line.
    DatecsMP55 casa(setari(1, QStringLiteral("DATPRINT.EXE")));
    casa.emiteRaport(QStringLiteral("X"));
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("H,2,______,_,__;\r\nA,1,______,_,__;;;X;;;\r\nF,1,_____"
                                                    "_,_,__;\r\n"));
    EXPECT_EQ(citeste(casa.fisierRaspuns), QByteArray("OK\r\n"));
}

// The resident service takes the file late: the operator is asked to wait,
// and the receipt is logged with the resident answer.
TEST_F(DatecsTest, ResidentServiceThatTakesTheFileLate)
{
    // Replaces the 20 set by the fixture. The value is static and outlives this test, but the next
    // SetUp puts 20 back.
    CasaMarcat::milisecundePeSecunda = 150;
    SetariCasaMarcat s = setari(1);
    s.modRezident = QStringLiteral("1");
    pornesteRezident(s.fisierPrint, 1000);
    DatecsMP55 casa(s);
    {
        ScriptedDialogs d;
        // No means keep waiting, not that printing failed: the service then takes the file and the
        // receipt counts as printed. Cancel, in the failure cases below, is the answer that gives
        // up.
        d.expect(QStringLiteral("Bonul fiscal s-a finalizat de tiparit ?"), platform::ui::No, QStringLiteral("Eroare"));
        ASSERT_TRUE(casa.emiteBonFiscal(bon));
    }
    EXPECT_TEXT(casa.timpRaspuns, QStringLiteral("4"));
    EXPECT_TRUE(casa.timpRaspunsVizibil);
    EXPECT_FALSE(QFile::exists(s.fisierPrint));
    EXPECT_EQ(citeste(s.fisierPrint + QStringLiteral(".preluat")), kDatprint);

    const int id = casa.salveazaLogBonFiscal(bon);
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT bonfiscaltrimis FROM cmlogbonfiscal "
                                              "WHERE idcmlogbonfiscal = %1")
                                   .arg(id)),
                QStringLiteral("ResidentModeOK\r\n"));
}

TEST_F(DatecsTest, FailuresEndUnprinted)
{
    struct Caz
    {
        const char *nume;
        QString mod;
        bool rezident;
        QList<QPair<QString, int>> dialoguri;
    };
    // An error code and silence lead to the same three dialogs, and the No at the second leaves
    // the receipt unprinted. In the resident case no service is started, so nothing takes the file
    // and Cancel ends the wait.
    const QList<Caz> cazuri = {
        {"device error code, operator says not printed",
         QStringLiteral("eroare:7"),
         false,
         {{QStringLiteral("Executia comenzii de tiparire"), platform::ui::Ok},
          {QStringLiteral("Nu s-a generat raspunsul de la casa de marcat!"), platform::ui::No},
          {QStringLiteral("Bonul fiscal a fost generat cu erori!"), platform::ui::Ok}}},
        {"no answer in time",
         QStringLiteral("tacere"),
         false,
         {{QStringLiteral("Executia comenzii de tiparire"), platform::ui::Ok},
          {QStringLiteral("Nu s-a generat raspunsul de la casa de marcat!"), platform::ui::No},
          {QStringLiteral("Bonul fiscal a fost generat cu erori!"), platform::ui::Ok}}},
        {"resident service never takes the file",
         QStringLiteral("ok"),
         true,
         {{QStringLiteral("Bonul fiscal s-a finalizat de tiparit ?"), platform::ui::Cancel},
          {QStringLiteral("Bonul fiscal a fost generat cu erori!"), platform::ui::Ok}}},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        standin("datecs", c.mod);
        SetariCasaMarcat s = setari(1, QStringLiteral("DATPRINT.EXE"));
        if (c.rezident)
            s.modRezident = QStringLiteral("1");
        DatecsMP55 casa(s);
        ScriptedDialogs d;
        for (const auto &m : c.dialoguri)
            d.expect(m.first, m.second);
        EXPECT_FALSE(casa.emiteBonFiscal(bon));
        d.verify();
        // Giving up must also remove the print file, or a service started later could still take a
        // receipt already reported as failed.
        if (c.rezident)
            EXPECT_FALSE(QFile::exists(s.fisierPrint));
    }
}

// The question is the one answered No in the failure cases; with Yes the operator's word replaces
// the missing answer and the receipt succeeds.
TEST_F(DatecsTest, EmptyAnswerConfirmedByTheOperatorCountsAsPrinted)
{
    standin("datecs", QStringLiteral("gol"));
    DatecsMP55 casa(setari(1, QStringLiteral("DATPRINT.EXE")));
    ScriptedDialogs d;
    d.answerYes(QStringLiteral("Nu s-a generat raspunsul de la casa de marcat!"));
    EXPECT_TRUE(casa.emiteBonFiscal(bon));
}

TEST_F(DatecsTest, ReceiptChecksAndLines)
{
    // No payment: a bare total line; a text of 18 characters takes two lines.
    for (PlataBonFiscal &p : bon.plati)
        p.suma = QStringLiteral("0");
    bon.total = QStringLiteral("0");
    bon.linii = {bon.linii.at(2)};
    bon.textPeBon = QStringLiteral("Incas.Fact. FS 123");
    {
        DatecsMP55 casa(setari(1, QStringLiteral("DATPRINT.EXE")));
        ASSERT_TRUE(casa.emiteBonFiscal(bon));
        // The 18 characters split into 17 and 1, hence a second P line holding just 3. With zero
        // payments the T line has no method or amount.
        EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("H,1,______,_,__;\r\n"
                                                        "S,1,______,_,__;Suc portocale;1200;1.000;1;1;3;0;0;\r\n"
                                                        "P,1,______,_,__;Incas.Fact. FS 12;;;;;\r\n"
                                                        "P,1,______,_,__;3;;;;;\r\n"
                                                        "T,1,______,_,__;\r\n"
                                                        "F,1,______,_,__;\r\n"));
    }
    // With option 127 a returned item goes out at a positive quantity and a
    // negative price.
    principalFM()->optiune127 = 1;
    // The sign moves from quantity to price: -2 at 12,00 goes out as 2.000 at -1200, still worth
    // -24,00. The operator has to accept the negative price first.
    bon.linii[0].cantitate = QStringLiteral("-2");
    bon.textPeBon.clear();
    {
        DatecsMP55 casa(setari(1, QStringLiteral("DATPRINT.EXE")));
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("ATENTIE!\r\nLinia1 are valoare negativa la pret -1200"));
        ASSERT_TRUE(casa.emiteBonFiscal(bon));
        // Index 1 is the item, after the H line; splitting at the line feed leaves the carriage
        // return at its end.
        EXPECT_EQ(citeste(casa.fisierPrint).split('\n').at(1),
                  QByteArray("S,1,______,_,__;Suc portocale;-1200;2.000;1;1;3;0;0;\r"));
    }
    // A rate without a register group stops the receipt; nothing is run.
    principalFM()->optiune127 = 0;
    // grupeTva() maps only 19, 9 and 5, so 0 has no group. The quantity is positive again, so that
    // the rate alone stops the receipt.
    bon.linii[0].cotaTva = QStringLiteral("0");
    bon.linii[0].cantitate = QStringLiteral("1");
    DatecsMP55 casa(setari(1, QStringLiteral("DATPRINT.EXE")));
    ScriptedDialogs d;
    d.expect(QStringLiteral("La pozitia 1 din bonul fiscal cota de tva nu este corecta"));
    EXPECT_FALSE(casa.emiteBonFiscal(bon));
    // The file is still written, with header and footer but no item. Earlier receipts here used
    // the same answer path, so its absence also shows that no old answer is left over.
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("H,1,______,_,__;\r\nF,1,______,_,__;\r\n"));
    EXPECT_FALSE(QFile::exists(casa.fisierRaspuns));
}

TEST_F(DatecsTest, FailedLogInsertIsShownAndPassedOn)
{
    DatecsMP55 casa(setari(1, QStringLiteral("DATPRINT.EXE")));
    ASSERT_TRUE(casa.emiteBonFiscal(bon));
    bon.codValuta = QStringLiteral("RONX"); // longer than the column
    ScriptedDialogs d;
    d.expect(QStringLiteral("Salvare bon fiscal in baza de date nereusita!"), platform::ui::Ok,
             QStringLiteral("Atentie"));
    // The dialog does not swallow the error: the caller still gets DbError and must handle it. The
    // count below shows that no row stays behind.
    EXPECT_THROW(casa.salveazaLogBonFiscal(bon), platform::DbError);
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM cmlogbonfiscal")), QStringLiteral("0"));
}

} // namespace
