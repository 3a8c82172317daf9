// The register's EDI despatch advice: written at once for most partners;
// for a LEROY partner the package panel asks for the packages first.
#include "stock/avizeVechi.h"

#include "app/principal.h"
#include "exchange/ediAviz.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Writes the EDI advice for the current row of avizeVechiQ by handing its document id and partner
// name to edi::scrieAvizEdi and showing the path it returns. A partner whose name contains LEROY
// takes a detour: the click fills and shows a panel, and the panel's own button goes on to the
// same writing method. The flag modEdiLeroy tells that method which route it came by. The panel
// has to be built before the first such click, because PackageTypeQ and the panel's widgets are
// created with it.
void TavizeVechiFM::construiestePanelColeteLeroy(QVBoxLayout *radacina)
{
    PackageTypeQ = new platform::Query(principalFM()->facturareDB, this);
    panelColeteLeroy = new QFrame(this);
    panelColeteLeroy->setObjectName(QStringLiteral("panelColeteLeroy"));
    panelColeteLeroy->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(panelColeteLeroy);
    g->addWidget(new QLabel(QStringLiteral("   Completati modul de ambalare"), panelColeteLeroy), 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Numarul de colete/cutii"), panelColeteLeroy), 1, 0);
    unitpercoletEB = new QLineEdit(panelColeteLeroy);
    unitpercoletEB->setObjectName(QStringLiteral("unitpercoletEB"));
    g->addWidget(unitpercoletEB, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Mod ambalare"), panelColeteLeroy), 1, 2);
    PackageTypeDBLCB = new platform::ui::LookupCombo(panelColeteLeroy);
    PackageTypeDBLCB->setObjectName(QStringLiteral("PackageTypeDBLCB"));
    g->addWidget(PackageTypeDBLCB, 1, 3);
    BitBtn1 = new QPushButton(QStringLiteral("Genereaza fisier XML Leroy"), panelColeteLeroy);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn6 = new QPushButton(QStringLiteral("X"), panelColeteLeroy);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    BitBtn6->setToolTip(QStringLiteral("Ascunde zona de prelaure fara salvarea modificarilor"));
    g->addWidget(BitBtn1, 2, 1, 1, 2);
    g->addWidget(BitBtn6, 0, 4);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    panelColeteLeroy->setVisible(false);
    radacina->addWidget(panelColeteLeroy);
}

void TavizeVechiFM::GenereazafisierlEDIXML1Click()
{
    // Cleared on entry, so a partner that skips the panel is written without package data.
    modEdiLeroy = false;
    if (!avizeVechiQ->isActive() || avizeVechiQ->isEmpty())
        return;
    // Upper-cased so that letter case and position in the name do not matter: "Depozit Leroy 2"
    // takes the panel route.
    const QString partener = avizeVechiQ->field(QStringLiteral("denfirma")).asString().trimmed().toUpper();
    if (!partener.contains(QLatin1String("LEROY"))) {
        genereazaFisierEdiXml();
        return;
    }
    // Closed and run again at each click, so the list shows the table as it is now; either panel
    // button closes it again.
    PackageTypeQ->close();
    PackageTypeQ->setSql(QStringLiteral("SELECT *, PackageType || ' - ' || descrPackageType AS PackageTypedescr FROM "
                                        "ediPackageType  ORDER BY ordine"));
    PackageTypeQ->open();
    PackageTypeDBLCB->setDataset(PackageTypeQ, QStringLiteral("packagetype"), QStringLiteral("packagetypedescr"));
    panelColeteLeroy->setVisible(true);
    unitpercoletEB->setFocus();
}

void TavizeVechiFM::genereazaFisierEdiXml()
{
    edi::AvizEdi a;
    a.idDoc = avizeVechiQ->field(QStringLiteral("iddoc")).asInteger();
    a.denFirma = avizeVechiQ->field(QStringLiteral("denfirma")).asString();
    a.leroy = modEdiLeroy;
    if (modEdiLeroy) {
        a.numarColete = unitpercoletEB->text();
        a.tipAmbalaj = PackageTypeDBLCB->keyValue();
        // Nothing chosen: the list's first type.
        if (a.tipAmbalaj.isEmpty() && PackageTypeQ->isActive() && !PackageTypeQ->isEmpty()) {
            // The query sorts by ordine, so this is the type with the lowest one. If the list has
            // no rows, the type goes on empty.
            PackageTypeQ->first();
            a.tipAmbalaj = PackageTypeQ->field(QStringLiteral("packagetype")).asString();
        }
    }
    QString cale;
    try {
        cale = edi::scrieAvizEdi(a);
    } catch (const std::exception &e) {
        platform::ui::ask({QStringLiteral("Eroare"), QString::fromStdString(e.what()), platform::ui::Icon::Error,
                           platform::ui::Ok, platform::ui::Ok});
        // A failure ends as an ordinary return after the error box, so BitBtn1Click still resets
        // modEdiLeroy and closes the panel; the user starts again from the register.
        return;
    }
    platform::ui::ask({QStringLiteral("Succes"), QStringLiteral("S-a generat fisierul ") + cale,
                       platform::ui::Icon::Information, platform::ui::Ok, platform::ui::Ok});
}

void TavizeVechiFM::BitBtn1Click()
{
    modEdiLeroy = true;
    genereazaFisierEdiXml();
    modEdiLeroy = false;
    panelColeteLeroy->setVisible(false);
    PackageTypeQ->close();
}

void TavizeVechiFM::BitBtn6Click()
{
    panelColeteLeroy->setVisible(false);
    PackageTypeQ->close();
}
