#pragma once

#include <QString>

namespace platform {
class Database;
}

// Cancelling, deleting and taking out of stock an issued delivery note,
// without any window: each runs in one transaction of its own on the
// connection it is given (run again from the start on a deadlock or
// serialization failure), so a failure anywhere leaves the note, its lines,
// its movements and their stock charges as they were. The note's row is
// locked first; the stock charges go back to the entry lines they consumed
// through the stock engine (entry lines locked in the order every save uses);
// the series row, when a deletion gives its number back, is locked last.
// A note from which an invoice was made is refused inside the transaction,
// under the note's lock, whatever the window saw before.
//
// Every failure is raised as platform::DbError.

// The note as the register's selected row gives it.
struct AvizEmis
{
    int idDoc = 0;
    QString serie;             // the series root
    int nr = 0;                // the number within the series
    int an = 0;                // the year of the note's date
    bool validareStoc = false; // option 2
};

enum class RezultatAviz {
    Efectuat,
    DejaAnulat, // cancel: cancelled meanwhile, nothing written
    NuExista,   // deleted meanwhile, nothing written
    AreFacturi, // an invoice was made from the note: nothing written
};

// The note becomes 'A', its movements go after their charges were given back,
// and the earlier lines its reversal lines took quantity from get it back.
RezultatAviz anuleazaAvizEmis(platform::Database &db, const AvizEmis &aviz);

// The note and every row depending on it; its charges are given back first
// and, unless a cancellation already did it, the reversed lines get their
// quantity back. The series steps back when the note held its last number.
RezultatAviz stergeAvizEmis(platform::Database &db, const AvizEmis &aviz);

// The note's movements go, after their charges were given back.
void scoateAvizDinMiscare(platform::Database &db, const AvizEmis &aviz);

// The invoices made from the note: for each, its number, "/" and its date,
// then ";" (no blank between them); empty when there is none.
QString listaFacturiAviz(platform::Database &db, int idDoc);
