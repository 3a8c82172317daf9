#pragma once

// What the document-save benchmarks share: small statement helpers, the
// dialog service that answers every question, the timings per kind of save
// and the report that sets each one beside the plain SQL, and main().
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QMap>
#include <QString>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <utility>

namespace salvarebench {

inline void executa(platform::Database &db, const QString &sql)
{
    platform::Query q(db);
    q.setSql(sql);
    q.exec();
}

inline QString scalar(platform::Database &db, const QString &sql)
{
    platform::Query q(db);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asExactText();
}

// Answers every question Yes and counts the messages: a save that shows one
// is not the path being measured.
class Raspunsuri : public platform::ui::DialogService
{
public:
    int ask(const platform::ui::DialogRequest &r) override
    {
        ++mesaje;
        std::fprintf(stderr, "dialog: %s\n", qPrintable(r.text));
        return r.buttons & platform::ui::Yes ? platform::ui::Yes : platform::ui::Ok;
    }
    int mesaje = 0;
};

// Seconds per save, by kind: "fereastra" (the click), "tranzactie", "sql".
inline QMap<QString, double> &timpi()
{
    static QMap<QString, double> t;
    return t;
}

inline void noteaza(benchmark::State &state, const QString &nume, double secunde)
{
    timpi()[nume] = secunde / double(state.iterations());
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
    benchmark::Initialize(&argc, argv);
    try {
        pregateste();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.message()), qPrintable(e.sql()));
        return 1;
    }
    benchmark::Shutdown();
    tiparesteRaport(titlu);
    return 0;
}

} // namespace salvarebench
