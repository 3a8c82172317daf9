// The product catalogue on a real-sized catalogue: 50,000 products in each of
// 5 warehouses (250,000 warehouse rows), 500,000 stock movements and 50,000
// received lines. Measures, through the windows themselves, the opening of
// the catalogue window's list of one warehouse and a product-picker search by
// the beginning of the name. Run through scripts/bench-catalog, which starts a
// throw-away server with one company database (the data are generated on
// first use):
//   MERIVALTO_BENCH_DSN_NOMENCLATOR  the company database's data source
//   MERIVALTO_BENCH_PASSFILE         the administrator's password file
#include "bazaBench.h"
#include "catalog/alegeMaterial.h"
#include "catalog/nomenclator.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using bench::executa;
using bench::scalar;

constexpr int produse = 50000;
constexpr int gestiuni = 5;

// Product names made of a kind, a quality, a brand and a size, as a shop's
// catalogue has them: 40 kinds, so a kind's prefix finds about 1,250 products.
void genereazaDate()
{
    if (scalar(QStringLiteral("SELECT count(*) FROM gestiune")) != QLatin1String("0"))
        return;
    std::fprintf(stderr, "Generating the catalogue...\n");
    QElapsedTimer t;
    t.start();
    const QStringList pasi = {
        QStringLiteral("INSERT INTO cotatva (cotatva) VALUES (19), (9), (5)"),
        QStringLiteral("INSERT INTO um (um) VALUES ('BUC'), ('KG'), ('L'), ('PACHET')"),
        QStringLiteral("INSERT INTO gestiune (cod, den, ordine, infiintare) SELECT 'G' || g, 'Gestiune ' || g, g, "
                       "CURRENT_DATE FROM generate_series(1, %1) g")
            .arg(gestiuni),
        QStringLiteral(
            "INSERT INTO denreper (iddenreper, denreper_ro) SELECT i, "
            "(ARRAY['APA','LAPTE','PAINE','SUC','BERE','VIN','CAFEA','CEAI','ZAHAR','OREZ','FAINA','ULEI','UNT',"
            "'BRANZA','IAURT','SAPUN','DETERGENT','HARTIE','BISCUITI','CIOCOLATA','SARE','PIPER','MALAI','PASTE',"
            "'CONSERVA','SALAM','CARNATI','SUNCA','OUA','SMANTANA','MIERE','GEM','CACAO','NAPOLITANE','COVRIGI',"
            "'CHIPSURI','SAMPON','PASTA DINTI','SERVETELE','SCUTECE'])[1 + i % 40] || ' ' || "
            "(ARRAY['NATURAL','BIO','PREMIUM','CLASIC','LIGHT','EXTRA','FIN','ECONOMIC','TRADITIONAL','FAMILIAL',"
            "'MINI','MAXI','ROSU','ALB','NEGRU','DULCE','SARAT','PICANT','AROMAT','PROASPAT','CONGELAT','USCAT',"
            "'INTEGRAL','DEGRESAT','GRAS'])[1 + (i / 40) % 25] || ' ' || "
            "(ARRAY['DORNA','ZUZU','NAPOLACT','BOROMIR','DACIA','CARPATI','OLTENIA','BANAT','MOLDOVA','DELTA',"
            "'TRANSILVANIA','MUNTENIA'])[1 + (i / 1000) % 12] || ' ' || (50 + i % 950) || 'G ' || i "
            "FROM generate_series(1, %1) i")
            .arg(produse),
        QStringLiteral("SELECT setval('denreper_iddenreper_seq', %1)").arg(produse),
        QStringLiteral("INSERT INTO nomenclator (idreper, iddenreper, cod, codbare, um, idcotatva, codvaluta, "
                       "obsnomenclator, fractie, greutate) SELECT i, i, 'P' || lpad(i::text, 6, '0'), "
                       "CASE WHEN i % 3 = 0 THEN '594' || lpad(i::text, 10, '0') END, "
                       "(ARRAY['BUC','KG','L','PACHET'])[1 + i % 4], 1 + (i % 10 = 0)::int, 'RON', "
                       "CASE WHEN i % 50 = 0 THEN 'raft ' || (i % 20) END, CASE WHEN i % 7 = 0 THEN 6 END, "
                       "round((i % 100) / 10.0, 4) FROM generate_series(1, %1) i")
            .arg(produse),
        QStringLiteral("SELECT setval('nomenclator_idreper_seq', %1)").arg(produse),
        QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva, codvaluta, stocminim, stocmaxim) "
                       "SELECT i, g.idgestiune, round((1 + (i * 37 + g.idgestiune) % 5000) / 10.0, 2), (i % 2), "
                       "'RON', 1, 100 FROM generate_series(1, %1) i CROSS JOIN gestiune g")
            .arg(produse),
        QStringLiteral("INSERT INTO doc (tipdoc, nrdoc, datadoc, stare, idgestiune) SELECT 'NIR', 'N' || g, "
                       "DATE '2024-01-01' + g, '2', g FROM generate_series(1, %1) g")
            .arg(gestiuni),
        // An entry and an exit of every product in every warehouse.
        QStringLiteral("INSERT INTO miscare (idreper, idgestiune, cantitate, um, datadoc, idtipmiscare, iddoc) "
                       "SELECT i, g.idgestiune, 50 + i % 20, 'BUC', DATE '2024-01-02', 1, g.idgestiune "
                       "FROM generate_series(1, %1) i CROSS JOIN gestiune g")
            .arg(produse),
        QStringLiteral("INSERT INTO miscare (idreper, idgestiune, cantitate, um, datadoc, idtipmiscare) "
                       "SELECT i, g.idgestiune, -(i % 30), 'BUC', DATE '2024-02-02', 2 "
                       "FROM generate_series(1, %1) i CROSS JOIN gestiune g")
            .arg(produse),
        QStringLiteral("INSERT INTO reperenir (iddoc, idreper, idgestiune, cantrecep, stoc_ramas_recep, um, "
                       "pretftvafurniz, cotatvafurniz, pretftvarecep, pretctvarecep, cotatvarecep, faratva) "
                       "SELECT 1, i, 1, 50, 20, 'BUC', 3.5, 19, 5, 5.95, 19, 0 FROM generate_series(1, %1) i")
            .arg(produse),
        QStringLiteral("ANALYZE"),
    };
    for (const QString &pas : pasi)
        executa(pas);
    std::fprintf(stderr, "Generated in %.1f s.\n", t.elapsed() / 1000.0);
}

void conecteaza()
{
    static bool gata = false;
    if (gata)
        return;
    gata = true;
    bench::deschideFirmaSauSpune("MERIVALTO_BENCH_DSN_NOMENCLATOR", QStringLiteral("postgres"));
    TprincipalFM *p = principalFM();
    p->optiune1 = 2;
    p->optiune3 = 2;
    p->optiune29 = 3;
    genereazaDate();
}

// The catalogue window's list of one warehouse, built and opened as the
// window does it (with the row's stock and alternative codes); range(0) is
// the row limit of option 175 (0: every product of the warehouse).
void BM_NomenclatorListaGestiune(benchmark::State &state)
{
    conecteaza();
    principalFM()->optiune175 = static_cast<int>(state.range(0));
    TnomenclatorFM *w = nomenclatorFM();
    w->show();
    for (auto _ : state)
        w->incarcaListaRepere();
    state.counters["randuri"] = w->repereQ->recordCount();
    w->close();
    principalFM()->optiune175 = 0;
}

// The catalogue window opened from the main menu: every list it opens.
void BM_NomenclatorDeschidere(benchmark::State &state)
{
    conecteaza();
    principalFM()->optiune175 = static_cast<int>(state.range(0));
    TnomenclatorFM *w = nomenclatorFM();
    for (auto _ : state) {
        w->show();
        w->close();
    }
    principalFM()->optiune175 = 0;
}

// A picker search by the beginning of the name in one warehouse, with the
// stock panel on (option 2); range(0) is the row limit of option 175.
void BM_SelectieCautareInceputDenumire(benchmark::State &state)
{
    conecteaza();
    TprincipalFM *p = principalFM();
    p->optiune2 = 1;
    p->optiune175 = static_cast<int>(state.range(0));
    TalegeMaterialFM *w = alegeMaterialFM();
    w->cautareAutomataCB->setChecked(false);
    w->cautareAutomata = false;
    w->idGestiuneInitiala = 0;
    w->show();
    w->cautareAutomata = false;
    w->denRB->setChecked(true);
    w->incepeCuRB->setChecked(true);
    const QStringList texte = {QStringLiteral("LAPTE"), QStringLiteral("cafea bio"), QStringLiteral("SAPUN PREM"),
                               QStringLiteral("bere"), QStringLiteral("CIOCOLATA DULCE ZUZU"), QStringLiteral("ulei")};
    int i = 0;
    int randuri = 0;
    for (auto _ : state) {
        w->denmatEB->setText(texte.at(i++ % texte.size()));
        w->cautaProduse();
        randuri += w->listaMatQ->recordCount();
    }
    state.counters["randuri_medii"] = benchmark::Counter(randuri, benchmark::Counter::kAvgIterations);
    w->close();
    p->optiune2 = 0;
    p->optiune175 = 0;
}

// The picker opened by a document window with nothing typed: the first
// search lists the warehouse; range(0) is the row limit of option 175.
void BM_SelectieDeschidere(benchmark::State &state)
{
    conecteaza();
    principalFM()->optiune175 = static_cast<int>(state.range(0));
    TalegeMaterialFM *w = alegeMaterialFM();
    w->denmatEB->clear();
    for (auto _ : state) {
        w->show();
        w->close();
    }
    principalFM()->optiune175 = 0;
}

// The same by the beginning of the code or bar code.
void BM_SelectieCautareInceputCod(benchmark::State &state)
{
    conecteaza();
    TalegeMaterialFM *w = alegeMaterialFM();
    w->cautareAutomataCB->setChecked(false);
    w->show();
    w->cautareAutomata = false;
    w->codRB->setChecked(true);
    w->incepeCuRB->setChecked(true);
    const QStringList texte = {QStringLiteral("P0123"), QStringLiteral("5940000012"), QStringLiteral("P049")};
    int i = 0;
    for (auto _ : state) {
        w->denmatEB->setText(texte.at(i++ % texte.size()));
        w->cautaProduse();
    }
    w->close();
    w->denRB->setChecked(true);
}

} // namespace

BENCHMARK(BM_NomenclatorListaGestiune)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_NomenclatorDeschidere)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_SelectieCautareInceputDenumire)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_SelectieDeschidere)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_SelectieCautareInceputCod)->Unit(benchmark::kMillisecond)->MinTime(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::ruleazaBenchmarks(argc, argv);
}
