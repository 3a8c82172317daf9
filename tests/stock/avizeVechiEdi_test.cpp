// The register's EDI despatch advice: a note composed in the note window and
// saved, written from the register as the file a retail chain receives
// (compared with a message written by hand), its log row, the chain variant
// with its package panel, and the reversal and file-name rules.
#include "avizExp2Fixtura.h"

#include "exchange/ediAviz.h"
#include "exchange/ediSetariCaleFisiere.h"
#include "support/poza.h"
#include "platform/ui/dialogs.h"
#include "stock/avizeVechi.h"
#include "stock/listaAvizStorno.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileSystemModel>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <functional>

using testsupport::ScriptedDialogs;

namespace {

// Takes a note from the entry window to the XML file on disk and reads the result back. SetUp
// seeds the partner, company, item code and unit rows the message draws on, and points the advice
// folder at a temporary one. A test then saves a note with aviz, makes it the current row of the
// register w with selecteaza, and runs the command with genereaza, which returns the path quoted
// in the success message. The order matters because the command is given no note id: it works on
// the register's current row. citeste and forma then bring the written file into comparable shape.
class AvizEdiTest : public AvizTest
{
protected:
    void SetUp() override
    {
        AvizTest::SetUp();
        // An ASSERT in SetUp keeps GoogleTest from running the test body, so no test goes on to
        // write into a folder that could not be created.
        ASSERT_TRUE(dosar.isValid());
        // Setting 3 holds the folder of the despatch advice; the tests expect each written file
        // directly under dosar.
        company.exec(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :d WHERE idsetareedi = 3"), {{"d", dosar.path()}});
        company.exec(QStringLiteral("UPDATE firma SET codtara = 'RO' WHERE idfirma = %1").arg(idFirma));
        // The row without a work point is the partner itself, the other belongs to the note's work
        // point. Their GLNs and streets differ so that a message shows which row filled a party:
        // 5940000000011 is the partner, 5940000000028 the work point.
        company.exec(QStringLiteral("INSERT INTO firmaedi (idfirma, idfirmapunctlucru, gln, strada, numar, localitatea) VALUES "
                                    "(%1, NULL, '5940000000011', 'Str. Unu', '1', 'Cluj'), "
                                    "(%1, %2, '5940000000028', 'Str. Doi', '2', 'Turda')")
                         .arg(idFirma)
                         .arg(idPunct));
        // Inserts a company only when the table is empty, so that the UPDATE below has a row to
        // fill. An existing company keeps its own name.
        company.exec(QStringLiteral("INSERT INTO emitent (denemitent, codfiscal) SELECT 'EMITENT SRL', 'RO999' WHERE NOT EXISTS "
                                    "(SELECT 1 FROM emitent)"));
        company.exec(QStringLiteral("UPDATE emitent SET gln = '5940000000035', stradaemitent = 'Lunga', numaremitent = '1', "
                                    "codpostalemitent = '400001', localitate = 'Cluj-Napoca'"));
        // Read back because the name may be that of a row that was there before; the expected
        // message takes the seller's name from here.
        emitent = company.scalar(QStringLiteral("SELECT denemitent FROM emitent"));
        // The same EAN is stored below as the seller's item code for customer 907. That equality
        // is what makes the expected message carry an empty SellerItemID.
        company.exec(QStringLiteral("INSERT INTO nomenclatoredi (idreper, ean) VALUES (%1, '5940000000103')").arg(idProdusA));
        // Customer 907 is the one whose name occurs in the partner's name, CLIENT SRL. Customer
        // 904 is a decoy: if the lookup ignored the name, its codes X-1 and X-2 could turn up in
        // the message.
        company.exec(QStringLiteral("INSERT INTO edicustomer (idedicustomer, denedicustomer) VALUES (904, 'ALT LANT'), (907, 'CLIENT')"));
        company.exec(QStringLiteral("INSERT INTO nomenclatoredicustomer (idreper, idedicustomer, buyeritemid, selleritemid) "
                                    "VALUES (%1, 907, 'B-77', '5940000000103'), (%1, 904, 'X-1', 'X-2')")
                         .arg(idProdusA));
        // An upsert, because the unit BUC may already be in the table. PCE is the unit expected on
        // both lines of an ordinary message.
        company.exec(QStringLiteral("INSERT INTO um (um, umedi) VALUES ('BUC', 'PCE') ON CONFLICT (um) DO UPDATE SET umedi = 'PCE'"));
        // The customer's unit overrides the general one in the chain variant: BUC becomes EA there
        // instead of PCE. The XX row belongs to another customer and must not be picked.
        company.exec(QStringLiteral("INSERT INTO umedicustomer (umedi, um, customer) VALUES ('EA', 'BUC', 'Leroy Merlin'), "
                                    "('XX', 'BUC', 'ALT LANT')"));
        // Inserted against their ordine, PAL with 2 before CT with 1, so that a list in insertion
        // order would give a different default than a list in the stored order.
        company.exec(QStringLiteral("INSERT INTO ediPackageType (PackageType, descrPackageType, ordine) VALUES "
                                    "('PAL', 'Palet', 2), ('CT', 'Cutie', 1)"));
        // The message writes its dates as yyyy-MM-dd, unlike the text typed into the date boxes of
        // the windows.
        aziIso = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        w = avizeVechiFM();
    }

    // A note of 12,5 of product A and a transport line, saved through the note window.
    int aviz(const QList<std::pair<QString, QString>> &alteLinii = {})
    {
        notaNoua();
        alegeClient();
        f->numeDelegEB->setText(QStringLiteral("Ionescu"));
        // The quantity is typed with a decimal comma, and the message is expected to carry it in
        // the same form, 12,5.
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("12,5"),
                    QStringLiteral("10"), true, QStringLiteral("20"), nirA);
        linieText(QStringLiteral("Transport"), QStringLiteral("1"), QStringLiteral("50"));
        // Extra lines come after the product and the transport, so the first of them becomes item
        // 3 of the message.
        for (const auto &l : alteLinii)
            linieText(l.first, l.second, QStringLiteral("5"));
        return salveaza();
    }
    // Saves the note in the window, no dialog expected; the note's id.
    int salveaza()
    {
        ScriptedDialogs d;
        f->ok1CB->click();
        f->salvezBB->click();
        // The entry window hands back no id, so the newest delivery note is taken. This holds as
        // long as a test saves its notes one at a time and asks right after saving.
        return company.scalar(QStringLiteral("SELECT max(iddoc) FROM doc WHERE tipdoc = 'AE'")).toInt();
    }
    // Leaves the register standing on the given note, which the commands need. A failed ASSERT
    // ends just this helper and not the calling test, so the failure has to be read from here
    // first when later checks fail too.
    void selecteaza(int idDoc)
    {
        // Both ends of the period are set to today, the day the notes of these tests are made, so
        // the search that follows lists them.
        w->delaEB->setText(azi);
        w->panalaEB->setText(azi);
        w->BitBtn3Click();
        ASSERT_TRUE(w->avizeVechiQ->locate(QStringLiteral("iddoc"), idDoc));
    }
    // The menu command, expecting the success message; the written path.
    QString genereaza()
    {
        ScriptedDialogs d;
        // Just the start of the message is given, since the path that follows is what the caller
        // wants to learn.
        d.expect(QStringLiteral("S-a generat fisierul "), platform::ui::Ok, QStringLiteral("Succes"));
        w->GenereazafisierlEDIXML1Click();
        return caleDin(d);
    }
    // Cuts the path out of the first message shown: the phrase is 21 characters long, so a message
    // starting with it yields the text from position 21 on. Looking the phrase up allows for text
    // in front of it. With no message seen the result is empty, and the comparison of paths fails.
    static QString caleDin(const ScriptedDialogs &d)
    {
        const QString text = d.seen().value(0);
        const QString semn = QStringLiteral("S-a generat fisierul ");
        return text.mid(text.indexOf(semn) + semn.size());
    }
    // Both documents laid out the same way, so that only content differs.
    static std::string forma(const QByteArray &xml)
    {
        // Parsing drops the whitespace between elements and toString writes the tree out again
        // with an indent of 1, so line breaks and indents in the hand-written text do not count.
        // Text that does not parse becomes a fixed marker, which cannot equal a well-formed
        // expected message.
        QDomDocument d;
        const bool ok = static_cast<bool>(d.setContent(xml));
        return ok ? d.toString(1).toStdString() : std::string("<not xml>");
    }
    static QByteArray citeste(const QString &cale)
    {
        QFile f(cale);
        // A file that cannot be opened gives empty bytes, so the failure shows in the caller's
        // comparison or in its parse.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // GoogleTest builds a new fixture object for each test, so each test starts with an empty
    // folder, and the folder is removed with the object.
    QTemporaryDir dosar;
    QString emitent, aziIso;
    TavizeVechiFM *w = nullptr;
};

TEST_F(AvizEdiTest, DespatchAdviceOfANoteAsWrittenByHandAndLogged)
{
    // The slash in the series root makes the note's number AV/11. A slash cannot stand in a file
    // name, so the name carries AV_11 while the message keeps AV/11.
    company.exec(QStringLiteral("UPDATE seriedoc SET radacinaserie = 'AV/' WHERE idseriedoc = %1").arg(idSerie));
    const int id = aviz();
    selecteaza(id);
    const QString cale = genereaza();
    EXPECT_TEXT(cale, dosar.filePath(QStringLiteral("EDI_advice_AV_11.xml")));
    const QByteArray scris = citeste(cale);
    // Checked on the raw bytes, because anything standing before the declaration, such as a byte
    // order mark, has to be seen before the document is parsed.
    EXPECT_TRUE(scris.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << scris.left(60).toStdString();

    // Buyer from the partner's own row, ship-to from the note's work point;
    // the chain's item codes of the customer named in the partner; the seller
    // code equal to the EAN left out; the line's unit through the EDI units.
    const QString asteptat = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<DespatchAdvice>
 <DesadvHeader>
  <DesadvNumber>AV/11</DesadvNumber>
  <DesadvDate>%1</DesadvDate>
  <PlannedDeliveryDate>%1</PlannedDeliveryDate>
  <ReferenceDocs><OrderAtBuyer><DocID/><DocDate/></OrderAtBuyer></ReferenceDocs>
 </DesadvHeader>
 <DesadvParty>
  <BuyerParty><ILN>5940000000011</ILN><Name>CLIENT SRL</Name>
   <AddressDetails><Street>Str. Unu</Street><HouseNumber>1</HouseNumber><PostalCode/><City>Cluj</City><CountryCode>RO</CountryCode></AddressDetails>
  </BuyerParty>
  <ShipToParty><ILN>5940000000028</ILN><Name>CLIENT SRL</Name>
   <AddressDetails><Street>Str. Doi</Street><HouseNumber>2</HouseNumber><PostalCode/><City>Turda</City><CountryCode>RO</CountryCode></AddressDetails>
  </ShipToParty>
  <SellerParty><ILN>5940000000035</ILN><IDInBuyerSys/><Name>%2</Name>
   <AddressDetails><Street>Lunga</Street><HouseNumber>1</HouseNumber><PostalCode>400001</PostalCode><City>Cluj-Napoca</City><CountryCode>RO</CountryCode></AddressDetails>
  </SellerParty>
  <ShipFromParty><ILN>5940000000035</ILN><IDInBuyerSys/><Name>%2</Name>
   <AddressDetails><Street>Lunga</Street><HouseNumber>1</HouseNumber><PostalCode>400001</PostalCode><City>Cluj-Napoca</City><CountryCode>RO</CountryCode></AddressDetails>
  </ShipFromParty>
 </DesadvParty>
 <DesadvDetail>
  <Packaging>
   <StructureLevelId>1</StructureLevelId>
   <LineItems>
    <Item><ItemNum>1</ItemNum><EAN>5940000000103</EAN><BuyerItemID>B-77</BuyerItemID><SellerItemID/>
     <PacketContentQuantity/><QuantityValue>12,5</QuantityValue><UnitOfMeasure>PCE</UnitOfMeasure><Name>Produs A</Name>
     <Description/><OrderedQuantity>12,5</OrderedQuantity><DeliveryDate>%1</DeliveryDate>
     <ReferenceDocs><OrderAtBuyer><DocID/></OrderAtBuyer></ReferenceDocs></Item>
    <Item><ItemNum>2</ItemNum><EAN/><BuyerItemID/><SellerItemID/>
     <PacketContentQuantity/><QuantityValue>1</QuantityValue><UnitOfMeasure>PCE</UnitOfMeasure><Name>Transport</Name>
     <Description/><OrderedQuantity>1</OrderedQuantity><DeliveryDate>%1</DeliveryDate>
     <ReferenceDocs><OrderAtBuyer><DocID/></OrderAtBuyer></ReferenceDocs></Item>
   </LineItems>
  </Packaging>
 </DesadvDetail>
</DespatchAdvice>
)")
                                   .arg(aziIso, emitent);
    // In the expected text %1 is today's date, used twice in the header and once on each item, and
    // %2 is the company's name, for the seller as well as for the place of shipping. The typed
    // transport line has no product, so its codes stay empty, yet it has the unit PCE and a number
    // of its own.
    EXPECT_EQ(forma(scris), forma(asteptat.toUtf8()));
    // The note's id is kept in idfactura, with AE telling what kind of document it is. The empty
    // fourth field shows that the fisier column holds nothing, and the closing 1 that a user name
    // was recorded.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT idfactura, tipdoc, numefisier, fisier, username IS NOT NULL FROM logedixml")),
                QStringLiteral("%1|AE|%2||1").arg(id).arg(cale));

    // Again: the file is replaced and a second row logged.
    EXPECT_TEXT(genereaza(), cale);
    // Had the second run added to the file instead of replacing it, there would be two root
    // elements and the text would no longer parse.
    EXPECT_EQ(forma(citeste(cale)), forma(scris));
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM logedixml")), "2");
}

// Follows the two-step route of the chain: the menu command just opens the panel, and BitBtn1Click
// on the panel writes the file. The checks then cover what differs from the ordinary message: the
// package block, the unit, the absent content quantity and the buyer.
TEST_F(AvizEdiTest, ChainPartnerGivesPackagesThroughThePanelAndItsOwnUnits)
{
    // The blanks around the name and the word after it make the chain harder to recognise than an
    // exact comparison would allow; the name still has to reach the message unchanged.
    company.exec(QStringLiteral("UPDATE firma SET denfirma = '  Leroy Merlin Romania ' WHERE idfirma = %1").arg(idFirma));
    const int id = aviz();
    selecteaza(id);
    // The panel instead of a file.
    w->GenereazafisierlEDIXML1Click();
    // The register itself is not shown in this test, so isVisible would be false for the panel
    // too. isVisibleTo asks whether the panel would appear if the window did.
    EXPECT_TRUE(w->panelColeteLeroy->isVisibleTo(w));
    // The flag is down while the panel waits for an answer and down again once the file is
    // written, so an abandoned panel leaves nothing behind for the next command.
    EXPECT_FALSE(w->modEdiLeroy);
    EXPECT_TRUE(dosar.isValid() && QDir(dosar.path()).isEmpty());
    // "X" leaves without a file.
    w->BitBtn6Click();
    EXPECT_FALSE(w->panelColeteLeroy->isVisibleTo(w));
    EXPECT_TRUE(QDir(dosar.path()).isEmpty());

    w->GenereazafisierlEDIXML1Click();
    w->unitpercoletEB->setText(QStringLiteral("3"));
    QString cale;
    {
        // The inner scope ends this dialog script before the name d is used again for the parsed
        // document; the path must be read while the script still exists.
        ScriptedDialogs d;
        d.expect(QStringLiteral("S-a generat fisierul "), platform::ui::Ok, QStringLiteral("Succes"));
        w->BitBtn1Click();
        cale = caleDin(d);
    }
    EXPECT_FALSE(w->modEdiLeroy);
    EXPECT_FALSE(w->panelColeteLeroy->isVisibleTo(w));
    QDomDocument d;
    ASSERT_TRUE(static_cast<bool>(d.setContent(citeste(cale))));
    const QDomElement ambalare =
        d.documentElement().firstChildElement(QStringLiteral("DesadvDetail")).firstChildElement(QStringLiteral("Packaging"));
    // No type chosen: the first in the list's order.
    const QDomElement pachet = ambalare.firstChildElement(QStringLiteral("PackageIdentification"));
    // 3 is the number typed in the panel, and CT comes first because its ordine is 1 against 2 for
    // PAL.
    EXPECT_TEXT(pachet.firstChildElement(QStringLiteral("PackageQuantity")).text() + QLatin1Char('|')
                    + pachet.firstChildElement(QStringLiteral("PackageType")).text(),
                "3|CT");
    // The position counts as well as the content: the package block has to follow StructureLevelId
    // directly.
    EXPECT_EQ(pachet.previousSiblingElement().tagName().toStdString(), "StructureLevelId");
    const QDomElement item = ambalare.firstChildElement(QStringLiteral("LineItems")).firstChildElement(QStringLiteral("Item"));
    EXPECT_TEXT(item.firstChildElement(QStringLiteral("UnitOfMeasure")).text(), "EA");
    // The ordinary message has this element, left empty; here it must be absent altogether, which
    // is what isNull tells apart from empty text.
    EXPECT_TRUE(item.firstChildElement(QStringLiteral("PacketContentQuantity")).isNull());
    // The buyer is the work point in this variant.
    const QDomElement parti = d.documentElement().firstChildElement(QStringLiteral("DesadvParty"));
    EXPECT_TEXT(parti.firstChildElement(QStringLiteral("BuyerParty")).firstChildElement(QStringLiteral("ILN")).text(),
                "5940000000028");
    // The comparison keeps the blanks, so it fails if the name was trimmed for recognising the
    // chain and then written in that form.
    EXPECT_TEXT(parti.firstChildElement(QStringLiteral("BuyerParty")).firstChildElement(QStringLiteral("Name")).text(),
                "  Leroy Merlin Romania ");
}

// Reads back the quantities of a whole note, then points the setting at a missing folder to see
// that a failed write is reported and not logged.
TEST_F(AvizEdiTest, QuantitiesAndAMissingFolder)
{
    struct Caz
    {
        const char *nume;
        QString cantitate;
        QString fisier;
        QString numere;
    };
    // 2000 must not gain a thousands separator or decimals. The series has no slash here, so the
    // number goes into the file name as AV11.
    const std::vector<Caz> cazuri = {
        {"a large quantity without separators", QStringLiteral("2000"), QStringLiteral("EDI_advice_AV11.xml"),
         QStringLiteral("12,5;1;2000")},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        const int id = aviz({{QStringLiteral("Ambalaj"), c.cantitate}});
        selecteaza(id);
        const QString cale = genereaza();
        EXPECT_TEXT(cale, dosar.filePath(c.fisier));
        QDomDocument d;
        ASSERT_TRUE(static_cast<bool>(d.setContent(citeste(cale))));
        QStringList numere;
        // elementsByTagName returns the elements in document order, which gives the numbers in the
        // order of the lines. OrderedQuantity has another tag and is not collected.
        const QDomNodeList cantitati = d.elementsByTagName(QStringLiteral("QuantityValue"));
        for (int i = 0; i < cantitati.size(); ++i)
            numere << cantitati.at(i).toElement().text();
        EXPECT_TEXT(numere.join(QLatin1Char(';')), c.numere);
    }

    // A folder that does not exist: the error, no log row for it.
    company.exec(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :d WHERE idsetareedi = 3"),
                 {{"d", dosar.filePath(QStringLiteral("lipsa/nici"))}});
    // Counted at this point because the successful files above have already left their own log
    // rows.
    const QString inainte = company.scalar(QStringLiteral("SELECT count(*) FROM logedixml"));
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Nu se poate scrie fisierul "), platform::ui::Ok, QStringLiteral("Eroare"));
        w->GenereazafisierlEDIXML1Click();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM logedixml")), inainte);
}

// A note that gives goods back, through a line reversing a line of an earlier
// note or through a negative quantity, is a return: "_STORNO" closes its file
// name while the message keeps the number as stored. Ordinary lines of older
// notes store 0 for "no reversed line"; such a note is not a return.
TEST_F(AvizEdiTest, ReturnsAreNamedStornoAndOrdinaryNotesAreNot)
{
    company.exec(QStringLiteral("UPDATE seriedoc SET radacinaserie = 'AV/' WHERE idseriedoc = %1").arg(idSerie));
    // This note uses up AV/11, so the cases below start at AV/12. Each case saves exactly one note
    // and their expected numbers run on from each other, so a case added or moved shifts those
    // after it.
    const int original = aviz();
    // Selects the product line by its product, since the note also has a transport line; this is
    // the line the first case reverses.
    const int linie = company
                          .scalar(QStringLiteral("SELECT idreperaviz FROM repereaviz WHERE iddoc = %1 AND idreper = %2")
                                      .arg(original)
                                      .arg(idProdusA))
                          .toInt();
    // A note of typed lines: transport and packaging of the quantity given.
    const auto notaText = [&](const QString &ambalaj) {
        // No reversed line is set here, so the sign of the packaging quantity alone decides
        // between a return and an ordinary note.
        notaNoua();
        alegeClient();
        f->numeDelegEB->setText(QStringLiteral("Ionescu"));
        linieText(QStringLiteral("Transport"), QStringLiteral("1"), QStringLiteral("50"));
        linieText(QStringLiteral("Ambalaj"), ambalaj, QStringLiteral("5"));
        return salveaza();
    };
    struct Caz
    {
        const char *nume;
        // Kept as a function so that the note is saved when its turn comes in the loop, and not
        // while the table is being built; the numbers depend on that.
        std::function<int()> compune;
        QString numar, fisier;
    };
    const std::vector<Caz> cazuri = {
        {"a line reversing a line of an earlier note",
         [&] {
             notaNoua();
             alegeClient();
             f->numeDelegEB->setText(QStringLiteral("Ionescu"));
             // Filling these fields by hand takes the place of choosing the line in the reversal
             // window: the earlier note's number, its date and the position of the line, 1 for the
             // product.
             TlistaAvizStornoFM *s = listaAvizStornoFM();
             s->nrDocAviz = QStringLiteral("AV/11");
             s->dataDocAviz = azi;
             s->pozAviz = 1;
             // Must be set before the line is added, because the line takes the reference from
             // this box. It holds the id of the line being reversed.
             f->idreperavizstornoEB->setText(QString::number(linie));
             linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("-2"),
                         QStringLiteral("10"), true, QStringLiteral("7,5"), nirA);
             return salveaza();
         },
         QStringLiteral("AV/12"), QStringLiteral("EDI_advice_AV_12_STORNO.xml")},
        {"a negative quantity without a reversed line", [&] { return notaText(QStringLiteral("-1")); },
         QStringLiteral("AV/13"), QStringLiteral("EDI_advice_AV_13_STORNO.xml")},
        {"ordinary lines storing 0 for no reversed line",
         [&] {
             const int id = notaText(QStringLiteral("1"));
             // Both quantities are positive, so 0 is the sole thing that could be mistaken for a
             // reversal. A test for a value that is merely not null would give this note the
             // _STORNO ending.
             company.exec(QStringLiteral("UPDATE repereaviz SET idreperavizstorno = 0 WHERE iddoc = %1").arg(id));
             return id;
         },
         QStringLiteral("AV/14"), QStringLiteral("EDI_advice_AV_14.xml")},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        const int id = c.compune();
        // Checked before the file name, so that a shifted number is reported as such and not as a
        // wrong name.
        ASSERT_EQ(company.scalar(QStringLiteral("SELECT nrdoc FROM doc WHERE iddoc = %1").arg(id)), c.numar);
        selecteaza(id);
        const QString cale = genereaza();
        EXPECT_TEXT(cale, dosar.filePath(c.fisier));
        QDomDocument d;
        ASSERT_TRUE(static_cast<bool>(d.setContent(citeste(cale))));
        EXPECT_TEXT(d.documentElement()
                        .firstChildElement(QStringLiteral("DesadvHeader"))
                        .firstChildElement(QStringLiteral("DesadvNumber"))
                        .text(),
                    c.numar);
    }
}

// The order the note answers, typed on its lines as the order import leaves
// it: quoted in the header and on each line that carries it; the company's id
// at the buyer comes from the imported order of that number, and is empty when
// no order of that number was imported.
TEST_F(AvizEdiTest, OrderNumbersAndTheSellerIdOfTheImportedOrder)
{
    // Two orders with different seller ids are imported, so a lookup that ignored the order number
    // and took the first row would give V-77 where V-78 is expected.
    for (const auto &[numar, vanzator] : {std::pair{"PO-77", "V-77"}, std::pair{"PO-78", "V-78"}}) {
        // The imported order is dated 2026-03-01 while the note is given 10.03.2026. The expected
        // DocDate is 2026-03-10, which shows that the date comes from the note and not from the
        // import.
        const QString id = company.insertRow(QStringLiteral("edi_comanda_orderheader"),
                                             {{"buyerordernumber", numar}, {"orderissuedate", "2026-03-01"}},
                                             "idedi_comanda_orderheader");
        company.insertRow(QStringLiteral("edi_comanda_sellerparty"),
                          {{"idedi_comanda_orderheader", id.toInt()}, {"osp_sellerid", vanzator}});
    }
    struct Caz
    {
        QString comanda, vanzator;
    };
    // PO-78 finds its imported order and gives V-78. PO-99 was not imported, so the note still
    // quotes it but the seller id stays empty.
    for (const Caz &c : {Caz{QStringLiteral("PO-78"), QStringLiteral("V-78")}, Caz{QStringLiteral("PO-99"), QString()}}) {
        SCOPED_TRACE(c.comanda.toStdString());
        notaNoua();
        alegeClient();
        f->numeDelegEB->setText(QStringLiteral("Ionescu"));
        f->comandaClientEB->setText(c.comanda);
        f->dataComandaClientEB->setText(QStringLiteral("10.03.2026"));
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("1"),
                    QStringLiteral("10"), true, QStringLiteral("20"), nirA);
        // A line takes over what the order boxes hold when it is added. Emptying them between the
        // two lines gives a note with an order on the product line and none on the transport line.
        f->comandaClientEB->clear();
        f->dataComandaClientEB->clear();
        linieText(QStringLiteral("Transport"), QStringLiteral("1"), QStringLiteral("50"));
        selecteaza(salveaza());

        QDomDocument d;
        ASSERT_TRUE(static_cast<bool>(d.setContent(citeste(genereaza()))));
        const QDomElement r = d.documentElement();
        const QDomElement comanda = r.firstChildElement(QStringLiteral("DesadvHeader"))
                                        .firstChildElement(QStringLiteral("ReferenceDocs"))
                                        .firstChildElement(QStringLiteral("OrderAtBuyer"));
        EXPECT_TEXT(comanda.firstChildElement(QStringLiteral("DocID")).text() + QLatin1Char('|')
                        + comanda.firstChildElement(QStringLiteral("DocDate")).text(),
                    c.comanda + QStringLiteral("|2026-03-10"));
        const QDomElement parti = r.firstChildElement(QStringLiteral("DesadvParty"));
        for (const char *parte : {"SellerParty", "ShipFromParty"})
            EXPECT_TEXT(parti.firstChildElement(QLatin1String(parte)).firstChildElement(QStringLiteral("IDInBuyerSys")).text(),
                        c.vanzator)
                << parte;
        // Each line quotes its own order; a line without one has no date.
        QStringList linii;
        const QDomNodeList iteme = r.elementsByTagName(QStringLiteral("Item"));
        for (int i = 0; i < iteme.size(); ++i) {
            const QDomElement o = iteme.at(i)
                                      .toElement()
                                      .firstChildElement(QStringLiteral("ReferenceDocs"))
                                      .firstChildElement(QStringLiteral("OrderAtBuyer"));
            QString t = o.firstChildElement(QStringLiteral("DocID")).text();
            const QDomElement data = o.firstChildElement(QStringLiteral("DocDate"));
            // An absent DocDate and an empty one are told apart here. For PO-78 the first line
            // gives PO-78 2026-03-10, and the second, with an empty DocID, gives just the words no
            // date after a blank.
            t += data.isNull() ? QStringLiteral(" no date") : QLatin1Char(' ') + data.text();
            linii << t;
        }
        EXPECT_TEXT(linii.join(QLatin1Char(';')), c.comanda + QStringLiteral(" 2026-03-10; no date"));
    }
}

} // namespace

namespace {

// The folders window: a folder chosen for one setting changes only its own
// box; saving stores every box, an empty one as the root of the current
// directory; leaving without saving stores nothing.
TEST_F(AvizEdiTest, FolderSettingsChosenInThePickerAreStoredOnlyBySaving)
{
    QTemporaryDir ales;
    // COALESCE turns a NULL setting into empty text, so the comparison after closing works whether
    // or not the setting was filled.
    const QString facturiInainte =
        company.scalar(QStringLiteral("SELECT COALESCE(valoaresetareedi, '') FROM edisetari WHERE idsetareedi = 1"));
    // This w is the folders window and hides the fixture's member of the same name for the rest of
    // the test.
    TEDI_setariCaleFisiereFM *w = EDI_setariCaleFisiereFM();
    w->show();
    EXPECT_EQ(w->caleFisierAvizeXMLEB->text(), dosar.path());
    // The number is the id of the setting being chosen: 5 here, then 1 while the panel is still
    // open. The folder picked must go to the setting asked for last.
    w->alegeFolder(5);
    EXPECT_TRUE(w->panelDirector->isVisibleTo(w));
    EXPECT_TRUE(w->Label3->text().startsWith(QStringLiteral("Calea unde se va genera fisierul XML - RO E-Transport")));
    testsupport::salveazaPoza(w);
    w->alegeFolder(1);
    w->DirectoryListBox1->setCurrentIndex(w->directoare->index(ales.path()));
    w->DirectoryListBox1DblClick();
    EXPECT_FALSE(w->panelDirector->isVisibleTo(w));
    EXPECT_EQ(w->caleFisierFacturiXMLEB->text(), QDir::toNativeSeparators(ales.path()));
    // Kept for the check of the stored values at the end, since this test does not choose a value
    // for setting 5.
    const QString etransport = w->caleFisierETransportXMLEB->text();
    w->close();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT COALESCE(valoaresetareedi, '') FROM edisetari WHERE idsetareedi = 1")),
              facturiInainte);

    w->show();
    w->alegeFolder(1);
    w->DirectoryListBox1->setCurrentIndex(w->directoare->index(ales.path()));
    w->DirectoryListBox1DblClick();
    // An emptied box, to see which value is stored in place of nothing.
    w->caleFisierComandaXMLEB->clear();
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Salvarea s-a efectuat cu succes. Au fost salvate urmatorele valori :\r\nCale generare "
                                "fisier XML - Facturare : ")
                     + QDir::toNativeSeparators(ales.path()),
                 platform::ui::Ok, QStringLiteral("Atentie"));
        w->salvezBBClick();
    }
    // Settings 1, 2, 3 and 5 in that order: the chosen folder, the root for the emptied box, the
    // untouched advice folder, and the transport folder or the root if it was blank. On Windows
    // the first three characters of C:\work are C:\, the root meant here. string_agg leaves out
    // NULLs, so a setting that was not stored would shorten the list and fail the comparison.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(valoaresetareedi, '|' ORDER BY idsetareedi) FROM "
                                            "edisetari WHERE idsetareedi IN (1, 2, 3, 5)")),
              QDir::toNativeSeparators(ales.path()) + QLatin1Char('|')
                  + QDir::toNativeSeparators(QDir::currentPath()).left(3) + QLatin1Char('|') + dosar.path()
                  + QLatin1Char('|') + (etransport.trimmed().isEmpty()
                                            ? QDir::toNativeSeparators(QDir::currentPath()).left(3)
                                            : etransport.trimmed()));
    w->close();
}

} // namespace
