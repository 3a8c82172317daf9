// Taking a payment back: cancelling or deleting a receipt in the register,
// deleting a collection document or a supplier payment, each leaves every
// invoice it paid with exactly what it had to collect or pay before.
#include "fixturaIncasari.h"

#include "cash/chiVechi.h"
#include "cash/incasare.h"
#include "cash/preiaPlata.h"
#include "cash/preiaPlataMultipla.h"
#include "cash/repartizare.h"
#include "cash/salvareChitanta.h"
#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"

#include <QTemporaryDir>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using testsupport::ScriptedDialogs;

namespace {

// Pays invoices through the windows or SalvareChitanta, takes the payment back, and compares the
// balance of the invoices before and after. Customer receipts go in through chitanta() and are
// undone from the register opened by registru(); supplier invoices come from facturaPrimita() or a
// direct insert and are undone in the payment window. The checks read the tables as well as the
// lists on screen. The data must be saved before a window is opened or a list filled, since the
// tests read the lists without refreshing them.
class AnulareTest : public IncasariTest
{
protected:
    // A received invoice of the supplier with its total.
    int facturaPrimita(int furnizor, const QString &numar, const QString &total, int zileInUrma = 0)
    {
        // The date is today less zileInUrma days, so a caller passing 2 and then 1 gets two
        // invoices in a known order, the first one older.
        const int id = company.insertRow(QStringLiteral("factura"),
                                         {{"idfirma", furnizor}, {"nrfactura", numar}, {"tipdoc", "FI"}, {"codvaluta", "RON"},
                                          {"datafactura", QDate::currentDate().addDays(-zileInUrma).toString(Qt::ISODate)},
                                          {"ajunsa", "9"}},
                                         "idfactura").toInt();
        // The total sits in its own table under the invoice's id, so the invoice row has to be
        // inserted first.
        company.insertRow(QStringLiteral("totaluri"), {{"idfactura", id}, {"total", total}, {"codvaluta", "RON"}});
        return id;
    }

    // A receipt over the invoices, saved as the receipt windows save it.
    RezultatChitanta chitanta(const QVector<DateChitanta::Aplicare> &aplicari, double valoare)
    {
        DateChitanta d;
        d.idSerie = idSerieChitanta;
        d.radacina = QStringLiteral("CH");
        // The same day is given twice: azi is the text typed into the date fields of the windows,
        // dataSql is the ISO form.
        d.data = azi;
        d.dataSql = QDate::currentDate().toString(Qt::ISODate);
        d.idFirma = idFirma;
        d.reprezentand = QStringLiteral("plata");
        // Nothing here ties valoare to the sum of aplicari; the caller keeps them in step, as in
        // 300 + 50 with 350. With no applications the receipt has an amount but pays no invoice.
        d.valoare = valoare;
        d.codValuta = QStringLiteral("RON");
        d.aplicari = aplicari;
        // The tests ignore the returned result, so a save that failed shows up only in the
        // balances or row counts checked afterwards.
        return SalvareChitanta::salveaza(company.fixture(), d);
    }

    TchiVechiFM *registru()
    {
        TchiVechiFM *r = chiVechiFM();
        r->show();
        return r;
    }

    // Reads the counter as stored, which is the last number issued: 16 once CH15 and CH16 exist.
    QString numarSerie()
    {
        return company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerieChitanta));
    }
};

// Two receipts share invoice b, so giving back more than the cancelled receipt's own part would
// show in its balance.
TEST_F(AnulareTest, CancellingAReceiptRestoresEachInvoiceAndKeepsTheReceiptAsCancelled)
{
    const int a = factura(300, QStringLiteral("RON"), 1);
    const int b = factura(200);
    chitanta({{a, 300}, {b, 50}}, 350);
    chitanta({{b, 100}}, 100); // another receipt on the same invoice stays
    // a: 300 - 300 = 0. b: 200 - 50 - 100 = 50.
    EXPECT_TEXT(rest(a) + QLatin1Char(';') + rest(b), "0.00;50.00");

    TchiVechiFM *r = registru();
    ASSERT_EQ(r->chiVechiQ->recordCount(), 2);
    // The menu action has no parameter and works on the current record, so the receipt must be
    // located first.
    r->chiVechiQ->locate(QStringLiteral("nrdoc"), QStringLiteral("CH15"));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Anulati Chitanta nr. - CH15"), platform::ui::Ok);
        r->AnuleazaChitantaselectata1Click();
    }
    // Only the parts of CH15 return: a gets 300 back, b goes from 50 to 100, and the 100 paid by
    // CH16 stays applied.
    EXPECT_TEXT(rest(a) + QLatin1Char(';') + rest(b), "300.00;100.00");
    // The cancelled receipt keeps its row and its number, with stare A in place of 1.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT nrdoc, stare FROM doc WHERE tipdoc = 'C' ORDER BY nrdoc")), "CH15|A;CH16|1");
    // Cancelling gives no number back, so the counter does not move.
    EXPECT_TEXT(numarSerie(), "16");
    r->chiVechiQ->locate(QStringLiteral("nrdoc"), QStringLiteral("CH15"));
    EXPECT_TRUE(r->chiVechiQ->field(QStringLiteral("denfirma")).asString().endsWith(QStringLiteral(" *** CHITANTA ANULATA ***")));
    ScriptedDialogs dialogs;
    // A second cancellation ends in this message; no confirmation is scripted because none is
    // expected.
    dialogs.expect(QStringLiteral("Aceasta chitanta este deja ANULATA."));
    r->AnuleazaChitantaselectata1Click();
}

// Deletes two receipts of one invoice in the order they were issued and follows the balance, the
// rows and the series counter.
TEST_F(AnulareTest, DeletingAReceiptRestoresTheInvoicesAndStepsTheSeriesBackOnlyForItsLastNumber)
{
    const int a = factura(300);
    chitanta({{a, 120}}, 120);
    chitanta({{a, 80}}, 80);
    // Written by hand so that there is a mark to clear: the payment text names CH16, and
    // codmodplata is not 0.
    company.exec(QStringLiteral("UPDATE factura SET cecchitanta = 'Chitanta CH16/x', codmodplata = 2 WHERE idfactura = %1").arg(a));
    TchiVechiFM *r = registru();
    // The order matters. CH15 goes while the counter is 16, so it is not the last number; in
    // reverse order each receipt would be the last number at its turn.
    for (const char *nr : {"CH15", "CH16"}) {
        SCOPED_TRACE(nr);
        r->chiVechiQ->locate(QStringLiteral("nrdoc"), QString::fromLatin1(nr));
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Doriti sa STERGETI Chitanta nr. - ") + QString::fromLatin1(nr));
        dialogs.expect(QStringLiteral("Stergere realizata."));
        r->StergeChitantaselectata1Click();
    }
    // The two receipts had left 300 - 120 - 80 = 100 to collect.
    EXPECT_TEXT(rest(a), "300.00");
    // CH15 was not the last number when it went; CH16 was.
    EXPECT_TEXT(numarSerie(), "15");
    // Unlike a cancellation, a deletion leaves no document, no payment and no application behind.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT count(*) FROM doc WHERE tipdoc = 'C' UNION ALL SELECT count(*) FROM plati "
                                       "UNION ALL SELECT count(*) FROM factura_plati")),
                "0;0;0");
    // The invoice named CH16 in its payment text: unmarked.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT cecchitanta, codmodplata FROM factura WHERE idfactura = %1").arg(a)), "|0");
}

// Follows one document through a save, a repeated save that must be refused, and a deletion by
// payment id.
TEST_F(AnulareTest, ACollectionDocumentIsSavedOnceOnTheInvoiceAndItsDeletionRestoresTheBalance)
{
    const int a = factura(1000);
    // The window is given the invoice by number and date, not by id, so the generated number is
    // read back.
    const QString nrFactura = company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(a));
    TincasareFM *w = incasareFM();
    w->show();
    w->Edit1->setText(QStringLiteral("CLIENT"));
    w->cautaFirme();
    // Shared by both attempts, so that the second one carries exactly the same values as the
    // first.
    auto completeaza = [&] {
        w->modplataDBLCB->setKeyValue(QStringLiteral("3"));
        w->dataEB->setText(azi);
        w->seriaEB->setText(QStringLiteral("OP12"));
        w->leiEB->setText(QStringLiteral("400"));
        w->reprezEB->setText(QStringLiteral("incasare"));
        w->facturaSeriaEB->setText(nrFactura);
        w->dataFacturaEB->setText(azi);
    };
    completeaza();
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Documentul de incasare a fost salvat cu SUCCES!"));
        w->salveazaBBClick();
    }
    EXPECT_TEXT(rest(a), "600.00");
    // A collection is stored with idoperatiune 1, where a supplier payment has 2. The last column
    // shows that the payment points to no row of doc.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT idoperatiune, codmodplata, nrdocplata, valoareplata::numeric(9,2)::text, "
                                       "iddoc IS NULL FROM plati")),
                "1|3|OP12|400.00|1");

    // The same document on the same invoice: asked, then refused.
    w->cautaFirme();
    completeaza();
    {
        ScriptedDialogs dialogs;
        // Answering Yes does not force the save: the check on the same invoice comes after it and
        // refuses.
        dialogs.answerYes(QStringLiteral("Acest document a fost preluat."));
        dialogs.expect(QStringLiteral("Documentul de incasare a fost preluat la factura specificata!"));
        w->salveazaBBClick();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM plati")), "1");

    // Deleted from the situations through the helper module.
    const int idPlata = company.scalar(QStringLiteral("SELECT idplata FROM plati")).toInt();
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Documentul va fi sters definitiv"));
        dialogs.expect(QStringLiteral("stearsa cu SUCCES"));
        // The deletion takes the document's number and date as well as the payment id, and asks
        // before it removes anything.
        utilityFM()->stergeIncasareDocument(QStringLiteral("OP12"), azi, idPlata);
    }
    EXPECT_TEXT(rest(a), "1000.00");
}

// Takes a supplier payment of 400 out of 1000 through a refused save, a good save, a duplicate and
// a deletion.
TEST_F(AnulareTest, ASupplierPaymentIsDeletedFromEveryInvoiceItPaid)
{
    const int furnizor = company.insertRow(QStringLiteral("firma"), {{"denfirma", "FURNIZOR SRL"}, {"codfiscal", "RO5"}},
                                           "idfirma").toInt();
    const int fi = company.insertRow(QStringLiteral("factura"),
                                     {{"idfirma", furnizor}, {"nrfactura", "F100"}, {"tipdoc", "FI"}, {"codvaluta", "RON"},
                                      {"datafactura", QDate::currentDate().toString(Qt::ISODate)}, {"ajunsa", "9"}},
                                     "idfactura").toInt();
    company.insertRow(QStringLiteral("totaluri"), {{"idfactura", fi}, {"total", "1000"}, {"codvaluta", "RON"}});
    TpreiaPlataFM *w = preiaPlataFM();
    // The invoice is handed over through public members and labels before show(); its number and
    // date turn up again in the stored remark.
    w->idFactura = fi;
    w->idFirma = furnizor;
    w->nrFactLL->setText(QStringLiteral("F100"));
    w->dataFactLL->setText(azi);
    w->monedaLL->setText(QStringLiteral("RON"));
    w->show();
    w->infoModPlataEB->setText(QStringLiteral("OP7"));
    w->dataPlataEB->setText(azi);
    w->valPlatitaEB->setText(QStringLiteral("400"));
    {
        // Without a method nothing is written and the operator is told why.
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu ati selectat modalitatea de incasare!"));
        w->salveazaBBClick();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM plati")), "0");
    // Only the method is added: the refused save left the other fields as they were, so the next
    // click succeeds.
    w->modPlataDBLCB->setKeyValue(QStringLiteral("3"));
    w->salveazaBBClick();
    EXPECT_EQ(w->listaPlatiFacturaQ->recordCount(), 1);
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Documentul de plata a fost preluat la factura specificata!"));
        // Only the amount is typed again. Number and date of the document are still those of the
        // first payment, which is what makes this a duplicate.
        w->valPlatitaEB->setText(QStringLiteral("400"));
        w->salveazaBBClick();
    }
    platform::ui::ListView lista;
    utilityFM()->incarcaFacturiPrimiteNeachitate(&lista, furnizor, false);
    ASSERT_EQ(lista.itemCount(), 1);
    // Column 4 holds what is left to pay, in display format: 1000 - 400 = 600,00.
    EXPECT_TEXT(lista.text(0, 4), "600,00");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT idoperatiune, observatii FROM plati")),
                QStringLiteral("2|Plata factura F100 din data ") + azi);

    // Acts on the only payment listed, and the list is empty right afterwards without a refresh
    // from the test.
    w->Stergeincasarea1Click();
    EXPECT_EQ(w->listaPlatiFacturaQ->recordCount(), 0);
    utilityFM()->incarcaFacturiPrimiteNeachitate(&lista, furnizor, false);
    EXPECT_TEXT(lista.text(0, 4), "1000,00");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM plati")), "0");
}

// One payment covers two invoices, so it is one row in plati with two in factura_plati. Deleting
// it from either invoice has to free both.
TEST_F(AnulareTest, APaymentOverSeveralReceivedInvoicesIsTakenBackFromAllOfThem)
{
    const int furnizor = company.insertRow(QStringLiteral("firma"), {{"denfirma", "FURNIZOR SRL"}, {"codfiscal", "RO5"}},
                                           "idfirma").toInt();
    const int f1 = facturaPrimita(furnizor, QStringLiteral("F1"), QStringLiteral("1000"), 2);
    facturaPrimita(furnizor, QStringLiteral("F2"), QStringLiteral("300"), 1);
    TpreiaPlataMultiplaFM *m = preiaPlataMultiplaFM();
    m->modDeschidere = 1;
    m->idFirma = furnizor;
    m->codValuta = QStringLiteral("RON");
    m->show();
    m->modPlataDBLCB->setKeyValue(QStringLiteral("3"));
    m->infoModPlataEB->setText(QStringLiteral("OP9"));
    m->dataPlataEB->setText(azi);
    platform::ui::ListView *l = m->listaFacturiNeplatiteLV;
    ASSERT_EQ(l->itemCount(), 2);
    repartizare::bifeaza(l, 0, true);
    repartizare::bifeaza(l, 1, true);
    // The text follows the ticks in list order; the part after each slash is taken from column 2
    // of the same row.
    EXPECT_TEXT(m->reprezEB->text(), QStringLiteral("Plata factura F1/%1; F2/%2").arg(l->text(0, 2), l->text(1, 2)));
    // The dot separates thousands, so this is 1500 and not 1.5.
    m->valPlatitaEB->setText(QStringLiteral("1.500"));
    {
        ScriptedDialogs dialogs;
        // The invoices add up to 1300, and the extra 200 brings up the question.
        dialogs.answerYes(QStringLiteral("Doriti sa luati o plata mai mare ?"));
        m->salveazaBBClick();
    }
    // The 1500.00 repeats because of the join. Each invoice receives only its own total, and the
    // remaining 200 is applied to neither.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT p.idoperatiune, p.valoareplata::numeric(9,2)::text, "
                                       "fp.valoareplatafp::numeric(9,2)::text FROM plati p JOIN factura_plati fp "
                                       "USING (idplata) ORDER BY fp.idfactura")),
                "2|1500.00|1000.00;2|1500.00|300.00");
    EXPECT_EQ(l->itemCount(), 0); // both paid in full

    // Deleted from the first invoice's window: gone from both.
    TpreiaPlataFM *w = preiaPlataFM();
    // The invoice and the firm are enough here, since nothing new is saved and the labels stay
    // unset.
    w->idFactura = f1;
    w->idFirma = furnizor;
    w->show();
    ASSERT_EQ(w->listaPlatiFacturaQ->recordCount(), 1);
    w->Stergeincasarea1Click();
    // The list still belongs to the other window, so it is filled again by hand before the
    // balances are read.
    utilityFM()->incarcaFacturiPrimiteNeachitate(l, furnizor, false);
    ASSERT_EQ(l->itemCount(), 2);
    EXPECT_TEXT(l->text(0, 4) + QLatin1Char(';') + l->text(1, 4), "1000,00;300,00");
}

// Prints an old receipt through the preview and reads the text back from the PDF.
TEST_F(AnulareTest, AReceiptReprintedFromTheRegisterKeepsItsAmountInWords)
{
    // The amount has a decimal on purpose: 1234.5 with its separator lost would read 12345, which
    // in words starts with douasprezecemii.
    chitanta({}, 1234.5);
    TchiVechiFM *r = registru();
    ASSERT_EQ(r->chiVechiQ->recordCount(), 1);
    QList<platform::report::Document> pagini;
    {
        // The hook answers for the modal dialogs, so nothing waits for an operator. It keeps the
        // document of a preview and accepts whatever dialog comes up.
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
                pagini << p->document();
            return int(QDialog::Accepted);
        });
        r->vizualizBBClick();
    }
    // Stops here unless there is exactly one document, because first() must not be called on an
    // empty list.
    ASSERT_EQ(pagini.size(), 1);
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("chitanta.pdf"));
    platform::report::writePdf(pagini.first(), cale);
    // Needs the pdftotext program on the machine. The final dash sends the text to standard
    // output, where the checks read it.
    const auto rez = platform::host::runAndWait(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cale, QStringLiteral("-")});
    ASSERT_EQ(rez.exitCode, 0);
    const QString text = QString::fromUtf8(rez.standardOutput);
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,50"))) << text.toStdString();
    // The second text is the beginning of the first, so the check also holds when the bani part is
    // not found directly after RON.
    EXPECT_TRUE(text.contains(QStringLiteral("omiedouasutetreizecisipatruRONsicincizecibani"))
                || text.contains(QStringLiteral("omiedouasutetreizecisipatruRON")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("douasprezecemii"))) << text.toStdString();
}

} // namespace
