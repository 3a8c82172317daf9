/*
 * Shows the rows of grupaprodus in a grid and lets the user add a group or delete the selected
 * one. Both handlers check their input and query the database first, write inside a transaction,
 * and then close and reopen grupaQ through deschideGrupe so that the grid shows the new state. The
 * current row of grupaQ is the shared state: it decides which group a delete acts on. The query is
 * opened when the form is shown and closed when the form closes.
 */
#include "catalog/prelGrupaProdus.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TprelGrupaProdusFM::TprelGrupaProdusFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelGrupaProdusFM"));
    setWindowTitle(QStringLiteral("Nomenclator Grupe (Categorii) Produse"));
    resize(640, 480);

    grupaQ = new platform::Query(principalFM()->facturareDB, this);
    Label1 = new QLabel(QStringLiteral("Grupe (categorii) produse"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(grupaQ);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *coloane = new ColoaneLista(DBGrid1);
    coloane->seteaza({{QStringLiteral("idgrupaprodus"), QString(), 0},
                      {QStringLiteral("codgrupaprodus"), QStringLiteral("Cod grupa produs"), 120},
                      {QStringLiteral("dengrupaprodus"), QStringLiteral("Denumire grupa (categorie) produs"), 300}});

    auto *grup = new QGroupBox(QStringLiteral("  Adauga Grupa  (Categorie)"), this);
    codGrupaEB = new QLineEdit(grup);
    // The limits of 20 and 50 characters apply while typing, so leading and trailing spaces count
    // towards them even though the add handler trims them later.
    codGrupaEB->setMaxLength(20);
    denGrupaEB = new QLineEdit(grup);
    denGrupaEB->setMaxLength(50);
    adaugaBancaBB = new QPushButton(QStringLiteral("Adauga"), grup);
    auto *campuri = new QFormLayout(grup);
    campuri->addRow(QStringLiteral("Cod Grupa Produs"), codGrupaEB);
    campuri->addRow(QStringLiteral("Denumire Grupa"), denGrupaEB);
    campuri->addRow(adaugaBancaBB);
    toateCB = new QCheckBox(QStringLiteral("Inclusiv cele eliminate din lista"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    PopupMenu1 = new QMenu(this);
    StergeTara1 = PopupMenu1->addAction(QStringLiteral("Sterge / Elimina din lista"));
    StergeTara1->setObjectName(QStringLiteral("StergeTara1"));

    auto *jos = new QHBoxLayout;
    jos->addWidget(grup, 1);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(toateCB);
    dreapta->addStretch();
    dreapta->addWidget(iesireBB);
    jos->addLayout(dreapta);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(jos);

    connect(adaugaBancaBB, &QPushButton::clicked, this, [this] { adaugaBancaBBClick(); });
    connect(StergeTara1, &QAction::triggered, this, [this] { StergeTara1Click(); });
    connect(toateCB, &QCheckBox::clicked, this, [this] { toateCBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // Enter walks through the entry fields: from the code to the name, then from the name to the
    // add button. Nothing is saved until that button is clicked.
    laTastaEliberata(codGrupaEB, [this](int k) { codGrupaEBKeyUp(k); });
    laTastaEliberata(denGrupaEB, [this](int k) { denGrupaEBKeyUp(k); });
    laIntrare(DBGrid1, [this] { DBGrid1Enter(); });
}

TprelGrupaProdusFM::~TprelGrupaProdusFM() = default;

void TprelGrupaProdusFM::codGrupaEBKeyUp(int tasta)
{
    if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter)
        denGrupaEB->setFocus();
}

void TprelGrupaProdusFM::denGrupaEBKeyUp(int tasta)
{
    if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter)
        adaugaBancaBB->setFocus();
}

void TprelGrupaProdusFM::FormShow()
{
    deschideGrupe();
}

void TprelGrupaProdusFM::FormClose(platform::ui::CloseAction &)
{
    grupaQ->close();
}

// Rebuilds the SQL on each call, so the state of toateCB at that moment decides whether the activ
// filter is in. Handlers that run while the list is open close grupaQ before calling this.
void TprelGrupaProdusFM::deschideGrupe()
{
    // Groups removed from the lists (activ other than 1) only on request.
    grupaQ->setSql(QStringLiteral("select * from grupaprodus\n")
                   + (toateCB->isChecked() ? QString() : QStringLiteral("where activ=1\n"))
                   + QStringLiteral("order by codgrupaprodus, dengrupaprodus"));
    grupaQ->open();
}

void TprelGrupaProdusFM::toateCBClick()
{
    grupaQ->close();
    deschideGrupe();
}

// Adds a group from the two entry fields. Every early return leaves the typed text in place, so
// the user can correct it and try again.
void TprelGrupaProdusFM::adaugaBancaBBClick()
{
    const QString cod = codGrupaEB->text().trimmed();
    if (cod.isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat codul grupei (categoriei) produsului."),
                              QStringLiteral("Atentionare"), platform::ui::Icon::None);
        codGrupaEB->setFocus();
        return;
    }
    const QString den = denGrupaEB->text().trimmed();
    if (den.isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat denumirea grupei (categoria) produsului."),
                              QStringLiteral("Atentionare"), platform::ui::Icon::None);
        denGrupaEB->setFocus();
        return;
    }
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    // The comparison is in upper case on both sides, so typing "ab1" is refused when "AB1" exists.
    // There is no condition on activ, so a group hidden from the normal list still keeps its code
    // reserved.
    q.setSql(QStringLiteral("select * from grupaprodus where upper(codgrupaprodus)=:pcodgrupaprodus"));
    q.setParam(QStringLiteral("pcodgrupaprodus"), cod.toUpper());
    q.open();
    if (!q.isEmpty()) {
        platform::ui::warning(QStringLiteral("Acest cod de grupa (categorie) exista"), QStringLiteral("Mesaj"));
        return;
    }
    try {
        platform::Transaction t(db);
        platform::Query ins(db);
        // The code is stored as typed apart from the trimming; upper case serves only the
        // duplicate check. No value is given for activ, so the column is left to the database.
        ins.setSql(QStringLiteral("INSERT INTO grupaprodus( codgrupaprodus, dengrupaprodus) values( :pcodgrupaprodus, :pdengrupaprodus)"));
        ins.setParam(QStringLiteral("pcodgrupaprodus"), cod);
        ins.setParam(QStringLiteral("pdengrupaprodus"), den);
        ins.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::warning(QStringLiteral("Adaugare nerealizata."), QStringLiteral("Eroare"));
        return;
    }
    // The code has to be read before the fields are cleared, because it is needed after the reopen
    // to look up the new group in grupaQ.
    const QString cautat = codGrupaEB->text();
    codGrupaEB->clear();
    denGrupaEB->clear();
    grupaQ->close();
    deschideGrupe();
    utilityFM()->cautaInSetDate(grupaQ, QStringLiteral("codgrupaprodus"), cautat.trimmed(), false);
}

// Deletes the current group after two guards: no row of reperenir may use it, and the user must
// confirm. The id is read up front and serves both the check and the delete.
void TprelGrupaProdusFM::StergeTara1Click()
{
    if (!grupaQ->isActive() || grupaQ->isEmpty()) {
        platform::ui::warning(QStringLiteral("Nu aveti nici o grupa in lista"), QStringLiteral("Atentie"));
        return;
    }
    const int id = grupaQ->field(QStringLiteral("idgrupaprodus")).asInteger();
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    // One matching row is enough to refuse the delete, since only emptiness is tested.
    q.setSql(QStringLiteral("select * from reperenir where idgrupaprodus=:pidgrupaprodus"));
    q.setParam(QStringLiteral("pidgrupaprodus"), id);
    q.open();
    if (!q.isEmpty()) {
        platform::ui::warning(QStringLiteral("Exista in NIR-urile intocmite produse care apartin acestei grupe (categorii) de produs.\n"),
               QString());
        return;
    }
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Atentie");
    r.text = QStringLiteral("Doriti sa stergeti grupa (categoria) produs ")
             + grupaQ->field(QStringLiteral("dengrupaprodus")).asString() + QStringLiteral("\r\n\r\nContinuati?");
    r.icon = platform::ui::Icon::Question;
    r.buttons = platform::ui::Yes | platform::ui::No;
    // No is the preselected answer, and anything other than Yes ends the handler before the
    // transaction starts.
    r.defaultButton = platform::ui::No;
    if (platform::ui::ask(r) != platform::ui::Yes)
        return;
    try {
        // The delete and the clearing of gest_nom belong to one transaction, so products do not
        // lose their group unless the group itself goes. The second statement relies on the value
        // already bound to pidgrupaprodus, so both must use that parameter name.
        platform::Transaction t(db);
        platform::Query d(db);
        d.setSql(QStringLiteral("delete from grupaprodus where idgrupaprodus=:pidgrupaprodus"));
        d.setParam(QStringLiteral("pidgrupaprodus"), id);
        d.exec();
        d.setSql(QStringLiteral("UPDATE gest_nom SET idgrupaprodus = NULL WHERE idgrupaprodus = :pidgrupaprodus"));
        d.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::warning(QStringLiteral("Stergere nerealizata. "), QStringLiteral("Atentie"));
        return;
    }
    // Keeps the position, not the record. Deleting row 2 of 5 leaves 4 rows, and row 2 is then the
    // group that followed. Deleting the last one, row 4, fails the test 4 < 4, so no move is made.
    const int rand = grupaQ->recNo();
    grupaQ->close();
    deschideGrupe();
    if (rand >= 0 && rand < grupaQ->recordCount())
        grupaQ->setRecNo(rand);
}

void TprelGrupaProdusFM::DBGrid1Enter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1);
}

TprelGrupaProdusFM *prelGrupaProdusFM()
{
    return platform::ui::instance<TprelGrupaProdusFM>();
}
