/*
 * Converts lengths between design units and millimetres and keeps the paper's measures. The paper
 * is stored upright; only sheetSizeMm() applies the orientation, and printableRectMm() builds on
 * its result.
 */
#include "platform/report/pagesetup.h"

namespace platform::report {

double toMm(double value, Unit unit)
{
    switch (unit) {
    case Unit::Millimetres:
        return value;
    case Unit::Inches:
        return value * kMmPerInch;
    case Unit::Pixels:
        break;
    }
    // 96 pixels are 25.4 mm, so 48 pixels give 12.7 mm.
    return value * kMmPerInch / kPixelsPerInch;
}

double fromMm(double mm, Unit unit)
{
    switch (unit) {
    case Unit::Millimetres:
        return mm;
    case Unit::Inches:
        return mm / kMmPerInch;
    case Unit::Pixels:
        break;
    }
    return mm * kPixelsPerInch / kMmPerInch;
}

void PageSetup::setPaper(PaperSize size, Orientation o)
{
    paper = size;
    orientation = o;
    switch (size) {
    case PaperSize::A4:
        paperWidthMm = 210.0;
        paperLengthMm = 297.0;
        break;
    case PaperSize::A5:
        paperWidthMm = 148.0;
        paperLengthMm = 210.0;
        break;
    // Custom names no size, so the measures set before stay.
    case PaperSize::Custom:
        break;
    }
}

void PageSetup::setCustomPaper(double widthMm, double lengthMm)
{
    paper = PaperSize::Custom;
    orientation = Orientation::Portrait;
    paperWidthMm = widthMm;
    paperLengthMm = lengthMm;
}

void PageSetup::setPaperLength(double lengthMm)
{
    paper = PaperSize::Custom;
    // The orientation stays as it is: on a landscape sheet this length runs across.
    paperLengthMm = lengthMm;
}

void PageSetup::setMargins(double topMm, double bottomMm, double leftMm, double rightMm)
{
    topMarginMm = topMm;
    bottomMarginMm = bottomMm;
    leftMarginMm = leftMm;
    rightMarginMm = rightMm;
}

QSizeF PageSetup::sheetSizeMm() const
{
    if (orientation == Orientation::Landscape)
        return QSizeF(paperLengthMm, paperWidthMm);
    return QSizeF(paperWidthMm, paperLengthMm);
}

QRectF PageSetup::printableRectMm() const
{
    const QSizeF sheet = sheetSizeMm();
    // Margins belong to the sheet as it lies and do not turn with it. Upright A4 with 10 mm
    // margins leaves 190 by 277 mm.
    return QRectF(leftMarginMm, topMarginMm, sheet.width() - leftMarginMm - rightMarginMm,
                  sheet.height() - topMarginMm - bottomMarginMm);
}

} // namespace platform::report
