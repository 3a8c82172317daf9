// The supplier document's payment, due date and delegate on a goods-received
// note: the panel's fields as the operator fills them, and the rows the save
// writes with the note.
#include "stock/prelNir.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives the payment and delegate fields of the note window and then reads back the tables the
// save fills. SetUp adds a vehicle, compuneNir() builds a one-line note around it, each test fills
// the payment panel, and salveaza() commits. Date fields are tested through calendar(), whose
// guard answers the date picker. Text set by code raises no key or exit event, so the tests call
// the matching handler right after setting a field.
class NirPlataTest : public NirTest {
protected:
    void SetUp() override
    {
        NirTest::SetUp();
        idMijloc = company.insertRow(QStringLiteral("mijloctransp"), {{"denmijltr", "Auto"}}, "idmijltr").toInt();
    }

    // One line of A1, 10 at 5 received at 8, on a document of 50 + 9,50.
    void compuneNir()
    {
        // The two amounts match the line added below: 10 x 5 = 50, and 19 % of 50 is 9,50.
        pregatesteNir(QStringLiteral("50"), QStringLiteral("9,50"));
        f->tipDocLivDBLCB->setKeyValue(QStringLiteral("FI"));
        f->aranjeazaPanouDocumentLivrare();
        // The vehicle was inserted after the base SetUp, so the query is refreshed first and the
        // list reloaded from it second; only then can a test select idMijloc by key.
        f->mijlTranspQ->refresh();
        f->transportLCB->reload();
        adaugaLinie({.cod = QStringLiteral("A1"),
                     .cantFurniz = QStringLiteral("10"),
                     .cantRecep = QStringLiteral("10"),
                     .pretFurniz = QStringLiteral("5"),
                     .pretRecep = QStringLiteral("8")});
    }

    void salveaza()
    {
        // An empty function replaces the print step, so the save has nothing to print.
        f->tiparesteNir = [](int) {};
        // The tick comes before the save, the same order the operator follows, since ticking is
        // what brings up the save button.
        f->ok1CB->click();
        f->salveazaBBClick();
    }

    // The date picker hands back this date.
    testsupport::ModalHookGuard calendar(const QDate &d)
    {
        // The date is captured by value because the lambda outlives this function's parameter. A
        // dialog that is not the calendar is left untouched and gets the same Accepted result.
        return testsupport::ModalHookGuard([d](QDialog *w) {
            if (auto *c = qobject_cast<TcalendarFM *>(w)) {
                c->MonthCalendar1->setSelectedDate(d);
                c->okBBClick();
            }
            return QDialog::Accepted;
        });
    }

    int idMijloc = 0;
};

TEST_F(NirPlataTest, PaymentAtReceptionIsStoredAgainstTheSupplierDocument)
{
    testsupport::ScriptedDialogs dialogs;
    compuneNir();
    f->modPlataDBLCB->setKeyValue(QStringLiteral("2"));
    f->preiaDocPlataCB->setChecked(true);
    f->preiaDocPlataCBClick();
    // Pre-filled from the document, labelled for a receipt.
    EXPECT_TEXT(f->infoModPlataLL->text(), "Nr.Chitanta");
    EXPECT_TEXT(f->infoModPlataEB->text(), "F100");
    EXPECT_TEXT(f->valPlatitaEB->text(), "59,50");
    // Replaces the pre-filled F100, so that the stored payment number can be told apart from the
    // supplier document's number.
    f->infoModPlataEB->setText(QStringLiteral("CH 7"));
    f->numeDelegEB->setText(QStringLiteral("POPESCU ION"));
    f->serieBuletinEB->setText(QStringLiteral("AB"));
    f->transportLCB->setKeyValue(QString::number(idMijloc));
    f->nrTranspEB->setText(QStringLiteral("B 12 XYZ"));
    salveaza();
    dialogs.verify();

    const QString idFactura = company.scalar(QStringLiteral("SELECT idfactura FROM factura"));
    // Generated ids and today's date are compared inside the SELECT, so a match reads 1 in the
    // expected text. The payment keeps the typed CH 7 as its own number, while observatii is built
    // from the supplier document's type, number and date. The 59,50 on screen comes back as 59.5
    // after trim_scale.
    EXPECT_TEXT(rand(QStringLiteral("SELECT codmodplata, nrdocplata, datadocplata = CURRENT_DATE, "
                                    "trim_scale(valoareplata), codvaluta, observatii, idfirma = %1, idoperatiune, "
                                    "cursschimb FROM plati")
                         .arg(idFurnizor)),
                "2|CH 7|1|59.5|RON|Plata " + f->tipDocLivDBLCB->currentText() + " F100 din data " + azi + "|1|2|~");
    // The unfiltered subquery on plati is legal only while that table holds a single row, so it
    // also guards against a second payment. The whole 59.5 is set against the one supplier
    // document.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idfactura, trim_scale(valoareplatafp), idplata = (SELECT idplata FROM "
                                    "plati) FROM factura_plati")),
                idFactura + "|59.5|1");
    // The delegate, stored new, with the vehicle number without spaces.
    EXPECT_TEXT(rand(QStringLiteral("SELECT nume, seriebi, nrbi FROM delegat")), "POPESCU ION|AB|~");
    // The shipment row hangs on the supplier document through idfactura; iddoc stays empty.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idfactura, iddoc, iddelegat = (SELECT iddelegat FROM delegat), "
                                    "idmijltr = %1, nrtransp FROM expediere")
                         .arg(idMijloc)),
                idFactura + "|~|1|1|B12XYZ");
    // The new delegate is also tied to the supplier's firm.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idfirma = %1 FROM firmadelegat").arg(idFurnizor)), "1");
}

// Payment at a term: the days give the due date, the supplier document keeps
// both, and no payment row is written. The same delegate name (with another
// series) is a new delegate; a name without card data reuses the first.
TEST_F(NirPlataTest, PaymentAtATermStoresTheDueDateOnly)
{
    testsupport::ScriptedDialogs dialogs;
    company.insertRow(QStringLiteral("delegat"), {{"nume", "POPESCU ION"}, {"seriebi", "XY"}}, "iddelegat");
    compuneNir();
    f->modPlataDBLCB->setKeyValue(QStringLiteral("6"));
    f->preiaDocPlataCB->setChecked(true);
    f->preiaDocPlataCBClick();
    EXPECT_TEXT(f->infoModPlataLL->text(), "nr.zile");
    // With payment at a term nothing is paid now, so the amount field is hidden and the field that
    // held the receipt number takes a number of days.
    EXPECT_FALSE(f->valPlatitaEB->isVisibleTo(f));
    f->infoModPlataEB->setText(QStringLiteral("30"));
    f->infoModPlataEBKeyUp();
    const QString scadenta = QDate::currentDate().addDays(30).toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_TEXT(f->dataPlataEB->text(), scadenta);
    // The identity card series is left blank, so the name alone must match the row inserted above;
    // the delegate count of 1 further down proves the reuse.
    f->numeDelegEB->setText(QStringLiteral("POPESCU ION"));
    salveaza();
    dialogs.verify();

    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM plati")), "0");
    EXPECT_TEXT(rand(QStringLiteral("SELECT scadentzile, datascadenta = CURRENT_DATE + 30 FROM factura")), "30|1");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM delegat")), "1");
    // The shipment row is still written for the delegate, with vehicle and number empty because
    // neither was filled in.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idmijltr, nrtransp FROM expediere")), "~|~");
}

TEST_F(NirPlataTest, DueDaysAndDueDateFollowEachOther)
{
    testsupport::ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("50"), QStringLiteral("9,50"));
    f->dataEB->setText(QStringLiteral("28.02.2024"));
    f->scadentZileEB->setText(QStringLiteral("30"));
    f->scadentZileEBKeyUp();
    // 2024 is a leap year: one day after 28.02 is 29.02, two days after is 01.03, and 30 days
    // after is 29.03.
    EXPECT_TEXT(f->scadentDataEB->text(), "29.03.2024");
    f->scadentZileEB->setText(QStringLiteral("-"));
    f->scadentZileEBKeyUp(); // not a number: nothing changes
    EXPECT_TEXT(f->scadentDataEB->text(), "29.03.2024");
    f->scadentZileEB->clear();
    // An emptied field, unlike the lone minus sign above, clears the due date when it is left.
    f->scadentZileEBExit();
    EXPECT_TEXT(f->scadentDataEB->text(), "");
    {
        // The braces end the guard's life right after the click, so each picker date applies to
        // one call only.
        auto hook = calendar(QDate(2024, 2, 18));
        f->scadentDataEBClick();
    }
    // A due date before the document date is accepted and gives negative days: 18.02 is 10 days
    // before 28.02.
    EXPECT_TEXT(f->scadentZileEB->text(), "-10");

    // Method 6: the payment date picked gives the days from the document date.
    f->tipDocLivDBLCB->setKeyValue(QStringLiteral("FI"));
    f->modPlataDBLCB->setKeyValue(QStringLiteral("6"));
    f->preiaDocPlataCB->setChecked(true);
    f->preiaDocPlataCBClick();
    // These days count from the supplier document's date, not from the note's date in dataEB used
    // above: 01.03 to 31.03 is 30 days.
    f->dataDocLivEB->setText(QStringLiteral("01.03.2024"));
    {
        auto hook = calendar(QDate(2024, 3, 31));
        f->dataPlataEBClick();
    }
    EXPECT_TEXT(f->infoModPlataEB->text(), "30");
    f->dataDocLivEB->clear();
    // The message must be scripted before the click that raises it.
    dialogs.expect(QStringLiteral("Nu ati completat data documentului de livrare"), platform::ui::Ok,
                   QStringLiteral("Atentionare"));
    {
        auto hook = calendar(QDate(2024, 4, 30));
        f->dataPlataEBClick();
    }
    // The picked date is kept, but without a document date there is nothing to count from, so the
    // days stay at the earlier 30.
    EXPECT_TEXT(f->dataPlataEB->text(), "30.04.2024");
    EXPECT_TEXT(f->infoModPlataEB->text(), "30");
    dialogs.verify();
}

} // namespace
