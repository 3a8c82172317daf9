/*
 * Finds which costing method applies to a product in a warehouse and stores a default where none
 * is set. The lookup goes from the product's row to the warehouse's row and ends at FIFO; a level
 * that had no answer gets a row inserted, so that the next lookup stops earlier. The save
 * functions show a database error and carry on, so a lookup still returns a method when its row
 * could not be stored.
 */
#include "stock/metodaStoc.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QDate>

namespace {

QString dataSqlMetodaStoc(const QDate &data)
{
    return data.toString(QStringLiteral("yyyy-MM-dd"));
}

// First row found for the key; 0 when there is none.
int citesteMetoda(platform::Query &q)
{
    // The callers accept only a method above 0, so a stored 0 leads to the default just as a
    // missing row does.
    q.open();
    return q.isEmpty() ? 0 : q.field(QStringLiteral("idmetodastoc")).asInteger();
}

// An unknown warehouse gives an empty name, and the message is then shown without one.
QString denumireGestiune(platform::Database &db, int idGestiune)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT den FROM gestiune WHERE idgestiune = :pidgestiune"));
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.open();
    return q.isEmpty() ? QString() : q.field(QStringLiteral("den")).asString();
}

} // namespace

int citesteMetodaStocGestiune(platform::Database &db, int idGestiune, const QDate &data, bool cuMesaj)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT idmetodastoc FROM metodastocgestiune WHERE idgestiune = :pidgestiune"));
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    const int metoda = citesteMetoda(q);
    if (metoda > 0)
        return metoda;
    salveazaMetodaStocGestiune(db, idGestiune, MetodaFifo, data);
    if (cuMesaj)
        platform::ui::message(
        QStringLiteral("S-a setat automat metoda FIFO (primul intrat primul iesit) de scadere a stocului pentru gestiunea ")
            + denumireGestiune(db, idGestiune) + QStringLiteral(" !"),
        QStringLiteral("Atentie"));
    return MetodaFifo;
}

int citesteMetodaStocProdus(platform::Database &db, int idReper, int idGestiune, const QDate &data, bool cuMesaj)
{
    platform::Query q(db);
    q.setSql(QStringLiteral(
        "SELECT idmetodastoc FROM metodastocreper WHERE idreper = :pidreper AND idgestiune = :pidgestiune"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    const int metoda = citesteMetoda(q);
    if (metoda > 0)
        return metoda;
    // A product without a row, in a warehouse set to 2, gets a row with 2 and the answer is 2. If
    // the warehouse has no row either, two rows with 1 are written, the warehouse's first.
    const int metodaGestiune = citesteMetodaStocGestiune(db, idGestiune, data, cuMesaj);
    salveazaMetodaStocProdus(db, idReper, idGestiune, metodaGestiune, data);
    return metodaGestiune;
}

void salveazaMetodaStocProdus(platform::Database &db, int idReper, int idGestiune, int idMetodaStoc,
                              const QDate &data)
{
    // This is a plain insert that replaces no existing row; the lookup above calls it only after
    // finding no method. Exceptions other than DbError pass on to the caller.
    try {
        platform::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO metodastocreper (idreper, idgestiune, idmetodastoc, an) "
                                "VALUES (:pidreper, :pidgestiune, :pidmetodastoc, :pan)"));
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
        q.setParam(QStringLiteral("pidmetodastoc"), idMetodaStoc);
        // The column an receives the whole date as text, for example 2024-03-05, not just a year.
        q.setParam(QStringLiteral("pan"), dataSqlMetodaStoc(data));
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::error(QStringLiteral("Eroare la salvarea modului de calcul a stocului valoric."));
    }
}

void salveazaMetodaStocGestiune(platform::Database &db, int idGestiune, int idMetodaStoc, const QDate &data)
{
    try {
        platform::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO metodastocgestiune ( idgestiune, idmetodastoc, an) "
                                "VALUES (:pidgestiune, :pidmetodastoc, :pan)"));
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
        q.setParam(QStringLiteral("pidmetodastoc"), idMetodaStoc);
        q.setParam(QStringLiteral("pan"), dataSqlMetodaStoc(data));
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::error(
            QStringLiteral("Eroare la salvarea setarii automate a metodei de descarcare din gestiune(FIFO)."));
    }
}
