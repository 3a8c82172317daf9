// Exact quantities: the server's texts read and written back without drift.
#include "support/fixturaStoc.h"

#include "stock/cantitateStoc.h"
#include "stock/motorStoc.h"

#include <gtest/gtest.h>

namespace {

TEST(CantitateStoc, ServerTextsReadAndWrittenExactly)
{
    struct Case
    {
        const char *text;
        const char *asteptat;
        bool ok;
    } cases[] = {
        {"12.50000000", "12.5", true},   {"-3", "-3", true},
        {"-0.00000001", "-0.00000001", true}, {"0.123456785", "0.12345679", true}, // 9th decimal rounds
        {"1234567.12345678", "1234567.12345678", true}, {"", "0", true},
        {"1e-08", "0.00000001", true},  {"12,5", "0", false},
        {"abc", "0", false},            {"-", "0", false},
    };
    for (const Case &c : cases) {
        bool ok = false;
        EXPECT_EQ(CantitateStoc::dinText(c.text, &ok).text(), c.asteptat) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // Ten exits of 0.1 empty a line of 1 exactly, where doubles would not.
    CantitateStoc sold = CantitateStoc::dinText("1");
    for (int i = 0; i < 10; ++i)
        sold -= CantitateStoc::dinDouble(0.1);
    EXPECT_TRUE(sold.esteZero());
}

TEST(CantitateStoc, NegativeStockQuantityIsShownWithSeparators)
{
    EXPECT_EQ(formateazaCantitate(-1234.5, 5), "-1.234,50000");
    EXPECT_EQ(formateazaCantitate(2, 5), "2,00000");
    EXPECT_EQ(formateazaCantitate(-0.000001, 5), "0,00000");
    EXPECT_EQ(formateazaCantitate(1234567, 0), "1.234.567");
}

} // namespace
