// The scanned documents of the register's current note: the list of their
// paths and remarks, attaching, viewing and detaching (the files stay where
// they are).
#include "stock/nirVechi.h"

#include "app/ataseazaDocumentScanat.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

// Builds the panel around one dataset, docScanateQ, which feeds both the grid of paths and the
// read-only remarks box. The buttons, the context menu and the activation of a grid row all end in
// the same three handlers, which read the dataset's current row. Attaching and deleting finish by
// refreshing the dataset, so the list shows what the table now holds. The panel must be built
// before any handler runs, because the handlers use docScanateQ without testing the pointer.
void TnirVechiFM::construiestePanouScanate(QBoxLayout *radacina)
{
    docScanateQ = new platform::Query(principalFM()->facturareDB, this);
    docScanateQ->setObjectName(QStringLiteral("docScanateQ"));
    // The query is only prepared here: :piddoc gets no value and nothing is opened, which is why
    // the readers of the dataset test isActive() before touching a field.
    docScanateQ->setSql(QStringLiteral("select * from docscanate where iddoc = :piddoc"));
    auto *panou = new QGroupBox(this);
    panou->setObjectName(QStringLiteral("PanelDocScanate"));
    auto *g = new QGridLayout(panou);
    DBGrid2 = new platform::ui::DbGrid(panou);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(docScanateQ);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setColumns({QStringLiteral("calefisier")}, {QStringLiteral("Documente scanate")}, {250});
    DBGrid2->setMaximumHeight(80);
    DBMemo1 = new QPlainTextEdit(panou);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(80);
    vizualizeazaDocumentScanatBB = new QPushButton(QStringLiteral("Vizualizeaza document scanat"), panou);
    vizualizeazaDocumentScanatBB->setObjectName(QStringLiteral("vizualizeazaDocumentScanatBB"));
    BitBtn5 = new QPushButton(QStringLiteral("Ataseaza document scanat"), panou);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    // The grid and the remarks box each span two rows, so the two buttons stack beside them in
    // column 2, at rows 0 and 1.
    g->addWidget(DBGrid2, 0, 0, 2, 1);
    g->addWidget(DBMemo1, 0, 1, 2, 1);
    g->addWidget(vizualizeazaDocumentScanatBB, 0, 2);
    g->addWidget(BitBtn5, 1, 2);
    radacina->addWidget(panou);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *ataseaza = PopupMenu2->addAction(QStringLiteral("Ataseaza document scanat"));
    ataseaza->setObjectName(QStringLiteral("Ataseazadocumentscanata1"));
    PopupMenu2->addSeparator();
    QAction *sterge = PopupMenu2->addAction(QStringLiteral("Sterge document scanat atasat"));
    sterge->setObjectName(QStringLiteral("Stergedocumentscanatatasat1"));
    connect(ataseaza, &QAction::triggered, this, [this] { BitBtn5Click(); });
    connect(sterge, &QAction::triggered, this, [this] { Stergedocumentscanatatasat1Click(); });
    // The casts give both pointers one type; without them the braced list has no common element
    // type and the loop does not compile.
    for (QWidget *w : {static_cast<QWidget *>(DBGrid2), static_cast<QWidget *>(DBMemo1)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // w is captured by value, so each connection maps the click through its own widget;
        // popup() needs global coordinates.
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { PopupMenu2->popup(w->mapToGlobal(p)); });
    }
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(vizualizeazaDocumentScanatBB, &QPushButton::clicked, this, [this] { vizualizeazaDocumentScanatBBClick(); });
    connect(DBGrid2, &platform::ui::DbGrid::activated, this, [this] { vizualizeazaDocumentScanatBBClick(); });
    // The text box is not bound to the dataset, so the remark is copied by hand, and cleared when
    // the dataset is closed or has no row.
    auto observatii = [this] {
        DBMemo1->setPlainText(docScanateQ->isActive() && !docScanateQ->isEmpty()
                                  ? docScanateQ->field(QStringLiteral("observatii")).asString()
                                  : QString());
    };
    connect(docScanateQ, &platform::Query::reopened, this, observatii);
    connect(docScanateQ, &platform::Query::moved, this, observatii);
}

void TnirVechiFM::BitBtn5Click()
{
    TataseazaDocumentScanatFM *w = ataseazaDocumentScanatFM();
    // The dialog gets the owner's id, the table, the owner column and the list before it is shown,
    // since showModal returns only once it is closed.
    w->idProprietar = idDocSelectat();
    w->tabelaScanari = QStringLiteral("docscanate");
    w->coloanaProprietar = QStringLiteral("iddoc");
    w->listaScanari = docScanateQ;
    platform::ui::showModal(w);
    // Runs whatever way the dialog ended, as its result is not examined.
    docScanateQ->refresh();
}

void TnirVechiFM::vizualizeazaDocumentScanatBBClick()
{
    if (!docScanateQ->isActive() || docScanateQ->isEmpty())
        return;
    const QString cale = docScanateQ->field(QStringLiteral("calefisier")).asString();
    // A path that is empty or only spaces opens nothing.
    if (!cale.trimmed().isEmpty())
        utilityFM()->deschideAdresaWeb(cale);
}

void TnirVechiFM::Stergedocumentscanatatasat1Click()
{
    if (platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("Atentie!\r\nScanarea selectata va fi stearsa!\r\n\r\nDoriti stergerea "
                                          "legaturii cu fisierul atasat ?"),
                           platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::Yes})
        != platform::ui::Yes)
        return;
    // A separate query runs the DELETE, so docScanateQ keeps its SELECT and can be refreshed
    // afterwards.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM docscanate WHERE iddocscanate = :piddocscanate"));
    // Without a current row the id passed is 0, which avoids reading a field from an empty
    // dataset.
    q.setParam(QStringLiteral("piddocscanate"), docScanateQ->isActive() && !docScanateQ->isEmpty()
                                                    ? docScanateQ->field(QStringLiteral("iddocscanate")).asInteger()
                                                    : 0);
    q.exec();
    docScanateQ->refresh();
}
