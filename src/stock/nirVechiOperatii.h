#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace platform {
class Database;
}

// Changes to a saved goods-received note, without any window: cancelling,
// deleting, shifting its number, its date, its print density, deleting one
// of its lines, moving it to another warehouse, and the renumbering and
// totals that follow a line change.
//
// Each change that writes more than one row runs in one transaction of its
// own on the connection it is given (run again from the start on a deadlock
// or a serialization failure), so a failure anywhere leaves every row as it
// was. The note's row is locked first (FOR UPDATE), so two operators
// correcting the same note take turns and the second sees the first's
// result; the series row, when a deletion gives its number back, is locked
// last.
//
// Exits already charged to the note's entries: a change that removes or
// moves those entries charges the exits of the products it touched again
// (the stock engine's rebuild of each product in its warehouse, from the
// note's date), inside the same transaction, so every batch balance stays
// equal to what was received less what is charged to it.
//
// Every failure is raised as platform::DbError.

// The note as the register's selected row gives it.
struct NirSelectat
{
    int idDoc = 0;
    int idFactura = 0;         // its supplier document; 0 when none
    QString serie;             // the series root
    int nr = 0;                // the number within the series
    int an = 0;                // the year of the note's date
    bool validareStoc = false; // option 2
};

enum class RezultatNir {
    Efectuat,
    DejaAnulat, // cancel: cancelled meanwhile, nothing written
    NuExista,   // the note or line is gone, nothing written
    ArePlati,   // delete: the supplier document has payments, nothing written
    AreStorno,  // line delete: another line reverses it, nothing written
    UltimaLinie, // line delete: the note's only line, nothing written
};

// The note becomes 'A' and loses its stock entries, its link to the supplier
// document and that document with its totals, shipping and payments.
RezultatNir anuleazaNir(platform::Database &db, const NirSelectat &nir);

// The note and every row that hangs on it; the series steps back when the
// note held its last number.
RezultatNir stergeNir(platform::Database &db, const NirSelectat &nir);

// The number of the note (and of any other note of the series and year with
// the same number) moves by `pas`; the series counter follows when the note
// held the last number issued.
void deplaseazaNumarNir(platform::Database &db, const NirSelectat &nir, int pas);

// The note's date and that of its stock movements.
void corecteazaDataNir(platform::Database &db, int idDoc, const QString &dataSql);

// Print density: 0 normal (stored as NULL), 1 condensed, 2 very condensed.
void seteazaRestrangereNir(platform::Database &db, int idDoc, int nivel);

// True when an exit is charged to an entry movement of the line.
bool existaIesiriAlocateLinie(platform::Database &db, int idRepernir);
// True when another line reverses the line.
bool existaStornoPePozitie(platform::Database &db, int idRepernir);

// Inside the caller's transaction: the note's lines from position `start` on
// get the consecutive positions `primul`, `primul` + 1, ...
void renumeroteazaPozitii(platform::Database &db, int idDoc, int start, int primul);

// The sums of a note's lines (unrounded) as the totals row receives them.
struct TotaluriNir
{
    double furnizFaraTva = 0, furnizCuTva = 0, adaos = 0, tva = 0, recepFaraTva = 0, recepCuTva = 0;
};
// Inside the caller's transaction: the note's totals from its stored lines,
// written (rounded to 2 decimals) into its existing totals row.
TotaluriNir actualizeazaTotaluriNir(platform::Database &db, int idDoc);

// One line of a saved note with its stock entry and the charges to it; the
// other lines close up and the totals are recomputed. `totaluri` receives
// the new sums.
RezultatNir stergeLinieNir(platform::Database &db, int idRepernir, bool validareStoc, TotaluriNir *totaluri = nullptr);

// The same inside the caller's open transaction, asking and checking nothing
// (the replacement of a line).
void stergePozitie(platform::Database &db, int idRepernir, bool validareStoc);

// The note, its lines and its stock entries with a warehouse go to
// `idGestiune`.
RezultatNir mutaNirInGestiune(platform::Database &db, int idDoc, int idGestiune, bool validareStoc);

// A line of a saved note as the correction window saves it: its stored
// columns already worked out from the fields.
struct LinieCorectataNir
{
    int idDoc = 0;
    int pozitie = 0;          // 1-based
    bool inlocuieste = false; // the line at `pozitie` goes first
    int idReper = 0;          // 0: no catalogue product, nothing enters stock
    QString cantitateRecep;   // plain decimal text
    QString um;
    // Warehouse of the catalogue row the product was taken from (0: none,
    // -1: the note's own). A product of another warehouse enters stock only
    // when it is to be recorded in the note's warehouse too.
    int idGestiuneProdus = -1;
    // Record the product in the note's warehouse: a product typed by hand
    // (idReper 0) becomes a catalogue product with these values first.
    bool salveazaProdus = false;
    QString denumireProdus; // as typed, for the catalogue
    QString cod;
    int idCotaTva = -1;
    QString codValuta;
    double pretReceptie = 0; // the warehouse price, also for the price update
    int faraTva = 0;
    // Write the reception price into the product's row of the warehouse.
    bool actualizeazaPret = false;
    // Every reperenir column but iddoc, idgestiune, idreper and poznir.
    QList<QPair<QString, QVariant>> coloane;
};

// Adds the line at its position (the lines from there on move down one), or
// replaces the line standing there (its stock entry and the charges to it
// go with it), writes its stock entry in the note's warehouse, charges the
// product's exits in that warehouse again from the note's date and
// recomputes the note's totals. The new line's id, or 0 with `rezultat`
// NuExista when the note is gone. The product's excise, weight, customs
// code and country of origin are copied from the catalogue.
int salveazaLinieNir(platform::Database &db, const LinieCorectataNir &linie, bool validareStoc,
                     RezultatNir *rezultat = nullptr, TotaluriNir *totaluri = nullptr);
