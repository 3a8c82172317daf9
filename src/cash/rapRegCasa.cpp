/*
 * Lays out a printed cash register in code: a title band with company details and a date box,
 * column headings, one detail row and a page footer. Two small constructors pass a flag to a
 * shared one, which uses it to choose the form name, the title, the column widths and whether the
 * currency columns exist. The shared constructor creates the query and attaches it to the report,
 * but gives it no SQL and does not open it. Header values get a position and a font here, and
 * their text has to be set on the member pointers before printing.
 */
#include "cash/rapRegCasa.h"
#include "cash/eticheteRaport.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/report.h"

using namespace platform::report;

namespace {

using eticheteRaport::camp;
using eticheteRaport::text;

// Caption and width in millimetres of one column. Its position in the list is the k used below for
// start, width and expression, so inserting a column means renumbering the expr calls after it.
struct ColoanaRegCasa
{
    const char *titlu;
    double latime;
};

} // namespace

// Takes the plain layout, in which valutaQRL, cursschimbQRE and echivalentronQRE stay null; code
// that handles both forms through this class must test them first.
TrapRegCasaFM::TrapRegCasaFM()
    : TrapRegCasaFM(false)
{
}

TrapRegCasaFMValuta::TrapRegCasaFMValuta()
    : TrapRegCasaFM(true)
{
}

TrapRegCasaFM::TrapRegCasaFM(bool valuta)
    : ReportForm(valuta ? QStringLiteral("rapRegCasaFMValuta") : QStringLiteral("rapRegCasaFM"))
{
    // principalFM() is dereferenced at once, so the main form must exist before this report is
    // built. The object name set next matches the Query1 prefix in the expressions; keep them
    // alike.
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    raport->units = Unit::Millimetres;
    raport->page.setPaper(PaperSize::A4, Orientation::Landscape);
    raport->setTopMargin(12.7);
    raport->setBottomMargin(12.7);
    raport->setRightMargin(12.7);
    raport->setLeftMargin(17.78);

    // Usable width: 297 - 12.7 - 17.78 = 266.52 mm. It repeats the margins set above, so change
    // them together. The column widths add up to 259 mm in the plain form and 258.6 mm in the
    // currency form, and must stay within it.
    const double latime = 297 - 12.7 - 17.78;
    Band *titlu = raport->addBand(QStringLiteral("QRBand1"), BandKind::Title, 36);
    // In the currency form the title is right-aligned in a box ending at latime / 2 + 25, and
    // valutaQRL starts 1 mm later, so the two underlined texts read as one heading. The plain form
    // centres its title.
    QRLabel1 = text(titlu, QStringLiteral("QRLabel1"), valuta ? QStringLiteral("REGISTRU DE CASA IN VALUTA")
                                                              : QStringLiteral("REGISTRU DE CASA"),
                    latime / 2 - 40, 0, valuta ? 65 : 80, 6, true, 12);
    QRLabel1->alignment = valuta ? Qt::AlignRight : Qt::AlignHCenter;
    QRLabel1->font.setUnderline(valuta);
    if (valuta) {
        valutaQRL = camp(titlu, QStringLiteral("valutaQRL"), latime / 2 + 26, 0, 20, 6, true, 12);
        valutaQRL->font.setUnderline(true);
    }
    casierieQRL = camp(titlu, QStringLiteral("casierieQRL"), latime / 2 - 40, 7, 80, 5, false, 10, Qt::AlignHCenter);
    const struct
    {
        const char *eticheta;
        Label **camp;
        const char *nume;
    } antet[] = {{"Firma:", &firmaQRL, "firmaQRL"},   {"CIF :", &cifQRL, "cifQRL"},
                 {"Nr. R.C. :", &nrregcomQRL, "nrregcomQRL"}, {"Adresa :", &adresaQRL, "adresaQRL"},
                 {"Judet :", &judetQRL, "judetQRL"}, {"Capital social :", &capitalsocialQRL, "capitalsocialQRL"}};
    double y = 0;
    int i = 0;
    for (const auto &a : antet) {
        // Tested before ++i below, so only the first row is bold and 10 point. It advances y by 6
        // and the others by 5: rows start at 0, 6, 11, 16, 21 and 26, inside the 36 mm band.
        const bool firma = i == 0;
        text(titlu, QStringLiteral("QRLabelAntet%1").arg(++i), QString::fromLatin1(a.eticheta), 0, y, 22, 5, firma,
             firma ? 10 : 8);
        *a.camp = camp(titlu, QString::fromLatin1(a.nume), 22, y, 90, 5, firma, firma ? 10 : 8);
        y += firma ? 6 : 5;
    }
    QRMemo4 = titlu->addMemo(QStringLiteral("QRMemo4"), latime / 2 + 20, 12, 74, 21);
    QRMemo4->font.setPointSize(8);
    QRMemo4->wordWrap = true;
    const double xData = latime - 36;
    Label *dataL = text(titlu, QStringLiteral("QRLabelData"), QStringLiteral("Data"), xData, 0, 36, 5, false, 8);
    dataL->alignment = Qt::AlignHCenter;
    dataL->frame.setAll(true);
    const char *parti[] = {"Zi", "Luna", "An"};
    Label **valori[] = {&ziQRL, &lunaQRL, &anQRL};
    const char *numeValori[] = {"ziQRL", "lunaQRL", "anQRL"};
    for (int k = 0; k < 3; ++k) {
        Label *p = text(titlu, QStringLiteral("QRLabelDP%1").arg(k), QString::fromLatin1(parti[k]), xData + 12 * k, 5,
                        12, 5);
        p->alignment = Qt::AlignHCenter;
        p->frame.setAll(true);
        *valori[k] = camp(titlu, QString::fromLatin1(numeValori[k]), xData + 12 * k, 10, 12, 6, false, 10,
                          Qt::AlignHCenter);
        (*valori[k])->frame.setAll(true);
    }

    const QList<ColoanaRegCasa> coloane = valuta
                                       ? QList<ColoanaRegCasa>{{"Nr.crt.", 9.0},   {"Explicatii", 57.2}, {"Firma", 38.1},
                                                        {"Data", 18.0},     {"Document", 23.5},   {"Seria", 26.2},
                                                        {"Incasare", 21.2}, {"Plata", 21.7},      {"Curs", 13.5},
                                                        {"Contraval. in RON", 30.2}}
                                       : QList<ColoanaRegCasa>{{"Nr.crt.", 9.0},   {"Explicatii", 74.3}, {"Firma", 46.8},
                                                        {"Data", 18.0},     {"Document", 28.8},   {"Seria", 25.7},
                                                        {"Incasare", 27.0}, {"Plata", 29.4}};
    Band *capColoane = raport->addBand(QStringLiteral("QRBand2"), BandKind::ColumnHeader, 7);
    Band *detaliu = raport->addBand(QStringLiteral("QRBand3"), BandKind::Detail, 5);
    double x = 0;
    // Left edges of the columns, gathered while the headings are placed. After the loop x is the
    // table's right edge, which the ruled lines need.
    QList<double> inceput;
    for (int k = 0; k < coloane.size(); ++k) {
        inceput << x;
        Label *c = text(capColoane, QStringLiteral("QRLabelCol%1").arg(k), QString::fromLatin1(coloane[k].titlu), x, 0,
                        coloane[k].latime, 7, true, 8);
        c->alignment = Qt::AlignCenter;
        c->wordWrap = true;
        c->frame.setAll(true);
        x += coloane[k].latime;
    }
    const int marime = valuta ? 9 : 8;
    // Adds the field for column k, inset by 0.5 mm on both sides to keep clear of the vertical
    // lines. With creste the text wraps and the field may grow in height; amounts and dates pass
    // false and stay on one line.
    auto expr = [&](const QString &nume, const QString &expresie, int k, Qt::Alignment aliniere, bool creste,
                    const QString &masca = QString()) {
        Expr *e = detaliu->addExpr(nume, expresie, inceput[k] + 0.5, 0, coloane[k].latime - 1, 5);
        e->font.setPointSize(k == 1 ? 8 : marime);
        e->alignment = aliniere | Qt::AlignVCenter;
        e->mask = masca;
        e->wordWrap = creste;
        e->autoStretch = creste;
        return e;
    };
    // Column 0 is a row counter, not a query field. Its width of 9 repeats the first entry of both
    // column lists.
    SysData *nrCrt = detaliu->addSysData(QStringLiteral("QRSysData1"), SystemData::DetailNumber, 0, 0, 9, 5);
    nrCrt->font.setPointSize(marime);
    nrCrt->alignment = Qt::AlignCenter;
    explicatiiQRE = expr(QStringLiteral("explicatiiQRE"), QStringLiteral("Query1.explicatii"), 1, Qt::AlignLeft, true);
    firmaQRE = expr(QStringLiteral("firmaQRE"), QStringLiteral("Query1.denfirma"), 2, Qt::AlignLeft, true);
    dataopQRE = expr(QStringLiteral("dataopQRE"), QStringLiteral("Query1.datadocplata"), 3, Qt::AlignHCenter, false);
    documentQRE = expr(QStringLiteral("documentQRE"), QStringLiteral("Query1.document"), 4, Qt::AlignLeft, true);
    seriaQRE = expr(QStringLiteral("seriaQRE"), QStringLiteral("Query1.seria"), 5, Qt::AlignLeft, true);
    // A zero amount prints as blank, so a row shows a figure only on the side where money moved.
    incasareQRE = expr(QStringLiteral("incasareQRE"), QStringLiteral("IF(Query1.incasare = 0,'',Query1.incasare)"), 6,
                       Qt::AlignRight, false, QStringLiteral("###,###,###,##0.00"));
    plataQRE = expr(QStringLiteral("plataQRE"), QStringLiteral("IF(Query1.plata = 0,'',Query1.plata)"), 7, Qt::AlignRight,
                    false, valuta ? QStringLiteral("###,###,###,##0.00") : QStringLiteral("##,###,###,##0.00"));
    if (valuta) {
        cursschimbQRE = expr(QStringLiteral("cursschimbQRE"), QStringLiteral("Query1.cursschimb"), 8, Qt::AlignRight,
                             false, QStringLiteral("###,###,###,###.#####"));
        echivalentronQRE = expr(QStringLiteral("echivalentronQRE"),
                                QStringLiteral("IF(Query1.echivalentron = 0,'',Query1.echivalentron)"), 9,
                                Qt::AlignRight, false, QStringLiteral("###,###,###,##0.00"));
    }
    // Vertical lines between the columns and a line under each row.
    for (int k = 0; k <= coloane.size(); ++k) {
        // There is one line more than there are columns: the extra pass has no inceput entry and
        // takes x, the right edge. Shifting by 0.5 centres the 1 mm shape on the boundary.
        const double xl = k < coloane.size() ? inceput[k] : x;
        detaliu->addShape(QStringLiteral("QRShapeV%1").arg(k), ShapeKind::VerticalLine, xl - 0.5, 0, 1, 5);
    }
    detaliu->addShape(QStringLiteral("QRShapeH"), ShapeKind::HorizontalLine, 0, 4.5, x, 1);

    Band *subsol = raport->addBand(QStringLiteral("QRBand4"), BandKind::PageFooter, 8);
    text(subsol, QStringLiteral("QRLabelCasier"), QStringLiteral("Casier"), latime * 0.75, 1, 30, 5, false, 9);
    paginaQRE = subsol->addExpr(QStringLiteral("paginaQRE"), QString(), latime / 2 - 20, 1, 40, 5);
    paginaQRE->alignment = Qt::AlignHCenter;
    paginaQRE->font.setPointSize(9);
    raport->setDataSet(Query1);
}
