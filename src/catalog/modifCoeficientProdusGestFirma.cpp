/*
 * Builds and runs the form that links a discount coefficient to a product, a warehouse and a
 * partner, and maintains the links stored in coefreperegestfirma. Showing the form opens the
 * lookups and fills the lists, and typing in a filter reads the matching list again. Choosing a
 * warehouse moves gestiuneQ, whose signal reloads the products. Saving takes the coefficient from
 * its combo but the product and warehouse from the current rows of their queries, so these must be
 * open first. Deleting a link or changing its date works on the current row of the link list.
 */
#include "catalog/modifCoeficientProdusGestFirma.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/reguliPret.h"
#include "catalog/utilityNomenclator.h"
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
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An id of 0 in idfirma or idreper stands for all partners or all products, and CASE supplies a
// fixed text for it. Such rows pass the partner, code and product name filters whatever is typed,
// because those conditions accept 0 first. A product with no code passes the code filter too,
// while one with nuafisa filled in hides its links. Spaces in a filter become %, so "robinet apa"
// finds ROBINET followed later by APA. The cr.* part must keep bringing idinreg, which the delete
// and update handlers read.
const char *const kSqlAsocieri =
    "SELECT cr.*, CAST(CASE WHEN cr.inclusinpret = 1 THEN 'X' ELSE '-' END AS CHAR(254)) AS sinclusinpret, "
    "c.procent, c.descrcoef AS dencoeficient, "
    "CASE WHEN cr.idfirma > 0 THEN f.denfirma ELSE 'Toate Firmele' END AS denfirma, n.cod, "
    "CASE WHEN cr.idreper > 0 THEN dr.denreper_ro ELSE 'Toate Produsele' END AS denreper_ro, "
    "CASE WHEN cr.idgest > 0 THEN g.den ELSE 'Toate Gestiunile' END AS den "
    "FROM coefreperegestfirma AS cr LEFT JOIN coeficienti AS c ON cr.idcoef = c.idcoef "
    "LEFT JOIN firma AS f ON cr.idfirma = f.idfirma LEFT JOIN nomenclator AS n ON cr.idreper = n.idreper "
    "LEFT JOIN denreper AS dr ON n.iddenreper = dr.iddenreper LEFT JOIN gestiune AS g ON cr.idgest = g.idgestiune "
    "WHERE cr.idgest IN (SELECT idgestiune FROM gestiune WHERE UPPER(den) LIKE REPLACE(UPPER(:pden), ' ', '%')) "
    "AND cr.idcoef IN (SELECT idcoef FROM coeficienti WHERE UPPER(descrcoef) LIKE REPLACE(UPPER(:pdescrcoef), ' ', "
    "'%')) "
    "AND (cr.idfirma = 0 OR cr.idfirma IN (SELECT idfirma FROM firma WHERE UPPER(denfirma) LIKE "
    "REPLACE(UPPER(:pdenfirma), ' ', '%') AND (enddate IS NULL OR enddate <= current_date))) "
    "AND (cr.idreper = 0 OR cr.idreper IN (SELECT idreper FROM nomenclator WHERE nuafisa IS NULL AND (UPPER(cod) "
    "LIKE REPLACE(UPPER(:pcod), ' ', '%') OR cod IS NULL))) "
    "AND (cr.idreper = 0 OR cr.idreper IN (SELECT n2.idreper FROM nomenclator AS n2 LEFT JOIN denreper AS d2 ON "
    "n2.iddenreper = d2.iddenreper WHERE n2.nuafisa IS NULL AND UPPER(d2.denreper_ro) LIKE "
    "REPLACE(UPPER(:pdenreper_ro), ' ', '%'))) "
    "ORDER BY den, dencoeficient, denfirma, denreper_ro";

// Shared confirmation for the handlers that delete a link or change its date; they go on only when
// it returns true, which takes an explicit Yes.
bool intreabaModifCoeficientProdusGestFirma(const QString &text)
{
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Mesaj");
    r.text = text;
    r.icon = platform::ui::Icon::Warning;
    r.buttons = platform::ui::Yes | platform::ui::No;
    // No is the preselected button, so pressing Enter by reflex does not confirm a change to the
    // data.
    r.defaultButton = platform::ui::No;
    return platform::ui::ask(r) == platform::ui::Yes;
}

// Stops at the first field that holds something other than white space, so one filled filter is
// enough. Fields with only spaces count as empty, and so does an empty list.
bool completat(std::initializer_list<QLineEdit *> campuri)
{
    for (QLineEdit *e : campuri)
        if (!e->text().trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

// Creates the queries and widgets, lays them out and connects the signals, but opens no query
// itself; the data arrives when FormShow calls deschideListe.
TmodifCoeficientProdusGestFirmaFM::TmodifCoeficientProdusGestFirmaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifCoeficientProdusGestFirmaFM"));
    setWindowTitle(QStringLiteral("Asociaza/Schimba Coeficient discount/Produs/Gestiune/Firma"));
    resize(1150, 760);
    // All the queries of this form share the connection owned by the main window, so principalFM()
    // must already be usable when the form is created.
    platform::Database &db = principalFM()->facturareDB;
    gestiuneQ = new platform::Query(db, this);
    gestiuneQ->setSql(QStringLiteral("SELECT * FROM gestiune ORDER BY den"));
    // No SQL is given here because incarcaListaProduse sets the text and its parameters before
    // each opening; listaAsocieriQ is handled the same way by its own loader.
    nomenclatorQ = new platform::Query(db, this);
    coeficientiQ = new platform::Query(db, this);
    // The computed sirafisat column is the text shown in the combo: a procent of 10 with the
    // description "Client" reads "10% = Client". The key stays idcoef, so the wording can change
    // without affecting what is saved.
    coeficientiQ->setSql(QStringLiteral(
        "SELECT *,  procent ||'% = ' || trim(descrcoef) AS sirafisat FROM coeficienti order by procent"));
    listaAsocieriQ = new platform::Query(db, this);

    codEB = new QLineEdit(this);
    denEB = new QLineEdit(this);
    afiseazaToateProduseleCB = new QCheckBox(QStringLiteral("Afiseaza Toate Produsele"), this);
    // The three "show all" boxes start disabled because the filters start empty;
    // activeazaFiltreToate enables each one once its own group of filters has text.
    afiseazaToateProduseleCB->setEnabled(false);
    gestiuneDBLCB = new platform::ui::LookupCombo(this);
    gestiuneDBLCB->setDataset(gestiuneQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    nomenclatorDBG = new platform::ui::DbGrid(this);
    nomenclatorDBG->setDataset(nomenclatorQ);
    (new ColoaneLista(nomenclatorDBG))
        ->seteaza({{QStringLiteral("cod"), QStringLiteral("Cod"), 80},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Denumire reper"), 220},
                   {QStringLiteral("um"), QStringLiteral("UM"), 40},
                   {QStringLiteral("pret"), QStringLiteral("Pret FARA TVA"), 80},
                   {QStringLiteral("codvaluta"), QStringLiteral("Pret CU TVA"), 60}});
    coeficientiDBLCB = new platform::ui::LookupCombo(this);
    coeficientiDBLCB->setDataset(coeficientiQ, QStringLiteral("idcoef"), QStringLiteral("sirafisat"));
    // Without this policy Qt does not emit customContextMenuRequested, and the connection below
    // would never open PopupMenu2.
    coeficientiDBLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(this);
    Definestecoeficient1 = PopupMenu2->addAction(QStringLiteral("Defineste coeficient"));
    Edit1 = new QLineEdit(this);
    Edit1->setToolTip(QStringLiteral("Filtreaza dupa denumire firma"));
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    afiseazaToateFirmeleCB = new QCheckBox(QStringLiteral("Afiseaza Toate Firmele"), this);
    afiseazaToateFirmeleCB->setEnabled(false);
    listaFirmeLV = new platform::ui::ListView(this);
    reguliPret::pregatesteListaFirme(listaFirmeLV);
    dataEB = new QLineEdit(this);
    toateFirmeleCB = new QCheckBox(QStringLiteral("Discount-ul se aplica pentru TOATE FIRMELE"), this);
    toateProduseleCB
        = new QCheckBox(QStringLiteral("Discountul se aplica pentru TOATE PRODUSELE din gestiunea selectata"), this);
    modifBB = new QPushButton(QStringLiteral("SALVEAZA ASOCIERI"), this);
    listaAsocieriDBG = new platform::ui::DbGrid(this);
    listaAsocieriDBG->setDataset(listaAsocieriQ);
    (new ColoaneLista(listaAsocieriDBG))
        ->seteaza({{QStringLiteral("den"), QStringLiteral("Gestiunea"), 120},
                   {QStringLiteral("procent"), QStringLiteral("Procent"), 60},
                   {QStringLiteral("dencoeficient"), QStringLiteral("Coeficient"), 160},
                   {QStringLiteral("denfirma"), QStringLiteral("Firma"), 180},
                   {QStringLiteral("cod"), QStringLiteral("Cod"), 80},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Denumire reper"), 200},
                   {QStringLiteral("dataend"), QStringLiteral("Pana la data"), 80}});
    // Needed for the same signal on the grid, which opens the menu for deleting a link or changing
    // its date.
    listaAsocieriDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    Edit5 = new QLineEdit(this);
    Edit5->setPlaceholderText(QStringLiteral("Filtru Gestiune"));
    Edit6 = new QLineEdit(this);
    Edit6->setPlaceholderText(QStringLiteral("Filtru Coeficient"));
    Edit7 = new QLineEdit(this);
    Edit7->setPlaceholderText(QStringLiteral("Filtru Denumire Firma"));
    Edit8 = new QLineEdit(this);
    Edit8->setPlaceholderText(QStringLiteral("Filtru Cod Reper"));
    Edit9 = new QLineEdit(this);
    Edit9->setPlaceholderText(QStringLiteral("Filtru Denumire Reper"));
    afiseazaToateAsocierileCB = new QCheckBox(QStringLiteral("Afiseaza Toate asocierile"), this);
    afiseazaToateAsocierileCB->setEnabled(false);
    PopupMenu1 = new QMenu(this);
    Stergeasocierea1 = PopupMenu1->addAction(QStringLiteral("Sterge asocierea ..."));
    Schimbadatadevalabilitate1 = PopupMenu1->addAction(QStringLiteral("Schimba data de valabilitate ..."));
    Permanentfaradata1 = PopupMenu1->addAction(QStringLiteral("Permanent (fara data) ..."));
    BitBtn4 = new QPushButton(QStringLiteral("Excel"), this);
    BitBtn4->setToolTip(QStringLiteral("Exporta in fisier EXCEL lista"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    // The inner layouts are created without a parent; addLayout hands them over to the outer ones,
    // and the last layout is installed on the form itself.
    auto *produse = new QGridLayout;
    produse->addWidget(new QLabel(QStringLiteral("Cod"), this), 0, 0);
    produse->addWidget(codEB, 0, 1);
    produse->addWidget(new QLabel(QStringLiteral("Denumire produs"), this), 0, 2);
    produse->addWidget(denEB, 0, 3);
    produse->addWidget(afiseazaToateProduseleCB, 1, 1, 1, 3);
    produse->addWidget(new QLabel(QStringLiteral("Gestiunea"), this), 2, 0);
    produse->addWidget(gestiuneDBLCB, 2, 1, 1, 3);
    auto *stanga = new QVBoxLayout;
    stanga->addLayout(produse);
    stanga->addWidget(nomenclatorDBG, 1);
    auto *coef = new QHBoxLayout;
    coef->addWidget(new QLabel(QStringLiteral("Coeficient discount/adaos"), this));
    coef->addWidget(coeficientiDBLCB, 1);
    stanga->addLayout(coef);
    auto *firme = new QGridLayout;
    firme->addWidget(new QLabel(QStringLiteral("Firma"), this), 0, 0);
    firme->addWidget(Edit1, 0, 1);
    firme->addWidget(Edit2, 0, 2);
    firme->addWidget(Edit3, 0, 3);
    firme->addWidget(Edit4, 0, 4);
    firme->addWidget(afiseazaToateFirmeleCB, 1, 1, 1, 4);
    auto *panou = new QGridLayout;
    panou->addWidget(new QLabel(QStringLiteral("Valabil pana la data"), this), 0, 0);
    panou->addWidget(dataEB, 0, 1);
    panou->addWidget(new QLabel(QStringLiteral("(Necompletat = durata nelimitata)"), this), 0, 2);
    panou->addWidget(toateFirmeleCB, 1, 0, 1, 3);
    panou->addWidget(toateProduseleCB, 2, 0, 1, 3);
    panou->addWidget(modifBB, 3, 2);
    auto *dreapta = new QVBoxLayout;
    dreapta->addLayout(firme);
    dreapta->addWidget(listaFirmeLV, 1);
    dreapta->addLayout(panou);
    auto *corp = new QHBoxLayout;
    corp->addLayout(stanga, 1);
    corp->addLayout(dreapta, 1);
    auto *filtre = new QHBoxLayout;
    filtre->addWidget(new QLabel(QStringLiteral("Lista asocieri existente"), this));
    for (QLineEdit *e : {Edit5, Edit6, Edit7, Edit8, Edit9})
        filtre->addWidget(e);
    filtre->addWidget(afiseazaToateAsocierileCB);
    auto *jos = new QHBoxLayout;
    jos->addWidget(BitBtn4);
    jos->addStretch();
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    // The stretch factors share the spare height 3 to 2 between the selection area and the list of
    // links, so the upper part gets three fifths of it.
    layout->addLayout(corp, 3);
    layout->addLayout(filtre);
    layout->addWidget(listaAsocieriDBG, 2);
    layout->addLayout(jos);

    // Each group of filters reloads only its own list, but refreshes the state of all three "show
    // all" boxes first. The key code passed to the handler is not used.
    for (QLineEdit *e : {codEB, denEB})
        laTastaEliberata(e, [this](int) {
            activeazaFiltreToate();
            incarcaListaProduse();
        });
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4})
        laTastaEliberata(e, [this](int) {
            activeazaFiltreToate();
            incarcaListaFirme();
        });
    for (QLineEdit *e : {Edit5, Edit6, Edit7, Edit8, Edit9})
        laTastaEliberata(e, [this](int) {
            activeazaFiltreToate();
            incarcaListaAsocieri();
        });
    // The clicked signal follows a user's click and not setChecked, so ticking these boxes from
    // code would not reload the lists.
    connect(afiseazaToateProduseleCB, &QCheckBox::clicked, this, [this] { incarcaListaProduse(); });
    connect(afiseazaToateFirmeleCB, &QCheckBox::clicked, this, [this] { incarcaListaFirme(); });
    connect(afiseazaToateAsocierileCB, &QCheckBox::clicked, this, [this] { incarcaListaAsocieri(); });
    // The activated signal comes only from a choice made by the user. It moves gestiuneQ to the
    // chosen warehouse, since the product list and the save read the warehouse from that query and
    // not from the combo. Setting the combo from code does not pass through here.
    connect(gestiuneDBLCB, &QComboBox::activated, this, [this] {
        gestiuneQ->locate(QStringLiteral("idgestiune"), gestiuneDBLCB->keyValue());
    });
    // Links the warehouse row to the product grid: any move reported by gestiuneQ reloads the
    // products, whatever caused it.
    connect(gestiuneQ, &platform::Query::moved, this, [this] { gestiuneDSDataChange(); });
    laMouseEliberat(dataEB, [this] { reguliPret::alegeData(dataEB); });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(coeficientiDBLCB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(coeficientiDBLCB->mapToGlobal(p)); });
    connect(Definestecoeficient1, &QAction::triggered, this, [this] { Definestecoeficient1Click(); });
    // For a scroll area, Qt gives the position in viewport coordinates, so the viewport does the
    // mapping; mapping through the grid itself would shift the menu by the header and frame. The
    // combo above has no viewport and maps directly.
    connect(listaAsocieriDBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(listaAsocieriDBG->viewport()->mapToGlobal(p)); });
    connect(Stergeasocierea1, &QAction::triggered, this, [this] { Stergeasocierea1Click(); });
    connect(Schimbadatadevalabilitate1, &QAction::triggered, this, [this] { Schimbadatadevalabilitate1Click(); });
    connect(Permanentfaradata1, &QAction::triggered, this, [this] { Permanentfaradata1Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

// Nothing has to be released by hand: the widgets, menus and queries are created with the form as
// parent, and Qt deletes them together with it.
TmodifCoeficientProdusGestFirmaFM::~TmodifCoeficientProdusGestFirmaFM() = default;

// Runs at each showing; deschideListe itself decides what has to be opened for the first time and
// what is only read again.
void TmodifCoeficientProdusGestFirmaFM::FormShow()
{
    deschideListe(true);
}

// With false it closes the four queries, empties the partner list and clears m_deschisa, so the
// next call with true does the full opening again. With true the order matters: the warehouses are
// opened before the products, which are filtered by the current warehouse row.
void TmodifCoeficientProdusGestFirmaFM::deschideListe(bool deschide)
{
    if (!deschide) {
        for (platform::Query *q : {coeficientiQ, gestiuneQ, nomenclatorQ, listaAsocieriQ})
            q->close();
        listaFirmeLV->clear();
        m_deschisa = false;
        return;
    }
    // The coefficient, warehouse and association lists stay open from one
    // showing to the next; partners and products are read again.
    const bool prima = !m_deschisa || !coeficientiQ->isActive();
    if (prima) {
        coeficientiQ->open();
        coeficientiDBLCB->reload();
    }
    // Must come after the filters keep their text from the previous showing, so the boxes match
    // what is already typed.
    activeazaFiltreToate();
    incarcaListaFirme();
    if (prima) {
        gestiuneQ->open();
        gestiuneDBLCB->reload();
    }
    // Called explicitly because on later showings gestiuneQ is not reopened, so the products would
    // otherwise keep their old rows.
    incarcaListaProduse();
    if (prima)
        incarcaListaAsocieri();
    // On each showing both combos are set to the key of their query's current row. For the
    // warehouse this keeps the combo in step with the row that the product list and the save use.
    // The isEmpty tests avoid reading a field when there is no row.
    if (!coeficientiQ->isEmpty())
        coeficientiDBLCB->setKeyValue(coeficientiQ->field(QStringLiteral("idcoef")).asString());
    if (!gestiuneQ->isEmpty())
        gestiuneDBLCB->setKeyValue(gestiuneQ->field(QStringLiteral("idgestiune")).asString());
    // Set last, so an exception thrown while opening leaves the flag as it was and the next
    // showing of a new form tries the full opening again.
    m_deschisa = true;
}

// Only enables or disables the boxes. A box that becomes disabled keeps its tick, and the loaders
// look at the tick and not at the enabled state.
void TmodifCoeficientProdusGestFirmaFM::activeazaFiltreToate()
{
    afiseazaToateFirmeleCB->setEnabled(completat({Edit1, Edit2, Edit3, Edit4}));
    afiseazaToateProduseleCB->setEnabled(completat({codEB, denEB}));
    afiseazaToateAsocierileCB->setEnabled(completat({Edit5, Edit6, Edit7, Edit8, Edit9}));
}

// Passes the four filter texts in a fixed order to reguliPret::incarcaFirme, together with the
// state of the "show all" box; the query itself is kept there.
void TmodifCoeficientProdusGestFirmaFM::incarcaListaFirme()
{
    reguliPret::incarcaFirme(listaFirmeLV, {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()},
                             afiseazaToateFirmeleCB->isChecked());
}

// Rebuilds the product list for the current warehouse. The INNER JOIN on gest_nom leaves only
// products recorded in that warehouse, with the price held there. COALESCE keeps products without
// a code when the pattern accepts an empty text. The query is closed before its SQL changes, and
// the parameters are set after the SQL that names them.
void TmodifCoeficientProdusGestFirmaFM::incarcaListaProduse()
{
    nomenclatorQ->close();
    nomenclatorQ->setSql(QStringLiteral(
        "SELECT n.idreper, n.cod, dr.denreper_ro, n.um, gn.pret, gn.codvaluta FROM nomenclator AS n INNER JOIN "
        "gest_nom AS gn ON n.idreper = gn.idreper LEFT JOIN denreper AS dr ON n.iddenreper = dr.iddenreper WHERE "
        "gn.idgestiune = :pidgestiune AND UPPER(COALESCE(n.cod, '')) LIKE REPLACE(UPPER(:pcod), ' ', '%') AND "
        "UPPER(dr.denreper_ro) LIKE REPLACE(UPPER(:pdenreper_ro), ' ', '%') ORDER BY dr.denreper_ro"));
    const bool toate = afiseazaToateProduseleCB->isChecked();
    // The warehouse field is read only if gestiuneQ is open and has rows; otherwise -1 is sent, so
    // the query still gets a value and no field is read without a row.
    nomenclatorQ->setParam(QStringLiteral("pidgestiune"),
                           gestiuneQ->isActive() && !gestiuneQ->isEmpty()
                               ? gestiuneQ->field(QStringLiteral("idgestiune")).asInteger()
                               : -1);
    // With the box ticked, both patterns become %%, which matches any text that is not null, so
    // the typed filters stay on screen but have no effect.
    nomenclatorQ->setParam(QStringLiteral("pcod"), toate ? QStringLiteral("%%") : reguliPret::tipar(codEB->text()));
    nomenclatorQ->setParam(QStringLiteral("pdenreper_ro"),
                           toate ? QStringLiteral("%%") : reguliPret::tipar(denEB->text()));
    nomenclatorQ->open();
}

void TmodifCoeficientProdusGestFirmaFM::gestiuneDSDataChange()
{
    incarcaListaProduse();
}

// Reads the links again with the five filters. The closing, the SQL and the parameters follow the
// same order as for the products.
void TmodifCoeficientProdusGestFirmaFM::incarcaListaAsocieri()
{
    listaAsocieriQ->close();
    listaAsocieriQ->setSql(QString::fromLatin1(kSqlAsocieri));
    const bool toate = afiseazaToateAsocierileCB->isChecked();
    // Pairs each placeholder of kSqlAsocieri with the field that fills it. The names must match
    // the SQL exactly, so a new filter needs a change in both places.
    const QList<QPair<QString, QLineEdit *>> filtre = {{QStringLiteral("pden"), Edit5},
                                                       {QStringLiteral("pdescrcoef"), Edit6},
                                                       {QStringLiteral("pdenfirma"), Edit7},
                                                       {QStringLiteral("pcod"), Edit8},
                                                       {QStringLiteral("pdenreper_ro"), Edit9}};
    for (const auto &f : filtre)
        listaAsocieriQ->setParam(f.first, toate ? QStringLiteral("%%") : reguliPret::tipar(f.second->text()));
    listaAsocieriQ->open();
}

// Adds one link for each ticked partner, or a single link with partner 0 when the "all partners"
// box is ticked. With product 57, warehouse 3 and partners 12 and 40 ticked, it inserts (57, 3,
// 12) and (57, 3, 40); with the box ticked, only (57, 3, 0). Nothing is inserted while the partner
// list is empty.
void TmodifCoeficientProdusGestFirmaFM::modifBBClick()
{
    if (listaFirmeLV->itemCount() == 0)
        return;
    // The date is converted once, before the loop, so all the rows of one save carry the same end
    // of validity.
    const QVariant data = reguliPret::dataSql(dataEB->text());
    platform::Query q(principalFM()->facturareDB);
    // DEFAULT lets the database number the row; that idinreg is what later identifies the link for
    // deletion or a date change.
    q.setSql(QStringLiteral("INSERT INTO coefreperegestfirma ( idinreg, idcoef, idreper, idgest, idfirma, dataend) "
                            "\t\t\t VALUES ( DEFAULT, :pidcoef, :pidreper, :pidgest, :pidfirma, :pdata)"));
    // Sets all five parameters again before each insert, since the same query object is reused for
    // the partners in turn. Ticking the "all products" box sends product 0, the value that
    // kSqlAsocieri shows as "Toate Produsele".
    auto leaga = [&](int idFirma) {
        q.setParam(QStringLiteral("pidcoef"), coeficientiDBLCB->keyValue().toInt());
        q.setParam(QStringLiteral("pidreper"),
                   toateProduseleCB->isChecked() || nomenclatorQ->isEmpty()
                       ? 0
                       : nomenclatorQ->field(QStringLiteral("idreper")).asInteger());
        // The variant built from the type alone is a null that still carries the int type, so the
        // database receives NULL and not 0.
        q.setParam(QStringLiteral("pidgest"), gestiuneQ->isEmpty()
                                                  ? QVariant(QMetaType::fromType<int>())
                                                  : QVariant(gestiuneQ->field(QStringLiteral("idgestiune")).asInteger()));
        q.setParam(QStringLiteral("pidfirma"), idFirma);
        q.setParam(QStringLiteral("pdata"), data);
    };
    if (toateFirmeleCB->isChecked()) {
        try {
            leaga(0);
            q.exec();
        } catch (const platform::DbError &) {
            platform::ui::warning(QStringLiteral("Exista deja asocierea la Toate firmele "));
        }
    } else {
        // The try block sits inside the loop, so a refused insert is reported for that partner and
        // the remaining ones are still processed. Links already inserted are not undone here.
        for (int idFirma : reguliPret::firmeBifate(listaFirmeLV)) {
            try {
                leaga(idFirma);
                q.exec();
            } catch (const platform::DbError &) {
                platform::ui::warning(QStringLiteral("Asocierea deja exista!"));
            }
        }
    }
    // The date is cleared so that it does not carry over to the next save; the partner ticks and
    // the two "all" boxes are left as they are.
    dataEB->clear();
    incarcaListaAsocieri();
}

// The emptiness test comes first, so the question is not asked when there is no row to delete. The
// row is found by idinreg, which removes one link even if others share its product or partner.
void TmodifCoeficientProdusGestFirmaFM::Stergeasocierea1Click()
{
    if (listaAsocieriQ->isEmpty() || !intreabaModifCoeficientProdusGestFirma(QStringLiteral("ATENTIE!\r\nDoriti stegerea asocierii selectate?")))
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM coefreperegestfirma WHERE idinreg = :pidinreg"));
    q.setParam(QStringLiteral("pidinreg"), listaAsocieriQ->field(QStringLiteral("idinreg")).asInteger());
    q.exec();
    // Refreshes the query that is already set up, so the SQL and filter values of the last load
    // stay in force.
    office::reimprospateazaSetDate(listaAsocieriQ);
}

// Writes the end date of the current link and refreshes the list. The callers must first check
// that the list is not empty, because idinreg is read from its current row. A null date means
// unlimited validity, as the label beside the date field says.
void TmodifCoeficientProdusGestFirmaFM::schimbaDataEnd(const QVariant &data)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE coefreperegestfirma SET dataend = :pdataend WHERE idinreg = :pidinreg"));
    q.setParam(QStringLiteral("pdataend"), data);
    q.setParam(QStringLiteral("pidinreg"), listaAsocieriQ->field(QStringLiteral("idinreg")).asInteger());
    q.exec();
    office::reimprospateazaSetDate(listaAsocieriQ);
}

void TmodifCoeficientProdusGestFirmaFM::Schimbadatadevalabilitate1Click()
{
    if (listaAsocieriQ->isEmpty())
        return;
    // The calendar is modal, so citesteData is called only after it closes. The question comes
    // after the choice, and answering No leaves the link unchanged.
    platform::ui::showModal(calendarFM());
    const QDate data = calendarFM()->citesteData();
    if (intreabaModifCoeficientProdusGestFirma(QStringLiteral("ATENTIE!\r\nDoriti modificarea datei de valabilitate a asocierii?")))
        schimbaDataEnd(data);
}

// Uses the same update as the date change, but with a null that carries the date type, which
// removes the limit from the link.
void TmodifCoeficientProdusGestFirmaFM::Permanentfaradata1Click()
{
    if (listaAsocieriQ->isEmpty())
        return;
    if (intreabaModifCoeficientProdusGestFirma(QStringLiteral(
            "ATENTIE!\r\nDoriti doriti ca asocierea selectata sa fie PERMANENTA in timp (NELIMITATA)?")))
        schimbaDataEnd(QVariant(QMetaType::fromType<QDate>()));
}

// Reopens the coefficient list after its window has been used, so that new or changed coefficients
// appear in the combo. The window is opened only if the command is linked; the list is read again
// either way.
void TmodifCoeficientProdusGestFirmaFM::Definestecoeficient1Click()
{
    // The coefficient list is kept by the window of the "Coeficienti" command.
    const QString ales = coeficientiDBLCB->keyValue();
    if (principalFM()->esteComandaLegata(QStringLiteral("Coeficienti1")))
        deschideComandaMeniu(QStringLiteral("Coeficienti1"));
    coeficientiQ->close();
    coeficientiQ->open();
    coeficientiDBLCB->reload();
    coeficientiDBLCB->setKeyValue(ales);
}

// Exports from the grid itself, with no separate query here, so the source is the list as
// currently loaded with its filters.
void TmodifCoeficientProdusGestFirmaFM::BitBtn4Click()
{
    office::exportaGridInExcel(listaAsocieriDBG, QStringLiteral("Lista DISCOUNT/Produs/Gestiune/Firma"), QString());
}

// Closes the window without calling deschideListe(false), so the queries stay open and the next
// showing of the same form takes the shorter path.
void TmodifCoeficientProdusGestFirmaFM::iesireBBClick()
{
    close();
}

// Access point for callers; the form object is obtained from platform::ui::instance and no pointer
// to it is kept here.
TmodifCoeficientProdusGestFirmaFM *modifCoeficientProdusGestFirmaFM()
{
    return platform::ui::instance<TmodifCoeficientProdusGestFirmaFM>();
}
