/*
 * Keeps the company's own bank accounts in the emicontbanca table. FormShow loads the banks and
 * then the account list, and every insert, close, reopen or delete that succeeds reads the list
 * again through deschideConturi. The pop-up commands act on the current row of conturiBancaQ,
 * whose id comes from idContCurent, and actualizeazaComenzi recomputes which of them are visible
 * whenever that row changes or the list is reopened. The column implicit marks with '1' an account
 * printed on documents; it is set for the first open account and switched afterwards from the
 * menu, within a limit of three.
 */
#include "admin/emiBanca.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "cash/prelBanca.h"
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
#include <QVBoxLayout>

namespace {

// The list statement is joined from three pieces, so this one and the filter end in a space. The
// left join keeps an account in the list even when its bank has no row in banca. The flag is read
// twice: implicit stays raw for the checks in code, and afisat turns '1' into an X for the grid.
const QString kConturi = QStringLiteral(
    "select ecb.idemicontbanca, ecb.idbanca, ecb.nrcont, ecb.startdate, ecb.enddate, ecb.implicit, "
    "b.denbanca, case when ecb.implicit = '1' then 'X' else '' end AS afisat "
    "from emicontbanca AS ecb LEFT OUTER JOIN banca AS b ON ecb.idbanca=b.idbanca ");
// Active means started and not yet ended, both ends included: an account with enddate equal to
// today is still listed today and leaves the list tomorrow. One whose startdate lies ahead is left
// out as well, so it shows only while the check box is ticked.
const QString kDoarActive =
    QStringLiteral("where  ecb.startdate<= current_date and ( ecb.enddate is NULL or ecb.enddate>=current_date) ");
const QString kOrdine = QStringLiteral("order by denbanca, nrcont");

} // namespace

TemiBancaFM::TemiBancaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("emiBancaFM"));
    setWindowTitle(QStringLiteral("Macheta pentru preluare date bancare ale Emitentului"));
    resize(760, 520);

    platform::Database &bd = principalFM()->facturareDB;
    bancaQ = new platform::Query(bd, this);
    bancaQ->setSql(QStringLiteral("select * from banca order by denbanca"));
    // No statement is set here, because the text depends on CheckBox1; deschideConturi builds it
    // before each open.
    conturiBancaQ = new platform::Query(bd, this);

    auto *panou = new QGroupBox(QStringLiteral("Date Bancare ale Emitentului"), this);
    bancaLCB = new platform::ui::LookupCombo(panou);
    bancaLCB->setDataset(bancaQ, QStringLiteral("idbanca"), QStringLiteral("denbanca"));
    codibanEB = new QLineEdit(panou);
    dataInfiintareEB = new QLineEdit(panou);
    dataInfiintareEB->setReadOnly(true);
    salvBB = new QPushButton(QStringLiteral("A d a u g a"), panou);
    bancaNouaBB = new QPushButton(QStringLiteral("Banca noua"), panou);
    auto *grila = new QGridLayout(panou);
    interfata::adaugaRand(grila, 0, QStringLiteral("Banca"), bancaLCB);
    grila->addWidget(bancaNouaBB, 0, 2);
    interfata::adaugaRand(grila, 1, QStringLiteral("Cod IBAN"), codibanEB);
    interfata::adaugaRand(grila, 2, QStringLiteral("Data activare"), dataInfiintareEB);
    grila->addWidget(salvBB, 2, 2);

    CheckBox1 = new QCheckBox(QStringLiteral("Afiseaza si conturile inchise"), this);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(conturiBancaQ);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);

    PopupMenu1 = new QMenu(this);
    afiseazaContMI = PopupMenu1->addAction(QStringLiteral("AFISEAZA pe factura Contul Bancar"));
    nuAfiseazaContMI = PopupMenu1->addAction(QStringLiteral("NU afiseaza pe factura Contul Bancar"));
    inchideContMI = PopupMenu1->addAction(QStringLiteral("Inchide Contul curent (nu mai este afisat)"));
    deschideContMI = PopupMenu1->addAction(QStringLiteral("Deschide contul selectat"));
    stergeContMI = PopupMenu1->addAction(QStringLiteral("Sterge din lista Contul selectat"));
    // No row is loaded yet, so neither closing nor reopening applies. From the first load on,
    // actualizeazaComenzi decides on both.
    inchideContMI->setVisible(false);
    deschideContMI->setVisible(false);
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in coordinates of the grid's viewport, so it is mapped from there; mapping
    // from the grid itself would shift the menu by the height of the header.
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid2->viewport()->mapToGlobal(p)); });

    iesireBB = new QPushButton(QStringLiteral("R E N U N T A"), this);
    continuaBB = new QPushButton(QStringLiteral("C O N T I N U A"), this);
    iesBB = new QPushButton(QStringLiteral("IESIRE"), this);
    // Every caller uses the window with "IESIRE" alone.
    iesireBB->setVisible(false);
    continuaBB->setVisible(false);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    jos->addWidget(continuaBB);
    jos->addWidget(iesBB);

    auto *lista = new QHBoxLayout;
    lista->addWidget(new QLabel(QStringLiteral("Lista conturilor bancare Firma"), this));
    lista->addStretch(1);
    lista->addWidget(new QLabel(QStringLiteral("Click dreapta pe lista pentru alte optiuni"), this));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panou);
    layout->addWidget(CheckBox1);
    layout->addLayout(lista);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(jos);

    interfata::laClick(dataInfiintareEB, [this] { dataInfiintareEBClick(); });
    // The pressed key is blanked so that it has no effect of its own, and the date picker opens
    // just as on a click. Together with the read-only box, this makes the picker the only way for
    // the user to enter a date.
    onKeyPress(dataInfiintareEB, [this](QChar &tasta) {
        tasta = QChar();
        dataInfiintareEBClick();
    });
    // Letters are raised to capitals while typing. The textEdited signal is not sent for setText,
    // so the correction does not call itself again. setText also moves the cursor to the end, so
    // the position is saved first; otherwise a letter typed in the middle of the code would throw
    // the cursor to its end.
    connect(codibanEB, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString mari = text.toUpper();
        if (mari != text) {
            const int pozitie = codibanEB->cursorPosition();
            codibanEB->setText(mari);
            codibanEB->setCursorPosition(pozitie);
        }
    });
    interfata::laIntrare(DBGrid2, [this] { DBGrid2Enter(); });
    // Both signals are needed: moving to another row and reopening the query can each change the
    // current account, and the menu must match it.
    connect(conturiBancaQ, &platform::Query::moved, this, [this] { actualizeazaComenzi(); });
    connect(conturiBancaQ, &platform::Query::reopened, this, [this] { actualizeazaComenzi(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(salvBB, &QPushButton::clicked, this, [this] { salvBBClick(); });
    connect(bancaNouaBB, &QPushButton::clicked, this, [this] { bancaNouaBBClick(); });
    connect(iesBB, &QPushButton::clicked, this, [this] { iesBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(continuaBB, &QPushButton::clicked, this, [this] { close(); });
    connect(afiseazaContMI, &QAction::triggered, this, [this] { afiseazaContMIClick(); });
    connect(nuAfiseazaContMI, &QAction::triggered, this, [this] { nuAfiseazaContMIClick(); });
    connect(inchideContMI, &QAction::triggered, this, [this] { inchideContMIClick(); });
    connect(deschideContMI, &QAction::triggered, this, [this] { deschideContMIClick(); });
    connect(stergeContMI, &QAction::triggered, this, [this] { stergeContMIClick(); });
}

TemiBancaFM::~TemiBancaFM() = default;

TemiBancaFM *emiBancaFM()
{
    return platform::ui::instance<TemiBancaFM>();
}

void deschideConturiBancareEmitent()
{
    platform::ui::showModal(emiBancaFM());
}

// The banks are reopened before the combo is reloaded, so that it picks up rows changed since the
// last showing. Only the IBAN box is emptied; the date and the check box are left as they are, and
// deschideConturi then follows the check box.
void TemiBancaFM::FormShow()
{
    bancaQ->close();
    bancaQ->open();
    bancaLCB->reload();
    codibanEB->clear();
    deschideConturi();
}

// Only the bank list is closed. The account query stays open until deschideConturi closes it ahead
// of the next load.
void TemiBancaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    bancaQ->close();
}

// Rebuilds the list from the start, which is needed whenever rows may enter or leave it. The
// filter is dropped when closed accounts are wanted, while the order stays the same. The columns
// are set again after each open, and the menu is adjusted last, once there is a current row to
// read.
void TemiBancaFM::deschideConturi()
{
    conturiBancaQ->close();
    conturiBancaQ->setSql(kConturi + (CheckBox1->isChecked() ? QString() : kDoarActive) + kOrdine);
    conturiBancaQ->open();
    DBGrid2->setColumns({QStringLiteral("denbanca"), QStringLiteral("nrcont"), QStringLiteral("afisat"),
                         QStringLiteral("startdate"), QStringLiteral("enddate")},
                        {QStringLiteral("Denumire Banca"), QStringLiteral("COD IBAN"),
                         QStringLiteral("Afiseaza pe factura"), QStringLiteral("Infiintare"),
                         QStringLiteral("Inchis")},
                        {170, 240, 120, 85, 85});
    actualizeazaComenzi();
}

// Zero stands for no current account, whether the query is closed or has no rows. The menu
// handlers test for it before they write, so a stored id must never be 0.
int TemiBancaFM::idContCurent() const
{
    if (!conturiBancaQ->isActive() || conturiBancaQ->isEmpty())
        return 0;
    return conturiBancaQ->field(QStringLiteral("idemicontbanca")).asInteger();
}

// An account counts as closed here as soon as it has an end date, even one still ahead. For an
// open account marked X, the menu offers to close it and to hide it. With no row at all, the
// command for showing remains visible, and its handler returns on id 0. Deletion is not switched
// here, since its own handler checks whether it is allowed.
void TemiBancaFM::actualizeazaComenzi()
{
    const bool areRand = idContCurent() != 0;
    const bool inchis = areRand && !conturiBancaQ->field(QStringLiteral("enddate")).isNull();
    const bool afisat = areRand && conturiBancaQ->field(QStringLiteral("afisat")).asString() == QLatin1String("X");
    inchideContMI->setVisible(areRand && !inchis);
    deschideContMI->setVisible(inchis);
    nuAfiseazaContMI->setVisible(afisat);
    afiseazaContMI->setVisible(!afisat);
}

void TemiBancaFM::CheckBox1Click()
{
    deschideConturi();
}

void TemiBancaFM::dataInfiintareEBClick()
{
    platform::ui::showModal(calendarFM());
    dataInfiintareEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

// A missing IBAN or bank ends the save silently, while a missing date is explained and gets the
// focus. The bank key is text in the combo and becomes a number only when it is bound.
void TemiBancaFM::salvBBClick()
{
    if (codibanEB->text().trimmed().isEmpty() || bancaLCB->keyValue().trimmed().isEmpty())
        return;
    if (dataInfiintareEB->text().trimmed().isEmpty()) {
        interfata::mesaj(QStringLiteral("Completati data de la care devine activ contul."), QStringLiteral("Atentie"),
                         platform::ui::Icon::None);
        dataInfiintareEB->setFocus();
        return;
    }
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query deschise(bd);
    deschise.setSql(QStringLiteral("select count(*) AS cate from emicontbanca where enddate is null"));
    deschise.open();
    // Counted before the insert, so the new account does not count itself. With 0 accounts lacking
    // an end date it is stored with implicit '1' and is printed at once; with 1 or more it gets
    // '0' and has to be shown from the menu.
    const bool primul = deschise.field(QStringLiteral("cate")).asInteger() == 0;
    try {
        platform::Query q(bd);
        q.setSql(QStringLiteral("insert into emicontbanca(idbanca, nrcont, startdate, implicit) "
                                "values( :pidbanca, :pnrcont, :pdata, :pimplicit)"));
        q.setParam(QStringLiteral("pidbanca"), bancaLCB->keyValue().toInt());
        q.setParam(QStringLiteral("pnrcont"), codibanEB->text());
        q.setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(dataInfiintareEB->text()));
        q.setParam(QStringLiteral("pimplicit"), primul ? QStringLiteral("1") : QStringLiteral("0"));
        q.exec();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Cont bancar existent!\r\n\r\nDaca stiti ca aveti conturi bancare adaugate "
                                        "VERIFICATI data calculatorului."),
                         QStringLiteral("Atentie"), platform::ui::Icon::None);
        // Leaving here keeps the typed values in the boxes, so they can be corrected and saved
        // again.
        return;
    }
    // The reread applies the active filter to the new row too: an account that starts tomorrow is
    // stored, but is not listed unless closed accounts are also shown.
    deschideConturi();
}

void TemiBancaFM::bancaNouaBBClick()
{
    TprelBancaFM *banci = prelBancaFM();
    platform::ui::showModal(banci);
    // The bank window may have added a bank, so the query and the combo are refreshed before the
    // key is set; the new key has to be among the loaded rows to be selected. An id of 0 means no
    // bank was picked, and no key is set.
    bancaQ->close();
    bancaQ->open();
    bancaLCB->reload();
    if (banci->idBancaSelectata != 0)
        bancaLCB->setKeyValue(QString::number(banci->idBancaSelectata));
}

void TemiBancaFM::iesBBClick()
{
    close();
}

// Counts in the table and not in the grid, so the result does not depend on the check box. The
// start date is not tested: an account that begins next week already takes one of the places if
// its flag is '1'.
int TemiBancaFM::conturiAfisate()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select count(*) AS cate from emicontbanca where implicit = '1' "
                            "and (enddate is null or enddate >= current_date)"));
    q.open();
    return q.field(QStringLiteral("cate")).asInteger();
}

// Writes '1' or '0' for the current account without checking any limit; the two callers do that
// first. The menu is recomputed after the refresh because the X of the row has changed, and with
// it the command that applies.
void TemiBancaFM::schimbaAfisarea(const QString &implicit)
{
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        q.setSql(QStringLiteral("update emicontbanca set implicit=:pimplicit where idemicontbanca=:pidemicontbanca"));
        q.setParam(QStringLiteral("pimplicit"), implicit);
        q.setParam(QStringLiteral("pidemicontbanca"), idContCurent());
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("A aparut o eroare la inchiderea contului! "), QStringLiteral("Mesaj"));
        return;
    }
    office::reimprospateazaSetDate(conturiBancaQ);
    actualizeazaComenzi();
}

void TemiBancaFM::afiseazaContMIClick()
{
    if (idContCurent() == 0)
        return;
    // The account to be shown is not yet counted, so the test is made before the change: with 2
    // shown it becomes the third, with 3 it is refused.
    if (conturiAfisate() >= 3) {
        interfata::mesaj(QStringLiteral("Nu puteti avea mai mult de trei conturi bancare afisate pe documente !\r\n"
                                        "(din motive de spatiu la imprimare) "),
                         QStringLiteral("Mesaj"));
        return;
    }
    schimbaAfisarea(QStringLiteral("1"));
}

void TemiBancaFM::nuAfiseazaContMIClick()
{
    if (idContCurent() == 0)
        return;
    // At least one account has to stay on the documents. The flag of the row is tested along with
    // the count, so the refusal applies only when the current row is itself the shown one. With 2
    // shown, either can be hidden.
    if (conturiAfisate() == 1 && conturiBancaQ->field(QStringLiteral("implicit")).asString() == QLatin1String("1")) {
        interfata::mesaj(QStringLiteral("Acesta este singurul cont bancar afisat pe documente la emitent.\n Preluati "
                                        "un nou cont bancar sau activati inca un cont, apoi reveniti pentru a-l "
                                        "dezactiva pe acesta ! "),
                         QStringLiteral("Mesaj"), platform::ui::Icon::None);
        return;
    }
    schimbaAfisarea(QStringLiteral("0"));
}

// The statement passed in must contain :pidemicontbanca, which is the one parameter bound here.
// The whole list is loaded again because closing or deleting can take the row out of it.
void TemiBancaFM::actualizeazaCont(const QString &sql, const QString &mesajEroare)
{
    if (idContCurent() == 0)
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(sql);
        q.setParam(QStringLiteral("pidemicontbanca"), idContCurent());
        q.exec();
    } catch (const platform::DbError &) {
        interfata::mesaj(mesajEroare, QStringLiteral("Mesaj"));
        return;
    }
    deschideConturi();
}

// The end date is set to yesterday because the list still accepts an account that ends today; this
// way it leaves the active list at once. Clearing implicit frees its place among the three printed
// accounts.
void TemiBancaFM::inchideContMIClick()
{
    actualizeazaCont(QStringLiteral("UPDATE emicontbanca SET enddate = (current_date - (interval '1 days')), "
                                    "implicit = '0' WHERE idemicontbanca=:pidemicontbanca"),
                     QStringLiteral("A aparut o eroare la eliminarea contului! "));
}

// Only the end date is removed. The flag cleared at closing stays '0', so a reopened account is
// not printed until it is shown again from the menu.
void TemiBancaFM::deschideContMIClick()
{
    actualizeazaCont(QStringLiteral("UPDATE emicontbanca SET enddate = NULL WHERE idemicontbanca=:pidemicontbanca"),
                     QStringLiteral("A aparut o eroare la deschiderea contului! "));
}

void TemiBancaFM::stergeContMIClick()
{
    const int id = idContCurent();
    if (id == 0)
        return;
    // Every document that keeps the account, not only the invoices: a payment,
    // another cash or bank document or a blank document would otherwise be left
    // pointing at nothing.
    platform::Query folosit(principalFM()->facturareDB);
    // One match in any of the four tables is enough to refuse, so the limit covers the whole union
    // and the result has either one row or none.
    folosit.setSql(QStringLiteral(
        "select 1 from factura where idemicontbanca=:pidemicontbanca "
        "union all select 1 from plati where idemicontbanca=:pidemicontbanca "
        "union all select 1 from alte_doc_plata where idemicontbanca=:pidemicontbanca "
        "union all select 1 from doc_blanco where idemicontbanca=:pidemicontbanca limit 1"));
    folosit.setParam(QStringLiteral("pidemicontbanca"), id);
    folosit.open();
    if (!folosit.isEmpty()) {
        interfata::mesaj(QStringLiteral("Acest cont bancar a fost utilizat in emiterea documentelor! Nu poate fi sters! "),
                         QStringLiteral("Mesaj"));
        return;
    }
    actualizeazaCont(QStringLiteral("delete from emicontbanca where idemicontbanca=:pidemicontbanca"),
                     QStringLiteral("A aparut o eroare la stergere! "));
}

void TemiBancaFM::DBGrid2Enter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid2);
}
