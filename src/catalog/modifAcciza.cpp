/*
 * Changes the excise type and amount stored for one product in nomenclator. The form works on
 * idReper and offers the types from accize in a combo; modifBBClick checks the choice, settles
 * what a zero amount means, and writes both columns in one update. deschideAccize loads the combo
 * and is not called by FormShow, so it has to run before a type can be chosen. The button beside
 * the combo opens another form and reloads the types afterwards.
 */
#include "catalog/modifAcciza.h"

#include "app/principal.h"
#include "catalog/corectieReper.h"
#include "catalog/prelAccize.h"
#include "catalog/reguliPret.h"
#include "catalog/utilityNomenclator.h"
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

TmodifAccizaFM::TmodifAccizaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifAccizaFM"));
    setWindowTitle(QStringLiteral("Modifica ACCIZA la produs"));
    accizeQR = new platform::Query(principalFM()->facturareDB, this);
    accizeQR->setSql(QStringLiteral("SELECT * FROM accize"));
    codEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    accizaEB = corectieReper::campCitire(this);
    accizeDBLCB = new platform::ui::LookupCombo(this);
    accizeDBLCB->setDataset(accizeQR, QStringLiteral("idacciza"), QStringLiteral("descracciza"));
    BitBtn1 = new QPushButton(QStringLiteral("+"), this);
    BitBtn1->setToolTip(QStringLiteral("Adauga denumire acciza"));
    accizaNouEB = new QLineEdit(this);
    modifBB = new QPushButton(QStringLiteral("Modifica Acciza"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *acc = new QHBoxLayout;
    acc->addWidget(accizeDBLCB, 1);
    acc->addWidget(BitBtn1);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Valoare curenta a Accizei"), accizaEB);
    f->addRow(QStringLiteral("Denumire acciza"), acc);
    f->addRow(QStringLiteral("Valoarea noua a Accizei"), accizaNouEB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
    // Filters typed characters through filtreazaNumar, which can change the key; when it answers
    // true, focus moves to the save button.
    onKeyPress(accizaNouEB, [this](QChar &k) {
        if (corectieReper::filtreazaNumar(k, QStringLiteral("Acciza accepta numai CIFRE !")))
            modifBB->setFocus();
    });
    // Reformats the amount when the box is left. The separators are applied first because the
    // formatting that follows works on text written with them.
    onExit(accizaNouEB, [this] {
        reguliPret::aplicaSeparatori();
        accizaNouEB->setText(
            utilityFM()->formateazaNumar(accizaNouEB->text(), citesteSetareCamp(22, QStringLiteral("valoarecurenta"))));
    });
    // The dialog is modal, so the reload runs after it has closed and picks up types added there.
    // The first type is then selected, replacing any earlier choice.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        platform::ui::showModal(prelAccizeFM());
        deschideAccize();
        if (!accizeQR->isEmpty())
            accizeDBLCB->setCurrentIndex(0);
    });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifAccizaFM::~TmodifAccizaFM() = default;

void TmodifAccizaFM::FormShow()
{
    accizaNouEB->setFocus();
}

// Closing first forces the query to run again, and the combo is refilled only after the new rows
// are there.
void TmodifAccizaFM::deschideAccize()
{
    accizeQR->close();
    accizeQR->open();
    accizeDBLCB->reload();
}

// Saves the chosen type and the amount for idReper. Without a type it warns and stays open; past
// that point the form closes when the save has been tried.
void TmodifAccizaFM::modifBBClick()
{
    if (accizeDBLCB->listText().trimmed().isEmpty()) {
        platform::ui::warning(QStringLiteral("Nu ati selectat nici o aciza!"), QStringLiteral("ATENTIONARE"));
        accizeDBLCB->setFocus();
        return;
    }
    const double valoare = corectieReper::numar(accizaNouEB->text());
    // Both values are held as QVariant so that they can be replaced with NULL below.
    QVariant idAcciza = accizeDBLCB->keyValue().toInt();
    QVariant valAcciza = reguliPret::numarSql(valoare);
    // A zero amount needs a decision. Yes stores the chosen type with 0; No stores NULL in both
    // columns, so the product is left without an excise type. Either way the update below runs.
    if (valoare == 0
        && !corectieReper::intreabaDa(QStringLiteral("Valoarea accizei este 0. Doriti salvarea acestei valori ?"),
                                      QStringLiteral("ATENTIONARE"), true)) {
        // These are typed nulls: each keeps a data type for the binding while carrying no value.
        // The CAST in the update turns a NULL amount into a NULL numeric.
        idAcciza = QVariant(QMetaType::fromType<int>());
        valAcciza = QVariant(QMetaType::fromType<QString>());
    }
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral(
            "update nomenclator set idacciza=:pidacciza, valacciza=CAST(:pvalacciza AS numeric) where idreper=:pidreper "));
        q.setParam(QStringLiteral("pidacciza"), idAcciza);
        q.setParam(QStringLiteral("pvalacciza"), valAcciza);
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        corectieReper::mesaj(QStringLiteral("A aparut o eroare la modificarea accizei."));
    }
    close();
}

TmodifAccizaFM *modifAccizaFM()
{
    return platform::ui::instance<TmodifAccizaFM>();
}
