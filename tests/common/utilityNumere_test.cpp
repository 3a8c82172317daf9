// Numbers in the company's separators: reading, writing and the money rounding rule.
#include "app/principal.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"

#include <gtest/gtest.h>

#include "utilityFixture.h"

#include <stdexcept>

namespace {

// These tests derive from the plain gtest class because they need only the module and the format
// settings. The settings are global to the program, so each test starts by putting them back.
class UtilityNumere : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module has to be created first, as the next line copies the format it keeps.
        u = utilityFM();
        platform::formatSettings() = u->setariFormat;
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }
    TutilityFM *u = nullptr;
};

TEST_F(UtilityNumere, CreatingTheModuleSetsTheProgramsFormat)
{
    // SetUp() has already created the module, so it is destroyed and the separators are swapped to
    // make its creation visible. From here on u points to a destroyed object, which is why the
    // test calls utilityFM() instead.
    platform::ui::destroyAllInstances();
    platform::formatSettings().decimalSeparator = QLatin1Char('.');
    platform::formatSettings().thousandSeparator = QLatin1Char(',');
    utilityFM();
    EXPECT_EQ(platform::formatSettings().decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(platform::formatSettings().thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(platform::formatSettings().dateSeparator, QLatin1Char('.'));
    EXPECT_EQ(platform::formatSettings().shortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(utilityFM()->coloaneImportNomenclator.size(), 20);
    EXPECT_EQ(utilityFM()->coloaneImportNomenclator.at(6), "Cantitate discount");
    EXPECT_EQ(utilityFM()->aplicatiiOle.first(), "Excel.Application");
}

TEST_F(UtilityNumere, MoneyRoundingMovesAThirdDecimalFiveAwayFromZero)
{
    struct Caz {
        double valoare;
        int zecimale;
        double asteptat;
    };
    // Many of these values have no exact binary form: 2.675 is stored slightly below itself, so
    // plain rounding would give 2.67 instead of 2.68. 0.0049 must give 0, which fails if it is
    // first rounded to 0.005 and then to 0.01. The large values need a correction that grows with
    // the number: near 123456789012 neighbouring doubles lie about 0.000015 apart, so a tiny fixed
    // amount would be lost. 999999999999.995 checks the carry through all the digits.
    const Caz cazuri[] = {
        {2.675, 2, 2.68},
        {-2.675, 2, -2.68},
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {0.005, 2, 0.01},
        {-0.005, 2, -0.01},
        {0.0049, 2, 0.0},
        {1.155, 2, 1.16},
        {8.345, 2, 8.35},
        {1.2349, 2, 1.23},
        {-1.2349, 2, -1.23},
        {1234.5678, 2, 1234.57},
        {10.0, 2, 10.0},
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {1.2345, 3, 1.235},
        {123456789012.345, 2, 123456789012.35},
        {-123456789012.345, 2, -123456789012.35},
        {999999999999.995, 2, 1000000000000.0},
        {4503599627370.49, 1, 4503599627370.5},
    };
    for (const Caz &c : cazuri)
        EXPECT_DOUBLE_EQ(u->rotunjesteValoare(c.valoare, c.zecimale), c.asteptat)
            << c.valoare << " la " << c.zecimale << " zecimale";
}

TEST_F(UtilityNumere, TextsAreReadInTheCompanysSeparators)
{
    // The point is dropped as a thousands separator wherever it stands, without checking groups of
    // three, so "12.5" reads as 125. Blank texts count as 0, and outer blanks are ignored.
    const QPair<QString, double> numere[] = {
        {"1.234,56", 1234.56}, {"", 0.0},        {"   ", 0.0}, {"-12,5", -12.5}, {"  7 ", 7.0},
        {"1.000.000", 1e6},    {"0,005", 0.005}, {",5", 0.5},  {"+3", 3.0},      {"12.5", 125.0},
    };
    for (const auto &n : numere)
        EXPECT_DOUBLE_EQ(u->textInNumar(n.first), n.second) << n.first.toStdString();

    // A blank inside the number, a second comma or a comma without digits is an error and not 0,
    // unlike an empty text.
    for (const QString text : {"abc", "12a", "1,2,3", "1 2", "--1", "e5", ","})
        EXPECT_THROW(u->textInNumar(text), std::invalid_argument) << text.toStdString();

    // The second argument is the grouping sign to remove before reading. It is removed even when
    // it is the decimal separator: "1,234" with "," becomes 1234.
    EXPECT_DOUBLE_EQ(u->textInNumarFaraSeparator("1 234,5", " "), 1234.5);
    EXPECT_DOUBLE_EQ(u->textInNumarFaraSeparator("1.234,5", "."), 1234.5);
    EXPECT_DOUBLE_EQ(u->textInNumarFaraSeparator("1,234", ","), 1234.0);
    EXPECT_DOUBLE_EQ(u->textInNumarFaraSeparator("  ", "."), 0.0);
    // A "." left in the text is not the decimal separator of the program.
    EXPECT_THROW(u->textInNumarFaraSeparator("1.5", ","), std::invalid_argument);
    EXPECT_THROW(u->textInNumarFaraSeparator("x", "."), std::invalid_argument);
}

TEST_F(UtilityNumere, NumbersAreWrittenWithGroupingAndNoDecimalsWhenWhole)
{
    struct Caz {
        QString text;
        int zecimale;
        QString asteptat;
    };
    // A whole number loses its decimals, so "1234" stays without ",00", while "1234,5" is filled
    // up to "1.234,50". Blank and unreadable texts both give an empty text instead of an
    // exception. "-0,001" is not whole, so it keeps two decimals, but once rounded to zero it must
    // also lose its minus sign.
    const Caz cazuri[] = {
        {"1234,5", 2, "1.234,50"},
        {"1234", 2, "1.234"},
        {"1.234.567,891", 2, "1.234.567,89"},
        {"", 2, ""},
        {"  ", 2, ""},
        {"abc", 2, ""},
        {"-1234,5", 1, "-1.234,5"},
        {"12,3456", 3, "12,346"},
        {"2,675", 2, "2,68"},
        {"0,5", 0, "1"},
        {"-0,001", 2, "0,00"},
        {"1000000", 3, "1.000.000"},
        {"999999999999,99", 2, "999.999.999.999,99"},
    };
    for (const Caz &c : cazuri)
        EXPECT_EQ(u->formateazaNumar(c.text, c.zecimale), c.asteptat) << c.text.toStdString();
}

TEST_F(UtilityNumere, PricesAndValuesWithAndWithoutVat)
{
    principalFM()->optiune3 = 2;
    principalFM()->separatorMii = QLatin1Char('.');
    // The last argument tells what the price contains. With "1" it is without VAT: 2 x 10,5 = 21.
    // With "0" the VAT is taken out: 2 x 11,9 / 1,19 = 20.
    EXPECT_DOUBLE_EQ(u->calculeazaValoareFaraTva("2", "10,5", "19", "1"), 21.0);
    EXPECT_DOUBLE_EQ(u->calculeazaValoareFaraTva("2", "11,9", "19", "0"), 20.0);
    // "1.000" is one thousand here, and an empty VAT rate is accepted.
    EXPECT_DOUBLE_EQ(u->calculeazaValoareFaraTva("1.000", "1,005", "", "1"), 1005.0);
    EXPECT_DOUBLE_EQ(u->calculeazaValoareFaraTva("3", "0,335", "0", "1"), 1.01); // 1.005 rounds up

    // A foreign separator is set on purpose: after the two calculations the global settings must
    // hold the company's separators again.
    platform::formatSettings().thousandSeparator = QLatin1Char(' ');
    // With "1" the VAT is added, 3 x 10 x 1,19 = 35,7; with "0" the price already includes it and
    // the result stays 30.
    EXPECT_DOUBLE_EQ(u->calculeazaValoareCuTva("3", "10", "19", "1"), 35.7);
    EXPECT_DOUBLE_EQ(u->calculeazaValoareCuTva("3", "10", "19", "0"), 30.0);
    EXPECT_EQ(platform::formatSettings().thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(platform::formatSettings().decimalSeparator, QLatin1Char(','));

    EXPECT_EQ(u->calculeazaPretCuTva("100", "19"), "119,00");
    // An empty price gives "0,00" here, but an empty text when VAT is taken out below. Callers
    // that test for an empty result depend on this difference.
    EXPECT_EQ(u->calculeazaPretCuTva("", ""), "0,00");
    EXPECT_EQ(u->calculeazaPretCuTvaZecimale("1.000", "19", 4), "1.190,0000");
    EXPECT_EQ(u->calculeazaPretFaraTva("119", "19"), "100,00");
    EXPECT_EQ(u->calculeazaPretFaraTva("  ", "19"), "");
    EXPECT_EQ(u->calculeazaPretFaraTva("10", ""), "10,00");
    // 1190 / 1,19 = 1000. The requested decimals are written even for a whole result, unlike in
    // formateazaNumar.
    EXPECT_EQ(u->calculeazaPretFaraTvaZecimale("1.190", "19", 3), "1.000,000");

    // The price is divided by the quantity: 10 / 0,5 = 20. A quantity of 0 gives "0,00" rather
    // than a division by zero, and a missing price gives an empty text.
    EXPECT_EQ(u->calculeazaPretReferinta("10", "0,5", "1"), "20,00");
    EXPECT_EQ(u->calculeazaPretReferinta("10", "0", "1"), "0,00");
    EXPECT_EQ(u->calculeazaPretReferinta("", "1", "1"), "");
}

TEST_F(UtilityNumere, CodesAndTexts)
{
    // The RO prefix is dropped in either letter case and the rest is put in capitals, with inner
    // blanks kept. An empty code becomes "0", whereas a code of letters only becomes an empty
    // text.
    const QPair<QString, QString> coduri[] = {{"RO 123", "123"}, {"ro12345678", "12345678"}, {"", "0"},
                                              {"   ", "0"},      {"RO12 34a", "12 34A"},     {"_X1", "_X1"},
                                              {"ABC", ""}};
    for (const auto &c : coduri)
        EXPECT_EQ(u->codNumericFirma(c.first), c.second) << c.first.toStdString();

    EXPECT_EQ(u->eliminaSpatii(" R O 1 "), "RO1");
    // Each forbidden sign turns into one underscore, so the name keeps its length.
    EXPECT_EQ(u->curataNumeFisier("a/b:c*d<e>f\\g&h\"i'j"), "a_b_c_d_e_f_g_h_i_j");
    // The ampersand becomes an underscore instead of an entity. That replacement has to come
    // before the others, or it would also hit the ampersands of the entities just written.
    EXPECT_EQ(u->codificaTextXml("A&B <c> 'd'"), "A_B &lt;c&gt; &rsquo;d&rsquo;");
    EXPECT_EQ(u->insereazaSpatiuDupaMoneda("RON", "unuRONsiunban"), "unuRON siunban");
    // If the currency does not occur in the text, the result is empty and not the text unchanged.
    EXPECT_EQ(u->insereazaSpatiuDupaMoneda("EUR", "unuRON"), "");
    EXPECT_EQ(u->formeazaTextDataLivrare("05.03.2024", "10:30", true), "Data livrare 05.03.2024 ora 10:30");
    EXPECT_EQ(u->formeazaTextDataLivrare("05.03.2024", "10:30", false), "");
    EXPECT_TRUE(u->compuneTextSubsolDocument("orice").startsWith("Document generat cu aplicatia Merivalto"));
}

} // namespace
