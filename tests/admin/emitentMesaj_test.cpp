// The standing messages per document kind: written, replaced, removed when
// saved empty, shown as the list moves, and only for the kinds that carry one.
#include "admin/emitentMesaj.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class EmitentMesajTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        w = emitentMesajFM();
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    QString stocat(const char *tip)
    {
        return company.scalar("SELECT coalesce(emitentmesaj, '<none>') FROM tipdoc t LEFT JOIN emitentmesaj m "
                              "USING (tipdoc) WHERE t.tipdoc = :t",
                              {{"t", tip}});
    }
    void alege(const char *tip) { ASSERT_TRUE(w->tipDocQR->locate("tipdoc", tip)); }

    testsupport::CompanyDatabase company;
    TemitentMesajFM *w = nullptr;
};

TEST_F(EmitentMesajTest, AMessageIsAddedReplacedAndRemovedWhenSavedEmpty)
{
    company.exec("INSERT INTO emitentmesaj VALUES ('AE', 'Marfa circula pe raspunderea cumparatorului')");
    w->show();
    // Only the kinds that carry a message are listed.
    EXPECT_FALSE(w->tipDocQR->locate("tipdoc", "C"));

    alege("AE");
    EXPECT_EQ(w->mesajMM->toPlainText(), "Marfa circula pe raspunderea cumparatorului");
    alege("F");
    EXPECT_EQ(w->mesajMM->toPlainText(), "");

    // A long message with line breaks is inserted, then replaced, exactly as typed.
    const QString lung = QString("Plata in 30 de zile.\n").repeated(30) + "  Multumim!";
    w->mesajMM->setPlainText(lung);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Noul mesaj a fost salvat! ", platform::ui::Ok, "SUCCES");
        w->BitBtn1Click();
    }
    EXPECT_EQ(stocat("F"), lung);
    EXPECT_EQ(w->tipDocQR->field("tipdoc").asString(), "F");
    EXPECT_EQ(w->mesajMM->toPlainText(), lung);
    w->mesajMM->setPlainText("Plata la livrare.");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Noul mesaj a fost salvat! ", platform::ui::Ok, "SUCCES");
        w->BitBtn1Click();
    }
    EXPECT_EQ(stocat("F"), "Plata la livrare.");

    // Blank lines and spaces count as empty: No keeps the message, Yes removes the row.
    w->mesajMM->setPlainText("   \n\n  ");
    const QString intrebare = "Doriti stergerea mesajului setat care apare pe tipul de document selectat?";
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerNo(intrebare);
        w->BitBtn1Click();
    }
    EXPECT_EQ(stocat("F"), "Plata la livrare.");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare).expect("Noul mesaj a fost salvat! ", platform::ui::Ok, "SUCCES");
        w->BitBtn1Click();
    }
    EXPECT_EQ(stocat("F"), "<none>");
    EXPECT_EQ(stocat("AE"), "Marfa circula pe raspunderea cumparatorului");
    EXPECT_EQ(w->mesajMM->toPlainText(), "");
}

} // namespace
