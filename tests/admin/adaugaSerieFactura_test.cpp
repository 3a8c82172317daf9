// The document series window: new series and their counters, the duplicate
// check, the year limit, deleting only unused series, hiding, the flags
// read by the document windows.
#include "admin/adaugaSerieFactura.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Gives every test its own company database and a logged-in user, "ana". The tests call the
// window's handlers directly instead of clicking, then compare both the window and the seriedoc
// table.
class SeriiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database and the user are in place before the window is asked for, so the window is
        // created with both already there.
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        platform::formatSettings() = utilityFM()->setariFormat;
        w = adaugaSerieDocumentFM();
    }
    // Runs before the fixture's members are destroyed, so the windows go while the database object
    // still exists. It also ends the life of w, which the fixture does not own.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Inserts a row past the window and its checks. A series is unused when nrAjuns is one below
    // nrStart, as in 1 and 0 or 100 and 99.
    QString serie(const QString &tip, int an, const QString &radacina, int nrStart, int nrAjuns)
    {
        return company.insertRow("seriedoc",
                                 {{"tipfactura", tip},
                                  {"anul", an},
                                  {"radacinaserie", radacina},
                                  {"nrstart", nrStart},
                                  {"nrajuns", nrAjuns}},
                                 "idseriedoc");
    }
    // The preset and the year are set before show(), so that the window opens with them already
    // chosen.
    void deschide(int preset, int an)
    {
        w->tipDocumentInitial = preset;
        w->anulEB->setText(QString::number(an));
        w->show();
    }
    void completeaza(const QString &radacina, const QString &nr)
    {
        w->serieEB->setText(radacina);
        w->nrEB->setText(nr);
    }

    // Years are counted from today's, so the tests of the year limit do not age.
    const int anCurent = QDate::currentDate().year();
    testsupport::CompanyDatabase company;
    TadaugaSerieDocumentFM *w = nullptr;
};

TEST_F(SeriiTest, NewSeriesIsStoredUnderItsSeriesKindAndStartsAtItsStartNumber)
{
    struct Caz
    {
        // The preset number picks the document kind in the window, and tipfactura is the code
        // expected in the table; the two are different codings.
        int preset;
        const char *radacina;
        const char *tipfactura;
    } cazuri[] = {{2, "FX", "FIN"}, {1, "AV", "AL"}, {3, "CH", "C"}, {16, "OFR", "OF"}};
    // The window is closed at the end of each round, so the next preset is applied by a new
    // show().
    for (const Caz &c : cazuri) {
        deschide(c.preset, anCurent);
        completeaza(QString::fromLatin1(c.radacina), "100");
        w->BitBtn1Click();
        // The number reached is stored as one less than the start, 99 for 100, so that adding one
        // gives the first number.
        EXPECT_EQ(company.scalar("SELECT concat_ws('|', tipfactura, nrstart, nrajuns, anul) FROM seriedoc "
                                 "WHERE radacinaserie = :r",
                                 {{"r", c.radacina}}),
                  QStringLiteral("%1|100|99|%2").arg(QLatin1String(c.tipfactura)).arg(anCurent))
            << c.radacina;
        // The new series is the current row; nothing numbered yet shows 0.
        EXPECT_EQ(w->seriedocQR->field("radacinaserie").asString(), c.radacina);
        EXPECT_EQ(w->seriedocQR->field("nrajuns").asInteger(), 0);
        EXPECT_EQ(w->serieEB->text(), "");
        EXPECT_EQ(w->nrEB->text(), "");
        EXPECT_EQ(w->anulEB->text(), QString::number(anCurent));
        w->close();
    }

    // The first document of a series takes its start number.
    const int id = company.scalar("SELECT idseriedoc FROM seriedoc WHERE radacinaserie = 'FX'").toInt();
    QString radacina;
    int numar = 0;
    // radacina and numar are filled by the call: 99 is stored as reached, so 100 comes back.
    utilityFM()->citesteUrmatorulNumarSerie(id, radacina, numar);
    EXPECT_EQ(radacina, "FX");
    EXPECT_EQ(numar, 100);
}

TEST_F(SeriiTest, RootIsUniquePerDocumentKindAndYearWhateverItsCase)
{
    // An invoice series of another invoice series kind counts for invoices.
    serie("FS", anCurent, "FX", 1, 0);
    deschide(2, anCurent);
    completeaza("fx", "1");
    {
        // The script lives only in this block; the saves after it are expected to go through
        // without a message.
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Seria FX a fost deja definita pentru anul %1 la Factura").arg(anCurent),
                       platform::ui::Ok, "Mesaj");
        w->BitBtn1Click();
    }
    EXPECT_EQ(company.scalar("SELECT count(*) FROM seriedoc"), "1");

    // The same root for delivery notes, or for invoices of last year, is a new series.
    w->tipdocDBLCB->setKeyValue("AE");
    completeaza("FX", "1");
    w->BitBtn1Click();
    w->tipdocDBLCB->setKeyValue("F");
    w->anulEB->setText(QString::number(anCurent - 1));
    completeaza("FX", "1");
    w->BitBtn1Click();
    // The combo's keys AE and F are stored as AL and FIN. The three rows are the one inserted
    // directly and the two accepted saves.
    EXPECT_EQ(company.scalar("SELECT string_agg(tipfactura || anul, ',' ORDER BY idseriedoc) FROM seriedoc"),
              QStringLiteral("FS%1,AL%1,FIN%2").arg(anCurent).arg(anCurent - 1));
}

TEST_F(SeriiTest, SaveRefusesWhatIsMissingOrWrongAndStoresNothing)
{
    deschide(2, anCurent);
    // Each row has a single mistake, so the message shows which check refused it. A number of one
    // space counts as missing, "12a" is not a number, and "0" is one but is too small.
    struct Caz
    {
        const char *radacina;
        const char *nr;
        const char *an;
        const char *mesaj;
        const char *titlu;
    } cazuri[] = {
        {"", "1", "2024", "Nu ati completat seria documentului!", "Atentionare"},
        {"FX", " ", "2024", "Nu ati completat numarul documentului!", "Atentionare"},
        {"FX", "1", "", "Nu ati completat anul de pornire!", "Atentionare"},
        {"FX", "12a", "2024", "Numar pornire incorect!", "Numar incorect"},
        {"FX", "0", "2024", "Numarul trebuie sa fie mai mare decat zero!", "Numar incorect"},
        {"FX", "1", "20x4", "Nu ati completat corect anul !", "Atentionare"},
    };
    for (const Caz &c : cazuri) {
        completeaza(c.radacina, c.nr);
        w->anulEB->setText(c.an);
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(c.mesaj, platform::ui::Ok, c.titlu);
        w->BitBtn1Click();
    }
    // No kind selected.
    w->tipdocDBLCB->setCurrentIndex(-1);
    completeaza("FX", "1");
    // The last case of the table left "20x4" in the box; a valid year is put back so that the kind
    // is all that is missing.
    w->anulEB->setText(QString::number(anCurent));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Nu ati selectat tipul documentului!", platform::ui::Ok, "Atentionare");
        w->BitBtn1Click();
    }
    // One count covers all seven refused saves.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM seriedoc"), "0");
}

TEST_F(SeriiTest, OnlyTheCurrentAndTheNextYearOrEarlierYearsAreAccepted)
{
    deschide(2, anCurent);
    const QString refuz = "Nu puteti seta serii de documente decat in anul curent sau in anul urmator !";
    // Two years ahead is the first year beyond the limit; the box is emptied after the refusal,
    // while the accepted years below stay in it.
    w->anulEB->setText(QString::number(anCurent + 2));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(refuz, platform::ui::Ok, "Atentionare");
        w->anulEBExit();
    }
    EXPECT_EQ(w->anulEB->text(), "");
    for (int an : {anCurent + 1, anCurent, anCurent - 1}) {
        w->anulEB->setText(QString::number(an));
        w->anulEBExit(); // no message
        EXPECT_EQ(w->anulEB->text(), QString::number(an));
    }
    // A save that never left the box is held to the same limit.
    w->anulEB->setText(QString::number(anCurent + 5));
    completeaza("FX", "1");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(refuz);
        w->BitBtn1Click();
    }
    EXPECT_EQ(company.scalar("SELECT count(*) FROM seriedoc"), "0");
}

TEST_F(SeriiTest, OnlyASeriesWithoutNumberedDocumentsIsDeleted)
{
    const QString refuz = "Nu puteti sterge o serie pentru care s-au emis documente !";
    serie("FIN", anCurent, "A", 1, 0);    // unused
    serie("FIN", anCurent, "B", 100, 99); // unused, shows 0
    serie("FIN", anCurent, "C", 1, 1);    // used
    serie("FIN", anCurent, "D", 1, 0);    // used on another computer while listed
    deschide(2, anCurent);
    // The command deletes the current row, so the series is located first. A failed ASSERT_TRUE
    // leaves only the lambda, not the test.
    auto sterge = [&](const char *radacina) {
        ASSERT_TRUE(w->seriedocQR->locate("radacinaserie", radacina));
        w->StergeSeriaGenerata1Click();
    };
    EXPECT_TRUE(w->seriedocQR->locate("radacinaserie", "B"));
    // The stored 99 is listed as 0, so a start number above 1 must not make the series look used.
    EXPECT_EQ(w->seriedocQR->field("nrajuns").asInteger(), 0);
    // No dialog is scripted for A and B, whose deletion is expected to be silent.
    sterge("A");
    sterge("B");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(refuz, platform::ui::Ok, "Atentionare");
        sterge("C");
    }
    // D is made current first and changed in the table afterwards, so the list still holds the old
    // 0. The refusal must therefore come from the stored value, not from the listed one.
    ASSERT_TRUE(w->seriedocQR->locate("radacinaserie", "D"));
    company.exec("UPDATE seriedoc SET nrajuns = 1 WHERE radacinaserie = 'D'");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(refuz);
        w->StergeSeriaGenerata1Click();
    }
    EXPECT_EQ(company.scalar("SELECT string_agg(radacinaserie, ',' ORDER BY radacinaserie) FROM seriedoc"), "C,D");

    // An empty list refuses as well.
    w->anulEB->setText("1999");
    // No series was inserted for 1999, so the list becomes empty although C and D are still in the
    // table.
    w->totiAniiCBClick();
    ASSERT_TRUE(w->seriedocQR->isEmpty());
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(refuz);
    w->StergeSeriaGenerata1Click();
}

TEST_F(SeriiTest, HiddenSeriesIsRedAndSwapsTheCommandsAndStillCountsForTheFlags)
{
    // One series for this year and one for the next, of different kinds; the list opened for
    // invoices shows only the first.
    serie("FIN", anCurent, "FX", 1, 0);
    serie("AL", anCurent + 1, "AV", 1, 0);
    deschide(2, anCurent);
    ASSERT_EQ(w->seriedocQR->recordCount(), 1);
    EXPECT_TRUE(w->nuafisaMI->isVisible());
    EXPECT_FALSE(w->afisaMI->isVisible());

    w->nuafisaMIClick();
    EXPECT_EQ(company.scalar("SELECT nuafisa FROM seriedoc WHERE radacinaserie = 'FX'"), "1");
    EXPECT_FALSE(w->nuafisaMI->isVisible());
    EXPECT_TRUE(w->afisaMI->isVisible());
    EXPECT_FALSE(w->nuafisaMI2->isVisible());
    EXPECT_TRUE(w->afisaMI2->isVisible());
    QFont font;
    QColor culoare;
    // Row 0 is the hidden series; font and culoare are passed in for the handler to change.
    w->DBGrid1DrawColumnCell(0, font, culoare);
    EXPECT_EQ(culoare, QColor(Qt::red));

    w->close();
    // The flags are read after close(). The hidden invoice series still counts, and no receipt of
    // kind C was inserted, so that flag stays false.
    EXPECT_TRUE(w->existaSerieFIN);
    EXPECT_FALSE(w->existaSerieAL); // next year's series does not count
    EXPECT_FALSE(w->existaSerieC);

    w->show();
    w->afisaMIClick();
    // A null and a 0 both mean shown, hence the coalesce.
    EXPECT_EQ(company.scalar("SELECT coalesce(nuafisa, 0) FROM seriedoc WHERE radacinaserie = 'FX'"), "0");
    w->DBGrid1DrawColumnCell(0, font, culoare);
    EXPECT_EQ(culoare, QColor(Qt::black));
    EXPECT_TRUE(w->nuafisaMI->isVisible());
}

TEST_F(SeriiTest, PresetKindStaysAndTheListCoversOneOrAllYears)
{
    serie("C", anCurent, "CH", 1, 0);
    serie("C", anCurent - 1, "CV", 1, 0);
    // Preset 3 selects kind C, for which one series exists this year and one the year before.
    deschide(3, anCurent);
    EXPECT_EQ(w->tipdocDBLCB->keyValue(), "C");
    EXPECT_EQ(w->seriedocQR->recordCount(), 1);
    w->close();

    // Shown again without a new preset: the kind, the year and the list of that year.
    w->show();
    EXPECT_EQ(w->tipDocumentInitial, 3);
    EXPECT_EQ(w->tipdocDBLCB->keyValue(), "C");
    w->totiAniiCB->setChecked(true);
    // setChecked() does not emit clicked(), so the handler is called by hand after each change.
    w->totiAniiCBClick();
    EXPECT_EQ(w->seriedocQR->recordCount(), 2);
    w->totiAniiCB->setChecked(false);
    w->totiAniiCBClick();
    EXPECT_EQ(w->seriedocQR->recordCount(), 1);

    // A number outside the table selects the first kind.
    w->close();
    w->tipDocumentInitial = 0;
    w->show();
    EXPECT_EQ(w->tipdocDBLCB->currentIndex(), 0);
}

} // namespace

namespace {

TEST_F(SeriiTest, ActivationRegistersTheWindowAndAUserWithoutTheRightIsRefused)
{
    w->FormActivate();
    // concat_ws skips nulls; the coalesce turns a null modul into "-" so that it can be seen in
    // the result.
    EXPECT_EQ(company.scalar("SELECT concat_ws('|', descriere, caption, vizibil, coalesce(modul, '-')) FROM ferestre "
                             "WHERE fereastra = 'adaugaSerieDocumentFM'"),
              "Definire serii documente|Adauga serie si numar document|1|-");

    // With the option on and a right only to another window, the user is refused here.
    principalFM()->optiune81 = 1;
    company.insertRow("dreptferestre", {{"username", "ana"}, {"fereastra", "altaFereastraFM"}}, "iddreptferestre");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Accesul la aceasta fereastra este limitat.");
        w->FormActivate();
    }
    EXPECT_FALSE(w->BitBtn1->isEnabled());
    // The row from the first activation is still the only one: activating again adds no second.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM ferestre WHERE fereastra = 'adaugaSerieDocumentFM'"), "1");
    // SetUp does not touch this option, so the test puts it back itself.
    principalFM()->optiune81 = 0;
}

} // namespace
