// Payment and collection dispositions: the checks of each kind, the rows a
// save writes, blank forms and field-mode numbers, the printed form, and
// the register's cancel and delete.
#include "fixturaIncasari.h"
#include "support/poza.h"

#include "cash/dispozitiepi.h"
#include "cash/dispozitiepiVechi.h"
#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using testsupport::ScriptedDialogs;

namespace {

// Works the disposition window and its register against a company database, for payments (DP) and
// collections (DI). Each test chooses a kind with tip, fills the common fields with completeaza
// and calls salveaza, which hands back the documents shown in previews. randuriDispozitii then
// turns the written rows and both series counters into one line of text to compare. The counters
// start at 4 and 9, so the first numbers are DP5 and DI10, and a number taken from the wrong
// series is noticed at once.
class DispozitiiTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        IncasariTest::SetUp();
        idSerieDP = serie(QStringLiteral("DP"), QStringLiteral("DP"), 4);
        idSerieDI = serie(QStringLiteral("DI"), QStringLiteral("DI"), 9);
        w = dispozitiepiFM();
        // Set before show, so the window opens in its normal mode, with numbers taken from the
        // series.
        w->dispozitiePeTeren = false;
        w->show();
    }

    // Sets the kind and then calls the change handler itself, so the window follows the new kind
    // before any field is filled.
    void tip(const QString &t)
    {
        w->tipDocDBLCB->setKeyValue(t);
        w->tipDocSchimbat();
    }

    // Leaves the identity fields alone, so a payment filled only by this is still refused; a
    // collection is complete with it.
    void completeaza(const QString &suma = QStringLiteral("1.500,00"))
    {
        w->Edit1->setText(QStringLiteral("CLIENT"));
        w->afiseazaBBClick();
        w->leiEB->setText(suma);
        w->reprezEB->setText(QStringLiteral("avans deplasare"));
        w->functiaEB->setText(QStringLiteral("sofer"));
    }

    // Ticks "Preluare corecta" and saves; the previews are collected.
    QList<platform::report::Document> salveaza()
    {
        // Stays empty when the tick is refused, as no preview is opened then.
        QList<platform::report::Document> pagini;
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            // Other modal windows are accepted too, but only previews are collected.
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
                pagini << p->document();
            return int(QDialog::Accepted);
        });
        w->ok1CB->click();
        // A hidden button means the tick was refused. That is not a failure here, because the
        // tests of the checks use this same method to provoke the refusal.
        if (w->salveazaBB->isVisibleTo(w))
            w->salveazaBBClick();
        return pagini;
    }

    // Three selects of ten columns each, sorted by table name and number. The ninth column of a
    // plati row tells whether the payment belongs to the newest document, which avoids comparing
    // ids that change from run to run. The tail lists both counters sorted by kind, so after one
    // payment it reads "DI9,DP5".
    QString randuriDispozitii()
    {
        return randuri(QStringLiteral(
                   "SELECT 'doc', d.tipdoc, d.nrdoc, d.valdoc::numeric(9,2)::text, d.codvaluta, COALESCE(d.cursschimb::text, "
                   "'NULL'), d.obs, d.obsnir, d.altedate, d.obsbeneficiar FROM doc d WHERE d.tipdoc IN ('DP', 'DI') "
                   "UNION ALL SELECT 'plati', p.idoperatiune::text, p.nrdocplata, p.valoareplata::numeric(9,2)::text, "
                   "p.codvaluta, COALESCE(p.cursschimb::text, 'NULL'), p.codmodplata::text, p.observatii, "
                   "(p.iddoc = (SELECT max(iddoc) FROM doc))::text, COALESCE(p.idcasierie::text, 'NULL') FROM plati p "
                   "UNION ALL SELECT 'blanco', tipdoc, nrdoc, '', '', '', '', '', '', '' FROM doc_blanco ORDER BY 1, 3"))
            + QStringLiteral(" / ")
            + company.scalar(QStringLiteral("SELECT string_agg(tipfactura || nrajuns, ',' ORDER BY tipfactura) FROM seriedoc "
                                            "WHERE tipfactura IN ('DP', 'DI')"));
    }

    TdispozitiepiFM *w = nullptr;
    int idSerieDP = 0;
    int idSerieDI = 0;
};

// A payment is refused twice, for the type and then for the series of the identity document,
// before it is saved; a collection is refused only for the missing function. In the rows a payment
// has operation 2 and mode 32, a collection operation 1 and mode 31.
TEST_F(DispozitiiTest, EachKindChecksItsFieldsAndWritesItsRows)
{
    tip(QStringLiteral("DP"));
    completeaza();
    {
        // A payment needs the beneficiary's identity document.
        ScriptedDialogs d;
        d.expect(QStringLiteral("Completati tipul actului de identitate"), platform::ui::Ok, QStringLiteral("Preluare incompleta!"));
        salveaza();
        // Filling only the type moves the check on to the next missing field, so the second
        // refusal has a different text.
        w->actidentitateEB->setText(QStringLiteral("CI"));
        d.expect(QStringLiteral("Completati seria actului de identitate!"));
        salveaza();
    }
    EXPECT_FALSE(w->ok1CB->isChecked());
    w->serieBIEB->setText(QStringLiteral("XT 123456"));
    salveaza();
    EXPECT_TEXT(randuriDispozitii(), "doc|DP|DP5|1500.00|RON|NULL|sofer|avans deplasare|CI|XT 123456;"
                                     "plati|2|DP5|1500.00|RON|NULL|32|avans deplasare|true|NULL / DI9,DP5");
    // The window is emptied except kind, date, currency and function.
    EXPECT_TEXT(w->numarLL->text(), "6");
    EXPECT_TEXT(w->functiaEB->text(), "sofer");
    EXPECT_TRUE(w->leiEB->text().isEmpty());

    // A collection needs no identity, but the function.
    tip(QStringLiteral("DI"));
    completeaza(QStringLiteral("200"));
    // Cleared after completeaza, which has just written "sofer" into it.
    w->functiaEB->clear();
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Completati functia persoanei care ridica/depune suma!"));
        salveaza();
    }
    w->functiaEB->setText(QStringLiteral("casier"));
    salveaza();
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT d.nrdoc || '|' || p.idoperatiune || '|' || p.codmodplata FROM doc d "
                                              "JOIN plati p ON p.iddoc = d.iddoc WHERE d.tipdoc = 'DI'")),
                "DI10|1|31");
    // A disposition is not tied to an invoice, so neither kind applies anything to one.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura_plati")), "0");
}

TEST_F(DispozitiiTest, BlankFormAndForeignCurrency)
{
    tip(QStringLiteral("DI"));
    w->blancoCB->setChecked(true);
    // A blank form is still previewed and still takes a number, DI10, but leaves only a doc_blanco
    // row: no document and no payment.
    const auto pagini = salveaza();
    ASSERT_EQ(pagini.size(), 1);
    EXPECT_TEXT(randuriDispozitii(), "blanco|DI|DI10||||||| / DI10,DP4");

    // Another currency without a rate, saved after Yes: 0 on the document, NULL on the payment.
    w->blancoCB->setChecked(false);
    completeaza(QStringLiteral("100"));
    w->monedaDBLCB->setKeyValue(QStringLiteral("EUR"));
    // The test shows the rate field itself and then empties it, so the window has a rate to ask
    // for.
    w->cursSchimbEB->setVisible(true);
    w->cursSchimbEB->clear();
    ScriptedDialogs d;
    // Asked when ticking and again when saving.
    d.answerYes(QStringLiteral("Completati cursul de schimb!"));
    d.answerYes(QStringLiteral("Completati cursul de schimb!"));
    salveaza();
    // Returns a single row, as the blank form above left nothing in doc.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT d.cursschimb::numeric(9,2) || '|' || COALESCE(p.cursschimb::text, 'NULL') "
                                              "FROM doc d JOIN plati p ON p.iddoc = d.iddoc")),
                "0.00|NULL");
}

// In field mode the operator types the number, so the save has to refuse one already used by the
// same kind, while another kind may have the same number.
TEST_F(DispozitiiTest, FieldModeRefusesANumberOfTheSameKindAndYear)
{
    tip(QStringLiteral("DP"));
    completeaza();
    w->actidentitateEB->setText(QStringLiteral("CI"));
    w->serieBIEB->setText(QStringLiteral("XT 1"));
    salveaza(); // DP5
    // Closed and shown again so that the window opens with the new mode.
    w->close();
    w->dispozitiePeTeren = true;
    w->show();
    EXPECT_FALSE(w->blancoCB->isVisibleTo(w));
    tip(QStringLiteral("DP"));
    struct Caz
    {
        const char *tip;
        const char *numar;
        bool refuzat;
    };
    // DP 5 was just issued and is refused. DI 5 passes although the DI counter is already at 9,
    // because no DI5 exists. DP 20 passes too and leaves 6 to 19 unused.
    for (const Caz &c : {Caz{"DP", "5", true}, Caz{"DI", "5", false}, Caz{"DP", "20", false}}) {
        tip(QString::fromLatin1(c.tip));
        completeaza();
        w->actidentitateEB->setText(QStringLiteral("CI"));
        w->serieBIEB->setText(QStringLiteral("XT 1"));
        w->nrChiEB->setText(QString::fromLatin1(c.numar));
        ScriptedDialogs d;
        // The message names the full number, series root and typed digits together, which is why 5
        // appears as DP5.
        if (c.refuzat)
            d.expect(QStringLiteral("Numarul de chitanta specificat (DP5) deja exista."));
        salveaza();
    }
    // The DP series is raised to 20; the DI series (at 9) stays above 5.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(nrdoc, ',' ORDER BY iddoc) FROM doc")), "DP5,DI5,DP20");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(tipfactura || nrajuns, ',' ORDER BY tipfactura) FROM "
                                              "seriedoc WHERE tipfactura IN ('DP', 'DI')")),
                "DI9,DP20");
}

TEST_F(DispozitiiTest, ThePrintedDispositionCarriesTheAmountInWords)
{
    company.exec(QStringLiteral("INSERT INTO emitent (denemitent, codfiscal) VALUES ('EMITENT SRL', 'RO999')"));
    tip(QStringLiteral("DP"));
    completeaza(QStringLiteral("1.234,50"));
    w->actidentitateEB->setText(QStringLiteral("CI"));
    w->serieBIEB->setText(QStringLiteral("XT 123456"));
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture.
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    // Taken before the save, which empties most of the fields.
    if (!ecran.isEmpty())
        w->grab().save(QString::fromLocal8Bit(ecran));
    // The hook in salveaza has already accepted the preview, and the returned document is enough
    // to write the PDF without any window.
    const auto pagini = salveaza();
    ASSERT_EQ(pagini.size(), 1);
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("dispozitie.pdf"));
    platform::report::writePdf(pagini.first(), cale);
    const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
    if (!pastrare.isEmpty())
        QFile::copy(cale, QDir(pastrare).filePath(QStringLiteral("dispozitie.pdf")));
    // The PDF is checked through its extracted text, so pdftotext has to be installed.
    const auto r = platform::host::runAndWait(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cale, QStringLiteral("-")});
    ASSERT_EQ(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.standardOutput);
    // Each piece is looked for separately, so the test does not depend on where they stand on the
    // page. The amount in words is expected without spaces.
    for (const char *s : {"EMITENT SRL", "DISPOZITIE DE", "PLATA", "DP5", "CLIENT SRL", "sofer", "1.234,50",
                          "omiedouasutetreizecisipatruRON", "avans deplasare", "XT 123456", "Platit suma de"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();
    // The cancellation mark must not appear on a disposition that has just been issued.
    EXPECT_FALSE(text.contains(QStringLiteral("A N U L A T A"))) << text.toStdString();
}

// Cancelling and deleting treat the number differently: a cancelled document keeps its row and its
// number, while deleting the last one gives the number back to the series.
TEST_F(DispozitiiTest, RegisterCancelsAndDeletesOnlyItsOwnRows)
{
    tip(QStringLiteral("DI"));
    for (int i = 0; i < 2; ++i) {
        completeaza(QStringLiteral("100"));
        salveaza(); // DI10, DI11
    }
    // Another document with the same number and date keeps its payment.
    company.exec(QStringLiteral("INSERT INTO plati (idoperatiune, nrdocplata, datadocplata, valoareplata, iddoc) "
                                "VALUES (1, 'DI10', CURRENT_DATE, 5, 999999)"));
    w->close();
    TdispozitiepiVechiFM *r = dispozitiepiVechiFM();
    r->show();
    // Both dispositions are listed, and the payment added by hand brings no row of its own.
    ASSERT_EQ(r->chiVechiQ->recordCount(), 2);
    testsupport::salveazaPoza(r);
    // The register's actions work on the current row, so it is moved to DI10 first; the dialog
    // text below confirms which document was taken.
    ASSERT_TRUE(r->chiVechiQ->locate(QStringLiteral("nrdoc"), QStringLiteral("DI10")));
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Anulati DISPOZITIA nr. - DI10"), platform::ui::Ok);
        r->AnuleazaDocumentulselectat1Click();
    }
    // The payment of the cancelled disposition is gone and only the one with the other iddoc is
    // left.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(nrdocplata || ':' || iddoc, ',' ORDER BY idplata) FROM plati "
                                              "WHERE nrdocplata = 'DI10'")),
                "DI10:999999");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT stare FROM doc WHERE nrdoc = 'DI10'")), "A");
    // Deleting the last number of the DI series steps it back; the DP series stays.
    ASSERT_TRUE(r->chiVechiQ->locate(QStringLiteral("nrdoc"), QStringLiteral("DI11")));
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Doriti sa STERGETI DISPOZITIA nr. - DI11"));
        d.expect(QStringLiteral("Stergere realizata."));
        r->StergeDocumentulselectat1Click();
    }
    // From 11 the counter goes back to 10, not to 9, since the cancelled DI10 still holds its
    // number.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(tipfactura || nrajuns, ',' ORDER BY tipfactura) FROM "
                                              "seriedoc WHERE tipfactura IN ('DP', 'DI')")),
                "DI10,DP4");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM doc WHERE nrdoc = 'DI11'")), "0");
    // What remains is the cancelled DI10, which the register goes on listing.
    EXPECT_EQ(r->chiVechiQ->recordCount(), 1);
}

} // namespace
