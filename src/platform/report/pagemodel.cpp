/*
 * Searches the finished pages and paints them. The searches go through the items in drawing order
 * and change nothing. Painting takes the same list from first to last, so later items cover
 * earlier ones, and turns millimetres into device units by the resolution of the painter's device.
 * The same page can therefore go to a screen, a printer or a PDF file.
 */
#include "platform/report/pagemodel.h"

#include "platform/report/pagesetup.h"

#include <QPaintDevice>
#include <QPainter>

namespace platform::report {

QStringList Page::texts() const
{
    QStringList out;
    for (const PageItem &item : items) {
        if (item.type == PageItem::Type::Text)
            out.append(item.text);
    }
    return out;
}

// The pointer leads into the page's own list and holds only until that list changes; the same goes
// for findAll().
const PageItem *Page::find(const QString &component) const
{
    for (const PageItem &item : items) {
        if (item.component == component)
            return &item;
    }
    return nullptr;
}

QList<const PageItem *> Page::findAll(const QString &component) const
{
    QList<const PageItem *> out;
    for (const PageItem &item : items) {
        if (item.component == component)
            out.append(&item);
    }
    return out;
}

QList<int> Document::pagesWithText(const QString &text) const
{
    QList<int> out;
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).texts().contains(text))
            out.append(i + 1);
    }
    return out;
}

QStringList Document::placeholdersShown() const
{
    QStringList out;
    for (const Page &page : pages) {
        for (const PageItem &item : page.items) {
            if (item.type == PageItem::Type::Text && item.text == item.component && !out.contains(item.text))
                out.append(item.text);
        }
    }
    return out;
}

void paintPage(QPainter &painter, const Page &page, double zoom)
{
    QPaintDevice *device = painter.device();
    // Device dots per millimetre: at 96 dpi it is 3.78, so a 210 mm sheet is about 794 dots wide.
    const double kx = device->logicalDpiX() / kMmPerInch;
    const double ky = device->logicalDpiY() / kMmPerInch;
    auto px = [&](const QRectF &r) { return QRectF(r.x() * kx, r.y() * ky, r.width() * kx, r.height() * ky); };

    painter.save();
    // Zoom acts through the painter's transformation, so fonts and pens scale together with the
    // boxes.
    painter.scale(zoom, zoom);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const PageItem &item : page.items) {
        QPen pen(Qt::NoPen);
        // Zero width has to mean no pen at all, because Qt draws a pen of width 0 as a one-pixel
        // line.
        if (item.penWidth > 0.0) {
            pen = QPen(item.penColor, item.penWidth * kx, item.penStyle, Qt::SquareCap, Qt::MiterJoin);
        }
        const QBrush brush = item.brushStyle == Qt::NoBrush ? QBrush(Qt::NoBrush)
                                                            : QBrush(item.brushColor, item.brushStyle);
        switch (item.type) {
        case PageItem::Type::Text:
            // The clip is set for this item only; without the inner save and restore it would cut
            // off the items that follow.
            painter.save();
            painter.setFont(item.font);
            painter.setPen(item.color);
            painter.setClipRect(px(item.rect));
            painter.drawText(px(item.rect), item.flags, item.text);
            painter.restore();
            break;
        case PageItem::Type::Line:
            painter.setPen(pen);
            painter.drawLine(QLineF(item.line.x1() * kx, item.line.y1() * ky, item.line.x2() * kx,
                                    item.line.y2() * ky));
            break;
        case PageItem::Type::Rect:
            painter.setPen(pen);
            painter.setBrush(brush);
            painter.drawRect(px(item.rect));
            break;
        case PageItem::Type::RoundRect:
            painter.setPen(pen);
            painter.setBrush(brush);
            painter.drawRoundedRect(px(item.rect), item.radius * kx, item.radius * ky);
            break;
        case PageItem::Type::Ellipse:
            painter.setPen(pen);
            painter.setBrush(brush);
            painter.drawEllipse(px(item.rect));
            break;
        case PageItem::Type::Image: {
            const QRectF box = px(item.rect);
            painter.save();
            painter.setClipRect(box);
            if (item.stretch) {
                painter.drawImage(box, item.image);
            } else {
                // The image's own size counts 96 pixels to the inch, whatever resolution it
                // carries: 192 pixels are 50.8 mm. What exceeds the box is clipped.
                const QSizeF natural(toMm(item.image.width(), Unit::Pixels) * kx,
                                     toMm(item.image.height(), Unit::Pixels) * ky);
                QRectF target(box.topLeft(), natural);
                if (item.center)
                    target.moveCenter(box.center());
                painter.drawImage(target, item.image);
            }
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

} // namespace platform::report
