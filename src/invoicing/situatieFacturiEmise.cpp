// The collection situation of issued invoices: the filters, the snapshot
// table the server builds (situatieIncasariTMP), the list with its colours and
// total, and the details of the selected invoice.
#include "invoicing/situatieFacturiEmise.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "cash/listaMonede.h"
#include "common/office/officeGridExport.h"
#include "common/sendEmail1.h"
#include "common/situatieEmailuriTrimise.h"
#include "common/situatieFacturiPlati.h"
#include "common/statusDocument.h"
#include "common/utility.h"
#include "orders/prelSTATUS.h"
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
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>


namespace {

// Each row painted on the colour of its collection state and mark.
class CuloareStare : public QStyledItemDelegate
{
public:
    // The query is borrowed, not owned: the form creates it and hands it over, and it has to stay
    // alive as long as the grid can still paint.
    CuloareStare(platform::Query *q, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_q(q)
    {
    }

protected:
    // The tests run in sequence and a later match overwrites an earlier colour, so their order is
    // the precedence. An unpaid invoice that is also marked starts red and ends olive. A marked
    // invoice in state OK ends green, and a marked, partly paid one ends grey, so in those two
    // states the mark does not show in the colour. Moving the test on the mark to the end would
    // change both.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the whole option from the model, including any background of its
        // own, so it must run before the brush is replaced at the end.
        QStyledItemDelegate::initStyleOption(option, index);
        const int cs = m_q->fieldIndex(QStringLiteral("stareincasare"));
        const int cm = m_q->fieldIndex(QStringLiteral("incasata"));
        // Without the state column, or for a row the query does not hold, the cell keeps the look
        // the base class gave it. The row comes from the cell being painted, not from the query's
        // current record.
        if (cs < 0 || index.row() >= m_q->recordCount())
            return;
        const QString stare = m_q->fieldAt(index.row(), cs).asString();
        QColor fundal;
        if (stare == QLatin1String("INCASARE SUPLIMENTARA"))
            fundal = QColor(Qt::magenta);
        if (stare == QLatin1String("NEINCASATA"))
            fundal = QColor(Qt::red);
        // The mark column is optional here: when it is absent only the mark's colour is skipped,
        // while the states are still painted.
        if (cm >= 0 && !m_q->fieldAt(index.row(), cm).asString().trimmed().isEmpty())
            fundal = QColor(128, 128, 0);
        if (stare == QLatin1String("OK"))
            fundal = QColor(Qt::green);
        if (stare == QLatin1String("ACHITATA PARTIAL"))
            fundal = QColor(192, 192, 192);
        // A default-constructed QColor is invalid, so a state that matches none of the tests
        // leaves the background untouched.
        if (fundal.isValid())
            option->backgroundBrush = fundal;
    }

private:
    platform::Query *m_q;
};

// What the list reads of the snapshot: the grid's columns, the keys and what
// the colours and the marks need. The rest of a row (address, county, net and
// VAT values, series and number, days of credit) is read for the selected
// invoice when an action asks for it (campSnapshot).
const QString coloaneLista = QStringLiteral(
    "SELECT zona, nrfactura, denfactura, denfirma, codfiscal, datafactura, datascadenta, descmodplata, valoare, "
    "valoareplata, restplata, codvaluta, stareincasare, incasata, denstatus, username, agent, idfactura, idfirma "
    "FROM situatieIncasariTMP ");

// The columns of one situation row; `s` is the collected sum of the invoice.
QString coloaneSituatie(const QString &s)
{
    // Every %1 becomes the expression passed in, so the caller must join something that provides
    // it. With a total of 100, a collected sum of 40 leaves 60 and gives ACHITATA PARTIAL, 120
    // leaves -20 and gives INCASARE SUPLIMENTARA, and 100 gives OK. A NULL sum makes all three
    // comparisons unknown, so the row falls to NEINCASATA with the full total left. The text stops
    // after the joins with a trailing space: callers add their own join, then WHERE, and use the
    // aliases f, fi, t and z in their conditions.
    return QStringLiteral(
               "SELECT f.scadentzile, f.nrfactura, f.datafactura, f.denfactura, fi.idfirma, fi.denfirma, fi.adrfirma, "
               "fi.codfiscal, j.denjudet AS judet, f.datascadenta, f.codvaluta, t.v5 AS valfaratva, t.v6 AS valtva, "
               "t.total AS valoare, %1 AS valoareplata, "
               "CASE WHEN %1 IS NULL THEN t.total ELSE t.total - %1 END AS restplata, "
               "CAST(CASE WHEN t.total < %1 THEN 'INCASARE SUPLIMENTARA' WHEN t.total > %1 THEN 'ACHITATA PARTIAL' "
               "WHEN t.total = %1 THEN 'OK' ELSE 'NEINCASATA' END AS varchar(30)) AS stareincasare, "
               "f.serie, f.nr, CAST(CASE WHEN f.incasata = 1 THEN 'Marcata ca incasata' ELSE '' END AS varchar(30)) "
               "AS incasata, f.idfactura, ult.denstatus, z.zona, f.username, "
               "trim(ag.nume) || ' ' || trim(ag.prenume) AS agent, m.descmodplata "
               "INTO TEMP situatieIncasariTMP "
               "FROM factura f LEFT JOIN firma fi ON fi.idfirma = f.idfirma "
               "LEFT JOIN modplata m ON m.codmodplata = f.codmodplata "
               "LEFT JOIN totaluri t ON t.idfactura = f.idfactura LEFT JOIN judet j ON j.codjudet = fi.codjudet "
               "LEFT JOIN zona z ON z.idzona = fi.idzona "
               // A client has one agent at most; the latest status of every
               // invoice is picked in one pass, not looked up row by row.
               "LEFT JOIN firmaagent fa ON fa.idfirma = fi.idfirma LEFT JOIN angajat ag ON ag.idang = fa.idang "
               "LEFT JOIN (SELECT DISTINCT ON (sd.idfactura) sd.idfactura, st.denstatus FROM statusdoc sd "
               "LEFT JOIN status st ON st.idstatus = sd.idstatus WHERE sd.idfactura IS NOT NULL "
               "ORDER BY sd.idfactura, sd.data DESC, sd.moment DESC) ult ON ult.idfactura = f.idfactura ")
        .arg(s);
}

} // namespace

// The handlers for the tabs, the queries and the buttons are connected at the very end, once the
// widgets they touch exist. Signals raised while the form is being built, such as the one a tab
// bar sends when its first tab is added, therefore reach none of them.
TsituatieFacturiEmiseFM::TsituatieFacturiEmiseFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("situatieFacturiEmiseFM"));
    setWindowTitle(QStringLiteral("Situatie Incasare Facturi Emise"));
    resize(1250, 820);
    // All queries of the form use this one connection. That is a requirement, not a convenience:
    // situatieIncasariTMP is a temporary table, which the server shows only to the session that
    // created it, so a query on another connection would not find it.
    platform::Database &db = principalFM()->facturareDB;
    fsVechiQ = new platform::Query(db, this);
    listaPlatiFacturaQ = new platform::Query(db, this);
    alteIncasariClientQ = new platform::Query(db, this);
    statusIstoricQ = new platform::Query(db, this);
    statusIstoricIncasareQ = new platform::Query(db, this);
    statusQ = new platform::Query(db, this);
    monedaQ = new platform::Query(db, this);
    frazaEmailConfigQ = new platform::Query(db, this);
    frazaEmailConfigQ->setSql(QStringLiteral("SELECT * FROM emailconfigclient"));

    // Builds a date box in which a click or a key press opens the date picker, and the typed
    // character is replaced by a null one. With `editare` true, Backspace (8) and Delete (127)
    // pass through, so the two due date limits can be emptied again by keyboard; in the other date
    // boxes these keys open the picker too.
    auto data = [this](bool editare) {
        auto *e = new QLineEdit(this);
        interfata::laClick(e, [e] { alegeDataSituatie(e); });
        onKeyPress(e, [this, e, editare](QChar &tasta) {
            if (editare && (tasta == QChar(8) || tasta == QChar(127)))
                return;
            tasta = QChar();
            alegeDataSituatie(e);
        });
        return e;
    };
    delaEB = data(false);
    panalaEB = data(false);
    delaScadentaEB = data(true);
    panalaScadentaEB = data(true);
    denFirmaEB = new QLineEdit(this);
    denFacturaEB = new QLineEdit(this);
    usernameEB = new QLineEdit(this);
    agentEB = new QLineEdit(this);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    doarIncasarileDinPerioadaCB = new QCheckBox(QStringLiteral("Doar incasarile din perioada specificata"), this);
    inclusivProformeCB = new QCheckBox(QStringLiteral("Include si proforme"), this);
    afiseazaNeachitateCB = new QCheckBox(QStringLiteral("Afiseaza doar cele neachitate integral"), this);
    afiseazaExcluseCB = new QCheckBox(QStringLiteral("Afiseaza facturile marcate ca incasate"), this);
    afiseazaExcluseCB->setChecked(true);
    zonaLV = new platform::ui::ListView(this);
    // The second column is hidden but needed: construiesteFiltruZone reads the zone's id from it,
    // while the first column only supplies the name.
    zonaLV->setColumns({QStringLiteral("Zona"), QStringLiteral("idzona")}, {140, 0});
    zonaLV->setColumnHidden(1, true);
    zonaLV->setMaximumHeight(110);
    toateZonaCB = new QCheckBox(QStringLiteral("Toate"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Afiseaza"), this);
    mesajLL = new QLabel(this);
    mesajLL->setStyleSheet(QStringLiteral("color: red"));
    Edit1 = new QLineEdit(this);
    cautareExactaCB = new QCheckBox(QStringLiteral("Cautare exacta"), this);
    okBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    totalNeincasatLL = new QLabel(this);
    totalNeincasatLL->setMinimumWidth(110);
    totalNeincasatLL->setStyleSheet(QStringLiteral("font-weight: bold"));
    excelBB = new QPushButton(QStringLiteral("Obtine lista in Excel"), this);
    detaliiCB = new QCheckBox(QStringLiteral("Include Detalii Incasare in lista"), this);
    BitBtn4 = new QPushButton(QStringLiteral("Excel"), this);
    BitBtn4->setToolTip(QStringLiteral("Exporta lista in fisier EXCEL"));
    alertaFacturiBB = new QPushButton(QStringLiteral("ALERTA         FACTURI NEINCASATE INTEGRAL"), this);
    trimiteNotificareCB = new QCheckBox(QStringLiteral("Trimite notificare sold pe email"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(fsVechiQ);
    // The delegate must get the same query as the grid, because it uses the grid's row numbers to
    // read the state and the mark.
    DBGrid1->setItemDelegate(new CuloareStare(fsVechiQ, DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detaliiLL = new QLabel(QStringLiteral("Informatii incasare"), this);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(listaPlatiFacturaQ);
    ataseazaBB = new QPushButton(QStringLiteral("<<"), this);
    ataseazaBB->setToolTip(QStringLiteral("Ataseaza incasarea la factura selectata"));
    detaseazaBB = new QPushButton(QStringLiteral(">>"), this);
    alteIncasariClientDBG = new platform::ui::DbGrid(this);
    alteIncasariClientDBG->setDataset(alteIncasariClientQ);
    explicatiiPanel = new QWidget(this);
    observatiiEB = new QLineEdit(this);
    observatiiEB->setMaxLength(250);
    salveazaExplicatiiBB = new QPushButton(QStringLiteral("Salveaza"), this);
    salveazaExplicatiiBB->setToolTip(QStringLiteral("Salveaza Explicatii"));
    DBGrid3 = new platform::ui::DbGrid(this);
    DBGrid3->setDataset(statusIstoricQ);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setReadOnly(true);
    DBLookupComboBox1 = new platform::ui::LookupCombo(this);
    dataStatusEB = data(false);
    obsStatusMM = new QPlainTextEdit(this);
    salveazaStatusBB = new QPushButton(QStringLiteral("   SALVEAZA     STATUS"), this);
    DBGrid4 = new platform::ui::DbGrid(this);
    DBGrid4->setDataset(statusIstoricIncasareQ);
    DBMemo2 = new QPlainTextEdit(this);
    DBMemo2->setReadOnly(true);
    DBLookupComboBox2 = new platform::ui::LookupCombo(this);
    dataStatusIncasareEB = data(false);
    Memo1 = new QPlainTextEdit(this);
    stalveazaStatusIncasareBB = new QPushButton(QStringLiteral("  SALVEAZA      STATUS INCASARE"), this);

    // The balance reminder panel.
    panelNotificare = new QGroupBox(QStringLiteral("Notificare sold pe email"), this);
    persoanaFromEB = new QLineEdit(this);
    emailFromEB = new QLineEdit(this);
    userEB = new QLineEdit(this);
    passEB = new QLineEdit(this);
    passEB->setEchoMode(QLineEdit::Password);
    emailreplytoEB = new QLineEdit(this);
    emailccEB = new QLineEdit(this);
    subiectEmailEB = new QLineEdit(QStringLiteral("Sold facturi neachitate"), this);
    emailToEB = new QLineEdit(this);
    antetMM = new QPlainTextEdit(QStringLiteral("Stimate client,"), this);
    antetMM->setMaximumHeight(60);
    notificareDoarLaClientRB = new QRadioButton(QStringLiteral("-"), this);
    notificareLaToataListaRB = new QRadioButton(QStringLiteral("La adresa de email corespunzatoare clienti din lista"), this);
    notificareLaToataListaRB->setChecked(true);
    // Both radio buttons start disabled, so a click cannot change the choice checked above; only
    // code can.
    notificareDoarLaClientRB->setEnabled(false);
    notificareLaToataListaRB->setEnabled(false);
    trimiteNotificareBB = new QPushButton(QStringLiteral("Trimite notificare pe email"), this);
    BitBtn3 = new QPushButton(QStringLiteral("X"), this);
    BitBtn3->setToolTip(QStringLiteral("Close"));
    configureazaEmailBB = new QPushButton(QStringLiteral("Configureaza email"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Situatie emailuri"), this);
    {
        auto *g = new QGridLayout(panelNotificare);
        interfata::adaugaRand(g, 0, QStringLiteral("Persoana care trimite :"), persoanaFromEB);
        interfata::adaugaRand(g, 1, QStringLiteral("Email de la care se trimite:"), emailFromEB);
        // The small notes under the boxes they explain.
        auto nota = [this](const QString &text) {
            auto *l = new QLabel(text, this);
            l->setWordWrap(true);
            QFont f = l->font();
            f.setPointSizeF(f.pointSizeF() * 0.85);
            l->setFont(f);
            return l;
        };
        g->addWidget(nota(QStringLiteral("Trebuie sa coincida cu adresa de email configurata in serverul de mail")), 2, 1);
        interfata::adaugaRand(g, 3, QStringLiteral("User conectare server email :"), userEB);
        interfata::adaugaRand(g, 4, QStringLiteral("Parola conectare :"), passEB);
        g->addWidget(nota(QStringLiteral("Se lasa necompletat pentru a fi utilizate valorile configurate")), 5, 1);
        interfata::adaugaRand(g, 6, QStringLiteral("Reply To"), emailreplytoEB);
        interfata::adaugaRand(g, 7, QStringLiteral("Email CC"), emailccEB);
        interfata::adaugaRand(g, 0, QStringLiteral("Subiect email"), subiectEmailEB, 2);
        interfata::adaugaRand(g, 1, QStringLiteral("Trimite la adresa"), emailToEB, 2);
        g->addWidget(nota(QStringLiteral("Se completeaza cu adresa la care se va trimite emailul. Daca se lasa "
                                         "necompletat se va trimite la adresa inregistrata in aplicatie la clientul "
                                         "respectiv")),
                     2, 3);
        interfata::adaugaRand(g, 3, QStringLiteral("Antet email"), antetMM, 2);
        g->addWidget(notificareDoarLaClientRB, 5, 3);
        g->addWidget(notificareLaToataListaRB, 6, 3);
        auto *b = new QHBoxLayout;
        b->addWidget(trimiteNotificareBB);
        b->addWidget(configureazaEmailBB);
        b->addWidget(BitBtn1);
        b->addWidget(BitBtn3);
        g->addLayout(b, 7, 3);
    }
    panelNotificare->hide();

    // Menus.
    PopupMenu2 = new QMenu(this);
    auto *bara = new QMenuBar(this);
    QMenu *functii = bara->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    // Adds one entry to the grid's popup, to the window menu, or to both, all calling the same
    // method. The pair returned is (popup action, menu action), with null for a place that was
    // left out. Entries that are shown or hidden later must be kept from both halves, because
    // hiding one action does not affect the other.
    auto ambele = [this, functii](const QString &text, void (TsituatieFacturiEmiseFM::*h)(), bool inPopup = true,
                                  bool inMeniu = true) {
        QAction *a = nullptr;
        if (inPopup) {
            a = PopupMenu2->addAction(text);
            connect(a, &QAction::triggered, this, [this, h] { (this->*h)(); });
        }
        QAction *b = nullptr;
        if (inMeniu) {
            b = functii->addAction(text);
            connect(b, &QAction::triggered, this, [this, h] { (this->*h)(); });
        }
        return QPair<QAction *, QAction *>(a, b);
    };
    ambele(QStringLiteral("Emite Chitanta incasare la factura selectata"), &TsituatieFacturiEmiseFM::emiteChitantaFactura);
    ambele(QStringLiteral("Emite Chitanta incasare la mai multe facturi"),
           &TsituatieFacturiEmiseFM::emiteChitantaMaiMulteFacturi);
    ambele(QStringLiteral("Emite BON FISCAL la factura selectata"),
           &TsituatieFacturiEmiseFM::EmiteBONFISCALlafacturaselectata1Click);
    ambele(QStringLiteral("Preia incasare la factura selectata"), &TsituatieFacturiEmiseFM::preiaIncasareFactura);
    ambele(QStringLiteral("Preia incasare la mai multe facturi pentru firma selectata"),
           &TsituatieFacturiEmiseFM::preiaIncasareMaiMulteFacturi);
    ambele(QStringLiteral("Modifica descriere factura"), &TsituatieFacturiEmiseFM::Modificadescrierefactura1Click);
    // Both actions are kept because FormShow shows them only when there are firms with a zone.
    const auto zona = ambele(QStringLiteral("Modifica zona firma"), &TsituatieFacturiEmiseFM::Modificazonafirma1Click);
    Modificazonafirma1 = zona.first;
    Modificazonafirma2 = zona.second;
    // These two pairs are kept for actualizeazaMarcaje, which offers at most one of the two
    // operations for the selected invoice.
    const auto m1 = ambele(QStringLiteral("Marcheaza factura ca INCASATA (nu mai apare in lista)"),
                           &TsituatieFacturiEmiseFM::marcheazaRIClick);
    marcheazaRI = m1.first;
    marcheazaRI2 = m1.second;
    const auto m2 = ambele(QStringLiteral("Marcheaza factura ca fiind NEINCASATA (apare in lista)"),
                           &TsituatieFacturiEmiseFM::demarcheazaRIClick);
    demarcheazaRI = m2.first;
    demarcheazaRI2 = m2.second;
    ambele(QStringLiteral("Marcheaza toate facturile INCASATE INTEGRAL sa nu mai apara automat in lista"),
           &TsituatieFacturiEmiseFM::MarcheazatoatefacturileINCASATEINTEGRALsanumaiaparainlista1Click, true, false);
    ambele(QStringLiteral("Modifica Data scadenta"), &TsituatieFacturiEmiseFM::ModificaDatascadenta1Click, true, false);
    ambele(QStringLiteral("Vizualizeaza factura"), &TsituatieFacturiEmiseFM::tiparesteFactura, true, false);
    ambele(QStringLiteral("Preluare/Corectie nomenclator STATUS"),
           &TsituatieFacturiEmiseFM::PreluareCorectienomenclatorSTATUS1Click, false, true);
    ambele(QStringLiteral("Sterge/Anuleaza incasarea selectata"), &TsituatieFacturiEmiseFM::stergeIncasareSelectata, false,
           true);
    auto *PopupMenu4 = new QMenu(this);
    connect(PopupMenu4->addAction(QStringLiteral("Preluare/Corectie nomenclator STATUS")), &QAction::triggered, this,
            [this] { PreluareCorectienomenclatorSTATUS1Click(); });
    // The casts give the braced list a single element type, without which the loop would not
    // compile if it mixed types. Both status combos share the same popup, and each handler
    // captures its own combo so that the menu opens at the right place.
    for (QWidget *combo : {static_cast<QWidget *>(DBLookupComboBox1), static_cast<QWidget *>(DBLookupComboBox2)}) {
        combo->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(combo, &QWidget::customContextMenuRequested, this,
                [combo, PopupMenu4](const QPoint &p) { PopupMenu4->popup(combo->mapToGlobal(p)); });
    }

    PopupMenu3 = new QMenu(this);
    connect(PopupMenu3->addAction(QStringLiteral("Emite Chitanta incasare la factura selectata")), &QAction::triggered, this,
            [this] { emiteChitantaFactura(); });
    connect(PopupMenu3->addAction(QStringLiteral("Emite Chitanta incasare la mai multe facturi")), &QAction::triggered, this,
            [this] { emiteChitantaMaiMulteFacturi(); });
    connect(PopupMenu3->addAction(QStringLiteral("Preia incasare")), &QAction::triggered, this,
            [this] { preiaIncasareMaiMulteFacturi(); });
    PopupMenu3->addAction(QStringLiteral("Scoate incasarea selectata de la factura selectata >>"));
    QAction *separator = PopupMenu3->addSeparator();
    Stergeincasarea1 = PopupMenu3->addAction(QStringLiteral("Sterge/Anuleaza incasarea selectata"));
    connect(Stergeincasarea1, &QAction::triggered, this, [this] { stergeIncasareSelectata(); });
    // Decided each time the menu opens, because the selected payment may have changed since.
    // Without a payment in the list, the delete entry and the separator above it are hidden.
    connect(PopupMenu3, &QMenu::aboutToShow, this, [this, separator] {
        const bool are = idPlataCurenta() > 0;
        separator->setVisible(are);
        Stergeincasarea1->setVisible(are);
        Stergeincasarea1->setText(QStringLiteral("Sterge incasarea selectata"));
    });

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("<< Ataseaza incasarea la factura selectata")), &QAction::triggered, this,
            [this] { ataseazaIncasareLaFactura(false); });
    connect(PopupMenu1->addAction(QStringLiteral("Modifica explicatii la documentul de plata selectat")),
            &QAction::triggered, this, [this] { ModificaExplicatii1Click(); });
    connect(PopupMenu1->addAction(
                QStringLiteral("Genereaza in fisier Excel toate incasarile neatasate la o factura pentru toate firmele")),
            &QAction::triggered, this,
            [this] { GenereazainfisierExceltoateincasarileneatasatelaofacturapentrutoatefirmele1Click(); });
    // For a scroll area such as a grid, Qt reports the position of the context menu in viewport
    // coordinates, so it is mapped through the viewport. Mapping it through the grid itself would
    // shift the menu by the size of the headers. The plain combos above map through the widget.
    auto cuMeniu = [this](platform::ui::DbGrid *g, QMenu *m) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [g, m](const QPoint &p) { m->popup(g->viewport()->mapToGlobal(p)); });
    };
    cuMeniu(DBGrid1, PopupMenu2);
    cuMeniu(DBGrid2, PopupMenu3);
    cuMeniu(alteIncasariClientDBG, PopupMenu1);

    // Filters.
    auto *filtre = new QGroupBox(QStringLiteral("  Afiseaza Facturile  "), this);
    auto *g = new QGridLayout(filtre);
    g->addWidget(new QLabel(QStringLiteral("Facturi din Perioada:"), this), 0, 0);
    interfata::adaugaRand(g, 0, QStringLiteral("De la data"), delaEB, 1);
    interfata::adaugaRand(g, 0, QStringLiteral("Pana la data"), panalaEB, 3);
    g->addWidget(new QLabel(QStringLiteral("Data Scadentei:"), this), 1, 0);
    interfata::adaugaRand(g, 1, QStringLiteral("De la data"), delaScadentaEB, 1);
    interfata::adaugaRand(g, 1, QStringLiteral("Pana la data"), panalaScadentaEB, 3);
    interfata::adaugaRand(g, 2, QStringLiteral("Beneficiar:"), denFirmaEB, 1);
    interfata::adaugaRand(g, 2, QStringLiteral("Moneda"), monedaDBLCB, 3);
    interfata::adaugaRand(g, 3, QStringLiteral("Descriere factura:"), denFacturaEB, 1);
    interfata::adaugaRand(g, 3, QStringLiteral("Agent:"), agentEB, 3);
    interfata::adaugaRand(g, 4, QStringLiteral("Document generat de user:"), usernameEB, 1);
    g->addWidget(doarIncasarileDinPerioadaCB, 5, 0, 1, 2);
    g->addWidget(inclusivProformeCB, 5, 2, 1, 2);
    g->addWidget(afiseazaNeachitateCB, 6, 0, 1, 2);
    g->addWidget(afiseazaExcluseCB, 6, 2, 1, 2);
    g->addWidget(BitBtn2, 4, 3, 1, 2);
    g->addWidget(mesajLL, 7, 0, 1, 5);
    auto *zone = new QVBoxLayout;
    zone->addWidget(toateZonaCB);
    zone->addWidget(zonaLV);
    g->addLayout(zone, 0, 5, 7, 1);
    auto *cautare = new QGroupBox(QStringLiteral("  Cauta dupa Numar Factura  "), this);
    auto *c = new QGridLayout(cautare);
    c->addWidget(new QLabel(QStringLiteral("Nr. Factura:"), this), 0, 0);
    c->addWidget(Edit1, 0, 1);
    c->addWidget(okBB, 0, 2);
    c->addWidget(cautareExactaCB, 1, 1);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(cautare);
    dreapta->addWidget(alertaFacturiBB);
    dreapta->addWidget(trimiteNotificareCB);
    auto *export_ = new QHBoxLayout;
    export_->addWidget(excelBB);
    export_->addWidget(BitBtn4);
    dreapta->addLayout(export_);
    dreapta->addWidget(detaliiCB);
    dreapta->addStretch(1);
    auto *sus = new QHBoxLayout;
    sus->addWidget(filtre, 3);
    sus->addLayout(dreapta, 1);

    auto *totaluri = new QHBoxLayout;
    totaluri->addWidget(new QLabel(QStringLiteral("( click dreapta pentru a prelua incasarea la factura selectata )"), this));
    totaluri->addStretch(1);
    totaluri->addWidget(new QLabel(QStringLiteral("TOTAL NEINCASAT"), this));
    totaluri->addWidget(totalNeincasatLL);

    // The order of these tabs must match the order in which pages are added to zonaTab below,
    // because TabSet1Click uses one index for both. The numbers 1 to 4 in its switch, and the 1
    // and 3 in the `moved` handlers, also refer to these positions.
    TabSet1 = new QTabBar(this);
    for (const char *t : {"Incasari NEATASATE LA O FACTURA", "STATUS Factura", "Seteaza STATUS Factura", "STATUS Incasare",
                          "Seteaza STATUS Incasare"})
        TabSet1->addTab(QString::fromLatin1(t));
    zonaTab = new QStackedWidget(this);
    {
        auto *neatasate = new QWidget(this);
        auto *n = new QHBoxLayout(neatasate);
        auto *butoane = new QVBoxLayout;
        butoane->addWidget(ataseazaBB);
        butoane->addWidget(detaseazaBB);
        butoane->addStretch(1);
        n->addLayout(butoane);
        auto *lista = new QVBoxLayout;
        lista->addWidget(new QLabel(QStringLiteral("( click dreapta pentru atasare la factura selectata )"), this));
        lista->addWidget(alteIncasariClientDBG, 1);
        auto *e = new QHBoxLayout(explicatiiPanel);
        e->setContentsMargins(0, 0, 0, 0);
        e->addWidget(new QLabel(QStringLiteral("Explicatii : "), this));
        e->addWidget(observatiiEB, 1);
        e->addWidget(salveazaExplicatiiBB);
        explicatiiPanel->hide();
        lista->addWidget(explicatiiPanel);
        n->addLayout(lista, 1);
        zonaTab->addWidget(neatasate);
    }
    zonaTab->addWidget(panouIstoricStatus(this, DBGrid3, DBMemo1));
    zonaTab->addWidget(panouSetareStatus(this, DBLookupComboBox1, dataStatusEB, obsStatusMM, salveazaStatusBB));
    zonaTab->addWidget(panouIstoricStatus(this, DBGrid4, DBMemo2));
    zonaTab->addWidget(panouSetareStatus(this, DBLookupComboBox2, dataStatusIncasareEB, Memo1,
                                         stalveazaStatusIncasareBB));

    auto *jos = new QHBoxLayout;
    auto *plati = new QVBoxLayout;
    plati->addWidget(detaliiLL);
    plati->addWidget(new QLabel(QStringLiteral("( click dreapta pentru preluare/stergere incasare )"), this));
    plati->addWidget(DBGrid2, 1);
    jos->addLayout(plati, 1);
    auto *taburi = new QVBoxLayout;
    taburi->addWidget(TabSet1);
    taburi->addWidget(zonaTab, 1);
    jos->addLayout(taburi, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bara);
    layout->addLayout(sus);
    layout->addWidget(panelNotificare);
    layout->addWidget(DBGrid1, 3);
    layout->addLayout(totaluri);
    layout->addLayout(jos, 2);
    auto *iesire = new QHBoxLayout;
    iesire->addStretch(1);
    iesire->addWidget(iesireBB);
    layout->addLayout(iesire);

    // Reactions.
    auto culoare = [](QLineEdit *perioada, QLineEdit *scadenta) {
        const QString p = perioada->text().trimmed();
        scadenta->setStyleSheet(!p.isEmpty() && p != scadenta->text().trimmed() ? QStringLiteral("color: red")
                                                                                 : QStringLiteral("color: navy"));
    };
    connect(delaEB, &QLineEdit::textChanged, this, [this, culoare] { culoare(delaEB, delaScadentaEB); });
    // The tooltip repeats this date because the alert button uses the box as its cut-off: it lists
    // the invoices issued up to that day.
    connect(panalaEB, &QLineEdit::textChanged, this, [this, culoare] {
        alertaFacturiBB->setToolTip(QStringLiteral("Afiseaza facturile neincasate integeral  la data ") + panalaEB->text());
        culoare(panalaEB, panalaScadentaEB);
    });
    // `clicked` is sent for the user's action but not for setChecked, so the alert button can set
    // these boxes itself and reload at once without bringing up the reload notice. With `toggled`
    // the notice would appear next to a fresh list.
    for (QCheckBox *cb : {doarIncasarileDinPerioadaCB, inclusivProformeCB, afiseazaNeachitateCB, afiseazaExcluseCB})
        connect(cb, &QCheckBox::clicked, this, [this] { mesajReincarcare(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    onKeyDown(Edit1, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        okBBClick();
        return true;
    });
    onKeyPress(Edit1, [](QChar &tasta) { tasta = tasta.toUpper(); });
    interfata::laDubluClick(Edit1, [this] { Edit1->clear(); });
    connect(alertaFacturiBB, &QPushButton::clicked, this, [this] { alertaFacturiBBClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(excelBB, &QPushButton::clicked, this, [this] { excelBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    // The clicked position is turned into a field name through the model. A position outside the
    // list gives an empty name, which ordoneaza ignores.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coloana) { ordoneaza(DBGrid1->datasetModel()->visibleFields().value(coloana)); });
    connect(DBGrid1, &platform::ui::DbGrid::activated, this, [this] { preiaIncasareFactura(); });
    // Selecting another invoice reloads what depends on it: its payments, the unattached payments
    // of its firm and the marking entries. The invoice status history is reread only while its tab
    // is open, since TabSet1Click loads it anyway when the tab is chosen. The payment status
    // history depends on the selected payment, so it follows the payment list's handler below.
    connect(fsVechiQ, &platform::Query::moved, this, [this] {
        afiseazaIncasariFactura();
        actualizeazaMarcaje();
        if (TabSet1->currentIndex() == 1)
            TabSet1Click();
    });
    connect(listaPlatiFacturaQ, &platform::Query::moved, this, [this] {
        if (TabSet1->currentIndex() == 3)
            TabSet1Click();
    });
    connect(alteIncasariClientQ, &platform::Query::moved, this, [this] {
        observatiiEB->setText(alteIncasariClientQ->isEmpty() ? QString()
                                                             : alteIncasariClientQ->field(QStringLiteral("observatii")).asString());
    });
    connect(statusIstoricQ, &platform::Query::moved, this, [this] {
        DBMemo1->setPlainText(statusIstoricQ->isEmpty() ? QString()
                                                        : statusIstoricQ->field(QStringLiteral("observatii")).asString());
    });
    connect(statusIstoricIncasareQ, &platform::Query::moved, this, [this] {
        DBMemo2->setPlainText(statusIstoricIncasareQ->isEmpty()
                                  ? QString()
                                  : statusIstoricIncasareQ->field(QStringLiteral("observatii")).asString());
    });
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int) { TabSet1Click(); });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu2, DBGrid1); });
    interfata::laIntrare(DBGrid2, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu3, DBGrid2); });
    connect(ataseazaBB, &QPushButton::clicked, this, [this] { ataseazaIncasareLaFactura(true); });
    connect(detaseazaBB, &QPushButton::clicked, this, [this] { scoateIncasareDeLaFactura(); });
    connect(salveazaStatusBB, &QPushButton::clicked, this, [this] { salveazaStatusBBClick(); });
    connect(stalveazaStatusIncasareBB, &QPushButton::clicked, this, [this] { stalveazaStatusIncasareBBClick(); });
    connect(salveazaExplicatiiBB, &QPushButton::clicked, this, [this] { salveazaExplicatiiBBClick(); });
    // `toggled` also fires when code changes the box, and the X button relies on that.
    connect(trimiteNotificareCB, &QCheckBox::toggled, this, [this] { trimiteNotificareCBClick(); });
    connect(emailToEB, &QLineEdit::textChanged, this, [this] { emailToEBChange(); });
    connect(trimiteNotificareBB, &QPushButton::clicked, this, [this] { trimiteNotificareBBClick(); });
    // The X button clears the check box instead of hiding the panel directly, so closing runs the
    // same handler as unticking the box and the two ways out cannot drift apart.
    connect(BitBtn3, &QPushButton::clicked, this, [this] { trimiteNotificareCB->setChecked(false); });
    connect(BitBtn1, &QPushButton::clicked, this, [] { situatieEmailuriTrimiseFM()->show(); });
    connect(configureazaEmailBB, &QPushButton::clicked, this, [] { sendEmail1FM()->show(); });
}

TsituatieFacturiEmiseFM::~TsituatieFacturiEmiseFM() = default;

TsituatieFacturiEmiseFM *situatieFacturiEmiseFM()
{
    return platform::ui::instance<TsituatieFacturiEmiseFM>();
}

// Ticking a filter does not reload anything, since that would rebuild the snapshot on the server.
// The list keeps showing the previous filters until one of the load buttons is pressed.
void TsituatieFacturiEmiseFM::mesajReincarcare()
{
    mesajLL->setText(QStringLiteral("Este necesara apasarea butonului Afiseaza pentru reincarcarea listei"));
}

// Returns 0 when the list is closed or empty. Callers take only values above 0 as a real invoice,
// for instance before searching for the row again after a reload.
int TsituatieFacturiEmiseFM::idFacturaCurenta() const
{
    return fsVechiQ->isActive() && !fsVechiQ->isEmpty() ? fsVechiQ->field(QStringLiteral("idfactura")).asInteger() : 0;
}

// The payment selected in the list of the current invoice, or 0 when that list is closed or empty;
// the popup menu uses this to decide whether deleting can be offered.
int TsituatieFacturiEmiseFM::idPlataCurenta() const
{
    return listaPlatiFacturaQ->isActive() && !listaPlatiFacturaQ->isEmpty()
        ? listaPlatiFacturaQ->field(QStringLiteral("idplata")).asInteger()
        : 0;
}

// Fields the list already holds, such as nrfactura, come straight from the current record. Others,
// such as adrfirma, cost one query on the snapshot for each call. A selected invoice is a
// precondition: camp and dataCamp check for it first, and new callers must do the same, because
// without a row the fallback searches for invoice 0.
platform::Field TsituatieFacturiEmiseFM::campSnapshot(const QString &nume) const
{
    if (fsVechiQ->hasField(nume))
        return fsVechiQ->field(nume);
    // A column the list does not read: the selected invoice's row of the
    // snapshot. The name is one of the snapshot's own columns.
    static const QRegularExpression coloana(QStringLiteral("^[a-z]+$"));
    // A column name cannot be bound as a parameter, so it is joined into the text. The pattern
    // admits lower-case letters only, and anything else, such as a name with a space or a digit,
    // ends in the same kind of error as an unknown field.
    if (!coloana.match(nume).hasMatch())
        throw platform::DbError(QStringLiteral("Field '%1' not found").arg(nume), fsVechiQ->sql());
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT ") + nume + QStringLiteral(" FROM situatieIncasariTMP WHERE idfactura = :pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), idFacturaCurenta());
    q.open();
    return q.field(0);
}

// Trimmed text of one field of the selected invoice. With no invoice selected it gives an empty
// string instead of an error, which lets titles and comparisons use it without a check of their
// own.
QString TsituatieFacturiEmiseFM::camp(const QString &nume) const
{
    return fsVechiQ->isActive() && !fsVechiQ->isEmpty() ? campSnapshot(nume).asString().trimmed() : QString();
}

QString TsituatieFacturiEmiseFM::dataCamp(const QString &nume) const
{
    return fsVechiQ->isActive() && !fsVechiQ->isEmpty()
        ? campSnapshot(nume).asDate().toString(QStringLiteral("dd.MM.yyyy"))
        : QString();
}

// With modDeschidere 0 the form opens on a period and loads the list for it. With any other value
// the period is emptied and the list comes from the number already in Edit1, which is why only the
// first path clears that box. The currency and existaZone must be settled before either load,
// because the statement binds the selected currency and adds the zone condition only when zones
// exist.
void TsituatieFacturiEmiseFM::FormShow()
{
    listaMonede::deschide(monedaQ, monedaDBLCB);
    monedaDBLCB->setCurrentIndex(monedaQ->isEmpty() ? -1 : 0);
    TutilityFM *u = utilityFM();
    existaZone = u->existaFirmeCuZona();
    for (QAction *a : {Modificazonafirma1, Modificazonafirma2})
        a->setVisible(existaZone);
    zonaLV->setVisible(existaZone);
    toateZonaCB->setVisible(existaZone);
    if (existaZone)
        u->incarcaListaZone(zonaLV, QStringLiteral("SELECT * FROM zona ORDER BY zona"));
    detaliiCB->setChecked(false);
    if (modDeschidere != 0) {
        delaEB->clear();
        // Today's date is filled in only if one of the two limits is missing, so a period left
        // from an earlier opening is kept.
        panalaEB->clear();
    } else if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
        delaEB->setText(azi);
        panalaEB->setText(azi);
    }
    delaScadentaEB->clear();
    panalaScadentaEB->clear();
    delaEB->setFocus();
    TabSet1Click();
    if (modDeschidere == 0) {
        Edit1->clear();
        // Mode 0 loads the same way as the Afiseaza button, but an empty result on opening does
        // not bring up the "nothing found" message.
        modLista = 0;
        incarcaSituatia();
        afiseazaIncasariFactura();
    } else {
        okBBClick();
    }
}

// Closes the queries that FormShow opens again. The snapshot table is not dropped here; the next
// load drops it before writing a new one.
void TsituatieFacturiEmiseFM::FormClose(platform::ui::CloseAction &)
{
    fsVechiQ->close();
    listaPlatiFacturaQ->close();
    monedaQ->close();
}

void TsituatieFacturiEmiseFM::BitBtn2Click()
{
    mesajLL->clear();
    // modLista records what asked for the load: 0 the opening of the form, 1 the search by number,
    // 2 this button, 3 the alert button. incarcaSituatia uses it to choose the date condition and
    // to decide whether an empty list is reported.
    modLista = 2;
    incarcaSituatia();
}

// Sets the filters for everything not fully collected up to the end date. The start date and both
// due dates are emptied, and the end date stays as the cut-off. With no start date, the collected
// sums are not limited to a period either. The other filters, such as firm, agent, zone and
// currency, still apply as they stand.
void TsituatieFacturiEmiseFM::alertaFacturiBBClick()
{
    mesajLL->clear();
    delaEB->clear();
    delaScadentaEB->clear();
    panalaScadentaEB->clear();
    afiseazaNeachitateCB->setChecked(true);
    doarIncasarileDinPerioadaCB->setChecked(false);
    afiseazaExcluseCB->setChecked(false);
    modLista = 3;
    incarcaSituatia();
}

// Returns a condition to append and adds its values to `parametri`. Parameters are named after the
// row in the zone list: with rows 0 and 2 ticked the text is " AND z.idzona IN (:pzona0,
// :pzona2)". An empty result means no restriction, and it is returned both for "Toate" and when
// nothing is ticked, since an empty IN () is not valid SQL. Once a zone is chosen, firms without a
// zone drop out.
QString TsituatieFacturiEmiseFM::construiesteFiltruZone(ParametriSituatie &parametri) const
{
    if (toateZonaCB->isChecked())
        return QString();
    QStringList nume;
    for (int r = 0; r < zonaLV->itemCount(); ++r) {
        if (zonaLV->item(r)->checkState(0) != Qt::Checked)
            continue;
        const QString p = QStringLiteral("pzona%1").arg(r);
        nume << QLatin1Char(':') + p;
        parametri.append({p, zonaLV->text(r, 1).toInt()});
    }
    if (nume.isEmpty())
        return QString();
    return QStringLiteral(" AND z.idzona IN (") + nume.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString TsituatieFacturiEmiseFM::textZoneSelectate() const
{
    if (toateZonaCB->isChecked())
        return QStringLiteral("TOATE");
    QStringList nume;
    for (int r = 0; r < zonaLV->itemCount(); ++r)
        if (zonaLV->item(r)->checkState(0) == Qt::Checked)
            nume << zonaLV->text(r, 0);
    return nume.join(QStringLiteral(", "));
}

namespace {

// The condition expects the invoice table under the alias f. construiesteSqlSituatie uses it
// twice, for the sums and for the list, and both must cover the same document types: an invoice
// listed but not summed would appear as unpaid.
QString tipuriFactura(bool proforme)
{
    return proforme ? QStringLiteral("f.tipdoc IN ('FM', 'FS', 'FP')") : QStringLiteral("f.tipdoc IN ('FM', 'FS')");
}

// A date box's text as a bound value; a text that is not a date leaves the
// condition without its value.
QVariant dataSql(QLineEdit *e)
{
    try {
        return utilityFM()->convertesteDataPentruSql(e->text().trimmed());
    } catch (const std::exception &) {
        return QVariant();
    }
}

} // namespace

// Builds the statement used by incarcaSituatia, without the period, name and agent conditions on
// the listed invoices, which the caller appends. Values are added to `p` as their conditions are
// written, so the text and the parameter list must be changed together.
QString TsituatieFacturiEmiseFM::construiesteSqlSituatie(ParametriSituatie &p)
{
    // The links are summed per invoice first and the totals joined to the
    // sums: one aggregate over the links instead of one over the joined rows.
    // The sums stay inside the statement that writes the list: the server
    // joins them in one pass instead of storing and looking them up.
    QString suma = QStringLiteral("(SELECT fp.idfactura, CAST(sum(fp.valoareplatafp) AS decimal(15, 3)) AS valoareplata "
                                  "FROM factura_plati fp JOIN plati p ON p.idplata = fp.idplata WHERE fp.idfactura IN "
                                  "(SELECT f.idfactura FROM factura f WHERE f.ajunsa = '9' AND ")
        + tipuriFactura(inclusivProformeCB->isChecked());
    // Conditions on payments are collected separately because the inner list of invoices in `suma`
    // is still open at this point. They refer to p, which exists only outside that inner list, so
    // they can be added only after its closing bracket.
    QString filtruPlati;
    if (!denFirmaEB->text().trimmed().isEmpty()) {
        filtruPlati += QStringLiteral(" AND p.idfirma IN (SELECT x.idfirma FROM firma x WHERE UPPER(x.denfirma) LIKE :pfirma)");
        p.append({QStringLiteral("pfirma"), tiparContine(denFirmaEB->text())});
    }
    // With this option only payments dated inside the period count as collected. An invoice of 100
    // with 30 paid inside the period and 70 after it shows 30 collected, 70 left and ACHITATA
    // PARTIAL. The alert mode never gets this limit, as it is restricted to modes 0 and 2.
    if ((modLista == 0 || modLista == 2) && doarIncasarileDinPerioadaCB->isChecked()) {
        filtruPlati += QStringLiteral(" AND p.datadocplata BETWEEN CAST(:pdatastartplata AS DATE) AND "
                                      "CAST(:pdatafinalplata AS DATE)");
        p.append({QStringLiteral("pdatastartplata"), dataSql(delaEB)});
        p.append({QStringLiteral("pdatafinalplata"), dataSql(panalaEB)});
    }
    // Limits the summing to invoices of the period, so payments of other invoices are not added up
    // for nothing. incarcaSituatia adds :pdatastart and :pdatafinal again for the listed invoices.
    // Both places read the same two boxes, so the repeated names carry equal values, and that has
    // to stay true.
    if (!delaEB->text().trimmed().isEmpty() && !panalaEB->text().trimmed().isEmpty()) {
        suma += QStringLiteral(" AND f.datafactura BETWEEN CAST(:pdatastart AS DATE) AND CAST(:pdatafinal AS DATE)");
        p.append({QStringLiteral("pdatastart"), dataSql(delaEB)});
        p.append({QStringLiteral("pdatafinal"), dataSql(panalaEB)});
    }
    // The first bracket closes the inner list of invoices; the payment conditions then apply to
    // the joined payments, and the last bracket closes the whole subselect. There is one row for
    // each invoice with counted payments.
    suma += QStringLiteral(")") + filtruPlati + QStringLiteral(" GROUP BY fp.idfactura)");

    // A left join keeps the invoices with no counted payment. Their sum is NULL, which
    // coloaneSituatie turns into NEINCASATA with the whole total left to collect.
    QString sql = coloaneSituatie(QStringLiteral("s.valoareplata")) + QStringLiteral("LEFT JOIN ") + suma
        + QStringLiteral(" s ON s.idfactura = f.idfactura WHERE f.ajunsa = '9' AND ")
        + tipuriFactura(inclusivProformeCB->isChecked());
    return incheieSqlSituatie(sql, p);
}

// Adds the conditions shared by the filtered list and the search by number. The text ends inside
// the WHERE clause, so callers can go on appending " AND ...". One currency is always imposed,
// which is what allows calculeazaTotalNeincasat to add the rows together. sqlSituatie keeps the
// statement as it stands here; conditions the callers append afterwards are not part of it.
QString TsituatieFacturiEmiseFM::incheieSqlSituatie(QString sql, ParametriSituatie &p)
{
    // The NULL test is needed because NULL <> 1 is unknown in SQL: without it, invoices that were
    // never marked would vanish along with the marked ones.
    if (!afiseazaExcluseCB->isChecked())
        sql += QStringLiteral(" AND (f.incasata IS NULL OR f.incasata <> 1)");
    if (existaZone)
        sql += construiesteFiltruZone(p);
    sql += QStringLiteral(" AND f.codvaluta = :pcodvaluta");
    p.append({QStringLiteral("pcodvaluta"), monedaDBLCB->keyValue()});
    sqlSituatie = sql;
    return sql;
}

// The sum is computed for each invoice by a lateral subselect instead of being grouped for all of
// them beforehand. An aggregate without GROUP BY returns exactly one row, so "ON true" neither
// loses nor repeats an invoice, and one without payments gets a NULL sum. The period, firm and
// agent boxes play no part here, but currency, zone, proforma and marked invoices still do.
QString TsituatieFacturiEmiseFM::construiesteSqlCautare(ParametriSituatie &p)
{
    // With the option set, a link with valoareplatafp 100 and echivalent 500 counts as 500, and
    // one without an echivalent falls back to valoareplatafp. With the option at 0 the link counts
    // as 100.
    const QString valoare = principalFM()->optiune87 != 0 ? QStringLiteral("COALESCE(fp.echivalent, fp.valoareplatafp)")
                                                          : QStringLiteral("fp.valoareplatafp");
    QString sql = coloaneSituatie(QStringLiteral("s.valoareplata"))
        + QStringLiteral("LEFT JOIN LATERAL (SELECT sum(%1) AS valoareplata FROM factura_plati fp JOIN plati p ON "
                         "p.idplata = fp.idplata WHERE fp.idfactura = f.idfactura) s ON true WHERE f.ajunsa = '9' AND ")
              .arg(valoare)
        + tipuriFactura(inclusivProformeCB->isChecked());
    return incheieSqlSituatie(sql, p);
}

// Rebuilds the snapshot from the filters and shows it. The list is closed first because it reads
// the table about to be dropped, and the drop is needed because SELECT INTO fails if the table
// already exists. If the statement fails, there is no snapshot and the list stays closed, and the
// error goes on to the caller.
void TsituatieFacturiEmiseFM::incarcaSituatia()
{
    platform::Database &db = principalFM()->facturareDB;
    fsVechiQ->close();
    executaSituatie(db, QStringLiteral("DROP TABLE IF EXISTS situatieIncasariTMP "));
    ParametriSituatie p;
    QString sql = construiesteSqlSituatie(p);
    // A period needs both ends: with only one filled in, no invoice date condition is added. The
    // alert mode is the exception, as it works with the end date alone.
    const bool perioada = !delaEB->text().trimmed().isEmpty() && !panalaEB->text().trimmed().isEmpty();
    if (modLista == 3) {
        if (!panalaEB->text().trimmed().isEmpty()) {
            sql += QStringLiteral(" AND f.datafactura <= CAST(:pdatafinal AS DATE)");
            p.append({QStringLiteral("pdatafinal"), dataSql(panalaEB)});
        }
    } else if (perioada) {
        sql += QStringLiteral(" AND f.datafactura BETWEEN CAST(:pdatastart AS DATE) AND CAST(:pdatafinal AS DATE)");
        p.append({QStringLiteral("pdatastart"), dataSql(delaEB)});
        p.append({QStringLiteral("pdatafinal"), dataSql(panalaEB)});
    }
    // The due date is also used only when both limits are filled in; a single one is ignored.
    if (!delaScadentaEB->text().trimmed().isEmpty() && !panalaScadentaEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND f.datascadenta BETWEEN CAST(:pscadentastart AS DATE) AND CAST(:pscadentafinal AS DATE)");
        p.append({QStringLiteral("pscadentastart"), dataSql(delaScadentaEB)});
        p.append({QStringLiteral("pscadentafinal"), dataSql(panalaScadentaEB)});
    }
    // The firm is tested here for the listed invoice, while construiesteSqlSituatie tests it for
    // the payment. The parameters have different names so that the two conditions can share one
    // list.
    if (!denFirmaEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND UPPER(fi.denfirma) LIKE :pdenfirma");
        p.append({QStringLiteral("pdenfirma"), tiparContine(denFirmaEB->text())});
    }
    if (!denFacturaEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND UPPER(f.denfactura) LIKE :pdenfactura");
        p.append({QStringLiteral("pdenfactura"), tiparContine(denFacturaEB->text())});
    }
    // A difference in either direction keeps the invoice, so with a total of 100 both 40 and 120
    // collected stay in the list. The NOT EXISTS part also keeps an invoice of total 0 with no
    // payment linked, which the comparison alone would drop. The sum compared is the filtered one:
    // an invoice settled after the period still counts as open when only payments of the period
    // are summed.
    if (afiseazaNeachitateCB->isChecked())
        sql += QStringLiteral(" AND (t.total <> COALESCE(s.valoareplata, 0) OR NOT EXISTS (SELECT 1 FROM factura_plati x "
                              "WHERE x.idfactura = f.idfactura))");
    if (!usernameEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND UPPER(f.username) LIKE :pusername");
        p.append({QStringLiteral("pusername"), tiparContine(usernameEB->text())});
    }
    // Inside the subselect, fa is its own table and hides the fa of the outer joins, while fi is
    // still the invoice's firm. The name is put together exactly as in the agent column, so text
    // copied from the list finds the same rows.
    if (!agentEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM firmaagent fa JOIN angajat a ON a.idang = fa.idang WHERE "
                              "fa.idfirma = fi.idfirma AND UPPER(trim(a.nume) || ' ' || trim(a.prenume)) LIKE :pagent)");
        p.append({QStringLiteral("pagent"), tiparContine(agentEB->text())});
    }
    // The sort must come after the last condition, since nothing can be added to WHERE behind it.
    // It orders the rows as they are written to the snapshot; coloaneLista has no sort of its own
    // until ordoneaza adds one.
    sql += QStringLiteral(" ORDER BY f.datafactura, f.nrfactura");
    // A helper process of the server would sum every collection again on its
    // own to join its half of the invoices: one process writes the list sooner.
    executaSituatie(db, QStringLiteral("SET max_parallel_workers_per_gather = 0"));
    // The setting belongs to the session, and the connection is shared with the rest of the
    // program. It is therefore reset on failure as well, before the error is passed on; otherwise
    // later queries would go on running without helper processes.
    try {
        executaSituatie(db, sql, p);
    } catch (const platform::DbError &) {
        executaSituatie(db, QStringLiteral("RESET max_parallel_workers_per_gather"));
        throw;
    }
    executaSituatie(db, QStringLiteral("RESET max_parallel_workers_per_gather"));
    // A new snapshot starts from the plain list text, which discards any sort chosen on a column
    // header.
    sqlLista = coloaneLista;
    deschideLista();
    if (fsVechiQ->isEmpty() && modLista == 2)
        platform::ui::message(QStringLiteral("Nu au fost gasite facturi pentru criteriul selectat!"), QString());
    calculeazaTotalNeincasat();
}

// Builds the snapshot from the number in Edit1 in place of the period filters. With an empty box
// no number condition is added and all invoices that pass the shared conditions are listed.
// Dropping the old table and opening the list follow the same order as in incarcaSituatia, for the
// same reasons.
void TsituatieFacturiEmiseFM::okBBClick()
{
    platform::Database &db = principalFM()->facturareDB;
    modLista = 1;
    fsVechiQ->close();
    executaSituatie(db, QStringLiteral("DROP TABLE IF EXISTS situatieIncasariTMP "));
    ParametriSituatie p;
    QString sql = construiesteSqlCautare(p);
    const QString numar = Edit1->text().trimmed();
    if (!numar.isEmpty()) {
        // The exact search ignores case because both sides are put in upper case. In the other
        // search only the column is, so the pattern itself must already be in upper case to match.
        if (cautareExactaCB->isChecked()) {
            sql += QStringLiteral(" AND UPPER(f.nrfactura) = UPPER(:pnrfactura)");
            p.append({QStringLiteral("pnrfactura"), numar});
        } else {
            sql += QStringLiteral(" AND UPPER(f.nrfactura) LIKE :pnrfactura");
            p.append({QStringLiteral("pnrfactura"), tiparContine(numar)});
        }
    }
    executaSituatie(db, sql, p);
    sqlLista = coloaneLista;
    deschideLista();
    DBGrid1->setFocus();
    calculeazaTotalNeincasat();
}

// Opens sqlLista on the existing snapshot without rebuilding it, so the table must have been
// written before. The names, titles and widths of the columns are three parallel lists of 17
// entries, and a column added to one has to be added at the same place in the others. The payments
// and the marking entries are refreshed at the end for whichever row is now current.
void TsituatieFacturiEmiseFM::deschideLista()
{
    fsVechiQ->close();
    fsVechiQ->setSql(sqlLista);
    fsVechiQ->open();
    DBGrid1->setColumns({QStringLiteral("zona"), QStringLiteral("nrfactura"), QStringLiteral("denfactura"),
                         QStringLiteral("denfirma"), QStringLiteral("codfiscal"), QStringLiteral("datafactura"),
                         QStringLiteral("datascadenta"), QStringLiteral("descmodplata"), QStringLiteral("valoare"),
                         QStringLiteral("valoareplata"), QStringLiteral("restplata"), QStringLiteral("codvaluta"),
                         QStringLiteral("stareincasare"), QStringLiteral("incasata"), QStringLiteral("denstatus"),
                         QStringLiteral("username"), QStringLiteral("agent")},
                        {QStringLiteral("Zona"), QStringLiteral("Nr. doc."), QStringLiteral("Descriere factura"),
                         QStringLiteral("Beneficiar"), QStringLiteral("C.I.F."), QStringLiteral("Data emitere"),
                         QStringLiteral("Data scadenta"), QStringLiteral("ModPlata"), QStringLiteral("Valoare"),
                         QStringLiteral("Valoare achitata"), QStringLiteral("Rest de Incasat"), QStringLiteral("Moneda"),
                         QStringLiteral("STARE"), QStringLiteral("-"), QStringLiteral("STATUS"), QStringLiteral("User"),
                         QStringLiteral("Agent")},
                        {70, 80, 110, 180, 80, 80, 80, 80, 80, 90, 90, 50, 140, 110, 90, 70, 100});
    // Position 0 is the zone column, so `zona` must stay first in the lists above.
    DBGrid1->setColumnHidden(0, !existaZone);
    afiseazaIncasariFactura();
    actualizeazaMarcaje();
}

// The id is read before the list is reopened, because reopening loses the current row. This
// rereads the snapshot only: a change made to the invoice tables shows up after a reload or once
// it is written to the snapshot. A database error is swallowed, so the caller is not told that the
// list could not be opened.
void TsituatieFacturiEmiseFM::redeschideLaRand()
{
    const int id = idFacturaCurenta();
    try {
        deschideLista();
        if (id > 0)
            fsVechiQ->locate(QStringLiteral("idfactura"), id);
    } catch (const platform::DbError &) {
    }
}

// The direction is read back from the text of the list, with no separate flag. The first click
// finds no ORDER BY and sorts descending, and the next finds " DESC " and sorts ascending. The
// direction flips whichever column is clicked, so a descending sort by number followed by a click
// on the firm gives firms ascending. The space after DESC is part of the test and must stay. The
// new text is kept in sqlLista, so redeschideLaRand preserves the sort.
void TsituatieFacturiEmiseFM::ordoneaza(const QString &camp)
{
    if (!fsVechiQ->isActive() || camp.isEmpty())
        return;
    // One direction for the whole list: opposite of the current one.
    QString text = fsVechiQ->sql();
    const int ordonare = text.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseInsensitive);
    const bool descrescator = ordonare >= 0 && text.contains(QLatin1String(" DESC "), Qt::CaseInsensitive);
    if (ordonare >= 0)
        text = text.left(ordonare);
    text += QStringLiteral("ORDER BY ") + camp + (descrescator ? QStringLiteral(" ASC ") : QStringLiteral(" DESC "));
    // Sorting reopens the list, so the selected invoice is remembered and found again in its new
    // position.
    const int id = idFacturaCurenta();
    sqlLista = text;
    deschideLista();
    if (id > 0)
        fsVechiQ->locate(QStringLiteral("idfactura"), id);
}

// Wraps the list's own statement, so the total covers exactly the invoices shown and must be
// computed after the list is opened. Overpaid invoices count as negative: 60 left on one and -20
// on another give 40.
void TsituatieFacturiEmiseFM::calculeazaTotalNeincasat()
{
    if (!fsVechiQ->isActive()) {
        totalNeincasatLL->clear();
        return;
    }
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT SUM(restplata) AS restplata FROM (") + fsVechiQ->sql() + QStringLiteral(") AS f"));
    q.open();
    totalNeincasatLL->setText(q.field(0).asExactText());
}

void TsituatieFacturiEmiseFM::BitBtn4Click()
{
    const QString firma = denFirmaEB->text().trimmed();
    office::exportaGridInExcel(DBGrid1,
                               QStringLiteral("Lista FACTURI NEINCASATE") + QStringLiteral(" in perioada ") + delaEB->text()
                                   + QStringLiteral(" - ") + panalaEB->text(),
                               firma.isEmpty() ? QString() : QStringLiteral(" Beneficiar ") + firma);
}

// Shows the payments linked to the selected invoice, then the firm's unattached ones. Two amounts
// appear for a payment: valoareplata is the whole document, valoareplatafp the part linked to this
// invoice, so a document of 500 split 300 and 200 shows 500 and 300 here. The status and its date
// come from two subselects that must keep the same sort, or they could describe different status
// rows.
void TsituatieFacturiEmiseFM::afiseazaIncasariFactura()
{
    detaliiLL->setText(QStringLiteral("Informatii incasare  -  Nr.Factura ") + camp(QStringLiteral("nrfactura")));
    listaPlatiFacturaQ->close();
    listaPlatiFacturaQ->setSql(QStringLiteral(
        "SELECT p.idplata, m.descmodplata, p.datadocplata, "
        "trim(p.nrdocplata) || ' ' || COALESCE(trim(p.dencmmodplatabf), '') AS nrdocplata, p.valoareplata, "
        "fp.valoareplatafp, p.codvaluta, fp.cursschimb, fp.echivalent, f.codvaluta AS codvalutafactura, ec.nrcont, "
        "p.username, (SELECT s.denstatus FROM statusdoc sd LEFT JOIN status s ON s.idstatus = sd.idstatus "
        "WHERE sd.idplata = p.idplata ORDER BY sd.data DESC, sd.moment DESC LIMIT 1) AS denstatus, "
        "(SELECT sd.data FROM statusdoc sd WHERE sd.idplata = p.idplata ORDER BY sd.data DESC, sd.moment DESC LIMIT 1) "
        "AS datastatus FROM plati p JOIN factura_plati fp ON fp.idplata = p.idplata "
        "JOIN factura f ON f.idfactura = fp.idfactura LEFT JOIN modplata m ON m.codmodplata = p.codmodplata "
        "LEFT JOIN emicontbanca ec ON ec.idemicontbanca = p.idemicontbanca WHERE fp.idfactura = :pidfactura "
        "ORDER BY p.datadocplata"));
    // With no list open, -1 is bound so that no invoice matches. The query is still opened, which
    // leaves the grid with its columns and no rows instead of the previous invoice's payments.
    listaPlatiFacturaQ->setParam(QStringLiteral("pidfactura"), fsVechiQ->isActive() ? idFacturaCurenta() : -1);
    listaPlatiFacturaQ->open();
    DBGrid2->setColumns({QStringLiteral("descmodplata"), QStringLiteral("datadocplata"), QStringLiteral("nrdocplata"),
                         QStringLiteral("valoareplata"), QStringLiteral("valoareplatafp"), QStringLiteral("codvaluta"),
                         QStringLiteral("denstatus"), QStringLiteral("datastatus"), QStringLiteral("cursschimb"),
                         QStringLiteral("echivalent"), QStringLiteral("codvalutafactura"), QStringLiteral("nrcont"),
                         QStringLiteral("username")},
                        {QStringLiteral("Modalitate plata"), QStringLiteral("Data document"), QStringLiteral("Numar document"),
                         QStringLiteral("Valoare document"), QStringLiteral("Valoare incasata"), QStringLiteral("Moneda"),
                         QStringLiteral("STATUS"), QStringLiteral("Data STATUS"), QStringLiteral("Curs Incasare"),
                         QStringLiteral("Echivalent"), QStringLiteral("Moneda Facturare"), QStringLiteral("Cont Banca"),
                         QStringLiteral("User")});
    afiseazaIncasariNeatasate();
}

// Lists the firm's payments that have no link to any invoice; a payment linked even in part is
// left out. The result depends on the firm, not on the invoice, so two invoices of one firm show
// the same list. Without a selected invoice, -1 is bound as the firm and the list is empty.
void TsituatieFacturiEmiseFM::afiseazaIncasariNeatasate()
{
    alteIncasariClientQ->close();
    alteIncasariClientQ->setSql(QStringLiteral(
        "SELECT p.idplata, m.descmodplata, p.datadocplata, "
        "trim(p.nrdocplata) || ' ' || COALESCE(trim(p.dencmmodplatabf), '') AS nrdocplata, p.valoareplata, p.codvaluta, "
        "p.observatii, (SELECT s.denstatus FROM statusdoc sd LEFT JOIN status s ON s.idstatus = sd.idstatus "
        "WHERE sd.idplata = p.idplata ORDER BY sd.data DESC LIMIT 1) AS denstatus, "
        "(SELECT sd.observatii FROM statusdoc sd WHERE sd.idplata = p.idplata ORDER BY sd.data DESC, sd.idstatus DESC "
        "LIMIT 1) AS status, (SELECT max(sd.data) FROM statusdoc sd WHERE sd.idplata = p.idplata) AS datastatus "
        "FROM plati p LEFT JOIN modplata m ON m.codmodplata = p.codmodplata WHERE p.idoperatiune = 1 "
        "AND p.idfirma = :pidfirma AND NOT EXISTS (SELECT 1 FROM factura_plati fp WHERE fp.idplata = p.idplata) "
        "ORDER BY p.datadocplata"));
    alteIncasariClientQ->setParam(QStringLiteral("pidfirma"),
                                  fsVechiQ->isActive() && !fsVechiQ->isEmpty()
                                      ? fsVechiQ->field(QStringLiteral("idfirma")).asInteger()
                                      : -1);
    alteIncasariClientQ->open();
    alteIncasariClientDBG->setColumns(
        {QStringLiteral("descmodplata"), QStringLiteral("datadocplata"), QStringLiteral("nrdocplata"),
         QStringLiteral("valoareplata"), QStringLiteral("codvaluta"), QStringLiteral("observatii"),
         QStringLiteral("denstatus"), QStringLiteral("status"), QStringLiteral("datastatus")},
        {QStringLiteral("Modalitate plata"), QStringLiteral("Data document"), QStringLiteral("Numar document"),
         QStringLiteral("Valoare incasata"), QStringLiteral("Moneda"), QStringLiteral("Explicatii"), QStringLiteral("STATUS"),
         QStringLiteral("Observatii STATUS"), QStringLiteral("Data STATUS")});
    // Set here as well as on a move, so that an empty list clears the text left from the previous
    // firm.
    observatiiEB->setText(alteIncasariClientQ->isEmpty() ? QString()
                                                         : alteIncasariClientQ->field(QStringLiteral("observatii")).asString());
}

// For an invoice in state OK both entries are hidden. In any other state an unmarked invoice
// offers the marking and a marked one offers the unmarking. The test for a row is needed on its
// own: camp returns empty text when nothing is selected, which would look like an unmarked, unpaid
// invoice.
void TsituatieFacturiEmiseFM::actualizeazaMarcaje()
{
    const bool rand = fsVechiQ->isActive() && !fsVechiQ->isEmpty();
    const bool ok = camp(QStringLiteral("stareincasare")) == QLatin1String("OK");
    const bool marcata = !camp(QStringLiteral("incasata")).isEmpty();
    for (QAction *a : {marcheazaRI, marcheazaRI2})
        a->setVisible(rand && !ok && !marcata);
    for (QAction *a : {demarcheazaRI, demarcheazaRI2})
        a->setVisible(rand && !ok && marcata);
}

// Closes all three status queries and opens only what the chosen tab needs. Besides the tab bar it
// is called by FormShow and when the selected invoice or payment changes, so it must be able to
// run again on the same tab. Tab 0 needs nothing here, because the unattached payments are loaded
// together with the invoice.
void TsituatieFacturiEmiseFM::TabSet1Click()
{
    // A tab bar without a current tab reports -1, which is treated as the first tab.
    const int tab = qMax(0, TabSet1->currentIndex());
    statusQ->close();
    statusIstoricQ->close();
    statusIstoricIncasareQ->close();
    zonaTab->setCurrentIndex(tab);
    switch (tab) {
    case 1:
    case 3: {
        const bool incasare = tab == 3;
        platform::Query *q = incasare ? statusIstoricIncasareQ : statusIstoricQ;
        q->setSql(QStringLiteral("SELECT sd.data, s.denstatus, sd.observatii FROM statusdoc sd LEFT JOIN status s ON "
                                 "s.idstatus = sd.idstatus WHERE ")
                  + (incasare ? QStringLiteral("sd.idplata") : QStringLiteral("sd.idfactura"))
                  + QStringLiteral(" = :pid ORDER BY sd.data DESC, sd.moment DESC"));
        // The payment history uses the payment selected in the list of the current invoice, the
        // other one the invoice itself. With nothing selected the id is 0, the value both helpers
        // use for no row.
        q->setParam(QStringLiteral("pid"), incasare ? idPlataCurenta() : idFacturaCurenta());
        q->open();
        (incasare ? DBGrid4 : DBGrid3)
            ->setColumns({QStringLiteral("denstatus"), QStringLiteral("data")},
                         {incasare ? QStringLiteral("STATUS INCASARE") : QStringLiteral("STATUS FACTURA"),
                          QStringLiteral("Data")});
        (incasare ? DBMemo2 : DBMemo1)
            ->setPlainText(q->isEmpty() ? QString() : q->field(QStringLiteral("observatii")).asString());
        break;
    }
    case 2:
    case 4:
        deschideStatusuri();
        break;
    default:
        break;
    }
}

// The statuses are read again after the dialog call, so that both combos offer any entry added or
// corrected there.
void TsituatieFacturiEmiseFM::PreluareCorectienomenclatorSTATUS1Click()
{
    platform::ui::showModal(prelStatusFM());
    deschideStatusuri();
}

// Both combos share this one query, so a reload fills them together and puts both back on the
// first status, or on none if the table is empty. A choice made before the reload is lost.
void TsituatieFacturiEmiseFM::deschideStatusuri()
{
    statusQ->close();
    statusQ->setSql(QStringLiteral("SELECT * FROM status ORDER BY ordine, denstatus"));
    statusQ->open();
    for (platform::ui::LookupCombo *combo : {DBLookupComboBox1, DBLookupComboBox2}) {
        combo->setDataset(statusQ, QStringLiteral("idstatus"), QStringLiteral("denstatus"));
        combo->setCurrentIndex(statusQ->isEmpty() ? -1 : 0);
    }
}
