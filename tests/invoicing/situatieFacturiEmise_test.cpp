// The collection situation of issued invoices and its synthetic view per
// client: balances worked out by hand over collections taken through the
// collection window, their spreadsheets, the actions on collections and the
// balance reminders sent to a local SMTP server.
#include "cash/fixturaIncasari.h"

#include "cash/incasareMultipla.h"
#include "cash/repartizare.h"
#include "common/emailSmtpSink.h"
#include "fiscal/cmEmiteBonFiscal.h"
#include "invoicing/situatieFacturiEmise.h"
#include "invoicing/situatieFacturiEmiseSintetica.h"
#include "platform/sheet_support.h"
#include "platform/sys/secret.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>

using testsupport::ScriptedDialogs;

namespace {

// Counts days back from today, so a larger number is an earlier date and zi(0) is today. The same
// text is typed into the date boxes and expected in headings, so both sides agree whatever day the
// tests run.
QString zi(int zileInUrma)
{
    return QDate::currentDate().addDays(-zileInUrma).toString(QStringLiteral("dd.MM.yyyy"));
}

// Null becomes empty text and a stored zero becomes "0", which lets the expected strings tell an
// invoice without collections from one with a zero amount. QString::number keeps six significant
// digits by default, so amounts in these tests have to stay short: 1234567 would read 1.23457e+06.
QString numarText(const platform::Field &f)
{
    return f.isNull() ? QString() : QString::number(f.asFloat());
}

// Shared ground for the tests below. They create invoices, collect on them through incasare(),
// then open the situation window, fill it and compare its rows as one joined string. Collections
// go through the real window rather than through inserted rows, so the balances rest on what that
// window saves.
class SituatieFacturiEmiseTest : public IncasariTest
{
protected:
    // A collection taken in the collection window over the invoices given
    // with the amount each one gets; no invoice leaves it unattached.
    void incasare(const QString &numar, const QString &suma, const QList<int> &facturi,
                  const QString &moneda = QStringLiteral("RON"), bool intrebareMoneda = false)
    {
        // This local hides the fixture's member of the same name, so the helper can run before or
        // after a test has opened the situation window without touching its pointer.
        TincasareMultiplaFM *w = incasareMultiplaFM();
        w->show();
        w->Edit1->setText(QStringLiteral("CLIENT"));
        w->cautaFirme();
        w->modplataDBLCB->setKeyValue(QStringLiteral("3"));
        w->seriaEB->setText(numar);
        w->monedaDBLCB->setKeyValue(moneda);
        w->afiseazaCursSchimb();
        platform::ui::ListView *l = w->listaFacturiNeincasateLV;
        // Each invoice asked for must be in the window's list of uncollected invoices, so an
        // invoice already collected in full cannot be passed again. The fatal assert ends only
        // this helper, not the calling test.
        for (int id : facturi) {
            bool gasit = false;
            for (int r = 0; r < l->itemCount(); ++r)
                if (l->text(r, repartizare::IdFactura).toInt() == id) {
                    repartizare::bifeaza(l, r, true);
                    gasit = true;
                }
            ASSERT_TRUE(gasit) << id;
        }
        w->leiEB->setText(suma);
        // The typed sum is spread over the ticked invoices only for RON, so ticks and sum must
        // both be in place first. With 700 over invoices of 300 and 500, the first is filled with
        // 300 and the second gets the remaining 400.
        if (!facturi.isEmpty() && moneda == QLatin1String("RON"))
            w->repartizeazaLaFacturileBifate();
        if (facturi.isEmpty())
            w->reprezEB->setText(QStringLiteral("Avans"));
        // The answers are prepared before the save because the questions come up inside
        // salveazaBBClick(), which would otherwise have nobody to answer them.
        ScriptedDialogs dialogs;
        // Needed when the currency of the collection differs from that of a ticked invoice, as for
        // 100 EUR on a RON invoice. EUR on a EUR invoice raises no such question, so the caller
        // leaves the flag false.
        if (intrebareMoneda)
            dialogs.answerYes(QStringLiteral("difera de moneda"));
        if (facturi.isEmpty())
            dialogs.answerYes(QStringLiteral("Nu ati bifat nici o factura"));
        dialogs.expect(QStringLiteral("Documentul de incasare a fost salvat cu SUCCES!"));
        w->salveazaBBClick();
        w->close();
    }

    // Trimmed in the query just as lista() trims its column, so the two can be compared directly.
    QString nr(int idFactura)
    {
        return company.scalar(QStringLiteral("SELECT trim(nrfactura) FROM factura WHERE idfactura = %1").arg(idFactura));
    }

    // The listed rows in list order: number, collected, rest, state.
    QString lista()
    {
        // Gives one "number|collected|rest|state" group per row, joined with semicolons. A single
        // comparison then checks values, order and the absence of extra rows. The window must be
        // open and filled, since the rows come from its query.
        QStringList r;
        platform::Query *q = w->fsVechiQ;
        for (int i = 0; i < q->recordCount(); ++i) {
            // Columns are found by name, so the order of the SELECT list does not matter here.
            auto c = [&](const char *n) { return q->fieldAt(i, q->fieldIndex(QLatin1String(n))); };
            r << QStringList{c("nrfactura").asString().trimmed(), numarText(c("valoareplata")), numarText(c("restplata")),
                             c("stareincasare").asString()}
                     .join(QLatin1Char('|'));
        }
        return r.join(QLatin1Char(';'));
    }

    // A cell that was never written and one holding empty text both give an empty string, so an
    // expected "" does not tell them apart. Numbers are compared by value, without the cell's
    // display format.
    static QString celula(const platform::sheet::Sheet &s, const QString &adresa)
    {
        const platform::sheet::Cell *c = s.cell(adresa);
        if (!c)
            return QString();
        return c->kind == platform::sheet::Cell::Kind::Number ? QString::number(c->number) : c->text;
    }

    // Set by each test once its invoices and collections exist. lista() reads through it, so it
    // must be assigned before the first call.
    TsituatieFacturiEmiseFM *w = nullptr;
};

// Hand-worked balances of one client, all in the period except f0:
//   f0  300 RON, 40 days back, 100 collected today         rest  200
//   f1 1000 RON, 400 collected                              rest  600
//   f2  500 RON, nothing collected                          rest  500
//   f3 -200 RON, storno, nothing collected                  rest -200
//   f4  300 + f5 500 RON, one collection of 700: 300 + 400  rest 0, 100
//   f6  100 EUR, collected 100 EUR                          rest 0 (EUR)
//   f7  497 RON, collected 100 EUR at 4.97                  rest 397 (the list counts the 100 applied)
//   250 RON collected and attached to no invoice.
// RON rest 1597, EUR rest 0; invoiced 2997, collected 1400 (amounts added as stored).
TEST_F(SituatieFacturiEmiseTest, BalancesAgreeInTheSituationTheSyntheticViewTheirSpreadsheetsAndThePaymentRows)
{
    // The third argument is the age in days. Each invoice has a different age, which fixes the
    // order of the list from oldest to newest. At 40 days f0 falls inside the 60 day period used
    // first and before the 30 day period of the synthetic view.
    const int f0 = factura(300, QStringLiteral("RON"), 40);
    const int f1 = factura(1000, QStringLiteral("RON"), 10);
    const int f2 = factura(500, QStringLiteral("RON"), 8);
    const int f3 = factura(-200, QStringLiteral("RON"), 6);
    const int f4 = factura(300, QStringLiteral("RON"), 4);
    const int f5 = factura(500, QStringLiteral("RON"), 3);
    const int f6 = factura(100, QStringLiteral("EUR"), 2);
    const int f7 = factura(497, QStringLiteral("RON"), 1);
    incasare(QStringLiteral("OP0"), QStringLiteral("100"), {f0});
    incasare(QStringLiteral("OP1"), QStringLiteral("400"), {f1});
    incasare(QStringLiteral("OP2"), QStringLiteral("700"), {f4, f5});
    incasare(QStringLiteral("OP3"), QStringLiteral("250"), {});
    incasare(QStringLiteral("OP4"), QStringLiteral("100"), {f6}, QStringLiteral("EUR"));
    // At 4.97 the 100 EUR are worth 497 RON and would cover the invoice, but the payment row keeps
    // 100 as the amount applied. The rest is therefore 397 or 0 depending on which of the two is
    // counted, and both readings are checked below.
    incasare(QStringLiteral("OP5"), QStringLiteral("100"), {f7}, QStringLiteral("EUR"), true);
    // The payment rows themselves: what was invoiced less what was applied.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT (SELECT sum(total) FROM totaluri t JOIN factura f USING (idfactura) "
                                              "WHERE f.idfirma = %1) - (SELECT sum(valoareplatafp) FROM factura_plati)")
                                   .arg(idFirma)),
                "1597.00");

    w = situatieFacturiEmiseFM();
    w->show();
    w->delaEB->setText(zi(60));
    w->panalaEB->setText(azi);
    w->BitBtn2Click();
    // f6 is absent because the list holds one currency at a time. f2 and f3 have an empty
    // collected part because no payment row exists for them, while f4 shows a real rest of 0.
    EXPECT_TEXT(lista(), nr(f0) + "|100|200|ACHITATA PARTIAL;" + nr(f1) + "|400|600|ACHITATA PARTIAL;" + nr(f2)
                             + "||500|NEINCASATA;" + nr(f3) + "||-200|NEINCASATA;" + nr(f4) + "|300|0|OK;" + nr(f5)
                             + "|400|100|ACHITATA PARTIAL;" + nr(f7) + "|100|397|ACHITATA PARTIAL");
    // The rests add up as 200 + 600 + 500 - 200 + 0 + 100 + 397 = 1597. The storno lowers the
    // total instead of being left out.
    EXPECT_TEXT(w->totalNeincasatLL->text(), "1597.000");
    // The collection left unattached is offered beside every invoice of the client.
    EXPECT_EQ(w->alteIncasariClientQ->recordCount(), 1);
    EXPECT_TEXT(w->alteIncasariClientQ->field(QStringLiteral("nrdocplata")).asString().trimmed(), "OP3");

    // The spreadsheet of the list: one partner, its subtotal, the general total.
    sheettest::FakeDesktop desktop;
    principalFM()->optiune121 = 0;
    w->excelBBClick();
    ASSERT_EQ(desktop.shown.size(), 1u);
    {
        const platform::sheet::Sheet &s = desktop.lastSheet();
        EXPECT_TEXT(celula(s, "A1"), "Situatia incasarilor facturilor din perioada " + zi(60) + " - " + azi);
        // The data starts on row 7. Seven RON invoices fill rows 7 to 13, which puts the partner's
        // subtotal on row 14 and the general total on row 15.
        EXPECT_TEXT(celula(s, "E7"), nr(f0));
        // Invoiced in RON is 300 + 1000 + 500 - 200 + 300 + 500 + 497 = 2897, and collected is 100
        // + 400 + 700 + 100 = 1300. The unattached 250 enters neither figure.
        EXPECT_TEXT(celula(s, "B14") + "|" + celula(s, "L14") + "|" + celula(s, "M14") + "|" + celula(s, "N14"),
                    "CLIENT SRL|2897|1300|1597");
        EXPECT_TEXT(celula(s, "I15") + "|" + celula(s, "L15") + "|" + celula(s, "M15") + "|" + celula(s, "N15"),
                    "TOTAL GENERAL|2897|1300|1597");
    }

    // In euro: the one invoice, collected in full.
    w->monedaDBLCB->setKeyValue(QStringLiteral("EUR"));
    // The new currency takes effect in the list through this refill, with the dates typed earlier
    // still in place.
    w->BitBtn2Click();
    EXPECT_TEXT(lista(), nr(f6) + "|100|0|OK");
    // The search by number with option 87 counts the equivalent of a collection
    // in another currency; the period list counted the amount applied.
    w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
    // With the option on, the 100 EUR count as 100 x 4.97 = 497, so the same invoice that showed a
    // rest of 397 now shows 0 and OK.
    principalFM()->optiune87 = 1;
    w->Edit1->setText(nr(f7));
    w->cautareExactaCB->setChecked(true);
    w->okBBClick();
    EXPECT_TEXT(lista(), nr(f7) + "|497|0|OK");
    // The figures of the synthetic view below are worked out with this option at 0.
    principalFM()->optiune87 = 0;

    // The synthetic view: balance before the period, the period, the balance at its end.
    TsituatieFacturiEmiseSinteticaFM *s = situatieFacturiEmiseSinteticaFM();
    s->show();
    // Thirty days back leaves f0 before the period. Its collection was taken today, so the opening
    // balance is the full 300 and the 100 counts among the collections of the period.
    s->delaEB->setText(zi(30));
    s->panalaEB->setText(azi);
    s->BitBtn2Click();
    QStringList linii;
    platform::Query *q = s->situatieQ;
    for (int i = 0; i < q->recordCount(); ++i)
        linii << q->fieldAt(i, q->fieldIndex(QStringLiteral("denumire"))).asString().trimmed() + "|"
                     + numarText(q->fieldAt(i, q->fieldIndex(QStringLiteral("facturat")))) + "|"
                     + numarText(q->fieldAt(i, q->fieldIndex(QStringLiteral("incasat"))));
    // The period invoices 1000 + 500 - 200 + 300 + 500 + 100 + 497 = 2697, with the 100 EUR added
    // as a plain number. The last line follows as 300 + 2697 - 1400 = 1597.
    EXPECT_TEXT(linii.join(";"), "Sold Initial Neincasat|300|;Rulaj perioada|2697|1400;De incasat|1597|");
    // The client's collections of the period: the applied parts, the unattached one left out.
    EXPECT_EQ(s->incasariQ->recordCount(), 5);
    // The five rows are OP0, OP1, OP2, OP4 and OP5: 100 + 400 + 700 + 100 + 100 = 1400. OP2 is one
    // row although it was split over two invoices.
    EXPECT_TEXT(s->totalIncasariLL->text(), "1400.00");
    EXPECT_TEXT(s->totalFacturatLL->text(), "2697.00");

    s->BitBtn3Click();
    // The same fake desktop still holds the first spreadsheet, so the count goes on to 2.
    ASSERT_EQ(desktop.shown.size(), 2u);
    {
        const platform::sheet::Sheet &x = desktop.lastSheet();
        EXPECT_TEXT(celula(x, "A1"), "Situatie rulaje in perioada " + zi(30) + " - " + azi);
        EXPECT_TEXT(celula(x, "B7") + "|" + celula(x, "C7") + "|" + celula(x, "D7"), "CLIENT SRL|Sold Initial Neincasat|300");
        EXPECT_TEXT(celula(x, "B8") + "|" + celula(x, "D8") + "|" + celula(x, "E8"), "|2697|1400");
        EXPECT_TEXT(celula(x, "C9") + "|" + celula(x, "D9") + "|" + celula(x, "E9"), "De incasat|1597|0");
    }

    // With MERIVALTO_ECRAN set to a file name the windows are saved as pictures.
    const QString ecran = qEnvironmentVariable("MERIVALTO_ECRAN");
    if (!ecran.isEmpty()) {
        // Refills the period list, because the last fill was the search for a single number. The
        // file name needs to contain .png, since the second picture is named by replacing that
        // part.
        w->BitBtn2Click();
        w->grab().save(ecran);
        s->grab().save(QString(ecran).replace(QStringLiteral(".png"), QStringLiteral("-sintetica.png")));
    }
}

// One collection of 800 covers two invoices, so detaching it from the selected one also concerns
// the other. The test refuses once, accepts once, then attaches the freed collection to the first
// invoice alone.
TEST_F(SituatieFacturiEmiseTest, DetachingACollectionOfSeveralInvoicesAsksAndFreesItFromAll)
{
    const int f1 = factura(300, QStringLiteral("RON"), 2);
    const int f2 = factura(500, QStringLiteral("RON"), 1);
    incasare(QStringLiteral("OP2"), QStringLiteral("800"), {f1, f2});
    w = situatieFacturiEmiseFM();
    w->show();
    w->delaEB->setText(zi(10));
    w->BitBtn2Click();
    // Makes f1 the current row. The list of its payments and the actions below work on the current
    // invoice, so the row has to be chosen before them.
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), f1));
    ASSERT_EQ(w->listaPlatiFacturaQ->recordCount(), 1);
    {
        ScriptedDialogs dialogs;
        dialogs.answerNo(QStringLiteral("reprezinta o incasare pentru mai multe facturi"));
        w->scoateIncasareDeLaFactura();
    }
    // After No, both payment rows are still there, one for each invoice.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura_plati")), "2");
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("reprezinta o incasare pentru mai multe facturi"));
        w->scoateIncasareDeLaFactura();
    }
    // After Yes, the row of f2 is gone too, although only f1 was selected.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura_plati")), "0");
    // Now unattached: it can be attached whole to one invoice, more than its rest.
    ASSERT_EQ(w->alteIncasariClientQ->recordCount(), 1);
    w->ataseazaIncasareLaFactura(true);
    EXPECT_TEXT(randuri(QStringLiteral("SELECT idfactura, valoareplatafp::numeric(9,2)::text, cursschimb::numeric(9,2)::text, "
                                       "echivalent::numeric(9,2)::text FROM factura_plati")),
                QString::number(f1) + "|800.00|1.00|800.00");
    // The balances are read again from the payment rows. The whole 800 now sits on an invoice of
    // 300, so the rest is 300 - 800 = -500 and the state is that of an extra collection.
    w->BitBtn2Click();
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), f1));
    EXPECT_TEXT(w->fsVechiQ->field(QStringLiteral("stareincasare")).asString(), "INCASARE SUPLIMENTARA");
    EXPECT_TEXT(numarText(w->fsVechiQ->field(QStringLiteral("restplata"))), "-500");
}

TEST_F(SituatieFacturiEmiseTest, TheTillOpensOnTheInvoiceWithALineForWhatIsLeftToCollect)
{
    // An amount with decimals and a thousands part shows both separators in the till: 1300.5 - 300
    // leaves 1000.5, written as 1.000,50.
    const int f1 = factura(1300.5, QStringLiteral("RON"), 1);
    incasare(QStringLiteral("OP1"), QStringLiteral("300"), {f1});
    const QString serie = company.scalar(QStringLiteral("SELECT trim(serie) FROM factura WHERE idfactura = %1").arg(f1));
    const QString numar = company.scalar(QStringLiteral("SELECT nr FROM factura WHERE idfactura = %1").arg(f1));
    w = situatieFacturiEmiseFM();
    w->show();
    w->delaEB->setText(zi(10));
    w->BitBtn2Click();
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), f1));
    QStringList vazut;
    {
        // The till as it stands once shown: its showing keeps what was prepared.
        testsupport::ModalHookGuard hook([&](QDialog *d) {
            // The cast is unchecked, so the hook must be in place only while the till is the
            // dialog being opened. The fields are copied to a list outside the hook because they
            // are compared after the dialog has gone.
            auto *bon = static_cast<TcmEmiteBonFiscalFM *>(d);
            d->show();
            vazut << bon->seriaFacturaEB->text() << bon->numarFacturaEB->text() << bon->idfacturaLL->text()
                  << bon->descrServEB->text() << bon->cantEB->text() << bon->pretEB->text()
                  << (bon->bfLaFacturaCB->isChecked() ? QStringLiteral("bifat") : QStringLiteral("-"));
            // Returning Rejected ends the till as a cancelled dialog, so the test only looks at
            // the prepared receipt.
            d->hide();
            return int(QDialog::Rejected);
        });
        w->EmiteBONFISCALlafacturaselectata1Click();
    }
    EXPECT_TEXT(vazut.join(QLatin1Char('|')), serie + "|" + numar + "|" + QString::number(f1) + "|Inc FACT " + serie
                                                  + numar + "/" + zi(1) + "|1|1.000,50|bifat");
    // The list is back on the invoice.
    EXPECT_EQ(w->fsVechiQ->field(QStringLiteral("idfactura")).asInteger(), f1);
}

TEST_F(SituatieFacturiEmiseTest, TheLatestStatusIsTheLatestDateThenTheLastSaved)
{
    company.exec(QStringLiteral("INSERT INTO status (denstatus, ordine, activa) VALUES ('Somat', 1, 1), ('Litigiu', 2, 0)"));
    const int f1 = factura(300, QStringLiteral("RON"), 1);
    w = situatieFacturiEmiseFM();
    w->show();
    w->delaEB->setText(zi(10));
    w->BitBtn2Click();
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), f1));
    {
        // Saving with no date typed must stop at this warning. The count of three history rows at
        // the end also shows that this attempt stored nothing.
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Setati data STATUS."), platform::ui::Ok, QStringLiteral("ATENTIONARE"));
        w->salveazaStatusBBClick();
    }
    w->TabSet1->setCurrentIndex(2);
    // An empty status leaves the combo as it is. Each save moves the window to the history tab, so
    // the helper checks that and returns to the entry tab for the next one.
    auto salveaza = [&](const QString &status, const QString &data) {
        if (!status.isEmpty())
            w->DBLookupComboBox1->setKeyValue(
                company.scalar(QStringLiteral("SELECT idstatus FROM status WHERE denstatus = '%1'").arg(status)));
        w->dataStatusEB->setText(data);
        w->obsStatusMM->setPlainText(status + data);
        w->salveazaStatusBBClick();
        // Back on the history of the invoice.
        EXPECT_EQ(w->TabSet1->currentIndex(), 1);
        w->TabSet1->setCurrentIndex(2);
    };
    salveaza(QString(), azi);            // untouched combo: the first status
    salveaza(QStringLiteral("Litigiu"), azi); // same date, saved later: current; a closed status is offered
    salveaza(QStringLiteral("Somat"), zi(5)); // earlier date: not current
    w->BitBtn2Click();
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), f1));
    EXPECT_TEXT(w->fsVechiQ->field(QStringLiteral("denstatus")).asString(), "Litigiu");
    // The client's agent beside it.
    company.exec(QStringLiteral("INSERT INTO angajat (idang, nume, prenume) VALUES (71, 'Pop ', ' Ana')"));
    company.exec(QStringLiteral("INSERT INTO firmaagent (idfirma, idang) VALUES (%1, 71)").arg(idFirma));
    w->BitBtn2Click();
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), f1));
    // The stored names carry stray spaces, 'Pop ' and ' Ana', and come out trimmed with a single
    // space between them.
    EXPECT_TEXT(w->fsVechiQ->field(QStringLiteral("agent")).asString(), "Pop Ana");
    EXPECT_TEXT(w->fsVechiQ->field(QStringLiteral("denstatus")).asString(), "Litigiu");
    w->TabSet1->setCurrentIndex(1);
    EXPECT_TEXT(w->statusIstoricQ->field(QStringLiteral("denstatus")).asString(), "Litigiu");
    EXPECT_EQ(w->statusIstoricQ->recordCount(), 3);
    // Ordered by the moment of saving, the rows are the three saves in sequence. The last one
    // saved is Somat, yet the current status is Litigiu, because its date is later than that of
    // the last save.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(s.denstatus, ',' ORDER BY sd.moment) FROM statusdoc sd "
                                              "JOIN status s USING (idstatus)")),
                "Somat,Litigiu,Somat");
}

// Reminders: the sending account points at an SMTP server of the test's own.
class NotificareSoldTest : public SituatieFacturiEmiseTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp so that the whole fixture runs with the temporary directory,
        // and removed only after the base TearDown. The directory itself is a member, so it
        // outlives both.
        qputenv("MERIVALTO_SECRET_DIR", QFile::encodeName(chei.path()));
        SituatieFacturiEmiseTest::SetUp();
    }
    void TearDown() override
    {
        SituatieFacturiEmiseTest::TearDown();
        qunsetenv("MERIVALTO_SECRET_DIR");
    }
    // The sink must already exist, because its port is written into the account row. The password
    // is stored encrypted, as the window expects to find it, and SSL is off for the local server.
    void cont(int port)
    {
        QString parola;
        ASSERT_TRUE(platform::sys::encryptSecret(QStringLiteral("parola-cont"), &parola));
        company.insertRow(QStringLiteral("emailconfigclient"),
                          {{"name", "Firma Test"},
                           {"fromemail", "office@firma.ro"},
                           {"username", "office"},
                           {"pass", parola},
                           {"emailreplyto", "raspuns@firma.ro"},
                           {"usessl", 0},
                           {"outgoingmailserver", "127.0.0.1"},
                           {"outgoingserverport", port},
                           {"method", "sslvSSLv23"},
                           {"semnaturaemail", "Cu stima"}});
    }
    void contact(int idFirma, const QString &email, const QVariant &notificare)
    {
        company.insertRow(QStringLiteral("firmapersoanecontact"),
                          {{"idfirma", idFirma}, {"email", email}, {"notificaresold", notificare}});
    }
    QTemporaryDir chei;
};

// Two partners have rests to collect, but only one has contacts flagged for balance notices. The
// click on send is then followed to three ends: the mails received, the report sent to the
// account's own address and the rows of the mail log.
TEST_F(NotificareSoldTest, OneMessagePerPartnerToItsFlaggedContactsAndAPartnerWithoutAddressIsLogged)
{
    emailtest::SmtpSink sink;
    cont(sink.port());
    // This partner gets an invoice but no contact. It shows up as a log row with the address
    // "nedefinit" and causes no mail, which is why three listed invoices lead to only two
    // messages.
    const int beta = company.insertRow(QStringLiteral("firma"), {{"denfirma", "BETA SRL"}, {"codfiscal", "RO222"}},
                                       "idfirma")
                         .toInt();
    contact(idFirma, QStringLiteral("ana@client.ro"), 1);
    // The flag is 0 here, so this address must be missing from the header, the report and the log.
    contact(idFirma, QStringLiteral("fara@client.ro"), 0);
    contact(idFirma, QStringLiteral("dan@client.ro"), 1);
    const int f1 = factura(1000, QStringLiteral("RON"), 2);
    factura(500, QStringLiteral("RON"), 1);
    factura(250, QStringLiteral("RON"), 1, beta);
    incasare(QStringLiteral("OP1"), QStringLiteral("400"), {f1});

    w = situatieFacturiEmiseFM();
    w->show();
    w->delaEB->setText(zi(5));
    w->BitBtn2Click();
    ASSERT_EQ(w->fsVechiQ->recordCount(), 3);
    w->trimiteNotificareCB->setChecked(true);
    // The sender's address is filled from the account row once the notice box is ticked.
    EXPECT_TEXT(w->emailFromEB->text(), "office@firma.ro");
    EXPECT_TEXT(w->passEB->text(), ""); // the stored password never reaches the window
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Emailurile au fost trimise cu SUCCES!"), platform::ui::Ok, QStringLiteral("SUCCES"));
        w->trimiteNotificareBBClick();
    }

    const QList<emailtest::ReceivedMail> mesaje = sink.messages();
    ASSERT_EQ(mesaje.size(), 2);
    // The partner's message comes first and the report last, after the sending is done.
    const emailtest::ReceivedMail &client = mesaje.at(0);
    EXPECT_EQ(client.header("To"), "ana@client.ro, dan@client.ro");
    EXPECT_EQ(client.header("Subject"), "Sold facturi neachitate CLIENT SRL");
    const QStringList linii = client.body().split(QStringLiteral("\r\n"));
    ASSERT_GE(linii.size(), 6);
    EXPECT_EQ(linii.at(0), "Stimate client,");
    EXPECT_EQ(linii.at(1), "Situatie sold facturi neachitate in perioada" + zi(5) + " - " + azi);
    EXPECT_TRUE(linii.at(2).contains(" in valoare de 1000RON din care achitat 400 Rest plata 600RON scadenta la data "))
        << linii.at(2).toStdString();
    EXPECT_TRUE(linii.at(3).contains(" in valoare de 500RON din care achitat 0 Rest plata 500RON")) << linii.at(3).toStdString();
    EXPECT_EQ(linii.at(4), "==================================");
    // 600 left on the first invoice and 500 on the second make 1.100,000, written with three
    // decimals, a comma for decimals and a dot for thousands.
    EXPECT_EQ(linii.at(5), "CLIENT SRL Total sold de achitat : 1.100,000");
    const emailtest::ReceivedMail &raport = mesaje.at(1);
    EXPECT_EQ(raport.header("To"), "office@firma.ro");
    EXPECT_EQ(raport.header("Subject"), "Raport notificari");
    EXPECT_TRUE(raport.body().startsWith("Au fost trimise notificari la adresele :  - CLIENT SRL - "
                                         "ana@client.ro;dan@client.ro;"))
        << raport.body().toStdString();

    // One log row per message; the partner without an address is reported, not skipped.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT idfirma, emailto, subject, rezultat FROM emaillog ORDER BY moment, ctid")),
                QString::number(beta) + "|nedefinit|BETA SRL Nu are setat email corespondenta  BETA SRL|Nu s-a trimis email;"
                    + QString::number(idFirma)
                    + "|ana@client.ro; dan@client.ro|Sold facturi neachitate CLIENT SRL|OK;-1|office@firma.ro|Raport "
                      "notificari|OK");
}

// No contacts are set up for either partner. The typed address alone receives one message covering
// both, with a subtotal per partner and a general total.
TEST_F(NotificareSoldTest, ATypedAddressGetsTheWholeListWithSubtotals)
{
    emailtest::SmtpSink sink;
    cont(sink.port());
    const int beta = company.insertRow(QStringLiteral("firma"), {{"denfirma", "BETA SRL"}}, "idfirma").toInt();
    factura(1000, QStringLiteral("RON"), 1);
    factura(250, QStringLiteral("RON"), 1, beta);
    w = situatieFacturiEmiseFM();
    w->show();
    w->delaEB->setText(zi(5));
    w->BitBtn2Click();
    w->trimiteNotificareCB->setChecked(true);
    w->emailToEB->setText(QStringLiteral("sef@firma.ro"));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Emailurile au fost trimise cu SUCCES!"));
        w->trimiteNotificareBBClick();
    }
    // One message with the list and one with the report, not one per partner.
    ASSERT_EQ(sink.messages().size(), 2);
    const QString corp = sink.messages().at(0).body();
    EXPECT_EQ(sink.messages().at(0).header("To"), "sef@firma.ro");
    // BETA SRL comes before CLIENT SRL, each block closing with its own subtotal. The general
    // total after the double rule is 250 + 1000 = 1250.
    EXPECT_TRUE(corp.contains("----------------------------------\r\nBETA SRL Total sold de achitat : 250,000\r\n\r\n"))
        << corp.toStdString();
    EXPECT_TRUE(corp.contains("CLIENT SRL Total sold de achitat : 1.000,000\r\n\r\n"
                              "==================================\r\nTotal sold de achitat : 1.250,000"))
        << corp.toStdString();
    EXPECT_TRUE(sink.messages().at(1).body().startsWith("Au fost trimise notificari la adresele : sef@firma.ro;"));
}

} // namespace
