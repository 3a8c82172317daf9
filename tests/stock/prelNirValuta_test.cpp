// A goods-received note against a foreign-currency supplier document: prices
// typed in the currency become the line's RON prices at the document's rate
// (or stay as typed in a note kept in the currency), and the saved lines and
// documents carry the currency.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace {

// Drives the note form through its currency controls, then compares the text in the price boxes
// and the values in the saved rows with figures worked by hand. alegeEuro stores the day's rate
// and picks the currency; the tests then decide whether the note stays in RON or is kept in EUR,
// and only after that convert or type the prices. The two saving tests go on to add a line, save
// and read the tables back. They all share the form f and the company database of the fixture, so
// the currency must be settled before the prices.
class NirValutaTest : public NirTest {
protected:
    void alegeEuro(const QString &curs)
    {
        // The rate is written with a decimal comma but cast to numeric in SQL, which needs a
        // point: 4,975 goes in as 4.975. The row must exist before schimbaMoneda runs, because the
        // tests expect the rate box to show it.
        company.exec(QStringLiteral("INSERT INTO cursvalutar (codvaluta, datacurs, valoare, "
                                    "codreferinta) "
                                    "VALUES ('EUR', CURRENT_DATE, CAST(:v AS numeric), 'RON')"),
                     {{"v", QString(curs).replace(QLatin1Char(','), QLatin1Char('.'))}});
        f->monedaDBLCB->setKeyValue(QStringLiteral("EUR"));
        f->schimbaMoneda();
    }
};

// Hand-worked: supplier price = currency price x rate at option 1's
// decimals, reception price = currency price x rate at option 134's
// decimals, both halves away from zero; back from RON: price / rate, 2
// decimals.
TEST_F(NirValutaTest, CurrencyPricesConvertAtTheDocumentRate)
{
    struct Caz {
        const char *curs;
        // Decimals for the supplier price and for the reception price. With optiune134 at 4, 12 x
        // 4,975 = 59,7 shows as 59,7000; with it at 2, 0,4975 shows as 0,50.
        int optiune1, optiune134;
        bool inValuta;
        const char *pretValutaF, *pretValutaR, *pretRon;
        const char *pret1, *pret2, *pretValutaInapoi;
    } cazuri[] = {
        {"4,975", 2, 4, false, "10", "12", "100", "49,75", "59,7000", "20,10"},       // 100 / 4,975 = 20,1005
        {"4,9691", 2, 4, false, "3,333", "12,5", "100", "16,56", "62,1138", "20,12"}, // 16,5620; 62,11375 up
        {"4,975", 3, 2, false, "0,3", "0,1", "1", "1,493", "0,50", "0,20"},           // 1,4925 and 0,4975 up
        {"4,975", 2, 4, true, "10", "12", "100", "10", "12", "100"},                  // kept in EUR: as typed
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(std::string(c.pretValutaF) + (c.inValuta ? " in EUR" : " in RON"));
        // Each case stores a EUR rate for the same CURRENT_DATE, so the row of the case before has
        // to go or two rates would stand for one day.
        company.exec(QStringLiteral("DELETE FROM cursvalutar"));
        testsupport::ScriptedDialogs dialogs;
        principalFM()->optiune1 = c.optiune1;
        company.exec(
            QStringLiteral("UPDATE setaridiverse SET valoarecurenta = %1 WHERE idsetaridiverse = 1").arg(c.optiune1));
        principalFM()->optiune134 = c.optiune134;
        pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
        alegeEuro(QString::fromLatin1(c.curs));
        ASSERT_TRUE(f->nirInValutaCB->isVisibleTo(f));
        f->nirInValutaCB->setChecked(c.inValuta);
        f->nirInValutaCBClick();
        // The rate box is hidden when the note is kept in EUR; a dash stands for hidden, so one
        // comparison covers both visibility and text.
        EXPECT_TEXT(f->cursSchimbEB->isVisibleTo(f) ? f->cursSchimbEB->text() : QStringLiteral("-"),
                    c.inValuta ? "-" : c.curs);
        EXPECT_TEXT(f->Label10->text(), c.inValuta ? "Pret la receptie EUR" : "Pret la receptie RON");

        f->pretValutaFEB->setText(QString::fromLatin1(c.pretValutaF));
        // The rate is filled in even where the box is hidden, so in the EUR case the unchanged
        // prices come from the tick and not from a missing rate.
        f->cursSchimbEB->setText(QString::fromLatin1(c.curs));
        // The two conversions of the currency box's menu.
        const QList<QAction *> meniu = f->PopupMenuMoneda->actions();
        // The two conversions are reached by position, so the size and the captions are checked
        // before each is triggered; a new menu entry would otherwise shift them unnoticed.
        ASSERT_EQ(meniu.size(), 5);
        EXPECT_EQ(meniu.at(3)->text(), "Converteste pret din VALUTA in RON - la FURNIZOR");
        meniu.at(3)->trigger();
        EXPECT_TEXT(f->pret1EB->text(), c.pret1);
        f->pretValutaREB->setText(QString::fromLatin1(c.pretValutaR));
        EXPECT_EQ(meniu.at(4)->text(), "Converteste pret din VALUTA in RON - la RECEPTIE");
        meniu.at(4)->trigger();
        EXPECT_TEXT(f->pret2EB->text(), c.pret2);
        // The way back: the RON price replaces the converted one, and the currency price is worked
        // out from it.
        f->pret2EB->setText(QString::fromLatin1(c.pretRon));
        f->calculeazaPretValutaReceptie();
        EXPECT_TEXT(f->pretValutaREB->text(), c.pretValutaInapoi);
        f->close();
        // The form is used again by the next case, so the product fields must not carry this one's
        // prices over.
        f->golesteCampuriProdus();
    }
}

TEST_F(NirValutaTest, NoteKeptInRonStoresCurrencyPricesAndComparesTheTotalAtTheRate)
{
    // No answer is scripted, so both the add and the save have to go through without a question.
    testsupport::ScriptedDialogs dialogs;
    // 10 x 10 EUR at 4,975 = 497,50 RON without VAT; the document says 119 EUR
    // with VAT, 592,03 RON at the rate against 592,03 from the lines.
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    alegeEuro(QStringLiteral("4,975"));
    f->codEB->setText(QStringLiteral("A1"));
    f->cautaProdusDupaCod();
    f->pretValutaFEB->setText(QStringLiteral("10"));
    f->convertestePretValutaFurnizor();
    f->pretValutaREB->setText(QStringLiteral("12"));
    f->convertestePretValutaReceptie();
    // The line takes the converted texts from the form, 49,75 and 59,7000, not the EUR prices.
    adaugaLinie({.cantFurniz = QStringLiteral("10"),
                 .cantRecep = QStringLiteral("10"),
                 .pretFurniz = f->pret1EB->text(),
                 .pretRecep = f->pret2EB->text()});
    ASSERT_EQ(f->numarLinii(), 1);
    // 19 % of 497,50 is 94,525, so the lines come to 592,025 and show as 592,03; the invoice's 119
    // x 4,975 gives the same 592,025.
    EXPECT_TEXT(f->totalFurnizLL->text(), "592,03");
    EXPECT_TRUE(f->obsMM->toPlainText().startsWith(QStringLiteral("Curs schimb  calculat : 1")));
    f->ok1CB->click();
    f->salveazaBB->click();
    dialogs.verify();

    // trim_scale drops trailing zeros, so the prices compare whatever the scale of the column. The
    // total is left untrimmed and keeps its two decimals: 10 x 59,7 = 597.00.
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pretftvafurniz), "
                                    "trim_scale(pretftvarecep), trim_scale(pretvaluta), "
                                    "trim_scale(pretvalutareceptie), codvalutafurnizor, "
                                    "codvaluta, trim_scale(cursschimb), "
                                    "totalftvarecep FROM reperenir")),
                "49.75|59.7|10|12|EUR|RON|4.975|597.00");
    // The note is in RON while the invoice keeps its own currency and its value of 100 + 19, not
    // multiplied by the rate. The tables are joined without a condition, which relies on each
    // holding a single row.
    EXPECT_TEXT(rand(QStringLiteral("SELECT d.codvaluta, f.codvaluta, "
                                    "trim_scale(f.rataschimb), f.codvalutaechivalent, "
                                    "f.valoare FROM doc d, factura f")),
                "RON|EUR|4.975|RON|119.00");
}

TEST_F(NirValutaTest, NoteKeptInTheCurrencyStoresItsCode)
{
    testsupport::ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    alegeEuro(QStringLiteral("4,975"));
    // The tick comes before the line is added, so 10 and 12 are taken as EUR and no conversion is
    // called.
    f->nirInValutaCB->setChecked(true);
    f->nirInValutaCBClick();
    adaugaLinie({.cod = QStringLiteral("A1"),
                 .cantFurniz = QStringLiteral("10"),
                 .cantRecep = QStringLiteral("10"),
                 .pretFurniz = QStringLiteral("10"),
                 .pretRecep = QStringLiteral("12")});
    f->ok1CB->click();
    f->salveazaBB->click();
    dialogs.verify();
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pretftvafurniz), "
                                    "trim_scale(pretftvarecep), pretvaluta, codvaluta "
                                    "FROM reperenir")),
                "10|12|~|EUR");
    // The total stays in the currency too: 10 x 12 = 120.00, with no rate applied.
    EXPECT_TEXT(rand(QStringLiteral("SELECT d.codvaluta, f.codvaluta, t.totvalrecepftva "
                                    "FROM doc d, factura f, totalurinir t")),
                "EUR|EUR|120.00");
}

} // namespace
