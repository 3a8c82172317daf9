// The header of the invoice window: the series of the invoice date's year
// with the number the invoice will receive, proforma and offer series, the
// missing-series path, currency and rate with the equivalent currency and the
// billing-rate remarks, the receipt number, the issuer account and the
// delegate taken from the picker.
#include "invoicing/facturaServ.h"

#include "admin/adaugaSerieFactura.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/convertestePret.h"
#include "invoicing/delegat.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::ModalHookGuard;
using testsupport::ScriptedDialogs;

// Fixture that ties a company database to the invoice window held in w. The tests call the
// window's handlers directly and read its widgets without showing it, so visibility is checked
// with isHidden(), which reads the widget's own flag, and not with isVisible().
class AntetTest : public ::testing::Test
{
protected:
    // The window is fetched last, once the connection, the user, the number formats and the
    // currencies are in place, so nothing it reads while being created can find them unset.
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->filtruSeriiUtilizator.clear();
        // The expected texts use a decimal comma and dd.MM.yyyy dates, so the global settings must
        // be set before the window formats or reads a value.
        platform::formatSettings() = utilityFM()->setariFormat;
        company.exec("INSERT INTO valuta (codvaluta, descrvaluta, ordine) VALUES ('EUR', 'Euro', 2), "
                     "('USD', 'Dolar', 3)");
        w = facturaServFM();
    }
    // Destroying the instances gives the next test a window without leftover dates, ticks or
    // lines. The pointer w is dead after this; SetUp fetches it again.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Adds a document series and returns its idseriedoc, the key the series combo holds. nrajuns
    // is the last number already used, so a series stored with 41 offers 42.
    QString serie(const char *tip, int an, const char *radacina, int nrajuns, int ordine = 1,
                  const QVariant &nuafisa = QVariant())
    {
        // When nuafisa is not given, an integer NULL is bound, so the row keeps the flag unset
        // instead of holding an explicit 0 or 1.
        return company.insertRow("seriedoc",
                                 {{"tipfactura", tip},
                                  {"anul", an},
                                  {"radacinaserie", radacina},
                                  {"nrajuns", nrajuns},
                                  {"ordine", ordine},
                                  {"nuafisa", nuafisa.isValid() ? nuafisa : QVariant(QMetaType(QMetaType::Int))}},
                                 "idseriedoc");
    }
    // Stores what one unit of moneda is worth in referinta on that day. The value travels as text
    // and is cast in SQL, so 4.975 does not pass through a binary fraction.
    void curs(const char *moneda, const char *data, const char *valoare, const char *referinta = "RON")
    {
        company.exec("INSERT INTO cursvalutar (codvaluta, datacurs, valoare, codreferinta) VALUES (:m, :d, "
                     "CAST(:v AS numeric), :r)",
                     {{"m", moneda}, {"d", data}, {"v", valoare}, {"r", referinta}});
    }
    // Each currency combo has a query of its own; both are opened before a test picks a currency
    // by its code.
    void deschideMonede()
    {
        w->monedaQ->open();
        w->echivalentMonedaQ->open();
    }

    testsupport::CompanyDatabase company;
    TfacturaServFM *w = nullptr;
};

TEST_F(AntetTest, SeriesOfTheDateYearFollowTheDocumentKindWithTheirNextNumber)
{
    const QString fa = serie("FIN", 2025, "FA", 41, 1);
    const QString fb = serie("FIN", 2025, "FB", 7, 2);
    // With ordine 0 this series would come before FA, so both the count of 2 and the preselected
    // FA would fail if the hidden flag were ignored.
    serie("FIN", 2025, "FH", 500, 0, 1); // hidden from document issue
    const QString f24 = serie("FIN", 2024, "F24", 99);
    const QString pf = serie("FP", 2025, "PF", 3);
    // Nothing issued yet: nrajuns 0 must give 1 as the first number.
    const QString of = serie("OF", 2025, "OF", 0);

    w->dataEB->setText(QStringLiteral("15.03.2025"));
    w->incarcaSeriiFactura();
    EXPECT_EQ(w->seriaDBLCB->count(), 2);
    // The lowest ordine is preselected: FA with 1 before FB with 2, and the number shown is 41 +
    // 1.
    EXPECT_EQ(w->seriaDBLCB->keyValue(), fa);
    EXPECT_EQ(w->numarLL->text(), "42");
    // The operator picks the other series.
    w->seriaDBLCB->setCurrentIndex(1);
    // Changing the index in code does not close the list, so the handler that refreshes the number
    // is called by hand: 7 + 1 = 8.
    w->seriaDBLCBCloseUp();
    EXPECT_EQ(w->seriaDBLCB->keyValue(), fb);
    EXPECT_EQ(w->numarLL->text(), "8");

    // Proforma: its own series; the description follows only from "Factura".
    struct Caz
    {
        // descriere is the text before the box is ticked, cuProforma the text expected after
        // ticking and faraProforma the one after unticking. The swap depends on the exact letters:
        // "Factura" becomes "Proforma" and returns, while "FACTURA" stays.
        const char *descriere;
        const char *cuProforma;
        const char *faraProforma;
    } cazuri[] = {{"Factura", "Proforma", "Factura"},
                  {"FACTURA", "FACTURA", "FACTURA"},
                  {"Servicii", "Servicii", "Servicii"}};
    for (const Caz &c : cazuri) {
        w->descrEB->setText(QString::fromLatin1(c.descriere));
        w->proformaCB->setChecked(true);
        // setChecked() does not emit clicked(), so the click handler has to be called after each
        // change of the box.
        w->proformaCBClick();
        EXPECT_EQ(w->seriaDBLCB->keyValue(), pf);
        EXPECT_EQ(w->numarLL->text(), "4");
        EXPECT_EQ(w->descrEB->text(), c.cuProforma);
        EXPECT_TRUE(w->preiaDocIncasareCB->isHidden());
        EXPECT_TRUE(w->Label26->isHidden());
        w->proformaCB->setChecked(false);
        w->proformaCBClick();
        // Unticking reloads the invoice series and preselects the first one again; the FB picked
        // earlier is not remembered.
        EXPECT_EQ(w->seriaDBLCB->keyValue(), fa);
        EXPECT_EQ(w->descrEB->text(), c.faraProforma);
        EXPECT_FALSE(w->preiaDocIncasareCB->isHidden());
    }

    // Offer: the offer series and the supplier-price panel.
    w->ofertaCB->setChecked(true);
    // The kind of series is read from the boxes at load time, so ticking the offer box before the
    // call is enough to get OF, with 0 + 1 as its number.
    w->incarcaSeriiFactura();
    EXPECT_EQ(w->seriaDBLCB->keyValue(), of);
    EXPECT_EQ(w->numarLL->text(), "1");
    // The supplier panel follows the click handler, which is a separate step from loading the
    // series.
    w->ofertaCBClick();
    EXPECT_FALSE(w->infoFurnizorPanel->isHidden());
    w->ofertaCB->setChecked(false);
    w->ofertaCBClick();
    EXPECT_TRUE(w->infoFurnizorPanel->isHidden());

    // Another year: the series of that year.
    w->dataEB->setText(QStringLiteral("10.10.2024"));
    // With both boxes unticked the kind is the invoice again, and the year is taken from the date
    // text: the 2024 series stands at 99, so 100 is offered.
    w->incarcaSeriiFactura();
    EXPECT_EQ(w->seriaDBLCB->keyValue(), f24);
    EXPECT_EQ(w->numarLL->text(), "100");
}

// Path without a usable series: a warning, then the series window opened for the missing kind,
// then, as nothing was defined there, the date and number are emptied and the series query is left
// closed. The emptied date in turn raises the rate lookup's own message.
TEST_F(AntetTest, MissingSeriesOfTheKindOpensTheSeriesWindowAndDecliningEmptiesDateAndNumber)
{
    // An invoice series exists for 2025, so the proforma and offer cases show that the search goes
    // by kind and not just by year.
    serie("FIN", 2025, "F25", 10);
    const QString permisa = serie("FP", 2024, "P24", 1);
    struct Caz
    {
        bool proforma;
        bool oferta;
        // A ready-made SQL condition beginning with AND, meant to be joined to the series query.
        // The third case allows just the 2024 proforma series, which leaves F25 out.
        QString filtru;
        const char *document;
        // The document type the series window must be opened with; it is compared with
        // tipDocumentInitial.
        int tipDocument;
    } cazuri[] = {
        {true, false, QString(), "FACTURILE PROFORME", 4},
        {false, true, QString(), "OFERTA", 16},
        // The user's series exclude every invoice series of the year.
        {false, false, QStringLiteral("AND idseriedoc IN ( 0 ,") + permisa + QStringLiteral(") "), "FACTURI", 2},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.document);
        w->proformaCB->setChecked(c.proforma);
        w->ofertaCB->setChecked(c.oferta);
        principalFM()->filtruSeriiUtilizator = c.filtru;
        // Set again in each round, because the round before ended with the date emptied.
        w->dataEB->setText(QStringLiteral("02.01.2025"));
        // Stays 0 if the series window is never opened, so the comparison below also catches a
        // missing window.
        int tipCerut = 0;
        // Plays the modal windows: it notes the requested type and returns 0 without adding a
        // series, which amounts to declining.
        ModalHookGuard hook([&](QDialog *d) {
            if (d == adaugaSerieDocumentFM())
                tipCerut = adaugaSerieDocumentFM()->tipDocumentInitial;
            return 0;
        });
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru ") + c.document
                           + QStringLiteral("!\nIntrati in meniul Administrare->Genereaza serii noi de documente !"),
                       platform::ui::Ok, "Atentionare");
        // The emptied date asks for a date when the rate is looked up.
        dialogs.expect("Alegeti data facturii pentru a afisa cursul din data.", platform::ui::Ok, "Mesaj");
        w->incarcaSeriiFactura();
        dialogs.verify();
        EXPECT_EQ(tipCerut, c.tipDocument);
        EXPECT_EQ(w->dataEB->text(), "");
        EXPECT_EQ(w->numarLL->text(), "");
        EXPECT_FALSE(w->serieQ->isActive());
    }

    // With no series list the combo tells the operator to pick the date.
    ScriptedDialogs dialogs;
    // This relies on the last round of the loop having left the series query closed.
    dialogs.expect("Seria se va afisa automat dupa selectarea datei", platform::ui::Ok, "");
    w->seriaDBLCBCloseUp();
    dialogs.verify();
}

// The chain starts from an empty date: leaving the box opens the calendar, the chosen year has no
// invoice series, the series window supplies one, and the reload offers it.
TEST_F(AntetTest, LeavingTheDatePicksItAndASeriesDefinedInTheSeriesWindowIsOffered)
{
    serie("FIN", 2024, "F24", 10);
    QString nouaSerie;
    // One hook serves both windows in turn, telling them apart by their instance.
    ModalHookGuard hook([&](QDialog *d) {
        if (d == calendarFM()) {
            calendarFM()->MonthCalendar1->setSelectedDate(QDate(2025, 1, 2));
        } else if (d == adaugaSerieDocumentFM()) {
            nouaSerie = serie("FIN", 2025, "F25", 0);
            // The hook returns 0 here just as in the declined case. What differs is the new row
            // and this flag, so the window cannot be going by the dialog's result.
            adaugaSerieDocumentFM()->existaSerieFIN = true;
        }
        return 0;
    });
    ScriptedDialogs dialogs;
    dialogs.expect("Nu ati stabilit SERIA si NUMARUL de pornire pentru FACTURI!");
    w->dataEB->clear();
    w->dataEBExit();
    dialogs.verify();
    EXPECT_EQ(w->dataEB->text(), "02.01.2025");
    EXPECT_EQ(w->seriaDBLCB->keyValue(), nouaSerie);
    // The series was created with nrajuns 0, hence number 1.
    EXPECT_EQ(w->numarLL->text(), "1");
    // The date drives the payment document, the delivery date and the receipt caption.
    EXPECT_EQ(w->dataDocPlataEB->text(), "02.01.2025");
    EXPECT_EQ(w->dataLivrareEB->text(), "02.01.2025");
    EXPECT_EQ(w->tastezRB->text(), "tastez numar chitanta din 02.01.2025");

    // A key typed into the date box never reaches it: the calendar opens.
    calendarFM()->MonthCalendar1->setSelectedDate(QDate(2025, 1, 3));
    // The first hook would put the calendar back on 2 January. This one leaves the day selected
    // just above, so 03.01.2025 is what reaches the box.
    ModalHookGuard nimic([](QDialog *) { return 0; });
    QTest::keyClicks(w->dataEB, "7");
    EXPECT_EQ(w->dataEB->text(), "03.01.2025");

    // Picking a delivery date leaves the invoice date alone.
    calendarFM()->MonthCalendar1->setSelectedDate(QDate(2025, 1, 9));
    w->dataLivrareEBClick();
    EXPECT_EQ(w->dataLivrareEB->text(), "09.01.2025");
    EXPECT_EQ(w->dataEB->text(), "03.01.2025");
}

// The steps build on each other: the currencies, the ticked equivalent and the stored rate pass
// from one block to the next, so moving a block changes what the later ones start from.
TEST_F(AntetTest, RateFollowsDateAndCurrenciesAndTheEquivalentWritesTheBillingRateLines)
{
    // Two neighbouring days show that the rate of the exact date wins over an earlier one, and the
    // three decimals of 4.975 show that it is not cut to two.
    curs("EUR", "2025-03-14", "4.97");
    curs("EUR", "2025-03-15", "4.975");
    deschideMonede();
    // The pair is chosen before the date, because the change of date looks up the rate for the
    // currencies selected at that moment.
    w->monedaDBLCB->setKeyValue("EUR");
    w->echivalentMonedaDBLCB->setKeyValue("RON");

    // The date refreshes the rate even while the equivalent is not shown.
    w->dataEB->setText(QStringLiteral("15.03.2025"));
    // No handler was called here: changing the date text alone starts the lookup. The rate is kept
    // both in textCursSchimb and in the box.
    EXPECT_EQ(w->textCursSchimb, "4,975");
    EXPECT_EQ(w->cursSchimbEB->text(), "4,975");
    EXPECT_EQ(w->cursSchimbLL->text(), "RON");
    // With the equivalent unticked this call hides the rate controls, although the rate itself has
    // already been found.
    w->afiseazaCursEchivalent();
    EXPECT_TRUE(w->cursSchimbEB->isHidden());
    EXPECT_TRUE(w->echivalentMonedaDBLCB->isHidden());

    // Ticking the equivalent: controls shown, the rate line added, single layout.
    w->afiseazaValoareInRONCB->setChecked(true);
    w->afiseazaValoareInRONCBClick();
    EXPECT_FALSE(w->cursSchimbEB->isHidden());
    EXPECT_FALSE(w->cursSchimbLL->isHidden());
    EXPECT_FALSE(w->echivalentMonedaDBLCB->isHidden());
    EXPECT_EQ(w->Memo1->toPlainText(), "Curs facturare 1EUR = 4,975RON");
    // Showing the equivalent forces the single layout: its box is ticked and the other two are
    // hidden.
    EXPECT_TRUE(w->factChiCB->isChecked());
    EXPECT_TRUE(w->factChi2X2CB->isHidden());
    EXPECT_TRUE(w->factChi3X3CB->isHidden());
    // Every call adds the line again.
    w->adaugaCursFacturareInObservatii();
    EXPECT_EQ(w->Memo1->toPlainText().count("Curs facturare 1EUR"), 2);

    // A rate older than the date is used with a warning.
    {
        ScriptedDialogs dialogs;
        // No rate exists for 20 March, so the latest earlier one is taken, and the warning names
        // its day, 15.03.2025.
        dialogs.expect("ATENTIE ! Cursul EUR 4,975 este din data 15.03.2025", platform::ui::Ok, "Atentionare");
        w->dataEB->setText(QStringLiteral("20.03.2025"));
        dialogs.verify();
        EXPECT_EQ(w->cursSchimbEB->text(), "4,975");
    }
    // No rate for the pair: the box is emptied, nothing reported here.
    w->monedaDBLCB->setKeyValue("USD");
    // The entry currency is made equal to the chosen one, so closing the list counts as no change
    // of currency and the step tests just the rate lookup.
    w->monedaLaIntrare = QStringLiteral("USD");
    w->monedaDBLCBCloseUp();
    EXPECT_EQ(w->textCursSchimb, "");
    EXPECT_EQ(w->cursSchimbEB->text(), "");

    // Invoicing in RON: the second line gives the reverse rate with 4 decimals.
    w->Memo1->clear();
    w->monedaDBLCB->setKeyValue("RON");
    w->echivalentMonedaDBLCB->setKeyValue("EUR");
    // The label and the rate are filled in by hand, without calling the close-up handler, so the
    // remark is built from exactly these values.
    w->cursSchimbLL->setText("EUR");
    w->cursSchimbEB->setText(QStringLiteral("0,2010"));
    EXPECT_EQ(w->textCursSchimb, "0,2010"); // typing stores the rate
    // The second line inverts the typed rate: 1 / 0,2010 = 4,97512..., written as 4,9751.
    w->adaugaCursFacturareInObservatii();
    EXPECT_EQ(w->Memo1->toPlainText(), "Curs facturare 1RON = 0,2010EUR\nCurs facturare 1EUR = 4,9751RON");
    // The reverse pair is read when only the direct one is stored.
    w->dataEB->setText(QStringLiteral("15.03.2025"));
    // Only EUR to RON is stored, so RON to EUR is computed as 1 / 4,975 = 0,201005. It has six
    // decimals, unlike the four of the remark line.
    EXPECT_EQ(w->cursSchimbEB->text(), "0,201005");

    // Unticked: no line, the layout boxes come back.
    w->afiseazaValoareInRONCB->setChecked(false);
    w->afiseazaValoareInRONCBClick();
    w->Memo1->clear();
    // The tick is checked inside the method, so a direct call adds nothing once the equivalent is
    // off.
    w->adaugaCursFacturareInObservatii();
    EXPECT_EQ(w->Memo1->toPlainText(), "");
    EXPECT_FALSE(w->factChi2X2CB->isHidden());
    EXPECT_TRUE(w->cursSchimbEB->isHidden());
}

// The question depends on two things: the document has lines, and the chosen currency differs from
// monedaLaIntrare, the currency held on entry.
TEST_F(AntetTest, ChangingTheCurrencyWithLinesAsksWhetherToDropThem)
{
    deschideMonede();
    w->dataEB->setText(QStringLiteral("15.03.2025"));
    w->monedaDBLCB->setKeyValue("RON");
    w->monedaLaIntrare = QStringLiteral("RON");
    // No lines: no question.
    w->monedaDBLCB->setKeyValue("EUR");
    // The handler leaves monedaLaIntrare at RON; otherwise the next call with EUR would see no
    // change and ask nothing.
    w->monedaDBLCBCloseUp();

    w->adaugaLinieGoala(QStringLiteral("Servicii"));
    w->adaugaLinieGoala(QStringLiteral("Transport"));
    // A price still being typed, not yet part of a line. It shares the fate of the lines: kept on
    // No, cleared on Yes.
    w->pretEB->setText(QStringLiteral("12"));
    const QString intrebare = QStringLiteral("Ati schimbat moneda de facturare!\nEste posibil ca valorile preluate "
                                             "sa nu fie cele corecte.\n\nDoriti stergerea produselor preluate in "
                                             "document?");
    {
        ScriptedDialogs dialogs;
        dialogs.answerNo(intrebare);
        w->monedaDBLCBCloseUp();
        dialogs.verify();
        EXPECT_EQ(w->numarLinii(), 2);
        EXPECT_EQ(w->pretEB->text(), "12");
    }
    // The same currency in other letters is no change.
    w->monedaLaIntrare = QStringLiteral("eur");
    // "eur" against "EUR" must pass without a question, so the comparison ignores letter case.
    w->monedaDBLCBCloseUp();
    // Back to a real change, RON to EUR, so the question comes again and can be answered with Yes.
    w->monedaLaIntrare = QStringLiteral("RON");
    ScriptedDialogs dialogs;
    dialogs.answerYes(intrebare);
    w->monedaDBLCBCloseUp();
    dialogs.verify();
    EXPECT_EQ(w->numarLinii(), 0);
    EXPECT_EQ(w->pretEB->text(), "");
}

TEST_F(AntetTest, NumericBoxesOfTheHeaderRefuseOtherKeysWithTheirMessage)
{
    // Typed-number mode: the number box takes whole numbers only.
    w->modNumarTastat = true;
    w->nrFactEB->setVisible(true);
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Accepta numai CIFRE, numere intregi !", platform::ui::Ok, "Mesaj");
        // The keys arrive one at a time: "a" is refused with one message, and the 3 after it is
        // still accepted, which leaves 123.
        QTest::keyClicks(w->nrFactEB, "12a3");
        dialogs.verify();
        EXPECT_EQ(w->nrFactEB->text(), "123");
    }
    // The rate: "." becomes ","; Enter is dropped silently; letters refused.
    ScriptedDialogs dialogs;
    dialogs.expect("Cursul de schimb accepta numai CIFRE !", platform::ui::Ok, "Mesaj");
    // One message is expected although two keys are special: "." is turned into a comma without a
    // word, and "x" alone is refused.
    QTest::keyClicks(w->cursSchimbEB, "4.9x7");
    QTest::keyClick(w->cursSchimbEB, Qt::Key_Return);
    dialogs.verify();
    EXPECT_EQ(w->cursSchimbEB->text(), "4,97");
    EXPECT_EQ(w->textCursSchimb, "4,97");
}

TEST_F(AntetTest, GeneratedReceiptNumberTakesTheReceiptSeriesOfTheYear)
{
    // The year comes from the database server's day, so the test holds in whichever year it runs.
    utilityFM()->citesteDataServer();
    const QDate azi = utilityFM()->dataServer.date();
    w->dataEB->setText(azi.toString("dd.MM.yyyy"));
    ModalHookGuard hook([&](QDialog *d) {
        if (d == adaugaSerieDocumentFM()) {
            EXPECT_EQ(adaugaSerieDocumentFM()->tipDocumentInitial, 3);
        }
        return 0;
    });
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Nu ati stabilit SERIA si NUMARUL de pornire pentru CHITANTE!", platform::ui::Ok,
                       "Atentionare");
        w->autoRBClick();
        dialogs.verify();
        // Nothing was defined in the series window, so the generated-number controls stay hidden.
        EXPECT_TRUE(w->serieChiDBLCB->isHidden());
        EXPECT_TRUE(w->zileEB->isHidden());
    }
    const QString chitante = serie("C", azi.year(), "CH", 10);
    // Last year's series must not be taken; choosing it would show 71 instead of 11.
    serie("C", azi.year() - 1, "CV", 70);
    w->autoRBClick();
    EXPECT_EQ(w->serieChiDBLCB->keyValue(), chitante);
    EXPECT_EQ(w->zileEB->text(), "11");
    EXPECT_TRUE(w->zileEB->isReadOnly());
    EXPECT_FALSE(w->valChiEB->isHidden());

    // Going back to a typed number undoes the generated mode: the series is hidden, the number is
    // cleared, and the box can be edited again.
    w->tastezRBClick();
    EXPECT_TRUE(w->serieChiDBLCB->isHidden());
    EXPECT_EQ(w->zileEB->text(), "");
    EXPECT_FALSE(w->zileEB->isReadOnly());
    EXPECT_EQ(w->Label15->text(), "nr.chitanta");
}

TEST_F(AntetTest, IssuerAccountShowsItsBankAndDeletingTheSeriesWarehouseLinkKeepsOtherSeries)
{
    const QString bt = company.insertRow("banca", {{"denbanca", "BANCA T"}}, "idbanca");
    const QString bc = company.insertRow("banca", {{"denbanca", "BANCA C"}}, "idbanca");
    company.insertRow("emicontbanca", {{"idbanca", bt}, {"nrcont", "RO01"}, {"startdate", "2020-01-01"},
                                       {"implicit", "1"}, {"ordine", 1}});
    const QString doi = company.insertRow("emicontbanca", {{"idbanca", bc}, {"nrcont", "RO02"},
                                                           {"startdate", "2020-01-01"}, {"implicit", "1"},
                                                           {"ordine", 2}},
                                          "idemicontbanca");
    // Its end date has passed, so although it is otherwise like the others it must be missing from
    // the list, leaving two accounts.
    company.insertRow("emicontbanca", {{"idbanca", bc}, {"nrcont", "RO03"}, {"startdate", "2020-01-01"},
                                       {"enddate", "2021-01-01"}, {"implicit", "1"}, {"ordine", 3}});
    w->emiContBancaQ->open();
    EXPECT_EQ(w->emiContBancaDBLCB1->count(), 2); // the closed account is not offered
    // The second account is chosen, so a label that simply showed the first bank would fail.
    w->emiContBancaDBLCB1->setKeyValue(doi);
    w->emiContBancaDBLCB1Click();
    EXPECT_EQ(w->emiBancaLL->text(), "BANCA C");

    const QString fa = serie("FIN", 2025, "FA", 1);
    const QString fb = serie("FIN", 2025, "FB", 1, 2);
    // FA has two warehouse links and FB one. FA is preselected by its ordine, so the command must
    // remove both of its links and leave FB's.
    company.exec("INSERT INTO seriedocgestiune (idseriedoc, idgestiune) VALUES (:a, 1), (:a, 2), (:b, 1)",
                 {{"a", fa}, {"b", fb}});
    w->dataEB->setText(QStringLiteral("15.03.2025"));
    w->incarcaSeriiFactura();
    ScriptedDialogs dialogs;
    dialogs.expect("Stergere corelare executata cu SUCCES! Seria selectata nu mai are asociata nici o gestiune.",
                   platform::ui::Ok, "SUCCES");
    w->StergeCorelareSerieGestiune1Click();
    dialogs.verify();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM seriedocgestiune WHERE idseriedoc = :a", {{"a", fa}}), "0");
    EXPECT_EQ(company.scalar("SELECT count(*) FROM seriedocgestiune WHERE idseriedoc = :b", {{"b", fb}}), "1");
}

TEST_F(AntetTest, DelegateAndConvertedPriceAreTakenFromTheirWindows)
{
    const QString duba = company.insertRow("mijloctransp", {{"denmijltr", "DUBA"}}, "idmijltr");
    company.insertRow("mijloctransp", {{"denmijltr", "AUTO"}});
    w->mijlTranspQ->open();
    // A literal row replaces the company list; its idfirma is what must reach the delegate
    // window's filter.
    w->listaFirmeQ->setSql("SELECT 17 AS idfirma");
    w->listaFirmeQ->open();
    QString filtru;
    // Acts as the operator in both windows: it fills their fields while they are open, and the
    // invoice window copies them after they close.
    ModalHookGuard hook([&](QDialog *d) {
        if (d == delegatFM()) {
            TdelegatFM *p = delegatFM();
            // Read while the window is open, which shows that the filter is set before the
            // delegate window is run.
            filtru = p->filtruDelegati;
            p->numeDelegat = QStringLiteral("ION POP ");
            p->serieBuletin = QStringLiteral("AB");
            p->nrBuletin = QStringLiteral("123456");
            p->idMijlocTransport = duba.toInt();
            p->nrTransport = QStringLiteral("B12XYZ");
        } else if (d == convertestePretFM()) {
            convertestePretFM()->pretEchivalentEB->setText(QStringLiteral("49,75"));
        }
        return 0;
    });
    // An old value is put in first, so the empty text expected later proves that the box is
    // cleared and was not merely blank from the start.
    w->prenDelegEB->setText(QStringLiteral("vechi"));
    w->BitBtn2Click();
    EXPECT_EQ(filtru, "idfirma=17");
    EXPECT_EQ(w->numeDelegEB->text(), "ION POP ");
    EXPECT_EQ(w->prenDelegEB->text(), ""); // the picker never fills the given name
    EXPECT_EQ(w->serieBuletinEB->text(), "AB");
    EXPECT_EQ(w->nrBuletinEB->text(), "123456");
    EXPECT_EQ(w->nrTranspEB->text(), "B12XYZ");
    EXPECT_EQ(w->transportLCB->keyValue(), duba);

    w->pretEB->setText(QStringLiteral("10"));
    w->ConvertestePret1Click();
    EXPECT_EQ(w->pretEB->text(), "49,75");
    // An empty result changes nothing.
    ModalHookGuard gol([&](QDialog *) {
        // Two blanks count as an empty result, so the price from the previous conversion stays.
        convertestePretFM()->pretEchivalentEB->setText(QStringLiteral("  "));
        return 0;
    });
    w->ConvertestePret1Click();
    EXPECT_EQ(w->pretEB->text(), "49,75");
}

} // namespace
