// Saving a 10-line goods invoice: the invoice window's save (the click, and
// the transaction alone) next to the plain SQL transaction that inserts the
// same rows, in one run on the same database. Run through
// scripts/bench-invoice-save, which starts a throw-away server with one
// company database (MERIVALTO_BENCH_DSN_FACTURA) and passes the
// administrator's password file in MERIVALTO_BENCH_PASSFILE.
#include "parolaBench.h"
#include "salvareBench.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/facturaServ.h"
#include "invoicing/facturaServSalvare.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace salvarebench;

constexpr int linii = 10;

struct Date
{
    int idFirma = 0;
    int idGestiune = 0;
    int idSerie = 0;
    int idSerieDirect = 0;
    QList<int> produse;
};

// The company: one buyer, ten products with plenty of stock, two invoice series.
Date &date()
{
    static Date d;
    static bool gata = false;
    if (gata)
        return d;
    gata = true;
    TprincipalFM *p = principalFM();
    platform::Database &db = p->facturareDB;
    db.setParams(qEnvironmentVariable("MERIVALTO_BENCH_DSN_FACTURA"), QStringLiteral("postgres"), parola());
    db.open();
    p->numeUtilizator = QStringLiteral("bench");
    p->esteConectat = true;
    p->optiune2 = 1;
    platform::formatSettings() = utilityFM()->setariFormat;
    const int an = QDate::currentDate().year();
    d.idFirma = scalar(db, QStringLiteral("INSERT INTO firma (denfirma, codfiscal) VALUES ('CLIENT SRL', 'RO111') "
                                          "RETURNING idfirma")).toInt();
    d.idGestiune = scalar(db, QStringLiteral("INSERT INTO gestiune (cod, den) VALUES ('G1', 'Gestiune') RETURNING idgestiune")).toInt();
    executa(db, QStringLiteral("INSERT INTO metodastocgestiune (idgestiune, idmetodastoc, an) VALUES (%1, 1, '2020-01-01')")
                    .arg(d.idGestiune));
    d.idSerie = scalar(db, QStringLiteral("INSERT INTO seriedoc (tipfactura, anul, radacinaserie, nrajuns) "
                                          "VALUES ('FIN', %1, 'FS', 0) RETURNING idseriedoc").arg(an)).toInt();
    d.idSerieDirect = scalar(db, QStringLiteral("INSERT INTO seriedoc (tipfactura, anul, radacinaserie, nrajuns) "
                                                "VALUES ('FIN', %1, 'SQ', 0) RETURNING idseriedoc").arg(an)).toInt();
    for (int i = 1; i <= linii; ++i) {
        const QString den = scalar(db, QStringLiteral("INSERT INTO denreper (denreper_ro) VALUES ('Produs %1') "
                                                      "RETURNING iddenreper").arg(i));
        const int idReper = scalar(db, QStringLiteral("INSERT INTO nomenclator (iddenreper, cod, um, codvaluta) "
                                                      "VALUES (%1, 'P%2', 'BUC', 'RON') RETURNING idreper").arg(den).arg(i)).toInt();
        executa(db, QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva) VALUES (%1, %2, 10, 1)")
                        .arg(idReper).arg(d.idGestiune));
        const QString nir = scalar(db, QStringLiteral("INSERT INTO doc (tipdoc, nrdoc, datadoc, stare) VALUES "
                                                      "('NIR', 'NIR%1', '2020-01-01', '2') RETURNING iddoc").arg(i));
        const QString linie = scalar(db, QStringLiteral("INSERT INTO reperenir (iddoc, idreper, idgestiune, cantrecep, "
                                                        "stoc_ramas_recep, um) VALUES (%1, %2, %3, 1000000, 1000000, 'BUC') "
                                                        "RETURNING idrepernir").arg(nir).arg(idReper).arg(d.idGestiune));
        executa(db, QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                                   "idrepernir) VALUES (%1, %2, %3, 1000000, 'BUC', '2020-01-01', 1, %4)")
                        .arg(nir).arg(d.idGestiune).arg(idReper).arg(linie));
        executa(db, QStringLiteral("INSERT INTO metodastocreper (idreper, idgestiune, idmetodastoc, an) "
                                   "VALUES (%1, %2, 1, '2020-01-01')").arg(idReper).arg(d.idGestiune));
        d.produse << idReper;
    }
    return d;
}

void deschide(platform::Query *q, const QString &sql, platform::ui::LookupCombo *combo = nullptr,
              const QString &cheie = QString(), const QString &text = QString())
{
    q->close();
    q->setSql(sql);
    q->open();
    if (combo)
        combo->setDataset(q, cheie, text);
}

// The invoice window with its lists on the bench company and ten goods lines.
TfacturaServFM *fereastra()
{
    Date &d = date();
    TfacturaServFM *f = facturaServFM();
    deschide(f->listaFirmeQ, QStringLiteral("SELECT * FROM firma WHERE idfirma = %1").arg(d.idFirma));
    deschide(f->contbancaQ, QStringLiteral("SELECT * FROM contbanca WHERE false"));
    deschide(f->serieQ, QStringLiteral("SELECT * FROM seriedoc ORDER BY idseriedoc"), f->seriaDBLCB,
             QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    f->seriaDBLCB->setKeyValue(QString::number(d.idSerie));
    deschide(f->monedaQ, QStringLiteral("SELECT * FROM valuta"), f->monedaDBLCB, QStringLiteral("codvaluta"),
             QStringLiteral("codvaluta"));
    f->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
    deschide(f->echivalentMonedaQ, QStringLiteral("SELECT * FROM valuta"), f->echivalentMonedaDBLCB,
             QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
    f->echivalentMonedaDBLCB->setKeyValue(QStringLiteral("RON"));
    deschide(f->modTaxTVaQ, QStringLiteral("SELECT 0 AS idtiptva, 'Selecteaza daca e cazul' AS tiptva, 0 AS scrie"),
             f->modTaxTVaDBLCB, QStringLiteral("idtiptva"), QStringLiteral("tiptva"));
    f->modTaxTVaDBLCB->setKeyValue(QStringLiteral("0"));
    deschide(f->modplataQ, QStringLiteral("SELECT * FROM modplata"), f->DBLookupComboBox1, QStringLiteral("codmodplata"),
             QStringLiteral("descmodplata"));
    f->DBLookupComboBox1->setKeyValue(QStringLiteral("1"));
    f->dataEB->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    f->descrEB->setText(QStringLiteral("FACTURA"));
    f->numeDelegEB->setText(QStringLiteral("Ionescu"));
    f->nuModificaOraCB->setChecked(true);
    f->ListView2->clear();
    for (int i = 0; i < linii; ++i) {
        const int r = f->adaugaLinieGoala(QStringLiteral("Produs %1").arg(i + 1));
        f->seteazaTextLinie(r, f->colCantitate, QStringLiteral("1"));
        f->seteazaTextLinie(r, f->colUm, QStringLiteral("BUC"));
        f->seteazaTextLinie(r, f->colPretNomenclator, QStringLiteral("10"));
        f->seteazaTextLinie(r, f->colCotaTva, i % 2 ? QStringLiteral("9") : QStringLiteral("19"));
        f->seteazaTextLinie(r, f->colFaraTva, QStringLiteral("1"));
        f->seteazaTextLinie(r, f->colIdReper, QString::number(d.produse.at(i)));
        f->seteazaTextLinie(r, f->colIdGestiune, QString::number(d.idGestiune));
        f->seteazaTextLinie(r, f->colCodReper, QStringLiteral("P%1").arg(i + 1));
        f->seteazaTextLinie(r, f->colIdReperNir, QStringLiteral("0"));
        f->seteazaTextLinie(r, f->colFaraValidareStoc, QStringLiteral("0"));
    }
    return f;
}

// Plain SQL: the same rows with the fewest statements a hand-written save
// needs (number under lock, header rows, per line the line, its exit and the
// charge of the oldest entry line, the per-rate totals, delegate and shipping).
void salveazaSqlDirect()
{
    Date &d = date();
    platform::Database &db = principalFM()->facturareDB;
    {
        platform::Transaction tr(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("UPDATE seriedoc SET nrajuns = nrajuns + 1 WHERE idseriedoc = :p RETURNING nrajuns"));
        q.setParam(QStringLiteral("p"), d.idSerieDirect);
        q.open();
        const QString nr = q.field(0).asString();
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
    double fereastraS = 0, tranzactieS = 0, sqlS = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fereastra();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        f->salveazaBBClick();
        fereastraS += t.nsecsElapsed() / 1e9;
        t.restart();
        SalvareFacturaServ::salveaza(db, dateFactura);
        tranzactieS += t.nsecsElapsed() / 1e9;
        t.restart();
        salveazaSqlDirect();
        sqlS += t.nsecsElapsed() / 1e9;
    }
    platform::ui::setDialogService(nullptr);
    if (raspunsuri.mesaje > 0)
        state.SkipWithError("the save showed a message");
    noteaza(state, QStringLiteral("fereastra"), fereastraS);
    noteaza(state, QStringLiteral("tranzactie"), tranzactieS);
    noteaza(state, QStringLiteral("sql"), sqlS);
}
BENCHMARK(BM_SalvareFactura)->Unit(benchmark::kMillisecond)->MinTime(10);

} // namespace

int main(int argc, char **argv)
{
    return salvarebench::ruleaza(argc, argv, [] { date(); }, "salvare factura 10 linii");
}
