// A new invoice from the register: the selected invoice or proforma copied
// into the invoice window (nothing written), and the picker of an issued line
// that a new reversal line cancels, with what is left to reverse.
#include "invoicing/factServVechi.h"

#include "app/principal.h"
#include "common/tiparireFisiere.h"
#include "invoicing/listaFacturaStorno.h"
#include "orders/prelSTATUS.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/poza.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"
#include "facturaCompusaFixtura.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

using testsupport::ModalHookGuard;
using testsupport::ScriptedDialogs;

namespace {

// Catches the page the contract opens instead of starting a browser.
class DeschideriContract : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // The URL handler below finds this slot by its name in a string, so renaming it or changing
    // its one QUrl argument breaks at run time, not when compiling. toLocalFile() turns the file
    // URL into a plain path that the test can open.
    void deschide(const QUrl &url) { adrese << url.toLocalFile(); }

public:
    // Paths in the order they were opened; its size tells how many times something was opened.
    QStringList adrese;
};

// Fixture for commands that start from a selected invoice. A test saves invoices with the
// inherited salveaza(), puts the register w on one of them with selecteaza(), then calls the
// register's click handlers directly; the inherited f is the invoice window that those commands
// fill.
class FacturaNouaTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next line copies idFirma, which belongs to the
        // base fixture.
        FacturaCompusaTest::SetUp();
        firmaRo = idFirma;
        w = fsVechiFM();
    }
    // Lists today's documents and makes the given one current, since the commands under test work
    // on the current row. The offers box is not touched. A failed ASSERT leaves just this helper,
    // so the test goes on with whatever row is current.
    void selecteaza(int idFactura)
    {
        w->delaEB->setText(azi);
        w->panalaEB->setText(azi);
        w->construiesteSqlLista();
        w->facturiFaraAvizeCB->setChecked(true);
        w->facturiLaAvizeCB->setChecked(true);
        w->facturiProformeCB->setChecked(true);
        w->BitBtn2Click();
        ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), idFactura));
    }
    // Flattens the line grid into one string, cells joined by '|' and lines by ';', so that a
    // single comparison covers the whole grid. It has to be read while the window still holds the
    // copied lines, which is why the test calls it inside the modal hook.
    QString liniiFereastra()
    {
        QStringList r;
        for (int i = 0; i < f->numarLinii(); ++i) {
            QStringList c;
            // This order is the order of the cells in the expected strings; adding or moving a
            // column here means editing those strings too.
            for (int col : {f->colDenumire, f->colCantitate, f->colPretNomenclator, f->colValoareFaraTva, f->colPoz,
                            f->colCotaTva, f->colPretFaraTva, f->colPretCuTva, f->colFaraTva, f->colIdReperAvizStorno})
                c << f->textLinie(i, col);
            r << c.join(QLatin1Char('|'));
        }
        return r.join(QLatin1Char(';'));
    }

    TfsVechiFM *w = nullptr;
};

// A proforma copied into the invoice window: its line, remarks, description,
// payment and lines, by series or by a typed number; nothing is written.
TEST_F(FacturaNouaTest, AProformaIsCopiedIntoTheInvoiceWindow)
{
    FacturaCompusa c;
    c.proforma = true;
    c.codModPlata = 3;
    c.observatii = QStringLiteral("livrare in martie");
    // One line of each price kind: Consultanta at 100 before VAT, and Abonament at 119 with VAT
    // included, marked by the final false. The copy must keep that difference.
    c.linii = {LinieCompusa(QStringLiteral("Consultanta"), QStringLiteral("2"), QStringLiteral("100")),
               LinieCompusa(QStringLiteral("Abonament"), QStringLiteral("1"), QStringLiteral("119"),
                            QStringLiteral("19"), false)};
    const int id = salveaza(c);
    // Set straight in the table after saving and before the list is loaded. The update has no
    // condition, so it reaches each invoice present at this point.
    company.exec("UPDATE factura SET denfactura = 'Servicii martie'");
    selecteaza(id);
    const QString nr = w->fsVechiQ->field("nrfactura").asString();
    // Snapshot of the invoice rows, compared again after both commands to prove that opening the
    // filled window writes nothing.
    const QString inainte = randuriFactura();
    // A date unlike the source's, which is today, put in the window before the commands. It must
    // still be there afterwards: the copy does not bring the source's date with it.
    f->dataEB->setText(QStringLiteral("02.01.2030"));

    // Both commands must copy the same content. They differ in the number: the second one shows
    // the number box and sets modNumarTastat, the first does neither.
    for (bool peTeren : {false, true}) {
        SCOPED_TRACE(peTeren);
        QString memo, linii, descriere, plata, data;
        bool numarVizibil = false;
        // The hook stands in for the operator while the window is open: it takes the values out
        // for the checks below, then returns 0, the value of QDialog::Rejected, so the invoice is
        // not saved.
        ModalHookGuard hook([&](QDialog *d) {
            EXPECT_EQ(d, f);
            memo = f->Memo1->toPlainText();
            linii = liniiFereastra();
            descriere = f->descrEB->text();
            plata = f->DBLookupComboBox1->keyValue();
            data = f->dataEB->text();
            // isVisibleTo(f) asks whether the box would show if f were shown. isVisible() would be
            // false for a window that is not really on the screen, whatever the state of the box.
            numarVizibil = f->nrFactEB->isVisibleTo(f);
            return 0;
        });
        if (peTeren)
            w->GenereazaFacturaPeTerenpebazauneiFacturiProforme1Click();
        else
            w->GenereazaFacturapebazauneiFacturiProforme1Click();
        // The source line comes first, on its own line, with the proforma's number and date; the
        // remarks of the proforma are looked for separately.
        EXPECT_TRUE(memo.startsWith(QStringLiteral("Factura proforma ") + nr + QStringLiteral(" din data ") + azi + "\n"))
            << memo.toStdString();
        EXPECT_TRUE(memo.contains(QStringLiteral("livrare in martie")));
        // First line: 2 x 100 = 200, and 100 with 19% VAT is 119. Second line: the typed price is
        // 119, so the price before VAT is 119 / 1.19 = 100. The last cell is empty because neither
        // line reverses another.
        EXPECT_TEXT(linii, "Consultanta|2,000|100|200|0|19|100,00|119|1|;Abonament|1,000|119|119|1|19|100|119,00|0|");
        EXPECT_TEXT(descriere, "Servicii martie");
        EXPECT_TEXT(plata, "3");
        EXPECT_TEXT(data, "02.01.2030");
        EXPECT_EQ(numarVizibil, peTeren);
        EXPECT_EQ(f->modNumarTastat, peTeren);
    }
    // Checked after both passes, so a write by either command would show.
    EXPECT_TEXT(randuriFactura(), inainte);
}

// An ordinary invoice duplicated: no proforma line.
TEST_F(FacturaNouaTest, ADuplicateAddsNoSourceLine)
{
    FacturaCompusa c;
    c.observatii = QStringLiteral("text sursa");
    const int id = salveaza(c);
    selecteaza(id);
    QString memo;
    ModalHookGuard hook([&](QDialog *) {
        memo = f->Memo1->toPlainText();
        return 0;
    });
    w->GenereazaFacturacuacelasicontinutDUPLICAFactura2Click();
    // The remarks must open with the source's own text, so a line put in front, as for a proforma,
    // would fail here. Text after it is allowed.
    EXPECT_TRUE(memo.startsWith(QStringLiteral("text sursa"))) << memo.toStdString();
}

// The picker lists the buyer's invoices with lines still to reverse and
// hands back the chosen line with what is left of it.
TEST_F(FacturaNouaTest, TheStornoPickerHandsBackWhatIsLeftToReverse)
{
    const int sursa = salveaza(FacturaCompusa{{LinieCompusa(QStringLiteral("Montaj"), QStringLiteral("5"),
                                                            QStringLiteral("10"))}});
    // No condition is needed while the source line is the sole row in the table, so this must run
    // before the two reversals are saved.
    const QString linie = company.scalar("SELECT idreperaviz FROM repereaviz");
    // Reverses 2 of the 5 units; idStorno ties it to the source line. What is left is 5 - 2 = 3.
    LinieCompusa retur(QStringLiteral("Retur montaj"), QStringLiteral("-2"), QStringLiteral("10"));
    retur.idStorno = linie;
    const int storno = salveaza(FacturaCompusa{{retur}});
    // A reversal on a cancelled invoice does not count.
    LinieCompusa anulat(QStringLiteral("Retur anulat"), QStringLiteral("-1"), QStringLiteral("10"));
    anulat.idStorno = linie;
    const int anulata = salveaza(FacturaCompusa{{anulat}});
    // Cancels the third invoice through its document. If its -1 still counted, 2 units would be
    // left instead of 3.
    company.exec("UPDATE doc SET stare = 'A' WHERE iddoc IN (SELECT iddoc FROM doc_factura WHERE idfactura = :i)",
                 {{"i", anulata}});
    const QString nrSursa = company.scalar("SELECT d.nrdoc FROM doc d JOIN doc_factura df ON df.iddoc = d.iddoc "
                                           "WHERE df.idfactura = :i AND d.tipdoc = 'F'",
                                           {{"i", sursa}});
    Q_UNUSED(storno);

    TlistaFacturaStornoFM *s = listaFacturaStornoFM();
    // The request is handed over in the picker's members before it is shown. With 0 here the
    // service line can be chosen; with a product id, further down, the same line is refused.
    s->idReperCautat = 0;
    s->idGestiuneCautata = 0;
    s->idFirmaCautata = idFirma;
    s->beneficiarEB->clear();
    // Part of a word in lower case is enough to find "Montaj". The text also occurs in "Retur
    // montaj", so that invoice must stay out because it is a reversal, not because of the filter.
    s->denprodusEB->setText(QStringLiteral("mon"));
    // Runs one visit to the picker: the hook shows it, performs the given steps while it is open,
    // and returns. Since show() is real here, isVisible() inside the steps tells whether the
    // picker closed itself. The result is read from the members of s afterwards.
    const auto alege = [&](const std::function<void()> &actiune) {
        ModalHookGuard hook([&](QDialog *) {
            s->show();
            actiune();
            return 0;
        });
        platform::ui::showModal(s);
    };
    alege([&] {
        // Only the source invoice: the other two hold reversals only.
        EXPECT_EQ(s->nirVechiQ->recordCount(), 1);
        EXPECT_TEXT(s->nirVechiQ->field("nrdoc").asString(), nrSursa);
        ASSERT_EQ(s->continutNirQR->recordCount(), 1);
        // The reversed quantity is given as a positive number though the reversal line holds -2,
        // and the cancelled -1 is not in it.
        EXPECT_EQ(s->continutNirQR->field("stornat").asFloat(), 2.0);
        testsupport::salveazaPoza(s);
        // A double click on the line makes the choice and closes the picker, without going through
        // the select button.
        s->DBGrid2DblClick();
        EXPECT_FALSE(s->isVisible());
    });
    EXPECT_EQ(s->idReperAvizAles, linie.toInt());
    // 5 issued less 2 reversed.
    EXPECT_EQ(s->cantitateDeStornat, 3.0);
    EXPECT_TEXT(s->nrDocAles, nrSursa);
    EXPECT_TEXT(s->dataDocAles, azi);
    // Positions count from 1: the source invoice has a single line.
    EXPECT_EQ(s->pozitieAleasa, 1);
    EXPECT_EQ(s->pretAles, 10.0);

    // Leaving without a choice hands back none, also after a choice.
    alege([&] { s->iesireBBClick(); });
    // Zero means no choice, here and after the two refusals below. The id from the previous visit
    // must not survive, or a caller would reverse the wrong line.
    EXPECT_EQ(s->idReperAvizAles, 0);

    // A product being reversed refuses a service line; a line reversed in full is refused.
    s->idReperCautat = idProdusA;
    // After the refusal the picker stays open so that another line can be chosen, which is why the
    // step has to close it by hand.
    alege([&] {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Ati selectat un reper diferit de cel preluat la STORNO."), platform::ui::Ok,
                       QStringLiteral("ATENTIONARE"));
        s->selecteazaBBClick();
        dialogs.verify();
        EXPECT_TRUE(s->isVisible());
        s->close();
    });
    EXPECT_EQ(s->idReperAvizAles, 0);
    // Back to 0, otherwise the product mismatch would be reported again and the check for a fully
    // reversed line would not be reached.
    s->idReperCautat = 0;
    // The third invoice leaves the cancelled state, so its line counts again. With its quantity
    // set to -3 just below, the reversals add up to 2 + 3 = 5, the whole source line.
    company.exec("UPDATE doc SET stare = '9' WHERE iddoc IN (SELECT iddoc FROM doc_factura WHERE idfactura = :i)",
                 {{"i", anulata}});
    company.exec("UPDATE repereaviz SET cantitate = -3 WHERE denprodus LIKE 'Retur anulat%'");
    alege([&] {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Acest produs deja a fost stornat la factura selectata."), platform::ui::Ok,
                       QStringLiteral("ATENTIONARE"));
        s->selecteazaBBClick();
        dialogs.verify();
        s->close();
    });
    EXPECT_EQ(s->idReperAvizAles, 0);
}

// The stock exits of an issued invoice removed and written again: only product
// lines, with the document's date, once, and all of them or none.
TEST_F(FacturaNouaTest, StockExitsAreRemovedAndWrittenAgainOnDemand)
{
    principalFM()->optiune2 = 0;
    // Stock has to exist before the invoice is saved: 10 units received, 2 of them sold below.
    receptie(idProdusA, QStringLiteral("10"));
    FacturaCompusa c;
    LinieCompusa a(QStringLiteral("Produs A"), QStringLiteral("2"), QStringLiteral("10"));
    // The product id is what makes this a product line. Transport has none and must not produce a
    // stock movement.
    a.idReper = idProdusA;
    a.cod = QStringLiteral("A1");
    c.linii = {a, LinieCompusa(QStringLiteral("Transport"), QStringLiteral("1"), QStringLiteral("5"))};
    const int id = salveaza(c);
    const QString idDoc = company.scalar("SELECT d.iddoc FROM doc d JOIN doc_factura df ON df.iddoc = d.iddoc "
                                         "WHERE df.idfactura = :i AND d.tipdoc = 'F'",
                                         {{"i", id}});
    // Moves the document to another day after saving, so that movements written again can be told
    // from the saved ones: they must carry this date and not today's.
    company.exec("UPDATE doc SET datadoc = '2024-02-03' WHERE iddoc = :d", {{"d", idDoc}});
    // The stock movements of this document as text, in the order they were written. An empty
    // string means that there are none.
    const auto miscari = [&] {
        return randuri(QStringLiteral("SELECT idreper, cantitate, idtipmiscare, datadoc FROM miscare WHERE iddoc = %1 "
                                      "ORDER BY idmiscare")
                           .arg(idDoc));
    };
    const QString salvate = miscari();
    // Saving has to have written movements already, or the answer No below would prove nothing.
    ASSERT_FALSE(salvate.isEmpty());
    selecteaza(id);
    const QString nuScade = QStringLiteral("Produsele de pe factura selectata NU VOR FI SCAZUTE DIN STOC.");
    const QString scade = QStringLiteral("Pordusele de pe factura selectata VOR FI SCAZUTE DIN STOC.");
    {
        ScriptedDialogs dialogs;
        // Answering No leaves the movements exactly as they were saved.
        dialogs.answerNo(nuScade);
        w->Nuscoateproduseledinstoc1Click();
    }
    EXPECT_TEXT(miscari(), salvate);
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(nuScade);
        w->Nuscoateproduseledinstoc1Click();
    }
    EXPECT_TEXT(miscari(), "");

    company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                 "LANGUAGE plpgsql");
    // Makes the insert of a movement fail inside the database. The error must reach the caller and
    // no movement may remain from the attempt.
    company.exec("CREATE TRIGGER refuza AFTER INSERT ON miscare FOR EACH ROW EXECUTE FUNCTION refuza()");
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(scade);
        EXPECT_ANY_THROW(w->SCADEDINSTOCproduseledinfacturaselectata1Click());
    }
    EXPECT_TEXT(miscari(), "");
    // The trigger has to go before the loop, which needs its inserts to succeed.
    company.exec("DROP TRIGGER refuza ON miscare");
    // The second pass finds the movement already written and must not add another: the exit stays
    // at -2 and does not become two rows.
    for (int i = 0; i < 2; ++i) {
        ScriptedDialogs dialogs;
        dialogs.answerYes(scade);
        w->SCADEDINSTOCproduseledinfacturaselectata1Click();
        EXPECT_TEXT(miscari(), QString::number(idProdusA) + "|-2.00000000|2|2024-02-03");
    }
}

// Dated statuses of an invoice: the first active status by default, the
// history newest date first (then newest written), a refused save writes nothing.
TEST_F(FacturaNouaTest, StatusesAreSavedAndListedByDate)
{
    const int id = salveaza(FacturaCompusa());
    // Veche is inactive but has the lowest order number, so it would come first if inactive
    // statuses were offered. The list must hold just Trimisa and Livrata.
    company.exec("INSERT INTO status (denstatus, ordine, activa) VALUES ('Trimisa', 1, 1), ('Livrata', 2, 1), "
                 "('Veche', 0, 0)");
    selecteaza(id);
    const auto istoric = [&] {
        QStringList r;
        for (int i = 0; i < w->statusIstoricQ->recordCount(); ++i)
            r << w->statusIstoricQ->fieldAt(i, w->statusIstoricQ->fieldIndex("denstatus")).asString() + "@"
                     + w->statusIstoricQ->fieldAt(i, w->statusIstoricQ->fieldIndex("data")).asDate().toString("dd.MM");
        return r.join(' ');
    };
    w->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(w->statusQ->recordCount(), 2);
    // A status added in the nomenclature window is offered at once.
    {
        // Plays the part of the nomenclature window: adds a status and closes with 1, the value of
        // QDialog::Accepted. The count of 3 afterwards shows that the command reloads the statuses
        // once the window has closed.
        testsupport::ModalHookGuard hook([this](QDialog *d) {
            EXPECT_TRUE(qobject_cast<TprelStatusFM *>(d));
            company.exec("INSERT INTO status (denstatus, ordine, activa) VALUES ('Retur', 3, 1)");
            return 1;
        });
        // The action is looked up by object name, so a renamed action would give a null pointer
        // here and not a compile error.
        w->findChild<QAction *>(QStringLiteral("PreluareCorectienomenclatorSTATUS1"))->trigger();
    }
    EXPECT_EQ(w->statusQ->recordCount(), 3);
    // Removes the extra status and reopens the query, so the row numbers used below are again 0
    // for Trimisa and 1 for Livrata.
    company.exec("DELETE FROM status WHERE denstatus = 'Retur'");
    w->statusQ->close();
    w->statusQ->open();
    {
        ScriptedDialogs dialogs;
        // With the date box still empty, saving stops at this message.
        dialogs.expect(QStringLiteral("Setati data STATUS.!"), platform::ui::Ok, QStringLiteral("ATENTIONARE"));
        w->salveazaStatusBBClick();
    }
    // Fills in the status page and saves. It goes to page 1 first because a successful save
    // returns to page 0. rand is the zero-based row in statusQ. From here on the name hides the
    // fixture's salveaza().
    const auto salveaza = [&](const QString &data, int rand, const QString &obs) {
        w->PageControl1->setCurrentIndex(1);
        w->statusQ->setRecNo(rand);
        w->dataStatusEB->setText(data);
        w->obsStatusMM->setPlainText(obs);
        w->salveazaStatusBBClick();
    };
    salveaza(QStringLiteral("10.03.2024"), 0, QStringLiteral("prin posta"));
    EXPECT_EQ(w->PageControl1->currentIndex(), 0);
    EXPECT_TEXT(istoric(), "Trimisa@10.03");
    EXPECT_TEXT(w->DBMemo1->toPlainText(), "prin posta");
    // The remarks box is emptied after a successful save, so the text does not pass to the next
    // status.
    EXPECT_TRUE(w->obsStatusMM->toPlainText().isEmpty());
    salveaza(QStringLiteral("01.03.2024"), 1, QString());
    salveaza(QStringLiteral("10.03.2024"), 1, QString());
    // The two entries of 10.03 come before 01.03 though one was written before it. Between those
    // two, Livrata was written last and so stands first.
    EXPECT_TEXT(istoric(), "Livrata@10.03 Trimisa@10.03 Livrata@01.03");

    company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                 "LANGUAGE plpgsql");
    company.exec("CREATE TRIGGER refuza BEFORE INSERT ON statusdoc FOR EACH ROW EXECUTE FUNCTION refuza()");
    {
        ScriptedDialogs dialogs;
        // The message carries the database's own error text after the fixed sentence.
        dialogs.expect(QStringLiteral("Noul STATUS nu a fost salvat.!\r\n\r\nERROR: refuzat de test"), platform::ui::Ok,
                       QStringLiteral("Eroare la salvare STATUS"));
        salveaza(QStringLiteral("11.03.2024"), 0, QStringLiteral("pastrat"));
    }
    // Still the three earlier rows. The typed remarks stay in the box too, so the operator does
    // not have to write them again.
    EXPECT_TEXT(company.scalar("SELECT count(*) FROM statusdoc"), "3");
    EXPECT_TEXT(w->obsStatusMM->toPlainText(), "pastrat");
}

// Scans attached to an invoice: removing one link leaves the others; No keeps it.
TEST_F(FacturaNouaTest, AScanLinkIsRemovedOnlyWhenConfirmed)
{
    const int id = salveaza(FacturaCompusa());
    selecteaza(id);
    const QString idDoc = w->fsVechiQ->field("iddoc").asString();
    // Two links for this document and one for document 0, which must neither be listed nor be
    // removed.
    company.exec("INSERT INTO docscanate (iddoc, calefisier, observatii) VALUES (:d, '/tmp/a.pdf', 'contract'), "
                 "(:d, '/tmp/b.pdf', 'aviz semnat'), (0, '/tmp/alt.pdf', '')",
                 {{"d", idDoc}});
    w->PageControl1->setCurrentIndex(2);
    ASSERT_EQ(w->docScanateQ->recordCount(), 2);
    const QString intrebare = QStringLiteral("Doriti stergerea legaturii cu fisierul atasat ?");
    // No comes first. If it removed a link, Yes would then remove the second one and b.pdf would
    // be missing from the final check.
    for (bool da : {false, true}) {
        ScriptedDialogs dialogs;
        dialogs.expect(intrebare, da ? platform::ui::Yes : platform::ui::No, QStringLiteral("Atentionare"));
        // Puts the cursor on the first link, a.pdf, before each command, because the command acts
        // on the current row.
        w->docScanateQ->first();
        w->Stergedocumentscanatatasat1Click();
    }
    EXPECT_TEXT(randuri("SELECT iddoc, calefisier FROM docscanate ORDER BY iddocscanate"),
                idDoc + "|/tmp/b.pdf;0|/tmp/alt.pdf");
    EXPECT_EQ(w->docScanateQ->recordCount(), 1);
}

// The contract of the selected invoice, written from the template and opened.
TEST_F(FacturaNouaTest, TheContractOfTheSelectedInvoiceIsWrittenAndOpened)
{
    DeschideriContract deschideri;
    QTemporaryDir dir;
    // dosarContracte() gives access to a shared setting, so the old folder is kept and put back
    // after the command.
    const QString vechi = TtiparireFisiere::dosarContracte();
    // filePath() just builds the path. The folder does not exist yet, so the test also needs it to
    // be created before the contract is written.
    TtiparireFisiere::dosarContracte() = dir.filePath(QStringLiteral("contracte"));
    // Sends file URLs to the catcher while the command runs. The handler is removed right after,
    // before the catcher goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &deschideri, "deschide");
    company.exec("DELETE FROM formulare WHERE idformular = 1");
    // A template with two placeholders and fixed text between them. For number 12 and buyer X the
    // written file must read "12: X".
    company.exec("INSERT INTO formulare (idformular, denformular, continutformular) "
                 "VALUES (1, 'CVC', 'paramNrFactura: paramCumparator')");

    const int id = salveaza(FacturaCompusa());
    selecteaza(id);
    w->Genereazacontractvanzarecumpararelafacturaselectata1Click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    TtiparireFisiere::dosarContracte() = vechi;

    const QString nr = w->fsVechiQ->field("nrfactura").asString().trimmed();
    // Stops the test if nothing was opened, because the lines below read the first path.
    ASSERT_EQ(deschideri.adrese.size(), 1);
    EXPECT_TRUE(deschideri.adrese[0].endsWith("/CVC-" + nr + "_" + w->fsVechiQ->field("datafactura").asDate().toString("dd.MM.yyyy") + ".html"));
    // This f is the written contract and hides the fixture's invoice window for the rest of the
    // test.
    QFile f(deschideri.adrese[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()),
              nr + ": " + company.scalar("SELECT denfirma FROM firma WHERE idfirma = :f", {{"f", idFirma}}));
}

} // namespace

#include "factServVechiFacturaNoua_test.moc"
