#pragma once

#include "platform/report/components.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagesetup.h"

#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace platform {
class Query;
}

namespace platform::report {

class ReportForm;

// Bands in the order they are designed and printed: a page starts with the
// page header (the title after it on the first page) and the column header;
// a group header opens a group of detail rows, its footer closes it; the
// summary follows the last row; the page footer sits at the bottom of the page.
enum class BandKind { PageHeader, Title, ColumnHeader, GroupHeader, Detail, Child, GroupFooter, Summary, PageFooter };

class Band : public Component, public Container
{
public:
    Band(const QString &name, BandKind kind, Report *report);

    BandKind bandKind() const { return m_kind; }
    // A layout may turn a band into another kind before it is generated.
    void setBandKind(BandKind kind) { m_kind = kind; }

    // A band spans the printable width from the left margin; its top is where
    // the designer shows it (the top margin plus the bands above it). Only its
    // height is its own to set.
    QRectF rectMm() const override;
    void setRectMm(const QRectF &rect) override;

    QColor color = Qt::white; // painted unless transparent
    bool transparent = true;
    Frame frame;

    // A group header: a new group starts where this expression changes value.
    QString groupExpression;
    // A group header's footer, printed after the last row of the group.
    Band *groupFooter = nullptr;
    // A band printed right after this one (a second line of a detail row).
    Band *childBand = nullptr;
    Band *addChildBand(const QString &name, double height);

    // Before the band prints; clear printBand to leave it out this time. The
    // handler may change the band and its components.
    std::function<void(Band &band, bool &printBand)> beforePrint;
    std::function<void(Band &band, bool printed)> afterPrint;

private:
    friend class Report;
    BandKind m_kind;
    double m_heightMm = 0.0;
};

// Where a generation goes.
enum class Target { None, PageModel, Preview, Printer, Pdf };

enum class PreviewZoom { Percent100, PageWidth, WholePage };

struct PreviewSettings
{
    bool maximised = true;
    PreviewZoom zoom = PreviewZoom::Percent100;
    QString caption; // window title; "Previzualizare tiparire" and the printing window's title when empty
};

struct ReportOptions
{
    bool firstPageHeader = true; // the page header prints on the first page too
    bool lastPageFooter = true;  // the page footer prints on the last page too
    bool printIfEmpty = true;    // a report without rows still prints its page
};

// The report of a report form (`raport`): page, bands, data and events. It
// computes its pages without showing anything; preview, printer and PDF show
// or write the computed pages.
class Report : public Component, public Container
{
public:
    explicit Report(ReportForm *form = nullptr, const QString &name = QStringLiteral("raport"));
    ~Report() override;

    ReportForm *form() const { return m_form; }

    PageSetup page;
    ReportOptions options;
    PreviewSettings previewSettings;
    Frame frame; // around the printable area of every page
    // The design unit: positions and sizes given to add...() and the unit...()
    // accessors of components, and the margins below.
    Unit units = Unit::Millimetres;

    // Margins and paper length in the design unit.
    double topMargin() const;
    double bottomMargin() const;
    double leftMargin() const;
    double rightMargin() const;
    void setTopMargin(double v);
    void setBottomMargin(double v);
    void setLeftMargin(double v);
    void setRightMargin(double v);
    double pageLength() const;
    void setPageLength(double v);

    // The report's own box is the printable area; moving it moves the left
    // and top margins.
    QRectF rectMm() const override;
    void setRectMm(const QRectF &rect) override;

    Band *addBand(const QString &name, BandKind kind, double height);
    const QList<Band *> &bands() const { return m_bands; }
    // The first band of that kind; nullptr when there is none.
    Band *band(BandKind kind) const;

    // The report first, then every band and component in the order they were made.
    QList<Component *> components() const;
    Component *findComponent(const QString &name) const;

    // The data set whose rows drive the detail band (one band per row). It
    // must be open; the report goes through it from its first row.
    void setDataSet(platform::Query *query);
    platform::Query *dataSet() const { return m_dataSet; }
    // Further data sets that expressions name ("frazasoldTMPQ.soldtotal").
    void addDataSet(platform::Query *query);
    // A data set by its object name (the report's own included); nullptr when unknown.
    platform::Query *findDataSet(const QString &name) const;

    // Events. beforePrint opens every generation (clear `print` to stop it);
    // afterPrint follows a generation that went to a printer, and only that;
    // needData drives the detail band when there is no data set.
    std::function<void(Report &report, bool &print)> beforePrint;
    std::function<void(Report &report)> afterPrint;
    std::function<void(Report &report)> startPage;
    std::function<void(Report &report)> endPage;
    std::function<void(Report &report, bool &moreData)> needData;

    // While a generation runs: where it goes, and whether the report was
    // generated before (true while printing from the preview).
    Target target() const { return m_target; }
    bool generated() const { return m_generations > 0; }
    int generations() const { return m_generations; }
    int pageNumber() const { return m_pageNumber; }
    int detailNumber() const { return m_detailNumber; }

    // Lays the report out into pages without showing anything.
    Document prepare();
    // Generates the report and shows it in the modal preview window (through
    // platform::ui::showModal), from which the user prints. A report without
    // pages shows no window.
    void preview();
    // Asks for the printer (the print dialog, through platform::ui::showModal)
    // and prints; false when the user cancelled.
    bool print();
    // Generates the report for this printer and prints it; then afterPrint.
    void printTo(QPrinter &printer);
    // Generates the report into a PDF file (none when the report has no page).
    // Throws ReportError when it cannot be written.
    void exportToPdf(const QString &path);

    // The generation itself (used by the outputs).
    Document generate(Target target);

private:
    friend class Container;
    friend class Band;
    friend class Layout;
    void adopt(std::unique_ptr<Component> component);
    double designTopMm(const Band *band) const;

    ReportForm *m_form;
    std::vector<std::unique_ptr<Component>> m_owned;
    QList<Band *> m_bands;
    platform::Query *m_dataSet = nullptr;
    QList<platform::Query *> m_dataSets;

    Target m_target = Target::None;
    int m_generations = 0;
    int m_pageNumber = 0;
    int m_detailNumber = 0;
};

} // namespace platform::report
