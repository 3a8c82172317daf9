// The rows of one receipt or disposition, in one transaction.
#include "cash/salvareChitanta.h"

#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace {

using Pas = EroareSalvareChitanta::Pas;

// Sends an amount as text with 15 significant digits, which hides binary rounding noise: the
// double 0.1 + 0.2 leaves as "0.3" and not as 0.30000000000000004.
QVariant numar(double valoare)
{
    return QString::number(valoare, 'g', 15);
}

// Runs one step; a database error leaves as the step's error.
template<typename F>
auto pas(Pas p, F &&f)
{
    // The result of f passes straight through, so a step can hand back an id or a number. A
    // DbError thrown by f itself, such as the one for a missing series, is tagged in the same way
    // as one raised by a query.
    try {
        // The derived type has to be caught before DbError. In the other order an error that
        // already carries its step would be wrapped again and take the step of the enclosing call.
        return f();
    } catch (const EroareSalvareChitanta &) {
        throw;
    } catch (const platform::DbError &e) {
        throw EroareSalvareChitanta(p, e);
    }
}

} // namespace

bool esteConflictTranzactie(const std::exception &e)
{
    // The pointer form of dynamic_cast gives null for an exception of another kind, so the answer
    // is then false and nothing is thrown. EroareSalvareChitanta derives from DbError and is
    // therefore examined too.
    const auto *db = dynamic_cast<const platform::DbError *>(&e);
    return db && db->canRetry();
}

RezultatChitanta SalvareChitanta::salveaza(platform::Database &db, const DateChitanta &date)
{
    // Counts all the runs, the first one included: a conflict on runs 1 to 3 starts over, one on
    // run 4 goes to the caller. An error that is not a conflict leaves at once, whatever the run.
    constexpr int incercari = 4;
    for (int i = 1;; ++i) {
        try {
            // The transaction lives inside the try block, so it is destroyed before the handler
            // decides on another run. Each run then begins with a new transaction and a new
            // result, and no id from a failed run is carried over.
            platform::Transaction tranzactie(db);
            RezultatChitanta r = scrie(db, date);
            tranzactie.commit();
            return r;
        } catch (const platform::DbError &e) {
            if (i >= incercari || !esteConflictTranzactie(e))
                throw;
        }
    }
}

// Writes the rows in the order their keys demand: the document gives idDoc, the payment uses it
// and gives idPlata, and the number comes last. Blank documents and typed numbers return early. It
// neither commits nor retries, so it has to be called within the transaction opened by salveaza.
RezultatChitanta SalvareChitanta::scrie(platform::Database &db, const DateChitanta &d)
{
    RezultatChitanta r;

    // Tested before peTeren, so a blank document takes its number from the counter even when both
    // flags are set. idDoc and idPlata stay 0.
    if (d.blanco) {
        // Only the number is consumed.
        const QString nrDoc = pas(Pas::Blanco, [&] {
            platform::Query q(db);
            q.setSql(QStringLiteral(
                "WITH s AS (UPDATE seriedoc SET nrajuns = COALESCE(nrajuns, 0) + 1 WHERE idseriedoc = :pidseriedoc "
                "RETURNING trim(radacinaserie) AS radacina, nrajuns) "
                "INSERT INTO doc_blanco (tipdoc, nrdoc, username, computername, altedate) "
                "SELECT :ptipdoc, s.radacina || s.nrajuns, :pusername, :pcomputername, '' FROM s RETURNING nrdoc"));
            q.setParam(QStringLiteral("pidseriedoc"), d.idSerie);
            q.setParam(QStringLiteral("ptipdoc"), d.tipDoc);
            q.setParam(QStringLiteral("pusername"), d.utilizator);
            q.setParam(QStringLiteral("pcomputername"), d.calculator);
            q.open();
            // With no series row the UPDATE returns nothing, the INSERT has nothing to select from
            // and no row comes back. An empty result therefore means that idSerie does not exist.
            if (q.isEmpty())
                throw platform::DbError(QStringLiteral("Seria documentului nu exista."));
            return q.field(0).asString();
        });
        r.nrDoc = nrDoc;
        // Cuts the root off the front of the number: with the root "AB" and the counter going from
        // 41 to 42, nrDoc is "AB42" and mid(2) leaves 42. It needs d.radacina to have the length
        // of the trimmed root in the database.
        r.numar = nrDoc.mid(d.radacina.size()).toInt();
        return r;
    }

    // Stays empty when the counter gives the number. The document and the payment are then
    // inserted without it, and the last statement fills it in on both.
    const QString nrDocTastat = d.peTeren ? d.radacina + d.numarTastat : QString();
    r.idDoc = pas(Pas::Document, [&] {
        platform::Query q(db);
        q.setSql(QStringLiteral(
            "INSERT INTO doc (tipdoc, nrdoc, datadoc, idfirma, idang, username, stare, obsnir, valdoc, serie, nr, "
            "codvaluta, idseriedoc, altedate, cursschimb, obs, obsbeneficiar) VALUES (:ptipdoc, :pnrdoc, CAST(:pdatadoc AS "
            "DATE), :pidfirma, :pidang, :pusername, '1', :pobsnir, :pvaldoc, :pserie, :pnr, :pcodvaluta, :pidseriedoc, "
            ":paltedate, :pcursschimb, :pobs, :pobsbeneficiar) RETURNING iddoc"));
        q.setParam(QStringLiteral("pobs"), d.functie.isValid() ? d.functie : QVariant());
        q.setParam(QStringLiteral("pobsbeneficiar"), d.obsBeneficiar.isValid() ? d.obsBeneficiar : QVariant());
        q.setParam(QStringLiteral("ptipdoc"), d.tipDoc);
        q.setParam(QStringLiteral("pnrdoc"), nrDocTastat);
        q.setParam(QStringLiteral("pdatadoc"), d.dataSql);
        q.setParam(QStringLiteral("pidfirma"), d.idFirma);
        q.setParam(QStringLiteral("pidang"), d.idAngajat);
        q.setParam(QStringLiteral("pusername"), d.utilizator);
        q.setParam(QStringLiteral("pobsnir"), d.reprezentand);
        q.setParam(QStringLiteral("pvaldoc"), numar(d.valoare));
        q.setParam(QStringLiteral("pserie"), d.radacina);
        // Set here for a typed number alone; otherwise nr is NULL until the closing statement
        // writes it. The series root goes in at once in both cases.
        q.setParam(QStringLiteral("pnr"), d.peTeren ? QVariant(d.numarTastat.toInt()) : QVariant());
        q.setParam(QStringLiteral("pcodvaluta"), d.codValuta);
        q.setParam(QStringLiteral("pidseriedoc"), d.idSerie);
        q.setParam(QStringLiteral("paltedate"), d.alteDate);
        // An invalid rate is stored as NULL, while a valid 0 is stored as 0, so the two cases stay
        // distinct in the table.
        q.setParam(QStringLiteral("pcursschimb"), d.cursDoc.isValid() ? numar(d.cursDoc.toDouble()) : QVariant());
        q.open();
        return q.field(0).asInteger();
    });

    if (d.idFacturaLegata > 0)
        pas(Pas::Legatura, [&] {
            platform::Query q(db);
            q.setSql(QStringLiteral("INSERT INTO doc_factura (iddoc, idfactura) VALUES (:piddoc, :pidfactura)"));
            q.setParam(QStringLiteral("piddoc"), r.idDoc);
            q.setParam(QStringLiteral("pidfactura"), d.idFacturaLegata);
            return q.exec();
        });

    // The payment row goes in first because every factura_plati row needs its id. Both kinds
    // belong to the same step, so a failure in either is reported as Plata. The applied sums are
    // written as they come, which means the split over invoices must be settled before the save.
    r.idPlata = pas(Pas::Plata, [&] {
        TutilityFM::RandPlata p;
        p.idOperatiune = d.idOperatiune;
        p.codModPlata = d.codModPlata;
        p.nrDocPlata = nrDocTastat;
        p.dataSql = d.dataSql;
        p.valoare = d.valoare;
        p.codValuta = d.codValuta;
        p.cursSchimb = d.cursPlata;
        p.observatii = d.reprezentand;
        p.idFirma = d.idFirma;
        p.idDoc = r.idDoc;
        p.idCasierie = d.idCasierie;
        p.utilizator = d.utilizator;
        p.calculator = d.calculator;
        const int idPlata = TutilityFM::insereazaPlata(db, p);
        for (const DateChitanta::Aplicare &a : d.aplicari)
            TutilityFM::adaugaPlataFactura(db, a.idFactura, idPlata, a.suma);
        return idPlata;
    });

    if (d.peTeren) {
        // The hand-written number replaces a blank one of the same number and
        // raises the counter when it is ahead of it.
        pas(Pas::Numar, [&] {
            platform::Query q(db);
            q.setSql(QStringLiteral("DELETE FROM doc_blanco WHERE nrdoc = :pnrdoc"));
            q.setParam(QStringLiteral("pnrdoc"), nrDocTastat);
            q.exec();
            // With the counter at 41, a typed 45 moves it to 45 and the next document gets 46. A
            // typed 30 matches no row and leaves it at 41, which is not an error. COALESCE lets a
            // series with a NULL counter be raised as well.
            q.setSql(QStringLiteral("UPDATE seriedoc SET nrajuns = :pnrajuns WHERE idseriedoc = :pidseriedoc "
                                    "AND COALESCE(nrajuns, 0) < :pnrajuns"));
            q.setParam(QStringLiteral("pnrajuns"), d.numarTastat.toInt());
            q.setParam(QStringLiteral("pidseriedoc"), d.idSerie);
            return q.exec();
        });
        // Returns before the counter step, which would otherwise use up one more number and
        // overwrite the typed one on both rows.
        r.nrDoc = nrDocTastat;
        r.numar = d.numarTastat.toInt();
        return r;
    }

    // Last: the number, written into the document and its payment row by the
    // same statement that raises the counter.
    pas(Pas::Numar, [&] {
        // PostgreSQL runs the updates in d and p to the end even though the final SELECT reads s
        // alone. They must take the number from s, because parts of one statement do not see each
        // other's changes in the tables.
        platform::Query q(db);
        q.setSql(QStringLiteral(
            "WITH s AS (UPDATE seriedoc SET nrajuns = COALESCE(nrajuns, 0) + 1 WHERE idseriedoc = :pidseriedoc "
            "RETURNING trim(radacinaserie) AS radacina, nrajuns), "
            "d AS (UPDATE doc SET nrdoc = s.radacina || s.nrajuns, nr = s.nrajuns FROM s WHERE iddoc = :piddoc), "
            "p AS (UPDATE plati SET nrdocplata = s.radacina || s.nrajuns FROM s WHERE idplata = :pidplata) "
            "SELECT radacina, nrajuns FROM s"));
        q.setParam(QStringLiteral("pidseriedoc"), d.idSerie);
        q.setParam(QStringLiteral("piddoc"), r.idDoc);
        q.setParam(QStringLiteral("pidplata"), r.idPlata);
        q.open();
        // The document and payment rows are already inserted at this point. Throwing keeps the
        // transaction from being committed, so they do not remain without a number.
        if (q.isEmpty())
            throw platform::DbError(QStringLiteral("Seria documentului nu exista."));
        r.numar = q.field(1).asInteger();
        // Joins the parts just as the SQL does, so the caller gets the text stored in the rows:
        // "AB" and 42 give "AB42".
        r.nrDoc = q.field(0).asString() + QString::number(r.numar);
        return 0;
    });
    return r;
}
