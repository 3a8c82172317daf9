// The till: receipts composed through the window's key handlers and saved
// through the stand-in of the register maker's program; the failures between
// the register and the database; totals, coefficients and weighed labels.

#include "fiscal/cmEmiteBonFiscal.h"
#include "fixturaCasaMarcat.h"
#include "support/poza.h"

#include "catalog/alegeMaterial.h"
#include "catalog/prelClienti.h"
#include "fiscal/liniiBonFiscal.h"
#include "invoicing/coef.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <tuple>

using testsupport::ScriptedDialogs;

// Answers Yes to every question and keeps the texts shown.
class DialoguriRetinute : public platform::ui::DialogService
{
public:
    // Installs itself as the application's dialog service as soon as it is built, so the object's
    // scope is the stretch of test in which questions are answered this way. The caller passes in
    // the service to put back afterwards.
    explicit DialoguriRetinute(platform::ui::DialogService *inapoi)
        : m_inapoi(inapoi)
    {
        platform::ui::setDialogService(this);
    }
    ~DialoguriRetinute() override { platform::ui::setDialogService(m_inapoi); }
    // Needs no list of expected questions, so it suits runs where the number of dialogs depends on
    // the lines added. A dialog that offers Yes gets Yes, even when No or Cancel stand beside it;
    // one without Yes gets Ok.
    int ask(const platform::ui::DialogRequest &r) override
    {
        texte << r.text;
        return r.buttons & platform::ui::Yes ? platform::ui::Yes : platform::ui::Ok;
    }
    // Texts in the order they were shown, repeats included; the caller sorts them out after the
    // run.
    QStringList texte;

private:
    // Not owned: it has to outlive this object, because the destructor hands it back to the
    // application.
    platform::ui::DialogService *m_inapoi;
};

// Gives each till test a company with three VAT rates, one warehouse, two priced products and
// three payment modes, plus helpers that drive the window as a cashier would. Results are then
// read back from the database, the print file and the window's own fields.
class BonFiscalTest : public CasaMarcatTest
{
protected:
    // The base set-up runs first because the rows below go into its company database. After that
    // the order follows the links between rows: VAT rates and the warehouse must exist before
    // produs, which looks up the 19 rate and stores a price for idGestiune.
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        TprincipalFM *p = principalFM();
        p->esteConectat = true;
        // The options named from here to the loop below are written again before each test, so a
        // test may change one of them without putting it back. Options outside this set, such as
        // 97 and 177, are reset by the tests that use them.
        p->optiune2 = 0;
        p->optiune3 = 2;
        p->optiune29 = 3;
        p->optiune45 = 1;
        p->optiune91 = 0;
        p->optiune116 = 1;
        p->optiune117 = 1;
        p->optiune167 = 0;
        p->optiune186 = 5;
        for (int *o : {&p->optiune69, &p->optiune75, &p->optiune76, &p->optiune95, &p->optiune98, &p->optiune105,
                       &p->optiune106, &p->optiune109, &p->optiune112, &p->optiune129, &p->optiune140, &p->optiune142})
            *o = 0;
        // produs takes the id of the 19 row, so that rate has to stay in this list.
        for (const char *c : {"19", "9", "5"})
            company.insertRow(QStringLiteral("cotatva"), {{"cotatva", c}, {"datastart", "2000-01-01"}});
        grupeTva(1);
        // BUC is the unit linieLibera selects and the default in produs; KG is the one the
        // catalogue picker test returns.
        company.exec(QStringLiteral("INSERT INTO um (um) VALUES ('BUC'), ('KG')"));
        SetariCasaMarcat s = setari(1, QStringLiteral("DATPRINT.EXE"));
        casastandin::casaCalculator(company, s);
        // Kept so that tests can read the commands sent to the register, or delete the file and
        // see whether it appears again.
        fisierPrint = s.fisierPrint;
        // plata and tasteazaPlata find a mode by its text, and the payment checks treat Numerar
        // differently from Card, so these names are part of what the tests rely on.
        for (const auto &[cod, den] : {std::pair{1, "Numerar"}, std::pair{2, "Card"}, std::pair{3, "Tichete"}})
            company.insertRow(QStringLiteral("cmmodplatabf"),
                              {{"idcmmodel", 1}, {"codcmmodplatabf", cod}, {"dencmmodplatabf", den}, {"activ", 1}});
        idGestiune = company.insertRow(QStringLiteral("gestiune"), {{"cod", "M1"}, {"den", "Magazin"}, {"ordine", 1}},
                                       "idgestiune")
                         .toInt();
        // Reachable in two ways, by the code A12 and by the barcode 5940001; both lead to the same
        // product and the same code on the line.
        apa = produs(QStringLiteral("A12"), QStringLiteral("Apa plata"), QStringLiteral("2.50"),
                     {{"codbare", "5940001"}});
        // The five-digit code with leading zeros is what a scale label carries: 2100123012348
        // holds 00123 after its two-character prefix.
        branza = produs(QStringLiteral("00123"), QStringLiteral("Branza"), QStringLiteral("30"));
        // The register answers normally unless a test calls this again with an error reply.
        standin("datecs");
    }

    // Builds a sellable product from three linked rows: its name, the catalogue entry pointing at
    // the name and the VAT rate, and a price in RON for the fixture's warehouse. The id returned
    // is the catalogue one, used for stock movements and price rules.
    int produs(const QString &cod, const QString &den, const QString &pret, const QVariantMap &altele = {})
    {
        const QString idDen = company.insertRow(QStringLiteral("denreper"), {{"denreper_ro", den}}, "iddenreper");
        const QString idTva = company.scalar(QStringLiteral("SELECT idcotatva FROM cotatva WHERE cotatva = 19"));
        QVariantMap v{{"iddenreper", idDen}, {"cod", cod}, {"um", "BUC"}, {"idcotatva", idTva}};
        // QVariantMap::insert replaces the value of a key already present, so altele can add a
        // column such as fractie or override a default such as um.
        for (auto it = altele.begin(); it != altele.end(); ++it)
            v.insert(it.key(), it.value());
        const int id = company.insertRow(QStringLiteral("nomenclator"), v, "idreper").toInt();
        // The price travels as text and is cast in SQL, so 2.50 reaches the numeric column without
        // passing through a binary fraction.
        company.exec(QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva, codvaluta) VALUES (:r, "
                                    ":g, CAST(:p AS numeric), 0, 'RON')"),
                     {{"r", id}, {"g", idGestiune}, {"p", pret}});
        return id;
    }

    // Changes a setting that already has a row; for an id with no row the UPDATE matches nothing.
    // It may also be called while the till is open: the label test switches setting 53 off that
    // way and expects the next scan to follow it.
    void setare(int id, int valoare)
    {
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = :v WHERE idsetaridiverse = :id"),
                     {{"v", valoare}, {"id", id}});
    }

    // Tests that run several cases call this once per case, after changing the options or the
    // register model in the database. They empty the list and close the window between cases,
    // because the window and what it holds can come back on the next call.
    TcmEmiteBonFiscalFM *deschide()
    {
        TcmEmiteBonFiscalFM *w = cmEmiteBonFiscalFM();
        w->show();
        return w;
    }

    // A code typed or scanned into the code field, then the field left.
    static void scaneaza(TcmEmiteBonFiscalFM *w, const QString &cod)
    {
        w->codReperEB->setText(cod);
        // setText does not move the focus, so the handler that runs when the field is left is
        // called by hand. This is where the code is looked up.
        w->codReperEBExit();
    }

    // A free-text line typed into the editor and added.
    static void linieLibera(TcmEmiteBonFiscalFM *w, const QString &nume, const QString &cant, const QString &pret,
                            const QString &cota = QStringLiteral("19"))
    {
        // The fields are filled with setText, which sends no key presses, so the key filters of
        // the number fields play no part here. Negative quantities and prices can be passed for
        // returns.
        w->descrServEB->setText(nume);
        w->cantEB->setText(cant);
        w->pretEB->setText(pret);
        w->tvaEB->setText(cota);
        w->umLCB->setKeyValue(QStringLiteral("BUC"));
        w->adaugaBBClick();
    }

    // Fills one of the three payment rows; n is 1 or 2, and any other value means the third. A
    // mode missing from the list makes findText return -1, which leaves the combo with no choice.
    // The amount is set as a whole, without key events.
    static void plata(TcmEmiteBonFiscalFM *w, int n, const QString &mod, const QString &suma)
    {
        platform::ui::LookupCombo *c =
            n == 1 ? w->DBLookupComboBox1 : n == 2 ? w->DBLookupComboBox2 : w->DBLookupComboBox3;
        c->setCurrentIndex(c->findText(mod));
        (n == 1 ? w->sumaIncasataEB1 : n == 2 ? w->sumaIncasataEB2 : w->sumaIncasataEB3)->setText(suma);
    }

    // The amount typed over the field's text, key by key, as the cashier does.
    static void tasteazaPlata(TcmEmiteBonFiscalFM *w, int n, const QString &mod, const QString &suma)
    {
        platform::ui::LookupCombo *c =
            n == 1 ? w->DBLookupComboBox1 : n == 2 ? w->DBLookupComboBox2 : w->DBLookupComboBox3;
        c->setCurrentIndex(c->findText(mod));
        QLineEdit *e = n == 1 ? w->sumaIncasataEB1 : n == 2 ? w->sumaIncasataEB2 : w->sumaIncasataEB3;
        // The first amount field may already hold the receipt's total. With its text selected the
        // first key replaces it; otherwise the digits would be inserted into the old amount.
        e->selectAll();
        QTest::keyClicks(e, suma);
    }

    // Returns a single value as text. Tests therefore join several columns or rows inside the SQL
    // and compare one string, which shows the whole stored state when it differs.
    QString rand(const QString &sql) { return company.scalar(sql); }

    QString fisierPrint;
    // Set in SetUp before the products, because produs writes it into each price row.
    int idGestiune = 0;
    int apa = 0;
    int branza = 0;
};

// Codes, a weighed label, a quantity change, a coefficient and three payments,
// all through the window's handlers, saved with F12 through the register.
TEST_F(BonFiscalTest, ReceiptComposedAtTheKeyboardIsPrintedLoggedPaidAndTakenOutOfStock)
{
    setare(8, 1); // the code shown in the line's name
    // Turns on the reading of scale labels, needed by the second scan below.
    setare(53, 1);
    // A negative percentage is a discount and a positive one a markup.
    company.insertRow(QStringLiteral("coeficienti"), {{"descrcoef", "Reducere"}, {"procent", -10}});
    // Opening stock of 100 each, dated yesterday and entered as type 1, so the check on type 2
    // movements at the end sees only what the sale wrote.
    for (int id : {apa, branza})
        company.exec(QStringLiteral("INSERT INTO miscare (idreper, idgestiune, cantitate, um, datadoc, idtipmiscare) "
                                    "VALUES (:r, :g, 100, 'BUC', current_date - 1, 1)"),
                     {{"r", id}, {"g", idGestiune}});
    TcmEmiteBonFiscalFM *w = deschide();

    scaneaza(w, QStringLiteral(" a12 "));          // code in another case, with blanks: added at once, quantity 1
    scaneaza(w, QStringLiteral("2100123012348")); // weighed label: article 00123, 1,234 kg
    // With this box ticked a scan only fills the editor and the line waits for adaugaBBClick. The
    // two scans above were made without it and added their lines at once.
    w->nuCompletaAutomatCantitateaCB->setChecked(true);
    scaneaza(w, QStringLiteral("5940001"));        // barcode; the quantity is typed before adding
    w->cantEB->setText(QStringLiteral("3"));
    w->adaugaBBClick();
    // An assertion that stops the test, since the checks below read rows 1 and 2 directly.
    ASSERT_EQ(w->ListView2->itemCount(), 3);
    EXPECT_TEXT(celulaBon(w->ListView2, 1, coloanaBon::Cantitate), "1,234");
    // 1,234 kg at 30,00 gives 37,02.
    EXPECT_TEXT(celulaBon(w->ListView2, 1, coloanaBon::Valoare), "37,02");
    // The line was scanned by barcode but carries the product's own code.
    EXPECT_TEXT(celulaBon(w->ListView2, 2, coloanaBon::CodReper), "A12");

    // The coefficient was inserted straight into the table, so the query is run again and the
    // combo refilled before its first entry is chosen.
    w->coefQ->close();
    w->coefQ->open();
    w->coefLCB->reload();
    w->coefLCB->setCurrentIndex(0);
    // Only the first position is selected, so the 10 % comes off 2,50 alone, which is 0,25. The
    // other water line, at position 3, keeps its full 7,50.
    w->pozitiiLB->item(0)->setSelected(true);
    w->okCoefBBClick();
    EXPECT_TEXT(w->totalFactEB->text(), "46,77"); // 2,50 + 37,02 + 7,50 - 0,25

    // 20 + 10 + 16,77 makes exactly 46,77, so nothing is left to pay and no change is due.
    plata(w, 1, QStringLiteral("Card"), QStringLiteral("20"));
    plata(w, 2, QStringLiteral("Tichete"), QStringLiteral("10"));
    plata(w, 3, QStringLiteral("Numerar"), QStringLiteral("16,77"));
    EXPECT_TEXT(w->restDePlataEB->text(), "0,00");
    testsupport::salveazaPoza(w);
    // The key goes to the third amount field, where the cashier's cursor would be, so the shortcut
    // has to work from inside an edit field.
    QTest::keyClick(w->sumaIncasataEB3, Qt::Key_F12);

    EXPECT_EQ(w->ListView2->itemCount(), 0);
    EXPECT_TEXT(w->totalFactEB->text(), "46,77"); // the last receipt's total stays in view
    const QByteArray comenzi = citeste(fisierPrint);
    // Counting with the line break in front finds S only at the start of a command; the three
    // matches are the receipt's three lines.
    EXPECT_EQ(comenzi.count("\r\nS,"), 3);
    EXPECT_TRUE(comenzi.contains("C,1,______,_,__;1;10.00;")) << comenzi.constData();
    // One log row for the whole receipt. The database text uses a point, 46.77, where the window
    // shows 46,77.
    EXPECT_TEXT(rand("SELECT count(*) || ':' || min(totalbon) || ':' || min(idcmmodel) FROM cmlogbonfiscal"),
                "1:46.77:1");
    const QString idLog = rand("SELECT idcmlogbonfiscal FROM cmlogbonfiscal");
    // Joining NULL with || gives NULL, and string_agg skips NULLs, so without the coalesce a line
    // with no coefficient would vanish from the result. The cast to float8 drops trailing zeros,
    // making 2.50 read 2.5 whatever the column's scale.
    EXPECT_TEXT(rand("SELECT string_agg(pozfact || ' ' || denprodus || ' ' || cantitate::float8 || ' ' || "
                     "pretfaratva::float8 || ' ' || coalesce(coeficient::float8::text, '-') || ' ' || "
                     "(idcmlogbonfiscal = " + idLog + ")::text, '|' ORDER BY pozfact) FROM reperebonfiscal"),
                "1 Apa plata (A12) 1 2.5 -10 true|2 Branza (00123) 1.234 30 - true|3 Apa plata (A12) 3 2.5 - true");
    // Stock exits are stored with a minus. Water appears twice, as -1 and -3, because each receipt
    // line has its own movement and equal products are not merged. The marker %1 stands twice in
    // the expected text and arg fills both.
    EXPECT_TEXT(rand(QStringLiteral("SELECT string_agg(idreper || ':' || cantitate::float8, ' ' ORDER BY idmiscare) "
                                    "FROM miscare WHERE idtipmiscare = 2 AND idreperbonfiscal IS NOT NULL")),
                QStringLiteral("%1:-1 %2:-1.234 %1:-3").arg(apa).arg(branza));
    // Each payment row is stored separately, in the order of the window's fields, and tied to the
    // log entry of this receipt.
    EXPECT_TEXT(rand("SELECT string_agg(dencmmodplatabf || ' ' || valoareplata::float8 || ' ' || observatii, '|' "
                     "ORDER BY idplata) FROM plati WHERE codmodplata = 99 AND nrdocplata = 'BF' AND idcmlogbonfiscal = " +
                     idLog),
                "Card 20 Bon fiscal Card|Tichete 10 Bon fiscal Tichete|Numerar 16.77 Bon fiscal Numerar");
}

// The register refuses the receipt: nothing is written and the window keeps it.
TEST_F(BonFiscalTest, ReceiptTheRegisterRefusesLeavesNothingBehind)
{
    TcmEmiteBonFiscalFM *w = deschide();
    scaneaza(w, QStringLiteral("A12"));
    // Switched after the line is on the receipt, so the refusal can only meet the printing started
    // by F12.
    standin("datecs", QStringLiteral("eroare:-1"));
    ScriptedDialogs &d = *faraDialoguri;
    // The driver reports the failed run and asks whether the receipt came out anyway.
    d.expect(QStringLiteral("Executia comenzii de tiparire"));
    // Answering No says the paper did not come out either, so the sale counts as not made and the
    // two messages below follow.
    d.answerNo(QStringLiteral("Nu s-a generat raspunsul de la casa de marcat!"));
    d.expect(QStringLiteral("Bonul fiscal a fost generat cu erori!"));
    d.expect(QStringLiteral("Bonul fiscal nu a fost generat si nu a fost salvat!"));
    QTest::keyClick(w->sumaIncasataEB1, Qt::Key_F12);
    d.verify();
    EXPECT_EQ(w->ListView2->itemCount(), 1);
    // Nothing was printed, so there is no sale waiting to be written; the line merely stays in the
    // list for another try.
    EXPECT_FALSE(w->areBonTiparitNesalvat());
    // Log, payments, lines and stock movements are checked one by one, and the table's name is
    // added to the failure text.
    for (const char *t : {"cmlogbonfiscal", "plati", "reperebonfiscal", "miscare"})
        EXPECT_TEXT(rand(QStringLiteral("SELECT count(*) FROM ") + t), "0") << t;
}

// The register printed, then the database refused the lines: the log and the
// payments stand, the till keeps the receipt and will not close; the next
// save writes the lines without printing the receipt a second time.
TEST_F(BonFiscalTest, PrintedReceiptWhoseLinesFailIsSavedLaterWithoutPrintingAgain)
{
    TcmEmiteBonFiscalFM *w = deschide();
    scaneaza(w, QStringLiteral("A12"));
    scaneaza(w, QStringLiteral("00123"));
    // The trigger lets position 1 through and raises only at position 2. The failure therefore
    // comes when one line has already been inserted, which is what shows whether the lines are
    // undone together. Quotes are doubled because the function body is itself a quoted string.
    company.exec(QStringLiteral("CREATE FUNCTION refuza() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN IF NEW.pozfact = 2 "
                                "THEN RAISE EXCEPTION ''linie refuzata''; END IF; RETURN NEW; END'; CREATE TRIGGER "
                                "refuza BEFORE INSERT ON reperebonfiscal FOR EACH ROW EXECUTE FUNCTION refuza()"));
    {
        // Three messages come from a single F12: the line that failed, the save that failed, and
        // the notice that the printed receipt is not complete in the database.
        ScriptedDialogs &d = *faraDialoguri;
        d.expect(QStringLiteral("Eroare - salvare bon fiscal pozitia 2\r\n"));
        d.expect(QStringLiteral("Salvare nerealizata!\r\n"));
        d.expect(QStringLiteral("nu a fost salvat complet in baza de date"));
        QTest::keyClick(w->sumaIncasataEB1, Qt::Key_F12);
        d.verify();
    }
    // This flag separates a printed receipt from one the register refused: it makes the next save
    // skip the printing, and it keeps the window from closing.
    EXPECT_TRUE(w->areBonTiparitNesalvat());
    EXPECT_EQ(w->ListView2->itemCount(), 2);
    EXPECT_TEXT(rand("SELECT count(*) FROM cmlogbonfiscal"), "1");
    EXPECT_TEXT(rand("SELECT count(*) FROM plati"), "1");
    EXPECT_TEXT(rand("SELECT count(*) FROM reperebonfiscal"), "0"); // not line 1 alone either
    EXPECT_TEXT(rand("SELECT count(*) FROM miscare"), "0");
    {
        ScriptedDialogs &d = *faraDialoguri;
        d.expect(QStringLiteral("Apasati \"Genereaza BON FISCAL\" pentru a-l salva"));
        w->iesireBB->setEnabled(true);
        w->ok1CB->setChecked(false);
        w->iesireBBClick();
        d.verify();
        // The exit handler ran and gave its message, yet the window stayed open with the receipt.
        EXPECT_TRUE(w->isVisible());
    }

    // Has to go before the second save, which would otherwise fail at position 2 again.
    company.exec(QStringLiteral("DROP TRIGGER refuza ON reperebonfiscal"));
    // The first printing left this file behind. Once it is deleted, its absence after the save
    // proves that no commands were sent again.
    QFile::remove(fisierPrint);
    w->salveazaBB->click();
    EXPECT_FALSE(QFile::exists(fisierPrint)); // not sent to the register again
    EXPECT_FALSE(w->areBonTiparitNesalvat());
    EXPECT_EQ(w->ListView2->itemCount(), 0);
    // Still one log row and one payment: the second save picks up from what the first had stored
    // and adds only the lines.
    EXPECT_TEXT(rand("SELECT count(*) FROM cmlogbonfiscal"), "1");
    EXPECT_TEXT(rand("SELECT count(*) FROM plati"), "1");
    // One distinct log id over two rows: both late lines hang on the log entry written at printing
    // time. COUNT(DISTINCT) ignores NULL, so lines without a log would give 0/2.
    EXPECT_TEXT(rand("SELECT count(DISTINCT idcmlogbonfiscal) || '/' || count(*) FROM reperebonfiscal"), "1/2");
    EXPECT_TEXT(rand("SELECT count(*) FROM miscare"), "2");
}

// The connection drops while the printed receipt is being logged: the next
// save reconnects and writes the log, the payment and the lines once.
TEST_F(BonFiscalTest, ConnectionLostAfterPrintingKeepsTheSaleForTheNextSave)
{
    TcmEmiteBonFiscalFM *w = deschide();
    scaneaza(w, QStringLiteral("A12"));
    // Handing over more than the total separates the amount received, 5, from the amount that
    // belongs in the payments table, 2,50.
    plata(w, 1, QStringLiteral("Numerar"), QStringLiteral("5")); // 2,50 of change
    // The trigger ends the very server session that is inserting the log row, so that insert can
    // never be committed. It acts only for the user name casier. PERFORM is how PL/pgSQL calls a
    // function whose result is not wanted.
    company.exec(QStringLiteral(
        "CREATE FUNCTION taie() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN IF NEW.username = ''casier'' THEN PERFORM "
        "pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END'; CREATE TRIGGER taie BEFORE INSERT ON "
        "cmlogbonfiscal FOR EACH ROW EXECUTE FUNCTION taie()"));
    {
        ScriptedDialogs &d = *faraDialoguri;
        d.expect(QStringLiteral("Salvare bon fiscal in baza de date nereusita!"));
        d.expect(QStringLiteral("nu a fost salvat complet in baza de date"));
        QTest::keyClick(w->sumaIncasataEB1, Qt::Key_F12);
        d.verify();
    }
    // The register had already printed when the session died, so the receipt is held as printed
    // and not yet stored.
    EXPECT_TRUE(w->areBonTiparitNesalvat());
    // The log row was lost with its session, unlike in the previous test, where the log and the
    // payment stood and only the lines were missing.
    EXPECT_TEXT(rand("SELECT count(*) FROM cmlogbonfiscal"), "0");

    // With the trigger still in place the next log insert would cut the connection again.
    company.exec(QStringLiteral("DROP TRIGGER taie ON cmlogbonfiscal"));
    QFile::remove(fisierPrint);
    w->salveazaBB->click();
    EXPECT_FALSE(QFile::exists(fisierPrint));
    EXPECT_FALSE(w->areBonTiparitNesalvat());
    EXPECT_TEXT(rand("SELECT count(*) FROM cmlogbonfiscal"), "1");
    // One payment of 2.5, which is the 5 received less the 2,50 of change; the failed attempt left
    // no second row.
    EXPECT_TEXT(rand("SELECT count(*) || ':' || min(valoareplata)::float8 FROM plati"), "1:2.5");
    // The join counts only lines whose log entry exists, so it also proves the link between the
    // two tables.
    EXPECT_TEXT(rand("SELECT count(*) FROM reperebonfiscal r JOIN cmlogbonfiscal l USING (idcmlogbonfiscal)"), "1");
}

// F5 saves the stock exit without a receipt, F6 the receipt without the stock
// exit, F10 records the receipt without printing it.
TEST_F(BonFiscalTest, ExceptionKeysWriteWhatEachWayOfSavingPromises)
{
    // One way of saving and what it must leave behind. The row counts are texts because they are
    // compared with what rand returns.
    struct Caz
    {
        Qt::Key tasta;
        const char *intrebare; // answered Yes
        bool tiparit;
        const char *log, *plati, *linii, *doarBon, *miscari;
        // Only F6 leaves its line in the list, since the stock exit of that sale has not been
        // made.
        int liniiRamase;
    };
    // F5 writes the line and the movement but no log, payment or print. F6 prints, logs and takes
    // the payment, and puts the line in reperebonfiscaldoarbon instead of reperebonfiscal. F10
    // writes the same rows as a normal sale with nothing printed, after a question.
    const Caz cazuri[] = {
        {Qt::Key_F5, nullptr, false, "0", "0", "1", "0", "1", 0},
        {Qt::Key_F6, nullptr, true, "1", "1", "0", "1", "0", 1},
        {Qt::Key_F10, "se va inregistra doar in program", false, "1", "1", "1", "0", "1", 0},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(QTest::toString(QKeySequence(c.tasta)));
        // Emptied for each case, so the counts below belong to one key alone.
        for (const char *t : {"cmlogbonfiscal", "plati", "reperebonfiscal", "reperebonfiscaldoarbon", "miscare"})
            company.exec(QStringLiteral("DELETE FROM ") + t);
        // The file printed by the F6 case would otherwise still be there when F10 is checked for
        // printing nothing.
        QFile::remove(fisierPrint);
        TcmEmiteBonFiscalFM *w = deschide(); // shown again after the last case's close
        scaneaza(w, QStringLiteral("A12"));
        ScriptedDialogs &d = *faraDialoguri;
        if (c.intrebare)
            d.answerYes(QString::fromLatin1(c.intrebare));
        QTest::keyClick(w->sumaIncasataEB1, c.tasta);
        d.verify();
        EXPECT_EQ(QFile::exists(fisierPrint), c.tiparit);
        EXPECT_TEXT(rand("SELECT count(*) FROM cmlogbonfiscal"), c.log);
        EXPECT_TEXT(rand("SELECT count(*) FROM plati"), c.plati);
        EXPECT_TEXT(rand("SELECT count(*) FROM reperebonfiscal"), c.linii);
        EXPECT_TEXT(rand("SELECT count(*) FROM reperebonfiscaldoarbon"), c.doarBon);
        EXPECT_TEXT(rand("SELECT count(*) FROM miscare"), c.miscari);
        EXPECT_EQ(w->ListView2->itemCount(), c.liniiRamase);
        // Removes the line that F6 leaves, so the next case starts from an empty receipt.
        w->ListView2->clear();
        w->close();
    }
}

// Totals of free-text lines as the operator adds them, with the warning at
// each position where the running value falls below zero (none for model 3),
// and the coefficient kept beside a line.
TEST_F(BonFiscalTest, TotalsNegativeRunningValueAndCoefficients)
{
    // The coef pointer is null for a line without coefficient; quantity and price are texts as
    // typed, with a decimal comma.
    struct Linie
    {
        const char *cant, *pret, *coef;
    };
    struct Caz
    {
        const char *nume;
        int model;
        QList<Linie> linii;
        QStringList avertizari; // positions named by the negative-value warning
        const char *total;
    };
    // In the first case the running value goes 10, -5, 15, so position 2 is named; with the return
    // last it goes 10, 30, 15 and nothing is. 10 % of 19,99 is 1,999, leaving 17,99. Two at 9,99
    // make 19,98; 5 % on top gives 20,98, and the last line brings 21,98. The 15 % discount takes
    // 19,98 to 16,98.
    const QList<Caz> cazuri = {
        {"storno in the middle", 1, {{"1", "10", nullptr}, {"1", "-15", nullptr}, {"1", "20", nullptr}}, {"2"}, "15,00"},
        {"storno at the end", 1, {{"1", "10", nullptr}, {"1", "20", nullptr}, {"1", "-15", nullptr}}, {}, "15,00"},
        {"model 3 never warns", 3, {{"1", "10", nullptr}, {"1", "-15", nullptr}, {"1", "20", nullptr}}, {}, "15,00"},
        {"three at 0,10", 1, {{"3", "0,10", nullptr}}, {}, "0,30"},
        {"discount 10 %", 1, {{"1", "19,99", "-10"}}, {}, "17,99"},
        {"markup 5 % of two", 1, {{"2", "9,99", "5"}, {"1", "1", nullptr}}, {}, "21,98"},
        {"discount 15 % model 3", 3, {{"2", "9,99", "-15"}}, {}, "16,98"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // Written before the window is opened for the case, so that the till works with this
        // register model.
        company.exec(QStringLiteral("UPDATE cmnumarlogic SET idcmmodel = :m"), {{"m", c.model}});
        TcmEmiteBonFiscalFM *w = deschide();
        QStringList avertizari;
        {
            // Stands in for the scripted dialogs during this block only: the number of messages
            // depends on the lines, and the question about a large return has to be answered Yes
            // for the line to be kept.
            DialoguriRetinute d(faraDialoguri.get());
            for (const Linie &l : c.linii) {
                linieLibera(w, QStringLiteral("Articol"), QString::fromLatin1(l.cant), QString::fromLatin1(l.pret));
                // Written straight into the cell of the line just added, past the window's
                // handlers. The total does not know of it until it is computed again below.
                if (l.coef)
                    scrieCelulaBon(w->ListView2, w->ListView2->itemCount() - 1, coloanaBon::Coeficient,
                                   QString::fromLatin1(l.coef));
            }
            w->recalculeazaTotalBon();
            // Sorts the collected texts: a negative-value warning gives its position, and anything
            // else must be the question about a return that is too large. An unexpected message
            // therefore fails the case.
            for (const QString &t : d.texte) {
                if (t.contains(QStringLiteral("bonul ajunge sa aibe valoare negativa")))
                    avertizari << t.section(QStringLiteral("La pozitia "), 1).section(QLatin1Char(' '), 0, 0);
                else
                    EXPECT_TRUE(t.contains(QStringLiteral("Nu puteti avea discount valoric/storno mai mare"))) << t.toStdString();
            }
        }
        // The same position may be reported again when the total is recomputed, so only the
        // distinct positions are compared, in the order they first appeared.
        avertizari.removeDuplicates();
        EXPECT_EQ(avertizari, c.avertizari);
        EXPECT_TEXT(w->totalFactEB->text(), c.total);
        // The total is also offered as the first amount received, which is why a test can save
        // without filling in any payment.
        EXPECT_TEXT(w->sumaIncasataEB1->text(), c.total);
        w->ListView2->clear();
        w->close();
    }
}

// Returns are stopped at two points. As the first line a return is rejected outright. After a
// positive line it can be accepted with a Yes even if it takes the receipt below zero, because
// later lines may bring it back up; the final total is then checked when saving.
TEST_F(BonFiscalTest, FirstLineCannotBeNegativeAndTheFinalTotalMustNotBe)
{
    TcmEmiteBonFiscalFM *w = deschide();
    {
        ScriptedDialogs &d = *faraDialoguri;
        d.expect(QStringLiteral("Nu puteti avea prima pozitie din bonul fiscal discount sau storno"));
        linieLibera(w, QStringLiteral("Retur"), QStringLiteral("-1"), QStringLiteral("5"));
        d.verify();
        EXPECT_EQ(w->ListView2->itemCount(), 0);
    }
    linieLibera(w, QStringLiteral("Paine"), QStringLiteral("1"), QStringLiteral("5"));
    {
        ScriptedDialogs &d = *faraDialoguri;
        // The Yes lets the line in although it is larger than the receipt so far; the warning for
        // position 2 follows.
        d.answerYes(QStringLiteral("Nu puteti avea discount valoric/storno mai mare"));
        d.expect(QStringLiteral("La pozitia 2 bonul ajunge sa aibe valoare negativa"));
        linieLibera(w, QStringLiteral("Retur"), QStringLiteral("-1"), QStringLiteral("8"));
    }
    // 5 from the first line less 8 from the return.
    EXPECT_TEXT(w->totalFactEB->text(), "-3,00");
    {
        ScriptedDialogs &d = *faraDialoguri;
        d.expect(QStringLiteral("Nu puteti emite bonuri fiscale cu total negativ"));
        // Sent to the list this time, so F12 is seen to work from there as well as from an amount
        // field.
        QTest::keyClick(w->ListView2, Qt::Key_F12);
        d.verify();
    }
    EXPECT_TEXT(rand("SELECT count(*) FROM reperebonfiscal"), "0");
}

// Folding a coefficient into the prices takes the earlier one out first;
// cancelling gives the price back.
TEST_F(BonFiscalTest, CoefficientFoldedIntoThePrice)
{
    TcmEmiteBonFiscalFM *w = deschide();
    linieLibera(w, QStringLiteral("Serviciu"), QStringLiteral("1"), QStringLiteral("100"));
    // With the box ticked the coefficient changes the unit price itself instead of being kept
    // beside the line.
    w->includeInPretCB->setChecked(true);
    // The second pass shows the replacement: 20 % is taken from the original 100 and gives 120.
    // Piled on top of the first result, it would give 132.
    for (const auto &[procent, pret] : {std::pair{"10", "110,00"}, std::pair{"20", "120,00"}}) {
        w->coefLL->setText(QString::fromLatin1(procent));
        w->okCoefBBClick();
        EXPECT_TEXT(celulaBon(w->ListView2, 0, coloanaBon::PretCuTva), pret);
        EXPECT_TEXT(w->totalFactEB->text(), pret);
    }
    // From 120 back to 100: cancelling undoes the coefficient in the price, and the total follows.
    w->anulareCoefBBClick();
    EXPECT_TEXT(celulaBon(w->ListView2, 0, coloanaBon::PretCuTva), "100,00");
    EXPECT_TEXT(w->totalFactEB->text(), "100,00");
}

// Scale labels: 2 characters of prefix, the article code, the weight with 3
// decimals, and a last character the reading does not look at.
TEST_F(BonFiscalTest, WeighedArticleLabels)
{
    struct Caz
    {
        const char *eticheta;
        const char *cantitate; // "" when the label finds no product
        const char *valoare;
    };
    // 2100123012348 reads as 21, 00123, 01234 and 8: article 00123 and 1,234 kg, worth 37,02 at
    // 30. In the same way 00500 is 0,500 kg worth 15, and 12345 is 12,345 kg worth 370,35.
    const Caz cazuri[] = {
        {"2100123012348", "1,234", "37,02"},
        {"2100123012340", "1,234", "37,02"}, // another check character reads the same
        {"2100123005002", "0,500", "15"},
        {"2100123123457", "12,345", "370,35"},
        {"2299999012348", "", ""}, // no article 99999
    };
    setare(53, 1);
    TcmEmiteBonFiscalFM *w = deschide();
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.eticheta);
        w->ListView2->clear();
        // Clears the editor as well as the list, so nothing of the previous label is left when the
        // next one is read.
        w->initializeazaCampuriLinie();
        scaneaza(w, QString::fromLatin1(c.eticheta));
        // The first character of an empty text is its terminator, so this picks the labels that
        // must find no product.
        if (!*c.cantitate) {
            EXPECT_EQ(w->ListView2->itemCount(), 0);
            continue;
        }
        ASSERT_EQ(w->ListView2->itemCount(), 1);
        EXPECT_TEXT(celulaBon(w->ListView2, 0, coloanaBon::Cantitate), c.cantitate);
        EXPECT_TEXT(celulaBon(w->ListView2, 0, coloanaBon::CodReper), "00123");
        EXPECT_TEXT(celulaBon(w->ListView2, 0, coloanaBon::Valoare), c.valoare);
    }
    // Switched off with the window still open. The label that worked above is then looked up as an
    // ordinary code and finds nothing.
    setare(53, 0);
    w->ListView2->clear();
    scaneaza(w, QStringLiteral("2100123012348")); // labels are read only with the option on
    EXPECT_EQ(w->ListView2->itemCount(), 0);
}

// Change and its check against the payment modes.
TEST_F(BonFiscalTest, PaymentsMustCoverTheTotalAndOnlyCashGivesChange)
{
    struct Caz
    {
        QList<QPair<QString, QString>> plati;
        const char *rest;
        const char *mesaj; // refused with it; nullptr when the receipt goes through
    };
    // The receipt is 42,50. Card 40 and cash 10 leave 7,50 of change that the cash can give; the
    // same sum with the card last is refused, as is change from a card alone. Cash of 40 falls
    // short, and the rest turns negative: -2,50.
    const QList<Caz> cazuri = {
        {{{"Numerar", "50"}}, "7,50", nullptr},
        {{{"Card", "42,50"}}, "0,00", nullptr},
        {{{"Card", "50"}}, "7,50", "Nu puteti da rest la plata cu Card"},
        {{{"Card", "40"}, {"Numerar", "10"}}, "7,50", nullptr},
        {{{"Numerar", "30"}, {"Card", "20"}}, "7,50", "ultima modalidate de plata trebuie sa fie NUMERAR"},
        {{{"Numerar", "40"}}, "-2,50", "Nu ati completat corect sumele incasate"},
    };
    TcmEmiteBonFiscalFM *w = deschide();
    linieLibera(w, QStringLiteral("Articol"), QStringLiteral("1"), QStringLiteral("42,50"));
    for (const Caz &c : cazuri) {
        // Starts the payments afresh. The last case types a single amount right after a case with
        // two, and its -2,50 comes out only if the second amount is gone.
        w->recalculeazaTotalBon();
        // The list counts from 0, the window's payment rows from 1.
        for (int n = 0; n < c.plati.size(); ++n)
            tasteazaPlata(w, n + 1, c.plati[n].first, c.plati[n].second);
        EXPECT_TEXT(w->restDePlataEB->text(), c.rest);
        ScriptedDialogs &d = *faraDialoguri;
        if (c.mesaj)
            d.expect(QString::fromLatin1(c.mesaj));
        // Runs only the check made before a save, so the line stays in the list and serves all the
        // cases.
        EXPECT_EQ(w->verificaInainteDeSalvare(), c.mesaj == nullptr) << c.rest;
        d.verify();
    }
}

// Quantity price rules of the product in the warehouse chosen: the rule with
// the largest minimum not above the quantity; a rule in another currency is
// converted, one in the receipt's currency (whatever its case) only formatted.
TEST_F(BonFiscalTest, PriceByQuantityTakesTheLargestMinimumReached)
{
    // One euro is 5 RON today, which turns the 0.40 EUR rule into 2 RON.
    company.exec(QStringLiteral("INSERT INTO cursvalutar (codvaluta, codreferinta, valoare, datacurs) VALUES "
                                "('EUR', 'RON', 5, current_date)"));
    // The second rule has its currency in small letters, to show that ron is taken as the
    // receipt's own currency and not looked up for conversion.
    for (const auto &[minim, pret, valuta, faraTva] :
         {std::tuple{"1", "2.40", "RON", 0}, std::tuple{"10", "2.20", "ron", 0}, std::tuple{"50", "0.40", "EUR", 1}})
        company.exec(QStringLiteral("INSERT INTO preturirepercantitate (idreper, idgestiune, cantminima, pret, "
                                    "codvaluta, faratva) VALUES (:r, :g, CAST(:m AS numeric), CAST(:p AS numeric), "
                                    ":v, :f)"),
                     {{"r", apa}, {"g", idGestiune}, {"m", minim}, {"p", pret}, {"v", valuta}, {"f", faraTva}});
    struct Caz
    {
        const char *cantitate, *pret, *promo;
        bool faraTva;
    };
    // 9,99 reaches only the minimum of 1, while 10 reaches the rule at 10 exactly, so the limit is
    // included. 120 falls under the rule at 50: 0,40 EUR times 5 is 2, without VAT. 0,5 is below
    // the smallest minimum.
    const Caz cazuri[] = {
        {"9,99", "2,40", "PROMO", false},
        {"10", "2,20", "PROMO", false},
        {"120", "2", "PROMO", true},
        {"0,5", "2,50", "", false}, // below every rule: the catalogue price stays
    };
    TcmEmiteBonFiscalFM *w = deschide();
    // The product has to stay in the editor while its quantity is typed, so the scan must not add
    // the line by itself.
    w->nuCompletaAutomatCantitateaCB->setChecked(true);
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.cantitate);
        w->initializeazaCampuriLinie();
        scaneaza(w, QStringLiteral("A12"));
        ASSERT_FALSE(w->idreperEB->text().isEmpty());
        w->cantEB->setText(QString::fromLatin1(c.cantitate));
        // The rules are looked up when the quantity field is left, and setText alone does not
        // leave it.
        w->cantEBExit();
        EXPECT_TEXT(w->pretEB->text(), c.pret);
        EXPECT_TEXT(w->promoLL->text(), c.promo);
        EXPECT_EQ(w->faraTvaRB->isChecked(), c.faraTva);
    }
    // No warehouse chosen: no rule applies.
    w->initializeazaCampuriLinie();
    scaneaza(w, QStringLiteral("A12"));
    // Cleared after the scan, so the product and its catalogue price are already in the editor.
    // With the warehouse chosen, 10 would bring the price down to 2,20.
    w->denGestDBLCB->setCurrentIndex(-1);
    w->cantEB->setText(QStringLiteral("10"));
    w->cantEBExit();
    EXPECT_TEXT(w->pretEB->text(), "2,50");
    EXPECT_TEXT(w->promoLL->text(), "");
}

// A price of zero or below is refused (the register takes none), except for a
// return on model 10; an accepted price is written with its decimals.
TEST_F(BonFiscalTest, PriceFieldRefusesZeroAndNegativePrices)
{
    struct Caz
    {
        int model;
        const char *cantitate, *pret;
        const char *dupa; // nullptr: refused
    };
    // Text that is no number is refused like a zero. On model 10 the quantity decides: with -1 a
    // price of 0 is accepted, with 1 it is not. An accepted 0,5 becomes 0,50, while the whole
    // number 12 stays as it is.
    const Caz cazuri[] = {
        {1, "1", "0", nullptr},   {1, "1", "-5", nullptr}, {1, "1", "abc", nullptr},
        {1, "1", "0,5", "0,50"},  {1, "1", "12", "12"},    {10, "-1", "0", "0"},
        {10, "1", "0", nullptr},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(QStringLiteral("model %1, %2 x %3").arg(c.model).arg(c.cantitate, c.pret).toStdString());
        company.exec(QStringLiteral("UPDATE cmnumarlogic SET idcmmodel = :m"), {{"m", c.model}});
        TcmEmiteBonFiscalFM *w = deschide();
        w->cantEB->setText(QString::fromLatin1(c.cantitate));
        w->pretEB->setText(QString::fromLatin1(c.pret));
        ScriptedDialogs &d = *faraDialoguri;
        if (!c.dupa)
            d.expect(QStringLiteral("Casele de marcat nu accepta valori negative sau zero la pret"), platform::ui::Ok,
                     QStringLiteral("Atentionare"));
        w->pretEBExit();
        d.verify();
        // A refused price is left in the field as typed, for the operator to correct.
        EXPECT_TEXT(w->pretEB->text(), c.dupa ? c.dupa : c.pret);
        w->close();
    }
}

// The number fields: "." arrives as ",", a letter is refused with the field's message.
TEST_F(BonFiscalTest, NumberFieldsOfTheLineEditorTakeDigitsOnly)
{
    TcmEmiteBonFiscalFM *w = deschide();
    const std::pair<QLineEdit *, const char *> campuri[] = {
        {w->cantEB, "Cantitatea accepta numai CIFRE !"},
        {w->pretEB, "Pretul accepta numai CIFRE !"},
        {w->tvaEB, "TVA-ul accepta numai CIFRE !"},
    };
    for (const auto &[camp, mesaj] : campuri) {
        SCOPED_TRACE(camp->objectName().toStdString());
        camp->clear();
        ScriptedDialogs &d = *faraDialoguri;
        d.expect(QString::fromLatin1(mesaj));
        // Typed key by key because the filter works on key presses; setText would pass it by. The
        // point is turned into a comma without a message, and the one dialog expected belongs to
        // the x, which is dropped.
        QTest::keyClicks(camp, QStringLiteral("12.5x"));
        d.verify();
        EXPECT_TEXT(camp->text(), "12,5");
    }
}

// The description left with the picked product's name (case and blanks aside)
// keeps the catalogue link; any other text makes a free-text item, sold
// without stock check. The description holds 250 characters.
TEST_F(BonFiscalTest, DescriptionChangedTurnsTheLineIntoFreeText)
{
    principalFM()->optiune2 = 1;
    TcmEmiteBonFiscalFM *w = deschide();
    w->nuCompletaAutomatCantitateaCB->setChecked(true);
    scaneaza(w, QStringLiteral("A12"));
    // Kept to prove that the link to the product survives the first change of the description.
    const QString id = w->idreperEB->text();
    ASSERT_FALSE(id.isEmpty());
    w->descrServEB->setText(QStringLiteral("  apa PLATA "));
    w->descrServEBExit();
    // The blanks are trimmed but the capitals stay as typed: only the comparison with the
    // product's name ignores case.
    EXPECT_TEXT(w->descrServEB->text(), "apa PLATA");
    EXPECT_TEXT(w->idreperEB->text(), id);
    EXPECT_TEXT(w->codReperEB->text(), "A12");

    w->descrServEB->setText(QStringLiteral("Apa minerala"));
    w->descrServEBExit();
    EXPECT_TEXT(w->idreperEB->text(), "");
    EXPECT_TEXT(w->codReperEB->text(), "");
    // Ticked although the operator cannot see the box: a line with no product behind it has no
    // stock to check.
    EXPECT_TRUE(w->faraValidareStocCB->isChecked());
    EXPECT_TRUE(w->faraValidareStocCB->isHidden());
    w->cantEB->setText(QStringLiteral("1"));
    w->adaugaBBClick();
    ASSERT_EQ(w->ListView2->itemCount(), 1);
    EXPECT_TEXT(celulaBon(w->ListView2, 0, coloanaBon::IdReper), "");
    EXPECT_TEXT(celulaBon(w->ListView2, 0, coloanaBon::FaraValidareStoc), "1");

    w->descrServEB->setText(QString(250, QLatin1Char('x')));
    // Puts the cursor at the end without selecting. With the text selected, the next key would
    // replace it and the limit would not be met.
    w->descrServEB->end(false);
    {
        ScriptedDialogs &d = *faraDialoguri;
        d.expect(QStringLiteral("S-a atins lungimea maxima de 250 de caractere"));
        QTest::keyClick(w->descrServEB, Qt::Key_Y);
        d.verify();
    }
    EXPECT_EQ(w->descrServEB->text().size(), 250);
    // The limit stops only further characters; keys that shorten the text still work at 250.
    QTest::keyClick(w->descrServEB, Qt::Key_Backspace);
    EXPECT_EQ(w->descrServEB->text().size(), 249);
}

// The catalogue picker fills the editor with the product, its price (in the
// receipt's currency) and stock; a warehouse that does not fill prices leaves
// the price empty; a double click on the description empties the editor.
TEST_F(BonFiscalTest, ProductPickedFromTheCatalogueFillsTheEditor)
{
    principalFM()->optiune2 = 1;
    TcmEmiteBonFiscalFM *w = deschide();
    // Takes the place of the modal dialog: it fills the fields the picker would return and
    // accepts. The cast relies on the button opening this very type of window. The guard lives to
    // the end of the test, so it also answers the second click.
    testsupport::ModalHookGuard alege([&](QDialog *d) {
        auto *a = static_cast<TalegeMaterialFM *>(d);
        // Set by the till before the picker is shown, so only the warehouses meant for the
        // register are offered.
        EXPECT_TRUE(a->doarGestiuniCasaMarcat);
        a->idReper = branza;
        a->codReper = QStringLiteral("00123");
        a->denumireReper = QStringLiteral("Branza");
        a->umReper = QStringLiteral("KG");
        a->idGestiune = idGestiune;
        a->pret = 30;
        a->codValuta = QStringLiteral("RON");
        a->cotaTva = 19;
        a->stocDisponibil = 12.5;
        a->faraStoc = 1;
        return int(QDialog::Accepted);
    });
    w->adprodDinNomBB->click();
    EXPECT_TEXT(w->idreperEB->text(), QString::number(branza));
    EXPECT_TEXT(w->descrServEB->text(), "Branza");
    EXPECT_TEXT(w->codReperEB->text(), "00123");
    EXPECT_TEXT(w->umLCB->currentText(), "KG");
    EXPECT_TEXT(w->pretEB->text(), "30,00");
    EXPECT_TEXT(w->tvaEB->text(), "19");
    EXPECT_TRUE(w->cuTvaRB->isChecked());
    EXPECT_TEXT(w->stocEB->text(), "12,5");
    EXPECT_TRUE(w->faraValidareStocCB->isChecked());
    EXPECT_TEXT(w->denGestDBLCB->keyValue(), QString::number(idGestiune));

    // There is a single warehouse here, so no condition is needed. The till is already open, so
    // the second pick has to read the flag anew.
    company.exec(QStringLiteral("UPDATE gestiune SET nucompletapret = 1"));
    w->adprodDinNomBB->click();
    EXPECT_TEXT(w->idreperEB->text(), QString::number(branza));
    EXPECT_TEXT(w->pretEB->text(), "");

    w->descrServEBDblClick();
    EXPECT_TEXT(w->descrServEB->text(), "");
    EXPECT_TEXT(w->idreperEB->text(), "");
    EXPECT_TEXT(w->codReperEB->text(), "");
}

// The till opens on a laptop's 1366x768 screen with every option shown.
TEST_F(BonFiscalTest, WindowFitsALaptopScreen)
{
    // Turned on before the window opens, so that it is laid out with the controls these options
    // bring.
    for (int *o : {&principalFM()->optiune2, &principalFM()->optiune75, &principalFM()->optiune76,
                   &principalFM()->optiune142})
        *o = 1;
    TcmEmiteBonFiscalFM *w = deschide();
    // These three are not always on show, so they are made visible by hand to measure the fullest
    // layout.
    w->faraValidareStocCB->setVisible(true);
    w->afiseazaCodProdusCB->setVisible(true);
    w->codAlternativReperEB->setVisible(true);
    // The least size the layout can be squeezed into. Limits of 1340 by 700 leave 26 and 68 pixels
    // of a 1366x768 screen for the frame and the taskbar.
    const QSize minim = w->minimumSizeHint();
    EXPECT_LE(minim.width(), 1340) << minim.width();
    EXPECT_LE(minim.height(), 700) << minim.height();
    EXPECT_LE(w->width(), 1366);
}

// The brand title sits at the bottom of the payments panel, its shadow 2
// pixels below it, smaller while the invoice panel is open, and leaves the
// panel's controls uncovered on a laptop's screen.
TEST_F(BonFiscalTest, BrandTitleAtTheBottomOfThePaymentsPanel)
{
    TcmEmiteBonFiscalFM *w = deschide();
    w->resize(1340, 690);
    // Lets the pending resize and layout events run; before that the positions would be the old
    // ones.
    QApplication::processEvents();
    QLabel *umbra = w->labelMerivalto1LL;
    QLabel *titlu = w->labelMerivalto2LL;
    // Closed, open and closed again, so the font is also seen to grow back from 26 to 40.
    for (bool laFactura : {false, true, false}) {
        SCOPED_TRACE(laFactura);
        w->bfLaFacturaCB->setChecked(laFactura);
        QApplication::processEvents();
        EXPECT_EQ(umbra->font().pointSize(), laFactura ? 26 : 40);
        EXPECT_EQ(titlu->font().pointSize(), umbra->font().pointSize());
        EXPECT_TEXT(titlu->text(), "Merivalto");
        // QRect's bottom() is one less than top plus height, hence the + 1. The shadow ends 4
        // pixels above the lower edge of the panel.
        EXPECT_EQ(umbra->geometry().bottom() + 1, w->Panel4->height() - 4);
        EXPECT_EQ(titlu->y(), umbra->y() - 2);
        EXPECT_EQ(titlu->x(), umbra->x());
        // Controls that are hidden cover nothing and are skipped. The casts give both pointers one
        // type, which the braced list needs.
        for (QWidget *c : {static_cast<QWidget *>(w->bfLaFacturaCB), static_cast<QWidget *>(w->facturaPanel)})
            if (c->isVisible())
                EXPECT_FALSE(c->geometry().intersects(titlu->geometry())) << c->objectName().toStdString();
    }
    // The panel grows with the window and the title follows its bottom.
    w->resize(1340, 740);
    QApplication::processEvents();
    // The window is 50 pixels taller, and the distance to the panel's bottom is still 4.
    EXPECT_EQ(umbra->geometry().bottom() + 1, w->Panel4->height() - 4);
}

// The loyalty card's discount goes on every line whose product takes
// discounts; a product blocked for discounts is named and left alone.
TEST_F(BonFiscalTest, LoyaltyCardDiscountOnTheLinesThatTakeIt)
{
    // The card has purchases of 250 behind it, which reach the threshold of 100 but not that of
    // 500, so its discount is -5 and not -10.
    company.exec(QStringLiteral("INSERT INTO limitecardfidelitate (valoare, discount) VALUES (100, -5), (500, -10)"));
    company.exec(QStringLiteral("INSERT INTO reperebonfiscal (denprodus, cantitate, pretfaratva, cotatva, "
                                "cardfidelitate) VALUES ('x', 1, 250, 19, 'C1')"));
    company.exec(QStringLiteral("UPDATE nomenclator SET faradiscount = 1 WHERE idreper = :r"), {{"r", branza}});
    TcmEmiteBonFiscalFM *w = deschide();
    {
        ScriptedDialogs &d = *faraDialoguri;
        d.expect(QStringLiteral("Nu se aplica discount!"));
        // Pressed with no card entered: the till says that no discount applies.
        w->aplicaDiscountCardBB->click();
        d.verify();
    }
    scaneaza(w, QStringLiteral("A12"));
    scaneaza(w, QStringLiteral("00123"));
    ASSERT_EQ(w->ListView2->itemCount(), 2);
    w->cardFidelitateEB->setText(QStringLiteral("C1"));
    // Return in the card field starts the search for the card's earlier purchases and its
    // discount.
    QTest::keyClick(w->cardFidelitateEB, Qt::Key_Return);
    EXPECT_TEXT(w->cardFidelitateCotaDiscountEB->text(), "-5");
    // One piece at 250 as stored in the earlier sale; the 19 beside it is not added.
    EXPECT_TEXT(w->valoareVanzareEB->text(), "250");
    {
        ScriptedDialogs &d = *faraDialoguri;
        // Branza, at position 2, was marked faradiscount above. The message names the line by its
        // position, counted from 1.
        d.expect(QStringLiteral("Reperul de pe pozitia 2 este blocat pentru acordare discount"));
        w->aplicaDiscountCardBB->click();
        d.verify();
    }
    EXPECT_TEXT(celulaBon(w->ListView2, 0, coloanaBon::Coeficient), "-5");
    EXPECT_TEXT(celulaBon(w->ListView2, 0, coloanaBon::DescriereCoeficient), "CARD FIDELITATE");
    EXPECT_TEXT(celulaBon(w->ListView2, 1, coloanaBon::Coeficient).trimmed(), "");
    EXPECT_TEXT(w->totalFactEB->text(), "32,38"); // 2,50 - 0,12 + 30,00
}

// A raffle running today whose threshold the total reaches: its button adds
// the raffle's product with the raffle's discount.
TEST_F(BonFiscalTest, RaffleProductAddedWithTheRafflesDiscount)
{
    // Started yesterday, so it is running today. The discount of -100 makes the product free.
    const QString idTombola = company.insertRow(
        QStringLiteral("tombola"),
        {{"valoarevanzare", 20}, {"discounttombola", -100}, {"datastart", QDate::currentDate().addDays(-1)}},
        "idtombola");
    company.insertRow(QStringLiteral("reperetombola"),
                      {{"idtombola", idTombola.toInt()}, {"idreper", apa}, {"idgestiune", idGestiune}});
    TcmEmiteBonFiscalFM *w = deschide();
    // isHidden looks at the button's own flag, so it tells that the till hid the button and not
    // merely that a parent is out of view.
    EXPECT_TRUE(w->tombolaBB->isHidden());
    linieLibera(w, QStringLiteral("Paine"), QStringLiteral("1"), QStringLiteral("5"));
    EXPECT_TRUE(w->tombolaBB->isHidden()) << "5,00 is below the raffle's 20";
    scaneaza(w, QStringLiteral("00123"));
    // 5 + 30 makes 35, past the threshold of 20.
    EXPECT_FALSE(w->tombolaBB->isHidden());
    w->tombolaBB->click();
    ASSERT_EQ(w->ListView2->itemCount(), 3);
    EXPECT_TEXT(celulaBon(w->ListView2, 2, coloanaBon::IdReper), QString::number(apa));
    EXPECT_TEXT(celulaBon(w->ListView2, 2, coloanaBon::Cantitate), "1");
    EXPECT_TEXT(celulaBon(w->ListView2, 2, coloanaBon::Coeficient), "-100");
    EXPECT_TEXT(celulaBon(w->ListView2, 2, coloanaBon::DescriereCoeficient), "Discount tombola");
    // The raffle's water costs 2,50 less 100 %, which is 0, so the total stays at 35,00.
    EXPECT_TEXT(w->totalFactEB->text(), "35,00");
}

// The customer picked for the receipt: the text printed on it, and the record
// of fixed widths the registers that print a customer receive.
TEST_F(BonFiscalTest, CustomerPickedForTheReceipt)
{
    struct Caz
    {
        const char *cod, *nume, *adresa;
    };
    const Caz cazuri[] = {
        {"RO12345678", "ALFA SRL", "Str. Mare 1"},
        {"RO1", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", "Str. Mica 2"},
    };
    TcmEmiteBonFiscalFM *w = deschide();
    // The customer part opens with this box, and the button that picks the company comes with it.
    w->bfLaFacturaCB->setChecked(true);
    EXPECT_TRUE(w->selecteazaFirmaBT->isVisible());
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // Built inside the loop because it answers with the current case's company; it is removed
        // at the end of each pass.
        testsupport::ModalHookGuard alege([&](QDialog *d) {
            auto *p = static_cast<TprelClientiFM *>(d);
            p->idFirmaAleasa = 7;
            p->codFiscalFirmaAleasa = QString::fromLatin1(c.cod);
            p->denFirmaAleasa = QString::fromLatin1(c.nume);
            p->adresaFirmaAleasa = QString::fromLatin1(c.adresa);
            return int(QDialog::Accepted);
        });
        w->selecteazaFirmaBT->click();
        EXPECT_TEXT(w->idfirmaLL->text(), "7");
        EXPECT_TEXT(w->textPeBonEB->text(), QStringLiteral("Beneficiar:%1/%2").arg(c.cod, c.nume));
        // A fixed width of 15: RO12345678 has 10 characters and RO1 has 3, and both are filled up
        // to the same length.
        EXPECT_EQ(w->codFiscalClientBon.size(), 15);
        EXPECT_TRUE(w->codFiscalClientBon.startsWith(QString::fromLatin1(c.cod)));
        EXPECT_EQ(w->dateClientBon.size(), 158);
        // The record starts with the 3 characters Rd0 and the 15 of the fiscal code, so the name
        // begins at index 18. Names of up to 30 characters end by 48; the 40 letters of the second
        // case run on to 58.
        EXPECT_TRUE(w->dateClientBon.startsWith(QStringLiteral("Rd0") + w->codFiscalClientBon + c.nume));
    }
    // A name that runs past the 48th character: the address follows it directly.
    EXPECT_EQ(w->dateClientBon.indexOf(QStringLiteral("Str. Mica 2")), 3 + 15 + 40);
    // A new receipt drops the customer's record, so the next buyer's receipt does not carry it.
    w->initializeazaBonNou();
    EXPECT_TEXT(w->dateClientBon, "");
    EXPECT_TEXT(w->codFiscalClientBon, "");
}

// F9 shows the price and stock of one fraction (units per package) and back.
TEST_F(BonFiscalTest, FractionDisplayOfPriceAndStock)
{
    principalFM()->optiune91 = 1;
    // Six units to a package: one costs 12 / 6 = 2,00, and a stock of 10 packages is 60 units.
    const int ou = produs(QStringLiteral("OU6"), QStringLiteral("Oua"), QStringLiteral("12"), {{"fractie", 6}});
    company.exec(QStringLiteral("INSERT INTO miscare (idreper, idgestiune, cantitate, um, datadoc, idtipmiscare) "
                                "VALUES (:r, :g, 10, 'BUC', current_date - 1, 1)"),
                 {{"r", ou}, {"g", idGestiune}});
    TcmEmiteBonFiscalFM *w = deschide();
    w->nuCompletaAutomatCantitateaCB->setChecked(true);
    scaneaza(w, QStringLiteral("OU6"));
    EXPECT_TEXT(w->pretEB->text(), "12,00");
    EXPECT_TEXT(w->stocEB->text(), "10");
    QTest::keyClick(w->cantEB, Qt::Key_F9);
    EXPECT_TRUE(w->afiseazaFractieCB->isChecked());
    EXPECT_TEXT(w->pretEB->text(), "2,00");
    EXPECT_TEXT(w->stocEB->text(), "60");
    EXPECT_FALSE(w->fractieLL->isHidden());
    // The same key switches back, and the package figures return exactly.
    QTest::keyClick(w->cantEB, Qt::Key_F9);
    EXPECT_TEXT(w->pretEB->text(), "12,00");
    EXPECT_TEXT(w->stocEB->text(), "10");
    EXPECT_TRUE(w->fractieLL->isHidden());

    // Changed with the window open: F9 looks at the option when it is pressed, and the package
    // price stays.
    principalFM()->optiune91 = 0; // without fractions F9 changes nothing
    QTest::keyClick(w->cantEB, Qt::Key_F9);
    EXPECT_TEXT(w->pretEB->text(), "12,00");
}

// The markup of the price typed over the product's last supplier price, with option 177.
TEST_F(BonFiscalTest, MarkupOverTheLastSupplierPrice)
{
    principalFM()->optiune177 = 1;
    // The supplier's price is 8 without VAT, so the typed price has to lose its VAT before the two
    // can be compared.
    company.exec(QStringLiteral("INSERT INTO reperenir (iddoc, idreper, pretftvafurniz) VALUES (1, :r, 8)"),
                 {{"r", apa}});
    TcmEmiteBonFiscalFM *w = deschide();
    w->nuCompletaAutomatCantitateaCB->setChecked(true);
    scaneaza(w, QStringLiteral("A12"));
    // Setting the text is enough to refresh the markup, with no need to leave the field. 11,90 /
    // 1,19 is 10,00, and 2,00 over 8 makes 25 %.
    w->pretEB->setText(QStringLiteral("11,90")); // 10,00 without the 19 % VAT
    EXPECT_FALSE(w->adaosLL->isHidden());
    EXPECT_TEXT(w->adaosLL->text(), "Adaos 25,00 %");
    w->faraTvaRB->setChecked(true);
    w->pretEB->setText(QStringLiteral("10"));
    EXPECT_TEXT(w->adaosLL->text(), ""); // shown only for a price with VAT

    // The label disappears at the next change of price. SetUp does not write this option, so it is
    // also put back here.
    principalFM()->optiune177 = 0;
    w->pretEB->setText(QStringLiteral("12"));
    EXPECT_TRUE(w->adaosLL->isHidden());
}

// A coefficient defined in the coefficients window is chosen at once.
TEST_F(BonFiscalTest, NewCoefficientIsChosenInTheList)
{
    TcmEmiteBonFiscalFM *w = deschide();
    // The row is inserted while the till is already open, as the real window would do. The till
    // must therefore read its list again before it can select the returned id.
    testsupport::ModalHookGuard coeficienti([&](QDialog *d) {
        auto *c = static_cast<TcoefFM *>(d);
        c->idcoefAles = company.insertRow(QStringLiteral("coeficienti"), {{"descrcoef", "Fidel"}, {"procent", -7}},
                                          "idcoef")
                            .toInt();
        return int(QDialog::Accepted);
    });
    w->BitBtn4->click();
    EXPECT_TEXT(w->coefLL->text(), "-7");
    EXPECT_TRUE(w->coefLCB->currentText().startsWith(QStringLiteral("Fidel -7"))) << w->coefLCB->currentText().toStdString();
}

// The gear opens the options; the F5 and F6 boxes then follow options 116 and 117.
TEST_F(BonFiscalTest, OptionsFromTheGearShowTheExceptionBoxes)
{
    TcmEmiteBonFiscalFM *w = deschide();
    // Plays the operator who changes the options and accepts. Both were 1 from SetUp, so only the
    // change of 116 to 0 should be seen.
    testsupport::ModalHookGuard optiuni([&](QDialog *) {
        principalFM()->optiune116 = 0;
        principalFM()->optiune117 = 1;
        return int(QDialog::Accepted);
    });
    w->Image1->click();
    // Option 116 governs the box for saving without a receipt, and option 117 the one for issuing
    // the receipt alone.
    EXPECT_TRUE(w->salveazaFaraBonFiscalCB->isHidden());
    EXPECT_FALSE(w->emiteDoarBonFiscalCB->isHidden());
    // The keypad's F5 and F6 keys follow the same options.
    ASSERT_NE(w->f5BB, nullptr);
    EXPECT_TRUE(w->f5BB->isHidden());
    EXPECT_FALSE(w->f6BB->isHidden());
}

// The lot picker gets the line's lot, product and warehouse and fills the lot
// fields; the lot stock check names what is left of the lot.
TEST_F(BonFiscalTest, LotPickedAndItsStockChecked)
{
    principalFM()->optiune76 = 1;
    TcmEmiteBonFiscalFM *w = deschide();
    w->nuCompletaAutomatCantitateaCB->setChecked(true);
    scaneaza(w, QStringLiteral("A12"));
    // The blanks are there to be trimmed: the picker must be asked for L7.
    w->lotEB->setText(QStringLiteral(" L7 "));
    QStringList cerut;
    // A reference to the shared hook through which the till calls the lot window, so assigning to
    // it changes what the till calls.
    auto &alege = facturaserv::ferestreExterne().selecteazaLot;
    // A copy of the hook as it was, put back as soon as the key has been handled. The replacement
    // holds cerut by reference, so it must not stay installed after this test ends.
    const auto inainte = alege;
    alege = [&](const QString &lot, int idReper, int idGest) {
        cerut << lot << QString::number(idReper) << QString::number(idGest);
        return facturaserv::LotAles{QStringLiteral("L7-2026"), QStringLiteral("41"), QStringLiteral("31.12.2027")};
    };
    // The Down key in the lot field opens the picker; the lot, product id and warehouse id it
    // receives are compared below.
    QTest::keyClick(w->lotEB, Qt::Key_Down);
    alege = inainte;
    EXPECT_EQ(cerut, (QStringList{QStringLiteral("L7"), QString::number(apa), QString::number(idGestiune)}));
    EXPECT_TEXT(w->lotEB->text(), "L7-2026");
    EXPECT_TEXT(w->idrepernirLotEB->text(), "41");
    EXPECT_TEXT(w->dataExpirareEB->text(), "31.12.2027");

    ScriptedDialogs &d = *faraDialoguri;
    // No stock was ever entered for this lot, so 0 is what is left of it.
    d.expect(QStringLiteral("ATENTIE! Stocul pentru lotul L7-2026 este 0"), platform::ui::Ok,
             QStringLiteral("Atentionare"));
    w->VerificaSTOCLOT1Click();
    d.verify();
}

namespace {

// The list follows each new line downwards, or sideways (not down) with option 97.
TEST_F(BonFiscalTest, NewLinesScrollTheListDownOrSidewaysWithOption97)
{
    for (const int optiune97 : {0, 1}) {
        principalFM()->optiune97 = optiune97;
        TcmEmiteBonFiscalFM *w = deschide();
        // A first column far wider than the list gives it something to scroll sideways; the 40
        // lines do the same downwards.
        w->ListView2->setColumnWidth(0, 2000);
        for (int i = 0; i < 40; ++i)
            linieLibera(w, QStringLiteral("Produs %1").arg(i), QStringLiteral("1"), QStringLiteral("2"));
        // Lets the pending layout and scrolling finish before the bars are read.
        QCoreApplication::processEvents();
        ASSERT_EQ(w->ListView2->itemCount(), 40);
        // The last of the 40 lines, counted from 0, is selected with either setting.
        EXPECT_EQ(w->ListView2->selectedRow(), 39) << optiune97;
        const QScrollBar *jos = w->ListView2->verticalScrollBar();
        const QScrollBar *lateral = w->ListView2->horizontalScrollBar();
        // With no room to scroll, the position would be both 0 and the maximum, and the checks
        // below would prove nothing.
        ASSERT_GT(jos->maximum(), 0);
        if (optiune97) {
            EXPECT_EQ(jos->value(), 0);
            EXPECT_GT(lateral->value(), 0);
        } else {
            EXPECT_EQ(jos->value(), jos->maximum());
            EXPECT_EQ(lateral->value(), 0);
        }
        w->ListView2->clear();
        w->close();
    }
    // SetUp does not write option 97, so the test puts it back to 0 itself.
    principalFM()->optiune97 = 0;
}

} // namespace
