#pragma once

#include <QList>
#include <QString>

namespace platform {
class Database;
}

// A consumption note that takes out of stock what a saved goods-received
// note brought in: one position per line of the note, as the consumption
// note's position fields take it.
struct PozitieBonConsumDinNir
{
    QString idReper;
    QString codReper; // the catalogue code
    QString denumire; // the catalogue name
    QString cantitate;
    QString um;
    QString pret;
    bool faraTva = false; // the price is the one without VAT
    QString moneda;
    QString cotaTva;
    QString idGestiune;
    QString idRepernir;
    QString lot;
    QString idRepernirLot;
    QString dataExpirare;
};

// The lines of the note, in the order the database returns them. The lot
// travels with option 76; the expiry date with option 75, or with 76 and 69.
QList<PozitieBonConsumDinNir> pozitiiBonConsumDinNir(platform::Database &db, int idDoc, bool optiune75,
                                                     bool optiune76, bool optiune69);
