// An invoice of delivery notes, composed in its window and saved, exported
// as an e-invoice through the register: accepted by the validator, naming
// its note as the despatch advice, with the totals stored for it.
#include "facturaFMFixtura.h"
#include "fixturaEFactura.h"

class EFacturaAvizeTest : public FacturaFMTestT<EFacturaFereastraTest>
{
};

TEST_F(EFacturaAvizeTest, AnInvoiceOfNotesIsAcceptedAndNamesItsNote)
{
    aviz(QStringLiteral("AV101"), {{QStringLiteral("Produs unu"), "3", "3", "10.50", "9"},
                                   {QStringLiteral("Produs doi"), "2", "2", "12.35", "19"}},
         QStringLiteral("RON"), firmaRo);
    aviz(QStringLiteral("AV102"), {{QStringLiteral("Produs trei"), "1", "1", "7", "19"}}, QStringLiteral("RON"), firmaRo);
    deschide();
    bifeaza(QStringLiteral("AV101"));
    bifeaza(QStringLiteral("AV102"));
    ASSERT_EQ(w->numarLinii(), 3);
    const int id = salveaza();
    ASSERT_GT(id, 0);

    const QDomElement x = citesteXml(exporta(id));
    EXPECT_TEXT(text(x, QStringLiteral("cac:DespatchDocumentReference/cbc:ID")), "AV101");
    EXPECT_TEXT(text(x, QStringLiteral("cac:LegalMonetaryTotal/cbc:TaxExclusiveAmount")) + QLatin1Char('|')
                    + text(x, QStringLiteral("cac:TaxTotal/cbc:TaxAmount")) + QLatin1Char('|')
                    + text(x, QStringLiteral("cac:LegalMonetaryTotal/cbc:TaxInclusiveAmount")),
                rand(QStringLiteral("SELECT v5::numeric(12,2), v6::numeric(12,2), total::numeric(12,2) FROM totaluri "
                                    "WHERE idfactura = %1")
                         .arg(id)));
    EXPECT_TEXT(valideazaDosar(), "");
}
