/*
 * Lets the user search for products, see a product's warehouse prices beside its quantity breaks,
 * and add or delete breaks. The current row of listaMatQ sets the product and the row chosen in
 * preturiGestiuneLV the warehouse; a change of either reloads the breaks. Adding and deleting
 * write to preturirepercantitate and then go through dupaModificare, which reloads the breaks and
 * refreshes the product list if its red marking may have changed. The ids that the code needs sit
 * in hidden list columns, so the column positions are part of the logic.
 */
#include "catalog/preturiReperCantitate.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/reguliPret.h"
#include "catalog/utilityNomenclator.h"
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
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// arepreturidiscount counts the product's breaks over all warehouses, and the grid shows the row
// in red when it is above 0. The LEFT JOIN keeps products that have no name in denreper. um and
// codvaluta are not shown in the grid but are needed by cantitateEBEnter, which offers them as
// defaults.
const char *const kSqlProdusePreturiReperCantitate =
    "SELECT distinct n.idreper, n.cod, dr.denreper_ro, n.codvaluta, n.um, n.idcotatva, (SELECT count(*) FROM "
    "preturirepercantitate prc WHERE prc.idreper = n.idreper ) AS arepreturidiscount  FROM nomenclator as n  LEFT "
    "JOIN denreper as dr ON n.iddenreper = dr.iddenreper";

// Shared by both branches of adaugaBBClick. idpreturireper is not listed, so the table has to
// supply it; Stergepretulselectat1Click later deletes by that id.
const char *const kSqlInsert =
    "INSERT INTO preturirepercantitate (idreper, cantminima, um, pret, codvaluta, faratva, idgestiune ) VALUES "
    "(:pidreper, :pcantminima, :pum, :ppret, :pcodvaluta, :pfaratva, :pidgestiune)";

} // namespace

// Builds the window without opening a query; FormShow does that. listaMatQ has no SQL yet, as each
// search passes the base select to cautaProduse.
TprelPreturiDiscountCantitateFM::TprelPreturiDiscountCantitateFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelPreturiDiscountCantitateFM"));
    setWindowTitle(QStringLiteral("Preturi functie de cantitatea livrata"));
    resize(1000, 600);
    platform::Database &db = principalFM()->facturareDB;

    listaMatQ = new platform::Query(db, this);
    monedaQ = new platform::Query(db, this);
    monedaQ->setSql(QStringLiteral("SELECT * FROM valuta ORDER BY ordine"));
    umQ = new platform::Query(db, this);
    umQ->setSql(QStringLiteral("SELECT * FROM um ORDER BY um"));

    denRB = new QRadioButton(QStringLiteral("Denumire material"), this);
    // The search reads only codRB. The two radio buttons exclude each other, so starting with this
    // one checked means a search by name.
    denRB->setChecked(true);
    codRB = new QRadioButton(QStringLiteral("Cod material"), this);
    denmatEB = new QLineEdit(this);
    cautaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaMatQ);
    auto *coloane = new ColoaneLista(DBGrid1);
    coloane->seteaza({{QStringLiteral("cod"), QStringLiteral("Cod produs"), 100},
                      {QStringLiteral("denreper_ro"), QStringLiteral("Denumire produs"), 284}});
    // The colour is worked out for each row as it is painted, so the count is read with fieldAt
    // for that row and not from the current record.
    DBGrid1->setItemDelegate(new StilRanduri(
        [this](int rand, int, QStyleOptionViewItem &o) {
            if (listaMatQ->fieldAt(rand, listaMatQ->fieldIndex(QStringLiteral("arepreturidiscount"))).asInteger() > 0)
                o.palette.setColor(QPalette::Text, Qt::red);
        },
        DBGrid1));
    denumireProdusLL = new QLabel(this);
    denumireProdusLL1 = new QLabel(this);
    preturiGestiuneLV = new platform::ui::ListView(this);
    // The first text given to addItem fills column 0 and the list after it fills the next ones,
    // which puts idgestiune in column 4, where idGestiuneAfisata reads it. Adding or moving a
    // column means changing that index, the hidden column below and the order of values in
    // incarcaPreturiGestiuni.
    preturiGestiuneLV->setColumns({QStringLiteral("Gestiunea"), QStringLiteral("Pret Referinta"), QStringLiteral(" "),
                                   QStringLiteral("FaraTVA"), QStringLiteral("idgestiune")},
                                  {160, 90, 40, 60, 0});
    preturiPreferentialeLV = new platform::ui::ListView(this);
    // Here the id comes first: column 0 holds idpreturireper, the key used for deleting.
    preturiPreferentialeLV->setColumns({QStringLiteral("idpreturireper"), QStringLiteral("Cantitate"),
                                        QStringLiteral("UM"), QStringLiteral("Pret Discount"), QStringLiteral(" "),
                                        QStringLiteral("Fara TVA")},
                                       {0, 80, 50, 90, 40, 60});
    // The ids stay in the rows for the code, out of sight.
    preturiGestiuneLV->setColumnHidden(4, true);
    preturiPreferentialeLV->setColumnHidden(0, true);
    PopupMenu1 = new QMenu(this);
    Stergepretulselectat1 = PopupMenu1->addAction(QStringLiteral("Sterge pretul selectat"));
    // Both lists open the same menu, and its action works on the row selected in
    // preturiPreferentialeLV whichever list was clicked.
    for (platform::ui::ListView *lv : {preturiGestiuneLV, preturiPreferentialeLV}) {
        lv->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lv, &QWidget::customContextMenuRequested, this,
                [this, lv](const QPoint &p) { PopupMenu1->popup(lv->viewport()->mapToGlobal(p)); });
    }
    cantitateEB = new QLineEdit(this);
    pretEB = new QLineEdit(this);
    codvalutaDBLCB = new platform::ui::LookupCombo(this);
    codvalutaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
    umDBLCB = new platform::ui::LookupCombo(this);
    umDBLCB->setDataset(umQ, QStringLiteral("um"), QStringLiteral("um"));
    faratvaCB = new QCheckBox(QStringLiteral("Pretul NU include TVA"), this);
    toateGestiunileCB = new QCheckBox(QStringLiteral("Se aplica la toate gestiunile"), this);
    adaugaBB = new QPushButton(QStringLiteral("A d a u g a"), this);
    BitBtn3 = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *filtru = new QGroupBox(QStringLiteral(" Filtreaza dupa "), this);
    auto *filtruL = new QHBoxLayout(filtru);
    filtruL->addWidget(denRB);
    filtruL->addWidget(codRB);
    filtruL->addWidget(denmatEB, 1);
    filtruL->addWidget(cautaBB);
    // The legend explains the red rows of the grid, so its colour has to match the one set in the
    // delegate above.
    auto *legenda = new QLabel(QStringLiteral("Reprezinta produsele cu discounturi la cantitate"), this);
    legenda->setStyleSheet(QStringLiteral("color: red"));
    auto *stanga = new QVBoxLayout;
    stanga->addWidget(filtru);
    stanga->addWidget(DBGrid1, 1);
    stanga->addWidget(legenda);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(new QLabel(QStringLiteral("Preturi nomenclator"), this));
    dreapta->addWidget(denumireProdusLL1);
    dreapta->addWidget(preturiGestiuneLV, 1);
    dreapta->addWidget(new QLabel(QStringLiteral("Preturi preferentiale"), this));
    dreapta->addWidget(denumireProdusLL);
    dreapta->addWidget(preturiPreferentialeLV, 1);
    auto *panou = new QFormLayout;
    panou->addRow(QStringLiteral("Cantitate minima"), cantitateEB);
    panou->addRow(QStringLiteral("Pret"), pretEB);
    panou->addRow(QStringLiteral("Moneda"), codvalutaDBLCB);
    panou->addRow(QStringLiteral("UM"), umDBLCB);
    panou->addRow(faratvaCB);
    panou->addRow(toateGestiunileCB);
    panou->addRow(adaugaBB);
    dreapta->addLayout(panou);
    auto *corp = new QHBoxLayout;
    corp->addLayout(stanga, 1);
    corp->addLayout(dreapta, 1);
    auto *jos = new QHBoxLayout;
    jos->addStretch();
    jos->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corp, 1);
    layout->addLayout(jos);

    connect(cautaBB, &QPushButton::clicked, this, [this] { cautaBBClick(); });
    // A move changes the current row and a search reopens the whole query; in both cases the lists
    // on the right must follow the product. reimprospateazaListaProduse holds back both signals
    // when they should not.
    connect(listaMatQ, &platform::Query::moved, this, [this] { listaMatDSDataChange(); });
    connect(listaMatQ, &platform::Query::reopened, this, [this] { listaMatDSDataChange(); });
    // A click and a released key do the same, so the breaks also follow a warehouse chosen from
    // the keyboard.
    connect(preturiGestiuneLV, &QTreeWidget::itemClicked, this, [this] { preturiGestiuneLVClick(); });
    laTastaEliberata(preturiGestiuneLV, [this](int) { preturiGestiuneLVClick(); });
    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
    connect(Stergepretulselectat1, &QAction::triggered, this, [this] { Stergepretulselectat1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    laIntrare(cantitateEB, [this] { cantitateEBEnter(); });
    onExit(cantitateEB, [this] { cantitateEBExit(); });
    onExit(pretEB, [this] { pretEBExit(); });
    // One key handler serves both number boxes. Enter goes from quantity to price and from price
    // to currency, and k is emptied so that the key goes no further. Any other key passes through
    // the filter for decimal numbers.
    for (QLineEdit *camp : {cantitateEB, pretEB}) {
        onKeyPress(camp, [this, camp](QChar &k) {
            // The separators are applied before each step in this window that filters, formats or
            // parses a typed number, so that all of them work with the same ones.
            reguliPret::aplicaSeparatori();
            if (k == QLatin1Char('\r') || k == QLatin1Char('\n')) {
                (camp == cantitateEB ? static_cast<QWidget *>(pretEB) : codvalutaDBLCB)->setFocus();
                k = QChar();
                return;
            }
            utilityFM()->filtreazaTastaNumarZecimal(k);
        });
    }
}

TprelPreturiDiscountCantitateFM::~TprelPreturiDiscountCantitateFM() = default;

void TprelPreturiDiscountCantitateFM::FormShow()
{
    // Each combo is reloaded after its query is open, since it takes its rows from there. The
    // search comes last and uses whatever text denmatEB still holds from an earlier show.
    monedaQ->open();
    codvalutaDBLCB->reload();
    umQ->open();
    umDBLCB->reload();
    cautaBBClick();
}

// With listaMatQ closed, idReperCurent returns 0, so nothing can be loaded or added until the next
// show runs the search again.
void TprelPreturiDiscountCantitateFM::FormClose(platform::ui::CloseAction &)
{
    monedaQ->close();
    umQ->close();
    listaMatQ->close();
}

void TprelPreturiDiscountCantitateFM::cautaBBClick()
{
    reguliPret::cautaProduse(listaMatQ, QString::fromLatin1(kSqlProdusePreturiReperCantitate), denmatEB->text(), codRB->isChecked());
}

// 0 stands for no product, when the list is closed or empty. Callers take it as the sign to load,
// preset or write nothing, so the test for an open list is made in one place.
int TprelPreturiDiscountCantitateFM::idReperCurent() const
{
    if (!listaMatQ->isActive() || listaMatQ->isEmpty())
        return 0;
    return listaMatQ->field(QStringLiteral("idreper")).asInteger();
}

void TprelPreturiDiscountCantitateFM::listaMatDSDataChange()
{
    // The breaks are read first, while the warehouse list still holds the
    // previous product's rows.
    incarcaPreturiPreferentiale();
    incarcaPreturiGestiuni();
}

void TprelPreturiDiscountCantitateFM::incarcaPreturiGestiuni()
{
    // Cleared before the product is checked, so with no product the list ends up empty instead of
    // keeping old prices.
    preturiGestiuneLV->clear();
    const int idReper = idReperCurent();
    if (idReper == 0)
        return;
    platform::Query q(principalFM()->facturareDB);
    // gest_nom gives the product's price in each warehouse. The LEFT JOIN keeps a price whose
    // warehouse is not found in gestiune, only without a name. A faratva of 1 is turned into an X
    // for display.
    q.setSql(QStringLiteral("SELECT den, pret, codvaluta, faratva, case when faratva = 1 then 'X' else '' end AS "
                            "sfaratva, gn.idgestiune from gest_nom AS gn LEFT JOIN gestiune AS g ON gn.idgestiune = "
                            "g.idgestiune where idreper = :pidreper ORDER BY den"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.open();
    for (q.first(); !q.eof(); q.next())
        preturiGestiuneLV->addItem(q.field(QStringLiteral("den")).asString(),
                                   {reguliPret::textPret(q.field(QStringLiteral("pret")).asFloat()),
                                    q.field(QStringLiteral("codvaluta")).asString(),
                                    q.field(QStringLiteral("sfaratva")).asString(),
                                    q.field(QStringLiteral("idgestiune")).asString()});
}

// Gives the warehouse id as text: that of the selected row, else that of the first row, else an
// empty string. With warehouses 7 and 9 listed in that order and nothing selected, the result is
// "7". The count is tested before row 0 is read, as the list may be empty.
QString TprelPreturiDiscountCantitateFM::idGestiuneAfisata() const
{
    const int rand = preturiGestiuneLV->selectedRow();
    if (rand >= 0 && !preturiGestiuneLV->text(rand, 4).trimmed().isEmpty())
        return preturiGestiuneLV->text(rand, 4).trimmed();
    if (preturiGestiuneLV->itemCount() > 0 && !preturiGestiuneLV->text(0, 4).trimmed().isEmpty())
        return preturiGestiuneLV->text(0, 4).trimmed();
    return QString();
}

void TprelPreturiDiscountCantitateFM::incarcaPreturiPreferentiale()
{
    const QString den = listaMatQ->isActive() && !listaMatQ->isEmpty()
                            ? listaMatQ->field(QStringLiteral("denreper_ro")).asString()
                            : QString();
    denumireProdusLL->setText(den);
    denumireProdusLL1->setText(den);
    // Emptied before the product is checked, so the breaks of an earlier product do not stay on
    // screen when there is none.
    preturiPreferentialeLV->clear();
    const int idReper = idReperCurent();
    if (idReper == 0)
        return;
    const QString gest = idGestiuneAfisata();
    platform::Query q(principalFM()->facturareDB);
    // A row with a null idgestiune is tied to no single warehouse and is listed with each of them.
    // If a product has breaks at 10 for warehouse 7, at 20 for warehouse 8 and at 50 with null,
    // choosing warehouse 7 lists 10 and then 50.
    q.setSql(QStringLiteral("SELECT *, case when faratva = 1 then 'X' else '' end AS sfaratva FROM "
                            "preturirepercantitate WHERE idreper = :pidreper AND (idgestiune = :pidgestiune OR "
                            "idgestiune IS NULL) order by cantminima "));
    q.setParam(QStringLiteral("pidreper"), idReper);
    // -1 is meant to match no warehouse, so when none is shown only the rows with a null
    // idgestiune remain.
    q.setParam(QStringLiteral("pidgestiune"), gest.isEmpty() ? -1 : gest.toInt());
    q.open();
    for (q.first(); !q.eof(); q.next())
        preturiPreferentialeLV->addItem(q.field(QStringLiteral("idpreturireper")).asString(),
                                        {reguliPret::textPret(q.field(QStringLiteral("cantminima")).asFloat()),
                                         q.field(QStringLiteral("um")).asString(),
                                         reguliPret::textPret(q.field(QStringLiteral("pret")).asFloat()),
                                         q.field(QStringLiteral("codvaluta")).asString(),
                                         q.field(QStringLiteral("sfaratva")).asString()});
}

// Only the breaks are loaded again. Reloading the warehouse prices as well would clear that list
// and lose the row just chosen.
void TprelPreturiDiscountCantitateFM::preturiGestiuneLVClick()
{
    incarcaPreturiPreferentiale();
}

void TprelPreturiDiscountCantitateFM::cantitateEBEnter()
{
    // The product's own unit and currency are offered only while the quantity is empty. Coming
    // back to correct a typed quantity therefore does not undo another unit or currency picked in
    // the meantime. The product test also guards the two field reads below.
    if (cantitateEB->text().trimmed().isEmpty() && idReperCurent() != 0) {
        umDBLCB->setKeyValue(listaMatQ->field(QStringLiteral("um")).asString());
        codvalutaDBLCB->setKeyValue(listaMatQ->field(QStringLiteral("codvaluta")).asString());
    }
    reguliPret::aplicaSeparatori();
}

void TprelPreturiDiscountCantitateFM::cantitateEBExit()
{
    reguliPret::aplicaSeparatori();
    // Writes the quantity back in the format given by optiune29; adaugaBBClick later parses this
    // formatted text.
    cantitateEB->setText(utilityFM()->formateazaNumar(cantitateEB->text(), principalFM()->optiune29));
}

void TprelPreturiDiscountCantitateFM::pretEBExit()
{
    reguliPret::aplicaSeparatori();
    // The price format depends on a setting of its own, read again at each exit, so prices and
    // quantities can be shown differently.
    pretEB->setText(utilityFM()->formateazaNumar(pretEB->text(), citesteSetareCamp(3, QStringLiteral("valoarecurenta"))));
}

void TprelPreturiDiscountCantitateFM::adaugaBBClick()
{
    const int idReper = idReperCurent();
    if (idReper == 0)
        return;
    reguliPret::aplicaSeparatori();
    // The minimum quantity is kept as a whole number. trunc cuts the fraction without rounding, so
    // 12.7 becomes 12. The delete and the inserts below use this same value and therefore meet on
    // the same cantminima.
    const double cantitate = std::trunc(utilityFM()->textInNumar(cantitateEB->text()));
    const double pret = utilityFM()->textInNumar(pretEB->text());
    // Counted before anything is written, because dupaModificare compares it with the count after
    // the reload.
    const int randuriInainte = preturiPreferentialeLV->itemCount();

    // Binds every parameter of kSqlInsert except pidgestiune. Each branch adds that one itself:
    // the loop with a new warehouse for each row, the single insert with the warehouse shown.
    auto leaga = [&](platform::Query &q) {
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pcantminima"), reguliPret::numarSql(cantitate));
        q.setParam(QStringLiteral("pum"), umDBLCB->keyValue());
        q.setParam(QStringLiteral("ppret"), reguliPret::numarSql(pret));
        q.setParam(QStringLiteral("pcodvaluta"), codvalutaDBLCB->keyValue());
        q.setParam(QStringLiteral("pfaratva"), faratvaCB->isChecked() ? 1 : 0);
    };
    platform::Database &db = principalFM()->facturareDB;
    try {
        if (toateGestiunileCB->isChecked()) {
            // The old breaks of this quantity are replaced in every warehouse
            // at once: either all the new rows are there or the old ones stay.
            platform::Transaction t(db);
            platform::Query sterge(db);
            // The condition names neither warehouse nor unit. It removes the product's breaks at
            // this quantity everywhere, those with a null idgestiune included, and a new break at
            // 10 in one unit also replaces an old one at 10 in another.
            sterge.setSql(QStringLiteral("DELETE FROM preturirepercantitate WHERE idreper = :pidreper AND "
                                         "cantminima = :pcantminima "));
            sterge.setParam(QStringLiteral("pidreper"), idReper);
            sterge.setParam(QStringLiteral("pcantminima"), reguliPret::numarSql(cantitate));
            sterge.exec();
            platform::Query gestiuni(db);
            // The warehouses are those where the product has a row in gest_nom. For a quantity of
            // 10 and warehouses 7 and 9, the loop inserts two rows that differ only in idgestiune.
            gestiuni.setSql(QStringLiteral("SELECT gn.idgestiune FROM gest_nom AS gn LEFT JOIN gestiune AS g ON "
                                           "gn.idgestiune = g.idgestiune WHERE idreper = :pidreper ORDER BY den"));
            gestiuni.setParam(QStringLiteral("pidreper"), idReper);
            gestiuni.open();
            platform::Query insereaza(db);
            insereaza.setSql(QString::fromLatin1(kSqlInsert));
            for (gestiuni.first(); !gestiuni.eof(); gestiuni.next()) {
                leaga(insereaza);
                insereaza.setParam(QStringLiteral("pidgestiune"),
                                   gestiuni.field(QStringLiteral("idgestiune")).asInteger());
                insereaza.exec();
            }
            t.commit();
        } else {
            // Only the warehouse shown gets the price, and nothing is deleted first. If the table
            // refuses the new row, the DbError leads to the message below, which asks the user to
            // delete the old quantity.
            const QString gest = idGestiuneAfisata();
            if (gest.isEmpty())
                return; // the product is in no warehouse: nowhere to put the price
            platform::Query insereaza(db);
            insereaza.setSql(QString::fromLatin1(kSqlInsert));
            leaga(insereaza);
            insereaza.setParam(QStringLiteral("pidgestiune"), gest.toInt());
            insereaza.exec();
        }
    } catch (const platform::DbError &) {
        platform::ui::DialogRequest r;
        r.caption = QStringLiteral("Atentionare");
        r.text = QStringLiteral("Cantitate deja propusa este deja in lista de discounturi.\r\nStergeti cantitatea "
                                "existenta in lista si apoi preluati cu noua valoare.");
        r.icon = platform::ui::Icon::Warning;
        // The answer is not used; the dialog only informs, and the method then carries on with the
        // reload.
        platform::ui::ask(r);
    }
    // Runs after a failure too, so the list shows what the table holds. The early returns above
    // skip it because they have written nothing.
    dupaModificare(randuriInainte);
}

// The red mark only tells whether a product has breaks, so the product list is read again just
// when the number listed goes from zero to some or back. Going from 0 to 1 or from 1 to 0
// refreshes it; going from 2 to 3 reloads the breaks alone.
void TprelPreturiDiscountCantitateFM::dupaModificare(int randuriInainte)
{
    incarcaPreturiPreferentiale();
    const int acum = preturiPreferentialeLV->itemCount();
    if ((randuriInainte == 0) != (acum == 0))
        reimprospateazaListaProduse();
}

void TprelPreturiDiscountCantitateFM::Stergepretulselectat1Click()
{
    // A negative row means that nothing is selected, and the menu action then does nothing.
    const int rand = preturiPreferentialeLV->selectedRow();
    if (rand < 0 || preturiPreferentialeLV->itemCount() == 0)
        return;
    const int randuriInainte = preturiPreferentialeLV->itemCount();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM preturirepercantitate WHERE idpreturireper = :pidpreturireper"));
    // The key comes from the hidden column 0, so only the selected break is deleted, even if
    // another has the same quantity.
    q.setParam(QStringLiteral("pidpreturireper"), preturiPreferentialeLV->text(rand, 0).toInt());
    q.exec();
    dupaModificare(randuriInainte);
}

void TprelPreturiDiscountCantitateFM::reimprospateazaListaProduse()
{
    // The reopening moves the dataset; the lists of the product are kept.
    const QSignalBlocker blocare(listaMatQ);
    // The blocker lasts until the method returns. While it does, moved and reopened do not reach
    // listaMatDSDataChange, so the breaks and the warehouse selection are not loaded again.
    office::reimprospateazaSetDate(listaMatQ);
    // The query's signals are blocked, so the repaint is asked for here; the delegate then reads
    // the new arepreturidiscount and colours the rows by it.
    DBGrid1->viewport()->update();
}

void TprelPreturiDiscountCantitateFM::BitBtn3Click()
{
    close();
}

// Gives callers the window. It can be shown again after closing, since FormShow reopens what
// FormClose has closed.
TprelPreturiDiscountCantitateFM *prelPreturiDiscountCantitateFM()
{
    return platform::ui::instance<TprelPreturiDiscountCantitateFM>();
}
