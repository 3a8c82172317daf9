/*
 * Shows stock per product at a chosen date and compares it with the minimum and maximum set for
 * it. A load runs in two steps: movements are summed into the temporary table stocTMP, then a
 * second query adds sales, last supplier and the limit filters and feeds the grid. Both steps read
 * their conditions straight from the widgets, so an option button only has to trigger a reload.
 * Rows outside their limits are coloured while the grid paints. The context menu opens the limits
 * editor for the current row and reloads afterwards.
 */
#include "stock/situatieStocAtentionare.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/modifStocMinim.h"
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

#include <QButtonGroup>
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

#include <cmath>

TsituatieStocAtentionareFM::TsituatieStocAtentionareFM(QWidget *parent)
    : TsituatieStocFirmeFM(parent)
{
    setObjectName(QStringLiteral("situatieStocAtentionareFM"));
    setWindowTitle(QStringLiteral("Stocuri marfa"));
    resize(988, 608);
    platform::Database &db = principalFM()->facturareDB;

    gestiuniLV = new platform::ui::ListView(this);
    // The last two columns are hidden but carry data. conditieGestiuni reads the warehouse key
    // from column 2, so the column order here is fixed by that use.
    gestiuniLV->setColumns({QStringLiteral("Gestiunea"), QStringLiteral("Cod"), QStringLiteral("idgestiune"),
                            QStringLiteral("faralot")},
                           {180, 80, 0, 0});
    gestiuniLV->setColumnHidden(2, true);
    gestiuniLV->setColumnHidden(3, true);
    dataEB = new QLineEdit(this);
    dataEB->setFixedWidth(100);
    codProdusEB = new QLineEdit(this);
    codProdusEB->setMinimumWidth(120);
    denumireProdusEB = new QLineEdit(this);
    denumireProdusEB->setMinimumWidth(200);
    doarCeleCuSetareCB = new QCheckBox(QStringLiteral("Doar cele care au setat stoc minim / maxim"), this);
    auto *limite = new QWidget(this);
    stocDepasitRB = new QRadioButton(QStringLiteral("Doar cele cu stoc depasit"), limite);
    stocSubMinimRB = new QRadioButton(QStringLiteral("Doar cele cu stoc sub minim"), limite);
    nuEsteInLimiteRB = new QRadioButton(QStringLiteral("Doar cele care la care stocul nu este in limite"), limite);
    toateRB = new QRadioButton(QStringLiteral("Toate care au setat stoc minim sau maxim"), limite);
    // The explicit group is needed later: doarCeleCuSetareCBClick switches off its exclusivity to
    // clear the four buttons. None of them is checked at the start, which means no limit filter.
    auto *grupLimite = new QButtonGroup(this);
    for (QRadioButton *rb : {stocDepasitRB, stocSubMinimRB, nuEsteInLimiteRB, toateRB})
        grupLimite->addButton(rb);
    auto *ll = new QVBoxLayout(limite);
    ll->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton *rb : {stocDepasitRB, stocSubMinimRB, nuEsteInLimiteRB, toateRB})
        ll->addWidget(rb);
    // Radio buttons exclude each other within the same parent. The two group boxes keep the
    // partner choice and the view choice independent of each other.
    auto *firme = new QGroupBox(this);
    toateFirmeleRB = new QRadioButton(QStringLiteral("De la toate firmele"), firme);
    toateFirmeleRB->setChecked(true);
    doarFirmaSelectataRB = new QRadioButton(QStringLiteral("Doar de la firma selectata"), firme);
    auto *fl = new QVBoxLayout(firme);
    fl->addWidget(toateFirmeleRB);
    fl->addWidget(doarFirmaSelectataRB);
    auto *vedere = new QGroupBox(this);
    cumulatRB = new QRadioButton(QStringLiteral("Cumulat toate gestiunile bifate"), vedere);
    detaliatRB = new QRadioButton(QStringLiteral("Detaliat pentru gestiunile bifate"), vedere);
    detaliatRB->setChecked(true);
    auto *vl = new QVBoxLayout(vedere);
    vl->addWidget(cumulatRB);
    vl->addWidget(detaliatRB);
    afiseazaStocBB = new QPushButton(QStringLiteral("Afiseaza situatia stoc furnizor"), this);
    BitBtn1 = new QPushButton(QStringLiteral("XLS"), this);
    BitBtn1->setToolTip(QStringLiteral("Alerta stoc"));
    stocQ = new platform::Query(db, this);
    stocDBG = new platform::ui::DbGrid(this);
    // The delegate asks for the colour while painting, so it follows the data of the query without
    // being told about a reload. An invalid colour leaves the normal background in place.
    stocDBG->setItemDelegate(new StilRanduri(
        [this](int rand, int, QStyleOptionViewItem &o) {
            const QColor c = culoareRand(rand);
            if (c.isValid())
                o.backgroundBrush = c;
        },
        stocDBG));
    PopupMenu1 = new QMenu(this);
    Seteazastocminimmaximlaprodusulselectat1 =
        PopupMenu1->addAction(QStringLiteral("Seteaza stoc MINIM / MAXIM la produsul selectat"));
    stocDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view this signal gives the point in viewport coordinates, so it is mapped
    // from the viewport; mapping from the grid itself would shift the menu by the header.
    connect(stocDBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(stocDBG->viewport()->mapToGlobal(p)); });

    QHBoxLayout *cautare = randCautareFirme();
    auto *firmePanel = new QGridLayout;
    firmePanel->addWidget(firmeInchiseCB, 0, 0, 1, 2);
    firmePanel->addWidget(DBGrid1, 1, 0);
    firmePanel->addWidget(gestiuniLV, 1, 1);
    firmePanel->setColumnStretch(0, 3);
    firmePanel->setColumnStretch(1, 1);
    auto *selectie = new QGridLayout;
    selectie->addWidget(new QLabel(QStringLiteral("Situatia la data"), this), 0, 0);
    selectie->addWidget(dataEB, 0, 1);
    selectie->addWidget(new QLabel(QStringLiteral("Cod produs"), this), 1, 0);
    selectie->addWidget(codProdusEB, 1, 1);
    selectie->addWidget(new QLabel(QStringLiteral("Denumire produs"), this), 2, 0);
    selectie->addWidget(denumireProdusEB, 2, 1);
    auto *sl = new QVBoxLayout;
    sl->addWidget(doarCeleCuSetareCB);
    sl->addWidget(limite);
    auto *sel = new QHBoxLayout;
    sel->addLayout(selectie);
    sel->addLayout(sl);
    sel->addWidget(firme);
    sel->addWidget(vedere);
    sel->addWidget(afiseazaStocBB);
    sel->addWidget(BitBtn1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(cautare);
    l->addLayout(firmePanel);
    l->addLayout(sel);
    l->addWidget(stocDBG, 1);
    DBGrid1->setMaximumHeight(150);
    gestiuniLV->setMaximumHeight(150);

    leagaCautareFirme();
    // The loaded stock may depend on the selected partner, so it is closed when the partner list
    // is reopened.
    connect(listaFirmeQ, &platform::Query::reopened, this, [this] { stocQ->close(); });
    connect(afiseazaStocBB, &QPushButton::clicked, this, [this] { incarcaSituatieStoc(); });
    // The signal is clicked and not toggled, so it reacts to the user and to click(), but not to
    // setChecked. Switching from one button to another thus gives one reload instead of two.
    for (QRadioButton *rb : {cumulatRB, detaliatRB, toateFirmeleRB, doarFirmaSelectataRB, nuEsteInLimiteRB,
                             stocDepasitRB, stocSubMinimRB, toateRB})
        connect(rb, &QRadioButton::clicked, this, [this] {
            evidentiazaOptiuniBifate(this);
            incarcaSituatieStoc();
        });
    connect(doarCeleCuSetareCB, &QCheckBox::clicked, this, [this] { doarCeleCuSetareCBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        office::exportaGridInExcel(stocDBG, QStringLiteral("Alerta stoc "), QStringLiteral("La data ") + dataEB->text());
    });
    connect(Seteazastocminimmaximlaprodusulselectat1, &QAction::triggered, this,
            [this] { deschideModificareStocMinim(); });
}

TsituatieStocAtentionareFM::~TsituatieStocAtentionareFM() = default;

// Lists partners that have a goods-received document or appear in reperfurnizori, by name or
// fiscal code. Spaces in the search text match anything in between: "abc srl" becomes %ABC%SRL%.
// Partners with an end date are included only while firmeInchiseCB is ticked.
void TsituatieStocAtentionareFM::afiseazaBBClick()
{
    listaFirmeQ->close();
    listaFirmeQ->setSql(
        QStringLiteral("SELECT f.*, j.denjudet, t.dentara, (SELECT zona FROM zona WHERE idzona = f.idzona) AS zona FROM "
                       "firma AS f LEFT JOIN judet AS j ON f.codjudet = j.codjudet LEFT JOIN tara AS t ON f.codtara = "
                       "t.codtara WHERE (UPPER(denfirma) like replace(upper(:pdenfirma), ' ', '%') OR UPPER(codfiscal) "
                       "like replace(upper(:pdenfirma), ' ', '%')) AND (idfirma IN (SELECT idfirma FROM doc WHERE "
                       "tipdoc = 'NIR' ) OR idfirma IN (SELECT idfirma FROM reperfurnizori ))")
        + (firmeInchiseCB->isChecked() ? QString() : QStringLiteral(" and enddate is null "))
        + QStringLiteral("\norder by denfirma"));
    listaFirmeQ->setParam(QStringLiteral("pdenfirma"), QString(QStringLiteral("%") + Edit1->text() + QStringLiteral("%")));
    try {
        office::reimprospateazaSetDate(listaFirmeQ);
    } catch (const platform::DbError &) {
    }
    DBGrid1->setDataset(listaFirmeQ);
    DBGrid1->setColumns({QStringLiteral("denfirma"), QStringLiteral("codfiscal"), QStringLiteral("nrregcom"),
                         QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara"),
                         QStringLiteral("zona"), QStringLiteral("contanalitic")},
                        {QStringLiteral("Denumire firma"), QStringLiteral("Cod Fiscal"),
                         QStringLiteral("Nr.Reg.Comertului"), QStringLiteral("Adresa firma"), QStringLiteral("Judet"),
                         QStringLiteral("Tara"), QStringLiteral("Zona"), QStringLiteral("Cont Analitic")},
                        {166, 62, 90, 66, 48, 45, 70, 60});
    stocQ->close();
}

// Builds a ready piece of SQL, for example " AND idgestiune IN ( 3, 7 ) ", or an empty text when
// the list has no rows. The keys pass through toInt, so nothing but numbers reaches the statement.
// The leading space is part of the contract, because creeazaTabelaStocTmp searches for it.
QString TsituatieStocAtentionareFM::conditieGestiuni() const
{
    // The ticked warehouses; with none ticked, every warehouse of the list.
    QStringList bifate, toate;
    for (int r = 0; r < gestiuniLV->itemCount(); ++r) {
        const QString id = QString::number(gestiuniLV->text(r, 2).toInt());
        toate << id;
        if (gestiuniLV->item(r)->checkState(0) == Qt::Checked)
            bifate << id;
    }
    const QStringList &ids = bifate.isEmpty() ? toate : bifate;
    return ids.isEmpty() ? QString()
                         : QStringLiteral(" AND idgestiune IN ( ") + ids.join(QStringLiteral(", ")) + QStringLiteral(" ) ");
}

// Rebuilds stocTMP from the movements up to the chosen date. It has to run before the final query
// of incarcaSituatieStoc and on the same connection, since a temporary table is visible only to
// the session that made it.
void TsituatieStocAtentionareFM::creeazaTabelaStocTmp()
{
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    q.setSql(QStringLiteral("DROP TABLE IF EXISTS stocTMP "));
    q.exec();
    QString sql = QStringLiteral("SELECT sum(m.cantitate) AS stoctotal, m.idreper, m.um, nom.cod AS cod , "
                                 "dr.denreper_ro AS denprodus ");
    // Both branches must add the same four columns in the same order: minimum, maximum, warehouse
    // key and warehouse name. The cumulated one puts the constants 0 and '' in place of the
    // warehouse, so the key and name no longer separate the groups.
    if (cumulatRB->isChecked())
        sql += QStringLiteral(
            " , (SELECT SUM(CASE WHEN stocminim IS NOT NULL THEN stocminim ELSE NULL END) FROM gest_nom AS gn WHERE "
            "gn.idreper = m.idreper AND gn.idgestiune = m.idgestiune ) AS stocminim  , (SELECT SUM(CASE WHEN stocmaxim "
            "IS NOT NULL THEN stocmaxim ELSE NULL END) FROM gest_nom AS gn WHERE gn.idreper = m.idreper AND "
            "gn.idgestiune = m.idgestiune ) AS stocmaxim  , 0 AS idgestiune , '' AS dengestiune ");
    else
        sql += QStringLiteral(
            " , (SELECT CASE WHEN stocminim IS NOT NULL THEN stocminim ELSE NULL END FROM gest_nom AS gn WHERE "
            "gn.idreper = m.idreper AND gn.idgestiune = m.idgestiune ) AS stocminim  , (SELECT CASE WHEN stocmaxim IS "
            "NOT NULL THEN stocmaxim ELSE NULL END FROM gest_nom AS gn WHERE gn.idreper = m.idreper AND gn.idgestiune = "
            "m.idgestiune ) AS stocmaxim  , (SELECT idgestiune FROM gestiune WHERE idgestiune = m.idgestiune) AS "
            "idgestiune , (SELECT den FROM gestiune WHERE idgestiune = m.idgestiune) AS dengestiune ");
    sql += QStringLiteral(" INTO TEMP stocTMP FROM miscare AS m LEFT JOIN nomenclator AS nom ON m.idreper = nom.idreper "
                          "LEFT JOIN denreper AS dr ON nom.iddenreper = dr.iddenreper WHERE datadoc <= :pdatadoc ");
    // The column gets the prefix m. because this statement joins several tables. The replacement
    // depends on the exact text produced by conditieGestiuni; a change of spacing there would
    // leave the column without its prefix.
    sql += conditieGestiuni().replace(QStringLiteral(" idgestiune IN"), QStringLiteral(" m.idgestiune IN"));
    const QString cod = codProdusEB->text().trimmed();
    const QString den = denumireProdusEB->text().trimmed();
    // The code is matched from its beginning and the name anywhere, with spaces as wildcards: code
    // "ab" looks for AB%, name "surub 10" for %SURUB%10%.
    if (!cod.isEmpty())
        sql += QStringLiteral(" AND upper(nom.cod) LIKE upper(:pcod) ");
    if (!den.isEmpty())
        sql += QStringLiteral(" AND upper(dr.denreper_ro) LIKE replace(upper(:pdenreper), ' ', '%') ");
    // The numbers are positions in the select list: 2 to 9 are everything except the sum, 5 is the
    // product name and 9 the warehouse name. Adding or moving a column above means renumbering
    // them here.
    sql += QStringLiteral(" AND farastoc IS NULL AND nuafisa IS NULL  GROUP BY 2, 3, 4, 5, 6, 7, 8, 9 ORDER BY 5, 9 ");
    q.setSql(sql);
    q.setParam(QStringLiteral("pdatadoc"), utilityFM()->convertesteDataPentruSql(dataEB->text()));
    // A parameter is set under the same condition that added its placeholder to the text; the two
    // tests have to change together.
    if (!cod.isEmpty())
        q.setParam(QStringLiteral("pcod"), QString(cod + QStringLiteral("%")));
    if (!den.isEmpty())
        q.setParam(QStringLiteral("pdenreper"), QString(QStringLiteral("%") + den + QStringLiteral("%")));
    q.exec();
}

// Reloads the grid from the current state of the widgets. The old result is closed first, because
// the temporary table it was read from is about to be dropped.
void TsituatieStocAtentionareFM::incarcaSituatieStoc()
{
    stocQ->close();
    evidentiazaOptiuniBifate(this);
    try {
        creeazaTabelaStocTmp();
        const QString w = conditieGestiuni();
        // Movements of type 2 are counted as sales; their sum is multiplied by -1, so -3 and -2
        // are shown as 5. Sales figures and first and last sale dates are limited to the chosen
        // warehouses and matched by product, not by the warehouse of the row. The supplier comes
        // from the latest movement of type 1 and ignores the warehouse choice.
        QString sql = QStringLiteral("SELECT *, (SELECT sum(cantitate)*(-1) FROM miscare WHERE idtipmiscare = 2 AND "
                                     "idreper = stoctmp.idreper ")
                      + w
                      + QStringLiteral(" ) AS totalvanzari, (SELECT denfirma FROM firma   WHERE idfirma IN (SELECT "
                                       "idfirma FROM doc WHERE iddoc IN (SELECT iddoc FROM miscare WHERE idreper = "
                                       "stoctmp.idreper AND idtipmiscare = 1 ORDER BY datadoc DESC LIMIT 1))) AS firma "
                                       "  , (SELECT min(datadoc) FROM miscare WHERE idtipmiscare = 2 AND idreper = "
                                       "stoctmp.idreper ")
                      + w
                      + QStringLiteral(") AS datastart   , (SELECT max(datadoc) FROM miscare WHERE idtipmiscare = 2 AND "
                                       "idreper = stoctmp.idreper ")
                      + w + QStringLiteral(") AS dataend   FROM stocTMP WHERE 1 = 1 ");
        // A limit of 0 counts as not set. With minimum 10 and stock 4 the row passes the
        // below-minimum test; with minimum 0 or null it does not, because a comparison with null
        // is not true. With toateRB or no button checked, nothing is added here.
        if (!toateRB->isChecked()) {
            if (nuEsteInLimiteRB->isChecked())
                sql += QStringLiteral(" AND ((stoctotal < stocminim  AND stocminim <> 0) OR (stoctotal > stocmaxim AND "
                                      "stocmaxim <> 0)) ");
            else if (stocDepasitRB->isChecked())
                sql += QStringLiteral(" AND stoctotal > stocmaxim AND stocmaxim <> 0 ");
            else if (stocSubMinimRB->isChecked())
                sql += QStringLiteral(" AND stoctotal < stocminim AND stocminim <> 0 ");
        }
        const bool doarFirma = doarFirmaSelectataRB->isChecked();
        // Keeps products that were received at least once on a document of the selected partner.
        // The quantity still covers the whole stock of the product, not just the part that came
        // from that partner.
        if (doarFirma)
            sql += QStringLiteral(" AND idreper IN (SELECT idreper FROM miscare WHERE iddoc IN (SELECT iddoc FROM doc "
                                  "WHERE idfirma = :pidfirma) AND idtipmiscare = 1)");
        // One limit is enough: with minimum 5 and a null maximum the first half is true, and the
        // null in the second half does not change the result.
        if (doarCeleCuSetareCB->isChecked())
            sql += QStringLiteral(" AND (stocminim <> 0 OR stocmaxim <> 0) ");
        stocQ->setSql(sql);
        // With no partner row available, 0 is bound so that the placeholder still has a value.
        if (doarFirma)
            stocQ->setParam(QStringLiteral("pidfirma"),
                            listaFirmeQ->isActive() && !listaFirmeQ->isEmpty()
                                ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger()
                                : 0);
        stocQ->open();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
        return;
    } catch (const std::invalid_argument &e) {
        platform::ui::error(QString::fromStdString(e.what()));
        return;
    }
    stocDBG->setDataset(stocQ);
    stocDBG->setColumns({QStringLiteral("cod"), QStringLiteral("denprodus"), QStringLiteral("dengestiune"),
                         QStringLiteral("stoctotal"), QStringLiteral("um"), QStringLiteral("stocminim"),
                         QStringLiteral("stocmaxim"), QStringLiteral("totalvanzari"), QStringLiteral("datastart"),
                         QStringLiteral("dataend"), QStringLiteral("firma")},
                        {QStringLiteral("Cod produs"), QStringLiteral("Denumire"), QStringLiteral("Gestiune"),
                         QStringLiteral("Stoc existent"), QStringLiteral("UM"), QStringLiteral("StocMinim"),
                         QStringLiteral("StocMaxim"), QStringLiteral("Total Vanzari"),
                         QStringLiteral("DataPrimaVanzare"), QStringLiteral("DataUltimaVanzare"),
                         QStringLiteral("Ultimul Furnizor")},
                        {67, 100, 60, 70, 50, 70, 70, 80, 80, 80, 100});
}

// Gives the background of one row, or an invalid colour when it needs none. With minimum 10 and
// maximum 50, a stock of 4 is red, 60 is magenta, and 10 or 50 stay plain because the limits
// themselves are allowed. If both tests hold, magenta wins as the later one. The check at the top
// covers painting while the query is closed or has fewer rows.
QColor TsituatieStocAtentionareFM::culoareRand(int rand) const
{
    if (!stocQ->isActive() || rand < 0 || rand >= stocQ->recordCount())
        return QColor();
    const int colStoc = stocQ->fieldIndex(QStringLiteral("stoctotal"));
    const int colMin = stocQ->fieldIndex(QStringLiteral("stocminim"));
    const int colMax = stocQ->fieldIndex(QStringLiteral("stocmaxim"));
    const double stoc = stocQ->fieldAt(rand, colStoc).asFloat();
    const int minim = stocQ->fieldAt(rand, colMin).asInteger();
    const int maxim = stocQ->fieldAt(rand, colMax).asInteger();
    QColor c;
    if (minim > 0 && minim > stoc)
        c = QColor(255, 0, 0);
    if (maxim > 0 && stoc > maxim)
        c = QColor(255, 0, 255);
    return c;
}

void TsituatieStocAtentionareFM::doarCeleCuSetareCBClick()
{
    if (doarCeleCuSetareCB->isChecked()) {
        // click() is used instead of setChecked so that the button's own handler runs. A choice
        // already made among these three is kept; toateRB does not count as one.
        if (!stocDepasitRB->isChecked() && !stocSubMinimRB->isChecked() && !nuEsteInLimiteRB->isChecked())
            nuEsteInLimiteRB->click();
    } else {
        auto *grup = stocDepasitRB->group();
        // An exclusive group does not let its checked button be cleared, so exclusivity is lifted
        // while the four are unchecked and restored at once. setChecked does not emit clicked, so
        // clearing them starts no reload.
        grup->setExclusive(false);
        for (QRadioButton *rb : {stocDepasitRB, stocSubMinimRB, nuEsteInLimiteRB, toateRB})
            rb->setChecked(false);
        grup->setExclusive(true);
    }
    evidentiazaOptiuniBifate(this);
    incarcaSituatieStoc();
}

// Opens the limits editor for the current product and shows the reloaded stock when it closes. The
// warehouse list of the editor is opened first, since its key can be selected only after that.
void TsituatieStocAtentionareFM::deschideModificareStocMinim()
{
    if (!stocQ->isActive() || stocQ->isEmpty())
        return;
    TmodifStocMinimFM *m = modifStocMinimFM();
    m->deschideGestiuni();
    // Limits are shown as whole numbers, and lround rounds halves away from zero: 2.5 becomes 3.
    auto intreg = [this](const char *camp) {
        return QString::number(std::lround(stocQ->field(QString::fromLatin1(camp)).asFloat()));
    };
    m->codEB->setText(stocQ->field(QStringLiteral("cod")).asString().trimmed());
    m->denEB->setText(stocQ->field(QStringLiteral("denprodus")).asString().trimmed());
    m->stocMinimEB->setText(intreg("stocminim"));
    // The field for the new value starts with the current one, here and for the maximum, so a
    // limit the user does not touch keeps its displayed value.
    m->stocMinimNouEB->setText(intreg("stocminim"));
    m->stocMaximEB->setText(intreg("stocmaxim"));
    m->stocMaximNouEB->setText(intreg("stocmaxim"));
    m->umFractieEB->setText(stocQ->field(QStringLiteral("um")).asString().trimmed());
    m->idReper = stocQ->field(QStringLiteral("idreper")).asInteger();
    // The warehouse details are refreshed only if the key was found. Rows of the cumulated view
    // carry the key 0 instead of a real warehouse.
    if (m->gestLCB->setKeyValue(stocQ->field(QStringLiteral("idgestiune")).asExactText()))
        m->gestDSDataChange();
    platform::ui::showModal(m);
    m->gestQ->close();
    // The position is taken before the reload, because the reload closes the query. Afterwards
    // there may be fewer rows, for example when the new limits take the product out of the filter,
    // so the position is restored only if it still exists. It is a row number, not a product, so
    // another product may now be there.
    const int rand = stocQ->recNo();
    incarcaSituatieStoc();
    if (stocQ->isActive() && rand < stocQ->recordCount())
        stocQ->setRecNo(rand);
}

TsituatieStocAtentionareFM *situatieStocAtentionareFM()
{
    return platform::ui::instance<TsituatieStocAtentionareFM>();
}
