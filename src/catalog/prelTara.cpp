/*
 * Shows the rows of table tara in a grid and lets the user add or delete one. The grid reads from
 * taraQ, which is opened when the form shows, closed when it closes, and reread after each
 * successful change. Adding and deleting use their own short-lived queries on the same database:
 * each first looks for a row that forbids the change, then writes inside a transaction. A refused
 * or failed change ends with a message and leaves the list as it was.
 */
#include "catalog/prelTara.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the widgets and wires their signals, but only gives taraQ its SQL; the rows are read
// later, in FormShow.
TprelTaraFM::TprelTaraFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelTaraFM"));
    setWindowTitle(QStringLiteral("Adauga Tara"));
    resize(620, 520);

    taraQ = new platform::Query(principalFM()->facturareDB, this);
    taraQ->setSql(QStringLiteral("select * from tara order by dentara"));

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(taraQ);
    // Whole-row selection with editing off makes the grid a plain list, so changes to the table go
    // through the two handlers and their checks.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PopupMenu1 = new QMenu(this);
    StergeTara1 = PopupMenu1->addAction(QStringLiteral("Sterge Tara"));
    // With this policy Qt emits customContextMenuRequested instead of opening a menu itself. The
    // position comes in viewport coordinates, so it is mapped through viewport(); mapping through
    // the grid would shift the menu by the header's size.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *grup = new QGroupBox(QStringLiteral(" Adauga Tara "), this);
    codtaraEB = new QLineEdit(grup);
    denRoEB = new QLineEdit(grup);
    denEnEB = new QLineEdit(grup);
    adaugaBB = new QPushButton(QStringLiteral("Adauga"), grup);
    auto *g = new QGridLayout(grup);
    interfata::adaugaRand(g, 0, QStringLiteral("Cod Tara"), codtaraEB);
    interfata::adaugaRand(g, 1, QStringLiteral("Denumire Tara (RO)"), denRoEB);
    interfata::adaugaRand(g, 2, QStringLiteral("Denumire Tara (EN)"), denEnEB);
    g->addWidget(adaugaBB, 3, 1);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(grup);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    layout->addLayout(jos);

    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
    connect(StergeTara1, &QAction::triggered, this, [this] { StergeTara1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1); });
}

TprelTaraFM::~TprelTaraFM() = default;

TprelTaraFM *prelTaraFM()
{
    return platform::ui::instance<TprelTaraFM>();
}

// Closing before opening runs the select again, so each showing starts from the current table. The
// three lists given to setColumns match by position: dentara, second in the first list, gets the
// second heading and width 220.
void TprelTaraFM::FormShow()
{
    taraQ->close();
    taraQ->open();
    DBGrid1->setColumns({QStringLiteral("codtara"), QStringLiteral("dentara"), QStringLiteral("descreng")},
                        {QStringLiteral("Cod"), QStringLiteral("Denumire tara (RO)"),
                         QStringLiteral("Denumire Tara (EN)")},
                        {60, 220, 220});
}

// Leaves action untouched, so the form closes in whatever way the caller had already set.
void TprelTaraFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    taraQ->close();
}

// Adds one country, passing through three gates: all fields filled, code not yet present, insert
// committed. Failing any of them returns early with the typed text still in the boxes, so the user
// can correct it and try again.
void TprelTaraFM::adaugaBBClick()
{
    // Trimming comes before the empty test, so a field holding only spaces counts as missing and
    // stored values carry no outer blanks.
    const QString cod = codtaraEB->text().trimmed();
    const QString denRo = denRoEB->text().trimmed();
    const QString denEn = denEnEB->text().trimmed();
    if (cod.isEmpty() || denRo.isEmpty() || denEn.isEmpty()) {
        interfata::mesaj(QStringLiteral("Completati toate cele trei campuri solicitate."), QStringLiteral("Mesaj"),
                         platform::ui::Icon::Information);
        return;
    }
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query exista(bd);
    // Both sides are upper-cased, so typing "ro" is refused when "RO" is stored. The insert below
    // still keeps the code in the case it was typed.
    exista.setSql(QStringLiteral("select * from tara where upper(codtara)=:pcodtara"));
    exista.setParam(QStringLiteral("pcodtara"), cod.toUpper());
    exista.open();
    if (!exista.isEmpty()) {
        interfata::mesaj(QStringLiteral("Acest cod de tara exista"), QStringLiteral("Mesaj"));
        return;
    }
    try {
        // Declared inside the try block, so after a DbError the transaction object is already
        // destroyed when the message box opens and does not stay alive while the user reads it.
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        q.setSql(QStringLiteral("insert into tara( codtara, dentara, descreng) values( :pcodtara, :pdentara, :pdescreng)"));
        q.setParam(QStringLiteral("pcodtara"), cod);
        q.setParam(QStringLiteral("pdentara"), denRo);
        q.setParam(QStringLiteral("pdescreng"), denEn);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Adaugare nerealizata."), QStringLiteral("Mesaj"));
        return;
    }
    // Set only after the commit, so a failed insert keeps the previous value for the openers.
    codTaraAdaugat = cod;
    codtaraEB->clear();
    denRoEB->clear();
    denEnEB->clear();
    // The list must be reread before locate can find the new row, which the order by dentara may
    // have placed anywhere.
    taraQ->close();
    taraQ->open();
    taraQ->locate(QStringLiteral("codtara"), cod);
}

// Deletes the current row of the grid unless a row in firma carries its code. The check comes
// before the confirmation, so the user is never asked about a deletion that would then be refused.
void TprelTaraFM::StergeTara1Click()
{
    // isActive is tested first, so isEmpty is not called on a closed query.
    if (!taraQ->isActive() || taraQ->isEmpty()) {
        interfata::mesaj(QStringLiteral("Nu aveti nici o tara in lista"), QStringLiteral("Atentie"));
        return;
    }
    const QString cod = taraQ->field(QStringLiteral("codtara")).asString();
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query firme(bd);
    firme.setSql(QStringLiteral("select * from firma where codtara=:pcodtara"));
    firme.setParam(QStringLiteral("pcodtara"), cod);
    firme.open();
    if (!firme.isEmpty()) {
        QString text = QStringLiteral("Exista in baza de date firme care apartin acestei tari.\n");
        // Names the firms that block the deletion, one per line and indented by two spaces; two
        // firms give the heading line plus two more.
        for (firme.first(); !firme.eof(); firme.next())
            text += QStringLiteral("  ") + firme.field(QStringLiteral("denfirma")).asString() + QStringLiteral("\n");
        interfata::mesaj(text, QString());
        return;
    }
    if (!interfata::intreabaDaNu(QStringLiteral("Vreti sa stergeti ") + taraQ->field(QStringLiteral("dentara")).asString(),
                                 QStringLiteral("Atentie"), platform::ui::Icon::Question))
        return;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        q.setSql(QStringLiteral("delete from tara where codtara=:pcodtara"));
        q.setParam(QStringLiteral("pcodtara"), cod);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Stergere nerealizata. "), QStringLiteral("Atentie"));
        return;
    }
    // Reached only after a commit; a refusal, a declined question or a database error has already
    // returned.
    taraQ->refresh();
}
