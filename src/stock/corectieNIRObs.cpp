#include "stock/corectieNIRObs.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "stock/nirVechiModifGestiune.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TcorectieNIRObsFM *corectieNIRObsFM()
{
    return platform::ui::instance<TcorectieNIRObsFM>();
}

TcorectieNIRObsFM::TcorectieNIRObsFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("corectieNIRObsFM"));
    setWindowTitle(QStringLiteral("Corectie observatii NIR"));
    auto *radacina = new QVBoxLayout(this);
    auto *grila = new QGridLayout;
    auto eticheta = [&](QLabel *&l, const char *nume, const QString &text, int rand) {
        grila->addWidget(new QLabel(text, this), rand, 0);
        l = new QLabel(this);
        l->setObjectName(QLatin1String(nume));
        grila->addWidget(l, rand, 1);
    };
    eticheta(numarLL, "numarLL", QStringLiteral("NIR numar"), 0);
    eticheta(dataLL, "dataLL", QStringLiteral("Din data"), 1);
    eticheta(gestiuneaLL, "gestiuneaLL", QStringLiteral("Gestiunea"), 2);
    radacina->addLayout(grila);
    radacina->addWidget(new QLabel(QStringLiteral("Observatii NIR"), this));
    obsMM = new QPlainTextEdit(this);
    obsMM->setObjectName(QStringLiteral("obsMM"));
    radacina->addWidget(obsMM, 1);
    auto *butoane = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Salveaza observatii"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("I E S I R E"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    butoane->addWidget(BitBtn1);
    butoane->addStretch(1);
    butoane->addWidget(BitBtn2);
    radacina->addLayout(butoane);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

void TcorectieNIRObsFM::FormShow()
{
    incarcaDateNir(iddoc);
}

void TcorectieNIRObsFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Corectie observatii la NIR"), windowTitle(),
                                        isVisible() ? 1 : 0, QStringLiteral("nirVechi"));
    utilityFM()->verificaDreptFereastra(this);
}

void TcorectieNIRObsFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    iddoc = 0;
}

void TcorectieNIRObsFM::incarcaDateNir(int idDoc)
{
    obsMM->clear();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT DISTINCT d.nrdoc, d.datadoc, d.obsnir, g.den FROM doc d JOIN reperenir rn ON "
                            "rn.iddoc = d.iddoc JOIN gestiune g ON g.idgestiune = rn.idgestiune WHERE d.iddoc = :piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    const bool gasit = !q.isEmpty();
    numarLL->setText(gasit ? q.field(QStringLiteral("nrdoc")).asString().trimmed() : QString());
    dataLL->setText(gasit ? q.field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("yyyy-MM-dd")) : QString());
    gestiuneaLL->setText(gasit ? q.field(QStringLiteral("den")).asString().trimmed() : QString());
    if (gasit)
        obsMM->setPlainText(q.field(QStringLiteral("obsnir")).asString());
}

bool TcorectieNIRObsFM::esteNirInIntervalCorectie(int idDoc)
{
    return utilityFM()->esteDocumentInIntervalEditare(idDoc, 16);
}

void TcorectieNIRObsFM::salveazaObservatii()
{
    const auto mesaj = [](const QString &text, const QString &captie, platform::ui::Icon icon) {
        platform::ui::ask({captie, text, icon, platform::ui::Ok, platform::ui::Ok});
    };
    if (!esteNirInIntervalCorectie(iddoc)) {
        mesaj(QStringLiteral("Nu puteti modifica observatiile la nir.\r\nIntervalul de ") + valoareIntervalCorectii()
                  + QStringLiteral(" zile permis pentru corectii s-a depasit!"),
              QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        return;
    }
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("UPDATE doc SET obsnir = :pobsnir WHERE iddoc=:piddoc "));
        q.setParam(QStringLiteral("pobsnir"), obsMM->toPlainText());
        q.setParam(QStringLiteral("piddoc"), iddoc);
        q.exec();
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("EROARE la salvare!\r\nNoile modificari NU au fost salvate!") + e.message(),
              QStringLiteral("EROARE"), platform::ui::Icon::Information);
        return;
    }
    mesaj(QStringLiteral("Salvarea noilor informatii s-a efectuat cu SUCCES!"), QStringLiteral("SUCCES"),
          platform::ui::Icon::Information);
}

void TcorectieNIRObsFM::BitBtn1Click()
{
    salveazaObservatii();
    close();
}
