/*
 * Builds two mailing reports from the table borderouFacturiTMP: address blocks for envelopes, and
 * a postal register of registered letters. Each constructor sets up the page, a query on the
 * invoicing database and the bands, whose expressions take their values from that query. Both
 * select only the rows with a correspondence address and sort them by company name, so the
 * envelopes and the register follow the same order. The table has to be filled beforehand, as
 * nothing here writes to it.
 */
#include "invoicing/rapMailing.h"

#include "app/principal.h"
#include "platform/db/query.h"

using namespace platform::report;

namespace {

Label *legendaRapMailing(Container *c, const QString &nume, const QString &text, double x, double y, double w, double h,
               int marime = 8, bool bold = false)
{
    Label *l = c->addCaption(nume, text, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    l->wordWrap = true;
    return l;
}

// Shared by both reports: 10 mm margins leave 190 mm of the A4 width, the right edge that the
// coordinates below count on.
void pagina(Report *r)
{
    r->page.setPaper(PaperSize::A4);
    r->page.setMargins(10, 10, 10, 10);
}

} // namespace

TrapAdresaPlicFM::TrapAdresaPlicFM()
    : ReportForm(QStringLiteral("rapAdresaPlicFM"))
{
    pagina(raport);
    raport->previewSettings.maximised = false;
    raport->previewSettings.zoom = PreviewZoom::PageWidth;
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    // The expressions refer to columns as Query1.something, so this object name and their texts
    // have to agree.
    Query1->setObjectName(QStringLiteral("Query1"));
    // COALESCE turns a NULL address into an empty text, so the one test drops NULL, empty and
    // blank addresses alike.
    Query1->setSql(QStringLiteral("SELECT * FROM borderouFacturiTMP "
                                  "WHERE trim(COALESCE(adrfirmacorespondenta, '')) <> '' ORDER BY denfirma"));
    raport->setDataSet(Query1);
    Band *detaliu = raport->addBand(QStringLiteral("QRBand1"), BandKind::Detail, 10.32);
    legendaRapMailing(detaliu, QStringLiteral("QRLabel1"), QStringLiteral("Destinatar"), 100, 1, 25, 5, 10);
    Expr *nume = detaliu->addExpr(QStringLiteral("QRExpr1"), QStringLiteral("Query1.denfirma"), 125, 1, 65, 8);
    nume->font.setPointSize(12);
    // The address sits in a child band under the name, at the same x of 125 mm, and wraps within
    // 65 mm.
    Band *adresa = detaliu->addChildBand(QStringLiteral("ChildBand1"), 8.47);
    Expr *text = adresa->addExpr(QStringLiteral("QRExpr2"), QStringLiteral("Query1.adrfirmacorespondenta"), 125, 0,
                                 65, 8);
    text->font.setPointSize(10);
    text->wordWrap = true;
}

TrapBorderouPostaRomanaFM::TrapBorderouPostaRomanaFM()
    : ReportForm(QStringLiteral("rapBorderouPostaRomanaFM"))
{
    pagina(raport);
    raport->previewSettings.maximised = false;
    raport->previewSettings.zoom = PreviewZoom::WholePage;
    raport->previewSettings.caption = QStringLiteral("Borderou POSTA ROMANA");
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    // The numbering is computed after the WHERE filter, so skipped companies leave no gaps. The
    // window and the outer query must sort by the same column, or the numbers would not run in
    // order down the page.
    Query1->setSql(QStringLiteral("SELECT row_number() OVER (ORDER BY denfirma) AS ROWNUM, b.* FROM borderouFacturiTMP b "
                                  "WHERE trim(COALESCE(adrfirmacorespondenta, '')) <> '' ORDER BY denfirma"));
    raport->setDataSet(Query1);

    Band *titlu = raport->addBand(QStringLiteral("QRBand1"), BandKind::Title, 62.18);
    Memo *antet = titlu->addMemo(QStringLiteral("QRMemo1"), 0, 0, 90, 20);
    antet->lines = {QStringLiteral("Borderou nr...................."),
                    QStringLiteral("de recomandate prezente in serie la "),
                    QStringLiteral("oficiul postal ......................."),
                    QStringLiteral("In ziua ..... luna ..... anul .......")};
    legendaRapMailing(titlu, QStringLiteral("QRLabel1"), QStringLiteral("BORDEROU"), 70, 22, 50, 7, 14, true);
    legendaRapMailing(titlu, QStringLiteral("QRLabel2"),
            QStringLiteral("Pentru trimiteri de corespondenta cu serviciul suplimentar \"RECOMANDAT\" prezente in serie"),
            0, 30, 190, 5, 9);
    // Ten edges for nine columns, shared by the header cells and the vertical lines of the rows,
    // so moving an edge shifts both. The cell texts in the detail band have their own fixed
    // positions and must be moved by hand.
    const QList<double> x{0, 10, 60, 100, 115, 130, 145, 160, 175, 190};
    const QStringList coloane{QStringLiteral("Nr crt"), QStringLiteral("Denumirea sau numele complet al destinatarului"),
                              QStringLiteral("Destinatia"), QStringLiteral("Servicii suplimen tare"),
                              QStringLiteral("Greutate"), QStringLiteral("Tarife (scutit de TVA fara drept de deducere)"),
                              QStringLiteral("Tarife cu TVA inclus"), QStringLiteral("Numar prezentare"),
                              QStringLiteral("Observatii")};
    // The header cells become QRLabel3 to QRLabel11, after the two labels above. Cell 1 runs from
    // 10 to 60 mm and is thus 50 wide.
    for (int i = 0; i < coloane.size(); ++i) {
        Label *l = legendaRapMailing(titlu, QStringLiteral("QRLabel%1").arg(3 + i), coloane.at(i), x.at(i), 38, x.at(i + 1) - x.at(i),
                           16, 6);
        l->frame.setAll(true);
        l->alignment = Qt::AlignHCenter;
    }
    // Numbering from 20 keeps these four names clear of the header cells. They halve the two
    // tariff columns, 7.5 mm each, right under the header, which ends at 38 + 16 = 54 mm.
    int n = 20;
    for (int i : {5, 6}) {
        legendaRapMailing(titlu, QStringLiteral("QRLabel%1").arg(n++), QStringLiteral("Lei"), x.at(i), 54, 7.5, 4, 6)->frame.setAll(true);
        legendaRapMailing(titlu, QStringLiteral("QRLabel%1").arg(n++), QStringLiteral("3"), x.at(i) + 7.5, 54, 7.5, 4, 6)
            ->frame.setAll(true);
    }

    Band *detaliu = raport->addBand(QStringLiteral("QRBand2"), BandKind::Detail, 5.29);
    detaliu->addExpr(QStringLiteral("QRExpr1"), QStringLiteral("Query1.ROWNUM"), 0.5, 0.5, 9, 4)->font.setPointSize(7);
    detaliu->addExpr(QStringLiteral("QRExpr2"), QStringLiteral("Query1.denfirma"), 10.5, 0.5, 49, 4)->font.setPointSize(7);
    detaliu->addExpr(QStringLiteral("QRExpr3"), QStringLiteral("Query1.adrfirmacorespondenta"), 60.5, 0.5, 39, 4)
        ->font.setPointSize(7);
    // Shifting by half the 0.3 mm thickness centres each line on its edge. The lines are as high
    // as the band, 5.29 mm, so they join from row to row; change both heights together.
    for (int i = 0; i < x.size(); ++i)
        detaliu->addShape(QStringLiteral("QRShape%1").arg(i + 1), ShapeKind::VerticalLine, x.at(i) - 0.15, 0, 0.3, 5.29);
    detaliu->frame.bottom = true;

    Band *sumar = raport->addBand(QStringLiteral("QRBand3"), BandKind::Summary, 44.45);
    Memo *semnaturi = sumar->addMemo(QStringLiteral("QRMemo2"), 0, 4, 190, 38);
    // The number of letters and the first and last numbers are dotted blanks to be completed on
    // paper; nothing is totalled from the query.
    semnaturi->lines = {QStringLiteral("Conducerea unitatii,"),
                        QStringLiteral("Primit ......................................... recomandate"),
                        QStringLiteral("          (total in cifre si litere)"),
                        QStringLiteral("de la nr ............  la nr ............."),
                        QStringLiteral("          (primul si ultimul numar de prezentare)"),
                        QStringLiteral("Salariat postal ...............................................")};
}
