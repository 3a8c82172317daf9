/*
 * Lets the user tie products to the departments and groups of a cash register model. The upper
 * half lists products that have no department, or no group, for the chosen model; ticked ones are
 * saved by BitBtn1Click. The lower grid shows the stored ties from produseQ, and its menu sets
 * groups or deletes ties. Choosing a model reloads the department and group lists through
 * cmModelDSDataChange, and ales reads the chosen rows for the queries. m_incarcare mutes the combo
 * handlers while code fills the combos, and frazaProduse holds the grid's current SQL for sorting.
 */
#include "fiscal/cmReperAsociere.h"

#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "fiscal/cmSetareCoduri.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

TcmReperAsociereFM::TcmReperAsociereFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("cmReperAsociereFM"));
    setWindowTitle(QStringLiteral("Asociere Produs din nomenclator <-> Casa de marcat - departament, grupa"));
    resize(1000, 700);
    platform::Database &db = principalFM()->facturareDB;
    cmModelQ = new platform::Query(db, this);
    cmModelQ->setSql(QStringLiteral("SELECT * FROM cmmodel ORDER BY dencmmodel"));
    departamentQ = new platform::Query(db, this);
    // The model parameter has no value yet; cmModelDSDataChange sets it and opens this list and
    // the group list below.
    departamentQ->setSql(QStringLiteral("SELECT * FROM cmdepartamentecasa WHERE idcmmodel = :pidcmmodel"));
    grupaQ = new platform::Query(db, this);
    grupaQ->setSql(QStringLiteral("SELECT * FROM cmgrupacasa WHERE idcmmodel = :pidcmmodel"));
    gestiuneaQ = new platform::Query(db, this);
    gestiuneaQ->setSql(QStringLiteral("SELECT * FROM gestiune WHERE desfiintare IS NULL ORDER BY den"));
    produseQ = new platform::Query(db, this);

    cmModelDBLCB = new platform::ui::LookupCombo(this);
    departamentDBLCB = new platform::ui::LookupCombo(this);
    departamentLL = new QLabel(this);
    grupaDBLCB = new platform::ui::LookupCombo(this);
    grupaLL = new QLabel(this);
    for (QLabel *l : {departamentLL, grupaLL})
        l->setStyleSheet(QStringLiteral("font-weight: bold"));
    gestiuneaDBLCB = new platform::ui::LookupCombo(this);
    toateGestiunileCB = new QCheckBox(QStringLiteral("TOATE Gestiunile"), this);
    departamentRB = new QRadioButton(QStringLiteral("Departament"), this);
    departamentRB->setChecked(true);
    grupaRB = new QRadioButton(QStringLiteral("Grupa"), this);
    denProdusEB = new QLineEdit(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Bifeaza TOATE Produsele"), this);
    ListView1 = new platform::ui::ListView(this);
    // The idreper column has width 0: it is hidden from the user but carries the key that
    // BitBtn1Click reads back as column 1. Moving or removing it breaks saving.
    ListView1->setColumns({QStringLiteral("Cod produs"), QStringLiteral("idreper"), QStringLiteral("Denumire Produs"),
                           QStringLiteral("Gestiunea"), QStringLiteral("CotaTVA")},
                          {90, 0, 260, 120, 60});
    BitBtn3 = new QPushButton(QStringLiteral("Afiseaza conform filtre"), this);
    // Has no caption here because the text depends on the department/group choice;
    // actualizeazaTextSalvare sets it when the form is activated.
    BitBtn1 = new QPushButton(this);

    auto *sus = new QWidget(this);
    auto *g = new QGridLayout(sus);
    g->addWidget(new QLabel(QStringLiteral("Model casa de marcat"), sus), 0, 0);
    g->addWidget(cmModelDBLCB, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Departament casa marcat"), sus), 1, 0);
    g->addWidget(departamentDBLCB, 1, 1);
    g->addWidget(departamentLL, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Grupa casa marcat"), sus), 2, 0);
    g->addWidget(grupaDBLCB, 2, 1);
    g->addWidget(grupaLL, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Gestiunea"), sus), 3, 0);
    g->addWidget(gestiuneaDBLCB, 3, 1);
    g->addWidget(toateGestiunileCB, 3, 2);
    auto *tip = new QHBoxLayout;
    tip->addWidget(new QLabel(QStringLiteral("Lista produselor care nu au setat "), sus));
    tip->addWidget(departamentRB);
    tip->addWidget(grupaRB);
    tip->addStretch();
    g->addLayout(tip, 4, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Filtreaza denumire produs"), sus), 5, 0);
    g->addWidget(denProdusEB, 5, 1);
    g->addWidget(CheckBox1, 5, 2);
    g->addWidget(ListView1, 6, 0, 1, 3);
    g->addWidget(BitBtn3, 7, 0);
    g->addWidget(BitBtn1, 7, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Se asociaza intai departamentele la produse si apoi grupele."), sus), 8, 0,
                 1, 3);

    auto *jos = new QWidget(this);
    afiseazaToateRB = new QRadioButton(QStringLiteral("Toate Gestiunile"), jos);
    afiseazaToateRB->setChecked(true);
    afiseazaSelectataRB = new QRadioButton(QStringLiteral("Gestiunea Selectata"), jos);
    doarDinDepartamentSelectatCB = new QCheckBox(QStringLiteral("Doar din departamentul selectat"), jos);
    doarDinGrupaSelectatCB = new QCheckBox(QStringLiteral("Doar din grupa selectata"), jos);
    produseEB = new QLineEdit(jos);
    produseEB->setToolTip(
        QStringLiteral("Introduceti cel putin 3 caractere pentur filtrade dupa denumire produs"));
    BitBtn2 = new QPushButton(QStringLiteral("XLS"), jos);
    produseDBG = new platform::ui::DbGrid(jos);
    produseDBG->setDataset(produseQ);
    produseDBG->setColumns({QStringLiteral("cod"), QStringLiteral("denreper_ro"), QStringLiteral("cotatva"),
                            QStringLiteral("nrdepartamentcasa"), QStringLiteral("dendepartamentcasa"),
                            QStringLiteral("nrgrupacasa"), QStringLiteral("dengrupa"), QStringLiteral("den")},
                           {QStringLiteral("Cod produs"), QStringLiteral("Denumire produs"), QStringLiteral("CotaTVA"),
                            QStringLiteral("Dep CM"), QStringLiteral("Departament"), QStringLiteral("Grupa CM"),
                            QStringLiteral("Grupa"), QStringLiteral("Gestiunea")});
    produseDBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is for display: its rows come from a join of several tables, and changes go through
    // the menu actions with their own statements.
    produseDBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    produseDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    QAction *defDep = PopupMenu1->addAction(QStringLiteral("Definire Departament"));
    QAction *defGr = PopupMenu1->addAction(QStringLiteral("Definire Grupa"));
    PopupMenu1->addSeparator();
    QMenu *asociaza = PopupMenu1->addMenu(QStringLiteral("Asociaza Grupa Selectata"));
    doarlaprodusulselectat2 = asociaza->addAction(QStringLiteral("Doar la produsul selectat"));
    asociaza->addSeparator();
    Latoateprodusele2 = asociaza->addAction(QStringLiteral("La toate produsele"));
    Stergeasociereaselectata1 = PopupMenu1->addAction(QStringLiteral("Sterge asocierea selectata (reper-departament-grupa)"));
    StergeTOATEasocierile1 = PopupMenu1->addAction(QStringLiteral("Sterge TOATE asocierile"));
    iesBB = new QPushButton(QStringLiteral("IESIRE"), jos);
    auto *lj = new QVBoxLayout(jos);
    lj->addWidget(new QLabel(QStringLiteral("Lista ASOCIERI Reper - Departament - Grupa"), jos));
    auto *filtre = new QHBoxLayout;
    filtre->addWidget(new QLabel(QStringLiteral("Afiseaza produsele din"), jos));
    filtre->addWidget(afiseazaToateRB);
    filtre->addWidget(afiseazaSelectataRB);
    filtre->addWidget(doarDinDepartamentSelectatCB);
    filtre->addWidget(doarDinGrupaSelectatCB);
    filtre->addWidget(new QLabel(QStringLiteral("Filtreaza produs"), jos));
    filtre->addWidget(produseEB);
    filtre->addWidget(BitBtn2);
    lj->addLayout(filtre);
    lj->addWidget(produseDBG, 1);
    lj->addWidget(iesBB, 0, Qt::AlignRight);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(sus);
    splitter->addWidget(jos);
    auto *l = new QVBoxLayout(this);
    l->addWidget(splitter);

    // currentIndexChanged fires for changes made by code as well as by the user, so m_incarcare
    // keeps a refill from starting a reload for each step.
    connect(cmModelDBLCB, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_incarcare)
            cmModelDSDataChange();
    });
    connect(departamentDBLCB, &QComboBox::currentIndexChanged, this, [this] {
        // The label follows the combo even during loading. The two lists below it are emptied just
        // for a user's change, since they were built for the earlier choice; they stay empty until
        // a filter or the display button runs the queries again.
        departamentLL->setText(ales(departamentDBLCB, departamentQ, QStringLiteral("nrdepartamentcasa")));
        if (!m_incarcare) {
            golesteLista();
            produseQ->close();
        }
    });
    connect(grupaDBLCB, &QComboBox::currentIndexChanged, this, [this] {
        grupaLL->setText(ales(grupaDBLCB, grupaQ, QStringLiteral("nrgrupacasa")));
        if (!m_incarcare) {
            golesteLista();
            produseQ->close();
        }
    });
    connect(gestiuneaDBLCB, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_incarcare) {
            golesteLista();
            produseQ->close();
        }
    });
    // clicked reports the user's action and not a setChecked from code. With the box ticked the
    // gestiune combo plays no part in the upper list, so it is disabled.
    connect(toateGestiunileCB, &QCheckBox::clicked, this, [this] {
        gestiuneaDBLCB->setEnabled(!toateGestiunileCB->isChecked());
        afiseazaProduseNeasociate();
    });
    for (QRadioButton *r : {departamentRB, grupaRB})
        connect(r, &QRadioButton::clicked, this, [this] {
            actualizeazaTextSalvare();
            afiseazaProduseNeasociate();
        });
    connect(denProdusEB, &QLineEdit::textChanged, this, [this](const QString &t) {
        // One or two characters leave the list as it was, which spares a broad query on each of
        // the first key presses. Clearing the field lists everything again.
        if (t.trimmed().isEmpty() || t.trimmed().size() >= 3)
            afiseazaProduseNeasociate();
    });
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool bifat) {
        for (int i = 0; i < ListView1->itemCount(); ++i)
            ListView1->item(i)->setCheckState(0, bifat ? Qt::Checked : Qt::Unchecked);
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        afiseazaProduseNeasociate();
        afiseazaAsocieri();
    });
    // The list type is spelled out because radio buttons and check boxes are different classes,
    // and a plain braced list could not deduce a common element type.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{afiseazaToateRB, afiseazaSelectataRB,
                                                                       doarDinDepartamentSelectatCB,
                                                                       doarDinGrupaSelectatCB})
        connect(b, &QAbstractButton::clicked, this, [this] { afiseazaAsocieri(); });
    connect(produseEB, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Same rule as the upper name filter, but afiseazaAsocieri also checks the length itself,
        // so a short text has no effect there even when another control starts the query.
        if (t.trimmed().isEmpty() || t.trimmed().size() >= 3)
            afiseazaAsocieri();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        office::exportaGridInExcel(produseDBG, QStringLiteral("Asocieri Program Casa Marcat Departament-Grupa-Produs "),
                                   QString());
    });
    // The position of this signal is relative to the viewport of a scrolling widget, not its
    // frame, so it is mapped from there; otherwise the menu would be shifted by the headers.
    connect(produseDBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(produseDBG->viewport()->mapToGlobal(p)); });
    connect(defDep, &QAction::triggered, this, [this] { definesteDepartament(); });
    connect(defGr, &QAction::triggered, this, [this] { definesteGrupa(); });
    // The department and group combos' own menus.
    departamentDBLCB->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction *defDepCombo = new QAction(QStringLiteral("Definire Departament"), departamentDBLCB);
    departamentDBLCB->addAction(defDepCombo);
    connect(defDepCombo, &QAction::triggered, this, [this] { definesteDepartament(); });
    grupaDBLCB->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction *defGrCombo = new QAction(QStringLiteral("Definire Grupe"), grupaDBLCB);
    grupaDBLCB->addAction(defGrCombo);
    connect(defGrCombo, &QAction::triggered, this, [this] { definesteGrupa(); });
    // A column title sorts the associations by it; the same title again reverses the order.
    produseDBG->horizontalHeader()->setSectionsClickable(true);
    connect(produseDBG->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coloana) {
        if (!produseQ->isActive())
            return;
        // The sorted statement is taken back into frazaProduse, because the next click starts from
        // that text and must see the present order. afiseazaAsocieri overwrites it, so a refresh
        // returns to the order by name.
        utilityFM()->ordoneazaGridDupaColoana(produseQ, frazaProduse, produseDBG, coloana);
        frazaProduse = produseQ->sql();
    });
    connect(doarlaprodusulselectat2, &QAction::triggered, this, [this] { asociazaGrupa(false); });
    connect(Latoateprodusele2, &QAction::triggered, this, [this] { asociazaGrupa(true); });
    connect(Stergeasociereaselectata1, &QAction::triggered, this, [this] { Stergeasociereaselectata1Click(); });
    connect(StergeTOATEasocierile1, &QAction::triggered, this, [this] { StergeTOATEasocierile1Click(); });
    connect(iesBB, &QPushButton::clicked, this, [this] { close(); });
}

TcmReperAsociereFM::~TcmReperAsociereFM() = default;

// Reads one field of the row the combo stands on, and leaves the list's cursor on that row. The
// lookup uses the first column of the query, so with SELECT * the key must be the table's first
// column. A closed or empty list gives an empty string, which toInt turns into 0.
QString TcmReperAsociereFM::ales(platform::ui::LookupCombo *combo, platform::Query *lista, const QString &camp) const
{
    if (!lista->isActive() || lista->isEmpty())
        return QString();
    // The combo's entry is the list's current row; nothing picked: the first row.
    const QString cheie = combo->keyValue();
    if (cheie.isEmpty() || !lista->locate(lista->fieldNames().value(0), cheie))
        lista->first();
    return lista->field(camp).asString();
}

// Gives 0 when no model is chosen, since an empty key doesn't convert to a number.
int TcmReperAsociereFM::idModel() const
{
    return cmModelDBLCB->keyValue().toInt();
}

// Reloads the lists each time the form is shown but tries to keep the model chosen before. The
// handlers stay muted during the refill, and cmModelDSDataChange is then called once by hand.
void TcmReperAsociereFM::FormShow()
{
    m_incarcare = true;
    // The key is read before the combo gets its new data, as the refill may change the selection.
    const QString model = cmModelDBLCB->keyValue();
    gestiuneaQ->close();
    gestiuneaQ->open();
    gestiuneaDBLCB->setDataset(gestiuneaQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    // The combo starts with nothing picked. Queries that need a gestiune still get one then,
    // because ales falls back to the first row.
    gestiuneaDBLCB->setCurrentIndex(-1);
    cmModelQ->close();
    cmModelQ->open();
    cmModelDBLCB->setDataset(cmModelQ, QStringLiteral("idcmmodel"), QStringLiteral("dencmmodel"));
    // A remembered model that is no longer in the list falls back to the first entry, or to no
    // selection when there are no models.
    if (model.isEmpty() || !cmModelDBLCB->setKeyValue(model))
        cmModelDBLCB->setCurrentIndex(cmModelDBLCB->count() > 0 ? 0 : -1);
    // Must come before the call below is over in any case: cmModelDSDataChange sets the flag again
    // for its own refill and clears it at the end, so it can't be nested inside a longer muted
    // stretch.
    m_incarcare = false;
    cmModelDSDataChange();
    afiseazaAsocieri();
}

void TcmReperAsociereFM::FormActivate()
{
    actualizeazaTextSalvare();
}

void TcmReperAsociereFM::FormClose(platform::ui::CloseAction &)
{
    // Closing produseQ also makes the next refresh start without a remembered row. The lists
    // closed here are opened again by FormShow, directly or through cmModelDSDataChange.
    produseQ->close();
    departamentQ->close();
    gestiuneaQ->close();
}

void TcmReperAsociereFM::cmModelDSDataChange()
{
    m_incarcare = true;
    // Both tuples must have the same type for the braced list to compile; the string literals
    // decay to const char*, so they do. The names given are the key and display columns of each
    // table.
    for (auto [q, c, cheie, afisat] : {std::tuple{departamentQ, departamentDBLCB, "idcmdepartamentecasa", "dendepartamentcasa"},
                                        std::tuple{grupaQ, grupaDBLCB, "idcmgrupacasa", "dengrupa"}}) {
        q->close();
        // The parameter changes while the query is closed, so open reads the rows of the new
        // model.
        q->setParam(QStringLiteral("pidcmmodel"), idModel());
        q->open();
        c->setDataset(q, QString::fromLatin1(cheie), QString::fromLatin1(afisat));
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    // The labels are filled explicitly because a combo whose index ends up unchanged emits no
    // signal, as with a model that has no entries.
    departamentLL->setText(ales(departamentDBLCB, departamentQ, QStringLiteral("nrdepartamentcasa")));
    grupaLL->setText(ales(grupaDBLCB, grupaQ, QStringLiteral("nrgrupacasa")));
    m_incarcare = false;
    golesteLista();
}

void TcmReperAsociereFM::golesteLista()
{
    ListView1->clear();
}

void TcmReperAsociereFM::actualizeazaTextSalvare()
{
    // With the department button chosen the caption reads " vvv Salveaza asocierea Departament
    // casa marcat - Departament vvv ".
    BitBtn1->setText(QStringLiteral(" vvv Salveaza asocierea ")
                     + (departamentRB->isChecked() ? QStringLiteral("Departament casa marcat")
                                                   : QStringLiteral("Grupa casa marcat"))
                     + QStringLiteral(" - ") + (departamentRB->isChecked() ? departamentRB->text() : grupaRB->text())
                     + QStringLiteral(" vvv "));
}

// Rebuilds the grid's query from the filters and opens it. Rows start from cmreperdepartament, so
// a product that has just a group doesn't appear; a product with a department but no group does,
// with empty group columns. Values of optional conditions are gathered in p and set after the text
// is complete, which keeps the parameters in step with the conditions.
void TcmReperAsociereFM::afiseazaAsocieri()
{
    QString sql = QStringLiteral(
        "SELECT crd.idcmreperdepartament, crd.idreper, n.cod, dr.denreper_ro, ct.cotatva, dc.nrdepartamentcasa, "
        "dc.dendepartamentcasa, gc.nrgrupacasa, gc.dengrupa, gc.idcmgrupacasa, g.idgestiune, "
        "COALESCE(g.den, 'TOATE') AS den FROM cmreperdepartament crd "
        "JOIN nomenclator n ON n.idreper = crd.idreper LEFT JOIN denreper dr ON dr.iddenreper = n.iddenreper "
        "LEFT JOIN cotatva ct ON ct.idcotatva = n.idcotatva "
        "LEFT JOIN cmdepartamentecasa dc ON dc.idcmdepartamentecasa = crd.idcmdepartamentecasa AND dc.idcmmodel = "
        "crd.idcmmodel "
        "LEFT JOIN cmrepergrupa crg ON crg.idreper = crd.idreper AND crg.idcmmodel = crd.idcmmodel "
        "LEFT JOIN cmgrupacasa gc ON gc.idcmgrupacasa = crg.idcmgrupacasa "
        "LEFT JOIN gestiune g ON g.idgestiune = crd.idgestiune WHERE crd.idcmmodel = :pidcmmodel ");
    QVariantMap p;
    if (afiseazaSelectataRB->isChecked()) {
        // A row without a gestiune holds for all of them, shown as 'TOATE', so it stays in the
        // list whichever one is selected.
        sql += QStringLiteral("AND (crd.idgestiune = :pidgestiune OR crd.idgestiune IS NULL) ");
        p[QStringLiteral("pidgestiune")] = ales(gestiuneaDBLCB, gestiuneaQ, QStringLiteral("idgestiune")).toInt();
    }
    const int dep = ales(departamentDBLCB, departamentQ, QStringLiteral("idcmdepartamentecasa")).toInt();
    // With no department defined ales gives an empty string and dep is 0; the tick is then ignored
    // instead of producing an empty grid. The group condition works the same way.
    if (doarDinDepartamentSelectatCB->isChecked() && dep > 0) {
        sql += QStringLiteral("AND crd.idcmdepartamentecasa = :pdep ");
        p[QStringLiteral("pdep")] = dep;
    }
    const int gr = ales(grupaDBLCB, grupaQ, QStringLiteral("idcmgrupacasa")).toInt();
    if (doarDinGrupaSelectatCB->isChecked() && gr > 0) {
        // The condition on the left-joined table also drops products that have no group, as their
        // NULL never equals the chosen one.
        sql += QStringLiteral("AND crg.idcmgrupacasa = :pgrupa ");
        p[QStringLiteral("pgrupa")] = gr;
    }
    const QString filtru = produseEB->text().trimmed();
    if (filtru.size() >= 3) {
        sql += QStringLiteral("AND upper(trim(dr.denreper_ro)) LIKE :pden ");
        // Spaces become wildcards, so the words may have other text between them: "pai alb" turns
        // into "%PAI%ALB%" and finds "PAINE ALBA".
        p[QStringLiteral("pden")] = QString(QStringLiteral("%") + filtru.toUpper().replace(QLatin1Char(' '), QLatin1Char('%'))
                                            + QStringLiteral("%"));
    }
    sql += QStringLiteral("ORDER BY dr.denreper_ro, den");
    frazaProduse = sql;
    // Remembers the row by its position, not by its product. After a delete the same position
    // holds the row that followed, so the user stays at the same place in the list.
    const int rand = produseQ->isActive() ? produseQ->recNo() : 0;
    produseQ->close();
    produseQ->setSql(sql);
    // The previous statement may have had parameters that this one lacks, so they are cleared
    // before the new ones are set.
    produseQ->clearParams();
    produseQ->setParam(QStringLiteral("pidcmmodel"), idModel());
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        produseQ->setParam(it.key(), it.value());
    produseQ->open();
    if (rand > 0 && rand < produseQ->recordCount())
        produseQ->setRecNo(rand);
}

// Fills the upper list with products that have no row for the current model in cmreperdepartament
// or cmrepergrupa, depending on the radio button. The test compares product and model but not the
// gestiune, so a department set for one gestiune is enough to take the product off the list.
void TcmReperAsociereFM::afiseazaProduseNeasociate()
{
    golesteLista();
    if (!cmModelQ->isActive() || cmModelQ->isEmpty())
        return;
    const bool toate = toateGestiunileCB->isChecked();
    // For all gestiuni the join is left out, so products that belong to none are listed too. The
    // empty den column keeps the ORDER BY and the later field read valid in both forms.
    QString sql = QStringLiteral("SELECT n.idreper, n.cod, dr.denreper_ro, ct.cotatva, ")
                  + (toate ? QStringLiteral("'' AS den FROM nomenclator n ")
                           : QStringLiteral("g.den FROM nomenclator n JOIN gest_nom gn ON gn.idreper = n.idreper AND "
                                            "gn.idgestiune = :pidgestiune JOIN gestiune g ON g.idgestiune = "
                                            "gn.idgestiune "))
                  + QStringLiteral("LEFT JOIN denreper dr ON dr.iddenreper = n.iddenreper "
                                   "LEFT JOIN cotatva ct ON ct.idcotatva = n.idcotatva WHERE NOT EXISTS (SELECT 1 FROM ")
                  + (departamentRB->isChecked() ? QStringLiteral("cmreperdepartament") : QStringLiteral("cmrepergrupa"))
                  + QStringLiteral(" x WHERE x.idreper = n.idreper AND x.idcmmodel = :pidcmmodel) ");
    const QString filtru = denProdusEB->text().trimmed();
    if (!filtru.isEmpty())
        sql += QStringLiteral("AND strpos(upper(trim(dr.denreper_ro)), :pden) > 0 ");
    sql += QStringLiteral("ORDER BY dr.denreper_ro, den");
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(QStringLiteral("pidcmmodel"), idModel());
    if (!toate)
        q.setParam(QStringLiteral("pidgestiune"), ales(gestiuneaDBLCB, gestiuneaQ, QStringLiteral("idgestiune")).toInt());
    if (!filtru.isEmpty())
        q.setParam(QStringLiteral("pden"), filtru.toUpper());
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // The first argument becomes column 0 and the list fills columns 1 to 4, which puts
        // idreper in the hidden column 1.
        QTreeWidgetItem *it = ListView1->addItem(
            q.field(QStringLiteral("cod")).asString(),
            {q.field(QStringLiteral("idreper")).asString(), q.field(QStringLiteral("denreper_ro")).asString(),
             q.field(QStringLiteral("den")).asString(), q.field(QStringLiteral("cotatva")).asString()});
        // Setting a state is what makes the check box appear on the row, even when it is unticked.
        it->setCheckState(0, Qt::Unchecked);
    }
}

// Saves one row for each ticked product, as a department or a group according to the radio button.
// A refused row shows a warning and the loop goes on, so the others are still saved.
void TcmReperAsociereFM::BitBtn1Click()
{
    const bool dep = departamentRB->isChecked();
    const bool toate = toateGestiunileCB->isChecked();
    const QString idDep = ales(departamentDBLCB, departamentQ, QStringLiteral("idcmdepartamentecasa"));
    const QString idGrupa = ales(grupaDBLCB, grupaQ, QStringLiteral("idcmgrupacasa"));
    const QString idGest = ales(gestiuneaDBLCB, gestiuneaQ, QStringLiteral("idgestiune"));
    // Relies on the ales call just above having left gestiuneaQ on the chosen row; the name is
    // used in the error message.
    const QString denGest = gestiuneaQ->isEmpty() ? QString() : gestiuneaQ->field(QStringLiteral("den")).asString();
    // Nothing to point to: the model has no department (group) defined.
    if ((dep && idDep.isEmpty()) || (!dep && idGrupa.isEmpty()))
        return;
    for (int i = 0; i < ListView1->itemCount(); ++i) {
        if (ListView1->item(i)->checkState(0) != Qt::Checked)
            continue;
        try {
            platform::Query q(principalFM()->facturareDB);
            if (dep) {
                q.setSql(QStringLiteral("INSERT INTO cmreperdepartament (idcmmodel, idreper, idcmdepartamentecasa, "
                                        "idgestiune) VALUES (:pidcmmodel, :pidreper, :pdep, :pidgestiune)"));
                q.setParam(QStringLiteral("pdep"), idDep.toInt());
                // With all gestiuni ticked the column gets NULL, the value that afiseazaAsocieri
                // shows as 'TOATE'. The QVariant is a null of type int, so the parameter keeps its
                // type.
                q.setParam(QStringLiteral("pidgestiune"),
                           toate ? QVariant(QMetaType::fromType<int>()) : QVariant(idGest.toInt()));
            } else {
                // A group tie has no gestiune column: it holds for the product and model as a
                // whole.
                q.setSql(QStringLiteral("INSERT INTO cmrepergrupa (idcmmodel, idreper, idcmgrupacasa) VALUES "
                                        "(:pidcmmodel, :pidreper, :pgrupa)"));
                q.setParam(QStringLiteral("pgrupa"), idGrupa.toInt());
            }
            q.setParam(QStringLiteral("pidcmmodel"), idModel());
            q.setParam(QStringLiteral("pidreper"), ListView1->text(i, 1).toInt());
            q.exec();
        } catch (const platform::DbError &e) {
            platform::ui::warning(QStringLiteral("Eroare la salvare asociere reper - ")
                                  + (dep ? departamentRB->text() : grupaRB->text())
                                  + QStringLiteral(" pentru reperul ") + ListView1->text(i, 2)
                                  + (toate ? QStringLiteral(" Toate Gestiunile")
                                           : QStringLiteral(" gestiunea ") + denGest)
                                  + QStringLiteral("\r\n") + e.message());
        }
    }
    // Both halves change after a save: products that got their tie leave the upper list, and
    // department ties show up in the grid.
    afiseazaAsocieri();
    afiseazaProduseNeasociate();
}

// Gives the chosen group to the grid's current product, or with toate to the products listed in
// the grid. The grid's query must be open, because the product keys come from it.
void TcmReperAsociereFM::asociazaGrupa(bool toate)
{
    const QString idGrupa = ales(grupaDBLCB, grupaQ, QStringLiteral("idcmgrupacasa"));
    if (idGrupa.isEmpty() || !produseQ->isActive())
        return;
    platform::Database &db = principalFM()->facturareDB;
    auto adauga = [&](int idReper) {
        platform::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO cmrepergrupa (idcmmodel, idreper, idcmgrupacasa) VALUES (:pidcmmodel, "
                                ":pidreper, :pgrupa)"));
        q.setParam(QStringLiteral("pidcmmodel"), idModel());
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pgrupa"), idGrupa.toInt());
        q.exec();
    };
    if (!toate) {
        if (produseQ->isEmpty())
            return;
        const int idReper = produseQ->field(QStringLiteral("idreper")).asInteger();
        try {
            adauga(idReper);
        } catch (const platform::DbError &) {
            // A refused insert is taken to mean that the product already has a group for this
            // model, so its row is changed instead. An error in this update is not caught here.
            platform::Query q(db);
            q.setSql(QStringLiteral("UPDATE cmrepergrupa SET idcmgrupacasa = :pgrupa WHERE idcmmodel = :pidcmmodel AND "
                                    "idreper = :pidreper"));
            q.setParam(QStringLiteral("pidcmmodel"), idModel());
            q.setParam(QStringLiteral("pidreper"), idReper);
            q.setParam(QStringLiteral("pgrupa"), idGrupa.toInt());
            q.exec();
        }
    } else {
        platform::Query q(db);
        // Clears the group ties of the whole model, including those of products the grid's filters
        // leave out, and then inserts the listed ones.
        q.setSql(QStringLiteral("DELETE FROM cmrepergrupa WHERE idcmmodel = :pidcmmodel"));
        q.setParam(QStringLiteral("pidcmmodel"), idModel());
        q.exec();
        try {
            // The loop moves the grid's own cursor to the end; afiseazaAsocieri reopens the query
            // afterwards.
            for (produseQ->first(); !produseQ->eof(); produseQ->next())
                adauga(produseQ->field(QStringLiteral("idreper")).asInteger());
        } catch (const platform::DbError &) {
            // The pass ends at the first refused row.
        }
    }
    afiseazaAsocieri();
}

// Removes the department row under the cursor and then the product's group for the model. As the
// group row isn't tied to a gestiune, the product's other department rows lose their group as
// well.
void TcmReperAsociereFM::Stergeasociereaselectata1Click()
{
    if (!produseQ->isActive() || produseQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM cmreperdepartament WHERE idcmreperdepartament = :pid AND idcmmodel = "
                            ":pidcmmodel"));
    q.setParam(QStringLiteral("pid"), produseQ->field(QStringLiteral("idcmreperdepartament")).asInteger());
    q.setParam(QStringLiteral("pidcmmodel"), idModel());
    q.exec();
    q.setSql(QStringLiteral("DELETE FROM cmrepergrupa WHERE idreper = :pidreper AND idcmmodel = :pidcmmodel"));
    // The second statement has no :pid, so the parameters of the first are dropped before the
    // query is reused.
    q.clearParams();
    q.setParam(QStringLiteral("pidreper"), produseQ->field(QStringLiteral("idreper")).asInteger());
    q.setParam(QStringLiteral("pidcmmodel"), idModel());
    q.exec();
    afiseazaAsocieri();
    afiseazaProduseNeasociate();
}

void TcmReperAsociereFM::StergeTOATEasocierile1Click()
{
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Atentionare");
    r.text = QStringLiteral("Atentie! doriti stergere asocierilor efectuate ?");
    r.icon = platform::ui::Icon::Question;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = platform::ui::No;
    // Nothing is deleted on No, which is also the default button. On confirmation both tables are
    // emptied for the current model; rows of other models stay.
    if (platform::ui::ask(r) == platform::ui::No)
        return;
    platform::Query q(principalFM()->facturareDB);
    for (const char *tabel : {"cmreperdepartament", "cmrepergrupa"}) {
        // A table name can't be bound as a parameter, so it is put into the text; the two names
        // come from the fixed list above.
        q.setSql(QStringLiteral("DELETE FROM %1 WHERE idcmmodel = :pidcmmodel").arg(QLatin1String(tabel)));
        q.setParam(QStringLiteral("pidcmmodel"), idModel());
        q.exec();
    }
    afiseazaAsocieri();
    afiseazaProduseNeasociate();
}

// Opens the department editor and reloads the lists afterwards, since entries may have been added,
// changed or removed. The reload selects the first entry, so the earlier key is saved before and
// set again after it.
void TcmReperAsociereFM::definesteDepartament()
{
    const QString id = departamentDBLCB->keyValue();
    platform::ui::showModal(cmSetareDepartamenteFM());
    cmModelDSDataChange();
    // The handlers are active again at this point, so moving the combo off the first entry empties
    // the upper list and closes the grid's query, just like a choice by the user.
    departamentDBLCB->setKeyValue(id);
}

void TcmReperAsociereFM::definesteGrupa()
{
    const QString id = grupaDBLCB->keyValue();
    platform::ui::showModal(cmSetareGrupaFM());
    cmModelDSDataChange();
    grupaDBLCB->setKeyValue(id);
}

TcmReperAsociereFM *cmReperAsociereFM()
{
    return platform::ui::instance<TcmReperAsociereFM>();
}
