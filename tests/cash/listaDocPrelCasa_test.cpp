// The list of other cash and bank documents: what is left to pay on each
// document and its colour, payments taken through the floating panel with
// their register flags, deletes, filters and scanned files.
#include "fixturaIncasari.h"
#include "support/poza.h"

#include "app/ataseazaDocumentScanat.h"
#include "cash/alteDocPlataSalvare.h"
#include "cash/listaDocPrelCasa.h"
#include "platform/db/dberror.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>

using testsupport::ScriptedDialogs;

namespace {

// culoareRand() must return these very values, since lista() compares with them to turn a row's
// colour into a word. The green is spelled out because Qt::green is the brighter (0, 255, 0).
const QColor rosu = Qt::red;
const QColor verde = QColor(0, 128, 0);
const QColor negru = Qt::black;
// Worn by the rows that are themselves payments of another document in the list.
const QColor albastruVerde = QColor(0, 128, 128);

// The helpers follow the operator's path: document() stores a row, fereastra() loads the list for
// today, selecteaza() moves to a row, plata() pays it through the panel and lista() turns the rows
// shown into text. Tests then compare that text or query the tables directly.
class ListaDocPrelCasaTest : public IncasariTest
{
protected:
    // The base fixture goes first, because the company database used below comes from it.
    void SetUp() override
    {
        IncasariTest::SetUp();
        principalFM()->registreBancaActive = true;
        // A known account for the group filters: its code and name are what the filter test
        // searches by. document() takes the group with the lowest id.
        company.exec(QStringLiteral("INSERT INTO grupa (codgrupa, dengrupa) VALUES ('5121 A', 'Banca in lei')"));
    }
    // The flag sits on the main window object, not on the fixture, so it is put back here to keep
    // it from reaching later tests.
    void TearDown() override
    {
        principalFM()->registreBancaActive = false;
        IncasariTest::TearDown();
    }

    // An other cash or bank document through its save; `casa`: a cash-book
    // line, else a bank one.
    int document(const QString &serie, int operatiune, double valoare, bool casa, const QVariant &modPlata = {},
                 int idClient = 0)
    {
        // Operation 1 makes a collection and 2 a payment, as the link texts in the tests show. The
        // same number is given for the bank direction, and exactly one of the two register flags
        // is set.
        DateAltDocPlata d;
        d.document.idOperatiune = operatiune;
        d.document.idOperatiuneBanca = operatiune;
        d.document.tipDoc = QStringLiteral("BF");
        d.document.serieDoc = serie;
        d.document.descriere = QStringLiteral("doc ") + serie;
        d.document.dataSql = QDate::currentDate().toString(Qt::ISODate);
        d.document.codValuta = QStringLiteral("RON");
        d.document.valoare = valoare;
        // With no client given, the document goes to the fixture's own company; the filter test
        // passes others.
        d.document.idFirma = idClient > 0 ? idClient : idFirma;
        d.document.idGrupa = company.scalar(QStringLiteral("SELECT min(idgrupa) FROM grupa")).toInt();
        // The default is an invalid QVariant, that is, a document without a payment method.
        d.document.codModPlata = modPlata;
        if (casa)
            d.document.docCasa = 1;
        else
            d.document.docBanca = 1;
        return SalvareAltDocPlata::salveaza(company.fixture(), d).idDocument;
    }

    // The same window may already be open from an earlier call. Showing it again would then not
    // load anything, so the list is refreshed by hand. The dates are set first because both ways
    // read the period from these boxes.
    TlistaDocPrelCasaFM *fereastra()
    {
        TlistaDocPrelCasaFM *w = listaDocPrelCasaFM();
        w->dataStartEB->setText(azi);
        w->dataFinalEB->setText(azi);
        if (!w->isVisible())
            w->show();
        else
            w->afiseazaLista();
        return w;
    }

    // Selects the document of that series in the list.
    void selecteaza(TlistaDocPrelCasaFM *w, const QString &serie)
    {
        // A failed ASSERT in a helper only leaves the helper: the calling test goes on, with the
        // cursor not on the wanted row.
        ASSERT_TRUE(w->listaDocQR->locate(QStringLiteral("seriedoc"), serie)) << serie.toStdString();
        // Called by hand so that the panels that depend on the selected row, such as its payments,
        // follow the new position.
        w->listaDocDSDataChange();
    }

    // A payment taken through the panel: method, value, series, the ticks.
    void plata(TlistaDocPrelCasaFM *w, const QString &serieDoc, const QString &valoare, int modPlata = 3,
               int bifaCasa = -1, int bifaBanca = -1)
    {
        // The two tick parameters have three states: -1 leaves the tick as the payment method set
        // it, 0 clears it and 1 sets it.
        selecteaza(w, serieDoc);
        w->preiaPlata();
        ASSERT_FALSE(w->Panel2->isHidden());
        // The method goes before the ticks, because choosing it ticks the registers by its own
        // flags and would overwrite a tick set earlier.
        w->modPlataDBLCB->setKeyValue(QString::number(modPlata));
        if (bifaCasa >= 0)
            w->seteazaBifaCasa(bifaCasa == 1);
        if (bifaBanca >= 0)
            w->seteazaBifaBanca(bifaBanca == 1);
        w->valDocPlataEB->setText(valoare);
        // The series is built from the value, so a payment of 300 can be found as OP300. Two
        // payments of the same value in one test share a series.
        w->serieDocPlataEB->setText(QStringLiteral("OP") + valoare);
        w->dataDocPlataEB->setText(azi);
        w->salveazaPlata();
        // The panel closes after a failed save too, so this alone does not prove that the payment
        // was stored; the tests look at the rows for that.
        EXPECT_TRUE(w->Panel2->isHidden());
    }

    // Series, rest and link of every row, with the row's colour.
    static QString lista(TlistaDocPrelCasaFM *w)
    {
        // One row gives for example "D1 500 rosu", and a payment row adds its link in square
        // brackets. Rows are read by index, so the cursor, and with it the selected document,
        // stays where it was.
        QStringList r;
        platform::Query *q = w->listaDocQR;
        for (int i = 0; i < q->recordCount(); ++i) {
            const QColor c = w->culoareRand(i);
            // A colour outside the four known ones is written by its own name, so a failed
            // comparison shows which colour came.
            const QString culoare = c == rosu ? QStringLiteral("rosu")
                : c == verde                   ? QStringLiteral("verde")
                : c == negru                   ? QStringLiteral("negru")
                : c == albastruVerde           ? QStringLiteral("teal")
                                               : c.name();
            auto camp = [&](const char *n) { return q->fieldAt(i, q->fieldIndex(QLatin1String(n))).asString(); };
            // A payment row has no rest of its own and shows "-", which keeps it apart from a paid
            // document, whose rest is 0.
            r << camp("seriedoc") + QLatin1Char(' ') + (camp("restplata").isEmpty() ? QStringLiteral("-") : camp("restplata"))
                    + QLatin1Char(' ') + culoare
                    + (camp("legatura").isEmpty() ? QString() : QStringLiteral(" [") + camp("legatura") + QLatin1Char(']'));
        }
        return r.join(QStringLiteral("; "));
    }
};

// The documents differ in what counts as paid: D1 and D2 depend on payments, while D3 and D5 owe
// nothing from the start as cash lines without a method or with a cash one. D4 shows that the cash
// flag is not enough when the method is a bank one.
TEST_F(ListaDocPrelCasaTest, RestToPayAndColoursFollowThePaymentsTakenInThePanel)
{
    document(QStringLiteral("D1"), 1, 1000, false);
    document(QStringLiteral("D2"), 2, 500, false);
    document(QStringLiteral("D3"), 1, 200, true);                 // cash, no method: paid on the spot
    document(QStringLiteral("D4"), 2, 150, true, 3);              // cash line, but a bank method
    document(QStringLiteral("D5"), 1, 80, true, 2);               // cash method
    TlistaDocPrelCasaFM *w = fereastra();
    // Before any payment the list holds the documents only. Each payment later adds a row of its
    // own, so the comparison below has eight.
    EXPECT_EQ(w->listaDocQR->recordCount(), 5);

    // D1 is paid in two parts, 1000 - 300 - 200 = 500, and stays red. D2 is paid in full and turns
    // green.
    plata(w, QStringLiteral("D1"), QStringLiteral("300"));
    plata(w, QStringLiteral("D1"), QStringLiteral("200"));
    plata(w, QStringLiteral("D2"), QStringLiteral("500"));
    // The list stays on the paid document, whose payments show below.
    EXPECT_TEXT(w->listaDocQR->field(QStringLiteral("seriedoc")).asString(), "D2");
    selecteaza(w, QStringLiteral("D1"));
    // Payments of D1 only; the one of D2 is left out.
    EXPECT_EQ(w->platiIncasariQR->recordCount(), 2);
    testsupport::salveazaPoza(w);

    const QString data = QDate::currentDate().toString(Qt::ISODate);
    // The link names the operation of the paid document, its series and its date in ISO form. The
    // payment's own description, checked further down, holds the date as typed in the box.
    const QString legatura1 = QStringLiteral(" teal [Incasare la documentul D1/") + data + QStringLiteral("]");
    const QString legatura2 = QStringLiteral(" teal [Plata la documentul D2/") + data + QStringLiteral("]");
    QStringList asteptat = {QStringLiteral("D1 500 rosu"),      QStringLiteral("D2 0 verde"),
                            QStringLiteral("D3 0 verde"),       QStringLiteral("D4 150 negru"),
                            QStringLiteral("D5 0 verde"),       QStringLiteral("OP300 -") + legatura1,
                            QStringLiteral("OP200 -") + legatura1, QStringLiteral("OP500 -") + legatura2};
    // Both sides are sorted, as only the content of the rows is checked here. The split works
    // because "; " does not occur inside a row.
    QStringList avem = lista(w).split(QStringLiteral("; "));
    std::sort(avem.begin(), avem.end());
    std::sort(asteptat.begin(), asteptat.end());
    EXPECT_TEXT(avem.join(QStringLiteral("; ")), asteptat.join(QStringLiteral("; ")));

    // The payment rows: method 3 is a bank method, so only the bank register,
    // in the document's own direction, with the chosen account panel shown.
    EXPECT_TEXT(randuri(QStringLiteral(
                    "SELECT p.seriedoc, p.valoare, COALESCE(p.doccasa::text, '-'), COALESCE(p.docbanca::text, '-'), "
                    "COALESCE(p.idoperatiunebanca::text, '-'), p.codmodplata, p.descrieredoc, d.seriedoc, "
                    "p.idfirma = d.idfirma, p.idgrupa = d.idgrupa, p.tipdoc IS NULL FROM alte_doc_plata p JOIN "
                    "alte_doc_plata d ON d.idaltedocplata = p.i_idaltedocplata WHERE p.seriedoc = 'OP300'")),
                QStringLiteral("OP300|300|-|1|1|3| D1/") + azi + QStringLiteral("|D1|1|1|1"));
}

// Four documents are paid with different ticks, then the same window is used to check how the
// method drives the ticks, the account panel and the captions.
TEST_F(ListaDocPrelCasaTest, RegisterTicksDecideTheFlagsAndDirectionOfThePayment)
{
    struct Caz
    {
        // Shown by SCOPED_TRACE, so a failure names its case.
        const char *descriere;
        int operatiune; // of the document
        int casa;
        int banca;
        // The stored flags and bank direction, with "-" for NULL.
        const char *randuri; // doccasa|docbanca|idoperatiunebanca
    };
    // With the bank tick alone the payment keeps the document's direction: 2 gives 2. With both
    // ticks the bank direction is the opposite one, 2 gives 1 and 1 gives 2. With the cash tick
    // alone neither the bank flag nor a bank direction is stored.
    const Caz cazuri[] = {
        {"payment document, bank tick only", 2, 0, 1, "-|1|2"},
        {"payment document, both ticks", 2, 1, 1, "1|1|1"},
        {"collection document, both ticks", 1, 1, 1, "1|1|2"},
        {"cash tick only", 1, 1, 0, "1|-|-"},
    };
    int n = 0;
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.descriere);
        // Series X1 to X4, one for each case, so that selecteaza() finds the document of this
        // round; X1 is used again at the end.
        const QString serie = QStringLiteral("X%1").arg(++n);
        document(serie, c.operatiune, 100, false);
        TlistaDocPrelCasaFM *w = fereastra();
        plata(w, serie, QStringLiteral("40"), 3, c.casa, c.banca);
        // Every round pays 40 and so stores another OP40. The highest id picks the one just saved.
        EXPECT_TEXT(randuri(QStringLiteral("SELECT COALESCE(doccasa::text, '-'), COALESCE(docbanca::text, '-'), "
                                           "COALESCE(idoperatiunebanca::text, '-') FROM alte_doc_plata WHERE "
                                           "seriedoc = 'OP40' ORDER BY idaltedocplata DESC LIMIT 1")),
                    c.randuri);
    }

    // A method's flags tick the registers; the bank tick shows the account panel.
    TlistaDocPrelCasaFM *w = fereastra();
    // Only opens the panel: nothing is saved from here on, the ticks are just watched. The window
    // is the one last used in the loop, with its list loaded again.
    w->preiaPlata();
    w->modPlataDBLCB->setKeyValue(QStringLiteral("2"));
    EXPECT_TRUE(w->bifaCasa());
    EXPECT_FALSE(w->bifaBanca());
    // isHidden() tells whether the panel itself was hidden, whatever the state of the window
    // around it.
    EXPECT_TRUE(w->bancaPanel->isHidden());
    w->modPlataDBLCB->setKeyValue(QStringLiteral("3"));
    EXPECT_FALSE(w->bifaCasa());
    EXPECT_TRUE(w->bifaBanca());
    EXPECT_FALSE(w->bancaPanel->isHidden());
    // A click on the list captions it for a payment document with the cash tick off.
    selecteaza(w, QStringLiteral("X1"));
    // The panel is still open, so selecting X1 lets the captions follow a document of operation 2.
    // The bank line takes its direction, PLATA, and the cash line the opposite one.
    w->seteazaBifaCasa(false);
    EXPECT_TEXT(w->registruCasaBancaLV->item(0)->text(0), "Registru CASA INCASARE");
    EXPECT_TEXT(w->registruCasaBancaLV->item(1)->text(0), "Registru BANCA PLATA");
}

// The save fails on purpose through an empty date, after the panel has been opened in the normal
// way.
TEST_F(ListaDocPrelCasaTest, APaymentThatCannotBeStoredWritesNothing)
{
    document(QStringLiteral("D1"), 1, 1000, false);
    TlistaDocPrelCasaFM *w = fereastra();
    selecteaza(w, QStringLiteral("D1"));
    w->preiaPlata();
    // The value box is preset with what is left to pay.
    EXPECT_TEXT(w->valDocPlataEB->text(), "1000");
    w->dataDocPlataEB->clear();
    ScriptedDialogs d;
    d.expect(QStringLiteral("Eroare la salvarea documentului!"), platform::ui::Ok, QStringLiteral("Mesaj atentionare"));
    // The operator sees the message first and the exception still reaches the caller, so code that
    // calls salveazaPlata() must be ready for it.
    EXPECT_ANY_THROW(w->salveazaPlata());
    // The one row left is D1 itself.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM alte_doc_plata")), "1");
    EXPECT_TRUE(w->Panel2->isHidden());
}

// The setting for several cash books is on while no cash desk exists, which is the only reason the
// window asks anything here.
TEST_F(ListaDocPrelCasaTest, SeveralCashBooksWithoutCashDeskAskThreeTimesThenOffer)
{
    // Changed before the window is opened, so that the window works with the option on.
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 1 WHERE idsetaridiverse = 26"));
    document(QStringLiteral("D1"), 1, 1000, false);
    TlistaDocPrelCasaFM *w = fereastra();
    selecteaza(w, QStringLiteral("D1"));
    int ferestre = 0;
    // Takes the place of each modal window that would wait for the operator: it counts it and
    // closes it as cancelled. No cash desk gets defined, so the question comes back.
    testsupport::ModalHookGuard hook([&](QDialog *) {
        ++ferestre;
        return int(QDialog::Rejected);
    });
    ScriptedDialogs d;
    for (int i = 0; i < 3; ++i)
        d.expect(QStringLiteral("Nu ati definit nici o casierie."));
    // Asked after the third refusal. Yes lets the payment go on without a cash desk.
    d.answerYes(QStringLiteral("Continuati sa preluati fara sa definiti mai multe Registre de Casa ?"));
    w->preiaPlata();
    d.verify();
    EXPECT_EQ(ferestre, 3);
    // The answer turns the option off in the window, so the save below asks for no cash desk.
    EXPECT_EQ(w->optiuneMaiMulteCasierii, 0);
    w->modPlataDBLCB->setKeyValue(QStringLiteral("2"));
    w->dataDocPlataEB->setText(azi);
    // The value box is not filled here: preiaPlata() has preset it with what is left to pay.
    w->salveazaPlata();
    // The payment is a cash one (method 2) and still has no cash desk. The condition leaves out
    // D1, which is linked to no other document.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT COALESCE(idcasierie::text, '-'), doccasa FROM alte_doc_plata WHERE "
                                       "i_idaltedocplata IS NOT NULL")),
                "-|1");
}

// Goes from no payments, through a refused delete and the delete of one payment, to the delete of
// the document with the payment left. Each step counts the rows that the next one starts from.
TEST_F(ListaDocPrelCasaTest, DeletingADocumentTakesItsPaymentsAndAsksOnlyWhenThereAreSome)
{
    document(QStringLiteral("D1"), 1, 1000, false);
    document(QStringLiteral("D2"), 1, 300, false);
    TlistaDocPrelCasaFM *w = fereastra();
    plata(w, QStringLiteral("D1"), QStringLiteral("400"));
    plata(w, QStringLiteral("D1"), QStringLiteral("600"));
    // Inserted directly, since only the row matters here; it is used by the last check.
    company.exec(QStringLiteral("INSERT INTO alte_doc_platascanate (idaltedocplata, calefisier) SELECT idaltedocplata, "
                                "'/tmp/d1.pdf' FROM alte_doc_plata WHERE seriedoc = 'D1'"));

    // No payments: no question.
    selecteaza(w, QStringLiteral("D2"));
    // No dialog is scripted in this part, as none is expected.
    w->stergeDocument();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM alte_doc_plata WHERE seriedoc = 'D2'")), "0");

    selecteaza(w, QStringLiteral("D1"));
    {
        ScriptedDialogs d;
        d.answerNo(QStringLiteral("Documentul selectat are plati/incasari specificate!"));
        w->stergeDocument();
    }
    // D1 with its two payments: after No nothing is deleted.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM alte_doc_plata")), "3");

    // One payment row from the payments grid.
    selecteaza(w, QStringLiteral("D1"));
    // stergePlata() works on the current row of the payments grid, so the cursor must be on OP400
    // first.
    ASSERT_TRUE(w->platiIncasariQR->locate(QStringLiteral("seriedoc"), QStringLiteral("OP400")));
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Documentul de incasare/plata selectat va fi sters!"));
        w->stergePlata();
    }
    // Only the chosen payment goes. Sorting inside string_agg makes the text the same on every
    // run.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(seriedoc, ',' ORDER BY seriedoc) FROM alte_doc_plata")),
              "D1,OP600");
    EXPECT_EQ(w->platiIncasariQR->recordCount(), 1);

    // One payment is left, so the question is asked again, this time with Yes.
    selecteaza(w, QStringLiteral("D1"));
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Documentul selectat are plati/incasari specificate!"));
        w->stergeDocument();
    }
    // Only D1 was named in the delete; its payment OP600 goes with it.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM alte_doc_plata")), "0");
    EXPECT_TRUE(w->listaDocQR->isEmpty());
    // The scans of a deleted document stay.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM alte_doc_platascanate")), "1");
}

// Each filter is ticked, tried and unticked in turn, so that one case does not narrow the next.
// Matching ignores letter case throughout.
TEST_F(ListaDocPrelCasaTest, FiltersTreatBlanksAsWildcardsExceptInTheSeries)
{
    // Both names hold the words ABC and SRL, in opposite order. "abc srl" finds only the first: a
    // blank stands for any text between the words, but their order counts.
    const int abc = company.insertRow(QStringLiteral("firma"), {{"denfirma", "ABC TRADE SRL"}}, "idfirma").toInt();
    const int srl = company.insertRow(QStringLiteral("firma"), {{"denfirma", "SRL ABC"}}, "idfirma").toInt();
    // The series differ by a blank only. Searching "a 1" must find just the first, while "1" finds
    // both.
    document(QStringLiteral("A 1"), 1, 10, false, {}, abc);
    document(QStringLiteral("A1"), 2, 20, false, {}, srl);
    // Left with the fixture's company, so neither of the company searches finds it.
    document(QStringLiteral("B 2"), 2, 30, true);
    struct Caz
    {
        // Pointers to members, so that one loop can drive any pair of tick box and text box of the
        // window.
        QCheckBox *TlistaDocPrelCasaFM::*bifa;
        QLineEdit *TlistaDocPrelCasaFM::*caseta;
        const char *text;
        const char *serii;
    };
    const Caz cazuri[] = {
        {&TlistaDocPrelCasaFM::firmaCB, &TlistaDocPrelCasaFM::firmaEB, "abc srl", "A 1"},
        {&TlistaDocPrelCasaFM::firmaCB, &TlistaDocPrelCasaFM::firmaEB, "abc", "A 1,A1"},
        {&TlistaDocPrelCasaFM::serieDocCB, &TlistaDocPrelCasaFM::serieDocEB, "a 1", "A 1"},
        {&TlistaDocPrelCasaFM::serieDocCB, &TlistaDocPrelCasaFM::serieDocEB, "1", "A 1,A1"},
        {&TlistaDocPrelCasaFM::codGrupaCB, &TlistaDocPrelCasaFM::codGrupaEB, "5121 a", "A 1,A1,B 2"},
        {&TlistaDocPrelCasaFM::denumireGrupaCB, &TlistaDocPrelCasaFM::denumireGrupaEB, "banca lei", "A 1,A1,B 2"},
        {&TlistaDocPrelCasaFM::denumireGrupaCB, &TlistaDocPrelCasaFM::denumireGrupaEB, "casa", ""},
        // Text typed to break out of the pattern is only text.
        {&TlistaDocPrelCasaFM::firmaCB, &TlistaDocPrelCasaFM::firmaEB, "x') OR 1=1 --", ""},
    };
    TlistaDocPrelCasaFM *w = fereastra();
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.text);
        (w->*c.bifa)->click();
        // The text box opens only with its tick. The click at the end of the round closes it
        // again, and the old text left in it no longer filters.
        EXPECT_TRUE((w->*c.caseta)->isEnabled());
        (w->*c.caseta)->setText(QString::fromUtf8(c.text));
        w->afiseazaLista();
        QStringList serii;
        for (int i = 0; i < w->listaDocQR->recordCount(); ++i)
            serii << w->listaDocQR->fieldAt(i, w->listaDocQR->fieldIndex(QStringLiteral("seriedoc"))).asString();
        // The expected series are written in sorted order.
        serii.sort();
        EXPECT_TEXT(serii.join(QLatin1Char(',')), c.serii);
        (w->*c.bifa)->click();
        EXPECT_FALSE((w->*c.caseta)->isEnabled());
    }
    // The operation filter chooses the first operation when ticked.
    w->operatiuneCB->click();
    // Ticking alone already chooses a value, so the filter never starts without an operation.
    EXPECT_TEXT(w->operatiuneDBLCB->keyValue(), "1");
    w->operatiuneDBLCB->setKeyValue(QStringLiteral("2"));
    w->afiseazaLista();
    // Operation 2 was given to A1 and B 2.
    EXPECT_EQ(w->listaDocQR->recordCount(), 2);
}

// Only the link between document and file is handled: the test never creates a file at the path it
// gives.
TEST_F(ListaDocPrelCasaTest, ScansAreAttachedShownAndDetachedWithoutTouchingTheFile)
{
    document(QStringLiteral("D1"), 1, 1000, false);
    TlistaDocPrelCasaFM *w = fereastra();
    selecteaza(w, QStringLiteral("D1"));
    {
        // Stands in for the operator in the attach window: it fills in the boxes and presses the
        // button before the window reports Accepted. The cast is unchecked and holds because this
        // is the only modal window opened in that block.
        testsupport::ModalHookGuard hook([](QDialog *d) {
            auto *a = static_cast<TataseazaDocumentScanatFM *>(d);
            a->caleFisierScanatEB->setText(QStringLiteral("/tmp/scan-d1.pdf"));
            a->Memo1->setPlainText(QStringLiteral("chitanta semnata"));
            a->BitBtn1Click();
            return int(QDialog::Accepted);
        });
        w->ataseazaDocumentScanat();
    }
    // The new scan shows at once for the selected document, without a refresh by the test.
    EXPECT_EQ(w->docScanateQ->recordCount(), 1);
    EXPECT_TEXT(w->DBMemo1->toPlainText(), "chitanta semnata");
    // The subquery must give a single row, which holds because D1 is the only document. The
    // trailing 1 is the comparison, true.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT calefisier, idaltedocplata = (SELECT idaltedocplata FROM alte_doc_plata) "
                                       "FROM alte_doc_platascanate")),
                "/tmp/scan-d1.pdf|1");
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Doriti stergerea legaturii cu fisierul atasat ?"));
        w->stergeDocumentScanat();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM alte_doc_platascanate")), "0");
    // Both the table and the window's own list must be empty, so the window has loaded its scans
    // again after the delete.
    EXPECT_TRUE(w->docScanateQ->isEmpty());
}

} // namespace
