// Saving a 10-line goods invoice: the invoice window's save (the click, and
// the transaction alone) next to the plain SQL transaction that inserts the
// same rows, in one run on the same database. Run through
// scripts/bench-invoice-save, which starts a throw-away server with one
// company database (MERIVALTO_BENCH_DSN_FACTURA) and passes the
// administrator's password file in MERIVALTO_BENCH_PASSFILE.
#include "facturaBench.h"
#include "salvareBench.h"
#include "invoicing/facturaServSalvare.h"

#include <QDate>

namespace {

using namespace salvarebench;

constexpr int linii = 10;

// The company: one buyer, ten products with plenty of stock, two invoice series.
Firma pregatesteFirma()
{
    platform::Database &db = bench::deschideFirma("MERIVALTO_BENCH_DSN_FACTURA", QStringLiteral("bench"));
    principalFM()->optiune2 = 1;
    const int an = QDate::currentDate().year();
    Firma d = clientSiGestiune(db);
    metodaFifoGestiune(db, d.idGestiune);
    d.idSerie = serie(db, "FIN", an, QStringLiteral("FS"));
    d.idSerieDirect = serie(db, "FIN", an, QStringLiteral("SQ"));
    for (int i = 1; i <= linii; ++i) {
        const int idReper = produsCuStoc(db, d.idGestiune, QString::number(i), QStringLiteral("NIR%1").arg(i)).idReper;
        metodaFifoProdus(db, idReper, d.idGestiune);
        d.produse << idReper;
    }
    return d;
}

Firma &firma()
{
    static Firma d = pregatesteFirma();
    return d;
}

// The invoice window with its lists on the bench company and ten goods lines.
TfacturaServFM *fereastra()
{
    Firma &d = firma();
    return facturabench::completeazaFactura(d.idFirma, d.idGestiune, d.idSerie, d.produse);
}

// Plain SQL: the same rows with the fewest statements a hand-written save
// needs (number under lock, header rows, per line the line, its exit and the
// charge of the oldest entry line, the per-rate totals, delegate and shipping).
void salveazaSqlDirect()
{
    Firma &d = firma();
    platform::Database &db = principalFM()->facturareDB;
    {
        platform::Transaction tr(db);
        platform::Query q(db);
        const QString nr = numarUrmator(q, d.idSerieDirect);
        q.setSql(QStringLiteral("INSERT INTO doc (tipdoc, nrdoc, serie, nr, descrieredoc, datadoc, idfirma, stare, idang, "
                                "username, codvaluta, obsbeneficiar, idseriedoc) VALUES ('F', 'SQ' || :nr, 'SQ', "
                                "CAST(:nr AS integer), 'FACTURA', CURRENT_DATE, :f, 'D', 0, 'bench', 'RON', '', :s) "
                                "RETURNING iddoc"));
        q.clearParams();
        q.setParam(QStringLiteral("nr"), nr);
        q.setParam(QStringLiteral("f"), d.idFirma);
        q.setParam(QStringLiteral("s"), d.idSerieDirect);
        q.open();
        const int idDoc = q.field(0).asInteger();
        q.setSql(QStringLiteral("INSERT INTO factura (tipdoc, nrfactura, serie, nr, denfactura, idfirma, datafactura, "
                                "data_prel, valoare, codvaluta, cota, cecchitanta, codmodplata, ajunsa, username) VALUES "
                                "('FS', 'SQ' || :nr, 'SQ', :nr, 'FACTURA', :f, CURRENT_DATE, CURRENT_TIMESTAMP, 100, 'RON', "
                                "'', 'CEC', 1, '9', 'bench') RETURNING idfactura"));
        q.clearParams();
        q.setParam(QStringLiteral("nr"), nr);
        q.setParam(QStringLiteral("f"), d.idFirma);
        q.open();
        const int idFactura = q.field(0).asInteger();
        q.clearParams();
        q.setParam(QStringLiteral("d"), idDoc);
        q.setParam(QStringLiteral("fa"), idFactura);
        q.setSql(QStringLiteral("INSERT INTO doc_factura (iddoc, idfactura) VALUES (:d, :fa)"));
        q.exec();
        q.setSql(QStringLiteral("INSERT INTO totaluri (idfactura, v5, v6, total, codvaluta) VALUES (:fa, 100, 14, 114, 'RON')"));
        q.exec();
        q.setSql(QStringLiteral("INSERT INTO facturatotaluritva (idfactura, cotatva, totalfaratva, totaltva) VALUES "
                                "(:fa, 19, 50, 9.5), (:fa, 9, 50, 4.5)"));
        q.exec();
        for (int i = 0; i < linii; ++i) {
            platform::Query l(db);
            l.setSql(QStringLiteral("INSERT INTO repereaviz (iddoc, cod, denprodus, pretfaratva, valfaratva, pozfact, "
                                    "nrzecimalepu, cantitate, um, cotatva, idreper, idgestiune, faratva) VALUES "
                                    "(:d, :c, :n, 10, 10, :p, 2, 1, 'BUC', :t, :r, :g, 1) RETURNING idreperaviz"));
            l.setParam(QStringLiteral("d"), idDoc);
            l.setParam(QStringLiteral("c"), QStringLiteral("P%1").arg(i + 1));
            l.setParam(QStringLiteral("n"), QStringLiteral("Produs %1").arg(i + 1));
            l.setParam(QStringLiteral("p"), i + 1);
            l.setParam(QStringLiteral("t"), i % 2 ? 9 : 19);
            l.setParam(QStringLiteral("r"), d.produse.at(i));
            l.setParam(QStringLiteral("g"), d.idGestiune);
            l.open();
            const int idLinie = l.field(0).asInteger();
            l.setSql(QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                                    "idreperaviz) VALUES (:d, :g, :r, -1, 'BUC', CURRENT_DATE, 2, :l) RETURNING idmiscare"));
            l.clearParams();
            l.setParam(QStringLiteral("d"), idDoc);
            l.setParam(QStringLiteral("g"), d.idGestiune);
            l.setParam(QStringLiteral("r"), d.produse.at(i));
            l.setParam(QStringLiteral("l"), idLinie);
            l.open();
            const int idMiscare = l.field(0).asInteger();
            l.setSql(QStringLiteral("WITH n AS (SELECT idrepernir FROM reperenir WHERE idreper = :r AND idgestiune = :g "
                                    "AND stoc_ramas_recep > 0 ORDER BY idrepernir LIMIT 1 FOR UPDATE), "
                                    "u AS (UPDATE reperenir rn SET stoc_ramas_recep = stoc_ramas_recep - 1 FROM n "
                                    "WHERE rn.idrepernir = n.idrepernir RETURNING rn.idrepernir, rn.stoc_ramas_recep) "
                                    "INSERT INTO miscarestoc (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, "
                                    "stoc_ramas, idmetodastoc) SELECT m.idmiscare, :m, -1, u.stoc_ramas_recep, 1 FROM u "
                                    "JOIN miscare m ON m.idrepernir = u.idrepernir AND m.idtipmiscare = 1"));
            l.clearParams();
            l.setParam(QStringLiteral("r"), d.produse.at(i));
            l.setParam(QStringLiteral("g"), d.idGestiune);
            l.setParam(QStringLiteral("m"), idMiscare);
            l.exec();
        }
        q.clearParams();
        q.setSql(QStringLiteral("SELECT iddelegat FROM delegat WHERE nume = 'Ionescu' LIMIT 1"));
        q.open();
        const int idDelegat = q.field(0).asInteger();
        q.setSql(QStringLiteral("INSERT INTO expediere (iddoc, idfactura, iddelegat, idmijltr, nrtransp) "
                                "VALUES (:d, :fa, :de, 0, '')"));
        q.setParam(QStringLiteral("d"), idDoc);
        q.setParam(QStringLiteral("fa"), idFactura);
        q.setParam(QStringLiteral("de"), idDelegat);
        q.exec();
        tr.commit();
    }
}

// The three in turn within each iteration, so that the load of the machine
// weighs on each alike: the click (checks, reading the window, the
// transaction, the reset), the same invoice's transaction alone (from the
// data read off the window once) and the plain SQL.
void BM_SalvareFactura(benchmark::State &state)
{
    Raspunsuri raspunsuri;
    platform::ui::setDialogService(&raspunsuri);
    TfacturaServFM *f = fereastra();
    f->tiparesteFacturaSalvata = [](int, int) {};
    const DateFacturaServ dateFactura = colecteazaDateFactura(*f);
    platform::Database &db = principalFM()->facturareDB;
    masoaraSalvari(state, raspunsuri,
                   {.pregateste = [] { fereastra(); },
                    .clic = [f] { f->salveazaBBClick(); },
                    .tranzactie = [&] { SalvareFacturaServ::salveaza(db, dateFactura); },
                    .sql = [] { salveazaSqlDirect(); },
                    .verifica = nullptr});
}
BENCHMARK(BM_SalvareFactura)->Unit(benchmark::kMillisecond)->MinTime(10);

} // namespace

int main(int argc, char **argv)
{
    return salvarebench::ruleaza(argc, argv, [] { firma(); }, "salvare factura 10 linii");
}
