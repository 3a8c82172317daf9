/*
 * Shows zones and counties as two ticked lists and tries to link every ticked zone with every
 * ticked county in table zonajudet. The grid below reads those links through asocieriQ, and the
 * zone they imply is copied into firma.idzona for the partners of each linked county. Saving and
 * deleting therefore both touch two tables, then reload the lists and the grid so that the next
 * action works on current rows. FormShow has to run before these actions, since it fills the lists
 * and opens the query.
 */
#include "catalog/asociereZonaJudet.h"

#include "app/principal.h"
#include "catalog/preluareZona.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidgetItem>

TasociereZonaJudetFM::TasociereZonaJudetFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("asociereZonaJudetFM"));
    setWindowTitle(QStringLiteral("Asociere ZONE(Regiuni) Judete"));
    resize(900, 640);

    asocieriQ = new platform::Query(principalFM()->facturareDB, this);
    // The left joins keep a link whose zone or county row is missing: it still appears, with an
    // empty name, and can be selected for deletion. idzona and codjudet are fetched for saving and
    // deleting, though the grid shows just the names.
    asocieriQ->setSql(QStringLiteral(
        "SELECT zj.idzona, zj.codjudet, z.zona, j.denjudet AS judet FROM zonajudet zj "
        "LEFT JOIN zona z ON z.idzona = zj.idzona LEFT JOIN judet j ON j.codjudet = zj.codjudet "
        "ORDER BY z.zona, j.denjudet"));

    listaZonaLV = new platform::ui::ListView(this);
    listaZonaLV->setColumns({QStringLiteral("Zona"), QStringLiteral("idzona")}, {260, 0});
    // The hidden second column carries the key that salveazaBBClick reads back with text(row, 1),
    // so it has to stay at index 1.
    listaZonaLV->setColumnHidden(1, true);
    zonaNeasociateCB = new QCheckBox(QStringLiteral("doar cele neasociate"), this);
    zonaNeasociateCB->setChecked(true);
    PopupMenu1 = new QMenu(this);
    AdaugaModificaZona1 = PopupMenu1->addAction(QStringLiteral("Adauga/Modifica ZONA - Regiune"));
    listaZonaLV->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt gives this position in viewport coordinates for scroll areas, so the viewport does the
    // mapping; mapping from the list itself would shift the menu by the frame and header.
    connect(listaZonaLV, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(listaZonaLV->viewport()->mapToGlobal(p)); });

    listaJudetLV = new platform::ui::ListView(this);
    listaJudetLV->setColumns({QStringLiteral("Judet"), QStringLiteral("codjudet")}, {260, 0});
    listaJudetLV->setColumnHidden(1, true);
    judetNeasociateCB = new QCheckBox(QStringLiteral("doar cele neasociate"), this);
    judetNeasociateCB->setChecked(true);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(asocieriQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PopupMenu2 = new QMenu(this);
    Stergeasociereaselectata1 = PopupMenu2->addAction(QStringLiteral("Sterge asocierea selectata"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA ASOCIEREA"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Lista ZONE - Regiuni"), this), 0, 0);
    layout->addWidget(zonaNeasociateCB, 0, 1);
    layout->addWidget(listaZonaLV, 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Lista Judete"), this), 0, 2);
    layout->addWidget(judetNeasociateCB, 0, 3);
    layout->addWidget(listaJudetLV, 1, 2, 1, 2);
    layout->addWidget(salveazaBB, 2, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Asocieri existente ZONE - Judete"), this), 3, 0, 1, 4);
    layout->addWidget(DBGrid1, 4, 0, 1, 4);
    layout->addWidget(iesireBB, 5, 3);
    layout->setRowStretch(1, 1);
    layout->setRowStretch(4, 1);

    // clicked fires on user action and not on setChecked, so code that sets these boxes has to
    // reload the lists itself, as salveazaBBClick does.
    connect(zonaNeasociateCB, &QCheckBox::clicked, this, [this] { incarcaZone(); });
    connect(judetNeasociateCB, &QCheckBox::clicked, this, [this] { incarcaJudete(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(Stergeasociereaselectata1, &QAction::triggered, this, [this] { Stergeasociereaselectata1Click(); });
    connect(AdaugaModificaZona1, &QAction::triggered, this, [this] { AdaugaModificaZona1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TasociereZonaJudetFM::~TasociereZonaJudetFM() = default;

TasociereZonaJudetFM *asociereZonaJudetFM()
{
    return platform::ui::instance<TasociereZonaJudetFM>();
}

void TasociereZonaJudetFM::FormShow()
{
    incarcaZone();
    incarcaJudete();
    // Closing first makes open run the SELECT again when the query was left open.
    asocieriQ->close();
    asocieriQ->open();
    DBGrid1->setColumns({QStringLiteral("zona"), QStringLiteral("judet")},
                        {QStringLiteral("Zona"), QStringLiteral("Judet")}, {260, 260});
}

// With the box ticked, a zone leaves the list as soon as it has one link; to give it a further
// county the user must untick the box.
void TasociereZonaJudetFM::incarcaZone()
{
    utilityFM()->incarcaListaZone(
        listaZonaLV, zonaNeasociateCB->isChecked()
                         ? QStringLiteral("SELECT * FROM zona WHERE idzona NOT IN (SELECT idzona FROM zonajudet) "
                                          "ORDER BY zona ")
                         : QStringLiteral("SELECT * FROM zona ORDER BY zona "));
}

void TasociereZonaJudetFM::incarcaJudete()
{
    utilityFM()->incarcaListaJudete(
        listaJudetLV, judetNeasociateCB->isChecked()
                          ? QStringLiteral("SELECT * FROM judet WHERE codjudet NOT IN (SELECT codjudet FROM "
                                           "zonajudet) ORDER BY denjudet ")
                          : QStringLiteral("SELECT * FROM judet ORDER BY denjudet "));
    // A Qt tree item shows a check box once it has a check state, so this loop makes the rows
    // tickable as well as clearing them.
    for (int r = 0; r < listaJudetLV->itemCount(); ++r)
        listaJudetLV->item(r)->setCheckState(0, Qt::Unchecked);
}

// Takes the cross product of the ticks: 2 zones and 3 counties ticked make 6 insert attempts. With
// nothing ticked no row is inserted, yet the lists are still reloaded and the partners updated
// from the links already stored.
void TasociereZonaJudetFM::salveazaBBClick()
{
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query q(bd);
    q.setSql(QStringLiteral("INSERT INTO zonajudet (idzona, codjudet) VALUES (:pidzona, :pcodjudet)"));
    for (int z = 0; z < listaZonaLV->itemCount(); ++z) {
        if (listaZonaLV->item(z)->checkState(0) != Qt::Checked)
            continue;
        for (int j = 0; j < listaJudetLV->itemCount(); ++j) {
            if (listaJudetLV->item(j)->checkState(0) != Qt::Checked)
                continue;
            q.setParam(QStringLiteral("pidzona"), listaZonaLV->text(z, 1).toInt());
            q.setParam(QStringLiteral("pcodjudet"), listaJudetLV->text(j, 1));
            try {
                q.exec();
            } catch (const platform::DbError &) {
                // A pair the database refuses (already linked) is skipped.
            }
        }
    }
    zonaNeasociateCB->setChecked(true);
    judetNeasociateCB->setChecked(true);
    incarcaZone();
    incarcaJudete();
    // The query must hold the new pairs before the loop below, which walks all the links and not
    // just those added now.
    asocieriQ->close();
    asocieriQ->open();

    // Every partner of a linked county takes the zone of its county; a county
    // linked to several zones ends with the last one in the list's order.
    try {
        platform::Query actualizeaza(bd);
        // Trimming and upper-casing both sides lets a partner stored with " cj" match the county
        // code "CJ".
        actualizeaza.setSql(
            QStringLiteral("UPDATE firma SET idzona = :pidzona WHERE UPPER(TRIM(codjudet)) = UPPER(TRIM(:pcodjudet))"));
        for (asocieriQ->first(); !asocieriQ->eof(); asocieriQ->next()) {
            actualizeaza.setParam(QStringLiteral("pidzona"), asocieriQ->field(QStringLiteral("idzona")).asInteger());
            actualizeaza.setParam(QStringLiteral("pcodjudet"), asocieriQ->field(QStringLiteral("codjudet")).asString());
            actualizeaza.exec();
        }
    } catch (const platform::DbError &e) {
        // An error ends the loop, so the links after the failing one are not applied in this pass.
        platform::ui::error(e.message());
    }
    // The loop leaves the cursor past the last row; going back gives the grid and the delete
    // action a current row.
    asocieriQ->first();
}

void TasociereZonaJudetFM::Stergeasociereaselectata1Click()
{
    if (!asocieriQ->isActive() || asocieriQ->isEmpty())
        return;
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Query q(bd);
        q.setParam(QStringLiteral("pidzona"), asocieriQ->field(QStringLiteral("idzona")).asInteger());
        q.setParam(QStringLiteral("pcodjudet"), asocieriQ->field(QStringLiteral("codjudet")).asString());
        q.setSql(QStringLiteral("DELETE FROM zonajudet WHERE idzona = :pidzona AND codjudet = :pcodjudet"));
        q.exec();
        q.clearParams();
        q.setParam(QStringLiteral("pcodjudet"), asocieriQ->field(QStringLiteral("codjudet")).asString());
        // Skipped when the DELETE throws. It empties the zone of every partner with this county
        // code; the next save fills it again from the links that remain.
        q.setSql(QStringLiteral("UPDATE firma SET idzona = NULL WHERE codjudet = :pcodjudet"));
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    asocieriQ->refresh();
    // Removing its last link makes a zone or county eligible again for the lists of unlinked ones.
    incarcaZone();
    incarcaJudete();
}

void TasociereZonaJudetFM::AdaugaModificaZona1Click()
{
    platform::ui::showModal(preluareZonaFM());
    // The dialog can change the zones, so their list is read again; the counties are not affected.
    incarcaZone();
}

void TasociereZonaJudetFM::iesireBBClick()
{
    asocieriQ->close();
    close();
}
