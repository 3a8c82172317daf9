// Saving a 20-line goods-received note: the window's save (the click, and the
// transaction alone) next to the plain SQL transaction that inserts the same
// rows, in one run on the same database. Run through scripts/bench-nir-save,
// which starts a throw-away server with one company database
// (MERIVALTO_BENCH_DSN_NIR) and passes the administrator's password file in
// MERIVALTO_BENCH_PASSFILE.
#include "salvareBench.h"
#include "platform/ui/widgets.h"
#include "stock/prelNir.h"
#include "stock/prelNirSalvare.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>

namespace {

using namespace salvarebench;

// Compares three ways of storing the same goods-received note. The company's rows are created
// once, on the first call of firma(), and the window, the transaction and the plain SQL all use
// them. fereastra() fills the note in as a user would, field by field, and the data read from it
// feeds the transaction-only save. The amounts typed into the window and the constants in the SQL
// describe the same note, so a change to one has to be made in the other as well.
constexpr int linii = 20;

// The company: one supplier, twenty products in one warehouse, two note series.
Firma pregatesteFirma()
{
    Firma d;
    platform::Database &db = bench::deschideFirma("MERIVALTO_BENCH_DSN_NIR", QStringLiteral("bench"));
    TprincipalFM *p = principalFM();
    p->optiune1 = 2;
    p->optiune2 = 1;
    p->optiune134 = 4;
    const int an = QDate::currentDate().year();
    // Both rates start well before today, the date of the notes. The lines of this benchmark use
    // 19. RETURNING gives scalar() a value to read from an INSERT.
    scalar(db,
           QStringLiteral("INSERT INTO cotatva (cotatva, datastart) VALUES "
                          "(19, '2000-01-01'), (9, '2000-01-01') "
                          "RETURNING idcotatva"));
    scalar(db, QStringLiteral("INSERT INTO um (um) VALUES ('BUC') RETURNING um"));
    d.idFirma = scalar(db,
                       QStringLiteral("INSERT INTO firma (denfirma, codfiscal, "
                                      "codtara) VALUES ('FURNIZOR SRL', 'RO222', "
                                      "'RO') RETURNING idfirma"))
                    .toInt();
    d.idGestiune = scalar(db,
                          QStringLiteral("INSERT INTO gestiune (cod, den) VALUES ('G1', "
                                         "'Depozit') RETURNING idgestiune"))
                       .toInt();
    // The counter starts at 0 and holds the last number given, so the first note of a series gets
    // 1.
    d.idSerie = scalar(db,
                       QStringLiteral("INSERT INTO seriedoc (tipfactura, anul, radacinaserie, "
                                      "nrajuns, ordine) "
                                      "VALUES ('NIR', %1, 'NR', 0, 1) RETURNING idseriedoc")
                           .arg(an))
                    .toInt();
    // The plain SQL numbers its notes in a series of its own, so its counter and its SQ numbers
    // stay apart from those of the window's series.
    d.idSerieDirect = scalar(db,
                             QStringLiteral("INSERT INTO seriedoc (tipfactura, anul, radacinaserie, "
                                            "nrajuns, ordine, nuafisa) "
                                            "VALUES ('NIR', %1, 'SQ', 0, 2, 1) RETURNING idseriedoc")
                                 .arg(an))
                          .toInt();
    for (int i = 1; i <= linii; ++i) {
        const int idReper = produs(db, QString::number(i));
        // Ties the product to the warehouse with a price of 10 without VAT; the notes themselves
        // receive it at 8.
        scalar(db,
               QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, "
                              "faratva, codvaluta) VALUES (%1, %2, 10, 1, "
                              "'RON') RETURNING idreper")
                   .arg(idReper)
                   .arg(d.idGestiune));
        d.produse << idReper;
    }
    return d;
}

Firma &firma()
{
    // Initialised on the first call only, so the inserts run once however often the benchmark
    // function is entered. If they throw, the static stays uninitialised and the next call runs
    // them again.
    static Firma d = pregatesteFirma();
    return d;
}

// The window with a note of twenty catalogue lines of 10 at 5, received at 8.
TprelNirFM *fereastra()
{
    Firma &d = firma();
    TprelNirFM *f = prelNirFM();
    // Date, series and warehouse are chosen only while the window is still hidden; later calls
    // keep what it holds and fill in just the supplier's document and the lines.
    if (!f->isVisible()) {
        f->show();
        f->dataEB->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        // Setting the text from code does not move the focus, so the exit handlers are called by
        // hand, here and after the fiscal code.
        f->dataEBExit();
        f->seriaDBLCB->setKeyValue(QString::number(d.idSerie));
        f->gestDBLCB->setKeyValue(QString::number(d.idGestiune));
    }
    // The fiscal code of the supplier inserted by pregatesteFirma(); the two must stay equal.
    f->cifFurnizEB->setText(QStringLiteral("RO222"));
    f->cifFurnizEBExit();
    // Static, so each filling of the window gets a new document number: F1, F2 and so on.
    static int document = 0;
    f->nrDocLivEB->setText(QStringLiteral("F%1").arg(++document));
    f->dataDocLivEB->setText(f->dataEB->text());
    // The document's totals must agree with the lines added below: 20 lines of 50 make 1000, and
    // 20 times 9.5 VAT make 190,00, typed with a decimal comma.
    f->valfaratvaEB->setText(QString::number(50 * linii));
    f->tvaEB->setText(QString::number(9.5 * linii, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    f->completeazaTotalDocumentLivrare();
    for (int i = 0; i < linii; ++i) {
        // Relies on the products having the codes P1 to P20, the same codes the plain SQL writes.
        f->codEB->setText(QStringLiteral("P%1").arg(i + 1));
        f->cautaProdusDupaCod();
        f->cant1EB->setText(QStringLiteral("10"));
        f->cant2EB->setText(QStringLiteral("10"));
        f->pret1EB->setText(QStringLiteral("5"));
        // The figures of a line belong together: 10 pieces at 5 are 50,00, and going from 5 to 8
        // is a markup of 3, which is 60 percent of 5.
        f->totalFaraTVAFurnizEB->setText(QStringLiteral("50,00"));
        f->tva1EB->setText(QStringLiteral("19"));
        f->pret2EB->setText(QStringLiteral("8"));
        f->tva2EB->setText(QStringLiteral("19"));
        f->adaosEB->setText(QStringLiteral("60"));
        f->adaugProdBBClick();
    }
    return f;
}

// Plain SQL: the same rows with the fewest statements a hand-written save
// needs (number under lock, the note, per line the line, its entry and the
// product-supplier link, the supplier document with its totals and link, the
// note's totals).
void salveazaSqlDirect(int document)
{
    Firma &d = firma();
    platform::Database &db = principalFM()->facturareDB;
    // Covers all the statements up to the commit, so the note, its lines, its stock entries and
    // its totals become visible to others together.
    platform::Transaction tr(db);
    platform::Query q(db);
    // nrdoc and nr are left out on purpose of order: the note gets its number in the last
    // statement, while its id is needed at once by the lines.
    q.setSql(QStringLiteral("INSERT INTO doc (tipdoc, datadoc, stare, idgestiune, "
                            "idfirma, idang, username, serie, codvaluta, "
                            "obsnir, idseriedoc) VALUES ('NIR', CURRENT_DATE, '2', "
                            ":g, :f, 0, 'bench', 'SQ', 'RON', "
                            "'Comisia de receptie: ', :s) RETURNING iddoc"));
    q.setParam(QStringLiteral("g"), d.idGestiune);
    q.setParam(QStringLiteral("f"), d.idFirma);
    q.setParam(QStringLiteral("s"), d.idSerieDirect);
    q.open();
    const int idDoc = q.field(0).asInteger();
    for (int i = 0; i < linii; ++i) {
        platform::Query l(db);
        // The constants follow from 10 pieces bought at 5 and received at 8 with 19 percent VAT:
        // 50 plus 9.5 from the supplier, a markup of 3 each or 30 in all, VAT of 1.52 each or
        // 15.2, so 80 without and 95.2 with VAT. The remaining stock starts at the received 10.
        // The subqueries copy excise, weight, tariff code and origin from the product as it stands
        // at the save.
        l.setSql(QStringLiteral("INSERT INTO reperenir (iddoc, idgestiune, idreper, cod, denprodus, "
                                "um, cantfurniz, cantrecep, stoc_ramas_recep, "
                                "pretftvafurniz, cotatvafurniz, totalftvafurniz, totaltvafurniz, "
                                "pretctvarecep, faratva, codvaluta, pretftvarecep, "
                                "cotatvarecep, adaosprocent, adaosunitar, adaosftvatotal, "
                                "tvaunitarrecep, tvatotalrecep, totalftvarecep, "
                                "totalcutvarecep, poznir, nrzecimalepretfurniz, nrzecimalepretrecep, "
                                "faratvafurniz, idacciza, valacciza, greutate, "
                                "idcodtaric, codtaraorigine) VALUES (:d, :g, :r, :c, :n, 'BUC', 10, "
                                "10, 10, 5, 19, 50, 9.5, 9.52, 1, 'RON', 8, 19, "
                                "60, 3, 30, 1.52, 15.2, 80, 95.2, :p, 0, 2, 1, (SELECT idacciza FROM "
                                "nomenclator WHERE idreper = :r), "
                                "(SELECT valacciza FROM nomenclator WHERE idreper = :r), (SELECT "
                                "greutate FROM nomenclator WHERE idreper = :r), "
                                "(SELECT idcodtaric FROM nomenclator WHERE idreper = :r), "
                                "(SELECT codtaraorigine FROM nomenclator WHERE idreper = :r)) "
                                "RETURNING idrepernir"));
        l.setParam(QStringLiteral("d"), idDoc);
        l.setParam(QStringLiteral("g"), d.idGestiune);
        l.setParam(QStringLiteral("r"), d.produse.at(i));
        l.setParam(QStringLiteral("c"), QStringLiteral("P%1").arg(i + 1));
        l.setParam(QStringLiteral("n"), QStringLiteral("Produs %1").arg(i + 1));
        l.setParam(QStringLiteral("p"), i + 1);
        l.open();
        // Read before l is given its next statement; the stock entry below needs it to point back
        // to this line.
        const int idLinie = l.field(0).asInteger();
        // An entry has type 1 and a positive quantity, here the 10 pieces received.
        l.setSql(QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, "
                                "datadoc, idtipmiscare, "
                                "idrepernir) VALUES (:d, :g, :r, 10, 'BUC', CURRENT_DATE, 1, :l)"));
        // The query object is reused with other parameter names, so the old set is dropped first.
        l.clearParams();
        l.setParam(QStringLiteral("d"), idDoc);
        l.setParam(QStringLiteral("g"), d.idGestiune);
        l.setParam(QStringLiteral("r"), d.produse.at(i));
        l.setParam(QStringLiteral("l"), idLinie);
        l.exec();
        // Adds the link only when the pair of product and supplier is not there yet; on later
        // saves the statement runs but inserts nothing.
        l.setSql(QStringLiteral("INSERT INTO reperfurnizori (idreper, idfirma) SELECT :r, :f WHERE NOT "
                                "EXISTS "
                                "(SELECT 1 FROM reperfurnizori WHERE idreper = :r AND idfirma = :f)"));
        l.clearParams();
        l.setParam(QStringLiteral("r"), d.produse.at(i));
        l.setParam(QStringLiteral("f"), d.idFirma);
        l.exec();
    }
    // The supplier's document is recorded with its value including VAT, 1000 + 190 = 1190.
    q.setSql(QStringLiteral("INSERT INTO factura (idfirma, nrfactura, denfactura, "
                            "valoare, codvaluta, username, ajunsa, "
                            "datafactura, data_prel, tipdoc, computername, "
                            "idemicontbanca) VALUES (:f, :nr, 'MARFA', 1190, "
                            "'RON', 'bench', '0', CURRENT_DATE, CURRENT_TIMESTAMP, "
                            "'FI', 'bench', 0) RETURNING idfactura"));
    q.clearParams();
    q.setParam(QStringLiteral("f"), d.idFirma);
    q.setParam(QStringLiteral("nr"), QStringLiteral("S%1").arg(document));
    q.open();
    const int idFactura = q.field(0).asInteger();
    // These two parameters are set once and serve the next three statements. That relies on
    // setSql() keeping them and on a statement being allowed to use just one of the two.
    q.clearParams();
    q.setParam(QStringLiteral("fa"), idFactura);
    q.setParam(QStringLiteral("d"), idDoc);
    q.setSql(QStringLiteral("INSERT INTO totaluri (idfactura, v5, v6, total, "
                            "codvaluta) VALUES (:fa, 1000, 190, 1190, 'RON')"));
    q.exec();
    q.setSql(QStringLiteral("INSERT INTO doc_factura (iddoc, idfactura) VALUES (:d, :fa)"));
    q.exec();
    // Twenty times the line amounts: 50 gives 1000, 59.5 gives 1190, 30 gives 600, 15.2 gives 304,
    // 80 gives 1600 and 95.2 gives 1904.
    q.setSql(QStringLiteral("INSERT INTO totalurinir (iddoc, totvalfurnizftva, "
                            "totvalfurnizcutva, totaladaos, totaltva, "
                            "totvalrecepftva, totvalrecepcutva) VALUES (:d, "
                            "1000, 1190, 600, 304, 1600, 1904)"));
    q.exec();
    q.clearParams();
    q.setParam(QStringLiteral("s"), d.idSerieDirect);
    q.setParam(QStringLiteral("d"), idDoc);
    // Raises the counter and writes the number to the note in one statement: from 0 the first note
    // becomes SQ1 with nr 1. The update locks the series row until the commit, so two saves cannot
    // take the same number, and a rollback gives the number back. Coming last, it holds that lock
    // only briefly.
    q.setSql(QStringLiteral("WITH s AS (UPDATE seriedoc SET nrajuns = nrajuns + "
                            "1 WHERE idseriedoc = :s "
                            "RETURNING radacinaserie, nrajuns) UPDATE doc SET "
                            "nrdoc = s.radacinaserie || s.nrajuns, "
                            "nr = s.nrajuns FROM s WHERE iddoc = :d"));
    q.exec();
    tr.commit();
}

// The three in turn within each iteration, so that the load of the machine
// weighs on each alike: the click (checks, reading the window, the
// transaction, the reset), the same note's transaction alone (from the data
// read off the window once) and the plain SQL.
void BM_SalvareNir(benchmark::State &state)
{
    Raspunsuri raspunsuri;
    // Installed before the window is filled, so that its dialogs go to raspunsuri from the start.
    platform::ui::setDialogService(&raspunsuri);
    TprelNirFM *f = fereastra();
    // Replaces the print step with one that does nothing, which keeps printing out of the measured
    // click.
    f->tiparesteNir = [](int) {};
    // Has to come after fereastra() and before the first click, while the twenty lines are still
    // in the window.
    DateNir dateNir = colecteazaDateNir(*f);
    platform::Database &db = principalFM()->facturareDB;
    int document = 0;
    masoaraSalvari(state, raspunsuri,
                   {.pregateste =
                        [&] {
                            // Refilled only when empty, because fereastra() adds its lines to
                            // those already there: a second call on a full window would make 40.
                            // The first round finds the lines put in above.
                            if (f->numarLinii() == 0)
                                fereastra();
                            // Each of the three saves has its own prefix for the supplier's
                            // document number, F, T or S, so they do not repeat one another's
                            // numbers. The SQL step uses the counter as it was raised here.
                            dateNir.nrDocument = QStringLiteral("T%1").arg(++document);
                        },
                    .clic = [f] { f->salveazaBBClick(); },
                    .tranzactie = [&] { SalvareNir::salveaza(db, dateNir); },
                    .sql = [&] { salveazaSqlDirect(document); },
                    .verifica = nullptr});
}
// Repeats until at least ten seconds of measured time have been gathered, and reports in
// milliseconds.
BENCHMARK(BM_SalvareNir)->Unit(benchmark::kMillisecond)->MinTime(10);

} // namespace

int main(int argc, char **argv)
{
    // The company's creation is handed over as a function, so ruleaza() decides when the database
    // is opened.
    return salvarebench::ruleaza(argc, argv, [] { firma(); }, "salvare NIR 20 linii");
}
