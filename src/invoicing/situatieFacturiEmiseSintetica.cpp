// The synthetic collection situation per client: the three lines of each
// client computed by the server, the client's invoices and collections with
// their totals, and the actions on the selected invoice and collection.
#include "invoicing/situatieFacturiEmiseSintetica.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "cash/chitanta.h"
#include "cash/incasare.h"
#include "common/office/officeLookups.h"
#include "common/situatieFacturiPlati.h"
#include "common/statusDocument.h"
#include "common/utility.h"
#include "fiscal/cmEmiteBonFiscal.h"
#include "orders/prelSTATUS.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Line 1 on lime; line 3 in red while something is left to collect.
class CuloareLinie : public QStyledItemDelegate
{
public:
    CuloareLinie(platform::Query *q, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_q(q)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the option from the model first; colours set before this call could
        // be overwritten by it.
        QStyledItemDelegate::initStyleOption(option, index);
        // A view row without a record behind it keeps the default look, and no field is read for
        // it.
        if (index.row() >= m_q->recordCount())
            return;
        const QString ordine = m_q->fieldAt(index.row(), m_q->fieldIndex(QStringLiteral("ordine"))).asString().trimmed();
        if (ordine == QLatin1String("1"))
            option->backgroundBrush = QColor(0, 255, 0);
        else if (ordine == QLatin1String("3")
                 && m_q->fieldAt(index.row(), m_q->fieldIndex(QStringLiteral("facturat"))).asFloat() != 0)
            option->palette.setColor(QPalette::Text, QColor(255, 0, 0));
    }

private:
    // Not owned. It has to be the same query the grid shows, because the view's row number is used
    // directly as the record number.
    platform::Query *m_q;
};

// The sums of one kind of line for the client fi; `d` compares a date column
// with the line's range.
QString liniiSituatie(const QString &ordine, const QString &denumire, const QString &d)
{
    // `d` is a template whose %1 stands for the date column. It is filled first, and the finished
    // condition then goes into the %1 of the sum. The outer COALESCE turns a sum over no rows into
    // 0, so the additions and subtractions made later do not become null.
    const QString facturat = QStringLiteral(
        "COALESCE((SELECT sum(t.total) FROM factura f JOIN totaluri t ON t.idfactura = f.idfactura WHERE "
        "f.idfirma = fi.idfirma AND f.tipdoc IN ('FS', 'FM') AND COALESCE(f.ajunsa, '') <> 'A' AND %1), 0)")
                                 .arg(QString(d).arg(QStringLiteral("f.datafactura")));
    // Collected money has two sources that must not overlap. This one adds the amounts allocated
    // to invoices without the incasata mark, by payment date; the next one counts a marked invoice
    // as collected in full, by invoice date. For an invoice of 100 with 30 allocated, all within
    // the range, the parts are 30 and 0, leaving 70. Once it is marked they are 0 and 100, leaving
    // 0.
    const QString incasatA = QStringLiteral(
        "COALESCE((SELECT sum(fp.valoareplatafp) FROM plati p JOIN factura_plati fp ON fp.idplata = p.idplata "
        "JOIN factura f ON f.idfactura = fp.idfactura WHERE p.idfirma = fi.idfirma AND p.idoperatiune = 1 "
        "AND f.idfirma = fi.idfirma AND f.incasata IS NULL AND %1), 0)")
                                 .arg(QString(d).arg(QStringLiteral("p.datadocplata")));
    const QString incasatB = QStringLiteral(
        "COALESCE((SELECT sum(t.total) FROM factura f JOIN totaluri t ON t.idfactura = f.idfactura WHERE "
        "f.idfirma = fi.idfirma AND f.tipdoc IN ('FS', 'FM') AND COALESCE(f.ajunsa, '') <> 'A' AND f.incasata IS NOT NULL "
        "AND %1), 0)")
                                 .arg(QString(d).arg(QStringLiteral("f.datafactura")));
    // Spaces in the typed name become wildcards: "abc srl" arrives as "%abc srl%" and is matched
    // as "%ABC%SRL%", which also finds "ABC TRADE SRL". Clients without an invoice are left out.
    // The column order must follow the INSERT list in completeazaTabelaSituatie.
    return QStringLiteral("SELECT '%1', '%2', fi.codfiscal, fi.denfirma, %3, %4 + %5, fi.idfirma FROM firma fi "
                          "WHERE UPPER(fi.denfirma) LIKE replace(UPPER(:pdenfirma), ' ', '%') "
                          "AND EXISTS (SELECT 1 FROM factura x WHERE x.idfirma = fi.idfirma)")
        .arg(ordine, denumire, facturat, incasatA, incasatB);
}

// Latest status of a document, as two correlated subqueries for the select list. %1 is the
// statusdoc column and %2 the outer query's key, so the same text serves invoices (idfactura) and
// collections (idplata). The moment column decides between statuses of the same day, and LIMIT 1
// keeps each subquery to a single value.
const char *const statusFactura = "(SELECT s.denstatus FROM statusdoc sd LEFT JOIN status s ON s.idstatus = sd.idstatus "
                                  "WHERE sd.%1 = %2 ORDER BY sd.data DESC, sd.moment DESC LIMIT 1) AS denstatus, "
                                  "(SELECT sd.data FROM statusdoc sd WHERE sd.%1 = %2 ORDER BY sd.data DESC, sd.moment "
                                  "DESC LIMIT 1) AS datastatus";

} // namespace

// Creates the queries, the controls, the menus and the layout, then connects the reactions. The
// SQL of facturiQ, incasariQ and totalIncasariQ is not set here: it depends on the check boxes and
// is built by the two construiesteInterogare methods, first called from FormShow.
TsituatieFacturiEmiseSinteticaFM::TsituatieFacturiEmiseSinteticaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("situatieFacturiEmiseSinteticaFM"));
    setWindowTitle(QStringLiteral("Situatie Sintetica Incasari Facturi Emise"));
    resize(1250, 780);
    platform::Database &db = principalFM()->facturareDB;
    situatieQ = new platform::Query(db, this);
    situatieQ->setSql(QStringLiteral(
        "SELECT ordine, denumire, codfiscal, denfirma, CASE WHEN ordine = '2' THEN facturat ELSE facturat - incasat END "
        "AS facturat, CASE WHEN ordine = '2' THEN incasat END AS incasat, idfirma FROM situatieTMP "
        "ORDER BY denfirma, idfirma, ordine"));
    facturiQ = new platform::Query(db, this);
    incasariQ = new platform::Query(db, this);
    totalFacturiQ = new platform::Query(db, this);
    // This text is fixed, unlike that of totalIncasariQ: the invoice total covers the types FS and
    // FM whether or not inclusivFacturiIntrareCB widens the list.
    totalFacturiQ->setSql(QStringLiteral(
        "SELECT sum(t.total) AS total FROM factura f JOIN totaluri t ON t.idfactura = f.idfactura WHERE f.idfirma = "
        ":pidfirma AND f.tipdoc IN ('FS', 'FM') AND COALESCE(f.ajunsa, '') <> 'A' AND f.datafactura BETWEEN "
        "CAST(:pdatastart AS DATE) AND CAST(:pdatafinal AS DATE)"));
    totalIncasariQ = new platform::Query(db, this);
    statusQ = new platform::Query(db, this);
    statusQ->setSql(QStringLiteral("SELECT * FROM status ORDER BY ordine, denstatus"));
    statusIstoricQ = new platform::Query(db, this);
    statusIstoricIncasareQ = new platform::Query(db, this);

    auto data = [this] { return casetaDataSituatie(this); };
    delaEB = data();
    panalaEB = data();
    denFirmaEB = new QLineEdit(this);
    BitBtn2 = new QPushButton(QStringLiteral("Afiseaza"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Obtine lista in Excel"), this);
    mesajLL = new QLabel(QStringLiteral("Click dreapta pe inregistrare pentru preluare incasare"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(situatieQ);
    // A view does not take ownership of its delegate, so the grid is also given as the parent and
    // deletes it.
    DBGrid1->setItemDelegate(new CuloareLinie(situatieQ, DBGrid1));
    facturidelaEB = data();
    facturipanalaEB = data();
    totalFacturatLL = new QLabel(this);
    totalFacturatLL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalFacturatLL->setMinimumWidth(100);
    excelBB = new QPushButton(QStringLiteral("Excel"), this);
    inclusivFacturiIntrareCB = new QCheckBox(QStringLiteral("Inclusiv facturile de intrare"), this);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(facturiQ);
    incasaridelaEB = data();
    incasaripanalaEB = data();
    totalIncasariLL = new QLabel(this);
    totalIncasariLL->setMinimumWidth(100);
    BitBtn1 = new QPushButton(QStringLiteral("Excel"), this);
    inclusivPlatileCB = new QCheckBox(QStringLiteral("Afiseaza inclusiv platile"), this);
    DBGrid3 = new platform::ui::DbGrid(this);
    DBGrid3->setDataset(incasariQ);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    for (platform::ui::DbGrid *g : {DBGrid1, DBGrid2, DBGrid3}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    // Status controls, one set per side, hidden until asked for.
    auto latura = [this](QTabBar *&tab, const QString &t1, const QString &t2, QWidget *&istoric, platform::ui::DbGrid *&grila,
                         QPlainTextEdit *&memo, QWidget *&panou, platform::ui::LookupCombo *&combo, QLineEdit *&dataBox,
                         QPlainTextEdit *&obs, QPushButton *&salveaza, const QString &buton, platform::Query *istoricQ) {
        // The reference parameters are form members, so one piece of code fills the controls of
        // both sides. The order of the two tabs matters: schimbaTab takes index 0 as the history
        // and the other one as the panel for setting a status.
        tab = new QTabBar(this);
        tab->addTab(t1);
        tab->addTab(t2);
        istoric = new QWidget(this);
        auto *l = new QHBoxLayout(istoric);
        grila = new platform::ui::DbGrid(this);
        grila->setDataset(istoricQ);
        memo = new QPlainTextEdit(this);
        memo->setReadOnly(true);
        l->addWidget(grila, 2);
        l->addWidget(memo, 1);
        combo = new platform::ui::LookupCombo(this);
        dataBox = casetaDataSituatie(this);
        obs = new QPlainTextEdit(this);
        obs->setMaximumHeight(50);
        salveaza = new QPushButton(buton, this);
        panou = panouSetareStatus(this, combo, dataBox, obs, salveaza);
        // The cast gives the list a single element type; a QTabBar pointer mixed with QWidget
        // pointers would not compile here.
        for (QWidget *w : {static_cast<QWidget *>(tab), istoric, panou})
            w->hide();
    };
    // The control numbers do not follow the sides in step. Invoices use DBGrid5, DBMemo1 and
    // DBLookupComboBox1 with the note in obsStatusMM; collections use DBGrid4, DBMemo2 and
    // DBLookupComboBox2 with the note in Memo1. afiseazaIstoric and salveazaStatus repeat this
    // pairing and have to change together with it.
    latura(statusFacturaTabSet, QStringLiteral("STATUS Factura"), QStringLiteral("Seteaza STATUS Factura"),
           istoricStatusFacturaPanel, DBGrid5, DBMemo1, statusFacturaPanel, DBLookupComboBox1, dataStatusEB, obsStatusMM,
           salveazaStatusBB, QStringLiteral("   SALVEAZA     STATUS"), statusIstoricQ);
    latura(statusIncasareTabSet, QStringLiteral("STATUS Incasare"), QStringLiteral("Seteaza STATUS Incasare"),
           istoricStatusIncasarePanel, DBGrid4, DBMemo2, statusIncasarePanel, DBLookupComboBox2, dataStatusIncasareEB, Memo1,
           salveazaStatusIncasareBB, QStringLiteral("   SALVEAZA     STATUS"), statusIstoricIncasareQ);

    // Menus.
    PopupMenu5 = new QMenu(this);
    connect(PopupMenu5->addAction(QStringLiteral("Emite Chitanta incasare")), &QAction::triggered, this,
            [this] { emiteChitantaFactura(); });
    PopupMenu5->addSeparator();
    // Hidden until the window is shown.
    EmiteBONFISCALlafacturaselectata1 = PopupMenu5->addAction(QStringLiteral("Emite BON FISCAL la factura selectata"));
    connect(EmiteBONFISCALlafacturaselectata1, &QAction::triggered, this,
            [this] { EmiteBONFISCALlafacturaselectata1Click(); });
    separatorBonFiscal = PopupMenu5->addSeparator();
    EmiteBONFISCALlafacturaselectata1->setVisible(false);
    separatorBonFiscal->setVisible(false);
    connect(PopupMenu5->addAction(QStringLiteral("Preia incasare la factura selectata")), &QAction::triggered, this,
            [this] { preiaIncasareFactura(); });
    PopupMenu5->addSeparator();
    connect(PopupMenu5->addAction(QStringLiteral("Preia/Afiseaza STATUS la Factura Selectata")), &QAction::triggered, this,
            [this] { STATUSFactura1Click(); });
    PopupMenu5->addSeparator();
    Marcheazafacturacaincasata1 = PopupMenu5->addAction(QStringLiteral("Marcheaza factura ca INCASATA"));
    Demarcheazafacturacaincasata1 = PopupMenu5->addAction(QStringLiteral("Marcheaza factura ca fiind NEINCASATA"));
    connect(Marcheazafacturacaincasata1, &QAction::triggered, this, [this] { Marcheazafacturacaincasata1Click(); });
    connect(Demarcheazafacturacaincasata1, &QAction::triggered, this, [this] { Demarcheazafacturacaincasata1Click(); });
    // Runs before the menu appears, so the mark and unmark entries match the invoice selected at
    // that moment.
    connect(PopupMenu5, &QMenu::aboutToShow, this, [this] { PopupMenu5Popup(); });
    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("Preia/Afiseaza STATUS la Incasarea Selectata")), &QAction::triggered,
            this, [this] { PreiaSTATUSIncasare1Click(); });
    auto *ascunde = new QMenu(this);
    connect(ascunde->addAction(QStringLiteral("Ascunde STATUS")), &QAction::triggered, this,
            [this] { AscundeSTATUS1Click(); });
    auto cuMeniu = [this](QWidget *g, QMenu *m) {
        // With this policy the widget emits a signal instead of handling the context menu itself.
        // The signal carries a position local to the widget, while popup expects a global one.
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [g, m](const QPoint &p) { m->popup(g->mapToGlobal(p)); });
    };
    cuMeniu(DBGrid2, PopupMenu5);
    cuMeniu(DBGrid3, PopupMenu1);
    cuMeniu(statusFacturaTabSet, ascunde);
    cuMeniu(statusIncasareTabSet, ascunde);
    PopupMenu4 = new QMenu(this);
    connect(PopupMenu4->addAction(QStringLiteral("Preluare/Corectie nomenclator STATUS")), &QAction::triggered, this,
            [this] { PreluareCorectienomenclatorSTATUS1Click(); });
    cuMeniu(DBLookupComboBox1, PopupMenu4);
    cuMeniu(DBLookupComboBox2, PopupMenu4);

    // Layout.
    auto *situatie = new QGroupBox(QStringLiteral("  Afiseaza Situatia "), this);
    auto *s = new QHBoxLayout(situatie);
    s->addWidget(new QLabel(QStringLiteral("Perioada :"), this));
    s->addWidget(new QLabel(QStringLiteral("De la data"), this));
    s->addWidget(delaEB);
    s->addWidget(new QLabel(QStringLiteral(" - "), this));
    s->addWidget(new QLabel(QStringLiteral("Pana la data"), this));
    s->addWidget(panalaEB);
    s->addWidget(new QLabel(QStringLiteral("Beneficiar :"), this));
    s->addWidget(denFirmaEB, 1);
    s->addWidget(BitBtn2);
    s->addWidget(BitBtn3);
    // Below the filter row the window splits into two equal halves: the client lines on the left,
    // and on the right the invoices above the collections.
    auto *stanga = new QVBoxLayout;
    stanga->addWidget(mesajLL);
    stanga->addWidget(DBGrid1, 1);
    auto *facturi = new QVBoxLayout;
    auto *fs = new QHBoxLayout;
    fs->addWidget(new QLabel(QStringLiteral("Facturi emise in perioada"), this));
    fs->addWidget(facturidelaEB);
    fs->addWidget(new QLabel(QStringLiteral(" - "), this));
    fs->addWidget(facturipanalaEB);
    fs->addWidget(new QLabel(QStringLiteral("  Total facturat  "), this));
    fs->addWidget(totalFacturatLL);
    fs->addWidget(excelBB);
    fs->addWidget(inclusivFacturiIntrareCB);
    facturi->addLayout(fs);
    facturi->addWidget(DBGrid2, 1);
    // The tabs and panels follow the grid without a stretch factor. Hidden widgets take no room in
    // a layout, so the grid fills the space until the status controls are shown.
    facturi->addWidget(statusFacturaTabSet);
    facturi->addWidget(istoricStatusFacturaPanel);
    facturi->addWidget(statusFacturaPanel);
    auto *incasari = new QVBoxLayout;
    auto *is = new QHBoxLayout;
    is->addWidget(new QLabel(QStringLiteral(" Incasari in perioada  "), this));
    is->addWidget(incasaridelaEB);
    is->addWidget(new QLabel(QStringLiteral(" - "), this));
    is->addWidget(incasaripanalaEB);
    is->addWidget(new QLabel(QStringLiteral("  Total incasat  "), this));
    is->addWidget(totalIncasariLL);
    is->addWidget(BitBtn1);
    is->addWidget(inclusivPlatileCB);
    incasari->addLayout(is);
    incasari->addWidget(DBGrid3, 1);
    incasari->addWidget(statusIncasareTabSet);
    incasari->addWidget(istoricStatusIncasarePanel);
    incasari->addWidget(statusIncasarePanel);
    auto *dreapta = new QVBoxLayout;
    dreapta->addLayout(facturi, 1);
    dreapta->addLayout(incasari, 1);
    auto *mijloc = new QHBoxLayout;
    mijloc->addLayout(stanga, 1);
    mijloc->addLayout(dreapta, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(situatie);
    layout->addLayout(mijloc, 1);
    auto *iesire = new QHBoxLayout;
    iesire->addStretch(1);
    iesire->addWidget(iesireBB);
    layout->addLayout(iesire);

    // Reactions.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(excelBB, &QPushButton::clicked, this, [this] { excelBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    // Moving to another client line reloads both detail lists for its idfirma. The lines of one
    // client share that id, so moving between them brings the same client's documents again.
    connect(situatieQ, &platform::Query::moved, this, [this] {
        afiseazaFacturiClient();
        afiseazaIncasariClient();
    });
    // The main range is copied into the ranges of both lists, replacing dates set there
    // separately. When a copy changes a box, that box's own handler reloads its list. delaEB
    // already holds the new text by then, so the comparison finds them equal and removes the red.
    connect(delaEB, &QLineEdit::textChanged, this, [this] {
        facturidelaEB->setText(delaEB->text());
        incasaridelaEB->setText(delaEB->text());
    });
    connect(panalaEB, &QLineEdit::textChanged, this, [this] {
        facturipanalaEB->setText(panalaEB->text());
        incasaripanalaEB->setText(panalaEB->text());
    });
    // Lets a list have its own range: a change reloads that list alone, and the box turns red
    // while it differs from the matching box of the main range. The pointers are captured by value
    // because the lambda outlives this local helper.
    auto perioada = [this](QLineEdit *e, QLineEdit *referinta, bool incasari) {
        connect(e, &QLineEdit::textChanged, this, [this, e, referinta, incasari] {
            if (incasari)
                afiseazaIncasariClient();
            else
                afiseazaFacturiClient();
            e->setStyleSheet(e->text() != referinta->text() ? QStringLiteral("color: red") : QString());
        });
    };
    perioada(facturidelaEB, delaEB, false);
    perioada(facturipanalaEB, panalaEB, false);
    perioada(incasaridelaEB, delaEB, true);
    perioada(incasaripanalaEB, panalaEB, true);
    // The check box changes the SQL text, so it is rebuilt first and the list is refreshed only if
    // it is already open. The total needs no reload, since its SQL does not depend on this box.
    connect(inclusivFacturiIntrareCB, &QCheckBox::clicked, this, [this] {
        construiesteInterogareFacturi();
        if (facturiQ->isActive())
            office::reimprospateazaSetDate(facturiQ);
    });
    // Here the check box also changes the SQL of totalIncasariQ, so afiseazaIncasariClient is
    // called in addition, to compute the total shown in the label again.
    connect(inclusivPlatileCB, &QCheckBox::clicked, this, [this] {
        construiesteInterogareIncasari();
        if (incasariQ->isActive())
            office::reimprospateazaSetDate(incasariQ);
        afiseazaIncasariClient();
    });
    // The history follows the selected invoice while its panel is visible; with the panel hidden
    // no query is run for it.
    connect(facturiQ, &platform::Query::moved, this, [this] {
        if (istoricStatusFacturaPanel->isVisible())
            afiseazaIstoric(false);
    });
    connect(incasariQ, &platform::Query::moved, this, [this] {
        if (istoricStatusIncasarePanel->isVisible())
            afiseazaIstoric(true);
    });
    connect(statusFacturaTabSet, &QTabBar::currentChanged, this, [this] { schimbaTab(false); });
    connect(statusIncasareTabSet, &QTabBar::currentChanged, this, [this] { schimbaTab(true); });
    // The memo shows the remarks of the history row selected in the grid, and is emptied when
    // there is no history.
    connect(statusIstoricQ, &platform::Query::moved, this, [this] {
        DBMemo1->setPlainText(statusIstoricQ->isEmpty() ? QString()
                                                        : statusIstoricQ->field(QStringLiteral("observatii")).asString());
    });
    connect(statusIstoricIncasareQ, &platform::Query::moved, this, [this] {
        DBMemo2->setPlainText(statusIstoricIncasareQ->isEmpty()
                                  ? QString()
                                  : statusIstoricIncasareQ->field(QStringLiteral("observatii")).asString());
    });
    connect(salveazaStatusBB, &QPushButton::clicked, this, [this] { salveazaStatusBBClick(); });
    connect(salveazaStatusIncasareBB, &QPushButton::clicked, this, [this] { salveazaStatusIncasareBBClick(); });
}

TsituatieFacturiEmiseSinteticaFM::~TsituatieFacturiEmiseSinteticaFM() = default;

TsituatieFacturiEmiseSinteticaFM *situatieFacturiEmiseSinteticaFM()
{
    return platform::ui::instance<TsituatieFacturiEmiseSinteticaFM>();
}

void TsituatieFacturiEmiseSinteticaFM::FormShow()
{
    // Read again at this point so that the combos, bound just below, offer the current list of
    // statuses.
    statusQ->close();
    statusQ->open();
    for (platform::ui::LookupCombo *c : {DBLookupComboBox1, DBLookupComboBox2})
        c->setDataset(statusQ, QStringLiteral("idstatus"), QStringLiteral("denstatus"));
    const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
    // Only an empty box receives today's date, so a range left from an earlier showing is kept.
    // Setting the text already runs the detail handlers, before their SQL is built below; they
    // return at once because situatieQ is not open, either not yet or since FormClose.
    if (delaEB->text().trimmed().isEmpty())
        delaEB->setText(azi);
    if (panalaEB->text().trimmed().isEmpty())
        panalaEB->setText(azi);
    EmiteBONFISCALlafacturaselectata1->setVisible(true);
    separatorBonFiscal->setVisible(true);
    // The afiseaza methods open the detail queries without setting their SQL, so both texts must
    // exist before the first BitBtn2Click.
    construiesteInterogareFacturi();
    construiesteInterogareIncasari();
}

void TsituatieFacturiEmiseSinteticaFM::FormClose(platform::ui::CloseAction &)
{
    // With situatieQ closed, later date changes no longer load the detail lists. The temporary
    // table is not dropped here; creeazaTabelaSituatie removes it before creating a new one.
    for (platform::Query *q :
         {statusQ, statusIstoricQ, statusIstoricIncasareQ, totalFacturiQ, situatieQ, incasariQ, facturiQ})
        q->close();
}

// Rebuilds the situation from the start: the temporary table is created and filled, then the
// grid's query is opened on it, and last come the details of the current line. This is the only
// place where the client sums are computed again.
void TsituatieFacturiEmiseSinteticaFM::BitBtn2Click()
{
    // When the table cannot be created, situatieQ has already been closed and stays so, and the
    // afiseaza methods do nothing until a later attempt succeeds.
    if (!creeazaTabelaSituatie())
        return;
    if (!completeazaTabelaSituatie())
        return;
    situatieQ->close();
    situatieQ->open();
    DBGrid1->setColumns({QStringLiteral("codfiscal"), QStringLiteral("denfirma"), QStringLiteral("denumire"),
                         QStringLiteral("facturat"), QStringLiteral("incasat")},
                        {QStringLiteral("Cod fiscal"), QStringLiteral("Firma"), QString(), QStringLiteral("Facturat"),
                         QStringLiteral("Incasat")},
                        {80, 200, 140, 90, 90});
    // The lists are loaded here directly, so showing the current line's documents does not depend
    // on the open being reported as a move.
    afiseazaFacturiClient();
    afiseazaIncasariClient();
}

bool TsituatieFacturiEmiseSinteticaFM::creeazaTabelaSituatie()
{
    TutilityFM *u = utilityFM();
    // The query reads the table that is about to be dropped, so it is closed first.
    situatieQ->close();
    // Removes the table left by an earlier run; creating it again under the same name would fail.
    u->stergeTabelaTemporara(QStringLiteral("situatieTMP"));
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("CREATE TEMPORARY TABLE situatieTMP (ordine char(1), denumire char(25), codfiscal char(15), "
                                "denfirma char(250), facturat decimal(15, 2), incasat decimal(15, 2), idfirma integer)"));
        q.exec();
    } catch (const platform::DbError &) {
        // Clears what may remain of the table after the error. The false result stops BitBtn2Click
        // before it tries to fill it.
        u->stergeTabelaTemporara(QStringLiteral("situatieTMP"));
        return false;
    }
    return true;
}

// Fills the table with one statement of three selects that differ in their date condition: before
// the start, between the two dates inclusive, and up to the end inclusive. While the start is not
// after the end, the first two ranges together make up the third. With 400 invoiced and 300
// collected before, and 500 and 200 within the period, the grid shows 100, then 500 and 200, then
// 400, which is 100 plus the 300 gained in the period.
bool TsituatieFacturiEmiseSinteticaFM::completeazaTabelaSituatie()
{
    TutilityFM *u = utilityFM();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("INSERT INTO situatieTMP (ordine, denumire, codfiscal, denfirma, facturat, incasat, idfirma) ")
             + liniiSituatie(QStringLiteral("1"), QStringLiteral("Sold Initial Neincasat"),
                             QStringLiteral("%1 < CAST(:pdatastart AS DATE)"))
             + QStringLiteral(" UNION ALL ")
             + liniiSituatie(QStringLiteral("2"), QStringLiteral("Rulaj perioada"),
                             QStringLiteral("%1 BETWEEN CAST(:pdatastart AS DATE) AND CAST(:pdatafinal AS DATE)"))
             + QStringLiteral(" UNION ALL ")
             + liniiSituatie(QStringLiteral("3"), QStringLiteral("De incasat"),
                             QStringLiteral("%1 <= CAST(:pdatafinal AS DATE)")));
    // The three selects use the same parameter names, so setting each name once serves the whole
    // statement.
    q.setParam(QStringLiteral("pdatastart"), u->convertesteDataPentruSql(delaEB->text().trimmed()));
    q.setParam(QStringLiteral("pdatafinal"), u->convertesteDataPentruSql(panalaEB->text().trimmed()));
    q.setParam(QStringLiteral("pdenfirma"), QString(QStringLiteral("%") + denFirmaEB->text() + QStringLiteral("%")));
    q.exec();
    return true;
}

// Only sets the SQL text; parameters and opening are left to deschideDetaliu, which expects the
// names pidfirma, pdatastart and pdatafinal in both the list and its total.
void TsituatieFacturiEmiseSinteticaFM::construiesteInterogareFacturi()
{
    // Some columns are not shown in the grid but are needed by the actions: serie and nr for the
    // fiscal receipt, idfactura for marking and for the status, incasata for the state of the menu
    // entries. Removing one breaks its action, not the display.
    facturiQ->setSql(QStringLiteral("SELECT f.nrfactura, f.datafactura, t.total, f.codvaluta, f.datascadenta, f.serie, f.nr, "
                                    "f.idfactura, ")
                     + QString::fromLatin1(statusFactura).arg(QStringLiteral("idfactura"), QStringLiteral("f.idfactura"))
                     + QStringLiteral(", tf.descrtipfact, f.incasata, CASE WHEN f.incasata IS NOT NULL THEN "
                                      "'Marcata ca incasata' ELSE '' END AS xincasata FROM factura f LEFT JOIN totaluri t ON "
                                      "t.idfactura = f.idfactura LEFT JOIN tipfactura tf ON tf.tipfactura = f.tipdoc WHERE "
                                      "f.idfirma = :pidfirma AND f.datafactura BETWEEN CAST(:pdatastart AS DATE) AND "
                                      "CAST(:pdatafinal AS DATE) AND COALESCE(f.ajunsa, '') <> 'A' ")
                     + (inclusivFacturiIntrareCB->isChecked() ? QString() : QStringLiteral(" AND f.tipdoc IN ( 'FS', 'FM') "))
                     + QStringLiteral(" ORDER BY f.datafactura, f.nrfactura "));
}

void TsituatieFacturiEmiseSinteticaFM::construiesteInterogareIncasari()
{
    // The same fragment goes into the list and into the total, so both cover the same kinds of
    // operation.
    const QString operatiune = inclusivPlatileCB->isChecked() ? QString() : QStringLiteral(" AND p.idoperatiune = 1 ");
    // EXISTS keeps the payments tied to at least one invoice without multiplying them: a payment
    // that settles three invoices appears once, where a join would list it three times.
    incasariQ->setSql(QStringLiteral("SELECT m.descmodplata, p.nrdocplata, p.datadocplata, p.valoareplata, p.codvaluta, "
                                     "p.idplata, ")
                      + QString::fromLatin1(statusFactura).arg(QStringLiteral("idplata"), QStringLiteral("p.idplata"))
                      + QStringLiteral(", o.operatiune FROM plati p LEFT JOIN modplata m ON m.codmodplata = p.codmodplata "
                                       "LEFT JOIN operatiune o ON o.idoperatiune = p.idoperatiune WHERE p.idfirma = :pidfirma "
                                       "AND p.datadocplata BETWEEN CAST(:pdatastart AS DATE) AND CAST(:pdatafinal AS DATE) "
                                       "AND EXISTS (SELECT 1 FROM factura_plati fp WHERE fp.idplata = p.idplata) ")
                      + operatiune + QStringLiteral(" ORDER BY p.datadocplata, p.nrdocplata "));
    // Operation 1 is added and the others are subtracted: collections of 300 and a payment of 50
    // give 250 with the box ticked and 300 without. The sum uses the amounts allocated to
    // invoices, while the list shows the whole document, so the two can differ for a payment
    // allocated in part.
    totalIncasariQ->setSql(QStringLiteral("SELECT sum(CASE WHEN p.idoperatiune = 1 THEN fp.valoareplatafp ELSE "
                                          "-fp.valoareplatafp END) AS total FROM plati p JOIN factura_plati fp ON "
                                          "fp.idplata = p.idplata WHERE p.idfirma = :pidfirma AND p.datadocplata BETWEEN "
                                          "CAST(:pdatastart AS DATE) AND CAST(:pdatafinal AS DATE) ")
                           + operatiune);
}

namespace {

// Common loading step for both lists. The total is opened, copied into its label and closed again,
// while the list stays open for the grid. Both queries must have the same three parameters, since
// the loop sets them on each without asking.
void deschideDetaliu(platform::Query *lista, platform::Query *total, QLabel *eticheta, int idFirma, const QString &dela,
                     const QString &panala)
{
    TutilityFM *u = utilityFM();
    // Closed before its parameters change, so the open at the end runs with the new client and
    // range.
    lista->close();
    for (platform::Query *q : {total, lista}) {
        q->setParam(QStringLiteral("pdatastart"), u->convertesteDataPentruSql(dela.trimmed()));
        q->setParam(QStringLiteral("pdatafinal"), u->convertesteDataPentruSql(panala.trimmed()));
        q->setParam(QStringLiteral("pidfirma"), idFirma);
    }
    total->open();
    // A sum without GROUP BY returns one row even when nothing matches, so the field can be read
    // without testing for an empty result.
    eticheta->setText(total->field(QStringLiteral("total")).asExactText());
    total->close();
    lista->open();
}

} // namespace

void TsituatieFacturiEmiseSinteticaFM::afiseazaFacturiClient()
{
    // The date handlers call this method while a box may be empty or before the situation was
    // shown; in these cases the list keeps what it had.
    if (facturidelaEB->text().trimmed().isEmpty() || facturipanalaEB->text().trimmed().isEmpty() || !situatieQ->isActive())
        return;
    // When the situation has no lines, the client id is passed as 0 instead of being read from a
    // missing record.
    deschideDetaliu(facturiQ, totalFacturiQ, totalFacturatLL,
                    situatieQ->isEmpty() ? 0 : situatieQ->field(QStringLiteral("idfirma")).asInteger(),
                    facturidelaEB->text(), facturipanalaEB->text());
    DBGrid2->setColumns({QStringLiteral("nrfactura"), QStringLiteral("datafactura"), QStringLiteral("total"),
                         QStringLiteral("codvaluta"), QStringLiteral("datascadenta"), QStringLiteral("denstatus"),
                         QStringLiteral("datastatus"), QStringLiteral("descrtipfact"), QStringLiteral("xincasata")},
                        {QStringLiteral("Nr. Factura"), QStringLiteral("Data"), QStringLiteral("Valoare"),
                         QStringLiteral("Moneda"), QStringLiteral("Scadent"), QStringLiteral("STATUS"),
                         QStringLiteral("Data Status"), QStringLiteral("Tip document"),
                         QStringLiteral("Marcata ca incasata")});
}

void TsituatieFacturiEmiseSinteticaFM::afiseazaIncasariClient()
{
    // Same conditions as for the invoices, but tested on the collections' own range, so the two
    // lists can show different periods for one client.
    if (incasaridelaEB->text().trimmed().isEmpty() || incasaripanalaEB->text().trimmed().isEmpty()
        || !situatieQ->isActive())
        return;
    deschideDetaliu(incasariQ, totalIncasariQ, totalIncasariLL,
                    situatieQ->isEmpty() ? 0 : situatieQ->field(QStringLiteral("idfirma")).asInteger(),
                    incasaridelaEB->text(), incasaripanalaEB->text());
    DBGrid3->setColumns({QStringLiteral("descmodplata"), QStringLiteral("nrdocplata"), QStringLiteral("datadocplata"),
                         QStringLiteral("valoareplata"), QStringLiteral("codvaluta"), QStringLiteral("denstatus"),
                         QStringLiteral("datastatus"), QStringLiteral("operatiune")},
                        {QStringLiteral("Mod plata"), QStringLiteral("Nr. doc."), QStringLiteral("Data"),
                         QStringLiteral("Valoare"), QStringLiteral("Moneda"), QStringLiteral("STATUS"),
                         QStringLiteral("Data Status"), QStringLiteral("Operatiune")});
}

// --- Actions on the selected invoice and collection ---

void TsituatieFacturiEmiseSinteticaFM::reimprospateazaSituatia()
{
    // Reads again the lines stored in situatieTMP. The sums in them date from the last
    // BitBtn2Click and are not computed again here.
    if (situatieQ->isActive())
        office::reimprospateazaSetDate(situatieQ);
}

// Prepares the receipt window from the selected invoice and its client before showing it. Both
// rows are required, because the number, date and currency come from the invoice and the name and
// id from the client line.
void TsituatieFacturiEmiseSinteticaFM::emiteChitantaFactura()
{
    if (!facturiQ->isActive() || facturiQ->isEmpty() || !situatieQ->isActive() || situatieQ->isEmpty())
        return;
    TchitantaFM *w = chitantaFM();
    const QString nr = facturiQ->field(QStringLiteral("nrfactura")).asString().trimmed();
    const QString data = facturiQ->field(QStringLiteral("datafactura")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    w->facturaSeriaEB->setText(nr);
    w->reprezEB->setText(QStringLiteral("Plata contravaloare factura ") + nr + QStringLiteral(" din ") + data);
    w->Edit1->setText(situatieQ->field(QStringLiteral("denfirma")).asString().trimmed());
    w->dataFacturaEB->setText(data);
    w->modDeschidere = 1;
    w->nrChiEB->hide();
    w->inclusivFirmeInchiseCB->setChecked(true);
    // The id is stored in the window first and then used to load the client, so both refer to the
    // same line of the situation.
    w->idFirmaPreselectata = situatieQ->field(QStringLiteral("idfirma")).asInteger();
    w->incarcaFirma(w->idFirmaPreselectata);
    w->monedaDBLCB->setKeyValue(facturiQ->field(QStringLiteral("codvaluta")).asString().trimmed());
    // The window opens only when its own check of the invoice number and date passes. The
    // situation is read again in either case.
    if (w->verificaSeriaDataFactura())
        platform::ui::showModal(w);
    reimprospateazaSituatia();
}

// Unlike emiteChitantaFactura, this needs only a client line. Without a selected invoice the
// number, date and currency are passed as empty texts.
void TsituatieFacturiEmiseSinteticaFM::preiaIncasareFactura()
{
    if (!situatieQ->isActive() || situatieQ->isEmpty())
        return;
    const bool are = facturiQ->isActive() && !facturiQ->isEmpty();
    TincasareFM *w = incasareFM();
    const QString nr = are ? facturiQ->field(QStringLiteral("nrfactura")).asString().trimmed() : QString();
    const QString data =
        are ? facturiQ->field(QStringLiteral("datafactura")).asDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
    w->facturaSeriaEB->setText(nr);
    w->reprezEB->setText(QStringLiteral("Plata contravaloare factura ") + nr + QStringLiteral(" din ") + data);
    w->Edit1->setText(situatieQ->field(QStringLiteral("denfirma")).asString().trimmed());
    w->dataFacturaEB->setText(data);
    w->modDeschidere = 1;
    w->idFirmaPreselectata = situatieQ->field(QStringLiteral("idfirma")).asInteger();
    w->incarcaFirma(w->idFirmaPreselectata);
    w->codValutaPreselectata = are ? facturiQ->field(QStringLiteral("codvaluta")).asString().trimmed() : QString();
    if (w->verificaSeriaDataFactura())
        platform::ui::showModal(w);
    reimprospateazaSituatia();
}

void TsituatieFacturiEmiseSinteticaFM::EmiteBONFISCALlafacturaselectata1Click()
{
    if (!facturiQ->isActive() || facturiQ->isEmpty())
        return;
    TcmEmiteBonFiscalFM *w = cmEmiteBonFiscalFM();
    w->bfLaFacturaCB->setVisible(true);
    w->bfLaFacturaCB->setChecked(true);
    // The receipt window searches by series and number separately, so the two separate columns are
    // used here and not nrfactura. Both boxes must be filled before cautaFacturaDupaSerieNumar is
    // called.
    w->seriaFacturaEB->setText(facturiQ->field(QStringLiteral("serie")).asString().trimmed());
    w->numarFacturaEB->setText(facturiQ->field(QStringLiteral("nr")).asString().trimmed());
    w->cautaFacturaDupaSerieNumar();
    // Its showing keeps the invoice set here.
    w->pastreazaPozitiile = true;
    platform::ui::showModal(w);
    reimprospateazaSituatia();
}

void TsituatieFacturiEmiseSinteticaFM::PreluareCorectienomenclatorSTATUS1Click()
{
    platform::ui::showModal(prelStatusFM());
    // The dialog may have changed the list of statuses, so it is read again and bound to both
    // combos anew.
    statusQ->close();
    statusQ->open();
    for (platform::ui::LookupCombo *c : {DBLookupComboBox1, DBLookupComboBox2})
        c->setDataset(statusQ, QStringLiteral("idstatus"), QStringLiteral("denstatus"));
}

void TsituatieFacturiEmiseSinteticaFM::PopupMenu5Popup()
{
    // A non-empty incasata value means the invoice is marked. With no invoice selected the mark
    // entry stays enabled, but marcheaza then returns without doing anything.
    const bool marcata = facturiQ->isActive() && !facturiQ->isEmpty()
        && !facturiQ->field(QStringLiteral("incasata")).asString().trimmed().isEmpty();
    Marcheazafacturacaincasata1->setEnabled(!marcata);
    Demarcheazafacturacaincasata1->setEnabled(marcata);
}

void TsituatieFacturiEmiseSinteticaFM::marcheaza(bool incasata)
{
    if (!facturiQ->isActive() || facturiQ->isEmpty())
        return;
    // The id is taken from the selected row now, before the rebuild below reloads the list.
    utilityFM()->marcheazaFacturaIncasata(incasata, facturiQ->field(QStringLiteral("idfactura")).asInteger());
    // BitBtn2Click opens the queries again, so the positions are remembered. The full rebuild is
    // needed because the collected sums in situatieTMP depend on the mark.
    const int randClient = situatieQ->recNo();
    const int randFactura = facturiQ->recNo();
    BitBtn2Click();
    // The rebuilt lists may be shorter, hence the range checks. The client is restored first:
    // moving situatieQ reloads the invoices, which would lose an invoice position set earlier.
    if (randClient >= 0 && randClient < situatieQ->recordCount())
        situatieQ->setRecNo(randClient);
    if (randFactura >= 0 && randFactura < facturiQ->recordCount())
        facturiQ->setRecNo(randFactura);
}

void TsituatieFacturiEmiseSinteticaFM::Marcheazafacturacaincasata1Click()
{
    marcheaza(true);
}

void TsituatieFacturiEmiseSinteticaFM::Demarcheazafacturacaincasata1Click()
{
    marcheaza(false);
}

void TsituatieFacturiEmiseSinteticaFM::afiseazaIstoric(bool incasare)
{
    platform::Query *q = incasare ? statusIstoricIncasareQ : statusIstoricQ;
    platform::Query *lista = incasare ? incasariQ : facturiQ;
    // The name serves twice: as the statusdoc column in the condition and as the field of the list
    // that supplies the document's id.
    const QString camp = incasare ? QStringLiteral("idplata") : QStringLiteral("idfactura");
    q->close();
    // Newest first, in the same order as the statusFactura subqueries, so the first history row is
    // the status shown in the list.
    q->setSql(QStringLiteral("SELECT sd.data, s.denstatus, sd.observatii FROM statusdoc sd LEFT JOIN status s ON "
                             "s.idstatus = sd.idstatus WHERE sd.")
              + camp + QStringLiteral(" = :pid ORDER BY sd.data DESC, sd.moment DESC"));
    // With no document selected the id is 0, so the query can still be opened and the grid
    // receives its columns.
    q->setParam(QStringLiteral("pid"), lista->isActive() && !lista->isEmpty() ? lista->field(camp).asInteger() : 0);
    q->open();
    (incasare ? DBGrid4 : DBGrid5)
        ->setColumns({QStringLiteral("denstatus"), QStringLiteral("data")},
                     {incasare ? QStringLiteral("STATUS INCASARE") : QStringLiteral("STATUS FACTURA"),
                      QStringLiteral("Data")});
    (incasare ? DBMemo2 : DBMemo1)->setPlainText(q->isEmpty() ? QString() : q->field(QStringLiteral("observatii")).asString());
}

void TsituatieFacturiEmiseSinteticaFM::schimbaTab(bool incasare)
{
    QTabBar *tab = incasare ? statusIncasareTabSet : statusFacturaTabSet;
    // Ignores index changes made by code while the tabs are hidden; without this test, hiding the
    // status controls could bring a panel back.
    if (!tab->isVisible())
        return;
    const bool istoric = tab->currentIndex() == 0;
    (incasare ? istoricStatusIncasarePanel : istoricStatusFacturaPanel)->setVisible(istoric);
    (incasare ? statusIncasarePanel : statusFacturaPanel)->setVisible(!istoric);
    // The history is loaded when its tab is chosen, so it includes statuses saved since it was
    // last shown.
    if (istoric)
        afiseazaIstoric(incasare);
}

// Switches the invoice status controls on or off. They open on the history, and the panel for
// setting a status waits for its tab.
void TsituatieFacturiEmiseSinteticaFM::STATUSFactura1Click()
{
    const bool arata = !statusFacturaTabSet->isVisible();
    statusFacturaTabSet->setVisible(arata);
    statusFacturaPanel->hide();
    istoricStatusFacturaPanel->setVisible(arata);
    // When hiding, the tabs are already invisible at this point, so schimbaTab returns early and
    // the history panel stays hidden. When showing, a change from the second tab passes through
    // schimbaTab and gives the same panels as set above.
    statusFacturaTabSet->setCurrentIndex(0);
    afiseazaIstoric(false);
    if (!statusQ->isActive())
        statusQ->open();
}

// Same switch for the collections, working on their own controls; the two sides can be open at the
// same time.
void TsituatieFacturiEmiseSinteticaFM::PreiaSTATUSIncasare1Click()
{
    const bool arata = !statusIncasareTabSet->isVisible();
    statusIncasareTabSet->setVisible(arata);
    statusIncasarePanel->hide();
    istoricStatusIncasarePanel->setVisible(arata);
    statusIncasareTabSet->setCurrentIndex(0);
    afiseazaIstoric(true);
    if (!statusQ->isActive())
        statusQ->open();
}

void TsituatieFacturiEmiseSinteticaFM::AscundeSTATUS1Click()
{
    // Hides both sides, whichever tab bar the menu was opened on, because the two share this menu.
    for (QWidget *w : {static_cast<QWidget *>(statusFacturaTabSet), static_cast<QWidget *>(statusIncasareTabSet),
                       istoricStatusFacturaPanel, istoricStatusIncasarePanel, statusFacturaPanel, statusIncasarePanel})
        w->hide();
}

// Saves a status for the selected invoice or collection. The date and the selection are checked
// before anything is written, and a false result leaves the panel open with what was typed.
bool TsituatieFacturiEmiseSinteticaFM::salveazaStatus(bool incasare)
{
    QLineEdit *data = incasare ? dataStatusIncasareEB : dataStatusEB;
    platform::Query *lista = incasare ? incasariQ : facturiQ;
    if (data->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Setati data STATUS.!\r\n\r\n"), QStringLiteral("ATENTIONARE"));
        data->setFocus();
        return false;
    }
    if (!lista->isActive() || lista->isEmpty()) {
        platform::ui::message(
            QStringLiteral("ATENTIE.!\r\n\r\n")
                + (incasare ? QStringLiteral("Nu aveti nici o incasare la factura selectata. Preluati o incasare sau atasati "
                                             "incasarea la care doriti sa setati status. Trebuie sa aveti cel putin o "
                                             "incasare.")
                            : QStringLiteral("Nu aveti nici o factura selectata. Trebuie sa aveti cel putin o factura "
                                             "selectata.")),
            QStringLiteral("ATENTIONARE"));
        return false;
    }
    platform::ui::LookupCombo *combo = incasare ? DBLookupComboBox2 : DBLookupComboBox1;
    QPlainTextEdit *obs = incasare ? Memo1 : obsStatusMM;
    const QString camp = incasare ? QStringLiteral("idplata") : QStringLiteral("idfactura");
    // The value chosen in the combo comes first. If nothing was chosen, the current row of statusQ
    // is used, and if there is none either, an invalid QVariant is passed on.
    QVariant status;
    if (!combo->keyValue().isEmpty())
        status = combo->keyValue().toInt();
    else if (statusQ->isActive() && !statusQ->isEmpty())
        status = statusQ->field(QStringLiteral("idstatus")).asInteger();
    if (!salveazaStatusDocument(camp, lista->field(camp).asInteger(), status, data, obs, false))
        return false;
    // The list carries the latest status and its date as columns, so it is refreshed to show the
    // one just saved.
    office::reimprospateazaSetDate(lista);
    QTabBar *tab = incasare ? statusIncasareTabSet : statusFacturaTabSet;
    // The save button belongs to the second tab, so from index 1 this gives (1 + 1) % 2 = 0, the
    // history. The change reaches schimbaTab, which swaps the panels.
    tab->setCurrentIndex((tab->currentIndex() + 1) % tab->count());
    // Loads the history after the save whatever the tab change did, so the new status appears in
    // it.
    afiseazaIstoric(incasare);
    return true;
}

void TsituatieFacturiEmiseSinteticaFM::salveazaStatusBBClick()
{
    salveazaStatus(false);
}

void TsituatieFacturiEmiseSinteticaFM::salveazaStatusIncasareBBClick()
{
    salveazaStatus(true);
}
