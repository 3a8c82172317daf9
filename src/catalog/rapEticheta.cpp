/*
 * Builds the shelf label report: a query over the product catalogue and one detail band that
 * prints each product's label three times side by side. The constructor lays the band out from the
 * kCampuri table and opens nothing, so the caller puts the text from sqlEticheta into Query1 and
 * opens it before previewing. While printing, the band's beforePrint handler looks at the current
 * row and switches off the fields whose text is blank. Field names tie the parts together: the
 * table, the handler and the stored layout find components by them.
 */
#include "catalog/rapEticheta.h"

#include "app/principal.h"
#include "platform/db/query.h"

using namespace platform::report;

namespace {

// Design values of one label field, in pixels, for the leftmost copy; the constructor derives the
// other two copies from it.
struct CampEticheta
{
    const char *nume;
    const char *expresie; // empty: the fixed text "RON"
    int left;
    int top;
    int width;
    int height;
    int font;
    bool bold;
    Qt::Alignment aliniere;
    Qt::GlobalColor culoare;
    bool rand; // word-wrapped
};

// The names are also the keys of the stored layout in setariproprietati and of kGoale below, so a
// rename has to be made in all of them.
const CampEticheta kCampuri[] = {
    {"denReperQRE", "Query1.denreper_ro", 0, 0, 170, 20, 12, false, Qt::AlignLeft, Qt::red, true},
    {"pretCuTVAQRE", "Query1.pretcutva", 0, 20, 142, 20, 10, true, Qt::AlignRight, Qt::green, false},
    {"monedaQRL", "", 142, 20, 29, 20, 10, false, Qt::AlignLeft, Qt::cyan, false},
    {"pretReferintaQRE", "Query1.sirpretreferinta", 0, 40, 110, 20, 10, false, Qt::AlignRight, Qt::darkCyan, false},
    {"cantPachetQRE", "Query1.sircantpachet", 116, 40, 55, 20, 10, false, Qt::AlignRight, Qt::darkYellow, false},
    {"codQRE", "Query1.cod", 1, 60, 170, 20, 12, false, Qt::AlignLeft, Qt::magenta, true},
};

// The left of copies "1" and "2" at design time.
const int kStangaCopii[] = {232, 464};

} // namespace

QString TrapEtichetaFM::sqlEticheta(const QString &conditie, const QString &ordine)
{
    // A faratva of 0 means gn.pret already holds VAT. Otherwise VAT is added: a price of 10 at 19
    // percent gives 11.90. A product without a gest_nom row gets NULL here, which ends as a blank
    // price.
    const QString cuTva = QStringLiteral(
        "round(CASE WHEN gn.faratva = 0 THEN gn.pret ELSE gn.pret + gn.pret * ct.cotatva / 100 END, 2)");
    // The price expression is spliced in twice, as pretcutva and inside the reference price, so
    // both start from the same rounded value. With 11.90, a reference quantity of 1 and a pack of
    // 0.5 the text is "23.8 RON / " plus the unit, trim_scale having dropped the last zero. A
    // missing or zero pack takes the ELSE branch, which avoids dividing by zero.
    return QStringLiteral("SELECT dr.denreper_ro, n.cod, n.um, n.idreper, gn.idgestiune, g.cod AS codgestiune, g.den, "
                          "ct.cotatva, n.idcotatva, gn.codvaluta, gn.faratva, gn.pret, a.descracciza, n.valacciza, "
                          "lg.denlocgestiune, gp.dengrupaprodus, n.cantaribil, n.fractie, n.cantpachet, "
                          "n.cantreferinta, n.umreferinta, dr.eticheta, ")
           + cuTva + QStringLiteral(" AS pretcutva, "
                                    "round(CASE WHEN gn.faratva = 1 THEN gn.pret ELSE gn.pret / (1 + ct.cotatva / 100) "
                                    "END, 2) AS pretfaratva, "
                                    "COALESCE(trim_scale(n.cantpachet)::text, '') || ' ' || COALESCE(n.umreferinta, '') "
                                    "AS sircantpachet, "
                                    "CASE WHEN COALESCE(n.cantpachet, 0) <> 0 THEN trim_scale(round(")
           + cuTva + QStringLiteral(" * n.cantreferinta / n.cantpachet, 2))::text || ' RON / ' || "
                                    "COALESCE(n.umreferinta, '') ELSE '' END AS sirpretreferinta "
                                    "FROM nomenclator n LEFT JOIN gest_nom gn ON n.idreper = gn.idreper "
                                    "LEFT JOIN denreper dr ON n.iddenreper = dr.iddenreper "
                                    "LEFT JOIN gestiune g ON gn.idgestiune = g.idgestiune "
                                    "LEFT JOIN cotatva ct ON n.idcotatva = ct.idcotatva "
                                    "LEFT JOIN accize a ON n.idacciza = a.idacciza "
                                    "LEFT JOIN locgestiune lg ON gn.idlocgestiune = lg.idlocgestiune "
                                    "LEFT JOIN grupaprodus gp ON gn.idgrupaprodus = gp.idgrupaprodus ")
           + (conditie.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditie + QLatin1Char(' ')) + ordine;
}

TrapEtichetaFM::TrapEtichetaFM()
    : ReportForm(QStringLiteral("rapEtichetaFM"))
{
    raport->units = Unit::Pixels;
    raport->page.setPaper(PaperSize::A4);
    raport->page.setMargins(12.7, 12.7, 15, 10);
    raport->previewSettings.zoom = PreviewZoom::PageWidth;
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    raport->setDataSet(Query1);

    Band *banda = raport->addBand(QStringLiteral("QRBand1"), BandKind::Detail, 89);
    banda->color = Qt::yellow;
    banda->frame.bottom = true;
    banda->frame.style = Qt::DotLine;
    for (const CampEticheta &c : kCampuri) {
        for (int copie = 0; copie < 3; ++copie) {
            const QString nume = QLatin1String(c.nume) + (copie == 0 ? QString() : QString::number(copie));
            // Copy 0 sits at the design left; copies 1 and 2 are shifted by 232 and 464, so
            // monedaQRL lands at 142, 374 and 606.
            const int stanga = copie == 0 ? c.left : kStangaCopii[copie - 1] + c.left;
            TextComponent *t = nullptr;
            if (*c.expresie) {
                Expr *e = banda->addExpr(nume, QLatin1String(c.expresie), stanga, c.top, c.width, c.height);
                // Only this field shows a bare number and needs two fixed decimals; the reference
                // price and pack quantity arrive from the query as finished text.
                if (QLatin1String(c.nume) == QLatin1String("pretCuTVAQRE"))
                    e->mask = QStringLiteral("###########0.00");
                t = e;
            } else {
                t = banda->addCaption(nume, QStringLiteral("RON"), stanga, c.top, c.width, c.height);
            }
            t->font.setFamily(QStringLiteral("Arial"));
            t->font.setPointSize(c.font);
            t->font.setBold(c.bold);
            t->alignment = c.aliniere;
            // The settings window reads these colours back from the components to paint its
            // legend.
            t->color = c.culoare;
            t->wordWrap = c.rand;
        }
    }
    // A price, reference price or pack quantity with an empty text is not
    // printed; the other labels of the row keep theirs.
    banda->beforePrint = [this](Band &, bool &) {
        static const char *const kGoale[][2] = {{"pretCuTVAQRE", "pretcutva"},
                                                {"pretReferintaQRE", "sirpretreferinta"},
                                                {"cantPachetQRE", "sircantpachet"}};
        for (const auto &g : kGoale) {
            // Trimming matters for sircantpachet: with neither quantity nor unit the query still
            // yields the single blank between them.
            const bool gol = Query1->field(QLatin1String(g[1])).asString().trimmed().isEmpty();
            for (const QString &sufix : {QString(), QStringLiteral("1"), QStringLiteral("2")}) {
                // The flag is written on every row, in both directions, because the same
                // components serve all rows; a field switched off for one product has to come back
                // for the next.
                if (Component *c = findComponent(QLatin1String(g[0]) + sufix))
                    c->enabled = !gol;
            }
        }
    };
}
