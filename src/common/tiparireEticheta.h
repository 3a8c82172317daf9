#pragma once

#include <QString>

namespace platform::report {
class ReportForm;
}

// The stored layout of the configurable price label ("rapEtichetaFM"): the
// rows of `setariproprietati` of that form name, applied to a label form
// before every print or preview. The form carries three copies of each field
// (no suffix, "1", "2"), placed side by side across the detail band
// "QRBand1"; the stored values go to the first copy and the other two follow
// it, shifted right by the band width divided by the labels per row.
void aplicaMachetaEticheta(platform::report::ReportForm *raport, bool transparent);

// The labels per row of a stored text: 1, 2 or 3; anything else (empty, a
// non-number, 0, a negative number or more than 3) prints three.
int coloaneEticheta(const QString &valoare);
