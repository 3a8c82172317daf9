// The payment situation of received invoices: filters, the list with its
// state words and totals, the details of the selected invoice and the
// spreadsheet table of the list.
#include "cash/situatiePlati.h"
#include "cash/listaMonede.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/situatieFacturiPlati.h"
#include "common/statusDocument.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

using platform::ui::Icon;

namespace {

// Each row painted on the colour of its payment state.
class CuloareStare : public QStyledItemDelegate
{
public:
    CuloareStare(platform::Query *q, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_q(q)
    {
    }

protected:
    // The row's colour comes from the text in the achitata column, not from the amounts, so this
    // method relies on the exact words that coloaneFactura writes.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int c = m_q->fieldIndex(QStringLiteral("achitata"));
        // Without the achitata column, or for a row beyond the loaded records, the cell keeps its
        // base style.
        if (c < 0 || index.row() >= m_q->recordCount())
            return;
        // These words must match the CASE in coloaneFactura letter for letter; a word changed
        // there alone would leave its rows uncoloured.
        const QString stare = m_q->fieldAt(index.row(), c).asString();
        QColor fundal;
        if (stare == QLatin1String("ACHITATA SUPLIMENTAR"))
            fundal = QColor(Qt::magenta);
        else if (stare == QLatin1String("NEACHITATA"))
            fundal = QColor(Qt::red);
        else if (stare == QLatin1String("OK"))
            fundal = QColor(Qt::green);
        else if (stare == QLatin1String("ACHITATA PARTIAL"))
            fundal = QColor(192, 192, 192);
        // fundal stays an invalid colour when no word matched, and the normal background is then
        // left in place.
        if (fundal.isValid())
            option->backgroundBrush = fundal;
    }

private:
    platform::Query *m_q;
};

// The columns of a received invoice, its paid sum S being the given expression.
QString coloaneFactura(const QString &s)
{
    // arg puts the expression in place of each %1, so it has to be a single value that may refer
    // to the invoice as f. A total of 100 with 40 paid gives a rest of 60 and 'ACHITATA PARTIAL';
    // with 120 paid the rest is -20 and the state 'ACHITATA SUPLIMENTAR'. A NULL sum fails all
    // three comparisons, ends in 'NEACHITATA' and leaves the whole total as rest. The text stops
    // after the joins, so the caller adds its own joins and the WHERE.
    return QStringLiteral(
               "SELECT f.nrfactura, f.idfactura, f.datafactura, fi.denfirma, f.idfirma, t.total AS valoare, f.codvaluta, "
               "f.datascadenta, f.scadentzile, %1 AS valoareplata, "
               "CASE WHEN %1 IS NULL THEN t.total ELSE t.total - %1 END AS restplata, f.denfactura, "
               "CAST(CASE WHEN t.total < %1 THEN 'ACHITATA SUPLIMENTAR' WHEN t.total > %1 THEN 'ACHITATA PARTIAL' "
               "WHEN t.total = %1 THEN 'OK' ELSE 'NEACHITATA' END AS varchar(50)) AS achitata, "
               "CAST(CASE WHEN f.incasata = 1 THEN 'Marcata ca incasata' ELSE '' END AS varchar(50)) AS incasata, "
               "ta.dentara, j.denjudet, "
               "(SELECT s.denstatus FROM statusdoc sd LEFT JOIN status s ON s.idstatus = sd.idstatus "
               "WHERE sd.idfactura = f.idfactura AND NOT EXISTS (SELECT 1 FROM statusdoc y WHERE y.idfactura = sd.idfactura "
               "AND (y.data > sd.data OR (y.data = sd.data AND y.moment > sd.moment))) LIMIT 1) AS denstatus, "
               "(SELECT max(sd.data) FROM statusdoc sd WHERE sd.idfactura = f.idfactura) AS datastatus, m.* "
               "FROM factura f LEFT JOIN totaluri t ON t.idfactura = f.idfactura "
               "LEFT JOIN firma fi ON fi.idfirma = f.idfirma LEFT JOIN judet j ON j.codjudet = fi.codjudet "
               "LEFT JOIN tara ta ON ta.codtara = fi.codtara LEFT JOIN modplata m ON m.codmodplata = f.codmodplata ")
        .arg(s);
}

// Written to stand directly after WHERE: it has no leading AND and ends in a space, so the filters
// that follow can start with AND. The list queries, the fill of situatiePlatiTMP and the fill of
// platitmp share it and so cover the same kind of invoice.
const char *const facturaPrimita = "f.ajunsa = '0' AND f.tipdoc IN ('FI', 'BF') ";

} // namespace

// Creates the queries, widgets and menus first, then the layout, and connects the signals last.
// The queries get their SQL later, from the methods that open them, and FormShow sets the starting
// state.
TsituatiePlatiFM::TsituatiePlatiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("situatiePlatiFM"));
    setWindowTitle(QStringLiteral("Situatia Platilor la Facturile Intrate"));
    resize(1200, 800);
    platform::Database &db = principalFM()->facturareDB;
    fsVechiQ = new platform::Query(db, this);
    listaPlatiFacturaQ = new platform::Query(db, this);
    altePlatiFurnizoriQ = new platform::Query(db, this);
    avizeNirQ = new platform::Query(db, this);
    statusIstoricQ = new platform::Query(db, this);
    statusIstoricPlataQ = new platform::Query(db, this);
    statusQ = new platform::Query(db, this);
    statusPlataQ = new platform::Query(db, this);
    monedaQ = new platform::Query(db, this);

    auto data = [this] { return casetaDataSituatie(this); };
    delaEB = data();
    panalaEB = data();
    denFirmaEB = new QLineEdit(this);
    scadentCB = new QCheckBox(QStringLiteral("Scadente"), this);
    scadentdelaEB = data();
    scadentpanalaEB = data();
    plataDelaEB = data();
    plataPanalaEB = data();
    doarPlatileDinPerioadaCB = new QCheckBox(QStringLiteral("Doar PLATILE din perioada specificata"), this);
    afiseazaExcluseCB = new QCheckBox(QStringLiteral("Afiseaza facturile marcate ca incasate"), this);
    afiseazaNeachitateCB = new QCheckBox(QStringLiteral("Afiseaza doar cele neachitate integral"), this);
    listaGestiuniLV = new platform::ui::ListView(this);
    // The hidden third column holds idgestiune, which filtruGestiuni reads with text(r, 2).
    // incarcaListaGestiuni has to fill the columns in this same order.
    listaGestiuniLV->setColumns({QStringLiteral("Cod"), QStringLiteral("Gestiune"), QStringLiteral("idgestiune")},
                                {60, 160, 0});
    listaGestiuniLV->setColumnHidden(2, true);
    listaGestiuniLV->setMaximumHeight(110);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    Edit1 = new QLineEdit(this);
    BitBtn2 = new QPushButton(QStringLiteral("Afiseaza lista conform filtre"), this);
    okBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    alertaFacturiBB = new QPushButton(QStringLiteral("ALERTA         FACTURI NEACHITATE INTEGRAL"), this);
    alertaFacturiBB->setToolTip(QStringLiteral("Afiseaza facturile neachitate integeral  la data specificata"));
    BitBtn3 = new QPushButton(this);
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    totalDePlataLL = new QLabel(this);
    totalFacturiLL = new QLabel(this);
    for (QLabel *l : {totalDePlataLL, totalFacturiLL}) {
        l->setMinimumWidth(110);
        l->setStyleSheet(QStringLiteral("font-weight: bold"));
    }

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(fsVechiQ);
    // The grid is made the delegate's parent because setItemDelegate does not transfer ownership.
    DBGrid1->setItemDelegate(new CuloareStare(fsVechiQ, DBGrid1));
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(listaPlatiFacturaQ);
    altePlatiFurnizoriDBG = new platform::ui::DbGrid(this);
    altePlatiFurnizoriDBG->setDataset(altePlatiFurnizoriQ);
    ataseazaBB = new QPushButton(QStringLiteral("<<"), this);
    ataseazaBB->setToolTip(QStringLiteral("Ataseaza incasarea la factura selectata"));
    detaseazaBB = new QPushButton(QStringLiteral(">>"), this);
    avizeNirDBG = new platform::ui::DbGrid(this);
    avizeNirDBG->setDataset(avizeNirQ);
    statusIstoricDBG = new platform::ui::DbGrid(this);
    statusIstoricDBG->setDataset(statusIstoricQ);
    obsIstoricMM = new QPlainTextEdit(this);
    obsIstoricMM->setReadOnly(true);
    statusIstoricPlataDBG = new platform::ui::DbGrid(this);
    statusIstoricPlataDBG->setDataset(statusIstoricPlataQ);
    obsIstoricPlataMM = new QPlainTextEdit(this);
    obsIstoricPlataMM->setReadOnly(true);
    DBLookupComboBox1 = new platform::ui::LookupCombo(this);
    dataStatusEB = data();
    obsStatusMM = new QPlainTextEdit(this);
    salveazaStatusBB = new QPushButton(QStringLiteral("   SALVEAZA     STATUS"), this);
    DBLookupComboBox2 = new platform::ui::LookupCombo(this);
    dataStatusIncasareEB = data();
    Memo1 = new QPlainTextEdit(this);
    stalveazaStatusIncasareBB = new QPushButton(QStringLiteral("   SALVEAZA     STATUS"), this);

    // Context menus and the window's own menu.
    meniuFacturi = new QMenu(this);
    PreiaPlataFactura1 = meniuFacturi->addAction(QStringLiteral("Preia plata la factura selectata"));
    PreiaPlataMultipla1 = meniuFacturi->addAction(QStringLiteral("Preia plata la mai multe facturi"));
    StergeFactura1 = meniuFacturi->addAction(QStringLiteral("Sterge factura selectata"));
    ModificaDataScadenta1 = meniuFacturi->addAction(QStringLiteral("Modifica Data scadenta"));
    MarcheazaPlatita1 = meniuFacturi->addAction(QStringLiteral("Marcheaza factura ca PLATITA (nu mai apare in lista)"));
    MarcheazaNeplatita1 = meniuFacturi->addAction(QStringLiteral("Marcheaza factura ca NEPLATITA (apare in lista)"));
    meniuPlati = new QMenu(this);
    PreiaPlataDinPlati1 = meniuPlati->addAction(QStringLiteral("Preia plata la factura selectata"));
    StergePlata1 = meniuPlati->addAction(QStringLiteral("Sterge plata"));
    meniuNeatasate = new QMenu(this);
    Ataseaza1 = meniuNeatasate->addAction(QStringLiteral("<< Ataseaza incasarea la factura selectata"));
    auto cuMeniu = [this](platform::ui::DbGrid *g, QMenu *m) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        // The requested position is relative to the viewport of the grid, not to its outer frame,
        // so it is the viewport that maps it to the screen.
        connect(g, &QWidget::customContextMenuRequested, this,
                [g, m](const QPoint &p) { m->popup(g->viewport()->mapToGlobal(p)); });
    };
    cuMeniu(DBGrid1, meniuFacturi);
    cuMeniu(DBGrid2, meniuPlati);
    cuMeniu(altePlatiFurnizoriDBG, meniuNeatasate);
    auto *bara = new QMenuBar(this);
    QMenu *functii = bara->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    // The window menu has its own actions, separate from those of the context menus but calling
    // the same methods. A change to what an entry does has to be made here and in the connections
    // at the end of the constructor.
    connect(functii->addAction(QStringLiteral("Preia plata la factura selectata")), &QAction::triggered, this,
            [this] { preiaPlataFacturaSelectata(true); });
    connect(functii->addAction(QStringLiteral("Preia plata la mai multe facturi")), &QAction::triggered, this,
            [this] { preiaPlataMaiMulteFacturi(); });
    connect(functii->addAction(QStringLiteral("Sterge factura selectata")), &QAction::triggered, this,
            [this] { stergeFacturaSelectata(); });
    connect(functii->addAction(QStringLiteral("Modifica Data scadenta")), &QAction::triggered, this,
            [this] { modificaDataScadenta(); });
    connect(functii->addAction(QStringLiteral("Marcheaza factura ca incasata (nu mai apare in lista)")), &QAction::triggered,
            this, [this] { marcheazaFactura(true); });
    connect(functii->addAction(QStringLiteral("Demarcheaza factura ca incasata (apare in lista)")), &QAction::triggered, this,
            [this] { marcheazaFactura(false); });
    connect(functii->addAction(QStringLiteral("Sterge plata")), &QAction::triggered, this, [this] { stergePlata(); });

    // Filters.
    auto *filtre = new QGroupBox(QStringLiteral("  Afiseaza Facturile  "), this);
    auto *g = new QGridLayout(filtre);
    g->addWidget(new QLabel(QStringLiteral("Perioada facturi :"), this), 0, 0);
    interfata::adaugaRand(g, 0, QStringLiteral("De la data"), delaEB, 1);
    interfata::adaugaRand(g, 0, QStringLiteral("Pana la data"), panalaEB, 3);
    interfata::adaugaRand(g, 1, QStringLiteral("Furnizor"), denFirmaEB, 1);
    g->addWidget(monedaDBLCB, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Moneda"), this), 1, 3);
    g->addWidget(scadentCB, 2, 0);
    interfata::adaugaRand(g, 2, QStringLiteral("De la data"), scadentdelaEB, 1);
    interfata::adaugaRand(g, 2, QStringLiteral("Pana la data"), scadentpanalaEB, 3);
    g->addWidget(new QLabel(QStringLiteral("( optional )"), this), 2, 5);
    g->addWidget(new QLabel(QStringLiteral("Platile din perioada:"), this), 3, 0);
    interfata::adaugaRand(g, 3, QStringLiteral("De la data"), plataDelaEB, 1);
    interfata::adaugaRand(g, 3, QStringLiteral("Pana la data"), plataPanalaEB, 3);
    g->addWidget(doarPlatileDinPerioadaCB, 4, 0, 1, 3);
    g->addWidget(afiseazaExcluseCB, 4, 3, 1, 3);
    g->addWidget(afiseazaNeachitateCB, 5, 0, 1, 3);
    g->addWidget(BitBtn2, 5, 3, 1, 2);
    auto *gestiuni = new QVBoxLayout;
    gestiuni->addWidget(new QLabel(QStringLiteral("Facturile din gestiunile selectate"), this));
    gestiuni->addWidget(listaGestiuniLV);
    g->addLayout(gestiuni, 0, 6, 6, 1);
    g->addWidget(BitBtn3, 0, 7);
    auto *cautare = new QGroupBox(QStringLiteral("  Cauta dupa Nr. Factura  "), this);
    auto *c = new QHBoxLayout(cautare);
    c->addWidget(new QLabel(QStringLiteral("Nr. Factura:"), this));
    c->addWidget(Edit1);
    c->addWidget(okBB);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(cautare);
    dreapta->addWidget(alertaFacturiBB);
    dreapta->addStretch(1);
    auto *sus = new QHBoxLayout;
    sus->addWidget(filtre, 3);
    sus->addLayout(dreapta, 1);

    auto *totaluri = new QHBoxLayout;
    totaluri->addWidget(new QLabel(QStringLiteral("( click dreapta - preia plata la factura selectata )"), this));
    totaluri->addStretch(1);
    totaluri->addWidget(new QLabel(QStringLiteral("TOTAL DE PLATA"), this));
    totaluri->addWidget(totalDePlataLL);
    totaluri->addWidget(new QLabel(QStringLiteral("TOTAL Facturi"), this));
    totaluri->addWidget(totalFacturiLL);

    // The tab area below the payments of the invoice.
    TabSet1 = new QTabBar(this);
    // The tab order is a contract with two other places: the pages are added to zonaTab in the
    // same order, and afiseazaTabSelectat switches on the same numbers, from 0 for unattached
    // payments to 5 for setting a payment status. A tab inserted in the middle shifts all three.
    for (const char *t : {"Lista PLATI neatasate la o FACTURA", "NIR intocmit", "STATUS Factura", "Seteaza STATUS Factura",
                          "STATUS Plata", "Seteaza STATUS Plata"})
        TabSet1->addTab(QString::fromLatin1(t));
    zonaTab = new QStackedWidget(this);
    auto *neatasate = new QWidget(this);
    auto *n = new QHBoxLayout(neatasate);
    auto *butoane = new QVBoxLayout;
    butoane->addWidget(ataseazaBB);
    butoane->addWidget(detaseazaBB);
    butoane->addStretch(1);
    n->addLayout(butoane);
    n->addWidget(altePlatiFurnizoriDBG, 1);
    zonaTab->addWidget(neatasate);
    zonaTab->addWidget(avizeNirDBG);
    zonaTab->addWidget(panouIstoricStatus(this, statusIstoricDBG, obsIstoricMM));
    zonaTab->addWidget(panouSetareStatus(this, DBLookupComboBox1, dataStatusEB, obsStatusMM, salveazaStatusBB));
    zonaTab->addWidget(panouIstoricStatus(this, statusIstoricPlataDBG, obsIstoricPlataMM));
    zonaTab->addWidget(panouSetareStatus(this, DBLookupComboBox2, dataStatusIncasareEB, Memo1,
                                         stalveazaStatusIncasareBB));

    auto *jos = new QHBoxLayout;
    auto *plati = new QVBoxLayout;
    plati->addWidget(new QLabel(QStringLiteral("( click dreapta pentru preluare/stergere plata )"), this));
    plati->addWidget(DBGrid2, 1);
    jos->addLayout(plati, 1);
    auto *taburi = new QVBoxLayout;
    taburi->addWidget(TabSet1);
    taburi->addWidget(zonaTab, 1);
    jos->addLayout(taburi, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bara);
    layout->addLayout(sus);
    layout->addWidget(DBGrid1, 3);
    layout->addLayout(totaluri);
    layout->addLayout(jos, 2);
    auto *iesire = new QHBoxLayout;
    iesire->addStretch(1);
    iesire->addWidget(iesireBB);
    layout->addLayout(iesire);

    // scadentCB starts unticked, so its two date boxes start disabled; its toggled handler below
    // keeps them in step from then on.
    for (QWidget *w : {static_cast<QWidget *>(scadentdelaEB), static_cast<QWidget *>(scadentpanalaEB)})
        w->setEnabled(false);

    // Both boxes call the handler with the invoice date first and the payment date second, because
    // it is the payment box that gets coloured, whichever of the two was edited.
    connect(delaEB, &QLineEdit::textChanged, this, [this] { schimbarePerioada(delaEB, plataDelaEB); });
    connect(plataDelaEB, &QLineEdit::textChanged, this, [this] { schimbarePerioada(delaEB, plataDelaEB); });
    connect(panalaEB, &QLineEdit::textChanged, this, [this] {
        schimbarePerioada(panalaEB, plataPanalaEB);
        alertaFacturiBB->setToolTip(QStringLiteral("Afiseaza facturile neachitate integeral  la data ") + panalaEB->text());
    });
    connect(plataPanalaEB, &QLineEdit::textChanged, this, [this] {
        schimbarePerioada(panalaEB, plataPanalaEB);
        alertaFacturiBB->setToolTip(QStringLiteral("Afiseaza facturile neachitate integeral  la data ") + panalaEB->text());
    });
    connect(scadentCB, &QCheckBox::toggled, this, [this](bool bifat) {
        scadentdelaEB->setEnabled(bifat);
        scadentpanalaEB->setEnabled(bifat);
    });
    // Lists again after a filter box changes and returns to the same invoice. The invoice is found
    // by its id because a changed filter can shift the row numbers; an id of 0 means there was no
    // current row. As it goes through BitBtn2Click, a list found by number turns into a list by
    // filters.
    auto reListeaza = [this] {
        // alertaFacturiBBClick changes several boxes at once and lists by itself at the end, so
        // the handler stays quiet while this flag is set.
        if (schimbareProgram)
            return;
        const int id = idFacturaCurenta();
        BitBtn2Click();
        if (id > 0)
            fsVechiQ->locate(QStringLiteral("idfactura"), id);
    };
    connect(afiseazaExcluseCB, &QCheckBox::toggled, this, reListeaza);
    connect(afiseazaNeachitateCB, &QCheckBox::toggled, this, reListeaza);
    // The payment period affects the list only in mode 2, so other modes, or a closed list, need
    // no reload when this box is toggled.
    connect(doarPlatileDinPerioadaCB, &QCheckBox::toggled, this, [this, reListeaza] {
        if (fsVechiQ->isActive() && modAfisare == 2)
            reListeaza();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    // Return and the keypad Enter are different key codes in Qt, so both are checked.
    onKeyDown(Edit1, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        okBBClick();
        return true;
    });
    onKeyPress(Edit1, [](QChar &tasta) { tasta = tasta.toUpper(); });
    interfata::laDubluClick(Edit1, [this] { Edit1->clear(); });
    connect(alertaFacturiBB, &QPushButton::clicked, this, [this] { alertaFacturiBBClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    // The clicked section is a position, which visibleFields turns into a field name. value()
    // gives an empty name for a position outside the list, and ordoneaza ignores an empty name.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coloana) {
        ordoneaza(DBGrid1->datasetModel()->visibleFields().value(coloana));
    });
    // The details follow the list in two cases, when the current row moves and when the query is
    // reopened, so they do not go on showing an invoice from the earlier list.
    connect(fsVechiQ, &platform::Query::moved, this, [this] { incarcaDetaliiFactura(); });
    connect(fsVechiQ, &platform::Query::reopened, this, [this] { incarcaDetaliiFactura(); });
    // The tabs from 4 up concern the selected payment, so a move in the payment list refreshes the
    // tab area only for them. The earlier tabs depend on the invoice and are refreshed by
    // incarcaDetaliiFactura.
    connect(listaPlatiFacturaQ, &platform::Query::moved, this, [this] {
        if (TabSet1->currentIndex() >= 4)
            afiseazaTabSelectat();
    });
    // The remarks box shows the text of the current history row; an empty history clears it, as
    // there is no row to read a field from.
    connect(statusIstoricQ, &platform::Query::moved, this, [this] {
        obsIstoricMM->setPlainText(statusIstoricQ->isEmpty() ? QString()
                                                             : statusIstoricQ->field(QStringLiteral("observatii")).asString());
    });
    connect(statusIstoricPlataQ, &platform::Query::moved, this, [this] {
        obsIstoricPlataMM->setPlainText(
            statusIstoricPlataQ->isEmpty() ? QString() : statusIstoricPlataQ->field(QStringLiteral("observatii")).asString());
    });
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int) { afiseazaTabSelectat(); });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(meniuFacturi, DBGrid1); });
    interfata::laIntrare(DBGrid2, [this] { utilityFM()->afiseazaMeniuContextual(meniuPlati, DBGrid2); });
    interfata::laTastaEliberata(DBGrid1, [this] { incarcaDetaliiFactura(); });

    // Actions (situatiePlatiActiuni.cpp).
    connect(PreiaPlataFactura1, &QAction::triggered, this, [this] { preiaPlataFacturaSelectata(true); });
    connect(PreiaPlataMultipla1, &QAction::triggered, this, [this] { preiaPlataMaiMulteFacturi(); });
    connect(StergeFactura1, &QAction::triggered, this, [this] { stergeFacturaSelectata(); });
    connect(ModificaDataScadenta1, &QAction::triggered, this, [this] { modificaDataScadenta(); });
    connect(MarcheazaPlatita1, &QAction::triggered, this, [this] { marcheazaFactura(true); });
    connect(MarcheazaNeplatita1, &QAction::triggered, this, [this] { marcheazaFactura(false); });
    connect(PreiaPlataDinPlati1, &QAction::triggered, this, [this] { preiaPlataFacturaSelectata(false); });
    connect(StergePlata1, &QAction::triggered, this, [this] { stergePlata(); });
    connect(Ataseaza1, &QAction::triggered, this, [this] { ataseazaPlata(); });
    connect(ataseazaBB, &QPushButton::clicked, this, [this] { ataseazaPlata(); });
    connect(detaseazaBB, &QPushButton::clicked, this, [this] { detaseazaPlata(); });
    connect(salveazaStatusBB, &QPushButton::clicked, this, [this] { salveazaStatusBBClick(); });
    connect(stalveazaStatusIncasareBB, &QPushButton::clicked, this, [this] { stalveazaStatusIncasareBBClick(); });
}

TsituatiePlatiFM::~TsituatiePlatiFM() = default;

TsituatiePlatiFM *situatiePlatiFM()
{
    return platform::ui::instance<TsituatiePlatiFM>();
}

// Gives 0 when the list is closed or empty, so callers can use the result without checking the
// query first. incarcaDetaliiFactura passes that 0 on as the invoice id, and reListeaza takes it
// as no invoice to return to.
int TsituatiePlatiFM::idFacturaCurenta() const
{
    return fsVechiQ->isActive() && !fsVechiQ->isEmpty() ? fsVechiQ->field(QStringLiteral("idfactura")).asInteger() : 0;
}

// Same rule as idFacturaCurenta, applied to the payments of the selected invoice: 0 when there is
// no current payment.
int TsituatiePlatiFM::idPlataCurenta() const
{
    return listaPlatiFacturaQ->isActive() && !listaPlatiFacturaQ->isEmpty()
        ? listaPlatiFacturaQ->field(QStringLiteral("idplata")).asInteger()
        : 0;
}

// An empty string can mean a closed list, an empty list or an empty field; a caller that must tell
// them apart should check idFacturaCurenta first.
QString TsituatiePlatiFM::camp(const QString &nume) const
{
    return fsVechiQ->isActive() && !fsVechiQ->isEmpty() ? fsVechiQ->field(nume).asString() : QString();
}

void TsituatiePlatiFM::FormShow()
{
    listaMonede::deschide(monedaQ, monedaDBLCB);
    // Preselects the first currency, because both list queries filter on the key of this combo.
    monedaDBLCB->setCurrentIndex(monedaQ->isEmpty() ? -1 : 0);
    // If either end is missing, both are set to the calendar's date. A complete period from an
    // earlier showing is kept.
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
        delaEB->setText(azi);
        panalaEB->setText(azi);
    }
    // The payment period starts out equal to the invoice period. It is filled after the invoice
    // dates because it copies them.
    if (plataDelaEB->text().trimmed().isEmpty() || plataPanalaEB->text().trimmed().isEmpty()) {
        plataDelaEB->setText(delaEB->text());
        plataPanalaEB->setText(panalaEB->text());
    }
    // Has to come after the date boxes are filled: changing their text runs schimbarePerioada,
    // which sets the mode to 2. Mode 0 means nothing has been listed yet since the window was
    // shown.
    modAfisare = 0;
    fsVechiQ->close();
    Edit1->clear();
    delaEB->setFocus();
    // The bank account column gets width 0 unless registruBancaActiv is set. Fields, captions and
    // widths are three parallel lists matched by position, so a new column needs an entry in each.
    DBGrid2->setColumns({QStringLiteral("descmodplata"), QStringLiteral("datadocplata"), QStringLiteral("nrdocplata"),
                         QStringLiteral("valoareplata"), QStringLiteral("valoareplatafp"), QStringLiteral("codvaluta"),
                         QStringLiteral("nrcont"), QStringLiteral("denstatus"), QStringLiteral("datastatus")},
                        {QStringLiteral("Modalitate plata"), QStringLiteral("Data document"), QStringLiteral("Numar document"),
                         QStringLiteral("Valoare document"), QStringLiteral("Platit"), QStringLiteral("Moneda"),
                         QStringLiteral("Cont Banca"), QStringLiteral("STATUS"), QStringLiteral("Data STATUS")},
                        {120, 80, 100, 90, 80, 50, principalFM()->registruBancaActiv ? 170 : 0, 90, 80});
    // fsVechiQ was closed above, so the details are loaded for invoice id 0 and no payments of an
    // earlier selection remain on screen.
    incarcaDetaliiFactura();
}

void TsituatiePlatiFM::FormClose(platform::ui::CloseAction &)
{
    fsVechiQ->close();
    listaPlatiFacturaQ->close();
}

// Runs on each change of a period box, typed or set by code. It does not list invoices; it
// switches to mode 2 and reloads the warehouses, which depend on the invoice period.
void TsituatiePlatiFM::schimbarePerioada(QLineEdit *factura, QLineEdit *plata)
{
    modAfisare = 2;
    incarcaListaGestiuni();
    // The payment date turns red when it differs from a filled invoice date, as a reminder that
    // the two periods are not the same. Invoice date 01.03.2024 with payment date 15.03.2024 gives
    // red; equal dates, or an empty invoice date, give navy.
    const bool diferit = !factura->text().trimmed().isEmpty() && plata->text().trimmed() != factura->text().trimmed();
    plata->setStyleSheet(diferit ? QStringLiteral("color: red") : QStringLiteral("color: navy"));
}

// Offers the warehouses that have lines on 'NIR' documents dated within the invoice period. The
// list is rebuilt from scratch with all boxes unticked, so a change of period also drops the
// warehouse filter.
void TsituatiePlatiFM::incarcaListaGestiuni()
{
    // Returns before the list is cleared, so while one date is empty the earlier warehouses and
    // their ticks remain.
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty())
        return;
    TutilityFM *u = utilityFM();
    listaGestiuniLV->clear();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT g.idgestiune, g.cod, g.den FROM gestiune g WHERE g.idgestiune IN (SELECT r.idgestiune "
                            "FROM reperenir r JOIN doc d ON d.iddoc = r.iddoc WHERE d.tipdoc = 'NIR' AND d.datadoc BETWEEN "
                            "CAST(:pdela AS DATE) AND CAST(:ppanala AS DATE)) ORDER BY g.ordine, g.den"));
    q.setParam(QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text().trimmed()));
    q.setParam(QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text().trimmed()));
    try {
        q.open();
    } catch (const platform::DbError &) {
        // A date typed half-way gives no list.
        return;
    }
    // The values go in as code, name and id, the column order set in the constructor, with the id
    // stored as text in the hidden column.
    for (int r = 0; r < q.recordCount(); ++r)
        listaGestiuniLV
            ->addItem(q.fieldAt(r, 1).asString(), {q.fieldAt(r, 2).asString(), QString::number(q.fieldAt(r, 0).asInteger())})
            ->setCheckState(0, Qt::Unchecked);
}

// Returns a piece of SQL and adds the matching parameters to the caller's list; the two must end
// up in the same query. Ticking rows 1 and 4 gives IN (:pgestiune1, :pgestiune4). One received
// line in a ticked warehouse is enough for an invoice to qualify. With nothing ticked the text is
// empty and the warehouses do not restrict the list.
QString TsituatiePlatiFM::filtruGestiuni(ParametriSituatie &parametri) const
{
    QStringList nume;
    for (int r = 0; r < listaGestiuniLV->itemCount(); ++r) {
        if (listaGestiuniLV->item(r)->checkState(0) != Qt::Checked)
            continue;
        const QString p = QStringLiteral("pgestiune%1").arg(r);
        nume << QLatin1Char(':') + p;
        parametri.append({p, listaGestiuniLV->text(r, 2).toInt()});
    }
    // An empty IN () would be invalid SQL, so the whole condition is dropped.
    if (nume.isEmpty())
        return QString();
    return QStringLiteral(" AND f.idfactura IN (SELECT df.idfactura FROM doc_factura df JOIN reperenir rn ON rn.iddoc = "
                          "df.iddoc WHERE rn.idgestiune IN (")
        + nume.join(QStringLiteral(", ")) + QStringLiteral(")) ");
}

void TsituatiePlatiFM::BitBtn2Click()
{
    // The mode is set before loading, since incarcaListaFiltrata, construiesteSqlFiltre and
    // deschideLista choose their conditions by it.
    modAfisare = 2;
    incarcaListaFiltrata();
}

void TsituatiePlatiFM::alertaFacturiBBClick()
{
    // The alert sets its own filters: their change handlers do not list.
    modAfisare = 3;
    schimbareProgram = true;
    // Signals are blocked because clearing delaEB would run schimbarePerioada and put the mode
    // back to 2, losing the 3 set above.
    for (QWidget *w : {static_cast<QWidget *>(delaEB), static_cast<QWidget *>(afiseazaExcluseCB),
                       static_cast<QWidget *>(doarPlatileDinPerioadaCB), static_cast<QWidget *>(afiseazaNeachitateCB)})
        w->blockSignals(true);
    // Without a start date the alert reaches back to the oldest invoice; panalaEB stays as the
    // upper limit.
    delaEB->clear();
    afiseazaExcluseCB->setChecked(false);
    doarPlatileDinPerioadaCB->setChecked(false);
    afiseazaNeachitateCB->setChecked(true);
    for (QWidget *w : {static_cast<QWidget *>(delaEB), static_cast<QWidget *>(afiseazaExcluseCB),
                       static_cast<QWidget *>(doarPlatileDinPerioadaCB), static_cast<QWidget *>(afiseazaNeachitateCB)})
        w->blockSignals(false);
    // Changed with signals on, so that its toggled handler also disables the two due date boxes.
    scadentCB->setChecked(false);
    schimbareProgram = false;
    incarcaListaFiltrata();
}

// Works in two stages: situatiePlatiTMP receives the sum paid on each invoice, then the list joins
// that table to the invoices. Both SQL texts and their parameters are kept in members, so
// deschideLista can repeat the two stages later without reading the filter boxes again.
void TsituatiePlatiFM::incarcaListaFiltrata()
{
    fsVechiQ->close();
    fsVechiQ->clearSql();
    sqlLista.clear();
    TutilityFM *u = utilityFM();
    platform::Database &db = principalFM()->facturareDB;
    // The period counts only when both ends are filled; a single date does not limit the payments
    // gathered here.
    const bool perioada = !delaEB->text().trimmed().isEmpty() && !panalaEB->text().trimmed().isEmpty();

    // A temporary table lives as long as the connection, so the one from the previous listing has
    // to go before CREATE can succeed.
    executaSituatie(db, QStringLiteral("DROP TABLE IF EXISTS situatiePlatiTMP"), {});
    // UNIQUE guarantees at most one row for an invoice, so joining this table to the list cannot
    // repeat an invoice.
    executaSituatie(db,
            QStringLiteral("CREATE TEMPORARY TABLE situatiePlatiTMP (idfactura integer UNIQUE, total decimal(15,3), "
                           "valoareplata decimal(15,3))"),
            {});
    // The inner joins leave out invoices without payments. They get no row here, and the LEFT JOIN
    // in construiesteSqlFiltre then yields a NULL sum, which coloaneFactura reports as
    // 'NEACHITATA'.
    QString sql = QStringLiteral("INSERT INTO situatiePlatiTMP (idfactura, total, valoareplata) SELECT f.idfactura, t.total, "
                                 "sum(fp.valoareplatafp) FROM factura f JOIN factura_plati fp ON fp.idfactura = f.idfactura "
                                 "JOIN plati p ON p.idplata = fp.idplata LEFT JOIN totaluri t ON t.idfactura = f.idfactura "
                                 "LEFT JOIN firma pf ON pf.idfirma = p.idfirma WHERE ")
        + QLatin1String(facturaPrimita);
    ParametriSituatie p;
    // The name is compared here with the partner on the payment, while construiesteSqlFiltre
    // compares it with the partner on the invoice.
    if (!denFirmaEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral("AND UPPER(pf.denfirma) LIKE :pfirma ");
        p.append({QStringLiteral("pfirma"), tiparContine(denFirmaEB->text())});
    }
    // Restricts which payments are summed, not which invoices are listed. An invoice of 100 with
    // 60 paid before the period and 40 within it shows 40 paid and 60 left.
    if (modAfisare == 2 && doarPlatileDinPerioadaCB->isChecked()) {
        sql += QStringLiteral("AND p.datadocplata BETWEEN CAST(:pplatadela AS DATE) AND CAST(:pplatapanala AS DATE) ");
        p.append({QStringLiteral("pplatadela"), u->convertesteDataPentruSql(plataDelaEB->text().trimmed())});
        p.append({QStringLiteral("pplatapanala"), u->convertesteDataPentruSql(plataPanalaEB->text().trimmed())});
    }
    if (perioada) {
        sql += QStringLiteral("AND f.datafactura BETWEEN CAST(:pdela AS DATE) AND CAST(:ppanala AS DATE) ");
        p.append({QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text().trimmed())});
        p.append({QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text().trimmed())});
    }
    // filtruGestiuni also adds to p, so p can be copied to parametriTabela only after this line.
    sql += filtruGestiuni(p) + QStringLiteral(" GROUP BY f.idfactura, t.total");
    // Filled by deschideLista.
    sqlTabela = sql;
    parametriTabela = p;

    // sqlLista and parametriLista form a pair that deschideLista and calculeazaTotaluri reuse; the
    // list is cleared first because construiesteSqlFiltre only appends.
    parametriLista.clear();
    sqlLista = construiesteSqlFiltre(parametriLista);
    deschideLista();
    // The totals are computed only when there are rows. An empty result is announced for a list
    // asked for by filters, while the alert stays silent.
    if (!fsVechiQ->isEmpty()) {
        incarcaDetaliiFactura();
        calculeazaTotaluri();
    } else if (modAfisare == 2) {
        platform::ui::message(QStringLiteral("Nu au fost gasite facturi !"), QString());
    }
}

// Builds the text and collects its parameters without running anything. The query reads
// situatiePlatiTMP, so that table has to exist by the time the query is opened.
QString TsituatiePlatiFM::construiesteSqlFiltre(ParametriSituatie &p) const
{
    TutilityFM *u = utilityFM();
    QString sql = coloaneFactura(QStringLiteral("sp.valoareplata"))
        + QStringLiteral("LEFT JOIN situatiePlatiTMP sp ON sp.idfactura = f.idfactura WHERE ") + QLatin1String(facturaPrimita)
        + QStringLiteral("AND f.codvaluta = :pcodvaluta ");
    // One currency is always required, which also keeps calculeazaTotaluri from adding up amounts
    // in different currencies.
    p.append({QStringLiteral("pcodvaluta"), monedaDBLCB->keyValue()});
    sql += filtruGestiuni(p);
    const bool perioada = !delaEB->text().trimmed().isEmpty() && !panalaEB->text().trimmed().isEmpty();
    // The alert takes invoices up to the end date, however old they are; with no end date there is
    // no limit at all. The other modes need both ends of the period.
    if (modAfisare == 3) {
        if (!panalaEB->text().trimmed().isEmpty()) {
            sql += QStringLiteral("AND f.datafactura <= CAST(:ppanala AS DATE) ");
            p.append({QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text().trimmed())});
        }
    } else if (perioada) {
        sql += QStringLiteral("AND f.datafactura BETWEEN CAST(:pdela AS DATE) AND CAST(:ppanala AS DATE) ");
        p.append({QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text().trimmed())});
        p.append({QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text().trimmed())});
    }
    if (!denFirmaEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral("AND UPPER(fi.denfirma) LIKE :pfirma ");
        p.append({QStringLiteral("pfirma"), tiparContine(denFirmaEB->text())});
    }
    // The NULL test is needed because NULL <> 1 is not true in SQL, and invoices that were never
    // marked would vanish from the list.
    if (!afiseazaExcluseCB->isChecked())
        sql += QStringLiteral("AND (f.incasata IS NULL OR f.incasata <> 1) ");
    // Keeps an invoice when its counted payments differ from the total or when it has no payment
    // at all. For a total of 100, payments of 40 keep it and payments of 100 drop it; 120 also
    // differs and keeps it. The NOT EXISTS part is needed because an unpaid invoice has no row in
    // situatiePlatiTMP.
    if (afiseazaNeachitateCB->isChecked())
        sql += QStringLiteral("AND ((sp.idfactura IS NOT NULL AND t.total <> COALESCE(sp.valoareplata, 0)) OR NOT EXISTS "
                              "(SELECT 1 FROM factura_plati x WHERE x.idfactura = f.idfactura)) ");
    sql += filtruScadenta(p);
    return sql + QStringLiteral("ORDER BY f.datafactura ASC, f.nrfactura DESC ");
}

// The two limits work independently, so one date alone gives an open range: only an end of
// 31.03.2024 lists all invoices due up to and including that day. Invoices without a due date drop
// out as soon as one limit is set. With the box unticked, dates left in the boxes have no effect.
// The list and the fill of platitmp both use this condition.
QString TsituatiePlatiFM::filtruScadenta(ParametriSituatie &p) const
{
    if (!scadentCB->isChecked())
        return QString();
    TutilityFM *u = utilityFM();
    QString sql;
    if (!scadentdelaEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral("AND f.datascadenta >= CAST(:pscadentdela AS DATE) ");
        p.append({QStringLiteral("pscadentdela"), u->convertesteDataPentruSql(scadentdelaEB->text().trimmed())});
    }
    if (!scadentpanalaEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral("AND f.datascadenta <= CAST(:pscadentpanala AS DATE) ");
        p.append({QStringLiteral("pscadentpanala"), u->convertesteDataPentruSql(scadentpanalaEB->text().trimmed())});
    }
    return sql;
}

// Searches by invoice number. Mode 1 makes deschideLista skip situatiePlatiTMP, because this query
// computes the paid sum itself.
void TsituatiePlatiFM::okBBClick()
{
    modAfisare = 1;
    fsVechiQ->close();
    parametriLista.clear();
    sqlLista = construiesteSqlCautare(parametriLista);
    deschideLista();
    DBGrid1->setFocus();
}

// Uses the currency, the ticked warehouses and the number, and leaves the date, partner and due
// date boxes aside. An empty number therefore lists all received invoices in that currency. The
// paid sum is a subquery over all the invoice's payments, and is NULL when there are none.
QString TsituatiePlatiFM::construiesteSqlCautare(ParametriSituatie &p) const
{
    QString sql = coloaneFactura(QStringLiteral("(SELECT sum(fp.valoareplatafp) FROM factura_plati fp JOIN plati p ON "
                                                "p.idplata = fp.idplata WHERE fp.idfactura = f.idfactura)"))
        + QStringLiteral("WHERE ") + QLatin1String(facturaPrimita) + QStringLiteral("AND f.codvaluta = :pcodvaluta ");
    p.append({QStringLiteral("pcodvaluta"), monedaDBLCB->keyValue()});
    sql += filtruGestiuni(p);
    if (!Edit1->text().trimmed().isEmpty()) {
        sql += QStringLiteral("AND UPPER(f.nrfactura) LIKE :pnrfactura ");
        p.append({QStringLiteral("pnrfactura"), tiparContine(Edit1->text())});
    }
    return sql;
}

// Opens the list from the saved SQL, so it can be called again to refresh the rows without
// rebuilding the filters.
void TsituatiePlatiFM::deschideLista()
{
    fsVechiQ->close();
    // A list by filters counts the payments of situatiePlatiTMP: after a
    // payment was taken, deleted, attached or detached they are counted again.
    if ((modAfisare == 2 || modAfisare == 3) && !sqlTabela.isEmpty()) {
        platform::Database &db = principalFM()->facturareDB;
        // The rows are deleted but the table stays, as it was created by incarcaListaFiltrata.
        // Filling it again without this step would break the UNIQUE rule on idfactura.
        executaSituatie(db, QStringLiteral("DELETE FROM situatiePlatiTMP"), {});
        executaSituatie(db, sqlTabela, parametriTabela);
    }
    fsVechiQ->setSql(sqlLista);
    // Parameters left over from another mode would not fit the new text; pnrfactura, for example,
    // exists only in the search by number.
    fsVechiQ->clearParams();
    for (const auto &x : parametriLista)
        fsVechiQ->setParam(x.first, x.second);
    fsVechiQ->open();
    // Fields, captions and widths are matched by position, and the hidden column below is also
    // given by position, so a column added at the front moves that index too.
    DBGrid1->setColumns({QStringLiteral("nrfactura"), QStringLiteral("denfactura"), QStringLiteral("denfirma"),
                         QStringLiteral("denjudet"), QStringLiteral("datafactura"), QStringLiteral("datascadenta"),
                         QStringLiteral("descmodplata"), QStringLiteral("valoare"), QStringLiteral("valoareplata"),
                         QStringLiteral("restplata"), QStringLiteral("codvaluta"), QStringLiteral("achitata"),
                         QStringLiteral("incasata"), QStringLiteral("denstatus"), QStringLiteral("datastatus")},
                        {QStringLiteral("Nr. doc."), QStringLiteral("Descriere factura"), QStringLiteral("Beneficiar"),
                         QStringLiteral("Judet"), QStringLiteral("Data emitere"), QStringLiteral("Data scadenta"),
                         QStringLiteral("Mod Plata"), QStringLiteral("Valoare"), QStringLiteral("Valoare achitata"),
                         QStringLiteral("Rest de Plata"), QStringLiteral("Moneda"), QStringLiteral("STARE"),
                         QStringLiteral("INCASATA"), QStringLiteral("STATUS"), QStringLiteral("Data STATUS")},
                        {80, 0, 180, 80, 80, 80, 90, 80, 90, 80, 50, 130, 110, 90, 80});
    // "Descriere factura" is listed but not shown.
    DBGrid1->setColumnHidden(1, true);
    // The window works on whole invoices, so a click selects the row, and the cells cannot be
    // edited in place.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TsituatiePlatiFM::ordoneaza(const QString &camp)
{
    if (!fsVechiQ->isActive() || camp.isEmpty())
        return;
    utilityFM()->ordoneazaDupaColoana(fsVechiQ, fsVechiQ->sql(), camp);
    // Whatever SQL the query holds after sorting is saved, so the next deschideLista keeps the
    // chosen order instead of returning to the initial one.
    sqlLista = fsVechiQ->sql();
}

// Sums over the list's own SQL, wrapped as a subquery, so the totals cover the same invoices as
// the grid. Overpaid invoices count with a negative rest: rests of 60 and -20 give 40 to pay.
void TsituatiePlatiFM::calculeazaTotaluri()
{
    if (sqlLista.isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT sum(x.restplata), sum(x.valoare) FROM (") + sqlLista + QStringLiteral(") x"));
    // This is a separate query object, so the parameters of the list have to be bound to it again.
    for (const auto &x : parametriLista)
        q.setParam(x.first, x.second);
    q.open();
    totalDePlataLL->setText(q.field(0).asExactText());
    totalFacturiLL->setText(q.field(1).asExactText());
}

// Exports the grid as it stands, with a title that depends on how the list was made: the period
// for lists by filters, the number or partner for a search. The due date and payment period limits
// go into the subtitle.
void TsituatiePlatiFM::BitBtn3Click()
{
    QString titlu;
    QString subtitlu;
    if (modAfisare == 0 || modAfisare == 2) {
        titlu = QStringLiteral("Situatia platilor la facturile intrate in perioada ") + delaEB->text() + QStringLiteral(" - ")
            + panalaEB->text();
        if (scadentCB->isChecked()) {
            subtitlu = QStringLiteral(" scadente ");
            if (!scadentdelaEB->text().trimmed().isEmpty())
                subtitlu += QStringLiteral(" incepand cu ") + scadentdelaEB->text();
            if (!scadentpanalaEB->text().trimmed().isEmpty())
                subtitlu += QStringLiteral(" pana la ") + scadentpanalaEB->text();
        }
    } else if (modAfisare == 1) {
        // Each filled box replaces the title rather than adding to it, so with both a number and a
        // partner the partner's title remains.
        if (Edit1->text().trimmed().isEmpty() && denFirmaEB->text().trimmed().isEmpty())
            titlu = QStringLiteral("Situatia completa a platilor ");
        if (!Edit1->text().trimmed().isEmpty())
            titlu = QStringLiteral("Situatia platilor pentru facturile avand numarul ") + Edit1->text().trimmed();
        if (!denFirmaEB->text().trimmed().isEmpty())
            titlu = QStringLiteral("Situatia platilor catre firma ") + denFirmaEB->text().trimmed();
    }
    if (doarPlatileDinPerioadaCB->isChecked())
        subtitlu += QStringLiteral(" doar incasarile din perioada ") + plataDelaEB->text() + QStringLiteral(" - ")
            + plataPanalaEB->text();
    // The position is noted before the export and set again after it, so the user stays on the
    // same invoice.
    const int rand = fsVechiQ->recNo();
    office::exportaGridInExcel(DBGrid1, titlu, subtitlu);
    if (rand >= 0)
        fsVechiQ->setRecNo(rand);
}

// Loads the payments and the receipt documents of the selected invoice, then refreshes the visible
// tab. It also runs with no current invoice, using id 0, which replaces the details of the earlier
// selection.
void TsituatiePlatiFM::incarcaDetaliiFactura()
{
    const int id = idFacturaCurenta();
    listaPlatiFacturaQ->close();
    // valoareplata is the whole payment and valoareplatafp the part assigned to this invoice. A
    // payment of 500 split as 300 and 200 over two invoices shows 500 and 300 for the first one.
    // The status is the latest by date, then by moment, and LIMIT 1 settles an exact tie.
    listaPlatiFacturaQ->setSql(QStringLiteral(
        "SELECT p.idplata, m.descmodplata, p.datadocplata, p.nrdocplata, p.valoareplata, fp.valoareplatafp, p.codvaluta, "
        "ec.nrcont, (SELECT s.denstatus FROM statusdoc sd LEFT JOIN status s ON s.idstatus = sd.idstatus WHERE sd.idplata = "
        "p.idplata AND NOT EXISTS (SELECT 1 FROM statusdoc y WHERE y.idplata = sd.idplata AND (y.data > sd.data OR "
        "(y.data = sd.data AND y.moment > sd.moment))) LIMIT 1) AS denstatus, "
        "(SELECT max(sd.data) FROM statusdoc sd WHERE sd.idplata = p.idplata) AS datastatus "
        "FROM plati p JOIN factura_plati fp ON fp.idplata = p.idplata LEFT JOIN modplata m ON m.codmodplata = p.codmodplata "
        "LEFT JOIN emicontbanca ec ON ec.idemicontbanca = p.idemicontbanca WHERE fp.idfactura = :pidfactura "
        "ORDER BY p.datadocplata"));
    listaPlatiFacturaQ->setParam(QStringLiteral("pidfactura"), id);
    listaPlatiFacturaQ->open();
    avizeNirQ->close();
    // Joins two routes to the documents: through the delivery notes ('AI') tied to the invoice,
    // and directly through doc_factura. The direct rows have no delivery note, so NULLs fill those
    // columns to keep both halves of the UNION the same width. UNION ALL keeps repeated rows.
    avizeNirQ->setSql(QStringLiteral(
        "SELECT n.nrdoc AS nir, n.datadoc AS datanir, a.nrfactura AS nraviz, to_char(a.datafactura, 'DD-MM-YYYY') AS dataaviz "
        "FROM factintr_avintr fa JOIN factura a ON a.idfactura = fa.i_idfactaviz AND a.tipdoc = 'AI' "
        "LEFT JOIN doc_factura dn ON dn.idfactura = a.idfactura LEFT JOIN doc n ON n.iddoc = dn.iddoc AND n.tipdoc = 'NIR' "
        "WHERE fa.idfactura = :pidfactura UNION ALL SELECT d.nrdoc, d.datadoc, NULL, NULL FROM doc_factura df "
        "JOIN doc d ON d.iddoc = df.iddoc WHERE df.idfactura = :pidfactura"));
    // The name occurs in both halves of the UNION and is set once for both.
    avizeNirQ->setParam(QStringLiteral("pidfactura"), id);
    avizeNirQ->open();
    avizeNirDBG->setColumns({QStringLiteral("nir"), QStringLiteral("datanir"), QStringLiteral("nraviz"), QStringLiteral("dataaviz")},
                            {QStringLiteral("NIR"), QStringLiteral("Data NIR"), QStringLiteral("Nr.Aviz"),
                             QStringLiteral("Data Aviz")});
    if (avizeNirQ->isEmpty())
        avizeNirQ->close();
    // Comes last because the payment status tab reads the current row of listaPlatiFacturaQ, which
    // was reopened above.
    afiseazaTabSelectat();
}

// Brings the chosen page to the front and loads its data, so the other tabs cost no queries until
// they are selected. Tab 1 has no case of its own because incarcaDetaliiFactura already fills it.
void TsituatiePlatiFM::afiseazaTabSelectat()
{
    // currentIndex is -1 when a tab bar has no current tab; the first page is used then.
    const int tab = qMax(0, TabSet1->currentIndex());
    zonaTab->setCurrentIndex(tab);
    switch (tab) {
    case 0: {
        // Closed before the check below, so that without an open invoice list no payments of an
        // earlier partner remain.
        altePlatiFurnizoriQ->close();
        if (!fsVechiQ->isActive())
            break;
        // Takes payments of the invoice's partner that have no row in factura_plati. A payment
        // assigned to even one invoice is left out, although part of it may be unassigned.
        altePlatiFurnizoriQ->setSql(QStringLiteral(
            "SELECT p.idplata, m.descmodplata, p.datadocplata, p.nrdocplata, p.valoareplata, p.codvaluta, p.observatii, "
            "(SELECT s.denstatus FROM statusdoc sd LEFT JOIN status s ON s.idstatus = sd.idstatus WHERE sd.idplata = p.idplata "
            "AND sd.data = (SELECT max(x.data) FROM statusdoc x WHERE x.idplata = p.idplata) LIMIT 1) AS denstatus, "
            "(SELECT sd.observatii FROM statusdoc sd WHERE sd.idplata = p.idplata AND NOT EXISTS (SELECT 1 FROM statusdoc y "
            "WHERE y.idplata = sd.idplata AND (y.data > sd.data OR (y.data = sd.data AND y.idstatus > sd.idstatus))) "
            "LIMIT 1) AS status, (SELECT max(sd.data) FROM statusdoc sd WHERE sd.idplata = p.idplata) AS datastatus "
            "FROM plati p LEFT JOIN modplata m ON m.codmodplata = p.codmodplata WHERE p.idoperatiune = 2 "
            "AND p.idfirma = :pidfirma AND NOT EXISTS (SELECT 1 FROM factura_plati fp WHERE fp.idplata = p.idplata) "
            "ORDER BY p.datadocplata"));
        // An empty invoice list has no partner to read, so 0 is bound in its place.
        altePlatiFurnizoriQ->setParam(QStringLiteral("pidfirma"),
                                      fsVechiQ->isEmpty() ? 0 : fsVechiQ->field(QStringLiteral("idfirma")).asInteger());
        altePlatiFurnizoriQ->open();
        altePlatiFurnizoriDBG->setColumns(
            {QStringLiteral("descmodplata"), QStringLiteral("datadocplata"), QStringLiteral("nrdocplata"),
             QStringLiteral("valoareplata"), QStringLiteral("codvaluta"), QStringLiteral("observatii"),
             QStringLiteral("denstatus"), QStringLiteral("status"), QStringLiteral("datastatus")},
            {QStringLiteral("Modalitate plata"), QStringLiteral("Data document"), QStringLiteral("Numar document"),
             QStringLiteral("Valoare incasata"), QStringLiteral("Moneda"), QStringLiteral("Explicatii"),
             QStringLiteral("STATUS"), QStringLiteral("Observatii STATUS"), QStringLiteral("Data STATUS")});
        break;
    }
    case 2:
    case 4: {
        // Both history tabs run the same code: tab 4 follows the selected payment and tab 2 the
        // selected invoice. The flag picks the query, the key column, the grid and the remarks
        // box, and these four have to stay matched.
        const bool plata = tab == 4;
        platform::Query *q = plata ? statusIstoricPlataQ : statusIstoricQ;
        q->close();
        // Newest first, so the row current after opening is the latest status, and its remarks are
        // the ones shown below. Both variants name their parameter :pid, so a single setParam
        // serves either key.
        q->setSql(QStringLiteral("SELECT sd.data, s.denstatus, sd.observatii FROM statusdoc sd LEFT JOIN status s ON "
                                 "s.idstatus = sd.idstatus WHERE ")
                  + (plata ? QStringLiteral("sd.idplata") : QStringLiteral("sd.idfactura"))
                  + QStringLiteral(" = :pid ORDER BY sd.data DESC, sd.moment DESC"));
        q->setParam(QStringLiteral("pid"), plata ? idPlataCurenta() : idFacturaCurenta());
        q->open();
        (plata ? statusIstoricPlataDBG : statusIstoricDBG)
            ->setColumns({QStringLiteral("data"), QStringLiteral("denstatus")},
                         {QStringLiteral("Data"), plata ? QStringLiteral("STATUS INCASARE") : QStringLiteral("STATUS FACTURA")});
        (plata ? obsIstoricPlataMM : obsIstoricMM)
            ->setPlainText(q->isEmpty() ? QString() : q->field(QStringLiteral("observatii")).asString());
        break;
    }
    case 3:
        deschideStatusuri(statusQ, DBLookupComboBox1);
        break;
    case 5:
        deschideStatusuri(statusPlataQ, DBLookupComboBox2);
        break;
    default:
        break;
    }
}

// Reloads the status list and keeps the user's choice. If the earlier key is empty or no longer
// found, the first status is chosen, or none when the list is empty.
void TsituatiePlatiFM::deschideStatusuri(platform::Query *q, platform::ui::LookupCombo *combo)
{
    // Read before the query is closed, because the combo may lose its key once its data goes away.
    const QString ales = combo->keyValue();
    q->close();
    q->setSql(QStringLiteral("SELECT idstatus, denstatus FROM status ORDER BY ordine, denstatus"));
    q->open();
    combo->setDataset(q, QStringLiteral("idstatus"), QStringLiteral("denstatus"));
    if (ales.isEmpty() || !combo->setKeyValue(ales))
        combo->setCurrentIndex(q->isEmpty() ? -1 : 0);
}

// Creates the empty table that completeazaSituatiaPlatilor fills, and tells the caller whether it
// can go on. The INSERT there names no columns, so these twenty must keep the order of its SELECT
// list; a column added here needs a value at the same place there.
bool TsituatiePlatiFM::creeazaTabelaPlatiTemporara(QObject *proprietar)
{
    platform::Query q(principalFM()->facturareDB, proprietar);
    q.setSql(QStringLiteral(
        "CREATE TEMPORARY TABLE platitmp (nrfactura CHAR(50), datafactura DATE, denfactura CHAR(200), idfirma INTEGER, "
        "denfirma CHAR(150), codfiscal CHAR(25), judet CHAR(25), datascadenta DATE, codvaluta CHAR(3), "
        "valfaratva NUMERIC(17,2), valtva NUMERIC(17,2), total NUMERIC(17,2), valincasata NUMERIC(17,2), "
        "restplata NUMERIC(17,2), achitata CHAR(50), incasata CHAR(50), dentara CHAR(25), idfactura INTEGER, "
        "denstatus CHAR(100), datastatus DATE)"));
    try {
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare(1)"), QStringLiteral("Atentie"), Icon::Warning);
        // A platitmp left over from an earlier run would make CREATE fail; removing it clears the
        // way for the next attempt.
        utilityFM()->stergeTabelaTemporara(QStringLiteral("platitmp"));
        return false;
    }
    return true;
}

// Fills platitmp with the invoices that match the current mode, and expects
// creeazaTabelaPlatiTemporara to have succeeded first. It returns false when the user declines or
// the insert fails, and platitmp is removed in both cases, so the caller must not read the table
// then.
bool TsituatiePlatiFM::completeazaSituatiaPlatilor()
{
    TutilityFM *u = utilityFM();
    ParametriSituatie p;
    // The payment period is ignored for a search by number, which counts all payments.
    const bool perioadaPlati = (modAfisare == 0 || modAfisare == 2) && doarPlatileDinPerioadaCB->isChecked();
    QString conditiePlata;
    if (perioadaPlati) {
        conditiePlata = QStringLiteral(" AND p.datadocplata BETWEEN CAST(:pplatadela AS DATE) AND CAST(:pplatapanala AS DATE)");
        p.append({QStringLiteral("pplatadela"), u->convertesteDataPentruSql(plataDelaEB->text().trimmed())});
        p.append({QStringLiteral("pplatapanala"), u->convertesteDataPentruSql(plataPanalaEB->text().trimmed())});
    }
    const QString sAll = QStringLiteral("(SELECT sum(fp.valoareplatafp) FROM factura_plati fp JOIN plati p ON p.idplata = "
                                        "fp.idplata WHERE fp.idfactura = f.idfactura)");
    // sP sums only the payments of the chosen period and sAll all of them; without a period the
    // two are the same. For a total of 100 with 40 paid before the period and nothing within it,
    // sP is NULL and sAll is 40: COALESCE makes the rest 100 and the state is 'NEACHITATA'. With
    // another 25 paid inside the period the rest is 75.
    const QString sP = QStringLiteral("(SELECT sum(fp.valoareplatafp) FROM factura_plati fp JOIN plati p ON p.idplata = "
                                      "fp.idplata WHERE fp.idfactura = f.idfactura")
        + conditiePlata + QLatin1Char(')');
    // Both expressions go in through one arg call, which replaces the two markers in a single
    // pass. The call applies to the literal alone; facturaPrimita is added after it.
    QString sql = QStringLiteral(
                      "INSERT INTO platitmp SELECT f.nrfactura, f.datafactura, f.denfactura, f.idfirma, fi.denfirma, "
                      "fi.codfiscal, j.denjudet, f.datascadenta, f.codvaluta, t.v5, t.v6, t.total, %1, "
                      "CASE WHEN %2 IS NULL THEN t.total ELSE t.total - COALESCE(%1, 0) END, "
                      "CASE WHEN t.total < %1 THEN 'INCASARE SUPLIMENTARA' WHEN t.total > %1 THEN 'ACHITATA PARTIAL' "
                      "WHEN t.total = %1 THEN 'OK' ELSE 'NEACHITATA' END, "
                      "CASE WHEN f.incasata = 1 THEN 'Marcata ca incasata' ELSE '' END, ta.dentara, f.idfactura, "
                      "(SELECT s.denstatus FROM statusdoc sd LEFT JOIN status s ON s.idstatus = sd.idstatus "
                      "WHERE sd.idfactura = f.idfactura AND NOT EXISTS (SELECT 1 FROM statusdoc y WHERE y.idfactura = "
                      "sd.idfactura AND (y.data > sd.data OR (y.data = sd.data AND y.moment > sd.moment))) LIMIT 1), "
                      "(SELECT max(sd.data) FROM statusdoc sd WHERE sd.idfactura = f.idfactura) "
                      "FROM factura f LEFT JOIN totaluri t ON t.idfactura = f.idfactura LEFT JOIN firma fi ON fi.idfirma = "
                      "f.idfirma LEFT JOIN judet j ON j.codjudet = fi.codjudet LEFT JOIN tara ta ON ta.codtara = fi.codtara "
                      "WHERE ")
                      .arg(sP, sAll)
        + QLatin1String(facturaPrimita);
    if (modAfisare == 0 || modAfisare == 2) {
        if (!delaEB->text().trimmed().isEmpty() && !panalaEB->text().trimmed().isEmpty()) {
            sql += QStringLiteral("AND f.datafactura BETWEEN CAST(:pdela AS DATE) AND CAST(:ppanala AS DATE) ");
            p.append({QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text().trimmed())});
            p.append({QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text().trimmed())});
        }
        if (!denFirmaEB->text().trimmed().isEmpty()) {
            sql += QStringLiteral("AND UPPER(fi.denfirma) LIKE :pfirma ");
            p.append({QStringLiteral("pfirma"), tiparContine(denFirmaEB->text())});
        }
        if (!afiseazaExcluseCB->isChecked())
            sql += QStringLiteral("AND (f.incasata IS NULL OR f.incasata <> 1) ");
        // Compares the total with the payments counted by sP. The NOT EXISTS part keeps an invoice
        // without payments even when its total is 0 or NULL, where the comparison alone would not.
        if (afiseazaNeachitateCB->isChecked())
            sql += QStringLiteral("AND (t.total <> COALESCE(%1, 0) OR NOT EXISTS (SELECT 1 FROM factura_plati x WHERE "
                                  "x.idfactura = f.idfactura)) ")
                       .arg(sP);
        sql += filtruScadenta(p);
    } else if (modAfisare == 1) {
        // An empty number would take in all received invoices, so the user is asked first, with No
        // as the default answer. Refusing removes the table created for this run, which lets the
        // next run create it again.
        if (!Edit1->text().trimmed().isEmpty()) {
            sql += QStringLiteral("AND UPPER(f.nrfactura) LIKE :pnrfactura ");
            p.append({QStringLiteral("pnrfactura"), tiparContine(Edit1->text())});
        } else if (platform::ui::ask({QStringLiteral("Atentionare"),
                                      QStringLiteral("Nu ati completat nici un criteriu de selectie. Se va afisa situatia "
                                                     "platilor pentru toate facturile intrate. \n\nContinuati?"),
                                      Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
                   != platform::ui::Yes) {
            u->stergeTabelaTemporara(QStringLiteral("platitmp"));
            return false;
        }
    }
    try {
        // A failed insert, for example on a date the database cannot convert, ends in the handler
        // below, which shows the database message and removes the table.
        executaSituatie(principalFM()->facturareDB, sql, p);
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare(2)") + QStringLiteral("\r\n") + e.message(),
                              QStringLiteral("Atentie"), Icon::Warning);
        u->stergeTabelaTemporara(QStringLiteral("platitmp"));
        return false;
    }
    return true;
}
