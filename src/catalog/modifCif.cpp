/*
 * Changes the fiscal code of one partner: the form adds its labels and one text box to
 * TmodifFirmaBaza, and salvezBBClick passes the update to the inherited salveaza.
 */
#include "catalog/modifCif.h"

#include "platform/ui/instances.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TmodifCifFM::TmodifCifFM(QWidget *parent)
    : TmodifFirmaBaza(parent)
{
    setObjectName(QStringLiteral("modifCifFM"));
    setWindowTitle(QStringLiteral("Modifica Cod Inregistrare Fiscala"));
    adrFirmaLL = adaugaEticheta(QStringLiteral("Adresa :"));
    nrRegComLL = adaugaEticheta(QStringLiteral("Nr.Reg.Comertului :"));
    cifLL = adaugaEticheta(QStringLiteral("Cod Inregistrare Fiscala:"));
    cifNouEB = new QLineEdit(this);
    adaugaCaseta(QStringLiteral("Cod Inregistrare Fiscala Modificat:"), cifNouEB);
    // Connects Enter in the box to saving, so the form can be used without the mouse.
    enterLaSalvare(cifNouEB);
    connect(salvezBB, &QPushButton::clicked, this, [this] { salvezBBClick(); });
}

TmodifCifFM *modifCifFM()
{
    return platform::ui::instance<TmodifCifFM>();
}

// Stores the trimmed text and does not check its form here. pidfirma is not in the map, so
// salveaza has to bind it.
void TmodifCifFM::salvezBBClick()
{
    salveaza(QStringLiteral("update firma set codfiscal=:pcif where idfirma=:pidfirma"),
             {{QStringLiteral("pcif"), cifNouEB->text().trimmed()}},
             QStringLiteral("A aparut o eroare la modificarea firmei!\r\n"), QStringLiteral("Eroare"), true);
}

void TmodifCifFM::FormClose(platform::ui::CloseAction &action)
{
    // The boxes keep their texts until the next opener writes them.
    Q_UNUSED(action);
}
