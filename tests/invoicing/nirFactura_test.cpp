// Goods received on two notes and sold on a later invoice: the invoice's exit
// is charged to the notes' entry lines by the warehouse's costing method, or
// to the batch chosen on the invoice line. Both documents are composed
// through their windows and saved by their real saves.
#include "facturaServSalvareFixtura.h"

#include "stock/prelNir.h"
#include "support/fixturaNir.h"

#include <gtest/gtest.h>

namespace {

class NirFacturaTest : public FacturaSalvareTest {
protected:
    void SetUp() override
    {
        FacturaSalvareTest::SetUp();
        company.exec(QStringLiteral("UPDATE cotatva SET datastart = '2000-01-01'"));
        company.exec(QStringLiteral("INSERT INTO seriedoc (tipfactura, anul, "
                                    "radacinaserie, nrajuns, ordine) "
                                    "VALUES ('NIR', %1, 'NR', 0, 1)")
                         .arg(an));
        principalFM()->optiune85 = 19;
        principalFM()->optiune86 = 19;
        principalFM()->optiune134 = 4;
    }

    // A note of 10 units of A1 at the supplier price given; returns its line.
    QString receptioneaza(const QString &nrDocument, const QString &pret)
    {
        TprelNirFM *nir = prelNirFM();
        nir->tiparesteNir = [](int) {}; // no preview after the save
        const double valoare = pret.toDouble() * 10;
        nirtest::pregatesteNir(nir, azi, idGestiune, QStringLiteral("RO111"), QString::number(valoare),
                               QString::number(valoare * 0.19, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
                               nrDocument);
        nirtest::adaugaLinie(nir,
                             {.cod = QStringLiteral("A1"),
                              .cantFurniz = QStringLiteral("10"),
                              .cantRecep = QStringLiteral("10"),
                              .pretFurniz = pret,
                              .pretRecep = QStringLiteral("12")});
        nir->ok1CB->click();
        nir->salveazaBB->click();
        return company.scalar(QStringLiteral("SELECT max(idrepernir) FROM reperenir"));
    }
};

TEST_F(NirFacturaTest, InvoiceIsChargedToTheNotesEntriesByTheCostingMethod)
{
    struct Caz {
        const char *nume;
        int metoda; // of the warehouse: 1 FIFO, 2 LIFO
        const char *cantitate;
        bool lotAles;        // the invoice line names the second note's line
        const char *solduri; // remaining on the first and the second note's line
        const char *alocari; // "note:supplier price:quantity" per charge
    } cazuri[] = {
        {"FIFO", 1, "12", false, "0|8", "NR1:5:-10;NR2:7:-2"},
        {"LIFO", 2, "12", false, "8|0", "NR2:7:-10;NR1:5:-2"},
        {"chosen batch", 1, "4", true, "10|6", "NR2:7:-4"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        testsupport::ScriptedDialogs dialogs;
        company.exec(QStringLiteral("DELETE FROM miscarestoc; DELETE FROM miscare; DELETE FROM reperenir; "
                                    "DELETE FROM doc; "
                                    "DELETE FROM factura; DELETE FROM totaluri; DELETE FROM doc_factura; "
                                    "DELETE FROM totalurinir; DELETE FROM repereaviz; DELETE FROM "
                                    "facturatotaluritva; DELETE FROM metodastocreper; "
                                    "UPDATE seriedoc SET nrajuns = 0 WHERE tipfactura = 'NIR'"));
        company.exec(QStringLiteral("UPDATE metodastocgestiune SET idmetodastoc = %1").arg(c.metoda));
        const QString linie1 = receptioneaza(QStringLiteral("F1"), QStringLiteral("5"));
        const QString linie2 = receptioneaza(QStringLiteral("F2"), QStringLiteral("7"));
        prelNirFM()->close();
        ASSERT_FALSE(linie1.isEmpty());
        ASSERT_NE(linie1, linie2);

        pregatesteFereastra();
        const int i = linie(QStringLiteral("Produs A"), QString::fromLatin1(c.cantitate), QStringLiteral("15"),
                            QStringLiteral("19"), QStringLiteral("1"), idProdusA, QStringLiteral("A1"));
        if (c.lotAles)
            f->seteazaTextLinie(i, f->colIdReperNir, linie2);
        f->salveazaBB->click();
        dialogs.verify();

        EXPECT_TEXT(randuri(QStringLiteral("SELECT trim_scale(stoc_ramas_recep) "
                                           "FROM reperenir ORDER BY idrepernir"))
                        .replace(QLatin1Char(';'), QLatin1Char('|')),
                    c.solduri);
        EXPECT_TEXT(randuri(QStringLiteral("SELECT d.nrdoc || ':' || trim_scale(r.pretftvafurniz) || ':' || "
                                           "trim_scale(ms.cantitate_iesire) FROM miscarestoc ms "
                                           "JOIN miscare me ON me.idmiscare = ms.idmiscare_intrare "
                                           "JOIN reperenir r ON r.idrepernir = me.idrepernir JOIN doc d ON "
                                           "d.iddoc = r.iddoc "
                                           "JOIN miscare mi ON mi.idmiscare = ms.idmiscare_iesire AND "
                                           "mi.idtipmiscare = 2 "
                                           "ORDER BY ms.stoc_ramas, d.nrdoc")),
                    c.alocari);
        f->ListView2->clear();
    }
}

} // namespace
