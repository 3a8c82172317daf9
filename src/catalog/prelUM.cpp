/*
 * Keeps the units of measure in a window over the um table: a typed unit is inserted, the current
 * row can be deleted after a check for use, and the row current at closing is left in umSelectata
 * for the caller. umQ feeds the grid and marks the row that deletion and closing work on, so both
 * test that it is open and not empty. The insert and the delete run in queries of their own inside
 * a transaction, and umQ is then closed and reopened so that the grid shows the result.
 */
#include "catalog/prelUM.h"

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

TumFM::TumFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("umFM"));
    setWindowTitle(QStringLiteral("Adauga unitate de masura"));
    resize(360, 460);

    umQ = new platform::Query(principalFM()->facturareDB, this);
    umQ->setSql(QStringLiteral("select um from um order by 1"));
    umEB = new QLineEdit(this);
    umEB->setMaxLength(10);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(umQ);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *coloane = new ColoaneLista(DBGrid1);
    coloane->seteaza({{QStringLiteral("um"), QStringLiteral("UM"), 120}});
    PopupMenu1 = new QMenu(this);
    Stergeunitatedemasura1 = PopupMenu1->addAction(QStringLiteral("Sterge unitate de masura"));
    Stergeunitatedemasura1->setObjectName(QStringLiteral("Stergeunitatedemasura1"));
    BitBtn2 = new QPushButton(QStringLiteral("Adauga"), this);
    BitBtn1 = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *sus = new QFormLayout;
    sus->addRow(QStringLiteral("Unitatea de masura"), umEB);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn2);
    butoane->addStretch();
    butoane->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(butoane);

    // Typing is turned to upper case as it comes in. setText moves the cursor to the end, so the
    // position is saved and put back; without that, a letter typed in the middle of a unit would
    // throw the cursor to the end. setText does not emit textEdited, so the handler does not call
    // itself.
    connect(umEB, &QLineEdit::textEdited, umEB, [this](const QString &t) {
        const int poz = umEB->cursorPosition();
        umEB->setText(t.toUpper());
        umEB->setCursorPosition(poz);
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Stergeunitatedemasura1, &QAction::triggered, this, [this] { Stergeunitatedemasura1Click(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    laIntrare(DBGrid1, [this] { DBGrid1Enter(); });
}

TumFM::~TumFM() = default;

void TumFM::FormShow()
{
    // Reset at each show, because FormClose hands back nothing while m_predat is set.
    m_predat = false;
    umEB->clear();
    umQ->open();
}

void TumFM::FormClose(platform::ui::CloseAction &)
{
    // Closing may run this twice; the unit is handed back the first time.
    if (m_predat)
        return;
    m_predat = true;
    // Read while umQ is still open: once it is closed, the same test gives an empty string, which
    // a second run would write over the unit.
    umSelectata = (umQ->isActive() && !umQ->isEmpty()) ? umQ->field(QStringLiteral("um")).asString() : QString();
    umQ->close();
}

void TumFM::BitBtn2Click()
{
    // Outer blanks are dropped before the test, so a text of spaces alone adds nothing and brings
    // no message.
    const QString um = umEB->text().trimmed();
    if (um.isEmpty())
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO um VALUES (:pum)"));
        q.setParam(QStringLiteral("pum"), um);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::warning(QStringLiteral("Unitate de masura existenta in nomenclator ! "), QStringLiteral("Mesaj atentionare"));
        // The grid and the typed text stay as they were, so the user can correct the unit and try
        // again.
        return;
    }
    // The reopening reads the new row, and the search by the same trimmed text that was inserted
    // then looks for it in the list.
    umQ->close();
    umQ->open();
    utilityFM()->cautaInSetDate(umQ, QStringLiteral("um"), um, false);
}

// Looks for the current unit on document lines first, then among products; the first hit shows its
// own message and ends the check. It needs umQ to stand on a row, which
// Stergeunitatedemasura1Click makes sure of before calling.
bool TumFM::poateStergeUM()
{
    const QString um = umQ->field(QStringLiteral("um")).asString();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select * from repereaviz where um=:pum"));
    q.setParam(QStringLiteral("pum"), um);
    q.open();
    if (!q.isEmpty()) {
        platform::ui::warning(QStringLiteral("Aceasta unitate de masura a fost utilizata cel putin intr-un document.\nNu poate fi stearsa."),
                        QStringLiteral("Mesaj"));
        return false;
    }
    q.close();
    // The value bound to pum above serves this statement too, so both must use the same parameter
    // name.
    q.setSql(QStringLiteral("select * from nomenclator where um=:pum"));
    q.open();
    if (!q.isEmpty()) {
        platform::ui::warning(QStringLiteral("Aceasta unitate de masura este utilizata in nomenclatorul de produse.\nNu poate fi stearsa."),
                        QStringLiteral("Mesaj"));
        return false;
    }
    return true;
}

void TumFM::Stergeunitatedemasura1Click()
{
    if (!umQ->isActive() || umQ->isEmpty())
        return;
    if (!poateStergeUM())
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("delete from um where um=:pum"));
        q.setParam(QStringLiteral("pum"), umQ->field(QStringLiteral("um")).asString());
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la stergerea unitatii de masura."), QString(),
                              platform::ui::Icon::None);
    }
    // Reached after a failed delete as well, so the grid shows what the table holds in either
    // case.
    umQ->close();
    umQ->open();
}

void TumFM::BitBtn1Click()
{
    close();
}

void TumFM::DBGrid1Enter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1);
}

TumFM *umFM()
{
    return platform::ui::instance<TumFM>();
}
