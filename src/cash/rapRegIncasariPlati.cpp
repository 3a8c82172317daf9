/*
 * Lays out a portrait journal of receipts and payments, split into cash and bank, over the rows of
 * one query. The column table drives the geometry: the heading loop turns widths into start
 * positions, and the row fields, ruled lines and totals are then placed by column index. Page
 * totals and general totals come from the same helper and differ in whether they restart after
 * printing. The constructor neither sets SQL nor opens the query, and leaves the company labels
 * without text, so both have to be supplied before the report runs.
 */
#include "cash/rapRegIncasariPlati.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/report.h"

using namespace platform::report;

namespace {

// Adds a fixed caption with its font and alignment. Callers pass only the horizontal alignment,
// since vertical centring is added here.
Label *textRapRegIncasariPlati(Container *c, const QString &nume, const QString &caption, double x, double y, double w, double h,
            bool bold = false, int marime = 8, Qt::Alignment aliniere = Qt::AlignLeft)
{
    Label *l = c->addCaption(nume, caption, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    l->alignment = aliniere | Qt::AlignVCenter;
    return l;
}

} // namespace

TrapRegIncasariPlatiTestFM::TrapRegIncasariPlatiTestFM()
    : ReportForm(QStringLiteral("rapRegIncasariPlatiTestFM"))
{
    // The main form must already exist, because its database connection is taken here through an
    // unchecked pointer.
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    raport->units = Unit::Millimetres;
    raport->page.setPaper(PaperSize::A4, Orientation::Portrait);
    raport->previewSettings.caption = QStringLiteral("Registru Incasari Plati TEST");
    raport->setTopMargin(10);
    raport->setBottomMargin(10);
    raport->setLeftMargin(10);
    raport->setRightMargin(10);
    // A4 is 210 mm wide, less two margins of 10. The columns fill it exactly: 9 + 17 + 22 + 18 +
    // 38 + 26 + 4 x 15 = 190, so widening one means narrowing another.
    const double latime = 190;

    Band *titlu = raport->addBand(QStringLiteral("QRBand1"), BandKind::Title, 30);
    // Holds the address of the member beside its caption, so that one loop can create the label
    // and store it in the right pointer.
    const struct
    {
        const char *eticheta;
        Label **camp;
        const char *nume;
    } antet[] = {{"Firma:", &firmaQRL, "firmaQRL"}, {"CIF:", &cifQRL, "cifQRL"}, {"Adresa:", &adresaQRL, "adresaQRL"},
                 {"Judet:", &judetQRL, "judetQRL"}};
    double y = 0;
    int i = 0;
    for (const auto &a : antet) {
        // The company's row is bold, its caption as well as its value.
        const bool primul = ++i == 1;
        textRapRegIncasariPlati(titlu, QStringLiteral("QRLabelAntet%1").arg(i), QString::fromLatin1(a.eticheta), 0, y, 16, 4.5,
                                primul);
        *a.camp = titlu->addLabel(QString::fromLatin1(a.nume), 16, y, 110, 4.5);
        (*a.camp)->font.setPointSize(8);
        (*a.camp)->font.setBold(primul);
        y += 4.5;
    }
    textRapRegIncasariPlati(titlu, QStringLiteral("QRLabelPagina"), QStringLiteral("Pagina   ..........."), latime - 45, 0, 45, 5, true);
    textRapRegIncasariPlati(titlu, QStringLiteral("QRLabelTitlu"), QStringLiteral("REGISTRU - JURNAL DE INCASARI PLATI"), 0, 21, latime, 7,
         true, 12, Qt::AlignHCenter);

    struct Coloana
    {
        const char *titlu;
        double latime;
    };
    // The code below relies on ten entries with the four amounts at 6 to 9, in the order cash in,
    // bank in, cash out, bank out. Adding or moving a column means changing the loop limits and
    // those indexes as well.
    const Coloana coloane[] = {{"Nr.crt.", 9},  {"Data", 17},    {"Document", 22}, {"Seria", 18},
                               {"Felul operatiunii (explicatii)", 38}, {"Firma", 26}, {"Numerar", 15},
                               {"Banca", 15},   {"Numerar", 15}, {"Banca", 15}};
    Band *cap = raport->addBand(QStringLiteral("QRBand2"), BandKind::ColumnHeader, 10);
    Band *detaliu = raport->addBand(QStringLiteral("QRBand3"), BandKind::Detail, 5);
    double x = 0;
    QList<double> inceput;
    for (int k = 0; k < 10; ++k) {
        inceput << x;
        // Amount headings take only the lower 5 mm of the 10 mm band, leaving the upper half for
        // the group captions added after this loop.
        const bool suma = k >= 6;
        Label *c = textRapRegIncasariPlati(cap, QStringLiteral("QRLabelCol%1").arg(k), QString::fromLatin1(coloane[k].titlu), x,
                        suma ? 5 : 0, coloane[k].latime, suma ? 5 : 10, true, 7, Qt::AlignHCenter);
        c->wordWrap = true;
        c->frame.setAll(true);
        x += coloane[k].latime;
    }
    // Each group caption spans two columns: 130 to 160 mm for receipts and 160 to 190 mm for
    // payments. Doubling the first width is right only while both columns of a pair are equally
    // wide.
    for (int k : {6, 8}) {
        Label *c = textRapRegIncasariPlati(cap, QStringLiteral("QRLabelGrup%1").arg(k), k == 6 ? QStringLiteral("Incasari") : QStringLiteral("Plati"),
                        inceput[k], 0, coloane[k].latime * 2, 5, true, 7, Qt::AlignHCenter);
        c->frame.setAll(true);
    }
    // Places a row field in column k, 0.5 mm in from either side so that it clears the vertical
    // lines. It has to come after the heading loop, which fills inceput.
    auto expr = [&](const QString &nume, const QString &e, int k, Qt::Alignment aliniere, const QString &masca = {}) {
        Expr *x_ = detaliu->addExpr(nume, e, inceput[k] + 0.5, 0, coloane[k].latime - 1, 5);
        x_->font.setPointSize(7);
        x_->alignment = aliniere | Qt::AlignVCenter;
        x_->mask = masca;
        return x_;
    };
    SysData *nr = detaliu->addSysData(QStringLiteral("QRSysData1"), SystemData::DetailNumber, 0, 0, 9, 5);
    nr->font.setPointSize(7);
    nr->alignment = Qt::AlignCenter;
    dataopQRE = expr(QStringLiteral("dataopQRE"), QStringLiteral("Query1.datadocplata"), 1, Qt::AlignHCenter);
    documentQRE = expr(QStringLiteral("documentQRE"), QStringLiteral("Query1.document"), 2, Qt::AlignLeft);
    seriaQRE = expr(QStringLiteral("seriaQRE"), QStringLiteral("Query1.seria"), 3, Qt::AlignLeft);
    explicatiiQRE = expr(QStringLiteral("explicatiiQRE"), QStringLiteral("Query1.explicatii"), 4, Qt::AlignLeft);
    firmaQRE = expr(QStringLiteral("firmaQRE"), QStringLiteral("Query1.denfirma"), 5, Qt::AlignLeft);
    const QString m1 = QStringLiteral("###,###,###,##0.00");
    const QString m2 = QStringLiteral("##,###,###,##0.00");
    // The four amount fields print blank for zero, which leaves visible only the kind of movement
    // a row holds.
    incasareNumerarQRE = expr(QStringLiteral("incasareNumerarQRE"),
                              QStringLiteral("IF(Query1.incasarenumerar = 0,'',Query1.incasarenumerar)"), 6, Qt::AlignRight, m1);
    incasareBancaQRE = expr(QStringLiteral("incasareBancaQRE"),
                            QStringLiteral("IF(Query1.incasarebanca = 0,'',Query1.incasarebanca)"), 7, Qt::AlignRight, m1);
    plataNumerarQRE = expr(QStringLiteral("plataNumerarQRE"),
                           QStringLiteral("IF(Query1.platanumerar = 0,'',Query1.platanumerar)"), 8, Qt::AlignRight, m2);
    plataBancaQRE = expr(QStringLiteral("plataBancaQRE"), QStringLiteral("IF(Query1.platabanca = 0,'',Query1.platabanca)"),
                         9, Qt::AlignRight, m2);
    for (int k = 0; k <= 10; ++k)
        detaliu->addShape(QStringLiteral("QRShapeV%1").arg(k), ShapeKind::VerticalLine, (k < 10 ? inceput[k] : x) - 0.5,
                          0, 1, 5);
    detaliu->addShape(QStringLiteral("QRShapeH"), ShapeKind::HorizontalLine, 0, 4.5, x, 1);

    const char *campuri[] = {"incasarenumerar", "incasarebanca", "platanumerar", "platabanca"};
    // Adds four sums to a band, one under each amount column; campuri must keep the column order,
    // because k picks both the field and the position 6 + k. With pePagina the sum is cleared
    // after printing and so covers one page, otherwise it runs on to the end. The prefix keeps the
    // expression names of the two bands apart.
    auto sume = [&](Band *b, const QString &prefix, bool pePagina) {
        for (int k = 0; k < 4; ++k) {
            Expr *e = b->addExpr(prefix + QString::number(k), QStringLiteral("sum(Query1.%1)").arg(QString::fromLatin1(campuri[k])),
                                 inceput[6 + k], 1, coloane[6 + k].latime - 0.5, 5);
            e->font.setPointSize(7);
            e->font.setBold(true);
            e->alignment = Qt::AlignRight | Qt::AlignVCenter;
            e->mask = k < 2 ? m1 : m2;
            e->resetAfterPrint = pePagina;
        }
    };
    Band *sumar = raport->addBand(QStringLiteral("QRBand4"), BandKind::Summary, 30);
    textRapRegIncasariPlati(sumar, QStringLiteral("QRLabelTotalGeneral"), QStringLiteral("Total General"), inceput[4], 1, 60, 5, true);
    sume(sumar, QStringLiteral("totalGeneralQRE"), false);
    textRapRegIncasariPlati(sumar, QStringLiteral("QRLabelIncasari"), QStringLiteral("Incasari"), inceput[6], 8, 30, 5, true, 8, Qt::AlignHCenter);
    textRapRegIncasariPlati(sumar, QStringLiteral("QRLabelPlati"), QStringLiteral("Plati"), inceput[8], 8, 30, 5, true, 8, Qt::AlignHCenter);
    textRapRegIncasariPlati(sumar, QStringLiteral("QRLabelTotal"), QStringLiteral("Total"), inceput[4], 13, 60, 5, true);
    // Combined figures under the general totals, each 30 mm wide to cover a pair of columns. With
    // receipts of 100 cash and 50 bank, and payments of 30 cash and 20 bank, they give 150, 50 and
    // a balance of 100. The balance counts only the query's rows; no opening amount is added.
    const struct
    {
        const char *nume;
        const char *e;
        double xx;
        double yy;
    } totaluri[] = {
        {"totalIncasariQRE", "sum(Query1.incasarenumerar + Query1.incasarebanca)", inceput[6], 13},
        {"totalPlatiQRE", "sum(Query1.platanumerar + Query1.platabanca)", inceput[8], 13},
        {"soldQRE", "sum(Query1.incasarenumerar + Query1.incasarebanca) - sum(Query1.platanumerar + Query1.platabanca)",
         inceput[6], 20},
    };
    textRapRegIncasariPlati(sumar, QStringLiteral("QRLabelSold"), QStringLiteral("SOLD = Incasari - Plati"), inceput[4], 20, 60, 5, true);
    for (const auto &t : totaluri) {
        Expr *e = sumar->addExpr(QString::fromLatin1(t.nume), QString::fromLatin1(t.e), t.xx, t.yy, 30, 5);
        e->font.setPointSize(8);
        e->font.setBold(true);
        e->alignment = Qt::AlignRight | Qt::AlignVCenter;
        e->mask = m1;
    }
    Band *subsol = raport->addBand(QStringLiteral("QRBand5"), BandKind::PageFooter, 7);
    textRapRegIncasariPlati(subsol, QStringLiteral("QRLabelTotalPagina"), QStringLiteral("Total Pagina"), inceput[4], 1, 60, 5, true);
    // Sits in the page footer with resetting on. Two pages with cash receipts of 70 and 30 show 70
    // and 30 at their feet, and 100 in the summary.
    sume(subsol, QStringLiteral("totalPaginaQRE"), true);
    raport->setDataSet(Query1);
}
