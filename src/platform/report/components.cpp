/*
 * Implements the parts a report is built from and the container that creates them. Geometry passes
 * through rectMm() and setRectMm() in millimetres; the pixel and report-unit accessors convert on
 * each call and keep no copy of their own. A Container's add methods build a component with its
 * report and band, then go through place(), which converts the position, lists the component as a
 * child and hands its ownership to the report. The pointers they return are therefore not the
 * caller's to delete.
 */
#include "platform/report/components.h"

#include "platform/report/expression.h"
#include "platform/report/report.h"

#include <QImageReader>

#include <cmath>

namespace platform::report {

namespace {

// Rounds to the nearest pixel. Each value is rounded by itself, so left() + width() can miss the
// rounded right edge by one: 10.4 and 10.4 read as 10 and 10, while the edge at 20.8 is nearest to
// 21.
int toPixels(double mm)
{
    return static_cast<int>(std::lround(fromMm(mm, Unit::Pixels)));
}

double pixelsToMm(int px)
{
    return toMm(px, Unit::Pixels);
}

} // namespace

// The text is kept twice: as a std::string for what(), and as the QString that message() gives
// back unchanged.
ReportError::ReportError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

Component::Component(ComponentKind kind, const QString &name, Report *report, Band *band)
    : m_kind(kind)
    , m_name(name)
    , m_report(report)
    , m_band(band)
{
}

Component::~Component() = default;

int Component::left() const { return toPixels(rectMm().left()); }
int Component::top() const { return toPixels(rectMm().top()); }
int Component::width() const { return toPixels(rectMm().width()); }
int Component::height() const { return toPixels(rectMm().height()); }

void Component::setLeft(int px)
{
    QRectF r = rectMm();
    // moveLeft() shifts the whole rectangle. QRectF::setLeft() would hold the right edge in place
    // and change the width instead.
    r.moveLeft(pixelsToMm(px));
    setRectMm(r);
}

void Component::setTop(int px)
{
    QRectF r = rectMm();
    r.moveTop(pixelsToMm(px));
    setRectMm(r);
}

void Component::setWidth(int px)
{
    QRectF r = rectMm();
    // The left edge stays and the right one moves; setHeight() likewise keeps the top.
    r.setWidth(pixelsToMm(px));
    setRectMm(r);
}

void Component::setHeight(int px)
{
    QRectF r = rectMm();
    r.setHeight(pixelsToMm(px));
    setRectMm(r);
}

void Component::setBounds(int left, int top, int width, int height)
{
    setRectMm(QRectF(pixelsToMm(left), pixelsToMm(top), pixelsToMm(width), pixelsToMm(height)));
}

// Reads the value in the units the report has at the time of the call; a component without a
// report counts in pixels.
double Component::unitsToMm(double v) const
{
    return toMm(v, m_report ? m_report->units : Unit::Pixels);
}

double Component::mmToUnits(double mm) const
{
    return fromMm(mm, m_report ? m_report->units : Unit::Pixels);
}

double Component::unitLeft() const { return mmToUnits(rectMm().left()); }
double Component::unitTop() const { return mmToUnits(rectMm().top()); }
double Component::unitWidth() const { return mmToUnits(rectMm().width()); }
double Component::unitHeight() const { return mmToUnits(rectMm().height()); }

void Component::setUnitLeft(double v)
{
    // Same pattern as setLeft(), but with a fractional value in report units, so nothing is
    // rounded to whole pixels.
    QRectF r = rectMm();
    r.moveLeft(unitsToMm(v));
    setRectMm(r);
}

void Component::setUnitTop(double v)
{
    QRectF r = rectMm();
    r.moveTop(unitsToMm(v));
    setRectMm(r);
}

void Component::setUnitWidth(double v)
{
    QRectF r = rectMm();
    r.setWidth(unitsToMm(v));
    setRectMm(r);
}

void Component::setUnitHeight(double v)
{
    QRectF r = rectMm();
    r.setHeight(unitsToMm(v));
    setRectMm(r);
}

TextComponent::TextComponent(ComponentKind kind, const QString &name, Report *report, Band *band)
    : Component(kind, name, report, band)
    , font(QStringLiteral("Arial"), 10)
{
}

Label::Label(const QString &name, Report *report, Band *band)
    : TextComponent(ComponentKind::Label, name, report, band)
    , caption(name)
{
}

Expr::Expr(const QString &name, Report *report, Band *band)
    : TextComponent(ComponentKind::Expr, name, report, band)
{
}

Expr::~Expr() = default;

// Parses on first use and again when the expression text has changed since, so repeated calls with
// the same text cost one comparison. The reference is good until a later call parses a new text
// and replaces the object.
Expression &Expr::parsed()
{
    // The null test matters for an empty expression, which would otherwise equal the initial
    // m_parsedText and never be parsed.
    if (!m_parsed || m_parsedText != expression) {
        try {
            m_parsed = std::make_unique<Expression>(expression);
        } catch (const ReportError &e) {
            // Puts the component's name in front, so the message tells which expression is wrong.
            // m_parsedText is not updated on this path, so the next call with the same text parses
            // and throws again.
            throw ReportError(name() + QStringLiteral(": ") + e.message());
        }
        m_parsedText = expression;
    }
    return *m_parsed;
}

Memo::Memo(const QString &name, Report *report, Band *band)
    : TextComponent(ComponentKind::Memo, name, report, band)
{
}

SysData::SysData(const QString &name, Report *report, Band *band)
    : TextComponent(ComponentKind::SysData, name, report, band)
{
}

Shape::Shape(const QString &name, Report *report, Band *band)
    : Component(ComponentKind::Shape, name, report, band)
{
}

// Lets a derived shape pass its own kind, as RoundRect does.
Shape::Shape(ComponentKind kind, const QString &name, Report *report, Band *band)
    : Component(kind, name, report, band)
{
}

RoundRect::RoundRect(const QString &name, Report *report, Band *band)
    : Shape(ComponentKind::RoundRect, name, report, band)
{
}

Image::Image(const QString &name, Report *report, Band *band)
    : Component(ComponentKind::Image, name, report, band)
{
}

void Image::loadFromFile(const QString &path)
{
    QImageReader reader(path);
    // Read into a local first, so a file that cannot be read throws and leaves the present picture
    // as it was.
    QImage loaded = reader.read();
    if (loaded.isNull())
        throw ReportError(QStringLiteral("Cannot read the picture %1: %2").arg(path, reader.errorString()));
    picture = std::move(loaded);
}

Container::Container(Report *report, Band *band)
    : m_report(report)
    , m_band(band)
{
}

Container::~Container() = default;

// The shared last step of the add methods. Position and size are given in the report's units and
// converted here. m_report must not be null, unlike in Component's unit conversions, which allow
// for it.
template <class T>
T *Container::place(std::unique_ptr<T> component, double left, double top, double width, double height)
{
    const Unit unit = m_report->units;
    component->setRectMm(QRectF(toMm(left, unit), toMm(top, unit), toMm(width, unit), toMm(height, unit)));
    // The plain pointer is taken before adopt() empties the unique_ptr; m_children and the caller
    // use it without owning the component.
    T *raw = component.get();
    m_children.append(raw);
    m_report->adopt(std::move(component));
    return raw;
}

Label *Container::addLabel(const QString &name, double left, double top, double width, double height)
{
    return place(std::make_unique<Label>(name, m_report, m_band), left, top, width, height);
}

Label *Container::addCaption(const QString &name, const QString &caption, double left, double top, double width,
                             double height)
{
    Label *label = addLabel(name, left, top, width, height);
    label->caption = caption;
    return label;
}

Expr *Container::addExpr(const QString &name, const QString &expression, double left, double top, double width,
                         double height)
{
    Expr *expr = place(std::make_unique<Expr>(name, m_report, m_band), left, top, width, height);
    // The text is only stored here; a faulty expression throws later, when parsed() is called.
    expr->expression = expression;
    return expr;
}

Memo *Container::addMemo(const QString &name, double left, double top, double width, double height)
{
    Memo *memo = place(std::make_unique<Memo>(name, m_report, m_band), left, top, width, height);
    // Wrapping is switched on here and not in Memo's constructor, so a Memo built directly keeps
    // the default of its class.
    memo->wordWrap = true;
    return memo;
}

SysData *Container::addSysData(const QString &name, SystemData data, double left, double top, double width,
                               double height)
{
    SysData *sys = place(std::make_unique<SysData>(name, m_report, m_band), left, top, width, height);
    sys->data = data;
    return sys;
}

Shape *Container::addShape(const QString &name, ShapeKind shape, double left, double top, double width,
                           double height)
{
    Shape *s = place(std::make_unique<Shape>(name, m_report, m_band), left, top, width, height);
    // The shape kind is set after placing, since the constructor takes none.
    s->shape = shape;
    return s;
}

RoundRect *Container::addRoundRect(const QString &name, double left, double top, double width, double height)
{
    return place(std::make_unique<RoundRect>(name, m_report, m_band), left, top, width, height);
}

Image *Container::addImage(const QString &name, double left, double top, double width, double height)
{
    return place(std::make_unique<Image>(name, m_report, m_band), left, top, width, height);
}

} // namespace platform::report
