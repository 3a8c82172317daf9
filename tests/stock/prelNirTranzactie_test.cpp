// The save of a goods-received note as one transaction: a failure after the
// number was taken leaves nothing behind, and saves on one series from
// several connections at once take consecutive numbers.
#include "stock/prelNir.h"
#include "stock/prelNirSalvare.h"

#include "platform/db/database.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <thread>
#include <vector>

namespace {

// Checks the save against a real database, making it fail or compete on purpose. Triggers raise
// errors inside the transaction, and row counts taken before and after show whether anything
// stayed behind. The first test goes through the window and its button; the others collect the
// note into a DateNir once and give it to SalvareNir on connections of their own, where the
// outcome comes back as a result or an exception. The series counter is compared separately,
// because it changes a value and not a number of rows.
class NirTranzactieTest : public NirTest {
protected:
    void compuneNir()
    {
        pregatesteNir(QStringLiteral("60"), QStringLiteral("10,40"));
        adaugaLinie({.cod = QStringLiteral("A1"),
                     .cantFurniz = QStringLiteral("10"),
                     .cantRecep = QStringLiteral("10"),
                     .pretFurniz = QStringLiteral("5"),
                     .pretRecep = QStringLiteral("8")});
        adaugaLinie({.denumire = QStringLiteral("Cafea"),
                     .cantFurniz = QStringLiteral("4"),
                     .cantRecep = QStringLiteral("4"),
                     .pretFurniz = QStringLiteral("2,50"),
                     .pretRecep = QStringLiteral("4"),
                     .cuTva = true,
                     .tvaFurniz = QStringLiteral("9"),
                     .tvaRecep = QStringLiteral("9")});
    }
    // Rows of every table a note writes, "table:count".
    QString randuriNir()
    {
        // One string for all the tables, so a single comparison covers them and a difference names
        // the table.
        QStringList r;
        for (const char *t :
             {"doc", "reperenir", "miscare", "miscarestoc", "factura", "totaluri", "doc_factura", "totalurinir",
              "denreper", "nomenclator", "gest_nom", "reperfurnizori", "seriedocgestiune"})
            r << QString::fromLatin1(t) + QLatin1Char(':') + numarRanduri(QString::fromLatin1(t));
        return r.join(QLatin1Char(' '));
    }
};

TEST_F(NirTranzactieTest, FailureAfterTheNumberLeavesNothingAndTheSameClickSavesLater)
{
    // The binding of the series to the warehouse is the statement after the
    // number: make it fail.
    company.exec(QStringLiteral("CREATE FUNCTION refuza() RETURNS trigger AS $$ "
                                "BEGIN RAISE EXCEPTION 'legatura refuzata'; "
                                "END $$ LANGUAGE plpgsql"));
    company.exec(QStringLiteral("CREATE TRIGGER refuza BEFORE INSERT ON seriedocgestiune "
                                "FOR EACH ROW EXECUTE FUNCTION refuza()"));
    // Taken before the note is composed, so composing it must not write rows either.
    const QString inainte = randuriNir();
    testsupport::ScriptedDialogs dialogs;
    compuneNir();
    dialogs.expect(QStringLiteral("Eroare la salvarea documentului.\r\n"), platform::ui::Ok,
                   QStringLiteral("Mesaj Eroare"));
    f->ok1CB->click();
    f->salveazaBB->click();
    dialogs.verify();
    // The script matches only the start of the message; the reason raised by the trigger has to
    // follow in the full text.
    EXPECT_TRUE(dialogs.seen().last().contains(QStringLiteral("legatura refuzata")))
        << dialogs.seen().join(" | ").toStdString();

    EXPECT_TEXT(randuriNir(), inainte);
    // The counter went back with the transaction, so number 21 is still free.
    EXPECT_TEXT(nrajunsSerie(), "20");
    // The window keeps the note, the new product still without an id.
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->textLinie(1, f->colIdReper), "");

    company.exec(QStringLiteral("DROP TRIGGER refuza ON seriedocgestiune"));
    // Nothing is composed or ticked again: the note kept in the window is enough.
    f->salveazaBB->click();
    dialogs.verify();
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT nrdoc FROM doc")), "NR21");
    EXPECT_TEXT(nrajunsSerie(), "21");
    // A1 and Cafea: the failed attempt did not leave a second Cafea.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM nomenclator")), "2");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM reperenir r JOIN "
                                              "nomenclator n USING (idreper)")),
                "2");
    EXPECT_EQ(f->numarLinii(), 0);
}

// A deadlock or serialization failure ends the whole transaction on the
// server; the save runs again from the start, a few times at most.
TEST_F(NirTranzactieTest, ATransactionEndedByAConflictIsRunAgainAFewTimesAtMost)
{
    struct Caz
    {
        const char *nume;
        const char *stare; // the SQLSTATE the server raises
        // Compared with a counter that starts at 1: with 2, attempts 1 and 2 are ended and the
        // third passes.
        int conflicte;     // how many attempts it ends
        int incercari;     // attempts of a save that succeeds; 0: it fails
    };
    // In PostgreSQL 40P01 is a detected deadlock, 40001 a serialization failure and 23505 a unique
    // violation. Only the first two can succeed when simply run again.
    const Caz cazuri[] = {
        {"deadlock once", "40P01", 1, 2},
        {"serialization failure twice", "40001", 2, 3},
        {"conflict on every attempt", "40P01", 99, 0},
        {"other error, not run again", "23505", 1, 0},
    };
    testsupport::ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("50"), QStringLiteral("9,50"));
    adaugaLinie({.cod = QStringLiteral("A1"),
                 .cantFurniz = QStringLiteral("10"),
                 .cantRecep = QStringLiteral("10"),
                 .pretFurniz = QStringLiteral("5"),
                 .pretRecep = QStringLiteral("8")});
    // Collected once and reused by each case. The note has a single line, so the trigger on
    // reperenir fires once per attempt and its sequence counts attempts, not lines.
    const DateNir date = colecteazaDateNir(*f);
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // A sequence is not rolled back: it counts the attempts across them.
        company.exec(QStringLiteral("DROP SEQUENCE IF EXISTS incercari_nir; CREATE SEQUENCE incercari_nir"));
        company.exec(QStringLiteral("CREATE OR REPLACE FUNCTION conflict_nir() RETURNS trigger AS $$ BEGIN "
                                    "IF nextval('incercari_nir') <= %1 THEN "
                                    "RAISE EXCEPTION 'conflict de test' USING ERRCODE = '%2'; END IF; "
                                    "RETURN NEW; END $$ LANGUAGE plpgsql")
                         .arg(c.conflicte)
                         .arg(QString::fromLatin1(c.stare)));
        company.exec(QStringLiteral("DROP TRIGGER IF EXISTS conflict_nir ON reperenir; "
                                    "CREATE TRIGGER conflict_nir BEFORE INSERT ON reperenir "
                                    "FOR EACH ROW EXECUTE FUNCTION conflict_nir()"));
        // Read again for each case, since the cases that succeed leave their notes in the
        // database.
        const QString inainte = randuriNir();
        const QString serieInainte = nrajunsSerie();
        platform::Database db(QStringLiteral("nir-conflict"));
        company.connect(db);
        if (c.incercari > 0) {
            const RezultatSalvareNir r = SalvareNir::salveaza(db, date);
            EXPECT_EQ(r.incercari, c.incercari);
            // The ended attempts used up no numbers: even after two conflicts the note takes the
            // next one.
            EXPECT_EQ(r.numarNir, serieInainte.toInt() + 1);
            EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM doc WHERE nr = %1").arg(r.numarNir)), "1");
        } else {
            EXPECT_ANY_THROW(SalvareNir::salveaza(db, date));
            EXPECT_TEXT(randuriNir(), inainte);
            EXPECT_TEXT(nrajunsSerie(), serieInainte);
            // With a conflict each time the save gives up after the fourth attempt; the unique
            // violation ends it at the first.
            EXPECT_TEXT(company.scalar(QStringLiteral("SELECT last_value FROM incercari_nir")),
                        c.conflicte == 99 ? "4" : "1");
        }
    }
    dialogs.verify();
}

TEST_F(NirTranzactieTest, EightConnectionsOnOneSeriesTakeEightConsecutiveNumbers)
{
    testsupport::ScriptedDialogs dialogs; // a message from any worker fails the test
    pregatesteNir(QStringLiteral("50"), QStringLiteral("9,50"));
    adaugaLinie({.cod = QStringLiteral("A1"),
                 .cantFurniz = QStringLiteral("10"),
                 .cantRecep = QStringLiteral("10"),
                 .pretFurniz = QStringLiteral("5"),
                 .pretRecep = QStringLiteral("8")});
    const DateNir date = colecteazaDateNir(*f);

    constexpr int fire = 8;
    // Holds the workers until all eight are connected, so the saves start together and really
    // compete for the series.
    std::latch start(fire);
    // Sized before the threads start. Each worker writes only the element with its own index, so
    // no lock is needed.
    std::vector<int> numere(fire, 0);
    std::vector<std::string> erori(fire);
    std::vector<std::thread> lucratori;
    for (int i = 0; i < fire; ++i)
        lucratori.emplace_back([&, i] {
            // One connection per worker, since each save needs a transaction of its own.
            platform::Database db(QStringLiteral("nir%1").arg(i));
            company.connect(db);
            start.arrive_and_wait();
            try {
                numere[i] = SalvareNir::salveaza(db, date).numarNir;
            } catch (const std::exception &e) {
                // An exception leaving a thread would end the whole program; its text is kept and
                // checked after the join.
                erori[i] = e.what();
            }
        });
    for (auto &t : lucratori)
        t.join();
    for (int i = 0; i < fire; ++i)
        EXPECT_EQ(erori[i], "") << "connection " << i;
    // The order in which the workers get their numbers is not fixed, only the set of numbers is.
    std::sort(numere.begin(), numere.end());
    EXPECT_EQ(numere, (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_TEXT(nrajunsSerie(), "28");
    // Eight distinct numbers between 21 and 28 leave room for no gap.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT count(*), count(DISTINCT nrdoc), min(nr), max(nr) FROM doc")),
                "8|8|21|28");
    // One movement of 10 pieces for each note.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT count(*), sum(cantitate) FROM miscare")), "8|80.00000000");
    // All eight notes use the same series and warehouse, so the binding is stored once and not
    // once per save.
    EXPECT_TEXT(numarRanduri(QStringLiteral("seriedocgestiune")), "1");
}

} // namespace
