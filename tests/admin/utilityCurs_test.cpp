// The exchange-rate lookups and conversions documents use: the newest rate
// on or before a date, the direct rate before the inverse one, typed rates,
// rates against any currency, and the currency groups of products.
#include "admin/utilityCurs.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QDate>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The tests store rates in the database and call the free functions of curs, which find them
// through the shared connection. Typed and returned rates use the decimal comma, so the number
// format is set here as well.
class CursTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        platform::formatSettings() = utilityFM()->setariFormat;
        company.exec("INSERT INTO valuta (codvaluta, descrvaluta, ordine) VALUES ('EUR', 'Euro', 2), "
                     "('USD', 'Dolar', 3)");
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // A row says what one unit of moneda is worth in referinta: EUR with 4.97 means 1 EUR = 4.97
    // RON. Dates are given here as year-month-day, while the functions under test take
    // day.month.year.
    void curs(const char *moneda, const char *data, double valoare, const char *referinta = "RON")
    {
        company.exec("INSERT INTO cursvalutar (codvaluta, datacurs, valoare, codreferinta) VALUES (:m, :d, :v, :r)",
                     {{"m", moneda}, {"d", data}, {"v", valoare}, {"r", referinta}});
    }

    testsupport::CompanyDatabase company;
};

// The common start of the missing-rate messages; the tests append the currency pair and, where one
// was asked for, the date.
const QString kLipsa = QStringLiteral("Curs de schimb inexistent!\r\nIncarcati cursul de schimb pentru ");

TEST_F(CursTest, ConversionTakesTheNewestRateOnOrBeforeTheDateDirectBeforeInverse)
{
    curs("EUR", "2024-01-10", 4.97);
    curs("EUR", "2024-01-20", 4.99);
    curs("EUR", "2024-02-01", 5.01); // after the document date
    // A direct rate of last year beats an inverse rate of yesterday.
    curs("USD", "2023-06-01", 4.5);
    // This row says 1 RON = 0.25 USD. Used in reverse it would turn 10 USD into 40 RON, so the
    // expected 45 proves that the older direct rate of 4.5 was taken.
    curs("RON", "2024-01-19", 0.25, "USD");

    // The amount is in the currency of pret and the result in that of factura. On 20.01 the rate
    // of that very day counts, 100 * 4.99 = 499; a day earlier the one of 10.01 does, 100 * 4.97 =
    // 497. From RON to EUR the same row is divided by: 497 / 4.97 = 100.
    struct Caz
    {
        double suma;
        const char *factura;
        const char *pret;
        const char *data;
        double rezultat;
    } cazuri[] = {
        {100, "RON", "EUR", "20.01.2024", 499},
        {100, "RON", "EUR", "19.01.2024", 497},
        {497, "EUR", "RON", "15.01.2024", 100}, // inverse: divided
        {10, "RON", "USD", "20.01.2024", 45},
        {7, "EUR", "EUR", "", 7},               // equal currencies: no query, no date needed
    };
    for (const Caz &c : cazuri)
        EXPECT_NEAR(curs::convertesteLaCursulDinData(c.suma, c.factura, c.pret, c.data), c.rezultat, 1e-9)
            << c.pret << "->" << c.factura << " " << c.data;

    // The newest rate of any date, also one after today's documents.
    EXPECT_NEAR(curs::convertesteLaUltimulCurs(100, "RON", "EUR"), 501, 1e-9);
}

TEST_F(CursTest, NoRateTellsTheUserAndGivesZero)
{
    // Both currencies have a rate in RON, so one between them could be worked out; the functions
    // must not do that.
    curs("EUR", "2024-01-10", 4.97);
    curs("USD", "2024-01-10", 4.5);
    testsupport::ScriptedDialogs dialogs;
    // No rate through a third currency.
    dialogs.expect(kLipsa + "USD / EUR la sau inainte de data 20.01.2024", platform::ui::Ok, "Mesaj");
    EXPECT_EQ(curs::convertesteLaCursulDinData(10, "EUR", "USD", "20.01.2024"), 0);
    dialogs.expect(kLipsa + "EUR / RON la sau inainte de data 09.01.2024");
    // One day before the oldest EUR rate: a later rate is not used to fill the gap.
    EXPECT_EQ(curs::convertesteLaCursulDinData(10, "RON", "EUR", "09.01.2024"), 0);
    dialogs.expect(kLipsa + "USD / EUR");
    EXPECT_EQ(curs::convertesteLaUltimulCurs(10, "EUR", "USD"), 0);
    dialogs.verify();
    // An empty or malformed date is the conversion error.
    EXPECT_THROW(curs::convertesteLaCursulDinData(10, "RON", "EUR", ""), std::invalid_argument);
    // The pattern is right but February has no 31st day, so the date is checked as a date. The EUR
    // rate in the table does not prevent the exception.
    EXPECT_THROW(curs::convertesteLaCursulDinData(10, "RON", "EUR", "31.02.2024"), std::invalid_argument);
}

TEST_F(CursTest, ATypedRateComesFirstAndIsAlwaysMultiplied)
{
    // The stored rate differs from the typed 4,97 on purpose: a result of 400 instead of 497 tells
    // which one was used.
    curs("EUR", "2024-01-10", 4.0);
    // A typed rate multiplies in both directions, 100 * 4.97 = 497, unlike a stored rate, which is
    // divided by when going from RON. Equal currencies ignore it, and a pair without RON gives 0.
    struct Caz
    {
        const char *factura;
        const char *pret;
        const char *cursDocument;
        double rezultat;
    } cazuri[] = {
        {"RON", "EUR", "4,97", 497},
        {"EUR", "RON", "4,97", 497}, // not inverted
        {"EUR", "EUR", "4,97", 100},
        {"EUR", "USD", "4,97", 0},   // neither is RON: no message
        {"RON", "EUR", "  ", 400},   // empty: the stored rate at the date
    };
    for (const Caz &c : cazuri)
        EXPECT_NEAR(curs::convertesteCuCursulDocumentului(100, c.factura, c.pret, c.cursDocument, "15.01.2024"),
                    c.rezultat, 1e-9)
            << c.pret << "->" << c.factura << " '" << c.cursDocument << "'";
    // A text that is not a number is an error. Unlike a blank one, it does not fall back to the
    // stored rate.
    EXPECT_THROW(curs::convertesteCuCursulDocumentului(100, "RON", "EUR", "4,9x", "15.01.2024"),
                 std::invalid_argument);
}

TEST_F(CursTest, RateTextsWarnAboutAnOlderRate)
{
    curs("EUR", "2024-01-18", 4.9712);
    // Stored the other way round, as the worth of 1 RON in USD, so that USD against RON can be had
    // only by inverting it.
    curs("RON", "2024-01-18", 4.97, "USD");

    // The rate is of the very day asked for, so no warning is due.
    EXPECT_EQ(curs::citesteCursLaData("EUR", "18.01.2024"), "4,9712");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("ATENTIE ! Cursul EUR 4,9712 este din data 18.01.2024\n\nPentru actualizarea cursului CLICK "
                       "DREAPTA pe LISTA Moneda.",
                       platform::ui::Ok, "Atentionare");
        // The older rate is still returned; the warning tells the user about it but does not
        // withhold it.
        EXPECT_EQ(curs::citesteCursLaData("EUR", "20.01.2024"), "4,9712");
    }
    {
        // No rate: the warning with nothing in it; RON itself: nothing at all.
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("ATENTIE ! Cursul USD  este din data \n\n");
        // The RON row in USD is not inverted here, so USD counts as having no rate, unlike in
        // citesteCursFataDeMoneda below.
        EXPECT_EQ(curs::citesteCursLaData("USD", "20.01.2024"), "");
        EXPECT_EQ(curs::citesteCursLaData("RON", "20.01.2024"), "");
        dialogs.expect("Alegeti data facturii pentru a afisa cursul din data. ", platform::ui::Ok, "Mesaj");
        // A blank date brings a request to choose one and an empty result, not the exception that
        // the conversions throw.
        EXPECT_EQ(curs::citesteCursLaData("EUR", " "), "");
    }
    // Against any currency: the inverse of the only row, rounded to 7 decimals.
    EXPECT_EQ(curs::citesteCursFataDeMoneda("USD", "18.01.2024", "RON"), "0,2012072");
    EXPECT_EQ(curs::citesteCursFataDeMoneda("EUR", "18.01.2024", "RON"), "4,9712");
    EXPECT_EQ(curs::citesteCursFataDeMoneda("EUR", "18.01.2024", "USD"), ""); // no message
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("ATENTIE ! Cursul RON 4,97 este din data 18.01.2024");
    // This function also warns about an older rate and then returns it.
    EXPECT_EQ(curs::citesteCursFataDeMoneda("RON", "19.01.2024", "USD"), "4,97");
}

TEST_F(CursTest, GroupRateIsTheNewestOfTheGroupWhateverItsCurrencies)
{
    const int grupa = company.insertRow("grupacurs", {{"dengrupacurs", "EUR special"}}, "idgrupacurs").toInt();
    const int alta = company.insertRow("grupacurs", {{"dengrupacurs", "Alta"}}, "idgrupacurs").toInt();
    const QString azi = QDate::currentDate().toString("yyyy-MM-dd");
    const QString ieri = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    // The first group holds EUR of today and USD of yesterday, so a lookup has two currencies to
    // choose from. The second group has another EUR rate of today, which must not leak into the
    // first.
    company.exec("INSERT INTO cursvalutargrupe (codvaluta, datacurs, valoare, codreferinta, idgrupacurs) VALUES "
                 "('EUR', :azi, 5.1, 'RON', :g), ('USD', :ieri, 4.7, 'RON', :g), ('EUR', :azi, 6.2, 'RON', :a)",
                 {{"azi", azi}, {"ieri", ieri}, {"g", grupa}, {"a", alta}});
    const QString dataAzi = QDate::currentDate().toString("dd.MM.yyyy");
    // The date alone decides within a group: today gives the EUR rate 5.1, yesterday leaves the
    // USD rate 4.7. The result does not say which currency it belongs to.
    EXPECT_DOUBLE_EQ(curs::citesteCursGrupaLaData(grupa, dataAzi), 5.1);
    EXPECT_DOUBLE_EQ(curs::citesteCursGrupaLaData(grupa, QDate::currentDate().addDays(-1).toString("dd.MM.yyyy")),
                     4.7);
    EXPECT_DOUBLE_EQ(curs::citesteCursGrupaLaData(alta, dataAzi), 6.2);
    // With no rate on or before the date the result is 0, so a caller has to check for it before
    // dividing.
    EXPECT_DOUBLE_EQ(curs::citesteCursGrupaLaData(grupa, "01.01.2000"), 0);

    const int cuGrupa = company.insertRow("nomenclator", {{"idgrupacurs", grupa}}, "idreper").toInt();
    const int faraGrupa = company.insertRow("nomenclator", {{"cod", "P2"}}, "idreper").toInt();
    EXPECT_EQ(curs::citesteGrupaCursProdus(cuGrupa), grupa);
    // A product without a group and a product that does not exist both give 0, so a caller cannot
    // tell them apart.
    EXPECT_EQ(curs::citesteGrupaCursProdus(faraGrupa), 0);
    EXPECT_EQ(curs::citesteGrupaCursProdus(999999), 0);
    EXPECT_EQ(curs::citesteDenumireGrupaCurs(grupa), "EUR special");
    // An unknown group gives an empty name, not an error.
    EXPECT_EQ(curs::citesteDenumireGrupaCurs(999999), "");
}

} // namespace
