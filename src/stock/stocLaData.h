#pragma once

#include "stock/cantitateStoc.h"

#include <QList>
#include <QString>

class QDate;

namespace platform {
class Database;
}

// Readers of the stock ledger: how much of a product there is at a date (per
// unit, per warehouse or list of warehouses, per entry line), the batches of a
// warehouse that still hold stock, the balance of a batch number, and the SQL
// of the stock list at a date. None of them writes the ledger.
//
// Results that callers read as tables are left in temporary tables of the
// connection, so every computer has its own:
//   stocCantitativLaDataTMP (stoc, um), or for the entry-line variant
//       (idmiscare_intrare, idmiscare_iesire, stoc, um, cantitate, datadoc, idrepernir);
//   tabelaStocCantitativLaDataTMP: the stock list over a list of warehouses;
//   stocuriTEMP: the batches of a warehouse with stock, for the product picker.
//
// "Closing" (inchidere) counts the movements dated on the date itself; without
// it the quantity is the one at the start of the day.
class StocLaData
{
public:
    // zecimalePret: option 3, the decimals of catalogue prices in the batch list.
    explicit StocLaData(platform::Database &db, int zecimalePret = 2);

    // The readers of the program's one connection, with the session's option 3.
    static StocLaData principal();

    // The product's quantity per unit, in one warehouse (id > 0) or in all.
    void calculeazaStocCantitativLaData(int idReper, int idGestiune, const QDate &data, bool inchidere);

    // The same quantities, answered directly instead of through the scratch
    // table: one entry per unit, ordered by unit.
    struct StocPeUm
    {
        CantitateStoc stoc;
        QString um;
    };
    QList<StocPeUm> citesteStocCantitativLaData(int idReper, int idGestiune, const QDate &data, bool inchidere);

    // The newest charge to the receipt line's entry made by an exit of the
    // product in the warehouse dated before the date (on or before when
    // closing): its stoc is the line's balance after that exit. No row when
    // there is none.
    void calculeazaStocCantitativLotLaData(int idReper, int idGestiune, const QDate &data, bool inchidere,
                                           int idRepernir);

    // The product's quantity per unit summed over a list of warehouses: the
    // one warehouse when idGestiune > 0, else listaGestiuni ("(1,2,5)").
    void calculeazaStocCantitativGestiuniLaData(int idReper, int idGestiune, const QDate &data, bool inchidere,
                                                const QString &listaGestiuni);

    // The text (not run) of the stock list at :pdata: one row per product, and
    // per warehouse of the product when not cumulated (idreper, cod, codbare,
    // denprodus, um, stoc, idgestiune, den). tabela (optional) is the
    // temporary table the rows go into; listaGestiuni ("(1,2,5)", optional)
    // limits the warehouses. Both are checked to be a name and a list of ids;
    // anything else throws platform::DbError.
    static QString construiesteSelectStocLaData(const QString &tabela, bool inchidere, const QString &listaGestiuni,
                                                bool cumulat);

    // Rebuilds stocuriTEMP with the warehouse's receipt lines that still hold
    // stock. filtru matches the name (dupaDenumire) or the code, at the start
    // (incepeCu) or anywhere; each blank in it matches any run of characters.
    void incarcaLoturiStocGestiune(int idGestiune, const QString &filtru, bool dupaDenumire, bool incepeCu);

    // Received minus issued quantity of a batch number of the product in the
    // warehouse (case ignored), on documents not cancelled; only the given
    // receipt line's when idRepernir is not blank.
    double calculeazaStocLot(const QString &lot, int idReper, int idGestiune, const QString &idRepernir);

    // True when both ids are given and the product's batch is mandatory in the warehouse.
    bool verificaLotObligatoriu(const QString &idReper, const QString &idGestiune);

    // The product's minimum stock in the warehouse; 0 when not set.
    double citesteStocMinim(int idReper, int idGestiune);

private:
    platform::Database &m_db;
    int m_zecimalePret;
};
