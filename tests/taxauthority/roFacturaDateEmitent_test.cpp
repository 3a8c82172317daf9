// The e-invoice template window: every field is required, the template holds
// the fixed head and the supplier party in the profile's order, earlier
// templates are kept aside and never overwritten, the schema memo's failures
// are reported, and invoices exported from a generated template are accepted
// by the tax authority's rules.
#include "taxauthority/roFacturaDateEmitent.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/factServVechi.h"
#include "invoicing/facturaCompusaFixtura.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"
#include "support/validareEFactura.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Elements are told apart by these namespace URIs and not by the prefixes the file happens to use.
const QString kCac = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2");
const QString kCbc = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");

// A file that cannot be opened fails the test without stopping it, and the caller gets empty
// bytes.
QByteArray continut(const QString &cale)
{
    QFile f(cale);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cale.toStdString();
    return f.readAll();
}

// The file is flushed and closed when f goes out of scope, so a read after the call sees the whole
// text. An existing file is replaced.
void scrie(const QString &cale, const QByteArray &text)
{
    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// The local names of the element's children, each with the prefix of its
// namespace ("cac:", "cbc:" or none), read with namespace processing.
QStringList copii(const QDomElement &e)
{
    // Only elements are visited, so text and comments between them do not count. The document must
    // be read with namespace processing, because localName() is empty without it.
    QStringList nume;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString prefix = c.namespaceURI() == kCac   ? QStringLiteral("cac:")
                               : c.namespaceURI() == kCbc ? QStringLiteral("cbc:")
                                                          : QString();
        nume << prefix + c.localName();
    }
    return nume;
}

// The first element down the path; a step names the element's local name
// (documents read with namespaces) or its prefixed name (read without).
QDomElement cale(QDomElement e, const QString &drum)
{
    // Each step takes the first match and does not go back to try a later sibling. A missing step
    // gives a null element, on which the remaining steps stay null and text() is empty; a caller
    // expecting "" must check for presence separately.
    for (const QString &p : drum.split(QLatin1Char('/'))) {
        QDomElement c = e.firstChildElement();
        while (!c.isNull() && c.localName() != p && c.tagName() != p)
            c = c.nextSiblingElement();
        e = c;
    }
    return e;
}

// A company whose invoices are composed in the invoice window and saved.
class RoFacturaDateEmitentTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        principalFM()->esteConectat = true;
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->optiune188 = 0;
        principalFM()->bazaCB->clear();
        // The item's text is the number in the template's name, UBI_Invoice_77.xml, which sablon
        // and fisiereSablon rely on.
        principalFM()->bazaCB->addItem(QStringLiteral("77"));
        platform::formatSettings() = utilityFM()->setariFormat;
        // A country besides RO, looked for later in the window's list.
        company.insertRow(QStringLiteral("tara"), {{"codtara", "DE"}, {"dentara", "GERMANIA"}, {"zona", "UE"}});
        ASSERT_TRUE(lucru.isValid());
        dosarVechi = QDir::currentPath();
        // The window takes its folder from the current directory when activated, so this must come
        // before fereastra(), or templates would land where the tests were started.
        QDir::setCurrent(lucru.path());
        sablon = lucru.path() + QStringLiteral("/UBI_Invoice_77.xml");
    }
    void TearDown() override
    {
        // The current directory belongs to the process. It is put back before lucru is destroyed,
        // so later tests do not stand in a deleted folder.
        QDir::setCurrent(dosarVechi);
        FacturaCompusaTest::TearDown();
    }

    // The window as activated, with every field filled.
    TroFacturaDateEmitentFM *fereastra(const QString &codFiscal = QStringLiteral("RO12345678"))
    {
        TroFacturaDateEmitentFM *w = roFacturaDateEmitentFM();
        // Activation comes before the choices below because it loads the lists in which
        // setKeyValue looks for RO and CJ.
        w->FormActivate();
        w->denumireFirmaEB->setText(QStringLiteral("FIRMA TEST SRL"));
        w->codFiscalEB->setText(codFiscal);
        w->nrRegComEB->setText(QStringLiteral("J12/100/2020"));
        // The trailing space is meant: the template test expects the street with it, untrimmed.
        w->stradaEB->setText(QStringLiteral("Str. Lunga nr. 10 "));
        w->localitateEB->setText(QStringLiteral("Cluj-Napoca"));
        w->codPostalEB->setText(QStringLiteral("400001"));
        w->reprezentantFirmaEB->setText(QStringLiteral("Ion Popescu"));
        w->adresaEmailEB->setText(QStringLiteral("office@firmatest.ro"));
        w->telefonEB->setText(QStringLiteral("0264123456"));
        EXPECT_TRUE(w->taraLCB->setKeyValue(QStringLiteral("RO")));
        EXPECT_TRUE(w->judetLCB->setKeyValue(QStringLiteral("CJ")));
        return w;
    }

    // The expected message carries the full path, so a template written to another folder fails
    // here. Callers must give the final file name, not just the folder.
    void genereaza(TroFacturaDateEmitentFM *w, const QString &cale)
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("S-a generat fisierul ") + cale, platform::ui::Ok, QStringLiteral("Succes"));
        w->BitBtn1Click();
    }

    // Templates and their copies in the folder, by name.
    QStringList fisiereSablon(const QString &dosar) const
    {
        // The pattern takes in both the template and its time-stamped copies, such as
        // UBI_Invoice_7720260102030405.xml.
        return QDir(dosar).entryList({QStringLiteral("UBI_Invoice_77*.xml")}, QDir::Files, QDir::Name);
    }

    // The folder and all templates in it are deleted with the fixture, so each test starts with an
    // empty one.
    QTemporaryDir lucru;
    QString dosarVechi;
    QString sablon;
};

TEST_F(RoFacturaDateEmitentTest, EveryFieldIsRequiredAndNothingIsWrittenWithoutOne)
{
    TroFacturaDateEmitentFM *w = fereastra();
    // The folder shown comes from activation, as fereastra() does not fill this field. The
    // complete form must pass first, or the refusals below would prove nothing about the single
    // field left out.
    EXPECT_EQ(w->locatieCurentaEB->text(), lucru.path());
    EXPECT_TRUE(w->verificaCampuri());

    const QList<QLineEdit *> campuri = {w->denumireFirmaEB,     w->codFiscalEB,   w->nrRegComEB,
                                        w->stradaEB,            w->localitateEB,  w->codPostalEB,
                                        w->reprezentantFirmaEB, w->adresaEmailEB, w->telefonEB};
    for (QLineEdit *camp : campuri) {
        SCOPED_TRACE(camp->objectName().toStdString());
        const QString inainte = camp->text();
        // Spaces rather than an empty text: a field holding only blanks must count as missing too.
        camp->setText(QStringLiteral("   "));
        {
            testsupport::ScriptedDialogs d;
            d.expect(QStringLiteral("Toate campurile sunt obligatorii"), platform::ui::Ok, QStringLiteral("Atentionare"));
            w->BitBtn1Click();
        }
        // The field gets its text back before the next one is tried, so each refusal is due to one
        // field alone.
        camp->setText(inainte);
    }
    for (platform::ui::LookupCombo *lista : {w->taraLCB, w->judetLCB}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        const QString inainte = lista->keyValue();
        // Index -1 leaves the list without a choice, which is its form of an empty field.
        lista->setCurrentIndex(-1);
        {
            testsupport::ScriptedDialogs d;
            d.expect(QStringLiteral("Toate campurile sunt obligatorii"), platform::ui::Ok, QStringLiteral("Atentionare"));
            w->BitBtn1Click();
        }
        lista->setKeyValue(inainte);
    }
    // One look at the end covers all eleven refusals, nine text fields and two lists: a file
    // written by one of them would still be here.
    EXPECT_TRUE(fisiereSablon(lucru.path()).isEmpty());
}

TEST_F(RoFacturaDateEmitentTest, TemplateHoldsTheHeadAndTheSupplierPartyInTheProfilesOrder)
{
    // The fiscal code decides the tax scheme: with the RO prefix the element holds VAT, without it
    // the element is present but empty.
    const struct
    {
        const char *codFiscal;
        const char *schemaTaxe; // "" when cac:TaxScheme stays empty
    } cazuri[] = {{"RO12345678", "VAT"}, {"12345678", ""}};
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.codFiscal);
        // Without this the second case would find the first one's template and move it aside as a
        // copy.
        QFile::remove(sablon);
        TroFacturaDateEmitentFM *w = fereastra(QString::fromLatin1(c.codFiscal));
        genereaza(w, sablon);

        const QByteArray text = continut(sablon);
        QDomDocument d;
        // The second argument turns on namespace processing, which copii() and the unprefixed
        // paths below need.
        ASSERT_TRUE(d.setContent(text, true));
        const QDomProcessingInstruction declaratie = d.firstChild().toProcessingInstruction();
        EXPECT_EQ(declaratie.target(), QStringLiteral("xml"));
        // Either kind of quote is valid in the declaration, so single ones are turned into double
        // ones before the comparison.
        EXPECT_EQ(declaratie.data().replace(QLatin1Char('\''), QLatin1Char('"')),
                  QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
        const QDomElement x = d.documentElement();
        EXPECT_EQ(x.localName(), QStringLiteral("Invoice"));
        EXPECT_EQ(x.namespaceURI(), QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"));
        // The lists are compared whole, so a child that is missing, added or out of order fails.
        // Order matters because the schema declares these children as a sequence.
        EXPECT_EQ(copii(x), (QStringList{"cbc:CustomizationID", "cbc:ID", "cbc:IssueDate", "cbc:DueDate",
                                         "cbc:InvoiceTypeCode", "cbc:Note", "cbc:DocumentCurrencyCode",
                                         "cac:AccountingSupplierParty"}));
        EXPECT_EQ(cale(x, "CustomizationID").text(),
                  QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1"));
        EXPECT_EQ(cale(x, "InvoiceTypeCode").text(), QStringLiteral("380"));
        // A missing element would pass this check as well; the list of children above is what
        // proves that these are present.
        for (const char *gol : {"ID", "IssueDate", "DueDate", "Note", "DocumentCurrencyCode"})
            EXPECT_FALSE(cale(x, QString::fromLatin1(gol)).hasChildNodes()) << gol;

        const QDomElement p = cale(x, "AccountingSupplierParty/Party");
        EXPECT_EQ(copii(p), (QStringList{"cac:PartyName", "cac:PostalAddress", "cac:PartyTaxScheme",
                                         "cac:PartyLegalEntity", "cac:Contact"}));
        EXPECT_EQ(copii(cale(p, "PostalAddress")),
                  (QStringList{"cbc:StreetName", "cbc:CityName", "cbc:PostalZone", "cbc:CountrySubentity",
                               "cac:Country"}));
        // CountrySubentity is joined from two choices: RO and CJ give RO-CJ. CompanyID occurs
        // twice with different content, the fiscal code under the tax scheme and the trade
        // register number under the legal entity.
        const struct
        {
            const char *drum;
            const char *valoare;
        } valori[] = {{"PartyName/Name", "FIRMA TEST SRL"},
                      {"PostalAddress/StreetName", "Str. Lunga nr. 10 "},
                      {"PostalAddress/CityName", "Cluj-Napoca"},
                      {"PostalAddress/PostalZone", "400001"},
                      {"PostalAddress/CountrySubentity", "RO-CJ"},
                      {"PostalAddress/Country/IdentificationCode", "RO"},
                      {"PartyTaxScheme/CompanyID", c.codFiscal},
                      {"PartyTaxScheme/TaxScheme/ID", c.schemaTaxe},
                      {"PartyLegalEntity/RegistrationName", "FIRMA TEST SRL"},
                      {"PartyLegalEntity/CompanyID", "J12/100/2020"},
                      {"Contact/Name", "Ion Popescu"},
                      {"Contact/Telephone", "0264123456"},
                      {"Contact/ElectronicMail", "office@firmatest.ro"}};
        for (const auto &v : valori)
            EXPECT_EQ(cale(p, QString::fromLatin1(v.drum)).text(), QString::fromUtf8(v.valoare)) << v.drum;
        // The text of a missing element is "" just like that of an empty one, so the second case
        // needs this check to show that TaxScheme was written.
        EXPECT_EQ(cale(p, "PartyTaxScheme/TaxScheme").isNull(), false);
        EXPECT_EQ(cale(p, "PartyTaxScheme/TaxScheme").hasChildNodes(), c.schemaTaxe[0] != '\0');
    }

    // The fiscal code and the trade register number are typed in upper case.
    TroFacturaDateEmitentFM *w = roFacturaDateEmitentFM();
    // Real key presses are sent, since text set by code need not pass through the conversion made
    // while typing.
    for (QLineEdit *camp : {w->codFiscalEB, w->nrRegComEB}) {
        camp->clear();
        QTest::keyClicks(camp, QStringLiteral("ro12j"));
        EXPECT_EQ(camp->text(), QStringLiteral("RO12J")) << camp->objectName().toStdString();
    }
}

TEST_F(RoFacturaDateEmitentTest, EarlierTemplatesAreKeptAsideAndNeverOverwritten)
{
    ::scrie(sablon, "vechi");
    TroFacturaDateEmitentFM *w = fereastra();
    // The stamp in the copy's name holds whole seconds: a copy made at 12:00:05.700 reads
    // 12:00:05, which lies before an exact start of 12:00:05.600. Going back one second allows for
    // that.
    const QDateTime inainte = QDateTime::currentDateTime().addMSecs(-1000);
    genereaza(w, sablon);
    const QDateTime dupa = QDateTime::currentDateTime();

    QStringList fisiere = fisiereSablon(lucru.path());
    ASSERT_EQ(fisiere.size(), 2) << fisiere.join(QLatin1Char(' ')).toStdString();
    // With the template's own name taken out, the one entry left is the copy, whatever the order
    // of the listing.
    fisiere.removeOne(QStringLiteral("UBI_Invoice_77.xml"));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^UBI_Invoice_77(\\d{14})\\.xml$")).match(fisiere.first());
    ASSERT_TRUE(m.hasMatch()) << fisiere.first().toStdString();
    const QDateTime moment = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMddHHmmss"));
    EXPECT_TRUE(moment >= inainte && moment <= dupa) << m.captured(1).toStdString();
    EXPECT_EQ(continut(lucru.path() + QLatin1Char('/') + fisiere.first()), QByteArray("vechi"));
    const QByteArray generat = continut(sablon);
    EXPECT_TRUE(generat.contains("AccountingSupplierParty"));

    // A copy name already taken (a generation in the same second): the
    // rename fails, the template in place and every copy stay as they were.
    const QDateTime acum = QDateTime::currentDateTime();
    // The names for this second and the next three are taken, so the generation meets an occupied
    // one even if it starts a little later. The copy made above may already hold one of them; it
    // is then left as it is and not counted.
    int ocupate = 0;
    for (int s = 0; s < 4; ++s) {
        const QString copie = lucru.path() + QStringLiteral("/UBI_Invoice_77")
                              + acum.addSecs(s).toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".xml");
        if (!QFileInfo::exists(copie)) {
            ::scrie(copie, "ocupat");
            ++ocupate;
        }
    }
    // Another company name makes the new template differ from the old one, so an overwrite would
    // show in the comparison with generat.
    w->denumireFirmaEB->setText(QStringLiteral("ALTA FIRMA SRL"));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Eroare redenumire fisier!\r\n") + sablon
                     + QStringLiteral(" exista dar nu a putut fi redenumit.\r\nVerificati daca aveti drepturile "
                                      "corespunzatoare asupra fisierului sau daca nu este deschis/utilizat de alta "
                                      "aplicatie."),
                 platform::ui::Ok, QStringLiteral("eroare"));
        w->BitBtn1Click();
    }
    EXPECT_EQ(continut(sablon), generat);
    EXPECT_EQ(continut(lucru.path() + QLatin1Char('/') + fisiere.first()), QByteArray("vechi"));
    // The two are the template and its first copy; the rest are the names occupied above. A larger
    // number would mean that the refused generation left a file.
    EXPECT_EQ(fisiereSablon(lucru.path()).size(), 2 + ocupate);

    // An edited folder takes the new template; one that does not exist
    // cannot, and the user is told.
    const QString alt = lucru.path() + QStringLiteral("/alt");
    ASSERT_TRUE(QDir().mkpath(alt));
    w->locatieCurentaEB->setText(alt);
    genereaza(w, alt + QStringLiteral("/UBI_Invoice_77.xml"));
    // A folder without an earlier template gets just the new file, with no copy beside it.
    EXPECT_EQ(fisiereSablon(alt), QStringList{QStringLiteral("UBI_Invoice_77.xml")});
    const QString lipsa = lucru.path() + QStringLiteral("/lipsa/UBI_Invoice_77.xml");
    w->locatieCurentaEB->setText(lucru.path() + QStringLiteral("/lipsa"));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Eroare generare fisier XML pentru ROFactura!\r\nFisierul nu a putut fi creat!\r\n"
                                "Verificati daca aveti drepturi de creare fisiere in ")
                     + lipsa,
                 platform::ui::Ok, QStringLiteral("eroare"));
        w->BitBtn1Click();
    }
    // The missing folder is not created on the way, and nothing is left under its path.
    EXPECT_FALSE(QFileInfo::exists(lipsa));
}

TEST_F(RoFacturaDateEmitentTest, EditedSchemaIsWrittenAsEditedAndItsFailuresAreReported)
{
    TroFacturaDateEmitentFM *w = fereastra();
    // The memo starts locked, and ticking the box opens it for editing.
    EXPECT_TRUE(w->schemaMM->isReadOnly());
    EXPECT_FALSE(w->schemaMM->isEnabled());
    w->modificaSchemaCB->setChecked(true);
    // setChecked() does not emit clicked(), so the handler is called by hand after each change of
    // the box.
    w->modificaSchemaCBClick();
    EXPECT_FALSE(w->schemaMM->isReadOnly());
    EXPECT_TRUE(w->schemaMM->isEnabled());

    // A root without children: the file keeps the memo's text only.
    const QString golita = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice xmlns:cac=\"a\"></Invoice>");
    w->schemaMM->setPlainText(golita);
    w->modificaSchemaCB->setChecked(false);
    w->modificaSchemaCBClick();
    EXPECT_TRUE(w->schemaMM->isReadOnly());
    // Locking the memo again does not bring back the default text: what was typed stays and is
    // what the next generation uses.
    EXPECT_EQ(w->schemaMM->toPlainText(), golita);
    {
        testsupport::ScriptedDialogs d;
        // The fields are all filled, yet this root has no place to put them, so the user is warned
        // and the file holds the memo's text unchanged.
        d.expect(QStringLiteral("Fisierul eset incomplet \r\n") + sablon, platform::ui::Ok,
                 QStringLiteral("Atentionare"));
        w->BitBtn1Click();
    }
    EXPECT_EQ(continut(sablon), golita.toUtf8());
    QFile::remove(sablon);

    // Text that is not XML: the parser's error, the memo's text in the file.
    const QString stricata = QStringLiteral("<Invoice><cbc:ID>");
    w->schemaMM->setPlainText(stricata);
    {
        testsupport::ScriptedDialogs d;
        // Only the path is expected, as the rest of the message is the parser's and its wording
        // may change with the library.
        d.expect(sablon, platform::ui::Ok, QStringLiteral("Eroare"));
        w->BitBtn1Click();
    }
    EXPECT_EQ(continut(sablon), stricata.toUtf8());
    QFile::remove(sablon);

    // The memo is written as UTF-8, as its declaration says.
    w->schemaMM->setPlainText(TroFacturaDateEmitentFM::schemaImplicita().replace(
        QStringLiteral("<cbc:Note></cbc:Note>"), QStringLiteral("<cbc:Note>Societate înregistrată</cbc:Note>")));
    // The letter ș is outside Latin-1, as is ă in the note, so a file written in that encoding
    // could not return them. One text comes from the memo and the other from a field, which covers
    // both ways into the file.
    w->localitateEB->setText(QStringLiteral("Iași"));
    genereaza(w, sablon);
    QDomDocument d;
    // Read without namespaces this time, so the path below names its steps with their prefixes.
    ASSERT_TRUE(d.setContent(continut(sablon)));
    EXPECT_EQ(d.documentElement().firstChildElement("cbc:Note").text(), QStringLiteral("Societate înregistrată"));
    EXPECT_EQ(cale(d.documentElement(), "cac:AccountingSupplierParty/cac:Party/cac:PostalAddress/cbc:CityName").text(),
              QStringLiteral("Iași"));
}

TEST_F(RoFacturaDateEmitentTest, ActivationReadsTheFolderAndListsAndTheCountryDecidesTheCounty)
{
    TroFacturaDateEmitentFM *w = fereastra();
    EXPECT_GE(w->taraLCB->findData(QStringLiteral("DE")), 0);
    // The list shows the country's code, not its name GERMANIA.
    EXPECT_EQ(w->taraLCB->itemText(w->taraLCB->findData(QStringLiteral("DE"))), QStringLiteral("DE"));
    EXPECT_EQ(w->judetLCB->listText(), QStringLiteral("CJ"));
    EXPECT_FALSE(w->AdaugaTara1->isEnabled()); // until the countries window exists

    // A country added since: the list is read again and the country chosen.
    company.insertRow(QStringLiteral("tara"), {{"codtara", "FR"}, {"dentara", "FRANTA"}, {"zona", "UE"}});
    // The code is given in lower case and still finds FR. The row was added after activation, so
    // the choice works only if the list is read again first.
    w->selecteazaTaraAdaugata(QStringLiteral("fr"));
    EXPECT_EQ(w->taraLCB->keyValue(), QStringLiteral("FR"));
    // isHidden() is asked because the window itself is not shown: isVisible() would be false here
    // for every field in it.
    EXPECT_TRUE(w->judetLCB->isHidden());
    EXPECT_TRUE(w->judetLL->isHidden());
    // Hidden, the county keeps its value and is still required.
    EXPECT_EQ(w->judetLCB->keyValue(), QStringLiteral("CJ"));
    // With the hidden county cleared the form is refused, so hiding does not lift the requirement.
    w->judetLCB->setCurrentIndex(-1);
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Toate campurile sunt obligatorii"));
        w->BitBtn1Click();
    }
    w->judetLCB->setKeyValue(QStringLiteral("CJ"));
    w->selecteazaTaraAdaugata(QStringLiteral("RO"));
    EXPECT_FALSE(w->judetLCB->isHidden());

    // Each activation reads the working folder again and keeps the choices.
    const QString alt = lucru.path() + QStringLiteral("/alt");
    ASSERT_TRUE(QDir().mkpath(alt));
    // The working folder and the typed one now differ, so the check after activation shows which
    // of them wins: the typed /altundeva is replaced, while the country and county stay.
    QDir::setCurrent(alt);
    w->locatieCurentaEB->setText(QStringLiteral("/altundeva"));
    w->FormActivate();
    EXPECT_EQ(w->locatieCurentaEB->text(), alt);
    EXPECT_EQ(w->taraLCB->keyValue(), QStringLiteral("RO"));
    EXPECT_EQ(w->judetLCB->keyValue(), QStringLiteral("CJ"));
}

TEST_F(RoFacturaDateEmitentTest, RegisterMenuOpensTheWindowModally)
{
    int aratate = 0;
    // The hook receives each dialog opened modally and answers with 0 in the user's place.
    // Counting the calls shows that each action opened the window once.
    testsupport::ModalHookGuard garda([&](QDialog *d) {
        EXPECT_EQ(d, roFacturaDateEmitentFM());
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Configureaza date emitent ROFactura"));
        ++aratate;
        return 0;
    });
    TfsVechiFM *r = fsVechiFM();
    for (const char *nume : {"N28", "N43", "Definiredatefurnizor2"}) {
        QAction *a = r->findChild<QAction *>(QString::fromLatin1(nume));
        ASSERT_NE(a, nullptr) << nume;
        // trigger() does nothing on a disabled action, so this check tells a disabled item from
        // one that is not connected.
        EXPECT_TRUE(a->isEnabled()) << nume;
        a->trigger();
    }
    // The pop-up menu's item is hidden; its handler opens the same window.
    QAction *ascuns = r->findChild<QAction *>(QStringLiteral("Definiredatefurnizor1"));
    ASSERT_NE(ascuns, nullptr);
    EXPECT_FALSE(ascuns->isVisible());
    // A direct call, as the hidden item cannot be reached by the user; with the three actions
    // above this makes four openings.
    r->Definiredatefurnizor1Click();
    EXPECT_EQ(aratate, 4);
}

// --- The point of the template: the exported invoices are accepted ---

TEST_F(RoFacturaDateEmitentTest, InvoicesExportedFromTheGeneratedTemplateAreAccepted)
{
    MERIVALTO_CERE_VALIDATOR_EFACTURA();
    const QString iesire = lucru.path() + QStringLiteral("/iesire");
    ASSERT_TRUE(QDir().mkpath(iesire));
    // Exports are sent to a subfolder, apart from the templates in the working folder.
    company.exec(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :p WHERE idsetareedi = 4"), {{"p", iesire}});
    const int banca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA TEST"}}, "idbanca").toInt();
    cont = company.insertRow(QStringLiteral("emicontbanca"),
                             {{"idbanca", banca}, {"nrcont", "RO49AAAA1B31007593840000"}}, "idemicontbanca")
               .toInt();
    // The client's fiscal code is stored with spaces, so the export has to produce an acceptable
    // one from it.
    const int client = firma({{"denfirma", "CLIENT ALFA SRL"}, {"codfiscal", "RO 123 456"},
                                                {"nrregcom", "J12/34/2010"}, {"adrfirma", "Str. Florilor 3"},
                                                {"localitatea", "Cluj-Napoca"}, {"codjudet", "CJ"}, {"codtara", "RO"}});

    // The issuer's code and the neplatitor flag go together: a code without RO is paired with true
    // and a line at 0, the other two with false. For county B the Romanian rules want a sector as
    // the city, hence SECTOR3.
    const struct
    {
        const char *nume;
        const char *codFiscal;
        const char *judet;
        const char *localitate;
        bool neplatitor;
        LinieCompusa linie;
    } cazuri[] = {
        {"VAT payer in Cluj", "RO12345678", "CJ", "Cluj-Napoca", false, LinieCompusa("Consultanta", "3", "33.33", "19")},
        {"VAT payer in Bucharest", "RO12345678", "B", "SECTOR3", false, LinieCompusa("Carte", "2", "45.5", "9")},
        {"issuer not paying VAT", "12345678", "CJ", "Cluj-Napoca", true, LinieCompusa("Serviciu", "2", "150", "0")},
    };

    TfsVechiFM *registru = fsVechiFM();
    // The period must hold the date of the invoices saved below, or locate() would not find them
    // in the register's list.
    registru->delaEB->setText(QStringLiteral("01.01.2026"));
    registru->panalaEB->setText(QStringLiteral("31.12.2026"));
    registru->facturiFaraAvizeCB->setChecked(true);
    registru->construiesteSqlLista();

    QStringList fisiere;
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // Set for each case, to 0 as well as to 1, so that no case depends on what the one before
        // it left.
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = :v WHERE idsetaridiverse = 4"),
                     {{"v", c.neplatitor ? 1 : 0}});
        QFile::remove(sablon);
        TroFacturaDateEmitentFM *w = fereastra(QString::fromLatin1(c.codFiscal));
        // fereastra() has filled in Cluj, so the case's county and city replace it before the
        // template is generated.
        w->judetLCB->setKeyValue(QString::fromLatin1(c.judet));
        w->localitateEB->setText(QString::fromLatin1(c.localitate));
        genereaza(w, sablon);

        FacturaCompusa compusa;
        compusa.idFirma = client;
        compusa.linii = {c.linie};
        const int idFactura = salveaza(compusa);
        // The list is refreshed after the save, since the new invoice is not in the rows read
        // earlier. locate() then makes it the current row, the one that scrieFacturaUBL, which
        // takes no argument, exports.
        registru->BitBtn2Click();
        ASSERT_TRUE(registru->fsVechiQ->locate(QStringLiteral("idfactura"), idFactura));
        const QString linie = registru->scrieFacturaUBL();
        // A written invoice is reported as a dash, a space and the absolute path: "- /tmp/a.xml"
        // gives /tmp/a.xml once two characters are dropped. Another text stops the test and is
        // shown.
        ASSERT_TRUE(linie.startsWith(QStringLiteral("- /"))) << linie.toStdString();
        fisiere << linie.mid(2);

        // The export keeps the supplier party of the template.
        QDomDocument d;
        // Read without namespaces, so the paths below carry the prefixes cac: and cbc:.
        ASSERT_TRUE(d.setContent(continut(fisiere.last())));
        const QDomElement p = cale(d.documentElement(), "cac:AccountingSupplierParty/cac:Party");
        EXPECT_EQ(cale(p, "cac:PartyTaxScheme/cbc:CompanyID").text(), QString::fromLatin1(c.codFiscal));
        EXPECT_EQ(cale(p, "cac:PostalAddress/cbc:CountrySubentity").text(),
                  QStringLiteral("RO-") + QString::fromLatin1(c.judet));
    }
    // The files are checked together after the loop. A failed ASSERT above ends the test, so here
    // file i, verdict i and case i belong together; an empty verdict means accepted.
    const QStringList verdicte = testsupport::valideazaEFacturi(fisiere);
    for (int i = 0; i < fisiere.size(); ++i)
        EXPECT_TRUE(verdicte[i].isEmpty()) << cazuri[i].nume << ": " << verdicte[i].toStdString();
}

} // namespace
