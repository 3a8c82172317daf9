/*
 * Keeps the named places inside warehouses: a grid lists the warehouses with their places, and the
 * window adds, deactivates, reactivates or deletes a place. locGestiuneQ feeds the grid and
 * depozitQ the combo of open warehouses; both are opened on show and closed with the window.
 * Moving through the grid sets the combo to the same warehouse and decides which menu entries
 * show, while a choice in the combo moves depozitQ, from which an addition takes its warehouse.
 * Changes are written through a separate query, then locGestiuneQ is closed and reopened to show
 * the result.
 */
#include "catalog/gestPrimaLocatii.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/gestPrima.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A Yes/No question answering No on Enter.
bool intrebare(const QString &text, const QString &titlu, platform::ui::Icon icon)
{
    // Anything but an explicit Yes gives false, so callers go on only when the user has agreed.
    platform::ui::DialogRequest r;
    r.caption = titlu;
    r.text = text;
    r.icon = icon;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = platform::ui::No;
    return platform::ui::ask(r) == platform::ui::Yes;
}

// The user's warehouse filter for a statement where the warehouse column is `coloana`.
QString filtruGestiuni(const QString &coloana)
{
    // The join in deschideLocatii has idgestiune in both tables, so the bare name would be
    // ambiguous there. With `coloana` g.idgestiune, a filter like " AND idgestiune = 3" becomes "
    // AND g.idgestiune = 3". The search text starts with a blank, so a name preceded by something
    // else is not touched.
    return inlocuiesteText(principalFM()->filtruGestiuniUtilizator, QStringLiteral(" idgestiune"),
                           QStringLiteral(" ") + coloana);
}

} // namespace

TgestPrimaLocatiiFM::TgestPrimaLocatiiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("gestPrimaLocatiiFM"));
    setWindowTitle(QStringLiteral("Locatii in magazin/depozit (RAFT, ZONA, etc...)"));
    resize(760, 520);

    platform::Database &db = principalFM()->facturareDB;
    locGestiuneQ = new platform::Query(db, this);
    depozitQ = new platform::Query(db, this);

    Label4 = new QLabel(QStringLiteral("Locatii definite in gestiuni"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(locGestiuneQ);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *coloane = new ColoaneLista(DBGrid1);
    coloane->seteaza({{QStringLiteral("idlocgestiune"), QString(), 0},
                      {QStringLiteral("idgestiune"), QString(), 0},
                      {QStringLiteral("den"), QStringLiteral("Gestiunea"), 220},
                      {QStringLiteral("denlocgestiune"), QStringLiteral("Locatii"), 220},
                      {QStringLiteral("x"), QStringLiteral("Eliminata"), 70}});
    // The column is looked up by name on each call, so the centring of the X does not depend on a
    // fixed column number.
    DBGrid1->setItemDelegate(new StilRanduri(
        [coloane](int, int coloana, QStyleOptionViewItem &o) {
            if (coloana == coloane->pozitie(QStringLiteral("x")))
                o.displayAlignment = Qt::AlignCenter;
        },
        DBGrid1));

    GroupBox1 = new QGroupBox(QStringLiteral("  Adauga Locatie in Gestiune "), this);
    denGrupaEB = new QLineEdit(GroupBox1);
    denGrupaEB->setMaxLength(30);
    depozitDBLCB = new platform::ui::LookupCombo(GroupBox1);
    depozitDBLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    adaugaLocatieBB = new QPushButton(QStringLiteral("Adauga"), GroupBox1);
    auto *grup = new QFormLayout(GroupBox1);
    grup->addRow(QStringLiteral("Locatie in gestiune (RAFT, ZONA, etc...)"), denGrupaEB);
    grup->addRow(QStringLiteral("Gestiunea"), depozitDBLCB);
    grup->addRow(adaugaLocatieBB);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    PopupMenu1 = new QMenu(this);
    DefinireGestiune1 = PopupMenu1->addAction(QStringLiteral("Preluare Gestiune"));
    DefinireGestiune1->setObjectName(QStringLiteral("DefinireGestiune1"));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Activeaza1 = PopupMenu1->addAction(QStringLiteral("Activeaza"));
    Activeaza1->setObjectName(QStringLiteral("Activeaza1"));
    eliminaMI = PopupMenu1->addAction(QStringLiteral("Elimina"));
    eliminaMI->setObjectName(QStringLiteral("eliminaMI"));
    stergeMI = PopupMenu1->addAction(QStringLiteral("Sterge"));
    stergeMI->setObjectName(QStringLiteral("stergeMI"));
    PopupMenu2 = new QMenu(this);
    PreluareGestiune1 = PopupMenu2->addAction(QStringLiteral("Preluare Gestiune"));
    PreluareGestiune1->setObjectName(QStringLiteral("PreluareGestiune1"));

    auto *jos = new QHBoxLayout;
    jos->addWidget(GroupBox1, 1);
    jos->addWidget(iesireBB, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label4);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(jos);

    connect(adaugaLocatieBB, &QPushButton::clicked, this, [this] { adaugaLocatieBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(eliminaMI, &QAction::triggered, this, [this] { eliminaMIClick(); });
    connect(Activeaza1, &QAction::triggered, this, [this] { Activeaza1Click(); });
    connect(stergeMI, &QAction::triggered, this, [this] { stergeMIClick(); });
    connect(DefinireGestiune1, &QAction::triggered, this, [this] { DefinireGestiune1Click(); });
    connect(PreluareGestiune1, &QAction::triggered, this, [this] { PreluareGestiune1Click(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(depozitDBLCB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(depozitDBLCB->mapToGlobal(p)); });
    // Both signals lead to the same refresh, since a reopened query may stand on another record,
    // or hold none, without any move by the user.
    connect(locGestiuneQ, &platform::Query::moved, this, [this] { locGestiuneDSDataChange(); });
    connect(locGestiuneQ, &platform::Query::reopened, this, [this] { locGestiuneDSDataChange(); });
    // Keeps depozitQ on the record chosen in the combo, because adaugaLocatieBBClick reads
    // idgestiune from the query and not from the combo. The index serves as record number, counted
    // from 0; the tests skip -1 (no choice) and changes signalled while the query is closed or has
    // fewer records.
    connect(depozitDBLCB, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && depozitQ->isActive() && i < depozitQ->recordCount())
            depozitQ->setRecNo(i);
    });
    laTastaEliberata(denGrupaEB, [this](int k) { denGrupaEBKeyUp(k); });
    laIntrare(DBGrid1, [this] { DBGrid1Enter(); });
}

TgestPrimaLocatiiFM::~TgestPrimaLocatiiFM() = default;

// The grid's query opens first, when the combo may not have its list yet, so the warehouse of the
// current row is selected again once deschideDepozite has filled the combo.
void TgestPrimaLocatiiFM::FormShow()
{
    deschideLocatii();
    deschideDepozite();
    locGestiuneDSDataChange();
}

// FormShow opens both queries again, so each showing of the window reads the warehouses and places
// afresh.
void TgestPrimaLocatiiFM::FormClose(platform::ui::CloseAction &)
{
    locGestiuneQ->close();
    depozitQ->close();
}

// The outer join keeps a warehouse without places as one row whose place columns are null; the
// methods that need a place test idlocgestiune for that. In such a row activa is null too, so the
// comparison with 0 is not true and x stays empty.
void TgestPrimaLocatiiFM::deschideLocatii()
{
    QString sql = QStringLiteral("select *, CASE WHEN activa=0 THEN 'X' ELSE '' END AS x from gestiune AS g\n"
                                 "LEFT OUTER JOIN locgestiune  AS lg ON g.idgestiune = lg.idgestiune\n");
    const QString filtru = filtruGestiuni(QStringLiteral("g.idgestiune"));
    // The user's filter is appended straight after a condition, so its text has to continue one,
    // with AND; g.idgestiune > 0 supplies that condition. With an empty filter the WHERE is left
    // out altogether.
    if (!filtru.isEmpty())
        sql += QStringLiteral("WHERE g.idgestiune > 0") + filtru + QStringLiteral("\n");
    locGestiuneQ->setSql(sql + QStringLiteral("ORDER BY den, denlocgestiune"));
    locGestiuneQ->open();
}

// Offers only warehouses whose desfiintare is null, whereas the grid lists the others as well. A
// single table is read here, so the user's filter goes in with its bare column name.
void TgestPrimaLocatiiFM::deschideDepozite()
{
    depozitQ->setSql(QStringLiteral("select *\nfrom gestiune \nwhere desfiintare is null")
                     + principalFM()->filtruGestiuniUtilizator + QStringLiteral("\norder by den"));
    depozitQ->open();
    depozitDBLCB->setDataset(depozitQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    // The combo's list has just been replaced, so the warehouse of the grid's current row has to
    // be selected again.
    locGestiuneDSDataChange();
}

void TgestPrimaLocatiiFM::denGrupaEBKeyUp(int tasta)
{
    if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter)
        adaugaLocatieBB->setFocus();
}

// Fits the combo and the menu to the current grid row. A place with activa = 1 offers Elimina and
// Sterge; other rows offer Activeaza, including a warehouse without places, where schimbaActiva
// then changes nothing.
void TgestPrimaLocatiiFM::locGestiuneDSDataChange()
{
    // Without a current row the three entries that act on a place are hidden. DefinireGestiune1
    // stays, so the warehouses window can still be opened from the menu.
    if (!locGestiuneQ->isActive() || locGestiuneQ->isEmpty()) {
        Activeaza1->setVisible(false);
        stergeMI->setVisible(false);
        eliminaMI->setVisible(false);
        return;
    }
    depozitDBLCB->setKeyValue(locGestiuneQ->field(QStringLiteral("idgestiune")).asExactText());
    const bool activa = locGestiuneQ->field(QStringLiteral("activa")).asString() == QLatin1String("1");
    Activeaza1->setVisible(!activa);
    stergeMI->setVisible(activa);
    eliminaMI->setVisible(activa);
}

// Warns as well as tests, so callers simply return when it gives true. A closed query counts as an
// empty list.
bool TgestPrimaLocatiiFM::listaGoala()
{
    if (locGestiuneQ->isActive() && !locGestiuneQ->isEmpty())
        return false;
    platform::ui::warning(QStringLiteral("Nu aveti nici o gestiune in lista"), QStringLiteral("Atentie"));
    return true;
}

void TgestPrimaLocatiiFM::adaugaLocatieBBClick()
{
    // A name made of blanks counts as no name, and blanks at the ends are not stored.
    const QString den = denGrupaEB->text().trimmed();
    if (den.isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat denumirea ZONEI din gestiune."),
                              QStringLiteral("Atentionare"), platform::ui::Icon::None);
        denGrupaEB->setFocus();
        return;
    }
    // A location belongs to a warehouse: nothing is added without one.
    if (depozitDBLCB->keyValue().isEmpty() || !depozitQ->isActive() || depozitQ->isEmpty())
        return;
    const int idGestiune = depozitQ->field(QStringLiteral("idgestiune")).asInteger();
    platform::Database &db = principalFM()->facturareDB;
    // On a database error the method returns before the name is cleared, so the user can try again
    // without typing it once more.
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO locgestiune( idlocgestiune, denlocgestiune, idgestiune) values( DEFAULT, :pdenlocgestiune, :pidgestiune)"));
        q.setParam(QStringLiteral("pdenlocgestiune"), den);
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::warning(QStringLiteral("Adaugare nerealizata."), QStringLiteral("Eroare"));
        return;
    }
    denGrupaEB->clear();
    // The grid is reread and goes to a row of the warehouse that received the place, so the user
    // stays among its places instead of at the top of the list.
    locGestiuneQ->close();
    locGestiuneQ->open();
    locGestiuneQ->locate(QStringLiteral("idgestiune"), idGestiune);
}

// Common path of eliminaLocatia and activeazaLocatia: `sql` must name the place by
// :pidlocgestiune, filled in from the current row. An empty list or a row without a place changes
// nothing, which is why Activeaza1Click needs no test of its own.
void TgestPrimaLocatiiFM::schimbaActiva(const QString &sql)
{
    if (!locGestiuneQ->isActive() || locGestiuneQ->isEmpty()
        || locGestiuneQ->field(QStringLiteral("idlocgestiune")).isNull())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(QStringLiteral("pidlocgestiune"), locGestiuneQ->field(QStringLiteral("idlocgestiune")).asInteger());
    q.exec();
    // The list is sorted by warehouse and place name, which activa does not affect, so the same
    // row number leads back to the same place unless the tables changed meanwhile.
    const int rand = locGestiuneQ->recNo();
    locGestiuneQ->close();
    locGestiuneQ->open();
    if (rand >= 0 && rand < locGestiuneQ->recordCount())
        locGestiuneQ->setRecNo(rand);
}

// A removed place keeps its row in locgestiune with activa = 0, so documents and products that
// point to it can still find it.
void TgestPrimaLocatiiFM::eliminaLocatia()
{
    schimbaActiva(QStringLiteral("UPDATE locgestiune SET activa = 0 WHERE idlocgestiune = :pidlocgestiune"));
}

void TgestPrimaLocatiiFM::activeazaLocatia()
{
    schimbaActiva(QStringLiteral("UPDATE locgestiune SET activa = 1 WHERE idlocgestiune = :pidlocgestiune"));
}

void TgestPrimaLocatiiFM::eliminaMIClick()
{
    if (listaGoala())
        return;
    eliminaLocatia();
}

void TgestPrimaLocatiiFM::Activeaza1Click()
{
    activeazaLocatia();
}

// Deletes a place only when neither reperenir nor gest_nom refers to it. For a place in use the
// user is offered deactivation instead, and the method ends there whatever the answer.
void TgestPrimaLocatiiFM::stergeMIClick()
{
    if (listaGoala())
        return;
    // A warehouse row without locations names no location to delete.
    if (locGestiuneQ->field(QStringLiteral("idlocgestiune")).isNull())
        return;
    const int id = locGestiuneQ->field(QStringLiteral("idlocgestiune")).asInteger();
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    q.setSql(QStringLiteral("select * from reperenir where idlocgestiune=:pidlocgestiune"));
    q.setParam(QStringLiteral("pidlocgestiune"), id);
    q.open();
    if (!q.isEmpty()) {
        if (intrebare(QStringLiteral("Exista in NIR-urile intocmite produse care sunt in locatia specificata.\r\nLocatia nu poate vi stearsa.\r\nLocatia poate fi doar eliminata din lista.\r\n\r\nDoriti scoaterea ei din lista? (Nu va mai fi afisata)"),
                      QString(), platform::ui::Icon::Warning))
            eliminaLocatia();
        return;
    }
    // The parameter is not set again: the second statement uses the same name and relies on the
    // query keeping its value when the SQL changes. The two statements on `d` below do the same.
    q.close();
    q.setSql(QStringLiteral("select * from gest_nom where idlocgestiune=:pidlocgestiune"));
    q.open();
    if (!q.isEmpty()) {
        if (intrebare(QStringLiteral("Locatia este utilizata in nomenclatorul de produse.\r\nLocatia nu poate vi stearsa.\r\nLocatia poate fi doar eliminata din lista.\r\n\r\nDoriti scoaterea ei din lista? (Nu va mai fi afisata)"),
                      QString(), platform::ui::Icon::Warning))
            eliminaLocatia();
        return;
    }
    if (!intrebare(QStringLiteral("Doriti sa stergeti locatia ")
                       + locGestiuneQ->field(QStringLiteral("denlocgestiune")).asString()
                       + QStringLiteral("\r\n\r\nContinuati?"),
                   QStringLiteral("Atentie"), platform::ui::Icon::None))
        return;
    try {
        platform::Transaction t(db);
        platform::Query d(db);
        d.setSql(QStringLiteral("delete from locgestiune where idlocgestiune=:pidlocgestiune"));
        d.setParam(QStringLiteral("pidlocgestiune"), id);
        d.exec();
        d.setSql(QStringLiteral("UPDATE gest_nom SET idlocgestiune = NULL WHERE idlocgestiune = :pidlocgestiune"));
        d.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::warning(QStringLiteral("Stergere nerealizata. "), QStringLiteral("Atentie"));
        return;
    }
    // After a deletion the same row number normally holds the row that followed. With five rows,
    // deleting number 4 leaves 4 records, 4 < 4 fails and the position stays as the reopening set
    // it. If the warehouse lost its last place, the outer join puts its bare row there instead.
    const int rand = locGestiuneQ->recNo();
    locGestiuneQ->close();
    locGestiuneQ->open();
    if (rand >= 0 && rand < locGestiuneQ->recordCount())
        locGestiuneQ->setRecNo(rand);
}

// Warehouses may have been added, changed or closed in that window, so the grid's statement is
// built and run again afterwards.
void TgestPrimaLocatiiFM::DefinireGestiune1Click()
{
    platform::ui::showModal(gestPrimaFM());
    locGestiuneQ->close();
    deschideLocatii();
}

void TgestPrimaLocatiiFM::PreluareGestiune1Click()
{
    adaugaGestiune();
}

// The same trip to the warehouses window, but it is the combo's list that is reread;
// deschideDepozite then selects the grid's warehouse in it.
void TgestPrimaLocatiiFM::adaugaGestiune()
{
    platform::ui::showModal(gestPrimaFM());
    depozitQ->close();
    deschideDepozite();
}

void TgestPrimaLocatiiFM::DBGrid1Enter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1);
}

TgestPrimaLocatiiFM *gestPrimaLocatiiFM()
{
    return platform::ui::instance<TgestPrimaLocatiiFM>();
}
