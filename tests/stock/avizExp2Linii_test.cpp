// The line editor of the delivery-note window: totals with coefficients and
// rounding, the stock question, the key filters and the renumbering.
#include "avizExp2Fixtura.h"


using testsupport::ScriptedDialogs;

TEST_F(AvizTest, TotalsAreSummedPerLineWithTheCoefficientAndHalvesAwayFromZero)
{
    struct Caz
    {
        const char *cantitate;
        const char *pret;
        // "1" marks a price without VAT, "0" a price that already contains it.
        const char *faraTva;
        const char *cota;
        const char *coef;
        const char *faraTvaTotal;
        const char *cuTvaTotal;
    };
    // First case: 3 x 10 = 30, less 10% is 27,00, and with 19% VAT 32,13. The two 1,005 cases sit
    // exactly on a half and must give 1,01 and -1,01; a binary double holds 1.005 slightly too low
    // and would round to 1,00. In the fourth, 121 contains 21% VAT, so the net price is 100 and
    // the totals are 300,00 and 363,00. In the last, the dot in "1.000" separates thousands, and a
    // blank coefficient counts as none.
    const Caz cazuri[] = {
        {"3", "10", "1", "19", "-10", "27,00", "32,13"},
        {"1", "1,005", "1", "0", "", "1,01", "1,01"},
        {"-1", "1,005", "1", "0", "", "-1,01", "-1,01"},
        {"3", "121", "0", "21", "", "300,00", "363,00"},
        {"1.000", "2", "1", "19", " ", "2.000,00", "2.380,00"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.pret);
        f->ListView1->clear();
        const int i = f->adaugaLinieGoala();
        // The cells are written directly, past the editor, so the parsing and rounding under test
        // are those of calculeazaTotalAviz.
        f->seteazaTextLinie(i, f->colCantitate, QLatin1String(c.cantitate));
        f->seteazaTextLinie(i, f->colPret, QLatin1String(c.pret));
        f->seteazaTextLinie(i, f->colFaraTva, QLatin1String(c.faraTva));
        f->seteazaTextLinie(i, f->colCotaTva, QLatin1String(c.cota));
        f->seteazaTextLinie(i, f->colCoef, QLatin1String(c.coef));
        f->calculeazaTotalAviz();
        EXPECT_TEXT(f->totvalftvaLL->text(), QLatin1String(c.faraTvaTotal));
        EXPECT_TEXT(f->totvalcutvaLL->text(), QLatin1String(c.cuTvaTotal));
    }
}

TEST_F(AvizTest, APriceWithVatIsShownWithoutVatAndTheValueFromTheUnroundedPrice)
{
    alegeClient();
    linieProdus(idProdusB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("3"), QStringLiteral("100"),
                false, QStringLiteral("20"), nirB);
    ASSERT_EQ(f->numarLinii(), 1);
    EXPECT_TEXT(f->textLinie(0, f->colPretFaraTva), "84,03");      // 100 / 1.19
    // Multiplying the rounded 84,03 by 3 would give 252,09, so 252,10 can come only from the
    // unrounded price.
    EXPECT_TEXT(f->textLinie(0, f->colValFaraTva), "252,10");      // 3 x 84.0336...
    EXPECT_TEXT(f->textLinie(0, f->colPret), "100");
    EXPECT_TEXT(f->textLinie(0, f->colFaraTva), "0");
    EXPECT_TEXT(f->textLinie(0, f->colFaraValidareStoc), "0");
    EXPECT_TEXT(f->textLinie(0, f->colDepozit), "Magazie");
    EXPECT_TEXT(f->pozEB->text(), ""); // the editor is empty for the next line
}

TEST_F(AvizTest, ALineOverTheStockAsksNamingThePositionAndIsWrittenExempt)
{
    alegeClient();
    linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("5"), QStringLiteral("10"),
                true, QStringLiteral("8"), nirA);
    // The stock question first, then the same product: a No to either adds nothing.
    const QString faraStoc = QStringLiteral("Nu exista pe stoc cantitatea dorita. \r\nProdusul mai este adaugat in aviz la "
                                            "pozitia 1");
    // The new quantity of 4 would fit the stock of 8 alone; it is the 5 already listed that brings
    // the total to 9. With 0 the stock question gets a No and no second question may follow. With
    // No the stock question gets a Yes and the duplicate question is the one refused.
    for (int acelasi : {0, int(platform::ui::No)}) {
        ScriptedDialogs dialogs;
        dialogs.expect(faraStoc, acelasi ? platform::ui::Yes : platform::ui::No, QStringLiteral("Mesaj atentionare"));
        if (acelasi)
            dialogs.expect(QStringLiteral("Acest produs este deja in lista"), acelasi, QStringLiteral("Atentionare"));
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A 2"), QStringLiteral("4"),
                    QStringLiteral("10"), true, QStringLiteral("8"), nirA);
        dialogs.verify();
        EXPECT_EQ(f->numarLinii(), 1);
    }
    // The Yes to the stock ticked "FARA VALIDARE stoc", which the editor keeps.
    EXPECT_TRUE(f->faraValidareStocCB->isChecked());
    {
        // With the exemption still ticked from the previous pass, the stock question is not asked
        // again, so the script holds the duplicate question alone.
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Acest produs este deja in lista"));
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A 2"), QStringLiteral("4"),
                    QStringLiteral("10"), true, QStringLiteral("8"), nirA);
        dialogs.verify();
    }
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->textLinie(1, f->colFaraValidareStoc), "1");
}

TEST_F(AvizTest, KeyFiltersOfQuantityAndPrice)
{
    struct Caz
    {
        bool cantitate;
        QChar tasta;
        // The handlers take the key by reference and may change it: a dot becomes the decimal
        // comma, and a null character means the key is dropped. A minus is accepted in the
        // quantity, which reversals need, but not in the price.
        QChar rezultat;
        const char *mesaj;
    };
    const Caz cazuri[] = {
        {true, QLatin1Char('.'), QLatin1Char(','), nullptr},
        {true, QLatin1Char('-'), QLatin1Char('-'), nullptr},
        {true, QLatin1Char('7'), QLatin1Char('7'), nullptr},
        {true, QLatin1Char('a'), QChar(), "Cantitatea accepta numai CIFRE !"},
        {false, QLatin1Char('.'), QLatin1Char(','), nullptr},
        {false, QLatin1Char('-'), QChar(), "Pretul accepta numai CIFRE !"},
    };
    for (const Caz &c : cazuri) {
        ScriptedDialogs dialogs;
        if (c.mesaj)
            dialogs.expect(QLatin1String(c.mesaj), platform::ui::Ok, QStringLiteral("Mesaj"));
        QChar tasta = c.tasta;
        if (c.cantitate)
            f->cantEBKeyPress(tasta);
        else
            f->pretEBKeyPress(tasta);
        EXPECT_EQ(tasta, c.rezultat);
        dialogs.verify();
    }
}

TEST_F(AvizTest, DeletingALineRenumbersAndRecomputesTheTotals)
{
    alegeClient();
    linieText(QStringLiteral("Unu"), QStringLiteral("1"), QStringLiteral("10"));
    linieText(QStringLiteral("Doi"), QStringLiteral("1"), QStringLiteral("20"));
    linieText(QStringLiteral("Trei"), QStringLiteral("1"), QStringLiteral("30"));
    // Rows count from 0, so row 1 is "Doi". Once it is gone, "Trei" moves up and its shown
    // position changes from 3 to 2, while the total drops from 60 to 10 + 30 = 40.
    f->ListView1->selectRow(1);
    f->Stergeprodusulselectat1Click();
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->ListView1->text(1, 0), "2");
    EXPECT_TEXT(f->textLinie(1, f->colDenumire), "Trei");
    EXPECT_TEXT(f->totvalftvaLL->text(), "40,00");
    // Lines typed as text carry no warehouse, so the note has none and the result is 0.
    EXPECT_EQ(f->citesteGestiuneAviz(), 0);
}
