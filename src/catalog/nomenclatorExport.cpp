// The catalogue's exports: the list as shown to a spreadsheet, and the
// articles for the SAGA accounting program (the articles used in a period,
// listed and written to a spreadsheet, or the catalogue list written into
// the program's dBase table).
#include "catalog/nomenclator.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/dbf.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

// Builds the period panel and wires its buttons. The query starts without SQL and the grid without
// columns; incarcaArticoleSagaPerioada supplies both, so the grid stays empty until the first
// load. The panel is the parent of its widgets, while the query has the form as parent.
void TnomenclatorFM::construiestePanouSaga()
{
    QWidget *p = panelArticoleSagaPerioada;
    repereSagaQ = new platform::Query(principalFM()->facturareDB, this);
    delaEB = new QLineEdit(p);
    delaEB->setObjectName(QStringLiteral("delaEB"));
    panalaEB = new QLineEdit(p);
    panalaEB->setObjectName(QStringLiteral("panalaEB"));
    BitBtn5 = new QPushButton(QStringLiteral("In fisier Excel"), p);
    BitBtn4 = new QPushButton(QStringLiteral("In fisier DBF"), p);
    BitBtn6 = new QPushButton(QStringLiteral("XLS"), p);
    BitBtn6->setToolTip(QStringLiteral("Exporta lista in fisier EXCEL"));
    renuntaSAGABB = new QPushButton(QStringLiteral("X"), p);
    renuntaSAGABB->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    renuntaSAGABB->setToolTip(QStringLiteral("Nu fac exportul in fisier XML pentru SAGA"));
    repereSagaDBG = new platform::ui::DbGrid(p);
    repereSagaDBG->setDataset(repereSagaQ);
    repereSagaDBG->setMaximumHeight(110);

    auto *g = new QGridLayout(p);
    g->addWidget(new QLabel(QStringLiteral("Exporta articolele utilizate in perioada :"), p), 0, 0, 1, 2);
    interfata::adaugaRand(g, 1, QStringLiteral("data inceput :"), delaEB);
    interfata::adaugaRand(g, 2, QStringLiteral("data final :"), panalaEB);
    g->addWidget(BitBtn5, 3, 0);
    g->addWidget(BitBtn4, 3, 1);
    g->addWidget(repereSagaDBG, 0, 2, 4, 1);
    g->addWidget(BitBtn6, 0, 3);
    g->addWidget(renuntaSAGABB, 1, 3);
    g->setColumnStretch(2, 1);

    for (QLineEdit *caseta : {delaEB, panalaEB}) {
        // One loop serves both boxes. The pointer is captured by value because the loop variable
        // is gone by the time a click arrives, and comparing it with delaEB tells which box to
        // fill.
        interfata::laClick(caseta, [this, caseta] { caseta == delaEB ? delaEBClick() : panalaEBClick(); });
        // Nothing can be typed: a key opens the calendar.
        onKeyPress(caseta, [this, caseta](QChar &tasta) {
            // The key is replaced by a null character, so the text stays in the dd.MM.yyyy form
            // written by the calendar handlers.
            tasta = QChar();
            caseta == delaEB ? delaEBClick() : panalaEBClick();
        });
    }
    // BitBtn1 exports the main list and is not created here, so it must exist before this method
    // runs.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(renuntaSAGABB, &QPushButton::clicked, this, [this] { renuntaSAGABBClick(); });
}

void TnomenclatorFM::BitBtn1Click()
{
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Nomenclator"), QString());
    office::reimprospateazaSetDate(repereQ);
}

void TnomenclatorFM::BitBtn6Click()
{
    // The title takes the period from the two boxes, and the rows are those already in the grid,
    // so BitBtn5Click has to load the list first.
    office::exportaGridInExcel(repereSagaDBG,
                               QStringLiteral("Lista Articole") + QStringLiteral(" in perioada ") + delaEB->text()
                                   + QStringLiteral(" - ") + panalaEB->text(),
                               QString());
}

void TnomenclatorFM::SAGAexportanomenclatorarticole1Click()
{
    // Closing the query keeps the articles of an earlier period from showing when the panel opens
    // again.
    repereSagaQ->close();
    // If either box is blank, both get the calendar's date, giving a one-day period. If both are
    // filled, the period chosen earlier is kept.
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
        delaEB->setText(azi);
        panalaEB->setText(azi);
    }
    panelArticoleSagaPerioada->show();
}

void TnomenclatorFM::delaEBClick()
{
    platform::ui::showModal(calendarFM());
    delaEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

void TnomenclatorFM::panalaEBClick()
{
    platform::ui::showModal(calendarFM());
    panalaEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

void TnomenclatorFM::renuntaSAGABBClick()
{
    repereSagaQ->close();
    panelArticoleSagaPerioada->hide();
}

// Loads the period's articles into the grid; writing them to a spreadsheet is left to
// BitBtn6Click. Both kinds of failure end in a message, so no exception leaves the click handler.
void TnomenclatorFM::BitBtn5Click()
{
    try {
        incarcaArticoleSagaPerioada();
    } catch (const std::invalid_argument &e) {
        platform::ui::error(QString::fromUtf8(e.what()));
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}

void TnomenclatorFM::BitBtn4Click()
{
    try {
        completeazaFisierArticoleSaga();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}

// Receipts carry a time of day, so their upper limit is the day after the end date, exclusive:
// with an end date on the 31st, a receipt at 23:50 that day still counts, and one at 00:00 on the
// 1st does not. Documents are compared with the end date itself, inclusive. The left join keeps
// products without a name, and DISTINCT merges rows equal in all six columns.
void TnomenclatorFM::incarcaArticoleSagaPerioada()
{
    repereSagaQ->close();
    // Products on goods-received or exit lines of documents dated in the
    // period, or on fiscal receipts of its days; every warehouse, excluded
    // products too.
    repereSagaQ->setSql(QStringLiteral(
        "SELECT DISTINCT n.cod, dr.denreper_ro AS denumire, n.um, "
        "(SELECT ct.cotatva FROM cotatva ct WHERE ct.idcotatva = n.idcotatva) AS tva, "
        "'01' AS tip, '01-MARFURI-GENERIC' AS den_tip "
        "FROM nomenclator n LEFT JOIN denreper dr ON n.iddenreper = dr.iddenreper "
        "WHERE n.idreper IN (SELECT rn.idreper FROM reperenir rn JOIN doc d ON rn.iddoc = d.iddoc "
        "WHERE d.datadoc >= CAST(:pdatastart AS date) AND d.datadoc <= CAST(:pdataend AS date)) "
        "OR n.idreper IN (SELECT ra.idreper FROM repereaviz ra JOIN doc d ON ra.iddoc = d.iddoc "
        "WHERE d.datadoc >= CAST(:pdatastart AS date) AND d.datadoc <= CAST(:pdataend AS date)) "
        "OR n.idreper IN (SELECT rb.idreper FROM reperebonfiscal rb "
        "WHERE rb.moment >= CAST(:pdatastart AS date) AND rb.moment < CAST(:pdataend AS date) + 1)"));
    repereSagaQ->setParam(QStringLiteral("pdatastart"), utilityFM()->convertesteDataPentruSql(delaEB->text()));
    repereSagaQ->setParam(QStringLiteral("pdataend"), utilityFM()->convertesteDataPentruSql(panalaEB->text()));
    repereSagaQ->open();
    // The columns come from the result's own field names, so they can be set only once the query
    // is open.
    repereSagaDBG->setColumns(repereSagaQ->fieldNames());
}

// Replaces the content of the dBase table with the rows of repereQ, the catalogue list; the period
// in the two boxes plays no part.
void TnomenclatorFM::completeazaFisierArticoleSaga()
{
    repereSagaQ->close();
    repereSagaQ->setSql(QString());
    const QString tabela = QStringLiteral("\"articole\"");
    // A missing data source, folder or table stops here, before anything is deleted.
    platform::dbf::Table articole(platform::dbf::dataSourceFolder(QStringLiteral("sagaDBF")),
                                  QStringLiteral("articole"));
    // The old rows go before the list is looked at, so a closed or empty list leaves an empty
    // table.
    articole.empty();
    // The loop below moves the cursor of the list, so its row number is kept here and restored at
    // the end.
    const int randCurent = repereQ->isActive() ? repereQ->recNo() : 0;
    if (repereQ->isActive()) {
        for (repereQ->first(); !repereQ->eof(); repereQ->next()) {
            const platform::Field tva = repereQ->field(QStringLiteral("cotatva"));
            // Here cod is the internal idreper, whereas the period list puts the product's own
            // code under that name. A missing VAT rate is written as 0.
            const QVariantMap valori = {
                {QStringLiteral("cod"), repereQ->field(QStringLiteral("idreper")).asString().trimmed()},
                {QStringLiteral("denumire"), repereQ->field(QStringLiteral("denreper_ro")).asString()},
                {QStringLiteral("um"), repereQ->field(QStringLiteral("um")).asString()},
                {QStringLiteral("tva"), tva.isNull() ? 0.0 : tva.asFloat()},
                {QStringLiteral("tip"), QStringLiteral("01")},
                {QStringLiteral("den_tip"), QStringLiteral("01-MARFURI-GENERIC")},
            };
            // The catch sits inside the loop, so a refused row is reported and skipped and the
            // following rows are still written.
            try {
                articole.append(valori);
            } catch (const platform::DbError &e) {
                platform::ui::message(e.message(), QStringLiteral("ATENTIONARE"), platform::ui::Icon::None);
            }
        }
    }
    platform::ui::message(QStringLiteral("A fost completat fisierul ") + tabela + QStringLiteral("  (articole) !"),
                          QStringLiteral("Mesaj"), platform::ui::Icon::None);
    // An empty list has no row to go back to, and a closed one has no cursor.
    if (repereQ->isActive() && !repereQ->isEmpty())
        repereQ->setRecNo(randCurent);
}
