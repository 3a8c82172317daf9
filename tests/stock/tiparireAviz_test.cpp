// A saved delivery note on paper, composed through the entry window and its
// save: the page model and the PDF text of the standard layout, the register's
// print options, a cancelled note's title, and the paper copies counted.
#include "avizExp2Fixtura.h"

#include "app/principal.h"
#include "platform/report/components.h"
#include "platform/report/output.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/sys/host.h"
#include "stock/rapAvizLivrare.h"
#include "stock/tiparireAviz.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using platform::report::Document;
using platform::report::Page;
using testsupport::ScriptedDialogs;

namespace {

// Prints delivery notes and checks what lands on the page. A note is typed into the entry window
// f, then printed either from the database by its id (tiparesteAvizEmis) or straight from the
// window (tiparesteAvizNesalvat). Both hand the filled report form to a callback, where prepare()
// gives the page model and printTo() stands for paper. The checks read components by name from
// that model, and the written PDF through pdftotext. Helpers that read temporary tables must use
// the window's own connection, as other sessions cannot see them.
class TiparireAvizTest : public AvizTest
{
protected:
    // Enters and saves a two-line note through the window and returns its id. The lines are
    // confirmed with ok1CB before salvezBB saves.
    int aviz()
    {
        alegeClient();
        f->Memo1->setPlainText(QStringLiteral("Livrare partiala"));
        f->numeDelegEB->setText(QStringLiteral("Ionescu"));
        f->prenDelegEB->setText(QStringLiteral("Dan"));
        f->serieBuletinEB->setText(QStringLiteral("CJ"));
        f->nrBuletinEB->setText(QStringLiteral("123456"));
        f->transportLCB->setKeyValue(QString::number(idMijloc));
        // Typed with spaces, printed without them as CJ10ABC.
        f->nrTranspEB->setText(QStringLiteral("CJ 10 ABC"));
        // The flag after the price says whether it is net: 10 is taken as it is, while the 119 of
        // the next line includes VAT and prints as 100.
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("3"), QStringLiteral("10"),
                    true, QStringLiteral("20"), nirA);
        linieProdus(idProdusB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("1,5"),
                    QStringLiteral("119"), false, QStringLiteral("20"), nirB);
        f->ok1CB->click();
        f->salvezBB->click();
        // The highest id is the note just saved, provided a test calls this once.
        return company.scalar(QStringLiteral("SELECT max(iddoc) FROM doc WHERE tipdoc = 'AE'")).toInt();
    }
    // Copies the document out of the callback, because the form is only lent to it by reference.
    Document pagini(int idDoc, const OptiuniTiparireAviz &o)
    {
        Document doc;
        tiparesteAvizEmis(idDoc, o, [&](TrapAvizLivrareFM &r) { doc = r.raport->prepare(); });
        return doc;
    }
    // Joins the texts of a component that repeats on each line, in page order. A component that is
    // not on the page gives the same empty string as one without text.
    static QString text(const Page &p, const char *componenta)
    {
        QStringList t;
        for (const auto *i : p.findAll(QLatin1String(componenta)))
            t << i->text;
        return t.join(QLatin1Char('\n'));
    }
    QString textPdf(const Document &doc, const QString &nume)
    {
        const QString cale = dir.filePath(nume);
        platform::report::writePdf(doc, cale);
        // When the variable is set, a copy of the PDF is kept there for viewing, since dir is
        // deleted with the test. The old copy is removed first because QFile::copy does not
        // overwrite.
        const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
        if (!pastrare.isEmpty()) {
            QFile::remove(QDir(pastrare).filePath(nume));
            QFile::copy(cale, QDir(pastrare).filePath(nume));
        }
        // Needs pdftotext on the machine. The final dash sends the text to standard output, and
        // -layout keeps the columns in place.
        const auto r = platform::host::runAndWait(QStringLiteral("pdftotext"),
                                                  {QStringLiteral("-layout"), cale, QStringLiteral("-")});
        EXPECT_EQ(r.exitCode, 0);
        return QString::fromUtf8(r.standardOutput);
    }
    // A value read on the window's own connection (its temporary tables).
    static QString randConexiune(const QString &sql)
    {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(sql);
        q.open();
        // The marker keeps "no row" apart from a row holding an empty value.
        return q.isEmpty() ? QStringLiteral("<none>") : q.field(0).asExactText();
    }
    QTemporaryDir dir;
};

TEST_F(TiparireAvizTest, SavedNoteOnTheStandardLayout)
{
    const int id = aviz();
    const Document doc = pagini(id, OptiuniTiparireAviz());
    // Fatal on purpose: first() on an empty list is undefined.
    ASSERT_EQ(doc.pages.size(), 1);
    const Page &p = doc.pages.first();
    EXPECT_TEXT(text(p, "QRLabel15"), "AVIZ DE INSOTIRE A MARFII");
    EXPECT_TEXT(text(p, "nrAvizQRL"), "Seria AV nr. 11");
    EXPECT_TEXT(text(p, "dataAvizQRL"), azi);
    EXPECT_TEXT(text(p, "cumparatorCQRL"), "CLIENT SRL");
    EXPECT_TEXT(text(p, "codfiscalCQRL"), "RO111");
    EXPECT_TEXT(text(p, "denprodQRE"), "Produs A\nProdus B");
    EXPECT_TEXT(text(p, "cantQRE"), "3\n1,5");
    // Without VAT: the second line's 119 with VAT is 100 net.
    EXPECT_TEXT(text(p, "pretQRE"), "10,00\n100,00");
    // 3 x 10 = 30 and 1,5 x 100 = 150, which add up to the total of 180.
    EXPECT_TEXT(text(p, "valoareQRE"), "30,00\n150,00");
    EXPECT_TEXT(text(p, "QRLabel26"), "(fara TVA)RON");
    EXPECT_TEXT(text(p, "totalQRL"), "180,00");
    EXPECT_TEXT(text(p, "delegatQRL"), "Ionescu Dan");
    EXPECT_TEXT(text(p, "nrBiQRL"), "123456");
    EXPECT_TEXT(text(p, "nrTranspQRL"), "CJ10ABC");
    EXPECT_TEXT(text(p, "QRMemo1"), "Livrare partiala");
    EXPECT_TEXT(text(p, "duplicatQRL"), "");
    const QString pdf = textPdf(doc, QStringLiteral("aviz-standard.pdf"));
    // Looks for short pieces only, because the spacing between columns depends on the text
    // extraction.
    for (const char *t : {"AVIZ DE INSOTIRE A MARFII", "Seria AV nr. 11", "CLIENT SRL", "Produs A", "150,00", "180,00",
                          "Ionescu Dan"})
        EXPECT_TRUE(pdf.contains(QLatin1String(t))) << t;

    // The register's options: VAT view, duplicate mark, prices of a note saved without them.
    company.exec(QStringLiteral("UPDATE doc SET nuafiseazapret = 1, nuafiseazatotal = 1 WHERE iddoc = %1").arg(id));
    // The same options are used twice: first the flags stored on the note hide prices and total,
    // then afiseazaPret and afiseazaTotal override them.
    OptiuniTiparireAviz o;
    o.inclusivTva = true;
    o.duplicat = QStringLiteral("DUPLICAT");
    const Page cuTva = pagini(id, o).pages.first();
    EXPECT_TEXT(text(cuTva, "QRLabel26"), "(incl. TVA)RON");
    EXPECT_TEXT(text(cuTva, "duplicatQRL"), "DUPLICAT");
    // Hidden prices still print one blank per line, while the hidden total is empty.
    EXPECT_TEXT(text(cuTva, "pretQRE"), " \n ");
    EXPECT_TEXT(text(cuTva, "totalQRL"), "");
    o.afiseazaPret = true;
    o.afiseazaTotal = true;
    const Page preturi = pagini(id, o).pages.first();
    // With 19% VAT, 10 becomes 11,90. The total is 3 x 11,90 + 1,5 x 119 = 35,70 + 178,50 =
    // 214,20.
    EXPECT_TEXT(text(preturi, "pretQRE"), "11,90\n119,00");
    EXPECT_TEXT(text(preturi, "totalQRL"), "214,20");

    // Another language: the dictionary's caption, empty where it has none;
    // the currency label is written after the translation.
    company.exec(QStringLiteral("INSERT INTO traducere (denraport, dencamp, romana, engleza) VALUES "
                                "('rapAvizLivrareFM', 'QRLabel15', 'AVIZ DE INSOTIRE A MARFII', 'DELIVERY NOTE'), "
                                "('rapAvizLivrareFM', 'QRLabel24', 'Cantitate', 'Quantity')"));
    OptiuniTiparireAviz engleza;
    engleza.limba = QStringLiteral("engleza");
    // QRLabel20 has no dictionary row and comes out empty. QRLabel26 has none either but keeps its
    // text, being written after the translation.
    const Page tradus = pagini(id, engleza).pages.first();
    EXPECT_TEXT(text(tradus, "QRLabel15") + QLatin1Char('|') + text(tradus, "QRLabel24") + QLatin1Char('|')
                    + text(tradus, "QRLabel20") + QLatin1Char('|') + text(tradus, "QRLabel26"),
                "DELIVERY NOTE|Quantity||(fara TVA)RON");
    // In Romanian the missing row does no harm: the label keeps the caption of the layout.
    engleza.limba = QStringLiteral("romana");
    EXPECT_TEXT(text(pagini(id, engleza).pages.first(), "QRLabel20"), "Denumirea Produselor");

    // The two-codes layout: both codes and the weights on each line, their total in the summary.
    company.exec(QStringLiteral("INSERT INTO nomenclatorcodreperfirma (idreper, idfirma, codreperfirma) VALUES (%1, %2, 'CLI-A')")
                     .arg(idProdusA)
                     .arg(idFirma));
    OptiuniTiparireAviz doua;
    doua.doiCoduri = true;
    // One prepared document serves both the PDF and the component checks, so they describe the
    // same print.
    const Document docCoduri = pagini(id, doua);
    const Page coduri = docCoduri.pages.first();
    const QString pdfCoduri = textPdf(docCoduri, QStringLiteral("aviz-2coduri.pdf"));
    for (const char *t : {"Cod produs conform", "Cumparator", "CLI-A", "Total KG"})
        EXPECT_TRUE(pdfCoduri.contains(QLatin1String(t))) << t;
    EXPECT_TEXT(text(coduri, "QRLabel54"), "Cod produs conform");
    // Only product A was given a code for this client, so the second column holds CLI-A alone.
    EXPECT_TEXT(text(coduri, "QRExpr3") + QLatin1Char('|') + text(coduri, "QRExpr4"), "A1\nB1|CLI-A");
    // 4,5 is 3 + 1,5; the line total and the summary must agree.
    EXPECT_TEXT(text(coduri, "greutateTotalQRE"), "4,5");
    EXPECT_TEXT(text(coduri, "totalGreutateQRE"), "4,5");
    EXPECT_TEXT(text(coduri, "denprodQRE"), "Produs A\nProdus B");

    // A cancelled note says so in its title and as buyer.
    company.exec(QStringLiteral("UPDATE doc SET stare = 'A' WHERE iddoc = %1").arg(id));
    // The state is read when printing, so a note cancelled after its save changes title on the
    // next print.
    const Page anulat = pagini(id, OptiuniTiparireAviz()).pages.first();
    EXPECT_TEXT(text(anulat, "QRLabel15"), " AVIZ DE LIVRARE **** ANULAT ****  ");
}

TEST_F(TiparireAvizTest, APaperPrintCountsACopyOnlyWhenAsked)
{
    const int id = aviz();
    // Opens a fresh form per call, previews once and prints twice. A PDF file takes the place of
    // the paper, and the second print overwrites the first.
    auto tipareste = [&](bool numara) {
        OptiuniTiparireAviz o;
        o.numaraCopiile = numara;
        tiparesteAvizEmis(id, o, [&](TrapAvizLivrareFM &r) {
            QPrinter imprimanta;
            imprimanta.setOutputFormat(QPrinter::PdfFormat);
            imprimanta.setOutputFileName(dir.filePath(QStringLiteral("imprimanta.pdf")));
            r.raport->prepare(); // the preview
            r.raport->printTo(imprimanta);
            r.raport->printTo(imprimanta);
        });
    };
    tipareste(false); // from the register
    // COALESCE is there because the counter may still be NULL when nothing has been counted.
    EXPECT_TEXT(rand(QStringLiteral("SELECT COALESCE(copie, 0) FROM doc WHERE iddoc = %1").arg(id)), "0");
    tipareste(true); // after the save: twice from the same preview
    // Two prints give 2. The preview adds nothing, and neither did the two prints of the earlier
    // call.
    EXPECT_TEXT(rand(QStringLiteral("SELECT copie FROM doc WHERE iddoc = %1").arg(id)), "2");
}


// The note still in the window: previewed from the preview table with the
// series' next number and the specimen mark; nothing is saved or taken, and a
// paper print from that preview warns that the note is not saved.
TEST_F(TiparireAvizTest, UnsavedNotePreviewedWithTheSpecimenMark)
{
    alegeClient();
    f->Memo1->setPlainText(QStringLiteral("Livrare partiala"));
    f->numeDelegEB->setText(QStringLiteral("Ionescu"));
    f->prenDelegEB->setText(QStringLiteral("Dan"));
    linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("3"), QStringLiteral("10"),
                true, QStringLiteral("20"), nirA);
    linieProdus(idProdusB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("1,5"),
                QStringLiteral("119"), false, QStringLiteral("20"), nirB);
    // Confirms the lines without saving; the preview button below works from this state.
    f->ok1CB->click();
    Document doc;
    // Starts at the value the callback must change, as does the width below, so a callback that
    // never runs fails the test.
    bool finalizataInPreview = true;
    int latimeSpecimen = -1;
    // The window calls this from its preview button. It captures locals by reference, which holds
    // because the click returns before they go out of scope.
    f->previzualizeazaAvizNesalvat = [&] {
        tiparesteAvizNesalvat(*f, false, [&](TrapAvizLivrareFM &r) {
            // Read while the preview is open, when it must still be false; after the click it must
            // be true.
            finalizataInPreview = f->listareFinalizata;
            doc = r.raport->prepare(); // the preview
            latimeSpecimen = r.c<platform::report::Image>("QRImage1")->width();
            // Scripted just around the print, so the warning must come from printTo and not from
            // building the preview.
            ScriptedDialogs dialogs;
            dialogs.expect(QStringLiteral("Sunteti in vizualizare! Datele nu sunt salvate."));
            QPrinter imprimanta;
            imprimanta.setOutputFormat(QPrinter::PdfFormat);
            imprimanta.setOutputFileName(dir.filePath(QStringLiteral("nesalvat.pdf")));
            r.raport->printTo(imprimanta);
            dialogs.verify();
            // The preview table exists while the preview is open.
            EXPECT_TEXT(randConexiune(QStringLiteral("SELECT count(*) FROM reperetemp")), "2");
        });
    };
    f->vizualizBB->click();
    ASSERT_EQ(doc.pages.size(), 1);
    const Page &p = doc.pages.first();
    EXPECT_FALSE(finalizataInPreview);
    EXPECT_TRUE(f->listareFinalizata);
    // The specimen image has a width when the mark shows; the blank note below expects 0.
    EXPECT_EQ(latimeSpecimen, 250);
    EXPECT_TEXT(text(p, "nrAvizQRL"), "Seria AV nr. 11");
    EXPECT_TEXT(text(p, "dataAvizQRL"), azi);
    EXPECT_TEXT(text(p, "cumparatorCQRL"), "CLIENT SRL");
    EXPECT_TEXT(text(p, "denprodQRE"), "Produs A\nProdus B");
    EXPECT_TEXT(text(p, "pretQRE"), "10,00\n100,00");
    EXPECT_TEXT(text(p, "valoareQRE"), "30,00\n150,00");
    // Compared with the window's own label, so screen and paper cannot drift apart.
    EXPECT_TEXT(text(p, "totalQRL"), f->totvalftvaLL->text());
    EXPECT_TEXT(text(p, "delegatQRL"), "Ionescu Dan");
    EXPECT_TEXT(text(p, "QRMemo1"), "Livrare partiala");
    const QString pdf = textPdf(doc, QStringLiteral("aviz-nesalvat.pdf"));
    for (const char *t : {"AVIZ DE INSOTIRE A MARFII", "Seria AV nr. 11", "CLIENT SRL", "Produs B", "150,00"})
        EXPECT_TRUE(pdf.contains(QLatin1String(t))) << t;
    // Nothing saved, no number taken, the preview table dropped.
    EXPECT_TEXT(rand(QStringLiteral("SELECT count(*) FROM doc WHERE tipdoc = 'AE'")), "0");
    // The page showed number 11, the next after 10, but the series still stands at 10: a preview
    // only looks ahead.
    EXPECT_TEXT(rand(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerie)), "10");
    // to_regclass gives NULL for a missing table where a plain select would raise an error.
    // pg_temp is the schema of the asking session, so the question must go through the window's
    // connection.
    EXPECT_TEXT(randConexiune(QStringLiteral("SELECT CASE WHEN to_regclass('pg_temp.reperetemp') IS NULL THEN 1 ELSE 0 END")),
                "1");

    // Prices and total hidden on request; the window stays as it was.
    f->nuAfiseazaPreturileCB->setChecked(true);
    f->nuAfiseazaTotalurileCB->setChecked(true);
    // Replaces the earlier callback, which would expect a warning and two rows again; doc is
    // overwritten with the new page.
    f->previzualizeazaAvizNesalvat = [&] {
        tiparesteAvizNesalvat(*f, false, [&](TrapAvizLivrareFM &r) { doc = r.raport->prepare(); });
    };
    f->vizualizBB->click();
    EXPECT_TEXT(text(doc.pages.first(), "pretQRE") + QLatin1Char('|') + text(doc.pages.first(), "totalQRL"), "|");
    // Only prices and total disappear; the quantities still print.
    EXPECT_TEXT(text(doc.pages.first(), "cantQRE"), "3\n1,5");
}

// A blank note: saved as a reserved number only, then printed with that
// number, dots for the date, buyer and delegate, no lines and no specimen mark.
TEST_F(TiparireAvizTest, BlankNotePrintedAfterItsSave)
{
    alegeClient();
    // Ticked before confirming, and no product lines are entered.
    f->blancoCB->setChecked(true);
    Document doc;
    // Neither starting value is a valid result, so the checks below also prove that the callback
    // ran.
    int latimeSpecimen = -1;
    int idDocFormular = -1;
    // Set before the save, because the window prints the blank note as part of saving it.
    f->tiparesteAvizBlanco = [&] {
        tiparesteAvizNesalvat(*f, true, [&](TrapAvizLivrareFM &r) {
            doc = r.raport->prepare();
            latimeSpecimen = r.c<platform::report::Image>("QRImage1")->width();
            idDocFormular = r.idDoc;
            QPrinter imprimanta; // no warning: a blank note is not a preview
            imprimanta.setOutputFormat(QPrinter::PdfFormat);
            imprimanta.setOutputFileName(dir.filePath(QStringLiteral("blanco.pdf")));
            r.raport->printTo(imprimanta);
        });
    };
    f->ok1CB->click();
    f->salvezBB->click();
    ASSERT_EQ(doc.pages.size(), 1);
    // The reserved number is stored in doc_blanco as series and number together, AV and 11.
    EXPECT_TEXT(rand(QStringLiteral("SELECT nrdoc FROM doc_blanco WHERE tipdoc = 'AE'")), "AV11");
    const Page &p = doc.pages.first();
    EXPECT_EQ(latimeSpecimen, 0);
    // The form carries no document id, as only a number was reserved.
    EXPECT_EQ(idDocFormular, 0);
    // The blank form prints "Serie" where the other notes print "Seria".
    EXPECT_TEXT(text(p, "nrAvizQRL"), "Serie AV nr. 11");
    EXPECT_TEXT(text(p, "dataAvizQRL"), "......................");
    // Only the beginning is checked, so the length of the dotted line may change with the layout.
    EXPECT_TRUE(text(p, "cumparatorCQRL").startsWith(QLatin1String("....")));
    EXPECT_TRUE(text(p, "delegatQRL").startsWith(QLatin1String("....")));
    EXPECT_TEXT(text(p, "seriaBiQRL"), "........");
    // The bars separate three empty values: product names, total and currency.
    EXPECT_TEXT(text(p, "denprodQRE") + QLatin1Char('|') + text(p, "totalQRL") + QLatin1Char('|') + text(p, "monedaQRL"),
                "||");
    const QString pdf = textPdf(doc, QStringLiteral("aviz-blanco.pdf"));
    for (const char *t : {"AVIZ DE INSOTIRE A MARFII", "Serie AV nr. 11", "......................", "Denumirea Produselor"})
        EXPECT_TRUE(pdf.contains(QLatin1String(t))) << t;
    // A client was chosen in the window, yet the name must not reach a form meant to be filled in
    // by hand.
    EXPECT_FALSE(pdf.contains(QLatin1String("CLIENT SRL")));
}

} // namespace
