/*
 * Takes a percentage and multiplies the stored prices in gest_nom by it, for the scope picked with
 * the radio buttons. Typing in procentEB drives procentEBChange, which shows in Edit1 what the
 * price in pretEB would become; nothing is written at that stage. modifBBClick then works from the
 * percentage and the scope alone and leaves the arithmetic to one UPDATE, so each row changes
 * relative to its own price and not to the one shown.
 */
#include "catalog/modifPretProcent.h"

#include "app/principal.h"
#include "catalog/reguliPret.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

TmodifPretProcentFM::TmodifPretProcentFM(QWidget *parent)
    : TmodifPretDomeniuFM(QStringLiteral("modifPretProcentFM"), QStringLiteral("Modifica Pretul cu procent"), parent)
{
    procentEB = new QLineEdit(this);
    QGroupBox *grup = creeazaDomenii();
    auto *grupL = new QVBoxLayout(grup);
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        grupL->addWidget(r);
    creeazaButoane();
    auto *procent = new QHBoxLayout;
    procent->addWidget(procentEB);
    procent->addWidget(new QLabel(QStringLiteral("%"), this));
    aseaza(QStringLiteral("Modifica pretul cu procentul de "), procent,
           QStringLiteral("procentul se trece cu + daca pretul creste sau cu - (minus) daca pretul scade cu procentul "
                          "specificat"),
           grup);

    onKeyPress(procentEB, [this](QChar &k) {
        if (filtruPret(k))
            modifBB->setFocus();
    });
    // setText emits textChanged when the formatted text differs from what was typed, so leaving
    // the field can run procentEBChange once more.
    onExit(procentEB, [this] {
        reguliPret::aplicaSeparatori();
        procentEB->setText(utilityFM()->formateazaNumar(procentEB->text(), 2));
    });
    connect(procentEB, &QLineEdit::textChanged, this, [this] { procentEBChange(); });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
}

TmodifPretProcentFM::~TmodifPretProcentFM() = default;

void TmodifPretProcentFM::FormShow()
{
    procentEB->setFocus();
}

void TmodifPretProcentFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Modificare pret cu un anumit procent"),
                                        windowTitle(), 1, QString());
    utilityFM()->verificaDreptFereastra(this);
}

// The preview follows procentEB alone: setting pretEB from elsewhere does not refresh Edit1. With
// a price of 200 and "-10" the result is 200 * (1 - 0.1) = 180. A pretEB text that is no number
// blanks the preview too, since both are read inside the try.
void TmodifPretProcentFM::procentEBChange()
{
    if (procentEB->text().trimmed().isEmpty()) {
        Edit1->clear();
        return;
    }
    try {
        const double p = reguliPret::numar(pretEB->text());
        const double q = reguliPret::numar(procentEB->text());
        Edit1->setText(reguliPret::scrieNumar(p * (1 + q * 0.01), 2));
    } catch (const std::invalid_argument &) {
        Edit1->clear(); // not a number yet (a lone "-" while typing)
    }
}

void TmodifPretProcentFM::modifBBClick()
{
    if (procentEB->text().trimmed().isEmpty()) {
        platform::ui::warning(QStringLiteral("Completati procentul"), QStringLiteral("Atentionare"));
        procentEB->setFocus();
        return;
    }
    reguliPret::aplicaSeparatori();
    const double procent = utilityFM()->textInNumar(procentEB->text());
    // Read once, because the WHERE text from conditieDomeniu and the parameters bound by
    // legaDomeniu must belong to the same scope.
    const int domeniu = this->domeniu();
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // The cast keeps the division fractional: -10 gives the factor 0.9. The statement itself
        // does no rounding, while the preview is cut to two decimals. The factor applies to the
        // current price, so +10 followed by -10 turns 100 into 99.
        q.setSql(QStringLiteral("update gest_nom set pret= pret * (1 + CAST(:pprocent AS numeric) / 100) ")
                 + reguliPret::conditieDomeniu(domeniu));
        q.setParam(QStringLiteral("pprocent"), reguliPret::numarSql(procent));
        legaDomeniu(q, domeniu);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la modificarea pretului."), QString(),
                              platform::ui::Icon::None);
    }
    close();
}

TmodifPretProcentFM *modifPretProcentFM()
{
    return platform::ui::instance<TmodifPretProcentFM>();
}
