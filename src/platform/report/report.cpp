/*
 * Holds a report's bands and components and sends its pages to the preview, a printer or a PDF
 * file. The report owns its components through m_owned, while m_bands and the links between bands
 * are plain pointers into that store. Geometry is kept in millimetres, and the design unit matters
 * only where values enter or leave. Each output starts a fresh generate() with its own target and
 * then passes on the resulting document.
 */
#include "platform/report/report.h"

#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/ui/dialogs.h"

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace platform::report {

Band::Band(const QString &name, BandKind kind, Report *report)
    : Component(ComponentKind::Band, name, report, nullptr)
    , Container(report, this)
    , m_kind(kind)
{
}

// Computed on each call, so a changed margin or the height of a band above shows up at once.
QRectF Band::rectMm() const
{
    const Report *r = report();
    const QRectF area = r->page.printableRectMm();
    return QRectF(area.left(), r->designTopMm(this), area.width(), m_heightMm);
}

void Band::setRectMm(const QRectF &rect)
{
    // A negative height becomes 0, so a band cannot pull the ones below it upwards.
    m_heightMm = std::max(0.0, rect.height());
}

Band *Band::addChildBand(const QString &name, double height)
{
    // The report owns the new band; childBand is only a link to it.
    childBand = report()->addBand(name, BandKind::Child, height);
    return childBand;
}

Report::Report(ReportForm *form, const QString &name)
    : Component(ComponentKind::Report, name, this, nullptr)
    , Container(this, nullptr)
    , m_form(form)
{
    page.setPaper(PaperSize::A4);
}

Report::~Report() = default;

// Margins are converted with the unit in force at the call, so changing `units` alters the numbers
// reported but not the layout.
double Report::topMargin() const { return fromMm(page.topMarginMm, units); }
double Report::bottomMargin() const { return fromMm(page.bottomMarginMm, units); }
double Report::leftMargin() const { return fromMm(page.leftMarginMm, units); }
double Report::rightMargin() const { return fromMm(page.rightMarginMm, units); }
void Report::setTopMargin(double v) { page.topMarginMm = toMm(v, units); }
void Report::setBottomMargin(double v) { page.bottomMarginMm = toMm(v, units); }
void Report::setLeftMargin(double v) { page.leftMarginMm = toMm(v, units); }
void Report::setRightMargin(double v) { page.rightMarginMm = toMm(v, units); }
double Report::pageLength() const { return fromMm(page.paperLengthMm, units); }
void Report::setPageLength(double v) { page.setPaperLength(toMm(v, units)); }

QRectF Report::rectMm() const
{
    return page.printableRectMm();
}

void Report::setRectMm(const QRectF &rect)
{
    // The width and height of the rectangle are ignored, and the right and bottom margins stay as
    // they were.
    page.leftMarginMm = rect.left();
    page.topMarginMm = rect.top();
}

void Report::adopt(std::unique_ptr<Component> component)
{
    m_owned.push_back(std::move(component));
}

Band *Report::addBand(const QString &name, BandKind kind, double height)
{
    auto band = std::make_unique<Band>(name, kind, this);
    band->setRectMm(QRectF(0, 0, 0, toMm(height, units)));
    // Taken before the move into adopt(), which leaves `band` empty.
    Band *raw = band.get();
    m_bands.append(raw);
    adopt(std::move(band));
    return raw;
}

Band *Report::band(BandKind kind) const
{
    for (Band *b : m_bands) {
        if (b->bandKind() == kind)
            return b;
    }
    return nullptr;
}

// Adds up the heights of the bands that come before the target in BandKind order. With a top
// margin of 10, a page header of 20 and a detail of 5, the detail starts at 30 and a page footer
// at 35, whatever order they were added in.
double Report::designTopMm(const Band *target) const
{
    // Sorts a copy, since m_bands keeps the order of adding; the stable sort keeps that order
    // among bands of one kind.
    QList<Band *> ordered = m_bands;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Band *a, const Band *b) { return a->bandKind() < b->bandKind(); });
    double top = page.topMarginMm;
    for (const Band *b : ordered) {
        if (b == target)
            break;
        top += b->m_heightMm;
    }
    return top;
}

QList<Component *> Report::components() const
{
    QList<Component *> out;
    out.reserve(static_cast<int>(m_owned.size()) + 1);
    out.append(const_cast<Report *>(this));
    for (const auto &c : m_owned)
        out.append(c.get());
    return out;
}

// Names are compared with case, unlike the data set names in findDataSet(); the first match wins.
Component *Report::findComponent(const QString &componentName) const
{
    if (componentName == name())
        return const_cast<Report *>(this);
    for (const auto &c : m_owned) {
        if (c->name() == componentName)
            return c.get();
    }
    return nullptr;
}

void Report::setDataSet(platform::Query *query)
{
    m_dataSet = query;
}

void Report::addDataSet(platform::Query *query)
{
    // Null and repeated queries are ignored, so callers need not check.
    if (query && !m_dataSets.contains(query))
        m_dataSets.append(query);
}

platform::Query *Report::findDataSet(const QString &dataSetName) const
{
    // The report's own data set wins over a further one with the same name.
    if (m_dataSet && m_dataSet->objectName().compare(dataSetName, Qt::CaseInsensitive) == 0)
        return m_dataSet;
    for (platform::Query *q : m_dataSets) {
        if (q->objectName().compare(dataSetName, Qt::CaseInsensitive) == 0)
            return q;
    }
    return nullptr;
}

Document Report::prepare()
{
    return generate(Target::PageModel);
}

void Report::preview()
{
    const Document document = generate(Target::Preview);
    if (document.isEmpty())
        return;
    // The window prints through `this`, so the report must live until the modal call returns.
    PreviewWindow window(this, document);
    platform::ui::showModal(&window);
}

// True means that the dialog was accepted, not that paper came out: printTo() returns quietly when
// the document has no pages.
bool Report::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    if (platform::ui::showModal(&dialog) != QDialog::Accepted)
        return false;
    printTo(printer);
    return true;
}

void Report::printTo(QPrinter &printer)
{
    const Document document = generate(Target::Printer);
    if (document.isEmpty())
        return;
    printDocument(document, printer);
    // Reached only if printDocument() did not throw. The handler is tested first because calling
    // an empty std::function throws.
    if (afterPrint)
        afterPrint(*this);
}

void Report::exportToPdf(const QString &path)
{
    writePdf(generate(Target::Pdf), path);
}

} // namespace platform::report
