// An invoice composed end to end the way an operator does it: the main-menu
// command opens the window, a buyer is searched by name, three products are
// added by code with their quantities, and "Factura corecta" saves it.
// With MERIVALTO_ECRAN set to a file name, the window is also saved as a
// picture just before the save (used for the documentation).
#include "invoicing/comenziFactura.h"
#include "invoicing/facturaServ.h"

#include "app/principal.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Builds on the base fixture with what one sale needs: issuer and bank account, number series, a
// buyer, a store and three products in stock. The test then drives the real window through the
// menu command and checks the result twice, first in the window's fields and then in the database
// rows the save leaves behind.
class FacturaOperatorTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        principalFM()->optiune133 = 2; // price decimals, as loaded at login
        // The rates must already be in force on the dates used here, and the stock receipts below
        // are dated 2020-01-01.
        company.exec(QStringLiteral("UPDATE cotatva SET datastart = '2000-01-01'"));
        company.exec(QStringLiteral("INSERT INTO emitent (denemitent, codfiscal) VALUES ('FIRMA TEST SRL', 'RO123')"));
        const QString idBanca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "Banca Unu"}}, "idbanca");
        company.exec(QStringLiteral("INSERT INTO emicontbanca (idbanca, nrcont, startdate, implicit, ordine) "
                                    "VALUES (CAST(:b AS integer), 'RO49AAAA1B31007593840000', CURRENT_DATE - 10, '1', 1)"),
                     {{"b", idBanca}});
        // The last number reached is 41, so the first invoice saved must take 42. The year comes
        // from the database clock, which keeps the series current whenever the test runs.
        company.exec(QStringLiteral("INSERT INTO seriedoc (tipfactura, anul, radacinaserie, nrstart, nrajuns, ordine) "
                                    "SELECT t, CAST(extract(year FROM CURRENT_DATE) AS integer), r, 1, 41, 1 "
                                    "FROM (VALUES ('FIN', 'FS'), ('C', 'CH')) AS s(t, r)"));
        company.exec(QStringLiteral("INSERT INTO firma (denfirma, codfiscal, adrfirma, nrregcom) "
                                    "VALUES ('CLIENT ALFA SRL', 'RO999', 'Str. Lunga 1', 'J12/1/2020')"));
        const int g = gestiune(QStringLiteral("G1"), QStringLiteral("Magazin"));
        company.exec(QStringLiteral("INSERT INTO metodastocgestiune (idgestiune, idmetodastoc, an) "
                                    "VALUES (:g, 1, '2000-01-01')"),
                     {{"g", g}});
        struct P
        {
            const char *cod, *den, *pret;
        };
        for (const P &p : {P{"A1", "Hartie copiator A4", "25"}, P{"B2", "Toner imprimanta", "310"},
                           P{"C3", "Dosar plic", "1.5"}}) {
            // The prices given here, 25, 310 and 1.5, are the source of every amount checked in
            // the test.
            const int id = produs(QLatin1String(p.cod), QLatin1String(p.den), g, QLatin1String(p.pret), 1);
            const int doc = document(QStringLiteral("NIR"), QStringLiteral("2"), QStringLiteral("NIR1"),
                                     QStringLiteral("2020-01-01"));
            // The returned key ties the stock movement below to this receipt line. Each product
            // gets 100 pieces, more than the 10, 2 and 40 sold.
            const QString linie = company.insertRow(QStringLiteral("reperenir"),
                                                    {{"iddoc", doc}, {"idreper", id}, {"idgestiune", g},
                                                     {"cantrecep", "100"}, {"stoc_ramas_recep", "100"}, {"um", "BUC"}},
                                                    "idrepernir");
            company.insertRow(QStringLiteral("miscare"),
                              {{"iddoc", doc}, {"idgestiune", g}, {"idreper", id}, {"cantitate", "100"}, {"um", "BUC"},
                               {"datadoc", "2020-01-01"}, {"idtipmiscare", 1}, {"idrepernir", linie}});
        }
        leagaComenziFactura();
    }
};

TEST_F(FacturaOperatorTest, BuyerAndThreeLinesMakeAnInvoiceThatSaves)
{
    TfacturaServFM *w = facturaServFM();
    QList<int> tiparite;
    // Stands in for printing and collects the id of each saved invoice, so the test can tell that
    // exactly one save went through.
    w->tiparesteFacturaSalvata = [&](int idDoc, int) { tiparite.append(idDoc); };

    testsupport::ScriptedDialogs dialoguri;
    bool aratata = false;
    // The hook runs while the command is opening the window, so all the operator's steps happen
    // inside executaComanda. Dialogs other than the invoice window are answered with 0 and left
    // alone.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        if (d != w)
            return 0;
        aratata = true;
        w->show();
        w->Edit1->setText(QStringLiteral("alfa"));
        w->afiseazaBBClick();
        EXPECT_EQ(w->firmaLL->text().toStdString(), "CLIENT ALFA SRL");

        const struct
        {
            const char *cod, *cantitate;
        } linii[] = {{"A1", "10"}, {"B2", "2"}, {"C3", "40"}};
        // The order matters: the code is looked up before the quantity is typed, and only then is
        // the line added.
        for (const auto &l : linii) {
            w->codReperEB->setText(QLatin1String(l.cod));
            w->codReperEBExit(); // leaving the code box looks the product up
            w->cantEB->setText(QLatin1String(l.cantitate));
            w->adaugaBBClick();
        }
        EXPECT_EQ(w->numarLinii(), 3);
        EXPECT_EQ(w->textLinie(1, w->colDenumire).toStdString(), "Toner imprimanta");
        // Rows count from 0, so row 1 is the second product: 2 x 310 = 620.
        EXPECT_EQ(w->textLinie(1, w->colValoareFaraTva).toStdString(), "620");
        // 250 + 620 + 60 without VAT, 19% VAT on each line.
        EXPECT_EQ(w->totalFactEB->text().toStdString(), "1.106,70");
        EXPECT_EQ(w->textLinie(2, w->colPretFaraTva).toStdString(), "1,50");
        EXPECT_EQ(w->textLinie(2, w->colGestiune).toStdString(), "Magazin");
        EXPECT_FALSE(w->textLinie(2, w->colIdGestiune).isEmpty());

        w->numeDelegEB->setText(QStringLiteral("Ionescu Dan"));
        w->serieBuletinEB->setText(QStringLiteral("CJ"));
        w->nrBuletinEB->setText(QStringLiteral("123456"));
        // Paid by payment order: nothing more to fill.
        EXPECT_TRUE(w->DBLookupComboBox1->setKeyValue(QStringLiteral("3")));
        const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
        if (!ecran.isEmpty()) {
            // Delivers pending layout and paint events first, so the picture shows the window as
            // filled in.
            QCoreApplication::sendPostedEvents();
            w->grab().save(QString::fromLocal8Bit(ecran));
        }
        w->ok1CB->click();
        w->salveazaBB->click();
        w->close();
        return 0;
    });
    principalFM()->executaComanda(QStringLiteral("EmiteFacturafaraavize1"));
    // Without this check, a command that never opened the window would skip every expectation
    // inside the hook unnoticed.
    ASSERT_TRUE(aratata);
    dialoguri.verify();

    ASSERT_EQ(tiparite.size(), 1);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT nrfactura FROM factura")).toStdString(), "FS42");
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM repereaviz")).toStdString(), "3");
    // The database gives the total with a decimal point and no thousands separator, unlike the
    // window's 1.106,70.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT total FROM totaluri")).toStdString(), "1106.70");
}

} // namespace
