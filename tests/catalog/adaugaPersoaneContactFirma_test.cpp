// The contact persons of a partner: adding, correcting, excluding and showing
// again, the date boxes, and the partner window's button that opens the dialog.
#include "catalog/adaugaPersoaneContactFirma.h"
#include "catalog/prelClienti.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Exercises the dialog that keeps a partner's contact persons, alone and as opened from the
// partner window. The dialog is first told which partner it works for, then its boxes are filled
// and its handlers called directly, and the result is read from the table as one line of text.
// Saving adds a person or, in modify mode, updates the selected one; excluding only hides a person
// from the list. Each test starts with a new partner, and all window instances are destroyed at
// its end.
class PersoaneContactTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database must be connected before the dialog is created at the end of SetUp. The
        // user name, connection flag and date formats stand in for what a login would have set.
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        platform::formatSettings() = utilityFM()->setariFormat;
        idFirma = company.insertRow("firma", {{"denfirma", "ALFA SRL"}, {"adrfirma", "STR. MARE 1"},
                                              {"nrregcom", "J12/3/2001"}},
                                    "idfirma")
                      .toInt();
        w = adaugaPersoaneContactFirmaFM();
    }
    // Destroying the instances makes the next test start with new windows, without texts, ticks or
    // modify mode left over. w must not be used after this.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    void deschide()
    {
        // The partner has to be set before the dialog is shown, since its list holds that
        // partner's persons.
        w->pregatesteFirma(idFirma, "ALFA SRL", "STR. MARE 1", "J12/3/2001");
        w->show();
    }
    void completeaza(const QString &functia, const QString &nume, const QString &telefon, const QString &email,
                     const QString &card)
    {
        w->functiaEB->setText(functia);
        w->numeEB->setText(nume);
        w->telefonEB->setText(telefon);
        w->emailEB->setText(email);
        w->cardFidelitateEB->setText(card);
    }
    QString persoane()
    {
        return company.scalar(
            "SELECT string_agg(concat_ws('|', coalesce(functia, '<null>'), coalesce(numeprenume, '<null>'), "
            "coalesce(telefon, '<null>'), coalesce(email, '<null>'), coalesce(cardfidelitate, '<null>'), "
            "coalesce(cardfidelitatedataatribuire::text, '<null>'), coalesce(datanastere::text, '<null>'), "
            "coalesce(notificaresold, 0), coalesce(nuafisa, 0)), ' ; ' ORDER BY idfirmapersoanecontact) "
            "FROM firmapersoanecontact WHERE idfirma = :f",
            {{"f", idFirma}});
    }

    testsupport::CompanyDatabase company;
    int idFirma = 0;
    TadaugaPersoaneContactFirmaFM *w = nullptr;
};

TEST_F(PersoaneContactTest, PersonsAreAddedWithEmptyBoxesAsNullAndCorrectedInPlace)
{
    deschide();
    EXPECT_EQ(w->firmaLL->text(), "ALFA SRL");
    completeaza("Director", "", " ", "", ""); // a function alone is not a person
    w->salveazaBBClick();
    EXPECT_EQ(persoane(), "");

    // The blanks around the function are trimmed on saving, and the empty e-mail box is stored as
    // NULL, not as an empty text.
    completeaza(" Director ", "Ion Pop", "0722", "", "C1");
    // This box is the date the loyalty card was given; the birth date has its own box below.
    w->dataEB->setText("01.02.2024");
    w->dataNastereEB->setText("15.06.1985");
    w->notificareSoldCB->setChecked(true);
    w->salveazaBBClick();
    // The same card again is accepted; boxes keep their texts after a save.
    EXPECT_EQ(w->numeEB->text(), "Ion Pop");
    completeaza("", "Ana Pop", "", "ana@alfa.ro", "C1");
    // The boxes kept the first person's values, so the dates and the notice tick must be cleared
    // by hand or they would be saved for Ana as well.
    w->dataEB->clear();
    w->dataNastereEB->clear();
    w->notificareSoldCB->setChecked(false);
    w->salveazaBBClick();
    EXPECT_EQ(persoane(), "Director|Ion Pop|0722|<null>|C1|2024-02-01|1985-06-15|1|0 ; "
                          "<null>|Ana Pop|<null>|ana@alfa.ro|C1|<null>|<null>|0|0");
    EXPECT_EQ(w->persoaneContactQ->recordCount(), 2);

    // Modify mode fills the boxes from the selected person and updates it.
    ASSERT_TRUE(w->persoaneContactQ->locate("numeprenume", "Ion Pop"));
    w->modificaCB->setChecked(true);
    // setChecked does not emit clicked, so the handler that fills the boxes is called explicitly,
    // here and after the other ticks.
    w->modificaCBClick();
    EXPECT_EQ(w->salveazaBB->text(), "M O D I F I C A");
    EXPECT_EQ(w->telefonEB->text(), "0722");
    EXPECT_EQ(w->dataNastereEB->text(), "15.06.1985");
    EXPECT_TRUE(w->notificareSoldCB->isChecked());
    EXPECT_TRUE(w->modificaCB->font().bold());
    w->telefonEB->setText("0733");
    w->salveazaBBClick();
    EXPECT_TRUE(persoane().startsWith("Director|Ion Pop|0733|"));
    // Still two persons, so the save in modify mode changed the selected row and added none.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firmapersoanecontact"), "2");

    // Leaving modify mode empties five boxes; the dates and the notice box stay.
    w->modificaCB->setChecked(false);
    w->modificaCBClick();
    EXPECT_EQ(w->salveazaBB->text(), "S A L V E A Z A");
    EXPECT_FALSE(w->modificaCB->font().bold());
    EXPECT_EQ(w->numeEB->text(), "");
    EXPECT_EQ(w->dataNastereEB->text(), "15.06.1985");
    EXPECT_TRUE(w->notificareSoldCB->isChecked());

    // A date box that holds no date stops the save.
    w->numeEB->setText("Dan");
    // The text has the right form but February has no 31st. The exception reaches the caller
    // before anything is written, so the count stays at two.
    w->dataEB->setText("31.02.2024");
    EXPECT_THROW(w->salveazaBBClick(), std::invalid_argument);
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firmapersoanecontact"), "2");
}

TEST_F(PersoaneContactTest, ModifyModeWithAnEmptyListAddsAPerson)
{
    deschide();
    // There is no person to modify, so the save falls back to adding one even though modify mode
    // is on.
    w->modificaCB->setChecked(true);
    w->modificaCBClick();
    completeaza("", "Ion", "", "", "");
    w->salveazaBBClick();
    EXPECT_EQ(company.scalar("SELECT numeprenume FROM firmapersoanecontact"), "Ion");
}

TEST_F(PersoaneContactTest, AnExcludedPersonLeavesTheListAndCanBeShownAgain)
{
    company.insertRow("firmapersoanecontact", {{"idfirma", idFirma}, {"numeprenume", "Ion"}}, "idfirmapersoanecontact");
    company.insertRow("firmapersoanecontact", {{"idfirma", idFirma}, {"numeprenume", "Ana"}, {"functia", "Z"}},
                      "idfirmapersoanecontact");
    deschide();
    ASSERT_EQ(w->persoaneContactQ->recordCount(), 2);
    ASSERT_TRUE(w->persoaneContactQ->locate("numeprenume", "Ion"));
    // The popup handler enables just one of the two actions, according to the selected person's
    // state, so it must run again after each change of row.
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->excludeMI->isEnabled());
    EXPECT_FALSE(w->afiseazaMI->isEnabled());
    w->excludeMIClick();
    // The excluded person is still in the table; the list leaves the row out until the box below
    // asks for everyone.
    EXPECT_EQ(w->persoaneContactQ->recordCount(), 1);

    w->nuAfisaCB->setChecked(true);
    w->nuAfisaCBClick();
    ASSERT_EQ(w->persoaneContactQ->recordCount(), 2);
    ASSERT_TRUE(w->persoaneContactQ->locate("numeprenume", "Ion"));
    QFont font;
    QColor culoare(Qt::black);
    // The draw handler receives the row number and may change the colour passed in. Starting from
    // black shows that the red comes from the excluded state.
    w->persoaneContactDBGDrawColumnCell(w->persoaneContactQ->recNo(), font, culoare);
    EXPECT_EQ(culoare, QColor(Qt::red));
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->afiseazaMI->isEnabled());
    EXPECT_FALSE(w->excludeMI->isEnabled());
    w->afiseazaMIClick();
    // Showing a person again sets nuafisa back to NULL, the value of a person who was never
    // excluded, and not to 0.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firmapersoanecontact WHERE nuafisa IS NULL"), "2");
    EXPECT_EQ(w->persoaneContactQ->field("numeprenume").asString(), "Ion"); // still on the same person
}

TEST_F(PersoaneContactTest, DateBoxesOpenThePickerAndCanOnlyBeErased)
{
    deschide();
    // The hook takes the place of the user in the calendar: it picks 6 May 2024 and returns 1, so
    // the date is taken over.
    testsupport::ModalHookGuard calendar([](QDialog *) {
        calendarFM()->MonthCalendar1->setSelectedDate(QDate(2024, 5, 6));
        return 1;
    });
    // A typed digit does not reach the box; it opens the calendar, and the chosen date becomes the
    // whole text.
    QTest::keyClicks(w->dataEB, "1");
    EXPECT_EQ(w->dataEB->text(), "06.05.2024");
    w->dataEB->setCursorPosition(w->dataEB->text().size());
    // Backspace is the exception among the keys: it erases one character without opening the
    // calendar, so 06.05.2024 becomes 06.05.202.
    QTest::keyClick(w->dataEB, Qt::Key_Backspace);
    EXPECT_EQ(w->dataEB->text(), "06.05.202");
    w->dataEB->clear();
    w->dataNastereEBClick();
    EXPECT_EQ(w->dataNastereEB->text(), "06.05.2024");
}

TEST_F(PersoaneContactTest, PartnerWindowOpensTheDialogOnItsCurrentPartnerAndRereadsItsPersons)
{
    company.insertRow("firmapersoanecontact", {{"idfirma", idFirma}, {"numeprenume", "Exclus"}, {"nuafisa", 1}},
                      "idfirmapersoanecontact");
    TprelClientiFM *parteneri = prelClientiFM();
    parteneri->show();
    ASSERT_TRUE(parteneri->listaFirmeQ->locate("idfirma", idFirma));
    // The partner's only person is excluded, so the partner window starts with an empty list
    // although a row exists.
    EXPECT_EQ(parteneri->persoaneContactQ->recordCount(), 0);
    // The hook runs while the partner window waits for the dialog. It checks that this is the
    // fixture's own instance, prepared for the current partner, then adds a person and leaves.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        EXPECT_EQ(d, w);
        EXPECT_EQ(w->idFirma, idFirma);
        EXPECT_EQ(w->adrFirmaLL->text(), "STR. MARE 1");
        EXPECT_EQ(w->nrRegComLL->text(), "J12/3/2001");
        w->show();
        completeaza("Sef", "Nou", "", "", "");
        w->salveazaBBClick();
        w->iesireBBClick();
        return 0;
    });
    parteneri->adaugaPersoanaBBClick();
    // The new person appears without any refresh from the test, so the partner window reads its
    // persons again once the dialog closes. Showing all persons below adds the excluded one, which
    // makes two.
    EXPECT_EQ(parteneri->persoaneContactQ->recordCount(), 1);
    parteneri->afiseazaToatePersoaneleCB->setChecked(true);
    parteneri->afiseazaToatePersoaneleCBClick();
    EXPECT_EQ(parteneri->persoaneContactQ->recordCount(), 2);
}

} // namespace
