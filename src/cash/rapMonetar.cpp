/*
 * Lays out the printed takings document on a landscape A4 page, as one copy or as two equal copies
 * side by side. The constructor prepares the query, the page and three bands, then calls one
 * drawing helper per copy, the second time shifted right and with suffixed names. Amounts, lines
 * and cashier names are expressions over the query; issuer, number, date and cash desk are labels
 * handed back through Exemplar for the caller to fill. The caller must also set the document id
 * and open the query before previewing.
 */
#include "cash/rapMonetar.h"
#include "cash/eticheteRaport.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/report.h"

using namespace platform::report;

namespace {

constexpr double latimeExemplar = 130;
// The second copy starts 12 mm after the first ends at 130. It reaches 142 + 130 = 272 mm, within
// the 277 mm left of the 297 mm page by two 10 mm margins; widening a copy has to respect both
// limits.
constexpr double deplasareExemplar2 = 142;

using eticheteRaport::camp;
using eticheteRaport::text;

// Adds an expression field that is always centred vertically; the caller chooses just the
// horizontal alignment and the font size.
Expr *expresie(Container *c, const QString &nume, const QString &e, double x, double y, double w, double h,
               Qt::Alignment aliniere = Qt::AlignLeft, int marime = 8)
{
    Expr *x_ = c->addExpr(nume, e, x, y, w, h);
    x_->font.setPointSize(marime);
    x_->alignment = aliniere | Qt::AlignVCenter;
    return x_;
}

Shape *chenar(Container *c, const QString &nume, double x, double y, double w, double h, int grosime)
{
    Shape *s = c->addShape(nume, ShapeKind::Rectangle, x, y, w, h);
    s->penWidth = grosime;
    return s;
}

// One copy at `ox` millimetres from the left margin; `k` suffixes the names
// of the second copy's components.
void exemplar(Band *antet, Band *detaliu, Band *sumar, double ox, const QString &k, TrapMonetar1FM::Exemplar &e)
{
    // Keeps component names distinct between copies: "emitentQRL" stays as it is in the first and
    // becomes "emitentQRL2" in the second.
    auto n = [&k](const char *nume) -> QString { return QString::fromLatin1(nume) + k; };
    chenar(antet, n("QRShapeAntet"), ox, 0, latimeExemplar, 47, 3);
    text(antet, n("QRLabelUnitatea"), QStringLiteral("UNITATEA:"), ox + 2, 2, 20, 5, true);
    // The labels stored in e are the ones the caller fills later. This one ends at 82 mm, just
    // short of the title box at 84, so a long issuer name wraps instead of running into it.
    e.emitentQRL = camp(antet, n("emitentQRL"), ox + 22, 2, 60, 9, true, 9);
    e.emitentQRL->wordWrap = true;
    text(antet, n("QRLabelCif"), QStringLiteral("CIF"), ox + 2, 12, 20, 4);
    e.emCifQRL = camp(antet, n("emCifQRL"), ox + 22, 12, 58, 4);
    text(antet, n("QRLabelOrc"), QStringLiteral("Nr. O.R.C./an"), ox + 2, 16, 20, 4);
    e.emNrRegQRL = camp(antet, n("emNrRegQRL"), ox + 22, 16, 58, 4);
    text(antet, n("QRLabelAdresa"), QStringLiteral("Adresa:"), ox + 2, 20, 20, 4);
    e.emAdrQRL = camp(antet, n("emAdrQRL"), ox + 22, 20, 58, 8);
    e.emAdrQRL->wordWrap = true;
    text(antet, n("QRLabelJudet"), QStringLiteral("Judet"), ox + 2, 29, 20, 4);
    e.emJudetQRL = camp(antet, n("emJudetQRL"), ox + 22, 29, 58, 4);
    chenar(antet, n("QRShapeMonetar"), ox + 84, 8, 44, 28, 1);
    Label *titlu = text(antet, n("QRLabelMonetar"), QStringLiteral("MONETAR"), ox + 84, 9, 44, 6, true, 12);
    titlu->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    e.nrfactQRL = camp(antet, n("nrfactQRL"), ox + 85, 16, 42, 5, true, 8, Qt::AlignHCenter);
    Label *dataL = text(antet, n("QRLabelData"), QStringLiteral("Data (zi, luna, an)"), ox + 84, 23, 44, 4);
    dataL->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    e.dataQRL = camp(antet, n("dataQRL"), ox + 84, 28, 44, 5, false, 9, Qt::AlignHCenter);
    text(antet, n("QRLabelCasieria"), QStringLiteral("Casieria"), ox + 2, 39, 20, 5);
    e.casieriaQRL = camp(antet, n("casieriaQRL"), ox + 22, 39, 100, 5, true, 9);

    // Shared by the line value and the grand total, which also use the same position and width, so
    // the amounts line up in one column.
    const QString masca = QStringLiteral("###,###,###,##0.00###");
    // A line reads across as pieces, "buc X", denomination, unit and value, for instance 3 buc X
    // 50 giving 1.50 when the denomination's divisor is 100.
    Expr *bucati = expresie(detaliu, n("bucatiQRE"), QStringLiteral("Query1.bucati"), ox + 4, 0, 20, 5, Qt::AlignRight, 9);
    bucati->font.setUnderline(true);
    text(detaliu, n("QRLabelBuc"), QStringLiteral("buc X"), ox + 26, 0, 12, 5, false, 9);
    expresie(detaliu, n("cupiuraQRE"), QStringLiteral("Query1.cupiura"), ox + 38, 0, 18, 5, Qt::AlignRight, 9);
    expresie(detaliu, n("monedaQRE"), QStringLiteral("Query1.moneda"), ox + 58, 0, 16, 5, Qt::AlignLeft, 9);
    if (k.isEmpty())
        text(detaliu, n("QRLabelEgal"), QStringLiteral(" = "), ox + 74, 0, 6, 5, false, 9);
    Expr *valoare = expresie(detaliu, n("valoareQRE"), QStringLiteral("Query1.valoare"), ox + 80, 0, 36, 5,
                             Qt::AlignRight, 9);
    valoare->mask = masca;
    valoare->font.setUnderline(true);

    chenar(sumar, n("QRShapeSumar"), ox, 2, latimeExemplar, 44, 3);
    // The grey strip spans 3 to 10 mm and is inset 1 mm on each side, so it stays inside the frame
    // and behind the total's texts at 4 to 9 mm.
    Shape *banda = sumar->addShape(n("QRShapeTotal"), ShapeKind::Rectangle, ox + 1, 3, latimeExemplar - 2, 7);
    banda->brushColor = QColor(192, 192, 192);
    banda->brushStyle = Qt::SolidPattern;
    banda->penStyle = Qt::NoPen;
    text(sumar, n("QRLabelTotal"), QStringLiteral("Total"), ox + 4, 4, 20, 5, true, 10);
    Expr *valuta = expresie(sumar, n("codvalutaQRE"), QStringLiteral("Query1.codvaluta"), ox + 50, 4, 20, 5,
                            Qt::AlignHCenter, 10);
    valuta->font.setBold(true);
    // This is the total stored with the document, not a sum of the printed lines.
    Expr *total = expresie(sumar, n("totalQRE"), QStringLiteral("Query1.total"), ox + 80, 4, 36, 5, Qt::AlignRight, 10);
    total->font.setBold(true);
    total->font.setUnderline(true);
    total->mask = masca;
    Expr *explicatii = expresie(sumar, n("explicatiiQRE"), QStringLiteral("Query1.explicatii"), ox + 3, 11,
                                latimeExemplar - 6, 8, Qt::AlignLeft, 7);
    explicatii->wordWrap = true;
    Label *predator = text(sumar, n("QRLabelPredator"), QStringLiteral("Casier predator"), ox + 3, 21, 40, 4);
    predator->font.setUnderline(true);
    // The plain nume and prenume columns belong to the cashier handing over; the receiving one
    // uses the _1 aliases given in the query.
    expresie(sumar, n("predatorQRE"), QStringLiteral("Query1.nume + ' ' + Query1.prenume"), ox + 3, 26, 55, 4);
    Label *primitor = text(sumar, n("QRLabelPrimitor"), QStringLiteral("Casier primitor"), ox + 66, 21, 40, 4);
    primitor->font.setUnderline(true);
    expresie(sumar, n("primitorQRE"), QStringLiteral("Query1.nume_1 + ' ' + Query1.prenume_1"), ox + 66, 26, 55, 4);
    Label *responsabil = text(sumar, n("QRLabelResponsabil"), QStringLiteral("Responsabil"), ox + 3, 35, 22, 4);
    responsabil->font.setUnderline(true);
    text(sumar, n("QRLabelSemnatura"), QStringLiteral(":"), ox + 25, 35, 3, 4);
    sumar->addShape(n("QRShapeSemnatura"), ShapeKind::HorizontalLine, ox + 28, 38, 50, 1);
}

} // namespace

TrapMonetar1FM::TrapMonetar1FM()
    : TrapMonetar1FM(false)
{
}

// Differs from its base only by the flag, so code written for the one-copy form works on it
// unchanged.
TrapMonetarFM::TrapMonetarFM()
    : TrapMonetar1FM(true)
{
}

TrapMonetar1FM::TrapMonetar1FM(bool douaExemplare)
    : ReportForm(douaExemplare ? QStringLiteral("rapMonetarFM") : QStringLiteral("rapMonetar1FM"))
{
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    // Returns one row per denomination line, with the document's own columns repeated on each. The
    // cast keeps the value decimal: 50 * 3 / 100 gives 1.50 and not a truncated 1. The inner joins
    // mean a document lacking lines, a cash desk or either cashier returns no rows at all.
    Query1->setSql(QStringLiteral(
        "SELECT m.idmonetar, m.codvaluta, m.nrdoc, m.datadoc, m.total, m.ambalaje, m.serie, m.numar, cup.cupiura, "
        "round(CAST(cup.cupiura AS numeric(15,2)) * r.bucati / cup.fractie, 2) AS valoare, cup.moneda, r.bucati, "
        "c.dencasierie, a1.nume, a1.prenume, a2.nume AS nume_1, a2.prenume AS prenume_1, cup.ordine, m.explicatii "
        "FROM monetar m INNER JOIN reperemonetar r ON r.idmonetar = m.idmonetar "
        "INNER JOIN cupiura cup ON cup.idcupiura = r.idcupiura "
        "INNER JOIN casierie c ON c.idcasierie = m.idcasierie "
        "INNER JOIN angajat a1 ON a1.idang = m.idcasierpredator "
        "INNER JOIN angajat a2 ON a2.idang = m.idcasierprimitor "
        "WHERE m.idmonetar = :pidmonetar ORDER BY m.datadoc, m.idmonetar, cup.ordine"));
    raport->previewSettings.caption = QStringLiteral("Monetar");
    // With no rows there is nothing to print, which matches the document labels being left
    // unfilled in that case.
    raport->options.printIfEmpty = false;
    raport->units = Unit::Millimetres;
    raport->page.setPaper(PaperSize::A4, Orientation::Landscape);
    raport->setTopMargin(10);
    raport->setBottomMargin(10);
    raport->setLeftMargin(10);
    raport->setRightMargin(10);
    // Both copies share these bands, so each query row prints once in either half. The heights
    // leave room for the frames: 47 mm in 50, 5 mm fields in 5.5, and 2 + 44 = 46 mm in 48.
    Band *antet = raport->addBand(QStringLiteral("PageHeaderBand1"), BandKind::PageHeader, 50);
    Band *detaliu = raport->addBand(QStringLiteral("DetailBand1"), BandKind::Detail, 5.5);
    Band *sumar = raport->addBand(QStringLiteral("SummaryBand1"), BandKind::Summary, 48);
    exemplar(antet, detaliu, sumar, 0, QString(), exemplar1);
    if (douaExemplare)
        exemplar(antet, detaliu, sumar, deplasareExemplar2, QStringLiteral("2"), exemplar2);
    // Ties the detail band to the query, which is still closed here because its parameter is not
    // yet known.
    raport->setDataSet(Query1);
}
