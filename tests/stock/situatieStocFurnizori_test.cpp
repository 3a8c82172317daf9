// Stock by supplier: a product's stock spread over its newest goods-received
// lines with the supplier documents and what is left to pay; link removal.
#include "support/fixturaNomenclator.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/comenziStoc.h"
#include "stock/situatieStocFurnizori.h"
#include "support/poza.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Checks how a product's stock at a date is shared among its receipts, newest first, and how
// supplier links are removed from the window. SetUp makes one supplier linked to two products in
// one warehouse, and the helpers then add receipts and exits directly to the tables. The test
// opens the window by its command, sets the date, loads the list and reads the rows back as text.
class SituatieStocFurnizoriTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        g = gestiune(QStringLiteral("G1"), QStringLiteral("Magazie"));
        furnizor = company.insertRow("firma", {{"denfirma", "FURNIZOR SRL"}, {"codfiscal", "RO222"}}, "idfirma").toInt();
        p = produs(QStringLiteral("P1"), QStringLiteral("Produs P"), g);
        q = produs(QStringLiteral("Q1"), QStringLiteral("Produs Q"), g);
        // Both products are linked so that removing one link can be told apart from removing them
        // all: the count goes from 2 to 1, then to 0.
        for (int r : {p, q})
            company.exec(QStringLiteral("INSERT INTO reperfurnizori (idreper, idfirma) VALUES (%1, %2)").arg(r).arg(furnizor));
    }

    // A goods-received line of the supplier with its entry movement.
    int receptie(int idReper, const QString &cant, const QString &data, const QString &nr)
    {
        // Returns the id of the note, not of its line, because the test ties an invoice to the
        // note through doc_factura.
        const int d = document(QStringLiteral("NIR"), QStringLiteral("2"), nr, data);
        company.exec(QStringLiteral("UPDATE doc SET idfirma = %1 WHERE iddoc = %2").arg(furnizor).arg(d));
        const int l = company
                          .insertRow("reperenir",
                                     {{"iddoc", d}, {"idreper", idReper}, {"idgestiune", g}, {"cantrecep", cant},
                                      {"um", "BUC"}, {"pretftvafurniz", "10"}, {"cotatvafurniz", "19"}, {"codvaluta", "RON"}},
                                     "idrepernir")
                          .toInt();
        // The movement repeats the quantity and date of the line and points to it through
        // idrepernir, so the stock total and the receipt agree.
        company.insertRow("miscare", {{"iddoc", d}, {"idgestiune", g}, {"idreper", idReper}, {"cantitate", cant},
                                      {"datadoc", data}, {"idtipmiscare", 1}, {"idrepernir", l}});
        return d;
    }
    // Takes a quantity already negative and names no receipt line, so the exit lowers the
    // product's stock without saying which receipt it came from.
    void iesire(int idReper, const QString &cant, const QString &data)
    {
        company.insertRow("miscare", {{"idgestiune", g}, {"idreper", idReper}, {"cantitate", cant}, {"datadoc", data},
                                      {"idtipmiscare", 2}});
    }

    QStringList randuri(TsituatieStocFurnizoriFM *w)
    {
        QStringList r;
        // Leaves the query past its last row, so a caller that needs a current row afterwards must
        // position it again.
        for (w->stocQ->first(); !w->stocQ->eof(); w->stocQ->next()) {
            QStringList v;
            for (const char *c : {"cod", "cantitate", "stoctotal", "nrdoc", "nrfactura", "achitat", "rest"})
                v << w->stocQ->field(QString::fromLatin1(c)).asString().trimmed();
            r << v.join(QLatin1Char('|'));
        }
        return r;
    }

    int g = 0, furnizor = 0, p = 0, q = 0;
};

TEST_F(SituatieStocFurnizoriTest, StockIsSpreadOverTheNewestReceiptsWithWhatIsLeftToPay)
{
    receptie(p, "5", "2024-01-05", "N1");
    receptie(p, "3", "2024-01-10", "N2");
    const int nou = receptie(p, "6", "2024-01-20", "N3");
    receptie(p, "2", "2024-03-01", "N4"); // after the date
    // At 31 January the stock of P is 5 + 3 + 6 - 4 = 10; the 2 from March do not count.
    iesire(p, "-4", "2024-01-25");
    // The newest note came with an invoice of 119, 50 of it paid.
    const int f = company.insertRow("factura", {{"nrfactura", "F77"}, {"datafactura", "2024-01-20"}, {"tipdoc", "F"}},
                                    "idfactura").toInt();
    company.insertRow("doc_factura", {{"iddoc", nou}, {"idfactura", f}});
    // The parts 100 and 19 make the total of 119; with 50 paid, 69 must remain.
    company.insertRow("totaluri", {{"idfactura", f}, {"v5", "100"}, {"v6", "19"}, {"total", "119"}});
    const int plata = company.insertRow("plati", {{"valoareplata", "50"}}, "idplata").toInt();
    company.insertRow("factura_plati", {{"idfactura", f}, {"idplata", plata}, {"valoareplatafp", "50"}});
    // Q has negative stock: no row.
    receptie(q, "1", "2024-01-05", "N5");
    // Leaves Q at 1 - 3 = -2 at the chosen date.
    iesire(q, "-3", "2024-01-06");

    leagaComenziStoc();
    principalFM()->executaComanda(QStringLiteral("Situatiestocuripefurnizori1"));
    TsituatieStocFurnizoriFM *w = situatieStocFurnizoriFM();
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(w->listaFirmeQ->recordCount(), 1);
    w->dataEB->setText(QStringLiteral("31.01.2024"));
    w->afiseazaStocBB->click();
    // Stock 14 - 4 = 10: 6 from the newest note, 3, then 1 of the oldest.
    EXPECT_EQ(randuri(w), QStringList({"P1|6|10|N3|F77|50|69", "P1|3|10|N2||0|", "P1|1|10|N1||0|"}));
    testsupport::salveazaPoza(w);

    // Link removal by product, then every link of the supplier.
    w->stocQ->first();
    // Acts on the current row, a receipt of P. The list is then empty, since P has lost its link
    // and Q has no positive stock, yet the link of Q is still in the table.
    w->StergeasociereaReperFurnizorlareperulselectat1->trigger();
    EXPECT_TRUE(randuri(w).isEmpty());
    EXPECT_EQ(numarRanduri(QStringLiteral("reperfurnizori")), "1");
    // Needs no product row: the list is already empty here, and the remaining link, that of Q,
    // must go as well.
    w->StergeTOATEREPERELEasociatelafurnizorulselectat1->trigger();
    EXPECT_EQ(numarRanduri(QStringLiteral("reperfurnizori")), "0");
    w->close();
    platform::ui::destroyAllInstances();
}

} // namespace
