/*
 * Edits a product's label text, package and reference quantities and reference unit. The opener
 * sets both ids, fills the current values and calls deschideUM to load the units. Each change in
 * either quantity recomputes the displayed reference price, and saving writes the label to
 * denreper and the rest to nomenclator in one transaction. The reference price itself is not part
 * of either UPDATE.
 */
#include "catalog/modifEtichetaReper.h"

#include "app/principal.h"
#include "catalog/corectieReper.h"
#include "catalog/reguliPret.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TmodifEtichetaReperFM::TmodifEtichetaReperFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifEtichetaReperFM"));
    setWindowTitle(QStringLiteral("Corecteaza eticheta reperului"));
    // Only prepared here: the list stays closed until deschideUM opens it, and FormClose closes it
    // again.
    umReferintaQ = new platform::Query(principalFM()->facturareDB, this);
    umReferintaQ->setSql(QStringLiteral("select um from um order by 1"));
    codEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    etichetaMM = new QPlainTextEdit(this);
    etichetaMM->setReadOnly(true);
    cantPachetEB = corectieReper::campCitire(this);
    cantReferintaEB = corectieReper::campCitire(this);
    umReferintaEB = corectieReper::campCitire(this);
    pretReferintaEB = corectieReper::campCitire(this);
    pretEB = corectieReper::campCitire(this);
    cuTvaRB = new QRadioButton(QStringLiteral("cu"), this);
    faraTvaRB = new QRadioButton(QStringLiteral("fara"), this);
    auto *tva = new QWidget(this);
    auto *tvaL = new QHBoxLayout(tva);
    tvaL->setContentsMargins(0, 0, 0, 0);
    tvaL->addWidget(cuTvaRB);
    tvaL->addWidget(faraTvaRB);
    // The layout has made both radio buttons children of this widget, so disabling it locks the
    // two at once; code can still set them to show how the price is meant.
    tva->setEnabled(false);
    etichetaNouaMM = new QPlainTextEdit(this);
    cantPachetNouaEB = new QLineEdit(this);
    cantReferintaNouaEB = new QLineEdit(this);
    umReferintaNouaDBLCB = new platform::ui::LookupCombo(this);
    umReferintaNouaDBLCB->setDataset(umReferintaQ, QStringLiteral("um"), QStringLiteral("um"));
    pretReferintaNouaEB = corectieReper::campCitire(this);
    modifBB = new QPushButton(QStringLiteral("SALVEAZA NOUA ETICHETA"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Eticheta"), etichetaMM);
    f->addRow(QStringLiteral("Cant pachet"), cantPachetEB);
    f->addRow(QStringLiteral("Cant referinta"), cantReferintaEB);
    f->addRow(QStringLiteral("UM referinta"), umReferintaEB);
    f->addRow(QStringLiteral("Pret"), pretEB);
    f->addRow(QString(), tva);
    f->addRow(QStringLiteral("Pret referinta"), pretReferintaEB);
    f->addRow(QStringLiteral("Eticheta noua"), etichetaNouaMM);
    f->addRow(QStringLiteral("Cant pachet"), cantPachetNouaEB);
    f->addRow(QStringLiteral("Cant referinta"), cantReferintaNouaEB);
    f->addRow(QStringLiteral("UM referinta"), umReferintaNouaDBLCB);
    f->addRow(QStringLiteral("Pret referinta"), pretReferintaNouaEB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
    // Both quantity boxes share the number filter and the price update. When the filter returns
    // true, focus moves on: from package quantity to reference quantity, and from there to the
    // unit list.
    for (QLineEdit *e : {cantPachetNouaEB, cantReferintaNouaEB}) {
        onKeyPress(e, [this, e](QChar &k) {
            if (corectieReper::filtreazaNumar(k, QStringLiteral("Cantitatea accepta numai CIFRE !")))
                (e == cantPachetNouaEB ? static_cast<QWidget *>(cantReferintaNouaEB) : umReferintaNouaDBLCB)
                    ->setFocus();
        });
        // textChanged also fires when code sets the text, not just on typing. A change of pretEB
        // triggers nothing, so the price should be filled in before the quantities.
        connect(e, &QLineEdit::textChanged, this, [this] { recalculeazaPretReferinta(); });
    }
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifEtichetaReperFM::~TmodifEtichetaReperFM() = default;

void TmodifEtichetaReperFM::FormShow()
{
    etichetaNouaMM->setFocus();
}

void TmodifEtichetaReperFM::FormClose(platform::ui::CloseAction &)
{
    // The units are released on closing, so every new opening needs deschideUM again.
    umReferintaQ->close();
}

// Closing before opening makes the query run afresh, so units added meanwhile appear; the combo is
// reloaded last because it takes its entries from the query.
void TmodifEtichetaReperFM::deschideUM()
{
    umReferintaQ->close();
    umReferintaQ->open();
    umReferintaNouaDBLCB->reload();
}

// Works on the raw texts of the current price and the two new quantities, so it also runs on
// half-typed or empty boxes. The separators are applied first, before the texts are handed over
// for calculation.
void TmodifEtichetaReperFM::recalculeazaPretReferinta()
{
    reguliPret::aplicaSeparatori();
    pretReferintaNouaEB->setText(
        utilityFM()->calculeazaPretReferinta(pretEB->text(), cantPachetNouaEB->text(), cantReferintaNouaEB->text()));
}

void TmodifEtichetaReperFM::modifBBClick()
{
    // A blank quantity means "not set" and becomes a null; other text is parsed to a number and
    // converted for SQL. For example, a box with two spaces gives NULL, not 0.
    auto numarSauNull = [](const QString &text) -> QVariant {
        if (text.trimmed().isEmpty())
            return QVariant(QMetaType::fromType<QString>());
        return reguliPret::numarSql(corectieReper::numar(text));
    };
    const QVariant pachet = numarSauNull(cantPachetNouaEB->text());
    const QVariant referinta = numarSauNull(cantReferintaNouaEB->text());
    // Taken from the text shown in the list; with no unit chosen it is empty and is stored as NULL
    // further down.
    const QString um = umReferintaNouaDBLCB->listText();
    platform::Database &db = principalFM()->facturareDB;
    try {
        // The label and the quantities are in different tables, so both updates share one commit
        // and either both are stored or neither is.
        platform::Transaction t(db);
        platform::Query e(db);
        e.setSql(QStringLiteral("update denreper set eticheta=:peticheta where iddenreper=:piddenreper"));
        e.setParam(QStringLiteral("peticheta"), etichetaNouaMM->toPlainText().trimmed());
        e.setParam(QStringLiteral("piddenreper"), idDenReper);
        e.exec();
        platform::Query n(db);
        // The null from numarSauNull is typed as a string, so the CASTs give both quantity
        // parameters the numeric type whether they hold a value or NULL.
        n.setSql(QStringLiteral("update nomenclator set cantpachet=CAST(:pcantpachet AS numeric), "
                                "cantreferinta=CAST(:pcantreferinta AS numeric), umreferinta=:pumreferinta where "
                                "idreper=:pidreper"));
        n.setParam(QStringLiteral("pcantpachet"), pachet);
        n.setParam(QStringLiteral("pcantreferinta"), referinta);
        n.setParam(QStringLiteral("pumreferinta"), um.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : um);
        n.setParam(QStringLiteral("pidreper"), idReper);
        n.exec();
        t.commit();
        platform::ui::message(QStringLiteral("Salvarea efectuata cu SUCCES!"), QStringLiteral("Succes"),
                              platform::ui::Icon::None);
    } catch (const platform::DbError &e) {
        platform::ui::warning(QStringLiteral("Eroare la corectia etichetei reperului.\r\n") + e.message(),
                              QStringLiteral("Eroare"));
    }
    // Reached after success and after a database error alike, so a failed save also closes the
    // form.
    close();
}

TmodifEtichetaReperFM *modifEtichetaReperFM()
{
    return platform::ui::instance<TmodifEtichetaReperFM>();
}
