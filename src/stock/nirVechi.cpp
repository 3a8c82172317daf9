/*
 * Builds the window that lists NIR notes and runs its searches, colouring and Excel export. Two
 * searches share nirVechiQ: one by period plus filters, the other by part of a note number; both
 * append their conditions and ordering to the SELECT from textSelectNir. The grid shows that
 * query, and whenever it moves or reopens the scans query is run again for the current note.
 * idDocSelectat gives the current note's id to the scans, the restriction change and the refresh.
 * cautareDupaNumar remembers which search ran last, so that the export heading describes the right
 * one.
 */
#include "stock/nirVechi.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/nirVechiOperatii.h"
#include "stock/dataCalendar.h"
#include "stock/sqlCuParametri.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

// The columns of the grid: field, title, width; the note's own in blue.
struct ColoanaGrid
{
    // Must be a column name or alias produced by textSelectNir, since the grid looks its values up
    // by this name.
    const char *camp;
    const char *titlu;
    int latime;
    bool aNotei;
};

// The order here is the column order on screen. The constructor builds the grid from this table
// and the delegate indexes it by column number, so a column added anywhere else would get the
// wrong text colour.
const ColoanaGrid kColoane[] = {
    {"den", "Gestiunea", 70, true},
    {"nrdoc", "Nr.doc. NIR", 141, true},
    {"datadoc", "Data NIR", 98, true},
    {"totvalfurnizftva", "Tot Furniz Fara TVA NIR", 70, true},
    {"totvalfurniztva", "TVA Furnizor NIR", 70, true},
    {"totvalfurnizcutva", "Total Furnizor NIR", 70, true},
    {"totaladaos", "ADAOS", 70, true},
    {"totaltva", "TVA Furniz", 70, true},
    {"totvalrecepftva", "Recep FaraTVA", 70, true},
    {"totvalrecepcutva", "Recep CuTVA", 70, true},
    {"denfirma", "Furnizor", 100, false},
    {"descrtipfact", "Document", 60, false},
    {"nrfactura", "Nr Doc Furnizor", 80, false},
    {"datafactura", "Data doc furnizor", 85, false},
    {"datascadenta", "DataScadenta", 80, false},
    {"total", "Total Document", 50, false},
    {"v5", "Val Fara TVA Document", 50, false},
    {"v6", "Val TVA Furnizor Document", 50, false},
    {"codvaluta", "Moneda", 40, true},
};

// Every cell of a row in the colours of its note.
class DelegatCuloriNirVechi : public QStyledItemDelegate
{
public:
    // The window is also the Qt parent. setItemDelegate does not take ownership, so the parent is
    // what deletes the delegate, and w cannot outlive the window it points to.
    explicit DelegatCuloriNirVechi(TnirVechiFM *fereastra)
        : QStyledItemDelegate(fereastra)
        , w(fereastra)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, so it has to come first; run later, it
        // could overwrite the colours set below.
        QStyledItemDelegate::initStyleOption(option, index);
        const int coloana = index.column();
        // Starting colour from the table: "den" is marked true and gets blue, "denfirma" is false
        // and gets black. The range test covers an invalid index, whose column is -1, and any
        // column beyond the table.
        QColor font = coloana >= 0 && coloana < int(std::size(kColoane)) && kColoane[coloana].aNotei
                          ? QColor(Qt::blue)
                          : QColor(Qt::black);
        // The row's marks outrank the column colour: an invalid colour means no mark, so the blue
        // or black chosen above stays.
        const TnirVechiFM::CuloriRand c = w->DBGrid1DrawColumnCell(index.row());
        if (c.fundal.isValid())
            option->backgroundBrush = c.fundal;
        if (c.font.isValid())
            font = c.font;
        option->palette.setColor(QPalette::Text, font);
        // The marks replace the selection's colours too.
        if (c.fundal.isValid() || c.font.isValid()) {
            // Qt paints selected cells with HighlightedText and Highlight instead of Text and the
            // background brush, so a marked row would lose its marks once selected. Rows without
            // marks keep the usual selection colours.
            option->palette.setColor(QPalette::HighlightedText, font);
            if (c.fundal.isValid())
                option->palette.setColor(QPalette::Highlight, c.fundal);
        }
    }

private:
    TnirVechiFM *w;
};

} // namespace

TnirVechiFM *nirVechiFM()
{
    return platform::ui::instance<TnirVechiFM>();
}

TnirVechiFM::TnirVechiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("nirVechiFM"));
    setWindowTitle(QStringLiteral("Lista NIR-uri"));
    platform::Database &db = principalFM()->facturareDB;
    // Both queries run on the main window's connection and are children of this window, which
    // deletes them with itself.
    nirVechiQ = new platform::Query(db, this);
    nirVechiQ->setObjectName(QStringLiteral("nirVechiQ"));
    listaGestiuniQ = new platform::Query(db, this);
    listaGestiuniQ->setObjectName(QStringLiteral("listaGestiuniQ"));

    auto *radacina = new QVBoxLayout(this);
    // Has to run before the next line, which hands MainMenu1 to the layout.
    construiesteMeniurile();
    radacina->setMenuBar(MainMenu1);

    // ---- filters
    auto *sus = new QHBoxLayout;
    auto *filtre = new QGroupBox(QStringLiteral("  Afiseaza NIR-urile intocmite in perioada   conform filtre  "), this);
    auto *grila = new QGridLayout(filtre);
    grila->setVerticalSpacing(2);
    // Creates one filter box, stores it in the given member and places its label at the given
    // column and the box one column to the right. With row 0 and column 2, the label lands in
    // column 2 and the box in column 3, which is why the list of stores starts at column 4.
    auto camp = [&](QLineEdit *&e, const char *nume, const QString &eticheta, int rand, int coloana) {
        e = new QLineEdit(filtre);
        e->setObjectName(QLatin1String(nume));
        grila->addWidget(new QLabel(eticheta, filtre), rand, coloana, Qt::AlignRight);
        grila->addWidget(e, rand, coloana + 1);
    };
    camp(delaEB, "delaEB", QStringLiteral("De la data"), 0, 0);
    camp(panalaEB, "panalaEB", QStringLiteral("Pana la data"), 1, 0);
    auto *dupaData = new QGroupBox(QStringLiteral("Afiseaza dupa DATA"), filtre);
    auto *ld = new QHBoxLayout(dupaData);
    dataNIRRB = new QRadioButton(QStringLiteral("intocmire NIR"), dupaData);
    dataNIRRB->setObjectName(QStringLiteral("dataNIRRB"));
    dataNIRRB->setChecked(true);
    dataDocRB = new QRadioButton(QStringLiteral("document furnizor"), dupaData);
    dataDocRB->setObjectName(QStringLiteral("dataDocRB"));
    ld->addWidget(dataNIRRB);
    ld->addWidget(dataDocRB);
    grila->addWidget(dupaData, 2, 0, 1, 2);
    camp(beneficiarEB, "beneficiarEB", QStringLiteral("De la furnizor"), 0, 2);
    camp(denProdusEB, "denProdusEB", QStringLiteral("Denumire produs"), 1, 2);
    camp(observatiiEB, "observatiiEB", QStringLiteral("Contin la observatii"), 2, 2);
    camp(nrDocFurnizorEB, "nrDocFurnizorEB", QStringLiteral("Nr. doc furnizor"), 3, 2);
    // The event filter lets a mouse click on either date box open the calendar; see eventFilter.
    for (QLineEdit *data : {delaEB, panalaEB}) {
        data->setMaximumWidth(100);
        data->installEventFilter(this);
    }
    // Dates are picked in the calendar, never typed.
    onKeyPress(delaEB, [this](QChar &k) {
        // Emptying the character drops the key from the box, so any key serves only to open the
        // calendar. Focus then walks from the start date to the end date and on to the display
        // button.
        k = QChar();
        delaEBClick();
        panalaEB->setFocus();
    });
    onKeyPress(panalaEB, [this](QChar &k) {
        k = QChar();
        panalaEBClick();
        afiseazaBB->setFocus();
    });
    // textChanged also fires for setText, unlike textEdited, so dates filled in by code, as
    // FormShow does, reload the list of stores too.
    connect(delaEB, &QLineEdit::textChanged, this, [this] { incarcaListaGestiuni(); });
    connect(panalaEB, &QLineEdit::textChanged, this, [this] { incarcaListaGestiuni(); });
    auto *gestiuni = new QVBoxLayout;
    gestiuni->addWidget(new QLabel(QStringLiteral("Lista gestiuni in perioada selectata"), filtre));
    listaGestiuniLV = new platform::ui::ListView(filtre);
    listaGestiuniLV->setObjectName(QStringLiteral("listaGestiuniLV"));
    listaGestiuniLV->setColumns({QStringLiteral("Cod"), QStringLiteral("Gestiune"), QStringLiteral("idgestiune")},
                                {60, 160, 0});
    // The hidden third column carries the idgestiune that compuneFiltruGestiuniBifate reads back
    // for the SQL; keep it at index 2.
    listaGestiuniLV->setColumnHidden(2, true);
    listaGestiuniLV->setMaximumHeight(90);
    gestiuni->addWidget(listaGestiuniLV);
    grila->addLayout(gestiuni, 0, 4, 4, 1);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza conform filtre"), filtre);
    afiseazaBB->setObjectName(QStringLiteral("afiseazaBB"));
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    grila->addWidget(afiseazaBB, 3, 0, 1, 2);
    sus->addWidget(filtre, 1);

    auto *dreapta = new QVBoxLayout;
    auto *numar = new QGroupBox(QStringLiteral("  Cauta dupa numar NIR  "), this);
    auto *ln = new QHBoxLayout(numar);
    nrNIREB = new QLineEdit(numar);
    nrNIREB->setObjectName(QStringLiteral("nrNIREB"));
    // Enter starts the search and is swallowed; every other character is turned to upper case as
    // it is typed.
    onKeyPress(nrNIREB, [this](QChar &k) {
        if (k == QLatin1Char('\r') || k == QLatin1Char('\n')) {
            k = QChar();
            BitBtn2Click();
            return;
        }
        k = k.toUpper();
    });
    BitBtn2 = new QPushButton(QStringLiteral("OK"), numar);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ln->addWidget(nrNIREB);
    ln->addWidget(BitBtn2);
    dreapta->addWidget(numar);
    BitBtn1 = new QPushButton(QStringLiteral("Obtine lista detaliata in Excel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    BitBtn4 = new QPushButton(QStringLiteral("Exporta lista in fisier EXCEL"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    dreapta->addWidget(BitBtn1);
    dreapta->addWidget(BitBtn4);
    dreapta->addStretch(1);
    sus->addLayout(dreapta);
    radacina->addLayout(sus);

    // ---- the list
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid reads straight from nirVechiQ, so closing or reopening that query changes what the
    // grid shows, and its current row is the note the other actions work on.
    DBGrid1->setDataset(nirVechiQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setItemDelegate(new DelegatCuloriNirVechi(this));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    {
        QStringList campuri, titluri;
        QList<int> latimi;
        for (const ColoanaGrid &c : kColoane) {
            campuri << QLatin1String(c.camp);
            titluri << QLatin1String(c.titlu);
            latimi << c.latime;
        }
        DBGrid1->setColumns(campuri, titluri, latimi);
    }
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The popup handler runs before the menu is shown, so the menu opens in the state it
        // leaves. The position arrives in viewport coordinates for a scroll area, hence the
        // mapping through viewport().
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
    });
    connect(DBGrid1, &platform::ui::DbGrid::activated, this, [this] { DBGrid1DblClick(); });
    // Both signals are needed: a reopened query may stand on another note, or on none, without the
    // user having moved in the grid.
    connect(nirVechiQ, &platform::Query::moved, this, [this] { nirVechiDSDataChange(); });
    connect(nirVechiQ, &platform::Query::reopened, this, [this] { nirVechiDSDataChange(); });
    radacina->addWidget(DBGrid1, 1);
    construiestePanouScanate(radacina);

    // ---- buttons
    auto *butoane = new QHBoxLayout;
    auto buton = [&](QPushButton *&b, const char *nume, const QString &text) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(nume));
        butoane->addWidget(b);
    };
    buton(vizualizBB, "vizualizBB", QStringLiteral("Vizualizare NIR"));
    buton(printeazaInSerieBB, "printeazaInSerieBB", QStringLiteral("Printeaza In Serie Toate NIR-urile"));
    butoane->addStretch(1);
    buton(iesireBB, "iesireBB", QStringLiteral("IESIRE"));
    connect(vizualizBB, &QPushButton::clicked, this, [this] { vizualizBBClick(); });
    connect(printeazaInSerieBB, &QPushButton::clicked, this, [this] { printeazaInSerieBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    radacina->addLayout(butoane);
    resize(1340, 690);
}

TnirVechiFM::~TnirVechiFM() = default;

// Acts on the release of any mouse button over a date box. The event is still passed on to the
// base class, so the box handles the click as usual.
bool TnirVechiFM::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (eveniment->type() == QEvent::MouseButtonRelease) {
        if (obiect == delaEB)
            delaEBClick();
        else if (obiect == panalaEB)
            panalaEBClick();
    }
    return platform::ui::Form::eventFilter(obiect, eveniment);
}

// ---------------------------------------------------------------- show, activation, close

void TnirVechiFM::FormShow()
{
    tiparireDirecta = false;
    TutilityFM *u = utilityFM();
    u->citesteDataServer();
    // The server's date is preferred, so workstations with a wrong clock still get the right
    // default; the local date is used only when the server's is not valid. citesteDataServer has
    // to be called first, because dataServer is read from here on.
    const QDate azi = u->dataServer.date().isValid() ? u->dataServer.date() : QDate::currentDate();
    // Day and month are not padded: 5 March 2030 becomes "5.3.2030".
    const QString text = QStringLiteral("%1.%2.%3").arg(azi.day()).arg(azi.month()).arg(azi.year());
    // Only blank boxes are filled, so a period chosen earlier survives when the window is shown
    // again.
    if (delaEB->text().trimmed().isEmpty())
        delaEB->setText(text);
    if (panalaEB->text().trimmed().isEmpty())
        panalaEB->setText(text);
    // Filling the second box normally loads the stores through textChanged. This covers a list
    // still empty, for instance when both boxes already held dates and no signal fired.
    if (listaGestiuniLV->itemCount() == 0)
        incarcaListaGestiuni();
    afiseazaBBClick();
}

void TnirVechiFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Situatii NIR-uri intocmite"), windowTitle(),
                                        isVisible() ? 1 : 0, QStringLiteral("nirVechi"));
    utilityFM()->verificaDreptFereastra(this);
}

void TnirVechiFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Drops the rows on closing; FormShow runs the search again the next time the window is shown.
    nirVechiQ->close();
}

void TnirVechiFM::delaEBClick()
{
    alegeDataInCaseta(delaEB);
}

void TnirVechiFM::panalaEBClick()
{
    alegeDataInCaseta(panalaEB);
}

// Both ends of the period typed; the missing one asked for.
bool TnirVechiFM::perioadaCompletata() const
{
    // Tests only that the boxes are not blank, not that they hold valid dates. If both are blank,
    // just the start date is asked for, and the caller stops on false.
    if (delaEB->text().trimmed().isEmpty()) {
        platform::ui::message(
            QStringLiteral("Alegeti data de pornire pentru intervalul in care doriti lista nir-urilor."),
            QStringLiteral("Mesaj"));
        return false;
    }
    if (panalaEB->text().trimmed().isEmpty()) {
        platform::ui::message(
            QStringLiteral("Alegeti data de final pentru intervalul in care doriti lista nir-urilor."),
            QStringLiteral("Mesaj"));
        return false;
    }
    return true;
}

// Gives the date as text; the statements that use it cast the parameter to DATE themselves.
QString TnirVechiFM::dataPerioada(QLineEdit *camp) const
{
    return utilityFM()->convertesteDataPentruSql(camp->text().trimmed());
}

// ---------------------------------------------------------------- the list

QString TnirVechiFM::textSelectNir() const
{
    // The text ends inside the WHERE clause, so callers can append " AND ..." directly. Left joins
    // keep notes that have no supplier, invoice or totals. A note tied to two invoices gives two
    // rows, since DISTINCT merges only identical ones. denfirma holds the supplier only for state
    // '2', the cancelled mark for 'A' and nothing otherwise. totvalfurniztva is a difference: 119
    // with tax and 100 without give 19. nusuntinmiscare counts the note's lines that have no row
    // in miscare. Columns used for sorting must stay in the select list because of DISTINCT.
    return QStringLiteral(
        "select distinct d.nrdoc, d.iddoc, d.idfirma, d.stare, d.datadoc, d.valdoc, d.obsnir, d.idang, d.idgestiune, "
        "d.neplatitortva, d.codvaluta, d.maimultepepagina, d.serie, d.nr, f.adrfirma, j.denjudet, f.codtara, "
        "f.codfiscal, f.nrregcom, "
        "CAST(CASE WHEN d.stare = '2' THEN f.denfirma WHEN d.stare = 'A' THEN '** ANULAT **' ELSE '' END "
        "AS varchar(254)) AS denfirma, "
        "COALESCE(df.idfactura, 0) AS idfactura, fact.nrfactura, fact.datafactura, fact.tipdoc, fact.datascadenta, "
        "fact.codvaluta AS codvalutafactura, tot.v5, tot.v6, tot.total, "
        "CAST(date_part('year', d.datadoc) AS integer) AS an, totnir.totvalfurnizftva, totnir.totvalfurnizcutva, "
        "totnir.totaladaos, totnir.totaltva, totnir.totvalrecepftva, totnir.totvalrecepcutva, "
        "totnir.totvalfurnizcutva - totnir.totvalfurnizftva AS totvalfurniztva, tf.descrtipfact, "
        "(SELECT count(*) FROM reperenir rn WHERE rn.iddoc = d.iddoc AND NOT EXISTS "
        "(SELECT 1 FROM miscare m WHERE m.idrepernir = rn.idrepernir)) AS nusuntinmiscare, g.den "
        "from doc d left outer join firma f on f.idfirma = d.idfirma "
        "left outer join gestiune g on g.idgestiune = d.idgestiune "
        "left outer join judet j on j.codjudet = f.codjudet "
        "left outer join doc_factura df on df.iddoc = d.iddoc "
        "left outer join factura fact on fact.idfactura = df.idfactura "
        "left outer join totaluri tot on tot.idfactura = fact.idfactura "
        "left outer join totalurinir totnir on totnir.iddoc = d.iddoc "
        "left outer join tipfactura tf on fact.tipdoc = tf.tipfactura "
        "where d.tipdoc='NIR'");
}

// Rebuilds the list with the stores found on the lines of NIR notes dated within the period. A
// blank date leaves the old list alone; past that point the list is emptied first, so a closed
// connection or an unusable date leaves it empty. Rebuilding also loses the ticks.
void TnirVechiFM::incarcaListaGestiuni()
{
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty())
        return;
    listaGestiuniLV->clear();
    if (!principalFM()->facturareDB.isOpen())
        return;
    const QString dela = dataPerioada(delaEB);
    const QString panala = dataPerioada(panalaEB);
    // A converted date starting with 0 is taken as unusable. This runs on every text change, so
    // half-finished input must end quietly, without a message or a failing query.
    if (dela.startsWith(QLatin1Char('0')) || panala.startsWith(QLatin1Char('0')))
        return; // not a date (yet)
    listaGestiuniQ->close();
    listaGestiuniQ->setSql(QStringLiteral(
        "SELECT DISTINCT g.idgestiune, g.cod, g.den, g.ordine FROM gestiune g WHERE g.idgestiune IN "
        "(SELECT rn.idgestiune FROM reperenir rn JOIN doc d ON d.iddoc = rn.iddoc WHERE d.tipdoc = 'NIR' "
        "AND d.datadoc >= CAST(:pdatadela AS DATE) AND d.datadoc <= CAST(:pdatapanala AS DATE)) "
        "ORDER BY g.ordine, g.den"));
    listaGestiuniQ->setParam(QStringLiteral("pdatadela"), dela);
    listaGestiuniQ->setParam(QStringLiteral("pdatapanala"), panala);
    listaGestiuniQ->open();
    for (listaGestiuniQ->first(); !listaGestiuniQ->eof(); listaGestiuniQ->next()) {
        QTreeWidgetItem *item = listaGestiuniLV->addItem(
            listaGestiuniQ->field(QStringLiteral("cod")).asString().trimmed(),
            {listaGestiuniQ->field(QStringLiteral("den")).asString().trimmed(),
             listaGestiuniQ->field(QStringLiteral("idgestiune")).asExactText()});
        // Qt draws a check box only for items that have a check state, so setting it to unchecked
        // is what makes the row tickable.
        item->setCheckState(0, Qt::Unchecked);
    }
    listaGestiuniQ->close();
}

// Returns an empty string when nothing is ticked, which means no restriction; an empty IN () would
// be a syntax error. Ticking the stores with ids 3 and 7 gives " AND g.idgestiune IN( 3, 7) ".
QString TnirVechiFM::compuneFiltruGestiuniBifate() const
{
    QStringList id;
    for (int i = 0; i < listaGestiuniLV->itemCount(); ++i)
        if (listaGestiuniLV->item(i)->checkState(0) == Qt::Checked)
            id << QString::number(listaGestiuniLV->text(i, 2).toInt()); // our own integers only
    if (id.isEmpty())
        return QString();
    return QStringLiteral(" AND g.idgestiune IN( ") + id.join(QStringLiteral(", ")) + QStringLiteral(") ");
}

// The readable counterpart of the filter, for the export heading: code and name of each ticked
// store, such as "01/Depozit; 02/Magazin".
QString TnirVechiFM::compuneTextGestiuniBifate() const
{
    QStringList t;
    for (int i = 0; i < listaGestiuniLV->itemCount(); ++i)
        if (listaGestiuniLV->item(i)->checkState(0) == Qt::Checked)
            t << listaGestiuniLV->text(i, 0) + QLatin1Char('/') + listaGestiuniLV->text(i, 1);
    return t.join(QStringLiteral("; "));
}

// Builds the statement from the period, the ticked stores and the boxes that are filled in, then
// opens it. User text reaches the database only as parameters; the conditions themselves are fixed
// strings.
void TnirVechiFM::afiseazaBBClick()
{
    cautareDupaNumar = false;
    nirVechiQ->close();
    nirVechiQ->clearParams();
    QString sql = textSelectNir();
    const bool dupaNir = dataNIRRB->isChecked();
    // Choosing the supplier document's date also drops notes without an invoice, because their
    // datafactura is NULL and fails both comparisons.
    sql += dupaNir ? QStringLiteral("\n and d.datadoc >= CAST(:pdela AS DATE) and d.datadoc <= CAST(:ppanala AS DATE)")
                   : QStringLiteral("\n and fact.datafactura >= CAST(:pdela AS DATE) and fact.datafactura <= "
                                    "CAST(:ppanala AS DATE)");
    struct Filtru
    {
        QLineEdit *camp;
        // Written without the colon; it must match the :name used in conditie, or the value is
        // bound to nothing.
        const char *parametru;
        const char *conditie;
    };
    // Comparing upper case on both sides ignores case. For the product and the supplier document
    // number, spaces become %, so "cutie mare" also finds "CUTIE FOARTE MARE"; the other two
    // conditions keep spaces as typed.
    const Filtru filtre[] = {
        {beneficiarEB, "pdenfirma", " AND upper(f.denfirma) LIKE upper(:pdenfirma)"},
        {observatiiEB, "pobs", " AND upper(d.obsnir) LIKE upper(:pobs)"},
        {denProdusEB, "pdenprodus",
         " AND d.iddoc IN (SELECT iddoc FROM reperenir WHERE upper(denprodus) LIKE replace(upper(:pdenprodus), ' ', '%') )"},
        {nrDocFurnizorEB, "pnrfactura", " AND upper(fact.nrfactura) LIKE replace(upper(:pnrfactura), ' ', '%')"},
    };
    // Values are collected here and bound after setSql, once the full statement with its
    // placeholders is known.
    QList<QPair<QString, QString>> parametri;
    for (const Filtru &f : filtre) {
        // The store condition is added once, just ahead of the observations filter and before the
        // blank test, so it applies even when the observations box is empty.
        if (f.camp == observatiiEB)
            sql += compuneFiltruGestiuniBifate();
        if (f.camp->text().trimmed().isEmpty())
            continue;
        // Condition and value are added together, so a skipped box leaves neither a placeholder
        // without a value nor a value without a placeholder.
        sql += QLatin1String(f.conditie);
        parametri << qMakePair(QLatin1String(f.parametru), sqlstoc::tiparContine(f.camp->text()));
    }
    // Sorts by the same date that was filtered on, newest first; iddoc settles the order of notes
    // from the same day.
    sql += dupaNir ? QStringLiteral(" order by d.datadoc desc, d.iddoc desc")
                   : QStringLiteral(" order by fact.datafactura desc, d.iddoc desc");
    nirVechiQ->setSql(sql);
    if (!perioadaCompletata())
        return;
    for (const auto &p : parametri)
        nirVechiQ->setParam(p.first, p.second);
    nirVechiQ->setParam(QStringLiteral("pdela"), dataPerioada(delaEB));
    nirVechiQ->setParam(QStringLiteral("ppanala"), dataPerioada(panalaEB));
    nirVechiQ->open();
}

// Searches by part of the number alone: the period, the ticked stores and the other filter boxes
// play no role. The comparison ignores case.
void TnirVechiFM::BitBtn2Click()
{
    cautareDupaNumar = true;
    nirVechiQ->close();
    nirVechiQ->clearParams();
    nirVechiQ->setSql(textSelectNir()
                      + QStringLiteral(" AND UPPER(d.nrdoc) LIKE UPPER(:pnrdoc) order by d.datadoc desc, d.iddoc desc"));
    const QString text = nrNIREB->text().trimmed();
    if (text.isEmpty()) {
        platform::ui::message(QStringLiteral("Scrieti numarul NIR-ului sau un o parte a acestuia."),
                              QStringLiteral("Mesaj"));
        nrNIREB->setFocus();
        // The query stays closed on this path, so the scans are refreshed directly, with note id
        // 0.
        nirVechiDSDataChange();
        return;
    }
    nirVechiQ->setParam(QStringLiteral("pnrdoc"), sqlstoc::tiparContine(text));
    nirVechiQ->open();
}

void TnirVechiFM::nirVechiDSDataChange()
{
    // The delivery-note and consumption-note windows that take a note from
    // here read the current note through idDocSelectat() when it closes.
    // The scans follow the note.
    docScanateQ->close();
    // The parameter is 0 when no note is current. It is set between close and open, so the
    // reopened query reads the scans of the new note.
    docScanateQ->setParam(QStringLiteral("piddoc"), idDocSelectat());
    docScanateQ->open();
}

// Returns 0 when the query is closed or has no rows; callers take 0 as "no note selected".
int TnirVechiFM::idDocSelectat() const
{
    if (!nirVechiQ->isActive() || nirVechiQ->isEmpty())
        return 0;
    return nirVechiQ->field(QStringLiteral("iddoc")).asInteger();
}

// Reruns the last statement as it stands, so edits made in the filter boxes since then take no
// effect until a new search. Does nothing if no search was ever prepared.
void TnirVechiFM::reimprospateazaLista()
{
    // Read before closing, because the current row is gone afterwards. The note may have left the
    // result or changed place, so it is looked up again by id and not by row number.
    const QVariant cheie = idDocSelectat() > 0 ? QVariant(idDocSelectat()) : QVariant();
    if (!nirVechiQ->isActive() && nirVechiQ->sql().isEmpty())
        return;
    nirVechiQ->close();
    nirVechiQ->open();
    if (cheie.isValid())
        nirVechiQ->locate(QStringLiteral("iddoc"), cheie);
}

// Works out the marks of one row: grey background if at least one of its lines has no row in
// miscare, red text if the note's state is 'A'. Both can apply at once, and a row out of range
// gets none.
TnirVechiFM::CuloriRand TnirVechiFM::DBGrid1DrawColumnCell(int rand) const
{
    CuloriRand c;
    if (!nirVechiQ->isActive() || rand < 0 || rand >= nirVechiQ->recordCount())
        return c;
    // Reads by row number and leaves the current row where it is; moving the query while painting
    // would fire its moved signal and reload the scans for each cell drawn.
    auto camp = [&](const char *nume) { return nirVechiQ->fieldAt(rand, nirVechiQ->fieldIndex(QLatin1String(nume))); };
    if (camp("nusuntinmiscare").asInteger() > 0)
        c.fundal = QColor(0xC0, 0xC0, 0xC0);
    if (camp("stare").asString().trimmed() == QLatin1String("A"))
        c.font = Qt::red;
    return c;
}

// Applies the given level to the current note and does nothing without one. A database error
// becomes a warning message, and the list is reloaded in either case so that it shows what is
// really stored.
void TnirVechiFM::seteazaRestrangere(int nivel)
{
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    try {
        seteazaRestrangereNir(principalFM()->facturareDB, idDoc, nivel);
        platform::ui::message(QStringLiteral("Modificare efectuata cu SUCCES!"), QStringLiteral("SUCCES"));
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Erorare la efectuarea modifcarii!"), QStringLiteral("EROARE"),
                              platform::ui::Icon::Warning);
    }
    reimprospateazaLista();
}

void TnirVechiFM::BitBtn4Click()
{
    QString titlu = QStringLiteral("Lista NIR-uri");
    QString subtitlu;
    // The flag picks the heading: the number searched for, or the period with the date type and
    // the supplier, observations and product filters that are filled in. The texts are read from
    // the boxes at the moment of export.
    if (cautareDupaNumar) {
        subtitlu = QStringLiteral("Numar NIR ") + nrNIREB->text().trimmed();
    } else {
        titlu += QStringLiteral(" in perioada ") + delaEB->text() + QStringLiteral(" - ") + panalaEB->text();
        subtitlu = dataNIRRB->isChecked() ? QStringLiteral("Selectie dupa data intocmire NIR ")
                                          : QStringLiteral("Selectie dupa data document furnizor ");
        if (!beneficiarEB->text().trimmed().isEmpty())
            subtitlu += QStringLiteral(" Furnizor ") + beneficiarEB->text().trimmed();
        if (!observatiiEB->text().trimmed().isEmpty())
            subtitlu += QStringLiteral(" Contin la observatii ") + observatiiEB->text().trimmed();
        if (!denProdusEB->text().trimmed().isEmpty())
            subtitlu += QStringLiteral(" Contine produsul ") + denProdusEB->text().trimmed();
    }
    subtitlu += QLatin1Char(' ') + compuneTextGestiuniBifate();
    office::exportaGridInExcel(DBGrid1, titlu, subtitlu);
}
