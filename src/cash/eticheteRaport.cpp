/*
 * Adds captions and fillable labels to a report container, setting size and weight before
 * returning them for further adjustment.
 */
#include "cash/eticheteRaport.h"

#include "platform/report/components.h"

using namespace platform::report;

namespace eticheteRaport {

Label *text(Container *c, const QString &nume, const QString &caption, double x, double y, double w, double h, bool bold,
            int marime)
{
    Label *l = c->addCaption(nume, caption, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    return l;
}

Label *camp(Container *c, const QString &nume, double x, double y, double w, double h, bool bold, int marime,
            Qt::Alignment aliniere)
{
    Label *l = c->addLabel(nume, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    // Vertical centring is added here, so callers should pass just a horizontal flag.
    l->alignment = aliniere | Qt::AlignVCenter;
    return l;
}

} // namespace eticheteRaport
