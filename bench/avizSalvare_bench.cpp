// Saving a 10-line delivery note: the delivery-note window's save (the click,
// and the transaction alone) next to the plain SQL transaction that inserts
// the same rows, in one run on the same database. Run through
// scripts/bench-delivery-note-save, which starts a throw-away server with one
// company database (MERIVALTO_BENCH_DSN_AVIZ) and passes the administrator's
// password file in MERIVALTO_BENCH_PASSFILE.
#include "salvareBench.h"
#include "platform/ui/widgets.h"
#include "stock/avizExp2.h"
#include "stock/avizExp2Salvare.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace {

using namespace salvarebench;

constexpr int linii = 10;

// The company: one client, ten products each received on one entry line
// with plenty of stock, two delivery-note series.
Firma pregatesteFirma()
{
    platform::Database &db = bench::deschideFirma("MERIVALTO_BENCH_DSN_AVIZ", QStringLiteral("bench"));
    TprincipalFM *p = principalFM();
    p->optiune2 = 1;
    p->optiune133 = 2;
    const int an = QDate::currentDate().year();
    executa(db, QStringLiteral("INSERT INTO cotatva (cotatva, datastart) VALUES (19, '2000-01-01'), (9, '2000-01-01')"));
    executa(db, QStringLiteral("INSERT INTO um (um) VALUES ('BUC')"));
    Firma d = clientSiGestiune(db);
    d.idSerie = serie(db, "AL", an, QStringLiteral("AV"));
    d.idSerieDirect = serie(db, "AL", an, QStringLiteral("SQ"));
    for (int i = 1; i <= linii; ++i) {
        const ProdusCuStoc intrare = produsCuStoc(db, d.idGestiune, QString::number(i), QStringLiteral("NIR%1").arg(i));
        d.produse << intrare.idReper;
        d.intrari << intrare.idLinie;
    }
    executa(db, QStringLiteral("INSERT INTO delegat (nume, prenume) VALUES ('Ionescu', '')"));
    return d;
}

Firma &firma()
{
    static Firma d = pregatesteFirma();
    return d;
}

// The delivery-note window with its lists on the bench company and ten lines
// taken from their entry lines.
TavizExp2FM *fereastra()
{
    Firma &d = firma();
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
    Firma &d = firma();
    platform::Database &db = principalFM()->facturareDB;
    platform::Transaction tr(db);
    platform::Query q(db);
    const QString nr = numarUrmator(q, d.idSerieDirect);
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
    masoaraSalvari(state, raspunsuri,
                   {.pregateste = [] { fereastra(); },
                    .clic = [f] { f->salvezBBClick(); },
                    .tranzactie = [&] { SalvareAviz::salveaza(db, dateAviz); },
                    .sql = [] { salveazaSqlDirect(); },
                    .verifica = nullptr});
}
BENCHMARK(BM_SalvareAviz)->Unit(benchmark::kMillisecond)->MinTime(10);

} // namespace

int main(int argc, char **argv)
{
    return salvarebench::ruleaza(argc, argv, [] { firma(); }, "salvare aviz 10 linii");
}
