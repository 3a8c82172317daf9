/*
 * Replaces the unit of measure of one product, both in nomenclator and in the document and
 * movement rows that refer to it. The caller sets idReper and the read-only fields and runs
 * deschideUM, since the constructor only prepares the query. The unit chosen in umNouaDBLCB goes
 * from there to modifBBClick, which writes it to five tables in one transaction after a
 * confirmation.
 */
#include "catalog/modifUMProdus.h"

#include "app/principal.h"
#include "catalog/corectieReper.h"
#include "catalog/prelUM.h"
#include "common/office/officeLookups.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TmodifUMProdusFM::TmodifUMProdusFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifUMProdusFM"));
    setWindowTitle(QStringLiteral("Modifica UM la produs"));
    umQ = new platform::Query(principalFM()->facturareDB, this);
    umQ->setSql(QStringLiteral("SELECT * FROM um ORDER BY um"));
    codEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    umEB = corectieReper::campCitire(this);
    umNouaDBLCB = new platform::ui::LookupCombo(this);
    // The same column is key and display text, so keyValue() is the unit itself and can be written
    // to the tables without a lookup.
    umNouaDBLCB->setDataset(umQ, QStringLiteral("um"), QStringLiteral("um"));
    adaugaUMBB = new QPushButton(QStringLiteral("Adauga UM"), this);
    modifBB = new QPushButton(QStringLiteral("Modifica UM asociata produsului"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *um = new QHBoxLayout;
    um->addWidget(umNouaDBLCB, 1);
    um->addWidget(adaugaUMBB);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("UM"), umEB);
    f->addRow(QStringLiteral("Noua UM"), um);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
    connect(adaugaUMBB, &QPushButton::clicked, this, [this] { adaugaUMBBClick(); });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifUMProdusFM::~TmodifUMProdusFM() = default;

void TmodifUMProdusFM::FormShow()
{
    umNouaDBLCB->setFocus();
}

void TmodifUMProdusFM::deschideUM()
{
    umQ->close();
    umQ->open();
    umNouaDBLCB->reload();
}

// Unlike deschideUM, this keeps the choice made so far: the key is read before the dialog opens
// and set again once the list has been reloaded with any unit added there.
void TmodifUMProdusFM::adaugaUMBBClick()
{
    const QString ales = umNouaDBLCB->keyValue();
    platform::ui::showModal(umFM());
    office::reimprospateazaSetDate(umQ);
    umNouaDBLCB->reload();
    umNouaDBLCB->setKeyValue(ales);
}

void TmodifUMProdusFM::modifBBClick()
{
    if (!corectieReper::intreabaDa(QStringLiteral("Atentie! Se va modifica UM si la toate documentele intocmite pana "
                                                  "in acest moment la acest produs! Continuati modificarea UM la "
                                                  "produsul specificat?"),
                                   QStringLiteral("Atentionare"), true))
        return;
    // Leaves the window open, so that a unit can still be picked. The test matters because an
    // empty text would otherwise overwrite the unit in all five tables.
    const QString um = umNouaDBLCB->keyValue();
    if (um.isEmpty())
        return; // no unit chosen: nothing to write
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        // Each table holds its own copy of the unit next to idreper, so all have to change
        // together. If the update of reperenir throws, the loop ends before the commit and the two
        // tables done earlier are not committed either. The table name is inserted as text because
        // SQL parameters stand for values, not identifiers; it comes from this fixed list, while
        // the unit and the product id are bound.
        for (const char *tabela : {"nomenclator", "repereaviz", "reperenir", "miscare", "reperebonfiscal"}) {
            platform::Query q(db);
            q.setSql(QStringLiteral("update %1 set um=:pum where idreper=:pidreper ").arg(QString::fromLatin1(tabela)));
            q.setParam(QStringLiteral("pum"), um);
            q.setParam(QStringLiteral("pidreper"), idReper);
            q.exec();
        }
        t.commit();
    } catch (const platform::DbError &e) {
        corectieReper::mesaj(QStringLiteral("A aparut o eroare la modificarea UM.\r\n") + e.message(),
                             QStringLiteral("Eroare"));
    }
    close();
}

TmodifUMProdusFM *modifUMProdusFM()
{
    return platform::ui::instance<TmodifUMProdusFM>();
}
