// The line queries of printed documents, run on fixture documents: a delivery
// note, an invoice, an invoice made from the note and goods-received notes.
#include "app/principal.h"
#include "common/tiparireLinii.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

class TiparireLiniiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        // Two products: one with code, barcode and weight, one with none of them.
        company.exec("INSERT INTO nomenclator (idreper, cod, codbare, greutate) VALUES "
                     "(1, 'C001', '123', 0.5), (2, NULL, '   ', NULL)");
        company.exec("INSERT INTO nomenclatorcodreperfirma (idfirma, idreper, codreperfirma) VALUES "
                     "(10, 1, 'PART-1'), (11, 1, 'ALT-1')");
        // Delivery note 100 of partner 10; goods-received notes before, on and after it.
        company.exec("INSERT INTO doc (iddoc, tipdoc, nrdoc, datadoc, idfirma, stare, nuafiseazapret, nuafiseazatotal) "
                     "VALUES (100, 'AE', '500', '2024-03-10', 10, 'V', 0, 1), "
                     "(101, 'NIR', '7', '2024-03-01', 20, 'V', 0, 0), "
                     "(102, 'NIR', '8', '2024-03-05', 20, 'A', 0, 0), "
                     "(103, 'NIR', '9', '2024-03-20', 20, 'V', 0, 0), "
                     "(104, 'F', 'FA 1', '2024-03-10', 10, 'V', 0, 0)");
        company.exec("INSERT INTO reperenir (idrepernir, iddoc, poznir, idreper, pretftvafurniz) VALUES "
                     "(1, 101, 1, 1, 3.10), (2, 102, 1, 1, 3.20), (3, 102, 2, 1, 3.30), (4, 103, 1, 1, 3.90)");
        // Note lines: one typed without VAT with a batch, one typed with VAT and a blank batch.
        company.exec("INSERT INTO repereaviz (idreperaviz, iddoc, idreper, denprodus, cantitate, um, pretfaratva, "
                     "faratva, cotatva, lot, pozaviz) VALUES "
                     "(1, 100, 1, 'Lapte', 2, 'buc', 10, 1, 19, 'A12', 1), "
                     "(2, 100, 2, 'Paine', 3, 'buc', 11.9, 0, 19, '  ', 2)");
        // Invoice 104: without VAT, with VAT, and a line whose flag is neither.
        company.exec("INSERT INTO repereaviz (idreperaviz, iddoc, idreper, denprodus, cantitate, um, pretfaratva, "
                     "valfaratva, faratva, cotatva, taxareinversa, pozfact) VALUES "
                     "(11, 104, 1, 'Servicii', 1, 'ora', 100, 100, 1, 19, 0, 1), "
                     "(12, 104, 2, 'Marfa', 2, 'kg', 11.9, 23.8, 0, 19, 1, 2), "
                     "(13, 104, 2, 'Altele', 1, 'buc', 5.95, 5.95, NULL, 19, 0, 3)");
        company.exec("INSERT INTO repereaviztraducere (idreperaviz, limba, traducere) VALUES "
                     "(11, 'engleza', 'Services'), (13, 'engleza', 'Others'), (12, 'germana', 'Ware')");
        // Invoice 200 made from note 100.
        company.exec("INSERT INTO factura (idfactura, idfirma, nrfactura) VALUES (200, 10, 'FA 2')");
        company.exec("INSERT INTO repereaviz (idreperaviz, idfactura, i_idreperaviz, idreper, denprodus, cantitate, "
                     "um, pretfaratva, faratva, cotatva, pozfact, coeficient, descrcoef) VALUES "
                     "(21, 200, 1, 1, 'Lapte', 2, 'buc', 10, 1, 19, 1, 0, NULL), "
                     "(22, 200, 2, 2, 'Paine', 3, 'buc', 11.9, 0, 19, 2, -10, 'Discount')");
    }

    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Runs a line query and gives its rows as "column=value" lists.
    QList<QStringList> rows(const QString &sql, const QString &param, int id, const QStringList &columns)
    {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(sql);
        q.setParam(param, id);
        q.open();
        QList<QStringList> out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (const QString &c : columns)
                row << q.field(c).asExactText();
            out << row;
        }
        return out;
    }

    testsupport::CompanyDatabase company;
};

TEST_F(TiparireLiniiTest, DeliveryNoteLinesWithoutAndWithVat)
{
    const QStringList columns{"den_produs", "um", "cantitate", "pretfaratva", "valoare", "cotatva", "pozaviz",
                              "nuafiseazapret", "nuafiseazatotal", "cod", "codreperfirma", "greutatecolet",
                              "pretftvafurniz"};
    const auto faraTva = rows(TtiparireLinii::construiesteSelectLiniiAviz(4, false, "AE"), "piddoc", 100, columns);
    ASSERT_EQ(faraTva.size(), 2);
    // A price typed without VAT prints as stored; the supplier price is the newest
    // goods-received note up to the note's date, cancelled ones included, its first line.
    EXPECT_EQ(faraTva[0], (QStringList{"Lapte", "buc", "2.00000000", "10.000000000", "20.00", "19.00", "1", "0",
                                       "1", "C001", "PART-1", "1.000000000000", "3.200000000"}));
    EXPECT_EQ(faraTva[1], (QStringList{"Paine", "buc", "3.00000000", "10.0000", "30.00", "19.00", "2", "0", "1", "",
                                       "", "", ""}));

    // With VAT: typed with VAT at N decimals, typed without VAT times 1.19 at 2 decimals.
    const auto cuTva = rows(TtiparireLinii::construiesteSelectLiniiAviz(4, true, "AE"), "piddoc", 100,
                            {"pretfaratva", "valoare"});
    EXPECT_EQ(cuTva, (QList<QStringList>{{"11.90", "23.80"}, {"11.9000", "35.70"}}));

    // Only notes of the kind asked for.
    EXPECT_TRUE(rows(TtiparireLinii::construiesteSelectLiniiAviz(2, false, "CUS"), "piddoc", 100, {"um"}).isEmpty());
}

TEST_F(TiparireLiniiTest, DecoratedNamesFollowTheOptions)
{
    struct Case
    {
        int o70, o149, o161;
        QStringList names;
    } cases[] = {
        {0, 0, 0, {"Lapte", "Paine"}},
        {1, 1, 1, {"Lapte (123)(LOTA12) (TVA 19.00%)", "Paine (TVA 19.00%)"}}, // blanks add nothing
        {1, 0, 0, {"Lapte(LOTA12)", "Paine"}},
        {0, 1, 0, {"Lapte (123)", "Paine"}},
    };
    for (const Case &c : cases) {
        principalFM()->optiune70 = c.o70;
        principalFM()->optiune149 = c.o149;
        principalFM()->optiune161 = c.o161;
        QStringList names;
        for (const QStringList &r :
             rows(TtiparireLinii::construiesteSelectLiniiAviz(2, false, "AE"), "piddoc", 100, {"den_produs"}))
            names << r.first();
        EXPECT_EQ(names, c.names) << c.o70 << c.o149 << c.o161;
    }
}

TEST_F(TiparireLiniiTest, InvoiceLinesAndTheirTranslations)
{
    const QString from = QStringLiteral(" from repereaviz AS ra where ra.iddoc=:piddoc ORDER BY ra.pozfact");
    const QStringList columns{"denprodus", "cantitate", "um", "pretfaratva", "valfaratva", "valtva",
                              "taxareinversa", "cod", "codreperfirma", "pretcutva", "cotatva"};
    const QString sql = TtiparireLinii::construiesteSelectLiniiFactura(2);
    EXPECT_TRUE(sql.startsWith("select ra.denprodus"));
    const auto lines = rows(sql + from, "piddoc", 104, columns);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], (QStringList{"Servicii", "1.00000000", "ora", "100.00", "100.00", "19.00", "0", "C001",
                                     "PART-1", "119.00", "19.00"}));
    EXPECT_EQ(lines[1], (QStringList{"Marfa", "2.00000000", "kg", "10.00", "20.00000", "3.80000", "1", "", "",
                                     "11.90", "19.00"}));
    // A flag that is neither 0 nor 1 takes the with-VAT arithmetic of the value
    // and the without-VAT arithmetic of the price with VAT.
    EXPECT_EQ(lines[2][3], "5.00");
    EXPECT_EQ(lines[2][4], "5.00000");
    EXPECT_EQ(lines[2][9], "7.08");

    principalFM()->optiune160 = 1;
    EXPECT_EQ(rows(TtiparireLinii::construiesteSelectLiniiFactura(2) + from, "piddoc", 104, {"denprodus"})[0],
              QStringList{"Servicii (TVA 19.00%)"});
    principalFM()->optiune160 = 0;

    EXPECT_EQ(TtiparireLinii::construiesteSelectLiniiFacturaTradusa(2, "romana"), sql);
    const QString joinEngleza = QStringLiteral(" from repereaviz AS ra left outer join repereaviztraducere AS rat "
                                               "ON ra.idreperaviz = rat.idreperaviz AND limba = 'engleza' "
                                               "where ra.iddoc=:piddoc ORDER BY ra.pozfact");
    QStringList names;
    for (const QStringList &r :
         rows(TtiparireLinii::construiesteSelectLiniiFacturaTradusa(2, "engleza") + joinEngleza, "piddoc", 104,
              {"denprodus"}))
        names << r.first();
    // Translated with the catalogue code; untranslated as typed; a product without a code: the translation alone.
    EXPECT_EQ(names, (QStringList{"Services(C001)", "Marfa", "Others"}));
}

TEST_F(TiparireLiniiTest, InvoiceFromDeliveryNotes)
{
    const QStringList columns{"den_produs", "pretfaratva", "valoare", "valtva", "pozfact", "coeficient",
                              "descrcoef", "cod", "codreperfirma", "faratva"};
    const auto lines =
        rows(TtiparireLinii::construiesteSelectLiniiFacturaDinAvize(2, true), "pidfactura", 200, columns);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], (QStringList{"Lapte (500/10-03-2024)", "10.000000000", "20.00", "3.80", "1", "0.00", "",
                                     "C001", "PART-1", "1"}));
    EXPECT_EQ(lines[1], (QStringList{"Paine (500/10-03-2024)", "10.00", "30.00000", "5.70000", "2", "-10.00",
                                     "Discount", "", "", "0"}));

    principalFM()->optiune149 = 1;
    const auto bare =
        rows(TtiparireLinii::construiesteSelectLiniiFacturaDinAvize(2, false), "pidfactura", 200, {"den_produs"});
    EXPECT_EQ(bare, (QList<QStringList>{{"Lapte (123)"}, {"Paine"}}));
}

TEST_F(TiparireLiniiTest, GoodsReceivedAndTransferLines)
{
    company.exec("INSERT INTO reperenir (idrepernir, iddoc, poznir, denprodus, um, cantfurniz, cantrecep, "
                 "pretftvafurniz, cotatvafurniz, totalftvafurniz, faratvafurniz, pretftvarecep, pretctvarecep, "
                 "cotatvarecep, tvaunitarrecep, adaosprocent, adaosunitar, adaosftvatotal, faratva) VALUES "
                 "(10, 300, 2, 'B', 'kg', 2, 2, 10, 19, 20, 1, 10, 99, 19, 1.9, 25, 2.5, 5, 1), "
                 "(11, 300, 1, 'A', 'kg', 1, 1, 11.9, 19, 23.8, 0, 10, 12, 19, 1.9, 0, 0, 5, 0), "
                 "(12, 300, 3, 'C', 'kg', 1, 1, 11.9, 19, 11.9, 0, 10, NULL, 19, 1.9, NULL, 0, 3, 0)");
    const QStringList columns{"denprodus", "pretftvafurniz", "totalftvafurniz", "adaosftvatotal", "pretcutvarecep"};
    const auto nir = rows(TtiparireLinii::construiesteSelectLiniiNir(), "piddoc", 300, columns);
    // By position; no markup percent shows no markup; the price with VAT from its parts
    // when typed without VAT or not stored.
    EXPECT_EQ(nir, (QList<QStringList>{{"A", "11.900000000", "23.8", "0", "12.000000000"},
                                       {"B", "10.000000000", "20", "5.00", "11.900000000"},
                                       {"C", "11.900000000", "11.9", "0", "11.900000000"}}));
    const auto transfer = rows(TtiparireLinii::construiesteSelectLiniiNirTransfer(), "piddoc", 300, columns);
    ASSERT_EQ(transfer.size(), 3);
    EXPECT_EQ(transfer[0][1].toDouble(), 10.0);
    EXPECT_EQ(transfer[0][2].toDouble(), 20.0);
    EXPECT_EQ(transfer[1][1], "10.000000000"); // already without VAT
    EXPECT_EQ(transfer[2][2].toDouble(), 10.0);
}

} // namespace
