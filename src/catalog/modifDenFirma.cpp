/*
 * Renames one partner through the shared partner dialog. The constructor adds the name box and
 * relabels the inherited save button; a click hands the trimmed text to salveaza, which runs the
 * UPDATE for idFirma and closes on success.
 */
#include "catalog/modifDenFirma.h"

#include "platform/ui/instances.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TmodifDenFirmaFM::TmodifDenFirmaFM(QWidget *parent)
    : TmodifFirmaBaza(parent)
{
    setObjectName(QStringLiteral("modifDenFirmaFM"));
    setWindowTitle(QStringLiteral("Modifica Denumirea Firmei"));
    modifDenFirmaEB = new QLineEdit(this);
    adaugaCaseta(QStringLiteral("Denumirea modificata :"), modifDenFirmaEB);
    salvezBB->setText(QStringLiteral("Salvez modificarile"));
    onKeyPress(modifDenFirmaEB, [](QChar &tasta) { tasta = tasta.toUpper(); });
    connect(salvezBB, &QPushButton::clicked, this, [this] { salvezBBClick(); });
}

TmodifDenFirmaFM *modifDenFirmaFM()
{
    return platform::ui::instance<TmodifDenFirmaFM>();
}

void TmodifDenFirmaFM::salvezBBClick()
{
    // The final true appends the database's own text to the message, which is why the message ends
    // in a line break.
    salveaza(QStringLiteral("update firma set denfirma=:pden where idfirma=:pidfirma"),
             {{QStringLiteral("pden"), modifDenFirmaEB->text().trimmed()}},
             QStringLiteral("Eroare la modificarea firmei!\r\n"), QStringLiteral("Atentie"), true);
}

void TmodifDenFirmaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    modifDenFirmaEB->clear();
    // The id is dropped on closing, so the opener must set it for each use.
    idFirma = 0;
}
