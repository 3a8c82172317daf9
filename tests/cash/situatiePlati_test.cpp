// The payment situation of received invoices: state words, rest and totals of
// the list, the payments period, the spreadsheet table, and the actions that
// delete, attach, detach, mark and keep statuses.
#include "fixturaIncasari.h"

#include "cash/preiaPlata.h"
#include "cash/situatiePlati.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>

using testsupport::ScriptedDialogs;

namespace {

// Drives the window listing received invoices with their payments against a test database and
// compares what it shows with expected text. Invoices are written straight into the tables, while
// payments go through the single-payment window, so its save takes part in the test. BitBtn2Click
// then loads the list into fsVechiQ, whose current row is the invoice the actions work on. lista()
// and platitmp() flatten the list and the temporary spreadsheet table into one line each. The
// tests share one supplier and one window, and data must be in place before the list is loaded.
class SituatiePlatiTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        IncasariTest::SetUp();
        furnizor = company.insertRow(QStringLiteral("firma"), {{"denfirma", "FURNIZOR BETA SRL"}, {"codfiscal", "RO5"}},
                                     "idfirma").toInt();
        w = situatiePlatiFM();
        w->show();
    }

    // A received invoice as the goods reception writes it.
    int facturaPrimita(const QString &numar, const QString &total, int zileInUrma = 0)
    {
        // The invoice belongs to the fixture's supplier and is dated zileInUrma days before today:
        // 10 gives an invoice ten days old. Dates inserted directly are in ISO form, unlike those
        // typed into the window's boxes.
        const int id = company.insertRow(QStringLiteral("factura"),
                                         {{"idfirma", furnizor}, {"nrfactura", numar}, {"tipdoc", "FI"}, {"codvaluta", "RON"},
                                          {"datafactura", QDate::currentDate().addDays(-zileInUrma).toString(Qt::ISODate)},
                                          {"ajunsa", "0"}},
                                         "idfactura").toInt();
        // The amount is kept apart from the invoice, in a totaluri row tied by idfactura, so both
        // rows are needed for a total to appear and both must go when the invoice is deleted.
        company.insertRow(QStringLiteral("totaluri"), {{"idfactura", id}, {"total", total}, {"codvaluta", "RON"}});
        return id;
    }

    // A payment taken in the single-payment window, as the situation opens it.
    void plata(int idFactura, const QString &numar, const QString &valoare, int zileInUrma = 0)
    {
        // The invoice's ids, number, date and currency are handed over before show(); the boxes a
        // user would fill in are set after it, and the save handler is called directly.
        TpreiaPlataFM *p = preiaPlataFM();
        p->idFactura = idFactura;
        p->idFirma = furnizor;
        p->nrFactLL->setText(company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(idFactura)));
        p->dataFactLL->setText(azi);
        p->monedaLL->setText(QStringLiteral("RON"));
        p->show();
        p->modPlataDBLCB->setKeyValue(QStringLiteral("3"));
        p->infoModPlataEB->setText(numar);
        // The date box takes dd.MM.yyyy text. The payment's own age is independent of the
        // invoice's, which lets a test place the two in different periods.
        p->dataPlataEB->setText(QDate::currentDate().addDays(-zileInUrma).toString(QStringLiteral("dd.MM.yyyy")));
        p->valPlatitaEB->setText(valoare);
        p->salveazaBBClick();
        p->close();
    }

    // The listed rows: number, paid, rest and state.
    QString lista()
    {
        QStringList r;
        platform::Query *q = w->fsVechiQ;
        // Rows are read by index, not by stepping through the query. asExactText keeps the
        // decimals the query delivered, so 600.000 and 600.00 are different results here, and an
        // invoice without payments shows an empty paid part.
        for (int i = 0; i < q->recordCount(); ++i)
            r << q->fieldAt(i, q->fieldIndex(QStringLiteral("nrfactura"))).asString() + QLatin1Char('|')
                    + q->fieldAt(i, q->fieldIndex(QStringLiteral("valoareplata"))).asExactText() + QLatin1Char('|')
                    + q->fieldAt(i, q->fieldIndex(QStringLiteral("restplata"))).asExactText() + QLatin1Char('|')
                    + q->fieldAt(i, q->fieldIndex(QStringLiteral("achitata"))).asString();
        // Sorting the finished texts makes the expectation independent of the order in which the
        // window lists the invoices.
        r.sort();
        return r.join(QLatin1Char(';'));
    }

    // Makes the invoice the current row, which the delete, attach, detach and mark actions then
    // use. A failed ASSERT leaves only this helper, so the test itself goes on after reporting it.
    void alege(const QString &numar)
    {
        ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("nrfactura"), numar));
    }

    // The spreadsheet table lives on the window's connection.
    QString platitmp()
    {
        // A PostgreSQL temporary table is visible only to the session that created it; a query on
        // a different connection would not find platitmp.
        platform::Query q(principalFM()->facturareDB);
        // trim() takes off padding blanks so that the texts compare exactly, and the ordering by
        // invoice number keeps the joined result stable.
        q.setSql(QStringLiteral("SELECT trim(nrfactura), valincasata, restplata, trim(achitata) FROM platitmp ORDER BY 1"));
        q.open();
        QStringList r;
        for (int i = 0; i < q.recordCount(); ++i)
            r << QStringList{q.fieldAt(i, 0).asString(), q.fieldAt(i, 1).asExactText(), q.fieldAt(i, 2).asExactText(),
                             q.fieldAt(i, 3).asString()}
                     .join(QLatin1Char('|'));
        return r.join(QLatin1Char(';'));
    }

    // Id of the one supplier that all invoices from facturaPrimita and all payments from plata
    // belong to.
    int furnizor = 0;
    TsituatiePlatiFM *w = nullptr;
};

TEST_F(SituatiePlatiTest, StateRestAndTotalsOfEachInvoice)
{
    // One invoice for each state: unpaid, paid in full, paid in part, paid beyond its total, and a
    // zero total with a zero payment. E5 is there to be left out, once its currency changes.
    facturaPrimita(QStringLiteral("A1"), QStringLiteral("1000"));
    plata(facturaPrimita(QStringLiteral("B2"), QStringLiteral("1000")), QStringLiteral("OP1"), QStringLiteral("1000"));
    plata(facturaPrimita(QStringLiteral("C3"), QStringLiteral("1000")), QStringLiteral("OP2"), QStringLiteral("400"));
    plata(facturaPrimita(QStringLiteral("D4"), QStringLiteral("1000")), QStringLiteral("OP3"), QStringLiteral("1200"));
    facturaPrimita(QStringLiteral("E5"), QStringLiteral("0"));
    plata(facturaPrimita(QStringLiteral("F6"), QStringLiteral("0")), QStringLiteral("OP4"), QStringLiteral("0"));
    // Another currency and an issued invoice are not listed.
    company.exec(QStringLiteral("UPDATE factura SET codvaluta = 'EUR' WHERE nrfactura = 'E5'"));
    factura(300);

    // The supplier is stored in capitals and with a longer name, so finding it with this text
    // shows that the filter ignores case and accepts part of the name.
    w->denFirmaEB->setText(QStringLiteral("furnizor beta"));
    w->BitBtn2Click();
    // The rest is the total less what was paid: C3 gives 1000 - 400 = 600, and D4 gives 1000 -
    // 1200 = -200. The state follows from that: a zero rest is OK, also for F6 where both amounts
    // are zero.
    EXPECT_TEXT(lista(), "A1||1000.00|NEACHITATA;B2|1000.000|0.000|OK;C3|400.000|600.000|ACHITATA PARTIAL;"
                         "D4|1200.000|-200.000|ACHITATA SUPLIMENTAR;F6|0.000|0.000|OK");
    // The negative rest counts too: 1000 + 0 + 600 - 200 + 0 = 1400. The invoice total below is 4
    // x 1000 plus the zero of F6.
    EXPECT_TEXT(w->totalDePlataLL->text(), "1400.000");
    EXPECT_TEXT(w->totalFacturiLL->text(), "4000.00");
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture
    // (used for the documentation).
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty()) {
        alege(QStringLiteral("C3"));
        w->grab().save(QString::fromLocal8Bit(ecran));
    }

    // Only the invoices not fully paid.
    w->afiseazaNeachitateCB->setChecked(true);
    // Ticking the box reloads the list without another click. D4 stays because its rest is not
    // zero; only B2 and F6, with nothing left either way, drop out.
    EXPECT_TEXT(lista(), "A1||1000.00|NEACHITATA;C3|400.000|600.000|ACHITATA PARTIAL;D4|1200.000|-200.000|ACHITATA SUPLIMENTAR");

    // The search by number keeps the currency and nothing else.
    w->Edit1->setText(QStringLiteral("c"));
    w->okBBClick();
    // The lower-case letter finds C3. The amounts have two decimals here and three in the filtered
    // list above, so the expected texts of the two searches cannot be swapped.
    EXPECT_TEXT(lista(), "C3|400.00|600.00|ACHITATA PARTIAL");
}

TEST_F(SituatiePlatiTest, PaymentsPeriodCountsOnlyItsPayments)
{
    // The invoice is ten days old and its payment nine, so both lie before today, while the start
    // date set below, twenty days back, still lets the invoice into the list.
    const int veche = facturaPrimita(QStringLiteral("V1"), QStringLiteral("500"), 10);
    plata(veche, QStringLiteral("OP9"), QStringLiteral("500"), 9);
    w->delaEB->setText(QDate::currentDate().addDays(-20).toString(QStringLiteral("dd.MM.yyyy")));
    w->BitBtn2Click();
    EXPECT_TEXT(lista(), "V1|500.000|0.000|OK");

    // Paid before the payments period (today): unpaid with its whole total.
    w->doarPlatileDinPerioadaCB->setChecked(true);
    // The payment from nine days ago falls outside the period, so the paid part is empty and the
    // rest is the full 500, although the invoice was settled.
    EXPECT_TEXT(lista(), "V1||500.00|NEACHITATA");
    // Not fully paid in the period: the list leaves it out, the table keeps it.
    {
        ScriptedDialogs d;
        // The message comes from the reload that the tick itself starts. The script sits in its
        // own block so that it covers this step only.
        d.expect(QStringLiteral("Nu au fost gasite facturi !"));
        w->afiseazaNeachitateCB->setChecked(true);
    }
    // The order matters: drop any earlier platitmp, create it empty, then fill it. The last step
    // needs the table to exist.
    utilityFM()->stergeTabelaTemporara(QStringLiteral("platitmp"));
    ASSERT_TRUE(w->creeazaTabelaPlatiTemporara(w));
    ASSERT_TRUE(w->completeazaSituatiaPlatilor());
    EXPECT_TEXT(platitmp(), "V1||500.00|NEACHITATA");
}

TEST_F(SituatiePlatiTest, OverpaidInvoiceInTheSpreadsheetTable)
{
    plata(facturaPrimita(QStringLiteral("D4"), QStringLiteral("1000")), QStringLiteral("OP3"), QStringLiteral("1200"));
    facturaPrimita(QStringLiteral("X9"), QStringLiteral("50"));
    w->BitBtn2Click();
    utilityFM()->stergeTabelaTemporara(QStringLiteral("platitmp"));
    ASSERT_TRUE(w->creeazaTabelaPlatiTemporara(w));
    ASSERT_TRUE(w->completeazaSituatiaPlatilor());
    // The amounts match the list, 1000 - 1200 = -200, but the table has its own word for an
    // overpaid invoice: INCASARE SUPLIMENTARA instead of the list's ACHITATA SUPLIMENTAR.
    EXPECT_TEXT(platitmp(), "D4|1200.00|-200.00|INCASARE SUPLIMENTARA;X9||50.00|NEACHITATA");

    // A search with an empty number asks first; No leaves no table.
    w->Edit1->clear();
    w->okBBClick();
    // The script is set up after the click, so the question is expected from filling the table and
    // not from the empty search itself.
    ScriptedDialogs d;
    d.answerNo(QStringLiteral("Nu ati completat nici un criteriu de selectie"));
    EXPECT_FALSE(w->completeazaSituatiaPlatilor());
    platform::Query q(principalFM()->facturareDB);
    // relpersistence 't' picks temporary tables. platitmp was created and filled earlier in this
    // test, so a count of zero means that answering No also removed it.
    q.setSql(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'platitmp' AND relpersistence = 't'"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 0);
}

TEST_F(SituatiePlatiTest, DeletingPaymentsAndInvoices)
{
    const int a = facturaPrimita(QStringLiteral("A1"), QStringLiteral("1000"));
    plata(a, QStringLiteral("OP1"), QStringLiteral("300"));
    w->BitBtn2Click();
    alege(QStringLiteral("A1"));
    {
        // An invoice with payments is not deleted.
        ScriptedDialogs d;
        // The confirmation comes first and the refusal only after Yes, so the payments are checked
        // once the user has agreed to the deletion.
        d.answerYes(QStringLiteral("Doriti sa stergeti factura A1"));
        d.expect(QStringLiteral("Aceasta factura are plati specificate."));
        w->stergeFacturaSelectata();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura WHERE idfactura = %1").arg(a)), "1");
    {
        // Deleting its payment brings the whole total back as rest.
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Doriti sa stergeti documentul de plata OP1"));
        w->stergePlata();
    }
    // The list refreshes by itself after the payment is deleted: the rest goes from 700 back to
    // 1000. This also clears the way for the second attempt to delete the invoice.
    EXPECT_TEXT(lista(), "A1||1000.00|NEACHITATA");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM plati")), "0");
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Doriti sa stergeti factura A1"));
        d.expect(QStringLiteral("Factura a fost stearsa."));
        w->stergeFacturaSelectata();
    }
    // The two counts are added, so a single "0" shows that both the invoice and its totaluri row
    // are gone. arg() fills in both places marked %1.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT (SELECT count(*) FROM factura WHERE idfactura = %1) + (SELECT count(*) "
                                              "FROM totaluri WHERE idfactura = %1)")
                                   .arg(a)),
                "0");
}

TEST_F(SituatiePlatiTest, AttachAndDetachAPayment)
{
    const int a = facturaPrimita(QStringLiteral("A1"), QStringLiteral("1000"));
    const int b = facturaPrimita(QStringLiteral("B2"), QStringLiteral("800"));
    // A supplier payment tied to no invoice, in another currency.
    company.insertRow(QStringLiteral("plati"), {{"idoperatiune", 2}, {"codmodplata", 3}, {"nrdocplata", "OP5"},
                                                {"datadocplata", QDate::currentDate().toString(Qt::ISODate)},
                                                {"valoareplata", "250"}, {"codvaluta", "EUR"}, {"idfirma", furnizor}});
    w->BitBtn2Click();
    // The order of the ids matters. A1 sees the one free payment and takes it, so B2, visited
    // next, must find none left to attach.
    for (const int id : {a, b}) {
        ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), id));
        w->TabSet1->setCurrentIndex(0);
        ASSERT_EQ(w->altePlatiFurnizoriQ->recordCount(), id == a ? 1 : 0);
        if (id == a)
            w->ataseazaPlata();
    }
    // Attaching links the whole 250 with a rate of 1, so the equivalent is 250 as well, although
    // the payment is in EUR and the invoice in RON.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT idfactura, valoareplatafp, cursschimb, echivalent FROM factura_plati")),
                QStringLiteral("%1|250|1|250").arg(a));
    // Attached to a second invoice too: detaching asks, and Yes unlinks both.
    company.exec(QStringLiteral("INSERT INTO factura_plati (idfactura, idplata, valoareplatafp) SELECT %1, idplata, 10 "
                                "FROM plati").arg(b));
    // The loop left B2 as the current row and the second link was inserted behind the window's
    // back; moving to A1 makes the window work on its payments again.
    alege(QStringLiteral("A1"));
    ASSERT_EQ(w->listaPlatiFacturaQ->recordCount(), 1);
    {
        ScriptedDialogs d;
        d.answerNo(QStringLiteral("reprezinta o plata pentru mai multe facturi"));
        w->detaseazaPlata();
    }
    // Answering No must leave both links, the one made by ataseazaPlata and the one inserted
    // directly.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura_plati")), "2");
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("reprezinta o plata pentru mai multe facturi"));
        w->detaseazaPlata();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura_plati")), "0");
    // Detaching removes rows of factura_plati only. The payment itself stays in plati, unlike
    // after stergePlata, and is free to be attached again.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM plati")), "1");
    EXPECT_TEXT(lista(), "A1||1000.00|NEACHITATA;B2||800.00|NEACHITATA");
}

TEST_F(SituatiePlatiTest, MarkedInvoicesLeaveTheListAndStatusesKeepTheirOrder)
{
    facturaPrimita(QStringLiteral("A1"), QStringLiteral("1000"));
    facturaPrimita(QStringLiteral("B2"), QStringLiteral("800"));
    w->BitBtn2Click();
    alege(QStringLiteral("A1"));
    // Marking acts on the current row and reloads the list, so A1 disappears at once and the
    // invoice total drops from 1800 to 800.
    w->marcheazaFactura(true);
    EXPECT_TEXT(lista(), "B2||800.00|NEACHITATA");
    EXPECT_TEXT(w->totalFacturiLL->text(), "800.00");
    w->afiseazaExcluseCB->setChecked(true);
    // Showing the excluded invoices reloads the list, so A1 is looked up again before its mark is
    // read and removed.
    alege(QStringLiteral("A1"));
    EXPECT_TEXT(w->fsVechiQ->field(QStringLiteral("incasata")).asString(), "Marcata ca incasata");
    w->marcheazaFactura(false);
    EXPECT_TEXT(w->fsVechiQ->field(QStringLiteral("incasata")).asString(), "");

    // Two statuses on the same day: the later one is the invoice's status.
    company.exec(QStringLiteral("INSERT INTO status (denstatus, ordine) VALUES ('TRIMIS', 1), ('CONFIRMAT', 2)"));
    // The status is saved from this tab. With no date set, the save is refused before anything is
    // written; the history later holds just the two good saves.
    w->TabSet1->setCurrentIndex(3);
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Setati data STATUS."));
        w->salveazaStatusBBClick();
    }
    for (const char *status : {"TRIMIS", "CONFIRMAT"}) {
        // A successful save moves on to tab 2 and empties the note, so each round has to return to
        // tab 3 and fill in everything again.
        w->TabSet1->setCurrentIndex(3);
        w->DBLookupComboBox1->setCurrentIndex(w->DBLookupComboBox1->findText(QString::fromLatin1(status)));
        w->dataStatusEB->setText(azi);
        w->obsStatusMM->setPlainText(QStringLiteral("nota ") + QString::fromLatin1(status));
        w->salveazaStatusBBClick();
        EXPECT_EQ(w->TabSet1->currentIndex(), 2);
        EXPECT_TRUE(w->obsStatusMM->toPlainText().isEmpty());
    }
    EXPECT_TEXT(w->fsVechiQ->field(QStringLiteral("denstatus")).asString(), "CONFIRMAT");
    // No locate comes before this, so the history must open on the latest status, here the second
    // of two saved for the same day.
    EXPECT_TEXT(w->statusIstoricQ->field(QStringLiteral("denstatus")).asString(), "CONFIRMAT");
    EXPECT_EQ(w->statusIstoricQ->recordCount(), 2);
    // A payment status needs a payment of the invoice.
    w->TabSet1->setCurrentIndex(5);
    // Neither invoice of this test has a payment, so the refusal comes whichever of them is
    // current.
    w->dataStatusIncasareEB->setText(azi);
    ScriptedDialogs d;
    d.expect(QStringLiteral("Nu aveti nici o incasare la factura selectata."));
    w->stalveazaStatusIncasareBBClick();
}

} // namespace
