// The payment zone of the invoice window: what each payment method shows, the
// receipt number under cash with receipt, the due date from the day count, the
// rest to pay of a fiscal receipt, the "+" button that adds a payment method,
// and the payment text the save and the print take.
#include "facturaServSalvareFixtura.h"

#include "invoicing/modPlata.h"

#include <QLabel>
#include <QTest>

namespace {

class FacturaServPlataTest : public FacturaSalvareTest
{
protected:
    void SetUp() override
    {
        FacturaSalvareTest::SetUp();
        f->ofertaCB->setChecked(false);
        f->modNumarTastat = false;
        f->nrFactEB->setVisible(false); // automatic numbering
        linie(QStringLiteral("Serviciu"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("0"),
              QStringLiteral("1"));
        f->afiseazaTotaluri();
    }
    // The method chosen in the combo as the operator picks it.
    void metoda(int cod)
    {
        f->DBLookupComboBox1->setKeyValue(QString::number(cod));
        f->DBLookupComboBox1CloseUp();
    }
    void document(bool bifat)
    {
        if (f->preiaDocIncasareCB->isChecked() != bifat)
            f->preiaDocIncasareCB->click();
    }
    bool vazut(QWidget *w) { return w->isVisibleTo(f); }

    testsupport::ScriptedDialogs dialoguri;
};

TEST_F(FacturaServPlataTest, EachMethodLaysTheZoneOut)
{
    struct Caz
    {
        int cod;
        bool document;
        bool scadenta, panouDocument, panouBon;
        QString eticheta;
    };
    const QList<Caz> cazuri = {
        {6, false, true, false, false, QStringLiteral("Preia")},
        {6, true, true, false, false, QStringLiteral("Preia")}, // due fields whatever the tick
        {3, true, false, true, false, QStringLiteral("Preia")},
        {3, false, true, false, false, QStringLiteral("Preia")},
        {99, true, false, false, true, QStringLiteral("Emite")},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(std::to_string(c.cod) + (c.document ? " document" : ""));
        metoda(c.cod);
        document(c.document);
        EXPECT_EQ(f->Label26->text(), c.eticheta);
        EXPECT_EQ(vazut(f->zileEB), c.scadenta);
        EXPECT_EQ(vazut(f->dataScadentaEB), c.scadenta);
        EXPECT_EQ(vazut(f->panelPlata), c.panouDocument);
        EXPECT_EQ(vazut(f->bonfiscalPanel), c.panouBon);
        if (c.scadenta)
            EXPECT_EQ(f->Label15->text(), QStringLiteral("Scadent nr. zile"));
    }
    // Under payment by fiscal receipt the blank invoice is not offered.
    EXPECT_FALSE(vazut(f->blancoCB));
    metoda(3);
    EXPECT_TRUE(vazut(f->blancoCB));
}

TEST_F(FacturaServPlataTest, CashWithReceiptProposesTheNextNumberOfTheYearsSeriesOrLetsItBeTyped)
{
    metoda(2);
    EXPECT_EQ(f->Label26->text(), QStringLiteral("Emite"));
    EXPECT_TRUE(f->preiaDocIncasareCB->isChecked());
    EXPECT_TRUE(f->autoRB->isChecked());
    EXPECT_TRUE(vazut(f->serieChiDBLCB));
    EXPECT_EQ(f->zileEB->text(), QStringLiteral("15"));
    EXPECT_TRUE(f->zileEB->isReadOnly());
    EXPECT_EQ(f->valChiEB->text(), f->totalFactEB->text());
    EXPECT_EQ(f->compuneTextModPlata(), QStringLiteral("Chitanta CH15/") + azi + QStringLiteral("/100,00RON"));

    // Typed-number mode without a receipt series of the year: typed, not proposed.
    metoda(3);
    company.exec(QStringLiteral("DELETE FROM seriedoc WHERE tipfactura = 'C'"));
    f->modNumarTastat = true;
    metoda(2);
    EXPECT_FALSE(vazut(f->autoRB));
    EXPECT_FALSE(f->autoRB->isChecked());
    EXPECT_TRUE(vazut(f->zileEB));
    EXPECT_FALSE(f->zileEB->isReadOnly());
    EXPECT_EQ(f->Label15->text(), QStringLiteral("nr.chitanta"));
    EXPECT_TRUE(f->zileEB->text().isEmpty());
}

TEST_F(FacturaServPlataTest, DayCountGivesTheDueDateAndThePaymentText)
{
    scrie(f->dataEB, QStringLiteral("31.01.2024"));
    metoda(6);
    f->zileEB->setFocus();
    QTest::keyClicks(f->zileEB, QStringLiteral("30"));
    EXPECT_EQ(f->dataScadentaEB->text(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(f->compuneTextModPlata(), QStringLiteral("Scadent la 30 zile - 01.03.2024"));

    // A letter is refused while the field holds days; a day count that is
    // not a whole number leaves the due date.
    dialoguri.expect(QStringLiteral("Introduceti o cifra!"), platform::ui::Ok, QStringLiteral("Atentionare"));
    QTest::keyClicks(f->zileEB, QStringLiteral("x"));
    dialoguri.verify();
    EXPECT_EQ(f->zileEB->text(), QStringLiteral("30"));
    QTest::keyClicks(f->zileEB, QStringLiteral(","));
    EXPECT_EQ(f->dataScadentaEB->text(), QStringLiteral("01.03.2024"));

    // Leaving an emptied day count empties the due date.
    f->zileEB->clear();
    f->zileEBExit();
    EXPECT_TRUE(f->dataScadentaEB->text().isEmpty());

    // Another method, unticked: its name and the due date.
    metoda(3);
    document(false);
    scrie(f->dataScadentaEB, QStringLiteral("15.02.2024"));
    EXPECT_EQ(f->compuneTextModPlata(), QStringLiteral("Ordin de plata; Scadent la: 15.02.2024"));
}

TEST_F(FacturaServPlataTest, RestToPayOfAFiscalReceiptAndThePaymentValueThatNeverExceedsTheTotal)
{
    metoda(99);
    document(true);
    EXPECT_EQ(f->sumaIncasataEB2->text(), QStringLiteral("100,00"));
    f->DBLookupComboBox2->setKeyValue(QStringLiteral("2"));
    f->DBLookupComboBox3->setKeyValue(QStringLiteral("1"));
    struct Caz
    {
        QString a1, a2;
        QString rest, culoare, valoare;
    };
    const QList<Caz> cazuri = {
        {QStringLiteral("60"), QStringLiteral("50"), QStringLiteral("10,00"), QStringLiteral("blue"),
         QStringLiteral("100")},
        {QStringLiteral("60"), QStringLiteral("39,996"), QString(), QStringLiteral("green"),
         QStringLiteral("100,00")}, // short by less than a hundredth
        {QStringLiteral("50"), QStringLiteral("40"), QStringLiteral("-10,00"), QStringLiteral("red"),
         QStringLiteral("90,00")},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.a1.toStdString() + " + " + c.a2.toStdString());
        f->sumaIncasataEB2->setText(c.a1);
        f->sumaIncasataEB3->setText(c.a2);
        if (!c.rest.isEmpty())
            EXPECT_EQ(f->restDePlataEB->text(), c.rest);
        EXPECT_TRUE(f->restDePlataEB->styleSheet().contains(c.culoare));
        EXPECT_EQ(f->valoarePlataEB->text(), c.valoare);
    }

    // Only digits, Backspace, "," and "-" in an amount; "." becomes ",".
    f->DBLookupComboBox4->setKeyValue(QStringLiteral("1"));
    f->sumaIncasataEB4->clear();
    f->sumaIncasataEB4->setFocus();
    dialoguri.expect(QStringLiteral("Accepta numai CIFRE !"), platform::ui::Ok, QStringLiteral("Mesaj"));
    QTest::keyClicks(f->sumaIncasataEB4, QStringLiteral("1.5a"));
    dialoguri.verify();
    EXPECT_EQ(f->sumaIncasataEB4->text(), QStringLiteral("1,5"));
}

TEST_F(FacturaServPlataTest, TickingTheDocumentUnderFiscalReceiptWarnsAboutTheFirstPriceWithMoreThanTwoDecimals)
{
    linie(QStringLiteral("Produs"), QStringLiteral("1"), QStringLiteral("1,234"), QStringLiteral("19"),
          QStringLiteral("1"));
    linie(QStringLiteral("Altul"), QStringLiteral("1"), QStringLiteral("1,235"), QStringLiteral("19"),
          QStringLiteral("1"));
    f->seteazaTextLinie(0, f->colPretFaraTva, QStringLiteral("100,00"));
    f->seteazaTextLinie(1, f->colPretFaraTva, QStringLiteral("1,234"));
    f->seteazaTextLinie(2, f->colPretFaraTva, QStringLiteral("1,235"));
    f->DBLookupComboBox1->setKeyValue(QStringLiteral("99"));
    dialoguri.expect(QStringLiteral("La pozitia 2 pretul fara TVA 1,234 are 3 zecimale"));
    document(true);
    dialoguri.verify();
}

TEST_F(FacturaServPlataTest, AnOfferIsNeverPaidAtIssue)
{
    f->ofertaCB->setChecked(true);
    metoda(3);
    f->preiaDocIncasareCB->click();
    EXPECT_FALSE(f->preiaDocIncasareCB->isChecked());
    f->ofertaCB->setChecked(false);
}

TEST_F(FacturaServPlataTest, PlusButtonAddsAPaymentMethodAndChoosesIt)
{
    metoda(3);
    document(true);
    {
        testsupport::ModalHookGuard ferestre{[this](QDialog *d) {
            EXPECT_EQ(d, static_cast<QDialog *>(modPlataFM()));
            company.exec(QStringLiteral("INSERT INTO modplata (codmodplata, descmodplata, ordine) "
                                        "VALUES (7, 'Compensare', 7)"));
            modPlataFM()->codModPlataNou = 7;
            return 0;
        }};
        f->modPlBB->click();
    }
    EXPECT_EQ(f->DBLookupComboBox1->keyValue(), QStringLiteral("7"));
    EXPECT_EQ(f->DBLookupComboBox1->currentText(), QStringLiteral("Compensare"));
    EXPECT_TRUE(vazut(f->panelPlata));

    // Closed without a new method: the method chosen stays.
    {
        testsupport::ModalHookGuard nimic{[](QDialog *) {
            modPlataFM()->codModPlataNou = 0;
            return 0;
        }};
        f->modPlBB->click();
    }
    EXPECT_EQ(f->DBLookupComboBox1->keyValue(), QStringLiteral("7"));
}

} // namespace
