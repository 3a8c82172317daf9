// Daily takings by denomination: the automatic breakdown over hand-worked
// amounts, the entry window's manual lines, checks and save (one transaction
// with its lines and the series number), and the printed document.
#include "fixturaIncasari.h"
#include "support/poza.h"

#include "cash/alteDocPlataSalvare.h"
#include "cash/monetarSalvare.h"
#include "cash/monetarVechi.h"
#include "cash/prelMonetar.h"
#include "cash/registruCasa.h"
#include "platform/db/dberror.h"
#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using testsupport::ScriptedDialogs;

namespace {

// Writes the lines as "2x500 3x10c = ...", with "c" after a coin, so a whole breakdown fits in one
// expected text. The total adds up the value kept on each line and so checks those values as well.
// An empty list gives " = 0.00".
QString descrie(const QList<LinieMonetar> &linii)
{
    QStringList t;
    double total = 0;
    for (const LinieMonetar &l : linii) {
        t << QStringLiteral("%1x%2%3").arg(l.bucati).arg(l.cupiura.cupiura).arg(l.cupiura.fractie > 1 ? QStringLiteral("c") : QString());
        total += l.valoare;
    }
    return t.join(QLatin1Char(' ')) + QStringLiteral(" = ") + QString::number(total, 'f', 2);
}

// Value first and id second, the other way round than in the structure. The third field is how
// many pieces make one unit: 1 for lei, 100 for bani, so bani(50, 8) is worth 0.50.
Cupiura lei(int v, int id) { return Cupiura{id, v, 1, 1, QStringLiteral("lei")}; }
Cupiura bani(int v, int id) { return Cupiura{id, v, 100, 1, QStringLiteral("bani")}; }

// Needs no database or window: the denominations are passed in directly, so each list can lack
// just the piece its case is about.
TEST(DefalcareMonetar, BreaksAmountsDownLargestFirstAndLeavesOutWhatNoPieceMakes)
{
    // This list has no note of 20, so 37 lei start with three of 10. The window tests use the
    // denominations stored in the database, where a 20 exists.
    const QList<Cupiura> complet{lei(500, 1), lei(200, 2), lei(100, 3), lei(50, 4), lei(10, 5), lei(5, 6), lei(1, 7),
                                 bani(50, 8), bani(10, 9), bani(5, 10), bani(1, 11)};
    const QList<Cupiura> faraBan{lei(10, 1), lei(5, 2), lei(1, 3), bani(50, 4), bani(10, 5), bani(5, 6)};
    // Here the only way to make whole lei below 5 is with coins.
    const QList<Cupiura> faraLeu{lei(5, 1), bani(50, 2)};
    // The first case step by step: 1237.50 takes two of 500 and leaves 237.50, one of 200 leaves
    // 37.50, three of 10 leave 7.50, then 5, two of 1 and one 50 bani end at 0.
    const struct
    {
        double suma;
        QList<Cupiura> cupiuri;
        const char *asteptat;
    } cazuri[] = {
        {1237.50, complet, "2x500 1x200 3x10 1x5 2x1 1x50c = 1237.50"},
        {0.38, complet, "3x10c 1x5c 3x1c = 0.38"},
        // 0.03 cannot be made without a 1-ban coin: the lines total less.
        {12.03, faraBan, "1x10 2x1 = 12.00"},
        // 0.995 rounds to a whole leu, which one piece of 1 makes up.
        {0.995, complet, "1x1 = 1.00"},
        // Whole lei still left when the coins are reached are counted in coins.
        {7.50, faraLeu, "1x5 5x50c = 7.50"},
        {0, complet, " = 0.00"},
    };
    for (const auto &c : cazuri)
        EXPECT_EQ(descrie(defalcaMonetar(c.suma, c.cupiuri)).toStdString(), c.asteptat) << c.suma;
}

// Adds to the base fixture what a takings document needs: a series, a cash desk, two cashiers, a
// VAT rate and the issuer. Tests fill the window with completeaza(), save through salveaza() and
// compare the lines shown, the rows stored or the printed pages.
class MonetarTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        IncasariTest::SetUp();
        // The last number used is 11, so the first document saved in a test gets 12.
        idSerie = serie(QStringLiteral("M"), QStringLiteral("MON"), 11);
        idCasa = company.insertRow(QStringLiteral("casierie"), {{"dencasierie", "CASA CENTRALA"}}, "idcasierie").toInt();
        idAna = company.insertRow(QStringLiteral("angajat"), {{"nume", "POPESCU"}, {"prenume", "ANA"}}, "idang").toInt();
        idIon = company.insertRow(QStringLiteral("angajat"), {{"nume", "IONESCU"}, {"prenume", "ION"}}, "idang").toInt();
        // Without this rate the 19 that completeaza() types would bring up the question about an
        // unknown VAT rate.
        company.exec(QStringLiteral("INSERT INTO cotatva (cotatva, datastart) VALUES (19, '2000-01-01')"));
        // The update and the insert together leave an issuer with these values whether or not the
        // table had a row: the insert runs only when it is empty. The printed page is checked for
        // both texts.
        company.exec(QStringLiteral("UPDATE emitent SET denemitent = 'FIRMA MEA SRL', codfiscal = 'RO999'"));
        company.exec(QStringLiteral("INSERT INTO emitent (denemitent, codfiscal) SELECT 'FIRMA MEA SRL', 'RO999' "
                                    "WHERE NOT EXISTS (SELECT 1 FROM emitent)"));
    }

    TprelMonetarFM *fereastra()
    {
        TprelMonetarFM *w = prelMonetarFM();
        w->show();
        return w;
    }

    // A complete document of `suma` lei broken down automatically.
    void completeaza(TprelMonetarFM *w, const QString &suma)
    {
        w->totalEB->setText(suma);
        // setText() sends no key event, so the handler that breaks the total down into lines is
        // called by hand. Without it the list would keep the lines of the previous amount.
        w->totalEBKeyUp();
        w->tvaEB->setText(QStringLiteral("19"));
        // Ana hands over and Ion receives. The cash desk, currency and number are not touched, so
        // a test that needs others sets them itself.
        w->casierPredatorDBLCB->setKeyValue(QString::number(idAna));
        w->casierPrimitorDBLCB->setKeyValue(QString::number(idIon));
    }

    // Each row as pieces, denomination, currency word and total, for example "2x500 lei=1.000,00",
    // in the order of the list.
    QString linii(TprelMonetarFM *w)
    {
        QStringList t;
        for (int r = 0; r < w->ListView1->itemCount(); ++r)
            t << w->ListView1->text(r, 0) + QLatin1Char('x') + w->ListView1->text(r, TprelMonetarFM::colCupiura) + QLatin1Char(' ')
                     + w->ListView1->text(r, TprelMonetarFM::colMoneda) + QLatin1Char('=')
                     + w->ListView1->text(r, TprelMonetarFM::colTotal);
        return t.join(QStringLiteral("; "));
    }

    // Saves, taking the printed document's pages.
    QList<platform::report::Document> salveaza(TprelMonetarFM *w)
    {
        QList<platform::report::Document> pagini;
        // Runs in place of each modal window. The cast tells the print preview from other dialogs:
        // its document is kept, while the others are only accepted. After a failed save the
        // returned list is empty, as no preview was opened.
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
                pagini << p->document();
            return int(QDialog::Accepted);
        });
        w->salveazaBBClick();
        return pagini;
    }

    // Filled in by SetUp(); the tests use the ids to choose from the lists and to check the stored
    // rows.
    int idSerie = 0;
    int idCasa = 0;
    int idAna = 0;
    int idIon = 0;
};

TEST_F(MonetarTest, OpensOnTheTakingsSeriesWithItsNextNumberAndTheOpenCashDesks)
{
    // A closed cash desk, added to show that the window leaves it out: the list still has one
    // entry.
    company.insertRow(QStringLiteral("casierie"), {{"dencasierie", "CASA INCHISA"}, {"inchis", 1}});
    TprelMonetarFM *w = fereastra();
    EXPECT_TEXT(w->dataEB->text(), azi);
    EXPECT_TEXT(w->serieDBLCB->currentText(), "MON");
    EXPECT_TEXT(w->numarEB->text(), "12");
    EXPECT_FALSE(w->numarEB->isEnabled());
    EXPECT_EQ(w->casieriaDBLCB->count(), 1);
    EXPECT_TEXT(w->casieriaDBLCB->currentText(), "CASA CENTRALA");
    EXPECT_TEXT(w->monedaDBLCB->keyValue(), "RON");
    // Unlike the cash desk, the cashiers are not preset, so the operator has to choose them.
    EXPECT_TRUE(w->casierPredatorDBLCB->keyValue().isEmpty());
    // setChecked() emits no clicked(), so the click handler is called after it. The same pair
    // appears wherever a test changes such a tick.
    w->modificaCB->setChecked(true);
    w->modificaCBClick();
    EXPECT_TRUE(w->numarEB->isEnabled());
}

// Two saves in a row from the same window: the first takes the proposed number and the second one
// typed by hand.
TEST_F(MonetarTest, SavesTheDocumentWithItsLinesRaisesTheSeriesAndPrepareTheNext)
{
    TprelMonetarFM *w = fereastra();
    // 1.287,53 needs notes and coins: 1000 + 200 + 50 + 20 + 10 + 5 + 2 + 0,50 + 0,03. The single
    // pieces also show the singular words "leu" and "ban".
    completeaza(w, QStringLiteral("1.287,53"));
    EXPECT_TEXT(linii(w), "2x500 lei=1.000,00; 1x200 lei=200,00; 1x50 lei=50,00; 1x20 lei=20,00; 1x10 lei=10,00; "
                          "1x5 lei=5,00; 2x1 leu=2,00; 1x50 bani=0,50; 3x1 ban=0,03");
    EXPECT_TEXT(w->totalLL->text(), "1.287,53");
    w->ambalajeEB->setText(QStringLiteral("37,50"));
    // The blanks at both ends are typed on purpose: the stored text is trimmed, while those inside
    // it stay.
    w->explicEB->setText(QStringLiteral("  raport Z 145  "));
    w->doccasaCB->setChecked(true);
    w->a41RB->setChecked(true);
    const auto pagini = salveaza(w);
    // One preview for the save.
    ASSERT_EQ(pagini.size(), 1);
    EXPECT_EQ(randuri(QStringLiteral(
                  "SELECT tipdoc, serie, numar, nrdoc, datadoc = CURRENT_DATE, idcasierie = %1, idcasierpredator = %2, "
                  "idcasierprimitor = %3, total::text, ambalaje::text, codvaluta, cotatva::text, explicatii, doccasa, idseriedoc = %4, "
                  "username FROM monetar")
                             .arg(idCasa)
                             .arg(idAna)
                             .arg(idIon)
                             .arg(idSerie))
                  .toStdString(),
              "M|MON|12|MON12|1|1|1|1|1287.53|37.50|RON|19.00|raport Z 145|1|1|ana");
    // Lei come before bani and larger pieces first, through the sort on the fraction and then on
    // the value.
    EXPECT_EQ(randuri(QStringLiteral("SELECT c.cupiura, c.fractie, r.bucati FROM reperemonetar r JOIN cupiura c ON "
                                     "c.idcupiura = r.idcupiura ORDER BY c.fractie, c.cupiura DESC"))
                  .toStdString(),
              "500|1|2;200|1|1;50|1|1;20|1|1;10|1|1;5|1|1;1|1|2;50|100|1;1|100|3");
    // The series now holds the number just used, and the window offers the one after it.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerie)), "12");
    // Ready for the next one: emptied, next number, the rest kept.
    EXPECT_EQ(w->ListView1->itemCount(), 0);
    EXPECT_TRUE(w->totalEB->text().isEmpty() && w->ambalajeEB->text().isEmpty() && w->explicEB->text().isEmpty());
    EXPECT_TEXT(w->numarEB->text(), "13");
    EXPECT_TEXT(w->tvaEB->text(), "19");
    EXPECT_TRUE(w->doccasaCB->isChecked());
    EXPECT_TEXT(w->casierPrimitorDBLCB->keyValue(), QString::number(idIon));

    // A number typed below the series' last one keeps the series where it is;
    // no cash-book tick stores NULL and an empty packaging box stores 0.
    completeaza(w, QStringLiteral("10"));
    w->modificaCB->setChecked(true);
    w->modificaCBClick();
    // 5 is below the 12 already reached. If the save wrote it into the series, the next documents
    // would get numbers already used.
    w->numarEB->setText(QStringLiteral("5"));
    w->doccasaCB->setChecked(false);
    salveaza(w);
    EXPECT_EQ(randuri(QStringLiteral("SELECT nrdoc, total::text, ambalaje::text, doccasa IS NULL FROM monetar WHERE numar = 5")).toStdString(),
              "MON5|10.00|0.00|1");
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerie)), "12");
}

// With the automatic breakdown off, the lines are the source and the total is worked out from
// them, the reverse of the other tests.
TEST_F(MonetarTest, ManualLinesFollowTheOperatorAndTheTotalFollowsTheLines)
{
    TprelMonetarFM *w = fereastra();
    completeaza(w, QStringLiteral("100"));
    ASSERT_EQ(w->ListView1->itemCount(), 1);
    // Switching over throws away the line made automatically and sets the total to zero, so the
    // two ways of filling the list do not mix.
    w->genereazaMonetarCB->setChecked(false);
    w->genereazaMonetarCBClick();
    EXPECT_FALSE(w->Panel1->isHidden());
    EXPECT_EQ(w->ListView1->itemCount(), 0);
    EXPECT_TEXT(w->totalEB->text(), "0,00");
    {
        ScriptedDialogs d;
        // The pieces box is still empty, so the line is refused with a message; the list below
        // starts with the next attempt.
        d.expect(QStringLiteral("Nu ati specificat bucati!"), platform::ui::Ok, QStringLiteral("Mesaj atentionare"));
        // The keys are ids of denominations, not values: 3 is the note of 100 lei, 10 the coin of
        // 10 bani and 8 the piece of 1 leu, as the lines below show.
        w->cupiuraDBLCB->setKeyValue(QStringLiteral("3"));
        w->adaugaBBClick();
    }
    w->bucatiEB->setText(QStringLiteral("4"));
    w->adaugaBBClick();
    w->cupiuraDBLCB->setKeyValue(QStringLiteral("10"));
    w->bucatiEB->setText(QStringLiteral("7"));
    w->adaugaBBClick();
    w->cupiuraDBLCB->setKeyValue(QStringLiteral("8"));
    w->bucatiEB->setText(QStringLiteral("1000"));
    w->adaugaBBClick();
    // The lines stay in the order they were added, not sorted by value: 400 + 0,70 + 1.000 =
    // 1.400,70.
    EXPECT_TEXT(linii(w), "4x100 lei=400,00; 7x10 bani=0,70; 1000x1 leu=1.000,00");
    EXPECT_TEXT(w->totalEB->text(), "1.400,70");
    // The delete works on the selected row. Without the 400 lei, both the label and the box must
    // fall to 1.000,70.
    w->ListView1->selectRow(0);
    w->Stergepozitiaselectata1Click();
    EXPECT_TEXT(w->totalLL->text(), "1.000,70");
    EXPECT_TEXT(w->totalEB->text(), "1.000,70");
    // The typed total is not what is saved: the lines are.
    w->totalEB->setText(QStringLiteral("5.000,00"));
    salveaza(w);
    // The stored total matches the two lines left, so the 5.000 typed just before was not used.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT total FROM monetar")), "1000.70");
    w->genereazaMonetarCB->setChecked(false);
    w->genereazaMonetarCBClick();
    w->bucatiEB->setText(QStringLiteral("2"));
    w->adaugaBBClick();
    // Empties the whole list at once, and the total goes back to zero with it.
    w->Golestemonetarul1Click();
    EXPECT_EQ(w->ListView1->itemCount(), 0);
    EXPECT_TEXT(w->totalEB->text(), "0,00");
}

// Every case starts from a complete document and spoils one thing, so the message can come only
// from that check.
TEST_F(MonetarTest, RefusesAnIncompleteDocumentWithItsMessage)
{
    const struct
    {
        const char *caz;
        // Spoils one field. The date is cleared with its signals blocked, so that only the check
        // itself reacts to the empty box.
        std::function<void(TprelMonetarFM *)> strica;
        const char *mesaj;
        // The button pressed in the dialog. It is No for the unknown VAT rate, because that is a
        // question and only No makes the check refuse.
        int raspuns;
    } cazuri[] = {
        {"date", [](TprelMonetarFM *w) { QSignalBlocker b(w->dataEB); w->dataEB->clear(); },
         "Nu ati completat data documentului", platform::ui::Ok},
        {"number", [](TprelMonetarFM *w) { w->numarEB->clear(); }, "Nu ati completat numarul documentului",
         platform::ui::Ok},
        {"bad number", [](TprelMonetarFM *w) { w->numarEB->setText(QStringLiteral("1a")); },
         "La numar se accepta doar numar intreg.", platform::ui::Ok},
        {"cash desk", [](TprelMonetarFM *w) { w->casieriaDBLCB->setCurrentIndex(-1); }, "Nu ati selectat CASIERIA.",
         platform::ui::Ok},
        {"currency", [](TprelMonetarFM *w) { w->monedaDBLCB->setCurrentIndex(-1); }, "Nu ati selectat MONEDA.",
         platform::ui::Ok},
        {"no lines", [](TprelMonetarFM *w) { w->ListView1->clear(); }, "Nu ati preluat nici o cupiura.",
         platform::ui::Ok},
        {"VAT text", [](TprelMonetarFM *w) { w->tvaEB->setText(QStringLiteral("x9")); },
         "TVA-ul trebuie sa fie numeric !", platform::ui::Ok},
        {"VAT empty", [](TprelMonetarFM *w) { w->tvaEB->setText(QStringLiteral("  ")); },
         "TVA-ul nu are completata valoarea !", platform::ui::Ok},
        {"VAT unknown", [](TprelMonetarFM *w) { w->tvaEB->setText(QStringLiteral("24")); },
         "Cota de TVA completata ne se regaseste", platform::ui::No},
        {"hand-over", [](TprelMonetarFM *w) { w->casierPredatorDBLCB->setCurrentIndex(-1); },
         "Nu ati selectat CASIER-ul PREDATOR.", platform::ui::Ok},
        {"receiving", [](TprelMonetarFM *w) { w->casierPrimitorDBLCB->setCurrentIndex(-1); },
         "Nu ati selectat CASIER-ul PRIMITOR.", platform::ui::Ok},
    };
    TprelMonetarFM *w = fereastra();
    for (const auto &c : cazuri) {
        // Puts back what the round before spoiled. The currency comes before completeaza(), which
        // breaks the amount down again and so also restores the lines cleared by one of the cases.
        w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
        w->casieriaDBLCB->setKeyValue(QString::number(idCasa));
        completeaza(w, QStringLiteral("25"));
        w->numarEB->setText(QStringLiteral("12"));
        c.strica(w);
        ScriptedDialogs d;
        d.expect(QString::fromLatin1(c.mesaj), c.raspuns);
        EXPECT_FALSE(w->verificaDateMonetar()) << c.caz;
        // Makes sure that the message really was shown; a silent refusal is not enough.
        d.verify();
        // The date is put back after the check, again without its signals; completeaza() does not
        // set it.
        QSignalBlocker b(w->dataEB);
        w->dataEB->setText(azi);
    }
    // A rate the table does not know is saved as typed when the operator says so.
    completeaza(w, QStringLiteral("25"));
    w->tvaEB->setText(QStringLiteral("24"));
    {
        ScriptedDialogs d;
        // The same unknown rate as in the loop, now confirmed: Yes lets the save go on.
        d.answerYes(QStringLiteral("Cota de TVA preluata este CORECTA ?"));
        salveaza(w);
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT cotatva FROM monetar")), "24.00");
}

// The failure is caused inside the database, part of the way through the save, and then removed to
// show that the same window can still save.
TEST_F(MonetarTest, AFailedSaveLeavesNothingAndKeepsTheWindowAsItWas)
{
    TprelMonetarFM *w = fereastra();
    completeaza(w, QStringLiteral("65,50"));
    // The trigger refuses the lines, not the document itself. An empty monetar table afterwards
    // therefore shows that the document row was rolled back with them. The body is a quoted
    // string, so the quotes inside it are doubled.
    company.exec(QStringLiteral(
        "CREATE FUNCTION refuza() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE EXCEPTION ''refuzat''; END';"
        "CREATE TRIGGER refuza BEFORE INSERT ON reperemonetar FOR EACH ROW EXECUTE FUNCTION refuza()"));
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Eroare la salvarea monetarului!"), platform::ui::Ok, QStringLiteral("Error"));
        EXPECT_TRUE(salveaza(w).isEmpty());
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM monetar")), "0");
    // The number was not used up: the series still stands at 11.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerie)), "11");
    // 65,50 as 50 + 10 + 5 + 0,50, so the operator does not have to enter anything again.
    EXPECT_EQ(w->ListView1->itemCount(), 4);
    EXPECT_TEXT(w->numarEB->text(), "12");
    company.exec(QStringLiteral("DROP TRIGGER refuza ON reperemonetar"));
    // Nothing is filled in again before this second try; the four lines stored come from what the
    // window kept.
    salveaza(w);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM reperemonetar")), "4");
}

TEST_F(MonetarTest, WithoutATakingsSeriesTheSeriesWindowOpensAndTheDateIsLeftEmpty)
{
    company.exec(QStringLiteral("DELETE FROM seriedoc WHERE tipfactura = 'M'"));
    int ferestre = 0;
    // Cancels the series window and counts it, so no series is defined and the entry window has no
    // number to offer.
    testsupport::ModalHookGuard hook([&](QDialog *) {
        ++ferestre;
        return int(QDialog::Rejected);
    });
    ScriptedDialogs d;
    d.expect(QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru MONETARE!"));
    TprelMonetarFM *w = fereastra();
    // Checked before the boxes: the message must have come while the window was opening.
    d.verify();
    EXPECT_EQ(ferestre, 1);
    EXPECT_TRUE(w->dataEB->text().isEmpty());
    EXPECT_TRUE(w->numarEB->text().isEmpty());
}

// Writes the document as a PDF and gives back its text. It needs the pdftotext program on the
// machine. The temporary folder goes away on return, together with the file.
QString textPdf(const platform::report::Document &document, const QString &nume)
{
    QTemporaryDir dir;
    const QString cale = dir.filePath(nume);
    platform::report::writePdf(document, cale);
    // When this variable names a folder, a copy stays there to be looked at. QFile::copy() does
    // not overwrite, so an older copy of the same name has to be removed first.
    const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
    if (!pastrare.isEmpty())
        QFile::copy(cale, QDir(pastrare).filePath(nume));
    // The layout option keeps texts that stand side by side on the same line, and the "-" sends
    // the result to the standard output, from where it is read.
    const auto rez = platform::host::runAndWait(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cale, QStringLiteral("-")});
    return QString::fromUtf8(rez.standardOutput);
}

TEST_F(MonetarTest, PrintsOneCopyOrTwoSideBySide)
{
    // The currency may already be in the table; the insert then does nothing instead of failing.
    company.exec(QStringLiteral("INSERT INTO valuta (codvaluta, descrvaluta, ordine) VALUES ('EUR', 'Euro', 2) ON CONFLICT DO NOTHING"));
    // Euro pieces for the second document: 140 is made of one 100 and two 20.
    company.exec(QStringLiteral("INSERT INTO cupiura (idcupiura, codvaluta, cupiura, fractie, moneda, factor, ordine) "
                                "VALUES (101, 'EUR', 100, 1, 'euro', 1, 1), (102, 'EUR', 20, 1, 'euro', 1, 2)"));
    TprelMonetarFM *w = fereastra();
    // Typed with a single decimal; it is stored and printed as 1.505,50.
    completeaza(w, QStringLiteral("1.505,5"));
    w->explicEB->setText(QStringLiteral("predare tura"));
    w->a41RB->setChecked(true);
    testsupport::salveazaPoza(w);
    auto pagini = salveaza(w);
    ASSERT_EQ(pagini.size(), 1);
    // simplified() turns the runs of blanks that the layout leaves into single ones, so a line
    // such as "3 buc X 500 lei = 1.500,00" can be found whole.
    QString text = textPdf(pagini.first(), QStringLiteral("monetar-1.pdf")).simplified();
    EXPECT_EQ(text.count(QStringLiteral("MONETAR")), 1) << text.toStdString();
    for (const char *t : {"FIRMA MEA SRL", "RO999", "Seria MON numar 12", "CASA CENTRALA", "3 buc X 500 lei = 1.500,00",
                          "1 buc X 5 lei = 5,00", "1 buc X 50 bani = 0,50", "1.505,50", "RON", "predare tura",
                          "POPESCU ANA", "IONESCU ION"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(t))) << t << "\n" << text.toStdString();

    // Two copies, in a foreign currency.
    w->a42RB->setChecked(true);
    // The currency goes first, because completeaza() breaks the amount down with the pieces of the
    // currency chosen at that moment.
    w->monedaDBLCB->setKeyValue(QStringLiteral("EUR"));
    completeaza(w, QStringLiteral("140"));
    pagini = salveaza(w);
    // Still one document for both copies: they are counted by the texts that appear twice.
    ASSERT_EQ(pagini.size(), 1);
    text = textPdf(pagini.first(), QStringLiteral("monetar-2.pdf"));
    EXPECT_EQ(text.count(QStringLiteral("MONETAR")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Seria MON numar 13")), 2);
    EXPECT_EQ(text.count(QStringLiteral("EUR")), 2);
    // The lines come to 100,00 and 40,00, so this text is found only where the total stands, once
    // in each copy.
    EXPECT_EQ(text.count(QStringLiteral("140,00")), 2);
}

// Follows three takings through the list, the cash book and the delete. The steps build on each
// other: the document of 45 lei is put into the cash book, taken out and then deleted, always as
// the selected row.
TEST_F(MonetarTest, TheListShowsThePeriodsTakingsAndPutsThemIntoAndOutOfTheCashBook)
{
    // Inserted after CASA CENTRALA, yet its name puts it first in the filter, which is what the
    // check on the first cash desk relies on.
    const int punct = company.insertRow(QStringLiteral("casierie"), {{"dencasierie", "A PUNCT LUCRU"}}, "idcasierie").toInt();
    // Option 26 off and nothing in the period: no cash-desk filter, no register column.
    TmonetarVechiFM *l = monetarVechiFM();
    l->show();
    EXPECT_TRUE(l->casierieDBLCB->isHidden());
    EXPECT_TRUE(l->DBGrid1->isColumnHidden(TmonetarVechiFM::colRegCasa));

    TprelMonetarFM *w = fereastra();
    completeaza(w, QStringLiteral("300"));
    // Two cash desks are open here, so each document states its own.
    w->casieriaDBLCB->setKeyValue(QString::number(idCasa));
    w->doccasaCB->setChecked(true);
    salveaza(w);
    completeaza(w, QStringLiteral("45"));
    w->casieriaDBLCB->setKeyValue(QString::number(idCasa));
    w->doccasaCB->setChecked(false);
    salveaza(w);
    completeaza(w, QStringLiteral("7"));
    w->casieriaDBLCB->setKeyValue(QString::number(punct));
    // The cash-book tick is still off from the document before, so this one is not in the cash
    // book either.
    salveaza(w);
    const QString idFaraRegistru = company.scalar(QStringLiteral("SELECT idmonetar FROM monetar WHERE total = 45"));

    // A period with takings brings the filter; "TOATE" unticked and no cash
    // desk chosen lists the first cash desk of the filter.
    l->perioadaSchimbata();
    // The window was opened while the period was empty, so only the period handler above can bring
    // the filter and the column up.
    EXPECT_FALSE(l->casierieDBLCB->isHidden());
    EXPECT_FALSE(l->DBGrid1->isColumnHidden(TmonetarVechiFM::colRegCasa));
    l->casierieDBLCB->setCurrentIndex(-1);
    l->afiseazaBBClick();
    // Only the 7 lei document belongs to that cash desk.
    ASSERT_EQ(l->monetarVechiQ->recordCount(), 1);
    EXPECT_TEXT(l->monetarVechiQ->field(QStringLiteral("dencasierie")).asString(), "A PUNCT LUCRU");
    l->casierieCB->setChecked(true);
    l->afiseazaBBClick();
    ASSERT_EQ(l->monetarVechiQ->recordCount(), 3);
    EXPECT_EQ(randuri(QStringLiteral("SELECT nrdoc, COALESCE(doccasa, 0) FROM monetar ORDER BY idmonetar")).toStdString(),
              "MON12|1;MON13|0;MON14|0");

    // The cash book offers the currencies of payments and other documents.
    DateAltDocPlata bancar;
    // Its one purpose is to put RON among the currencies of the cash book. It is a bank document,
    // so its 1 leu does not enter the cash total, which stays at 300.
    bancar.document.dataSql = QDate::currentDate().toString(Qt::ISODate);
    bancar.document.codValuta = QStringLiteral("RON");
    bancar.document.valoare = 1.0;
    bancar.document.docBanca = 1;
    SalvareAltDocPlata::salveaza(company.fixture(), bancar);
    // Opens the cash book for today and reads the last row, in the column after the collections.
    // The window is closed at the end, so that the next call shows it afresh with the changed
    // documents.
    auto totalCarteCasa = [&] {
        TregistruCasaFM *r = registruCasaFM();
        r->dataStartEB->setText(azi);
        r->dataFinalEB->setText(azi);
        r->show();
        r->valutaDBLCB->setKeyValue(QStringLiteral("RON"));
        r->afiseazaBBClick();
        const QString sold = r->ListView1->text(r->ListView1->itemCount() - 1, TregistruCasaFM::colIncasare + 1);
        r->close();
        return sold;
    };
    EXPECT_TEXT(totalCarteCasa(), "300,00");

    // The menu entries and the calls below work on the current row, so the 45 lei document must be
    // selected first.
    ASSERT_TRUE(l->monetarVechiQ->locate(QStringLiteral("idmonetar"), idFaraRegistru.toInt()));
    // Just one of the two entries is shown, depending on whether the document is already in the
    // cash book.
    EXPECT_TRUE(l->AdaugamonetarulinRegistruldeCasa1->isVisible());
    EXPECT_FALSE(l->NUadaugamonetarulinRegistrudeCasa1->isVisible());
    l->seteazaInRegistrulDeCasa(true);
    // The change loads the list again, and the selection must stay on the same document, or the
    // next call would act on another.
    EXPECT_TEXT(l->monetarVechiQ->field(QStringLiteral("idmonetar")).asString(), idFaraRegistru);
    EXPECT_TEXT(l->monetarVechiQ->field(QStringLiteral("x")).asString().trimmed(), "X");
    EXPECT_TRUE(l->NUadaugamonetarulinRegistrudeCasa1->isVisible());
    // 300 + 45: the cash book picks up the takings with the flag set.
    EXPECT_TEXT(totalCarteCasa(), "345,00");
    l->seteazaInRegistrulDeCasa(false);
    // Taking a document out stores NULL, not 0, the same as saving it without the tick.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT doccasa IS NULL FROM monetar WHERE idmonetar = ") + idFaraRegistru), "1");
    EXPECT_TEXT(totalCarteCasa(), "300,00");

    // Deleting takes the lines along and leaves the series where it was.
    l->stergeMonetarulSelectatMIClick();
    EXPECT_EQ(l->monetarVechiQ->recordCount(), 2);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM reperemonetar WHERE idmonetar = ") + idFaraRegistru), "0");
    // The three saves used 12, 13 and 14. Deleting 13 leaves a gap and does not give the number
    // back.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerie)), "14");

    // The preview of the selected document, in the chosen layout.
    l->monetarVechiQ->first();
    l->a41RB->setChecked(true);
    QList<platform::report::Document> pagini;
    {
        // The same collecting of previews as in salveaza(), repeated here because the preview is
        // opened from the list and not by a save.
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
                pagini << p->document();
            return int(QDialog::Accepted);
        });
        l->vizualizBBClick();
    }
    ASSERT_EQ(pagini.size(), 1);
    EXPECT_TRUE(textPdf(pagini.first(), QStringLiteral("monetar-lista.pdf")).contains(QStringLiteral("Seria MON numar 12")));
    testsupport::salveazaPoza(l);
}

} // namespace
