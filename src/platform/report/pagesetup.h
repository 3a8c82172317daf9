#pragma once

#include <QRectF>
#include <QSizeF>

namespace platform::report {

// Units a report form is designed in. Pixels are the report's own units: 96 per
// inch at 100 % zoom (an A4 page is 794 by 1123 of them).
enum class Unit { Pixels, Millimetres, Inches };

constexpr double kMmPerInch = 25.4;
constexpr double kPixelsPerInch = 96.0;

double toMm(double value, Unit unit);
double fromMm(double mm, Unit unit);

enum class PaperSize { A4, A5, Custom };
enum class Orientation { Portrait, Landscape };

// Paper and margins of a report. Lengths are millimetres; the report offers
// them in its design unit too.
struct PageSetup
{
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    // Width and length of the paper held upright; set by setPaper() and setCustomPaper().
    double paperWidthMm = 210.0;
    double paperLengthMm = 297.0;
    double topMarginMm = 10.0;
    double bottomMarginMm = 10.0;
    double leftMarginMm = 10.0;
    double rightMarginMm = 10.0;

    void setPaper(PaperSize size, Orientation o = Orientation::Portrait);
    // Roll or other paper that is not a standard size (an 80 mm roll: 79.9 wide).
    void setCustomPaper(double widthMm, double lengthMm);
    // Makes the paper this long (upright), keeping its width: a custom size from then on.
    void setPaperLength(double lengthMm);
    void setMargins(double topMm, double bottomMm, double leftMm, double rightMm);

    // The paper as it lies when printed (landscape: the long side across).
    QSizeF sheetSizeMm() const;
    // The area inside the margins, from the top-left corner of the sheet.
    QRectF printableRectMm() const;
};

} // namespace platform::report
