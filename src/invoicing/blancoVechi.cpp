/*
 * Shows the register of blank documents generated in a chosen period and lets the user cancel or
 * reprint the selected one. The constructor builds the widgets and the one query, docBlancoQ;
 * showing the window fills the period and runs the query, and the button runs it again. The grid,
 * the cancellation and the printing share that query's current row, so it must be open and not
 * empty before a row is used. Closing the window closes the query, and the next showing opens it
 * again.
 */
#include "invoicing/blancoVechi.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/perioadaCalendar.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Goes through the platform's instance registry, so callers reach the window here and do not
// construct it themselves.
TblancoVechiFM *blancoVechiFM()
{
    return platform::ui::instance<TblancoVechiFM>();
}

TblancoVechiFM::TblancoVechiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("blancoVechiFM"));
    setWindowTitle(QStringLiteral("Documente Blanco"));
    docBlancoQ = new platform::Query(principalFM()->facturareDB, this);
    docBlancoQ->setObjectName(QStringLiteral("docBlancoQ"));
    // Both ends are cast to dates, so the whole last day counts: a blank made at 17:40 on the
    // final day is listed. The inner join leaves out a blank whose kind has no row in tipdoc. The
    // columns idserieblanco, stare, idemicontbanca, a5 and altedate are not shown in the grid; the
    // cancellation and the printing read them from the current row.
    docBlancoQ->setSql(QStringLiteral(
        "SELECT t.descrtipdoc, db.tipdoc, db.idserieblanco, db.nrdoc, db.moment, db.username, db.computername, "
        "CASE WHEN db.stare = 'A' THEN '** ANULAT **' ELSE 'Blanco' END AS descrstare, db.stare, db.idemicontbanca, "
        "db.a5, db.altedate FROM doc_blanco AS db JOIN tipdoc AS t ON t.tipdoc = db.tipdoc "
        "WHERE CAST(db.moment AS date) BETWEEN CAST(:pdatastart AS date) AND CAST(:pdatafinal AS date) "
        "ORDER BY t.descrtipdoc, db.nrdoc, db.moment"));

    auto *grup = new QGroupBox(QStringLiteral("  Lista documentelor Blanco generate in perioada  "), this);
    delaEB = new QLineEdit(grup);
    panalaEB = new QLineEdit(grup);
    // The dates cannot be typed; they reach these fields from code, through the calendar tied to
    // them below and through FormShow.
    for (QLineEdit *e : {delaEB, panalaEB})
        e->setReadOnly(true);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza lista"), grup);
    faraStampilaCB = new QCheckBox(QStringLiteral("Nu tipari stampila"), grup);
    auto *g = new QGridLayout(grup);
    interfata::adaugaRand(g, 0, QStringLiteral("De la data"), delaEB);
    interfata::adaugaRand(g, 0, QStringLiteral("Pana la data"), panalaEB, 2);
    g->addWidget(afiseazaBB, 0, 4);
    g->addWidget(faraStampilaCB, 0, 5);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(docBlancoQ);
    DBGrid1->setColumns({QStringLiteral("descrtipdoc"), QStringLiteral("nrdoc"), QStringLiteral("moment"),
                         QStringLiteral("username"), QStringLiteral("computername"), QStringLiteral("descrstare")},
                        {QStringLiteral("Tip document"), QStringLiteral("Nr.document"), QStringLiteral("Momentul generarii"),
                         QStringLiteral("Utilizator"), QStringLiteral("de la Calculatorul"), QStringLiteral("Stare")},
                        {160, 110, 150, 100, 130, 100});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    PopupMenu1 = new QMenu(this);
    QAction *anulare = PopupMenu1->addAction(QStringLiteral("Anulare document "));
    anulare->setObjectName(QStringLiteral("Anularedocument1"));
    connect(anulare, &QAction::triggered, this, [this] { Anularedocument1Click(); });
    PopupMenu1->addSeparator();
    QAction *afisare = PopupMenu1->addAction(QStringLiteral("Afisare document"));
    afisare->setObjectName(QStringLiteral("Afisaredocumentanulat1"));
    connect(afisare, &QAction::triggered, this, [this] { tiparesteDocumentBlanco(); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in the coordinates of its viewport, so it is the
    // viewport and not the grid that maps it to the screen; otherwise the menu would open shifted
    // by the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addWidget(grup);
    l->addWidget(DBGrid1, 1);
    l->addLayout(jos);
    resize(880, 480);

    leagaPerioadaLaCalendar(this, delaEB, panalaEB);
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TblancoVechiFM::~TblancoVechiFM() = default;

// The period is filled in before the listing runs, because afiseazaBBClick refuses an empty date
// with a message.
void TblancoVechiFM::FormShow()
{
    completeazaPerioadaAzi(delaEB, panalaEB);
    afiseazaBBClick();
}

void TblancoVechiFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    docBlancoQ->close();
}

void TblancoVechiFM::afiseazaBBClick()
{
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Selectati perioada!"), QStringLiteral("Mesaj atentionare"));
        delaEB->setFocus();
        return;
    }
    // Closed first, so that opening it runs the statement again with the new period.
    docBlancoQ->close();
    docBlancoQ->setParam(QStringLiteral("pdatastart"), utilityFM()->convertesteDataPentruSql(delaEB->text()));
    docBlancoQ->setParam(QStringLiteral("pdatafinal"), utilityFM()->convertesteDataPentruSql(panalaEB->text()));
    docBlancoQ->open();
    // Puts back the widths given in the constructor after every listing, dropping what the user
    // changed by dragging. Both lists and the limit 6 must follow the number of columns set there.
    const int latimi[] = {160, 110, 150, 100, 130, 100};
    for (int c = 0; c < 6; ++c)
        DBGrid1->setColumnWidth(c, latimi[c]);
}

void TblancoVechiFM::Anularedocument1Click()
{
    // Also covers a query that was never opened; the lines below read the current row, which has
    // to exist.
    if (!docBlancoQ->isActive() || docBlancoQ->isEmpty()) {
        platform::ui::message(QStringLiteral("Nu aveti nici un document in lista"));
        return;
    }
    const QString intrebare = QStringLiteral("Doriti sa anulati ") + docBlancoQ->field(QStringLiteral("descrtipdoc")).asString()
                              + QLatin1Char(' ') + docBlancoQ->field(QStringLiteral("nrdoc")).asString()
                              + QStringLiteral("\r\n\r\nATENTIE!\r\nUn document odata anulat, ramane anulat definitiv.\r\n\r\n"
                                               "Doriti sa anulati acest document?");
    if (platform::ui::ask({QStringLiteral("Mesaj"), intrebare, platform::ui::Icon::Warning,
                           platform::ui::Yes | platform::ui::No, platform::ui::No})
        == platform::ui::No)
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        // The refresh further down is reached just after a successful commit; on a database error
        // the method leaves with a message and the list stays as it was.
        platform::Transaction t(db);
        platform::Query q(db);
        // Addressed by idserieblanco, not by the printed number. Cancelling a blank that is
        // already cancelled writes the same 'A' again, and nothing in this window sets the state
        // back.
        q.setSql(QStringLiteral("UPDATE doc_blanco SET stare = 'A' WHERE idserieblanco = :pidserieblanco"));
        q.setParam(QStringLiteral("pidserieblanco"), docBlancoQ->field(QStringLiteral("idserieblanco")).asInteger());
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Documentul nu a fost anulat. A aparut eroare in procesul de anulare."),
                              QStringLiteral("Mesaj atentionare"));
        return;
    }
    // The text '** ANULAT **' is computed by the query, so the row shows its new state once the
    // data is read again.
    docBlancoQ->refresh();
}

void TblancoVechiFM::iesireBBClick()
{
    close();
}
