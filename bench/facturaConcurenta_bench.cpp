// Many operators saving 10-line goods invoices into one series at once: 1, 8,
// 16 and 50 connections (or the counts given as arguments), each saving the
// same number of invoices one after the other, each operator with ten
// products of its own. Prints per count the median and the 90th percentile of
// one save, the ratio of the median to one operator's, the throughput, and
// checks that the numbers are consecutive without duplicates and that every
// exit is charged whole. Run through scripts/bench-invoice-concurrency, which
// starts a throw-away server (MERIVALTO_BENCH_DSN_FACTURA,
// MERIVALTO_BENCH_PASSFILE).
#include "facturaBench.h"
#include "salvareBench.h"
#include "invoicing/facturaServSalvare.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::scalar;

// Measures how saving slows down as more connections write to one series. The main thread prepares
// the data: it reads one invoice off the window, copies it per operator and gives each copy its
// own products. For each count it starts one thread per operator, and these wait for each other
// before the first save. Times, errors and the written rows are examined only after all threads of
// the round are joined.
constexpr int linii = 10;

// Ten products of the operator with plenty of stock in the warehouse; their ids.
QList<int> produse(platform::Database &db, int idGestiune, int operator_)
{
    // The product code joins operator and position, for example 3-7 for the seventh product of
    // operator 3, so two operators never ask for the same code and their saves meet at the series,
    // not at a product.
    QList<int> id;
    for (int i = 1; i <= linii; ++i) {
        const int idReper = salvarebench::produsCuStoc(db, idGestiune, QStringLiteral("%1-%2").arg(operator_).arg(i),
                                                       QStringLiteral("NIR")).idReper;
        salvarebench::metodaFifoProdus(db, idReper, idGestiune);
        id << idReper;
    }
    return id;
}

// The data of one invoice as the window reads it.
DateFacturaServ model(int idFirma, int idGestiune, int idSerie)
{
    // The ten ones stand in as product ids just to get ten lines; main overwrites idReper in each
    // of them.
    return colecteazaDateFactura(*facturabench::completeazaFactura(idFirma, idGestiune, idSerie, QList<int>(linii, 1)));
}

// Takes the nearest rank, without interpolation. With 20 times, p = 0.5 gives 9.5 + 0.5 = 10, the
// eleventh smallest, and p = 0.9 gives 17.1 + 0.5, cut to index 17, the eighteenth. The vector is
// passed by value because it is sorted here.
double percentila(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to come first;
    // the window then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> clienti;
    int salvari = 20;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--salvari=")))
            salvari = a.mid(10).toInt();
        else
            clienti.push_back(a.toInt());
    }
    if (clienti.empty())
        clienti = {1, 8, 16, 50};
    const int maxClienti = *std::max_element(clienti.begin(), clienti.end());

    try {
        platform::Database &db = bench::deschideFirma("MERIVALTO_BENCH_DSN_FACTURA", QStringLiteral("bench"));
        principalFM()->optiune2 = 1;
        const int an = QDate::currentDate().year();
        const salvarebench::Firma client = salvarebench::clientSiGestiune(db);
        const int idFirma = client.idFirma;
        const int idGestiune = client.idGestiune;
        salvarebench::metodaFifoGestiune(db, idGestiune);
        // Series 0 is a placeholder: each thread sets the series of its round in its own copy.
        const DateFacturaServ baza = model(idFirma, idGestiune, 0);
        std::vector<DateFacturaServ> facturi(maxClienti, baza);
        for (int c = 0; c < maxClienti; ++c) {
            const QList<int> id = produse(db, idGestiune, c);
            for (int i = 0; i < linii; ++i)
                facturi[c].linii[i].idReper = id.at(i);
        }

        std::printf("%-8s %10s %10s %10s %12s %10s %8s\n", "clienti", "mediana", "p90", "raport", "facturi/s",
                    "duplicate", "nealoc.");
        double medianaUnu = 0;
        for (int n : clienti) {
            // A series for each count keeps the checks below, which select by idseriedoc, to the
            // invoices of this round.
            const int idSerie = salvarebench::serie(db, "FIN", an, QStringLiteral("C%1").arg(n));
            // Sized before the threads start: each thread writes only to element c, so no lock is
            // needed, and the vectors are read after the joins.
            std::vector<std::vector<double>> durate(n);
            std::vector<std::string> erori(n);
            std::atomic<int> gata{0};
            QElapsedTimer total;
            std::vector<std::thread> fire;
            for (int c = 0; c < n; ++c) {
                // c is captured by value because the loop goes on changing it; the rest is
                // captured by reference and must outlive the joins.
                fire.emplace_back([&, c] {
                    platform::Database conexiune(QStringLiteral("operator-%1-%2").arg(n).arg(c));
                    DateFacturaServ date = facturi[c];
                    date.idSerie = idSerie;
                    try {
                        bench::deschide(conexiune, "MERIVALTO_BENCH_DSN_FACTURA");
                    } catch (const std::exception &e) {
                        erori[c] = e.what();
                    }
                    // Counted even if the connection failed, otherwise the other threads and main
                    // would wait for n forever.
                    ++gata;
                    while (gata.load() < n)
                        std::this_thread::yield();
                    // The first error ends this operator's run; the invoices it did not save show
                    // up as a shortfall against n * salvari.
                    for (int s = 0; s < salvari && erori[c].empty(); ++s) {
                        QElapsedTimer t;
                        t.start();
                        try {
                            SalvareFacturaServ::salveaza(conexiune, date);
                        } catch (const std::exception &e) {
                            erori[c] = e.what();
                        }
                        durate[c].push_back(t.nsecsElapsed() / 1e6);
                    }
                });
            }
            while (gata.load() < n)
                std::this_thread::yield();
            // Started after the wait, so that opening the connections does not count in the
            // throughput.
            total.start();
            for (std::thread &t : fire)
                t.join();
            const double secunde = total.nsecsElapsed() / 1e9;
            std::vector<double> toate;
            for (const auto &d : durate)
                toate.insert(toate.end(), d.begin(), d.end());
            for (int c = 0; c < n; ++c)
                if (!erori[c].empty())
                    std::fprintf(stderr, "operator %d: %s\n", c, erori[c].c_str());
            const QString serie = QString::number(idSerie);
            const int facturiScrise = scalar(db, QStringLiteral("SELECT count(*) FROM doc WHERE idseriedoc = %1").arg(serie)).toInt();
            const int duplicate = facturiScrise
                - scalar(db, QStringLiteral("SELECT count(DISTINCT nr) FROM doc WHERE idseriedoc = %1").arg(serie)).toInt();
            // Needed together with the duplicate count: the numbers 1, 2, 2, 4 pass here, with
            // maximum 4 and four rows, but give one duplicate.
            const bool consecutive = scalar(db, QStringLiteral("SELECT max(nr) = count(*) AND min(nr) = 1 FROM doc "
                                                               "WHERE idseriedoc = %1").arg(serie)) == QLatin1String("1");
            // Exits and their charges are both negative, so an exit of -1 must equal a sum of -1.
            // COALESCE turns a missing charge into 0, which makes an uncharged exit count too.
            const int nealocate = scalar(db, QStringLiteral(
                                                 "SELECT count(*) FROM miscare m JOIN doc d ON d.iddoc = m.iddoc "
                                                 "WHERE d.idseriedoc = %1 AND m.idtipmiscare = 2 AND m.cantitate <> "
                                                 "(SELECT COALESCE(sum(ms.cantitate_iesire), 0) FROM miscarestoc ms "
                                                 "WHERE ms.idmiscare_iesire = m.idmiscare)").arg(serie)).toInt();
            const double mediana = percentila(toate, 0.5);
            // The ratio's base is the median of one operator, or of the first count when 1 has not
            // been run yet: for 8 and 16, the row of 8 shows 1.00x.
            if (n == 1 || medianaUnu == 0)
                medianaUnu = mediana;
            std::printf("%-8d %8.2fms %8.2fms %9.2fx %12.1f %10d %8d%s\n", n, mediana, percentila(toate, 0.9),
                        mediana / medianaUnu, facturiScrise / secunde, duplicate, nealocate,
                        consecutive && facturiScrise == n * salvari ? "" : "  numbers not consecutive or saves lost");
            std::fflush(stdout);
        }
    } catch (const platform::DbError &e) {
        bench::spuneEroarea(e);
        return 1;
    }
    return 0;
}
