/*
 * Maintains quantity bonuses: for a product, a sold quantity earns a bonus quantity from a start
 * date on, for chosen firms or for all of them. The upper left grid (listaMatQ) supplies the
 * product, the ticked firms supply the receivers, and the lower grid (repereBonusQ) lists the
 * stored rows. Showing the form opens the queries and closing it closes them. Adding or deleting a
 * bonus rereads both, because the product list also carries the bonus count that colours its rows.
 */
#include "catalog/prelBonusReperCantitateFirma.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/reguliPret.h"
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

namespace {

// The subquery counts the bonus rows of each product, whatever their firm or dates: a product with
// three rows has arebonus 3, one without has 0. The left join keeps products that have no name
// row. cautaBBClick converts the text with fromLatin1, so it must stay within Latin-1.
const char *const kSqlProduse =
    "SELECT distinct n.idreper, n.cod, dr.denreper_ro, n.codvaluta, n.um, n.idcotatva, (SELECT count(*) FROM "
    "reperebonus rb WHERE rb.idreper = n.idreper ) AS arebonus  FROM nomenclator as n  LEFT JOIN denreper as dr ON "
    "n.iddenreper = dr.iddenreper";

} // namespace

TprelBonusReperCantitateFirmaFM::TprelBonusReperCantitateFirmaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelBonusReperCantitateFirmaFM"));
    setWindowTitle(QStringLiteral("Preturi functie de cantitatea livrata"));
    resize(1100, 700);
    platform::Database &db = principalFM()->facturareDB;
    // The outer join on firma keeps bonuses whose idfirma is NULL, those given to all firms; an
    // inner join would drop them from the list. Their firm name and address come out empty.
    sqlListaBonusuri = QStringLiteral(
        "SELECT rb.*, f.denfirma, f.adrfirma, nom.cod, dr.denreper_ro, nom.um \t\tFROM reperebonus AS rb \t\tLEFT "
        "OUTER JOIN firma AS f ON rb.idfirma = f.idfirma \t\tLEFT JOIN nomenclator AS nom ON rb.idreper = nom.idreper "
        "\t\tLEFT JOIN denreper AS dr ON nom.iddenreper = dr.iddenreper ");
    // Kept apart from the select and appended in FormShow; the leading space separates the two
    // parts.
    ordineListaBonusuri = QStringLiteral(" ORDER BY denreper_ro, denfirma, adrfirma ");

    listaMatQ = new platform::Query(db, this);
    repereBonusQ = new platform::Query(db, this);

    denRB = new QRadioButton(QStringLiteral("Denumire material"), this);
    denRB->setChecked(true);
    codRB = new QRadioButton(QStringLiteral("Cod material"), this);
    denmatEB = new QLineEdit(this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaMatQ);
    (new ColoaneLista(DBGrid1))
        ->seteaza({{QStringLiteral("cod"), QStringLiteral("Cod produs"), 100},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Denumire produs"), 284}});
    // Called while a row is painted, so the count is read by row number and not from the current
    // record. The column is ignored, which colours the whole row: arebonus 2 is drawn red, 0 keeps
    // the normal colour.
    DBGrid1->setItemDelegate(new StilRanduri(
        [this](int rand, int, QStyleOptionViewItem &o) {
            if (listaMatQ->fieldAt(rand, listaMatQ->fieldIndex(QStringLiteral("arebonus"))).asInteger() > 0)
                o.palette.setColor(QPalette::Text, Qt::red);
        },
        DBGrid1));
    denProdusSelectatLL = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    afiseazaToateFirmeleCB = new QCheckBox(QStringLiteral("Afiseaza Toate Firmele"), this);
    // Starts disabled, as there is no filter text yet; activeazaAfisareToateFirmele decides from
    // then on.
    afiseazaToateFirmeleCB->setEnabled(false);
    listaFirmeLV = new platform::ui::ListView(this);
    reguliPret::pregatesteListaFirme(listaFirmeLV);
    cantitateVandutaEB = new QLineEdit(this);
    umVandutaLL = new QLabel(this);
    cantitateBonusEB = new QLineEdit(this);
    umBonusLL = new QLabel(this);
    dataStartEB = new QLineEdit(this);
    dataFinalEB = new QLineEdit(this);
    adaugaBB = new QPushButton(QStringLiteral("S E T E A Z A"), this);
    repereBonusDBG = new platform::ui::DbGrid(this);
    repereBonusDBG->setDataset(repereBonusQ);
    (new ColoaneLista(repereBonusDBG))
        ->seteaza({{QStringLiteral("cod"), QStringLiteral("Cod"), 80},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Denumire produs"), 200},
                   {QStringLiteral("denfirma"), QStringLiteral("Firma"), 180},
                   {QStringLiteral("adrfirma"), QStringLiteral("Adresa firma"), 160},
                   {QStringLiteral("marjacantitate"), QStringLiteral("Cant Vanduta"), 80},
                   {QStringLiteral("bonuscantitate"), QStringLiteral("Cant BONUS"), 80},
                   {QStringLiteral("um"), QStringLiteral("UM"), 40},
                   {QStringLiteral("datastart"), QStringLiteral("Data Start"), 80},
                   {QStringLiteral("datafinal"), QStringLiteral("Data Final"), 80}});
    repereBonusDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    Stergeasociereaselectata1 = PopupMenu1->addAction(QStringLiteral("Sterge asocierea selectata"));
    BitBtn3 = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *filtru = new QGroupBox(QStringLiteral(" Filtreaza produse dupa "), this);
    auto *filtruL = new QHBoxLayout(filtru);
    // Adding the two radio buttons to this layout makes the group box their parent. Qt excludes
    // radio buttons among siblings, so they switch each other off and affect no others.
    filtruL->addWidget(denRB);
    filtruL->addWidget(codRB);
    filtruL->addWidget(denmatEB, 1);
    auto *legenda = new QLabel(QStringLiteral("Produsele marcate cu rosu au bonus funcite de cantitatea vanduta"), this);
    legenda->setStyleSheet(QStringLiteral("color: red"));
    auto *stanga = new QVBoxLayout;
    stanga->addWidget(filtru);
    stanga->addWidget(DBGrid1, 1);
    stanga->addWidget(legenda);
    stanga->addWidget(denProdusSelectatLL);
    auto *firme = new QGroupBox(QStringLiteral("  Filtreaza dupa firma  "), this);
    auto *firmeL = new QGridLayout(firme);
    firmeL->addWidget(new QLabel(QStringLiteral("Firma"), this), 0, 0);
    firmeL->addWidget(Edit1, 0, 1);
    firmeL->addWidget(Edit2, 0, 2);
    firmeL->addWidget(Edit3, 0, 3);
    firmeL->addWidget(Edit4, 0, 4);
    // Second row, from column 1 and across four columns, so it lies under the four filter fields.
    firmeL->addWidget(afiseazaToateFirmeleCB, 1, 1, 1, 4);
    auto *bonus = new QGridLayout;
    bonus->addWidget(new QLabel(QStringLiteral("La cantitatea vanduta de"), this), 0, 0);
    bonus->addWidget(cantitateVandutaEB, 0, 1);
    bonus->addWidget(umVandutaLL, 0, 2);
    bonus->addWidget(new QLabel(QStringLiteral("Se acorda BONUS cantitate"), this), 1, 0);
    bonus->addWidget(cantitateBonusEB, 1, 1);
    bonus->addWidget(umBonusLL, 1, 2);
    bonus->addWidget(new QLabel(QStringLiteral("Incepand cu data"), this), 2, 0);
    bonus->addWidget(dataStartEB, 2, 1);
    bonus->addWidget(new QLabel(QStringLiteral("Pana la data"), this), 3, 0);
    bonus->addWidget(dataFinalEB, 3, 1);
    bonus->addWidget(adaugaBB, 4, 1);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(firme);
    dreapta->addWidget(listaFirmeLV, 1);
    dreapta->addLayout(bonus);
    auto *corp = new QHBoxLayout;
    corp->addLayout(stanga, 1);
    corp->addLayout(dreapta, 1);
    auto *jos = new QHBoxLayout;
    jos->addStretch();
    jos->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corp, 3);
    layout->addWidget(repereBonusDBG, 2);
    layout->addLayout(jos);

    connect(denRB, &QRadioButton::clicked, this, [this] { cautaBBClick(); });
    laTastaEliberata(denmatEB, [this](int) { cautaBBClick(); });
    // Two signals are needed: moved reports another row in the same result, reopened a new result
    // after a search. With only the first, the labels could keep showing a product from the
    // previous search.
    connect(listaMatQ, &platform::Query::moved, this, [this] { listaMatDSDataChange(); });
    connect(listaMatQ, &platform::Query::reopened, this, [this] { listaMatDSDataChange(); });
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4})
        laTastaEliberata(e, [this](int) { EditKeyUp(); });
    // Both quantity fields share these handlers. The lambdas capture e by value, because the loop
    // variable is gone by the time a key is pressed.
    for (QLineEdit *e : {cantitateVandutaEB, cantitateBonusEB}) {
        onKeyPress(e, [this, e](QChar &k) {
            reguliPret::aplicaSeparatori();
            // Enter walks through the form, from sold quantity to bonus quantity and then to the
            // start date. The key is cleared and the handler returns before the decimal filter
            // sees it.
            if (k == QLatin1Char('\r') || k == QLatin1Char('\n')) {
                (e == cantitateVandutaEB ? cantitateBonusEB : dataStartEB)->setFocus();
                k = QChar();
                return;
            }
            utilityFM()->filtreazaTastaNumarZecimal(k);
        });
        // On leaving the field the text is rewritten in the program's number format, so
        // adaugaBBClick later reads the formatted text and not the typed one.
        onExit(e, [e] {
            reguliPret::aplicaSeparatori();
            e->setText(utilityFM()->formateazaNumar(e->text(), principalFM()->optiune29));
        });
    }
    // A mouse click opens the date choice for the field. Delete and Backspace empty the whole
    // field rather than one character, so a partly erased date is not left behind by them.
    for (QLineEdit *e : {dataStartEB, dataFinalEB}) {
        laMouseEliberat(e, [e] { reguliPret::alegeData(e); });
        laTastaEliberata(e, [e](int tasta) {
            if (tasta == Qt::Key_Delete || tasta == Qt::Key_Backspace)
                e->clear();
        });
    }
    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
    connect(repereBonusDBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(repereBonusDBG->viewport()->mapToGlobal(p)); });
    connect(Stergeasociereaselectata1, &QAction::triggered, this, [this] { Stergeasociereaselectata1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TprelBonusReperCantitateFirmaFM::~TprelBonusReperCantitateFirmaFM() = default;

// The query is closed before its SQL is replaced, then opened for the lower grid. The filter
// fields are not cleared here, so the firm and product lists are loaded with whatever text they
// hold.
void TprelBonusReperCantitateFirmaFM::FormShow()
{
    repereBonusQ->close();
    repereBonusQ->setSql(sqlListaBonusuri + ordineListaBonusuri);
    repereBonusQ->open();
    activeazaAfisareToateFirmele();
    incarcaListaFirme();
    cautaBBClick();
}

// Both results are released on closing; FormShow opens the bonus list again and repeats the
// product search.
void TprelBonusReperCantitateFirmaFM::FormClose(platform::ui::CloseAction &)
{
    repereBonusQ->close();
    listaMatQ->close();
}

void TprelBonusReperCantitateFirmaFM::cautaBBClick()
{
    reguliPret::cautaProduse(listaMatQ, QString::fromLatin1(kSqlProduse), denmatEB->text(), codRB->isChecked());
}

// Shows the current product's name and puts its unit beside both quantities, since sold and bonus
// amounts are counted in the same unit. With a closed or empty list the labels are cleared, and
// field() is not called without a row.
void TprelBonusReperCantitateFirmaFM::listaMatDSDataChange()
{
    const bool are = listaMatQ->isActive() && !listaMatQ->isEmpty();
    denProdusSelectatLL->setText(are ? listaMatQ->field(QStringLiteral("denreper_ro")).asString() : QString());
    const QString um = are ? listaMatQ->field(QStringLiteral("um")).asString() : QString();
    umVandutaLL->setText(um);
    umBonusLL->setText(um);
}

// One filter field with something other than spaces is enough to enable the box. Only the enabled
// state changes here; the tick itself is left alone and is read by incarcaListaFirme.
void TprelBonusReperCantitateFirmaFM::activeazaAfisareToateFirmele()
{
    bool completat = false;
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4})
        completat = completat || !e->text().trimmed().isEmpty();
    afiseazaToateFirmeleCB->setEnabled(completat);
}

void TprelBonusReperCantitateFirmaFM::incarcaListaFirme()
{
    reguliPret::incarcaFirme(listaFirmeLV, {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()},
                             afiseazaToateFirmeleCB->isChecked());
}

// Runs after a key is released, when the field already holds the new text.
void TprelBonusReperCantitateFirmaFM::EditKeyUp()
{
    activeazaAfisareToateFirmele();
    incarcaListaFirme();
}

// Stores the bonus for the current product. The two quantities and the start date are required,
// while the end date may be left empty. The checks, the question and the conversions come before
// the transaction, so it is not held open while the user is answering.
void TprelBonusReperCantitateFirmaFM::adaugaBBClick()
{
    if (cantitateVandutaEB->text().trimmed().isEmpty()) {
        reguliPret::atentioneaza(QStringLiteral("Completati cantitatea vanduta pentru care se aplica promotia!"),
                                 cantitateVandutaEB);
        return;
    }
    if (cantitateBonusEB->text().trimmed().isEmpty()) {
        reguliPret::atentioneaza(QStringLiteral("Completati cantitatea acordata ca bonus !"), cantitateBonusEB);
        return;
    }
    if (dataStartEB->text().trimmed().isEmpty()) {
        reguliPret::atentioneaza(QStringLiteral("Completati data de start!"), dataStartEB);
        return;
    }
    if (!listaMatQ->isActive() || listaMatQ->isEmpty())
        return; // no product to give the bonus for
    // No ticked firm means all firms, which reaches much further than a single tick. That is why
    // it has to be confirmed, with No as the default button.
    const QList<int> firme = reguliPret::firmeBifate(listaFirmeLV);
    if (firme.isEmpty()) {
        platform::ui::DialogRequest r;
        r.caption = QStringLiteral("ATENTIONARE");
        r.text = QStringLiteral("Nu ati bifat nici o firma. Aplicati bonusul pentru toate firmele ?");
        r.icon = platform::ui::Icon::Warning;
        r.buttons = platform::ui::Yes | platform::ui::No;
        r.defaultButton = platform::ui::No;
        if (platform::ui::ask(r) != platform::ui::Yes)
            return;
    }
    // Numbers and dates are read before anything is written; a bad one stops here.
    const double marja = reguliPret::numar(cantitateVandutaEB->text());
    const double bonus = reguliPret::numar(cantitateBonusEB->text());
    const QVariant start = reguliPret::dataSql(dataStartEB->text());
    const QVariant final = reguliPret::dataSql(dataFinalEB->text());
    // Taken once, before the inserts, so that all the rows get the same product.
    const int idReper = listaMatQ->field(QStringLiteral("idreper")).asInteger();

    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO reperebonus (idreperebonus, idreper, idfirma, marjacantitate, "
                                "bonuscantitate, datastart, datafinal) \t\tVALUES ( DEFAULT, :pidreper, :pidfirma, "
                                ":pmarjacantitate, :pbonuscantitate, :pdatastart, :pdatafinal)"));
        // The list of firms to write. With firms 4 and 9 ticked it holds 4 and 9 and two rows are
        // inserted; with none ticked it holds one null integer, giving a single row with idfirma
        // NULL. The null is typed as int to match the column.
        const QList<QVariant> pentru = firme.isEmpty() ? QList<QVariant>{QVariant(QMetaType::fromType<int>())}
                                                       : [&] {
                                                             QList<QVariant> l;
                                                             for (int f : firme)
                                                                 l.append(f);
                                                             return l;
                                                         }();
        // One query is reused, with its parameters set again on each pass. The transaction
        // surrounds the whole loop: if the second of three firms fails, the first is not kept
        // either.
        for (const QVariant &firma : pentru) {
            q.setParam(QStringLiteral("pidreper"), idReper);
            q.setParam(QStringLiteral("pidfirma"), firma);
            q.setParam(QStringLiteral("pmarjacantitate"), reguliPret::numarSql(marja));
            q.setParam(QStringLiteral("pbonuscantitate"), reguliPret::numarSql(bonus));
            q.setParam(QStringLiteral("pdatastart"), start);
            q.setParam(QStringLiteral("pdatafinal"), final);
            q.exec();
        }
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::DialogRequest r;
        r.caption = QStringLiteral("Eroare salvare");
        r.text = QStringLiteral("Eroare la salvarea noilor asocieri.\r\n") + e.message();
        r.icon = platform::ui::Icon::Warning;
        platform::ui::ask(r);
        // Leaves before the lists are reread; the entered quantities, dates and ticks stay, so the
        // user can try again.
        return;
    }
    // Reopening runs the SQL set in FormShow again and brings in the new rows.
    repereBonusQ->close();
    repereBonusQ->open();
    // The product may just have received its first bonus, in which case its row has to turn red.
    reimprospateazaListaProduse();
}

// Deletes by idreperebonus, so just the selected row goes. If a product has bonuses for firms 4
// and 9, removing the first leaves the second in force.
void TprelBonusReperCantitateFirmaFM::Stergeasociereaselectata1Click()
{
    if (!repereBonusQ->isActive() || repereBonusQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM reperebonus WHERE idreperebonus = :pidreperebonus "));
    q.setParam(QStringLiteral("pidreperebonus"), repereBonusQ->field(QStringLiteral("idreperebonus")).asInteger());
    q.exec();
    office::reimprospateazaSetDate(repereBonusQ);
    // When the last bonus of a product is deleted, its count falls from 1 to 0 and the row loses
    // its red colour.
    reimprospateazaListaProduse();
}

// Rereads the products for new arebonus counts, then asks for a repaint, because the colour is
// worked out by the delegate during painting.
void TprelBonusReperCantitateFirmaFM::reimprospateazaListaProduse()
{
    office::reimprospateazaSetDate(listaMatQ);
    DBGrid1->viewport()->update();
}

void TprelBonusReperCantitateFirmaFM::BitBtn3Click()
{
    close();
}

TprelBonusReperCantitateFirmaFM *prelBonusReperCantitateFirmaFM()
{
    return platform::ui::instance<TprelBonusReperCantitateFirmaFM>();
}
