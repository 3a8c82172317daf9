// The commands of the delivery-note window around its lines: colours, the
// Delete key, the temporary save, sorting, coefficients and the lines they
// put on the printed note, tax items, imports from a goods-received note,
// product look-ups, price sources and the customer-order check.
#include "avizExp2Fixtura.h"

#include "catalog/alegeMaterial.h"
#include "common/utility.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QScreen>

#include <algorithm>

using testsupport::ScriptedDialogs;

namespace {

// Sets the current value of one numbered option straight in setaridiverse. It is an UPDATE, so the
// row must already exist: an id without a row changes nothing and raises no SQL error.
void optiune(testsupport::CompanyDatabase &company, int id, int valoare)
{
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = %1 WHERE idsetaridiverse = %2")
                     .arg(valoare)
                     .arg(id));
}

} // namespace

// The colour is worked out from the text of two cells, so the test writes those cells directly and
// needs neither a client nor a real product.
TEST_F(AvizTest, RowColoursFollowTheProductAndTheStockExemption)
{
    struct Caz
    {
        const char *idReper;
        const char *faraValidare;
        TavizExp2FM::CuloareLinie culoare;
    };
    // An empty product id and "0" both mean free text, and then the exemption flag no longer
    // matters: "0" with flag "1" is still TextLiber. The case with blanks around 5 and 1 requires
    // both cells to be trimmed before they are compared.
    const Caz cazuri[] = {
        {"", "0", TavizExp2FM::CuloareLinie::TextLiber},
        {"0", "1", TavizExp2FM::CuloareLinie::TextLiber},
        {"5", "1", TavizExp2FM::CuloareLinie::ProdusFaraValidareStoc},
        {" 5 ", " 1 ", TavizExp2FM::CuloareLinie::ProdusFaraValidareStoc},
        {"5", "0", TavizExp2FM::CuloareLinie::Produs},
    };
    for (const Caz &c : cazuri) {
        f->ListView1->clear();
        const int i = f->adaugaLinieGoala();
        f->seteazaTextLinie(i, f->colIdReper, QLatin1String(c.idReper));
        f->seteazaTextLinie(i, f->colFaraValidareStoc, QLatin1String(c.faraValidare));
        EXPECT_EQ(f->culoareLinie(i), c.culoare) << c.idReper << "/" << c.faraValidare;
    }
}

TEST_F(AvizTest, DeleteKeyRemovesTheSelectedLineRenumbersAndLoadsTheNextOne)
{
    alegeClient();
    linieText(QStringLiteral("Unu"), QStringLiteral("1"), QStringLiteral("10"));
    linieText(QStringLiteral("Doi"), QStringLiteral("1"), QStringLiteral("20"));
    linieText(QStringLiteral("Trei"), QStringLiteral("1"), QStringLiteral("30"));
    // Selection and current item are two separate states of the list, so both are cleared. With
    // neither set the key must leave all three lines in place.
    f->ListView1->clearSelection();
    f->ListView1->setCurrentItem(nullptr);
    f->ListView1KeyDown();
    EXPECT_EQ(f->numarLinii(), 3);

    f->ListView1->selectRow(0);
    f->ListView1KeyDown();
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->ListView1->text(0, 0), "1");
    EXPECT_TEXT(f->ListView1->text(1, 0), "2");
    // The first line was worth 10, so 20 + 30 = 50 remain. The total has to be recalculated by the
    // deletion itself, since nothing else runs in between.
    EXPECT_TEXT(f->totvalftvaLL->text(), "50,00");
    // The line now in the deleted one's place is in the editor, to be changed.
    EXPECT_TEXT(f->denEB->text(), "Doi");
    EXPECT_TEXT(f->pozEB->text(), "1");
    EXPECT_TEXT(f->adaugProdBB->text(), "Modifica");
    EXPECT_TEXT(f->pozTotalLL->text(), " 1/2 ");
}

TEST_F(AvizTest, TemporarySaveAndRestoreGiveBackEveryColumnAndTheTenthLineSavesByItself)
{
    alegeClient();
    // With option 28 at 2 the automatic save falls on the second line: the first line is added
    // without a message, and adding the second one reports the save.
    optiune(company, 28, 2);
    // The apostrophe checks that a quote character in a name comes through the save and the
    // restore unchanged.
    linieText(QStringLiteral("Unu d'Or"), QStringLiteral("1"), QStringLiteral("10"));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Salvarea datelor a fost efectuata cu SUCCES."));
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("2"),
                    QStringLiteral("10"), true, QStringLiteral("20"), nirA);
        dialogs.verify();
    }
    // The lot is written after the automatic save, so only the manual save below holds it.
    // Restoring the earlier save would lose L1 and fail the comparison.
    f->seteazaTextLinie(1, f->colLot, QStringLiteral("L1"));
    // Every cell of every line is remembered, trimmed, so that blanks around a value do not count
    // as a difference.
    QStringList inainte;
    for (int i = 0; i < f->numarLinii(); ++i)
        for (int c = 0; c < TavizExp2FM::numarColoaneLinie; ++c)
            inainte << f->ListView1->text(i, c).trimmed();
    {
        ScriptedDialogs dialogs;
        // The two records in the question are the two lines stored by the automatic save. Yes lets
        // the new save go on and report success.
        dialogs.answerYes(QStringLiteral("ATENTIE! Deja exista 2 inregistrari salvate anterior!"));
        dialogs.expect(QStringLiteral("Salvarea datelor a fost efectuata cu SUCCES."));
        f->SalveazaTEMPORARpozitiiledinAVIZpentruacontinuapreluareamaitarziu1Click();
        dialogs.verify();
    }
    // The note is emptied first, as the zero total confirms. Otherwise the comparison could
    // succeed on lines that had never left the list.
    f->N1Click();
    EXPECT_TEXT(f->totvalftvaLL->text(), "0,00");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Refacerea datelor a fost efectuata cu SUCCES"));
        f->RefapozitiileinAVIZdinultimasalvaretemporara1Click();
        dialogs.verify();
    }
    QStringList dupa;
    for (int i = 0; i < f->numarLinii(); ++i)
        for (int c = 0; c < TavizExp2FM::numarColoaneLinie; ++c)
            dupa << f->ListView1->text(i, c).trimmed();
    // The joined texts also catch a missing or additional line, because each line contributes
    // numarColoaneLinie cells. The total after it is 1 x 10 + 2 x 10 = 30, so the restore must
    // recalculate it too.
    EXPECT_EQ(dupa.join(QLatin1Char('|')).toStdString(), inainte.join(QLatin1Char('|')).toStdString());
    EXPECT_TEXT(f->totvalftvaLL->text(), "30,00");
}

TEST_F(AvizTest, SortingByAColumnKeepsThePositionsNumbered)
{
    alegeClient();
    linieText(QStringLiteral("Bere"), QStringLiteral("3"), QStringLiteral("10"));
    linieText(QStringLiteral("Apa"), QStringLiteral("1"), QStringLiteral("10"));
    linieText(QStringLiteral("Cafea"), QStringLiteral("2"), QStringLiteral("10"));
    // The click handler takes a column number one higher than the index that textLinie uses for
    // the same column.
    f->ListView1ColumnClick(f->colDenumire + 1);
    QStringList ordine;
    for (int i = 0; i < f->numarLinii(); ++i)
        ordine << f->ListView1->text(i, 0) + QLatin1Char(':') + f->textLinie(i, f->colDenumire);
    // The names were entered as Bere, Apa, Cafea. Sorting moves the lines but numbers them again
    // from 1, so Apa, entered second, becomes position 1 instead of keeping its 2.
    EXPECT_TEXT(ordine.join(QLatin1Char(' ')), "1:Apa 2:Bere 3:Cafea");
}

// ---------------------------------------------------------------- coefficients

class AvizCoeficientiTest : public AvizTest
{
protected:
    // The coefficients are replaced before reinitializeazaAviz so that the window is set up again
    // with exactly these two rows. The window is then prepared and the client chosen a second
    // time, because the tests start from the reinitialised note.
    void SetUp() override
    {
        AvizTest::SetUp();
        alegeClient();
        company.exec(QStringLiteral("DELETE FROM coeficienti"));
        // The two rows differ in sign and in faratva. Discount lowers the value and takes the 19%
        // rate in these tests, while Transport raises it and carries rate 0.
        company.insertRow(QStringLiteral("coeficienti"), {{"descrcoef", "Discount"}, {"procent", "-10"}, {"faratva", 0}});
        company.insertRow(QStringLiteral("coeficienti"), {{"descrcoef", "Transport"}, {"procent", "5"}, {"faratva", 1}});
        f->reinitializeazaAviz();
        pregatesteFereastra();
        alegeClient();
    }

    // Picks a coefficient as a user would in the list. The query is moved to the row first because
    // the key is read from its current record, and the change handler is called by hand at the end
    // to fill coefLL. The description must be one of those inserted in SetUp.
    void alegeCoeficient(const QString &descriere)
    {
        f->coefQ->locate(QStringLiteral("descrcoef"), descriere);
        f->coefLCB->setKeyValue(f->coefQ->field(QStringLiteral("idcoef")).asExactText());
        f->coefDSDataChange();
    }

    // Positions are counted from 1 as on the note, while list items are counted from 0, hence p -
    // 1. Each position must exist in the list. An earlier selection is dropped, so the given
    // positions are the whole selection.
    void selecteazaPozitii(const QList<int> &pozitii)
    {
        f->pozitiiLB->clearSelection();
        for (int p : pozitii)
            f->pozitiiLB->item(p - 1)->setSelected(true);
    }

    // Puts one column of all lines into a single text, with a bar between lines. An empty cell
    // leaves nothing between its bars, so "-10|5|" means three lines, the last without a value.
    QString coloana(int c)
    {
        QStringList v;
        for (int i = 0; i < f->numarLinii(); ++i)
            v << f->textLinie(i, c).trimmed();
        return v.join(QLatin1Char('|'));
    }
};

TEST_F(AvizCoeficientiTest, AttachingGoesToTheSelectedLinesOrToAllWhenNoneIsSelected)
{
    linieText(QStringLiteral("Unu"), QStringLiteral("1"), QStringLiteral("100"));
    alegeCoeficient(QStringLiteral("Discount"));
    EXPECT_TEXT(f->coefLL->text(), "-10");
    f->okCoefBBClick(); // one line: no selection needed
    EXPECT_TEXT(coloana(f->colCoef), "-10");
    EXPECT_TEXT(f->totvalftvaLL->text(), "90,00");

    linieText(QStringLiteral("Doi"), QStringLiteral("1"), QStringLiteral("100"));
    linieText(QStringLiteral("Trei"), QStringLiteral("1"), QStringLiteral("100"));
    alegeCoeficient(QStringLiteral("Transport"));
    selecteazaPozitii({2});
    f->okCoefBBClick();
    EXPECT_TEXT(coloana(f->colCoef), "-10|5|");
    EXPECT_TEXT(coloana(f->colDescriereCoef), "Discount|Transport|");
    // A coefficient without VAT carries rate 0.
    EXPECT_TEXT(coloana(f->colTvaCoeficient), "19|0|");

    f->pozitiiLB->clearSelection();
    alegeCoeficient(QStringLiteral("Discount"));
    f->okCoefBBClick();
    EXPECT_TEXT(coloana(f->colCoef), "-10|-10|-10");
    EXPECT_TEXT(f->totvalftvaLL->text(), "270,00");

    // The argument is a row index counted from 0, so 1 means position 2. That line returns to 100
    // and the total to 90 + 100 + 90 = 280.
    f->anuleazaCoeficientPozitie(1);
    EXPECT_TEXT(coloana(f->colCoef), "-10||-10");
    EXPECT_TEXT(f->totvalftvaLL->text(), "280,00");

    // Nothing changes while a printed note is still open.
    f->listareFinalizata = false;
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu ati finalizat listarea vizului emise anterior!"));
        f->anulareCoefBBClick();
        dialogs.verify();
    }
    EXPECT_TEXT(coloana(f->colCoef), "-10||-10");
    // The same click that was refused a moment ago now clears every line, which shows that the
    // flag alone was holding it back.
    f->listareFinalizata = true;
    f->anulareCoefBBClick();
    EXPECT_TEXT(coloana(f->colCoef), "||");
}

TEST_F(AvizCoeficientiTest, IncludingInThePriceUndoesTheEarlierInclusionAndCancellingKeepsThePrice)
{
    linieText(QStringLiteral("Unu"), QStringLiteral("1"), QStringLiteral("100"));
    f->includeInPretCB->setChecked(true);
    // The percentage is typed into coefLL directly, without a row from the coefficient table;
    // okCoefBBClick works from the text shown there.
    f->coefLL->setText(QStringLiteral("10"));
    f->okCoefBBClick();
    EXPECT_TEXT(coloana(f->colPret), "110,00");
    // The second inclusion must start from the original 100, giving 95,00. Applied on top of the
    // first one it would give 110 less 5%, that is 104,50.
    f->coefLL->setText(QStringLiteral("-5"));
    f->okCoefBBClick();
    EXPECT_TEXT(coloana(f->colPret), "95,00");
    EXPECT_TEXT(coloana(f->colCoefInPret), "-5");
    EXPECT_TEXT(f->totvalftvaLL->text(), "95,00");

    // Cancelling removes only the record of the included coefficient. The price stays at 95,00, so
    // from then on it counts as the line's own price.
    f->anuleazaCoeficientPozitie(0);
    EXPECT_TEXT(coloana(f->colPret), "95,00");
    EXPECT_TEXT(coloana(f->colCoefInPret), "");

    // Several lines and none selected: the inclusion asks for positions.
    linieText(QStringLiteral("Doi"), QStringLiteral("1"), QStringLiteral("100"));
    f->pozitiiLB->clearSelection();
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Selectati pentru ce pozitii se aplica coeficientul. "), platform::ui::Ok,
                   QStringLiteral("Mesaj"));
    f->okCoefBBClick();
    dialogs.verify();
    // The second price is still "100", as it was entered, because the refused inclusion did not
    // rewrite it. The first one has the two decimals that the earlier inclusion wrote.
    EXPECT_TEXT(coloana(f->colPret), "95,00|100");
}

TEST_F(AvizCoeficientiTest, ABlockedProductIsWarnedAboutAndSkipped)
{
    // The block is set on the product itself, so it has to be in the database before the line is
    // added: the first warning already comes while adding.
    company.exec(QStringLiteral("UPDATE nomenclator SET faradiscount = 1 WHERE idreper = %1").arg(idProdusA));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Reperul de pe pozitia 1 este blocat pentru acordare discount"));
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("1"),
                    QStringLiteral("10"), true, QStringLiteral("20"), nirA);
        dialogs.verify();
    }
    linieText(QStringLiteral("Doi"), QStringLiteral("1"), QStringLiteral("100"));
    alegeCoeficient(QStringLiteral("Discount"));
    f->pozitiiLB->clearSelection();
    ScriptedDialogs dialogs;
    // One click on the whole note gives this warning twice for the same position, so it is
    // scripted twice.
    dialogs.expect(QStringLiteral("Reperul de pe pozitia 1 este blocat pentru acordare discount"));
    dialogs.expect(QStringLiteral("Reperul de pe pozitia 1 este blocat pentru acordare discount"));
    f->okCoefBBClick();
    dialogs.verify();
    // The blocked line is skipped without stopping the loop over the lines: the free-text line
    // after it still receives the discount.
    EXPECT_TEXT(coloana(f->colCoef), "|-10");
}

TEST_F(AvizCoeficientiTest, PrintedCoefficientLinesNamePositionsAndPartialTotalsNeedRepeatedRates)
{
    for (int i = 1; i <= 6; ++i)
        linieText(QStringLiteral("L%1").arg(i), QStringLiteral("1"), QStringLiteral("100"));
    // Rows 3 and 5 are positions 4 and 6. They get rate 9, which leaves positions 1, 2, 3 and 5 at
    // 19, and exactly those are selected for the discount below.
    f->seteazaTextLinie(3, f->colCotaTva, QStringLiteral("9"));
    f->seteazaTextLinie(5, f->colCotaTva, QStringLiteral("9"));
    alegeCoeficient(QStringLiteral("Discount"));
    selecteazaPozitii({1, 2, 3, 5});
    f->okCoefBBClick();

    f->calculeazaTotaluriCoeficienti();
    // Consecutive positions are folded into a range and the others follow after a semicolon, so 1,
    // 2, 3 and 5 print as "1-3;5". The value is 4 x 100 x -10% = -40.
    EXPECT_TEXT(f->textePeRaport.join(QLatin1Char('#')), "Discount -10% (cota TVA 19%) poz.1-3;5");
    EXPECT_TEXT(f->valoriPeRaport.join(QLatin1Char('#')), "-40,00");

    // Partial totals: only with option 44, and printed whatever the totals box says.
    f->textePeRaport.clear();
    // The calculations append to these two lists, so both are emptied before a result is checked
    // separately.
    f->valoriPeRaport.clear();
    f->calculeazaTotaluriPartialeTva();
    EXPECT_TRUE(f->textePeRaport.isEmpty());
    optiune(company, 44, 1);
    // Ticking this box keeps the coefficient lines off the report, which is why the texts below
    // hold only the partial totals although both calculations run.
    f->nuAfiseazaTotalurileCB->setChecked(true);
    f->calculeazaTotaluriCoeficienti();
    f->calculeazaTotaluriPartialeTva();
    EXPECT_TEXT(f->textePeRaport.join(QLatin1Char('#')), " Total partial (TVA 9 %) # Total partial (TVA 19 %) ");
    // Rate 9 covers two lines without discount, 2 x 100 = 200. Rate 19 covers four lines with it,
    // 4 x 90 = 360.
    EXPECT_TEXT(f->valoriPeRaport.join(QLatin1Char('#')), "200,00#360,00");

    // One rate: no partial totals; a coefficient on every line is printed without positions.
    f->nuAfiseazaTotalurileCB->setChecked(false);
    // With all six lines at 19 there is a single rate, so the partial totals disappear although
    // option 44 is still on.
    for (int i = 0; i < 6; ++i)
        f->seteazaTextLinie(i, f->colCotaTva, QStringLiteral("19"));
    f->pozitiiLB->clearSelection();
    f->okCoefBBClick();
    f->textePeRaport.clear();
    f->valoriPeRaport.clear();
    f->calculeazaTotaluriCoeficienti();
    f->calculeazaTotaluriPartialeTva();
    EXPECT_TEXT(f->textePeRaport.join(QLatin1Char('#')), "Discount -10% (cota TVA 19%) ");
    // The discount now lies on all six lines: 6 x -10 = -60.
    EXPECT_TEXT(f->valoriPeRaport.join(QLatin1Char('#')), "-60,00");
    // The calculation must not leave a table named coeftemp behind. pg_tables lists the tables of
    // every schema, so a leftover temporary one would be counted as well.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'coeftemp'")), "0");
}

// ---------------------------------------------------------------- taxes and imports

TEST_F(AvizTest, AProductWithATaxItemBringsItsTaxLineWithTheDiscount)
{
    alegeClient();
    // The tax is a product in its own right, with its own id, and the reperetaxe rows link it to
    // the product that brings it.
    const int idTaxa = produs(QStringLiteral("T1"), QStringLiteral("Taxa verde"), idGestiune, QStringLiteral("0"), 1);
    const int altaGestiune = gestiune(QStringLiteral("G2"), QStringLiteral("Alta"));
    company.insertRow(QStringLiteral("reperetaxe"),
                      {{"idreper", idProdusA}, {"idrepertaxa", idTaxa}, {"raport", 2}, {"valoaretaxa", "0.5"},
                       {"cotatva", "19"}, {"faratva", 1}, {"datastart", "2020-01-01"}, {"um", "BUC"},
                       {"idgestiune", idGestiune}, {"discountprocent", "-20"}});
    // This second tax row ended in 2020 and belongs to another warehouse, so it must bring
    // nothing. If it were taken, the note would have three lines instead of two.
    company.insertRow(QStringLiteral("reperetaxe"),
                      {{"idreper", idProdusA}, {"idrepertaxa", idTaxa}, {"raport", 1}, {"valoaretaxa", "9"},
                       {"cotatva", "19"}, {"faratva", 1}, {"datastart", "2020-01-01"}, {"datafinal", "2020-12-31"},
                       {"um", "BUC"}, {"idgestiune", altaGestiune}, {"discountprocent", "0"}});
    {
        // The tax item has no stock of its own.
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Nu exista pe stoc cantitatea dorita."));
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("3"),
                    QStringLiteral("10"), true, QStringLiteral("20"), nirA);
        dialogs.verify();
    }
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->textLinie(1, f->colDenumire), "Taxa verde");
    EXPECT_TEXT(f->textLinie(1, f->colIdReper), QString::number(idTaxa));
    // The tax quantity follows the product's: 3 pieces x raport 2 = 6. At 0,50 each that makes 3,
    // less 20% = 2,40, next to the product's 30.
    EXPECT_TEXT(f->textLinie(1, f->colCantitate), "6,000"); // option 29 decimals
    EXPECT_TEXT(f->textLinie(1, f->colPret), "0,50");
    EXPECT_TEXT(f->textLinie(1, f->colCoef), "-20");
    EXPECT_TEXT(f->textLinie(1, f->colDescriereCoef), "REDUCERE");
    EXPECT_TEXT(f->textLinie(1, f->colTvaCoeficient), "19");
    EXPECT_TEXT(f->totvalftvaLL->text(), "32,40"); // 30 + 3 less 20%
    // The tax line goes through the same editor as an ordinary one, so afterwards the flag must be
    // off and the product id empty, or the next entry would start from the tax item's state.
    EXPECT_FALSE(f->adaugaLinieTaxa);
    EXPECT_TEXT(f->idreperEB->text(), "");
}

TEST_F(AvizTest, ImportFromAGoodsReceivedNoteReplacesTheLinesAndAsksWhenItWasUsedBefore)
{
    alegeClient();
    // This line exists only to be replaced: the import must leave just the two lines of the note.
    linieText(QStringLiteral("De sters"), QStringLiteral("1"), QStringLiteral("1"));
    const int idNir = document(QStringLiteral("NIR"), QStringLiteral("2"), QStringLiteral("NIR77"),
                               QStringLiteral("2020-02-01"));
    // The row with poznir 2 is inserted before the one with poznir 1, so the lines come out right
    // only if the import orders them by poznir.
    company.insertRow(QStringLiteral("reperenir"),
                      {{"iddoc", idNir}, {"poznir", 2}, {"idreper", idProdusB}, {"idgestiune", idGestiune},
                       {"denprodus", "Produs B"}, {"um", "BUC"}, {"cantrecep", "4"}, {"pretftvarecep", "50"},
                       {"pretctvarecep", "59.5"}, {"totalftvarecep", "200"}, {"cotatvarecep", "19"}, {"faratva", 0},
                       {"lot", "L9"}, {"dataexpirare", "2030-05-06"}});
    company.insertRow(QStringLiteral("reperenir"),
                      {{"iddoc", idNir}, {"poznir", 1}, {"idreper", idProdusA}, {"idgestiune", idGestiune},
                       {"denprodus", "Produs A"}, {"um", "BUC"}, {"cantrecep", "1000"}, {"pretftvarecep", "2.5"},
                       {"pretctvarecep", "2.975"}, {"totalftvarecep", "2500"}, {"cotatvarecep", "19"}, {"faratva", 1}});
    f->idNirImportat = idNir;
    f->importaProduseDinNir();
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->ListView1->text(1, 0), "2");
    EXPECT_TEXT(f->textLinie(0, f->colDenumire), "Produs A");
    EXPECT_TEXT(f->textLinie(0, f->colCod), "A1");
    EXPECT_TEXT(f->textLinie(0, f->colCantitate), "1.000,00");
    // The price column depends on faratva: with 1 the line takes the price without VAT, 2.5, and
    // with 0 the price including it, 59.5 and not 50.
    EXPECT_TEXT(f->textLinie(0, f->colPret), "2,500000000");
    EXPECT_TEXT(f->textLinie(0, f->colFaraTva), "1");
    EXPECT_TEXT(f->textLinie(1, f->colPret), "59,500000000");
    EXPECT_TEXT(f->textLinie(1, f->colFaraTva), "0");
    EXPECT_TEXT(f->textLinie(1, f->colLot), "L9");
    EXPECT_TEXT(f->textLinie(1, f->colDataExpirare), "06.05.2030");
    // A line that comes directly from the note is its own lot source, so both ids name the same
    // reperenir row.
    EXPECT_TEXT(f->textLinie(1, f->colIdRepernirLot), f->textLinie(1, f->colIdRepernir));
    EXPECT_TEXT(f->textLinie(1, f->colDepozit), "Magazie");

    // The note already gave a delivery note: No keeps the lines and forgets the note.
    const int idAviz = document(QStringLiteral("AE"), QStringLiteral("1"), QStringLiteral("AV11"), aziSql);
    // This link from the note to AV11 is what makes the second import ask its question.
    company.insertRow(QStringLiteral("docimport"), {{"iddocimportat", idNir}, {"iddocgenerat", idAviz}});
    f->idNirImportat = idNir;
    linieText(QStringLiteral("Ramane"), QStringLiteral("1"), QStringLiteral("1"));
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("La NIR-ul NIR77 s-a intocmit aviz AV11 .\r\nGenerati mai multe avize la acelasi NIR?"),
                   platform::ui::No, QStringLiteral("ATENTIONARE"));
    f->importaProduseDinNir();
    dialogs.verify();
    // The two imported lines and "Ramane" are still there, because the question comes before
    // anything is removed. The note id goes back to 0, so the refused import is not left pending.
    EXPECT_EQ(f->numarLinii(), 3);
    EXPECT_EQ(f->idNirImportat, 0);
}

// ---------------------------------------------------------------- look-ups and prices

TEST_F(AvizTest, NameLookUpFindsTheWordsInTheirOrderAndAScaleCodeCarriesTheQuantity)
{
    alegeClient();
    produs(QStringLiteral("00042"), QStringLiteral("Branza de vaci proaspata"), idGestiune, QStringLiteral("20"), 1);
    produs(QStringLiteral("C9"), QStringLiteral("Vaci de branza"), idGestiune, QStringLiteral("20"), 1);
    f->completeazaAutomatDenumireaCB->setChecked(true);
    f->golesteCampuriLinie();
    // The words are matched regardless of case and may have others between them, here "de". Their
    // order counts: "Vaci de branza" holds both words the other way round and must not be chosen.
    f->denEB->setText(QStringLiteral("BRANZA vaci"));
    f->denEBExit();
    EXPECT_TEXT(f->denEB->text(), "Branza de vaci proaspata");
    EXPECT_TEXT(f->codReperEB->text(), "00042");
    EXPECT_TEXT(f->pretEB->text(), "20,00");
    EXPECT_TRUE(f->faraTvaRB->isChecked());

    // A name typed by hand afterwards makes the line free text.
    f->completeazaAutomatDenumireaCB->setChecked(false);
    f->denEB->setText(QStringLiteral("Branza"));
    f->denEBExit();
    EXPECT_TEXT(f->idreperEB->text(), "");
    EXPECT_TEXT(f->codReperEB->text(), "");

    // A 13-digit scale code: prefix, product code 00042, quantity 01,2500.
    for (int cantar : {1, 0}) {
        SCOPED_TRACE(cantar);
        // The code splits as 21, 00042, 012500, and the last six digits are read with four
        // decimals. With option 53 off the same text is only an unknown product code, so nothing
        // is found and the fields stay empty.
        optiune(company, 53, cantar);
        f->golesteCampuriLinie();
        f->codReperEB->setText(QStringLiteral("2100042012500"));
        EXPECT_EQ(f->cautaProdusDupaCod(), cantar == 1);
        EXPECT_TEXT(f->cantEB->text(), cantar ? "01,2500" : "");
        EXPECT_TEXT(f->denEB->text(), cantar ? "Branza de vaci proaspata" : "");
    }
}

TEST_F(AvizTest, CodeEntryModeAddsALineOfOneForEachScan)
{
    alegeClient();
    // The option is set before the window is reinitialised, so that the note starts in code-entry
    // mode.
    principalFM()->optiune45 = 1;
    f->reinitializeazaAviz();
    pregatesteFereastra();
    alegeClient();
    f->nuCompletaAutomatCantitateaCB->setVisible(true);
    f->nuCompletaAutomatCantitateaCB->setChecked(false);
    // The stored code is A1: the scan must match without regard to case or to blanks around it.
    f->codReperEB->setText(QStringLiteral(" a1 "));
    f->codReperEBExit();
    ASSERT_EQ(f->numarLinii(), 1);
    EXPECT_TEXT(f->textLinie(0, f->colCantitate), "1");
    EXPECT_TEXT(f->textLinie(0, f->colIdReper), QString::number(idProdusA));
    EXPECT_TEXT(f->textLinie(0, f->colPret), "10,00");

    // With the box ticked the scan still finds the product and fills the editor, but no quantity
    // is put in and no line is added, so the count stays at 1.
    f->nuCompletaAutomatCantitateaCB->setChecked(true);
    f->codReperEB->setText(QStringLiteral("B1"));
    f->codReperEBExit();
    EXPECT_EQ(f->numarLinii(), 1);
    EXPECT_TEXT(f->idreperEB->text(), QString::number(idProdusB));
    // The option lives on principalFM() and not on the window under test, so it is put back by
    // hand.
    principalFM()->optiune45 = 0;
}

TEST_F(AvizTest, LastDeliveryPriceOfTheClientIsPutOnEveryLine)
{
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Selectati firma pentru care doriti sa faceti avizul!"), platform::ui::Ok,
                       QStringLiteral("Atentionare"));
        f->Preiaautomatlaproduseultmulpretdelivrarelafirmaspecificata1Click();
        dialogs.verify();
    }
    alegeClient();
    // The older delivery has price 50 and the newer invoice 119 including VAT. The different
    // prices and VAT flags show which of the two was taken.
    const int vechi = document(QStringLiteral("AE"), QStringLiteral("A"), QStringLiteral("AV1"), QStringLiteral("2021-03-01"));
    const int nou = document(QStringLiteral("F"), QStringLiteral("1"), QStringLiteral("F1"), QStringLiteral("2022-03-01"));
    company.exec(QStringLiteral("UPDATE doc SET idfirma = %1 WHERE iddoc IN (%2, %3)").arg(idFirma).arg(vechi).arg(nou));
    company.insertRow(QStringLiteral("repereaviz"), {{"iddoc", vechi}, {"idreper", idProdusB}, {"cantitate", "1"},
                                                     {"pretfaratva", "50"}, {"faratva", 1}});
    // The newest line counts, even when it is an invoice's.
    company.insertRow(QStringLiteral("repereaviz"), {{"iddoc", nou}, {"idreper", idProdusB}, {"cantitate", "1"},
                                                     {"pretfaratva", "119"}, {"faratva", 0}});
    linieProdus(idProdusB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("2"), QStringLiteral("7"),
                true, QStringLiteral("20"), nirB);
    linieText(QStringLiteral("Liber"), QStringLiteral("1"), QStringLiteral("5"));
    f->Preiaautomatlaproduseultmulpretdelivrarelafirmaspecificata1Click();
    EXPECT_TEXT(f->textLinie(0, f->colPret), "119,00");
    EXPECT_TEXT(f->textLinie(0, f->colFaraTva), "0");
    // The price 119 includes 19% VAT, so without it the price is 119 / 1.19 = 100, and two pieces
    // give 200.
    EXPECT_TEXT(f->textLinie(0, f->colPretFaraTva), "100,00");
    EXPECT_TEXT(f->textLinie(0, f->colValFaraTva), "200,00");
    // A free-text line has no product and so no earlier delivery. Its own price of 5 is
    // overwritten with 0, which is why the total is 200 and not 205.
    EXPECT_TEXT(f->textLinie(1, f->colPret), "0");
    EXPECT_TEXT(f->textLinie(1, f->colValFaraTva), "0");
    EXPECT_TEXT(f->totvalftvaLL->text(), "200,00");
}

// ---------------------------------------------------------------- customer orders

TEST_F(AvizTest, AProductAlreadyDeliveredForTheOrderIsListedBeforeItIsAddedAgain)
{
    alegeClient();
    const int altClient = company.insertRow(QStringLiteral("firma"), {{"denfirma", "ALT SRL"}}, "idfirma").toInt();
    // Creates one delivered line of product A with a given state, buyer and order number. An empty
    // state is turned into NULL by a separate update, to cover documents that have no state at
    // all.
    auto livrare = [&](const char *nrdoc, const char *data, const char *stare, int firma, const char *cantitate,
                       const char *comanda) {
        const int d = document(QStringLiteral("AE"), QLatin1String(stare), QLatin1String(nrdoc), QLatin1String(data));
        if (QLatin1String(stare).isEmpty())
            company.exec(QStringLiteral("UPDATE doc SET stare = NULL WHERE iddoc = %1").arg(d));
        company.exec(QStringLiteral("UPDATE doc SET idfirma = %1 WHERE iddoc = %2").arg(firma).arg(d));
        company.insertRow(QStringLiteral("repereaviz"), {{"iddoc", d}, {"idreper", idProdusA}, {"cantitate", cantitate},
                                                         {"nrcomandaclient", comanda}});
    };
    livrare("AV1", "2024-01-10", "1", idFirma, "5", "CMD7");
    // This delivery must be listed in spite of its NULL state, its negative quantity and an order
    // number that differs in case and by a trailing blank.
    livrare("AV2", "2024-02-10", "", idFirma, "-2", "cmd7 ");
    livrare("AV3", "2024-03-10", "A", idFirma, "9", "CMD7");   // cancelled
    livrare("AV4", "2024-04-10", "1", altClient, "9", "CMD7"); // another buyer
    livrare("AV5", "2024-05-10", "1", idFirma, "9", "CMD8");   // another order
    // The newest delivery comes first, and the order number is shown as typed in the window, not
    // as stored with either document. AV3, AV4 and AV5 are missing, each for one reason of its
    // own.
    const QString mesaj = QStringLiteral("La produsul specificat pentru comanda cmd7 a fost emis documentul : "
                                         "\r\nAV2/10.02.2024 cantitate -2\r\nAV1/10.01.2024 cantitate 5"
                                         "\r\nAdagati produsul in document ?");
    // No is tried first because it leaves the note empty. The line added by Yes is then the only
    // one, and it is checked after the loop.
    for (int raspuns : {int(platform::ui::No), int(platform::ui::Yes)}) {
        ScriptedDialogs dialogs;
        dialogs.expect(mesaj, raspuns, QStringLiteral("Mesaj ATENTIONARE"));
        f->comandaClientEB->setText(QStringLiteral("cmd7"));
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("1"),
                    QStringLiteral("10"), true, QStringLiteral("20"), nirA);
        dialogs.verify();
        EXPECT_EQ(f->numarLinii(), raspuns == platform::ui::Yes ? 1 : 0);
    }
    EXPECT_TEXT(f->textLinie(0, f->colComandaClient), "cmd7");
    // No order number, or a free-text line: no question.
    EXPECT_TRUE(utilityFM()->verificaComandaDejaLivrata(QStringLiteral(" "), QString::number(idProdusA),
                                                        QString::number(idFirma)));
    EXPECT_TRUE(utilityFM()->verificaComandaDejaLivrata(QStringLiteral("CMD7"), QString(), QString::number(idFirma)));
}

TEST_F(AvizTest, EnteringBoxesPopsTheirMenusWithOption15AndTheDiscountPanelFitsALaptopScreen)
{
    optiune(company, 15, 1);
    alegeClient();
    linieText(QStringLiteral("Unu"), QStringLiteral("1"), QStringLiteral("10"));
    f->golesteLaAfisare = 0;
    f->resize(1340, 720);
    f->show();
    f->activateWindow();
    // Focus and pop-ups depend on queued events, so they are processed after each change before
    // the state is read.
    QApplication::processEvents();

    // The quantity's menu pops up on entry, once: closing it gives the focus
    // back to the box without popping it up again.
    f->cantEB->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(f->cantPM->isVisible());
    f->cantPM->hide();
    QApplication::processEvents();
    EXPECT_FALSE(f->cantPM->isVisible());
    f->umLCB->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(f->umPM->isVisible());
    f->umPM->hide();

    // The currency is remembered on entry: closing its list unchanged asks nothing.
    const QString moneda = f->monedaDBLCB->keyValue();
    f->monedaDBLCB->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    f->PopupMenu4->hide();
    {
        // No dialog is scripted here: closing the currency list with the same value must not ask
        // anything.
        ScriptedDialogs dialogs;
        f->monedaDBLCBCloseUp();
    }
    EXPECT_TEXT(f->monedaDBLCB->keyValue(), moneda);

    // The positions list of the discount panel is coloured while it has the focus,
    // and the open panel leaves the window narrow enough for a 1366-px screen.
    f->BitBtn5Click();
    QApplication::processEvents();
    // The window can fit a laptop's 1366 px, and does fit its screen when the
    // screen is at least that wide, also with the panel open.
    EXPECT_LE(f->minimumSizeHint().width(), 1340) << f->minimumSizeHint().width();
    // The limit concerns the whole window, while width() leaves out the frame, so the frame's
    // share is taken off the screen width. The larger of that and the minimum width is allowed,
    // since a window cannot shrink below its minimum on a narrower screen.
    const int cadru = f->frameGeometry().width() - f->width();
    EXPECT_LE(f->width(),
              std::max(f->minimumSizeHint().width(), f->screen()->availableGeometry().width() - cadru));
    const QColor normal = f->pozitiiLB->palette().color(QPalette::Base);
    f->pozitiiLB->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f->pozitiiLB->palette().color(QPalette::Base), utilityFM()->alegeCuloareFundal(true));
    // Moving the focus to another box must bring back the very colour remembered before the list
    // was entered.
    f->denEB->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f->pozitiiLB->palette().color(QPalette::Base), normal);
    f->hide();
}
