// The issued documents of a period written to a spreadsheet: invoices saved
// through the invoice window, a receipt and a blank document, by kind, with
// the RON and currency columns and their totals, and the refusals.
#include "invoicing/blancoVechi.h"
#include "invoicing/listaFacturi.h"
#include "invoicing/listaFacturiCuDiscount.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/report/pagemodel.h"
#include "platform/report/preview.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "support/poza.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"
#include "facturaCompusaFixtura.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

using testsupport::ScriptedDialogs;

namespace {

// Checks three windows over issued documents: the spreadsheet of documents by kind, the register
// of blank numbers with its cancelling and reprinting, and the list of invoices with their
// discounts. Invoices go through the base fixture's salveaza, while receipts, blank numbers and an
// extra payment are inserted by SQL. Each test sets a period on a window, calls its click handlers
// and reads the outcome from sheet cells, report pages or query rows. SetUp prepares only the
// spreadsheet window w, with every listed box unticked, so a test has to tick the kinds it wants.
class ListaFacturiTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        firmaRo = idFirma;
        w = listaFacturiFM();
        // A period of a single day is enough because the test documents are issued on the day the
        // test runs.
        w->delaEB->setText(azi);
        w->panalaEB->setText(azi);
        // Cleared explicitly so that neither the form's defaults nor an earlier use decide which
        // kinds are listed.
        for (QCheckBox *c : {w->facturiServiciiCB, w->facturiMarfaCB, w->avizeCB, w->chitanteCB, w->proformeCB,
                             w->blancoCB, w->excludeAnulateCB})
            c->setChecked(false);
        w->firmaEB->clear();
    }
    static QString text(const platform::sheet::Sheet &s, const QString &adresa)
    {
        const platform::sheet::Cell *c = s.cell(adresa);
        if (!c)
            return QStringLiteral("<none>");
        return c->kind == platform::sheet::Cell::Kind::Number ? QString::number(c->number) : c->text;
    }
    // Joins the first cells of a sheet row with "|". Rows and columns count from 1, as in the cell
    // addresses, so row 5 with 13 columns covers A5 to M5.
    static QString rand(const platform::sheet::Sheet &s, int r, int coloane)
    {
        QStringList t;
        for (int c = 1; c <= coloane; ++c)
            t << text(s, platform::sheet::columnLetters(c) + QString::number(r));
        return t.join(QLatin1Char('|'));
    }
    TlistaFacturiFM *w = nullptr;
};

TEST_F(ListaFacturiTest, IssuedDocumentsGoToTheSheetByKindWithTheirTotals)
{
    FacturaCompusa ron;
    ron.linii = {LinieCompusa(QStringLiteral("Consultanta"), QStringLiteral("2"), QStringLiteral("100"))};
    const int idRon = salveaza(ron);
    // The same invoice is saved a second time and then marked cancelled through ajunsa, so the two
    // rows differ only in number and state.
    const int idAnulata = salveaza(ron);
    company.exec("UPDATE factura SET ajunsa = 'A' WHERE idfactura = :i", {{"i", idAnulata}});
    FacturaCompusa proforma;
    proforma.proforma = true;
    // The proforma's kind is never ticked below, so it must stay out of the rows and the totals.
    salveaza(proforma);
    company.exec("INSERT INTO doc (tipdoc, nrdoc, datadoc, idfirma, valdoc, codvaluta, stare) VALUES "
                 "('C', 'CH15', CURRENT_DATE, :f, 50, 'RON', '1')",
                 {{"f", idFirma}});
    // The kind may already be in the table, in which case the insert does nothing instead of
    // failing.
    company.exec("INSERT INTO tipdoc (tipdoc, descrtipdoc) VALUES ('FB', 'Factura blanco') ON CONFLICT DO NOTHING");
    company.exec("INSERT INTO doc_blanco (tipdoc, nrdoc, username, computername, stare) VALUES "
                 "('FB', 'FB7', 'ana', 'PC1', NULL)");
    const QString nrRon = company.scalar("SELECT nrfactura FROM factura WHERE idfactura = :i", {{"i", idRon}});
    const QString nrAnulata = company.scalar("SELECT nrfactura FROM factura WHERE idfactura = :i", {{"i", idAnulata}});

    // Stands in for the spreadsheet program and keeps each workbook shown, so the tests can count
    // and read them.
    sheettest::FakeDesktop desktop;
    principalFM()->optiune121 = 0;
    {
        ScriptedDialogs dialogs;
        // With no kind ticked the command refuses; the count of one workbook after the next run
        // shows that the refusal opened none.
        dialogs.expect(QStringLiteral("Nu ati selectat nici un tip de document!"), platform::ui::Ok,
                       QStringLiteral("Atentie"));
        w->excelBBClick();
    }
    w->facturiServiciiCB->setChecked(true);
    w->chitanteCB->setChecked(true);
    w->blancoCB->setChecked(true);
    w->excelBBClick();
    ASSERT_EQ(desktop.shown.size(), 1u);
    const platform::sheet::Sheet &s = desktop.lastSheet();
    // The title names the ticked kinds and the period, so it changes with the boxes.
    EXPECT_TEXT(text(s, "B1"), "Lista  - Facturi fara avize  - Chitante  - Documente Blanco  - emise in perioada " + azi
                                   + " - " + azi);
    // The thirteenth column is read only to show that the header ends at L.
    EXPECT_TEXT(rand(s, 5, 13), "Tip document|Nr. document|Data document|Descriere|Beneficiar|Cod Inreg. Fiscala|"
                                "Adresa|Moneda|Valoare fara TVA|Valoare TVA|Total|Cota TVA|<none>");
    // Ordered by kind, then number; a cancelled invoice carries no amounts.
    EXPECT_TEXT(text(s, "A7"), "Chitanta");
    EXPECT_TEXT(text(s, "K7"), "50");
    EXPECT_TEXT(text(s, "A8"), "Factura");
    EXPECT_TEXT(text(s, "B8"), nrRon.trimmed());
    // 2 × 100 = 200 without VAT, 38 VAT at 19 % and 238 in total.
    EXPECT_TEXT(text(s, "I8") + "|" + text(s, "J8") + "|" + text(s, "K8") + "|" + text(s, "L8"), "200|38|238|19%");
    EXPECT_TEXT(text(s, "B9"), nrAnulata.trimmed());
    EXPECT_TEXT(text(s, "D9") + "|" + text(s, "K9"), "** ANULATA **|0");
    EXPECT_TEXT(text(s, "A10") + "|" + text(s, "D10") + "|" + text(s, "E10") + "|" + text(s, "F10"),
                "Factura blanco|ana|PC1|Document Blanco");
    // The column without VAT holds just the valid invoice's 200. The grand total adds the receipt,
    // 238 + 50 = 288; the cancelled invoice and the blank number bring nothing.
    EXPECT_TEXT(text(s, "I11") + "|" + text(s, "K11"), "200|288");
    EXPECT_TRUE(text(s, "A13").startsWith("Documentul a fost generat la "));
    // The export's work table must be gone from the database once the sheet is written.
    EXPECT_TEXT(company.scalar("SELECT count(*) FROM pg_tables WHERE tablename = 'facturiexcel'"), "0");

    // Excluding the cancelled ones, and a partner text that matches no one.
    w->excludeAnulateCB->setChecked(true);
    w->excelBBClick();
    ASSERT_EQ(desktop.shown.size(), 2u);
    // With the cancelled invoice left out, the blank number moves up from row 10 to row 9.
    EXPECT_TEXT(text(desktop.lastSheet(), "A9"), "Factura blanco");
    w->firmaEB->setText(QStringLiteral("  nimeni  "));
    // With the blank kind off, only invoices and receipts are searched, and none has a partner
    // matching the text.
    w->blancoCB->setChecked(false);
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu exista inregistrari."), platform::ui::Ok, QStringLiteral("Atentie"));
        w->excelBBClick();
    }
    // Still two: an empty result is refused before any workbook is shown.
    EXPECT_EQ(desktop.shown.size(), 2u);
}

// The blank numbers of a period (the date part of the moment counts), and
// their cancellation: confirmed only, for good, all or nothing.
TEST_F(ListaFacturiTest, BlankNumbersAreListedByPeriodAndCancelledForGood)
{
    company.exec("INSERT INTO tipdoc (tipdoc, descrtipdoc) VALUES ('FB', 'Factura blanco') ON CONFLICT DO NOTHING");
    // FB2 falls in the last minute of the final day and must be listed, while FB3 at midnight of
    // the next day must not. Z1 lies within the period, but its kind is not added to tipdoc here
    // and it is not listed. FB1 is inserted after FB2 to show that the list is sorted.
    company.exec("INSERT INTO doc_blanco (tipdoc, nrdoc, moment, username, computername) VALUES "
                 "('FB', 'FB2', '2024-03-10 23:59:00', 'ana', 'PC1'), ('FB', 'FB1', '2024-03-01 08:00:00', 'ana', 'PC1'), "
                 "('FB', 'FB3', '2024-03-11 00:00:00', 'ana', 'PC1'), ('ZZ', 'Z1', '2024-03-05 10:00:00', 'ana', 'PC1')");
    TblancoVechiFM *b = blancoVechiFM();
    b->delaEB->setText(QStringLiteral("01.03.2024"));
    b->panalaEB->setText(QStringLiteral("10.03.2024"));
    b->afiseazaBBClick();
    // Reads the rows in the query's own order without sorting them, so the comparison also checks
    // the list's order.
    const auto lista = [&] {
        QStringList r;
        for (int i = 0; i < b->docBlancoQ->recordCount(); ++i)
            r << b->docBlancoQ->fieldAt(i, b->docBlancoQ->fieldIndex("nrdoc")).asString() + ":"
                     + b->docBlancoQ->fieldAt(i, b->docBlancoQ->fieldIndex("descrstare")).asString();
        return r.join(' ');
    };
    EXPECT_TEXT(lista(), "FB1:Blanco FB2:Blanco");
    // Runs only when the variable is set: the window is shown and filled again for a picture, then
    // hidden before the test goes on.
    if (!qEnvironmentVariableIsEmpty("MERIVALTO_ECRAN")) {
        b->show();
        b->afiseazaBBClick();
        testsupport::salveazaPoza(b);
        b->hide();
    }
    // The question names the current row, which is FB1 at the top of the list.
    const QString intrebare = QStringLiteral("Doriti sa anulati Factura blanco FB1\r\n\r\nATENTIE!");
    {
        ScriptedDialogs dialogs;
        dialogs.answerNo(intrebare);
        b->Anularedocument1Click();
    }
    EXPECT_TEXT(lista(), "FB1:Blanco FB2:Blanco");
    // A trigger that raises an error on each updated row makes the cancellation fail inside the
    // database, the only way here to reach the failure message.
    company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                 "LANGUAGE plpgsql");
    company.exec("CREATE TRIGGER refuza BEFORE UPDATE ON doc_blanco FOR EACH ROW EXECUTE FUNCTION refuza()");
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        dialogs.expect(QStringLiteral("Documentul nu a fost anulat."), platform::ui::Ok,
                       QStringLiteral("Mesaj atentionare"));
        b->Anularedocument1Click();
    }
    // Read straight from the table, so a cancellation left half done would show even if the list
    // had not been refreshed.
    EXPECT_TEXT(company.scalar("SELECT count(*) FROM doc_blanco WHERE stare = 'A'"), "0");
    // The trigger has to go before the next step, or the real cancellation would fail too.
    company.exec("DROP TRIGGER refuza ON doc_blanco");
    // The second pass cancels a number that is already cancelled: the question is asked again and
    // the state stays cancelled instead of switching back.
    for (int i = 0; i < 2; ++i) {
        ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        // The command works on the current row, so the cursor is put back on FB1 before each
        // attempt.
        b->docBlancoQ->first();
        b->Anularedocument1Click();
    }
    EXPECT_TEXT(lista(), "FB1:** ANULAT ** FB2:Blanco");

    // A period without blanks empties the list, and the command then shows a message instead of
    // its question.
    b->delaEB->setText(QStringLiteral("01.01.2020"));
    b->panalaEB->setText(QStringLiteral("01.01.2020"));
    b->afiseazaBBClick();
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Nu aveti nici un document in lista"), platform::ui::Ok, QStringLiteral("Mesaj"));
    b->Anularedocument1Click();
}

// A blank printed again on the layout of its kind, dotted where the hand
// writes: the cancelled invoice with its mark and bank account, the delivery
// note, the receipts of the receipt model; another kind prints nothing and a
// blank print is never counted.
TEST_F(ListaFacturiTest, BlankDocumentsPrintAgainOnTheLayoutOfTheirKind)
{
    // ZZ gets a kind row as well, so that its blank appears in the list and can be selected,
    // although no layout exists for it.
    company.exec("INSERT INTO tipdoc (tipdoc, descrtipdoc) VALUES ('F', 'Factura'), ('AE', 'Aviz'), ('C', 'Chitanta'), "
                 "('ZZ', 'Altul') ON CONFLICT DO NOTHING");
    const QString banca = company.insertRow("banca", {{"denbanca", "Banca Blanco"}}, "idbanca");
    const QString cont = company.insertRow("emicontbanca", {{"idbanca", banca}, {"nrcont", "RO12BLANCO"}},
                                           "idemicontbanca");
    // FB7 is cancelled, in A5 format, with a bank account and extra text; AV3 is plain; CH9 is
    // cancelled; Z1 has the kind without a layout.
    company.exec("INSERT INTO doc_blanco (tipdoc, nrdoc, username, computername, stare, a5, idemicontbanca, altedate) "
                 "VALUES ('F', 'FB7', 'ana', 'PC1', 'A', 1, :c, 'Capital varsat'), ('AE', 'AV3', 'ana', 'PC1', NULL, 0, "
                 "NULL, NULL), ('C', 'CH9', 'ana', 'PC1', 'A', 0, NULL, NULL), ('ZZ', 'Z1', 'ana', 'PC1', NULL, 0, "
                 "NULL, NULL)",
                 {{"c", cont}});
    // sum over an empty table gives null, which COALESCE turns into 0 so that the comparison at
    // the end also holds without documents.
    const QString copiiInainte = company.scalar("SELECT COALESCE(sum(copie), 0) FROM doc");
    // Selects receipt model 2, which puts two receipts on a page.
    principalFM()->optiune120 = 2;
    TblancoVechiFM *b = blancoVechiFM();
    b->delaEB->setText(azi);
    b->panalaEB->setText(azi);
    b->afiseazaBBClick();
    // Selects a blank by number, prints it and returns the pages of the preview it opened. An
    // empty list means that no preview came up.
    const auto tipareste = [&](const QString &nr) {
        EXPECT_TRUE(b->docBlancoQ->locate(QStringLiteral("nrdoc"), nr));
        QList<platform::report::Page> pagini;
        // The hook answers modal dialogs while it is in scope. The pages are copied while the
        // preview still exists, and Accepted lets the print command return without a user.
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            if (auto *preview = dynamic_cast<platform::report::PreviewWindow *>(dialog)) {
                pagini << preview->document().pages;
                // With MERIVALTO_PDF_DIR set the print is kept there as a PDF.
                if (const QString dosar = qEnvironmentVariable("MERIVALTO_PDF_DIR"); !dosar.isEmpty())
                    platform::report::writePdf(preview->document(), dosar + "/blanco-" + nr + ".pdf");
            }
            return int(QDialog::Accepted);
        });
        b->tiparesteDocumentBlanco();
        return pagini;
    };
    const auto text = [](const platform::report::Page &p, const char *componenta) {
        const platform::report::PageItem *i = p.find(QLatin1String(componenta));
        return i ? i->text : QStringLiteral("<none>");
    };
    const QString puncte20(20, QLatin1Char('.'));

    QList<platform::report::Page> pagini = tipareste(QStringLiteral("FB7"));
    ASSERT_EQ(pagini.size(), 1);
    EXPECT_TEXT(text(pagini[0], "QRLabel8"), "FACTURA *** ANULATA ***");
    EXPECT_TEXT(text(pagini[0], "nrfactQRL"), "Seria nr. FB7");
    EXPECT_EQ(text(pagini[0], "dataQRL"), puncte20);
    EXPECT_TEXT(text(pagini[0], "emContQRL"), "RO12BLANCO");
    EXPECT_TEXT(text(pagini[0], "emBancaQRL"), "Banca Blanco");
    EXPECT_EQ(text(pagini[0], "numeDlgQRL"), QString(45, QLatin1Char('.')));
    EXPECT_TRUE(pagini[0].texts().join(' ').contains("Capital varsat"));
    // The A5 blank has the shorter header of the A5 geometry.
    const double susA5 = pagini[0].find(QStringLiteral("nrfactQRL"))->rect.top();
    company.exec("UPDATE doc_blanco SET a5 = 0 WHERE nrdoc = 'FB7'");
    // The open query still holds the old row, so it is read again for the print to see the changed
    // format.
    b->docBlancoQ->refresh();
    pagini = tipareste(QStringLiteral("FB7"));
    ASSERT_EQ(pagini.size(), 1);
    // The same number is printed on both formats, so only the layout can move it: it sits higher
    // on A5.
    EXPECT_LT(susA5, pagini[0].find(QStringLiteral("nrfactQRL"))->rect.top());

    pagini = tipareste(QStringLiteral("AV3"));
    ASSERT_EQ(pagini.size(), 1);
    EXPECT_TEXT(text(pagini[0], "QRLabel15"), "AVIZ DE INSOTIRE A MARFII");
    EXPECT_TEXT(text(pagini[0], "nrAvizQRL"), "Seria nr. AV3");
    EXPECT_EQ(text(pagini[0], "dataAvizQRL"), QString(22, QLatin1Char('.')));
    EXPECT_EQ(text(pagini[0], "seriaBiQRL"), QString(8, QLatin1Char('.')));

    pagini = tipareste(QStringLiteral("CH9"));
    ASSERT_EQ(pagini.size(), 1);
    EXPECT_EQ(pagini[0].texts().count(QStringLiteral("Seria nr.CH9")), 2) << "receipt model 2: two on the page";
    EXPECT_EQ(text(pagini[0], "dataQRL"), puncte20);
    // CH9 is cancelled in the table, yet the receipt layout prints no mark, unlike the invoice
    // above.
    EXPECT_EQ(pagini[0].texts().filter(QStringLiteral("ANULAT")).size(), 0);

    // The blank is found in the list, but its kind opens no preview at all.
    EXPECT_TRUE(tipareste(QStringLiteral("Z1")).isEmpty());
    // Compared with the sum taken before the first print, so a copy counted by any of the prints
    // would show.
    EXPECT_TEXT(company.scalar("SELECT COALESCE(sum(copie), 0) FROM doc"), copiiInainte);
    EXPECT_TEXT(company.scalar("SELECT count(*) FROM pg_tables WHERE tablename = 'reperetemp'"), "0");
}

// Invoices with their discount, one row per payment, each with the whole
// discount; an invoice without payment or discount shows empty and 0.
TEST_F(ListaFacturiTest, InvoicesAreListedWithTheirDiscountOncePerPayment)
{
    // The first line is 2 × 100 with a coefficient of -10, a discount of 20 listed as -20. The
    // second line has none and must leave that amount unchanged.
    FacturaCompusa c;
    LinieCompusa a(QStringLiteral("Consultanta"), QStringLiteral("2"), QStringLiteral("100"));
    a.coeficient = QStringLiteral("-10");
    c.linii = {a, LinieCompusa(QStringLiteral("Transport"), QStringLiteral("1"), QStringLiteral("50"))};
    // Makes the save record a payment, which gives this invoice its first row in the list.
    c.platitaLaEmitere = true;
    const int cuDiscount = salveaza(c);
    const int simpla = salveaza(FacturaCompusa());
    TlistaFacturiCuDiscountFM *l = listaFacturiCuDiscountFM();
    l->delaEB->setText(azi);
    l->panalaEB->setText(azi);
    l->excelBBClick();
    // Per row: invoice, discount and collected amount ("-" when none).
    const auto randuriLista = [&] {
        // An invoice without payment shows "-" in place of an amount, which keeps a missing
        // payment apart from one of 0.
        QStringList r;
        for (int i = 0; i < l->frazaQ->recordCount(); ++i) {
            const auto camp = [&](const char *n) { return l->frazaQ->fieldAt(i, l->frazaQ->fieldIndex(n)); };
            r << QString::number(camp("idfactura").asInteger()) + ":" + QString::number(camp("valoarediscount").asFloat())
                     + ":" + (camp("valoareplata").isNull() ? QStringLiteral("-")
                                                            : QString::number(camp("valoareplata").asFloat()));
        }
        // Sorted as text, so the expected strings do not depend on the order the query returns.
        r.sort();
        return r.join(' ');
    };
    // No condition is needed, since one payment exists at this point. Going through a double drops
    // trailing zeros and matches how the rows are formatted.
    const QString plata = QString::number(company.scalar("SELECT valoareplata FROM plati").toDouble());
    EXPECT_TEXT(randuriLista(), QStringLiteral("%1:-20:%2 %3:0:-").arg(cuDiscount).arg(plata).arg(simpla));

    // A second payment gives a second row with the same discount.
    const QString idPlata = company.insertRow("plati", {{"valoareplata", 10}, {"codvaluta", "RON"}}, "idplata");
    // The list reaches payments through this link table, so the payment row alone would not add a
    // line to the invoice.
    company.exec("INSERT INTO factura_plati (idfactura, idplata, valoareplatafp) VALUES (:f, :p, 10)",
                 {{"f", cuDiscount}, {"p", idPlata}});
    l->excelBBClick();
    // The discount is repeated in full on both rows, not split between the payments. The row for
    // 10 stands first because of the text sort.
    EXPECT_TEXT(randuriLista(), QStringLiteral("%1:-20:10 %1:-20:%2 %3:0:-").arg(cuDiscount).arg(plata).arg(simpla));
    // Two clicks on the same column title end in descending order.
    l->DBGrid1TitleClick(0);
    l->DBGrid1TitleClick(0);
    EXPECT_TRUE(l->frazaQ->sql().contains(QStringLiteral("ORDER BY nrfactura DESC"))) << l->frazaQ->sql().toStdString();
    // Sorting again must neither drop nor repeat rows: two for the paid invoice and one for the
    // other.
    EXPECT_EQ(l->frazaQ->recordCount(), 3);
}

} // namespace
