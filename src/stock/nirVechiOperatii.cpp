/*
 * Changes goods-received notes that are already saved: cancels, deletes, renumbers, redates or
 * moves them, and replaces, inserts or deletes single lines. The larger operations share one
 * pattern inside a transaction: lock the note's row, remember which products its stock movements
 * touch, change the tables, then have MotorStoc charge the exits of those products again. The
 * remembering must come before the movements are changed or deleted, because they are its source.
 * Refusals come back as a RezultatNir. Totals are recomputed from the lines after each line
 * change, so totalurinir follows reperenir.
 */
#include "stock/nirVechiOperatii.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/motorStoc.h"
#include "stock/motorStocDocument.h"
#include "stock/prelNirSalvare.h"
#include "stock/sqlCuParametri.h"

#include <QDate>
#include <QPair>
#include <QVariant>

#include <cmath>

namespace {

// The note's row, locked: its state ("" when NULL) and date, or nothing when
// it is gone.
struct StareNir
{
    // False means no row of type NIR has this id; the other two fields are then empty.
    bool exista = false;
    QString stare;
    QDate data;
};

// The row lock lasts until the transaction ends, so this belongs inside runTransaction. Two
// operations on the same note then follow one another, and the second reads the state the first
// one left.
StareNir blocheazaNir(platform::Database &db, int idDoc)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT COALESCE(stare, '') AS stare, datadoc FROM doc WHERE iddoc = :piddoc "
                            "AND tipdoc = 'NIR' FOR UPDATE"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    StareNir s;
    if (q.isEmpty())
        return s;
    s.exista = true;
    s.stare = q.field(0).asString().trimmed();
    s.data = q.field(1).asDate();
    return s;
}

// Products of the stock movements (warehouse, product) picked by `conditie`
// over miscare m, with the earliest date among them.
struct ProduseAtinse
{
    // Each pair is held once, warehouse first and product second, the order in which
    // refaStocProdus takes them.
    QList<QPair<int, int>> produse; // (warehouse, product)
    QDate data;
};

// Adds to what p already holds, so several calls can gather into one set. The condition is placed
// in the WHERE clause and must refer to the alias m; movements without a product or a warehouse
// are left out.
void adaugaProduse(platform::Database &db, ProduseAtinse &p, const QString &conditie,
                   const sqlstoc::Parametri &parametri)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT m.idgestiune, m.idreper, min(m.datadoc) FROM miscare m WHERE ") + conditie
             + QStringLiteral(" AND m.idreper > 0 AND m.idgestiune > 0 GROUP BY m.idgestiune, m.idreper "
                              "ORDER BY m.idreper, m.idgestiune"));
    sqlstoc::legaParametri(q, parametri);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QPair<int, int> cheie{q.field(0).asInteger(), q.field(1).asInteger()};
        if (!p.produse.contains(cheie))
            p.produse << cheie;
        const QDate d = q.field(2).asDate();
        // Keeps the smallest valid date over all the pairs; a NULL date does not replace one
        // already found.
        if (d.isValid() && (!p.data.isValid() || d < p.data))
            p.data = d;
    }
}

// The exits of the touched products are charged again from the earliest
// date touched, so the batches of the note's warehouse hold what was
// received less what is charged to them.
void refaStocProduse(platform::Database &db, bool validareStoc, const ProduseAtinse &p, const QDate &data)
{
    // Without stock validation, or with no product touched, there are no exits to charge again.
    if (!validareStoc || p.produse.isEmpty())
        return;
    // Starts from the earlier of the given date and the earliest movement. For a note dated 10
    // March with a movement of 8 March the work begins on 8 March, so that movement is not left
    // before the start.
    QDate inceput = data;
    if (p.data.isValid() && (!inceput.isValid() || p.data < inceput))
        inceput = p.data;
    // With no valid date from either side, a day in 1900 stands for the beginning of the stock
    // history.
    if (!inceput.isValid())
        inceput = QDate(1900, 1, 1);
    MotorStoc motor(db, true);
    for (const auto &gp : p.produse)
        motor.refaStocProdus(gp.first, gp.second, inceput, false);
}

// The supplier document and what hangs on it: shipping, totals, payments.
void stergeDocumentFurnizor(platform::Database &db, int idFactura)
{
    // Callers pass 0 when the note has no supplier document, and then nothing is deleted.
    if (idFactura <= 0)
        return;
    const sqlstoc::Parametri f{{QStringLiteral("pidfactura"), idFactura}};
    sqlstoc::executa(db, QStringLiteral("delete from expediere where idfactura=:pidfactura"), f);
    sqlstoc::executa(db, QStringLiteral("delete from totaluri where idfactura=:pidfactura"), f);
    // The payments are found through factura_plati, so they have to go before its rows do. The
    // document itself is deleted last, after the rows that refer to it.
    sqlstoc::executa(db,
                     QStringLiteral("delete from plati where idplata in (select idplata from factura_plati "
                                    "where idfactura=:pidfactura)"),
                     f);
    sqlstoc::executa(db, QStringLiteral("delete from factura_plati where idfactura=:pidfactura"), f);
    sqlstoc::executa(db, QStringLiteral("delete from factura where idfactura=:pidfactura"), f);
}

// The supplier document linked to the note now (0 when none): the register's
// row may be older than the link.
int documentFurnizor(platform::Database &db, int idDoc)
{
    platform::Query q(db);
    // If several documents are linked, the one with the lowest id is taken, which makes the answer
    // the same on each call.
    q.setSql(QStringLiteral("SELECT idfactura FROM doc_factura WHERE iddoc = :piddoc AND idfactura > 0 "
                            "ORDER BY idfactura LIMIT 1"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

double rotunjeste(double v)
{
    return rotunjesteNirLaPar(v);
}

} // namespace

// Cancels a note but keeps its row in doc, marked 'A', along with its lines and totals. Its stock
// movements, the link to the supplier document and that document with its payments are removed. A
// note that is gone or already cancelled is reported and left as it was.
RezultatNir anuleazaNir(platform::Database &db, const NirSelectat &nir)
{
    RezultatNir rezultat = RezultatNir::Efectuat;
    platform::runTransaction(db, [&] {
        const StareNir s = blocheazaNir(db, nir.idDoc);
        rezultat = !s.exista ? RezultatNir::NuExista
                 : s.stare == QLatin1String("A") ? RezultatNir::DejaAnulat
                                                 : RezultatNir::Efectuat;
        if (rezultat != RezultatNir::Efectuat)
            return;
        const sqlstoc::Parametri doc{{QStringLiteral("piddoc"), nir.idDoc}};
        ProduseAtinse atinse;
        // The products and the supplier document are both read now, since the deletes below remove
        // the rows they are found through.
        adaugaProduse(db, atinse, QStringLiteral("m.iddoc = :piddoc"), doc);
        const int idFactura = documentFurnizor(db, nir.idDoc);
        // Reversal lines of the note give back what they took from the
        // lines they reverse.
        motorstoc::dauInapoiStoculDocumentelor(db, nir.validareStoc, {nir.idDoc});
        sqlstoc::executa(db, QStringLiteral("update doc set stare = 'A' where iddoc=:piddoc"), doc);
        sqlstoc::executa(db, QStringLiteral("delete from miscare where iddoc=:piddoc"), doc);
        sqlstoc::executa(db, QStringLiteral("delete from doc_factura where iddoc=:piddoc"), doc);
        stergeDocumentFurnizor(db, idFactura);
        // Comes after the movements are deleted, so the exits are charged only to the stock that
        // remains.
        refaStocProduse(db, nir.validareStoc, atinse, s.data);
    });
    return rezultat;
}

// Removes the note with everything hanging on it and, where possible, frees its number. It is
// refused when the supplier document has payments, unlike cancelling, which deletes them. The
// state is not tested, so a cancelled note can be deleted too.
RezultatNir stergeNir(platform::Database &db, const NirSelectat &nir)
{
    RezultatNir rezultat = RezultatNir::Efectuat;
    platform::runTransaction(db, [&] {
        const StareNir s = blocheazaNir(db, nir.idDoc);
        if (!s.exista) {
            rezultat = RezultatNir::NuExista;
            return;
        }
        const int idFactura = documentFurnizor(db, nir.idDoc);
        const sqlstoc::Parametri f{{QStringLiteral("pidfactura"), idFactura}};
        platform::Query plati(db);
        plati.setSql(QStringLiteral("select count(*) from factura_plati where idfactura=:pidfactura"));
        plati.setParam(QStringLiteral("pidfactura"), idFactura);
        plati.open();
        // The count means something only for a real document, hence the test on the id. Returning
        // here leaves the transaction with no change made.
        if (idFactura > 0 && plati.field(0).asInteger() > 0) {
            rezultat = RezultatNir::ArePlati;
            return;
        }
        rezultat = RezultatNir::Efectuat;
        const sqlstoc::Parametri doc{{QStringLiteral("piddoc"), nir.idDoc}};
        ProduseAtinse atinse;
        adaugaProduse(db, atinse, QStringLiteral("m.iddoc = :piddoc"), doc);
        motorstoc::dauInapoiStoculDocumentelor(db, nir.validareStoc, {nir.idDoc});
        // Links are removed by document as well as by note, so no other note keeps a link to a
        // supplier document that is about to disappear.
        if (idFactura > 0) {
            sqlstoc::executa(db, QStringLiteral("delete from fact_contbanca where idfactura=:pidfactura"), f);
            sqlstoc::executa(db, QStringLiteral("delete from doc_factura where idfactura=:pidfactura"), f);
        }
        sqlstoc::executa(db, QStringLiteral("delete from doc_factura where iddoc=:piddoc"), doc);
        sqlstoc::executa(db, QStringLiteral("delete from expediere where iddoc=:piddoc"), doc);
        sqlstoc::executa(db, QStringLiteral("delete from reperenir where iddoc=:piddoc"), doc);
        sqlstoc::executa(db, QStringLiteral("delete from totalurinir where iddoc=:piddoc"), doc);
        // The allocations are found through the note's movements and must be deleted before them.
        // Exits that were charged to this note lose their source here and get a new one in
        // refaStocProduse.
        sqlstoc::executa(
            db,
            QStringLiteral("delete from miscarestoc where idmiscare_intrare in (select idmiscare from miscare "
                           "where iddoc = :piddoc) "),
            doc);
        sqlstoc::executa(db, QStringLiteral("delete from miscare where iddoc=:piddoc"), doc);
        sqlstoc::executa(db, QStringLiteral("delete from doc where iddoc=:piddoc"), doc);
        stergeDocumentFurnizor(db, idFactura);
        refaStocProduse(db, nir.validareStoc, atinse, s.data);

        // The series gives its last number back; its row is locked last.
        platform::Query serie(db);
        serie.setSql(QStringLiteral("select idseriedoc, nrajuns from seriedoc where tipfactura='NIR' AND "
                                    "radacinaserie=:pradacina AND anul=:pan ORDER BY idseriedoc LIMIT 1 FOR UPDATE"));
        serie.setParam(QStringLiteral("pradacina"), nir.serie);
        serie.setParam(QStringLiteral("pan"), nir.an);
        serie.open();
        // The number goes back only if it is still the last one issued. With nrajuns at 57,
        // deleting note 57 sets it to 56; deleting note 55 changes nothing, because later numbers
        // are in use.
        if (!serie.isEmpty() && nir.nr > 0 && serie.field(QStringLiteral("nrajuns")).asInteger() == nir.nr)
            sqlstoc::executa(db, QStringLiteral("update seriedoc set nrajuns=:pnrajuns where idseriedoc=:pidseriedoc "),
                             {{QStringLiteral("pnrajuns"), nir.nr - 1},
                              {QStringLiteral("pidseriedoc"), serie.field(QStringLiteral("idseriedoc")).asInteger()}});
    });
    return rezultat;
}

// Shifts the number of a note by pas, which may be negative, and carries the series counter along.
// The note is found by number, series and year, not by id, so every note with that combination
// moves. The three statements run in this order in one transaction.
void deplaseazaNumarNir(platform::Database &db, const NirSelectat &nir, int pas)
{
    platform::runTransaction(db, [&] {
        const sqlstoc::Parametri p{{QStringLiteral("pcate"), pas},
                                   {QStringLiteral("pnr"), nir.nr},
                                   {QStringLiteral("pserie"), nir.serie},
                                   {QStringLiteral("pan"), nir.an}};
        sqlstoc::executa(
            db,
            QStringLiteral("UPDATE doc SET nr = nr + :pcate WHERE tipdoc='NIR' AND nr = :pnr AND serie = :pserie "
                           "AND DATE_PART('YEAR',datadoc) = :pan"),
            p);
        // The printed number is rebuilt from the series and the new number, so the row is now
        // looked up under nr + pas. With series "AB", number 12 and step 1, this finds number 13
        // and writes "AB13".
        sqlstoc::executa(
            db,
            QStringLiteral("UPDATE doc SET nrdoc = serie || (TRIM(CAST(nr AS CHAR(10)))) WHERE tipdoc='NIR' "
                           "AND nr = :pnr + :pcate AND serie = :pserie AND DATE_PART('YEAR',datadoc) = :pan"),
            p);
        // The counter follows only when the moved note held the last number; otherwise no row
        // matches and it stays.
        sqlstoc::executa(db,
                         QStringLiteral("UPDATE seriedoc SET nrajuns = nrajuns + :pcate WHERE tipfactura='NIR' AND "
                                        "nrajuns = :pnr AND radacinaserie = :pserie AND anul = :pan"),
                         p);
    });
}

// The date is kept both on the note and on its stock movements, and one transaction changes the
// two together so they cannot differ. The text must be a date the database can cast.
void corecteazaDataNir(platform::Database &db, int idDoc, const QString &dataSql)
{
    platform::runTransaction(db, [&] {
        const sqlstoc::Parametri p{{QStringLiteral("pdatadoc"), dataSql}, {QStringLiteral("piddoc"), idDoc}};
        sqlstoc::executa(db, QStringLiteral("UPDATE doc SET datadoc = CAST(:pdatadoc AS DATE) WHERE iddoc = :piddoc"),
                         p);
        sqlstoc::executa(
            db, QStringLiteral("UPDATE miscare SET datadoc = CAST(:pdatadoc AS DATE) WHERE iddoc = :piddoc"), p);
    });
}

void seteazaRestrangereNir(platform::Database &db, int idDoc, int nivel)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("UPDATE doc SET maimultepepagina = :pmaimultepepagina WHERE iddoc = :piddoc "));
    // Zero or a negative level is stored as NULL, typed as an integer so that the parameter still
    // has a type.
    q.setParam(QStringLiteral("pmaimultepepagina"), nivel > 0 ? QVariant(nivel) : QVariant(QMetaType(QMetaType::Int)));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.exec();
}

// True when stock has been taken from the batch this line brought in: some allocation names one of
// the line's movements as its entry.
bool existaIesiriAlocateLinie(platform::Database &db, int idRepernir)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT count(*) FROM miscarestoc WHERE idmiscare_intrare IN (SELECT idmiscare FROM "
                            "miscare WHERE idrepernir = :pidrepernir)"));
    q.setParam(QStringLiteral("pidrepernir"), idRepernir);
    q.open();
    return q.field(0).asInteger() > 0;
}

// True when another line, in this note or in a different one, reverses this one. stergeLinieNir
// refuses the deletion then, so a reversal does not lose the line it points to.
bool existaStornoPePozitie(platform::Database &db, int idRepernir)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT count(*) FROM reperenir WHERE idrepernirstorno = :pidrepernir"));
    q.setParam(QStringLiteral("pidrepernir"), idRepernir);
    q.open();
    return q.field(0).asInteger() > 0;
}

// Gives the lines from position start onward consecutive positions beginning at primul, in their
// present order, with the id deciding between equal positions. Called with 1 and 1 it closes gaps,
// so 1, 3, 4 become 1, 2, 3; called with 2 and 3 it frees position 2.
void renumeroteazaPozitii(platform::Database &db, int idDoc, int start, int primul)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT idrepernir FROM reperenir WHERE iddoc = :piddoc AND poznir >= :ppozstart "
                            "ORDER BY poznir, idrepernir"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.setParam(QStringLiteral("ppozstart"), start);
    q.open();
    int k = 0;
    for (q.first(); !q.eof(); q.next(), ++k)
        sqlstoc::executa(
            db, QStringLiteral("UPDATE reperenir SET poznir = :ppoznir WHERE idrepernir = :pidrepernir"),
            {{QStringLiteral("ppoznir"), primul + k}, {QStringLiteral("pidrepernir"), q.field(0).asInteger()}});
}

// Adds up the note's lines, writes the rounded sums to totalurinir and returns them unrounded. It
// only updates, so the note's totals row must already exist; a note without lines gets zeros.
TotaluriNir actualizeazaTotaluriNir(platform::Database &db, int idDoc)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("select cantfurniz, pretftvafurniz, cotatvafurniz, faratvafurniz, tvatotalrecep, "
                            "totalftvarecep from reperenir where iddoc=:piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    TotaluriNir t;
    for (q.first(); !q.eof(); q.next()) {
        const double valoare = q.field(0).asFloat() * q.field(1).asFloat();
        const double cota = 1 + q.field(2).asFloat() / 100;
        // The flag tells whether the supplier's price is without VAT. For 10 pieces at 5 with 19%
        // VAT, a price without VAT gives 50 and 59.50; a price that includes it gives 50 with VAT
        // and 50 / 1.19, about 42.02, without.
        if (q.field(3).asInteger() != 0) {
            t.furnizFaraTva += valoare;
            t.furnizCuTva += cota * valoare;
        } else {
            t.furnizCuTva += valoare;
            t.furnizFaraTva += valoare / cota;
        }
        t.tva += q.field(4).asFloat();
        t.recepFaraTva += q.field(5).asFloat();
    }
    // VAT and reception values are taken as stored on the lines. The markup is the difference
    // between reception and supplier value, both without VAT, and is negative when goods are
    // received below the supplier's price.
    t.recepCuTva = t.recepFaraTva + t.tva;
    t.adaos = t.recepFaraTva - t.furnizFaraTva;
    sqlstoc::executa(
        db,
        QStringLiteral("UPDATE totalurinir SET totvalfurnizftva = :p1, totaladaos = :p2, totaltva = :p3, "
                       "totvalrecepftva = :p4, totvalrecepcutva = :p5, totvalfurnizcutva = :p6 WHERE iddoc = :piddoc"),
        {{QStringLiteral("p1"), rotunjeste(t.furnizFaraTva)},
         {QStringLiteral("p2"), rotunjeste(t.adaos)},
         {QStringLiteral("p3"), rotunjeste(t.tva)},
         {QStringLiteral("p4"), rotunjeste(t.recepFaraTva)},
         {QStringLiteral("p5"), rotunjeste(t.recepCuTva)},
         {QStringLiteral("p6"), rotunjeste(t.furnizCuTva)},
         {QStringLiteral("piddoc"), idDoc}});
    return t;
}

namespace {

// What the deletion of a line needs to know about its note: which one it is, and how many lines it
// has, this one included. An idDoc of 0 means the line was not found.
struct LinieNirSalvata
{
    int idDoc = 0;
    int numarLinii = 0;
};

LinieNirSalvata citesteLinie(platform::Database &db, int idRepernir)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT rn.iddoc, (SELECT count(*) FROM reperenir r2 WHERE r2.iddoc = rn.iddoc) "
                            "FROM reperenir rn WHERE rn.idrepernir = :pidrepernir"));
    q.setParam(QStringLiteral("pidrepernir"), idRepernir);
    q.open();
    LinieNirSalvata l;
    if (!q.isEmpty()) {
        l.idDoc = q.field(0).asInteger();
        l.numarLinii = q.field(1).asInteger();
    }
    return l;
}

} // namespace

// Deletes one line with its movements and allocations, then closes the gap in the positions,
// recomputes the totals and charges the exits again. It opens no transaction and takes no lock;
// both callers here run it inside theirs, with the note's row locked. Whether the line may be
// deleted is also for the caller to decide.
void stergePozitie(platform::Database &db, int idRepernir, bool validareStoc)
{
    // Read first, because once the line is deleted its note can no longer be found from it.
    const LinieNirSalvata l = citesteLinie(db, idRepernir);
    const sqlstoc::Parametri linie{{QStringLiteral("pidrepernir"), idRepernir}};
    ProduseAtinse atinse;
    adaugaProduse(db, atinse, QStringLiteral("m.idrepernir = :pidrepernir"), linie);
    // A reversal line's own charge to the line it reverses goes with it.
    sqlstoc::executa(
        db,
        QStringLiteral("delete from miscarestoc where idmiscare_intrare in (select idmiscare from miscare where "
                       "idrepernir = :pidrepernir) or idmiscare_iesire in (select idmiscare from miscare where "
                       "idrepernir = :pidrepernir)"),
        linie);
    // Allocations, movements and the line go in this order, since each is looked up through the
    // next one.
    sqlstoc::executa(db, QStringLiteral("delete from miscare where idrepernir = :pidrepernir"), linie);
    sqlstoc::executa(db, QStringLiteral("delete from reperenir where idrepernir = :pidrepernir"), linie);
    if (l.idDoc > 0) {
        renumeroteazaPozitii(db, l.idDoc, 1, 1);
        actualizeazaTotaluriNir(db, l.idDoc);
    }
    // No date is given, so the start is the earliest movement of the line, gathered before the
    // deletion.
    refaStocProduse(db, validareStoc, atinse, QDate());
}

// Deletes one line if the rules allow it and says why when they do not. The last line of a note
// stays, as does a line that another line reverses. The new totals are written to totaluri only
// when the pointer is set and the deletion went through.
RezultatNir stergeLinieNir(platform::Database &db, int idRepernir, bool validareStoc, TotaluriNir *totaluri)
{
    RezultatNir rezultat = RezultatNir::Efectuat;
    platform::runTransaction(db, [&] {
        // Only the line's id is known, so this first read serves to find the note to lock. What it
        // returns is not relied on further, as the line may change before the lock is held.
        const LinieNirSalvata inainte = citesteLinie(db, idRepernir);
        if (inainte.idDoc <= 0 || !blocheazaNir(db, inainte.idDoc).exista) {
            rezultat = RezultatNir::NuExista;
            return;
        }
        // Under the note's lock: what the window saw may have changed.
        const LinieNirSalvata l = citesteLinie(db, idRepernir);
        // While waiting for the lock the line may have been deleted, which gives an idDoc of 0
        // here.
        if (l.idDoc != inainte.idDoc) {
            rezultat = RezultatNir::NuExista;
            return;
        }
        // The count includes the line itself, so 1 means the note would be left empty.
        if (l.numarLinii <= 1) {
            rezultat = RezultatNir::UltimaLinie;
            return;
        }
        if (existaStornoPePozitie(db, idRepernir)) {
            rezultat = RezultatNir::AreStorno;
            return;
        }
        rezultat = RezultatNir::Efectuat;
        stergePozitie(db, idRepernir, validareStoc);
        // stergePozitie has already stored these totals but does not return them; the second run
        // is there to hand them to the caller.
        if (totaluri)
            *totaluri = actualizeazaTotaluriNir(db, l.idDoc);
    });
    return rezultat;
}

// Moves the note, its lines and its movements to another warehouse in one transaction, then
// recharges the stock on both sides. The only refusal is for a note that no longer exists.
RezultatNir mutaNirInGestiune(platform::Database &db, int idDoc, int idGestiune, bool validareStoc)
{
    RezultatNir rezultat = RezultatNir::Efectuat;
    platform::runTransaction(db, [&] {
        const StareNir s = blocheazaNir(db, idDoc);
        if (!s.exista) {
            rezultat = RezultatNir::NuExista;
            return;
        }
        rezultat = RezultatNir::Efectuat;
        const sqlstoc::Parametri p{{QStringLiteral("pidgestiune"), idGestiune}, {QStringLiteral("piddoc"), idDoc}};
        ProduseAtinse atinse;
        // Must run before the updates: afterwards the movements name the new warehouse and the old
        // pairs could not be found.
        adaugaProduse(db, atinse, QStringLiteral("m.iddoc = :piddoc"), {{QStringLiteral("piddoc"), idDoc}});
        sqlstoc::executa(db, QStringLiteral("UPDATE doc SET idgestiune = :pidgestiune WHERE iddoc=:piddoc "), p);
        // Lines and movements that have no warehouse stay without one; only those with an id above
        // 0 are moved.
        sqlstoc::executa(db,
                         QStringLiteral("UPDATE reperenir SET idgestiune = :pidgestiune WHERE iddoc=:piddoc AND "
                                        "idgestiune > 0 "),
                         p);
        sqlstoc::executa(db,
                         QStringLiteral("UPDATE miscare SET idgestiune = :pidgestiune WHERE iddoc=:piddoc AND "
                                        "idgestiune > 0 "),
                         p);
        // The old warehouse's exits lose the moved batches and are charged
        // again; the moved batches get their balance in the new one.
        ProduseAtinse dupa = atinse;
        // Each product is needed in both warehouses. Moving (1, 10) and (1, 11) to warehouse 3
        // adds (3, 10) and (3, 11), and all four are recharged. A pair already present is not
        // added twice, which covers a move to the same warehouse.
        for (const auto &gp : atinse.produse) {
            const QPair<int, int> nou{idGestiune, gp.second};
            if (!dupa.produse.contains(nou))
                dupa.produse << nou;
        }
        refaStocProduse(db, validareStoc, dupa, s.data);
    });
    return rezultat;
}

// The product of a corrected line in the note's warehouse: a product typed
// by hand gets its name, catalogue and warehouse rows; a catalogue product
// of another warehouse gets its row in this one. The product's id.
static int inregistreazaProdusInGestiune(platform::Database &db, const LinieCorectataNir &linie, int idGestiune)
{
    // Inserts the product's price row for this warehouse only if there is none, so an existing
    // price is left alone and a second call adds nothing.
    auto inregistreazaInGestiune = [&](int idReper) {
        sqlstoc::executa(
            db,
            QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, codvaluta, faratva) SELECT "
                           ":pidreper, :pidgestiune, :ppret, :pcodvaluta, :pfaratva WHERE NOT EXISTS (SELECT 1 "
                           "FROM gest_nom WHERE idreper = :pidreper AND idgestiune = :pidgestiune)"),
            {{QStringLiteral("pidreper"), idReper},
             {QStringLiteral("pidgestiune"), idGestiune},
             {QStringLiteral("ppret"), linie.pretReceptie},
             {QStringLiteral("pcodvaluta"), linie.codValuta},
             {QStringLiteral("pfaratva"), linie.faraTva}});
    };
    // A catalogue product keeps its id. It gets a row here only when its own warehouse is known
    // and differs from the note's.
    if (linie.idReper > 0) {
        if (linie.idGestiuneProdus > 0 && linie.idGestiuneProdus != idGestiune)
            inregistreazaInGestiune(linie.idReper);
        return linie.idReper;
    }
    platform::Query den(db);
    // The three inserts depend on each other: the name's id goes into the catalogue row, and the
    // catalogue's id into the warehouse row.
    den.setSql(QStringLiteral("insert into denreper( denreper_ro) values(:pdenreper) RETURNING iddenreper"));
    den.setParam(QStringLiteral("pdenreper"), linie.denumireProdus);
    den.open();
    platform::Query nom(db);
    nom.setSql(QStringLiteral("insert into nomenclator( iddenreper, um, idcotatva, codvaluta, cod) values( "
                              ":piddenreper, :pum, :pidcotatva, :pcodvaluta, :pcod) RETURNING idreper"));
    nom.setParam(QStringLiteral("piddenreper"), den.field(0).asInteger());
    nom.setParam(QStringLiteral("pum"), linie.um);
    nom.setParam(QStringLiteral("pidcotatva"), linie.idCotaTva);
    nom.setParam(QStringLiteral("pcodvaluta"), linie.codValuta);
    // An empty product code is stored as NULL and not as an empty text.
    nom.setParam(QStringLiteral("pcod"), linie.cod.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                                       : QVariant(linie.cod.trimmed()));
    nom.open();
    const int idReper = nom.field(0).asInteger();
    inregistreazaInGestiune(idReper);
    return idReper;
}

// Writes a line at linie.pozitie, either in place of the one there or pushed in before it, and
// returns the new line's id, or 0 when the note is gone. The product, price, stock and totals
// follow in the same transaction. Both pointers may be null.
int salveazaLinieNir(platform::Database &db, const LinieCorectataNir &linie, bool validareStoc, RezultatNir *rezultat,
                     TotaluriNir *totaluri)
{
    int idNou = 0;
    RezultatNir r = RezultatNir::Efectuat;
    platform::runTransaction(db, [&] {
        // Set again inside the body, so that a repeated run of it would not start from an id left
        // by the one before.
        idNou = 0;
        platform::Query antet(db);
        // The warehouse and date come from the locked note and not from the caller, so the line
        // and its movement agree with the note as it is now.
        antet.setSql(QStringLiteral("SELECT idgestiune, datadoc FROM doc WHERE iddoc = :piddoc AND tipdoc = 'NIR' "
                                    "FOR UPDATE"));
        antet.setParam(QStringLiteral("piddoc"), linie.idDoc);
        antet.open();
        if (antet.isEmpty()) {
            r = RezultatNir::NuExista;
            return;
        }
        r = RezultatNir::Efectuat;
        const int idGestiune = antet.field(0).asInteger();
        const QDate data = antet.field(1).asDate();
        // If no line stands at that position any more, nothing is deleted and the new one is
        // simply inserted.
        if (linie.inlocuieste) {
            platform::Query l(db);
            l.setSql(QStringLiteral("select idrepernir from reperenir where iddoc = :piddoc AND poznir = :ppoznir "
                                    "ORDER BY idrepernir LIMIT 1"));
            l.setParam(QStringLiteral("piddoc"), linie.idDoc);
            l.setParam(QStringLiteral("ppoznir"), linie.pozitie);
            l.open();
            if (!l.isEmpty())
                stergePozitie(db, l.field(0).asInteger(), validareStoc);
        }
        int idReper = linie.idReper;
        if (linie.salveazaProdus)
            idReper = inregistreazaProdusInGestiune(db, linie, idGestiune);
        // Changes the price in the note's warehouse only. It comes after the product is
        // registered, so a product just created already has its id and its row.
        if (linie.actualizeazaPret && idReper > 0)
            sqlstoc::executa(
                db,
                QStringLiteral("UPDATE gest_nom SET pret = :ppret, faratva = :pfaratva, codvaluta = :pcodvaluta "
                               "WHERE idreper = :pidreper AND idgestiune = :pidgestiune"),
                {{QStringLiteral("ppret"), linie.pretReceptie},
                 {QStringLiteral("pfaratva"), linie.faraTva},
                 {QStringLiteral("pcodvaluta"), linie.codValuta},
                 {QStringLiteral("pidreper"), idReper},
                 {QStringLiteral("pidgestiune"), idGestiune}});
        // The line enters stock when it has a product that belongs to this warehouse: the
        // product's warehouse is negative, equals the note's, or the product has just been
        // registered here. A product of warehouse 5 on a note of warehouse 3, not registered,
        // gives a line without a movement.
        const bool intraInStoc =
            idReper > 0 && (linie.idGestiuneProdus < 0 || linie.idGestiuneProdus == idGestiune || linie.salveazaProdus);
        renumeroteazaPozitii(db, linie.idDoc, linie.pozitie, linie.pozitie + 1);

        QStringList coloane{QStringLiteral("iddoc"), QStringLiteral("idgestiune"), QStringLiteral("poznir")};
        QStringList valori{QStringLiteral(":piddoc"), QStringLiteral(":pidgestiune"), QStringLiteral(":ppoznir")};
        if (idReper > 0) {
            coloane << QStringLiteral("idreper");
            valori << QStringLiteral(":pidreper");
        }
        // The names must be real columns of reperenir and must not repeat those set above, as an
        // INSERT that names a column twice fails. Each value is bound under the column's name with
        // a "p" in front.
        for (const auto &c : linie.coloane) {
            coloane << c.first;
            // A date comes as "yyyy-mm-dd" text.
            valori << (c.first == QLatin1String("dataexpirare") ? QStringLiteral("CAST(:pdataexpirare AS DATE)")
                                                                  : QStringLiteral(":p") + c.first);
        }
        platform::Query ins(db);
        ins.setSql(QStringLiteral("insert into reperenir( ") + coloane.join(QStringLiteral(", "))
                   + QStringLiteral(" ) values( ") + valori.join(QStringLiteral(", "))
                   + QStringLiteral(" ) RETURNING idrepernir"));
        ins.setParam(QStringLiteral("piddoc"), linie.idDoc);
        ins.setParam(QStringLiteral("pidgestiune"), idGestiune);
        ins.setParam(QStringLiteral("ppoznir"), linie.pozitie);
        if (idReper > 0)
            ins.setParam(QStringLiteral("pidreper"), idReper);
        for (const auto &c : linie.coloane)
            ins.setParam(QStringLiteral("p") + c.first, c.second);
        ins.open();
        idNou = ins.field(0).asInteger();
        // Excise, weight, tariff code and country of origin are copied from the catalogue after
        // the insert, so they replace whatever linie.coloane gave for them.
        if (idReper > 0)
            sqlstoc::executa(db,
                             QStringLiteral("UPDATE reperenir r SET idacciza = n.idacciza, valacciza = n.valacciza, "
                                            "greutate = n.greutate, idcodtaric = n.idcodtaric, codtaraorigine = "
                                            "n.codtaraorigine FROM nomenclator n WHERE n.idreper = r.idreper AND "
                                            "r.idrepernir = :pidrepernir"),
                             {{QStringLiteral("pidrepernir"), idNou}});

        // The movement carries the new line's id, which is how the deletion and the allocation
        // checks later find it.
        if (intraInStoc) {
            sqlstoc::executa(db,
                             QStringLiteral("insert into miscare( iddoc, idgestiune, idreper, cantitate, um, datadoc, "
                                            "idtipmiscare, idrepernir) values( :piddoc, :pidgest, :pidreper, "
                                            "CAST(:pcant AS numeric), :pum, CAST(:pdatadoc AS DATE), 1, :pidrepernir)"),
                             {{QStringLiteral("piddoc"), linie.idDoc},
                              {QStringLiteral("pidgest"), idGestiune},
                              {QStringLiteral("pidreper"), idReper},
                              {QStringLiteral("pcant"), linie.cantitateRecep},
                              {QStringLiteral("pum"), linie.um},
                              {QStringLiteral("pdatadoc"), data.toString(Qt::ISODate)},
                              {QStringLiteral("pidrepernir"), idNou}});
            // Runs after the movement is inserted, so the new quantity counts in the balance from
            // the note's date on. A replaced line's product was already recharged in
            // stergePozitie.
            if (validareStoc)
                MotorStoc(db, true).refaStocProdus(idGestiune, idReper, data, true);
        }
        // Computed last, when the old line is gone and the new one is in place; a total left by
        // stergePozitie is overwritten here.
        const TotaluriNir t = actualizeazaTotaluriNir(db, linie.idDoc);
        if (totaluri)
            *totaluri = t;
    });
    if (rezultat)
        *rezultat = r;
    return idNou;
}
