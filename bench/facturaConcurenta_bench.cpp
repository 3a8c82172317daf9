// Many operators saving 10-line goods invoices into one series at once: 1, 8,
// 16 and 50 connections (or the counts given as arguments), each saving the
// same number of invoices one after the other, each operator with ten
// products of its own. Prints per count the median and the 90th percentile of
// one save, the ratio of the median to one operator's, the throughput, and
// checks that the numbers are consecutive without duplicates and that every
// exit is charged whole. Run through scripts/bench-invoice-concurrency, which
// starts a throw-away server (MERIVALTO_BENCH_DSN_FACTURA,
// MERIVALTO_BENCH_PASSFILE).
#include "parolaBench.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/facturaServ.h"
#include "invoicing/facturaServSalvare.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int linii = 10;

QString scalar(platform::Database &db, const QString &sql)
{
    platform::Query q(db);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asExactText();
}

void executa(platform::Database &db, const QString &sql)
{
    platform::Query q(db);
    q.setSql(sql);
    q.exec();
}

void conecteaza(platform::Database &db)
{
    db.setParams(qEnvironmentVariable("MERIVALTO_BENCH_DSN_FACTURA"), QStringLiteral("postgres"), parola());
    db.open();
}

// Ten products with plenty of stock in the warehouse; their ids.
QList<int> produse(platform::Database &db, int idGestiune, int operator_)
{
    QList<int> id;
    for (int i = 1; i <= linii; ++i) {
        const QString den = scalar(db, QStringLiteral("INSERT INTO denreper (denreper_ro) VALUES ('Produs %1-%2') "
                                                      "RETURNING iddenreper").arg(operator_).arg(i));
        const int idReper = scalar(db, QStringLiteral("INSERT INTO nomenclator (iddenreper, cod, um, codvaluta) VALUES "
                                                      "(%1, 'P%2-%3', 'BUC', 'RON') RETURNING idreper")
                                           .arg(den).arg(operator_).arg(i)).toInt();
        executa(db, QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva) VALUES (%1, %2, 10, 1)")
                        .arg(idReper).arg(idGestiune));
        const QString nir = scalar(db, QStringLiteral("INSERT INTO doc (tipdoc, nrdoc, datadoc, stare) VALUES "
                                                      "('NIR', 'NIR', '2020-01-01', '2') RETURNING iddoc"));
        const QString linie = scalar(db, QStringLiteral("INSERT INTO reperenir (iddoc, idreper, idgestiune, cantrecep, "
                                                        "stoc_ramas_recep, um) VALUES (%1, %2, %3, 1000000, 1000000, 'BUC') "
                                                        "RETURNING idrepernir").arg(nir).arg(idReper).arg(idGestiune));
        executa(db, QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                                   "idrepernir) VALUES (%1, %2, %3, 1000000, 'BUC', '2020-01-01', 1, %4)")
                        .arg(nir).arg(idGestiune).arg(idReper).arg(linie));
        executa(db, QStringLiteral("INSERT INTO metodastocreper (idreper, idgestiune, idmetodastoc, an) "
                                   "VALUES (%1, %2, 1, '2020-01-01')").arg(idReper).arg(idGestiune));
        id << idReper;
    }
    return id;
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

// The data of one invoice as the window reads it.
DateFacturaServ model(int idFirma, int idGestiune, int idSerie)
{
    TfacturaServFM *f = facturaServFM();
    deschide(f->listaFirmeQ, QStringLiteral("SELECT * FROM firma WHERE idfirma = %1").arg(idFirma));
    deschide(f->contbancaQ, QStringLiteral("SELECT * FROM contbanca WHERE false"));
    deschide(f->serieQ, QStringLiteral("SELECT * FROM seriedoc ORDER BY idseriedoc"), f->seriaDBLCB,
             QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    f->seriaDBLCB->setKeyValue(QString::number(idSerie));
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
        f->seteazaTextLinie(r, f->colIdReper, QStringLiteral("1"));
        f->seteazaTextLinie(r, f->colIdGestiune, QString::number(idGestiune));
        f->seteazaTextLinie(r, f->colCodReper, QStringLiteral("P%1").arg(i + 1));
        f->seteazaTextLinie(r, f->colIdReperNir, QStringLiteral("0"));
        f->seteazaTextLinie(r, f->colFaraValidareStoc, QStringLiteral("0"));
    }
    return colecteazaDateFactura(*f);
}

double percentila(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> clienti;
    int salvari = 20;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--salvari=")))
            salvari = a.mid(10).toInt();
        else
            clienti.push_back(a.toInt());
    }
    if (clienti.empty())
        clienti = {1, 8, 16, 50};
    const int maxClienti = *std::max_element(clienti.begin(), clienti.end());

    try {
        TprincipalFM *p = principalFM();
        platform::Database &db = p->facturareDB;
        conecteaza(db);
        p->numeUtilizator = QStringLiteral("bench");
        p->esteConectat = true;
        p->optiune2 = 1;
        platform::formatSettings() = utilityFM()->setariFormat;
        const int an = QDate::currentDate().year();
        const int idFirma = scalar(db, QStringLiteral("INSERT INTO firma (denfirma, codfiscal) VALUES ('CLIENT SRL', "
                                                      "'RO111') RETURNING idfirma")).toInt();
        const int idGestiune = scalar(db, QStringLiteral("INSERT INTO gestiune (cod, den) VALUES ('G1', 'Gestiune') "
                                                         "RETURNING idgestiune")).toInt();
        executa(db, QStringLiteral("INSERT INTO metodastocgestiune (idgestiune, idmetodastoc, an) VALUES (%1, 1, "
                                   "'2020-01-01')").arg(idGestiune));
        const DateFacturaServ baza = model(idFirma, idGestiune, 0);
        std::vector<DateFacturaServ> facturi(maxClienti, baza);
        for (int c = 0; c < maxClienti; ++c) {
            const QList<int> id = produse(db, idGestiune, c);
            for (int i = 0; i < linii; ++i)
                facturi[c].linii[i].idReper = id.at(i);
        }

        std::printf("%-8s %10s %10s %10s %12s %10s %8s\n", "clienti", "mediana", "p90", "raport", "facturi/s",
                    "duplicate", "nealoc.");
        double medianaUnu = 0;
        for (int n : clienti) {
            const int idSerie = scalar(db, QStringLiteral("INSERT INTO seriedoc (tipfactura, anul, radacinaserie, nrajuns) "
                                                          "VALUES ('FIN', %1, 'C%2', 0) RETURNING idseriedoc")
                                               .arg(an).arg(n)).toInt();
            std::vector<std::vector<double>> durate(n);
            std::vector<std::string> erori(n);
            std::atomic<int> gata{0};
            QElapsedTimer total;
            std::vector<std::thread> fire;
            for (int c = 0; c < n; ++c) {
                fire.emplace_back([&, c] {
                    platform::Database conexiune(QStringLiteral("operator-%1-%2").arg(n).arg(c));
                    DateFacturaServ date = facturi[c];
                    date.idSerie = idSerie;
                    try {
                        conecteaza(conexiune);
                    } catch (const std::exception &e) {
                        erori[c] = e.what();
                    }
                    ++gata;
                    while (gata.load() < n)
                        std::this_thread::yield();
                    for (int s = 0; s < salvari && erori[c].empty(); ++s) {
                        QElapsedTimer t;
                        t.start();
                        try {
                            SalvareFacturaServ::salveaza(conexiune, date);
                        } catch (const std::exception &e) {
                            erori[c] = e.what();
                        }
                        durate[c].push_back(t.nsecsElapsed() / 1e6);
                    }
                });
            }
            while (gata.load() < n)
                std::this_thread::yield();
            total.start();
            for (std::thread &t : fire)
                t.join();
            const double secunde = total.nsecsElapsed() / 1e9;
            std::vector<double> toate;
            for (const auto &d : durate)
                toate.insert(toate.end(), d.begin(), d.end());
            for (int c = 0; c < n; ++c)
                if (!erori[c].empty())
                    std::fprintf(stderr, "operator %d: %s\n", c, erori[c].c_str());
            const QString serie = QString::number(idSerie);
            const int facturiScrise = scalar(db, QStringLiteral("SELECT count(*) FROM doc WHERE idseriedoc = %1").arg(serie)).toInt();
            const int duplicate = facturiScrise
                - scalar(db, QStringLiteral("SELECT count(DISTINCT nr) FROM doc WHERE idseriedoc = %1").arg(serie)).toInt();
            const bool consecutive = scalar(db, QStringLiteral("SELECT max(nr) = count(*) AND min(nr) = 1 FROM doc "
                                                               "WHERE idseriedoc = %1").arg(serie)) == QLatin1String("1");
            const int nealocate = scalar(db, QStringLiteral(
                                                 "SELECT count(*) FROM miscare m JOIN doc d ON d.iddoc = m.iddoc "
                                                 "WHERE d.idseriedoc = %1 AND m.idtipmiscare = 2 AND m.cantitate <> "
                                                 "(SELECT COALESCE(sum(ms.cantitate_iesire), 0) FROM miscarestoc ms "
                                                 "WHERE ms.idmiscare_iesire = m.idmiscare)").arg(serie)).toInt();
            const double mediana = percentila(toate, 0.5);
            if (n == 1 || medianaUnu == 0)
                medianaUnu = mediana;
            std::printf("%-8d %8.2fms %8.2fms %9.2fx %12.1f %10d %8d%s\n", n, mediana, percentila(toate, 0.9),
                        mediana / medianaUnu, facturiScrise / secunde, duplicate, nealocate,
                        consecutive && facturiScrise == n * salvari ? "" : "  numbers not consecutive or saves lost");
            std::fflush(stdout);
        }
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.message()), qPrintable(e.sql()));
        return 1;
    }
    return 0;
}
