// Ending the program after a lost connection: the code reaches the hook in
// tests, and without a hook the process really ends with it.
#include "platform/ui/exit.h"

#include <gtest/gtest.h>

TEST(Iesire, TheHookSeesTheExitCode)
{
    int cod = -1;
    platform::ui::setTerminateHook([&](int c) { cod = c; });
    platform::ui::terminateProcess(48);
    platform::ui::setTerminateHook({});
    EXPECT_EQ(cod, 48);
}

TEST(IesireDeathTest, WithoutAHookTheProcessEndsWithTheCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(platform::ui::terminateProcess(48), ::testing::ExitedWithCode(48), "");
}
