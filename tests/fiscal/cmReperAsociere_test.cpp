// Products and their register departments and groups: the list offers only
// products without a row for the model, the save writes every warehouse or
// the chosen one, the group of one product is replaced, and the deletions.

#include "fiscal/cmReperAsociere.h"
#include <QAction>
#include <QHeaderView>

#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

// Both sides become std::string so that a mismatch is printed as readable text. The QString
// conversion lets either argument be a QString or a plain literal.
#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class ReperAsociereTest : public NomenclatorTest
{
protected:
    // The bread is in both warehouses and the milk only in G2, so choosing G2 lists both products.
    // The department and the groups belong to model 1, the one deschide selects; rows for another
    // model would not match that choice. grupe holds the row ids, not the numbers 1 and 2.
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        g1 = gestiune(QStringLiteral("G1"), QStringLiteral("Depozit"));
        g2 = gestiune(QStringLiteral("G2"), QStringLiteral("Magazin"));
        paine = produs(QStringLiteral("P1"), QStringLiteral("Paine alba"), g1);
        inGestiune(paine, g2);
        lapte = produs(QStringLiteral("P2"), QStringLiteral("Lapte"), g2);
        dep = company.insertRow(QStringLiteral("cmdepartamentecasa"),
                                {{"idcmmodel", 1}, {"nrdepartamentcasa", 3}, {"dendepartamentcasa", "Alimente"}},
                                "idcmdepartamentecasa")
                  .toInt();
        for (int nr : {1, 2})
            grupe << company.insertRow(QStringLiteral("cmgrupacasa"),
                                       {{"idcmmodel", 1}, {"nrgrupacasa", nr}, {"dengrupa", QStringLiteral("G%1").arg(nr)}},
                                       "idcmgrupacasa")
                         .toInt();
    }
    // The model is chosen before the window is returned, because the lists and the saved rows
    // depend on it. EXPECT is used since a googletest ASSERT cannot stand in a function that
    // returns a value.
    TcmReperAsociereFM *deschide()
    {
        TcmReperAsociereFM *w = cmReperAsociereFM();
        w->show();
        EXPECT_TRUE(w->cmModelDBLCB->setKeyValue(QStringLiteral("1")));
        return w;
    }
    // The product is found by the code in the first column. A code that is not listed ticks
    // nothing and raises no failure, so the list has to be loaded first.
    void bifeaza(TcmReperAsociereFM *w, const QString &cod)
    {
        for (int i = 0; i < w->ListView1->itemCount(); ++i)
            if (w->ListView1->text(i, 0) == cod)
                w->ListView1->item(i)->setCheckState(0, Qt::Checked);
    }
    // The codes keep the order of the list, which lets the tests check the sorting as well as the
    // content.
    QStringList coduriInLista(TcmReperAsociereFM *w)
    {
        QStringList c;
        for (int i = 0; i < w->ListView1->itemCount(); ++i)
            c << w->ListView1->text(i, 0);
        return c;
    }
    int g1 = 0, g2 = 0, paine = 0, lapte = 0, dep = 0;
    QList<int> grupe;
};

TEST_F(ReperAsociereTest, DepartmentRowsForEveryWarehouseOrTheChosenOneThenGroups)
{
    TcmReperAsociereFM *w = deschide();
    // The warehouse chosen here is saved in the row: the milk gets the id of G2. Later, with the
    // box for all warehouses ticked, the bread gets NULL instead.
    ASSERT_TRUE(w->gestiuneaDBLCB->setKeyValue(QString::number(g2)));
    w->afiseazaProduseNeasociate();
    EXPECT_EQ(coduriInLista(w), QStringList({"P2", "P1"})); // products of the warehouse, by name
    bifeaza(w, QStringLiteral("P2"));
    w->BitBtn1Click();
    w->toateGestiunileCB->setChecked(true);
    w->afiseazaProduseNeasociate();
    // The milk's row names G2 alone, yet the product is no longer offered when all warehouses are
    // asked for. One row for the model is enough to take it off the list.
    EXPECT_EQ(coduriInLista(w), QStringList({"P1"}));
    bifeaza(w, QStringLiteral("P1"));
    w->BitBtn1Click();
    EXPECT_TRUE(coduriInLista(w).isEmpty());
    // coalesce is needed because joining NULL with || gives NULL, and string_agg would then skip
    // the bread's row. Ordering by idreper puts the bread first, as it was created first.
    EXPECT_TEXT(company.scalar("SELECT string_agg(idreper || ':' || coalesce(idgestiune::text, 'NULL'), ',' ORDER BY "
                               "idreper) FROM cmreperdepartament WHERE idcmdepartamentecasa = :d",
                               {{"d", dep}}),
                QStringLiteral("%1:NULL,%2:%3").arg(paine).arg(lapte).arg(g2));
    w->afiseazaAsocieri();
    ASSERT_EQ(w->produseQ->recordCount(), 2);
    // den is the name of the warehouse in this grid, not of the product. A row with a NULL
    // warehouse shows TOATE.
    EXPECT_TEXT(w->produseQ->field(QStringLiteral("den")).asString(), "Magazin"); // "Lapte" first by name
    w->produseQ->next();
    EXPECT_TEXT(w->produseQ->field(QStringLiteral("den")).asString(), "TOATE");

    // Groups: both products get the first group; then one product the second.
    w->grupaRB->setChecked(true);
    // Departments and groups are tracked apart: both products already have a department but
    // neither has a group, so both are offered again.
    w->afiseazaProduseNeasociate();
    for (const QString &c : coduriInLista(w))
        bifeaza(w, c);
    w->BitBtn1Click();
    ASSERT_TRUE(w->grupaDBLCB->setKeyValue(QString::number(grupe[1])));
    w->afiseazaAsocieri(); // choosing a group closed the grid
    // asociazaGrupa(false) works on the current row of the grid, so the milk must be made current
    // first.
    ASSERT_TRUE(w->produseQ->locate(QStringLiteral("idreper"), lapte));
    w->asociazaGrupa(false); // the insert is refused: the existing row takes the group
    EXPECT_TEXT(company.scalar("SELECT string_agg(idreper || ':' || idcmgrupacasa, ',' ORDER BY idreper) FROM "
                               "cmrepergrupa"),
                QStringLiteral("%1:%2,%3:%4").arg(paine).arg(grupe[0]).arg(lapte).arg(grupe[1]));

    // A filtered grid: every product of the model loses its group and only the listed get the chosen one.
    w->produseEB->setText(QStringLiteral("pai alb"));
    // Setting the text filters at once. "pai alb" finds "Paine alba" because each typed piece may
    // match a part of the name.
    ASSERT_EQ(w->produseQ->recordCount(), 1);
    w->asociazaGrupa(true);
    // No order is needed in this aggregate, since the milk's row is gone and one row is left.
    EXPECT_TEXT(company.scalar("SELECT string_agg(idreper || ':' || idcmgrupacasa, ',') FROM cmrepergrupa"),
                QStringLiteral("%1:%2").arg(paine).arg(grupe[1]));

    // Deleting the selected line removes its department row and the product's group.
    w->Stergeasociereaselectata1Click();
    // The bread was the current row in the filtered grid, so the department row that stays is the
    // milk's.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmreperdepartament"), "1");
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmrepergrupa"), "0");
    testsupport::ScriptedDialogs d;
    d.expect("Atentie! doriti stergere asocierilor efectuate ?", platform::ui::No, "Atentionare");
    w->StergeTOATEasocierile1Click();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmreperdepartament"), "1");
    // The same script is extended for the second try. No left the count at 1, and only this Yes
    // empties the table.
    d.expect("Atentie! doriti stergere asocierilor efectuate ?", platform::ui::Yes, "Atentionare");
    w->StergeTOATEasocierile1Click();
    d.verify();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmreperdepartament"), "0");
}

TEST_F(ReperAsociereTest, ATitleSortsTheAssociationsAndTheCombosOfferTheirDefinitions)
{
    TcmReperAsociereFM *w = deschide();
    // One row for all warehouses per product gives a grid of exactly two lines, so the order can
    // be read from the codes.
    w->toateGestiunileCB->setChecked(true);
    w->afiseazaProduseNeasociate();
    for (const QString &c : coduriInLista(w))
        bifeaza(w, c);
    w->BitBtn1Click();
    w->afiseazaAsocieri();
    const auto coduri = [&] {
        QStringList c;
        // The walk moves the query's own cursor and leaves it at the end. Code that needs a
        // current row after this has to position it again.
        for (w->produseQ->first(); !w->produseQ->eof(); w->produseQ->next())
            c << w->produseQ->field(QStringLiteral("cod")).asString();
        return c;
    };
    ASSERT_EQ(coduri(), QStringList({"P2", "P1"})); // by name
    // Emitting the signal stands for a mouse click on the first title. The first click sorts by
    // code upwards and the second downwards; the result of the second equals the starting order by
    // name, so the check between them is what shows that sorting took place.
    Q_EMIT w->produseDBG->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(coduri(), QStringList({"P1", "P2"}));
    Q_EMIT w->produseDBG->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(coduri(), QStringList({"P2", "P1"}));

    const auto texte = [](QWidget *c) {
        QStringList t;
        for (QAction *a : c->actions())
            t << a->text();
        return t;
    };
    EXPECT_EQ(texte(w->departamentDBLCB), QStringList({"Definire Departament"}));
    EXPECT_EQ(texte(w->grupaDBLCB), QStringList({"Definire Grupe"}));
}

TEST_F(ReperAsociereTest, ARefusedRowIsReportedAndThePassGoesOn)
{
    // With this index the database refuses a second row for the same product and model, which
    // produces the conflict needed below.
    company.exec(QStringLiteral("CREATE UNIQUE INDEX test_un_dep ON cmreperdepartament (idcmmodel, idreper)"));
    company.insertRow(QStringLiteral("cmreperdepartament"),
                      {{"idcmmodel", 1}, {"idreper", paine}, {"idcmdepartamentecasa", dep}, {"idgestiune", g1}});
    company.exec(QStringLiteral("DELETE FROM cmreperdepartament"));
    TcmReperAsociereFM *w = deschide();
    w->toateGestiunileCB->setChecked(true);
    w->afiseazaProduseNeasociate();
    bifeaza(w, QStringLiteral("P1"));
    // Both products are ticked before the other row appears, so the list still offers the bread
    // when the save runs.
    bifeaza(w, QStringLiteral("P2"));
    // Another operator associates the bread meanwhile.
    company.insertRow(QStringLiteral("cmreperdepartament"),
                      {{"idcmmodel", 1}, {"idreper", paine}, {"idcmdepartamentecasa", dep}});
    testsupport::ScriptedDialogs d;
    d.expect("Eroare la salvare asociere reper - Departament pentru reperul Paine alba Toate Gestiunile\r\n",
             platform::ui::Ok, "Atentionare");
    w->BitBtn1Click();
    d.verify();
    // The two rows are the bread saved by the other operator and the milk saved in this pass. The
    // refused insert did not take the milk along.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmreperdepartament"), "2");
}

} // namespace
