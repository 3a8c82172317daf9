// The shell's small shared windows: the date pickers, the progress window,
// the scanned-document attacher, the browser window and the keyboard.
#include "app/ataseazaDocumentScanat.h"
#include "app/calendar.h"
#include "app/calendarOKCancel.h"
#include "app/principal.h"
#include "app/progress.h"
#include "app/tastatura.h"
#include "app/webBrowser.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCalendarWidget>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class FerestreTest : public ::testing::Test
{
protected:
    // The windows are shared instances, so they are destroyed after each test; otherwise a date,
    // flag or text set by one test would reach the next.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // The main window logged in on the test database as `utilizator`.
    void conecteaza(testsupport::CompanyDatabase &company, const QString &utilizator)
    {
        // No login takes place: the connection and the session members are set by hand, so only
        // what is set here can be relied on.
        company.connect(principalFM()->facturareDB);
        principalFM()->esteConectat = true;
        principalFM()->numeUtilizator = utilizator;
    }
};

// Stands in for the desktop. QDesktopServices calls a handler by its slot name, so this has to be
// a QObject with a slot taking a QUrl; Q_OBJECT inside a .cpp file is also why the .moc file is
// included at the end.
class AdreseDeschise : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> adrese;

public Q_SLOTS:
    void deschide(const QUrl &url) { adrese.append(url); }
};

} // namespace

TEST_F(FerestreTest, CalendarOpensOnTodayUnlessAskedToKeepItsDate)
{
    TcalendarFM *c = calendarFM();
    // The foreign format is set after the window exists, so the checks below show that reading the
    // date is what puts dd.MM.yyyy and the dot back.
    platform::formatSettings().shortDateFormat = QStringLiteral("yyyy-MM-dd");
    EXPECT_EQ(c->citesteData(), QDate::currentDate());
    EXPECT_EQ(platform::formatSettings().shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(platform::formatSettings().dateSeparator, QLatin1Char('.'));

    // A past leap day cannot be mistaken for today.
    const QDate aleasa(2020, 2, 29);
    struct Caz
    {
        bool pastreaza;
        int optiune93;
        QDate asteptata;
    };
    for (const Caz &k : {Caz{false, 0, QDate::currentDate()}, Caz{true, 0, aleasa}, Caz{false, 1, aleasa}}) {
        // The date is chosen before show() because showing is what resets it: in the first case
        // 29.02.2020 goes in and today comes out, while in the last one option 93 is 1 and
        // 29.02.2020 stays.
        c->MonthCalendar1->setSelectedDate(aleasa);
        c->pastreazaDataAleasa = k.pastreaza;
        principalFM()->optiune93 = k.optiune93;
        c->show();
        EXPECT_EQ(c->citesteData(), k.asteptata);
        c->okBBClick();
        EXPECT_FALSE(c->isVisible());
        EXPECT_FALSE(c->pastreazaData); // closing clears the request
    }
}

TEST_F(FerestreTest, CalendarMovesADateBeforeTheUsersLimitUpToIt)
{
    testsupport::CompanyDatabase company;
    // A limit is either a fixed date or a number of days back from today; each user here has one
    // and NULL in the other column.
    company.exec(QStringLiteral("INSERT INTO dreptdatauser (username, datalimita, nrzile) VALUES "
                                "('fix', '2024-03-10', NULL), ('zile', NULL, 5)"));
    TcalendarFM *c = calendarFM();
    // Today is read once, so the chosen and the expected dates of a case count from the same day.
    const QDate azi = QDate::currentDate();
    struct Caz
    {
        const char *utilizator;
        QDate aleasa;
        QDate asteptata;
    };
    // For 'fix', 1 March lies before the limit and becomes 10 March, while 11 March stays. For
    // 'zile', 30 days ago becomes 5 days ago. 'altul' has no row, so even a date in 2000 is
    // accepted.
    const Caz cazuri[] = {
        {"fix", QDate(2024, 3, 1), QDate(2024, 3, 10)},
        {"fix", QDate(2024, 3, 11), QDate(2024, 3, 11)},
        {"zile", azi.addDays(-30), azi.addDays(-5)},
        {"altul", QDate(2000, 1, 1), QDate(2000, 1, 1)},
    };
    for (const Caz &k : cazuri) {
        SCOPED_TRACE(k.utilizator);
        // The limit depends on the user name in the session, so the session is set again for each
        // case.
        conecteaza(company, QString::fromLatin1(k.utilizator));
        c->pastreazaData = true;
        c->show();
        // The date is chosen after show(), as a user would do it, so opening the window cannot
        // replace it.
        c->MonthCalendar1->setSelectedDate(k.aleasa);
        c->okBBClick();
        EXPECT_EQ(c->citesteData(), k.asteptata);
    }
}

TEST_F(FerestreTest, CalendarOkCancelGivesTheDateOnlyAfterOk)
{
    TcalendarOKCancelFM *c = calendarOKCancelFM();
    c->setWindowTitle(QStringLiteral("Data inchiderii"));
    c->show();
    c->MonthCalendar1->setSelectedDate(QDate(2024, 1, 5));
    c->okBBClick();
    EXPECT_EQ(c->dataAleasa, QStringLiteral("05.01.2024"));

    // The window still holds 05.01.2024 from the first round; cancelling must leave the text
    // empty, not the old choice.
    c->show();
    c->renuntaBBClick();
    EXPECT_TRUE(c->dataAleasa.isEmpty());

    // OK is pressed first to store a date again, so that the empty text after closing proves it
    // was cleared.
    c->show();
    c->okBBClick();
    c->show();
    c->close(); // the title bar: no date chosen
    EXPECT_TRUE(c->dataAleasa.isEmpty());
}

TEST_F(FerestreTest, ProgressBarStepsUpToItsMaximum)
{
    TprogressFM *p = progressFM();
    EXPECT_EQ(p->size(), QSize(315, 69));
    EXPECT_EQ(p->indicatorPB->minimum(), 0);
    EXPECT_EQ(p->indicatorPB->maximum(), 1337);
    p->indicatorPB->setMaximum(10);
    // With a step of 4 and a maximum of 10 the bar goes 4, 8, and then stops at 10 instead of
    // reaching 12.
    p->indicatorPB->setStep(4);
    p->indicatorPB->stepIt();
    p->indicatorPB->stepIt();
    EXPECT_EQ(p->indicatorPB->value(), 8);
    p->indicatorPB->stepIt();
    EXPECT_EQ(p->indicatorPB->value(), 10);
}

TEST_F(FerestreTest, AttachingAScanStoresItsPathAndReopensTheCallersList)
{
    testsupport::CompanyDatabase company;
    conecteaza(company, QStringLiteral("u1"));
    // The caller's list is opened while the table has no rows for this document. It does not see
    // later inserts by itself, so the two records found at the end show that the attacher reopened
    // it.
    platform::Query lista(principalFM()->facturareDB);
    lista.setSql(QStringLiteral("SELECT * FROM docscanate WHERE iddoc = 7 ORDER BY iddocscanate"));
    lista.open();

    TataseazaDocumentScanatFM *a = ataseazaDocumentScanatFM();
    EXPECT_EQ(a->numeTabela, QStringLiteral("docscanate"));
    // The attacher is told which document to link through a key column and its value, and which
    // list to refresh through the pointer; the list must outlive the saves.
    a->valoareCheie = 7;
    a->coloanaCheie = QStringLiteral("iddoc");
    a->setDateLegat = &lista;

    a->BitBtn1Click(); // no file chosen: nothing
    for (const char *cale : {"/scanari/factura 1.pdf", "/scanari/factura 2.pdf"}) {
        // The leading spaces are missing from the stored path below, so the path is trimmed before
        // saving.
        a->caleFisierScanatEB->setText(QStringLiteral("  ") + QString::fromUtf8(cale));
        // The apostrophe would end a string literal if the note were pasted into the SQL text; it
        // has to arrive unchanged.
        a->Memo1->setPlainText(QStringLiteral("o'observatie"));
        a->BitBtn1Click();
        EXPECT_TRUE(a->caleFisierScanatEB->text().isEmpty());
        EXPECT_TRUE(a->Memo1->toPlainText().isEmpty());
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(calefisier || '|' || observatii, ',' ORDER BY iddocscanate) "
                                            "FROM docscanate WHERE iddoc = 7")),
              QStringLiteral("/scanari/factura 1.pdf|o'observatie,/scanari/factura 2.pdf|o'observatie"));
    EXPECT_EQ(lista.recordCount(), 2);
    // After the refresh the list stands on its first record, not on the one just added.
    EXPECT_EQ(lista.recNo(), 1);

    // A table name that is not a plain name never reaches the database.
    a->tabelaScanari = QStringLiteral("docscanate; DROP TABLE docscanate");
    a->caleFisierScanatEB->setText(QStringLiteral("/scanari/x.pdf"));
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Eroare salvare fisier atasat!\r\n"), platform::ui::Ok, QStringLiteral("Eroare"));
    a->BitBtn1Click();
    dialogs.verify();
    // A failed save keeps the typed path, while a successful one empties the box, so the user does
    // not lose the entry.
    EXPECT_EQ(a->caleFisierScanatEB->text(), QStringLiteral("/scanari/x.pdf"));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM docscanate")), QStringLiteral("2"));
}

TEST_F(FerestreTest, BrowserShowsAPageAndHandsItsSourceToTheCaptureOnClosing)
{
    QTemporaryDir dir;
    const QString pagina = dir.filePath(QStringLiteral("firma.html"));
    {
        QFile f(pagina);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><table><tr><td>Denumire:</td><td>FIRMA X SRL</td></tr></table></body></html>");
    }
    TwebBrowserFM *w = webBrowserFM();
    QByteArray capturat;
    int capturiPunctLucru = 0;
    // There are two capture routines and modFirma = 1 selects the first; the counter on the second
    // must stay at 0.
    w->rutinaPreluareFirma = [&](const QByteArray &s) { capturat = s; };
    w->rutinaPreluarePunctLucru = [&](const QByteArray &) { ++capturiPunctLucru; };

    w->mesajMM->setPlainText(QStringLiteral("Dupa ce s-au afisat datele firmei inchideti fereastra"));
    w->modFirma = 1;
    w->show();
    EXPECT_TRUE(w->mesajMM->isVisible());
    ASSERT_TRUE(w->navigheaza(pagina));
    EXPECT_TRUE(w->CppWebBrowser1->toPlainText().contains(QStringLiteral("FIRMA X SRL")));
    // Closing is the moment the page source is handed over. It also clears the mode, the panel and
    // the message, because the same window instance serves the next caller.
    w->close();
    EXPECT_TRUE(capturat.contains("FIRMA X SRL"));
    EXPECT_EQ(capturiPunctLucru, 0);
    EXPECT_EQ(w->modFirma, 0);
    EXPECT_TRUE(w->Panel2->isHidden());
    EXPECT_TRUE(w->mesajMM->toPlainText().isEmpty());

    // A page that cannot be read says so in the window.
    EXPECT_FALSE(w->navigheaza(dir.filePath(QStringLiteral("lipsa.html"))));
    // The source must be empty after a failed load; otherwise the page read before would be taken
    // for this one.
    EXPECT_TRUE(w->sursaPagina().isEmpty());
}

TEST_F(FerestreTest, OpeningAnAddressHandsItToTheDesktopAndHidesTheBrowser)
{
    AdreseDeschise deschise;
    // Both kinds of address are caught, so no real viewer or browser starts during the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &deschise, "deschide");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &deschise, "deschide");
    TwebBrowserFM *w = webBrowserFM();
    w->show();
    w->deschideAdresaWeb(QStringLiteral("/scanari/factura 1.pdf"));
    w->deschideAdresaWeb(QStringLiteral("https://exemplu.ro/ajutor?pagina=nir"));
    // The handlers are global and point to a local object, so they are removed before it goes out
    // of scope, and before the ASSERT below, which could leave the test early.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(deschise.adrese.size(), 2);
    // A plain path is turned into a file address; the space in the name must survive the
    // conversion.
    EXPECT_EQ(deschise.adrese[0], QUrl::fromLocalFile(QStringLiteral("/scanari/factura 1.pdf")));
    EXPECT_EQ(deschise.adrese[1], QUrl(QStringLiteral("https://exemplu.ro/ajutor?pagina=nir")));
}

TEST_F(FerestreTest, KeyboardTypesIntoTheCurrentBox)
{
    QLineEdit camp;
    TtastaturaFM *t = tastaturaFM();
    // The keyboard has no text of its own; it edits whichever box this pointer names.
    t->campCurent = &camp;
    // Key by key: "A", "A1", "A1 ", "A1 B", then the backspace removes the B, and the comma and
    // the 5 give "A1 ,5".
    for (const char *tasta : {"A", "1", "S P A C E", "B", "<- Bksp", ",", "5"})
        t->apasaTasta(QString::fromLatin1(tasta));
    EXPECT_EQ(camp.text(), QStringLiteral("A1 ,5"));
    // Home moves the cursor to the start, so Del removes the A in front and not something at the
    // end.
    t->apasaTasta(QStringLiteral("Home"));
    t->apasaTasta(QStringLiteral("Del ->"));
    EXPECT_EQ(camp.text(), QStringLiteral("1 ,5"));
    t->apasaTasta(QStringLiteral("Clear"));
    EXPECT_TRUE(camp.text().isEmpty());
}

#include "ferestre_test.moc"
