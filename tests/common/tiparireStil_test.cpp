// The shared print style: line thickness, black print, frame colour, no
// vertical lines and transparency, on a small form with one of each kind.
#include "common/tiparireStil.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportform.h"
#include "utilityFixture.h"

using namespace platform::report;

namespace {

// The texts, frames and most shapes get colours other than black, so a style pass that recolours
// them leaves a visible trace, and one that skips them does too.
class FormularMic : public ReportForm
{
public:
    FormularMic()
        : ReportForm(QStringLiteral("formularMicFM"))
    {
        raport->units = Unit::Pixels;
        raport->frame.setAll(true);
        raport->frame.color = Qt::red;
        banda = raport->addBand(QStringLiteral("QRBand1"), BandKind::Title, 200);
        banda->frame.setAll(true);
        banda->frame.color = Qt::blue;
        legenda = banda->addCaption(QStringLiteral("QRLabel1"), QStringLiteral("FACTURA"), 10, 10, 100, 20);
        legenda->fontColor = QColor(0, 0, 128);
        expresie = banda->addExpr(QStringLiteral("QRExpr1"), QStringLiteral("'x'"), 10, 40, 100, 20);
        expresie->fontColor = Qt::red;
        data = banda->addSysData(QStringLiteral("QRSysData1"), SystemData::PageNumber, 10, 70, 100, 20);
        data->fontColor = Qt::red;
        // This line sits directly on the report and not in the band, so a pass that walked only
        // the bands would miss it.
        verticala = raport->addShape(QStringLiteral("QRShape1"), ShapeKind::VerticalLine, 300, 10, 1, 150);
        verticala->penColor = Qt::red;
        orizontala = banda->addShape(QStringLiteral("QRShape2"), ShapeKind::HorizontalLine, 10, 100, 200, 1);
        chenar = banda->addShape(QStringLiteral("QRShape3"), ShapeKind::Rectangle, 10, 120, 100, 40);
        rotunjit = banda->addRoundRect(QStringLiteral("QRRoundRect1"), 150, 120, 100, 40);
        rotunjit->penColor = Qt::green;
    }
    Band *banda;
    Label *legenda;
    Expr *expresie;
    SysData *data;
    Shape *verticala;
    Shape *orizontala;
    Shape *chenar;
    RoundRect *rotunjit;
};

// GoogleTest builds a new fixture object for each test, so f starts with its design values every
// time.
class TiparireStilTest : public UtilityBdTest
{
protected:
    FormularMic f;
};

// Options 62, 63 and 64 set the thickness of vertical lines, horizontal lines and band frames.
TEST_F(TiparireStilTest, GrosimeaLiniilorDoarPesteUnu)
{
    struct Caz
    {
        // Values of options 62, 63 and 64 in that order; 0 and 1 both leave the design thickness.
        int v, h, b;
        // A thicker vertical line grows in width and pen, a horizontal one in height and pen. With
        // 3, 1, 1 the vertical line gets width 3 and pen 3, and the rest stays at 1.
        int latimeVerticala, penVerticala, inaltimeOrizontala, penOrizontala, chenarBanda;
    };
    // Each option applies alone and only above 1; the page frame keeps its width.
    const Caz cazuri[] = {{1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 1, 1}, {3, 1, 1, 3, 3, 1, 1, 1},
                          {1, 2, 1, 1, 1, 2, 2, 1}, {1, 1, 2, 1, 1, 1, 1, 2}};
    for (const Caz &c : cazuri) {
        // Thickness is written into the form itself, so each case needs a new one to start from 1.
        FormularMic m;
        seteazaOptiune(62, c.v);
        seteazaOptiune(63, c.h);
        seteazaOptiune(64, c.b);
        TtiparireStil::aplicaGrosimeLiniiRaport(&m);
        SCOPED_TRACE(testing::Message() << c.v << "," << c.h << "," << c.b);
        EXPECT_EQ(m.verticala->width(), c.latimeVerticala);
        EXPECT_EQ(m.verticala->penWidth, c.penVerticala);
        EXPECT_EQ(m.orizontala->height(), c.inaltimeOrizontala);
        EXPECT_EQ(m.orizontala->penWidth, c.penOrizontala);
        EXPECT_EQ(m.banda->frame.width, c.chenarBanda);
        EXPECT_EQ(m.raport->frame.width, 1);
        // The rectangle is a shape as well, but its width is a real dimension and must not be
        // overwritten by a line thickness.
        EXPECT_EQ(m.chenar->width(), 100);
    }
}

TEST_F(TiparireStilTest, TiparulNegruDoarCuOptiuneaSiDupaFelulComponentei)
{
    // With option 6 off both passes must leave the colours alone.
    seteazaOptiune(6, 0);
    TtiparireStil::aplicaTiparNegruRaport(&f);
    TtiparireStil::aplicaTiparNegruRaportExpresii(&f);
    EXPECT_EQ(f.legenda->fontColor, QColor(0, 0, 128));
    EXPECT_EQ(f.raport->frame.color, QColor(Qt::red));

    seteazaOptiune(6, 1);
    // This pass reaches the label, both frames, the line on the report and the rounded rectangle.
    TtiparireStil::aplicaTiparNegruRaport(&f);
    EXPECT_EQ(f.legenda->fontColor, QColor(Qt::black));
    EXPECT_EQ(f.raport->frame.color, QColor(Qt::black));
    EXPECT_EQ(f.banda->frame.color, QColor(Qt::black));
    EXPECT_EQ(f.verticala->penColor, QColor(Qt::black));
    EXPECT_EQ(f.rotunjit->penColor, QColor(Qt::black));
    EXPECT_EQ(f.expresie->fontColor, QColor(Qt::red)) << "the plain black print leaves expressions";

    // The form f is already partly black, so the expression pass gets a new one that still has its
    // design colours.
    FormularMic m;
    TtiparireStil::aplicaTiparNegruRaportExpresii(&m);
    EXPECT_EQ(m.expresie->fontColor, QColor(Qt::black));
    EXPECT_EQ(m.data->fontColor, QColor(Qt::red)) << "a system field keeps its colour";
    EXPECT_EQ(m.rotunjit->penColor, QColor(Qt::green)) << "the style pass knows shapes only";

    // A personal exception turns the company's "off" into "on" for that user alone.
    seteazaOptiune(6, 0);
    // The company's option is 0 again, so the black text below can come only from this user's row.
    company.exec("INSERT INTO dreptsetaridiverseuser (idsetaridiverse, username) VALUES (6, 'ana')");
    FormularMic e;
    TtiparireStil::aplicaTiparNegruRaport(&e);
    EXPECT_EQ(e.legenda->fontColor, QColor(Qt::black));
}

// The full style pass runs thickness before the removal of vertical lines, so the latter must
// still recognise a line that is now 3 wide.
TEST_F(TiparireStilTest, FaraLiniiVerticaleDupaGrosime)
{
    seteazaOptiune(62, 3);
    seteazaOptiune(51, 1);
    seteazaOptiune(6, 0);
    TtiparireStil::aplicaStilRaport(&f);
    // A vertical line is removed by giving it height 0.
    EXPECT_EQ(f.verticala->height(), 0) << "a thickened vertical line still vanishes";
    EXPECT_EQ(f.orizontala->shape, ShapeKind::HorizontalLine);
    // A rectangle keeps its horizontal edges and loses its sides through another shape kind;
    // frames do the same with their left and right flags.
    EXPECT_EQ(f.chenar->shape, ShapeKind::TopAndBottom);
    EXPECT_FALSE(f.banda->frame.left);
    EXPECT_FALSE(f.banda->frame.right);
    EXPECT_TRUE(f.banda->frame.top);
    EXPECT_FALSE(f.raport->frame.left);
    EXPECT_TRUE(f.raport->frame.bottom);

    // The rectangle prints as two rules: no side line on the page.
    const Document d = f.raport->prepare();
    // The page list must not be empty, because first() below needs an element.
    ASSERT_FALSE(d.isEmpty());
    int linii = 0;
    for (const PageItem *i : d.pages.first().findAll(QStringLiteral("QRShape3")))
        if (i->type == PageItem::Type::Line) {
            ++linii;
            // Equal y values mean a horizontal line, so a remaining side line would fail here.
            EXPECT_DOUBLE_EQ(i->line.y1(), i->line.y2());
        }
    // Exactly two lines are left, the top and the bottom edge.
    EXPECT_EQ(linii, 2);
}

TEST_F(TiparireStilTest, CuloareaChenaruluiDinTextulSetarii)
{
    struct Caz
    {
        const char *text;
        // An invalid QColor means that no colour is set and the design colours stay.
        QColor culoare;
    };
    // Numbers keep red in the low byte and blue in the third, so 255 is red and $00FF0000 is blue.
    // Zero, clBlack, empty text and unknown names give no colour.
    const Caz cazuri[] = {{"0", QColor()},
                          {"", QColor()},
                          {"clNavy", QColor(0, 0, 128)},
                          {"red", QColor(255, 0, 0)},
                          {"255", QColor(255, 0, 0)},      // the low byte is red
                          {"$00FF0000", QColor(0, 0, 255)}, // the high byte is blue
                          {"clBlack", QColor()},
                          {"nicio culoare", QColor()}};
    for (const Caz &c : cazuri)
        EXPECT_EQ(TtiparireStil::culoareDinText(QString::fromUtf8(c.text)), c.culoare) << c.text;

    TtiparireStil::coloreazaChenareRaport(&f, QColor());
    EXPECT_EQ(f.banda->frame.color, QColor(Qt::blue)) << "colour 0 leaves the design colours";
    TtiparireStil::coloreazaChenareRaport(&f, QColor(0, 0, 128));
    // Both frames, the straight line and the rounded rectangle take the colour, though they belong
    // to different component types.
    for (const QColor &c : {f.raport->frame.color, f.banda->frame.color, f.verticala->penColor, f.rotunjit->penColor})
        EXPECT_EQ(c, QColor(0, 0, 128));
    EXPECT_EQ(f.legenda->fontColor, QColor(0, 0, 128)) << "texts keep theirs";
}

TEST_F(TiparireStilTest, TransparentaSiChenarulLateral)
{
    // A distinct background colour lets the printed page show whether the label was really drawn
    // opaque.
    f.legenda->color = Qt::yellow;
    TtiparireStil::seteazaTransparentaRaport(&f, false);
    EXPECT_FALSE(f.legenda->transparent);
    EXPECT_FALSE(f.expresie->transparent);
    EXPECT_FALSE(f.banda->transparent);
    // System fields are left out of this pass and stay transparent.
    EXPECT_TRUE(f.data->transparent);
    // Switching transparency off also removes the page frame's left and right sides, while the top
    // stays.
    EXPECT_FALSE(f.raport->frame.left);
    EXPECT_FALSE(f.raport->frame.right);
    EXPECT_TRUE(f.raport->frame.top);
    const Document d = f.raport->prepare();
    bool fundal = false;
    // One label can leave several items on the page, so the background is looked for among all
    // those carrying its name.
    for (const PageItem *i : d.pages.first().findAll(QStringLiteral("QRLabel1")))
        fundal = fundal || (i->brushStyle != Qt::NoBrush && i->brushColor == QColor(Qt::yellow));
    EXPECT_TRUE(fundal) << "an opaque label prints its background";

    // The same pass works in both directions: labels and bands made opaque above become
    // transparent again.
    TtiparireStil::seteazaTransparentaRaport(&f, true);
    EXPECT_TRUE(f.legenda->transparent);
    EXPECT_TRUE(f.banda->transparent);
}

} // namespace
