// A saved invoice previewed again from the situation of issued invoices and
// from the invoice register: read from the database only, the page shows what
// the print right after the save showed. The invoices are composed in the
// invoice window and saved by its real save.
#include "facturaCompusaFixtura.h"

#include "invoicing/factServVechi.h"
#include "invoicing/facturaSalvataTiparire.h"
#include "invoicing/rapFactServ2007.h"
#include "invoicing/situatieFacturiEmise.h"
#include "platform/report/components.h"
#include "platform/report/output.h"
#include "platform/report/pagemodel.h"
#include "platform/report/preview.h"
#include "platform/sys/host.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

using platform::report::Document;

namespace {

class TiparireFacturaSalvataTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        const QString banca = company.insertRow("banca", {{"denbanca", "BANCA EMITENTULUI"}}, "idbanca");
        cont = company
                   .insertRow("emicontbanca", {{"idbanca", banca}, {"nrcont", "RO77EMIT0001"}, {"implicit", "1"},
                                               {"ordine", 1}, {"startdate", "2020-01-01"}},
                              "idemicontbanca")
                   .toInt();
        company.exec("UPDATE firma SET adrfirma = 'Str. Clientului 9', nrregcom = 'J40/1/2020', codtara = 'RO' "
                     "WHERE idfirma = :i",
                     {{"i", idFirma}});
        company.exec("DELETE FROM emitent");
        company.insertRow("emitent", {{"denemitent", "EMITENT TEST SRL"}, {"codfiscal", "RO999"},
                                      {"nrregcom", "J12/9/2019"}, {"adremitent", "Str. Emitentului 1"},
                                      {"capitalsocial", "200 lei"}});
    }

    // The previews that the action showed, as their pages.
    static QList<Document> previzualizari(const std::function<void()> &actiune)
    {
        QList<Document> documente;
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
                documente << p->document();
            return int(QDialog::Accepted);
        });
        actiune();
        return documente;
    }

    // Saves the invoice and keeps the print that follows the save.
    int salveazaSiTipareste(const FacturaCompusa &c, Document &dupaSalvare)
    {
        QList<Document> documente;
        f->tiparesteFacturaSalvata = [&](int idDoc, int idChitanta) {
            documente << previzualizari([&] { f->tiparesteDupaSalvare(idDoc, idChitanta); });
        };
        const int id = salveaza(c);
        EXPECT_EQ(documente.size(), 1);
        if (!documente.isEmpty())
            dupaSalvare = documente.first();
        return id;
    }

    // What the invoice says: number, date, both parties, VAT note, lines,
    // summary lines and totals, each field with every text it printed.
    static QString continut(const Document &d)
    {
        static const char *const campuri[] = {
            "nrfactQRL",     "dataQRL",       "emitentQRL",  "emCifQRL",    "emContQRL",   "emBancaQRL",
            "cumparatorQRL", "nrregcomQRL",   "codfiscalCQRL", "sediuCQRL", "contCQRL",    "bancaCQRL",
            "QRLabel32",     "moneQRL",       "monedaQRL",   "denprodQRE",  "cantQRE",     "umQRE",
            "valoareQRE",    "valtvaQRE",     "QRLabel57",
            "QRLabel58",     "QRLabel59",     "QRLabel60",   "QRLabel64",   "QRLabel65",   "QRLabel66",
            "QRLabel68",     "QRLabel69",     "intocmitQRL"};
        QStringList r;
        // The summary band's rows, each as text|value|VAT: the print after
        // the save lists the rates in the order of their text, the stored one
        // by rate; what they say is the same.
        QList<QStringList> memo;
        for (const char *c : {"QRMemo1", "QRMemo2", "QRMemo3"}) {
            QStringList linii;
            for (const platform::report::Page &p : d.pages)
                for (const platform::report::PageItem *i : p.findAll(QLatin1String(c)))
                    linii << i->text.split(QLatin1Char('\n'));
            memo << linii;
        }
        QStringList randuri;
        for (qsizetype k = 0; k < memo.at(0).size(); ++k)
            randuri << memo.at(0).at(k) + QLatin1Char('|') + memo.at(1).value(k) + QLatin1Char('|') + memo.at(2).value(k);
        randuri.sort();
        r << QStringLiteral("sumar=") + randuri.join(QLatin1Char(';'));
        for (const char *c : campuri) {
            QStringList texte;
            for (const platform::report::Page &p : d.pages)
                for (const platform::report::PageItem *i : p.findAll(QLatin1String(c)))
                    texte << i->text;
            r << QLatin1String(c) + QLatin1Char('=') + texte.join(QLatin1Char('|'));
        }
        return r.join(QLatin1Char('\n'));
    }

    static QString textPdf(const Document &d, const QString &cale)
    {
        platform::report::writePdf(d, cale);
        const auto r = platform::host::runAndWait("pdftotext", {"-layout", cale, "-"});
        EXPECT_EQ(r.exitCode, 0);
        return QString::fromUtf8(r.standardOutput);
    }

    QList<Document> dinSituatie(int idFactura, const QString &moneda = QStringLiteral("RON"))
    {
        TsituatieFacturiEmiseFM *w = situatieFacturiEmiseFM();
        testsupport::ScriptedDialogs lista;
        w->show();
        w->monedaDBLCB->setKeyValue(moneda);
        w->delaEB->setText(QDate::currentDate().addDays(-30).toString("dd.MM.yyyy"));
        w->panalaEB->setText(azi);
        w->BitBtn2Click();
        lista.verify();
        EXPECT_TRUE(w->fsVechiQ->locate("idfactura", idFactura));
        testsupport::ScriptedDialogs dialogs;
        auto d = previzualizari([&] { w->tiparesteFactura(); });
        w->close();
        return d;
    }

    QList<Document> dinRegistru(int idFactura)
    {
        TfsVechiFM *w = fsVechiFM();
        w->show();
        w->delaEB->setText(QDate::currentDate().addDays(-30).toString("dd.MM.yyyy"));
        w->panalaEB->setText(azi);
        w->construiesteSqlLista();
        EXPECT_TRUE(w->fsVechiQ->locate("idfactura", idFactura));
        EXPECT_TRUE(w->vizualizareFacturaBB->isEnabled());
        testsupport::ScriptedDialogs dialogs;
        auto d = previzualizari([&] { w->vizualizareFacturaBB->click(); });
        w->close();
        return d;
    }

    QTemporaryDir dir;
};

// Lines at two VAT rates, one with a discount: the situation's and the
// register's preview say what the print after the save said.
TEST_F(TiparireFacturaSalvataTest, PreviewFromSituationAndRegisterShowsTheAfterSavePrint)
{
    FacturaCompusa c;
    c.idFirma = idFirma;
    LinieCompusa reducere(QStringLiteral("Produs cu discount"), "4", "25");
    reducere.coeficient = QStringLiteral("-10");
    reducere.cotaCoeficient = QStringLiteral("19");
    c.linii = {LinieCompusa(QStringLiteral("Serviciu montaj"), "2", "150"),
               LinieCompusa(QStringLiteral("Carte tehnica"), "3", "40", "9"), reducere};
    Document dupaSalvare;
    const int idFactura = salveazaSiTipareste(c, dupaSalvare);
    ASSERT_GT(idFactura, 0);
    const QString asteptat = continut(dupaSalvare);
    // The print after the save is itself right: a sanity check on the sample.
    for (const char *t : {"Serviciu montaj", "Carte tehnica", "Str. Clientului 9", "RO77EMIT0001", "EMITENT TEST SRL"})
        EXPECT_TRUE(asteptat.contains(QLatin1String(t))) << t << "\n" << asteptat.toStdString();

    const QList<Document> situatie = dinSituatie(idFactura);
    ASSERT_EQ(situatie.size(), 1);
    EXPECT_TEXT(continut(situatie.first()), asteptat);
    EXPECT_TRUE(situatie.first().placeholdersShown().isEmpty()) << situatie.first().placeholdersShown().join(',').toStdString();

    const QList<Document> registru = dinRegistru(idFactura);
    ASSERT_EQ(registru.size(), 1);
    EXPECT_TEXT(continut(registru.first()), asteptat);

    // On paper too: the PDF of the preview holds the same words as the PDF after the save.
    ASSERT_TRUE(dir.isValid());
    const QString pdfSalvare = textPdf(dupaSalvare, dir.filePath("dupa-salvare.pdf"));
    const QString pdfSituatie = textPdf(situatie.first(), dir.filePath("situatie.pdf"));
    for (const char *t : {"Serviciu montaj", "Carte tehnica", "Produs cu discount", "CLIENT SRL", "RO111"})
        EXPECT_TRUE(pdfSituatie.contains(QLatin1String(t))) << t << "\n" << pdfSituatie.toStdString();
    EXPECT_EQ(pdfSituatie.count(QLatin1String("Total partial")), pdfSalvare.count(QLatin1String("Total partial")));

    const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
    if (!pastrare.isEmpty())
        platform::host::runAndWait("pdftoppm", {"-png", "-r", "70", "-singlefile", dir.filePath("situatie.pdf"),
                                                QDir(pastrare).filePath("factura-din-situatie")});
}

// A foreign-currency invoice with its equivalent in lei: the same currency,
// totals and equivalent row as after the save.
TEST_F(TiparireFacturaSalvataTest, ForeignCurrencyInvoicePreviewsItsEquivalent)
{
    FacturaCompusa c;
    c.idFirma = idFirma;
    c.moneda = QStringLiteral("EUR");
    c.curs = QStringLiteral("4.9750");
    c.linii = {LinieCompusa(QStringLiteral("Consultanta"), "10", "80")};
    Document dupaSalvare;
    const int idFactura = salveazaSiTipareste(c, dupaSalvare);
    ASSERT_GT(idFactura, 0);
    const QString asteptat = continut(dupaSalvare);
    EXPECT_TRUE(asteptat.contains(QLatin1String("QRLabel60=TOTAL EUR"))) << asteptat.toStdString();

    const QList<Document> situatie = dinSituatie(idFactura, QStringLiteral("EUR"));
    ASSERT_EQ(situatie.size(), 1);
    EXPECT_TEXT(continut(situatie.first()), asteptat);
}

// Nothing to preview: an empty list shows nothing and asks nothing.
TEST_F(TiparireFacturaSalvataTest, EmptyListPreviewsNothing)
{
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Nu au fost gasite facturi pentru criteriul selectat!"));
    TsituatieFacturiEmiseFM *s = situatieFacturiEmiseFM();
    s->show();
    s->delaEB->setText("01.01.2001");
    s->panalaEB->setText("02.01.2001");
    s->BitBtn2Click();
    ASSERT_TRUE(s->fsVechiQ->isEmpty());
    EXPECT_TRUE(previzualizari([&] { s->tiparesteFactura(); }).isEmpty());
    s->close();

    TfsVechiFM *r = fsVechiFM();
    r->show();
    r->delaEB->setText("01.01.2001");
    r->panalaEB->setText("02.01.2001");
    r->construiesteSqlLista();
    ASSERT_TRUE(r->fsVechiQ->isEmpty());
    EXPECT_TRUE(previzualizari([&] { r->vizualizareFacturaBB->click(); }).isEmpty());
    r->close();
    dialogs.verify();
}

} // namespace
