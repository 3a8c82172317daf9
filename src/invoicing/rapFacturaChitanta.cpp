/*
 * Extends the base invoice layout with a receipt placed in the page footer. The base constructor
 * builds the invoice part; this one shortens the header, adds two column lines, makes the footer
 * taller and lays the receipt out from a fixed offset inside it. Fields are created empty and kept
 * in members so that their text can be set later, while captions are fixed here. The page-start
 * handler is replaced by one that runs the inherited handling first and then applies the same CNP
 * rule to the receipt.
 */
#include "invoicing/rapFacturaChitanta.h"

#include "app/principal.h"
#include "platform/report/components.h"

#include <QImage>

using namespace platform::report;

namespace {

// A null caption makes an empty field to be filled later, any other caption makes a fixed text;
// the test is isNull, so an empty but non-null string still counts as a caption. Text wraps only
// in boxes higher than 4 mm: the 8 mm amount in words wraps, the 4 mm rows do not.
Label *etichetaRapFacturaChitanta(Band *b, const QString &nume, const QString &caption, double x, double y, double w, double h,
                bool bold = false)
{
    Label *l = caption.isNull() ? b->addLabel(nume, x, y, w, h) : b->addCaption(nume, caption, x, y, w, h);
    l->font.setPointSize(7);
    l->font.setBold(bold);
    l->wordWrap = h > 4;
    return l;
}

} // namespace

TrapFacturaChitantaFM::TrapFacturaChitantaFM()
    : TrapFactServ2007FM(QStringLiteral("rapFacturaChitantaFM"), Varianta::FacturaChitanta)
{
    reguli.cnpLaInceputPagina = true;
    // A print of this form from the preview does not raise the document's print counter.
    reguli.contorListari = false;
    QRBand1->setUnitHeight(70.38);
    QRBand3->setUnitHeight(4.76);
    // Two more column lines, over the value and VAT columns' edges.
    const int stanga = QRBand1->left();
    // The lines belong to the page, not to a band, so their position is taken from the left edge
    // of the header band: one on that edge, the other 699 pixels to its right. The 0 passed as x
    // is only a placeholder until setLeft.
    QRShape15 = raport->addShape(QStringLiteral("QRShape15"), ShapeKind::VerticalLine, 0, 87, 0.3, 100);
    QRShape15->setLeft(stanga);
    QRShape16 = raport->addShape(QStringLiteral("QRShape16"), ShapeKind::VerticalLine, 0, 87, 0.3, 100);
    QRShape16->setLeft(stanga + 699);

    // The receipt under the invoice's footer.
    QRBand5->setUnitHeight(130.18);
    Band *b = QRBand5;
    // Every receipt position is relative to y, so the whole block moves with this one value. Its
    // lowest row ends at 40 + 62 + 4 = 106 mm, within the 130.18 mm footer.
    const double y = 40;
    b->addShape(QStringLiteral("etichetaRigla"), ShapeKind::HorizontalLine, 0, y - 2, 185, 0.5);
    // The order of the pairs sets both the row and the index read back below. The last pair, index
    // 7, lands at 40 + 7 * 4 = 68 mm and becomes QRLabel73, so inserting or moving a pair means
    // adjusting the campuri.at() assignments too.
    const QList<std::pair<QString, QString>> emitent{
        {QStringLiteral("EMITENT:"), QStringLiteral("QRLabel90")},      {QStringLiteral("CIF:"), QStringLiteral("QRLabel92")},
        {QStringLiteral("Nr. O.R.C./an:"), QStringLiteral("QRLabel94")}, {QStringLiteral("Adresa:"), QStringLiteral("QRLabel96")},
        {QStringLiteral("Judet:"), QStringLiteral("QRLabel98")},        {QString(), QStringLiteral("emCsQRL2")},
        {QStringLiteral("Banca:"), QStringLiteral("QRLabel71")},        {QStringLiteral("Cod IBAN:"), QStringLiteral("QRLabel73")}};
    QList<Label *> campuri;
    for (int i = 0; i < emitent.size(); ++i) {
        const double yy = y + i * 4;
        // The null caption marks the share capital row. Its caption label carries the name
        // QRLabel22, but the result is not stored, so the inherited QRLabel22 member still points
        // to the page caption of the invoice.
        if (emitent.at(i).first.isNull())
            etichetaRapFacturaChitanta(b, QStringLiteral("QRLabel22"), QStringLiteral("Capital social"), 0, yy, 20, 4);
        else
            etichetaRapFacturaChitanta(b, QStringLiteral("etichetaChitanta%1").arg(i), emitent.at(i).first, 0, yy, 20, 4, i == 0);
        campuri << etichetaRapFacturaChitanta(b, emitent.at(i).second, QString(), 20, yy, 60, 4, i == 0);
    }
    QRLabel90 = campuri.at(0);
    QRLabel92 = campuri.at(1);
    QRLabel94 = campuri.at(2);
    QRLabel96 = campuri.at(3);
    QRLabel98 = campuri.at(4);
    emCsQRL2 = campuri.at(5);
    QRLabel71 = campuri.at(6);
    QRLabel73 = campuri.at(7);

    etichetaRapFacturaChitanta(b, QStringLiteral("QRLabel86"), QStringLiteral("CHITANTA"), 90, y, 40, 6, true)->font.setPointSize(12);
    nrchiQRL = etichetaRapFacturaChitanta(b, QStringLiteral("nrchiQRL"), QString(), 90, y + 6, 50, 4, true);
    etichetaRapFacturaChitanta(b, QStringLiteral("QRLabel87"), QStringLiteral("Data (zi, luna, an)"), 90, y + 10, 26, 4);
    QRLabel88 = etichetaRapFacturaChitanta(b, QStringLiteral("QRLabel88"), QString(), 116, y + 10, 25, 4);
    // This points the inherited QRLabel17 member at the receipt's caption, so base class code that
    // uses the member after construction acts on this label.
    QRLabel17 = etichetaRapFacturaChitanta(b, QStringLiteral("QRLabel17"), QStringLiteral("PENTRU OPERATIUNI IN VALUTA"), 90, y + 14, 45, 4, true);
    echivalentRONQRL = etichetaRapFacturaChitanta(b, QStringLiteral("echivalentRONQRL"), QString(), 90, y + 18, 95, 4);
    etichetaRapFacturaChitanta(b, QStringLiteral("etichetaPrimit"), QStringLiteral("Am primit de la:"), 0, y + 34, 25, 4);
    cumpQRL = etichetaRapFacturaChitanta(b, QStringLiteral("cumpQRL"), QString(), 25, y + 34, 160, 4, true);
    etichetaRapFacturaChitanta(b, QStringLiteral("etichetaAdresa"), QStringLiteral("Adresa :"), 0, y + 38, 25, 4);
    adresaQRL = etichetaRapFacturaChitanta(b, QStringLiteral("adresaQRL"), QString(), 25, y + 38, 160, 4);
    etichetaRapFacturaChitanta(b, QStringLiteral("etichetaSuma"), QStringLiteral("Suma de:"), 0, y + 42, 25, 4);
    sumaQRL = etichetaRapFacturaChitanta(b, QStringLiteral("sumaQRL"), QString(), 25, y + 42, 30, 4, true);
    QRLabel77 = etichetaRapFacturaChitanta(b, QStringLiteral("QRLabel77"), QStringLiteral(" LEI"), 55, y + 42, 12, 4, true);
    etichetaRapFacturaChitanta(b, QStringLiteral("etichetaAdica"), QStringLiteral("Adica: "), 0, y + 46, 25, 4);
    litereQRL = etichetaRapFacturaChitanta(b, QStringLiteral("litereQRL"), QString(), 25, y + 46, 160, 8);
    etichetaRapFacturaChitanta(b, QStringLiteral("etichetaReprez"), QStringLiteral("Reprezentand: "), 0, y + 54, 25, 4);
    reprezQRL = etichetaRapFacturaChitanta(b, QStringLiteral("reprezQRL"), QString(), 25, y + 54, 160, 4);
    etichetaRapFacturaChitanta(b, QStringLiteral("QRLabel80"), QStringLiteral("Intocmit:"), 0, y + 60, 14, 4);
    QRLabel81 = etichetaRapFacturaChitanta(b, QStringLiteral("QRLabel81"), QString(), 14, y + 60, 60, 4);
    QRLabel82 = etichetaRapFacturaChitanta(b, QStringLiteral("QRLabel82"), QStringLiteral("CNP:"), 75, y + 60, 8, 4);
    QRLabel83 = etichetaRapFacturaChitanta(b, QStringLiteral("QRLabel83"), QString(), 83, y + 60, 40, 4);
    etichetaRapFacturaChitanta(b, QStringLiteral("etichetaCasier"), QStringLiteral("Casier"), 150, y + 58, 30, 4);
    etichetaRapFacturaChitanta(b, QStringLiteral("etichetaCasierLinie"), QStringLiteral("................."), 150, y + 62, 30, 4);
    // The picture is 253 by 81 pixels, converted here because addImage takes millimetres.
    QRImage5 = b->addImage(QStringLiteral("QRImage5"), 90, y + 20, 253 * kMmPerInch / kPixelsPerInch,
                           81 * kMmPerInch / kPixelsPerInch);
    QRImage5->picture = imagineSpecimen();
    QRImage5->stretch = true;
    QRImageStampila4 = b->addImage(QStringLiteral("QRImageStampila4"), 140, y + 30, 35, 18);
    QRImageStampila4->stretch = true;
    semnaturaLumentarQRL->setUnitTop(297 - 12.7 - 3);

    // Assigning startPage replaces the whole handler, so raportStartPage has to be called
    // explicitly to keep the invoice's own page-start rules. Clearing at this point, not in the
    // constructor, also removes a CNP that was filled in after the form was built.
    raport->startPage = [this](Report &r) {
        raportStartPage(r);
        if (principalFM()->optiune158 == 1) {
            QRLabel82->caption.clear();
            QRLabel83->caption.clear();
        }
    };
}

TrapFacturaChitantaFM *rapFacturaChitantaFM()
{
    return GlobalForm<TrapFacturaChitantaFM>::form;
}
