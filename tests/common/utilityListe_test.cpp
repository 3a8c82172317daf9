// Lists filled from the database, lists saved to and restored from their
// tables, sorting through a temporary table, and grid ordering.
#include "utilityFixture.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"

namespace {

// The two helpers turn a grid into plain text and back, so that a test can state a whole list in
// one comparison and a failure prints the rows themselves.
class UtilityListe : public UtilityBdTest {
protected:
    // Appends to whatever the list already holds and clears nothing, which a later test uses to
    // add a second row. Each row is taken by value because takeFirst() shortens it. A row needs at
    // least one text, since takeFirst() may not be called on an empty list.
    static void umple(platform::ui::ListView &lista, const QList<QStringList> &randuri)
    {
        for (QStringList r : randuri) {
            const QString titlu = r.takeFirst();
            lista.addItem(titlu, r);
        }
    }
    // Reads columnCount() cells from each row, not just those that were filled, so missing cells
    // show up as empty texts: {"Paine", "1"} in a list of three columns reads "Paine|1|". Check
    // boxes are not part of the text and are compared separately.
    static QStringList randuri(platform::ui::ListView &lista)
    {
        QStringList texte;
        for (int r = 0; r < lista.itemCount(); ++r) {
            QStringList rand;
            for (int c = 0; c < lista.columnCount(); ++c)
                rand.append(lista.text(r, c));
            texte.append(rand.join('|'));
        }
        return texte;
    }
};

TEST_F(UtilityListe, WarehousesAndOtherListsFromTheDatabase)
{
    // The rows differ in what the filters look at: gestiune 2 has a closing date, and faralot is
    // 1, NULL and 0. The inserted order, which is also that of idgestiune and cod, differs from
    // the order expected in the list, so a load without sorting fails.
    company.exec("INSERT INTO gestiune (idgestiune, cod, den, ordine, faralot, desfiintare) VALUES "
                 "(1, 'G1', 'Magazin', 2, 1, NULL), (2, 'G2', 'Depozit', 1, NULL, '2024-01-31'), "
                 "(3, 'G3', 'Atelier', 1, 0, NULL)");
    platform::ui::ListView lista;
    lista.setColumns({"Gestiune", "Cod", "Id", "Fara lot"});
    // This row has to disappear: the comparison below names exactly three rows, so a load that
    // appended without clearing first would fail.
    lista.addItem("de sters");
    u->incarcaGestiuniInLista(&lista);
    // Only a faralot of 1 is written in the last column; NULL and 0 both read as an empty text.
    // Depozit is listed although it has a closing date, because this load does not look at dates.
    EXPECT_EQ(randuri(lista), QStringList({"Atelier|G3|3|", "Depozit|G2|2|", "Magazin|G1|1|1"}));
    EXPECT_EQ(lista.item(0)->checkState(0), Qt::Unchecked);

    // The filter is a piece of SQL that starts with AND, so it only works appended to an existing
    // WHERE condition. Id 3 is not among its values, so Atelier drops out.
    principalFM()->filtruGestiuniUtilizator = " AND idgestiune IN ( 0,1,2) ";
    u->incarcaGestiuniInLista(&lista);
    EXPECT_EQ(randuri(lista), QStringList({"Depozit|G2|2|", "Magazin|G1|1|1"}));
    // Depozit closed on 31.01.2024. On 01.02.2024 it is gone, but on the closing day itself it
    // still counts as active. Two rows are expected then and not three, because the user's filter
    // set above still leaves out Atelier.
    u->incarcaGestiuniActiveLaData(&lista, "01.02.2024");
    EXPECT_EQ(randuri(lista), QStringList({"Magazin|G1|1|1"}));
    u->incarcaGestiuniActiveLaData(&lista, "31.01.2024");
    EXPECT_EQ(lista.itemCount(), 2);
    // The stock list has a filter of its own. The other filter still excludes id 3, so getting
    // Atelier alone shows that the two are not combined.
    principalFM()->filtruGestiuniStocUtilizator = " AND idgestiune IN ( -1,3) ";
    u->incarcaGestiuniStocInLista(&lista);
    EXPECT_EQ(randuri(lista), QStringList({"Atelier|G3|3|"}));

    platform::ui::ListView campuri;
    campuri.setColumns({"A", "B", "Id"});
    // The columns are found by their aliases camp1, camp2 and campid, and the id goes in the last
    // column of the list. ORDER BY 3 means the third selected column, idgestiune, which puts
    // Magazin first.
    u->incarcaListaCampuri(&campuri, "SELECT den AS camp1, cod AS camp2, idgestiune AS campid FROM gestiune ORDER BY 3",
                           2);
    EXPECT_EQ(randuri(campuri).first(), "Magazin|G1|1");
    platform::ui::ListView angajati;
    angajati.setColumns({"Nume", "Id", "Firme"});
    // The blanks around both names are deliberate: each name is trimmed before the two are joined
    // by a single space.
    u->incarcaListaAngajati(&angajati, "SELECT ' Pop ' AS nume, 'Ana ' AS prenume, 7 AS idang, 2 AS nrfirme");
    EXPECT_EQ(randuri(angajati), QStringList({"Pop Ana|7|2"}));

    platform::ui::ListView zone;
    zone.setColumns({"Zona", "Id"});
    u->incarcaListaZone(&zone, "SELECT 'Nord' AS zona, 4 AS idzona");
    EXPECT_EQ(randuri(zone), QStringList({"Nord|4"}));
    EXPECT_EQ(zone.item(0)->checkState(0), Qt::Unchecked);
    company.exec("INSERT INTO casierie (idcasierie, dencasierie) VALUES (1, 'Casa B'), (2, 'Casa A'), (3, 'Alta')");
    // Casierie 3 belongs to report 8 and must not appear for report 9. The other two come back by
    // name, so id 2 (Casa A) stands before id 1 (Casa B).
    company.exec("INSERT INTO raportgestiunecasierie (idraportgestiune, idcasierie) VALUES (9, 1), (9, 2), (8, 3)");
    platform::ui::ListView casierii;
    casierii.setColumns({"Id", "Casierie"});
    u->incarcaCasieriiRaportGestiune(&casierii, 9);
    EXPECT_EQ(randuri(casierii), QStringList({"2|Casa A", "1|Casa B"}));

    company.exec("INSERT INTO raportgestiunefaramodplata VALUES (9, 2)");
    platform::ui::ListView moduri;
    moduri.setColumns({"Mod", "Cod"});
    u->incarcaModuriPlataRaportGestiune(&moduri, 9);
    // With no rows the loop below would pass without checking anything, and with a single row it
    // could not show both states.
    ASSERT_GT(moduri.itemCount(), 1);
    // Comparing the two conditions for equality checks both directions: the row with code 2 must
    // be checked, and a check on another code is an error too.
    for (int r = 0; r < moduri.itemCount(); ++r)
        EXPECT_EQ(moduri.item(r)->checkState(0) == Qt::Checked, moduri.text(r, 1) == "2") << r;
}

TEST_F(UtilityListe, ASavedListComesBackWithItsApostrophes)
{
    platform::ui::ListView lista;
    lista.setColumns({"Produs", "Cantitate", "Pret"});
    // An apostrophe ends a text literal in SQL, so these rows can only be saved if the values are
    // passed as parameters or escaped. The second row has no third cell, to see what a gap becomes
    // after the round trip.
    umple(lista, {{"Vin d'Alsace", "2", "35,50"}, {"Paine", "1"}, {"O'Neil's", "3", "1'000"}});
    testsupport::ScriptedDialogs dialogs;
    // Dialogs have to be scripted before the call, because they come up, and need their answer,
    // while the call is still running.
    dialogs.expect("Salvarea datelor a fost efectuata cu SUCCES.", platform::ui::Ok, "SUCCES");
    u->salveazaListaInTemporara("inv", &lista);
    dialogs.verify();
    // An ordinary table named after the document and the user, in lower case.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM temporarinvana"), "3");

    platform::ui::ListView refacuta;
    refacuta.setColumns({"Produs", "Cantitate", "Pret"});
    dialogs.expect("Refacerea datelor a fost efectuata cu SUCCES.", platform::ui::Ok, "SUCCES");
    u->refaceListaDinTemporara("inv", &refacuta);
    EXPECT_EQ(randuri(refacuta), QStringList({"Vin d'Alsace|2|35,50", "Paine|1|", "O'Neil's|3|1'000"}));

    // No: the restored rows come after those in the list; Cancel: nothing changes.
    dialogs.expect("ATENTIE!\r\nDeja aveti preluate produse in lista.", platform::ui::No, "ATENTIONARE")
        .expect("Refacerea datelor a fost efectuata cu SUCCES.");
    u->refaceListaDinTemporara("inv", &refacuta);
    // Three rows were in the list and three were added from the table.
    EXPECT_EQ(refacuta.itemCount(), 6);
    dialogs.expect("Cancel  - se renunta la operatiune", platform::ui::Cancel);
    u->refaceListaDinTemporara("inv", &refacuta);
    EXPECT_EQ(refacuta.itemCount(), 6);
    // Yes empties the list before the rows are read back, so six become three instead of nine.
    dialogs.expect("Deja aveti preluate produse", platform::ui::Yes).expect("Refacerea datelor");
    u->refaceListaDinTemporara("inv", &refacuta);
    EXPECT_EQ(refacuta.itemCount(), 3);

    // Saving again asks before replacing the earlier save; No keeps it.
    lista.removeRow(0);
    // The 3 in the question counts the rows of the earlier save, not those of the list, which has
    // only two after the removal. The count of 2 further down therefore proves that the new save
    // replaced the old one.
    dialogs.expect("ATENTIE! Deja exista 3 inregistrari salvate anterior!", platform::ui::No, "Atentionare");
    u->salveazaListaInTemporara("inv", &lista);
    EXPECT_EQ(company.scalar("SELECT count(*) FROM temporarinvana"), "3");
    dialogs.expect("Deja exista 3 inregistrari", platform::ui::Yes).expect("Salvarea datelor");
    u->salveazaListaInTemporara("inv", &lista);
    EXPECT_EQ(company.scalar("SELECT count(*) FROM temporarinvana"), "2");
    dialogs.verify();

    // The second call finds the table already gone and must pass quietly.
    u->stergeTabelaTemporara("temporarinvana");
    u->stergeTabelaTemporara("temporarinvana");
    // The user agrees to replace the rows, but the table to read from no longer exists. The list
    // still has its three rows afterwards, so it may only be emptied once the reading has
    // succeeded.
    dialogs.answerYes("Deja aveti preluate produse");
    dialogs.expect("Eroare la citirea datelor!\r\nEste posibil ca sa nu existe o salvare anterioara a acestui tip de "
                   "document.\r\n",
                   platform::ui::Ok, "ERROR");
    u->refaceListaDinTemporara("inv", &refacuta);
    EXPECT_EQ(refacuta.itemCount(), 3); // unchanged
}

TEST_F(UtilityListe, AFailedSaveLeavesTheEarlierOneAndAStrangeUserNameChangesNoStatement)
{
    platform::ui::ListView lista;
    lista.setColumns({"Produs"});
    umple(lista, {{"Paine"}});
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Salvarea datelor");
    u->salveazaListaInTemporara("pvm", &lista);
    // This is appended after Paine, so the failing save holds one good row and one that cannot be
    // stored.
    umple(lista, {{QString(300, 'x')}}); // longer than the column
    // With Yes the earlier save is given up for the new one, and only then does the long text
    // fail. Replacing the table and writing the rows therefore have to be undone together, or the
    // check below finds no table.
    dialogs.expect("Deja exista 1", platform::ui::Yes)
        .expect("Eroare la salvarea datelor!\r\n", platform::ui::Ok, "ERROR");
    u->salveazaListaInTemporara("pvm", &lista);
    dialogs.verify();
    EXPECT_EQ(company.scalar("SELECT trim(COL0) FROM temporarpvmana"), "Paine");

    // Takes out the long text, so that the next save can succeed.
    lista.removeRow(1);
    // The user name becomes part of the table's name. It must be quoted as an identifier there, or
    // the semicolon would end the statement and the rest would run as a second one. No question
    // about an earlier save is scripted, since this name gives a new table.
    principalFM()->numeUtilizator = "x; DROP TABLE doc; --";
    dialogs.expect("Salvarea datelor");
    u->salveazaListaInTemporara("pvm", &lista);
    dialogs.verify();
    // The query itself fails if doc has been dropped, so it tests more than the count.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM doc"), "0");
    // The name is stored in lower case and contains blanks and semicolons, so it can only be
    // reached inside double quotes.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM \"temporarpvmx; drop table doc; --\""), "1");
}

TEST_F(UtilityListe, SortingByAColumnTogglesAscendingAndDescending)
{
    platform::ui::ListView lista;
    lista.setColumns({"Produs", "Cod"});
    umple(lista, {{"Mere", "B"}, {"Pere", "A"}, {"Caise", "C"}});
    // Columns are counted from 1 here, while text() counts from 0: 2 means Cod.
    u->ordoneazaListaDupaColoana(2, &lista);
    EXPECT_EQ(randuri(lista), QStringList({"Pere|A", "Mere|B", "Caise|C"}));
    u->ordoneazaListaDupaColoana(2, &lista);
    EXPECT_EQ(randuri(lista), QStringList({"Caise|C", "Mere|B", "Pere|A"}));
    u->ordoneazaListaDupaColoana(2, &lista); // after a descending sort: ascending again
    EXPECT_EQ(randuri(lista), QStringList({"Pere|A", "Mere|B", "Caise|C"}));
    // A change of column starts ascending again and does not carry on the toggling of the previous
    // column.
    u->ordoneazaListaDupaColoana(1, &lista);
    EXPECT_EQ(randuri(lista), QStringList({"Caise|C", "Mere|B", "Pere|A"}));

    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Eroare la ordonarea datelor!\r\n", platform::ui::Ok, "ERROR");
    // The list has two columns, so 7 cannot be sorted by. The rows must survive the error in their
    // last order, which means the list may not be cleared before the sorting has worked.
    u->ordoneazaListaDupaColoana(7, &lista);
    dialogs.verify();
    EXPECT_EQ(randuri(lista), QStringList({"Caise|C", "Mere|B", "Pere|A"}));
}

TEST_F(UtilityListe, GridOrderingTogglesAndKeepsTheCurrentRecord)
{
    company.exec(
        "INSERT INTO gestiune (idgestiune, cod, den) VALUES (1, 'B', 'Unu'), (2, 'A', 'Doi'), (3, 'C', 'Trei')");
    platform::Query q(principalFM()->facturareDB);
    // The statement has a parameter, because changing the SQL to reorder must not lose the value
    // already set for it.
    const QString text = "SELECT idgestiune, cod, den FROM gestiune WHERE idgestiune > :pmin";
    q.setSql(text);
    q.setParam("pmin", 0);
    q.open();
    // Records are counted from 0, so 2 is the third one.
    q.setRecNo(2); // "Trei"
    u->ordoneazaDupaColoana(&q, text, "cod");
    EXPECT_EQ(q.sql().trimmed(), text + " ORDER BY cod ASC");
    // Sorting by cod gives A, B, C, and the query is opened again for it. The cursor must then be
    // put back on the record it was on, not on the same position.
    EXPECT_EQ(q.field("den").asString(), "Trei");
    // fieldAt() reads a given row and column without moving the cursor: row 0, column 1 is the cod
    // of the first record.
    EXPECT_EQ(q.fieldAt(0, 1).asString(), "A");
    // Passing the query's own SQL back is what makes the toggle work: the ORDER BY already in the
    // text tells which field and direction were used last.
    u->ordoneazaDupaColoana(&q, q.sql(), "cod");
    EXPECT_EQ(q.fieldAt(0, 1).asString(), "C");
    u->ordoneazaDupaColoana(&q, q.sql(), "cod");
    EXPECT_EQ(q.fieldAt(0, 1).asString(), "A");
    u->ordoneazaDupaColoana(&q, q.sql(), "den"); // ordered by another field
    // Two blanks are expected before ORDER BY: the old clause is cut out, the blank in front of it
    // stays, and the new clause brings its own.
    EXPECT_EQ(q.sql().trimmed(), text + "  ORDER BY den ASC");
    EXPECT_EQ(q.fieldAt(0, 2).asString(), "Doi");
    EXPECT_EQ(q.field("den").asString(), "Trei");
    // An empty field name leaves the order as it was. Without any ordering, Unu would be expected
    // first.
    u->ordoneazaDupaColoana(&q, q.sql(), "");
    EXPECT_EQ(q.fieldAt(0, 2).asString(), "Doi");

    // Letter case is ignored in both modes. With false the beginning is enough, so "tr" finds
    // Trei; with true the whole value has to match, so "unu" finds Unu but "tr" finds nothing.
    u->cautaInSetDate(&q, "den", "tr", false);
    EXPECT_EQ(q.field("idgestiune").asInteger(), 3);
    u->cautaInSetDate(&q, "den", "unu", true);
    EXPECT_EQ(q.field("idgestiune").asInteger(), 1);
    u->cautaInSetDate(&q, "den", "tr", true); // no match: stays
    EXPECT_EQ(q.field("idgestiune").asInteger(), 1);
    // The field names are separated by semicolons and paired with the values by position. Both
    // pairs have to fit the same record, here cod A with den Doi.
    u->cautaInSetDateDupaCampuri(&q, "cod;den", {"a", "DOI"}, 2, true);
    EXPECT_EQ(q.field("idgestiune").asInteger(), 2);
}

} // namespace
