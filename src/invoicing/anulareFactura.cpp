/*
 * Takes an issued invoice back, either by marking it and its documents 'A' or by deleting its
 * rows, and does each in two variants: through the invoice's own document or through the documents
 * that hold its lines. An entry point opens one transaction, locks the invoice row, decides from
 * what it finds whether to go on, and only then calls the stock engine and runs its SQL steps.
 * Step order matters, since some statements find their rows through tables that later ones empty.
 * The outcome travels in `rezultat`, the step reached in `unde`.
 */
#include "invoicing/anulareFactura.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/motorStocDocument.h"

#include <QList>
#include <QPair>
#include <QVariant>

namespace {

using ParametriAnulareFactura = QList<QPair<QString, QVariant>>;

// Runs on the caller's connection, so the statement belongs to the transaction open there.
// Parameters are matched by name, which lets one list serve several statements; the callers here
// do not use the returned value.
int executaAnulareFactura(platform::Database &db, const QString &sql, const ParametriAnulareFactura &parametri)
{
    platform::Query q(db);
    q.setSql(sql);
    for (const auto &p : parametri)
        q.setParam(p.first, p.second);
    return q.exec();
}

// Runs `pas` as step `e`, so that a failure names it.
template<typename F>
void etapa(EtapaAnulare *unde, EtapaAnulare e, F &&pas)
{
    // Written before the step runs, so when `pas` throws the caller still finds the step here. The
    // variable lies outside the database, so a rollback does not reset it, and after a success it
    // holds the last step run.
    if (unde)
        *unde = e;
    pas();
}

// The invoice row, locked: its state, or a blank text when it is gone.
QString blocheazaFactura(platform::Database &db, int idFactura)
{
    platform::Query q(db);
    // FOR UPDATE holds the row until the transaction ends: a second cancellation of the same
    // invoice waits here and then reads 'A' instead of '9'. Called outside a transaction, the lock
    // would protect nothing that follows.
    q.setSql(QStringLiteral("SELECT ajunsa FROM factura WHERE idfactura = :pidfactura FOR UPDATE"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString().trimmed();
}

// Counts the payment links of the invoice. It has to run after blocheazaFactura, in the same
// transaction, so that the answer and the writes that depend on it belong together.
bool areIncasari(platform::Database &db, int idFactura)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM factura_plati WHERE idfactura = :pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    // COUNT(*) gives one row even when nothing matches, so the field is read without testing for
    // an empty result.
    return q.field(0).asInteger() > 0;
}

// The documents whose movements the invoice's cancellation takes back: its
// own document for kind FS, the documents holding its lines for kind FM.
QList<int> documenteCuLinii(platform::Database &db, int idFactura)
{
    platform::Query q(db);
    // Lines in documents 12, 12, 9 and NULL give the list 9, 12: each document goes to the stock
    // engine once, and lines without a document are left out. An invoice without lines gives an
    // empty list.
    q.setSql(QStringLiteral("SELECT DISTINCT iddoc FROM repereaviz WHERE idfactura = :pidfactura AND iddoc IS NOT NULL "
                            "ORDER BY iddoc"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    QList<int> id;
    for (q.first(); !q.eof(); q.next())
        id << q.field(0).asInteger();
    return id;
}

// The delivery-note lines the invoice's lines invoiced get back, in
// cantitate_ramasa, what those lines took from them (once per note line).
void dauInapoiCantitatileAvizelor(platform::Database &db, int idFactura)
{
    // The lines are summed per note line first, because UPDATE ... FROM applies just one joined
    // row to each target row. Two invoice lines of 3 and 2 taken from the same note line become
    // one 5, so a remaining quantity of 4 goes to 9. The invoice's lines must still be in
    // repereaviz when this runs, and a second run would add the same quantities again.
    executaAnulareFactura(db,
            QStringLiteral("UPDATE repereaviz AS r SET cantitate_ramasa = r.cantitate_ramasa + s.cantitate "
                           "FROM (SELECT i_idreperaviz, SUM(cantitate) AS cantitate FROM repereaviz "
                           "WHERE idfactura = :pidfactura AND i_idreperaviz IS NOT NULL GROUP BY i_idreperaviz) AS s "
                           "WHERE r.idreperaviz = s.i_idreperaviz"),
            {{QStringLiteral("pidfactura"), idFactura}});
}

// The series gives its last number back when the invoice held it. The series
// row is locked last, so it is held for the least time.
void dauInapoiNumarul(platform::Database &db, const FacturaEmisa &f)
{
    platform::Query q(db);
    // The series is found by kind, root and year, so a number from one year never moves the
    // counter of another. If several rows match, the one with the lowest idseriedoc is taken and
    // locked.
    q.setSql(QStringLiteral("select idseriedoc, nrajuns from seriedoc where tipfactura=:ptip AND radacinaserie=:pradacina "
                            "AND anul=:pan ORDER BY idseriedoc LIMIT 1 FOR UPDATE"));
    q.setParam(QStringLiteral("ptip"), tipSerieFactura(f.tipDoc));
    q.setParam(QStringLiteral("pradacina"), f.serie);
    q.setParam(QStringLiteral("pan"), f.an);
    q.open();
    // With the counter at 125, deleting invoice 125 sets it to 124, while deleting invoice 120
    // leaves it at 125, since stepping back would hand out numbers already in use. Just one step
    // is taken, so a gap left earlier at 124 stays. No matching series also means nothing to do.
    if (q.isEmpty() || q.field(QStringLiteral("nrajuns")).asInteger() != f.nr)
        return;
    executaAnulareFactura(db, QStringLiteral("update seriedoc set nrajuns=:pnrajuns where idseriedoc=:pidseriedoc "),
            {{QStringLiteral("pnrajuns"), f.nr - 1},
             {QStringLiteral("pidseriedoc"), q.field(QStringLiteral("idseriedoc")).asInteger()}});
}

} // namespace

// Maps the kind of an invoice to the kind its series is stored under: "FP" and "OF" have series of
// their own, while "FS" and "FM" both give "FIN" and so look in the same series.
QString tipSerieFactura(const QString &tipDoc)
{
    if (tipDoc == QLatin1String("FP") || tipDoc == QLatin1String("OF"))
        return tipDoc;
    return QStringLiteral("FIN");
}

// Refuses unless the invoice is in state '9' and has no payments. Its lines and the doc_factura
// links stay in place, and no delivery-note quantity is given back here.
RezultatAnulare anuleazaFacturaEmisa(platform::Database &db, const FacturaEmisa &f, EtapaAnulare *unde)
{
    RezultatAnulare rezultat = RezultatAnulare::Anulata;
    const ParametriAnulareFactura factura{{QStringLiteral("pidfactura"), f.idFactura}};
    const ParametriAnulareFactura doc{{QStringLiteral("piddoc"), f.idDoc}};
    platform::runTransaction(db, [&] {
        // The body can run again after a deadlock, so every pass starts from a fresh outcome and
        // not from what a rolled-back pass left behind.
        rezultat = RezultatAnulare::Anulata;
        etapa(unde, EtapaAnulare::Factura, [&] {
            if (blocheazaFactura(db, f.idFactura) != QLatin1String("9"))
                rezultat = RezultatAnulare::DejaAnulata;
            else if (areIncasari(db, f.idFactura))
                rezultat = RezultatAnulare::AreIncasari;
        });
        // Leaves just the lambda: the transaction then ends with nothing written, and the refusal
        // is returned below.
        if (rezultat != RezultatAnulare::Anulata)
            return;
        const bool cuStoc = f.tipDoc == QLatin1String("FS");
        if (cuStoc)
            etapa(unde, EtapaAnulare::Miscari, [&] { motorstoc::dauInapoiStoculDocumentelor(db, f.validareStoc, {f.idDoc}); });
        // Documents are reached through doc_factura but limited to kinds that begin with F, so a
        // linked document of another kind keeps its state.
        etapa(unde, EtapaAnulare::Document, [&] {
            executaAnulareFactura(db,
                    QStringLiteral("update doc set stare = 'A' where iddoc IN (SELECT iddoc FROM doc_factura WHERE "
                                   "idfactura = :pidfactura ) AND tipdoc LIKE 'F%' "),
                    factura);
        });
        etapa(unde, EtapaAnulare::Factura, [&] {
            executaAnulareFactura(db, QStringLiteral("update factura set ajunsa = 'A' where idfactura = :pidfactura and ajunsa = '9'"),
                    factura);
        });
        etapa(unde, EtapaAnulare::Totaluri,
              [&] { executaAnulareFactura(db, QStringLiteral("delete from totaluri where idfactura=:pidfactura"), factura); });
        // The movements are deleted after the stock engine has run for this document, so the
        // engine still finds them in place.
        if (cuStoc)
            etapa(unde, EtapaAnulare::Miscari,
                  [&] { executaAnulareFactura(db, QStringLiteral("delete from miscare where iddoc=:piddoc"), doc); });
    });
    return rezultat;
}

// Works on the documents found through repereaviz instead of f.idDoc, because the lines of such an
// invoice can sit in several documents. Payments are not counted for this kind, so AreIncasari is
// never returned.
RezultatAnulare anuleazaFacturaLaAvizeEmisa(platform::Database &db, const FacturaEmisa &f, EtapaAnulare *unde)
{
    RezultatAnulare rezultat = RezultatAnulare::Anulata;
    const ParametriAnulareFactura factura{{QStringLiteral("pidfactura"), f.idFactura}};
    platform::runTransaction(db, [&] {
        rezultat = RezultatAnulare::Anulata;
        etapa(unde, EtapaAnulare::Factura, [&] {
            if (blocheazaFactura(db, f.idFactura) != QLatin1String("9"))
                rezultat = RezultatAnulare::DejaAnulata;
        });
        if (rezultat != RezultatAnulare::Anulata)
            return;
        etapa(unde, EtapaAnulare::Miscari,
              [&] { motorstoc::dauInapoiStoculDocumentelor(db, f.validareStoc, documenteCuLinii(db, f.idFactura)); });
        etapa(unde, EtapaAnulare::Factura, [&] {
            executaAnulareFactura(db, QStringLiteral("update factura set ajunsa = 'A' where idfactura = :pidfactura and ajunsa = '9'"),
                    factura);
        });
        // This statement and the deletion from miscare both find the documents through repereaviz,
        // which works because a cancellation leaves the lines in place.
        etapa(unde, EtapaAnulare::Document, [&] {
            executaAnulareFactura(db,
                    QStringLiteral("update doc set stare='A' where iddoc in (select iddoc from repereaviz where "
                                   "idfactura = :pidfactura)"),
                    factura);
        });
        etapa(unde, EtapaAnulare::Totaluri,
              [&] { executaAnulareFactura(db, QStringLiteral("delete from totaluri where idfactura=:pidfactura"), factura); });
        etapa(unde, EtapaAnulare::Miscari, [&] {
            executaAnulareFactura(db,
                    QStringLiteral("delete from miscare WHERE iddoc IN (SELECT iddoc FROM repereaviz WHERE "
                                   "idfactura=:pidfactura)"),
                    factura);
        });
        etapa(unde, EtapaAnulare::DocFactura,
              [&] { executaAnulareFactura(db, QStringLiteral("delete from doc_factura where idfactura=:pidfactura"), factura); });
        // The lines keep their i_idreperaviz after this, so the state 'A' is the one sign that
        // their quantities were given back; stergeFacturaLaAvizeEmisa depends on it.
        etapa(unde, EtapaAnulare::CantitatiAvize, [&] { dauInapoiCantitatileAvizelor(db, f.idFactura); });
    });
    return rezultat;
}

// Accepts an invoice in any state, cancelled ones included; it stops just when the row is gone or
// payments are linked to it.
RezultatStergere stergeFacturaEmisa(platform::Database &db, const FacturaEmisa &f, EtapaAnulare *unde)
{
    RezultatStergere rezultat = RezultatStergere::Stearsa;
    const ParametriAnulareFactura factura{{QStringLiteral("pidfactura"), f.idFactura}};
    const ParametriAnulareFactura doc{{QStringLiteral("piddoc"), f.idDoc}};
    platform::runTransaction(db, [&] {
        rezultat = RezultatStergere::Stearsa;
        etapa(unde, EtapaAnulare::Factura, [&] {
            if (blocheazaFactura(db, f.idFactura).isEmpty())
                rezultat = RezultatStergere::NuExista;
            else if (areIncasari(db, f.idFactura))
                rezultat = RezultatStergere::AreIncasari;
        });
        if (rezultat != RezultatStergere::Stearsa)
            return;
        etapa(unde, EtapaAnulare::Miscari, [&] { motorstoc::dauInapoiStoculDocumentelor(db, f.validareStoc, {f.idDoc}); });
        etapa(unde, EtapaAnulare::Randuri, [&] {
            executaAnulareFactura(db, QStringLiteral("delete from fact_contbanca where idfactura=:pidfactura"), factura);
        });
        // Must come before the deletion from repereaviz, because the quantities are summed from
        // the invoice's own lines. No test for 'A' is needed, since anuleazaFacturaEmisa gives no
        // quantities back.
        etapa(unde, EtapaAnulare::CantitatiAvize, [&] { dauInapoiCantitatileAvizelor(db, f.idFactura); });
        etapa(unde, EtapaAnulare::Randuri, [&] {
            executaAnulareFactura(db, QStringLiteral("delete from doc_factura where idfactura=:pidfactura"), factura);
            executaAnulareFactura(db, QStringLiteral("delete from expediere where iddoc=:piddoc"), doc);
            executaAnulareFactura(db, QStringLiteral("delete from repereaviz where iddoc=:piddoc"), doc);
            executaAnulareFactura(db, QStringLiteral("delete from totaluri where idfactura=:pidfactura"), factura);
            executaAnulareFactura(db,
                    QStringLiteral("delete from plati where idplata in (select idplata from factura_plati where "
                                   "idfactura=:pidfactura)"),
                    factura);
            executaAnulareFactura(db, QStringLiteral("delete from factura_plati where idfactura=:pidfactura"), factura);
            // Charges the engine did not keep (stock validation off) go with their exits.
            executaAnulareFactura(db,
                    QStringLiteral("delete from miscarestoc where idmiscare_iesire in (select idmiscare from miscare "
                                   "where iddoc = :piddoc) "),
                    doc);
            // Follows the deletion from miscarestoc, whose subquery finds the exits through these
            // rows. The document and the invoice go after the rows that refer to them.
            executaAnulareFactura(db, QStringLiteral("delete from miscare where iddoc=:piddoc"), doc);
            executaAnulareFactura(db, QStringLiteral("delete from doc where iddoc=:piddoc"), doc);
            executaAnulareFactura(db, QStringLiteral("delete from factura where idfactura=:pidfactura"), factura);
        });
        etapa(unde, EtapaAnulare::Serie, [&] { dauInapoiNumarul(db, f); });
    });
    return rezultat;
}

RezultatStergere stergeFacturaLaAvizeEmisa(platform::Database &db, const FacturaEmisa &f, EtapaAnulare *unde)
{
    RezultatStergere rezultat = RezultatStergere::Stearsa;
    const ParametriAnulareFactura factura{{QStringLiteral("pidfactura"), f.idFactura}};
    platform::runTransaction(db, [&] {
        rezultat = RezultatStergere::Stearsa;
        // Declared inside the body, so a repeated pass reads the state anew; it is kept beyond the
        // first step because the return of quantities below depends on it.
        QString stare;
        etapa(unde, EtapaAnulare::Factura, [&] { stare = blocheazaFactura(db, f.idFactura); });
        if (stare.isEmpty()) {
            rezultat = RezultatStergere::NuExista;
            return;
        }
        etapa(unde, EtapaAnulare::Miscari,
              [&] { motorstoc::dauInapoiStoculDocumentelor(db, f.validareStoc, documenteCuLinii(db, f.idFactura)); });
        etapa(unde, EtapaAnulare::Randuri, [&] {
            executaAnulareFactura(db, QStringLiteral("delete from totaluri where idfactura=:pidfactura"), factura);
            // Needs the links in doc_factura, so it comes before they are deleted. The movements
            // are found through repereaviz, whose rows therefore stay until the final step.
            executaAnulareFactura(db,
                    QStringLiteral("delete from doc where iddoc IN (SELECT iddoc FROM doc_factura WHERE "
                                   "idfactura=:pidfactura) AND tipdoc LIKE 'F%' "),
                    factura);
            executaAnulareFactura(db,
                    QStringLiteral("delete from miscare where iddoc IN (SELECT iddoc FROM repereaviz WHERE "
                                   "idfactura=:pidfactura)"),
                    factura);
            executaAnulareFactura(db, QStringLiteral("delete from doc_factura where idfactura=:pidfactura"), factura);
        });
        // A cancelled invoice gave the quantities back when it was cancelled.
        if (stare != QLatin1String("A"))
            etapa(unde, EtapaAnulare::CantitatiAvize, [&] { dauInapoiCantitatileAvizelor(db, f.idFactura); });
        etapa(unde, EtapaAnulare::Randuri, [&] {
            executaAnulareFactura(db, QStringLiteral("DELETE FROM repereaviz WHERE idfactura = :pidfactura"), factura);
            executaAnulareFactura(db, QStringLiteral("DELETE FROM factura WHERE idfactura=:pidfactura"), factura);
        });
        // Works from the serie, nr and an values carried in `f`, so it can run after the invoice
        // row is gone.
        etapa(unde, EtapaAnulare::Serie, [&] { dauInapoiNumarul(db, f); });
    });
    return rezultat;
}
