#pragma once

class QDate;

namespace platform {
class Database;
}

// Costing methods (metodastoc): which entry lines an exit without a chosen
// batch consumes first.
enum MetodaStoc : int {
    MetodaFifo = 1,     // oldest entry line first; the rebuild always uses it
    MetodaLifo = 2,     // newest entry line first
    MetodaCmp = 3,      // kept by the method table; allocates like FIFO
    MetodaSelectiv = 4, // the batch chosen on the document line
};

// The method of a product in a warehouse, as a document being saved asks for
// it once per exit line without a chosen batch. When the product has no
// method there it takes the warehouse's (setting the warehouse to FIFO, with
// the message, when it has none either) and stores it for the product, dated
// with the document's date. The answer is always above 0. Inside a
// transaction pass cuMesaj false: no box may open while it holds its locks.
int citesteMetodaStocProdus(platform::Database &db, int idReper, int idGestiune, const QDate &data,
                            bool cuMesaj = true);

// The warehouse's method; a missing one is stored as FIFO with the message.
int citesteMetodaStocGestiune(platform::Database &db, int idGestiune, const QDate &data, bool cuMesaj = true);

// Insert a method row; a database error is shown and swallowed.
void salveazaMetodaStocProdus(platform::Database &db, int idReper, int idGestiune, int idMetodaStoc,
                              const QDate &data);
void salveazaMetodaStocGestiune(platform::Database &db, int idGestiune, int idMetodaStoc, const QDate &data);
