// The units window: adding a unit, refusing a unit already there, deleting a
// unit no document line and no product uses, handing back the current unit.
#include "catalog/prelUM.h"

#include "support/fixturaNomenclator.h"
#include "platform/db/query.h"
#include "support/scripteddialogs.h"

#include <QLineEdit>

namespace {

using PrelUMTest = NomenclatorTest;

// Covers the units window: adding, refusing, deleting, and the unit handed back in umSelectata
// when it closes. The handlers act on the text in umEB or on the current row of umQ, and the
// fixture's database already holds BUC, KG and L.
TEST_F(PrelUMTest, AddsAUnitOnceAndHandsBackTheCurrentOneAtClose)
{
    TumFM *w = umFM();
    w->show();
    w->umEB->setText(QStringLiteral("  "));
    w->BitBtn2Click(); // nothing happens
    w->umEB->setText(QStringLiteral("SET"));
    w->BitBtn2Click();
    // The new unit becomes the current row, which is also why it is the one handed back at close.
    EXPECT_EQ(w->umQ->field(QStringLiteral("um")).asString(), "SET");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Unitate de masura existenta in nomenclator ! ", platform::ui::Ok, "Mesaj atentionare");
        w->BitBtn2Click();
    }
    // The three units already present plus SET: neither the blank text nor the repeat added a row.
    EXPECT_EQ(numarRanduri(QStringLiteral("um")), "4");
    w->close();
    EXPECT_EQ(w->umSelectata, "SET");
}

TEST_F(PrelUMTest, AUnitOnADocumentLineOrAProductCannotBeDeleted)
{
    const int g = gestiune(QStringLiteral("M"));
    produs(QStringLiteral("P"), QStringLiteral("Produs"), g, QStringLiteral("1"), 0, {{"um", "KG"}});
    company.insertRow(QStringLiteral("repereaviz"), {{"um", "L"}});
    TumFM *w = umFM();
    w->show();
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Aceasta unitate de masura a fost utilizata cel putin intr-un document.\nNu poate fi stearsa.")
        .expect("Aceasta unitate de masura este utilizata in nomenclatorul de produse.\nNu poate fi stearsa.");
    // The order follows the script: L is refused for the document line, KG for the product, and
    // BUC, used by neither, goes without a message.
    for (const char *um : {"L", "KG", "BUC"}) {
        ASSERT_TRUE(w->umQ->locate(QStringLiteral("um"), QString::fromLatin1(um)));
        w->Stergeunitatedemasura1Click();
    }
    dialogs.verify();
    EXPECT_EQ(company.scalar("SELECT string_agg(um, ',' ORDER BY um) FROM um"), "KG,L");
}

TEST_F(PrelUMTest, ClosingOnAnEmptyListHandsBackNoUnit)
{
    company.exec(QStringLiteral("DELETE FROM um"));
    TumFM *w = umFM();
    // Starts from an earlier choice, so the empty result shows that closing clears it.
    w->umSelectata = QStringLiteral("BUC");
    w->show();
    w->close();
    EXPECT_EQ(w->umSelectata, "");
}

} // namespace
