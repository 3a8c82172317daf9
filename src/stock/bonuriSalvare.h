#pragma once

// What the saves of the internal stock notes (transfer and consumption notes)
// share: the header read from the window, the failure of a step, the header
// row, the series binding and the number, and the transaction run again on a
// deadlock or a serialization failure.
//
// Every function writes on the connection it is given, inside the caller's
// transaction, and never opens a dialog: the window shows the messages once
// the transaction has ended.

#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

namespace platform {
class Database;
}

struct AntetBonIntern
{
    QString tipDoc;            // "BT" or "BC"
    int idSerie = 0;
    QString textSerie;         // the series root as listed
    QString data;              // "dd.mm.yyyy"
    QString dataSql;           // "yyyy-m-d"
    bool numarTastat = false;  // the number of a paper note, typed
    QString nrTastat;          // trimmed
    QString codValuta;
    int idAngajat = 0;
    QString numeUtilizator;
    bool a5 = false;
    QVariant observatii;       // NULL when the memo has no line
    QVariant alteDate;         // NULL when the memo has no line
    int idGestiuneSerie = 0;   // > 0: bind a series without warehouses to it
};

struct NumarBonIntern
{
    int idDoc = 0;
    int numar = 0;
    QString nrDoc;             // root followed by the number
};

// A step of the save failed. mesaj: the step's own message (may be empty),
// shown before the save's message that names the position.
class EroareSalvareBon : public std::runtime_error
{
public:
    EroareSalvareBon(const QString &titlu, const QString &mesaj, const QString &textEroare, int pozitie);
    QString titlu;
    QString mesaj;
    QString textEroare;
    int pozitie = 1;           // counted from 1
    bool conflict = false;     // deadlock or serialization failure: may be run again
};

namespace salvarebon {

// The text of a database or step error.
QString textEroare(const std::exception &e);
// Raises the step's failure with the cause's text.
[[noreturn]] void esueaza(const QString &titlu, const QString &mesaj, int pozitie, const std::exception &cauza);

// The pair (series, warehouse) when the series has no warehouse yet.
void leagaSerieDeGestiune(platform::Database &db, int idSerie, int idGestiune);
// The header row, its number left empty in numbering mode (taken last).
int insereazaAntet(platform::Database &db, const AntetBonIntern &antet);
// The number, last statement of a save: in numbering mode the series counter
// is raised and written into the header in one round trip (the series row then
// stays locked only until the commit); in typed-number mode the counter is
// raised to the typed number when that is higher.
NumarBonIntern numeroteaza(platform::Database &db, const AntetBonIntern &antet, int idDoc,
                           const QString &mesajNumerotare);

// Runs scrie in a transaction of its own, again (up to three times) when the
// server gave it up for a deadlock or a serialization failure.
NumarBonIntern cuReluare(platform::Database &db, const std::function<NumarBonIntern()> &scrie);

// A number stored from a line text: exact, at most 15 significant digits.
QVariant numar(double valoare);

} // namespace salvarebon
