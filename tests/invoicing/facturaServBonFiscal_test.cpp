// The fiscal receipt of an invoice paid by fiscal receipt, printed from the
// invoice window on this computer's register (the maker's program played by
// the stand-in, strict about its command file), logged with its lines and
// linked to the invoice by the save that follows.
#include "facturaServSalvareFixtura.h"

#include "fiscal/casaMarcat.h"
#include "platform/formatsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>

namespace {

class FacturaServBonFiscalTest : public FacturaSalvareTest
{
protected:
    void SetUp() override
    {
        FacturaSalvareTest::SetUp();
        CasaMarcat::milisecundePeSecunda = 20;
        CasaMarcat::timpMaximProgramMs = 3000;
        principalFM()->optiune180 = 1;
        company.exec(QStringLiteral("UPDATE firma SET adrfirma = 'Str. Lunga 1' WHERE idfirma = :f"), {{"f", idFirma}});
        pregatesteFereastra();
        // The Daisy register's product code for the invoice's VAT rate and unit.
        company.exec(QStringLiteral("INSERT INTO cmcodprodusumtva (idcmmodel, cotatva, um, codprodus) "
                                    "VALUES (10, 19, 'BUC', 21)"));
        casa(10, "daisy");

        const int i = linie(QStringLiteral("Consultanta"), QStringLiteral("2"), QStringLiteral("50"),
                            QStringLiteral("19"), QStringLiteral("1"));
        f->seteazaTextLinie(i, f->colPretFaraTva, QStringLiteral("50,00"));
        f->seteazaTextLinie(i, f->colPretCuTva, QStringLiteral("59,50"));
        f->seteazaTextLinie(i, f->colValoareFaraTva, QStringLiteral("100,00"));
        f->seteazaTextLinie(i, f->colIdLucrareService, QStringLiteral("7"));
        f->seteazaTextLinie(i, f->colCodAlternativ, QStringLiteral("5940"));
        alege(f->DBLookupComboBox1, f->modplataQ, QStringLiteral("codmodplata"), QStringLiteral("99"));
        bifeaza(f->preiaDocIncasareCB);
        f->afiseazaTotaluri();
        alege(f->DBLookupComboBox2, QStringLiteral("2"));
        scrie(f->sumaIncasataEB2, QStringLiteral("119,00"));
        f->numarLL->setText(QStringLiteral("11"));
        bifeaza(f->ok1CB);
        f->salveazaBB->setVisible(true);
        f->emiteBonFiscalBB->setVisible(true);
    }
    void TearDown() override
    {
        principalFM()->optiune180 = 0;
        f->idModelCasaMarcat = 0;
        f->idBonFiscalEmis = 0;
        for (const char *v : {"CASA_STANDIN_MODEL", "CASA_STANDIN_RASPUNS", "CASA_STANDIN_EROARE", "CASA_STANDIN_MOD"})
            qunsetenv(v);
        FacturaSalvareTest::TearDown();
    }

    // This computer's register: model, files in a folder of the test and the
    // stand-in as the maker's program.
    void casa(int model, const char *standin)
    {
        company.exec(QStringLiteral("DELETE FROM cmnumarlogic"));
        const QString program = dosar.filePath(QStringLiteral("casa.exe"));
        QFile::remove(program);
        QFile::link(QStringLiteral(MERIVALTO_CASA_STANDIN), program);
        company.insertRow(QStringLiteral("cmnumarlogic"),
                          {{"idcmmodel", model},
                           {"ip", "127.0.0.1"},
                           {"cmprintfile", dosar.filePath(QStringLiteral("bon.txt"))},
                           {"cmanswerfile", dosar.filePath(QStringLiteral("raspuns.txt"))},
                           {"cmcalefisiercomanda", program},
                           {"cmnumarlogic", "2"},
                           {"cmseriafiscala", "AB1234"},
                           {"cmcom", "1"},
                           {"cmviteza", "9600"}});
        delete f->setariCasaMarcat;
        f->setariCasaMarcat = new platform::Query(principalFM()->facturareDB, f);
        f->setariCasaMarcat->setSql(QStringLiteral("SELECT * FROM cmnumarlogic"));
        f->setariCasaMarcat->open();
        f->idModelCasaMarcat = model;
        qputenv("CASA_STANDIN_MODEL", standin);
        qputenv("CASA_STANDIN_MOD", "ok");
        qputenv("CASA_STANDIN_RASPUNS", QFile::encodeName(dosar.filePath(QStringLiteral("raspuns.txt"))));
        qputenv("CASA_STANDIN_EROARE", QFile::encodeName(dosar.filePath(QStringLiteral("raspuns.err"))));
    }
    QByteArray fisierBon()
    {
        QFile fisier(dosar.filePath(QStringLiteral("bon.txt")));
        return fisier.open(QIODevice::ReadOnly) ? fisier.readAll() : QByteArray("<lipsa>");
    }

    QTemporaryDir dosar;
};

TEST_F(FacturaServBonFiscalTest, PrintedReceiptIsLoggedWithItsLinesAndLinkedToTheSavedInvoice)
{
    // With MERIVALTO_ECRAN set to a file name, the window with the receipt's
    // payment zone is saved as a picture (used for the documentation).
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty()) {
        f->modplataDSDataChange();
        f->emiteBonFiscalBB->setVisible(true);
        f->resize(1280, 900);
        if (f->layout())
            f->layout()->activate();
        QCoreApplication::processEvents();
        f->grab().save(QString::fromLocal8Bit(ecran));
    }
    {
        testsupport::ScriptedDialogs dialoguri;
        f->emiteBonFiscalBB->click();
        dialoguri.verify();
    }

    // The register got the invoice's line, the reference with the buyer and
    // the buyer's fiscal code (option 180), and the cash payment.
    const QByteArray bon = fisierBon();
    EXPECT_TRUE(bon.contains("P,1,______,_,__;Consultanta;;;;;\r\nR,1,______,_,__;21;2.000;0;;59.50;;\r\n")) << bon.constData();
    EXPECT_TRUE(bon.contains("P,1,______,_,__;Inc.Fact.FS11/CLIENT SRL;;;;;\r\n")) << bon.constData();
    EXPECT_TRUE(bon.contains("39,1,______,_,__;RO111;\r\n")) << bon.constData();
    EXPECT_TRUE(bon.contains("T,1,______,_,__;2;119.00;\r\n")) << bon.constData();

    // The receipt line keeps the line's alternative code, not the service
    // work id the invoice list holds one column before it.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT codalternativ FROM reperebonfiscal")), "5940");

    // One log row, the receipt's line and the invoice, linked.
    const QString idLog = company.scalar(QStringLiteral("SELECT idcmlogbonfiscal FROM cmlogbonfiscal"));
    ASSERT_FALSE(idLog.isEmpty());
    EXPECT_TEXT(rand(QStringLiteral("SELECT idcmmodel, textpebon, totalbon, codvaluta, idcmmodplatabf1, sumaincasata1, "
                                    "idcmmodplatabf2 FROM cmlogbonfiscal")),
                "10|Inc.Fact.FS11/CLIENT SRL|119.00|RON|2|119.00|~");
    const QString idFactura = company.scalar(QStringLiteral("SELECT idfactura FROM factura"));
    ASSERT_FALSE(idFactura.isEmpty()) << "the invoice was not saved";
    EXPECT_TEXT(randuri(QStringLiteral("SELECT denprodus, cantitate, pozfact, idcmmodel, idcmlogbonfiscal, "
                                       "idfactura, iddoc IS NOT NULL FROM reperebonfiscal")),
                QStringLiteral("Consultanta|2.00000000|1|10|%1|%2|1").arg(idLog, idFactura));
    EXPECT_TEXT(rand(QStringLiteral("SELECT codmodplata, idcmlogbonfiscal, valoareplata FROM plati")),
                QStringLiteral("99|%1|119.00").arg(idLog));
    EXPECT_FALSE(f->emiteBonFiscalBB->isVisibleTo(f));
}

TEST_F(FacturaServBonFiscalTest, NothingPrintedOrWrittenWithoutAPaymentTypeOrARegisterDriverOrWhenTheRegisterRefuses)
{
    // No payment type chosen: the message, nothing sent.
    for (auto *c : {f->DBLookupComboBox2, f->DBLookupComboBox3, f->DBLookupComboBox4})
        alege(c, QString());
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Nu ati selectat nici o modalitate de incasare!"), platform::ui::Ok,
                         QStringLiteral("Atentionare"));
        f->emiteBonFiscalBBClick();
        dialoguri.verify();
    }
    EXPECT_FALSE(QFile::exists(dosar.filePath(QStringLiteral("bon.txt"))));
    alege(f->DBLookupComboBox2, QStringLiteral("2"));

    // A register model without a driver: no receipt and no message.
    f->idModelCasaMarcat = 40;
    {
        testsupport::ScriptedDialogs dialoguri;
        f->emiteBonFiscalBBClick();
    }
    EXPECT_FALSE(QFile::exists(dosar.filePath(QStringLiteral("bon.txt"))));
    f->idModelCasaMarcat = 10;

    // The register's program reports an error: its message, nothing written,
    // the button stays for another try.
    qputenv("CASA_STANDIN_MOD", "eroare:4");
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Executia comenzii de tiparire"));
        dialoguri.answerNo(QStringLiteral("Nu s-a generat raspunsul de la casa de marcat!"));
        dialoguri.expect(QStringLiteral("Bonul fiscal a fost generat cu erori!"));
        f->emiteBonFiscalBBClick();
        dialoguri.verify();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM cmlogbonfiscal")), "0");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM reperebonfiscal")), "0");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura")), "0");
    EXPECT_TRUE(f->emiteBonFiscalBB->isVisibleTo(f) || !f->emiteBonFiscalBB->isHidden());
    EXPECT_EQ(f->idBonFiscalEmis, 0);
}

TEST_F(FacturaServBonFiscalTest, BuyerLineOfTheNewActivaModelsIsPaddedWithoutCuttingALongFiscalCode)
{
    struct Caz
    {
        QString codFiscal, linie;
    };
    const QString nume = QStringLiteral("CLIENT SRL");
    const QString adresa = QStringLiteral("Str. Lunga 1");
    const QList<Caz> cazuri = {
        {QStringLiteral("RO111"), QStringLiteral("Rd0RO111") + QString(10, QLatin1Char(' ')) + nume
                                      + QString(20, QLatin1Char(' ')) + adresa + QString(98, QLatin1Char(' '))},
        {QStringLiteral("RO12345678901234"), QStringLiteral("Rd0RO12345678901234") + nume
                                                 + QString(19, QLatin1Char(' ')) + adresa
                                                 + QString(98, QLatin1Char(' '))},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.codFiscal.toStdString());
        company.exec(QStringLiteral("UPDATE firma SET codfiscal = :c WHERE idfirma = :f"),
                     {{"c", c.codFiscal}, {"f", idFirma}});
        pregatesteFereastra();
        EXPECT_EQ(f->compuneTextClientBonFiscal(), c.linie);
        EXPECT_EQ(f->compuneTextClientBonFiscal().size(), 158);
    }
}

} // namespace
