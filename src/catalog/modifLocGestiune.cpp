/*
 * Records where a product is kept inside one warehouse. The list of places depends on the
 * warehouse, so deschideLocatii has to be called with its id before the form is shown. The click
 * handler then stores the chosen place in the gest_nom row of that product and warehouse, and
 * closes both the list query and the form.
 */
#include "catalog/modifLocGestiune.h"

#include "app/principal.h"
#include "catalog/corectieReper.h"
#include "catalog/gestPrimaLocatii.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TmodifLocGestiuneFM::TmodifLocGestiuneFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifLocGestiuneFM"));
    setWindowTitle(QStringLiteral("Modifica Locul Produsului in Gestiune"));
    locGestiuneQ = new platform::Query(principalFM()->facturareDB, this);
    // The list is limited to one warehouse, so pidgestiune must have a value before the query is
    // opened; deschideLocatii sees to that.
    locGestiuneQ->setSql(
        QStringLiteral("SELECT * FROM locgestiune WHERE idgestiune = :pidgestiune ORDER BY denlocgestiune"));
    codEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    gestLL = new QLabel(this);
    locGestiuneDBLCB = new platform::ui::LookupCombo(this);
    locGestiuneDBLCB->setDataset(locGestiuneQ, QStringLiteral("idlocgestiune"), QStringLiteral("denlocgestiune"));
    locGestiuneDBLCB->setToolTip(QStringLiteral("Lista locatii in gestiunea selectata"));
    adaugaLocGestiuneBB = new QPushButton(QStringLiteral("+"), this);
    adaugaLocGestiuneBB->setToolTip(QStringLiteral("Adauga locatie in gestiune"));
    modifBB = new QPushButton(QStringLiteral("Modifica Loc Produs in Gestiune"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *loc = new QHBoxLayout;
    loc->addWidget(locGestiuneDBLCB, 1);
    loc->addWidget(adaugaLocGestiuneBB);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Gestiunea"), gestLL);
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Produsul se gaseste in (RAFT, ZONA, etc...)"), loc);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
    connect(adaugaLocGestiuneBB, &QPushButton::clicked, this, [this] { adaugaLocGestiuneBBClick(); });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifLocGestiuneFM::~TmodifLocGestiuneFM() = default;

void TmodifLocGestiuneFM::FormShow()
{
    locGestiuneDBLCB->setFocus();
}

// The warehouse comes in as an argument and idGestiune is not changed by it. The save uses
// idGestiune, so callers must pass the same id, or the places listed would belong to a different
// warehouse than the row updated.
void TmodifLocGestiuneFM::deschideLocatii(int idGestiuneLista)
{
    locGestiuneQ->close();
    locGestiuneQ->setParam(QStringLiteral("pidgestiune"), idGestiuneLista);
    locGestiuneQ->open();
    locGestiuneDBLCB->reload();
}

void TmodifLocGestiuneFM::adaugaLocGestiuneBBClick()
{
    // Remembered across the dialog because deschideLocatii rebuilds the list. Setting the key last
    // puts the earlier choice back among the reloaded places.
    const QString ales = locGestiuneDBLCB->keyValue();
    platform::ui::showModal(gestPrimaLocatiiFM());
    deschideLocatii(idGestiune);
    locGestiuneDBLCB->setKeyValue(ales);
}

void TmodifLocGestiuneFM::modifBBClick()
{
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // Both ids are in the condition, so the same product keeps its place in the other
        // warehouses: product 7 in warehouse 3 leaves product 7 in warehouse 4 as it was.
        q.setSql(QStringLiteral("update gest_nom set idlocgestiune=:pidlocgestiune where idreper=:pidreper and "
                                "idgestiune=:pidgest"));
        q.setParam(QStringLiteral("pidlocgestiune"), locGestiuneDBLCB->keyValue().toInt());
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pidgest"), idGestiune);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la modificarea locatiei."), QString(),
                              platform::ui::Icon::None);
    }
    // Done whether the update was committed or failed with a message. The next use therefore needs
    // deschideLocatii again.
    locGestiuneQ->close();
    close();
}

TmodifLocGestiuneFM *modifLocGestiuneFM()
{
    return platform::ui::instance<TmodifLocGestiuneFM>();
}
