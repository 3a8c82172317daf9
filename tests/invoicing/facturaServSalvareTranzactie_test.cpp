// The save as one transaction against the real server and driver: a failure
// at the last insert leaves nothing behind, connections saving into one
// series at once get consecutive numbers and a consistent stock, no box opens
// while the transaction holds its locks, opposite line orders do not lock
// each other out, and a connection lost after the commit is no failed save.
#include "facturaServSalvareFixtura.h"
#include "support/deodata.h"

#include "invoicing/facturaServSalvare.h"
#include "platform/db/database.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

using testsupport::ScriptedDialogs;

TEST_F(FacturaSalvareTest, FailureAtTheLastInsertLeavesNoRowOfTheInvoiceAndTheNumberUntaken)
{
    const int nir = receptie(idProdusA, QStringLiteral("5"));
    linie(QStringLiteral("Produs A"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusA, QStringLiteral("A1"));
    alege(f->DBLookupComboBox1, QStringLiteral("3"));
    bifeaza(f->preiaDocIncasareCB);
    for (QLineEdit *e : {f->seriaDocPlataEB, f->dataDocPlataEB, f->valoarePlataEB})
        e->setVisible(true);
    scrie(f->seriaDocPlataEB, QStringLiteral("OP 1"));
    scrie(f->dataDocPlataEB, azi);
    scrie(f->valoarePlataEB, QStringLiteral("23,80"));
    // The payment's application to the invoice is the save's last insert.
    company.exec(QStringLiteral("CREATE FUNCTION refuza_plata() RETURNS trigger AS $$ BEGIN "
                                "RAISE EXCEPTION 'plata refuzata de test'; END $$ LANGUAGE plpgsql"));
    company.exec(QStringLiteral("CREATE TRIGGER refuza_plata BEFORE INSERT ON factura_plati "
                                "FOR EACH ROW EXECUTE FUNCTION refuza_plata()"));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Salvare document plata nereusita"), platform::ui::Ok, QStringLiteral("Eroare"));
        dialogs.expect(QStringLiteral("plata refuzata de test"), platform::ui::Ok, QStringLiteral("Eroare la salvarea facturii"));

        f->salveazaBB->click();

        dialogs.verify();
    }
    EXPECT_TEXT(randuriFactura(), "iesiri:0");
    EXPECT_TEXT(nrajuns(idSerie), "10");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT stoc_ramas_recep::numeric(9,2) FROM reperenir WHERE idrepernir = %1").arg(nir)),
              "5.00");
    EXPECT_TRUE(tiparite.isEmpty());
    EXPECT_EQ(f->numarLinii(), 1); // the window is left as the operator had it

    // Corrected, the same window saves under the number that was not taken.
    company.exec(QStringLiteral("DROP TRIGGER refuza_plata ON factura_plati"));
    ScriptedDialogs dialogs;
    f->salveazaBB->click();
    dialogs.verify();
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT nrfactura FROM factura")), "FS11");
    EXPECT_TEXT(randuriFactura(), "doc:1 factura:1 totaluri:1 doc_factura:1 facturatotaluritva:1 repereaviz:1 delegat:1 "
                                  "expediere:1 fact_contbanca:1 plati:1 factura_plati:1 miscarestoc:1 iesiri:1");
}

// The number is the save's last statement and commits with it: a series
// that is gone by then must stop the save on the server, not leave an
// invoice without a number behind.
TEST_F(FacturaSalvareTest, ASeriesGoneWhenTheNumberIsTakenStopsTheSaveWhole)
{
    const int nir = receptie(idProdusA, QStringLiteral("5"));
    linie(QStringLiteral("Produs A"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusA, QStringLiteral("A1"));
    company.exec(QStringLiteral("CREATE FUNCTION sterge_seria() RETURNS trigger AS $$ BEGIN "
                                "DELETE FROM seriedoc WHERE idseriedoc = NEW.idseriedoc; RETURN NEW; END $$ LANGUAGE plpgsql"));
    company.exec(QStringLiteral("CREATE TRIGGER sterge_seria AFTER INSERT ON doc "
                                "FOR EACH ROW EXECUTE FUNCTION sterge_seria()"));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("A aparut o eroare la generarea numarului facturii!"), platform::ui::Ok);
        dialogs.expect(QStringLiteral("seria facturii nu mai exista"), platform::ui::Ok,
                       QStringLiteral("Eroare la salvarea facturii"));

        f->salveazaBB->click();

        dialogs.verify();
    }
    EXPECT_TEXT(randuriFactura(), "iesiri:0");
    EXPECT_TEXT(nrajuns(idSerie), "10");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT stoc_ramas_recep::numeric(9,2) FROM reperenir WHERE idrepernir = %1").arg(nir)),
                "5.00");
    EXPECT_EQ(f->numarLinii(), 1);
}

TEST_F(FacturaSalvareTest, EightConnectionsSavingIntoOneSeriesGetConsecutiveNumbersAndAConsistentStock)
{
    const int nir1 = receptie(idProdusA, QStringLiteral("5"));
    const int nir2 = receptie(idProdusA, QStringLiteral("5"));
    linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusA, QStringLiteral("A1"));
    const DateFacturaServ date = colecteazaDateFactura(*f);

    constexpr int conexiuni = 8;
    std::vector<RezultatSalvareFactura> rezultate(conexiuni);
    const std::vector<std::string> erori = testsupport::peConexiuniDeodata(
        company, conexiuni, QStringLiteral("salvare-concurenta"), [&](platform::Database &db, int i) {
            rezultate[i] = SalvareFacturaServ::salveaza(db, date);
        });

    std::vector<int> numere;
    for (int i = 0; i < conexiuni; ++i) {
        EXPECT_EQ(erori[i], "") << "connection " << i;
        numere.push_back(rezultate[i].numarFactura);
    }
    std::sort(numere.begin(), numere.end());
    EXPECT_EQ(numere, (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_TEXT(nrajuns(idSerie), "18");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(DISTINCT nrfactura) FROM factura")), "8");
    // Eight exits of one unit: the older receipt line emptied, two left on the newer.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT stoc_ramas_recep::numeric(9,2) FROM reperenir WHERE idrepernir IN (%1, %2) "
                                     "ORDER BY idrepernir")
                          .arg(nir1)
                          .arg(nir2)),
              "0.00;2.00");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM (SELECT m.idmiscare FROM miscare m JOIN miscarestoc ms "
                                            "ON ms.idmiscare_iesire = m.idmiscare WHERE m.idtipmiscare = 2 "
                                            "GROUP BY m.idmiscare HAVING abs(sum(ms.cantitate_iesire)) = 1) x")),
              "8");
}

namespace {

// Scripted answers that also run something of the test's while a given box
// is open, as another operator would act meanwhile.
class DialogsCuActiune : public ScriptedDialogs
{
public:
    QString text;
    std::function<void()> actiune;

    int ask(const platform::ui::DialogRequest &request) override
    {
        if (actiune && request.text.contains(text))
            std::exchange(actiune, nullptr)();
        return ScriptedDialogs::ask(request);
    }
};

} // namespace

// The server ends the window's session right after the commit (the print
// hook runs there): the reset's queries fail, yet the invoice is reported
// saved, leaves the window, and the next save opens the connection again.
TEST_F(FacturaSalvareTest, AConnectionLostAfterTheCommitIsNotAFailedSaveAndTheNextSaveReconnects)
{
    receptie(idProdusA, QStringLiteral("5"));
    linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusA, QStringLiteral("A1"));
    const QString baza = company.name();
    f->tiparesteFacturaSalvata = [&](int, int) {
        company.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1' "
                                    "AND pid <> pg_backend_pid()")
                         .arg(baza));
    };
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Factura FS11 a fost salvata."), platform::ui::Ok, QStringLiteral("Atentie"));
        f->salveazaBB->click();
        dialogs.verify();
        for (const QString &m : dialogs.seen())
            EXPECT_FALSE(m.contains(QStringLiteral("nu a fost salvata"))) << m.toStdString();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(nrfactura, ',') FROM factura")), "FS11");
    EXPECT_EQ(f->numarLinii(), 0) << "the saved invoice stayed in the window, ready to be saved twice";

    // The next invoice: the save finds the connection gone and reopens it.
    f->tiparesteFacturaSalvata = nullptr;
    ASSERT_TRUE(principalFM()->facturareDB.reopen());
    pregatesteFereastra();
    linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusA, QStringLiteral("A1"));
    company.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1' "
                                "AND pid <> pg_backend_pid()")
                     .arg(baza));
    ScriptedDialogs dialogs;
    f->salveazaBB->click();
    dialogs.verify();
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(nrfactura, ',' ORDER BY nrfactura) FROM factura")),
                "FS11,FS12");
}

// The warning of a chosen batch that cannot cover its line comes before the
// transaction: while the operator reads it, another computer saves into the
// same series at once, and the refused invoice takes no number.
TEST_F(FacturaSalvareTest, TheNegativeStockWarningHoldsNoLockOnTheSeries)
{
    const int nir = receptie(idProdusA, QStringLiteral("2"));
    linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusA, QStringLiteral("A1"));
    const DateFacturaServ altaFactura = colecteazaDateFactura(*f);
    f->ListView2->clear();
    const int i = linie(QStringLiteral("Produs A"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("19"),
                        QStringLiteral("1"), idProdusA, QStringLiteral("A1"));
    f->seteazaTextLinie(i, f->colIdReperNir, QString::number(nir));

    std::string eroareAltaSalvare = "did not run";
    qint64 durata = -1;
    DialogsCuActiune dialogs;
    dialogs.text = QStringLiteral("Stocul este negativ");
    dialogs.actiune = [&] {
        platform::Database alta(QStringLiteral("alt-operator"));
        company.connect(alta);
        platform::Query limita(alta);
        limita.setSql(QStringLiteral("SET lock_timeout = 2000"));
        limita.exec();
        QElapsedTimer ceas;
        ceas.start();
        try {
            SalvareFacturaServ::salveaza(alta, altaFactura);
            eroareAltaSalvare.clear();
        } catch (const std::exception &e) {
            eroareAltaSalvare = e.what();
        }
        durata = ceas.elapsed();
    };
    dialogs.expect(QStringLiteral("ATENTIE! Stocul este negativ pentru cantitatea -5,00000"), platform::ui::Ok,
                   QStringLiteral("Eroare STOC"));
    f->salveazaBB->click();
    dialogs.verify();

    EXPECT_EQ(eroareAltaSalvare, "");
    EXPECT_LT(durata, 1000);
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(nrfactura, ',') FROM factura")), "FS11");
    EXPECT_TEXT(nrajuns(idSerie), "11");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT stoc_ramas_recep::numeric(9,2) FROM reperenir WHERE idrepernir = %1")
                                   .arg(nir)),
                "1.00");
    EXPECT_EQ(f->numarLinii(), 1);
}

// Two series, the same two products in opposite line order, released at the
// same moment by a third connection that held their receipt lines: both
// invoices are saved, without the server's deadlock text.
TEST_F(FacturaSalvareTest, OppositeLineOrderOnTwoSeriesSavesBothInvoices)
{
    const int nirA = receptie(idProdusA, QStringLiteral("10"));
    const int nirB = receptie(idProdusB, QStringLiteral("10"));
    const int idSerie2 = serie(QStringLiteral("FIN"), QStringLiteral("FX"), 20);
    deschide(f->serieQ, QStringLiteral("SELECT * FROM seriedoc ORDER BY idseriedoc"), f->seriaDBLCB,
             QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusA, QStringLiteral("A1"));
    linie(QStringLiteral("Produs B"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusB, QStringLiteral("B1"));
    alege(f->seriaDBLCB, QString::number(idSerie));
    const DateFacturaServ dateAB = colecteazaDateFactura(*f);
    f->ListView2->clear();
    linie(QStringLiteral("Produs B"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusB, QStringLiteral("B1"));
    linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusA, QStringLiteral("A1"));
    alege(f->seriaDBLCB, QString::number(idSerie2));
    const DateFacturaServ dateBA = colecteazaDateFactura(*f);
    ASSERT_EQ(dateBA.idSerie, idSerie2);

    platform::Database tine(QStringLiteral("tine-liniile"));
    company.connect(tine);
    tine.startTransaction();
    platform::Query blocare(tine);
    blocare.setSql(QStringLiteral("SELECT idrepernir FROM reperenir WHERE idrepernir IN (%1, %2) FOR UPDATE")
                       .arg(nirA)
                       .arg(nirB));
    blocare.open();

    const DateFacturaServ *date[2] = {&dateAB, &dateBA};
    std::string erori[2];
    std::vector<std::thread> fire;
    for (int i = 0; i < 2; ++i) {
        fire.emplace_back([&, i] {
            platform::Database db(QStringLiteral("ordine-opusa-%1").arg(i));
            try {
                company.connect(db);
                SalvareFacturaServ::salveaza(db, *date[i]);
            } catch (const std::exception &e) {
                erori[i] = e.what();
            }
        });
    }
    // Both saves wait on the held lines, then start together.
    QThread::msleep(700);
    tine.commit();
    for (std::thread &t : fire)
        t.join();

    EXPECT_EQ(erori[0], "");
    EXPECT_EQ(erori[1], "");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(nrfactura, ',' ORDER BY nrfactura) FROM factura")),
                "FS11,FX21");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT stoc_ramas_recep::numeric(9,2) FROM reperenir WHERE idrepernir IN (%1, %2) "
                                       "ORDER BY idrepernir")
                            .arg(nirA)
                            .arg(nirB)),
                "8.00;8.00");
}
