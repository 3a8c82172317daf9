// The layout of a report: bands one under the other, a new page when the next
// band does not fit above the page footer, every component turned into items
// of the page model.
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/expression.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

namespace platform::report {

namespace {

// Slack for comparing positions that are sums of many band heights: a band ending exactly on the
// limit must not move to a new page through a rounding error.
constexpr double kEpsilonMm = 0.001;

// Text is measured as it is printed: at 1200 dots per inch.
const QImage &measuringDevice()
{
    static const QImage device = [] {
        // One pixel is enough, since the image only lends its resolution to the font metrics. 1200
        // / 0.0254 rounds to 47244 dots per metre.
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(1200 / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// The 1200 here and in mmToDevice() has to match the resolution of measuringDevice(): 300 dots are
// 300 * 25.4 / 1200 = 6.35 mm.
double deviceToMm(double dots)
{
    return dots * kMmPerInch / 1200.0;
}

double mmToDevice(double mm)
{
    return mm * 1200.0 / kMmPerInch;
}

double pixelsToMmLayout(int px)
{
    return toMm(px, Unit::Pixels);
}

// The vertical part of the alignment is dropped and the text starts at the top. Measuring and the
// finished text item share these flags, so text wraps by the same rule in both.
int textFlags(const TextComponent &t)
{
    int flags = static_cast<int>(t.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    if (t.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// Height the text needs at the component's width, in millimetres.
double textHeightMm(const TextComponent &t, const QString &text, double widthMm)
{
    const QFontMetricsF fm(t.font, &measuringDevice());
    // The box is practically endless downwards, so only the width limits the text and the returned
    // height is what the lines need.
    const QRectF box = fm.boundingRect(QRectF(0, 0, mmToDevice(widthMm), 1e9), textFlags(t), text);
    return deviceToMm(box.height());
}

// The widest line counts, without wrapping. Empty text still splits into one empty line and gives
// 0.
double textWidthMm(const TextComponent &t, const QString &text)
{
    const QFontMetricsF fm(t.font, &measuringDevice());
    double widest = 0.0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return deviceToMm(widest);
}

} // namespace

// Holds the state of a single run: run() fills the group and total lists without clearing them
// first, so each generation needs a new object. The bands and expressions listed here belong to
// the report.
class Layout
{
public:
    explicit Layout(Report &report)
        : m_report(report)
    {
        // The resolver captures this object, so a copied or moved Layout would still look names up
        // through the first one.
        m_names = [this](const QString &qualifier, const QString &name) { return resolve(qualifier, name); };
    }

    Document run();

private:
    Value resolve(const QString &qualifier, const QString &name) const;
    QString textOf(Component *c);
    bool advance();

    void startPage();
    void finishPage(bool last);
    bool printBand(Band *band, bool allowBreak = true);
    double bandHeightMm(Band *band);
    void renderBand(Band *band, double top, double height);
    void renderComponent(Component *c, const QPointF &origin);
    void renderFrame(const Frame &frame, const QRectF &rect, const QString &component);
    void addItem(PageItem item);

    QVariantList groupValues();
    void openGroups(int from);
    void closeGroups(int from);
    void accumulateTotals();

    Report &m_report;
    NameResolver m_names;
    Document m_document;
    // Top of the next band, in millimetres from the top of the sheet. printBand() moves it down
    // and startPage() puts it back to the top margin.
    double m_y = 0.0;
    double m_bottomLimit = 0.0;
    // Value of m_y just below the page's opening bands; a band that starts here is printed even
    // when it is too tall for the page.
    double m_bodyTop = 0.0;
    double m_footerReserve = 0.0;
    // Group headers in the order of the report's bands, outermost first. m_groupValues has one
    // entry for each, at the same index.
    QList<Band *> m_groups;
    QVariantList m_groupValues;
    QList<Expr *> m_totals;
};

// A bare name is looked up in the report's own data set, but PAGENUMBER, in any case, is taken
// first: a field of that name is reached only with a qualifier.
Value Layout::resolve(const QString &qualifier, const QString &name) const
{
    platform::Query *dataSet = m_report.m_dataSet;
    if (qualifier.isEmpty()) {
        if (name.compare(QLatin1String("PAGENUMBER"), Qt::CaseInsensitive) == 0)
            return Value::fromNumber(m_report.m_pageNumber);
    } else {
        dataSet = m_report.findDataSet(qualifier);
        if (!dataSet)
            throw ReportError(QStringLiteral("Unknown data set %1").arg(qualifier));
    }
    // Without a data set the column is -1 too, so a bare field name ends in the same error as a
    // misspelt one.
    const int column = dataSet ? dataSet->fieldIndex(name) : -1;
    if (column < 0) {
        const QString full = qualifier.isEmpty() ? name : qualifier + QLatin1Char('.') + name;
        throw ReportError(QStringLiteral("Unknown field %1").arg(full));
    }
    return Value::fromField(dataSet->field(column));
}

// The text is worked out from the current row and counters at each call. A stretching component is
// asked once for its height in bandHeightMm() and again when it is drawn.
QString Layout::textOf(Component *c)
{
    switch (c->kind()) {
    case ComponentKind::Label:
        return static_cast<Label *>(c)->caption;
    case ComponentKind::Memo:
        return static_cast<Memo *>(c)->lines.join(QLatin1Char('\n'));
    case ComponentKind::Expr: {
        auto *e = static_cast<Expr *>(c);
        if (e->expression.trimmed().isEmpty())
            return QString();
        const Value v = e->parsed().evaluate(m_names);
        // The mask applies to numbers only; any other value keeps its own display form.
        if (v.isNumber() && !e->mask.isEmpty())
            return formatNumber(v.number, e->mask);
        return v.display();
    }
    case ComponentKind::SysData: {
        auto *s = static_cast<SysData *>(c);
        const FormatSettings &fs = formatSettings();
        QString value;
        switch (s->data) {
        case SystemData::DetailNumber:
            value = QString::number(m_report.m_detailNumber);
            break;
        case SystemData::PageNumber:
            value = QString::number(m_report.m_pageNumber);
            break;
        case SystemData::Date:
            value = QDate::currentDate().toString(fs.shortDateFormat);
            break;
        case SystemData::Time:
            value = QTime::currentTime().toString(fs.timeFormat);
            break;
        case SystemData::DateTime:
            value = QDateTime::currentDateTime().toString(fs.shortDateFormat + QLatin1Char(' ') + fs.timeFormat);
            break;
        }
        return s->text + value;
    }
    default:
        return QString();
    }
}

// Prepares totals, groups and footer room, then goes through the rows: detail band, totals, next
// row, and group footers and headers where a group value changes. The summary and the last page
// footer close the document.
Document Layout::run()
{
    Report &r = m_report;
    // The counters live in the report and outlast this object, so a second generation has to start
    // them again.
    r.m_pageNumber = 0;
    r.m_detailNumber = 0;
    for (Component *c : r.components()) {
        if (c->kind() == ComponentKind::Expr) {
            auto *e = static_cast<Expr *>(c);
            if (!e->expression.trimmed().isEmpty() && e->parsed().hasTotals()) {
                // Running totals are kept inside the component's parsed expression; without the
                // reset, sums of an earlier generation would be carried into this one.
                e->parsed().resetTotals();
                m_totals.append(e);
            }
        }
    }
    for (Band *b : r.bands()) {
        if (b->bandKind() == BandKind::GroupHeader)
            m_groups.append(b);
    }
    Band *footer = r.band(BandKind::PageFooter);
    // Taken before the report's beforePrint handler runs, so a footer which that handler disables
    // still keeps its room on the page.
    if (footer && footer->enabled)
        m_footerReserve = footer->rectMm().height();

    bool print = true;
    if (r.beforePrint)
        r.beforePrint(r, print);
    if (!print)
        return Document();

    bool hasRow = false;
    platform::Query *dataSet = r.m_dataSet;
    // With a data set the rows start from its first record. Otherwise the needData handler has to
    // set hasRow, which stays false if it does nothing.
    if (dataSet) {
        dataSet->first();
        hasRow = dataSet->isActive() && !dataSet->eof();
    } else if (r.needData) {
        r.needData(r, hasRow);
    }
    // No row normally means a document without pages. With printIfEmpty the opening bands, summary
    // and footer are still printed, but no detail or group band.
    if (!hasRow && !r.options.printIfEmpty)
        return Document();

    startPage();
    Band *detail = r.band(BandKind::Detail);
    if (hasRow)
        openGroups(0);
    while (hasRow) {
        // Raised before the detail band is printed, so the first row shows 1. Rows whose band is
        // refused are counted as well.
        ++r.m_detailNumber;
        // A row enters the totals only after its detail band was printed: a total shown in the
        // detail band does not yet include that row, and a row refused by the band's handler is
        // left out. A report without a detail band counts every row.
        if (!detail || printBand(detail))
            accumulateTotals();
        if (m_groups.isEmpty()) {
            hasRow = advance();
            continue;
        }
        const QVariantList before = m_groupValues;
        hasRow = advance();
        if (!hasRow)
            break;
        const QVariantList now = groupValues();
        // Finds the outermost level that changed. From (North, A) to (North, B) it is 1 and only
        // the inner group ends; from (North, A) to (South, A) it is 0 and both end, although the
        // inner value is the same.
        int changed = 0;
        while (changed < now.size() && now.at(changed) == before.at(changed))
            ++changed;
        if (changed < now.size()) {
            // The footers show the last row of the group that ends.
            if (dataSet)
                dataSet->prior();
            closeGroups(changed);
            // Back to the new row before openGroups(), which reads the group values and prints the
            // headers from the current row.
            if (dataSet)
                dataSet->next();
            openGroups(changed);
        }
    }
    // Groups were opened only if there was a row, so an empty report prints no group footers. The
    // break at the last row above leaves all open levels to this call.
    if (r.m_detailNumber > 0)
        closeGroups(0);
    printBand(r.band(BandKind::Summary));
    finishPage(true);
    // A member is not moved implicitly on return; without std::move all pages would be copied.
    return std::move(m_document);
}

bool Layout::advance()
{
    if (platform::Query *dataSet = m_report.m_dataSet) {
        dataSet->next();
        return !dataSet->eof();
    }
    bool more = false;
    if (m_report.needData)
        m_report.needData(m_report, more);
    return more;
}

// Evaluates the group expressions on the current row. A blank expression adds an invalid value
// that equals itself on the next row: such a group never ends by itself, only with an outer group
// or the report, and the indexes stay in step with m_groups.
QVariantList Layout::groupValues()
{
    QVariantList values;
    for (Band *g : std::as_const(m_groups)) {
        if (g->groupExpression.trimmed().isEmpty()) {
            values.append(QVariant());
            continue;
        }
        const Value v = Expression(g->groupExpression).evaluate(m_names);
        // Numbers are compared as numbers and everything else by its displayed text, so two values
        // that display alike fall into one group.
        values.append(v.isNumber() ? QVariant(v.number) : QVariant(v.display()));
    }
    return values;
}

// Stores the values of all levels, then prints headers from the outermost changed level inwards:
// with three groups and from = 1, those of levels 1 and 2.
void Layout::openGroups(int from)
{
    m_groupValues = groupValues();
    for (int i = from; i < m_groups.size(); ++i)
        printBand(m_groups.at(i));
}

// Closes the innermost group first, the reverse of opening. Totals are reset only after their
// footer was printed with them; a footer that is missing, disabled or refused resets nothing, and
// they run on.
void Layout::closeGroups(int from)
{
    for (int i = m_groups.size() - 1; i >= from; --i) {
        Band *footer = m_groups.at(i)->groupFooter;
        if (!footer || !printBand(footer))
            continue;
        for (Component *c : footer->children()) {
            if (c->kind() == ComponentKind::Expr && static_cast<Expr *>(c)->resetAfterPrint)
                static_cast<Expr *>(c)->parsed().resetTotals();
        }
    }
}

void Layout::accumulateTotals()
{
    for (Expr *e : std::as_const(m_totals))
        e->parsed().accumulate(m_names);
}

void Layout::startPage()
{
    Report &r = m_report;
    // Raised before the handler and the header bands, so both already see the new page's number.
    ++r.m_pageNumber;
    Page page;
    page.size = r.page.sheetSizeMm();
    m_document.pages.append(page);
    m_y = r.page.topMarginMm;
    // Room for the page footer at its design height, even while a handler hides it.
    double reserve = m_footerReserve;
    Band *footer = r.band(BandKind::PageFooter);
    if (footer && footer->enabled)
        reserve = std::max(reserve, footer->rectMm().height());
    // On a 297 mm sheet with a 10 mm margin and a 15 mm footer, bands may reach down to 272 mm.
    m_bottomLimit = page.size.height() - r.page.bottomMarginMm - reserve;
    if (r.startPage)
        r.startPage(r);
    if (r.m_pageNumber > 1 || r.options.firstPageHeader)
        printBand(r.band(BandKind::PageHeader), false);
    if (r.m_pageNumber == 1)
        printBand(r.band(BandKind::Title), false);
    printBand(r.band(BandKind::ColumnHeader), false);
    m_bodyTop = m_y;
}

// Completes the current page; it has to run before startPage() appends the next one, as items go
// to the last page of the document.
void Layout::finishPage(bool last)
{
    Report &r = m_report;
    Band *footer = r.band(BandKind::PageFooter);
    if (footer && footer->enabled && (!last || r.options.lastPageFooter)) {
        bool print = true;
        if (footer->beforePrint)
            footer->beforePrint(*footer, print);
        if (print) {
            const double h = bandHeightMm(footer);
            // The footer stands on the bottom margin wherever the bands ended: 297 - 10 - 15 puts
            // its top at 272 mm. It is rendered directly, so it neither moves m_y nor causes a
            // break.
            const double top = m_document.pages.last().size.height() - r.page.bottomMarginMm - h;
            if (h > 0)
                renderBand(footer, top, h);
        }
        if (footer->afterPrint)
            footer->afterPrint(*footer, print);
    }
    // Components of the page itself (column lines drawn over the bands).
    for (Component *c : r.children())
        renderComponent(c, QPointF(0, 0));
    renderFrame(r.frame, r.page.printableRectMm(), r.name());
    if (r.endPage)
        r.endPage(r);
}

// Returns true when the band was printed, even at zero height, and false when it is null, disabled
// or refused by its handler. run() and closeGroups() rely on this for the totals.
bool Layout::printBand(Band *band, bool allowBreak)
{
    if (!band || !band->enabled)
        return false;
    bool print = true;
    // The handler runs before the height is measured, so texts it sets count for stretching.
    if (band->beforePrint)
        band->beforePrint(*band, print);
    if (!print) {
        if (band->afterPrint)
            band->afterPrint(*band, false);
        return false;
    }
    const double h = bandHeightMm(band);
    // With m_y at 260 and the limit at 272, a 15 mm band would reach 275 and goes to a new page.
    // The last condition keeps a band taller than the whole body from opening new pages forever.
    if (allowBreak && h > 0 && m_y + h > m_bottomLimit + kEpsilonMm && m_y > m_bodyTop + kEpsilonMm) {
        finishPage(false);
        startPage();
    }
    if (h > 0) {
        renderBand(band, m_y, h);
        m_y += h;
    }
    if (band->afterPrint)
        band->afterPrint(*band, true);
    // The child follows below its parent and makes its own break, so the two may land on different
    // pages. Whether it was printed does not change the result.
    if (band->childBand)
        printBand(band->childBand, allowBreak);
    return true;
}

double Layout::bandHeightMm(Band *band)
{
    // A band designed without height stays at 0 whatever its texts need, and printBand() then
    // draws nothing for it.
    double h = band->rectMm().height();
    if (h <= 0)
        return 0.0;
    for (Component *c : band->children()) {
        if (c->kind() != ComponentKind::Label && c->kind() != ComponentKind::Expr
            && c->kind() != ComponentKind::Memo)
            continue;
        auto *t = static_cast<TextComponent *>(c);
        const QRectF r = c->rectMm();
        if (!t->autoStretch || !c->enabled || r.width() <= 0 || r.height() <= 0)
            continue;
        // A text 2 mm below the band's top that needs 12 mm stretches a 10 mm band to 14 mm. The
        // band never shrinks below its design height.
        h = std::max(h, r.top() + textHeightMm(*t, textOf(c), r.width()));
    }
    return h;
}

void Layout::addItem(PageItem item)
{
    Page &page = m_document.pages.last();
    // A line item has its position in its end points and leaves rect empty, so its box is built
    // from them; normalizing allows any direction.
    const QRectF box = item.type == PageItem::Type::Line ? QRectF(item.line.p1(), item.line.p2()).normalized()
                                                         : item.rect;
    // What lies wholly off the sheet (components pushed away to hide them) is not drawn.
    if (box.right() < 0 || box.bottom() < 0 || box.left() > page.size.width() || box.top() > page.size.height())
        return;
    page.items.append(std::move(item));
}

// The order of items is the order of painting: background first, then the components, the frame on
// top. The band fills the printable width, whatever its own width.
void Layout::renderBand(Band *band, double top, double height)
{
    const QRectF area(m_report.page.leftMarginMm, top, m_report.page.printableRectMm().width(), height);
    if (!band->transparent) {
        PageItem fill;
        fill.type = PageItem::Type::Rect;
        fill.component = band->name();
        fill.rect = area;
        fill.brushColor = band->color;
        fill.brushStyle = Qt::SolidPattern;
        addItem(fill);
    }
    for (Component *c : band->children())
        renderComponent(c, area.topLeft());
    renderFrame(band->frame, area, band->name());
}

void Layout::renderFrame(const Frame &frame, const QRectF &rect, const QString &component)
{
    if (!frame.any() || frame.width <= 0 || frame.style == Qt::NoPen)
        return;
    auto side = [&](bool on, const QLineF &line) {
        if (!on)
            return;
        PageItem item;
        item.type = PageItem::Type::Line;
        item.component = component;
        item.line = line;
        item.penColor = frame.color;
        // Frame widths are in report pixels: 1 pixel is 25.4 / 96 = 0.26 mm.
        item.penWidth = pixelsToMmLayout(frame.width);
        item.penStyle = frame.style;
        addItem(item);
    };
    side(frame.top, QLineF(rect.topLeft(), rect.topRight()));
    side(frame.bottom, QLineF(rect.bottomLeft(), rect.bottomRight()));
    side(frame.left, QLineF(rect.topLeft(), rect.bottomLeft()));
    side(frame.right, QLineF(rect.topRight(), rect.bottomRight()));
}

void Layout::renderComponent(Component *c, const QPointF &origin)
{
    QRectF r = c->rectMm();
    if (!c->enabled || r.width() <= 0 || r.height() <= 0)
        return;
    // Component positions are relative to their band; the origin turns them into positions on the
    // sheet.
    r.translate(origin);
    switch (c->kind()) {
    case ComponentKind::Label:
    case ComponentKind::Expr:
    case ComponentKind::Memo:
    case ComponentKind::SysData: {
        auto *t = static_cast<TextComponent *>(c);
        const QString text = textOf(c);
        // Fits the box to the text and keeps the edge the alignment names. A box from 10 to 50
        // with a 25 mm text becomes 25 to 50 right-aligned, 17.5 to 42.5 centred and 10 to 35
        // otherwise. Wrapped text is left out, as it needs the given width to wrap in.
        if (t->autoSize && !t->wordWrap) {
            const double w = textWidthMm(*t, text);
            if (t->alignment & Qt::AlignRight)
                r.setLeft(r.right() - w);
            else if (t->alignment & Qt::AlignHCenter)
                r = QRectF(r.center().x() - w / 2, r.top(), w, r.height());
            else
                r.setWidth(w);
        }
        // Comes after the width is settled, since the height of wrapped text depends on it. The
        // box only grows.
        if (t->autoStretch)
            r.setHeight(std::max(r.height(), textHeightMm(*t, text, r.width())));
        if (!t->transparent) {
            PageItem fill;
            fill.type = PageItem::Type::Rect;
            fill.component = c->name();
            fill.rect = r;
            fill.brushColor = t->color;
            fill.brushStyle = Qt::SolidPattern;
            addItem(fill);
        }
        // An empty text adds no text item, but its background and frame are still drawn.
        if (!text.isEmpty()) {
            PageItem item;
            item.type = PageItem::Type::Text;
            item.component = c->name();
            item.rect = r;
            item.text = text;
            item.font = t->font;
            item.color = t->fontColor;
            item.flags = textFlags(*t);
            addItem(item);
        }
        renderFrame(t->frame, r, c->name());
        break;
    }
    case ComponentKind::Shape:
    case ComponentKind::RoundRect: {
        auto *s = static_cast<Shape *>(c);
        PageItem item;
        item.component = c->name();
        item.penColor = s->penColor;
        // Width 0 is what paintPage() takes as no outline.
        item.penWidth = s->penStyle == Qt::NoPen ? 0.0 : pixelsToMmLayout(s->penWidth);
        item.penStyle = s->penStyle;
        item.brushColor = s->brushColor;
        item.brushStyle = s->brushStyle;
        item.rect = r;
        auto line = [&](const QLineF &l) {
            PageItem li = item;
            li.type = PageItem::Type::Line;
            li.line = l;
            addItem(li);
        };
        // Moves edge lines inwards by half the pen so that their full width stays inside the box:
        // a 4 pixel pen is 1.06 mm wide and shifts by 0.53 mm.
        const double half = item.penWidth / 2;
        if (c->kind() == ComponentKind::RoundRect) {
            item.type = PageItem::Type::RoundRect;
            item.radius = pixelsToMmLayout(static_cast<RoundRect *>(c)->curve);
            addItem(item);
            break;
        }
        switch (s->shape) {
        case ShapeKind::Rectangle:
            item.type = PageItem::Type::Rect;
            addItem(item);
            break;
        case ShapeKind::Circle:
            item.type = PageItem::Type::Ellipse;
            addItem(item);
            break;
        case ShapeKind::HorizontalLine:
            line(QLineF(r.left(), r.center().y(), r.right(), r.center().y()));
            break;
        case ShapeKind::VerticalLine:
            line(QLineF(r.center().x(), r.top(), r.center().x(), r.bottom()));
            break;
        case ShapeKind::TopAndBottom:
            line(QLineF(r.left(), r.top() + half, r.right(), r.top() + half));
            line(QLineF(r.left(), r.bottom() - half, r.right(), r.bottom() - half));
            break;
        case ShapeKind::RightAndLeft:
            line(QLineF(r.left() + half, r.top(), r.left() + half, r.bottom()));
            line(QLineF(r.right() - half, r.top(), r.right() - half, r.bottom()));
            break;
        }
        break;
    }
    case ComponentKind::Image: {
        auto *img = static_cast<Image *>(c);
        if (img->picture.isNull())
            break;
        PageItem item;
        item.type = PageItem::Type::Image;
        item.component = c->name();
        item.rect = r;
        item.image = img->picture;
        item.stretch = img->stretch;
        item.center = img->center;
        addItem(item);
        break;
    }
    // Bands are not drawn as components: printBand() and finishPage() place them.
    case ComponentKind::Report:
    case ComponentKind::Band:
        break;
    }
}

Document Report::generate(Target target)
{
    // The destructor sets the target back even when the layout throws, for instance on an unknown
    // field. The generation count rises only when run() returns, an empty document included.
    struct Reset
    {
        Report &r;
        ~Reset() { r.m_target = Target::None; }
    } reset{*this};
    m_target = target;
    Layout layout(*this);
    Document document = layout.run();
    ++m_generations;
    return document;
}

} // namespace platform::report
