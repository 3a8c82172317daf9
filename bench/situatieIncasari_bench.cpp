// The collection situation of 100,000 issued invoices and 150,000 collections,
// built through its window, beside the plain SQL of the same aggregation. Run
// through scripts/bench-collection-situation, which starts a throw-away server
// with MERIVALTO_BENCH_DSN_SITUATIE and MERIVALTO_BENCH_PASSFILE. Exits with 1
// when the window takes 3 s or more.
#include "bazaBench.h"
#include "invoicing/situatieFacturiEmise.h"
#include "platform/ui/widgets.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>

namespace {

using bench::executa;

constexpr int facturi = 100000;
constexpr int incasari = 150000;

} // namespace

int main(int argc, char **argv)
{
    return bench::ruleazaMasurarea(argc, argv, [] {
        bench::deschideFirma("MERIVALTO_BENCH_DSN_SITUATIE", QStringLiteral("postgres"));
        // 2,000 clients; invoices over two years; collections: one in two
        // invoices paid in full, one in four in two parts, the rest not at all.
        executa(QStringLiteral("SELECT setseed(0.42)"));
        executa(QStringLiteral("INSERT INTO firma (denfirma, codfiscal) SELECT 'CLIENT ' || i, 'RO' || i "
                               "FROM generate_series(1, 2000) AS i"));
        executa(QStringLiteral("INSERT INTO factura (idfactura, tipdoc, ajunsa, nrfactura, serie, nr, datafactura, "
                               "datascadenta, idfirma, codvaluta, codmodplata, username) SELECT i, "
                               "CASE WHEN i % 2 = 0 THEN 'FS' ELSE 'FM' END, '9', 'F' || i, 'F', i::text, "
                               "date '2025-01-01' + (i % 730), date '2025-01-31' + (i % 730), 1 + i % 2000, 'RON', 1, "
                               "'ana' FROM generate_series(1, %1) AS i")
                    .arg(facturi));
        executa(QStringLiteral("SELECT setval('factura_idfactura_seq', %1)").arg(facturi));
        executa(QStringLiteral("INSERT INTO totaluri (idfactura, v5, v6, total, codvaluta) SELECT i, round(x / 1.19, 2), "
                               "x - round(x / 1.19, 2), x, 'RON' FROM (SELECT i, round((100 + random() * 5000)::numeric, 2) "
                               "AS x FROM generate_series(1, %1) AS i) s")
                    .arg(facturi));
        // Collection k pays invoice k for the first 100,000 (every other one
        // in full, the others in part); the next 50,000 pay a second part.
        executa(QStringLiteral("INSERT INTO plati (idplata, idoperatiune, codmodplata, nrdocplata, datadocplata, "
                               "valoareplata, codvaluta, idfirma) SELECT k, 1, 3, 'OP' || k, date '2025-01-05' + "
                               "(k % 730), 0, 'RON', 1 + (1 + (k - 1) % %1) % 2000 FROM generate_series(1, %2) AS k")
                    .arg(facturi)
                    .arg(incasari));
        executa(QStringLiteral("SELECT setval('plati_idplata_seq', %1)").arg(incasari));
        executa(QStringLiteral("INSERT INTO factura_plati (idfactura, idplata, valoareplatafp, cursschimb, echivalent) "
                               "SELECT f, k, v, 1, v FROM (SELECT k, 1 + (k - 1) % %1 AS f, CASE WHEN k <= %1 AND k % 2 = 0 "
                               "THEN t.total ELSE round(t.total / 3, 2) END AS v FROM generate_series(1, %2) AS k "
                               "JOIN totaluri t ON t.idfactura = 1 + (k - 1) % %1) s")
                    .arg(facturi)
                    .arg(incasari));
        executa(QStringLiteral("UPDATE plati p SET valoareplata = fp.valoareplatafp FROM factura_plati fp "
                               "WHERE fp.idplata = p.idplata"));
        for (const char *t : {"factura", "totaluri", "plati", "factura_plati", "firma"})
            executa(QStringLiteral("VACUUM ANALYZE ") + QLatin1String(t));

        // The plain SQL of the same aggregation, its rows read by the same query class.
        QElapsedTimer t;
        t.start();
        platform::Query simplu(principalFM()->facturareDB);
        simplu.setSql(QStringLiteral(
            "SELECT f.idfactura, f.nrfactura, f.datafactura, fi.denfirma, t.total, s.valoareplata, "
            "t.total - COALESCE(s.valoareplata, 0) AS restplata FROM factura f LEFT JOIN firma fi ON fi.idfirma = f.idfirma "
            "LEFT JOIN totaluri t ON t.idfactura = f.idfactura LEFT JOIN (SELECT fp.idfactura, sum(fp.valoareplatafp) AS "
            "valoareplata FROM factura_plati fp JOIN plati p ON p.idplata = fp.idplata GROUP BY fp.idfactura) s ON "
            "s.idfactura = f.idfactura WHERE f.ajunsa = '9' AND f.tipdoc IN ('FM', 'FS') AND f.codvaluta = 'RON' "
            "ORDER BY f.datafactura, f.nrfactura"));
        simplu.open();
        const double sql = t.elapsed() / 1000.0;
        std::printf("plain SQL:          %6.2f s, %d rows\n", sql, simplu.recordCount());
        simplu.close();

        TsituatieFacturiEmiseFM *w = situatieFacturiEmiseFM();
        w->show();
        w->delaEB->setText(QStringLiteral("01.01.2025"));
        w->panalaEB->setText(QStringLiteral("31.12.2026"));
        t.restart();
        w->BitBtn2Click();
        const double fereastra = t.elapsed() / 1000.0;
        std::printf("situation (window): %6.2f s, %d rows, total %s\n", fereastra, w->fsVechiQ->recordCount(),
                    qPrintable(w->totalNeincasatLL->text()));
        std::printf("ratio:              %6.2f\n", sql > 0 ? fereastra / sql : 0.0);
        return fereastra < 3.0 ? 0 : 1;
    });
}
