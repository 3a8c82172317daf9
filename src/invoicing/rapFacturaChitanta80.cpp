/*
 * Lays out an invoice on a narrow paper roll format and handles its printing events. The
 * constructor ties the report to Query1 and stacks three bands: a title with document, issuer and
 * buyer data, a detail band printed for each query row, and a summary with totals and signatures.
 * Detail values come from expressions on Query1, while the title and summary fields are labels
 * whose text is set after construction. Two handlers share the form's state: the one run before
 * the report restarts the row counter and tracks whether a preview has been generated, and the one
 * run before each detail row advances that counter and shades the row.
 */
#include "invoicing/rapFacturaChitanta80.h"

#include "app/principal.h"
#include "invoicing/rapFactServ2007.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QImage>

using namespace platform::report;

namespace {

Label *legendaRapFacturaChitanta80(Container *c, const char *nume, const QString &text, double x, double y, double w, double h,
               bool bold = false, int marime = 7)
{
    Label *l = c->addCaption(QLatin1String(nume), text, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    return l;
}

// Creates an empty field. Only boxes higher than 4 mm wrap, so the 7 mm name and address fields
// can take a second line while the 3.5 mm ones keep to one.
Label *campRapFacturaChitanta80(Container *c, const char *nume, double x, double y, double w, double h, bool bold = false,
            int marime = 7)
{
    Label *l = c->addLabel(QLatin1String(nume), x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    l->wordWrap = h > 4;
    return l;
}

// Amount field of the totals: bold, 8 points and right-aligned, so that the figures line up under
// one another.
Label *sumaRapFacturaChitanta80(Container *c, const char *nume, double x, double y, double w, double h)
{
    Label *l = campRapFacturaChitanta80(c, nume, x, y, w, h, true, 8);
    l->alignment = Qt::AlignRight;
    return l;
}

// A mask marks the expression as a number and right-aligns it; without one the text keeps the
// default alignment.
Expr *expresieRapFacturaChitanta80(Container *c, const char *nume, const QString &text, double x, double y, double w, double h,
               const QString &masca = QString())
{
    Expr *e = c->addExpr(QLatin1String(nume), text, x, y, w, h);
    e->font.setPointSize(7);
    e->mask = masca;
    if (!masca.isEmpty())
        e->alignment = Qt::AlignRight;
    return e;
}

} // namespace

TrapFacturaChitanta80FM::TrapFacturaChitanta80FM()
    : ReportForm(QStringLiteral("rapFacturaChitanta80FM"))
{
    // The form is the query's parent and deletes it with itself. The object name matches the
    // prefix used in the expressions below, such as Query1.denprodus, so the two have to change
    // together.
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    raport->setDataSet(Query1);
    // The sheet is 79.90 mm wide with 5 mm margins, which leaves 69.90 mm to print on; the width w
    // used below, 69.85 mm, stays just inside that.
    raport->page.setCustomPaper(79.90, 400);
    raport->page.setMargins(5, 5, 5, 5);
    raport->options.firstPageHeader = true;
    raport->options.lastPageFooter = false;
    raport->options.printIfEmpty = true;

    // ---- title: number, date, issuer, buyer, VAT rate and currency
    QRBand1 = raport->addBand(QStringLiteral("QRBand1"), BandKind::Title, 118.53);
    Band *b = QRBand1;
    const double w = 69.85;
    QRImage2 = b->addImage(QStringLiteral("QRImage2"), 15, 0, 40, 14);
    QRImage2->stretch = true;
    QRLabel8 = legendaRapFacturaChitanta80(b, "QRLabel8", QStringLiteral("FACTURA "), 0, 15, 22, 5, true, 10);
    nrfactQRL = campRapFacturaChitanta80(b, "nrfactQRL", 22, 15.5, w - 22, 4.5, true, 8);
    legendaRapFacturaChitanta80(b, "QRLabel10", QStringLiteral("Data (zi, luna, an)"), 0, 20.5, 26, 4);
    dataQRL = campRapFacturaChitanta80(b, "dataQRL", 26, 20.5, 30, 4);
    duplicatQRL = legendaRapFacturaChitanta80(b, "duplicatQRL", QString(), 45, 20.5, 24, 4, true, 10);
    // The specimen mark lies over the title rows. Its size is the picture's 253 by 81 pixels
    // converted to millimetres, the same size raportBeforePrint sets in pixels.
    QRImage1 = b->addImage(QStringLiteral("QRImage1"), 0, 15, 253 * kMmPerInch / kPixelsPerInch,
                           81 * kMmPerInch / kPixelsPerInch);
    QRImage1->picture = imagineSpecimen();
    QRImage1->stretch = true;

    double y = 26;
    // Adds a caption and its field at the current y, then moves y down by the field's height: the
    // issuer name starts at 26 and is 7 high, so the next row starts at 33. The order of the calls
    // is therefore the order on paper. The lambda holds b by reference, and b is later pointed at
    // the summary band, so it is only fit for use while b is still the title band.
    auto rand = [&](const char *numeLegenda, const QString &text, const char *numeCamp, double inaltime = 3.5,
                    bool bold = false) {
        legendaRapFacturaChitanta80(b, numeLegenda, text, 0, y, 20, 3.5, bold);
        Label *l = campRapFacturaChitanta80(b, numeCamp, 20, y, w - 20, inaltime, bold);
        y += inaltime;
        return l;
    };
    emitentQRL = rand("QRLabel1", QStringLiteral("EMITENT:"), "emitentQRL", 7, true);
    emCifQRL = rand("QRLabel2", QStringLiteral("CIF"), "emCifQRL");
    emNrRegQRL = rand("QRLabel3", QStringLiteral("Nr. O.R.C./an"), "emNrRegQRL");
    emAdrQRL = rand("QRLabel4", QStringLiteral("Adresa:"), "emAdrQRL", 7);
    emJudetQRL = rand("QRLabel5", QStringLiteral("Judet"), "emJudetQRL");
    emCsQRL = rand("QRLabel6", QStringLiteral("Capital social"), "emCsQRL");
    emContQRL = rand("QRLabel7", QStringLiteral("Cod IBAN"), "emContQRL");
    emBancaQRL = rand("QRLabel11", QStringLiteral("Banca"), "emBancaQRL");
    QRMemo4 = b->addMemo(QStringLiteral("QRMemo4"), 0, y, w, 7);
    QRMemo4->font.setPointSize(6);
    // Memos are placed by hand, so y has to be advanced by hand as well: 7 mm for the memo and 1
    // mm of space before the buyer block.
    y += 8;
    cumparatorQRL = rand("QRLabel12", QStringLiteral("CUMPARATOR:"), "cumparatorQRL", 7, true);
    // The buyer's fiscal code lies left of the printable area: it does not print.
    legendaRapFacturaChitanta80(b, "QRLabel13", QStringLiteral("CIF"), -40, y, 18, 3.5);
    // Neither of these two labels advances y, so the registration number row starts at this same
    // height and no gap shows on paper.
    codfiscalCQRL = campRapFacturaChitanta80(b, "codfiscalCQRL", -22, y, 20, 3.5);
    nrregcomQRL = rand("QRLabel14", QStringLiteral("Nr. O.R.C./an"), "nrregcomQRL");
    sediuCQRL = rand("QRLabel15", QStringLiteral("Adresa:"), "sediuCQRL", 7);
    judetCQRL = rand("QRLabel16", QStringLiteral("Judet"), "judetCQRL");
    contCQRL = rand("QRLabel19", QStringLiteral("Cod IBAN"), "contCQRL");
    bancaCQRL = rand("QRLabel20", QStringLiteral("Banca"), "bancaCQRL");
    QRMemo5 = b->addMemo(QStringLiteral("QRMemo5"), 0, y, w, 6);
    QRMemo5->font.setPointSize(6);
    y += 6.5;
    legendaRapFacturaChitanta80(b, "QRLabel31", QStringLiteral("COTA TVA"), 0, y, 15, 3.5, true);
    QRLabel32 = legendaRapFacturaChitanta80(b, "QRLabel32", QStringLiteral("19%"), 15, y, 20, 3.5);
    legendaRapFacturaChitanta80(b, "moneQRL", QStringLiteral("Moneda documentului "), 35, y, 25, 3.5);
    monedaQRL = campRapFacturaChitanta80(b, "monedaQRL", 60, y, 10, 3.5, true);

    // ---- one invoice line in three rows
    QRBand3 = raport->addBand(QStringLiteral("QRBand3"), BandKind::Detail, 12.17);
    QRBand3->frame.bottom = true;
    QRSysData1 = QRBand3->addSysData(QStringLiteral("QRSysData1"), SystemData::DetailNumber, 0, 0.3, 6, 3.5);
    QRSysData1->font.setPointSize(7);
    denprodQRE = expresieRapFacturaChitanta80(QRBand3, "denprodQRE", QStringLiteral("Query1.denprodus"), 6, 0.3, w - 6, 3.5);
    legendaRapFacturaChitanta80(QRBand3, "QRLabel41", QStringLiteral("Cantitate"), 0, 4.3, 13, 3.5);
    // A zero quantity prints as a blank, and the unit price below follows the same test. The value
    // and VAT expressions have no such test, so a line without a quantity still shows its amounts.
    cantQRE = expresieRapFacturaChitanta80(QRBand3, "cantQRE", QStringLiteral("IF(Query1.cantitate = 0,' ', Query1.cantitate)"), 13, 4.3,
                       16, 3.5, QStringLiteral("###,###,###,##0.###"));
    umQRE = expresieRapFacturaChitanta80(QRBand3, "umQRE", QStringLiteral("Query1.um"), 30, 4.3, 9, 3.5);
    legendaRapFacturaChitanta80(QRBand3, "QRLabel42", QStringLiteral("Pret CU TVA"), 40, 4.3, 15, 3.5);
    pretQRE = expresieRapFacturaChitanta80(QRBand3, "pretQRE", QStringLiteral("IF(Query1.cantitate = 0,' ', Query1.pretcutva)"), 53, 4.3,
                       16.85, 3.5, QStringLiteral("###,###,###,##0.00"));
    valoareQRE = expresieRapFacturaChitanta80(QRBand3, "valoareQRE", QStringLiteral("Query1.valfaratva"), 0, 8.3, 22, 3.5,
                          QStringLiteral("###,###,###,##0.00"));
    valtvaQRE = expresieRapFacturaChitanta80(QRBand3, "valtvaQRE", QStringLiteral("Query1.valtva"), 23, 8.3, 22, 3.5,
                         QStringLiteral("###,###,###,##0.00"));
    // The gross amount is added up from the net value and the VAT of the same row, not taken from
    // price times quantity; 100.00 and 19.00 give 119.00.
    QRExpr1 = expresieRapFacturaChitanta80(QRBand3, "QRExpr1", QStringLiteral("Query1.valfaratva+Query1.valtva"), 46, 8.3, 23.85, 3.5,
                       QStringLiteral("###,###,###,##0.00"));

    // ---- totals, dispatch, signatures
    QRBand4 = raport->addBand(QStringLiteral("QRBand4"), BandKind::Summary, 44.45);
    // From here on b means the summary band, and the positions start again from its top.
    b = QRBand4;
    legendaRapFacturaChitanta80(b, "QRLabel43", QStringLiteral("TOTAL fara TVA"), 0, 1, 35, 4, true, 8);
    // The three totals are plain labels, not expressions, so they do not follow the rows of Query1
    // by themselves.
    QRLabel57 = sumaRapFacturaChitanta80(b, "QRLabel57", 35, 1, w - 35, 4);
    legendaRapFacturaChitanta80(b, "QRLabel44", QStringLiteral("TVA"), 0, 5.5, 35, 4, true, 8);
    QRLabel58 = sumaRapFacturaChitanta80(b, "QRLabel58", 35, 5.5, w - 35, 4);
    legendaRapFacturaChitanta80(b, "QRLabel28", QStringLiteral("TOTAL DE PLATA"), 0, 10, 35, 4.5, true, 9);
    QRLabel59 = sumaRapFacturaChitanta80(b, "QRLabel59", 35, 10, w - 35, 4.5);
    legendaRapFacturaChitanta80(b, "QRLabel34", QStringLiteral("Delegat"), 0, 16, 14, 3.5);
    numeDlgQRL = campRapFacturaChitanta80(b, "numeDlgQRL", 14, 16, w - 14, 3.5);
    legendaRapFacturaChitanta80(b, "QRLabel35", QStringLiteral("B.I./C.I. Seria"), 0, 19.5, 20, 3.5);
    biQRL = campRapFacturaChitanta80(b, "biQRL", 20, 19.5, w - 20, 3.5);
    legendaRapFacturaChitanta80(b, "QRLabel36", QStringLiteral("Transport"), 0, 23, 14, 3.5);
    transpQRL = campRapFacturaChitanta80(b, "transpQRL", 14, 23, 28, 3.5);
    legendaRapFacturaChitanta80(b, "QRLabel37", QStringLiteral("nr."), 42, 23, 5, 3.5);
    nrTranspQRL = campRapFacturaChitanta80(b, "nrTranspQRL", 47, 23, w - 47, 3.5);
    legendaRapFacturaChitanta80(b, "QRLabel38", QStringLiteral("Semnatura furnizor"), 0, 28, 30, 3.5);
    legendaRapFacturaChitanta80(b, "QRLabel9", QStringLiteral("Semnatura de primire"), 38, 28, 31, 3.5);
    legendaRapFacturaChitanta80(b, "QRLabel39", QStringLiteral("Intocmit:"), 0, 36, 13, 3.5);
    intocmitQRL = campRapFacturaChitanta80(b, "intocmitQRL", 13, 36, w - 13, 3.5);
    legendaRapFacturaChitanta80(b, "QRLabel18", QStringLiteral("CNP:"), 0, 40, 8, 3.5);
    cnpQRL = campRapFacturaChitanta80(b, "cnpQRL", 8, 40, w - 8, 3.5);

    // Both handlers are bound to this form, so they work on the counters and flags of the instance
    // being printed.
    raport->beforePrint = [this](Report &r, bool &print) { raportBeforePrint(r, print); };
    QRBand3->beforePrint = [this](Band &band, bool &print) { QRBand3BeforePrint(band, print); };
}

// Runs at the start of every generation. The first one, the preview, finds raportGenerat at 0,
// passes without a warning and sets it to 1; a later one, such as a print from the preview, warns
// if the invoice is an unsaved specimen. The print argument is left alone, so the warning itself
// does not cancel the output.
void TrapFacturaChitanta80FM::raportBeforePrint(Report &report, bool &print)
{
    Q_UNUSED(report);
    Q_UNUSED(print);
    // Without this reset, printing after a three-row preview would start counting at 4 and shade
    // the first row.
    nrRandDetaliu = 0;
    // This layout warns whatever option 162 says.
    if (modVizualizare == 1 && raportGenerat == 1) {
        // Brings the specimen mark back to its full size in pixels, in case it was made smaller
        // for the preview.
        QRImage1->setWidth(253);
        QRImage1->setHeight(81);
        platform::ui::error(QStringLiteral("Sunteti in vizualizare! Datele nu sunt salvate. \n"
                                           "Pentru listare bifati 'Factura Corecta' si mergeti pe butonul "
                                           "'Salveaza datele si genereaza documentele'."));
    }
    // Set only after the test above; set earlier, the preview itself would raise the warning.
    if (raportGenerat == 0)
        raportGenerat = 1;
}

void TrapFacturaChitanta80FM::QRBand3BeforePrint(Band &band, bool &print)
{
    Q_UNUSED(print);
    // Counted before the test, so the first row is 1 and stays white, and the second is the first
    // one shaded.
    ++nrRandDetaliu;
    const bool umbrit = principalFM()->optiune100 == 1 && nrRandDetaliu % 2 == 0;
    // The same band object serves every row, so colour and transparency are set in both cases;
    // otherwise row 3 would keep the shading of row 2.
    band.color = umbrit ? QColor(principalFM()->culoareRandAlternativ) : QColor(Qt::white);
    band.transparent = !umbrit;
}

TrapFacturaChitanta80FM *rapFacturaChitanta80FM()
{
    // The pointer can be null when no such form is live, so callers need to check it.
    return platform::report::GlobalForm<TrapFacturaChitanta80FM>::form;
}
