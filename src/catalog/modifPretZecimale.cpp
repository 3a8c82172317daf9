#include "catalog/modifPretZecimale.h"

#include "app/principal.h"
#include "catalog/reguliPret.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QFormLayout>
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

namespace {

void filtruPret(QChar &k)
{
    if (k == QLatin1Char('.'))
        k = QLatin1Char(',');
    if (k.isDigit() || k == QLatin1Char(',') || k == QLatin1Char('-') || k == QChar(8))
        return;
    platform::ui::message(QStringLiteral("Pretul accepta numai CIFRE !"), QStringLiteral("Mesaj"),
                          platform::ui::Icon::None);
    k = QChar();
}

bool esteEnter(QChar k)
{
    return k == QLatin1Char('\r') || k == QLatin1Char('\n');
}

} // namespace

TmodifPretZecimaleFM::TmodifPretZecimaleFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifPretZecimaleFM"));
    setWindowTitle(QStringLiteral("Rotunjeste Pretul in Nomenclatorul de produse"));
    codEB = new QLineEdit(this);
    denEB = new QLineEdit(this);
    pretEB = new QLineEdit(this);
    for (QLineEdit *e : {codEB, denEB, pretEB})
        e->setReadOnly(true);
    gestLL = new QLabel(this);
    cuTvaRB = new QRadioButton(QStringLiteral("cu TVA"), this);
    faraTvaRB = new QRadioButton(QStringLiteral("fara TVA"), this);
    auto *tva = new QWidget(this);
    auto *tvaL = new QHBoxLayout(tva);
    tvaL->setContentsMargins(0, 0, 0, 0);
    tvaL->addWidget(cuTvaRB);
    tvaL->addWidget(faraTvaRB);
    tva->setEnabled(false);
    monedaLL = new QLabel(this);
    zecimaleEB = new QLineEdit(this);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    auto *grup = new QGroupBox(QStringLiteral("  Modificarea se aplica  "), this);
    RadioButton1 = new QRadioButton(QStringLiteral("Doar la produsul selectat in gestiunea specificata"), grup);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Doar la produsul selectat indiferent de gestiune"), grup);
    RadioButton3 = new QRadioButton(QStringLiteral("La toate produsele din gestiunea specificata"), grup);
    RadioButton4 = new QRadioButton(QStringLiteral("La toate produsele indiferent de gestiune"), grup);
    Label10 = new QLabel(QStringLiteral("Modifica toate preturile cuprinse in intervalul :"), grup);
    Label11 = new QLabel(QStringLiteral("Toate Preturile mai mari decat"), grup);
    Label12 = new QLabel(QStringLiteral("Toate Preturile mai mici decat"), grup);
    pretMinimEB = new QLineEdit(grup);
    pretMaximEB = new QLineEdit(grup);
    auto *grupL = new QGridLayout(grup);
    int r = 0;
    for (QRadioButton *b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        grupL->addWidget(b, r++, 0, 1, 2);
    grupL->addWidget(Label10, r++, 0, 1, 2);
    grupL->addWidget(Label11, r, 0);
    grupL->addWidget(pretMinimEB, r++, 1);
    grupL->addWidget(Label12, r, 0);
    grupL->addWidget(pretMaximEB, r++, 1);
    activeazaInterval(false);
    modifBB = new QPushButton(QStringLiteral("Modifica Pretul"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Gestiunea"), gestLL);
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Pret existent"), pretEB);
    f->addRow(QString(), tva);
    f->addRow(QStringLiteral("Moneda"), monedaLL);
    auto *zec = new QHBoxLayout;
    zec->addWidget(zecimaleEB);
    zec->addWidget(new QLabel(QStringLiteral("zecimale"), this));
    f->addRow(QStringLiteral("Rotunjeste pretul in sus la "), zec);
    f->addRow(QString(), new QLabel(QStringLiteral("Exemplu : daca pretul este 2.34 si se va rotunji la 0 zecimale "
                                                   "pretul devine 3.00 daca numarul de zecimale este setat la 0"),
                                    this));
    f->addRow(QStringLiteral("Noul pret va fi"), Edit1);
    auto *b = new QHBoxLayout;
    b->addWidget(modifBB);
    b->addStretch();
    b->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addWidget(grup);
    l->addLayout(b);

    onKeyPress(zecimaleEB, [this](QChar &k) {
        if (esteEnter(k)) {
            k = QChar();
            (pretMinimEB->isEnabled() ? static_cast<QWidget *>(pretMinimEB) : modifBB)->setFocus();
            return;
        }
        filtruPret(k);
    });
    onKeyPress(pretMinimEB, [this](QChar &k) {
        if (esteEnter(k)) {
            k = QChar();
            pretMaximEB->setFocus();
            return;
        }
        filtruPret(k);
    });
    onKeyPress(pretMaximEB, [this](QChar &k) {
        if (esteEnter(k)) {
            k = QChar();
            modifBB->setFocus();
            return;
        }
        filtruPret(k);
    });
    onExit(zecimaleEB, [this] {
        reguliPret::aplicaSeparatori();
        zecimaleEB->setText(utilityFM()->formateazaNumar(zecimaleEB->text(), 2));
    });
    connect(zecimaleEB, &QLineEdit::textChanged, this, [this] { zecimaleEBChange(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { activeazaInterval(false); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { activeazaInterval(false); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { activeazaInterval(RadioButton3->isChecked()); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { activeazaInterval(RadioButton4->isChecked()); });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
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
    const long double trepte = std::ceil(std::round(v * 1e9L) / 1e9L);
    return static_cast<double>(zecimale >= 0 ? trepte / scala : trepte * scala);

}

void TmodifPretZecimaleFM::zecimaleEBChange()
{
    bool ok = false;
    const int n = zecimaleEB->text().trimmed().toInt(&ok);
    if (!ok) {
        Edit1->clear();
        return;
    }
    try {
        const double p = reguliPret::numar(pretEB->text());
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
    const int domeniu = RadioButton1->isChecked() ? 1 : RadioButton2->isChecked() ? 2 : RadioButton3->isChecked() ? 3 : 4;
    // The power of ten is a decimal, not a double: ceil(0.7 * 10.0) would be 8.
    QString sql = QStringLiteral("update gest_nom set pret= ceil( pret * power(10::numeric, :pzecimale)) / "
                                 "power(10::numeric, :pzecimale) ")
                  + (domeniu == 4 ? QStringLiteral(" WHERE 1 = 1 ") : reguliPret::conditieDomeniu(domeniu))
                  + QStringLiteral(" AND pret >= 0");
    const bool interval = domeniu >= 3;
    const QString minim = pretMinimEB->text().trimmed();
    const QString maxim = pretMaximEB->text().trimmed();
    reguliPret::aplicaSeparatori();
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
        if (domeniu == 1 || domeniu == 2)
            q.setParam(QStringLiteral("pidreper"), idReper);
        if (domeniu == 1 || domeniu == 3)
            q.setParam(QStringLiteral("pidgest"), idGestiune);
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

void TmodifPretZecimaleFM::iesireBBClick()
{
    close();
}

TmodifPretZecimaleFM *modifPretZecimaleFM()
{
    return platform::ui::instance<TmodifPretZecimaleFM>();
}
