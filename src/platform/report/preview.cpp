/*
 * Shows the pages of a finished document one at a time in a dialog, scaled to a zoom. A page turn,
 * a zoom button, a resize or the first showing all end in applyZoom(), which works out the factor
 * from m_mode and the room in the scroll area and hands the current page to the view to paint. The
 * window keeps its own copy of the document, and the view only points into it. Printing goes back
 * to the report rather than using the pages shown here.
 */
#include "platform/report/preview.h"

#include "platform/report/reportform.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace platform::report {

// One page drawn at a zoom factor (1 = its real size on the screen).
class PageView : public QWidget
{
public:
    explicit PageView(QWidget *parent)
        : QWidget(parent)
    {
    }

    // The page is borrowed: it must outlive its time in the view or be replaced by another
    // setPage() first.
    void setPage(const Page *page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        resize(sizeFor(zoom));
        // Two pages of the same size leave resize() with nothing to do, so the repaint is asked
        // for explicitly.
        update();
    }

    double zoom() const { return m_zoom; }

    // The page's size in screen pixels at a zoom.
    QSize sizeFor(double zoom) const
    {
        // Without a page there is nothing to scale, and the result is an invalid size.
        if (!m_page)
            return QSize();
        // Millimetres go to inches and then to pixels: a page 210 mm wide at 96 dots per inch and
        // zoom 1 gives 210 / 25.4 * 96, rounded to 794 pixels.
        return QSize(qRound(m_page->size.width() / kMmPerInch * logicalDpiX() * zoom),
                     qRound(m_page->size.height() / kMmPerInch * logicalDpiY() * zoom));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_page)
            paintPage(painter, *m_page, m_zoom);
    }

private:
    const Page *m_page = nullptr;
    double m_zoom = 1.0;
};

PreviewWindow::PreviewWindow(Report *report, const Document &document, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
    , m_document(document)
    , m_mode(report->previewSettings.zoom)
{
    // The user sees a caption, never the form's internal name: without one
    // of its own the preview is named after the window that prints.
    QString caption = report->previewSettings.caption;
    if (caption.isEmpty()) {
        caption = QStringLiteral("Previzualizare tiparire");
        // Both sources can be null (no parent and no active window); the caption then stays
        // without a suffix.
        const QWidget *fereastra = parent ? parent->window() : QApplication::activeWindow();
        if (fereastra && !fereastra->windowTitle().isEmpty())
            caption += QStringLiteral(" - ") + fereastra->windowTitle();
    }
    setWindowTitle(caption);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto button = [&](const QString &text) {
        auto *b = new QPushButton(text, this);
        // Buttons in a QDialog are auto-default, so Enter could press one of them; this turns that
        // off.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    zoom100BB = button(QStringLiteral("100 %"));
    zoomWidthBB = button(QStringLiteral("Latimea paginii"));
    zoomPageBB = button(QStringLiteral("Pagina intreaga"));
    firstBB = button(QStringLiteral("|<"));
    priorBB = button(QStringLiteral("<"));
    pageLL = new QLabel(this);
    bar->addWidget(pageLL);
    nextBB = button(QStringLiteral(">"));
    lastBB = button(QStringLiteral(">|"));
    bar->addStretch();
    printBB = button(QStringLiteral("Tipareste"));
    closeBB = button(QStringLiteral("Inchide"));
    layout->addLayout(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_scroll);
    // The scroll area does not resize its widget by default, so the view keeps the size that
    // setPage() gives it.
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);

    connect(zoom100BB, &QPushButton::clicked, this, [this] { zoomTo100(); });
    connect(zoomWidthBB, &QPushButton::clicked, this, [this] { zoomToWidth(); });
    connect(zoomPageBB, &QPushButton::clicked, this, [this] { zoomToPage(); });
    connect(firstBB, &QPushButton::clicked, this, [this] { showPage(0); });
    // Stepping before the first page or past the last one is harmless, as showPage() clamps the
    // index.
    connect(priorBB, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(nextBB, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(lastBB, &QPushButton::clicked, this, [this] { showPage(static_cast<int>(m_document.pages.size()) - 1); });
    connect(printBB, &QPushButton::clicked, this, [this] { printClick(); });
    connect(closeBB, &QPushButton::clicked, this, &QDialog::accept);

    if (report->previewSettings.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        resize(900, 700);
    // Comes last because it needs the label, the scroll area and the view.
    showPage(0);
}

PreviewWindow::~PreviewWindow() = default;

double PreviewWindow::zoom() const
{
    return m_view->zoom();
}

// Takes any index and brings it into range: 5 in a document of 3 pages gives m_page 2 and the
// label "Pagina 3 din 3".
void PreviewWindow::showPage(int index)
{
    // Also keeps std::clamp from getting an upper bound of -1, below its lower one.
    if (m_document.pages.isEmpty())
        return;
    m_page = std::clamp(index, 0, static_cast<int>(m_document.pages.size()) - 1);
    pageLL->setText(QStringLiteral("Pagina %1 din %2").arg(m_page + 1).arg(m_document.pages.size()));
    applyZoom();
}

void PreviewWindow::zoomTo100()
{
    m_mode = PreviewZoom::Percent100;
    applyZoom();
}

void PreviewWindow::zoomToWidth()
{
    m_mode = PreviewZoom::PageWidth;
    applyZoom();
}

void PreviewWindow::zoomToPage()
{
    m_mode = PreviewZoom::WholePage;
    applyZoom();
}

void PreviewWindow::applyZoom()
{
    if (m_document.pages.isEmpty())
        return;
    const Page &page = m_document.pages.at(m_page);
    // The view must hold the page before sizeFor() can measure it; the final zoom is set at the
    // end.
    m_view->setPage(&page, 1.0);
    const QSize real = m_view->sizeFor(1.0);
    // The room the scroll area offers at the window's current size.
    layout()->activate();
    // The viewport is measured as if no scroll bars were shown, so the result does not depend on
    // the bars of the previous zoom.
    const QSize room = m_scroll->maximumViewportSize() - QSize(8, 8);
    double zoom = 1.0;
    if (m_mode == PreviewZoom::PageWidth && real.width() > 0) {
        // The page is then taller than the room: leave the vertical scroll bar its place.
        const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
        // With a room 892 wide, a bar of 16 and a page of 794 pixels, the zoom is 876 / 794, about
        // 1.10.
        zoom = double(room.width() - bar) / real.width();
    } else if (m_mode == PreviewZoom::WholePage && real.width() > 0 && real.height() > 0) {
        // The tighter direction decides: 892 x 650 for a page of 794 x 1123 gives min(1.12, 0.58),
        // so the height fits.
        zoom = std::min(double(room.width()) / real.width(), double(room.height()) / real.height());
    }
    // A very small window can make the room zero or negative; the floor keeps the zoom positive.
    m_view->setPage(&page, std::max(zoom, 0.05));
}

void PreviewWindow::printClick()
{
    // An error must not leave the window through Qt's event loop.
    try {
        // A cancelled print dialog returns false, which needs no message; the preview stays open
        // either way.
        m_report->print();
    } catch (const std::exception &e) {
        platform::ui::error(QString::fromStdString(e.what()));
    }
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Fits the page again to the new size; at 100 % the factor stays 1.
    applyZoom();
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyZoom();
}

} // namespace platform::report
