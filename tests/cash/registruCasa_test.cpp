// The cash book: its lines and balances over hand-worked cases (opening
// balance, several days, a cancelled disposition, a redated and a deleted
// other document, a document moved to another cash desk, a foreign currency),
// the corrections as single transactions, and the printed book.
#include "fixturaIncasari.h"
#include "support/poza.h"

#include "app/calendarOKCancel.h"
#include "cash/alteDocPlataSalvare.h"
#include "cash/dispozitiepiVechi.h"
#include "cash/prelCasa.h"
#include "cash/rapRegCasa.h"
#include "cash/registruCasa.h"
#include "cash/salvareChitanta.h"
#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QTreeWidgetItem>

using testsupport::ScriptedDialogs;

namespace {

// Checks the cash book by comparing its whole list, shortened to one string, with results worked
// out by hand. Documents enter the database through the dispositions' own save or the entry
// window, then the register is listed for a period given in days from today. Corrections go
// through the windows' own handlers, with scripted answers standing in for the modal dialogs, and
// the book is listed again to see their effect. Amounts and descriptions double as row labels, so
// they have to stay distinct within a test. The last test follows the print through the preview to
// a PDF and its extracted text.
class RegistruCasaTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the statements below already run against its company
        // database.
        IncasariTest::SetUp();
        idSerieDI = serie(QStringLiteral("DI"), QStringLiteral("DI"), 0);
        idSerieDP = serie(QStringLiteral("DP"), QStringLiteral("DP"), 0);
        company.exec(QStringLiteral("INSERT INTO grupa (codgrupa, dengrupa) VALUES ('5311', 'Casa in lei')"));
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 100000 WHERE idsetaridiverse = 108"));
        // The insert acts only on an empty table and the update then sets the name and fiscal
        // code, so the heading data is the same whether or not the database came with a row.
        company.exec(QStringLiteral("INSERT INTO emitent (denemitent, codfiscal) SELECT 'X', 'RO999' WHERE NOT EXISTS "
                                    "(SELECT 1 FROM emitent)"));
        company.exec(QStringLiteral("UPDATE emitent SET denemitent = 'FIRMA MEA SRL', codfiscal = 'RO999'"));
    }

    // Dates count from today, negative for the past, so the cases hold on whatever day the tests
    // run.
    QString zi(int zile) const { return QDate::currentDate().addDays(zile).toString(QStringLiteral("dd.MM.yyyy")); }

    // A collection (DI) or payment (DP) disposition written by its save.
    void dispozitie(const QString &tip, double valoare, int zile, int idCasierie = 0,
                    const QString &moneda = QStringLiteral("RON"))
    {
        DateChitanta d;
        d.tipDoc = tip;
        // Anything other than "DP" is saved as a collection, with method 31 and operation 1; a
        // payment takes 32 and 2.
        const bool plata = tip == QLatin1String("DP");
        d.codModPlata = plata ? 32 : 31;
        d.idOperatiune = plata ? 2 : 1;
        d.idSerie = plata ? idSerieDP : idSerieDI;
        d.radacina = tip;
        d.data = zi(zile);
        d.dataSql = QDate::currentDate().addDays(zile).toString(Qt::ISODate);
        d.idFirma = idFirma;
        // This text comes back in the explanations column: "DI" with 200 reads "DI 200", and
        // randDocument finds the row by it. Two dispositions of the same type and value in one
        // listing could not be told apart.
        d.reprezentand = tip + QStringLiteral(" ") + QString::number(valoare);
        d.valoare = valoare;
        d.codValuta = moneda;
        // Foreign documents carry the rate 5 for both document and payment, so 7 EUR is worth 35
        // RON in the equivalent column.
        if (moneda != QLatin1String("RON")) {
            d.cursDoc = 5.0;
            d.cursPlata = 5.0;
        }
        // Zero means no desk was asked for, and the field keeps the default of DateChitanta.
        if (idCasierie)
            d.idCasierie = idCasierie;
        d.utilizator = QStringLiteral("ana");
        SalvareChitanta::salveaza(company.fixture(), d);
    }

    // An other cash document (a fiscal receipt, VAT 19 %) through the entry window.
    void altDocument(const QString &serie, int operatiune, const QString &total, int zile, int idCasierie = 0)
    {
        TprelCasaFM *w = prelCasaFM();
        if (!w->isVisible())
            w->show();
        w->denEB->setText(QStringLiteral("client"));
        // Setting a field from code does not stand for the user leaving it or pressing a button,
        // so the handlers are called by hand after the value they work on, here and for the date,
        // total and VAT rate below.
        w->afiseazaBBClick();
        w->operatiuneDBLCB->setKeyValue(QString::number(operatiune));
        w->tipdocDBLCB->setKeyValue(QStringLiteral("BF"));
        w->DBLookupComboBox1->setCurrentIndex(0);
        w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
        w->afiseazaCursSchimb();
        w->modPlataDBLCB->setKeyValue(QStringLiteral("2"));
        if (idCasierie)
            w->casierieDBLCB->setKeyValue(QString::number(idCasierie));
        w->serieFactEB->setText(serie);
        // The book shows this description as the explanation, so series B1 is looked up later as
        // "bon B1".
        w->descrFactEB->setText(QStringLiteral("bon ") + serie);
        w->dataFactEB->setText(zi(zile));
        w->dataFactSchimbata();
        w->valFactEB->setText(total);
        w->valFactEBExit();
        w->cotaTVaEB->setText(QStringLiteral("19"));
        w->cotaTVaEBExit();
        // The scripted answer has to be in place before the save, which reports success in a
        // message box.
        ScriptedDialogs d;
        d.expect(QStringLiteral(" Datele au fost salvate."));
        w->salveazaBBClick();
    }

    // Lists the book for a period given in day offsets, both ends included: registru(-3, 0) shows
    // documents from three days ago and from today. The window stays open afterwards, so callers
    // can go on working on its list.
    TregistruCasaFM *registru(int dela, int panala, const QString &moneda = QStringLiteral("RON"))
    {
        TregistruCasaFM *r = registruCasaFM();
        r->dataStartEB->setText(zi(dela));
        r->dataFinalEB->setText(zi(panala));
        if (!r->isVisible())
            r->show();
        r->valutaDBLCB->setKeyValue(moneda);
        r->afiseazaBBClick();
        return r;
    }

    // The lines in short: "S value", "T collections/payments", "-" for a
    // separator, and "explanation incasare/plata" for a document.
    static QString linii(TregistruCasaFM *r)
    {
        QStringList l;
        for (int i = 0; i < r->ListView1->itemCount(); ++i) {
            const QString c = r->ListView1->text(i, 0);
            // The col constants leave out the caption, which is widget column 0, hence the shift
            // by one. Without it each value would be read from its left-hand neighbour.
            auto sub = [&](int k) { return r->ListView1->text(i, k + 1); };
            if (c == QLatin1String("S"))
                l << QStringLiteral("S ") + sub(TregistruCasaFM::colIncasare);
            else if (c == QLatin1String("T"))
                l << QStringLiteral("T ") + sub(TregistruCasaFM::colIncasare) + QLatin1Char('/')
                         + sub(TregistruCasaFM::colPlata);
            else if (c.isEmpty())
                l << QStringLiteral("-");
            else
                l << sub(TregistruCasaFM::colExplicatii) + QLatin1Char(' ') + sub(TregistruCasaFM::colIncasare)
                         + QLatin1Char('/') + sub(TregistruCasaFM::colPlata);
        }
        return l.join(QStringLiteral("; "));
    }

    // Gives the first row whose explanation matches exactly, or -1 when none does. Balance, total
    // and separator rows are searched too, but their text does not match a document label.
    static int randDocument(TregistruCasaFM *r, const QString &explicatii)
    {
        for (int i = 0; i < r->ListView1->itemCount(); ++i)
            if (r->ListView1->text(i, TregistruCasaFM::colExplicatii + 1) == explicatii)
                return i;
        return -1;
    }

    int idSerieDI = 0;
    int idSerieDP = 0;
};

// The cases run on one database and build on each other, so their order matters: each expected
// text includes the corrections before it. The first is 1000 + 119 + 200 - 50 = 1269, then 1269 -
// 30 = 1239, then 1239 + 40 - 100 = 1179.
TEST_F(RegistruCasaTest, BalancesOfHandWorkedCases)
{
    dispozitie(QStringLiteral("DI"), 1000, -10);    // before the period: the opening balance
    dispozitie(QStringLiteral("DI"), 200, -3);
    dispozitie(QStringLiteral("DP"), 50, -3);
    altDocument(QStringLiteral("B1"), 1, QStringLiteral("119"), -3);
    altDocument(QStringLiteral("B2"), 2, QStringLiteral("30"), -2);
    dispozitie(QStringLiteral("DP"), 100, 0);
    // This is the third DI saved, after 1000 and 200, so it gets the number DI3 that the
    // cancelling case searches for. Another DI saved earlier would shift that number.
    dispozitie(QStringLiteral("DI"), 40, 0);       // cancelled below
    dispozitie(QStringLiteral("DI"), 7, 0, 0, QStringLiteral("EUR"));

    struct Caz
    {
        const char *descriere;
        // Empty for the case that only lists the book; otherwise it is run with the register
        // already listed.
        std::function<void(TregistruCasaFM *)> corectie;
        const char *asteptat;
    };
    // Selects a document row and runs the click handler, which decides the commands offered for
    // that row. A missing row is reported with its label, but the case goes on.
    auto rand = [](TregistruCasaFM *r, const char *explicatii) {
        const int i = randDocument(r, QString::fromLatin1(explicatii));
        EXPECT_GE(i, 0) << explicatii;
        r->ListView1->selectRow(i);
        r->ListView1Click();
    };
    auto redateaza = [&](TregistruCasaFM *r, const char *explicatii, int zile) {
        rand(r, explicatii);
        // Plays the user in the modal calendar: the date is stored in the form before the dialog
        // returns as accepted. The guard must still be alive when the redating handler opens the
        // dialog, so it is declared ahead of the call.
        testsupport::ModalHookGuard hook([&](QDialog *) {
            calendarOKCancelFM()->dataAleasa = zi(zile);
            return int(QDialog::Accepted);
        });
        r->Modificadatadocumentului1Click();
    };
    const Caz cazuri[] = {
        {"three days, collections before payments within a day", nullptr,
         "S 1.000,00; bon B1 119,00/; DI 200 200,00/; DP 50 /50,00; T 319,00/50,00; "
         "S 1.269,00; -; bon B2 /30,00; T 0,00/30,00; "
         "S 1.239,00; -; DI 40 40,00/; DP 100 /100,00; T 40,00/100,00; S 1.179,00"},
        {"a cancelled disposition leaves the book",
         [&](TregistruCasaFM *) {
             TdispozitiepiVechiFM *v = dispozitiepiVechiFM();
             v->show();
             // The range is today alone, the day on which DI 40 was saved.
             v->delaEB->setText(zi(0));
             v->panalaEB->setText(zi(0));
             v->afiseazaBBClick();
             // The assertion leaves only this lambda when it fails, so a wrong disposition is not
             // cancelled but the loop continues. It also requires the lambda to return nothing.
             ASSERT_TRUE(v->chiVechiQ->locate(QStringLiteral("nrdoc"), QStringLiteral("DI3")));
             ScriptedDialogs d;
             d.expect(QStringLiteral("Anulati DISPOZITIA nr. - DI3"), platform::ui::Ok);
             v->AnuleazaDocumentulselectat1Click();
             v->close();
         },
         "S 1.000,00; bon B1 119,00/; DI 200 200,00/; DP 50 /50,00; T 319,00/50,00; "
         "S 1.269,00; -; bon B2 /30,00; T 0,00/30,00; "
         "S 1.239,00; -; DP 100 /100,00; T 0,00/100,00; S 1.139,00"},
        {"a payment redated to the last day joins it", [&](TregistruCasaFM *r) { redateaza(r, "bon B2", 0); },
         "S 1.000,00; bon B1 119,00/; DI 200 200,00/; DP 50 /50,00; T 319,00/50,00; "
         "S 1.269,00; -; bon B2 /30,00; DP 100 /100,00; T 0,00/130,00; S 1.139,00"},
        {"a collection redated before the period moves into the opening balance",
         [&](TregistruCasaFM *r) { redateaza(r, "bon B1", -20); },
         "S 1.119,00; DI 200 200,00/; DP 50 /50,00; T 200,00/50,00; "
         "S 1.269,00; -; bon B2 /30,00; DP 100 /100,00; T 0,00/130,00; S 1.139,00"},
        {"a deleted other document",
         [&](TregistruCasaFM *r) {
             rand(r, "bon B2");
             ScriptedDialogs d;
             // The dialogs are scripted in the order they appear: the confirmation first, then the
             // success message.
             d.answerYes(QStringLiteral("Atentie, vor fi sterse si documentele pentru care s-a facut plata!"));
             d.expect(QStringLiteral("Documentul a fost sters!"), platform::ui::Ok, QStringLiteral("Succes"));
             r->N1Click();
         },
         "S 1.119,00; DI 200 200,00/; DP 50 /50,00; T 200,00/50,00; "
         "S 1.269,00; -; DP 100 /100,00; T 0,00/100,00; S 1.169,00"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.descriere);
        TregistruCasaFM *r = registru(-3, 0);
        if (c.corectie) {
            c.corectie(r);
            // The book is listed again after the correction, so the comparison reads what was
            // stored and not what the window happened to show.
            r = registru(-3, 0);
        }
        EXPECT_TEXT(linii(r), QString::fromLatin1(c.asteptat));
    }

    // A payment line cannot be deleted from here.
    TregistruCasaFM *r = registru(-3, 0);
    // The command is still offered on this row; the refusal comes only after the user has
    // confirmed.
    rand(r, "DP 50");
    EXPECT_TRUE(r->N1->isVisible());
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Atentie, vor fi sterse"));
        d.expect(QStringLiteral("Nu puteti sterge acest document din acest meniu!"));
        r->N1Click();
    }
    // A balance line offers no command.
    r->ListView1->selectRow(0);
    // Row 0 is the opening balance here, because there are movements before the period.
    r->ListView1Click();
    EXPECT_FALSE(r->N1->isVisible());

    // The euro book: its own opening (none), its line with rate and equivalent, its closing.
    r = registru(-3, 0, QStringLiteral("EUR"));
    // With no euro movement before the period there is no opening line, so the document itself is
    // row 0, which the next check relies on.
    EXPECT_TEXT(linii(r), "DI 7 7,00/; T 7,00/0,00; S 7,00");
    EXPECT_EQ(r->ListView1->text(0, TregistruCasaFM::colEchivalentRon + 1).toDouble(), 35.0);

    // No movement in the period.
    {
        ScriptedDialogs d;
        // The period lies wholly after the last document. The earlier balance of 1.169,00 does not
        // produce a line either: the list ends up empty.
        d.expect(QStringLiteral("Nu sunt operatiuni prin CASA in perioada selectata!"), platform::ui::Ok,
                 QStringLiteral("Atentionare"));
        registru(5, 6);
    }
    EXPECT_EQ(r->ListView1->itemCount(), 0);
}

// Follows one payment of 60 between two desks: the first book goes from 420 to 480, the second
// from 80 to 20, and the book of all desks stays at 500.
TEST_F(RegistruCasaTest, ADocumentMovedToAnotherCashDeskLeavesTheFirstBook)
{
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 1 WHERE idsetaridiverse = 26"));
    const int centrala = company.insertRow(QStringLiteral("casierie"), {{"dencasierie", "CENTRALA"}}, "idcasierie").toInt();
    const int punct = company.insertRow(QStringLiteral("casierie"), {{"dencasierie", "PUNCT"}}, "idcasierie").toInt();
    dispozitie(QStringLiteral("DI"), 500, -1, centrala);
    dispozitie(QStringLiteral("DI"), 80, -1, punct);
    altDocument(QStringLiteral("B1"), 2, QStringLiteral("60"), 0, centrala);
    dispozitie(QStringLiteral("DP"), 20, 0, centrala);

    // Lists one desk, or all of them for 0, through the check box. It leaves the period and
    // currency alone, so registru has to run once before it.
    auto carte = [&](int idCasierie) {
        TregistruCasaFM *r = registruCasaFM();
        r->casierieCB->setChecked(idCasierie == 0);
        if (idCasierie)
            r->casierieDBLCB->setKeyValue(QString::number(idCasierie));
        r->afiseazaBBClick();
        return linii(r);
    };
    TregistruCasaFM *r = registru(-1, 0);
    ASSERT_FALSE(r->casierieDBLCB->isHidden());
    EXPECT_TEXT(carte(centrala), "DI 500 500,00/; T 500,00/0,00; S 500,00; -; bon B1 /60,00; DP 20 /20,00; "
                                 "T 0,00/80,00; S 420,00");
    EXPECT_TEXT(carte(punct), "DI 80 80,00/; T 80,00/0,00; S 80,00");

    // Move the other document to the second desk.
    carte(centrala);
    // The list last shown was the second desk's, which lacks this document, so the first desk is
    // listed again before the row is looked up.
    r->ListView1->selectRow(randDocument(r, QStringLiteral("bon B1")));
    r->ListView1Click();
    ASSERT_TRUE(r->N3->isVisible());
    r->N3Click();
    r->casierieNouaDBLCB->setKeyValue(QString::number(punct));
    // The new desk is chosen before this handler runs, since it carries out the move and closes
    // the panel.
    r->BitBtn3Click();
    EXPECT_TRUE(r->schimbaCasaPanel->isHidden());
    EXPECT_TEXT(carte(centrala), "DI 500 500,00/; T 500,00/0,00; S 500,00; -; DP 20 /20,00; T 0,00/20,00; S 480,00");
    EXPECT_TEXT(carte(punct), "DI 80 80,00/; T 80,00/0,00; S 80,00; -; bon B1 /60,00; T 0,00/60,00; S 20,00");
    // All desks together hold each document once.
    EXPECT_TEXT(carte(0), "DI 500 500,00/; DI 80 80,00/; T 580,00/0,00; S 580,00; -; bon B1 /60,00; DP 20 /20,00; "
                          "T 0,00/80,00; S 500,00");
    testsupport::salveazaPoza(r);

    // A failing move changes nothing and leaves the list as it was.
    carte(centrala);
    r->ListView1->selectRow(randDocument(r, QStringLiteral("DP 20")));
    r->N3Click();
    r->casierieNouaDBLCB->setKeyValue(QString::number(punct));
    // The trigger makes the database refuse updates on plati, so the move fails inside its own
    // statement. It is created only now because the earlier steps need the table writable.
    company.exec(QStringLiteral(
        "CREATE FUNCTION refuza() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE EXCEPTION ''refuzat''; END';"
        "CREATE TRIGGER refuza BEFORE UPDATE ON plati FOR EACH ROW EXECUTE FUNCTION refuza()"));
    EXPECT_THROW(r->BitBtn3Click(), platform::DbError);
    // The two rows are DI 500 and DP 20; had the refused move gone through, only one would be left
    // at this desk.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM plati WHERE idcasierie = %1").arg(centrala)), "2");
}

// Prints enough days to fill more than one page, with the page count continued from an earlier
// book.
TEST_F(RegistruCasaTest, ThePrintedBookNumbersItsRowsAndPages)
{
    dispozitie(QStringLiteral("DI"), 1000, -50);
    // Both ends count, so this makes 41 payments of 10, one a day. The first brings the balance to
    // 990 and the last to 1000 - 410 = 590.
    for (int z = -40; z <= 0; ++z)
        dispozitie(QStringLiteral("DP"), 10, z);
    TregistruCasaFM *r = registru(-40, 0);
    // The number entered is that of the last page already used: 12 makes the printed pages start
    // at 13.
    r->pageNumberEB->setText(QStringLiteral("12"));
    QList<platform::report::Document> pagini;
    {
        // The preview is modal, so its document is copied while the dialog exists and the hook
        // then accepts it. Other dialogs would be accepted without being recorded.
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
                pagini << p->document();
            return int(QDialog::Accepted);
        });
        r->BitBtn1Click();
    }
    ASSERT_EQ(pagini.size(), 1);
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("registru.pdf"));
    platform::report::writePdf(pagini.first(), cale);
    const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
    // Keeps a copy for viewing when the variable names a folder. QFile::copy does not overwrite,
    // so an existing copy there stays as it is.
    if (!pastrare.isEmpty())
        QFile::copy(cale, QDir(pastrare).filePath(QStringLiteral("registru-casa.pdf")));
    // The final "-" sends the text to standard output, where it is read back; pdftotext must be
    // installed on the machine.
    const auto rez = platform::host::runAndWait(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cale, QStringLiteral("-")});
    ASSERT_EQ(rez.exitCode, 0);
    const QString text = QString::fromUtf8(rez.standardOutput);
    EXPECT_TRUE(text.contains(QStringLiteral("REGISTRU DE CASA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("FIRMA MEA SRL")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina 13")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina 14")));
    // The carried balance of each day, and the closing one.
    EXPECT_TRUE(text.contains(QStringLiteral("990,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("590,00")));
    // The print table is gone after the print.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'rapregcasa'")), "0");
}

} // namespace
