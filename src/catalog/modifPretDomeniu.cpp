/*
 * Builds the common part of the windows that change sale prices over a scope, and turns the chosen
 * scope into query parameters. A derived window calls creeazaDomenii and creeazaButoane first and
 * aseaza last, because aseaza uses the widgets those two create and their pointers have no value
 * before. When saving, the window takes the number from domeniu, picks its statement by it and
 * hands both to legaDomeniu.
 */
#include "catalog/modifPretDomeniu.h"

#include "catalog/corectieReper.h"
#include "platform/db/query.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TmodifPretDomeniuFM::TmodifPretDomeniuFM(const QString &nume, const QString &titlu, QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(nume);
    setWindowTitle(titlu);
    codEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    pretEB = corectieReper::campCitire(this);
    gestLL = new QLabel(this);
    cuTvaRB = new QRadioButton(QStringLiteral("cu TVA"), this);
    faraTvaRB = new QRadioButton(QStringLiteral("fara TVA"), this);
    m_tva = new QWidget(this);
    // Adding the buttons to this layout makes m_tva their parent, so disabling that one widget
    // further down blocks both. They still show the stored VAT basis but cannot be changed.
    auto *tvaL = new QHBoxLayout(m_tva);
    tvaL->setContentsMargins(0, 0, 0, 0);
    tvaL->addWidget(cuTvaRB);
    tvaL->addWidget(faraTvaRB);
    m_tva->setEnabled(false);
    monedaLL = new QLabel(this);
}

TmodifPretDomeniuFM::~TmodifPretDomeniuFM() = default;

QGroupBox *TmodifPretDomeniuFM::creeazaDomenii()
{
    // A read-only box, as the new price is shown here and not typed in.
    Edit1 = corectieReper::campCitire(this);
    auto *grup = new QGroupBox(QStringLiteral("  Modificarea se aplica  "), this);
    // The buttons are children of the group, so Qt makes them exclusive among themselves and apart
    // from the VAT pair.
    RadioButton1 = new QRadioButton(QStringLiteral("Doar la produsul selectat in gestiunea specificata"), grup);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Doar la produsul selectat indiferent de gestiune"), grup);
    RadioButton3 = new QRadioButton(QStringLiteral("La toate produsele din gestiunea specificata"), grup);
    RadioButton4 = new QRadioButton(QStringLiteral("La toate produsele indiferent de gestiune"), grup);
    return grup;
}

void TmodifPretDomeniuFM::creeazaButoane()
{
    modifBB = new QPushButton(QStringLiteral("Modifica Pretul"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    // Only the exit button is connected here; each window has to connect modifBB to its own save.
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

void TmodifPretDomeniuFM::aseaza(const QString &titluRand, QLayout *rand, const QString &explicatie, QGroupBox *grup)
{
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Gestiunea"), gestLL);
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Pret existent"), pretEB);
    f->addRow(QString(), m_tva);
    f->addRow(QStringLiteral("Moneda"), monedaLL);
    f->addRow(titluRand, rand);
    f->addRow(QString(), new QLabel(explicatie, this));
    f->addRow(QStringLiteral("Noul pret va fi"), Edit1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addWidget(grup);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
}

int TmodifPretDomeniuFM::domeniu() const
{
    // The fourth scope is whatever remains when none of the first three is ticked, so the result
    // is always between 1 and 4.
    return RadioButton1->isChecked() ? 1 : RadioButton2->isChecked() ? 2 : RadioButton3->isChecked() ? 3 : 4;
}

void TmodifPretDomeniuFM::legaDomeniu(platform::Query &q, int domeniu) const
{
    // Scope 1 binds both ids, 2 only the product, 3 only the warehouse and 4 nothing. The
    // statement chosen for a scope must contain exactly those parameters.
    if (domeniu == 1 || domeniu == 2)
        q.setParam(QStringLiteral("pidreper"), idReper);
    if (domeniu == 1 || domeniu == 3)
        q.setParam(QStringLiteral("pidgest"), idGestiune);
}

void TmodifPretDomeniuFM::iesireBBClick()
{
    close();
}

bool TmodifPretDomeniuFM::filtruPret(QChar &k)
{
    return corectieReper::filtreazaNumar(k, QStringLiteral("Pretul accepta numai CIFRE !"));
}
