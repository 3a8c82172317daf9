/*
 * Keeps the list of excise names: it shows them in a grid, adds a typed name and deletes the
 * selected one if no product refers to it. One query, accizeTT, feeds the grid and also tells the
 * delete code which row is current. Inserts and deletes go through separate queries in their own
 * transactions, and accizeTT is refreshed after the commit so that the grid follows the table. It
 * is opened on the first showing and must be open with a current row before a delete reads its id.
 */
#include "catalog/prelAccize.h"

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
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by the check made before a delete and by the handler for a delete the database refuses.
const QString kAtasata = QStringLiteral(
    "Aceasta acciza este atasata la cel putin un produs. Nu poate fi stearsa. \nDaca se doreste sa i se ataseze o alta acciza unui produs, se merge in fereastra Nomenclator Produse");

} // namespace

TprelAccizeFM::TprelAccizeFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelAccizeFM"));
    setWindowTitle(QStringLiteral("Preluare denumire accize"));
    resize(480, 420);

    accizeTT = new platform::Query(principalFM()->facturareDB, this);
    accizeTT->setSql(QStringLiteral("SELECT * FROM accize ORDER BY idacciza"));
    denAccizaEB = new QLineEdit(this);
    denAccizaEB->setMaxLength(50);
    accizeDBG = new platform::ui::DbGrid(this);
    accizeDBG->setDataset(accizeTT);
    // With this policy the grid emits customContextMenuRequested, which is connected further down;
    // without it the signal would not come and the menu would not open on a right click.
    accizeDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *coloane = new ColoaneLista(accizeDBG);
    coloane->seteaza({{QStringLiteral("descracciza"), QStringLiteral("Descriere acciza"), 300}});
    PopupMenu1 = new QMenu(this);
    Stergeaccizadacanuesteatasatalaunprodus1 =
        PopupMenu1->addAction(QStringLiteral("Sterge acciza (daca nu este atasata la un produs)"));
    Stergeaccizadacanuesteatasatalaunprodus1->setObjectName(QStringLiteral("Stergeaccizadacanuesteatasatalaunprodus1"));
    salveazaBB = new QPushButton(QStringLiteral("Salveaza"), this);
    BitBtn1 = new QPushButton(QStringLiteral("I E S I R E"), this);

    auto *sus = new QFormLayout;
    sus->addRow(QStringLiteral("Denumire acciza"), denAccizaEB);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(salveazaBB);
    butoane->addStretch();
    butoane->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(accizeDBG, 1);
    layout->addLayout(butoane);

    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Stergeaccizadacanuesteatasatalaunprodus1, &QAction::triggered, this,
            [this] { Stergeaccizadacanuesteatasatalaunprodus1Click(); });
    // In a scrolling view the position is given relative to the viewport, so the viewport does the
    // mapping; mapping from the grid itself would shift the menu by the size of the headers.
    connect(accizeDBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(accizeDBG->viewport()->mapToGlobal(p)); });
    onKeyPress(denAccizaEB, [this](QChar &k) { denAccizaEBKeyPress(k); });
    laIntrare(accizeDBG, [this] { accizeDBGEnter(); });
}

TprelAccizeFM::~TprelAccizeFM() = default;

// Enter moves the focus to the save button and does not save by itself. The key is passed by
// reference and replaced with a null character; other keys go through unchanged.
void TprelAccizeFM::denAccizaEBKeyPress(QChar &tasta)
{
    if (tasta != QLatin1Char('\r'))
        return;
    tasta = QChar();
    salveazaBB->setFocus();
}

// An already open list is not read again here; it is reread after an add or a delete in this
// window.
void TprelAccizeFM::FormShow()
{
    denAccizaEB->clear();
    if (!accizeTT->isActive())
        accizeTT->open();
}

// A blank name is ignored without a message. Trimming serves only that test: the name is stored as
// typed, and the same text is used afterwards to find the new row.
void TprelAccizeFM::salveazaBBClick()
{
    const QString den = denAccizaEB->text();
    if (den.trimmed().isEmpty())
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO accize (descracciza) VALUES (:pdescracciza)"));
        q.setParam(QStringLiteral("pdescracciza"), den);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::warning(QStringLiteral("Salvarea accizei nereusita!"), QStringLiteral("Eroare salvare"));
        return;
    }
    // The refresh has to come before the search, since the row just inserted is not yet in the
    // rows the grid holds.
    accizeTT->refresh();
    utilityFM()->cautaInSetDate(accizeTT, QStringLiteral("descracciza"), den, false);
}

// Looks for products that carry the current excise. With no current row it asks about id 0, so a
// true result does not prove that a row is selected; the delete handler tests that separately.
bool TprelAccizeFM::accizaNeatasata()
{
    const int id = (accizeTT->isActive() && !accizeTT->isEmpty())
                       ? accizeTT->field(QStringLiteral("idacciza")).asInteger()
                       : 0;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select * from nomenclator where idacciza=:pidacciza"));
    q.setParam(QStringLiteral("pidacciza"), id);
    q.open();
    return q.isEmpty();
}

void TprelAccizeFM::Stergeaccizadacanuesteatasatalaunprodus1Click()
{
    if (!accizaNeatasata()) {
        platform::ui::warning(kAtasata, QStringLiteral("Mesaj"));
        return;
    }
    // Guards the field() call below, which needs a current row.
    if (!accizeTT->isActive() || accizeTT->isEmpty())
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("delete from accize where idacciza=:pidacciza"));
        q.setParam(QStringLiteral("pidacciza"), accizeTT->field(QStringLiteral("idacciza")).asInteger());
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::warning(kAtasata, QStringLiteral("Mesaj"));
        return;
    }
    accizeTT->refresh();
}

void TprelAccizeFM::BitBtn1Click()
{
    close();
}

void TprelAccizeFM::accizeDBGEnter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, accizeDBG);
}

TprelAccizeFM *prelAccizeFM()
{
    return platform::ui::instance<TprelAccizeFM>();
}
