// The banks window: search, adding without duplicates, deleting only banks
// no account names, and the bank chosen on leaving.
#include "cash/prelBanca.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Fixture for the banks window: each test gets a company database and a window taken from
// prelBancaFM(), and the tests call the window's handlers directly instead of sending clicks or
// keys.
class BanciTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database and the user are set before prelBancaFM() is called, so the window finds
        // both in place.
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        platform::formatSettings() = utilityFM()->setariFormat;
        w = prelBancaFM();
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Reads the names from the window's own query, not from the table, so it shows what a search
    // has left in the list. QStringList compares item by item, so the order is checked as well.
    QStringList lista()
    {
        QStringList nume;
        for (int r = 0; r < w->bancaQ->recordCount(); ++r)
            nume << w->bancaQ->fieldAt(r, w->bancaQ->fieldIndex("denbanca")).asString();
        return nume;
    }

    testsupport::CompanyDatabase company;
    TprelBancaFM *w = nullptr;
};

TEST_F(BanciTest, BanksAreSearchedAndAddedOnceEach)
{
    company.insertRow("banca", {{"denbanca", "BCR SECTOR 2"}}, "idbanca");
    company.insertRow("banca", {{"denbanca", "BRD CLUJ"}}, "idbanca");
    w->show();
    EXPECT_EQ(lista(), QStringList({"BCR SECTOR 2", "BRD CLUJ"}));
    // The words of the search need not be adjacent: "BCR 2" finds "BCR SECTOR 2" and drops "BRD
    // CLUJ".
    w->Edit1->setText("BCR 2");
    w->Edit1KeyUp();
    EXPECT_EQ(lista(), QStringList({"BCR SECTOR 2"}));

    w->denBancaEB->setText("BRD CLUJ");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Aceasta banca deja exista", platform::ui::Ok, "Atentie");
        w->adaugaBancaBBClick();
    }
    w->denBancaEB->setText("BRD CLUJ "); // the name as typed: a trailing blank makes another
    w->adaugaBancaBBClick();
    // Two rows inserted above plus the name with the trailing blank make 3; the exact duplicate
    // added nothing.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM banca"), "3");
    EXPECT_EQ(w->denBancaEB->text(), "");

    w->Edit1DblClick();
    w->denBancaEB->setText("ING");
    w->adaugaBancaBBClick();
    EXPECT_EQ(w->bancaQ->field("denbanca").asString(), "ING"); // the new bank is current
    w->iesireBBClick();
    // Leaving the window publishes the id of the current row, so the expected id is read back from
    // the table by name.
    EXPECT_EQ(w->idBancaAleasa, company.scalar("SELECT idbanca FROM banca WHERE denbanca = 'ING'").toInt());
    EXPECT_EQ(w->idBancaSelectata, w->idBancaAleasa);
}

TEST_F(BanciTest, ABankNamedByAnAccountIsNotDeleted)
{
    // The names are inserted in alphabetical order, so first(), next() and last() reach A, B and C
    // whether the list is sorted by name or by id.
    const int proprie = company.insertRow("banca", {{"denbanca", "A PROPRIE"}}, "idbanca").toInt();
    const int parteneri = company.insertRow("banca", {{"denbanca", "B PARTENERI"}}, "idbanca").toInt();
    company.insertRow("banca", {{"denbanca", "C LIBERA"}}, "idbanca");
    company.insertRow("emicontbanca", {{"idbanca", proprie}, {"nrcont", "RO1"}}, "idemicontbanca");
    // Two partners hold accounts at the same bank, because the refusal has to name each of them on
    // a line of its own.
    for (const char *firma : {"ALFA", "BETA"}) {
        const int id = company.insertRow("firma", {{"denfirma", firma}}, "idfirma").toInt();
        company.insertRow("contbanca", {{"idfirma", id}, {"idbanca", parteneri}, {"nrcont", "X"}}, "idcontbanca");
    }
    w->show();
    testsupport::ScriptedDialogs dialogs;
    w->bancaQ->first();
    dialogs.expect("Banca are conturi asociate la firma dumneavoastra.", platform::ui::Ok, "");
    w->StergeBanca1Click();
    w->bancaQ->next();
    dialogs.expect("Exista in baza de date firme care au conturi la aceasta banca.\n  ALFA\n  BETA\n");
    w->StergeBanca1Click();
    w->bancaQ->last();
    dialogs.answerNo("Vreti sa stergeti C LIBERA");
    w->StergeBanca1Click();
    // Two refusals and one No leave all 3 banks; the Yes below removes only C LIBERA, the one bank
    // without accounts.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM banca"), "3");
    dialogs.answerYes("Vreti sa stergeti C LIBERA");
    w->StergeBanca1Click();
    EXPECT_EQ(lista(), QStringList({"A PROPRIE", "B PARTENERI"}));
}

} // namespace
