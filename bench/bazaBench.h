#pragma once

// What every benchmark does with the company database its script started:
// opening it as the signed-in program has it, small statement helpers, the
// dialog service of the programs that only report, the timings kept for a
// closing table, and the run of the registered benchmarks.
#include "parolaBench.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace bench {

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

// The same on the program's company connection.
inline void executa(const QString &sql, const QVariantMap &parametri = {})
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    for (auto it = parametri.cbegin(); it != parametri.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
}

inline QString scalar(const QString &sql)
{
    return scalar(principalFM()->facturareDB, sql);
}

// Opens `db` on the data source named by the environment variable `numeDsn`
// as the server's administrator.
inline void deschide(platform::Database &db, const char *numeDsn)
{
    db.setParams(qEnvironmentVariable(numeDsn), QStringLiteral("postgres"), parola());
    db.open();
}

// The program's company connection opened on `numeDsn` with `utilizator`
// signed in and the program's number and date formats.
inline platform::Database &deschideFirma(const char *numeDsn, const QString &utilizator)
{
    TprincipalFM *p = principalFM();
    deschide(p->facturareDB, numeDsn);
    p->numeUtilizator = utilizator;
    p->esteConectat = true;
    platform::formatSettings() = utilityFM()->setariFormat;
    return p->facturareDB;
}

// The same, telling which data source could not be opened.
inline platform::Database &deschideFirmaSauSpune(const char *numeDsn, const QString &utilizator)
{
    try {
        return deschideFirma(numeDsn, utilizator);
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "Cannot connect to %s: %s\n", qPrintable(principalFM()->facturareDB.dataSource()),
                     qPrintable(e.message()));
        throw;
    }
}

// Messages are answered OK and told on the error output.
class RaspunsuriOk : public platform::ui::DialogService
{
public:
    int ask(const platform::ui::DialogRequest &r) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(r.caption), qPrintable(r.text));
        return platform::ui::Ok;
    }
};

// Seconds per iteration of a benchmark, by name, for the closing table.
inline QMap<QString, double> &timpi()
{
    static QMap<QString, double> t;
    return t;
}

inline void noteaza(benchmark::State &state, const QString &nume, double secunde)
{
    timpi()[nume] = secunde / double(state.iterations());
}

inline void spuneEroarea(const platform::DbError &e)
{
    std::fprintf(stderr, "%s\n%s\n", qPrintable(e.message()), qPrintable(e.sql()));
}

// Runs the registered benchmarks after `pregateste` (when given); 1 when a
// statement failed.
inline int ruleazaBenchmarks(int &argc, char **argv, const std::function<void()> &pregateste = {})
{
    benchmark::Initialize(&argc, argv);
    try {
        if (pregateste)
            pregateste();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const platform::DbError &e) {
        spuneEroarea(e);
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}

// main() of a program that measures once through its windows and prints its
// own figures, its messages answered OK: the exit code of `masoara`, or 1 when
// a statement failed.
inline int ruleazaMasurarea(int &argc, char **argv, const std::function<int()> &masoara)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RaspunsuriOk raspunsuri;
    platform::ui::setDialogService(&raspunsuri);
    int rezultat = 0;
    try {
        rezultat = masoara();
    } catch (const platform::DbError &e) {
        spuneEroarea(e);
        return 1;
    }
    platform::ui::setDialogService(nullptr);
    return rezultat;
}

} // namespace bench
