/*
 * Shows the latest prices of one product side by side: receipts from suppliers on the left, sales
 * to customers on the right. The caller sets the product label and idReper, then calls arata(),
 * which leads to FormShow and so to both queries. Each grid is bound to its own query, and
 * changing a limit box reruns only the query of its side. A new idReper has no effect until the
 * next load. VAT and rounding are worked out in the SQL, not in the grids.
 */
#include "reports/listaPreturiIntrare.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "common/office/officeGridExport.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The receipt lines of the product on goods-received notes. A price entered
// without VAT (faratva 1) is shown as stored and with VAT worked out; a price
// entered with VAT was stored in both forms, the net one in pretftvarecep.
// The currency of a foreign-currency price is the supplier's when it was
// written with it, else the line's.
const char *const kSqlReceptie
    = "SELECT DISTINCT d.nrdoc, d.datadoc, f.denfirma, rn.pretftvafurniz, "
      "ROUND(rn.pretftvafurniz * (1 + rn.cotatvafurniz / 100), CAST(:pzecimale1 AS integer)) AS pretcutvafurniz, "
      "rn.pretftvarecep AS pretfaratvareceptie, "
      "CASE WHEN rn.faratva = 1 OR rn.pretctvarecep IS NULL "
      "THEN ROUND(rn.pretftvarecep * (1 + rn.cotatvarecep / 100), CAST(:pzecimale3 AS integer)) "
      "ELSE rn.pretctvarecep END AS pretcutvareceptie, "
      "d.codvaluta, rn.pretvaluta, "
      "CASE WHEN rn.pretvaluta IS NOT NULL THEN COALESCE(NULLIF(TRIM(rn.codvalutafurnizor), ''), rn.codvaluta) "
      "ELSE '' END AS codvalutafactura "
      "FROM reperenir rn LEFT JOIN doc d ON d.iddoc = rn.iddoc LEFT JOIN firma f ON f.idfirma = d.idfirma "
      "WHERE rn.idreper = :pidreper AND d.tipdoc = 'NIR' "
      "ORDER BY d.datadoc DESC, d.nrdoc DESC LIMIT CAST(:plimit AS integer)";

// The sale lines of the product: on documents of a kind beginning with F,
// and on invoices. A sale price is stored as entered, without VAT when
// faratva is 1 and with VAT otherwise.
const char *const kPreturiVanzare
    = "CASE WHEN ra.faratva = 1 THEN ra.pretfaratva "
      "ELSE ROUND(ra.pretfaratva / (1 + ra.cotatva / 100), CAST(:pzecimale3 AS integer)) END AS pretfaratva, "
      "CASE WHEN ra.faratva = 1 THEN ROUND(ra.pretfaratva * (1 + ra.cotatva / 100), CAST(:pzecimale3 AS integer)) "
      "ELSE ra.pretfaratva END AS pretcutva, ";

// Joins two lists of sale lines: those whose document kind begins with F, and those tied to an
// invoice. UNION, unlike UNION ALL, drops equal rows, so a sale found by both halves with the same
// values is listed once. Both halves must give the same columns in the same order, so a column
// added to one must be added to the other. The order and the limit apply to the joined result: a
// limit of 10 means ten rows in all, not ten from each half.
QString sqlVanzari()
{
    // One text serves both halves because each names repereaviz "ra"; it ends in a comma, so a
    // column must follow it. With a VAT rate of 19, a price of 100 stored with faratva 1 gives 100
    // and 119; a price of 119 stored with another faratva gives 119 / 1.19 = 100 and 119.
    const QString preturi = QString::fromLatin1(kPreturiVanzare);
    return QStringLiteral(
               "SELECT CAST(TRIM(SUBSTR(d.tipdoc, 1, 5)) AS varchar(5)) AS \"TipDoc\", "
               "CAST(SUBSTR(d.nrdoc, 1, 20) AS varchar(20)) AS \"NrDoc\", d.datadoc, f.denfirma, ")
        + preturi
        + QStringLiteral(
              "d.codvaluta AS moneda "
              "FROM repereaviz ra LEFT JOIN doc d ON d.iddoc = ra.iddoc LEFT JOIN firma f ON f.idfirma = d.idfirma "
              "WHERE ra.idreper = :pidreper AND d.tipdoc LIKE 'F%' "
              "UNION "
              "SELECT CAST(TRIM(SUBSTR(fa.tipdoc, 1, 5)) AS varchar(5)) AS \"TipDoc\", "
              "CAST(SUBSTR(fa.nrfactura, 1, 20) AS varchar(20)) AS \"NrDoc\", fa.datafactura AS datadoc, f.denfirma, ")
        + preturi
        + QStringLiteral(
              "fa.codvaluta AS moneda "
              "FROM repereaviz ra LEFT JOIN factura fa ON fa.idfactura = ra.idfactura "
              "LEFT JOIN firma f ON f.idfirma = fa.idfirma "
              "WHERE ra.idreper = :pidreper AND ra.idfactura IS NOT NULL "
              "ORDER BY datadoc DESC, \"NrDoc\" DESC, \"TipDoc\" LIMIT CAST(:plimit AS integer)");
}

// Price columns to the right, currency columns centred.
void aliniaza(platform::ui::DbGrid *grid, QList<int> dreapta, QList<int> centru)
{
    // The lists are captured by value because the delegate goes on using them after this function
    // has returned. A view does not take ownership of its delegate, so the grid is passed to the
    // delegate as well. Columns in neither list keep their alignment.
    grid->setItemDelegate(new StilRanduri(
        [dreapta, centru](int, int coloana, QStyleOptionViewItem &o) {
            if (dreapta.contains(coloana))
                o.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            else if (centru.contains(coloana))
                o.displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        },
        grid));
}

} // namespace

TlistaPreturiIntrareFM::TlistaPreturiIntrareFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("listaPreturiIntrareFM"));
    setWindowTitle(QStringLiteral("Lista cu ultimele preturi de receptie si preturile de vanzare catre clienti"));
    resize(1340, 600); // fits a 1366x768 screen
    platform::Database &db = principalFM()->facturareDB;
    // The queries are made before the grids, which are bound to them below. They get only their
    // database here; the SQL and the parameters are set at each load.
    listaPreturiQ = new platform::Query(db, this);
    listaVanzariQ = new platform::Query(db, this);

    auto *stanga = new QWidget(this);
    denprodusEB = new QLabel(stanga);
    QFont ingrosat = denprodusEB->font();
    ingrosat.setBold(true);
    denprodusEB->setFont(ingrosat);
    limitEB = new QLineEdit(QStringLiteral("10"), stanga);
    limitEB->setMaximumWidth(50);
    BitBtn3 = new QPushButton(stanga);
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BitBtn3->setToolTip(QStringLiteral("Excel"));
    DBGrid2 = new platform::ui::DbGrid(stanga);
    DBGrid2->setDataset(listaPreturiQ);
    DBGrid2->setColumns({QStringLiteral("nrdoc"), QStringLiteral("datadoc"), QStringLiteral("denfirma"),
                         QStringLiteral("pretftvafurniz"), QStringLiteral("pretcutvafurniz"),
                         QStringLiteral("pretfaratvareceptie"), QStringLiteral("pretcutvareceptie"),
                         QStringLiteral("codvaluta"), QStringLiteral("pretvaluta"), QStringLiteral("codvalutafactura")},
                        {QStringLiteral("Document"), QStringLiteral("Data"), QStringLiteral("Furnizor"),
                         QStringLiteral("Pret FaraTVA Furnizor"), QStringLiteral("Pret CuTVA Furniz"),
                         QStringLiteral("Pret FaraTVA Receptie"), QStringLiteral("Pret CuTVA Receptie"),
                         QStringLiteral("Moneda"), QStringLiteral("Pret Valuta"), QStringLiteral("Valuta")});
    // The numbers are positions in the field list above, from 0: 3 to 6 are the prices without and
    // with VAT, 8 is pretvaluta, 7 and 9 are the currency codes. Adding or moving a field means
    // renumbering them.
    aliniaza(DBGrid2, {3, 4, 5, 6, 8}, {7, 9});

    auto *dreapta = new QWidget(this);
    limit1EB = new QLineEdit(QStringLiteral("10"), dreapta);
    limit1EB->setMaximumWidth(50);
    BitBtn1 = new QPushButton(dreapta);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BitBtn1->setToolTip(QStringLiteral("Excel"));
    listaVanzariDBG = new platform::ui::DbGrid(dreapta);
    listaVanzariDBG->setDataset(listaVanzariQ);
    listaVanzariDBG->setColumns({QStringLiteral("TipDoc"), QStringLiteral("NrDoc"), QStringLiteral("datadoc"),
                                 QStringLiteral("denfirma"), QStringLiteral("pretfaratva"), QStringLiteral("pretcutva"),
                                 QStringLiteral("moneda")},
                                {QStringLiteral("TipDoc"), QStringLiteral("Document"), QStringLiteral("Data"),
                                 QStringLiteral("Cumparator"), QStringLiteral("Pret FaraTVA"),
                                 QStringLiteral("Pret CuTVA"), QStringLiteral("Moneda")});
    // Here 4 and 5 are pretfaratva and pretcutva, and 6 is moneda.
    aliniaza(listaVanzariDBG, {4, 5}, {6});
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), dreapta);

    auto *produs = new QHBoxLayout;
    produs->addWidget(new QLabel(QStringLiteral("Denumire produs :"), stanga));
    produs->addWidget(denprodusEB, 1);
    auto *limitaReceptie = new QHBoxLayout;
    limitaReceptie->addWidget(new QLabel(QStringLiteral("Afiseaza ultimele"), stanga));
    limitaReceptie->addWidget(limitEB);
    limitaReceptie->addWidget(new QLabel(QStringLiteral("PRETURI DE LIVRARE de la furnizori"), stanga));
    limitaReceptie->addStretch();
    limitaReceptie->addWidget(BitBtn3);
    auto *ls = new QVBoxLayout(stanga);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->addLayout(produs);
    ls->addLayout(limitaReceptie);
    ls->addWidget(DBGrid2, 1);

    auto *limitaVanzare = new QHBoxLayout;
    limitaVanzare->addWidget(new QLabel(QStringLiteral("Afiseaza ultimele"), dreapta));
    limitaVanzare->addWidget(limit1EB);
    limitaVanzare->addWidget(new QLabel(QStringLiteral("preturi de VANZARE"), dreapta));
    limitaVanzare->addStretch();
    limitaVanzare->addWidget(BitBtn1);
    auto *jos = new QHBoxLayout;
    jos->addStretch();
    jos->addWidget(iesireBB);
    auto *ld = new QVBoxLayout(dreapta);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addSpacing(denprodusEB->sizeHint().height());
    ld->addLayout(limitaVanzare);
    ld->addWidget(listaVanzariDBG, 1);
    ld->addLayout(jos);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->addWidget(stanga);
    Splitter1->addWidget(dreapta);
    // The shares add up to 1320, close to the window's width of 1340. The splitter scales them to
    // the room it really gets, so the receipts, with ten columns against seven, keep the larger
    // part.
    Splitter1->setSizes({760, 560});
    auto *l = new QVBoxLayout(this);
    l->addWidget(Splitter1);

    // Every list shows its titles and values whole.
    connect(listaPreturiQ, &platform::Query::reopened, DBGrid2, &QTableView::resizeColumnsToContents);
    // This connection has the grid as receiver, so a later setDataset on that grid would cut it
    // along with the grid's own and the columns would no longer be resized.
    connect(listaVanzariQ, &platform::Query::reopened, listaVanzariDBG, &QTableView::resizeColumnsToContents);
    // textChanged fires at each keystroke: typing 2 and then 5 into a box loads 2 rows and then
    // 25.
    connect(limitEB, &QLineEdit::textChanged, this, [this] { incarcaPreturiReceptie(); });
    connect(limit1EB, &QLineEdit::textChanged, this, [this] { incarcaPreturiVanzare(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // close() passes through Form::closeEvent, so this button runs the same close handlers as the
    // title bar.
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TlistaPreturiIntrareFM::~TlistaPreturiIntrareFM() = default;

// Showing a hidden window reaches FormShow through Form::showEvent. A window already on screen
// gets no such event, so FormShow is called directly; without that, the window would go on listing
// the previous product's prices under the new name.
void TlistaPreturiIntrareFM::arata()
{
    if (isVisible())
        FormShow();
    else
        show();
    raise();
    activateWindow();
}

void TlistaPreturiIntrareFM::FormShow()
{
    incarcaPreturiReceptie();
    incarcaPreturiVanzare();
}

// Turns the text of a limit box into a row count: "25" gives 25 and "0" gives 0, which lists
// nothing, while "-3", "abc" or a number too large for an int gives 10. Only an empty box is
// rewritten; other text stays as the user typed it.
int TlistaPreturiIntrareFM::limita(QLineEdit *box)
{
    const QString text = box->text().trimmed();
    if (text.isEmpty()) {
        // The load that calls this usually comes from the box's own textChanged. Without the
        // blocker, writing "10" would fire that signal again and start a second load inside the
        // first.
        const QSignalBlocker b(box);
        box->setText(QStringLiteral("10"));
        return 10;
    }
    // Anything but a whole number lists as many rows as an empty box.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 0 ? n : 10;
}

void TlistaPreturiIntrareFM::incarcaPreturiReceptie()
{
    // The steps run in this order at each load: close the old result, set the text, bind its
    // parameters, open. The names must match the placeholders of kSqlReceptie without their colon.
    listaPreturiQ->close();
    listaPreturiQ->setSql(QString::fromLatin1(kSqlReceptie));
    listaPreturiQ->setParam(QStringLiteral("pidreper"), idReper);
    // optiune1 sets the decimals of the supplier price with VAT, optiune3 those of the receipt
    // price. With optiune1 at 2, a net price of 12.345 and a rate of 19 give 14.69055, shown as
    // 14.69. Both are read at each load, so a changed option counts from the next one.
    listaPreturiQ->setParam(QStringLiteral("pzecimale1"), principalFM()->optiune1);
    listaPreturiQ->setParam(QStringLiteral("pzecimale3"), principalFM()->optiune3);
    listaPreturiQ->setParam(QStringLiteral("plimit"), limita(limitEB));
    listaPreturiQ->open();
}

// Works like the receipt load but with its own limit box. The names pidreper and pzecimale3 occur
// in both halves of the UNION and are bound once each; pzecimale1 is not set because this text
// does not use it.
void TlistaPreturiIntrareFM::incarcaPreturiVanzare()
{
    listaVanzariQ->close();
    listaVanzariQ->setSql(sqlVanzari());
    listaVanzariQ->setParam(QStringLiteral("pidreper"), idReper);
    listaVanzariQ->setParam(QStringLiteral("pzecimale3"), principalFM()->optiune3);
    listaVanzariQ->setParam(QStringLiteral("plimit"), limita(limit1EB));
    listaVanzariQ->open();
}

void TlistaPreturiIntrareFM::BitBtn3Click()
{
    // The title quotes the box, for example "Lista ultimele 10 intrari". An emptied box still
    // yields a number, since limita has already put "10" back.
    office::exportaGridInExcel(DBGrid2, QStringLiteral("Lista ultimele ") + limitEB->text() + QStringLiteral(" intrari"),
                               QString());
}

void TlistaPreturiIntrareFM::BitBtn1Click()
{
    office::exportaGridInExcel(listaVanzariDBG,
                               QStringLiteral("Lista ultimele ") + limit1EB->text() + QStringLiteral(" iesiri"),
                               QString());
}

TlistaPreturiIntrareFM *listaPreturiIntrareFM()
{
    // The first call builds the window, and its constructor takes the database from principalFM(),
    // so that must be available by then. Later calls return the same window, with the limits and
    // the idReper it last had.
    return platform::ui::instance<TlistaPreturiIntrareFM>();
}
