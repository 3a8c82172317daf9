// The till: a line added by scanning its code (the code field left, the
// product looked up, the line checked, added and the totals recomputed), and
// the save of a 10-line receipt recorded in the program (F10: log, payment,
// lines, stock exits and the reset for the next customer), next to the plain
// SQL transaction writing the same rows. Run through scripts/bench-till,
// which starts a throw-away server with one company database
// (MERIVALTO_BENCH_DSN_BON) and passes the administrator's password file in
// MERIVALTO_BENCH_PASSFILE.
#include "salvareBench.h"
#include "fiscal/cmEmiteBonFiscal.h"
#include "platform/ui/widgets.h"

#include <QLineEdit>

namespace {

using namespace salvarebench;

constexpr int linii = 10;

// The question F10 asks before recording the receipt in the program alone:
// answered Yes; every other dialog is counted.
Raspunsuri raspunsuriBon()
{
    return Raspunsuri(QStringLiteral("se va inregistra doar in program"));
}

// The company: ten products in one shop with plenty of stock, a register row
// for every computer (model 1) and its cash payment mode.
Firma pregatesteFirma()
{
    Firma d;
    platform::Database &db = bench::deschideFirma("MERIVALTO_BENCH_DSN_BON", QStringLiteral("bench"));
    TprincipalFM *p = principalFM();
    p->optiune3 = 2;
    p->optiune45 = 1;
    executa(db, QStringLiteral("INSERT INTO cotatva (cotatva, datastart) VALUES (19, '2000-01-01')"));
    executa(db, QStringLiteral("INSERT INTO um (um) VALUES ('BUC')"));
    executa(db, QStringLiteral("INSERT INTO cmnumarlogic (ip, idcmmodel, cmnumarlogic) VALUES ('127.0.0.1', 1, 1)"));
    executa(db, QStringLiteral("INSERT INTO cmmodplatabf (idcmmodel, codcmmodplatabf, dencmmodplatabf, activ) VALUES "
                               "(1, 1, 'Numerar', 1)"));
    d.idGestiune =
        scalar(db, QStringLiteral("INSERT INTO gestiune (cod, den) VALUES ('M1', 'Magazin') RETURNING idgestiune")).toInt();
    const QString idTva = scalar(db, QStringLiteral("SELECT idcotatva FROM cotatva"));
    for (int i = 1; i <= linii; ++i) {
        const QString den = scalar(db, QStringLiteral("INSERT INTO denreper (denreper_ro) VALUES ('Produs %1') "
                                                      "RETURNING iddenreper").arg(i));
        const int idReper = scalar(db, QStringLiteral("INSERT INTO nomenclator (iddenreper, cod, codbare, um, idcotatva) "
                                                      "VALUES (%1, 'P%2', '594000000%2', 'BUC', %3) RETURNING idreper")
                                           .arg(den)
                                           .arg(i)
                                           .arg(idTva))
                                .toInt();
        executa(db, QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva, codvaluta) VALUES (%1, %2, "
                                   "12.5, 0, 'RON')")
                        .arg(idReper)
                        .arg(d.idGestiune));
        executa(db, QStringLiteral("INSERT INTO miscare (idgestiune, idreper, cantitate, um, datadoc, idtipmiscare) "
                                   "VALUES (%1, %2, 1000000, 'BUC', '2020-01-01', 1)")
                        .arg(d.idGestiune)
                        .arg(idReper));
        d.produse << idReper;
    }
    // A busy shop: earlier receipts in the tables.
    executa(db, QStringLiteral("INSERT INTO reperebonfiscal (denprodus, cantitate, pretfaratva, idreper, idgestiune, "
                               "datadoc) SELECT 'Produs', 1, 12.5, %1, %2, current_date - (g % 365) FROM "
                               "generate_series(1, 200000) g")
                    .arg(d.produse.first())
                    .arg(d.idGestiune));
    executa(db, QStringLiteral("ANALYZE"));
    return d;
}

Firma &firma()
{
    static Firma d = pregatesteFirma();
    return d;
}

TcmEmiteBonFiscalFM *fereastra()
{
    firma();
    TcmEmiteBonFiscalFM *w = cmEmiteBonFiscalFM();
    if (!w->isVisible())
        w->show();
    return w;
}

void scaneaza(TcmEmiteBonFiscalFM *w, int i)
{
    w->codReperEB->setText(QStringLiteral("P%1").arg(i + 1));
    w->codReperEBExit();
}

// One line scanned into a receipt that already holds up to nine.
void BM_LinieScanata(benchmark::State &state)
{
    Raspunsuri raspunsuri = raspunsuriBon();
    platform::ui::setDialogService(&raspunsuri);
    TcmEmiteBonFiscalFM *w = fereastra();
    int i = 0;
    for (auto _ : state) {
        if (w->ListView2->itemCount() >= linii) {
            state.PauseTiming();
            w->initializeazaBonNou();
            state.ResumeTiming();
        }
        scaneaza(w, i++ % linii);
    }
    platform::ui::setDialogService(nullptr);
    if (raspunsuri.mesaje > 0 || w->ListView2->itemCount() == 0)
        state.SkipWithError("the scan showed a message or added nothing");
    w->initializeazaBonNou();
}
BENCHMARK(BM_LinieScanata)->Unit(benchmark::kMillisecond)->MinTime(5);

// Plain SQL: the log row, the payment, and per line the line and its exit.
void salveazaSqlDirect()
{
    Firma &d = firma();
    platform::Database &db = principalFM()->facturareDB;
    platform::Transaction tr(db);
    platform::Query q(db);
    q.setSql(QStringLiteral("INSERT INTO cmlogbonfiscal (idcmmodel, bonfiscaltrimis, momenttrimitere, ip, username, "
                            "idcmmodplatabf1, sumaincasata1, totalbon, codvaluta, momentraspuns) VALUES (1, '', now(), "
                            "'127.0.0.1', 'bench', 1, 125, 125, 'RON', now()) RETURNING idcmlogbonfiscal"));
    q.open();
    const int idLog = q.field(0).asInteger();
    q.setSql(QStringLiteral("INSERT INTO plati (codmodplata, nrdocplata, datadocplata, valoareplata, codvaluta, "
                            "observatii, username, dataprel, idoperatiune, idcmlogbonfiscal, dencmmodplatabf) VALUES (99, "
                            "'BF', current_date, 125, 'RON', 'Bon fiscal Numerar', 'bench', CURRENT_TIMESTAMP, 1, :l, "
                            "'Numerar')"));
    q.setParam(QStringLiteral("l"), idLog);
    q.exec();
    for (int i = 0; i < linii; ++i) {
        platform::Query l(db);
        l.setSql(QStringLiteral("WITH r AS (INSERT INTO reperebonfiscal (idcmlogbonfiscal, denprodus, pretfaratva, "
                                "valfaratva, pozfact, nrzecimalepu, datadoc, cantitate, um, cotatva, idreper, idgestiune, "
                                "faratva, idcmmodel, nrdepartament, nrgrupacasa, username, fractie) VALUES (:l, :n, 12.5, "
                                "12.5, :p, 2, current_date, 1, 'BUC', 19, :r, :g, 0, 1, 1, 1, 'bench', 1) RETURNING "
                                "idreperbonfiscal) INSERT INTO miscare (idgestiune, idreper, cantitate, um, datadoc, "
                                "idtipmiscare, idreperbonfiscal, fractie) SELECT :g, :r, -1, 'BUC', current_date, 2, "
                                "idreperbonfiscal, 1 FROM r"));
        l.setParam(QStringLiteral("l"), idLog);
        l.setParam(QStringLiteral("n"), QStringLiteral("Produs %1").arg(i + 1));
        l.setParam(QStringLiteral("p"), i + 1);
        l.setParam(QStringLiteral("r"), d.produse.at(i));
        l.setParam(QStringLiteral("g"), d.idGestiune);
        l.exec();
    }
    tr.commit();
}

// Within each iteration: ten lines scanned (not timed), then the save started
// by F10 from the amount field, then the plain SQL of the same rows.
void BM_SalvareBon(benchmark::State &state)
{
    Raspunsuri raspunsuri = raspunsuriBon();
    platform::ui::setDialogService(&raspunsuri);
    TcmEmiteBonFiscalFM *w = fereastra();
    masoaraSalvari(state, raspunsuri,
                   {.pregateste =
                        [w] {
                            w->initializeazaBonNou();
                            for (int i = 0; i < linii; ++i)
                                scaneaza(w, i);
                        },
                    .clic =
                        [w] {
                            w->ultimaTastaApasata = 121;
                            w->emiteBonDinTastatura();
                        },
                    .tranzactie = nullptr, // the till has no transaction of its own to time
                    .sql = [] { salveazaSqlDirect(); },
                    .verifica =
                        [w, &state] {
                            if (w->ListView2->itemCount() != 0)
                                state.SkipWithError("the receipt was not saved");
                        }});
}
BENCHMARK(BM_SalvareBon)->Unit(benchmark::kMillisecond)->MinTime(10);

} // namespace

int main(int argc, char **argv)
{
    return salvarebench::ruleaza(argc, argv, [] { firma(); }, "bon fiscal 10 linii");
}
