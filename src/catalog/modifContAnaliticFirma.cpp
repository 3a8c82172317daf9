/*
 * Edits the analytic account of one partner on top of the shared partner dialog. The constructor
 * adds its own rows to the base grid and wires the save button; the click handler passes one
 * UPDATE to salveaza, which binds idFirma, commits and closes. The opener must set idFirma before
 * each save, because closing resets it.
 */
#include "catalog/modifContAnaliticFirma.h"

#include "platform/ui/instances.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TmodifContAnaliticFirmaFM::TmodifContAnaliticFirmaFM(QWidget *parent)
    : TmodifFirmaBaza(parent)
{
    setObjectName(QStringLiteral("modifContAnaliticFirmaFM"));
    setWindowTitle(QStringLiteral("Seteaza/Modifica Cont Analitic Firma"));
    // The base constructor has already placed the "Firma :" row, so these rows follow beneath it
    // in call order.
    adrFirmaLL = adaugaEticheta(QStringLiteral("Adresa :"));
    nrRegComLL = adaugaEticheta(QStringLiteral("Nr.Reg.Comertului :"));
    contAnaliticLL = adaugaEticheta(QStringLiteral("Cont Analitic Asociat :"));
    contAnaliticNouEB = new QLineEdit(this);
    contAnaliticNouEB->setMaxLength(50);
    adaugaCaseta(QStringLiteral("Noul Cont Analitic Asociat"), contAnaliticNouEB);
    onKeyPress(contAnaliticNouEB, [](QChar &tasta) { tasta = tasta.toUpper(); });
    enterLaSalvare(contAnaliticNouEB);
    connect(salvezBB, &QPushButton::clicked, this, [this] { salvezBBClick(); });
}

TmodifContAnaliticFirmaFM *modifContAnaliticFirmaFM()
{
    return platform::ui::instance<TmodifContAnaliticFirmaFM>();
}

void TmodifContAnaliticFirmaFM::salvezBBClick()
{
    const QString cont = contAnaliticNouEB->text().trimmed();
    // An empty or blank box is bound as a null string, so the column becomes NULL instead of
    // holding an empty text.
    salveaza(QStringLiteral("update firma set ContAnalitic=:pContAnalitic where idfirma=:pidfirma"),
             {{QStringLiteral("pContAnalitic"), cont.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : cont}},
             QStringLiteral("A aparut o eroare la modificarea contului analitic"), QStringLiteral("Atentie"), false);
}

void TmodifContAnaliticFirmaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    contAnaliticNouEB->clear();
    adrFirmaLL->clear();
    firmaLL->clear();
    contAnaliticLL->clear();
    // Back to 0, so that a later opening can't save to the previous partner.
    idFirma = 0;
}
