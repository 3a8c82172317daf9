// The bank register: lines and balances of the bank sources over
// hand-worked cases (collections and payments of both sources, a document
// without a partner, an account filter, a foreign currency), the refusal to
// delete a payment from it, and its printing.
#include "fixturaIncasari.h"
#include "support/poza.h"

#include "cash/alteDocPlataSalvare.h"
#include "cash/registruBanca.h"
#include "cash/salvareChitanta.h"
#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

using testsupport::ScriptedDialogs;

namespace {

// Fixture for the bank register. ordin() and altDocument() write the two kinds of movement through
// the real save code, registru() lists a period and linii() turns the list into one line of text.
// Dates are offsets from today, so the cases do not age.
class RegistruBancaTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        IncasariTest::SetUp();
        // The series starts from 0, so the first order saved in a test is OP1 and the second OP2;
        // the expected lines rely on that numbering.
        idSerieOP = serie(QStringLiteral("OP"), QStringLiteral("OP"), 0);
        // The update covers rows that already exist and the insert below runs only when there are
        // none, so the company name is known in either case.
        company.exec(QStringLiteral("UPDATE emitent SET denemitent = 'FIRMA MEA SRL', codfiscal = 'RO999'"));
        company.exec(QStringLiteral("INSERT INTO emitent (denemitent, codfiscal) SELECT 'FIRMA MEA SRL', 'RO999' "
                                    "WHERE NOT EXISTS (SELECT 1 FROM emitent)"));
    }

    QString zi(int zile) const { return QDate::currentDate().addDays(zile).toString(QStringLiteral("dd.MM.yyyy")); }

    int cont(const QString &nrcont)
    {
        return company.insertRow(QStringLiteral("emicontbanca"), {{"nrcont", nrcont}}, "idemicontbanca").toInt();
    }

    // A collection (1) or payment (2) by payment order, through the payment save.
    void ordin(int operatiune, double valoare, int zile)
    {
        DateChitanta d;
        d.tipDoc = QStringLiteral("OP");
        d.codModPlata = 3;
        d.idOperatiune = operatiune;
        d.idSerie = idSerieOP;
        d.radacina = QStringLiteral("OP");
        d.data = zi(zile);
        d.dataSql = QDate::currentDate().addDays(zile).toString(Qt::ISODate);
        d.idFirma = idFirma;
        d.reprezentand = QStringLiteral("ordin %1").arg(valoare);
        d.valoare = valoare;
        d.codValuta = QStringLiteral("RON");
        d.utilizator = QStringLiteral("ana");
        SalvareChitanta::salveaza(company.fixture(), d);
    }

    // An other bank document through its save.
    int altDocument(const QString &serie, int operatiuneBanca, double valoare, int zile, int idCont = 0,
                    bool cuFirma = true, const QString &moneda = QStringLiteral("RON"))
    {
        DateAltDocPlata d;
        d.document.idOperatiune = operatiuneBanca;
        d.document.idOperatiuneBanca = operatiuneBanca;
        d.document.tipDoc = QStringLiteral("BF");
        d.document.serieDoc = serie;
        d.document.descriere = QStringLiteral("doc ") + serie;
        d.document.dataSql = QDate::currentDate().addDays(zile).toString(Qt::ISODate);
        d.document.codValuta = moneda;
        d.document.valoare = valoare;
        // This flag is what makes the document a bank movement; a test below clears it to take one
        // out of the register.
        d.document.docBanca = 1;
        d.document.cursSchimb = moneda == QLatin1String("RON") ? 1.0 : 5.0;
        if (cuFirma)
            d.document.idFirma = idFirma;
        if (idCont)
            d.document.idEmiContBanca = idCont;
        return SalvareAltDocPlata::salveaza(company.fixture(), d).idDocument;
    }

    // Fills the period, shows the window if needed and lists. The dates go in before show(),
    // because showing the window already lists the period. An open window is not shown again, so
    // an empty period gives its message once, from afiseazaBBClick().
    TregistruBancaFM *registru(int dela, int panala, const QString &moneda = QStringLiteral("RON"))
    {
        TregistruBancaFM *r = registruBancaFM();
        r->dataStartEB->setText(zi(dela));
        r->dataFinalEB->setText(zi(panala));
        if (!r->isVisible())
            r->show();
        r->valutaDBLCB->setKeyValue(moneda);
        r->afiseazaBBClick();
        return r;
    }

    // The first column tells the kind of line: S a balance, T the day's totals as collected/paid,
    // empty a separator between days, anything else a document. A document gives its number,
    // collected/paid and, if present, the account.
    static QString linii(TregistruBancaFM *r)
    {
        QStringList l;
        for (int i = 0; i < r->ListView1->itemCount(); ++i) {
            const QString c = r->ListView1->text(i, 0);
            // The column constants count from the one after the line's kind, hence the + 1.
            auto sub = [&](int k) { return r->ListView1->text(i, k + 1); };
            if (c == QLatin1String("S"))
                l << QStringLiteral("S ") + sub(TregistruCasaFM::colIncasare);
            else if (c == QLatin1String("T"))
                l << QStringLiteral("T ") + sub(TregistruCasaFM::colIncasare) + QLatin1Char('/') + sub(TregistruCasaFM::colPlata);
            else if (c.isEmpty())
                l << QStringLiteral("-");
            else
                l << sub(TregistruCasaFM::colSeria) + QLatin1Char(' ') + sub(TregistruCasaFM::colIncasare) + QLatin1Char('/')
                         + sub(TregistruCasaFM::colPlata)
                         + (sub(TregistruCasaFM::colCasa).isEmpty() ? QString() : QLatin1Char(' ') + sub(TregistruCasaFM::colCasa));
        }
        return l.join(QStringLiteral("; "));
    }

    int idSerieOP = 0;
};

TEST_F(RegistruBancaTest, ListsBankMovementsDayByDayWithBalancesFromAllHistory)
{
    altDocument(QStringLiteral("V1"), 1, 1000, -10);   // before the period: opening balance
    altDocument(QStringLiteral("FP"), 2, 40, -3, 0, false); // no partner: no line, but in the balances
    ordin(1, 300, -2);
    altDocument(QStringLiteral("X2"), 2, 120, -2);
    ordin(2, 50, -1);
    // A cash document is not a bank line.
    company.exec(QStringLiteral("UPDATE alte_doc_plata SET docbanca = NULL WHERE seriedoc = 'V1'"));
    // Takes the place of V1 in the opening balance. If the cash document still counted, the
    // balance would open at 1.960,00 instead of 960,00.
    altDocument(QStringLiteral("V0"), 1, 1000, -10);
    TregistruBancaFM *r = registru(-2, 0);
    // Opening: 1000 - 40 = 960, the 40 being the payment without a partner. First day: 960 + 300 -
    // 120 = 1140. The day between the two orders' dates and today has only OP2: 1140 - 50 = 1090.
    // Today has no movement and so gets no lines.
    EXPECT_EQ(linii(r).toStdString(), "S 960,00; OP1 300,00/; X2 /120,00; T 300,00/120,00; S 1.140,00; -; "
                                      "OP2 /50,00; T 0,00/50,00; S 1.090,00");
    // One day later the partner-less payment is part of the opening balance only.
    ScriptedDialogs d;
    d.expect(QStringLiteral("Nu sunt operatiuni prin BANCA in perioada selectata!"));
    r = registru(-3, -3);
    // The only movement of that day is the payment without a partner, so not even a balance line
    // is listed.
    EXPECT_EQ(r->ListView1->itemCount(), 0);
}

TEST_F(RegistruBancaTest, AnAccountRestrictsLinesAndBalancesUnlessAllAreCumulated)
{
    const int c1 = cont(QStringLiteral("RO01BANK1"));
    const int c2 = cont(QStringLiteral("RO02BANK2"));
    altDocument(QStringLiteral("A0"), 1, 500, -5, c1);
    altDocument(QStringLiteral("B0"), 1, 200, -5, c2);
    altDocument(QStringLiteral("A1"), 2, 100, 0, c1);
    altDocument(QStringLiteral("B1"), 1, 30, 0, c2);
    // No account is chosen yet, so both are cumulated: 500 + 200 = 700 to open, and 700 - 100 + 30
    // = 630 to close.
    TregistruBancaFM *r = registru(0, 0);
    EXPECT_FALSE(r->emicontbancaDBLCB->isHidden());
    EXPECT_EQ(linii(r).toStdString(), "S 700,00; A1 /100,00 RO01BANK1; B1 30,00/ RO02BANK2; T 30,00/100,00; S 630,00");
    r->emicontbancaDBLCB->setKeyValue(QString::number(c1));
    r->afiseazaBBClick();
    // With the first account alone the opening balance is restricted too, not just the lines: 500
    // - 100 = 400.
    EXPECT_EQ(linii(r).toStdString(), "S 500,00; A1 /100,00 RO01BANK1; T 0,00/100,00; S 400,00");
    // The account stays selected in the box; the tick overrides it and brings back the figures of
    // all accounts.
    r->toateConturileCB->setChecked(true);
    r->afiseazaBBClick();
    EXPECT_EQ(linii(r).toStdString(), "S 700,00; A1 /100,00 RO01BANK1; B1 30,00/ RO02BANK2; T 30,00/100,00; S 630,00");
}

TEST_F(RegistruBancaTest, WithoutAccountsOrMovementsTheWindowSaysSo)
{
    // Older than the period, so the register has history but nothing to list between yesterday and
    // today.
    ordin(1, 10, -30);
    TregistruBancaFM *r = registruBancaFM();
    r->dataStartEB->setText(zi(-1));
    r->dataFinalEB->setText(zi(0));
    ScriptedDialogs d;
    d.expect(QStringLiteral("Nu sunt operatiuni prin BANCA in perioada selectata!"), platform::ui::Ok,
             QStringLiteral("Atentionare"));
    // The message comes from showing the window, with no press of the list button.
    r->show();
    // Checked here rather than at the end of the test, so a missing message is reported before the
    // state of the window is looked at.
    d.verify();
    // No account was created in this test, so there is nothing to choose from and the box is
    // hidden.
    EXPECT_TRUE(r->emicontbancaDBLCB->isHidden());
    EXPECT_TRUE(r->pageNumberEB->isHidden());
    EXPECT_TRUE(r->alteDateMM->isHidden());
}

TEST_F(RegistruBancaTest, DeletesAnOtherDocumentButNotAPayment)
{
    ordin(1, 300, 0);
    altDocument(QStringLiteral("X2"), 2, 120, 0);
    TregistruBancaFM *r = registru(0, 0);
    // Finds the line by document number, since balance and total lines shift the positions; -1
    // when the number is not listed.
    auto rand = [&](const QString &seria) {
        for (int i = 0; i < r->ListView1->itemCount(); ++i)
            if (r->ListView1->text(i, TregistruCasaFM::colSeria + 1) == seria)
                return i;
        return -1;
    };
    r->ListView1->selectRow(rand(QStringLiteral("OP1")));
    r->ListView1Click();
    EXPECT_FALSE(r->N3->isVisible());
    {
        ScriptedDialogs d;
        // The confirmation comes before the check of the source: even after a Yes the payment is
        // refused.
        d.answerYes(QStringLiteral("vor fi sterse"));
        d.expect(QStringLiteral("Nu puteti sterge acest document din acest meniu!"));
        r->N1Click();
    }
    r->ListView1->selectRow(rand(QStringLiteral("X2")));
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("vor fi sterse"));
        d.expect(QStringLiteral("Documentul a fost sters!"));
        r->N1Click();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM alte_doc_plata")), "0");
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM plati")), "1");
    // The list has refreshed itself after the deletion. There is no opening balance line here, as
    // nothing was saved before today.
    EXPECT_EQ(linii(r).toStdString(), "OP1 300,00/; T 300,00/0,00; S 300,00");
}

// Prints the register and returns the text of the PDF, or an empty string when no preview opened,
// which is how a failed print shows up.
QString tiparesteInText(TregistruBancaFM *r)
{
    QList<platform::report::Document> pagini;
    // Stands in for the user at modal dialogs: it keeps the document of a preview and accepts
    // whatever dialog comes, so BitBtn1Click() does not wait.
    testsupport::ModalHookGuard hook([&](QDialog *dialog) {
        if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
            pagini << p->document();
        return int(QDialog::Accepted);
    });
    r->BitBtn1Click();
    if (pagini.isEmpty())
        return QString();
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("banca.pdf"));
    platform::report::writePdf(pagini.first(), cale);
    // The -layout option keeps words of one printed row on one text row, and the final "-" sends
    // the text to standard output. The pdftotext program must be installed.
    const auto rez = platform::host::runAndWait(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cale, QStringLiteral("-")});
    return QString::fromUtf8(rez.standardOutput);
}

TEST_F(RegistruBancaTest, PrintsAsRegistruBancaWithTheAccountAndPlainPageNumbers)
{
    const int c1 = cont(QStringLiteral("RO01BANK1"));
    altDocument(QStringLiteral("A0"), 1, 500, -5, c1);
    // One payment of 10 on each of 41 days, enough lines to run onto a second page. The closing
    // balance is 500 - 410 = 90, the 90,00 looked for below.
    for (int z = -40; z <= 0; ++z)
        altDocument(QStringLiteral("P%1").arg(-z), 2, 10, z, c1);
    TregistruBancaFM *r = registru(-40, 0);
    // The account has to be selected, as the printed heading names it.
    r->emicontbancaDBLCB->setKeyValue(QString::number(c1));
    r->afiseazaBBClick();
    const QString text = tiparesteInText(r);
    EXPECT_TRUE(text.contains(QStringLiteral("Registru Banca"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BANCA RO01BANK1")));
    EXPECT_TRUE(text.contains(QStringLiteral("FIRMA MEA SRL")));
    EXPECT_FALSE(text.contains(QStringLiteral("Pagina")));
    // The second page shows its bare number, followed by the cashier's signature label, with no
    // "Pagina" before it.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\s2\\s+Casier")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("90,00")));
    testsupport::salveazaPoza(r);

    // A document text longer than the bank print's 30 characters fails the print.
    company.exec(QStringLiteral("UPDATE tipdoc SET descrtipdoc = 'Bon fiscal emis de casa de marcat electronica' "
                                "WHERE tipdoc = 'BF'"));
    // Lists again so that the lines carry the new description, which at 45 characters is over the
    // limit.
    r->afiseazaBBClick();
    ScriptedDialogs d;
    d.expect(QStringLiteral("Eroare la vizualizare\r\n"));
    // The error message takes the place of the preview, so there is no document to turn into text.
    EXPECT_TRUE(tiparesteInText(r).isEmpty());
}

} // namespace
