#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace platform::report {

class Band;
class Expression;
class Report;

// Raised for a picture that cannot be read or an expression that cannot be
// parsed or computed; the print routine that asked for it decides what to show.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// What a component is. Routines that restyle "every label" or "every band"
// test it; a kind is exact (a memo is not a label, a rounded frame not a shape).
enum class ComponentKind { Report, Band, Label, Expr, Memo, SysData, Shape, RoundRect, Image };

// Lines around a report page, a band or a text.
struct Frame
{
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    QColor color = Qt::black;
    int width = 1; // pixels
    Qt::PenStyle style = Qt::SolidLine;

    void setAll(bool on) { top = bottom = left = right = on; }
    bool any() const { return top || bottom || left || right; }
};

// Anything placed on a report. Components are created through a band or the
// report (Container) and owned by the report.
class Component
{
public:
    virtual ~Component();
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;

    ComponentKind kind() const { return m_kind; }
    QString name() const { return m_name; }
    Report *report() const { return m_report; }
    // The band holding the component; nullptr for one drawn on the page itself.
    Band *band() const { return m_band; }

    // Geometry in report units (pixels, 96 per inch), from the top-left corner
    // of the band holding the component, or of the sheet for one on the page.
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setLeft(int px);
    void setTop(int px);
    void setWidth(int px);
    void setHeight(int px);
    void setBounds(int left, int top, int width, int height);

    // The same geometry in the report's design unit (Report::units).
    double unitLeft() const;
    double unitTop() const;
    double unitWidth() const;
    double unitHeight() const;
    void setUnitLeft(double v);
    void setUnitTop(double v);
    void setUnitWidth(double v);
    void setUnitHeight(double v);

    // The same in millimetres, the layout's own unit.
    virtual QRectF rectMm() const { return m_rect; }
    virtual void setRectMm(const QRectF &rect) { m_rect = rect; }

    // A component that is not enabled prints nothing; neither does one whose
    // width or height is 0 (the way print routines hide what must not print).
    bool enabled = true;

protected:
    Component(ComponentKind kind, const QString &name, Report *report, Band *band);

    QRectF m_rect;

private:
    double unitsToMm(double v) const;
    double mmToUnits(double mm) const;

    ComponentKind m_kind;
    QString m_name;
    Report *m_report;
    Band *m_band;
};

// Text on a report: captions, expressions, memos and system data.
class TextComponent : public Component
{
public:
    QFont font;
    QColor fontColor = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color = Qt::white; // background, painted unless transparent
    bool transparent = true;
    Frame frame;
    bool wordWrap = false;
    // The width follows the text; a right-aligned text keeps its right edge.
    bool autoSize = false;
    // The height grows with the wrapped text, and the band with it.
    bool autoStretch = false;

protected:
    TextComponent(ComponentKind kind, const QString &name, Report *report, Band *band);
};

// A fixed or filled-in text. Data labels are designed with their own name as
// caption, so one a fill routine forgot shows up on paper.
class Label : public TextComponent
{
public:
    Label(const QString &name, Report *report, Band *band);
    QString caption;
};

// A computed text: field references ("Query1.cantitate"), literals, IF(),
// SUM(), COUNT(), PAGENUMBER, arithmetic and comparisons, shown through a
// number mask such as "###,###,###,##0.00".
class Expr : public TextComponent
{
public:
    Expr(const QString &name, Report *report, Band *band);
    ~Expr() override;
    QString expression;
    QString mask;
    // The totals restart after each printing (group footers).
    bool resetAfterPrint = false;

    // The parsed expression, parsed again when the text changed. Throws ReportError.
    Expression &parsed();

private:
    std::unique_ptr<Expression> m_parsed;
    QString m_parsedText;
};

// Several lines of text.
class Memo : public TextComponent
{
public:
    Memo(const QString &name, Report *report, Band *band);
    QStringList lines;
};

enum class SystemData { DetailNumber, PageNumber, Date, Time, DateTime };

// A value the report itself knows, after an optional text.
class SysData : public TextComponent
{
public:
    SysData(const QString &name, Report *report, Band *band);
    SystemData data = SystemData::DetailNumber;
    QString text;
};

// A vertical line is drawn down the middle of its box, a horizontal one across
// it; top-and-bottom and right-and-left draw two sides of the box.
enum class ShapeKind { Rectangle, HorizontalLine, VerticalLine, TopAndBottom, RightAndLeft, Circle };

class Shape : public Component
{
public:
    Shape(const QString &name, Report *report, Band *band);
    ShapeKind shape = ShapeKind::Rectangle;
    QColor penColor = Qt::black;
    int penWidth = 1; // pixels
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor brushColor = Qt::white;
    Qt::BrushStyle brushStyle = Qt::NoBrush;

protected:
    Shape(ComponentKind kind, const QString &name, Report *report, Band *band);
};

// A frame with rounded corners.
class RoundRect : public Shape
{
public:
    RoundRect(const QString &name, Report *report, Band *band);
    int curve = 10; // corner radius, pixels
};

// A picture: drawn at its own size (pixels at 96 per inch) from the top-left
// of its box or centred in it, or stretched to fill the box.
class Image : public Component
{
public:
    Image(const QString &name, Report *report, Band *band);
    QImage picture;
    bool stretch = false;
    bool center = false;

    // Throws ReportError when the file cannot be read as a picture.
    void loadFromFile(const QString &path);
};

// Places components on a band or on the page. Positions and sizes are given
// in the report's design unit.
class Container
{
public:
    virtual ~Container();

    // A data label: its caption is its own name until a fill routine writes it.
    Label *addLabel(const QString &name, double left, double top, double width, double height);
    // A fixed caption.
    Label *addCaption(const QString &name, const QString &caption, double left, double top, double width,
                      double height);
    Expr *addExpr(const QString &name, const QString &expression, double left, double top, double width,
                  double height);
    Memo *addMemo(const QString &name, double left, double top, double width, double height);
    SysData *addSysData(const QString &name, SystemData data, double left, double top, double width,
                        double height);
    Shape *addShape(const QString &name, ShapeKind shape, double left, double top, double width, double height);
    RoundRect *addRoundRect(const QString &name, double left, double top, double width, double height);
    Image *addImage(const QString &name, double left, double top, double width, double height);

    // The components placed here, in the order they were added.
    const QList<Component *> &children() const { return m_children; }

protected:
    Container(Report *report, Band *band);

private:
    template <class T>
    T *place(std::unique_ptr<T> component, double left, double top, double width, double height);

    Report *m_report;
    Band *m_band;
    QList<Component *> m_children;
};

} // namespace platform::report
