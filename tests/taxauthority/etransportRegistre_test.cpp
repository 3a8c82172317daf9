// E-transport from the register of issued invoices: a declaration preset from
// an invoice composed and saved in the invoice window (its document, partner,
// purpose and goods without VAT), the UIT kept on the invoice, the question
// before a second declaration for an invoice that has a UIT.
#include "invoicing/facturaCompusaFixtura.h"

#include "common/utility.h"
#include "invoicing/factServVechi.h"
#include "platform/ui/widgets.h"
#include "taxauthority/anafPrelRoTransport.h"
#include "taxauthority/modifUITFactura.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test starts with one saved invoice, the register positioned on it, and the declaration
// window in w. The later commands take no invoice id, so the register's current row decides which
// invoice they use.
class EtransportRegistruTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        firmaRo = idFirma;
        // idFirma comes from the base SetUp, which therefore runs first. The new name is the text
        // the first test expects in the commercial partner box.
        company.exec(QStringLiteral("UPDATE firma SET denfirma = 'CLIENT TRANSPORT SRL' WHERE idfirma = :id"),
                     {{"id", idFirma}});
        FacturaCompusa c;
        // Two units at 119 with VAT of 19 percent: 119 / 1.19 = 100 without VAT, and 2 x 100 = 200
        // for the line, the two figures checked after loading.
        c.linii = {LinieCompusa(QStringLiteral("Marfa cu TVA"), QStringLiteral("2"), QStringLiteral("119"),
                                QStringLiteral("19"), false)};
        idFactura = salveaza(c);
        registru = fsVechiFM();
        registru->show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with the
        // register on another invoice.
        ASSERT_TRUE(registru->fsVechiQ->locate(QStringLiteral("idfactura"), idFactura));
        w = anafPrelRoTransportFM();
    }

    int idFactura = 0;
    TfsVechiFM *registru = nullptr;
    TanafPrelRoTransportFM *w = nullptr;
};

TEST_F(EtransportRegistruTest, InvoiceIsPresetAsTheDeclarationsDocumentWithItsGoodsWithoutVat)
{
    registru->GenereazaDECLARATIEETransportlafacturaselectata1Click();
    ASSERT_TRUE(w->isVisible());
    // The document id and number are read from the database, so the expected values do not depend
    // on what the window shows.
    const QString idDoc = company.scalar(QStringLiteral("SELECT iddoc FROM doc_factura WHERE idfactura = :f"),
                                         {{"f", idFactura}});
    const QString nrDoc = company.scalar(QStringLiteral("SELECT nrdoc FROM doc WHERE iddoc = :d"), {{"d", idDoc}});
    // This is an ASSERT because the lines after it read row 0.
    ASSERT_EQ(w->listaDocumenteLV->itemCount(), 1);
    EXPECT_EQ(w->listaDocumenteLV->text(0, TanafPrelRoTransportFM::colDocCod), "20");
    EXPECT_EQ(w->listaDocumenteLV->text(0, TanafPrelRoTransportFM::colDocSerieNr), nrDoc.trimmed());
    EXPECT_EQ(w->listaDocumenteLV->text(0, TanafPrelRoTransportFM::colDocIdDoc), idDoc);
    EXPECT_EQ(w->cautaPartenerComercialEB->text(), "CLIENT TRANSPORT SRL");
    EXPECT_EQ(w->scopOperatiuneEB->text(), "300101");
    EXPECT_EQ(w->denumireScopOperatiuneEB->text(), "Comercializare");
    EXPECT_TRUE(w->tipOperatiuneQ->isActive() && !w->tipOperatiuneQ->isEmpty());
    EXPECT_EQ(w->tipOperatiuneQ->field(QStringLiteral("cod")).asString(), "30");
    // The price stored with VAT loads without it; a free-text line has no weights.
    ASSERT_EQ(w->listaProduseLV->itemCount(), 1);
    // The list holds formatted text, so the thousands separator is removed and the cell is
    // compared as a number.
    auto numar = [this](int c) {
        return utilityFM()->textInNumarFaraSeparator(w->listaProduseLV->text(0, c), QString(principalFM()->separatorMii));
    };
    EXPECT_DOUBLE_EQ(numar(TanafPrelRoTransportFM::colPret), 100.0);
    EXPECT_DOUBLE_EQ(numar(TanafPrelRoTransportFM::colTotal), 200.0);
    // The missing weight leaves its cell empty, while the total still reads zero with two
    // decimals, written with the program's own decimal separator.
    EXPECT_EQ(w->listaProduseLV->text(0, TanafPrelRoTransportFM::colGrNeta), "");
    EXPECT_EQ(w->totalNetEB->text(), QStringLiteral("0") + principalFM()->separatorZecimal + QStringLiteral("00"));

    // The same invoice again, answering that it replaces its line: the goods are loaded once more, alone.
    {
        testsupport::ScriptedDialogs d;
        // Here No is the answer that replaces: one document and one goods row remain, where
        // appending would give two.
        d.expect(QStringLiteral(" este deja in lista in pozitia 1."), platform::ui::No);
        registru->GenereazaDECLARATIEETransportlafacturaselectata1Click();
    }
    EXPECT_EQ(w->listaDocumenteLV->itemCount(), 1);
    EXPECT_EQ(w->listaProduseLV->itemCount(), 1);
}

TEST_F(EtransportRegistruTest, UitIsKeptOnTheInvoiceAndAskedAboutBeforeANewDeclaration)
{
    const QString uit = QStringLiteral("7Q1N1X2Y3A000107");
    {
        // The hook acts as the operator inside the modal dialog, so it must be in place before the
        // command that opens it.
        testsupport::ModalHookGuard hook([&](QDialog *d) {
            auto *u = qobject_cast<TmodifUITFacturaFM *>(d);
            // The lambda returns int, and the ASSERT macros need a function returning void, so a
            // plain check is followed by an explicit return.
            EXPECT_NE(u, nullptr);
            if (!u)
                return 0;
            EXPECT_TRUE(u->Label1->text().startsWith(QStringLiteral("Factura ")));
            u->uitEB->setText(uit);
            u->salveazaBBClick();
            return 1;
        });
        registru->modificaUITFactura();
    }
    // The UIT is stored on the row in doc, which the invoice reaches through doc_factura.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT d.uit FROM doc d JOIN doc_factura df ON df.iddoc = d.iddoc WHERE "
                                            "df.idfactura = :f"),
                             {{"f", idFactura}}),
              uit);
    {
        testsupport::ScriptedDialogs d;
        // The question must quote the UIT typed above, which shows it was read back from the
        // invoice. After No, the window stays hidden and its list empty.
        d.answerNo(QStringLiteral(" are deja cod UIT generat ") + uit
                   + QStringLiteral(".\r\n\r\nDoriti sa generati un nou cod UIT la aceasta factura ?"));
        registru->GenereazaDECLARATIEETransportlafacturaselectata1Click();
    }
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->listaDocumenteLV->itemCount(), 0);
}

} // namespace
