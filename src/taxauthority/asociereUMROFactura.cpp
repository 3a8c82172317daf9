/*
 * Maintains which ROFactura unit code belongs to each internal unit of measure, kept in the
 * xml_unitcode column of table um and not in a link table. The left grid offers the codes,
 * narrowed by two search boxes, and the right grid shows the internal units with their present
 * code. Adding writes the selected code into the selected unit, asking first if it would replace
 * one, and removing sets the column back to null. After either change just the right grid is
 * re-read, since the codes themselves stay as they were.
 */
#include "taxauthority/asociereUMROFactura.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TasociereUMROFacturaFM::TasociereUMROFacturaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("asociereUMROFacturaFM"));
    setWindowTitle(QStringLiteral("Corespondenta UM interna - UM ROFactura"));
    resize(900, 560);
    platform::Database &bd = principalFM()->facturareDB;
    umEDIQ = new platform::Query(bd, this);
    umEDIQ->setSql(QStringLiteral("SELECT * FROM xml_unitcode order by unitcodedescription"));
    asociereumEDIQ = new platform::Query(bd, this);
    // The left outer join keeps units that have no code yet. They must stay visible, because
    // adaugaBBClick takes its target unit from this grid.
    asociereumEDIQ->setSql(QStringLiteral("SELECT * FROM um \nLEFT OUTER JOIN xml_unitcode ON um.xml_unitcode = "
                                          "xml_unitcode.unitcode\nORDER BY um.um, um.xml_unitcode"));

    auto *cauta = new QGroupBox(QStringLiteral("  Cauta dupa cod/descriere"), this);
    codEB = new QLineEdit(cauta);
    codEB->setToolTip(QStringLiteral("codul contine"));
    descriereEB = new QLineEdit(cauta);
    descriereEB->setToolTip(QStringLiteral("denumirea contine"));
    auto *gc = new QHBoxLayout(cauta);
    gc->addWidget(codEB, 1);
    gc->addWidget(descriereEB, 2);

    auto grila = [this](platform::Query *q, const QString &indiciu) {
        auto *g = new platform::ui::DbGrid(this);
        g->setDataset(q);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setToolTip(indiciu);
        return g;
    };
    umEDIDBG = grila(umEDIQ, QStringLiteral("Dublu click pentru asociere"));
    asociereumEDIDBG = grila(asociereumEDIQ, QStringLiteral("Dublu click pentru a sterge asocierea selectata"));
    adaugaBB = new QPushButton(QStringLiteral(">>>"), this);
    adaugaBB->setToolTip(QStringLiteral("Asociaza UM ROFactura selectata la UM interna"));
    stergeBB = new QPushButton(QStringLiteral("<<<"), this);
    stergeBB->setToolTip(QStringLiteral("Serge asocierea UM ROFactura selecatata de la UM interna"));
    exportaBB = new QPushButton(QStringLiteral("Excel"), this);
    exportaBB->setToolTip(QStringLiteral("Exporta lista in fisier excel"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *g = new QGridLayout;
    g->addWidget(cauta, 0, 0);
    g->addWidget(umEDIDBG, 1, 0);
    auto *mijloc = new QVBoxLayout;
    mijloc->addStretch(1);
    mijloc->addWidget(adaugaBB);
    mijloc->addWidget(stergeBB);
    mijloc->addStretch(1);
    g->addLayout(mijloc, 0, 1, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("  Corespondente existente"), this), 0, 2, Qt::AlignBottom);
    g->addWidget(asociereumEDIDBG, 1, 2);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(g, 1);
    auto *jos = new QHBoxLayout;
    jos->addWidget(exportaBB);
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    layout->addLayout(jos);

    // Each change of text reruns the query, so the list narrows while the user types.
    connect(codEB, &QLineEdit::textChanged, this, [this] { filtreazaCoduriUnitati(); });
    connect(descriereEB, &QLineEdit::textChanged, this, [this] { filtreazaCoduriUnitati(); });
    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
    connect(umEDIDBG, &platform::ui::DbGrid::activated, this, [this] { adaugaBBClick(); });
    connect(stergeBB, &QPushButton::clicked, this, [this] { stergeBBClick(); });
    // Activation means opposite things in the two grids: on a code it assigns, on a unit it
    // removes the code. Neither the button nor the activation asks before removing.
    connect(asociereumEDIDBG, &platform::ui::DbGrid::activated, this, [this] { stergeBBClick(); });
    connect(exportaBB, &QPushButton::clicked, this, [this] { exportaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TasociereUMROFacturaFM::~TasociereUMROFacturaFM() = default;

TasociereUMROFacturaFM *asociereUMROFacturaFM()
{
    return platform::ui::instance<TasociereUMROFacturaFM>();
}

void TasociereUMROFacturaFM::FormShow()
{
    // Both queries were closed by FormClose, so opening them here reads the tables afresh each
    // time the window is shown.
    umEDIQ->open();
    asociereumEDIQ->open();
    umEDIDBG->setColumns({QStringLiteral("unitcode"), QStringLiteral("unitcodedescription")},
                         {QStringLiteral("UM XML ROfactura"), QStringLiteral("Descriere")}, {110, 260});
    asociereumEDIDBG->setColumns({QStringLiteral("um"), QStringLiteral("xml_unitcode"), QStringLiteral("unitcodedescription")},
                                 {QStringLiteral("UM interna"), QStringLiteral("UM ROFactura"),
                                  QStringLiteral("Denumire UM ROFactura")},
                                 {90, 100, 220});
}

void TasociereUMROFacturaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    umEDIQ->close();
    asociereumEDIQ->close();
}

// Replaces the SQL set in the constructor, so a later FormShow opens this filtered form of the
// query. Both conditions must hold, without regard to case: typing "kg" as code gives "%kg%",
// which finds "KGM". An empty box gives "%%", which matches every value except null, so a code
// without a description drops out of the list once a search has run. A "%" or "_" typed by the
// user acts as a wildcard.
void TasociereUMROFacturaFM::filtreazaCoduriUnitati()
{
    umEDIQ->close();
    umEDIQ->setSql(QStringLiteral("SELECT * FROM xml_unitcode WHERE upper(trim(unitcode)) like (upper(trim(:pcod))) and "
                                  "upper(trim(unitcodedescription)) like (upper(trim(:pdescriere)))"));
    umEDIQ->setParam(QStringLiteral("pcod"), QString(QStringLiteral("%") + codEB->text() + QStringLiteral("%")));
    umEDIQ->setParam(QStringLiteral("pdescriere"), QString(QStringLiteral("%") + descriereEB->text() + QStringLiteral("%")));
    umEDIQ->open();
}

void TasociereUMROFacturaFM::adaugaBBClick()
{
    // A code and a unit are both needed, and the checks on isActive come first so that a closed
    // query is not read.
    if (!umEDIQ->isActive() || umEDIQ->isEmpty() || !asociereumEDIQ->isActive() || asociereumEDIQ->isEmpty())
        return;
    const QString um = asociereumEDIQ->field(QStringLiteral("um")).asString();
    const QString actual = asociereumEDIQ->field(QStringLiteral("xml_unitcode")).asString();
    const QString nou = umEDIQ->field(QStringLiteral("unitcode")).asString();
    // The question appears just when the unit already has a code; a null or blank one is filled in
    // without asking. If BUC holds H87 and C62 is selected, the user is asked whether BUC should
    // take C62, and a refusal leaves H87 in place.
    if (!actual.trimmed().isEmpty()
        && !interfata::intreabaDaNu(QStringLiteral("Unitatea de masura ") + um + QStringLiteral(" deja are asociata ") + actual
                                        + QStringLiteral(".\r\n\r\nDoriti ca ") + um + QStringLiteral(" sa fie asociata cu ")
                                        + nou + QStringLiteral(" ?"),
                                    QStringLiteral("Atentionare")))
        return;
    platform::Query q(principalFM()->facturareDB);
    // The unit is found by its name, so every row of um with that name gets the code.
    q.setSql(QStringLiteral("UPDATE um SET xml_unitcode = :pumedi WHERE um = :pum"));
    q.setParam(QStringLiteral("pumedi"), nou);
    q.setParam(QStringLiteral("pum"), um);
    q.exec();
    office::reimprospateazaSetDate(asociereumEDIQ);
}

// The condition names both the unit and the code shown in the grid. If BUC shows H87 but was
// changed to C62 in the database meanwhile, the update matches no row and C62 stays. A unit with a
// null code is not matched either, since an SQL comparison with null is never true.
void TasociereUMROFacturaFM::stergeBBClick()
{
    if (!asociereumEDIQ->isActive() || asociereumEDIQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE um SET xml_unitcode = null WHERE xml_unitcode = :pumedi AND um = :pum"));
    q.setParam(QStringLiteral("pumedi"), asociereumEDIQ->field(QStringLiteral("xml_unitcode")).asString());
    q.setParam(QStringLiteral("pum"), asociereumEDIQ->field(QStringLiteral("um")).asString());
    q.exec();
    office::reimprospateazaSetDate(asociereumEDIQ);
}

// Exports the grid of internal units, which includes those still without a code, so the sheet also
// shows what remains to be assigned. The search boxes do not affect it, as they filter just the
// left list.
void TasociereUMROFacturaFM::exportaBBClick()
{
    office::exportaGridInExcel(asociereumEDIDBG, QStringLiteral("Lista asocieri unitati de masura interne / EDInet"), QString());
    office::reimprospateazaSetDate(asociereumEDIQ);
}
