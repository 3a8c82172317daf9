#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace platform::report {

// One thing drawn on a page. Lengths are millimetres from the top-left corner
// of the sheet.
struct PageItem
{
    enum class Type { Text, Line, Rect, RoundRect, Ellipse, Image };

    Type type = Type::Text;
    QString component; // name of the component that drew it
    QRectF rect;       // box of a text, rectangle, ellipse or picture
    QLineF line;       // a line

    // Text
    QString text;
    QFont font;
    QColor color = Qt::black;
    int flags = 0; // Qt alignment and word-wrap flags

    // Lines and outlines: no pen when penWidth is 0
    QColor penColor = Qt::black;
    double penWidth = 0.0; // mm
    Qt::PenStyle penStyle = Qt::SolidLine;
    // Fill: none when brushStyle is Qt::NoBrush
    QColor brushColor = Qt::white;
    Qt::BrushStyle brushStyle = Qt::NoBrush;
    double radius = 0.0; // mm, rounded rectangles

    // Picture: stretched to the box, or at its own size from the top-left
    // (or centred) and clipped to the box
    QImage image;
    bool stretch = false;
    bool center = false;
};

struct Page
{
    QSizeF size; // mm
    QList<PageItem> items;

    // Every text of the page, in drawing order.
    QStringList texts() const;
    // The first item drawn by that component; nullptr when none.
    const PageItem *find(const QString &component) const;
    QList<const PageItem *> findAll(const QString &component) const;
};

// The laid-out pages of one generation of a report.
struct Document
{
    QList<Page> pages;

    bool isEmpty() const { return pages.isEmpty(); }
    // Numbers (from 1) of the pages holding a text equal to `text`.
    QList<int> pagesWithText(const QString &text) const;
    // Components that printed their own name: data labels no fill routine wrote.
    QStringList placeholdersShown() const;
};

// Draws a page on a painter whose device starts at the sheet's top-left
// corner; `zoom` scales it (1 = the sheet's real size on that device).
void paintPage(QPainter &painter, const Page &page, double zoom = 1.0);

} // namespace platform::report
