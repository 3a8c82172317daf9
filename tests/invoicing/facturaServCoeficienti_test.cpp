// Discounts of the invoice window: coefficients attached to the chosen lines,
// included in prices and cancelled, the loyalty card and the raffle; the
// window that keeps the coefficients; the tax line a product brings along;
// the quantity price breaks and the limits of a reversal.
#include "facturaCompusaFixtura.h"

#include "invoicing/coef.h"
#include "invoicing/listaFacturaStorno.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "support/poza.h"

#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

using testsupport::ModalHookGuard;
using testsupport::ScriptedDialogs;

namespace {

// Fixture that gives each test an empty line list in the invoice window f, two stored
// coefficients, and helpers that act as the operator would. The usual order is linii(),
// alegeCoeficient(), alegePozitii() and then one of the window's click handlers; coloana() reads
// the outcome back as one string. Positions count from 1, as the operator sees them, while line
// indexes given to textLinie() count from 0.
class CoeficientiTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        firmaRo = idFirma;
        // The tests compare formatted text such as "181,00" and "1.000" and type values such as
        // "12,5", so both separators are fixed here before anything is formatted or read.
        platform::formatSettings().thousandSeparator = QLatin1Char('.');
        platform::formatSettings().decimalSeparator = QLatin1Char(',');
        discount = coeficient("Discount", "-10", false);
        taxa = coeficient("Taxa hoteliera", "5", true);
        f->ListView2->clear();
        f->nrZecimalePret = 2;
    }

    // Stores a coefficient and returns its idcoef. The sign of the percent makes it a reduction or
    // a charge. A coefficient that carries VAT gets NULL in faratva, not 0.
    int coeficient(const char *descriere, const char *procent, bool faraTva)
    {
        return company
            .insertRow(QStringLiteral("coeficienti"),
                       {{"descrcoef", descriere}, {"procent", procent}, {"faratva", faraTva ? QVariant(1) : QVariant()}},
                       "idcoef")
            .toInt();
    }
    // Lines of 1 unit at these prices, 19 % VAT, priced without VAT.
    void linii(const QStringList &preturi)
    {
        f->ListView2->clear();
        for (const QString &p : preturi)
            linie(QStringLiteral("Articol ") + p, QStringLiteral("1"), p, QStringLiteral("19"), QStringLiteral("1"));
        // Runs after the last line is in, so that the positions match the lines. The selection is
        // then emptied, because "nothing chosen" is a case of its own for okCoefBBClick().
        f->completeazaListaPozitii();
        f->pozitiiLB->clearSelection();
    }
    void alegeCoeficient(int idCoef)
    {
        // The query is reopened and the combo reloaded so that a coefficient the test has just
        // inserted can be found by its key. The close-up handler is then called by hand, in place
        // of the operator closing the drop-down.
        f->coefQ->close();
        f->coefQ->open();
        f->coefLCB->reload();
        f->coefLCB->setKeyValue(QString::number(idCoef));
        f->coefLCBCloseUp();
    }
    void alegePozitii(const QList<int> &pozitii)
    {
        // Dropping the earlier selection makes the call replace the choice instead of adding to
        // it; an empty list therefore leaves nothing chosen. The positions must exist in the list,
        // since item() is used without a check.
        f->pozitiiLB->clearSelection();
        for (int p : pozitii)
            f->pozitiiLB->item(p - 1)->setSelected(true);
    }
    // One column of every line, ";"-joined.
    QString coloana(int c)
    {
        // A line without a value still takes its place between the separators, so "-10;;-10" means
        // three lines with the middle one untouched.
        QStringList t;
        for (int i = 0; i < f->numarLinii(); ++i)
            t << f->textLinie(i, c);
        return t.join(QLatin1Char(';'));
    }

    // Both ids are set in SetUp(): discount is -10 with VAT, taxa is 5 without VAT.
    int discount = 0;
    int taxa = 0;
};

} // namespace

TEST_F(CoeficientiTest, AttachReachesTheOnlyLineTheChosenPositionsOrElseEveryLine)
{
    struct Caz
    {
        const char *nume;
        QStringList preturi;
        QList<int> alese;
        int idCoef;
        const char *procente;
        const char *tva;
        int selectateDupa;
    };
    // In the expected columns an untouched line is empty in both percent and VAT, while a
    // coefficient without VAT writes "0". With a single line the coefficient lands on it although
    // nothing gets selected, hence the 0 in the first case and the 3 in the third.
    const Caz cazuri[] = {
        {"one line, nothing chosen", {"100"}, {}, discount, "-10", "19", 0},
        {"positions 1 and 3 of 3", {"100", "50", "10"}, {1, 3}, discount, "-10;;-10", "19;;19", 2},
        {"nothing chosen of 3: all, and all become selected", {"100", "50", "10"}, {}, discount, "-10;-10;-10",
         "19;19;19", 3},
        {"a coefficient without VAT", {"100", "50"}, {2}, taxa, ";5", ";0", 1},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // The lines come first because linii() empties the selection that alegePozitii() makes.
        linii(c.preturi);
        alegeCoeficient(c.idCoef);
        alegePozitii(c.alese);
        // Unticked, the coefficient is kept apart in colProcentCoef and the line's price isn't
        // changed.
        f->includeInPretCB->setChecked(false);
        f->okCoefBBClick();
        EXPECT_TEXT(coloana(f->colProcentCoef), c.procente);
        EXPECT_TEXT(coloana(f->colTvaCoeficient), c.tva);
        EXPECT_EQ(f->pozitiiLB->selectedItems().size(), c.selectateDupa);
    }
    // The totals count the last case's charge, without VAT: 119 + 59,50 + 2,50.
    EXPECT_TEXT(f->totalFactEB->text(), "181,00");
}

TEST_F(CoeficientiTest, ABlockedProductIsAnnouncedInEveryPassAndKeepsItsLine)
{
    linii({QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("10")});
    company.exec(QStringLiteral("UPDATE nomenclator SET faradiscount = 1 WHERE idreper = :r"), {{"r", idProdusA}});
    // Index 1 is position 2, the number the message must carry. Only this line is tied to the
    // product with faradiscount set.
    f->seteazaTextLinie(1, f->colIdReper, QString::number(idProdusA));
    alegeCoeficient(discount);
    const QString blocat = QStringLiteral("Reperul de pe pozitia 2 este blocat pentru acordare discount");
    {
        ScriptedDialogs dialogs;
        // The message is expected although position 2 isn't among the chosen ones: the pass for
        // chosen positions still announces a blocked line.
        dialogs.expect(blocat, platform::ui::Ok, QStringLiteral("Atentionare"));
        alegePozitii({1, 3});
        f->okCoefBBClick();
        dialogs.verify();
    }
    EXPECT_TEXT(coloana(f->colProcentCoef), "-10;;-10");
    {
        // Nothing chosen: the chosen-positions pass and the all-lines pass each announce it.
        ScriptedDialogs dialogs;
        dialogs.expect(blocat).expect(blocat);
        f->pozitiiLB->clearSelection();
        // Blanking the first line makes its -10 below proof that the second run attached the
        // coefficient again; the third line still has its value from the first run.
        f->seteazaTextLinie(0, f->colProcentCoef, QString());
        f->okCoefBBClick();
        dialogs.verify();
    }
    EXPECT_TEXT(coloana(f->colProcentCoef), "-10;;-10");
}

TEST_F(CoeficientiTest, IncludingInThePriceUndoesTheEarlierPercentAndCancellingFollowsTheTick)
{
    linii({QStringLiteral("100,00"), QStringLiteral("40,00")});
    // The prices without and with VAT are set to a matching pair, 100 and 100 * 1.19 = 119,
    // because including a coefficient recalculates both.
    f->seteazaTextLinie(0, f->colPretFaraTva, QStringLiteral("100,00"));
    f->seteazaTextLinie(0, f->colPretCuTva, QStringLiteral("119,00"));
    const int adaos = coeficient("Adaos", "10", false);
    const int reducere = coeficient("Reducere", "-10", false);
    f->includeInPretCB->setChecked(true);
    alegePozitii({1});
    alegeCoeficient(adaos);
    // With +10 included, 100 becomes 110, and the price with VAT becomes 110 * 1.19 = 130.90.
    f->okCoefBBClick();
    EXPECT_TEXT(f->textLinie(0, f->colPretNomenclator), "110,00");
    EXPECT_TEXT(f->textLinie(0, f->colPretCuTva), "130,90");
    alegeCoeficient(reducere);
    // A second included percent replaces the first instead of stacking on it: 110 goes back to 100
    // and then drops to 90. Stacked, it would give 99. colCoefInPret has to hold the percent now
    // in the price, since that is what a later undo works from.
    f->okCoefBBClick();
    EXPECT_TEXT(f->textLinie(0, f->colPretNomenclator), "90,00");
    EXPECT_TEXT(f->textLinie(0, f->colCoefInPret), "-10");
    EXPECT_TEXT(f->textLinie(1, f->colPretNomenclator), "40,00"); // not chosen
    // Both lines with VAT: 90 * 1.19 = 107.10 and 40 * 1.19 = 47.60.
    EXPECT_TEXT(f->totalFactEB->text(), "154,70");

    // Several lines and none chosen: nothing changes.
    f->pozitiiLB->clearSelection();
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Selectati pentru ce pozitii se aplica coeficientul. "), platform::ui::Ok,
                       QStringLiteral("Mesaj"));
        f->okCoefBBClick();
    }
    EXPECT_TEXT(f->textLinie(0, f->colPretNomenclator), "90,00");

    // A separate coefficient on line 2, then cancel with the tick: prices
    // come back, the separate coefficient stays.
    f->includeInPretCB->setChecked(false);
    alegePozitii({2});
    alegeCoeficient(discount);
    f->okCoefBBClick();
    f->includeInPretCB->setChecked(true);
    // Position 2 is the chosen one, yet the first line gets its price back, from 90 to 100, so
    // this cancel isn't limited to the selection.
    f->anulareCoefBBClick();
    EXPECT_TEXT(f->textLinie(0, f->colPretNomenclator), "100,00");
    EXPECT_TEXT(f->textLinie(0, f->colCoefInPret), "");
    EXPECT_TEXT(coloana(f->colProcentCoef), ";-10");

    // Without the tick: separate coefficients blanked, included percents forgotten, prices kept.
    alegePozitii({1});
    alegeCoeficient(adaos);
    // The tick is still on from the previous cancel, so the +10 goes into the price and 100
    // becomes 110. Unticking afterwards changes what the cancel does, not the price already made.
    f->okCoefBBClick();
    f->includeInPretCB->setChecked(false);
    f->anulareCoefBBClick();
    // A cancelled separate coefficient is a single space, not an empty text, and the first line
    // gets one too although it had none. existaCoeficientiPePozitii() has to count such a space as
    // no coefficient.
    EXPECT_TEXT(coloana(f->colProcentCoef), " ; ");
    EXPECT_TEXT(coloana(f->colCoefInPret), ";");
    EXPECT_TEXT(f->textLinie(0, f->colPretNomenclator), "110,00");
    EXPECT_FALSE(f->existaCoeficientiPePozitii());

    // One line through the list's menu: only its percent and description.
    alegePozitii({1, 2});
    alegeCoeficient(discount);
    f->okCoefBBClick();
    // The menu command works on the list's current line. Both positions are selected here, and
    // still only the second line loses its percent; its VAT rate stays at 19.
    f->ListView2->setCurrentItem(f->ListView2->topLevelItem(1));
    f->AnuleazaCoeficientPozitie1->trigger();
    EXPECT_TEXT(coloana(f->colProcentCoef), "-10; ");
    EXPECT_TEXT(coloana(f->colTvaCoeficient), "19;19");
}

TEST_F(CoeficientiTest, ACoefficientUnticksTheLayoutsThatCannotPrintIt)
{
    linii({QStringLiteral("100")});
    bifeaza(f->factChiCB, false);
    // Ticked beforehand so that the coefficient has something to untick.
    bifeaza(f->factChi3X3CB, true);
    alegeCoeficient(discount);
    f->okCoefBBClick();
    EXPECT_FALSE(f->factChi3X3CB->isChecked());
    EXPECT_FALSE(f->factChi2X2CB->isChecked());
}

TEST_F(CoeficientiTest, LoyaltyCardDiscountFollowsThePurchaseThresholds)
{
    // Two thresholds, 1000 for -5 and 2000 for -10. The card's recorded purchase is one unit at
    // 1500, which passes the first and not the second, so -5 applies.
    company.exec(QStringLiteral("INSERT INTO limitecardfidelitate (valoare, discount) VALUES (1000, -5), (2000, -10)"));
    company.exec(QStringLiteral("INSERT INTO firmapersoanecontact (idfirma, numeprenume, functia, cardfidelitate) "
                                "VALUES (:f, 'Ion Pop', 'Client', 'C77')"),
                 {{"f", idFirma}});
    const int doc = document(QStringLiteral("F"), QStringLiteral("1"), QStringLiteral("F1"), aziSql);
    // The card number on the sold line is what ties this purchase to the card; the card itself
    // belongs to the contact person stored above.
    company.insertRow(QStringLiteral("repereaviz"),
                      {{"iddoc", doc}, {"denprodus", "X"}, {"cantitate", 1}, {"pretfaratva", 1500}, {"faratva", 0},
                       {"cotatva", 19}, {"cardfidelitate", "C77"}},
                      "idreperaviz");
    linii({QStringLiteral("100"), QStringLiteral("20")});
    alegeCoeficient(discount);
    // Plays typing a card and pressing Enter. The handler takes the key by reference, so it needs
    // a named variable and not a temporary.
    auto enter = [&](const QString &card) {
        f->cardFidelitateEB->setText(card);
        QChar tasta(QLatin1Char('\r'));
        f->cardFidelitateEBKeyPress(tasta);
    };
    enter(QStringLiteral("C77"));
    EXPECT_TEXT(f->cardFidelitateCotaDiscountEB->text(), "-5");
    EXPECT_TEXT(f->beneficiarLL->text(), "Client Ion Pop");
    EXPECT_TEXT(f->valoareVanzareEB->text(), "1500");
    // Neither position is chosen and the -10 coefficient is still picked in the combo, but both
    // lines get the card's own percent and the fixed description.
    f->aplicaDiscountCardBBClick();
    EXPECT_TEXT(coloana(f->colProcentCoef), "-5;-5");
    EXPECT_TEXT(coloana(f->colDescriereCoef), "CARD FIDELITATE;CARD FIDELITATE");

    enter(QStringLiteral("NECUNOSCUT"));
    EXPECT_TEXT(f->cardFidelitateCotaDiscountEB->text(), "0");
    // An unknown card leaves "0" in the box. Emptying it sets up the refusal, in which the button
    // answers with a message and there is no percent to attach.
    f->cardFidelitateCotaDiscountEB->clear();
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Nu se aplica discount!"), platform::ui::Ok, QStringLiteral("Atentionare"));
    f->aplicaDiscountCardBBClick();
}

TEST_F(CoeficientiTest, TheRaffleButtonShowsOnlyForARunningRaffleTheTotalReaches)
{
    // The first raffle began yesterday and has no end, so it's running with a value of 100. The
    // second asks for only 10 but ended two days ago.
    company.exec(QStringLiteral("INSERT INTO tombola (valoarevanzare, discounttombola, datastart, datafinal) "
                                "VALUES (100, -50, CURRENT_DATE - 1, NULL), (10, -20, CURRENT_DATE - 30, "
                                "CURRENT_DATE - 2)"));
    // Shown by force so that the first check proves the button gets hidden. The checks use
    // isVisibleTo(f) because isVisible() would also depend on the window itself being on screen.
    f->tombolaBB->setVisible(true);
    f->afiseazaTotaluri();
    f->totalFactEBChange();
    EXPECT_FALSE(f->tombolaBB->isVisibleTo(f)) << "no line";
    // One line of 50, or 59.50 with VAT, is under 100 but over the ended raffle's 10, so a missed
    // end date would show the button here. Two such lines make 100, or 119 with VAT, and reach the
    // running one.
    linii({QStringLiteral("50")});
    f->afiseazaTotaluri();
    EXPECT_FALSE(f->tombolaBB->isVisibleTo(f)) << "below the running raffle's value; the other has ended";
    linii({QStringLiteral("50"), QStringLiteral("50")});
    f->afiseazaTotaluri();
    EXPECT_TRUE(f->tombolaBB->isVisibleTo(f));
}

// --- the coefficients window ---

TEST_F(CoeficientiTest, TheCoefficientsWindowSavesChecksAndDeletes)
{
    TcoefFM *w = coefFM();
    w->show();
    // The key handler rewrites the key it's given: digits, minus and comma pass, a point becomes
    // the decimal comma, and a letter turns into the null character after a message.
    const struct
    {
        char tasta;
        char rezultat;
        bool mesaj;
    } taste[] = {{'5', '5', false}, {'.', ',', false}, {'-', '-', false}, {',', ',', false}, {'a', 0, true}};
    for (const auto &t : taste) {
        SCOPED_TRACE(t.tasta);
        ScriptedDialogs dialogs;
        if (t.mesaj)
            dialogs.expect(QStringLiteral("Coeficientul accepta numai CIFRE !"));
        QChar k = QLatin1Char(t.tasta);
        w->procentEBKeyPress(k);
        EXPECT_EQ(k, QChar(QLatin1Char(t.rezultat)));
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu ati completat descrierea coeficientului!"), platform::ui::Ok,
                       QStringLiteral("Mesaj atentionare"))
            .expect(QStringLiteral("Nu ati completat procentul corespunzator!"));
        // A description made only of spaces counts as not filled in.
        w->coefEB->setText(QStringLiteral("  "));
        w->salvBBClick();
        w->coefEB->setText(QStringLiteral("Transport"));
        w->procentEB->clear();
        w->salvBBClick();
    }
    // Counted before the two valid saves, as the base for the check after the deletion: two rows
    // added and one deleted leave one more than this.
    const QString inainte = company.scalar(QStringLiteral("SELECT count(*) FROM coeficienti"));
    w->procentEB->setText(QStringLiteral("12,5"));
    w->faraTVACB->setChecked(false);
    w->salvBBClick();
    const int primul = w->idcoefAles;
    w->faraTVACB->setChecked(true);
    // Saving again with the same text adds a second row instead of changing the first, and
    // idcoefAles moves on to the new one.
    w->salvBBClick();
    EXPECT_NE(w->idcoefAles, primul);
    EXPECT_TEXT(randuri(QStringLiteral("SELECT descrcoef, procent, faratva FROM coeficienti WHERE idcoef IN (%1, %2) "
                                       "ORDER BY idcoef")
                            .arg(primul)
                            .arg(w->idcoefAles)),
                "Transport|12.50|~;Transport|12.50|1");
    // The query must stand on the row just saved, with its VAT mark, because the deletion below
    // acts on the current row.
    EXPECT_EQ(w->coeficientiQ->field(QStringLiteral("idcoef")).asInteger(), w->idcoefAles);
    EXPECT_TEXT(w->coeficientiQ->field(QStringLiteral("xfaratva")).asString(), "X");
    testsupport::salveazaPoza(w);

    // Delete: Cancel keeps it, OK deletes it.
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Atentie! Doriti sa stergeti coeficietul Transport"), platform::ui::Cancel);
        w->Stergecoeficientdinlistadacanuafostutilizatincalcululniciuneifacturi1Click();
        dialogs.expect(QStringLiteral("Atentie! Doriti sa stergeti coeficietul Transport"), platform::ui::Ok);
        w->Stergecoeficientdinlistadacanuafostutilizatincalcululniciuneifacturi1Click();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM coeficienti")).toInt(), inainte.toInt() + 1);

    // "IESIRE" hands back the current row, 0 on an empty list.
    company.exec(QStringLiteral("DELETE FROM coeficienti"));
    // The rows were deleted behind the window's back, so the query is reopened to see the empty
    // table. The id must then become 0 and not stay at the last saved coefficient.
    w->coeficientiQ->close();
    w->coeficientiQ->open();
    w->BitBtn2Click();
    EXPECT_EQ(w->idcoefAles, 0);
}

// --- the tax line of a product ---

TEST_F(CoeficientiTest, AProductWithOneValidTaxRowBringsItsTaxLine)
{
    // Hides the fixture's taxa: in this test the name holds the id of product B, which plays the
    // tax product.
    const QString taxa = QString::number(idProdusB);
    // Links product A to its tax product: 2 tax units for each unit sold, 0.5 apiece, with a 10
    // percent reduction. An empty end date leaves the row open-ended.
    auto randTaxa = [&](const QString &start, const QVariant &final, const QVariant &gestiune) {
        company.insertRow(QStringLiteral("reperetaxe"),
                          {{"idreper", idProdusA}, {"idrepertaxa", taxa}, {"idgestiune", gestiune}, {"raport", 2},
                           {"valoaretaxa", "0.5"}, {"cotatva", 19}, {"um", "BUC"}, {"faratva", 0},
                           {"discountprocent", 10}, {"datastart", start}, {"datafinal", final}},
                          "idreperetaxe");
    };
    // If this ended row were counted, there would be two valid rows and no tax line at all, as the
    // last part of the test shows.
    randTaxa(QStringLiteral("2000-01-01"), QStringLiteral("2001-01-01"), idGestiune); // ended
    randTaxa(aziSql, QVariant(), idGestiune);                                       // starts today
    principalFM()->optiune2 = 0;
    company.exec(QStringLiteral("UPDATE cotatva SET datastart = '2000-01-01'"));
    // `intrebari`: the lines of the product already listed, each asked about once.
    auto adauga = [&](const QString &cantitate, int intrebari = 0) {
        ScriptedDialogs dialogs;
        for (int i = 0; i < intrebari; ++i)
            dialogs.answerYes(QStringLiteral("Acest produs este deja in lista."));
        f->golesteEditorLinie();
        f->idreperEB->setText(QString::number(idProdusA));
        f->idGestEB->setText(QString::number(idGestiune));
        // The product's warehouses are reopened after both ids are in the editor, and only then
        // can locate() find the wanted warehouse among them.
        f->redeschideGestiuniProdus();
        f->denGestQ->locate(QStringLiteral("idgestiune"), idGestiune);
        f->descrServEB->setText(QStringLiteral("Produs A"));
        f->denumireProdusIncarcat = QStringLiteral("Produs A");
        f->cantEB->setText(cantitate);
        f->umLCB->setKeyValue(QStringLiteral("BUC"));
        f->pretEB->setText(QStringLiteral("10"));
        f->tvaEB->setText(QStringLiteral("19"));
        bifeaza(f->faraTvaRB);
        f->adaugaBBClick();
        dialogs.verify();
    };
    principalFM()->optiune29 = 0;
    f->ListView2->clear();
    adauga(QStringLiteral("3"));
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->textLinie(1, f->colIdReper), taxa);
    // The quantity is 3 sold times a ratio of 2. The 10 from the tax row arrives as a separate
    // coefficient described as "REDUCERE", not worked into the 0.50 price.
    EXPECT_TEXT(f->textLinie(1, f->colCantitate), "6");
    EXPECT_TEXT(f->textLinie(1, f->colPretNomenclator), "0,50");
    EXPECT_TEXT(f->textLinie(1, f->colFaraTva), "0");
    EXPECT_TEXT(f->textLinie(1, f->colProcentCoef), "10");
    EXPECT_TEXT(f->textLinie(1, f->colDescriereCoef), "REDUCERE");
    EXPECT_TEXT(f->textLinie(1, f->colTvaCoeficient), "19");

    // The tax product already on the invoice: no question, and a thousand units stay a thousand.
    company.exec(QStringLiteral("UPDATE reperetaxe SET raport = 1"));
    adauga(QStringLiteral("1.000"), 1);
    ASSERT_EQ(f->numarLinii(), 4);
    EXPECT_TEXT(f->textLinie(3, f->colCantitate), "1.000");

    // Two valid rows in the warehouse and in all warehouses: no tax line.
    randTaxa(aziSql, QVariant(), idGestiune);
    // Product A already stands on two lines, hence two questions. With two rows valid for the
    // warehouse no single one can be picked, so 4 lines become 5 and not 6.
    adauga(QStringLiteral("2"), 2);
    EXPECT_EQ(f->numarLinii(), 5);
}

// --- quantity price breaks and reversals ---

TEST_F(CoeficientiTest, LeavingTheQuantityPicksThePriceBreakItReaches)
{
    // This second warehouse also holds the product but has no price breaks, so that even 50 units
    // there must keep the typed price.
    const int alta = gestiune(QStringLiteral("G2"));
    inGestiune(idProdusA, alta);
    company.exec(QStringLiteral("INSERT INTO preturirepercantitate (idreper, idgestiune, cantminima, pret, codvaluta, "
                                "faratva) VALUES (:r, :g, 10, 9, 'RON', 1), (:r, :g, 50, 8, 'RON', 0)"),
                 {{"r", idProdusA}, {"g", idGestiune}});
    const struct
    {
        const char *cantitate;
        int gestiune;
        const char *pret;
        // The highest minimum reached wins and the limits are inclusive: 49 still gets the price
        // for 10, and 50 gets the next one. Below 10, at zero or with an empty quantity, the typed
        // 7.77 stays.
        bool faraTva;
    } cazuri[] = {{"5", idGestiune, "7,77", true},   {"10", idGestiune, "9", true}, {"49", idGestiune, "9", true},
                  {"50", idGestiune, "8", false}, {"500", idGestiune, "8", false}, {"50", alta, "7,77", true},
                  {"0", idGestiune, "7,77", true},  {"", idGestiune, "7,77", true}};
    for (const auto &c : cazuri) {
        SCOPED_TRACE(std::string(c.cantitate) + " in warehouse " + std::to_string(c.gestiune));
        f->idreperEB->setText(QString::number(idProdusA));
        f->idGestEB->setText(QString::number(c.gestiune));
        f->redeschideGestiuniProdus();
        ASSERT_TRUE(f->denGestQ->locate(QStringLiteral("idgestiune"), c.gestiune));
        // Price and VAT choice are reset in every round, otherwise a price left by the previous
        // case could pass for one that was kept.
        f->pretEB->setText(QStringLiteral("7,77"));
        bifeaza(f->faraTvaRB);
        f->cantEB->setText(QString::fromLatin1(c.cantitate));
        f->cantEBExit();
        EXPECT_TEXT(f->pretEB->text(), c.pret);
        EXPECT_EQ(f->faraTvaRB->isChecked(), c.faraTva);
    }
}

TEST_F(CoeficientiTest, AReversalTakesBackAtMostWhatIsLeftOfTheReversedLine)
{
    const int sursa = salveaza(FacturaCompusa{{LinieCompusa(QStringLiteral("Montaj"), QStringLiteral("5"),
                                                            QStringLiteral("10"))}});
    // The query has no filter, so it must run before the return is saved, while the source line is
    // the one row it can find.
    const QString linieSursa = company.scalar("SELECT idreperaviz FROM repereaviz");
    LinieCompusa retur(QStringLiteral("Retur montaj"), QStringLiteral("-2"), QStringLiteral("10"));
    // This link makes the saved return count against the source line: 5 sold minus 2 returned
    // leaves 3.
    retur.idStorno = linieSursa;
    salveaza(FacturaCompusa{{retur}});
    Q_UNUSED(sursa);
    pregatesteFereastra();
    f->ListView2->clear();
    principalFM()->optiune2 = 0;
    company.exec(QStringLiteral("UPDATE cotatva SET datastart = '2000-01-01'"));

    // The picker chooses the source line with 3 units left.
    TlistaFacturaStornoFM *s = listaFacturaStornoFM();
    // Fills the editor with a negative quantity and leaves the quantity box. That raises the
    // reversal question, and the answer yes opens the picker.
    auto propune = [&](const QString &cantitate) {
        f->golesteEditorLinie();
        f->descrServEB->setText(QStringLiteral("Retur montaj"));
        f->cantEB->setText(cantitate);
        f->umLCB->setKeyValue(QStringLiteral("BUC"));
        f->pretEB->setText(QStringLiteral("10"));
        f->tvaEB->setText(QStringLiteral("19"));
        bifeaza(f->faraTvaRB);
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Pozitia pe care o preluati in documente este STORNO la o factura emisa "
                                         "anterior?"));
        // The hook stands in for the modal run of the picker: it checks that the picker searches
        // the buyer's documents and takes the source line by a double click.
        ModalHookGuard hook([&](QDialog *) {
            s->show();
            EXPECT_EQ(s->idFirmaCautata, idFirma);
            s->DBGrid2DblClick();
            return 0;
        });
        f->cantEBExit();
    };
    // Asking for 5 is cut to the 3 that are left, with the minus sign kept, while 2 fits and isn't
    // touched.
    propune(QStringLiteral("-5"));
    EXPECT_TEXT(f->cantEB->text(), "-3");
    EXPECT_TEXT(f->idreperavizstornoEB->text(), linieSursa);
    propune(QStringLiteral("-2"));
    EXPECT_TEXT(f->cantEB->text(), "-2");
    f->adaugaBBClick();
    ASSERT_EQ(f->numarLinii(), 1);
    EXPECT_TRUE(f->ListView2->topLevelItem(0)->text(0).contains(QStringLiteral(" (Storno la ")));
    EXPECT_TEXT(f->textLinie(0, f->colIdReperAvizStorno), linieSursa);

    // With 2 of the 3 already on this invoice, 2 more is refused and nothing is added.
    propune(QStringLiteral("-1"));
    // Typed after the box was left, so the cut made on leaving doesn't apply and adaugaBBClick()
    // has to check the limit itself: 2 on the invoice plus 2 more exceed 3.
    f->cantEB->setText(QStringLiteral("-2"));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Cantitatea stornata depaseste cantitatea ramasa de stornat"));
        f->adaugaBBClick();
    }
    EXPECT_EQ(f->numarLinii(), 1);
    // 2 plus 1 is exactly the 3 left, which is still allowed.
    f->cantEB->setText(QStringLiteral("-1"));
    f->adaugaBBClick();
    EXPECT_EQ(f->numarLinii(), 2);
}
