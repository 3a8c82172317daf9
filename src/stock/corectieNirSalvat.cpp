/*
 * Gives windows that correct a saved note a common frame and a common way to save. The constructor
 * lays out the captions, the derived window adds its own boxes and then calls adaugaButoane, and
 * the correction goes through corecteaza as a write function. That method checks the interval for
 * iddoc, runs the function and shows the result in a message. iddoc must stay set until the write
 * has run, since closing the window clears it.
 */
#include "stock/corectieNirSalvat.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString valoareIntervalCorectii()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = 16"));
    q.open();
    // Without a row for option 16 the message shows 0 days. This value is for display; the
    // decision comes from esteDocumentInIntervalEditare.
    return q.isEmpty() ? QStringLiteral("0") : q.field(0).asExactText();
}

TcorectieNirSalvatFM::TcorectieNirSalvatFM(QWidget *parent, const QString &nume, const QString &titlu)
    : platform::ui::Form(parent)
{
    setObjectName(nume);
    setWindowTitle(titlu);
    radacina = new QVBoxLayout(this);
    grila = new QGridLayout;
    // Takes the label pointer by reference, so a call both fills the member and places the label
    // in column 1.
    auto eticheta = [&](QLabel *&l, const char *numeEticheta, const QString &text, int rand) {
        grila->addWidget(new QLabel(text, this), rand, 0);
        l = new QLabel(this);
        l->setObjectName(QLatin1String(numeEticheta));
        grila->addWidget(l, rand, 1);
    };
    eticheta(numarLL, "numarLL", QStringLiteral("NIR numar"), 0);
    eticheta(dataLL, "dataLL", QStringLiteral("Din data"), 1);
    eticheta(gestiuneaLL, "gestiuneaLL", QStringLiteral("Gestiunea"), 2);
    radacina->addLayout(grila);
}

void TcorectieNirSalvatFM::adaugaButoane(const QString &textButon)
{
    auto *butoane = new QHBoxLayout;
    BitBtn1 = new QPushButton(textButon, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("I E S I R E"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    butoane->addWidget(BitBtn1);
    butoane->addStretch(1);
    butoane->addWidget(BitBtn2);
    radacina->addLayout(butoane);
    // The lambda calls the virtual method, so the click reaches the derived window's version.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

void TcorectieNirSalvatFM::corecteaza(const QString &ceSeModifica, platform::ui::Icon iconEroare,
                                      const std::function<bool()> &scrie)
{
    const auto mesaj = [](const QString &text, const QString &captie, platform::ui::Icon icon) {
        platform::ui::ask({captie, text, icon, platform::ui::Ok, platform::ui::Ok});
    };
    if (!utilityFM()->esteDocumentInIntervalEditare(iddoc, 16)) {
        mesaj(QStringLiteral("Nu puteti modifica ") + ceSeModifica + QStringLiteral(" la nir.\r\nIntervalul de ")
                  + valoareIntervalCorectii() + QStringLiteral(" zile permis pentru corectii s-a depasit!"),
              QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        return;
    }
    // Only a DbError is turned into a message here; an exception of another type leaves
    // corecteaza.
    try {
        if (!scrie())
            return;
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("EROARE la salvare!\r\nNoile modificari NU au fost salvate!") + e.message(),
              QStringLiteral("EROARE"), iconEroare);
        return;
    }
    mesaj(QStringLiteral("Salvarea noilor informatii s-a efectuat cu SUCCES!"), QStringLiteral("SUCCES"),
          platform::ui::Icon::Information);
}

void TcorectieNirSalvatFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Without this, a later showing that set no id would act on the previous note.
    iddoc = 0;
}
