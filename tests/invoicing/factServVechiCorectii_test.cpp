// The corrections of an issued invoice from the register: who may correct,
// the tax-authority lock and the cancelled state, and the change of partner
// with its work point, payments and printed bank account in one transaction.
// With MERIVALTO_ECRAN set to a file name, the partner-change window is saved
// as a picture (used for the documentation).
#include "invoicing/factServVechi.h"

#include "app/principal.h"
#include "app/calendar.h"
#include "invoicing/modifContBancarPeFactura.h"
#include "invoicing/modifTexteFactura.h"
#include "invoicing/schFirma.h"
#include "invoicing/schimbaDelegat.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"
#include "facturaCompusaFixtura.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::ModalHookGuard;
using testsupport::ScriptedDialogs;

namespace {

class CorectiiTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        principalFM()->optiune188 = 0;
        firmaRo = idFirma;
        w = fsVechiFM();
        idFactura = salveaza(FacturaCompusa());
        company.exec("UPDATE factura SET username = 'ana'");
        const int ang = company.insertRow("angajat", {{"nume", "POP"}, {"prenume", "ANA"}}, "idang").toInt();
        company.exec("INSERT INTO dreptprog (username, drept, idang) VALUES ('ana', 1, :a)", {{"a", ang}});
    }
    void selecteaza()
    {
        w->delaEB->setText(azi);
        w->panalaEB->setText(azi);
        w->construiesteSqlLista();
        w->facturiFaraAvizeCB->setChecked(true);
        w->BitBtn2Click();
        ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), idFactura));
    }
    void utilizator(const QString &nume, QVariant drept)
    {
        principalFM()->numeUtilizator = nume;
        company.exec("DELETE FROM dreptprog WHERE username <> 'ana'");
        if (drept.isValid() && nume.trimmed() != QLatin1String("ana"))
            company.exec("INSERT INTO dreptprog (username, drept) VALUES (:u, :d)", {{"u", nume}, {"d", drept}});
    }
    QString randuriSchimbare()
    {
        return randuri(QStringLiteral("SELECT 'f', idfirma, idfirmapunctlucru FROM factura UNION ALL "
                                      "SELECT 'd' || tipdoc, idfirma, idfirmapunctlucru FROM doc UNION ALL "
                                      "SELECT 'p', idfirma, idplata FROM plati UNION ALL "
                                      "SELECT 'c' || nrcont, idcontbanca, idfactura FROM fact_contbanca ORDER BY 1, 2, 3"));
    }

    TfsVechiFM *w = nullptr;
    int idFactura = 0;
};

TEST_F(CorectiiTest, OnlyTheIssuerOrAnAdministratorMayCorrect)
{
    const QString refuz = QStringLiteral("Numai utilizatorul cu drepturi de administrare sau care a creat factura poate "
                                         "opera modificari.\nFactura a fost preluata de utilizatorul 'ana' = POP ANA .");
    const struct
    {
        const char *utilizator;
        QVariant drept; // invalid: no rights row
        bool poate;
    } cazuri[] = {
        {"ana", QVariant(), true},     // the issuer, whatever her level
        {" ana ", QVariant(), true},   // surrounding blanks do not count
        {"ANA", 1, false},             // letter case does
        {"ion", 0, true},              // an administrator
        {"ion", 2, false},             // a restricted operator
        {"ion", QVariant(), false},    // no rights row: no administrator right
    };
    selecteaza();
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.utilizator);
        utilizator(QString::fromLatin1(c.utilizator), c.drept);
        bool deschis = false;
        ModalHookGuard hook([&](QDialog *) {
            deschis = true;
            return 0;
        });
        ScriptedDialogs dialogs;
        if (!c.poate)
            dialogs.expect(refuz, platform::ui::Ok, QStringLiteral("Mesaj"));
        w->Schimbafirma1Click();
        dialogs.verify();
        EXPECT_EQ(deschis, c.poate);
    }
}

TEST_F(CorectiiTest, AcceptedOrCancelledInvoicesAreRefused)
{
    utilizator(QStringLiteral("ana"), QVariant());
    company.insertRow("anaf_efactura", {{"nr_factura", "FS11"}, {"cif_beneficiar", "RO111"}, {"data_factura", aziSql},
                                        {"executionstatus", "0"}, {"stare", "OK"}});
    selecteaza();
    int deschise = 0;
    ModalHookGuard hook([&](QDialog *) {
        ++deschise;
        return 0;
    });
    const QString blocata = QStringLiteral("Aceasta factura a fost incarcata pe ANAF. Nu poate fi modificata.");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(blocata, platform::ui::Ok, QStringLiteral("Atentionare"));
        dialogs.expect(blocata, platform::ui::Ok, QStringLiteral("Atentionare"));
        dialogs.expect(blocata, platform::ui::Ok, QStringLiteral("Atentionare"));
        w->Corectiilafactura1Click(); // opening the submenu warns
        w->Schimbafirma1Click();
        w->Schimbadelegatullafactura1Click();
        dialogs.verify();
    }
    EXPECT_EQ(deschise, 0);

    // Option 188 switches the lock off: no warning, the dialogs open.
    principalFM()->optiune188 = 1;
    {
        ScriptedDialogs dialogs;
        w->Corectiilafactura1Click();
        w->Schimbafirma1Click();
        w->Schimbadelegatullafactura1Click();
        dialogs.verify();
    }
    EXPECT_EQ(deschise, 2);

    // Cancelled on the document, or on the invoice only.
    company.exec("UPDATE doc SET stare = 'A' WHERE tipdoc = 'F'");
    selecteaza();
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu poate fi schimbata firma pentru o factura ANULATA."), platform::ui::Ok,
                       QStringLiteral("Mesaj"));
        dialogs.expect(QStringLiteral("Nu poate fi schimbat delegatul pentru o factura ANULATA."));
        w->Schimbafirma1Click();
        w->Schimbadelegatullafactura1Click();
        dialogs.verify();
    }
    company.exec("UPDATE doc SET stare = NULL WHERE tipdoc = 'F'");
    company.exec("UPDATE factura SET ajunsa = 'A'");
    selecteaza();
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu poate fi schimbat delegatul pentru o factura ANULATA."));
        w->Schimbadelegatullafactura1Click();
        dialogs.verify();
    }
    EXPECT_EQ(deschise, 2);
}

TEST_F(CorectiiTest, ThePartnerChangeMovesTheInvoiceItsPaymentsAndItsPrintedAccount)
{
    utilizator(QStringLiteral("ana"), QVariant());
    // A payment of this invoice that also pays another invoice of the old partner.
    const QString idPlata = company.insertRow("plati", {{"idfirma", idFirma}, {"valoareplata", "50"}}, "idplata");
    company.insertRow("factura_plati", {{"idfactura", idFactura}, {"idplata", idPlata}, {"valoareplatafp", "20"}});
    company.insertRow("factura_plati", {{"idfactura", 999}, {"idplata", idPlata}, {"valoareplatafp", "30"}});

    const int beta = firma({{"denfirma", "BETA NORD SRL"}, {"codfiscal", "RO222"}, {"adrfirma", "STR. LUNGA 2"}});
    firma({{"denfirma", "NORD BETA SRL"}, {"codfiscal", "RO333"}});
    firma({{"denfirma", "BETA NORD VECHE SRL"}, {"enddate", "2020-01-01"}});
    const int depozit = company.insertRow("firmapunctlucru", {{"idfirma", beta}, {"denfirmapunctlucru", "DEPOZIT"},
                                                               {"adrfirmapunctlucru", "DN1 KM 5"}, {"ordinepunctlucru", 2}},
                                          "idfirmapunctlucru").toInt();
    company.insertRow("firmapunctlucru", {{"idfirma", beta}, {"denfirmapunctlucru", "MAGAZIN"}, {"ordinepunctlucru", 1}});
    company.insertRow("firmapunctlucru", {{"idfirma", beta}, {"denfirmapunctlucru", "ASCUNS"}, {"nuafisapunctlucru", 1}});
    const QString banca1 = company.insertRow("banca", {{"denbanca", "A BANCA"}}, "idbanca");
    const QString banca2 = company.insertRow("banca", {{"denbanca", "B BANCA"}}, "idbanca");
    company.insertRow("contbanca", {{"idfirma", beta}, {"idbanca", banca2}, {"nrcont", "RO02BBBB"}});
    const int cont = company.insertRow("contbanca", {{"idfirma", beta}, {"idbanca", banca1}, {"nrcont", "RO01AAAA"}},
                                       "idcontbanca").toInt();
    company.insertRow("contbanca", {{"idfirma", beta}, {"idbanca", banca1}, {"nrcont", "RO03INCHIS"}, {"inchis", 1}});
    selecteaza();

    TschFirmaFM *d = schFirmaFM();
    d->Edit1->clear();
    QStringList randuriLista;
    QString conturi;
    bool aratata = false;
    ModalHookGuard hook([&](QDialog *dialog) {
        if (dialog != d)
            return 0;
        aratata = true;
        d->show();
        EXPECT_TEXT(d->Label1->text(), "Factura FS11 a fost creata pentru firma CLIENT SRL");
        // Two words typed with a blank between them, in this order.
        d->Edit1->setText(QStringLiteral("BETA%NORD"));
        d->afiseazaBBClick();
        for (int r = 0; r < d->listaFirmeQ->recordCount(); ++r) {
            const platform::Field p = d->listaFirmeQ->fieldAt(r, d->listaFirmeQ->fieldIndex("denfirmapunctlucru"));
            randuriLista << d->listaFirmeQ->fieldAt(r, d->listaFirmeQ->fieldIndex("denfirma")).asString() + "/"
                                + (p.isNull() ? QStringLiteral("-") : p.asString())
                                + (d->DBGrid1DrawColumnCell(r) ? QStringLiteral("*") : QString());
        }
        d->listaFirmeQ->locate(QStringLiteral("idfirmapunctlucru"), depozit);
        d->afiseazaConturiBancare();
        for (int r = 0; r < d->conturiBancaQ->recordCount(); ++r)
            conturi += d->conturiBancaQ->fieldAt(r, 0).asString() + QLatin1Char(' ');
        d->conturiBancaQ->locate(QStringLiteral("idcontbanca"), cont);
        const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
        if (!ecran.isEmpty()) {
            QCoreApplication::sendPostedEvents();
            d->grab().save(QString::fromLocal8Bit(ecran));
        }
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Schimbati firma pentru factura FS11. \nAti ales firma BETA NORD SRL.\r\nCorect ?"));
        d->BitBtn1Click();
        dialogs.verify();
        return 0;
    });
    w->Schimbafirma1Click();
    ASSERT_TRUE(aratata);
    EXPECT_EQ(randuriLista, (QStringList{"BETA NORD SRL/MAGAZIN*", "BETA NORD SRL/DEPOZIT*"}));
    EXPECT_TEXT(conturi, "RO01AAAA RO02BBBB ");
    EXPECT_FALSE(d->isVisible());
    const QString b = QString::number(beta);
    EXPECT_TEXT(randuriSchimbare(), QStringLiteral("cRO01AAAA|%1|%2;dF|%3|%4;f|%3|%4;p|%3|%5")
                                        .arg(cont)
                                        .arg(idFactura)
                                        .arg(b)
                                        .arg(depozit)
                                        .arg(idPlata));
    EXPECT_TEXT(w->fsVechiQ->field("denfirma").asString(), "BETA NORD SRL");
}

TEST_F(CorectiiTest, AFailedPartnerChangeLeavesEveryRowAndTheWindowOpen)
{
    utilizator(QStringLiteral("ana"), QVariant());
    const int gama = firma({{"denfirma", "GAMA SRL"}});
    const QString banca = company.insertRow("banca", {{"denbanca", "A BANCA"}}, "idbanca");
    company.insertRow("contbanca", {{"idfirma", gama}, {"idbanca", banca}, {"nrcont", "RO09GAMA"}});
    const int fara = firma({{"denfirma", "FARA CONT SRL"}});
    company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                 "LANGUAGE plpgsql");
    company.exec("CREATE TRIGGER refuza BEFORE INSERT ON fact_contbanca FOR EACH ROW EXECUTE FUNCTION refuza()");
    selecteaza();
    const QString inainte = randuriSchimbare();
    TschFirmaFM *d = schFirmaFM();
    ModalHookGuard hook([&](QDialog *) {
        d->show();
        d->Edit1->setText(QStringLiteral("GAMA"));
        d->afiseazaBBClick();
        {
            ScriptedDialogs dialogs;
            dialogs.answerYes(QStringLiteral("Ati ales firma GAMA SRL."));
            dialogs.expect(QStringLiteral("Eroare la salvarea noului cont bancar.\r\nERROR: refuzat de test"),
                           platform::ui::Ok, QStringLiteral("Eroare"));
            d->BitBtn1Click();
            dialogs.verify();
        }
        EXPECT_TRUE(d->isVisible());
        EXPECT_TEXT(randuriSchimbare(), inainte);

        // A partner without an open account leaves the invoice without one.
        d->Edit1->setText(QStringLiteral("FARA"));
        d->afiseazaBBClick();
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Ati ales firma FARA CONT SRL."));
        d->BitBtn1Click();
        dialogs.verify();
        return 0;
    });
    w->Schimbafirma1Click();
    EXPECT_TEXT(company.scalar("SELECT idfirma FROM factura"), QString::number(fara));
    EXPECT_TEXT(company.scalar("SELECT count(*) FROM fact_contbanca"), "0");
}

TEST_F(CorectiiTest, TextCorrectionsWriteTheRowTheyWereReadFrom)
{
    utilizator(QStringLiteral("ana"), QVariant());
    const QString lung = QString(QStringLiteral("observatie lunga ")).repeated(400);
    company.exec("UPDATE doc SET obsnir = :t, obsbeneficiar = 'SUB BENEFICIAR' WHERE tipdoc = 'F'", {{"t", lung}});
    company.exec("UPDATE factura SET altedate = 'PUNCT DE LUCRU 1'");
    // Each dialog: what it showed, then the text typed into it and saved.
    QStringList aratate;
    QString tastat;
    ModalHookGuard hook([&](QDialog *dialog) {
        if (auto *t = qobject_cast<TmodifTextDocumentFM *>(dialog)) {
            aratate << t->Label1->text() + QLatin1Char(':') + t->Memo1->toPlainText().left(40)
                    + QString::number(t->Memo1->toPlainText().size());
            t->Memo1->setPlainText(tastat);
            t->salveazaBBClick();
        } else if (auto *d = qobject_cast<TmodifDescriereFacturaFM *>(dialog)) {
            aratate << d->Label1->text() + QLatin1Char(':') + d->descriereFacturaEB->text();
            d->descriereFacturaEB->setText(tastat);
            d->salveazaBBClick();
        }
        return 0;
    });
    selecteaza();
    tastat = QStringLiteral("OBS NOU");
    w->completeazaObservatii1Click();
    tastat = QString(); // an emptied memo clears the text
    w->Modificaobservatiilabeneficiarfacturasubdatebeneficiarfactura1Click();
    tastat = QStringLiteral("DESCRIERE NOUA");
    w->Modificadescrierefactura1Click();
    tastat = QStringLiteral("PUNCT DE LUCRU 2");
    w->Corecteazaaltedateinantetfacturapunctdelucruetc1Click();
    EXPECT_EQ(aratate, (QStringList{"Factura FS11:" + lung.left(40) + QString::number(lung.size()),
                                    "Factura FS11:SUB BENEFICIAR14", "Factura FS11:FACTURA",
                                    "Factura FS11:PUNCT DE LUCRU 116"}));
    EXPECT_TEXT(rand("SELECT d.obsnir, d.obsbeneficiar, d.descrieredoc, f.denfactura, f.altedate, "
                     "COALESCE(f.obs, '~'), COALESCE(f.obsbeneficiar, '~') FROM factura f, doc d WHERE d.tipdoc = 'F'"),
                "OBS NOU||DESCRIERE NOUA|DESCRIERE NOUA|PUNCT DE LUCRU 2|~|~");

    // An invoice on delivery notes keeps its observations on the invoice row.
    company.exec("UPDATE factura SET tipdoc = 'FM', obs = 'PE FACTURA'");
    w->facturiLaAvizeCB->setChecked(true);
    selecteaza();
    aratate.clear();
    tastat = QStringLiteral("FM NOU");
    w->completeazaObservatii1Click();
    EXPECT_EQ(aratate, (QStringList{"Factura FS11:PE FACTURA10"}));
    EXPECT_TEXT(rand("SELECT f.obs, d.obsnir FROM factura f, doc d WHERE d.tipdoc = 'F'"), "FM NOU|OBS NOU");
}

TEST_F(CorectiiTest, TheDateMovesTheInvoiceItsDocumentAndItsStockMovementsTogether)
{
    utilizator(QStringLiteral("ion"), 2); // any user may correct the date
    receptie(idProdusA, QStringLiteral("5"));
    FacturaCompusa c;
    LinieCompusa l(QStringLiteral("Produs A"), QStringLiteral("2"), QStringLiteral("10"));
    l.idReper = idProdusA;
    l.cod = QStringLiteral("A1");
    c.linii = {l};
    idFactura = salveaza(c);
    auto date = [&] {
        return rand(QStringLiteral("SELECT f.datafactura, d.datadoc, (SELECT string_agg(DISTINCT datadoc::text, ',') "
                                   "FROM miscare WHERE iddoc = d.iddoc) FROM factura f JOIN doc_factura df ON "
                                   "df.idfactura = f.idfactura JOIN doc d ON d.iddoc = df.iddoc WHERE f.idfactura = %1")
                        .arg(idFactura));
    };
    const QDate noua(an, 1, 15);
    ModalHookGuard hook([&](QDialog *dialog) {
        if (dialog == calendarFM())
            calendarFM()->MonthCalendar1->setSelectedDate(noua);
        return 0;
    });
    const QString inainte = date();
    selecteaza();
    {
        ScriptedDialogs dialogs;
        dialogs.answerNo(QStringLiteral("Doriti modificarea DATEI de intocmire a FACTURII?"));
        w->Corecteazadataintocmiriifacturii1Click();
        dialogs.verify();
    }
    EXPECT_TEXT(date(), inainte);

    company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                 "LANGUAGE plpgsql");
    company.exec("CREATE TRIGGER refuza BEFORE UPDATE ON miscare FOR EACH ROW EXECUTE FUNCTION refuza()");
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Doriti modificarea DATEI de intocmire a FACTURII?"));
        dialogs.expect(QStringLiteral("Modificare data NEREALIZATA!\r\nERROR: refuzat de test"), platform::ui::Ok,
                       QStringLiteral("Atentie"));
        w->Corecteazadataintocmiriifacturii1Click();
        dialogs.verify();
    }
    EXPECT_TEXT(date(), inainte);

    company.exec("DROP TRIGGER refuza ON miscare");
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Doriti modificarea DATEI de intocmire a FACTURII?"));
        dialogs.expect(QStringLiteral("Data a fost modificata cu SUCCES!"), platform::ui::Ok, QStringLiteral("Mesaj"));
        w->Corecteazadataintocmiriifacturii1Click();
        dialogs.verify();
    }
    const QString n = noua.toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TEXT(date(), n + "|" + n + "|" + n);
}

TEST_F(CorectiiTest, TheVatOnCollectionMentionIsSetAndCleared)
{
    selecteaza();
    w->ScriepefacturaTVALAINCASARE1Click();
    EXPECT_TEXT(company.scalar("SELECT COALESCE(tvalaincasare::text, '~') FROM factura"), "1");
    EXPECT_TEXT(w->fsVechiQ->field("stvalaincasare").asString(), "X");
    w->NUscriepefacturaTVALAINCASARE1Click();
    EXPECT_TEXT(company.scalar("SELECT COALESCE(tvalaincasare::text, '~') FROM factura"), "~");
}

TEST_F(CorectiiTest, TheIssuerBankAccountIsReplacedByOneValidToday)
{
    const QString banca = company.insertRow("banca", {{"denbanca", "BANCA EMITENT"}}, "idbanca");
    const QString ieri = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const QString maine = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const int valabil = company.insertRow("emicontbanca", {{"idbanca", banca}, {"nrcont", "RO10VALABIL"},
                                                            {"startdate", "2020-01-01"}, {"implicit", "1"}},
                                          "idemicontbanca").toInt();
    company.insertRow("emicontbanca", {{"idbanca", banca}, {"nrcont", "RO20INCHIS"}, {"startdate", "2020-01-01"},
                                       {"enddate", ieri}});
    company.insertRow("emicontbanca", {{"idbanca", banca}, {"nrcont", "RO30VIITOR"}, {"startdate", maine}});
    selecteaza();
    TmodifContBancarPeFacturaFM *d = modifContBancarPeFacturaFM();
    QString conturi, peFactura;
    ModalHookGuard hook([&](QDialog *) {
        d->show();
        for (int r = 0; r < d->conturiQ->recordCount(); ++r)
            conturi += d->conturiQ->fieldAt(r, d->conturiQ->fieldIndex("nrcont")).asString()
                       + d->conturiQ->fieldAt(r, d->conturiQ->fieldIndex("afiseaza")).asString();
        d->Asociazacontullafactura1Click();
        peFactura = d->facturaQ->field("nrcont").asString();
        d->iesireBBClick();
        return 0;
    });
    w->Modificaconturilebancarepefactura1Click();
    EXPECT_TEXT(conturi, "RO10VALABILX");
    EXPECT_TEXT(peFactura, "RO10VALABIL");
    EXPECT_TEXT(company.scalar("SELECT idemicontbanca FROM factura"), QString::number(valabil));
}

TEST_F(CorectiiTest, ThePaymentTextOfAnInvoice)
{
    company.exec("INSERT INTO modplata (codmodplata, descmodplata) SELECT 6, 'La termen' "
                 "WHERE NOT EXISTS (SELECT 1 FROM modplata WHERE codmodplata = 6)");
    const QString descriere1 = company.scalar("SELECT descmodplata FROM modplata WHERE codmodplata = 1");
    const struct
    {
        int cod;
        const char *text;
        QString asteptat;
        int codCitit;
    } cazuri[] = {
        {6, "", QStringLiteral("Scadent la 30 zile - 15.02.2026"), 6},   // due on a date, no stored text
        {6, "OP 12/01.02.2026", QStringLiteral("OP 12/01.02.2026"), 6}, // the stored text wins
        {1, "  ", descriere1, 1},                                         // the method's name
        {77, "", QString(), 0},                                           // a code without a method
        {77, "Numerar", QStringLiteral("Numerar"), 0},
    };
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.text);
        company.exec("UPDATE factura SET codmodplata = :c, cecchitanta = :t, scadentzile = 30, datascadenta = '2026-02-15'",
                     {{"c", c.cod}, {"t", QString::fromLatin1(c.text)}});
        EXPECT_TEXT(w->citesteModalitatePlataFactura(idFactura), c.asteptat);
        EXPECT_EQ(w->codModPlataFactura, c.codCitit);
    }
}

} // namespace
