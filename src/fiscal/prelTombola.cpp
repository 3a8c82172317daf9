/*
 * Runs the form where raffles (tombole) are defined by sale threshold, discount and period, and
 * where products of a warehouse are attached to them as prizes. The cursors of its datasets are
 * the shared state: the current row of tombolaQ says which raffle is worked on, that of denGestQ
 * which warehouse, that of produseQ which product. A search rebuilds the product list and then the
 * prize list, which also follows the raffle cursor and the two check boxes. Changes go through
 * short transactions, and the affected dataset is refreshed afterwards so the grids show what the
 * database holds.
 */
#include "fiscal/prelTombola.h"

#include "app/calendarOKCancel.h"
#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/reguliPret.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

// Prices of a product in a warehouse, without and with VAT, by whether the
// stored price is without VAT.
const char *const kPreturi =
    "CASE WHEN gn.faratva = 1 THEN gn.pret ELSE ROUND(gn.pret / (1 + cv.cotatva / 100), 2) END AS pretfaratva, "
    "CASE WHEN gn.faratva = 1 THEN ROUND(gn.pret * (1 + cv.cotatva / 100), 2) ELSE gn.pret END AS pretcutva";

// Shows a plain warning; the answer from ask is dropped, so use it only where the user has nothing
// to choose.
void avertizare(const QString &text, const QString &titlu)
{
    platform::ui::DialogRequest r;
    r.caption = titlu;
    r.text = text;
    r.icon = platform::ui::Icon::Warning;
    platform::ui::ask(r);
}

// For a missing input: the message comes first and the focus is set once ask has returned, so the
// user lands in the box to fill in.
void atentionare(const QString &text, QWidget *focus)
{
    avertizare(text, QStringLiteral("ATENTIONARE"));
    focus->setFocus();
}

// A whole number typed in a box, thousands separators removed.
int intregPrelTombola(const QString &text)
{
    // The boxes are reformatted with thousands separators when left, and toInt would refuse those.
    // With "." as separator, "1.500" becomes "1500" and gives 1500, while "-100" passes through
    // unchanged.
    QString t = text.trimmed();
    t.remove(principalFM()->separatorMii);
    bool ok = false;
    const int n = t.toInt(&ok);
    // Empty text, decimals and values outside the int range end here too. The exception is not a
    // DbError, so the database catch blocks in this form do not handle it.
    if (!ok)
        throw std::invalid_argument("'" + text.toStdString() + "' nu este un numar intreg valid");
    return n;
}

} // namespace

TprelTombolaFM::TprelTombolaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelTombolaFM"));
    setWindowTitle(QStringLiteral("Seteaza tombola"));
    resize(962, 585);
    platform::Database &db = principalFM()->facturareDB;
    denGestQ = new platform::Query(db, this);
    // A warehouse with a closing date of today is still offered; it drops out tomorrow. One
    // without a closing date stays in the list.
    denGestQ->setSql(
        QStringLiteral("SELECT * FROM gestiune WHERE desfiintare IS NULL OR desfiintare >= current_date"));
    tombolaQ = new platform::Query(db, this);
    // The raffle with the latest start comes first.
    tombolaQ->setSql(QStringLiteral("select * from tombola order by datastart desc"));
    produseQ = new platform::Query(db, this);
    repereTombolaQ = new platform::Query(db, this);

    valoareEB = new QLineEdit(this);
    // The discount is a signed whole percent: the preset -100 is stored as -100, sign included.
    discounttombolaEB = new QLineEdit(QStringLiteral("-100"), this);
    discounttombolaEB->setToolTip(QStringLiteral("Discount-ul care se aplica la produsele selectate in tomboloa"));
    dataStartEB = new QLineEdit(this);
    dataFinalEB = new QLineEdit(this);
    seteazaBB = new QPushButton(QStringLiteral("S e t e a z a"), this);
    QFont gros = seteazaBB->font();
    gros.setBold(true);
    seteazaBB->setFont(gros);
    tombolaDBG = new platform::ui::DbGrid(this);
    tombolaDBG->setDataset(tombolaQ);
    (new ColoaneLista(tombolaDBG))
        ->seteaza({{QStringLiteral("valoarevanzare"), QStringLiteral("Vanzare peste"), 90},
                   {QStringLiteral("discounttombola"), QStringLiteral("Discount %"), 70},
                   {QStringLiteral("datastart"), QStringLiteral("De la data"), 80},
                   {QStringLiteral("datafinal"), QStringLiteral("Pana la data"), 80}});
    // Qt emits customContextMenuRequested only under this policy, and the menus are opened from
    // that signal.
    tombolaDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    tombolaPM = new QMenu(this);
    Deschidetombolaselectataincepandcudata1 =
        tombolaPM->addAction(QStringLiteral("Deschide tombola selectata incepand cu data ..."));
    Inchidetombolaselectataincepandcudata1 =
        tombolaPM->addAction(QStringLiteral("Inchide tombola selectata incepand cu data ..."));
    tombolaPM->addSeparator();
    Stergetombolaselectata1 = tombolaPM->addAction(QStringLiteral("Sterge tombola selectata ..."));

    denRB = new QRadioButton(QStringLiteral("Denumire material"), this);
    denRB->setChecked(true);
    codRB = new QRadioButton(QStringLiteral("Cod material"), this);
    denMatEB = new QLineEdit(this);
    cautaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    // The button stays hidden but keeps its job: typing in denMatEB clicks it from code, which
    // works on a hidden button as long as it is enabled.
    cautaBB->hide();
    denGestDBLCB = new platform::ui::LookupCombo(this);
    denGestDBLCB->setDataset(denGestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    denGestDBLCB->setToolTip(QStringLiteral("Gestiune din care se vinde produsul"));
    produseDBG = new platform::ui::DbGrid(this);
    produseDBG->setDataset(produseQ);
    // Several rows can be marked, which the "selected products" action needs; parcurge reads them
    // from the selection model.
    produseDBG->setSelectionMode(QAbstractItemView::ExtendedSelection);
    (new ColoaneLista(produseDBG))
        ->seteaza({{QStringLiteral("cod"), QStringLiteral("Cod produs"), 80},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Denumire produs"), 200},
                   {QStringLiteral("pretfaratva"), QStringLiteral("PretFaraTVA"), 70},
                   {QStringLiteral("pretcutva"), QStringLiteral("Pret Cu TVA"), 70},
                   {QStringLiteral("cotatva"), QStringLiteral("Cota TVA"), 50}});
    denProdusSelectatLL = new QLabel(this);
    produseDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    produsePM = new QMenu(this);
    Adaugaprodusulselectatintombola1 = produsePM->addAction(QStringLiteral("Adauga produsul selectat in tombola"));
    produsePM->addSeparator();
    adaugaproduseleselectatedinlistaintombola1 =
        produsePM->addAction(QStringLiteral("Adauga produsele selectate din lista in tombola"));
    produsePM->addSeparator();
    Adaugatoateproduseledinlistaintombola1 =
        produsePM->addAction(QStringLiteral("Adauga toate produsele din lista in tombola"));

    doarTombolaSelectataCB = new QCheckBox(QStringLiteral("Afiseaza doar pentru tombola selectata"), this);
    doarTombolaSelectataCB->setChecked(true);
    doarProduseFiltrateCB = new QCheckBox(QStringLiteral("Afiseaza doar pentru produsele filtrate"), this);
    doarProduseFiltrateCB->setChecked(true);
    BitBtn2 = new QPushButton(QStringLiteral("Exporta tombola in excel"), this);
    BitBtn2->setFont(gros);
    BitBtn2->setStyleSheet(QStringLiteral("color: green"));
    repereTombolaDBG = new platform::ui::DbGrid(this);
    repereTombolaDBG->setDataset(repereTombolaQ);
    repereTombolaDBG->setSelectionMode(QAbstractItemView::ExtendedSelection);
    (new ColoaneLista(repereTombolaDBG))
        ->seteaza({{QStringLiteral("datastart"), QStringLiteral("Tombola din data"), 80},
                   {QStringLiteral("datafinal"), QStringLiteral("pana la data"), 80},
                   {QStringLiteral("valoarevanzare"), QStringLiteral("Vanzare peste"), 80},
                   {QStringLiteral("discounttombola"), QStringLiteral("Discount %"), 60},
                   {QStringLiteral("den"), QStringLiteral("Gestiunea"), 100},
                   {QStringLiteral("cod"), QStringLiteral("Cod"), 80},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Denumire reper"), 200},
                   {QStringLiteral("pretfaratva"), QStringLiteral("PretFaraTVA"), 70},
                   {QStringLiteral("pretcutva"), QStringLiteral("Pret Cu TVA"), 70},
                   {QStringLiteral("codvaluta"), QStringLiteral("Moneda"), 50},
                   {QStringLiteral("um"), QStringLiteral("UM"), 40}});
    // The delegate gets the grid as parent because setItemDelegate does not take ownership.
    repereTombolaDBG->setItemDelegate(new StilRanduri(
        [](int, int coloana, QStyleOptionViewItem &o) {
            // Columns 0 to 3 are the raffle's own data (period, threshold, discount), and the tint
            // sets them apart from the product columns. The limit follows the column list above,
            // so moving or adding a raffle column means changing it as well.
            if (coloana < 4)
                o.backgroundBrush = QColor(0xFF, 0xFB, 0xF0); // cream
        },
        repereTombolaDBG));
    repereTombolaDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    repereTombolaPM = new QMenu(this);
    Scoateprodusulselectatdintombola1 = repereTombolaPM->addAction(QStringLiteral("Exclude produsul selectat din tombola"));
    repereTombolaPM->addSeparator();
    Excludeproduseleselectatadintombola1 =
        repereTombolaPM->addAction(QStringLiteral("Exclude produsele selectate din tombola"));
    repereTombolaPM->addSeparator();
    Excludetoateproduseledintombolaselectata1 =
        repereTombolaPM->addAction(QStringLiteral("Exclude toate produsele din tombola selectata"));

    // Layout: definition and raffles on the left, the product picker on the right.
    auto *definire = new QGridLayout;
    definire->addWidget(new QLabel(QStringLiteral("Valoare vanzare cu TVA de la care se aplica tombola"), this), 0, 0);
    definire->addWidget(valoareEB, 0, 1);
    definire->addWidget(new QLabel(QStringLiteral("RON"), this), 0, 2);
    definire->addWidget(new QLabel(QStringLiteral("Discount aplicat"), this), 1, 0);
    definire->addWidget(discounttombolaEB, 1, 1);
    definire->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
    definire->addWidget(new QLabel(QStringLiteral("Se aplica Incepand cu data"), this), 2, 0);
    definire->addWidget(dataStartEB, 2, 1);
    definire->addWidget(new QLabel(QStringLiteral("Pana la data"), this), 3, 0);
    definire->addWidget(dataFinalEB, 3, 1);
    definire->addWidget(seteazaBB, 4, 1, 1, 2);
    auto *stanga = new QVBoxLayout;
    stanga->addLayout(definire);
    stanga->addWidget(new QLabel(QStringLiteral("     Tombole definite"), this));
    stanga->addWidget(tombolaDBG, 1);
    auto *produse = new QGroupBox(QStringLiteral("  Produse la care se aplica taxa - adaugare automata alt produs  "),
                                  this);
    auto *produseL = new QGridLayout(produse);
    produseL->addWidget(denRB, 0, 0);
    produseL->addWidget(codRB, 0, 1);
    produseL->addWidget(denMatEB, 0, 2);
    produseL->addWidget(cautaBB, 0, 3);
    produseL->addWidget(new QLabel(QStringLiteral("Gestiunea"), this), 1, 0);
    produseL->addWidget(denGestDBLCB, 1, 1, 1, 2);
    produseL->addWidget(produseDBG, 2, 0, 1, 4);
    produseL->addWidget(denProdusSelectatLL, 3, 0, 1, 4);
    auto *sus = new QHBoxLayout;
    sus->addLayout(stanga, 2);
    sus->addWidget(produse, 3);
    auto *bara = new QHBoxLayout;
    bara->addWidget(doarTombolaSelectataCB);
    bara->addWidget(doarProduseFiltrateCB);
    bara->addStretch();
    bara->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus, 3);
    layout->addLayout(bara);
    layout->addWidget(new QLabel(QStringLiteral(" Produse care se acorda ca premii in cadrul timbolei selectate"), this));
    layout->addWidget(repereTombolaDBG, 2);

    // Both number boxes behave alike. The lambdas that use e copy the pointer, since the loop
    // variable is gone by the time they run.
    for (QLineEdit *e : {valoareEB, discounttombolaEB}) {
        onKeyPress(e, [this](QChar &k) {
            reguliPret::aplicaSeparatori();
            // Enter jumps to the start date from either box and returns before the digit filter
            // sees the key.
            if (k == QLatin1Char('\r') || k == QLatin1Char('\n')) {
                dataStartEB->setFocus();
                k = QChar();
                return;
            }
            utilityFM()->filtreazaTastaNumarIntreg(k);
        });
        // Leaving the box rewrites the number with no decimals, grouped for reading;
        // intregPrelTombola takes the grouping out again before saving.
        onExit(e, [e] {
            reguliPret::aplicaSeparatori();
            e->setText(utilityFM()->formateazaNumar(e->text(), 0));
        });
    }
    // Dates are picked rather than typed: a mouse click opens the picker, and so does Enter while
    // the box is empty. Enter then moves from start date to end date and on to the save button.
    for (QLineEdit *e : {dataStartEB, dataFinalEB}) {
        laMouseEliberat(e, [e] { reguliPret::alegeData(e); });
        onKeyPress(e, [this, e](QChar &k) {
            if (k != QLatin1Char('\r') && k != QLatin1Char('\n'))
                return;
            k = QChar();
            if (e->text().trimmed().isEmpty())
                reguliPret::alegeData(e);
            (e == dataStartEB ? static_cast<QWidget *>(dataFinalEB) : seteazaBB)->setFocus();
        });
        // One Delete or Backspace empties the whole date instead of leaving a partial one, which
        // is also how an end date is taken back.
        laTastaEliberata(e, [e](int tasta) {
            if (tasta == Qt::Key_Delete || tasta == Qt::Key_Backspace)
                e->clear();
        });
    }
    connect(seteazaBB, &QPushButton::clicked, this, [this] { seteazaBBClick(); });
    // Each change of the text runs the search again, so both product lists narrow while the user
    // types.
    connect(denMatEB, &QLineEdit::textChanged, this, [this] { cautaBB->click(); });
    connect(cautaBB, &QPushButton::clicked, this, [this] { cautaBBClick(); });
    // The queries take the warehouse from the current row of denGestQ, not from the combo, so the
    // choice has to be carried over to the cursor.
    connect(denGestDBLCB, &QComboBox::activated, this,
            [this] { denGestQ->locate(QStringLiteral("idgestiune"), denGestDBLCB->keyValue()); });
    // Both signals are needed: the current raffle changes when the cursor moves and also when the
    // dataset is opened again, and the prize list may be limited to that raffle.
    connect(tombolaQ, &platform::Query::moved, this, [this] { incarcaProduseTombola(); });
    connect(tombolaQ, &platform::Query::reopened, this, [this] { incarcaProduseTombola(); });
    // Reading a field needs a current row, hence the test. With an empty product list the label
    // keeps its last text.
    const auto produsCurent = [this] {
        if (produseQ->isActive() && !produseQ->isEmpty())
            denProdusSelectatLL->setText(produseQ->field(QStringLiteral("denreper_ro")).asString());
    };
    connect(produseQ, &platform::Query::moved, this, produsCurent);
    connect(produseQ, &platform::Query::reopened, this, produsCurent);
    // Connected to clicked rather than toggled, so setting a box from code does not start a query.
    for (QCheckBox *c : {doarTombolaSelectataCB, doarProduseFiltrateCB})
        connect(c, &QCheckBox::clicked, this, [this] { incarcaProduseTombola(); });
    // For a scroll area Qt reports the menu position in viewport coordinates, so it is mapped
    // through the viewport; mapping through the grid would shift the menu by the header and frame.
    const auto meniu = [this](platform::ui::DbGrid *grila, QMenu *m) {
        connect(grila, &QWidget::customContextMenuRequested, this,
                [grila, m](const QPoint &p) { m->popup(grila->viewport()->mapToGlobal(p)); });
    };
    meniu(tombolaDBG, tombolaPM);
    meniu(produseDBG, produsePM);
    meniu(repereTombolaDBG, repereTombolaPM);
    const auto actiune = [this](QAction *a, void (TprelTombolaFM::*h)()) {
        connect(a, &QAction::triggered, this, [this, h] { (this->*h)(); });
    };
    actiune(Deschidetombolaselectataincepandcudata1, &TprelTombolaFM::Deschidetombolaselectataincepandcudata1Click);
    actiune(Inchidetombolaselectataincepandcudata1, &TprelTombolaFM::Inchidetombolaselectataincepandcudata1Click);
    actiune(Stergetombolaselectata1, &TprelTombolaFM::Stergetombolaselectata1Click);
    actiune(Adaugaprodusulselectatintombola1, &TprelTombolaFM::Adaugaprodusulselectatintombola1Click);
    actiune(adaugaproduseleselectatedinlistaintombola1,
            &TprelTombolaFM::adaugaproduseleselectatedinlistaintombola1Click);
    actiune(Adaugatoateproduseledinlistaintombola1, &TprelTombolaFM::Adaugatoateproduseledinlistaintombola1Click);
    actiune(Scoateprodusulselectatdintombola1, &TprelTombolaFM::Scoateprodusulselectatdintombola1Click);
    actiune(Excludeproduseleselectatadintombola1, &TprelTombolaFM::Excludeproduseleselectatadintombola1Click);
    actiune(Excludetoateproduseledintombolaselectata1,
            &TprelTombolaFM::Excludetoateproduseledintombolaselectata1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TprelTombolaFM::~TprelTombolaFM() = default;

TprelTombolaFM *prelTombolaFM()
{
    return platform::ui::instance<TprelTombolaFM>();
}

// Order matters: the warehouse must be current before the search binds its id, and tombolaQ must
// be open before the prize list asks for the current raffle.
void TprelTombolaFM::FormShow()
{
    // FormClose leaves denGestQ open, so the warehouse list and its cursor survive from one
    // showing to the next and are loaded here once.
    if (!denGestQ->isActive()) {
        denGestQ->open();
        denGestDBLCB->reload();
    }
    // Sets the combo to the row the cursor is on, so that what is shown and what the queries use
    // agree.
    if (!denGestQ->isEmpty())
        denGestDBLCB->setKeyValue(denGestQ->field(QStringLiteral("idgestiune")).asString());
    tombolaQ->open();
    // Fills the product list and, as its last step, the prize list.
    cautaBBClick();
}

void TprelTombolaFM::FormClose(platform::ui::CloseAction &)
{
    tombolaQ->close();
    produseQ->close();
    repereTombolaQ->close();
}

// Gives 0 when the raffle list is closed or empty, so callers can bind the result without testing
// the dataset first. The value follows the grid cursor, so it must be read before tombolaQ is
// refreshed.
int TprelTombolaFM::idTombolaCurenta() const
{
    return tombolaQ->isActive() && !tombolaQ->isEmpty() ? tombolaQ->field(QStringLiteral("idtombola")).asInteger()
                                                         : 0;
}

// Counterpart of idTombolaCurenta for the warehouse, with -1 when there is no current row. Both
// product queries bind it, so they always work on the same warehouse.
static int idGestiuneAleasa(platform::Query *denGestQ)
{
    return denGestQ->isActive() && !denGestQ->isEmpty() ? denGestQ->field(QStringLiteral("idgestiune")).asInteger()
                                                         : -1;
}

// --- Raffles ---

void TprelTombolaFM::seteazaBBClick()
{
    // Threshold, discount and start date are required, and the first one missing stops the save
    // with the focus on its box. The end date is not tested, because a raffle may be left without
    // one.
    if (valoareEB->text().trimmed().isEmpty()) {
        atentionare(QStringLiteral("Completati valoarea de vanzare de la care aplica tombola!"), valoareEB);
        return;
    }
    if (discounttombolaEB->text().trimmed().isEmpty()) {
        atentionare(QStringLiteral("Completati valoarea discountului care se aplica la produsele din tmbola!"),
                    discounttombolaEB);
        return;
    }
    if (dataStartEB->text().trimmed().isEmpty()) {
        atentionare(QStringLiteral("Completati data de start!"), dataStartEB);
        return;
    }
    // Converted before anything is written.
    const int valoare = intregPrelTombola(valoareEB->text());
    const int discount = intregPrelTombola(discounttombolaEB->text());
    // Number and date conversions are done before the transaction is opened, so text that is no
    // whole number leaves the method with nothing started in the database.
    const QVariant start = reguliPret::dataSql(dataStartEB->text());
    const QVariant final = reguliPret::dataSql(dataFinalEB->text());
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // The id comes from the column default, so the new raffle gets its key from the server.
        q.setSql(QStringLiteral("INSERT INTO tombola ( idtombola, valoarevanzare, discounttombola, datastart, "
                                "datafinal) \t\tVALUES ( DEFAULT, :pvaloarevanzare, :pdiscounttombola, :pdatastart, "
                                ":pdatafinal)"));
        q.setParam(QStringLiteral("pvaloarevanzare"), valoare);
        q.setParam(QStringLiteral("pdiscounttombola"), discount);
        q.setParam(QStringLiteral("pdatastart"), start);
        q.setParam(QStringLiteral("pdatafinal"), final);
        q.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        // On failure the method returns before the refresh, and the boxes keep their content so
        // the user can correct them and try again.
        avertizare(QStringLiteral("Eroare la salvarea noilor asocieri.\r\n") + e.message(),
                   QStringLiteral("Eroare salvare"));
        return;
    }
    office::reimprospateazaSetDate(tombolaQ);
}

// Serves both menu actions, since they differ only in the statement, its date parameter and the
// messages. Both act on the raffle under the cursor.
void TprelTombolaFM::schimbaTombola(bool deschide)
{
    TcalendarOKCancelFM *cal = calendarOKCancelFM();
    cal->setWindowTitle(deschide ? QStringLiteral("Deschide tombola incepand cu data")
                                 : QStringLiteral("Inchide tombola incepand cu data"));
    platform::ui::showModal(cal);
    const QString data = utilityFM()->convertesteDataPentruSql(cal->dataAleasa);
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // Opening sets a new start and clears the end: a raffle that ran from day 1 to day 10,
        // opened from day 20, then holds start 20 and no end, and the old period is gone. Closing
        // writes only the end and leaves the start alone.
        if (deschide) {
            q.setSql(QStringLiteral(
                "UPDATE tombola SET (datastart, datafinal) = ( :pdatastart, NULL) where idtombola=:pidtombola"));
            q.setParam(QStringLiteral("pdatastart"), data);
        } else {
            // One column: a parenthesised list of one is not an UPDATE the server takes.
            q.setSql(QStringLiteral("UPDATE tombola SET datafinal = :pdatafinal where idtombola=:pidtombola"));
            q.setParam(QStringLiteral("pdatafinal"), data);
        }
        // Both statements name this parameter the same way, so it is bound once after the branch.
        q.setParam(QStringLiteral("pidtombola"), idTombolaCurenta());
        q.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        avertizare((deschide ? QStringLiteral("Tombola nu a fost deschisa!\r\n")
                             : QStringLiteral("Tombola nu a fost inchisa!\r\n"))
                       + e.message(),
                   QStringLiteral("Mesaj"));
        return;
    }
    // Reached only after the commit, so the grid reads the new dates; the refresh comes before the
    // message so they are already behind it.
    office::reimprospateazaSetDate(tombolaQ);
    avertizare(deschide ? QStringLiteral("Tombola a fost deschisa incepand cu data selectata!")
                        : QStringLiteral("Tombola a fost inchisa incepand cu data selectata!"),
               QStringLiteral("Mesaj"));
}

void TprelTombolaFM::Deschidetombolaselectataincepandcudata1Click()
{
    schimbaTombola(true);
}

void TprelTombolaFM::Inchidetombolaselectataincepandcudata1Click()
{
    schimbaTombola(false);
}

void TprelTombolaFM::Stergetombolaselectata1Click()
{
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Atentie");
    r.text = QStringLiteral("Doriti stergerea tombolei selectate ?");
    r.icon = platform::ui::Icon::Warning;
    r.buttons = platform::ui::Yes | platform::ui::No;
    // No is the default, so a stray Enter deletes nothing.
    r.defaultButton = platform::ui::No;
    if (platform::ui::ask(r) != platform::ui::Yes)
        return;
    // The raffle and its products go together or not at all.
    platform::Database &db = principalFM()->facturareDB;
    platform::Transaction t(db);
    // The products are removed before the raffle they point to, an order that also holds under a
    // foreign key between the two tables. Both statements read the id from the same cursor, so
    // tombolaQ must not be refreshed inside the loop.
    for (const char *sql : {"DELETE FROM reperetombola WHERE idtombola = :pidtombola",
                            "DELETE FROM tombola WHERE idtombola = :pidtombola"}) {
        platform::Query q(db);
        q.setSql(QString::fromLatin1(sql));
        q.setParam(QStringLiteral("pidtombola"), idTombolaCurenta());
        q.exec();
    }
    t.commit();
    // Reopening also reloads the prize list through the signals connected in the constructor.
    office::reimprospateazaSetDate(tombolaQ);
}

// --- Product lists ---

void TprelTombolaFM::cautaBBClick()
{
    // The position is taken before the close, which would lose it. It is a row number and not a
    // product, so after a changed filter the same number may hold another product.
    const int rand = produseQ->isActive() ? produseQ->recNo() : 0;
    produseQ->close();
    // pfiltru is bound only in the two filtered branches; without clearing, a value from the last
    // search would remain for a statement that has no such parameter.
    produseQ->clearParams();
    // The price expressions use the aliases gn and cv, so both joins must keep those names. The
    // stored price is shown as it is in one column and converted in the other: 100 with faratva =
    // 1 stays 100 without VAT and is multiplied by 1 + rate / 100 for the price with VAT. A
    // product with no VAT rate keeps the stored price and has NULL in the converted column.
    // Because of DISTINCT, the ORDER BY columns must stay in the select list.
    QString sql = QStringLiteral("SELECT DISTINCT n.idreper, n.cod, dr.denreper_ro, n.*, cv.cotatva, g.den, "
                                 "g.idgestiune, ")
                  + QString::fromLatin1(kPreturi)
                  + QStringLiteral(" FROM gest_nom AS gn INNER JOIN nomenclator AS n ON gn.idreper = n.idreper "
                                   "LEFT JOIN denreper AS dr ON n.iddenreper = dr.iddenreper "
                                   "LEFT JOIN cotatva AS cv ON n.idcotatva = cv.idcotatva "
                                   "LEFT JOIN gestiune AS g ON gn.idgestiune = g.idgestiune "
                                   "WHERE gn.idgestiune = :pidgestiune");
    const QString filtru = denMatEB->text();
    // Only spaces in the box count as no filter. The whole warehouse is then listed, including
    // products without a name, which a search by name leaves out because LIKE on NULL is never
    // true.
    if (filtru.trimmed().isEmpty()) {
        sql += QStringLiteral(" ORDER BY dr.denreper_ro, n.cod");
    } else if (codRB->isChecked()) {
        // Spaces in the pattern turn into %, so words match in the order typed with anything
        // between them: "ab cd" also finds "AB-12 CD". Case is ignored through UPPER on both
        // sides.
        sql += QStringLiteral(" AND UPPER(n.cod) LIKE REPLACE(UPPER(:pfiltru), ' ', '%') ORDER BY n.cod, "
                              "dr.denreper_ro");
        produseQ->setParam(QStringLiteral("pfiltru"), reguliPret::tipar(filtru));
    } else {
        sql += QStringLiteral(" AND UPPER(dr.denreper_ro) LIKE REPLACE(UPPER(:pfiltru), ' ', '%') ORDER BY "
                              "dr.denreper_ro, n.cod");
        produseQ->setParam(QStringLiteral("pfiltru"), reguliPret::tipar(filtru));
    }
    produseQ->setSql(sql);
    produseQ->setParam(QStringLiteral("pidgestiune"), idGestiuneAleasa(denGestQ));
    produseQ->open();
    // Row numbers start at 0, so the last valid one is recordCount() - 1. Row 7 is restored if the
    // new list has at least 8 rows; otherwise the cursor stays where open() put it.
    if (rand > 0 && rand < produseQ->recordCount())
        produseQ->setRecNo(rand);
    // The prize list can be filtered by the same text, search mode and warehouse, so it has to
    // follow each search even if the raffle has not changed.
    incarcaProduseTombola();
}

void TprelTombolaFM::incarcaProduseTombola()
{
    // Rebuilt from nothing each time, because which parameters exist depends on the two check
    // boxes.
    repereTombolaQ->close();
    repereTombolaQ->clearParams();
    // rt.* must stay, as it supplies idreperetombola, the key the exclude actions delete by. The
    // left joins keep a prize row visible even if its product, name or price row is gone, with
    // NULL in those columns. The price join needs product and warehouse together; on the product
    // alone, a prize would appear once for each warehouse that stocks it. WHERE 1 = 1 lets the
    // conditions below be added in any combination.
    QString sql = QStringLiteral("SELECT rt.*, t.valoarevanzare, t.discounttombola, t.datastart, t.datafinal, g.den, "
                                 "n.cod, dr.denreper_ro, n.codvaluta, n.um, ")
                  + QString::fromLatin1(kPreturi)
                  + QStringLiteral(" FROM reperetombola AS rt "
                                   "LEFT JOIN nomenclator AS n ON rt.idreper = n.idreper "
                                   "LEFT JOIN denreper AS dr ON n.iddenreper = dr.iddenreper "
                                   "LEFT JOIN cotatva AS cv ON n.idcotatva = cv.idcotatva "
                                   "LEFT JOIN gestiune AS g ON rt.idgestiune = g.idgestiune "
                                   "LEFT JOIN tombola AS t ON rt.idtombola = t.idtombola "
                                   "LEFT JOIN gest_nom AS gn ON gn.idreper = rt.idreper AND gn.idgestiune = "
                                   "rt.idgestiune WHERE 1 = 1");
    // With no current raffle the condition is left out instead of being bound to 0, so the box
    // then has no effect.
    if (doarTombolaSelectataCB->isChecked() && tombolaQ->isActive() && !tombolaQ->isEmpty()) {
        sql += QStringLiteral(" AND rt.idtombola = :pidtombola");
        repereTombolaQ->setParam(QStringLiteral("pidtombola"), idTombolaCurenta());
    }
    // "Filtered products" means the text and the warehouse together, so prizes from other
    // warehouses disappear even when the text box is empty. strpos looks for the trimmed text as
    // one literal piece, so % and _ have no special meaning here.
    if (doarProduseFiltrateCB->isChecked()) {
        sql += codRB->isChecked() ? QStringLiteral(" AND strpos(UPPER(n.cod), UPPER(:pfiltru)) > 0")
                                  : QStringLiteral(" AND strpos(UPPER(dr.denreper_ro), UPPER(:pfiltru)) > 0");
        sql += QStringLiteral(" AND rt.idgestiune = :pidgestiune");
        repereTombolaQ->setParam(QStringLiteral("pfiltru"), denMatEB->text().trimmed());
        repereTombolaQ->setParam(QStringLiteral("pidgestiune"), idGestiuneAleasa(denGestQ));
    }
    repereTombolaQ->setSql(sql + QStringLiteral(" ORDER BY t.datastart, dr.denreper_ro"));
    repereTombolaQ->open();
}

// --- Prize products ---

void TprelTombolaFM::adaugaProdusCurent()
{
    // Attaches the product under the cursor to the current raffle in a transaction of its own, so
    // in a bulk run one refused row does not undo those before it. A DbError is left to the
    // caller: the single action shows it, while parcurge skips the row. It does not refresh
    // anything, which keeps the cursor usable for the walk.
    platform::Database &db = principalFM()->facturareDB;
    platform::Transaction t(db);
    platform::Query q(db);
    q.setSql(QStringLiteral("INSERT INTO reperetombola ( idtombola, idreper, idgestiune) \t\tVALUES ( :pidtombola, "
                            ":pidreper, :pidgestiune)"));
    q.setParam(QStringLiteral("pidtombola"), idTombolaCurenta());
    q.setParam(QStringLiteral("pidreper"), produseQ->field(QStringLiteral("idreper")).asInteger());
    // The warehouse is taken from the product row rather than from the combo, so the prize is tied
    // to the warehouse the listed row really belongs to.
    q.setParam(QStringLiteral("pidgestiune"), produseQ->field(QStringLiteral("idgestiune")).asInteger());
    q.exec();
    t.commit();
}

// Puts the cursor of lista on each chosen row in turn and calls pas, which works on the current
// row. grila must be the grid showing lista, since its row numbers are used as record numbers. pas
// must not refresh or reorder lista, or the remaining numbers would point to other records.
void TprelTombolaFM::parcurge(platform::Query *lista, platform::ui::DbGrid *grila, bool doarSelectate,
                              const std::function<void()> &pas)
{
    if (!lista->isActive() || lista->isEmpty())
        return;
    // The row numbers are collected before the cursor moves, so a change of selection caused by
    // the moving cursor cannot alter the walk.
    QList<int> randuri;
    if (doarSelectate) {
        for (const QModelIndex &i : grila->selectionModel()->selectedRows())
            randuri << i.row();
        // selectedRows gives no guaranteed order; sorting makes the walk run from top to bottom.
        std::sort(randuri.begin(), randuri.end());
    } else {
        // Takes the rows of the list as loaded, so a filter in force limits "all" to the products
        // shown.
        for (int r = 0; r < lista->recordCount(); ++r)
            randuri << r;
    }
    for (const int r : randuri) {
        lista->setRecNo(r);
        try {
            pas();
        } catch (const platform::DbError &) {
            // Rolled back; the walk goes on with the next row.
        }
    }
    // After a full walk the cursor is left at the end of the list; after a walk over selected rows
    // it stays on the last one visited.
    if (!doarSelectate)
        lista->last();
}

// Adds one product and, unlike the bulk actions, reports a failure to the user.
void TprelTombolaFM::Adaugaprodusulselectatintombola1Click()
{
    if (!produseQ->isActive() || produseQ->isEmpty())
        return;
    try {
        adaugaProdusCurent();
    } catch (const platform::DbError &e) {
        avertizare(QStringLiteral("Eroare la salvarea noilor asocieri.\r\n") + e.message(),
                   QStringLiteral("Eroare salvare"));
    }
    // Only the prize list is read again, since adding a prize changes nothing in the product list.
    office::reimprospateazaSetDate(repereTombolaQ);
}

void TprelTombolaFM::adaugaproduseleselectatedinlistaintombola1Click()
{
    parcurge(produseQ, produseDBG, true, [this] { adaugaProdusCurent(); });
    // One refresh after the whole walk is enough, as nothing in it reads repereTombolaQ.
    office::reimprospateazaSetDate(repereTombolaQ);
}

void TprelTombolaFM::Adaugatoateproduseledinlistaintombola1Click()
{
    // false makes the walk ignore the selection and go through the entire loaded list.
    parcurge(produseQ, produseDBG, false, [this] { adaugaProdusCurent(); });
    office::reimprospateazaSetDate(repereTombolaQ);
}

namespace {

// Runs one DELETE with a single integer parameter in its own transaction; parametru has to match
// the placeholder in sql. A DbError goes to the caller, so each action decides whether to show it
// or go on.
void stergeRepere(const QString &sql, const QString &parametru, int id)
{
    platform::Database &db = principalFM()->facturareDB;
    platform::Transaction t(db);
    platform::Query q(db);
    q.setSql(sql);
    q.setParam(parametru, id);
    q.exec();
    t.commit();
}

// Deletes by the key of the link row, so the same product stays in other raffles. Shared by the
// single and the multiple exclusion.
const QString kStergeRand = QStringLiteral("DELETE FROM reperetombola WHERE idreperetombola = :pidreperetombola");

} // namespace

void TprelTombolaFM::Scoateprodusulselectatdintombola1Click()
{
    // The key is read from the current row, so without one there is nothing to exclude.
    if (!repereTombolaQ->isActive() || repereTombolaQ->isEmpty())
        return;
    try {
        stergeRepere(kStergeRand, QStringLiteral("pidreperetombola"),
                     repereTombolaQ->field(QStringLiteral("idreperetombola")).asInteger());
    } catch (const platform::DbError &e) {
        avertizare(QStringLiteral("Eroare la excludere produsului din tombola.\r\n") + e.message(),
                   QStringLiteral("Eroare excludere"));
    }
    office::reimprospateazaSetDate(repereTombolaQ);
}

void TprelTombolaFM::Excludeproduseleselectatadintombola1Click()
{
    // The refresh waits until the walk is over. With rows 2 and 5 selected, a refresh after
    // deleting row 2 would move the old row 5 to position 4, and the walk would then delete its
    // neighbour.
    parcurge(repereTombolaQ, repereTombolaDBG, true, [this] {
        stergeRepere(kStergeRand, QStringLiteral("pidreperetombola"),
                     repereTombolaQ->field(QStringLiteral("idreperetombola")).asInteger());
    });
    office::reimprospateazaSetDate(repereTombolaQ);
}

// Works on the raffle under the cursor of tombolaQ, not on the rows displayed: prizes hidden by
// the text or warehouse filter are deleted too. The raffle itself remains.
void TprelTombolaFM::Excludetoateproduseledintombolaselectata1Click()
{
    try {
        stergeRepere(QStringLiteral("DELETE FROM reperetombola WHERE idtombola = :pidtombola"),
                     QStringLiteral("pidtombola"), idTombolaCurenta());
    } catch (const platform::DbError &e) {
        avertizare(QStringLiteral("Eroare la excludere produselor din tombola.\r\n") + e.message(),
                   QStringLiteral("Eroare excludere"));
    }
    office::reimprospateazaSetDate(repereTombolaQ);
}

void TprelTombolaFM::BitBtn2Click()
{
    // The grid is handed over as it stands, so the two check boxes and the search decide which
    // prizes are exported.
    office::exportaGridInExcel(repereTombolaDBG, QStringLiteral("Lista Produse in TOMBOLA"), QString());
}
