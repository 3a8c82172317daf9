/*
 * Sets a new sale price, its VAT basis and its currency for one product in one warehouse. The
 * currency list has to be opened with deschideMonede before the form is shown, and FormShow then
 * decides whether the user may save at all. The click handler checks that right, the currency and
 * the sign of the price in turn, and only then updates the gest_nom row. A failed check keeps the
 * form open with what was typed.
 */
#include "catalog/modifPret.h"

#include "app/principal.h"
#include "catalog/corectieReper.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TmodifPretFM::TmodifPretFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifPretFM"));
    setWindowTitle(QStringLiteral("Modifica Pretul"));
    monedaQ = new platform::Query(principalFM()->facturareDB, this);
    // Only currencies without an end date in dataf are offered, in the order given by ordine. The
    // joined column moneda is for display, while codvaluta is the key that gets stored.
    monedaQ->setSql(QStringLiteral("select codvaluta, descrvaluta, codvaluta ||' - ' ||descrvaluta AS moneda, ordine "
                                   "from valuta where dataf is null order by ordine"));
    codEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    gestLL = new QLabel(this);
    pretEB = corectieReper::campCitire(this);
    pretNouEB = new QLineEdit(this);
    cuTvaRB = new QRadioButton(QStringLiteral("cu TVA"), this);
    faraTvaRB = new QRadioButton(QStringLiteral("fara TVA"), this);
    // The two buttons share a parent, so Qt keeps them exclusive, and one is ticked from the start
    // so that the VAT basis is always defined.
    cuTvaRB->setChecked(true);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    modifBB = new QPushButton(QStringLiteral("Modifica Pretul"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *tva = new QHBoxLayout;
    tva->addWidget(cuTvaRB);
    tva->addWidget(faraTvaRB);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Gestiunea"), gestLL);
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Pret existent"), pretEB);
    f->addRow(QStringLiteral("Pret Nou"), pretNouEB);
    f->addRow(QStringLiteral("Pretul este"), tva);
    f->addRow(QStringLiteral("Moneda Pret Nou"), monedaDBLCB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));

    onKeyPress(pretNouEB, [this](QChar &k) {
        if (corectieReper::filtreazaNumar(k, QStringLiteral("Pretul accepta numai CIFRE !")))
            modifBB->setFocus();
    });
    onExit(pretNouEB, [this] { pretNouEBExit(); });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TmodifPretFM::~TmodifPretFM() = default;

void TmodifPretFM::deschideMonede()
{
    // Read before the query is closed and put back after the reload, so running the query again
    // does not lose the currency already chosen.
    const QString ales = monedaDBLCB->keyValue();
    monedaQ->close();
    monedaQ->open();
    monedaDBLCB->reload();
    monedaDBLCB->setKeyValue(ales);
}

void TmodifPretFM::FormShow()
{
    pretNouEB->setFocus();
    // Option 95 locks sale prices for every user but the administrators.
    TprincipalFM *p = principalFM();
    // Decided anew at each showing. With optiune95 at 1, a user whose nivelDrept is 2 gets a
    // disabled button and one whose nivelDrept is 0 keeps it; with optiune95 at 0 everyone keeps
    // it.
    modifBB->setEnabled(!(p->optiune95 != 0 && p->nivelDrept != 0));
}

void TmodifPretFM::pretNouEBExit()
{
    // The separators are set before the text is parsed and written back; modifBBClick does the
    // same before it reads the price.
    reguliPret::aplicaSeparatori();
    pretNouEB->setText(utilityFM()->formateazaNumar(pretNouEB->text(), principalFM()->optiune3));
}

void TmodifPretFM::modifBBClick()
{
    // The method is public and can be called without a click, so the lock set in FormShow is
    // tested here as well.
    if (!modifBB->isEnabled())
        return;
    if (monedaDBLCB->listText().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Selectati moneda in care este pretul !"), QStringLiteral("Atentionare"),
                              platform::ui::Icon::None);
        monedaDBLCB->setFocus();
        return;
    }
    reguliPret::aplicaSeparatori();
    const double pret = utilityFM()->textInNumar(pretNouEB->text());
    // The sign has to be tested here because the key filter lets "-" through. A price of -5 is
    // refused, while 0 is accepted.
    if (pret < 0) {
        // A sale price below zero would sell at a loss on every line and
        // turn the document's totals upside down.
        platform::ui::message(QStringLiteral("Pretul nu poate fi negativ !"), QStringLiteral("Atentionare"),
                              platform::ui::Icon::Warning);
        pretNouEB->setFocus();
        return;
    }
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // Price, VAT basis and currency change in a single statement, so a new price cannot end up
        // stored with the old currency or basis.
        q.setSql(QStringLiteral("update gest_nom set pret=:ppret, faratva=:pfaratva, codvaluta=:pcodvaluta where "
                                "idreper=:pidreper and idgestiune=:pidgest"));
        q.setParam(QStringLiteral("ppret"), reguliPret::numarSql(pret));
        // The column has the opposite sense of the first button: "cu TVA" stores 0 and "fara TVA"
        // stores 1.
        q.setParam(QStringLiteral("pfaratva"), cuTvaRB->isChecked() ? 0 : 1);
        q.setParam(QStringLiteral("pcodvaluta"), monedaDBLCB->keyValue());
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pidgest"), idGestiune);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la modificarea pretului."), QString(),
                              platform::ui::Icon::None);
    }
    // Also runs after a database error. IESIRE leaves the query as it is, which deschideMonede
    // allows for by closing it first.
    monedaQ->close();
    close();
}

void TmodifPretFM::iesireBBClick()
{
    close();
}

TmodifPretFM *modifPretFM()
{
    return platform::ui::instance<TmodifPretFM>();
}
