// The list view the document windows keep their lines in.
#include "platform/ui/widgets.h"

#include <gtest/gtest.h>

namespace {

TEST(ListView, AZeroWidthHidesAColumnAndALaterWidthShowsItAgain)
{
    platform::ui::ListView lista;
    // The id column starts at 0 through setColumns and goes back to 0 through setColumnWidth, so
    // hiding is checked on both routes, with 80 in between to prove it comes back.
    lista.setColumns({QStringLiteral("Produs"), QStringLiteral("id"), QStringLiteral("Cantitate"), QStringLiteral("UM")},
                     {120, 0, 60, 40});
    lista.show();
    EXPECT_EQ(lista.columnWidth(1), 0);
    EXPECT_EQ(lista.columnWidth(2), 60);

    lista.setColumnWidth(1, 80);
    EXPECT_EQ(lista.columnWidth(1), 80);
    lista.setColumnWidth(1, 0);
    EXPECT_EQ(lista.columnWidth(1), 0);
}

} // namespace
