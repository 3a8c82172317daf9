/*
 * Sends a laid-out document to a PDF file or a printer. Both ways take the page layout from the
 * first sheet before the painter begins, then draw each page with paintPage(), starting a new page
 * before all but the first. An empty document returns before the output is touched.
 */
#include "platform/report/output.h"

#include "platform/report/components.h"
#include "platform/report/pagemodel.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace platform::report {

namespace {

// The sheet upright with its orientation, as printers want it.
QPageLayout layoutFor(const QSizeF &sheetMm)
{
    // A 297 by 210 sheet is passed on as 210 by 297 with the landscape flag.
    const bool landscape = sheetMm.width() > sheetMm.height();
    const QSizeF upright = landscape ? sheetMm.transposed() : sheetMm;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

void writePdf(const Document &document, const QString &path)
{
    if (document.isEmpty())
        return;
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Merivalto"));
    writer.setPageLayout(layoutFor(document.pages.first().size));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Cannot write the file %1").arg(path));
    for (int i = 0; i < document.pages.size(); ++i) {
        if (i > 0) {
            // The layout must be set before newPage() to apply to the page that follows.
            writer.setPageLayout(layoutFor(document.pages.at(i).size));
            writer.newPage();
        }
        paintPage(painter, document.pages.at(i));
    }
    painter.end();
    if (!QFile::exists(path))
        throw ReportError(QStringLiteral("Cannot write the file %1").arg(path));
}

void printDocument(const Document &document, QPrinter &printer)
{
    if (document.isEmpty())
        return;
    // Puts the painter's origin at the corner of the paper, from which the items are measured, and
    // not at the printer's margins.
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(document.pages.first().size));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("The printer cannot be used"));
    for (int i = 0; i < document.pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        paintPage(painter, document.pages.at(i));
    }
    painter.end();
}

} // namespace platform::report
