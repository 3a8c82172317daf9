// The tabs under the register's list: the status history of the selected
// invoice, a new dated status for it, and the scanned documents attached.
#include "invoicing/factServVechi.h"

#include "admin/ajutorFerestre.h"
#include "app/ataseazaDocumentScanat.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/tiparireFisiere.h"
#include "common/utility.h"
#include "fiscal/imprimantaMobila.h"
#include "orders/prelSTATUS.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the three tabs and returns the tab widget for the caller to place. The queries
// statusIstoricQ and docScanateQ must already exist, as they are used here, while statusQ is
// created here. The order of the addTab calls is fixed: TabSet1Click picks its work by index, 0
// for history, 1 for new status, 2 for scans.
QTabWidget *TfsVechiFM::construiesteTaburiStatus()
{
    platform::Database &db = principalFM()->facturareDB;
    statusQ = new platform::Query(db, this);
    statusQ->setObjectName(QStringLiteral("statusQ"));
    // Only active statuses can be given to an invoice; the history query has no such filter, so
    // retired ones still show there.
    statusQ->setSql(QStringLiteral("SELECT * FROM status WHERE activa = 1 ORDER BY ordine, denstatus"));
    // Only the text is set here. The document id is bound later, before the query is opened.
    docScanateQ->setSql(QStringLiteral("select * from docscanate where iddoc = :piddoc"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("TabSet1"));

    // History
    istoricStatusPanel = new QWidget;
    DBGrid3 = new platform::ui::DbGrid(istoricStatusPanel);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setDataset(statusIstoricQ);
    DBGrid3->setColumns({QStringLiteral("denstatus"), QStringLiteral("data")},
                        {QStringLiteral("STATUS"), QStringLiteral("Data")}, {150, 80});
    DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBMemo1 = new QPlainTextEdit(istoricStatusPanel);
    DBMemo1->setReadOnly(true);
    auto *li = new QHBoxLayout(istoricStatusPanel);
    li->setContentsMargins(0, 0, 0, 0);
    li->addWidget(DBGrid3, 1);
    li->addWidget(DBMemo1, 1);
    // The notes must follow the history both when the operator changes row and when the query is
    // run again, hence two connections to the same method.
    connect(statusIstoricQ, &platform::Query::moved, this, [this] { afiseazaMemoStatus(); });
    connect(statusIstoricQ, &platform::Query::reopened, this, [this] { afiseazaMemoStatus(); });
    PageControl1->addTab(istoricStatusPanel, QStringLiteral("STATUS document - Istoric"));

    // New status
    statusPanel = new QWidget;
    statusDBLCB = new platform::ui::LookupCombo(statusPanel);
    statusDBLCB->setObjectName(QStringLiteral("DBLookupComboBox1"));
    statusDBLCB->setDataset(statusQ, QStringLiteral("idstatus"), QStringLiteral("denstatus"));
    // Saving takes the status id from the current row of statusQ, not from the combo, so the
    // choice has to be carried over to the query. This relies on combo rows and query rows being
    // in the same order. The signal fires for the operator's choice only, not when code sets the
    // index.
    connect(statusDBLCB, QOverload<int>::of(&QComboBox::activated), this, [this](int rand) {
        if (statusQ->isActive() && rand >= 0 && rand < statusQ->recordCount())
            statusQ->setRecNo(rand);
    });
    dataStatusEB = new QLineEdit(statusPanel);
    // The date cannot be typed, which keeps it in the one format written by the calendar. A click
    // or a key press opens the calendar instead.
    dataStatusEB->setReadOnly(true);
    obsStatusMM = new QPlainTextEdit(statusPanel);
    salveazaStatusBB = new QPushButton(QStringLiteral("   SALVEAZA     STATUS"), statusPanel);
    auto *gs = new QGridLayout(statusPanel);
    gs->setContentsMargins(0, 0, 0, 0);
    gs->addWidget(new QLabel(QStringLiteral("Status"), statusPanel), 0, 0);
    gs->addWidget(statusDBLCB, 0, 1);
    gs->addWidget(new QLabel(QStringLiteral("La data"), statusPanel), 1, 0);
    gs->addWidget(dataStatusEB, 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Observatii"), statusPanel), 0, 2);
    gs->addWidget(obsStatusMM, 1, 2, 2, 1);
    gs->addWidget(salveazaStatusBB, 2, 1);
    interfata::laClick(dataStatusEB, [this] { dataStatusEBClick(); });
    onKeyPress(dataStatusEB, [this](QChar &) { dataStatusEBClick(); });
    connect(salveazaStatusBB, &QPushButton::clicked, this, [this] { salveazaStatusBBClick(); });
    auto *meniuStatus = new QMenu(statusDBLCB);
    connect(meniuStatus->addAction(QStringLiteral("Preluare/Corectie nomenclator STATUS")), &QAction::triggered, this,
            [this] { PreluareCorectienomenclatorSTATUS1Click(); });
    statusDBLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(statusDBLCB, &QWidget::customContextMenuRequested, this,
            [this, meniuStatus](const QPoint &p) { meniuStatus->popup(statusDBLCB->mapToGlobal(p)); });
    PageControl1->addTab(statusPanel, QStringLiteral("Seteaza STATUS document"));

    // Scans
    PanelDocScanate = new QWidget;
    DBGrid2 = new platform::ui::DbGrid(PanelDocScanate);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(docScanateQ);
    DBGrid2->setColumns({QStringLiteral("calefisier")}, {QStringLiteral("Documente scanate")}, {250});
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBMemo2 = new QPlainTextEdit(PanelDocScanate);
    DBMemo2->setReadOnly(true);
    BitBtn5 = new QPushButton(QStringLiteral("Ataseaza document scanat"), PanelDocScanate);
    vizualizeazaDocumentScanatBB = new QPushButton(QStringLiteral("Vizualizeaza document scanat"), PanelDocScanate);
    auto *ls = new QGridLayout(PanelDocScanate);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->addWidget(DBGrid2, 0, 0, 2, 1);
    ls->addWidget(DBMemo2, 0, 1, 2, 1);
    ls->addWidget(BitBtn5, 0, 2);
    ls->addWidget(vizualizeazaDocumentScanatBB, 1, 2);
    // The same idea as for the history notes: the text follows the current scan and is emptied
    // when there is none.
    connect(docScanateQ, &platform::Query::moved, this, [this] {
        DBMemo2->setPlainText(docScanateQ->isActive() && !docScanateQ->isEmpty()
                                  ? docScanateQ->field(QStringLiteral("observatii")).asString()
                                  : QString());
    });
    connect(DBGrid2, &platform::ui::DbGrid::activated, this, [this] { DBGrid2DblClick(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(vizualizeazaDocumentScanatBB, &QPushButton::clicked, this,
            [this] { vizualizeazaDocumentScanatBBClick(); });
    PopupMenu3 = new QMenu(this);
    PopupMenu3->addAction(QStringLiteral("Ataseaza document scanat"), this, [this] { Ataseazadocumentscanata1Click(); });
    PopupMenu3->addAction(QStringLiteral("Sterge document scanat atasat"), this,
                          [this] { Stergedocumentscanatatasat1Click(); });
    // One menu serves the scans and the history alike. Each widget maps the click position itself,
    // because the position arrives in that widget's own coordinates.
    for (QWidget *w : {static_cast<QWidget *>(DBGrid2), static_cast<QWidget *>(DBMemo2), static_cast<QWidget *>(DBGrid3),
                       static_cast<QWidget *>(DBMemo1)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { PopupMenu3->popup(w->mapToGlobal(p)); });
    }
    PageControl1->addTab(PanelDocScanate, QStringLiteral("Scanari atasate"));
    // Connected after the tabs are added: adding the first tab already changes the current index,
    // and an earlier connection would run TabSet1Click in the middle of the build.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { TabSet1Click(); });
    return PageControl1;
}

// Clears the notes when the history is closed or empty, so text of a previous invoice does not
// linger.
void TfsVechiFM::afiseazaMemoStatus()
{
    DBMemo1->setPlainText(statusIstoricQ->isActive() && !statusIstoricQ->isEmpty()
                              ? statusIstoricQ->field(QStringLiteral("observatii")).asString()
                              : QString());
}

// Loads data only for the tab in front. The history is closed on every call and reopened just for
// tab 0, so on the other two tabs it stays closed.
void TfsVechiFM::TabSet1Click()
{
    statusIstoricQ->close();
    const bool areFactura = fsVechiQ->isActive() && !fsVechiQ->isEmpty();
    switch (PageControl1->currentIndex()) {
    case 0:
        // The newest status comes first: by its date, then by moment for statuses with the same
        // date. The left join keeps an entry whose status is no longer in the status table.
        statusIstoricQ->setSql(QStringLiteral("SELECT * FROM statusdoc AS sd LEFT JOIN status AS s ON sd.idstatus = "
                                              "s.idstatus WHERE sd.idfactura = :pidfactura ORDER BY sd.data DESC, "
                                              "sd.moment DESC"));
        // With no invoice under the cursor the query runs for id 0 instead of keeping the previous
        // invoice's id.
        statusIstoricQ->setParam(QStringLiteral("pidfactura"),
                                 areFactura ? fsVechiQ->field(QStringLiteral("idfactura")).asInteger() : 0);
        statusIstoricQ->open();
        afiseazaMemoStatus();
        break;
    case 1:
        // The status list does not depend on the invoice, so it is read once and kept. It is read
        // again after something closes statusQ, as saving a status does.
        if (!statusQ->isActive()) {
            statusQ->open();
            statusDBLCB->reload();
            // Setting the index from code does not emit activated, so the combo is brought in line
            // with the query's current row by hand; -1 leaves it blank when there are no statuses.
            statusDBLCB->setCurrentIndex(statusQ->isEmpty() ? -1 : statusQ->recNo());
        }
        break;
    case 2:
        // The id must be bound before either branch, since both the refresh and the open are meant
        // for the current invoice.
        docScanateQ->setParam(QStringLiteral("piddoc"), areFactura ? fsVechiQ->field(QStringLiteral("iddoc")).asInteger() : 0);
        if (docScanateQ->isActive())
            docScanateQ->refresh();
        else
            docScanateQ->open();
        break;
    default:
        break;
    }
}

// Waits for the modal calendar to close, then writes its date as day.month.year. That text is what
// saving later converts for SQL.
void TfsVechiFM::dataStatusEBClick()
{
    platform::ui::showModal(calendarFM());
    dataStatusEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

// Adds a new row to statusdoc and never changes an old one, so the history grows with each save.
// It needs a date, an invoice under the cursor and a current row in statusQ. After a successful
// save the tabs step from 1 to 2, then from (2 + 1) % 3 to 0, and each step runs TabSet1Click,
// which reloads the scans and then the history.
void TfsVechiFM::salveazaStatusBBClick()
{
    if (dataStatusEB->text().trimmed().isEmpty()) {
        platform::ui::ask({QStringLiteral("ATENTIONARE"), QStringLiteral("Setati data STATUS.!\r\n\r\n"),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        dataStatusEB->setFocus();
        return;
    }
    // A status names an invoice: with an empty list there is none to give it to.
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty() || !statusQ->isActive() || statusQ->isEmpty())
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // The moment column, used to sort the history, is not in this list, so its value is left
        // to the database.
        q.setSql(QStringLiteral("INSERT INTO statusdoc (idfactura, idstatus, observatii, data, username, computername) "
                                "VALUES ( :pidfactura, :pidstatus, :pobservatii, :pdata, :pusername, :pcomputername) "));
        q.setParam(QStringLiteral("pidfactura"), fsVechiQ->field(QStringLiteral("idfactura")).asInteger());
        q.setParam(QStringLiteral("pidstatus"), statusQ->field(QStringLiteral("idstatus")).asInteger());
        q.setParam(QStringLiteral("pobservatii"), obsStatusMM->toPlainText());
        // The field holds day.month.year text, which is converted before it is bound.
        q.setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(dataStatusEB->text()));
        q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
        q.setParam(QStringLiteral("pcomputername"), principalFM()->numeCalculator());
        q.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::ask({QStringLiteral("Eroare la salvare STATUS"),
                           QStringLiteral("Noul STATUS nu a fost salvat.!\r\n\r\n") + e.message(),
                           platform::ui::Icon::Error, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    obsStatusMM->clear();
    // Closing the query makes the next visit to the status tab read the list again and reset the
    // combo to match it.
    statusQ->close();
    reimprospateazaLista();
    // Forward twice: the scans tab, then round to the history with the new row on top.
    for (int i = 0; i < 2; ++i)
        PageControl1->setCurrentIndex((PageControl1->currentIndex() + 1) % PageControl1->count());
}

// Does nothing without a current scan or when its path is blank. The stored path goes to the same
// opener that is used for web addresses.
void TfsVechiFM::vizualizeazaDocumentScanatBBClick()
{
    if (!docScanateQ->isActive() || docScanateQ->isEmpty())
        return;
    const QString cale = docScanateQ->field(QStringLiteral("calefisier")).asString();
    if (cale.trimmed().isEmpty())
        return;
    utilityFM()->deschideAdresaWeb(cale);
}

void TfsVechiFM::DBGrid2DblClick()
{
    vizualizeazaDocumentScanatBBClick();
}

// The attach window is told where to store the scan: the table, the key column and the key value,
// which is the document id and not the invoice id. All of it must be set before the window is
// shown.
void TfsVechiFM::BitBtn5Click()
{
    TataseazaDocumentScanatFM *a = ataseazaDocumentScanatFM();
    a->valoareCheie = fsVechiQ->isActive() && !fsVechiQ->isEmpty() ? fsVechiQ->field(QStringLiteral("iddoc")).asInteger()
                                                                   : 0;
    a->numeTabela = QStringLiteral("docscanate");
    a->coloanaCheie = QStringLiteral("iddoc");
    a->setDateLegat = docScanateQ;
    platform::ui::showModal(a);
    // Whatever happened in the window, the list is read again. If it was never opened, the id is
    // bound first; an open one is refreshed with the id it already has.
    if (docScanateQ->isActive())
        docScanateQ->refresh();
    else {
        docScanateQ->setParam(QStringLiteral("piddoc"), a->valoareCheie);
        docScanateQ->open();
    }
}

void TfsVechiFM::Ataseazadocumentscanata1Click()
{
    BitBtn5Click();
}

// The sale-purchase contract of the selected row: by its invoice, or by its
// document when the row has none.
void TfsVechiFM::Genereazacontractvanzarecumpararelafacturaselectata1Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    // An id of 0 or below counts as no invoice, and the contract is then built from the document
    // id.
    const int idFactura = fsVechiQ->field(QStringLiteral("idfactura")).asInteger();
    if (idFactura > 0)
        TtiparireFisiere::genereazaContractDinFactura(idFactura);
    else
        TtiparireFisiere::genereazaContractDinDocument(fsVechiQ->field(QStringLiteral("iddoc")).asInteger());
}

// The selected invoice as text for the mobile printer.
void TfsVechiFM::TiparestefacturalaIMPRIMANTAMOBILA1Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    // The mobile print is made from the document id, so a row needs no invoice id for it.
    genereazaFacturaImprimantaMobila(fsVechiQ->field(QStringLiteral("iddoc")).asInteger());
}

// Removes the row that links the scan to the document. The file itself is not touched here.
void TfsVechiFM::Stergedocumentscanatatasat1Click()
{
    if (!docScanateQ->isActive() || docScanateQ->isEmpty())
        return;
    // Yes is the default button here, unlike in the question asked before exporting the whole
    // list, so pressing Enter deletes the link.
    if (platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("Atentie!\r\nScanarea selectata va fi stearsa!\r\n\r\nDoriti stergerea "
                                          "legaturii cu fisierul atasat ?"),
                           platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::Yes})
        != platform::ui::Yes)
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM docscanate WHERE iddocscanate = :piddocscanate"));
    // Deletes by the scan's own key, so other scans of the same document stay attached.
    q.setParam(QStringLiteral("piddocscanate"), docScanateQ->field(QStringLiteral("iddocscanate")).asInteger());
    q.exec();
    docScanateQ->refresh();
}

// The statuses may have been edited in the window, so the query is closed and opened again to run
// afresh, and the combo is refilled from it. The query is left open, so a later visit to the
// status tab does not read it again.
void TfsVechiFM::PreluareCorectienomenclatorSTATUS1Click()
{
    platform::ui::showModal(prelStatusFM());
    statusQ->close();
    statusQ->open();
    statusDBLCB->reload();
}
