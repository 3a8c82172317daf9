// Declaration 394 over the other documents received, entered in the cash and
// bank operations window and saved by it: the supplier invoices paid go into
// the declaration with the rate and VAT split the window saved, the fiscal
// receipts received only when asked for, collections never.
#include "cash/fixturaIncasari.h"

#include "cash/prelCasa.h"
#include "declaratia394Fixtura.h"
#include "platform/ui/widgets.h"

#include <QTemporaryDir>

namespace {

class Declaratia394AlteDocumenteTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        IncasariTest::SetUp();
        company.exec(QStringLiteral("INSERT INTO grupa (codgrupa, dengrupa) VALUES ('5311', 'Casa in lei')"));
        company.exec(QStringLiteral("UPDATE firma SET denfirma = 'FURNIZOR SRL' WHERE idfirma = %1").arg(idFirma));
    }

    // A document of the supplier, its total split by the window at the rate given, saved.
    void document(const char *operatiune, const char *tip, const QString &serie, const QString &total,
                  const QString &cota)
    {
        TprelCasaFM *c = prelCasaFM();
        c->show();
        c->denEB->setText(QStringLiteral("furnizor"));
        c->afiseazaBBClick();
        c->operatiuneDBLCB->setKeyValue(QLatin1String(operatiune));
        c->tipdocDBLCB->setKeyValue(QLatin1String(tip));
        c->DBLookupComboBox1->setCurrentIndex(0);
        c->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
        c->afiseazaCursSchimb();
        c->modPlataDBLCB->setKeyValue(QStringLiteral("2"));
        c->serieFactEB->setText(serie);
        c->descrFactEB->setText(QStringLiteral("marfa"));
        c->dataFactEB->setText(azi);
        c->dataFactSchimbata();
        c->valFactEB->setText(total);
        c->valFactEBExit();
        c->cotaTVaEB->setText(cota);
        c->cotaTVaEBExit();
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral(" Datele au fost salvate."));
        c->salveazaBBClick();
    }

    // The rows the declaration gathered: partner code, rate, base, VAT.
    static QString randuri()
    {
        return d394test::valoare(QStringLiteral(
            "SELECT string_agg(trim(cifbenef) || ':' || trim(seriedoc) || ':' || cotatva || ':' || valoarefaratva || ':' "
            "|| valoaretva, ' ' ORDER BY seriedoc) FROM declar394excelnoua WHERE operatiune = 'alte facturi intrate'"));
    }

    QTemporaryDir fisiere;
    QDomDocument doc;
};

TEST_F(Declaratia394AlteDocumenteTest, PaidSupplierDocumentsWithTheirRateAndVat)
{
    document("2", "F", QStringLiteral("F100"), QStringLiteral("119"), QStringLiteral("19"));
    document("2", "F", QStringLiteral("F101"), QStringLiteral("109"), QStringLiteral("9"));
    document("2", "BF", QStringLiteral("BF7"), QStringLiteral("59,50"), QStringLiteral("19"));
    document("1", "F", QStringLiteral("F900"), QStringLiteral("238"), QStringLiteral("19"));
    ASSERT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM alte_doc_plata")), "4");

    Tdeclaratia394FM *w = declaratia394FM();
    d394test::pregateste(w, fisiere.filePath(QStringLiteral("d394.xml")));
    w->facturiEmiseCB->setChecked(false);
    w->facturiIntrateCB->setChecked(true);
    w->cuNirCB->setChecked(false);
    w->alteleCB->setChecked(true);

    QDomElement r = d394test::exporta(w, doc);
    EXPECT_EQ(d394test::eroriSchema(w->caleFisierEB->text()), "") << w->ultimulXml.toStdString();
    EXPECT_TEXT(randuri(), "RO111:F100:19.00:100.000:19.000 RO111:F101:9.00:100.000:9.000");
    EXPECT_EQ(d394test::atribute(r, "rezumat1", {"cota", "facturiA", "bazaA", "tvaA"}),
              (QStringList{"9:1:100:9", "19:1:100:19"}));

    // The fiscal receipts received when asked for; the text file's table counts
    // the invoices only.
    w->bonuriFiscalePrimiteCB->setChecked(true);
    r = d394test::exporta(w, doc);
    EXPECT_EQ(d394test::eroriSchema(w->caleFisierEB->text()), "") << w->ultimulXml.toStdString();
    EXPECT_TEXT(randuri(), "RO111:BF7:19.00:50.000:9.500 RO111:F100:19.00:100.000:19.000 RO111:F101:9.00:100.000:9.000");
    QStringList parteneri = d394test::atribute(r, "op1", {"tip", "cota", "cuiP", "nrFact", "baza", "tva"});
    parteneri.sort();
    EXPECT_EQ(parteneri, (QStringList{"A:19:111:3:150:29", "A:9:111:3:100:9"}));
    ASSERT_TRUE(w->refaTabelaDeclaratie());
    EXPECT_TEXT(d394test::valoare(QStringLiteral("SELECT numarfacturi || ':' || valtotal || ':' || tvatotal FROM "
                                                 "declar394excel")),
                "2:200.000:28.000");
}

} // namespace
