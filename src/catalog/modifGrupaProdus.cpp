/*
 * Changes the group of a product, either in one warehouse or in all that hold it. The group list
 * must be opened through deschideGrupe before the form is shown, because neither the constructor
 * nor FormShow runs the query. The click handler writes the chosen key to gest_nom, closes the
 * list query and closes the form, so the list has to be opened again for the next use.
 */
#include "catalog/modifGrupaProdus.h"

#include "app/principal.h"
#include "catalog/corectieReper.h"
#include "catalog/prelGrupaProdus.h"
#include "common/office/officeLookups.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TmodifGrupaProdusFM::TmodifGrupaProdusFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifGrupaProdusFM"));
    setWindowTitle(QStringLiteral("Modifica Grupa Produsului in Gestiune"));
    grupaProdusQ = new platform::Query(principalFM()->facturareDB, this);
    // The extra column dencod joins name and code for display, as in "Scule - 12", while
    // idgrupaprodus stays the key that gets saved.
    grupaProdusQ->setSql(QStringLiteral("SELECT *, dengrupaprodus || ' - ' || codgrupaprodus AS dencod FROM "
                                        "grupaprodus ORDER BY dengrupaprodus"));
    codEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    gestLL = new QLabel(this);
    grupaProdusDBLCB = new platform::ui::LookupCombo(this);
    grupaProdusDBLCB->setDataset(grupaProdusQ, QStringLiteral("idgrupaprodus"), QStringLiteral("dencod"));
    grupaProdusDBLCB->setToolTip(QStringLiteral("Lista grupe produse"));
    adaugaGrupaBB = new QPushButton(QStringLiteral("+"), this);
    adaugaGrupaBB->setToolTip(QStringLiteral("Adauga grupa (categorie) produs"));
    toateCB = new QCheckBox(QStringLiteral("Aplica grupa la produs in toate gestiunile in care se gaseste"), this);
    modifBB = new QPushButton(QStringLiteral("Modifica Grupa Produs in Gestiune"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *grupa = new QHBoxLayout;
    grupa->addWidget(grupaProdusDBLCB, 1);
    grupa->addWidget(adaugaGrupaBB);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Gestiunea"), gestLL);
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Grupa (categorie) produs"), grupa);
    f->addRow(toateCB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
    connect(adaugaGrupaBB, &QPushButton::clicked, this, [this] { adaugaGrupaBBClick(); });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifGrupaProdusFM::~TmodifGrupaProdusFM() = default;

void TmodifGrupaProdusFM::FormShow()
{
    grupaProdusDBLCB->setFocus();
}

// Closing first makes the query run afresh even if it was left open, as happens when the form is
// left through IESIRE. The combo is reloaded last, once the new rows are there.
void TmodifGrupaProdusFM::deschideGrupe()
{
    grupaProdusQ->close();
    grupaProdusQ->open();
    grupaProdusDBLCB->reload();
}

void TmodifGrupaProdusFM::adaugaGrupaBBClick()
{
    // The key is kept before the dialog opens because the list is rebuilt afterwards; it is put
    // back once the combo holds the refreshed rows, so adding a group does not cost the user the
    // current choice.
    const QString ales = grupaProdusDBLCB->keyValue();
    platform::ui::showModal(prelGrupaProdusFM());
    office::reimprospateazaSetDate(grupaProdusQ);
    grupaProdusDBLCB->reload();
    grupaProdusDBLCB->setKeyValue(ales);
}

void TmodifGrupaProdusFM::modifBBClick()
{
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // With the box ticked the condition is the product alone. Unticked, the warehouse is
        // added, so product 7 in warehouse 3 changes only the rows with both ids. The leading
        // space keeps AND apart from the parameter name before it.
        q.setSql(QStringLiteral("update gest_nom set idgrupaprodus=:pidgrupaprodus where idreper=:pidreper")
                 + (toateCB->isChecked() ? QString() : QStringLiteral(" AND idgestiune=:pidgest ")));
        q.setParam(QStringLiteral("pidgrupaprodus"), grupaProdusDBLCB->keyValue().toInt());
        q.setParam(QStringLiteral("pidreper"), idReper);
        // Bound under the same test that adds the condition, since the parameter exists in the
        // statement only then. The two tests must change together.
        if (!toateCB->isChecked())
            q.setParam(QStringLiteral("pidgest"), idGestiune);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la modificarea grupei produsului."), QString(),
                              platform::ui::Icon::None);
    }
    // Runs after success and after a reported error, so both ways out leave the list query closed.
    grupaProdusQ->close();
    close();
}

TmodifGrupaProdusFM *modifGrupaProdusFM()
{
    return platform::ui::instance<TmodifGrupaProdusFM>();
}
