// The receipt for one invoice or a free text: the rows each kind writes, the
// legal cash limit, all-or-nothing on a failed insert, eight connections
// numbering receipts at once, and the printed receipt.
#include "fixturaIncasari.h"
#include "support/deodata.h"

#include "cash/chitanta.h"
#include "cash/salvareChitanta.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/ui/widgets.h"
#include "platform/report/preview.h"
#include "platform/sys/host.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using testsupport::ScriptedDialogs;

namespace {

// Fills in the receipt window the way an operator would and compares what reaches the company
// database, as flat text, with an expected string. SetUp opens the window with the fixture's
// customer chosen, salveaza ticks and saves, and randuriChitanta reads back the receipt rows
// together with the series counter. The counter starts at 14, so the first receipt a test issues
// is CH15. The concurrency test goes round the window and calls SalvareChitanta::salveaza
// directly, and the print test handles the preview itself to get hold of the document.
class ChitantaTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        // Must come first: it connects the database and creates the receipt series and the
        // customer that the window works with below.
        IncasariTest::SetUp();
        w = chitantaFM();
        w->modDeschidere = 0;
        w->show();
        // Only a part of the stored name "CLIENT SRL" is typed; the printed receipt later shows
        // the full name.
        w->Edit1->setText(QStringLiteral("CLIENT"));
        w->afiseazaBBClick();
    }

    // Ticks "Chitanta corecta" and saves, the preview closed at once.
    void salveaza()
    {
        // Lives until the end of the method, so it already accepts modal windows when the save
        // opens the preview; without it the test would stay blocked there.
        PreviewuriAcceptate preview;
        w->ok1CB->click();
        // The button is visible only after an accepted tick. ASSERT_TRUE leaves this helper, not
        // the test that called it, so the caller's own expectations still run after a failure
        // here.
        ASSERT_TRUE(w->salveazaBB->isVisibleTo(w));
        w->salveazaBBClick();
    }

    // Joins five selects whose first column names the table, then sorts by that name and by
    // document number, so the order is fixed: blanco, df, doc, fp, plati. The doc and doc_factura
    // parts take type C only, which keeps the invoices out, while plati and factura_plati are read
    // whole, so a stray payment shows up too. A missing rate on doc or plati reads NULL as a word,
    // to tell it from 0. With no rows at all the result is just " / nrajuns 14".
    QString randuriChitanta()
    {
        return randuri(QStringLiteral(
                   "SELECT 'doc', d.tipdoc, d.nrdoc, d.nr, d.valdoc::numeric(9,2)::text, d.codvaluta, COALESCE(d.cursschimb::text, "
                   "'NULL'), d.obsnir FROM doc d WHERE tipdoc = 'C' UNION ALL SELECT 'plati', p.idoperatiune::text, "
                   "p.nrdocplata, p.codmodplata, p.valoareplata::numeric(9,2)::text, p.codvaluta, COALESCE(p.cursschimb::text, "
                   "'NULL'), p.observatii FROM plati p UNION ALL SELECT 'fp', '', '', fp.idfactura, "
                   "fp.valoareplatafp::numeric(9,2)::text, '', fp.echivalent::numeric(9,2)::text, '' FROM factura_plati fp "
                   "UNION ALL SELECT 'df', '', '', idfactura, NULL, '', '', '' FROM doc_factura df JOIN doc d USING "
                   "(iddoc) WHERE d.tipdoc = 'C' UNION ALL SELECT 'blanco', tipdoc, nrdoc, NULL, NULL, '', '', '' "
                   "FROM doc_blanco ORDER BY 1, 3"))
            + QStringLiteral(" / nrajuns ") + company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1")
                                                              .arg(idSerieChitanta));
    }

    TchitantaFM *w = nullptr;
};

// Runs the three kinds of receipt through the same window, setting the tables and the counter back
// before each, so every case expects CH15.
TEST_F(ChitantaTest, EachKindOfReceiptWritesItsOwnRows)
{
    // Written once, ahead of the loop; the cleanup inside the loop leaves it in place.
    const int idFactura = factura(250);
    struct Caz
    {
        const char *nume;
        std::function<void()> completeaza;
        QString randuri;
    };
    // Read back from the database because the invoice save gives the number; the window looks the
    // invoice up by this text and by its date.
    const QString nrFactura = company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(idFactura));
    // In the expected plati rows 1 is the operation and 2 the payment mode. Only the invoice case
    // adds a df row, linking the receipt to the invoice, and an fp row with the 80.00 applied; the
    // blank form writes no doc or payment row, yet still uses up number 15.
    const std::vector<Caz> cazuri{
        {"free text in RON",
         [&] {
             w->leiEB->setText(QStringLiteral("100"));
             w->reprezEB->setText(QStringLiteral("avans"));
         },
         QStringLiteral("doc|C|CH15|15|100.00|RON|NULL|avans;plati|1|CH15|2|100.00|RON|NULL|avans / nrajuns 15")},
        {"one invoice",
         [&] {
             w->leiEB->setText(QStringLiteral("80"));
             w->reprezEB->setText(QStringLiteral("plata"));
             w->facturaSeriaEB->setText(nrFactura);
             w->dataFacturaEB->setText(azi);
         },
         QStringLiteral("df|||%1||||;doc|C|CH15|15|80.00|RON|NULL|plata;fp|||%1|80.00||80.00|;"
                        "plati|1|CH15|2|80.00|RON|NULL|plata / nrajuns 15")
             .arg(idFactura)},
        {"blank", [&] { w->blancoCB->setChecked(true); }, QStringLiteral("blanco|C|CH15||||| / nrajuns 15")},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // Receipts go first, then the doc_factura links whose document no longer exists; the
        // invoice keeps its doc row and so its link. Putting nrajuns back to 14 makes the next
        // number 15 again.
        company.exec(QStringLiteral("DELETE FROM doc WHERE tipdoc = 'C'; DELETE FROM plati; DELETE FROM factura_plati; "
                                    "DELETE FROM doc_factura WHERE iddoc NOT IN (SELECT iddoc FROM doc); DELETE FROM "
                                    "doc_blanco; UPDATE seriedoc SET nrajuns = 14 WHERE idseriedoc = %1")
                         .arg(idSerieChitanta));
        // The counter was changed behind the window's back, and after a previous case the window
        // already stands at 16, so the series has to be read again.
        w->serieQ->refresh();
        // Keeps a case independent of the one before it, whatever their order in the list.
        w->blancoCB->setChecked(false);
        c.completeaza();
        {
            // No dialog is scripted, as none of the three kinds should ask anything.
            ScriptedDialogs dialogs;
            salveaza();
        }
        EXPECT_TEXT(randuriChitanta(), c.randuri);
        // The window is ready for the next receipt of the same series.
        EXPECT_TEXT(w->numarLL->text(), "16");
        EXPECT_TEXT(w->leiEB->text(), "");
        EXPECT_TEXT(w->facturaSeriaEB->text(), "");
    }
    // The cleanup before the blank case removed the 80.00 applied in the invoice case, and a blank
    // form applies nothing, so the full 250.00 is left.
    EXPECT_TEXT(rest(idFactura), "250.00");
}

// Holds the two tables to different conventions for a missing rate: 0.0000 in doc, NULL in plati.
// Code reading either one has to allow for its own form.
TEST_F(ChitantaTest, AReceiptInEuroWithoutRateKeepsZeroOnTheDocumentAndNoneOnThePayment)
{
    w->monedaDBLCB->setKeyValue(QStringLiteral("EUR"));
    w->afiseazaCursSchimb();
    // Emptied after the currency handler has run, since the fixture stores a rate of 4.97 for
    // today and this case needs none.
    w->cursSchimbEB->clear();
    w->leiEB->setText(QStringLiteral("10"));
    w->reprezEB->setText(QStringLiteral("avans"));
    ScriptedDialogs dialogs;
    // Asked by the tick and again by the save.
    dialogs.answerYes(QStringLiteral("Nu ati completat cursul de schimb!"));
    dialogs.answerYes(QStringLiteral("Nu ati completat cursul de schimb!"));
    salveaza();
    dialogs.verify();
    EXPECT_TEXT(randuriChitanta(), "doc|C|CH15|15|10.00|EUR|0.0000|avans;plati|1|CH15|2|10.00|EUR|NULL|avans / nrajuns 15");
}

// Covers two refusals at the tick: a date without a series, then a series that matches no invoice.
// The box is clicked directly because salveaza would fail on the hidden save button.
TEST_F(ChitantaTest, TheInvoiceFieldsAreCheckedAgainstThePartner)
{
    const int altaFirma = company.insertRow(QStringLiteral("firma"), {{"denfirma", "ALT CLIENT"}, {"codfiscal", "RO2"}},
                                            "idfirma").toInt();
    Q_UNUSED(altaFirma);
    w->leiEB->setText(QStringLiteral("10"));
    w->reprezEB->setText(QStringLiteral("plata"));
    w->dataFacturaEB->setText(azi);
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("completati seria si data facturii"), platform::ui::Ok, QStringLiteral("Preluare incompleta!"));
        w->ok1CB->click();
    }
    // A refused tick is taken back, so the next click ticks the box again instead of clearing it.
    EXPECT_FALSE(w->ok1CB->isChecked());
    // This test issues no invoice, so no number can match.
    w->facturaSeriaEB->setText(QStringLiteral("FS99"));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Factura cu seria/data specificata nu exista"), platform::ui::Ok, QStringLiteral("Eroare"));
        w->ok1CB->click();
    }
    EXPECT_FALSE(w->salveazaBB->isVisibleTo(w));
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM doc WHERE tipdoc = 'C'")), "0");
}

TEST_F(ChitantaTest, TheCashLimitAsksAboveTheLimitOnlyAndNoRefuses)
{
    // Option 77 is 5000 lei.
    struct Caz
    {
        double suma;
        bool intreaba;
    };
    // The limit itself still passes: 5000 is silent and 5000.01 asks. Zero and negative amounts
    // never ask.
    for (const Caz &c : {Caz{5000, false}, Caz{5000.01, true}, Caz{0, false}, Caz{-10, false}}) {
        ScriptedDialogs dialogs;
        if (c.intreaba)
            dialogs.expect(QStringLiteral("Limita maxima este 5000\r\n\r\nContinuati emiterea documentului ?"), platform::ui::No,
                           QStringLiteral("Atentionare"));
        // The result is true when nothing was asked and false after the No scripted above.
        EXPECT_EQ(utilityFM()->verificaLimitaNumerar(c.suma), !c.intreaba) << c.suma;
    }

    // The dot separates thousands here, so this is six thousand lei, as the 6000.00 read back at
    // the end confirms.
    w->leiEB->setText(QStringLiteral("6.000"));
    w->reprezEB->setText(QStringLiteral("avans"));
    {
        ScriptedDialogs dialogs;
        dialogs.answerNo(QStringLiteral("Operatiunea depaseste limita maxima admisa"));
        w->ok1CB->click();
    }
    EXPECT_FALSE(w->ok1CB->isChecked());
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM doc WHERE tipdoc = 'C'")), "0");
    // The limit is checked at the tick and again at the save, so going through takes two Yes
    // answers.
    ScriptedDialogs dialogs;
    dialogs.answerYes(QStringLiteral("Operatiunea depaseste limita maxima admisa"));
    dialogs.answerYes(QStringLiteral("Operatiunea depaseste limita maxima admisa"));
    salveaza();
    dialogs.verify();
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT valdoc::numeric(9,2)::text FROM doc WHERE tipdoc = 'C'")), "6000.00");
}

// Makes the database refuse one insert in the middle of a receipt and checks that everything
// written with it is undone, then saves the same receipt again.
TEST_F(ChitantaTest, AFailedPaymentRowLeavesNoRowOfTheReceiptAndTheNumberUntaken)
{
    const int idFactura = factura(250);
    w->leiEB->setText(QStringLiteral("80"));
    w->reprezEB->setText(QStringLiteral("plata"));
    w->facturaSeriaEB->setText(company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(idFactura)));
    w->dataFacturaEB->setText(azi);
    // The exception text is what the second dialog below is recognised by, so the two strings must
    // stay the same.
    company.exec(QStringLiteral("CREATE FUNCTION refuza_plata() RETURNS trigger AS $$ BEGIN "
                                "RAISE EXCEPTION 'plata refuzata de test'; END $$ LANGUAGE plpgsql"));
    company.exec(QStringLiteral("CREATE TRIGGER refuza_plata BEFORE INSERT ON factura_plati "
                                "FOR EACH ROW EXECUTE FUNCTION refuza_plata()"));
    {
        ScriptedDialogs dialogs;
        // Two messages come in this order: the general failure first, then the one carrying the
        // database's own text.
        dialogs.expect(QStringLiteral("Salvare document plata nereusita"), platform::ui::Ok, QStringLiteral("Eroare"));
        dialogs.expect(QStringLiteral("plata refuzata de test"), platform::ui::Ok, QStringLiteral("Eroare la salvarea chitantei."));
        salveaza();
        dialogs.verify();
    }
    // Nothing stands before the slash, so none of the five selects found a row, and the counter is
    // back at 14.
    EXPECT_TEXT(randuriChitanta(), " / nrajuns 14");
    EXPECT_TEXT(w->leiEB->text(), "80"); // the window stays as the operator left it

    company.exec(QStringLiteral("DROP TRIGGER refuza_plata ON factura_plati"));
    // salveaza clicks the box, and a click toggles it; starting from a ticked box it would clear
    // it and the save button would not be there.
    w->ok1CB->setChecked(false);
    {
        ScriptedDialogs dialogs;
        salveaza();
    }
    // The failed attempt did not use up the number, so the repeated save gets CH15 and leaves no
    // gap.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT nrdoc FROM doc WHERE tipdoc = 'C'")), "CH15");
    // 250 less the 80 applied by the save that succeeded.
    EXPECT_TEXT(rest(idFactura), "170.00");
}

TEST_F(ChitantaTest, EightConnectionsIssuingReceiptsAtOnceGetConsecutiveNumbers)
{
    const int idFactura = factura(1000);
    // One set of data shared by all eight connections, which only read it; each receipt therefore
    // applies 10 to the same invoice.
    DateChitanta d;
    d.idSerie = idSerieChitanta;
    d.radacina = QStringLiteral("CH");
    d.data = azi;
    d.dataSql = QDate::currentDate().toString(Qt::ISODate);
    d.idFirma = idFirma;
    d.reprezentand = QStringLiteral("plata");
    d.valoare = 10;
    d.codValuta = QStringLiteral("RON");
    d.aplicari = {{idFactura, 10}};
    d.utilizator = QStringLiteral("ana");

    constexpr int conexiuni = 8;
    // Sized beforehand so each connection writes to its own element and the vector never moves
    // while they run.
    std::vector<RezultatChitanta> rezultate(conexiuni);
    const std::vector<std::string> erori = testsupport::peConexiuniDeodata(
        company, conexiuni, QStringLiteral("chitanta-concurenta"), [&](platform::Database &db, int i) {
            rezultate[i] = SalvareChitanta::salveaza(db, d);
        });

    std::vector<int> numere;
    for (int i = 0; i < conexiuni; ++i) {
        EXPECT_EQ(erori[i], "") << "connection " << i;
        numere.push_back(rezultate[i].numar);
    }
    // Which connection gets which number depends on timing, so only the sorted set can be
    // compared: 14 + 1 up to 14 + 8 = 22, without gaps or repeats.
    std::sort(numere.begin(), numere.end());
    EXPECT_EQ(numere, (std::vector<int>{15, 16, 17, 18, 19, 20, 21, 22}));
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerieChitanta)), "22");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(DISTINCT nrdoc) FROM doc WHERE tipdoc = 'C'")), "8");
    // Each payment row carries its receipt's number.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM plati p JOIN doc d ON d.iddoc = p.iddoc "
                                              "WHERE p.nrdocplata = d.nrdoc")),
                "8");
    // Eight receipts of 10 take 80 off the 1000, so none of the concurrent payments was lost.
    EXPECT_TEXT(rest(idFactura), "920.00");
}

TEST_F(ChitantaTest, ThePrintedReceiptCarriesTheAmountInWords)
{
    company.exec(QStringLiteral("INSERT INTO emitent (denemitent, codfiscal) VALUES ('EMITENT SRL', 'RO999')"));
    w->leiEB->setText(QStringLiteral("1.234,50"));
    w->reprezEB->setText(QStringLiteral("avans marfa"));
    QList<platform::report::Document> pagini;
    {
        ScriptedDialogs dialogs;
        // Replaces the helper's hook, which would only accept the preview: this one keeps a copy
        // of its document before accepting, so it can be written to PDF after the window has
        // closed.
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
                pagini << p->document();
            return int(QDialog::Accepted);
        });
        w->ok1CB->click();
        w->salveazaBBClick();
    }
    ASSERT_EQ(pagini.size(), 1);
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("chitanta.pdf"));
    platform::report::writePdf(pagini.first(), cale);
    // When the variable is set, the PDF is also kept in that folder, as the temporary one is
    // removed at the end. QFile::copy does not overwrite, so a file left by an earlier run stays
    // as it was.
    const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
    if (!pastrare.isEmpty())
        QFile::copy(cale, QDir(pastrare).filePath(QStringLiteral("chitanta.pdf")));
    // Needs pdftotext on the machine. The final "-" sends the text to standard output, where it is
    // read from.
    const auto r = platform::host::runAndWait(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cale, QStringLiteral("-")});
    ASSERT_EQ(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.standardOutput);
    EXPECT_EQ(text.count(QStringLiteral("omiedouasutetreizecisipatruRON")), 3) << text.toStdString(); // three copies
    EXPECT_TRUE(text.contains(QStringLiteral("Seria CH nr. 15"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CLIENT SRL"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("avans marfa"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("EMITENT SRL"))) << text.toStdString();
}

} // namespace
