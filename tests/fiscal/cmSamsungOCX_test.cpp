// The AC260 register driven call by call through its control (a stand-in
// register here): receipts, connection scan, the working day, single
// commands, and the diagnostic window.

#include "fiscal/cmSamsungOCX.h"
#include "fiscal/samsungOCXStatus.h"
#include "fixturaCasaMarcat.h"
#include "registruAC260.h"
#include "support/poza.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::ScriptedDialogs;

namespace {

// Drives the register form against a recording register. SetUp installs a maker that the form
// calls for its control and that hands the tests a pointer to it; the tests then set the
// register's port, day and forced states, call the form, and compare the recorded calls, the
// printed paper and the dialogs. The form remembers a port and an open day between receipts, so
// the calls of one receipt depend on what ran before it. The maker has to be in place before a
// form is made.
class SamsungTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        grupeTva(6);
        // The maker runs once for each control asked for, and registru then points to the newest
        // one. The pointer is taken before the return because the return moves ownership away; the
        // fixture never owns the control. The clock is set to the present so that the hour agrees
        // when the day is opened.
        seteazaCreareControlAC260([this] {
            auto r = std::make_unique<RegistruAC260>();
            r->dataOra = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"));
            registru = r.get();
            return r;
        });
        bon = bonDeReferinta();
        // The discount is worked out from this value: 10 percent of 7,00 is the 0,70 seen in the
        // calls.
        bon.linii[0].valoare = QStringLiteral("7,00");
        modPlata(6, bon);
    }
    void TearDown() override
    {
        CasaMarcatTest::TearDown();
        // The maker captures this fixture, so leaving it installed would let a later test call
        // into a destroyed object.
        seteazaCreareControlAC260({});
    }
    TcmSamsungOCXFM *forma()
    {
        TcmSamsungOCXFM *f = creeazaCmSamsungOCXFM();
        // Calls made while the form was being built are dropped, so the tests can compare the list
        // from its first entry.
        registru->apeluri.clear();
        return f;
    }
    RegistruAC260 *registru = nullptr;
    BonFiscal bon;
};

TEST_F(SamsungTest, WithoutTheMakersControlTheFormIsNotMade)
{
    // An empty maker takes back the one from SetUp, which leaves the form without a control to
    // use.
    seteazaCreareControlAC260({});
    try {
        creeazaCmSamsungOCXFM();
        FAIL() << "made without a control";
    } catch (const EroareAC260 &e) {
        // The exception is caught by hand because its text is checked too, in capitals so that the
        // case of the letters does not matter.
        EXPECT_TRUE(e.mesaj().toUpper().contains(QStringLiteral("CLASS NOT REGISTERED")));
    }
    // A failed creation must not leave a half-made form behind for those who ask for the current
    // one.
    EXPECT_EQ(cmSamsungOCXFM(), nullptr);
}

TEST_F(SamsungTest, ReceiptCallsTraceAndLog)
{
    TcmSamsungOCXFM *f = forma();
    ASSERT_TRUE(f->emiteBonFiscal(bon));
    // The scan first tries the remembered port, still -1, and then counts from 0 until port 3
    // answers. The day is asked once, before the first line. PortOpen is repeated before each
    // payment, and amounts keep the decimal comma. The discount follows its own item.
    EXPECT_EQ(registru->apeluri,
              QStringList({"PortOpen(-1|9600|1000)", "PortOpen(0|9600|1000)", "PortOpen(1|9600|1000)",
                           "PortOpen(2|9600|1000)", "PortOpen(3|9600|1000)", "DayOpenStatus()",
                           QStringLiteral("SellItem(P\u00e2ine alb\u0103||2|2,000||3,50|0)"),
                           QStringLiteral("PriceDiscount(0|P\u00e2ine alb\u0103|0,70)"),
                           QStringLiteral("SellItem(Ciocolat\u0103 am\u0103ruie cu alune \u00eentregi \u0219i "
                                          "stafide||1|0,755||42,90|0)"),
                           "SellItem(Suc portocale||3|1,000||12,00|0)", "NotePrint(Incas.Fact. FS 12)",
                           "PortOpen(3|9600|1000)", "Pay(30,00||1|1)", "PortOpen(3|9600|1000)", "Pay(20,69||2|1)"}));
    EXPECT_TRUE(registru->tiparit.endsWith(QStringLiteral("BON FISCAL INCHEIAT\n")));
    EXPECT_EQ(f->portCasa, 3);
    // The trace is not a copy of the calls: the quantity is 2 here but 2,000 in SellItem, the
    // discount has no leading 0, and the text printed through NotePrint is left out.
    const QString urma =
        QStringLiteral("/articol/P\u00e2ine alb\u0103//2/2//3,50/0/endarticol//discount/P\u00e2ine alb\u0103/0,70/"
                       "enddiscount//articol/Ciocolat\u0103 am\u0103ruie cu alune \u00eentregi \u0219i stafide//1/"
                       "0,755//42,90/0/endarticol//articol/Suc portocale//3/1//12,00/0/endarticol//plata/1/30,00/1/"
                       "endplata//plata/2/20,69/2/endplata/");
    EXPECT_TEXT(f->textBonTrimis, urma);
    // The control returns no answer file, so the log holds the fixed text "fisier OCX" as the
    // answer and keeps the trace as what was sent.
    const int id = f->salveazaLogBonFiscal(bon);
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT idcmmodel || '|' || bonfiscalraspuns || '|' || bonfiscaltrimis "
                                              "FROM cmlogbonfiscal WHERE idcmlogbonfiscal = %1")
                                   .arg(id)),
                QStringLiteral("6|fisier OCX|") + urma);

    // The next receipt goes straight to the remembered port and does not ask for the day.
    registru->apeluri.clear();
    bon.linii = {bon.linii.at(2)};
    bon.linii[0].coeficient = QStringLiteral("10"); // a markup is sent as a discount of the same amount
    // The value is made to differ from the price on purpose: 10 percent of 50,00 gives 5,00, while
    // the price of 12,00 would give 1,20.
    bon.linii[0].valoare = QStringLiteral("50,00");
    bon.plati[0].suma = QStringLiteral("50");
    bon.plati[1].suma.clear();
    // A blank amount and a "0" are both skipped, so one Pay is left for the three payments.
    bon.plati[2].suma = QStringLiteral("0");
    bon.textPeBon.clear();
    bon.total = QStringLiteral("12,00");
    ASSERT_TRUE(f->emiteBonFiscal(bon));
    EXPECT_EQ(registru->nume(), QStringList({"PortOpen", "SellItem", "PriceDiscount", "PortOpen", "Pay"}));
    EXPECT_TEXT(registru->apeluri.at(2), QStringLiteral("PriceDiscount(0|Suc portocale|5,00)"));
    // The amount goes into the trace as it was typed, 50 and not 50,00.
    EXPECT_TRUE(f->textBonTrimis.endsWith(QStringLiteral("/plata/1/50/1/endplata/")));
}

TEST_F(SamsungTest, PartialPayment)
{
    TcmSamsungOCXFM *f = forma();
    // 20 + 30 covers 50 of the 80,00, which brings up the question about a partial payment.
    bon.plati[0].suma = QStringLiteral("20");
    bon.plati[1].suma = QStringLiteral("30");
    bon.total = QStringLiteral("80,00");
    {
        ScriptedDialogs d;
        d.answerNo(QStringLiteral("Documentul este achitat partial?"));
        EXPECT_FALSE(f->emiteBonFiscal(bon));
        EXPECT_FALSE(registru->nume().contains(QStringLiteral("SellItem")));
    }
    // The refused try has already found the port and seen the day open. That is why the next try
    // needs one PortOpen before its first line, and SellItem sits at index 1.
    registru->apeluri.clear();
    ScriptedDialogs d;
    d.answerYes(QStringLiteral("Documentul este achitat partial?"));
    ASSERT_TRUE(f->emiteBonFiscal(bon));
    // The products are replaced by a single item worth what is paid, 20 + 30 = 50,00, named after
    // the receipt text. The payments then add up to the printed item and the receipt can close.
    EXPECT_TEXT(registru->apeluri.at(1),
                QStringLiteral("SellItem(Incas.Fact. FS 12 PLATA PARTIALA||2|1,000|BUC|50,00|0)"));
    EXPECT_TRUE(registru->apeluri.contains(QStringLiteral("Pay(20||1|1)")));
    EXPECT_TRUE(registru->apeluri.contains(QStringLiteral("Pay(30||2|1)")));
    EXPECT_TRUE(registru->tiparit.endsWith(QStringLiteral("BON FISCAL INCHEIAT\n")));
}

TEST_F(SamsungTest, FailingStepsEndTheReceipt)
{
    // Each case names the call to fail, the state forced on it, and the message after the common
    // beginning. The state appears in the message both as a number and in the register's own
    // words.
    struct Caz
    {
        const char *operatie;
        int stare;
        const char *mesaj;
    };
    for (const Caz &c :
         {Caz{"SellItem", 7, "emiterea bonului fiscal.!\r\nPozitia 1 din bonul fiscal\r\nEroare OpenPort = 7 -  E7 fortat"},
          Caz{"PriceDiscount", 11, "acordare discount bonul fiscal.!\r\n\r\nPozitia 1\r\nOpenPort = 11 -  E11 fortat"},
          Caz{"NotePrint", 3, "scriere mesaj pe bon.!\r\nOpenPort = 3 -  E3 fortat"},
          Caz{"Pay", 12, "inchiderea bonului fiscal.!\r\nOpenPort = 12 -  E12 fortat"}}) {
        TcmSamsungOCXFM *f = creeazaCmSamsungOCXFM();
        // A fresh paper roll: no receipt open, nothing forced.
        registru->bonDeschis = false;
        registru->totalBon = registru->platit = 0;
        registru->stareFortata.clear();
        // Only the named call fails, so the steps before it succeed and the receipt gets as far as
        // that call.
        registru->stareFortata.insert(QString::fromLatin1(c.operatie), c.stare);
        ScriptedDialogs d;
        d.expect(QStringLiteral("Atentie! A aparut o eroare la ") + QString::fromLatin1(c.mesaj), platform::ui::Ok,
                 QStringLiteral("Atentie"));
        EXPECT_FALSE(f->emiteBonFiscal(bon)) << c.operatie;
        d.verify();
    }
    // No register answers: the scan's message, then the receipt's.
    TcmSamsungOCXFM *f = forma();
    // No port answers with -1. The form is new, so the scan has nothing to reuse and goes through
    // the whole range.
    registru->portRegistru = -1;
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Nu s-a putut realiza conexiunea intre calculator si casa de marcat."));
        d.expect(QStringLiteral("Casa de marcat nu este conectata la calculator."));
        EXPECT_FALSE(f->emiteBonFiscal(bon));
    }
    EXPECT_EQ(registru->apeluri.size(), 22); // the remembered port, then 0 to 20
    EXPECT_EQ(f->portCasa, -1);
    // The day is closed, and the form has not seen it open yet: refused
    // before any line.
    registru->portRegistru = 3;
    registru->ziDeschisa = false;
    // While this flag is true the form does not ask the register about the day, as the second
    // receipt in ReceiptCallsTraceAndLog shows. It has to be false for DayOpenStatus to be called.
    f->ziDeschisa = false;
    registru->apeluri.clear();
    ScriptedDialogs d;
    d.expect(QStringLiteral("Ziua este inchisa la casa de marcat."));
    EXPECT_FALSE(f->emiteBonFiscal(bon));
    EXPECT_FALSE(registru->nume().contains(QStringLiteral("SellItem")));
}

TEST_F(SamsungTest, ConnectionScan)
{
    TcmSamsungOCXFM *f = forma();
    {
        // Found with the message asked for: told, and the port forgotten.
        ScriptedDialogs d;
        d.expect(QStringLiteral("Conexiune realizata cu SUCCES prin portul 3 rezultat PortOpen = 0"));
        EXPECT_FALSE(f->conecteazaCasa(true));
        EXPECT_EQ(f->portCasa, -1);
    }
    // Without the message the same scan keeps the port and returns true, so this is the call to
    // make before anything that needs a connection.
    EXPECT_TRUE(f->conecteazaCasa(false));
    EXPECT_EQ(f->portCasa, 3);
    // The remembered port answers: true at once, without a message.
    registru->apeluri.clear();
    EXPECT_TRUE(f->conecteazaCasa(true));
    EXPECT_EQ(registru->apeluri, QStringList({"PortOpen(3|9600|1000)"}));

    // A register on port 0 is remembered but not counted as connected; on
    // port 20 the scan fails.
    registru->portRegistru = 0;
    // The remembered port is tried first, so it is set back to -1 for the scan to start afresh.
    f->portCasa = -1;
    EXPECT_FALSE(f->conecteazaCasa(false));
    EXPECT_EQ(f->portCasa, 0);
    registru->portRegistru = 20;
    f->portCasa = -1;
    EXPECT_FALSE(f->conecteazaCasa(false));
    EXPECT_EQ(f->portCasa, -1);
    // A port whose try throws is named in the message.
    registru->portRegistru = -1;
    registru->aruncaLa << QStringLiteral("PortOpen");
    ScriptedDialogs d;
    // The scan goes on past ports that throw and reports the last one, 20. The text of the
    // exception is part of the message.
    d.expect(QStringLiteral("\r\nEroare la portul 20 cod PortOpen = -1 "));
    EXPECT_FALSE(f->conecteazaCasa(false));
    EXPECT_TRUE(d.seen().value(0).contains(QStringLiteral("legatura intrerupta la PortOpen")));
}

TEST_F(SamsungTest, WorkingDayReportsAndDrawer)
{
    TcmSamsungOCXFM *f = forma();
    // This receipt makes the form remember both the port and the open day. The Z report has to
    // undo the second, or the next receipt would go ahead on a closed day.
    ASSERT_TRUE(f->emiteBonFiscal(bon));
    {
        // Z closes the day: told at once, and the next receipt is refused.
        ScriptedDialogs d;
        d.expect(QStringLiteral("Ziua este inchisa la casa de marcat."));
        f->emiteRaportZ();
        d.expect(QStringLiteral("Ziua este inchisa la casa de marcat."));
        EXPECT_FALSE(f->emiteBonFiscal(bon));
    }
    EXPECT_TRUE(registru->tiparit.contains(QStringLiteral("RAPORT Z")));
    {
        // The register's hour differs: the operator declines.
        registru->dataOra = QStringLiteral("2020.01.01 08:15:00");
        ScriptedDialogs d;
        // The comparison stops at the hour: the message shows 2020.01.01 08 and not the minutes,
        // so a few minutes of difference raise no question.
        d.answerNo(QStringLiteral("difera de data (ora) casei de marcat 2020.01.01 08"));
        f->deschideZiua();
        EXPECT_FALSE(registru->nume().contains(QStringLiteral("DayOpen")));
    }
    {
        // Same hour: opened with the register's own date, no question.
        registru->dataOra = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"));
        ScriptedDialogs d;
        d.expect(QStringLiteral("Ziua de lucru a fost deschisa in casa de marcat cu SUCCES cu data ")
                 + registru->dataOra);
        f->deschideZiua();
        EXPECT_TRUE(registru->apeluri.contains(QStringLiteral("DayOpen(") + registru->dataOra + QLatin1Char(')')));
        EXPECT_FALSE(f->ziDeschisa); // the next receipt asks the register
    }
    {
        ScriptedDialogs d;
        // The day was opened in the step before, so a second opening ends in this message.
        d.expect(QStringLiteral("Ziua de lucru este deschisa in casa de marcat."));
        f->deschideZiua();
    }
    // Drawer, X report, error clearing: the status is shown only when it failed.
    registru->apeluri.clear();
    // These three calls run before any dialog is scripted, since a successful operation shows
    // nothing.
    f->depuneNumerar(QStringLiteral("100,00"), QStringLiteral("Sold initial"), 1);
    f->deschideSertar();
    f->emiteRaportX();
    registru->stareFortata.insert(QStringLiteral("CashOut"), 16);
    registru->stareFortata.insert(QStringLiteral("SendClear"), 17);
    ScriptedDialogs d;
    d.expect(QStringLiteral(" Status operatiune retragere numrar = 16 E16 fortat"));
    d.expect(QStringLiteral(" Status operatiune oprire mesaj eroare = 17 E17 fortat"));
    f->retrageNumerar(QStringLiteral("20,00"), QStringLiteral("Ridicare"), 1);
    f->opresteMesajEroare();
    // Putting in and taking out cash open the port first, while the drawer and the X report go
    // straight to the register. CashOut is therefore at index 5, after its own PortOpen.
    EXPECT_EQ(registru->apeluri.mid(0, 5),
              QStringList({"PortOpen(3|9600|1000)", "CashIn(100,00|1|Sold initial)", "CassaOpen()", "XReport()",
                           "PortOpen(3|9600|1000)"}));
    EXPECT_TEXT(registru->apeluri.at(5), QStringLiteral("CashOut(20,00|1|Ridicare)"));
}

TEST_F(SamsungTest, DiagnosticWindow)
{
    TcmSamsungOCXFM *f = forma();
    TsamsungOCXStatusFM *w = samsungOCXStatusFM();
    w->show();
    EXPECT_FALSE(w->Panel12->isEnabled());
    EXPECT_FALSE(w->Panel3->isEnabled());
    // The log is read anew at each use, because every button adds to it.
    const auto jurnal = [w] { return w->Memo1->toPlainText(); };

    // No register: twenty tries logged, the panels stay off.
    registru->portRegistru = -1;
    // This window counts its ports from 1, so no answer gives 20 entries, one fewer than the 21
    // ports of the form's scan.
    w->Button1Click();
    EXPECT_EQ(jurnal().count(QStringLiteral("cod PortOpen = 1 E1 port fara raspuns")), 20);
    EXPECT_FALSE(w->Panel3->isEnabled());
    // On port 3: three tries, both panels on, the form's port untouched.
    registru->portRegistru = 3;
    w->Memo1->clear();
    w->Button1Click();
    EXPECT_TRUE(jurnal().contains(QStringLiteral("La portul 3 cod PortOpen = 0 ")));
    EXPECT_FALSE(jurnal().contains(QStringLiteral("La portul 4")));
    EXPECT_TRUE(w->Panel12->isEnabled());
    EXPECT_TRUE(w->Panel3->isEnabled());
    EXPECT_EQ(f->portCasa, -1);

    // A test sale, a discount on the whole receipt, a text, the subtotal, a credit payment.
    w->tariffEB->setText(QStringLiteral("Cafea"));
    w->vatEB->setText(QStringLiteral("1"));
    w->quantityEB->setText(QStringLiteral("2,000"));
    w->unit_priceEB->setText(QStringLiteral("8,50"));
    w->valueEB->setText(QStringLiteral("0"));
    // The figures fit together: 2 by 8,50 is 17,00, less 1,00 gives the subtotal 16.00, and 20
    // paid leaves a change of 4.00. The results are shown with a point although the fields are
    // filled with a comma.
    w->discountEB->setText(QStringLiteral("1,00"));
    w->mesajPeBonEB->setText(QStringLiteral("Test"));
    w->paid_valueEB->setText(QStringLiteral("20"));
    w->creditRB->setChecked(true);
    {
        // With the message asked for, only a remembered port connects: the
        // register form holds one once the point of sale has connected.
        ScriptedDialogs d;
        d.expect(QStringLiteral("Conexiune realizata cu SUCCES prin portul 3"));
        d.expect(QStringLiteral("Casa de marcat nu este conectata la calculator."));
        w->BitBtn15Click();
    }
    // Connecting without the message makes the form keep port 3. The sale button asks for the
    // message, and that way succeeds only on a port already remembered.
    ASSERT_TRUE(f->conecteazaCasa(false));
    registru->apeluri.clear();
    // The order matters: the discount needs an item on the receipt, and the subtotal has to be
    // read before the payment closes it.
    w->BitBtn15Click();
    w->BitBtn19Click();
    w->BitBtn20Click();
    w->BitBtn22Click();
    w->BitBtn16Click();
    EXPECT_TRUE(registru->apeluri.contains(QStringLiteral("SellItem(Cafea||1|2,000||8,50|0)")));
    // The leading 1 marks a discount on the whole receipt, with no item name; for a single item it
    // is 0.
    EXPECT_TRUE(registru->apeluri.contains(QStringLiteral("PriceDiscount(1||1,00)")));
    // Credit is sent as payment 0, the same pay_id the log shows.
    EXPECT_TRUE(registru->apeluri.contains(QStringLiteral("Pay(20||0|0)")));
    EXPECT_TEXT(w->subtotalEB->text(), QStringLiteral("16.00"));
    EXPECT_TEXT(w->changeEB->text(), QStringLiteral("4.00"));
    EXPECT_TRUE(jurnal().contains(QStringLiteral("\n discount la subtotal   desc =   value = 1,00")));
    EXPECT_TRUE(jurnal().contains(QStringLiteral("paid_value = 20  paying_mode =   pay_id = 0  change_id = 0")));
    EXPECT_TRUE(registru->tiparit.contains(QStringLiteral("BON FISCAL INCHEIAT")));

    // Non-fiscal receipt, state, and a query whose call throws.
    w->BitBtn11Click();
    EXPECT_TRUE(jurnal().contains(QStringLiteral("NotePrint = 0 ") + QString(40, QLatin1Char(' '))
                                  + QStringLiteral("\nText tiparit pe bon nefiscal 3: 123")));
    EXPECT_TRUE(jurnal().contains(QStringLiteral("CloseNonFiscalReceipt = 0 ")));
    w->BitBtn1Click();
    EXPECT_TRUE(jurnal().contains(QStringLiteral("== parametru 5 (eroare)\n 0: nu este nici o eroare")));
    // The exception does not leave the button's handler. The title already written stays in the
    // log, and the text of the exception is added below it.
    registru->aruncaLa << QStringLiteral("GetData");
    w->BitBtn8Click();
    EXPECT_TRUE(jurnal().contains(
        QStringLiteral("Rulaje in Casa Marcat\n---------------------------------------------------\n5\nEroare la "
                       "executie comenzii\nlegatura intrerupta la GetData")));
    // A failing sale is logged and shown.
    registru->stareFortata.insert(QStringLiteral("SellItem"), 6);
    ScriptedDialogs d;
    // Unlike the receipt's message, this one names no position, since the window sells a single
    // item.
    d.expect(QStringLiteral("Atentie! A aparut o eroare la emiterea bonului fiscal.!\r\nOpenPort = 6 -  E6 fortat"));
    w->BitBtn15Click();
    // The picture is taken last, when the fields, the results and the log are filled.
    testsupport::salveazaPoza(w);
}

} // namespace
