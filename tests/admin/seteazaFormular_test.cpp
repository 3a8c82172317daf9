// The text templates: a template's text follows the selected row, is locked
// until editing is ticked, and is saved exactly as typed.
#include "admin/seteazaFormular.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test builds its own database object, ties it to the shared connection and then works on the
// window through its public widgets and handlers. TearDown removes the window while the company
// member still exists, because the fixture's members are destroyed after it.
class SeteazaFormularTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        w = seteazaFormularFM();
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    testsupport::CompanyDatabase company;
    TseteazaFormularFM *w = nullptr;
};

TEST_F(SeteazaFormularTest, TheSelectedTemplateIsEditedOnlyWhenUnlockedAndSavedAsTyped)
{
    // Row 1 is not inserted here: the test relies on the database already holding a template with
    // the contract text.
    company.exec("INSERT INTO formulare (idformular, denformular, continutformular, parametri, explicatii) "
                 "VALUES (2, 'Anexa', 'Text anexa', 'paramProdus', 'Anexa la contract')");
    w->show();
    ASSERT_TRUE(w->formulareQ->locate("idformular", 2));
    EXPECT_EQ(w->continutFormularMM->toPlainText(), "Text anexa");
    EXPECT_EQ(w->parametriMM->toPlainText(), "paramProdus");
    EXPECT_FALSE(w->continutFormularMM->isEnabled());
    EXPECT_FALSE(w->salveazaBB->isEnabled());

    // Another row replaces the text even while editing is unlocked.
    w->modificaCB->setChecked(true);
    EXPECT_TRUE(w->continutFormularMM->isEnabled());
    // This text is never saved. The moves to row 1 and back must drop it, and the last check of
    // the test proves that it did not reach row 1 either.
    w->continutFormularMM->setPlainText("lost");
    ASSERT_TRUE(w->formulareQ->locate("idformular", 1));
    EXPECT_TRUE(w->continutFormularMM->toPlainText().contains("CONTRACT DE VANZARE-CUMPARARE"));
    ASSERT_TRUE(w->formulareQ->locate("idformular", 2));

    // Enter alone does not break the line, Ctrl+Enter does.
    w->continutFormularMM->setPlainText("Rand 1");
    // setPlainText leaves the cursor at the start, so without this move the typed keys would land
    // before "Rand 1".
    w->continutFormularMM->moveCursor(QTextCursor::End);
    QTest::keyClick(w->continutFormularMM, Qt::Key_Return);
    QTest::keyClick(w->continutFormularMM, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(w->continutFormularMM, "Rand 2 cu paramProdus");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Salvare efectuata cu SUCCES!", platform::ui::Ok, "Atentie");
        w->salveazaBBClick();
    }
    // Two presses of Return give one line break, the one with Ctrl. The word paramProdus is stored
    // as a plain word and not replaced by a value.
    EXPECT_EQ(company.scalar("SELECT continutformular FROM formulare WHERE idformular = 2"),
              "Rand 1\nRand 2 cu paramProdus");
    // The save keeps the list on the edited row and locks the text again, so a further change
    // needs a new tick.
    EXPECT_EQ(w->formulareQ->field("idformular").asInteger(), 2);
    EXPECT_FALSE(w->modificaCB->isChecked());
    EXPECT_FALSE(w->continutFormularMM->isEnabled());
    EXPECT_TRUE(company.scalar("SELECT continutformular FROM formulare WHERE idformular = 1")
                    .contains("CONTRACT DE VANZARE-CUMPARARE"));
}

} // namespace
