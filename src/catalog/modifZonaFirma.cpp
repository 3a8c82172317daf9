/*
 * Moves a partner to another sales zone: deschideZone fills the lookup from the zona table, and
 * the save button passes an update of firma.idzona to the inherited salveaza. Closing sets idFirma
 * back to 0, so it has to be given again for the next use.
 */
#include "catalog/modifZonaFirma.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TmodifZonaFirmaFM::TmodifZonaFirmaFM(QWidget *parent)
    : TmodifFirmaBaza(parent)
{
    setObjectName(QStringLiteral("modifZonaFirmaFM"));
    setWindowTitle(QStringLiteral("Modifica zona firmei"));
    zonaQ = new platform::Query(principalFM()->facturareDB, this);
    zonaQ->setSql(QStringLiteral("SELECT * FROM zona\norder by zona"));
    adrFirmaLL = adaugaEticheta(QStringLiteral("Adresa :"));
    zonaLL = adaugaEticheta(QStringLiteral("Zona :"));
    zonaDBLCB = new platform::ui::LookupCombo(this);
    adaugaCaseta(QStringLiteral("Zona noua :"), zonaDBLCB);
    connect(salvezBB, &QPushButton::clicked, this, [this] { salvezBBClick(); });
}

TmodifZonaFirmaFM *modifZonaFirmaFM()
{
    return platform::ui::instance<TmodifZonaFirmaFM>();
}

void TmodifZonaFirmaFM::deschideZone()
{
    zonaQ->close();
    zonaQ->open();
    // Reloading keeps the zone chosen at the previous use.
    zonaDBLCB->setDataset(zonaQ, QStringLiteral("idzona"), QStringLiteral("zona"));
}

void TmodifZonaFirmaFM::salvezBBClick()
{
    // The visible text decides whether a zone was chosen, so emptying the box counts as no zone.
    // In that case a null of integer type is bound, which stores NULL in idzona rather than 0.
    const bool faraZona = zonaDBLCB->currentText().trimmed().isEmpty();
    salveaza(QStringLiteral("update firma set idzona=:pidzona where idfirma=:pidfirma"),
             {{QStringLiteral("pidzona"),
               faraZona ? QVariant(QMetaType(QMetaType::Int)) : QVariant(zonaDBLCB->keyValue().toInt())}},
             QStringLiteral("A aparut o eroare la modificarea zonei"), QStringLiteral("Atentie"), false);
}

void TmodifZonaFirmaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    zonaQ->close();
    adrFirmaLL->clear();
    firmaLL->clear();
    idFirma = 0;
}
