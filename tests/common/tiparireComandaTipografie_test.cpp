// The printed printing-shop order: every value in its place, the cancelled
// mark, the machine flags in bold or struck out, the material lines and the
// print zones; checked on the page and in the PDF's text.
//
// With MERIVALTO_PDF_DIR set, the PDF is kept there.
#include "orders/tiparireComandaTipografie.h"
#include "platform/report/output.h"
#include "platform/report/pagemodel.h"
#include "platform/report/preview.h"
#include "platform/sys/host.h"
#include "support/scripteddialogs.h"
#include "utilityFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace platform::report;

namespace {

// Stores one printing-shop order in the fixture's company database, prints it and checks the
// result twice: item by item on the captured page, then in the text that pdftotext reads back from
// the written PDF. The document is taken out of the preview dialog while that dialog is open, so
// the checks depend on the hook having run. The same row is then changed to a valid order and
// printed again, which reuses its id and the preview flags of the first run.
class ComandaTipografieTest : public UtilityBdTest
{
protected:
    // The hook replaces the user: it copies the document, samples inPreview while the dialog is up
    // and accepts. A flag that is true inside the hook and false after the call was set and
    // cleared around the preview. If no preview opens, the returned document stays empty.
    Document tipareste(int id, bool &inPreview, bool &inPreviewInTimp)
    {
        Document doc;
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            auto *preview = dynamic_cast<PreviewWindow *>(dialog);
            EXPECT_TRUE(preview);
            if (preview)
                doc = preview->document();
            inPreviewInTimp = inPreview;
            return int(QDialog::Accepted);
        });
        tiparesteComandaTipografie(id, inPreview);
        return doc;
    }
};

TEST_F(ComandaTipografieTest, ComandaAnulataCuMaterialeSiZone)
{
    const int firma = company.insertRow("firma", {{"denfirma", "  EDITURA LUMINA SRL "}}, "idfirma").toInt();
    // The blanks around the number must be gone on paper. The description is 321 characters, 300
    // of them without a break, so it cannot fit a short field.
    const int id = company
                       .insertRow("tipografiedoc",
                                  {{"datadoc", "2024-04-02"},         {"serienrdoc", " TP 0042 "},
                                   {"termenlivrare", "2024-04-10"},   {"tipcomanda", "Offset"},
                                   {"denumirelucrare", "Carti de vizita"},
                                   {"descrierelucrare", QString(QString("Hartie cretata 350g, ") + QString(300, QLatin1Char('x')))},
                                   {"stantanr", "S-7"},               {"modalitatetaiere", "Ghilotina"},
                                   {"formattipar", "SRA3"},           {"responsabillucrare", "Maria"},
                                   {"romayor", 1},                    {"adast", 0},
                                   {"legatorie", 1},                  {"digital", 0},
                                   {"segumeaza", 1},                  {"idfirma", firma},
                                   {"pretconvenit", "450.00"},        {"moneda", "RON"},
                                   {"obs", "Factura pe firma"},       {"stare", "A"}},
                                  "idtipografiedoc")
                       .toInt();
    // Position 2 goes in first, so the order check at the end cannot pass by insertion order.
    for (int poz : {2, 1})
        company.insertRow("tipografiereperedoc", {{"idtipografiedoc", id}, {"poz", poz}, {"cod", QString("M%1").arg(poz)},
                                                  {"denprodus", poz == 1 ? "Carton 350g" : "Folie mata"},
                                                  {"um", "coala"}, {"cantitate", poz * 100}});
    company.insertRow("tipografiedoczona", {{"idtipografiedoc", id}, {"zona", "Fata"}, {"nrcoli", 200},
                                            {"culorifata", "4+0"}, {"culoriverso", "0"}});

    bool inPreview = false;
    bool inPreviewInTimp = false;
    const Document doc = tipareste(id, inPreview, inPreviewInTimp);
    EXPECT_TRUE(inPreviewInTimp);
    EXPECT_FALSE(inPreview);
    ASSERT_EQ(doc.pages.size(), 1);
    const Page &p = doc.pages.first();
    // A missing item gives "<lipsa>", so the comparison fails with a readable text instead of
    // following a null pointer.
    auto text = [&p](const char *c) {
        const PageItem *i = p.find(QLatin1String(c));
        return i ? i->text : QStringLiteral("<lipsa>");
    };
    EXPECT_EQ(text("anulataQRL"), "ANULATA");
    EXPECT_EQ(text("comandaNrQRL"), "TP 0042");
    EXPECT_EQ(text("dataComandaQRL"), "02.04.2024");
    EXPECT_EQ(text("dataLivrareQRL"), "10.04.2024");
    EXPECT_EQ(text("beneficiarQRL"), "EDITURA LUMINA SRL");
    // State "A" shows up twice: as the separate mark and as a suffix to the name of the work.
    EXPECT_EQ(text("denLucrareQRL"), "Carti de vizita - ANULATA");
    EXPECT_EQ(text("seGumeazaQRL"), "DA");
    EXPECT_EQ(text("pretConvenitQRL"), "450");
    // The flag stored as 1 is bold and not struck out; the one stored as 0 is the reverse.
    EXPECT_TRUE(p.find("romayorQRL")->font.bold());
    EXPECT_FALSE(p.find("romayorQRL")->font.strikeOut());
    EXPECT_TRUE(p.find("adastQRL")->font.strikeOut());
    EXPECT_FALSE(p.find("adastQRL")->font.bold());
    EXPECT_TRUE(doc.placeholdersShown().isEmpty()) << doc.placeholdersShown().join(',').toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("comanda-tipografie.pdf");
    writePdf(doc, pdf);
    const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
    if (!pastrare.isEmpty()) {
        // QFile::copy does not overwrite, so a PDF kept by an earlier run has to go first.
        QFile::remove(QDir(pastrare).filePath("comanda-tipografie.pdf"));
        QFile::copy(pdf, QDir(pastrare).filePath("comanda-tipografie.pdf"));
    }
    const auto r = platform::host::runAndWait("pdftotext", {"-layout", pdf, "-"});
    const QString t = QString::fromUtf8(r.standardOutput);
    // The last text is one zone row joined into a single line: name, sheets, front colours, back
    // colours.
    for (const char *asteptat : {"COMANDA NR.", "TP 0042", "Hartie cretata 350g", "Factura", "Carton 350g",
                                 "Folie mata", "Fata: 200 coli, fata 4+0, verso 0"})
        EXPECT_TRUE(t.contains(QLatin1String(asteptat))) << asteptat << "\n" << p.texts().join('|').toStdString();
    // indexOf gives -1 for a missing text, which would pass as "before"; the loop above has
    // already checked that both are there.
    EXPECT_LT(t.indexOf("Carton 350g"), t.indexOf("Folie mata")) << "lines by position";

    // A valid order: no mark, the plain name, "NU".
    company.exec("UPDATE tipografiedoc SET stare = NULL, segumeaza = 0");
    const Document valid = tipareste(id, inPreview, inPreviewInTimp);
    ASSERT_FALSE(valid.isEmpty());
    const Page &v = valid.pages.first();
    EXPECT_EQ(v.find("denLucrareQRL")->text, "Carti de vizita");
    EXPECT_EQ(v.find("seGumeazaQRL")->text, "NU");
    // The item may be left out or left empty; testing for null first keeps the second half from
    // dereferencing nothing.
    EXPECT_TRUE(!v.find("anulataQRL") || v.find("anulataQRL")->text.isEmpty());
}

} // namespace
