// Saving a 10-line delivery note: the delivery-note window's save (the click,
// and the transaction alone) next to the plain SQL transaction that inserts
// the same rows, in one run on the same database. Run through
// scripts/bench-delivery-note-save, which starts a throw-away server with one
// company database (MERIVALTO_BENCH_DSN_AVIZ) and passes the administrator's
// password file in MERIVALTO_BENCH_PASSFILE.
#include "parolaBench.h"
#include "salvareBench.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/avizExp2.h"
#include "stock/avizExp2Salvare.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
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
    QList<int> intrari;
};

// The company: one client, ten products each received on one entry line
// with plenty of stock, two delivery-note series.
Date &date()
{
    static Date d;
    static bool gata = false;
    if (gata)
        return d;
    gata = true;
    TprincipalFM *p = principalFM();
    platform::Database &db = p->facturareDB;
    db.setParams(qEnvironmentVariable("MERIVALTO_BENCH_DSN_AVIZ"), QStringLiteral("postgres"), parola());
    db.open();
    p->numeUtilizator = QStringLiteral("bench");
    p->esteConectat = true;
    p->optiune2 = 1;
    p->optiune133 = 2;
    platform::formatSettings() = utilityFM()->setariFormat;
    const int an = QDate::currentDate().year();
    executa(db, QStringLiteral("INSERT INTO cotatva (cotatva, datastart) VALUES (19, '2000-01-01'), (9, '2000-01-01')"));
    executa(db, QStringLiteral("INSERT INTO um (um) VALUES ('BUC')"));
    d.idFirma = scalar(db, QStringLiteral("INSERT INTO firma (denfirma, codfiscal) VALUES ('CLIENT SRL', 'RO111') "
                                          "RETURNING idfirma")).toInt();
    d.idGestiune = scalar(db, QStringLiteral("INSERT INTO gestiune (cod, den) VALUES ('G1', 'Gestiune') RETURNING idgestiune")).toInt();
    d.idSerie = scalar(db, QStringLiteral("INSERT INTO seriedoc (tipfactura, anul, radacinaserie, nrajuns) "
                                          "VALUES ('AL', %1, 'AV', 0) RETURNING idseriedoc").arg(an)).toInt();
    d.idSerieDirect = scalar(db, QStringLiteral("INSERT INTO seriedoc (tipfactura, anul, radacinaserie, nrajuns) "
                                                "VALUES ('AL', %1, 'SQ', 0) RETURNING idseriedoc").arg(an)).toInt();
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
        d.produse << idReper;
        d.intrari << linie.toInt();
    }
    executa(db, QStringLiteral("INSERT INTO delegat (nume, prenume) VALUES ('Ionescu', '')"));
    return d;
}

// The delivery-note window with its lists on the bench company and ten lines
// taken from their entry lines.
TavizExp2FM *fereastra()
{
    Date &d = date();
    TavizExp2FM *f = avizExp2FM();
    f->reinitializeazaAviz();
    f->dataEB->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    f->incarcaSeriiAnAviz();
    f->serieQ->locate(QStringLiteral("idseriedoc"), d.idSerie);
    f->serieDBLCB->setKeyValue(QString::number(d.idSerie));
    f->incarcaFirma(d.idFirma, QStringLiteral("CLIENT SRL"), QStringLiteral("RO111"), QString(), QString(), QString(),
                    QString(), 0, QString(), QString(), QString(), QString(), QString());
    f->numeDelegEB->setText(QStringLiteral("Ionescu"));
    f->nuModificaOraCB->setChecked(true);
    for (int i = 0; i < linii; ++i) {
        const int r = f->adaugaLinieGoala();
        f->seteazaTextLinie(r, f->colDenumire, QStringLiteral("Produs %1").arg(i + 1));
        f->seteazaTextLinie(r, f->colCod, QStringLiteral("P%1").arg(i + 1));
        f->seteazaTextLinie(r, f->colUm, QStringLiteral("BUC"));
        f->seteazaTextLinie(r, f->colCantitate, QStringLiteral("1"));
        f->seteazaTextLinie(r, f->colPret, QStringLiteral("10"));
        f->seteazaTextLinie(r, f->colCotaTva, i % 2 ? QStringLiteral("9") : QStringLiteral("19"));
        f->seteazaTextLinie(r, f->colFaraTva, QStringLiteral("1"));
        f->seteazaTextLinie(r, f->colIdReper, QString::number(d.produse.at(i)));
        f->seteazaTextLinie(r, f->colIdGest, QString::number(d.idGestiune));
        f->seteazaTextLinie(r, f->colIdRepernir, QString::number(d.intrari.at(i)));
        f->seteazaTextLinie(r, f->colFaraValidareStoc, QStringLiteral("0"));
    }
    f->calculeazaTotalAviz();
    return f;
}

// Plain SQL: the same rows with the fewest statements a hand-written save
// needs (the number under lock, the header, per line the line, its exit and
// the charge of its entry line, the delegate's dispatch row).
void salveazaSqlDirect()
{
    Date &d = date();
    platform::Database &db = principalFM()->facturareDB;
    platform::Transaction tr(db);
    platform::Query q(db);
    q.setSql(QStringLiteral("UPDATE seriedoc SET nrajuns = nrajuns + 1 WHERE idseriedoc = :p RETURNING nrajuns"));
    q.setParam(QStringLiteral("p"), d.idSerieDirect);
    q.open();
    const QString nr = q.field(0).asString();
    q.setSql(QStringLiteral("INSERT INTO doc (tipdoc, nrdoc, serie, nr, datadoc, idfirma, idang, username, stare, valdoc, "
                            "codvaluta, idgestiune, altedate, idseriedoc) VALUES ('AE', 'SQ' || :nr, 'SQ', "
                            "CAST(:nr AS integer), CURRENT_DATE, :f, 0, 'bench', '1', 100, 'RON', :g, '', :s) RETURNING iddoc"));
    q.clearParams();
    q.setParam(QStringLiteral("nr"), nr);
    q.setParam(QStringLiteral("f"), d.idFirma);
    q.setParam(QStringLiteral("g"), d.idGestiune);
    q.setParam(QStringLiteral("s"), d.idSerieDirect);
    q.open();
    const int idDoc = q.field(0).asInteger();
    for (int i = 0; i < linii; ++i) {
        platform::Query l(db);
        l.setSql(QStringLiteral("INSERT INTO repereaviz (iddoc, cod, denprodus, um, cantitate, cantitate_ramasa, pozaviz, "
                                "nrzecimalepu, valfaratva, idreper, idgestiune, cotatva, pretfaratva, faratva) VALUES "
                                "(:d, :c, :n, 'BUC', 1, 1, :p, 2, 10, :r, :g, :t, 10, 1) RETURNING idreperaviz"));
        l.setParam(QStringLiteral("d"), idDoc);
        l.setParam(QStringLiteral("c"), QStringLiteral("P%1").arg(i + 1));
        l.setParam(QStringLiteral("n"), QStringLiteral("Produs %1").arg(i + 1));
        l.setParam(QStringLiteral("p"), i + 1);
        l.setParam(QStringLiteral("r"), d.produse.at(i));
        l.setParam(QStringLiteral("g"), d.idGestiune);
        l.setParam(QStringLiteral("t"), i % 2 ? 9 : 19);
        l.open();
        const int idLinie = l.field(0).asInteger();
        l.setSql(QStringLiteral("WITH m AS (INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, "
                                "idtipmiscare, idreperaviz) VALUES (:d, :g, :r, -1, 'BUC', CURRENT_DATE, 2, :l) "
                                "RETURNING idmiscare), u AS (UPDATE reperenir SET stoc_ramas_recep = stoc_ramas_recep - 1 "
                                "WHERE idrepernir = :n RETURNING stoc_ramas_recep) "
                                "INSERT INTO miscarestoc (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas, "
                                "idmetodastoc) SELECT (SELECT idmiscare FROM miscare WHERE idrepernir = :n AND "
                                "idtipmiscare = 1 LIMIT 1), m.idmiscare, -1, u.stoc_ramas_recep, 4 FROM m, u"));
        l.clearParams();
        l.setParam(QStringLiteral("d"), idDoc);
        l.setParam(QStringLiteral("g"), d.idGestiune);
        l.setParam(QStringLiteral("r"), d.produse.at(i));
        l.setParam(QStringLiteral("l"), idLinie);
        l.setParam(QStringLiteral("n"), d.intrari.at(i));
        l.exec();
    }
    q.clearParams();
    q.setSql(QStringLiteral("INSERT INTO expediere (iddoc, iddelegat) SELECT :d, iddelegat FROM delegat "
                            "WHERE nume = 'Ionescu' LIMIT 1"));
    q.setParam(QStringLiteral("d"), idDoc);
    q.exec();
    tr.commit();
}

// The three in turn within each iteration: the click (checks, reading the
// window, the transaction, the reset), the same note's transaction alone and
// the plain SQL.
void BM_SalvareAviz(benchmark::State &state)
{
    Raspunsuri raspunsuri;
    platform::ui::setDialogService(&raspunsuri);
    TavizExp2FM *f = fereastra();
    const DateAviz dateAviz = colecteazaDateAviz(*f);
    platform::Database &db = principalFM()->facturareDB;
    double fereastraS = 0, tranzactieS = 0, sqlS = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fereastra();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        f->salvezBBClick();
        fereastraS += t.nsecsElapsed() / 1e9;
        t.restart();
        SalvareAviz::salveaza(db, dateAviz);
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
BENCHMARK(BM_SalvareAviz)->Unit(benchmark::kMillisecond)->MinTime(10);

} // namespace

int main(int argc, char **argv)
{
    return salvarebench::ruleaza(argc, argv, [] { date(); }, "salvare aviz 10 linii");
}
