// The excise names window: names stored exactly as typed, deleted only while
// no product carries them.
#include "catalog/prelAccize.h"

#include "support/fixturaNomenclator.h"
#include "platform/db/query.h"
#include "support/scripteddialogs.h"

#include <QLineEdit>

namespace {

using PrelAccizeTest = NomenclatorTest;

// Saves excise names from the text box into accize, then tries to delete one that a product
// carries and one that none does. The delete acts on the current row of accizeTT, so each attempt
// first moves to its row with locate.
TEST_F(PrelAccizeTest, StoresTheNameAsTypedAndDeletesOnlyAnUnusedOne)
{
    TprelAccizeFM *w = prelAccizeFM();
    w->show();
    w->denAccizaEB->setText(QStringLiteral("   "));
    w->salveazaBBClick(); // blanks only: nothing happens
    w->denAccizaEB->setText(QStringLiteral(" Alcool "));
    w->salveazaBBClick();
    w->denAccizaEB->setText(QStringLiteral("Tutun"));
    w->salveazaBBClick();
    // The brackets show the blanks around Alcool, which must survive the save. The blank-only name
    // left no row.
    EXPECT_EQ(company.scalar("SELECT string_agg('[' || descracciza || ']', ',' ORDER BY idacciza) FROM accize"),
              "[ Alcool ],[Tutun]");
    // After a save the table stands on the new row.
    EXPECT_EQ(w->accizeTT->field(QStringLiteral("descracciza")).asString(), "Tutun");

    const QString idAlcool = company.scalar("SELECT idacciza FROM accize WHERE descracciza = ' Alcool '");
    // Attached to a product hidden from the lists, in no warehouse.
    produs(QStringLiteral("P"), QStringLiteral("Vin"), 0, QString(), 0, {{"idacciza", idAlcool}, {"nuafisa", 1}});
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Aceasta acciza este atasata la cel putin un produs. Nu poate fi stearsa.", platform::ui::Ok,
                   "Mesaj");
    ASSERT_TRUE(w->accizeTT->locate(QStringLiteral("idacciza"), idAlcool.toInt()));
    w->Stergeaccizadacanuesteatasatalaunprodus1Click();
    // No message is scripted for this delete: an unused name goes without a question.
    ASSERT_TRUE(w->accizeTT->locate(QStringLiteral("descracciza"), QStringLiteral("Tutun")));
    w->Stergeaccizadacanuesteatasatalaunprodus1Click();
    dialogs.verify();
    EXPECT_EQ(company.scalar("SELECT string_agg(descracciza, ',') FROM accize"), " Alcool ");
}

} // namespace
