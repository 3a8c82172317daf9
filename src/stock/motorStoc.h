#pragma once

#include "platform/db/dberror.h"
#include "stock/cantitateStoc.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class QVariant;

namespace platform {
class Database;
}

// Raised when a chosen batch would go below 0, so that the caller's save rolls
// back; its message is the warning the caller shows (caption "Eroare STOC")
// once the transaction has ended.
class EroareStocNegativ : public platform::DbError
{
public:
    using platform::DbError::DbError;
};

// The stock engine: charges exits to the entry lines (batches) they consume,
// keeps the batch balances (reperenir.stoc_ramas_recep) and gives the charges
// of a cancelled document back.
//
// Every operation runs inside the caller's transaction on the connection it
// was given and never starts, commits or rolls back one. Balances change only
// by relative updates. Entry lines are locked (FOR UPDATE) as they are
// consumed, so two connections allocating exits of the same product never
// take the same remaining quantity twice: the second waits for the first to
// commit and then sees what is left.
class MotorStoc
{
public:
    // validareStoc: option 2 (stock keeping); while it is off the allocation
    // and its undo do nothing.
    MotorStoc(platform::Database &db, bool validareStoc);

    // The engine of the program's one connection, with the logged-in session's option 2.
    static MotorStoc principal();

    // Charges one exit movement, right after its insert. cantitate is the
    // movement's own quantity: negative for an exit, positive for a reversal
    // line giving goods back. idRepernir > 0 is the batch chosen on the line
    // (charged whole, whatever the method); otherwise the product's entry
    // lines with a balance in the exit's warehouse are consumed, newest first
    // for method 2 and oldest first for every other method. When those lines
    // cannot cover the exit, what they hold is taken and the rest stays
    // unallocated for the stock rebuild. A batch left below 0 throws
    // EroareStocNegativ ("ATENTIE! Stocul este negativ pentru cantitatea ...").
    // idReper and idGestiune, when the caller has them, are the exit's
    // product and warehouse (otherwise read from the movement).
    void descarcaIesireDinStoc(int idRepernir, int idMiscare, CantitateStoc cantitate, int idMetodaStoc,
                               int idReper = 0, int idGestiune = 0);
    void descarcaIesireDinStoc(int idRepernir, int idMiscare, double cantitate, int idMetodaStoc);

    // Locks, in one statement and in the order every connection uses
    // (product, then entry line), the entry lines with stock of the given
    // products and warehouses and the chosen batches: a save calls it before
    // its first allocation, so that saves of the same products never lock
    // each other out.
    void blocheazaLoturi(const QList<QPair<int, int>> &produse, const QList<int> &loturiAlese);

    // A goods-received line that reverses an earlier one (negative quantity,
    // idrepernirstorno set): lowers the reversed line's balance and records the
    // charge against that line's entry (method 4), its "exit" being the
    // reversal's own entry movement.
    void descarcaStornoReceptie(int idRepernirStornat, int idMiscareStorno, CantitateStoc cantitate);

    // Gives back every charge of the document's movements (also the
    // receipt-reversal rows of a goods-received note) and deletes them; the
    // movements themselves are left to the caller.
    void anuleazaAlocariStocDocument(int idDoc);

    // The line's balance; 0 when the line does not exist or has none.
    double citesteStocRamasReceptie(int idRepernir);
    CantitateStoc stocRamasReceptie(int idRepernir);

    // True when the product has less than 0.01 in stock in the warehouse;
    // otherwise shows the message (when not blank) and answers false.
    bool verificaFaraStoc(int idReper, int idGestiune, const QString &mesaj);

    // True when an exit was already charged to an entry movement of the document.
    bool existaAlocariPeDocument(int idDoc);

    // The first movement of the product and warehouse on the document; 0 when none.
    int citesteIdMiscare(int idReper, int idGestiune, int idDoc);

    bool validareStoc() const { return m_validareStoc; }

    // The stock rebuild: charges every exit of the warehouse (of one product
    // in it) from `data` on again, oldest entry first, as saving the same
    // documents in date order would have charged them, and sets the batch
    // balances of its receipt lines from the result. The start moves back to
    // the oldest exit left without (full) charge, or charged to an entry
    // dated after it (a back-dated document), so what such changes moved is
    // replayed too. With inclusivSelectiv off the charges to chosen batches
    // (method 4) stay and are deducted first. Entry lines are locked first,
    // all of them, in the order every save uses (product, then line). Runs
    // in the caller's transaction; an error leaves it to the caller to roll
    // back. The movements are never changed.
    void refaStocGestiune(int idGestiune, const QDate &data, bool inclusivSelectiv);
    // The same for one product; nothing while option 2 is off.
    void refaStocProdus(int idGestiune, int idReper, const QDate &data, bool inclusivSelectiv);

    // The date of the oldest exit movement with no charge at all, over all
    // warehouses and products; `data` when there is none.
    QDate citesteDataPrimeiIesiriNealocate(const QDate &data);

    // Batch balances of the warehouse's (product's) receipt lines from their
    // received quantity, their reversals and their charges; empty for lines
    // of cancelled documents, 0 for reversal lines and negative lines.
    void recalculeazaStocRamasReceptii(int idGestiune, int idReper = 0);

private:
    void descarcaPeLotAles(int idRepernir, int idMiscare, CantitateStoc cantitate, int idMetodaStoc);
    void descarcaPeLoturi(int idMiscare, CantitateStoc cantitate, int idMetodaStoc, int idReper, int idGestiune);
    void descarcaReturPeLoturi(int idMiscare, CantitateStoc cantitate, int idMetodaStoc);
    QDate inceputRefacere(int idGestiune, int idReper, const QDate &data);
    void refaStoc(int idGestiune, int idReper, const QDate &data, bool inclusivSelectiv);
    CantitateStoc descarcaPeLinie(int idRepernir, const QVariant &idMiscareIntrare, int idMiscareIesire,
                                  CantitateStoc cantitate, int idMetodaStoc);
    CantitateStoc adunaLaStocRamas(int idRepernir, CantitateStoc cantitate);
    QVariant miscareIntrare(int idRepernir);
    void insereazaAlocare(const QVariant &idMiscareIntrare, int idMiscareIesire, CantitateStoc cantitate,
                          CantitateStoc stocRamas, int idMetodaStoc);
    [[noreturn]] void stocNegativ(CantitateStoc cantitate);

    platform::Database &m_db;
    bool m_validareStoc;
};

// "ATENTIE! Stocul este negativ pentru cantitatea -5,00000"
QString textStocNegativ(double cantitate);

// "1.234,50000": a number with the program's thousand and decimal separators
// and a fixed number of decimals.
QString formateazaCantitate(double valoare, int zecimale);
