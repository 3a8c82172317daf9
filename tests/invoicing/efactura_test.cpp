// The national e-invoice: the document of each kind of invoice passes the
// tax authority's rules with the invoice's own totals; the document's edge
// cases; the export commands with their files, log and queue rows and
// report; the accepted-invoice check and the code look-ups.
#include "invoicing/efacturaExport.h"
#include "invoicing/efacturaUbl.h"
#include "invoicing/factServVechi.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"
#include "support/validareEFactura.h"
#include "fixturaFacturiEmise.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kValidator = testsupport::validatorEFactura();
const QString kDateTest = QStringLiteral(MERIVALTO_SOURCE_DIR "/tests/invoicing/data/efactura/");

QDomDocument citesteXml(const QString &cale)
{
    QFile f(cale);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cale.toStdString();
    QDomDocument d;
    d.setContent(f.readAll());
    return d;
}

// Texts of the elements of that name anywhere below the element.
QStringList texte(const QDomElement &e, const QString &nume)
{
    QStringList t;
    const QDomNodeList l = e.elementsByTagName(nume);
    for (int i = 0; i < l.size(); ++i)
        t << l.at(i).toElement().text();
    return t;
}

QString text(const QDomElement &e, const QString &cale)
{
    QDomElement c = e;
    for (const QString &p : cale.split(QLatin1Char('/')))
        c = c.firstChildElement(p);
    return c.text();
}

class EFacturaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(kValidator).isFile())
            << "the e-invoice validator is missing: " << kValidator.toStdString();
        principalFM()->esteConectat = true;
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->optiune188 = 0;
        principalFM()->bazaCB->clear();
        principalFM()->bazaCB->addItem(QStringLiteral("77"));
        company.connect(principalFM()->facturareDB);
        platform::formatSettings() = utilityFM()->setariFormat;
        ASSERT_TRUE(lucru.isValid());
        dosarVechi = QDir::currentPath();
        QDir::setCurrent(lucru.path());
        folosesteSablon(QStringLiteral("UBI_Invoice.xml"));
        iesire = lucru.path() + QStringLiteral("/iesire");
        QDir().mkpath(iesire);
        company.exec(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :p WHERE idsetareedi = 4"),
                     {{"p", iesire}});
        const int banca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA TEST"}}, "idbanca").toInt();
        cont = company.insertRow(QStringLiteral("emicontbanca"),
                                 {{"idbanca", banca}, {"nrcont", "RO49AAAA1B31007593840000"}}, "idemicontbanca")
                   .toInt();
        firmaRo = fixtura::firma(company, {{"denfirma", "CLIENT ALFA SRL"}, {"codfiscal", "RO 123 456"},
                                           {"nrregcom", "J12/34/2010"}, {"adrfirma", "Str. Florilor 3"},
                                           {"localitatea", "Cluj-Napoca"}, {"codjudet", "CJ"}, {"codtara", "RO"}});
    }
    void TearDown() override
    {
        QDir::setCurrent(dosarVechi);
        platform::ui::destroyAllInstances();
    }

    void folosesteSablon(const QString &nume)
    {
        QFile::remove(QStringLiteral("UBI_Invoice_77.xml"));
        ASSERT_TRUE(QFile::copy(kDateTest + nume, QStringLiteral("UBI_Invoice_77.xml")));
    }

    fixtura::Factura factura(const QString &nr, QList<fixtura::Linie> linii = {fixtura::Linie()})
    {
        fixtura::Factura f;
        f.nr = nr;
        f.idFirma = firmaRo;
        f.idEmiContBanca = cont;
        f.linii = linii;
        return f;
    }

    // The register listing every kind of invoice of the year.
    TfsVechiFM *registru()
    {
        TfsVechiFM *w = fsVechiFM();
        w->delaEB->setText(QStringLiteral("01.01.2026"));
        w->panalaEB->setText(QStringLiteral("31.12.2026"));
        for (QCheckBox *c : {w->facturiFaraAvizeCB, w->facturiLaAvizeCB, w->facturiProformeCB, w->oferteCB})
            c->setChecked(true);
        w->construiesteSqlLista();
        w->BitBtn2Click();
        return w;
    }
    // Exports one invoice through the register and returns the file's path.
    QString exporta(int idFactura)
    {
        TfsVechiFM *w = registru();
        EXPECT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), idFactura));
        const QString linie = w->scrieFacturaUBL();
        EXPECT_TRUE(linie.startsWith(QStringLiteral("- /"))) << linie.toStdString();
        return linie.mid(2);
    }

    testsupport::CompanyDatabase company;
    QTemporaryDir lucru;
    QString dosarVechi;
    QString iesire;
    int cont = 0;
    int firmaRo = 0;
};

// --- Each kind of invoice is accepted and carries the stored totals ---

TEST_F(EFacturaTest, EveryKindOfInvoiceIsAcceptedAndCarriesItsStoredTotals)
{
    const int persoana = fixtura::firma(company, {{"denfirma", "POPESCU ION"}, {"codfiscal", ""},
                                                  {"adrfirma", "Str. Mica 1"}, {"localitatea", "Iasi"},
                                                  {"codjudet", "IS"}, {"codtara", "RO"}});
    const int bucuresti = fixtura::firma(company, {{"denfirma", "BETA SRL"}, {"codfiscal", "RO7654321"},
                                                   {"adrfirma", "Bd. Unirii 1"}, {"localitatea", "SECTOR2"},
                                                   {"codjudet", "B"}, {"codtara", "RO"}});
    const int germania = fixtura::firma(company, {{"denfirma", "KUNDE GMBH"}, {"codfiscal", "DE123456789"},
                                                  {"adrfirma", "Hauptstrasse 5"}, {"localitatea", "Berlin"},
                                                  {"codjudet", ""}, {"codtara", "DE"}});
    fixtura::Linie l19{QStringLiteral("Consultanta"), 3, 33.33, 19};
    fixtura::Linie l9{QStringLiteral("Carte tehnica"), 2, 45.5, 9};
    fixtura::Linie l0{QStringLiteral("Lucrari constructii taxare inversa"), 1, 1000, 0};
    fixtura::Linie cuTva{QStringLiteral("Produs cu pret cu TVA"), 4, 11.9, 19, 0};
    fixtura::Linie discount{QStringLiteral("Produs cu discount"), 10, 20, 19, 1, -10};
    fixtura::Linie adaos{QStringLiteral("Produs cu adaos"), 3, 15, 9, 1, 5};
    fixtura::Linie storno{QStringLiteral("Retur marfa"), -2, 50, 19};

    struct Caz
    {
        const char *nume;
        fixtura::Factura f;
        bool neplatitor = false;
    };
    QList<Caz> cazuri;
    cazuri << Caz{"one rate", factura(QStringLiteral("TST1"), {l19, cuTva})};
    cazuri << Caz{"several rates", factura(QStringLiteral("TST2"), {l19, l9, cuTva})};
    {
        fixtura::Factura f = factura(QStringLiteral("TST3"), {l19, l9});
        f.valuta = QStringLiteral("EUR");
        f.rataSchimb = 4.9731;
        cazuri << Caz{"foreign currency", f};
    }
    cazuri << Caz{"reverse charge line", factura(QStringLiteral("TST4"), {l19, l0})};
    {
        fixtura::Factura f = factura(QStringLiteral("TST5"));
        f.idFirma = persoana;
        cazuri << Caz{"person without fiscal code", f};
    }
    {
        fixtura::Factura f = factura(QStringLiteral("TST6"), {l0});
        f.idFirma = germania;
        cazuri << Caz{"buyer in another EU country", f};
    }
    {
        fixtura::Factura f = factura(QStringLiteral("TST7"), {storno});
        f.idFirma = bucuresti;
        cazuri << Caz{"storno", f};
    }
    cazuri << Caz{"discount and markup", factura(QStringLiteral("TST8"), {discount, l19, adaos})};
    {
        fixtura::Linie a{QStringLiteral("Serviciu neplatitor"), 2, 150, 0};
        cazuri << Caz{"issuer not paying VAT", factura(QStringLiteral("TST9"), {a, a}), true};
    }

    QStringList fisiere;
    QList<int> facturi;
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = :v WHERE idsetaridiverse = 4"),
                     {{"v", c.neplatitor ? 1 : 0}});
        folosesteSablon(c.neplatitor ? QStringLiteral("UBI_Invoice_neplatitor.xml") : QStringLiteral("UBI_Invoice.xml"));
        const fixtura::Scrisa s = fixtura::scrie(company, c.f);
        fisiere << exporta(s.idFactura);
        facturi << s.idFactura;
    }
    const QStringList verdicte = testsupport::valideazaEFacturi(fisiere);
    for (int i = 0; i < cazuri.size(); ++i) {
        const Caz &c = cazuri[i];
        SCOPED_TRACE(c.nume);
        const QString &cale = fisiere[i];
        EXPECT_TRUE(verdicte[i].isEmpty()) << verdicte[i].toStdString();
        if (!verdicte[i].isEmpty() && qEnvironmentVariableIsSet("EFACTURA_PASTREAZA"))
            QFile::copy(cale, qEnvironmentVariable("EFACTURA_PASTREAZA") + QLatin1Char('/') + QFileInfo(cale).fileName());

        const QDomElement x = citesteXml(cale).documentElement();
        const QVariantMap id{{"i", facturi[i]}};
        const double v5 = company.scalar("SELECT v5 FROM totaluri WHERE idfactura = :i", id).toDouble();
        const double v6 = company.scalar("SELECT v6 FROM totaluri WHERE idfactura = :i", id).toDouble();
        const double tot = company.scalar("SELECT total FROM totaluri WHERE idfactura = :i", id).toDouble();
        EXPECT_DOUBLE_EQ(text(x, "cac:LegalMonetaryTotal/cbc:TaxExclusiveAmount").toDouble(), v5);
        EXPECT_DOUBLE_EQ(text(x, "cac:LegalMonetaryTotal/cbc:PayableAmount").toDouble(), tot);
        EXPECT_DOUBLE_EQ(text(x, "cac:TaxTotal/cbc:TaxAmount").toDouble(), v6);
        double linii = 0;
        for (QDomElement l = x.firstChildElement("cac:InvoiceLine"); !l.isNull(); l = l.nextSiblingElement("cac:InvoiceLine"))
            linii += text(l, "cbc:LineExtensionAmount").toDouble();
        EXPECT_NEAR(linii, v5, 0.001);
        EXPECT_EQ(text(x, "cbc:DocumentCurrencyCode"), c.f.valuta);
    }
}

// --- The document's content ---

class DocumentUblTest : public ::testing::Test
{
protected:
    QDomDocument sablon()
    {
        QFile f(kDateTest + QStringLiteral("UBI_Invoice.xml"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QDomDocument d;
        d.setContent(f.readAll());
        return d;
    }
    static efactura::LinieUbl linie(const QString &den, const QString &cant, const QString &pret, const QString &val,
                                    const QString &cota = QStringLiteral("19.00"))
    {
        efactura::LinieUbl l;
        l.denProdus = den;
        l.cantitate = cant;
        l.codUm = QStringLiteral("H87");
        l.pretFaraTva = pret;
        l.valFaraTva = val;
        l.cotaTva = cota;
        return l;
    }
    efactura::DateUbl date()
    {
        efactura::DateUbl f;
        f.nrFactura = QStringLiteral("AB 12");
        f.dataFactura = QDate(2026, 5, 4);
        f.codValuta = QStringLiteral("RON");
        f.v5 = QStringLiteral("100.00");
        f.v6 = QStringLiteral("19.00");
        f.total = QStringLiteral("119.00");
        f.denFirma = QStringLiteral("CLIENT");
        f.codFiscal = QStringLiteral("RO 12 34");
        f.codTara = QStringLiteral("RO");
        f.codJudet = QStringLiteral("CJ");
        return f;
    }
    QDomElement scrie(const efactura::DateUbl &f)
    {
        doc = sablon();
        EXPECT_TRUE(efactura::completeazaDocument(doc, f));
        return doc.documentElement();
    }
    QDomDocument doc;
};

TEST_F(DocumentUblTest, ValueFormsAndNotePieces)
{
    const struct
    {
        const char *server;
        const char *stocat;
    } forme[] = {{"1190.00", "1190"}, {"1190.50", "1190.5"}, {"-35.17", "-35.17"}, {"10.00000000", "10"},
                 {"0.000", "0"},      {"19.00", "19"},       {"", ""}};
    for (const auto &c : forme)
        EXPECT_EQ(efactura::formaStocata(QString::fromLatin1(c.server)), QString::fromLatin1(c.stocat)) << c.server;
    EXPECT_EQ(efactura::formaDouaZecimale(1190.5), QStringLiteral("1190.50"));
    EXPECT_EQ(efactura::formaDouaZecimale(-0.125), QStringLiteral("-0.13"));

    const QString t130 = QString(60, QLatin1Char('a')) + QString(60, QLatin1Char('b')) + QString(10, QLatin1Char('c'));
    EXPECT_EQ(efactura::taieInBucati(t130),
              (QStringList{QString(60, QLatin1Char('a')), QString(60, QLatin1Char('b')), QString(10, QLatin1Char('c'))}));
    EXPECT_EQ(efactura::taieInBucati(QString(61, QLatin1Char('x'))).size(), 2);
    EXPECT_TRUE(efactura::taieInBucati(QStringLiteral("     ")).isEmpty());
}

TEST_F(DocumentUblTest, HeaderNotesBuyerAndTotals)
{
    efactura::DateUbl f = date();
    f.alteDate = QStringLiteral("  alte date  ");
    f.observatii = QString(61, QLatin1Char('o'));
    f.tvaLaIncasare = 1;
    f.linii << linie(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100.00"));
    const QDomElement x = scrie(f);

    EXPECT_EQ(text(x, "cbc:ID"), QStringLiteral("AB 12"));
    EXPECT_EQ(text(x, "cbc:DueDate"), QStringLiteral("2026-05-04")); // no due date: the issue date
    // Inserted notes come before the template's note, which says VAT on collection.
    EXPECT_EQ(texte(x, "cbc:Note"), (QStringList{QStringLiteral("Cod IBAN Emitent  "), QStringLiteral("alte date"),
                                                 QString(60, QLatin1Char('o')), QStringLiteral("o"),
                                                 QStringLiteral("Societatea APLICA TVA LA INCASARE")}));
    const QDomElement p = x.firstChildElement("cac:AccountingCustomerParty").firstChildElement("cac:Party");
    EXPECT_EQ(text(p, "cac:PartyTaxScheme/cbc:CompanyID"), QStringLiteral("RO1234"));
    EXPECT_EQ(text(p, "cac:PartyTaxScheme/cac:TaxScheme/cbc:ID"), QStringLiteral("VAT"));
    EXPECT_EQ(text(p, "cac:PartyLegalEntity/cbc:CompanyID"), QStringLiteral("RO1234"));
    EXPECT_EQ(text(p, "cac:PostalAddress/cbc:CityName"), QStringLiteral("---"));
    EXPECT_EQ(text(p, "cac:PostalAddress/cbc:CountrySubentity"), QStringLiteral("RO-CJ"));
    EXPECT_EQ(text(x, "cac:PaymentMeans/cbc:PaymentMeansCode"), QStringLiteral("1"));
    EXPECT_EQ(x.firstChildElement("cac:PaymentMeans").firstChildElement("cbc:PaymentMeansCode").attribute("name"),
              QStringLiteral("Instrument not defined"));
    EXPECT_EQ(text(x, "cac:LegalMonetaryTotal/cbc:PayableAmount"), QStringLiteral("119"));

    // Without RO in the code the tax scheme carries no VAT identifier.
    f.codFiscal = QStringLiteral("1234567890123");
    const QDomElement y = scrie(f);
    EXPECT_TRUE(y.firstChildElement("cac:AccountingCustomerParty")
                    .firstChildElement("cac:Party")
                    .firstChildElement("cac:PartyTaxScheme")
                    .firstChildElement("cac:TaxScheme")
                    .firstChildElement("cbc:ID")
                    .isNull());
}

TEST_F(DocumentUblTest, TaxSubtotalsPerRateLowestFirst)
{
    efactura::DateUbl f = date();
    f.v5 = QStringLiteral("200.00");
    f.v6 = QStringLiteral("28.00");
    f.total = QStringLiteral("228.00");
    f.codValuta = QStringLiteral("EUR");
    f.tvaInRon = QStringLiteral("139.25");
    f.maiMulteCote = true;
    f.subtotaluri << efactura::SubtotalTva{QStringLiteral("9.00"), 100, 9}
                  << efactura::SubtotalTva{QStringLiteral("19.00"), 100, 19};
    f.linii << linie(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"))
            << linie(QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"),
                     QStringLiteral("9.00"));
    const QDomElement x = scrie(f);
    const QDomElement t = x.firstChildElement("cac:TaxTotal");
    EXPECT_EQ(texte(t, "cbc:TaxableAmount"), (QStringList{QStringLiteral("100.00"), QStringLiteral("100.00")}));
    EXPECT_EQ(texte(t, "cbc:Percent"), (QStringList{QStringLiteral("9"), QStringLiteral("19")}));
    // Every amount carries the invoice's currency; the VAT is also given in RON.
    const QDomNodeList sume = x.elementsByTagName("cbc:TaxableAmount");
    for (int i = 0; i < sume.size(); ++i)
        EXPECT_EQ(sume.at(i).toElement().attribute("currencyID"), QStringLiteral("EUR"));
    EXPECT_EQ(text(x, "cbc:TaxCurrencyCode"), QStringLiteral("RON"));
    EXPECT_EQ(t.nextSiblingElement("cac:TaxTotal").firstChildElement("cbc:TaxAmount").attribute("currencyID"),
              QStringLiteral("RON"));
}

TEST_F(DocumentUblTest, LinesDiscountNamesCodesAndLastLineRounding)
{
    efactura::DateUbl f = date();
    f.v5 = QStringLiteral("280.00");
    efactura::LinieUbl d = linie(QStringLiteral("Produs"), QStringLiteral("10.00000000"), QStringLiteral("20.000000000"),
                                 QStringLiteral("200.00"));
    d.coeficient = -10;
    d.valoareDiscount = QStringLiteral("-20.00");
    d.pretDiscount = QStringLiteral("20.00");
    d.codProdus = QStringLiteral(" P1 ");
    d.codTaric = QStringLiteral("84713000");
    efactura::LinieUbl lung = linie(QString(150, QLatin1Char('n')), QStringLiteral("1"), QStringLiteral("33.33"),
                                    QStringLiteral("33.33"), QStringLiteral("0.00"));
    efactura::LinieUbl ultima = linie(QString(100, QLatin1Char('m')), QStringLiteral("1"), QStringLiteral("66.66"),
                                      QStringLiteral("66.66"));
    f.linii << d << lung << ultima;
    const QDomElement x = scrie(f);

    QList<QDomElement> l;
    for (QDomElement e = x.firstChildElement("cac:InvoiceLine"); !e.isNull(); e = e.nextSiblingElement("cac:InvoiceLine"))
        l << e;
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(text(l[0], "cbc:ID"), QStringLiteral("1"));
    EXPECT_EQ(text(l[1], "cbc:ID"), QStringLiteral("1"));
    EXPECT_EQ(text(l[0], "cbc:InvoicedQuantity"), QStringLiteral("10"));
    EXPECT_EQ(l[0].firstChildElement("cbc:InvoicedQuantity").attribute("unitCode"), QStringLiteral("H87"));
    EXPECT_EQ(text(l[0], "cac:Item/cbc:Name"), QStringLiteral("Produs - P1"));
    EXPECT_EQ(text(l[0], "cac:Item/cac:SellersItemIdentification/cbc:ID"), QStringLiteral("84713000"));
    EXPECT_EQ(text(l[1], "cbc:InvoicedQuantity"), QStringLiteral("-1"));
    EXPECT_EQ(text(l[1], "cbc:LineExtensionAmount"), QStringLiteral("-20"));
    EXPECT_EQ(text(l[1], "cac:Price/cbc:PriceAmount"), QStringLiteral("20"));
    EXPECT_EQ(text(l[1], "cac:Item/cbc:Name"), QStringLiteral("Discount -10%"));
    // A long name is split, a line without codes says so, rate 0 is zero-rated.
    EXPECT_EQ(text(l[2], "cac:Item/cbc:Name"), QString(100, QLatin1Char('n')));
    EXPECT_EQ(text(l[2], "cac:Item/cbc:Description"), QString(50, QLatin1Char('n')));
    EXPECT_EQ(text(l[2], "cac:Item/cac:SellersItemIdentification/cbc:ID"), QStringLiteral("---"));
    EXPECT_EQ(text(l[2], "cac:Item/cac:ClassifiedTaxCategory/cbc:ID"), QStringLiteral("Z"));
    EXPECT_EQ(text(l[2], "cac:Item/cac:ClassifiedTaxCategory/cbc:Percent"), QStringLiteral("0"));
    EXPECT_TRUE(l[3].firstChildElement("cac:Item").firstChildElement("cbc:Description").isNull());
    // The last line takes the rest up to the net total: 280 - 200 + 20 - 33.33.
    EXPECT_EQ(text(l[3], "cbc:LineExtensionAmount"), QStringLiteral("66.67"));

    efactura::DateUbl g = date();
    efactura::LinieUbl m = linie(QStringLiteral("M"), QStringLiteral("3"), QStringLiteral("15"), QStringLiteral("45"));
    m.coeficient = 2.5;
    m.valoareDiscount = QStringLiteral("1.13");
    m.pretDiscount = QStringLiteral("1.13");
    g.v5 = QStringLiteral("46.13");
    g.linii << m;
    const QDomElement y = scrie(g);
    const QDomElement a = y.firstChildElement("cac:InvoiceLine").nextSiblingElement("cac:InvoiceLine");
    EXPECT_EQ(text(a, "cac:Item/cbc:Name"), QStringLiteral("Adaos 2,5%"));
    EXPECT_EQ(text(a, "cbc:InvoicedQuantity"), QStringLiteral("1"));

    efactura::DateUbl gol = date();
    EXPECT_TRUE(scrie(gol).firstChildElement("cac:InvoiceLine").isNull());
}

TEST_F(DocumentUblTest, TemplateWithoutChildrenIsRefused)
{
    QDomDocument d;
    d.setContent(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Invoice/>"));
    EXPECT_FALSE(efactura::completeazaDocument(d, date()));
}

// --- Export commands, log, queue and report ---

TEST_F(EFacturaTest, ExportOfTheSelectedInvoiceWritesFileLogQueueAndReport)
{
    fixtura::Factura f = factura(QStringLiteral("TST/10"));
    const fixtura::Scrisa s = fixtura::scrie(company, f);
    TfsVechiFM *w = registru();
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), s.idFactura));
    const QString cale = iesire + QStringLiteral("/UBI_invoice_77_TST_10_RO 123 456.xml");
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("S-a generat fisierul - ") + cale, platform::ui::Ok, QStringLiteral("Succes"));
        w->ExportaFacturainXMLformatUBL1Click();
    }
    ASSERT_TRUE(QFileInfo(cale).isFile());
    EXPECT_EQ(w->fsVechiQ->field("idfactura").asInteger(), s.idFactura);

    QFile fisier(cale);
    ASSERT_TRUE(fisier.open(QIODevice::ReadOnly));
    const QString continut = QString::fromUtf8(fisier.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString asteptat = continut;
    asteptat.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    if (!asteptat.endsWith(QStringLiteral("\r\n")))
        asteptat += QStringLiteral("\r\n");

    EXPECT_EQ(company.scalar("SELECT idfactura || '|' || tipdoc || '|' || numefisier || '|' || computername || '|' || "
                             "username FROM logedixml"),
              QString::number(s.idFactura) + "|FS|" + cale + "|" + cale + "|ana");
    EXPECT_EQ(company.scalar("SELECT fisier FROM logedixml"), asteptat);
    EXPECT_EQ(company.scalar("SELECT iddoc || '|' || idfactura || '|' || nr_factura || '|' || data_factura || '|' || "
                             "cif_beneficiar || '|' || den_beneficiar || '|' || filename || '|' || username || '|' || "
                             "COALESCE(executionstatus, 'nul') FROM anaf_efactura"),
              QString::number(s.idDoc) + "|" + QString::number(s.idFactura) + "|TST/10|2026-03-10|RO123456|CLIENT ALFA "
                                                                               "SRL|" + cale + "|ana|nul");
    EXPECT_EQ(company.scalar("SELECT file_content FROM anaf_efactura"), asteptat);

    const QStringList rapoarte = QDir(iesire).entryList({QStringLiteral("UBI_invoice_ExportReport_77_*.txt")});
    ASSERT_EQ(rapoarte.size(), 1);
    QFile raport(iesire + QLatin1Char('/') + rapoarte.first());
    ASSERT_TRUE(raport.open(QIODevice::ReadOnly));
    const QString r = QString::fromUtf8(raport.readAll());
    EXPECT_TRUE(r.startsWith(QStringLiteral("S-a generat fisierul - ") + cale + QStringLiteral("\r\nFacturi exportate la ")));
    EXPECT_TRUE(r.endsWith(QStringLiteral("\r\nUtilizator  ana")));
}

TEST_F(EFacturaTest, ExportingAgainRetiresTheUnprocessedQueueRowOnly)
{
    const fixtura::Scrisa s = fixtura::scrie(company, factura(QStringLiteral("TST20")));
    exporta(s.idFactura);
    company.exec("INSERT INTO anaf_efactura (nr_factura, cif_beneficiar, executionstatus, stare) "
                 "VALUES ('TST20', 'RO123456', '1', 'nok')");
    exporta(s.idFactura);
    EXPECT_EQ(company.scalar("SELECT COUNT(*) FROM logedixml"), "2");
    EXPECT_EQ(company.scalar("SELECT string_agg(COALESCE(executionstatus, 'nul'), ',' ORDER BY id) FROM anaf_efactura"),
              "-1,1,nul");
}

TEST_F(EFacturaTest, FileNameMarksReturnsAndCleansTheNumber)
{
    fixtura::Factura f = factura(QStringLiteral("TS:30"), {fixtura::Linie{QStringLiteral("Retur"), -1, 10, 19}});
    const QString cale = exporta(fixtura::scrie(company, f).idFactura);
    EXPECT_EQ(QFileInfo(cale).fileName(), QStringLiteral("UBI_invoice_77_TS_30_RETUR_RO 123 456.xml"));
    // A buyer code with path characters stays in the e-invoice folder.
    fixtura::Factura g = factura(QStringLiteral("TS31"));
    g.idFirma = fixtura::firma(company, {{"denfirma", "GAMA SRL"}, {"codfiscal", "../RO9"}, {"codtara", "RO"},
                                         {"codjudet", "CJ"}});
    const QString alta = exporta(fixtura::scrie(company, g).idFactura);
    EXPECT_EQ(QFileInfo(alta).fileName(), QStringLiteral("UBI_invoice_77_TS31_.._RO9.xml"));
    EXPECT_EQ(QFileInfo(alta).absolutePath(), iesire);
}

TEST_F(EFacturaTest, SeriesSkipsCancelledAndAcceptedInvoicesAndExportsTheSelectedRows)
{
    const fixtura::Scrisa a = fixtura::scrie(company, factura(QStringLiteral("TST41")));
    fixtura::Factura anulata = factura(QStringLiteral("TST42"));
    anulata.ajunsa = QStringLiteral("A");
    const fixtura::Scrisa b = fixtura::scrie(company, anulata);
    const fixtura::Scrisa c = fixtura::scrie(company, factura(QStringLiteral("TST43")));
    company.exec("INSERT INTO anaf_efactura (nr_factura, cif_beneficiar, data_factura, executionstatus, stare) "
                 "VALUES ('TST43', 'RO123456', '2026-03-10', '0', 'ok')");

    TfsVechiFM *w = registru();
    ASSERT_EQ(w->fsVechiQ->recordCount(), 3);
    // Select the cancelled and the accepted invoice.
    QList<int> randuri;
    for (const int id : {b.idFactura, c.idFactura}) {
        ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), id));
        randuri << w->fsVechiQ->recNo();
    }
    for (const int r : randuri)
        w->DBGrid1->selectionModel()->select(w->DBGrid1->model()->index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("S-au generat fisierele : \r\n"), platform::ui::Ok, QStringLiteral("Succes"));
        w->ExportainSERIEDOARFACTURILESELECTATEinXMLformatUBL1Click();
        ASSERT_EQ(d.seen().size(), 1);
        EXPECT_TRUE(d.seen().first().contains(QStringLiteral("- Factura TST42 este ANULATA. Nu a fost exportata pentru ANAF!")));
        EXPECT_TRUE(d.seen().first().contains(QStringLiteral("TST43")));
    }
    EXPECT_EQ(w->fsVechiQ->recNo(), 0);
    // The accepted invoice is recognised and not queued again; nothing else was selected.
    EXPECT_EQ(company.scalar("SELECT COUNT(*) FROM anaf_efactura"), "1");
    EXPECT_EQ(company.scalar("SELECT COUNT(*) FROM logedixml"), "0");

    // The whole list, only after the operator agrees.
    {
        testsupport::ScriptedDialogs d;
        d.answerNo(QStringLiteral("Doriti exportul tuturor facturilor din lista ?"));
        w->ExportainSERIETOATEFacturiledinlistainXMLformatUBI1Click();
    }
    EXPECT_EQ(company.scalar("SELECT COUNT(*) FROM logedixml"), "0");
    {
        testsupport::ScriptedDialogs d;
        d.answerYes(QStringLiteral("Doriti exportul tuturor facturilor din lista ?"));
        d.expect(QStringLiteral("S-au generat fisierele : \r\n"), platform::ui::Ok, QStringLiteral("Succes"));
        w->ExportainSERIETOATEFacturiledinlistainXMLformatUBI1Click();
    }
    EXPECT_EQ(company.scalar("SELECT string_agg(idfactura::text, ',') FROM logedixml"), QString::number(a.idFactura));

    // With the filter of invoices not yet exported ticked: no question, and the
    // exported invoices leave the list.
    const fixtura::Scrisa e = fixtura::scrie(company, factura(QStringLiteral("TST44")));
    w->neexportateEFacturaCB->setChecked(true);
    w->BitBtn2Click();
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), e.idFactura));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("S-au generat fisierele : \r\n"), platform::ui::Ok, QStringLiteral("Succes"));
        w->ExportainSERIETOATEFacturiledinlistainXMLformatUBI1Click();
    }
    EXPECT_FALSE(w->fsVechiQ->locate(QStringLiteral("idfactura"), e.idFactura));
}

TEST_F(EFacturaTest, LongFileIsStoredInNeitherTableAndTheUserIsTold)
{
    fixtura::Factura f = factura(QStringLiteral("TST50"));
    f.obsnir = QString(40000, QLatin1Char('x'));
    const fixtura::Scrisa s = fixtura::scrie(company, f);
    TfsVechiFM *w = registru();
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), s.idFactura));
    testsupport::ScriptedDialogs d;
    d.expect(QStringLiteral("Acesta trebuie incarcat pe site-ul ANAF manual!\r\n\r\nMarimea fisierului este "),
             platform::ui::Ok, QStringLiteral("ATENTIONARE"));
    w->scrieFacturaUBL();
    EXPECT_EQ(company.scalar("SELECT (fisier IS NULL)::text FROM logedixml"), "true");
    EXPECT_EQ(company.scalar("SELECT (file_content IS NULL)::text || filename FROM anaf_efactura").left(4), "true");
}

TEST_F(EFacturaTest, AcceptedInvoiceCheck)
{
    company.exec("INSERT INTO anaf_efactura (nr_factura, cif_beneficiar, data_factura, executionstatus, stare) VALUES "
                 "('A1', 'RO123', '2026-02-01', '0', 'ok'), ('A2', 'RO123', '2026-02-01', '0', 'nok'), "
                 "('A3', 'RO123', '2026-02-01', NULL, NULL)");
    const struct
    {
        const char *nr;
        const char *cif;
        QDate data;
        bool acceptata;
    } cazuri[] = {{"A1", "RO 123", QDate(2026, 7, 1), true},
                  {"A2", "RO123", QDate(2026, 2, 1), false},
                  {"A3", "RO123", QDate(2026, 2, 1), false},
                  {"A1", "RO123", QDate(2025, 2, 1), false}};
    for (const auto &c : cazuri)
        EXPECT_EQ(efactura::esteFacturaTrimisaANAF(c.nr, c.cif, c.data), c.acceptata) << c.nr;
    principalFM()->optiune188 = 1;
    EXPECT_FALSE(efactura::esteFacturaTrimisaANAF("A1", "RO123", QDate(2026, 2, 1)));
    principalFM()->optiune188 = 0;
}

TEST_F(EFacturaTest, PaymentAndUnitCodeLookUps)
{
    const int plata = company.insertRow("modplata", {{"descmodplata", "OP banca"}}, "codmodplata").toInt();
    const int dubla = company.insertRow("modplata", {{"descmodplata", "Dubla"}}, "codmodplata").toInt();
    company.exec("INSERT INTO xml_paymentmeanscode VALUES (42, 'Payment to bank account'), (30, 'Credit transfer'), "
                 "(30, 'Transfer')");
    company.exec("INSERT INTO xml_paymentmeanscode_modplata (codmodplata, paymentmeanscode) VALUES (:a, 42), (:b, 30)",
                 {{"a", plata}, {"b", dubla}});
    fixtura::Factura f = factura(QStringLiteral("TST60"));
    f.codModPlata = plata;
    const int cuCod = fixtura::scrie(company, f).idFactura;
    f.nr = QStringLiteral("TST61");
    f.codModPlata = dubla;
    const int ambigua = fixtura::scrie(company, f).idFactura;
    QString descriere;
    EXPECT_EQ(efactura::citesteCodModPlataUBL(cuCod, descriere), "42");
    EXPECT_EQ(descriere, "Payment to bank account");
    EXPECT_EQ(efactura::citesteCodModPlataUBL(ambigua, descriere), "1");
    EXPECT_EQ(descriere, "Instrument not defined");
    // The exported documents carry the same codes.
    const QDomElement x = citesteXml(exporta(cuCod)).documentElement();
    EXPECT_EQ(text(x, "cac:PaymentMeans/cbc:PaymentMeansCode"), "42");
    EXPECT_EQ(x.firstChildElement("cac:PaymentMeans").firstChildElement("cbc:PaymentMeansCode").attribute("name"),
              "Payment to bank account");
    EXPECT_EQ(text(citesteXml(exporta(ambigua)).documentElement(), "cac:PaymentMeans/cbc:PaymentMeansCode"), "1");

    company.exec("INSERT INTO um (um, xml_unitcode) VALUES ('BUC', 'H87'), ('KG', '  ')");
    EXPECT_EQ(efactura::citesteCodUMUBL("BUC"), "H87");
    EXPECT_EQ(efactura::citesteCodUMUBL("KG"), "EA");
    EXPECT_EQ(efactura::citesteCodUMUBL("LIPSA"), "EA");
}

} // namespace
