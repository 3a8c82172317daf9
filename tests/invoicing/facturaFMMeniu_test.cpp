// The commands around the lines of the invoice-from-notes window: the VAT
// picker, ticking a note's lines, the Delete key, the temporary save, sorting,
// and the pickers of the payment and delegate panels.
#include "facturaFMFixtura.h"

#include "admin/emiBanca.h"
#include "app/calendar.h"
#include "invoicing/alegTva.h"
#include "invoicing/alegeContbancar.h"
#include "invoicing/delegat.h"
#include "invoicing/modPlata.h"

#include <QAction>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>

namespace {

// The match is on the whole menu text, so a caption reworded in the window fails here with the
// text it looked for. Callers trigger the result directly, so the text they pass has to be the
// exact caption.
QAction *comanda(QMenu *meniu, const QString &text)
{
    for (QAction *a : meniu->actions())
        if (a->text() == text)
            return a;
    ADD_FAILURE() << "no command " << text.toStdString();
    return nullptr;
}

} // namespace

// Both readers below flatten what the window shows into one string, so a single comparison covers
// several labels or a whole column, row order included.
class FacturaFMMeniuTest : public FacturaFMTest
{
protected:
    // Base|VAT|total as the labels print them, with the decimal comma and no padding zeros added:
    // 170 stays "170", not "170,00".
    QString totaluri() const
    {
        return w->faratvaLL->text() + QLatin1Char('|') + w->tvaLL->text() + QLatin1Char('|') + w->totalFactLL->text();
    }
    // One list column from top to bottom, joined with ";". Column 0 is the running number, so a
    // colPoz... index needs +1 here, while textLinie takes the same index without it.
    QString coloana(int c) const
    {
        QStringList t;
        for (int r = 0; r < w->numarLinii(); ++r)
            t << w->ListView1->text(r, c);
        return t.join(QLatin1Char(';'));
    }
    // The picker is modal: trigger() returns only after it closes, so the hook that drives it has
    // to be in place first. The rate is chosen by moving the picker's dataset to it and closing
    // the window. The rate must therefore exist in cotatva.
    void alegeCota(const QString &text, const QString &cota)
    {
        testsupport::ModalHookGuard hook([cota](QDialog *d) {
            auto *alege = qobject_cast<TalegTvaFM *>(d);
            EXPECT_NE(alege, nullptr);
            if (!alege)
                return 0;
            alege->show();
            alege->tvaQ->locate(QStringLiteral("cotatva"), cota);
            alege->close();
            return 1;
        });
        comanda(w->PopupMenu2, text)->trigger();
    }
};

TEST_F(FacturaFMMeniuTest, VatPickerTickByNoteDeleteKeyTemporarySaveAndSorting)
{
    // Rate 9 is picked from the list further down, so the table needs a row for it.
    company.insertRow(QStringLiteral("cotatva"), {{"cotatva", "9"}, {"datastart", "2000-01-01"}}, "idcotatva");
    aviz(QStringLiteral("AV1"), {{QStringLiteral("Mere"), "1", "1", "100", "19"}, {QStringLiteral("Alune"), "1", "1", "50", "19"}});
    aviz(QStringLiteral("AV2"), {{QStringLiteral("Pere"), "1", "1", "20", "9"}});
    deschide();
    // The notes are ticked in this order because the row numbers used below depend on it: Mere and
    // Alune of AV1 are rows 0 and 1, Pere of AV2 is row 2.
    bifeaza(QStringLiteral("AV1"));
    bifeaza(QStringLiteral("AV2"));
    ASSERT_EQ(w->numarLinii(), 3);
    // VAT is 19% of 150 = 28,50 plus 9% of 20 = 1,80, so 30,30.
    EXPECT_TEXT(totaluri(), "170|30,30|200,30");

    // One line, then all of them: the rate text, the line's VAT and the totals.
    w->ListView1->selectRow(0);
    alegeCota(QStringLiteral("Specifica TVA-ul reperului"), QStringLiteral("9"));
    EXPECT_TEXT(w->textLinie(0, w->colPozCotaTva) + QLatin1Char('|') + w->textLinie(0, w->colPozValTva), "9|9,00");
    // Only Mere went from 19 to 9: 9,00 + 9,50 + 1,80 = 20,30. A change that touched the other
    // lines would give another sum.
    EXPECT_TEXT(totaluri(), "170|20,30|190,30");
    alegeCota(QStringLiteral("Alege TVA-ul pentru toate reperele din factura"), QStringLiteral("19"));
    EXPECT_TEXT(coloana(w->colPozCotaTva + 1), "19,00;19,00;19,00");
    // Pere, which came with 9, now has 19 as well: 19% of 170 = 32,30.
    EXPECT_TEXT(totaluri(), "170|32,30|202,30");

    // Ticking by note: the two lines of the first note, not the third.
    w->ListView1->selectRow(1);
    // The selected line is the second of its note, so the first one getting ticked shows that the
    // command goes by note and not from the selection downwards.
    comanda(w->PopupMenu2, QStringLiteral("Bifeaza toate produsele din lista din avizul produsului selectat"))->trigger();
    EXPECT_EQ(w->ListView1->item(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(w->ListView1->item(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(w->ListView1->item(2)->checkState(0), Qt::Unchecked);
    EXPECT_TEXT(w->bifateLL->text(), "2 bifate");
    comanda(w->PopupMenu2, QStringLiteral("Debifeaza toate produsele din lista din avizul produsului selectat"))->trigger();
    EXPECT_TEXT(w->bifateLL->text(), "0 bifate");

    // Saved for later, a line deleted with the Delete key, then put back.
    {
        // What is saved here is the state with 19 on every line and a total of 202,30; the restore
        // below has to bring back exactly that.
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Salvarea datelor a fost efectuata cu SUCCES."));
        comanda(w->PopupMenu2,
                QStringLiteral("SALVEAZA TEMPORAR pozitiile din FACTURA pentru a continua preluarea mai tarziu"))
            ->trigger();
    }
    w->ListView1->selectRow(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers the key before it returns and does not take ownership, which is why the
    // event can live on the stack and the list can be checked on the next line.
    QApplication::sendEvent(w->ListView1, &del);
    // The remaining lines are renumbered from 1, and the totals drop by Mere's 100 and its 19,00
    // VAT.
    EXPECT_TEXT(coloana(0), "1;2");
    EXPECT_TEXT(coloana(w->colPozDenProdus + 1), "Alune;Pere");
    EXPECT_TEXT(totaluri(), "70|13,30|83,30");
    {
        testsupport::ScriptedDialogs d;
        d.answerYes(QStringLiteral("Continuati sa incarcati produsele DIN TEMPORARA?"));
        d.expect(QStringLiteral("Refacerea datelor a fost efectuata cu SUCCES."));
        comanda(w->PopupMenu2, QStringLiteral("REFA pozitiile in FACTURA din ultima salvare temporara"))->trigger();
    }
    // The restore replaces the lines instead of adding to them: Alune and Pere, still in the list,
    // do not appear twice.
    EXPECT_TEXT(coloana(w->colPozDenProdus + 1), "Mere;Alune;Pere");
    EXPECT_TEXT(totaluri(), "170|32,30|202,30");

    // A click on the product column sorts by it and renumbers; a second
    // click sorts the other way.
    Q_EMIT w->ListView1->header()->sectionClicked(w->colPozDenProdus + 1);
    EXPECT_TEXT(coloana(w->colPozDenProdus + 1), "Alune;Mere;Pere");
    EXPECT_TEXT(coloana(0), "1;2;3");
    Q_EMIT w->ListView1->header()->sectionClicked(w->colPozDenProdus + 1);
    EXPECT_TEXT(coloana(w->colPozDenProdus + 1), "Pere;Mere;Alune");

    // What the lines say is what the save writes.
    const int id = salveaza();
    ASSERT_GT(id, 0);
    // The database returns a decimal point and two decimals, so 170 in the window is 170.00 here.
    // The values are those shown after the restore; sorting must not change them.
    EXPECT_TEXT(rand(QStringLiteral("SELECT v5, v6, total FROM totaluri WHERE idfactura = %1").arg(id)),
                "170.00|32.30|202.30");
}

TEST_F(FacturaFMMeniuTest, DelegateAccountPaymentMethodAndDatePickersFillTheWindow)
{
    aviz(QStringLiteral("AV3"), {{QStringLiteral("Produs"), "2", "2", "10", "19"}});
    // Read from the note itself, so that the delegate and the bank account below belong to the
    // buyer being invoiced.
    const int idFirma = company.scalar(QStringLiteral("SELECT idfirma FROM doc WHERE nrdoc = 'AV3'")).toInt();
    const QString delegat = company.insertRow(
        QStringLiteral("delegat"), {{"nume", "Popa"}, {"prenume", "Dan"}, {"seriebi", "XZ"}, {"nrbi", "123456"}},
        "iddelegat");
    // This link is what makes the delegate one of the buyer's; the delegat row alone names no
    // company.
    company.insertRow(QStringLiteral("firmadelegat"), {{"idfirma", idFirma}, {"iddelegat", delegat}});
    const QString banca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA DOI"}}, "idbanca");
    company.insertRow(QStringLiteral("contbanca"),
                      {{"idfirma", idFirma}, {"idbanca", banca}, {"nrcont", "RO02BBBB0000000000000002"}},
                      "idcontbanca");
    deschide();
    bifeaza(QStringLiteral("AV3"));

    // One hook serves all four pickers and stays installed until the test ends, telling them apart
    // by type. A window of another type is reported and closed, so it cannot leave the test
    // waiting.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        d->show();
        if (auto *deleg = qobject_cast<TdelegatFM *>(d)) {
            deleg->okBBClick();
        } else if (auto *conturi = qobject_cast<TalegeContbancarFM *>(d)) {
            conturi->conturiBancaQ->locate(QStringLiteral("nrcont"), QStringLiteral("RO02BBBB0000000000000002"));
            conturi->close();
        } else if (auto *mod = qobject_cast<TmodPlataFM *>(d)) {
            // The operator adds a method in the window.
            mod->codModPlataNou = company
                                      .insertRow(QStringLiteral("modplata"),
                                                 {{"codmodplata", "77"}, {"descmodplata", "Compensare"}, {"ordine", "77"}},
                                                 "codmodplata")
                                      .toInt();
            mod->close();
        } else if (auto *cal = qobject_cast<TcalendarFM *>(d)) {
            cal->MonthCalendar1->setSelectedDate(QDate::currentDate().addDays(30));
            cal->okBBClick();
        } else {
            ADD_FAILURE() << "unexpected window " << d->objectName().toStdString();
            d->close();
        }
        return 1;
    });

    // Only the buyer's delegates are offered; the first is taken.
    w->delegBB->click();
    EXPECT_TEXT(w->numeDelegEB->text() + QLatin1Char('|') + w->serieBuletinEB->text() + QLatin1Char('|')
                    + w->nrBuletinEB->text(),
                "Popa Dan|XZ|123456");

    w->altCodibanBB->click();
    EXPECT_TEXT(w->contbancarLL->text() + QLatin1Char('|') + w->bancaLL->text(),
                "RO02BBBB0000000000000002|BANCA DOI");

    w->modPlBB->click();
    // 77 exists only since the hook inserted it, so the combo must have picked up the new method
    // as well as selected it.
    EXPECT_TEXT(w->DBLookupComboBox1->keyValue(), "77");
    EXPECT_TRUE(w->panelPlata->isVisibleTo(w));

    // The due date from the calendar; the days counted from the invoice date.
    w->preiaDocIncasareCB->setChecked(false);
    // The due date is checked with no payment document taken over; the assertion below makes sure
    // the key is not sent to a hidden field.
    w->afiseazaCampuriPlata(false);
    ASSERT_TRUE(w->dataScadentaEB->isVisibleTo(w));
    QKeyEvent tasta(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    // The typed 5 does not end up in the field: the key opens the calendar, and the text is the
    // chosen date alone.
    QApplication::sendEvent(w->dataScadentaEB, &tasta);
    EXPECT_TEXT(w->dataScadentaEB->text(), QDate::currentDate().addDays(30).toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_TEXT(w->zileEB->text(), "30");

    // The delivery date of the header is copied below with the server's time.
    w->dataLivEB->setText(QStringLiteral("01.02.2030"));
    EXPECT_TEXT(w->dataLivrareEB->text(), "01.02.2030");
    // The time comes from a running clock, so only its form is checked: one or two digits for the
    // hour, two for the minutes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d{2}$")).match(w->oraLivrareME->text()).hasMatch())
        << w->oraLivrareME->text().toStdString();
}

TEST_F(FacturaFMMeniuTest, LoyaltyCardDiscountGoesOnEveryLineAndIntoTheSave)
{
    const int av = aviz(QStringLiteral("AV4"), {{QStringLiteral("Unu"), "1", "1", "100", "19"},
                                                {QStringLiteral("Doi"), "1", "1", "50", "19"}});
    const int idFirma = company.scalar(QStringLiteral("SELECT idfirma FROM doc WHERE iddoc = %1").arg(av)).toInt();
    company.insertRow(QStringLiteral("firmapersoanecontact"),
                      {{"idfirma", idFirma}, {"numeprenume", "Ana Pop"}, {"functia", "Dna"}, {"cardfidelitate", "C77"}},
                      "idfirmapersoanecontact");
    // Purchases on the card: 178,50 with VAT reach the 100 threshold, not the 200 one.
    company.exec(QStringLiteral("UPDATE repereaviz SET cardfidelitate = 'C77' WHERE iddoc = %1").arg(av));
    // With 178,50 bought, only the 100 row is reached, so the discount is -3. Discounts are stored
    // as negative percentages.
    company.exec(QStringLiteral("INSERT INTO limitecardfidelitate (valoare, discount) VALUES (100, -3), (200, -5), "
                                "(1000, -10)"));
    deschide();
    ASSERT_TRUE(w->panelCardFidelitate->isVisibleTo(w));
    bifeaza(QStringLiteral("AV4"));
    {
        // No card has been entered yet, so the button must answer with the message.
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Nu se aplica discount!"));
        w->aplicaDiscountCardBB->click();
    }

    w->cardFidelitateEB->setText(QStringLiteral("C77"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Setting the text is not enough; the card is looked up on Enter, which fills in the holder,
    // the purchases and the discount.
    QApplication::sendEvent(w->cardFidelitateEB, &enter);
    EXPECT_TEXT(w->beneficiarLL->text() + QLatin1Char('|') + w->valoareVanzareEB->text() + QLatin1Char('|')
                    + w->cardFidelitateCotaDiscountEB->text(),
                "Dna Ana Pop|178,5|-3");
    w->aplicaDiscountCardBB->click();
    EXPECT_TEXT(coloana(w->colPozCoef + 1) + QLatin1Char('|') + coloana(w->colPozDescrCoef + 1),
                "-3;-3|CARD FIDELITATE;CARD FIDELITATE");
    // The base is 97 + 48,50 = 145,50. The exact VAT would be 27,645; 27,64 matches taking 0,57
    // and a rounded 0,29 off the lines' 19,00 and 9,50. The total is the sum of the two figures
    // shown.
    EXPECT_TEXT(totaluri(), "145,5|27,64|173,14");

    const int id = salveaza();
    ASSERT_GT(id, 0);
    // DISTINCT folds the lines into one row, so a line with a different card or discount would add
    // a second one. C77 was put on the note's lines by the test itself; the -3 was not.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT DISTINCT cardfidelitate, cardfidelitatecotadiscount::integer FROM "
                                       "repereaviz WHERE idfactura = %1")
                            .arg(id)),
                "C77|-3");
}

TEST_F(FacturaFMMeniuTest, WithoutAnIssuerAccountTheAccountsWindowOpensAndItsNewAccountIsTaken)
{
    // Removes the account added by SetUp. The bank rows stay, and the new account needs one of
    // them.
    company.exec(QStringLiteral("DELETE FROM emicontbanca"));
    const QString banca = company.scalar(QStringLiteral("SELECT MIN(idbanca) FROM banca"));
    // The message and the accounts window both come up while deschide() shows the window, so the
    // script and the hook are set up before it.
    testsupport::ScriptedDialogs d;
    d.expect(QStringLiteral("Nu exista un cont bancar valid pentru emitent."));
    QStringList ferestre;
    testsupport::ModalHookGuard hook([&](QDialog *f) {
        ferestre << f->objectName();
        auto *conturi = qobject_cast<TemiBancaFM *>(f);
        EXPECT_NE(conturi, nullptr);
        if (conturi) {
            EXPECT_FALSE(conturi->continuaBB->isVisibleTo(conturi));
            EXPECT_TRUE(conturi->iesBB->isVisibleTo(conturi));
        }
        // The operator adds the account in that window.
        company.insertRow(QStringLiteral("emicontbanca"), {{"idbanca", banca},
                                                           {"nrcont", "RO49AAAA1B31007593840009"},
                                                           {"implicit", "1"},
                                                           {"startdate", "2000-01-01"}},
                          "idemicontbanca");
        return 1;
    });
    deschide();
    // Asked once only: with the new account in place, the window does not open again.
    EXPECT_EQ(ferestre.size(), 1);
    // The number ends in 09, while the account from SetUp ended in 01, so this can only be the one
    // added in the hook.
    EXPECT_TEXT(w->emiContBancaDBLCB->currentText(), "RO49AAAA1B31007593840009");
}
