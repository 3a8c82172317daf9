/*
 * Shows the takings documents of a period in a grid, optionally for one cash desk, and lets the
 * user view, delete or export them and switch their cash register mark. A date change rereads only
 * the desks that have documents in the period; the list itself is loaded by afiseazaBBClick, which
 * FormShow and the delete also call. The row actions get their document from idSelectat and do
 * nothing when it gives 0. Whether the desk choice is hidden is part of the state: while hidden,
 * the list covers every desk.
 */
#include "cash/monetarVechi.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "cash/prelMonetar.h"
#include "common/office/officeGridExport.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Texts in this format are handed to convertesteDataPentruSql for the queries, so a change here
// must suit that conversion too.
const QString formatDataMonetarVechi = QStringLiteral("dd.MM.yyyy");

} // namespace

TmonetarVechiFM::TmonetarVechiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("monetarVechiFM"));
    setWindowTitle(QStringLiteral("Lista Monetarelor Emise"));
    resize(900, 560);
    platform::Database &db = principalFM()->facturareDB;
    monetarVechiQ = new platform::Query(db, this);
    casierieQ = new platform::Query(db, this);
    // Gives each desk once, and only desks with a document between the two dates. The left join
    // keeps a desk id even when casierie has no row for it. The parameters are set in
    // deschideCasieriile before every opening.
    casierieQ->setSql(QStringLiteral("SELECT DISTINCT m.idcasierie, c.dencasierie FROM monetar AS m LEFT OUTER JOIN "
                                     "casierie AS c ON m.idcasierie = c.idcasierie WHERE m.datadoc >= "
                                     "CAST(:pdatastart AS DATE) AND m.datadoc <= CAST(:pdatafinal AS DATE) ORDER BY "
                                     "dencasierie"));

    delaEB = new QLineEdit(this);
    panalaEB = new QLineEdit(this);
    for (QLineEdit *e : {delaEB, panalaEB}) {
        e->setReadOnly(true);
        e->setMaximumWidth(110);
    }
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    casierieLL = new QLabel(QStringLiteral("Casieria"), this);
    casierieDBLCB = new platform::ui::LookupCombo(this);
    casierieDBLCB->setMinimumWidth(180);
    casierieCB = new QCheckBox(QStringLiteral("TOATE"), this);
    // Goes through the three desk widgets just created, so it must come after them. The choice
    // stays hidden until FormShow or perioadaSchimbata shows it.
    arataCasieriile(false);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(monetarVechiQ);
    // Fields, titles and widths are paired by position. The Reg.Casa column is hidden and shown by
    // its index, colRegCasa, so reordering the columns means adjusting that constant.
    DBGrid1->setColumns({QStringLiteral("dencasierie"), QStringLiteral("nrdoc"), QStringLiteral("datadoc"),
                         QStringLiteral("total"), QStringLiteral("ambalaje"), QStringLiteral("codvaluta"),
                         QStringLiteral("x"), QStringLiteral("explicatii")},
                        {QStringLiteral("Casieria"), QStringLiteral("Nr.doc."), QStringLiteral("Data"),
                         QStringLiteral("Total"), QStringLiteral("Ambalaje"), QStringLiteral("Moneda"),
                         QStringLiteral("Reg.Casa"), QStringLiteral("Explicatii")},
                        {80, 100, 83, 0, 0, 0, 55, 220});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    a41RB = new QRadioButton(QStringLiteral("1 Exemplar / A4"), this);
    a42RB = new QRadioButton(QStringLiteral("2 Exemplare / A4"), this);
    a42RB->setChecked(true);
    vizualizBB = new QPushButton(QStringLiteral("Vizualizare Monetar"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Excel"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    PopupMenu1 = new QMenu(this);
    stergeMonetarulSelectatMI = PopupMenu1->addAction(QStringLiteral("Sterge monetarul selectat"));
    PopupMenu1->addSeparator();
    NUadaugamonetarulinRegistrudeCasa1 = PopupMenu1->addAction(QStringLiteral("NU adauga monetarul in Registru de Casa"));
    AdaugamonetarulinRegistruldeCasa1 = PopupMenu1->addAction(QStringLiteral("Adauga monetarul in Registrul de Casa"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so it is mapped through
    // the viewport and not through the grid, which would shift the menu by the header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1); });

    auto *sus = new QHBoxLayout;
    sus->addWidget(new QLabel(QStringLiteral("De la data"), this));
    sus->addWidget(delaEB);
    sus->addWidget(new QLabel(QStringLiteral("Pana la data"), this));
    sus->addWidget(panalaEB);
    sus->addWidget(afiseazaBB);
    sus->addSpacing(20);
    sus->addWidget(casierieLL);
    sus->addWidget(casierieDBLCB);
    sus->addWidget(casierieCB);
    sus->addStretch(1);
    auto *jos = new QHBoxLayout;
    jos->addWidget(a41RB);
    jos->addWidget(a42RB);
    jos->addWidget(vizualizBB);
    jos->addWidget(BitBtn1);
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(jos);

    interfata::laClick(delaEB, [this] { alegeData(delaEB); });
    interfata::laClick(panalaEB, [this] { alegeData(panalaEB); });
    // A key press clears the typed character, opens the calendar as a click does, and moves the
    // focus on: from the start date to the end date, then to the Afiseaza button.
    onKeyPress(delaEB, [this](QChar &k) {
        k = QChar();
        alegeData(delaEB);
        panalaEB->setFocus();
    });
    onKeyPress(panalaEB, [this](QChar &k) {
        k = QChar();
        alegeData(panalaEB);
        afiseazaBB->setFocus();
    });
    // textChanged also fires for setText from code, so a date picked in the calendar reaches
    // perioadaSchimbata. Picking the same date again changes no text and triggers nothing.
    connect(delaEB, &QLineEdit::textChanged, this, [this] { perioadaSchimbata(); });
    connect(panalaEB, &QLineEdit::textChanged, this, [this] { perioadaSchimbata(); });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(DBGrid1, &platform::ui::DbGrid::activated, this, [this] { vizualizBBClick(); });
    connect(vizualizBB, &QPushButton::clicked, this, [this] { vizualizBBClick(); });
    connect(stergeMonetarulSelectatMI, &QAction::triggered, this, [this] { stergeMonetarulSelectatMIClick(); });
    connect(NUadaugamonetarulinRegistrudeCasa1, &QAction::triggered, this, [this] { seteazaInRegistrulDeCasa(false); });
    connect(AdaugamonetarulinRegistruldeCasa1, &QAction::triggered, this, [this] { seteazaInRegistrulDeCasa(true); });
    // The menu entries depend on the current row, so they are set again both when the row changes
    // and when the list is reopened.
    connect(monetarVechiQ, &platform::Query::moved, this, [this] { bcVechiDSDataChange(); });
    connect(monetarVechiQ, &platform::Query::reopened, this, [this] { bcVechiDSDataChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmonetarVechiFM::~TmonetarVechiFM() = default;

TmonetarVechiFM *monetarVechiFM()
{
    return platform::ui::instance<TmonetarVechiFM>();
}

void TmonetarVechiFM::alegeData(QLineEdit *camp)
{
    // The modal call returns once the calendar is closed; only then is its date read.
    platform::ui::showModal(calendarFM());
    camp->setText(calendarFM()->citesteData().toString(formatDataMonetarVechi));
}

void TmonetarVechiFM::arataCasieriile(bool vizibile)
{
    for (QWidget *w : std::initializer_list<QWidget *>{casierieLL, casierieDBLCB, casierieCB})
        w->setVisible(vizibile);
}

void TmonetarVechiFM::deschideCasieriile()
{
    // The chosen desk is remembered before the box is attached to the reopened query, then
    // selected again by its id. Both boxes must hold a date, since their texts become the query's
    // limits.
    const QString aleasa = casierieDBLCB->keyValue();
    TutilityFM *u = utilityFM();
    casierieQ->close();
    casierieQ->setParam(QStringLiteral("pdatastart"), u->convertesteDataPentruSql(delaEB->text().trimmed()));
    casierieQ->setParam(QStringLiteral("pdatafinal"), u->convertesteDataPentruSql(panalaEB->text().trimmed()));
    casierieQ->open();
    casierieDBLCB->setDataset(casierieQ, QStringLiteral("idcasierie"), QStringLiteral("dencasierie"));
    if (!aleasa.isEmpty())
        casierieDBLCB->setKeyValue(aleasa);
}

void TmonetarVechiFM::FormShow()
{
    // A positive setting shows the desk choice even for a period without documents; otherwise it
    // takes at least one desk found in the period.
    optiuneCasierii = citesteSetareCamp(26, QStringLiteral("valoarecurenta"));
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(formatDataMonetarVechi);
        // With signals blocked, filling the boxes does not run perioadaSchimbata, once of them
        // with a new start and an old end; the desks are read once, below. The blockers end with
        // this block, so later changes are noticed again.
        QSignalBlocker a(delaEB);
        QSignalBlocker b(panalaEB);
        delaEB->setText(azi);
        panalaEB->setText(azi);
    }
    deschideCasieriile();
    if (optiuneCasierii <= 0 && casierieQ->isEmpty()) {
        // From here the desk query may be closed, which is why afiseazaBBClick checks isActive
        // before reading from it.
        casierieQ->close();
        arataColoanaRegCasa(false);
    } else {
        arataCasieriile(true);
        arataColoanaRegCasa(true);
    }
    afiseazaBBClick();
}

void TmonetarVechiFM::FormClose(platform::ui::CloseAction &)
{
    // Only the list is closed; the dates stay in their boxes, and FormShow fills them only when
    // one is empty.
    monetarVechiQ->close();
}

void TmonetarVechiFM::perioadaSchimbata()
{
    // Until both ends are set there is no period to query.
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty())
        return;
    deschideCasieriile();
    // This only ever turns the desk choice on: a later period without desks leaves it on screen.
    if (!casierieQ->isEmpty()) {
        arataCasieriile(true);
        arataColoanaRegCasa(true);
    }
}

void TmonetarVechiFM::afiseazaBBClick()
{
    if (delaEB->text().trimmed().isEmpty()) {
        platform::ui::message(
            QStringLiteral("Alegeti data de pornire pentru intervalul in care doriti lista monetarelor."));
        return;
    }
    if (panalaEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Alegeti data de final pentru intervalul in care doriti lista monetarelor."));
        return;
    }
    monetarVechiQ->close();
    // isHidden tells whether the box itself was hidden, whatever the state of its window.
    // isVisible would also be false while the form is not yet on screen, and FormShow loads the
    // list from here.
    const bool toate = casierieCB->isChecked() || casierieCB->isHidden();
    int idCasierie = 0;
    if (!toate) {
        idCasierie = casierieDBLCB->keyValue().toInt();
        // With no desk chosen, the first one in the box's query is used. If there is none either,
        // the id stays 0.
        if (casierieDBLCB->keyValue().isEmpty() && casierieQ->isActive() && !casierieQ->isEmpty())
            idCasierie = casierieQ->fieldAt(0, casierieQ->fieldIndex(QStringLiteral("idcasierie"))).asInteger();
    }
    // m.* brings in idmonetar and doccasa, which the row actions and the menu read. x is the text
    // of the Reg.Casa column: a NULL doccasa falls to ELSE and shows as blank. Documents of the
    // same day follow their id.
    monetarVechiQ->setSql(QStringLiteral("SELECT m.*, c.dencasierie, CAST(CASE WHEN m.doccasa = 1 THEN 'X' ELSE '' END "
                                         "AS CHAR(254)) AS x FROM monetar m INNER JOIN casierie c ON c.idcasierie = "
                                         "m.idcasierie WHERE m.datadoc >= CAST(:pdela AS DATE) AND m.datadoc <= "
                                         "CAST(:ppanala AS DATE)")
                          + (toate ? QString() : QStringLiteral(" AND m.idcasierie = :pidcasierie"))
                          + QStringLiteral(" ORDER BY m.datadoc, m.idmonetar"));
    TutilityFM *u = utilityFM();
    monetarVechiQ->setParam(QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text().trimmed()));
    monetarVechiQ->setParam(QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text().trimmed()));
    // The parameter exists in the SQL only when one desk is asked for, so this test must match the
    // one that builds the text.
    if (!toate)
        monetarVechiQ->setParam(QStringLiteral("pidcasierie"), idCasierie);
    monetarVechiQ->open();
    arataColoanaRegCasa(coloanaRegCasaVizibila);
    bcVechiDSDataChange();
}

// The grid lays its columns out again on every opening of the list.
void TmonetarVechiFM::arataColoanaRegCasa(bool vizibila)
{
    // The choice is remembered, so that afiseazaBBClick can apply it again after loading the list.
    coloanaRegCasaVizibila = vizibila;
    DBGrid1->setColumnHidden(colRegCasa, !vizibila);
    if (vizibila)
        DBGrid1->setColumnWidth(colRegCasa, 70);
}

int TmonetarVechiFM::idSelectat() const
{
    // Returns 0 for a closed or empty list, which the callers take as no document selected.
    if (!monetarVechiQ->isActive() || monetarVechiQ->isEmpty())
        return 0;
    return monetarVechiQ->field(QStringLiteral("idmonetar")).asInteger();
}

void TmonetarVechiFM::bcVechiDSDataChange()
{
    // Exactly one of the two entries is visible at a time. Without a row it is the adding one, and
    // choosing it then does nothing, because seteazaInRegistrulDeCasa stops at id 0.
    const bool areRand = idSelectat() > 0;
    const bool inRegistru = areRand && monetarVechiQ->field(QStringLiteral("doccasa")).asInteger() == 1;
    NUadaugamonetarulinRegistrudeCasa1->setVisible(inRegistru);
    AdaugamonetarulinRegistruldeCasa1->setVisible(!inRegistru);
}

void TmonetarVechiFM::vizualizBBClick()
{
    const int id = idSelectat();
    // The second argument is true for one copy on an A4 page and false for two.
    if (id > 0)
        TprelMonetarFM::vizualizeazaMonetar(id, a41RB->isChecked());
}

void TmonetarVechiFM::stergeMonetarulSelectatMIClick()
{
    const int id = idSelectat();
    if (id <= 0)
        return;
    // The document and its lines go together or not at all.
    platform::runTransaction(principalFM()->facturareDB, [id] {
        // Both statements go by the document id alone, so running the pair again after a rolled
        // back attempt gives the same result.
        for (const QString &sql : {QStringLiteral("DELETE FROM monetar WHERE idmonetar = :pidmonetar"),
                                   QStringLiteral("DELETE FROM reperemonetar WHERE idmonetar = :pidmonetar")}) {
            platform::Query q(principalFM()->facturareDB);
            q.setSql(sql);
            q.setParam(QStringLiteral("pidmonetar"), id);
            q.exec();
        }
    });
    // The list is loaded anew with the dates and desk now in the window.
    afiseazaBBClick();
}

void TmonetarVechiFM::seteazaInRegistrulDeCasa(bool inRegistru)
{
    const int id = idSelectat();
    if (id <= 0)
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE monetar SET doccasa = :pdoccasa WHERE idmonetar = :pidmonetar"));
    // Removing the mark writes NULL, the same value salveaza stores for an unmarked document.
    q.setParam(QStringLiteral("pdoccasa"), inRegistru ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)));
    q.setParam(QStringLiteral("pidmonetar"), id);
    q.exec();
    // Closing and opening keeps the SQL and parameters of the last load, so the list stays the
    // same even if the boxes have changed since. Reopening loses the row, so the document is
    // looked up by id, with the first row as fallback.
    monetarVechiQ->close();
    monetarVechiQ->open();
    if (!monetarVechiQ->locate(QStringLiteral("idmonetar"), id))
        monetarVechiQ->first();
    bcVechiDSDataChange();
}

void TmonetarVechiFM::BitBtn1Click()
{
    QString subtitlu;
    // The subtitle names the desk filter and stays empty while the desk choice is hidden. The plus
    // belongs to the second branch only, so "Casieria " goes before a single desk's name and not
    // before "Toate casieriile".
    if (!casierieCB->isHidden())
        subtitlu = casierieCB->isChecked()
                       ? QStringLiteral("Toate casieriile")
                       : QStringLiteral("Casieria ") + casierieDBLCB->currentText();
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Lista monetarelor intocmite in perioada ") + delaEB->text() + QLatin1Char(' ')
                                    + panalaEB->text(),
                       subtitlu);
}
