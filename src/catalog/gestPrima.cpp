/*
 * Shows the warehouses of table gestiune in a grid, where the user adds, edits, deletes, closes
 * and reopens them and switches their price and cash-register flags. FormShow opens the list
 * through deschideLista, and a key or mouse release in the grid copies the current row into the
 * boxes. The current row of gestQ is the target of edits and menu commands, which read it through
 * idGestiuneCurenta; idGestiune instead keeps the id last picked or saved. A successful write
 * refreshes gestQ, since the row colours and the menu state are read from it.
 */
#include "catalog/gestPrima.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/gestPrimaLocatii.h"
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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kMesaj = QStringLiteral("Mesaj");

void mesajFaraIcon(const QString &text, const QString &titlu)
{
    platform::ui::message(text, titlu, platform::ui::Icon::None);
}

QAction *separator(QMenu *meniu, const QString &nume)
{
    QAction *a = meniu->addSeparator();
    a->setObjectName(nume);
    return a;
}

} // namespace

TgestPrimaFM::TgestPrimaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("gestPrimaFM"));
    setWindowTitle(QStringLiteral("Preluare Gestiune"));
    resize(900, 560);

    platform::Database &db = principalFM()->facturareDB;
    gestQ = new platform::Query(db, this);

    Label1 = new QLabel(QStringLiteral("( click dreapta - sterge gestiunea selectata )"), this);
    Image1 = new QToolButton(this);
    Image1->setText(QStringLiteral("?"));
    Image1->setToolTip(QStringLiteral("HELP online"));
    gnEB = new QLineEdit(this);
    gnEB->setMaxLength(10);
    gn2EB = new QLineEdit(this);
    gn2EB->setMaxLength(80);
    ordineEB = new QLineEdit(this);
    gnSagaEB = new QLineEdit(this);
    gnSagaEB->setMaxLength(10);
    gn2SagaEB = new QLineEdit(this);
    gn2SagaEB->setMaxLength(80);
    Label7 = new QLabel(QStringLiteral("Daca se utilizeaza export in SAGA este recomandat sa se completeze cele doua campuri. Se intreaba contabilitatea care sunt valorile utilizate in programul SAGA"),
                        this);
    Label7->setWordWrap(true);
    modificaCB = new QCheckBox(QStringLiteral("Modifica codul, denumirea, ordinea gestiunii selectate"), this);
    modificaCB->setToolTip(QStringLiteral("Se va modifica codul si denumirea gestiunii selectate"));
    gnokBB = new QPushButton(QStringLiteral("Salvez"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(gestQ);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    BitBtn3 = new QPushButton(QStringLiteral("IESIRE"), this);

    m_coloane = new ColoaneLista(DBGrid1);
    // The first value is the field name in gestQ, the second the header text and the third the
    // width. DBGrid1TitleClick compares header texts, so renaming Cod Gestiune or Denumire
    // Gestiune here needs the same change there. The field xnucasamarcat is computed by the
    // statement in deschideLista.
    m_coloane->seteaza({{QStringLiteral("ordine"), QStringLiteral("Poz"), 40},
                        {QStringLiteral("cod"), QStringLiteral("Cod Gestiune"), 90},
                        {QStringLiteral("den"), QStringLiteral("Denumire Gestiune"), 220},
                        {QStringLiteral("infiintare"), QStringLiteral("Data Infiintare"), 90},
                        {QStringLiteral("desfiintare"), QStringLiteral("Inchisa la data"), 90},
                        {QStringLiteral("xnucasamarcat"), QStringLiteral("Nu prin casa de marcat"), 80},
                        {QStringLiteral("codgestiunesaga"), QStringLiteral("CodGestiuneSaga"), 90},
                        {QStringLiteral("dengestiunesaga"), QStringLiteral("DenGestiuneSaga"), 160}});
    // A warehouse whose sale price is not filled in automatically stands out.
    DBGrid1->setItemDelegate(new StilRanduri(
        [this](int rand, int, QStyleOptionViewItem &o) {
            // The index is looked up at each paint, so it stays right after the list is closed and
            // reopened; a negative one means the field is absent and the row keeps its normal
            // look. fieldAt reads the painted row, which need not be the current one.
            const int c = gestQ->fieldIndex(QStringLiteral("nucompletapret"));
            if (c < 0 || gestQ->fieldAt(rand, c).asInteger() != 1)
                return;
            o.backgroundBrush = QColor(0xFF, 0xFF, 0xE1); // clInfoBk
            o.palette.setColor(QPalette::Text, Qt::red);
        },
        DBGrid1));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto actiune = [this](const QString &nume, const QString &titlu) {
        QAction *a = PopupMenu1->addAction(titlu);
        a->setObjectName(nume);
        return a;
    };
    Stergegestiuneaselectatadacanuareproduse1 = actiune(QStringLiteral("Stergegestiuneaselectatadacanuareproduse1"),
                                                        QStringLiteral("Sterge gestiunea selectata ( daca nu are produse )"));
    N1 = separator(PopupMenu1, QStringLiteral("N1"));
    locatiiGestiune = actiune(QStringLiteral("locatiiGestiune"),
                              QStringLiteral("Preluare LOCATII (RAFT, ZONA, etc...) in gestiune"));
    N2 = separator(PopupMenu1, QStringLiteral("N2"));
    Incarcapretuldinnomenclator = actiune(QStringLiteral("Incarcapretuldinnomenclator"),
                                          QStringLiteral("La vanzare INCARCA automat pretul din nomenclator la produse"));
    NUIncarcapretuldinnomenclator = actiune(
        QStringLiteral("NUIncarcapretuldinnomenclator"),
        QStringLiteral("La vanzare NU INCARCA automat pretul din nomenclator la produse"));
    N3 = separator(PopupMenu1, QStringLiteral("N3"));
    InchidegestiuneaselectatanuseafiseazainlistapentrufacturareintocmireNIR1 = actiune(
        QStringLiteral("InchidegestiuneaselectatanuseafiseazainlistapentrufacturareintocmireNIR1"),
        QStringLiteral("Inchide gestiunea selectata (nu se afiseaza in lista pentru facturare, intocmire NIR, etc...)"));
    Deschidegestiuneaselectata1 = actiune(QStringLiteral("Deschidegestiuneaselectata1"),
                                          QStringLiteral("Deschide gestiunea selectata"));
    N4 = separator(PopupMenu1, QStringLiteral("N4"));
    Nupermitevanzareprincasademarcat1 = actiune(
        QStringLiteral("Nupermitevanzareprincasademarcat1"),
        QStringLiteral("Nu permite vanzare prin casa de marcat la gestiunea selectata"));
    Permitevanzareprincasademarcatlagestiuneaselectata1 = actiune(
        QStringLiteral("Permitevanzareprincasademarcatlagestiuneaselectata1"),
        QStringLiteral("Permite vanzare prin casa de marcat la gestiunea selectata"));

    auto *campuri = new QFormLayout;
    campuri->addRow(QStringLiteral("Cod Gestiune"), gnEB);
    campuri->addRow(QStringLiteral("Denumire Gestiune"), gn2EB);
    campuri->addRow(QStringLiteral("Ordinea din lista"), ordineEB);
    campuri->addRow(QStringLiteral("Cod Gestiune SAGA"), gnSagaEB);
    campuri->addRow(QStringLiteral("Denumire Gestiune SAGA"), gn2SagaEB);
    campuri->addRow(Label7);
    campuri->addRow(modificaCB);
    auto *sus = new QHBoxLayout;
    sus->addLayout(campuri, 1);
    auto *butoane = new QVBoxLayout;
    butoane->addWidget(Image1);
    butoane->addWidget(gnokBB);
    butoane->addStretch();
    sus->addLayout(butoane);
    auto *jos = new QHBoxLayout;
    jos->addWidget(Label1);
    jos->addStretch();
    jos->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(jos);

    // The code boxes turn letters to upper case as they are typed.
    auto majuscule = [](QLineEdit *e) {
        // textEdited fires for typing but not for setText, so this handler does not call itself,
        // and codes loaded from a row keep their case. setText moves the cursor to the end, so its
        // place is saved first; without that, typing a letter in the middle of AB12 would throw
        // the cursor behind the 2.
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            const int poz = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(poz);
        });
    };
    majuscule(gnEB);
    majuscule(gnSagaEB);

    connect(gnokBB, &QPushButton::clicked, this, [this] { gnokBBClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(Image1, &QToolButton::clicked, this, [this] { Image1Click(); });
    // The release comes after the press has moved the grid to its new row, so the boxes get that
    // row and not the one being left.
    laTastaEliberata(DBGrid1, [this](int) { DBGrid1KeyUp(); });
    laMouseEliberat(DBGrid1->viewport(), [this] { DBGrid1MouseUp(); });
    // The entries are fitted to the current row before the menu appears. The position is in
    // viewport coordinates, so the viewport does the mapping.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { DBGrid1TitleClick(m_coloane->titluColoana(c)); });
    connect(Stergegestiuneaselectatadacanuareproduse1, &QAction::triggered, this,
            [this] { Stergegestiuneaselectatadacanuareproduse1Click(); });
    connect(locatiiGestiune, &QAction::triggered, this, [this] { locatiiGestiuneClick(); });
    connect(Incarcapretuldinnomenclator, &QAction::triggered, this, [this] { IncarcapretuldinnomenclatorClick(); });
    connect(NUIncarcapretuldinnomenclator, &QAction::triggered, this, [this] { NUIncarcapretuldinnomenclatorClick(); });
    connect(InchidegestiuneaselectatanuseafiseazainlistapentrufacturareintocmireNIR1, &QAction::triggered, this,
            [this] { InchidegestiuneaselectatanuseafiseazainlistapentrufacturareintocmireNIR1Click(); });
    connect(Deschidegestiuneaselectata1, &QAction::triggered, this, [this] { Deschidegestiuneaselectata1Click(); });
    connect(Nupermitevanzareprincasademarcat1, &QAction::triggered, this,
            [this] { Nupermitevanzareprincasademarcat1Click(); });
    connect(Permitevanzareprincasademarcatlagestiuneaselectata1, &QAction::triggered, this,
            [this] { Permitevanzareprincasademarcatlagestiuneaselectata1Click(); });

    onKeyDown(gnEB, [this](int k, Qt::KeyboardModifiers) {
        if (k != Qt::Key_Return && k != Qt::Key_Enter)
            return false;
        gn2EB->setFocus();
        return true;
    });
    onKeyDown(gnSagaEB, [this](int k, Qt::KeyboardModifiers) {
        if (k != Qt::Key_Return && k != Qt::Key_Enter)
            return false;
        gn2EB->setFocus();
        return true;
    });
    onKeyDown(gn2EB, [this](int k, Qt::KeyboardModifiers) {
        if (k != Qt::Key_Return && k != Qt::Key_Enter)
            return false;
        gnokBB->setFocus();
        return true;
    });
    onKeyDown(gn2SagaEB, [this](int k, Qt::KeyboardModifiers) {
        if (k != Qt::Key_Return && k != Qt::Key_Enter)
            return false;
        gnokBB->setFocus();
        return true;
    });
    onKeyPress(ordineEB, [this](QChar &k) { ordineEBKeyPress(k); });
    laIntrare(DBGrid1, [this] { DBGrid1Enter(); });
}

TgestPrimaFM::~TgestPrimaFM() = default;

// idGestiune goes back to 0, so a pick from an earlier showing is not taken for a new one. The
// list is opened again at each showing and so follows the current filtruGestiuniUtilizator.
void TgestPrimaFM::FormShow()
{
    gnEB->clear();
    gn2EB->clear();
    idGestiune = 0;
    // The locations entry and the separator above it are shown or hidden together, because N2
    // already divides the entries that remain.
    const bool locatii = principalFM()->optiune72 != 0;
    N1->setVisible(locatii);
    locatiiGestiune->setVisible(locatii);
    deschideLista();
}

void TgestPrimaFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Definire gestiuni"), windowTitle(), 1,
                                        QString());
    utilityFM()->verificaDreptFereastra(this);
}

// Builds the statement from the fixed select, the user's warehouse filter and m_ordonare, then
// opens it. The computed xnucasamarcat is X for a nucasamarcat that is not NULL, whatever its
// value.
void TgestPrimaFM::deschideLista()
{
    // The statement is cut just before its ordering, which a title click changes.
    QString sql = QStringLiteral("select *, CAST(CASE WHEN nucasamarcat IS NULL THEN '' ELSE 'X' END AS CHAR(10)) AS xnucasamarcat from gestiune order by ordine, den");
    // The cut falls at the first "order", which the column ordine does not match. A column with
    // that word in the select part would move the cut, and with no match at all the position -1
    // would empty the statement.
    sql.truncate(sql.indexOf(QLatin1String("order")));
    // The warehouses the user may use only (every one when no rights rows).
    const QString filtru = principalFM()->filtruGestiuniUtilizator;
    // The clause idgestiune > 0 gives the filter a WHERE to continue, so the filter text must
    // begin with a blank and a connective: " and idgestiune in (1,3)" gives "where idgestiune > 0
    // and idgestiune in (1,3)".
    if (!filtru.isEmpty())
        sql += QStringLiteral("where idgestiune > 0") + filtru;
    gestQ->setSql(sql + m_ordonare);
    gestQ->open();
}

// Gives the id of the row the dataset stands on, or 0 when the list is closed or empty. Edits and
// the commands that change a warehouse stop on 0.
int TgestPrimaFM::idGestiuneCurenta() const
{
    if (!gestQ->isActive() || gestQ->isEmpty())
        return 0;
    return gestQ->field(QStringLiteral("idgestiune")).asInteger();
}

void TgestPrimaFM::ordineEBKeyPress(QChar &tasta)
{
    if (tasta == QLatin1Char('\r')) {
        tasta = QChar();
        gnokBB->setFocus();
        return;
    }
    if (!utilityFM()->filtreazaTastaNumarIntreg(tasta))
        ordineEB->setFocus();
}

void TgestPrimaFM::DBGrid1KeyUp()
{
    preiaGestiuneaSelectata();
}

void TgestPrimaFM::DBGrid1MouseUp()
{
    preiaGestiuneaSelectata();
}

// Runs after a key or mouse release in the grid and fills the boxes from the current row, ready
// for an edit. With no rows it leaves the boxes and idGestiune as they are.
void TgestPrimaFM::preiaGestiuneaSelectata()
{
    if (!gestQ->isActive() || gestQ->isEmpty())
        return;
    gnEB->setText(gestQ->field(QStringLiteral("cod")).asString());
    gn2EB->setText(gestQ->field(QStringLiteral("den")).asString());
    ordineEB->setText(gestQ->field(QStringLiteral("ordine")).asString());
    gnSagaEB->setText(gestQ->field(QStringLiteral("codgestiunesaga")).asString());
    gn2SagaEB->setText(gestQ->field(QStringLiteral("dengestiunesaga")).asString());
    idGestiune = gestQ->field(QStringLiteral("idgestiune")).asInteger();
}

// Looks for the trimmed code first and then for the trimmed name, and stops at the first match
// with a message that gives the other value of the warehouse found. The search covers the whole
// table and not the filtered list, so it can find a warehouse this user does not see.
bool TgestPrimaFM::verificaCodDenumireUnice()
{
    platform::Database &db = principalFM()->facturareDB;
    const QString cod = gnEB->text().trimmed();
    const QString den = gn2EB->text().trimmed();
    platform::Query q(db);
    q.setSql(QStringLiteral("select * from gestiune where cod=:pcod"));
    q.setParam(QStringLiteral("pcod"), cod);
    q.open();
    if (!q.isEmpty()) {
        platform::ui::warning(QStringLiteral("Gestiunea cu codul '") + gnEB->text() + QStringLiteral("' deja exista, avand denumirea '")
                         + q.field(QStringLiteral("den")).asString() + QStringLiteral("'"),
                     kMesaj);
        return false;
    }
    q.close();
    q.setSql(QStringLiteral("select * from gestiune where den=:pden"));
    q.setParam(QStringLiteral("pden"), den);
    q.open();
    if (!q.isEmpty()) {
        platform::ui::warning(QStringLiteral("Gestiunea '") + den + QStringLiteral("' deja exista, avand codul '")
                         + q.field(QStringLiteral("cod")).asString() + QStringLiteral("'"),
                     kMesaj);
        return false;
    }
    return true;
}

// Saves the boxes as a new warehouse, or over the current row when modificaCB is ticked. Code and
// name are required in both cases, and a failed check returns before the database is changed, with
// the boxes untouched.
void TgestPrimaFM::gnokBBClick()
{
    const QString cod = gnEB->text().trimmed();
    if (cod.isEmpty()) {
        mesajFaraIcon(QStringLiteral("Nu ati completat codul gestiunii!"), QStringLiteral("Atentionare"));
        gnEB->setFocus();
        return;
    }
    const QString den = gn2EB->text().trimmed();
    if (den.isEmpty()) {
        mesajFaraIcon(QStringLiteral("Nu ati completat denumirea gestiunii!"), QStringLiteral("Atentionare"));
        gn2EB->setFocus();
        return;
    }
    const bool modifica = modificaCB->isChecked();
    // Checked for new warehouses only: the look-ups do not leave out the selected row, so an edit
    // that keeps its code would be stopped by its own record.
    if (!modifica && !verificaCodDenumireUnice())
        return;
    // The row to change is the one the dataset stands on, not idGestiune. It is read here because
    // reopening the list below can move the current row.
    const int idCurent = idGestiuneCurenta();
    // A change needs a warehouse to change.
    if (modifica && idCurent == 0)
        return;

    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    if (modifica) {
        q.setSql(QStringLiteral("UPDATE gestiune SET username = :puser, cod = :pcod, den = :pden, ordine = :pordine, codgestiunesaga = :pcodgestiunesaga, dengestiunesaga = :pdengestiunesaga WHERE idgestiune = :pidgestiune "));
        q.setParam(QStringLiteral("pidgestiune"), idCurent);
    } else {
        // The founding date infiintare is written only here, from the server's clock, so an edit
        // keeps it.
        q.setSql(QStringLiteral("INSERT INTO gestiune (username, cod, den, infiintare, ordine, codgestiunesaga, "
                                "dengestiunesaga) VALUES (:puser, :pcod, :pden, now(), :pordine, :pcodgestiunesaga, "
                                ":pdengestiunesaga)"));
    }
    q.setParam(QStringLiteral("puser"), principalFM()->numeUtilizator);
    q.setParam(QStringLiteral("pcod"), cod);
    q.setParam(QStringLiteral("pden"), den);
    const QString ordine = ordineEB->text().trimmed();
    // An empty box stores NULL and 12 is passed as a number. Text that toInt refuses, such as
    // 99999999999, which is beyond the range of int, goes on as typed.
    bool numar = false;
    const int pozitie = ordine.toInt(&numar);
    if (ordine.isEmpty())
        q.setParam(QStringLiteral("pordine"), QVariant(QMetaType(QMetaType::Int)));
    else if (numar)
        q.setParam(QStringLiteral("pordine"), pozitie);
    else
        q.setParam(QStringLiteral("pordine"), ordine); // refused by the database

    q.setParam(QStringLiteral("pcodgestiunesaga"), gnSagaEB->text().trimmed());
    q.setParam(QStringLiteral("pdengestiunesaga"), gn2SagaEB->text().trimmed());
    // A DbError from the statement skips the commit. The window then stays open with the typed
    // values, so the user can correct them and save again.
    try {
        platform::Transaction t(db);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        mesajFaraIcon(QStringLiteral("Eroare la salvarea gestiunii!"), QStringLiteral("Eroare salvare"));
        return;
    }
    // The id of a new row is the current value of its sequence, so it can be read only after the
    // insert has advanced it.
    idGestiune = modifica ? idCurent : principalFM()->valoareCurentaSecventa(QStringLiteral("gestiune_idgestiune_seq"));
    // Reopening brings in the saved values but loses the position, so locate puts the list back on
    // the saved row.
    gestQ->close();
    gestQ->open();
    gestQ->locate(QStringLiteral("idgestiune"), idGestiune);
    // A new warehouse ends the window with its id in idGestiune; after an edit the window stays
    // open for more changes.
    if (!modifica)
        close();
}

// Leaving takes the row the list stands on as the pick, or 0 for an empty list, even if the boxes
// were not filled from it.
void TgestPrimaFM::BitBtn3Click()
{
    idGestiune = idGestiuneCurenta();
    close();
}

void TgestPrimaFM::Image1Click()
{
    const QString adresa = adresaAjutor(QStringLiteral("gestiuni"));
    if (!adresa.isEmpty())
        utilityFM()->deschideAdresaWeb(adresa);
}

void TgestPrimaFM::Stergegestiuneaselectatadacanuareproduse1Click()
{
    const int id = idGestiuneCurenta();
    if (id == 0)
        return;
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    q.setSql(QStringLiteral("select * from gest_nom where idgestiune=:pidgestiune"));
    q.setParam(QStringLiteral("pidgestiune"), id);
    q.open();
    if (!q.isEmpty()) {
        platform::ui::warning(QStringLiteral("Exista repere la aceasta gestiune.\nPentru a sterge o gestiune trebuie sters fiecare reper in parte si trebuie sa nu existe documente emise pe aceasta gestiune."),
                     kMesaj);
        return;
    }
    q.close();
    q.setSql(QStringLiteral("select * from doc where idgestiune=:pidgestiune"));
    q.open();
    if (!q.isEmpty()) {
        platform::ui::warning(QStringLiteral("Aceasta gestiune nu poate fi stearsa deoarece existe documente emise ea."), kMesaj);
        return;
    }
    try {
        platform::Transaction t(db);
        platform::Query d(db);
        // The subquery gives NULL when gest_nom has no row for this warehouse. The statement thus
        // repeats the product check itself, and a warehouse that has received a product since the
        // look-up above is not deleted.
        d.setSql(QStringLiteral("delete from gestiune g where idgestiune=:pidgestiune and (select idreper from gest_nom gn where gn.idgestiune=g.idgestiune) is NULL "));
        d.setParam(QStringLiteral("pidgestiune"), id);
        d.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::warning(QStringLiteral("Gestiunea NU a putut fi stearsa!"), kMesaj);
        return;
    }
    platform::ui::warning(QStringLiteral("Gestiunea a fost stearsa!"), kMesaj);
    office::reimprospateazaSetDate(gestQ);
}

// Common path of the close, open and cash-register commands: runs one UPDATE on the current row in
// its own transaction, reports the outcome and refreshes the list on success. The sql must hold
// :pidgestiune, the only parameter set here. With cuTextEroare the database's message is appended
// to esec, so the texts passed that way end with a line break.
void TgestPrimaFM::modificaGestiuneaCurenta(const QString &sql, const QString &succes, const QString &esec,
                                            bool cuTextEroare)
{
    const int id = idGestiuneCurenta();
    if (id == 0)
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(sql);
        q.setParam(QStringLiteral("pidgestiune"), id);
        q.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::warning(cuTextEroare ? esec + e.message() : esec, kMesaj);
        return;
    }
    platform::ui::warning(succes, kMesaj);
    office::reimprospateazaSetDate(gestQ);
}

void TgestPrimaFM::InchidegestiuneaselectatanuseafiseazainlistapentrufacturareintocmireNIR1Click()
{
    // Closing a warehouse means writing today's date. cautareprodus::deschideDupaCod keeps only
    // warehouses with a later date or none, so when it is given today's date it leaves this one
    // out at once.
    modificaGestiuneaCurenta(QStringLiteral("UPDATE gestiune SET desfiintare = CURRENT_DATE where idgestiune=:pidgestiune"),
                             QStringLiteral("Gestiunea a fost inchisa!"), QStringLiteral("Gestiunea NU a putut fi inchisa!"),
                             false);
}

void TgestPrimaFM::Deschidegestiuneaselectata1Click()
{
    // NULL is the mark of an open warehouse, which PopupMenu1Popup and
    // cautareprodus::deschideDupaCod both test for.
    modificaGestiuneaCurenta(QStringLiteral("UPDATE gestiune SET desfiintare = NULL where idgestiune=:pidgestiune"),
                             QStringLiteral("Gestiunea a fost deschisa!"),
                             QStringLiteral("Gestiunea NU a putut fi deschisa!"), false);
}

void TgestPrimaFM::Nupermitevanzareprincasademarcat1Click()
{
    // The two cash-register commands write 1 or NULL and not 0. A 0 would still show X in the
    // grid, which tests for NULL, while the menu, which tests for 1, would treat sales as allowed.
    modificaGestiuneaCurenta(
        QStringLiteral("UPDATE gestiune SET nucasamarcat = 1 where idgestiune=:pidgestiune"),
        QStringLiteral("Vanzarile prin casa de marcat din gestiunea selectata au fost blocate!"),
        QStringLiteral("Gestiunea NU a putut fi inchisa!\r\n"), true);
}

void TgestPrimaFM::Permitevanzareprincasademarcatlagestiuneaselectata1Click()
{
    modificaGestiuneaCurenta(
        QStringLiteral("UPDATE gestiune SET nucasamarcat = NULL WHERE idgestiune=:pidgestiune"),
        QStringLiteral("Vanzarile prin casa de marcat din gestiunea selectata au fost deschise (se poate vinde prin casa de marcat din gestiunea selectata)!"),
        QStringLiteral("Gestiunea NU a putut fi deschisa!\r\n"), true);
}

// Runs either price-flag statement on the current row, with no message on success; the refresh
// makes the row colour and the menu follow the new value.
void TgestPrimaFM::seteazaCompletarePret(const QString &sql)
{
    const int id = idGestiuneCurenta();
    if (id == 0)
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(QStringLiteral("pidgestiune"), id);
    q.exec();
    office::reimprospateazaSetDate(gestQ);
}

void TgestPrimaFM::IncarcapretuldinnomenclatorClick()
{
    seteazaCompletarePret(QStringLiteral("UPDATE gestiune SET nucompletapret = NULL WHERE idgestiune = :pidgestiune"));
}

void TgestPrimaFM::NUIncarcapretuldinnomenclatorClick()
{
    // The value 1 is what the row colouring and PopupMenu1Popup test for; such a row turns to red
    // text on light yellow.
    seteazaCompletarePret(QStringLiteral("UPDATE gestiune SET nucompletapret = 1 WHERE idgestiune = :pidgestiune"));
}

void TgestPrimaFM::locatiiGestiuneClick()
{
    platform::ui::showModal(gestPrimaLocatiiFM());
}

// Fits the entries to the current row just before the menu is shown. One entry of the price pair
// is visible, while the other two pairs stay visible with one entry enabled. A warehouse with
// nucompletapret 1 and NULL in desfiintare and nucasamarcat offers loading the price, closing the
// warehouse and blocking cash-register sales.
void TgestPrimaFM::PopupMenu1Popup()
{
    // Without a row the three conditions below are false and one entry of each pair is still
    // offered; its handler then stops on the id 0.
    const bool areRand = gestQ->isActive() && !gestQ->isEmpty();
    const bool faraPret = areRand && gestQ->field(QStringLiteral("nucompletapret")).asInteger() == 1;
    Incarcapretuldinnomenclator->setVisible(faraPret);
    NUIncarcapretuldinnomenclator->setVisible(!faraPret);
    const bool deschisa = areRand && gestQ->field(QStringLiteral("desfiintare")).isNull();
    InchidegestiuneaselectatanuseafiseazainlistapentrufacturareintocmireNIR1->setEnabled(deschisa);
    Deschidegestiuneaselectata1->setEnabled(!deschisa);
    const bool faraCasa = areRand && gestQ->field(QStringLiteral("nucasamarcat")).asInteger() == 1;
    Permitevanzareprincasademarcatlagestiuneaselectata1->setEnabled(faraCasa);
    Nupermitevanzareprincasademarcat1->setEnabled(!faraCasa);
}

// Sorts by code or by name when that title is clicked; another title drops the ordering clause.
// The choice is kept in m_ordonare, so later showings of the same window object use it too, until
// another title is clicked.
void TgestPrimaFM::DBGrid1TitleClick(const QString &titlu)
{
    gestQ->close();
    if (titlu == QLatin1String("Cod Gestiune"))
        m_ordonare = QStringLiteral(" order by cod");
    else if (titlu == QLatin1String("Denumire Gestiune"))
        m_ordonare = QStringLiteral(" order by den");
    else
        m_ordonare.clear();
    deschideLista();
}

void TgestPrimaFM::DBGrid1Enter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1);
}

TgestPrimaFM *gestPrimaFM()
{
    return platform::ui::instance<TgestPrimaFM>();
}
