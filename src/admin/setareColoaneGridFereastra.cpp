/*
 * Edits the visibility and width of list columns, stored per window, component and user in
 * setarecoloanegridfereastra. The entry point is seteazaColoaneListaFereastra: it fills the labels
 * and the three parameters of Query1, refreshes the query, shows the window modally and finally
 * applies the stored settings to the caller's list. Inside the window, incarcaColoanaCurenta
 * copies the current row into the boxes and salveazaBBClick writes the boxes back. Query1 is the
 * shared state: its parameters say whose columns are being edited and its current row says which
 * one.
 */
#include "admin/setareColoaneGridFereastra.h"

#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TsetareColoaneGridFereastraFM::TsetareColoaneGridFereastraFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("setareColoaneGridFereastraFM"));
    setWindowTitle(QStringLiteral("Setare coloane si latime"));
    resize(560, 480);
    auto *layout = new QVBoxLayout(this);

    auto *antet = new QFormLayout;
    fereastraLL = new QLabel(this);
    listaLL = new QLabel(this);
    denfereastraLL = new QLabel(this);
    componentaLL = new QLabel(this);
    antet->addRow(QStringLiteral("Fereastra:"), fereastraLL);
    antet->addRow(QStringLiteral("Lista:"), listaLL);
    antet->addRow(QStringLiteral("Nume fereastra:"), denfereastraLL);
    antet->addRow(QStringLiteral("Componenta:"), componentaLL);
    layout->addLayout(antet);

    Query1 = new platform::Query(principalFM()->facturareDB, this);
    // The three parameters have no values yet at this point; they must be set before the query is
    // refreshed. Sorting by coloana lists the columns by their number.
    Query1->setSql(QStringLiteral("SELECT coloana, titlucoloana, vizibila, latime, latimeimplicita "
                                  "FROM setarecoloanegridfereastra WHERE denfereastra = :pdenfereastra "
                                  "AND componenta = :pcomponenta AND username = :pusername ORDER BY coloana"));
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(Query1);
    DBGrid1->setColumns({QStringLiteral("coloana"), QStringLiteral("titlucoloana"), QStringLiteral("vizibila"),
                         QStringLiteral("latime"), QStringLiteral("latimeimplicita")},
                        {QStringLiteral("Nr."), QStringLiteral("Coloana"), QStringLiteral("Vizibila"),
                         QStringLiteral("Latime"), QStringLiteral("Latime implicita")},
                        {40, 220, 70, 70, 100});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGrid1, 1);

    auto *editare = new QHBoxLayout;
    vizibilaCB = new QCheckBox(QStringLiteral("Coloana vizibila"), this);
    latimeEB = new QLineEdit(this);
    latimeEB->setMaximumWidth(80);
    // Filters single key presses only; salveazaBBClick still parses the whole text.
    onKeyPress(latimeEB, [](QChar &k) { platform::ui::filterIntegerKey(k); });
    salveazaBB = new QPushButton(QStringLiteral("S A L V E A Z A"), this);
    inchideBB = new QPushButton(QStringLiteral("I N C H I D E"), this);
    editare->addWidget(vizibilaCB);
    editare->addWidget(new QLabel(QStringLiteral("Latime"), this));
    editare->addWidget(latimeEB);
    editare->addStretch(1);
    editare->addWidget(salveazaBB);
    editare->addWidget(inchideBB);
    layout->addLayout(editare);

    // A move in the query, a reopening and a row change in the grid all end in the same loader, so
    // the boxes follow the current row however it changes.
    connect(Query1, &platform::Query::moved, this, [this] { incarcaColoanaCurenta(); });
    connect(Query1, &platform::Query::reopened, this, [this] { incarcaColoanaCurenta(); });
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this] { incarcaColoanaCurenta(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(inchideBB, &QPushButton::clicked, this, [this] { inchideBBClick(); });
}

TsetareColoaneGridFereastraFM::~TsetareColoaneGridFereastraFM() = default;

TsetareColoaneGridFereastraFM *setareColoaneGridFereastraFM()
{
    return platform::ui::instance<TsetareColoaneGridFereastraFM>();
}

// Registers the window under its object name, with its caption, and then has the user's right to
// it checked, each time the window is activated.
void TsetareColoaneGridFereastraFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Setare coloane si latime in liste"),
                                        windowTitle(), 1, QStringLiteral("admin"));
    utilityFM()->verificaDreptFereastra(this);
}

// Copies the current column's settings into the boxes. Without a current row it empties them and
// disables the save button, so that values from an earlier row are not left on display.
void TsetareColoaneGridFereastraFM::incarcaColoanaCurenta()
{
    // The record number is tested as well as emptiness, because rows may be loaded while none is
    // current; a negative number means there is no current row.
    const bool areRand = Query1->isActive() && !Query1->isEmpty() && Query1->recNo() >= 0;
    salveazaBB->setEnabled(areRand);
    if (!areRand) {
        vizibilaCB->setChecked(false);
        latimeEB->clear();
        return;
    }
    // Only a stored 1 ticks the box; any other number shows the column as hidden.
    vizibilaCB->setChecked(Query1->field(QStringLiteral("vizibila")).asInteger() == 1);
    latimeEB->setText(Query1->field(QStringLiteral("latime")).asString());
}

// Writes the check box and the width into the row that is current in Query1. The same three
// conditions as in the loader guard against being called without a row.
void TsetareColoaneGridFereastraFM::salveazaBBClick()
{
    if (!Query1->isActive() || Query1->isEmpty() || Query1->recNo() < 0)
        return;
    bool ok = true;
    const QString text = latimeEB->text().trimmed();
    // An empty box means width 0 and leaves ok true. Otherwise toInt decides: "120" gives 120,
    // while "12a" sets ok to false and is refused below, as is a negative number.
    const int latime = text.isEmpty() ? 0 : text.toInt(&ok);
    if (!ok || latime < 0) {
        platform::ui::warning(QStringLiteral("Latimea trebuie sa fie un numar intreg pozitiv!"));
        latimeEB->setFocus();
        return;
    }
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("UPDATE setarecoloanegridfereastra SET vizibila = :pvizibila, latime = :platime "
                                "WHERE denfereastra = :pdenfereastra AND componenta = :pcomponenta "
                                "AND username = :pusername AND coloana = :pcoloana"));
        q.setParam(QStringLiteral("pvizibila"), vizibilaCB->isChecked() ? 1 : 0);
        q.setParam(QStringLiteral("platime"), latime);
        // The first three key values come from the parameters Query1 was opened with and the
        // column number from its current row, so the update addresses the same user, window and
        // list that the grid shows.
        q.setParam(QStringLiteral("pdenfereastra"), Query1->param(QStringLiteral("pdenfereastra")));
        q.setParam(QStringLiteral("pcomponenta"), Query1->param(QStringLiteral("pcomponenta")));
        q.setParam(QStringLiteral("pusername"), Query1->param(QStringLiteral("pusername")));
        q.setParam(QStringLiteral("pcoloana"), Query1->field(QStringLiteral("coloana")).asInteger());
        q.exec();
        // Reads the rows again so that the grid shows the stored values. If the update throws,
        // this is skipped and the typed values stay in the boxes.
        Query1->refresh();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la salvarea coloanei!\r\n") + e.message());
    }
}

void TsetareColoaneGridFereastraFM::inchideBBClick()
{
    close();
}

void seteazaColoaneListaFereastra(QWidget *fereastra, const QString &numeFereastra, platform::ui::ListView *lista,
                                  const QString &componenta, const QString &titluLista)
{
    TsetareColoaneGridFereastraFM *setare = setareColoaneGridFereastraFM();
    setare->fereastraLL->setText(fereastra->windowTitle());
    setare->listaLL->setText(titluLista);
    setare->denfereastraLL->setText(numeFereastra);
    setare->componentaLL->setText(componenta);
    // The parameters have to be in place before the refresh below, since they select the rows; the
    // user name limits them to the settings of the user who is logged in.
    setare->Query1->setParam(QStringLiteral("pdenfereastra"), numeFereastra);
    setare->Query1->setParam(QStringLiteral("pcomponenta"), componenta);
    setare->Query1->setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    office::reimprospateazaSetDate(setare->Query1);
    platform::ui::showModal(setare);
    // Runs after the modal window has closed, so it picks up everything saved there. It does not
    // depend on how the window was closed or on whether anything was saved.
    utilityFM()->aplicaColoaneLista(lista, numeFereastra);
}
