// The cash book of a year with 100,000 documents (receipts and payments,
// other cash documents and daily takings), opened through its window. Run
// through scripts/bench-cash-book, which starts a throw-away server with
// MERIVALTO_BENCH_DSN_CASA and MERIVALTO_BENCH_PASSFILE. Exits with 1 when
// building the list takes 2 s or more.
#include "bazaBench.h"
#include "cash/registruCasa.h"
#include "platform/ui/widgets.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>

namespace {

using bench::executa;

constexpr int documente = 100000;

} // namespace

int main(int argc, char **argv)
{
    return bench::ruleazaMasurarea(argc, argv, [] {
        bench::deschideFirma("MERIVALTO_BENCH_DSN_CASA", QStringLiteral("postgres"));
        // Two years of history, so that the year shown has an opening balance:
        // 60 % receipts and payments, 30 % other cash documents, 10 % takings.
        executa(QStringLiteral("SELECT setseed(0.42)"));
        executa(QStringLiteral("INSERT INTO firma (denfirma, codfiscal) SELECT 'FIRMA ' || i, 'RO' || i "
                               "FROM generate_series(1, 500) AS i"));
        executa(QStringLiteral("INSERT INTO plati (idoperatiune, codmodplata, nrdocplata, datadocplata, valoareplata, "
                               "codvaluta, observatii, idfirma) SELECT CASE WHEN i % 3 = 0 THEN 2 ELSE 1 END, "
                               "CASE WHEN i % 3 = 0 THEN 32 ELSE 31 END, 'D' || i, date '2025-01-01' + (i % 730), "
                               "round((random() * 1000)::numeric, 2), 'RON', 'plata ' || i, 1 + i % 500 "
                               "FROM generate_series(1, %1) AS i")
                    .arg(documente * 6 / 10 * 2));
        executa(QStringLiteral("INSERT INTO alte_doc_plata (idoperatiune, idoperatiunebanca, tipdoc, seriedoc, "
                               "descrieredoc, data, codvaluta, valoare, doccasa, idfirma) SELECT 1 + i % 2, 1 + i % 2, "
                               "'BF', 'B' || i, 'bon ' || i, date '2025-01-01' + (i % 730), 'RON', "
                               "round((random() * 500)::numeric, 2), 1, 1 + i % 500 FROM generate_series(1, %1) AS i")
                    .arg(documente * 3 / 10 * 2));
        executa(QStringLiteral("INSERT INTO monetar (tipdoc, serie, numar, nrdoc, datadoc, total, codvaluta, doccasa) "
                               "SELECT 'M', 'MON', i, 'MON' || i, date '2025-01-01' + (i % 730), "
                               "round((random() * 3000)::numeric, 2), 'RON', 1 FROM generate_series(1, %1) AS i")
                    .arg(documente / 10 * 2));
        for (const char *t : {"plati", "alte_doc_plata", "monetar"})
            executa(QStringLiteral("VACUUM ANALYZE ") + QLatin1String(t));

        TregistruCasaFM *w = registruCasaFM();
        w->dataStartEB->setText(QStringLiteral("01.01.2026"));
        w->dataFinalEB->setText(QStringLiteral("31.12.2026"));
        QElapsedTimer t;
        t.start();
        w->show();
        const double secunde = t.elapsed() / 1000.0;
        std::printf("cash book of 2026 opened: %6.2f s, %d lines\n", secunde, w->ListView1->itemCount());
        t.restart();
        w->afiseazaBBClick();
        std::printf("cash book of 2026 rebuilt: %6.2f s\n", t.elapsed() / 1000.0);
        return secunde < 2.0 ? 0 : 1;
    });
}
