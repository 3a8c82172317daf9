/*
 * Maintains the currency groups in grupacurs from one grid and one name box. Clicking or moving in
 * the grid copies the current group into the box, and the save button then either adds a group or
 * renames the current one, depending on modificaCB. Deleting is done from the grid's context menu
 * and first detaches the products in nomenclator that use the group. Both kinds of change run in a
 * transaction, and afterwards grupaQ is closed and reopened so that the grid shows the stored
 * rows.
 */
#include "admin/prelGrupaCursValutar.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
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

TprelGrupaCursValutarFM::TprelGrupaCursValutarFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelGrupaCursValutarFM"));
    setWindowTitle(QStringLiteral("Definire Grupe Curs Valuta Produse"));
    resize(480, 480);

    grupaQ = new platform::Query(principalFM()->facturareDB, this);
    grupaQ->setSql(QStringLiteral("select * from grupacurs order by dengrupacurs"));
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(grupaQ);
    gn2EB = new QLineEdit(this);
    gn2EB->setMaxLength(30);
    modificaCB = new QCheckBox(QStringLiteral("Modifica denumirea grupei curs valutar selectate"), this);
    salvezBB = new QPushButton(QStringLiteral("Salvez"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    PopupMenu1 = new QMenu(this);
    Stergegrupaselectata1 = PopupMenu1->addAction(QStringLiteral("Sterge grupa selectata "));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, as for any scrolling Qt view, so it is mapped
    // through the viewport and not through the grid itself, which would shift the menu by the
    // header's size.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *rand = new QHBoxLayout;
    rand->addWidget(new QLabel(QStringLiteral("Denumire grupa"), this));
    rand->addWidget(gn2EB, 1);
    rand->addWidget(salvezBB);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(rand);
    layout->addWidget(modificaCB);
    layout->addLayout(jos);

    onKeyDown(gn2EB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        salvezBB->setFocus();
        return true;
    });
    interfata::laIntrare(DBGrid1, [this] { DBGrid1Enter(); });
    // Key release is handled like a click, so moving through the rows with the arrow keys also
    // updates the name box.
    interfata::laTastaEliberata(DBGrid1, [this] { DBGrid1CellClick(); });
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { DBGrid1CellClick(); });
    connect(salvezBB, &QPushButton::clicked, this, [this] { salvezBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(Stergegrupaselectata1, &QAction::triggered, this, [this] { Stergegrupaselectata1Click(); });
}

TprelGrupaCursValutarFM::~TprelGrupaCursValutarFM() = default;

TprelGrupaCursValutarFM *prelGrupaCursValutarFM()
{
    return platform::ui::instance<TprelGrupaCursValutarFM>();
}

void TprelGrupaCursValutarFM::FormShow()
{
    gn2EB->clear();
    grupaQ->close();
    grupaQ->open();
    DBGrid1->setColumns({QStringLiteral("dengrupacurs")}, {QStringLiteral("Grupa curs valutar")}, {300});
}

// Copies the current group's name and id out of the query. With a closed or empty list it leaves
// the box and idGrupaSelectata unchanged.
void TprelGrupaCursValutarFM::DBGrid1CellClick()
{
    if (!grupaQ->isActive() || grupaQ->isEmpty())
        return;
    gn2EB->setText(grupaQ->field(QStringLiteral("dengrupacurs")).asString());
    idGrupaSelectata = grupaQ->field(QStringLiteral("idgrupacurs")).asInteger();
}

void TprelGrupaCursValutarFM::DBGrid1Enter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1);
}

// Adds a group, or renames the grid's current one when modificaCB is ticked. A new name is checked
// against the existing groups first; a rename only needs a current row.
void TprelGrupaCursValutarFM::salvezBBClick()
{
    const QString denumire = gn2EB->text().trimmed();
    if (denumire.isEmpty()) {
        interfata::mesaj(QStringLiteral("Nu ati completat denumirea grupei curs valutar!"),
                         QStringLiteral("Atentionare"), platform::ui::Icon::None);
        gn2EB->setFocus();
        return;
    }
    platform::Database &bd = principalFM()->facturareDB;
    // Read once, so that the check, the statement and the id lookup below all follow the same
    // mode.
    const bool redenumire = modificaCB->isChecked();
    if (!redenumire) {
        platform::Query q(bd);
        q.setSql(QStringLiteral("select * from grupacurs where UPPER(dengrupacurs) LIKE UPPER(:pdengrupacurs)"));
        // The search is for the name anywhere inside an existing one, ignoring case: with a group
        // "Euro BNR" stored, adding "euro" looks for %euro%, finds it and is refused.
        q.setParam(QStringLiteral("pdengrupacurs"), QString(QStringLiteral("%") + denumire + QStringLiteral("%")));
        q.open();
        if (!q.isEmpty()) {
            interfata::mesaj(QStringLiteral("Grupa curs valutar ") + denumire + QStringLiteral("  fost definita!"),
                             QStringLiteral("Mesaj"));
            return;
        }
    } else if (!grupaQ->isActive() || grupaQ->isEmpty()) {
        return;
    }

    // Declared outside the try block because the row is located by this id after the commit.
    int idGrupa = 0;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        if (redenumire) {
            // The rename goes by the grid's current row, not by idGrupaSelectata.
            idGrupa = grupaQ->field(QStringLiteral("idgrupacurs")).asInteger();
            q.setSql(QStringLiteral("UPDATE grupacurs SET dengrupacurs = :pdengrupacurs WHERE idgrupacurs = :pidgrupacurs "));
            q.setParam(QStringLiteral("pidgrupacurs"), idGrupa);
        } else {
            q.setSql(QStringLiteral("insert into grupacurs(dengrupacurs) values(:pdengrupacurs)"));
        }
        // Both statements name this parameter, so it is bound once, after the branch has chosen
        // the SQL.
        q.setParam(QStringLiteral("pdengrupacurs"), denumire);
        q.exec();
        // The insert supplies only the name, so the new row's id is taken from the sequence, which
        // must happen after the insert has run.
        if (!redenumire)
            idGrupa = principalFM()->valoareCurentaSecventa(QStringLiteral("grupacurs_idgrupacurs_seq"));
        tranzactie.commit();
    } catch (const platform::DbError &e) {
        interfata::mesaj(QStringLiteral("Eroare la salvarea grupei!") + QStringLiteral("\r\n") + e.message(),
                         QStringLiteral("Eroare salvare"), platform::ui::Icon::None);
        return;
    }
    // Reopening loses the position in the list, so the added or renamed group is found again by
    // id. Clearing the check box makes the next save an addition unless the user ticks it again.
    grupaQ->close();
    grupaQ->open();
    grupaQ->locate(QStringLiteral("idgrupacurs"), idGrupa);
    modificaCB->setChecked(false);
}

// Deletes the current group after detaching its products. The user is asked to confirm only when
// at least one product uses the group; a group without products is deleted straight away.
void TprelGrupaCursValutarFM::Stergegrupaselectata1Click()
{
    if (!grupaQ->isActive() || grupaQ->isEmpty())
        return;
    const int idGrupa = grupaQ->field(QStringLiteral("idgrupacurs")).asInteger();
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query produse(bd);
    produse.setSql(QStringLiteral("select * from nomenclator where idgrupacurs=:pidgrupacurs"));
    produse.setParam(QStringLiteral("pidgrupacurs"), idGrupa);
    produse.open();
    // The && stops at an empty result, so the question appears only if products were found, and
    // answering no ends the method before anything is changed.
    if (!produse.isEmpty()
        && !interfata::intreabaDaNu(
            QStringLiteral("Grupa Curs Valutar selectata este asociata la cel putin un produs.\nDaca veti sterge aceasta grupa de curs valutar produsele la care este asociata nu vor mai avea aceasta grupa\r\nContinauati stergerea grupei selectate?."),
            QStringLiteral("Atentionare")))
        return;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        // Products lose their reference before the group row goes, and the single commit comes
        // after both statements, so no committed state has products pointing to a deleted group.
        q.setSql(QStringLiteral("UPDATE nomenclator SET idgrupacurs = NULL WHERE idgrupacurs = :pidgrupacurs"));
        q.setParam(QStringLiteral("pidgrupacurs"), idGrupa);
        q.exec();
        // The delete uses the same parameter name and relies on the value bound for the update
        // still being set after setSql.
        q.setSql(QStringLiteral("delete from grupacurs where idgrupacurs=:pidgrupacurs "));
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Grupa Curs NU a putut fi stearsa!"), QStringLiteral("Mesaj"));
        return;
    }
    interfata::mesaj(QStringLiteral("Grupa Curs Valutar a fost stearsa!"), QStringLiteral("SUCCES"));
    grupaQ->close();
    grupaQ->open();
}

void TprelGrupaCursValutarFM::iesireBBClick()
{
    close();
}
