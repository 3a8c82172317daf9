/*
 * Lets the user set, for each partner without an end date, a payment term given either as a number
 * of days or as a day of the following month, together with a payment method. The current row of
 * listaQ is the shared state: the edit boxes are filled from it, and saving or deleting one term
 * acts on it. Showing the window loads the methods and then the list. Each write ends by rereading
 * the list and returning to the same partner, so the boxes and the stored ids stay current.
 */
#include "cash/setariTermenPlataClienti.h"
#include "cash/listaFirme.h"
#include "cash/parametriSql.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ui::Icon;

namespace {

// A whole number typed in a box, NULL for an empty box; a text that is not a
// whole number stops the save with the conversion's message.
QVariant intregSauNul(QLineEdit *caseta, bool &ok)
{
    // An empty box gives an invalid QVariant, which ends up as NULL. On a failed conversion such
    // as "1,5" the returned value is 0, so the caller must look at ok before using it. ok is set
    // anew on each call.
    const QString text = caseta->text().trimmed();
    ok = true;
    if (text.isEmpty())
        return QVariant();
    const int valoare = text.toInt(&ok);
    if (!ok)
        platform::ui::error(QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"),
                            QStringLiteral("Eroare"));
    return valoare;
}

} // namespace

// Builds the window and connects its signals, but runs no query; the data arrives with FormShow.
TsetariTermenPlataClientiFM::TsetariTermenPlataClientiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("setariTermenPlataClientiFM"));
    setWindowTitle(QStringLiteral("Stabileste termene de plata clienti"));
    resize(1000, 620);
    platform::Database &db = principalFM()->facturareDB;
    listaQ = new platform::Query(db, this);
    modPlataQ = new platform::Query(db, this);
    Edit1 = new QLineEdit(this);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    // The grid is bound once, while the query is still closed. Later searches reopen the same
    // query object, so the binding is not repeated.
    DBGrid1->setDataset(listaQ);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PopupMenu1 = new QMenu(this);
    // Judged by its text and handler, this action deletes the payment term of the selected partner
    // and has nothing to do with a credit limit.
    Stergelimitadecreditarefaralimita1 =
        PopupMenu1->addAction(QStringLiteral("Sterge termenele de plata pentru firma selectata"));
    // The member name speaks of the selected partner, but the action clears the terms of all
    // partners, as its text says. Check the handler before reusing either action.
    Stergetermeneledeplatapentrufirmaselectata1 =
        PopupMenu1->addAction(QStringLiteral("Sterge termenele de plata pentru toate firmele"));
    // Without this policy Qt does not emit customContextMenuRequested. For a scroll area the
    // signal gives the position in viewport coordinates, hence the mapping through viewport() and
    // not through the grid.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    zileEB = new QLineEdit(this);
    zileEB->setMaxLength(3);
    zileEB->setMaximumWidth(50);
    ziDinLunaEB = new QLineEdit(this);
    ziDinLunaEB->setMaxLength(2);
    ziDinLunaEB->setMaximumWidth(50);
    modPlataDBLCB = new platform::ui::LookupCombo(this);
    BitBtn2 = new QPushButton(QStringLiteral("Salveaza noul termen de plata"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Exporta in fisier"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *cautare = new QHBoxLayout;
    cautare->addWidget(new QLabel(QStringLiteral("Cautare dupa denumirea firmei: "), this));
    cautare->addWidget(Edit1, 1);
    cautare->addWidget(new QLabel(QStringLiteral("(contine)"), this));
    cautare->addWidget(afiseazaBB);
    auto *termen = new QGroupBox(QStringLiteral("Termen de plata"), this);
    auto *t = new QGridLayout(termen);
    t->addWidget(new QLabel(QStringLiteral("Factura se va achita in termen de"), this), 0, 0);
    t->addWidget(zileEB, 0, 1);
    t->addWidget(new QLabel(QStringLiteral("zile de la data emiterii"), this), 0, 2);
    t->addWidget(new QLabel(QStringLiteral("Factura se va achita pana in ziua de"), this), 1, 0);
    t->addWidget(ziDinLunaEB, 1, 1);
    t->addWidget(new QLabel(QStringLiteral("a lunii urmatoare emiterii"), this), 1, 2);
    t->addWidget(new QLabel(QStringLiteral("scrieti 31 daca ultima zi de plata este ultima zi din luna"), this), 2, 0, 1, 3);
    interfata::adaugaRand(t, 3, QStringLiteral("Modalitate plata"), modPlataDBLCB);
    t->addWidget(BitBtn2, 0, 3, 4, 1);
    auto *jos = new QHBoxLayout;
    jos->addWidget(BitBtn1);
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cautare);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(termen);
    layout->addLayout(jos);

    // The handler receives the character by reference, so assigning to it replaces what was typed.
    onKeyPress(Edit1, [](QChar &tasta) { tasta = tasta.toUpper(); });
    for (QLineEdit *e : {zileEB, ziDinLunaEB})
        onKeyPress(e, [](QChar &tasta) {
            // Character 8 is backspace, which must pass or the box could not be corrected. The
            // comma and the minus also pass, so the filter does not guarantee a whole number; the
            // conversion at saving decides that.
            if (tasta.isDigit() || tasta == QChar(8) || tasta == QLatin1Char(',') || tasta == QLatin1Char('-'))
                return;
            tasta = QChar();
            platform::ui::message(QStringLiteral("Accepta numai CIFRE !"), QStringLiteral("Mesaj"));
        });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    // Moving to another row reloads the edit boxes from it, which discards a term typed but not
    // yet saved. The key-release handler below does the same, and running both is harmless because
    // they just read the current row.
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this](int) { afiseazaTermenFirma(); });
    interfata::laTastaEliberata(DBGrid1, [this] { afiseazaTermenFirma(); });
    connect(Stergelimitadecreditarefaralimita1, &QAction::triggered, this,
            [this] { Stergelimitadecreditarefaralimita1Click(); });
    connect(Stergetermeneledeplatapentrufirmaselectata1, &QAction::triggered, this,
            [this] { Stergetermeneledeplatapentrufirmaselectata1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

// The child widgets have this window as their parent, so Qt deletes them with it and nothing is
// left to free by hand.
TsetariTermenPlataClientiFM::~TsetariTermenPlataClientiFM() = default;

TsetariTermenPlataClientiFM *setariTermenPlataClientiFM()
{
    return platform::ui::instance<TsetariTermenPlataClientiFM>();
}

// The methods have to be loaded before the list. afiseazaBBClick ends by choosing the current
// partner's method in the box, and with no methods there it would find nothing to select. Closing
// the query first lets the window be shown repeatedly with a fresh list.
void TsetariTermenPlataClientiFM::FormShow()
{
    modPlataQ->close();
    modPlataQ->setSql(QStringLiteral("SELECT codmodplata, descmodplata FROM modplata ORDER BY codmodplata"));
    modPlataQ->open();
    modPlataDBLCB->setDataset(modPlataQ, QStringLiteral("codmodplata"), QStringLiteral("descmodplata"));
    afiseazaBBClick();
}

void TsetariTermenPlataClientiFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    u->inregistreazaFereastra(objectName(), QStringLiteral("Termene de plata ale clientilor"), windowTitle(), 1,
                              QStringLiteral("cash"));
    u->verificaDreptFereastra(this);
}

// Reruns the search with the text in Edit1 and refills the boxes from the row the query then
// stands on. The constructor connects it to the button, and FormShow calls it for the first list.
void TsetariTermenPlataClientiFM::afiseazaBBClick()
{
    listaQ->close();
    // The outer joins keep partners that have no term yet; their term columns come back NULL, and
    // they must be listed so that a first term can be given. idfirmatermenplata is not shown in
    // the grid but is needed for changing and deleting a term.
    listaQ->setSql(QStringLiteral(
        "SELECT f.idfirma, f.denfirma, f.codfiscal, f.nrregcom, f.adrfirma, j.denjudet, t.dentara, ft.idfirmatermenplata, "
        "ft.ziletermenplata, ft.zidinluna, ft.codmodplata, m.descmodplata FROM firma f "
        "LEFT JOIN tara t ON t.codtara = f.codtara LEFT JOIN judet j ON j.codjudet = f.codjudet "
        "LEFT JOIN firmatermenplata ft ON ft.idfirma = f.idfirma LEFT JOIN modplata m ON m.codmodplata = ft.codmodplata "
        "WHERE f.denfirma LIKE :pdenfirma AND f.enddate IS NULL ORDER BY f.denfirma, j.denjudet"));
    listaQ->setParam(QStringLiteral("pdenfirma"), listaFirme::tipar(Edit1->text()));
    listaQ->open();
    // The two lists are matched by position: the fourth field, ziletermenplata, gets the fourth
    // title, "La zile". A new column has to be added at the same place in both.
    DBGrid1->setColumns({QStringLiteral("denfirma"), QStringLiteral("codfiscal"), QStringLiteral("descmodplata"),
                         QStringLiteral("ziletermenplata"), QStringLiteral("zidinluna"), QStringLiteral("nrregcom"),
                         QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara")},
                        {QStringLiteral("Denumire firma"), QStringLiteral("Cod Fiscal"), QStringLiteral("Mod plata"),
                         QStringLiteral("La zile"), QStringLiteral("Ziua din luna"), QStringLiteral("Nr.Reg.Comertului"),
                         QStringLiteral("Adresa firma"), QStringLiteral("Judet"), QStringLiteral("Tara")});
    afiseazaTermenFirma();
}

// Copies the term of the current row into the edit boxes. With a closed or empty list every value
// read is an empty string, so the boxes are cleared instead of keeping the previous partner's
// term.
void TsetariTermenPlataClientiFM::afiseazaTermenFirma()
{
    const bool areRand = listaQ->isActive() && !listaQ->isEmpty();
    auto camp = [&](const char *nume) { return areRand ? listaQ->field(QLatin1String(nume)).asString() : QString(); };
    const QString mod = camp("codmodplata");
    // Deselects the method when the partner has none or its code is not in the list; otherwise the
    // box would go on showing the method of the partner viewed before.
    if (mod.isEmpty() || !modPlataDBLCB->setKeyValue(mod))
        modPlataDBLCB->setCurrentIndex(-1);
    zileEB->setText(camp("ziletermenplata"));
    ziDinLunaEB->setText(camp("zidinluna"));
}

void TsetariTermenPlataClientiFM::BitBtn2Click()
{
    salveazaTermenPlata();
}

// Checks the boxes, then writes the term of the current partner. The checks run from the general
// to the particular: a partner must be selected, exactly one kind of term filled in, the text must
// be a whole number, and the day must be in range. The first failure ends the save with nothing
// written.
void TsetariTermenPlataClientiFM::salveazaTermenPlata()
{
    if (!listaQ->isActive() || listaQ->isEmpty())
        return;
    const bool faraZile = zileEB->text().trimmed().isEmpty();
    const bool faraZi = ziDinLunaEB->text().trimmed().isEmpty();
    // Returns void, so "return refuza(...)" shows the message, puts the cursor in the box to
    // correct and leaves the save in one statement.
    auto refuza = [](const QString &text, QLineEdit *focus) {
        platform::ui::message(text, QStringLiteral("Atentionare"), Icon::None);
        focus->setFocus();
    };
    // Together with the next test this lets through exactly one filled box. Blanks count as empty,
    // since both texts are trimmed.
    if (faraZile && faraZi)
        return refuza(QStringLiteral("ATENTIE!\r\nSpecificati termenul de plata!"), zileEB);
    if (!faraZile && !faraZi)
        return refuza(QStringLiteral("ATENTIE!\r\nSpecificati doar una din variante ca termen de plata (zile sau zi din "
                                     "luna)!"),
                      zileEB);
    bool ok = true;
    // With "30" in the days box and nothing in the other, zile becomes 30 and zi becomes NULL.
    // intregSauNul has already shown its message when ok is false, so the save just stops.
    const QVariant zile = intregSauNul(zileEB, ok);
    if (!ok)
        return;
    const QVariant zi = intregSauNul(ziDinLunaEB, ok);
    if (!ok)
        return;
    // Skipped when the term is given in days, because zi is then invalid. 1 and 31 are both
    // accepted; according to the label in the window, 31 stands for the last day of the month.
    if (zi.isValid() && (zi.toInt() > 31 || zi.toInt() < 1))
        return refuza(QStringLiteral("ATENTIE!\r\nZiua din luna trebuie sa fe cuprina intre 1 si 31.\r\nCompletati corect "
                                     "valoarea."),
                      ziDinLunaEB);
    // With nothing shown in the box, the method the list stands on is written.
    const QVariant mod = !modPlataDBLCB->keyValue().isEmpty() ? QVariant(modPlataDBLCB->keyValue().toInt())
        : modPlataQ->isActive() && !modPlataQ->isEmpty()    ? QVariant(modPlataQ->field(QStringLiteral("codmodplata")).asInteger())
                                                             : QVariant();
    platform::Database &db = principalFM()->facturareDB;
    // Shared by the INSERT and the UPDATE, each of which adds its own key. Both term columns are
    // written every time, one of them as NULL: changing from 30 days to day 15 stores NULL and 15,
    // so the old kind of term does not linger beside the new one.
    const ParametriSql termen{
        {QStringLiteral("pzile"), zile}, {QStringLiteral("pzi"), zi}, {QStringLiteral("pcodmodplata"), mod}};
    try {
        executaSql(db,
                   QStringLiteral("INSERT INTO firmatermenplata (idfirma, ziletermenplata, zidinluna, codmodplata) VALUES "
                                  "(:pidfirma, :pzile, :pzi, :pcodmodplata)"),
                   ParametriSql{{QStringLiteral("pidfirma"), listaQ->field(QStringLiteral("idfirma")).asInteger()}}
                       + termen);
    } catch (const platform::DbError &) {
        // The partner already has a term: it is changed.
        executaSql(db,
                   QStringLiteral("UPDATE firmatermenplata SET ziletermenplata = :pzile, zidinluna = :pzi, codmodplata = "
                                  ":pcodmodplata WHERE idfirmatermenplata = :pid"),
                   termen
                       + ParametriSql{
                           {QStringLiteral("pid"), listaQ->field(QStringLiteral("idfirmatermenplata")).asInteger()}});
    }
    // The reread also brings in the idfirmatermenplata of a row just inserted. Until then the list
    // holds NULL for it, and a later change or deletion would have no id to work with.
    redeschideLaRand();
}

// Rereads the list after a write and returns to the partner that was current. The id is taken
// before refresh, while the query still stands on that row; 0 means there was none, and the search
// is skipped. The boxes are refilled explicitly, since the row may be the same while its term has
// changed.
void TsetariTermenPlataClientiFM::redeschideLaRand()
{
    const int id = listaQ->isActive() && !listaQ->isEmpty() ? listaQ->field(QStringLiteral("idfirma")).asInteger() : 0;
    listaQ->refresh();
    if (id > 0)
        listaQ->locate(QStringLiteral("idfirma"), id);
    afiseazaTermenFirma();
}

// Deletes the term row by its own id, without asking first. The partner itself stays in the list,
// with its term columns empty after the reread.
void TsetariTermenPlataClientiFM::Stergelimitadecreditarefaralimita1Click()
{
    if (!listaQ->isActive() || listaQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM firmatermenplata WHERE idfirmatermenplata = :pid"));
    q.setParam(QStringLiteral("pid"), listaQ->field(QStringLiteral("idfirmatermenplata")).asInteger());
    q.exec();
    redeschideLaRand();
}

// Goes on only after an explicit Yes; No is the preselected answer. The DELETE has no condition,
// so it also reaches partners hidden by the current search and those with an end date, not just
// the ones in the grid.
void TsetariTermenPlataClientiFM::Stergetermeneledeplatapentrufirmaselectata1Click()
{
    if (platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("ATENTIE!\r\nSe vor sterge termenele setate la toate firmele.\r\nDoriti stergerea "
                                          "termenelor de plata?"),
                           Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
        != platform::ui::Yes)
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM firmatermenplata"));
    q.exec();
    redeschideLaRand();
}

void TsetariTermenPlataClientiFM::BitBtn1Click()
{
    // The row is remembered and restored around the export, so that the boxes and the next save
    // still refer to the same partner if the export moves the query. A negative number means there
    // is no row to go back to.
    const int rand = listaQ->recNo();
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Termene de plata"), QString());
    if (rand >= 0)
        listaQ->setRecNo(rand);
}
