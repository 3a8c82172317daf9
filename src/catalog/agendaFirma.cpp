/*
 * Searches partners by name and shows, for the selected one, five editable notes and the list of
 * its scanned documents. Control runs down a chain of signals: a reopened or moved partner list
 * refills the notes and reopens the scan list, which in turn refreshes the remark shown beside it.
 * Edits live only in the boxes until they are saved, and any reload of the partner list or move
 * within it replaces them. Scans are attached through a separate dialog and removed by deleting
 * their row.
 */
#include "catalog/agendaFirma.h"

#include "admin/ajutorFerestre.h"
#include "app/ataseazaDocumentScanat.h"
#include "app/principal.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TagendaFirmaFM::TagendaFirmaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("agendaFirmaFM"));
    setWindowTitle(QStringLiteral("Agenda firma"));
    resize(1200, 720);

    platform::Database &bd = principalFM()->facturareDB;
    listaFirmeQ = new platform::Query(bd, this);
    // The left joins keep partners that have no county or country. Blanks in the search become
    // wildcards: typing "alfa com" sends "%alfa com%", which turns into "%ALFA%COM%" and finds
    // "ALFA PROD COM". Only the pattern is put in capitals; denfirma is compared as stored.
    // Partners with an enddate are left out.
    listaFirmeQ->setSql(QStringLiteral(
        "SELECT f.*, t.dentara, j.denjudet FROM firma f LEFT JOIN tara t ON t.codtara = f.codtara "
        "LEFT JOIN judet j ON j.codjudet = f.codjudet "
        "where denfirma like replace(upper(:pdenfirma), ' ', '%')  and enddate is null  order by denfirma, denjudet "));
    docScanateQ = new platform::Query(bd, this);
    // Its parameter is the id of the selected partner, set by listaFirmeDSDataChange before each
    // opening.
    docScanateQ->setSql(QStringLiteral("select * from firmascanate where idfirma = :piddoc"));

    Edit1 = new QLineEdit(this);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaFirmeQ);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dateContactMM = new QPlainTextEdit(this);
    istoricMM = new QPlainTextEdit(this);
    mesajFirmaMM = new QPlainTextEdit(this);
    mesajCumparatorMM = new QPlainTextEdit(this);
    adrfirmacorespondentaMM = new QPlainTextEdit(this);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(docScanateQ);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Read-only, since it only mirrors the remark of the selected scan; salveazaAgenda does not
    // write it.
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setReadOnly(true);
    vizualizeazaDocumentScanatBB = new QPushButton(QStringLiteral("Vizualizeaza document scanat"), this);
    BitBtn5 = new QPushButton(QStringLiteral("Ataseaza document scanat"), this);
    PopupMenu1 = new QMenu(this);
    Ataseazadocumentscanata1 = PopupMenu1->addAction(QStringLiteral("Ataseaza document scanat"));
    Stergedocumentscanatatasat1 = PopupMenu1->addAction(QStringLiteral("Sterge document scanat atasat"));
    // The casts give both entries one type, which the braced list needs. The grid and the remark
    // share one menu, and its actions work on the current row of docScanateQ whichever of the two
    // was clicked.
    for (QWidget *w : {static_cast<QWidget *>(DBGrid2), static_cast<QWidget *>(DBMemo1)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { PopupMenu1->popup(w->mapToGlobal(p)); });
    }
    BitBtn1 = new QPushButton(QStringLiteral("Salvez noile valori"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *cautare = new QHBoxLayout;
    cautare->addWidget(new QLabel(QStringLiteral("Cautare dupa denumirea firmei: "), this));
    cautare->addWidget(Edit1, 1);
    cautare->addWidget(new QLabel(QStringLiteral("(contine)"), this));
    cautare->addWidget(afiseazaBB);
    auto *memo = new QGridLayout;
    const struct
    {
        const char *titlu;
        QPlainTextEdit *caseta;
    } memouri[] = {
        {"Date de contact (persoane, adrese, telefoane, etc...)", dateContactMM},
        {"Alte informatii referitoare la firma (istoric, contracte, oricare alte informatii utile)", istoricMM},
        {"Mesaj specific care apare automat pe document in zona de observatii doar pentru firma selectata :",
         mesajFirmaMM},
        {"Mesaj specific care apare automat pe document sub Date cumparator pe factura (in partea dreapta sus) doar "
         "pentru firma selectata :",
         mesajCumparatorMM},
        {"Adresa livrare necesara generare pentru borderou POSTA", adrfirmacorespondentaMM},
    };
    // Boxes fill two columns, each with its label in the row above. Position 3 puts its label at
    // row 2, column 1 and its box at row 3, column 1. Position 4, the last, takes rows 4 and 5 of
    // column 0.
    int pozitie = 0;
    for (const auto &m : memouri) {
        auto *eticheta = new QLabel(QLatin1String(m.titlu), this);
        eticheta->setWordWrap(true);
        memo->addWidget(eticheta, (pozitie / 2) * 2, pozitie % 2);
        memo->addWidget(m.caseta, (pozitie / 2) * 2 + 1, pozitie % 2);
        ++pozitie;
    }
    auto *scanate = new QGridLayout;
    scanate->addWidget(DBGrid2, 0, 0, 3, 1);
    scanate->addWidget(DBMemo1, 0, 1);
    scanate->addWidget(vizualizeazaDocumentScanatBB, 1, 1);
    scanate->addWidget(BitBtn5, 2, 1);
    // Takes the free place next to the fifth note: rows 4 and 5 of column 1. A sixth entry in the
    // table above would land on the same cells.
    memo->addLayout(scanate, 4, 1, 2, 1);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn1);
    butoane->addStretch(1);
    butoane->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cautare);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(memo, 2);
    layout->addLayout(butoane);

    // Capitals appear while typing; the search also converts the whole pattern, so it does not
    // depend on this.
    onKeyPress(Edit1, [](QChar &tasta) { tasta = tasta.toUpper(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { afiseazaBBClick(); });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    // Both signals are connected because a new search and a move in the grid each change the
    // selected partner. The same pair on docScanateQ does this for the remark.
    connect(listaFirmeQ, &platform::Query::reopened, this, [this] { listaFirmeDSDataChange(); });
    connect(listaFirmeQ, &platform::Query::moved, this, [this] { listaFirmeDSDataChange(); });
    connect(docScanateQ, &platform::Query::reopened, this, [this] { afiseazaObservatii(); });
    connect(docScanateQ, &platform::Query::moved, this, [this] { afiseazaObservatii(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(vizualizeazaDocumentScanatBB, &QPushButton::clicked, this, [this] { vizualizeazaDocumentScanatBBClick(); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { vizualizeazaDocumentScanatBBClick(); });
    interfata::laDubluClick(DBMemo1, [this] { vizualizeazaDocumentScanatBBClick(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(Ataseazadocumentscanata1, &QAction::triggered, this, [this] { BitBtn5Click(); });
    connect(Stergedocumentscanatatasat1, &QAction::triggered, this, [this] { Stergedocumentscanatatasat1Click(); });
}

TagendaFirmaFM::~TagendaFirmaFM() = default;

TagendaFirmaFM *agendaFirmaFM()
{
    return platform::ui::instance<TagendaFirmaFM>();
}

// Searches at once with whatever Edit1 holds. An empty box gives the pattern "%%", which lists
// every partner that has a name and no enddate.
void TagendaFirmaFM::FormShow()
{
    afiseazaBBClick();
}

// The name registered here is the same text as the objectName set in the constructor; keep the two
// equal when renaming.
void TagendaFirmaFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(QStringLiteral("agendaFirmaFM"),
                                        QStringLiteral("Agenda firma - preluare diverse informatii despre firme"),
                                        windowTitle(), 1, QString());
    utilityFM()->verificaDreptFereastra(this);
}

// Runs the search again with the current text. Reopening the list also refills the notes through
// its signal, so unsaved edits are replaced. Fields, captions and widths are matched by position,
// six of each.
void TagendaFirmaFM::afiseazaBBClick()
{
    listaFirmeQ->close();
    listaFirmeQ->setParam(QStringLiteral("pdenfirma"), QString(QStringLiteral("%") + Edit1->text() + QStringLiteral("%")));
    listaFirmeQ->open();
    DBGrid1->setColumns({QStringLiteral("denfirma"), QStringLiteral("codfiscal"), QStringLiteral("nrregcom"),
                         QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara")},
                        {QStringLiteral("Denumire firma"), QStringLiteral("Cod Fiscal"),
                         QStringLiteral("Nr.Reg.Comertului"), QStringLiteral("Adresa firma"), QStringLiteral("Judet"),
                         QStringLiteral("Tara")},
                        {260, 100, 110, 260, 110, 90});
}

// Brings everything below the partner grid in line with the selected partner.
void TagendaFirmaFM::listaFirmeDSDataChange()
{
    afiseazaAgenda();
    docScanateQ->close();
    // With no partner found, the query still runs, with id 0, so the scans of the partner shown
    // before do not stay on screen.
    docScanateQ->setParam(QStringLiteral("piddoc"),
                          listaFirmeQ->isEmpty() ? 0 : listaFirmeQ->field(QStringLiteral("idfirma")).asInteger());
    docScanateQ->open();
    DBGrid2->setColumns({QStringLiteral("calefisier")}, {QStringLiteral("Documente scanate")}, {360});
}

// Clears first and returns afterwards when there is no partner, so an empty search leaves empty
// boxes and not the previous partner's notes. Three texts come from the list row; the two messages
// are read separately by partner id.
void TagendaFirmaFM::afiseazaAgenda()
{
    for (QPlainTextEdit *m : {dateContactMM, istoricMM, mesajFirmaMM, mesajCumparatorMM, adrfirmacorespondentaMM})
        m->clear();
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
        return;
    const int idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    dateContactMM->setPlainText(listaFirmeQ->field(QStringLiteral("datecontact")).asString());
    istoricMM->setPlainText(listaFirmeQ->field(QStringLiteral("istoric")).asString());
    adrfirmacorespondentaMM->setPlainText(listaFirmeQ->field(QStringLiteral("adrfirmacorespondenta")).asString());
    mesajFirmaMM->setPlainText(utilityFM()->citesteMesajFirma(idFirma));
    mesajCumparatorMM->setPlainText(utilityFM()->citesteMesajCumparator(idFirma));
}

// An empty scan list blanks the remark, so it cannot be taken for that of another document.
void TagendaFirmaFM::afiseazaObservatii()
{
    DBMemo1->setPlainText(docScanateQ->isActive() && !docScanateQ->isEmpty()
                              ? docScanateQ->field(QStringLiteral("observatii")).asString()
                              : QString());
}

void TagendaFirmaFM::BitBtn1Click()
{
    salveazaAgenda();
}

void TagendaFirmaFM::salveazaAgenda()
{
    // Remembered before the list is closed further down, where it is needed again to find the
    // partner.
    const int idFirma = listaFirmeQ->isActive() && !listaFirmeQ->isEmpty()
                            ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger()
                            : 0;
    platform::Database &bd = principalFM()->facturareDB;
    try {
        // Commit is reached only when the update has not thrown; a DbError leaves this block
        // before it and goes to the warning. All five notes are written together, whether changed
        // or not.
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        q.setSql(QStringLiteral("UPDATE firma  SET datecontact = :pdatecontact, istoric = :pistoric, mesajfirma = "
                                ":pmesajfirma, mesajcumparator = :pmesajcumparator, adrfirmacorespondenta = "
                                ":padrfirmacorespondenta WHERE idfirma = :pidfirma "));
        q.setParam(QStringLiteral("pdatecontact"), dateContactMM->toPlainText());
        q.setParam(QStringLiteral("pistoric"), istoricMM->toPlainText());
        q.setParam(QStringLiteral("pmesajfirma"), mesajFirmaMM->toPlainText());
        q.setParam(QStringLiteral("pmesajcumparator"), mesajCumparatorMM->toPlainText());
        q.setParam(QStringLiteral("padrfirmacorespondenta"), adrfirmacorespondentaMM->toPlainText());
        q.setParam(QStringLiteral("pidfirma"), idFirma);
        q.exec();
        tranzactie.commit();
        platform::ui::message(QStringLiteral("Informatiile au fost salvate."), QStringLiteral("SUCCES"));
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la salvarea datelor.\r\n") + e.message(), QStringLiteral("ERROR"),
                              platform::ui::Icon::Warning);
    }
    // Runs after a failed save too, so the boxes end up showing what the database holds and not
    // the rejected text.
    listaFirmeQ->close();
    listaFirmeQ->open();
    // Reopening loses the selected row, so the partner is looked up again by its key. The notes
    // are then filled explicitly, which keeps them right whether or not the lookup announces a
    // move.
    listaFirmeQ->locate(QStringLiteral("idfirma"), idFirma);
    afiseazaAgenda();
}

// Serves the button and the double clicks on the scan grid and on the remark. A row whose path is
// blank after trimming opens nothing.
void TagendaFirmaFM::vizualizeazaDocumentScanatBBClick()
{
    if (!docScanateQ->isActive() || docScanateQ->isEmpty())
        return;
    const QString cale = docScanateQ->field(QStringLiteral("calefisier")).asString().trimmed();
    if (!cale.isEmpty())
        utilityFM()->deschideAdresaWeb(cale);
}

void TagendaFirmaFM::BitBtn5Click()
{
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
        return;
    // The attaching dialog is told which table and owner column to work with, so all four values
    // must be set before it is shown. Without a selected partner there is no owner id to give,
    // hence the early return.
    TataseazaDocumentScanatFM *ataseaza = ataseazaDocumentScanatFM();
    ataseaza->idProprietar = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    ataseaza->tabelaScanari = QStringLiteral("firmascanate");
    ataseaza->coloanaProprietar = QStringLiteral("idfirma");
    ataseaza->listaScanari = docScanateQ;
    platform::ui::showModal(ataseaza);
    docScanateQ->refresh();
}

// Removes the link between partner and document after a confirmation. The file named in calefisier
// is not touched.
void TagendaFirmaFM::Stergedocumentscanatatasat1Click()
{
    if (!docScanateQ->isActive() || docScanateQ->isEmpty())
        return;
    if (!interfata::intreabaDaNu(QStringLiteral("Atentie!\r\nScanarea selectata va fi stearsa!\r\n\r\nDoriti "
                                                "stergerea legaturii cu fisierul atasat ?"),
                                 QStringLiteral("Atentionare")))
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM firmascanate WHERE idfirmascanate = :piddocscanate"));
    // The key of the scan row itself is used; deleting by idfirma would remove all the scans of
    // the partner.
    q.setParam(QStringLiteral("piddocscanate"), docScanateQ->field(QStringLiteral("idfirmascanate")).asInteger());
    q.exec();
    docScanateQ->refresh();
}
