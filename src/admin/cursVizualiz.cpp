/*
 * Lists the exchange rates stored between two dates, in a plain variant and a product-group
 * variant that differ by the flag m_peGrupe. Showing the window builds the SELECT without its
 * ORDER BY; the Afiseaza button and the clicks on column titles then choose an order and pass it
 * to deschideOrdonat, which reads the date boxes, runs the query and lays out the grid. The same
 * statement text also feeds the Excel export, so a change to its columns or parameters reaches
 * both uses.
 */
#include "admin/cursVizualiz.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TcursVizualizBaza::TcursVizualizBaza(bool peGrupe, QWidget *parent)
    : platform::ui::Form(parent)
    , m_peGrupe(peGrupe)
{
    // The extra 100 pixels of the group variant equal the width of the group column that
    // deschideOrdonat adds.
    resize(peGrupe ? 640 : 540, 520);
    cursQ = new platform::Query(principalFM()->facturareDB, this);

    delaEB = new QLineEdit(this);
    panalaEB = new QLineEdit(this);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(cursQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The header has to accept clicks, since sorting starts from its sectionClicked signal
    // connected below.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    excelBB = new QPushButton(QStringLiteral("Export in EXCEL"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *perioada = new QGridLayout;
    perioada->addWidget(new QLabel(peGrupe ? QStringLiteral("Afiseaza cursul valutar si grupele in perioada")
                                           : QStringLiteral("Afiseaza cursul valutar in perioada"),
                                   this),
                        0, 0, 1, 3);
    perioada->addWidget(new QLabel(QStringLiteral("De la data"), this), 1, 0);
    perioada->addWidget(new QLabel(QStringLiteral("Pana la data"), this), 1, 1);
    perioada->addWidget(delaEB, 2, 0);
    perioada->addWidget(panalaEB, 2, 1);
    perioada->addWidget(afiseazaBB, 2, 2);
    auto *jos = new QHBoxLayout;
    jos->addWidget(excelBB);
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(perioada);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(jos);

    // Both boxes behave alike: a click or a key press leads to alegeData for that box.
    for (QLineEdit *caseta : {delaEB, panalaEB}) {
        interfata::laClick(caseta, [this, caseta] { alegeData(caseta); });
        // The key only opens the picker; the box receives the picked date alone.
        onKeyPress(caseta, [this, caseta](QChar &tasta) {
            tasta = QChar();
            alegeData(caseta);
        });
    }
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coloana) { DBGrid1TitleClick(coloana); });
    connect(excelBB, &QPushButton::clicked, this, [this] { excelBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TcursVizualizBaza::~TcursVizualizBaza() = default;

TcursVizualizFM::TcursVizualizFM(QWidget *parent)
    : TcursVizualizBaza(false, parent)
{
    setObjectName(QStringLiteral("cursVizualizFM"));
    setWindowTitle(QStringLiteral("Vizualizare Curs Valutar"));
}

TcursVizualizGrupeFM::TcursVizualizGrupeFM(QWidget *parent)
    : TcursVizualizBaza(true, parent)
{
    setObjectName(QStringLiteral("cursVizualizGrupeFM"));
    setWindowTitle(QStringLiteral("Vizualizare Curs Valutar pe Grupe Produse"));
}

TcursVizualizFM *cursVizualizFM()
{
    return platform::ui::instance<TcursVizualizFM>();
}

TcursVizualizGrupeFM *cursVizualizGrupeFM()
{
    return platform::ui::instance<TcursVizualizGrupeFM>();
}

// Builds the statement at each showing, before any button can use it. The order of the selected
// columns matters beyond the grid: incarcaTabelaCursExcel inserts them by position into cursexcel,
// so a column moved or added here must be moved or added in its insert list too.
void TcursVizualizBaza::FormShow()
{
    // The currency description comes from a subquery, so a rate whose code is not in valuta is
    // still listed, with an empty description.
    const QString coloane = QStringLiteral(
        "select cv.codvaluta, cv.datacurs, cv.valoare, "
        "(select descrvaluta from valuta v where v.codvaluta=cv.codvaluta) AS descrvaluta, cv.codreferinta");
    // Both ends of the period are included. The two parameters must be bound by whoever runs the
    // statement, here and in the Excel export.
    const QString conditie = QStringLiteral(" where cv.datacurs>=:pdela and cv.datacurs<=:ppanala");
    // The outer join keeps the rates whose group has no row in grupacurs; their group name is
    // simply empty.
    if (m_peGrupe)
        selectCursPerioada = coloane
                             + QStringLiteral(", gc.dengrupacurs from cursvalutargrupe AS cv LEFT OUTER JOIN "
                                              "grupacurs AS gc ON cv.idgrupacurs = gc.idgrupacurs")
                             + conditie;
    else
        selectCursPerioada = coloane + QStringLiteral(" from cursvalutar AS cv") + conditie;
}

void TcursVizualizBaza::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    cursQ->close();
}

void TcursVizualizBaza::alegeData(QLineEdit *caseta)
{
    // The calendar is one shared window, so the date is read from it after the modal call returns,
    // then written in the day.month.year form.
    platform::ui::showModal(calendarFM());
    caseta->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

void TcursVizualizBaza::delaEBClick()
{
    alegeData(delaEB);
}

void TcursVizualizBaza::panalaEBClick()
{
    alegeData(panalaEB);
}

// Runs the listing again from the start with the given order. The dates are read from the boxes at
// each call, so a title click after editing a box also moves to the new period. The order goes
// into the SQL as plain text, so callers must pass fixed column lists, as they do here, and not
// user input.
void TcursVizualizBaza::deschideOrdonat(const QString &ordine)
{
    cursQ->close();
    cursQ->setSql(selectCursPerioada + QStringLiteral(" order by ") + ordine);
    cursQ->setParam(QStringLiteral("pdela"), utilityFM()->convertesteDataPentruSql(delaEB->text().trimmed()));
    cursQ->setParam(QStringLiteral("ppanala"), utilityFM()->convertesteDataPentruSql(panalaEB->text().trimmed()));
    cursQ->open();
    // The three lists run in parallel: field, title and width at the same index describe one
    // column, so they must grow together. DBGrid1TitleClick recognises the columns by these
    // titles, so a title reworded here has to be reworded there.
    QStringList campuri{QStringLiteral("datacurs"), QStringLiteral("codvaluta"), QStringLiteral("descrvaluta"),
                        QStringLiteral("valoare"), QStringLiteral("codreferinta")};
    QStringList titluri{QStringLiteral("Data curs"), QStringLiteral("Moneda"), QStringLiteral("Descriere Moneda"),
                        QStringLiteral("Valoare (RON)"), QStringLiteral("Referinta")};
    QList<int> latimi{69, 58, 114, 101, 75};
    if (m_peGrupe) {
        campuri << QStringLiteral("dengrupacurs");
        titluri << QStringLiteral("Grupa Curs");
        latimi << 100;
    }
    DBGrid1->setColumns(campuri, titluri, latimi);
}

void TcursVizualizBaza::afiseazaBBClick()
{
    // Both dates are required before the query runs; the first empty box is reported and nothing
    // is changed in the grid.
    if (delaEB->text().trimmed().isEmpty()) {
        interfata::mesaj(QStringLiteral("Completati campul 'De la data'"), QStringLiteral("Mesaj atentionare"));
        return;
    }
    if (panalaEB->text().trimmed().isEmpty()) {
        interfata::mesaj(QStringLiteral("Completati campul 'Pana la data'"), QStringLiteral("Mesaj atentionare"));
        return;
    }
    deschideOrdonat(QStringLiteral("cv.datacurs, descrvaluta "));
}

void TcursVizualizBaza::DBGrid1TitleClick(int coloana)
{
    // Sorting needs an open listing with at least two rows; the open check comes first so that the
    // row count is asked only of an active query.
    if (!cursQ->isActive() || cursQ->recordCount() < 2)
        return;
    // The column is identified by its title text, not its index. A click on "Moneda", for example,
    // ends the statement with "order by cv.codvaluta, datacurs". "Referinta" and "Grupa Curs"
    // match no branch and leave the listing alone.
    const QString titlu = DBGrid1->model()->headerData(coloana, Qt::Horizontal).toString();
    QString ordine;
    if (titlu == QLatin1String("Data curs"))
        ordine = QStringLiteral("datacurs, cv.codvaluta");
    else if (titlu == QLatin1String("Moneda"))
        ordine = QStringLiteral("cv.codvaluta, datacurs");
    else if (titlu == QLatin1String("Valoare (RON)"))
        ordine = QStringLiteral(" valoare");
    else if (titlu == QLatin1String("Descriere Moneda"))
        ordine = QStringLiteral("descrvaluta, datacurs");
    else
        return; // the listing stays as it is, with its order and its period
    deschideOrdonat(ordine);
}

void TcursVizualizBaza::iesireBBClick()
{
    close();
}
