// Corrections of a saved goods-received note whose goods are partly sold:
// what each correction does to the note, and that afterwards every batch
// holds what was received less what is charged to it, no charge points to an
// entry that is gone and no balance is below 0; a failure in the last step
// leaves every row as it was; two connections correcting one note take turns.
#include "stock/nirVechiOperatii.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "stock/prelNir.h"
#include "stock/nirSalvatFixtura.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// The product A1 of the running test, for the cases' corrections.
int idProdusCurent = 0;

// Adds the readers with which the tests compare the database before and after a correction. They
// return plain text, so one string comparison covers several rows and a failure shows the values
// themselves.
class NirCorectiiTest : public NirSalvatTest {
protected:
    // Builds the argument of the corrections from the stored row, so series, number and year agree
    // with the database. The note must still exist, as the fields are read without asking whether
    // a row came back; after a number shift it has to be called again, since nr has changed.
    NirSelectat selectat(int idDoc)
    {
        platform::Query q(company.fixture());
        // COALESCE gives idfactura 0 to a note with no supplier document, and LIMIT 1 keeps the
        // subquery to one value if several are linked.
        q.setSql(QStringLiteral("SELECT d.serie, d.nr, CAST(date_part('year', d.datadoc) AS integer), "
                                "COALESCE((SELECT idfactura FROM doc_factura WHERE iddoc = d.iddoc LIMIT 1), 0) "
                                "FROM doc d WHERE d.iddoc = :piddoc"));
        q.setParam(QStringLiteral("piddoc"), idDoc);
        q.open();
        NirSelectat n;
        n.idDoc = idDoc;
        n.serie = q.field(0).asString().trimmed();
        n.nr = q.field(1).asInteger();
        n.an = q.field(2).asInteger();
        n.idFactura = q.field(3).asInteger();
        // Not read from the row: each note built here goes to the corrections with this flag on.
        n.validareStoc = true;
        return n;
    }

    // Finds a line by its position, because saving a line again gives it a new idrepernir while
    // the position stays. A position that no longer exists gives 0.
    int idLinie(int idDoc, int pozitie)
    {
        return company
            .scalar(QStringLiteral("SELECT idrepernir FROM reperenir WHERE iddoc = %1 AND poznir = %2")
                        .arg(idDoc)
                        .arg(pozitie))
            .toInt();
    }

    // What breaks the stock engine's rules; empty when they hold.
    QString abateri()
    {
        // Returns one text row per broken rule. Charges are stored as negative cantitate_iesire,
        // hence the sign changes: 10 received with a charge of -6 must leave a balance of 4. Lines
        // of cancelled notes and lines without a stock entry are left out of the balance check. An
        // exit is reported when more is charged than left the warehouse, not when less is, so an
        // exit left partly or wholly uncharged passes.
        return randuri(QStringLiteral(
            // a live received line with its entry: balance = received - charged
            "SELECT 'sold ' || rn.idrepernir || ' ' || trim_scale(rn.stoc_ramas_recep) || ' <> ' || "
            "trim_scale(rn.cantrecep - COALESCE((SELECT sum(ms.cantitate_iesire) * -1 FROM miscarestoc ms "
            "JOIN miscare me ON me.idmiscare = ms.idmiscare_intrare WHERE me.idrepernir = rn.idrepernir), 0)) "
            "FROM reperenir rn JOIN doc d ON d.iddoc = rn.iddoc WHERE d.stare <> 'A' AND rn.cantrecep > 0 "
            "AND EXISTS (SELECT 1 FROM miscare m WHERE m.idrepernir = rn.idrepernir) AND rn.stoc_ramas_recep IS "
            "DISTINCT FROM rn.cantrecep - COALESCE((SELECT sum(ms.cantitate_iesire) * -1 FROM miscarestoc ms "
            "JOIN miscare me ON me.idmiscare = ms.idmiscare_intrare WHERE me.idrepernir = rn.idrepernir), 0) "
            "UNION ALL SELECT 'negativ ' || idrepernir FROM reperenir WHERE stoc_ramas_recep < 0 "
            "UNION ALL SELECT 'alocare fara intrare ' || ms.idmiscare_iesire FROM miscarestoc ms "
            "WHERE ms.idmiscare_intrare IS NOT NULL AND NOT EXISTS (SELECT 1 FROM miscare m "
            "WHERE m.idmiscare = ms.idmiscare_intrare) "
            "UNION ALL SELECT 'alocare peste iesire ' || m.idmiscare FROM miscare m WHERE m.idtipmiscare = 2 AND "
            "-m.cantitate < (SELECT -sum(ms.cantitate_iesire) FROM miscarestoc ms WHERE ms.idmiscare_iesire = "
            "m.idmiscare)"));
    }

    // The charges of an exit: "line:quantity" per entry line, ordered.
    QString alocari(int idIesire)
    {
        // Rows come out as "line|quantity" joined by ";", with the sign turned positive. The join
        // leaves out charges without an entry, so an exit with nothing charged gives an empty
        // text. The expected values rely on the order by idrepernir: a line saved again has a
        // later id than the second note's line.
        return randuri(QStringLiteral("SELECT me.idrepernir, trim_scale(-ms.cantitate_iesire) FROM miscarestoc ms "
                                      "JOIN miscare me ON me.idmiscare = ms.idmiscare_intrare "
                                      "WHERE ms.idmiscare_iesire = %1 ORDER BY me.idrepernir")
                           .arg(idIesire));
    }

    // Tells apart three states: a number for a balance, "~" for a line that stands with a NULL
    // balance, as after a cancellation, and an empty text for a line that is gone, as after a
    // deletion.
    QString sold(int idRepernir)
    {
        return company.scalar(
            QStringLiteral("SELECT COALESCE(trim_scale(stoc_ramas_recep)::text, '~') FROM reperenir WHERE idrepernir = %1")
                .arg(idRepernir));
    }

    // Every row of the tables a correction touches.
    QString instantaneu()
    {
        // One md5 per table over whole rows as text, so a change in any column shows. Sorting by
        // that same text makes the result independent of the order in which the rows are read, and
        // COALESCE gives an empty table a hash too.
        QStringList r;
        // The comparison reaches no further than these tables: when a correction starts writing to
        // another one, add it here or a change there goes unnoticed.
        for (const char *t : {"doc", "reperenir", "miscare", "miscarestoc", "factura", "totaluri", "doc_factura",
                              "totalurinir", "seriedoc", "expediere"})
            r << company.scalar(QStringLiteral("SELECT md5(COALESCE(string_agg(x::text, ',' ORDER BY x::text), '')) "
                                               "FROM %1 x")
                                    .arg(QLatin1String(t)));
        return r.join(QLatin1Char(' '));
    }
};

// ---------------------------------------------------------------- sold goods

struct CazVandut
{
    // Describes the case in test output, through PrintTo.
    const char *nume;
    // Runs the correction on the first note (10 A1 + 4 Cafea, 6 A1 sold from
    // it); the second note holds another 10 A1 unless `faraAltStoc`.
    std::function<RezultatNir(platform::Database &, const NirSelectat &, int idLinieA1, int gestiuneNoua)> corectie;
    // When true, no second note is saved and its place in `solduri` holds "-".
    bool faraAltStoc;
    // What the correction must return; for the date case the lambda returns it itself.
    RezultatNir rezultat;
    // After: the exit's charges ("line:qty", L1 = the first note's A1 line,
    // L2 = the second note's) and the batches' balances "L1|L2".
    const char *alocari;
    // Written as sold() gives them: "~|4" is a first line standing with a NULL balance and a
    // second holding 4, "|4" a first line that is gone.
    const char *solduri;
    // The line standing at position 1 of the first note afterwards is a new
    // one (LN): its balance follows the other two.
    bool liniaNoua = false;
};

// The first note's A1 line saved again at position 1 in place of the old
// one, with the quantity and supplier price given.
LinieCorectataNir linieA1(int idDoc, int idReper, const QString &cantitate, const QString &pret)
{
    LinieCorectataNir l;
    l.idDoc = idDoc;
    l.pozitie = 1;
    // Together with position 1 this makes the save a replacement: the old line's id disappears and
    // a new one takes its place, which is why the cases expect an empty balance for L1.
    l.inlocuieste = true;
    l.idReper = idReper;
    l.cantitateRecep = cantitate;
    l.um = QStringLiteral("BUC");
    const double q = cantitate.toDouble(), p = pret.toDouble();
    // For 4 at 5 this gives a supplier total of 20, a received total of 4 * 8 = 32 and VAT of 32 *
    // 0.19 = 6.08. The balance goes in as the full quantity; the charges put back during the save
    // bring it down, to 0 in the cases that keep 4 of the 6 sold.
    l.coloane = {{QStringLiteral("cod"), QStringLiteral("A1")},
                 {QStringLiteral("denprodus"), QStringLiteral("Produs A")},
                 {QStringLiteral("um"), QStringLiteral("BUC")},
                 {QStringLiteral("cantfurniz"), q},
                 {QStringLiteral("cantrecep"), q},
                 {QStringLiteral("stoc_ramas_recep"), q},
                 {QStringLiteral("pretftvafurniz"), p},
                 {QStringLiteral("cotatvafurniz"), 19},
                 {QStringLiteral("totalftvafurniz"), q * p},
                 {QStringLiteral("faratvafurniz"), 1},
                 {QStringLiteral("pretftvarecep"), 8},
                 {QStringLiteral("cotatvarecep"), 19},
                 {QStringLiteral("tvatotalrecep"), q * 8 * 0.19},
                 {QStringLiteral("totalftvarecep"), q * 8},
                 {QStringLiteral("faratva"), 1}};
    return l;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CazVandut. Without it a failing case would be printed as the bytes of the struct.
void PrintTo(const CazVandut &c, std::ostream *os)
{
    *os << c.nume;
}

// Joins the database helpers with GetParam(), so a test body can use both.
class NirVandutTest : public NirCorectiiTest, public ::testing::WithParamInterface<CazVandut> {};

// Sells 6 from the first note, checks that starting point, runs the case's correction on a
// connection of its own, then compares rules, charges and balances with the table.
TEST_P(NirVandutTest, TheCorrectionLeavesEveryBatchEqualToWhatWasReceivedLessItsCharges)
{
    const CazVandut &c = GetParam();
    // The lambdas in the table capture nothing and exist before any fixture does, so the product's
    // id reaches them through this variable. It has to be set before the correction runs.
    idProdusCurent = idProdusA;
    const int gestiuneNoua = gestiune(QStringLiteral("G2"), QStringLiteral("Magazin"));
    const int nir1 = salveazaNir(QStringLiteral("10"), true);
    const int l1 = idLinie(nir1, 1);
    // Saved after the first note, so that the FIFO exit below is charged to the first one and the
    // second stays whole until the correction.
    const int nir2 = c.faraAltStoc ? 0 : salveazaNir(QStringLiteral("10"));
    const int l2 = nir2 > 0 ? idLinie(nir2, 1) : 0;
    const int iesire = vinde(QStringLiteral("6"));
    // Confirms the starting point: if the 6 were not all on the first note, the expected results
    // below would mean nothing.
    EXPECT_TEXT(alocari(iesire), QStringLiteral("%1|6").arg(l1));
    EXPECT_TEXT(abateri(), "");

    platform::Database db(QStringLiteral("corectie"));
    company.connect(db);
    EXPECT_EQ(c.corectie(db, selectat(nir1), l1, gestiuneNoua), c.rezultat);

    EXPECT_TEXT(abateri(), "");
    QString asteptat = QString::fromLatin1(c.alocari);
    // The ids are known only at run time, so the placeholders are filled in here. Without a second
    // note L2 would become 0, but those cases do not mention it.
    asteptat.replace(QStringLiteral("L1"), QString::number(l1)).replace(QStringLiteral("L2"), QString::number(l2));
    // Read after the correction, since a replaced line has a new id. After the A1 line is deleted,
    // position 1 belongs to "Cafea", and after the note is deleted this is 0; neither case uses
    // LN.
    const int ln = idLinie(nir1, 1);
    asteptat.replace(QStringLiteral("LN"), QString::number(ln));
    EXPECT_TEXT(alocari(iesire), asteptat);
    // Uses l1 as read before the correction, so a replaced or deleted line shows as an empty first
    // part.
    QString solduri = sold(l1) + QLatin1Char('|') + (l2 ? sold(l2) : QStringLiteral("-"));
    if (c.liniaNoua)
        solduri += QLatin1Char('|') + sold(ln);
    EXPECT_TEXT(solduri, QString::fromLatin1(c.solduri));
}

// The numbers follow from 10 received on each note and 6 sold. When the exit moves whole, the
// second note keeps 10 - 6 = 4. When the note moves to another warehouse its batch is back at 10,
// because the exit stays behind and can no longer draw on it.
const CazVandut cazuriVandut[] = {
    {"cancel: the exit moves to the other note", [](auto &db, const NirSelectat &n, int, int) { return anuleazaNir(db, n); },
     false, RezultatNir::Efectuat, "L2|6", "~|4"},
    {"cancel without other stock: the exit is left uncharged",
     [](auto &db, const NirSelectat &n, int, int) { return anuleazaNir(db, n); }, true, RezultatNir::Efectuat, "", "~|-"},
    {"delete: the exit moves to the other note",
     [](auto &db, const NirSelectat &n, int, int) { return stergeNir(db, n); }, false, RezultatNir::Efectuat, "L2|6",
     "|4"},
    {"line deleted: the exit moves to the other note",
     [](auto &db, const NirSelectat &, int l, int) { return stergeLinieNir(db, l, true); }, false,
     RezultatNir::Efectuat, "L2|6", "|4"},
    {"moved to another warehouse: the exit stays in its own and takes the other note",
     [](auto &db, const NirSelectat &n, int, int g) { return mutaNirInGestiune(db, n.idDoc, g, true); }, false,
     RezultatNir::Efectuat, "L2|6", "10|4"},
    {"moved without other stock: the exit is left uncharged, the batch whole",
     [](auto &db, const NirSelectat &n, int, int g) { return mutaNirInGestiune(db, n.idDoc, g, true); }, true,
     RezultatNir::Efectuat, "", "10|-"},
    {"date moved: the charges stay",
     [](auto &db, const NirSelectat &n, int, int) {
         // One day back keeps the entry before the exit and ahead of the second note, so FIFO
         // still charges the 6 to this line: 10 - 6 = 4, with the other note at 10.
         corecteazaDataNir(db, n.idDoc, QDate::currentDate().addDays(-1).toString(Qt::ISODate));
         return RezultatNir::Efectuat;
     },
     false, RezultatNir::Efectuat, "L1|6", "4|10"},
    {"line quantity lowered below what was sold: the rest of the exit goes to the other note",
     [](auto &db, const NirSelectat &n, int, int) {
         RezultatNir r;
         // Of the 6 sold, the new line can carry 4 and ends at 4 - 4 = 0; the remaining 2 go to
         // the second note, which ends at 10 - 2 = 8.
         salveazaLinieNir(db, linieA1(n.idDoc, idProdusCurent, QStringLiteral("4"), QStringLiteral("5")), true, &r);
         return r;
     },
     false, RezultatNir::Efectuat, "L2|2;LN|4", "|8|0", true},
    {"line quantity lowered without other stock: the exit keeps what is left, nothing goes below 0",
     [](auto &db, const NirSelectat &n, int, int) {
         RezultatNir r;
         // The same reduction with nowhere for the remaining 2 to go: they stay uncharged, which
         // abateri() accepts, rather than pushing the line to -2.
         salveazaLinieNir(db, linieA1(n.idDoc, idProdusCurent, QStringLiteral("4"), QStringLiteral("5")), true, &r);
         return r;
     },
     true, RezultatNir::Efectuat, "LN|4", "|-|0", true},
    {"line price changed: the exit stays on the line that replaces it",
     [](auto &db, const NirSelectat &n, int, int) {
         RezultatNir r;
         // The quantity is unchanged and only the supplier price goes from 5 to 6, so the whole
         // charge must follow to the new line: 10 - 6 = 4, with the second note untouched.
         salveazaLinieNir(db, linieA1(n.idDoc, idProdusCurent, QStringLiteral("10"), QStringLiteral("6")), true, &r);
         return r;
     },
     false, RezultatNir::Efectuat, "LN|6", "|10|4", true},
};

// No name generator is given, so the cases are numbered by their place in the table; `nume` tells
// which one failed.
INSTANTIATE_TEST_SUITE_P(Cazuri, NirVandutTest, ::testing::ValuesIn(cazuriVandut));

// ---------------------------------------------------------------- refusals

TEST_F(NirCorectiiTest, RefusalsWriteNothing)
{
    // One line only, which is what the first refusal needs.
    const int nir1 = salveazaNir(QStringLiteral("10"));
    const int l1 = idLinie(nir1, 1);
    platform::Database &db = principalFM()->facturareDB;

    // The only line of a note stays.
    QString inainte = instantaneu();
    EXPECT_EQ(stergeLinieNir(db, l1, true), RezultatNir::UltimaLinie);
    EXPECT_TEXT(instantaneu(), inainte);

    // A line another line reverses stays.
    const int nir2 = salveazaNir(QStringLiteral("3"), true);
    const int l2 = idLinie(nir2, 1);
    // The "Cafea" line of the second note now reverses the first note's line, so the check must
    // answer yes for l1 and no for l2.
    company.exec(QStringLiteral("UPDATE reperenir SET idrepernirstorno = %1 WHERE idrepernir = %2")
                     .arg(l1)
                     .arg(idLinie(nir2, 2)));
    EXPECT_TRUE(existaStornoPePozitie(db, l1));
    EXPECT_FALSE(existaStornoPePozitie(db, l2));
    // The reversal is pointed at l2 instead. Its note has two lines, so the refusal below cannot
    // come from the last-line rule.
    company.exec(QStringLiteral("UPDATE reperenir SET idrepernirstorno = %1 WHERE idrepernir = %2")
                     .arg(idLinie(nir2, 1))
                     .arg(idLinie(nir2, 2)));
    // Taken again because the updates above changed reperenir themselves.
    inainte = instantaneu();
    EXPECT_EQ(stergeLinieNir(db, l2, true), RezultatNir::AreStorno);
    EXPECT_TEXT(instantaneu(), inainte);

    // A supplier document with a payment keeps its note.
    const NirSelectat n = selectat(nir1);
    // Stops the test here if there is no supplier document, as the payment below would otherwise
    // be tied to nothing.
    ASSERT_GT(n.idFactura, 0);
    const int plata = company.insertRow(QStringLiteral("plati"), {{"valoareplata", 10}}, "idplata").toInt();
    company.exec(QStringLiteral("INSERT INTO factura_plati (idfactura, idplata) VALUES (%1, %2)").arg(n.idFactura).arg(plata));
    inainte = instantaneu();
    // A payment blocks deletion but not cancellation: the same note is cancelled successfully just
    // below.
    EXPECT_EQ(stergeNir(db, n), RezultatNir::ArePlati);
    EXPECT_TEXT(instantaneu(), inainte);

    // Cancelling twice changes nothing the second time.
    EXPECT_EQ(anuleazaNir(db, n), RezultatNir::Efectuat);
    // Taken after the first cancellation, so it holds the cancelled state that the second call
    // must leave alone.
    inainte = instantaneu();
    EXPECT_EQ(anuleazaNir(db, n), RezultatNir::DejaAnulat);
    EXPECT_TEXT(instantaneu(), inainte);
}

// ---------------------------------------------------------------- what each correction writes

TEST_F(NirCorectiiTest, CancelKeepsTheNoteAndRemovesItsStockAndSupplierDocumentWithItsPayments)
{
    const int nir1 = salveazaNir(QStringLiteral("10"));
    const NirSelectat n = selectat(nir1);
    // Two payments on one document, so that removing just the first one found would leave a row to
    // be counted.
    for (int i = 0; i < 2; ++i) {
        const int plata = company.insertRow(QStringLiteral("plati"), {{"valoareplata", 5}}, "idplata").toInt();
        company.exec(
            QStringLiteral("INSERT INTO factura_plati (idfactura, idplata) VALUES (%1, %2)").arg(n.idFactura).arg(plata));
    }
    EXPECT_EQ(anuleazaNir(principalFM()->facturareDB, n), RezultatNir::Efectuat);
    // Reads as: state A, one line and one totals row kept, then no rows in the stock entries, the
    // document link, the supplier document, its totals, the payments and their links. There is one
    // note, so doc gives a single row.
    EXPECT_TEXT(rand(QStringLiteral("SELECT stare, (SELECT count(*) FROM reperenir), (SELECT count(*) FROM totalurinir), "
                                    "(SELECT count(*) FROM miscare), (SELECT count(*) FROM doc_factura), "
                                    "(SELECT count(*) FROM factura), (SELECT count(*) FROM totaluri), "
                                    "(SELECT count(*) FROM plati), (SELECT count(*) FROM factura_plati) FROM doc")),
                "A|1|1|0|0|0|0|0|0");
}

TEST_F(NirCorectiiTest, DeletingGivesTheNumberBackOnlyWhenItWasTheLastIssued)
{
    // The three notes take the numbers 21, 22 and 23 in the order saved, and the counter holds the
    // last one issued.
    const int nir21 = salveazaNir(QStringLiteral("1"));
    const int nir22 = salveazaNir(QStringLiteral("1"));
    const int nir23 = salveazaNir(QStringLiteral("1"));
    platform::Database &db = principalFM()->facturareDB;
    EXPECT_TEXT(nrajunsSerie(), "23");
    // A number from the middle leaves a gap; lowering the counter here would issue 23 a second
    // time.
    EXPECT_EQ(stergeNir(db, selectat(nir22)), RezultatNir::Efectuat);
    EXPECT_TEXT(nrajunsSerie(), "23");
    // The counter steps back by one, to 22, and not to 21, the highest number still in use,
    // although 22 was deleted before.
    EXPECT_EQ(stergeNir(db, selectat(nir23)), RezultatNir::Efectuat);
    EXPECT_TEXT(nrajunsSerie(), "22");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT nrdoc FROM doc ORDER BY nr")), "NR21");
    // Nothing of the deleted notes is left.
    for (const char *t : {"reperenir", "miscare", "totalurinir", "doc_factura", "factura", "totaluri"})
        EXPECT_TEXT(numarRanduri(QLatin1String(t)), "1") << t;
    // The counts above would also hold if the wrong note had survived; this ties the remaining
    // line to the first one.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT iddoc FROM reperenir")), QString::number(nir21));
}

TEST_F(NirCorectiiTest, ShiftingANumberMovesTheCounterOnlyWithTheLastNote)
{
    salveazaNir(QStringLiteral("1"));
    const int nir22 = salveazaNir(QStringLiteral("1"));
    platform::Database &db = principalFM()->facturareDB;

    // As 22 is the last number issued, the counter goes along to 23; nr and the composed nrdoc
    // change together, and 22 becomes free.
    deplaseazaNumarNir(db, selectat(nir22), 1);
    EXPECT_TEXT(randuri(QStringLiteral("SELECT nr, nrdoc FROM doc ORDER BY nr")), "21|NR21;23|NR23");
    EXPECT_TEXT(nrajunsSerie(), "23");
    // The first note moves up onto a free number; the counter stays.
    const int nir21 = company.scalar(QStringLiteral("SELECT iddoc FROM doc WHERE nr = 21")).toInt();
    // Moving 21 to 22 does not involve the last number, so the counter stays at 23. The note is
    // read anew for each shift because selectat() carries its current number.
    deplaseazaNumarNir(db, selectat(nir21), 1);
    EXPECT_TEXT(randuri(QStringLiteral("SELECT nr, nrdoc FROM doc ORDER BY nr")), "22|NR22;23|NR23");
    EXPECT_TEXT(nrajunsSerie(), "23");
    // Down again: the last note and the counter together.
    deplaseazaNumarNir(db, selectat(nir22), -1);
    // Both notes now carry 22, so ordering by nr could not tell them apart; iddoc keeps the result
    // fixed.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT nr, nrdoc FROM doc ORDER BY iddoc")), "22|NR22;22|NR22");
    EXPECT_TEXT(nrajunsSerie(), "22");
}

TEST_F(NirCorectiiTest, DeletingALineClosesThePositionsAndRecomputesTheTotals)
{
    const int nir = salveazaNir(QStringLiteral("10"), true);
    // 10 * 8 for A1 plus 4 * 4 for "Cafea" is 80 + 16 = 96 before VAT.
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(totvalrecepftva) FROM totalurinir")), "96");
    TotaluriNir t;
    EXPECT_EQ(stergeLinieNir(principalFM()->facturareDB, idLinie(nir, 1), true, &t), RezultatNir::Efectuat);
    // "Cafea" was at position 2 and moves up to 1, so the positions stay without gaps.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT poznir, denprodus FROM reperenir")), "1|Cafea");
    // What is left is 4 "Cafea": 4 * 2.50 = 10 from the supplier, 4 * 4 = 16 received, a
    // difference of 6, and VAT of 16 * 0.19 = 3.04.
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(totvalfurnizftva), trim_scale(totvalrecepftva), "
                                    "trim_scale(totaladaos), trim_scale(totaltva) FROM totalurinir")),
                "10|16|6|3.04");
    // The caller gets the recomputed totals through the pointer, equal to those stored.
    EXPECT_DOUBLE_EQ(t.recepFaraTva, 16);
    // The entry of A1 went with its line; the one left belongs to "Cafea".
    EXPECT_TEXT(numarRanduri(QStringLiteral("miscare")), "1");
}

// ---------------------------------------------------------------- a failure leaves everything as it was

TEST_F(NirCorectiiTest, AFailureInTheLastStepLeavesEveryRowAsItWas)
{
    // One correction and the write at which it is made to fail. `corectie` receives both the sold
    // note and the last one issued, because the series is written only for the latter.
    struct Caz
    {
        const char *nume;
        const char *tabela; // where the failing statement writes
        const char *eveniment;
        std::function<void(platform::Database &, const NirSelectat &, int idLinie, const NirSelectat &ultimul)> corectie;
    };
    // Each row blocks one kind of write on one table, so whatever the correction wrote elsewhere
    // before reaching it has to be rolled back for the snapshots to match.
    const Caz cazuri[] = {
        {"cancel, failing in the stock rebuild", "reperenir", "UPDATE",
         [](auto &db, const NirSelectat &n, int, const NirSelectat &) { anuleazaNir(db, n); }},
        {"delete, failing on the note's row", "doc", "DELETE",
         [](auto &db, const NirSelectat &n, int, const NirSelectat &) { stergeNir(db, n); }},
        {"delete of the last number, failing on the series", "seriedoc", "UPDATE",
         [](auto &db, const NirSelectat &, int, const NirSelectat &u) { stergeNir(db, u); }},
        {"line delete, failing on the totals", "totalurinir", "UPDATE",
         [](auto &db, const NirSelectat &, int l, const NirSelectat &) { stergeLinieNir(db, l, true); }},
        {"line replaced, failing on the totals", "totalurinir", "UPDATE",
         [](auto &db, const NirSelectat &n, int, const NirSelectat &) {
             salveazaLinieNir(db, linieA1(n.idDoc, idProdusCurent, QStringLiteral("4"), QStringLiteral("5")), true);
         }},
        {"move, failing on the stock entries", "miscare", "UPDATE",
         [](auto &db, const NirSelectat &n, int, const NirSelectat &) { mutaNirInGestiune(db, n.idDoc, 1, true); }},
        {"number shift of the last note, failing on the series", "seriedoc", "UPDATE",
         [](auto &db, const NirSelectat &, int, const NirSelectat &u) { deplaseazaNumarNir(db, u, 1); }},
        {"date, failing on the stock entries", "miscare", "UPDATE",
         [](auto &db, const NirSelectat &n, int, const NirSelectat &) {
             corecteazaDataNir(db, n.idDoc, QStringLiteral("2020-01-01"));
         }},
    };
    // Needed by the case that replaces a line through linieA1().
    idProdusCurent = idProdusA;
    const int nir = salveazaNir(QStringLiteral("10"), true);
    // Holds the last number, which the two cases failing on the series need, and further A1 stock
    // that the exit can move to.
    const int ultim = salveazaNir(QStringLiteral("10"));
    vinde(QStringLiteral("6"));
    company.exec(QStringLiteral("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat'; "
                                "END $$ LANGUAGE plpgsql"));
    // Read once and used by all the cases: since each must leave the rows as they were, the ids
    // stay valid from one to the next.
    const NirSelectat n = selectat(nir);
    const int linie = idLinie(nir, 1);
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // A row-level trigger fires only when a row is really touched, so a correction that never
        // reached this write would not throw and the case would fail.
        company.exec(QStringLiteral("CREATE TRIGGER refuza BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuza()")
                         .arg(QLatin1String(c.eveniment), QLatin1String(c.tabela)));
        const QString inainte = instantaneu();
        // A new connection per case, so nothing from a failed transaction carries over into the
        // next.
        platform::Database db(QStringLiteral("esec"));
        company.connect(db);
        // The error must reach the caller and not be swallowed after the rollback; its type does
        // not matter here.
        EXPECT_ANY_THROW(c.corectie(db, n, linie, selectat(ultim)));
        EXPECT_TEXT(instantaneu(), inainte);
        // Removed so that the next case fails at its own table. `db` is still connected at this
        // point, so a correction that left its transaction open would keep its locks and make this
        // statement wait.
        company.exec(QStringLiteral("DROP TRIGGER refuza ON %1").arg(QLatin1String(c.tabela)));
    }
}

// ---------------------------------------------------------------- two operators

TEST_F(NirCorectiiTest, TwoConnectionsDeletingTheTwoLinesOfOneNoteLeaveOneLine)
{
    const int nir = salveazaNir(QStringLiteral("10"), true);
    const int l1 = idLinie(nir, 1);
    const int l2 = idLinie(nir, 2);

    // The first operator's deletion holds the note until it commits.
    platform::Database a(QStringLiteral("operatorA"));
    company.connect(a);
    // Held by pointer so that the transaction can be ended in the middle of the test, while the
    // connection stays open.
    auto tranzactie = std::make_unique<platform::Transaction>(a);
    {
        platform::Query q(a);
        // Locks the note's row, not its lines: two deletions of different lines share no line row,
        // so the note is where they can be made to take turns.
        q.setSql(QStringLiteral("SELECT iddoc FROM doc WHERE iddoc = :p FOR UPDATE"));
        q.setParam(QStringLiteral("p"), nir);
        q.open();
    }
    // Run inside the transaction opened above, so the first line is deleted but the deletion is
    // not yet committed.
    stergePozitie(a, l1, true);

    // Atomic because it is read while the thread runs; the result and the error text are read
    // after join() and need no such care.
    std::atomic<bool> gata = false;
    // Starts at a value other than the expected one, so a deletion that never returned a result is
    // noticed.
    RezultatNir rezultatB = RezultatNir::Efectuat;
    std::string eroareB;
    std::thread b([&] {
        // The second operator has a connection of its own, as a lock does not hold back the
        // connection that took it.
        platform::Database db(QStringLiteral("operatorB"));
        company.connect(db);
        // An exception leaving a std::thread ends the whole program, so its text is kept and
        // checked after the join.
        try {
            rezultatB = stergeLinieNir(db, l2, true);
        } catch (const std::exception &e) {
            eroareB = e.what();
        }
        gata = true;
    });
    // Gives the second deletion time to finish if nothing holds it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // An EXPECT and not an ASSERT: returning here would destroy a thread not yet joined, which
    // ends the program.
    EXPECT_FALSE(gata.load()) << "the second deletion did not wait for the first";
    // Must come before join(): the second deletion waits for this lock, so joining first would
    // never return.
    tranzactie->commit();
    tranzactie.reset();
    b.join();
    EXPECT_EQ(eroareB, "");
    // The lines have to be counted after the lock is obtained. A count made before would still see
    // two lines, and both deletions would go through, leaving the note empty.
    EXPECT_EQ(rezultatB, RezultatNir::UltimaLinie);
    EXPECT_TEXT(randuri(QStringLiteral("SELECT poznir, denprodus FROM reperenir")), "1|Cafea");
    EXPECT_TEXT(abateri(), "");
}

} // namespace
