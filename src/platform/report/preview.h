#pragma once

#include "platform/report/pagemodel.h"
#include "platform/report/report.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace platform::report {

class PageView;

// The preview of a generated report: one page at a time, at 100 %, the page
// width or the whole page, with the commands to turn pages and to print
// (printing generates the report again, for the printer).
class PreviewWindow : public QDialog
{
public:
    PreviewWindow(Report *report, const Document &document, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    const Document &document() const { return m_document; }
    int pageIndex() const { return m_page; } // from 0
    double zoom() const;
    PreviewZoom zoomMode() const { return m_mode; }

    void showPage(int index);
    void zoomTo100();
    void zoomToWidth();
    void zoomToPage();
    void printClick();

    QPushButton *zoom100BB;
    QPushButton *zoomWidthBB;
    QPushButton *zoomPageBB;
    QPushButton *firstBB;
    QPushButton *priorBB;
    QPushButton *nextBB;
    QPushButton *lastBB;
    QPushButton *printBB;
    QPushButton *closeBB;
    QLabel *pageLL;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyZoom();

    Report *m_report;
    Document m_document;
    int m_page = 0;
    PreviewZoom m_mode;
    QScrollArea *m_scroll;
    PageView *m_view;
};

} // namespace platform::report
