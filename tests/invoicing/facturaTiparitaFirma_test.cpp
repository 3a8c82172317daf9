// What the company setup puts on a printed invoice: the issuer's accounts
// chosen for printing, the message of the invoice kind, the logo where the
// placement window put it, and, printed in English, the translated captions
// and product names. The invoice is composed in its window, saved by the real
// save and printed to PDF.
#include "facturaCompusaFixtura.h"

#include "admin/sigla.h"
#include "common/tiparireEmitent.h"
#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/rapFactServ2007.h"
#include "platform/report/output.h"
#include "platform/report/pagemodel.h"
#include "platform/report/preview.h"
#include "platform/sys/host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

class FacturaTiparitaFirmaTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        anterior = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QComboBox *baza = principalFM()->bazaCB;
        const QSignalBlocker b(baza);
        baza->addItem(QStringLiteral("555"));
        baza->setCurrentIndex(baza->count() - 1);
    }
    void TearDown() override
    {
        TiparireFacturaServ::limbaTiparire() = QStringLiteral("romana");
        QDir::setCurrent(anterior);
        FacturaCompusaTest::TearDown();
    }

    QTemporaryDir dir;
    QString anterior;
};

TEST_F(FacturaTiparitaFirmaTest, AccountsMessageLogoAndEnglishOnThePrintedInvoice)
{
    // The issuer and its accounts: two printed, one closed, one not printed.
    company.exec("INSERT INTO judet (codjudet, denjudet) VALUES ('CJT', 'CLUJTEST') ON CONFLICT DO NOTHING");
    company.exec("DELETE FROM emitent");
    company.insertRow("emitent", {{"denemitent", "EMITENT FIRMA SRL"}, {"codjudet", "CJT"}, {"codfiscal", "RO555"},
                                  {"nrregcom", "J12/5/2020"}, {"adremitent", "Str. Sigla 3"}});
    const QString banca = company.insertRow("banca", {{"denbanca", "BANCA FIRMEI"}}, "idbanca");
    auto contEmitent = [&](const char *iban, const char *implicit, int ordine, const QVariant &final = QVariant()) {
        QVariantMap v{{"idbanca", banca}, {"nrcont", iban}, {"implicit", implicit}, {"ordine", ordine},
                      {"startdate", "2020-01-01"}};
        if (final.isValid())
            v.insert("enddate", final);
        return company.insertRow("emicontbanca", v, "idemicontbanca").toInt();
    };
    cont = contEmitent("RO11FIRM0001", "1", 1);
    contEmitent("RO22FIRM0002", "1", 2);
    contEmitent("RO33FIRM0003", "1", 3, "2021-01-01");
    contEmitent("RO44FIRM0004", "0", 4);

    // The message printed on invoices.
    company.exec("INSERT INTO emitentmesaj (tipdoc, emitentmesaj) VALUES ('F', 'Plata in 15 zile de la emitere'), "
                 "('AE', 'Mesaj pentru avize')");

    // The logo, placed through its window.
    QImage sigla(200, 100, QImage::Format_RGB32);
    sigla.fill(Qt::darkGreen);
    ASSERT_TRUE(sigla.save(dir.filePath("sigla555.jpg"), "JPG"));
    TsiglaFM *s = siglaFM();
    s->show();
    s->Image1Click();
    s->vizibilaCB->setChecked(true);
    s->autodimCB->setChecked(true);
    s->xEB->setText("240");
    s->yEB->setText("8");
    s->latimeEB->setText("150");
    s->inaltimeEB->setText("75");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Noile setari au fost salvate");
        s->salvBBClick();
    }
    s->close();

    // English captions and the English name of the product.
    company.exec("INSERT INTO traducere (denraport, dencamp, romana, engleza, document) VALUES "
                 "('rapFactServ2007FM', 'QRLabel8', 'FACTURA', 'INVOICE', 'Factura'), "
                 "('rapFactServ2007FM', 'QRLabel10', 'Data (zi, luna, an)', 'Date', 'Factura')");
    company.exec(QStringLiteral("INSERT INTO denrepertraducere (iddenreper, limba, denreper_tradus) SELECT iddenreper, "
                                "'engleza', 'Product A in English' FROM nomenclator WHERE idreper = %1")
                     .arg(idProdusA));
    receptie(idProdusA, "10");

    // The invoice as the operator composes it; the window loads the kind's message.
    QPlainTextEdit observatii;
    utilityFM()->incarcaMesajEmitentInMemo(&observatii, QStringLiteral("F"));
    FacturaCompusa c;
    c.idFirma = idFirma;
    LinieCompusa l(QStringLiteral("Produs A"), "2", "10");
    l.idReper = idProdusA;
    l.cod = QStringLiteral("A1");
    c.linii = {l, LinieCompusa(QStringLiteral("Serviciu montaj"), "1", "50")};
    c.observatii = observatii.toPlainText();
    TiparireFacturaServ::limbaTiparire() = QStringLiteral("engleza");
    QList<platform::report::Document> documente;
    f->tiparesteFacturaSalvata = [&](int idDoc, int idChitanta) {
        // The accounts the window offers for printing: shown, open at the date, by their order.
        f->emiContBancaQ->close();
        f->emiContBancaQ->setSql(TtiparireEmitent::construiesteSelectConturiEmitent(true, true));
        f->emiContBancaQ->setParam("pdata", aziSql);
        f->emiContBancaQ->open();
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
                documente << p->document();
            return int(QDialog::Accepted);
        });
        f->tiparesteDupaSalvare(idDoc, idChitanta);
    };
    const int idFactura = salveaza(c);
    ASSERT_GT(idFactura, 0);
    ASSERT_EQ(documente.size(), 1);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(t.traducere, ',') FROM repereaviztraducere t JOIN "
                                            "repereaviz ra ON ra.idreperaviz = t.idreperaviz JOIN doc_factura df ON df.iddoc = ra.iddoc "
                                            "WHERE df.idfactura = %1")
                                 .arg(idFactura)),
              "Product A in English");

    const platform::report::Page &pagina = documente.first().pages.first();
    const platform::report::PageItem *logo = pagina.find("QRImage2");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->image.width(), 200);
    // 240 and 8 report pixels from the band's corner, 150 by 75: 39.7 by 19.8 mm.
    const platform::report::PageItem *emitent = pagina.find("emitentQRL");
    ASSERT_TRUE(emitent);
    EXPECT_NEAR(logo->rect.width(), 150 * 25.4 / 96, 0.3);
    EXPECT_NEAR(logo->rect.height(), 75 * 25.4 / 96, 0.3);
    // Both stand on the header band: the logo 240 report pixels from its left edge.
    const TrapFactServ2007FM proiect;
    EXPECT_NEAR(logo->rect.left() - emitent->rect.left(), (240 - proiect.emitentQRL->left()) * 25.4 / 96, 0.3);
    EXPECT_NEAR(logo->rect.top() - emitent->rect.top(), (8 - proiect.emitentQRL->top()) * 25.4 / 96, 0.3);

    const QString pdf = dir.filePath("factura-firma.pdf");
    platform::report::writePdf(documente.first(), pdf);
    const auto r = platform::host::runAndWait("pdftotext", {"-layout", pdf, "-"});
    ASSERT_EQ(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.standardOutput);
    for (const char *t : {"EMITENT FIRMA SRL", "RO11FIRM0001", "RO22FIRM0002", "Plata in 15 zile de la emitere",
                          "INVOICE", "Date ", "Product A in English(A1)", "Serviciu montaj"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
    for (const char *t : {"RO33FIRM0003", "RO44FIRM0004", "Mesaj pentru avize", "Produs A"})
        EXPECT_FALSE(text.contains(QLatin1String(t))) << t;

    // The picture of the page, kept when asked for.
    const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
    if (!pastrare.isEmpty())
        platform::host::runAndWait("pdftoppm", {"-png", "-r", "70", "-singlefile", pdf,
                                                QDir(pastrare).filePath("factura-firma")});
}

} // namespace
