/*
 * Rounds the prices in gest_nom up to a chosen number of decimals, for the scope picked with the
 * radio buttons and, for scopes 3 and 4, within optional price bounds. The same rule exists twice:
 * rotunjesteInSus computes the preview in Edit1 while the user types, and the UPDATE built by
 * modifBBClick does it in SQL for the stored rows. A change to one has to be made in the other, or
 * the preview stops matching what gets written. activeazaInterval keeps the bound fields in step
 * with the scope.
 */
#include "catalog/modifPretZecimale.h"

#include "app/principal.h"
#include "catalog/reguliPret.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

TmodifPretZecimaleFM::TmodifPretZecimaleFM(QWidget *parent)
    : TmodifPretDomeniuFM(QStringLiteral("modifPretZecimaleFM"),
                          QStringLiteral("Rotunjeste Pretul in Nomenclatorul de produse"), parent)
{
    zecimaleEB = new QLineEdit(this);
    QGroupBox *grup = creeazaDomenii();
    Label10 = new QLabel(QStringLiteral("Modifica toate preturile cuprinse in intervalul :"), grup);
    Label11 = new QLabel(QStringLiteral("Toate Preturile mai mari decat"), grup);
    Label12 = new QLabel(QStringLiteral("Toate Preturile mai mici decat"), grup);
    pretMinimEB = new QLineEdit(grup);
    pretMaximEB = new QLineEdit(grup);
    auto *grupL = new QGridLayout(grup);
    // r advances after the second widget of a pair, so each bound label shares a row with its
    // field; the radio buttons and Label10 span both columns.
    int r = 0;
    for (QRadioButton *b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        grupL->addWidget(b, r++, 0, 1, 2);
    grupL->addWidget(Label10, r++, 0, 1, 2);
    grupL->addWidget(Label11, r, 0);
    grupL->addWidget(pretMinimEB, r++, 1);
    grupL->addWidget(Label12, r, 0);
    grupL->addWidget(pretMaximEB, r++, 1);
    activeazaInterval(false);
    creeazaButoane();
    auto *zec = new QHBoxLayout;
    zec->addWidget(zecimaleEB);
    zec->addWidget(new QLabel(QStringLiteral("zecimale"), this));
    aseaza(QStringLiteral("Rotunjeste pretul in sus la "), zec,
           QStringLiteral("Exemplu : daca pretul este 2.34 si se va rotunji la 0 zecimale pretul devine 3.00 daca "
                          "numarul de zecimale este setat la 0"),
           grup);

    // A disabled widget cannot take the focus, so the next stop is pretMinimEB while the bounds
    // are enabled and modifBB otherwise. The cast gives both branches of the conditional a common
    // pointer type.
    onKeyPress(zecimaleEB, [this](QChar &k) {
        if (filtruPret(k))
            (pretMinimEB->isEnabled() ? static_cast<QWidget *>(pretMinimEB) : modifBB)->setFocus();
    });
    onKeyPress(pretMinimEB, [this](QChar &k) {
        if (filtruPret(k))
            pretMaximEB->setFocus();
    });
    onKeyPress(pretMaximEB, [this](QChar &k) {
        if (filtruPret(k))
            modifBB->setFocus();
    });
    onExit(zecimaleEB, [this] {
        reguliPret::aplicaSeparatori();
        zecimaleEB->setText(utilityFM()->formateazaNumar(zecimaleEB->text(), 2));
    });
    connect(zecimaleEB, &QLineEdit::textChanged, this, [this] { zecimaleEBChange(); });
    // clicked comes from the user or from click(), not from setChecked(). Code that selects a
    // scope with setChecked has to call activeazaInterval itself.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { activeazaInterval(false); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { activeazaInterval(false); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { activeazaInterval(RadioButton3->isChecked()); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { activeazaInterval(RadioButton4->isChecked()); });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
}

TmodifPretZecimaleFM::~TmodifPretZecimaleFM() = default;

void TmodifPretZecimaleFM::FormShow()
{
    zecimaleEB->setFocus();
}

void TmodifPretZecimaleFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Modificare zecimale produs in nomenclator"),
                                        windowTitle(), 1, QString());
    utilityFM()->verificaDreptFereastra(this);
}

// Enabling is all that changes here: text left in the bound fields survives a switch to scope 1 or
// 2, which is why modifBBClick tests the scope before it uses them.
void TmodifPretZecimaleFM::activeazaInterval(bool activ)
{
    for (QWidget *w : {static_cast<QWidget *>(Label10), static_cast<QWidget *>(Label11),
                       static_cast<QWidget *>(Label12), static_cast<QWidget *>(pretMinimEB),
                       static_cast<QWidget *>(pretMaximEB)})
        w->setEnabled(activ);
}

double TmodifPretZecimaleFM::rotunjesteInSus(double pret, int zecimale)
{
    // The price is taken at the 9 decimals it is stored with, so that the
    // binary form of 0.7 (0.69999...) or of 1.1 x 10 (11.000...02) does not
    // move it a step.
    const long double scala = std::pow(10.0L, std::abs(zecimale));
    const long double v = zecimale >= 0 ? static_cast<long double>(pret) * scala : static_cast<long double>(pret) / scala;
    // Rounding to 9 decimals has to come before ceil, which would otherwise lift a tiny binary
    // excess by a whole step: 1.1 at 1 decimal could arrive as 11.000000000000002 and end as 1.2
    // instead of 1.1. A real excess such as 11.001 still goes up to 12.
    const long double trepte = std::ceil(std::round(v * 1e9L) / 1e9L);
    return static_cast<double>(zecimale >= 0 ? trepte / scala : trepte * scala);

}

void TmodifPretZecimaleFM::zecimaleEBChange()
{
    bool ok = false;
    // toInt takes whole numbers, with a sign if there is one; an empty field, a lone "-" or "2.5"
    // clears the preview.
    const int n = zecimaleEB->text().trimmed().toInt(&ok);
    if (!ok) {
        Edit1->clear();
        return;
    }
    try {
        const double p = reguliPret::numar(pretEB->text());
        // A negative n rounds to tens or hundreds, so the result is shown with no decimals;
        // scrieNumar never gets a negative count.
        Edit1->setText(reguliPret::scrieNumar(rotunjesteInSus(p, n), qMax(0, n)));
    } catch (const std::invalid_argument &) {
        Edit1->clear();
    }
}

void TmodifPretZecimaleFM::modifBBClick()
{
    if (zecimaleEB->text().trimmed().isEmpty()) {
        platform::ui::warning(QStringLiteral("Completati procentul"), QStringLiteral("Atentionare"));
        zecimaleEB->setFocus();
        return;
    }
    bool ok = false;
    const int n = zecimaleEB->text().trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("zecimale");
    // Scope 4 gets a WHERE that is true for all rows, so that the conditions appended with AND
    // have a clause to join. For a negative count the SQL needs no second branch: power(10, -1) is
    // 0.1, so 123 gives ceil(12.3) / 0.1 = 130.
    const int domeniu = this->domeniu();
    // The power of ten is a decimal, not a double: ceil(0.7 * 10.0) would be 8.
    QString sql = QStringLiteral("update gest_nom set pret= ceil( pret * power(10::numeric, :pzecimale)) / "
                                 "power(10::numeric, :pzecimale) ")
                  + (domeniu == 4 ? QStringLiteral(" WHERE 1 = 1 ") : reguliPret::conditieDomeniu(domeniu))
                  + QStringLiteral(" AND pret >= 0");
    // Matches the scopes for which the radio buttons enable the bound fields.
    const bool interval = domeniu >= 3;
    const QString minim = pretMinimEB->text().trimmed();
    const QString maxim = pretMaximEB->text().trimmed();
    reguliPret::aplicaSeparatori();
    // A blank bound adds no condition, so either side can stay open. Both bounds are inclusive and
    // are compared with the price before rounding: with a maximum of 10 and 0 decimals, 9.40
    // qualifies and becomes 10.
    if (interval && !minim.isEmpty())
        sql += QStringLiteral(" AND pret >= CAST(:ppretmin AS numeric)");
    if (interval && !maxim.isEmpty())
        sql += QStringLiteral(" AND pret <= CAST(:ppretmax AS numeric)");
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(sql);
        q.setParam(QStringLiteral("pzecimale"), n);
        legaDomeniu(q, domeniu);
        // These tests must mirror the ones that extended the SQL, so that a bound is given a value
        // exactly when its placeholder is in the text.
        if (interval && !minim.isEmpty())
            q.setParam(QStringLiteral("ppretmin"), reguliPret::numarSql(utilityFM()->textInNumar(minim)));
        if (interval && !maxim.isEmpty())
            q.setParam(QStringLiteral("ppretmax"), reguliPret::numarSql(utilityFM()->textInNumar(maxim)));
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la modificarea numarului de zecimale la pret."),
                              QString(), platform::ui::Icon::None);
    }
    close();
}

TmodifPretZecimaleFM *modifPretZecimaleFM()
{
    return platform::ui::instance<TmodifPretZecimaleFM>();
}
