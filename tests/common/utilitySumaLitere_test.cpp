// The amount in Romanian words: numerals, their agreement with what they
// count, the currency code, the fraction with its subunit and the limit.
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

#include "utilityFixture.h"

#include <stdexcept>

namespace {

// Passes amounts as text to transformaSumaInLitere and compares the result, character for
// character, with Romanian words written without spaces or diacritics and with the currency code
// after the whole part. Whole numbers come first, then fractions, currencies and sign, then the
// size limit and malformed input. The last test also changes the process-wide format settings,
// because the function sets the separators itself and leaves them at "." for thousands and "," for
// decimals.
TEST(SumaInLitere, NumeralsAgreeWithWhatTheyCount)
{
    // The numeral changes with the noun after it: 12 alone is "doisprezece" but 12000 starts
    // "douasprezecemii". From 20 up "de" comes before the noun, so 11000 has none and 20000 has
    // it, and 101000 loses it again because its last two digits are 01. "1.234" is a grouped
    // thousand, not a fraction.
    const QPair<QString, QString> cazuri[] = {
        {"0", "zeroRON"},
        {"1", "unuRON"},
        {"2", "doiRON"},
        {"10", "zeceRON"},
        {"11", "unsprezeceRON"},
        {"12", "doisprezeceRON"},
        {"14", "paisprezeceRON"},
        {"16", "saisprezeceRON"},
        {"20", "douazeciRON"},
        {"21", "douazecisiunuRON"},
        {"22", "douazecisidoiRON"},
        {"60", "saizeciRON"},
        {"99", "nouazecisinouaRON"},
        {"100", "osutaRON"},
        {"101", "osutaunuRON"},
        {"200", "douasuteRON"},
        {"600", "sasesuteRON"},
        {"1000", "omieRON"},
        {"1001", "omieunuRON"},
        {"2000", "douamiiRON"},
        {"11000", "unsprezecemiiRON"},
        {"12000", "douasprezecemiiRON"},
        {"20000", "douazecidemiiRON"},
        {"21000", "douazecisiunademiiRON"},
        {"22000", "douazecisidouademiiRON"},
        {"100000", "osutademiiRON"},
        {"101000", "osutaunamiiRON"},
        {"1000000", "unmilionRON"},
        {"1000001", "unmilionunuRON"},
        {"2000000", "douamilioaneRON"},
        {"12000000", "douasprezecemilioaneRON"},
        {"21000000", "douazecisiunudemilioaneRON"},
        {"22000000", "douazecisidouademilioaneRON"},
        {"1000000000", "unmiliardRON"},
        {"2000000000", "douamiliardeRON"},
        {"1.234", "omiedouasutetreizecisipatruRON"},
        {"999.999.999.999",
         "nouasutenouazecisinouademiliardenouasutenouazecisinouademilioanenouasutenouazecisinouademii"
         "nouasutenouazecisinouaRON"},
    };
    for (const auto &c : cazuri)
        EXPECT_EQ(transformaSumaInLitere(c.first, "RON"), c.second) << c.first.toStdString();
}

TEST(SumaInLitere, FractionAndSubunit)
{
    struct Caz {
        QString suma;
        QString moneda;
        QString asteptat;
    };
    // The amount is rounded to two decimals before it is spelled, so "2,999" becomes 3,00 and
    // reads "trei" with no subunit. "5,5" means fifty bani, not five. A zero fraction is left out,
    // an empty amount counts as zero, and CHF has no subunit word, so its text ends with the
    // numeral.
    const Caz cazuri[] = {
        {"1.234,56", "RON", "omiedouasutetreizecisipatruRONsicincizecisisasedebani"},
        {"0,01", "RON", "zeroRONsiunban"},
        {"5,02", "LEI", "cinciLEIsidoibani"},
        {"5,12", "RON", "cinciRONsidoisprezecebani"},
        {"5,00", "RON", "cinciRON"},
        {"5,5", "RON", "cinciRONsicincizecidebani"},
        {"2,999", "RON", "treiRON"},
        {"5,25", "EUR", "cinciEURsidouazecisicincideeurocent"},
        {"5,01", "USD", "cinciUSDsiuncent"},
        {"5,03", "GBP", "cinciGBPsitreipound"},
        {"5,25", "CHF", "cinciCHFsidouazecisicinci"},
        {"", "RON", "zeroRON"},
        {"-3,50", "RON", "minustreiRONsicincizecidebani"},
    };
    for (const Caz &c : cazuri)
        EXPECT_EQ(transformaSumaInLitere(c.suma, c.moneda), c.asteptat) << c.suma.toStdString();
}

TEST(SumaInLitere, MoreThanTwelveDigitsIsRefusedAndSeparatorsAreLeftSet)
{
    // Both separators start different from the values checked at the end, so those checks can pass
    // only if the call itself set them.
    platform::formatSettings().thousandSeparator = QLatin1Char(' ');
    platform::formatSettings().decimalSeparator = QLatin1Char('.');
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Nu poate transforma in litere valori ce depasesc sute de miliarde.", platform::ui::Ok, "Atentie");
    // Thirteen digits are over the limit of twelve. The refusal returns a single space, not an
    // empty string.
    EXPECT_EQ(transformaSumaInLitere("1.000.000.000.000", "RON"), " ");
    dialogs.verify();
    // Twelve digits are still accepted, and leading zeros add no words.
    EXPECT_EQ(transformaSumaInLitere("000.000.000.001", "RON"), "unuRON");
    EXPECT_EQ(platform::formatSettings().thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(platform::formatSettings().decimalSeparator, QLatin1Char(','));
    EXPECT_THROW(transformaSumaInLitere("12a", "RON"), std::invalid_argument);
    EXPECT_THROW(transformaSumaInLitere("1,2,3", "RON"), std::invalid_argument);
}

} // namespace
