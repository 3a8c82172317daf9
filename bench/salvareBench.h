#pragma once

// What the document-save benchmarks share: the company they save for (a
// client, a warehouse, series and products with stock), the dialog service
// that answers every question, the timing of the window's save beside the plain
// SQL and the report that sets each one beside the plain SQL, and main().
#include "bazaBench.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <utility>

namespace salvarebench {

using bench::executa;
using bench::noteaza;
using bench::scalar;
using bench::timpi;

// Answers every question Yes and counts the messages: a save that shows one
// is not the path being measured. A question the measured path asks by
// design (`asteptata`, part of its text) is answered Yes and not counted.
class Raspunsuri : public platform::ui::DialogService
{
public:
    explicit Raspunsuri(QString asteptata = QString())
        : m_asteptata(std::move(asteptata))
    {
    }
    int ask(const platform::ui::DialogRequest &r) override
    {
        if (!m_asteptata.isEmpty() && r.text.contains(m_asteptata))
            return platform::ui::Yes;
        ++mesaje;
        std::fprintf(stderr, "dialog: %s\n", qPrintable(r.text));
        return r.buttons & platform::ui::Yes ? platform::ui::Yes : platform::ui::Ok;
    }
    int mesaje = 0;

private:
    QString m_asteptata;
};

// The company a save benchmark writes for: its partner, its warehouse, the
// series of the window's saves and of the plain SQL, its products and their
// entry lines.
struct Firma
{
    int idFirma = 0;
    int idGestiune = 0;
    int idSerie = 0;
    int idSerieDirect = 0;
    QList<int> produse;
    QList<int> intrari;
};

// The client CLIENT SRL and the warehouse G1 the invoice and delivery-note
// saves use.
inline Firma clientSiGestiune(platform::Database &db)
{
    Firma c;
    c.idFirma = scalar(db, QStringLiteral("INSERT INTO firma (denfirma, codfiscal) VALUES ('CLIENT SRL', 'RO111') "
                                          "RETURNING idfirma")).toInt();
    c.idGestiune = scalar(db, QStringLiteral("INSERT INTO gestiune (cod, den) VALUES ('G1', 'Gestiune') RETURNING idgestiune")).toInt();
    return c;
}

// FIFO for the warehouse's exits.
inline void metodaFifoGestiune(platform::Database &db, int idGestiune)
{
    executa(db, QStringLiteral("INSERT INTO metodastocgestiune (idgestiune, idmetodastoc, an) VALUES (%1, 1, '2020-01-01')")
                    .arg(idGestiune));
}

// A series of documents `tip` of year `an` with the root `radacina`, at 0.
inline int serie(platform::Database &db, const char *tip, int an, const QString &radacina)
{
    return scalar(db, QStringLiteral("INSERT INTO seriedoc (tipfactura, anul, radacinaserie, nrajuns) "
                                     "VALUES ('%1', %2, '%3', 0) RETURNING idseriedoc")
                          .arg(QLatin1String(tip))
                          .arg(an)
                          .arg(radacina))
        .toInt();
}

// A product "Produs <eticheta>" coded "P<eticheta>" in pieces; its id.
inline int produs(platform::Database &db, const QString &eticheta)
{
    const QString den = scalar(db, QStringLiteral("INSERT INTO denreper (denreper_ro) VALUES ('Produs %1') "
                                                  "RETURNING iddenreper").arg(eticheta));
    return scalar(db, QStringLiteral("INSERT INTO nomenclator (iddenreper, cod, um, codvaluta) "
                                     "VALUES (%1, 'P%2', 'BUC', 'RON') RETURNING idreper").arg(den).arg(eticheta)).toInt();
}

// The product `eticheta` priced 10 without VAT in the warehouse and received
// there on one entry line of note `nrNir` with plenty of stock.
struct ProdusCuStoc
{
    int idReper = 0;
    int idLinie = 0;
};

inline ProdusCuStoc produsCuStoc(platform::Database &db, int idGestiune, const QString &eticheta, const QString &nrNir)
{
    const int idReper = produs(db, eticheta);
    executa(db, QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva) VALUES (%1, %2, 10, 1)")
                    .arg(idReper).arg(idGestiune));
    const QString nir = scalar(db, QStringLiteral("INSERT INTO doc (tipdoc, nrdoc, datadoc, stare) VALUES "
                                                  "('NIR', '%1', '2020-01-01', '2') RETURNING iddoc").arg(nrNir));
    const QString linie = scalar(db, QStringLiteral("INSERT INTO reperenir (iddoc, idreper, idgestiune, cantrecep, "
                                                    "stoc_ramas_recep, um) VALUES (%1, %2, %3, 1000000, 1000000, 'BUC') "
                                                    "RETURNING idrepernir").arg(nir).arg(idReper).arg(idGestiune));
    executa(db, QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                               "idrepernir) VALUES (%1, %2, %3, 1000000, 'BUC', '2020-01-01', 1, %4)")
                    .arg(nir).arg(idGestiune).arg(idReper).arg(linie));
    return {idReper, linie.toInt()};
}

// The next number of series `idSerie`, taken under the lock of its row.
inline QString numarUrmator(platform::Query &q, int idSerie)
{
    q.setSql(QStringLiteral("UPDATE seriedoc SET nrajuns = nrajuns + 1 WHERE idseriedoc = :p RETURNING nrajuns"));
    q.setParam(QStringLiteral("p"), idSerie);
    q.open();
    return q.field(0).asString();
}

// FIFO for the product's exits from the warehouse.
inline void metodaFifoProdus(platform::Database &db, int idReper, int idGestiune)
{
    executa(db, QStringLiteral("INSERT INTO metodastocreper (idreper, idgestiune, idmetodastoc, an) "
                               "VALUES (%1, %2, 1, '2020-01-01')").arg(idReper).arg(idGestiune));
}

// The saves timed within one iteration, in turn, so that the load of the
// machine weighs on each alike. `pregateste` runs untimed before them,
// `verifica` untimed after; the transaction alone is timed when given.
struct Salvari
{
    std::function<void()> pregateste;
    std::function<void()> clic;
    std::function<void()> tranzactie;
    std::function<void()> sql;
    std::function<void()> verifica;
};

// Times `s` through `state` and notes the seconds per save as "fereastra",
// "tranzactie" and "sql"; a message shown by a save fails the benchmark.
inline void masoaraSalvari(benchmark::State &state, const Raspunsuri &raspunsuri, const Salvari &s)
{
    double fereastraS = 0, tranzactieS = 0, sqlS = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.pregateste();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        s.clic();
        fereastraS += t.nsecsElapsed() / 1e9;
        if (s.tranzactie) {
            t.restart();
            s.tranzactie();
            tranzactieS += t.nsecsElapsed() / 1e9;
        }
        t.restart();
        s.sql();
        sqlS += t.nsecsElapsed() / 1e9;
        if (s.verifica)
            s.verifica();
    }
    platform::ui::setDialogService(nullptr);
    if (raspunsuri.mesaje > 0)
        state.SkipWithError("the save showed a message");
    noteaza(state, QStringLiteral("fereastra"), fereastraS);
    if (s.tranzactie)
        noteaza(state, QStringLiteral("tranzactie"), tranzactieS);
    noteaza(state, QStringLiteral("sql"), sqlS);
}

inline void tiparesteRaport(const char *titlu)
{
    const QMap<QString, double> &t = timpi();
    const double sql = t.value(QStringLiteral("sql"), 0);
    if (sql <= 0)
        return;
    std::printf("\n%-44s %12s %8s\n", titlu, "timp", "raport");
    for (const auto &[cheie, text] : {std::pair{"fereastra", "clic SALVEAZA (verificari, tranzactie, reset)"},
                                      std::pair{"tranzactie", "tranzactia salvarii"},
                                      std::pair{"sql", "SQL direct, aceleasi randuri"}}) {
        const double v = t.value(QString::fromLatin1(cheie), 0);
        if (v > 0)
            std::printf("%-44s %10.3fms %7.2fx\n", text, v * 1e3, v / sql);
    }
}

// main() of a save benchmark: prepares the company, runs the benchmarks and
// prints the report titled `titlu`.
inline int ruleaza(int argc, char **argv, const std::function<void()> &pregateste, const char *titlu)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rezultat = bench::ruleazaBenchmarks(argc, argv, pregateste);
    if (rezultat == 0)
        tiparesteRaport(titlu);
    return rezultat;
}

} // namespace salvarebench
