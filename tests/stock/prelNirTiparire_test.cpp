// The printed goods-received note: after the save (the stored lines and
// totals, the VAT breakdown of two rates, the print counter) and the preview
// of the unsaved note (the lines of the list, totals computed from them, the
// specimen stamp, the warning when it is printed), through the page model and
// the text of the PDF. With MERIVALTO_PDF_DIR set the PDF is kept there.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "platform/report/components.h"
#include "platform/report/output.h"
#include "platform/report/pagemodel.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"
#include "stock/raportNir.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::report::Document;

// Composes a note of two VAT rates in the window, lets the save or the preview button build the
// report, and compares the resulting page with expected texts. A modal hook stands in for the
// operator: it copies the document out of each preview window and accepts the dialog, so the
// checks run after the window has returned. The saved note is also written as a PDF and read back
// as text. Both tests expect the same totals, which ties the figures computed from the list to the
// stored ones.
class NirTiparireTest : public NirTest {
protected:
    void SetUp() override
    {
        NirTest::SetUp();
        company.exec(QStringLiteral("INSERT INTO emitent (denemitent, codfiscal, nrregcom, capitalsocial) VALUES "
                                    "('EMITENT NIR SRL', 'RO999', 'J12/9/2020', NULL)"));
        // The save hands the id of the new document to this callback; here it leads to the real
        // print, which opens the preview that the hook catches.
        f->tiparesteNir = [this](int idDoc) { f->tiparesteNirSalvat(idDoc); };
    }

    // A1 at 19 % and "Cafea" at 9 %, as the save test composes them, with a
    // delegate.
    void compune()
    {
        // The invoice totals match the two lines below: 10 x 5 + 4 x 2,50 = 60 without VAT, and
        // 9,50 + 0,90 = 10,40 VAT.
        pregatesteNir(QStringLiteral("60"), QStringLiteral("10,40"));
        adaugaLinie({.cod = QStringLiteral("A1"),
                     .cantFurniz = QStringLiteral("10"),
                     .cantRecep = QStringLiteral("10"),
                     .pretFurniz = QStringLiteral("5"),
                     .pretRecep = QStringLiteral("8")});
        // A product given by name only, with no code. Its received price of 4 includes the VAT: 16
        // for the four pieces is 14,68 plus 1,32 at 9 %.
        adaugaLinie({.denumire = QStringLiteral("Cafea"),
                     .cantFurniz = QStringLiteral("4"),
                     .cantRecep = QStringLiteral("4"),
                     .pretFurniz = QStringLiteral("2,50"),
                     .pretRecep = QStringLiteral("4"),
                     .cuTva = true,
                     .tvaFurniz = QStringLiteral("9"),
                     .tvaRecep = QStringLiteral("9")});
        f->numeDelegEB->setText(QStringLiteral("POPESCU ION"));
        f->serieBuletinEB->setText(QStringLiteral("AB"));
        f->nrBuletinEB->setText(QStringLiteral("123456"));
    }

    // The previews the print opens, with the PDF of each.
    QList<Document> pagini;
    // Filled in step with pagini: entry n is the text of document n.
    QStringList pdf;

    testsupport::ModalHookGuard prindePrevizualizari()
    {
        // The guard has to be held in a variable for as long as previews are expected. Dialogs of
        // another kind are accepted too, but leave no document.
        return testsupport::ModalHookGuard([this](QDialog *dialog) {
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog)) {
                pagini << p->document();
                // The size is read after the document was appended, so the first file is nir1.pdf.
                pdf << textPdf(p->document(), QStringLiteral("nir%1.pdf").arg(pagini.size()));
            }
            return int(QDialog::Accepted);
        });
    }

    QString textPdf(const Document &d, const QString &nume)
    {
        const QString cale = dir.filePath(nume);
        platform::report::writePdf(d, cale);
        const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
        if (!pastrare.isEmpty()) {
            // QFile::copy does not overwrite, so a PDF kept by an earlier run has to go first.
            QFile::remove(QDir(pastrare).filePath(nume));
            QFile::copy(cale, QDir(pastrare).filePath(nume));
        }
        // Needs pdftotext on the machine. The final "-" sends the text to standard output, and
        // -layout keeps words of one printed row together.
        const auto r = platform::host::runAndWait(QStringLiteral("pdftotext"),
                                                  {QStringLiteral("-layout"), cale, QStringLiteral("-")});
        EXPECT_EQ(r.exitCode, 0);
        return QString::fromUtf8(r.standardOutput);
    }

    // Deleted with the fixture, together with the PDFs in it.
    QTemporaryDir dir;
};

TEST_F(NirTiparireTest, SavedNotePrintsItsLinesTotalsAndVatBreakdown)
{
    testsupport::ScriptedDialogs dialogs;
    compune();
    {
        auto hook = prindePrevizualizari();
        f->ok1CB->click();
        f->salveazaBBClick();
    }
    dialogs.verify();
    ASSERT_EQ(pagini.size(), 1);
    const platform::report::Page &p = pagini.first().pages.first();
    auto text = [&](const char *componenta) {
        const platform::report::PageItem *i = p.find(QLatin1String(componenta));
        return i ? i->text : QStringLiteral("<none>");
    };
    EXPECT_TEXT(text("QRLabel1"), "Nota Intrare - Receptie");
    EXPECT_TEXT(text("nrnirQRL"), "Seria NR nr. 21");
    EXPECT_TEXT(text("furnizorQRL"), "FURNIZOR SRL");
    EXPECT_TEXT(text("emitentQRL"), "EMITENT NIR SRL");
    // The issuer was inserted with a NULL share capital, which prints as a dash.
    EXPECT_TEXT(text("emCsQRL"), "-");
    EXPECT_TEXT(text("doclivrareQRL"), "F100 data: " + azi);
    EXPECT_TEXT(text("numeDlgQRL"), "POPESCU ION");
    EXPECT_TEXT(text("biQRL"), "AB 123456");
    EXPECT_TEXT(text("codvalutaQRL"), "RON");
    // Lines ordered by supplier rate: Cafea (9 %) first.
    QStringList denumiri;
    for (const auto *i : p.findAll(QStringLiteral("denprodusQRE")))
        denumiri << i->text;
    EXPECT_EQ(denumiri, (QStringList{QStringLiteral("Cafea"), QStringLiteral("Produs A")}));
    // The stored totals: supplier 50 + 10, markup 34,68, VAT 15,20 + 1,32.
    EXPECT_TEXT(text("totalvalfurnizQRE"), "60,00");
    // Received value less supplier value: (80 - 50) + (14,68 - 10) = 34,68.
    EXPECT_TEXT(text("totalAdaosQRE"), "34,68");
    EXPECT_TEXT(text("totvalftvaQRE"), "94,68");
    // 94,68 without VAT plus 16,52 VAT.
    EXPECT_TEXT(text("totalValQRE"), "111,20");
    EXPECT_EQ(p.find(QStringLiteral("QRImage1")), nullptr); // no specimen stamp
    const QString memo = p.texts().join(QLatin1Char('\n'));
    EXPECT_TRUE(memo.contains(QStringLiteral("Cota TVA% / TotalFaraTVAFurnizor / TVA Furnizor / Total Furnizor -> "
                                             "TotalfaraTVAReceptie / TVA Receptie / Total RECEPTIE")))
        << memo.toStdString();
    ASSERT_EQ(pdf.size(), 1);
    // The same texts are looked for in the PDF, since the page model alone does not show that they
    // were drawn.
    for (const char *s : {"Nota Intrare - Receptie", "Seria NR nr. 21", "FURNIZOR SRL", "Produs A", "Cafea",
                          "POPESCU ION", "111,20", "Comisia de receptie"})
        EXPECT_TRUE(pdf.first().contains(QString::fromLatin1(s))) << s << "\n" << pdf.first().toStdString();

    // Each print of the saved note counts twice.
    const QString idDoc = company.scalar(QStringLiteral("SELECT iddoc FROM doc WHERE tipdoc = 'NIR'"));
    TraportNirFM raport;
    raport.iddoc = idDoc.toInt();
    // Called directly, without printing. The first call gives 2, so the preview opened by the save
    // had not counted.
    raport.raportAfterPrint();
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT copie FROM doc WHERE iddoc = %1").arg(idDoc)), "2");
    raport.raportAfterPrint();
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT copie FROM doc WHERE iddoc = %1").arg(idDoc)), "4");
}

TEST_F(NirTiparireTest, PreviewOfTheUnsavedNoteShowsTheSpecimenAndWarnsWhenPrinted)
{
    testsupport::ScriptedDialogs dialogs;
    compune();
    f->afiseazaCodProdusCB->setChecked(true);
    {
        // This hook runs while vizualizBBClick is still waiting for the dialog, the only time when
        // the open-preview flag can be seen set.
        auto hook = testsupport::ModalHookGuard([this](QDialog *dialog) {
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog)) {
                pagini << p->document();
                EXPECT_TRUE(f->previzualizareDeschisa);
                // Printing from the preview generates the report again.
                testsupport::ScriptedDialogs avertizare;
                // The warning belongs to this inner script; the outer one expects no message at
                // all.
                avertizare.expect(QStringLiteral("Sunteti in vizualizare! Datele nu sunt salvate."));
                raportNirFM()->raport->generate(platform::report::Target::PageModel);
                avertizare.verify();
            }
            return int(QDialog::Accepted);
        });
        f->vizualizBBClick();
    }
    dialogs.verify();
    EXPECT_FALSE(f->previzualizareDeschisa);
    ASSERT_EQ(pagini.size(), 1);
    const platform::report::Page &p = pagini.first().pages.first();
    auto text = [&](const char *componenta) {
        const platform::report::PageItem *i = p.find(QLatin1String(componenta));
        return i ? i->text : QStringLiteral("<none>");
    };
    // The number is the one the save would take, shown without taking it.
    EXPECT_TEXT(text("nrnirQRL"), "Seria NR nr. 21");
    EXPECT_NE(p.find(QStringLiteral("QRImage1")), nullptr);
    // The totals computed from the list, as the save stores them.
    EXPECT_TEXT(text("totalvalfurnizQRE"), "60,00");
    EXPECT_TEXT(text("totalAdaosQRE"), "34,68");
    EXPECT_TEXT(text("totvalftvaQRE"), "94,68");
    EXPECT_TEXT(text("totalValQRE"), "111,20");
    QStringList denumiri;
    for (const auto *i : p.findAll(QStringLiteral("denprodusQRE")))
        denumiri << i->text;
    // The checkbox adds the code in brackets; Cafea has none and stays as it is.
    EXPECT_EQ(denumiri, (QStringList{QStringLiteral("Cafea"), QStringLiteral("Produs A (A1)")}));
    // Nothing was saved, and the temporary table is gone.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM doc")), "0");
    EXPECT_EQ(f->numarLinii(), 2);
}

} // namespace
