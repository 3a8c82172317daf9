// The warehouses window: adding, changing, closing, cash-register and price
// switches, deleting, ordering, and what it hands back to its opener.
#include "catalog/gestPrima.h"

#include "app/principal.h"
#include "support/fixturaNomenclator.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

namespace {

using GestPrimaTest = NomenclatorTest;

// Tries four refused entries in one open window, then a valid one. A refusal keeps the window open
// and writes nothing; a successful add closes it and leaves the new key in idGestiune, where the
// opener reads it.
TEST_F(GestPrimaTest, AddsATrimmedWarehouseClosesAndHandsItBack)
{
    gestiune(QStringLiteral("DEP"), QStringLiteral("Depozit"));
    TgestPrimaFM *w = gestPrimaFM();
    w->show();
    // Zero means that no warehouse has been handed back yet.
    EXPECT_EQ(w->idGestiune, 0);

    struct Caz
    {
        const char *cod;
        const char *den;
        const char *mesaj;
    };
    // Each row breaks a single rule, so the expected message doesn't depend on the order of the
    // checks. The last two show that duplicates are found after trimming: " DEP " clashes with the
    // stored DEP, and " Depozit " with Depozit.
    const Caz refuzuri[] = {
        {"   ", "Magazin", "Nu ati completat codul gestiunii!"},
        {"MAG", "  ", "Nu ati completat denumirea gestiunii!"},
        {" DEP ", "Magazin", "Gestiunea cu codul ' DEP ' deja exista, avand denumirea 'Depozit'"},
        {"MAG", " Depozit ", "Gestiunea 'Depozit' deja exista, avand codul 'DEP'"},
    };
    for (const Caz &c : refuzuri) {
        // A new script for each case, verified inside the loop, ties every message to its own
        // input.
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QString::fromUtf8(c.mesaj));
        w->gnEB->setText(QString::fromUtf8(c.cod));
        w->gn2EB->setText(QString::fromUtf8(c.den));
        w->gnokBBClick();
        dialogs.verify();
        EXPECT_TRUE(w->isVisible()) << c.mesaj;
    }
    EXPECT_EQ(numarRanduri(QStringLiteral("gestiune")), "1");

    w->gnEB->setText(QStringLiteral(" MAG "));
    w->gn2EB->setText(QStringLiteral(" Magazin "));
    // An empty order box must be stored as NULL, not as 0.
    w->ordineEB->clear();
    w->gnSagaEB->setText(QStringLiteral("M1"));
    w->gnokBBClick();
    EXPECT_FALSE(w->isVisible());
    // concat_ws skips NULL arguments, so ordine is turned into the text 'NULL' to keep its place
    // in the result. The two final tests print as t: the opening date is set and the closing date
    // is not.
    EXPECT_EQ(company.scalar("SELECT concat_ws('|', idgestiune, cod, den, coalesce(ordine::text, 'NULL'), "
                             "codgestiunesaga, username, infiintare IS NOT NULL, desfiintare IS NULL) "
                             "FROM gestiune WHERE cod = 'MAG'"),
              QString::number(w->idGestiune) + "|MAG|Magazin|NULL|M1|ana|t|t");
}

TEST_F(GestPrimaTest, ChangingTheCurrentWarehouseMakesNoUniquenessCheckAndStaysOpen)
{
    gestiune(QStringLiteral("A"), QStringLiteral("Alfa"));
    const int idB = gestiune(QStringLiteral("B"), QStringLiteral("Beta"));
    TgestPrimaFM *w = gestPrimaFM();
    w->show();
    ASSERT_TRUE(w->gestQ->locate(QStringLiteral("idgestiune"), idB));
    // Copies the current row into the edit boxes, so the row has to be located first.
    w->preiaGestiuneaSelectata();
    EXPECT_EQ(w->gn2EB->text(), "Beta");
    // With this box checked the OK button updates the current warehouse instead of adding one.
    w->modificaCB->setChecked(true);
    // Code A and name Alfa already belong to the other warehouse. Adding them would be refused,
    // but a change goes through without a message.
    w->gnEB->setText(QStringLiteral("A"));
    w->gn2EB->setText(QStringLiteral("Alfa"));
    w->ordineEB->setText(QStringLiteral("3"));
    w->gnokBBClick();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->idGestiune, idB);
    // The list must still stand on the changed row after the save.
    EXPECT_EQ(w->gestQ->field(QStringLiteral("idgestiune")).asInteger(), idB);
    // Code, name and order are joined without a separator: "A", "Alfa" and 3 give "AAlfa3".
    EXPECT_EQ(company.scalar("SELECT cod || den || ordine FROM gestiune WHERE idgestiune = :id", {{"id", idB}}),
              "AAlfa3");
}

TEST_F(GestPrimaTest, DeletesOnlyAWarehouseNothingRefersTo)
{
    // One warehouse is held by a product, one by a document, and one is free to be deleted.
    const int cuProduse = gestiune(QStringLiteral("P"));
    const int cuDocumente = gestiune(QStringLiteral("D"));
    const int libera = gestiune(QStringLiteral("L"));
    produs(QStringLiteral("X1"), QStringLiteral("Produs"), cuProduse);
    company.insertRow(QStringLiteral("doc"), {{"tipdoc", "AE"}, {"idgestiune", cuDocumente}});
    TgestPrimaFM *w = gestPrimaFM();
    w->show();

    const QList<QPair<int, QString>> cazuri = {
        {cuProduse, "Exista repere la aceasta gestiune.\nPentru a sterge o gestiune trebuie sters fiecare reper"},
        {cuDocumente, "Aceasta gestiune nu poate fi stearsa deoarece existe documente emise ea."},
        {libera, "Gestiunea a fost stearsa!"},
    };
    for (const auto &c : cazuri) {
        testsupport::ScriptedDialogs dialogs;
        // Only the result message is scripted, as the command asks for no confirmation.
        dialogs.expect(c.second, platform::ui::Ok, QStringLiteral("Mesaj"));
        // Located again for each case, since the command deletes the warehouse on the current row.
        ASSERT_TRUE(w->gestQ->locate(QStringLiteral("idgestiune"), c.first));
        w->Stergegestiuneaselectatadacanuareproduse1Click();
    }
    EXPECT_EQ(company.scalar("SELECT string_agg(cod, ',' ORDER BY cod) FROM gestiune"), "D,P");
    // The window's own list has to drop the deleted row without being shown again: 3 - 1 = 2.
    EXPECT_EQ(w->gestQ->recordCount(), 2);
}

TEST_F(GestPrimaTest, PopupCommandsSwitchTheWarehouseAndTheirCounterparts)
{
    const int id = gestiune(QStringLiteral("M"));
    TgestPrimaFM *w = gestPrimaFM();
    w->show();
    // Reads the three switches as one text. Comparing a NULL closing date gives NULL, hence the
    // coalesce to false, and a NULL switch prints as "-". Closed today with both switches set
    // reads "t|1|1".
    auto stare = [&] {
        return company.scalar("SELECT concat_ws('|', coalesce(desfiintare = CURRENT_DATE, false), "
                              "coalesce(nucasamarcat::text, '-'), coalesce(nucompletapret::text, '-')) "
                              "FROM gestiune WHERE idgestiune = :id",
                              {{"id", id}});
    };
    // Called by hand because the test never opens the menu. It sets the items from the current
    // row: opening and closing are enabled or disabled, while the price pair is shown or hidden.
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->InchidegestiuneaselectatanuseafiseazainlistapentrufacturareintocmireNIR1->isEnabled());
    EXPECT_FALSE(w->Deschidegestiuneaselectata1->isEnabled());
    EXPECT_TRUE(w->NUIncarcapretuldinnomenclator->isVisible());
    EXPECT_FALSE(w->Incarcapretuldinnomenclator->isVisible());
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Gestiunea a fost inchisa!", platform::ui::Ok, "Mesaj")
            .expect("Vanzarile prin casa de marcat din gestiunea selectata au fost blocate!", platform::ui::Ok, "Mesaj");
        w->InchidegestiuneaselectatanuseafiseazainlistapentrufacturareintocmireNIR1Click();
        w->Nupermitevanzareprincasademarcat1Click();
        // The price switch gives no message, so three commands run against two scripted dialogs.
        w->NUIncarcapretuldinnomenclatorClick();
    }
    EXPECT_EQ(stare(), "t|1|1");
    EXPECT_EQ(w->gestQ->field(QStringLiteral("xnucasamarcat")).asString().trimmed(), "X");
    // The item states are worked out when the menu pops up, so it has to be called again after the
    // switches change.
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->InchidegestiuneaselectatanuseafiseazainlistapentrufacturareintocmireNIR1->isEnabled());
    EXPECT_TRUE(w->Deschidegestiuneaselectata1->isEnabled());
    EXPECT_TRUE(w->Permitevanzareprincasademarcatlagestiuneaselectata1->isEnabled());
    EXPECT_TRUE(w->Incarcapretuldinnomenclator->isVisible());
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Gestiunea a fost deschisa!")
            .expect("au fost deschise (se poate vinde prin casa de marcat din gestiunea selectata)!");
        w->Deschidegestiuneaselectata1Click();
        w->Permitevanzareprincasademarcatlagestiuneaselectata1Click();
        w->IncarcapretuldinnomenclatorClick();
    }
    // The opposite commands put NULL back in the columns, not 0, which would read "f|0|0".
    EXPECT_EQ(stare(), "f|-|-");
}

TEST_F(GestPrimaTest, TitleClickOrdersByCodeOrNameAndExitHandsBackTheRow)
{
    // Codes and names are crossed on purpose: B is Alfa and A is Beta, so ordering by code and by
    // name give opposite lists.
    gestiune(QStringLiteral("B"), QStringLiteral("Alfa"));
    const int idA = gestiune(QStringLiteral("A"), QStringLiteral("Beta"));
    TgestPrimaFM *w = gestPrimaFM();
    w->show();
    auto coduri = [&] {
        QStringList l;
        // Reads by row number through fieldAt, leaving the cursor out of it.
        for (int r = 0; r < w->gestQ->recordCount(); ++r)
            l << w->gestQ->fieldAt(r, w->gestQ->fieldIndex(QStringLiteral("cod"))).asString();
        return l.join(QLatin1Char(','));
    };
    EXPECT_EQ(coduri(), "B,A"); // by order, then name
    w->DBGrid1TitleClick(QStringLiteral("Cod Gestiune"));
    EXPECT_EQ(coduri(), "A,B");
    w->DBGrid1TitleClick(QStringLiteral("Denumire Gestiune"));
    EXPECT_EQ(coduri(), "B,A");
    w->DBGrid1TitleClick(QStringLiteral("Cod Gestiune"));
    // After ordering by code the first row is A, and leaving the window hands back the key of the
    // current row.
    w->gestQ->first();
    w->BitBtn3Click();
    EXPECT_EQ(w->idGestiune, idA);
}

TEST_F(GestPrimaTest, ExitOnAnEmptyListHandsBackNothing)
{
    TgestPrimaFM *w = gestPrimaFM();
    w->show();
    // With no current row to take a key from, idGestiune keeps its 0.
    w->BitBtn3Click();
    EXPECT_EQ(w->idGestiune, 0);
}

TEST_F(GestPrimaTest, AUserLimitedToSomeWarehousesSeesOnlyThose)
{
    const int permisa = gestiune(QStringLiteral("P"));
    gestiune(QStringLiteral("N"));
    // The filter is a piece of SQL that starts with AND, so it can be added to an existing
    // condition; for key 7 it reads " AND idgestiune IN ( 0,7) ". It is set before the window
    // opens, so that the first load of the list already uses it.
    principalFM()->filtruGestiuniUtilizator = QStringLiteral(" AND idgestiune IN ( 0,%1) ").arg(permisa);
    TgestPrimaFM *w = gestPrimaFM();
    w->show();
    ASSERT_EQ(w->gestQ->recordCount(), 1);
    EXPECT_EQ(w->gestQ->field(QStringLiteral("idgestiune")).asInteger(), permisa);
}

} // namespace
