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

namespace {

// A number box whose filter refuses every key but digits, as the boxes of
// the document windows do, between two plain boxes.
class TnumarFM : public platform::ui::Form
{
public:
    TnumarFM()
    {
        auto *layout = new QFormLayout(this);
        inainteEB = new QLineEdit(this);
        cantEB = new QLineEdit(this);
        dupaEB = new QLineEdit(this);
        layout->addRow(QStringLiteral("Inainte"), inainteEB);
        layout->addRow(QStringLiteral("Cantitate"), cantEB);
        layout->addRow(QStringLiteral("Dupa"), dupaEB);
        onKeyPress(cantEB, [](QChar &k) {
            if (k.isDigit() || k == QChar(8))
                return;
            platform::ui::message(QStringLiteral("Cantitatea accepta numai CIFRE !"));
            k = QChar();
        });
    }

    QLineEdit *inainteEB;
    QLineEdit *cantEB;
    QLineEdit *dupaEB;
};

TEST(FormKeys, NavigationKeysPassTheFilterAndARefusalIsToldOncePerVisit)
{
    TnumarFM w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    testsupport::ScriptedDialogs dialogs;

    // Tab and Shift+Tab move on without a message.
    w.cantEB->setFocus();
    QTest::keyClick(w.cantEB, Qt::Key_Tab);
    EXPECT_TRUE(w.dupaEB->hasFocus());
    w.cantEB->setFocus();
    QTest::keyClick(w.cantEB, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(w.inainteEB->hasFocus());
    EXPECT_TRUE(dialogs.seen().isEmpty()) << dialogs.seen().join(QLatin1Char('|')).toStdString();

    // Three wrong keys in one visit: one message, and the digits typed
    // between them are kept.
    w.cantEB->setFocus();
    dialogs.expect(QStringLiteral("Cantitatea accepta numai CIFRE !"));
    QTest::keyClicks(w.cantEB, "1a2b3c");
    dialogs.verify();
    EXPECT_EQ(w.cantEB->text(), QStringLiteral("123"));
    EXPECT_EQ(dialogs.seen().size(), 1);

    // Coming back into the box, the first wrong key is told again.
    QTest::keyClick(w.cantEB, Qt::Key_Tab);
    EXPECT_TRUE(w.dupaEB->hasFocus());
    w.cantEB->setFocus(Qt::MouseFocusReason);
    w.cantEB->end(false);
    dialogs.expect(QStringLiteral("Cantitatea accepta numai CIFRE !"));
    QTest::keyClicks(w.cantEB, "x4");
    dialogs.verify();
    EXPECT_EQ(w.cantEB->text(), QStringLiteral("1234"));
}

TEST(FormKeys, EnterPressesOnlyTheWindowsOwnDefaultOrTheFocusedButton)
{
    platform::ui::Form w;
    auto *layout = new QFormLayout(&w);
    auto *cautaEB = new QLineEdit(&w);
    auto *stergeBB = new QPushButton(QStringLiteral("X"), &w);
    layout->addRow(QStringLiteral("Cauta"), cautaEB);
    layout->addRow(stergeBB);
    int stergeri = 0;
    QObject::connect(stergeBB, &QPushButton::clicked, [&] { ++stergeri; });
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Enter in a box does not press the button after it.
    cautaEB->setFocus();
    QTest::keyClick(cautaEB, Qt::Key_Return);
    EXPECT_EQ(stergeri, 0);
    EXPECT_TRUE(w.isVisible());
    // On the button itself, Enter presses it.
    stergeBB->setFocus();
    QTest::keyClick(stergeBB, Qt::Key_Return);
    EXPECT_EQ(stergeri, 1);

    // A window's own default button answers Enter from a box.
    w.hide();
    auto *okBB = new QPushButton(QStringLiteral("OK"), &w);
    layout->addRow(okBB);
    okBB->setDefault(true);
    int ok = 0;
    QObject::connect(okBB, &QPushButton::clicked, [&] { ++ok; });
    w.show();
    cautaEB->setFocus();
    QTest::keyClick(cautaEB, Qt::Key_Return);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(stergeri, 1);
}

} // namespace
