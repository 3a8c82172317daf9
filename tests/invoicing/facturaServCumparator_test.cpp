// The buyer panel of the invoice window, driven as the operator does: typing
// in the search boxes, moving in the partner list, opening the partner windows.
#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "invoicing/facturaServ.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

// Fixture with the invoice window f over five partners, each made for one search rule. ALFA SRL
// BETA has an address and remarks, SC X ALFA has two work points, and DELTA COM is blocked; these
// three are listed, on four rows in all. GAMA INCHISA and FARA COD must stay out of the list. A
// test normally calls cauta(), which makes the first row found the buyer, then moves with
// setRecNo() and reads the buyer panel.
class CumparatorTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        idAlfa = firma({{"denfirma", "ALFA SRL BETA"}, {"codfiscal", "RO100"}, {"adrfirma", "STR LUNGA 1"},
                        {"mesajfirma", "Livrare doar dimineata"}, {"mesajcumparator", "  Cont client 401  "}});
        idXAlfa = firma({{"denfirma", "SC X ALFA"}, {"codfiscal", "RO200"}, {"localitatea", "ARAD"}});
        // One list row comes from each work point, so this partner shows up twice.
        company.exec("INSERT INTO firmapunctlucru (idfirma, denfirmapunctlucru) VALUES (:f, 'DEPOZIT'), "
                     "(:f, 'MAGAZIN')",
                     {{"f", idXAlfa}});
        // Being blocked raises a warning but doesn't take a partner off the list.
        idDelta = firma({{"denfirma", "DELTA COM"}, {"codfiscal", "RO400"}, {"blocata", 1}});
        // Neither of the next two can be listed, one for its end date and the other for its
        // missing fiscal code. No test needs their ids, so these aren't kept.
        firma({{"denfirma", "GAMA INCHISA"}, {"codfiscal", "RO500"}, {"enddate", "2023-01-01"}});
        firma({{"denfirma", "FARA COD"}});

        f = facturaServFM();
        // Due dates and the balance note are worked out from the invoice date, so it's fixed
        // instead of following the current day.
        f->dataEB->setText(QStringLiteral("15.01.2024"));
        // While this panel is hidden a buyer change doesn't start the balance timer; the test of
        // the note shows it again.
        f->panelTiparesteSold->setVisible(false);
    }

    void TearDown() override
    {
        // The window callbacks are shared by all tests, and a test may leave some there that
        // capture its own local variables by reference. They must go before those variables could
        // be used again.
        facturaserv::ferestreExterne() = facturaserv::FerestreExterne();
        NomenclatorTest::TearDown();
    }

    int firma(const QVariantMap &valori)
    {
        return company.insertRow(QStringLiteral("firma"), valori, QStringLiteral("idfirma")).toInt();
    }

    // The names of the list's rows in their order.
    QStringList randuri() const
    {
        // Reads by row number with fieldAt() and leaves the current record alone, since moving it
        // with setRecNo() would change the buyer.
        QStringList nume;
        for (int r = 0; r < f->listaFirmeQ->recordCount(); ++r)
            nume << f->listaFirmeQ->fieldAt(r, f->listaFirmeQ->fieldIndex(QStringLiteral("denfirma"))).asString();
        return nume;
    }

    void cauta(const QString &denumire)
    {
        // Sets the name box and nothing else, so text left in the other search boxes still takes
        // part in the search.
        f->Edit1->setText(denumire);
        f->afiseazaBBClick();
    }

    void deschideModuriPlata()
    {
        // Opens the payment methods once and binds them to the combo, so that a method can be set
        // and read by its codmodplata key.
        if (!f->modplataQ->isActive()) {
            f->modplataQ->setSql(QStringLiteral("SELECT * FROM modplata ORDER BY codmodplata"));
            f->modplataQ->open();
            f->DBLookupComboBox1->setDataset(f->modplataQ, QStringLiteral("codmodplata"),
                                             QStringLiteral("descmodplata"));
        }
    }

    testsupport::ScriptedDialogs faraMesaje; // the buyer panel itself never asks anything
    TfacturaServFM *f = nullptr;
    int idAlfa = 0;
    int idXAlfa = 0;
    int idDelta = 0;
};

TEST_F(CumparatorTest, SearchMatchesEachBlankAsAnyTextIgnoresCaseAndListsOneRowPerWorkPoint)
{
    struct Caz
    {
        const char *denumire;
        const char *codFiscal;
        const char *adresa;
        QStringList asteptat;
    };
    // The inner blank of "alfa beta" spans " SRL ", while the outer blanks of "  ALFA " don't
    // narrow anything. "scurta" drops only ALFA SRL BETA, whose address is known and doesn't
    // match. "gama" finds nothing because that partner is closed.
    const QList<Caz> cazuri{
        // every open partner with a name and a fiscal code, one row per work point, by name
        {"", "", "", {"ALFA SRL BETA", "DELTA COM", "SC X ALFA", "SC X ALFA"}},
        {"alfa beta", "", "", {"ALFA SRL BETA"}},
        {"  ALFA ", "", "", {"ALFA SRL BETA", "SC X ALFA", "SC X ALFA"}},
        {"", "ro2", "", {"SC X ALFA", "SC X ALFA"}},
        // a partner without an address still matches an address search
        {"", "", "lunga", {"ALFA SRL BETA", "DELTA COM", "SC X ALFA", "SC X ALFA"}},
        {"", "", "scurta", {"DELTA COM", "SC X ALFA", "SC X ALFA"}},
        {"gama", "", "", {}},
    };
    for (const Caz &c : cazuri) {
        f->Edit1->setText(QString::fromUtf8(c.denumire));
        f->Edit2->setText(QString::fromUtf8(c.codFiscal));
        f->Edit4->setText(QString::fromUtf8(c.adresa));
        f->Edit5->setText(QStringLiteral("J02/1/2000")); // never narrows the list
        f->afiseazaBBClick();
        EXPECT_EQ(randuri(), c.asteptat) << c.denumire << "|" << c.codFiscal << "|" << c.adresa;
    }
}

TEST_F(CumparatorTest, Option175LimitsTheSearchButNotASortByTitle)
{
    // The option's value is the number of rows a search may show: 2 of the 4 that match.
    principalFM()->optiune175 = 2;
    cauta(QString());
    EXPECT_EQ(randuri(), (QStringList{"ALFA SRL BETA", "DELTA COM"}));

    // A title sort shows every matching row, and stays on the buyer it was on.
    f->listaFirmeQ->setRecNo(1);
    const int coloanaCod = 3; // "Cod Fiscal/CNP"
    f->DBGrid1TitleClick(coloanaCod);
    EXPECT_EQ(f->listaFirmeQ->recordCount(), 4);
    EXPECT_EQ(f->idFirmaCumparator(), idDelta);
    EXPECT_EQ(f->firmaLL->text(), QStringLiteral("DELTA COM"));
}

TEST_F(CumparatorTest, NameAndFiscalCodeSearchesNeverCombineAndKeysReleasedReRunTheSearch)
{
    // If both boxes counted, "D" together with "RO1" would find nothing. Typing in one box
    // therefore empties the other before the search runs.
    f->Edit2->setText(QStringLiteral("RO1"));
    QTest::keyClick(f->Edit1, Qt::Key_D);
    EXPECT_EQ(f->Edit2->text(), QString());
    EXPECT_EQ(randuri(), QStringList{"DELTA COM"});

    // Every listed fiscal code contains an R, so with the name emptied all four rows return.
    QTest::keyClick(f->Edit2, Qt::Key_R);
    EXPECT_EQ(f->Edit1->text(), QString());
    EXPECT_EQ(randuri().size(), 4);

    // A double click empties the four search boxes and searches again.
    f->Edit1->setText(QStringLiteral("DELTA"));
    f->Edit4->setText(QStringLiteral("X"));
    f->Edit5->setText(QStringLiteral("J"));
    f->EditCautareDblClick();
    EXPECT_TRUE(f->Edit1->text().isEmpty() && f->Edit4->text().isEmpty());
    // Edit5 keeps its text through the double click. That doesn't hold back any row, since this
    // box takes no part in the search.
    EXPECT_EQ(f->Edit5->text(), QStringLiteral("J"));
    EXPECT_EQ(randuri().size(), 4);
}

TEST_F(CumparatorTest, MovingToARowMakesItsPartnerTheBuyerWithAccountsBlockedWarningAndWorkPoint)
{
    // Bank B is inserted before bank A, so the expected order by bank name can't come from the
    // order of insertion. The closed account belongs to bank A and must be missing from the grid.
    const int idBanca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA B"}}, "idbanca").toInt();
    const int idAltaBanca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA A"}}, "idbanca").toInt();
    company.exec("INSERT INTO contbanca (idfirma, idbanca, nrcont, inchis) VALUES (:f, :b, 'RO01B', NULL), "
                 "(:f, :a, 'RO02A', NULL), (:f, :a, 'RO03INCHIS', 1)",
                 {{"f", idXAlfa}, {"b", idBanca}, {"a", idAltaBanca}});

    const int idGrupa
        = company.insertRow(QStringLiteral("grupaprodus"), {{"dengrupaprodus", "PAINE"}}, "idgrupaprodus").toInt();
    const int idCoef
        = company.insertRow(QStringLiteral("coeficienti"), {{"descrcoef", "Discount 5%"}, {"procent", -5}}, "idcoef")
              .toInt();
    // Only DELTA COM has a discount on a product group, so the discount grid must show up on its
    // row and hide again on the others.
    company.exec("INSERT INTO coefgrupafirma (idcoef, idgrupaprodus, idfirma) VALUES (:c, :g, :f)",
                 {{"c", idCoef}, {"g", idGrupa}, {"f", idDelta}});

    cauta(QString());
    ASSERT_EQ(randuri(), (QStringList{"ALFA SRL BETA", "DELTA COM", "SC X ALFA", "SC X ALFA"}));
    // The search alone makes the first row the buyer, without any move in the list. The checks use
    // isHidden(), which reads a widget's own state and doesn't need the window on screen.
    EXPECT_EQ(f->firmaLL->text(), QStringLiteral("ALFA SRL BETA"));
    EXPECT_TRUE(f->reduceriGrupeDBG->isHidden()) << "no group discounts";
    EXPECT_TRUE(f->firmaBlocataPanel->isHidden());
    EXPECT_FALSE(f->esteRandPunctLucru(0));

    f->listaFirmeQ->setRecNo(1);
    EXPECT_FALSE(f->firmaBlocataPanel->isHidden()) << "DELTA COM is blocked";
    EXPECT_FALSE(f->reduceriGrupeDBG->isHidden());
    EXPECT_EQ(f->reduceriGrupeQ->field(QStringLiteral("descrcoef")).asString(), QStringLiteral("Discount 5%"));
    // The button only closes the warning; the buyer stays the same.
    f->Button1Click();
    EXPECT_TRUE(f->firmaBlocataPanel->isHidden());

    // Both work-point rows are bold and make the same partner the buyer.
    for (int rand : {2, 3}) {
        f->listaFirmeQ->setRecNo(rand);
        EXPECT_TRUE(f->esteRandPunctLucru(rand));
        EXPECT_EQ(f->idFirmaCumparator(), idXAlfa);
        EXPECT_EQ(f->firmaLL->text(), QStringLiteral("SC X ALFA"));
        EXPECT_TRUE(f->firmaBlocataPanel->isHidden());
        EXPECT_TRUE(f->reduceriGrupeDBG->isHidden());
        QStringList conturi;
        for (int r = 0; r < f->contbancaQ->recordCount(); ++r)
            conturi << f->contbancaQ->fieldAt(r, 0).asString();
        EXPECT_EQ(conturi, (QStringList{"RO02A", "RO01B"})) << "open accounts, by bank name";
    }
    // The loop ended on row 3, the second work point of the same partner.
    EXPECT_EQ(f->listaFirmeQ->field(QStringLiteral("denfirmapunctlucru")).asString(), QStringLiteral("MAGAZIN"));

    // Back on a partner without accounts: the grid follows.
    f->listaFirmeQ->setRecNo(0);
    EXPECT_EQ(f->contbancaQ->recordCount(), 0);
}

TEST_F(CumparatorTest, BlockedPanelOnlyForBlocataOne)
{
    for (const auto &[valoare, afisat] : std::vector<std::pair<QVariant, bool>>{
             {QVariant(1), true}, {QVariant(0), false}, {QVariant(2), false}, {QVariant(), false}}) {
        // The value travels as text and is cast in SQL, so that one statement serves both numbers
        // and NULL; an invalid variant is sent as a typed null string.
        company.exec("UPDATE firma SET blocata = CAST(:b AS integer) WHERE idfirma = :f",
                     {{"b", valoare.isValid() ? QVariant(valoare.toString()) : QVariant(QMetaType(QMetaType::QString))},
                      {"f", idDelta}});
        // Searching again reads the changed row and applies the buyer anew, which decides about
        // the panel.
        cauta(QStringLiteral("DELTA"));
        EXPECT_EQ(!f->firmaBlocataPanel->isHidden(), afisat) << valoare.toString().toStdString();
    }
}

TEST_F(CumparatorTest, PaymentTermGivesMethodDueDaysAndDueDate)
{
    deschideModuriPlata();
    struct Caz
    {
        QVariant zile;
        QVariant ziDinLuna;
        const char *dataFactura;
        const char *zileAsteptate;
        const char *scadentaAsteptata;
    };
    // A positive number of days wins over the day of the month. Otherwise the term falls in the
    // next month: day 15 from 20.12 gives 11 + 15 = 26 days. From 28 up the day means the last of
    // that month, so 28 from 10.12 gives 31.01, that is 21 + 31 = 52 days, while 27 is taken as
    // written. Without either value both boxes are emptied.
    const QList<Caz> cazuri{
        {30, 10, "15.01.2024", "30", "14.02.2024"}, // the day of the month is ignored
        {0, 15, "20.12.2024", "26", "15.1.2025"},   // no leading zeros, next year
        {0, 31, "15.01.2024", "45", "29.02.2024"},  // last day of the next month
        {0, 28, "10.12.2024", "52", "31.01.2025"},
        {0, 27, "31.01.2024", "27", "27.2.2024"},
        {0, 0, "15.01.2024", "", ""},
        {QVariant(), QVariant(), "15.01.2024", "", ""},
    };
    // The term row has to exist before the loop, which only updates it. Its method 6 must appear
    // in the combo in each case, even when no due date results.
    company.exec("INSERT INTO firmatermenplata (idfirma, codmodplata) VALUES (:f, 6)", {{"f", idAlfa}});
    cauta(QStringLiteral("ALFA SRL"));
    for (const Caz &c : cazuri) {
        company.exec("UPDATE firmatermenplata SET ziletermenplata = CAST(:z AS integer), "
                     "zidinluna = CAST(:l AS integer) WHERE idfirma = :f",
                     {{"z", c.zile.isValid() ? QVariant(c.zile.toString()) : QVariant(QMetaType(QMetaType::QString))},
                      {"l", c.ziDinLuna.isValid() ? QVariant(c.ziDinLuna.toString())
                                                  : QVariant(QMetaType(QMetaType::QString))},
                      {"f", idAlfa}});
        // Wrong values on purpose: another method, a ticked box and "x" in both fields. Each must
        // be overwritten, including by an empty text where no term can be worked out.
        f->DBLookupComboBox1->setKeyValue(QStringLiteral("1"));
        f->preiaDocIncasareCB->setChecked(true);
        f->zileEB->setText(QStringLiteral("x"));
        f->dataScadentaEB->setText(QStringLiteral("x"));
        f->dataEB->setText(QString::fromUtf8(c.dataFactura));
        f->completeazaTermenPlata();
        EXPECT_EQ(f->zileEB->text(), QString::fromUtf8(c.zileAsteptate)) << c.dataFactura;
        EXPECT_EQ(f->dataScadentaEB->text(), QString::fromUtf8(c.scadentaAsteptata)) << c.dataFactura;
        EXPECT_EQ(f->DBLookupComboBox1->keyValue(), QStringLiteral("6"));
        EXPECT_FALSE(f->preiaDocIncasareCB->isChecked());
    }

    // Without a term (or with no method in it) the method stays, days and date are emptied.
    for (const char *sql : {"UPDATE firmatermenplata SET codmodplata = NULL, ziletermenplata = 30",
                            "DELETE FROM firmatermenplata"}) {
        // The two statements depend on their order: first the row exists with 30 days but no
        // method, then it's gone. In both cases the days alone aren't enough to set a term.
        company.exec(QString::fromUtf8(sql));
        f->DBLookupComboBox1->setKeyValue(QStringLiteral("2"));
        f->zileEB->setText(QStringLiteral("9"));
        f->dataScadentaEB->setText(QStringLiteral("24.01.2024"));
        f->afiseazaBBClick(); // the buyer change applies the term
        EXPECT_EQ(f->DBLookupComboBox1->keyValue(), QStringLiteral("2")) << sql;
        EXPECT_TRUE(f->zileEB->text().isEmpty() && f->dataScadentaEB->text().isEmpty()) << sql;
    }
}

TEST_F(CumparatorTest, UnpaidBalanceNoteIsWrittenByTheOneShotTimerAfterABuyerChange)
{
    const int idFactura = company
                              .insertRow(QStringLiteral("factura"),
                                         {{"idfirma", idAlfa}, {"codvaluta", "RON"}, {"ajunsa", "9"}, {"tipdoc", "FS"}},
                                         "idfactura")
                              .toInt();
    // The invoice totals 1500 and 250.50 is paid, so the note must show 1,249.50 still owed.
    company.exec("INSERT INTO totaluri (idfactura, total, codvaluta) VALUES (:f, 1500, 'RON')", {{"f", idFactura}});
    company.exec("INSERT INTO factura_plati (idfactura, valoareplatafp) VALUES (:f, 250.5)", {{"f", idFactura}});

    EXPECT_TRUE(f->timerTiparesteSold->isSingleShot());
    EXPECT_EQ(f->timerTiparesteSold->interval(), 2000);

    // Panel hidden (option 168 off): no note.
    cauta(QStringLiteral("ALFA SRL"));
    EXPECT_FALSE(f->timerTiparesteSold->isActive());

    f->panelTiparesteSold->setVisible(true);
    // The old note must vanish as soon as the buyer changes and not when the timer fires, or it
    // would stand for a while beside the wrong buyer.
    f->Memo3->setPlainText(QStringLiteral("nota veche"));
    cauta(QStringLiteral("ALFA SRL"));
    EXPECT_TRUE(f->Memo3->toPlainText().isEmpty());
    ASSERT_TRUE(f->timerTiparesteSold->isActive());
    // The handler is called directly to spare the two seconds. The timer is still counting at that
    // moment, so the check below proves that the handler stops it.
    f->timerTiparesteSoldTimer();
    EXPECT_EQ(f->Memo3->toPlainText(),
              QStringLiteral("Sold facturi neachitate anterior (soldul nu contine factura curenta) la data "
                             "15.01.2024 : 1.249,50 RON"));
    EXPECT_FALSE(f->timerTiparesteSold->isActive());

    // The tick box restarts it; a closed list stops it.
    f->tiparesteSoldCBClick();
    EXPECT_TRUE(f->Memo3->toPlainText().isEmpty());
    EXPECT_TRUE(f->timerTiparesteSold->isActive());
    // The tick box has just started the timer, so with the list closed pornesteNotaSold() has to
    // cancel a running timer, not merely refuse to start one.
    f->listaFirmeQ->close();
    f->pornesteNotaSold();
    EXPECT_FALSE(f->timerTiparesteSold->isActive());
}

TEST_F(CumparatorTest, BuyerChangeReloadsRemarksUnlessTheWindowWasFilledByAnotherDocument)
{
    cauta(QStringLiteral("DELTA"));
    f->Memo1->setPlainText(QStringLiteral("scris de operator"));
    // Changing the buyer overwrites what the operator typed. The buyer's own remark is stored with
    // blanks around it and arrives trimmed.
    cauta(QStringLiteral("ALFA SRL"));
    EXPECT_EQ(f->Memo1->toPlainText(), QStringLiteral("Livrare doar dimineata"));
    EXPECT_EQ(f->Memo2->toPlainText(), QStringLiteral("Cont client 401"));

    // A loaded document keeps its remarks and delegate while the buyer changes.
    f->modDocumentPreluat = true;
    f->Memo1->setPlainText(QStringLiteral("din comanda"));
    f->Memo2->setPlainText(QStringLiteral("beneficiar din comanda"));
    f->numeDelegEB->setText(QStringLiteral("ION"));
    cauta(QStringLiteral("DELTA"));
    EXPECT_EQ(f->firmaLL->text(), QStringLiteral("DELTA COM"));
    EXPECT_EQ(f->Memo1->toPlainText(), QStringLiteral("din comanda"));
    EXPECT_EQ(f->Memo2->toPlainText(), QStringLiteral("beneficiar din comanda"));
    EXPECT_EQ(f->numeDelegEB->text(), QStringLiteral("ION"));

    // Until a mouse button is released on the grid: Memo1 only is reloaded.
    cauta(QStringLiteral("ALFA SRL"));
    f->Memo1->setPlainText(QStringLiteral("din comanda"));
    f->DBGrid1MouseUp();
    EXPECT_EQ(f->Memo1->toPlainText(), QStringLiteral("Livrare doar dimineata"));
    EXPECT_EQ(f->Memo2->toPlainText(), QStringLiteral("beneficiar din comanda"));
}

TEST_F(CumparatorTest, PartnerWindowReturnsToTheLastSearchOnThePartnerLeftCurrentThere)
{
    // This is the last search that counts. The later changes to the boxes aren't followed by a
    // search, so they must not affect the list after the partner window closes.
    cauta(QStringLiteral("A"));
    f->Edit2->setText(QString()); // name search "A": every partner
    f->Edit4->setText(QStringLiteral("x"));
    f->Edit5->setText(QStringLiteral("y"));

    // The id left current in the partner window decides the buyer. With 0, or with a new partner
    // that the last search doesn't list (-1 here), the first row is taken.
    for (const auto &[idAles, asteptat] :
         std::vector<std::pair<int, QString>>{{idXAlfa, QStringLiteral("SC X ALFA")},
                                               {0, QStringLiteral("ALFA SRL BETA")},
                                               {-1, QStringLiteral("ALFA SRL BETA")}}) {
        f->Edit2->setText(QStringLiteral("RO9"));
        QString codFiscalPrimit;
        {
            // The hook replaces the modal run of the partner window, so it has to be alive while
            // BitBtn3Click() runs. It also records the fiscal code passed on from the search box.
            testsupport::ModalHookGuard hook([&](QDialog *) {
                codFiscalPrimit = prelClientiFM()->codFiscalEB->text();
                // A partner added there and not among the rows of the last search.
                prelClientiFM()->idFirmaCurenta
                    = idAles >= 0 ? idAles
                                  : company.insertRow(QStringLiteral("firma"),
                                                      {{"denfirma", "ZETI NOU"}, {"codfiscal", "RO900"}}, "idfirma")
                                        .toInt();
                return 1;
            });
            f->BitBtn3Click();
        }
        EXPECT_EQ(codFiscalPrimit, QStringLiteral("RO9"));
        EXPECT_TRUE(f->Edit1->text().isEmpty() && f->Edit2->text().isEmpty() && f->Edit4->text().isEmpty()
                    && f->Edit5->text().isEmpty());
        EXPECT_EQ(f->firmaLL->text(), asteptat);
        // The accounts query must follow the new buyer, not only the label.
        EXPECT_EQ(f->contbancaQ->param(QStringLiteral("pidfirma")).toInt(), f->idFirmaCumparator());
    }
    // "ZETI NOU" has no A in its name, so the search for "A" leaves it out, whereas a search with
    // the emptied boxes would have listed it.
    EXPECT_FALSE(randuri().contains(QStringLiteral("ZETI NOU"))) << "the last search's parameters are kept";
}

TEST_F(CumparatorTest, GridMenuOpensThePartnerWindowsWithTheBuyersName)
{
    QStringList deschise;
    // A reference to the shared callbacks, so assigning to it changes what the window's menu
    // calls. Each callback only records its command and, where it gets one, the name.
    facturaserv::FerestreExterne &ferestre = facturaserv::ferestreExterne();
    ferestre.agendaFirma = [&](const QString &den) { deschise << QStringLiteral("agenda:") + den; };
    ferestre.limitaCreditareFirma = [&](const QString &den) { deschise << QStringLiteral("limita:") + den; };
    ferestre.setariTermenPlataClienti = [&] { deschise << QStringLiteral("termene"); };
    ferestre.situatieFacturiEmise = [&](const QString &den) { deschise << QStringLiteral("situatie:") + den; };
    ferestre.coeficientiGrupaProdusFirma = [&] { deschise << QStringLiteral("coeficienti"); };

    // The search text is "DELTA", but the windows must receive the buyer's full name, "DELTA COM".
    cauta(QStringLiteral("DELTA"));
    f->Agendafirma1->trigger();
    f->Stabilestelimitadecreditare1->trigger();
    f->Seteazatermendeplatapentrufacturilaclienti1->trigger();
    f->Situatieincasarifacturiemise1->trigger();
    f->Definestecoeficientdiscountlaniveldefirma1->trigger();
    EXPECT_EQ(deschise, (QStringList{"agenda:DELTA COM", "limita:DELTA COM", "termene", "situatie:DELTA COM",
                                     "coeficienti"}));
    // Without those windows the commands do nothing.
    ferestre = facturaserv::FerestreExterne();
    f->Stabilestelimitadecreditare1->trigger();
}

} // namespace
