// Report forms: bands laid out into pages from a query, their events, page
// set-up, and the page model written to PDF and to a printer.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/preview.h"
#include "platform/report/reportform.h"
#include "platform/sys/host.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

using namespace platform::report;

namespace {

// Set by the fixture's SetUp and cleared in TearDown. The form's constructor dereferences it, so a
// TrapProbaFM can be made only between the two.
platform::Database *database = nullptr;

// A list in the shape of the program's forms: a title, column captions, one
// detail band per row of Query1, a summary with the total and a page footer
// with the page number.
class TrapProbaFM : public ReportForm
{
public:
    TrapProbaFM()
        : ReportForm(QStringLiteral("rapProbaFM"))
    {
        ++created;
        // The expressions below address this query's columns as Query1.column, so the object name
        // and the prefix in those strings must stay the same.
        Query1 = new platform::Query(*database, this);
        Query1->setObjectName(QStringLiteral("Query1"));
        raport->setDataSet(Query1);
        raport->page.setMargins(10, 10, 10, 10);

        // The last argument is the band height. Items take left, top, width and height relative to
        // their band, in millimetres here. The first page test depends on these numbers, so
        // changing a height or offset moves its expected page breaks and positions.
        QRBand1 = raport->addBand(QStringLiteral("QRBand1"), BandKind::Title, 30);
        QRBand1->addCaption(QStringLiteral("QRLabel1"), QStringLiteral("LISTA PRODUSE"), 60, 5, 80, 8)->font.setBold(true);
        // Created without a caption. Until completeaza() writes one the label shows its own name,
        // which is what the placeholder test relies on.
        nrfactQRL = QRBand1->addLabel(QStringLiteral("nrfactQRL"), 60, 15, 80, 6);

        QRBand2 = raport->addBand(QStringLiteral("QRBand2"), BandKind::ColumnHeader, 10);
        QRBand2->addCaption(QStringLiteral("QRLabel2"), QStringLiteral("Nr.crt."), 0, 2, 15, 6);
        QRBand2->addCaption(QStringLiteral("QRLabel3"), QStringLiteral("Denumire"), 20, 2, 100, 6);
        QRBand2->addCaption(QStringLiteral("QRLabel4"), QStringLiteral("Valoare"), 150, 2, 40, 6);
        QRBand2->frame.bottom = true;

        QRBand3 = raport->addBand(QStringLiteral("QRBand3"), BandKind::Detail, 6);
        QRBand3->addSysData(QStringLiteral("QRSysData1"), SystemData::DetailNumber, 0, 1, 15, 5);
        denprodQRE = QRBand3->addExpr(QStringLiteral("denprodQRE"), QStringLiteral("Query1.denprodus"), 20, 1, 100, 5);
        valoareQRE = QRBand3->addExpr(QStringLiteral("valoareQRE"), QStringLiteral("Query1.valoare"), 150, 1, 40, 5);
        // The mask is written with a comma for thousands and a point for decimals, but the output
        // uses the reverse: 2745 is printed as 2.745,00.
        valoareQRE->mask = QStringLiteral("###,###,###,##0.00");
        valoareQRE->alignment = Qt::AlignRight;

        QRBand4 = raport->addBand(QStringLiteral("QRBand4"), BandKind::Summary, 10);
        QRBand4->addCaption(QStringLiteral("QRLabel5"), QStringLiteral("TOTAL"), 20, 2, 40, 6);
        // Sits in the summary band and is never reset, so it sums every row of the report, also
        // when a test adds groups with their own subtotals.
        totalQRE = QRBand4->addExpr(QStringLiteral("totalQRE"), QStringLiteral("SUM(Query1.valoare)"), 150, 2, 40, 6);
        totalQRE->mask = QStringLiteral("###,###,###,##0.00");
        totalQRE->alignment = Qt::AlignRight;

        QRBand5 = raport->addBand(QStringLiteral("QRBand5"), BandKind::PageFooter, 10);
        paginaQRE = QRBand5->addExpr(QStringLiteral("paginaQRE"), QStringLiteral("'Pagina ' + PAGENUMBER"), 80, 2, 40, 6);

        // A column line drawn on the page, from the column captions down.
        QRShape1 = raport->addShape(QStringLiteral("QRShape1"), ShapeKind::VerticalLine, 145, 0, 1, 230);
        QRShape1->setUnitTop(QRBand2->unitTop());

        // Runs at the start of each generation, whatever the target. Clearing print there leaves
        // the document without pages.
        raport->beforePrint = [this](Report &r, bool &print) { raportBeforePrint(r, print); };
        raport->afterPrint = [this](Report &) { ++afterPrints; };
    }
    ~TrapProbaFM() override { ++released; }

    // What a fill routine does: the data labels and the line query.
    void completeaza(int lines)
    {
        // Without this caption the label would count as a placeholder. The rows that follow run
        // from 1 to lines, each worth 1.5 times its number, so 60 lines total 1.5 x 1830 = 2745.
        nrfactQRL->caption = QStringLiteral("FP 123");
        Query1->setSql(QStringLiteral("SELECT n AS nr, 'Produs ' || n AS denprodus, n * 1.5 AS valoare "
                                      "FROM generate_series(1, :pn) AS n ORDER BY n"));
        // The upper bound of generate_series; 0 gives a query that opens with no rows, which is
        // how the empty report is made.
        Query1->setParam(QStringLiteral("pn"), lines);
        Query1->open();
    }

    void raportBeforePrint(Report &r, bool &print)
    {
        // Records the state on entry: where this generation goes and whether the report had
        // already been generated before. The preview test compares the whole list in order.
        seen.append({r.target(), r.generated()});
        print = !cancelPrint;
    }

    platform::Query *Query1;
    Band *QRBand1, *QRBand2, *QRBand3, *QRBand4, *QRBand5;
    Label *nrfactQRL;
    Expr *denprodQRE, *valoareQRE, *totalQRE, *paginaQRE;
    Shape *QRShape1;

    // One entry for each generation, oldest first.
    QList<std::pair<Target, bool>> seen;
    bool cancelPrint = false;
    int afterPrints = 0;
    // Both counters live as long as the process and are never set back, so a test has to compare
    // them with the values it found at its start.
    static inline int created = 0;
    static inline int released = 0;
};

// Gives the current global form and makes one when there is none. Repeated calls return the same
// object until it is replaced or released.
TrapProbaFM *rapProbaFM()
{
    return globalForm<TrapProbaFM>();
}

// Pages count from 1. Passing the same number as first and last page limits the text to that page,
// and the final dash sends it to standard output. A failed run is reported as a test failure, but
// the function still returns what was read.
QString pdfText(const QString &path, int page)
{
    const auto r = platform::host::runAndWait(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
    return QString::fromUtf8(r.standardOutput);
}

// The exit code is not checked here. When the tool fails, its output lacks the text the callers
// look for, and their expectations fail instead.
QString pdfInfo(const QString &path)
{
    const auto r = platform::host::runAndWait(QStringLiteral("pdfinfo"), {path});
    return QString::fromUtf8(r.standardOutput);
}

// Gives each test a connected database, a temporary folder for its files and a clean slate of
// global forms. Tests that need no query use plain TEST and do without it.
class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(db);
        // The pointer is set after the connection is made, so a form created in a test body finds
        // a database ready for its query.
        database = &db;
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // Forms go first, while the db member still exists: each one holds a query built on that
        // database. Only then is the pointer cleared.
        platform::ui::destroyAllInstances();
        database = nullptr;
    }

    QString file(const QString &name) const { return dir.filePath(name); }

    // Members are destroyed in reverse order, so the folder goes first, then the connection, and
    // last the company database it was connected to.
    testsupport::CompanyDatabase company;
    platform::Database db;
    QTemporaryDir dir;
};

TEST_F(ReportTest, SixtyLinesFillTwoPagesOfTheModelAndOfThePdf)
{
    TrapProbaFM *rap = createGlobalForm<TrapProbaFM>();
    rap->completeaza(60);
    const Document doc = rap->raport->prepare();

    // A sheet of 297 mm less two margins of 10, the title's 30, the captions' 10 and the footer's
    // 10 leaves 227 mm. That is 37 whole lines of 6 mm, and the other 23 go to page 2 with the
    // summary.
    ASSERT_EQ(doc.pages.size(), 2);
    // 30 mm of title and 10 of captions leave room for 37 lines of 6 mm above the footer.
    EXPECT_EQ(doc.pagesWithText("Produs 1"), QList<int>{1});
    EXPECT_EQ(doc.pagesWithText("Produs 37"), QList<int>{1});
    EXPECT_EQ(doc.pagesWithText("Produs 38"), QList<int>{2});
    EXPECT_EQ(doc.pagesWithText("Produs 60"), QList<int>{2});
    EXPECT_EQ(doc.pagesWithText("60"), QList<int>{2}); // the line number
    EXPECT_EQ(doc.pagesWithText("LISTA PRODUSE"), QList<int>{1});
    // The captions are repeated on each page, while the title appears on the first only.
    EXPECT_EQ(doc.pagesWithText("Denumire"), (QList<int>{1, 2}));
    EXPECT_EQ(doc.pagesWithText("2.745,00"), QList<int>{2}); // 1.5 x (1 + ... + 60)
    EXPECT_EQ(doc.pagesWithText("Pagina 1"), QList<int>{1});
    EXPECT_EQ(doc.pagesWithText("Pagina 2"), QList<int>{2});
    EXPECT_EQ(doc.pagesWithText("1.5"), QList<int>{}); // values go through the mask
    EXPECT_EQ(doc.pagesWithText("1,50"), QList<int>{1});

    // Where things are: the first line under the captions, the footer at the bottom margin.
    const Page &first = doc.pages.first();
    EXPECT_EQ(first.size, QSizeF(210, 297));
    const PageItem *line1 = first.find("denprodQRE");
    ASSERT_TRUE(line1);
    // Top margin, title, captions and the item's own offset of 1 add up to 51 mm from the top edge
    // of the sheet.
    EXPECT_NEAR(line1->rect.top(), 10 + 30 + 10 + 1, 1e-6);
    EXPECT_NEAR(line1->rect.left(), 10 + 20, 1e-6);
    // The footer's top lies at 277 mm, the sheet's height less the bottom margin and the band's 10
    // mm; the expression starts 2 mm further down.
    EXPECT_NEAR(first.find("paginaQRE")->rect.top(), 297 - 10 - 10 + 2, 1e-6);
    const PageItem *column = first.find("QRShape1");
    ASSERT_TRUE(column);
    EXPECT_EQ(column->type, PageItem::Type::Line);
    EXPECT_NEAR(column->line.y1(), 10 + 30, 1e-6); // the top of the caption band as designed

    rap->raport->exportToPdf(file("lista.pdf"));
    const QString page1 = pdfText(file("lista.pdf"), 1);
    const QString page2 = pdfText(file("lista.pdf"), 2);
    EXPECT_TRUE(page1.contains("LISTA PRODUSE")) << page1.toStdString();
    EXPECT_TRUE(page1.contains("FP 123"));
    EXPECT_TRUE(page1.contains("Produs 37"));
    EXPECT_FALSE(page1.contains("Produs 38"));
    EXPECT_TRUE(page1.contains("Pagina 1"));
    EXPECT_TRUE(page2.contains("Produs 38")) << page2.toStdString();
    EXPECT_TRUE(page2.contains("Produs 60"));
    EXPECT_TRUE(page2.contains("2.745,00"));
    EXPECT_TRUE(page2.contains("Pagina 2"));
    EXPECT_FALSE(page2.contains("LISTA PRODUSE"));
    // The tool pads its labels with a varying number of spaces, hence the pattern instead of a
    // fixed text.
    EXPECT_TRUE(pdfInfo(file("lista.pdf")).contains(QRegularExpression("Pages:\\s+2")));
}

TEST_F(ReportTest, ALabelNoFillRoutineWroteShowsItsOwnName)
{
    TrapProbaFM *rap = createGlobalForm<TrapProbaFM>();
    rap->completeaza(3);
    EXPECT_TRUE(rap->raport->prepare().placeholdersShown().isEmpty());

    // Replaces the global form and destroys the previous one, so rap must not be used from here
    // on.
    TrapProbaFM *fresh = createGlobalForm<TrapProbaFM>(); // nothing carries over from the last print
    // The form is filled by hand, past completeaza(), so nrfactQRL gets no caption. The query only
    // has to supply the two columns that the expressions name.
    fresh->Query1->setSql("SELECT 'x' AS denprodus, 1 AS valoare");
    fresh->Query1->open();
    const Document doc = fresh->raport->prepare();
    EXPECT_EQ(doc.placeholdersShown(), QStringList{"nrfactQRL"});
    EXPECT_EQ(doc.pagesWithText("nrfactQRL"), QList<int>{1});
}

TEST_F(ReportTest, PrintingFromThePreviewGeneratesAgainAndOnlyThePrinterCountsAsPrinted)
{
    TrapProbaFM *rap = createGlobalForm<TrapProbaFM>();
    rap->completeaza(60);
    const QString printed = file("imprimanta.pdf");
    int previews = 0;
    // The hook answers each modal dialog while the guard lives, and its return value stands for
    // the user's choice. It is entered again from within itself: clicking printBB inside the
    // preview branch opens the print dialog, which the first branch handles.
    testsupport::ModalHookGuard hook([&](QDialog *dialog) {
        if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
            // Turns the print into a PDF file, so the test needs no printer. Both prints go to the
            // same path, and the file read afterwards is the second one.
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(printed);
            return int(QDialog::Accepted);
        }
        auto *preview = dynamic_cast<PreviewWindow *>(dialog);
        EXPECT_TRUE(preview);
        if (!preview)
            return int(QDialog::Rejected);
        ++previews;
        EXPECT_EQ(preview->document().pages.size(), 2);
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview->zoomMode(), PreviewZoom::Percent100);
        EXPECT_DOUBLE_EQ(preview->zoom(), 1.0);
        // A caption for the user, never the form's internal name.
        EXPECT_TRUE(preview->windowTitle().startsWith(QStringLiteral("Previzualizare tiparire")))
            << preview->windowTitle().toStdString();
        preview->nextBB->click();
        // The index counts from 0 but the label from 1, so index 1 reads as page 2 of 2.
        EXPECT_EQ(preview->pageIndex(), 1);
        EXPECT_EQ(preview->pageLL->text(), "Pagina 2 din 2");
        // A4 is 794 by 1123 pixels at 100 %: a 1000 by 700 window holds the page's
        // width a little enlarged, the whole page at about half its size.
        preview->show();
        // The window opens maximized; it has to be back in its normal state before a fixed size
        // can hold.
        preview->setWindowState(Qt::WindowNoState);
        preview->resize(1000, 700);
        EXPECT_EQ(preview->size(), QSize(1000, 700));
        preview->zoomWidthBB->click();
        EXPECT_EQ(preview->zoomMode(), PreviewZoom::PageWidth);
        // The full 1000 pixels over 794 would give 1.26. The upper bound of 1.25 leaves out what
        // the window's own frame and margins take from the width.
        EXPECT_GT(preview->zoom(), 1.1);
        EXPECT_LT(preview->zoom(), 1.25);
        preview->zoomPageBB->click();
        EXPECT_GT(preview->zoom(), 0.45);
        // The full 700 pixels over 1123 would give 0.623, and the buttons and labels take part of
        // that height.
        EXPECT_LT(preview->zoom(), 0.62);
        preview->zoom100BB->click();
        EXPECT_DOUBLE_EQ(preview->zoom(), 1.0);
        // Two clicks, to show that each print generates the report anew and is counted separately.
        preview->printBB->click();
        preview->printBB->click();
        return int(QDialog::Accepted);
    });
    rap->raport->preview();
    // Generating again for the printer must not open a second preview.
    EXPECT_EQ(previews, 1);

    // The preview generation, then one generation per print, each after the first.
    const QList<std::pair<Target, bool>> expected{
        {Target::Preview, false}, {Target::Printer, true}, {Target::Printer, true}};
    // The second value is false only for the first generation. A before-print handler can use it
    // to tell the preview from the prints that follow.
    EXPECT_EQ(rap->seen, expected);
    EXPECT_EQ(rap->afterPrints, 2);
    EXPECT_TRUE(pdfText(printed, 2).contains("Produs 60"));
    // The target applies only while a preview or print is running and falls back to None once
    // preview() returns.
    EXPECT_EQ(rap->raport->target(), Target::None);

    rap->raport->exportToPdf(file("copie.pdf"));
    rap->raport->prepare();
    EXPECT_EQ(rap->afterPrints, 2); // neither a PDF nor the page model is a print
}

TEST_F(ReportTest, AnEmptyReportPrintsItsPageOnlyWhenAskedTo)
{
    TrapProbaFM *rap = createGlobalForm<TrapProbaFM>();
    rap->completeaza(0);
    const Document empty = rap->raport->prepare();
    // By default a query without rows still gives one page, with the title and a summary whose sum
    // is 0,00.
    ASSERT_EQ(empty.pages.size(), 1);
    EXPECT_EQ(empty.pagesWithText("LISTA PRODUSE"), QList<int>{1});
    EXPECT_EQ(empty.pagesWithText("0,00"), QList<int>{1}); // the summary's total

    rap->raport->options.printIfEmpty = false;
    EXPECT_TRUE(rap->raport->prepare().isEmpty());
    // This hook exists only to fail: with no pages, preview() has to return without opening a
    // dialog at all.
    testsupport::ModalHookGuard hook([](QDialog *) {
        ADD_FAILURE() << "a report without pages shows no preview";
        return int(QDialog::Rejected);
    });
    rap->raport->preview();
    rap->raport->exportToPdf(file("gol.pdf"));
    // An export without pages leaves no file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(file("gol.pdf")));

    rap->cancelPrint = true; // the report's own before-print handler stops it
    // Empty reports are allowed again, so the missing pages can only come from the cancelled
    // before-print event.
    rap->raport->options.printIfEmpty = true;
    EXPECT_TRUE(rap->raport->prepare().isEmpty());
}

TEST_F(ReportTest, BandHandlersShadeRowsAndKeepTheFooterForTheLastPage)
{
    TrapProbaFM *rap = createGlobalForm<TrapProbaFM>();
    rap->completeaza(60);
    int count = 0;
    // Called once for each row before the row is laid out. Odd rows turn transparent and leave no
    // fill in the page model; even rows get the grey, so 60 rows give 30 fills. Both properties
    // are set each time because the same Band object serves every row.
    rap->QRBand3->beforePrint = [&](Band &band, bool &) {
        ++count;
        band.transparent = count % 2 != 0;
        band.color = count % 2 == 0 ? QColor(0xD2D2D2) : QColor(Qt::white);
    };
    // The totals footer only where the query has no more rows: the last page.
    const double design = rap->QRBand5->unitHeight();
    rap->QRBand5->beforePrint = [&](Band &band, bool &) {
        // On page 1 rows are still waiting, so the height becomes 0 and the footer's text
        // disappears. On the last page the query is at its end and the height saved beforehand is
        // put back; the zero would otherwise stay.
        band.setUnitHeight(rap->Query1->eof() ? design : 0);
    };
    const Document doc = rap->raport->prepare();
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(doc.pagesWithText("Pagina 2"), QList<int>{2});
    EXPECT_TRUE(doc.pagesWithText("Pagina 1").isEmpty());

    int shaded = 0;
    for (const Page &page : doc.pages) {
        for (const PageItem *fill : page.findAll("QRBand3")) {
            EXPECT_EQ(fill->brushColor, QColor(0xD2D2D2));
            ++shaded;
        }
    }
    EXPECT_EQ(shaded, 30);
    // Rows 2 and 3 of the first page: the shading lies behind line 2 only.
    const Page &first = doc.pages.first();
    const PageItem *band = first.find("QRBand3");
    ASSERT_TRUE(band);
    EXPECT_NEAR(band->rect.top(), 10 + 30 + 10 + 6, 1e-6);
    EXPECT_NEAR(band->rect.height(), 6, 1e-6);
}

TEST_F(ReportTest, GroupsCloseWithTheirOwnTotals)
{
    TrapProbaFM *rap = createGlobalForm<TrapProbaFM>();
    // Two groups of three rows. The order by g keeps the rows of a group together, since a group
    // closes when the value of its expression changes.
    rap->Query1->setSql("SELECT g AS grupa, 'Produs ' || g || '.' || n AS denprodus, n AS valoare "
                        "FROM generate_series(1, 2) g, generate_series(1, 3) n ORDER BY g, n");
    rap->Query1->open();
    rap->nrfactQRL->caption = QString();
    Band *header = rap->raport->addBand("QRGroup1", BandKind::GroupHeader, 6);
    header->groupExpression = "Query1.grupa";
    header->addExpr("grupaQRE", "'Grupa ' + Query1.grupa", 0, 0, 60, 6);
    Band *footer = rap->raport->addBand("QRBand6", BandKind::GroupFooter, 6);
    // Ties the footer to its header, so that it closes that group and is printed before the next
    // header.
    header->groupFooter = footer;
    Expr *subtotal = footer->addExpr("subtotalQRE", "'Subtotal ' + Query1.grupa + ': ' + SUM(Query1.valoare)", 0, 0, 80, 6);
    // Starts the sum afresh after each footer: 1 + 2 + 3 gives 6 in both groups. Without it the
    // second subtotal would read 12.
    subtotal->resetAfterPrint = true;
    // A second line of every row.
    rap->QRBand3->addChildBand("ChildBand1", 5)->addExpr("detaliuQRE", "'Cod ' + Query1.valoare", 20, 0, 60, 5);

    const QStringList texts = rap->raport->prepare().pages.first().texts();
    // A text that is missing gives -1, so each comparison below fails when its right-hand text is
    // not on the page. Whole items are compared, in the order they were laid out.
    auto at = [&](const char *t) { return texts.indexOf(QString::fromUtf8(t)); };
    EXPECT_GE(at("Grupa 1"), 0);
    EXPECT_LT(at("Grupa 1"), at("Produs 1.1"));
    EXPECT_LT(at("Produs 1.1"), at("Cod 1"));
    EXPECT_LT(at("Cod 1"), at("Produs 1.2"));
    EXPECT_LT(at("Produs 1.3"), at("Subtotal 1: 6"));
    EXPECT_LT(at("Subtotal 1: 6"), at("Grupa 2"));
    EXPECT_LT(at("Grupa 2"), at("Produs 2.1"));
    EXPECT_LT(at("Produs 2.3"), at("Subtotal 2: 6"));
    // The report's own total keeps counting over both groups, 6 + 6, and is printed through its
    // mask.
    EXPECT_LT(at("Subtotal 2: 6"), at("12,00")); // the report's total after the last group
}

TEST_F(ReportTest, HiddenComponentsAndPicturesInThePageModel)
{
    TrapProbaFM *rap = createGlobalForm<TrapProbaFM>();
    rap->completeaza(1);
    Label *narrow = rap->QRBand1->addCaption("QRLabel8", "FACTURA", 10, 5, 30, 6);
    Label *offPage = rap->QRBand1->addCaption("QRLabel17", "PROFORMA", 10, 5, 30, 6);
    Label *disabled = rap->QRBand1->addCaption("QRLabel9", "ASCUNS", 10, 5, 30, 6);
    // Three ways to hide a component: no width, a place far to the left of the sheet, and
    // disabled. None of them may leave an item in the page model.
    narrow->setWidth(0);
    offPage->setLeft(-1000);
    disabled->enabled = false;

    QImage logo(100, 50, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    Image *sigla = rap->QRBand1->addImage("QRImage2", 150, 2, 40, 20);
    sigla->picture = logo;
    sigla->stretch = true;
    // Has a size but never gets a picture, which is enough for it to be left out of the page.
    Image *empty = rap->QRBand1->addImage("QRImage1", 150, 2, 40, 20);
    Q_UNUSED(empty);
    Image *hidden = rap->QRBand1->addImage("QRImageStampila", 150, 2, 40, 20);
    hidden->picture = logo;
    hidden->setWidth(0);
    hidden->setHeight(0);

    const Page page = rap->raport->prepare().pages.first();
    for (const char *name : {"QRLabel8", "QRLabel17", "QRLabel9", "QRImage1", "QRImageStampila"})
        EXPECT_FALSE(page.find(QString::fromUtf8(name))) << name;
    const PageItem *item = page.find("QRImage2");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type, PageItem::Type::Image);
    // The margins of 10 mm are added to the position in the band, giving 160 and 12.
    EXPECT_EQ(item->rect, QRectF(10 + 150, 10 + 2, 40, 20));
    EXPECT_TRUE(item->stretch);
    // The image keeps its own pixels in the model; stretch is only passed along, for whoever draws
    // the item to fit it to the rectangle.
    EXPECT_EQ(item->image.size(), QSize(100, 50));

    // Through the PDF as well: the picture is drawn, the hidden texts are not.
    rap->raport->exportToPdf(file("sigla.pdf"));
    const QString text = pdfText(file("sigla.pdf"), 1);
    EXPECT_FALSE(text.contains("PROFORMA"));
    EXPECT_FALSE(text.contains("FACTURA"));

    QFile notAPicture(file("sigla.jpg"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    // Closing writes the buffered bytes out, so the load below reads the real content and fails on
    // that, not on an empty file.
    notAPicture.close();
    EXPECT_THROW(sigla->loadFromFile(file("sigla.jpg")), ReportError);
    EXPECT_EQ(sigla->picture.size(), QSize(100, 50)); // left as it was
}

TEST(ReportData, RowsFromTheNeedDataEventAndAStretchingMemo)
{
    // A report without a query: the need-data event says whether another row
    // follows, the detail band's handler fills it.
    ReportForm form("rapListaFM");
    Report *r = form.raport;
    Band *detail = r->addBand("QRBand3", BandKind::Detail, 5);
    Label *linie = detail->addLabel("linieQRL", 0, 0, 50, 5);
    const QStringList rows{"unu", "doi", "trei"};
    int next = 0;
    // Asked before each row. The handler below advances next, so the event sees 0, 1 and 2 with a
    // row to come and then 3, which ends the report. rows.at() is therefore never called past the
    // end.
    r->needData = [&](Report &, bool &more) { more = next < rows.size(); };
    detail->beforePrint = [&](Band &, bool &) { linie->caption = rows.at(next++); };

    Band *summary = r->addBand("QRBand4", BandKind::Summary, 6);
    summary->frame.bottom = true;
    Memo *memo = summary->addMemo("QRMemo1", 0, 0, 80, 6);
    memo->lines = QStringList{"Discount 1", "Discount 2", "Discount 3", "Discount 4", "Discount 5"};
    memo->autoStretch = true;

    // value(0) gives an empty page when there are none, so a failed layout shows up in the
    // expectations below and does not stop the run.
    const Page page = r->prepare().pages.value(0);
    EXPECT_EQ(page.texts().mid(0, 3), rows);
    const PageItem *text = page.find("QRMemo1");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, memo->lines.join('\n'));
    // Designed 6 mm high; five lines of about 3.5 mm need more than 15, so this fails if the memo
    // does not stretch.
    EXPECT_GT(text->rect.height(), 5 * 3.0); // five lines of 10 points
    const PageItem *rule = page.find("QRBand4");
    ASSERT_TRUE(rule);
    EXPECT_NEAR(rule->line.y1(), text->rect.bottom(), 1e-6); // the band grew with its memo
    EXPECT_EQ(r->detailNumber(), 3);
}

TEST(ReportPage, PaperMarginsAndUnits)
{
    ReportForm form("rapTestFM");
    Report *r = form.raport;
    r->units = Unit::Inches;
    // Always in millimetres, whatever the report's units are. The third value is the left margin:
    // 17.78 mm is 0.7 inch, or 67.2 pixels at 96 to the inch, read back below as 67.
    r->page.setMargins(12.7, 12.7, 17.78, 7.112);
    EXPECT_DOUBLE_EQ(r->bottomMargin(), 0.5);
    // The setter on the report takes report units: 6.2 inches x 25.4 = 157.48 mm in the page
    // set-up.
    r->setBottomMargin(6.2);
    EXPECT_NEAR(r->page.bottomMarginMm, 157.48, 1e-9);
    EXPECT_EQ(r->left(), 67); // the report's left is its left margin, in report units

    Band *header = r->addBand("QRBand1", BandKind::PageHeader, 2.927);
    Band *captions = r->addBand("QRBand2", BandKind::ColumnHeader, 0.5);
    // Added last but placed between the other two: the designed position follows the kind of band,
    // not the order of the calls. The header's 2.927 inches make 281 pixels and the title's inch
    // 96.
    Band *title = r->addBand("QRBand0", BandKind::Title, 1);
    EXPECT_EQ(header->left(), 67);
    EXPECT_EQ(header->top(), 48);                    // the top margin
    EXPECT_EQ(title->top(), 48 + 281);               // under the page header, as designed
    EXPECT_EQ(captions->top(), 48 + 281 + 96);
    header->setLeft(500);                            // a band follows the margins
    EXPECT_EQ(header->left(), 67);
    // Whole pixels at 96 to the inch, unlike setUnitHeight(), which takes report units.
    header->setHeight(146);
    EXPECT_NEAR(header->rectMm().height(), 146 * 25.4 / 96, 1e-9);

    Shape *line = r->addShape("QRShape9", ShapeKind::VerticalLine, 0, 0, 0.1, 1);
    line->setTop(captions->top());
    line->setUnitHeight(6.26);
    line->setLeft(header->left() + 45);
    EXPECT_EQ(line->height(), 601);
    // 6.26 inches make 600.96 pixels, read as 601. The exact value is kept beside the rounded one;
    // going back from 601 would give 6.2604.
    EXPECT_NEAR(line->unitHeight(), 6.26, 1e-9);
    EXPECT_EQ(line->left(), 112);
    EXPECT_EQ(form.findComponent("QRShape9"), line);
    EXPECT_EQ(form.findComponent("raport"), r);
    EXPECT_EQ(form.components().first()->kind(), ComponentKind::Report);
    EXPECT_EQ(form.component<Band>("QRBand2"), captions);
    // The name exists but belongs to a band, so asking for a label gives null and not a wrong
    // cast.
    EXPECT_EQ(form.component<Label>("QRBand2"), nullptr);

    PageSetup a5;
    a5.setPaper(PaperSize::A5, Orientation::Landscape);
    EXPECT_EQ(a5.sheetSizeMm(), QSizeF(210, 148));
    PageSetup roll;
    roll.setCustomPaper(79.9, 400);
    roll.setMargins(5, 5, 5, 5);
    // 79.9 less 5 on either side leaves 69.9 mm, and 400 leaves 390.
    EXPECT_EQ(roll.printableRectMm(), QRectF(5, 5, 69.9, 390));
    PageSetup shorter;
    shorter.setPaperLength(148.5);
    // Only the length changes; the width stays that of the default A4 sheet.
    EXPECT_EQ(shorter.sheetSizeMm(), QSizeF(210, 148.5));
}

TEST_F(ReportTest, RollPaperAndLandscapeReachThePdf)
{
    TrapProbaFM *rap = createGlobalForm<TrapProbaFM>();
    rap->completeaza(2);
    rap->raport->page.setCustomPaper(79.9, 400);
    rap->raport->page.setMargins(5, 5, 5, 5);
    rap->raport->exportToPdf(file("rola.pdf"));
    // A point is 1/72 inch: 79.9 mm make 226.5 points and 400 mm 1133.9, and the file states whole
    // points.
    EXPECT_TRUE(pdfInfo(file("rola.pdf")).contains("226 x 1134 pts")) << pdfInfo(file("rola.pdf")).toStdString();

    // Replaces the custom roll size. The query stays open from the export before, so each
    // generation has to start at the first row again.
    rap->raport->page.setPaper(PaperSize::A4, Orientation::Landscape);
    const Document doc = rap->raport->prepare();
    EXPECT_EQ(doc.pages.first().size, QSizeF(297, 210));
    rap->raport->exportToPdf(file("landscape.pdf"));
    const QString info = pdfInfo(file("landscape.pdf"));
    EXPECT_TRUE(info.contains("842 x 595 pts")) << info.toStdString();
    EXPECT_TRUE(pdfText(file("landscape.pdf"), 1).contains("Produs 2"));
}

TEST_F(ReportTest, EveryPrintHasAFreshFormReleasedAfterwards)
{
    // Other tests in the same process have already made forms, so only the differences from these
    // values count.
    const int created = TrapProbaFM::created;
    const int released = TrapProbaFM::released;
    TrapProbaFM *first = rapProbaFM();
    EXPECT_EQ(rapProbaFM(), first);
    EXPECT_EQ(findGlobalForm("rapProbaFM"), first);
    // Making a new global form destroys the one before it, so first is dangling from here on.
    TrapProbaFM *second = createGlobalForm<TrapProbaFM>();
    EXPECT_EQ(TrapProbaFM::released, released + 1); // the old one is gone
    EXPECT_EQ(rapProbaFM(), second);
    EXPECT_EQ(findGlobalForm("rapProbaFM"), second);
    releaseGlobalForm<TrapProbaFM>();
    EXPECT_EQ(findGlobalForm("rapProbaFM"), nullptr);
    EXPECT_EQ(TrapProbaFM::released, released + 2);
    rapProbaFM();
    platform::ui::destroyAllInstances();
    EXPECT_EQ(TrapProbaFM::created, created + 3);
    EXPECT_EQ(TrapProbaFM::released, released + 3);
    EXPECT_EQ(findGlobalForm("rapProbaFM"), nullptr);
    // The registry must be usable after a full clean-up: this makes a fourth form, and the next
    // call destroys it.
    rapProbaFM(); // and again after the instances were destroyed
    platform::ui::destroyAllInstances();
    EXPECT_EQ(TrapProbaFM::released, released + 4);
}

// A benchmark, not a check: run with --gtest_also_run_disabled_tests.
TEST_F(ReportTest, DISABLED_Benchmark1000LinesToPdf)
{
    TrapProbaFM *rap = createGlobalForm<TrapProbaFM>();
    rap->completeaza(1000);
    QElapsedTimer timer;
    // Started after the query is open, so the time covers layout and writing but not opening the
    // query.
    timer.start();
    rap->raport->exportToPdf(file("mie.pdf"));
    const qint64 ms = timer.elapsed();
    std::cout << "1000 lines to PDF: " << ms << " ms, " << QFile(file("mie.pdf")).size() << " bytes" << std::endl;
    // Page 1 holds 37 lines. Later pages have no title, so 257 mm hold 42 lines each; the
    // remaining 963 lines need 23 more pages, which makes 24.
    EXPECT_TRUE(pdfText(file("mie.pdf"), 24).contains("Produs 1000"));
}

} // namespace
