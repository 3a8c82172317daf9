/*
 * Lays out a one-page cash desk order for paying out or collecting a sum, with signature cells and
 * a part for the recipient and the cashier. No query is involved: the labels stored in members are
 * the only input, and their text has to be set before printing. A needData callback answers true
 * on its first call and false afterwards, which yields a single detail band. The signature band is
 * a child of that detail band and the recipient band a child of the signatures, so they follow it
 * in that order. The four bands take 6 + 37 + 17 + 65 = 125 mm.
 */
#include "cash/raportDispozitiePI.h"

#include "invoicing/rapFactServ2007.h"
#include "platform/report/components.h"
#include "platform/report/report.h"

#include <QImage>

using namespace platform::report;

namespace {

// Adds a fixed caption and returns it, so that callers can adjust alignment or wrapping on the
// spot.
Label *textRaportDispozitiePI(Container *c, const QString &nume, const QString &caption, double x, double y, double w, double h,
            bool bold = false, int marime = 10)
{
    Label *l = c->addCaption(nume, caption, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    return l;
}

// A label to fill, on a dotted, dashed or solid underline.
Label *campRaportDispozitiePI(Container *c, const QString &nume, double x, double y, double w, double h,
            Qt::PenStyle linie = Qt::DotLine, Qt::Alignment aliniere = Qt::AlignLeft, bool bold = false, int marime = 10)
{
    Label *l = c->addLabel(nume, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    l->alignment = aliniere | Qt::AlignVCenter;
    // Qt::NoPen leaves the frame untouched, for values printed without a writing line; another
    // style draws only the bottom edge.
    if (linie != Qt::NoPen) {
        l->frame.bottom = true;
        l->frame.style = linie;
    }
    return l;
}

Shape *linie(Container *c, const QString &nume, ShapeKind fel, double x, double y, double w, double h)
{
    Shape *s = c->addShape(nume, fel, x, y, w, h);
    return s;
}

} // namespace

TraportDispozitiePIFM::TraportDispozitiePIFM()
    : ReportForm(QStringLiteral("raportDispozitiePIFM"))
{
    raport->units = Unit::Millimetres;
    // With 10 mm margins an upright A4 page leaves 190 mm, the width that the coordinates below
    // are worked out for.
    raport->page.setPaper(PaperSize::A4);
    raport->setTopMargin(10);
    raport->setBottomMargin(10);
    raport->setLeftMargin(10);
    raport->setRightMargin(10);

    // No data set: the detail band prints once.
    raport->needData = [randuri = 0](Report &, bool &maiSunt) mutable { maiSunt = randuri++ == 0; };

    Band *titlu = raport->addBand(QStringLiteral("QRBand4"), BandKind::Title, 6);
    textRaportDispozitiePI(titlu, QStringLiteral("QRLabel1"), QStringLiteral("Unitatea"), 0, 0.5, 16, 5);
    unitateaQRL = campRaportDispozitiePI(titlu, QStringLiteral("unitateaQRL"), 16, 0.5, 110, 5, Qt::NoPen, Qt::AlignLeft, true);
    casaQRL = campRaportDispozitiePI(titlu, QStringLiteral("casaQRL"), 130, 0.5, 60, 5, Qt::NoPen, Qt::AlignRight);

    Band *b = raport->addBand(QStringLiteral("QRBand2"), BandKind::Detail, 37);
    b->frame.setAll(true);
    textRaportDispozitiePI(b, QStringLiteral("QRLabel2"), QStringLiteral("DISPOZITIE DE"), 3, 2, 30, 5, true);
    tipDispozitieQRL = campRaportDispozitiePI(b, QStringLiteral("tipDispozitieQRL"), 33, 2, 25, 5, Qt::DotLine, Qt::AlignHCenter, true);
    textRaportDispozitiePI(b, QStringLiteral("QRLabel3"), QStringLiteral(" CASIERIE "), 58, 2, 22, 5, true);
    textRaportDispozitiePI(b, QStringLiteral("QRLabel4"), QStringLiteral("nr."), 80, 2, 7, 5, true);
    serieNrQRL = campRaportDispozitiePI(b, QStringLiteral("serieNrQRL"), 87, 2, 45, 5, Qt::DotLine, Qt::AlignHCenter, true);
    textRaportDispozitiePI(b, QStringLiteral("QRLabel5"), QStringLiteral("din"), 133, 2, 8, 5, true);
    dataQRL = campRaportDispozitiePI(b, QStringLiteral("dataQRL"), 141, 2, 30, 5, Qt::DotLine, Qt::AlignLeft, true);
    textRaportDispozitiePI(b, QStringLiteral("QRLabel6"), QStringLiteral("Numele si prenumele"), 3, 8.5, 38, 5);
    numePrenumeQRL = campRaportDispozitiePI(b, QStringLiteral("numePrenumeQRL"), 44, 8.5, 143, 5, Qt::DashLine);
    textRaportDispozitiePI(b, QStringLiteral("QRLabel7"), QStringLiteral("Functia (calitatea)"), 3, 14, 38, 5);
    functiaQRL = campRaportDispozitiePI(b, QStringLiteral("functiaQRL"), 44, 14, 80, 5);
    textRaportDispozitiePI(b, QStringLiteral("QRLabel8"), QStringLiteral("Suma"), 3, 19.5, 12, 5);
    // The amount, its currency and the amount in words share one row: 15 to 50, 51 to 63 and 64 to
    // 187 mm. Lengthening one box means moving the next.
    sumaQRL = campRaportDispozitiePI(b, QStringLiteral("sumaQRL"), 15, 19.5, 35, 5, Qt::DashLine, Qt::AlignHCenter);
    monedaQRL = campRaportDispozitiePI(b, QStringLiteral("monedaQRL"), 51, 19.5, 12, 5, Qt::NoPen);
    sumaLitereQRL = campRaportDispozitiePI(b, QStringLiteral("sumaLitereQRL"), 64, 19.5, 123, 5, Qt::DashLine);
    echivalentRONQRL = campRaportDispozitiePI(b, QStringLiteral("echivalentRONQRL"), 15, 24.5, 120, 4, Qt::NoPen, Qt::AlignLeft, false, 9);
    textRaportDispozitiePI(b, QStringLiteral("QRLabel9"), QStringLiteral("Scopul incasarii/platii"), 3, 29.5, 42, 5);
    scopQRL = campRaportDispozitiePI(b, QStringLiteral("scopQRL"), 45, 29.5, 142, 5, Qt::SolidLine);
    // The image box is as tall as the detail band and covers 45 to 174 mm, across the fields
    // placed above. With stretch on, the picture is scaled to the box.
    QRImage1 = b->addImage(QStringLiteral("QRImage1"), 45, 0, 129, 37);
    QRImage1->picture = imagineSpecimen();
    QRImage1->stretch = true;
    // Overlies the rows at 8.5, 14 and 19.5 mm, so text put here prints across the name, function
    // and amount. At 38 points a line is about 13.4 mm high and fits the 16 mm box; a larger font
    // needs a taller one.
    anulataQRL = campRaportDispozitiePI(b, QStringLiteral("anulataQRL"), 3, 8, 140, 16, Qt::NoPen, Qt::AlignLeft, true, 38);

    Band *semnaturi = b->addChildBand(QStringLiteral("ChildBand1"), 17);
    // The top side is left out because the frame of the detail band above already draws a line
    // there.
    semnaturi->frame.left = semnaturi->frame.right = semnaturi->frame.bottom = true;
    // Three separators make four cells of 190 / 4 = 47.5 mm. Less half the 1 mm shape width, they
    // start at 47, 94.5 and 142.
    for (int i = 1; i <= 3; ++i)
        linie(semnaturi, QStringLiteral("QRShape%1").arg(i), ShapeKind::VerticalLine, 47.5 * i - 0.5, 0, 1, 17);
    // Starts at the second cell: there it parts the caption from 8 mm of signing space. The first
    // cell is left whole because it holds two more labels, at 6 and 11 mm.
    linie(semnaturi, QStringLiteral("QRShape4"), ShapeKind::HorizontalLine, 47.5, 9, 142.5, 1);
    textRaportDispozitiePI(semnaturi, QStringLiteral("QRLabel10"), QStringLiteral("Semnatura"), 2, 1, 44, 4)->alignment = Qt::AlignHCenter;
    textRaportDispozitiePI(semnaturi, QStringLiteral("QRLabel11"), QStringLiteral("Conducatorul unitatii"), 49, 1, 44, 4)->alignment =
        Qt::AlignHCenter;
    Label *viza = textRaportDispozitiePI(semnaturi, QStringLiteral("QRLabel12"), QStringLiteral("Viza de control financiar-preventiv"), 96, 0.5,
                       44, 8, false, 9);
    // At 9 points this caption is too long for 44 mm, so it wraps within its 8 mm box, which ends
    // at 8.5, just above the dividing line at 9. The next cell works the same way.
    viza->alignment = Qt::AlignHCenter;
    viza->wordWrap = true;
    Label *compartiment = textRaportDispozitiePI(semnaturi, QStringLiteral("QRLabel13"), QStringLiteral("Compartiment financiar-contabil"), 144,
                               0.5, 45, 8, false, 9);
    compartiment->alignment = Qt::AlignHCenter;
    compartiment->wordWrap = true;
    intocmitQRL = campRaportDispozitiePI(semnaturi, QStringLiteral("intocmitQRL"), 2, 6, 44, 4, Qt::NoPen, Qt::AlignLeft, false, 8);
    cnpQRL = campRaportDispozitiePI(semnaturi, QStringLiteral("cnpQRL"), 2, 11, 44, 4, Qt::NoPen, Qt::AlignLeft, false, 8);

    Band *beneficiar = semnaturi->addChildBand(QStringLiteral("ChildBand2"), 65);
    beneficiar->frame.setAll(true);
    // Ends at 33 mm, where the horizontal line begins, closing off a 30 mm cell for the
    // payments-only note. Below that line the full width belongs to the cashier's part.
    linie(beneficiar, QStringLiteral("QRShape5"), ShapeKind::VerticalLine, 30, 0, 1, 33);
    linie(beneficiar, QStringLiteral("QRShape6"), ShapeKind::HorizontalLine, 0, 33, 190, 1);
    Label *numaiPlati = textRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel14"), QStringLiteral("Se completeaza numai pentru plati"), 2, 8,
                             26, 16);
    numaiPlati->alignment = Qt::AlignHCenter;
    numaiPlati->wordWrap = true;
    textRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel15"), QStringLiteral("DATE SUPLIMENTARE PRIVIND BENEFICIARUL SUMEI :"), 33, 1.5,
         150, 5, true);
    textRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel16"), QStringLiteral("Actul de identitate"), 33, 8, 34, 5);
    actidentitateQRL = campRaportDispozitiePI(beneficiar, QStringLiteral("actidentitateQRL"), 70, 8, 47, 5);
    textRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel17"), QStringLiteral("Seria nr. "), 118, 8, 18, 5);
    serieBIQRL = campRaportDispozitiePI(beneficiar, QStringLiteral("serieBIQRL"), 136, 8, 50, 5);
    textRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel18"), QStringLiteral("Am primit suma de "), 33, 14, 34, 5);
    // The amount, currency and date appear again here and in the cashier's part as separate
    // labels. Nothing links them to sumaQRL, monedaQRL and dataQRL, so each copy must be filled on
    // its own.
    sumaQRL1 = campRaportDispozitiePI(beneficiar, QStringLiteral("sumaQRL1"), 70, 14, 102, 5);
    monedaQRL1 = campRaportDispozitiePI(beneficiar, QStringLiteral("monedaQRL1"), 173, 14, 14, 5, Qt::NoPen);
    textRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel19"), QStringLiteral("Data "), 33, 21, 10, 5);
    dataQRL1 = campRaportDispozitiePI(beneficiar, QStringLiteral("dataQRL1"), 43, 21, 35, 5);
    textRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel20"), QStringLiteral("Semnatura"), 100, 21, 20, 5);
    QRLabel22 = campRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel22"), 120, 21, 60, 5);
    textRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel21"), QStringLiteral("CASIER"), 3, 36, 30, 5, true);
    // Unlike the captions around it, this one is kept in a member, so its wording can still be
    // changed after construction, for instance to name only one of the two operations.
    QRLabel24 = textRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel24"), QStringLiteral("Platit/incasat suma de"), 3, 43, 40, 5);
    sumaQRL2 = campRaportDispozitiePI(beneficiar, QStringLiteral("sumaQRL2"), 43, 43, 129, 5);
    monedaQRL2 = campRaportDispozitiePI(beneficiar, QStringLiteral("monedaQRL2"), 173, 43, 14, 5, Qt::NoPen);
    textRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel23"), QStringLiteral("Data "), 3, 51, 10, 5);
    dataQRL2 = campRaportDispozitiePI(beneficiar, QStringLiteral("dataQRL2"), 13, 51, 35, 5);
    textRaportDispozitiePI(beneficiar, QStringLiteral("QRLabel25"), QStringLiteral("Semnatura"), 100, 51, 20, 5);
    intocmitQRL1 = campRaportDispozitiePI(beneficiar, QStringLiteral("intocmitQRL1"), 120, 51, 60, 5);
    cnpQRL1 = campRaportDispozitiePI(beneficiar, QStringLiteral("cnpQRL1"), 120, 57, 60, 4, Qt::NoPen, Qt::AlignLeft, false, 8);
}

// Hands out the pointer held in the form's global slot. It creates nothing itself, so the form
// must have been built and stored there before the result is used.
TraportDispozitiePIFM *raportDispozitiePIFM()
{
    return GlobalForm<TraportDispozitiePIFM>::form;
}
