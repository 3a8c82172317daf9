// The pattern every window test follows: build the window on a company
// database of its own, fill its boxes, fire its handlers, answer its questions
// through the scripted dialogs, then check the rows.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/keyfilters.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A small window in the shape of the program's own: boxes, a save button,
// a question before saving, one transaction, a message after.
class TprobaFM : public platform::ui::Form
{
public:
    explicit TprobaFM(platform::Database &db)
        : m_db(db)
    {
        auto *layout = new QFormLayout(this);
        denEB = new QLineEdit(this);
        sumaEB = new QLineEdit(this);
        salveazaBB = new QPushButton(QStringLiteral("Salveaza"), this);
        layout->addRow(QStringLiteral("Denumire"), denEB);
        layout->addRow(QStringLiteral("Suma"), sumaEB);
        layout->addRow(salveazaBB);
        onKeyPress(sumaEB, [](QChar &key) { platform::ui::filterDecimalKey(key); });
        connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    }

    void salveazaBBClick()
    {
        if (denEB->text().trimmed().isEmpty()) {
            platform::ui::message(QStringLiteral("Completati denumirea !"), QStringLiteral("Atentionare"));
            return;
        }
        if (!platform::ui::questionYesNo(QStringLiteral("Salvati documentul ?")))
            return;
        try {
            platform::Transaction t(m_db);
            platform::Query q(m_db);
            q.setSql(QStringLiteral("INSERT INTO proba (den, suma) VALUES (:pden, :psuma)"));
            q.setParam(QStringLiteral("pden"), denEB->text());
            q.setParam(QStringLiteral("psuma"), sumaEB->text().replace(QLatin1Char(','), QLatin1Char('.')));
            q.exec();
            t.commit();
        } catch (const platform::DbError &e) {
            platform::ui::error(QStringLiteral("Eroare la salvare !\r\n") + e.message());
            return;
        }
        platform::ui::message(QStringLiteral("Document salvat."));
    }

    QLineEdit *denEB;
    QLineEdit *sumaEB;
    QPushButton *salveazaBB;

private:
    platform::Database &m_db;
};

class FormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(db);
        company.exec("CREATE TABLE proba (id serial PRIMARY KEY, den varchar(20), suma numeric(15,2))");
    }

    testsupport::CompanyDatabase company;
    platform::Database db;
};

TEST_F(FormTest, SaveAsksFirstAndWritesTheRow)
{
    TprobaFM w(db);
    w.denEB->setText("Factura 1");
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Accepta numai CIFRE !") // the "x"
        .answerYes("Salvati documentul ?")
        .expect("Document salvat.");
    // Typed keys reach the filter through the window's event filter.
    QTest::keyClicks(w.sumaEB, "12.5x");
    EXPECT_EQ(w.sumaEB->text(), "12,5");
    w.salveazaBB->click();
    dialogs.verify();

    EXPECT_EQ(company.scalar("SELECT den || '|' || suma FROM proba"), "Factura 1|12.50");
}

TEST_F(FormTest, AnsweringNoOrFailingSavesNothing)
{
    TprobaFM w(db);
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Completati denumirea !", platform::ui::Ok, "Atentionare");
    w.salveazaBBClick();

    w.denEB->setText("Doc");
    dialogs.answerNo("Salvati documentul ?");
    w.salveazaBBClick();

    w.denEB->setText("un text mult prea lung pentru coloana");
    dialogs.answerYes("Salvati documentul ?").expect("Eroare la salvare !\r\n", platform::ui::Ok, "Eroare");
    w.salveazaBBClick();
    dialogs.verify();

    EXPECT_EQ(company.scalar("SELECT count(*) FROM proba"), "0");
}

TEST(Dialogs, ModalShowingGoesThroughTheHook)
{
    platform::ui::Form w;
    int shown = 0;
    testsupport::ModalHookGuard guard([&](QDialog *d) {
        ++shown;
        EXPECT_EQ(d, &w);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(platform::ui::showModal(&w), QDialog::Accepted);
    EXPECT_EQ(shown, 1);
}

} // namespace

namespace {

class TnumaraInchideriFM : public platform::ui::Form
{
public:
    int inchideri = 0;

protected:
    void FormClose(platform::ui::CloseAction &) override { ++inchideri; }
};

TEST(Form, ClosingRunsTheCloseHandlerOnce)
{
    TnumaraInchideriFM w;
    w.show();
    w.close();
    EXPECT_EQ(w.inchideri, 1);
    w.show();
    w.reject();
    EXPECT_EQ(w.inchideri, 2);
}

} // namespace
