/*
 * Undoes an issued delivery note to three depths: cancelling keeps the note and its lines,
 * deleting removes them too, and taking it out of movement leaves them as they are and works on
 * the stock records. The three share one path: open a transaction, lock the note's row through
 * blocheazaAviz, let the state found there decide whether to go on, then hand the stock to
 * stergeMiscarile. A refusal leaves the transaction body by a plain return before the first write,
 * and the outcome travels out through a variable captured by reference. listaFacturiAviz stands
 * apart as a plain read.
 */
#include "stock/anulareAviz.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/motorStocDocument.h"
#include "stock/sqlCuParametri.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QVariant>

namespace {

// The note's row, locked: its state ("" when NULL), or no value when it is gone.
QVariant blocheazaAviz(platform::Database &db, int idDoc)
{
    platform::Query q(db);
    // A row of another tipdoc does not match, so its id counts as gone. COALESCE keeps a NULL
    // state apart from a missing row: the first comes back as a valid empty string, the second as
    // an invalid QVariant, which callers test with isValid().
    q.setSql(QStringLiteral("SELECT COALESCE(stare, '') AS stare FROM doc WHERE iddoc = :piddoc AND tipdoc = 'AE' "
                            "FOR UPDATE"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    return q.isEmpty() ? QVariant() : QVariant(q.field(0).asString().trimmed());
}

// An invoice was made from the note: a link row, or an invoice line that
// names one of its lines.
bool areFacturi(platform::Database &db, int idDoc)
{
    platform::Query q(db);
    // The two counts are added, so either trace is enough to refuse. The link row is looked for
    // from both sides, with the note as iddoc or as iddocaviz.
    q.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM doc_factura WHERE iddoc = :piddoc OR iddocaviz = :piddoc) "
                            "+ (SELECT COUNT(*) FROM repereaviz fi JOIN repereaviz ra ON ra.idreperaviz = fi.i_idreperaviz "
                            "WHERE ra.iddoc = :piddoc AND fi.idfactura IS NOT NULL)"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    return q.field(0).asInteger() > 0;
}

// The lines this note reversed give back what the reversal took from the
// quantity they still have to invoice.
void dauInapoiCantitatileStornate(platform::Database &db, int idDoc)
{
    // Reversal lines hold negative quantities, so subtracting their sum adds it back: two lines of
    // -2 and -3 against one line give -5, and 10 left becomes 15. The sum per reversed line is
    // needed because UPDATE with FROM applies a single joined row to a target.
    sqlstoc::executa(db,
                     QStringLiteral("UPDATE repereaviz r SET cantitate_ramasa = r.cantitate_ramasa - s.cantitate "
                                    "FROM (SELECT idreperavizstorno, sum(cantitate) AS cantitate FROM repereaviz "
                                    "WHERE iddoc = :piddoc AND idreperavizstorno > 0 GROUP BY idreperavizstorno) s "
                                    "WHERE r.idreperaviz = s.idreperavizstorno"),
                     {{QStringLiteral("piddoc"), idDoc}});
}

// The movements of the note, after their charges: the engine's, then any the
// engine did not keep (stock validation off).
void stergeMiscarile(platform::Database &db, const AvizEmis &a)
{
    motorstoc::dauInapoiStoculDocumentelor(db, a.validareStoc, {a.idDoc});
    const sqlstoc::Parametri doc{{QStringLiteral("piddoc"), a.idDoc}};
    // The charges go before the movements, because the subquery finds them through miscare; in the
    // other order it would match nothing and they would stay behind.
    sqlstoc::executa(db,
                     QStringLiteral("delete from miscarestoc where idmiscare_iesire in (select idmiscare from miscare "
                                    "where iddoc = :piddoc)"),
                     doc);
    sqlstoc::executa(db, QStringLiteral("delete from miscare where iddoc=:piddoc"), doc);
}

// The series gives its last number back when the note held it; its row is
// locked last, so it is held for the least time.
void dauInapoiNumarul(platform::Database &db, const AvizEmis &a)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("select idseriedoc, nrajuns from seriedoc where tipfactura='AL' AND radacinaserie=:pradacina "
                            "AND anul=:pan ORDER BY idseriedoc LIMIT 1 FOR UPDATE"));
    q.setParam(QStringLiteral("pradacina"), a.serie);
    q.setParam(QStringLiteral("pan"), a.an);
    q.open();
    // With nrajuns 57, deleting note 57 leaves 56; if 58 was issued since, the counter stays and
    // 57 remains a gap. The test on a.nr keeps a counter of 0 from going to -1.
    if (q.isEmpty() || q.field(QStringLiteral("nrajuns")).asInteger() != a.nr || a.nr <= 0)
        return;
    sqlstoc::executa(db, QStringLiteral("update seriedoc set nrajuns=:pnrajuns where idseriedoc=:pidseriedoc "),
                     {{QStringLiteral("pnrajuns"), a.nr - 1},
                      {QStringLiteral("pidseriedoc"), q.field(QStringLiteral("idseriedoc")).asInteger()}});
}

} // namespace

RezultatAviz anuleazaAvizEmis(platform::Database &db, const AvizEmis &a)
{
    RezultatAviz rezultat = RezultatAviz::Efectuat;
    platform::runTransaction(db, [&] {
        const QVariant stare = blocheazaAviz(db, a.idDoc);
        // The result is set in each branch, success included, because a repeated transaction would
        // otherwise start with the outcome of the attempt before it.
        if (!stare.isValid())
            rezultat = RezultatAviz::NuExista;
        else if (stare.toString() == QLatin1String("A"))
            rezultat = RezultatAviz::DejaAnulat;
        else if (areFacturi(db, a.idDoc))
            rezultat = RezultatAviz::AreFacturi;
        else
            rezultat = RezultatAviz::Efectuat;
        if (rezultat != RezultatAviz::Efectuat)
            return;
        stergeMiscarile(db, a);
        sqlstoc::executa(db, QStringLiteral("update doc set stare = 'A' where iddoc=:piddoc"),
                         {{QStringLiteral("piddoc"), a.idDoc}});
        // The note's lines are kept, so the reversed quantities can still be summed from them. The
        // DejaAnulat branch above stops a second cancellation from giving them back twice.
        dauInapoiCantitatileStornate(db, a.idDoc);
    });
    return rezultat;
}

RezultatAviz stergeAvizEmis(platform::Database &db, const AvizEmis &a)
{
    RezultatAviz rezultat = RezultatAviz::Efectuat;
    platform::runTransaction(db, [&] {
        const QVariant stare = blocheazaAviz(db, a.idDoc);
        if (!stare.isValid())
            rezultat = RezultatAviz::NuExista;
        else if (areFacturi(db, a.idDoc))
            rezultat = RezultatAviz::AreFacturi;
        else
            rezultat = RezultatAviz::Efectuat;
        if (rezultat != RezultatAviz::Efectuat)
            return;
        stergeMiscarile(db, a);
        // A cancelled note gave the quantities back when it was cancelled.
        if (stare.toString() != QLatin1String("A"))
            dauInapoiCantitatileStornate(db, a.idDoc);
        const sqlstoc::Parametri doc{{QStringLiteral("piddoc"), a.idDoc}};
        sqlstoc::executa(db, QStringLiteral("delete from expediere where iddoc=:piddoc"), doc);
        sqlstoc::executa(db, QStringLiteral("delete from fact_contbanca where iddoc=:piddoc"), doc);
        // These lines are the source of the sum in dauInapoiCantitatileStornate, so they can go
        // only after it has run. The doc row follows the rows that carry its iddoc.
        sqlstoc::executa(db, QStringLiteral("DELETE FROM repereaviz WHERE iddoc=:piddoc"), doc);
        sqlstoc::executa(db, QStringLiteral("DELETE FROM doc WHERE iddoc=:piddoc"), doc);
        dauInapoiNumarul(db, a);
    });
    return rezultat;
}

void scoateAvizDinMiscare(platform::Database &db, const AvizEmis &a)
{
    platform::runTransaction(db, [&] {
        // A note that is gone ends the work quietly, as there is no result to report.
        if (!blocheazaAviz(db, a.idDoc).isValid())
            return;
        stergeMiscarile(db, a);
    });
}

QString listaFacturiAviz(platform::Database &db, int idDoc)
{
    // Takes no lock, so the text shows the invoices at the moment of reading; cancelling and
    // deleting ask again through areFacturi under the note's lock.
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT f.nrfactura, f.datafactura FROM factura f JOIN doc_factura df ON "
                            "df.idfactura = f.idfactura WHERE df.iddoc = :piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    QString lista;
    for (q.first(); !q.eof(); q.next())
        lista += q.field(0).asString() + QLatin1Char('/') + q.field(1).asDate().toString(QStringLiteral("dd.MM.yyyy"))
                 + QLatin1Char(';');
    return lista;
}
