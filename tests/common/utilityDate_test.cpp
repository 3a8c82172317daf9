// Dates: the boxes' "dd.mm.yyyy", the "yyyy-m-d" bound to date parameters,
// day arithmetic and the server's clock.
#include "utilityFixture.h"

#include "platform/ui/instances.h"

#include <QDateTime>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// Checks date conversion and day arithmetic without a database, then the server's clock through a
// second fixture that has one. Bad input is handled in three ways that callers must keep apart:
// convertesteDataPentruSql throws, adaugaZileLaData returns an invalid QDateTime and
// calculeazaZileIntreDate returns 0. Instances are destroyed after a test in the first fixture, so
// the next one does not inherit them.
class UtilityDate : public ::testing::Test {
protected:
    void TearDown() override { platform::ui::destroyAllInstances(); }
};

TEST_F(UtilityDate, SqlDatesHaveNoLeadingZerosAndBadDatesRaise)
{
    TutilityFM *u = utilityFM();
    // Starts from a foreign date format; the conversion has to work regardless and leave
    // dd.MM.yyyy behind.
    platform::formatSettings().dateSeparator = QLatin1Char('/');
    platform::formatSettings().shortDateFormat = QStringLiteral("MM/dd/yyyy");
    const QPair<QString, QString> date[] = {{"05.03.2024", "2024-3-5"},
                                            {"5.1.2023", "2023-1-5"},
                                            {"01.05.2024", "2024-5-1"},
                                            {"31.12.1999", "1999-12-31"},
                                            {" 29.02.2024 ", "2024-2-29"}};
    for (const auto &d : date)
        EXPECT_EQ(u->convertesteDataPentruSql(d.first), d.second) << d.first.toStdString();
    // The process keeps the program's date format afterwards.
    EXPECT_EQ(platform::formatSettings().dateSeparator, QLatin1Char('.'));
    EXPECT_EQ(platform::formatSettings().shortDateFormat, "dd.MM.yyyy");

    for (const QString text :
         {"", "30.02.2024", "2024-03-05", "5/3/2024", "05.03.24", "abc", "32.01.2024", "1.13.2024"})
        EXPECT_THROW(u->convertesteDataPentruSql(text), std::invalid_argument) << text.toStdString();
}

TEST_F(UtilityDate, DaysAddedAndBetween)
{
    TutilityFM *u = utilityFM();
    EXPECT_EQ(u->adaugaZileLaData(10, "25.12.2023"), QDateTime(QDate(2024, 1, 4), QTime(0, 0)));
    EXPECT_EQ(u->adaugaZileLaData(-1, "01.03.2024"), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(u->adaugaZileLaData(1, "31.12.2023 23:15"), QDateTime(QDate(2024, 1, 1), QTime(23, 15)));
    // The year-first form is accepted here, time included, while convertesteDataPentruSql refuses
    // 2024-03-05.
    EXPECT_EQ(u->adaugaZileLaData(2, "2024-03-05 10:20:30"), QDateTime(QDate(2024, 3, 7), QTime(10, 20, 30)));
    EXPECT_FALSE(u->adaugaZileLaData(5, "x").isValid());
    EXPECT_FALSE(u->adaugaZileLaData(5, "31.02.2024").isValid());

    EXPECT_EQ(u->calculeazaZileIntreDate("10.03.2024", "01.03.2024"), 9);
    EXPECT_EQ(u->calculeazaZileIntreDate("01.03.2024", "10.03.2024"), -9);
    // The result is first minus second: 365 days to 28.02.2024, then 2 more across the leap day,
    // give 367.
    EXPECT_EQ(u->calculeazaZileIntreDate("01.03.2024", "28.02.2023"), 367);
    EXPECT_EQ(u->calculeazaZileIntreDate("x", "01.01.2024"), 0);
    EXPECT_EQ(u->calculeazaZileIntreDate("01.01.2024", ""), 0);
}

class UtilityDateServer : public UtilityBdTest { };

TEST_F(UtilityDateServer, TodayAndTheTimeComeFromTheServer)
{
    // Fills the dataServer field, so it has to run first; the check below holds while both clocks
    // show the same day.
    u->citesteDataServer();
    EXPECT_EQ(u->dataServer.date(), QDate::currentDate());
    // The hour has no leading zero but the minutes do: 9:05 fits, 09:05 does not.
    static const QRegularExpression oraMinute(QStringLiteral("^([1-9]|1[0-9]|2[0-3]|0):[0-5][0-9]$"));
    EXPECT_TRUE(oraMinute.match(u->citesteOraServer()).hasMatch()) << u->citesteOraServer().toStdString();

    const QDate azi = QDate::currentDate();
    EXPECT_TRUE(u->esteDataCurenta(azi.toString("dd.MM.yyyy")));
    EXPECT_FALSE(u->esteDataCurenta(azi.addDays(-1).toString("dd.MM.yyyy")));
    // Unpadded text such as 5.3.2024 must be refused. With day and month both from 10 up, padded
    // and unpadded text are equal, so the second condition keeps the test from failing then.
    EXPECT_FALSE(u->esteDataCurenta(QStringLiteral("%1.%2.%3").arg(azi.day()).arg(azi.month()).arg(azi.year()))
                 && (azi.day() < 10 || azi.month() < 10));
}

} // namespace
