/*
 * Maintains the zona table in a window where one text box serves both adding and renaming. A click
 * or a key in the grid copies the current zone into the box; saving then updates that row if
 * modificaCB is ticked, or inserts a new one if not. Deleting works on the current row and also
 * deals with its uses in firma and zonajudet. zonaQ supplies the idzona that renaming and deleting
 * need, so the id is read before the query is closed and reopened to refill the grid.
 */
#include "catalog/preluareZona.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TpreluareZonaFM::TpreluareZonaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("preluareZonaFM"));
    setWindowTitle(QStringLiteral("Definire ZONE - Regiuni"));
    resize(520, 520);

    zonaQ = new platform::Query(principalFM()->facturareDB, this);
    zonaQ->setSql(QStringLiteral("select * from zona order by zona"));

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(zonaQ);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are not edited in place, so a rename goes through gnokBBClick and its check for an
    // empty name.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PopupMenu1 = new QMenu(this);
    Stergezonaselectata1 = PopupMenu1->addAction(QStringLiteral("Sterge zona selectata"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    gn2EB = new QLineEdit(this);
    gn2EB->setMaxLength(80);
    modificaCB = new QCheckBox(QStringLiteral("Modifica zona selectata"), this);
    gnokBB = new QPushButton(QStringLiteral("Salvez"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("( click dreapta - sterge zona selectata )"), this));
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(new QLabel(QStringLiteral("ZONA - Regiunea"), this));
    auto *panou = new QHBoxLayout;
    panou->addWidget(gn2EB, 1);
    panou->addWidget(modificaCB);
    panou->addWidget(gnokBB);
    layout->addLayout(panou);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    layout->addLayout(jos);

    connect(gnokBB, &QPushButton::clicked, this, [this] { gnokBBClick(); });
    connect(Stergezonaselectata1, &QAction::triggered, this, [this] { Stergezonaselectata1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    // A mouse click and a released key both lead to DBGrid1MouseUp, so the text box also follows
    // the row when the user moves with the arrow keys.
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { DBGrid1MouseUp(); });
    interfata::laTastaEliberata(DBGrid1, [this] { DBGrid1MouseUp(); });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1); });
    // Enter only moves on to the save button and does not save by itself. The handler returns true
    // for the two Enter keys it deals with and false for the rest, which stay with the text box.
    onKeyDown(gn2EB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        gnokBB->setFocus();
        return true;
    });
}

TpreluareZonaFM::~TpreluareZonaFM() = default;

TpreluareZonaFM *preluareZonaFM()
{
    return platform::ui::instance<TpreluareZonaFM>();
}

void TpreluareZonaFM::FormShow()
{
    gn2EB->clear();
    // This class does nothing to zonaQ when the window closes, so it may still be open from an
    // earlier show; closing it first makes the open read the table afresh.
    zonaQ->close();
    zonaQ->open();
    DBGrid1->setColumns({QStringLiteral("zona")}, {QStringLiteral("ZONA")}, {360});
}

void TpreluareZonaFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Definire ZONE - Regiuni"), windowTitle(), 1,
                                        QString());
    utilityFM()->verificaDreptFereastra(this);
}

// Writes over whatever the box holds, so to rename a zone the row has to be picked before the new
// name is typed. An empty list leaves the box alone.
void TpreluareZonaFM::DBGrid1MouseUp()
{
    if (zonaQ->isActive() && !zonaQ->isEmpty())
        gn2EB->setText(zonaQ->field(QStringLiteral("zona")).asString());
}

void TpreluareZonaFM::gnokBBClick()
{
    const QString zona = gn2EB->text().trimmed();
    if (zona.isEmpty()) {
        interfata::mesaj(QStringLiteral("Nu ati completat ZONA - Regiunea!"), QStringLiteral("Atentionare"),
                         platform::ui::Icon::Information);
        gn2EB->setFocus();
        return;
    }
    // The tick counts only when there is a current row; with an empty list the save becomes an
    // insert.
    const bool modifica = modificaCB->isChecked() && zonaQ->isActive() && !zonaQ->isEmpty();
    platform::Database &bd = principalFM()->facturareDB;
    // 0 holds the place for a new zone until its id is known. The variable is declared outside the
    // try block because locate needs it after the commit.
    int idZona = modifica ? zonaQ->field(QStringLiteral("idzona")).asInteger() : 0;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        if (modifica) {
            q.setSql(QStringLiteral("UPDATE zona SET zona = :pzona WHERE idzona = :pidzona "));
            q.setParam(QStringLiteral("pidzona"), idZona);
        } else {
            q.setSql(QStringLiteral("insert into zona(zona) values(:pzona) "));
        }
        q.setParam(QStringLiteral("pzona"), zona);
        q.exec();
        // The insert does not name idzona, so the new id is taken from the sequence once the row
        // is in and before the commit. A rename already has its id.
        if (!modifica)
            idZona = principalFM()->valoareCurentaSecventa(QStringLiteral("zona_idzona_seq"));
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Eroare la salvarea zonei!"), QStringLiteral("Eroare salvare"),
                         platform::ui::Icon::Information);
        // zonaQ is not touched here, so the current row and the typed name are kept for another
        // try.
        return;
    }
    zonaQ->close();
    zonaQ->open();
    // The row is found by id because a rename can move it in the order by zona. If the zone with
    // idzona 5 gets a name that sorts last, locate still finds it by 5 at its new place.
    zonaQ->locate(QStringLiteral("idzona"), idZona);
}

void TpreluareZonaFM::Stergezonaselectata1Click()
{
    if (!zonaQ->isActive() || zonaQ->isEmpty())
        return;
    const int idZona = zonaQ->field(QStringLiteral("idzona")).asInteger();
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        // The three statements below share pidzona, so it is bound once, ahead of the loop that
        // changes the SQL.
        q.setParam(QStringLiteral("pidzona"), idZona);
        // Partners in firma are kept and only lose their zone, while the zone's rows in zonajudet
        // are deleted. All three statements share one transaction, so that no partner or county is
        // left pointing at a zone that is gone.
        for (const char *sql : {"delete from zona z where idzona=:pidzona ",
                                "UPDATE firma SET idzona = NULL WHERE idzona=:pidzona ",
                                "delete from zonajudet where idzona=:pidzona "}) {
            q.setSql(QLatin1String(sql));
            q.exec();
        }
        tranzactie.commit();
        // Shown only after the commit, so a failure in any of the statements or in the commit
        // itself leads to the other message.
        interfata::mesaj(QStringLiteral("Zona a fost stearsa!"), QStringLiteral("Mesaj"));
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Zona NU a putut fi stearsa!"), QStringLiteral("Mesaj"));
    }
    zonaQ->close();
    zonaQ->open();
}
