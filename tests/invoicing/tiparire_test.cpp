// Printing the invoice: the standard form of a saved invoice with its
// receipt, the unsaved specimen, the blank invoice, the layout choice, page
// geometry, the lines of unsaved previews, discount and subtotal lines.
#include "tiparireFixtura.h"

#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/rapFactServ2007.h"
#include "invoicing/rapFactServ20072Coduri.h"
#include "platform/report/components.h"
#include "platform/ui/instances.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace platform::report;
using Formular = TfacturaServFM::FormularFactura;

namespace {

// Collects the texts of the items with this name in page order, one per line, so a field repeated
// in the detail band gives one line per invoice line. Pictures and shapes are skipped. An empty
// result can mean an empty text or no such item, so presence has to be checked with find.
QString textComponentaTiparire(const Page &pagina, const QString &nume)
{
    QStringList t;
    for (const PageItem *i : pagina.findAll(nume))
        if (i->type == PageItem::Type::Text)
            t << i->text;
    return t.join(QLatin1Char('\n'));
}

} // namespace

// A saved invoice in EUR with lines at 19, 9 and 5 %, a discount on the
// first line and a receipt paid on the spot: the standard form, then the
// receipt; a print from each preview is counted on its document.
TEST_F(TiparireTest, FacturaSalvataCuTreiCoteDiscountValutaSiChitanta)
{
    setare(48, 1);
    setare(49, 1);
    // The two widths differ so that the check on QRImage2 below can prove it shows the logo and
    // not the stamp.
    imagine(QStringLiteral("sigla.jpg"), 120);
    imagine(QStringLiteral("stampila.jpg"), 80);
    // The template has activ 0, so it does not rearrange the form as the active one does in
    // SablonulActivAsazaCampurilePeFormularulTipizat. It carries the setting that makes QRImage2
    // visible, and the logo is expected on the page.
    const int sablon = company.insertRow(QStringLiteral("sablonraport"),
                                         {{"tipdoc", "F"}, {"denumiresablon", "SIGLAFACTURA"}, {"activ", 0}}, "idsablon")
                           .toInt();
    company.insertRow(QStringLiteral("setariproprietati"), {{"idsablon", sablon}, {"numeraport", "rapFactServ2007FM"},
                                                            {"dencamp", "QRImage2"}, {"proprietate", "Vizibila"},
                                                            {"valoare", 1}});

    // 2 pieces at 50 give the value 100. The coefficient set next is -10 %, so this line brings a
    // discount of -10,00 with -1,90 VAT.
    const int l1 = linie(QStringLiteral("Servicii consultanta"), QStringLiteral("2"), QStringLiteral("50"),
                         QStringLiteral("19"), QStringLiteral("1"), QStringLiteral("100"));
    f->seteazaTextLinie(l1, f->colProcentCoef, QStringLiteral("-10"));
    f->seteazaTextLinie(l1, f->colDescriereCoef, QStringLiteral("Discount fidelitate"));
    f->seteazaTextLinie(l1, f->colTvaCoeficient, QStringLiteral("19"));
    // The price includes VAT: 109 / 1.09 leaves 100,00 and 9,00 VAT, which is how the form must
    // show it.
    linie(QStringLiteral("Carte tehnica"), QStringLiteral("1"), QStringLiteral("109"), QStringLiteral("9"),
          QStringLiteral("0"));
    linie(QStringLiteral("Medicament"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("5"),
          QStringLiteral("1"), QStringLiteral("30"));
    // Stores the same three lines as the window holds. No save runs in this test, so the two sets
    // have to be kept in step by hand.
    const int idDoc = documentFactura(
        QStringLiteral("FS11"),
        {{{"denprodus", "Servicii consultanta"}, {"cantitate", 2}, {"um", "BUC"}, {"pretfaratva", 50},
          {"valfaratva", 100}, {"faratva", 1}, {"cotatva", 19}, {"coeficient", -10}, {"descrcoef", "Discount fidelitate"}},
         {{"denprodus", "Carte tehnica"}, {"cantitate", 1}, {"um", "BUC"}, {"pretfaratva", 109}, {"valfaratva", 109},
          {"faratva", 0}, {"cotatva", 9}},
         {{"denprodus", "Medicament"}, {"cantitate", 3}, {"um", "BUC"}, {"pretfaratva", 10}, {"valfaratva", 30},
          {"faratva", 1}, {"cotatva", 5}}});
    // The receipt as its own document: 247.60 EUR is the invoice total, 220.00 plus 27.60 VAT, and
    // at the rate of 4.95 it makes 1225.62 RON.
    const int idChitanta = company
                               .insertRow(QStringLiteral("doc"), {{"tipdoc", "C"}, {"nrdoc", "CH15"}, {"stare", "9"},
                                                                  {"valdoc", "247.60"}, {"cursschimb", "4.95"},
                                                                  {"afiscurschi", 1}, {"datadoc", "2024-03-15"}},
                                          "iddoc")
                               .toInt();

    alege(f->monedaDBLCB, f->monedaQ, QStringLiteral("codvaluta"), QStringLiteral("EUR"));
    // With the box ticked and the rate filled in, the form adds the block with the RON equivalents
    // checked further down.
    f->afiseazaValoareInRONCB->setVisible(true);
    bifeaza(f->afiseazaValoareInRONCB);
    scrie(f->cursSchimbEB, QStringLiteral("4,95"));
    // Payment method 2 with the automatic receipt is the combination that could put the invoice
    // and the receipt on one sheet. factChiCB is therefore left unticked, so the receipt comes as
    // a second document.
    alege(f->DBLookupComboBox1, f->modplataQ, QStringLiteral("codmodplata"), QStringLiteral("2"));
    bifeaza(f->preiaDocIncasareCB);
    bifeaza(f->autoRB);
    bifeaza(f->factChiCB, false);
    scrie(f->zileEB, QStringLiteral("15"));
    scrie(f->valChiEB, QStringLiteral("247,60"));
    f->numarLL->setText(QStringLiteral("11"));
    f->Memo1->setPlainText(QStringLiteral("Observatie factura"));
    // These two texts stand in the window after a save; here they are written directly because the
    // invoice row was inserted by the fixture.
    f->numarFacturaText = QStringLiteral("FS11");
    f->textSerieNumarFactura = QStringLiteral("Seria FS nr. 11");
    // Stops here if another layout would be used, since the component names and the number of
    // documents expected below belong to the standard form.
    ASSERT_EQ(f->alegeFormularFactura(false), Formular::Standard);

    // Set from inside the previews, because the two flags it combines have changed back once the
    // printing returns. It becomes true as soon as one preview sees the printing still unfinished
    // and a preview open.
    bool listareInCurs = false;
    const QList<Document> documente = previzualizari(
        [&] { f->tiparesteFacturaSalvata(idDoc, idChitanta); },
        [&](PreviewWindow *p) {
            listareInCurs = listareInCurs || (!f->listareAnterioaraIncheiata && f->previzualizareDeschisa);
            // Opens the print dialog, which the hook in previzualizari answers with a PDF file;
            // the printed copy is then counted in doc.copie.
            p->printBB->click();
        });
    // The order is fixed: the invoice at index 0, the receipt at index 1. Without both, the
    // indexing below would fail.
    ASSERT_EQ(documente.size(), 2);
    EXPECT_TRUE(listareInCurs);
    EXPECT_TRUE(f->listareAnterioaraIncheiata);
    EXPECT_FALSE(f->previzualizareDeschisa);

    // The invoice
    const Document &factura = documente.at(0);
    // One page is enough for three lines, and the checks below look at the first page alone.
    ASSERT_EQ(factura.pages.size(), 1);
    const Page &pagina = factura.pages.first();
    EXPECT_TRUE(factura.placeholdersShown().isEmpty()) << factura.placeholdersShown().join(' ').toStdString();
    EXPECT_EQ(textComponentaTiparire(pagina, "nrfactQRL"), "Seria FS nr. 11");
    EXPECT_EQ(textComponentaTiparire(pagina, "emitentQRL"), "EMITENT PRINT SRL");
    EXPECT_EQ(textComponentaTiparire(pagina, "emJudetQRL"), "CLUJTEST");
    EXPECT_EQ(textComponentaTiparire(pagina, "emContQRL"), "RO00EMIT0001");
    // The first three accounts by ordine appear and the fourth must not.
    EXPECT_TRUE(textComponentaTiparire(pagina, "QRMemo4").contains("RO00EMIT0003"));
    EXPECT_FALSE(textComponentaTiparire(pagina, "QRMemo4").contains("RO00EMIT0004"));
    EXPECT_EQ(textComponentaTiparire(pagina, "cumparatorQRL"), "KUNDE GMBH");
    // A foreign buyer's address ends in the country name in capitals, not in the county.
    EXPECT_EQ(textComponentaTiparire(pagina, "sediuCQRL"), "Hauptstrasse 5, Berlin - GERMANIA");
    EXPECT_EQ(textComponentaTiparire(pagina, "contCQRL"), "DE00CLIENT01");
    EXPECT_EQ(textComponentaTiparire(pagina, "numeDlgQRL"), "Ionescu Dan");
    EXPECT_EQ(textComponentaTiparire(pagina, "biQRL"), "CJ 123456");
    EXPECT_EQ(textComponentaTiparire(pagina, "transpQRL"), "AUTO");
    EXPECT_EQ(textComponentaTiparire(pagina, "intocmitQRL"), "Popescu Ana");
    EXPECT_EQ(textComponentaTiparire(pagina, "monedaQRL"), "EUR");
    // Lines of several rates show each its own rate after the name.
    EXPECT_EQ(textComponentaTiparire(pagina, "denprodQRE"),
              "Servicii consultanta (TVA 19.00%)\nCarte tehnica (TVA 9.00%)\nMedicament (TVA 5.00%)");
    // This label holds the single rate of an invoice. With several rates it stays empty, because
    // the rate follows the name of each line.
    EXPECT_EQ(textComponentaTiparire(pagina, "QRLabel32"), "");
    // The second line shows 100,00, not the stored 109, because its VAT is taken out of the price.
    // The VAT column below follows from these values: 100 x 19 %, 100 x 9 % and 30 x 5 %.
    EXPECT_EQ(textComponentaTiparire(pagina, "valoareQRE"), "100,00\n100,00\n30,00");
    EXPECT_EQ(textComponentaTiparire(pagina, "valtvaQRE"), "19,00\n9,00\n1,50");
    // The summary puts the discount first, then the subtotals, then the operator's note. The rates
    // sort as text, so 19 comes before 5 and 5 before 9.
    EXPECT_EQ(textComponentaTiparire(pagina, "QRMemo1"), "Discount fidelitate -10% (cota TVA 19%) poz.1\n"
                                                 " Total partial (TVA 19 %) \n Total partial (TVA 5 %) \n"
                                                 " Total partial (TVA 9 %) \nObservatie factura");
    // Row by row beside QRMemo1: the discount of -10,00, then the subtotals after discount, 100 -
    // 10 = 90 at 19 %, 30 at 5 % and 100 at 9 %.
    EXPECT_EQ(textComponentaTiparire(pagina, "QRMemo2"), "-10,00\n90,00\n30,00\n100,00");
    // The VAT of the same rows: -1,90, then 19,00 - 1,90 = 17,10, 1,50 and 9,00.
    EXPECT_EQ(textComponentaTiparire(pagina, "QRMemo3"), "-1,90\n17,10\n1,50\n9,00");
    // The subtotals alone add up to the total, 90 + 30 + 100 = 220, as the discount is already
    // inside the first. In the same way the VAT is 17,10 + 1,50 + 9,00 = 27,60.
    EXPECT_EQ(textComponentaTiparire(pagina, "QRLabel57"), "220,00");
    EXPECT_EQ(textComponentaTiparire(pagina, "QRLabel58"), "27,60");
    EXPECT_EQ(textComponentaTiparire(pagina, "QRLabel59"), "247,60");
    EXPECT_EQ(textComponentaTiparire(pagina, "QRLabel60"), "TOTAL EUR");
    EXPECT_EQ(textComponentaTiparire(pagina, "QRLabel64"), "RON");
    // The EUR amounts at 4,95: 220 gives 1.089,00, 27,60 gives 136,62 and 247,60 gives 1.225,62.
    EXPECT_EQ(textComponentaTiparire(pagina, "QRLabel65"), "1.089,00");
    EXPECT_EQ(textComponentaTiparire(pagina, "QRLabel66"), "136,62");
    EXPECT_EQ(textComponentaTiparire(pagina, "QRLabel68"), "Echivalent RON la data facturarii");
    EXPECT_EQ(textComponentaTiparire(pagina, "QRLabel69"), "1.225,62");
    // Only the beginning is fixed here: receipt number, date and amount. Text may follow it.
    EXPECT_TRUE(textComponentaTiparire(pagina, "modPlataQRL").startsWith("Chitanta CH15/15.03.2024/247,60EUR"))
        << textComponentaTiparire(pagina, "modPlataQRL").toStdString();
    const PageItem *sigla = pagina.find("QRImage2");
    ASSERT_TRUE(sigla);
    // 120 is the width given to sigla.jpg above; the stamp is 80 wide.
    EXPECT_EQ(sigla->image.width(), 120);
    EXPECT_TRUE(pagina.find("QRImageStampila"));
    EXPECT_FALSE(pagina.find("QRImage1")); // no specimen mark on a saved invoice
    // The same content read back from a written PDF, which also covers the drawing and the text
    // encoding, not just the page model.
    const QString pdf = textPdf(factura, QStringLiteral("factura-standard.pdf"));
    for (const char *t : {"EMITENT PRINT SRL", "KUNDE GMBH", "Carte tehnica", "Total partial (TVA 9 %)", "1.225,62",
                          "-10% (cota TVA 19%) poz.1"})
        EXPECT_TRUE(pdf.contains(QLatin1String(t))) << t << "\n" << pdf.toStdString();

    // The receipt: three copies (option 120 unset), in words, in EUR.
    const Document &chitanta = documente.at(1);
    ASSERT_EQ(chitanta.pages.size(), 1);
    const Page &pc = chitanta.pages.first();
    EXPECT_TRUE(chitanta.placeholdersShown().isEmpty()) << chitanta.placeholdersShown().join(' ').toStdString();
    // The three copies sit on one page under names with no suffix, with 2 and with 3, so they are
    // counted together.
    EXPECT_EQ(pc.findAll("nrchiQRL").size() + pc.findAll("nrchiQRL2").size() + pc.findAll("nrchiQRL3").size(), 3);
    EXPECT_EQ(textComponentaTiparire(pc, "nrchiQRL3"), "Seria CH nr. 15");
    EXPECT_EQ(textComponentaTiparire(pc, "cumpQRL"), "KUNDE GMBH   HRB 42 DE999");
    // Here the address ends in the county, unlike on the invoice, where the country is printed.
    EXPECT_EQ(textComponentaTiparire(pc, "adresaQRL2"), "Hauptstrasse 5, Berlin - CLUJTEST");
    EXPECT_EQ(textComponentaTiparire(pc, "reprezQRL"), "contravaloare factura FS11");
    EXPECT_EQ(textComponentaTiparire(pc, "QRLabel33"), "EUR");
    EXPECT_EQ(textComponentaTiparire(pc, "QRLabel28"), "PENTRU OPERATIUNI IN VALUTA");
    // The expected words come from the same conversion function, so this checks the amount and
    // currency handed to it, not the wording itself.
    EXPECT_EQ(textComponentaTiparire(pc, "litereQRL"), transformaSumaInLitere(QStringLiteral("247,60"), QStringLiteral("EUR")));
    EXPECT_TRUE(textComponentaTiparire(pc, "litereQRL").contains("EUR"));
    // This text writes 1225,62 without the thousands point, while the invoice total shows
    // 1.225,62.
    EXPECT_EQ(textComponentaTiparire(pc, "echivalentRONQRL"), "Echivalent 1225,62RON  la curs 4,95RON");
    EXPECT_EQ(textComponentaTiparire(pc, "emContQRL"), "RO00EMIT0001");
    EXPECT_FALSE(pc.find("QRImage1"));
    const QString pdfChitanta = textPdf(chitanta, QStringLiteral("chitanta.pdf"));
    EXPECT_TRUE(pdfChitanta.contains("contravaloare factura FS11"));

    // One print from each preview: the invoice counts 2, the receipt 1.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT copie FROM doc WHERE iddoc = %1").arg(idDoc)), "2");
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT copie FROM doc WHERE iddoc = %1").arg(idChitanta)), "1");
}

// Before saving: the lines come from the window through reperetemp, the
// number is the series' next one, the specimen mark shows, and a print from
// that preview warns and counts nothing.
TEST_F(TiparireTest, FacturaNesalvataArataSpecimenulSiAvertizeazaLaTiparire)
{
    linie(QStringLiteral("Abonament"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("19"));
    // A note without quantity or price: its name must print, but it adds nothing to the quantity
    // column, where "1" comes from the first line alone.
    linie(QStringLiteral("Text fara cantitate"), QString(), QString(), QStringLiteral("19"));
    testsupport::ScriptedDialogs dialoguri;
    // Announced before the printing starts, so that the warning finds its answer ready; verify()
    // then shows that it did appear.
    dialoguri.expect(QStringLiteral("Sunteti in vizualizare! Datele nu sunt salvate."));
    bool deschisa = false;
    const QList<Document> documente = previzualizari([&] { f->vizualizeazaFacturaNesalvata(); },
                                                     [&](PreviewWindow *p) {
                                                         // Read inside the preview, the moment at which the
                                                         // flag has to be set.
                                                         deschisa = f->previzualizareDeschisa;
                                                         p->printBB->click();
                                                     });
    dialoguri.verify();
    ASSERT_EQ(documente.size(), 1);
    EXPECT_TRUE(deschisa);
    const Page &pagina = documente.first().pages.first();
    // The series stands at 10, so the form shows 11. The number is merely previewed: the check on
    // nrajuns below still finds 10.
    EXPECT_EQ(textComponentaTiparire(pagina, "nrfactQRL"), "Seria FS nr. 11");
    EXPECT_EQ(textComponentaTiparire(pagina, "denprodQRE"), "Abonament\nText fara cantitate");
    EXPECT_EQ(textComponentaTiparire(pagina, "cantQRE"), "1");
    const PageItem *specimen = pagina.find("QRImage1");
    ASSERT_TRUE(specimen);
    // The page works in millimetres: 253 pixels at 96 per inch are 253 x 25.4 / 96, about 66.94
    // mm.
    EXPECT_NEAR(specimen->rect.width(), 253 * 25.4 / 96, 0.01);
    EXPECT_TRUE(documente.first().placeholdersShown().isEmpty());
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerie)), "10");
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM doc WHERE copie IS NOT NULL")), "0");
    // Uses the connection of the printing, because a temporary table is visible only in the
    // session that made it. to_regclass gives null for a missing table instead of an error, so
    // "sters" is true once it has been dropped.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT to_regclass('pg_temp.reperetemp') IS NULL AS sters"));
    q.open();
    EXPECT_TRUE(q.field(QStringLiteral("sters")).asBoolean());
}

// "Factura BLANCO": an empty form to fill by hand, with dots in place of data.
TEST_F(TiparireTest, FacturaBlancoTiparesteFormularulGolCuPuncte)
{
    f->blancoCB->setVisible(true);
    // No lines are added to the window in this test, and the blank form must print all the same.
    bifeaza(f->blancoCB);
    f->numarFacturaText = QStringLiteral("FS11");
    f->textSerieNumarFactura = QStringLiteral("Seria FS nr. 11");
    // The id is 0 because there is no saved document behind a blank form.
    const QList<Document> documente = previzualizari([&] { f->tiparesteFactura(0); });
    ASSERT_EQ(documente.size(), 1);
    const Document &doc = documente.first();
    EXPECT_TRUE(doc.placeholdersShown().isEmpty()) << doc.placeholdersShown().join(' ').toStdString();
    const Page &pagina = doc.pages.first();
    EXPECT_EQ(textComponentaTiparire(pagina, "dataQRL"), QString(20, '.'));
    EXPECT_EQ(textComponentaTiparire(pagina, "intocmitQRL"), QString(48, '.'));
    // Two runs of 52 dots joined by a space, leaving room for a long buyer name.
    EXPECT_EQ(textComponentaTiparire(pagina, "cumparatorQRL"), QString(52, '.') + ' ' + QString(52, '.'));
    EXPECT_EQ(textComponentaTiparire(pagina, "numeDlgQRL"), QString(45, '.'));
    EXPECT_EQ(textComponentaTiparire(pagina, "QRLabel32"), QString(16, '.'));
    // The issuer's own data still prints; what is left to fill by hand is the buyer and the goods.
    EXPECT_EQ(textComponentaTiparire(pagina, "emitentQRL"), "EMITENT PRINT SRL");
    // Trimmed before the check, because a field left blank may still hold spaces or line breaks.
    for (const char *c : {"denprodQRE", "QRSysData1", "QRLabel57", "QRLabel59", "modPlataQRL", "monedaQRL"})
        EXPECT_TRUE(textComponentaTiparire(pagina, c).trimmed().isEmpty()) << c;
}

// The layout after a save or for a preview: the first row that holds wins.
TEST_F(TiparireTest, FormularulAlesUrmeazaCasuteleSiOptiunile)
{
    // One row of the decision table: the state of the window and options, then the layout expected
    // after a save and for an unsaved preview.
    struct Caz
    {
        const char *nume;
        QCheckBox *bifata; // null: none of the three
        // Applies to the box in bifata; the other two boxes are shown but not ticked.
        bool vizibila;
        int codPlata;
        bool automat;
        int optiune31;
        QString firma;
        int optiune99;
        bool a5;
        Formular salvata;
        Formular nesalvata;
    };
    // The combined layouts need their box ticked and visible. With payment method 2 and the
    // automatic receipt, 3/A4 gives invoices with receipts, while method 1 gives three invoices.
    // The hidden 2/A4 box is ignored, so option 99 decides and gives the two-code form. The
    // dedicated form comes before option 99, and its A5 row is the one where the saved and unsaved
    // layouts differ.
    const QList<Caz> cazuri{
        {"1/A4 cu chitanta", f->factChiCB, true, 2, true, 0, "12345678", 0, false, Formular::FacturaChitanta,
         Formular::FacturaChitanta},
        {"1/A4 fara chitanta automata", f->factChiCB, true, 2, false, 0, "12345678", 0, false, Formular::Standard,
         Formular::Standard},
        {"3/A4 cu chitanta", f->factChi3X3CB, true, 2, true, 0, "12345678", 0, false, Formular::TreiFacturiChitante,
         Formular::TreiFacturiChitante},
        {"3/A4 alta plata", f->factChi3X3CB, true, 1, true, 0, "12345678", 0, false, Formular::TreiFacturiPePagina,
         Formular::TreiFacturiPePagina},
        {"2/A4 cu chitanta", f->factChi2X2CB, true, 2, true, 0, "12345678", 0, false, Formular::DouaFacturiChitante,
         Formular::DouaFacturiChitante},
        {"2/A4 ascunsa", f->factChi2X2CB, false, 2, true, 0, "12345678", 1, false, Formular::DouaCoduri,
         Formular::DouaCoduri},
        {"client dedicat", nullptr, true, 1, false, 1, "RO0000000", 1, false, Formular::ClientDedicat,
         Formular::ClientDedicat},
        {"client dedicat A5", nullptr, true, 1, false, 1, "0000000", 0, true, Formular::ClientDedicat,
         Formular::Standard},
        {"optiunea 31 alta firma", nullptr, true, 1, false, 1, "12345678", 1, false, Formular::DouaCoduri,
         Formular::DouaCoduri},
        {"optiunea 31 oprita", nullptr, true, 1, false, 0, "0000000", 0, false, Formular::Standard,
         Formular::Standard},
    };
    QComboBox *baza = principalFM()->bazaCB;
    for (const Caz &c : cazuri) {
        // The window is shared by the rows, so the three boxes are set again for each. A box is
        // hidden only when it is the one under test and vizibila is false.
        for (QCheckBox *b : {f->factChiCB, f->factChi2X2CB, f->factChi3X3CB}) {
            b->setVisible(b != c.bifata || c.vizibila);
            bifeaza(b, b == c.bifata);
        }
        alege(f->DBLookupComboBox1, f->modplataQ, QStringLiteral("codmodplata"), QString::number(c.codPlata));
        bifeaza(f->autoRB, c.automat);
        // Kept as the opposite of autoRB, so the pair shows one choice in each row.
        bifeaza(f->tastezRB, !c.automat);
        // Option 31 is read from the settings table, while option 99 is a member of the principal
        // form; hence the two ways of setting them.
        setare(31, c.optiune31);
        // Renames the current entry instead of choosing another, so the combo box stays on the
        // same index while the company code changes.
        baza->setItemText(baza->currentIndex(), c.firma);
        principalFM()->optiune99 = c.optiune99;
        bifeaza(f->a5CB, c.a5);
        // Compared as numbers so that a failure prints readable values; c.nume tells which row it
        // was.
        EXPECT_EQ(int(f->alegeFormularFactura(false)), int(c.salvata)) << c.nume;
        EXPECT_EQ(int(f->alegeFormularFactura(true)), int(c.nesalvata)) << c.nume;
    }
    // A customer of its own, configured by its code.
    TiparireFacturaServ::codClientFormularDedicat() = QStringLiteral("12345678");
    // The same company with option 31 on got the two-code form in the table above. Once its code
    // is configured, the dedicated form is chosen.
    baza->setItemText(baza->currentIndex(), QStringLiteral("12345678"));
    setare(31, 1);
    EXPECT_EQ(f->alegeFormularFactura(false), Formular::ClientDedicat);
    // The code is kept outside the test object, so it would carry over to later tests, whose
    // company is also 12345678.
    TiparireFacturaServ::codClientFormularDedicat().clear();
}

// A4 with the extra margins of options 57 and 14, and A5, on both forms.
TEST_F(TiparireTest, GeometriaPaginiiA4SiA5)
{
    // One geometry case: the form and paper, the two extra margins, then the positions expected
    // after arranging. Margins and lengths are in inches, tops in pixels at 96 per inch.
    struct Caz
    {
        bool douaCoduri;
        bool a5;
        int sus;  // option 57, tenths of an inch
        int jos;  // option 14
        // Both margins start from 0.5. Options 3 and 5 add 0.3 and 0.5, giving 0.8 and 1.0. A
        // negative top value leaves 0.5, while -1 at the bottom gives 0.4. A5 ignores both options
        // and reserves 6.2 at the bottom.
        double margineSus, margineJos;
        // Option 57 at 3 moves the lines down by 0.3 x 96 = 28.8, cut to 28: 329 becomes 357.
        // Option 14 at 5 moves the signature up by 48: 1078 becomes 1030.
        int inceputLinii, semnatura;
        // On A4 the vertical rules lose both margins: 6.26 - 0.3 - 0.5 = 5.46. With -2 and -1 they
        // grow to 6.56.
        double lungime;
    };
    const QList<Caz> cazuri{
        {false, false, 0, 0, 0.5, 0.5, 329, 1078, 6.26},
        {false, false, 3, 5, 0.8, 1.0, 357, 1030, 5.46},
        {false, false, -2, -1, 0.5, 0.4, 329, 1087, 6.56},
        {false, true, 3, 5, 0.5, 6.2, 248, 528, 1.39},
        {true, false, 3, 5, 0.8, 1.0, 357, 1030, 5.46},
    };
    for (const Caz &c : cazuri) {
        // Written before the form is arranged, because aranjeazaFormatFactura takes both options
        // into account.
        setare(57, c.sus);
        setare(14, c.jos);
        // A form is created for each case, so positions moved by one case do not add to the next.
        // The base class pointer lets the same checks run on both forms.
        TrapFactServ2007FM *rap = c.douaCoduri ? static_cast<TrapFactServ2007FM *>(createGlobalForm<TrapFactServ20072CoduriFM>())
                                               : createGlobalForm<TrapFactServ2007FM>();
        // aranjeazaFormatFactura works on the form this member points to, so it must be set before
        // the call. It is cleared right after, so that the window keeps no pointer to a form that
        // is released later.
        f->formularInCompletare = rap;
        f->aranjeazaFormatFactura(c.a5);
        f->formularInCompletare = nullptr;
        const QString caz = QStringLiteral("coduri %1 a5 %2 sus %3 jos %4").arg(c.douaCoduri).arg(c.a5).arg(c.sus).arg(c.jos);
        EXPECT_NEAR(rap->raport->topMargin(), c.margineSus, 1e-9) << caz.toStdString();
        EXPECT_NEAR(rap->raport->bottomMargin(), c.margineJos, 1e-9) << caz.toStdString();
        EXPECT_EQ(rap->QRShape9->top(), c.inceputLinii) << caz.toStdString();
        EXPECT_NEAR(rap->QRShape10->unitHeight(), c.lungime, 1e-6) << caz.toStdString();
        EXPECT_EQ(rap->semnaturaLumentarQRL->top(), c.semnatura) << caz.toStdString();
        EXPECT_EQ(rap->QRBand1->height(), c.a5 ? 200 : 281);
        // The two-code form has an extra column rule. It starts lower by the top of QRShape1 and
        // is 0.37 shorter, so a length of 5.46 leaves 5.09.
        if (c.douaCoduri) {
            EXPECT_EQ(rap->QRShape15->top(), c.inceputLinii + rap->QRShape1->top());
            EXPECT_NEAR(rap->QRShape15->unitHeight(), c.lungime - 0.37, 1e-6);
            EXPECT_EQ(rap->QRShape16->left() - rap->QRBand1->left(), 197);
        } else {
            EXPECT_EQ(rap->QRShape13->left() - rap->QRShape12->left(), 83);
        }
    }
    // The forms arranged by hand are let go before the window prints through its own path below.
    releaseGlobalForm<TrapFactServ2007FM>();
    releaseGlobalForm<TrapFactServ20072CoduriFM>();

    // The A5 invoice renders on the upper part of the sheet.
    setare(57, 0);
    setare(14, 0);
    bifeaza(f->a5CB);
    linie(QStringLiteral("Produs A5"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"));
    const QList<Document> documente = previzualizari([&] { f->vizualizeazaFacturaNesalvata(); });
    ASSERT_EQ(documente.size(), 1);
    const Page &pagina = documente.first().pages.first();
    const PageItem *semnatura = pagina.find("semnaturaLumentarQRL");
    ASSERT_TRUE(semnatura);
    // 528 pixels at 96 per inch are 5.5 inches, that is 139.7 mm from the top of the sheet.
    EXPECT_NEAR(semnatura->rect.top(), 528 * 25.4 / 96, 0.01);
    // The sheet is 297 mm high and 6.2 inches are kept free at the bottom, so the total must end
    // by about 139.5 mm; 1 mm is allowed for rounding.
    EXPECT_LT(pagina.find("QRLabel59")->rect.bottom(), 297 - 6.2 * 25.4 + 1);
    // The text is not compared here; the call still checks that the PDF can be written and read.
    textPdf(documente.first(), QStringLiteral("factura-a5.pdf"));
}

// The window's lines in reperetemp: texts, empty quantities, option 44, blank
// invoice, and a value that is not a number.
TEST_F(TiparireTest, LiniileFaculuriiNesalvateInTabelaTemporara)
{
    setare(44, 1);
    principalFM()->optiune70 = 1;
    bifeaza(f->afiseazaCodProdusCB);
    // Amounts are typed with a point for thousands and a comma for decimals: "1.500,5" is 1500.5,
    // and twice that is the 3001 written as "3.001".
    const int a = linie(QStringLiteral("Produs 19"), QStringLiteral("2"), QStringLiteral("1.500,5"), QStringLiteral("19"),
                        QStringLiteral("1"), QStringLiteral("3.001"));
    // The spaces around the code are meant: the table must hold it trimmed, as "(P19)" after the
    // name, followed by the lot.
    f->seteazaTextLinie(a, f->colCodReper, QStringLiteral(" P19 "));
    f->seteazaTextLinie(a, f->colLot, QStringLiteral("L7"));
    f->seteazaTextLinie(a, f->colTaxareInversa, QStringLiteral("1"));
    // The lines are entered in the order 19, none, 5, 9, so that a change of order can be seen in
    // the table.
    linie(QStringLiteral("Nota"), QString(), QString(), QString());
    linie(QStringLiteral("Produs 5"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("5"));
    linie(QStringLiteral("Produs 9"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("9"));
    ASSERT_TRUE(f->creeazaTabelaRepereTemp());

    // The query shares the printing's connection, without which it could not see the temporary
    // table.
    platform::Query q(principalFM()->facturareDB);
    // Reads the whole table again on each call, one joined text per row. The select names no
    // order, so the rows come as the table gives them.
    auto randuri = [&] {
        q.setSql(QStringLiteral("SELECT trim(denprodus), cantitate, trim(um), pretfaratva, valfaratva, cotatva, faratva, "
                                "taxareinversa FROM reperetemp"));
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next()) {
            QStringList v;
            for (int c = 0; c < q.fieldCount(); ++c)
                v << (q.field(c).isNull() ? QStringLiteral("~") : q.field(c).asExactText());
            r << v.join('|');
        }
        return r;
    };
    // With option 44 on, the rows come by rising rate, the note without a rate counting as 0. Its
    // quantity and unit are null, but its price and value are 0.
    EXPECT_EQ(randuri(), (QStringList{"Nota|~|~|0.000000000|0.00000|0.00|1|~",
                                      "Produs 5|1.00000000|BUC|10.000000000|10.00000|5.00|1|~",
                                      "Produs 9|1.00000000|BUC|10.000000000|10.00000|9.00|1|~",
                                      "Produs 19 (P19) (LOT L7)|2.00000000|BUC|1500.500000000|3001.00000|19.00|1|1"}));
    // The window keeps the order the print used.
    EXPECT_EQ(f->textLinie(3, f->colDenumire), "Produs 19");
    // The table has to go before it is created again for the blank invoice.
    f->stergeTabelaRepereTemp();

    bifeaza(f->blancoCB);
    ASSERT_TRUE(f->creeazaTabelaRepereTemp());
    // For the blank invoice the window's four lines are left out and a single row with empty texts
    // and zeros takes their place. Its quantity is 0, not null as for a note.
    EXPECT_EQ(randuri(), QStringList{"|0.00000000||0.000000000|0.00000|0.00|0|~"});
    f->stergeTabelaRepereTemp();
    // Unticked again, because the blank form does not use the lines and the bad value below would
    // not be read.
    bifeaza(f->blancoCB, false);

    // Row 0 is the note now, since the first creation left the window sorted. "10 lei" cannot be
    // turned into a number.
    f->seteazaTextLinie(0, f->colPretNomenclator, QStringLiteral("10 lei"));
    testsupport::ScriptedDialogs dialoguri;
    dialoguri.expect(QStringLiteral("Eroare la vizualizare. Posibil sa fie puncte de separare in valoare."),
                     platform::ui::Ok, QStringLiteral("Eroare"));
    // The failure is reported by the message and the false result. The check after it shows that
    // no half-filled table is left behind.
    EXPECT_FALSE(f->creeazaTabelaRepereTemp());
    dialoguri.verify();
    q.setSql(QStringLiteral("SELECT to_regclass('pg_temp.reperetemp') IS NULL AS sters"));
    q.open();
    EXPECT_TRUE(q.field(QStringLiteral("sters")).asBoolean());
}

// Discount groups with their positions and the subtotals per VAT rate, as the
// totals in print mode leave them in the temporary tables.
TEST_F(TiparireTest, LiniileDeDiscountSiTotaluriPartialeInSumar)
{
    // The positions of a group, the number passed with them and the text expected in the summary.
    struct Pozitii
    {
        QList<int> pozitii;
        int numar;
        QString text;
    };
    // Three or more neighbours become a range, while two are listed one by one: 1, 2, 3 and 5 give
    // "poz.1-3;5", but 4 and 5 give "poz.4;5". With 1 as the number the text is empty.
    for (const Pozitii &c : QList<Pozitii>{{{1, 2, 3, 5}, 6, "poz.1-3;5"},
                                           {{2, 4}, 6, "poz.2;4"},
                                           {{4, 5}, 6, "poz.4;5"},
                                           {{2, 3, 4, 7, 8}, 8, "poz.2-4;7;8"},
                                           {{1, 2, 3}, 1, ""}})
        EXPECT_EQ(TiparireFacturaServ::compuneTextPozitii(c.pozitii, c.numar), c.text);

    // Six lines, so that the positions 1 to 6 used in coeftemp exist in the window.
    for (int i = 0; i < 6; ++i)
        linie(QStringLiteral("L%1").arg(i + 1), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"));
    TrapFactServ2007FM *rap = createGlobalForm<TrapFactServ2007FM>();
    // The two methods tested below write into the form held here, so it is set before them and
    // cleared at the end.
    f->formularInCompletare = rap;
    // The temporary tables are made on the connection the window uses; on another one its methods
    // would not find them.
    platform::Database &db = principalFM()->facturareDB;
    auto sql = [&](const QString &text) {
        platform::Query q(db);
        q.setSql(text);
        q.exec();
    };
    // Built by hand in place of the totals calculation, so that the groups and amounts are known
    // exactly.
    sql(QStringLiteral("create temporary table coeftemp (descrcoef char(250), coeficient numeric(11,2), pozfact integer, "
                       "v1 numeric(11,3), v2 numeric(11,3), cotatva numeric(5,2))"));
    // The same description and rate with two percentages: two groups, each
    // listing the positions of both.
    sql(QStringLiteral("insert into coeftemp values ('Discount', -10, 1, -1, -0.19, 19), ('Discount', -10, 2, -1, -0.19, 19), "
                       "('Discount', -10, 3, -1, -0.19, 19), ('Discount', -5, 5, -0.5, -0.1, 19), "
                       "('Adaos', 2, 6, 0.2, 0, 0)"));
    // Reads coeftemp, so it must run before the table is dropped.
    f->completeazaLiniiCoeficientiRaport();
    sql(QStringLiteral("drop table coeftemp"));
    EXPECT_EQ(rap->QRMemo1->lines, (QStringList{"Adaos 2% (cota TVA 0%) poz.6", "Discount -10% (cota TVA 19%) poz.1-3;5",
                                                "Discount -5% (cota TVA 19%) poz.1-3;5"}));
    // The amounts are summed per group: "Adaos" keeps its 0,20, the three rows at -10 % give 3 x
    // -1 = -3,00 and the row at -5 % gives -0,50. The VAT column follows the same order, with 3 x
    // -0,19 = -0,57.
    EXPECT_EQ(rap->QRMemo2->lines, (QStringList{"0,20", "-3,00", "-0,50"}));
    EXPECT_EQ(rap->QRMemo3->lines, (QStringList{"0,00", "-0,57", "-0,10"}));

    // One rate: no subtotal; rates 19, 9 and 5 in the order of their texts.
    rap->QRMemo1->lines.clear();
    // Has the same columns as coeftemp; here each row carries the value and VAT of one line under
    // its rate.
    sql(QStringLiteral("create temporary table totaluripartialetvatemp (descrcoef char(250), coeficient numeric(11,2), "
                       "pozfact integer, v1 numeric(11,3), v2 numeric(11,3), cotatva numeric(5,2))"));
    sql(QStringLiteral("insert into totaluripartialetvatemp values ('Cota TVA 19 % ', 0, 1, 90, 17.1, 19)"));
    // Called with a single rate first, and again once the other rates are in the table.
    f->completeazaTotaluriPartialeTvaRaport();
    EXPECT_TRUE(rap->QRMemo1->lines.isEmpty());
    // The second row at 19 % adds to the one already there, 90 + 10 = 100, so three rates give
    // three subtotals and not four.
    sql(QStringLiteral("insert into totaluripartialetvatemp values ('Cota TVA 9 % ', 0, 2, 100, 9, 9), "
                       "('Cota TVA 5 % ', 0, 3, 30, 1.5, 5), ('Cota TVA 19 % ', 0, 4, 10, 1.9, 19)"));
    f->completeazaTotaluriPartialeTvaRaport();
    sql(QStringLiteral("drop table totaluripartialetvatemp"));
    EXPECT_EQ(rap->QRMemo1->lines, (QStringList{" Total partial (TVA 19 %) ", " Total partial (TVA 5 %) ",
                                                " Total partial (TVA 9 %) "}));
    // QRMemo1 was cleared above but QRMemo2 was not, so its first three lines are still the
    // discount amounts and the subtotals start at index 3.
    EXPECT_EQ(rap->QRMemo2->lines.mid(3), (QStringList{"100,00", "30,00", "100,00"}));
    f->formularInCompletare = nullptr;
}

// A layout template for pre-printed paper: only the values print, where the
// template puts them; the operator's captions follow their fields.
TEST_F(TiparireTest, SablonulActivAsazaCampurilePeFormularulTipizat)
{
    // activ is 1 here, which makes the print follow the positions stored for this template.
    const int sablon = company.insertRow(QStringLiteral("sablonraport"),
                                         {{"tipdoc", "F"}, {"denumiresablon", "Tipizat"}, {"activ", 1}}, "idsablon")
                           .toInt();
    // Stores one property of one component. The rows are tied to the template by idsablon and to
    // the form by numeraport, so the component names must be those of rapFactServ2007FM.
    auto proprietate = [&](const char *camp, const char *nume, double valoare) {
        company.insertRow(QStringLiteral("setariproprietati"), {{"idsablon", sablon}, {"numeraport", "rapFactServ2007FM"},
                                                                {"dencamp", camp}, {"proprietate", nume},
                                                                {"valoare", valoare}});
    };
    proprietate("emitentQRL", "PozitionareStanga", 40);
    proprietate("emitentQRL", "PozitionareSus", 12);
    proprietate("denprodQRE", "PozitionareStanga", 60);
    proprietate("denprodQRE", "Width", 300);
    // Placed far enough from the left edge to leave room for its caption, which is checked below.
    proprietate("intocmitQRL", "PozitionareStanga", 200);
    proprietate("intocmitQRL", "PozitionareSus", 30);
    // On a band this property gives its height, not a position: 250 and 120 are read back as the
    // heights of QRBand1 and QRBand5.
    proprietate("QRBand1", "PozitionareSus", 250);
    proprietate("QRBand5", "PozitionareSus", 120);
    linie(QStringLiteral("Produs tipizat"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"));

    // The form is examined while the preview is open, so the two measures are carried out of the
    // callback. If the caption is not found they stay 0, and the comparison below fails, as it
    // would expect 195.
    int stangaLegenda = 0;
    int latimeLegenda = 0;
    const QList<Document> documente = previzualizari([&] { f->vizualizeazaFacturaNesalvata(); }, [&](PreviewWindow *) {
        TrapFactServ2007FM *rap = rapFactServ2007FM();
        // Inside the callback a failed ASSERT leaves only the callback; the test itself continues.
        ASSERT_TRUE(rap);
        EXPECT_EQ(rap->emitentQRL->left(), 40);
        EXPECT_EQ(rap->emitentQRL->top(), 12);
        EXPECT_EQ(rap->denprodQRE->width(), 300);
        EXPECT_EQ(rap->QRBand1->height(), 250);
        EXPECT_EQ(rap->QRBand5->height(), 120);
        // This band was given no height by the template and must shrink to nothing, so that it
        // takes no room on the printed form.
        EXPECT_EQ(rap->QRBand2->height(), 0);
        // The caption is searched for by its text among the children of the band, since the
        // template has no entry for it.
        for (Component *c : rap->QRBand5->children())
            if (auto *l = dynamic_cast<Label *>(c); l && l->caption == "Intocmit:") {
                stangaLegenda = l->left();
                latimeLegenda = l->width();
            }
    });
    ASSERT_EQ(documente.size(), 1);
    // The caption ends 5 pixels before its field, which starts at 200: a caption 60 wide would
    // start at 135.
    EXPECT_EQ(stangaLegenda, 200 - (latimeLegenda + 5));
    const Page &pagina = documente.first().pages.first();
    EXPECT_EQ(textComponentaTiparire(pagina, "denprodQRE"), "Produs tipizat");
    // The fixed texts are moved off the sheet, not removed, so their right edge lies left of 0. A
    // text that is missing from the page passes as well.
    for (const QString &fix : {QStringLiteral("EMITENT:"), QStringLiteral("CUMPARATOR:"), QStringLiteral("TOTAL DE PLATA"),
                               QStringLiteral("DENUMIREA PRODUSELOR SI SERVICIILOR")})
        for (const PageItem &i : pagina.items)
            if (i.text == fix)
                EXPECT_LT(i.rect.right(), 0.0) << fix.toStdString();
}
