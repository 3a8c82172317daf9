// Scale settings: the refused save, the stored row with its NULLs, the
// answer file proposed from the program's path, and the delete.
#include "fiscal/setariCantar.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class SetariCantarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        // Two models are needed because the test later moves to the second one to see the rows of
        // the first disappear.
        company.exec(QStringLiteral("INSERT INTO cantar (idcantar, dencantar) VALUES (1, 'Cantar A'), (2, 'Cantar B')"));
        w = setariCantarFM();
        w->show();
    }
    // Runs before the fixture's members are destroyed, so the windows are gone while the company
    // database still exists.
    void TearDown() override { platform::ui::destroyAllInstances(); }
    testsupport::CompanyDatabase company;
    TsetariCantarFM *w = nullptr;
};

TEST_F(SetariCantarTest, SavingARow)
{
    EXPECT_FALSE(w->asociazaPanel->isVisible());
    w->asociazaNou1->trigger();
    EXPECT_TRUE(w->asociazaPanel->isVisible());
    // Blanks alone must count as a missing IP: the save is expected to stop at the warning.
    w->ipEB->setText(QStringLiteral("  "));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Atentie! Nu ati setat IP-ul calculatorului!."), platform::ui::Ok,
                 QStringLiteral("Atentionare"));
        w->BitBtn1Click();
    }
    w->ipEB->setText(QStringLiteral(" 192.168.1.20 "));
    w->cantarserialEB->setText(QStringLiteral("   "));
    w->linieCantitateEB->setText(QStringLiteral("x"));
    // The IP is valid now, so the save gets as far as the line number, where "x" must throw. The
    // count of 0 then shows that nothing was stored before the exception.
    EXPECT_THROW(w->BitBtn1Click(), std::invalid_argument);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM cantarsetari")), "0");

    // Both boxes unticked: NULL, not 0; blank key and paths: NULL.
    w->linieCantitateEB->setText(QStringLiteral("3"));
    w->lungimeCaractereUMEB->clear();
    w->comCB->setCurrentText(QStringLiteral("COM4"));
    w->BitBtn1Click();
    // In SQL, joining NULL with || makes the whole result NULL, so each column expected to be NULL
    // goes through COALESCE. The IP comes back without the blanks typed around it.
    EXPECT_EQ(company.scalar(QStringLiteral(
                  "SELECT ip || '|' || idcantar || '|' || com || '|' || cantarum || '|' || separatorzecimal || '|' || "
                  "COALESCE(cantarserial, 'NULL') || '|' || COALESCE(cantarcalefisiercomanda, 'NULL') || '|' || "
                  "COALESCE(cantardirect::text, 'NULL') || '|' || liniecantitate || '|' || "
                  "COALESCE(caractereum::text, 'NULL') || '|' || COALESCE(rezidentmode::text, 'NULL') FROM "
                  "cantarsetari")),
              "192.168.1.20|1|COM4|1|.|NULL|NULL|NULL|3|NULL|NULL");
    EXPECT_FALSE(w->asociazaPanel->isVisible());
    ASSERT_EQ(w->cmAsociereQ->recordCount(), 1);

    // Ticked: 1; the row shows under its model only.
    w->cantarCoenectatDirectCB->setChecked(true);
    w->rezidentCB->setChecked(true);
    w->BitBtn1Click();
    // The first row holds NULL in cantardirect, so the condition picks out the second row alone.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT cantardirect || '|' || rezidentmode FROM cantarsetari WHERE "
                                            "cantardirect IS NOT NULL")),
              "1|1");
    EXPECT_EQ(w->cmAsociereQ->recordCount(), 2);
    // Choosing the key, moving the query and calling the handler are done by hand, one after the
    // other; the list must then be empty, as both rows belong to model 1.
    w->cantarDBLCB->setKeyValue(QStringLiteral("2"));
    w->cantarQ->locate(QStringLiteral("idcantar"), 2);
    w->cantarDSDataChange();
    EXPECT_EQ(w->cmAsociereQ->recordCount(), 0);

    // Back on model 1, which has two rows; one must remain, so the delete takes a single
    // association and not the whole model.
    w->cantarQ->locate(QStringLiteral("idcantar"), 1);
    w->cantarDSDataChange();
    w->Stergeasociere1Click();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM cantarsetari")), "1");
}

TEST_F(SetariCantarTest, AnswerFileFromTheProgramPath)
{
    // The expected answer keeps the text up to the first dot and puts "txt" after it. In the
    // second path that dot is in the folder name, which gives "C:\Cantar.txt"; the third has no
    // dot, so "txt" is all that is left.
    for (const auto &[program, raspuns] :
         {std::pair{"C:\\Cantar\\citeste.exe", "C:\\Cantar\\citeste.txt"},
          std::pair{"C:\\Cantar.v2\\citeste.exe", "C:\\Cantar.txt"}, std::pair{"/opt/cantar/citeste", "txt"}})
        EXPECT_EQ(TsetariCantarFM::caleRaspunsDinProgram(QString::fromLatin1(program)).toStdString(), raspuns);
}

} // namespace
