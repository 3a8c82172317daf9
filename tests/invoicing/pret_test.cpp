// Prices of the invoice dialogs: converting a price between currencies at the
// rate stored for a date, and completing the missing price of a delivery-note
// line.
#include "invoicing/completPret.h"
#include "invoicing/convertestePret.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::ModalHookGuard;
using testsupport::ScriptedDialogs;

class PretTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        // The number of decimals of the converted price; the conversion test changes it per case
        // and puts 2 back.
        principalFM()->optiune133 = 2;
        platform::formatSettings() = utilityFM()->setariFormat;
        company.exec("INSERT INTO valuta (codvaluta, descrvaluta, ordine) VALUES ('EUR', 'Euro', 2), "
                     "('USD', 'Dolar', 3)");
        // A row gives the value of one codvaluta in codreferinta, so 1 EUR is 4.9753 RON on 10
        // March. The two EUR dates lie on either side of the 15 March asked for later, and USD has
        // a rate only against EUR, which leaves the pair USD to RON without one.
        company.exec("INSERT INTO cursvalutar (codvaluta, datacurs, valoare, codreferinta) VALUES "
                     "('EUR', '2025-03-10', 4.9753, 'RON'), ('EUR', '2025-03-20', 4.99, 'RON'), "
                     "('USD', '2025-03-10', 0.92, 'EUR')");
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    testsupport::CompanyDatabase company;
};

TEST_F(PretTest, ConversionTakesTheNewestRateOfThePairOnOrBeforeTheDate)
{
    TconvertestePretFM *w = convertestePretFM();
    w->FormActivate();
    EXPECT_EQ(w->monedaValutaDBLCB->keyValue(), "RON"); // first currency of the list
    w->monedaValutaDBLCB->setKeyValue("EUR");
    // The choice is set from code, so the handler for closing the list is called by hand, as it
    // would run after a user's choice.
    w->monedaValutaDBLCBCloseUp();
    w->monedaReferintaDBLCB->setKeyValue("RON");
    w->monedaReferintaDBLCBCloseUp();
    EXPECT_EQ(w->monedaValutaLL->text(), w->monedaValutaDBLCB->currentText());

    // The date box opens the calendar on any key; the key is not typed.
    ModalHookGuard calendar([](QDialog *d) {
        // The hook plays the user: when the calendar opens, it picks 15 March and lets the dialog
        // end.
        if (d == calendarFM())
            calendarFM()->MonthCalendar1->setSelectedDate(QDate(2025, 3, 15));
        return 0;
    });
    QTest::keyClicks(w->dataEB, "7");
    EXPECT_EQ(w->dataEB->text(), "15.03.2025");
    EXPECT_EQ(w->cursSchimbEB->text(), "4,9753");
    // The box shows the date of the rate that was found, not the date asked for; the rate of 20
    // March is later than 15 March and is passed over.
    EXPECT_EQ(w->dataCursAfisatEB->text(), "10.03.2025");

    // At 4.9753, 1234,5 gives 6142.00785, shown as 6.142,01, and -2 gives -9.9506, shown as -9,95.
    // Fractions are padded to the chosen decimals, as in 49,7530, while an empty price counts as 0
    // and shows a plain "0".
    struct Caz
    {
        const char *pret;
        int zecimale;
        const char *echivalent;
    } cazuri[] = {
        {"10", 2, "49,75"},
        {"1234,5", 2, "6.142,01"},
        {"-2", 2, "-9,95"},
        {"10", 4, "49,7530"},
        {"", 2, "0"},
        {"-", 2, ""}, // not a number: no result
    };
    for (const Caz &c : cazuri) {
        // The decimals are set before the price, because changing the text of the price box is
        // what recalculates the result.
        principalFM()->optiune133 = c.zecimale;
        w->pretEB->setText(QString::fromLatin1(c.pret));
        EXPECT_EQ(w->pretEchivalentEB->text(), c.echivalent) << c.pret << " / " << c.zecimale;
    }
    principalFM()->optiune133 = 2;

    // A rate typed by hand serves the next price change.
    w->cursSchimbEB->setText("5");
    // The box held "-" from the last case, so this is a real change of text and starts the
    // calculation: 10 x 5 = 50, shown without decimals because it is whole.
    w->pretEB->setText("10");
    EXPECT_EQ(w->pretEchivalentEB->text(), "50");
    // A currency choice takes the stored rate again: none USD -> RON.
    w->monedaValutaDBLCB->setKeyValue("USD");
    // With no stored rate for the pair, the typed 5 is replaced by 0 and the result follows at
    // once, although the price was not touched.
    w->monedaValutaDBLCBCloseUp();
    EXPECT_EQ(w->cursSchimbEB->text(), "0");
    EXPECT_EQ(w->pretEchivalentEB->text(), "0");
    w->monedaReferintaDBLCB->setKeyValue("EUR");
    w->monedaReferintaDBLCBCloseUp();
    EXPECT_EQ(w->cursSchimbEB->text(), "0,92");
    // The price is still 10 and the date still 15 March, so the result is 10 x 0.92 = 9.2, padded
    // to two decimals.
    EXPECT_EQ(w->pretEchivalentEB->text(), "9,20");

    // Before the first rate: 0.
    calendarFM()->MonthCalendar1->setSelectedDate(QDate(2025, 3, 1));
    // The date is already picked, so this hook only ends the dialog. The earlier hook is still in
    // scope and would pick 15 March again if it were the one to answer.
    ModalHookGuard nimic([](QDialog *) { return 0; });
    w->dataEBClick();
    EXPECT_EQ(w->cursSchimbEB->text(), "0");
    EXPECT_EQ(w->pretEchivalentEB->text(), "0");

    // Opened again: the boxes keep their values, the lists stay on the last choice.
    w->FormActivate();
    // The first activation chose RON, the first currency of the list; a later one must not reset
    // the choice.
    EXPECT_EQ(w->monedaValutaDBLCB->keyValue(), "USD");
    EXPECT_EQ(w->pretEB->text(), "10");
}

TEST_F(PretTest, PriceAndRateBoxesRefuseOtherKeysWithTheirMessage)
{
    TconvertestePretFM *w = convertestePretFM();
    // Each case holds exactly one refused key, to match its one scripted message: a letter, or
    // Enter in the second case. A typed dot is kept as the decimal comma, so "1.5a" leaves "1,5".
    struct Caz
    {
        QLineEdit *caseta;
        const char *taste;
        const char *mesaj;
        const char *text;
    } cazuri[] = {
        {w->pretEB, "1.5a", "Pretul accepta numai CIFRE !", "1,5"},
        {w->pretEB, "-2\r", "Pretul accepta numai CIFRE !", "-2"},
        {w->cursSchimbEB, "4.97x", "Valoarea accepta numai CIFRE !", "4,97"},
    };
    for (const Caz &c : cazuri) {
        c.caseta->clear();
        // Each case is a new visit to the box: its message is told once per visit.
        QFocusEvent iesire(QEvent::FocusOut, Qt::TabFocusReason);
        // sendEvent delivers the event before it returns, so the visit has ended when the first
        // key arrives.
        QCoreApplication::sendEvent(c.caseta, &iesire);
        ScriptedDialogs dialogs;
        dialogs.expect(c.mesaj, platform::ui::Ok, "Mesaj");
        QTest::keyClicks(c.caseta, c.taste);
        dialogs.verify();
        EXPECT_EQ(c.caseta->text(), c.text);
    }
}

class CompletPretTest : public PretTest
{
protected:
    void SetUp() override
    {
        PretTest::SetUp();
        idDoc = company.insertRow("doc", {{"tipdoc", "AE"}, {"nrdoc", "12"}, {"datadoc", "2025-03-10"}}, "iddoc");
        // A QVariant with a type but no value is stored as NULL, a missing price; the next line
        // stores a real 0. The entry panel depends on this difference.
        fara = linie(1, "SERVICIU", QVariant(QMetaType(QMetaType::Double)));
        zero = linie(2, "GRATUIT", 0.0);
        // A line of another note, also without a price, which the window must not list.
        company.insertRow("repereaviz", {{"iddoc", 999}, {"pozaviz", 1}, {"denprodus", "ALT AVIZ"}});
        w = completPretFM();
        // The note is set before show(), so that the lines read for the window are those of this
        // note.
        w->idDoc = idDoc.toInt();
        w->show();
    }
    QString linie(int poz, const char *den, const QVariant &pret)
    {
        return company.insertRow("repereaviz",
                                 {{"iddoc", idDoc}, {"pozaviz", poz}, {"denprodus", den}, {"um", "BUC"},
                                  {"cantitate", 3}, {"pretfaratva", pret}, {"faratva", 1}},
                                 "idreperaviz");
    }

    TcompletPretFM *w = nullptr;
    QString idDoc, fara, zero;
};

TEST_F(CompletPretTest, OnlyALineWithoutPriceOpensTheEntryPanelAndGetsThePriceAsTyped)
{
    ASSERT_EQ(w->repavizQ->recordCount(), 2); // the lines of this note only
    // Records are numbered from 0: 1 is "GRATUIT" with its price of 0, and 0 is "SERVICIU" without
    // a price.
    w->repavizQ->setRecNo(1);
    w->afiseazaLiniaSelectata();
    EXPECT_TRUE(w->Panel1->isHidden()); // a price of 0 is a price
    w->repavizQ->setRecNo(0);
    w->afiseazaLiniaSelectata();
    EXPECT_FALSE(w->Panel1->isHidden());
    EXPECT_EQ(w->Label8->text(), "SERVICIU");
    EXPECT_EQ(w->Label9->text(), "3");

    // A thousands separator is refused as well, although converted prices are displayed with one.
    for (const char *gresit : {"", "12a", "1.234,5"}) {
        w->Edit1->setText(gresit);
        ScriptedDialogs dialogs;
        dialogs.expect("Valoarea pretului este gresita !", platform::ui::Ok, "Atentie");
        w->BitBtn1Click();
        dialogs.verify();
    }
    // The two lines still without a price are "SERVICIU" and the one from the other note, so no
    // refused text was stored.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM repereaviz WHERE pretfaratva IS NULL"), "2");

    w->Edit1->setText("12,5");
    w->BitBtn1Click();
    EXPECT_EQ(company.scalar("SELECT pretfaratva FROM repereaviz WHERE idreperaviz = :i", {{"i", fara}}),
              "12.500000000");
    EXPECT_TRUE(w->Panel1->isHidden());
    EXPECT_EQ(w->Edit1->text(), "");
    EXPECT_EQ(w->Label8->text(), "");
    EXPECT_EQ(w->repavizQ->field("pretfaratva").asFloat(), 12.5); // the lines read again
    // The other line of the note keeps its 0, so the price went to the selected line only.
    EXPECT_EQ(company.scalar("SELECT pretfaratva FROM repereaviz WHERE idreperaviz = :i", {{"i", zero}}),
              "0.000000000");
}

} // namespace
