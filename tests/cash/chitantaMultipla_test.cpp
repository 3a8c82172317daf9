// One receipt over several invoices: how a paid amount is distributed, the
// rows the save writes and what is left to collect of each invoice.
#include "fixturaIncasari.h"

#include "cash/chitantaMultipla.h"
#include "cash/repartizare.h"
#include "cash/salvareChitanta.h"
#include "cash/comenziIncasari.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <vector>

using testsupport::ScriptedDialogs;

namespace {

// The two questions asked when more is paid than the ticked invoices need. They are constants
// because the over-paid case has to list them five times, in the order they come up.
const QString kSurplus = QStringLiteral("Doriti repartizarea sumei incasate suplimentar la ultima factura bifata ?");
const QString kMaiMare = QStringLiteral("Doriti ca ultima factura bifata sa fie achitata suplimentar?");

// Issues receipts over several invoices through one window that SetUp opens for each test. A test
// creates the invoices, loads the customer, ticks rows, lets the amount be distributed, confirms
// with ok1CB and then saves. The order counts: the list is loaded only after the invoices exist,
// and the confirmation comes before the save. Results are read from plati, factura_plati and
// doc_factura, and from the balance of each invoice.
class ChitantaMultiplaTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the window and the tests use the database and the ids
        // it prepares.
        IncasariTest::SetUp();
        leagaComenziIncasari();
        w = chitantaMultiplaFM();
        // Set before show(), so the window opens in the mode meant for these tests.
        w->modDeschidere = 0;
        w->show();
    }

    // Obtained from chitantaMultiplaFM() and not deleted here; null until SetUp has run.
    TchitantaMultiplaFM *w = nullptr;
};

// Runs a table of cases through the same steps, from the invoices to the balances. All the cases
// share one window.
TEST_F(ChitantaMultiplaTest, APaidAmountIsDistributedOldestFirstAndEachBalanceFollows)
{
    struct Factura
    {
        double total;
        QString moneda = QStringLiteral("RON");
        double platitInainte = 0; // by an earlier receipt
    };
    struct Caz
    {
        const char *nume;
        std::vector<Factura> facturi;   // oldest first
        std::vector<int> bifate;        // rows ticked before distributing; empty: display order
        QString moneda;
        QString suma;
        QStringList intrebari;          // answered Yes, in order
        QString aplicari;               // "Se achita" written per invoice, in list order
        QString resturi;                // what is left of each invoice afterwards
        // Rows still listed after the save. An invoice paid beyond its total counts too, since its
        // balance is not zero.
        int ramaseInLista;
    };
    // Short: 350 gives 300 to the first and 50 to the second, leaving 150. Over-paid: 600 gives
    // 300 and 300, so the second ends at -100. Partly paid: 300 less 100 needs 200, and the other
    // 50 goes on. Storno: -50 + 150 makes exactly 100. Euro: the RON invoice is passed over, and
    // 150 of 200 leaves 50.
    const std::vector<Caz> cazuri{
        {"exact", {{300}, {200}}, {0, 1}, "RON", "500", {}, "300.00;200.00", "0.00;0.00", 0},
        {"short", {{300}, {200}}, {0, 1}, "RON", "350", {}, "300.00;50.00", "0.00;150.00", 1},
        {"over-paid, the surplus to the last invoice", {{300}, {200}}, {0, 1}, "RON", "600",
         // The distribution asks once; the checks of the tick and of the save ask twice each.
         {kSurplus, kMaiMare, kSurplus, kMaiMare, kSurplus}, "300.00;300.00", "0.00;-100.00", 1},
        {"an invoice already partly paid", {{300, "RON", 100}, {200}}, {0, 1}, "RON", "250", {}, "200.00;50.00",
         "0.00;150.00", 1},
        {"a storno invoice", {{-50}, {150}}, {0, 1}, "RON", "100", {}, "-50.00;150.00", "0.00;0.00", 0},
        {"a receipt in euro over invoices in two currencies", {{300}, {200, "EUR"}}, {}, "EUR", "150", {}, "150.00",
         "300.00;50.00", 2},
    };
    int k = 0;
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // Each case has its own customer, so the list holds only the invoices of that case.
        const int client = company.insertRow(QStringLiteral("firma"),
                                             {{"denfirma", QStringLiteral("CLIENT %1").arg(++k)}, {"codfiscal", "RO1"}},
                                             "idfirma").toInt();
        std::vector<int> idFacturi;
        // Counts down to 1: of two invoices the first is dated two days ago and the second one day
        // ago, which keeps the table's order, oldest first.
        int zile = int(c.facturi.size());
        for (const Factura &f : c.facturi) {
            idFacturi.push_back(factura(f.total, f.moneda, zile--, client));
            // The earlier receipt is saved directly, without the window, and is applied in full to
            // this one invoice.
            if (f.platitInainte > 0) {
                DateChitanta d;
                d.idSerie = idSerieChitanta;
                d.radacina = QStringLiteral("CH");
                d.dataSql = QDate::currentDate().toString(Qt::ISODate);
                d.idFirma = client;
                d.valoare = f.platitInainte;
                d.codValuta = f.moneda;
                d.aplicari = {{idFacturi.back(), f.platitInainte}};
                SalvareChitanta::salveaza(company.fixture(), d);
                // That save used a number of the series behind the window's back, so the window
                // has to read the series again.
                w->serieQ->refresh();
            }
        }
        w->monedaDBLCB->setKeyValue(c.moneda);
        w->afiseazaCursSchimb();
        // Typed after the call above, so the case runs with 5 whatever the call puts in the field.
        w->cursSchimbEB->setText(QStringLiteral("5"));
        w->incarcaFirma(client);
        // The steps below address rows by index, so a list of another length must stop the test.
        ASSERT_EQ(w->listaFacturiNeincasateLV->itemCount(), int(c.facturi.size()));

        ScriptedDialogs dialogs;
        // Queued before the first tick, because the questions come up during the distribution, at
        // the confirmation and at the save.
        for (const QString &q : c.intrebari)
            dialogs.answerYes(q);
        for (int r : c.bifate)
            repartizare::bifeaza(w->listaFacturiNeincasateLV, r, true);
        // Must follow the ticks: ticking writes the sum of the remainders into this field and
        // would replace the amount of the case.
        w->leiEB->setText(c.suma);
        // With nothing ticked the amount goes down the list as displayed; otherwise only the
        // ticked rows share it.
        if (c.bifate.empty())
            w->repartizeazaInOrdineaAfisarii();
        else
            w->repartizeazaLaFacturileBifate();
        {
            PreviewuriAcceptate preview;
            // The tick runs the checks, and the save button has to be visible before it is used.
            w->ok1CB->click();
            ASSERT_TRUE(w->salveazaBB->isVisibleTo(w));
            w->salveazaBBClick();
        }
        // Fails the case when a scripted question was never asked.
        dialogs.verify();

        // The highest id is the payment just saved, which matters where an earlier receipt already
        // exists.
        const int idPlata = company.scalar(QStringLiteral("SELECT max(idplata) FROM plati")).toInt();
        // Ids grow in the order of insertion, so the values come out oldest invoice first, as in
        // the table. An invoice without an application gives no value.
        EXPECT_TEXT(randuri(QStringLiteral("SELECT valoareplatafp::numeric(9,2)::text FROM factura_plati WHERE idplata = %1 "
                                           "ORDER BY idfactura")
                                .arg(idPlata)),
                    c.aplicari);
        // Everything paid is distributed.
        EXPECT_TEXT(company.scalar(QStringLiteral("SELECT (SELECT sum(valoareplatafp) FROM factura_plati WHERE idplata = "
                                                  "p.idplata) = p.valoareplata FROM plati p WHERE idplata = %1")
                                       .arg(idPlata)),
                    "1");
        QStringList resturi;
        for (int id : idFacturi)
            resturi << rest(id);
        EXPECT_TEXT(resturi.join(QLatin1Char(';')), c.resturi);
        EXPECT_EQ(w->listaFacturiNeincasateLV->itemCount(), c.ramaseInLista);
    }
}

// Shows how ticks drive the amount and the text, then saves a receipt that pays no invoice.
TEST_F(ChitantaMultiplaTest, TickingProposesTheRemaindersAndAnAdvanceWritesNoApplication)
{
    factura(300, QStringLiteral("RON"), 2);
    factura(200, QStringLiteral("RON"), 1);
    w->incarcaFirma(idFirma);
    platform::ui::ListView *l = w->listaFacturiNeincasateLV;
    repartizare::bifeaza(l, 0, true);
    repartizare::bifeaza(l, 1, true);
    // 300 + 200, proposed without anything being typed.
    EXPECT_TEXT(w->leiEB->text(), "500,00");
    EXPECT_TEXT(w->reprezEB->text(), QStringLiteral("Incasare factura %1/%2; %3/%4")
                                         .arg(l->text(0, 0), l->text(0, 2), l->text(1, 0), l->text(1, 2)));
    // Unticking takes the 300 out again and empties the cell with the amount to pay.
    repartizare::bifeaza(l, 0, false);
    EXPECT_TEXT(w->leiEB->text(), "200,00");
    EXPECT_TEXT(l->text(0, repartizare::SeAchita), "");

    // Nothing ticked: the receipt is an advance once the operator says so.
    repartizare::bifeaza(l, 1, false);
    w->leiEB->setText(QStringLiteral("75"));
    w->reprezEB->setText(QStringLiteral("avans"));
    ScriptedDialogs dialogs;
    // Answering No takes the confirmation back, so the box is clear again and the operator can go
    // on editing.
    dialogs.answerNo(QStringLiteral("Nu ati bifat nici o factura"));
    w->ok1CB->click();
    EXPECT_FALSE(w->ok1CB->isChecked());
    // Two answers are needed: the confirmation asks once, and the save asks again.
    dialogs.answerYes(QStringLiteral("Nu ati bifat nici o factura"));
    dialogs.answerYes(QStringLiteral("Nu ati bifat nici o factura"));
    {
        PreviewuriAcceptate preview;
        w->ok1CB->click();
        w->salveazaBBClick();
    }
    dialogs.verify();
    // The payment is recorded with its full amount, although no application and no link to an
    // invoice is written.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT nrdocplata, valoareplata::numeric(9,2)::text FROM plati")), "CH15|75.00");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura_plati")), "0");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM doc_factura df JOIN doc d USING (iddoc) "
                                              "WHERE d.tipdoc = 'C'")),
                "0");
}

// The euro invoice is the newest of three and so stands in the last row.
TEST_F(ChitantaMultiplaTest, AnInvoiceInAnotherCurrencyThanTheReceiptStopsTheSave)
{
    factura(100, QStringLiteral("RON"), 3);
    factura(100, QStringLiteral("RON"), 2);
    factura(100, QStringLiteral("EUR"), 1);
    w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
    w->incarcaFirma(idFirma);
    repartizare::bifeaza(w->listaFacturiNeincasateLV, 2, true);
    ScriptedDialogs dialogs;
    // The message counts positions from 1, while the rows count from 0: position 3 is row 2.
    dialogs.expect(QStringLiteral("Moneda facturii selectate din pozitia 3 difera de moneda in care se emite chitanta"));
    w->ok1CB->click();
    dialogs.verify();
    EXPECT_FALSE(w->ok1CB->isChecked());
    // The offending row is left selected, so the operator sees which one to change.
    EXPECT_EQ(w->listaFacturiNeincasateLV->selectedRow(), 2);
}

TEST_F(ChitantaMultiplaTest, OneInvoicePaidInFullOnItsOwnDateLinksTheReceiptToIt)
{
    // Holds the id of today's invoice and hides the fixture's azi, the date text, inside this
    // test.
    const int azi = factura(120, QStringLiteral("RON"), 0);
    factura(80, QStringLiteral("RON"), 1);
    w->incarcaFirma(idFirma);
    platform::ui::ListView *l = w->listaFacturiNeincasateLV;
    // The row is found by the invoice id it carries, so the test does not depend on how the two
    // dates are sorted.
    const int rand = l->text(0, repartizare::IdFactura).toInt() == azi ? 0 : 1;
    // The tick alone proposes the full 120, so no amount is typed.
    repartizare::bifeaza(l, rand, true);
    {
        ScriptedDialogs dialogs;
        PreviewuriAcceptate preview;
        w->ok1CB->click();
        w->salveazaBBClick();
    }
    // Here the receipt is linked to the invoice in doc_factura; an advance gets no such row.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT idfactura FROM doc_factura df JOIN doc d USING (iddoc) "
                                              "WHERE d.tipdoc = 'C'")),
                QString::number(azi));
    EXPECT_TEXT(rest(azi), "0.00");
}

} // namespace

namespace {

// The operator's road: the main-menu command opens the window, the customer
// is searched, two of three invoices are ticked, a smaller amount is spread
// over them and "Chitanta corecta" lets the receipt save and print. With
// MERIVALTO_ECRAN set, the window is saved as a picture before the save;
// with MERIVALTO_PDF_DIR set, the printed receipt is kept as a PDF.
TEST_F(ChitantaMultiplaTest, TheMainMenuCommandIssuesAReceiptOverTwoInvoices)
{
    // SetUp has already shown the window; it is hidden so that the menu command is what brings it
    // up.
    w->hide();
    company.exec(QStringLiteral("INSERT INTO emitent (denemitent, adremitent, codfiscal, nrregcom) VALUES "
                                "('MERIVALTO DEMO SRL', 'Str. Lunga 10, Cluj-Napoca', 'RO123456', 'J12/345/2020')"));
    const int a = factura(1190, QStringLiteral("RON"), 20);
    const int b = factura(595, QStringLiteral("RON"), 10);
    factura(238, QStringLiteral("RON"), 1);
    QList<platform::report::Document> pagini;
    // Proves that the command really reached the window; otherwise the steps in the hook would be
    // skipped unnoticed.
    bool aratata = false;
    ScriptedDialogs dialogs;
    // Stands in for the modal run of the dialogs. The save made inside it opens the preview, which
    // comes back into the same hook and takes the first branch.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(d)) {
            pagini << p->document();
            return int(QDialog::Accepted);
        }
        // Other dialogs are left with 0, the value of QDialog::Rejected.
        if (d != w)
            return 0;
        aratata = true;
        w->show();
        w->Edit1->setText(QStringLiteral("client"));
        w->afiseazaBBClick();
        EXPECT_TEXT(w->firmaLL->text(), "CLIENT SRL");
        platform::ui::ListView *l = w->listaFacturiNeincasateLV;
        // EXPECT and not ASSERT, because the bare return of ASSERT does not compile in a lambda
        // that returns int.
        EXPECT_EQ(l->itemCount(), 3);
        repartizare::bifeaza(l, 0, true);
        repartizare::bifeaza(l, 1, true);
        // Replaces the 1785 proposed by the ticks. Of the 1500 the older invoice takes 1190 and
        // the other gets the remaining 310.
        w->leiEB->setText(QStringLiteral("1.500"));
        w->repartizeazaLaFacturileBifate();
        const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
        if (!ecran.isEmpty()) {
            w->resize(1100, 760);
            w->grab().save(QString::fromLocal8Bit(ecran));
        }
        w->ok1CB->click();
        w->salveazaBBClick();
        w->close();
        return 0;
    });
    principalFM()->executaComanda(QStringLiteral("EmiteChitantaMultipla1"));
    ASSERT_TRUE(aratata);
    dialogs.verify();
    // The second invoice keeps 595 - 310 = 285.
    EXPECT_TEXT(rest(a) + QLatin1Char(';') + rest(b), "0.00;285.00");
    ASSERT_EQ(pagini.size(), 1);
    const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
    if (!pastrare.isEmpty())
        platform::report::writePdf(pagini.first(), QDir(pastrare).filePath(QStringLiteral("chitanta-multipla.pdf")));
}

} // namespace
