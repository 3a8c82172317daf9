/*
 * Assigns firms to agents through rows of firmaagent. The upper lists offer the firms that have no
 * agent yet and the agents with their number of firms; the grid below shows existing associations,
 * filtered by agent and firm name. FormShow fills all three, and both saving and deleting an
 * association reload all three, since each change moves a firm between the top list and the grid
 * and alters an agent's count. The lists carry their ids in zero-width columns, from which the
 * save reads them.
 */
#include "catalog/asociereFirmaAgent.h"

#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidgetItem>

TasociereFirmaAgentFM::TasociereFirmaAgentFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("asociereFirmaAgentFM"));
    setWindowTitle(QStringLiteral("Asociere Firma Agent"));
    resize(1000, 680);

    asocieriQ = new platform::Query(principalFM()->facturareDB, this);
    // The statement is set once; later only its two parameters change. Rows whose agent is missing
    // or lacks one of the two names pass the agent test whatever is typed, because of the IS NULL
    // terms. The firm test has no such term, so a row without a matching firm is left out.
    asocieriQ->setSql(QStringLiteral(
        "SELECT fa.*, f.*, a.*, a.nume || ' ' || a.prenume AS denagent FROM firmaagent fa "
        "LEFT JOIN firma f ON f.idfirma = fa.idfirma LEFT OUTER JOIN angajat a ON a.idang = fa.idang "
        "WHERE (UPPER(a.nume) LIKE UPPER(:pnume) OR UPPER(a.prenume) LIKE UPPER(:pnume) OR a.nume IS NULL "
        "OR a.prenume IS NULL) AND UPPER(f.denfirma) LIKE UPPER(:pdenfirma) ORDER BY nume, prenume, denfirma"));

    cautaFirmaEB = new QLineEdit(this);
    listaFirmaLV = new platform::ui::ListView(this);
    // Column 1 holds idfirma at width 0: not shown to the user, but read back by BitBtn1Click. Its
    // position must match the values added in afiseazaFirmeFaraAgent.
    listaFirmaLV->setColumns({QStringLiteral("Firma"), QStringLiteral("idfirma"), QStringLiteral("Adresa")},
                             {280, 0, 220});
    listaAgentiLV = new platform::ui::ListView(this);
    // The same arrangement: BitBtn1Click takes idang from column 1.
    listaAgentiLV->setColumns({QStringLiteral("Agent"), QStringLiteral("idang"), QStringLiteral("Nr. firme")},
                              {220, 0, 70});
    BitBtn1 = new QPushButton(QStringLiteral("SALVEAZA ASOCIEREA"), this);
    agentEB = new QLineEdit(this);
    firmaEB = new QLineEdit(this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(asocieriQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    PopupMenu1 = new QMenu(this);
    Stergeasociereaselectata1 = PopupMenu1->addAction(QStringLiteral("Sterge asocierea selectata"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    BitBtn4 = new QPushButton(QStringLiteral("Exporta lista in fisier EXCEL"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Lista Firme"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Cauta firma"), this), 1, 0);
    layout->addWidget(cautaFirmaEB, 1, 1);
    layout->addWidget(listaFirmaLV, 2, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Lista Agenti"), this), 0, 2);
    layout->addWidget(listaAgentiLV, 1, 2, 2, 2);
    layout->addWidget(BitBtn1, 3, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Asocieri existente Firma - Agent"), this), 4, 0, 1, 4);
    auto *filtre = new QHBoxLayout;
    filtre->addWidget(new QLabel(QStringLiteral("Agent"), this));
    filtre->addWidget(agentEB, 1);
    filtre->addWidget(new QLabel(QStringLiteral("Firma"), this));
    filtre->addWidget(firmaEB, 1);
    layout->addLayout(filtre, 5, 0, 1, 4);
    layout->addWidget(DBGrid1, 6, 0, 1, 4);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn4);
    butoane->addStretch(1);
    butoane->addWidget(iesireBB);
    layout->addLayout(butoane, 7, 0, 1, 4);
    layout->setRowStretch(2, 1);
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);

    // textChanged fires at each change of the text, so the three search boxes filter while the
    // user types.
    connect(cautaFirmaEB, &QLineEdit::textChanged, this, [this] { cautaFirmaEBChange(); });
    connect(agentEB, &QLineEdit::textChanged, this, [this] { agentEBChange(); });
    connect(firmaEB, &QLineEdit::textChanged, this, [this] { firmaEBChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Stergeasociereaselectata1, &QAction::triggered, this, [this] { Stergeasociereaselectata1Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TasociereFirmaAgentFM::~TasociereFirmaAgentFM() = default;

TasociereFirmaAgentFM *asociereFirmaAgentFM()
{
    return platform::ui::instance<TasociereFirmaAgentFM>();
}

// Reloads everything at each showing, since firms, agents or associations may have changed in the
// meantime. The association query may still be open if the window was not left through iesireBB,
// so it is closed first and then opened afresh with the current filter texts.
void TasociereFirmaAgentFM::FormShow()
{
    afiseazaFirmeFaraAgent();
    afiseazaAgenti();
    asocieriQ->close();
    filtreazaAsocieri(agentEB->text(), firmaEB->text());
}

// Puts % around both texts, so they match anywhere in the name. An empty box gives %%, which
// accepts every name that is not null: agent empty and firm sa become %% and %sa%. Both parameters
// are set before the query is opened or refreshed, so the two filters apply together.
void TasociereFirmaAgentFM::filtreazaAsocieri(const QString &agent, const QString &firma)
{
    asocieriQ->setParam(QStringLiteral("pnume"), QString(QStringLiteral("%") + agent + QStringLiteral("%")));
    asocieriQ->setParam(QStringLiteral("pdenfirma"), QString(QStringLiteral("%") + firma + QStringLiteral("%")));
    if (asocieriQ->isActive())
        asocieriQ->refresh();
    else
        asocieriQ->open();
    // The query returns the columns of three tables; this limits the grid to agent, firm and
    // address.
    DBGrid1->setColumns({QStringLiteral("denagent"), QStringLiteral("denfirma"), QStringLiteral("adrfirma")},
                        {QStringLiteral("Agent"), QStringLiteral("Firma"), QStringLiteral("Adresa")},
                        {200, 300, 300});
}

// Lists only firms absent from firmaagent. This is what keeps a firm from getting a second agent
// through this form, as the insert itself makes no check. NOT IN returns no rows at all once the
// subquery yields a null, so idfirma in firmaagent must stay filled.
void TasociereFirmaAgentFM::afiseazaFirmeFaraAgent()
{
    // The search text is a parameter: the statement is one of two fixed texts.
    platform::Query q(principalFM()->facturareDB);
    QString sql = QStringLiteral("SELECT * FROM firma WHERE idfirma NOT IN (SELECT idfirma FROM firmaagent) ");
    const QString cautat = cautaFirmaEB->text().trimmed();
    if (!cautat.isEmpty()) {
        sql += QStringLiteral("AND UPPER(TRIM(denfirma)) LIKE :pdenfirma ");
        // Example: alfa trans becomes %alfa trans%, then %alfa%trans%, then %ALFA%TRANS%. The text
        // is made upper case here, so the SQL applies UPPER only to the column.
        q.setParam(QStringLiteral("pdenfirma"),
                   QString(QStringLiteral("%") + cautat + QStringLiteral("%")).replace(QLatin1Char(' '), QLatin1Char('%')).toUpper());
    }
    q.setSql(sql + QStringLiteral(" ORDER BY denfirma "));
    q.open();
    // The list is rebuilt from nothing and each item starts unticked, so ticks set before a new
    // search do not survive it.
    listaFirmaLV->clear();
    for (q.first(); !q.eof(); q.next()) {
        QTreeWidgetItem *element = listaFirmaLV->addItem(
            q.field(QStringLiteral("denfirma")).asString(),
            {q.field(QStringLiteral("idfirma")).asString(), q.field(QStringLiteral("adrfirma")).asString()});
        element->setCheckState(0, Qt::Unchecked);
    }
}

// The correlated subquery counts the associations of each employee and gives 0 for one without
// firms, who therefore still appears and can be chosen.
void TasociereFirmaAgentFM::afiseazaAgenti()
{
    utilityFM()->incarcaListaAngajati(
        listaAgentiLV, QStringLiteral("SELECT *, (SELECT count(*) FROM firmaagent WHERE firmaagent.idang = a.idang) "
                                      "AS nrfirme FROM angajat As a ORDER BY nume, prenume "));
}

void TasociereFirmaAgentFM::cautaFirmaEBChange()
{
    afiseazaFirmeFaraAgent();
}

// Links every ticked firm to the one selected agent; without a selected agent nothing happens. The
// query is prepared once and run again with new parameters for each firm.
void TasociereFirmaAgentFM::BitBtn1Click()
{
    const int agent = listaAgentiLV->selectedRow();
    if (agent < 0)
        return;
    const int idAng = listaAgentiLV->text(agent, 1).toInt();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("INSERT INTO firmaagent (idfirma, idang) VALUES (:pidfirma, :pidang)"));
    for (int r = 0; r < listaFirmaLV->itemCount(); ++r) {
        if (listaFirmaLV->item(r)->checkState(0) != Qt::Checked)
            continue;
        q.setParam(QStringLiteral("pidfirma"), listaFirmaLV->text(r, 1).toInt());
        q.setParam(QStringLiteral("pidang"), idAng);
        // Caught inside the loop, so one failure does not stop the rest: with three firms ticked
        // and the second refused, a message appears and the third is still tried.
        try {
            q.exec();
        } catch (const platform::DbError &e) {
            platform::ui::message(QStringLiteral("Asocierea nu a fost salvata!\r\n") + e.message(),
                                  QStringLiteral("Eroare salvare"), platform::ui::Icon::Warning);
        }
    }
    // The firms just linked leave the top list, the agent's count grows and the new rows appear in
    // the grid if they match its filters.
    afiseazaFirmeFaraAgent();
    afiseazaAgenti();
    asocieriQ->refresh();
}

// Both boxes are passed because filtreazaAsocieri sets both parameters; the firm filter thus stays
// in force while the agent text changes.
void TasociereFirmaAgentFM::agentEBChange()
{
    filtreazaAsocieri(agentEB->text(), firmaEB->text());
}

void TasociereFirmaAgentFM::firmaEBChange()
{
    filtreazaAsocieri(agentEB->text().trimmed(), firmaEB->text().trimmed());
}

// Deletes the association in the current grid row at once, without a question. The key
// idfirmaagent names that single row, so other firms of the same agent are untouched.
void TasociereFirmaAgentFM::Stergeasociereaselectata1Click()
{
    if (!asocieriQ->isActive() || asocieriQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM firmaagent WHERE idfirmaagent = :pidfirmaagent"));
    q.setParam(QStringLiteral("pidfirmaagent"), asocieriQ->field(QStringLiteral("idfirmaagent")).asInteger());
    q.exec();
    // Comes after the key has been read, since a refresh may change the current row. The reloads
    // that follow offer the firm again at the top, if it fits the search there, and lower the
    // agent's count.
    asocieriQ->refresh();
    afiseazaFirmeFaraAgent();
    afiseazaAgenti();
}

void TasociereFirmaAgentFM::BitBtn4Click()
{
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Lista AGENTI FIRME"), QString());
}

// Closes the association query along with the window; the next FormShow opens it again.
void TasociereFirmaAgentFM::iesireBBClick()
{
    asocieriQ->close();
    close();
}
