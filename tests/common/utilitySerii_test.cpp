// Document series: next numbers without duplicates when several computers
// save at once, the last number written back, and the series' bindings.
#include "utilityFixture.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/scripteddialogs.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

class UtilitySerii : public UtilityBdTest {
protected:
    // nrajuns is the last number used, so a series made with 41 gives 42 next. Returns the new id
    // as text.
    QString serieNoua(const QString &tip, int an, const QString &radacina, int nrajuns)
    {
        return company.insertRow("seriedoc",
                                 {{"tipfactura", tip},
                                  {"anul", an},
                                  {"radacinaserie", radacina},
                                  {"nrstart", nrajuns + 1},
                                  {"nrajuns", nrajuns}},
                                 "idseriedoc");
    }
};

TEST_F(UtilitySerii, EightComputersSavingAtOnceGetEightConsecutiveNumbers)
{
    const int idSerie = serieNoua("FIN", 2024, "FX", 41).toInt();
    const QString dataSursa = company.dataSource();
    const auto &server = testsupport::Server::get();
    constexpr int calculatoare = 8;
    // Each thread writes only to its own element and the vectors are never resized, so no lock is
    // needed. The results are read after the threads have been joined.
    std::vector<int> numere(calculatoare, 0);
    std::vector<QString> erori(calculatoare);
    // Counts the threads that are connected. Each waits until all eight are, so that they really
    // compete for the number instead of running one after another.
    std::atomic<int> gata{0};
    std::vector<std::thread> fire;
    for (int i = 0; i < calculatoare; ++i) {
        // The index is captured by value because the loop changes it; the rest is shared by
        // reference and outlives the threads, which are joined below.
        fire.emplace_back([&, i] {
            try {
                // Each computer has its own connection, used only by its own thread.
                platform::Database bd(QStringLiteral("calculator%1").arg(i));
                bd.setParams(dataSursa, server.adminUser, server.adminPassword);
                bd.open();
                ++gata;
                while (gata.load() < calculatoare)
                    std::this_thread::yield();
                // The transaction covers reading the number, inserting the document and writing
                // the number back. The series must stay reserved from the read until the commit,
                // or two threads would read the same last number and both take 42.
                platform::Transaction tranzactie(bd);
                QString radacina;
                int numar = 0;
                TutilityFM::citesteUrmatorulNumarSerie(bd, idSerie, radacina, numar);
                // Makes the time between reading and writing back longer, so that a missing
                // reservation shows up as duplicates.
                QThread::msleep(30); // the rest of the save: header, lines, stock
                platform::Query doc(bd);
                doc.setSql("INSERT INTO doc (tipdoc, serie, nr, idseriedoc) VALUES ('F', :pserie, :pnr, :pidseriedoc)");
                doc.setParam("pserie", radacina);
                doc.setParam("pnr", numar);
                doc.setParam("pidseriedoc", idSerie);
                doc.exec();
                TutilityFM::actualizeazaNumarAjunsSerie(bd, "15.03.2024", idSerie, numar);
                tranzactie.commit();
                // Noted only after the commit, so a save that failed leaves 0 and cannot pass for
                // a number that was given out.
                numere[i] = numar;
            } catch (const platform::DbError &e) {
                erori[i] = e.message();
                // A thread that fails before it is ready must still be counted, or the others
                // would wait for it forever. Counting one twice does no harm, since the wait only
                // asks for fewer than eight.
                ++gata;
            }
        });
    }
    for (auto &f : fire)
        f.join();
    for (const QString &e : erori)
        EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    // Which thread gets which number depends on timing, so only the sorted set 42 to 49 can be
    // compared.
    std::sort(numere.begin(), numere.end());
    for (int i = 0; i < calculatoare; ++i)
        EXPECT_EQ(numere[i], 42 + i);
    EXPECT_EQ(company.scalar("SELECT nrajuns FROM seriedoc WHERE idseriedoc = :id", {{"id", idSerie}}), "49");
    EXPECT_EQ(company.scalar("SELECT count(DISTINCT nr) FROM doc WHERE idseriedoc = :id", {{"id", idSerie}}), "8");
}

TEST_F(UtilitySerii, ReadingTheNextNumberMovesNothingAndTheLastNumberOnlyRises)
{
    const int idSerie = serieNoua("FIN", 2024, "FX", 9).toInt();
    QString radacina;
    int numar = 0;
    // Both reads give 10: the stored 9 only moves when a number is written back.
    u->citesteUrmatorulNumarSerie(idSerie, radacina, numar);
    u->citesteUrmatorulNumarSerie(idSerie, radacina, numar);
    EXPECT_EQ(radacina, "FX");
    EXPECT_EQ(numar, 10);

    u->actualizeazaNumarAjunsSerie("01.02.2024", idSerie, 15);
    EXPECT_EQ(company.scalar("SELECT nrajuns FROM seriedoc WHERE idseriedoc = :id", {{"id", idSerie}}), "15");
    u->actualizeazaNumarAjunsSerie("01.02.2024", idSerie, 12); // a lower number typed by hand
    EXPECT_EQ(company.scalar("SELECT nrajuns FROM seriedoc WHERE idseriedoc = :id", {{"id", idSerie}}), "15");
    // 30 February is refused as an invalid argument, not as a database error.
    EXPECT_THROW(u->actualizeazaNumarAjunsSerie("30.02.2024", idSerie, 20), std::invalid_argument);

    u->salveazaNumarChitanta(idSerie, 3); // receipts set the number as it is
    EXPECT_EQ(company.scalar("SELECT nrajuns FROM seriedoc WHERE idseriedoc = :id", {{"id", idSerie}}), "3");
}

TEST_F(UtilitySerii, AFailedWriteBackIsShownAndRaisedToRollTheSaveBack)
{
    const int idSerie = serieNoua("FIN", 2024, "FX", 9).toInt();
    // The trigger makes every row update on seriedoc fail inside the server, while reading the
    // series still works.
    company.exec("CREATE FUNCTION refuza() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$BEGIN RAISE EXCEPTION 'serie blocata'; END$$");
    company.exec("CREATE TRIGGER t BEFORE UPDATE ON seriedoc FOR EACH ROW EXECUTE FUNCTION refuza()");
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("A aparut o eroare la actualizarea numarului la care s-a ajuns.\r\n");
    // The message alone is not enough: the exception has to reach the caller, whose transaction
    // then ends without a commit and drops the document along with the number.
    EXPECT_THROW(u->actualizeazaNumarAjunsSerie("01.02.2024", idSerie, 15), platform::DbError);
    dialogs.expect("A aparut o eroare la salvarea numarului de chitanta.\r\n");
    EXPECT_THROW(u->salveazaNumarChitanta(idSerie, 15), platform::DbError);
    dialogs.verify();
}

TEST_F(UtilitySerii, ReceiptSeriesAndBindings)
{
    const int chitante = serieNoua("C", 2024, "CH", 0).toInt();
    // Only the year of the date counts: the series was made for 2024.
    EXPECT_TRUE(u->existaSerieChitantaInAn("10.10.2024"));
    EXPECT_FALSE(u->existaSerieChitantaInAn("10.10.2023"));

    // A series without any binding may be used in every gestiune. The first binding turns this
    // into a restriction, as the checks below show for gestiune 2.
    EXPECT_TRUE(u->verificaSerieInGestiune(chitante, 1, true)); // not bound at all
    u->adaugaSerieLaGestiune(chitante, 1);
    u->adaugaSerieLaGestiune(chitante, 2); // a bound series is never extended
    EXPECT_EQ(company.scalar("SELECT string_agg(idgestiune::text, ',') FROM seriedocgestiune"), "1");
    EXPECT_TRUE(u->verificaSerieInGestiune(chitante, 1, true));
    EXPECT_FALSE(u->verificaSerieInGestiune(chitante, 2, true));
    // With false as the last argument the binding is not enforced, so gestiune 2 passes as well.
    EXPECT_TRUE(u->verificaSerieInGestiune(chitante, 2, false));

    // 0 stands for no casierie, both for a series without a binding and, further down, for the
    // series id 0.
    EXPECT_EQ(u->citesteCasieriaSeriei(chitante), 0);
    company.exec("INSERT INTO seriedoccasierie VALUES (:s, 3)", {{"s", chitante}});
    EXPECT_EQ(u->citesteCasieriaSeriei(chitante), 3);
    EXPECT_EQ(u->citesteCasieriaSeriei(0), 0);
}

} // namespace
