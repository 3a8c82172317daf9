// The stock situation on a company with 5,000,000 movements (50,000 products,
// 5 warehouses), each measure beside the plain SQL doing the same work in the
// same run: the rebuild of a warehouse of 100,000 and of 1,000,000
// movements, the stock list at a date valued at the last entry price (beside
// the aggregate alone and the aggregate with that price), the
// FIFO batch valuation over the first three warehouses (2,700,000
// movements) and the stock card of a product with 20,000 movements. Run
// through scripts/bench-stock-situation, which starts a throw-away server
// with the company database MERIVALTO_BENCH_DSN_SITUATIE.
#include "parolaBench.h"
#include "salvareBench.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "stock/listaStocuri.h"
#include "stock/motorStoc.h"
#include "platform/ui/widgets.h"
#include "stock/situatieStocuri.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>
#include <QDate>
#include <QElapsedTimer>

using salvarebench::executa;
using salvarebench::scalar;

namespace {

// Movements per warehouse; the first three hold 2,700,000.
constexpr int miscariGestiune[] = {100000, 1000000, 1600000, 1150000, 1150000};
// Products get the ids 1 to 50,000. Product 1 is set apart for the stock card, so scrieDate draws
// the others at random from 2 upwards.
constexpr int produse = 50000;
// The date the program's lists are asked for. The plain SQL below writes the same day out as
// '2024-06-30'; change them together, or the two sides of a ratio no longer work on the same
// movements.
const QString dataLista = QStringLiteral("30.06.2024");

// Seconds per iteration, by measure. Each benchmark writes its mean under a text key and
// tiparesteRaport reads it back under the same text, so a key renamed in one place silently drops
// its row from the report. This map is separate from the one the save benchmarks use.
QMap<QString, double> &timpi()
{
    static QMap<QString, double> t;
    return t;
}

// Reads the clock without stopping it, so two calls on one timer give slightly different values.
double secunde(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

// Receipt lines (a third of the movements, ten per note, with prices) and
// exits (the rest, ten per document, about 90% of what came in), dated over
// two years. In warehouse 2 every 50th movement is of product 1 (code X1),
// 20,000 movements for its stock card.
void scrieDate(platform::Database &db)
{
    // Ids are given explicitly throughout, so that later statements can compute which document or
    // receipt line a row belongs to instead of looking it up.
    std::fprintf(stderr, "writing 5,000,000 movements...\n");
    // A fixed seed makes random() repeat the same sequence in this session, so every newly
    // generated database gets the same quantities, prices and dates as long as the statements keep
    // their order.
    executa(db, QStringLiteral("SELECT setseed(0.23)"));
    executa(db, QStringLiteral("INSERT INTO um (um) VALUES ('BUC') ON CONFLICT DO NOTHING"));
    executa(db, QStringLiteral("INSERT INTO gestiune (idgestiune, cod, den) SELECT g, 'G' || g, 'Gestiunea ' || g "
                               "FROM generate_series(1, 5) AS g"));
    executa(db, QStringLiteral("INSERT INTO denreper (iddenreper, denreper_ro) SELECT p, 'Produsul ' || p "
                               "FROM generate_series(1, %1) AS p").arg(produse));
    executa(db, QStringLiteral("INSERT INTO nomenclator (idreper, iddenreper, cod, um) SELECT p, p, "
                               "CASE WHEN p = 1 THEN 'X1' ELSE 'P' || p END, 'BUC' FROM generate_series(1, %1) AS p")
                    .arg(produse));
    executa(db, QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva) SELECT p, g, 10, 1 "
                               "FROM generate_series(1, %1) AS p, generate_series(1, 5) AS g").arg(produse));
    // The product of row i, as SQL text. In warehouse 2, rows 50, 100, 150 and so on are product
    // 1; the rest get 2 + (0 to 49,998), that is 2 to 50,000, so product 1 has no movements in the
    // other warehouses. Its three placeholders must be filled before the text goes into a larger
    // statement, or that statement's own arg() calls would replace them.
    const QString produs = QStringLiteral("CASE WHEN %1 = 2 AND mod(i, 50) = 0 THEN 1 "
                                          "ELSE 2 + mod((random() * %2)::int, %3) END");
    // The last document id and the last receipt line id handed out so far. They carry over from
    // one warehouse to the next, so that the explicit ids never collide.
    int doc = 0, linie = 0;
    for (int g = 1; g <= 5; ++g) {
        const int n = miscariGestiune[g - 1];
        // Integer division: warehouse 1 has 100,000 / 3 = 33,333 receipt lines and 66,667 exits.
        const int intrari = n / 3;
        const int iesiri = n - intrari;
        // The notes come first because their dates are drawn here and the movements copy them. The
        // offset is 0 to 700 days, so the last possible date is 2024-12-01.
        executa(db, QStringLiteral("INSERT INTO doc (iddoc, tipdoc, nrdoc, datadoc, stare) SELECT %1 + k, 'NIR', "
                                   "'N' || (%1 + k), date '2023-01-01' + (random() * 700)::int, '2' "
                                   "FROM generate_series(1, %2) AS k").arg(doc).arg(intrari / 10));
        executa(db, QStringLiteral("INSERT INTO reperenir (idrepernir, iddoc, idreper, idgestiune, cantrecep, "
                                   "stoc_ramas_recep, um, pretftvarecep, pretctvarecep, cotatvarecep, pretftvafurniz, "
                                   "cotatvafurniz, codvaluta) SELECT %1 + i, %2 + 1 + (i - 1) / 10, %3, %4, q, q, 'BUC', "
                                   "pret, round(pret * 1.19, 2), 19, pret, 19, 'RON' FROM (SELECT i, "
                                   "round((1 + random() * 29)::numeric, 3) AS q, round((1 + random() * 99)::numeric, 2) "
                                   "AS pret FROM generate_series(1, %5) AS i) AS x")
                        .arg(linie).arg(doc).arg(produs.arg(g).arg(produse - 2).arg(produse - 1)).arg(g).arg(intrari));
        // Each entry movement is copied from its receipt line and takes the date of its note. The
        // idrepernir it carries is the link by which charges are later traced back to the batch.
        executa(db, QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, "
                                   "idtipmiscare, idrepernir) SELECT rn.iddoc, rn.idgestiune, rn.idreper, rn.cantrecep, "
                                   "'BUC', d.datadoc, 1, rn.idrepernir FROM reperenir AS rn "
                                   "INNER JOIN doc AS d ON d.iddoc = rn.iddoc WHERE rn.idgestiune = %1 "
                                   "ORDER BY rn.idrepernir").arg(g));
        // Moved on before the exits are written: their documents continue the numbering after the
        // notes just inserted. In warehouse 1 the notes take 1 to 3,333 and the exit documents
        // start at 3,334.
        doc += intrari / 10;
        linie += intrari;
        executa(db, QStringLiteral("INSERT INTO doc (iddoc, tipdoc, nrdoc, datadoc, stare) SELECT %1 + k, 'AE', "
                                   "'A' || (%1 + k), date '2023-01-01' + (random() * 700)::int, '2' "
                                   "FROM generate_series(1, %2) AS k").arg(doc).arg(iesiri / 10));
        // Exits are stored as negative quantities, from -0.2 to -27.4, so that a plain sum over
        // miscare gives the stock. They carry no idrepernir: which batch an exit consumes is
        // settled only by the rebuild, in miscarestoc.
        executa(db, QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare) "
                                   "SELECT d.iddoc, %1, x.p, x.q, 'BUC', d.datadoc, 2 FROM (SELECT i, %2 AS p, "
                                   "-round((0.2 + random() * 27.2)::numeric, 3) AS q FROM generate_series(1, %3) AS i) AS x "
                                   "INNER JOIN doc AS d ON d.iddoc = %4 + 1 + (x.i - 1) / 10")
                        .arg(g).arg(produs.arg(g).arg(produse - 2).arg(produse - 1)).arg(iesiri).arg(doc));
        doc += iesiri / 10;
    }
    // Refreshes the planner's statistics after the bulk load. PostgreSQL refuses VACUUM inside a
    // transaction block, so scrieDate must not be called within a platform::Transaction.
    executa(db, QStringLiteral("VACUUM ANALYZE"));
}

// Opens the company database into the main window's connection, which all the benchmarks use, and
// sets the user and the options before any window is shown. On an empty database it also generates
// the data and charges the exits.
void deschide()
{
    TprincipalFM *p = principalFM();
    platform::Database &db = p->facturareDB;
    db.setParams(qEnvironmentVariable("MERIVALTO_BENCH_DSN_SITUATIE"), QStringLiteral("postgres"), parola());
    db.open();
    p->numeUtilizator = QStringLiteral("bench");
    p->esteConectat = true;
    p->optiune2 = 1;
    platform::formatSettings() = utilityFM()->setariFormat;
    // Movements already present mean that both the generation and the first rebuild are skipped. A
    // change to scrieDate therefore takes effect only on an empty database.
    if (scalar(db, QStringLiteral("SELECT count(*) FROM miscare")).toInt() > 0)
        return;
    scrieDate(db);
    // The charges of every warehouse, by the rebuild itself.
    for (int g = 1; g <= 5; ++g) {
        // Each warehouse is rebuilt in its own transaction, and the printed time includes the
        // commit.
        QElapsedTimer t;
        t.start();
        platform::Transaction tr(db);
        MotorStoc(db, true).refaStocGestiune(g, QDate(2001, 1, 1), true);
        tr.commit();
        std::fprintf(stderr, "rebuild of warehouse %d (%d movements): %.2f s\n", g, miscariGestiune[g - 1], secunde(t));
    }
    // The rebuilds have just written the charges and the balances, so the statistics gathered in
    // scrieDate no longer describe those tables.
    executa(db, QStringLiteral("VACUUM ANALYZE"));
}

// ---------------------------------------------------------------- rebuild

// Arg: the warehouse (1: 100,000 movements, 2: 1,000,000).
void BM_Refacere(benchmark::State &state)
{
    // The time reported is the one handed to SetIterationTime, which covers the rebuild and its
    // commit but not the preparation.
    platform::Database &db = principalFM()->facturareDB;
    const int g = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        // Every balance off (as received): the rebuild deletes every charge,
        // charges every exit again and writes every balance.
        state.PauseTiming();
        // Without this reset, the second iteration would start from the balances the first one had
        // already written.
        executa(db, QStringLiteral("UPDATE reperenir SET stoc_ramas_recep = cantrecep WHERE idgestiune = %1").arg(g));
        // The update leaves a dead version of every row it touched. Clearing them lets each
        // iteration start from a table in a similar state.
        executa(db, QStringLiteral("VACUUM ANALYZE reperenir"));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        platform::Transaction tr(db);
        MotorStoc(db, true).refaStocGestiune(g, QDate(2001, 1, 1), true);
        tr.commit();
        total += secunde(t);
        state.SetIterationTime(secunde(t));
    }
    // Gives the keys "refacere 1" and "refacere 2", which the report looks up.
    timpi()[QStringLiteral("refacere %1").arg(g)] = total / state.iterations();
    state.counters["miscari"] = miscariGestiune[g - 1];
}

// The plain SQL that charges the same warehouse oldest entry first: each
// exit's running total set against the entries' running totals, with no
// date limit and no goods given back (so not the same answer, the same
// amount of work), rolled back.
void BM_Refacere_SQL(benchmark::State &state)
{
    platform::Database &db = principalFM()->facturareDB;
    const int g = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The rollback puts back the charges committed by BM_Refacere, so every iteration deletes
        // the same rows and the batch valuation that runs later still finds the program's charges.
        // The clock is read before the rollback happens.
        platform::Transaction tr(db); // rolled back when it goes out of scope
        executa(db, QStringLiteral("DELETE FROM miscarestoc AS ms USING miscare AS m WHERE m.idmiscare = ms.idmiscare_iesire "
                                   "AND m.idgestiune = %1").arg(g));
        // Entries and exits of a product are laid end to end as intervals (sus - q, sus], and each
        // overlap is one charge. Entries of 10 and 5 end at 10 and 15; exits of 8 and 4 end at 8
        // and 12. The first exit takes 8 from the first entry and leaves 2; the second takes those
        // 2, then 2 from the second entry, leaving 3. The strict comparisons keep out intervals
        // that only touch. Whatever exits exceed all the entries overlaps nothing and gets no
        // charge.
        executa(db, QStringLiteral(
                        "INSERT INTO miscarestoc (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas, idmetodastoc) "
                        "WITH e AS (SELECT me.idmiscare, rn.idreper, rn.cantrecep AS q, sum(rn.cantrecep) OVER "
                        "(PARTITION BY rn.idreper ORDER BY d.datadoc, d.iddoc, rn.idrepernir) AS sus FROM reperenir AS rn "
                        "INNER JOIN doc AS d ON d.iddoc = rn.iddoc INNER JOIN miscare AS me ON me.idrepernir = rn.idrepernir "
                        "AND me.idtipmiscare = 1 WHERE rn.idgestiune = %1), "
                        "x AS (SELECT m.idmiscare, m.idreper, -m.cantitate AS q, sum(-m.cantitate) OVER "
                        "(PARTITION BY m.idreper ORDER BY m.datadoc, m.idmiscare) AS sus FROM miscare AS m "
                        "WHERE m.idgestiune = %1 AND m.idtipmiscare = 2) "
                        "SELECT e.idmiscare, x.idmiscare, -(LEAST(e.sus, x.sus) - GREATEST(e.sus - e.q, x.sus - x.q)), "
                        "e.sus - LEAST(e.sus, x.sus), 1 FROM x INNER JOIN e ON e.idreper = x.idreper "
                        "AND e.sus - e.q < x.sus AND x.sus - x.q < e.sus").arg(g));
        // Charges are negative, so they are added: 10 - 8 - 2 = 0 and 5 - 2 = 3 in the example
        // above. The table is joined to itself so that the LEFT JOIN also reaches batches without
        // charges, whose balance goes back to the full quantity received.
        executa(db, QStringLiteral("UPDATE reperenir AS rn SET stoc_ramas_recep = rn.cantrecep + COALESCE(s.luat, 0) "
                                   "FROM reperenir AS r LEFT JOIN (SELECT me.idrepernir, sum(ms.cantitate_iesire) AS luat "
                                   "FROM miscarestoc AS ms INNER JOIN miscare AS me ON me.idmiscare = ms.idmiscare_intrare "
                                   "WHERE me.idgestiune = %1 GROUP BY me.idrepernir) AS s ON s.idrepernir = r.idrepernir "
                                   "WHERE r.idrepernir = rn.idrepernir AND rn.idgestiune = %1").arg(g));
        total += secunde(t);
        state.SetIterationTime(secunde(t));
    }
    timpi()[QStringLiteral("refacere SQL %1").arg(g)] = total / state.iterations();
}

// ---------------------------------------------------------------- stock list

listaStocuri::Cerere cerere(listaStocuri::Evaluare evaluare, QList<int> gestiuni)
{
    // Sets only the date, the warehouses and the valuation; the other fields of the request keep
    // their defaults.
    listaStocuri::Cerere c;
    c.data = dataLista;
    c.gestiuni = gestiuni;
    c.evaluare = evaluare;
    return c;
}

// The stock list of the five warehouses at the last entry price: the
// working table filled as the window fills it.
void BM_ListaStocPretIntrare(benchmark::State &state)
{
    const listaStocuri::Cerere c = cerere(listaStocuri::Evaluare::Intrare, {1, 2, 3, 4, 5});
    // The table is created again before every fill, and a failed creation stops the fill from
    // being tried.
    const auto umple = [&c] {
        return listaStocuri::creeazaTabelaStocuriTemp() && listaStocuri::incarcaStocuriLaData(c);
    };
    if (!umple()) // once untimed, as for the plain SQL: each measure on a warm connection
        state.SkipWithError("the stock list failed");
    // One timer spans all the iterations and is divided by their number afterwards, so nothing
    // untimed may be put inside the loop.
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        if (!umple())
            state.SkipWithError("the stock list failed");
    }
    timpi()[QStringLiteral("lista")] = secunde(t) / state.iterations();
    // Counted after the time has been noted, on the table left by the last fill.
    state.counters["randuri"] =
        scalar(principalFM()->facturareDB, QStringLiteral("SELECT count(*) FROM stocuritemp")).toDouble();
}

// The plain SQL beside the stock list, each into a table, each run once
// untimed first: the aggregate alone (stock per product and warehouse at the
// date), and the same with the price of the newest receipt line dated by then.
void masoaraListaSql(benchmark::State &state, const QString &nume, const QString &select)
{
    // `nume` is the key in timpi() and `select` is appended as it stands to CREATE TABLE AS, so it
    // must be a single query. Dropping the previous table belongs to the measured time, and
    // without it the second CREATE would fail.
    platform::Database &db = principalFM()->facturareDB;
    const auto umple = [&] {
        executa(db, QStringLiteral("DROP TABLE IF EXISTS sumeTMP"));
        executa(db, QStringLiteral("CREATE TEMPORARY TABLE sumeTMP AS ") + select);
    };
    umple();
    QElapsedTimer t;
    t.start();
    for (auto _ : state)
        umple();
    timpi()[nume] = secunde(t) / state.iterations();
}

// Used both as a whole query and as a subquery in parentheses, so it must stay without a final
// semicolon. The date is inclusive.
const QString sumeLaData = QStringLiteral(
    "SELECT idreper, idgestiune, sum(cantitate) AS stoc FROM miscare WHERE datadoc <= '2024-06-30' "
    "GROUP BY idreper, idgestiune");

void BM_ListaStoc_SQL(benchmark::State &state)
{
    masoaraListaSql(state, QStringLiteral("lista SQL"), sumeLaData);
}

void BM_ListaStocPretIntrare_SQL(benchmark::State &state)
{
    // DISTINCT ON keeps the first row of each product and warehouse in the ORDER BY, so the
    // highest document id wins, then the highest line id: with notes 12 and 40 both dated in time,
    // the price comes from note 40. The LEFT JOIN keeps stock that has no receipt line by that
    // date, with a null price.
    masoaraListaSql(state, QStringLiteral("lista pret SQL"),
                    QStringLiteral("SELECT s.idreper, s.idgestiune, s.stoc, u.pretftvarecep, u.cotatvarecep, u.codvaluta "
                                   "FROM (") + sumeLaData + QStringLiteral(
                                   ") AS s LEFT JOIN (SELECT DISTINCT ON (rn.idreper, rn.idgestiune) rn.idreper, "
                                   "rn.idgestiune, rn.pretftvarecep, rn.cotatvarecep, rn.codvaluta FROM reperenir AS rn "
                                   "INNER JOIN doc AS d ON d.iddoc = rn.iddoc WHERE d.datadoc <= '2024-06-30' "
                                   "ORDER BY rn.idreper, rn.idgestiune, rn.iddoc DESC, rn.idrepernir DESC) AS u "
                                   "USING (idreper, idgestiune)"));
}

// Batch by batch over warehouses 1 to 3.
void BM_EvaluareFifo(benchmark::State &state)
{
    // Uses the same two calls as the stock list, with another valuation and three warehouses.
    // There is no untimed first fill here.
    const listaStocuri::Cerere c = cerere(listaStocuri::Evaluare::Fifo, {1, 2, 3});
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        if (!listaStocuri::creeazaTabelaStocuriTemp() || !listaStocuri::incarcaStocuriLaData(c))
            state.SkipWithError("the valuation failed");
    }
    timpi()[QStringLiteral("fifo")] = secunde(t) / state.iterations();
    state.counters["loturi"] =
        scalar(principalFM()->facturareDB, QStringLiteral("SELECT count(*) FROM stocuritemp")).toDouble();
}

// The plain sum of what every batch received less its charges by the date.
void BM_EvaluareFifo_SQL(benchmark::State &state)
{
    platform::Database &db = principalFM()->facturareDB;
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        executa(db, QStringLiteral("DROP TABLE IF EXISTS loturiTMP"));
        // The join repeats a batch's receipt line once per charge, hence max() for its quantity
        // and price and sum() only for the charges. The date limit on exits sits in the join
        // condition, not in WHERE, so that a batch with no charge by then is kept whole. A batch
        // of 10 charged 8 before the date and 2 after it counts as 10 - 8 = 2.
        executa(db, QStringLiteral(
                        "CREATE TEMPORARY TABLE loturiTMP AS SELECT me.idrepernir, max(rn.cantrecep) + "
                        "COALESCE(sum(ms.cantitate_iesire), 0) AS cantitate, max(rn.pretftvarecep) AS pret "
                        "FROM miscare AS me INNER JOIN reperenir AS rn ON rn.idrepernir = me.idrepernir "
                        "LEFT JOIN miscarestoc AS ms ON ms.idmiscare_intrare = me.idmiscare AND ms.idmiscare_iesire IN "
                        "(SELECT idmiscare FROM miscare WHERE datadoc <= '2024-06-30') "
                        "WHERE me.idtipmiscare = 1 AND me.idgestiune IN (1, 2, 3) AND me.datadoc <= '2024-06-30' "
                        "GROUP BY me.idrepernir"));
    }
    timpi()[QStringLiteral("fifo SQL")] = secunde(t) / state.iterations();
}

// ---------------------------------------------------------------- stock card

// Product X1 in warehouse 2 over the two years, from a click on the box.
void BM_FisaMagazie(benchmark::State &state)
{
    // Drives the window as a user would: choose the warehouse and the product, list the stock,
    // select the row, then open the card.
    TsituatieStocuriFM *s = situatieStocuriFM();
    s->show();
    QApplication::processEvents();
    s->dataEB->setText(QStringLiteral("31.12.2025"));
    // Ticks only the second item of the list, which has to be warehouse 2, the one where product
    // X1 has its movements.
    for (int i = 0; i < s->gestiuniLV->itemCount(); ++i)
        s->gestiuniLV->item(i)->setCheckState(0, i == 1 ? Qt::Checked : Qt::Unchecked);
    s->codProdusEB->setText(QStringLiteral("X1"));
    s->pretNomenclatorRB->setChecked(true);
    s->BitBtn3->click();
    // The card needs this one row to select. Returning here leaves "fisa" unset, so the report
    // omits its line.
    if (s->stocLV->itemCount() != 1) {
        state.SkipWithError("the product is not listed");
        return;
    }
    s->stocLV->selectRow(0);
    // This range is wider than the generated dates, so no movement of the product is left out.
    s->dataStartEB->setText(QStringLiteral("01.01.2023"));
    s->dataFinalEB->setText(QStringLiteral("31.12.2025"));
    QElapsedTimer t;
    t.start();
    int randuri = 0;
    for (auto _ : state) {
        // The box reports only a change of state, so it must be unticked again before the next
        // iteration; otherwise ticking it would do nothing.
        s->CheckBox1->setChecked(true);
        QApplication::processEvents();
        // Pauses the benchmark library's clock only. The timer t goes on running, so the figure in
        // the report also covers counting the lines and unticking the box.
        state.PauseTiming();
        randuri = s->fisaMagazieLV->itemCount();
        s->CheckBox1->setChecked(false);
        state.ResumeTiming();
    }
    timpi()[QStringLiteral("fisa")] = secunde(t) / state.iterations();
    state.counters["randuri"] = randuri;
}

// The plain query: the product's movements in the warehouse with a running balance.
void BM_FisaMagazie_SQL(benchmark::State &state)
{
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    // The ids 1 and 2 stand for product X1 and warehouse 2. In the window's ORDER BY, idmiscare
    // separates movements of the same day; by date alone they would be peers and all show the
    // balance at the end of that day.
    q.setSql(QStringLiteral("SELECT m.datadoc, d.tipdoc, d.nrdoc, m.cantitate, m.um, sum(m.cantitate) OVER "
                            "(ORDER BY m.datadoc, m.idmiscare) AS sold FROM miscare AS m INNER JOIN doc AS d "
                            "ON d.iddoc = m.iddoc WHERE m.idreper = 1 AND m.idgestiune = 2 ORDER BY m.datadoc, m.idmiscare"));
    QElapsedTimer t;
    t.start();
    int randuri = 0;
    for (auto _ : state) {
        q.open();
        randuri = q.recordCount();
    }
    timpi()[QStringLiteral("fisa SQL")] = secunde(t) / state.iterations();
    state.counters["randuri"] = randuri;
}

// Benchmarks run in the order they are registered. The argument is a warehouse number, used as an
// index into miscariGestiune, and the report has rows only for 1 and 2. UseManualTime makes the
// library take the seconds given to SetIterationTime.
BENCHMARK(BM_Refacere)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Refacere_SQL)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
// The iteration count is fixed so that the library does not choose one itself by repeating runs
// that may take seconds.
BENCHMARK(BM_ListaStocPretIntrare)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_ListaStoc_SQL)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_ListaStocPretIntrare_SQL)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_EvaluareFifo)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_EvaluareFifo_SQL)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_FisaMagazie)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FisaMagazie_SQL)->Unit(benchmark::kMillisecond)->Iterations(5);

// Prints each program time beside its SQL time and their ratio, where a value above 1 means the
// program is slower. "lista" appears twice because one program time is set against two queries,
// the sum alone and the sum with the price.
void tiparesteRaport()
{
    const QMap<QString, double> &t = timpi();
    std::printf("\n%-52s %12s %12s %8s\n", "", "program", "SQL", "raport");
    for (const auto &[text, program, sql] :
         {std::tuple{"refacere gestiune, 100.000 miscari", "refacere 1", "refacere SQL 1"},
          std::tuple{"refacere gestiune, 1.000.000 miscari", "refacere 2", "refacere SQL 2"},
          std::tuple{"lista stocuri la data, pret de intrare, 5.000.000", "lista", "lista SQL"},
          std::tuple{"  fata de suma cu ultimul pret de intrare", "lista", "lista pret SQL"},
          std::tuple{"evaluare FIFO pe loturi, 2.700.000", "fifo", "fifo SQL"},
          std::tuple{"fisa de magazie, 20.000 miscari", "fisa", "fisa SQL"}}) {
        const double p = t.value(QString::fromLatin1(program), 0);
        const double s = t.value(QString::fromLatin1(sql), 0);
        // A measure that was filtered out or stopped early is missing from the map and reads as 0;
        // skipping its row also avoids dividing by zero.
        if (p > 0 && s > 0)
            std::printf("%-52s %10.3f s %10.3f s %7.2fx\n", text, p, s, p / s);
    }
    // Shows how the rebuild grows with the data: a factor near 10 means time proportional to the
    // movements, and a clearly larger one means it grows faster than they do.
    const double r1 = t.value(QStringLiteral("refacere 1"), 0), r2 = t.value(QStringLiteral("refacere 2"), 0);
    if (r1 > 0 && r2 > 0)
        std::printf("refacere: 10x miscari -> %.1fx timp\n", r2 / r1);
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin;
    // the windows then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the library's own options, such as a filter, out of the arguments.
    benchmark::Initialize(&argc, argv);
    // Installed before the database is opened, so that no question can halt an unattended run. It
    // is declared outside the try block because the windows hold on to it through all the
    // benchmarks. Messages go to stderr, but their count does not affect the result here.
    salvarebench::Raspunsuri raspunsuri;
    platform::ui::setDialogService(&raspunsuri);
    try {
        deschide();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.message()), qPrintable(e.sql()));
        return 1;
    }
    benchmark::Shutdown();
    // Printed last, so that the comparison follows the library's own table. The exit code does not
    // depend on the times measured.
    tiparesteRaport();
    return 0;
}
