/*
 * Lays out the invoice page and drives its print events, with one layout method serving the
 * different variants. The constructor has construieste() create the query, bands, fields and
 * column lines, and then attaches the handlers. During a run the handlers warn about unsaved data,
 * shade rows, size the footer and record the printing, sharing the row counter, the preview state
 * and Query1. The flags in reguli switch these steps and are read when an event fires, so they can
 * still be changed after construction. The specimen picture and the print counter work without a
 * form.
 */
#include "invoicing/rapFactServ2007.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

using namespace platform::report;

namespace {

// Report pixels (96 per inch) in millimetres, the unit the form is designed in.
double px(double pixeli)
{
    // For example, 96 px give 25.4 mm and 258 px about 68.3 mm.
    return pixeli * kMmPerInch / kPixelsPerInch;
}

Label *legendaRapFactServ2007(Container *c, const char *nume, const QString &text, double x, double y, double w, double h,
               bool bold = false, int marime = 7)
{
    Label *l = c->addCaption(QLatin1String(nume), text, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    return l;
}

// Adds an empty field to be filled later. Wrapping depends on the height alone: the 7 mm name and
// address boxes wrap, the 3.5 mm ones keep one line, so making a box taller than 5 mm also turns
// wrapping on.
Label *campRapFactServ2007(Container *c, const char *nume, double x, double y, double w, double h, bool bold = false,
            int marime = 7)
{
    Label *l = c->addLabel(QLatin1String(nume), x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    l->wordWrap = h > 5;
    return l;
}

Label *sumaRapFactServ2007(Container *c, const char *nume, double x, double y, double w, double h, bool bold = true)
{
    Label *l = campRapFactServ2007(c, nume, x, y, w, h, bold, 8);
    l->alignment = Qt::AlignRight;
    return l;
}

Expr *expresie(Container *c, const char *nume, const QString &text, double x, double y, double w, double h,
               const QString &masca = QString(), bool dreapta = false)
{
    Expr *e = c->addExpr(QLatin1String(nume), text, x, y, w, h);
    e->font.setPointSize(8);
    e->mask = masca;
    if (dreapta)
        e->alignment = Qt::AlignRight;
    return e;
}

// Adds a column line directly on the page. 329 px is 87.05 mm, the 12.7 mm top margin plus the
// 74.35 mm of QRBand1, so the line starts at the column captions; 159 mm takes it to about 246 mm,
// where the closing band begins. A change to those band heights must be carried over here.
Shape *linieVerticala(Report *r, const char *nume, double leftPx)
{
    Shape *s = r->addShape(QLatin1String(nume), ShapeKind::VerticalLine, 0, px(329), px(1), 159);
    // The position arrives in pixels, based on the left edge of a band, so it is set apart from
    // the millimetre values above; a fraction is cut off.
    s->setLeft(int(leftPx));
    return s;
}

} // namespace

// Draws the specimen mark used by both the invoice and the receipt. The background is transparent
// and the letters are outlines without fill, so what lies beneath stays readable. The text
// positions are baselines within the 253 by 81 pixel image. Drawing text needs a running
// QGuiApplication.
QImage imagineSpecimen()
{
    QImage imagine(253, 81, QImage::Format_ARGB32);
    imagine.fill(Qt::transparent);
    QPainter p(&imagine);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cale;
    QFont mare(QStringLiteral("Sans"), 30, QFont::Bold);
    QFont mic(QStringLiteral("Sans"), 14, QFont::Bold);
    cale.addText(14, 40, mare, QStringLiteral("SPECIMEN"));
    cale.addText(18, 72, mic, QStringLiteral("DOCUMENT NESALVAT"));
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cale);
    return imagine;
}

TrapFactServ2007FM::TrapFactServ2007FM()
    : TrapFactServ2007FM(QStringLiteral("rapFactServ2007FM"), Varianta::Standard)
{
}

// m_douaCoduri has to be known before construieste() runs, as it chooses the column list. The
// handlers come after that call because QRBand3 and QRBand5 do not exist before it.
TrapFactServ2007FM::TrapFactServ2007FM(const QString &nume, Varianta varianta)
    : ReportForm(nume)
    , m_varianta(varianta)
    , m_douaCoduri(varianta == Varianta::DouaCoduri || varianta == Varianta::DinAvizeDouaCoduri)
{
    construieste();
    // Variants other than Standard start with these three rules off; a handler that finds its rule
    // off skips that step.
    if (m_varianta != Varianta::Standard) {
        reguli.numarPagina = false;
        reguli.cnpLaInceputPagina = false;
        reguli.subsolUltimaPagina = false;
    }
    raport->beforePrint = [this](Report &r, bool &print) { raportBeforePrint(r, print); };
    raport->afterPrint = [this](Report &r) { raportAfterPrint(r); };
    raport->startPage = [this](Report &r) { raportStartPage(r); };
    QRBand3->beforePrint = [this](Band &b, bool &print) { QRBand3BeforePrint(b, print); };
    QRBand5->beforePrint = [this](Band &b, bool &print) { QRBand5BeforePrint(b, print); };
}

// Creates the page content, mostly in millimetres, from top to bottom. Captions, line fields,
// subtotals and the amount totals take their place from one list of column boundaries through x()
// and w(), which keeps them aligned when a boundary moves. Some members stay null in some variants
// (QRLabel17, QRLabel22, paginaQRE, QRExpr3, QRExpr4, QRShape15, QRShape16), so test them before
// use.
void TrapFactServ2007FM::construieste()
{
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    // The expressions below read these column names, so a statement put in its place must return
    // them too. VAT is rounded to whole units: a value of 130 gives 24.7, stored as 25.
    Query1->setSql(QStringLiteral("select denprodus, cantitate, um, pretfaratva, valfaratva, "
                                  "round(valfaratva * 0.19) AS valtva, 0 AS taxareinversa from repereaviz"));

    raport->page.setPaper(PaperSize::A4);
    const bool dinAvize = m_varianta == Varianta::DinAvize || m_varianta == Varianta::DinAvizeDouaCoduri;
    // Both margin sets add up to 24.892 mm at the sides (15.24 + 9.652 and 17.78 + 7.112), which
    // leaves 185.1 of the 210 mm for the 185 mm layout. The DinAvize variants just sit 2.54 mm
    // further left.
    if (dinAvize)
        raport->page.setMargins(12.7, 12.7, 15.24, 9.652);
    else
        raport->page.setMargins(12.7, 12.7, 17.78, 7.112);
    raport->options.firstPageHeader = true;
    raport->options.lastPageFooter = true;
    raport->options.printIfEmpty = m_varianta == Varianta::FacturaChitanta || dinAvize;

    // ---- page header: issuer (left), title (middle), buyer (right)
    QRBand1 = raport->addBand(QStringLiteral("QRBand1"), BandKind::PageHeader, 74.35);
    Band *b = QRBand1;
    legendaRapFactServ2007(b, "eticheta1", QStringLiteral("EMITENT:"), 0, 1, 17, 4, true);
    emitentQRL = campRapFactServ2007(b, "emitentQRL", 17, 1, 50, 7, true, 8);
    legendaRapFactServ2007(b, "eticheta2", QStringLiteral("CIF"), 0, 8.5, 17, 3.5);
    emCifQRL = campRapFactServ2007(b, "emCifQRL", 17, 8.5, 50, 3.5);
    legendaRapFactServ2007(b, "eticheta3", QStringLiteral("Nr. O.R.C./an"), 0, 12, 17, 3.5);
    emNrRegQRL = campRapFactServ2007(b, "emNrRegQRL", 17, 12, 50, 3.5);
    legendaRapFactServ2007(b, "eticheta4", QStringLiteral("Adresa:"), 0, 15.5, 17, 3.5);
    emAdrQRL = campRapFactServ2007(b, "emAdrQRL", 17, 15.5, 50, 7);
    legendaRapFactServ2007(b, "eticheta5", QStringLiteral("Judet"), 0, 22.5, 17, 3.5);
    emJudetQRL = campRapFactServ2007(b, "emJudetQRL", 17, 22.5, 50, 3.5);
    legendaRapFactServ2007(b, "eticheta6", QStringLiteral("Capital social"), 0, 26, 17, 3.5);
    emCsQRL = campRapFactServ2007(b, "emCsQRL", 17, 26, 50, 3.5);
    legendaRapFactServ2007(b, "eticheta7", QStringLiteral("Cod IBAN"), 0, 29.5, 17, 3.5);
    emContQRL = campRapFactServ2007(b, "emContQRL", 17, 29.5, 50, 3.5);
    legendaRapFactServ2007(b, "eticheta11", QStringLiteral("Banca"), 0, 33, 17, 3.5);
    emBancaQRL = campRapFactServ2007(b, "emBancaQRL", 17, 33, 50, 3.5);
    QRMemo4 = b->addMemo(QStringLiteral("QRMemo4"), 0, 37, 67, px(91));
    QRMemo4->font.setPointSize(7);

    legendaRapFactServ2007(b, "eticheta12", QStringLiteral("CUMPARATOR:"), 118, 1, 21, 4, true);
    cumparatorQRL = campRapFactServ2007(b, "cumparatorQRL", 139, 1, 46, 7, true, 8);
    legendaRapFactServ2007(b, "eticheta13", QStringLiteral("CIF"), 118, 8.5, 18, 3.5);
    codfiscalCQRL = campRapFactServ2007(b, "codfiscalCQRL", 139, 8.5, 46, 3.5);
    legendaRapFactServ2007(b, "eticheta14", QStringLiteral("Nr. O.R.C./an"), 118, 12, 18, 3.5);
    nrregcomQRL = campRapFactServ2007(b, "nrregcomQRL", 139, 12, 46, 3.5);
    legendaRapFactServ2007(b, "eticheta15", QStringLiteral("Adresa:"), 118, 15.5, 18, 3.5);
    sediuCQRL = campRapFactServ2007(b, "sediuCQRL", 139, 15.5, 46, 7);
    legendaRapFactServ2007(b, "eticheta16", QStringLiteral("Judet"), 118, 22.5, 18, 3.5);
    judetCQRL = campRapFactServ2007(b, "judetCQRL", 139, 22.5, 46, 3.5);
    legendaRapFactServ2007(b, "eticheta19", QStringLiteral("Cod IBAN"), 118, 26, 18, 3.5);
    contCQRL = campRapFactServ2007(b, "contCQRL", 139, 26, 46, 3.5);
    legendaRapFactServ2007(b, "eticheta20", QStringLiteral("Banca"), 118, 29.5, 18, 3.5);
    bancaCQRL = campRapFactServ2007(b, "bancaCQRL", 139, 29.5, 46, 10);
    QRMemo5 = b->addMemo(QStringLiteral("QRMemo5"), 118, 40, 67, px(84) - 10);
    QRMemo5->font.setPointSize(7);

    QRImage2 = b->addImage(QStringLiteral("QRImage2"), 70, 1, 46, 24);
    QRImage2->stretch = true;
    QRShape5 = b->addShape(QStringLiteral("QRShape5"), ShapeKind::Rectangle, 69, px(168), 48, px(73));
    QRLabel8 = legendaRapFactServ2007(b, "QRLabel8", QStringLiteral("FACTURA "), 70, px(178), px(182), 5.5, true, 12);
    QRLabel8->alignment = Qt::AlignHCenter;
    // QRLabel17 depends on the variant: null for FacturaChitanta, a delivery date caption for the
    // two DinAvize ones, a second title for the rest. That title has the same place and size as
    // QRLabel8, so on a readable page just one of the two can be left visible.
    QRLabel17 = nullptr;
    if (dinAvize) {
        QRLabel17 = legendaRapFactServ2007(b, "QRLabel17", QStringLiteral("Data Livrarii"), 120, px(242), 18, 4);
    } else if (m_varianta != Varianta::FacturaChitanta) {
        QRLabel17 = legendaRapFactServ2007(b, "QRLabel17", QStringLiteral("FACTURA  PROFORMA"), 70, px(178), px(182), 5.5, true, 12);
        QRLabel17->alignment = Qt::AlignHCenter;
    }
    nrfactQRL = campRapFactServ2007(b, "nrfactQRL", 70, px(199), 46, 4.5, true, 8);
    nrfactQRL->alignment = Qt::AlignHCenter;
    QRLabel10 = legendaRapFactServ2007(b, "QRLabel10", QStringLiteral("Data (zi, luna, an)"), 70, px(216), 25, 4);
    dataQRL = campRapFactServ2007(b, "dataQRL", 95, px(216), 21, 4, false, 8);
    duplicatQRL = legendaRapFactServ2007(b, "duplicatQRL", QString(), 70, 26, 46, 8, false, 20);
    uitQRL = legendaRapFactServ2007(b, "uitQRL", QStringLiteral(" "), 70, px(216) + 4.5, 46, 3.5, true);
    // Same size as the drawn picture, about 67 by 21 mm; raportBeforePrint() sets these pixels
    // again.
    QRImage1 = b->addImage(QStringLiteral("QRImage1"), 60, px(150), px(253), px(81));
    QRImage1->picture = imagineSpecimen();
    QRImage1->stretch = true;

    QRLabel31 = legendaRapFactServ2007(b, "QRLabel31", QStringLiteral("COTA TVA"), 0, px(258), 15, 4, true);
    QRLabel32 = legendaRapFactServ2007(b, "QRLabel32", QStringLiteral("19%"), 15, px(258), 45, 4);
    moneQRL = legendaRapFactServ2007(b, "moneQRL", QStringLiteral("Moneda documentului "), 70, px(258), 30, 4);
    monedaQRL = campRapFactServ2007(b, "monedaQRL", 100, px(258), 15, 4, true);
    QRLabel22 = nullptr;
    paginaQRE = nullptr;
    if (m_varianta == Varianta::Standard || m_varianta == Varianta::Client) {
        QRLabel22 = legendaRapFactServ2007(b, "QRLabel22", QStringLiteral("Pagina"), 160, px(258), 12, 4);
        paginaQRE = b->addExpr(QStringLiteral("paginaQRE"), QStringLiteral("PAGENUMBER"), 172, px(258), 10, 4);
        paginaQRE->font.setPointSize(7);
    }

    // ---- column captions and numbers
    QRBand2 = raport->addBand(QStringLiteral("QRBand2"), BandKind::ColumnHeader, 12.7);
    QRBand2->frame.top = true;
    QRBand2->frame.bottom = true;
    // Column boundaries in pixels, one more than there are columns: ten for the nine columns with
    // two codes, eight for the seven without. The last, 699 px, is 184.9 mm, the width of the
    // layout.
    const QList<int> coloane = m_douaCoduri ? QList<int>{0, 38, 112, 197, 363, 412, 480, 558, 624, 699}
                                            : QList<int>{0, 45, 325, 375, 445, 528, 611, 699};
    // Half a millimetre stays free on both sides of a column line. For column 1 without codes, x
    // is 11.9 + 0.5 = 12.4 mm and w is 280 px, 74.1 mm, less 1, so 73.1 mm.
    auto x = [&](int i) { return px(coloane.at(i)) + 0.5; };
    auto w = [&](int i) { return px(coloane.at(i + 1) - coloane.at(i)) - 1; };
    QStringList titluri{QStringLiteral("Nr.crt."), QStringLiteral("DENUMIREA PRODUSELOR SI SERVICIILOR"),
                        QStringLiteral("UM"), QStringLiteral("CANTITATE"), QStringLiteral("PRET UNITAR"),
                        QStringLiteral("VALOARE"), QStringLiteral("VALOARE")};
    QStringList subtitluri{QString(), QString(), QString(), QString(), QStringLiteral("fara TVA"), QString(),
                           QStringLiteral("TVA")};
    if (m_douaCoduri) {
        // Both inserts go to index 1, so the later one ends up first: the subtitles read Emitent,
        // then Cumparator. Their titles stay empty because one caption spans the two columns, from
        // 38 to 197 px.
        titluri.insert(1, QString());
        titluri.insert(1, QString());
        subtitluri.insert(1, QStringLiteral("Cumparator"));
        subtitluri.insert(1, QStringLiteral("Emitent"));
        legendaRapFactServ2007(QRBand2, "etichetaCoduri", QStringLiteral("Cod produs conform"), x(1), 0.5, px(197 - 38) - 1, 3.5,
                true, 6)
            ->alignment = Qt::AlignHCenter;
    }
    // Running number that keeps the caption names distinct. It goes up even for an empty title, so
    // it does not tell the column.
    int n = 40;
    for (int i = 0; i < titluri.size(); ++i) {
        const QByteArray nume = "etichetaColoana" + QByteArray::number(n++);
        if (!titluri.at(i).isEmpty())
            legendaRapFactServ2007(QRBand2, nume.constData(), titluri.at(i), x(i), 0.5, w(i), 3.5, true, 6)->alignment
                = Qt::AlignHCenter;
        if (!subtitluri.at(i).isEmpty()) {
            const QByteArray numeSub = "etichetaColoana" + QByteArray::number(n++);
            legendaRapFactServ2007(QRBand2, numeSub.constData(), subtitluri.at(i), x(i), 4.3, w(i), 3.5, subtitluri.at(i) != "fara TVA", 6)
                ->alignment = Qt::AlignHCenter;
        }
        // With two codes the numbering starts at 1 with the row number column; otherwise that
        // column has none and the name is 1. UM is therefore 5 in the first layout and 2 in the
        // second.
        const QString numar = m_douaCoduri ? QString::number(i + 1) : (i == 0 ? QString() : QString::number(i));
        if (!numar.isEmpty()) {
            const QByteArray numeNr = "etichetaColoana" + QByteArray::number(n++);
            legendaRapFactServ2007(QRBand2, numeNr.constData(), numar, x(i), px(32) + 0.3, w(i), 3.5, false, 6)->alignment
                = Qt::AlignHCenter;
        }
    }
    QRShape1 = QRBand2->addShape(QStringLiteral("QRShape1"), ShapeKind::HorizontalLine, 0, px(32) - 0.5, 185, 1);

    // ---- one invoice line
    QRBand3 = raport->addBand(QStringLiteral("QRBand3"), BandKind::Detail, m_douaCoduri ? 5.03 : 6.35);
    // Added to the indexes from the name column on: the value column, 5 + c, is 5 without codes
    // and 7 with them.
    const int c = m_douaCoduri ? 2 : 0; // columns before the name
    QRSysData1 = QRBand3->addSysData(QStringLiteral("QRSysData1"), SystemData::DetailNumber, x(0), 0.5, w(0), 4);
    QRSysData1->font.setPointSize(8);
    QRSysData1->alignment = Qt::AlignHCenter;
    QRExpr3 = nullptr;
    QRExpr4 = nullptr;
    // In this layout Query1 must also return cod and codreperfirma.
    if (m_douaCoduri) {
        QRExpr3 = expresie(QRBand3, "QRExpr3", QStringLiteral("Query1.cod"), x(1), 0.5, w(1), 4);
        QRExpr4 = expresie(QRBand3, "QRExpr4", QStringLiteral("Query1.codreperfirma"), x(2), 0.5, w(2), 4);
    }
    denprodQRE = expresie(QRBand3, "denprodQRE", QStringLiteral("Query1.denprodus"), x(1 + c), 0.5, w(1 + c), 4);
    denprodQRE->wordWrap = true;
    denprodQRE->autoStretch = true;
    umQRE = expresie(QRBand3, "umQRE", QStringLiteral("Query1.um"), x(2 + c), 0.5, w(2 + c), 4);
    umQRE->alignment = Qt::AlignHCenter;
    // A quantity of 0 prints as a blank here and in the price, while the value is still shown, so
    // a line can carry an amount alone.
    cantQRE = expresie(QRBand3, "cantQRE", QStringLiteral("IF(Query1.cantitate = 0,' ', Query1.cantitate)"),
                       x(3 + c), 0.5, w(3 + c), 4, QStringLiteral("###,###,###,###.###"), true);
    pretQRE = expresie(QRBand3, "pretQRE", QStringLiteral("IF(Query1.cantitate = 0,' ', Query1.pretfaratva)"),
                       x(4 + c), 0.5, w(4 + c), 4, QStringLiteral("###,###,###,##0.00###"), true);
    valoareQRE = expresie(QRBand3, "valoareQRE", QStringLiteral("Query1.valfaratva"), x(5 + c), 0.5, w(5 + c), 4,
                          QStringLiteral("###,###,###,##0.00"), true);
    // With taxareinversa = 1 a text is printed in place of the amount, whatever valtva holds.
    valtvaQRE = expresie(QRBand3, "valtvaQRE",
                         QStringLiteral("IF(Query1.taxareinversa = 1,'TaxareInversa ', Query1.valtva)"), x(6 + c),
                         0.5, w(6 + c), 4, QStringLiteral("###,###,###,##0.00"), true);

    // ---- discount and subtotal lines
    QRBand4 = raport->addBand(QStringLiteral("QRBand4"), BandKind::Summary, 4.76);
    QRBand4->frame.top = true;
    // Covers the columns from the name to the price, 45 to 528 px or about 127 mm without codes.
    // The three memos start at the same height with the same font size, so a text and its amounts
    // belong on the same line number in each.
    QRMemo1 = QRBand4->addMemo(QStringLiteral("QRMemo1"), x(1 + c), 0.5, px(coloane.at(5 + c) - coloane.at(1 + c)) - 1, 4);
    QRMemo2 = QRBand4->addMemo(QStringLiteral("QRMemo2"), x(5 + c), 0.5, w(5 + c), 4);
    QRMemo3 = QRBand4->addMemo(QStringLiteral("QRMemo3"), x(6 + c), 0.5, w(6 + c), 4);
    for (Memo *m : {QRMemo1, QRMemo2, QRMemo3}) {
        m->font.setPointSize(8);
        m->autoStretch = true;
    }
    QRMemo2->alignment = Qt::AlignRight;
    QRMemo3->alignment = Qt::AlignRight;

    // ---- payment, dispatch, signatures and totals
    QRBand5 = raport->addBand(QStringLiteral("QRBand5"), BandKind::PageFooter, 38.63);
    QRBand5->frame.top = true;
    // Kept now because QRBand5BeforePrint() may set the height to 0 and needs the full value to
    // bring the band back.
    m_inaltimeSubsol = QRBand5->unitHeight();
    b = QRBand5;
    legendaRapFactServ2007(b, "eticheta26", QStringLiteral("Modalitate de plata"), 0, 1, 38, 3.5, true);
    modPlataQRL = campRapFactServ2007(b, "modPlataQRL", 0, 4.5, 38, 9);
    legendaRapFactServ2007(b, "eticheta27", QStringLiteral("Semnatura si stampila"), 0, 14, 38, 3.5);
    legendaRapFactServ2007(b, "eticheta29", QStringLiteral("furnizorului"), 0, 17.5, 38, 3.5);
    QRImageStampila = b->addImage(QStringLiteral("QRImageStampila"), 2, 21, 34, 16);
    QRImageStampila->stretch = true;
    legendaRapFactServ2007(b, "eticheta33", QStringLiteral("Date privind expeditia"), 40, 1, 50, 3.5, true);
    legendaRapFactServ2007(b, "eticheta34", QStringLiteral("Delegat"), 40, 5, 15, 3.5);
    numeDlgQRL = campRapFactServ2007(b, "numeDlgQRL", 55, 5, 50, 3.5);
    legendaRapFactServ2007(b, "eticheta35", QStringLiteral("B.I./C.I. Seria"), 40, 9, 20, 3.5);
    biQRL = campRapFactServ2007(b, "biQRL", 60, 9, 45, 3.5);
    legendaRapFactServ2007(b, "eticheta36", QStringLiteral("Transport"), 40, 13, 15, 3.5);
    transpQRL = campRapFactServ2007(b, "transpQRL", 55, 13, 27, 3.5);
    legendaRapFactServ2007(b, "eticheta37", QStringLiteral("nr."), 82, 13, 5, 3.5);
    nrTranspQRL = campRapFactServ2007(b, "nrTranspQRL", 87, 13, 18, 3.5);
    legendaRapFactServ2007(b, "eticheta38", QStringLiteral("Semnatura"), 40, 17, 20, 3.5);
    dataOraQRL = legendaRapFactServ2007(b, "dataOraQRL", QStringLiteral("."), 40, 21, 65, 3.5);
    legendaRapFactServ2007(b, "eticheta39", QStringLiteral("Intocmit:"), 40, 26, 14, 3.5);
    intocmitQRL = campRapFactServ2007(b, "intocmitQRL", 54, 26, 51, 3.5);
    QRLabel18 = legendaRapFactServ2007(b, "QRLabel18", QStringLiteral("CNP:"), 40, 30, 8, 3.5);
    cnpQRL = campRapFactServ2007(b, "cnpQRL", 48, 30, 57, 3.5);

    QRLabel60 = legendaRapFactServ2007(b, "QRLabel60", QStringLiteral("TOTAL"), 106, 1, 20, 4.5, true, 8);
    moneda2QRL = campRapFactServ2007(b, "moneda2QRL", 126, 1, 13, 4.5, true, 8);
    // The totals use the same x() and w() as the line amounts, so they stand under their columns
    // in either layout.
    QRLabel57 = sumaRapFactServ2007(b, "QRLabel57", x(5 + c), 1, w(5 + c), 4.5);
    QRLabel58 = sumaRapFactServ2007(b, "QRLabel58", x(6 + c), 1, w(6 + c), 4.5);
    legendaRapFactServ2007(b, "QRLabel21", QStringLiteral("din care accize"), 106, 6.5, 33, 4, true);
    QRLabel24 = sumaRapFactServ2007(b, "QRLabel24", x(5 + c), 6.5, w(5 + c), 4, false);
    legendaRapFactServ2007(b, "QRLabel25", QStringLiteral("x"), x(6 + c), 6.5, w(6 + c), 4)->alignment = Qt::AlignHCenter;
    legendaRapFactServ2007(b, "QRLabel28", QStringLiteral("TOTAL DE PLATA"), 106, 11.5, 33, 4.5, true, 8);
    Label *formula = legendaRapFactServ2007(b, "eticheta40", QStringLiteral("(col.5 + col.6)"), 106, 16, 33, 3.5);
    formula->font.setItalic(true);
    QRLabel59 = sumaRapFactServ2007(b, "QRLabel59", x(5 + c), 11.5, px(699 - coloane.at(5 + c)) - 1, 5);
    QRLabel67 = legendaRapFactServ2007(b, "QRLabel67", QString(), 106, 23, 79, 5);
    QRLabel64 = campRapFactServ2007(b, "QRLabel64", 106, 23.5, 20, 4, true, 8);
    QRLabel65 = sumaRapFactServ2007(b, "QRLabel65", x(5 + c), 23.5, w(5 + c), 4);
    QRLabel66 = sumaRapFactServ2007(b, "QRLabel66", x(6 + c), 23.5, w(6 + c), 4);
    QRLabel68 = legendaRapFactServ2007(b, "QRLabel68", QStringLiteral("Echivalent RON"), 106, 29, 56, 4, true);
    QRLabel69 = sumaRapFactServ2007(b, "QRLabel69", x(6 + c), 29, w(6 + c), 4);
    legendaRapFactServ2007(b, "QRLabel9", QStringLiteral("Semnatura de primire"), 106, 34, 40, 3.5);

    // ---- on the page: column lines, left picture, signature line
    const int stanga = QRBand1->left();
    const QList<int> linii = m_douaCoduri ? QList<int>{38, 112, 197, 363, 412, 480, 558, 624}
                                          : QList<int>{45, 325, 375, 445, 528, 611};
    QRShape9 = linieVerticala(raport, "QRShape9", stanga + linii.at(0));
    QRShape15 = nullptr;
    QRShape16 = nullptr;
    // The shape names do not mean the same in each variant. QRShape2 is horizontal here but the
    // right edge of the name column in the other branch, and QRShape6 is assigned just here, so
    // code that moves or hides a shape has to look at the variant.
    if (dinAvize) {
        // The name column's line is QRShape15; QRShape2 is the rule of the closing band.
        if (m_douaCoduri) {
            QRShape6 = linieVerticala(raport, "QRShape6", stanga + linii.at(1));
            QRShape16 = linieVerticala(raport, "QRShape16", stanga + linii.at(2));
        }
        QRShape15 = linieVerticala(raport, "QRShape15", stanga + linii.at(1 + c));
        QRShape2 = QRBand5->addShape(QStringLiteral("QRShape2"), ShapeKind::HorizontalLine, 0, 0, 185, 0.5);
    } else {
        if (m_douaCoduri) {
            QRShape15 = linieVerticala(raport, "QRShape15", stanga + linii.at(1));
            QRShape16 = linieVerticala(raport, "QRShape16", stanga + linii.at(2));
        }
        QRShape2 = linieVerticala(raport, "QRShape2", stanga + linii.at(1 + c));
    }
    QRShape10 = linieVerticala(raport, "QRShape10", stanga + linii.at(2 + c));
    QRShape11 = linieVerticala(raport, "QRShape11", stanga + linii.at(3 + c));
    QRShape12 = linieVerticala(raport, "QRShape12", stanga + linii.at(4 + c));
    QRShape13 = linieVerticala(raport, "QRShape13", stanga + linii.at(5 + c));
    // Fills the left margin over the printable height, 297 mm less two margins of 12.7. The
    // signature line after it starts at 285.2 mm, just past the 284.3 mm where the bottom margin
    // begins.
    banerStangaQRI = raport->addImage(QStringLiteral("banerStangaQRI"), 0, 12.7, 17.7, 271.7);
    banerStangaQRI->stretch = true;
    semnaturaLumentarQRL = raport->addLabel(QStringLiteral("semnaturaLumentarQRL"), 17.78, 285.2, 185, 3);
    semnaturaLumentarQRL->font.setPointSize(6);
}

void TrapFactServ2007FM::raportBeforePrint(Report &report, bool &print)
{
    Q_UNUSED(report);
    Q_UNUSED(print);
    // Starts the shading afresh; otherwise a run after an odd number of rows would begin with a
    // shaded one.
    nrRandDetaliu = 0;
    // Printing from the preview of an unsaved invoice: the specimen mark
    // goes on paper too, after a warning.
    if (modVizualizare == 1 && raportGenerat == 1 && (!reguli.optiune162 || principalFM()->optiune162 == 0)) {
        QRImage1->setWidth(253);
        QRImage1->setHeight(81);
        platform::ui::error(QStringLiteral("Sunteti in vizualizare! Datele nu sunt salvate. \n") + reguli.textAvertizare);
    }
    // Set after the test above, so the first run, the preview, passes without a warning and the
    // next one meets raportGenerat = 1.
    if (raportGenerat == 0)
        raportGenerat = 1;
}

void TrapFactServ2007FM::raportAfterPrint(Report &report)
{
    Q_UNUSED(report);
    if (reguli.contorListari)
        inregistreazaListareFactura(tipContorListari, nrDocumentListat);
}

void TrapFactServ2007FM::raportStartPage(Report &report)
{
    Q_UNUSED(report);
    TprincipalFM *p = principalFM();
    // A width of 0 hides the page number, and nothing here widens it again, so it stays hidden on
    // later pages. The pointers are null in variants without a page number.
    if (reguli.numarPagina && QRLabel22 && paginaQRE && p->optiune144 == 0) {
        QRLabel22->setWidth(0);
        paginaQRE->setWidth(0);
    }
    if (reguli.cnpLaInceputPagina && p->optiune158 == 1) {
        QRLabel18->caption.clear();
        cnpQRL->caption.clear();
    }
}

// Shades rows 2, 4, 6 and so on when option 100 is 1. One band object serves the rows in turn, so
// colour and transparency are written for each; otherwise row 3 would keep the shade of row 2.
// With the rule off, neither the band nor the counter is touched.
void TrapFactServ2007FM::QRBand3BeforePrint(Band &band, bool &print)
{
    Q_UNUSED(print);
    if (!reguli.umbrireRanduri)
        return;
    ++nrRandDetaliu;
    const bool umbrit = principalFM()->optiune100 == 1 && nrRandDetaliu % 2 == 0;
    band.color = umbrit ? QColor(principalFM()->culoareRandAlternativ) : QColor(Qt::white);
    band.transparent = !umbrit;
}

void TrapFactServ2007FM::QRBand5BeforePrint(Band &band, bool &print)
{
    Q_UNUSED(print);
    if (!reguli.subsolUltimaPagina || principalFM()->optiune145 != 1)
        return;
    // The totals only on the last page: where the lines are all printed.
    band.setUnitHeight(Query1->eof() ? m_inaltimeSubsol : 0);
}

// Finds a label by its exact present caption, case included, or returns null. A caption used
// twice, such as CIF for issuer and buyer, gives the one components() lists first, and a label
// whose text has changed is not found by its old text.
Label *TrapFactServ2007FM::legendaDupaText(const QString &text) const
{
    for (Component *c : components())
        if (auto *l = dynamic_cast<Label *>(c); l && l->caption == text)
            return l;
    return nullptr;
}

// A text without a match is ignored, so this can be called for captions that a variant lacks.
void TrapFactServ2007FM::ascundeLegenda(const QString &text)
{
    if (Label *l = legendaDupaText(text))
        l->enabled = false;
}

TrapFactServ2007FM *rapFactServ2007FM()
{
    return platform::report::GlobalForm<TrapFactServ2007FM>::form;
}

// Raises the counter copie by 2 at each call. tipContor 3 finds documents of type F by nrdoc, 2
// finds those of type AE by nrfact, and other values do nothing. The read stands outside the try
// block, so its errors reach the caller, while a failed update ends in a message here.
void inregistreazaListareFactura(int tipContor, const QString &numar)
{
    if (tipContor != 2 && tipContor != 3)
        return;
    platform::Database &db = principalFM()->facturareDB;
    const bool alFacturii = tipContor == 3;
    int contor = 0;
    {
        platform::Query q(db);
        // DISTINCT folds rows of one nrfact that have equal counters; the first row returned
        // supplies the value.
        q.setSql(alFacturii ? QStringLiteral("SELECT copie FROM doc WHERE nrdoc = :pnr AND tipdoc = 'F' "
                                             "AND COALESCE(stare, '') <> 'A'")
                            : QStringLiteral("SELECT DISTINCT copie FROM doc WHERE nrfact = :pnr AND tipdoc = 'AE' "
                                             "AND COALESCE(stare, '') <> 'A'"));
        q.setParam(QStringLiteral("pnr"), numar);
        q.open();
        if (!q.isEmpty())
            contor = q.field(QStringLiteral("copie")).asInteger();
    }
    try {
        platform::Transaction t(db);
        platform::Query u(db);
        u.setSql(alFacturii ? QStringLiteral("UPDATE doc SET copie = :pcopie WHERE nrdoc = :pnr AND tipdoc = 'F'")
                            : QStringLiteral("UPDATE doc SET copie = :pcopie WHERE nrfact = :pnr AND tipdoc = 'AE'"));
        // A counter of 4 becomes 6; when the read found no row, contor is still 0 and 2 is
        // written.
        u.setParam(QStringLiteral("pcopie"), contor + 2);
        u.setParam(QStringLiteral("pnr"), numar);
        u.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la inregistrarea listarii."), QStringLiteral("A aparut o eroare"));
    }
}
