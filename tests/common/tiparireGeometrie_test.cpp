// The geometry of the document forms: column lines after setting 14 and A5,
// the transfer-note page, the goods-received note of a non-VAT payer, the
// VAT columns of invoice model 1, the TOTAL row, the buyer block and the
// per-document black print; on small forms that carry the named components.
#include "common/tiparireGeometrie.h"
#include "platform/report/reportform.h"
#include "utilityFixture.h"

using namespace platform::report;

namespace {

// A form with a caption band at top 200, a detail band, and every named
// component the routines look for, each a label or a vertical line.
class Formular : public ReportForm
{
public:
    // Known starting geometry for the tests. The caption band is 200 high, so the next band starts
    // at 200 and its rule lies at 220; the bottom margin is half an inch.
    explicit Formular(const QString &nume, const QStringList &etichete = {}, const QStringList &linii = {})
        : ReportForm(nume)
    {
        raport->units = Unit::Pixels;
        raport->page.bottomMarginMm = 0.5 * kMmPerInch;
        raport->page.topMarginMm = 0;
        Band *titlu = raport->addBand("QRBand1", BandKind::Title, 200);
        raport->addBand("QRBand2", BandKind::ColumnHeader, 40)->addShape("QRShape1", ShapeKind::HorizontalLine, 0, 20, 700, 1);
        Band *detaliu = raport->addBand("QRBand3", BandKind::Detail, 20);
        // Labels start at left 100, top 10, width 80 and lines at left 50, height 10, all in dark
        // blue. A test that still reads these values knows the routine left the component alone.
        for (const QString &e : etichete)
            titlu->addLabel(e, 100, 10, 80, 12)->fontColor = QColor(0, 0, 128);
        for (const QString &l : linii)
            raport->addShape(l, ShapeKind::VerticalLine, 50, 0, 1, 10)->penColor = QColor(0, 0, 128);
        Q_UNUSED(detaliu);
    }
    // Tests use the result without a null check, so a name they ask for must be in the lists given
    // to the form.
    Component *x(const char *n) const { return findComponent(QLatin1String(n)); }
    double margineInch() const { return raport->page.bottomMarginMm / kMmPerInch; }
};

// createGlobalForm takes a type and no arguments, so the name and the lists travel through static
// members. The number N makes each form a type of its own, with its own statics, so two forms with
// different contents can exist together.
template <int N>
class FormularGlobal : public Formular
{
public:
    static inline QString nume;
    static inline QStringList etichete;
    static inline QStringList linii;
    FormularGlobal()
        : Formular(nume, etichete, linii)
    {
    }
};

// Both ends are included: ("linia", 1, 17, "QRS") gives linia1QRS to linia17QRS.
QStringList numerotate(const char *radacina, int de, int pana, const char *sufix = "")
{
    QStringList l;
    for (int i = de; i <= pana; ++i)
        l << QStringLiteral("%1%2%3").arg(QLatin1String(radacina)).arg(i).arg(QLatin1String(sufix));
    return l;
}

// The statics must be filled before the form is created, because its constructor reads them. The
// geometry routines receive no form, so tests keep the returned pointer to look at the result.
template <int N>
FormularGlobal<N> *creeaza(const char *nume, const QStringList &etichete, const QStringList &linii = {})
{
    FormularGlobal<N>::nume = QLatin1String(nume);
    FormularGlobal<N>::etichete = etichete;
    FormularGlobal<N>::linii = linii;
    return createGlobalForm<FormularGlobal<N>>();
}

class TiparireGeometrieTest : public UtilityBdTest
{
protected:
    // Clears the options that change layouts or choose another form, so each test states the
    // values it needs.
    void SetUp() override
    {
        UtilityBdTest::SetUp();
        principalFM()->optiune99 = 0;
        principalFM()->optiune120 = 0;
        seteazaOptiune(14, 0);
    }
};

TEST_F(TiparireGeometrieTest, LiniileAvizuluiSiAleFacturiiDinAvize)
{
    struct Caz
    {
        int s14;
        bool a5;
        int inaltimeAviz;
        double margineAviz;
        int inaltimeFactura;
    };
    // Setting 14 at 10 shortens both forms by 105 (671 to 566, 600 to 495) and leaves the margin
    // at half an inch. A5 with the same setting goes down to 180 and 84 and takes a large bottom
    // margin.
    const Caz cazuri[] = {{0, false, 671, 0.5, 600}, {10, false, 566, 0.5, 495}, {10, true, 180, 6.0, 84}};
    const QStringList linii = numerotate("QRShape", 2, 16);
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.s14);
        seteazaOptiune(14, c.s14);
        auto *aviz = creeaza<1>("rapAvizLivrareFM", {"semnaturaLumentarQRL"}, linii);
        auto *factura = creeaza<2>("raportFact2007FM", {}, linii);
        TtiparireGeometrie::aranjeazaLiniiRaportAviz(c.a5);
        TtiparireGeometrie::aranjeazaLiniiRaportFactura2007(c.a5);
        EXPECT_EQ(aviz->x("QRShape3")->left(), 402);
        // Column lines begin where the 200 high caption band ends.
        EXPECT_EQ(aviz->x("QRShape3")->top(), 200);
        EXPECT_EQ(aviz->x("QRShape3")->height(), c.inaltimeAviz);
        EXPECT_EQ(aviz->x("QRShape6")->height(), c.inaltimeAviz + 48);
        EXPECT_DOUBLE_EQ(aviz->margineInch(), c.margineAviz);
        // The signature moves on A5 alone; otherwise it keeps its starting top of 10.
        EXPECT_EQ(aviz->x("semnaturaLumentarQRL")->top(), c.a5 ? 586 : 10);
        EXPECT_EQ(factura->x("QRShape13")->height(), c.inaltimeFactura + 106);
        EXPECT_EQ(factura->x("QRShape15")->left(), 670);
        EXPECT_DOUBLE_EQ(factura->margineInch(), c.a5 ? 6.2 : 0.5);
    }

    // Two-code printing: the custody routine lays out the two-code delivery-note form.
    principalFM()->optiune99 = 1;
    seteazaOptiune(14, 0);
    auto *custodie = creeaza<3>("rapCustodieFM", {}, linii);
    auto *douaCoduri = creeaza<4>("rapAvizLivrare2CoduriFM", {}, linii);
    TtiparireGeometrie::aranjeazaLiniiRaportCustodie(true);
    // Still the starting height: with option 99 on, the custody form itself is not laid out.
    EXPECT_EQ(custodie->x("QRShape3")->height(), 10);
    EXPECT_EQ(douaCoduri->x("QRShape3")->left(), 462);
    EXPECT_EQ(douaCoduri->x("QRShape3")->height(), 142);
    EXPECT_EQ(douaCoduri->x("QRShape10")->top(), 200 + 20 + 1) << "below the rule of the shared caption";
    // This line starts 21 lower and is 21 shorter, so it ends with the others: 221 + 121 = 200 +
    // 142 = 342.
    EXPECT_EQ(douaCoduri->x("QRShape10")->height(), 142 - 21);
    EXPECT_DOUBLE_EQ(douaCoduri->margineInch(), 5.6);
}

TEST_F(TiparireGeometrieTest, PaginaBonurilorSiNirulNeplatitor)
{
    struct Caz
    {
        int s14;
        bool a5;
        double margine;
    };
    // Setting 14 adds tenths of an inch to a base of 6.2 on A5 or 0.5 otherwise: 6.2 + 0.3 = 6.5
    // and 0.5 + 0.5 = 1.0.
    for (const Caz &c : {Caz{0, true, 6.2}, Caz{3, true, 6.5}, Caz{5, false, 1.0}}) {
        seteazaOptiune(14, c.s14);
        auto *bt = creeaza<5>("raportBtMultiFM", {"semnaturaLumentarQRL"});
        TtiparireGeometrie::ajusteazaPaginaRaportBtMulti(c.a5);
        EXPECT_NEAR(bt->margineInch(), c.margine, 1e-9) << c.s14;
    }

    // Goods-received note: the report moves left by 3 x setting 14 / 10.
    const QStringList separatori = {"QRShape3",  "QRShape4",  "QRShape5",  "QRShape6",  "QRShape8",  "QRShape7",
                                    "QRShape11", "QRShape24", "QRShape9",  "QRShape10", "QRShape17", "QRShape12",
                                    "QRShape14", "QRShape13", "QRShape16", "QRShape22", "QRShape23"};
    seteazaOptiune(14, 5);
    auto *nir = creeaza<6>("raportNirFM", numerotate("QRLabel", 1, 63) + QStringList{"totcutvaQRE", "pret2QRE", "tva2QRE"},
                           numerotate("linia", 1, 17, "QRS") + separatori);
    // Separators stand 40 apart, so a line placed by the distance between two of them lands on a
    // predictable spot: linia2QRS at 50 + 40.
    for (int k = 0; k < separatori.size(); ++k)
        nir->x(separatori.at(k).toLatin1().constData())->setLeft(100 + 40 * k);
    nir->raport->setLeft(68);
    TtiparireGeometrie::aranjeazaLiniiRaportNir(true);
    // 3 x 5 / 10 is 1.5, but positions are whole numbers: the report goes from 68 to 66.
    EXPECT_EQ(nir->raport->left(), 66);
    EXPECT_EQ(nir->x("linia1QRS")->height(), 378);
    EXPECT_EQ(nir->x("linia2QRS")->left(), 50 + 40);
    EXPECT_EQ(nir->x("linia17QRS")->height(), 0);
    EXPECT_EQ(nir->x("linia10QRS")->height(), 0);
    EXPECT_EQ(nir->component<Label>("QRLabel27")->caption, "Valoare receptie");
    EXPECT_EQ(nir->x("QRLabel37")->width(), 0);
    int vizibile = 0;
    for (const QString &l : numerotate("linia", 1, 17, "QRS"))
        vizibile += nir->findComponent(l)->height() > 0;
    EXPECT_EQ(vizibile, 15);
}

TEST_F(TiparireGeometrieTest, ColoaneleTvaSiRandulTotal)
{
    const QStringList nume = numerotate("QRLabel", 20, 70) + QStringList{"valtvaQRE", "valoareQRE"};
    // Model 2 must leave the starting geometry as it is; model 1 hides the VAT column by width and
    // line height 0 and moves the value to 520, next to QRLabel59 at 500.
    for (int model : {2, 1}) {
        auto *f = creeaza<7>("raportFact2007FM", nume, numerotate("QRShape", 13, 15));
        f->x("QRLabel59")->setLeft(500);
        TtiparireGeometrie::ascundeColoaneTvaFactura2007(model);
        EXPECT_EQ(f->x("valtvaQRE")->width(), model == 1 ? 0 : 80) << model;
        EXPECT_EQ(f->x("QRShape15")->height(), model == 1 ? 0 : 10);
        EXPECT_EQ(f->x("QRShape13")->height(), 10);
        EXPECT_EQ(f->x("valoareQRE")->left(), model == 1 ? 520 : 100);
    }

    auto *f = creeaza<8>("rapFactServ2007FM", nume);
    // QRLabel60 starts at 8 while labels 57 and 58 start at 10. A common top of 2 shows that they
    // are aligned, not all shifted by one amount.
    f->x("QRLabel60")->setTop(8);
    f->x("QRLabel64")->setTop(18);
    TtiparireGeometrie::rearanjeazaTotalFactura(false);
    EXPECT_EQ(f->x("QRLabel60")->top(), 2);
    EXPECT_EQ(f->x("QRLabel57")->top(), 2);
    EXPECT_EQ(f->x("QRLabel58")->top(), 2);
    EXPECT_EQ(f->component<Label>("QRLabel67")->color, QColor(0xC0, 0xC0, 0xC0));
    // The grey background is visible only if the label is not transparent.
    EXPECT_FALSE(f->component<Label>("QRLabel67")->transparent);

    // Invoice with receipt: setting 14 counted in whole inches.
    for (const auto &[s14, margine, inalt] : {std::tuple{9, 0.5, 268}, std::tuple{25, 2.5, 59}}) {
        seteazaOptiune(14, s14);
        auto *fc = creeaza<9>("rapFacturaChitantaFM", {}, numerotate("QRShape", 2, 16));
        TtiparireGeometrie::aranjeazaLiniiRaportFacturaChitanta();
        EXPECT_DOUBLE_EQ(fc->margineInch(), margine);
        EXPECT_EQ(fc->x("QRShape2")->height(), inalt);
        EXPECT_EQ(fc->x("QRShape2")->top(), 314);
        // The left edge of the first column plus the widths of the seven columns before this line,
        // 765 in all.
        EXPECT_EQ(fc->x("QRShape16")->left(), 66 + 41 + 281 + 54 + 70 + 84 + 88 + 81);
    }
}

TEST_F(TiparireGeometrieTest, BloculCumparatoruluiSeLateste)
{
    struct Caz
    {
        int nume, adresa, deplasare, marimeNume, marimeAdresa;
    };
    // A name shifts the block by 2 for each character over 30: 31 gives 2, 40 gives 20, 90 gives
    // 120. That is the cap, so at 91 the font drops to 8 instead. An address of 110 also reaches
    // 120, and at 111 its own font shrinks.
    const Caz cazuri[] = {{30, 0, 0, 9, 9},   {31, 0, 2, 9, 9},     {90, 0, 120, 9, 9}, {91, 0, 120, 8, 9},
                          {0, 110, 120, 9, 9}, {0, 111, 120, 9, 8}, {40, 75, 20, 9, 9}};
    const QStringList nume{"QRLabel17", "cumparatorCQRL", "sediuCQRL", "QRLabel46", "QRLabel43", "codfiscalCQRL",
                           "judetCQRL"};
    for (const Caz &c : cazuri) {
        // A new form for each case, so shifts do not add up.
        auto *f = creeaza<10>("rapAvizLivrareFM", nume);
        for (const QString &n : nume)
            f->component<Label>(n)->font.setPointSize(9);
        TtiparireGeometrie::latesteBlocCumparatorAviz(c.nume, c.adresa);
        SCOPED_TRACE(testing::Message() << c.nume << "/" << c.adresa);
        // Left falls by the same amount as the width grows, so the right edge stays at 180.
        EXPECT_EQ(f->x("QRLabel17")->left(), 100 - c.deplasare);
        EXPECT_EQ(f->x("cumparatorCQRL")->width(), 80 + c.deplasare);
        EXPECT_EQ(f->x("QRLabel46")->left(), 100 - c.deplasare);
        EXPECT_EQ(f->x("judetCQRL")->width(), 80 + c.deplasare);
        EXPECT_EQ(f->component<Label>("cumparatorCQRL")->font.pointSize(), c.marimeNume);
        EXPECT_EQ(f->component<Label>("sediuCQRL")->font.pointSize(), c.marimeAdresa);
    }

    // Three invoices with receipts on a page: cap 100, size 7, the copies follow.
    auto *trei = creeaza<11>("rap3Fact3ChiFM", {"QRLabel9", "cumparator1QRL", "adresa1QRL", "cif1QRL", "QRLabel204",
                                                "cumparator3QRL", "cumparator5QRL", "cif5QRL", "QRLabel121"});
    TtiparireGeometrie::latesteBlocCumparatorFacturaChitanta3PePagina(111, 0);
    // The cap of 100 takes the left edge from 100 to 0 and the width from 80 to 180.
    EXPECT_EQ(trei->x("cumparator1QRL")->left(), 0);
    EXPECT_EQ(trei->component<Label>("cumparator1QRL")->font.pointSize(), 7);
    EXPECT_EQ(trei->x("cumparator5QRL")->width(), 180);
    EXPECT_EQ(trei->x("QRLabel121")->left(), 0);
    EXPECT_EQ(trei->x("cif5QRL")->width(), 80) << "the copies' values keep their widths";

    // An active invoice template leaves the invoices alone, not the delivery note.
    company.insertRow("sablonraport", {{"tipdoc", "F"}, {"denumiresablon", "T"}, {"activ", 1}});
    auto *factura = creeaza<12>("raportFact2007FM", {"QRLabel56", "cumparatorQRL"});
    TtiparireGeometrie::latesteBlocCumparatorFacturaDinAvize(60, 0);
    EXPECT_EQ(factura->x("cumparatorQRL")->left(), 100);
    auto *aviz = creeaza<10>("rapAvizLivrareFM", nume);
    TtiparireGeometrie::latesteBlocCumparatorAviz(60, 0);
    // 60 characters are 30 over the limit: 100 - 2 x 30 = 40.
    EXPECT_EQ(aviz->x("cumparatorCQRL")->left(), 40);
}

TEST_F(TiparireGeometrieTest, TiparulNegruAlCaptiilorFiecaruiDocument)
{
    const QStringList nume = numerotate("QRLabel", 1, 99) + QStringList{"nrBonQRL", "nrnirQRL", "moneQRL", "docQRL"};
    const QStringList linii = numerotate("QRShape", 5, 8);
    seteazaOptiune(6, 0);
    auto *aviz = creeaza<13>("rapAvizLivrareFM", nume);
    TtiparireGeometrie::aplicaTiparNegruAviz();
    EXPECT_EQ(aviz->component<Label>("QRLabel15")->fontColor, QColor(0, 0, 128)) << "option 6 off";

    seteazaOptiune(6, 1);
    // Same form and same call as before, so the colour change can come from option 6 alone.
    TtiparireGeometrie::aplicaTiparNegruAviz();
    EXPECT_EQ(aviz->component<Label>("QRLabel15")->fontColor, QColor(Qt::black));
    EXPECT_EQ(aviz->component<Label>("QRLabel9")->fontColor, QColor(0, 0, 128)) << "the capital caption is not listed";

    // Option 120 chooses the receipt form; option 99 the custody note's.
    principalFM()->optiune120 = 1;
    // Both receipt forms exist at once, so the test sees which one turns black and that the other
    // keeps its colour.
    auto *unu = creeaza<14>("rapChitantaFM1", nume, linii);
    auto *trei = creeaza<15>("rapChitantaFM", nume, linii);
    TtiparireGeometrie::aplicaTiparNegruChitanta();
    EXPECT_EQ(unu->component<Shape>("QRShape7")->penColor, QColor(Qt::black));
    EXPECT_EQ(trei->component<Shape>("QRShape7")->penColor, QColor(0, 0, 128));
    principalFM()->optiune120 = 3;
    TtiparireGeometrie::aplicaTiparNegruChitanta();
    EXPECT_EQ(trei->component<Shape>("QRShape8")->penColor, QColor(Qt::black));
    EXPECT_EQ(trei->component<Label>("QRLabel52")->fontColor, QColor(Qt::black));

    principalFM()->optiune99 = 1;
    auto *custodie = creeaza<16>("rapCustodieFM", nume);
    auto *douaCoduri = creeaza<17>("rapAvizLivrare2CoduriFM", nume);
    TtiparireGeometrie::aplicaTiparNegruCustodie();
    // As with the column lines, option 99 sends the custody routine to the two-code form and
    // leaves this one dark blue.
    EXPECT_EQ(custodie->component<Label>("QRLabel15")->fontColor, QColor(0, 0, 128));
    EXPECT_EQ(douaCoduri->component<Label>("QRLabel15")->fontColor, QColor(Qt::black));
}

} // namespace
