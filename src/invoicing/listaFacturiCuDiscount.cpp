/*
 * Shows the invoices of a period in a sortable grid and exports them. The constructor builds one
 * SQL text from shared pieces, gives it to frazaQ and binds the grid to that query. The display
 * button sets the two dates and reopens the query, while a click on a column header sets the dates
 * and asks for a new order. One column table drives both the grid's layout and the choice of the
 * sort field.
 */
#include "invoicing/listaFacturiCuDiscount.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "invoicing/perioadaCalendar.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <iterator>

namespace {

struct ColoanaListaFacturiCuDiscount
{
    const char *camp;
    const char *titlu;
    int latime; // 0: the grid's default
};

// The position of an entry is the grid's column number, and DBGrid1TitleClick uses that number to
// index this table. Moving an entry therefore changes the layout and the sorting together. Each
// field name must be one the select returns.
const ColoanaListaFacturiCuDiscount kColoaneListaFacturiCuDiscount[] = {
    {"nrfactura", "Nr.Factura", 70}, {"datafactura", "Data", 70},     {"denfirma", "Firma", 150},
    {"codfiscal", "Codfiscal", 80},  {"codvaluta", "Moneda", 50},     {"descmodplata", "ModPlata", 80},
    {"v5", "Val.FaraTVA", 70},       {"v6", "TVA", 70},               {"total", "Total", 0},
    {"valoarediscount", "Val Discount", 70}, {"valoareplata", "Incasat", 70}, {"modplata1", "ModPlata1", 70},
    {"sumaincasata1", "Valoare1", 70}, {"modplata2", "ModPlata2", 70}, {"sumaincasata2", "Valoare2", 70},
    {"modplata3", "ModPlata3", 70},  {"sumaincasata3", "Valoare3", 70},
};

// The columns both selects share, the discount excepted (it is the aggregate).
const QString kColoaneSelect = QStringLiteral(
    "f.idfactura, f.nrfactura, f.nr, f.datafactura, fi.denfirma, fi.codfiscal, f.codvaluta, mp.descmodplata, t.v5, "
    "t.v6, t.total, p.valoareplata, (SELECT dencmmodplatabf FROM cmmodplatabf WHERE idcmmodplatabf = "
    "cmlbf.idcmmodplatabf1) AS ModPlata1, (SELECT dencmmodplatabf FROM cmmodplatabf WHERE idcmmodplatabf = "
    "cmlbf.idcmmodplatabf2) AS ModPlata2, (SELECT dencmmodplatabf FROM cmmodplatabf WHERE idcmmodplatabf = "
    "cmlbf.idcmmodplatabf3) AS ModPlata3, cmlbf.sumaincasata1, cmlbf.sumaincasata2, cmlbf.sumaincasata3");
// Repeats the plain columns of kColoaneSelect and the three codes its subselects look up, because
// the query sums the discount. A column added there has to be added here too, or the database
// refuses the query. Since valoareplata is in the list, an invoice with two payments of different
// amounts gives two rows.
const QString kGrupare = QStringLiteral(
    " GROUP BY f.idfactura, f.nrfactura, f.nr, f.datafactura, fi.denfirma, fi.codfiscal, f.codvaluta, "
    "mp.descmodplata, t.v5, t.v6, t.total, p.valoareplata, cmlbf.idcmmodplatabf1, cmlbf.idcmmodplatabf2, "
    "cmlbf.idcmmodplatabf3, cmlbf.sumaincasata1, cmlbf.sumaincasata2, cmlbf.sumaincasata3");
// Sums the discount over the lines of the group, counting a null coeficient as 0. A line with
// valfaratva 200 and coeficient 10 gives 200*10/100 = 20.
const QString kDiscount =
    QStringLiteral(", sum(valfaratva*(case when coeficient is null then 0 else coeficient end)/100) AS valoarediscount ");
// These joins are all LEFT, so an invoice without totals, payments or a fiscal receipt stays in
// the list with nulls in those columns.
const QString kPlati = QStringLiteral(
    "LEFT JOIN totaluri AS t ON f.idfactura = t.idfactura LEFT JOIN modplata AS mp ON f.codmodplata = mp.codmodplata "
    "LEFT JOIN factura_plati AS fp ON f.idfactura = fp.idfactura LEFT JOIN plati AS p ON fp.idplata = p.idplata "
    "LEFT JOIN cmlogbonfiscal AS cmlbf ON p.idcmlogbonfiscal = cmlbf.idcmlogbonfiscal ");

// Joins two selects over the same columns. The first starts from documents of type 'F' and filters
// on the document's date; the second takes invoices whose lines point to them directly and filters
// on the invoice's date. UNION drops equal rows, so an invoice found both ways with the same
// values appears once. The text ends without an ORDER BY so that one can be appended for the whole
// union.
QString sqlLista()
{
    return QStringLiteral("SELECT ") + kColoaneSelect + kDiscount
           + QStringLiteral("FROM doc AS d JOIN repereaviz AS ra ON d.iddoc = ra.iddoc LEFT JOIN firma AS fi ON d.idfirma "
                            "= fi.idfirma LEFT JOIN doc_factura AS df ON d.iddoc = df.iddoc LEFT JOIN factura AS f ON "
                            "df.idfactura = f.idfactura ")
           + kPlati
           + QStringLiteral("WHERE d.tipdoc = 'F' AND d.datadoc BETWEEN CAST(:pdatastart AS date) AND CAST(:pdatafinal AS "
                            "date)")
           + kGrupare + QStringLiteral(" UNION SELECT ") + kColoaneSelect + kDiscount
           + QStringLiteral("FROM factura AS f JOIN repereaviz AS ra ON f.idfactura = ra.idfactura LEFT JOIN firma AS fi "
                            "ON f.idfirma = fi.idfirma ")
           + kPlati
           + QStringLiteral("WHERE f.datafactura BETWEEN CAST(:pdatastart AS date) AND CAST(:pdatafinal AS date)")
           + kGrupare;
}

} // namespace

TlistaFacturiCuDiscountFM *listaFacturiCuDiscountFM()
{
    return platform::ui::instance<TlistaFacturiCuDiscountFM>();
}

TlistaFacturiCuDiscountFM::TlistaFacturiCuDiscountFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("listaFacturiCuDiscountFM"));
    setWindowTitle(QStringLiteral("Lista Documente EMISE -  Facturi, Avize, Chitante"));
    m_sqlBaza = sqlLista();
    frazaQ = new platform::Query(principalFM()->facturareDB, this);
    frazaQ->setObjectName(QStringLiteral("frazaQ"));
    frazaQ->setSql(m_sqlBaza + QStringLiteral(" ORDER BY datafactura DESC, nrfactura DESC"));

    auto *grup = new QGroupBox(QStringLiteral("  Lista documentelor in perioada  "), this);
    delaEB = new QLineEdit(grup);
    panalaEB = new QLineEdit(grup);
    for (QLineEdit *e : {delaEB, panalaEB})
        e->setReadOnly(true);
    excelBB = new QPushButton(QStringLiteral("Afiseaza"), grup);
    auto *g = new QHBoxLayout(grup);
    auto *grila = new QGridLayout;
    interfata::adaugaRand(grila, 0, QStringLiteral("De la data"), delaEB);
    interfata::adaugaRand(grila, 0, QStringLiteral("Pana la data"), panalaEB, 2);
    g->addLayout(grila);
    g->addWidget(excelBB);
    BitBtn4 = new QPushButton(QStringLiteral("XLS"), this);
    BitBtn4->setToolTip(QStringLiteral("Exporta lista in fisier EXCEL"));
    auto *sus = new QHBoxLayout;
    sus->addWidget(grup, 1);
    sus->addWidget(BitBtn4);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(frazaQ);
    QStringList campuri;
    QStringList titluri;
    QList<int> latimi;
    for (const ColoanaListaFacturiCuDiscount &c : kColoaneListaFacturiCuDiscount) {
        campuri << QString::fromLatin1(c.camp);
        titluri << QString::fromLatin1(c.titlu);
        // The total column has width 0 in the table, so it gets 90.
        latimi << (c.latime ? c.latime : 90);
    }
    DBGrid1->setColumns(campuri, titluri, latimi);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(sus);
    l->addWidget(DBGrid1, 1);
    l->addLayout(jos);
    resize(1100, 560);

    leagaPerioadaLaCalendar(this, delaEB, panalaEB);
    connect(excelBB, &QPushButton::clicked, this, [this] { excelBBClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { DBGrid1TitleClick(c); });
}

TlistaFacturiCuDiscountFM::~TlistaFacturiCuDiscountFM() = default;

// Fills in the period but does not open the query; the rows are read when the user asks for them.
void TlistaFacturiCuDiscountFM::FormShow()
{
    completeazaPerioadaAzi(delaEB, panalaEB);
}

// Has to run before frazaQ is opened, since both halves of the union use these two parameters.
void TlistaFacturiCuDiscountFM::seteazaPerioada()
{
    frazaQ->setParam(QStringLiteral("pdatastart"), utilityFM()->convertesteDataPentruSql(delaEB->text()));
    frazaQ->setParam(QStringLiteral("pdatafinal"), utilityFM()->convertesteDataPentruSql(panalaEB->text()));
}

// Runs the list for the period on screen; the spreadsheet export is in BitBtn4Click. The query is
// closed first so that open reads the rows again with the new dates.
void TlistaFacturiCuDiscountFM::excelBBClick()
{
    frazaQ->close();
    seteazaPerioada();
    frazaQ->open();
}

void TlistaFacturiCuDiscountFM::DBGrid1TitleClick(int coloana)
{
    // Keeps the index within the 17 entries, 0 to 16, before it picks the sort field.
    if (coloana < 0 || coloana >= static_cast<int>(std::size(kColoaneListaFacturiCuDiscount)))
        return;
    try {
        seteazaPerioada();
    } catch (const std::exception &) {
        // The list opens with the period it had.
    }
    utilityFM()->ordoneazaDupaColoana(frazaQ, frazaQ->sql(), QString::fromLatin1(kColoaneListaFacturiCuDiscount[coloana].camp));
}

void TlistaFacturiCuDiscountFM::BitBtn4Click()
{
    office::exportaGridInExcel(DBGrid1,
                               QStringLiteral("Lista FACTURI") + QStringLiteral(" in perioada ") + delaEB->text()
                                   + QStringLiteral(" - ") + panalaEB->text(),
                               QString());
}

void TlistaFacturiCuDiscountFM::iesireBBClick()
{
    close();
}
