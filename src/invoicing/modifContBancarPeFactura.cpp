/*
 * Shows one invoice with its current bank account above a list of the accounts valid today, and
 * links the invoice to the account picked there. idFactura must be set before the form is shown,
 * because FormShow binds it to the invoice query and then opens both datasets. The context menu of
 * the lower grid leads to the update of factura, after which the invoice query is refreshed so the
 * upper grid shows the new account. Closing the form closes both queries, and the next showing
 * opens them again.
 */
#include "invoicing/modifContBancarPeFactura.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TmodifContBancarPeFacturaFM *modifContBancarPeFacturaFM()
{
    return platform::ui::instance<TmodifContBancarPeFacturaFM>();
}

TmodifContBancarPeFacturaFM::TmodifContBancarPeFacturaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifContBancarPeFacturaFM"));
    setWindowTitle(QStringLiteral("Modifica cont bancar pe factura"));
    platform::Database &db = principalFM()->facturareDB;
    facturaQ = new platform::Query(db, this);
    facturaQ->setObjectName(QStringLiteral("facturaQ"));
    // Left joins keep the invoice row on screen even when it has no firm, account or bank linked;
    // the joined columns are then null.
    facturaQ->setSql(QStringLiteral(
        "SELECT fa.nrfactura, fa.datafactura, f.denfirma, b.denbanca, e.nrcont FROM factura AS fa "
        "LEFT JOIN firma AS f ON f.idfirma = fa.idfirma "
        "LEFT JOIN emicontbanca AS e ON e.idemicontbanca = fa.idemicontbanca "
        "LEFT JOIN banca AS b ON b.idbanca = e.idbanca WHERE fa.idfactura = :pidfactura"));
    conturiQ = new platform::Query(db, this);
    conturiQ->setObjectName(QStringLiteral("conturiQ"));
    // Both ends of the validity period count: an account whose enddate is today is still listed,
    // and a null enddate means it is open. A null startdate drops the account, since the
    // comparison is not true. idemicontbanca is not a grid column, but
    // Asociazacontullafactura1Click reads it from the current row, so it must stay in the select.
    conturiQ->setSql(QStringLiteral(
        "SELECT e.idemicontbanca, b.denbanca, e.nrcont, "
        "CASE WHEN e.implicit IN ('1', 'X', 'x') THEN 'X' ELSE '' END AS afiseaza, e.startdate, e.enddate "
        "FROM emicontbanca AS e LEFT JOIN banca AS b ON b.idbanca = e.idbanca "
        "WHERE e.startdate <= CURRENT_DATE AND (e.enddate IS NULL OR e.enddate >= CURRENT_DATE) "
        "ORDER BY b.denbanca, e.nrcont"));

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(facturaQ);
    DBGrid1->setColumns({QStringLiteral("nrfactura"), QStringLiteral("datafactura"), QStringLiteral("denfirma"),
                         QStringLiteral("denbanca"), QStringLiteral("nrcont")},
                        {QStringLiteral("Nr.Doc"), QStringLiteral("Data"), QStringLiteral("Beneficiar"),
                         QStringLiteral("Banca"), QStringLiteral("Cod IBAN")});
    DBGrid1->setMaximumHeight(70);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(conturiQ);
    DBGrid2->setColumns({QStringLiteral("denbanca"), QStringLiteral("nrcont"), QStringLiteral("afiseaza"),
                         QStringLiteral("startdate"), QStringLiteral("enddate")},
                        {QStringLiteral("Denumire Banca"), QStringLiteral("COD IBAN"), QStringLiteral("Afiseaza pe factura"),
                         QStringLiteral("Infiintare"), QStringLiteral("Inchis")});
    // Neither grid is edited in place; the only write goes through the menu action.
    for (platform::ui::DbGrid *g : {DBGrid1, DBGrid2}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    PopupMenu1 = new QMenu(this);
    QAction *asociaza = PopupMenu1->addAction(QStringLiteral("Asociaza contul la factura"));
    asociaza->setObjectName(QStringLiteral("Asociazacontullafactura1"));
    connect(asociaza, &QAction::triggered, this, [this] { Asociazacontullafactura1Click(); });
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is relative to the viewport, so it is mapped through the viewport; mapping
    // through the grid itself would shift the menu by the size of the headers.
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGrid2->viewport()->mapToGlobal(pos)); });
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    iesireBB->setObjectName(QStringLiteral("iesireBB"));
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });

    auto *l = new QVBoxLayout(this);
    l->addWidget(DBGrid1);
    l->addWidget(DBGrid2, 1);
    l->addWidget(iesireBB);
    resize(760, 360);
}

TmodifContBancarPeFacturaFM::~TmodifContBancarPeFacturaFM() = default;

void TmodifContBancarPeFacturaFM::FormShow()
{
    // Closed before the parameter is set, so that opening runs the select for the present
    // idFactura and not for the invoice shown before.
    facturaQ->close();
    facturaQ->setParam(QStringLiteral("pidfactura"), idFactura);
    facturaQ->open();
    conturiQ->close();
    conturiQ->open();
    // One width for each column given to DBGrid1 in the constructor, in the same order; the array,
    // the loop bound and the column list change together.
    const int latimi[] = {90, 80, 220, 150, 220};
    for (int c = 0; c < 5; ++c)
        DBGrid1->setColumnWidth(c, latimi[c]);
    DBGrid2->setColumnWidth(0, 180);
    DBGrid2->setColumnWidth(1, 240);
    DBGrid2->setColumnWidth(2, 120);
}

void TmodifContBancarPeFacturaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    facturaQ->close();
    conturiQ->close();
}

void TmodifContBancarPeFacturaFM::Asociazacontullafactura1Click()
{
    // Without a current account row there is no id to store, for example when no account is valid
    // today.
    if (!conturiQ->isActive() || conturiQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("update factura set idemicontbanca = :pidemicontbanca WHERE idfactura = :pidfactura "));
    q.setParam(QStringLiteral("pidemicontbanca"), conturiQ->field(QStringLiteral("idemicontbanca")).asInteger());
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.exec();
    // Only the invoice row depends on the changed link, so the list of accounts is not read again.
    facturaQ->refresh();
}

void TmodifContBancarPeFacturaFM::iesireBBClick()
{
    close();
}
