/*
 * Lists the lines of an invoice's document and moves the selected line, or all of them, to another
 * warehouse. The document id reaches the form as text in the hidden iddocEB, which must be filled
 * before the form is shown, because FormShow loads the lines from it. The menu on the grid reveals
 * a panel with the warehouse choice, and its button updates the lines and their stock movements in
 * one transaction. After each attempt the lines are read again and the panel is hidden. Both
 * queries stay open while the form is shown, since the handlers take the line ids from the rows of
 * repereQ.
 */
#include "invoicing/modifGestiuneaRepereFactura.h"

#include "app/principal.h"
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

TmodifGestiuneaRepereFacturaFM *modifGestiuneaRepereFacturaFM()
{
    return platform::ui::instance<TmodifGestiuneaRepereFacturaFM>();
}

TmodifGestiuneaRepereFacturaFM::TmodifGestiuneaRepereFacturaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifGestiuneaRepereFacturaFM"));
    setWindowTitle(QStringLiteral("Modificare gestiune repere facturate"));
    platform::Database &db = principalFM()->facturareDB;
    repereQ = new platform::Query(db, this);
    repereQ->setObjectName(QStringLiteral("repereQ"));
    // The lines are found by the document id, not by the invoice id. The left join keeps lines
    // that have no warehouse, with an empty name in the last column, and idreperaviz is selected
    // for the updates although the grid does not show it.
    repereQ->setSql(QStringLiteral("SELECT ra.idreperaviz, ra.pozfact, ra.denprodus, ra.cod, ra.cantitate, ra.idgestiune, "
                                   "g.den FROM repereaviz AS ra LEFT JOIN gestiune AS g ON g.idgestiune = ra.idgestiune "
                                   "WHERE ra.iddoc = :piddoc ORDER BY ra.pozfact"));
    gestiuniQ = new platform::Query(db, this);
    gestiuniQ->setObjectName(QStringLiteral("gestiuniQ"));
    gestiuniQ->setSql(QStringLiteral("SELECT idgestiune, den FROM gestiune ORDER BY ordine, den"));

    // Builds a read-only edit owned by the form. The two created with vizibil false are not placed
    // in the layout and only carry ids as text.
    auto camp = [this](const char *nume, bool vizibil) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nume));
        e->setReadOnly(true);
        e->setVisible(vizibil);
        return e;
    };
    nrFacturaEB = camp("nrFacturaEB", true);
    dataFacturaEB = camp("dataFacturaEB", true);
    beneficiarEB = camp("beneficiarEB", true);
    iddocEB = camp("iddocEB", false);
    idfacturaEB = camp("idfacturaEB", false);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(repereQ);
    DBGrid1->setColumns({QStringLiteral("pozfact"), QStringLiteral("denprodus"), QStringLiteral("cod"),
                         QStringLiteral("cantitate"), QStringLiteral("den")},
                        {QStringLiteral("Poz"), QStringLiteral("Produs"), QStringLiteral("Cod produs"),
                         QStringLiteral("Cantitate"), QStringLiteral("Gestiunea")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    PopupMenu1 = new QMenu(this);
    QAction *schimba = PopupMenu1->addAction(QStringLiteral("Schimba gestiunea din care a fost facturat produsul"));
    schimba->setObjectName(QStringLiteral("Schimbagestiuneadincareafostfacturatprodusul1"));
    connect(schimba, &QAction::triggered, this, [this] { Schimbagestiuneadincareafostfacturatprodusul1Click(); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });

    schimbaGestiuneGB = new QGroupBox(QStringLiteral("Schimba gestiunea la pozitia selectata"), this);
    schimbaGestiuneGB->setObjectName(QStringLiteral("schimbaGestiuneGB"));
    gestiuneDBLCB = new platform::ui::LookupCombo(schimbaGestiuneGB);
    gestiuneDBLCB->setObjectName(QStringLiteral("gestiuneDBLCB"));
    // idgestiune is the key that keyValue returns in modificaBBClick, and den is the text the user
    // sees.
    gestiuneDBLCB->setDataset(gestiuniQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    toatePozitiileCB = new QCheckBox(QStringLiteral("La toate pozitiile din factura"), schimbaGestiuneGB);
    toatePozitiileCB->setObjectName(QStringLiteral("toatePozitiileCB"));
    modificaBB = new QPushButton(QStringLiteral("Modifica"), schimbaGestiuneGB);
    modificaBB->setObjectName(QStringLiteral("modificaBB"));
    inchideBB = new QPushButton(QStringLiteral("X"), schimbaGestiuneGB);
    inchideBB->setObjectName(QStringLiteral("inchideBB"));
    auto *panou = new QHBoxLayout(schimbaGestiuneGB);
    panou->addWidget(gestiuneDBLCB, 1);
    panou->addWidget(toatePozitiileCB);
    panou->addWidget(modificaBB);
    panou->addWidget(inchideBB);
    // Hidden until the menu action asks for it, so a warehouse cannot be applied before the user
    // has chosen to change one.
    schimbaGestiuneGB->setVisible(false);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    iesireBB->setObjectName(QStringLiteral("iesireBB"));

    auto *l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Factura"), this), 0, 0);
    l->addWidget(nrFacturaEB, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 2);
    l->addWidget(dataFacturaEB, 0, 3);
    l->addWidget(new QLabel(QStringLiteral("Beneficiar"), this), 1, 0);
    l->addWidget(beneficiarEB, 1, 1, 1, 3);
    l->addWidget(DBGrid1, 2, 0, 1, 4);
    l->addWidget(schimbaGestiuneGB, 3, 0, 1, 4);
    l->addWidget(iesireBB, 4, 0, 1, 4);
    l->setRowStretch(2, 1);
    resize(760, 420);

    connect(modificaBB, &QPushButton::clicked, this, [this] { modificaBBClick(); });
    connect(inchideBB, &QPushButton::clicked, this, [this] { inchideBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TmodifGestiuneaRepereFacturaFM::~TmodifGestiuneaRepereFacturaFM() = default;

// Loads the lines of the document named in iddocEB; used on showing the form and again after each
// save, so the grid shows what the database holds.
void TmodifGestiuneaRepereFacturaFM::deschideRepere()
{
    repereQ->close();
    // A blank id leaves the query closed, and the menu action and modificaBBClick then return
    // early on their isActive test.
    if (iddocEB->text().trimmed().isEmpty())
        return;
    // The text is trimmed and converted, so " 57 " asks for document 57; text that is not a number
    // becomes 0.
    repereQ->setParam(QStringLiteral("piddoc"), iddocEB->text().trimmed().toInt());
    repereQ->open();
    // One width for each of the five grid columns, in the order given to setColumns; set after
    // opening the query.
    const int latimi[] = {40, 300, 100, 80, 160};
    for (int c = 0; c < 5; ++c)
        DBGrid1->setColumnWidth(c, latimi[c]);
}

void TmodifGestiuneaRepereFacturaFM::FormShow()
{
    deschideRepere();
    gestiuniQ->close();
    gestiuniQ->open();
    // The combo is reloaded after its query is reopened, so that it offers the warehouses as they
    // are now.
    gestiuneDBLCB->reload();
    schimbaGestiuneGB->setVisible(false);
}

void TmodifGestiuneaRepereFacturaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    repereQ->close();
    gestiuniQ->close();
}

void TmodifGestiuneaRepereFacturaFM::Schimbagestiuneadincareafostfacturatprodusul1Click()
{
    if (!repereQ->isActive() || repereQ->isEmpty())
        return;
    // The box is cleared each time the panel opens, so a choice of all lines made earlier does not
    // carry over to a change meant for one line.
    toatePozitiileCB->setChecked(false);
    schimbaGestiuneGB->setVisible(true);
}

void TmodifGestiuneaRepereFacturaFM::modificaBBClick()
{
    // An empty key means no warehouse is chosen; the click then does nothing and the panel stays
    // open.
    const QString gestiune = gestiuneDBLCB->keyValue();
    if (gestiune.isEmpty() || !repereQ->isActive() || repereQ->isEmpty())
        return;
    // The lines to move, read before the transaction.
    QList<int> linii;
    // With the box ticked, every loaded row gives its id, read by row index; otherwise only the
    // current row does. For rows with ids 11, 12 and 13 and the cursor on 12, the list is 11, 12,
    // 13 or just 12.
    if (toatePozitiileCB->isChecked()) {
        for (int r = 0; r < repereQ->recordCount(); ++r)
            linii << repereQ->fieldAt(r, repereQ->fieldIndex(QStringLiteral("idreperaviz"))).asInteger();
    } else {
        linii << repereQ->field(QStringLiteral("idreperaviz")).asInteger();
    }
    platform::Database &db = principalFM()->facturareDB;
    try {
        // All updates share one transaction, because a line and its stock movements must name the
        // same warehouse. Three lines make six updates, and an error in one of them skips the rest
        // and leads to the message that nothing was saved.
        platform::runTransaction(db, [&] {
            for (const int idLinie : linii) {
                // Both statements take the same two parameters, which is why one loop body serves
                // them. The test idgestiune > 0 leaves out rows whose warehouse is null, zero or
                // negative: a line not tied to a warehouse does not gain one here.
                for (const char *sql : {"UPDATE repereaviz SET idgestiune = :pidgestiune WHERE idreperaviz=:pidreperaviz "
                                        "AND idgestiune > 0 ",
                                        "UPDATE miscare SET idgestiune = :pidgestiune WHERE idreperaviz=:pidreperaviz "
                                        "AND idgestiune > 0 "}) {
                    platform::Query q(db);
                    q.setSql(QString::fromLatin1(sql));
                    q.setParam(QStringLiteral("pidgestiune"), gestiune.toInt());
                    q.setParam(QStringLiteral("pidreperaviz"), idLinie);
                    q.exec();
                }
            }
        });
        // Reached only when the transaction raised no error. The updates touch repereaviz and
        // miscare alone, so the user is told to rebuild the stock from its own screen.
        platform::ui::message(QStringLiteral("Salvarea noilor informatii s-a efectuat cu SUCCES!\r\nIntrati in "
                                             "Gestiune->Stocuri si efectuati REFACERE STOC."),
                              QStringLiteral("SUCCES"));
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("EROARE la salvare!\r\nNoile modificari NU au fost salvate!\r\n") + e.message(),
                              QStringLiteral("EROARE"), platform::ui::Icon::Error);
    }
    // Runs after success and after a database error alike, so the grid is brought back in step
    // with the stored rows in both cases.
    deschideRepere();
    schimbaGestiuneGB->setVisible(false);
}

void TmodifGestiuneaRepereFacturaFM::inchideBBClick()
{
    // Dismisses the panel without writing; the lines stay loaded, so the menu can open it again.
    schimbaGestiuneGB->setVisible(false);
}

void TmodifGestiuneaRepereFacturaFM::iesireBBClick()
{
    close();
}
