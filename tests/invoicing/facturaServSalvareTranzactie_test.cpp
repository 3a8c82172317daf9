// The save as one transaction against the real server and driver: a failure
// at the last insert leaves nothing behind, and connections saving into one
// series at once get consecutive numbers and a consistent stock.
#include "facturaServSalvareFixtura.h"

#include "invoicing/facturaServSalvare.h"
#include "platform/db/database.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <thread>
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

TEST_F(FacturaSalvareTest, EightConnectionsSavingIntoOneSeriesGetConsecutiveNumbersAndAConsistentStock)
{
    const int nir1 = receptie(idProdusA, QStringLiteral("5"));
    const int nir2 = receptie(idProdusA, QStringLiteral("5"));
    linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusA, QStringLiteral("A1"));
    const DateFacturaServ date = colecteazaDateFactura(*f);

    constexpr int conexiuni = 8;
    std::vector<RezultatSalvareFactura> rezultate(conexiuni);
    std::vector<std::string> erori(conexiuni);
    std::atomic<int> conectate{0};
    std::vector<std::thread> fire;
    for (int i = 0; i < conexiuni; ++i) {
        fire.emplace_back([&, i] {
            platform::Database db(QStringLiteral("salvare-concurenta-%1").arg(i));
            try {
                company.connect(db);
            } catch (const std::exception &e) {
                erori[i] = e.what();
            }
            // All connected first, so that the saves really overlap.
            ++conectate;
            while (conectate.load() < conexiuni)
                std::this_thread::yield();
            if (!erori[i].empty())
                return;
            try {
                rezultate[i] = SalvareFacturaServ::salveaza(db, date);
            } catch (const std::exception &e) {
                erori[i] = e.what();
            }
        });
    }
    for (std::thread &t : fire)
        t.join();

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
