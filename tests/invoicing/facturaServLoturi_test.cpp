// The line entry's lot, expiry date and bonus, the product's earlier prices,
// and the supplier price and markup of offers.
#include "app/calendar.h"
#include "app/principal.h"
#include "invoicing/facturaServ.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>

namespace {

// Records every message with its icon, answering OK.
class MesajeInregistrate : public platform::ui::DialogService
{
public:
    // The former service is read in the initialiser, before the body replaces it. Read afterwards,
    // it would be this object itself, and the destructor would leave a destroyed service
    // installed.
    MesajeInregistrate()
        : anterior(platform::ui::dialogService())
    {
        platform::ui::setDialogService(this);
    }
    ~MesajeInregistrate() override { platform::ui::setDialogService(anterior); }
    int ask(const platform::ui::DialogRequest &cerere) override
    {
        cereri.append(cerere);
        return platform::ui::Ok;
    }
    QList<platform::ui::DialogRequest> cereri;
    platform::ui::DialogService *anterior;
};

// Fixture for the lot, bonus and price tests: one warehouse, one product kept in it and one buyer,
// with an invoice dated 15.03.2024. The helpers add receipts and deliveries, from which the window
// works out stocks, delivered quantities and supplier prices.
class LoturiTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the warehouse, product and buyer below are created
        // with its helpers and its database.
        NomenclatorTest::SetUp();
        idGest = gestiune(QStringLiteral("G1"));
        idReper = produs(QStringLiteral("P1"), QStringLiteral("PAINE"), idGest);
        idFirma = company.insertRow(QStringLiteral("firma"), {{"denfirma", "CLIENT SRL"}, {"codfiscal", "RO1"}},
                                    "idfirma")
                      .toInt();
        // Prices computed from a markup get this many decimals, as in "12,500". Supplier prices
        // and markups are still expected with two.
        principalFM()->optiune133 = 3;
        f = facturaServFM();
        f->nrZecimalePret = 2;
        // The bonus figures need an invoice date; the bonus test empties this field to see them
        // disappear.
        f->dataEB->setText(QStringLiteral("15.03.2024"));
    }

    void TearDown() override
    {
        // The external windows are callbacks in a shared object, and the tests fill them with
        // lambdas that refer to their local variables. Those are gone once the test ends, so the
        // callbacks must be cleared before anything else can call them.
        facturaserv::ferestreExterne() = facturaserv::FerestreExterne();
        NomenclatorTest::TearDown();
    }

    // Chooses the buyer as the operator does, by typing part of the name and searching. Tests that
    // need the buyer's prices or bonus call this first.
    void alegeCumparator()
    {
        f->Edit1->setText(QStringLiteral("CLIENT"));
        f->afiseazaBBClick();
    }

    // A goods-received line of the product on its own document.
    void receptie(const QString &tipdoc, const QString &cantitate, const QString &lot, const QVariant &idGestiune,
                  const QString &pretFurnizor = QStringLiteral("1"), const QString &stare = QStringLiteral("2"))
    {
        // A document for each line, so that type and state can differ from one receipt to the
        // next. State "A" marks a cancelled one.
        const int idDoc = document(tipdoc, stare);
        QVariantMap valori{{"iddoc", idDoc}, {"idreper", idReper}, {"cantrecep", cantitate},
                           {"pretftvafurniz", pretFurnizor}};
        // An empty lot or a missing warehouse is left out of the insert altogether, so the column
        // keeps its default instead of receiving an empty text.
        if (!lot.isEmpty())
            valori.insert(QStringLiteral("lot"), lot);
        if (idGestiune.isValid())
            valori.insert(QStringLiteral("idgestiune"), idGestiune);
        company.insertRow(QStringLiteral("reperenir"), valori);
    }

    // An invoice line of the product to the buyer.
    void livrare(const QString &cantitate, const QString &data, const QString &lot = QString(), int bonus = 0)
    {
        // Deliveries are booked on the fixture's own buyer and warehouse. The date is given in ISO
        // form, unlike the text in the window's date field.
        const int idDoc = company
                              .insertRow(QStringLiteral("doc"),
                                         {{"tipdoc", "F"}, {"stare", "2"}, {"idfirma", idFirma}, {"datadoc", data}},
                                         "iddoc")
                              .toInt();
        QVariantMap valori{{"iddoc", idDoc}, {"idreper", idReper}, {"idgestiune", idGest}, {"cantitate", cantitate}};
        if (!lot.isEmpty())
            valori.insert(QStringLiteral("lot"), lot);
        if (bonus)
            valori.insert(QStringLiteral("bonus"), bonus);
        company.insertRow(QStringLiteral("repereaviz"), valori);
    }

    testsupport::ScriptedDialogs faraAlteMesaje; // any message a test does not expect fails it
    TfacturaServFM *f = nullptr;
    int idGest = 0;
    int idReper = 0;
    int idFirma = 0;
};

TEST_F(LoturiTest, ChoosingALotPresetsThePickerAndCopiesWhatItLeftCurrent)
{
    QStringList cereri;
    facturaserv::LotAles raspuns{QStringLiteral("L7"), QStringLiteral("42"), QStringLiteral("31.12.2025")};
    facturaserv::ferestreExterne().selecteazaLot = [&](const QString &lot, int reper, int gest) {
        cereri << QStringLiteral("%1|%2|%3").arg(lot).arg(reper).arg(gest);
        return raspuns;
    };

    // An empty lot field opens the full list of the product and warehouse.
    f->idreperEB->setText(QString::number(idReper));
    // The spaces must be trimmed before the number is read; the picker is expected to receive the
    // bare warehouse id.
    f->idGestEB->setText(QStringLiteral(" %1 ").arg(idGest));
    f->SelecteazaLOT1->trigger();
    EXPECT_EQ(f->lotEB->text(), QStringLiteral("L7"));
    EXPECT_EQ(f->idrepernirLotEB->text(), QStringLiteral("42"));
    EXPECT_EQ(f->dataExpirareEB->text(), QStringLiteral("31.12.2025"));

    // Down arrow in the lot field, no product or warehouse; an empty list empties the three fields.
    raspuns = facturaserv::LotAles();
    f->idreperEB->clear();
    f->idGestEB->clear();
    f->lotEB->setText(QStringLiteral(" L7 "));
    QTest::keyClick(f->lotEB, Qt::Key_Down);
    EXPECT_TRUE(f->lotEB->text().isEmpty() && f->idrepernirLotEB->text().isEmpty()
                && f->dataExpirareEB->text().isEmpty());

    // The first request has an empty lot with the real ids. The second has the lot without its
    // spaces, and 0 for the product and the warehouse, whose fields were empty.
    EXPECT_EQ(cereri, (QStringList{QStringLiteral("|%1|%2").arg(idReper).arg(idGest), QStringLiteral("L7|0|0")}));
}

TEST_F(LoturiTest, LotStockIsReportedAsInformationOrAsAWarningWhenUsedUp)
{
    receptie(QStringLiteral("NIR"), QStringLiteral("5"), QStringLiteral("L1"), idGest);
    receptie(QStringLiteral("NIR"), QStringLiteral("2"), QStringLiteral("L2"), idGest);
    // A hundred pieces on a cancelled document. Were they counted, the stock of L1 would be 103,50
    // instead of 3,50.
    receptie(QStringLiteral("NIR"), QStringLiteral("100"), QStringLiteral("L1"), idGest, QStringLiteral("1"),
             QStringLiteral("A")); // cancelled
    // The lot is written in lower case here and still counts against L1: 5 received less 1,5
    // delivered leaves 3,50. For L2, 2 less 2 leaves 0,00, which turns the message into a warning.
    livrare(QStringLiteral("1.5"), QStringLiteral("2024-03-01"), QStringLiteral("l1"));
    livrare(QStringLiteral("2"), QStringLiteral("2024-03-01"), QStringLiteral("L2"));
    f->idreperEB->setText(QString::number(idReper));
    f->idGestEB->setText(QString::number(idGest));

    const QString randDoi = QStringLiteral(
        "\r\nModificati cantitatea care se factureaza corespunzator stocului existent pentru lotul specificat sau "
        "modificati lotul.");
    MesajeInregistrate mesaje;
    f->lotEB->setText(QStringLiteral(" L1 "));
    f->VerificaSTOCLOT1->trigger();
    f->lotEB->setText(QStringLiteral("L2"));
    f->VerificaSTOCLOT1Click();
    // An ASSERT, because the lines below index both messages and would read past the end of a
    // shorter list.
    ASSERT_EQ(mesaje.cereri.size(), 2);
    EXPECT_EQ(mesaje.cereri[0].text, QStringLiteral("Stocul pentru lotul L1 este 3,50") + randDoi);
    EXPECT_EQ(mesaje.cereri[0].caption, QStringLiteral("Atentionare"));
    EXPECT_EQ(mesaje.cereri[0].icon, platform::ui::Icon::Information);
    EXPECT_EQ(mesaje.cereri[1].text, QStringLiteral("ATENTIE! Stocul pentru lotul L2 este 0,00") + randDoi);
    EXPECT_EQ(mesaje.cereri[1].icon, platform::ui::Icon::Warning);

    // Nothing is asked without a shown lot field, a lot, a product or a warehouse.
    mesaje.cereri.clear();
    f->lotEB->setVisible(false);
    f->VerificaSTOCLOT1Click();
    f->lotEB->setVisible(true);
    // Each field in turn is filled with blanks and then restored, so only one value is lacking at
    // a time. Blanks have to count as empty.
    for (QLineEdit *camp : {f->lotEB, f->idreperEB, f->idGestEB}) {
        const QString text = camp->text();
        camp->setText(QStringLiteral("  "));
        f->VerificaSTOCLOT1Click();
        camp->setText(text);
    }
    EXPECT_TRUE(mesaje.cereri.isEmpty());
}

TEST_F(LoturiTest, ExpiryDateIsPickedFromTheCalendarNeverTyped)
{
    int calendare = 0;
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        EXPECT_EQ(d, calendarFM());
        ++calendare;
        // The day depends on how often the calendar has opened: the first time gives the 8th, the
        // second the 9th. Each date thus also shows which opening it came from.
        calendarFM()->MonthCalendar1->setSelectedDate(QDate(2025, 3, 7 + calendare));
        return 1;
    });
    // A digit opens the calendar instead of being typed, whereas Backspace and Delete only empty
    // the field. That is why the count is still 1 after both of them.
    QTest::keyClick(f->dataExpirareEB, Qt::Key_5);
    EXPECT_EQ(calendare, 1);
    EXPECT_EQ(f->dataExpirareEB->text(), QStringLiteral("08.03.2025")) << "the digit is not kept";

    QTest::keyClick(f->dataExpirareEB, Qt::Key_Backspace);
    EXPECT_TRUE(f->dataExpirareEB->text().isEmpty());
    f->dataExpirareEB->setText(QStringLiteral("01.01.2020"));
    QTest::keyClick(f->dataExpirareEB, Qt::Key_Delete);
    EXPECT_TRUE(f->dataExpirareEB->text().isEmpty());
    EXPECT_EQ(calendare, 1);

    QTest::mouseClick(f->dataExpirareEB, Qt::LeftButton);
    EXPECT_EQ(calendare, 2);
    EXPECT_EQ(f->dataExpirareEB->text(), QStringLiteral("09.03.2025"));
}

// The recommended bonus is the delivered quantity divided by the limit and multiplied by the
// bonus: 230 / 100 x 10 = 23. It is not rounded to whole limits, so 101 gives 10,1. The delivered
// quantity turns red only above the limit, not at it.
TEST_F(LoturiTest, BonusPanelShowsTheBuyersFiguresAndColoursTheDeliveredQuantity)
{
    struct Caz
    {
        QVariant idFirmaRegula; // null: a rule for every partner
        const char *marja;
        const char *bonus;
        const char *livrat;
        const char *recomandat;
        bool rosu;
    };
    const QList<Caz> cazuri{
        {idFirma, "100", "10", "230", "23", true},
        {idFirma, "100", "10", "100", "10", false}, // exactly the limit stays navy
        {idFirma, "100", "10", "101", "10.1", true},
        {QVariant(), "0", "5", "7", "0", true},     // limit 0: nothing recommended
    };
    alegeCumparator();
    f->idreperEB->setText(QString::number(idReper));
    for (const Caz &c : cazuri) {
        // Rules and deliveries are both removed before each case; otherwise the delivered
        // quantities would add up from one case to the next.
        company.exec("DELETE FROM reperebonus");
        company.exec("DELETE FROM repereaviz");
        company.exec("INSERT INTO reperebonus (idreper, idfirma, marjacantitate, bonuscantitate, datastart) "
                     "VALUES (:r, CAST(:f AS integer), CAST(:m AS numeric), CAST(:b AS numeric), '2024-01-01')",
                     {{"r", idReper},
                      {"f", c.idFirmaRegula.isValid() ? QVariant(c.idFirmaRegula.toString())
                                                      : QVariant(QMetaType(QMetaType::QString))},
                      {"m", c.marja},
                      {"b", c.bonus}});
        // The delivery falls between the start of the rule, 2024-01-01, and the invoice date.
        livrare(QString::fromUtf8(c.livrat), QStringLiteral("2024-02-01"));
        f->afiseazaBonusCantitate();
        ASSERT_FALSE(f->bonusCB->isHidden()) << c.livrat;
        EXPECT_FALSE(f->bonusPanel->isHidden());
        // Having reached the limit shows the box but does not tick it.
        EXPECT_FALSE(f->bonusCB->isChecked()) << "the operator ticks it";
        EXPECT_EQ(f->marjaCantitateEB->text(), QString::fromUtf8(c.marja));
        EXPECT_EQ(f->bonusCantitateEB->text(), QString::fromUtf8(c.bonus));
        EXPECT_EQ(f->cantitateAjunsaEB->text(), QString::fromUtf8(c.livrat));
        EXPECT_EQ(f->bonusRecomandatEB->text(), QString::fromUtf8(c.recomandat).replace('.', ','));
        EXPECT_EQ(f->cantitateAjunsaEB->palette().color(QPalette::Text),
                  c.rosu ? QColor(Qt::red) : QColor(0, 0, 128))
            << c.livrat;
    }

    // No date, or no buyer list: hidden, the three figures emptied, the delivered one kept.
    const QSignalBlocker faraReactiiLaData(f->dataEB); // the date's own handlers are not under test
    // The first pass has a buyer but no date. The date is put back at the end of the pass, so the
    // second one lacks only the buyer list.
    for (int pas = 0; pas < 2; ++pas) {
        if (pas == 0)
            f->dataEB->clear();
        else
            f->listaFirmeQ->close();
        // After the first pass the figures are already empty, so this text lets the second pass
        // show that the field really is cleared again.
        f->bonusRecomandatEB->setText(QStringLiteral("x"));
        f->afiseazaBonusCantitate();
        EXPECT_TRUE(f->bonusCB->isHidden() && f->bonusPanel->isHidden());
        EXPECT_TRUE(f->marjaCantitateEB->text().isEmpty() && f->bonusCantitateEB->text().isEmpty()
                    && f->bonusRecomandatEB->text().isEmpty());
        // The 7 is left from the last case of the table; hiding the panel does not touch this
        // field.
        EXPECT_EQ(f->cantitateAjunsaEB->text(), QStringLiteral("7"));
        f->dataEB->setText(QStringLiteral("15.03.2024"));
    }

    // "Produs BONUS" shows and ticks the box; the panel's "X" hides only the panel.
    f->BonusCantitate1->trigger();
    EXPECT_TRUE(!f->bonusCB->isHidden() && f->bonusCB->isChecked() && !f->bonusPanel->isHidden());
    f->BitBtn1->click();
    EXPECT_TRUE(f->bonusPanel->isHidden());
    EXPECT_FALSE(f->bonusCB->isHidden());
}

TEST_F(LoturiTest, EarlierSalePriceToTheBuyerSetsVatModeAndPrice)
{
    alegeCumparator();
    f->idreperEB->setText(QString::number(idReper));
    // Differs from the product's stored name PAINE, so the request below shows that the lists
    // receive the text of the entry field.
    f->descrServEB->setText(QStringLiteral("PAINE ALBA"));
    QString cerere;
    // The flag decides the VAT mode, true for a price without VAT, and the number becomes the
    // price with separators and two decimals.
    facturaserv::PretAnteriorAles raspuns{true, 1234.5};
    facturaserv::ferestreExterne().listaPreturiVanzare = [&](const QString &den, int reper, const QString &firma,
                                                              int idF) {
        cerere = QStringLiteral("%1|%2|%3|%4").arg(den).arg(reper).arg(firma).arg(idF);
        return raspuns;
    };
    // The opposite mode is chosen first, so that finding the other button ticked afterwards proves
    // that the answer switched it.
    f->cuTvaRB->setChecked(true);
    f->Selecteazapretdinlivrarileanterioare1->trigger();
    EXPECT_EQ(cerere, QStringLiteral("PAINE ALBA|%1|CLIENT SRL|%2").arg(idReper).arg(idFirma));
    EXPECT_TRUE(f->faraTvaRB->isChecked());
    EXPECT_EQ(f->pretEB->text(), QStringLiteral("1.234,50"));

    raspuns = {false, 7};
    f->Selecteazapretdinlivrarileanterioare1Click();
    EXPECT_TRUE(f->cuTvaRB->isChecked());
    EXPECT_EQ(f->pretEB->text(), QStringLiteral("7,00"));

    // The two lists that hand nothing back get the product.
    QStringList deschise;
    facturaserv::ferestreExterne().listaPreturiIntrare = [&](const QString &den, int reper) {
        deschise << QStringLiteral("intrare:%1|%2").arg(den).arg(reper);
    };
    facturaserv::ferestreExterne().preturiDiscountCantitate = [&](const QString &den) {
        deschise << QStringLiteral("discount:") + den;
    };
    f->Afiseazalistacuultimelepreturi1->trigger();
    f->AfiseazaPreturiDiscount1->trigger();
    f->AfiseazaPreturiDiscount2->trigger();
    // Two separate menu items open the same discount list, hence its two equal entries.
    EXPECT_EQ(deschise, (QStringList{QStringLiteral("intrare:PAINE ALBA|%1").arg(idReper),
                                     QStringLiteral("discount:PAINE ALBA"), QStringLiteral("discount:PAINE ALBA")}));
}

TEST_F(LoturiTest, SupplierPriceIsThatOfTheNewestGoodsReceivedLine)
{
    // A product never received has the price "0,00", whereas a blank product id, tried at the end,
    // gives an empty text.
    EXPECT_EQ(f->citestePretFurnizorUltimaReceptie(QString::number(idReper)), QStringLiteral("0,00"));
    receptie(QStringLiteral("NIR"), QStringLiteral("1"), QString(), idGest, QStringLiteral("8.5"));
    // This is the line that must win, rounded to 1.234,57. The two entered after it would win
    // instead if the missing warehouse or the other document type were ignored.
    receptie(QStringLiteral("NIR"), QStringLiteral("1"), QString(), idGest, QStringLiteral("1234.567"));
    receptie(QStringLiteral("NIR"), QStringLiteral("1"), QString(), QVariant(), QStringLiteral("99"));  // no warehouse
    receptie(QStringLiteral("TRF"), QStringLiteral("1"), QString(), idGest, QStringLiteral("77"));      // not a receipt
    EXPECT_EQ(f->citestePretFurnizorUltimaReceptie(QStringLiteral(" %1 ").arg(idReper)), QStringLiteral("1.234,57"));
    EXPECT_EQ(f->citestePretFurnizorUltimaReceptie(QStringLiteral("  ")), QString());
}

// Both directions use one formula. With VAT, 14,875 / 1,19 = 12,5, which is 25 % above the
// supplier price 10; back again, 10 x 1,25 x 1,19 = 14,875. Input that is empty or not a number
// gives an empty text, never 0.
TEST_F(LoturiTest, MarkupAndPriceComputations)
{
    // calculeazaPretDinAdaos takes the rate as an argument but also requires this field to be
    // filled. The last check empties it and gets no price for otherwise good input.
    f->tvaEB->setText(QStringLiteral("19"));
    // Shared by both tables. In the first, adaos is the expected result and pret an input; in the
    // second they change places.
    struct Caz
    {
        const char *pret;
        const char *furnizor;
        const char *cota;
        bool cuTva;
        const char *adaos;
    };
    // Markup from a price.
    const QList<Caz> adaosuri{
        {"14,875", "10", "19", true, "25,00"},
        {"12,5", "10", "19", false, "25,00"},
        {"1.500", "1.000", "19", false, "50,00"}, // thousand separators are ignored
        {"9", "10", "0", true, "-10,00"},
        {"12", "0", "19", false, ""},             // division by zero
        {"abc", "10", "19", false, ""},
        {"12", "10", "", false, ""},
        {"", "10", "19", false, ""},
    };
    for (const Caz &c : adaosuri)
        EXPECT_EQ(f->calculeazaAdaosProcentual(c.pret, c.furnizor, c.cota, c.cuTva), QString::fromUtf8(c.adaos))
            << c.pret << "/" << c.furnizor;

    // Price from a markup, with option 133 decimals.
    const QList<Caz> preturi{
        {"14,875", "10", "19", true, "25"},
        {"12,500", "10", "19", false, "25"},
        {"1.100,000", "1.000", "19", false, "10"},
        {"", "10", "19", true, "x25"},
        {"", "", "19", true, "25"},
        {"", "10", "19", true, ""},
    };
    for (const Caz &c : preturi)
        EXPECT_EQ(f->calculeazaPretDinAdaos(c.adaos, c.furnizor, c.cota, c.cuTva), QString::fromUtf8(c.pret))
            << c.adaos << "/" << c.furnizor;
    f->tvaEB->clear();
    EXPECT_EQ(f->calculeazaPretDinAdaos(QStringLiteral("25"), QStringLiteral("10"), QStringLiteral("19"), true),
              QString())
        << "the window's VAT field must be filled";
}

// A change of VAT mode recomputes the price only while the supplier panel is shown; writing the
// markup back on leaving the price field depends on the offer box instead. The test switches on
// the two conditions at different moments to keep them apart.
TEST_F(LoturiTest, OfferPriceFollowsMarkupAndVatMode)
{
    receptie(QStringLiteral("NIR"), QStringLiteral("1"), QString(), idGest, QStringLiteral("10"));
    f->faraTvaRB->setChecked(true);
    f->tvaEB->setText(QStringLiteral("19"));
    f->pretEB->clear();

    // Not an offer: the VAT mode leaves the price alone.
    f->pretEB->setText(QStringLiteral("3"));
    f->cuTvaRB->setChecked(true);
    f->faraTvaRB->setChecked(true);
    EXPECT_EQ(f->pretEB->text(), QStringLiteral("3"));

    f->infoFurnizorPanel->setVisible(true);
    // Filled from the receipt above, so the computations below start from a supplier price of
    // 10,00.
    f->ultimulPretFurnizorEB->setText(f->citestePretFurnizorUltimaReceptie(QString::number(idReper)));
    f->cuTvaRB->setChecked(true);
    EXPECT_TRUE(f->pretEB->text().isEmpty()) << "no markup yet: the price is emptied";

    f->adaosProcentualEB->setText(QStringLiteral("25"));
    // Setting the text does not leave the field, so the exit step that computes the price is
    // called directly: 10 x 1,25 x 1,19 = 14,875.
    f->adaosProcentualEBExit();
    EXPECT_EQ(f->pretEB->text(), QStringLiteral("14,875"));
    f->faraTvaRB->setChecked(true);
    EXPECT_EQ(f->pretEB->text(), QStringLiteral("12,500"));

    // Clicking the button already ticked changes nothing.
    f->pretEB->setText(QStringLiteral("13"));
    f->faraTvaRB->click();
    EXPECT_EQ(f->pretEB->text(), QStringLiteral("13"));

    // Enter in the markup field writes the price and is consumed.
    f->adaosProcentualEB->setText(QStringLiteral("50"));
    QTest::keyClick(f->adaosProcentualEB, Qt::Key_Return);
    // Without VAT, 10 x 1,5 = 15,000. The markup just typed stays as "50" and is not rewritten as
    // "50,00".
    EXPECT_EQ(f->pretEB->text(), QStringLiteral("15,000"));
    EXPECT_EQ(f->adaosProcentualEB->text(), QStringLiteral("50"));

    // Leaving the price field writes the markup back, in an offer only.
    auto leavePrice = [&] {
        QFocusEvent iesire(QEvent::FocusOut);
        QCoreApplication::sendEvent(f->pretEB, &iesire);
    };
    f->cuTvaRB->setChecked(true);
    // Set after the VAT mode, because that change recomputes the price, here to 10 x 1,5 x 1,19 =
    // 17,850, and would overwrite a value entered earlier.
    f->pretEB->setText(QStringLiteral("14,875"));
    leavePrice();
    EXPECT_EQ(f->adaosProcentualEB->text(), QStringLiteral("50")) << "not an offer";
    {
        // With its signals blocked the box is ticked without running what is connected to it, so
        // the fields keep their values and only the offer state changes.
        const QSignalBlocker doarBifa(f->ofertaCB);
        f->ofertaCB->setChecked(true);
    }
    leavePrice();
    // 14,875 with VAT is 12,5 without, 25 % above 10. The written value has two decimals, unlike
    // the "50" typed by hand.
    EXPECT_EQ(f->adaosProcentualEB->text(), QStringLiteral("25,00"));
}

TEST_F(LoturiTest, MarkupAndSupplierPriceFieldsRefuseNonDigits)
{
    struct Caz
    {
        QLineEdit *camp;
        const char *mesaj;
        const char *titlu;
    };
    for (const Caz &c : {Caz{f->adaosProcentualEB, "TVA-ul accepta numai CIFRE !", "Mesaj atentionare"},
                         Caz{f->ultimulPretFurnizorEB, "Pretul accepta numai CIFRE !", "Mesaj"}}) {
        // Both fields are made editable first, since a read-only field would take no typed keys
        // and the check would say nothing about the filter.
        c.camp->setReadOnly(false);
        c.camp->setText(QStringLiteral("1"));
        {
            // Two wrong keys in one visit of the box: the message once.
            testsupport::ScriptedDialogs dialoguri;
            dialoguri.expect(QString::fromUtf8(c.mesaj), platform::ui::Ok, QString::fromUtf8(c.titlu));
            // Typed after the existing 1: the 2 is kept, the a refused with the message, the point
            // turned into a comma, the 5 and the minus kept, and the x refused silently. What
            // remains is "12,5-", so the filter looks at single characters and not at whether the
            // whole is a number.
            QTest::keyClicks(c.camp, QStringLiteral("2a.5-x"));
        }
        EXPECT_EQ(c.camp->text(), QStringLiteral("12,5-")) << c.mesaj;
    }
}

} // namespace
