// The daily-rate window and its group variant: the pending list, the save
// with its replacement question, the recent list, the value taken from the
// central bank's feed, and the new-currency dialog.
#include "admin/cursValutar.h"
#include "admin/cursValutarGrupe.h"
#include "admin/monedaNoua.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kExemple = QStringLiteral(MERIVALTO_SOURCE_DIR "/tests/admin/data/bnr");

class CursValutarTest : public ::testing::Test
{
protected:
    // The main window carries the state that the rate windows depend on: the connection, the user
    // and the connected flag. The format settings give the decimal comma and the dd.MM.yyyy dates
    // that the tests type and expect.
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        platform::formatSettings() = utilityFM()->setariFormat;
        company.exec("INSERT INTO valuta (codvaluta, descrvaluta, ordine) VALUES ('EUR', 'Euro', 2), "
                     "('USD', 'Dolar american', 3), ('HUF', 'Forint', 4)");
        // No rate page in tests; the feed from the example files.
        company.exec("UPDATE setarialtele SET valoarecurenta = '' WHERE idsetarialtele = 22");
        seteazaFlux("file://" + kExemple + "/oca/nbrfxrates.xml");
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // The feed address is a row in the settings table. Tests change it while the window is open
    // and the next click uses the new address, so the window has to read it again for each fetch.
    void seteazaFlux(const QString &adresa)
    {
        company.exec("UPDATE setarialtele SET valoarecurenta = :a WHERE idsetarialtele = 21", {{"a", adresa}});
    }
    // One pending line.
    void linie(TcursValutarBaza *w, const QString &data, const QString &moneda, const QString &valoare,
               const QString &referinta = "RON")
    {
        // Fills the boxes as a user would and presses the add button. No result is returned,
        // because a line may be refused or may raise a question; callers check ListView1 or script
        // the dialogs.
        w->dataEB->setText(data);
        w->monedaDBLCB->setKeyValue(moneda);
        w->referintaDBLCB->setKeyValue(referinta);
        w->valoareEB->setText(valoare);
        w->okBBClick();
    }
    QString cursuri(const char *tabela = "cursvalutar")
    {
        // Puts the whole table into one text, by date and then by currency, so that a single
        // comparison covers all rows. trim_scale drops trailing zeros, so a stored 4.970000 reads
        // as 4.97 whatever the scale of the column.
        return company.scalar(QStringLiteral("SELECT string_agg(codvaluta || ' ' || to_char(datacurs, 'YYYY-MM-DD') "
                                             "|| ' ' || trim_scale(valoare) || ' ' || codreferinta, ', ' ORDER BY "
                                             "datacurs, codvaluta) FROM %1")
                                  .arg(QLatin1String(tabela)));
    }

    testsupport::CompanyDatabase company;
};

TEST_F(CursValutarTest, PendingLineOfTheSameCurrencyIsReplacedOnlyInDateAndValue)
{
    TcursValutarFM *w = cursValutarFM();
    w->show();
    // The proposed date is that of the database server, not of the local machine.
    EXPECT_EQ(w->dataEB->text(), utilityFM()->dataServer.date().toString("dd.MM.yyyy"));
    linie(w, "10.01.2024", "EUR", "4,97");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes("Aceasta moneda are o valoare in lista. Inlocuiti cu noua valoare?");
        // The yes replaces the date and the value of the EUR line but not its reference currency:
        // USD is typed here, and the line still shows RON at the end. The list is matched by
        // currency, so a different date does not make a second line.
        linie(w, "11.01.2024", "EUR", "0,2", "USD");
        dialogs.answerNo("Aceasta moneda are o valoare in lista.");
        // After a no, both 12.01.2024 and 9 are dropped and the line keeps what the yes gave it.
        linie(w, "12.01.2024", "EUR", "9");
    }
    ASSERT_EQ(w->ListView1->itemCount(), 1);
    EXPECT_EQ(w->ListView1->text(0, 0), "11.01.2024");
    EXPECT_EQ(w->ListView1->text(0, 1), "EUR");
    EXPECT_EQ(w->ListView1->text(0, 2), "Euro");
    EXPECT_EQ(w->ListView1->text(0, 3), "0,2");
    EXPECT_EQ(w->ListView1->text(0, 4), "RON");
}

TEST_F(CursValutarTest, AddingALineNeedsDateValueAndTwoDifferentCurrencies)
{
    TcursValutarFM *w = cursValutarFM();
    w->show();
    // Each case spoils one input of an otherwise valid line, so the message names exactly that
    // input. The single space as a date shows that blanks count as empty.
    struct Caz
    {
        const char *data;
        const char *moneda;
        const char *referinta;
        const char *valoare;
        const char *mesaj;
    } cazuri[] = {
        {" ", "EUR", "RON", "1", "Completati Data."},
        {"10.01.2024", "EUR", "RON", "", "Completati Valoarea."},
        {"10.01.2024", "", "RON", "1", "Selectati Moneda."},
        {"10.01.2024", "EUR", "", "1", "Selectati Moneda de referinta."},
        {"10.01.2024", "EUR", "EUR", "1", "Selectati Monede diferite."},
    };
    for (const Caz &c : cazuri) {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(c.mesaj, platform::ui::Ok, "Mesaj");
        w->dataEB->setText(c.data);
        // An empty code in the table means no selection. The box has to be cleared explicitly,
        // because it keeps the choice made by the previous case.
        if (*c.moneda)
            w->monedaDBLCB->setKeyValue(c.moneda);
        else
            w->monedaDBLCB->setCurrentIndex(-1);
        if (*c.referinta)
            w->referintaDBLCB->setKeyValue(c.referinta);
        else
            w->referintaDBLCB->setCurrentIndex(-1);
        w->valoareEB->setText(c.valoare);
        w->okBBClick();
    }
    EXPECT_EQ(w->ListView1->itemCount(), 0);
}

TEST_F(CursValutarTest, SaveStoresNewRatesKeepsEqualOnesAndAsksBeforeReplacing)
{
    // The INSERT has no column list, so it depends on the column order: currency, date, value,
    // reference currency.
    company.exec("INSERT INTO cursvalutar VALUES ('EUR', '2024-01-10', 4.97, 'RON'), ('USD', '2024-01-10', 4.5, "
                 "'RON')");
    TcursValutarFM *w = cursValutarFM();
    w->show();
    linie(w, "10.01.2024", "EUR", "4,970000"); // the same value: nothing written, no question
    linie(w, "11.01.2024", "HUF", "0,012409");
    // The stored rate for that day is 4.5, so this is the line that raises the question.
    linie(w, "10.01.2024", "USD", "4,6");
    {
        testsupport::ScriptedDialogs dialogs;
        // The text gives the stored rate and not the typed one. The question comes for the last of
        // three lines, when the first two have already been dealt with.
        dialogs.answerNo("La data 10.01.2024 exista salvat cursul de 1USD = 4,5 RON .\nSalvati noua valoare peste "
                         "valoarea existenta?");
        w->salvBBClick();
    }
    // The last line was declined: the others are written, the list stays whole.
    EXPECT_EQ(cursuri(), "EUR 2024-01-10 4.97 RON, USD 2024-01-10 4.5 RON, HUF 2024-01-11 0.012409 RON");
    // The list is emptied only after a complete save, so after a no all three lines stay and can
    // be saved again.
    EXPECT_EQ(w->ListView1->itemCount(), 3);

    {
        testsupport::ScriptedDialogs dialogs;
        // On the second save EUR and HUF equal what is stored and pass without a question, which
        // leaves only the one about USD. A part of the message is enough to match it.
        dialogs.answerYes("exista salvat cursul de 1USD = 4,5 RON");
        dialogs.expect("Salvare realizata.", platform::ui::Ok, "");
        w->salvBBClick();
    }
    EXPECT_EQ(cursuri(), "EUR 2024-01-10 4.97 RON, USD 2024-01-10 4.6 RON, HUF 2024-01-11 0.012409 RON");
    EXPECT_EQ(w->ListView1->itemCount(), 0);
    EXPECT_EQ(w->dataEB->text(), "");
    EXPECT_EQ(w->ListView2->itemCount(), 3);
    EXPECT_EQ(w->ListView2->text(0, 0), "11.01.2024"); // newest first
}

TEST_F(CursValutarTest, AFailedInsertStopsTheSaveAndKeepsThePendingList)
{
    // The limit lets EUR at 4.97 and USD at 4.5 through and refuses HUF at 150, which stands
    // between them in the list.
    company.exec("ALTER TABLE cursvalutar ADD CONSTRAINT ck_test CHECK (valoare < 100)");
    TcursValutarFM *w = cursValutarFM();
    w->show();
    linie(w, "10.01.2024", "EUR", "4,97");
    linie(w, "10.01.2024", "HUF", "150");
    linie(w, "10.01.2024", "USD", "4,5");
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Eroare la salvarea cursului valutar.", platform::ui::Ok, "Mesaj atentionare");
    // The user sees a message and the exception still reaches the caller, so the dialog must be
    // scripted and the throw expected as well.
    EXPECT_THROW(w->salvBBClick(), platform::DbError);
    EXPECT_TRUE(dialogs.seen().value(0).contains("ck_test")) << dialogs.seen().value(0).toStdString();
    // The line before the failure stays stored, and USD, after it, was not tried. The lines are
    // therefore not written as one all-or-nothing step. Since the list is kept whole, a later save
    // would find EUR equal and pass over it.
    EXPECT_EQ(cursuri(), "EUR 2024-01-10 4.97 RON");
    EXPECT_EQ(w->ListView1->itemCount(), 3);
}

TEST_F(CursValutarTest, RecentListHoldsTheSevenNewestDaysWithRates)
{
    TcursValutarFM *w = cursValutarFM();
    w->show();
    // With no rates at all the list holds one row with a text, so a count of 1 does not mean that
    // there is a rate.
    ASSERT_EQ(w->ListView2->itemCount(), 1);
    EXPECT_EQ(w->ListView2->text(0, 0), "Nu exista valori");

    // Eight days, 2 to 16 January in steps of two, with two currencies each. The seven newest days
    // that have rates start on the 4th, which gives 14 rows. Counting back seven calendar days
    // from the 16th would find fewer.
    for (int zi = 1; zi <= 8; ++zi) {
        company.exec("INSERT INTO cursvalutar VALUES ('EUR', :d, 4.9, 'RON'), ('USD', :d, 4.5, 'RON')",
                     {{"d", QDate(2024, 1, zi * 2)}});
    }
    // The rows were added directly to the database, so the list has to be loaded again by hand.
    w->incarcaUltimeleCursuri();
    ASSERT_EQ(w->ListView2->itemCount(), 14);
    EXPECT_EQ(w->ListView2->text(0, 0), "16.01.2024");
    EXPECT_EQ(w->ListView2->text(0, 2), "Dolar american"); // by description within a day
    EXPECT_EQ(w->ListView2->text(13, 0), "04.01.2024");
}

TEST_F(CursValutarTest, ValueBoxTakesDigitsAndShowsSixDecimals)
{
    TcursValutarFM *w = cursValutarFM();
    w->show();
    w->valoareEBEnter();
    // The point is turned into the decimal comma while typing, and a leading minus is accepted.
    QTest::keyClicks(w->valoareEB, "-4.5");
    EXPECT_EQ(w->valoareEB->text(), "-4,5");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Accepta numai CIFRE !", platform::ui::Ok, "Mesaj atentionare");
        // A letter brings the message and is not added; the text before it stays.
        QTest::keyClicks(w->valoareEB, "a");
    }
    EXPECT_EQ(w->valoareEB->text(), "-4,5");
    // Leaving the box rounds to six decimals: 4,97123456 becomes 4,971235.
    w->valoareEB->setText("4,97123456");
    w->valoareEBExit();
    EXPECT_EQ(w->valoareEB->text(), "4,971235");
    // A short value is left as it is and not padded to 5,000000.
    w->valoareEB->setText("5");
    w->valoareEBExit();
    EXPECT_EQ(w->valoareEB->text(), "5");
}

TEST_F(CursValutarTest, ValueIsTakenFromTheFeedPerUnitOfTheNewestDay)
{
    TcursValutarFM *w = cursValutarFM();
    w->show();
    // The daily file has a single day; from the yearly ones the last day counts. HUF arrives
    // already divided by its multiplier of 100 and is shown with a decimal comma, so 0.012409
    // appears as 0,012409.
    struct Caz
    {
        const char *fisier;
        const char *moneda;
        const char *valoare;
    } cazuri[] = {
        {"nbrfxrates-2022-06-17.xml", "EUR", "4,9472"},
        {"nbrfxrates-2022-06-17.xml", "HUF", "0,012409"},
        {"oca/nbrfxrates2023.xml", "USD", "4,4958"},
        {"oca/nbrfxrates2023.xml", "HUF", "0,012995"},
        {"oca/nbrfxrates2024.xml", "EUR", "4,9767"},
    };
    for (const Caz &c : cazuri) {
        seteazaFlux("file://" + kExemple + "/" + c.fisier);
        w->monedaDBLCB->setKeyValue(c.moneda);
        w->referintaDBLCB->setKeyValue("RON");
        // Emptying the box first makes sure that a value left by the previous case cannot pass for
        // a fetched one.
        w->valoareEB->clear();
        w->Image1Click();
        EXPECT_EQ(w->valoareEB->text(), c.valoare) << c.fisier << " " << c.moneda;
        EXPECT_FALSE(w->Label6->isHidden());
    }
    // Only the box is filled: nothing is stored until the user saves.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cursvalutar"), "0");
}

TEST_F(CursValutarTest, AFeedThatCannotBeFetchedOrReadIsToldAndChangesNothing)
{
    TcursValutarFM *w = cursValutarFM();
    w->show();
    w->monedaDBLCB->setKeyValue("EUR");
    w->referintaDBLCB->setKeyValue("RON");
    // A value that the failed attempts below must leave in the box.
    w->valoareEB->setText("4,1");
    // Three ways to fail: a file that does not exist, a file that is not a rate feed, and an
    // address where the connection is expected to be refused. All three give the user the same
    // opening message.
    for (const QString &adresa : {QString("file://" + kExemple + "/lipsa.xml"),
                                  QString("file://" MERIVALTO_SOURCE_DIR "/CMakeLists.txt"),
                                  QString("http://127.0.0.1:9/nbrfxrates.xml")}) {
        seteazaFlux(adresa);
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Aplicatia nu s-a putut conecta la site-ul BNR\r\n", platform::ui::Ok, "Atentionare");
        w->Image1Click();
        EXPECT_EQ(w->valoareEB->text(), "4,1") << adresa.toStdString();
    }
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cursvalutar"), "0");

    // The feed is only for rates against RON, and for a chosen currency.
    testsupport::ScriptedDialogs dialogs;
    // EUR as the reference currency is refused whatever currency is chosen, since the feed holds
    // values in RON.
    w->referintaDBLCB->setKeyValue("EUR");
    w->monedaDBLCB->setKeyValue("USD");
    dialogs.expect("Pentru a putea lua de pe internet cursul valutar selectati moneda RON", platform::ui::Ok,
                   "Atentionare");
    w->Image1Click();
    // The reference currency is still EUR here, so both conditions are broken. The message about
    // the missing currency shows that this check comes first.
    w->monedaDBLCB->setCurrentIndex(-1);
    dialogs.expect("Selectati moneda pentru care doriti cursul", platform::ui::Ok, "Atentionare");
    w->Image1Click();
}

TEST_F(CursValutarTest, LeavingWithPendingLinesAsksFirst)
{
    TcursValutarFM *w = cursValutarFM();
    w->show();
    linie(w, "10.01.2024", "EUR", "4,97");
    const QString intrebare = "Nu ati salvat cursurile preluate! Doriti sa inchideti fereastra fara salvare ?";
    {
        testsupport::ScriptedDialogs dialogs;
        // After a no the window stays open with its line.
        dialogs.answerNo(intrebare);
        w->iesireBBClick();
    }
    EXPECT_TRUE(w->isVisible());
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        w->iesireBBClick();
    }
    EXPECT_FALSE(w->isVisible());
    // Closing hides the window without destroying it, and even a yes leaves the pending line in
    // the list.
    EXPECT_EQ(w->ListView1->itemCount(), 1); // kept for the next opening
}

TEST_F(CursValutarTest, NewCurrencyIsAddedAndChosenInTheRateWindow)
{
    TcursValutarFM *w = cursValutarFM();
    w->show();
    // The hook is handed the dialog and plays the user's part while AdaugaMonedaNoua1Click() runs.
    // The checks after that call therefore see the state left once the dialog is done.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        auto *m = qobject_cast<TmonedaNouaFM *>(d);
        EXPECT_NE(m, nullptr);
        m->show();
        {
            testsupport::ScriptedDialogs dialogs;
            dialogs.expect("Completati ambele campuri", platform::ui::Ok, "Mesaj atentionare");
            // Only the code is filled in; the description is still empty, so the save must ask for
            // both.
            m->codValutaEB->setText("GBP");
            m->salveazaBBClick();
        }
        m->descrValutaEB->setText("Lira sterlina");
        m->salveazaBBClick();
        // A code already there is refused by the database, without a message.
        m->codValutaEB->setText("EUR");
        m->salveazaBBClick();
        // The list must still be usable after the refused insert. Moving to GBP leaves the dialog
        // on that row, although EUR was the last code typed.
        EXPECT_TRUE(m->valutaQ->locate("codvaluta", "GBP"));
        m->iesireBBClick();
        return 1;
    });
    w->AdaugaMonedaNoua1Click();
    // The dialog asks for no ordering number; a new currency gets 99, which the query joins to its
    // description.
    EXPECT_EQ(company.scalar("SELECT descrvaluta || ordine FROM valuta WHERE codvaluta = 'GBP'"), "Lira sterlina99");
    EXPECT_EQ(company.scalar("SELECT descrvaluta FROM valuta WHERE codvaluta = 'EUR'"), "Euro");
    // The rate window takes over the currency that the dialog stood on, not the code typed last.
    EXPECT_EQ(w->monedaDBLCB->keyValue(), "GBP");
}

TEST_F(CursValutarTest, GroupRatesAreKeptPerGroupAndNeedAGroup)
{
    // insertRow returns the generated key, which is used for choosing the group and for the
    // expected result.
    const QString g1 = company.insertRow("grupacurs", {{"dengrupacurs", "Grupa 1"}}, "idgrupacurs");
    const QString g2 = company.insertRow("grupacurs", {{"dengrupacurs", "Grupa 2"}}, "idgrupacurs");
    TcursValutarGrupeFM *w = cursValutarGrupeFM();
    w->show();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Selectati Grupa din care face parte.", platform::ui::Ok, "Mesaj");
        // No group has been chosen yet, so a line that is otherwise complete is refused.
        linie(w, "10.01.2024", "EUR", "5");
    }
    w->grupaCursDBLCB->setKeyValue(g1);
    linie(w, "10.01.2024", "EUR", "5,1");
    w->grupaCursDBLCB->setKeyValue(g2);
    // Same date and currency as the line before. In this window the group is part of what makes a
    // line distinct, so no question is asked and a second line is added.
    linie(w, "10.01.2024", "EUR", "5,2"); // another group: another line
    ASSERT_EQ(w->ListView1->itemCount(), 2);
    EXPECT_EQ(w->ListView1->text(1, 6), "Grupa 2");
    w->valoareEB->setText("5,123456");
    // The group window rounds to four decimals where the other window keeps six: 5,123456 becomes
    // 5,1235.
    w->valoareEBExit();
    EXPECT_EQ(w->valoareEB->text(), "5,1235");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Salvare realizata.");
        w->salvBBClick();
    }
    EXPECT_EQ(company.scalar("SELECT string_agg(idgrupacurs || ':' || trim_scale(valoare), ',' ORDER BY idgrupacurs) "
                             "FROM cursvalutargrupe"),
              g1 + ":5.1," + g2 + ":5.2");
    // Group rates go to a table of their own and leave the general rates alone.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cursvalutar"), "0");
    ASSERT_EQ(w->ListView2->itemCount(), 2);
    // The group is in column 5 of the recent list but in column 6 of the pending one. The names
    // are sorted before comparing, so the test does not depend on the order of two groups within
    // one day.
    QStringList grupe{w->ListView2->text(0, 5), w->ListView2->text(1, 5)};
    grupe.sort();
    EXPECT_EQ(grupe.join(','), "Grupa 1,Grupa 2");

    // With internet access held back the group window fetches nothing.
    company.exec("UPDATE setaridiverse SET valoarecurenta = 1 WHERE idsetaridiverse = 65");
    // A value typed by hand must survive the refused fetch, as the last check confirms.
    w->valoareEB->setText("7");
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Optiunea de acces la internet a fost dezactivata. Scrieti cursul fara sa il preluati automat de pe "
                   "internet.",
                   platform::ui::Ok, "Atentionare");
    w->Image1Click();
    EXPECT_EQ(w->valoareEB->text(), "7");
}

} // namespace
