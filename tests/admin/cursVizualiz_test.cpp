// The exchange-rate listings: the period with both ends included, the refusals
// of empty dates, sorting by a column title, and the group twin.
#include "admin/cursVizualiz.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class CursVizualizTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        company.exec("INSERT INTO valuta (codvaluta, descrvaluta) VALUES ('EUR', 'Euro'), ('USD', 'Dolar american'), "
                     "('CHF', 'Franc elvetian')");
        company.exec("INSERT INTO cursvalutar VALUES ('EUR', '2024-03-01', 4.97, 'RON'), "
                     "('USD', '2024-03-01', 4.58, 'RON'), ('CHF', '2024-03-02', 5.20, 'RON'), "
                     "('EUR', '2024-03-03', 4.96, 'RON'), ('EUR', '2024-03-04', 4.95, 'RON')");
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // "date currency" of each listed row, in the order shown.
    static QString randuri(TcursVizualizBaza *w)
    {
        QStringList r;
        platform::Query *q = w->cursQ;
        for (q->first(); !q->eof(); q->next())
            r << q->field("datacurs").asDate().toString("dd") + " " + q->field("codvaluta").asString()
                     + (q->fieldIndex("dengrupacurs") >= 0 ? " " + q->field("dengrupacurs").asString() : QString());
        return r.join(',');
    }
    // The column of the grid under that title.
    static int coloana(TcursVizualizBaza *w, const QString &titlu)
    {
        for (int c = 0; c < w->DBGrid1->model()->columnCount(); ++c)
            if (w->DBGrid1->model()->headerData(c, Qt::Horizontal).toString() == titlu)
                return c;
        return -1;
    }

    testsupport::CompanyDatabase company;
};

TEST_F(CursVizualizTest, ThePeriodIsListedWithBothEndsAndSortedByTheClickedTitle)
{
    TcursVizualizFM *w = cursVizualizFM();
    w->show();
    w->delaEB->clear();
    w->panalaEB->clear();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Completati campul 'De la data'", platform::ui::Ok, "Mesaj atentionare");
        w->afiseazaBBClick();
    }
    // A title click before any listing does nothing.
    w->DBGrid1TitleClick(0);
    EXPECT_FALSE(w->cursQ->isActive());
    w->delaEB->setText("01.03.2024");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Completati campul 'Pana la data'", platform::ui::Ok, "Mesaj atentionare");
        w->afiseazaBBClick();
    }
    w->panalaEB->setText(" 03.03.2024 ");
    w->afiseazaBBClick();
    // By date, then by description ("Dolar american" before "Euro").
    EXPECT_EQ(randuri(w), "01 USD,01 EUR,02 CHF,03 EUR");

    w->DBGrid1TitleClick(coloana(w, "Moneda"));
    EXPECT_EQ(randuri(w), "02 CHF,01 EUR,03 EUR,01 USD");
    // A title without an order keeps the listing, even with the boxes changed since.
    w->panalaEB->setText("04.03.2024");
    w->DBGrid1TitleClick(coloana(w, "Referinta"));
    EXPECT_EQ(randuri(w), "02 CHF,01 EUR,03 EUR,01 USD");
    // A title with an order reads the boxes again.
    w->DBGrid1TitleClick(coloana(w, "Valoare (RON)"));
    EXPECT_EQ(randuri(w), "01 USD,04 EUR,03 EUR,01 EUR,02 CHF");
    w->DBGrid1TitleClick(coloana(w, "Data curs"));
    EXPECT_EQ(randuri(w), "01 EUR,01 USD,02 CHF,03 EUR,04 EUR");

    // A period without rates is an empty list; reopened, the window keeps its dates and lists nothing.
    w->delaEB->setText("01.01.2020");
    w->panalaEB->setText("31.01.2020");
    w->afiseazaBBClick();
    EXPECT_TRUE(w->cursQ->isEmpty());
    w->DBGrid1TitleClick(coloana(w, "Moneda"));
    EXPECT_TRUE(w->cursQ->isEmpty());
    w->close();
    w->show();
    EXPECT_FALSE(w->cursQ->isActive());
    EXPECT_EQ(w->delaEB->text(), "01.01.2020");
}

TEST_F(CursVizualizTest, TheGroupListingShowsTheGroupEmptyWhenItHasNoRow)
{
    const QString grupa = company.insertRow("grupacurs", {{"dengrupacurs", "Importuri"}}, "idgrupacurs");
    company.exec("INSERT INTO cursvalutargrupe VALUES ('EUR', '2024-03-01', 5.01, 'RON', :g), "
                 "('EUR', '2024-03-02', 5.02, 'RON', 999)",
                 {{"g", grupa.toInt()}});
    TcursVizualizGrupeFM *w = cursVizualizGrupeFM();
    w->show();
    w->delaEB->setText("01.03.2024");
    w->panalaEB->setText("31.03.2024");
    w->afiseazaBBClick();
    EXPECT_EQ(randuri(w), "01 EUR Importuri,02 EUR ");
    EXPECT_GE(coloana(w, "Grupa Curs"), 0);
}

} // namespace
