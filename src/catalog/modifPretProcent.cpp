#include "catalog/modifPretProcent.h"

#include "app/principal.h"
#include "catalog/reguliPret.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

TmodifPretProcentFM::TmodifPretProcentFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifPretProcentFM"));
    setWindowTitle(QStringLiteral("Modifica Pretul cu procent"));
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
    procentEB = new QLineEdit(this);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    auto *grup = new QGroupBox(QStringLiteral("  Modificarea se aplica  "), this);
    RadioButton1 = new QRadioButton(QStringLiteral("Doar la produsul selectat in gestiunea specificata"), grup);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Doar la produsul selectat indiferent de gestiune"), grup);
    RadioButton3 = new QRadioButton(QStringLiteral("La toate produsele din gestiunea specificata"), grup);
    RadioButton4 = new QRadioButton(QStringLiteral("La toate produsele indiferent de gestiune"), grup);
    auto *grupL = new QVBoxLayout(grup);
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        grupL->addWidget(r);
    modifBB = new QPushButton(QStringLiteral("Modifica Pretul"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Gestiunea"), gestLL);
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Pret existent"), pretEB);
    f->addRow(QString(), tva);
    f->addRow(QStringLiteral("Moneda"), monedaLL);
    auto *procent = new QHBoxLayout;
    procent->addWidget(procentEB);
    procent->addWidget(new QLabel(QStringLiteral("%"), this));
    f->addRow(QStringLiteral("Modifica pretul cu procentul de "), procent);
    f->addRow(QString(), new QLabel(QStringLiteral("procentul se trece cu + daca pretul creste sau cu - (minus) daca "
                                                   "pretul scade cu procentul specificat"),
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

    onKeyPress(procentEB, [this](QChar &k) {
        if (k == QLatin1Char('\r') || k == QLatin1Char('\n')) {
            k = QChar();
            modifBB->setFocus();
            return;
        }
        if (k == QLatin1Char('.'))
            k = QLatin1Char(',');
        if (k.isDigit() || k == QLatin1Char(',') || k == QLatin1Char('-') || k == QChar(8))
            return;
        platform::ui::message(QStringLiteral("Pretul accepta numai CIFRE !"), QStringLiteral("Mesaj"),
                              platform::ui::Icon::None);
        k = QChar();
    });
    onExit(procentEB, [this] {
        reguliPret::aplicaSeparatori();
        procentEB->setText(utilityFM()->formateazaNumar(procentEB->text(), 2));
    });
    connect(procentEB, &QLineEdit::textChanged, this, [this] { procentEBChange(); });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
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
    const int domeniu = RadioButton1->isChecked() ? 1 : RadioButton2->isChecked() ? 2 : RadioButton3->isChecked() ? 3 : 4;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("update gest_nom set pret= pret * (1 + CAST(:pprocent AS numeric) / 100) ")
                 + reguliPret::conditieDomeniu(domeniu));
        q.setParam(QStringLiteral("pprocent"), reguliPret::numarSql(procent));
        if (domeniu == 1 || domeniu == 2)
            q.setParam(QStringLiteral("pidreper"), idReper);
        if (domeniu == 1 || domeniu == 3)
            q.setParam(QStringLiteral("pidgest"), idGestiune);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la modificarea pretului."), QString(),
                              platform::ui::Icon::None);
    }
    close();
}

void TmodifPretProcentFM::iesireBBClick()
{
    close();
}

TmodifPretProcentFM *modifPretProcentFM()
{
    return platform::ui::instance<TmodifPretProcentFM>();
}
