/*
 * Changes the look of a report form in place by walking its components and setting frames, pens,
 * fonts and sizes. The kind of a component is tested before it is cast, because the casts are
 * static and check nothing themselves. Most routines read their option first and return with the
 * form untouched when it is off. The class keeps no state and does not remember earlier values, so
 * when two routines set the same colour the later call wins.
 */
#include "common/tiparireStil.h"

#include "common/tiparireTexte.h"
#include "common/utility.h"
#include "platform/report/reportform.h"

#include <QStringList>

using namespace platform::report;

namespace {

// Reads the current value column as a plain number, not as the yes or no of
// utilityFM()->citesteSetare. A missing option gives 0, which the caller takes as no change of
// thickness.
int optiuneTiparireStil(int id)
{
    return TtiparireTexte::citesteSetareCamp(id, QStringLiteral("valoarecurenta"));
}

// Only the colour of the page frame changes; its sides and its width stay as they are.
void negruPagina(ReportForm *formular)
{
    formular->raport->frame.color = Qt::black;
}

} // namespace

void TtiparireStil::aplicaGrosimeLiniiRaport(ReportForm *formular)
{
    // The three options are read once before the loop, so the database is not asked again for each
    // component.
    const int verticale = optiuneTiparireStil(62);
    const int orizontale = optiuneTiparireStil(63);
    const int benzi = optiuneTiparireStil(64);
    if (verticale <= 1 && orizontale <= 1 && benzi <= 1)
        return;
    for (Component *c : formular->components()) {
        if (c->kind() == ComponentKind::Shape) {
            auto *s = static_cast<Shape *>(c);
            // The box and the pen of a line get the same number: with option 62 at 3, a vertical
            // line is 3 wide with a pen of 3, and its height stays. Shapes that are neither
            // vertical nor horizontal lines keep their pen.
            if (s->shape == ShapeKind::VerticalLine && verticale > 1) {
                s->setWidth(verticale);
                s->penWidth = verticale;
            } else if (s->shape == ShapeKind::HorizontalLine && orizontale > 1) {
                s->setHeight(orizontale);
                s->penWidth = orizontale;
            }
        } else if (c->kind() == ComponentKind::Band && benzi > 1) {
            static_cast<Band *>(c)->frame.width = benzi;
        }
    }
}

// Differs from aplicaTiparNegruRaport in two kinds: expressions turn black here, while rounded
// frames keep their pen colour.
void TtiparireStil::aplicaTiparNegruRaportExpresii(ReportForm *formular)
{
    if (!utilityFM()->citesteSetare(6))
        return;
    negruPagina(formular);
    for (Component *c : formular->components()) {
        switch (c->kind()) {
        case ComponentKind::Band:
            static_cast<Band *>(c)->frame.color = Qt::black;
            break;
        case ComponentKind::Shape:
            static_cast<Shape *>(c)->penColor = Qt::black;
            break;
        // Both kinds share the cast, so the classes behind them must derive from TextComponent.
        case ComponentKind::Label:
        case ComponentKind::Expr:
            static_cast<TextComponent *>(c)->fontColor = Qt::black;
            break;
        default:
            break;
        }
    }
}

void TtiparireStil::aplicaTiparNegruRaport(ReportForm *formular)
{
    if (!utilityFM()->citesteSetare(6))
        return;
    negruPagina(formular);
    for (Component *c : formular->components()) {
        switch (c->kind()) {
        case ComponentKind::Band:
            static_cast<Band *>(c)->frame.color = Qt::black;
            break;
        case ComponentKind::Shape:
        // A rounded frame has a kind of its own but its pen is reached through Shape, so it must
        // be listed beside Shape to be coloured.
        case ComponentKind::RoundRect:
            static_cast<Shape *>(c)->penColor = Qt::black;
            break;
        case ComponentKind::Label:
            static_cast<TextComponent *>(c)->fontColor = Qt::black;
            break;
        default:
            break;
        }
    }
}

void TtiparireStil::aplicaTiparNegruComponente(ReportForm *formular, const QStringList &nume)
{
    if (!utilityFM()->citesteSetare(6))
        return;
    for (const QString &n : nume) {
        Component *c = formular->findComponent(n);
        // A name the form does not have is passed over, so one list can serve forms that lack some
        // of the captions. Components of other kinds are left alone too.
        if (!c)
            continue;
        if (c->kind() == ComponentKind::Label)
            static_cast<TextComponent *>(c)->fontColor = Qt::black;
        else if (c->kind() == ComponentKind::Shape || c->kind() == ComponentKind::RoundRect)
            static_cast<Shape *>(c)->penColor = Qt::black;
    }
}

void TtiparireStil::aplicaStilRaport(ReportForm *formular)
{
    aplicaGrosimeLiniiRaport(formular);
    aplicaTiparNegruRaportExpresii(formular);
    // Option 51 governs only what follows; thickness and black print have already been applied
    // under their own options.
    if (!utilityFM()->citesteSetare(51))
        return;
    formular->raport->frame.left = false;
    formular->raport->frame.right = false;
    for (Component *c : formular->components()) {
        if (c->kind() == ComponentKind::Band) {
            static_cast<Band *>(c)->frame.left = false;
            static_cast<Band *>(c)->frame.right = false;
        } else if (c->kind() == ComponentKind::Shape) {
            auto *s = static_cast<Shape *>(c);
            // A vertical line vanishes by losing its height, which holds whatever width the
            // thickness step gave it. Horizontal lines stay, and any other shape keeps just its
            // top and bottom edges, so no upright stroke remains.
            if (s->shape == ShapeKind::VerticalLine)
                s->setHeight(0);
            else if (s->shape != ShapeKind::HorizontalLine)
                s->shape = ShapeKind::TopAndBottom;
        }
    }
}

// Uses the same properties as the black print, so whichever runs last decides the colour of frames
// and pens. Text colours are not touched.
void TtiparireStil::coloreazaChenareRaport(ReportForm *formular, const QColor &culoare)
{
    if (!culoare.isValid())
        return;
    formular->raport->frame.color = culoare;
    for (Component *c : formular->components()) {
        if (c->kind() == ComponentKind::Band)
            static_cast<Band *>(c)->frame.color = culoare;
        else if (c->kind() == ComponentKind::Shape || c->kind() == ComponentKind::RoundRect)
            static_cast<Shape *>(c)->penColor = culoare;
    }
}

QColor TtiparireStil::culoareDinText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QColor();
    bool ok = false;
    // Both notations give the same kind of number. "$0000FF" has 255 in the low byte and so means
    // red; 16711680 is FF0000 in hex and means blue. Bits above the third byte are ignored. A text
    // that does not parse goes on to the colour names.
    const qint64 numar = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    if (ok) {
        // Zero would be black, but it counts as no colour chosen, and coloreazaChenareRaport then
        // leaves the form as it is.
        if (numar == 0)
            return QColor();
        // Stored as blue, green, red from the high byte down.
        return QColor(int(numar & 0xFF), int((numar >> 8) & 0xFF), int((numar >> 16) & 0xFF));
    }
    QString nume = t;
    if (nume.startsWith(QLatin1String("cl"), Qt::CaseInsensitive))
        nume = nume.mid(2);
    // These values have red in the high byte, the reverse of the stored numbers above, so the two
    // must not be exchanged. fromRgb ignores the alpha part, which is why six digits are enough.
    static const QList<std::pair<const char *, QRgb>> kNume{
        {"black", 0x000000}, {"maroon", 0x800000}, {"green", 0x008000}, {"olive", 0x808000},
        {"navy", 0x000080},  {"purple", 0x800080}, {"teal", 0x008080},  {"gray", 0x808080},
        {"silver", 0xC0C0C0}, {"red", 0xFF0000},   {"lime", 0x00FF00},  {"yellow", 0xFFFF00},
        {"blue", 0x0000FF},  {"fuchsia", 0xFF00FF}, {"aqua", 0x00FFFF}, {"white", 0xFFFFFF}};
    // "clNavy" is compared as "Navy", without regard to case, and gives 000080. "black" yields an
    // invalid colour, in line with the number 0.
    for (const auto &[n, rgb] : kNume)
        if (nume.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return rgb == 0 ? QColor() : QColor::fromRgb(rgb);
    return QColor();
}

void TtiparireStil::seteazaTransparentaRaport(ReportForm *formular, bool transparent)
{
    // The side frames go off whichever way the flag stands; calling again with false does not
    // bring them back.
    formular->raport->frame.left = false;
    formular->raport->frame.right = false;
    for (Component *c : formular->components()) {
        if (c->kind() == ComponentKind::Label || c->kind() == ComponentKind::Expr)
            static_cast<TextComponent *>(c)->transparent = transparent;
        else if (c->kind() == ComponentKind::Band)
            static_cast<Band *>(c)->transparent = transparent;
    }
}
