#pragma once

// What the saves of the internal stock notes (transfer and consumption notes)
// share: the header read from the window, the failure of a step, the header
// row, the series binding and the number, and the transaction run again on a
// deadlock or a serialization failure.
//
// Every function writes on the connection it is given, inside the caller's
// transaction, and never opens a dialog: the window shows the messages once
// the transaction has ended.

#include <QList>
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

// The stock fields of a line of an internal note.
struct StocLinieBon
{
    QString textIdRepernir;       // entry line picked with the product
    QVariant lot;                 // NULL when empty
    QVariant dataExpirare;        // "yyyy-m-d" or NULL
    QVariant idRepernirLot;       // text or NULL
    bool faraValidareStoc = true; // the line's flag is not exactly "0"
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

// The pair (series, warehouse) when the series has no warehouse yet; a
// failure is the first position's, with no message of its own.
void leagaSerieDeGestiune(platform::Database &db, int idSerie, int idGestiune);
// The header row, its number left empty in numbering mode (taken last); a
// failure says mesajEroare (ended by a line break) and the error's text.
int insereazaAntet(platform::Database &db, const AntetBonIntern &antet, const QString &mesajEroare);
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
// A whole number of a line text; std::invalid_argument when it is not one.
int intreg(const QString &text);
// A date typed "dd.mm.yyyy" as the server reads it ("yyyy-m-d");
// std::invalid_argument when it is not a date.
QString dataSql(const QString &text);

// The products of the note locked by id, in ascending order.
void blocheazaProduse(platform::Database &db, const QList<int> &idReperi);
// The exit movement charged to the warehouse's entry lines: to the entry line
// picked with the product (textIdRepernir above 0), else by the product's
// stock method at the note's date ("dd.mm.yyyy"). textIdRepernir that is not
// a whole number raises std::invalid_argument.
void descarcaIesire(platform::Database &db, bool validareStoc, const QString &textIdRepernir, int idMiscare,
                    double cantitate, int idReper, int idGestiune, const QString &data);

} // namespace salvarebon
