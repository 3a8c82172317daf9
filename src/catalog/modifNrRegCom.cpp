/*
 * Corrects the trade-register number of one partner on top of the shared partner form. Keys are
 * upper-cased as they are typed, a number that is not blank is checked against existing partners,
 * and the base class then runs the update. Closing the form wipes its state.
 */
#include "catalog/modifNrRegCom.h"

#include "catalog/prelClienti.h"
#include "platform/ui/instances.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TmodifNrRegComFM::TmodifNrRegComFM(QWidget *parent)
    : TmodifFirmaBaza(parent)
{
    setObjectName(QStringLiteral("modifNrRegComFM"));
    setWindowTitle(QStringLiteral("Modifica Nr. Registrul Comertului"));
    adrFirmaLL = adaugaEticheta(QStringLiteral("Adresa :"));
    nrRegComLL = adaugaEticheta(QStringLiteral("Nr.Reg.Comertului :"));
    nrRegComEB = new QLineEdit(this);
    adaugaCaseta(QStringLiteral("Nr.Reg.Comertului modificat :"), nrRegComEB);
    onKeyPress(nrRegComEB, [](QChar &tasta) { tasta = tasta.toUpper(); });
    enterLaSalvare(nrRegComEB);
    connect(salvezBB, &QPushButton::clicked, this, [this] { salvezBBClick(); });
}

TmodifNrRegComFM *modifNrRegComFM()
{
    return platform::ui::instance<TmodifNrRegComFM>();
}

void TmodifNrRegComFM::salvezBBClick()
{
    const QString numar = nrRegComEB->text();
    // A blank number skips the search for other holders and goes straight to the save. Otherwise a
    // false answer from the check abandons the save and leaves the typed text in place.
    if (!numar.trimmed().isEmpty()
        && !prelClientiFM()->verificaFirmeExistente(QStringLiteral("nrregcom"), 4,
                                                    QStringLiteral("Pentru Nr. Registrul Comertului ") + numar,
                                                    QStringLiteral("Mesaj - Nr.RegistrulComertului existent!"), numar))
        return;
    // Only the number is passed along, so binding pidfirma is left to salveaza.
    salveaza(QStringLiteral("update firma set nrregcom=:pnrregcom where idfirma=:pidfirma"),
             {{QStringLiteral("pnrregcom"), numar.trimmed()}},
             QStringLiteral("A aparut o eroare la modificarea firmei"), QStringLiteral("Atentie"), false);
}

void TmodifNrRegComFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Clearing the texts and the partner id keeps one partner's data from showing up when the form
    // is next opened.
    nrRegComEB->clear();
    adrFirmaLL->clear();
    firmaLL->clear();
    nrRegComLL->clear();
    idFirma = 0;
}
