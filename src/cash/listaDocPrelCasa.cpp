/*
 * Shows the documents entered for the cash desk and the bank within a period, together with the
 * payments and scans of the selected one, and records new payments. Documents and payments share
 * the table alte_doc_plata: a payment carries its document's id in i_idaltedocplata. listaDocQR
 * drives the window, as its signals lead to listaDocDSDataChange, which reloads the detail
 * queries. Saving or deleting a document or payment ends in redeschideListaLa, which returns to
 * the same row. preiaPlata must run before salveazaPlata, because it opens the payment methods
 * that campModPlata reads.
 */
#include "cash/listaDocPrelCasa.h"

#include "admin/ajutorFerestre.h"
#include "app/ataseazaDocumentScanat.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "cash/alteDocPlataSalvare.h"
#include "cash/registreCasaBanca.h"
#include "catalog/utilityNomenclator.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <cmath>

using platform::ui::Icon;

namespace {

// The date fields hold their text in this form. Each of them goes through convertesteDataPentruSql
// before it reaches a query.
const QString formatData = QStringLiteral("dd.MM.yyyy");

bool esteEnter(int tasta)
{
    // Qt reports the main Enter key and the one on the numeric keypad as two different codes.
    return tasta == Qt::Key_Return || tasta == Qt::Key_Enter;
}

// "%text%" with every blank a wildcard too (partner and group filters).
QString tiparCuBlancuri(const QString &text)
{
    // Only the ends are wrapped here: " ab cd " becomes "%ab cd%". The blanks inside turn into
    // wildcards in the SQL, through replace() in the partner and group conditions; the series
    // condition has no replace() and keeps them. An empty text gives "%%", which matches any value
    // that is not null.
    return QStringLiteral("%") + text.trimmed() + QStringLiteral("%");
}

} // namespace

// Creates the queries first, because the grids bind to them, then the filters, the grids, the
// payment panel, the menus, the layout and the connections. Queries with a fixed text get their
// SQL here. listaDocQR and emiContBancaQ get theirs at each opening, in afiseazaLista and
// deschideContBanca.
TlistaDocPrelCasaFM::TlistaDocPrelCasaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("listaDocPrelCasaFM"));
    setWindowTitle(QStringLiteral("Lista documente preluate prin CASA/BANCA"));
    resize(1300, 720);
    platform::Database &db = principalFM()->facturareDB;
    // The loop goes over the addresses of the members, so that each one receives its own new
    // query.
    for (platform::Query **q : {&listaDocQR, &platiIncasariQR, &docScanateQ, &operatiuneQ, &modPlataQ, &casierieTT,
                                &emiContBancaQ})
        *q = new platform::Query(db, this);
    // Reads the payments of one document from the same table as the documents, by parent id. The
    // left joins keep payments without an operation or a payment method. The parameter is set in
    // listaDocDSDataChange at each change of row.
    platiIncasariQR->setSql(QStringLiteral(
        "SELECT adp.*, op.operatiune, m.descmodplata FROM alte_doc_plata adp LEFT OUTER JOIN operatiune op ON "
        "op.idoperatiune = adp.idoperatiune LEFT OUTER JOIN modplata m ON m.codmodplata = adp.codmodplata WHERE "
        "adp.i_idaltedocplata = :pidaltedocplata ORDER BY adp.data, adp.idaltedocplata"));
    docScanateQ->setSql(QStringLiteral("select * from alte_doc_platascanate where idaltedocplata = :piddoc"));
    operatiuneQ->setSql(QStringLiteral("SELECT idoperatiune, operatiune FROM operatiune ORDER BY idoperatiune"));
    modPlataQ->setSql(QStringLiteral("SELECT * FROM modplata ORDER BY codmodplata"));
    casierieTT->setSql(QStringLiteral("SELECT idcasierie, dencasierie FROM casierie ORDER BY dencasierie"));

    // Filters.
    auto *filtre = new QGroupBox(QStringLiteral("Filtreaza documentele afisate dupa :"), this);
    operatiuneCB = new QCheckBox(QStringLiteral("Operatiune"), filtre);
    operatiuneDBLCB = new platform::ui::LookupCombo(filtre);
    firmaCB = new QCheckBox(QStringLiteral("Firma"), filtre);
    firmaEB = new QLineEdit(filtre);
    serieDocCB = new QCheckBox(QStringLiteral("Serie document"), filtre);
    serieDocEB = new QLineEdit(filtre);
    codGrupaCB = new QCheckBox(QStringLiteral("Cod grupa"), filtre);
    codGrupaEB = new QLineEdit(filtre);
    denumireGrupaCB = new QCheckBox(QStringLiteral("Denumire grupa"), filtre);
    denumireGrupaEB = new QLineEdit(filtre);
    dataCB = new QCheckBox(QStringLiteral("Data"), filtre);
    dataEB = new QLineEdit(filtre);
    // The check boxes start unticked, so their fields start disabled. From then on each box
    // switches its own field.
    for (QWidget *w : std::initializer_list<QWidget *>{operatiuneDBLCB, firmaEB, serieDocEB, codGrupaEB,
                                                       denumireGrupaEB, dataEB})
        w->setEnabled(false);
    dataStartEB = new QLineEdit(this);
    dataFinalEB = new QLineEdit(this);
    for (QLineEdit *e : {dataStartEB, dataFinalEB, dataEB}) {
        // Dates are not typed: alegeData writes them from the calendar, which keeps the text in
        // the form that the conversion for SQL is given.
        e->setReadOnly(true);
        e->setMaximumWidth(100);
    }
    BitBtn1 = new QPushButton(QStringLiteral("Afiseaza"), this);
    {
        auto *g = new QGridLayout(filtre);
        g->addWidget(operatiuneCB, 0, 0);
        g->addWidget(operatiuneDBLCB, 0, 1);
        g->addWidget(firmaCB, 0, 2);
        g->addWidget(firmaEB, 0, 3);
        g->addWidget(serieDocCB, 0, 4);
        g->addWidget(serieDocEB, 0, 5);
        g->addWidget(codGrupaCB, 1, 0);
        g->addWidget(codGrupaEB, 1, 1);
        g->addWidget(denumireGrupaCB, 1, 2);
        g->addWidget(denumireGrupaEB, 1, 3);
        g->addWidget(dataCB, 1, 4);
        g->addWidget(dataEB, 1, 5);
    }

    // The list, the payments of the selected document and its scans.
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaDocQR);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate asks culoareRand for each row's colour while drawing and leaves the font alone.
    // The grid is its parent and so deletes it.
    DBGrid1->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &, QColor &culoare) { culoare = culoareRand(rand); }, DBGrid1));
    platiIncasariDBG = new platform::ui::DbGrid(this);
    platiIncasariDBG->setDataset(platiIncasariQR);
    platiIncasariDBG->setColumns({QStringLiteral("operatiune"), QStringLiteral("descmodplata"), QStringLiteral("data"),
                                  QStringLiteral("seriedoc"), QStringLiteral("valoare"), QStringLiteral("valoareftva"),
                                  QStringLiteral("valoaretva"), QStringLiteral("codvaluta"),
                                  QStringLiteral("cursschimb")},
                                 {QStringLiteral("Operatiune"), QStringLiteral("Mod plata"), QStringLiteral("Data"),
                                  QStringLiteral("Serie doc"), QStringLiteral("Valoare"), QStringLiteral("Val fara TVA"),
                                  QStringLiteral("TVA"), QStringLiteral("Moneda"), QStringLiteral("Curs")});
    platiIncasariDBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    platiIncasariDBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(docScanateQ);
    DBGrid2->setColumns({QStringLiteral("calefisier")}, {QStringLiteral("Documente scanate")}, {260});
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setReadOnly(true);
    BitBtn5 = new QPushButton(QStringLiteral("Ataseaza document scanat"), this);
    vizualizeazaDocumentScanatBB = new QPushButton(QStringLiteral("Vizualizeaza document scanat"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Genereaza Fisier"), this);
    BitBtn3 = new QPushButton(QStringLiteral("I E S I R E"), this);

    // The payment panel, floating over the list.
    Panel2 = new QFrame(this);
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
    Panel2->setToolTip(QStringLiteral("Click pentru a ascunde(inchide) aceasta zona fara a salva preluarea"));
    valDocPlataEB = new QLineEdit(Panel2);
    dataDocPlataEB = new QLineEdit(Panel2);
    serieDocPlataEB = new QLineEdit(Panel2);
    modPlataDBLCB = new platform::ui::LookupCombo(Panel2);
    registruLL = new QLabel(QStringLiteral("Inregistreaza operatiunea in "), Panel2);
    registruCasaBancaLV = registreCasaBanca::creeazaLista(Panel2);
    bancaPanel = new QFrame(Panel2);
    emiContBancaDBLCB = new platform::ui::LookupCombo(bancaPanel);
    // The account starts disabled. deschideContBanca selects it from the payment date.
    emiContBancaDBLCB->setEnabled(false);
    emiBancaLL = new QLabel(bancaPanel);
    casierieLL = new QLabel(QStringLiteral("CASA"), Panel2);
    casierieDBLCB = new platform::ui::LookupCombo(Panel2);
    // The cash desk choice stays hidden until preiaPlata finds that the setting for several desks
    // is on.
    casierieLL->setVisible(false);
    casierieDBLCB->setVisible(false);
    salveazaBB = new QPushButton(QStringLiteral("Salveaza"), Panel2);
    BitBtn4 = new QPushButton(QStringLiteral("Renunta"), Panel2);
    {
        auto *g = new QGridLayout(Panel2);
        interfata::adaugaRand(g, 0, QStringLiteral("Valoarea achitata"), valDocPlataEB);
        interfata::adaugaRand(g, 1, QStringLiteral("Data inregistrare"), dataDocPlataEB);
        interfata::adaugaRand(g, 2, QStringLiteral("Seria/numarul "), serieDocPlataEB);
        interfata::adaugaRand(g, 3, QStringLiteral("Modalitate"), modPlataDBLCB);
        g->addWidget(registruLL, 4, 0, 1, 2);
        g->addWidget(registruCasaBancaLV, 5, 0, 1, 2);
        auto *b = new QHBoxLayout(bancaPanel);
        b->setContentsMargins(0, 0, 0, 0);
        b->addWidget(emiContBancaDBLCB, 1);
        b->addWidget(emiBancaLL, 1);
        g->addWidget(bancaPanel, 6, 0, 1, 2);
        g->addWidget(casierieLL, 7, 0);
        g->addWidget(casierieDBLCB, 7, 1);
        auto *butoane = new QHBoxLayout;
        butoane->addWidget(salveazaBB);
        butoane->addWidget(BitBtn4);
        g->addLayout(butoane, 8, 0, 1, 2);
    }
    // The panel belongs to no layout of the window, so its place and size are given by hand and do
    // not follow a resize. It also has to be raised above the grids when it is shown.
    Panel2->setGeometry(320, 160, 380, 330);
    Panel2->setVisible(false);
    bancaPanel->setVisible(false);

    // Menus.
    PopupMenu1 = new QMenu(this);
    auto *bara = new QMenuBar(this);
    QMenu *functii = bara->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    // The context menu of the list and the menu in the bar get the same two actions, so an action
    // added in this loop appears in both.
    for (QMenu *m : {PopupMenu1, functii}) {
        connect(m->addAction(QStringLiteral("Sterge documentul selectat")), &QAction::triggered, this,
                [this] { stergeDocument(); });
        connect(m->addAction(QStringLiteral("Preia Incasare/Plata la documentul selectat")), &QAction::triggered, this,
                [this] { preiaPlata(); });
    }
    PopupMenu2 = new QMenu(this);
    connect(PopupMenu2->addAction(QStringLiteral("Sterge documentul selectat")), &QAction::triggered, this,
            [this] { stergePlata(); });
    connect(PopupMenu2->addAction(QStringLiteral("Preia Incasare/Plata la documentul selectat")), &QAction::triggered,
            this, [this] { preiaPlata(); });
    PopupMenu3 = new QMenu(this);
    connect(PopupMenu3->addAction(QStringLiteral("Ataseaza document scanat")), &QAction::triggered, this,
            [this] { ataseazaDocumentScanat(); });
    connect(PopupMenu3->addAction(QStringLiteral("Sterge document scanat atasat")), &QAction::triggered, this,
            [this] { stergeDocumentScanat(); });
    // The menu position is mapped from the very widget that sends the signal. For the grids that
    // widget is the viewport, which is why the viewport is passed and not the grid.
    auto cuMeniu = [this](QWidget *w, QMenu *m) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [w, m](const QPoint &p) { m->popup(w->mapToGlobal(p)); });
    };
    cuMeniu(DBGrid1->viewport(), PopupMenu1);
    cuMeniu(platiIncasariDBG->viewport(), PopupMenu2);
    cuMeniu(DBGrid2->viewport(), PopupMenu3);
    cuMeniu(DBMemo1, PopupMenu3);

    // Layout.
    auto *radacina = new QVBoxLayout(this);
    radacina->setMenuBar(bara);
    auto *sus = new QHBoxLayout;
    sus->addWidget(filtre, 1);
    auto *perioada = new QGridLayout;
    interfata::adaugaRand(perioada, 0, QStringLiteral("Data start"), dataStartEB);
    interfata::adaugaRand(perioada, 1, QStringLiteral("Data final"), dataFinalEB);
    perioada->addWidget(BitBtn1, 2, 1);
    sus->addLayout(perioada);
    radacina->addLayout(sus);
    radacina->addWidget(DBGrid1, 3);
    auto *jos = new QHBoxLayout;
    auto *plati = new QVBoxLayout;
    plati->addWidget(new QLabel(QStringLiteral("Plati/Incasari la documentul selectat"), this));
    plati->addWidget(platiIncasariDBG);
    jos->addLayout(plati, 3);
    auto *scanate = new QGridLayout;
    scanate->addWidget(DBGrid2, 0, 0);
    scanate->addWidget(DBMemo1, 0, 1);
    scanate->addWidget(BitBtn5, 1, 0);
    scanate->addWidget(vizualizeazaDocumentScanatBB, 1, 1);
    jos->addLayout(scanate, 2);
    radacina->addLayout(jos, 1);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn2);
    butoane->addStretch(1);
    butoane->addWidget(BitBtn3);
    radacina->addLayout(butoane);

    // Handlers.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { afiseazaLista(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { close(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // The fields are read-only, so a click or a key in one of them opens the calendar.
    for (QLineEdit *e : {dataStartEB, dataFinalEB, dataEB}) {
        interfata::laClick(e, [this, e] { alegeData(e); });
        interfata::laTastaEliberata(e, [this, e] { alegeData(e); });
    }
    const QList<QPair<QCheckBox *, QLineEdit *>> filtreText = {
        {firmaCB, firmaEB}, {serieDocCB, serieDocEB}, {codGrupaCB, codGrupaEB}, {denumireGrupaCB, denumireGrupaEB},
        {dataCB, dataEB}};
    // The pair is captured by value, because the list is local to the constructor and the handlers
    // outlive it.
    for (const auto &f : filtreText)
        connect(f.first, &QCheckBox::clicked, this, [f] { f.second->setEnabled(f.first->isChecked()); });
    connect(operatiuneCB, &QCheckBox::clicked, this, [this] { operatiuneCBClick(); });
    // Moving, reopening and closing all lead to the same reload, so the payments and scans cannot
    // stay behind on a row that is no longer current.
    connect(listaDocQR, &platform::Query::moved, this, [this] { listaDocDSDataChange(); });
    connect(listaDocQR, &platform::Query::reopened, this, [this] { listaDocDSDataChange(); });
    connect(listaDocQR, &platform::Query::closed, this, [this] { listaDocDSDataChange(); });
    // Shows the notes of the current scan and empties the box when there is none. It is tied to
    // three signals below, for otherwise the notes of the previous document would remain.
    auto observatii = [this] {
        DBMemo1->setPlainText(docScanateQ->isActive() && !docScanateQ->isEmpty()
                                  ? docScanateQ->field(QStringLiteral("observatii")).asString()
                                  : QString());
    };
    connect(docScanateQ, &platform::Query::reopened, this, observatii);
    connect(docScanateQ, &platform::Query::moved, this, observatii);
    connect(docScanateQ, &platform::Query::closed, this, observatii);
    connect(BitBtn5, &QPushButton::clicked, this, [this] { ataseazaDocumentScanat(); });
    connect(vizualizeazaDocumentScanatBB, &QPushButton::clicked, this, [this] { vizualizeazaDocumentScanatBBClick(); });
    connect(DBGrid2, &platform::ui::DbGrid::activated, this, [this] { vizualizeazaDocumentScanatBBClick(); });
    interfata::laDubluClick(DBMemo1, [this] { vizualizeazaDocumentScanatBBClick(); });

    // The payment panel's controls.
    connect(modPlataDBLCB, &QComboBox::currentIndexChanged, this, [this](int) {
        if (modPlataQ->isActive())
            bifeazaRegistre(campModPlata(QStringLiteral("doccasa")), campModPlata(QStringLiteral("docbanca")));
    });
    connect(registruCasaBancaLV, &QTreeWidget::itemChanged, this, [this] { registruCasaBancaLVClick(); });
    interfata::laTastaEliberata(registruCasaBancaLV, [this] {
        // isHidden() tells whether the list itself was hidden, which afiseazaRegistre does when
        // bank registers are not in use. Without the test a key could bring the bank panel back.
        if (!registruCasaBancaLV->isHidden())
            bancaPanel->setVisible(bifaBanca());
    });
    // Entering the field opens the calendar at once and then passes the focus to the amount, since
    // nothing can be typed here.
    interfata::laIntrare(dataDocPlataEB, [this] {
        alegeData(dataDocPlataEB);
        valDocPlataEB->setFocus();
    });
    onKeyDown(dataDocPlataEB, [this](int t, Qt::KeyboardModifiers) {
        if (esteEnter(t)) {
            valDocPlataEB->setFocus();
            return true;
        }
        return false;
    });
    // Enter is left to the key handler above. Any other key is dropped and opens the calendar
    // instead.
    onKeyPress(dataDocPlataEB, [this](QChar &k) {
        if (k == QChar(13))
            return;
        k = QChar();
        alegeData(dataDocPlataEB);
        valDocPlataEB->setFocus();
    });
    dataDocPlataEB->setReadOnly(true);
    // Another date can mean other valid bank accounts, so they are read again at each change.
    connect(dataDocPlataEB, &QLineEdit::textChanged, this, [this] { dataDocPlataEBChange(); });
    serieDocPlataEB->setValidator(nullptr);
    connect(serieDocPlataEB, &QLineEdit::textEdited, this, [this](const QString &t) {
        // setText puts the cursor at the end, so its place is kept and restored. Without this,
        // correcting a letter in the middle would throw the cursor to the end. setText does not
        // emit textEdited, so the handler does not call itself.
        const int poz = serieDocPlataEB->cursorPosition();
        serieDocPlataEB->setText(t.toUpper());
        serieDocPlataEB->setCursorPosition(poz);
    });
    // Blanks are dropped as they are typed.
    onKeyPress(serieDocPlataEB, [](QChar &k) {
        if (k == QLatin1Char(' '))
            k = QChar();
    });
    // Enter walks through the panel: from the series to the date, from the date to the amount,
    // from the amount to the Save button.
    onKeyDown(serieDocPlataEB, [this](int t, Qt::KeyboardModifiers) {
        if (esteEnter(t))
            dataDocPlataEB->setFocus();
        return esteEnter(t);
    });
    // The separators are held in settings reached from the whole program, so they are set again on
    // entering the field, before the amount is typed and read.
    interfata::laIntrare(valDocPlataEB, [] {
        platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
        platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
    });
    onKeyPress(valDocPlataEB, [](QChar &k) {
        // The dot becomes a comma before the test below, so "12.5" is entered as "12,5" and the
        // dot is not refused. The codes 8 and 13 let Backspace and Enter through.
        if (k == QLatin1Char('.'))
            k = QLatin1Char(',');
        if (k.isDigit() || k == QLatin1Char(',') || k == QLatin1Char('-') || k == QChar(8) || k == QChar(13))
            return;
        platform::ui::ask({QStringLiteral("Mesaj"), QStringLiteral("Valoarea accepta numai CIFRE !"), Icon::None,
                           platform::ui::Ok, platform::ui::Ok});
        k = QChar();
    });
    onKeyDown(valDocPlataEB, [this](int t, Qt::KeyboardModifiers) {
        if (esteEnter(t))
            salveazaBB->setFocus();
        return esteEnter(t);
    });
    onExit(valDocPlataEB, [this] { valDocPlataEBExit(); });
    // The bank name follows the selected account. locate() moves the query to that account's row,
    // from which the name is read. With the query closed or the account not found, the label is
    // emptied.
    connect(emiContBancaDBLCB, &QComboBox::currentIndexChanged, this, [this](int) {
        emiBancaLL->setText(emiContBancaQ->isActive() && emiContBancaQ->locate(QStringLiteral("idemicontbanca"),
                                                                                 emiContBancaDBLCB->keyValue())
                                ? emiContBancaQ->field(QStringLiteral("denbanca")).asString()
                                : QString());
    });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaPlata(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { Panel2->setVisible(false); });
    // A click on the panel's free area hides it just as Renunta does. Nothing is written, and the
    // texts already entered stay in the fields.
    interfata::laClick(Panel2, [this] { Panel2->setVisible(false); });
}

TlistaDocPrelCasaFM::~TlistaDocPrelCasaFM() = default;

TlistaDocPrelCasaFM *listaDocPrelCasaFM()
{
    return platform::ui::instance<TlistaDocPrelCasaFM>();
}

void TlistaDocPrelCasaFM::alegeData(QLineEdit *camp)
{
    // The calendar is modal, and its date is taken however it was closed. For the payment date,
    // setText also triggers the reload of the bank accounts.
    platform::ui::showModal(calendarFM());
    camp->setText(calendarFM()->citesteData().toString(formatData));
}

void TlistaDocPrelCasaFM::FormShow()
{
    // The desks are opened only to see whether there are any. The result is the width of the desk
    // column, 70 or 0, which must be known before afiseazaLista lays out the grid.
    casierieTT->close();
    casierieTT->open();
    latimeCasa = casierieTT->isEmpty() ? 0 : 70;
    casierieTT->close();
    afiseazaLista();
    // Matches the dots in formatData.
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    // With no payment date chosen yet, the accounts valid today are offered.
    deschideContBanca(dataDocPlataEB->text().trimmed().isEmpty() ? QDate::currentDate().toString(formatData)
                                                                 : dataDocPlataEB->text().trimmed());
}

void TlistaDocPrelCasaFM::FormClose(platform::ui::CloseAction &)
{
    // Closing the list signals listaDocDSDataChange, which finds it inactive and so does not
    // reopen the details.
    for (platform::Query *q : {listaDocQR, platiIncasariQR, emiContBancaQ})
        q->close();
}

void TlistaDocPrelCasaFM::deschideContBanca(const QString &data)
{
    // The chosen account is remembered before the combo is filled again, so that changing the date
    // keeps it as long as it is still valid.
    const QString ales = emiContBancaDBLCB->keyValue();
    emiContBancaQ->close();
    // Only accounts marked implicit whose period covers the date are read. Both ends count: an
    // account that ends on 31.03 is offered for 31.03 but not for 01.04. An account without an end
    // date stays open.
    emiContBancaQ->setSql(QStringLiteral(
        "SELECT e.idemicontbanca, e.nrcont, b.denbanca FROM emicontbanca e JOIN banca b ON b.idbanca = e.idbanca "
        "WHERE e.implicit = '1' AND e.startdate <= CAST(:pdata AS DATE) AND (e.enddate >= CAST(:pdata AS DATE) OR "
        "e.enddate IS NULL) ORDER BY e.ordine, e.idemicontbanca"));
    emiContBancaQ->setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(data));
    emiContBancaQ->open();
    emiContBancaDBLCB->setDataset(emiContBancaQ, QStringLiteral("idemicontbanca"), QStringLiteral("nrcont"));
    // When nothing was chosen before, or the old account is not valid on the new date, the first
    // one by ordine is taken. -1 leaves the combo without a selection when no account matches.
    if (ales.isEmpty() || !emiContBancaDBLCB->setKeyValue(ales))
        emiContBancaDBLCB->setCurrentIndex(emiContBancaQ->isEmpty() ? -1 : 0);
}

// --- The list ---

QString TlistaDocPrelCasaFM::construiesteSqlLista() const
{
    // restplata is worked out here and culoareRand depends on its three cases. A payment row gets
    // NULL. A document with doccasa NULL, or with a payment method not marked for the cash desk,
    // gets its value less the sum of its payments: 100 with payments of 30 and 20 leaves 50, and
    // an overpaid one goes below zero. Any other document gets 0, as paid on the spot. The period
    // includes both of its end days.
    QString sql = QStringLiteral(
        "SELECT adp.*, CAST(CASE WHEN adp.doccasa = 1 THEN 'X' ELSE '' END AS varchar(254)) AS xdoccasa, "
        "CAST(CASE WHEN adp.docbanca = 1 THEN 'X' ELSE '' END AS varchar(254)) AS xdocbanca, "
        "CASE WHEN adp.tipdoc IS NOT NULL THEN (SELECT t.descrtipdoc FROM tipdoc t WHERE t.tipdoc = adp.tipdoc) "
        "ELSE (SELECT m.descmodplata FROM modplata m WHERE m.codmodplata = adp.codmodplata) END AS descrtipdoc, "
        "CASE WHEN adp.i_idaltedocplata IS NOT NULL THEN (SELECT COALESCE(op.operatiune, '') || ' la documentul ' || "
        "COALESCE(d.seriedoc, '') || '/' || COALESCE(CAST(d.data AS text), '') FROM alte_doc_plata d WHERE "
        "d.idaltedocplata = adp.i_idaltedocplata) END AS legatura, "
        "CASE WHEN adp.doccasa = 1 THEN op.operatiune ELSE '' END AS operatiune, "
        "CASE WHEN adp.docbanca = 1 THEN (SELECT ob.operatiune FROM operatiune ob WHERE ob.idoperatiune = "
        "adp.idoperatiunebanca) ELSE '' END AS operatiunebanca, "
        "(SELECT b.denbanca FROM emicontbanca e JOIN banca b ON b.idbanca = e.idbanca WHERE e.idemicontbanca = "
        "adp.idemicontbanca) AS denbanca, (SELECT e.nrcont FROM emicontbanca e WHERE e.idemicontbanca = "
        "adp.idemicontbanca) AS nrcont, "
        "f.denfirma, f.adrfirma, f.codfiscal, f.nrregcom, g.codgrupa, g.dengrupa, "
        "(SELECT c.dencasierie FROM casierie c WHERE c.idcasierie = adp.idcasierie) AS dencasierie, "
        "CASE WHEN adp.i_idaltedocplata IS NOT NULL THEN NULL "
        "WHEN adp.doccasa IS NULL OR (adp.codmodplata IS NOT NULL AND adp.codmodplata NOT IN (SELECT m.codmodplata "
        "FROM modplata m WHERE m.doccasa = 1)) THEN adp.valoare - COALESCE((SELECT sum(x.valoare) FROM "
        "alte_doc_plata x WHERE x.i_idaltedocplata = adp.idaltedocplata), 0) ELSE 0 END AS restplata "
        "FROM alte_doc_plata adp LEFT OUTER JOIN operatiune AS op ON op.idoperatiune = adp.idoperatiune "
        "LEFT OUTER JOIN firma AS f ON f.idfirma = adp.idfirma LEFT OUTER JOIN grupa AS g ON g.idgrupa = adp.idgrupa "
        " WHERE adp.data >= CAST(:pdatastart AS DATE) AND adp.data <= CAST(:pdatafinal AS DATE) ");
    // Each ticked filter adds its own condition and parameter. seteazaParametriLista tests the
    // same boxes, so a filter added or changed here needs the same change there.
    if (operatiuneCB->isChecked())
        sql += QStringLiteral(" AND adp.idoperatiune = :pidoperatiune");
    // Each blank becomes a wildcard: "ab cd" finds names that contain "ab" and, later on, "cd", in
    // upper or lower case.
    if (firmaCB->isChecked())
        sql += QStringLiteral(" AND upper(denfirma) LIKE replace(upper(:pdenfirma), ' ', '%')");
    if (serieDocCB->isChecked())
        sql += QStringLiteral(" AND upper(adp.seriedoc) LIKE upper(:pseriedoc)");
    if (codGrupaCB->isChecked())
        sql += QStringLiteral(" AND upper(codgrupa) LIKE replace(upper(:pcodgrupa), ' ', '%')");
    if (denumireGrupaCB->isChecked())
        sql += QStringLiteral(" AND upper(dengrupa) LIKE replace(upper(:pdengrupa), ' ', '%')");
    if (dataCB->isChecked())
        sql += QStringLiteral(" AND adp.data = CAST(:pdata AS DATE)");
    return sql + QStringLiteral(" ORDER BY data, denfirma, operatiune, operatiunebanca, codgrupa");
}

void TlistaDocPrelCasaFM::seteazaParametriLista(platform::Query *q) const
{
    TutilityFM *u = utilityFM();
    // The two ends of the period are set in every case, so afiseazaLista fills both fields before
    // it calls this.
    q->setParam(QStringLiteral("pdatastart"), u->convertesteDataPentruSql(dataStartEB->text().trimmed()));
    q->setParam(QStringLiteral("pdatafinal"), u->convertesteDataPentruSql(dataFinalEB->text().trimmed()));
    // A parameter is set only when its box is ticked, because only then does the SQL contain it.
    // With nothing chosen in the combo, toInt() gives 0.
    if (operatiuneCB->isChecked())
        q->setParam(QStringLiteral("pidoperatiune"), operatiuneDBLCB->keyValue().toInt());
    if (firmaCB->isChecked())
        q->setParam(QStringLiteral("pdenfirma"), tiparCuBlancuri(firmaEB->text()));
    if (serieDocCB->isChecked())
        q->setParam(QStringLiteral("pseriedoc"), tiparCuBlancuri(serieDocEB->text()));
    if (codGrupaCB->isChecked())
        q->setParam(QStringLiteral("pcodgrupa"), tiparCuBlancuri(codGrupaEB->text()));
    if (denumireGrupaCB->isChecked())
        q->setParam(QStringLiteral("pdengrupa"), tiparCuBlancuri(denumireGrupaEB->text()));
    if (dataCB->isChecked())
        q->setParam(QStringLiteral("pdata"), u->convertesteDataPentruSql(dataEB->text().trimmed()));
}

void TlistaDocPrelCasaFM::afiseazaLista()
{
    listaDocQR->close();
    // The text is built again at each display because the ticked filters decide which conditions
    // it holds.
    listaDocQR->setSql(construiesteSqlLista());
    // If either end of the period is empty, both are set to the calendar's date, so the list then
    // covers that single day. A date already present in the other field is replaced too.
    if (dataStartEB->text().trimmed().isEmpty() || dataFinalEB->text().trimmed().isEmpty()) {
        const QString zi = calendarFM()->citesteData().toString(formatData);
        dataStartEB->setText(zi);
        dataFinalEB->setText(zi);
    }
    seteazaParametriLista(listaDocQR);
    listaDocQR->open();
    // Names, titles and widths are three parallel lists, and a new column needs an entry at the
    // same position in each. listaDocDSDataChange hides columns 0, 2 and 4 by number, so these
    // positions must not shift without a change there.
    DBGrid1->setColumns(
        {QStringLiteral("dencasierie"), QStringLiteral("operatiune"), QStringLiteral("xdoccasa"),
         QStringLiteral("operatiunebanca"), QStringLiteral("xdocbanca"), QStringLiteral("denbanca"),
         QStringLiteral("nrcont"), QStringLiteral("data"), QStringLiteral("descrieredoc"), QStringLiteral("denfirma"),
         QStringLiteral("codfiscal"), QStringLiteral("codgrupa"), QStringLiteral("dengrupa"),
         QStringLiteral("descrtipdoc"), QStringLiteral("seriedoc"), QStringLiteral("valoare"),
         QStringLiteral("valoareftva"), QStringLiteral("valoaretva"), QStringLiteral("codvaluta"),
         QStringLiteral("cotatva"), QStringLiteral("restplata"), QStringLiteral("datascadenta"),
         QStringLiteral("legatura")},
        {QStringLiteral("Casa"), QStringLiteral("Op. CASA"), QStringLiteral("CASA"), QStringLiteral("Op. BANCA"),
         QStringLiteral("BANCA"), QStringLiteral("Banca"), QStringLiteral("CONT"), QStringLiteral("Data"),
         QStringLiteral("Explicatii"), QStringLiteral("Firma"), QStringLiteral("CIF"), QStringLiteral("Cod grupa"),
         QStringLiteral("Denumire grupa"), QStringLiteral("Document"), QStringLiteral("Serie doc"),
         QStringLiteral("Valoare totala"), QStringLiteral("Fara TVA"), QStringLiteral("TVA"), QStringLiteral("Moneda"),
         QStringLiteral("Cota TVA"), QStringLiteral("Rest plata"), QStringLiteral("Scadenta"),
         QStringLiteral("Referitor la")},
        {latimeCasa, 80, 0, 80, 0, 100, 150, 80, 200, 180, 90, 70, 120, 100, 90, 90, 80, 70, 50, 55, 80, 80, 220});
    // The signal sent by open() came before the columns were set, so the hiding of columns is
    // repeated on the new layout.
    listaDocDSDataChange();
}

QColor TlistaDocPrelCasaFM::culoareRand(int rand) const
{
    auto camp = [this, rand](const char *nume) {
        // The column is found by name, so the order of the SELECT does not matter. If the name is
        // not in the result, an empty field is returned and drawing goes on.
        const int c = listaDocQR->fieldIndex(QLatin1String(nume));
        return c < 0 ? platform::Field(QString(), QVariant()) : listaDocQR->fieldAt(rand, c);
    };
    // The rules in order, the last that applies winning: a payment row teal,
    // a document with nothing paid black, one partly paid or overpaid red,
    // one paid (or paid on the spot) green.
    QColor culoare = Qt::black;
    // A filled parent id marks the row as a payment and not as a document.
    const bool plata = camp("i_idaltedocplata").asInteger() > 0;
    const platform::Field rest = camp("restplata");
    const double r = rest.asFloat();
    if (plata)
        culoare = Qt::blue;
    if (r != 0)
        culoare = Qt::red;
    // The rest is rounded to a whole number, so a document with 0.40 left counts as paid and turns
    // green. With 40 left out of 100 it keeps the red set above.
    if (std::nearbyint(r) == 0)
        culoare = QColor(0, 128, 0);
    // The whole value still being owed means that nothing was paid: 100 left of 100 goes back to
    // black. The null test keeps rows without a rest out of the comparison.
    if (!rest.isNull() && r == camp("valoare").asFloat())
        culoare = Qt::black;
    // This test must stay last. The rest of a payment row is NULL, and the rules above would give
    // it the colour of a document.
    if (plata)
        culoare = QColor(0, 128, 128);
    return culoare;
}

int TlistaDocPrelCasaFM::idDocumentSelectat() const
{
    // Returns 0 for a closed or empty list. The methods that write to alte_doc_plata by this id
    // stop when it is not above 0.
    return listaDocQR->isActive() && !listaDocQR->isEmpty()
        ? listaDocQR->field(QStringLiteral("idaltedocplata")).asInteger()
        : 0;
}

// Brings the details in line with the current row. It is reached through the list's signals and
// also called directly after reloads, so it must give the same result when run several times.
void TlistaDocPrelCasaFM::listaDocDSDataChange()
{
    // The grid lays its columns out again at each opening: the two register
    // marks are never shown, the cash desk only where cash desks exist.
    DBGrid1->setColumnHidden(0, latimeCasa == 0);
    DBGrid1->setColumnHidden(2, true);
    DBGrid1->setColumnHidden(4, true);
    const int id = idDocumentSelectat();
    // The payments are closed before the new id is set and opened again only if the list is open.
    // With an empty list the id is 0.
    platiIncasariQR->close();
    platiIncasariQR->setParam(QStringLiteral("pidaltedocplata"), id);
    docScanateQ->setParam(QStringLiteral("piddoc"), id);
    // When the list has just been closed there is no document to show, and the payments stay
    // closed.
    if (!listaDocQR->isActive())
        return;
    platiIncasariQR->open();
    office::reimprospateazaSetDate(docScanateQ);
}

void TlistaDocPrelCasaFM::redeschideListaLa(int id)
{
    // The query keeps the SQL and parameters of the last afiseazaLista. Filters changed since then
    // take effect only when the user asks for the list again.
    listaDocQR->close();
    listaDocQR->open();
    // A row that no longer exists leaves the list on its first row.
    listaDocQR->locate(QStringLiteral("idaltedocplata"), id);
    // The signal of the reopening came while the first row was current, so the details are read
    // once more for the row found above.
    listaDocDSDataChange();
}

void TlistaDocPrelCasaFM::operatiuneCBClick()
{
    // The operations are loaded when the box is ticked and the combo is still empty, and the first
    // one is selected, so the filter has a value at once.
    if (operatiuneCB->isChecked() && operatiuneDBLCB->currentText().isEmpty()) {
        operatiuneDBLCB->setEnabled(true);
        operatiuneQ->close();
        operatiuneQ->open();
        operatiuneDBLCB->setDataset(operatiuneQ, QStringLiteral("idoperatiune"), QStringLiteral("operatiune"));
        operatiuneDBLCB->setCurrentIndex(operatiuneQ->isEmpty() ? -1 : 0);
        return;
    }
    // Unticking closes the query and binds the combo to it again. The branch above opens the list
    // only when the combo has no text.
    operatiuneQ->close();
    operatiuneDBLCB->setDataset(operatiuneQ, QStringLiteral("idoperatiune"), QStringLiteral("operatiune"));
    operatiuneDBLCB->setEnabled(false);
}

// --- Deleting ---

void TlistaDocPrelCasaFM::stergeDocument()
{
    const int id = idDocumentSelectat();
    if (id <= 0)
        return;
    platform::Database &db = principalFM()->facturareDB;
    platform::Query n(db);
    // Counts the payments that point to the selected document. The count decides between a plain
    // deletion and one that asks first.
    n.setSql(QStringLiteral("SELECT count(*) AS nr FROM alte_doc_plata WHERE i_idaltedocplata IN ( SELECT "
                            "idaltedocplata FROM alte_doc_plata WHERE idaltedocplata = :pidaltedocplata  )"));
    n.setParam(QStringLiteral("pidaltedocplata"), id);
    n.open();
    platform::Query q(db);
    // A document without payments is deleted without a question. So is a payment selected in the
    // main list, as long as no row points to it.
    if (n.field(QStringLiteral("nr")).asInteger() == 0) {
        q.setSql(QStringLiteral("delete from alte_doc_plata where idaltedocplata = :pidaltedocplata "));
    } else {
        // The preselected answer is No, because a Yes also deletes all the payments of the
        // document.
        if (platform::ui::ask({QStringLiteral("Atentionare"),
                               QStringLiteral("ATENTIE! Documentul selectat are plati/incasari specificate!\r\n\r\nSe vor "
                                              "sterge toate documentele de incasare/plata preluate la acesta!\r\n\r\n"
                                              "CONTINUATI STERGEREA ?"),
                               Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            == platform::ui::No)
            return;
        // The document and its payments in one statement.
        q.setSql(QStringLiteral("delete from alte_doc_plata where idaltedocplata = :pidaltedocplata OR "
                                "i_idaltedocplata = :pidaltedocplata"));
    }
    // Both statements use the same parameter name, so it is set once for either of them.
    q.setParam(QStringLiteral("pidaltedocplata"), id);
    q.exec();
    redeschideListaLa(id);
}

void TlistaDocPrelCasaFM::stergePlata()
{
    // The payments grid has its own menu, which can also be opened when the document has no
    // payments.
    if (!platiIncasariQR->isActive() || platiIncasariQR->isEmpty())
        return;
    if (platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("ATENTIE! Documentul de incasare/plata selectat va fi sters!\r\n\r\n"
                                          "CONTINUATI STERGEREA ?"),
                           Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
        == platform::ui::No)
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("delete from alte_doc_plata where idaltedocplata = :pidaltedocplata "));
    // The id comes from the payments grid, not from the main list, so the document itself stays.
    q.setParam(QStringLiteral("pidaltedocplata"), platiIncasariQR->field(QStringLiteral("idaltedocplata")).asInteger());
    q.exec();
    // The document's id is read before redeschideListaLa closes the list. The list has to be
    // reloaded too, because the deleted payment changes the document's rest and its colour.
    redeschideListaLa(idDocumentSelectat());
}

// --- The payment panel ---

int TlistaDocPrelCasaFM::campModPlata(const QString &camp) const
{
    // Finds the chosen method in modPlataQ and reads one of its columns. With the query closed, no
    // method chosen or the method not found, the result is 0, which the callers treat as not
    // marked. That is why preiaPlata opens the query before the ticks are set.
    if (!modPlataQ->isActive() || modPlataDBLCB->keyValue().isEmpty()
        || !modPlataQ->locate(QStringLiteral("codmodplata"), modPlataDBLCB->keyValue()))
        return 0;
    return modPlataQ->field(camp).asInteger();
}

// This and the next three methods only pass the panel's list on to registreCasaBanca, so the rules
// about its rows stay in one place.
bool TlistaDocPrelCasaFM::bifaCasa() const
{
    return registreCasaBanca::bifaCasa(registruCasaBancaLV);
}

bool TlistaDocPrelCasaFM::bifaBanca() const
{
    return registreCasaBanca::bifaBanca(registruCasaBancaLV);
}

void TlistaDocPrelCasaFM::seteazaBifaCasa(bool bifat)
{
    registreCasaBanca::seteazaBifaCasa(registruCasaBancaLV, bifat);
}

void TlistaDocPrelCasaFM::seteazaBifaBanca(bool bifat)
{
    registreCasaBanca::seteazaBifaBanca(registruCasaBancaLV, bifat);
}

void TlistaDocPrelCasaFM::bifeazaRegistre(int docCasa, int docBanca)
{
    // Setting a tick would emit itemChanged and run registruCasaBancaLVClick between the two
    // changes. As the signals are blocked, the bank panel has to be updated by hand at the end.
    const QSignalBlocker blocare(registruCasaBancaLV);
    // Only the value 1 sets the tick, so the 0 that campModPlata gives without a method clears
    // both.
    seteazaBifaCasa(docCasa == 1);
    seteazaBifaBanca(docBanca == 1);
    bancaPanel->setVisible(bifaBanca());
}

void TlistaDocPrelCasaFM::registruCasaBancaLVClick()
{
    // The order matters: afiseazaRegistre comes second because it hides the bank panel again when
    // bank registers are not in use.
    bancaPanel->setVisible(bifaBanca());
    afiseazaRegistre();
}

void TlistaDocPrelCasaFM::afiseazaRegistre()
{
    const bool activ = principalFM()->registreBancaActive;
    registruCasaBancaLV->setVisible(activ);
    registruLL->setVisible(activ);
    // Hiding the list does not hide the bank panel, which is a separate widget, so it is hidden
    // here as well.
    if (!activ) {
        bancaPanel->setVisible(false);
        return;
    }
    if (registruCasaBancaLV->itemCount() == 0)
        return;
    // The labels depend on the direction of the selected document: operation 1 gets the wording
    // for money received. An empty list counts as the other direction.
    const bool incasare = listaDocQR->isActive() && !listaDocQR->isEmpty()
        && listaDocQR->field(QStringLiteral("idoperatiune")).asInteger() == 1;
    registreCasaBanca::scrieEtichete(registruCasaBancaLV, incasare);
}

void TlistaDocPrelCasaFM::preiaPlata()
{
    modPlataQ->close();
    modPlataQ->open();
    {
        // Filling the combo and choosing its first row would each run the handler that sets the
        // ticks. They are blocked here, and the ticks are set once below, for the final choice.
        const QSignalBlocker b(modPlataDBLCB);
        modPlataDBLCB->setDataset(modPlataQ, QStringLiteral("codmodplata"), QStringLiteral("descmodplata"));
        modPlataDBLCB->setCurrentIndex(modPlataQ->isEmpty() ? -1 : 0);
    }
    bifeazaRegistre(campModPlata(QStringLiteral("doccasa")), campModPlata(QStringLiteral("docbanca")));
    Panel2->setVisible(true);
    Panel2->raise();
    const bool areRand = listaDocQR->isActive() && !listaDocQR->isEmpty();
    // The amount offered is what is still to be paid: a document of 100 with 30 already paid
    // proposes 70. The user can lower it for a partial payment.
    valDocPlataEB->setText(areRand ? listaDocQR->field(QStringLiteral("restplata")).asString() : QString());
    // The setting is read at each opening of the panel, since the value kept in the member may
    // have been turned to 0 below. Zero or less means that no cash desk is asked for.
    optiuneMaiMulteCasierii = citesteSetareCamp(26, QStringLiteral("valoarecurenta"));
    if (optiuneMaiMulteCasierii <= 0)
        return;
    // The reload is kept in a function because it is needed twice: at once, and by
    // asiguraCasierii, which receives it together with the test for an empty list.
    auto deschideCasierii = [this] {
        casierieTT->close();
        casierieTT->open();
        casierieDBLCB->setDataset(casierieTT, QStringLiteral("idcasierie"), QStringLiteral("dencasierie"));
    };
    deschideCasierii();
    casierieLL->setVisible(true);
    casierieDBLCB->setVisible(true);
    // Without a usable cash desk the option is switched off for this payment, and salveazaPlata
    // then stores no desk.
    if (!registreCasaBanca::asiguraCasierii([this] { return casierieTT->isEmpty(); }, deschideCasierii))
        optiuneMaiMulteCasierii = 0;
}

void TlistaDocPrelCasaFM::dataDocPlataEBChange()
{
    const QString data = dataDocPlataEB->text().trimmed();
    // An empty date is skipped, so the accounts already loaded stay in place.
    if (!data.isEmpty())
        deschideContBanca(data);
}

void TlistaDocPrelCasaFM::valDocPlataEBExit()
{
    // Leaving the field writes the amount again with two decimals. Enter moves the focus to the
    // Save button, so the amount is already in this form when it is saved.
    valDocPlataEB->setText(utilityFM()->formateazaNumar(valDocPlataEB->text(), 2));
}

void TlistaDocPrelCasaFM::salveazaPlata()
{
    // The id is taken before anything else, because it links the payment to its document and finds
    // the row again at the end.
    const int id = idDocumentSelectat();
    Panel2->setVisible(false);
    if (id <= 0)
        return;
    TutilityFM *u = utilityFM();
    try {
        RandAltDocPlata r;
        // The payment takes its operation, partner, group and currency from the document; only the
        // remaining data comes from the panel.
        r.idOperatiune = listaDocQR->field(QStringLiteral("idoperatiune")).asInteger();
        // A null in the document stays null in the payment, so a document without a partner does
        // not produce a payment for partner 0.
        auto camp = [this](const char *nume) {
            const platform::Field f = listaDocQR->field(QLatin1String(nume));
            return f.isNull() ? QVariant() : f.value();
        };
        r.idFirma = camp("idfirma");
        r.idGrupa = camp("idgrupa");
        r.codValuta = listaDocQR->field(QStringLiteral("codvaluta")).asString();
        if (!modPlataDBLCB->keyValue().isEmpty())
            r.codModPlata = modPlataDBLCB->keyValue().toInt();
        r.serieDoc = serieDocPlataEB->text();
        // The text names the document that was paid. Operation "Incasare", series "F12" and date 5
        // March 2024 give "Incasare F12/05.03.2024".
        r.descriere = listaDocQR->field(QStringLiteral("operatiune")).asString().left(254) + QLatin1Char(' ')
            + listaDocQR->field(QStringLiteral("seriedoc")).asString() + QLatin1Char('/')
            + listaDocQR->field(QStringLiteral("data")).asDate().toString(formatData);
        r.dataSql = u->convertesteDataPentruSql(dataDocPlataEB->text().trimmed());
        r.valoare = u->textInNumar(valDocPlataEB->text());
        const bool casa = bifaCasa();
        const bool banca = bifaBanca();
        if (casa)
            r.docCasa = 1;
        // A desk is stored only if three things hold: the method is marked for the cash desk, the
        // option for several desks is on and a desk is chosen. Otherwise the field keeps its
        // initial value.
        if (campModPlata(QStringLiteral("doccasa")) == 1 && optiuneMaiMulteCasierii > 0
            && !casierieDBLCB->keyValue().isEmpty())
            r.idCasierie = casierieDBLCB->keyValue().toInt();
        // 0 leaves the document out of the bank register's direction.
        r.idOperatiuneBanca = 0;
        if (banca) {
            r.docBanca = 1;
            // The whole payment panel is already hidden here, so isVisible() would be false in
            // every case. isHidden() tells whether the bank panel itself was hidden, which is the
            // case when the bank is not ticked.
            if (!bancaPanel->isHidden() && !emiContBancaDBLCB->keyValue().isEmpty())
                r.idEmiContBanca = emiContBancaDBLCB->keyValue().toInt();
            // With only the bank ticked, the bank gets the document's own operation. With both
            // registers ticked it gets the opposite one: operation 1 gives 2, and any other gives
            // 1.
            r.idOperatiuneBanca = casa ? (r.idOperatiune == 1 ? 2 : 1) : r.idOperatiune;
        }
        // The selected document's id goes along with the row and ties the payment to it.
        SalvareAltDocPlata::insereaza(principalFM()->facturareDB, r, id);
    } catch (const std::exception &e) {
        // Shown here, then passed on to the application's error dialog.
        const auto *eroareBd = dynamic_cast<const platform::DbError *>(&e);
        // A database error has its own message(), so it is recognised first; any other exception
        // shows its what() text.
        platform::ui::ask({QStringLiteral("Mesaj atentionare"),
                           QStringLiteral("Eroare la salvarea documentului!\r\n")
                               + (eroareBd ? eroareBd->message() : QString::fromUtf8(e.what())),
                           Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        // Passing the exception on also skips the steps below, so the list is reloaded only after
        // a successful insert. The panel is already hidden by then.
        throw;
    }
    // The methods are closed only now, because campModPlata still needed them for the desk.
    // preiaPlata opens them again for the next payment.
    modPlataQ->close();
    casierieLL->setVisible(false);
    casierieDBLCB->setVisible(false);
    casierieTT->close();
    redeschideListaLa(id);
}

// --- Scanned files ---

void TlistaDocPrelCasaFM::ataseazaDocumentScanat()
{
    TataseazaDocumentScanatFM *w = ataseazaDocumentScanatFM();
    // The attaching window works for several kinds of document, so it is told the id, the table,
    // the key column and the query to use. All four must be set before it is shown.
    w->idDocument = idDocumentSelectat();
    w->tabelaScanari = QStringLiteral("alte_doc_platascanate");
    w->coloanaDocument = QStringLiteral("idaltedocplata");
    w->listaScanari = docScanateQ;
    platform::ui::showModal(w);
    // The modal window may have added a scan, so the list of scans is read again after it closes.
    office::reimprospateazaSetDate(docScanateQ);
}

void TlistaDocPrelCasaFM::vizualizeazaDocumentScanatBBClick()
{
    if (!docScanateQ->isActive() || docScanateQ->isEmpty())
        return;
    const QString cale = docScanateQ->field(QStringLiteral("calefisier")).asString();
    // A scan row with a blank path is ignored, so nothing is opened for it.
    if (!cale.trimmed().isEmpty())
        utilityFM()->deschideAdresaWeb(cale);
}

void TlistaDocPrelCasaFM::stergeDocumentScanat()
{
    if (!docScanateQ->isActive() || docScanateQ->isEmpty())
        return;
    // Yes is preselected here, unlike in the two deletions above. The test is for Yes and not for
    // No, so any other way of closing the question keeps the scan.
    if (platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("Atentie!\r\nScanarea selectata va fi stearsa!\r\n\r\nDoriti stergerea "
                                          "legaturii cu fisierul atasat ?"),
                           Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::Yes})
        != platform::ui::Yes)
        return;
    // Only the row that links the file to the document is deleted. The file itself is not touched
    // here.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM alte_doc_platascanate WHERE idaltedocplatascanate = :piddocscanate"));
    q.setParam(QStringLiteral("piddocscanate"), docScanateQ->field(QStringLiteral("idaltedocplatascanate")).asInteger());
    q.exec();
    office::reimprospateazaSetDate(docScanateQ);
}

void TlistaDocPrelCasaFM::BitBtn2Click()
{
    // Exports the grid as it was last loaded. The period in the heading is read from the two date
    // fields at the moment of the export.
    office::exportaGridInExcel(DBGrid1,
                               QStringLiteral("Lista documente preluate prin registrul de casa/banca/Alte documente "),
                               dataStartEB->text() + QStringLiteral(" - ") + dataFinalEB->text());
}
