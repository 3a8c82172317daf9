/*
 * Builds and runs the dialog that ties a register model, VAT rate, unit and department to a
 * product code kept in cmcodprodusumtva. The constructor only prepares queries and widgets;
 * FormShow opens the queries and hands them to the look-ups, and FormClose closes them. Saving
 * reads the look-ups through ales, inserts one row in a transaction and refreshes the grid, while
 * deleting takes the grid's current row. The queries are shared by the grid, the look-ups and the
 * click handlers, so the row each one stands on matters.
 */
#include "fiscal/cmCodProdusUMTVA.h"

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
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The chosen entry of a look-up, or its list's first row while none was picked.
QString ales(platform::ui::LookupCombo *combo, platform::Query *lista, const QString &camp)
{
    // Moves the shared list query to the picked key, so the caller can read other columns of that
    // row after this call. With nothing picked, the list's own order decides: cotaTvaQ sorts
    // descending, so its first row is the top rate.
    if (!combo->keyValue().isEmpty()) {
        lista->locate(camp, combo->keyValue());
    } else {
        lista->first();
    }
    // An empty list has no row to read, hence the check before field().
    return lista->isEmpty() ? QString() : lista->field(camp).asString();
}

} // namespace

TcmCodProdusUMTVAFM::TcmCodProdusUMTVAFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("cmCodProdusUMTVAFM"));
    setWindowTitle(QStringLiteral("Produse - UM - cota TVA CasaMarcat Program"));
    resize(760, 520);
    platform::Database &db = principalFM()->facturareDB;
    tvaQ = new platform::Query(db, this);
    // The left joins keep a row whose model or rate is gone from its own table, so it can still be
    // seen and deleted. c.cotatva is the rate stored in the row; cotatvasetata is the one its
    // idcotatva points to now, so the grid shows both when they differ.
    tvaQ->setSql(QStringLiteral(
        "SELECT c.*, m.dencmmodel, ct.cotatva AS cotatvasetata FROM cmcodprodusumtva c "
        "LEFT JOIN cmmodel m ON m.idcmmodel = c.idcmmodel LEFT JOIN cotatva ct ON ct.idcotatva = c.idcotatva "
        "ORDER BY m.dencmmodel, c.departament, c.codprodus, c.cotatva, c.um"));
    cmModelQ = new platform::Query(db, this);
    cmModelQ->setSql(QStringLiteral("SELECT * FROM cmmodel ORDER BY dencmmodel"));
    umQ = new platform::Query(db, this);
    umQ->setSql(QStringLiteral("SELECT um FROM um ORDER BY um"));
    cotaTvaQ = new platform::Query(db, this);
    cotaTvaQ->setSql(QStringLiteral("SELECT * FROM cotatva ORDER BY cotatva DESC"));

    tvaDBG = new platform::ui::DbGrid(this);
    tvaDBG->setDataset(tvaQ);
    tvaDBG->setColumns({QStringLiteral("dencmmodel"), QStringLiteral("departament"), QStringLiteral("codprodus"),
                        QStringLiteral("um"), QStringLiteral("cotatva"), QStringLiteral("cotatvasetata")},
                       {QStringLiteral("Model CM"), QStringLiteral("DepartamentCM"), QStringLiteral("CodProdusCM"),
                        QStringLiteral("UM"), QStringLiteral("CotaTVA"), QStringLiteral("CotaTVASetata")});
    tvaDBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells can't be edited in place: rows are added by BitBtn1Click and removed by
    // StergevaloareTVA1Click.
    tvaDBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvaDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    StergevaloareTVA1 = PopupMenu1->addAction(QStringLiteral("Sterge setarea selectata"));
    BitBtn4 = new QPushButton(QStringLiteral("XLS"), this);
    BitBtn4->setToolTip(QStringLiteral("Exporta lista in fisier EXCEL"));
    cmModelDBLCB = new platform::ui::LookupCombo(this);
    departamentEB = new QLineEdit(this);
    codProdusEB = new QLineEdit(this);
    umDBLCB = new platform::ui::LookupCombo(this);
    tvaDBLCB = new platform::ui::LookupCombo(this);
    BitBtn1 = new QPushButton(QStringLiteral("Salveaza corespondenta"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *sus = new QHBoxLayout;
    sus->addStretch();
    sus->addWidget(BitBtn4);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Model Casa Marcat"), cmModelDBLCB);
    f->addRow(QStringLiteral("Cod departament in CM (se trece numarul departamentului din CM)"), departamentEB);
    f->addRow(QStringLiteral("Cod produs in CM (se trece codul produsului din CM)"), codProdusEB);
    f->addRow(QStringLiteral("UM"), umDBLCB);
    f->addRow(QStringLiteral("CotaTVA"), tvaDBLCB);
    auto *jos = new QHBoxLayout;
    jos->addWidget(BitBtn1);
    jos->addStretch();
    jos->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(sus);
    l->addWidget(tvaDBG, 1);
    l->addLayout(f);
    l->addLayout(jos);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(StergevaloareTVA1, &QAction::triggered, this, [this] { StergevaloareTVA1Click(); });
    // A scroll area reports this position in viewport coordinates, so it is the viewport that maps
    // it to the screen.
    connect(tvaDBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(tvaDBG->viewport()->mapToGlobal(p)); });
    // Makes the key handler of a code field. Enter moves the focus on and is cleared, and the
    // early return keeps it away from the number filter. urmator is captured by value because the
    // returned handler outlives this call.
    const auto filtru = [](QWidget *urmator) {
        return [urmator](QChar &k) {
            if (k == QLatin1Char('\r')) {
                urmator->setFocus();
                k = QChar();
                return;
            }
            utilityFM()->filtreazaTastaNumarZecimal(k);
        };
    };
    onKeyPress(departamentEB, filtru(codProdusEB));
    onKeyPress(codProdusEB, filtru(umDBLCB));
}

TcmCodProdusUMTVAFM::~TcmCodProdusUMTVAFM() = default;

void TcmCodProdusUMTVAFM::FormShow()
{
    // Closing first makes a second showing read the tables again, so models, units or rates added
    // in the meantime appear.
    for (platform::Query *q : {tvaQ, cmModelQ, umQ, cotaTvaQ}) {
        q->close();
        q->open();
    }
    // ales searches by the key columns named here, so these names and those in BitBtn1Click must
    // stay the same.
    cmModelDBLCB->setDataset(cmModelQ, QStringLiteral("idcmmodel"), QStringLiteral("dencmmodel"));
    umDBLCB->setDataset(umQ, QStringLiteral("um"), QStringLiteral("um"));
    tvaDBLCB->setDataset(cotaTvaQ, QStringLiteral("idcotatva"), QStringLiteral("cotatva"));
    for (platform::ui::LookupCombo *c : {cmModelDBLCB, umDBLCB, tvaDBLCB})
        c->setCurrentIndex(-1); // nothing picked: the lists' first rows
}

void TcmCodProdusUMTVAFM::FormClose(platform::ui::CloseAction &)
{
    for (platform::Query *q : {tvaQ, cmModelQ, umQ, cotaTvaQ})
        q->close();
}

void TcmCodProdusUMTVAFM::BitBtn1Click()
{
    const QString model = ales(cmModelDBLCB, cmModelQ, QStringLiteral("idcmmodel"));
    const QString idCota = ales(tvaDBLCB, cotaTvaQ, QStringLiteral("idcotatva"));
    // Has to follow the ales call on cotaTvaQ, which placed the query on the chosen row; read
    // earlier, the rate could belong to another row than the id. The rate is saved beside the id
    // because CMDaisy::codProdusCasaMarcat searches by rate.
    const QString cota = cotaTvaQ->isEmpty() ? QString() : cotaTvaQ->field(QStringLiteral("cotatva")).asExactText();
    const QString um = ales(umDBLCB, umQ, QStringLiteral("um"));
    bool okCod = false, okDep = false;
    const int cod = codProdusEB->text().trimmed().toInt(&okCod);
    const int departament = departamentEB->text().trimmed().toInt(&okDep);
    // Both codes must be whole numbers: toInt refuses a blank field as well as "1.5". When both
    // are bad the department is the one reported, and nothing has been written yet.
    if (!okDep || !okCod) {
        platform::ui::error(QStringLiteral("'") + (okDep ? codProdusEB : departamentEB)->text()
                            + QStringLiteral("' is not a valid integer value"));
        return;
    }
    try {
        platform::Transaction t(principalFM()->facturareDB);
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("INSERT INTO cmcodprodusumtva (idcmmodel, idcotatva, cotatva, um, codprodus, "
                                "departament) VALUES (:pidcmmodel, :pidcotatva, :pcotatva, :pum, :pcodprodus, "
                                ":pdepartament)"));
        q.setParam(QStringLiteral("pidcmmodel"), model.toInt());
        q.setParam(QStringLiteral("pidcotatva"), idCota.toInt());
        q.setParam(QStringLiteral("pcotatva"), cota);
        q.setParam(QStringLiteral("pum"), um);
        q.setParam(QStringLiteral("pcodprodus"), cod);
        q.setParam(QStringLiteral("pdepartament"), departament);
        q.exec();
        // An exception from exec jumps past this line to the handler, so a failed insert is not
        // committed.
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("A aparut o eroare la salvarea asocierilor.\r\n") + e.message(), QString(),
                              platform::ui::Icon::None);
    }
    // Reached after a failure too, so the grid shows what the table holds in either case.
    tvaQ->refresh();
}

void TcmCodProdusUMTVAFM::StergevaloareTVA1Click()
{
    // The menu can also be opened over an empty grid, where there is no current row to take an id
    // from.
    if (!tvaQ->isActive() || tvaQ->isEmpty())
        return;
    try {
        platform::Transaction t(principalFM()->facturareDB);
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("DELETE FROM cmcodprodusumtva WHERE idcmcodprodusumtva = :pid"));
        // The row's own id limits the delete to that row, even when others share its model, unit
        // and rate.
        q.setParam(QStringLiteral("pid"), tvaQ->field(QStringLiteral("idcmcodprodusumtva")).asInteger());
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la stergerea asocierii selectate."), QString(),
                              platform::ui::Icon::None);
    }
    tvaQ->refresh();
}

void TcmCodProdusUMTVAFM::BitBtn4Click()
{
    office::exportaGridInExcel(tvaDBG, QStringLiteral("Asocieri CodProdus - UM - CotaTVA"), QString());
}

TcmCodProdusUMTVAFM *cmCodProdusUMTVAFM()
{
    return platform::ui::instance<TcmCodProdusUMTVAFM>();
}
