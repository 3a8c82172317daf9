#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace platform {
class Database;
}

// A denomination of a currency: one piece is worth cupiura / fractie units.
struct Cupiura
{
    int idCupiura = 0;
    int cupiura = 0;
    int fractie = 1;
    int factor = 1;
    QString moneda;
};

// One line of a takings document: so many pieces of a denomination.
struct LinieMonetar
{
    int bucati = 0;
    Cupiura cupiura;
    double valoare = 0; // cupiura * bucati / fractie
};

// The automatic breakdown of an amount into pieces: denominations counted in
// whole units first, largest first, then those of each finer fraction. What
// no denomination can make up is left out, so the lines may add up to less.
QList<LinieMonetar> defalcaMonetar(double suma, QList<Cupiura> cupiuri);

// A daily takings document read from its window; the save writes it with its
// denomination lines and raises the series' last number to its number, in one
// transaction (run again whole on a deadlock or serialization failure).
struct DateMonetar
{
    QString tipDoc;
    QString serie;       // the series root
    int numar = 0;
    QString dataSql;     // "yyyy-mm-dd"
    int idSerie = 0;
    int idCasierie = 0;
    int idCasierPredator = 0;
    int idCasierPrimitor = 0;
    double total = 0;
    double ambalaje = 0;
    QString codValuta;
    double cotaTva = 0;
    QString explicatii;
    bool docCasa = false;
    QString utilizator;
    QString calculator;
    QList<QPair<int, int>> linii; // idcupiura, pieces
};

class SalvareMonetar
{
public:
    // The new document's id; a database error rolls everything back and is raised.
    static int salveaza(platform::Database &db, const DateMonetar &date);
};
