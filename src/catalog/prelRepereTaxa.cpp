/*
 * Ties a tax or an extra product to a product and stores the pair, with its value, VAT rate,
 * ratio, warehouse and dates, as a row of reperetaxe. listaMatQ supplies the product and
 * listaTaxaQ the tax item, which is searched within the current warehouse of denGestQ. Moving in
 * either list updates labels and entry fields, and saving combines the current rows with the typed
 * values. repereTaxeQ lists the stored pairs, which can be deleted, given an end date or exported.
 * The warehouses must be opened before the tax search, which reads their current row.
 */
#include "catalog/prelRepereTaxa.h"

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
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Base query for the product list, handed to reguliPret::cautaProduse together with the filter
// text. The left join keeps products that have no row in denreper; their denreper_ro is then null.
const char *const kSqlProdusePrelRepereTaxa = "SELECT distinct n.idreper, n.cod, dr.denreper_ro, n.codvaluta, n.um, n.idcotatva, "
                                "n.*   FROM nomenclator as n   LEFT JOIN denreper as dr ON n.iddenreper = dr.iddenreper";

} // namespace

TprelRepereTaxaFM::TprelRepereTaxaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelRepereTaxaFM"));
    setWindowTitle(QStringLiteral("Asociere taxe la repere"));
    resize(1200, 760);
    platform::Database &db = principalFM()->facturareDB;
    listaMatQ = new platform::Query(db, this);
    denGestQ = new platform::Query(db, this);
    // A warehouse counts as usable while desfiintare is empty or not yet past. One closing today
    // is still offered; one that closed yesterday is not.
    denGestQ->setSql(
        QStringLiteral("SELECT * FROM gestiune WHERE desfiintare IS NULL OR desfiintare >= current_date"));
    listaTaxaQ = new platform::Query(db, this);
    repereTaxeQ = new platform::Query(db, this);
    umQ = new platform::Query(db, this);
    umQ->setSql(QStringLiteral("SELECT um FROM um ORDER BY um"));

    denRB = new QRadioButton(QStringLiteral("Denumire material"), this);
    denRB->setChecked(true);
    codRB = new QRadioButton(QStringLiteral("Cod material"), this);
    denMatEB = new QLineEdit(this);
    coreleazaDenMatCB = new QCheckBox(QStringLiteral("Coreleaza filtru cu asocierile existente"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaMatQ);
    (new ColoaneLista(DBGrid1))
        ->seteaza({{QStringLiteral("cod"), QStringLiteral("Cod produs"), 100},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Denumire produs"), 284}});
    denProdusSelectatLL = new QLabel(this);
    denTaxaRB = new QRadioButton(QStringLiteral("Denumire material"), this);
    denTaxaRB->setChecked(true);
    codTaxaRB = new QRadioButton(QStringLiteral("Cod material"), this);
    denTaxaEB = new QLineEdit(this);
    coreleazaDenTaxaCB = new QCheckBox(QStringLiteral("Coreleaza filtru cu asocierile existente"), this);
    denGestDBLCB = new platform::ui::LookupCombo(this);
    denGestDBLCB->setDataset(denGestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    denGestDBLCB->setToolTip(QStringLiteral("Gestiune din care se vinde produsul"));
    listaTaxaDBG = new platform::ui::DbGrid(this);
    listaTaxaDBG->setDataset(listaTaxaQ);
    (new ColoaneLista(listaTaxaDBG))
        ->seteaza({{QStringLiteral("den"), QStringLiteral("Gestiunea"), 100},
                   {QStringLiteral("cod"), QStringLiteral("Cod taxa / produs"), 90},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Taxa / Denumire produs"), 200},
                   {QStringLiteral("codvaluta"), QStringLiteral("Moneda"), 50},
                   {QStringLiteral("cotatva"), QStringLiteral("CotaTVA"), 50},
                   {QStringLiteral("faratva"), QStringLiteral("FaraTVA"), 50}});
    denTaxaSelectatLL = new QLabel(this);
    valoareTaxaEB = new QLineEdit(QStringLiteral("0"), this);
    monedaTaxaLL = new QLabel(this);
    cuTvaRB = new QRadioButton(QStringLiteral("cu TVA"), this);
    cuTvaRB->setChecked(true);
    faraTvaRB = new QRadioButton(QStringLiteral("fara TVA"), this);
    // Qt makes radio buttons exclusive among those with the same parent. Adding this pair to the
    // layout moves it under tvaGrup, while the other two pairs end up under their own group boxes,
    // so a choice in one pair leaves the others alone.
    auto *tvaGrup = new QWidget(this);
    auto *tvaL = new QHBoxLayout(tvaGrup);
    tvaL->setContentsMargins(0, 0, 0, 0);
    tvaL->addWidget(cuTvaRB);
    tvaL->addWidget(faraTvaRB);
    raportTaxaEB = new QLineEdit(QStringLiteral("1"), this);
    umDBLCB = new platform::ui::LookupCombo(this);
    umDBLCB->setDataset(umQ, QStringLiteral("um"), QStringLiteral("um"));
    umDBLCB->setToolTip(QStringLiteral(
        "Selectati Unitatea de masura sau click dreapta pentru a adauga o unitate de masura noua."));
    cotaTvaEB = new QLineEdit(this);
    discountProcentEB = new QLineEdit(QStringLiteral("0"), this);
    discountProcentEB->setToolTip(QStringLiteral("Reducerea procentuala care se aplica la taxa/produsul adaugat "
                                                 "automat. Se ia cu + pentru majorare, cu - pentru reducere"));
    dataStartEB = new QLineEdit(this);
    dataFinalEB = new QLineEdit(this);
    initCB = new QCheckBox(QStringLiteral("Pastreaza valorile dupa salvare"), this);
    initCB->setChecked(true);
    seteazaBB = new QPushButton(QStringLiteral("S e t e a z a"), this);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(repereTaxeQ);
    (new ColoaneLista(DBGrid2))
        ->seteaza({{QStringLiteral("cod"), QStringLiteral("Cod produs"), 80},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Denumire produs"), 180},
                   {QStringLiteral("codtaxa"), QStringLiteral("Cod Taxa"), 70},
                   {QStringLiteral("dentaxa"), QStringLiteral("Denumire Taxa"), 150},
                   {QStringLiteral("valoaretaxafaratva"), QStringLiteral("ValTaxaFaraTVA"), 80},
                   {QStringLiteral("valoaretaxacutva"), QStringLiteral("ValTaxaCuTVA"), 80},
                   {QStringLiteral("datastart"), QStringLiteral("Data aplicare"), 80},
                   {QStringLiteral("datafinal"), QStringLiteral("Pana la data"), 80},
                   {QStringLiteral("raport"), QStringLiteral("Cant"), 40},
                   {QStringLiteral("valoaretaxa"), QStringLiteral("Valoare taxa"), 0},
                   {QStringLiteral("cotatva"), QStringLiteral("CotaTVA"), 50},
                   {QStringLiteral("den"), QStringLiteral("GestiuneaTaxa"), 100},
                   {QStringLiteral("discountprocent"), QStringLiteral("DiscountProcent%"), 80}});
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    Stergeasociereaselectata1 = PopupMenu1->addAction(QStringLiteral("Sterge asocierea selectata"));
    Numaiaplicataxaincepandcudata1 = PopupMenu1->addAction(QStringLiteral("Nu mai aplica taxa incepand cu data ..."));
    BitBtn1 = new QPushButton(QStringLiteral("Exporta in fisier"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *produse = new QGroupBox(QStringLiteral("  Produse la care se aplica taxa - adaugare automata alt produs  "),
                                  this);
    auto *produseL = new QGridLayout(produse);
    produseL->addWidget(denRB, 0, 0);
    produseL->addWidget(codRB, 0, 1);
    produseL->addWidget(denMatEB, 0, 2);
    produseL->addWidget(coreleazaDenMatCB, 1, 0, 1, 3);
    produseL->addWidget(DBGrid1, 2, 0, 1, 3);
    produseL->addWidget(denProdusSelectatLL, 3, 0, 1, 3);
    auto *taxe = new QGroupBox(QStringLiteral("  Taxa/produsul care se adauga automat  "), this);
    auto *taxeL = new QGridLayout(taxe);
    taxeL->addWidget(denTaxaRB, 0, 0);
    taxeL->addWidget(codTaxaRB, 0, 1);
    taxeL->addWidget(denTaxaEB, 0, 2);
    taxeL->addWidget(coreleazaDenTaxaCB, 1, 0, 1, 2);
    taxeL->addWidget(new QLabel(QStringLiteral("Gestiunea"), this), 1, 2);
    taxeL->addWidget(denGestDBLCB, 1, 3);
    taxeL->addWidget(listaTaxaDBG, 2, 0, 1, 4);
    taxeL->addWidget(denTaxaSelectatLL, 3, 0, 1, 4);
    auto *panou = new QGridLayout;
    panou->addWidget(new QLabel(QStringLiteral("Valoare taxa"), this), 0, 0);
    panou->addWidget(valoareTaxaEB, 0, 1);
    panou->addWidget(monedaTaxaLL, 0, 2);
    panou->addWidget(tvaGrup, 0, 3);
    panou->addWidget(new QLabel(QStringLiteral("Raport Produs / Taxa. La 1 PRODUS se aplica "), this), 1, 0);
    panou->addWidget(raportTaxaEB, 1, 1);
    panou->addWidget(new QLabel(QStringLiteral("unitati de taxa"), this), 1, 2);
    panou->addWidget(umDBLCB, 1, 3);
    panou->addWidget(new QLabel(QStringLiteral("Cota TVA la taxa"), this), 2, 0);
    panou->addWidget(cotaTvaEB, 2, 1);
    panou->addWidget(new QLabel(QStringLiteral("%"), this), 2, 2);
    panou->addWidget(new QLabel(QStringLiteral("Procent majorare/reducere la Taxa/Produs"), this), 3, 0);
    panou->addWidget(discountProcentEB, 3, 1);
    panou->addWidget(new QLabel(QStringLiteral("%"), this), 3, 2);
    panou->addWidget(new QLabel(QStringLiteral("Se aplica Incepand cu data"), this), 4, 0);
    panou->addWidget(dataStartEB, 4, 1);
    panou->addWidget(new QLabel(QStringLiteral("Pana la data"), this), 4, 2);
    panou->addWidget(dataFinalEB, 4, 3);
    panou->addWidget(initCB, 5, 0, 1, 2);
    panou->addWidget(seteazaBB, 5, 3);
    auto *sus = new QHBoxLayout;
    sus->addWidget(produse, 1);
    sus->addWidget(taxe, 1);
    auto *jos = new QHBoxLayout;
    jos->addWidget(BitBtn1);
    jos->addStretch();
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus, 3);
    layout->addLayout(panou);
    layout->addWidget(new QLabel(QStringLiteral("  Produse la care se aplica taxa si taxa aplicata"), this));
    layout->addWidget(DBGrid2, 2);
    layout->addLayout(jos);

    // The search runs on every change of the text, so each typed character reopens the list. There
    // is no separate search button.
    connect(denMatEB, &QLineEdit::textChanged, this, [this] { cautaBBClick(); });
    connect(denRB, &QRadioButton::clicked, this, [this] { cautaBBClick(); });
    connect(denTaxaEB, &QLineEdit::textChanged, this, [this] { cautaTaxaBBClick(); });
    connect(denTaxaRB, &QRadioButton::clicked, this, [this] { cautaTaxaBBClick(); });
    connect(codTaxaRB, &QRadioButton::clicked, this, [this] { cautaTaxaBBClick(); });
    // The search and the save read the warehouse from the current row of denGestQ, not from the
    // combo. The query must therefore be moved to the chosen key before the search, or both would
    // go on using the previous warehouse.
    connect(denGestDBLCB, &QComboBox::activated, this, [this] {
        denGestQ->locate(QStringLiteral("idgestiune"), denGestDBLCB->keyValue());
        cautaTaxaBBClick();
    });
    // Both signals are needed: moved covers a change of row, and reopened covers a new search,
    // after which the current row may be another product. The tax list is wired the same way.
    connect(listaMatQ, &platform::Query::moved, this, [this] { listaMatDSDataChange(); });
    connect(listaMatQ, &platform::Query::reopened, this, [this] { listaMatDSDataChange(); });
    connect(listaTaxaQ, &platform::Query::moved, this, [this] { listaTaxaDSDataChange(); });
    connect(listaTaxaQ, &platform::Query::reopened, this, [this] { listaTaxaDSDataChange(); });
    connect(coreleazaDenMatCB, &QCheckBox::clicked, this, [this] { coreleazaDenMatCBClick(); });
    connect(coreleazaDenTaxaCB, &QCheckBox::clicked, this, [this] { coreleazaDenTaxaCBClick(); });
    // The three decimal fields share one key filter and one exit format. Enter jumps to the start
    // date and is then replaced by a null character, so it does not reach the number filter below.
    for (QLineEdit *e : {valoareTaxaEB, cotaTvaEB, discountProcentEB}) {
        onKeyPress(e, [this](QChar &k) {
            reguliPret::aplicaSeparatori();
            if (k == QLatin1Char('\r') || k == QLatin1Char('\n')) {
                dataStartEB->setFocus();
                k = QChar();
                return;
            }
            utilityFM()->filtreazaTastaNumarZecimal(k);
        });
        onExit(e, [this, e] {
            reguliPret::aplicaSeparatori();
            // The discount is formatted with 2 decimals, while the value and the VAT rate take the
            // number of decimals held in optiune29. The separators are applied just before, as
            // they are ahead of the other formateazaNumar call in this file.
            e->setText(utilityFM()->formateazaNumar(e->text(), e == discountProcentEB ? 2 : principalFM()->optiune29));
        });
    }
    // A point is turned into a comma before the test, so either key gives the same character.
    // QChar(8) is backspace, which has to be listed because whatever is not listed here is dropped
    // with a message.
    onKeyPress(raportTaxaEB, [](QChar &k) {
        if (k == QLatin1Char('.'))
            k = QLatin1Char(',');
        if (k.isDigit() || k == QLatin1Char(',') || k == QLatin1Char('-') || k == QChar(8))
            return;
        platform::ui::message(QStringLiteral("Valoarea accepta numai CIFRE !"), QStringLiteral("Mesaj"),
                              platform::ui::Icon::None);
        k = QChar();
    });
    for (QLineEdit *e : {dataStartEB, dataFinalEB}) {
        laMouseEliberat(e, [e] { reguliPret::alegeData(e); });
        // Enter in an empty date field calls alegeData before moving on; with a date present it
        // only moves on. The focus goes from the start date to the end date and from there to the
        // save button.
        onKeyPress(e, [this, e](QChar &k) {
            if (k != QLatin1Char('\r') && k != QLatin1Char('\n'))
                return;
            k = QChar();
            if (e->text().trimmed().isEmpty())
                reguliPret::alegeData(e);
            (e == dataStartEB ? static_cast<QWidget *>(dataFinalEB) : seteazaBB)->setFocus();
        });
        // Delete or Backspace wipes the whole date instead of one character, so a partly erased
        // date is not left behind.
        laTastaEliberata(e, [e](int tasta) {
            if (tasta == Qt::Key_Delete || tasta == Qt::Key_Backspace)
                e->clear();
        });
    }
    connect(seteazaBB, &QPushButton::clicked, this, [this] { seteazaBBClick(); });
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid2->viewport()->mapToGlobal(p)); });
    connect(Stergeasociereaselectata1, &QAction::triggered, this, [this] { Stergeasociereaselectata1Click(); });
    connect(Numaiaplicataxaincepandcudata1, &QAction::triggered, this,
            [this] { Numaiaplicataxaincepandcudata1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TprelRepereTaxaFM::~TprelRepereTaxaFM() = default;

// The order matters. The warehouse list is opened and placed on its first row, with the combo set
// to the same key, before cautaTaxaBBClick runs, because that search filters by the current
// warehouse.
void TprelRepereTaxaFM::FormShow()
{
    denGestQ->open();
    denGestDBLCB->reload();
    if (!denGestQ->isEmpty()) {
        denGestQ->first();
        denGestDBLCB->setKeyValue(denGestQ->field(QStringLiteral("idgestiune")).asString());
    }
    umQ->open();
    umDBLCB->reload();
    cautaBBClick();
    cautaTaxaBBClick();
    cautaRepereTaxeBBClick();
}

void TprelRepereTaxaFM::FormClose(platform::ui::CloseAction &)
{
    listaMatQ->close();
    listaTaxaQ->close();
    repereTaxeQ->close();
}

// Reruns the product search and returns to the same row number. That is a position, not a product:
// after a narrower filter, row 3 may hold another item, and if fewer rows than that remain no move
// is made.
void TprelRepereTaxaFM::cautaBBClick()
{
    const int rand = listaMatQ->isActive() ? listaMatQ->recNo() : 0;
    reguliPret::cautaProduse(listaMatQ, QString::fromLatin1(kSqlProdusePrelRepereTaxa), denMatEB->text(), codRB->isChecked());
    if (rand > 0 && rand < listaMatQ->recordCount())
        listaMatQ->setRecNo(rand);
}

// Rebuilds the tax list for the current warehouse. Three forms of the query are possible: no
// filter, by code or by name, and the sort order starts with the column being searched, or with
// the name when there is no filter.
void TprelRepereTaxaFM::cautaTaxaBBClick()
{
    const int rand = listaTaxaQ->isActive() ? listaTaxaQ->recNo() : 0;
    listaTaxaQ->close();
    // Each run may bind pcod, pdenreper or neither, so values left from the previous search are
    // dropped before the new ones are set.
    listaTaxaQ->clearParams();
    // Starting from gest_nom limits the list to items assigned to the warehouse. The inner join
    // needs the item in nomenclator, while a missing name, VAT rate or warehouse record only
    // leaves those columns null.
    QString sql = QStringLiteral(
        "SELECT n.*, dr.denreper_ro, cv.cotatva, g.den, g.idgestiune FROM gest_nom AS gn INNER JOIN nomenclator AS n "
        "ON gn.idreper = n.idreper LEFT JOIN denreper AS dr ON n.iddenreper = dr.iddenreper LEFT JOIN cotatva AS cv "
        "ON n.idcotatva = cv.idcotatva LEFT JOIN gestiune AS g ON gn.idgestiune = g.idgestiune WHERE gn.idgestiune = "
        ":pidgestiune");
    const QString filtru = denTaxaEB->text();
    if (filtru.trimmed().isEmpty()) {
        sql += QStringLiteral(" ORDER BY dr.denreper_ro, n.cod");
    } else if (codTaxaRB->isChecked()) {
        // Spaces in the pattern become %, so the words may have other text between them but must
        // keep their order: "taxa verde" gives TAXA%VERDE, which matches "TAXA TIMBRU VERDE" but
        // not "VERDE TAXA".
        sql += QStringLiteral(" AND UPPER(n.cod) LIKE REPLACE(UPPER(:pcod), ' ', '%') ORDER BY n.cod, dr.denreper_ro");
        listaTaxaQ->setParam(QStringLiteral("pcod"), reguliPret::tipar(filtru));
    } else {
        sql += QStringLiteral(" AND UPPER(dr.denreper_ro) LIKE REPLACE(UPPER(:pdenreper), ' ', '%') ORDER BY "
                              "dr.denreper_ro, n.cod");
        listaTaxaQ->setParam(QStringLiteral("pdenreper"), reguliPret::tipar(filtru));
    }
    listaTaxaQ->setSql(sql);
    // With no warehouse to read, -1 is bound instead, so the query still runs with a value for its
    // parameter.
    listaTaxaQ->setParam(QStringLiteral("pidgestiune"),
                         denGestQ->isActive() && !denGestQ->isEmpty()
                             ? denGestQ->field(QStringLiteral("idgestiune")).asInteger()
                             : -1);
    listaTaxaQ->open();
    if (rand > 0 && rand < listaTaxaQ->recordCount())
        listaTaxaQ->setRecNo(rand);
}

// Loads the stored associations, narrowed by the product or tax filter only when the matching
// check box is ticked and its text is not blank. Typing in the filter fields does not call this;
// ticking or clearing a check box does.
void TprelRepereTaxaFM::cautaRepereTaxeBBClick()
{
    const int rand = repereTaxeQ->isActive() ? repereTaxeQ->recNo() : 0;
    repereTaxeQ->close();
    repereTaxeQ->clearParams();
    // valoaretaxa holds one amount, and faratva tells whether it excludes VAT; the two CASE
    // expressions derive the net and gross values from it. At a rate of 19.00, an amount of 100
    // with faratva = 1 shows 100 net and 119 gross, and an amount of 119 with faratva = 0 shows
    // the same pair. The inner join on nt drops rows whose tax item is not in nomenclator, while a
    // missing product only leaves its columns null. The product's unit is renamed to umprodus
    // because rt.* also brings a um column.
    QString sql = QStringLiteral(
        "SELECT n.cod, n.um AS umprodus, dr.denreper_ro, rt.*, nt.cod AS codtaxa, dt.denreper_ro AS dentaxa, "
        "CASE WHEN rt.faratva = 1 THEN rt.valoaretaxa ELSE ROUND(rt.valoaretaxa / (1 + rt.cotatva / 100), 2) END "
        "AS valoaretaxafaratva, "
        "CASE WHEN rt.faratva = 1 THEN ROUND(rt.valoaretaxa * (1 + rt.cotatva / 100), 2) ELSE rt.valoaretaxa END "
        "AS valoaretaxacutva, g.den "
        "FROM reperetaxe AS rt LEFT JOIN nomenclator AS n ON rt.idreper = n.idreper "
        "LEFT JOIN denreper AS dr ON n.iddenreper = dr.iddenreper "
        "INNER JOIN nomenclator AS nt ON rt.idrepertaxa = nt.idreper "
        "LEFT JOIN denreper AS dt ON nt.iddenreper = dt.iddenreper "
        "LEFT JOIN gestiune AS g ON rt.idgestiune = g.idgestiune WHERE 1 = 1");
    if (coreleazaDenMatCB->isChecked() && !denMatEB->text().trimmed().isEmpty()) {
        if (denRB->isChecked()) {
            sql += QStringLiteral(" AND UPPER(dr.denreper_ro) LIKE REPLACE(UPPER(:pdenreper), ' ', '%')");
            repereTaxeQ->setParam(QStringLiteral("pdenreper"), reguliPret::tipar(denMatEB->text()));
        } else {
            sql += QStringLiteral(" AND UPPER(n.cod) LIKE REPLACE(UPPER(:pcod), ' ', '%')");
            repereTaxeQ->setParam(QStringLiteral("pcod"), reguliPret::tipar(denMatEB->text()));
        }
    }
    if (coreleazaDenTaxaCB->isChecked() && !denTaxaEB->text().trimmed().isEmpty()) {
        if (denTaxaRB->isChecked()) {
            sql += QStringLiteral(" AND UPPER(dt.denreper_ro) LIKE REPLACE(UPPER(:pdentaxa), ' ', '%')");
            repereTaxeQ->setParam(QStringLiteral("pdentaxa"), reguliPret::tipar(denTaxaEB->text()));
        } else {
            sql += QStringLiteral(" AND UPPER(nt.cod) LIKE REPLACE(UPPER(:pcodtaxa), ' ', '%')");
            repereTaxeQ->setParam(QStringLiteral("pcodtaxa"), reguliPret::tipar(denTaxaEB->text()));
        }
    }
    // The ordering is added last because the conditions above have to follow the WHERE clause; its
    // fixed 1 = 1 lets each of them begin with AND.
    repereTaxeQ->setSql(sql + QStringLiteral(" ORDER BY dr.denreper_ro, n.cod"));
    repereTaxeQ->open();
    if (rand > 0 && rand < repereTaxeQ->recordCount())
        repereTaxeQ->setRecNo(rand);
}

// Copies the current product's name and currency to the labels. An empty result returns early, so
// the labels keep the last product shown.
void TprelRepereTaxaFM::listaMatDSDataChange()
{
    if (!listaMatQ->isActive() || listaMatQ->isEmpty())
        return;
    denProdusSelectatLL->setText(listaMatQ->field(QStringLiteral("denreper_ro")).asString());
    monedaTaxaLL->setText(listaMatQ->field(QStringLiteral("codvaluta")).asString());
}

// Prepares the entry fields from the current tax item. The VAT rate and the unit are overwritten
// on each move or reopen, so a rate typed by hand lasts only until the row changes or the tax list
// is searched again. The currency label is shared with listaMatDSDataChange and shows the currency
// from whichever list changed last.
void TprelRepereTaxaFM::listaTaxaDSDataChange()
{
    if (!listaTaxaQ->isActive() || listaTaxaQ->isEmpty())
        return;
    denTaxaSelectatLL->setText(listaTaxaQ->field(QStringLiteral("denreper_ro")).asString());
    reguliPret::aplicaSeparatori();
    cotaTvaEB->setText(utilityFM()->formateazaNumar(
        reguliPret::scrieNumar(listaTaxaQ->field(QStringLiteral("cotatva")).asFloat(), 2),
        2));
    umDBLCB->setKeyValue(listaTaxaQ->field(QStringLiteral("um")).asString());
    monedaTaxaLL->setText(listaTaxaQ->field(QStringLiteral("codvaluta")).asString());
}

// The two correlation boxes exclude each other, though both may be off, which shows all
// associations. In Qt, setChecked does not emit clicked, so clearing the other box does not start
// its handler and the list is loaded once.
void TprelRepereTaxaFM::coreleazaDenMatCBClick()
{
    if (coreleazaDenMatCB->isChecked())
        coreleazaDenTaxaCB->setChecked(false);
    cautaRepereTaxeBBClick();
}

void TprelRepereTaxaFM::coreleazaDenTaxaCBClick()
{
    if (coreleazaDenTaxaCB->isChecked())
        coreleazaDenMatCB->setChecked(false);
    cautaRepereTaxeBBClick();
}

// Stores one association between the current product and the current tax item. The value, the VAT
// rate and the start date must be filled in, and the first one missing stops the save with a
// warning tied to its field. The end date is not among these checks.
void TprelRepereTaxaFM::seteazaBBClick()
{
    if (valoareTaxaEB->text().trimmed().isEmpty()) {
        reguliPret::atentioneaza(QStringLiteral("Completati valoarea taxei!"), valoareTaxaEB);
        return;
    }
    if (cotaTvaEB->text().trimmed().isEmpty()) {
        reguliPret::atentioneaza(QStringLiteral("Completati valoarea cotei de TVA care se aplica taxei!"), cotaTvaEB);
        return;
    }
    if (dataStartEB->text().trimmed().isEmpty()) {
        reguliPret::atentioneaza(QStringLiteral("Completati data de start!"), dataStartEB);
        return;
    }
    if (listaMatQ->isEmpty() || listaTaxaQ->isEmpty())
        return; // no product or no tax item to associate
    // Everything is read and converted before the transaction; a bad number
    // or date stops here with nothing written.
    bool intreg = false;
    // toInt accepts whole numbers only: "3" gives 3, while an empty field leaves intreg false. The
    // exception is not a DbError and is thrown outside the try block, so it goes on to the caller.
    const int raport = raportTaxaEB->text().trimmed().toInt(&intreg);
    if (!intreg)
        throw std::invalid_argument("raport");
    const double cota = reguliPret::numar(cotaTvaEB->text());
    const double valoare = reguliPret::numar(valoareTaxaEB->text());
    const double procent = reguliPret::numar(discountProcentEB->text());
    const QVariant start = reguliPret::dataSql(dataStartEB->text());
    const QVariant final = reguliPret::dataSql(dataFinalEB->text());

    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral(
            "INSERT INTO reperetaxe (idreperetaxe, idreper, idrepertaxa, raport, valoaretaxa, cotatva, datastart, "
            "datafinal, um, idgestiune, faratva, discountprocent) \t\tVALUES ( DEFAULT, :pidreper, :pidrepertaxa, "
            ":praport, :pvaloaretaxa, :pcotatva, :pdatastart, :pdatafinal, :pum, :pidgestiune, :pfaratva, "
            ":pdiscountprocent)"));
        q.setParam(QStringLiteral("pidreper"), listaMatQ->field(QStringLiteral("idreper")).asInteger());
        q.setParam(QStringLiteral("pidrepertaxa"), listaTaxaQ->field(QStringLiteral("idreper")).asInteger());
        q.setParam(QStringLiteral("praport"), raport);
        q.setParam(QStringLiteral("pvaloaretaxa"), reguliPret::numarSql(valoare));
        q.setParam(QStringLiteral("pcotatva"), reguliPret::numarSql(cota));
        q.setParam(QStringLiteral("pdatastart"), start);
        q.setParam(QStringLiteral("pdatafinal"), final);
        q.setParam(QStringLiteral("pum"), umDBLCB->listText());
        // Taken from the row of denGestQ that also filtered the tax list, so the stored warehouse
        // is the one in which the tax item was found.
        q.setParam(QStringLiteral("pidgestiune"), denGestQ->field(QStringLiteral("idgestiune")).asInteger());
        q.setParam(QStringLiteral("pfaratva"), faraTvaRB->isChecked() ? 1 : 0);
        q.setParam(QStringLiteral("pdiscountprocent"), reguliPret::numarSql(procent));
        q.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        // The typed values stay in the fields after a database error, because the reset further
        // down is not reached.
        platform::ui::warning(QStringLiteral("Eroare la salvarea noilor asocieri.\r\n") + e.message(),
                              QStringLiteral("Eroare salvare"));
        return;
    }
    // Refreshes the association list first, so the new row is picked up whether or not the fields
    // are then reset.
    office::reimprospateazaSetDate(repereTaxeQ);
    if (!initCB->isChecked())
        initializeazaCampuri();
}

// Returns the entry fields to their starting values. The VAT rate becomes blank rather than 0, so
// the next save is refused until a rate is typed or a change in the tax list fills it in. The unit
// and the choice between with and without VAT are left as they were.
void TprelRepereTaxaFM::initializeazaCampuri()
{
    valoareTaxaEB->setText(QStringLiteral("0"));
    cotaTvaEB->clear();
    discountProcentEB->setText(QStringLiteral("0"));
    raportTaxaEB->setText(QStringLiteral("1"));
    dataStartEB->clear();
    dataFinalEB->clear();
}

// Deletes the association on the current row at once, without asking. The row is found by its own
// key, idreperetaxe, so other associations of the same product or tax item are not touched.
void TprelRepereTaxaFM::Stergeasociereaselectata1Click()
{
    if (!repereTaxeQ->isActive() || repereTaxeQ->isEmpty())
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("DELETE FROM reperetaxe WHERE idreperetaxe = :pidreperetaxe"));
        q.setParam(QStringLiteral("pidreperetaxe"), repereTaxeQ->field(QStringLiteral("idreperetaxe")).asInteger());
        q.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::warning(QStringLiteral("Eroare la stergerea asocierii.\r\n") + e.message(),
                              QStringLiteral("Eroare stergere"));
        return;
    }
    office::reimprospateazaSetDate(repereTaxeQ);
}

// Ends an association without deleting it: only datafinal changes, and the row stays in the list.
// An end date that is already there is overwritten.
void TprelRepereTaxaFM::Numaiaplicataxaincepandcudata1Click()
{
    if (!repereTaxeQ->isActive() || repereTaxeQ->isEmpty())
        return;
    TcalendarOKCancelFM *cal = calendarOKCancelFM();
    cal->setWindowTitle(QStringLiteral("Inchide cota de TVA incepand cu data"));
    platform::ui::showModal(cal);
    // The modal form hands its result back in dataAleasa. A blank value means no date was chosen,
    // so the update is skipped, although the list is still refreshed below.
    if (!cal->dataAleasa.trimmed().isEmpty()) {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("UPDATE reperetaxe SET datafinal = :pdatafinal WHERE idreperetaxe=:pidreperetaxe"));
        q.setParam(QStringLiteral("pdatafinal"), utilityFM()->convertesteDataPentruSql(cal->dataAleasa));
        q.setParam(QStringLiteral("pidreperetaxe"), repereTaxeQ->field(QStringLiteral("idreperetaxe")).asInteger());
        q.exec();
    }
    office::reimprospateazaSetDate(repereTaxeQ);
}

// The export works from DBGrid2, so its rows are those of the last association search, including
// any correlation filter active at that time.
void TprelRepereTaxaFM::BitBtn1Click()
{
    office::exportaGridInExcel(DBGrid2, QStringLiteral("RepereTaxe"), QString());
    office::reimprospateazaSetDate(repereTaxeQ);
}

void TprelRepereTaxaFM::iesireBBClick()
{
    close();
}

TprelRepereTaxaFM *prelRepereTaxaFM()
{
    return platform::ui::instance<TprelRepereTaxaFM>();
}
