// Stock engine against the plain SQL that computes the same answer, on the
// same data in the same run. Run through scripts/bench-stock, which starts a
// throw-away server with two company databases:
//   MERIVALTO_BENCH_DSN_STOC     5,000,000 movements (5,000 products x 10 warehouses)
//   MERIVALTO_BENCH_DSN_ALOCARE  100,000 receipt lines and 100,000 exits
// and MERIVALTO_BENCH_PASSFILE with the administrator's password.
#include "bazaBench.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "stock/stocLaData.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// These sizes drive both the seeding and the measured loops, so ids picked in a loop must stay
// within the ranges written by generate_series. dateStoc writes data only while miscare holds
// fewer than miscari rows, so a changed size needs an empty database. liniiAlocare is also the
// offset of the exit documents' ids: receipts take 1..10,000, exits 100,001..110,000.
constexpr int produse = 5000;
constexpr int gestiuni = 10;
constexpr int miscari = 5000000;
constexpr int liniiAlocare = 100000;
constexpr int iesiriAlocare = 100000;

using bench::executa;
using bench::noteaza;
using bench::scalar;
using bench::timpi;

// One connection per distinct DSN, opened at first use and kept for the rest of the run. The
// sharing matters beyond speed: temporary tables belong to a session, so a table left by one
// benchmark can be read by a later one only because both get the same connection here.
platform::Database &conexiune(const char *numeDsn)
{
    // Keyed by the DSN text rather than the variable's name, so two variables holding the same DSN
    // share one session.
    static QMap<QString, platform::Database *> deschise;
    const QString dsn = qEnvironmentVariable(numeDsn);
    if (!deschise.contains(dsn)) {
        auto *db = new platform::Database(QStringLiteral("bench-") + dsn);
        bench::deschide(*db, numeDsn);
        deschise.insert(dsn, db);
    }
    return *deschise.value(dsn);
}

// ---------------------------------------------------------------- stock at a date

platform::Database &dateStoc()
{
    platform::Database &db = conexiune("MERIVALTO_BENCH_DSN_STOC");
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count; the flag keeps the count over five million rows to one per process.
    static bool gata = false;
    if (gata)
        return db;
    gata = true;
    // A database filled by an earlier run is used as it stands. Each product and warehouse pair
    // gets about 5,000,000 / (5,000 x 10) = 100 movements. Of three movements one is an entry
    // averaging 25 and two are exits averaging 10, so stock grows by about 5 per three movements.
    // The cast to int can round random() * 10 up to 10; mod brings that back to 0, which keeps the
    // warehouse in 1..10.
    if (scalar(db, QStringLiteral("SELECT count(*) FROM miscare")).toInt() < miscari) {
        std::fprintf(stderr, "writing %d movements...\n", miscari);
        // Fixes the sequence random() returns in this session, so each fresh database gets
        // comparable data. It has to run before the inserts that draw from it, on the same
        // connection.
        executa(db, QStringLiteral("SELECT setseed(0.42)"));
        executa(db, QStringLiteral("INSERT INTO gestiune (idgestiune, cod, den) SELECT g, 'G' || g, 'Gestiunea ' || g "
                                   "FROM generate_series(1, %1) AS g").arg(gestiuni));
        executa(db, QStringLiteral("INSERT INTO denreper (iddenreper, denreper_ro) SELECT p, 'Produsul ' || p "
                                   "FROM generate_series(1, %1) AS p").arg(produse));
        executa(db, QStringLiteral("INSERT INTO nomenclator (idreper, iddenreper, cod, um) SELECT p, p, 'P' || p, 'BUC' "
                                   "FROM generate_series(1, %1) AS p").arg(produse));
        executa(db, QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune) SELECT p, g "
                                   "FROM generate_series(1, %1) AS p, generate_series(1, %2) AS g")
                        .arg(produse)
                        .arg(gestiuni));
        // Two years of movements; a third of them entries.
        executa(db, QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare) "
                                   "SELECT i / 20, 1 + mod((random() * %1)::int, %1), 1 + mod((random() * %2)::int, %2), "
                                   "CASE WHEN mod(i, 3) = 0 THEN round((random() * 50)::numeric, 3) "
                                   "ELSE -round((random() * 20)::numeric, 3) END, 'BUC', "
                                   "date '2023-01-01' + (random() * 730)::int, CASE WHEN mod(i, 3) = 0 THEN 1 ELSE 2 END "
                                   "FROM generate_series(1, %3) AS i")
                        .arg(gestiuni)
                        .arg(produse)
                        .arg(miscari));
        // Gives the planner current statistics right after the bulk insert, instead of leaving
        // that to autovacuum at some point during the timings. PostgreSQL refuses VACUUM inside a
        // transaction block, so these calls must stay outside one.
        executa(db, QStringLiteral("VACUUM ANALYZE miscare"));
        executa(db, QStringLiteral("VACUUM ANALYZE gest_nom"));
        executa(db, QStringLiteral("VACUUM ANALYZE nomenclator"));
    }
    return db;
}

// Scatters successive iterations over the products instead of walking neighbouring ids. 7919
// shares no factor with 5,000, so 5,000 consecutive values of i visit each product once: i = 0
// gives 1, i = 1 gives 2920, i = 2 gives 839. A changed produse must keep that property. Engine
// and SQL loops use the same sequence, so they ask for the same products.
int produsul(int64_t i)
{
    return 1 + int((i * 7919) % produse);
}

// The movements are spread over 2023-01-01 to 2024-12-31; this date is day 546 of 730, so about
// three quarters of them count towards the stock and the date filter has something to reject.
const QDate dataStoc(2024, 6, 30);

// The stock of a product at the date in one warehouse, or in all of them
// (`toate`), through the engine's scratch table as the stock card uses it:
// fill, read, drop.
void masoaraStocMotor(benchmark::State &state, bool toate)
{
    platform::Database &db = dateStoc();
    StocLaData stoc(db);
    platform::Query citire(db);
    citire.setSql(QStringLiteral("SELECT * FROM stocCantitativLaDataTMP"));
    int64_t i = 0;
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        // Warehouse 0 asks for all warehouses together; otherwise the iterations cycle through
        // 1..10.
        stoc.calculeazaStocCantitativLaData(produsul(i), toate ? 0 : 1 + int(i % gestiuni), dataStoc, true);
        citire.open();
        // Converting the value is part of the measured work, and DoNotOptimize stops the compiler
        // from dropping a result nobody uses.
        benchmark::DoNotOptimize(citire.field(0).asExactText());
        // The drop is inside the loop on purpose: it is part of the cost of working through a
        // scratch table, and is counted as such.
        executa(db, QStringLiteral("DROP TABLE IF EXISTS stocCantitativLaDataTMP"));
        ++i;
    }
    // The seconds handed over are those of the whole loop, not of one iteration.
    noteaza(state, toate ? QStringLiteral("produs/toate, tabela de lucru") : QStringLiteral("produs/gestiune, tabela de lucru"),
            t.nsecsElapsed() / 1e9);
}

// The same by one plain statement.
void masoaraStocSql(benchmark::State &state, bool toate)
{
    platform::Database &db = dateStoc();
    // The statement text is set once and only its parameters change per iteration. Grouping by um
    // yields one row per unit; the seeded movements all use 'BUC', so reading field 0 of the first
    // row gives the whole sum.
    platform::Query q(db);
    q.setSql(toate ? QStringLiteral("SELECT sum(cantitate) AS stoc, um FROM miscare WHERE idreper = :pidreper "
                                    "AND datadoc <= :pdata GROUP BY um")
                   : QStringLiteral("SELECT sum(cantitate) AS stoc, um FROM miscare WHERE idreper = :pidreper "
                                    "AND datadoc <= :pdata AND idgestiune = :pidgestiune GROUP BY um"));
    q.setParam(QStringLiteral("pdata"), dataStoc.toString(Qt::ISODate));
    int64_t i = 0;
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        // The date bound before the loop stays in force; the warehouse is bound only when the
        // statement has that parameter.
        q.setParam(QStringLiteral("pidreper"), produsul(i));
        if (!toate)
            q.setParam(QStringLiteral("pidgestiune"), 1 + int(i % gestiuni));
        q.open();
        benchmark::DoNotOptimize(q.field(0).asExactText());
        ++i;
    }
    noteaza(state, toate ? QStringLiteral("produs/toate SQL") : QStringLiteral("produs/gestiune SQL"),
            t.nsecsElapsed() / 1e9);
}

// This and the next three functions only choose the scope, false for one warehouse and true for
// all, so each engine and SQL pair runs the same picks through the two shared bodies.
void BM_StocProdusGestiune_Motor(benchmark::State &state)
{
    masoaraStocMotor(state, false);
}

void BM_StocProdusGestiune_SQL(benchmark::State &state)
{
    masoaraStocSql(state, false);
}

void BM_StocProdusToateGestiunile_Motor(benchmark::State &state)
{
    masoaraStocMotor(state, true);
}

void BM_StocProdusToateGestiunile_SQL(benchmark::State &state)
{
    masoaraStocSql(state, true);
}

// The engine's direct reader: the same quantities without the scratch table.
void BM_StocProdus_MotorDirect(benchmark::State &state)
{
    platform::Database &db = dateStoc();
    StocLaData stoc(db);
    // Matches the registration below: Arg(0) measures one warehouse, Arg(1) all of them.
    const bool toate = state.range(0) == 1;
    int64_t i = 0;
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        const auto randuri =
            stoc.citesteStocCantitativLaData(produsul(i), toate ? 0 : 1 + int(i % gestiuni), dataStoc, true);
        benchmark::DoNotOptimize(randuri.size());
        ++i;
    }
    noteaza(state, toate ? QStringLiteral("produs/toate, direct") : QStringLiteral("produs/gestiune, direct"),
            t.nsecsElapsed() / 1e9);
}

// Every product x warehouse pair by `q`, the rows left on the server in
// `tabela` (as the stock windows use them) or brought to the program
// (range(0) 1); the seconds noted as "perechi aduse" or "perechi pe server",
// followed by `sufix`.
void masoaraPerechi(benchmark::State &state, platform::Database &db, platform::Query &q, const QString &tabela,
                    const QString &sufix)
{
    const bool aduse = state.range(0) == 1;
    // Both callers must supply a statement with a :pdata parameter, since the date is bound here
    // for either.
    q.setParam(QStringLiteral("pdata"), dataStoc.toString(Qt::ISODate));
    const QString sterge = QStringLiteral("DROP TABLE IF EXISTS ") + tabela;
    int randuri = 0;
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        if (aduse) {
            q.open();
            // Set only when rows are fetched; with the rows left on the server the "randuri"
            // counter stays 0.
            randuri = q.recordCount();
        } else {
            // The statement creates its table, which fails if the table already exists, so the
            // previous one goes first. This also clears what an earlier call left in the session.
            // The drop is timed for engine and SQL alike.
            executa(db, sterge);
            q.exec();
        }
    }
    noteaza(state, (aduse ? QStringLiteral("perechi aduse") : QStringLiteral("perechi pe server")) + sufix,
            t.nsecsElapsed() / 1e9);
    state.counters["randuri"] = randuri;
}

void BM_StocToatePerechile_Motor(benchmark::State &state)
{
    platform::Database &db = dateStoc();
    const bool aduse = state.range(0) == 1;
    platform::Query q(db);
    // An empty table name asks for a plain SELECT. The name given here must equal the one passed
    // to masoaraPerechi, otherwise the second iteration would find its table still there.
    q.setSql(StocLaData::construiesteSelectStocLaData(aduse ? QString() : QStringLiteral("stocperechiTMP"), true,
                                                       QString(), false));
    masoaraPerechi(state, db, q, QStringLiteral("stocperechiTMP"), QString());
}

void BM_StocToatePerechile_SQL(benchmark::State &state)
{
    platform::Database &db = dateStoc();
    const bool aduse = state.range(0) == 1;
    platform::Query q(db);
    // The INTO clause is added only for the server-side variant; its table name must match the
    // argument of masoaraPerechi below.
    q.setSql(QStringLiteral("SELECT idreper, idgestiune, sum(cantitate) AS stoc ")
             + (aduse ? QString() : QStringLiteral("INTO TEMPORARY sumeperechiTMP "))
             + QStringLiteral("FROM miscare WHERE datadoc <= :pdata GROUP BY idreper, idgestiune"));
    masoaraPerechi(state, db, q, QStringLiteral("sumeperechiTMP"), QStringLiteral(" SQL"));
}

// ---------------------------------------------------------------- allocation

platform::Database &dateAlocare()
{
    platform::Database &db = conexiune("MERIVALTO_BENCH_DSN_ALOCARE");
    static bool gata = false;
    if (gata)
        return db;
    gata = true;
    // Unlike dateStoc, one row in reperenir is enough to count as filled.
    if (scalar(db, QStringLiteral("SELECT count(*) FROM reperenir")).toInt() == 0) {
        std::fprintf(stderr, "writing %d receipt lines and %d exits...\n", liniiAlocare, iesiriAlocare);
        executa(db, QStringLiteral("SELECT setseed(0.17)"));
        // Pairs: products 1..1000 in warehouses 1 and 2; 50 receipt lines and
        // 50 exits each; ten lines per goods-received note, dated over a year.
        executa(db, QStringLiteral("INSERT INTO gestiune (idgestiune, cod, den) VALUES (1, 'G1', 'G1'), (2, 'G2', 'G2')"));
        executa(db, QStringLiteral("INSERT INTO doc (iddoc, tipdoc, datadoc, stare) SELECT d, 'NIR', "
                                   "date '2024-01-01' + (random() * 365)::int, '2' FROM generate_series(1, %1) AS d")
                        .arg(liniiAlocare / 10));
        executa(db, QStringLiteral("INSERT INTO reperenir (idrepernir, iddoc, idreper, idgestiune, cantrecep, "
                                   "stoc_ramas_recep, um) SELECT i, 1 + (i - 1) / 10, 1 + mod(i - 1, 1000), "
                                   "1 + mod((i - 1) / 1000, 2), q, q, 'BUC' FROM (SELECT i, "
                                   "round((1 + random() * 19)::numeric, 3) AS q FROM generate_series(1, %1) AS i) AS x")
                        .arg(liniiAlocare));
        // One entry movement per receipt line, carrying its idrepernir. The allocation statements
        // rely on this link to get from a movement to the line whose balance it changes.
        executa(db, QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, "
                                   "idtipmiscare, idrepernir) SELECT rn.iddoc, rn.idgestiune, rn.idreper, rn.cantrecep, "
                                   "'BUC', d.datadoc, 1, rn.idrepernir FROM reperenir AS rn "
                                   "INNER JOIN doc AS d ON d.iddoc = rn.iddoc ORDER BY rn.idrepernir"));
        // Exits of 0.2..19 (mean about 90% of the mean receipt line).
        executa(db, QStringLiteral("INSERT INTO doc (iddoc, tipdoc, datadoc, stare) SELECT %1 + d, 'AE', "
                                   "date '2024-01-01' + (random() * 365)::int, '2' FROM generate_series(1, %2) AS d")
                        .arg(liniiAlocare)
                        .arg(iesiriAlocare / 10));
        // Quantities are stored negative. 7 shares no factor with 1,000, so each block of 1,000
        // exits meets every product once, and blocks alternate between the warehouses: exits 1 and
        // 1001 both take product 8, from warehouse 1 and 2. A pair thus receives about 50 x 10.5 =
        // 525 and issues about 50 x 9.2 = 460.
        executa(db, QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare) "
                                   "SELECT %1 + 1 + (i - 1) / 10, 1 + mod((i - 1) / 1000, 2), 1 + mod(i * 7, 1000), "
                                   "-round((0.2 + random() * 18)::numeric, 3), 'BUC', date '2024-06-01', 2 "
                                   "FROM generate_series(1, %2) AS i")
                        .arg(liniiAlocare)
                        .arg(iesiriAlocare));
        executa(db, QStringLiteral("VACUUM ANALYZE"));
    }
    return db;
}

// Restores the state before any allocation: no charges, and every receipt line with its full
// quantity. Any committed step can be followed by this one, but it cannot run inside a transaction
// because of the VACUUMs.
void golesteAlocari(platform::Database &db)
{
    executa(db, QStringLiteral("DELETE FROM miscarestoc"));
    executa(db, QStringLiteral("UPDATE reperenir SET stoc_ramas_recep = cantrecep"));
    // Deleting and updating 100,000 rows leaves as many dead row versions; without the cleanup
    // each run would pay for those of the runs before it.
    executa(db, QStringLiteral("VACUUM ANALYZE reperenir"));
    executa(db, QStringLiteral("VACUUM ANALYZE miscarestoc"));
}

// Times `pas` once per iteration on a database with no charges (cleared
// untimed), and notes its seconds as `nume`.
template <class Pas>
void masoaraAlocare(benchmark::State &state, platform::Database &db, const QString &nume, Pas pas)
{
    // Clearing comes before the step, not after it, so the charges of the last iteration are still
    // in miscarestoc when the callers count them after the loop.
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        golesteAlocari(db);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        pas();
        // The benchmarks using this helper are registered with UseManualTime, so this value is
        // what the library reports; `total` feeds the program's own comparison table.
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        total += t.nsecsElapsed() / 1e9;
    }
    noteaza(state, nume, total);
}

// The engine, exit by exit in id order, ten exits (one document) per transaction.
void BM_Alocare_Motor(benchmark::State &state)
{
    platform::Database &db = dateAlocare();
    // The exits with their product and warehouse, as a document save has them.
    struct Iesire
    {
        int idMiscare, idReper, idGestiune;
        // Kept as text, with the minus sign it has in miscare, so no digits are lost through a
        // floating-point value.
        QString cantitate;
    };
    // Read before the timed step, so the engine is not charged for finding the exits.
    QList<Iesire> iesiri;
    {
        platform::Query q(db);
        // The order decides which receipt each exit consumes. It must stay the same as the order
        // of the running sum over exits in sqlAlocareFifo, or the two sets of charges could not be
        // compared.
        q.setSql(QStringLiteral("SELECT idmiscare, idreper, idgestiune, cantitate FROM miscare WHERE idtipmiscare = 2 "
                                "ORDER BY idmiscare"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            iesiri.append({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asInteger(),
                           q.field(3).asExactText()});
    }
    MotorStoc motor(db, true);
    masoaraAlocare(state, db, QStringLiteral("alocare"), [&] {
        for (int i = 0; i < iesiri.size(); i += 10) {
            platform::Transaction tr(db);
            // qMin covers a last batch shorter than ten.
            for (int k = i; k < qMin(i + 10, int(iesiri.size())); ++k)
                motor.descarcaIesireDinStoc(0, iesiri[k].idMiscare, CantitateStoc::dinText(iesiri[k].cantitate),
                                            MetodaFifo, iesiri[k].idReper, iesiri[k].idGestiune);
            tr.commit();
        }
    });
    state.counters["alocari"] = scalar(db, QStringLiteral("SELECT count(*) FROM miscarestoc")).toDouble();
    // The same rows as the set-based statement below computes.
    executa(db, QStringLiteral("DROP TABLE IF EXISTS alocarimotorTMP"));
    // A copy is needed because BM_Alocare_SQL empties miscarestoc before its own step. Being
    // temporary, the copy is visible there only through the shared connection.
    executa(db, QStringLiteral("CREATE TEMPORARY TABLE alocarimotorTMP AS SELECT * FROM miscarestoc"));
}

// The FIFO charges of every exit, from running sums: entry and exit
// quantities of a product in a warehouse laid end to end, a charge where
// they overlap. Into miscarestoc, or into a table of the same columns.
QString sqlAlocareFifo(const QString &tabela)
{
    // Each row covers the interval from cum - q to cum. Receipts 10 and 5 cover 0-10 and 10-15;
    // exits 4 and 8 cover 0-4 and 4-12. The overlaps give charges -4 (6 left), -6 (0 left) and -2
    // (3 left). Strict comparisons keep intervals that merely touch from producing zero charges.
    // The orderings end in a unique id because equal sort keys would share one running sum.
    // Receipt dates only order the receipts; they are not compared with the exits' dates. An exit
    // quantity beyond the total received gets no charge.
    return QStringLiteral("INSERT INTO ") + tabela
           + QStringLiteral(
               " (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas, idmetodastoc) "
               "WITH e AS (SELECT m.idmiscare, rn.idreper, rn.idgestiune, rn.cantrecep AS q, "
               "sum(rn.cantrecep) OVER (PARTITION BY rn.idreper, rn.idgestiune "
               "ORDER BY d.datadoc, d.iddoc, rn.idrepernir) AS cum "
               "FROM reperenir AS rn INNER JOIN doc AS d ON d.iddoc = rn.iddoc "
               "INNER JOIN miscare AS m ON m.idrepernir = rn.idrepernir AND m.idtipmiscare = 1 "
               "WHERE d.tipdoc IN ('NIR', 'BT') AND d.stare <> 'A'), "
               "x AS (SELECT idmiscare, idreper, idgestiune, -cantitate AS q, "
               "sum(-cantitate) OVER (PARTITION BY idreper, idgestiune ORDER BY idmiscare) AS cum "
               "FROM miscare WHERE idtipmiscare = 2) "
               "SELECT e.idmiscare, x.idmiscare, -(LEAST(e.cum, x.cum) - GREATEST(e.cum - e.q, x.cum - x.q)), "
               "e.cum - LEAST(e.cum, x.cum), 1 FROM e INNER JOIN x ON e.idreper = x.idreper "
               "AND e.idgestiune = x.idgestiune AND e.cum - e.q < x.cum AND x.cum - x.q < e.cum");
}

// Plain SQL given every exit at once: the charges in one statement, the
// balances from them in a second.
void BM_Alocare_SQL(benchmark::State &state)
{
    platform::Database &db = dateAlocare();
    masoaraAlocare(state, db, QStringLiteral("alocare SQL"), [&] {
        platform::Transaction tr(db);
        // Must come first: the balances below are summed from the rows written here.
        executa(db, sqlAlocareFifo(QStringLiteral("miscarestoc")));
        // Charges are negative, so they are added: a line of 10 with charges -4 and -6 ends at 0.
        // Lines without charges are absent from the subquery and keep the full balance set by
        // golesteAlocari.
        executa(db, QStringLiteral("UPDATE reperenir AS rn SET stoc_ramas_recep = rn.cantrecep + a.s "
                                   "FROM (SELECT m.idrepernir, sum(ms.cantitate_iesire) AS s FROM miscarestoc AS ms "
                                   "INNER JOIN miscare AS m ON m.idmiscare = ms.idmiscare_intrare "
                                   "GROUP BY m.idrepernir) AS a WHERE a.idrepernir = rn.idrepernir"));
        tr.commit();
    });
    state.counters["alocari"] = scalar(db, QStringLiteral("SELECT count(*) FROM miscarestoc")).toDouble();
    // The engine's copy exists only if BM_Alocare_Motor ran earlier in this process, which a
    // benchmark filter can prevent. The name is in lower case because PostgreSQL folds the
    // unquoted alocarimotorTMP that way.
    if (!scalar(db, QStringLiteral("SELECT to_regclass('pg_temp.alocarimotortmp')")).isEmpty()) {
        // Counts rows found on one side only, so 0 means both methods charged alike. A charge that
        // differs just in stoc_ramas counts twice, once from each side.
        state.counters["diferente"] = scalar(db, QStringLiteral(
            "SELECT count(*) FROM ((SELECT idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas "
            "FROM alocarimotorTMP EXCEPT SELECT idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas "
            "FROM miscarestoc) UNION ALL (SELECT idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas "
            "FROM miscarestoc EXCEPT SELECT idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas "
            "FROM alocarimotorTMP)) AS d")).toDouble();
    }
}

// Plain SQL exit by exit, knowing the answer beforehand: only the writes an
// allocation cannot avoid (the balance update and the charge row of every
// line consumed), ten exits per transaction as for the engine.
void BM_Alocare_SQLScrieri(benchmark::State &state)
{
    platform::Database &db = dateAlocare();
    struct Rand
    {
        // Ids of the entry movement, the exit movement and the receipt line behind the entry.
        int intrare, iesire, linie;
        QString cantitate, stocRamas;
    };
    QList<Rand> randuri;
    {
        executa(db, QStringLiteral("DROP TABLE IF EXISTS alocarififoTMP"));
        executa(db, QStringLiteral("CREATE TEMPORARY TABLE alocarififoTMP (LIKE miscarestoc)"));
        // The answer can be worked out before miscarestoc is cleared, since the statement reads
        // received quantities and movements, not remaining balances or existing charges.
        executa(db, sqlAlocareFifo(QStringLiteral("alocarififoTMP")));
        platform::Query q(db);
        // Sorting by exit keeps the charges of one exit next to each other; the batching below
        // recognises a new exit only by a change of id.
        q.setSql(QStringLiteral("SELECT a.idmiscare_intrare, a.idmiscare_iesire, m.idrepernir, a.cantitate_iesire, "
                                "a.stoc_ramas FROM alocarififoTMP AS a INNER JOIN miscare AS m "
                                "ON m.idmiscare = a.idmiscare_intrare ORDER BY a.idmiscare_iesire, a.stoc_ramas DESC"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            randuri.append({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asInteger(),
                            q.field(3).asExactText(), q.field(4).asExactText()});
    }
    masoaraAlocare(state, db, QStringLiteral("alocare SQL scrieri"), [&] {
        platform::Query sold(db);
        // The quantity bound here is negative, so the addition lowers the balance.
        sold.setSql(QStringLiteral("UPDATE reperenir SET stoc_ramas_recep = stoc_ramas_recep + :pcantitate_iesire "
                                   "WHERE idrepernir = :pidrepernir"));
        platform::Query alocare(db);
        alocare.setSql(QStringLiteral("INSERT INTO miscarestoc (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, "
                                      "stoc_ramas, idmetodastoc) VALUES (:pidmiscare_intrare, :pidmiscare_iesire, "
                                      ":pcantitate_iesire, :pstoc_ramas, 1)"));
        // Shared by both loops: the inner one advances it, the outer one opens a new transaction
        // wherever it stopped.
        int i = 0;
        while (i < randuri.size()) {
            // ten exits per transaction
            platform::Transaction tr(db);
            int iesiri = 0;
            int ultima = -1;
            for (; i < randuri.size(); ++i) {
                const Rand &r = randuri.at(i);
                if (r.iesire != ultima) {
                    // The break skips ++i, so the first row of the eleventh exit is left for the
                    // next transaction. If ten exits have 13 charges, rows 0..12 are committed and
                    // the next batch starts at row 13. An exit's charges are therefore never split
                    // across transactions.
                    if (++iesiri > 10)
                        break;
                    ultima = r.iesire;
                }
                sold.setParam(QStringLiteral("pcantitate_iesire"), r.cantitate);
                sold.setParam(QStringLiteral("pidrepernir"), r.linie);
                sold.exec();
                alocare.setParam(QStringLiteral("pidmiscare_intrare"), r.intrare);
                alocare.setParam(QStringLiteral("pidmiscare_iesire"), r.iesire);
                alocare.setParam(QStringLiteral("pcantitate_iesire"), r.cantitate);
                alocare.setParam(QStringLiteral("pstoc_ramas"), r.stocRamas);
                alocare.exec();
            }
            tr.commit();
        }
    });
    state.counters["alocari"] = scalar(db, QStringLiteral("SELECT count(*) FROM miscarestoc")).toDouble();
}

// The rebuild of warehouse 1 (about half of the movements) from scratch: every
// exit charged again in date order, one transaction.
void BM_Refacere_Motor(benchmark::State &state)
{
    platform::Database &db = dateAlocare();
    masoaraAlocare(state, db, QStringLiteral("refacere gestiune"), [&] {
        platform::Transaction tr(db);
        // The start date lies before every date dateAlocare writes, the earliest being 2024-01-01.
        MotorStoc(db, true).refaStocGestiune(1, QDate(2001, 1, 1), true);
        tr.commit();
    });
    // Warehouse 1 holds 50,000 entries and as many exits, so 100,000 is the expected count on
    // freshly seeded data.
    state.counters["miscari"] = scalar(db, QStringLiteral("SELECT count(*) FROM miscare WHERE idgestiune = 1")).toDouble();
    // No filter on the warehouse is needed, as all charges were cleared before the rebuild.
    state.counters["alocari"] = scalar(db, QStringLiteral("SELECT count(*) FROM miscarestoc")).toDouble();
}

// Benchmarks run in the order registered here, and BM_Alocare_Motor has to precede BM_Alocare_SQL
// for the comparison of their charges to take place.
BENCHMARK(BM_StocProdusGestiune_Motor)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_StocProdusGestiune_SQL)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_StocProdusToateGestiunile_Motor)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_StocProdusToateGestiunile_SQL)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_StocProdus_MotorDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3);
// Arg(0) leaves the rows on the server, Arg(1) fetches them. The iteration count is fixed because
// one pass already aggregates millions of movements.
BENCHMARK(BM_StocToatePerechile_Motor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StocToatePerechile_SQL)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
// UseManualTime belongs with the SetIterationTime call in masoaraAlocare; the two must be kept or
// removed together.
BENCHMARK(BM_Alocare_Motor)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Alocare_SQL)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Alocare_SQLScrieri)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Refacere_Motor)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// Pairs the noted times by label. The labels must equal, character for character, those passed to
// noteaza, including the " SQL" suffix added in masoaraPerechi; a mismatch raises no error, the
// row is just missing from the table.
void tiparesteRapoarte()
{
    const QMap<QString, double> &t = timpi();
    const struct
    {
        const char *text, *motor, *sql;
    } comparatii[] = {
        {"stoc produs/gestiune, citire directa", "produs/gestiune, direct", "produs/gestiune SQL"},
        {"stoc produs/gestiune, tabela de lucru", "produs/gestiune, tabela de lucru", "produs/gestiune SQL"},
        {"stoc produs/toate gest., citire directa", "produs/toate, direct", "produs/toate SQL"},
        {"stoc produs/toate gest., tabela de lucru", "produs/toate, tabela de lucru", "produs/toate SQL"},
        {"stoc toate perechile, randuri aduse", "perechi aduse", "perechi aduse SQL"},
        {"stoc toate perechile, tabela pe server", "perechi pe server", "perechi pe server SQL"},
        {"alocare 100.000 iesiri, fata de o instructiune", "alocare", "alocare SQL"},
        {"alocare 100.000 iesiri, fata de scrieri", "alocare", "alocare SQL scrieri"},
        {"refacere gestiunea 1 (jumatate din date), fata de alocarea SQL a tuturor", "refacere gestiune", "alocare SQL"},
    };
    std::printf("\n%-48s %14s %14s %8s\n", "", "motor", "SQL", "raport");
    for (const auto &c : comparatii) {
        const double motor = t.value(QString::fromLatin1(c.motor), 0);
        const double sql = t.value(QString::fromLatin1(c.sql), 0);
        // A time is 0 when its benchmark was not run, so such rows are skipped and the division
        // never has a zero divisor. The ratio is engine over SQL: 6 ms against 3 ms prints 2.00x.
        if (motor > 0 && sql > 0)
            std::printf("%-48s %12.3fms %12.3fms %7.2fx\n", c.text, motor * 1e3, sql * 1e3, motor / sql);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rezultat = bench::ruleazaBenchmarks(argc, argv);
    // The table is printed only after a successful run, and the result is passed on as the exit
    // code for the calling script.
    if (rezultat == 0)
        tiparesteRapoarte();
    return rezultat;
}
