// Other cash and bank operations: the checks and questions before a save,
// the rows a save writes (with the payment taken on the spot and the register
// flags), and a failed save that leaves nothing behind.
#include "fixturaIncasari.h"
#include "support/poza.h"

#include "cash/prelCasa.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLineEdit>

using testsupport::ScriptedDialogs;

namespace {

// Fixture for the window of other cash and bank documents. It adds a group and switches the bank
// registers on, on top of what IncasariTest prepares; bonFiscal() fills the window and
// randuriAlteDoc() reads back what a save wrote.
class PrelCasaTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        IncasariTest::SetUp();
        // bonFiscal() picks the group by index 0, so the list needs at least one row before the
        // window is shown.
        company.exec(QStringLiteral("INSERT INTO grupa (codgrupa, dengrupa) VALUES ('5311', 'Casa in lei')"));
        // Set before the window is created and shown, so that it opens with the bank registers
        // already on.
        principalFM()->registreBancaActive = true;
        w = prelCasaFM();
        w->show();
    }
    void TearDown() override
    {
        // The flag sits on the main window, not on this fixture, so it is turned off before the
        // base class tears down and does not reach later tests.
        principalFM()->registreBancaActive = false;
        IncasariTest::TearDown();
    }

    // A fiscal receipt of 119 with 19 % VAT, collected, dated `zile` days from today.
    void bonFiscal(const QString &serie, int zile = 0, const QString &total = QStringLiteral("119"))
    {
        w->denEB->setText(QStringLiteral("client"));
        w->afiseazaBBClick();
        w->operatiuneDBLCB->setKeyValue(QStringLiteral("1"));
        w->tipdocDBLCB->setKeyValue(QStringLiteral("BF"));
        w->DBLookupComboBox1->setCurrentIndex(0);
        w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
        // The handlers are called by hand after the widgets are set, here and for the date, the
        // total and the VAT rate: the window recalculates in them.
        w->afiseazaCursSchimb();
        w->modPlataDBLCB->setKeyValue(QStringLiteral("2"));
        w->serieFactEB->setText(serie);
        w->descrFactEB->setText(QStringLiteral("marfa"));
        w->dataFactEB->setText(QDate::currentDate().addDays(zile).toString(QStringLiteral("dd.MM.yyyy")));
        w->dataFactSchimbata();
        w->valFactEB->setText(total);
        // The total is left before the rate, because leaving the rate splits the total: 119 at 19
        // % gives 119 * 19 / 119 = 19 VAT and 100 net.
        w->valFactEBExit();
        w->cotaTVaEB->setText(QStringLiteral("19"));
        w->cotaTVaEBExit();
    }

    // One text for the whole table, columns parted by | and rows by ; in the order they were
    // saved. A NULL shows as "-", except for the due date, whose last column says true when it is
    // missing. The column before it is true when the row is linked to the oldest document, which
    // avoids comparing ids that the database hands out.
    QString randuriAlteDoc()
    {
        return randuri(QStringLiteral(
            "SELECT idoperatiune, idoperatiunebanca, COALESCE(codmodplata::text, '-'), COALESCE(tipdoc, '-'), seriedoc, "
            "valoare::text, COALESCE(valoareftva::text, '-'), COALESCE(valoaretva::text, '-'), "
            "COALESCE(doccasa::text, '-'), COALESCE(docbanca::text, '-'), "
            "COALESCE((i_idaltedocplata = (SELECT min(idaltedocplata) FROM alte_doc_plata))::text, '-'), "
            "(datascadenta IS NULL)::text FROM alte_doc_plata ORDER BY idaltedocplata"));
    }

    TprelCasaFM *w = nullptr;
};

TEST_F(PrelCasaTest, AFiscalReceiptIsACashDocumentWithItsVatSplit)
{
    bonFiscal(QStringLiteral("BF12"));
    // Leaving the VAT rate splits the total.
    EXPECT_TEXT(w->valoareTVaEB->text(), "19,00");
    EXPECT_TEXT(w->valFaraTVaEB->text(), "100,00");
    EXPECT_FALSE(w->preiaPlataCB->isHidden());
    // Payment method 2 is a cash method, so the cash tick comes on by itself and the bank tick
    // stays off.
    EXPECT_TRUE(w->bifaCasa());
    EXPECT_FALSE(w->bifaBanca());
    EXPECT_TEXT(w->registruCasaBancaLV->item(0)->text(0), "Registru CASA INCASARE");
    testsupport::salveazaPoza(w);
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral(" Datele au fost salvate."));
        w->salveazaBBClick();
    }
    // Reading the row: operation 1 in both registers, method 2, kind and number, total 119, net
    // 100, VAT 19, the cash flag set, no bank flag, no parent document, and a due date present.
    EXPECT_TEXT(randuriAlteDoc(), "1|1|2|BF|BF12|119.00|100.00|19.00|1|-|-|false");
    // The operation, kind and group stay; the date and values are emptied.
    EXPECT_TEXT(w->tipdocDBLCB->keyValue(), "BF");
    EXPECT_FALSE(w->DBLookupComboBox1->keyValue().isEmpty());
    EXPECT_TRUE(w->dataFactEB->text().isEmpty());
    EXPECT_TRUE(w->valFactEB->text().isEmpty());

    // The same number from the same partner in the same year asks, whatever the case.
    bonFiscal(QStringLiteral("bf12"));
    {
        ScriptedDialogs d;
        // The partner was typed as "client", but the question carries the full name found by the
        // search. No stops the save, so the count below stays 1.
        d.answerNo(QStringLiteral("Exista un document de la firma CLIENT SRL avand seria/numarul bf12"));
        w->salveazaBBClick();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM alte_doc_plata")), "1");
}

TEST_F(PrelCasaTest, ChecksAskBeforeSaving)
{
    // The window of days is set to 0 and the settings are read again before the cases run, so that
    // a document dated yesterday already falls outside it.
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 0 WHERE idsetaridiverse = 108"));
    utilityFM()->citesteDataServer();
    // One save for each case: the date offset, the total, the VAT typed over the computed one, and
    // the question expected.
    struct Caz
    {
        const char *descriere;
        int zile;
        const char *total;
        const char *tva;
        const char *intrebare; // nullptr: saved without a question
    };
    // The net stays 100,00 in all cases. VAT of 18,99 makes 118,99, a whole cent short, and asks;
    // 18,995 makes 118,995, half a cent short, and passes. On the date side one day ahead is still
    // accepted and two days are not.
    const Caz cazuri[] = {
        {"VAT and net make the total", 0, "119", "19,00", nullptr},
        {"one cent missing", 0, "119", "18,99", "Valoarea Fara TVA + Valoare TVA difera de Total!"},
        {"less than a cent", 0, "119", "18,995", nullptr},
        {"yesterday with a window of 0 days", -1, "119", "19,00", "in afara intervalului setat"},
        {"tomorrow counts as today", 1, "119", "19,00", nullptr},
        {"two days ahead", 2, "119", "19,00", "data documentului este in viitor"},
    };
    int serie = 0;
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.descriere);
        // Each case gets a number of its own, N1 to N6, otherwise the question about an existing
        // document would come up in place of the one under test.
        bonFiscal(QStringLiteral("N") + QString::number(++serie), c.zile, QString::fromLatin1(c.total));
        // Typed after bonFiscal() and without the exit handler, so nothing recalculates the net to
        // match the new VAT.
        w->valoareTVaEB->setText(QString::fromLatin1(c.tva));
        // Declared inside the loop, so each case has its own script and an answer cannot be used
        // up by the next case.
        ScriptedDialogs d;
        if (c.intrebare)
            d.answerNo(QString::fromLatin1(c.intrebare));
        else
            d.expect(QStringLiteral(" Datele au fost salvate."));
        w->salveazaBBClick();
    }
    // Only the cases without a question are stored; N2, N4 and N6 were answered No.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(seriedoc, ',' ORDER BY seriedoc) FROM alte_doc_plata")),
              "N1,N3,N5");

    // A foreign currency asks for its missing rate.
    bonFiscal(QStringLiteral("V1"));
    // Changing the currency alone is not enough: afiseazaCursSchimb() shows the rate box and fills
    // in the known rate, which is then cleared to provoke the question.
    w->monedaDBLCB->setKeyValue(QStringLiteral("EUR"));
    w->afiseazaCursSchimb();
    EXPECT_FALSE(w->cursSchimbEB->isHidden());
    EXPECT_TEXT(w->cursSchimbEB->text(), "4,97");
    w->cursSchimbEB->clear();
    {
        ScriptedDialogs d;
        d.answerNo(QStringLiteral("Nu ati completat cursul de schimb!"));
        w->salveazaBBClick();
    }
    // A cash document whose cash tick was taken off asks; No puts the tick back.
    w->cursSchimbEB->setText(QStringLiteral("4,97"));
    // Taken off through the window's own setter, while the payment method still says cash; that
    // contradiction is what raises the question.
    w->seteazaBifaCasa(false);
    {
        ScriptedDialogs d;
        d.answerNo(QStringLiteral("Acest document este un document de casa!"));
        w->salveazaBBClick();
    }
    // Since No has restored the tick, the second save goes through with no further question.
    EXPECT_TRUE(w->bifaCasa());
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral(" Datele au fost salvate."));
        w->salveazaBBClick();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT codvaluta || ' ' || cursschimb::numeric(6,2) FROM alte_doc_plata "
                                            "WHERE seriedoc = 'V1'")),
              "EUR 4.97");
}

TEST_F(PrelCasaTest, APaymentTakenOnTheSpotIsASecondRowOfTheSameTransaction)
{
    // Starts from the receipt and turns it into an invoice. The total and the rate are entered
    // again after the kind changes, so the split is worked out for kind F. The payment boxes come
    // last, and the payment takes the invoice's date.
    auto factura = [&] {
        bonFiscal(QStringLiteral("F7"));
        w->tipdocDBLCB->setKeyValue(QStringLiteral("F"));
        w->valFactEB->setText(QStringLiteral("119"));
        w->valFactEBExit();
        w->cotaTVaEB->setText(QStringLiteral("19"));
        w->cotaTVaEBExit();
        w->modPlataDBLCB->setKeyValue(QStringLiteral("2"));
        w->preiaPlataCB->setChecked(true);
        w->preiaPlataCBClick();
        w->serieDocPlataEB->setText(QStringLiteral("CH5"));
        w->dataDocPlataEB->setText(w->dataFactEB->text());
    };
    factura();
    // The receipt method is a cash method: the ticks follow it.
    EXPECT_TRUE(w->bifaCasa());
    EXPECT_FALSE(w->bifaBanca());
    EXPECT_TEXT(w->valDocPlataEB->text(), "119");

    // A failure of the payment row leaves neither row, and the boxes as they were.
    company.exec(QStringLiteral(
        "CREATE FUNCTION refuza_plata() RETURNS trigger LANGUAGE plpgsql AS "
        "'BEGIN IF NEW.i_idaltedocplata IS NOT NULL THEN RAISE EXCEPTION ''plata refuzata''; END IF; RETURN NEW; END';"
        "CREATE TRIGGER refuza_plata BEFORE INSERT ON alte_doc_plata FOR EACH ROW EXECUTE FUNCTION refuza_plata()"));
    {
        // The trigger refuses only a row linked to a parent, so the invoice row is accepted first
        // and the failure comes at the payment row. A count of 0 afterwards therefore proves that
        // the invoice was rolled back too.
        ScriptedDialogs d;
        d.expect(QStringLiteral("Eroare la salvarea documentului!\r\n"), platform::ui::Ok, QStringLiteral("Mesaj atentionare"));
        w->salveazaBBClick();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM alte_doc_plata")), "0");
    // factura() is not called again: the second save works from the boxes the failed one left,
    // which is why they must survive it.
    EXPECT_TEXT(w->serieDocPlataEB->text(), "CH5");
    // Without the trigger the same payment row can be inserted, so the next save tests the success
    // path.
    company.exec(QStringLiteral("DROP TRIGGER refuza_plata ON alte_doc_plata"));

    // With both ticks on, the bank register records the opposite direction.
    w->seteazaBifaBanca(true);
    {
        ScriptedDialogs d;
        // Method 2 is not a bank method, so the added bank tick has to be confirmed; Yes goes on
        // to the save.
        d.answerYes(QStringLiteral("Documentul de plata selectat NU ESTE un document de banca!"));
        d.expect(QStringLiteral(" Datele au fost salvate."));
        w->salveazaBBClick();
    }
    // The invoice row carries no register flags, because the money moves with the second row. That
    // one, CH5, has both flags, no kind, net, VAT or due date, and is linked to the invoice. Both
    // rows show operation 1 for cash and 2 for the bank, the opposite direction.
    EXPECT_TEXT(randuriAlteDoc(), "1|2|2|F|F7|119.00|100.00|19.00|-|-|-|false;"
                                  "1|2|2|-|CH5|119.00|-|-|1|1|true|true");
    // The payment's description is put together from the invoice's number, date and description.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT descrieredoc FROM alte_doc_plata WHERE seriedoc = 'CH5'")),
                QStringLiteral("Incasare Factura F7/") + azi + QStringLiteral(" marfa"));
}

} // namespace
