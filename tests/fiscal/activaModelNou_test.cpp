// The Activa new-model driver: its ZEKA file byte for byte, the run of the
// maker's program (a stand-in that checks the syntax) and its answers.

#include "fiscal/activaModelNou.h"
#include "fixturaCasaMarcat.h"

#include "platform/db/query.h"

using testsupport::ScriptedDialogs;

namespace {

const QByteArray kZekaReferinta = QByteArray("ZEKA\r\n"
                                             "RpP\xE2ine alb\xE3          `BUC000003502000002000200\r\n"
                                             "-0000007022\r\n"
                                             "RpCiocolat\xE3 am\xE3ruie cu`KG 000042902000000755120\r\n"
                                             "RpSuc portocale       `L  000012002000001000300\r\n"
                                             "PIncas.Fact. FS 12\r\n"
                                             "PV\xE3 mul\xFEumim, V\xE3 mai a\r\n"
                                             "P\xBAtept\xE3m!\r\n"
                                             "RQ1Numerar   000030002\r\n"
                                             "RQ2Card      000020692\r\n"
                                             "T0000010000  CASH\r\n"
                                             "END ZEKA\r\n");

class ActivaTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        grupeTva(21);
        // In the file the ";" and the line break come out as ", ", and the text is split inside a
        // word after "mai a", where the first line reaches 22 characters with its leading P. The
        // comma-below letters are written as the single bytes FE and BA.
        mesajBon(QStringLiteral("V\u0103 mul\u021bumim;\r\nV\u0103 mai a\u0219tept\u0103m!"));
        bon = bonDeReferinta();
        // modPlata takes the receipt, so it follows bonDeReferinta. A test that starts again from
        // a new reference receipt has to repeat this call.
        modPlata(21, bon);
        standin("activa");
    }
    BonFiscal bon;
};

TEST_F(ActivaTest, ReceiptFileMatchesTheRegisterSyntaxAndIsLogged)
{
    ActivaModelNou casa(setari(21));
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Bon fiscal generat corect!"), platform::ui::Ok, QStringLiteral("SUCCES"));
        ASSERT_TRUE(casa.emiteBonFiscal(bon));
    }
    EXPECT_EQ(citeste(casa.fisierPrint), kZekaReferinta);
    EXPECT_EQ(citeste(casa.fisierRaspuns), QByteArray("OK\r\n"));

    // Clearing the third payment shows how an unused one is logged: a null payment id and a sum of
    // 0.
    bon.plati[2] = {};
    const int id = casa.salveazaLogBonFiscal(bon);
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM cmlogbonfiscal WHERE idcmlogbonfiscal = :id"));
    q.setParam(QStringLiteral("id"), id);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("idcmmodel")).asInteger(), 21);
    // The log holds text rather than register bytes, so the expected bytes are decoded in the same
    // way first.
    EXPECT_TEXT(q.field(QStringLiteral("bonfiscaltrimis")).asString(), CasaMarcat::decodifica(kZekaReferinta));
    EXPECT_TEXT(q.field(QStringLiteral("bonfiscalraspuns")).asString(), QStringLiteral("OK\r\n"));
    EXPECT_TEXT(q.field(QStringLiteral("username")).asString(), QStringLiteral("casier"));
    EXPECT_EQ(q.field(QStringLiteral("idcmmodplatabf1")).asInteger(), bon.plati[0].idModPlata);
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("sumaincasata2")).asFloat(), 20.69);
    EXPECT_TRUE(q.field(QStringLiteral("idcmmodplatabf3")).isNull());
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("sumaincasata3")).asFloat(), 0.0);
    // The lines add up to this total: 2 x 3,50 less the 0,70 discount is 6,30, 0,755 x 42,90 is
    // 32,39, and 12,00 makes 50,69. The payments of 30,00 and 20,69 cover it exactly, so no
    // partial payment question appears.
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("totalbon")).asFloat(), 50.69);
    EXPECT_TEXT(q.field(QStringLiteral("textpebon")).asString(), bon.textPeBon);
    EXPECT_TEXT(q.field(QStringLiteral("setari")).asString(), QString());
    EXPECT_FALSE(q.field(QStringLiteral("momenttrimitere")).isNull());
}

// Every way the maker's program can fail ends in a message and an unprinted
// receipt, and nothing is logged by the caller.
TEST_F(ActivaTest, FailuresOfTheMakersProgramAreReportedAndTheReceiptIsNotPrinted)
{
    struct Caz
    {
        const char *nume;
        QString mod;
        QString programLipsa;
        QString serie;
        QStringList mesaje;
    };
    const QList<Caz> cazuri = {
        {"device error code", QStringLiteral("eroare:7"), {}, {}, {QStringLiteral("Executia comenzii de tiparire")}},
        {"no answer in time", QStringLiteral("tacere"), {}, {}, {QStringLiteral("Executia comenzii de tiparire")}},
        {"no answer file",
         QStringLiteral("gol"),
         {},
         {},
         {QStringLiteral("Fisierul de raspuns de la casa de marcat nu a putut fi generat"),
          QStringLiteral("Bonul fiscal a fost generat cu erori!")}},
        {"program missing",
         QStringLiteral("ok"),
         QStringLiteral("lipsa.exe"),
         {},
         {QStringLiteral("Verificati calea fisierului de comanda")}},
        {"series that would split the run line",
         QStringLiteral("ok"),
         {},
         QStringLiteral("AB 1\" x"),
         {QStringLiteral("poate contine doar litere si cifre")}},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        standin("activa", c.mod);
        SetariCasaMarcat s = setari(21);
        if (!c.programLipsa.isEmpty())
            s.caleFisierComanda = dosar.filePath(c.programLipsa);
        if (!c.serie.isEmpty())
            s.seriaFiscala = c.serie;
        // The settings must be complete before this line, since the driver is built from them. The
        // dialogs are scripted after it, so the messages expected here come from emiteBonFiscal
        // and not from the constructor.
        ActivaModelNou casa(s);
        ScriptedDialogs d;
        for (const QString &m : c.mesaje)
            d.expect(m);
        EXPECT_FALSE(casa.emiteBonFiscal(bon));
        // A false result alone would not tell one failure from another; the messages do.
        d.verify();
    }
}

TEST_F(ActivaTest, LineWithoutRegisterVatGroupStopsTheReceiptBeforeTheRun)
{
    // Index 1 is position 2 in the message, because positions shown to the user count from 1.
    bon.linii[1].cotaTva = QStringLiteral("0");
    ActivaModelNou casa(setari(21));
    ScriptedDialogs d;
    d.expect(QStringLiteral("La pozitia 2 din bonul fiscal cota de tva nu este corecta"), platform::ui::Ok,
             QStringLiteral("Atentionare"));
    EXPECT_FALSE(casa.emiteBonFiscal(bon));
    // Lines are written as they are checked: the first sale and its discount are already in the
    // file when the second line is refused. The closing line is still added, but the third product
    // is not.
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("ZEKA\r\n"
                                                    "RpP\xE2ine alb\xE3          `BUC000003502000002000200\r\n"
                                                    "-0000007022\r\n"
                                                    "END ZEKA\r\n"));
    EXPECT_FALSE(QFile::exists(casa.fisierRaspuns)); // never run
}

TEST_F(ActivaTest, RefusedPartialPaymentTouchesNoFile)
{
    // Stands for the answer of an earlier receipt, under the name the driver uses for its answers.
    // It has to survive, which shows that the refusal comes before old files are cleared.
    QFile vechi(dosar.filePath(QStringLiteral("raspuns.txt")));
    ASSERT_TRUE(vechi.open(QIODevice::WriteOnly));
    vechi.write("vechi");
    vechi.close();
    // 30,00 + 20,68 is 50,68, one ban short of the total of 50,69, which is enough to bring up the
    // question.
    bon.plati[1].suma = QStringLiteral("20,68");
    ActivaModelNou casa(setari(21));
    ScriptedDialogs d;
    d.answerNo(QStringLiteral("Documentul este achitat partial?"));
    EXPECT_FALSE(casa.emiteBonFiscal(bon));
    EXPECT_FALSE(QFile::exists(casa.fisierPrint));
    EXPECT_EQ(citeste(casa.fisierRaspuns), QByteArray("vechi"));
}

TEST_F(ActivaTest, PartialPaymentAndNegativeLinesAndPaymentCodes)
{
    // Accepted partial payment: one sale line of the amounts paid.
    bon.plati[1].suma = QStringLiteral("10,00");
    bon.textPeBon = QStringLiteral("Avans");
    {
        ActivaModelNou casa(setari(21));
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Documentul este achitat partial?"));
        d.expect(QStringLiteral("Bon fiscal generat corect!"));
        ASSERT_TRUE(casa.emiteBonFiscal(bon));
        // Splitting at the line feed leaves the CR at the end of each piece. Index 0 is the ZEKA
        // line.
        const QList<QByteArray> l = citeste(casa.fisierPrint).split('\n');
        // The sum paid, 30,00 + 10,00, becomes the price 00004000 with the quantity 000001000,
        // which is 1,000. The name with its suffix fills exactly the 20 characters of the product
        // field.
        EXPECT_EQ(l.at(1), QByteArray("RpAvans PLATA PARTIALA`BUC000040002000001000200\r"));
        EXPECT_EQ(l.at(2), QByteArray("PAvans\r"));
    }
    // A negative price turned into a discount of its value; a payment code
    // above 9 prints no "Q".
    bon = bonDeReferinta();
    modPlata(21, bon);
    bon.linii = {bon.linii.at(2)};
    bon.linii[0].pretCuTva = QStringLiteral("-5,00");
    bon.linii[0].cantitate = QStringLiteral("2");
    bon.plati[0].codModPlata = 12;
    bon.plati[0].suma = QStringLiteral("10,00");
    bon.plati[1] = {};
    bon.total = QStringLiteral("10,00");
    bon.textPeBon.clear();
    mesajBon(QString());
    ActivaModelNou casa(setari(21));
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("PRETUL la pozitia 1 este NEGATIV"));
        d.expect(QStringLiteral("Bon fiscal generat corect!"));
        ASSERT_TRUE(casa.emiteBonFiscal(bon));
    }
    // The discount is the whole value of the line, 5,00 x 2 = 10,00, written as 00001000, and no
    // sale line goes with it. With the text and the message empty there are no P lines either.
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("ZEKA\r\n-0000100023\r\nRNumerar   "
                                                    "000010002\r\nT0000010000  CASH\r\nEND ZEKA\r\n"));
    {
        ScriptedDialogs d;
        d.answerNo(QStringLiteral("PRETUL la pozitia 1 este NEGATIV"));
        EXPECT_FALSE(casa.emiteBonFiscal(bon));
    }
    // Declining still rewrites the file, so the previous receipt is gone and only the opening and
    // closing lines remain.
    EXPECT_EQ(citeste(casa.fisierPrint), QByteArray("ZEKA\r\nEND ZEKA\r\n"));
}

TEST_F(ActivaTest, NumberFormats)
{
    ActivaModelNou casa(setari(21));
    // m is the thousands separator and z the decimal one, in the order the format methods take
    // them.
    const QString m = QStringLiteral("."), z = QStringLiteral(",");
    // Extra decimals are cut, not rounded: 1234,567 gives 123456, with two implied decimals in
    // eight digits.
    EXPECT_TEXT(casa.formateazaPret(QStringLiteral("1.234,567"), m, z), QStringLiteral("00123456"));
    EXPECT_TEXT(casa.formateazaPret(QStringLiteral("7"), m, z), QStringLiteral("00000700"));
    // The sign is dropped, and 0,5 with three decimals becomes 500 padded to nine digits.
    EXPECT_TEXT(casa.formateazaCantitate(QStringLiteral("-0,5"), m, z, 3), QStringLiteral("000000500"));
    EXPECT_TEXT(casa.formateazaCantitate(QStringLiteral("1.000,12345"), m, z, 3), QStringLiteral("001000123"));
    ScriptedDialogs d;
    d.expect(QStringLiteral("Are mai mult de 8 caractere."));
    // 1234567,89 needs nine digits where the price has eight, so after the message two spaces come
    // back instead of a number.
    EXPECT_TEXT(casa.formateazaPret(QStringLiteral("1234567,89"), m, z), QStringLiteral("  "));
}

TEST_F(ActivaTest, EmptySeriesWarnsAtConstructionAndLeavesSafeDefaults)
{
    SetariCasaMarcat s = setari(21);
    s.seriaFiscala.clear();
    s.maxLungimeProdus = 30;
    // Scripted before the driver is built, because the constructor itself shows this warning.
    ScriptedDialogs d;
    d.expect(QStringLiteral("Nu aveti setata seria casei fiscale"));
    ActivaModelNou casa(s);
    // The settings ask for 30, yet the driver holds 20.
    EXPECT_EQ(casa.maxLungimeProdus, 20);
    EXPECT_EQ(casa.maxLungimeMesajPublicitar, 22);
    EXPECT_TRUE(casa.portCom.isEmpty());
}

} // namespace
