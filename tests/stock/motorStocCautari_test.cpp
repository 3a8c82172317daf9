// Price look-ups, line arithmetic and the product-supplier link of the stock documents.
#include "support/fixturaStoc.h"

#include "platform/ui/instances.h"
#include "stock/motorStocCautari.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

using namespace cautariStoc;

// Pure arithmetic with no database: the markup is checked from a table of cases, then line value
// with VAT, then the decimal count of typed numbers.
TEST(CautariStoc, MarkupAndLineVatArithmetic)
{
    struct Case
    {
        bool cuTva;
        const char *cotaF, *cotaR;
        double p, qR, vT, vF, tS, adaos;
    };
    // Worked out, the rows give 3 * (15 - 10) = 15, then 2 * (15 - 11.9) = 6.2, then (47.6 - 23.8)
    // / 1.19 = 20, and 2 * 14 - 20 = 8.
    const Case cases[] = {
        // Different rate texts, 19 and 19.00 included: per unit on the sale price without VAT.
        {false, "19", "19.00", 10, 3, 0, 15, 30, 15},
        // A reception rate of 0 adds the supplier's VAT to the cost.
        {false, "19", "0", 10, 2, 0, 15, 20, 2 * (15 - 11.9)},
        // Same rate, prices with VAT: both sides taken out of VAT.
        {true, "19", "19", 10, 2, 23.8, 0, 20, (2 * 23.8 - 20 * 1.19) / 1.19},
        {false, "19", "19", 10, 2, 0, 14, 20, 8},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(calculeazaAdaosTotalFaraTva(c.cuTva, c.cotaF, c.cotaR, c.p, c.qR, c.vT, c.vF, c.tS), c.adaos, 1e-9)
            << c.cotaF << " " << c.cotaR;

    // The first argument selects which price counts. With "1" the price without VAT is used: 3 *
    // 10 = 30, plus 19% = 5.7.
    const ValoareTva faraTva = calculeazaValoareSiTvaLinie("1", 3, 10, 0, 19);
    EXPECT_DOUBLE_EQ(faraTva.valoare, 30);
    EXPECT_DOUBLE_EQ(faraTva.tva, 5.7);
    // With "0" the VAT is taken out of the price that includes it: 2 * 11.9 = 23.8 splits into 20
    // and 3.8. The division is inexact, hence the tolerance.
    const ValoareTva cuTva = calculeazaValoareSiTvaLinie("0", 2, 0, 11.9, 19);
    EXPECT_NEAR(cuTva.valoare, 20, 1e-9);
    EXPECT_NEAR(cuTva.tva, 3.8, 1e-9);

    // Trailing zeros count as decimals. A number with no digit after the separator, or no
    // separator at all, gives 2.
    EXPECT_EQ(numaraZecimale("12,500", QLatin1Char(',')), 3);
    EXPECT_EQ(numaraZecimale(" 12 ", QLatin1Char(',')), 2);
    EXPECT_EQ(numaraZecimale("12,", QLatin1Char(',')), 2);
}

TEST(CautariStoc, LastPricesOfReceiptLines)
{
    FixturaStoc f;
    const int g = f.gestiune("G");
    const int p = f.produs("P");
    const int furnizor = f.company.insertRow("firma", {{"denfirma", "Furnizor SRL"}, {"codfiscal", "RO123"}}, "idfirma").toInt();
    const auto vechi = f.receptie(g, p, "5", zi(1, 1));
    // The supplier is set on the document, not on the line, and here only on the older receipt.
    f.company.exec("UPDATE doc SET idfirma = :f WHERE iddoc = :d", {{"f", furnizor}, {"d", vechi.idDoc}});
    f.company.exec("UPDATE reperenir SET pretftvafurniz = 8, cotatvafurniz = 19, pretftvarecep = 9, pretctvarecep = "
                   "10.71, codvaluta = 'RON' WHERE idrepernir = :r",
                   {{"r", vechi.idRepernir}});
    // A newer price-change line is a receipt line too.
    const auto pvm = f.receptie(g, p, "0", zi(1, 3), "PVM");
    f.company.exec("UPDATE reperenir SET pretftvafurniz = 0, pretftvarecep = 12, pretctvarecep = 14.28, codvaluta = "
                   "'EUR' WHERE idrepernir = :r",
                   {{"r", pvm.idRepernir}});

    const UltimulPretFurnizor nir = citesteUltimulPretFurnizorNir(f.db, p, furnizor, false, 2);
    EXPECT_EQ(nir.randuri, 1);
    EXPECT_DOUBLE_EQ(nir.pretFurnizor, 8);
    // With the flag on, VAT is taken out of the supplier price and the result rounded to 2
    // decimals: 8 / 1.19 = 6.7227, so 6.72.
    EXPECT_DOUBLE_EQ(citesteUltimulPretFurnizorNir(f.db, p, furnizor, true, 2).pretFurnizor, 6.72);
    EXPECT_EQ(citesteUltimulPretFurnizorNir(f.db, p, furnizor + 1, false, 2).randuri, 0);

    // The date is an inclusive upper limit: 1 February still sees the January line, while 1 March
    // already sees the line of that same day.
    UltimulPretReceptie r = citesteUltimulPretReceptie(f.db, p, g, zi(1, 2));
    EXPECT_TRUE(r.gata);
    EXPECT_DOUBLE_EQ(r.pretFaraTva, 9);
    EXPECT_EQ(r.codValuta, "RON");
    r = citesteUltimulPretReceptie(f.db, p, g, zi(1, 3));
    EXPECT_DOUBLE_EQ(r.pretCuTva, 14.28);
    EXPECT_EQ(r.codValuta, "EUR");
    // Before the first receipt the price is 0 yet gata stays true, so gata alone does not tell
    // that a price was found.
    r = citesteUltimulPretReceptie(f.db, p, g, zi(1, 1, 2023));
    EXPECT_TRUE(r.gata);
    EXPECT_DOUBLE_EQ(r.pretFaraTva, 0);

    // The newest line has a supplier price of 0: no markup rather than a division by 0.
    EXPECT_DOUBLE_EQ(citesteUltimulPretFurnizor(f.db, p, 20), 0);
    f.company.exec("DELETE FROM reperenir WHERE idrepernir = :r", {{"r", pvm.idRepernir}});
    // With the newer line gone the supplier price is 8 again, and the result is a percentage: (10
    // - 8) / 8 * 100 = 25.
    EXPECT_DOUBLE_EQ(citesteUltimulPretFurnizor(f.db, p, 10), 25);

    EXPECT_EQ(citesteNumeGestiune(f.db, g), "G");
    EXPECT_EQ(citesteNumeFirma(f.db, furnizor), "Furnizor SRL");
    // An unknown id gives an empty name, not an error.
    EXPECT_EQ(citesteNumeFirma(f.db, furnizor + 100), "");
}

TEST(CautariStoc, ProductSupplierLinkOnceAndNeverToTheCompanyItself)
{
    FixturaStoc f;
    const int p = f.produs("P");
    const int furnizor = f.company.insertRow("firma", {{"denfirma", "Furnizor"}, {"codfiscal", "RO1"}}, "idfirma").toInt();
    const int noi = f.company.insertRow("firma", {{"denfirma", "Noi"}, {"codfiscal", "RO2"}}, "idfirma").toInt();
    f.company.exec("DELETE FROM emitent");
    // The issuer now carries the same fiscal code as the firm "Noi", which is how that firm is
    // recognised as the company itself.
    f.company.exec("INSERT INTO emitent (codfiscal) VALUES ('RO2')");
    // The second pass repeats both calls to show that an existing link is not added again.
    for (int i = 0; i < 2; ++i) {
        asociazaProdusFurnizor(f.db, p, furnizor);
        asociazaProdusFurnizor(f.db, p, noi);
    }
    // Joining all linked ids into one text makes a duplicate or a link to "Noi" show up as a
    // longer string.
    EXPECT_EQ(f.company.scalar("SELECT string_agg(idfirma::text, ',') FROM reperfurnizori WHERE idreper = :p", {{"p", p}}),
              QString::number(furnizor));

    testsupport::ScriptedDialogs dialogs;
    const int g = f.gestiune("G");
    f.company.insertRow("gest_nom", {{"idreper", p}, {"idgestiune", g}}, "idreper");
    // Just one message is scripted for two updates: the call ending in true announces the change,
    // the one ending in false stays silent.
    dialogs.expect("Pretul produsului a fost actualizat in nomenclator!", platform::ui::Ok, "Mesaj");
    actualizeazaPretGestiune(f.db, 12.5, 1, "RON", p, g, true);
    actualizeazaPretGestiune(f.db, 13, 0, "RON", p, g, false);
    dialogs.verify();
    // The second call's price and VAT flag replace the first's, so the silent update is written
    // too.
    EXPECT_EQ(f.company.scalar("SELECT pret || ' ' || faratva FROM gest_nom WHERE idreper = :p", {{"p", p}}),
              "13.000000000 0");
    platform::ui::destroyAllInstances();
}

} // namespace
