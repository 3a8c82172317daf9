// The invoice two or three to a page: lines on the fixed rows of every copy,
// the totals of all lines, the number of the unsaved or saved invoice, the
// receipt beside every copy, and the page as pdftotext reads it.
#include "tiparireFixtura.h"

#include "common/tiparireSabloane.h"
#include "invoicing/rapFacturiPePagina.h"
#include "platform/report/components.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using namespace platform::report;

#ifndef EXPECT_TEXT
// Both sides are turned into std::string so that a failure prints readable text. The guard leaves
// an existing definition of the macro in place.
#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())
#endif

namespace {

class TiparireCopiiTest : public TiparireTest
{
protected:
    // A line as the line editor leaves it, with its net and gross unit prices.
    int linieCuPreturi(const QString &denumire, const QString &cantitate, const QString &pret,
                       const QString &pretCuTva, const QString &cota, bool faraTva)
    {
        // The row is first added through linie(), with the VAT flag as "1" for a net price and "0"
        // for a price with VAT. The two unit prices are then written into its cells, and the row
        // index is returned for further cells such as the lot.
        const int i = linie(denumire, cantitate, pret, cota, faraTva ? QStringLiteral("1") : QStringLiteral("0"));
        f->seteazaTextLinie(i, f->colPretFaraTva, pret);
        f->seteazaTextLinie(i, f->colPretCuTva, pretCuTva);
        return i;
    }
    // Returns the text of the named item. A missing item and one that is not text both give an
    // empty string, so a test that needs the item itself must call find.
    static QString text(const Page &pagina, const QString &nume)
    {
        const PageItem *i = pagina.find(nume);
        return i && i->type == PageItem::Type::Text ? i->text : QString();
    }
    // Joins the seven cells of printed row n with bars, the names being built as "nrcrt" + n +
    // "QRL" and so on. An empty row thus reads "||||||". The stems must match the component names
    // letter for letter, valTVa included.
    static QString rand(const Page &pagina, int n)
    {
        QStringList t;
        for (const char *stem : {"nrcrt", "den", "um", "cant", "pret", "val", "valTVa"})
            t << text(pagina, QLatin1String(stem) + QString::number(n) + QStringLiteral("QRL"));
        return t.join(QLatin1Char('|'));
    }
};

// Seven lines on two copies a page: six rows a copy, the seventh line in the
// totals only; an unsaved invoice shows the series' next number and the specimen.
TEST_F(TiparireCopiiTest, TwoCopiesHoldSixLinesAndTotalEveryLine)
{
    for (int i = 1; i <= 6; ++i)
        linieCuPreturi(QStringLiteral("Produs %1").arg(i), QStringLiteral("1"), QStringLiteral("10"),
                       QStringLiteral("11,90"), QStringLiteral("19"), true);
    // This line has no row on the page, so its uneven price can show up only in the totals.
    const int ultima = linieCuPreturi(QStringLiteral("Produs 7"), QStringLiteral("1"), QStringLiteral("64,89"),
                                      QStringLiteral("77,22"), QStringLiteral("19"), true);
    f->seteazaTextLinie(ultima, f->colLot, QStringLiteral("L12"));
    alege(f->monedaDBLCB, f->monedaQ, QStringLiteral("codvaluta"), QStringLiteral("EUR"));
    const QList<Document> documente = previzualizari([&] { f->tiparesteDouaFacturiPePagina(1); });
    ASSERT_EQ(documente.size(), 1);
    const Page &pagina = documente.first().pages.first();
    for (int k : {0, 6}) {
        EXPECT_TEXT(rand(pagina, 1 + k), "1|Produs 1|BUC|1|10|10,00|1,90");
        EXPECT_TEXT(rand(pagina, 6 + k), "6|Produs 6|BUC|1|10|10,00|1,90");
    }
    // Row numbers end at 12, so there is no thirteenth row for a line to spill into.
    EXPECT_TRUE(pagina.find(QStringLiteral("nrcrt13QRL")) == nullptr);
    // 6 x 10 + 64.89 and 6 x 1.90 + 12.3291 (kept as 12.33).
    for (const char *t : {"total1QRL", "total4QRL"})
        EXPECT_TEXT(text(pagina, t), "124,89");
    for (const char *t : {"total2QRL", "total5QRL"})
        EXPECT_TEXT(text(pagina, t), "23,73");
    // The total with VAT is the sum of the two above: 124.89 + 23.73 = 148.62.
    for (const char *t : {"total3QRL", "total6QRL"})
        EXPECT_TEXT(text(pagina, t), "148,62");
    for (const char *t : {"nrFact1QRL", "nrFact3QRL"})
        EXPECT_TEXT(text(pagina, t), "Seria FS nr. 11");
    for (const char *t : {"QRLabel95", "QRLabel263"})
        EXPECT_TEXT(text(pagina, t), "EUR");
    EXPECT_TEXT(text(pagina, "QRLabel14"), "FACTURA");
    EXPECT_TEXT(text(pagina, "cumparator3QRL"), "KUNDE GMBH");
    EXPECT_TEXT(text(pagina, "intocmit3QRL"), "Popescu Ana");
    const PageItem *specimen = pagina.find(QStringLiteral("QRImage3"));
    ASSERT_TRUE(specimen);
    // The image is 169 pixels wide, converted at 96 pixels to the inch into about 44.7 mm.
    EXPECT_NEAR(specimen->rect.width(), 169 * 25.4 / 96, 0.01);
    EXPECT_FALSE(f->previzualizareDeschisa);
    // Once the preview has closed, the report form must be gone from the global forms as well.
    EXPECT_EQ(platform::report::findGlobalForm(QStringLiteral("rap2FactFM")), nullptr);
}

// Two lines on three copies: rows 1, 2, 4, 5, 7, 8 hold them and rows 3, 6, 9
// stay empty; a price with VAT is split back; lot, code and proforma title.
TEST_F(TiparireCopiiTest, ThreeCopiesLeaveUnusedRowsEmpty)
{
    principalFM()->optiune70 = 1;
    const int a = linieCuPreturi(QStringLiteral("Cu TVA"), QStringLiteral("2"), QStringLiteral("100"),
                                 QStringLiteral("119"), QStringLiteral("19"), false);
    // The spaces around the code are there to be trimmed: the row prints "(C1)", followed by the
    // lot.
    f->seteazaTextLinie(a, f->colCodReper, QStringLiteral(" C1 "));
    f->seteazaTextLinie(a, f->colLot, QStringLiteral("L12"));
    linieCuPreturi(QStringLiteral("Fara TVA"), QStringLiteral("1"), QStringLiteral("64,89"), QStringLiteral("77,22"),
                   QStringLiteral("19"), true);
    bifeaza(f->afiseazaCodProdusCB);
    bifeaza(f->proformaCB);
    f->Memo1->setPlainText(QStringLiteral("prima\na doua"));
    const QList<Document> documente = previzualizari([&] { f->tiparesteTreiFacturiPePagina(1); });
    // The main form outlives this print, so the option goes back to 0 before the first ASSERT,
    // which could otherwise leave the test with it still set.
    principalFM()->optiune70 = 0;
    ASSERT_EQ(documente.size(), 1);
    const Page &pagina = documente.first().pages.first();
    // Each copy has three rows, so its rows start at 1, 4 and 7. The first line's price of 119
    // with VAT gives 100 net, hence 2 x 100 = 200 and 38 VAT.
    for (int k : {0, 3, 6}) {
        EXPECT_TEXT(rand(pagina, 1 + k), "1|Cu TVA (C1)(LOT L12)|BUC|2|100|200,00|38,00");
        EXPECT_TEXT(rand(pagina, 2 + k), "2|Fara TVA|BUC|1|64,89|64,89|12,33");
        EXPECT_TEXT(rand(pagina, 3 + k), "||||||");
    }
    for (const char *t : {"QRLabel14", "QRLabel74", "QRLabel117"})
        EXPECT_TEXT(text(pagina, t), "FACTURA PROFORMA");
    for (const char *t : {"total7QRL", "total8QRL", "total9QRL"})
        EXPECT_FALSE(text(pagina, t).isEmpty());
    // The total with VAT of both lines: 238.00 + 77.22 = 315.22.
    EXPECT_TEXT(text(pagina, "total9QRL"), "315,22");
    // The memo's lines are run together into one, each with a space before it.
    EXPECT_TEXT(text(pagina, "obs5QRL"), " prima a doua");
    EXPECT_TEXT(text(pagina, "QRLabel138"), "(RON)");
}

// With an invoice template active the operator is asked first; No prints nothing.
TEST_F(TiparireCopiiTest, AnActiveTemplateAsksBeforeTheMultiCopyPrint)
{
    linieCuPreturi(QStringLiteral("Produs"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("11,90"),
                   QStringLiteral("19"), true);
    company.exec(QStringLiteral("INSERT INTO sablonraport (tipdoc, activ, denumiresablon) VALUES ('F', 1, 'Tipizat')"));
    // The question depends on an active template, so the test first makes sure that the inserted
    // row is found as one.
    ASSERT_NE(TtiparireSabloane::citesteSablonFacturaActiv(), 0);
    // No comes first and must yield no document; Yes then prints from the same window and lines.
    // In both cases the question has to be asked and no report form may remain.
    for (bool da : {false, true}) {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Listarea 'Factura si Chitanta 3X3 pe aceeasi pagina' nu va tine cont de "
                                        "sablonul de factura"),
                         da ? platform::ui::Yes : platform::ui::No, QString());
        const QList<Document> documente = previzualizari([&] { f->tiparesteTreiFacturiChitante(1); });
        dialoguri.verify();
        EXPECT_EQ(documente.size(), da ? 1 : 0);
        EXPECT_EQ(platform::report::findGlobalForm(QStringLiteral("rap3Fact3ChiFM")), nullptr);
    }
}

// The saved invoice with its receipt: two copies to a page, then invoice and
// receipt on one page; the PDF text holds every copy's number and totals.
TEST_F(TiparireCopiiTest, SavedInvoiceWithReceiptPrintsEveryCopyAndTheOnePageForm)
{
    linieCuPreturi(QStringLiteral("Consultanta"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("119"),
                   QStringLiteral("19"), true);
    alege(f->DBLookupComboBox1, f->modplataQ, QStringLiteral("codmodplata"), QStringLiteral("2"));
    bifeaza(f->autoRB);
    scrie(f->zileEB, QStringLiteral("15"));
    scrie(f->valChiEB, QStringLiteral("238,00"));
    // No save runs here. The number and its two written forms are put into the window by hand:
    // "Seria FS nr. 11" is printed as the invoice number, while "FS11" goes into the receipt's
    // reason for payment.
    f->numarLL->setText(QStringLiteral("11"));
    f->numarFacturaText = QStringLiteral("FS11");
    f->textSerieNumarFactura = QStringLiteral("Seria FS nr. 11");

    QList<Document> documente = previzualizari([&] { f->tiparesteDouaFacturiChitante(2); });
    ASSERT_EQ(documente.size(), 1);
    const Page &pagina = documente.first().pages.first();
    for (const char *t : {"nrChi2QRL", "nrChi4QRL"})
        EXPECT_TEXT(text(pagina, t), "Seria CH nr. 15");
    for (const char *t : {"reprez2QRL", "reprez4QRL"})
        EXPECT_TEXT(text(pagina, t), "contravaloare factura FS11");
    EXPECT_TEXT(text(pagina, "suma4QRL"), "238,00 RON");
    EXPECT_TEXT(text(pagina, "cumparator2QRL"), "KUNDE GMBH");
    EXPECT_TEXT(text(pagina, "adresa2QRL"), "Hauptstrasse 5, Berlin - CLUJTEST");
    // The second copy's text is compared with the first one's, so the first must not be empty, or
    // two blanks would pass as equal.
    EXPECT_FALSE(text(pagina, "adica2QRL").isEmpty());
    EXPECT_EQ(text(pagina, "adica2QRL"), text(pagina, "adica4QRL"));
    const PageItem *specimen = pagina.find(QStringLiteral("QRImage1"));
    // For a saved invoice the specimen may be either absent from the page or present with no
    // width.
    EXPECT_TRUE(specimen == nullptr || specimen->rect.width() < 0.01);
    const QString doua = textPdf(documente.first(), QStringLiteral("factura-2x2-chitanta.pdf"));
    EXPECT_EQ(doua.count(QStringLiteral("Seria FS nr. 11")), 2) << doua.toStdString();
    EXPECT_EQ(doua.count(QStringLiteral("238,00")), 4) << doua.toStdString(); // two totals, two receipts
    EXPECT_EQ(doua.count(QStringLiteral("Seria CH nr. 15")), 2);

    // The same window state is printed again, now through the form that puts one invoice and its
    // receipt on a single page.
    documente = previzualizari([&] { f->tiparesteFacturaChitanta(2, 0); });
    ASSERT_EQ(documente.size(), 1);
    const Page &unu = documente.first().pages.first();
    EXPECT_TEXT(text(unu, "nrfactQRL"), "Seria FS nr. 11");
    EXPECT_TEXT(text(unu, "nrchiQRL"), "Seria CH nr. 15");
    EXPECT_TEXT(text(unu, "reprezQRL"), "contravaloare factura FS11");
    // The amounts are in RON, so the fields for an equivalent in RON have nothing to show.
    EXPECT_TEXT(text(unu, "QRLabel17"), " ");
    EXPECT_TEXT(text(unu, "echivalentRONQRL"), "");
    const QString oPagina = textPdf(documente.first(), QStringLiteral("factura-chitanta-o-pagina.pdf"));
    for (const char *t : {"Seria FS nr. 11", "Seria CH nr. 15", "238,00", "Consultanta"})
        EXPECT_TRUE(oPagina.contains(QLatin1String(t))) << t << "\n" << oPagina.toStdString();
    EXPECT_FALSE(f->previzualizareDeschisa);
}

} // namespace
