// The issuing company's share capital and header text.
#include "admin/alteDate.h"
#include "admin/cs.h"

#include "app/principal.h"
#include "common/tiparireEmitent.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class EmitentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        // The format settings are global to the program, so they are set here from the
        // application's own values and do not depend on which test ran before.
        platform::formatSettings() = utilityFM()->setariFormat;
        // One issuer row is enough for the windows, and it lets the queries below read a column
        // without a WHERE. The tax code and registration number are left out, so their lines in
        // the printed block stay blank.
        company.exec("INSERT INTO emitent (denemitent, adremitent, codjudet, capitalsocial, altedate) "
                     "VALUES ('FIRMA SRL', 'Str. Lunga 1', 'CJ', '200 RON', 'Tel. 1')");
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    testsupport::CompanyDatabase company;
};

TEST_F(EmitentTest, ShareCapitalIsStoredTrimmedAndClearingAsksFirst)
{
    TcsFM *w = csFM();
    w->show();
    EXPECT_EQ(w->csEB->text(), "200 RON");
    // Two leading spaces and one trailing space are dropped on saving, leaving "5000RON".
    w->csEB->setText("  5000RON ");
    w->BitBtn1Click();
    EXPECT_EQ(company.scalar("SELECT capitalsocial FROM emitent"), "5000RON");
    // A successful save closes the window; a declined or failed one leaves it open, as the later
    // checks show.
    EXPECT_FALSE(w->isVisible());

    const QString intrebare = "Doriti stergerea capitalului social al firmei?\nAcesta nu va mai apare pe documentele "
                              "emise.";
    w->show();
    // Spaces alone count as clearing the field, because the value is trimmed before it is judged
    // empty.
    w->csEB->setText("  ");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(intrebare, platform::ui::No, "Mesaj");
        w->BitBtn1Click();
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(company.scalar("SELECT capitalsocial FROM emitent"), "5000RON");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        w->BitBtn1Click();
    }
    // The brackets tell an empty text from NULL: concatenating NULL would give NULL instead of
    // "[]".
    EXPECT_EQ(company.scalar("SELECT '[' || capitalsocial || ']' FROM emitent"), "[]");
    // The issuer block of documents then prints "-".
    EXPECT_EQ(TtiparireEmitent::compuneTextEmitent(),
              "\r\n Emitent : FIRMA SRL\r\n CUI     : \r\n Nr. R.C.: \r\n Adresa  : Str. Lunga 1\r\n Judet   : CLUJ"
              "\r\n Capital social : -");
}

TEST_F(EmitentTest, AFailedSaveIsToldAndKeepsTheWindowOpen)
{
    // "200 RON" has 7 characters, so the constraint can be added to the existing row. The 15
    // characters of "10000000000 RON" then make the server refuse the update.
    company.exec("ALTER TABLE emitent ADD CONSTRAINT ck_test CHECK (length(capitalsocial) < 10)");
    TcsFM *w = csFM();
    w->show();
    w->csEB->setText("10000000000 RON");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("A aparut o eroare la salvarea Capitalului Social! ", platform::ui::Ok, "Mesaj");
        w->BitBtn1Click();
    }
    EXPECT_TRUE(w->isVisible());
    // The typed text stays in the box so that the user can correct it and save again.
    EXPECT_EQ(w->csEB->text(), "10000000000 RON");
    EXPECT_EQ(company.scalar("SELECT capitalsocial FROM emitent"), "200 RON");
}

TEST_F(EmitentTest, HeaderTextIsStoredExactlyAsTypedAndBlankLinesCountAsEmpty)
{
    TalteDateFM *w = alteDateFM();
    w->show();
    EXPECT_EQ(w->alteDateMM->toPlainText(), "Tel. 1");
    // Two spaces before the line break, an empty line and a space at the end: unlike the share
    // capital, this text is stored without trimming.
    const QString text = "Tel. 0264 000 000  \n\nPunct de lucru: Str. Scurta 2 ";
    w->alteDateMM->setPlainText(text);
    w->BitBtn1Click();
    EXPECT_EQ(company.scalar("SELECT altedate FROM emitent"), text);

    const QString intrebare = "Doriti stergerea datelor setate anterior care apar pe documente?\nAcestea nu vor mai "
                              "apare pe documentele emise.";
    w->show();
    EXPECT_EQ(w->alteDateMM->toPlainText(), text);
    // Blank lines and spaces bring up the same question as an empty text. After a yes they are
    // stored as typed, not turned into an empty text, as the last check shows.
    w->alteDateMM->setPlainText("   \n  ");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerNo(intrebare);
        w->BitBtn1Click();
    }
    EXPECT_EQ(company.scalar("SELECT altedate FROM emitent"), text);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        w->BitBtn1Click();
    }
    EXPECT_EQ(company.scalar("SELECT altedate FROM emitent"), "   \n  ");
}

} // namespace
