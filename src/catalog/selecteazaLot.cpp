/*
 * Lets the user pick a batch by browsing received batches and the stock left of each. Every change
 * of filter ends in deschideLista, which rebuilds the SQL text, binds the values and reopens
 * listaLotQ. Each move or reopening of the query copies the current row into the public result
 * members, so closing the window needs no separate step to confirm a choice. The caller sets the
 * two id filters before showing the window, because FormShow opens the list with them.
 */
#include "catalog/selecteazaLot.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One row per goods-received line that carries a batch, in a warehouse that
// keeps batches, on a document not cancelled, with the quantity of the batch
// still in stock: received less what exit and receipt lines of documents not
// cancelled took from that line.
const char *const kSqlLoturi =
    "SELECT * FROM (SELECT g.den, d.nrdoc, d.datadoc, nom.cod, dr.denreper_ro, rn.lot, rn.dataexpirare, "
    "rn.idreper, rn.idgestiune, rn.um, rn.idrepernir, rn.pretftvarecep, rn.pretctvarecep, rn.pretftvafurniz, "
    "rn.cotatvafurniz, SUM(rn.cantrecep) AS cantrecep, "
    "COALESCE(SUM(rn.cantrecep), 0) "
    " - COALESCE((SELECT SUM(ra.cantitate) FROM repereaviz ra WHERE ra.idrepernir = rn.idrepernir "
    "   AND ra.lot = rn.lot AND ra.idreper = rn.idreper AND ra.idgestiune = rn.idgestiune "
    "   AND ra.iddoc NOT IN (select iddoc from doc where stare ='A')), 0) "
    " - COALESCE((SELECT SUM(rb.cantitate) FROM reperebonfiscal rb WHERE rb.idrepernir = rn.idrepernir "
    "   AND rb.lot = rn.lot AND rb.idreper = rn.idreper AND rb.idgestiune = rn.idgestiune "
    "   AND rb.iddoc NOT IN (select iddoc from doc where stare ='A')), 0) AS stoclot "
    "FROM reperenir AS rn LEFT JOIN doc AS d ON rn.iddoc = d.iddoc "
    "LEFT JOIN nomenclator AS nom ON rn.idreper = nom.idreper "
    "LEFT OUTER JOIN denreper AS dr ON nom.iddenreper = dr.iddenreper "
    "LEFT JOIN gestiune AS g ON rn.idgestiune = g.idgestiune "
    "WHERE upper(lot) LIKE replace(upper(:plot), ' ', '%') AND g.faralot IS NULL  AND d.stare <> 'A' "
    "GROUP BY g.den, d.nrdoc, d.datadoc, nom.cod, dr.denreper_ro, rn.lot, rn.dataexpirare, rn.idreper, "
    "rn.idgestiune, rn.um, rn.idrepernir, rn.pretftvarecep, rn.pretctvarecep, rn.pretftvafurniz, "
    "rn.cotatvafurniz) AS loturi";

} // namespace

TselecteazaLotFM::TselecteazaLotFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("selecteazaLotFM"));
    setWindowTitle(QStringLiteral("Selecteaza LOT"));
    resize(1000, 480);

    listaLotQ = new platform::Query(principalFM()->facturareDB, this);
    lotEB = new QLineEdit(this);
    stocLotZeroCB = new QCheckBox(QStringLiteral("Afiseaza si cele cu stoc lot zero"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    // The grid and the window share this one query, so moving in the grid is what changes the
    // chosen batch.
    DBGrid1->setDataset(listaLotQ);
    auto *coloane = new ColoaneLista(DBGrid1);
    coloane->seteaza({{QStringLiteral("den"), QStringLiteral("Gestiunea"), 110},
                      {QStringLiteral("nrdoc"), QStringLiteral("NIR"), 70},
                      {QStringLiteral("datadoc"), QStringLiteral("Data NIR"), 80},
                      {QStringLiteral("cod"), QStringLiteral("Cod produs"), 80},
                      {QStringLiteral("denreper_ro"), QStringLiteral("Denumire produs"), 200},
                      {QStringLiteral("lot"), QStringLiteral("LOT"), 90},
                      {QStringLiteral("dataexpirare"), QStringLiteral("Data Expirare"), 80},
                      {QStringLiteral("stoclot"), QStringLiteral("Stoc LOT"), 70},
                      {QStringLiteral("um"), QStringLiteral("UM"), 40},
                      {QStringLiteral("pretftvarecep"), QStringLiteral("PretFaraTVAReceptie"), 90},
                      {QStringLiteral("pretctvarecep"), QStringLiteral("PretCuTVAReceptie"), 90},
                      {QStringLiteral("cantrecep"), QStringLiteral("CantReceptionata"), 90}});
    BitBtn3 = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *sus = new QHBoxLayout;
    sus->addWidget(new QLabel(QStringLiteral("LOT"), this));
    sus->addWidget(lotEB, 1);
    sus->addWidget(stocLotZeroCB);
    auto *jos = new QHBoxLayout;
    jos->addStretch();
    jos->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(jos);

    // textChanged also fires when code sets the text, so a caller that presets lotEB already opens
    // the list; FormShow then opens it again with the ids of that moment.
    connect(lotEB, &QLineEdit::textChanged, this, [this] { lotEBChange(); });
    // clicked comes only from the user. Code that calls setChecked has to call aplicaFiltre
    // itself, or rely on the opening in FormShow.
    connect(stocLotZeroCB, &QCheckBox::clicked, this, [this] { stocLotZeroCBClick(); });
    connect(listaLotQ, &platform::Query::moved, this, [this] { listaLotDSDataChange(); });
    connect(listaLotQ, &platform::Query::reopened, this, [this] { listaLotDSDataChange(); });
    connect(DBGrid1, &platform::ui::DbGrid::activated, this, [this] { DBGrid1DblClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TselecteazaLotFM::~TselecteazaLotFM() = default;

// Wraps conditions around the inner select, which is named loturi. They have to stand outside it
// because stoclot is a computed column and cannot be tested in the WHERE of the select that
// computes it. For a line with 10 received, 4 on exit lines and 6 on receipts, stoclot is 0 and
// the row shows only with the box ticked. The COALESCE around each sum matters: without exits the
// sum is NULL, which would make the whole stock NULL and lose the row to the zero test.
void TselecteazaLotFM::deschideLista()
{
    // The product, warehouse and zero-stock conditions are fixed pieces
    // chosen here; only the ids are bound.
    QString sql = QString::fromLatin1(kSqlLoturi);
    QStringList conditii;
    // An id of 0 or less means no filter on that column.
    if (idReperFiltru > 0)
        conditii << QStringLiteral("idreper = :pidreperfiltru");
    if (idGestiuneFiltru > 0)
        conditii << QStringLiteral("idgestiune = :pidgestiunefiltru");
    // Tests for different from zero, not above it, so a batch with more taken out than received
    // stays in the list.
    if (!stocLotZeroCB->isChecked())
        conditii << QStringLiteral(" stoclot <> 0 ");
    if (!conditii.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditii.join(QStringLiteral(" AND "));
    // Read before closing, while the query still has a position.
    const int rand = listaLotQ->isActive() ? listaLotQ->recNo() : 0;
    listaLotQ->close();
    // The set of placeholders changes from one opening to the next, so old values are dropped and
    // the ids below are bound under the same tests that added their conditions. Change both places
    // together.
    listaLotQ->clearParams();
    listaLotQ->setSql(sql);
    // The statement turns blanks in the pattern into "%", so "a 12" finds any batch with A
    // followed somewhere by 12. A NULL batch matches no pattern, not even the initial "%%", which
    // keeps lines without a batch out.
    listaLotQ->setParam(QStringLiteral("plot"), m_tiparLot);
    if (idReperFiltru > 0)
        listaLotQ->setParam(QStringLiteral("pidreperfiltru"), idReperFiltru);
    if (idGestiuneFiltru > 0)
        listaLotQ->setParam(QStringLiteral("pidgestiunefiltru"), idGestiuneFiltru);
    listaLotQ->open();
    // Restores the position, not the batch: after a filter change the same row number may hold
    // another one. When the new list is shorter the position is left as the opening set it.
    if (rand > 0 && rand < listaLotQ->recordCount())
        listaLotQ->setRecNo(rand);
    // Brings the result members in line with the row the list now stands on, whether or not it was
    // moved above.
    listaLotDSDataChange();
}

void TselecteazaLotFM::filtreazaLoturi()
{
    // The pattern is kept in a member and rebuilt only here, so the tick box and FormShow reopen
    // the list with the last batch text.
    m_tiparLot = QStringLiteral("%") + lotEB->text().trimmed() + QStringLiteral("%");
    deschideLista();
}

void TselecteazaLotFM::aplicaFiltre()
{
    deschideLista();
}

void TselecteazaLotFM::FormShow()
{
    aplicaFiltre();
}

void TselecteazaLotFM::FormClose(platform::ui::CloseAction &)
{
    listaLotQ->close();
}

void TselecteazaLotFM::lotEBChange()
{
    filtreazaLoturi();
}

void TselecteazaLotFM::stocLotZeroCBClick()
{
    aplicaFiltre();
}

// Keeps the three results equal to the current row. They are plain text, with the date as
// "dd.MM.yyyy" or empty when the batch has no expiry date.
void TselecteazaLotFM::listaLotDSDataChange()
{
    if (!listaLotQ->isActive() || listaLotQ->isEmpty()) {
        // With no row to choose all three are emptied, so an earlier choice cannot be handed back;
        // an empty idReperNirAles tells the caller that nothing was picked.
        lotAles.clear();
        idReperNirAles.clear();
        dataExpirareAleasa.clear();
        return;
    }
    lotAles = listaLotQ->field(QStringLiteral("lot")).asString();
    idReperNirAles = listaLotQ->field(QStringLiteral("idrepernir")).asString();
    const platform::Field data = listaLotQ->field(QStringLiteral("dataexpirare"));
    dataExpirareAleasa = data.isNull() ? QString() : data.asDate().toString(QStringLiteral("dd.MM.yyyy"));
}

void TselecteazaLotFM::DBGrid1DblClick()
{
    // The click that activated the row has already made it current, so closing is enough to choose
    // it.
    close();
}

void TselecteazaLotFM::BitBtn3Click()
{
    close();
}

TselecteazaLotFM *selecteazaLotFM()
{
    return platform::ui::instance<TselecteazaLotFM>();
}
