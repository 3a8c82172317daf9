#include "stock/nirVechiModifGestiune.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/nirVechiOperatii.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TnirVechiModifGestiuneFM *nirVechiModifGestiuneFM()
{
    return platform::ui::instance<TnirVechiModifGestiuneFM>();
}

QString valoareIntervalCorectii()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = 16"));
    q.open();
    return q.isEmpty() ? QStringLiteral("0") : q.field(0).asExactText();
}

TnirVechiModifGestiuneFM::TnirVechiModifGestiuneFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("nirVechiModifGestiuneFM"));
    setWindowTitle(QStringLiteral("Corectie observatii NIR"));
    gestiuneQ = new platform::Query(principalFM()->facturareDB, this);
    gestiuneQ->setSql(QStringLiteral("SELECT idgestiune, den FROM gestiune ORDER BY ordine, den"));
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
    grila->addWidget(new QLabel(QStringLiteral("Selecteaza gestiunea noua la NIR"), this), 3, 0);
    DBLookupComboBox1 = new platform::ui::LookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setDataset(gestiuneQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    grila->addWidget(DBLookupComboBox1, 3, 1);
    radacina->addLayout(grila);
    auto *butoane = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Modifica gestiunea"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("I E S I R E"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    butoane->addWidget(BitBtn1);
    butoane->addStretch(1);
    butoane->addWidget(BitBtn2);
    radacina->addLayout(butoane);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
    // The warehouse picked in the combo is the current row of the list.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] {
        gestiuneQ->locate(QStringLiteral("idgestiune"), DBLookupComboBox1->keyValue().toInt());
    });
}

void TnirVechiModifGestiuneFM::FormShow()
{
    afiseazaDateNir(iddoc);
}

void TnirVechiModifGestiuneFM::FormActivate()
{
    utilityFM()->verificaDreptFereastra(this);
}

void TnirVechiModifGestiuneFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    iddoc = 0;
}

void TnirVechiModifGestiuneFM::afiseazaDateNir(int idDoc)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT DISTINCT d.nrdoc, d.datadoc, g.den FROM doc d JOIN reperenir rn ON rn.iddoc = "
                            "d.iddoc LEFT JOIN gestiune g ON g.idgestiune = rn.idgestiune WHERE d.iddoc = :piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    numarLL->setText(q.isEmpty() ? QString() : q.field(0).asString().trimmed());
    dataLL->setText(q.isEmpty() ? QString() : q.field(1).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    gestiuneaLL->setText(q.isEmpty() ? QString() : q.field(2).asString().trimmed());
    const QString ales = DBLookupComboBox1->keyValue();
    const int rand = gestiuneQ->isActive() ? gestiuneQ->recNo() : 0;
    gestiuneQ->close();
    gestiuneQ->open();
    if (!gestiuneQ->isEmpty())
        gestiuneQ->setRecNo(qMin(rand, gestiuneQ->recordCount() - 1));
    DBLookupComboBox1->reload();
    if (!ales.isEmpty())
        DBLookupComboBox1->setKeyValue(ales);
}

void TnirVechiModifGestiuneFM::modificaGestiunea()
{
    const auto mesaj = [](const QString &text, const QString &captie, platform::ui::Icon icon) {
        platform::ui::ask({captie, text, icon, platform::ui::Ok, platform::ui::Ok});
    };
    if (!utilityFM()->esteDocumentInIntervalEditare(iddoc, 16)) {
        mesaj(QStringLiteral("Nu puteti modifica gestiunea la nir.\r\nIntervalul de ") + valoareIntervalCorectii()
                  + QStringLiteral(" zile permis pentru corectii s-a depasit!"),
              QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        return;
    }
    if (!gestiuneQ->isActive() || gestiuneQ->isEmpty())
        return;
    const int idGestiune = gestiuneQ->field(QStringLiteral("idgestiune")).asInteger();
    try {
        mutaNirInGestiune(principalFM()->facturareDB, iddoc, idGestiune, principalFM()->optiune2 != 0);
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("EROARE la salvare!\r\nNoile modificari NU au fost salvate!") + e.message(),
              QStringLiteral("EROARE"), platform::ui::Icon::Warning);
        return;
    }
    mesaj(QStringLiteral("Salvarea noilor informatii s-a efectuat cu SUCCES!"), QStringLiteral("SUCCES"),
          platform::ui::Icon::Information);
}

void TnirVechiModifGestiuneFM::BitBtn1Click()
{
    modificaGestiunea();
    close();
}
