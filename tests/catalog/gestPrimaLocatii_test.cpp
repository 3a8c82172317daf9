// The locations window: the list of warehouses with their locations, adding,
// removing from the lists, bringing back and deleting a location.
#include "catalog/gestPrimaLocatii.h"

#include "support/fixturaNomenclator.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QLineEdit>

namespace {

// The helpers here write rows straight to the company database and place the window's own dataset
// on a chosen row. Removing, bringing back and deleting act on the row where locGestiuneQ stands,
// so those tests insert their rows before show() and call laLocatie before the handler.
class GestPrimaLocatiiTest : public NomenclatorTest
{
protected:
    int locatie(int idGestiune, const QString &den)
    {
        // Returns the generated idlocgestiune. The activa column is left to its database default,
        // which the deletion test later reads as "1".
        return company
            .insertRow(QStringLiteral("locgestiune"), {{"idgestiune", idGestiune}, {"denlocgestiune", den}},
                       "idlocgestiune")
            .toInt();
    }
    bool laLocatie(TgestPrimaLocatiiFM *w, int id)
    {
        // A successful locate also moves the cursor, so the callers assert the result: otherwise
        // the next click would act on another row.
        return w->locGestiuneQ->locate(QStringLiteral("idlocgestiune"), id);
    }
};

TEST_F(GestPrimaLocatiiTest, ListsEveryWarehouseOncePerLocationAndAddsTrimmedNames)
{
    const int depozit = gestiune(QStringLiteral("D"), QStringLiteral("Depozit"));
    const int magazin = gestiune(QStringLiteral("M"), QStringLiteral("Magazin"));
    // Closing the warehouse leaves its rows in the list but takes it out of the drop-down, hence 3
    // rows against 1 choice below.
    company.exec(QStringLiteral("UPDATE gestiune SET desfiintare = CURRENT_DATE WHERE cod = 'M'"));
    locatie(magazin, QStringLiteral("Raft 1"));
    locatie(magazin, QStringLiteral("Raft 2"));
    TgestPrimaLocatiiFM *w = gestPrimaLocatiiFM();
    w->show();
    EXPECT_EQ(w->locGestiuneQ->recordCount(), 3); // Depozit once, Magazin (closed) twice
    EXPECT_EQ(w->depozitDBLCB->count(), 1);       // only open warehouses can receive one

    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Nu ati completat denumirea ZONEI din gestiune.", platform::ui::Ok, "Atentionare");
        // Three spaces count as no name, because the name is trimmed before it is checked.
        w->denGrupaEB->setText(QStringLiteral("   "));
        w->adaugaLocatieBBClick();
    }
    w->depozitDBLCB->setKeyValue(QString::number(depozit));
    // The same name is accepted twice in one warehouse. The box is emptied after each add, so the
    // text is set again on each pass.
    for (int i = 0; i < 2; ++i) {
        w->denGrupaEB->setText(QStringLiteral(" Zona A "));
        w->adaugaLocatieBBClick();
        EXPECT_EQ(w->denGrupaEB->text(), "");
    }
    // No ORDER BY is needed in string_agg, since both rows give the same "Zona A:1".
    EXPECT_EQ(company.scalar("SELECT string_agg(denlocgestiune || ':' || activa, ',') FROM locgestiune "
                             "WHERE idgestiune = :g",
                             {{"g", depozit}}),
              "Zona A:1,Zona A:1");
    EXPECT_EQ(w->locGestiuneQ->field(QStringLiteral("den")).asString(), "Depozit");
}

TEST_F(GestPrimaLocatiiTest, ARemovedLocationIsMarkedAndOffersOnlyBringingBack)
{
    const int g = gestiune(QStringLiteral("M"));
    const int id = locatie(g, QStringLiteral("Raft"));
    TgestPrimaLocatiiFM *w = gestPrimaLocatiiFM();
    w->show();
    ASSERT_TRUE(laLocatie(w, id));
    EXPECT_TRUE(w->eliminaMI->isVisible());
    // Removing only marks the row, so it can still be located afterwards and carries an "X" in the
    // list.
    w->eliminaMIClick();
    ASSERT_TRUE(laLocatie(w, id));
    EXPECT_EQ(w->locGestiuneQ->field(QStringLiteral("x")).asString(), "X");
    // Which menu items show depends on the current row: a removed location can be brought back but
    // not deleted.
    EXPECT_TRUE(w->Activeaza1->isVisible());
    EXPECT_FALSE(w->stergeMI->isVisible());
    w->Activeaza1Click();
    EXPECT_EQ(company.scalar("SELECT activa FROM locgestiune WHERE idlocgestiune = :id", {{"id", id}}), "1");
}

TEST_F(GestPrimaLocatiiTest, DeletingAUsedLocationOffersToRemoveItInstead)
{
    const int g = gestiune(QStringLiteral("M"));
    // One location for each outcome: used by a reperenir row, used by the product's gest_nom row,
    // and used by nothing.
    const int peNir = locatie(g, QStringLiteral("Pe NIR"));
    const int inNomenclator = locatie(g, QStringLiteral("In nomenclator"));
    const int libera = locatie(g, QStringLiteral("Libera"));
    const int idReper = produs(QStringLiteral("P1"), QStringLiteral("Produs"), g);
    // There is no WHERE because the test creates a single product.
    company.exec("UPDATE gest_nom SET idlocgestiune = :l", {{"l", inNomenclator}});
    company.insertRow(QStringLiteral("reperenir"), {{"idreper", idReper}, {"idlocgestiune", peNir}});
    TgestPrimaLocatiiFM *w = gestPrimaLocatiiFM();
    w->show();
    auto activa = [&](int id) {
        return company.scalar("SELECT activa FROM locgestiune WHERE idlocgestiune = :id", {{"id", id}});
    };

    testsupport::ScriptedDialogs dialogs;
    // The answers follow the order of the clicks. No keeps the first location active, Yes sets the
    // second to activa 0 instead of deleting it, and the free one is kept on No and deleted on
    // Yes.
    dialogs.answerNo("Exista in NIR-urile intocmite produse care sunt in locatia specificata.")
        .answerYes("Locatia este utilizata in nomenclatorul de produse.")
        .answerNo("Doriti sa stergeti locatia Libera")
        .answerYes("Doriti sa stergeti locatia Libera");
    ASSERT_TRUE(laLocatie(w, peNir));
    w->stergeMIClick();
    ASSERT_TRUE(laLocatie(w, inNomenclator));
    w->stergeMIClick();
    ASSERT_TRUE(laLocatie(w, libera));
    w->stergeMIClick();
    // Not located again: after the No the cursor still stands on Libera.
    w->stergeMIClick();
    dialogs.verify();
    EXPECT_EQ(activa(peNir), "1");
    EXPECT_EQ(activa(inNomenclator), "0");
    // An empty result means that the row is gone, unlike the "0" of a removed location.
    EXPECT_EQ(activa(libera), "");
    EXPECT_EQ(numarRanduri(QStringLiteral("locgestiune")), "2");
}

TEST_F(GestPrimaLocatiiTest, DeletingFromAnEmptyListSaysSo)
{
    TgestPrimaLocatiiFM *w = gestPrimaLocatiiFM();
    w->show();
    testsupport::ScriptedDialogs dialogs;
    // Scripted twice because deleting and removing each give this message. A warehouse without
    // locations would still fill a row, so the list is empty only without warehouses.
    dialogs.expect("Nu aveti nici o gestiune in lista", platform::ui::Ok, "Atentie")
        .expect("Nu aveti nici o gestiune in lista", platform::ui::Ok, "Atentie");
    w->stergeMIClick();
    w->eliminaMIClick();
}

} // namespace
