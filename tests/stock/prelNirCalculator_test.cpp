// The price calculator of a goods-received line (markup from the prices,
// reception price from the markup, the markup check), the invoice discount
// applied once per line and the transport spread, each against values worked
// out by hand.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using platform::ui::No;
using platform::ui::Ok;
using platform::ui::Yes;

class NirCalculatorTest : public NirTest {
protected:
    void SetUp() override
    {
        NirTest::SetUp();
        principalFM()->optiune134 = 2;
    }

    void neplatitorTva(bool da)
    {
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = %1 WHERE idsetaridiverse = 4")
                         .arg(da ? 1 : 0));
        f->incarcaSetariFereastra();
    }

    void linie(const char *p1, const char *r1, const char *p2, const char *r2, const char *adaos, bool cuTva)
    {
        f->pret1EB->setText(QString::fromUtf8(p1));
        f->tva1EB->setText(QString::fromUtf8(r1));
        f->pret2EB->setText(QString::fromUtf8(p2));
        f->tva2EB->setText(QString::fromUtf8(r2));
        f->cuTvaRB->setChecked(cuTva);
        f->faraTvaRB->setChecked(!cuTva);
        f->adaosEB->setText(QString::fromUtf8(adaos));
    }
};

struct CazCalcul {
    const char *nume;
    bool neplatitor;
    int mod;
    const char *p1, *r1, *p2, *r2, *adaos;
    bool cuTva;
    const char *pretRezultat; // reception price afterwards
    const char *adaosRezultat;
    bool cuTvaDupa;
};

TEST_F(NirCalculatorTest, ThreeModesGiveTheHandWorkedValues)
{
    const CazCalcul cazuri[] = {
        // Mode 1: the markup.
        {"no supplier price", false, 1, "", "19", "12", "19", "", false, "12", "100,00", false},
        {"supplier price 0", false, 1, "0", "19", "12", "19", "", false, "12", "100,00", false},
        {"equal prices without VAT", false, 1, "10", "19", "10", "19", "", false, "10", "0,00", false},
        // (10 / 1,19 - 10) / 10 x 100 = -15,966...
        {"equal prices, reception with VAT", false, 1, "10", "19", "10", "19", "", true, "10", "-15,97", true},
        {"no reception price", false, 1, "10", "19", "", "19", "", false, "", "-100,00", false},
        {"to the hundredth", false, 1, "10", "19", "12,345", "19", "", false, "12,345", "23,45", false},
        // 1234,56 % keeps 5 significant digits.
        {"five significant digits", false, 1, "10", "19", "133,456", "19", "", false, "133,456", "1.234,60", false},
        {"no reception VAT: nothing", false, 1, "10", "19", "12", "", "7", false, "12", "7", false},
        {"not a number", false, 1, "1x", "19", "12", "19", "7", false, "12", "0,00", false},
        // 13,09 / 1,19 = 11 over 10.
        {"payer, rates differ, with VAT", false, 1, "10", "9", "13,09", "19", "", true, "13,09", "10,00", true},
        // Non-payer: between the prices with VAT, 14,28 over 10 x 1,19 = 11,90.
        {"non-payer, rates differ", true, 1, "10", "19", "14,28", "0", "", false, "14,28", "20,00", false},
        {"non-payer, rates differ, with VAT", true, 1, "10", "19", "14,28", "0", "", true, "14,28", "20,00", true},
        // Mode 2: without VAT.
        {"payer, without VAT", false, 2, "10", "19", "", "19", "25", false, "12,50", "25", false},
        {"non-payer, without VAT", true, 2, "10", "19", "", "0", "20", false, "14,28", "20", false},
        // Mode 3: with VAT; 10 x 1,25 x 1,19 = 14,875.
        {"payer, with VAT", false, 3, "10", "19", "", "19", "25", true, "14,88", "25", true},
        // The radio button changes: its click recomputes the markup from the
        // rounded price, (14,88 / 1,19 - 10) / 10 x 100 = 25,04.
        {"payer, with VAT from without", false, 3, "10", "19", "", "19", "25", false, "14,88", "25,04", true},
        {"non-payer, with VAT", true, 3, "10", "19", "", "0", "20", true, "14,28", "20", true},
        {"non-payer, no supplier price keeps the typed price", true, 3, "0", "19", "14,5", "0", "20", true, "14,50",
         "20", true},
    };
    pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
    for (const CazCalcul &c : cazuri) {
        SCOPED_TRACE(c.nume);
        neplatitorTva(c.neplatitor);
        linie(c.p1, c.r1, c.p2, c.r2, c.adaos, c.cuTva);
        testsupport::ScriptedDialogs dialogs; // the calculator asks nothing
        f->calculeazaAdaosSiPret(c.mod);
        EXPECT_TEXT(f->pret2EB->text(), QString::fromUtf8(c.pretRezultat));
        EXPECT_TEXT(f->adaosEB->text(), QString::fromUtf8(c.adaosRezultat));
        EXPECT_EQ(f->cuTvaRB->isChecked(), c.cuTvaDupa);
    }
}

TEST_F(NirCalculatorTest, MarkupCheckAcceptsOnlyTheComputedHundredths)
{
    struct Caz {
        const char *nume;
        const char *p1, *r1, *p2, *r2, *adaos;
        bool cuTva;
        bool accepta;
        const char *adaosCalculat; // named by the refusal
    };
    const Caz cazuri[] = {
        {"computed 23,45", "10", "19", "12,345", "19", "23,45", false, true, ""},
        {"a hundredth off", "10", "19", "12,345", "19", "23,44", false, false, "23,45"},
        {"with VAT", "10", "19", "14,875", "19", "25", true, true, ""},
        {"hundredths lost to 5 digits", "10", "19", "133,456", "19", "1234,56", false, false, "1.234,60"},
        {"rates differ: any markup", "10", "9", "12", "19", "7,77", false, true, ""},
        {"no supplier price", "0", "19", "12", "19", "3", false, true, ""},
        {"no reception VAT with VAT: silent", "10", "19", "12", "", "20", true, false, nullptr},
    };
    pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        linie(c.p1, c.r1, c.p2, c.r2, c.adaos, c.cuTva);
        testsupport::ScriptedDialogs dialogs;
        if (c.adaosCalculat && *c.adaosCalculat)
            dialogs.expect(QStringLiteral("Calculul adaosului nu se verifica\nDin calcule rezulta Adaos comercial = ")
                               + QString::fromUtf8(c.adaosCalculat)
                               + QStringLiteral("%\nClick dreapta in casuta 'Adaos comercial' daca doriti sa "
                                                "schimbati una din valori."),
                           Ok, QStringLiteral("Atentionare"));
        EXPECT_EQ(f->verificaAdaos(), c.accepta);
        dialogs.verify();
    }
}

// Leaving the boxes runs the calculator only when a value changed since the
// box was entered; the markup left changed gives the reception price.
TEST_F(NirCalculatorTest, BoxExitsRecomputeOnlyWhatChanged)
{
    pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
    linie("10", "19", "12", "19", "", false);
    f->pret1EBEnter();
    f->pret1EBExit();
    EXPECT_TEXT(f->adaosEB->text(), ""); // unchanged price: nothing computed
    f->pret2EBEnter();
    f->pret2EB->setText(QStringLiteral("13"));
    f->pret2EBExit();
    EXPECT_TEXT(f->adaosEB->text(), "30,00");
    // A markup typed by hand is kept while passing through the price box.
    f->adaosEB->setText(QStringLiteral("31"));
    f->pret2EBEnter();
    f->pret2EBExit();
    EXPECT_TEXT(f->adaosEB->text(), "31");
    f->adaosEBEnter(); // both prices filled: the markup is computed again
    EXPECT_TEXT(f->adaosEB->text(), "30,00");
    f->adaosEB->setText(QStringLiteral("50"));
    f->adaosEBExit();
    EXPECT_TEXT(f->pret2EB->text(), "15,00");
    // The supplier rate left with the reception rate empty copies it.
    f->tva2EB->clear();
    f->tva1EB->setText(QStringLiteral("9"));
    f->tva1EBExit();
    EXPECT_TEXT(f->tva2EB->text(), "9");
    neplatitorTva(true);
    f->tva2EB->clear();
    f->tva1EBExit();
    EXPECT_TEXT(f->tva2EB->text(), "0");
}

TEST_F(NirCalculatorTest, InvoiceDiscountIsAppliedOncePerLine)
{
    pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
    f->discountFacturaEB->setText(QStringLiteral("-10"));
    f->cant1EB->setText(QStringLiteral("4"));
    f->cant2EB->setText(QStringLiteral("4"));
    f->pret1EB->setText(QStringLiteral("50"));
    f->pret1EBExit();
    EXPECT_TEXT(f->pret1EB->text(), "45,00");
    EXPECT_TEXT(f->totalFaraTVAFurnizEB->text(), "180,00");
    EXPECT_TRUE(f->amAplicatDiscountCB->isChecked());
    f->pret1EBExit();
    EXPECT_TEXT(f->pret1EB->text(), "45,00");

    // The next line starts armed again; this time the total is typed first.
    f->golesteCampuriProdus();
    EXPECT_FALSE(f->amAplicatDiscountCB->isChecked());
    EXPECT_TEXT(f->discountFacturaEB->text(), "-10");
    f->cant1EB->setText(QStringLiteral("4"));
    f->cant2EB->setText(QStringLiteral("4"));
    f->totalFaraTVAFurnizEB->setText(QStringLiteral("200"));
    f->totalFaraTVAFurnizEBExit();
    EXPECT_TEXT(f->totalFaraTVAFurnizEB->text(), "180,00");
    EXPECT_TEXT(f->pret1EB->text(), "45,00");
    // Unticking arms it once more, on the amount as it stands.
    f->amAplicatDiscountCB->setChecked(false);
    f->amAplicatDiscountCBClick();
    f->pret1EBExit();
    EXPECT_TEXT(f->pret1EB->text(), "40,50");

    // A discount of 0 changes nothing; a positive one is questioned.
    f->golesteCampuriProdus();
    f->discountFacturaEB->setText(QStringLiteral("0.00"));
    f->pret1EB->setText(QStringLiteral("50"));
    f->pret1EBExit();
    EXPECT_TEXT(f->pret1EB->text(), "50");
    EXPECT_FALSE(f->amAplicatDiscountCB->isChecked());
    f->discountFacturaEB->setText(QStringLiteral("5"));
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Valoare preluata la discount este pozitiva. Pretul se va mari cu 5 % . Valoarea "
                                  "totala a facturii se va mari corespunzator.\r\nCorectati procentul de discount (il "
                                  "scrieti cu minus sau zero) ?"),
                   No, QStringLiteral("ATENTIONARE"));
    f->discountFacturaEBExit();
    dialogs.verify();
}

// The RON document of 1000 without VAT with 50 of transport, unless a case
// says otherwise.
TEST_F(NirCalculatorTest, TransportSpreadGivesEachLineItsShare)
{
    struct Caz {
        const char *nume;
        const char *moneda; // "RON" or "EUR" received in RON at 5
        const char *valoare;
        bool incluse;
        const char *cantitate, *pret;
        const char *pretDupa, *totalDupa, *pretValutaDupa;
        const char *unitar, *total;
        const char *nota;
    };
    const Caz cazuri[] = {
        // k = 10 x 20 / 1000 = 0,2; S = 10; U = 1.
        {"RON", "RON", "1000", false, "10", "20", "21,00", "210,00", "", "1,00", "10,00",
         "Cheltuieli repartizate pozitia 1 total = 10,00 / unitar = 1,00 RON "},
        // Costs included in the value: k = 200 / (1050 - 50).
        {"included", "RON", "1050", true, "10", "20", "21,00", "210,00", "", "1,00", "10,00",
         "Cheltuieli repartizate pozitia 1 total = 10,00 / unitar = 1,00 RON "},
        // 3 x 7 of 1000: k = 0,021, S = 1,05, U = 0,35.
        {"uneven", "RON", "1000", false, "3", "7", "7,35", "22,05", "", "0,35", "1,05",
         "Cheltuieli repartizate pozitia 1 total = 1,05 / unitar = 0,35 RON "},
        // EUR at 5: the price in currency 2 takes k = 20 / 1000, S = 1 EUR,
        // U = 0,10 EUR, the RON price 2,10 x 5; the equivalent 250 x 0,02 / 10.
        {"currency", "EUR", "1000", false, "10", "2", "10,50", "105,00", "2,10", "0,10", "1,00",
         "Cheltuieli repartizate pozitia 1 total = 1,00 / unitar = 0,10 EUR / 0,50RON  "},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        testsupport::ScriptedDialogs pregatire;
        pregatesteNir(QString::fromUtf8(c.valoare), QStringLiteral("190"));
        const bool valuta = QString::fromUtf8(c.moneda) == QLatin1String("EUR");
        if (valuta) {
            pregatire.expect(QStringLiteral("Cursul EUR"), Ok);
            f->monedaDBLCB->setKeyValue(QStringLiteral("EUR"));
            f->schimbaMoneda();
            f->cursSchimbEB->setText(QStringLiteral("5"));
        }
        f->obsMM->clear();
        f->incluseCB->setChecked(c.incluse);
        f->cheltuieliTransportEB->clear();
        f->cheltuieliTransportEB->setText(QStringLiteral("50"));
        EXPECT_TRUE(f->repartizeazaBB->isVisibleTo(f));
        EXPECT_TEXT(f->transportUnitarEB->text(), "0.00");
        f->cant1EB->setText(QString::fromUtf8(c.cantitate));
        f->cant2EB->setText(QString::fromUtf8(c.cantitate));
        if (valuta) {
            f->pretValutaFEB->setText(QString::fromUtf8(c.pret));
            f->pretValutaFEBExit();
        } else {
            f->pret1EB->setText(QString::fromUtf8(c.pret));
            f->calculeazaValoareFurnizor();
        }
        f->repartizeazaBBClick();
        EXPECT_TEXT(f->pret1EB->text(), QString::fromUtf8(c.pretDupa));
        EXPECT_TEXT(f->totalFaraTVAFurnizEB->text(), QString::fromUtf8(c.totalDupa));
        if (valuta) {
            EXPECT_TEXT(f->pretValutaFEB->text(), QString::fromUtf8(c.pretValutaDupa));
        }
        EXPECT_TEXT(f->transportUnitarEB->text(), QString::fromUtf8(c.unitar));
        EXPECT_TEXT(f->transportTotalEB->text(), QString::fromUtf8(c.total));
        EXPECT_TEXT(f->obsMM->toPlainText(), QString::fromUtf8(c.nota));
        EXPECT_FALSE(f->repartizeazaBB->isVisibleTo(f));
        f->close();
    }
}

// Lines entered one after the other, each spread before it is added: their
// shares make up the whole transport cost when their values make up the
// document's; the second line's note names position 2. A new quantity re-arms
// the spread, the price keeping the share already added.
TEST_F(NirCalculatorTest, SpreadLinesAddUpToTheTransportCost)
{
    pregatesteNir(QStringLiteral("1000"), QStringLiteral("190"));
    f->cheltuieliTransportEB->setText(QStringLiteral("50"));
    const QStringList produse{QStringLiteral("Produs A"), QStringLiteral("Produs X"), QStringLiteral("Produs Y")};
    const QStringList preturi{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("70")};
    double suma = 0;
    for (int i = 0; i < 3; ++i) {
        f->obsMM->clear();
        f->denEB->setText(produse[i]);
        f->denEBExit();
        f->umLCB->setKeyValue(QStringLiteral("BUC"));
        f->cant1EB->setText(QStringLiteral("10"));
        f->cant2EB->setText(QStringLiteral("10"));
        f->pret1EB->setText(preturi[i]);
        f->calculeazaValoareFurnizor();
        f->repartizeazaBBClick();
        EXPECT_TRUE(f->obsMM->toPlainText().startsWith(
            QStringLiteral("Cheltuieli repartizate pozitia %1 total = ").arg(i + 1)));
        f->tva1EB->setText(QStringLiteral("19"));
        f->tva2EB->setText(QStringLiteral("19"));
        f->pret2EB->setText(QStringLiteral("100"));
        f->calculeazaAdaosSiPret(1);
        testsupport::ScriptedDialogs dialogs;
        f->adaugProdBBClick();
    }
    ASSERT_EQ(f->numarLinii(), 3);
    for (int i = 0; i < 3; ++i)
        suma += utilityFM()->textInNumar(f->textLinie(i, f->colTransportTotal));
    EXPECT_DOUBLE_EQ(suma, 50);
    EXPECT_TEXT(f->textLinie(2, f->colTransportUnitar), "3,50");
    EXPECT_TEXT(f->textLinie(2, f->colPretFurniz), "73,50");

    // Re-arming after a spread.
    f->cant1EB->setText(QStringLiteral("2"));
    f->cant2EB->setText(QStringLiteral("2"));
    f->pret1EB->setText(QStringLiteral("5"));
    f->calculeazaValoareFurnizor();
    f->repartizeazaBBClick(); // k = 10 / 1000: 0,50 over 2 units
    EXPECT_TEXT(f->pret1EB->text(), "5,25");
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture.
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty())
        f->grab().save(QString::fromLocal8Bit(ecran));
    f->cant2EB->setText(QStringLiteral("3"));
    EXPECT_TRUE(f->repartizeazaBB->isVisibleTo(f));
    EXPECT_TEXT(f->transportUnitarEB->text(), "0.00");
    EXPECT_TEXT(f->pret1EB->text(), "5,25");
    // No transport cost: no button, no shares.
    f->cheltuieliTransportEB->clear();
    EXPECT_FALSE(f->repartizeazaBB->isVisibleTo(f));
    EXPECT_TEXT(f->transportTotalEB->text(), "");
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Atentie! Nu ati completat valoarea cheltuielilor de transport ."), Ok,
                   QStringLiteral("Atentie"));
    f->repartizeazaTransport();
    dialogs.verify();
}

} // namespace

namespace {

TEST_F(NirCalculatorTest, SupplierTotalAndPriceFollowEachOther)
{
    pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
    f->cant1EB->setText(QStringLiteral("3"));
    f->pret1EB->setText(QStringLiteral("2,50"));
    f->totalFaraTVAFurnizEB->clear();
    f->totalFaraTVAFurnizEBExit();
    EXPECT_TEXT(f->totalFaraTVAFurnizEB->text(), "7,50");
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 3 WHERE idsetaridiverse = 1"));
    f->incarcaSetariFereastra();
    f->cant1EB->setText(QStringLiteral("4"));
    f->pret1EB->clear();
    f->totalFaraTVAFurnizEB->setText(QStringLiteral("10"));
    f->totalFaraTVAFurnizEBExit();
    EXPECT_TEXT(f->pret1EB->text(), "2,500");
}

// Option 20: a product chosen again takes the price and rate of the
// supplier's newest note; option 55 copies the price to the reception price.
TEST_F(NirCalculatorTest, ChosenProductTakesTheSuppliersLastPrice)
{
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 1 WHERE idsetaridiverse IN (20, 55)"));
    {
        testsupport::ScriptedDialogs dialogs;
        pregatesteNir(QStringLiteral("125"), QStringLiteral("23,75"));
        adaugaLinie({.cod = QStringLiteral("A1"),
                     .cantFurniz = QStringLiteral("10"),
                     .cantRecep = QStringLiteral("10"),
                     .pretFurniz = QStringLiteral("12,50"),
                     .pretRecep = QStringLiteral("15")});
        f->ok1CB->click();
        f->salveazaBBClick();
        dialogs.verify();
    }
    testsupport::ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
    f->codEB->setText(QStringLiteral("A1"));
    f->cautaProdusDupaCod();
    EXPECT_TEXT(f->pret1EB->text() + " " + f->tva1EB->text() + " " + f->pret2EB->text(), "12,50 19 12,50");
    EXPECT_TRUE(f->faraTvaRB->isChecked());
}

} // namespace
