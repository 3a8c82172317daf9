// Adding a line to the invoice: the line value rule, the checks that refuse a
// line, the questions that let it through, the credit-limit warning and the
// first-line remarks, and the columns a new or rewritten line gets.
#include "invoicing/facturaServ.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

// The tests shorten long messages: the stock test writes the whole stock question once, then
// scripts the same question again with just its opening sentence, so a piece of the text is enough
// to match. Changing the wording in the window means changing these constants too.
const QString kDejaInLista = QStringLiteral("Acest produs este deja in lista.");
const QString kFaraStoc = QStringLiteral("Nu exista pe stoc cantitatea dorita. ");

// Gives each test a company database with one warehouse and one buyer, plus an invoice window that
// is ready to accept a plain RON line. Tests fill the entry with intrare, click through
// adaugaBBClick and compare the line list, while dialoguri scripts the message boxes. A test
// changes just the setting it is about, so a changed default here can alter which questions appear
// elsewhere.
class FacturaServAdaugareTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the statements below already use the company
        // database.
        NomenclatorTest::SetUp();
        TprincipalFM *p = principalFM();
        // Options 45, 106 and 184 are switched on by single tests below. They sit on the object
        // returned by principalFM(), not on the fixture, so they are zeroed here and again in
        // TearDown to keep one test's choice out of the next.
        p->optiune2 = p->optiune45 = p->optiune106 = p->optiune184 = 0;
        p->optiune133 = 2;
        // Moves the start of the VAT rates well before the invoice date used here, 10.02.2024, so
        // that the usual 19 counts as a valid rate on that date.
        company.exec(QStringLiteral("UPDATE cotatva SET datastart = '2000-01-01'"));
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("Magazin"));
        // The buyer's own message is the first line the remarks test expects in Memo1, so its text
        // must stay the same in both places.
        firma = company.insertRow(QStringLiteral("firma"),
                                  {{"denfirma", "CLIENT SRL"}, {"mesajfirma", "Livrare la rampa"}},
                                  "idfirma")
                    .toInt();
        w = facturaServFM();
        w->nrZecimalePret = 2;
        w->dataEB->setText(QStringLiteral("10.02.2024"));
        // Two literal rows stand in for a currency table. EUR is there for the case that refuses
        // an invoice with no RON on either side; the other tests stay on RON, chosen once the list
        // is bound.
        w->monedaQ->setSql(QStringLiteral("SELECT 'RON' AS codvaluta UNION SELECT 'EUR'"));
        w->monedaQ->open();
        w->monedaDBLCB->setDataset(w->monedaQ, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
        w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
        w->listaFirmeQ->setSql(QStringLiteral("SELECT idfirma, mesajfirma FROM firma WHERE idfirma = :pidfirma"));
        w->listaFirmeQ->setParam(QStringLiteral("pidfirma"), firma);
        w->listaFirmeQ->open();
        // Hidden fields are the plain case: with the stock box hidden, a new line is stored with
        // "1" in colFaraValidareStoc. The stock and lot tests show the fields they need before
        // filling them.
        w->faraValidareStocCB->hide();
        w->lotEB->hide();
        w->dataExpirareEB->hide();
    }
    void TearDown() override
    {
        TprincipalFM *p = principalFM();
        p->optiune2 = p->optiune45 = p->optiune106 = p->optiune184 = 0;
        NomenclatorTest::TearDown();
    }

    // Writes a setting to its table, unlike the optiuneNN members, which are set directly on
    // principalFM(). The line count test uses it between clicks and expects the next click to
    // follow the new value.
    void optiune(int id, int valoare)
    {
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = CAST(:v AS integer) "
                                    "WHERE idsetaridiverse = CAST(:i AS integer)"),
                     {{"v", valoare}, {"i", id}});
    }
    // The entry as the operator leaves it before "Adauga"; a free-text line
    // unless a product id is given.
    void intrare(const QString &denumire, const QString &cantitate, const QString &pret, const QString &tva = "19",
                 int idReper = 0, bool faraTva = true)
    {
        w->descrServEB->setText(denumire);
        w->cantEB->setText(cantitate);
        w->umLCB->setKeyValue(QStringLiteral("BUC"));
        w->pretEB->setText(pret);
        w->tvaEB->setText(tva);
        (faraTva ? w->faraTvaRB : w->cuTvaRB)->setChecked(true);
        // Product and warehouse go together: a product line gets the fixture's warehouse, a
        // free-text line leaves both empty. Stock and lot fields are not touched here, so tests
        // set those after calling this.
        w->idreperEB->setText(idReper > 0 ? QString::number(idReper) : QString());
        w->idGestEB->setText(idReper > 0 ? QString::number(magazin) : QString());
        // An empty position means a new line. A test that rewrites a line must therefore set pozEB
        // after this call, or its position is wiped and the line is added instead.
        w->pozEB->clear();
    }
    // Lines already on the invoice, as the line list holds them.
    void linii(int numar, int idReper = 0, const QString &cantitate = QStringLiteral("1"))
    {
        // Puts lines straight into the list without going through adaugaBBClick, so none of its
        // questions are asked. The name comes from the current line count, so a second call
        // continues the numbering instead of starting again at LINIE 0.
        for (int i = 0; i < numar; ++i) {
            const int l = w->adaugaLinieGoala(QStringLiteral("LINIE %1").arg(w->numarLinii()));
            w->seteazaTextLinie(l, w->colCantitate, cantitate);
            if (idReper > 0)
                w->seteazaTextLinie(l, w->colIdReper, QString::number(idReper));
        }
    }
    // A dialog is recorded as its title, then ": ", then its text. A box without a title therefore
    // starts with ": ", which is how the tests tell an empty title from a wrong one. Gives an
    // empty string when nothing has been shown yet.
    QString ultimulDialog() const { return dialoguri.seen().isEmpty() ? QString() : dialoguri.seen().last(); }

    testsupport::ScriptedDialogs dialoguri;
    // Message boxes go through dialoguri; a modal window reaching this hook is one no test
    // expects. It is reported as a failure and answered with 0, so the run does not wait for
    // somebody to close it.
    testsupport::ModalHookGuard ferestre{[](QDialog *d) {
        ADD_FAILURE() << "unexpected window " << d->objectName().toStdString();
        return 0;
    }};
    TfacturaServFM *w = nullptr;
    int magazin = 0;
    int firma = 0;
};

TEST_F(FacturaServAdaugareTest, LineValueMovesAThirdDecimalFiveAwayFromZeroFirst)
{
    struct Caz
    {
        const char *cantitate;
        const char *pret;
        const char *valoare;
    };
    // A product ending exactly on half a cent goes up whatever its sign: 3 x 0,375 = 1,125 gives
    // 1,13, while -1,125 gives -1,12. An empty quantity counts as 1, so 7 stays 7. The dot groups
    // thousands and the comma marks decimals: 2 x 1.234,5 = 2469. Trailing zeros are dropped from
    // the result.
    const Caz cazuri[] = {
        {"3", "0,375", "1,13"},  {"-3", "0,375", "-1,12"}, {"", "7", "7"},       {"2", "1.234,5", "2469"},
        {"1", "0,1", "0,1"},     {"0,5", "3,333", "1,67"}, {"10", "0,0015", "0,02"}, {"3", "-0,375", "-1,12"},
    };
    for (const Caz &c : cazuri)
        EXPECT_EQ(w->calculeazaValoareLinie(QString::fromLatin1(c.cantitate), QString::fromLatin1(c.pret)),
                  QString::fromLatin1(c.valoare))
            << c.cantitate << " x " << c.pret;
}

TEST_F(FacturaServAdaugareTest, EachCheckRefusesTheLineWithItsMessageAndAddsNothing)
{
    struct Caz
    {
        const char *nume;
        // Spoils one thing in an otherwise acceptable entry, so the message that follows can be
        // traced to that single change.
        std::function<void(TfacturaServFM *)> strica;
        const char *mesaj;
        // The expected title; an empty one means the dialog must have no title at all, since the
        // check compares the start of the record with the title plus ": ".
        const char *titlu;
    };
    const Caz cazuri[] = {
        {"no name", [](TfacturaServFM *f) { f->descrServEB->setText(QStringLiteral("  ")); },
         "Nu ati completat denumirea produsului/serviciului!", "Atentionare"},
        {"quantity not a number", [](TfacturaServFM *f) { f->cantEB->setText(QStringLiteral("2x")); },
         "Eroare Cantitate !", ""},
        {"no price", [](TfacturaServFM *f) { f->pretEB->setText(QStringLiteral(" ")); }, "Completati pretul! ", ""},
        {"price not a number", [](TfacturaServFM *f) { f->pretEB->setText(QStringLiteral("1,2,3")); },
         "Eroare Pret !", ""},
        {"both negative",
         [](TfacturaServFM *f) {
             // Both signs have to be negative to get this message. The next case keeps the
             // negative price but empties the quantity, and gets a different one.
             f->cantEB->setText(QStringLiteral("-2"));
             f->pretEB->setText(QStringLiteral("-5"));
         },
         "Nu se poate sa fie si cantitatea si pretul negative;\nNumai una din valori", "Atentie"},
        {"no quantity, negative price",
         [](TfacturaServFM *f) {
             // Empty, not zero: calculeazaValoareLinie would read an empty quantity as 1, but
             // together with a negative price the line is refused and the quantity asked for.
             f->cantEB->clear();
             f->pretEB->setText(QStringLiteral("-5"));
         },
         "Completati campul cantitate.", "Atentie"},
        {"no unit", [](TfacturaServFM *f) { f->umLCB->setKeyValue(QStringLiteral(" ")); },
         "Selectati unitatea de masura.", "Atentie"},
        // What the stored columns cannot hold is refused where it is typed.
        {"quantity too large", [](TfacturaServFM *f) { f->cantEB->setText(QStringLiteral("10000000")); },
         "Cantitatea este prea mare!", "Atentie"},
        {"quantity below the stored decimals", [](TfacturaServFM *f) { f->cantEB->setText(QStringLiteral("0,000000001")); },
         "Cantitatea este prea mica!", "Atentie"},
        {"price too large", [](TfacturaServFM *f) { f->pretEB->setText(QStringLiteral("1000000")); },
         "Pretul este prea mare!", "Atentie"},
        {"invoice total past 13 digits", // 9.999.999 x 999.999 with 19% VAT
         [](TfacturaServFM *f) {
             // Each value is one below the figure refused on its own in the cases above, so
             // neither limit fires. The product is 9.999.989.000.001, still 13 digits; the 19% VAT
             // brings it to about 1.19e13, which has 14. The total is thus measured with VAT.
             f->cantEB->setText(QStringLiteral("9999999"));
             f->pretEB->setText(QStringLiteral("999999"));
         },
         "Valoarea facturii este prea mare!", "Atentie"},
        {"impossible invoice date", [](TfacturaServFM *f) { f->dataEB->setText(QStringLiteral("31.02.2024")); },
         "Data facturii nu este o data valida!", "Atentie"},
        {"VAT not a number", [](TfacturaServFM *f) { f->tvaEB->setText(QStringLiteral("1a")); },
         "TVA-ul trebuie sa fie numeric !", "Atentionare"},
        {"no VAT", [](TfacturaServFM *f) { f->tvaEB->setText(QStringLiteral(" ")); },
         "TVA-ul nu are completata valoarea !", "Atentionare"},
        {"VAT rate not valid (No)", [](TfacturaServFM *f) { f->tvaEB->setText(QStringLiteral("7")); },
         "Cota de TVA completata ne se regaseste in COTELE de TVA predefinite", "Atentionare"},
        {"foreign currency without RON",
         [](TfacturaServFM *f) {
             // The equivalent currency box must be visible and also hold something other than RON,
             // because RON in either box is enough. The item added here stays in the box
             // afterwards; the loop just hides the box again.
             f->monedaDBLCB->setKeyValue(QStringLiteral("EUR"));
             f->echivalentMonedaDBLCB->show();
             f->echivalentMonedaDBLCB->addItem(QStringLiteral("EUR"), QStringLiteral("EUR"));
             f->echivalentMonedaDBLCB->setCurrentIndex(0);
         },
         "Selectati la moneda de facturare sau la cea echivalenta moneda RON !", ""},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // All cases share one window, so whatever a case may change outside intrare has to be put
        // back here: currency, equivalent currency box and date. A new case that touches another
        // field needs its reset added, or it will disturb the cases after it.
        w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
        w->echivalentMonedaDBLCB->hide();
        w->dataEB->setText(QStringLiteral("10.02.2024"));
        intrare(QStringLiteral("MANOPERA"), QStringLiteral("2"), QStringLiteral("50"));
        c.strica(w);
        // Read after the entry is spoiled, because the first case changes the name itself. The
        // comparison at the end shows that a refusal leaves the operator's text in place.
        const QString denumire = w->descrServEB->text();
        // The answer matters for the VAT rate message, which is a question: No is what refuses the
        // line there.
        dialoguri.expect(QString::fromLatin1(c.mesaj), platform::ui::No);
        w->adaugaBBClick();
        dialoguri.verify();
        EXPECT_TRUE(ultimulDialog().startsWith(QString::fromLatin1(c.titlu) + QStringLiteral(": ")))
            << ultimulDialog().toStdString();
        EXPECT_EQ(w->numarLinii(), 0);
        EXPECT_EQ(w->descrServEB->text(), denumire);
    }
}

// The limit counts the lines already on the invoice, with their VAT, and
// not the line being edited, whose new value replaces it.
TEST_F(FacturaServAdaugareTest, ALineThatTakesTheInvoiceTotalPastWhatIsStoredIsRefused)
{
    w->dataEB->setText(QStringLiteral("10.02.2024"));
    intrare(QStringLiteral("UTILAJ 1"), QStringLiteral("5000000"), QStringLiteral("900000"));
    w->adaugaBBClick(); // 4.5e12 + VAT = 5.355e12
    ASSERT_EQ(w->numarLinii(), 1);
    dialoguri.verify();

    intrare(QStringLiteral("UTILAJ 2"), QStringLiteral("5000000"), QStringLiteral("900000"));
    dialoguri.expect(QStringLiteral("Valoarea facturii este prea mare!"), platform::ui::Ok);
    w->adaugaBBClick(); // 1.071e13 in all
    dialoguri.verify();
    EXPECT_EQ(w->numarLinii(), 1);

    // A smaller line fits: 9.639e12 in all.
    intrare(QStringLiteral("UTILAJ 2"), QStringLiteral("4000000"), QStringLiteral("900000"));
    w->adaugaBBClick();
    dialoguri.verify();
    EXPECT_EQ(w->numarLinii(), 2);

    // The first line saved again with the same value: counted once, it fits.
    intrare(QStringLiteral("UTILAJ 1"), QStringLiteral("5000000"), QStringLiteral("900000"));
    w->pozEB->setText(w->textLinie(0, w->colPoz));
    w->adaugaBBClick();
    dialoguri.verify();
    EXPECT_EQ(w->numarLinii(), 2);
}

TEST_F(FacturaServAdaugareTest, NewLineHoldsItsPricesWithAndWithoutVat)
{
    struct Caz
    {
        bool faraTva;
        const char *pret;
        const char *pretFaraTva;
        const char *pretCuTva;
        const char *faraTvaText;
    };
    // The flag says how the typed price is read, and the other price is worked out from it: 119
    // with VAT gives 119 / 1,19 = 100, and 10,5 without VAT gives 12,495, shown as 12,50. Whole
    // prices lose their decimals, others show two, and thousands get a dot.
    const Caz cazuri[] = {
        {true, "100", "100", "119", "1"},
        {false, "119", "100", "119", "0"},
        {true, "10,5", "10,50", "12,50", "1"},
        {false, "1.190", "1.000", "1.190", "0"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.pret);
        intrare(QStringLiteral("SERVICIU %1").arg(w->numarLinii()), QStringLiteral(" 2 "), QString::fromLatin1(c.pret),
                QStringLiteral("19"), 0, c.faraTva);
        w->adaugaBBClick();
        const int l = w->numarLinii() - 1;
        EXPECT_EQ(w->textLinie(l, w->colCantitate), QStringLiteral("2"));
        EXPECT_EQ(w->textLinie(l, w->colUm), QStringLiteral("BUC"));
        // This column keeps the price as typed, so "10,5" stays "10,5" while the worked-out column
        // shows "10,50".
        EXPECT_EQ(w->textLinie(l, w->colPretNomenclator), QString::fromLatin1(c.pret));
        EXPECT_EQ(w->textLinie(l, w->colPretFaraTva), QString::fromLatin1(c.pretFaraTva));
        EXPECT_EQ(w->textLinie(l, w->colPretCuTva), QString::fromLatin1(c.pretCuTva));
        EXPECT_EQ(w->textLinie(l, w->colFaraTva), QString::fromLatin1(c.faraTvaText));
        EXPECT_EQ(w->textLinie(l, w->colPoz), QString::number(l));
        EXPECT_EQ(w->textLinie(l, w->colCotaTva), QStringLiteral("19"));
        EXPECT_EQ(w->textLinie(l, w->colFaraValidareStoc), QStringLiteral("1")); // the box is hidden
        EXPECT_EQ(w->textLinie(l, w->colDep), QStringLiteral("1"));
        EXPECT_EQ(w->textLinie(l, w->colFractie), QStringLiteral("1"));
        EXPECT_TRUE(w->textLinie(l, w->colLot).isEmpty());
    }
    EXPECT_EQ(w->numarLinii(), 4);
    EXPECT_EQ(w->textLinie(0, w->colValoareFaraTva), QStringLiteral("200"));
}

TEST_F(FacturaServAdaugareTest, FiscalReceiptPaymentTurnsThePriceIntoAPriceWithVat)
{
    w->modplataQ->setSql(QStringLiteral("SELECT 99 AS codmodplata, 'Bon fiscal' AS denmodplata"));
    w->modplataQ->open();
    w->DBLookupComboBox1->setDataset(w->modplataQ, QStringLiteral("codmodplata"), QStringLiteral("denmodplata"));
    w->DBLookupComboBox1->setKeyValue(QStringLiteral("99"));
    intrare(QStringLiteral("SERVICIU"), QStringLiteral("1"), QStringLiteral("100"));
    w->adaugaBBClick();
    ASSERT_EQ(w->numarLinii(), 1);
    // The 100 typed without VAT is replaced by 100 x 1,19 = 119,00, and the flag turns to 0 to
    // match. On an ordinary line this column would still hold the typed 100, and the flag would be
    // 1.
    EXPECT_EQ(w->textLinie(0, w->colPretNomenclator), QStringLiteral("119,00"));
    EXPECT_EQ(w->textLinie(0, w->colPretFaraTva), QStringLiteral("100"));
    EXPECT_EQ(w->textLinie(0, w->colPretCuTva), QStringLiteral("119"));
    EXPECT_EQ(w->textLinie(0, w->colFaraTva), QStringLiteral("0"));
}

TEST_F(FacturaServAdaugareTest, CreditLimitIsAskedBeforeTheFirstLineOnly)
{
    company.exec(QStringLiteral("INSERT INTO limitacreditare (idfirma, valcreditare, codvaluta) "
                                "VALUES (CAST(:f AS integer), 5000, 'RON')"),
                 {{"f", firma}});
    // The debt is stored with a minus sign and decimals. The question shows it as 5000: the sign
    // is turned and the decimals are cut, since rounding 5000,90 would give 5001.
    company.exec(QStringLiteral("INSERT INTO plati (idfirma, valoareplata) VALUES (CAST(:f AS integer), -5000.90)"),
                 {{"f", firma}});
    const QString intrebare = QStringLiteral(
        "ATENTIE! Pentru firma selectata s-a depasit limita de creditare!\r\nLimita de creditare este 5000RON\r\n"
        "Credit existent 5000\r\n\r\nContinuati emiterea facturii?");

    intrare(QStringLiteral("SERVICIU"), QStringLiteral("1"), QStringLiteral("10"));
    dialoguri.answerNo(intrebare);
    w->adaugaBBClick();
    EXPECT_EQ(ultimulDialog(), QStringLiteral(": ") + intrebare);
    EXPECT_EQ(w->numarLinii(), 0);
    EXPECT_EQ(w->descrServEB->text(), QStringLiteral("SERVICIU"));

    // The refusal left the list empty and the entry filled, so the same click asks again without
    // the entry being typed a second time.
    dialoguri.answerYes(intrebare);
    w->adaugaBBClick();
    EXPECT_EQ(w->numarLinii(), 1);
    // The second line asks nothing.
    intrare(QStringLiteral("TRANSPORT"), QStringLiteral("1"), QStringLiteral("10"));
    w->adaugaBBClick();
    EXPECT_EQ(w->numarLinii(), 2);
    dialoguri.verify();

    // Without a limit nothing is asked.
    company.exec(QStringLiteral("UPDATE limitacreditare SET valcreditare = 0"));
    // The list must be empty for this check to mean anything: with lines already present the
    // question is skipped anyway, limit or no limit.
    w->ListView2->clear();
    intrare(QStringLiteral("SERVICIU"), QStringLiteral("1"), QStringLiteral("10"));
    w->adaugaBBClick();
    EXPECT_EQ(w->numarLinii(), 1);
}

TEST_F(FacturaServAdaugareTest, FirstLineFillsTheRemarksWithTheBuyerAndDocumentMessages)
{
    company.exec(QStringLiteral("INSERT INTO emitentmesaj (tipdoc, emitentmesaj) VALUES ('F', 'Mesaj factura'), "
                                "('FP', 'Mesaj proforma')"));
    // Old text has to disappear when the first line is added, so the expected remarks do not
    // contain it. With the proforma box ticked the 'FP' message is used; the 'F' row is there to
    // show that the wrong one is not picked.
    w->Memo1->setPlainText(QStringLiteral("de la factura trecuta"));
    w->proformaCB->setChecked(true);
    intrare(QStringLiteral("SERVICIU"), QStringLiteral("1"), QStringLiteral("10"));
    w->adaugaBBClick();
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("Livrare la rampa\nMesaj proforma"));
    intrare(QStringLiteral("TRANSPORT"), QStringLiteral("1"), QStringLiteral("10"));
    w->adaugaBBClick();
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("Livrare la rampa\nMesaj proforma"));

    // A document taken from another window keeps the remarks it brought.
    w->ListView2->clear();
    w->modDocumentPreluat = true;
    w->Memo1->setPlainText(QStringLiteral("din aviz"));
    intrare(QStringLiteral("SERVICIU"), QStringLiteral("1"), QStringLiteral("10"));
    w->adaugaBBClick();
    EXPECT_EQ(w->numarLinii(), 1);
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("din aviz"));
}

TEST_F(FacturaServAdaugareTest, SameProductIsAskedOncePerMatchingLineUnlessQuickEntryOrTaxLine)
{
    const int id = produs(QStringLiteral("P1"), QStringLiteral("CUIE"), magazin);
    linii(2, id);
    w->seteazaTextLinie(0, w->colDenumire, QStringLiteral(" cuie "));

    intrare(QStringLiteral("Cuie"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), id);
    // One No is enough to stop the add, even after a Yes for an earlier line. The entry stays
    // filled, so the next click repeats both questions.
    dialoguri.answerYes(kDejaInLista).answerNo(kDejaInLista);
    w->adaugaBBClick();
    dialoguri.verify();
    EXPECT_EQ(w->numarLinii(), 2);

    dialoguri.answerYes(kDejaInLista).answerYes(kDejaInLista);
    w->adaugaBBClick();
    dialoguri.verify();
    EXPECT_EQ(w->numarLinii(), 3);

    // The tax line flag silences the question for a single add; the click clears it, as checked
    // below. Option 45 then does the same for as long as it is on.
    w->seAdaugaLinieTaxa = true;
    intrare(QStringLiteral("Cuie"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), id);
    w->adaugaBBClick();
    EXPECT_EQ(w->numarLinii(), 4);
    EXPECT_FALSE(w->seAdaugaLinieTaxa);

    principalFM()->optiune45 = 1;
    intrare(QStringLiteral("Cuie"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), id);
    w->adaugaBBClick();
    EXPECT_EQ(w->numarLinii(), 5);
}

TEST_F(FacturaServAdaugareTest, StockQuestionCountsTheProductsLinesAndNamesTheLastOne)
{
    principalFM()->optiune106 = 1;
    // The box has to be visible: while hidden, lines are marked as not needing stock validation.
    w->faraValidareStocCB->show();
    const int id = produs(QStringLiteral("S1"), QStringLiteral("SAPUN"), magazin);
    linii(2, id, QStringLiteral("3"));
    principalFM()->optiune45 = 1; // no same-product question
    intrare(QStringLiteral("SAPUN"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), id);
    // The entry's own quantity of 1 would fit in a stock of 5. The question comes because the two
    // lines already hold 3 each: 3 + 3 + 1 = 7. The position named in the message is the second
    // line, counted from one.
    w->stocEB->setText(QStringLiteral("5"));

    const QString intrebare = QStringLiteral("Nu exista pe stoc cantitatea dorita. \r\nProdusul mai este adaugat in "
                                             "bonul fiscalpe factura la pozitia 2\r\nDoriti sa adaugati acest produs "
                                             "in factura chiar daca nu exista pe stoc?");
    dialoguri.answerNo(intrebare);
    w->adaugaBBClick();
    EXPECT_EQ(ultimulDialog(), QStringLiteral("Mesaj atentionare: ") + intrebare);
    EXPECT_EQ(w->numarLinii(), 2);
    EXPECT_FALSE(w->faraValidareStocCB->isChecked());

    dialoguri.answerYes(kFaraStoc);
    w->adaugaBBClick();
    ASSERT_EQ(w->numarLinii(), 3);
    // Yes is remembered on the line itself, although the operator never ticked the box.
    EXPECT_EQ(w->textLinie(2, w->colFaraValidareStoc), QStringLiteral("1"));

    // No stock question in the typed-number mode nor on an offer.
    for (int mod = 0; mod < 2; ++mod) {
        w->modNumarTastat = mod == 0;
        w->ofertaCB->setChecked(mod == 1);
        // Unticked again so that the silence comes from the mode under test and not from the box.
        // Quantity 9 is above the stock of 5 even without the other lines.
        w->faraValidareStocCB->setChecked(false);
        intrare(QStringLiteral("SAPUN"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("19"), id);
        w->stocEB->setText(QStringLiteral("5"));
        w->adaugaBBClick();
    }
    EXPECT_EQ(w->numarLinii(), 5);
}

TEST_F(FacturaServAdaugareTest, LineCountQuestionsOfOption30AndOfFiftyLines)
{
    optiune(30, 10);
    // The option is compared with the lines already present, not with the count after adding: at
    // 10 lines the 11th goes in silently, and the question first comes at 11 lines for the 12th.
    linii(10);
    intrare(QStringLiteral("A 11-A"), QStringLiteral("1"), QStringLiteral("1"));
    w->adaugaBBClick();
    EXPECT_EQ(w->numarLinii(), 11);

    const QString peste = QStringLiteral("ATENTIE! Ati depasit numarul de pozitii permise in factura.");
    intrare(QStringLiteral("A 12-A"), QStringLiteral("1"), QStringLiteral("1"));
    dialoguri.answerNo(peste);
    w->adaugaBBClick();
    EXPECT_EQ(w->numarLinii(), 11);
    EXPECT_TRUE(ultimulDialog().startsWith(QStringLiteral("ATENTIONARE: ")));

    // The limit is raised out of the way so that just the fixed question remains. The list has 11
    // lines, and 39 more bring it to exactly 50.
    optiune(30, 999);
    linii(39);
    const QString cincizeci = QStringLiteral("ATENTIE! Sunt deja 50 de pozitii in factura!");
    dialoguri.answerNo(cincizeci);
    w->adaugaBBClick();
    EXPECT_EQ(w->numarLinii(), 50);
    // Rewriting a line asks it too.
    intrare(QStringLiteral("A 12-A"), QStringLiteral("1"), QStringLiteral("1"));
    w->pozEB->setText(QStringLiteral("3"));
    dialoguri.answerYes(cincizeci);
    w->adaugaBBClick();
    dialoguri.verify();
    EXPECT_EQ(w->numarLinii(), 50);
    EXPECT_EQ(w->textLinie(3, w->colDenumire), QStringLiteral("A 12-A"));
}

TEST_F(FacturaServAdaugareTest, RewriteKeepsTheLinesOwnColumnsAndAppliesTheBuyerCoefficient)
{
    // The product is marked as excluded from discounts, which is what the first half of the test
    // depends on.
    const int id = produs(QStringLiteral("R1"), QStringLiteral("ROBINET"), magazin, QStringLiteral("10"), 1,
                          {{"faradiscount", 1}});
    const QString idCoef = company.insertRow(QStringLiteral("coeficienti"),
                                             {{"procent", "-10"}, {"descrcoef", "Discount client"}}, "idcoef");
    // The coefficient is tied to the buyer and the warehouse with product id 0, yet the rewrite
    // below applies it to ROBINET. So a row without its own product can reach a product's line.
    company.exec(QStringLiteral("INSERT INTO coefreperegestfirma (idreper, idgest, idfirma, idcoef) "
                                "VALUES (0, CAST(:g AS integer), CAST(:f AS integer), CAST(:c AS integer))"),
                 {{"g", magazin}, {"f", firma}, {"c", idCoef}});

    // A product blocked for discounts gets no coefficient when added...
    intrare(QStringLiteral("ROBINET"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("19"), id);
    dialoguri.expect(QStringLiteral("Reperul de pe pozitia 1 este blocat pentru acordare discount"));
    w->adaugaBBClick();
    ASSERT_EQ(w->numarLinii(), 1);
    EXPECT_TRUE(w->textLinie(0, w->colProcentCoef).isEmpty());
    // A marker that the rewrite has no reason to produce. Finding it again later shows that the
    // column was left alone rather than filled with the same value.
    w->seteazaTextLinie(0, w->colCoefInPret, QStringLiteral("X"));

    // ...but the rewrite of the same line applies the buyer's coefficient.
    intrare(QStringLiteral("ROBINET INOX"), QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("19"), id);
    w->pozEB->setText(QStringLiteral("0"));
    w->adaugaBBClick();
    ASSERT_EQ(w->numarLinii(), 1);
    EXPECT_EQ(w->textLinie(0, w->colDenumire), QStringLiteral("ROBINET INOX"));
    EXPECT_EQ(w->textLinie(0, w->colCantitate), QStringLiteral("3"));
    // Price and value come from the new entry alone: 12 x 1,19 = 14,28 and 3 x 12 = 36. The -10 is
    // recorded in its own columns and does not lower these, otherwise the value would be 32,40.
    EXPECT_EQ(w->textLinie(0, w->colPretCuTva), QStringLiteral("14,28"));
    EXPECT_EQ(w->textLinie(0, w->colValoareFaraTva), QStringLiteral("36"));
    EXPECT_EQ(w->textLinie(0, w->colCoefInPret), QStringLiteral("X"));
    EXPECT_DOUBLE_EQ(QString(w->textLinie(0, w->colProcentCoef)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
                     -10);
    EXPECT_EQ(w->textLinie(0, w->colDescriereCoef), QStringLiteral("Discount client"));

    // A position that is not in the list changes nothing.
    intrare(QStringLiteral("ALTCEVA"), QStringLiteral("1"), QStringLiteral("1"));
    // The list has one line, at position 0. A position with no line behind it neither changes that
    // line nor falls back to adding a new one.
    w->pozEB->setText(QStringLiteral("7"));
    w->adaugaBBClick();
    EXPECT_EQ(w->numarLinii(), 1);
    EXPECT_EQ(w->textLinie(0, w->colDenumire), QStringLiteral("ROBINET INOX"));
}

TEST_F(FacturaServAdaugareTest, LotIsCarriedIntoTheLineAfterItsStockQuestion)
{
    const int id = produs(QStringLiteral("V1"), QStringLiteral("VACCIN"), magazin);
    const int nir = document(QStringLiteral("NIR"));
    // The lot gets its stock from this reception of 4 pieces, so asking for 5 below is one too
    // many and the message quotes 4,00.
    company.insertRow(QStringLiteral("reperenir"), {{"iddoc", nir}, {"idreper", id}, {"idgestiune", magazin},
                                                     {"cantrecep", "4"}, {"lot", "A12"}, {"um", "BUC"}});
    w->lotEB->show();
    w->dataExpirareEB->show();

    intrare(QStringLiteral("VACCIN"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("19"), id);
    // The spaces are deliberate: both the question and the stored line must show A12 without them,
    // and the lot has to match the reception.
    w->lotEB->setText(QStringLiteral(" A12 "));
    w->dataExpirareEB->setText(QStringLiteral("31.12.2025"));
    const QString intrebare = QStringLiteral("ATENTIE! Stocul pentru lotul A12 este 4,00 mai mic decat cantitatea");
    dialoguri.answerNo(intrebare);
    w->adaugaBBClick();
    EXPECT_EQ(w->numarLinii(), 0);

    dialoguri.answerYes(intrebare);
    w->idrepernirLotEB->setText(QStringLiteral(" "));
    w->adaugaBBClick();
    ASSERT_EQ(w->numarLinii(), 1);
    EXPECT_EQ(w->textLinie(0, w->colLot), QStringLiteral("A12"));
    EXPECT_EQ(w->textLinie(0, w->colDataExpirare), QStringLiteral("31.12.2025"));
    EXPECT_TRUE(w->textLinie(0, w->colIdReperNirLot).isEmpty());

    // A lot without stock is asked about whatever the quantity.
    intrare(QStringLiteral("VACCIN 2"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), id);
    w->lotEB->setText(QStringLiteral("B7"));
    // The order is part of the test: the product is already on the invoice, so that question comes
    // first, even though the name differs, and the lot question follows. No to the second still
    // refuses the line.
    dialoguri.answerYes(kDejaInLista)
        .answerNo(QStringLiteral("ATENTIE! Stocul pentru lotul B7 este 0,00\r\nModificati cantitatea"));
    w->adaugaBBClick();
    dialoguri.verify();
    EXPECT_EQ(w->numarLinii(), 1);
}

TEST_F(FacturaServAdaugareTest, MandatoryLotAndSeriesWarehouseRefuseTheLine)
{
    const int id = produs(QStringLiteral("O1"), QStringLiteral("OU"), magazin);
    // The flag is set before the product's warehouses are reopened and the warehouse is chosen, so
    // that the selection is made with the flag already in the table.
    company.exec(QStringLiteral("UPDATE gest_nom SET lotobligatoriu = 1"));
    w->idreperEB->setText(QString::number(id));
    w->redeschideGestiuniProdus();
    w->denGestDBLCB->setKeyValue(QString::number(magazin));
    intrare(QStringLiteral("OU"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("19"), id);
    dialoguri.expect(QStringLiteral("Pentru acest produs la gestiunea selectata trebuie completat lotul produsului."),
                     platform::ui::Ok, QStringLiteral("Atentionare"));
    w->adaugaBBClick();
    dialoguri.verify();
    EXPECT_EQ(w->numarLinii(), 0);

    // Option 184: a series bound to another warehouse refuses the product's.
    company.exec(QStringLiteral("UPDATE gest_nom SET lotobligatoriu = NULL"));
    principalFM()->optiune184 = 1;
    const int alta = gestiune(QStringLiteral("A"), QStringLiteral("Alta"));
    const QString serie = company.insertRow(QStringLiteral("seriedoc"),
                                            {{"tipfactura", "F"}, {"anul", 2024}, {"radacinaserie", "FX"}},
                                            "idseriedoc");
    // The series belongs to the other warehouse while the entry still names the fixture's one.
    // That mismatch, together with option 184, is what refuses the line.
    company.exec(QStringLiteral("INSERT INTO seriedocgestiune (idseriedoc, idgestiune) "
                                "VALUES (CAST(:s AS integer), CAST(:g AS integer))"),
                 {{"s", serie}, {"g", alta}});
    w->seriaDBLCB->addItem(QStringLiteral("FX"), serie);
    // The new item is the last one, so selecting by count works whatever the box held before.
    w->seriaDBLCB->setCurrentIndex(w->seriaDBLCB->count() - 1);
    dialoguri.expect(QStringLiteral("Gestiunea produsului nu corespunde gestiunii pentru care este seria de factura "
                                    "utilizata. \r\nNu este validata corelarea"),
                     platform::ui::Ok, QStringLiteral("Atentie"));
    w->adaugaBBClick();
    dialoguri.verify();
    EXPECT_EQ(w->numarLinii(), 0);
}

} // namespace
