/*
 * Reassigns one delivery note to the partner chosen in the inherited partner list. The save
 * handler reads the key from idDoc and the printed number from nrDoc, so both have to be set
 * before the button is pressed. After a confirmation it takes partner and work point from the
 * current row of listaFirmeQ and writes them in one transaction.
 */
#include "stock/schFirmaAviz.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QPushButton>

TschFirmaAvizFM *schFirmaAvizFM()
{
    return platform::ui::instance<TschFirmaAvizFM>();
}

TschFirmaAvizFM::TschFirmaAvizFM(QWidget *parent)
    : TschFirmaFM(parent)
{
    setObjectName(QStringLiteral("schFirmaAvizFM"));
    setWindowTitle(QStringLiteral("Schimba Firma la AVIZ LIVRARE"));
    BitBtn1->setText(QStringLiteral("SALVEZ Modificarea AVIZ-Firma"));
}

void TschFirmaAvizFM::BitBtn1Click()
{
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
        return;
    const int raspuns = platform::ui::ask({QStringLiteral("Mesaj"),
                                           QStringLiteral("Schimbati firma pentru avizul ") + nrDoc
                                               + QStringLiteral(". \nAti ales firma ")
                                               + listaFirmeQ->field(QStringLiteral("denfirma")).asString()
                                               + QStringLiteral(".\r\nCorect ?"),
                                           platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No,
                                           platform::ui::Yes});
    if (raspuns != platform::ui::Yes)
        return;
    const int idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    const platform::Field punct = listaFirmeQ->field(QStringLiteral("idfirmapunctlucru"));
    // A null or non-positive work point is bound as an empty QVariant instead of a number: 7 is
    // passed as 7, while 0 is passed as no value.
    const QVariant idPunct = !punct.isNull() && punct.asInteger() > 0 ? QVariant(punct.asInteger()) : QVariant();
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::runTransaction(db, [&] {
            platform::Query q(db);
            q.setSql(QStringLiteral("update doc set idfirma = :pidfirma, idfirmapunctlucru = :pidfirmapunctlucru "
                                    "where iddoc = :piddoc"));
            q.setParam(QStringLiteral("pidfirma"), idFirma);
            q.setParam(QStringLiteral("pidfirmapunctlucru"), idPunct);
            q.setParam(QStringLiteral("piddoc"), idDoc);
            q.exec();
        });
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Eroare la modificarea firmei.(1)"), QString());
        return;
    }
    // Reached when the transaction has returned without an exception. After a failure the window
    // stays open with the list still active, so the user can choose again.
    listaFirmeQ->close();
    close();
}
