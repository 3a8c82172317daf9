// The VAT rates window: adding, the refusals of deleting, closing and
// reopening from a date, the default mark.
#include "admin/tvaNou.h"

#include "app/calendar.h"
#include "app/calendarOKCancel.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The tests call the window's handlers directly and compare the stored rows. Modal dialogs are
// answered by hooks or scripts, which have to be set up before the handler that opens them is
// called.
class TvaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        platform::formatSettings() = utilityFM()->setariFormat;
        w = tvaNouFM();
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Without a final date the column is left out and the rate is open. The default mark is
    // likewise written only when asked for.
    QString cota(double valoare, const char *start, const char *final = nullptr, bool implicit = false)
    {
        QVariantMap v{{"cotatva", valoare}, {"datastart", start}};
        if (final)
            v.insert("datafinal", final);
        if (implicit)
            v.insert("implicit", 1);
        return company.insertRow("cotatva", v, "idcotatva");
    }
    // Gives a rate as one text, such as "19|2017-01-01|-|0": percentage, start, end, default mark.
    // concat_ws skips nulls, so coalesce is needed to keep the four places fixed.
    QString rand(const QString &id)
    {
        return company.scalar("SELECT concat_ws('|', trim_scale(cotatva), datastart, coalesce(datafinal::text, '-'), "
                              "coalesce(implicit, 0)) FROM cotatva WHERE idcotatva = :id",
                              {{"id", id.toInt()}});
    }
    // The OK/Cancel picker answers with this date, or is cancelled.
    testsupport::ModalHookGuard alegeData(QDate data)
    {
        // The date is captured by value because the hook runs after this function has returned.
        // The caller must keep the returned guard in a variable, since the hook lasts as long as
        // the guard. An invalid date stands for Cancel.
        return testsupport::ModalHookGuard([data](QDialog *d) {
            auto *c = qobject_cast<TcalendarOKCancelFM *>(d);
            EXPECT_NE(c, nullptr);
            if (!data.isValid()) {
                c->renuntaBBClick();
                return 0;
            }
            c->MonthCalendar1->setSelectedDate(data);
            c->okBBClick();
            return 1;
        });
    }

    testsupport::CompanyDatabase company;
    TtvaNouFM *w = nullptr;
};

TEST_F(TvaTest, RateIsAddedAsTypedFromThePickedDateAndMayRepeat)
{
    w->show();
    // The enter and exit handlers are called by hand in place of real focus changes. The exit
    // handler is the one that brings "9,5" to two decimals.
    w->tvaEBEnter();
    // The typed point must arrive as the decimal comma.
    QTest::keyClicks(w->tvaEB, "9.5");
    EXPECT_EQ(w->tvaEB->text(), "9,5");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("TVA-ul accepta numai CIFRE !", platform::ui::Ok, "Mesaj");
        // The refused sign leaves the text as it was, so the exit handler still finds "9,5".
        QTest::keyClicks(w->tvaEB, "%");
    }
    w->tvaEBExit();
    EXPECT_EQ(w->tvaEB->text(), "9,50");
    {
        testsupport::ModalHookGuard calendar([](QDialog *d) {
            calendarFM()->MonthCalendar1->setSelectedDate(QDate(2024, 2, 1));
            // This click must open the plain calendar and not the OK/Cancel picker; for another
            // dialog the hook answers 0.
            return d == calendarFM() ? 1 : 0;
        });
        w->dataEBClick();
    }
    EXPECT_EQ(w->dataEB->text(), "01.02.2024");
    w->implicitCB->setChecked(true);
    w->salvBBClick();
    EXPECT_EQ(w->tvaEB->text(), "");
    // The same percentage again: a second row, default as well.
    w->tvaEB->setText("9,50");
    // Just the percentage was typed again. The date and the default tick survive the first save,
    // which is why both stored rows read "2024-02-01 1".
    w->salvBBClick();
    EXPECT_EQ(company.scalar("SELECT string_agg(trim_scale(cotatva) || ' ' || datastart || ' ' || implicit, ',') "
                             "FROM cotatva"),
              "9.5 2024-02-01 1,9.5 2024-02-01 1");
    EXPECT_EQ(w->tvaQ->recordCount(), 2);

    // An empty rate does nothing; a start date that is no date stops before the insert.
    w->salvBBClick();
    w->tvaEB->setText("19");
    w->dataEB->clear();
    // The rate is valid here, so the empty date alone causes the exception, and the count shows
    // that no half-filled row was written.
    EXPECT_THROW(w->salvBBClick(), std::invalid_argument);
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cotatva"), "2");
}

TEST_F(TvaTest, ARateUsedByAProductOrTheLastRateIsNotDeleted)
{
    const QString folosita = cota(19, "2017-01-01");
    const QString libera = cota(5, "2017-01-01");
    // The product refers to the rate by its id, and that link is what blocks the deletion.
    company.insertRow("nomenclator", {{"cod", "P1"}, {"idcotatva", folosita.toInt()}}, "idreper");
    w->show();
    ASSERT_TRUE(w->tvaQ->locate("idcotatva", folosita.toInt()));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Aceasta cota de TVA este atasata la cel putin un reper.\nNu poate fi stearsa.",
                       platform::ui::Ok, "");
        w->StergevaloareTVA1Click();
    }
    ASSERT_TRUE(w->tvaQ->locate("idcotatva", libera.toInt()));
    // An unused rate goes without a message as long as another one remains.
    w->StergevaloareTVA1Click();
    EXPECT_EQ(company.scalar("SELECT string_agg(idcotatva::text, ',') FROM cotatva"), folosita);

    // The last rate stays even when no product uses it.
    company.exec("DELETE FROM nomenclator");
    w->tvaQ->first();
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Lista cotelor de TVA nu poate fi goala !", platform::ui::Ok, "");
    w->StergevaloareTVA1Click();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cotatva"), "1");
}

TEST_F(TvaTest, RateIsClosedAndReopenedFromADate)
{
    const QString id = cota(19, "2017-01-01");
    // A second rate gives the list another row to land on, so the later recNo check can notice a
    // selection lost after the change.
    cota(5, "2017-01-01");
    w->show();
    ASSERT_TRUE(w->tvaQ->locate("idcotatva", id.toInt()));
    const int randCurent = w->tvaQ->recNo();
    {
        auto hook = alegeData(QDate(2016, 6, 30)); // before its start: accepted
        w->InchidecotaTVA1Click();
    }
    EXPECT_EQ(calendarOKCancelFM()->windowTitle(), "Inchide cota de TVA incepand cu data");
    EXPECT_EQ(rand(id), "19|2017-01-01|2016-06-30|0");
    EXPECT_EQ(w->tvaQ->recNo(), randCurent);
    // The end date set by closing also governs the validity lookup, not just the list.
    EXPECT_FALSE(utilityFM()->esteCotaTvaValabila("19", "01.01.2024"));
    {
        auto hook = alegeData(QDate()); // cancelled: unchanged
        // Cancel must leave both dates alone, so the rate is still closed.
        w->DeschidecotaTVA1Click();
    }
    EXPECT_EQ(rand(id), "19|2017-01-01|2016-06-30|0");
    {
        auto hook = alegeData(QDate(2024, 3, 1));
        // Reopening rewrites the same row: the start becomes the picked date and the end is
        // emptied. The earlier period is not kept, so 29.02.2024, one day before the new start, is
        // no longer valid although the rate first began in 2017.
        w->DeschidecotaTVA1Click();
    }
    EXPECT_EQ(rand(id), "19|2024-03-01|-|0");
    EXPECT_TRUE(utilityFM()->esteCotaTvaValabila("19", "01.03.2024"));
    EXPECT_FALSE(utilityFM()->esteCotaTvaValabila("19", "29.02.2024"));

    // The default mark, with the menu offering only the change that applies.
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->implicitDaMI->isEnabled());
    EXPECT_FALSE(w->implicitNuMI->isEnabled());
    w->implicitDaMIClick();
    EXPECT_EQ(rand(id), "19|2024-03-01|-|1");
    // The handler runs again because the states of the actions are worked out from the row when
    // the menu opens, not when the mark changes.
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->implicitDaMI->isEnabled());
    EXPECT_TRUE(w->implicitNuMI->isEnabled());
    w->implicitNuMIClick();
    EXPECT_EQ(rand(id), "19|2024-03-01|-|0");
}

} // namespace
