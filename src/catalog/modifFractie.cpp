/*
 * Edits a product's fraction and the unit of that fraction. The opener sets idReper, fills the
 * current values and calls deschideUM, since the constructor only prepares the unit query. Saving
 * refuses an empty or non-positive fraction and keeps the form open; a valid one is written with
 * its unit in a single UPDATE, after which the form closes.
 */
#include "catalog/modifFractie.h"

#include "app/principal.h"
#include "catalog/corectieReper.h"
#include "catalog/prelUM.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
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

#include <stdexcept>

TmodifFractieFM::TmodifFractieFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifFractieFM"));
    setWindowTitle(QStringLiteral("Modifica FRACTIA la produs"));
    umQ = new platform::Query(principalFM()->facturareDB, this);
    umQ->setSql(QStringLiteral("SELECT * FROM um ORDER BY um"));
    codEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    fractieEB = corectieReper::campCitire(this);
    umFractieEB = corectieReper::campCitire(this);
    fractieNouEB = new QLineEdit(this);
    umNouaDBLCB = new platform::ui::LookupCombo(this);
    umNouaDBLCB->setDataset(umQ, QStringLiteral("um"), QStringLiteral("um"));
    adaugaUMBB = new QPushButton(QStringLiteral("Adauga UM"), this);
    modifBB = new QPushButton(QStringLiteral("Modifica FRACTIE"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *um = new QHBoxLayout;
    um->addWidget(umNouaDBLCB, 1);
    um->addWidget(adaugaUMBB);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Valoare curenta a FRACTIEI"), fractieEB);
    f->addRow(QStringLiteral("UM fractie"), umFractieEB);
    f->addRow(QStringLiteral("Valoarea noua a fractiei"), fractieNouEB);
    f->addRow(QStringLiteral("UM pentru fractie"), um);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
    // Enter is swallowed by replacing it with a null character and moves the focus to the save
    // button. Other keys go through the whole-number filter.
    onKeyPress(fractieNouEB, [this](QChar &k) {
        if (k == QLatin1Char('\r') || k == QLatin1Char('\n')) {
            k = QChar();
            modifBB->setFocus();
            return;
        }
        utilityFM()->filtreazaTastaNumarIntreg(k);
    });
    connect(adaugaUMBB, &QPushButton::clicked, this, [this] {
        // The chosen unit is remembered before the units dialog opens, because the list is rebuilt
        // afterwards. Query first, then combo, then selection: the key can only be set again once
        // the fresh entries are loaded.
        const QString ales = umNouaDBLCB->keyValue();
        platform::ui::showModal(umFM());
        office::reimprospateazaSetDate(umQ);
        umNouaDBLCB->reload();
        umNouaDBLCB->setKeyValue(ales);
    });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifFractieFM::~TmodifFractieFM() = default;

void TmodifFractieFM::FormShow()
{
    fractieNouEB->setFocus();
}

// Reruns the unit query and then refills the combo from it; the order matters because the combo
// reads the query's rows.
void TmodifFractieFM::deschideUM()
{
    umQ->close();
    umQ->open();
    umNouaDBLCB->reload();
}

void TmodifFractieFM::modifBBClick()
{
    const QString text = fractieNouEB->text().trimmed();
    // Shared refusal: shows the reason, puts back 1, the neutral fraction, and returns the focus
    // to the box. The caller must still return by itself.
    auto refuza = [this](const QString &mesaj) {
        platform::ui::warning(mesaj, QStringLiteral("ATENTIONARE"));
        fractieNouEB->setText(QStringLiteral("1"));
        fractieNouEB->setFocus();
    };
    if (text.isEmpty()) {
        refuza(QStringLiteral("Completati valoarea fractiei sau lasati 1."));
        return;
    }
    bool ok = false;
    // Digits beyond the range of int, such as 3000000000, fail the conversion and leave through
    // the exception before the database is touched.
    const int fractie = text.toInt(&ok);
    if (!ok)
        throw std::invalid_argument("fractie");
    // With "0" the conversion succeeds but the value is refused here, so the smallest fraction
    // that can be stored is 1.
    if (fractie <= 0) {
        refuza(QStringLiteral("Completati valoarea fractiei mai mare decat zero sau lasati 1."));
        return;
    }
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("update nomenclator set fractie=:pfractie, umfractie=:pumfractie where "
                                "idreper=:pidreper "));
        q.setParam(QStringLiteral("pfractie"), fractie);
        // The unit is saved as the text shown in the list; with no choice that text is passed on
        // as it is, not turned into NULL.
        q.setParam(QStringLiteral("pumfractie"), umNouaDBLCB->listText());
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        corectieReper::mesaj(QStringLiteral("A aparut o eroare la modificarea fractiei.\r\n") + e.message());
    }
    // Runs after a database error too, once its message has been shown; only the refusals above
    // keep the form open.
    close();
}

TmodifFractieFM *modifFractieFM()
{
    return platform::ui::instance<TmodifFractieFM>();
}
