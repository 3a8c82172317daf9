// The currency groups of products: defining, renaming and deleting groups,
// and putting products into a group or out of it.
#include "admin/modifGrupaCursReper.h"
#include "admin/prelGrupaCursValutar.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Groups and products are inserted straight into the tables, the windows are worked through their
// click handlers, and whole tables are then compared as one string. That way a change to a product
// or group that should have been left alone fails the test as well. The helpers return new ids as
// text, which the tests convert where a window or query wants a number. The windows are shared
// instances that keep their boxes and chosen ids between clicks, so the steps inside a test depend
// on their order; TearDown destroys them between tests.
class GrupeCursTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        // These settings are global to the process, so they are put back to the program's own
        // before each test.
        platform::formatSettings() = utilityFM()->setariFormat;
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    QString grupa(const char *denumire)
    {
        // Goes round the window and its name checks, so a test can start from any set of names.
        return company.insertRow("grupacurs", {{"dengrupacurs", denumire}}, "idgrupacurs");
    }
    QString produs(const char *cod, const QVariant &grupa = QVariant())
    {
        // Without a group the column is left out of the insert and stays NULL. Inside this method
        // grupa is the parameter, which hides the method of that name.
        QVariantMap v{{"cod", cod}};
        if (grupa.isValid())
            v.insert("idgrupacurs", grupa.toInt());
        return company.insertRow("nomenclator", v, "idreper");
    }
    QString grupeProduse()
    {
        // Gives for example "P1:7,P2:-", where the dash marks a product in no group; sorting by
        // code makes the text independent of the update order.
        return company.scalar("SELECT string_agg(cod || ':' || coalesce(idgrupacurs::text, '-'), ',' ORDER BY cod) "
                              "FROM nomenclator");
    }

    testsupport::CompanyDatabase company;
};

TEST_F(GrupeCursTest, AGroupContainedInAnExistingNameIsRefusedOnlyWhenAdding)
{
    grupa("EUR 2 special");
    const QString alta = grupa("USD");
    TprelGrupaCursValutarFM *w = prelGrupaCursValutarFM();
    w->show();
    // Differs in case and is only part of "EUR 2 special", yet it counts as already defined.
    w->gn2EB->setText("eur 2");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Grupa curs valutar eur 2  fost definita!", platform::ui::Ok, "Mesaj");
        w->salvezBBClick();
    }
    w->gn2EB->setText("  ");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Nu ati completat denumirea grupei curs valutar!", platform::ui::Ok, "Atentionare");
        w->salvezBBClick();
    }
    // The spaces around the name are dropped before it is stored, and the list is left on the new
    // row.
    w->gn2EB->setText(" GBP ");
    w->salvezBBClick();
    EXPECT_EQ(w->grupaQ->field("dengrupacurs").asString(), "GBP");
    EXPECT_EQ(w->grupaQ->field("idgrupacurs").asInteger(),
              company.scalar("SELECT idgrupacurs FROM grupacurs WHERE dengrupacurs = 'GBP'").toInt());

    // Renaming takes the current group's id and checks no name.
    ASSERT_TRUE(w->grupaQ->locate("idgrupacurs", alta.toInt()));
    // The click handler copies the current row's name into the box and its id into
    // idGrupaSelectata, which the rename then uses.
    w->DBGrid1CellClick();
    EXPECT_EQ(w->gn2EB->text(), "USD");
    EXPECT_EQ(w->idGrupaSelectata, alta.toInt());
    // Ticked, the box turns the next save from an insert into a rename; it is cleared after the
    // save, so the following one adds again.
    w->modificaCB->setChecked(true);
    w->gn2EB->setText("GBP");
    w->salvezBBClick();
    EXPECT_FALSE(w->modificaCB->isChecked());
    // In id order the second name is the former USD, so two groups may end up both called GBP.
    EXPECT_EQ(company.scalar("SELECT string_agg(dengrupacurs, ',' ORDER BY idgrupacurs) FROM grupacurs"),
              "EUR 2 special,GBP,GBP");
}

TEST_F(GrupeCursTest, DeletingAGroupFreesItsProductsAndKeepsItsRates)
{
    const QString goala = grupa("Goala");
    const QString folosita = grupa("Folosita");
    for (const char *cod : {"P1", "P2", "P3"})
        produs(cod, folosita);
    // P4 belongs to no group and must come through both deletions unchanged.
    produs("P4");
    company.exec("INSERT INTO cursvalutargrupe VALUES ('EUR', '2024-01-10', 5.1, 'RON', :g)", {{"g", folosita}});
    TprelGrupaCursValutarFM *w = prelGrupaCursValutarFM();
    w->show();
    ASSERT_TRUE(w->grupaQ->locate("idgrupacurs", goala.toInt()));
    {
        testsupport::ScriptedDialogs dialogs;
        // An unused group is deleted with no question, only the final message.
        dialogs.expect("Grupa Curs Valutar a fost stearsa!", platform::ui::Ok, "SUCCES");
        w->Stergegrupaselectata1Click();
    }
    const QString intrebare = "Grupa Curs Valutar selectata este asociata la cel putin un produs.";
    ASSERT_TRUE(w->grupaQ->locate("idgrupacurs", folosita.toInt()));
    {
        testsupport::ScriptedDialogs dialogs;
        // No ends the command at once: no further message is expected and the products keep their
        // group.
        dialogs.answerNo(intrebare);
        w->Stergegrupaselectata1Click();
    }
    EXPECT_EQ(grupeProduse(), QString("P1:%1,P2:%1,P3:%1,P4:-").arg(folosita));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        dialogs.expect("Grupa Curs Valutar a fost stearsa!");
        w->Stergegrupaselectata1Click();
    }
    EXPECT_EQ(grupeProduse(), "P1:-,P2:-,P3:-,P4:-");
    EXPECT_EQ(company.scalar("SELECT count(*) FROM grupacurs"), "0");
    // The rate outlives its group, so cursvalutargrupe can hold an idgrupacurs that no longer
    // exists in grupacurs.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cursvalutargrupe"), "1");
}

TEST_F(GrupeCursTest, AProductOrEveryProductIsPutIntoAGroupOrOutOfIt)
{
    const QString g1 = grupa("G1");
    const QString g2 = grupa("G2");
    const QString p1 = produs("P1", g1);
    produs("P2");
    TmodifGrupaCursReperFM *w = modifGrupaCursReperFM();
    // Tells the window which product to work on; it is set before show() and kept for the later
    // openings in this test.
    w->idReper = p1.toInt();
    w->show();
    w->grupaCursDBLCB->setKeyValue(g2);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Salvarea efectuata cu SUCCES!", platform::ui::Ok, "Succes");
        w->salveazaBBClick();
    }
    EXPECT_EQ(grupeProduse(), QString("P1:%1,P2:-").arg(g2));
    EXPECT_FALSE(w->isVisible());

    // Every product, after the question; No leaves everything and the window open.
    w->show();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("La salvare, prin bifarea acestei optiuni se vor modifica toate produsele!", platform::ui::Ok,
                       "ATENTIONARE");
        // Ticking the box brings a warning straight away; the question itself comes only at the
        // save, so the answer is queued after this click.
        w->toateCB->setChecked(true);
        w->toateCBClick();
        dialogs.answerNo("Se vor modifica toate produsele!");
        w->salveazaBBClick();
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(grupeProduse(), QString("P1:%1,P2:-").arg(g2));
    {
        testsupport::ScriptedDialogs dialogs;
        // The box is still ticked from the attempt answered with No, so the question comes again
        // but the warning does not.
        dialogs.answerYes("Se vor modifica toate produsele!");
        dialogs.expect("Salvarea efectuata cu SUCCES!");
        w->salveazaBBClick();
    }
    EXPECT_EQ(grupeProduse(), QString("P1:%1,P2:%1").arg(g2));

    // The removal box disables the list and takes the product out of its group.
    w->show();
    // With this box cleared the save touches only the product in idReper, which is why P2 keeps
    // its group below.
    w->toateCB->setChecked(false);
    w->stergeAsociereaCB->setChecked(true);
    w->stergeAsociereaCBClick();
    EXPECT_FALSE(w->grupaCursDBLCB->isEnabled());
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Salvarea efectuata cu SUCCES!");
        w->salveazaBBClick();
    }
    EXPECT_EQ(grupeProduse(), QString("P1:-,P2:%1").arg(g2));

    // No group chosen and no removal: refused, nothing written.
    w->show();
    w->stergeAsociereaCB->setChecked(false);
    w->stergeAsociereaCBClick();
    // Index -1 means no choice in the list, so the group saved earlier is not used again by
    // accident.
    w->grupaCursDBLCB->setCurrentIndex(-1);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Nu ati selectat grupa curs valutar!");
        w->salveazaBBClick();
    }
    EXPECT_EQ(grupeProduse(), QString("P1:-,P2:%1").arg(g2));
}

} // namespace
