/*
 * Maintains the rows of table casierie: a grid lists them, a text box with a checkbox adds or
 * renames, and a context menu hides, shows or deletes. casierieQ feeds the grid, and its current
 * row is the desk the handlers act on, so they check that the query is active and not empty before
 * reading a field. Adding, renaming and deleting write through a separate query and then reread
 * the list with deschideLista, in the order kept in m_ordine. The first read happens in FormShow,
 * not in the constructor. Leaving through BitBtn3 records the current desk's id in
 * idCasierieAleasa.
 */
#include "cash/prelCasierii.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TprelCasieriiFM::TprelCasieriiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelCasieriiFM"));
    setWindowTitle(QStringLiteral("Definire Casierii"));
    resize(480, 460);

    casierieQ = new platform::Query(principalFM()->facturareDB, this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(casierieQ);
    // A Qt view does not take ownership of its delegate, so the grid is passed as the parent that
    // frees it.
    DBGrid1->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &font, QColor &culoare) { DBGrid1DrawColumnCell(rand, font, culoare); }, DBGrid1));
    // Reading the list again resets the grid's columns: their widths are set anew.
    connect(casierieQ, &platform::Query::reopened, this, [this] {
        DBGrid1->setColumnWidth(0, 300);
        DBGrid1->setColumnWidth(1, 90);
    });
    gn2EB = new QLineEdit(this);
    gn2EB->setMaxLength(80);
    modificaCB = new QCheckBox(QStringLiteral("Modifica denumirea casieriei selectate"), this);
    gnokBB = new QPushButton(QStringLiteral("Salvez"), this);
    BitBtn3 = new QPushButton(QStringLiteral("IESIRE"), this);

    PopupMenu1 = new QMenu(this);
    Nuafisacasieriaselectata1 = PopupMenu1->addAction(QStringLiteral("Nu afisa casieria selectata"));
    Afiseazacasieriaselectatainchisainprezent1 =
        PopupMenu1->addAction(QStringLiteral("Afiseaza casieria selectata (deschisa)"));
    Stergecasieriaselectatadacanuareproduse1 =
        PopupMenu1->addAction(QStringLiteral("Sterge casieria selectata (daca nu s-au preluat monetare)"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The entries are enabled or disabled just before the menu opens, because the current row may
    // have changed since the last time.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
    });

    auto *caseta = new QGridLayout;
    interfata::adaugaRand(caseta, 0, QStringLiteral("Denumire Casierie"), gn2EB);
    caseta->addWidget(gnokBB, 0, 2);
    caseta->addWidget(modificaCB, 1, 1);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(caseta);
    layout->addLayout(jos);

    // Key release is used because by then an arrow key has already moved the current row. Mouse
    // clicks are watched on the viewport, the child widget that receives them in a Qt item view.
    interfata::laTastaEliberata(DBGrid1, [this] { preiaCasieriaSelectata(); });
    interfata::laClick(DBGrid1->viewport(), [this] { preiaCasieriaSelectata(); });
    // Enter moves on to the save button instead of saving at once, so a second key press confirms
    // the name.
    onKeyDown(gn2EB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        gnokBB->setFocus();
        return true;
    });
    interfata::laIntrare(DBGrid1, [this] {
        PopupMenu1Popup();
        utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1);
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coloana) { DBGrid1TitleClick(coloana); });

    connect(gnokBB, &QPushButton::clicked, this, [this] { gnokBBClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(Nuafisacasieriaselectata1, &QAction::triggered, this, [this] { Nuafisacasieriaselectata1Click(); });
    connect(Afiseazacasieriaselectatainchisainprezent1, &QAction::triggered, this,
            [this] { Afiseazacasieriaselectatainchisainprezent1Click(); });
    connect(Stergecasieriaselectatadacanuareproduse1, &QAction::triggered, this,
            [this] { Stergecasieriaselectatadacanuareproduse1Click(); });
}

TprelCasieriiFM::~TprelCasieriiFM() = default;

// Callers such as TprelMonetarFM::PreiaCasierie1Click reach the window through this function
// instead of constructing it.
TprelCasieriiFM *prelCasieriiFM()
{
    return platform::ui::instance<TprelCasieriiFM>();
}

// Rereads the list and remembers the order for later rereads. The order is joined to the SQL as
// plain text, so it must be a column name or alias of this query and never typed input; the
// callers pass "dencasierie", "status" or m_ordine itself. The status alias is computed from
// inchis: NULL means open, any other value shows INCHISA.
void TprelCasieriiFM::deschideLista(const QString &ordine)
{
    m_ordine = ordine;
    casierieQ->close();
    casierieQ->setSql(QStringLiteral("SELECT c.*, CASE WHEN c.inchis IS NOT NULL THEN 'INCHISA' ELSE '' END AS status "
                                     "FROM casierie c ORDER BY ")
                      + ordine);
    casierieQ->open();
    DBGrid1->setColumns({QStringLiteral("dencasierie"), QStringLiteral("status")},
                        {QStringLiteral("Denumire Casierie"), QStringLiteral("Status")}, {300, 90});
}

// Rereads the desks at every showing, so changes made elsewhere appear. The order chosen earlier
// through a header click is kept in m_ordine.
void TprelCasieriiFM::FormShow()
{
    gn2EB->clear();
    deschideLista(m_ordine);
}

// Column 1 is the status and column 0 the name, matching the order given to setColumns. The
// direction is not toggled: a second click on the same header reads the same order again.
void TprelCasieriiFM::DBGrid1TitleClick(int coloana)
{
    deschideLista(coloana == 1 ? QStringLiteral("status") : QStringLiteral("dencasierie"));
}

// Reads inchis from the row being painted, not from the current record, since painting covers many
// rows while the cursor stays on one. The column is looked up by name because c.* does not fix its
// position.
void TprelCasieriiFM::DBGrid1DrawColumnCell(int rand, QFont &, QColor &culoareText)
{
    const int inchis = casierieQ->fieldAt(rand, casierieQ->fieldIndex(QStringLiteral("inchis"))).asInteger();
    culoareText = inchis > 0 ? QColor(Qt::red) : QColor(Qt::black);
}

// Puts the selected name in the edit box as the starting point for a rename. It replaces whatever
// was typed there, and leaves the box alone when the list has no rows.
void TprelCasieriiFM::preiaCasieriaSelectata()
{
    if (casierieQ->isActive() && !casierieQ->isEmpty())
        gn2EB->setText(casierieQ->field(QStringLiteral("dencasierie")).asString());
}

// The match ignores case and accepts the typed text anywhere in an existing name. With "Casa
// Centrala" stored, typing "central" is refused, while "Casa Centrala 2" passes because no stored
// name contains it. Hidden desks count too, as the query does not filter on inchis.
bool TprelCasieriiFM::verificaCasierieNoua()
{
    const QString denumire = gn2EB->text().trimmed();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select * from casierie where UPPER(dencasierie) LIKE UPPER(:pdencasierie)"));
    q.setParam(QStringLiteral("pdencasierie"), QString(QStringLiteral("%") + denumire + QStringLiteral("%")));
    q.open();
    if (q.isEmpty())
        return true;
    interfata::mesaj(QStringLiteral("Casieria ") + denumire + QStringLiteral("  fost definita!"), QStringLiteral("Mesaj"));
    return false;
}

// Saves the trimmed name, either as a new desk or over the current row, depending on modificaCB.
// The duplicate check applies to new desks alone, so a rename can change just the case or a part
// of the name. After a database error the typed name and the checkbox stay as they were, ready for
// another try.
void TprelCasieriiFM::gnokBBClick()
{
    const QString denumire = gn2EB->text().trimmed();
    if (denumire.isEmpty()) {
        interfata::mesaj(QStringLiteral("Nu ati completat denumirea casieriei!"), QStringLiteral("Atentionare"));
        return;
    }
    const bool modifica = modificaCB->isChecked();
    if (modifica && (!casierieQ->isActive() || casierieQ->isEmpty()))
        return;
    if (!modifica && !verificaCasierieNoua())
        return;
    platform::Database &bd = principalFM()->facturareDB;
    int idCasierie = 0;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        if (modifica) {
            // The id is taken before the list is reread, because reopening casierieQ loses the
            // current row.
            idCasierie = casierieQ->field(QStringLiteral("idcasierie")).asInteger();
            q.setSql(QStringLiteral("UPDATE casierie SET dencasierie = :pdencasierie WHERE idcasierie = :pidcasierie "));
            q.setParam(QStringLiteral("pidcasierie"), idCasierie);
        } else {
            q.setSql(QStringLiteral("insert into casierie(dencasierie)                     values(:pdencasierie) "));
        }
        // Both statements share this parameter, so it is set once after the branch; the id
        // parameter exists in the UPDATE alone.
        q.setParam(QStringLiteral("pdencasierie"), denumire);
        q.exec();
        tranzactie.commit();
        // The INSERT does not hand back its key, so it is read from the table's sequence. It is
        // needed below to find the new row again.
        if (!modifica)
            idCasierie = principalFM()->valoareCurentaSecventa(QStringLiteral("casierie_idcasierie_seq"));
    } catch (const platform::DbError &e) {
        interfata::mesaj(QStringLiteral("Eroare la salvarea casieriei!") + e.message(), QStringLiteral("Eroare salvare"));
        return;
    }
    // Reopening comes first, since locate must search the fresh rows. Clearing the checkbox
    // afterwards makes the next save an addition again, so a forgotten tick does not rename
    // another desk.
    deschideLista(m_ordine);
    casierieQ->locate(QStringLiteral("idcasierie"), idCasierie);
    modificaCB->setChecked(false);
    gn2EB->setText(denumire);
}

// Offers "hide" for an open desk and "show" for a hidden one. Without a row ascunsa is false, so
// "hide" stays enabled; the click then does nothing, because schimbaInchis checks for a row
// itself.
void TprelCasieriiFM::PopupMenu1Popup()
{
    const bool areRand = casierieQ->isActive() && !casierieQ->isEmpty();
    const bool ascunsa = areRand && casierieQ->field(QStringLiteral("inchis")).asInteger() == 1;
    Nuafisacasieriaselectata1->setEnabled(!ascunsa);
    Afiseazacasieriaselectatainchisainprezent1->setEnabled(ascunsa);
}

// Writes 1 to hide the current desk and NULL, not 0, to show it again.
// TprelMonetarFM::reincarcaCasieriile selects desks with inchis IS NULL, so a 0 would still keep
// the desk out of that choice. Here the desk stays listed, in red.
void TprelCasieriiFM::schimbaInchis(bool inchis)
{
    if (!casierieQ->isActive() || casierieQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(inchis ? QStringLiteral("UPDATE casierie SET inchis = 1 where idcasierie=:pidcasierie ")
                    : QStringLiteral("UPDATE casierie SET inchis = NULL where idcasierie=:pidcasierie "));
    q.setParam(QStringLiteral("pidcasierie"), casierieQ->field(QStringLiteral("idcasierie")).asInteger());
    q.exec();
    // The grid must be refreshed before the menu state is recomputed, since PopupMenu1Popup reads
    // inchis from casierieQ.
    office::reimprospateazaSetDate(casierieQ);
    PopupMenu1Popup();
}

void TprelCasieriiFM::Nuafisacasieriaselectata1Click()
{
    schimbaInchis(true);
}

void TprelCasieriiFM::Afiseazacasieriaselectatainchisainprezent1Click()
{
    schimbaInchis(false);
}

// Deletes the current desk after checking that no monetar row refers to it; a desk in use can be
// hidden instead. The id is read once at the start, so the check and the DELETE concern the same
// desk.
void TprelCasieriiFM::Stergecasieriaselectatadacanuareproduse1Click()
{
    if (!casierieQ->isActive() || casierieQ->isEmpty())
        return;
    const int idCasierie = casierieQ->field(QStringLiteral("idcasierie")).asInteger();
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query q(bd);
    q.setSql(QStringLiteral("select * from monetar where idcasierie=:pidcasierie"));
    q.setParam(QStringLiteral("pidcasierie"), idCasierie);
    q.open();
    if (!q.isEmpty()) {
        interfata::mesaj(QStringLiteral("Exista monetare care s-au preluat la caseria selectata.\nNu se pot sterge casieriile pentru care s-au preluat monetare."),
                         QStringLiteral("Mesaj"));
        return;
    }
    // The success message and the reread are reached only after the commit; a database error
    // leaves the list as it was.
    try {
        platform::Transaction tranzactie(bd);
        platform::Query sterge(bd);
        sterge.setSql(QStringLiteral("delete from casierie c where idcasierie=:pidcasierie "));
        sterge.setParam(QStringLiteral("pidcasierie"), idCasierie);
        sterge.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Casieria NU a putut fi stearsa!"), QStringLiteral("Mesaj"));
        return;
    }
    interfata::mesaj(QStringLiteral("Casieria a fost stearsa!"), QStringLiteral("SUCCES"), platform::ui::Icon::Information);
    deschideLista(m_ordine);
}

// With an empty list the earlier value of idCasierieAleasa stays, which is 0 at first.
void TprelCasieriiFM::BitBtn3Click()
{
    if (casierieQ->isActive() && !casierieQ->isEmpty())
        idCasierieAleasa = casierieQ->field(QStringLiteral("idcasierie")).asInteger();
    close();
}
