#pragma once

#include <QString>
#include <Qt>

namespace platform::report {
class Container;
class Label;
}

// The captions and data labels of the cash book and cash-count printouts,
// in points of the given size.
namespace eticheteRaport {

platform::report::Label *text(platform::report::Container *c, const QString &nume, const QString &caption, double x,
                              double y, double w, double h, bool bold = false, int marime = 8);
// A label the printout fills, centred vertically.
platform::report::Label *camp(platform::report::Container *c, const QString &nume, double x, double y, double w,
                              double h, bool bold = false, int marime = 8, Qt::Alignment aliniere = Qt::AlignLeft);

} // namespace eticheteRaport
