// The national e-invoice of invoices composed in the invoice window and saved
// by the real save: every kind the program issues is accepted by the tax
// authority's rules with the category, reference and totals it means, data
// the authority would refuse is refused at export with a message, many random
// invoices agree with their stored and printed totals; the export commands
// with their files, log and queue rows and report; the accepted-invoice check
// and the code look-ups.
#include "invoicing/calculTva.h"
#include "invoicing/efacturaExport.h"
#include "invoicing/efacturaUbl.h"
#include "fixturaEFactura.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QRandomGenerator>

#include <chrono>

namespace {

// Composes invoices in the invoice window, saves them, exports them and compares the XML with the
// stored totals, the printed totals and the validator's answer. The helpers turn documents and
// database rows into short strings such as "26.11|3.93|30.04", so that one comparison covers
// several values. Tests with many cases save all their invoices first, export them next and
// validate the whole folder in one run. Validation looks at every file in that folder, so those
// tests empty it before they export. The issuer's settings and template are shared state and have
// to match the invoice both at its save and at its export.
QStringList texte(const QDomElement &e, const QString &nume)
{
    QStringList t;
    const QDomNodeList l = e.elementsByTagName(nume);
    for (int i = 0; i < l.size(); ++i)
        t << l.at(i).toElement().text();
    return t;
}

// "S19;Z0": the VAT breakdown of a document, category and rate.
QString defalcare(const QDomElement &x)
{
    QStringList r;
    // Takes the first tax total. An invoice in foreign currency may carry a second one, in the tax
    // currency, which has no place in this breakdown.
    const QDomElement total = x.firstChildElement("cac:TaxTotal");
    for (QDomElement s = total.firstChildElement("cac:TaxSubtotal"); !s.isNull();
         s = s.nextSiblingElement("cac:TaxSubtotal")) {
        const QDomElement c = s.firstChildElement("cac:TaxCategory");
        // A missing percent reads as empty text, so a group outside the scope of VAT comes out as
        // plain "O", while a zero-rated one gives "Z0".
        r << c.firstChildElement("cbc:ID").text() + c.firstChildElement("cbc:Percent").text();
    }
    return r.join(QLatin1Char(';'));
}

// Adds five buyers to the domestic one of the base fixture. They differ in what decides the VAT
// category and the address form: country, tax code, and how county and locality are written.
class EFacturaTest : public EFacturaFereastraTest
{
protected:
    void SetUp() override
    {
        EFacturaFereastraTest::SetUp();
        // The county is a full name and the sector is inside the locality. The export has to turn
        // these into RO-B and SECTOR2.
        bucuresti = firma({{"denfirma", "BETA SRL"}, {"codfiscal", "RO7654321"}, {"adrfirma", "Bd. Unirii 1"},
                           {"localitatea", "Bucuresti, Sector 2"}, {"codjudet", "BUCURESTI"}, {"codtara", "RO"}});
        // A private person: no tax code, and the county given by name.
        persoana = firma({{"denfirma", "POPESCU ION"}, {"codfiscal", ""}, {"adrfirma", "Str. Mica 1"},
                          {"localitatea", "Iasi"}, {"codjudet", "Iasi"}, {"codtara", "RO"}});
        germania = firma({{"denfirma", "KUNDE GMBH"}, {"codfiscal", "DE123456789"}, {"adrfirma", "Hauptstrasse 5"},
                          {"localitatea", "Berlin"}, {"codjudet", ""}, {"codtara", "DE"}});
        // The code lacks the country letters on purpose. The intra-community case expects FR to be
        // put in front of it.
        franta = firma({{"denfirma", "CLIENT SARL"}, {"codfiscal", "12345678901"}, {"adrfirma", "Rue Neuve 2"},
                        {"localitatea", "Lyon"}, {"codjudet", ""}, {"codtara", "FR"}});
        elvetia = firma({{"denfirma", "KUNDE AG"}, {"codfiscal", "CHE-123.456.789"}, {"adrfirma", "Bahnhofstrasse 1"},
                         {"localitatea", "Zurich"}, {"codjudet", ""}, {"codtara", "CH"}});
        // The currency may already be there, so a conflict is not an error.
        company.exec(QStringLiteral("INSERT INTO valuta (codvaluta, descrvaluta, ordine) VALUES ('USD', 'Dolar', 3) "
                                    "ON CONFLICT DO NOTHING"));
    }
    // The issuing company: 0 pays VAT, 1 does not, 2 does not and its
    // e-invoice data carry its code under an empty tax scheme.
    void emitent(int fel)
    {
        // The setting holds 1 for an issuer that does not pay VAT, so kinds 1 and 2 write the same
        // value and differ only in the template.
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = :v WHERE idsetaridiverse = 4"),
                     {{"v", fel > 0 ? 1 : 0}});
        // Puts the template in place first, since the block below edits that copy in the working
        // directory.
        folosesteSablon(fel > 0 ? QStringLiteral("UBI_Invoice_neplatitor.xml") : QStringLiteral("UBI_Invoice.xml"));
        if (fel == 2) {
            QFile sablon(QStringLiteral("UBI_Invoice_77.xml"));
            ASSERT_TRUE(sablon.open(QIODevice::ReadOnly));
            QString continut = QString::fromUtf8(sablon.readAll());
            sablon.close();
            // Takes out the scheme's identifier and leaves the rest, so the issuer's code stands
            // under a scheme that names nothing. The test for kind 2 expects TVA in the exported
            // document all the same.
            continut.replace(QStringLiteral("<cbc:ID>TVA</cbc:ID>"), QString());
            ASSERT_TRUE(sablon.open(QIODevice::WriteOnly | QIODevice::Truncate));
            sablon.write(continut.toUtf8());
        }
    }
    // The payment method paid by credit transfer into the issuer's account.
    void transferBancar(int codModPlata, const char *cod)
    {
        // The code goes in before the link that refers to it. It may already be known, while the
        // link to the payment method is new in each test.
        company.exec(QStringLiteral("INSERT INTO xml_paymentmeanscode (paymentmeanscode, paymentmeanscodedescription) "
                                    "VALUES (:c, 'Credit transfer') ON CONFLICT DO NOTHING"),
                     {{"c", QString::fromLatin1(cod)}});
        company.exec(QStringLiteral("INSERT INTO xml_paymentmeanscode_modplata (codmodplata, paymentmeanscode) "
                                    "VALUES (:m, :c)"),
                     {{"m", codModPlata}, {"c", QString::fromLatin1(cod)}});
    }

    int bucuresti = 0, persoana = 0, germania = 0, franta = 0, elvetia = 0;
};

// The stored totals of an invoice: "v5|v6|total", and the sums of its rows per rate.
QString totaluriSalvate(testsupport::CompanyDatabase &db, int idFactura)
{
    const QVariantMap id{{"i", idFactura}};
    return db.scalar("SELECT v5 || '|' || v6 || '|' || total FROM totaluri WHERE idfactura = :i", id);
}
// Adds up the stored rows per rate as "base|VAT". Compared with the first two parts of the
// invoice's own totals, it shows whether the two tables agree.
QString totaluriPeCote(testsupport::CompanyDatabase &db, int idFactura)
{
    const QVariantMap id{{"i", idFactura}};
    return db.scalar("SELECT SUM(totalfaratva) || '|' || SUM(totaltva) FROM facturatotaluritva WHERE idfactura = :i", id);
}
// The totals of a document as "v5|v6|total".
QString totaluriDocument(const QDomElement &x)
{
    // Reads one amount of the monetary total. The VAT amount is not among them and comes from the
    // tax total, so the string below is put together from two places in the document.
    auto t = [&](const char *c) {
        return EFacturaFereastraTest::text(x, QStringLiteral("cac:LegalMonetaryTotal/cbc:") + QLatin1String(c));
    };
    return t("TaxExclusiveAmount") + QLatin1Char('|') + EFacturaFereastraTest::text(x, "cac:TaxTotal/cbc:TaxAmount")
           + QLatin1Char('|') + t("TaxInclusiveAmount");
}

// --- The one VAT computation: shown, stored, printed and exported alike ---

TEST_F(EFacturaTest, TwoRatesGiveOneVatTotalOnScreenInTheStoredRowsInPrintAndInTheDocument)
{
    // Rounded half up per line on screen and half to even per rate, these two
    // lines used to give stored totals that contradicted each other.
    FacturaCompusa c;
    // The last line's price includes VAT, as its false argument says, and the other two are
    // without it. On the first line, 9 % of 10.50 is 0.945, exactly halfway between two cents, so
    // the way of rounding shows.
    c.linii = {LinieCompusa(QStringLiteral("Carte"), QStringLiteral("1"), QStringLiteral("10.50"), QStringLiteral("9")),
               LinieCompusa(QStringLiteral("Caiet"), QStringLiteral("1"), QStringLiteral("12.50"), QStringLiteral("19")),
               LinieCompusa(QStringLiteral("Pix"), QStringLiteral("3"), QStringLiteral("1.235"), QStringLiteral("19"), false)};
    QString tiparite;
    const int id = salveaza(c, &tiparite);
    // The parts have to add up: 10.50 + 15.61 = 26.11 for the bases, 0.95 + 2.98 = 3.93 for the
    // VAT, and 26.11 + 3.93 = 30.04.
    EXPECT_TEXT(totaluriSalvate(company, id), "26.11|3.93|30.04");
    EXPECT_TEXT(tiparite, "26,11|3,93|30,04");
    // One row per rate, ordered by rate. The two lines at 19 % share the second row.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT cotatva, totalfaratva, totaltva FROM facturatotaluritva WHERE idfactura = %1 "
                                       "ORDER BY cotatva").arg(id)),
                "9.00|10.50|0.95;19.00|15.61|2.98");
    const QDomElement x = citesteXml(exporta(id));
    EXPECT_TEXT(totaluriDocument(x), "26.11|3.93|30.04");
    EXPECT_TEXT(defalcare(x), "S9;S19");
}

TEST(CalculTva, CategoryOfEveryModeAndLineFlag)
{
    using calcultva::Categorie;
    using calcultva::ZonaCumparator;
    // One row of the table: the invoice's mode, whether the issuer is outside VAT, the buyer's
    // zone, then the line's rate and its reverse-charge flag.
    struct Caz
    {
        const char *nume;
        int mod;
        bool neplatitor;
        ZonaCumparator zona;
        double cota;
        bool taxareInversa;
        Categorie categorie;
    };
    // The rows show which input wins. An issuer outside VAT gives O even at 9 %. Mode 2 at rate 0
    // splits by zone into K, G and E. Mode 3 gives E at rate 0 but S at 19, so an exempt mode does
    // not hide a taxed line.
    const Caz cazuri[] = {
        {"standard", 0, false, ZonaCumparator::Romania, 19, false, Categorie::S},
        {"zero rate", 0, false, ZonaCumparator::Romania, 0, false, Categorie::Z},
        {"reverse-charged line", 0, false, ZonaCumparator::Romania, 19, true, Categorie::AE},
        {"reverse charge mode, EU buyer", 4, false, ZonaCumparator::UniuneaEuropeana, 19, false, Categorie::AE},
        {"issuer outside VAT", 0, true, ZonaCumparator::Romania, 9, false, Categorie::O},
        {"mode not paying VAT", 1, false, ZonaCumparator::Romania, 19, false, Categorie::O},
        {"exempt with deduction, EU", 2, false, ZonaCumparator::UniuneaEuropeana, 0, false, Categorie::K},
        {"exempt with deduction, outside EU", 2, false, ZonaCumparator::InAfaraUE, 0, false, Categorie::G},
        {"exempt with deduction, domestic", 2, false, ZonaCumparator::Romania, 0, false, Categorie::E},
        {"exempt without deduction", 3, false, ZonaCumparator::Romania, 0, false, Categorie::E},
        {"taxed line under an exempt mode", 3, false, ZonaCumparator::Romania, 19, false, Categorie::S},
        {"outside the scope of VAT", 10, false, ZonaCumparator::Romania, 0, false, Categorie::O},
    };
    for (const Caz &c : cazuri) {
        // Names the failing row, since all rows share one expectation.
        SCOPED_TRACE(c.nume);
        EXPECT_EQ(calcultva::categorie(c.cota, c.taxareInversa, calcultva::Regim{c.mod, c.neplatitor, c.zona}),
                  c.categorie);
    }
}

// --- Each kind of invoice: its category, reference or refusal ---

TEST_F(EFacturaTest, EveryKindOfInvoiceIsAcceptedWithWhatItMeansOrRefusedWithAMessage)
{
    // Method 3 becomes a credit transfer, which the paid case and the case without an account both
    // use.
    transferBancar(3, "30");
    // This buyer and the three after it each lack or overstep one thing and are otherwise
    // complete, so the message found can be blamed on that one thing.
    const int faraJudet = firma({{"denfirma", "FARA JUDET SRL"}, {"codfiscal", "RO111"}, {"adrfirma", "Str. A 1"},
                                 {"localitatea", "Turda"}, {"codtara", "RO"}});
    const int faraStrada = firma({{"denfirma", "FARA STRADA SRL"}, {"codfiscal", "RO112"}, {"localitatea", "Turda"},
                                  {"codjudet", "CJ"}, {"codtara", "RO"}});
    // One character over the 150 that the refusal message names as the limit.
    const int strada151 = firma({{"denfirma", "STRADA LUNGA SRL"}, {"codfiscal", "RO113"},
                                 {"adrfirma", QString(151, QLatin1Char('s'))}, {"localitatea", "Turda"},
                                 {"codjudet", "CJ"}, {"codtara", "RO"}});
    const int faraSector = firma({{"denfirma", "FARA SECTOR SRL"}, {"codfiscal", "RO114"}, {"adrfirma", "Str. B 2"},
                                  {"localitatea", "Bucuresti"}, {"codjudet", "B"}, {"codtara", "RO"}});
    // Saved ahead of the cases, because the storno line needs an existing line to point to and the
    // document must name this invoice's number.
    const int original = salveaza(FacturaCompusa{});
    const QString linieOriginala =
        company.scalar(QStringLiteral("SELECT r.idreperaviz FROM repereaviz r JOIN doc_factura df ON df.iddoc = r.iddoc "
                                      "WHERE df.idfactura = %1").arg(original));
    const QString nrOriginal = company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(original));
    // Clears the folder, so that the file count and the validation further down concern these
    // cases alone.
    QDir(iesire).removeRecursively();
    QDir().mkpath(iesire);

    // Comes to 3 × 33.33 = 99.99 without VAT. At 19 % the VAT is 18.9981, stored as 19.00, and the
    // line's total is 118.99.
    LinieCompusa l19{QStringLiteral("Consultanta"), QStringLiteral("3"), QStringLiteral("33.33"), QStringLiteral("19")};
    LinieCompusa l9{QStringLiteral("Carte tehnica"), QStringLiteral("2"), QStringLiteral("45.5"), QStringLiteral("9")};
    LinieCompusa l0{QStringLiteral("Livrare scutita"), QStringLiteral("1"), QStringLiteral("1000"), QStringLiteral("0")};
    // The same line with the flag set. It keeps its 19 % rate, yet must be exported as AE with
    // rate 0.
    LinieCompusa inversa = l19;
    inversa.taxareInversa = true;
    LinieCompusa lung{QStringLiteral("Servicii de proiectare si consultanta tehnica pentru instalatii electrice de "
                                     "joasa tensiune in cladiri de birouri si spatii comerciale din zona metropolitana"),
                      QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("19")};
    LinieCompusa reducere{QStringLiteral("Reducere comerciala"), QStringLiteral("1"), QStringLiteral("-20"),
                          QStringLiteral("19")};
    // A negative quantity together with the id of the line it reverses. The id is what leads the
    // export to the original invoice.
    LinieCompusa storno{QStringLiteral("Retur serviciu"), QStringLiteral("-1"), QStringLiteral("100"), QStringLiteral("19")};
    storno.idStorno = linieOriginala;

    // A case is accepted or refused, told apart by refuz: when it is set, the breakdown and the
    // list of expected texts are not looked at.
    struct Caz
    {
        const char *nume;
        FacturaCompusa f;
        int emitent = 0;
        // Accepted: "breakdown" and what else the document must show, as
        // element path = text; refused: the part of the message.
        const char *defalcare = nullptr;
        QList<QPair<QString, QString>> arata;
        const char *refuz = nullptr;
    };
    auto acceptat = [](const char *nume, FacturaCompusa f, int emitent, const char *defalcare,
                       QList<QPair<QString, QString>> arata = {}) {
        return Caz{nume, f, emitent, defalcare, arata, nullptr};
    };
    // Refused cases use the VAT-paying issuer, so the message comes from the buyer, the payment or
    // the lines.
    auto refuzat = [](const char *nume, FacturaCompusa f, const char *refuz) {
        return Caz{nume, f, 0, nullptr, {}, refuz};
    };
    // Builds an invoice from its lines. A buyer id of 0 means the domestic buyer of the base
    // fixture, and mode 0 is plain taxation.
    auto fact = [&](QList<LinieCompusa> linii, int idFirma = 0, int mod = 0) {
        FacturaCompusa f;
        f.linii = linii;
        f.idFirma = idFirma;
        f.modTva = mod;
        return f;
    };
    QList<Caz> cazuri;
    // The third argument is the kind of issuer, and false stands for 0, the one that pays VAT.
    cazuri << acceptat("two rates", fact({l19, l9}), false, "S9;S19");
    // Two lines at different rates must fall into one AE group at rate 0 with no VAT, since their
    // rates no longer matter.
    cazuri << acceptat("reverse charge, domestic buyer", fact({l19, l9}, 0, 4), false, "AE0",
                  {{"cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:TaxExemptionReasonCode", "VATEX-EU-AE"},
                   {"cac:TaxTotal/cbc:TaxAmount", "0.00"}});
    cazuri << acceptat("reverse charge, EU buyer without RO in the code", fact({l19}, germania, 4), false, "AE0",
                  {{"cac:AccountingCustomerParty/cac:Party/cac:PartyTaxScheme/cbc:CompanyID", "DE123456789"}});
    cazuri << acceptat("reverse-charged line among taxed ones", fact({inversa, l9}), false, "AE0;S9");
    // Both rates disappear into one group without a percent. The reason code tells why no VAT is
    // asked for.
    cazuri << acceptat("issuer outside VAT with 19 and 9 % lines", fact({l19, l9}), 1, "O",
                  {{"cac:TaxTotal/cbc:TaxAmount", "0.00"},
                   {"cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:TaxExemptionReasonCode", "VATEX-EU-O"}});
    cazuri << acceptat("mode not paying VAT", fact({l19}, 0, 1), false, "O");
    // The template's scheme is empty for this kind of issuer, and the export has to fill it with
    // TVA.
    cazuri << acceptat("issuer without a VAT number, its scheme written empty", fact({l19}), 2, "O",
                       {{"cac:AccountingSupplierParty/cac:Party/cac:PartyTaxScheme/cac:TaxScheme/cbc:ID", "TVA"}});
    cazuri << acceptat("exempt without deduction", fact({l0}, persoana, 3), false, "E0",
                  {{"cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:TaxExemptionReason", "Scutit fara drept de deducere"}});
    // The buyer's stored code has no country letters, so FR is added from its country. The
    // delivery country must be named too.
    cazuri << acceptat("intra-community supply", fact({l0}, franta, 2), false, "K0",
                  {{"cac:Delivery/cac:DeliveryLocation/cac:Address/cac:Country/cbc:IdentificationCode", "FR"},
                   {"cac:AccountingCustomerParty/cac:Party/cac:PartyTaxScheme/cbc:CompanyID", "FR12345678901"}});
    cazuri << acceptat("export outside the EU", fact({l0}, elvetia, 2), false, "G0");
    cazuri << acceptat("outside the scope of VAT", fact({l0}, 0, 10), false, "O");
    // The line at 0 % keeps a group of its own beside the taxed one. Groups come in rising order
    // of rate here, which the expected string depends on.
    cazuri << acceptat("zero rate", fact({l0, l19}), false, "Z0;S19");
    cazuri << acceptat("Bucharest buyer with the sector in its locality", fact({l19}, bucuresti), false, "S19",
                  {{"cac:AccountingCustomerParty/cac:Party/cac:PostalAddress/cbc:CityName", "SECTOR2"},
                   {"cac:AccountingCustomerParty/cac:Party/cac:PostalAddress/cbc:CountrySubentity", "RO-B"}});
    // A person without a code gets thirteen zeros as identifier and no tax scheme at all, which
    // the last pair checks as an empty text. The county name Iasi becomes RO-IS.
    cazuri << acceptat("person without a code, county by name", fact({l19}, persoana), false, "S19",
                  {{"cac:AccountingCustomerParty/cac:Party/cac:PartyLegalEntity/cbc:CompanyID", "0000000000000"},
                   {"cac:AccountingCustomerParty/cac:Party/cac:PostalAddress/cbc:CountrySubentity", "RO-IS"},
                   {"cac:AccountingCustomerParty/cac:Party/cac:PartyTaxScheme/cbc:CompanyID", ""}});
    {
        FacturaCompusa f = fact({storno});
        cazuri << acceptat("storno names the invoice it reverses", f, false, "S19",
                      {{"cac:BillingReference/cac:InvoiceDocumentReference/cbc:ID", nrOriginal}});
    }
    {
        FacturaCompusa f = fact({l19});
        f.codModPlata = 3;
        f.platitaLaEmitere = true;
        // The whole 118.99 of the line counts as prepaid, so 0.00 is left to pay. The issuer's
        // account still has to be in the document, because the method is a transfer.
        cazuri << acceptat("paid at issue by transfer", f, false, "S19",
                      {{"cac:LegalMonetaryTotal/cbc:PrepaidAmount", "118.99"},
                       {"cac:LegalMonetaryTotal/cbc:PayableAmount", "0.00"},
                       {"cac:PaymentMeans/cac:PayeeFinancialAccount/cbc:ID", "RO49AAAA1B31007593840000"}});
    }
    {
        FacturaCompusa f = fact({l19});
        // Every nine of the 2000 letters become the ten characters "cuvant ab ", 222 times, with
        // two letters left over. The remark has 2222 characters, so it needs at least eight notes
        // of 300.
        f.observatii = QString(2000, QLatin1Char('x')).replace(QRegularExpression("x{9}"), QStringLiteral("cuvant ab "));
        cazuri << acceptat("long remark", f, false, "S19");
    }
    // The first piece has 94 characters, and the next word would take it to 102. The cut falls
    // before that word, and the rest goes into the description.
    cazuri << acceptat("long name cut between words", fact({lung}), false, "S19",
                  {{"cac:InvoiceLine/cac:Item/cbc:Name",
                    "Servicii de proiectare si consultanta tehnica pentru instalatii electrice de joasa tensiune in"},
                   {"cac:InvoiceLine/cac:Item/cbc:Description",
                    "cladiri de birouri si spatii comerciale din zona metropolitana"}});
    // The invoice base is 99.99 - 20 = 79.99. The document has to pass the validator although the
    // line was entered with a price below zero.
    cazuri << acceptat("discount line entered with a negative price", fact({l19, reducere}), false, "S19");
    {
        FacturaCompusa f = fact({l19, l9});
        // Amounts stay in euro, while the currency of the tax is still the leu, as the expected
        // element says.
        f.moneda = QStringLiteral("EUR");
        f.curs = QStringLiteral("4.9731");
        cazuri << acceptat("foreign currency", f, false, "S9;S19", {{"cbc:TaxCurrencyCode", "RON"}});
    }
    cazuri << refuzat("buyer without county", fact({l19}, faraJudet),
                  "Cumparatorul FARA JUDET SRL: lipseste judetul.");
    cazuri << refuzat("buyer without street", fact({l19}, faraStrada),
                  "Cumparatorul FARA STRADA SRL: lipseste adresa (strada).");
    cazuri << refuzat("street over 150 characters", fact({l19}, strada151),
                  "Cumparatorul STRADA LUNGA SRL: adresa are 151 caractere, cel mult 150 sunt permise.");
    // The locality says Bucuresti with no sector, and the street does not help either, so the
    // sector cannot be worked out and the export must stop.
    cazuri << refuzat("Bucharest buyer without a sector", fact({l19}, faraSector),
                  "Cumparatorul FARA SECTOR SRL: localitatea din Bucuresti nu numeste sectorul");
    {
        // The same payment method as in the paid case, this time without the issuer's account on
        // the invoice. That is the one difference that leads to the refusal.
        FacturaCompusa f = fact({l19});
        f.codModPlata = 3;
        f.cuContEmitent = false;
        cazuri << refuzat("bank transfer without the issuer's account", f,
                      "Plata prin transfer bancar fara contul IBAN al emitentului pe factura.");
    }
    // Mode 10 puts the line at 0 % outside the scope of VAT, while the one at 19 % is still taxed.
    // The two kinds may not share an invoice.
    cazuri << refuzat("supply outside VAT next to taxed lines", fact({l0, l19}, 0, 10),
                  "nu pot sta pe aceeasi factura cu linii cu TVA");

    QList<int> facturi;
    QStringList tiparite;
    // Saving comes for all cases before any export, so refused invoices are stored like the
    // others. The refusal belongs to the export and not to the save.
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        emitent(c.emitent);
        QString t;
        facturi << salveaza(c.f, &t);
        tiparite << t;
    }
    QStringList fisiere;
    for (int i = 0; i < cazuri.size(); ++i) {
        const Caz &c = cazuri[i];
        SCOPED_TRACE(c.nume);
        // The issuer is set again, because after the first loop the settings and the template are
        // those of the last case. Without this, invoices of an issuer outside VAT would be
        // exported as taxed.
        emitent(c.emitent);
        // The export's report line is "- " and a path on success, or "- " and a message on
        // refusal, so its start tells the two apart.
        const QString linie = exportaLinie(facturi[i]);
        if (c.refuz) {
            EXPECT_TRUE(linie.contains(QString::fromUtf8(c.refuz)) && linie.contains(QStringLiteral(" nu a fost exportata")))
                << linie.toStdString();
            // An empty entry keeps the list of files in step with the cases, as the last loop uses
            // one index for both.
            fisiere << QString();
            continue;
        }
        // Ends the test at once, since without the file the later steps would read a wrong or
        // missing path.
        ASSERT_TRUE(linie.startsWith(QStringLiteral("- /"))) << linie.toStdString();
        // Drops the leading "- " and leaves the bare path.
        fisiere << linie.mid(2);
    }
    // Only the accepted invoices left a file, and all of them pass the rules.
    EXPECT_EQ(QDir(iesire).entryList({QStringLiteral("*.xml")}).size(), fisiere.size() - fisiere.count(QString()));
    // Nor does the newest rule set find an empty tax scheme.
    QString celeMaiNoi;
    // An empty answer means that no file broke a rule. The second text holds the findings of the
    // newest rule set, of which just one is looked for below.
    EXPECT_TEXT(valideazaDosar(&celeMaiNoi), "");
    EXPECT_FALSE(celeMaiNoi.contains(QStringLiteral("UBL-SR-53"))) << celeMaiNoi.toStdString();

    for (int i = 0; i < cazuri.size(); ++i) {
        const Caz &c = cazuri[i];
        if (c.refuz)
            continue;
        SCOPED_TRACE(c.nume);
        const QDomElement x = citesteXml(fisiere[i]);
        EXPECT_TEXT(defalcare(x), QString::fromLatin1(c.defalcare));
        for (const auto &a : c.arata)
            EXPECT_TEXT(text(x, a.first), a.second) << a.first.toStdString();
        // The document must repeat the stored figures to the cent, whatever the mode or currency
        // of the case.
        EXPECT_TEXT(totaluriDocument(x), totaluriSalvate(company, facturi[i]));
        // Brings the printed form to the stored one: "1.190,50" loses its thousands point and
        // becomes "1190.50". The point has to go first, otherwise the decimal mark made from the
        // comma would be removed as well.
        QString tiparit = tiparite[i];
        tiparit.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        EXPECT_TEXT(tiparit, totaluriSalvate(company, facturi[i]));
        // No note beyond what the rules allow, each within its length.
        const QStringList note = texte(x, "cbc:Note");
        // Holds for every accepted case, though the long remark is the one that puts it to the
        // test.
        EXPECT_LE(note.size(), 20);
        for (const QString &n : note)
            EXPECT_LE(n.size(), 300);
    }
}

TEST_F(EFacturaTest, ProformaAndOfferAreNeverExportedOrQueued)
{
    // The series root, the check box that makes the invoice such a document, and the end of the
    // export's message. The start of the message depends on the root and is built below.
    struct Caz
    {
        const char *radacina;
        QAbstractButton *bifa;
        const char *mesaj;
    };
    const Caz cazuri[] = {{"PF", f->proformaCB, " este PROFORMA. Nu se exporta pentru ANAF!"},
                          {"OF", f->ofertaCB, " nu este factura. Nu se exporta pentru ANAF!"}};
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.radacina);
        // Each case gets its own series, with numbering from 5, so the saved number carries the
        // right root.
        const int idSerieCaz = serie(QStringLiteral("FIN"), QString::fromLatin1(c.radacina), 5);
        pregatesteFereastra();
        // The list was opened before this series existed, so it is read again before the new one
        // can be chosen.
        deschide(f->serieQ, QStringLiteral("SELECT * FROM seriedoc ORDER BY idseriedoc"), f->seriaDBLCB,
                 QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
        alege(f->seriaDBLCB, QString::number(idSerieCaz));
        f->ListView2->clear();
        linie(QStringLiteral("Consultanta"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("19"),
              QStringLiteral("1"));
        // Ticked without firing the box's handler, so the window keeps the series and the line
        // prepared above.
        bifeaza(c.bifa);
        {
            // No message is expected, so any box that the save raises makes the test fail.
            testsupport::ScriptedDialogs d;
            f->salveazaBBClick();
            d.verify();
        }
        // Cleared after the save, or the offer of the second case would be marked as a proforma
        // too.
        bifeaza(c.bifa, false);
        // The invoice just saved has the highest id.
        const int id = company.scalar(QStringLiteral("SELECT MAX(idfactura) FROM factura")).toInt();
        const QString nr = company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(id));
        EXPECT_TEXT(exportaLinie(id), QStringLiteral("- ") + (QLatin1String(c.radacina) == QLatin1String("OF")
                                                                  ? QStringLiteral("Oferta ")
                                                                  : QStringLiteral("Factura "))
                                          + nr + QString::fromLatin1(c.mesaj));
    }
    // Refused documents leave no trace for the upload either: no queue row, and no file in the
    // folder.
    EXPECT_TEXT(company.scalar("SELECT COUNT(*) FROM anaf_efactura"), "0");
    EXPECT_TRUE(QDir(iesire).entryList({QStringLiteral("*.xml")}).isEmpty());
}

// --- Many random invoices, as the program issues them ---

// 200 invoices validated in one run of the validator (about a second per
// file besides its start).
TEST_F(EFacturaTest, RandomInvoicesAreAcceptedAndAgreeWithTheirStoredAndPrintedTotals)
{
    // The seed is fixed by default, so ordinary runs repeat the same invoices. The environment
    // variable gives other ones, or repeats a failed run.
    const quint32 samanta = qEnvironmentVariableIsSet("EFACTURA_SAMANTA")
                                ? qEnvironmentVariable("EFACTURA_SAMANTA").toUInt()
                                : 20261217u;
    // The invoices are drawn one after another, so a smaller number with the same seed gives the
    // first ones of the longer run. That helps when narrowing down a failure.
    const int numar = qEnvironmentVariableIsSet("EFACTURA_NUMAR") ? qEnvironmentVariableIntValue("EFACTURA_NUMAR") : 200;
    SCOPED_TRACE(QStringLiteral("seed %1 (EFACTURA_SAMANTA=%1 repeats this run)").arg(samanta).toStdString());
    // All random choices come from this one generator. A draw added, removed or moved below
    // changes everything after it, and an old seed then no longer gives the same invoices.
    QRandomGenerator g(samanta);
    const auto inceput = std::chrono::steady_clock::now();

    // The one invoice that reversed lines point to. It is saved before the folder is emptied and
    // is not among those compared.
    const int original = salveaza(FacturaCompusa{});
    const QString linieOriginala =
        company.scalar(QStringLiteral("SELECT r.idreperaviz FROM repereaviz r JOIN doc_factura df ON df.iddoc = r.iddoc "
                                      "WHERE df.idfactura = %1").arg(original));
    QDir(iesire).removeRecursively();
    QDir().mkpath(iesire);
    transferBancar(3, "42");

    // A mix of domestic, EU and non-EU buyers, so that mode 2 meets all three zones.
    const QList<int> cumparatori{firmaRo, bucuresti, persoana, germania, franta, elvetia};
    const QStringList cote{QStringLiteral("19"), QStringLiteral("9"), QStringLiteral("5"), QStringLiteral("0"),
                           QStringLiteral("21"), QStringLiteral("11")};
    // Mode 0 stands three times and so comes up in three of ten invoices on average, while each
    // other mode has one chance in ten.
    const int moduri[] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 10};
    // Makes a decimal number as text, with the whole part below maxIntreg. The fraction is filled
    // with zeros on the left: 7 with three places gives "007", where a bare 7 would mean seven
    // tenths.
    auto zecimale = [&](int maxIntreg, int nrZecimale) {
        QString t = QString::number(g.bounded(maxIntreg));
        if (nrZecimale > 0)
            t += QLatin1Char('.') + QString::number(g.bounded(static_cast<int>(std::pow(10, nrZecimale))))
                                        .rightJustified(nrZecimale, QLatin1Char('0'));
        return t;
    };

    QList<int> facturi;
    QStringList tiparite;
    QStringList descrieri;
    for (int n = 0; n < numar; ++n) {
        FacturaCompusa c;
        c.idFirma = cumparatori[g.bounded(cumparatori.size())];
        c.modTva = moduri[g.bounded(int(std::size(moduri)))];
        // About one invoice in five is in foreign currency, at a rate between 4.0000 and 4.9999.
        if (g.bounded(5) == 0) {
            c.moneda = g.bounded(2) ? QStringLiteral("EUR") : QStringLiteral("USD");
            c.curs = QStringLiteral("4.") + QString::number(g.bounded(10000)).rightJustified(4, QLatin1Char('0'));
        }
        // A self-billed invoice (mode 5) is not paid at issue: the save refuses it.
        const bool platita = c.modTva != 5 && g.bounded(3) == 0;
        // A paid invoice uses the bank transfer. The others take method 1 or 3 with equal chance.
        c.codModPlata = platita ? 3 : (g.bounded(2) ? 1 : 3);
        c.platitaLaEmitere = platita;
        // The rates of this invoice: 1 to 4; the exempt and out-of-scope
        // modes are entered without VAT.
        const bool faraCota = c.modTva == 10 || ((c.modTva == 2 || c.modTva == 3) && g.bounded(3) != 0);
        QStringList coteFactura;
        const int nrCote = 1 + g.bounded(4);
        for (int k = 0; k < nrCote; ++k)
            coteFactura << (faraCota ? QStringLiteral("0") : cote[g.bounded(cote.size())]);
        const int nrLinii = 1 + g.bounded(30);
        c.linii.clear();
        for (int k = 0; k < nrLinii; ++k) {
            LinieCompusa l;
            l.denumire = QStringLiteral("Articol %1 %2").arg(n).arg(k);
            l.cod = g.bounded(2) ? QStringLiteral("P%1").arg(k) : QString();
            l.cantitate = zecimale(50, 3);
            // Quantities are drawn from 0.000 upwards, and a line of nothing is replaced by 1.5.
            if (l.cantitate.toDouble() == 0)
                l.cantitate = QStringLiteral("1.5");
            // Between 0 and 4 decimals, so that line values often need rounding.
            l.pret = zecimale(2000, g.bounded(5));
            // The lines take the chosen rates in turn. With 19 and 9 they alternate, and an
            // invoice with fewer lines than rates does not use them all.
            l.cota = coteFactura[k % coteFactura.size()];
            l.faraTva = g.bounded(3) != 0;
            if (g.bounded(5) == 0) {
                // A discount of 1 to 30 per cent or a charge of 1 to 15, never 0. It takes the
                // line's own rate.
                l.coeficient = QString::number(g.bounded(2) ? -(1 + g.bounded(30)) : 1 + g.bounded(15));
                l.cotaCoeficient = l.cota;
            }
            if (g.bounded(12) == 0) {
                // Turns the line into a return of the first invoice's line. The sign goes in front
                // of a quantity already known not to be zero, so "-0.000" cannot arise.
                l.cantitate.prepend(QLatin1Char('-'));
                l.idStorno = linieOriginala;
            }
            // Just mode 0 gets single reverse-charged lines. The other modes settle the treatment
            // for the whole invoice.
            if (c.modTva == 0 && g.bounded(20) == 0)
                l.taxareInversa = true;
            c.linii << l;
        }
        // Exempt supplies to the EU need the buyer's VAT number, which the
        // buyers here all have; persons are Romanian.
        QString t;
        const int id = salveaza(c, &t);
        facturi << id;
        tiparite << t;
        // Describes the invoice for the trace, since a failure in the export or comparison loop
        // comes long after the invoice was made.
        descrieri << QStringLiteral("invoice %1 (mode %2, buyer %3, %4 lines, %5)")
                         .arg(n)
                         .arg(c.modTva)
                         .arg(c.idFirma)
                         .arg(nrLinii)
                         .arg(c.moneda);
    }
    const auto salvate = std::chrono::steady_clock::now();
    QStringList fisiere;
    {
        // One session spans all the exports, so what the invoices share is read once. The block
        // ends it before the files are validated.
        efactura::SesiuneExport sesiune;
        for (int i = 0; i < facturi.size(); ++i) {
            SCOPED_TRACE(descrieri[i].toStdString());
            const QString linie = exportaLinie(facturi[i]);
            // The draw is meant to give only invoices that can be exported, so a refusal is an
            // error and ends the run with its message.
            ASSERT_TRUE(linie.startsWith(QStringLiteral("- /"))) << linie.toStdString();
            fisiere << linie.mid(2);
        }
    }
    const auto exportate = std::chrono::steady_clock::now();
    // One start of the validator for the whole folder, instead of one for each invoice.
    EXPECT_TEXT(valideazaDosar(), "");
    const auto validate = std::chrono::steady_clock::now();
    for (int i = 0; i < facturi.size(); ++i) {
        SCOPED_TRACE(descrieri[i].toStdString());
        const QDomElement x = citesteXml(fisiere[i]);
        const QString salvat = totaluriSalvate(company, facturi[i]);
        EXPECT_TEXT(totaluriDocument(x), salvat);
        // The first two parts of the stored text are base and VAT. The rows per rate must add up
        // to them exactly, with no cent lost in rounding.
        EXPECT_TEXT(totaluriPeCote(company, facturi[i]), salvat.section(QLatin1Char('|'), 0, 1));
        QString tiparit = tiparite[i];
        // The thousands points go before the comma is turned into a point, as otherwise the
        // decimal mark would be lost.
        tiparit.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        EXPECT_TEXT(tiparit, salvat);
    }
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // The times are there to be read and are not checked, so a slow machine does not fail the
    // test.
    std::cout << "[ random e-invoices ] seed " << samanta << ", " << numar << " invoices: saved in "
              << duration_cast<milliseconds>(salvate - inceput).count() << " ms, exported in "
              << duration_cast<milliseconds>(exportate - salvate).count() << " ms, validated in "
              << duration_cast<milliseconds>(validate - exportate).count() << " ms" << std::endl;
}

// --- Discounts attached with the window's coefficient panel ---

TEST_F(EFacturaTest, CoefficientsOnChosenLinesAgreeOnScreenStoredPrintedAndExportedUnderEveryVatMode)
{
    // Stores a coefficient and returns its id. The flag for one that bears no VAT is 1 or NULL, so
    // false is stored as NULL and not as 0.
    const auto coeficient = [&](const char *descriere, const char *procent, bool faraTva) {
        return company
            .insertRow(QStringLiteral("coeficienti"),
                       {{"descrcoef", descriere}, {"procent", procent}, {"faratva", faraTva ? QVariant(1) : QVariant()}},
                       "idcoef")
            .toInt();
    };
    const int discount = coeficient("Discount", "-10", false);
    const int taxa = coeficient("Taxa hoteliera", "5", true);
    const int reducere = coeficient("Reducere fidelitate", "-7.5", false);
    const int adaos = coeficient("Adaos", "10", false);
    transferBancar(3, "42");
    QDir(iesire).removeRecursively();
    QDir().mkpath(iesire);

    // One invoice with one coefficient applied in the window. Under some modes no fixed total is
    // given, and the case checks that screen, store, print and document agree.
    struct Caz
    {
        const char *nume;
        int modTva;
        int cumparator;
        const char *moneda;
        const char *curs;
        QList<LinieCompusa> linii;
        int idCoef;
        QList<int> pozitii; // the positions chosen; none: every line
        bool inclusInPret;
        const char *asteptat; // stored "base|VAT|total", "" where only agreement is checked
        const char *coeficientiPeLinii; // "coeficient" of each stored line, in order
    };
    auto l = [](const char *d, const char *q, const char *p, const char *c, bool faraTva = true) {
        return LinieCompusa(QString::fromLatin1(d), QString::fromLatin1(q), QString::fromLatin1(p),
                            QString::fromLatin1(c), faraTva);
    };
    // The first case by hand: 100 and 30 at 19 % become 90 and 27, and the 100 at 9 % stays, so
    // the base is 217. The VAT is 22.23 + 9.00 = 31.23. With the price included, 100 becomes 110
    // and the line shows no coefficient, which "~" stands for.
    const QList<Caz> cazuri = {
        {"two rates, discount on lines 1 and 3 only", 0, firmaRo, "RON", "",
         {l("Carte", "1", "100", "19"), l("Caiet", "2", "50", "9"), l("Pix", "3", "10", "19")}, discount, {1, 3},
         false, "217.00|31.23|248.23", "-10;~;-10"},
        {"charge bearing no VAT on every line", 0, firmaRo, "RON", "",
         {l("Cazare", "2", "100", "9"), l("Masa", "1", "59.50", "19", false)}, taxa, {}, false,
         "262.50|27.50|290.00", "5;5"},
        {"foreign currency, several rates, one line discounted", 0, bucuresti, "EUR", "4.9701",
         {l("Licenta", "3", "120.5", "19"), l("Suport", "1", "80", "19"), l("Carte", "2", "33.33", "9")}, reducere,
         {2}, false, "", "~;-7.5;~"},
        {"price included in the line", 0, firmaRo, "RON", "",
         {l("Serviciu", "1", "100", "19"), l("Material", "1", "50", "19")}, adaos, {1}, true,
         "160.00|30.40|190.40", "~;~"},
        {"issuer not paying VAT", 1, firmaRo, "RON", "",
         {l("Serviciu", "1", "200", "19"), l("Deplasare", "1", "40", "19")}, discount, {1}, false,
         "220.00|0.00|220.00", "-10;~"},
        {"exempt with deduction, EU buyer", 2, germania, "EUR", "4.9701",
         {l("Export", "4", "25", "0"), l("Transport", "1", "30", "0")}, discount, {2}, false, "127.00|0.00|127.00",
         "~;-10"},
        {"exempt without deduction", 3, firmaRo, "RON", "",
         {l("Curs", "2", "75", "0"), l("Manual", "1", "20", "0")}, discount, {}, false, "153.00|0.00|153.00",
         "-10;-10"},
        {"reverse charge", 4, germania, "RON", "",
         {l("Montaj", "1", "1000", "19"), l("Piese", "5", "12", "19")}, discount, {1}, false, "", "-10;~"},
        {"self-billing", 5, firmaRo, "RON", "",
         {l("Lucrare", "1", "300", "19"), l("Lucrare 2", "1", "100", "9")}, reducere, {}, false, "", "-7.5;-7.5"},
        {"special scheme", 6, firmaRo, "RON", "", {l("Bilet", "2", "45", "19")}, discount, {}, false, "",
         "-10"},
        {"outside the scope of VAT", 10, firmaRo, "RON", "",
         {l("Despagubire", "1", "500", "0"), l("Penalitati", "1", "20", "0")}, discount, {2}, false,
         "518.00|0.00|518.00", "~;-10"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        FacturaCompusa fc;
        fc.idFirma = c.cumparator;
        fc.modTva = c.modTva;
        fc.moneda = QString::fromLatin1(c.moneda);
        fc.curs = QString::fromLatin1(c.curs);
        fc.codModPlata = 3;
        fc.linii = c.linii;
        QString ecran;
        // Runs in the open window once the lines are entered and before the save, which is when an
        // operator would add a discount.
        fc.dupaLinii = [&](TfacturaServFM *w) {
            // The coefficients were inserted by this test, so the query is opened again and the
            // box reloaded. Without that the key set below might not be found.
            w->coefQ->close();
            w->coefQ->open();
            w->coefLCB->reload();
            w->coefLCB->setKeyValue(QString::number(c.idCoef));
            // Setting the key from code does not count as closing the list, so the handler that
            // follows a choice is called by hand.
            w->coefLCBCloseUp();
            // Fills the list of positions from the lines entered, so it has to come before the
            // selection.
            w->completeazaListaPozitii();
            w->pozitiiLB->clearSelection();
            // Positions in the table count from 1, as the operator sees them, and list rows from
            // 0.
            for (int p : c.pozitii)
                w->pozitiiLB->item(p - 1)->setSelected(true);
            w->includeInPretCB->setChecked(c.inclusInPret);
            // Applies the coefficient to the selected positions, or to all lines when none is
            // selected.
            w->okCoefBBClick();
        };
        fc.totalEcran = &ecran;
        QString tiparit;
        const int id = salveaza(fc, &tiparit);
        const QString salvat = totaluriSalvate(company, id);
        if (*c.asteptat)
            EXPECT_TEXT(salvat, c.asteptat);
        // The ids follow the order of entry, so the joined text lists the lines as they were
        // typed. trim_scale cuts the zeros at the end, so that a stored -10.00 reads as -10.
        EXPECT_TEXT(randuri(QStringLiteral("SELECT trim_scale(r.coeficient) FROM repereaviz r JOIN doc_factura df "
                                           "ON df.iddoc = r.iddoc WHERE df.idfactura = %1 ORDER BY r.idreperaviz")
                                .arg(id)),
                    c.coeficientiPeLinii);
        QString ecranCaSalvat = ecran;
        ecranCaSalvat.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        // The screen shows just the total, which is the third part of the stored text.
        EXPECT_TEXT(ecranCaSalvat, salvat.section(QLatin1Char('|'), 2));
        tiparit.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        EXPECT_TEXT(tiparit, salvat);
        const QDomElement x = citesteXml(exporta(id));
        EXPECT_TEXT(totaluriDocument(x), salvat);
        EXPECT_TEXT(totaluriPeCote(company, id), salvat.section(QLatin1Char('|'), 0, 1));
    }
    EXPECT_TEXT(valideazaDosar(), "");
}

// --- The document's pure parts ---

TEST(DocumentUbl, ValueFormsAndTextsCutBetweenWords)
{
    // Pairs of the server's number text and the stored form. Zeros after the decimal point go, and
    // the point with them when nothing is left, so "10.00000000" gives "10". Zeros of the whole
    // part stay, as in "1190".
    const struct
    {
        const char *server;
        const char *stocat;
    } forme[] = {{"1190.00", "1190"}, {"1190.50", "1190.5"}, {"-35.17", "-35.17"}, {"10.00000000", "10"},
                 {"0.000", "0"},      {"19.00", "19"},       {"", ""}};
    for (const auto &c : forme)
        EXPECT_EQ(efactura::formaStocata(QString::fromLatin1(c.server)), QString::fromLatin1(c.stocat)) << c.server;
    EXPECT_EQ(efactura::formaDouaZecimale(1190.5), QStringLiteral("1190.50"));
    // Halves are rounded away from zero, below zero too: -0.125 gives -0.13. The number is exact
    // in binary, so the result shows the rule and not a stray digit.
    EXPECT_EQ(efactura::formaDouaZecimale(-0.125), QStringLiteral("-0.13"));

    // With a limit of 8, "unu doi" takes 7 characters and "trei" would not fit after it. "trei
    // patru" has 10 and is split as well. Blanks at the ends go, and the cut takes the run of
    // three with it.
    EXPECT_EQ(efactura::impartePeCuvinte(QStringLiteral("  unu doi   trei patru "), 8),
              (QStringList{QStringLiteral("unu doi"), QStringLiteral("trei"), QStringLiteral("patru")}));
    // A word longer than the piece is cut inside it.
    EXPECT_EQ(efactura::impartePeCuvinte(QString(12, QLatin1Char('x')), 10),
              (QStringList{QString(10, QLatin1Char('x')), QStringLiteral("xx")}));
    // Blanks alone give no piece at all, not one empty piece. An empty remark therefore makes no
    // note.
    EXPECT_TRUE(efactura::impartePeCuvinte(QStringLiteral("     "), 10).isEmpty());
}

TEST_F(EFacturaTest, AddressNormalisation)
{
    // The county may come as a code, as a code with the country, or as a name in any case, with or
    // without a word such as "Judetul" before it. Unknown text gives an empty code, which the
    // export can report.
    const struct
    {
        const char *judet;
        const char *cod;
    } judete[] = {{"CJ", "CJ"}, {"cluj", "CJ"}, {"RO-CJ", "CJ"}, {"Judetul Iasi", "IS"}, {"Bucuresti", "B"},
                  {"Mun. Bucuresti", "B"}, {"Satu Mare", "SM"}, {"Arges", "AG"}, {"XX", ""}, {"", ""}};
    for (const auto &c : judete)
        EXPECT_EQ(efactura::codJudetNormalizat(QString::fromUtf8(c.judet)), QString::fromLatin1(c.cod)) << c.judet;
    // The sector may stand in the locality or in the street, and also in short as "sect.".
    // Bucharest has six sectors, so 9 is not accepted and gives an empty result.
    const struct
    {
        const char *localitate;
        const char *adresa;
        const char *sector;
    } sectoare[] = {{"SECTOR2", "", "SECTOR2"},          {"Bucuresti Sector 3", "", "SECTOR3"},
                    {"Bucuresti", "Str. X 1, sect. 4", "SECTOR4"}, {"sectorul 6", "", "SECTOR6"},
                    {"Bucuresti", "Str. Y 7", ""},        {"Sector 9", "", ""}};
    for (const auto &c : sectoare)
        EXPECT_EQ(efactura::sectorBucuresti(QString::fromLatin1(c.localitate), QString::fromLatin1(c.adresa)),
                  QString::fromLatin1(c.sector))
            << c.localitate;
}

// --- Export commands, log, queue and report ---

TEST_F(EFacturaTest, ExportOfTheSelectedInvoiceWritesFileLogQueueAndReport)
{
    const int id = salveaza(FacturaCompusa{});
    const QString nr = company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(id));
    const QString idDoc = company.scalar(QStringLiteral("SELECT iddoc FROM doc_factura WHERE idfactura = %1").arg(id));
    TfsVechiFM *w = registru();
    // The command exports the current row of the register, so the query is moved to the invoice
    // first.
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), id));
    // The file name keeps the buyer's code as it was entered, blanks included. The queue row
    // checked below holds the same code without them.
    const QString cale = iesire + QStringLiteral("/UBI_invoice_77_") + nr + QStringLiteral("_RO 123 456.xml");
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("S-a generat fisierul - ") + cale, platform::ui::Ok, QStringLiteral("Succes"));
        w->ExportaFacturainXMLformatUBL1Click();
    }
    ASSERT_TRUE(QFileInfo(cale).isFile());
    // The register is still on the same invoice, so the operator does not lose the place in the
    // list.
    EXPECT_EQ(w->fsVechiQ->field("idfactura").asInteger(), id);

    QFile fisier(cale);
    ASSERT_TRUE(fisier.open(QIODevice::ReadOnly));
    // Line ends are first made plain, so the expected text comes out the same whichever kind the
    // file has.
    const QString continut = QString::fromUtf8(fisier.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The log and the queue hold the text with carriage return and line feed on each line and one
    // at the end. The expected text is built from the file to that form.
    QString asteptat = continut;
    asteptat.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    if (!asteptat.endsWith(QStringLiteral("\r\n")))
        asteptat += QStringLiteral("\r\n");

    EXPECT_EQ(company.scalar("SELECT idfactura || '|' || tipdoc || '|' || numefisier || '|' || computername || '|' || "
                             "username FROM logedixml"),
              QString::number(id) + "|FS|" + cale + "|" + principalFM()->numeCalculator() + "|ana");
    EXPECT_EQ(company.scalar("SELECT fisier FROM logedixml"), asteptat);
    // COALESCE is needed because joining with NULL would make the whole text NULL. A status of
    // NULL means that the row has not been processed yet.
    EXPECT_EQ(company.scalar("SELECT iddoc || '|' || idfactura || '|' || nr_factura || '|' || data_factura || '|' || "
                             "cif_beneficiar || '|' || den_beneficiar || '|' || filename || '|' || username || '|' || "
                             "computername || '|' || COALESCE(executionstatus, 'nul') FROM anaf_efactura"),
              idDoc + "|" + QString::number(id) + "|" + nr + "|" + aziSql + "|RO123456|CLIENT ALFA SRL|" + cale + "|ana|"
                  + principalFM()->numeCalculator() + "|nul");
    EXPECT_EQ(company.scalar("SELECT file_content FROM anaf_efactura"), asteptat);

    // The end of the report's name varies, so it is looked up by its beginning. Exactly one must
    // be there.
    const QStringList rapoarte = QDir(iesire).entryList({QStringLiteral("UBI_invoice_ExportReport_77_*.txt")});
    ASSERT_EQ(rapoarte.size(), 1);
    QFile raport(iesire + QLatin1Char('/') + rapoarte.first());
    ASSERT_TRUE(raport.open(QIODevice::ReadOnly));
    const QString r = QString::fromUtf8(raport.readAll());
    // The report repeats the line shown to the operator, followed by the export time, and closes
    // with the user's name. The time is skipped, as it differs from run to run.
    EXPECT_TRUE(r.startsWith(QStringLiteral("S-a generat fisierul - ") + cale + QStringLiteral("\r\nFacturi exportate la ")));
    EXPECT_TRUE(r.endsWith(QStringLiteral("\r\nUtilizator  ana")));
}

TEST_F(EFacturaTest, ExportingAgainRetiresTheUnprocessedQueueRowOnly)
{
    const int id = salveaza(FacturaCompusa{});
    const QString nr = company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(id));
    exporta(id);
    // A row for the same number and buyer that was already processed and refused. The second
    // export must leave it as it is.
    company.exec("INSERT INTO anaf_efactura (nr_factura, cif_beneficiar, executionstatus, stare) "
                 "VALUES (:nr, 'RO123456', '1', 'nok')",
                 {{"nr", nr}});
    exporta(id);
    // The log gains a row with each export and retires none, unlike the queue.
    EXPECT_EQ(company.scalar("SELECT COUNT(*) FROM logedixml"), "2");
    // In order of id: the first row was waiting and is retired with -1, the processed one keeps
    // its 1, and the newest waits with NULL.
    EXPECT_EQ(company.scalar("SELECT string_agg(COALESCE(executionstatus, 'nul'), ',' ORDER BY id) FROM anaf_efactura"),
              "-1,1,nul");
}

TEST_F(EFacturaTest, FileNameMarksReturnsAndKeepsTheBuyersCodeInTheFolder)
{
    FacturaCompusa retur;
    // The single line has a quantity below zero, which makes the invoice a return and puts RETUR
    // into the file name.
    retur.linii = {LinieCompusa(QStringLiteral("Retur"), QStringLiteral("-1"), QStringLiteral("10"))};
    const int id = salveaza(retur);
    const QString nr = company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(id));
    EXPECT_EQ(QFileInfo(exporta(id)).fileName(), QStringLiteral("UBI_invoice_77_") + nr + "_RETUR_RO 123 456.xml");
    // A buyer code with path characters stays in the e-invoice folder.
    FacturaCompusa g;
    // The code would lead one folder up if it were put into the path as it is. The slash must
    // become an underscore, giving ".._RO9".
    g.idFirma = firma({{"denfirma", "GAMA SRL"}, {"codfiscal", "../RO9"}, {"adrfirma", "Str. C 3"},
                       {"localitatea", "Dej"}, {"codtara", "RO"}, {"codjudet", "CJ"}});
    const QString alta = exporta(salveaza(g));
    EXPECT_TRUE(QFileInfo(alta).fileName().endsWith(QStringLiteral("_.._RO9.xml"))) << alta.toStdString();
    EXPECT_EQ(QFileInfo(alta).absolutePath(), iesire);
}

TEST_F(EFacturaTest, SeriesSkipsCancelledAndAcceptedInvoicesAndExportsTheSelectedRows)
{
    const int a = salveaza(FacturaCompusa{});
    const int b = salveaza(FacturaCompusa{});
    const int c = salveaza(FacturaCompusa{});
    // Cancelled from the register, accepted by the tax authority.
    company.exec(QStringLiteral("UPDATE factura SET ajunsa = 'A' WHERE idfactura = %1").arg(b));
    const QString nrB = company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(b));
    const QString nrC = company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(c));
    // The pair '0' and 'ok' is what marks an invoice as accepted. The number, the buyer's code
    // without blanks and the date tie the row to the third invoice.
    company.exec("INSERT INTO anaf_efactura (nr_factura, cif_beneficiar, data_factura, executionstatus, stare) "
                 "VALUES (:nr, 'RO123456', :d, '0', 'ok')",
                 {{"nr", nrC}, {"d", aziSql}});

    TfsVechiFM *w = registru();
    ASSERT_EQ(w->fsVechiQ->recordCount(), 3);
    // The row numbers are gathered before any row is selected, since locate moves the query's
    // current row.
    QList<int> randuriAlese;
    for (const int id : {b, c}) {
        ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), id));
        randuriAlese << w->fsVechiQ->recNo();
    }
    for (const int r : randuriAlese)
        w->DBGrid1->selectionModel()->select(w->DBGrid1->model()->index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    {
        testsupport::ScriptedDialogs d;
        // The expected text is the beginning of the message. The lines for the two invoices follow
        // it and are looked at separately.
        d.expect(QStringLiteral("S-au generat fisierele : \r\n"), platform::ui::Ok, QStringLiteral("Succes"));
        w->ExportainSERIEDOARFACTURILESELECTATEinXMLformatUBL1Click();
        ASSERT_EQ(d.seen().size(), 1);
        EXPECT_TRUE(d.seen().first().contains(QStringLiteral("- Factura ") + nrB
                                              + QStringLiteral(" este ANULATA. Nu a fost exportata pentru ANAF!")));
        EXPECT_TRUE(d.seen().first().contains(nrC + QStringLiteral(" a fost deja acceptata de ANAF")));
    }
    // After the run the register stands on its first row.
    EXPECT_EQ(w->fsVechiQ->recNo(), 0);
    // The one row is the acceptance inserted above, so neither invoice was queued.
    EXPECT_EQ(company.scalar("SELECT COUNT(*) FROM anaf_efactura"), "1");
    EXPECT_EQ(company.scalar("SELECT COUNT(*) FROM logedixml"), "0");

    // The whole list, only after the operator agrees.
    {
        testsupport::ScriptedDialogs d;
        d.answerNo(QStringLiteral("Doriti exportul tuturor facturilor din lista ?"));
        w->ExportainSERIETOATEFacturiledinlistainXMLformatUBI1Click();
    }
    // After the answer No nothing may be written, not even for the invoice that could be exported.
    EXPECT_EQ(company.scalar("SELECT COUNT(*) FROM logedixml"), "0");
    {
        testsupport::ScriptedDialogs d;
        d.answerYes(QStringLiteral("Doriti exportul tuturor facturilor din lista ?"));
        d.expect(QStringLiteral("S-au generat fisierele : \r\n"), platform::ui::Ok, QStringLiteral("Succes"));
        w->ExportainSERIETOATEFacturiledinlistainXMLformatUBI1Click();
    }
    // Of the three invoices in the list just the first remains, as the second is cancelled and the
    // third is already accepted.
    EXPECT_EQ(company.scalar("SELECT string_agg(idfactura::text, ',') FROM logedixml"), QString::number(a));

    // With the filter of invoices not yet exported ticked: no question, and the
    // exported invoices leave the list.
    const int e = salveaza(FacturaCompusa{});
    w = registru();
    // The box takes effect when the list is refreshed by the next call.
    w->neexportateEFacturaCB->setChecked(true);
    w->BitBtn2Click();
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), e));
    {
        // No question is scripted, so asking one would fail the test.
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("S-au generat fisierele : \r\n"), platform::ui::Ok, QStringLiteral("Succes"));
        w->ExportainSERIETOATEFacturiledinlistainXMLformatUBI1Click();
    }
    EXPECT_FALSE(w->fsVechiQ->locate(QStringLiteral("idfactura"), e));
}

// The whole list reads the invoices and writes their log and queue rows in
// groups: each invoice still gets what its own export gives it, and a number
// queued twice in one run keeps only its last row unprocessed.
TEST_F(EFacturaTest, SeriesWritesForEachInvoiceWhatItsOwnExportWrites)
{
    // Has two rates, a buyer in Bucharest and a remark, so that the text of lines and notes also
    // passes through the grouped reading.
    FacturaCompusa lunga;
    lunga.idFirma = bucuresti;
    lunga.linii = {LinieCompusa(QStringLiteral("Marfa"), QStringLiteral("3"), QStringLiteral("12.5"), QStringLiteral("9")),
                   LinieCompusa(QStringLiteral("Transport"), QStringLiteral("1"), QStringLiteral("40"))};
    // Longer than what is read with the invoice: read in pieces.
    lunga.observatii = QString(400, QLatin1Char('x')).replace(QRegularExpression("x{9}"), QStringLiteral("cuvant ab "));
    FacturaCompusa persoanaFizica;
    persoanaFizica.idFirma = persoana;
    persoanaFizica.linii = {LinieCompusa(QStringLiteral("Retur"), QStringLiteral("-2"), QStringLiteral("10"))};
    FacturaCompusa proforma;
    proforma.proforma = true;
    FacturaCompusa acelasiNumar;
    acelasiNumar.idFirma = germania;
    // The order matters: the first and the last of this list are the two that will share a number.
    // The proforma is saved too but kept out, so it is in the register and must leave no rows.
    const QList<int> exportate = {salveaza(FacturaCompusa{}), salveaza(lunga), salveaza(persoanaFizica),
                                  salveaza(acelasiNumar)};
    salveaza(proforma);
    const QVariantMap ids{{"a", exportate.first()}, {"d", exportate.last()}};
    // Gives the last invoice the number of the first. In one run, the later one's queue row then
    // has to retire the earlier one's.
    company.exec("UPDATE factura SET nrfactura = (SELECT nrfactura FROM factura WHERE idfactura = :a) "
                 "WHERE idfactura = :d",
                 ids);

    TfsVechiFM *w = registru();
    ASSERT_EQ(w->fsVechiQ->recordCount(), 5);
    {
        testsupport::ScriptedDialogs d;
        d.answerYes(QStringLiteral("Doriti exportul tuturor facturilor din lista ?"));
        d.expect(QStringLiteral("S-au generat fisierele : \r\n"), platform::ui::Ok, QStringLiteral("Succes"));
        w->ExportainSERIETOATEFacturiledinlistainXMLformatUBI1Click();
    }
    // Per invoice, its rows after the given ones: file, log text, queue text.
    auto randuri = [&](int dupaCoada, int dupaLog) {
        QMap<int, QStringList> r;
        for (const int id : exportate) {
            const QVariantMap p{{"i", id}, {"c", dupaCoada}, {"l", dupaLog}};
            r[id] = QStringList{
                company.scalar("SELECT string_agg(filename, ',') FROM anaf_efactura WHERE idfactura = :i AND id > :c", p),
                company.scalar("SELECT string_agg(fisier, ',') FROM logedixml WHERE idfactura = :i AND idlogedixml > :l",
                               p),
                company.scalar("SELECT string_agg(file_content, ',') FROM anaf_efactura WHERE idfactura = :i AND id > :c",
                               p)};
        }
        return r;
    };
    // Zero as both limits takes in all rows the series has written.
    const QMap<int, QStringList> serie = randuri(0, 0);
    // The highest ids so far mark where the series ends and the single exports begin.
    const int coada = company.scalar("SELECT MAX(id) FROM anaf_efactura").toInt();
    const int jurnal = company.scalar("SELECT MAX(idlogedixml) FROM logedixml").toInt();
    // Four rows for four different invoices, so none is missing and none is written twice. The
    // proforma in the register added nothing.
    EXPECT_EQ(company.scalar("SELECT COUNT(*) || '|' || COUNT(DISTINCT idfactura) FROM anaf_efactura"), "4|4");
    EXPECT_EQ(company.scalar("SELECT COUNT(*) || '|' || COUNT(DISTINCT idfactura) FROM logedixml"), "4|4");
    // The first and the last share a number, so just the last stays unprocessed, although their
    // buyers differ.
    EXPECT_EQ(company.scalar("SELECT string_agg(COALESCE(executionstatus, 'nul'), ',' ORDER BY id) FROM anaf_efactura "
                             "WHERE idfactura IN (:a, :d)",
                             ids),
              "-1,nul");

    for (const int id : exportate) {
        // Exports the same invoice alone, over the same file name. Its path, log text and queue
        // text must equal those of the series.
        const QString cale = exporta(id);
        EXPECT_EQ(serie.value(id), randuri(coada, jurnal).value(id)) << id;
        EXPECT_EQ(serie.value(id).first(), cale);
        QFile fisier(cale);
        ASSERT_TRUE(fisier.open(QIODevice::ReadOnly));
        // The file is brought to the form in which the queue keeps it before the two are compared.
        QString text = QString::fromUtf8(fisier.readAll()).replace("\n", "\r\n");
        if (!text.endsWith("\r\n"))
            text += "\r\n";
        EXPECT_EQ(text, serie.value(id).last()) << id;
    }
    EXPECT_TRUE(serie.value(exportate.at(2)).first().contains("_RETUR_"));
    // The remark that was read in pieces is in the queued text, so the pieces were joined again.
    EXPECT_TRUE(serie.value(exportate.at(1)).last().contains("cuvant ab cuvant ab"));
}

TEST_F(EFacturaTest, LargeInvoiceIsQueuedWhole)
{
    FacturaCompusa c;
    c.linii.clear();
    // Sixty lines with long names make a document well above the size that the expectations below
    // ask for.
    for (int i = 0; i < 60; ++i)
        c.linii << LinieCompusa(QStringLiteral("Articol de catalog cu denumire lunga numarul %1").arg(i),
                                QStringLiteral("1.5"), QStringLiteral("12.3456"));
    const int id = salveaza(c);
    testsupport::ScriptedDialogs d; // no message: nothing is left to upload by hand
    const QString cale = exporta(id);
    d.verify();
    QFile fisier(cale);
    ASSERT_TRUE(fisier.open(QIODevice::ReadOnly));
    EXPECT_GT(fisier.size(), 34470);
    // The queue and the log must both hold the text at full length. Each table has one row here,
    // so reading them together gives one result.
    EXPECT_EQ(company.scalar("SELECT LENGTH(file_content) = LENGTH(fisier) AND LENGTH(file_content) > 34470 "
                             "FROM anaf_efactura, logedixml"),
              "1");
}

TEST_F(EFacturaTest, AcceptedInvoiceCheck)
{
    // Three invoices of one buyer: accepted, refused, and still waiting without a status.
    company.exec("INSERT INTO anaf_efactura (nr_factura, cif_beneficiar, data_factura, executionstatus, stare) VALUES "
                 "('A1', 'RO123', '2026-02-01', '0', 'ok'), ('A2', 'RO123', '2026-02-01', '0', 'nok'), "
                 "('A3', 'RO123', '2026-02-01', NULL, NULL)");
    // The first row has a blank in the code and a date five months later, and is still found, so
    // blanks do not count and the year decides. The last row differs from the stored one by its
    // year and is not taken as accepted.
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
    // With this option on, the check answers no even for the accepted invoice. It is set back to 0
    // below, so that the option does not outlive the test.
    principalFM()->optiune188 = 1;
    EXPECT_FALSE(efactura::esteFacturaTrimisaANAF("A1", "RO123", QDate(2026, 2, 1)));
    principalFM()->optiune188 = 0;
}

TEST_F(EFacturaTest, PaymentAndUnitCodeLookUps)
{
    // Code 31 has two descriptions, so payment method 5 leads to more than one row and has no
    // clear answer.
    company.exec("INSERT INTO xml_paymentmeanscode VALUES (42, 'Payment to bank account'), (31, 'Debit transfer'), "
                 "(31, 'Transfer')");
    company.exec("INSERT INTO xml_paymentmeanscode_modplata (codmodplata, paymentmeanscode) VALUES (3, 42), (5, 31)");
    FacturaCompusa c;
    c.codModPlata = 3;
    const int cuCod = salveaza(c);
    c.codModPlata = 5;
    const int ambigua = salveaza(c);
    QString descriere;
    EXPECT_EQ(efactura::citesteCodModPlataUBL(cuCod, descriere), "42");
    EXPECT_EQ(descriere, "Payment to bank account");
    // An unclear method falls back to code 1 and its own description. The variable still held the
    // text of the call before and has to be overwritten.
    EXPECT_EQ(efactura::citesteCodModPlataUBL(ambigua, descriere), "1");
    EXPECT_EQ(descriere, "Instrument not defined");
    // The exported documents carry the same codes, read once per export run.
    efactura::SesiuneExport sesiune;
    const QDomElement x = citesteXml(exporta(cuCod));
    EXPECT_EQ(text(x, "cac:PaymentMeans/cbc:PaymentMeansCode"), "42");
    // The description travels as an attribute of the code element, next to the code itself.
    EXPECT_EQ(x.firstChildElement("cac:PaymentMeans").firstChildElement("cbc:PaymentMeansCode").attribute("name"),
              "Payment to bank account");
    EXPECT_EQ(text(citesteXml(exporta(ambigua)), "cac:PaymentMeans/cbc:PaymentMeansCode"), "1");

    // The units may already exist with other codes, so a conflict replaces the code. KG gets a
    // code made of blanks, which must be treated as none.
    company.exec("INSERT INTO um (um, xml_unitcode) VALUES ('BUC', 'H87'), ('KG', '  ') "
                 "ON CONFLICT (um) DO UPDATE SET xml_unitcode = EXCLUDED.xml_unitcode");
    EXPECT_EQ(efactura::citesteCodUMUBL("BUC"), "H87");
    EXPECT_EQ(efactura::citesteCodUMUBL("KG"), "EA");
    // A unit that is not in the table gives EA, the same as one without a code, so the document
    // has a unit code in both cases.
    EXPECT_EQ(efactura::citesteCodUMUBL("LIPSA"), "EA");
}

} // namespace
