/*
 * Maintains the list of tariff codes: adds them, changes them and switches them between active and
 * inactive. Everything turns on the current row of coduriTaricQ: selecting a row copies it into
 * the two edit boxes, and saving or switching state acts on that row's id. After each write the
 * query is refreshed so that the grid shows the stored state. The query also serves the product
 * window, which reads its current row after showing this one modally. A link to the public TARIC
 * pages is put together from a setting and a fixed path.
 */
#include "taxauthority/prelCoduriTaric.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "app/webBrowser.h"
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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Begins with a slash because FormShow appends it directly to the address taken from the settings.
// The day it asks for is part of the text, so it doesn't follow the current date.
const QString kCaleTaric = QStringLiteral(
    "/taric/web/browsetariffi2_RO?issection=n&expandelem=&importbutton=Navigare+nomenclatura-import&Country=----------"
    "&Year=2022&Month=07&Day=01&startpos=1&ctmode=C#POS");

} // namespace

TprelCoduriTaricFM::TprelCoduriTaricFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelCoduriTaricFM"));
    setWindowTitle(QStringLiteral("Preluare Coduri TARIC"));
    resize(760, 620);

    coduriTaricQ = new platform::Query(principalFM()->facturareDB, this);
    // The raw inchis column stays available through the star for colouring and state changes,
    // while xinchis turns it into an X or a blank for the grid. Inactive codes are listed too,
    // since this is where they are made active again.
    coduriTaricQ->setSql(QStringLiteral("select *, case when inchis IS NULL THEN '' ELSE 'X' END AS xinchis from coduritaric "
                                        "order by codtaric"));

    auto *sus = new QGroupBox(this);
    gnEB = new QLineEdit(sus);
    gnEB->setMaxLength(50);
    gn2EB = new QLineEdit(sus);
    gn2EB->setMaxLength(80);
    gnokBB = new QPushButton(QStringLiteral("Salvez"), sus);
    modificaCB = new QCheckBox(QStringLiteral("Modifica codul si denumirea codului selectat"), sus);
    modificaCB->setToolTip(QStringLiteral("Se va modifica codul si denumirea gestiunii selectate"));
    auto *g = new QGridLayout(sus);
    interfata::adaugaRand(g, 0, QStringLiteral("Cod TARIC"), gnEB);
    interfata::adaugaRand(g, 1, QStringLiteral("Denumire"), gn2EB);
    g->addWidget(gnokBB, 1, 2);
    g->addWidget(modificaCB, 2, 1);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(coduriTaricQ);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells can't be edited in place; changes go through the boxes above, where gnokBBClick checks
    // them.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &, QColor &culoare) {
            // Reads the field of the row being painted, not of the current row, so painting
            // doesn't move the query. A row with any non-null inchis is drawn in red.
            if (!coduriTaricQ->fieldAt(rand, coduriTaricQ->fieldIndex(QStringLiteral("inchis"))).isNull())
                culoare = Qt::red;
        },
        DBGrid1));
    PopupMenu1 = new QMenu(this);
    ActiveazaMI = PopupMenu1->addAction(QStringLiteral("Activeaza codul TARIC selectat"));
    DezactiveazaMI = PopupMenu1->addAction(QStringLiteral("Dezactiveaza codul TARIC selectat"));
    // No code is ever deleted: products and goods-received lines keep their code's id.
    StergeMI = PopupMenu1->addAction(QStringLiteral("Sterge codul TARIC selectat (daca nu a fost utilizat)"));
    StergeMI->setVisible(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The entries must be enabled or disabled for the current row before the menu opens. The
        // point arrives in the viewport's coordinates, hence the mapping through the viewport.
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
    });

    auto *legatura = new QGroupBox(QStringLiteral("Link-ul unde pot fi consultate codurile taric"), this);
    adresaTaricEB = new QLineEdit(legatura);
    adresaTaricEB->setReadOnly(true);
    CoduriTaricBB = new QPushButton(QStringLiteral("CoduriTaric"), legatura);
    auto *hl = new QHBoxLayout(legatura);
    hl->addWidget(adresaTaricEB, 1);
    hl->addWidget(CoduriTaricBB);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sus);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(legatura);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    layout->addLayout(jos);

    connect(gnokBB, &QPushButton::clicked, this, [this] { gnokBBClick(); });
    // Both entries lead to the same method, which works out the direction from the row itself;
    // PopupMenu1Popup sees to it that just the fitting entry is enabled.
    connect(ActiveazaMI, &QAction::triggered, this, [this] { schimbaStareCod(); });
    connect(DezactiveazaMI, &QAction::triggered, this, [this] { schimbaStareCod(); });
    connect(CoduriTaricBB, &QPushButton::clicked, this, [this] { CoduriTaricBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { DBGrid1TitleClick(c); });
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { preiaCodSelectat(); });
    interfata::laTastaEliberata(DBGrid1, [this] { preiaCodSelectat(); });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1); });
    connect(gnEB, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Codes are kept in capitals while typing. setText moves the cursor to the end, so its
        // position is saved and restored; without that, a letter typed in the middle would throw
        // the cursor to the end. setText doesn't emit textEdited, so this handler doesn't call
        // itself.
        if (t != t.toUpper()) {
            const int poz = gnEB->cursorPosition();
            gnEB->setText(t.toUpper());
            gnEB->setCursorPosition(poz);
        }
    });
    connect(gnEB, &QLineEdit::returnPressed, this, [this] { gn2EB->setFocus(); });
    connect(gn2EB, &QLineEdit::returnPressed, this, [this] { gnokBB->setFocus(); });
}

TprelCoduriTaricFM::~TprelCoduriTaricFM() = default;

TprelCoduriTaricFM *prelCoduriTaricFM()
{
    return platform::ui::instance<TprelCoduriTaricFM>();
}

void TprelCoduriTaricFM::FormShow()
{
    gnEB->clear();
    gn2EB->clear();
    // The setting holds the part of the address before the path. It is trimmed because stray
    // spaces would end up in the middle of the joined address.
    adresaTaricEB->setText(utilityFM()->citesteSetareAlta(143).trimmed() + kCaleTaric);
    office::reimprospateazaSetDate(coduriTaricQ);
    DBGrid1->setColumns({QStringLiteral("codtaric"), QStringLiteral("dencodtaric"), QStringLiteral("xinchis")},
                        {QStringLiteral("Cod TARIC"), QStringLiteral("Denumire"), QStringLiteral("Inactiv")},
                        {130, 420, 60});
}

void TprelCoduriTaricFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Definire coduri TARIC"), windowTitle(), 1,
                                        QStringLiteral("taxauthority"));
    utilityFM()->verificaDreptFereastra(this);
}

// Returns true when the entry may be added, that is, when neither the code nor the name is found.
// The comparison is exact on the trimmed text, and the message names the other half of the row
// that was found, so the user can tell which entry is in the way.
bool TprelCoduriTaricFM::verificaDuplicat()
{
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query q(bd);
    q.setSql(QStringLiteral("select * from coduritaric where codtaric=:pcod"));
    q.setParam(QStringLiteral("pcod"), gnEB->text().trimmed());
    q.open();
    if (!q.isEmpty()) {
        platform::ui::message(QStringLiteral("Codul TARIC '") + gnEB->text() + QStringLiteral("' deja exista, avand denumirea '")
                                  + q.field(QStringLiteral("dencodtaric")).asString() + QStringLiteral("'"),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        return false;
    }
    q.setSql(QStringLiteral("select * from coduritaric where dencodtaric=:pden"));
    // The same query object is used again, so the code's parameter is dropped before the one for
    // the name is set.
    q.clearParams();
    q.setParam(QStringLiteral("pden"), gn2EB->text().trimmed());
    q.open();
    if (!q.isEmpty()) {
        platform::ui::message(QStringLiteral("Denumirea TARIC '") + gn2EB->text().trimmed()
                                  + QStringLiteral("' deja exista, avand codul '")
                                  + q.field(QStringLiteral("codtaric")).asString() + QStringLiteral("'"),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        return false;
    }
    return true;
}

// Checks the boxes, then inserts a new code or, with modificaCB ticked, overwrites the current row
// of the list. The window stays open afterwards, so several codes can be entered in a row.
void TprelCoduriTaricFM::gnokBBClick()
{
    if (gnEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat codul TARIC!"), QStringLiteral("Atentionare"));
        gnEB->setFocus();
        return;
    }
    if (gn2EB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat denumirea codului!"), QStringLiteral("Atentionare"));
        gn2EB->setFocus();
        return;
    }
    const bool modifica = modificaCB->isChecked();
    // The duplicate check is for new codes. On a change it would find the edited row itself
    // whenever its code or its name stays the same, and correcting just a name would be refused.
    if (!modifica && !verificaDuplicat())
        return;
    // Changing needs a row to change.
    if (modifica && (!coduriTaricQ->isActive() || coduriTaricQ->isEmpty())) {
        platform::ui::message(QStringLiteral("Eroare la salvarea codului TARIC!"), QStringLiteral("Eroare salvare"));
        return;
    }
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        if (modifica) {
            q.setSql(QStringLiteral("UPDATE coduritaric SET codtaric = :pcod, dencodtaric = :pden WHERE idcodtaric = "
                                    ":pidcodtaric "));
            // The row to change is the grid's current one at the moment of saving; the texts come
            // from the boxes. The two statements share pcod and pden, and only the update has an
            // id to fill in.
            q.setParam(QStringLiteral("pidcodtaric"), coduriTaricQ->field(QStringLiteral("idcodtaric")).asInteger());
        } else {
            q.setSql(QStringLiteral("insert into coduritaric( codtaric, dencodtaric) values( :pcod, :pden) "));
        }
        q.setParam(QStringLiteral("pcod"), gnEB->text().trimmed());
        q.setParam(QStringLiteral("pden"), gn2EB->text().trimmed());
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la salvarea codului TARIC!"), QStringLiteral("Eroare salvare"));
        return;
    }
    // Placed after the block that holds the transaction, so the list is read again once the commit
    // is done. A failed save returns earlier and leaves the list as it was.
    office::reimprospateazaSetDate(coduriTaricQ);
}

// Fills the boxes from the current row, replacing whatever was typed in them. With a closed or
// empty list the boxes are left alone.
void TprelCoduriTaricFM::preiaCodSelectat()
{
    if (!coduriTaricQ->isActive() || coduriTaricQ->isEmpty())
        return;
    gnEB->setText(coduriTaricQ->field(QStringLiteral("codtaric")).asString());
    gn2EB->setText(coduriTaricQ->field(QStringLiteral("dencodtaric")).asString());
}

void TprelCoduriTaricFM::PopupMenu1Popup()
{
    const bool areRand = coduriTaricQ->isActive() && !coduriTaricQ->isEmpty();
    // The second entry is derived from the first, so this order has to stay. With inchis 1
    // activation is enabled and deactivation isn't; with another value it is the reverse; without
    // a row both are disabled.
    ActiveazaMI->setEnabled(areRand && coduriTaricQ->field(QStringLiteral("inchis")).asInteger() == 1);
    DezactiveazaMI->setEnabled(areRand && !ActiveazaMI->isEnabled());
}

// Flips the state of the current row: inchis 1 becomes NULL, anything else becomes 1.
void TprelCoduriTaricFM::schimbaStareCod()
{
    if (!coduriTaricQ->isActive() || coduriTaricQ->isEmpty())
        return;
    const bool activeaza = coduriTaricQ->field(QStringLiteral("inchis")).asInteger() == 1;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE coduritaric SET inchis = :pinchis WHERE idcodtaric = :pidcodtaric"));
    // Active is stored as NULL and not as 0, because the product window's lookup selects on
    // "inchis IS NULL"; a code with 0 would stay hidden there.
    q.setParam(QStringLiteral("pinchis"), activeaza ? QVariant(QMetaType(QMetaType::Int)) : QVariant(1));
    q.setParam(QStringLiteral("pidcodtaric"), coduriTaricQ->field(QStringLiteral("idcodtaric")).asInteger());
    q.exec();
    office::reimprospateazaSetDate(coduriTaricQ);
}

// Sorts by the clicked column by rewriting the query's own text, so the new order also holds for
// later refreshes.
void TprelCoduriTaricFM::DBGrid1TitleClick(int coloana)
{
    QString sql = coduriTaricQ->sql();
    // Cuts the old clause off before adding a new one, otherwise each click would append another.
    // This relies on the word "order" not occurring earlier in the statement. A click on the third
    // column, the inactive mark, adds nothing back and leaves the list without a set order.
    const int ordine = sql.indexOf(QLatin1String("order"), 0, Qt::CaseInsensitive);
    if (ordine >= 0)
        sql = sql.left(ordine);
    if (coloana == 0)
        sql += QStringLiteral(" order by codtaric");
    else if (coloana == 1)
        sql += QStringLiteral(" order by dencodtaric");
    // The new text is set while the query is closed and takes effect on reopening.
    coduriTaricQ->close();
    coduriTaricQ->setSql(sql);
    coduriTaricQ->open();
}

void TprelCoduriTaricFM::CoduriTaricBBClick()
{
    TwebBrowserFM *browser = webBrowserFM();
    // The browser window is prepared first and the page is opened last. The address is taken from
    // the read-only box, so FormShow must have filled it before.
    browser->flag = 1;
    browser->Panel2->hide();
    browser->mesajMM->setPlainText(QStringLiteral("Lista unde puteti consulta codurile taric"));
    utilityFM()->deschidePaginaWeb(adresaTaricEB->text());
}
