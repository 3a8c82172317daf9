/*
 * Changes the tariff code or the country of origin stored on catalogue products. The caller runs
 * pregateste with a product id before showing the window; it fills the read-only boxes and presets
 * both lookups. Each of the two change buttons then turns its lookup and its check boxes into one
 * value, asks produse for the ids to touch, updates them one by one and closes the window. The add
 * buttons open the code and country lists modally and reload the matching lookup afterwards.
 * FormShow and FormClose open and close the two lookup queries, which both groups of controls
 * depend on.
 */
#include "taxauthority/modifCodTARIC.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "catalog/nomenclator.h"
#include "catalog/prelTara.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "taxauthority/prelCoduriTaric.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TmodifCodTARICFM::TmodifCodTARICFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifCodTARICFM"));
    setWindowTitle(QStringLiteral("Modifica codul TARIC al reperului"));
    resize(640, 520);
    platform::Database &bd = principalFM()->facturareDB;
    coduriTARICQ = new platform::Query(bd, this);
    // Codes with inchis set are left out, so a deactivated code can't be given to a product here.
    // The joined coddentaric column is what the lookup shows and what listText is tested on.
    coduriTARICQ->setSql(QStringLiteral("select * , codtaric || ' ' || dencodtaric as coddentaric from coduritaric where "
                                        "inchis IS NULL order by codtaric, dencodtaric"));
    taraQ = new platform::Query(bd, this);
    // COALESCE turns missing parts into empty strings, which concat_ws keeps, unlike NULLs. A
    // country without a zone, with code RO and name Romania, therefore reads " RO Romania", with a
    // leading space.
    taraQ->setSql(QStringLiteral("select *, concat_ws(' ', COALESCE(zona, ''), COALESCE(codtara, ''), COALESCE(dentara, '')) "
                                 "AS zonacodden from tara order by dentara"));

    auto *produs = new QGroupBox(this);
    codProdusEB = new QLineEdit(produs);
    denumireProdusEB = new QLineEdit(produs);
    codTaricEB = new QLineEdit(produs);
    denumireTaricEB = new QLineEdit(produs);
    taraOrigineEB = new QLineEdit(produs);
    for (QLineEdit *e : {codProdusEB, denumireProdusEB, codTaricEB, denumireTaricEB, taraOrigineEB})
        e->setReadOnly(true);
    auto *gp = new QGridLayout(produs);
    interfata::adaugaRand(gp, 0, QStringLiteral("Cod produs"), codProdusEB);
    interfata::adaugaRand(gp, 1, QStringLiteral("Denumire produs"), denumireProdusEB);
    interfata::adaugaRand(gp, 2, QStringLiteral("Cod TARIC"), codTaricEB);
    interfata::adaugaRand(gp, 3, QStringLiteral("Denumire TARIC"), denumireTaricEB);
    interfata::adaugaRand(gp, 4, QStringLiteral("Tara ORIGINE"), taraOrigineEB);

    auto *cod = new QGroupBox(this);
    coduriTARICDBLCB = new platform::ui::LookupCombo(cod);
    // The key is the code's id and the text is the joined code and name, so keyValue gives the id
    // as a string that modificaCodBBClick converts back to a number.
    coduriTARICDBLCB->setDataset(coduriTARICQ, QStringLiteral("idcodtaric"), QStringLiteral("coddentaric"));
    adaugaCodBB = new QPushButton(QStringLiteral("Adauga Cod TARIC in lista"), cod);
    stergeCodCB = new QCheckBox(QStringLiteral("Sterge codul TARIC asociat"), cod);
    toateCodCB = new QCheckBox(QStringLiteral("Aplica modificarea la toate produsele din lista"), cod);
    modificaCodBB = new QPushButton(QStringLiteral("Modifica Codul TARIC asociat reperului"), cod);
    auto *gc = new QGridLayout(cod);
    interfata::adaugaRand(gc, 0, QStringLiteral("Cod TARIC nou"), coduriTARICDBLCB);
    gc->addWidget(adaugaCodBB, 0, 2);
    gc->addWidget(stergeCodCB, 1, 1);
    gc->addWidget(toateCodCB, 2, 1);
    gc->addWidget(modificaCodBB, 3, 1);

    auto *tara = new QGroupBox(this);
    taraDBLCB = new platform::ui::LookupCombo(tara);
    // Here the key is the country code itself, the same text that nomenclator keeps in
    // codtaraorigine, so it needs no conversion when it is saved.
    taraDBLCB->setDataset(taraQ, QStringLiteral("codtara"), QStringLiteral("zonacodden"));
    adaugaTaraBB = new QPushButton(QStringLiteral("Adauga tara"), tara);
    stergeTaraCB = new QCheckBox(QStringLiteral("Sterge tara de ORIGINE asociata"), tara);
    toateTaraCB = new QCheckBox(QStringLiteral("Aplica modificarea la toate produsele din lista"), tara);
    modificaTaraBB = new QPushButton(QStringLiteral("Modifica TARA de ORIGINE asociata reperului"), tara);
    auto *gt = new QGridLayout(tara);
    interfata::adaugaRand(gt, 0, QStringLiteral("Tara ORIGINE"), taraDBLCB);
    gt->addWidget(adaugaTaraBB, 0, 2);
    gt->addWidget(stergeTaraCB, 1, 1);
    gt->addWidget(toateTaraCB, 2, 1);
    gt->addWidget(modificaTaraBB, 3, 1);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(produs);
    layout->addWidget(cod);
    layout->addWidget(tara);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    layout->addLayout(jos);

    connect(modificaCodBB, &QPushButton::clicked, this, [this] { modificaCodBBClick(); });
    connect(modificaTaraBB, &QPushButton::clicked, this, [this] { modificaTaraBBClick(); });
    connect(adaugaCodBB, &QPushButton::clicked, this, [this] { adaugaCodBBClick(); });
    connect(adaugaTaraBB, &QPushButton::clicked, this, [this] { adaugaTaraBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifCodTARICFM::~TmodifCodTARICFM() = default;

TmodifCodTARICFM *modifCodTARICFM()
{
    return platform::ui::instance<TmodifCodTARICFM>();
}

// Reads the product with left joins, so one without a name or a tariff code still returns its row
// and just leaves those boxes empty. The id is kept in idReper for produse.
void TmodifCodTARICFM::pregateste(int idReperAles)
{
    idReper = idReperAles;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT n.cod, d.denreper_ro, n.idcodtaric, c.codtaric, c.dencodtaric, n.codtaraorigine "
                            "FROM nomenclator n LEFT JOIN denreper d ON d.iddenreper = n.iddenreper "
                            "LEFT JOIN coduritaric c ON c.idcodtaric = n.idcodtaric WHERE n.idreper = :pidreper"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.open();
    codProdusEB->setText(q.field(QStringLiteral("cod")).asString());
    denumireProdusEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
    codTaricEB->setText(q.field(QStringLiteral("codtaric")).asString());
    denumireTaricEB->setText(q.field(QStringLiteral("dencodtaric")).asString());
    taraOrigineEB->setText(q.field(QStringLiteral("codtaraorigine")).asString());
    // The order matters: the queries are refreshed first, the lookups reload from them, and then
    // the product's keys are set, since a key can be matched only against rows already loaded. A
    // product whose code has been deactivated still shows it in the read-only box, though the
    // lookup's list doesn't hold it.
    office::reimprospateazaSetDate(coduriTARICQ);
    office::reimprospateazaSetDate(taraQ);
    coduriTARICDBLCB->reload();
    taraDBLCB->reload();
    coduriTARICDBLCB->setKeyValue(q.field(QStringLiteral("idcodtaric")).asString());
    taraDBLCB->setKeyValue(q.field(QStringLiteral("codtaraorigine")).asString());
}

void TmodifCodTARICFM::FormShow()
{
    // A list-wide change has to be chosen anew at each showing; a tick left from the previous
    // product would otherwise spread the next change over the whole catalogue list.
    toateCodCB->setChecked(false);
    toateTaraCB->setChecked(false);
    // Skipped when the query is already open. When FormClose has closed it and it wasn't reopened
    // since, the key is saved before the reload and put back after it, so the preset choice is
    // kept.
    if (!coduriTARICQ->isActive()) {
        const QString cod = coduriTARICDBLCB->keyValue();
        coduriTARICQ->open();
        coduriTARICDBLCB->reload();
        coduriTARICDBLCB->setKeyValue(cod);
    }
    if (!taraQ->isActive()) {
        const QString tara = taraDBLCB->keyValue();
        taraQ->open();
        taraDBLCB->reload();
        taraDBLCB->setKeyValue(tara);
    }
}

void TmodifCodTARICFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Closing the queries is what makes the isActive tests in FormShow reopen them at the next
    // showing, with fresh rows.
    coduriTARICQ->close();
    taraQ->close();
}

// Gives the ids to update: just idReper, or each row of the catalogue's open query. If that query
// is closed the list is empty, and the calling method then updates nothing and closes the window.
QList<int> TmodifCodTARICFM::produse(bool toate)
{
    if (!toate)
        return {idReper};
    QList<int> lista;
    platform::Query *repere = nomenclatorFM()->repereQ;
    if (!repere->isActive())
        return lista;
    // This walks the catalogue's own query, not a copy, so its current row moves. It ends on the
    // first row, not on the one that was current before.
    for (repere->first(); !repere->eof(); repere->next())
        lista << repere->field(QStringLiteral("idreper")).asInteger();
    repere->first();
    return lista;
}

void TmodifCodTARICFM::modificaCodBBClick()
{
    if (coduriTARICDBLCB->listText().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati selectat codul TARIC pentru produs."), QString(),
                              platform::ui::Icon::Warning);
        return;
    }
    // A null int variant writes NULL and so detaches the code; otherwise the lookup's key is used,
    // for example "57" becomes 57.
    const QVariant cod = stergeCodCB->isChecked() ? QVariant(QMetaType(QMetaType::Int))
                                                  : QVariant(coduriTARICDBLCB->keyValue().toInt());
    // The ids are collected once, before the first update. The error handler sits inside the loop,
    // so a failure is reported and the next product is still tried: with ids 4, 7 and 9 and an
    // error on 7, the updates of 4 and 9 are still run.
    for (const int id : produse(toateCodCB->isChecked())) {
        try {
            platform::Query q(principalFM()->facturareDB);
            q.setSql(QStringLiteral("update nomenclator set idcodtaric=:pidcodtaric where idreper=:pidreper "));
            q.setParam(QStringLiteral("pidcodtaric"), cod);
            q.setParam(QStringLiteral("pidreper"), id);
            q.exec();
        } catch (const platform::DbError &e) {
            platform::ui::message(QStringLiteral("Eroare la modificarea codului TARIC asociat reperului!\r\n") + e.message(),
                                  QString(), platform::ui::Icon::Warning);
        }
    }
    close();
}

void TmodifCodTARICFM::modificaTaraBBClick()
{
    // A product's country is set only together with a code shown in the lookup.
    if (coduriTARICDBLCB->listText().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati selectat codul TARIC pentru produs."), QString(),
                              platform::ui::Icon::Warning);
        return;
    }
    // As with the code, a ticked delete box gives NULL, here typed as text because codtaraorigine
    // holds a country code.
    const QVariant tara = stergeTaraCB->isChecked() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(taraDBLCB->keyValue());
    // The scope comes from this group's own check box; the one for codes has no effect on
    // countries. Errors are handled per product, as in modificaCodBBClick.
    for (const int id : produse(toateTaraCB->isChecked())) {
        try {
            platform::Query q(principalFM()->facturareDB);
            q.setSql(QStringLiteral("update nomenclator set codtaraorigine = :pcodtara where idreper=:pidreper "));
            q.setParam(QStringLiteral("pcodtara"), tara);
            q.setParam(QStringLiteral("pidreper"), id);
            q.exec();
        } catch (const platform::DbError &e) {
            platform::ui::message(QStringLiteral("Eroare la modificarea TARII asociate reperului!\r\n") + e.message(),
                                  QString(), platform::ui::Icon::Warning);
        }
    }
    close();
}

void TmodifCodTARICFM::adaugaCodBBClick()
{
    platform::ui::showModal(prelCoduriTaricFM());
    // Runs once the modal window is closed, so a code added there is already in the table when the
    // lookup reloads.
    office::reimprospateazaSetDate(coduriTARICQ);
    coduriTARICDBLCB->reload();
    // The code preselected is the row on which the other window's list was left, whether or not it
    // has just been added. That window leaves its query open on closing, which is why the row can
    // still be read here.
    platform::Query *lista = prelCoduriTaricFM()->coduriTaricQ;
    if (lista->isActive() && !lista->isEmpty())
        coduriTARICDBLCB->setKeyValue(lista->field(QStringLiteral("idcodtaric")).asString());
}

void TmodifCodTARICFM::adaugaTaraBBClick()
{
    platform::ui::showModal(prelTaraFM());
    office::reimprospateazaSetDate(taraQ);
    taraDBLCB->reload();
    // An empty codTaraAdaugat means there is no country to preselect, so no key is set.
    if (!prelTaraFM()->codTaraAdaugat.isEmpty())
        taraDBLCB->setKeyValue(prelTaraFM()->codTaraAdaugat);
}
