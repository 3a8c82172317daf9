/*
 * Builds and drives the printed goods-received note. One table describes the eighteen columns, and
 * the constructor turns each entry into a header caption, a number, a row value, a separator and,
 * for some columns, a total, all collected per column so that one layout routine can move or hide
 * them together. Whoever prints the note then binds the queries, fills the labels through the two
 * fill methods and may lay the columns out again for a company without VAT. While printing, the
 * report calls back for the preview warning, the row shading, the blanking of the personal code
 * and the print count.
 */
#include "stock/raportNir.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/rapFactServ2007.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"

#include <QColor>

using namespace platform::report;

namespace {

constexpr double inaltimeAntetColoane = 17;
constexpr double inaltimeRand = 5;

// The eighteen columns, left to right: width (mm), caption, the number line
// under it and the field of a row.
struct DefinitieColoanaRaportNir {
    // Base width. The layout works on a copy, so this value stays the reference for both VAT
    // variants.
    double latime;
    const char *captie;
    // Printed as plain text: a formula such as "7 = 3*5" is shown to the reader and never
    // evaluated, the value itself comes from the query.
    const char *numar;
    // Column of Query1 that supplies the value; null for the row counter, which reads no field.
    const char *camp;
    // Number mask of the row value; an empty one sets no format.
    const char *masca;
};

// The position in this table is the column's identity: the constructor picks captions 5, 7, 8 and
// 16 and totals 7, 13, 15, 16 and 17 by index, and the layout uses 1, 10 and 17. Inserting or
// moving an entry means changing those indexes too. The widths add up to 271 mm, which fits the
// 297 mm of a landscape A4 sheet less its margins, so a wider column must take its space from
// another.
const DefinitieColoanaRaportNir coloane[] = {
    {7, "Nr.crt.", "0", nullptr, ""},
    {47, "Denumirea bunurilor receptionate", "1", "denprodus", ""},
    {9, "UM", "2", "um", ""},
    {13, "Cant  furnizor", "3", "cantfurniz", ""},
    {13, "Cant recep", "4", "cantrecep", ""},
    {15, "Pret furnizor fara TVA", "5", "pretftvafurniz", "###,###,###,##0.00###"},
    {9, "Cota TVA furnizor %", "6", "cotatvafurniz", ""},
    {17, "Valoare   furnizor  fara TVA  ", "7 = 3*5", "totalftvafurniz", "###,###,###,##0.00###"},
    {15, "Pret receptie fara TVA", "8", "pretftvarecep", "###,###,###,##0.00###"},
    {9, "Cota TVA recep %", "9", "cotatvarecep", ""},
    {15, "Pret receptie cu TVA", "10", "pretcutvarecep", "###,###,###,##0.00###"},
    {11, "Adaos comercial %", "11", "adaosprocent", ""},
    {13, "Unitar", "12=8-5", "adaosunitar", "###,###,###,##0.00###"},
    {15, "Total", "13=12*4", "adaosftvatotal", "###,###,###,##0.00###"},
    {13, "TVA la receptie Unitar", "14=8*9/100", "tvaunitarrecep", "###,###,###,##0.00###"},
    {14, "Total", "15=4*8*9/100", "tvatotalrecep", "###,###,###,##0.00###"},
    {18, "  Valoare      la receptie   fara TVA   ", "16= 8*4", "totalftvarecep", "###,###,###,##0.00###"},
    {18, "     Valoare        la receptie   cu TVA   ", "17= 16 + 15", "totalcutvarecep", "###,###,###,##0.00###"},
};

// Fixed text in the form's common style. The label is returned so that the caller can still change
// alignment, wrapping or colour.
Label *captie(Container *c, const QString &nume, const QString &text, double x, double y, double w, double h,
              bool bold = false, int marime = 8)
{
    Label *l = c->addCaption(nume, text, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    l->font.setFamily(QStringLiteral("Arial"));
    l->fontColor = QColor(0, 0, 128); // navy until black print asks otherwise
    return l;
}

// Counterpart of captie for values: it starts without text and keeps the default colour, and the
// filler sets its caption later.
Label *campRaportNir(Container *c, const QString &nume, double x, double y, double w, double h, bool bold = false,
            int marime = 8)
{
    Label *l = c->addLabel(nume, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    l->font.setFamily(QStringLiteral("Arial"));
    return l;
}

} // namespace

TraportNirFM::TraportNirFM()
    : ReportForm(QStringLiteral("raportNirFM"))
{
    // The main form must already exist, since its database is used at once by all three queries.
    platform::Database &db = principalFM()->facturareDB;
    auto interogare = [&](const char *nume) {
        // Parented to this form, which therefore deletes the queries with itself. The object names
        // match the prefixes used in the expressions below, "Query1." and "totaluriNirQ.", so they
        // have to be changed together.
        auto *q = new platform::Query(db, this);
        q->setObjectName(QLatin1String(nume));
        return q;
    };
    Query1 = interogare("Query1");
    totaluriNirQ = interogare("totaluriNirQ");
    // The subquery puts the document's VAT flag on the totals row, where the supplier total below
    // tests it. LIMIT 1 keeps it to a single value. The filler has to bind :piddoc and open the
    // query, neither happens here.
    totaluriNirQ->setSql(QStringLiteral("SELECT *, (SELECT neplatitortva FROM doc WHERE iddoc = :piddoc LIMIT 1) "
                                        "AS neplatitortva FROM totalurinir WHERE iddoc = :piddoc"));
    totaluriPartialeTVAQ = interogare("totaluriPartialeTVAQ");
    // One row per reception VAT rate: two lines at 19 and one at 9 give two rows, the 9 first.
    // Reception VAT is the difference of the two values, so 119 with VAT and 100 without give 19.
    totaluriPartialeTVAQ->setSql(QStringLiteral(
        "SELECT cotatvarecep, SUM(totalftvafurniz) AS totalftvafurniz, SUM(totaltvafurniz) AS totaltvafurniz, "
        "SUM(totalftvafurniz + totaltvafurniz) AS totalfurnizor, SUM(totalftvarecep) AS totalftvarecep, "
        "SUM(totalcutvarecep - totalftvarecep) AS totaltvarecep, SUM(totalcutvarecep) AS totalcutvarecep "
        "FROM reperenir WHERE iddoc = :piddoc GROUP BY cotatvarecep ORDER BY cotatvarecep"));

    raport->page.setPaper(PaperSize::A4, Orientation::Landscape);
    raport->page.setMargins(11.43, 12.7, 12.7, 12.7);
    raport->frame.setAll(true);
    raport->options.firstPageHeader = true;
    raport->options.lastPageFooter = true;
    raport->options.printIfEmpty = true;
    raport->previewSettings.maximised = true;
    raport->previewSettings.zoom = PreviewZoom::Percent100;

    // ---- title: issuer, the title box, supplier; document and delegate
    QRBand1 = raport->addBand(QStringLiteral("QRBand1"), BandKind::Title, 50);
    QRBand1->frame.top = true;
    Band *t = QRBand1;
    captie(t, QStringLiteral("QRLabel2"), QStringLiteral("FIRMA : "), 1, 1, 14, 4, true);
    emitentQRL = campRaportNir(t, QStringLiteral("emitentQRL"), 15, 1, 80, 4, true);
    captie(t, QStringLiteral("QRLabel4"), QStringLiteral("CIF"), 1, 5.5, 22, 4);
    emCifQRL = campRaportNir(t, QStringLiteral("emCifQRL"), 23, 5.5, 60, 4);
    captie(t, QStringLiteral("QRLabel5"), QStringLiteral("Nr. O.R.C./an"), 1, 10, 22, 4);
    emNrRegQRL = campRaportNir(t, QStringLiteral("emNrRegQRL"), 23, 10, 60, 4);
    captie(t, QStringLiteral("QRLabel6"), QStringLiteral("Judetul"), 1, 14.5, 22, 4);
    emJudetQRL = campRaportNir(t, QStringLiteral("emJudetQRL"), 23, 14.5, 60, 4);
    captie(t, QStringLiteral("QRLabel7"), QStringLiteral("Adresa"), 1, 19, 22, 4);
    emAdrQRL = campRaportNir(t, QStringLiteral("emAdrQRL"), 23, 19, 70, 8);
    emAdrQRL->wordWrap = true;
    captie(t, QStringLiteral("QRLabel8"), QStringLiteral("Capital social"), 1, 27.5, 22, 4);
    emCsQRL = campRaportNir(t, QStringLiteral("emCsQRL"), 23, 27.5, 60, 4);

    // The box spans 98 to 176 mm, between the issuer's block, which ends at 95, and the
    // supplier's, which starts at 181. The labels placed from 100 to 174 sit inside it.
    Shape *cutie = t->addShape(QStringLiteral("QRShape1"), ShapeKind::Rectangle, 98, 1, 78, 30);
    Q_UNUSED(cutie);
    QRLabel1 = captie(t, QStringLiteral("QRLabel1"), QStringLiteral("Nota Intrare - Receptie"), 100, 2.5, 74, 6, true,
                      13);
    QRLabel1->alignment = Qt::AlignHCenter;
    captie(t, QStringLiteral("QRLabel9"), QStringLiteral("Gestiunea:"), 100, 10, 18, 4);
    gestQRL = campRaportNir(t, QStringLiteral("gestQRL"), 118, 10, 56, 4, true);
    nrnirQRL = campRaportNir(t, QStringLiteral("nrnirQRL"), 100, 16, 74, 5, true, 10);
    nrnirQRL->alignment = Qt::AlignHCenter;
    captie(t, QStringLiteral("QRLabel10"), QStringLiteral("Data (zi, luna, an)"), 100, 23, 32, 4);
    dataQRL = campRaportNir(t, QStringLiteral("dataQRL"), 132, 23, 42, 4, true);

    captie(t, QStringLiteral("QRLabel11"), QStringLiteral("FURNIZOR:"), 181, 1, 22, 4, true);
    furnizorQRL = campRaportNir(t, QStringLiteral("furnizorQRL"), 203, 1, 68, 8, true);
    furnizorQRL->wordWrap = true;
    captie(t, QStringLiteral("QRLabel12"), QStringLiteral("CIF:"), 181, 10, 22, 4);
    furnCifQRL = campRaportNir(t, QStringLiteral("furnCifQRL"), 203, 10, 68, 4);
    captie(t, QStringLiteral("QRLabel13"), QStringLiteral("Nr. O.R.C./an:"), 181, 14.5, 22, 4);
    furnNrRegQRL = campRaportNir(t, QStringLiteral("furnNrRegQRL"), 203, 14.5, 68, 4);
    captie(t, QStringLiteral("QRLabel14"), QStringLiteral("Judet:"), 181, 19, 22, 4);
    furnJudetQRL = campRaportNir(t, QStringLiteral("furnJudetQRL"), 203, 19, 68, 4);
    captie(t, QStringLiteral("QRLabel15"), QStringLiteral("Adresa:"), 181, 23.5, 22, 4);
    furnAdrQRL = campRaportNir(t, QStringLiteral("furnAdrQRL"), 203, 23.5, 68, 8);
    furnAdrQRL->wordWrap = true;

    captie(t, QStringLiteral("QRLabel16"), QStringLiteral("Tip document de livrare : "), 1, 34, 40, 4);
    tipdoclivQRL = campRaportNir(t, QStringLiteral("tipdoclivQRL"), 41, 34, 60, 4, true);
    captie(t, QStringLiteral("QRLabel17"), QStringLiteral("Document livrare seria  : "), 1, 38.5, 40, 4);
    doclivrareQRL = campRaportNir(t, QStringLiteral("doclivrareQRL"), 41, 38.5, 80, 4, true);
    captie(t, QStringLiteral("QRLabel18"), QStringLiteral("Moneda documentului    :"), 1, 43, 40, 4);
    codvalutaQRL = campRaportNir(t, QStringLiteral("codvalutaQRL"), 41, 43, 30, 4, true);
    captie(t, QStringLiteral("QRLabel19"), QStringLiteral("Delegat :"), 181, 34, 22, 4);
    numeDlgQRL = campRaportNir(t, QStringLiteral("numeDlgQRL"), 203, 34, 68, 4);
    captie(t, QStringLiteral("QRLabel20"), QStringLiteral("B.I./C.I. Seria"), 181, 38.5, 22, 4);
    biQRL = campRaportNir(t, QStringLiteral("biQRL"), 203, 38.5, 68, 4);
    captie(t, QStringLiteral("QRLabel21"), QStringLiteral("Transport"), 181, 43, 22, 4);
    transpQRL = campRaportNir(t, QStringLiteral("transpQRL"), 203, 43, 30, 4);
    captie(t, QStringLiteral("QRLabel22"), QStringLiteral("nr."), 234, 43, 8, 4);
    nrTranspQRL = campRaportNir(t, QStringLiteral("nrTranspQRL"), 242, 43, 29, 4);

    // The specimen stamp of an unsaved note; sized by the filler.
    QRImage1 = t->addImage(QStringLiteral("QRImage1"), 110, 31, 66, 17);
    // The picture is set for every note; whether and how large it shows is up to the filler. The
    // initial place is directly under the title box, whose lower edge is at 31 mm.
    QRImage1->picture = imagineSpecimen();
    QRImage1->stretch = true;

    // ---- column header, detail, summary: one entry per column
    QRBand2 = raport->addBand(QStringLiteral("QRBand2"), BandKind::ColumnHeader, inaltimeAntetColoane);
    QRBand2->frame.top = QRBand2->frame.bottom = true;
    QRBand3 = raport->addBand(QStringLiteral("QRBand3"), BandKind::Detail, inaltimeRand);
    QRBand5 = raport->addBand(QStringLiteral("QRBand5"), BandKind::Summary, 20);
    QRBand5->frame.top = true;
    m_total = captie(QRBand5, QStringLiteral("QRLabel23"), QStringLiteral("TOTAL"), 1, 0.5, 30, 4.5, true, 9);
    m_total->fontColor = Qt::black;

    const int n = int(std::size(coloane));
    // Sized before the loop and before the totals, because both write into the entries by index.
    m_coloane.resize(n);
    for (int i = 0; i < n; ++i) {
        const DefinitieColoanaRaportNir &d = coloane[i];
        Coloana &c = m_coloane[i];
        c.latime = d.latime;
        // Left positions are given as 0 throughout this loop; the layout call at the end of the
        // constructor sets the real ones.
        Label *cap = captie(QRBand2, QStringLiteral("captieColoana%1").arg(i), QString::fromUtf8(d.captie), 0, 0.5,
                            d.latime, 12, false, 6);
        cap->wordWrap = true;
        cap->alignment = Qt::AlignHCenter;
        Label *nr = captie(QRBand2, QStringLiteral("numarColoana%1").arg(i), QString::fromUtf8(d.numar), 0, 12.5,
                           d.latime, 3.5, false, 5);
        nr->alignment = Qt::AlignHCenter;
        // Whatever belongs to a column must be added to its list, otherwise it stays at position 0
        // and remains visible when the column is hidden.
        c.componente << cap << nr;
        // Keeps the four captions whose wording depends on whether the company pays VAT.
        if (i == 5)
            m_captie5 = cap;
        else if (i == 7)
            m_captie7 = cap;
        else if (i == 8)
            m_captie8 = cap;
        else if (i == 16)
            m_captie16 = cap;
        // Each separator belongs to the column on its right, so the first column has none.
        if (i > 0) {
            Shape *s = QRBand2->addShape(QStringLiteral("linieAntet%1").arg(i), ShapeKind::VerticalLine, 0, 0, 0.3,
                                         inaltimeAntetColoane);
            c.componente << s;
        }
        // The first column has no field behind it, so it prints the report's own detail counter in
        // place of an expression.
        if (i == 0) {
            SysData *nrCrt = QRBand3->addSysData(QStringLiteral("QRSysData1"), SystemData::DetailNumber, 0, 0.5,
                                                 d.latime, 4);
            nrCrt->font.setPointSize(7);
            nrCrt->alignment = Qt::AlignHCenter;
            c.componente << nrCrt;
        } else {
            // The field name gives both names: "denprodus" becomes the component denprodusQRE,
            // reading Query1.denprodus.
            Expr *e = QRBand3->addExpr(QStringLiteral("%1QRE").arg(QString::fromUtf8(d.camp)),
                                       QStringLiteral("Query1.") + QString::fromUtf8(d.camp), 0, 0.5, d.latime, 4);
            e->font.setPointSize(7);
            e->mask = QString::fromUtf8(d.masca);
            // Product name and unit are text and go left, the figures go right.
            e->alignment = i <= 2 ? Qt::AlignLeft : Qt::AlignRight;
            // Only the product name may wrap and grow in height; the other values stay on one
            // line.
            if (i == 1) {
                e->wordWrap = true;
                e->autoStretch = true;
            }
            c.componente << e;
            Shape *s = QRBand3->addShape(QStringLiteral("linia%1QRS").arg(i), ShapeKind::VerticalLine, 0, 0, 0.3,
                                         inaltimeRand);
            liniiDetaliu << s;
            c.componente << s;
        }
    }
    // Adds a bold total under the given column. Since it joins that column's list, it follows the
    // column's position and width and disappears with it.
    auto total = [this](int coloana, const char *nume, const QString &expresie, const QString &masca) {
        Expr *e = QRBand5->addExpr(QLatin1String(nume), expresie, 0, 0.5, coloane[coloana].latime, 4.5);
        e->font.setPointSize(7);
        e->font.setBold(true);
        e->mask = masca;
        e->alignment = Qt::AlignRight;
        m_coloane[coloana].componente << e;
        return e;
    };
    // For a company that does not pay VAT the supplier total includes the tax, otherwise it is the
    // value without it. The choice is made at print time from the flag on the totals row.
    totalvalfurnizQRE = total(7, "totalvalfurnizQRE",
                              QStringLiteral("IF(totaluriNirQ.neplatitortva=1,totaluriNirQ.totvalfurnizcutva,"
                                             "totaluriNirQ.totvalfurnizftva)"),
                              QStringLiteral("###,###,###,##0.00"));
    totalAdaosQRE = total(13, "totalAdaosQRE", QStringLiteral("totaluriNirQ.totaladaos"),
                          QStringLiteral("###,###,###,##0.00"));
    // VAT is derived from the two reception totals, so it agrees with the values printed in the
    // next two columns: 1190 less 1000 shows 190.
    totalTVaQRE = total(15, "totalTVaQRE",
                        QStringLiteral("totaluriNirQ.totvalrecepcutva - totaluriNirQ.totvalrecepftva"),
                        QStringLiteral("###,###,###,##0.00"));
    totvalftvaQRE = total(16, "totvalftvaQRE", QStringLiteral("totaluriNirQ.totvalrecepftva"),
                          QStringLiteral("###,###,###,##0.00"));
    totalValQRE = total(17, "totalValQRE", QStringLiteral("totaluriNirQ.totvalrecepcutva"),
                        QStringLiteral("###,###,###,##0.00###"));
    // Starts at 6 mm, below the totals that end at 5, and grows with the length of the remarks.
    QRMemo1 = QRBand5->addMemo(QStringLiteral("QRMemo1"), 1, 6, 269, 13);
    QRMemo1->font.setPointSize(8);
    QRMemo1->autoStretch = true;

    // ---- page footer
    QRBand4 = raport->addBand(QStringLiteral("QRBand4"), BandKind::PageFooter, 12);
    QRBand4->frame.top = QRBand4->frame.bottom = true;
    captie(QRBand4, QStringLiteral("QRLabel24"), QStringLiteral("Intocmit:"), 1, 1, 16, 4);
    intocmitQRL = campRaportNir(QRBand4, QStringLiteral("intocmitQRL"), 17, 1, 70, 4);
    QRLabel3 = captie(QRBand4, QStringLiteral("QRLabel3"), QStringLiteral("CNP:"), 90, 1, 10, 4);
    cnpQRL = campRaportNir(QRBand4, QStringLiteral("cnpQRL"), 100, 1, 40, 4);
    captie(QRBand4, QStringLiteral("QRLabel25"), QStringLiteral("Gestionar: "), 160, 1, 20, 4);
    gestionarQRL = campRaportNir(QRBand4, QStringLiteral("gestionarQRL"), 180, 1, 80, 4);
    semnaturaLumentarQRL = campRaportNir(QRBand4, QStringLiteral("semnaturaLumentarQRL"), 1, 6.5, 269, 4, false, 6);

    raport->setDataSet(Query1);
    // The rows come from Query1; the totals query is registered as well because the summary
    // expressions read its fields.
    raport->addDataSet(totaluriNirQ);
    raport->beforePrint = [this](Report &, bool &print) { raportBeforePrint(print); };
    raport->afterPrint = [this](Report &) { raportAfterPrint(); };
    raport->startPage = [this](Report &) { raportStartPage(); };
    QRBand3->beforePrint = [this](Band &b, bool &) { QRBand3BeforePrint(b); };
    // Must stay after all columns and totals are built, as it places only what is already in the
    // lists. It gives the layout with VAT until the filler asks for the other.
    aranjeazaColoane(false);
}

// The lookup must read the issuer's row: codfiscal, nrregcom and denjudet are also the names used
// for the supplier, so the wrong row would fill those labels without any error.
void TraportNirFM::completeazaEmitent(const CampRand &camp)
{
    emitentQRL->caption = camp("denemitent");
    emCifQRL->caption = camp("codfiscal");
    emNrRegQRL->caption = camp("nrregcom");
    emJudetQRL->caption = camp("denjudet");
    emAdrQRL->caption = camp("adremitent");
    // Trimming serves only the test for blank: "   " prints as "-", while a real value is printed
    // exactly as received.
    const QString capital = camp("capitalsocial");
    emCsQRL->caption = capital.trimmed().isEmpty() ? QStringLiteral("-") : capital;
}

// Same scheme as for the issuer, with the supplier's own name and address columns and no share
// capital.
void TraportNirFM::completeazaFurnizor(const CampRand &camp)
{
    furnizorQRL->caption = camp("denfirma");
    furnCifQRL->caption = camp("codfiscal");
    furnNrRegQRL->caption = camp("nrregcom");
    furnJudetQRL->caption = camp("denjudet");
    furnAdrQRL->caption = camp("adrfirma");
}

void TraportNirFM::aranjeazaColoane(bool neplatitorTva)
{
    // The columns with VAT give their width to the product name.
    QVector<double> latimi;
    // Starts again from the base widths on each call, so the method can be called repeatedly and
    // in either direction without widths adding up.
    for (const Coloana &c : m_coloane)
        latimi << c.latime;
    if (neplatitorTva) {
        // The name column grows from 47 to 47 + 15 + 18 = 80 mm, and the table keeps its total
        // width of 271.
        latimi[1] += latimi[10] + latimi[17];
        latimi[10] = latimi[17] = 0;
    }
    // The other branch restores the text of the table, so switching back leaves no caption from
    // the earlier call.
    m_captie5->caption = neplatitorTva ? QStringLiteral("Pret furnizor") : QString::fromUtf8(coloane[5].captie);
    m_captie7->caption = neplatitorTva ? QStringLiteral("Valoare furnizor") : QString::fromUtf8(coloane[7].captie);
    m_captie8->caption = neplatitorTva ? QStringLiteral("Pret receptie") : QString::fromUtf8(coloane[8].captie);
    m_captie16->caption = neplatitorTva ? QStringLiteral("Valoare receptie") : QString::fromUtf8(coloane[16].captie);
    double x = 0;
    for (int i = 0; i < m_coloane.size(); ++i) {
        // A width of 0 marks a hidden column. Its header, values, separator and total are all
        // switched off, and switched on again if a later call gives it width.
        const bool arata = latimi[i] > 0;
        for (Component *c : m_coloane[i].componente) {
            c->enabled = arata;
            if (c->kind() == ComponentKind::Shape)
                c->setUnitLeft(x); // the line at the column's left edge
            else {
                // Text keeps 0.4 mm free on both sides: the name column starts at 7, so its text
                // starts at 7.4 and is 46.2 wide. The lower limit of 0.1 matters for hidden
                // columns, where 0 - 0.8 would be negative.
                c->setUnitLeft(x + 0.4);
                c->setUnitWidth(std::max(latimi[i] - 0.8, 0.1));
            }
        }
        // A hidden column adds nothing, so the next one closes the gap.
        x += latimi[i];
    }
}

// Tells the first generation of an unsaved note, which is the preview, from later ones. The first
// passes silently because raportGenerat is still 0; from the second on the user is told that the
// data is not saved, unless option 162 is on. The print flag is left as it came, so the message by
// itself cancels nothing.
void TraportNirFM::raportBeforePrint(bool &print)
{
    Q_UNUSED(print);
    if (vizualizareNesalvata == 1 && raportGenerat == 1 && !utilityFM()->citesteSetare(162))
        platform::ui::ask({QString(),
                           QStringLiteral("Sunteti in vizualizare! Datele nu sunt salvate. \nPentru listare mergeti "
                                          "pe butonul 'Salveaza datele si genereaza documentele'."),
                           platform::ui::Icon::Error, platform::ui::Ok, platform::ui::Ok});
    // Set after the test, otherwise the preview itself would raise the message.
    raportGenerat = 1;
}

// Every second row shaded when option 104 asks for it.
void TraportNirFM::QRBand3BeforePrint(Band &band)
{
    // Counted before the test, so starting from 0 the rows 2, 4, 6 are the shaded ones.
    ++contorLinii;
    const bool umbrit = utilityFM()->citesteSetare(104) && contorLinii % 2 == 0;
    // Both properties are set for every row, since the same band object is reused and would
    // otherwise keep the grey of the row before.
    band.transparent = !umbrit;
    band.color = umbrit ? QColor(0xD2, 0xD2, 0xD2) : QColor(Qt::white);
}

// With option 158 on, the personal code is left out of the footer. Caption and value are cleared
// here, at print time, so it does not matter that the filler has already written them.
void TraportNirFM::raportStartPage()
{
    if (utilityFM()->citesteSetare(158)) {
        QRLabel3->caption.clear();
        cnpQRL->caption.clear();
    }
}

// A print of a saved note counts in its document row (by two, as the
// register reads it).
void TraportNirFM::raportAfterPrint()
{
    // An unsaved note has no document row to count in.
    if (iddoc == 0)
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        // Reading and writing share one transaction, and the commit is reached only when both
        // statements succeeded.
        platform::Transaction tranzactie(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("select distinct copie from doc where iddoc=:piddoc and tipdoc='NIR' and stare<>'A'"));
        q.setParam(QStringLiteral("piddoc"), iddoc);
        q.open();
        // Without a matching row the count starts from 0, so the value written is 2; a stored 4
        // becomes 6.
        const int copie = q.isEmpty() ? 0 : q.field(0).asInteger();
        platform::Query u(db);
        u.setSql(QStringLiteral("update doc set copie=:pcopie where iddoc=:piddoc and tipdoc='NIR'"));
        u.setParam(QStringLiteral("pcopie"), copie + 2);
        u.setParam(QStringLiteral("piddoc"), iddoc);
        u.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        platform::ui::ask({QStringLiteral("A aparut o eroare"), QStringLiteral("Eroare la inregistrarea listarii."),
                           platform::ui::Icon::Error, platform::ui::Ok, platform::ui::Ok});
    }
}

// Only hands out the current instance and never creates one, so callers have to allow for null.
TraportNirFM *raportNirFM()
{
    return GlobalForm<TraportNirFM>::form;
}
