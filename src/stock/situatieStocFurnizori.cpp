/*
 * Shows, for one supplier, the stock of the products linked to it at a chosen date, spread over
 * the receipts it came from together with their invoices and payments. The supplier list feeds the
 * current idfirma to the stock load, which fills the temporary table stocurifurnizortmp and hands
 * back the SELECT that the grid then opens. The links in reperfurnizori decide which products
 * appear, so deleting links from the context menu ends with a fresh load. The filters are read
 * from the window's controls at each load, and the temporary table is rebuilt every time.
 */
#include "stock/situatieStocFurnizori.h"

#include "app/principal.h"
#include "catalog/listaAsociereProdusFurnizori.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/evidentiereOptiuni.h"
#include "stock/situatieStocuri.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Wraps the trimmed text for a "contains" search: " abc " becomes "%abc%". Blank text gives "%%",
// which matches any value that is not null, so an empty search box still lists partners.
QString tipar(const QString &text)
{
    return QStringLiteral("%") + text.trimmed() + QStringLiteral("%");
}

} // namespace

// The base constructor has already made the search widgets and listaFirmeQ; here come the
// remaining controls, then the layout, then the connections. leagaCautareFirme stays near the end
// because it installs an event filter on dataEB, which would still be null earlier.
TsituatieStocFurnizoriFM::TsituatieStocFurnizoriFM(QWidget *parent)
    : TsituatieStocFirmeFM(parent)
{
    setObjectName(QStringLiteral("situatieStocFurnizoriFM"));
    setWindowTitle(QStringLiteral("Stocuri marfa pe furnizori"));
    setModal(false);
    resize(1100, 700);
    platform::Database &db = principalFM()->facturareDB;

    dataEB = new QLineEdit(this);
    dataEB->setMaximumWidth(100);
    codProdusEB = new QLineEdit(this);
    denumireProdusEB = new QLineEdit(this);
    gestiuniLV = new platform::ui::ListView(this);
    gestiuniLV->setColumns({QStringLiteral("Gestiunea"), QStringLiteral("Cod"), QStringLiteral("idgestiune"),
                            QStringLiteral("faralot")},
                           {150, 60, 0, 0});
    // The hidden column 2 carries the idgestiune that compuneFiltruGestiuniBifate reads for each
    // ticked row, so the column order must stay in step with that method.
    gestiuniLV->setColumnHidden(2, true);
    gestiuniLV->setColumnHidden(3, true);
    gestiuniLV->setMaximumHeight(110);
    produseleFaraFurnizoriCB =
        new QCheckBox(QStringLiteral("Doar produsele livrate de furnizorul selectat care nu sunt atasate"), this);
    produseleFaraFurnizoriCB->hide();
    totiFurnizoriiCB = new QCheckBox(QStringLiteral("Toate produsele fara furnizor atasat"), this);
    totiFurnizoriiCB->hide();
    cumulatRB = new QRadioButton(QStringLiteral("Cumulat"), this);
    detaliatRB = new QRadioButton(QStringLiteral("Detaliat pe gestiuni"), this);
    detaliatRB->setChecked(true);
    afiseazaStocBB = new QPushButton(QStringLiteral("Afiseaza situatia stoc"), this);
    stocQ = new platform::Query(db, this);
    stocDBG = new platform::ui::DbGrid(this);
    BitBtn1 = new QPushButton(QStringLiteral("Export EXCEL"), this);
    BitBtn1->setToolTip(QStringLiteral("Exporta in fisier EXCEL lista de comenzi"));

    PopupMenu1 = new QMenu(this);
    Asociazafurnizorulselectatlaprodusulselectat1 =
        PopupMenu1->addAction(QStringLiteral("Asociaza furnizorul selectat la produsul selectat "));
    Asociazafurnizorullatoateproduseledinlista1 =
        PopupMenu1->addAction(QStringLiteral("Asociaza furnizorul la toate produsele din lista"));
    PopupMenu1->addSeparator();
    StergeasociereaReperFurnizorlareperulselectat1 =
        PopupMenu1->addAction(QStringLiteral("Sterge asocierea Reper - Furnizor la reperul selectat"));
    StergeTOTIFURNIZORIIasociatilareperulseelctat1 =
        PopupMenu1->addAction(QStringLiteral("Sterge TOTI FURNIZORII asociati la reperul selectat"));
    StergeTOATEREPERELEasociatelafurnizorulselectat1 =
        PopupMenu1->addAction(QStringLiteral("Sterge TOATE REPERELE asociate la furnizorul selectat"));
    StergeTOATEASOCIERILEReperFurnizor1 =
        PopupMenu1->addAction(QStringLiteral("Sterge TOATE ASOCIERILE Reper - Furnizor"));
    PopupMenu1->addSeparator();
    Situatieplatifacturi1 = PopupMenu1->addAction(QStringLiteral("Situatie plati facturi"));
    // The payments situation of received invoices is not part of the program yet.
    Situatieplatifacturi1->setEnabled(false);
    Situatiestocfisademagazieprodus1 = PopupMenu1->addAction(QStringLiteral("Situatie stoc - fisa de magazie produs"));
    ListaasociereProdusFurnizor1 = PopupMenu1->addAction(QStringLiteral("Lista asociere Produs - Furnizor"));
    stocDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(stocDBG, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const bool fara = produseleFaraFurnizoriCB->isChecked();
        Asociazafurnizorulselectatlaprodusulselectat1->setEnabled(fara);
        Asociazafurnizorullatoateproduseledinlista1->setEnabled(fara);
        // For a scrolling view the requested point is given in viewport coordinates, so the
        // viewport does the mapping; mapping from the grid itself would shift the menu by the
        // header and frame.
        PopupMenu1->popup(stocDBG->viewport()->mapToGlobal(p));
    });

    QHBoxLayout *cautare = randCautareFirme();
    cautare->addWidget(firmeInchiseCB);
    auto *filtre = new QGridLayout;
    filtre->addWidget(new QLabel(QStringLiteral("Situatia la data"), this), 0, 0);
    filtre->addWidget(dataEB, 0, 1);
    filtre->addWidget(new QLabel(QStringLiteral("Cod produs"), this), 1, 0);
    filtre->addWidget(codProdusEB, 1, 1);
    filtre->addWidget(new QLabel(QStringLiteral("Denumire produs"), this), 2, 0);
    filtre->addWidget(denumireProdusEB, 2, 1);
    auto *optiuni = new QVBoxLayout;
    optiuni->addWidget(cumulatRB);
    optiuni->addWidget(detaliatRB);
    optiuni->addWidget(afiseazaStocBB);
    optiuni->addWidget(BitBtn1);
    auto *mijloc = new QHBoxLayout;
    mijloc->addLayout(filtre, 2);
    mijloc->addWidget(gestiuniLV, 2);
    mijloc->addLayout(optiuni, 1);
    // The filters and the stock grid sit in one widget so that the splitter has just two panes and
    // moves them together against the supplier list.
    auto *jos = new QWidget(this);
    auto *jl = new QVBoxLayout(jos);
    jl->setContentsMargins(0, 0, 0, 0);
    jl->addLayout(mijloc);
    jl->addWidget(stocDBG, 1);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(jos);
    splitter->setSizes({220, 480});
    auto *l = new QVBoxLayout(this);
    l->addLayout(cautare);
    l->addWidget(splitter, 1);

    leagaCautareFirme();
    connect(afiseazaStocBB, &QPushButton::clicked, this, [this] { afiseazaStocFurnizor(); });
    // clicked comes from the user and not from setChecked, so the default set above starts no
    // load. toggled would also fire for the button being switched off and load twice for one
    // choice.
    for (QRadioButton *rb : {cumulatRB, detaliatRB})
        connect(rb, &QRadioButton::clicked, this, [this] {
            evidentiazaOptiuniBifate(this);
            afiseazaStocFurnizor();
        });
    connect(totiFurnizoriiCB, &QCheckBox::clicked, this, [this] { evidentiazaOptiuniBifate(this); });
    // The supplier name and the date are read when the button is pressed, so the titles follow the
    // current row; with no supplier row the name is left empty.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        office::exportaGridInExcel(stocDBG,
                                   QStringLiteral("Stoc furnizor ")
                                       + (listaFirmeQ->isActive() && !listaFirmeQ->isEmpty()
                                              ? listaFirmeQ->field(QStringLiteral("denfirma")).asString()
                                              : QString()),
                                   QStringLiteral("La data ") + dataEB->text());
    });
    // The first flag ties the deletion to the selected product, the second to the selected
    // supplier, and the third drops both conditions. The four menu entries differ only in these
    // flags.
    connect(StergeasociereaReperFurnizorlareperulselectat1, &QAction::triggered, this,
            [this] { stergeAsocieri(true, true); });
    connect(StergeTOTIFURNIZORIIasociatilareperulseelctat1, &QAction::triggered, this,
            [this] { stergeAsocieri(true, false); });
    connect(StergeTOATEREPERELEasociatelafurnizorulselectat1, &QAction::triggered, this,
            [this] { stergeAsocieri(false, true); });
    connect(StergeTOATEASOCIERILEReperFurnizor1, &QAction::triggered, this,
            [this] { stergeAsocieri(false, false, true); });
    connect(Situatiestocfisademagazieprodus1, &QAction::triggered, this,
            [this] { Situatiestocfisademagazieprodus1Click(); });
    connect(ListaasociereProdusFurnizor1, &QAction::triggered, this, [this] {
        listaAsociereProdusFurnizoriFM()->show();
        office::reimprospateazaSetDate(listaFirmeQ);
    });
}

TsituatieStocFurnizoriFM::~TsituatieStocFurnizoriFM() = default;

// Gives 0 when the supplier list is closed or empty, so field is not read without a row.
// stergeAsocieri treats 0 as nothing selected, and the stock load passes it on as the supplier to
// look for.
int TsituatieStocFurnizoriFM::idFirmaCurenta() const
{
    return listaFirmeQ->isActive() && !listaFirmeQ->isEmpty() ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger()
                                                               : 0;
}

// Rebuilds the supplier list from the search text and the closed-partners box. A partner is listed
// when it appears on a document of type NIR or has at least one product in reperfurnizori, so one
// with links but no receipts can still be found. Any stock shown is closed at the end, since the
// current supplier may have changed.
void TsituatieStocFurnizoriFM::afiseazaBBClick()
{
    listaFirmeQ->close();
    // The same parameter is matched against name and fiscal code, and its spaces become wildcards:
    // "sc alfa" arrives as "%sc alfa%" and is compared as "%SC%ALFA%", so the words may stand
    // apart but must keep their order. The search pair is in brackets so that the enddate
    // condition added after it applies to both halves.
    listaFirmeQ->setSql(
        QStringLiteral("SELECT f.idfirma, f.denfirma, f.codfiscal, f.nrregcom, f.adrfirma, j.denjudet, t.dentara, "
                       "z.zona, f.contanalitic FROM firma AS f LEFT JOIN judet AS j ON f.codjudet = j.codjudet LEFT "
                       "JOIN tara AS t ON f.codtara = t.codtara LEFT JOIN zona AS z ON f.idzona = z.idzona WHERE "
                       "(f.idfirma IN (SELECT idfirma FROM doc WHERE tipdoc = 'NIR') OR f.idfirma IN (SELECT idfirma "
                       "FROM reperfurnizori)) AND (upper(f.denfirma) like replace(upper(:pdenfirma), ' ', '%') OR "
                       "upper(f.codfiscal) like replace(upper(:pdenfirma), ' ', '%'))")
        + (firmeInchiseCB->isChecked() ? QString() : QStringLiteral(" AND f.enddate is null"))
        + QStringLiteral(" order by denfirma"));
    listaFirmeQ->setParam(QStringLiteral("pdenfirma"), tipar(Edit1->text()));
    try {
        // This runs on every key released in the search box, so a database error leaves the list
        // closed instead of escaping from the event handler.
        office::reimprospateazaSetDate(listaFirmeQ);
    } catch (const platform::DbError &) {
        listaFirmeQ->close();
    }
    DBGrid1->setDataset(listaFirmeQ);
    DBGrid1->setColumns({QStringLiteral("denfirma"), QStringLiteral("codfiscal"), QStringLiteral("nrregcom"),
                         QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara"),
                         QStringLiteral("zona"), QStringLiteral("contanalitic")},
                        {QStringLiteral("Denumire firma"), QStringLiteral("Cod Fiscal"),
                         QStringLiteral("Nr.Reg.Comertului"), QStringLiteral("Adresa firma"), QStringLiteral("Judet"),
                         QStringLiteral("Tara"), QStringLiteral("Zona"), QStringLiteral("Cont Analitic")},
                        {220, 90, 110, 220, 80, 80, 80, 90});
    stocQ->close();
}

// Builds the warehouse condition for the table alias given, so that the movements query and the
// receipts query can share it. With warehouses 3 and 7 ticked and alias m it returns " AND
// m.idgestiune IN ( 3, 7 ) ", with spaces at both ends so it can be joined to other conditions. An
// empty IN list would be invalid SQL, hence the empty string when nothing is ticked.
QString TsituatieStocFurnizoriFM::compuneFiltruGestiuniBifate(const QString &alias) const
{
    QStringList ids;
    for (int r = 0; r < gestiuniLV->itemCount(); ++r)
        if (gestiuniLV->item(r)->checkState(0) == Qt::Checked)
            ids << QString::number(gestiuniLV->text(r, 2).toInt());
    return ids.isEmpty() ? QString()
                         : QStringLiteral(" AND ") + alias + QStringLiteral(".idgestiune IN ( ")
                               + ids.join(QStringLiteral(", ")) + QStringLiteral(" ) ");
}

// Prepares an empty stocurifurnizortmp. A temporary table outlives the query that made it and
// stays with the database connection, so the one from the previous load is dropped first;
// otherwise the create would fail on the name. A database error during the create gives false, and
// the caller then loads nothing.
bool TsituatieStocFurnizoriFM::creeazaTabelaStocFurnizor()
{
    utilityFM()->stergeTabelaTemporara(QStringLiteral("stocurifurnizortmp"));
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral(
            "create temporary table stocurifurnizortmp (idreper integer, denprodus char(250), cod char(50), um "
            "char(10), idgestiune integer, dengestiune char(80), cantitate decimal(15,8), stocminim decimal(15,8), "
            "stocmaxim decimal(15,8), pretfaratva decimal(18,9), pretcutva decimal(18,9), codvaluta char(3), cotatva "
            "decimal(5,2), nrdoc char(30), datadoc date, idfactura integer, tipdocfurniz char(30), nrfactura char(30), "
            "datafactura date, pretftvafurniz decimal(15,6), totaldocfurnizfaratva decimal(15,5), totaldocfurniztva "
            "decimal(15,5), totaldocfurnizcutva decimal(15,5))"));
        q.exec();
    } catch (const platform::DbError &) {
        utilityFM()->stergeTabelaTemporara(QStringLiteral("stocurifurnizortmp"));
        return false;
    }
    return true;
}

// Fills the temporary table in two steps: first the net stock of each product linked to the
// supplier, then that stock divided among the product's receipts. It returns the SELECT that reads
// the result, which still needs :pdata bound by the caller, or an empty string when the table
// could not be made.
QString TsituatieStocFurnizoriFM::incarcaStocFurnizorLaData()
{
    if (!creeazaTabelaStocFurnizor())
        return QString();
    platform::Database &db = principalFM()->facturareDB;
    const QString data = utilityFM()->convertesteDataPentruSql(dataEB->text());
    const int idFirma = idFirmaCurenta();
    const QString cod = codProdusEB->text().trimmed();
    const QString den = denumireProdusEB->text().trimmed();
    // Both queries take their optional conditions from here, so each must join nomenclator as nom
    // and denreper as dr. Only the warehouse condition depends on the alias, m for movements and
    // rn for receipt lines.
    auto filtre = [&](const QString &alias) {
        // No warehouse ticked: every warehouse counts.
        QString f = compuneFiltruGestiuniBifate(alias);
        if (!cod.isEmpty())
            f += QStringLiteral(" AND upper(nom.cod) LIKE upper(:pcod)");
        if (!den.isEmpty())
            f += QStringLiteral(" AND upper(dr.denreper_ro) LIKE replace(upper(:pdenreper), ' ', '%')");
        return f;
    };
    // Must test cod and den exactly as filtre does: a parameter is bound only when its condition
    // was added to the SQL. Changing one of the two lambdas means changing the other.
    auto parametri = [&](platform::Query &q) {
        q.setParam(QStringLiteral("pdata"), data);
        q.setParam(QStringLiteral("pidfirma"), idFirma);
        if (!cod.isEmpty())
            q.setParam(QStringLiteral("pcod"), tipar(cod));
        if (!den.isEmpty())
            q.setParam(QStringLiteral("pdenreper"), tipar(den));
    };

    platform::Query stocuri(db);
    // Sums the movements up to the date per product, not per warehouse, so the chosen warehouses
    // are netted: 5 in one and -2 in another give 3. Movements on documents with stare 'A' are
    // left out, while those with no document or no stare are kept.
    stocuri.setSql(QStringLiteral("SELECT m.idreper, sum(m.cantitate) AS stoc FROM miscare AS m LEFT JOIN doc AS d ON "
                                  "d.iddoc = m.iddoc LEFT JOIN nomenclator AS nom ON nom.idreper = m.idreper LEFT JOIN "
                                  "denreper AS dr ON dr.iddenreper = nom.iddenreper WHERE m.datadoc <= :pdata AND "
                                  "(d.stare IS NULL OR d.stare <> 'A') AND m.idreper IN (SELECT idreper FROM "
                                  "reperfurnizori WHERE idfirma = :pidfirma)")
                   + filtre(QStringLiteral("m"))
                   + QStringLiteral(" GROUP BY m.idreper HAVING sum(cantitate) <> 0 ORDER BY m.idreper"));
    parametri(stocuri);
    stocuri.open();

    platform::Query linii(db);
    // Lists the receipt lines of one product, newest first, with idrepernir deciding between lines
    // of the same date and name. The supplier is tested through the product's link and not through
    // the receipt itself, so receipts from other partners can appear too. The invoice and its
    // totals come from lateral subqueries limited to one row, and the link is checked with EXISTS;
    // a plain join could repeat a receipt line and count its quantity more than once.
    linii.setSql(
        QStringLiteral(
            "SELECT rn.idreper, dr.denreper_ro, nom.cod, rn.um, rn.idgestiune, g.den, rn.cantrecep, "
            "round(gn.stocminim) AS stocminim, round(gn.stocmaxim) AS stocmaxim, rn.codvaluta, rn.cotatvafurniz, "
            "d.nrdoc, d.datadoc, fa.idfactura, (SELECT descrtipfact FROM tipfactura WHERE tipdoc = fa.tipdoc LIMIT 1) "
            "AS tipdocfurniz, fa.nrfactura, fa.datafactura, rn.pretftvafurniz, t.v5, t.v6, t.total FROM reperenir AS "
            "rn INNER JOIN doc AS d ON d.iddoc = rn.iddoc LEFT JOIN nomenclator AS nom ON nom.idreper = rn.idreper "
            "LEFT JOIN denreper AS dr ON dr.iddenreper = nom.iddenreper LEFT JOIN gestiune AS g ON g.idgestiune = "
            "rn.idgestiune LEFT JOIN gest_nom AS gn ON gn.idreper = rn.idreper AND gn.idgestiune = rn.idgestiune "
            "LEFT JOIN LATERAL (SELECT idfactura FROM doc_factura WHERE iddoc = d.iddoc ORDER BY idfactura LIMIT 1) "
            "AS df ON true LEFT JOIN factura AS fa ON fa.idfactura = df.idfactura LEFT JOIN LATERAL (SELECT v5, v6, "
            "total FROM totaluri WHERE idfactura = fa.idfactura LIMIT 1) AS t ON true WHERE rn.idreper = :pidreper "
            "AND d.tipdoc = 'NIR' AND d.stare <> 'A' AND d.datadoc <= :pdata AND (nom.farastoc IS NULL OR "
            "nom.farastoc <> 1) AND EXISTS (SELECT 1 FROM reperfurnizori AS rf WHERE rf.idreper = rn.idreper AND "
            "rf.idfirma = :pidfirma)")
        + filtre(QStringLiteral("rn")) + QStringLiteral(" ORDER BY d.datadoc desc, dr.denreper_ro, rn.idrepernir DESC"));
    platform::Query insereaza(db);
    insereaza.setSql(QStringLiteral(
        "INSERT INTO stocurifurnizortmp (idreper, denprodus, cod, um, idgestiune, dengestiune, cantitate, stocminim, "
        "stocmaxim, codvaluta, cotatva, nrdoc, datadoc, idfactura, tipdocfurniz, nrfactura, datafactura, "
        "pretftvafurniz, totaldocfurnizfaratva, totaldocfurniztva, totaldocfurnizcutva) VALUES (:pidreper, :pden, "
        ":pcod, :pum, :pidgestiune, :pdengestiune, :pcantitate, :pstocminim, :pstocmaxim, :pcodvaluta, :pcotatva, "
        ":pnrdoc, :pdatadoc, :pidfactura, :ptip, :pnrfactura, :pdatafactura, :ppret, :pv5, :pv6, :ptotal)"));
    for (stocuri.first(); !stocuri.eof(); stocuri.next()) {
        const int idReper = stocuri.field(QStringLiteral("idreper")).asInteger();
        double rest = stocuri.field(QStringLiteral("stoc")).asFloat();
        // The query drops only zero sums, so negative stock gets this far; there is nothing to
        // divide among receipts.
        if (rest <= 0)
            continue;
        // The same query is run again for each product: closed, bound with the shared filters,
        // then given the product's own id.
        linii.close();
        parametri(linii);
        linii.setParam(QStringLiteral("pidreper"), idReper);
        linii.open();
        // The stock belongs to the newest receipts first.
        for (linii.first(); !linii.eof() && rest > 0; linii.next()) {
            // Each receipt takes what it can of the stock left. With a stock of 10 and receipts of
            // 4, 3 and 8, newest first, the parts are 4, 3 and 3, and the loop stops with rest at
            // 0. If the receipts add up to less than the stock, the remainder gets no row.
            const double primit = linii.field(QStringLiteral("cantrecep")).asFloat();
            const double parte = primit >= rest ? rest : primit;
            rest = primit >= rest ? 0 : rest - primit;
            // Source fields and insert parameters are paired by position, so the two lists must
            // keep the same length and order. The empty name, seventh in the list, stands for
            // pcantitate, which takes the computed part instead of the received quantity.
            const QStringList campuri = {
                QStringLiteral("idreper"), QStringLiteral("denreper_ro"), QStringLiteral("cod"), QStringLiteral("um"),
                QStringLiteral("idgestiune"), QStringLiteral("den"), QString(), QStringLiteral("stocminim"),
                QStringLiteral("stocmaxim"), QStringLiteral("codvaluta"), QStringLiteral("cotatvafurniz"),
                QStringLiteral("nrdoc"), QStringLiteral("datadoc"), QStringLiteral("idfactura"),
                QStringLiteral("tipdocfurniz"), QStringLiteral("nrfactura"), QStringLiteral("datafactura"),
                QStringLiteral("pretftvafurniz"), QStringLiteral("v5"), QStringLiteral("v6"), QStringLiteral("total")};
            const QStringList parametriInsert = {
                QStringLiteral("pidreper"), QStringLiteral("pden"), QStringLiteral("pcod"), QStringLiteral("pum"),
                QStringLiteral("pidgestiune"), QStringLiteral("pdengestiune"), QStringLiteral("pcantitate"),
                QStringLiteral("pstocminim"), QStringLiteral("pstocmaxim"), QStringLiteral("pcodvaluta"),
                QStringLiteral("pcotatva"), QStringLiteral("pnrdoc"), QStringLiteral("pdatadoc"),
                QStringLiteral("pidfactura"), QStringLiteral("ptip"), QStringLiteral("pnrfactura"),
                QStringLiteral("pdatafactura"), QStringLiteral("ppret"), QStringLiteral("pv5"), QStringLiteral("pv6"),
                QStringLiteral("ptotal")};
            for (int i = 0; i < campuri.size(); ++i)
                insereaza.setParam(parametriInsert.at(i), campuri.at(i).isEmpty() ? QVariant(parte)
                                                                                   : linii.field(campuri.at(i)).value());
            insereaza.exec();
        }
    }
    // stoctotal is the movement sum of the row's product in the row's warehouse, while cantitate
    // is only the part given to that receipt. An invoice without payments counts as 0 paid: a
    // total of 1190 with 500 paid leaves 690. Stock value is rounded once, after multiplying, so
    // it can differ from the rounded price times the quantity: 3 pieces at 0.333 with 19% show a
    // price of 0.40 and a value of 1.19, not 1.20.
    return QStringLiteral(
        "SELECT s.*, (SELECT sum(m.cantitate) FROM miscare AS m WHERE m.idreper = s.idreper AND m.idgestiune = "
        "s.idgestiune AND m.datadoc <= :pdata) AS stoctotal, COALESCE((SELECT sum(fp.valoareplatafp) FROM "
        "factura_plati AS fp INNER JOIN plati AS p ON p.idplata = fp.idplata WHERE fp.idfactura = s.idfactura), 0) AS "
        "achitat, s.totaldocfurnizcutva - COALESCE((SELECT sum(fp.valoareplatafp) FROM factura_plati AS fp INNER "
        "JOIN plati AS p ON p.idplata = fp.idplata WHERE fp.idfactura = s.idfactura), 0) AS rest, "
        "round(s.pretftvafurniz * (1 + s.cotatva/100), 2) AS pretfurnizcutva, round(s.cantitate * s.pretftvafurniz * "
        "(1 + s.cotatva/100), 2) AS stocfurnizcutva FROM stocurifurnizortmp AS s");
}

// Reloads the stock grid for the current supplier, date and filters. stocQ is closed before
// anything else because it reads the temporary table that the load drops and creates again.
void TsituatieStocFurnizoriFM::afiseazaStocFurnizor()
{
    stocQ->close();
    evidentiazaOptiuniBifate(this);
    const QString sql = incarcaStocFurnizorLaData();
    stocQ->setSql(sql);
    // The date is converted from the same box as in the load, so stoctotal is computed for the day
    // the receipts were divided at.
    stocQ->setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(dataEB->text()));
    stocQ->open();
    stocDBG->setDataset(stocQ);
    stocDBG->setColumns(
        {QStringLiteral("cod"), QStringLiteral("denprodus"), QStringLiteral("dengestiune"), QStringLiteral("stoctotal"),
         QStringLiteral("stocminim"), QStringLiteral("stocmaxim"), QStringLiteral("cantitate"), QStringLiteral("um"),
         QStringLiteral("nrdoc"), QStringLiteral("datadoc"), QStringLiteral("tipdocfurniz"), QStringLiteral("nrfactura"),
         QStringLiteral("datafactura"), QStringLiteral("pretftvafurniz"), QStringLiteral("cotatva"),
         QStringLiteral("pretfurnizcutva"), QStringLiteral("stocfurnizcutva"), QStringLiteral("totaldocfurnizfaratva"),
         QStringLiteral("totaldocfurniztva"), QStringLiteral("totaldocfurnizcutva"), QStringLiteral("codvaluta"),
         QStringLiteral("achitat"), QStringLiteral("rest")},
        {QStringLiteral("Cod produs"), QStringLiteral("Denumire"), QStringLiteral("Gestiune"), QStringLiteral("Stoc total"),
         QStringLiteral("StocMinim"), QStringLiteral("StocMaxim"), QStringLiteral("Stoc Doc"), QStringLiteral("UM"),
         QStringLiteral("Doc intrare"), QStringLiteral("Data"), QStringLiteral(" "), QStringLiteral("Doc furnizor"),
         QStringLiteral("Data"), QStringLiteral("Pret FTVA Furnizor"), QStringLiteral("TVA %"),
         QStringLiteral("Pret CU TVA"), QStringLiteral("Stoc Marfa CU TVA"), QStringLiteral("Val doc FTVA"),
         QStringLiteral("Val TVA"), QStringLiteral("Total doc"), QStringLiteral("Moneda"), QStringLiteral("Achitat"),
         QStringLiteral("Rest de plata")});
}

// Deletes links from reperfurnizori, narrowed by the flags: both give the one product and supplier
// pair, dupaReper alone removes all suppliers of the product, dupaFirma alone all products of the
// supplier. toate overrides the other two and empties the table.
void TsituatieStocFurnizoriFM::stergeAsocieri(bool dupaReper, bool dupaFirma, bool toate)
{
    // The product comes from the stock grid's current row and the supplier from the list above; 0
    // means there is no such row. Both are read before the reload at the end closes stocQ.
    const int idReper =
        stocQ->isActive() && !stocQ->isEmpty() ? stocQ->field(QStringLiteral("idreper")).asInteger() : 0;
    const int idFirma = idFirmaCurenta();
    // A command that needs a row nobody selected deletes nothing.
    if (!toate && ((dupaReper && idReper <= 0) || (dupaFirma && idFirma <= 0)))
        return;
    QString sql = QStringLiteral("DELETE FROM reperfurnizori");
    if (!toate && dupaReper && dupaFirma)
        sql += QStringLiteral(" WHERE idreper = :pidreper AND idfirma = :pidfirma");
    else if (!toate && dupaReper)
        sql += QStringLiteral(" WHERE idreper = :pidreper");
    else if (!toate)
        sql += QStringLiteral(" WHERE idfirma = :pidfirma");
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    // These tests mirror the WHERE clauses above, so that only parameters present in the SQL are
    // bound.
    if (!toate && dupaReper)
        q.setParam(QStringLiteral("pidreper"), idReper);
    if (!toate && dupaFirma)
        q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.exec();
    // The links choose the products shown, so the grid is loaded again to let the unlinked ones
    // disappear.
    afiseazaStocFurnizor();
}

// Opens the general stock window on the selected product and runs its report at once. With no
// stock row, the product name already in that window is left as it was.
void TsituatieStocFurnizoriFM::Situatiestocfisademagazieprodus1Click()
{
    TsituatieStocuriFM *s = situatieStocuriFM();
    if (stocQ->isActive() && !stocQ->isEmpty())
        s->denProdusEB->setText(stocQ->field(QStringLiteral("denprodus")).asString().trimmed());
    // The period's start and end get the same day as the situation date, so all three boxes agree
    // whichever of them the report uses.
    for (QLineEdit *e : {s->dataEB, s->dataStartEB, s->dataFinalEB})
        e->setText(dataEB->text());
    s->show();
    // The warehouses are ticked after show, on the list as it stands once the window is visible,
    // and before the report is started.
    for (int r = 0; r < s->gestiuniLV->itemCount(); ++r)
        s->gestiuniLV->item(r)->setCheckState(0, Qt::Checked);
    s->BitBtn3Click();
}

TsituatieStocFurnizoriFM *situatieStocFurnizoriFM()
{
    return platform::ui::instance<TsituatieStocFurnizoriFM>();
}
