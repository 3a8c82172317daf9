/*
 * Maintains the codes that firms use for catalogue products, stored in nomenclatorcodreperfirma.
 * afiseazaBBClick fills the firm list; moving in or reopening that list makes incarcaListaProduse
 * rebuild the product list for the current firm, and moving in the product list makes
 * afiseazaAsociereCurenta fill the panel below. The current rows of the two queries are the shared
 * state: saving a code and closing, reopening or deleting a firm act on the rows current at that
 * moment. Code editing is unlocked by a checkbox and locked again after a save.
 */
#include "catalog/asociazaCodInternCodFirma.h"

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
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// No is the default button, so a stray Enter does not confirm. Only an explicit Yes returns true;
// leaving the dialog in another way counts as refusal.
bool intreaba(const QString &text, const QString &titlu)
{
    platform::ui::DialogRequest r;
    r.caption = titlu;
    r.text = text;
    r.icon = platform::ui::Icon::Warning;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = platform::ui::No;
    return platform::ui::ask(r) == platform::ui::Yes;
}

// Runs a count on a query of its own, so the cursors of the two lists stay where they are. The
// statement must name its parameter :pidfirma and return the number in its first column. No test
// for an empty result is needed, because count(*) yields a row even when nothing matches.
int numara(const QString &sql, int idFirma)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.open();
    return q.field(0).asInteger();
}

} // namespace

// principalFM() must already exist, since both queries are bound to its facturareDB here. Signals
// are connected last, once the widgets and queries used by their handlers have been created.
TasociazaCodInternCodFirmaFM::TasociazaCodInternCodFirmaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("asociazaCodInternCodFirmaFM"));
    setWindowTitle(QStringLiteral("Asociere cod intern - cod firma pentru repere"));
    resize(1200, 700);
    platform::Database &db = principalFM()->facturareDB;
    listaFirmeQ = new platform::Query(db, this);
    nomenclatorQ = new platform::Query(db, this);

    Edit1 = new QLineEdit(this);
    Edit1->setToolTip(QStringLiteral("Dublu click - sterge tot din aceasta casuta de editare"));
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    firmeInchiseCB = new QCheckBox(QStringLiteral("Afiseaza si firmele inchise"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaFirmeQ);
    // Kept in a member because FormShow later changes the width of the zona column. The helper for
    // the product grid is set up once and not kept.
    m_coloaneFirme = new ColoaneLista(DBGrid1);
    m_coloaneFirme->seteaza({{QStringLiteral("denfirma"), QStringLiteral("Denumire firma"), 200},
                   {QStringLiteral("codfiscal"), QStringLiteral("Cod Fiscal"), 80},
                   {QStringLiteral("nrregcom"), QStringLiteral("Nr.Reg.Comertului"), 90},
                   {QStringLiteral("adrfirma"), QStringLiteral("Adresa firma"), 160},
                   {QStringLiteral("denjudet"), QStringLiteral("Judet"), 80},
                   {QStringLiteral("dentara"), QStringLiteral("Tara"), 60},
                   {QStringLiteral("zona"), QStringLiteral("Zona"), 70},
                   {QStringLiteral("contanalitic"), QStringLiteral("Cont Analitic"), 80}});
    // Firms with an enddate, that is closed ones, are drawn in red. The value is read with fieldAt
    // for the row being painted; field() would give the value of the current row and colour the
    // whole list alike.
    DBGrid1->setItemDelegate(new StilRanduri(
        [this](int rand, int, QStyleOptionViewItem &o) {
            if (!listaFirmeQ->fieldAt(rand, listaFirmeQ->fieldIndex(QStringLiteral("enddate"))).isNull())
                o.palette.setColor(QPalette::Text, Qt::red);
        },
        DBGrid1));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(this);
    StergeFirmadacanuaufostemisedocumentepentruaceastafirma1 = PopupMenu2->addAction(
        QStringLiteral("Sterge Firma") + QString(32, QLatin1Char(' '))
        + QStringLiteral("- daca nu au fost emise documente pentru aceasta firma"));
    Inchidefirma1 = PopupMenu2->addAction(QStringLiteral("Inchide Firma") + QString(31, QLatin1Char(' '))
                                          + QStringLiteral("- nu mai afiseaza in lista"));
    Deschidefirma1 = PopupMenu2->addAction(QStringLiteral("Deschide Firma") + QString(28, QLatin1Char(' '))
                                           + QStringLiteral("- afiseaza in liste"));
    BitBtn1 = new QPushButton(QStringLiteral("Excel"), this);
    BitBtn1->setToolTip(QStringLiteral("Obtine lista firme in fisier Excel"));
    codEB = new QLineEdit(this);
    codEB->setMaxLength(30);
    denEB = new QLineEdit(this);
    denEB->setMaxLength(250);
    toateRB = new QRadioButton(QStringLiteral("Toate"), this);
    // Qt keeps radio buttons with the same parent exclusive, so with this initial choice one of
    // the three is on. incarcaListaProduse relies on it: it tests the other two and takes neither
    // as no filter.
    toateRB->setChecked(true);
    cuAsocieriRB = new QRadioButton(QStringLiteral("Doar cele cu asocieri"), this);
    faraAsocieriRB = new QRadioButton(QStringLiteral("Doar cele FARA asocieri"), this);
    nomenclatorDBG = new platform::ui::DbGrid(this);
    nomenclatorDBG->setDataset(nomenclatorQ);
    (new ColoaneLista(nomenclatorDBG))
        ->seteaza({{QStringLiteral("cod"), QStringLiteral("Cod reper"), 90},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Denumire reper"), 220},
                   {QStringLiteral("um"), QStringLiteral("UM"), 40},
                   {QStringLiteral("codreperfirma"), QStringLiteral("Cod reper firma"), 110}});
    BitBtn2 = new QPushButton(QStringLiteral("Excel"), this);
    BitBtn2->setToolTip(QStringLiteral("Obtine nomenclator produse in fisier Excel"));
    denFirmaLL = new QLabel(this);
    codProdusLL = new QLabel(this);
    denProdusLL = new QLabel(this);
    codReperFirmaEB = new QLineEdit(this);
    // Starts disabled, like the save button and the all-firms box, to match the unticked
    // permiteModificareCB. Later changes of this state go through permiteModificareCBClick.
    codReperFirmaEB->setEnabled(false);
    permiteModificareCB = new QCheckBox(QStringLiteral("Permite Modificare"), this);
    codToateFirmeleCB = new QCheckBox(QStringLiteral("Cod valabil pentru toate firmele (cod de bare)"), this);
    codToateFirmeleCB->setEnabled(false);
    salveazaAsociereBB = new QPushButton(QStringLiteral("Salveaza Asociere"), this);
    salveazaAsociereBB->setEnabled(false);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *firmeSus = new QHBoxLayout;
    firmeSus->addWidget(new QLabel(QStringLiteral("Cautare dupa denumirea firmei: "), this));
    firmeSus->addWidget(Edit1, 1);
    firmeSus->addWidget(afiseazaBB);
    auto *stanga = new QVBoxLayout;
    stanga->addWidget(new QLabel(QStringLiteral("Lista firme (contine)"), this));
    stanga->addLayout(firmeSus);
    stanga->addWidget(firmeInchiseCB);
    stanga->addWidget(DBGrid1, 1);
    stanga->addWidget(new QLabel(QStringLiteral("( click dreapta - modifica/sterge/agenda firma)"), this));
    stanga->addWidget(BitBtn1);
    auto *produseSus = new QGridLayout;
    produseSus->addWidget(new QLabel(QStringLiteral("Cod Produs"), this), 0, 0);
    produseSus->addWidget(codEB, 0, 1);
    produseSus->addWidget(new QLabel(QStringLiteral("Denumire Produs"), this), 0, 2);
    produseSus->addWidget(denEB, 0, 3);
    auto *filtre = new QHBoxLayout;
    filtre->addWidget(toateRB);
    filtre->addWidget(cuAsocieriRB);
    filtre->addWidget(faraAsocieriRB);
    auto *dreapta = new QVBoxLayout;
    dreapta->addLayout(produseSus);
    dreapta->addLayout(filtre);
    dreapta->addWidget(nomenclatorDBG, 1);
    dreapta->addWidget(BitBtn2);
    auto *corp = new QHBoxLayout;
    corp->addLayout(stanga, 1);
    corp->addLayout(dreapta, 1);
    auto *panou = new QFormLayout;
    panou->addRow(QStringLiteral("Firma"), denFirmaLL);
    panou->addRow(QStringLiteral("Cod produs"), codProdusLL);
    panou->addRow(QStringLiteral("Denumire"), denProdusLL);
    panou->addRow(QStringLiteral("Cod produs firma"), codReperFirmaEB);
    panou->addRow(permiteModificareCB);
    panou->addRow(codToateFirmeleCB);
    auto *jos = new QHBoxLayout;
    jos->addWidget(salveazaAsociereBB);
    jos->addStretch();
    jos->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(corp, 1);
    l->addLayout(panou);
    l->addLayout(jos);

    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    // The search runs again on key release, when the box already holds the new text. Enter also
    // moves the focus to the grid, so the arrow keys can go on from there.
    laTastaEliberata(Edit1, [this](int tasta) {
        afiseazaBBClick();
        if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter)
            DBGrid1->setFocus();
    });
    // Clearing the box from code releases no key, so the search has to be started explicitly.
    laDubluClick(Edit1, [this] {
        Edit1->clear();
        afiseazaBBClick();
    });
    // setText puts the cursor at the end, so its position is saved and restored. Typing b between
    // A and C gives AbC with the cursor at 2; setText moves it to 3 and the last line brings it
    // back to 2. There is no recursion, because setText does not emit textEdited.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int poz = Edit1->cursorPosition();
        Edit1->setText(t.toUpper());
        Edit1->setCursorPosition(poz);
    });
    connect(firmeInchiseCB, &QCheckBox::clicked, this, [this] { afiseazaBBClick(); });
    // The product list shows the codes of the current firm, so it must be rebuilt both when the
    // firm cursor moves and when the firm list is reopened, as a search may leave a different firm
    // current.
    connect(listaFirmeQ, &platform::Query::moved, this, [this] { incarcaListaProduse(); });
    connect(listaFirmeQ, &platform::Query::reopened, this, [this] { incarcaListaProduse(); });
    // Keeps the panel in step with the product cursor in the same two cases.
    connect(nomenclatorQ, &platform::Query::moved, this, [this] { afiseazaAsociereCurenta(); });
    connect(nomenclatorQ, &platform::Query::reopened, this, [this] { afiseazaAsociereCurenta(); });
    for (QRadioButton *r : {toateRB, cuAsocieriRB, faraAsocieriRB})
        connect(r, &QRadioButton::clicked, this, [this] { incarcaListaProduse(); });
    laTastaEliberata(codEB, [this](int) { incarcaListaProduse(); });
    laTastaEliberata(denEB, [this](int) { incarcaListaProduse(); });
    // Connected to clicked, which setChecked does not emit. Code that changes the box itself has
    // to call the handler too, as the save does.
    connect(permiteModificareCB, &QCheckBox::clicked, this, [this] { permiteModificareCBClick(); });
    connect(salveazaAsociereBB, &QPushButton::clicked, this, [this] { salveazaAsociereBBClick(); });
    // PopupMenu2Popup must run before the menu opens, since it decides which entries are visible.
    // The point is in viewport coordinates, as Qt delivers it for scroll areas, so it is mapped
    // from the viewport and not from the grid.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu2Popup();
        PopupMenu2->popup(DBGrid1->viewport()->mapToGlobal(p));
    });
    connect(StergeFirmadacanuaufostemisedocumentepentruaceastafirma1, &QAction::triggered, this,
            [this] { StergeFirmadacanuaufostemisedocumentepentruaceastafirma1Click(); });
    connect(Inchidefirma1, &QAction::triggered, this, [this] { Inchidefirma1Click(); });
    connect(Deschidefirma1, &QAction::triggered, this, [this] { Deschidefirma1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TasociazaCodInternCodFirmaFM::~TasociazaCodInternCodFirmaFM() = default;

// Counts the zones at each showing, so a first zone added in the meantime makes the column appear.
// With an empty zona table the column gets width 0.
void TasociazaCodInternCodFirmaFM::FormShow()
{
    platform::Query z(principalFM()->facturareDB);
    z.setSql(QStringLiteral("SELECT count(*) AS nr FROM zona"));
    z.open();
    m_coloaneFirme->seteazaLatime(QStringLiteral("zona"), z.field(0).asInteger() > 0 ? 70 : 0);
    afiseazaBBClick();
    Edit1->setFocus();
}

// With the firm query closed, idFirmaCurenta returns 0. FormShow opens the query again through
// afiseazaBBClick.
void TasociazaCodInternCodFirmaFM::FormClose(platform::ui::CloseAction &)
{
    listaFirmeQ->close();
}

// Returns 0 when the firm list is closed or empty. Callers take 0 as no firm chosen and test for
// it before they read other fields of the current row, so no real firm may have the id 0.
int TasociazaCodInternCodFirmaFM::idFirmaCurenta() const
{
    return listaFirmeQ->isActive() && !listaFirmeQ->isEmpty()
               ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger()
               : 0;
}

// Rebuilds the firm list from the search box and the closed-firms box. Spaces in the pattern
// become % in the SQL, so the words must appear in the typed order but may have other text between
// them. Reopening the query then triggers the product list through the signals.
void TasociazaCodInternCodFirmaFM::afiseazaBBClick()
{
    m_sqlFirme = QStringLiteral(
        "SELECT f.*, j.denjudet, t.dentara, (SELECT z.zona FROM zona z WHERE z.idzona = f.idzona) AS zona FROM firma f "
        "LEFT JOIN judet j ON f.codjudet = j.codjudet LEFT JOIN tara t ON f.codtara = t.codtara WHERE "
        "UPPER(f.denfirma) LIKE REPLACE(UPPER(:pdenfirma), ' ', '%') ");
    // A null enddate marks an open firm. The condition is appended to a WHERE that already has a
    // term, so it can begin with and.
    if (!firmeInchiseCB->isChecked())
        m_sqlFirme += QStringLiteral(" and enddate is null ");
    listaFirmeQ->close();
    // The sort order is added only here, which leaves m_sqlFirme ending in its conditions.
    listaFirmeQ->setSql(m_sqlFirme + QStringLiteral("order by denfirma"));
    listaFirmeQ->setParam(QStringLiteral("pdenfirma"), reguliPret::tipar(Edit1->text()));
    listaFirmeQ->open();
}

// Rebuilds the product list for the current firm. The firm test stands in the ON clause, not in
// WHERE, so products without a code for this firm stay in the list with a null codreperfirma. The
// filters below and the panel depend on that null.
void TasociazaCodInternCodFirmaFM::incarcaListaProduse()
{
    QString sql = QStringLiteral(
        "SELECT nom.*, dr.denreper_ro, nomcrf.codreperfirma FROM nomenclator AS nom LEFT JOIN denreper AS dr ON "
        "nom.iddenreper = dr.iddenreper LEFT OUTER JOIN nomenclatorcodreperfirma AS nomcrf ON nom.idreper = "
        "nomcrf.idreper AND nomcrf.idfirma = :pidfirma WHERE 1 = 1 ");
    // After the left join a null code means that this firm has no association for the product,
    // even if other firms have one.
    if (faraAsocieriRB->isChecked())
        sql += QStringLiteral(" AND codreperfirma IS NULL");
    else if (cuAsocieriRB->isChecked())
        sql += QStringLiteral(" AND codreperfirma IS NOT NULL");
    const QString cod = codEB->text().trimmed();
    const QString den = denEB->text().trimmed();
    if (!cod.isEmpty())
        sql += QStringLiteral(" AND UPPER(TRIM(nom.cod)) LIKE REPLACE(UPPER(TRIM(:pcod)), ' ', '%')");
    if (!den.isEmpty())
        sql += QStringLiteral(" AND UPPER(TRIM(dr.denreper_ro)) LIKE REPLACE(UPPER(TRIM(:pdenreper)), ' ', '%')");
    // Remembers the row before the query is closed, so that a reload after a save or a change of
    // firm does not throw the user back to the top.
    const int rand = nomenclatorQ->isActive() ? nomenclatorQ->recNo() : 0;
    nomenclatorQ->close();
    // The placeholders differ from one call to the next. Parameters of the previous statement are
    // dropped, and those for code and name are set below only when their conditions were added.
    nomenclatorQ->clearParams();
    nomenclatorQ->setSql(sql + QStringLiteral(" ORDER BY dr.denreper_ro"));
    // With no firm chosen this is 0, which matches no association, so the products are still
    // listed but with empty codes.
    nomenclatorQ->setParam(QStringLiteral("pidfirma"), idFirmaCurenta());
    if (!cod.isEmpty())
        nomenclatorQ->setParam(QStringLiteral("pcod"), reguliPret::tipar(cod));
    if (!den.isEmpty())
        nomenclatorQ->setParam(QStringLiteral("pdenreper"), reguliPret::tipar(den));
    nomenclatorQ->open();
    // Restores the position only if it fits the new result. Coming from row 12 to a result of 5
    // records, 12 < 5 fails and the cursor stays where open left it. The position is a row number,
    // not a product, so after a filter change it may be a different product.
    if (rand > 0 && rand < nomenclatorQ->recordCount())
        nomenclatorQ->setRecNo(rand);
    afiseazaAsociereCurenta();
}

// Copies the current firm and product into the panel, with blanks where a list has no row. It also
// overwrites codReperFirmaEB, so a code typed but not saved is replaced as soon as either cursor
// moves.
void TasociazaCodInternCodFirmaFM::afiseazaAsociereCurenta()
{
    denFirmaLL->setText(idFirmaCurenta() ? listaFirmeQ->field(QStringLiteral("denfirma")).asString() : QString());
    const bool are = nomenclatorQ->isActive() && !nomenclatorQ->isEmpty();
    codProdusLL->setText(are ? nomenclatorQ->field(QStringLiteral("cod")).asString() : QString());
    denProdusLL->setText(are ? nomenclatorQ->field(QStringLiteral("denreper_ro")).asString() : QString());
    codReperFirmaEB->setText(are ? nomenclatorQ->field(QStringLiteral("codreperfirma")).asString() : QString());
}

// The two counts are compared separately and not added: 5 documents and 5 invoices give false, 6
// documents alone give true. The invoices are counted only when the first test fails.
bool TasociazaCodInternCodFirmaFM::verificaDocumenteEmiseFirma(int idFirma)
{
    return numara(QStringLiteral("SELECT count(*) FROM doc WHERE idfirma = :pidfirma"), idFirma) > 5
           || numara(QStringLiteral("SELECT count(*) FROM factura WHERE idfirma = :pidfirma AND ajunsa = '9'"),
                     idFirma)
                  > 5;
}

// Shows either the close or the reopen entry, never both. Without a current firm the close entry
// is shown, and its handler returns at once for id 0.
void TasociazaCodInternCodFirmaFM::PopupMenu2Popup()
{
    const bool inchisa = idFirmaCurenta() && !listaFirmeQ->field(QStringLiteral("enddate")).isNull();
    Inchidefirma1->setVisible(!inchisa);
    Deschidefirma1->setVisible(inchisa);
}

// Single place that locks or unlocks the code box, the save button and the all-firms box according
// to permiteModificareCB.
void TasociazaCodInternCodFirmaFM::permiteModificareCBClick()
{
    const bool activ = permiteModificareCB->isChecked();
    codReperFirmaEB->setEnabled(activ);
    salveazaAsociereBB->setEnabled(activ);
    codToateFirmeleCB->setEnabled(activ);
    // Cleared on each switch, so that writing a code for every firm has to be chosen anew for each
    // edit.
    codToateFirmeleCB->setChecked(false);
}

// Saves the code for the current product, for one firm or for all of them. An empty code runs only
// the delete, which is how an association is removed. If a statement throws, the code after it is
// skipped: nothing is committed and editing stays unlocked.
void TasociazaCodInternCodFirmaFM::salveazaAsociereBBClick()
{
    if (!nomenclatorQ->isActive() || nomenclatorQ->isEmpty())
        return;
    // Ids and code are taken before the reload further down, which refills the panel and may
    // change the current row.
    const int idReper = nomenclatorQ->field(QStringLiteral("idreper")).asInteger();
    const int idFirma = idFirmaCurenta();
    const QString cod = codReperFirmaEB->text().trimmed();
    platform::Database &db = principalFM()->facturareDB;
    // The pair's rows go before the new one is written: at most one code per
    // product and partner, and a failure leaves the old code.
    platform::Transaction t(db);
    platform::Query q(db);
    // This branch ignores the chosen firm and replaces the codes that every firm had for the
    // product, including different ones entered singly.
    if (codToateFirmeleCB->isChecked()) {
        q.setSql(QStringLiteral("DELETE FROM nomenclatorcodreperfirma WHERE idreper = :pidreper"));
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.exec();
        if (!cod.isEmpty()) {
            platform::Query i(db);
            // INSERT from SELECT writes one row per firm: with 40 firms in the table, 40 rows with
            // the same code. Closed firms are included, as there is no test on enddate, but firms
            // added later do not get the code.
            i.setSql(QStringLiteral("INSERT INTO nomenclatorcodreperfirma (idfirma, idreper, codreperfirma) (SELECT "
                                    "idfirma, :pidreper, :pcodreperfirma FROM firma )"));
            i.setParam(QStringLiteral("pidreper"), idReper);
            i.setParam(QStringLiteral("pcodreperfirma"), cod);
            i.exec();
        }
    } else if (idFirma != 0) {
        // Both ids are in the condition, so other firms keep their codes for this product. With no
        // firm chosen neither branch runs and the commit has nothing to store.
        q.setSql(QStringLiteral(
            "DELETE FROM nomenclatorcodreperfirma WHERE idreper = :pidreper AND idfirma = :pidfirma "));
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pidfirma"), idFirma);
        q.exec();
        if (!cod.isEmpty()) {
            platform::Query i(db);
            i.setSql(QStringLiteral("INSERT INTO nomenclatorcodreperfirma (idreper, idfirma, codreperfirma) VALUES "
                                    "(:pidreper, :pidfirma, :pcodreperfirma) "));
            i.setParam(QStringLiteral("pidreper"), idReper);
            i.setParam(QStringLiteral("pidfirma"), idFirma);
            i.setParam(QStringLiteral("pcodreperfirma"), cod);
            i.exec();
        }
    }
    t.commit();
    // Rereads the codes so the grid shows the stored value. Under the filter for products without
    // associations, a product that has just received a code drops out of the list.
    incarcaListaProduse();
    permiteModificareCB->setChecked(false);
    // setChecked does not emit clicked, so the handler is called by hand to lock the fields again.
    permiteModificareCBClick();
}

// Deletes the current firm after two barriers: the count of its documents and a question to the
// user. The id is taken once at the start and used for the check and for both deletes.
void TasociazaCodInternCodFirmaFM::StergeFirmadacanuaufostemisedocumentepentruaceastafirma1Click()
{
    const int idFirma = idFirmaCurenta();
    if (idFirma == 0)
        return;
    // One document or one counted invoice is enough to refuse: 0 + 1 > 0. This is stricter than
    // verificaDocumenteEmiseFirma, which tolerates up to five of each.
    if (numara(QStringLiteral("SELECT (SELECT count(*) FROM doc WHERE idfirma = :pidfirma) + (SELECT count(*) FROM "
                              "factura WHERE idfirma = :pidfirma AND ajunsa = '9')"),
               idFirma)
        > 0) {
        platform::ui::warning(QStringLiteral("Au fost emise documente pentru aceasta firma. \nNu poate fi stearsa o "
                                             "firma pentru care s-au emis documente."),
                              QStringLiteral("Mesaj"));
        return;
    }
    if (!intreaba(QStringLiteral("Sigur doriti stergerea firmei : ")
                      + listaFirmeQ->field(QStringLiteral("denfirma")).asString() + QStringLiteral(" ? "),
                  QStringLiteral("Doriti stergerea firmei?")))
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        // The bank accounts go first because they refer to the firm. Both deletes share one
        // transaction, so if the firm cannot be deleted its accounts are not lost.
        platform::Transaction t(db);
        platform::Query c(db);
        c.setSql(QStringLiteral("delete from contbanca where idfirma=:pidfirma"));
        c.setParam(QStringLiteral("pidfirma"), idFirma);
        c.exec();
        platform::Query f(db);
        f.setSql(QStringLiteral("delete from firma where idfirma=:pidfirma"));
        f.setParam(QStringLiteral("pidfirma"), idFirma);
        f.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::warning(QStringLiteral("A aparut o eroare la stergerea firmei. "), QStringLiteral("Atentie"));
    }
    // Reached after success and after a caught error alike, so the list is reread in both cases.
    office::reimprospateazaSetDate(listaFirmeQ);
}

// Closing keeps the firm's row and only fills enddate, so its documents and codes remain.
// Deschidefirma1Click undoes it.
void TasociazaCodInternCodFirmaFM::Inchidefirma1Click()
{
    const int idFirma = idFirmaCurenta();
    if (idFirma == 0)
        return;
    if (!intreaba(QStringLiteral("Firma ") + listaFirmeQ->field(QStringLiteral("denfirma")).asString()
                      + QStringLiteral(" va fi inchisa cu data de azi. Continuati operatia de inchidere?"),
                  QStringLiteral("Mesaj")))
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        // now() is the time of the database server, not of the workstation.
        q.setSql(QStringLiteral("update firma set enddate=now() where idfirma=:pidfirma"));
        q.setParam(QStringLiteral("pidfirma"), idFirma);
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::warning(QStringLiteral("Eroare la inchiderea firmei!"), QStringLiteral("Mesaj"));
    }
    // Reopens with the statement and search text of the last search. The firm just closed
    // disappears unless closed firms are shown, in which case it turns red. The reopening also
    // reloads the products for the firm that is now current.
    listaFirmeQ->close();
    listaFirmeQ->open();
}

// Counterpart of Inchidefirma1Click. The menu offers it only for a firm with an enddate, so the
// firm list must be showing closed firms.
void TasociazaCodInternCodFirmaFM::Deschidefirma1Click()
{
    const int idFirma = idFirmaCurenta();
    if (idFirma == 0)
        return;
    if (!intreaba(QStringLiteral("Firma ") + listaFirmeQ->field(QStringLiteral("denfirma")).asString()
                      + QStringLiteral(" va fi deschisa. Continuati operatia de deschidere?"),
                  QStringLiteral("Mesaj")))
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        // Null is what the search and the colouring take as open, so the earlier closing date is
        // not kept.
        q.setSql(QStringLiteral("update firma set enddate=NULL where idfirma=:pidfirma"));
        q.setParam(QStringLiteral("pidfirma"), idFirma);
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::warning(QStringLiteral("Eroare la deschiderea firmei!"), QStringLiteral("Mesaj"));
    }
    listaFirmeQ->close();
    listaFirmeQ->open();
}

void TasociazaCodInternCodFirmaFM::BitBtn1Click()
{
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Lista Firme"), QString());
    office::reimprospateazaSetDate(listaFirmeQ);
}

// The title carries the firm's name because the codes in the grid belong to that firm. Without a
// firm it ends after the dash.
void TasociazaCodInternCodFirmaFM::BitBtn2Click()
{
    const QString firma = idFirmaCurenta() ? listaFirmeQ->field(QStringLiteral("denfirma")).asString() : QString();
    office::exportaGridInExcel(nomenclatorDBG, QStringLiteral("Nomenclator - ") + firma, QString());
    office::reimprospateazaSetDate(nomenclatorQ);
}

TasociazaCodInternCodFirmaFM *asociazaCodInternCodFirmaFM()
{
    return platform::ui::instance<TasociazaCodInternCodFirmaFM>();
}
