// Logo and stamp: the pictures of the working directory chosen by company and
// series, the logo placed as its template says, and both on the printed page.
#include "app/principal.h"
#include "common/tiparireSigla.h"
#include "platform/report/reportform.h"
#include "platform/ui/instances.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// The invoice form as far as the logo routines see it: the page header with
// the logo and the stamp.
class TprobaFacturaFM : public ReportForm
{
public:
    TprobaFacturaFM()
        : ReportForm(QStringLiteral("rapFactServ2007FM"))
    {
        // Pixel units matter to the page test, where 96 pixels become one inch, or 25.4 mm.
        raport->units = Unit::Pixels;
        // Margins are in millimetres whatever the units. The third value, 17.78, is the left one,
        // which the page test adds to the logo's position.
        raport->page.setMargins(12.7, 12.7, 17.78, 7.112);
        QRBand1 = raport->addBand(QStringLiteral("QRBand1"), BandKind::PageHeader, 150);
        // These numbers are the design defaults that a template without its own values falls back
        // to: left 300, top 10, width 120, height 60.
        QRImage2 = QRBand1->addImage(QStringLiteral("QRImage2"), 300, 10, 120, 60);
        QRImageStampila = QRBand1->addImage(QStringLiteral("QRImageStampila"), 20, 80, 100, 50);
        QRBand1->addCaption(QStringLiteral("QRLabel1"), QStringLiteral("FACTURA"), 250, 100, 100, 20);
    }
    Band *QRBand1;
    Image *QRImage2;
    Image *QRImageStampila;
};

// A receipt form of the chosen model: its first copy's logo is the default of all three.
template <int Model>
class TprobaChitantaFM : public ReportForm
{
public:
    TprobaChitantaFM()
        : ReportForm(Model == 0 ? QStringLiteral("rapChitantaFM") : QStringLiteral("rapChitantaFM%1").arg(Model))
    {
        raport->units = Unit::Pixels;
        Band *band = raport->addBand(QStringLiteral("QRBand1"), BandKind::Title, 1000);
        // The position depends on the model, so a test can tell which form was read: model 0 gives
        // left 10 and top 40, model 1 gives 20 and 41, model 2 gives 30 and 42.
        band->addImage(QStringLiteral("QRImage4"), 10 * (Model + 1), 40 + Model, 90, 30);
    }
};

// The routines look for pictures in the working directory and take the company code from the main
// form, so the fixture replaces both: a temporary folder becomes current and company 12345678 is
// selected.
class TiparireSiglaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        // The company the user works in (only its code matters here).
        QComboBox *baza = principalFM()->bazaCB;
        // Signals stay blocked until SetUp returns, so choosing the company does not run whatever
        // the main form connects to that change.
        const QSignalBlocker blocker(baza);
        baza->addItem(QStringLiteral("12345678"));
        // The combo box may already hold entries; the one just added is the last.
        baza->setCurrentIndex(baza->count() - 1);
        ASSERT_EQ(baza->currentText(), "12345678");
        ASSERT_TRUE(dir.isValid());
        // The old directory must be read before the switch, because TearDown returns to it.
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }

    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the temporary folder is no
        // longer the current directory when QTemporaryDir removes it.
        QDir::setCurrent(previous);
        platform::ui::destroyAllInstances();
    }

    // A picture file whose width tells which one was loaded.
    void picture(const QString &name, int width)
    {
        QImage image(width, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The format is given explicitly and does not depend on the letter case of the extension.
        // Width also survives JPEG compression exactly, which pixel colours need not.
        ASSERT_TRUE(image.save(dir.filePath(name), "JPG"));
    }

    // Stores a template with one row per property and returns its id. It is left inactive, since
    // logo templates are found by kind and name and not by being active.
    int logoTemplate(const QString &tipdoc, const QString &denumire, const QString &raport, const QString &camp,
                     const QVariantMap &properties)
    {
        const int id = company
                           .insertRow("sablonraport", {{"tipdoc", tipdoc}, {"denumiresablon", denumire}, {"activ", 0}},
                                      "idsablon")
                           .toInt();
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            company.insertRow("setariproprietati", {{"idsablon", id}, {"numeraport", raport}, {"dencamp", camp},
                                                    {"proprietate", it.key()}, {"valoare", it.value()}});
        }
        return id;
    }

    testsupport::CompanyDatabase company;
    QTemporaryDir dir;
    QString previous;
};

// The most specific file wins: company with series, then company alone, then the general name. For
// series ABC the widths 30, 20 and 10 mark these three steps.
TEST_F(TiparireSiglaTest, PicturesAreChosenByCompanyAndSeries)
{
    struct Case
    {
        QStringList files;
        QString serie;
        int width; // 0: none found
    } cases[] = {
        {{"sigla12345678abc.jpg", "sigla12345678.jpg", "sigla.jpg"}, "ABC", 30},
        {{"sigla12345678.jpg", "sigla.jpg"}, "ABC", 20},
        {{"sigla.jpg"}, "ABC", 10},
        {{"sigla12345678.jpg", "sigla.jpg"}, "", 20},
        {{"SIGLA12345678ABC.JPG"}, "abc", 30}, // names are compared without regard to case
        {{"stampila.jpg"}, "ABC", 0},
    };
    // The map's keys are case-sensitive, so the upper-case file needs its own entry, with the same
    // width as its lower-case twin.
    const QMap<QString, int> widths{{"sigla12345678abc.jpg", 30}, {"sigla12345678.jpg", 20}, {"sigla.jpg", 10},
                                    {"SIGLA12345678ABC.JPG", 30}, {"stampila.jpg", 40}};
    for (const Case &c : cases) {
        // Files of the previous case must go first, or a more specific picture left behind would
        // win again.
        for (const QString &f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        for (const QString &f : c.files)
            picture(f, widths.value(f));
        // A new form per case keeps a picture loaded earlier from passing as the result of this
        // one.
        ReportForm form("rapProbaFM");
        Image *image = form.raport->addImage("QRImage2", 0, 0, 10, 10);
        // The return value tells whether a file was found. In the last case only a stamp exists,
        // and it must not be taken for a logo.
        EXPECT_EQ(TtiparireSigla::incarcaSigla(image, c.serie), c.width > 0) << c.files.join(',').toStdString();
        EXPECT_EQ(image->picture.width(), c.width) << c.files.join(',').toStdString();
    }
    // This part relies on the loop's last case, which leaves stampila.jpg as the one file in the
    // folder.
    ReportForm form("rapProbaFM");
    Image *stamp = form.raport->addImage("QRImageStampila", 0, 0, 10, 10);
    // The stamp also falls back to its general name when no file exists for the company and
    // series.
    EXPECT_TRUE(TtiparireSigla::incarcaStampila(stamp, "ABC"));
    EXPECT_EQ(stamp->picture.width(), 40);
}

// A logo that starts inside the band but would run past its bottom is moved up to end on the edge.
// Top 100 with height 80 reaches 180 in a band of 150, so the top becomes 150 - 80 = 70.
TEST_F(TiparireSiglaTest, LogoTakesTheTemplatesPlaceAndEndsOnTheBandsEdge)
{
    picture("sigla12345678.jpg", 20);
    TprobaFacturaFM *rap = createGlobalForm<TprobaFacturaFM>();
    struct Case
    {
        int band;
        double top;
        double height;
        // The top stays as stored if the logo starts below the band (160), is taller than the band
        // (200 against 150), gets band height 0, or already fits. Fractions are cut off, so 12.7
        // becomes 12.
        int expectedTop;
    } cases[] = {{150, 100, 80, 70}, {150, 160, 80, 160}, {150, 100, 200, 100}, {0, 100, 80, 100}, {150, 12.7, 80, 12}};
    for (const Case &c : cases) {
        // Properties and template of the previous case are removed, so that the lookup by kind and
        // name can meet only the new row.
        company.exec("DELETE FROM setariproprietati");
        company.exec("DELETE FROM sablonraport");
        logoTemplate("F", "SIGLAFACTURA", "rapFactServ2007FM", "QRImage2",
                     {{"Vizibila", 1}, {"AutoDimensionare", 0}, {"PozitionareStanga", 450.9}, {"PozitionareSus", c.top},
                      {"Latime", 100}, {"Inaltime", c.height}});
        // The band height is passed in by the caller, so the cases vary it without resizing the
        // real band.
        TtiparireSigla::pozitioneazaSigla("F", "SIGLAFACTURA", "rapFactServ2007FM", "QRImage2", rap->QRImage2, c.band,
                                          "");
        EXPECT_EQ(rap->QRImage2->top(), c.expectedTop) << c.band << " " << c.top << " " << c.height;
        // The stored 450.9 is truncated, not rounded to 451.
        EXPECT_EQ(rap->QRImage2->left(), 450);
        EXPECT_EQ(rap->QRImage2->width(), 100);
        EXPECT_EQ(rap->QRImage2->height(), int(c.height));
        EXPECT_FALSE(rap->QRImage2->stretch);
    }
}

TEST_F(TiparireSiglaTest, LogoHiddenWithoutTemplateOrPictureAndDefaultsFromTheDesign)
{
    TprobaFacturaFM *rap = createGlobalForm<TprobaFacturaFM>();
    picture("sigla.jpg", 10);
    // No template: hidden although the picture exists.
    TtiparireSigla::pozitioneazaSigla("F", "SIGLAFACTURA", "rapFactServ2007FM", "QRImage2", rap->QRImage2, 150, "");
    // Hiding is done by setting width and height to 0, so the tests look at the size and not at a
    // visibility flag.
    EXPECT_EQ(rap->QRImage2->width(), 0);
    EXPECT_EQ(rap->QRImage2->height(), 0);

    // Shown, without a picture: hidden, the stored geometry not applied.
    rap = createGlobalForm<TprobaFacturaFM>();
    QFile::remove(dir.filePath("sigla.jpg"));
    logoTemplate("F", "SIGLAFACTURA", "rapFactServ2007FM", "QRImage2", {{"Vizibila", 1}, {"PozitionareStanga", 5}});
    TtiparireSigla::pozitioneazaSigla("F", "SIGLAFACTURA", "rapFactServ2007FM", "QRImage2", rap->QRImage2, 150, "");
    // The left edge is still the design's 300 and not the stored 5: without a picture the
    // template's geometry is skipped.
    EXPECT_EQ(rap->QRImage2->left(), 300);
    EXPECT_EQ(rap->QRImage2->width(), 0);

    // With the picture: what the template lacks comes from the form's own design; not stretched.
    rap = createGlobalForm<TprobaFacturaFM>();
    // The template stored above is still in the database, with Vizibila and the left position as
    // its only properties.
    picture("sigla.jpg", 10);
    TtiparireSigla::pozitioneazaSigla("F", "SIGLAFACTURA", "rapFactServ2007FM", "QRImage2", rap->QRImage2, 0, "");
    EXPECT_EQ(rap->QRImage2->left(), 5);
    // Top, width and height come from the design of the form. Band height 0 switches off the move
    // to the band's edge.
    EXPECT_EQ(rap->QRImage2->top(), 10);
    EXPECT_EQ(rap->QRImage2->width(), 120);
    EXPECT_EQ(rap->QRImage2->height(), 60);
    EXPECT_FALSE(rap->QRImage2->stretch);
    // Id 0 matches no template, so these calls reach the defaults directly. A property without a
    // default gives an empty string.
    EXPECT_EQ(TtiparireSigla::citesteProprietateSigla(0, "SIGLAFACTURA", "rapFactServ2007FM", "QRImage2", "Culoare"),
              "");
    // Defaults are tied to known logo names; under an unknown one even Latime has none.
    EXPECT_EQ(TtiparireSigla::citesteProprietateSigla(0, "ALTCEVA", "rapFactServ2007FM", "QRImage2", "Latime"), "");
}

// The three receipt models exist as global forms, because the defaults are read from the live form
// that optiune120 selects.
TEST_F(TiparireSiglaTest, ReceiptCopiesTakeTheChosenModelsFirstLogo)
{
    createGlobalForm<TprobaChitantaFM<0>>();
    createGlobalForm<TprobaChitantaFM<1>>();
    createGlobalForm<TprobaChitantaFM<2>>();
    // The report name stays rapChitantaFM for each model; the option alone decides which form
    // supplies the numbers.
    auto prop = [](const char *camp, const char *p) {
        return TtiparireSigla::citesteProprietateSigla(0, "SIGLACHITANTA", "rapChitantaFM", camp, p);
    };
    principalFM()->optiune120 = 1;
    // Model 1 puts its logo at left 10 * 2 = 20 and top 40 + 1 = 41.
    EXPECT_EQ(prop("QRImage4", "PozitionareStanga"), "20");
    EXPECT_EQ(prop("QRImage4", "PozitionareSus"), "41");
    EXPECT_EQ(prop("QRImage5", "PozitionareSus"), "132"); // the second copy, 91 lower
    // The third copy keeps the first one's top; the shift of 91 applies to the second copy.
    EXPECT_EQ(prop("QRImage6", "PozitionareSus"), "41");
    EXPECT_EQ(prop("QRImage5", "Latime"), "90");
    principalFM()->optiune120 = 2;
    // Model 2 has its logo at 42, so the second copy lands at 42 + 91 = 133.
    EXPECT_EQ(prop("QRImage5", "PozitionareSus"), "133");
    principalFM()->optiune120 = 7;
    // A value with no matching model falls back to model 0, whose left is 10.
    EXPECT_EQ(prop("QRImage4", "PozitionareStanga"), "10");
    // Without a stored row a receipt logo counts as hidden.
    EXPECT_EQ(prop("QRImage4", "Vizibila"), "0");

    // Every copy is shown or hidden as the first copy's row says.
    picture("sigla.jpg", 10);
    // Only QRImage4 gets a row, while the call below asks for QRImage5. The picture is present, so
    // a missing file cannot explain the zero width.
    logoTemplate("C", "SIGLACHITANTA", "rapChitantaFM", "QRImage4", {{"Vizibila", 0}});
    ReportForm form("rapChitantaProba");
    Image *second = form.raport->addImage("QRImage5", 0, 0, 50, 50);
    TtiparireSigla::pozitioneazaSigla("C", "SIGLACHITANTA", "rapChitantaFM", "QRImage5", second, 0, "");
    EXPECT_EQ(second->width(), 0);
}

TEST_F(TiparireSiglaTest, LogoAndStampOnThePrintedPage)
{
    // The series is passed as "FA" below and still matches this lower-case name.
    picture("sigla12345678fa.jpg", 30);
    picture("stampila12345678.jpg", 40);
    // The values are simple fractions of 96 pixels per inch: 96, 48, 192 and 96 become 25.4, 12.7,
    // 50.8 and 25.4 mm. The logo ends at 48 + 96 = 144, inside the band of 150, so it is not moved
    // up.
    logoTemplate("F", "SIGLAFACTURA", "rapFactServ2007FM", "QRImage2",
                 {{"Vizibila", 1}, {"AutoDimensionare", 1}, {"PozitionareStanga", 96}, {"PozitionareSus", 48},
                  {"Latime", 192}, {"Inaltime", 96}});
    TprobaFacturaFM *rap = createGlobalForm<TprobaFacturaFM>();
    TtiparireSigla::pozitioneazaSigla("F", "SIGLAFACTURA", "rapFactServ2007FM", "QRImage2", rap->QRImage2,
                                      rap->QRBand1->height(), "FA");
    TtiparireSigla::afiseazaStampila(rap->QRImageStampila, "FA", false);
    // Taking the page with value(0) gives an empty one if nothing was prepared, so the check below
    // fails in order. The local copy must also outlive the item pointers found in it.
    Page page = rap->raport->prepare().pages.value(0);
    const PageItem *logo = page.find("QRImage2");
    ASSERT_TRUE(logo);
    // One inch right of the band's left edge (the left margin), half an inch under its top.
    EXPECT_EQ(logo->rect, QRectF(17.78 + 25.4, 12.7 + 12.7, 50.8, 25.4));
    EXPECT_EQ(logo->image.width(), 30);
    // AutoDimensionare 1 turns stretching on; the stamp is stretched without any template.
    EXPECT_TRUE(logo->stretch);
    const PageItem *stamp = page.find("QRImageStampila");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->image.width(), 40);
    EXPECT_TRUE(stamp->stretch);

    // "Nu tipari stampila": no stamp although its file exists.
    rap = createGlobalForm<TprobaFacturaFM>();
    TtiparireSigla::afiseazaStampila("rapFactServ2007FM", "QRImageStampila", rap->QRImageStampila, "FA", true);
    // The stamp is suppressed the same way as a hidden logo, by a zero size.
    EXPECT_EQ(rap->QRImageStampila->width(), 0);
    EXPECT_EQ(rap->QRImageStampila->height(), 0);

    // Missing pictures print nothing and raise nothing.
    QFile::remove(dir.filePath("sigla12345678fa.jpg"));
    QFile::remove(dir.filePath("stampila12345678.jpg"));
    rap = createGlobalForm<TprobaFacturaFM>();
    // The preparation of the page is inside the guard too, since an image without a picture could
    // also fail while printing.
    EXPECT_NO_THROW({
        TtiparireSigla::pozitioneazaSigla("F", "SIGLAFACTURA", "rapFactServ2007FM", "QRImage2", rap->QRImage2,
                                          rap->QRBand1->height(), "FA");
        TtiparireSigla::afiseazaStampila(rap->QRImageStampila, "FA", false);
        page = rap->raport->prepare().pages.value(0);
    });
    // Controls hidden by zero size leave no item on the page, while the rest of the band still
    // prints.
    EXPECT_FALSE(page.find("QRImage2"));
    EXPECT_FALSE(page.find("QRImageStampila"));
    EXPECT_TRUE(page.texts().contains("FACTURA"));
}

} // namespace
