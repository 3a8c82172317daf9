/*
 * Lets the operator search for a product, tick warehouses and then rewrite the product id on the
 * document lines and stock movements of those warehouses. Typing in the search box reruns Query1,
 * and its current row is the replacement, which the memo spells out after each search or move in
 * the grid. The button handler asks for confirmation, checks that a product and a warehouse are
 * chosen, and updates four tables in one transaction. The product being replaced comes from
 * idReperVechi, which is read here but never set, so it must be given before the button is used.
 */
#include "catalog/inlocuiesteReper.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/corectieReper.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TinlocuiesteReperFM::TinlocuiesteReperFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("inlocuiesteReperFM"));
    setWindowTitle(QStringLiteral("Inlocuieste reper cu un alt reper"));
    resize(900, 640);
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    // The one parameter is compared with the code, the secondary code and the name, without regard
    // to case. Because of the left join, a name without a catalogue row can also be found, and its
    // idreper is then null; modifBBClick checks for that.
    Query1->setSql(QStringLiteral(
        "SELECT DISTINCT dr.denreper_ro, n.* FROM denreper AS dr LEFT JOIN nomenclator AS n ON dr.iddenreper = "
        "n.iddenreper WHERE UPPER(TRIM(n.cod)) LIKE UPPER(TRIM(:pcod)) OR UPPER(TRIM(n.codbare)) LIKE "
        "UPPER(TRIM(:pcod)) OR UPPER(TRIM(dr.denreper_ro)) LIKE UPPER(TRIM(:pcod)) ORDER BY dr.denreper_ro"));
    codEB = new QLineEdit(this);
    codBareEB = new QLineEdit(this);
    denEB = new QLineEdit(this);
    for (QLineEdit *e : {codEB, codBareEB, denEB})
        e->setReadOnly(true);
    idreperEB = new QLineEdit(this);
    idreperEB->hide();
    cautaEB = new QLineEdit(this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(Query1);
    (new ColoaneLista(DBGrid1))
        ->seteaza({{QStringLiteral("cod"), QStringLiteral("Cod produs"), 90},
                   {QStringLiteral("codbare"), QStringLiteral("Cod secundar"), 90},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Denumire reper"), 260},
                   {QStringLiteral("um"), QStringLiteral("UM"), 40}});
    gestiuniLV = new platform::ui::ListView(this);
    gestiuniLV->setColumns({QStringLiteral("Gestiunea"), QStringLiteral("Cod"), QStringLiteral("idgestiune"),
                            QStringLiteral("faralot")},
                           {160, 60, 0, 0});
    // Hidden but needed: listaGestiuniBifate reads the warehouse id from column 2, so the column
    // order here and the index there must change together.
    gestiuniLV->setColumnHidden(2, true);
    gestiuniLV->setColumnHidden(3, true);
    denumireaCB = new QCheckBox(QStringLiteral("Inlocuieste si pe documente codul si denumirea produsului"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    modifBB = new QPushButton(QStringLiteral("INLOCUIESTE PRODUSUL "), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Cod secundar"), codBareEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Cauta"), cautaEB);
    auto *corp = new QHBoxLayout;
    corp->addWidget(DBGrid1, 3);
    corp->addWidget(gestiuniLV, 1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corp, 1);
    l->addWidget(denumireaCB);
    l->addWidget(Memo1);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));

    connect(cautaEB, &QLineEdit::textChanged, this, [this] { cautaReperInlocuitor(); });
    // Both signals are needed: moving in the grid and reopening the query each change the current
    // row that the memo describes.
    connect(Query1, &platform::Query::moved, this, [this] { DataSource1DataChange(); });
    connect(Query1, &platform::Query::reopened, this, [this] { DataSource1DataChange(); });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TinlocuiesteReperFM::~TinlocuiesteReperFM() = default;

void TinlocuiesteReperFM::FormShow()
{
    // The warehouses are loaded on show, not in the constructor. The search is then called by
    // hand, because textChanged does not fire while the box is left untouched and the grid would
    // have no rows asked for.
    utilityFM()->incarcaGestiuniInLista(gestiuniLV);
    cautaEB->setFocus();
    cautaReperInlocuitor();
}

void TinlocuiesteReperFM::cautaReperInlocuitor()
{
    // " sur " becomes "%sur%" and finds "Surub M8". An empty box gives "%%", which matches every
    // row with a code or a name. A % or _ typed by the operator works as a wildcard.
    Query1->setParam(QStringLiteral("pcod"), QString(QStringLiteral("%") + cautaEB->text().trimmed() + QStringLiteral("%")));
    office::reimprospateazaSetDate(Query1);
    // Called directly so that the memo does not depend on which signals the refresh sends. A
    // repeated call only writes the same text again.
    DataSource1DataChange();
}

void TinlocuiesteReperFM::DataSource1DataChange()
{
    // Cleared before the test, so a search without results does not leave the previous product
    // named in the memo.
    Memo1->clear();
    if (!Query1->isActive() || Query1->isEmpty())
        return;
    Memo1->setPlainText(QStringLiteral("Se inlocuieste produsul >> ") + denEB->text() + QStringLiteral(" << cu produsul >> ")
                        + Query1->field(QStringLiteral("denreper_ro")).asString()
                        + QStringLiteral(" << doar pentru gestiunile bifate"));
}

QString TinlocuiesteReperFM::listaGestiuniBifate() const
{
    // Ids of the list's own rows, written as whole numbers.
    QStringList ids;
    // The text goes straight into the SQL of modifBBClick, not through a parameter, so the
    // conversion to int must stay: it lets nothing but whole numbers through. Ticked warehouses 3
    // and 7 give " ( 3 , 7 ) ".
    for (int r = 0; r < gestiuniLV->itemCount(); ++r)
        if (gestiuniLV->item(r)->checkState(0) == Qt::Checked)
            ids << QString::number(gestiuniLV->text(r, 2).toInt());
    // An empty pair of brackets after IN would be invalid SQL, so no tick gives an empty text,
    // which the caller must test before building its statement.
    return ids.isEmpty() ? QString() : QStringLiteral(" ( ") + ids.join(QStringLiteral(" , ")) + QStringLiteral(" ) ");
}

void TinlocuiesteReperFM::modifBBClick()
{
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Succes");
    r.text = QStringLiteral(
        "ATENTIE!\r\nEste recomandat sa faceti o salvare a bazei de date inainte de a efectua aceasta operatiune!\r\n"
        "Aceasta operatiune trebuie facuta in mod cu totul exceptional si doar in cazul remedierii unor erori de "
        "preluare. Daca nu sunteti sigur(a) de urmarile acestei modificari renuntati si cereti acceptul persoanelor "
        "desemnate cu acest tyip de operatiune.\r\nYES - se continua operatiunea de inlocuire\r\nNO - nu se continua "
        "inlocuirea\r\n\r\nContinuati? ");
    r.icon = platform::ui::Icon::Warning;
    r.buttons = platform::ui::Yes | platform::ui::No;
    // No is the default, so pressing Enter by reflex changes nothing.
    r.defaultButton = platform::ui::No;
    if (platform::ui::ask(r) != platform::ui::Yes)
        return;
    // An active query with a current row is not enough: the row may be a name without a catalogue
    // product, and its null idreper must not be written to the documents.
    const bool areNou = Query1->isActive() && !Query1->isEmpty()
                        && !Query1->field(QStringLiteral("idreper")).isNull();
    const QString gestiuni = listaGestiuniBifate();
    // Used for refused input and for database errors alike. It also closes the form, so each
    // caller returns right after it.
    auto eroare = [this](const QString &text) {
        platform::ui::DialogRequest e;
        e.caption = QStringLiteral("Eroare");
        e.text = QStringLiteral("Eroare la corectia reperului.\r\n") + text;
        e.icon = platform::ui::Icon::Warning;
        platform::ui::ask(e);
        close();
    };
    if (!areNou || gestiuni.isEmpty()) {
        eroare(areNou ? QStringLiteral("Nu ati bifat nici o gestiune.") : QStringLiteral("Nu ati ales produsul nou."));
        return;
    }
    // Read once before the transaction, so all four tables receive the same id, name and code.
    const int idNou = Query1->field(QStringLiteral("idreper")).asInteger();
    const QString denNou = Query1->field(QStringLiteral("denreper_ro")).asString();
    const QString codNou = Query1->field(QStringLiteral("cod")).asString();
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        for (const char *tabela : {"repereaviz", "reperenir", "miscare", "reperebonfiscal"}) {
            // The stock movements in miscare get just the new id, even with the box ticked. The
            // other three tables also take the new name and code.
            const bool cuDenumire = denumireaCB->isChecked() && qstrcmp(tabela, "miscare") != 0;
            platform::Query q(db);
            // The table name comes from the fixed list above and the ids are whole numbers; the
            // remaining values are parameters. With the box clear and warehouse 3 ticked, the
            // condition limits the change to rows of the old product in warehouse 3.
            q.setSql(QStringLiteral("UPDATE ") + QString::fromLatin1(tabela)
                     + QStringLiteral(" SET idreper = :pidrepernou  ")
                     + (cuDenumire ? QStringLiteral(" , denprodus = :pdenprodus, cod = :pcod ") : QString())
                     + QStringLiteral(" WHERE idreper=:pidrepervechi AND idgestiune IN ") + gestiuni);
            q.setParam(QStringLiteral("pidrepernou"), idNou);
            q.setParam(QStringLiteral("pidrepervechi"), idReperVechi);
            // Set under the same condition that put these two names into the statement, so
            // parameters and SQL stay in step.
            if (cuDenumire) {
                q.setParam(QStringLiteral("pdenprodus"), denNou);
                q.setParam(QStringLiteral("pcod"), codNou);
            }
            q.exec();
        }
        // Reached only when all four updates have run. An error in any of them leaves the block
        // before the commit, and the documents keep the old product.
        t.commit();
    } catch (const platform::DbError &e) {
        eroare(e.message());
        return;
    }
    platform::ui::message(QStringLiteral("Salvarea efectuata cu SUCCES!"), QStringLiteral("Succes"),
                          platform::ui::Icon::None);
    close();
}

TinlocuiesteReperFM *inlocuiesteReperFM()
{
    return platform::ui::instance<TinlocuiesteReperFM>();
}
