/*
 * Adjusts report forms in place, looking up their components by name: it places vertical column
 * lines, changes page margins, shifts the buyer block for long names, removes VAT columns and
 * picks the captions to print in black. Most public methods only choose a global form, in some
 * cases by option 99, and hand it to a shared worker. Nothing is stored here; the results live in
 * the forms, and several steps start from a component's current position, so running them again on
 * the same form moves things further. A missing form is skipped, and so is a missing component
 * when it is to be changed.
 */
#include "common/tiparireGeometrie.h"

#include "app/principal.h"
#include "common/tiparireSabloane.h"
#include "common/tiparireStil.h"
#include "common/tiparireTexte.h"
#include "platform/report/reportform.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace platform::report;

namespace {

// Scale used to turn a reduction in inches into a line height in pixels; one inch takes about 104
// pixels off.
constexpr double kPixeliPeInch = 104.16666;

// Null for a null form as well as for an unknown name, so the setters below need no check of their
// own and simply do nothing in both cases.
Component *c(ReportForm *f, const QString &nume)
{
    return f ? f->findComponent(nume) : nullptr;
}

void stanga(ReportForm *f, const QString &nume, int v)
{
    if (Component *x = c(f, nume))
        x->setLeft(v);
}

void sus(ReportForm *f, const QString &nume, int v)
{
    if (Component *x = c(f, nume))
        x->setTop(v);
}

void inaltime(ReportForm *f, const QString &nume, int v)
{
    if (Component *x = c(f, nume))
        x->setHeight(v);
}

void latime(ReportForm *f, const QString &nume, int v)
{
    if (Component *x = c(f, nume))
        x->setWidth(v);
}

// A missing component reads as 0, which callers cannot tell from a real left edge of 0; positions
// derived from it are then computed from 0.
int stangaDe(ReportForm *f, const QString &nume)
{
    Component *x = c(f, nume);
    return x ? x->left() : 0;
}

int susDe(ReportForm *f, const QString &nume)
{
    Component *x = c(f, nume);
    return x ? x->top() : 0;
}

// The page keeps its margin in millimetres while the callers think in inches. The form is
// dereferenced unchecked, so callers must rule out null first.
void margineJos(ReportForm *f, double inch)
{
    f->raport->page.bottomMarginMm = inch * kMmPerInch;
}

double margineJosInch(ReportForm *f)
{
    return f->raport->page.bottomMarginMm / kMmPerInch;
}

// Read anew on every call. The callers take the value as tenths of an inch, so 5 means half an
// inch; it shortens column lines or enlarges the bottom margin.
int setare14()
{
    return TtiparireTexte::citesteSetareCamp(14, QStringLiteral("valoarecurenta"));
}

bool optiune99()
{
    return principalFM()->optiune99 == 1;
}

ReportForm *formular(const char *nume)
{
    return findGlobalForm(QLatin1String(nume));
}

// With option 99 on, this and formularCustodie give the same two-code form, so a layout change
// made for delivery notes then also shows on custody notes.
ReportForm *formularAviz()
{
    return formular(optiune99() ? "rapAvizLivrare2CoduriFM" : "rapAvizLivrareFM");
}

ReportForm *formularCustodie()
{
    return formular(optiune99() ? "rapAvizLivrare2CoduriFM" : "rapCustodieFM");
}

ReportForm *formularFacturaDinAvize()
{
    return formular(optiune99() ? "raportFact20072CoduriFM" : "raportFact2007FM");
}

// A vertical line from top t, h high, at left x.
void linie(ReportForm *f, const QString &nume, int x, int t, int h)
{
    if (Component *l = c(f, nume)) {
        l->setLeft(x);
        l->setTop(t);
        l->setHeight(h);
    }
}

void negru(ReportForm *f, const QStringList &nume)
{
    if (f)
        TtiparireStil::aplicaTiparNegruComponente(f, nume);
}

// Builds component names from numbers: {5, 2} gives "QRLabel5", "QRLabel2", in the order given.
QStringList eticheteQR(std::initializer_list<int> numere)
{
    QStringList l;
    for (int n : numere)
        l << QStringLiteral("QRLabel%1").arg(n);
    return l;
}

// The buyer-block components of a form.
struct BlocCumparator
{
    QString legenda;       // the buyer caption
    QString nume;          // the buyer-name label
    QString adresa;        // the address label
    QStringList legende;   // other captions: take the caption's left
    QStringList valori;    // other values: take the name's left (and width)
    // When false, the entries of valori follow the name's left edge but keep their own width. Name
    // twins in numeCopii take the width regardless.
    bool cuLatime = true;
    // Further copies on the page: captions to the caption's left, the
    // name's twin to the name's left and width, values to the name's left.
    QStringList legendeCopii;
    QStringList numeCopii;
    QStringList valoriCopii;
};

// Built once on first use and shared by reference. The address label appears both as adresa, for
// the font change, and in valori, for the alignment; leaving it out of valori would keep it in
// place while the name moves.
const BlocCumparator &blocFactura()
{
    static const BlocCumparator b{QStringLiteral("QRLabel56"),
                                  QStringLiteral("cumparatorQRL"),
                                  QStringLiteral("sediuCQRL"),
                                  eticheteQR({5, 2, 3, 4, 6, 7}),
                                  {QStringLiteral("codfiscalCQRL"), QStringLiteral("nrregcomQRL"),
                                   QStringLiteral("sediuCQRL"), QStringLiteral("judetCQRL"), QStringLiteral("contCQRL"),
                                   QStringLiteral("bancaCQRL")},
                                  true,
                                  {},
                                  {},
                                  {}};
    return b;
}

const BlocCumparator &blocAviz()
{
    static const BlocCumparator b{QStringLiteral("QRLabel17"),
                                  QStringLiteral("cumparatorCQRL"),
                                  QStringLiteral("sediuCQRL"),
                                  eticheteQR({46, 43, 45, 44}),
                                  {QStringLiteral("codfiscalCQRL"), QStringLiteral("regcomertCQRL"),
                                   QStringLiteral("sediuCQRL"), QStringLiteral("judetCQRL")},
                                  true,
                                  {},
                                  {},
                                  {}};
    return b;
}

// Returned by value, since the lists depend on the argument: the base description covers the
// components of two copies, and a third set is appended when treiCopii is set.
BlocCumparator blocCopii(bool treiCopii)
{
    BlocCumparator b{QStringLiteral("QRLabel9"),
                     QStringLiteral("cumparator1QRL"),
                     QStringLiteral("adresa1QRL"),
                     eticheteQR({10, 11, 12}),
                     {QStringLiteral("cif1QRL"), QStringLiteral("adresa1QRL")},
                     false,
                     eticheteQR({204, 205, 206, 207}),
                     {QStringLiteral("cumparator3QRL")},
                     {QStringLiteral("cif3QRL"), QStringLiteral("adresa3QRL")}};
    if (treiCopii) {
        b.legendeCopii << eticheteQR({118, 119, 120, 121});
        b.numeCopii << QStringLiteral("cumparator5QRL");
        b.valoriCopii << QStringLiteral("cif5QRL") << QStringLiteral("adresa5QRL");
    }
    return b;
}

// Limits for widening a block. A text longer than its threshold shifts the block by the factor for
// each extra character; past plafon the shift is capped and the label's font is set to marime
// points instead.
struct PraguriBloc
{
    int pragNume, factorNume, pragAdresa, factorAdresa, plafon, marime;
};

// Makes room for long buyer texts by moving the whole block left. Lengths are in characters. The
// shift is taken from the current positions, so a second call on the same form adds to the first.
void latesteBloc(ReportForm *f, const BlocCumparator &b, const PraguriBloc &p, int lungimeNume, int lungimeAdresa,
                 bool factura)
{
    if (!f)
        return;
    // An active invoice template takes precedence: its layout is left untouched. Notes pass
    // factura as false and are adjusted whatever the template setting.
    if (factura && TtiparireSabloane::citesteSablonFacturaActiv() > 0)
        return;
    // The huge ceiling 1 << 20 keeps deplasareBloc from capping the result, so that an excess over
    // p.plafon can be seen here. With kBlocSimplu a 90-character name gives 2 * 60 = 120 and keeps
    // its font; 91 characters give 122, which is cut to 120 and switches the font to 8 points.
    int dNume = TtiparireGeometrie::deplasareBloc(lungimeNume, p.pragNume, p.factorNume, 1 << 20);
    if (dNume > p.plafon) {
        dNume = p.plafon;
        if (auto *l = f->component<TextComponent>(b.nume))
            l->font.setPointSize(p.marime);
    }
    // The address has its own threshold and factor, and its font changes independently of the
    // name's. With kBlocSimplu, 100 characters ask for 3 * 30 = 90.
    int dAdresa = TtiparireGeometrie::deplasareBloc(lungimeAdresa, p.pragAdresa, p.factorAdresa, 1 << 20);
    if (dAdresa > p.plafon) {
        dAdresa = p.plafon;
        if (auto *l = f->component<TextComponent>(b.adresa))
            l->font.setPointSize(p.marime);
    }
    // One shift, the larger of the two, is used for captions and values alike, so the distance
    // between the two columns stays the same. A name asking for 40 and an address asking for 90
    // move everything by 90.
    const int d = std::max(dNume, dAdresa);
    Component *legenda = c(f, b.legenda);
    Component *nume = c(f, b.nume);
    if (legenda)
        legenda->setLeft(legenda->left() - d);
    // Width grows by as much as the left edge retreats, which keeps the right edge fixed: left 400
    // and width 200 with a shift of 90 become 310 and 290, still ending at 600.
    if (nume) {
        nume->setLeft(nume->left() - d);
        nume->setWidth(nume->width() + d);
    }
    // The followers copy the anchors' new edges, so these loops must come after the anchors have
    // moved. Without the anchor on the form, its followers stay where they are.
    for (const QString &n : b.legende + b.legendeCopii)
        if (legenda)
            stanga(f, n, legenda->left());
    for (const QString &n : b.valori)
        if (Component *v = c(f, n); v && nume) {
            v->setLeft(nume->left());
            if (b.cuLatime)
                v->setWidth(nume->width());
        }
    for (const QString &n : b.numeCopii)
        if (Component *v = c(f, n); v && nume) {
            v->setLeft(nume->left());
            v->setWidth(nume->width());
        }
    for (const QString &n : b.valoriCopii)
        if (nume)
            stanga(f, n, nume->left());
}

// Order of the numbers: name threshold and factor, address threshold and factor, maximum shift,
// reduced font size.
const PraguriBloc kBlocSimplu{30, 2, 70, 3, 120, 8};
const PraguriBloc kBlocPePagina{70, 2, 70, 2, 120, 7};

} // namespace

// ---------------------------------------------------------------- column lines

void TtiparireGeometrie::aranjeazaLiniiAviz(ReportForm *f, bool a5, bool custodie)
{
    if (!f)
        return;
    const int s14 = setare14();
    // On the full page, setting 14 shortens the lines: a value of 10 gives 671 - 104.17, truncated
    // to 566.
    int h = int(671 - s14 * 0.1 * kPixeliPeInch);
    const bool douaCoduri = f->name() == QLatin1String("rapAvizLivrare2CoduriFM");
    const int tBanda = c(f, QStringLiteral("QRBand2")) ? c(f, QStringLiteral("QRBand2"))->top() : 0;
    // A5 output uses a large bottom margin, which confines printing to the upper part of the
    // sheet. The line height becomes a fixed number here, so setting 14 no longer affects it.
    if (a5) {
        margineJos(f, douaCoduri || custodie ? 5.6 : 6.0);
        h = douaCoduri ? 142 : 180;
        sus(f, QStringLiteral("semnaturaLumentarQRL"), 586);
    }
    if (!douaCoduri) {
        const QList<std::pair<const char *, int>> linii{
            {"QRShape2", 108}, {"QRShape3", 402}, {"QRShape4", 473}, {"QRShape5", 552}};
        for (const auto &[n, x] : linii)
            linie(f, QLatin1String(n), x, tBanda, h);
        // This line runs 48 further down than the others.
        linie(f, QStringLiteral("QRShape6"), 672, tBanda, h + 48);
        return;
    }
    // The top of the horizontal rule is used as an offset from the band's top. The two lines at
    // 193 and 744 start one pixel below the rule and lose the same amount in height, so they end
    // level with the others: with a rule at 20 and h of 142 they start at 21, are 121 high and end
    // at 142.
    const int regula = susDe(f, QStringLiteral("QRShape1"));
    const QList<std::pair<const char *, int>> linii{{"QRShape2", 108}, {"QRShape11", 276}, {"QRShape3", 462},
                                                    {"QRShape4", 500}, {"QRShape5", 560}, {"QRShape14", 722}};
    for (const auto &[n, x] : linii)
        linie(f, QLatin1String(n), x, tBanda, h);
    linie(f, QStringLiteral("QRShape6"), 625, tBanda, h + 48);
    for (const auto &[n, x] : QList<std::pair<const char *, int>>{{"QRShape10", 193}, {"QRShape15", 744}})
        linie(f, QLatin1String(n), x, tBanda + regula + 1, h - regula - 1);
}

void TtiparireGeometrie::aranjeazaLiniiRaportAviz(bool a5)
{
    aranjeazaLiniiAviz(formularAviz(), a5, false);
}

void TtiparireGeometrie::aranjeazaLiniiRaportCustodie(bool a5)
{
    aranjeazaLiniiAviz(formularCustodie(), a5, true);
}

// Same scheme as for the notes, with other columns. QRShape13 and QRShape15 get a height again
// here, so ascundeColoaneTva has to run afterwards or the line it removed comes back.
void TtiparireGeometrie::aranjeazaLiniiFactura2007(ReportForm *f, bool a5)
{
    if (!f)
        return;
    const int t = c(f, QStringLiteral("QRBand2")) ? c(f, QStringLiteral("QRBand2"))->top() : 0;
    // With setting 14 at 10 this gives 495; for A5 the value is replaced by 84 whatever the
    // setting.
    int h = int(600 - setare14() * 0.1 * kPixeliPeInch);
    if (a5) {
        margineJos(f, 6.2);
        h = 84;
    }
    const bool douaCoduri = f->name() == QLatin1String("raportFact20072CoduriFM");
    const QList<std::pair<const char *, int>> linii
        = douaCoduri ? QList<std::pair<const char *, int>>{{"QRShape9", 90}, {"QRShape16", 252}, {"QRShape10", 438},
                                                           {"QRShape11", 483}, {"QRShape12", 540}}
                     : QList<std::pair<const char *, int>>{
                         {"QRShape9", 98}, {"QRShape10", 384}, {"QRShape11", 422}, {"QRShape12", 486}};
    for (const auto &[n, x] : linii)
        linie(f, QLatin1String(n), x, t, h);
    linie(f, QStringLiteral("QRShape13"), douaCoduri ? 618 : 574, t, h + 106);
    linie(f, QStringLiteral("QRShape15"), douaCoduri ? 688 : 670, t, h + 56);
    // Starts at the rule instead of the band's top; the height drops by the same offset, so the
    // lower end stays level with the other columns.
    if (douaCoduri) {
        const int regula = susDe(f, QStringLiteral("QRShape1"));
        linie(f, QStringLiteral("QRShape6"), 165, t + regula, h - regula);
    }
}

void TtiparireGeometrie::aranjeazaLiniiRaportFactura2007(bool a5)
{
    aranjeazaLiniiFactura2007(formularFacturaDinAvize(), a5);
}

void TtiparireGeometrie::ajusteazaPagina(ReportForm *f, bool a5)
{
    if (!f)
        return;
    if (a5) {
        margineJos(f, 6.2);
        sus(f, QStringLiteral("semnaturaLumentarQRL"), 528);
    }
    const double x = setare14() * 0.1;
    if (x > 0)
        margineJos(f, margineJosInch(f) + x);
}

void TtiparireGeometrie::ajusteazaPaginaRaportBtMulti(bool a5)
{
    ajusteazaPagina(formular("raportBtMultiFM"), a5);
}

void TtiparireGeometrie::ajusteazaPaginaRaportBCI(bool a5)
{
    ajusteazaPagina(formular("raportBCIFM"), a5);
}

void TtiparireGeometrie::ajusteazaPaginaRaportBCIGM(bool a5)
{
    ajusteazaPagina(formular("raportBCIGMFM"), a5);
}

void TtiparireGeometrie::ajusteazaPaginaRaportPVMP(bool a5)
{
    ajusteazaPagina(formular("raportPVMPFM"), a5);
}

void TtiparireGeometrie::aranjeazaLiniiNir(ReportForm *f, bool neplatitorTva)
{
    if (!f)
        return;
    // Shifts the whole report left by three units for each whole inch of setting 14, truncating:
    // left 20 with setting 5 becomes 18.5, then 18. The shift starts from the current value, so it
    // adds up over calls.
    const double x = setare14() * 0.1;
    if (x > 0)
        f->raport->setLeft(int(std::trunc(f->raport->left() - 3 * x)));
    const int t = c(f, QStringLiteral("QRBand3")) ? c(f, QStringLiteral("QRBand3"))->top() : 0;
    // In column order: entry k - 1 is the header separator above line k. The order matters,
    // because the gaps between lines are computed from neighbouring entries.
    const QStringList separatori = {"QRShape3",  "QRShape4",  "QRShape5",  "QRShape6",  "QRShape8",  "QRShape7",
                                    "QRShape11", "QRShape24", "QRShape9",  "QRShape10", "QRShape17", "QRShape12",
                                    "QRShape14", "QRShape13", "QRShape16", "QRShape22", "QRShape23"};
    auto numeLinie = [](int k) { return QStringLiteral("linia%1QRS").arg(k); };
    for (int k = 1; k <= 17; ++k) {
        sus(f, numeLinie(k), t);
        inaltime(f, numeLinie(k), 378);
        if (k > 1)
            stanga(f, numeLinie(k),
                   stangaDe(f, numeLinie(k - 1)) + stangaDe(f, separatori.at(k - 1)) - stangaDe(f, separatori.at(k - 2)));
    }
    // What follows reshapes the receipt note for a company that does not pay VAT: columns are
    // hidden by zero width or height, totals by clearing their expressions, and the remaining
    // columns are moved and renamed. The moves are relative, so they add up if repeated.
    if (!neplatitorTva)
        return;
    auto text = [f](const char *n, const char *t) {
        if (auto *l = f->component<Label>(QLatin1String(n)))
            l->caption = QLatin1String(t);
    };
    auto expresieGoala = [f](const char *n) {
        if (auto *e = f->component<Expr>(QLatin1String(n)))
            e->expression.clear();
    };
    auto muta = [f](const char *n, int dx) {
        if (Component *x = c(f, QLatin1String(n)))
            x->setLeft(x->left() + dx);
    };
    inaltime(f, QStringLiteral("linia17QRS"), 0);
    inaltime(f, QStringLiteral("QRShape23"), 0);
    text("QRLabel4", "Pret furnizor");
    text("QRLabel42", "Valoare furnizor");
    text("QRLabel7", "Pret receptie");
    text("QRLabel27", "Valoare receptie");
    latime(f, QStringLiteral("QRLabel37"), 0);
    latime(f, QStringLiteral("QRLabel41"), 0);
    expresieGoala("totcutvaQRE");
    expresieGoala("totalValQRE");
    // The label moves first because the next three statements take their position from its new
    // left edge.
    muta("QRLabel27", 50);
    stanga(f, QStringLiteral("QRLabel38"), stangaDe(f, QStringLiteral("QRLabel27")) + 20);
    stanga(f, QStringLiteral("totftvaQRE"), stangaDe(f, QStringLiteral("QRLabel27")));
    stanga(f, QStringLiteral("totvalftvaQRE"), stangaDe(f, QStringLiteral("QRLabel27")));
    for (const char *n : {"QRLabel57", "QRLabel63"}) {
        latime(f, QLatin1String(n), 0);
        inaltime(f, QLatin1String(n), 0);
    }
    expresieGoala("pretCuTVAQRE");
    for (const char *n : {"QRLabel17", "QRLabel26", "QRLabel21"})
        muta(n, 50);
    muta("tva2QRE", 30);
    muta("QRLabel7", 20);
    stanga(f, QStringLiteral("QRLabel18"), stangaDe(f, QStringLiteral("QRLabel7")) + 20);
    muta("pret2QRE", 20);
    muta("QRShape9", 20);
    stanga(f, QStringLiteral("linia9QRS"),
           stangaDe(f, QStringLiteral("linia8QRS")) + stangaDe(f, QStringLiteral("QRShape9"))
               - stangaDe(f, QStringLiteral("QRShape24")));
    inaltime(f, QStringLiteral("linia10QRS"), 0);
    inaltime(f, QStringLiteral("QRShape10"), 0);
}

void TtiparireGeometrie::aranjeazaLiniiRaportNir(bool neplatitorTva)
{
    aranjeazaLiniiNir(formular("raportNirFM"), neplatitorTva);
}

// Acts only for model 1; other models keep their VAT columns. Components are hidden by zero size
// rather than removed, so they can still be found by name. Must follow the line arrangement, which
// sets the height of the separator hidden here.
void TtiparireGeometrie::ascundeColoaneTva(ReportForm *f, int modelFactura)
{
    if (!f || modelFactura != 1)
        return;
    for (const char *n : {"QRLabel36", "QRLabel38", "QRLabel39", "QRLabel55", "QRLabel58", "valtvaQRE", "QRMemo3",
                          "QRLabel21", "QRLabel24", "QRLabel25", "QRShape8", "QRLabel29"})
        latime(f, QLatin1String(n), 0);
    // The separator of the VAT column has a different name on this form than on the others.
    inaltime(f, f->name() == QLatin1String("raportFact2007FM") ? QStringLiteral("QRShape15") : QStringLiteral("QRShape13"),
             0);
    const int l = stangaDe(f, QStringLiteral("QRLabel59"));
    stanga(f, QStringLiteral("QRLabel37"), l + 50);
    stanga(f, QStringLiteral("QRLabel54"), l + 70);
    stanga(f, QStringLiteral("valoareQRE"), l + 20);
    stanga(f, QStringLiteral("QRLabel57"), l + 20);
}

void TtiparireGeometrie::ascundeColoaneTvaFacturaChitanta(int modelFactura)
{
    ascundeColoaneTva(formular("rapFacturaChitantaFM"), modelFactura);
}

// Always addresses the one-code form, even with option 99 on, unlike the other 2007 invoice
// methods, which go through formularFacturaDinAvize.
void TtiparireGeometrie::ascundeColoaneTvaFactura2007(int modelFactura)
{
    ascundeColoaneTva(formular("raportFact2007FM"), modelFactura);
}

// ---------------------------------------------------------------- geometry

void TtiparireGeometrie::rearanjeazaTotal(ReportForm *f)
{
    if (!f)
        return;
    // Read before the label is moved, since the result depends on its current top: 100 and 40 give
    // 100 - 40 - 8 = 52. All three labels then share that top.
    const int susNou = susDe(f, QStringLiteral("QRLabel64")) - susDe(f, QStringLiteral("QRLabel60")) - 8;
    sus(f, QStringLiteral("QRLabel60"), susNou);
    sus(f, QStringLiteral("QRLabel57"), susNou);
    sus(f, QStringLiteral("QRLabel58"), susNou);
    if (auto *bara = f->component<TextComponent>(QStringLiteral("QRLabel67"))) {
        bara->color = QColor(0xC0, 0xC0, 0xC0);
        // The grey background shows only once the label is no longer transparent.
        bara->transparent = false;
    }
}

void TtiparireGeometrie::rearanjeazaTotalFactura(bool facturaChitanta)
{
    rearanjeazaTotal(formular(facturaChitanta ? "rapFacturaChitantaFM" : "rapFactServ2007FM"));
}

void TtiparireGeometrie::rearanjeazaTotalComanda()
{
    rearanjeazaTotal(formular("rapComandaFM"));
}

void TtiparireGeometrie::aranjeazaLiniiFacturaChitanta(ReportForm *f)
{
    if (!f)
        return;
    // Integer division drops the tenths: 15 counts as one inch and 9 as none. The margin is set
    // outright to that plus half an inch, not added to the current one.
    const double x = double(setare14() / 10);
    if (x > 0)
        margineJos(f, x + 0.5);
    // Shortens each base height by the same whole inches; with one inch, 268 becomes 163.
    auto h = [x](int baza) { return int(baza - kPixeliPeInch * x); };
    // The first pass sets only tops and heights, handing each line its own left edge back; the
    // chain below sets the left edges.
    for (const char *n : {"QRShape2", "QRShape9", "QRShape10", "QRShape11"})
        linie(f, QLatin1String(n), stangaDe(f, QLatin1String(n)), 314, h(268));
    linie(f, QStringLiteral("QRShape12"), stangaDe(f, QStringLiteral("QRShape12")), 314, h(375));
    linie(f, QStringLiteral("QRShape13"), stangaDe(f, QStringLiteral("QRShape13")), 314, h(327));
    for (const char *n : {"QRShape15", "QRShape16"})
        linie(f, QLatin1String(n), stangaDe(f, QLatin1String(n)), 48, h(679));
    int s = 66;
    stanga(f, QStringLiteral("QRShape15"), s);
    // Each number is the distance from the previous line, so changing one moves every line after
    // it. From 66 the lines land at 107, 388, 442, 512, 596, 684 and 765.
    const QList<std::pair<const char *, int>> lant{{"QRShape2", 41},  {"QRShape9", 281},  {"QRShape10", 54},
                                                   {"QRShape11", 70}, {"QRShape12", 84}, {"QRShape13", 88},
                                                   {"QRShape16", 81}};
    for (const auto &[n, pas] : lant) {
        s += pas;
        stanga(f, QLatin1String(n), s);
    }
}

void TtiparireGeometrie::aranjeazaLiniiRaportFacturaChitanta()
{
    aranjeazaLiniiFacturaChitanta(formular("rapFacturaChitantaFM"));
}

// Zero up to and including the threshold, then linear up to the ceiling. For threshold 30, factor
// 2 and ceiling 120, a length of 50 gives 40 and a length of 100 gives 120 instead of 140.
int TtiparireGeometrie::deplasareBloc(int lungime, int prag, int factor, int plafon)
{
    return lungime <= prag ? 0 : std::min(plafon, factor * (lungime - prag));
}

void TtiparireGeometrie::latesteBlocCumparatorFacturaChitanta(int n, int a)
{
    latesteBloc(formular("rapFacturaChitantaFM"), blocFactura(), kBlocSimplu, n, a, true);
}

void TtiparireGeometrie::latesteBlocCumparatorFacturaDinAvize(int n, int a)
{
    latesteBloc(formularFacturaDinAvize(), blocFactura(), kBlocSimplu, n, a, true);
}

void TtiparireGeometrie::latesteBlocCumparatorAviz(int n, int a)
{
    latesteBloc(formularAviz(), blocAviz(), kBlocSimplu, n, a, false);
}

void TtiparireGeometrie::latesteBlocCumparatorCustodie(int n, int a)
{
    latesteBloc(formularCustodie(), blocAviz(), kBlocSimplu, n, a, false);
}

void TtiparireGeometrie::latesteBlocCumparatorFactura2PePagina(int n, int a)
{
    latesteBloc(formular("rap2FactFM"), blocCopii(false), kBlocPePagina, n, a, true);
}

void TtiparireGeometrie::latesteBlocCumparatorFacturaChitanta2PePagina(int n, int a)
{
    latesteBloc(formular("rap2Fact2ChiFM"), blocCopii(false), kBlocPePagina, n, a, true);
}

void TtiparireGeometrie::latesteBlocCumparatorFactura3PePagina(int n, int a)
{
    latesteBloc(formular("rap3FactFM"), blocCopii(true), kBlocPePagina, n, a, true);
}

void TtiparireGeometrie::latesteBlocCumparatorFacturaChitanta3PePagina(int n, int a)
{
    // Tighter limits than kBlocPePagina: the shift reaches its maximum of 100 at 110 characters,
    // and the 7-point font sets in from 111.
    latesteBloc(formular("rap3Fact3ChiFM"), blocCopii(true), PraguriBloc{60, 2, 60, 2, 100, 7}, n, a, true);
}

// ---------------------------------------------------------------- black print

namespace {

// Captions shared by both invoice forms; each caller appends the labels found on its own form.
QStringList captiiFactura()
{
    QStringList l = eticheteQR({45, 61, 46, 49, 50, 20, 62, 63, 31, 8, 56, 5, 2, 3, 4, 6, 7});
    l << QStringLiteral("moneQRL");
    l << eticheteQR({16, 14, 15, 13, 18, 1, 11, 12, 40, 42, 41, 9});
    return l;
}

QStringList captiiAviz()
{
    QStringList l = eticheteQR({2, 6, 3, 5, 4, 17, 46, 43, 45, 44, 15});
    l << QStringLiteral("moneQRL");
    l << eticheteQR({35, 36, 13, 1, 37, 38, 39, 40, 41, 42, 8});
    return l;
}

// The slips share the first five labels; the number label and the two last ones are parameters.
// The calls below yield QRLabel5 to QRLabel9, nrBonQRL, QRLabel18 and QRLabel22.
QStringList captiiBon(int intocmit, int cnp, const char *numar)
{
    QStringList l = eticheteQR({5, 6, 7, 8, 9});
    l << QLatin1String(numar) << eticheteQR({intocmit, cnp});
    return l;
}

} // namespace

void TtiparireGeometrie::aplicaTiparNegruFacturaDinAvize()
{
    negru(formularFacturaDinAvize(), captiiFactura() << QStringLiteral("QRLabel17") << QStringLiteral("docQRL"));
}

void TtiparireGeometrie::aplicaTiparNegruFacturaChitanta()
{
    negru(formular("rapFacturaChitantaFM"), captiiFactura() + eticheteQR({89, 91, 93, 95, 97, 99, 72, 86, 80, 82, 84}));
}

void TtiparireGeometrie::aplicaTiparNegruAviz()
{
    negru(formularAviz(), captiiAviz());
}

void TtiparireGeometrie::aplicaTiparNegruCustodie()
{
    negru(formularCustodie(), captiiAviz());
}

void TtiparireGeometrie::aplicaTiparNegruNir()
{
    QStringList l = eticheteQR({16, 52, 53, 54, 55, 14, 56, 12});
    l << QStringLiteral("nrnirQRL") << eticheteQR({13, 3, 45, 61, 46, 50, 49, 58, 59, 60, 62, 39, 64});
    negru(formular("raportNirFM"), l);
}

void TtiparireGeometrie::aplicaTiparNegruBonConsum()
{
    negru(formular("raportBCIFM"), captiiBon(18, 22, "nrBonQRL"));
}

void TtiparireGeometrie::aplicaTiparNegruBonConsumMultiGestiune()
{
    negru(formular("raportBCIGMFM"), captiiBon(18, 22, "nrBonQRL"));
}

void TtiparireGeometrie::aplicaTiparNegruModificarePret()
{
    negru(formular("raportPVMPFM"), captiiBon(18, 22, "nrBonQRL"));
}

void TtiparireGeometrie::aplicaTiparNegruBonTransfer()
{
    negru(formular("raportBtMultiFM"), captiiBon(18, 22, "nrBonQRL"));
}

// Option 120 selects the receipt form, and the label groups build up with it: model 1 uses the
// first, model 2 the first two. Any other value, 0 included, means the form with all three.
void TtiparireGeometrie::aplicaTiparNegruChitanta()
{
    const QStringList prima = eticheteQR({45, 61, 46, 49, 50, 63, 62, 1, 12, 18, 7});
    const QStringList adoua = eticheteQR({13, 17, 22, 30, 26, 35, 41, 15, 70, 72, 68});
    const QStringList atreia = eticheteQR({11, 14, 23, 24, 16, 19, 21, 52, 40, 42, 38});
    const int model = principalFM()->optiune120;
    if (model == 1)
        negru(formular("rapChitantaFM1"), prima + QStringList{QStringLiteral("QRShape7")});
    else if (model == 2)
        negru(formular("rapChitantaFM2"), prima + adoua + QStringList{QStringLiteral("QRShape5"), QStringLiteral("QRShape7")});
    else
        negru(formular("rapChitantaFM"), prima + adoua + atreia
                                             + QStringList{QStringLiteral("QRShape5"), QStringLiteral("QRShape7"),
                                                           QStringLiteral("QRShape8")});
}
